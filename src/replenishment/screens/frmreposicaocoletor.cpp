/*
 * Runs a handheld screen that guides one operator through a replenishment list for picking. The
 * search tab lists lists with TipoColeta 1. Opening one takes it for the user, loads its pallet
 * lines into CdsEstoqueReposicao and its items into CdsItens, then shows one line at a time. For
 * each line the operator confirms the address, then the product, then types boxes plus units, and
 * InserirLote records them and moves on; past the last line the collection is finished.
 * ObjReposicao is set only while a list is open, the current record of CdsEstoqueReposicao is the
 * line in hand, and vgProdutoConfirmado gates recording. Reiniciar frees the list and returns to
 * the search tab.
 */
#include "frmreposicaocoletor.h"

#include "gradereposicao.h"

#include "estoque.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "reposicao.h"
#include "transacao.h"
#include "usuario.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shown in CbTpEstoque and compared with its current text in InserirLote to choose the stock type;
// a waiting-area line's EnderecoOrigem can also hold this same text, which MostrarLinha then shows
// unmasked.
const QString AreaDeEspera = QStringLiteral("Área de Espera");
const QString Producao = QStringLiteral("Produção");
const QString &MsgQuantidadeMaxima = TReposicao::MsgQuantidadeMaxima;
// Row fills used by CorItem and by the legend on the items tab: yellow for a partly collected
// item, green for one collected in full.
const QColor CorParcial(255, 255, 168);
const QColor CorAtendido(174, 255, 174);

// Empty counts 0; a sign is read, so that a negative count gets its own message.
const TRegraQuantidade RegraContagem{.vaziaZero = true, .sinal = true};

// A count typed into a quantity edit, for the running total; what is no
// count shows as 0 there and is refused when recorded.
int Contagem(const QLineEdit *edit)
{
    // Text that is not a count reads as 0 here, so the running total never fails while the
    // operator types; VerificarQuantidade is what refuses it.
    return static_cast<int>(LerQuantidade(edit->text(), RegraContagem).value_or(0));
}

} // namespace

// The three pages must be built before the lines below use their widgets, such as LblProduto and
// EdtCdProduto.
TFrmReposicaoColetor::TFrmReposicaoColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmReposicaoColetor"));
    setWindowTitle(QStringLiteral("Reposição em Picking"));

    PgcReposicao = new QTabWidget(this);
    PgcReposicao->setObjectName(QStringLiteral("PgcReposicao"));
    PgcReposicao->setFocusPolicy(Qt::NoFocus);
    CriarPesquisa();
    CriarReposicao();
    CriarItens();
    PgcReposicao->addTab(TbPesquisa, QStringLiteral("Pesquisa"));
    PgcReposicao->addTab(TbReposicao, QStringLiteral("Reposição"));
    PgcReposicao->addTab(TbItens, QStringLiteral("Itens"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(PgcReposicao);

    vgCodigoFuncao = FuncaoReposicao;
    // The masks are read once and used by the calculated fields and MostrarLinha; no rows are
    // loaded before this point, so every masked value sees them.
    vmascPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vmascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    LblProduto->clear();
    // The product code is for supervisors' eyes only (profile 1).
    const bool perfil1 = vgUsuario && vgUsuario->Perfil().Codigo() == 1;
    // With no logged user the product code and its label stay hidden.
    EdtCdProduto->setVisible(perfil1);
    if (auto *rotulo = findChild<QLabel *>(QStringLiteral("LblCdProduto")))
        rotulo->setVisible(perfil1);
    // In the constructor no list is held and the form is not yet visible, so Reiniciar only sets
    // up the tabs; the search list is loaded later, by showEvent.
    Limpar();
    Reiniciar();
    DefinirAtalhos({aFechar});
}

TFrmReposicaoColetor::~TFrmReposicaoColetor() = default;

void TFrmReposicaoColetor::CriarPesquisa()
{
    TbPesquisa = new QWidget(PgcReposicao);
    TbPesquisa->setObjectName(QStringLiteral("TbPesquisa"));
    EdtReposicao = CampoNomeado(TbPesquisa, QStringLiteral("EdtReposicao"));
    FiltrarDigitos(EdtReposicao);

    CdsPesqReposicao = new TMemTable(this);
    CdsPesqReposicao->setObjectName(QStringLiteral("CdsPesqReposicao"));
    // Calculated column showing the row's Pallet code through the pallet mask.
    CdsPesqReposicao->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 20, QStringLiteral("1o Pallet")},
                                              [this](const TMemRow &l) -> QVariant {
                                                  return ApplyMask(l.asString(u"Pallet"), vmascPallet);
                                              });
    GdReposicao = CriarGradeReposicao(TbPesquisa, QStringLiteral("GdReposicao"));
    DsPesqReposicao = new TGridModel(CdsPesqReposicao, this);
    DsPesqReposicao->setColunas({{QStringLiteral("cdReposicao"), QStringLiteral("Nr"), 45},
                                 {QStringLiteral("Picking"), QStringLiteral("Picking"), 70},
                                 {QStringLiteral("Endereco"), QStringLiteral("1o Pallet"), 70},
                                 {QStringLiteral("nmReposicaoStatus"), QStringLiteral("Status"), 65}});
    DsPesqReposicao->vincular(GdReposicao);

    auto *grade = new QGridLayout(TbPesquisa);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->setVerticalSpacing(2);
    grade->addWidget(Rotulo(QStringLiteral("Nr Reposição"), EdtReposicao, TbPesquisa), 0, 0);
    grade->addWidget(EdtReposicao, 0, 1);
    grade->addWidget(GdReposicao, 1, 0, 1, 2);
    grade->setRowStretch(1, 1);

    // textEdited fires only on typing, so the setText calls from the grid handlers below do not
    // reset the list or move the selection again.
    connect(EdtReposicao, &QLineEdit::textEdited, this, [this] { EdtReposicaoChange(); });
    // Leaving the edit (Tab) on the code of the selected list opens it.
    AoSairDoCampo(EdtReposicao, [this] {
        // Only the exact code of the selected row qualifies; a prefix match is left for Enter or a
        // double-click. The open is deferred until the focus change that fired this handler has
        // finished, because opening moves the focus itself and may throw.
        if (!ObjReposicao && !CdsPesqReposicao->isEmpty()
            && EdtReposicao->text().trimmed() == CdsPesqReposicao->asString(u"cdReposicao"))
            QTimer::singleShot(0, this, [this] { ComErro([this] { AbrirReposicao(); }); });
    });
    // A single click only selects and copies the code; a double-click also opens the list.
    connect(GdReposicao, &QTableView::clicked, this, [this](const QModelIndex &i) {
        CdsPesqReposicao->setRecNo(i.row());
        EdtReposicao->setText(CdsPesqReposicao->asString(u"cdReposicao"));
    });
    connect(GdReposicao, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        CdsPesqReposicao->setRecNo(i.row());
        EdtReposicao->setText(CdsPesqReposicao->asString(u"cdReposicao"));
        ComErro([this] { AbrirReposicao(); });
    });
}

