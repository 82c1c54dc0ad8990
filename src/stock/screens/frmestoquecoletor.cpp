/*
 * Stock screen for the handheld terminal, with two pages in one tab widget. The query page loads
 * stock into CdsEstoque, either by address or by product. The conference page loads the lots of an
 * address into CdsEstoqConf, adds a QtConferida column, and counts one unit each time Ok is
 * pressed. Field exit handlers look up the address or product and call Carregar, whose flag picks
 * the table. Keystroke handlers clear the dependent labels and tables so old results never sit
 * beside new input. Both tables share the calculated Endereco and Picking fields, masked with the
 * masks read in the constructor.
 */
#include "frmestoquecoletor.h"

#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "helpers.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Placeholder put in a label once its field has been typed into but not yet looked up.
const QString Reticencias = QStringLiteral("...");

// A scanned or typed address in its stored digit form.
QString EnderecoDigitado(const QLineEdit *edit)
{
    // Spaces are removed before normalising, so the lookup gets the code without any blanks typed
    // or read inside it.
    return NormalizeAddressCode(RemoveSpaces(edit->text()));
}

// Read-only grid with single-row selection, used by both pages; rows are 18 px high and the row
// header is hidden so more rows fit the screen.
QTableView *CriarGrade(QWidget *pai, const QString &nome)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(18);
    grade->verticalHeader()->setVisible(false);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Out of the Enter/Tab chain: the next scan must reach a field.
    grade->setFocusPolicy(Qt::ClickFocus);
    return grade;
}

// The conference grid: the count's colour stays on the selected row, which
// is told by its bold text.
class TDelegadoConferencia : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first. Clearing State_Selected afterwards stops the highlight
    // brush from replacing the background that CorConferencia gives. Without it, the selected row
    // would lose its count colour.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (opcao->state & QStyle::State_Selected) {
            opcao->state &= ~QStyle::State_Selected;
            opcao->font.setBold(true);
        }
    }
};

// What the address label says: the type, the waiting area by its name, and
// a blocked address marked.
QString DescricaoEndereco(const TEndereco &endereco)
{
    // The waiting area is recognised by comparing the stored address with
    // TEstoqueEspera::NomeEndereco, before the type name is used.
    QString texto = endereco.Endereco() == TEstoqueEspera::NomeEndereco ? QStringLiteral("Área de Espera")
                                                                          : endereco.Tipo().Nome();
    // Any non-zero Status counts as blocked; a blocked picking address reads as its type name
    // followed by " - Bloqueado".
    if (endereco.Status())
        texto += QStringLiteral(" - Bloqueado");
    return texto;
}

QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    return new QLabel(texto, pai);
}

// Runs a handler of a control event; its failure goes to the standard error box.
template <class F>
void Tratar(F &&f)
{
    // Only EColetor is caught; any other exception still leaves the handler.
    try {
        f();
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
}
} // namespace

