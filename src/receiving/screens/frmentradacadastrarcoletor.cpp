/*
 * A receiving is loaded by its code or through the search dialog, and the screen shows its
 * invoice, invoice date and type. The receiving is then handed to the product check, reached only
 * through the conferencia() callbacks that DefinirConferencia sets. Desabilitar and Habilitar
 * switch between code entry and conference. Limpar and LiberarObjetos drop the loaded receiving
 * and tell the product check to release it first. Choosing a type of another stock kind clears the
 * conference after a confirmation and a permission check, and segregated types need a reason.
 * SalvarRegistro applies the controlled-product (SNGPC) rules, re-reads the type and reason by
 * name, and saves the receiving with its history.
 */
#include "frmentradacadastrarcoletor.h"

#include "dialogos.h"
#include "entrada.h"
#include "erros.h"
#include "frmentradapesquisarcoletor.h"
#include "helperstela.h"
#include "historico.h"
#include "janelaprincipal.h"
#include "logwms.h"
#include "memtable.h"
#include "mensagens.h"
#include "segregadomotivo.h"
#include "usuario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const QString NomeClasse = QStringLiteral("TfrmEntradaCadastrarColetor");

// A single pair of callbacks is shared by every instance of the screen. It is built on first use
// and replaced whole by DefinirConferencia.
TfrmEntradaCadastrarColetor::TConferencia &conferencia()
{
    static TfrmEntradaCadastrarColetor::TConferencia c;
    return c;
}

void preencherCombo(QComboBox *combo, TMemTable *tabela, QStringView campo)
{
    // Signals are blocked so filling the list reaches no handler watching the combo. Item i is
    // record i of the table.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    for (int i = 0; i < tabela->recordCount(); ++i)
        combo->addItem(tabela->value(i, campo).toString());
}

void selecionar(QComboBox *combo, int indice)
{
    // An index of -1 leaves the combo showing no entry.
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(indice);
}
} // namespace

void TfrmEntradaCadastrarColetor::DefinirConferencia(TConferencia c)
{
    conferencia() = std::move(c);
}

TfrmEntradaCadastrarColetor::TfrmEntradaCadastrarColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmEntradaCadastrarColetor"));
    setWindowTitle(QStringLiteral("Cadastrar Entrada"));
    MontarTela();
    // The screen starts in code entry with nothing loaded.
    vgCodigoFuncao = CodigoFuncaoTela;
    Limpar();
    Desabilitar();
}

TfrmEntradaCadastrarColetor::~TfrmEntradaCadastrarColetor() = default;

// ---------------------------------------------------------------------------
// Layout

