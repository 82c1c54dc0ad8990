/*
 * Drives a scanner screen that opens a load by its code, lists the load's clients and, for the
 * chosen client, its orders with volume counts, then records each scanned volume in the mode fixed
 * at construction. The screen starts disabled, with only the load code editable. Leaving that
 * field runs AbrirCarga, which fetches the load, fills clients and orders, checks the status and
 * enables scanning. Each scan goes through LerVolume, which holds further key events in vgRetencao
 * while the volume is checked and recorded, then reloads the orders. A successful save, cancel or
 * new start ends in LimparTela, which drops the load and its history.
 */
#include "frmcargaconferircoletor.h"

#include "delegadocores.h"
#include "dialogos.h"
#include "erros.h"
#include "frmcargaconferircoletorsaida.h"
#include "frmerrocoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "mensagens.h"
#include "saida.h"
#include "saidavolume.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Row colours: green when every volume of an order is checked, yellow when only some are; rows
// with none checked stay white.
const QColor CorConferido(0x35, 0xFF, 0x35);
const QColor CorParcial(0xFF, 0xFF, 0x51);

// The main Return key and the keypad Enter both count, so either one ends a scan.
bool teclaEnter(const QKeyEvent *tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}
} // namespace

TfrmCargaConferirColetor::TfrmCargaConferirColetor(QWidget *parent, TTipoOperacao pTipoOperacao)
    : TfrmPadraoColetor(parent), vgTipoOperacao(pTipoOperacao)
{
    // The mode picks the title, the label text and its colour, and the function code set at the
    // end of the constructor.
    const bool conferencia = vgTipoOperacao == TTipoOperacao::toConferencia;
    setObjectName(QStringLiteral("frmCargaConferirColetor"));
    setWindowTitle(conferencia ? QStringLiteral("Conferir Carga") : QStringLiteral("Carregar Carga"));

    lblTipoOperacao = new QLabel(conferencia ? QStringLiteral("Conferência") : QStringLiteral("Carregamento"), this);
    lblTipoOperacao->setObjectName(QStringLiteral("lblTipoOperacao"));
    lblTipoOperacao->setAlignment(Qt::AlignCenter);
    QFont fonte = lblTipoOperacao->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    lblTipoOperacao->setFont(fonte);
    lblTipoOperacao->setStyleSheet(conferencia ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));

    edtCodigoCarga = new QLineEdit(this);
    edtCodigoCarga->setObjectName(QStringLiteral("edtCodigoCarga"));
    // Nine characters keep any all-digit code within int range for toInt in AbrirCarga, since
    // 999,999,999 is below 2,147,483,647.
    edtCodigoCarga->setMaxLength(9);
    cbbClientes = new QComboBox(this);
    cbbClientes->setObjectName(QStringLiteral("cbbClientes"));
    cbbClientes->setMinimumContentsLength(8);
    cbbClientes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblClientes = Rotulo(QStringLiteral("Cliente"), cbbClientes, this);
    lblClientes->setObjectName(QStringLiteral("lblClientes"));
    edtCodigoVolume = new QLineEdit(this);
    edtCodigoVolume->setObjectName(QStringLiteral("edtCodigoVolume"));
    edtCodigoVolume->setMaxLength(30);

    cdsClientes = new TMemTable(this);
    cdsClientes->setObjectName(QStringLiteral("cdsClientes"));
    cdsSaidas = new TMemTable(this);
    cdsSaidas->setObjectName(QStringLiteral("cdsSaidas"));
    dbgSaidas = new QTableView(this);
    dbgSaidas->setObjectName(QStringLiteral("dbgSaidas"));
    dbgSaidas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSaidas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSaidas->setItemDelegate(new TDelegadoCores(dbgSaidas));
    dbgSaidas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Click focus only, so the grid is reached by a click and not by Tab.
    dbgSaidas->setFocusPolicy(Qt::ClickFocus);
    dbgSaidas->verticalHeader()->setVisible(false);
    dbgSaidas->horizontalHeader()->setStretchLastSection(true);
    grdSaidas = new TGridModel(cdsSaidas, this);
    grdSaidas->setColunas({{QStringLiteral("cdSaida"), QStringLiteral("Cód. Saída"), 95},
                           {QStringLiteral("qtVolumes"), QStringLiteral("Volumes"), 65},
                           {QStringLiteral("qtConferida"), QStringLiteral("Conferidos"), 70}});
    // Worked example for an order with qtVolumes 4: qtConferida 0 gives white, 4 gives green and 2
    // gives yellow. An order with 0 volumes and 0 checked is white, because the zero test comes
    // first.
    grdSaidas->setCorLinha([](const TMemRow &linha) {
        TCores cores;
        const qlonglong conferida = linha.asInteger(u"qtConferida");
        if (conferida == 0)
            cores.fundo = Qt::white;
        else if (conferida == linha.asInteger(u"qtVolumes"))
            cores.fundo = CorConferido;
        else
            cores.fundo = CorParcial;
        cores.texto = Qt::black;
        return cores;
    });
    grdSaidas->vincular(dbgSaidas);
    connect(dbgSaidas, &QTableView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (!indice.isValid())
            return;
        // MostrarSaida reads the table's current record, so the record is moved to the clicked row
        // first.
        cdsSaidas->setRecNo(indice.row());
        ComErro([this] { MostrarSaida(); });
        if (edtCodigoVolume->isEnabled())
            edtCodigoVolume->setFocus(Qt::OtherFocusReason);
    });

    // One order window is built here and reused for every order shown.
    frmSaida = new TfrmCargaConferirColetorSaida(this);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(4);
    campos->setVerticalSpacing(3);
    campos->addWidget(Rotulo(QStringLiteral("Cód. Carga"), edtCodigoCarga, this), 0, 0);
    campos->addWidget(edtCodigoCarga, 0, 1);
    campos->addWidget(lblClientes, 1, 0);
    campos->addWidget(cbbClientes, 1, 1);
    campos->addWidget(Rotulo(QStringLiteral("Cód. Volume"), edtCodigoVolume, this), 2, 0);
    campos->addWidget(edtCodigoVolume, 2, 1);
    campos->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addWidget(lblTipoOperacao);
    layout->addLayout(campos);
    layout->addWidget(dbgSaidas, 1);

    // Choosing a client shows its orders.
    connect(cbbClientes, &QComboBox::activated, this, [this] {
        ComErro([this] { CarregarSaidas(); });
        // The next scan is a volume of that client.
        if (edtCodigoVolume->isEnabled())
            edtCodigoVolume->setFocus(Qt::OtherFocusReason);
    });
    // Typing a new load code forgets what the screen showed.
    connect(edtCodigoCarga, &QLineEdit::textEdited, this, [this] {
        // Clearing happens only while the field accepts a load code, and never during the
        // programmatic rewrites that set vgMostrandoCodigo.
        if (!vgMostrandoCodigo && edtCodigoCarga->isEnabled())
            LimparTela();
    });
    AoSairDoCampo(edtCodigoCarga, [this] { AbrirCarga(); });
    // Enter is taken in AoPressionarTecla; this covers Tab and a click.
    AoSairDoCampo(edtCodigoVolume, [this] { LerVolume(); });
    FiltrarDigitos(edtCodigoVolume);

    // The function code follows the mode: 35 for conference, 36 for loading.
    vgCodigoFuncao = conferencia ? FuncaoConferencia : FuncaoCarregamento;
    // The screen starts empty and disabled, so the load code is the only field that takes input.
    LimparTela();
    Desabilitar();
}