TFrmEstoqueColetor::TFrmEstoqueColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmEstoqueColetor"));
    setWindowTitle(QStringLiteral("Estoque - Consulta"));

    // The tab widget must exist before CriarConsulta and CriarConferencia, which parent their
    // pages to it.
    PgcEstoque = new QTabWidget(this);
    PgcEstoque->setObjectName(QStringLiteral("PgcEstoque"));
    CriarConsulta();
    CriarConferencia();
    PgcEstoque->addTab(TbConsulta, QStringLiteral("Consulta"));
    PgcEstoque->addTab(TbConferencia, QStringLiteral("Conferência"));
    // Switching tabs moves the focus to the first field of the new page.
    connect(PgcEstoque, &QTabWidget::currentChanged, this, [this] { FocarPaginaAtiva(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PgcEstoque);

    vgCodigoFuncao = 0;
    // The calculated fields read these masks only when a row is evaluated, which happens on a load
    // after the constructor has finished.
    vMascPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vMascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    LblPesquisa->clear();
    Limpar();
    DefinirAtalhos({aFechar});
}

TFrmEstoqueColetor::~TFrmEstoqueColetor() = default;

void TFrmEstoqueColetor::CriarConsulta()
{
    TbConsulta = new QWidget(PgcEstoque);
    TbConsulta->setObjectName(QStringLiteral("TbConsulta"));

    EdtEndereco = new QLineEdit(TbConsulta);
    EdtEndereco->setObjectName(QStringLiteral("EdtEndereco"));
    EdtProduto = new QLineEdit(TbConsulta);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    LblPesquisa = new QLabel(TbConsulta);
    LblPesquisa->setObjectName(QStringLiteral("LblPesquisa"));
    LblPicking = new QLabel(TbConsulta);
    LblPicking->setObjectName(QStringLiteral("LblPicking"));
    // Hidden until a product search: Carregar shows it and fills it with the first row's picking.
    LblPicking->hide();

    CdsEstoque = new TMemTable(this);
    CdsEstoque->setObjectName(QStringLiteral("CdsEstoque"));
    // The calculated fields are added first, so Endereco and Picking already exist in the table
    // when the columns below name them.
    PrepararTabela(CdsEstoque);
    DbEstoque = CriarGrade(TbConsulta, QStringLiteral("DbEstoque"));
    DsEstoque = new TGridModel(CdsEstoque, this);
    DsEstoque->vincular(DbEstoque);
    // Starts in address layout, with Produto first and a Picking column, until a search picks the
    // layout.
    ColunasConsulta(false);

    auto *grade = new QGridLayout(TbConsulta);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->setVerticalSpacing(2);
    grade->addWidget(Rotulo(QStringLiteral("Endereço"), TbConsulta), 0, 0);
    grade->addWidget(EdtEndereco, 0, 1);
    grade->addWidget(Rotulo(QStringLiteral("Produto"), TbConsulta), 1, 0);
    grade->addWidget(EdtProduto, 1, 1);
    grade->addWidget(LblPesquisa, 2, 0, 1, 2);
    grade->addWidget(LblPicking, 3, 0, 1, 2);
    grade->addWidget(DbEstoque, 4, 0, 1, 2);
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(1, 1);

    // Leaving a non-empty field runs its lookup. Editing a field empties the other, so only one of
    // address and product drives a search.
    AoSairDoCampo(EdtEndereco, [this] { EdtEnderecoExit(); });
    AoSairDoCampo(EdtProduto, [this] { EdtProdutoExit(); });
    // textEdited fires only on user edits, not on clear(). So emptying the other field inside
    // EdtConsultaKeyUp does not start that field's own handler.
    connect(EdtEndereco, &QLineEdit::textEdited, this, [this] { EdtConsultaKeyUp(EdtEndereco, EdtProduto); });
    connect(EdtProduto, &QLineEdit::textEdited, this, [this] { EdtConsultaKeyUp(EdtProduto, EdtEndereco); });
}

void TFrmEstoqueColetor::CriarConferencia()
{
    TbConferencia = new QWidget(PgcEstoque);
    TbConferencia->setObjectName(QStringLiteral("TbConferencia"));

    EdtEndConferencia = new QLineEdit(TbConferencia);
    EdtEndConferencia->setObjectName(QStringLiteral("EdtEndConferencia"));
    LblPesEnd = new QLabel(Reticencias, TbConferencia);
    LblPesEnd->setObjectName(QStringLiteral("LblPesEnd"));
    EdtCdProdConf = new QLineEdit(TbConferencia);
    EdtCdProdConf->setObjectName(QStringLiteral("EdtCdProdConf"));
    LblProdConf = new QLabel(Reticencias, TbConferencia);
    LblProdConf->setObjectName(QStringLiteral("LblProdConf"));
    CbLoteConf = new QComboBox(TbConferencia);
    CbLoteConf->setObjectName(QStringLiteral("CbLoteConf"));
    // Stays disabled until EdtEndConferenciaExit enables it for a picking address.
    CbLoteConf->setEnabled(false);
    Button1 = new QPushButton(QStringLiteral("Ok"), TbConferencia);
    Button1->setObjectName(QStringLiteral("Button1"));

    CdsEstoqConf = new TMemTable(this);
    CdsEstoqConf->setObjectName(QStringLiteral("CdsEstoqConf"));
    PrepararTabela(CdsEstoqConf);
    DbgEstConf = CriarGrade(TbConferencia, QStringLiteral("DbgEstConf"));
    DsEstoqConf = new TGridModel(CdsEstoqConf, this);
    // Sized for the terminal: every column, the count last, within 273 pixels.
    DsEstoqConf->setColunas({{QStringLiteral("NmProduto"), QStringLiteral("Produto"), 64},
                             {QStringLiteral("NmLote"), QStringLiteral("Lote"), 40},
                             {QStringLiteral("QtLote"), QStringLiteral("Quant"), 32, Qt::AlignRight},
                             {QStringLiteral("QtReservada"), QStringLiteral("Reserva"), 28},
                             {QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 44},
                             {QStringLiteral("QtConferida"), QStringLiteral("Conferência"), 32}});
    // Each row is coloured by comparing the count with the stock, as CorConferencia decides.
    DsEstoqConf->setCorLinha(&TFrmEstoqueColetor::CorConferencia);
    DsEstoqConf->vincular(DbgEstConf);
    // The delegate is parented to the grid, which owns it.
    DbgEstConf->setItemDelegate(new TDelegadoConferencia(DbgEstConf));

    auto *grade = new QGridLayout(TbConferencia);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->setVerticalSpacing(2);
    grade->addWidget(Rotulo(QStringLiteral("Endereço"), TbConferencia), 0, 0);
    grade->addWidget(EdtEndConferencia, 0, 1);
    grade->addWidget(LblPesEnd, 0, 2);
    grade->addWidget(Rotulo(QStringLiteral("Produto"), TbConferencia), 1, 0);
    grade->addWidget(EdtCdProdConf, 1, 1);
    grade->addWidget(LblProdConf, 2, 0, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Lote"), TbConferencia), 3, 0);
    grade->addWidget(CbLoteConf, 3, 1);
    grade->addWidget(Button1, 3, 2);
    grade->addWidget(DbgEstConf, 4, 0, 1, 3);
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(1, 1);

    AoSairDoCampo(EdtEndConferencia, [this] { EdtEndConferenciaExit(); });
    AoSairDoCampo(EdtCdProdConf, [this] { EdtCdProdConfExit(); });
    connect(EdtEndConferencia, &QLineEdit::textEdited, this, [this] { EdtEndConferenciaKeyUp(); });
    // Typing a new product drops the lots of the previous one, so Ok cannot count against an old
    // lot.
    connect(EdtCdProdConf, &QLineEdit::textEdited, this, [this] { CbLoteConf->clear(); });
    // Only the button goes through Tratar, so the EColetor from Button1Click lands in the error
    // box. The exit handlers' exceptions are left to AoSairDoCampo.
    connect(Button1, &QPushButton::clicked, this, [this] { Tratar([this] { Button1Click(); }); });
}

// The calculated fields of both tables; QtConferida travels in the packet
// so that the conference can count into it.
void TFrmEstoqueColetor::PrepararTabela(TMemTable *tabela)
{
    tabela->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
                                    [this](const TMemRow &l) -> QVariant {
                                        // The type is compared in upper case: "Pallet" and
                                        // "PALLET" both get the pallet mask, and any other type,
                                        // empty included, gets the picking mask.
                                        const bool pallet =
                                            l.asString(u"NmEnderecoTipo").toUpper() == QLatin1String("PALLET");
                                        return ApplyMask(l.asString(u"NmEndereco"), pallet ? vMascPallet : vMascPicking);
                                    });
    tabela->adicionarCampoCalculado({QStringLiteral("Picking"), TTipoCampo::Texto, 20, QStringLiteral("Picking")},
                                    [this](const TMemRow &l) -> QVariant {
                                        // The product's picking is always masked as a picking
                                        // address.
                                        return ApplyMask(l.asString(u"NmPicking"), vMascPicking);
                                    });
}

void TFrmEstoqueColetor::ColunasConsulta(bool porProduto)
{
    // The first five (what to pick and how much) fit 273 pixels; the rest
    // are a scroll away.
    QList<TColunaGrid> colunas;
    // By product, the first column tells where (Endereco); by address, it tells what (NmProduto)
    // and adds Picking. An address search shows eight columns and a product search seven.
    if (porProduto)
        colunas.append({QStringLiteral("Endereco"), QStringLiteral("Endereço"), 80});
    else
        colunas.append({QStringLiteral("NmProduto"), QStringLiteral("Produto"), 80});
    colunas.append({QStringLiteral("NmLote"), QStringLiteral("Lote"), 44});
    colunas.append({QStringLiteral("QtLote"), QStringLiteral("Quant"), 36});
    colunas.append({QStringLiteral("QtReservada"), QStringLiteral("Reserva"), 44});
    colunas.append({QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 62});
    if (!porProduto)
        colunas.append({QStringLiteral("Picking"), QStringLiteral("Picking"), 62});
    colunas.append({QStringLiteral("NmEnderecoTipo"), QStringLiteral("Tipo"), 50});
    colunas.append({QStringLiteral("CdProduto"), QStringLiteral("Cód"), 40});
    DsEstoque->setColunas(colunas);
    // Widths are applied again after each column change, since the column set differs between the
    // two layouts.
    DsEstoque->aplicarLarguras(DbEstoque);
}

// ---------------------------------------------------------------------------
// Menu set-up

void TFrmEstoqueColetor::EsconderAbas()
{
    // With the bar hidden, only MostrarConsulta and MostrarConferencia change the page.
    PgcEstoque->tabBar()->hide();
}

void TFrmEstoqueColetor::MostrarConsulta()
{
    PgcEstoque->setCurrentWidget(TbConsulta);
    FocarPaginaAtiva();
}

void TFrmEstoqueColetor::MostrarConferencia()
{
    PgcEstoque->setCurrentWidget(TbConferencia);
    FocarPaginaAtiva();
}

void TFrmEstoqueColetor::FocarPaginaAtiva()
{
    // Conference starts at its address field, the query page at EdtEndereco.
    QLineEdit *primeiro = PgcEstoque->currentWidget() == TbConferencia ? EdtEndConferencia : EdtEndereco;
    // The main window focuses the screen itself: the proxy hands it on.
    setFocusProxy(primeiro);
    // Focusing a hidden widget has no effect; showEvent calls this again once the screen is shown.
    if (isVisible())
        primeiro->setFocus(Qt::OtherFocusReason);
}

void TFrmEstoqueColetor::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // Runs after the base's showEvent, so this page's first field has the last word on the focus.
    FocarPaginaAtiva();
}