void TFrmReposicaoColetor::CriarReposicao()
{
    TbReposicao = new QWidget(PgcReposicao);
    TbReposicao->setObjectName(QStringLiteral("TbReposicao"));

    EdtCdProduto = CampoNomeado(TbReposicao, QStringLiteral("EdtCdProduto"), true);
    EdtPicking = CampoNomeado(TbReposicao, QStringLiteral("EdtPicking"), true);
    LblProduto = new QLabel(TbReposicao);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    LblEndereco = new QLabel(TbReposicao);
    LblEndereco->setObjectName(QStringLiteral("LblEndereco"));
    EdtEstoqDisp = CampoNomeado(TbReposicao, QStringLiteral("EdtEstoqDisp"), true);
    CbTpEstoque = new QComboBox(TbReposicao);
    CbTpEstoque->setObjectName(QStringLiteral("CbTpEstoque"));
    // The box is disabled and is driven by MostrarLinha from the line's Ordem; InserirLote reads
    // its text to decide between the waiting area and production.
    CbTpEstoque->addItems({AreaDeEspera, Producao});
    CbTpEstoque->setEnabled(false);
    CbTpEstoque->setFocusPolicy(Qt::NoFocus);
    EdtQtRep = CampoNomeado(TbReposicao, QStringLiteral("EdtQtRep"), true);
    EdtEstPick = CampoNomeado(TbReposicao, QStringLiteral("EdtEstPick"), true);

    // Compact: the collector's screen is 273 by 260.
    CbTpEstoque->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbTpEstoque->setMinimumContentsLength(8);
    CbTpEstoque->setToolTip(QStringLiteral("Tipo Estoque"));
    auto *rotuloCdProduto = Rotulo(QStringLiteral("Código / Ean"), EdtCdProduto, TbReposicao);
    rotuloCdProduto->setObjectName(QStringLiteral("LblCdProduto"));
    // Six columns: the product name spans all of them, and the address label and stock-type box
    // share row 2 at three columns each.
    auto *painel = new QGridLayout;
    painel->setVerticalSpacing(1);
    painel->setHorizontalSpacing(3);
    painel->addWidget(rotuloCdProduto, 0, 0);
    painel->addWidget(EdtCdProduto, 0, 1, 1, 2);
    painel->addWidget(Rotulo(QStringLiteral("Picking"), EdtPicking, TbReposicao), 0, 3);
    painel->addWidget(EdtPicking, 0, 4, 1, 2);
    painel->addWidget(LblProduto, 1, 0, 1, 6);
    painel->addWidget(LblEndereco, 2, 0, 1, 3);
    painel->addWidget(CbTpEstoque, 2, 3, 1, 3);
    painel->addWidget(Rotulo(QStringLiteral("Disponível"), EdtEstoqDisp, TbReposicao), 3, 0);
    painel->addWidget(EdtEstoqDisp, 3, 1);
    painel->addWidget(Rotulo(QStringLiteral("Qtd"), EdtQtRep, TbReposicao), 3, 2);
    painel->addWidget(EdtQtRep, 3, 3);
    painel->addWidget(Rotulo(QStringLiteral("Estoque"), EdtEstPick, TbReposicao), 3, 4);
    painel->addWidget(EdtEstPick, 3, 5);

    auto *confirmacao = new QGroupBox(QStringLiteral("Confirmação da Coleta"), TbReposicao);
    EdtEndereco = CampoNomeado(confirmacao, QStringLiteral("EdtEndereco"));
    Maiusculas(EdtEndereco);
    EdtProduto = CampoNomeado(confirmacao, QStringLiteral("EdtProduto"));
    Maiusculas(EdtProduto);
    BtnSair = new QPushButton(QStringLiteral("Sair"), confirmacao);
    BtnSair->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setToolTip(QStringLiteral("Fechar Tela"));
    BtnSair->setFocusPolicy(Qt::NoFocus);
    auto *gc = new QGridLayout(confirmacao);
    gc->setContentsMargins(2, 0, 2, 0);
    gc->setVerticalSpacing(1);
    gc->addWidget(Rotulo(QStringLiteral("Endereço"), EdtEndereco, confirmacao), 0, 0);
    gc->addWidget(EdtEndereco, 0, 1);
    // The exit button spans both confirmation rows.
    gc->addWidget(BtnSair, 0, 2, 2, 1);
    gc->addWidget(Rotulo(QStringLiteral("Produto"), EdtProduto, confirmacao), 1, 0);
    gc->addWidget(EdtProduto, 1, 1);

    // Hidden until the product is confirmed, so no quantities can be typed for an unchecked line.
    PnlDigReposicao = new QWidget(TbReposicao);
    PnlDigReposicao->setObjectName(QStringLiteral("PnlDigReposicao"));
    EdtLote = CampoNomeado(PnlDigReposicao, QStringLiteral("EdtLote"), true);
    EdtDtVencto = CampoNomeado(PnlDigReposicao, QStringLiteral("EdtDtVencto"), true);
    EdtQtdCaixa = CampoNomeado(PnlDigReposicao, QStringLiteral("EdtQtdCaixa"));
    EdtQtUnidade = CampoNomeado(PnlDigReposicao, QStringLiteral("EdtQtUnidade"));
    EdtUnReposta = CampoNomeado(PnlDigReposicao, QStringLiteral("EdtUnReposta"), true);
    btnInserirLote = new QPushButton(QStringLiteral("Gravar"), PnlDigReposicao);
    btnInserirLote->setMinimumWidth(40);
    btnInserirLote->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnInserirLote->setObjectName(QStringLiteral("btnInserirLote"));
    btnInserirLote->setToolTip(QStringLiteral("Gravar"));
    for (QLineEdit *e : {EdtEstoqDisp, EdtQtRep, EdtEstPick, EdtQtdCaixa, EdtQtUnidade, EdtUnReposta})
        e->setMinimumWidth(30);
    auto *gp = new QGridLayout(PnlDigReposicao);
    gp->setContentsMargins(0, 0, 0, 0);
    gp->setVerticalSpacing(1);
    gp->setHorizontalSpacing(2);
    gp->addWidget(Rotulo(QStringLiteral("Lote"), EdtLote, PnlDigReposicao), 0, 0);
    gp->addWidget(EdtLote, 0, 1, 1, 2);
    gp->addWidget(EdtDtVencto, 0, 3, 1, 3);
    gp->addWidget(Rotulo(QStringLiteral("Qtd. Cxa"), EdtQtdCaixa, PnlDigReposicao), 1, 0);
    gp->addWidget(Rotulo(QStringLiteral("Unidades"), EdtQtUnidade, PnlDigReposicao), 1, 2);
    gp->addWidget(Rotulo(QStringLiteral("Un Reposta"), EdtUnReposta, PnlDigReposicao), 1, 4, 1, 2);
    gp->addWidget(EdtQtdCaixa, 2, 0);
    gp->addWidget(new QLabel(QStringLiteral("+"), PnlDigReposicao), 2, 1);
    gp->addWidget(EdtQtUnidade, 2, 2);
    gp->addWidget(new QLabel(QStringLiteral("="), PnlDigReposicao), 2, 3);
    gp->addWidget(EdtUnReposta, 2, 4);
    gp->addWidget(btnInserirLote, 2, 5);

    auto *v = new QVBoxLayout(TbReposicao);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(1);
    v->addLayout(painel);
    v->addWidget(confirmacao);
    v->addWidget(PnlDigReposicao);
    v->addStretch(1);

    CdsEstoqueReposicao = new TMemTable(this);
    CdsEstoqueReposicao->setObjectName(QStringLiteral("CdsEstoqueReposicao"));

    AoSairDoCampo(EdtEndereco, [this] { EdtEnderecoExit(); });
    AoSairDoCampo(EdtProduto, [this] { EdtProdutoExit(); });
    // Each quantity edit is checked when it is left; the textChanged links below recompute the
    // units total on every change, including a clear.
    AoSairDoCampo(EdtQtdCaixa, [this] { VerificarQuantidade(EdtQtdCaixa); });
    AoSairDoCampo(EdtQtUnidade, [this] { VerificarQuantidade(EdtQtUnidade); });
    connect(EdtQtdCaixa, &QLineEdit::textChanged, this, [this] { CalcularReposta(); });
    connect(EdtQtUnidade, &QLineEdit::textChanged, this, [this] { CalcularReposta(); });
    // This button and Enter in EdtQtUnidade are the two ways into InserirLote.
    connect(btnInserirLote, &QPushButton::clicked, this, [this] { ComErro([this] { InserirLote(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { ComErro([this] { Sair(); }); });
}

void TFrmReposicaoColetor::CriarItens()
{
    TbItens = new QWidget(PgcReposicao);
    TbItens->setObjectName(QStringLiteral("TbItens"));
    CdsItens = new TMemTable(this);
    CdsItens->setObjectName(QStringLiteral("CdsItens"));
    CdsItens->adicionarCampoCalculado({QStringLiteral("Diferenca"), TTipoCampo::Inteiro, 0, QStringLiteral("Diferença")},
                                      [](const TMemRow &l) -> QVariant {
                                          // Never negative: with 24 requested, 10 collected gives
                                          // 14, while 30 collected gives 0.
                                          const qlonglong d = l.asInteger(u"qtSolicitada") - l.asInteger(u"QtReposta");
                                          return d > 0 ? d : 0;
                                      });
    CdsItens->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 20, QStringLiteral("Picking")},
                                      [this](const TMemRow &l) -> QVariant {
                                          // Calculated column showing the destination picking
                                          // address through the picking mask.
                                          return ApplyMask(l.asString(u"EnderecoDestino"), vmascPicking);
                                      });
    DbgItens = CriarGradeReposicao(TbItens, QStringLiteral("DbgItens"));
    DsItens = new TGridModel(CdsItens, this);
    DsItens->setColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 40},
                         {QStringLiteral("nmProduto"), QStringLiteral("Descrição"), 110},
                         {QStringLiteral("Embalagem"), QStringLiteral("Emb."), 30},
                         {QStringLiteral("Endereco"), QStringLiteral("Picking"), 65},
                         {QStringLiteral("qtSolicitada"), QStringLiteral("Qtd.Solic"), 50},
                         {QStringLiteral("QtReposta"), QStringLiteral("Qtd.Repos."), 55},
                         {QStringLiteral("Diferenca"), QStringLiteral("Diferença"), 50}});
    // DsItens asks CorItem for the colors of each cell.
    DsItens->setCorCelula(&TFrmReposicaoColetor::CorItem);
    DsItens->vincular(DbgItens);

    auto *legenda = new QHBoxLayout;
    // The invalid color leaves "Não Atendido" with the default palette, matching rows that CorItem
    // gives no fill.
    const QList<std::pair<QString, QColor>> cores{{QStringLiteral("Não Atendido"), QColor()},
                                                   {QStringLiteral("Parcial"), CorParcial},
                                                   {QStringLiteral("Atendido"), CorAtendido}};
    for (const auto &[texto, cor] : cores) {
        auto *l = new QLabel(texto, TbItens);
        l->setAutoFillBackground(true);
        l->setFrameShape(QFrame::Box);
        if (cor.isValid()) {
            QPalette p = l->palette();
            p.setColor(QPalette::Window, cor);
            l->setPalette(p);
        }
        legenda->addWidget(l);
    }
    auto *v = new QVBoxLayout(TbItens);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(DbgItens, 1);
    v->addLayout(legenda);
}