void TfrmEntradaCadastrarColetor::MontarTela()
{
    cdsTipos = new TMemTable(this);
    cdsTipos->setObjectName(QStringLiteral("cdsTipos"));
    cdsMotivos = new TMemTable(this);
    cdsMotivos->setObjectName(QStringLiteral("cdsMotivos"));
    cdsProdutos = new TMemTable(this);
    cdsProdutos->setObjectName(QStringLiteral("cdsProdutos"));

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(10);
    btnPesquisar = new QPushButton(QStringLiteral("..."), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);
    btnPesquisar->setFixedWidth(28);
    edtNotaFiscal = new QLineEdit(this);
    edtNotaFiscal->setObjectName(QStringLiteral("edtNotaFiscal"));
    edtNotaFiscal->setReadOnly(true);
    edtNotaFiscal->setFocusPolicy(Qt::NoFocus);
    edtDataNotaFiscal = new QLineEdit(this);
    edtDataNotaFiscal->setObjectName(QStringLiteral("edtDataNotaFiscal"));
    edtDataNotaFiscal->setReadOnly(true);
    edtDataNotaFiscal->setFocusPolicy(Qt::NoFocus);
    edtDataNotaFiscal->setMaxLength(8);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbMotivo = new QComboBox(this);
    cbbMotivo->setObjectName(QStringLiteral("cbbMotivo"));
    btnConferencia = new QPushButton(QStringLiteral("Conferência"), this);
    btnConferencia->setObjectName(QStringLiteral("btnConferencia"));
    // Enter on it opens the product check.
    btnConferencia->setAutoDefault(true);
    LblProdSNGPC = new QLabel(this);
    LblProdSNGPC->setObjectName(QStringLiteral("LblProdSNGPC"));
    QFont fonte = LblProdSNGPC->font();
    fonte.setBold(true);
    fonte.setItalic(true);
    LblProdSNGPC->setFont(fonte);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(3);
    layout->addWidget(Rotulo(QStringLiteral("Código"), edtCodigo, this), 0, 0);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(edtCodigo, 1);
    linhaCodigo->addWidget(btnPesquisar);
    layout->addLayout(linhaCodigo, 0, 1);
    layout->addWidget(Rotulo(QStringLiteral("Nota Fiscal"), edtNotaFiscal, this), 1, 0);
    layout->addWidget(edtNotaFiscal, 1, 1);
    lblDataNotaFiscal = Rotulo(QStringLiteral("Dt. Nota Fiscal"), edtDataNotaFiscal, this);
    lblDataNotaFiscal->setObjectName(QStringLiteral("lblDataNotaFiscal"));
    layout->addWidget(lblDataNotaFiscal, 2, 0);
    layout->addWidget(edtDataNotaFiscal, 2, 1);
    lblTipo = Rotulo(QStringLiteral("Tipo"), cbbTipo, this);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    layout->addWidget(lblTipo, 3, 0);
    layout->addWidget(cbbTipo, 3, 1);
    lblMotivo = Rotulo(QStringLiteral("Motivo de Segregação"), cbbMotivo, this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    layout->addWidget(lblMotivo, 4, 0, 1, 2);
    layout->addWidget(cbbMotivo, 5, 0, 1, 2);
    layout->addWidget(btnConferencia, 6, 0, 1, 2);
    layout->addWidget(LblProdSNGPC, 7, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(8, 1);
    // Long names must not widen the screen past the terminal's width.
    for (QComboBox *c : {cbbTipo, cbbMotivo}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }

    setTabOrder(edtCodigo, btnPesquisar);
    setTabOrder(btnPesquisar, cbbTipo);
    setTabOrder(cbbTipo, cbbMotivo);
    setTabOrder(cbbMotivo, btnConferencia);

    // Leaving the code field loads the receiving it names; CarregarEntrada ignores a blank code.
    AoSairDoCampo(edtCodigo, [this] { CarregarEntrada(edtCodigo->text()); });
    // Typing a code drops anything loaded. While the field is disabled (a receiving is loaded),
    // changes made by code do not clear the screen.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] {
        if (edtCodigo->isEnabled())
            ComErro([this] { Limpar(); });
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ComErro([this] { Pesquisar(); }); });
    connect(cbbTipo, &QComboBox::activated, this, [this] { ComErro([this] { cbbTipoClick(); }); });
    connect(cbbMotivo, &QComboBox::activated, this, [this] { ComErro([this] { cbbMotivoClick(); }); });
    connect(btnConferencia, &QPushButton::clicked, this, [this] { ComErro([this] { btnConferenciaClick(); }); });
}

// ---------------------------------------------------------------------------
// Slots of the standard screen

void TfrmEntradaCadastrarColetor::Desabilitar()
{
    // Code entry: only the code, the search button and the search and close shortcuts are usable.
    TfrmPadraoColetor::Desabilitar();
    edtCodigo->setEnabled(true);
    btnPesquisar->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(edtNotaFiscal), static_cast<QWidget *>(lblDataNotaFiscal),
                       static_cast<QWidget *>(edtDataNotaFiscal), static_cast<QWidget *>(lblTipo),
                       static_cast<QWidget *>(cbbTipo), static_cast<QWidget *>(lblMotivo),
                       static_cast<QWidget *>(cbbMotivo), static_cast<QWidget *>(btnConferencia)})
        w->setEnabled(false);
    DefinirAtalhos({aPesquisar, aFechar});
    edtCodigo->setFocus(Qt::OtherFocusReason);
}

void TfrmEntradaCadastrarColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    // If the receiving is not open, the throw below is undone by CarregarEntrada, which clears the
    // screen and returns to code entry.
    edtCodigo->setEnabled(false);
    btnPesquisar->setEnabled(false);
    edtNotaFiscal->setEnabled(true);
    lblDataNotaFiscal->setEnabled(true);
    edtDataNotaFiscal->setEnabled(true);
    cbbMotivo->setEnabled(false);
    if (vgEntrada->Status().Codigo() != TEntradaStatus::Aberta)
        throw EColetor(QStringLiteral("Operação não permitida!\rA Entrada selecionada já foi conferida"));
    // Without clearing: the shown type is written back through AlterarTipoEntrada and the reason
    // list is set for its stock kind.
    AplicarTipo();
    // The type list becomes usable only when the parameter, trimmed, is 1.
    if (PegarParametroTela(QStringLiteral("entPermitirAlterarTipo")).trimmed().toInt() == 1) {
        lblTipo->setEnabled(true);
        cbbTipo->setEnabled(true);
    }
    btnConferencia->setEnabled(true);
    DefinirAtalhos({aSalvar, aCancelar});
    btnConferencia->setFocus(Qt::OtherFocusReason);
}

void TfrmEntradaCadastrarColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    // The code is cleared only when the field is disabled, that is, when a receiving was loaded.
    // While the operator types, Limpar runs from textChanged and must keep the typed text.
    if (!edtCodigo->isEnabled()) {
        const QSignalBlocker bloqueio(edtCodigo);
        edtCodigo->clear();
    }
    edtNotaFiscal->clear();
    edtDataNotaFiscal->clear();
    selecionar(cbbTipo, -1);
    selecionar(cbbMotivo, -1);
    LblProdSNGPC->clear();
    LiberarObjetos();
}

void TfrmEntradaCadastrarColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    // The product check holds this receiving: it goes first.
    if (vgEntrada && conferencia().liberar)
        conferencia().liberar();
    // The reason code goes back to 0 together with the receiving.
    vgEntrada.reset();
    cdsProdutos->limpar();
    vgCodigoSegregado = 0;
}

// ---------------------------------------------------------------------------
// Loading

void TfrmEntradaCadastrarColetor::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    // While a receiving is loaded, the search does nothing.
    if (vgHabilitado)
        return;
    TfrmEntradaPesquisarColetor pesquisa(this);
    // Only an accepted search with a row loads a receiving, using that row's cdEntrada.
    if (TDialogos::atual().executar(pesquisa) == QDialog::Accepted && !pesquisa.cdsPesquisar->isEmpty())
        CarregarEntrada(pesquisa.cdsPesquisar->asString(u"cdEntrada"));
}

void TfrmEntradaCadastrarColetor::CarregarEntrada(const QString &pCodigo)
{
    const QString codigo = pCodigo.trimmed();
    if (codigo.isEmpty())
        return;
    // Desabilitar runs before Limpar so the code field is enabled and Limpar keeps the code being
    // loaded. The previous receiving is released through LiberarObjetos.
    Desabilitar();
    Limpar();
    vgEntrada = TEntrada::PegarEntrada(codigo);
    // A receiving without an arrival date is refused only when EntForcarRegChegadaCarga is "1". It
    // is released before the throw, so nothing stays loaded.
    if (!vgEntrada->DtChegadaCarga().isValid()
        && PegarParametroTela(QStringLiteral("EntForcarRegChegadaCarga")).trimmed() == QLatin1String("1")) {
        LiberarObjetos();
        throw EColetor(QStringLiteral("Erro: Para conferir a nota, registre a chegada da carga."));
    }
    ExibirEntrada();
    // Listing the products or Habilitar can fail, for example on a receiving that is not open. The
    // screen then goes back to empty code entry before the error is passed on.
    try {
        cdsProdutos->carregar(vgEntrada->ListarProdutos());
        cdsProdutos->setIndexFieldNames(QStringLiteral("nmProduto"));
        Habilitar();
    } catch (...) {
        Limpar();
        Desabilitar();
        throw;
    }
    // VerificarSNGPC is true when there are no controlled products, so the main window's button
    // shows for the opposite.
    const bool semControlados = VerificarSNGPC();
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->MostrarSalvarConfSNGPC(!semControlados);
}

void TfrmEntradaCadastrarColetor::ExibirEntrada()
{
    {
        // Blocked so the textChanged handler does not clear the screen being filled.
        const QSignalBlocker bloqueio(edtCodigo);
        edtCodigo->setText(QString::number(vgEntrada->Codigo()));
    }
    CarregarTipos();
    // A type name missing from the list gives -1 and shows nothing, and the later AplicarTipo
    // refuses that.
    if (TEntradaTipo *tipo = vgEntrada->Tipo())
        selecionar(cbbTipo, cbbTipo->findText(tipo->Nome()));
    edtNotaFiscal->setText(vgEntrada->NotaFiscal());
    edtDataNotaFiscal->setText(vgEntrada->DataNotaFiscal().toString(QStringLiteral("dd/MM/yy")));
}