// ---------------------------------------------------------------------------
// Slots

void TFrmEstoqueColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    EdtEndereco->clear();
    EdtProduto->clear();
    // Only the query table is emptied; the conference table and its counts are kept.
    CdsEstoque->limpar();
}

void TFrmEstoqueColetor::LiberarObjetos()
{
    // The product read by the conference is released before the base frees its own objects.
    ObjProd.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

// ---------------------------------------------------------------------------
// Loading

void TFrmEstoqueColetor::Carregar(bool conferencia, const QString &enderecoEncontrado, const QString &produtoLido)
{
    // The address as stored: what was typed may carry a quote the lookup
    // dropped.
    QString endereco = enderecoEncontrado;
    QString produto;
    if (conferencia) {
        // The conference needs an address. The query needs either an address or a product.
        if (EdtEndConferencia->text().trimmed().isEmpty())
            return;
    } else {
        if (EdtEndereco->text().trimmed().isEmpty() && EdtProduto->text().trimmed().isEmpty())
            return;
        // A GS1 read passes the product's code. Otherwise the product edit is used with spaces
        // removed. On an address search EdtConsultaKeyUp has already emptied that edit.
        produto = produtoLido.isEmpty() ? RemoveSpaces(EdtProduto->text()) : produtoLido;
    }

    // The waiting area's address lists all of it, whatever the product.
    const TDataPacket estoque = endereco == TEstoqueEspera::NomeEndereco
        ? TEstoqueProducao::PegarEstoqueConsultaColetor(QString(), QStringLiteral("0"))
        : TEstoqueProducao::PegarEstoqueConsultaColetor(endereco, produto);

    if (conferencia) {
        // The count field goes last, and each row gets a 0 appended in the same place, so every
        // row has as many values as there are fields.
        TDataPacket contagem(estoque.campos() + QList<TCampoDef>{{QStringLiteral("QtConferida"), TTipoCampo::Inteiro, 0,
                                                                 QStringLiteral("Conferência")}});
        // Each row is taken by value, so appending the zero leaves the loaded packet untouched.
        for (QVariantList linha : estoque.linhas()) {
            linha.append(qlonglong(0));
            contagem.adicionarLinha(std::move(linha));
        }
        CdsEstoqConf->carregar(contagem);
        return;
    }

    CdsEstoque->carregar(estoque);
    // Only EdtProdutoExit passes an empty address. The waiting area has a non-empty stored
    // address, so it shows the address layout.
    const bool porProduto = endereco.isEmpty();
    ColunasConsulta(porProduto);
    if (porProduto) {
        // Shows the first row's picking, or nothing when the search returned no rows.
        LblPicking->setText(CdsEstoque->isEmpty() ? QString() : CdsEstoque->value(0, u"Picking").toString());
        LblPicking->show();
    } else {
        LblPicking->hide();
    }
}

// ---------------------------------------------------------------------------
// Query page

void TFrmEstoqueColetor::EdtEnderecoExit()
{
    if (EdtEndereco->text().trimmed().isEmpty())
        return;
    const auto endereco = TEndereco::PegarEndereco(0, EnderecoDigitado(EdtEndereco));
    LblPesquisa->setText(DescricaoEndereco(*endereco));
    // Loads with the stored address from the lookup, not with the typed text.
    Carregar(false, endereco->Endereco());
    PermanecerNoCampo(EdtEndereco);
}

void TFrmEstoqueColetor::EdtProdutoExit()
{
    if (EdtProduto->text().trimmed().isEmpty())
        return;
    // A label names the product by its GTIN: the query gets the product's
    // code; a plain code or EAN goes as scanned.
    TLeituraProduto lido = LerLeituraProduto(EdtProduto->text());
    // A label read may already hold the product; otherwise the product is looked up by the raw
    // text.
    const auto produto = lido.Produto ? std::move(lido.Produto) : TProduto::PegarProduto(EdtProduto->text());
    LblPesquisa->setText(produto->Nome());
    // A non-GS1 read passes an empty code, so Carregar falls back to the edit's text.
    Carregar(false, QString(), lido.GS1 ? lido.Codigo : QString());
    PermanecerNoCampo(EdtProduto);
}

// A search is by address or by product: typing in one edit drops the other.
void TFrmEstoqueColetor::EdtConsultaKeyUp(QLineEdit *edit, QLineEdit *outro)
{
    // The field was emptied by the edit itself, for example by backspacing its last character.
    if (edit->text().isEmpty()) {
        // Both empty: nothing is shown of the last search.
        if (outro->text().isEmpty()) {
            LblPesquisa->clear();
            LblPicking->clear();
            CdsEstoque->limpar();
        }
        return;
    }
    // This clear() fires no textEdited, so the other field's handler does not run.
    outro->clear();
    LblPesquisa->setText(Reticencias);
    LblPicking->clear();
    CdsEstoque->limpar();
}

// ---------------------------------------------------------------------------
// Conference page

void TFrmEstoqueColetor::EdtEndConferenciaExit()
{
    if (EdtEndConferencia->text().trimmed().isEmpty())
        return;
    const auto endereco = TEndereco::PegarEndereco(0, EnderecoDigitado(EdtEndConferencia));
    LblPesEnd->setText(DescricaoEndereco(*endereco));
    // On a picking address the operator chooses the lot; elsewhere the
    // first lot of the product is used.
    const bool picking = endereco->Tipo().Nome() == QLatin1String("Picking");
    CbLoteConf->setEnabled(picking);
    // NoFocus takes the disabled combo out of the Enter/Tab chain on any other address.
    CbLoteConf->setFocusPolicy(picking ? Qt::StrongFocus : Qt::NoFocus);
    Carregar(true, endereco->Endereco());
}

void TFrmEstoqueColetor::EdtEndConferenciaKeyUp()
{
    // Emptying the field keeps the last address's labels, product and counts.
    if (EdtEndConferencia->text().isEmpty())
        return;
    LblPesEnd->setText(Reticencias);
    LblProdConf->setText(Reticencias);
    EdtCdProdConf->clear();
    CbLoteConf->clear();
    CdsEstoqConf->limpar();
}

void TFrmEstoqueColetor::EdtCdProdConfExit()
{
    if (EdtCdProdConf->text().trimmed().isEmpty())
        return;
    LblProdConf->clear();
    CbLoteConf->clear();
    // Replaced on each scan; Button1Click takes the product code to count from here.
    ObjProd = PegarProdutoLido(EdtCdProdConf->text());
    const qint64 codigo = ObjProd->Codigo();

    QList<int> linhas;
    // Scans every row for the product's code, and one row per lot may match. With CdProduto values
    // 10, 20, 10, a scan of product 10 gives rows {0, 2}.
    for (int i = 0; i < CdsEstoqConf->recordCount(); ++i) {
        if (CdsEstoqConf->value(i, u"CdProduto").toLongLong() == codigo)
            linhas.append(i);
    }
    if (linhas.isEmpty()) {
        // The edit is emptied before the throw, so the next scan starts blank.
        EdtCdProdConf->clear();
        Player(QString());
        throw EColetor(QStringLiteral("Produto invárlido para Conferência!!!"));
    }

    LblProdConf->setText(ObjProd->Nome());
    // The lot name rides along as the item's data, so a name with blanks
    // is still found whole.
    for (int i : std::as_const(linhas)) {
        const QString lote = CdsEstoqConf->value(i, u"NmLote").toString();
        const QDate vencimento = CdsEstoqConf->value(i, u"dtVencimento").toDate();
        // The shown text is the lot, a space, and the due date as day/month/year.
        CbLoteConf->addItem(lote + QLatin1Char(' ') + vencimento.toString(QStringLiteral("dd/MM/yyyy")), lote);
    }
    // The first lot is chosen in advance. On a non-picking address, where the combo is disabled,
    // that first lot is the one counted.
    CbLoteConf->setCurrentIndex(0);
}

void TFrmEstoqueColetor::Button1Click()
{
    // No lot is listed, because a new address or product text cleared the combo, so the press
    // counts nothing.
    if (CbLoteConf->currentIndex() < 0)
        return;
    const QString lote = CbLoteConf->currentData().toString();
    // With no product read, 0 is searched.
    const qint64 produto = ObjProd ? ObjProd->Codigo() : 0;
    // The search matches product and lot together; the count is raised only after a match.
    if (!CdsEstoqConf->locate({QStringLiteral("CdProduto"), QStringLiteral("NmLote")}, {produto, lote})) {
        Player(QString());
        throw EColetor(QStringLiteral("Dados inválido para conferência"));
    }
    // One unit per press. QtConferida 4 against QtLote 5 becomes 5, and CorConferencia turns that
    // row from yellow to green.
    CdsEstoqConf->setValor(u"QtConferida", CdsEstoqConf->asInteger(u"QtConferida") + 1);
    EdtCdProdConf->clear();
    CbLoteConf->clear();
    // Emptied and refocused for the next unit's scan.
    EdtCdProdConf->setFocus(Qt::OtherFocusReason);
}

TCores TFrmEstoqueColetor::CorConferencia(const TMemRow &linha)
{
    const qlonglong conferida = linha.asInteger(u"QtConferida");
    const qlonglong estoque = linha.asInteger(u"QtLote");
    TCores cores;
    cores.texto = Qt::black;
    // Zero is tested first, so a lot with stock 0 and nothing counted stays white, not green.
    if (conferida == 0)
        cores.fundo = Qt::white;
    else if (conferida == estoque)
        cores.fundo = Qt::green;
    else if (conferida < estoque)
        cores.fundo = Qt::yellow;
    else
        cores.fundo = Qt::red;
    return cores;
}
