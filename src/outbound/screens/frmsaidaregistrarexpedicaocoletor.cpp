/*
 * Registers scanned volumes in expedition from one code field and shows the volume's details.
 * Enter, Tab or a click away from the field all lead to Registrar. Registrar holds further keys in
 * vgRetencao while it works, loads the volume and records the registration with a history. It then
 * flashes the outcome and fills the labels through MostrarVolume. vgVolume is the state these
 * steps share: Limpar empties it before each scan, and the labels are filled only when it was
 * loaded.
 */
#include "frmsaidaregistrarexpedicaocoletor.h"

#include "cliente.h"
#include "erros.h"
#include "frmerrocoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "saida.h"
#include "saidavolume.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// The placeholder each detail label shows while no volume is on screen.
const QString Vazio = QStringLiteral("...");

// A detail label: bold, wrapping, starting on the placeholder.
QLabel *valor(const char *nome, QWidget *pai)
{
    auto *l = new QLabel(Vazio, pai);
    l->setObjectName(QLatin1String(nome));
    l->setWordWrap(true);
    QFont fonte = l->font();
    fonte.setBold(true);
    l->setFont(fonte);
    return l;
}
} // namespace

TfrmSaidaRegistrarExpedicaoColetor::TfrmSaidaRegistrarExpedicaoColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmSaidaRegistrarExpedicaoColetor"));
    setWindowTitle(QStringLiteral("Registrar Volume Em Expedição"));

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // Codes longer than 30 characters are cut off as they are typed.
    edtCodigo->setMaxLength(30);
    lblRota = valor("lblRota", this);
    lblCodigoSaida = valor("lblCodigoSaida", this);
    lblNumeroVolume = valor("lblNumeroVolume", this);
    lblStatus = valor("lblStatus", this);
    lblCliente = valor("lblCliente", this);

    auto *campos = new QFormLayout;
    campos->setHorizontalSpacing(6);
    campos->setVerticalSpacing(6);
    campos->addRow(Rotulo(QStringLiteral("Cód. Volume"), edtCodigo, this), edtCodigo);
    campos->addRow(Rotulo(QStringLiteral("Rota"), lblRota, this), lblRota);
    campos->addRow(Rotulo(QStringLiteral("Saída"), lblCodigoSaida, this), lblCodigoSaida);
    campos->addRow(Rotulo(QStringLiteral("Nº Vol."), lblNumeroVolume, this), lblNumeroVolume);
    campos->addRow(Rotulo(QStringLiteral("Status"), lblStatus, this), lblStatus);
    campos->addRow(Rotulo(QStringLiteral("Cliente"), lblCliente, this), lblCliente);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 6);
    layout->addLayout(campos);
    layout->addStretch(1);

    // A new code typed over the last volume's details starts afresh.
    connect(edtCodigo, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on the operator's own typing, so the clears made by Registrar
        // never trigger this.
        if (vgVolume)
            Limpar();
    });
    // Enter is taken in AoPressionarTecla; this covers Tab and a click.
    AoSairDoCampo(edtCodigo, [this] { Registrar(); });
    CarregarPermitirDigitacao();
    FiltrarDigitos(edtCodigo);

    vgCodigoFuncao = Funcao;
    Limpar();
    DefinirAtalhos({aFechar});
    edtCodigo->setFocus(Qt::OtherFocusReason);
}

TfrmSaidaRegistrarExpedicaoColetor::~TfrmSaidaRegistrarExpedicaoColetor() = default;

bool TfrmSaidaRegistrarExpedicaoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Enter is consumed here; if the field is then left with Tab, Registrar finds it empty and
    // returns at once.
    if (campo == edtCodigo && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        Registrar();
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

bool TfrmSaidaRegistrarExpedicaoColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys held back by vgRetencao never reach the base filter.
    if (vgRetencao.filtrar(evento))
        return true;
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

void TfrmSaidaRegistrarExpedicaoColetor::Registrar()
{
    // Spaces are stripped and the field shows the stripped code; a blank scan does nothing.
    const QString texto = RemoveSpaces(edtCodigo->text());
    edtCodigo->setText(texto);
    if (texto.isEmpty())
        return;

    // From here until the flash is gone, scans wait their turn.
    vgRetencao.reter();
    // Releases the held keys back into the field on every way out of this method, an exception
    // included.
    const auto soltar = qScopeGuard([this] { vgRetencao.soltar(edtCodigo); });
    // Empties vgVolume before reading, so if PegarVolume fails nothing of the previous volume is
    // shown.
    Limpar();
    QString nomeStatus;
    MostrarAguarde();
    try {
        vgVolume = TSaidaVolume::PegarVolume(texto);
        // The status the volume had when it was read is the one shown.
        nomeStatus = vgVolume->Status() ? vgVolume->Status()->Nome() : QString();
        IniciarHistorico();
        // If this fails, vgVolume is already loaded and the details are still shown under the
        // status read above.
        vgVolume->RegistrarEmExpedicao(*vgHistorico);
        RegistrarLogTela(QStringLiteral("Volume %1 registrado na expedição").arg(vgVolume->Codigo()));
        // Emptied before the flash: a scan arriving meanwhile starts afresh.
        edtCodigo->clear();
        MostrarConferido();
        CorStatus(QStringLiteral("green"));
    } catch (const EColetor &e) {
        FecharAguarde();
        vgRetencao.pausar();
        CorStatus(QStringLiteral("red"));
        QString mensagem = e.mensagem();
        // Every line break ends up as CR LF: "a\rb\r\nc" becomes "a\r\nb\r\nc".
        mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
        MostrarErroColetor(mensagem, this);
    }
    // Only a volume that was read has details to show, whether or not its registration succeeded.
    if (vgVolume)
        MostrarVolume(nomeStatus);
    FecharAguarde();
    // The flash and the error window took the activation with them.
    activateWindow();
    edtCodigo->clear();
    edtCodigo->setFocus(Qt::OtherFocusReason);
}

void TfrmSaidaRegistrarExpedicaoColetor::MostrarVolume(const QString &nomeStatus)
{
    lblNumeroVolume->setText(QString::number(vgVolume->Numero()));
    lblStatus->setText(nomeStatus);
    lblCodigoSaida->setText(QString::number(vgVolume->CodigoSaida()));
    try {
        // Without an order, the route and client keep the placeholder.
        if (TSaida *saida = vgVolume->Saida()) {
            TCliente &cliente = saida->Cliente();
            lblRota->setText(QString::number(cliente.CodigoRota()));
            lblCliente->setText(cliente.Nome());
        }
    } catch (const EColetor &e) {
        // The registration's own outcome is already shown; the details are
        // only missing.
        RegistrarLogTela(e.mensagem());
    }
}

void TfrmSaidaRegistrarExpedicaoColetor::CorStatus(const QString &cor)
{
    lblStatus->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
}

void TfrmSaidaRegistrarExpedicaoColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    for (QLabel *l : {lblRota, lblCodigoSaida, lblNumeroVolume, lblStatus, lblCliente})
        l->setText(Vazio);
    // Black again after a green or red result.
    CorStatus(QStringLiteral("black"));
    vgVolume.reset();
    vgHistorico.reset();
}

void TfrmSaidaRegistrarExpedicaoColetor::LiberarObjetos()
{
    // Drops the volume before the base's own release.
    vgVolume.reset();
    TfrmPadraoColetor::LiberarObjetos();
}