TfrmCargaConferirColetor::~TfrmCargaConferirColetor() = default;

TfrmCargaConferirColetor *TfrmCargaConferirColetor::CriarForm(QWidget *owner, TTipoOperacao pTipoOperacao)
{
    return new TfrmCargaConferirColetor(owner, pTipoOperacao);
}

// ---------------------------------------------------------------------------
// Opening a load

void TfrmCargaConferirColetor::AbrirCarga()
{
    const QString texto = edtCodigoCarga->text().trimmed();
    // A disabled field means a load is already open, so leaving it does not reopen anything.
    if (texto.isEmpty() || !edtCodigoCarga->isEnabled())
        return;
    LimparTela();
    bool ok = false;
    // Text that is not a number is passed on as code 0, and PegarCarga decides what that yields.
    const int codigo = texto.toInt(&ok);
    vgCarga = TCarga::PegarCarga(ok ? codigo : 0);
    vgMostrandoCodigo = true;
    // The field is rewritten with the load's own code, so "0042" becomes "42". The flag keeps the
    // textEdited handler from clearing the screen during the rewrite.
    edtCodigoCarga->setText(QString::number(vgCarga->Codigo()));
    vgMostrandoCodigo = false;
    // Order matters: clients must exist before orders are listed, and IniciarEdicao checks the
    // status last. Any of these steps can throw, which leaves the field disabled or the screen
    // cleared, depending on where it failed.
    CarregarPermitirDigitacao();
    CarregarClientes();
    CarregarSaidas();
    IniciarEdicao();
}

