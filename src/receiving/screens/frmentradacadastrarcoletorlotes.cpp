/*
 * Shows the lots of one product in a receiving, as listed for the current user's code, and lets
 * the operator create one, correct one, or remove his entries for one. The caller gives the
 * receiving with Definir and the product with SetvgProduto, then calls Exibir. Recarregar refills
 * cdsLotes, which the grid shows, after every change of state. Novo or a double click (or Enter on
 * the grid) fills vgLote and enables the fields. SalvarRegistro then runs Gravar, which reads any
 * GS1 label, parses the dates, asks for authorisation when the screen parameter demands it, and
 * either registers or updates the lot.
 */
#include "frmentradacadastrarcoletorlotes.h"

#include "datacampo.h"
#include "entrada.h"
#include "erros.h"
#include "frmautorizaprodsngpccoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "lote.h"
#include "memtable.h"
#include "plataforma.h"
#include "teclastela.h"
#include "produto.h"
#include "usuario.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {
// Lot control codes compared with the product's Controle(): 1 means the operator types the lot
// name and 3 means no lot control; code 2 is tested as a literal in Gravar.
constexpr int PorNome = 1;
constexpr int SemControle = 3;

// A date field masked as three two-digit groups with slashes, blanks shown as underscores,
// matching the grid's dd/mm/yy columns; ParseDataDoCampo reads the field when saving.
QLineEdit *campoData(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("00/00/00;_"));
    return e;
}

} // namespace