// The text is dark red when the item has no destination address. A row with nothing collected
// keeps the default fill. A row with some collected is yellow while below the request and green
// from the request upward, so 12 of 24 is partial and 24 or 30 of 24 is green. A positive
// Diferenca cell is drawn in red.
TCores TFrmReposicaoColetor::CorItem(const TMemRow &linha, const QString &campo)
{
    TCores c;
    c.texto = linha.asString(u"EnderecoDestino").isEmpty() ? QColor(128, 0, 0) : QColor(Qt::black);
    const qlonglong reposta = linha.asInteger(u"QtReposta");
    if (reposta > 0)
        c.fundo = reposta < linha.asInteger(u"qtSolicitada") ? CorParcial : CorAtendido;
    if (campo == QLatin1String("Diferenca") && linha.asInteger(u"Diferenca") > 0)
        c.texto = Qt::red;
    return c;
}

// ---------------------------------------------------------------------------
// Search page

void TFrmReposicaoColetor::showEvent(QShowEvent *evento)
{
    // The base handler runs first. With no list open the search is reloaded each time the form is
    // shown; with a list open the focus goes back to the address.
    TfrmPadraoColetor::showEvent(evento);
    if (!ObjReposicao) {
        ComErro([this] { CarregarPesquisa(); });
        setFocusProxy(EdtReposicao);
        EdtReposicao->setFocus(Qt::OtherFocusReason);
    } else {
        setFocusProxy(EdtEndereco);
        EdtEndereco->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmReposicaoColetor::CarregarPesquisa()
{
    CdsPesqReposicao->carregar(TReposicao::ListarReposicao(0));
    // Only rows with TipoColeta 1 are kept; first() then selects the top row of the filtered list.
    CdsPesqReposicao->setFiltro([](const TMemRow &l) { return l.asInteger(u"TipoColeta") == 1; });
    CdsPesqReposicao->first();
}

void TFrmReposicaoColetor::EdtReposicaoChange()
{
    ObjReposicao.reset();
    const QString digitado = EdtReposicao->text().trimmed();
    // Clearing the code returns the selection to the top row.
    if (digitado.isEmpty()) {
        CdsPesqReposicao->first();
        return;
    }
    // A whole code scanned goes to its own list, before any longer code it
    // begins.
    if (CdsPesqReposicao->locate(QStringLiteral("cdReposicao"), digitado))
        return;
    // Falls back to the first row whose code begins with the text: with 125 listed before 1200,
    // typing "12" selects 125, unless a list numbered exactly 12 exists.
    for (int i = 0; i < CdsPesqReposicao->recordCount(); ++i) {
        if (CdsPesqReposicao->value(i, u"cdReposicao").toString().startsWith(digitado)) {
            CdsPesqReposicao->setRecNo(i);
            return;
        }
    }
}

bool TFrmReposicaoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Only an Enter press is handled here; every other key or event type goes to the base class.
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (!enter || tecla->type() != QEvent::KeyPress)
        return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
    if (campo == EdtReposicao) {
        // Enter is consumed even when the list is empty and nothing opens.
        if (!CdsPesqReposicao->isEmpty())
            ComErro([this] { AbrirReposicao(); });
        return true;
    }
    if (campo == EdtQtUnidade) {
        // Enter in the units edit checks that edit, then records; the boxes edit is checked inside
        // InserirLote.
        ComErro([this] {
            VerificarQuantidade(EdtQtUnidade);
            InserirLote();
        });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// Entering the product with no address on a pallet line sends the operator back.
bool TFrmReposicaoColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Fires only while a list and its lines are loaded, the address is blank and the line is a
    // pallet line. Waiting-area lines accept a blank address, so for them the product may be
    // scanned first.
    if (objeto == EdtProduto && evento->type() == QEvent::FocusIn && ObjReposicao && !CdsEstoqueReposicao->isEmpty()
        && EdtEndereco->text().trimmed().isEmpty() && !AreaEspera()) {
        // Deferred so the focus change in progress completes before the focus is sent back.
        QTimer::singleShot(0, this, [this] {
            EdtEndereco->setFocus(Qt::OtherFocusReason);
            PlayErrorSound();
            MostrarErro(QStringLiteral("Informe(Beep) o endereço..."));
        });
        // The event is not swallowed: the product edit receives the focus, and the timer then
        // moves it away.
        return false;
    }
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

void TFrmReposicaoColetor::AbrirReposicao()
{
    if (CdsPesqReposicao->isEmpty())
        return;
    const QString digitado = EdtReposicao->text().trimmed();
    const QString codigo = CdsPesqReposicao->asString(u"cdReposicao");
    // A code typed that no open list begins with opens nothing.
    if (!digitado.isEmpty() && !codigo.startsWith(digitado))
        RecusarCampo(EdtReposicao, QStringLiteral("Código da Reposição não encontrado!"));
    // The list opened is the selected row's, not the typed text's: typing "12" with row 125
    // selected opens 125.
    auto reposicao = TReposicao::PegarReposicao(codigo);
    try {
        // Takes the list for this user. Database errors are caught first and rethrown unchanged,
        // so the EColetor branch below never handles them.
        reposicao->Assumir(vgUsuario->Codigo());
    } catch (const EBancoDados &) {
        throw;
    } catch (const EColetor &e) {
        // Taken by another operator: the next scan replaces the code.
        RecusarCampo(EdtReposicao, e.mensagem());
    }
    // ObjReposicao is set only after the list has been taken.
    ObjReposicao = std::move(reposicao);

    CdsEstoqueReposicao->carregar(ObjReposicao->ListarRelPallet(true));
    if (CdsEstoqueReposicao->isEmpty()) {
        // With no pallet lines the list is freed with the same call LiberarLista makes, and the
        // screen goes back to the search.
        ObjReposicao->BlockReposicao(vgUsuario->Codigo(), 0, 1, 0);
        ObjReposicao.reset();
        EdtReposicao->clear();
        EdtReposicao->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Não há dados para coletor..."));
    }

    // Units collected so far travel in the table, and grow with each recording.
    const TDataPacket itens = ObjReposicao->ListarItemReposicaoPalletColetor();
    // Adds a QtReposta column seeded from QtAtendida: a row with 6 already served starts at 6, and
    // InserirLote adds each recorded total on top.
    TDataPacket comReposta(itens.campos()
                           + QList<TCampoDef>{{QStringLiteral("QtReposta"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd.Repos.")}});
    for (QVariantList linha : itens.linhas()) {
        linha.append(linha.at(itens.indiceCampoObrigatorio(u"QtAtendida")));
        comReposta.adicionarLinha(std::move(linha));
    }
    CdsItens->carregar(comReposta);

    // Hides the search tab and shows the collection and items tabs while the list is open.
    PgcReposicao->setTabVisible(0, false);
    PgcReposicao->setTabVisible(1, true);
    PgcReposicao->setTabVisible(2, true);
    PgcReposicao->setTabText(1, QStringLiteral("Reposição Nr: ") + codigo);
    Desabilitar();
    PgcReposicao->setCurrentWidget(TbReposicao);
    setFocusProxy(EdtEndereco);

    // When no line is left to collect, Reiniciar frees the list before the message is raised.
    if (!Retomar()) {
        Reiniciar();
        throw EColetor(QStringLiteral("Todos os itens já foram reposto..."));
    }
    MostrarLinha();
}

// Places the current record on the next line to collect and returns false when none is left. When
// the list remembers a position (a nonzero CdEndereco, matched on product and origin), it resumes
// after that line; otherwise it starts from the top. It then skips every line with QtAtendida
// above 0. For example, with lines A(0), B(5), C(0) and A remembered, B is skipped and C is
// returned.
bool TFrmReposicaoColetor::Retomar()
{
    CdsEstoqueReposicao->first();
    if (ObjReposicao->CdEndereco() != 0
        && CdsEstoqueReposicao->locate({QStringLiteral("CdProduto"), QStringLiteral("CdEndOrigem")},
                                       {ObjReposicao->CdProduto(), ObjReposicao->CdEndereco()})) {
        CdsEstoqueReposicao->next();
        if (CdsEstoqueReposicao->eof())
            return false;
    } else {
        CdsEstoqueReposicao->first();
    }
    // A line already recorded is never offered again.
    while (!CdsEstoqueReposicao->eof() && CdsEstoqueReposicao->asInteger(u"QtAtendida") > 0)
        CdsEstoqueReposicao->next();
    return !CdsEstoqueReposicao->eof();
}

bool TFrmReposicaoColetor::AreaEspera() const
{
    // Depends on the current record: Ordem 1 is a production (pallet) line, and any other value is
    // the waiting area.
    return CdsEstoqueReposicao->asInteger(u"Ordem") != 1;
}

void TFrmReposicaoColetor::MostrarLinha()
{
    TMemTable &l = *CdsEstoqueReposicao;
    // Each line needs its own product confirmation before InserirLote will record.
    vgProdutoConfirmado = false;
    EdtProduto->clear();
    // An address that already matches this line's origin is kept, so consecutive lines on the same
    // pallet need no new scan.
    if (NormalizeAddressCode(RemoveSpaces(EdtEndereco->text())) != l.asString(u"EnderecoOrigem"))
        EdtEndereco->clear();
    // The focus first: hiding the panel that holds it would hand it on.
    EdtEndereco->setFocus(Qt::OtherFocusReason);
    // The same pallet scanned again replaces what is there.
    EdtEndereco->selectAll();
    PnlDigReposicao->hide();

    const qint64 produto = l.asInteger(u"CdProduto");
    EdtCdProduto->setText(QString::number(produto));
    LblProduto->setText(l.asString(u"NmProduto"));
    EdtPicking->setText(ApplyMask(l.asString(u"EnderecoDestino"), vmascPicking));
    // The picking stock is fetched from the database each time a line is shown.
    EdtEstPick->setText(QString::number(TEstoqueProducao::PegarEstoqueProduto(produto, l.asString(u"EnderecoDestino"))));
    // Moves the items grid to this line's product.
    CdsItens->locate(QStringLiteral("cdProduto"), produto);

    const QString origem = l.asString(u"EnderecoOrigem");
    LblEndereco->setText(origem == AreaDeEspera ? origem : ApplyMask(origem, vmascPallet));
    CbTpEstoque->setCurrentText(l.asInteger(u"Ordem") == 1 ? Producao : AreaDeEspera);

    const qlonglong disponivel = l.asInteger(u"QtLote");
    EdtEstoqDisp->setText(QString::number(disponivel));
    // Suggests the smaller of the requested and available amounts: 30 requested from a lot of 18
    // shows 18.
    EdtQtRep->setText(QString::number(std::min(l.asInteger(u"qtSolicitada"), disponivel)));
    EdtLote->setText(l.asString(u"nmLote"));
    EdtDtVencto->setText(l.asDate(u"dtVencimento").toString(QStringLiteral("dd/MM/yyyy")));
    EdtQtdCaixa->clear();
    EdtQtUnidade->clear();
}

// True when the scanned address fits the current line. A waiting-area line accepts a blank address
// or the waiting-area name. A pallet line needs a non-blank address equal to EnderecoOrigem after
// spaces are removed and the code is normalized.
bool TFrmReposicaoColetor::EnderecoConfere() const
{
    const QString digitado = NormalizeAddressCode(RemoveSpaces(EdtEndereco->text()));
    if (AreaEspera())
        return digitado.isEmpty() || digitado == TEstoqueEspera::NomeEndereco;
    return !digitado.isEmpty() && digitado == CdsEstoqueReposicao->asString(u"EnderecoOrigem");
}

void TFrmReposicaoColetor::EdtEnderecoExit()
{
    if (!ObjReposicao || CdsEstoqueReposicao->isEmpty())
        return;
    const QString texto = EdtEndereco->text().trimmed();
    bool numero = false;
    // Typing the list's own number here means leaving it: on list 457, "457" runs Sair. Text that
    // is not a number parses as false and never matches.
    if (texto.toInt(&numero) == ObjReposicao->Codigo() && numero) {
        // Leaving from the scan field, after the check that let it go.
        QTimer::singleShot(0, this, [this] { ComErro([this] { Sair(); }); });
        return;
    }
    // A wrong address is cleared and refused, so the operator stays on the address.
    if (!EnderecoConfere()) {
        EdtEndereco->clear();
        EdtEndereco->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Endereço inválido!!!"));
    }
}

void TFrmReposicaoColetor::EdtProdutoExit()
{
    if (!ObjReposicao || CdsEstoqueReposicao->isEmpty())
        return;
    // A blank product sends the focus back to the address, after the current focus change.
    if (EdtProduto->text().trimmed().isEmpty()) {
        QTimer::singleShot(0, this, [this] { EdtEndereco->setFocus(Qt::OtherFocusReason); });
        return;
    }
    const QString texto = EdtProduto->text().trimmed();
    const TLeituraProduto lido = LerLeituraProduto(texto);
    // A label that parses gives the product directly; otherwise the text is looked up as a code or
    // barcode.
    const qint64 produto = lido.Produto ? lido.Produto->Codigo() : TProduto::ProductFound(texto);
    if (produto != CdsEstoqueReposicao->asInteger(u"CdProduto")) {
        EdtProduto->clear();
        EdtProduto->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Produto inválido!!!"));
    }
    // The line names its lot: a label of another lot is refused whole.
    if (lido.GS1 && !lido.GS1->Lote.isEmpty()) {
        const QString lote = CdsEstoqueReposicao->asString(u"nmLote");
        if (lido.GS1->Lote.compare(lote, Qt::CaseInsensitive) != 0) {
            EdtProduto->clear();
            EdtProduto->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral("Lote inválido!!!\rA etiqueta é do lote %1; a coleta é do lote %2.")
                               .arg(lido.GS1->Lote, lote));
        }
        if (const QString aviso = AvisoValidadeGS1(*lido.GS1, CdsEstoqueReposicao->asDate(u"dtVencimento"));
            !aviso.isEmpty())
            ShowWarning(aviso);
    }
    // Without a matching address the product is accepted but the quantity panel stays hidden and
    // nothing can be recorded.
    if (!EnderecoConfere())
        return;
    // This flag is what lets InserirLote record the line.
    vgProdutoConfirmado = true;
    PnlDigReposicao->show();
    // After the key that left the product has moved the focus on.
    QTimer::singleShot(0, this, [this] { EdtQtUnidade->setFocus(Qt::OtherFocusReason); });
}

void TFrmReposicaoColetor::VerificarQuantidade(QLineEdit *edit)
{
    const QString invalida = QStringLiteral("Quantidade inválida!!!");
    // An edit holds at most four characters, so 9999 is the largest count one edit can take; the
    // total of both edits is capped separately in InserirLote.
    const qint64 quantidade = QuantidadeDoCampo(edit, invalida, RegraContagem);
    if (edit->text().trimmed().length() > 4)
        RecusarCampo(edit, MsgQuantidadeMaxima);
    if (quantidade < 0)
        RecusarCampo(edit, invalida);
}

int TFrmReposicaoColetor::Total() const
{
    // Boxes times the pack size plus loose units: a pack of 12 with 3 boxes and 5 units gives 41.
    // Unreadable text counts as 0.
    return static_cast<int>(CdsEstoqueReposicao->asInteger(u"Embalagem")) * Contagem(EdtQtdCaixa) + Contagem(EdtQtUnidade);
}

void TFrmReposicaoColetor::CalcularReposta()
{
    // Nothing is computed while no line is loaded.
    if (!ObjReposicao || CdsEstoqueReposicao->isEmpty())
        return;
    EdtUnReposta->setText(QString::number(Total()));
}

// Always throws: both quantities are cleared and the focus returns to units, ready for a new
// count.
void TFrmReposicaoColetor::Indisponivel(const QString &mensagem)
{
    EdtQtdCaixa->clear();
    EdtQtUnidade->clear();
    EdtQtUnidade->setFocus(Qt::OtherFocusReason);
    throw EColetor(mensagem);
}

void TFrmReposicaoColetor::InserirLote()
{
    // Recording needs an open list, a current line and a confirmed product; otherwise this returns
    // silently.
    if (!ObjReposicao || CdsEstoqueReposicao->isEmpty() || !vgProdutoConfirmado)
        return;
    // Both edits blank is refused, but a typed 0 gets through and passes the line below.
    if (EdtQtdCaixa->text().trimmed().isEmpty() && EdtQtUnidade->text().trimmed().isEmpty()) {
        EdtQtUnidade->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Informe a quantidade para Reposição"));
    }
    VerificarQuantidade(EdtQtdCaixa);
    VerificarQuantidade(EdtQtUnidade);
    const int total = Total();
    TMemTable &l = *CdsEstoqueReposicao;
    const int usuario = vgUsuario->Codigo();
    const int origem = static_cast<int>(l.asInteger(u"CdEndOrigem"));
    const qint64 produto = l.asInteger(u"CdProduto");

    if (total == 0) {
        // The operator passes the line.
        ObjReposicao->BlockReposicao(usuario, origem, 0, produto);
        ProximaLinha();
        return;
    }
    // Each edit fits four digits, but their sum can exceed the cap: 9 boxes of 1200 give 10800.
    if (total > 9999) {
        EdtQtUnidade->setFocus(Qt::OtherFocusReason);
        throw EColetor(MsgQuantidadeMaxima);
    }
    // Compared first with the lot amount shown when the line was loaded.
    if (EdtEstoqDisp->text().toLongLong() < total) {
        EdtQtUnidade->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Quantidade(") + QString::number(total) + QStringLiteral(") para coleta inválida!!!"));
    }

    const bool espera = CbTpEstoque->currentText() == AreaDeEspera;
    const int tipo = espera ? TEstoqueTipo::Espera : TEstoqueTipo::Producao;
    // A waiting-area collection uses origin code 0; a production collection uses the pallet's
    // origin address.
    const int codigoOrigem = espera ? 0 : origem;
    const int lote = static_cast<int>(l.asInteger(u"CdLote"));
    const TDataPacket d = TReposicao::ConsultarDisponivel(tipo, codigoOrigem, lote);
    // A fresh stock query, since reservations may have changed since the line was shown; the
    // message reports stock, reservation and the amount available.
    if (d.inteiro(0, u"Disponivel") < total)
        Indisponivel(TReposicao::MensagemIndisponivel(d.inteiro(0, u"Estoque"), d.inteiro(0, u"Reserva"),
                                                      d.inteiro(0, u"Disponivel")));
    try {
        // The collected lot and the operator's place in the list together:
        // a line written but not left would be collected twice.
        EmTransacaoPropria([&] {
            ObjReposicao->InserirLote(tipo, codigoOrigem, static_cast<int>(l.asInteger(u"CdEndDestino")), lote, total,
                                      usuario, nullptr);
            ObjReposicao->BlockReposicao(usuario, origem, 0, produto);
        });
    } catch (const EEstoqueIndisponivel &e) {
        // Stock taken between the query and the write ends the same way as the check above.
        Indisponivel(e.mensagem());
    }

    // Adds the total to the item's running QtReposta, which updates its Diferenca and color: 10
    // plus 14 of 24 turns the row green.
    if (CdsItens->locate(QStringLiteral("cdProduto"), produto))
        CdsItens->setValor(u"QtReposta", CdsItens->asInteger(u"QtReposta") + total);
    ProximaLinha();
}

void TFrmReposicaoColetor::ProximaLinha()
{
    // Steps to the next line without skipping lines already served, unlike Retomar.
    CdsEstoqueReposicao->next();
    if (CdsEstoqueReposicao->eof()) {
        FinalizarColeta();
        return;
    }
    MostrarLinha();
}

void TFrmReposicaoColetor::FinalizarColeta()
{
    // Runs before vgHistorico is dereferenced on the next call.
    IniciarHistorico();
    try {
        ObjReposicao->FinalizarColeta(*vgHistorico);
    } catch (const EColetor &) {
        // Finished or cancelled elsewhere: nothing is left to collect here.
        Reiniciar();
        throw;
    }
    // The number is read before Reiniciar drops the list object.
    const QString codigo = QString::number(ObjReposicao->Codigo());
    Reiniciar();
    TMensagens::atual().mostrar(QStringLiteral("Informação"), QStringLiteral("Coleta Nr ") + codigo + QStringLiteral(" Finalizada!!!"),
                                TIcone::Informacao, TBotoes::Ok);
}

void TFrmReposicaoColetor::Sair()
{
    Reiniciar();
}

void TFrmReposicaoColetor::Reiniciar()
{
    // The list is freed for any operator: a failure to say so must not keep
    // the screen on it, but the operator is told (the list may stay his).
    const QString falha = LiberarLista();
    ObjReposicao.reset();
    vgProdutoConfirmado = false;
    EdtReposicao->clear();
    for (QLineEdit *e : {EdtCdProduto, EdtPicking, EdtEstoqDisp, EdtQtRep, EdtEstPick, EdtEndereco, EdtProduto, EdtLote,
                         EdtDtVencto, EdtQtdCaixa, EdtQtUnidade, EdtUnReposta})
        e->clear();
    LblProduto->clear();
    LblEndereco->clear();
    PnlDigReposicao->hide();
    // All three tables are emptied, so nothing from this list survives into the search.
    CdsEstoqueReposicao->limpar();
    CdsItens->limpar();
    CdsPesqReposicao->limpar();
    PgcReposicao->setTabVisible(0, true);
    PgcReposicao->setTabVisible(1, false);
    PgcReposicao->setTabVisible(2, false);
    PgcReposicao->setTabText(1, QStringLiteral("Reposição"));
    PgcReposicao->setCurrentWidget(TbPesquisa);
    setFocusProxy(EdtReposicao);
    // The search is reloaded only when the form is on screen, so the constructor's call skips it
    // and showEvent loads it instead.
    if (isVisible()) {
        ComErro([this] { CarregarPesquisa(); });
        EdtReposicao->setFocus(Qt::OtherFocusReason);
    }
    if (!falha.isEmpty())
        MostrarErro(falha);
}

// Frees the list for any operator; the failure's text, or empty.
QString TFrmReposicaoColetor::LiberarLista()
{
    // Nothing is freed when no list is held or no user is logged.
    if (!ObjReposicao || !vgUsuario)
        return {};
    try {
        // The same call AbrirReposicao makes for a list with no lines. Only EColetor is turned
        // into text; other exceptions propagate.
        ObjReposicao->BlockReposicao(vgUsuario->Codigo(), 0, 1, 0);
    } catch (const EColetor &e) {
        return e.mensagem();
    }
    return {};
}

// ---------------------------------------------------------------------------
// Standard slots

void TFrmReposicaoColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
}

void TFrmReposicaoColetor::LiberarObjetos()
{
    // The list object is dropped before the base class releases its own.
    ObjReposicao.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TFrmReposicaoColetor::closeEvent(QCloseEvent *evento)
{
    // Closing with a list open is refused unless the address edit holds the list's own number, the
    // same input EdtEnderecoExit treats as leaving.
    if (ObjReposicao && EdtEndereco->text().trimmed() != QString::number(ObjReposicao->Codigo())) {
        evento->ignore();
        PgcReposicao->setCurrentWidget(TbReposicao);
        EdtEndereco->setFocus(Qt::OtherFocusReason);
        MostrarErro(QStringLiteral("Efetue o LogOut"));
        return;
    }
    // The list is freed before the base class closes, and a failure to free it is shown without
    // stopping the close.
    if (const QString falha = LiberarLista(); !falha.isEmpty())
        MostrarErro(falha);
    TfrmPadraoColetor::closeEvent(evento);
}