void TfrmEntradaCadastrarColetor::CarregarTipos()
{
    cdsTipos->carregar(TEntradaTipo::ListarTipos());
    cdsTipos->setIndexFieldNames(QStringLiteral("nmEntradaTipo"));
    preencherCombo(cbbTipo, cdsTipos, u"nmEntradaTipo");
    // The first type is shown by default, or nothing when the list is empty.
    selecionar(cbbTipo, cbbTipo->count() > 0 ? 0 : -1);
}

void TfrmEntradaCadastrarColetor::CarregarMotivos()
{
    // Empty filters list every reason.
    cdsMotivos->carregar(TSegregadoMotivo::Pesquisar(QString(), QString()));
    cdsMotivos->setIndexFieldNames(QStringLiteral("nmSegregadoMotivo"));
    preencherCombo(cbbMotivo, cdsMotivos, u"nmSegregadoMotivo");
    TEntradaTipo *tipo = vgEntrada ? vgEntrada->Tipo() : nullptr;
    // For a segregated type, the first reason is the default, replaced by the receiving's stored
    // reason when its name is in the list. Other types show no reason.
    if (tipo && tipo->Estoque().Codigo() == TEstoqueTipo::Segregado) {
        selecionar(cbbMotivo, cbbMotivo->count() > 0 ? 0 : -1);
        if (TSegregadoMotivo *motivo = vgEntrada->MotivoSegregado()) {
            if (const int i = cbbMotivo->findText(motivo->Nome()); i >= 0)
                selecionar(cbbMotivo, i);
        }
    } else {
        selecionar(cbbMotivo, -1);
    }
    // vgCodigoSegregado is recomputed from whatever the list now shows.
    cbbMotivoClick();
}

// ---------------------------------------------------------------------------
// Type and reason

void TfrmEntradaCadastrarColetor::AplicarTipo(bool limparConferencia)
{
    // Both an empty selection and a name no longer in cdsTipos are refused. A successful locate
    // also leaves cdsTipos on the row that TipoSelecionado reads.
    if (cbbTipo->currentIndex() < 0 || !cdsTipos->locate(QStringLiteral("nmEntradaTipo"), cbbTipo->currentText()))
        throw EColetor(QStringLiteral("Tipo de Entrada inválido!"));
    auto tipo = TipoSelecionado();
    // true clears the conference done so far, as cbbTipoClick asks for; false only records the
    // type.
    if (limparConferencia)
        vgEntrada->TrocarTipoLimpandoConferencia(tipo->Codigo());
    else
        vgEntrada->AlterarTipoEntrada(tipo->Codigo());
    vgEntrada->setTipo(std::move(tipo));
    const bool segregado = vgEntrada->Tipo()->Estoque().Codigo() == TEstoqueTipo::Segregado;
    if (segregado) {
        CarregarMotivos();
    } else {
        selecionar(cbbMotivo, -1);
        cbbMotivoClick();
    }
    // The reason list is usable only for segregated types.
    lblMotivo->setEnabled(segregado);
    cbbMotivo->setEnabled(segregado);
}

int TfrmEntradaCadastrarColetor::CodigoUsuario() const
{
    return vgUsuario ? vgUsuario->Codigo() : 0;
}