TfrmEntradaCadastrarColetorLotes::TfrmEntradaCadastrarColetorLotes(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmEntradaCadastrarColetorLotes"));
    setWindowTitle(QStringLiteral("Cadastrar Entrada - Lotes"));

    lblProduto = new QLabel(this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    edtLote = new QLineEdit(this);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    // Room for a whole GS1 label; the lot's name keeps 50 (TLote).
    edtLote->setMaxLength(200);
    Maiusculas(edtLote);
    edtDataFabricacao = campoData("edtDataFabricacao", this);
    edtDataVencimento = campoData("edtDataVencimento", this);
    cdsLotes = new TMemTable(this);
    cdsLotes->setObjectName(QStringLiteral("cdsLotes"));
    dbgLotes = new QTableView(this);
    dbgLotes->setObjectName(QStringLiteral("dbgLotes"));
    dbgLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLotes->verticalHeader()->setDefaultSectionSize(18);
    dbgLotes->verticalHeader()->hide();
    dbgLotes->setFocusPolicy(Qt::ClickFocus);
    // The model is built on cdsLotes, so each carregar or limpar on that table is what the grid
    // shows.
    m_modelo = new TGridModel(cdsLotes, this);
    m_modelo->setColunas({{QStringLiteral("nmLote"), QStringLiteral("Lote"), 56},
                          {QStringLiteral("dtFabricacao"), QStringLiteral("Dt. Fab."), 52, {}, QStringLiteral("dd/mm/yy")},
                          {QStringLiteral("dtVencimento"), QStringLiteral("Dt. Venc."), 52, {}, QStringLiteral("dd/mm/yy")},
                          {QStringLiteral("qtEntrada"), QStringLiteral("Qtd. Ent."), 44},
                          {QStringLiteral("qtDevolvida"), QStringLiteral("Qt. Dev."), 44},
                          {QStringLiteral("qtSegregada"), QStringLiteral("Qt. Seg."), 44}});
    m_modelo->vincular(dbgLotes);
    // Clicking a header toggles the sort on that column's field; the lambda runs through ComErro
    // because a signal handler has no caller to pass an error to.
    connect(dbgLotes->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { ComErro([&] { ToggleSortField(*cdsLotes, m_modelo->campoDaColuna(coluna)); }); });

    auto *g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    g->addWidget(lblProduto, 0, 0, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Lote"), edtLote, this), 1, 0, 1, 2);
    g->addWidget(edtLote, 2, 0, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Dt. Fabricação"), edtDataFabricacao, this), 3, 0);
    g->addWidget(Rotulo(QStringLiteral("Dt. Vencimento"), edtDataVencimento, this), 3, 1);
    g->addWidget(edtDataFabricacao, 4, 0);
    g->addWidget(edtDataVencimento, 4, 1);
    g->addWidget(dbgLotes, 5, 0, 1, 2);
    g->setRowStretch(5, 1);
    // The grid is outside the Enter chain: a key reaches it.
    auto *teclas = new TTeclasTela(this);
    teclas->adicionar(QKeySequence(Qt::Key_F3), QStringLiteral("Lista"), [this] { FocarGrade(dbgLotes); },
                      [this] { return dbgLotes->isEnabled(); });
    lblTeclas = teclas->criarLinha(this);
    g->addWidget(lblTeclas, 6, 0, 1, 2);
    setTabOrder(edtLote, edtDataFabricacao);
    setTabOrder(edtDataFabricacao, edtDataVencimento);
    // Double clicks land on the viewport, not the view, so the filter watches the viewport;
    // eventFilter turns them into dbgLotesDblClick.
    dbgLotes->viewport()->installEventFilter(this);
    // Leaving the lot field reads a scanned GS1 label, so its lot and dates are in the fields
    // before the operator moves on.
    AoSairDoCampo(edtLote, [this] { LerLote(); });

    // Starts empty and in browse mode; with no receiving or product yet, Recarregar only empties
    // the table.
    Limpar();
    Desabilitar();
}

TfrmEntradaCadastrarColetorLotes::~TfrmEntradaCadastrarColetorLotes() = default;

int TfrmEntradaCadastrarColetorLotes::CodigoUsuario() const
{
    // Gives 0 when no user is set; every list and write below passes this code.
    return vgUsuario ? vgUsuario->Codigo() : 0;
}

void TfrmEntradaCadastrarColetorLotes::SetvgProduto(std::unique_ptr<TProduto> pProduto)
{
    FProduto = std::move(pProduto);
}

// Runs after SetvgProduto: Desabilitar uses the new product's lot control to choose between the
// Novo and Fechar shortcuts and Fechar alone.
void TfrmEntradaCadastrarColetorLotes::Exibir()
{
    Limpar();
    Desabilitar();
    lblProduto->setText(FProduto ? FProduto->Nome() : QString());
    Recarregar();
}

void TfrmEntradaCadastrarColetorLotes::Recarregar()
{
    // Without a receiving or a product the table is emptied, so it never keeps showing another
    // product's lots.
    if (!vgEntrada || !FProduto) {
        cdsLotes->limpar();
        return;
    }
    cdsLotes->carregar(vgEntrada->ListarLotes(FProduto->Codigo(), CodigoUsuario()));
    // The default order applies only when none is set, so an order already chosen, for example by
    // a header click, survives reloads.
    if (cdsLotes->indexFieldNames().isEmpty())
        cdsLotes->setIndexFieldNames(QStringLiteral("nmLote;dtVencimento;dtFabricacao"));
}

// Browse mode: the edit fields are off and the grid is on.
void TfrmEntradaCadastrarColetorLotes::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    for (QWidget *w : {edtLote, edtDataFabricacao, edtDataVencimento})
        w->setEnabled(false);
    dbgLotes->setEnabled(true);
    // Lots of products without lot control are generated, never edited here.
    if (FProduto && FProduto->Controle().Codigo() == SemControle)
        DefinirAtalhos({aFechar});
    else
        DefinirAtalhos({aNovo, aFechar});
}

// Edit mode: the grid is off, and eventFilter also checks that, so a double click can't open
// another lot while one is being edited.
void TfrmEntradaCadastrarColetorLotes::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    for (QWidget *w : {edtLote, edtDataFabricacao, edtDataVencimento})
        w->setEnabled(true);
    dbgLotes->setEnabled(false);
    DefinirAtalhos({aSalvar, aCancelar, aExcluir});
    edtLote->setFocus(Qt::OtherFocusReason);
}

// Drops any lot being edited along with the field texts, then reloads the grid.
void TfrmEntradaCadastrarColetorLotes::Limpar()
{
    TfrmPadraoColetor::Limpar();
    vgLote.reset();
    for (QLineEdit *e : {edtLote, edtDataFabricacao, edtDataVencimento})
        e->clear();
    Recarregar();
}

void TfrmEntradaCadastrarColetorLotes::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgLote.reset();
    FProduto.reset();
}

