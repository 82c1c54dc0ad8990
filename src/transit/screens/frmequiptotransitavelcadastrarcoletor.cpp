/*
 * Edits existing carts on the collector. The form is either in code-entry mode, where only
 * EdtCdEquipto is enabled, or in edit mode after CarregarEquipto loads a cart into vgEquipto and
 * calls Habilitar. SalvarRegistro copies the edit fields into vgEquipto, validates them, saves
 * with vgHistorico and always ends back in code-entry mode. The code can be typed and read when
 * the field is left, or picked through the search dialog.
 */
#include "frmequiptotransitavelcadastrarcoletor.h"

#include "caixa.h"
#include "dialogos.h"
#include "equiptotransit.h"
#include "erros.h"
#include "frmequiptotransitavelpesquisarcoletor.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A text that is not an integer counts as 0 (never as its digits).
int inteiro(const QLineEdit *campo)
{
    // The optional is read as a wider integer and then narrowed to int.
    return static_cast<int>(LerQuantidade(campo->text(), {.sinal = true}).value_or(0));
}
} // namespace

TFrmEquiptoTransitavelCadastrarColetor::TFrmEquiptoTransitavelCadastrarColetor(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmEquiptoTransitavelCadastrarColetor"));
    setWindowTitle(QStringLiteral("Equipamentoto Transitável - Cadastro"));
    // Must run before Limpar and Desabilitar, which use the controls it creates.
    MontarTela();
    vgCodigoFuncao = TEquiptoTransit::CodigoFuncao;
    Limpar();
    Desabilitar();
}

TFrmEquiptoTransitavelCadastrarColetor::~TFrmEquiptoTransitavelCadastrarColetor() = default;

void TFrmEquiptoTransitavelCadastrarColetor::MontarTela()
{
    auto campo = [this](const QString &nome, int tamanho) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(tamanho);
        return e;
    };
    // Nine digits keep a typed code at most 999,999,999, which is within int range.
    EdtCdEquipto = campo(QStringLiteral("EdtCdEquipto"), 9);
    BtnPesqEquipto = new QPushButton(QStringLiteral("..."), this);
    BtnPesqEquipto->setObjectName(QStringLiteral("BtnPesqEquipto"));
    BtnPesqEquipto->setToolTip(QStringLiteral("Pesquisar"));
    BtnPesqEquipto->setAutoDefault(false);
    // Clicking the button leaves the focus in the code field, so that field's leave handler does
    // not run before the search.
    BtnPesqEquipto->setFocusPolicy(Qt::NoFocus);
    BtnPesqEquipto->setFixedWidth(28);
    // Same as TEquiptoTransit::TamanhoNome.
    EdtNmEquipto = campo(QStringLiteral("EdtNmEquipto"), 100);
    EdtQtdeCaixa = campo(QStringLiteral("EdtQtdeCaixa"), 9);
    EdtCdCaixaTipo = campo(QStringLiteral("EdtCdCaixaTipo"), 9);
    LblCaixaTipo = new QLabel(this);
    LblCaixaTipo->setObjectName(QStringLiteral("LblCaixaTipo"));
    LblCaixaTipo->setWordWrap(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(3);
    layout->addWidget(Rotulo(QStringLiteral("Código"), EdtCdEquipto, this), 0, 0);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(EdtCdEquipto, 1);
    linhaCodigo->addWidget(BtnPesqEquipto);
    layout->addLayout(linhaCodigo, 0, 1);
    layout->addWidget(Rotulo(QStringLiteral("Descrição"), EdtNmEquipto, this), 1, 0);
    layout->addWidget(EdtNmEquipto, 1, 1);
    layout->addWidget(Rotulo(QStringLiteral("Qtde.Caixas"), EdtQtdeCaixa, this), 2, 0);
    layout->addWidget(EdtQtdeCaixa, 2, 1);
    layout->addWidget(Rotulo(QStringLiteral("Caixa Tipo"), EdtCdCaixaTipo, this), 3, 0);
    layout->addWidget(EdtCdCaixaTipo, 3, 1);
    layout->addWidget(LblCaixaTipo, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The empty stretch row keeps the fields packed at the top.
    layout->setRowStretch(5, 1);

    setTabOrder(EdtCdEquipto, EdtNmEquipto);
    setTabOrder(EdtNmEquipto, EdtQtdeCaixa);
    setTabOrder(EdtQtdeCaixa, EdtCdCaixaTipo);

    AoSairDoCampo(EdtCdEquipto, [this] {
        // Leaving a blank field does nothing. Text that is not a number reaches CarregarEquipto as
        // 0 and fails there.
        if (!EdtCdEquipto->text().trimmed().isEmpty())
            CarregarEquipto(inteiro(EdtCdEquipto));
    });
    AoSairDoCampo(EdtCdCaixaTipo, [this] { SairCaixaTipo(); });
    connect(BtnPesqEquipto, &QPushButton::clicked, this, [this] {
        ComErro([this] {
            // The button searches only in code-entry mode.
            if (EdtCdEquipto->isEnabled())
                Pesquisar();
        });
    });
}

void TFrmEquiptoTransitavelCadastrarColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    EdtCdEquipto->setEnabled(true);
    for (QWidget *w : {EdtNmEquipto, EdtQtdeCaixa, EdtCdCaixaTipo})
        w->setEnabled(false);
    DefinirAtalhos({aPesquisar, aFechar});
    EdtCdEquipto->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitavelCadastrarColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    EdtCdEquipto->setEnabled(false);
    for (QWidget *w : {EdtNmEquipto, EdtQtdeCaixa, EdtCdCaixaTipo})
        w->setEnabled(true);
    DefinirAtalhos({aSalvar, aCancelar});
    EdtNmEquipto->setFocus(Qt::OtherFocusReason);
    EdtNmEquipto->selectAll();
}

void TFrmEquiptoTransitavelCadastrarColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    // Only in edit mode. In code-entry mode the typed code survives, and after a save, Limpar runs
    // before Desabilitar, so the code is cleared.
    if (!EdtCdEquipto->isEnabled())
        EdtCdEquipto->clear();
    for (QLineEdit *e : {EdtNmEquipto, EdtQtdeCaixa, EdtCdCaixaTipo})
        e->clear();
    LblCaixaTipo->clear();
}

void TFrmEquiptoTransitavelCadastrarColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgEquipto.reset();
}

void TFrmEquiptoTransitavelCadastrarColetor::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    // In edit mode the search dialog does not open.
    if (vgHabilitado)
        return;
    TFrmEquiptoTransitavelPesquisarColetor pesquisa(this);
    if (TDialogos::atual().executar(pesquisa) == QDialog::Accepted && !pesquisa.cdsPesquisar->isEmpty())
        CarregarEquipto(pesquisa.cdsPesquisar->asString(u"CdEquipto").toInt());
}

void TFrmEquiptoTransitavelCadastrarColetor::CarregarEquipto(int pCdEquipto)
{
    if (pCdEquipto < 1)
        throw EColetor(QStringLiteral("Informe o Código do Equipamento Transitável"));
    vgEquipto = TEquiptoTransit::Pesquisar(pCdEquipto, QString());
    if (vgEquipto->CdEquipto() <= 0)
        return;
    EdtCdEquipto->setText(QString::number(vgEquipto->CdEquipto()));
    EdtNmEquipto->setText(vgEquipto->NmEquipto());
    EdtQtdeCaixa->setText(QString::number(vgEquipto->QtdeCxa()));
    // The box-type fields are filled only when the cart has a type. Otherwise they keep what
    // Limpar left.
    if (TCaixaTipo *tipo = vgEquipto->CdCaixaTipo()) {
        EdtCdCaixaTipo->setText(QString::number(tipo->Codigo()));
        LblCaixaTipo->setText(tipo->Nome());
    }
    Habilitar();
}

void TFrmEquiptoTransitavelCadastrarColetor::SairCaixaTipo()
{
    // Runs only in edit mode and with some text. Non-numeric text arrives as 0, which is passed
    // on, while negative codes are ignored.
    if (!EdtCdCaixaTipo->isEnabled() || EdtCdCaixaTipo->text().trimmed().isEmpty())
        return;
    const int codigo = inteiro(EdtCdCaixaTipo);
    if (codigo < 0)
        return;
    LblCaixaTipo->setText(TCaixaTipo::PegarTipoCaixa(codigo)->Nome());
}

void TFrmEquiptoTransitavelCadastrarColetor::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    // A refused value keeps everything typed, with the focus on it.
    auto recusar = [](QLineEdit *campo, const EColetor &e) { RecusarCampo(campo, e.mensagem()); };
    // The box type is resolved first, so its error refuses EdtCdCaixaTipo before the other fields
    // are copied.
    std::unique_ptr<TCaixaTipo> tipo;
    try {
        tipo = TCaixaTipo::PegarTipoCaixa(inteiro(EdtCdCaixaTipo));
    } catch (const EColetor &e) {
        recusar(EdtCdCaixaTipo, e);
    }
    vgEquipto->setCdEquipto(inteiro(EdtCdEquipto));
    vgEquipto->setNmEquipto(EdtNmEquipto->text().trimmed());
    vgEquipto->setQtdeCxa(inteiro(EdtQtdeCaixa));
    vgEquipto->setCdCaixaTipo(std::move(tipo));
    try {
        vgEquipto->ValidarDados();
    } catch (const EColetor &e) {
        // Errors about the name go to EdtNmEquipto, and all other validation messages go to
        // EdtQtdeCaixa.
        const bool nome = vgEquipto->NmEquipto().isEmpty() || e.mensagem() == TEquiptoTransit::MsgDescricaoInvalida;
        recusar(nome ? EdtNmEquipto : EdtQtdeCaixa, e);
    }

    MostrarAguarde();
    try {
        vgEquipto->Salvar(*vgHistorico);
        EdtCdEquipto->setText(QString::number(vgEquipto->CdEquipto()));
    } catch (...) {
        // Whether the save fails or succeeds, the form clears, returns to code-entry mode and
        // closes the wait indicator. A failure then rethrows.
        Limpar();
        Desabilitar();
        FecharAguarde();
        throw;
    }
    Limpar();
    Desabilitar();
    FecharAguarde();
}