std::unique_ptr<TEntradaTipo> TfrmEntradaCadastrarColetor::TipoSelecionado()
{
    // Reads the current row of cdsTipos, so a successful locate must come first. The TLogWMSLote
    // gathers the three log lines into one write.
    auto tipo = std::make_unique<TEntradaTipo>();
    tipo->setCodigo(static_cast<int>(cdsTipos->asInteger(u"cdEntradaTipo")));
    tipo->setNome(cdsTipos->asString(u"nmEntradaTipo"));
    tipo->Estoque().setCodigo(static_cast<int>(cdsTipos->asInteger(u"cdEstoqueTipo")));
    tipo->TipoConferencia().setCodigo(static_cast<int>(cdsTipos->asInteger(u"cdEntradaTipoConferencia")));
    tipo->TipoConferencia().setNome(cdsTipos->asString(u"nmEntradaTipoConferencia"));
    const int codigo = tipo->Codigo();
    const QString detalhe = QStringLiteral("vgEntrada.Tipo.Codigo = %1\r\nvgEntrada.Tipo.Nome = %2\r\n"
                                           "vgEntrada.Tipo.Estoque.Codigo = %3\r\n"
                                           "vgEntrada.Tipo.TipoConferencia.Codigo = %4")
                                .arg(QString::number(codigo), tipo->Nome(), QString::number(tipo->Estoque().Codigo()),
                                     QString::number(tipo->TipoConferencia().Codigo()));
    const QString metodo = NomeClasse + QStringLiteral(".PreencherTipoEntrada");
    TLogWMSLote lote;
    TLogWMS::RegistrarLogInicioMetodo(metodo, QString(), CodigoUsuario());
    TLogWMS::RegistrarLog(QStringLiteral(" ") + metodo + QStringLiteral("/vgEntrada.AlterarTipoEntrada"), detalhe,
                          CodigoUsuario());
    TLogWMS::RegistrarLogFimMetodo(metodo, QString(), CodigoUsuario());
    return tipo;
}

bool TfrmEntradaCadastrarColetor::VerificarSNGPC()
{
    bool ok = false;
    const int codigo = edtCodigo->text().trimmed().toInt(&ok);
    // A code that does not parse is checked as 0. The result is inverted: a true check returns
    // false, with the label set.
    if (TEntrada::CheckControleSNGPC(ok ? codigo : 0, 0)) {
        LblProdSNGPC->setText(QStringLiteral("Nota com Produtos SNGPC "));
        return false;
    }
    LblProdSNGPC->clear();
    return true;
}

void TfrmEntradaCadastrarColetor::SelecionarTipoAtual()
{
    if (TEntradaTipo *tipo = vgEntrada ? vgEntrada->Tipo() : nullptr)
        selecionar(cbbTipo, cbbTipo->findText(tipo->Nome()));
}

int TfrmEntradaCadastrarColetor::EstoqueDoTipoMostrado(bool *achado)
{
    *achado = cbbTipo->currentIndex() >= 0 && cdsTipos->locate(QStringLiteral("nmEntradaTipo"), cbbTipo->currentText());
    return *achado ? static_cast<int>(cdsTipos->asInteger(u"cdEstoqueTipo")) : -1;
}

void TfrmEntradaCadastrarColetor::cbbTipoClick()
{
    // Choices are ignored while the list is disabled or nothing is loaded.
    if (!cbbTipo->isEnabled() || !vgEntrada)
        return;
    bool achado = false;
    const int estoque = EstoqueDoTipoMostrado(&achado);
    // Same stock kind: the new type is applied when saving.
    if (achado && estoque == vgEntrada->Tipo()->Estoque().Codigo())
        return;
    // A type of another stock kind, or a name not found, needs confirmation. Answering No puts the
    // list back on the receiving's type.
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                    QStringLiteral("Atenção! Você perderá toda a conferência já realizada!\r"
                                                   "Deseja ALTERAR o Tipo de Entrada?"),
                                    TIcone::Aviso, TBotoes::SimNao)
        != TResposta::Sim) {
        SelecionarTipoAtual();
        return;
    }
    try {
        // If either the permission or the change fails, the list is reset to the receiving's type
        // before the error is passed on.
        ValidarPermissao(FuncaoAlterarTipo);
        AplicarTipo(true);
    } catch (...) {
        SelecionarTipoAtual();
        throw;
    }
    // The conference was cleared, so the product check releases what it holds.
    if (conferencia().liberar)
        conferencia().liberar();
    TMensagens::atual().mostrar(QStringLiteral("Sucesso"),
                                QStringLiteral("Alteração do Tipo de Entrada realizada com sucesso!"),
                                TIcone::Informacao, TBotoes::Ok);
}

void TfrmEntradaCadastrarColetor::cbbMotivoClick()
{
    // Reset first, so an empty list, no selection or an unknown name all leave 0.
    vgCodigoSegregado = 0;
    if (cbbMotivo->count() == 0 || cbbMotivo->currentIndex() < 0)
        return;
    if (cdsMotivos->locate(QStringLiteral("nmSegregadoMotivo"), cbbMotivo->currentText()))
        vgCodigoSegregado = static_cast<int>(cdsMotivos->asInteger(u"cdSegregadoMotivo"));
}