void TfrmEntradaCadastrarColetorLotes::Novo()
{
    // Does nothing without a product, or for a product without lot control.
    if (!FProduto || FProduto->Controle().Codigo() == SemControle)
        return;
    Limpar();
    const QDate hoje = TPlataforma::atual().agora().date();
    auto lote = std::make_unique<TLote>();
    // Code 0 marks the lot as new, so Gravar registers it instead of updating it; both dates start
    // as today.
    lote->setCodigo(0);
    // The lot gets a product object looked up again by code instead of FProduto, which this screen
    // keeps and releases on its own.
    lote->setProduto(TProduto::PegarProduto(QString::number(FProduto->Codigo())));
    lote->setDataFabricacao(hoje);
    lote->setDataVencimento(hoje);
    vgLote = std::move(lote);
    // Typed-name lots start blank; every other control starts with "ND", which Gravar replaces
    // with the expiry for control 2.
    edtLote->setText(FProduto->Controle().Codigo() == PorNome ? QString() : QStringLiteral("ND"));
    Recarregar();
    Habilitar();
    // Replaces Habilitar's shortcuts: a lot that isn't saved yet has nothing to remove.
    DefinirAtalhos({aSalvar, aCancelar});
}

void TfrmEntradaCadastrarColetorLotes::dbgLotesDblClick()
{
    // Ignored while editing or for products without lot control; an empty grid or no current row
    // also does nothing.
    if (vgHabilitado || !FProduto || FProduto->Controle().Codigo() == SemControle)
        return;
    if (cdsLotes->isEmpty() || cdsLotes->recNo() < 0)
        return;
    const int codigo = static_cast<int>(cdsLotes->asInteger(u"cdLote"));
    try {
        auto lote = std::make_unique<TLote>();
        lote->setCodigo(codigo);
        lote->setLote(cdsLotes->asString(u"nmLote"));
        // The loaded name is kept as the old name before the field can change it.
        lote->setLoteAntigo(lote->Lote());
        lote->setDataFabricacao(cdsLotes->asDate(u"dtFabricacao"));
        lote->setDataVencimento(cdsLotes->asDate(u"dtVencimento"));
        lote->setProduto(TProduto::PegarProduto(QString::number(FProduto->Codigo())));
        vgLote = std::move(lote);
        // Reloading before the fields are filled checks that the lot is still in the receiving; if
        // it was removed meanwhile, the error is raised and the catch drops vgLote.
        Recarregar();
        if (!cdsLotes->locate(QStringLiteral("cdLote"), codigo))
            throw EColetor(QStringLiteral("Operação inválida!\rO Lote selecionado foi excluído desta Entrada."));
        edtLote->setText(vgLote->Lote());
        edtDataFabricacao->setText(TextoData(vgLote->DataFabricacao()));
        edtDataVencimento->setText(TextoData(vgLote->DataVencimento()));
        Habilitar();
    } catch (...) {
        // Any failure leaves no lot held and a fresh grid, then rethrows the error to the caller.
        vgLote.reset();
        Recarregar();
        throw;
    }
}

void TfrmEntradaCadastrarColetorLotes::LerLote()
{
    // Acts only while a lot is being edited, that is, while the field is enabled and a product is
    // set.
    if (!vgLote || !FProduto || !edtLote->isEnabled())
        return;
    const auto leitura = LerLoteGS1(edtLote->text(), FProduto->Codigo());
    // No reading leaves the typed text as it is.
    if (!leitura)
        return;
    // Lots by expiry keep "ND": their name comes from the expiry.
    if (FProduto->Controle().Codigo() == PorNome)
        edtLote->setText(leitura->Lote.toUpper());
    // Only the dates the label carries replace the fields; a label with no manufacture date keeps
    // the one shown.
    if (leitura->Fabricacao.isValid())
        edtDataFabricacao->setText(TextoData(leitura->Fabricacao));
    if (leitura->Validade.isValid())
        edtDataVencimento->setText(TextoData(leitura->Validade));
}