void TfrmCargaConferirColetor::CarregarClientes()
{
    // The filter is dropped before loading and set again afterwards, so the table is filled
    // without a filter and then shows only clients with volumes.
    cdsClientes->setFiltro({});
    cdsClientes->carregar(vgCarga->ListarClientes(QStringLiteral("1")));
    cdsClientes->setFiltro([](const TMemRow &linha) { return linha.asInteger(u"qtVolumes") > 0; });
    cdsClientes->setIndexFieldNames(QStringLiteral("OrdemRota:D"));
    // The load is rejected when no client with volumes is left after filtering.
    if (cdsClientes->isEmpty())
        throw EColetor(QStringLiteral("Operação inválida!\rEsta Carga não possui nenhuma Saída."));
    const QSignalBlocker bloqueio(cbbClientes);
    cbbClientes->clear();
    // Combo entry i is record i of the filtered and ordered table, so index 0 is the first client
    // in that order.
    for (int i = 0; i < cdsClientes->recordCount(); ++i)
        cbbClientes->addItem(cdsClientes->value(i, u"nmCliente").toString());
    cbbClientes->setCurrentIndex(0);
}

void TfrmCargaConferirColetor::CarregarSaidas()
{
    // Nothing is listed before a load is open or while the combo is empty.
    if (!vgCarga || cbbClientes->currentIndex() < 0)
        return;
    // The current order's code is kept so the grid returns to the same order after the reload.
    const QVariant atual = cdsSaidas->isEmpty() ? QVariant() : QVariant(cdsSaidas->asInteger(u"cdSaida"));
    // In loading mode the loop moves past finished clients. With clients A, B and C, if every
    // order of A has qtConferida equal to qtVolumes, B is selected and loaded; the loop stops at
    // the first client with pending volumes, or at the last client.
    for (;;) {
        if (!cdsClientes->locate(QStringLiteral("nmCliente"), cbbClientes->currentText()))
            return;
        cdsSaidas->carregar(vgCarga->ListarSaidasConferencia(static_cast<int>(cdsClientes->asInteger(u"cdCliente"))));
        if (atual.isValid())
            cdsSaidas->locate(QStringLiteral("cdSaida"), atual);
        // Loading goes client by client in route order: a client whose
        // volumes are all in the truck gives way to the next one.
        if (vgTipoOperacao != TTipoOperacao::toCarregamento
            || cdsSaidas->contar([](const TMemRow &l) { return l.asInteger(u"qtVolumes") != l.asInteger(u"qtConferida"); }) > 0
            || cbbClientes->currentIndex() + 1 >= cbbClientes->count())
            return;
        // The index changes without signals, so the activated handler does not run a second
        // reload.
        const QSignalBlocker bloqueio(cbbClientes);
        cbbClientes->setCurrentIndex(cbbClientes->currentIndex() + 1);
    }
}

void TfrmCargaConferirColetor::ValidarStatus()
{
    try {
        TCarga::ValidarStatus(vgTipoOperacao, vgCarga->Status().Codigo());
    } catch (const EColetor &) {
        // On a rejected status the screen is cleared and disabled before the exception goes on, so
        // the error appears over a screen that waits for a new load code.
        LimparTela();
        Encerrar();
        throw;
    }
}