void TfrmEntradaCadastrarColetor::btnConferenciaClick()
{
    if (!vgEntrada)
        return;
    bool achado = false;
    const int estoque = EstoqueDoTipoMostrado(&achado);
    // A shown type of another stock kind that was not applied blocks the check. A name not found,
    // or the same kind, goes on.
    if (achado && estoque != vgEntrada->Tipo()->Estoque().Codigo()) {
        cbbTipo->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Tipo de Entrada incorreto..."));
    }
    // The callback receives the screen, the receiving and the current reason code. Without a
    // callback, nothing opens.
    if (conferencia().abrir)
        conferencia().abrir(*this, *vgEntrada, vgCodigoSegregado);
}

void TfrmEntradaCadastrarColetor::VerAcessoControlSNGPC()
{
    TJanelaPrincipal *janela = TJanelaPrincipal::atual();
    if (!janela)
        return;
    // Only a loaded receiving with controlled (or unaddressed) products.
    janela->MostrarSalvarConfSNGPC(!edtCodigo->isEnabled() && vgEntrada && !VerificarSNGPC());
}

// ---------------------------------------------------------------------------
// Keys and focus

void TfrmEntradaCadastrarColetor::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // Inside the main window the screens take turns as sub-windows.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Connected once per sub-window, which m_subjanela remembers, so showing the screen again adds
    // no duplicate connection.
    if (sub && m_subjanela != sub) {
        m_subjanela = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
            // After the sub-window has put back its own last focus.
            if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive))
                QMetaObject::invokeMethod(this, [this] { FocarProximoPasso(); }, Qt::QueuedConnection);
        });
    }
}

void TfrmEntradaCadastrarColetor::FocarProximoPasso()
{
    // Another screen took over meanwhile: a focus set here would bring this one back.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        return;
    // A receiving under conference goes back to the product check (Enter)
    // or is finished (Ctrl+S); never the type list, where keys change it.
    QWidget *proximo = btnConferencia->isEnabled() ? static_cast<QWidget *>(btnConferencia)
                                                   : static_cast<QWidget *>(edtCodigo);
    // Focus moves only when the target is usable and does not already have it.
    if (proximo->isEnabled() && QApplication::focusWidget() != proximo)
        proximo->setFocus(Qt::OtherFocusReason);
}

bool TfrmEntradaCadastrarColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // The lists change on an explicit choice only: an arrow opens the list,
    // Enter there chooses; a key passing over them changes nothing.
    auto *lista = qobject_cast<QComboBox *>(campo);
    // With the popup open, keys pass on, so arrows move inside it and Enter chooses.
    if ((lista == cbbTipo || lista == cbbMotivo) && !(lista->view() && lista->view()->isVisible())) {
        switch (tecla->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
        case Qt::Key_Space:
            lista->showPopup();
            return true;
        default:
            // A scan or a letter would pick an entry by its first characters.
            if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint())
                return true;
            break;
        }
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// ---------------------------------------------------------------------------
// Finishing

void TfrmEntradaCadastrarColetor::SalvarRegistro()
{
    // The base class runs its part of the save first.
    TfrmPadraoColetor::SalvarRegistro();
    const QString metodo = NomeClasse + QStringLiteral(".SalvarRegistro");
    // Every log line of the finish in one statement, after it.
    TLogWMSLote lote;
    TLogWMS::RegistrarLogInicioMetodo(metodo, QString(), CodigoUsuario());
    try {
        if (!vgEntrada)
            throw EColetor(QStringLiteral("Entrada não encontrada!"));
        SalvarConferencia();
    } catch (const EColetor &e) {
        TLogWMS::RegistrarLogExcecao(metodo, e.mensagem(), CodigoUsuario());
        throw;
    }
    TLogWMS::RegistrarLogFimMetodo(metodo, QString(), CodigoUsuario());
}