void TfrmEntradaCadastrarColetorLotes::SalvarRegistro()
{
    // The base class step runs before the authorisation is reset and Gravar is called.
    TfrmPadraoColetor::SalvarRegistro();
    // An authorisation goes with the one save it was given for.
    CdUsuarioAuth = 0;
    try {
        Gravar();
    } catch (...) {
        // A failed save also clears the authorisation, so a retry has to ask again, and the grid
        // is reloaded before the error goes up.
        CdUsuarioAuth = 0;
        Recarregar();
        throw;
    }
    CdUsuarioAuth = 0;
    // After a save, no lot is held, so the next Novo or double click starts from a clean state.
    vgLote.reset();
    Recarregar();
}

void TfrmEntradaCadastrarColetorLotes::Gravar()
{
    if (!vgLote)
        throw EColetor(QStringLiteral("Operação inválida!\rNão há registro para ser alterado."));
    // A label saved without leaving the field is read first: its text is
    // never a lot's name.
    LerLote();
    // Both dates are parsed before any authorisation is asked, so a bad date fails without
    // prompting anyone.
    const QDate fabricacao = ParseDataDoCampo(edtDataFabricacao, QStringLiteral("Data de Fabricação"));
    const QDate vencimento = ParseDataDoCampo(edtDataVencimento, QStringLiteral("Data de Vencimento"));

    TProduto *produto = vgLote->Produto();
    if (!produto)
        throw EColetor(QStringLiteral("Produto não encontrado!"));
    // Trimmed, so spaces around the value don't matter; "1" asks only for SNGPC products, "2" only
    // for typed-name lots (control 1), and any other value never asks.
    const QString parametro = PegarParametroTela(QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda")).trimmed();
    // Unlike the product check: with "2" any lot-controlled product asks.
    const bool exigir = (parametro == QLatin1String("1") && produto->SNGPC())
                        || (parametro == QLatin1String("2") && produto->Controle().Codigo() == PorNome);
    if (exigir) {
        // A result of 0 means no one authorised; the save stops with an error and SalvarRegistro's
        // catch clears the code.
        CdUsuarioAuth = AutorizarLoteControlado(this);
        if (CdUsuarioAuth == 0)
            throw EColetor(QStringLiteral("Não foi autorizado a criação/alteração do Lote."));
    }

    // A lot of lot control 2 is named after its expiry ("ND" only shows that
    // the name is not typed), so the segregated and returns screens find it.
    vgLote->setLote(produto->Controle().Codigo() == 2 ? vencimento.toString(QStringLiteral("yyMMdd"))
                                                      : edtLote->text());
    vgLote->setDataFabricacao(fabricacao);
    vgLote->setDataVencimento(vencimento);
    vgLote->setUsuario(vgUsuario ? vgUsuario->Nome() : QString());
    // A nonzero code (from a grid row) updates that lot with the authorising user; code 0 (from
    // Novo) registers it under this user. For control 2 the name is the expiry as two-digit year,
    // month and day, six digits in all.
    if (vgLote->Codigo() != 0)
        vgEntrada->UpdConferenciaLote(*vgLote, CdUsuarioAuth);
    else
        vgEntrada->CadastrarLote(*vgLote, CodigoUsuario(), CdUsuarioAuth);
}

void TfrmEntradaCadastrarColetorLotes::ExcluirRegistro()
{
    TfrmPadraoColetor::ExcluirRegistro();
    try {
        // Without a lot or a product nothing is removed, but the grid is still reloaded.
        if (vgLote && FProduto)
            vgEntrada->ExcluirLote(FProduto->Codigo(), vgLote->Codigo(), CodigoUsuario());
    } catch (...) {
        // The grid is reloaded on failure too, so it shows what the receiving holds after a
        // partial removal.
        Recarregar();
        throw;
    }
    Recarregar();
}

bool TfrmEntradaCadastrarColetorLotes::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Enter on a row: its correction, as a double click.
    if (campo == dbgLotes && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        dbgLotesDblClick();
        return true;
    }
    // Other keys, and Enter anywhere else, go through the base screen's handling.
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

bool TfrmEntradaCadastrarColetorLotes::eventFilter(QObject *objeto, QEvent *evento)
{
    // Taken only while the grid is enabled, that is in browse mode, and only on its viewport.
    if (evento->type() == QEvent::MouseButtonDblClick && objeto == dbgLotes->viewport() && dbgLotes->isEnabled()) {
        // ComErro handles the error here because an event filter has no caller to rethrow to.
        ComErro([this] { dbgLotesDblClick(); });
        return true;
    }
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}