void TfrmCargaConferirColetor::IniciarEdicao()
{
    // The status is checked before anything is enabled, so a load in the wrong state never reaches
    // scanning.
    ValidarStatus();
    Habilitar();
    edtCodigoVolume->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Scanning a volume

bool TfrmCargaConferirColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    if (campo == edtCodigoVolume && teclaEnter(tecla)) {
        LerVolume();
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TfrmCargaConferirColetor::LerVolume()
{
    // Spaces are removed and the result is written back, so the field shows the code exactly as it
    // is looked up.
    const QString texto = RemoveSpaces(edtCodigoVolume->text());
    edtCodigoVolume->setText(texto);
    if (texto.isEmpty() || !vgCarga || !vgHabilitado)
        return;

    // From here until the flash is gone, scans wait their turn.
    vgRetencao.reter();
    // Held keys are released to the current reading field however this method exits, including
    // through exceptions that are not EColetor.
    const auto soltar = qScopeGuard([this] { vgRetencao.soltar(CampoDaLeitura()); });
    try {
        // The status is refreshed before it is checked, so the check does not use the value read
        // when the load was opened.
        vgCarga->AtualizarStatus();
        ValidarStatus();
        const std::unique_ptr<TSaidaVolume> volume = TSaidaVolume::PegarVolume(texto);
        if (volume->CodigoStatus() == TSaidaVolumeStatus::Cancelado)
            throw EColetor(QStringLiteral("Operação não permitida!\rO Volume informado foi CANCELADO."));
        if (volume->CodigoStatus() != TSaidaVolumeStatus::EmExpedicao)
            throw EColetor(QStringLiteral("Operação não permitida!\rO Volume informado não foi Registrado na Expedição."));
        // cdsSaidas holds only the orders of the selected client, so a volume of another client
        // fails here.
        if (cdsSaidas->contar([&](const TMemRow &l) { return l.asInteger(u"cdSaida") == volume->CodigoSaida(); }) == 0)
            throw EColetor(QStringLiteral("Operação não permitida!\rO Volume informado não pertence ao Cliente selecionado."));

        MostrarAguarde();
        {
            // The wait window closes even when recording throws.
            const auto fechar = qScopeGuard([this] { FecharAguarde(); });
            IniciarHistorico();
            if (vgTipoOperacao == TTipoOperacao::toConferencia)
                vgCarga->ConferirVolume(*vgHistorico, volume->Codigo());
            else
                vgCarga->CarregarVolume(*vgHistorico, volume->Codigo());
        }
        // Emptied first: a scan arriving during the flash starts afresh.
        edtCodigoVolume->clear();
        MostrarConferido();
    } catch (const EColetor &e) {
        FecharAguarde();
        vgRetencao.pausar();
        QString mensagem = e.mensagem();
        // Line breaks are normalised: every CRLF becomes CR first, and every CR then becomes CRLF,
        // so "a\r\nb" and "a\rb" both end up as "a\r\nb" with no doubled break.
        mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
        MostrarErroColetor(mensagem, this);
    }
    // The flash and the error window took the activation with them.
    activateWindow();
    // A status failure cleared the load and disabled the screen, so focus goes back to the load
    // code.
    if (vgCarga && vgHabilitado) {
        try {
            // The reload refreshes the counts and colours, and in loading mode it can move on to
            // the next client.
            CarregarSaidas();
        } catch (const EColetor &e) {
            MostrarErro(e.mensagem());
        }
        edtCodigoVolume->clear();
        edtCodigoVolume->setFocus(Qt::OtherFocusReason);
    } else {
        edtCodigoCarga->setFocus(Qt::OtherFocusReason);
    }
}

bool TfrmCargaConferirColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // The retention sees every event first; events it takes never reach the base filter.
    if (vgRetencao.filtrar(evento))
        return true;
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

QWidget *TfrmCargaConferirColetor::CampoDaLeitura() const
{
    // Held keys go to the volume field while it is enabled, and otherwise to the load code field
    // after the screen was disabled.
    return edtCodigoVolume->isEnabled() ? static_cast<QWidget *>(edtCodigoVolume) : edtCodigoCarga;
}

// ---------------------------------------------------------------------------
// Standard actions

void TfrmCargaConferirColetor::SalvarRegistro()
{
    if (!vgCarga)
        return;
    // Validation runs before the wait window opens, so a rejection leaves no window to close.
    vgCarga->ValidarConferencia();
    MostrarAguarde();
    {
        const auto fechar = qScopeGuard([this] { FecharAguarde(); });
        // The target status follows the mode: Conferida for conference, Carregada for loading.
        vgCarga->RegistrarConferencia(vgTipoOperacao == TTipoOperacao::toConferencia ? TCargaStatus::Conferida
                                                                                      : TCargaStatus::Carregada,
                                      *vgHistorico);
    }
    // The wait window took the activation with it.
    activateWindow();
    LimparTela();
}

void TfrmCargaConferirColetor::Cancelar()
{
    // Cancelling needs an open load on an enabled screen.
    if (!vgHabilitado || !vgCarga)
        return;
    const bool carregamento = vgTipoOperacao == TTipoOperacao::toCarregamento;
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                    carregamento ? QStringLiteral("Deseja CANCELAR este Carregamento?")
                                                 : QStringLiteral("Deseja CANCELAR esta Conferência?"),
                                    TIcone::Pergunta, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    // Only cancelling a loading also needs function 53. It is checked before any history starts or
    // anything is written.
    if (carregamento)
        ValidarPermissao(FuncaoCancelarCarregamento);
    IniciarHistorico();
    if (carregamento)
        vgCarga->CancelarCarregamento(*vgHistorico);
    else
        vgCarga->CancelarConferencia(*vgHistorico);
    LimparTela();
    Encerrar();
}

void TfrmCargaConferirColetor::Novo()
{
    // Nothing is written here; after a Sim the screen is only cleared and disabled.
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                    vgTipoOperacao == TTipoOperacao::toConferencia
                                        ? QStringLiteral("Deseja iniciar uma nova Conferência?")
                                        : QStringLiteral("Deseja iniciar um novo Carregamento?"),
                                    TIcone::Pergunta, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    LimparTela();
    Encerrar();
}

void TfrmCargaConferirColetor::MostrarSaida()
{
    // With no orders listed there is nothing to show.
    if (cdsSaidas->isEmpty())
        return;
    frmSaida->Carregar(cdsSaidas->asInteger(u"cdSaida"));
    TDialogos::atual().executar(*frmSaida);
}

// ---------------------------------------------------------------------------
// States

void TfrmCargaConferirColetor::LimparTela()
{
    // The load's code stays while the operator is typing it.
    if (!edtCodigoCarga->isEnabled()) {
        // An enabled field means the operator is typing a code, so the field is left alone. When
        // it is cleared, the flag keeps the textEdited handler out.
        vgMostrandoCodigo = true;
        edtCodigoCarga->clear();
        vgMostrandoCodigo = false;
    }
    edtCodigoVolume->clear();
    {
        const QSignalBlocker bloqueio(cbbClientes);
        cbbClientes->clear();
    }
    // The client filter is dropped so the next load starts from an unfiltered table.
    cdsClientes->setFiltro({});
    cdsClientes->limpar();
    cdsSaidas->limpar();
    // The load and its history are released; AbrirCarga creates a new load, and a history is
    // started before each record is written.
    vgCarga.reset();
    vgHistorico.reset();
}

void TfrmCargaConferirColetor::Encerrar()
{
    Desabilitar();
    edtCodigoCarga->setFocus(Qt::OtherFocusReason);
}

void TfrmCargaConferirColetor::Desabilitar()
{
    // The base runs first and these settings override it: only the load code stays editable.
    TfrmPadraoColetor::Desabilitar();
    edtCodigoCarga->setEnabled(true);
    edtCodigoVolume->setEnabled(false);
    cbbClientes->setEnabled(false);
    lblClientes->setEnabled(false);
    dbgSaidas->setEnabled(false);
    // Only the close shortcut remains while no load is open.
    DefinirAtalhos({aFechar});
    edtCodigoCarga->setFocus(Qt::OtherFocusReason);
}

void TfrmCargaConferirColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    edtCodigoCarga->setEnabled(false);
    edtCodigoVolume->setEnabled(true);
    const bool conferencia = vgTipoOperacao == TTipoOperacao::toConferencia;
    // The client combo can be changed only in conference mode; in loading mode CarregarSaidas
    // picks the client.
    cbbClientes->setEnabled(conferencia);
    lblClientes->setEnabled(conferencia);
    dbgSaidas->setEnabled(true);
    // An open load enables new, save, cancel and close.
    DefinirAtalhos({aNovo, aSalvar, aCancelar, aFechar});
}

void TfrmCargaConferirColetor::LiberarObjetos()
{
    // The load is released before the base releases its own objects.
    vgCarga.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TfrmCargaConferirColetor::closeEvent(QCloseEvent *evento)
{
    // The flag is cleared before the base close, so a LerVolume still running skips its reload and
    // sends focus to the load code.
    vgHabilitado = false;
    TfrmPadraoColetor::closeEvent(evento);
}