void TfrmEntradaCadastrarColetor::SalvarConferencia()
{
    TJanelaPrincipal *janela = TJanelaPrincipal::atual();
    // With no main window there is no authorisation.
    const bool comSNGPC = janela && janela->BtnAuthorized();
    const QString metodo = NomeClasse + QStringLiteral(".SalvarRegistro");

    // Without authorisation, a receiving with controlled products always throws. The message
    // depends on whether any product lacks NmEndereco. For example, three products with one
    // unaddressed leave the filtered table non-empty, giving "must be addressed"; all addressed
    // gives the label-confirmation message.
    if (!comSNGPC && !VerificarSNGPC()) {
        // Read again: a product may have been addressed since the receiving
        // was opened (from the product check).
        cdsProdutos->carregar(vgEntrada->ListarProdutos());
        cdsProdutos->setFiltro([](const TMemRow &linha) { return linha.asString(u"NmEndereco").isEmpty(); });
        const bool semEndereco = !cdsProdutos->isEmpty();
        // The filter is removed before either throw, so cdsProdutos holds every product again.
        cdsProdutos->setFiltro({});
        if (!semEndereco)
            throw EColetor(QStringLiteral(
                "Nota com produto SNGPC. Utilize o botão de confirmação de impressão de Etiquetas."));
        throw EColetor(QStringLiteral(
            "Controle SNGPC ativado. Há produto(s) que necessitam ser endereçados antes de salvar a conferência."));
    }
    // With authorisation, the operator must confirm the labels were printed. Any answer but Yes
    // cancels the finish.
    if (comSNGPC
        && TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                       QStringLiteral("Atenção! Para finalizar a conferência, deve ser impresso "
                                                      "etiquetas dos controlados!\rEtiquetas já foram impressas?"),
                                       TIcone::Aviso, TBotoes::SimNao)
               != TResposta::Sim)
        throw EColetor(QStringLiteral("Finalização cancelada pelo usuário!"));

    // The type may have been changed or removed meanwhile.
    const QString nomeTipo = cbbTipo->currentText();
    // The list is disabled while it is reloaded, and its earlier state is restored on both the
    // success and the failure path.
    const bool tipoHabilitado = cbbTipo->isEnabled();
    cbbTipo->setEnabled(false);
    try {
        CarregarTipos();
        // Types are matched by name, so a type renamed since loading counts as gone.
        if (!cdsTipos->locate(QStringLiteral("nmEntradaTipo"), nomeTipo))
            throw EColetor(QStringLiteral("O Tipo de Entrada selecionado teve seu cadastro alterado ou excluído!"));
        selecionar(cbbTipo, cbbTipo->findText(nomeTipo));
        // Stored by the finish itself: a refused finish keeps the old type.
        vgEntrada->setTipo(TipoSelecionado());
    } catch (...) {
        cbbTipo->setEnabled(tipoHabilitado);
        throw;
    }
    cbbTipo->setEnabled(tipoHabilitado);

    if (vgEntrada->Tipo()->Estoque().Codigo() == TEstoqueTipo::Segregado) {
        // A segregated receiving needs a reason that still exists under the same name in both the
        // combo and cdsMotivos. The located row gives its code.
        if (cbbMotivo->currentIndex() < 0)
            throw EColetor(QStringLiteral("Motivo inválido!\rCadastre os Motivos de Segregação antes de continuar."));
        const QString nomeMotivo = cbbMotivo->currentText();
        CarregarMotivos();
        const int i = cbbMotivo->findText(nomeMotivo);
        if (i < 0 || !cdsMotivos->locate(QStringLiteral("nmSegregadoMotivo"), nomeMotivo))
            throw EColetor(QStringLiteral("O Motivo selecionado teve o seu cadastro alterado ou excluído!"));
        selecionar(cbbMotivo, i);
        cbbMotivoClick();
        auto motivo = std::make_unique<TSegregadoMotivo>();
        motivo->setCodigo(static_cast<int>(cdsMotivos->asInteger(u"cdSegregadoMotivo")));
        motivo->setNome(nomeMotivo);
        vgEntrada->setMotivoSegregado(std::move(motivo));
    } else {
        // Other types store no reason.
        vgEntrada->setMotivoSegregado(nullptr);
    }

    // The wait indicator is closed on both paths.
    MostrarAguarde();
    TLogWMS::RegistrarLog(metodo, QStringLiteral("ExibirAguarde"), CodigoUsuario());
    try {
        vgEntrada->Salvar(*vgHistorico);
    } catch (...) {
        FecharAguarde();
        throw;
    }
    FecharAguarde();
    // Limpar runs while the code field is still disabled, so the saved receiving's code is cleared
    // too, the reverse of CarregarEntrada's order.
    Limpar();
    Desabilitar();
}
