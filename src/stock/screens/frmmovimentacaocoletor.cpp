#include "frmmovimentacaocoletor.h"

#include "helperstela.h"
#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "gridmodel.h"
#include "helpers.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "movimentacao.h"
#include "movimentacaolote.h"
#include "plataforma.h"
#include "produto.h"
#include "usuario.h"
#include "validade.h"
#include "utiltela.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An error after which the field keeps what was typed.
class EManter : public EColetor
{
public:
    using EColetor::EColetor;
};

// An error after which the focus goes to another control (emptied when
// asked); the field being left keeps its text.
class EFocar : public EColetor
{
public:
    EFocar(QWidget *campo, const QString &mensagem, bool limpar = false)
        : EColetor(mensagem), m_campo(campo), m_limpar(limpar)
    {
    }
    QWidget *campo() const { return m_campo; }
    bool limpar() const { return m_limpar; }

private:
    QPointer<QWidget> m_campo;
    bool m_limpar;
};

const QString AreaEspera = QStringLiteral("99999999");
const QString MsgProdutoNaoEncontrado = QStringLiteral("Produto não encontrado!");
const QString MsgSemEstoque = QStringLiteral("Não há estoque para movimentação deste produto!");
const QString MsgConfirmacaoInvalida =
    QStringLiteral("Confirmação inválida!\rO endereço informado é diferente do endereço solicitado");
const QString MsgLoteDiferente =
    QStringLiteral("Movimentação inválida!\rNão é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet");
const QString MsgInformeProduto = QStringLiteral("Informe o produto...");
const QString MsgQuantidadeZero = QStringLiteral("A Quantidade Movimentada deve ser maior que ZERO!");
const QString MsgLocalizacaoInvalida = QStringLiteral("Localização inválida!\rEste endereço não está cadastrado!");
const QString MsgEnderecoBloqueado = QStringLiteral("Endereço bloqueado! Não é permitido o uso.");
const QString MsgPickingDeOutro =
    QStringLiteral("Endereço inválido!\rO endereço de picking informado não pertence ao produto selecionado!");
const QString MsgSucesso = QStringLiteral("Movimentação realizada com sucesso!");

QString SemPontos(QString texto)
{
    return texto.remove(QLatin1Char('.')).trimmed();
}

// A scanned or typed address in its stored form.
QString Endereco(const QLineEdit *campo)
{
    return NormalizeAddressCode(RemoveSpaces(campo->text()));
}

QString Data(const QVariant &valor)
{
    return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The current row's value; empty or 0 while nothing is loaded.
QString TextoAtual(const TMemTable *tabela, QStringView campo)
{
    return tabela->isEmpty() ? QString() : tabela->asString(campo);
}

qlonglong InteiroAtual(const TMemTable *tabela, QStringView campo)
{
    return tabela->isEmpty() ? 0 : tabela->asInteger(campo);
}


// Caption on the left, control on the right; labels across.
struct TGrade
{
    explicit TGrade(QWidget *pagina) : pagina(pagina), grade(new QGridLayout(pagina))
    {
        grade->setContentsMargins(2, 2, 2, 2);
        grade->setHorizontalSpacing(4);
        grade->setVerticalSpacing(1);
        grade->setColumnStretch(1, 1);
    }

    QLabel *legenda(const QString &texto, QWidget *campo)
    {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha++, 1);
        return l;
    }

    template <class T>
    T *campo(const QString &texto, const char *nome, QLabel **rotulo = nullptr)
    {
        auto *c = new T(pagina);
        c->setObjectName(QLatin1String(nome));
        QLabel *l = legenda(texto, c);
        if (rotulo)
            *rotulo = l;
        return c;
    }

    QLineEdit *edit(const QString &texto, const char *nome, QLabel **rotulo = nullptr)
    {
        return campo<QLineEdit>(texto, nome, rotulo);
    }

    QLabel *rotulo(const QString &texto, const char *nome)
    {
        auto *l = new QLabel(texto, pagina);
        l->setObjectName(QLatin1String(nome));
        grade->addWidget(l, linha++, 0, 1, 2);
        return l;
    }

    void fim() { grade->setRowStretch(linha, 1); }

    QWidget *pagina;
    QGridLayout *grade;
    int linha = 0;
};

QWidget *Pagina(const char *nome)
{
    auto *p = new QWidget;
    p->setObjectName(QLatin1String(nome));
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TFrmMovimentacaoColetor::TFrmMovimentacaoColetor(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmMovimentacaoColetor"));
    setWindowTitle(QStringLiteral("Movimentação Interna de Estoque"));
    vgCodigoFuncao = 65;

    cdsOrigem = new TMemTable(this);
    cdsLotes = new TMemTable(this);
    cdsCross = new TMemTable(this);
    ObjEnderecoorig = std::make_unique<TEndereco>();
    ObjEnderecoDest = std::make_unique<TEndereco>();
    ObjProduto = std::make_unique<TProduto>();

    CriarPaginas();
    LigarCampos();

    DefinirAtalhos({aFechar});

    cbbTipoMovimentacao->setCurrentIndex(mdPalletFlowrack);
    lblEstoque->setVisible(PegarParametroTela(QStringLiteral("ArmazenagemVisualizarEstoque")) != QLatin1String("0"));
    lblEstoqueCaption->setVisible(lblEstoque->isVisibleTo(TbArmazenagem));
    vMascaraPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vMascaraPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    // No page until a mode is chosen.
    cbbTipoMovimentacao->setCurrentIndex(-1);
    PgcMovimentacao->setCurrentWidget(PgcMovimentacao->widget(PgcMovimentacao->count() - 1));
    dbgEstoque->setColumnWidth(0, 55);
}

TFrmMovimentacaoColetor::~TFrmMovimentacaoColetor() = default;

void TFrmMovimentacaoColetor::CriarPaginas()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    PnlEstoque = new QWidget(this);
    PnlEstoque->setObjectName(QStringLiteral("PnlEstoque"));
    auto *estoque = new QVBoxLayout(PnlEstoque);
    estoque->setContentsMargins(2, 2, 2, 0);
    estoque->setSpacing(2);
    cbbTipoMovimentacao = new QComboBox(PnlEstoque);
    cbbTipoMovimentacao->setObjectName(QStringLiteral("cbbTipoMovimentacao"));
    cbbTipoMovimentacao->addItems({QStringLiteral("Pallet --> Flowrack"), QStringLiteral("Pallet --> Pallet"),
                                   QStringLiteral("Flowrack --> Pallet"), QStringLiteral("Pallet Inteiro"),
                                   QStringLiteral("Flowrack --> Flowrack"), QStringLiteral("Armazenagem"),
                                   QStringLiteral("Consultar Estoque Área de Espera")});
    estoque->addWidget(cbbTipoMovimentacao);

    PgcMovimentacao = new QTabWidget(PnlEstoque);
    PgcMovimentacao->setObjectName(QStringLiteral("PgcMovimentacao"));
    PgcMovimentacao->tabBar()->hide();
    PgcMovimentacao->setDocumentMode(true);
    PgcMovimentacao->addTab(CriarPalletFlowrack(), QStringLiteral("Pallet / Flowrack"));
    PgcMovimentacao->addTab(CriarPalletPallet(), QStringLiteral("Pallet / Pallet"));
    PgcMovimentacao->addTab(CriarFlowrackPallet(), QStringLiteral("Flowrack Pallet"));
    PgcMovimentacao->addTab(CriarPalletInteiro(), QStringLiteral("Pallet Inteiro"));
    PgcMovimentacao->addTab(CriarFlowrackFlowrack(), QStringLiteral("Flowrac / Flowrack"));
    PgcMovimentacao->addTab(CriarArmazenagem(), QStringLiteral("Armazenagem"));
    PgcMovimentacao->addTab(CriarConsultaEspera(), QStringLiteral("Consulta Área de Espera"));
    // The page shown while no mode is chosen.
    PgcMovimentacao->addTab(Pagina("TbNenhuma"), QString());
    estoque->addWidget(PgcMovimentacao, 1);
    m_layout->addWidget(PnlEstoque, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TbRetirarCross = CriarRetirarCross();
    TbInserirCross = Pagina("TbInserirCross");
    PageControl1->addTab(TbRetirarCross, QStringLiteral("Retirar do CrossDocking"));
    PageControl1->addTab(TbInserirCross, QStringLiteral("Inserir no CrossDocking"));
    PageControl1->setTabVisible(1, false);
    m_layout->addWidget(PageControl1);
    PageControl1->hide();
}

QWidget *TFrmMovimentacaoColetor::CriarPalletFlowrack()
{
    TbPalletFlowrack = Pagina("TbPalletFlowrack");
    TGrade g(TbPalletFlowrack);
    edtPFFlowrack = g.edit(QStringLiteral("Flowrack:"), "edtPFFlowrack");
    lblPFPallet = g.rotulo(QStringLiteral("Buscar no Pallet:"), "lblPFPallet");
    QFont negrito = lblPFPallet->font();
    negrito.setBold(true);
    lblPFPallet->setFont(negrito);
    lblPFProduto = g.rotulo(QStringLiteral("..."), "lblPFProduto");
    lblPFLote = g.rotulo(QStringLiteral("Lote:"), "lblPFLote");
    lblPFDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblPFDtVencimento");
    lblPFEstoque = g.rotulo(QStringLiteral("Estoque:"), "lblPFEstoque");
    edtPFConfirmarPallet = g.edit(QStringLiteral("Confirmar Pallet:"), "edtPFConfirmarPallet");
    edtPFQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtPFQtdMovimentada");
    edtPFConfirmarFlowrack = g.edit(QStringLiteral("Confirmar Flowrack:"), "edtPFConfirmarFlowrack");
    g.fim();
    return TbPalletFlowrack;
}

QWidget *TFrmMovimentacaoColetor::CriarPalletPallet()
{
    TbPalletPallet = Pagina("TbPalletPallet");
    TGrade g(TbPalletPallet);
    EdtOrigemMov = g.edit(QStringLiteral("Pallet Origem:"), "EdtOrigemMov");
    edtPPCodProduto = g.edit(QStringLiteral("Cód. Prod./Barra:"), "edtPPCodProduto");
    lblPPProduto = g.rotulo(QStringLiteral("..."), "lblPPProduto");
    lblPPEndereco = g.rotulo(QStringLiteral("Endereço:"), "lblPPEndereco");
    edtPPLote = g.edit(QStringLiteral("Lote:"), "edtPPLote");
    Maiusculas(edtPPLote);
    lblPPDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblPPDtVencimento");
    lblPPEstoque = new QLabel(QStringLiteral("0"), TbPalletPallet);
    lblPPEstoque->setObjectName(QStringLiteral("lblPPEstoque"));
    g.legenda(QStringLiteral("Estoque:"), lblPPEstoque);
    edtPPQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtPPQtdMovimentada");
    EdtDestinoMov = g.edit(QStringLiteral("Pallet Destino:"), "EdtDestinoMov");
    g.fim();
    return TbPalletPallet;
}

QWidget *TFrmMovimentacaoColetor::CriarFlowrackPallet()
{
    TbFlowrackPallet = Pagina("TbFlowrackPallet");
    TGrade g(TbFlowrackPallet);
    edtFPFlowrack = g.edit(QStringLiteral("Flowrack:"), "edtFPFlowrack");
    lblFPProduto = g.rotulo(QStringLiteral("..."), "lblFPProduto");
    lblFPLote = g.rotulo(QStringLiteral("Lote:"), "lblFPLote");
    lblFPDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblFPDtVencimento");
    lblFPEstoque = g.rotulo(QStringLiteral("Estoque:"), "lblFPEstoque");
    edtFPQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtFPQtdMovimentada");
    edtFPPallet = g.edit(QStringLiteral("Pallet:"), "edtFPPallet");
    LblAreaEspera = g.rotulo(QStringLiteral("Área de Espera"), "LblAreaEspera");
    QFont negrito = LblAreaEspera->font();
    negrito.setBold(true);
    LblAreaEspera->setFont(negrito);
    LblAreaEspera->setStyleSheet(QStringLiteral("color: navy;"));
    LblAreaEspera->hide();
    g.fim();
    return TbFlowrackPallet;
}

QWidget *TFrmMovimentacaoColetor::CriarPalletInteiro()
{
    TbPalletInteiro = Pagina("TbPalletInteiro");
    TGrade g(TbPalletInteiro);
    edtPIOrigem = g.edit(QStringLiteral("Endereço Origem:"), "edtPIOrigem");
    Label2 = g.rotulo(QStringLiteral("Itens a Transferir"), "Label2");
    edtPIDestino = g.edit(QStringLiteral("Endereço Destino:"), "edtPIDestino");
    g.fim();
    return TbPalletInteiro;
}

QWidget *TFrmMovimentacaoColetor::CriarFlowrackFlowrack()
{
    TbFlowracFlowrack = Pagina("TbFlowracFlowrack");
    TGrade g(TbFlowracFlowrack);
    QLabel *rotulo = nullptr;
    edtFFOrigem = g.edit(QStringLiteral("Flowrack Origem:"), "edtFFOrigem");
    Label3 = g.rotulo(QString(), "Label3");
    edtFFCodProduto = g.edit(QStringLiteral("Cód. Prod./Barra:"), "edtFFCodProduto", &rotulo);
    m_rotulos.append({edtFFCodProduto, rotulo});
    lblFFProduto = g.rotulo(QStringLiteral("..."), "lblFFProduto");
    edtFFLote = g.edit(QStringLiteral("Quantidade de lotes:"), "edtFFLote", &rotulo);
    edtFFLote->setReadOnly(true);
    m_rotulos.append({edtFFLote, rotulo});
    edtFFQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtFFQtdMovimentada", &rotulo);
    edtFFQtdMovimentada->setReadOnly(true);
    m_rotulos.append({edtFFQtdMovimentada, rotulo});
    edtFFDestino = g.edit(QStringLiteral("Flowrack Destino:"), "edtFFDestino");
    Label5 = g.rotulo(QString(), "Label5");
    g.fim();
    return TbFlowracFlowrack;
}

QWidget *TFrmMovimentacaoColetor::CriarArmazenagem()
{
    TbArmazenagem = Pagina("TbArmazenagem");
    TGrade g(TbArmazenagem);
    auto *lblCodigo = g.rotulo(QStringLiteral("Cód. Produto / Cód. Barras"), "lblCodProduto");
    edtCodProduto = new QLineEdit(TbArmazenagem);
    edtCodProduto->setObjectName(QStringLiteral("edtCodProduto"));
    lblCodigo->setBuddy(edtCodProduto);
    g.grade->addWidget(edtCodProduto, g.linha++, 0, 1, 2);
    lblProduto = g.rotulo(QStringLiteral("..."), "lblProduto");
    lblProduto->setWordWrap(true);
    lblEndereco = g.rotulo(QStringLiteral("Endereço:"), "lblEndereco");
    lblZerado = g.rotulo(QString(), "lblZerado");
    QFont negrito = lblZerado->font();
    negrito.setBold(true);
    lblZerado->setFont(negrito);
    lblZerado->setStyleSheet(QStringLiteral("color: red;"));
    cbbLote = g.campo<QComboBox>(QStringLiteral("Validade | Lote"), "cbbLote");
    lblEstoque = new QLabel(QStringLiteral("0"), TbArmazenagem);
    lblEstoque->setObjectName(QStringLiteral("lblEstoque"));
    lblEstoqueCaption = g.legenda(QStringLiteral("Estoque:"), lblEstoque);
    edtQtdMovimentada = g.edit(QStringLiteral("Qtd. Mov."), "edtQtdMovimentada");
    edtLocalizacao = g.edit(QStringLiteral("Localização"), "edtLocalizacao");
    Maiusculas(edtLocalizacao);
    g.fim();
    return TbArmazenagem;
}

QWidget *TFrmMovimentacaoColetor::CriarConsultaEspera()
{
    TbConsultaEspera = Pagina("TbConsultaEspera");
    auto *layout = new QVBoxLayout(TbConsultaEspera);
    layout->setContentsMargins(0, 0, 0, 0);
    GrpEstoque = new QGroupBox(QStringLiteral("Estoque"), TbConsultaEspera);
    GrpEstoque->setObjectName(QStringLiteral("GrpEstoque"));
    auto *grupo = new QVBoxLayout(GrpEstoque);
    grupo->setContentsMargins(1, 1, 1, 1);
    dbgEstoque = new QTableView(GrpEstoque);
    dbgEstoque->setObjectName(QStringLiteral("dbgEstoque"));
    dbgEstoque->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEstoque->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgEstoque->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEstoque->verticalHeader()->setDefaultSectionSize(18);
    grupo->addWidget(dbgEstoque);
    layout->addWidget(GrpEstoque);

    cdsEstoque = new TMemTable(this);
    cdsEstoque->setObjectName(QStringLiteral("cdsEstoque"));
    // What is left once the reservations are kept.
    cdsEstoque->adicionarCampoCalculado(
        {QStringLiteral("qtSaldo"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd. Saldo"), QStringLiteral("###,###,###,###0")},
        [](const TMemRow &r) { return QVariant(r.asInteger(u"qtLote") - r.asInteger(u"qtReservada")); });
    m_gridEstoque = new TGridModel(cdsEstoque, this);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const QString inteiro = QStringLiteral("###,###,###,###0");
    m_gridEstoque->setColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 55},
                               {QStringLiteral("nmProduto"), QStringLiteral("Produto"), 150},
                               {QStringLiteral("nmLote"), QStringLiteral("Lote")},
                               {QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 0, {}, QStringLiteral("dd/mm/yy")},
                               {QStringLiteral("qtLote"), QStringLiteral("Estoq"), 0, direita, inteiro},
                               {QStringLiteral("qtReservada"), QStringLiteral("Reserv"), 0, direita, inteiro},
                               {QStringLiteral("qtSaldo"), QStringLiteral("Saldo"), 0, direita, inteiro},
                               {QStringLiteral("dtEntrada"), QStringLiteral("Dt.Entrada")},
                               {QStringLiteral("Embalagem"), QStringLiteral("Emb.")},
                               {QStringLiteral("Altura"), QStringLiteral("Alt.")},
                               {QStringLiteral("largura"), QStringLiteral("larg")},
                               {QStringLiteral("Comprimento"), QStringLiteral("Compr")},
                               {QStringLiteral("Volume"), QStringLiteral("Vol.")},
                               {QStringLiteral("Peso"), QStringLiteral("Peso")}});
    m_gridEstoque->setCorCelula([](const TMemRow &r, const QString &campo) {
        TCores c;
        c.texto = Qt::black;
        if (campo.compare(QLatin1String("qtSaldo"), Qt::CaseInsensitive) == 0) {
            c.fundo = QColor(53, 255, 53);
        } else if (campo.compare(QLatin1String("qtReservada"), Qt::CaseInsensitive) == 0) {
            c.fundo = QColor(192, 192, 192);
        } else {
            const QDateTime agora = TPlataforma::atual().agora();
            const QDateTime vencimento(r.asDate(u"dtVencimento").startOfDay());
            if (vencimento <= agora)
                c.fundo = QColor(254, 130, 122);
            else if (vencimento <= agora.addMonths(6))
                c.fundo = QColor(255, 255, 168);
            else
                c.fundo = Qt::white;
        }
        return c;
    });
    m_gridEstoque->vincular(dbgEstoque);
    connect(dbgEstoque->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const QString campo = m_gridEstoque->campoDaColuna(coluna);
        if (!campo.isEmpty() && !cdsEstoque->campos().isEmpty())
            ToggleSortField(*cdsEstoque, campo);
    });
    return TbConsultaEspera;
}

QWidget *TFrmMovimentacaoColetor::CriarRetirarCross()
{
    auto *pagina = Pagina("TbRetirarCross");
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(2, 2, 2, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    auto rotulo = [pagina](const QString &texto, QWidget *buddy = nullptr) {
        auto *l = new QLabel(texto, pagina);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto edit = [pagina](const char *nome) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QLatin1String(nome));
        return e;
    };

    Edit1 = edit("Edit1");
    Edit1->setText(QStringLiteral("CrossDocking"));
    Edit1->setEnabled(false);
    EdtCdProdRetCross = edit("EdtCdProdRetCross");
    LblProdRetCross = rotulo(QStringLiteral("..."));
    LblProdRetCross->setObjectName(QStringLiteral("LblProdRetCross"));
    LblProdRetCross->setWordWrap(true);
    LblEndProdRetCross = rotulo(QStringLiteral("Endereço:"));
    LblEndProdRetCross->setObjectName(QStringLiteral("LblEndProdRetCross"));
    LblEstPickRetCross = rotulo(QString());
    LblEstPickRetCross->setObjectName(QStringLiteral("LblEstPickRetCross"));
    QFont negrito = LblEstPickRetCross->font();
    negrito.setBold(true);
    LblEstPickRetCross->setFont(negrito);
    LblEstPickRetCross->setStyleSheet(QStringLiteral("color: red;"));
    CbLoteRetCross = new QComboBox(pagina);
    CbLoteRetCross->setObjectName(QStringLiteral("CbLoteRetCross"));
    EdtEstLoteRetCross = edit("EdtEstLoteRetCross");
    EdtEstLoteRetCross->setEnabled(false);
    EdtQtMovRetCross = edit("EdtQtMovRetCross");
    EdtDestinoCross = edit("EdtDestinoCross");
    Maiusculas(EdtDestinoCross);
    EdtQtLoteRetCros = edit("EdtQtLoteRetCros");
    EdtQtLoteRetCros->setEnabled(false);

    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Origem"), Edit1), l, 0);
    g->addWidget(Edit1, l++, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Cód. Produto / Cód. Barras"), EdtCdProdRetCross), l++, 0, 1, 4);
    g->addWidget(EdtCdProdRetCross, l++, 0, 1, 4);
    g->addWidget(LblProdRetCross, l++, 0, 1, 4);
    g->addWidget(LblEndProdRetCross, l, 0, 1, 3);
    g->addWidget(LblEstPickRetCross, l++, 3);
    g->addWidget(rotulo(QStringLiteral("Validade | Lote"), CbLoteRetCross), l++, 0, 1, 4);
    g->addWidget(CbLoteRetCross, l++, 0, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Estoque Prod"), EdtEstLoteRetCross), l, 0);
    g->addWidget(EdtEstLoteRetCross, l, 1);
    g->addWidget(rotulo(QStringLiteral("Qtd.Lote Disp"), EdtQtLoteRetCros), l, 2);
    g->addWidget(EdtQtLoteRetCros, l++, 3);
    g->addWidget(rotulo(QStringLiteral("Qtd. Mov."), EdtQtMovRetCross), l, 0);
    g->addWidget(EdtQtMovRetCross, l++, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Destino"), EdtDestinoCross), l, 0);
    g->addWidget(EdtDestinoCross, l++, 1, 1, 3);
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Tab order as the form's: the disabled edits are skipped anyway.
    setTabOrder(Edit1, EdtCdProdRetCross);
    setTabOrder(EdtCdProdRetCross, CbLoteRetCross);
    setTabOrder(CbLoteRetCross, EdtEstLoteRetCross);
    setTabOrder(EdtEstLoteRetCross, EdtQtMovRetCross);
    setTabOrder(EdtQtMovRetCross, EdtDestinoCross);
    setTabOrder(EdtDestinoCross, EdtQtLoteRetCros);
    return pagina;
}

void TFrmMovimentacaoColetor::LigarCampos()
{
    // Choosing a mode loads its lists: a failure is shown, never thrown out of Qt.
    connect(cbbTipoMovimentacao, &QComboBox::activated, this, [this] {
        try {
            cbbTipoMovimentacaoChange();
        } catch (const EColetor &e) {
            MostrarErro(e.mensagem());
        }
    });

    // Mode 0: a change clears what comes after it.
    connect(edtPFFlowrack, &QLineEdit::textChanged, this, [this] {
        edtPFConfirmarPallet->clear();
        edtPFQtdMovimentada->clear();
        edtPFConfirmarFlowrack->clear();
        lblPFPallet->setText(QStringLiteral("Buscar no Pallet:"));
        lblPFProduto->setText(QStringLiteral("..."));
        lblPFLote->setText(QStringLiteral("Lote:"));
        lblPFDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblPFEstoque->setText(QStringLiteral("Estoque:"));
    });
    connect(edtPFConfirmarPallet, &QLineEdit::textChanged, this, [this] {
        edtPFQtdMovimentada->clear();
        edtPFConfirmarFlowrack->clear();
    });
    connect(edtPFQtdMovimentada, &QLineEdit::textChanged, this, [this] { edtPFConfirmarFlowrack->clear(); });
    Sair(edtPFFlowrack, [this] { SairPFFlowrack(); });
    Sair(edtPFConfirmarPallet, [this] { SairPFConfirmarPallet(); });
    Sair(edtPFQtdMovimentada, [this] { VerificarQuantidade(edtPFQtdMovimentada); });
    Sair(edtPFConfirmarFlowrack, [this] { SairPFConfirmarFlowrack(); });

    // Mode 1. A changed product forgets the rows read for the previous one,
    // so nothing typed afterwards can move them.
    auto limparProdutoPP = [this] {
        cdsOrigem->limpar();
        m_produto = TDataPacket();
        lblPPProduto->setText(QStringLiteral("..."));
        lblPPEndereco->setText(QStringLiteral("Endereço:"));
        edtPPLote->clear();
        lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblPPEstoque->setText(QStringLiteral("0"));
        edtPPQtdMovimentada->clear();
        EdtDestinoMov->clear();
    };
    connect(EdtOrigemMov, &QLineEdit::textChanged, this, [this, limparProdutoPP] {
        edtPPCodProduto->clear();
        limparProdutoPP();
    });
    connect(edtPPCodProduto, &QLineEdit::textChanged, this, limparProdutoPP);
    connect(edtPPLote, &QLineEdit::textChanged, this, [this] {
        lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblPPEstoque->setText(QStringLiteral("0"));
        edtPPQtdMovimentada->clear();
        EdtDestinoMov->clear();
    });
    connect(edtPPQtdMovimentada, &QLineEdit::textChanged, this, [this] { EdtDestinoMov->clear(); });
    Sair(EdtOrigemMov, [this] { SairOrigemMov(); });
    Sair(edtPPCodProduto, [this] { SairPPCodProduto(); });
    Sair(edtPPLote, [this] { SairPPLote(); });
    Sair(edtPPQtdMovimentada, [this] { SairPPQtdMovimentada(); });
    Sair(EdtDestinoMov, [this] { SairDestinoMov(); });

    // Mode 2.
    connect(edtFPFlowrack, &QLineEdit::textChanged, this, [this] {
        cdsOrigem->limpar();
        m_produto = TDataPacket();
        lblFPProduto->setText(QStringLiteral("..."));
        lblFPLote->setText(QStringLiteral("Lote:"));
        lblFPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblFPEstoque->setText(QStringLiteral("Estoque:"));
        edtFPQtdMovimentada->clear();
        edtFPPallet->clear();
    });
    connect(edtFPQtdMovimentada, &QLineEdit::textChanged, this, [this] { edtFPPallet->clear(); });
    connect(edtFPPallet, &QLineEdit::textChanged, this,
            [this] { LblAreaEspera->setVisible(Endereco(edtFPPallet) == AreaEspera); });
    Sair(edtFPFlowrack, [this] { SairFPFlowrack(); });
    Sair(edtFPQtdMovimentada, [this] { VerificarQuantidade(edtFPQtdMovimentada); });
    Sair(edtFPPallet, [this] { SairFPPallet(); });

    // Mode 3.
    connect(edtPIOrigem, &QLineEdit::textChanged, this, [this] {
        edtPIDestino->clear();
        Label2->clear();
    });
    Sair(edtPIOrigem, [this] { SairPIOrigem(); });
    Sair(edtPIDestino, [this] { SairPIDestino(); });

    // Mode 4.
    connect(edtFFOrigem, &QLineEdit::textChanged, this, [this] {
        edtFFCodProduto->clear();
        Label3->clear();
        Label5->clear();
        lblFFProduto->setText(QStringLiteral("..."));
        edtFFLote->clear();
        edtFFQtdMovimentada->clear();
        edtFFDestino->clear();
        QtdTotalEstoqueFF = 0;
    });
    connect(edtFFCodProduto, &QLineEdit::textChanged, this, [this] {
        lblFFProduto->setText(QStringLiteral("..."));
        edtFFLote->clear();
        edtFFQtdMovimentada->clear();
        edtFFDestino->clear();
        if (!Realocacao())
            QtdTotalEstoqueFF = 0;
    });
    Sair(edtFFOrigem, [this] { SairFFOrigem(); });
    Sair(edtFFCodProduto, [this] { SairFFCodProduto(); });
    Sair(edtFFDestino, [this] { SairFFDestino(); });

    // Mode 5.
    connect(edtCodProduto, &QLineEdit::textChanged, this, [this] {
        lblProduto->setText(QStringLiteral("..."));
        lblEndereco->setText(QStringLiteral("Endereço:"));
        lblZerado->clear();
        const QSignalBlocker bloqueio(cbbLote);
        cbbLote->clear();
        cdsLotes->limpar();
        lblEstoque->setText(QStringLiteral(" "));
        edtQtdMovimentada->clear();
        edtLocalizacao->clear();
    });
    connect(cbbLote, &QComboBox::currentIndexChanged, this, [this] { cbbLoteChange(); });
    Sair(edtCodProduto, [this] { SairCodProduto(); });
    Sair(edtQtdMovimentada, [this] { SairQtdMovimentada(); });
    Sair(edtLocalizacao, [this] { SairLocalizacao(); });

    // Cross-docking.
    connect(CbLoteRetCross, &QComboBox::currentIndexChanged, this, [this] { CbLoteRetCrossChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { LimparCross(); });
    Sair(EdtCdProdRetCross, [this] { SairCdProdRetCross(); });
    Sair(EdtQtMovRetCross, [this] { SairQtMovRetCross(); });
    Sair(EdtDestinoCross, [this] { SairDestinoCross(); });
}

// ---------------------------------------------------------------------------
// Set-up of the menu entries

void TFrmMovimentacaoColetor::MostrarFaceEstoque()
{
    PnlEstoque->show();
    PageControl1->hide();
}

void TFrmMovimentacaoColetor::MostrarFaceCrossDocking()
{
    PnlEstoque->hide();
    PageControl1->show();
    AlinharPageControl1(Qt::AlignBottom);
}

void TFrmMovimentacaoColetor::PreencherFaceCrossDocking()
{
    AlinharPageControl1({});
    EdtCdProdRetCross->setFocus();
}

void TFrmMovimentacaoColetor::AlinharPageControl1(Qt::Alignment alinhamento)
{
    m_layout->setAlignment(PageControl1, alinhamento);
    m_layout->setStretchFactor(PageControl1, alinhamento & Qt::AlignBottom ? 0 : 1);
}

void TFrmMovimentacaoColetor::DesabilitarTipoMovimentacao()
{
    cbbTipoMovimentacao->setEnabled(false);
}

void TFrmMovimentacaoColetor::SelecionarTipoMovimentacao(int indice)
{
    cbbTipoMovimentacao->setCurrentIndex(indice);
    cbbTipoMovimentacaoChange();
}

void TFrmMovimentacaoColetor::IniciarMudancaPallet()
{
    MostrarFaceEstoque();
    SelecionarTipoMovimentacao(mdPalletInteiro);
    edtPIOrigem->setFocus();
    Label2->clear();
}

void TFrmMovimentacaoColetor::IniciarMudancaFlowrack()
{
    MostrarFaceEstoque();
    SelecionarTipoMovimentacao(mdFlowrackFlowrack);
    edtFFOrigem->setFocus();
    Label3->clear();
    EsconderProdutoFlowrack();
}

void TFrmMovimentacaoColetor::EsconderProdutoFlowrack()
{
    lblFFProduto->hide();
    for (const auto &[campo, rotulo] : std::as_const(m_rotulos)) {
        campo->hide();
        rotulo->hide();
    }
}

bool TFrmMovimentacaoColetor::Realocacao() const
{
    return !cbbTipoMovimentacao->isEnabled();
}

// ---------------------------------------------------------------------------
// Mode change and clearing

void TFrmMovimentacaoColetor::cbbTipoMovimentacaoChange()
{
    const int modo = cbbTipoMovimentacao->currentIndex();
    if (modo < 0 || modo >= PgcMovimentacao->count() - 1) {
        PgcMovimentacao->setCurrentIndex(PgcMovimentacao->count() - 1);
        return;
    }
    PgcMovimentacao->setCurrentIndex(modo);
    LimparPagina(modo);
}

void TFrmMovimentacaoColetor::LimparPagina(int modo)
{
    cdsOrigem->limpar();
    m_produto = TDataPacket();
    switch (modo) {
    case mdPalletFlowrack:
        edtPFFlowrack->clear();
        edtPFConfirmarPallet->clear();
        edtPFQtdMovimentada->clear();
        edtPFConfirmarFlowrack->clear();
        lblPFPallet->setText(QStringLiteral("Buscar no Pallet:"));
        lblPFProduto->setText(QStringLiteral("..."));
        lblPFLote->setText(QStringLiteral("Lote:"));
        lblPFDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblPFEstoque->setText(QStringLiteral("Estoque:"));
        edtPFFlowrack->setFocus();
        break;
    case mdPalletPallet:
        EdtOrigemMov->clear();
        edtPPCodProduto->clear();
        lblPPProduto->setText(QStringLiteral("..."));
        lblPPEndereco->setText(QStringLiteral("Endereço:"));
        edtPPLote->clear();
        lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblPPEstoque->setText(QStringLiteral("0"));
        edtPPQtdMovimentada->clear();
        EdtDestinoMov->clear();
        EdtOrigemMov->setFocus();
        break;
    case mdFlowrackPallet:
        edtFPFlowrack->clear();
        lblFPProduto->setText(QStringLiteral("..."));
        lblFPLote->setText(QStringLiteral("Lote:"));
        lblFPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        lblFPEstoque->setText(QStringLiteral("Estoque:"));
        edtFPQtdMovimentada->clear();
        edtFPPallet->clear();
        LblAreaEspera->hide();
        edtFPFlowrack->setFocus();
        break;
    case mdPalletInteiro:
        edtPIOrigem->clear();
        edtPIDestino->clear();
        Label2->setText(QStringLiteral("Itens a Transferir"));
        edtPIOrigem->setFocus();
        break;
    case mdFlowrackFlowrack:
        edtFFOrigem->clear();
        edtFFCodProduto->clear();
        lblFFProduto->setText(QStringLiteral("..."));
        edtFFLote->clear();
        edtFFQtdMovimentada->clear();
        edtFFDestino->clear();
        Label3->clear();
        Label5->clear();
        QtdTotalEstoqueFF = 0;
        edtFFOrigem->setFocus();
        break;
    case mdArmazenagem:
        edtCodProduto->clear();
        lblProduto->setText(QStringLiteral("..."));
        lblEndereco->setText(QStringLiteral("Endereço:"));
        lblZerado->clear();
        cbbLote->clear();
        lblEstoque->setText(QStringLiteral("0"));
        edtQtdMovimentada->clear();
        edtLocalizacao->clear();
        edtCodProduto->setFocus();
        break;
    case mdConsultaEspera:
        CarregarConsultaEspera();
        break;
    default:
        break;
    }
}

void TFrmMovimentacaoColetor::LimparCross()
{
    EdtCdProdRetCross->clear();
    edtCodProduto->clear();
    LblProdRetCross->setText(QStringLiteral("..."));
    LblEndProdRetCross->setText(QStringLiteral("Endereço:"));
    LblEstPickRetCross->clear();
    {
        const QSignalBlocker bloqueio(CbLoteRetCross);
        CbLoteRetCross->clear();
    }
    cdsCross->limpar();
    EdtEstLoteRetCross->clear();
    EdtQtLoteRetCros->clear();
    EdtQtMovRetCross->clear();
    EdtDestinoCross->clear();
}

void TFrmMovimentacaoColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    ObjEnderecoorig.reset();
    ObjEnderecoDest.reset();
    ObjProduto.reset();
    cbbTipoMovimentacao->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Field checks

void TFrmMovimentacaoColetor::Sair(QLineEdit *campo, std::function<void()> verificar)
{
    AoSairDoCampo(campo, [this, campo, verificar] {
        // Leaving an empty field does nothing.
        if (campo->text().trimmed().isEmpty())
            return;
        try {
            verificar();
        } catch (const EFocar &e) {
            QWidget *outro = e.campo();
            if (!outro || outro == campo) {
                if (e.limpar())
                    campo->clear();
                throw EColetor(e.mensagem());
            }
            if (e.limpar()) {
                if (auto *edit = qobject_cast<QLineEdit *>(outro))
                    edit->clear();
            }
            outro->setFocus(Qt::OtherFocusReason);
            MostrarErro(e.mensagem());
            outro->setFocus(Qt::OtherFocusReason);
            // Kept text is selected: the next scan replaces it.
            if (auto *edit = qobject_cast<QLineEdit *>(outro); edit && !e.limpar())
                edit->selectAll();
        } catch (const EManter &) {
            throw;
        } catch (const EColetor &) {
            campo->clear();
            throw;
        }
    });
}

bool TFrmMovimentacaoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const int k = tecla->key();
    const bool texto = !tecla->text().isEmpty() && tecla->text().at(0).isPrint();
    const bool edicao = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Delete;
    if (!texto && !edicao)
        return false;
    auto recusar = [this](QLineEdit *e) {
        e->clear();
        MostrarErro(MsgInformeProduto);
        e->setFocus(Qt::OtherFocusReason);
        return true;
    };
    const bool semProduto = edtCodProduto->text().trimmed().isEmpty();
    if ((campo == edtQtdMovimentada || campo == edtLocalizacao) && semProduto)
        return recusar(static_cast<QLineEdit *>(campo));
    if (campo == EdtDestinoCross && EdtCdProdRetCross->text().trimmed().isEmpty())
        return recusar(EdtDestinoCross);
    if ((campo == EdtQtMovRetCross || campo == EdtDestinoCross) && semProduto)
        return recusar(static_cast<QLineEdit *>(campo));
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// ---------------------------------------------------------------------------
// Shared steps

int TFrmMovimentacaoColetor::IndiceLoteGS1(QComboBox *lotes, const TLeituraGS1 &leitura, const QString &semLote)
{
    // A label without a lot leaves the first lot chosen, as a plain EAN does.
    if (leitura.Lote.isEmpty())
        return lotes->count() > 0 ? 0 : -1;
    const int indice = lotes->findData(leitura.Lote);
    if (indice < 0)
        throw EColetor(semLote.arg(leitura.Lote));
    return indice;
}

void TFrmMovimentacaoColetor::AvisarValidade(const TLeituraGS1 &leitura, const QVariant &cadastrada)
{
    const QString aviso = AvisoValidadeGS1(leitura, cadastrada.toDate());
    if (!aviso.isEmpty())
        ShowWarning(aviso);
}

TDataPacket TFrmMovimentacaoColetor::PesquisarProduto(const QString &codigo, const QString &endereco,
                                                      const QString &naoEncontrado)
{
    TDataPacket p = TMovimentacaoLote::PesquisarProduto(codigo, endereco);
    if (p.vazio())
        throw EColetor(naoEncontrado);
    m_produto = p;
    return p;
}

qint64 TFrmMovimentacaoColetor::CodigoProduto() const
{
    return m_produto.vazio() ? 0 : m_produto.inteiro(0, u"CodProduto");
}

QString TFrmMovimentacaoColetor::NomeProduto() const
{
    return m_produto.vazio() ? QString() : m_produto.texto(0, u"Produto");
}

QString TFrmMovimentacaoColetor::PickingProduto() const
{
    return m_produto.vazio() ? QString() : m_produto.texto(0, u"Localizacao");
}

void TFrmMovimentacaoColetor::CarregarEstoque(const QString &endereco)
{
    // The relocation modes read the former layout instead.
    if (Realocacao())
        return;
    const int modo = cbbTipoMovimentacao->currentIndex();
    QString vazio = MsgSemEstoque;
    TDataPacket p;
    if (!endereco.isEmpty()) {
        if (modo == mdPalletInteiro) {
            p = TMovimentacaoLote::EstoquePallet(endereco);
            vazio = TMovimentacaoLote::MsgPalletVazio;
        } else {
            p = TMovimentacaoLote::EstoqueEndereco(CodigoProduto(), endereco);
        }
    } else {
        // The waiting area is proposed unless the parameter says "1".
        const bool buscarEspera = PegarParametroTela(QStringLiteral("saiBuscarAreaEspera")) != QLatin1String("1");
        p = TMovimentacaoLote::EstoquePalletsProduto(CodigoProduto(), buscarEspera);
    }
    cdsOrigem->carregar(p);
    if (p.vazio())
        throw EColetor(vazio);
    cdsOrigem->first();
}

TDataPacket TFrmMovimentacaoColetor::VerificarEndereco(const QString &endereco, bool flowrack)
{
    const TDataPacket p = TMovimentacaoLote::Endereco(endereco);
    if (p.vazio())
        throw EColetor(TMovimentacaoLote::MsgEnderecoNaoCadastrado);
    const QString tipo = p.texto(0, u"Tipo");
    if (flowrack && tipo != QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Flowrack!"));
    if (!flowrack && tipo != QLatin1String("N"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Pallet!"));
    if (p.inteiro(0, u"Status") != 0) {
        if (flowrack)
            throw EColetor(QStringLiteral("Endereço(") + ApplyMask(endereco, vMascaraPicking)
                           + QStringLiteral(") bloqueado! Não é permitido o uso."));
        throw EColetor(QStringLiteral("Endereco(") + ApplyMask(endereco, vMascaraPallet)
                       + QStringLiteral(") bloqueado! Não é permitido o uso."));
    }
    m_endereco = p;
    return p;
}

void TFrmMovimentacaoColetor::VerificarQuantidade(QLineEdit *campo)
{
    const qint64 quantidade = QuantidadeDoCampo(campo, QStringLiteral("Quantidade inválida!"));
    if (quantidade > InteiroAtual(cdsOrigem, u"QtdEstoque"))
        throw EColetor(TMovEstoque::MsgQuantidadeIndisponivel);
}

// ---------------------------------------------------------------------------
// Mode 0: pallet to flowrack, the pallet proposed

void TFrmMovimentacaoColetor::SairPFFlowrack()
{
    const QString flowrack = Endereco(edtPFFlowrack);
    const TDataPacket endereco = VerificarEndereco(flowrack, true);
    m_cdDestino = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    const TDataPacket produto = PesquisarProduto(QStringLiteral("%"), flowrack);
    CarregarEstoque(QString());
    lblPFPallet->setText(QStringLiteral("Buscar no Pallet: ") + ApplyMask(cdsOrigem->asString(u"Localizacao"), vMascaraPallet));
    lblPFProduto->setText(produto.texto(0, u"Produto"));
    lblPFLote->setText(QStringLiteral("Lote: ") + cdsOrigem->asString(u"Lote"));
    lblPFDtVencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(cdsOrigem->fieldByName(u"DtVencimento")));
    lblPFEstoque->setText(QStringLiteral("Estoque: ") + QString::number(cdsOrigem->asInteger(u"QtdEstoque")));
}

void TFrmMovimentacaoColetor::SairPFConfirmarPallet()
{
    edtPFConfirmarPallet->setText(Endereco(edtPFConfirmarPallet));
    if (cdsOrigem->isEmpty() || edtPFConfirmarPallet->text() != cdsOrigem->asString(u"Localizacao"))
        throw EColetor(MsgConfirmacaoInvalida);
    m_cdOrigem = static_cast<int>(cdsOrigem->asInteger(u"cdEndereco"));
}

void TFrmMovimentacaoColetor::SairPFConfirmarFlowrack()
{
    // Compared as typed.
    if (edtPFConfirmarFlowrack->text() != edtPFFlowrack->text())
        throw EColetor(MsgConfirmacaoInvalida + QLatin1Char('.'));
    ExecutarMovimentacao(mdPalletFlowrack);
}

// ---------------------------------------------------------------------------
// Mode 1: pallet to pallet

void TFrmMovimentacaoColetor::SairOrigemMov()
{
    const QString origem = Endereco(EdtOrigemMov);
    if (origem == AreaEspera)
        throw EManter(TMovimentacaoLote::MsgRetirarEspera);
    EdtOrigemMov->setText(origem);
    const TDataPacket endereco = VerificarEndereco(origem, false);
    m_cdOrigem = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
}

void TFrmMovimentacaoColetor::SairPPCodProduto()
{
    bool ok = false;
    const qlonglong codigo = LerLeituraProduto(edtPPCodProduto->text()).Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw EManter(QStringLiteral("Código inválido!"));
    edtPPCodProduto->setText(QString::number(codigo));
    const TDataPacket produto = PesquisarProduto(QString::number(codigo), QStringLiteral("%"));
    CarregarEstoque(EdtOrigemMov->text());
    lblPPProduto->setText(produto.texto(0, u"Produto"));
    lblPPEndereco->setText(QStringLiteral("Endereço: ") + ApplyMask(produto.texto(0, u"Localizacao"), vMascaraPicking));
    edtPPLote->setText(cdsOrigem->asString(u"Lote"));
    lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(cdsOrigem->fieldByName(u"DtVencimento")));
    lblPPEstoque->setText(QString::number(cdsOrigem->asInteger(u"QtdEstoque")));
}

void TFrmMovimentacaoColetor::SairPPLote()
{
    edtPPLote->setText(RemoveSpaces(edtPPLote->text()));
    if (cdsOrigem->isEmpty() || !cdsOrigem->locate(QStringLiteral("Lote"), edtPPLote->text()))
        throw EManter(QStringLiteral("Lote inválido!\rO lote informado não existe no endereço de origem."));
    lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(cdsOrigem->fieldByName(u"DtVencimento")));
    lblPPEstoque->setText(QString::number(cdsOrigem->asInteger(u"QtdEstoque")));
}

void TFrmMovimentacaoColetor::SairPPQtdMovimentada()
{
    if (edtPPLote->text().trimmed().isEmpty())
        throw EFocar(edtPPLote, QStringLiteral("Informe o lote!"));
    VerificarQuantidade(edtPPQtdMovimentada);
}

void TFrmMovimentacaoColetor::SairDestinoMov()
{
    EdtDestinoMov->setText(Endereco(EdtDestinoMov));
    const TDataPacket endereco = VerificarEndereco(EdtDestinoMov->text(), false);
    m_cdDestino = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    ExecutarMovimentacao(mdPalletPallet);
}

// ---------------------------------------------------------------------------
// Mode 2: flowrack to pallet

void TFrmMovimentacaoColetor::SairFPFlowrack()
{
    const QString flowrack = Endereco(edtFPFlowrack);
    const TDataPacket endereco = VerificarEndereco(flowrack, true);
    m_cdOrigem = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    const TDataPacket produto = PesquisarProduto(QStringLiteral("%"), flowrack);
    CarregarEstoque(flowrack);
    lblFPProduto->setText(produto.texto(0, u"Produto"));
    lblFPLote->setText(QStringLiteral("Lote: ") + cdsOrigem->asString(u"Lote"));
    lblFPDtVencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(cdsOrigem->fieldByName(u"DtVencimento")));
    lblFPEstoque->setText(QStringLiteral("Estoque: ") + QString::number(cdsOrigem->asInteger(u"QtdEstoque")));
}

void TFrmMovimentacaoColetor::SairFPPallet()
{
    edtFPPallet->setText(Endereco(edtFPPallet));
    const TDataPacket endereco = VerificarEndereco(edtFPPallet->text(), false);
    m_cdDestino = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    ExecutarMovimentacao(mdFlowrackPallet);
}

// ---------------------------------------------------------------------------
// Mode 3: whole pallet (or relocation of a former pallet)

void TFrmMovimentacaoColetor::SairPIOrigem()
{
    const QString origem = Endereco(edtPIOrigem);
    {
        const QSignalBlocker bloqueio(edtPIOrigem);
        edtPIOrigem->setText(origem);
    }
    if (!Realocacao()) {
        // The waiting area is stored lot by lot: it is not moved whole.
        if (origem == AreaEspera)
            throw EManter(TMovimentacaoLote::MsgRetirarEspera);
        VerificarEndereco(origem, false);
        CarregarEstoque(origem);
        return;
    }
    const TDataPacket antigo = TMovimentacaoLote::EnderecoOrigem(origem);
    if (antigo.vazio())
        throw EColetor(QStringLiteral("O Endereço informado não é um Pallet ou já foi transferido!"));
    if (antigo.texto(0, u"Tipo") == QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Pallet!"));
    m_enderecoOrigemAntigo = antigo;
    Label2->setText(QStringLiteral("Itens a Transferir: ") + QString::number(antigo.inteiro(0, u"TotItem")));
}

void TFrmMovimentacaoColetor::SairPIDestino()
{
    edtPIDestino->setText(Endereco(edtPIDestino));
    VerificarEndereco(edtPIDestino->text(), false);
    ExecutarMovimentacao(mdPalletInteiro);
}

// ---------------------------------------------------------------------------
// Mode 4: flowrack to flowrack (or relocation of a former flowrack)

void TFrmMovimentacaoColetor::SairFFOrigem()
{
    const QString origem = Endereco(edtFFOrigem);
    if (!Realocacao()) {
        VerificarEndereco(origem, true);
        return;
    }
    const TDataPacket antigo = TMovimentacaoLote::EnderecoOrigem(origem);
    if (antigo.vazio())
        throw EColetor(QStringLiteral("O Endereço informado não é um Flowrack ou já transferido!"));
    if (antigo.texto(0, u"Tipo") != QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Flowrack!"));
    m_enderecoOrigemAntigo = antigo;
    const TDataPacket produto = TMovimentacaoLote::ProdutoOrigem(antigo.inteiro(0, u"Cod_Prod"));
    Label3->setText(QStringLiteral("Produto: ") + produto.texto(0, u"Descricao"));
    Label5->setText(QStringLiteral("Destino: ") + ApplyMask(produto.texto(0, u"Localizacao"), vMascaraPicking));
    // What the relocation will copy.
    QtdTotalEstoqueFF = static_cast<int>(antigo.inteiro(0, u"TotQtd"));
}

void TFrmMovimentacaoColetor::SairFFCodProduto()
{
    if (Realocacao())
        return;
    bool ok = false;
    const qlonglong codigo = LerLeituraProduto(edtFFCodProduto->text()).Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw EManter(QStringLiteral("Código inválido!"));
    edtFFCodProduto->setText(QString::number(codigo));
    const QString origem = Endereco(edtFFOrigem);
    const TDataPacket produto = PesquisarProduto(QString::number(codigo), QStringLiteral("%"));
    if (produto.texto(0, u"Localizacao") != origem)
        throw EColetor(QStringLiteral(
            "Endereço inválido!\rO flowrack de origem informado não pertence ao produto selecionado!"));
    // Every reservation at the origin counts, also of lots wholly reserved.
    if (TMovimentacaoLote::ProdutoReservadoNoEndereco(CodigoProduto(), origem)) {
        QtdTotalEstoqueFF = 0;
        throw EColetor(TMovimentacaoLote::MsgProdutoReservado);
    }
    CarregarEstoque(origem);
    QtdTotalEstoqueFF = 0;
    for (cdsOrigem->first(); !cdsOrigem->eof(); cdsOrigem->next()) {
        if (cdsOrigem->asInteger(u"QtReservada") != 0) {
            QtdTotalEstoqueFF = 0;
            throw EColetor(TMovimentacaoLote::MsgProdutoReservado);
        }
        QtdTotalEstoqueFF += static_cast<int>(cdsOrigem->asInteger(u"QtdEstoque"));
    }
    cdsOrigem->first();
    lblFFProduto->setText(produto.texto(0, u"Produto"));
    edtFFLote->setText(QString::number(cdsOrigem->recordCount()));
    edtFFQtdMovimentada->setText(QString::number(QtdTotalEstoqueFF));
    edtFFDestino->setFocus(Qt::OtherFocusReason);
}

void TFrmMovimentacaoColetor::SairFFDestino()
{
    try {
        const QString destino = Endereco(edtFFDestino);
        qint64 produto = CodigoProduto();
        if (Realocacao()) {
            QString esperado = Label5->text();
            esperado = SemPontos(esperado.mid(esperado.indexOf(QLatin1Char(':')) + 1));
            if (destino != NormalizeAddressCode(esperado)) {
                edtFFDestino->clear();
                throw EColetor(QStringLiteral("Endereço inválido!") + esperado + QStringLiteral("\r")
                               + QStringLiteral("O flowrack de destino informado não pertence ao produto selecionado!"));
            }
            produto = m_enderecoOrigemAntigo.vazio() ? 0 : m_enderecoOrigemAntigo.inteiro(0, u"Cod_Prod");
        }
        VerificarEndereco(destino, true);
        // The destination may not be another product's picking address.
        const TDataPacket donos = TProduto::Pesquisar(QString(), QString(), destino);
        for (int i = 0; i < donos.quantidade(); ++i) {
            if (donos.texto(i, u"nmEndereco") != destino || donos.inteiro(i, u"cdProduto") == produto)
                continue;
            throw EColetor(QStringLiteral("O endereço informado(") + ApplyMask(destino, vMascaraPicking)
                           + QStringLiteral(") já está vinculado ao produto!\r\n\r\nCódigo: ")
                           + QString::number(donos.inteiro(i, u"cdProduto")) + QStringLiteral("\r\nProduto: ")
                           + donos.texto(i, u"nmProduto"));
        }
        edtFFOrigem->setFocus(Qt::OtherFocusReason);
        ExecutarMovimentacao(mdFlowrackFlowrack);
    } catch (const EFocar &) {
        throw;
    } catch (const EColetor &e) {
        // Both addresses start again.
        edtFFDestino->clear();
        throw EFocar(edtFFOrigem, e.mensagem(), true);
    }
}

// ---------------------------------------------------------------------------
// Mode 5: storage of waiting-area goods

void TFrmMovimentacaoColetor::SairCodProduto()
{
    const TLeituraProduto leitura = LerLeituraProduto(edtCodProduto->text());
    bool ok = false;
    const qlonglong codigo = leitura.Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw EManter(QStringLiteral("Código de Produto inválido!"));
    edtCodProduto->setText(QString::number(codigo));
    const TDataPacket produto =
        PesquisarProduto(QString::number(codigo), QStringLiteral("%"), QStringLiteral("Produto não cadastrado!"));
    // The product found: an EAN scanned is not a product code.
    const qint64 cdProduto = CodigoProduto();
    lblProduto->setText(produto.texto(0, u"Produto"));
    const QString picking = produto.texto(0, u"Localizacao");
    lblEndereco->setText(picking.isEmpty() ? QStringLiteral("SEM ENDEREÇO")
                                           : QStringLiteral("Endereço: ") + ApplyMask(picking, vMascaraPicking));
    const QVariant total = TMovimentacaoLote::TotalPicking(cdProduto, picking);
    if (EhNulo(total) || total.toLongLong() == 0)
        lblZerado->setText(QStringLiteral("ZERADO"));
    else if (total.toLongLong() < 0)
        lblZerado->setText(QStringLiteral("NEGATIVO"));
    else
        lblZerado->setText(QString::number(total.toLongLong()));

    const TDataPacket lotes = TMovimentacaoLote::LotesEspera(cdProduto);
    if (lotes.vazio())
        throw EColetor(QStringLiteral("Produto sem estoque disponível na área de espera!"));
    cdsLotes->carregar(lotes);
    cdsLotes->setIndexFieldNames(QStringLiteral("Lote"));
    {
        const QSignalBlocker bloqueio(cbbLote);
        cbbLote->clear();
        for (cdsLotes->first(); !cdsLotes->eof(); cdsLotes->next())
            // The lot rides along as the item's data: the text is for the eye.
            cbbLote->addItem(Data(cdsLotes->fieldByName(u"DtVencimento")) + QStringLiteral(" | ")
                                 + cdsLotes->asString(u"Lote"),
                             cdsLotes->asString(u"Lote"));
    }
    cbbLote->setCurrentIndex(leitura.GS1 ? IndiceLoteGS1(cbbLote, *leitura.GS1, QStringLiteral(
                                                 "O lote %1 não tem estoque na área de espera para este produto!"))
                                         : 0);
    cbbLoteChange();
    if (leitura.GS1 && cdsLotes->locate(QStringLiteral("Lote"), leitura.GS1->Lote))
        AvisarValidade(*leitura.GS1, cdsLotes->fieldByName(u"DtVencimento"));
    // Nothing to choose: the typed digits belong to the quantity.
    if (cbbLote->count() == 1)
        edtQtdMovimentada->setFocus(Qt::OtherFocusReason);
}

void TFrmMovimentacaoColetor::cbbLoteChange()
{
    if (cbbLote->currentIndex() < 0 || cdsLotes->isEmpty())
        return;
    const QString lote = cbbLote->currentData().toString();
    if (cdsLotes->locate(QStringLiteral("Lote"), lote))
        lblEstoque->setText(QString::number(cdsLotes->asInteger(u"Estoque")));
}

void TFrmMovimentacaoColetor::SairQtdMovimentada()
{
    // What is no number counts as 0, refused as such; a letter is never dropped.
    const qint64 quantidade = QuantidadeDoCampo(edtQtdMovimentada, MsgQuantidadeZero, {.vaziaZero = true});
    if (quantidade <= 0)
        throw EColetor(MsgQuantidadeZero);
    const qlonglong estoque = InteiroAtual(cdsLotes, u"Estoque");
    if (quantidade > estoque) {
        QString mensagem = QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade "
                                          "disponível.\r\rPallet: 99.999.999");
        if (lblEstoque->isVisibleTo(TbArmazenagem))
            mensagem += QStringLiteral("\rQtd. Estoque: ") + QString::number(estoque);
        throw EColetor(mensagem);
    }
}

void TFrmMovimentacaoColetor::SairLocalizacao()
{
    edtLocalizacao->setText(Endereco(edtLocalizacao));
    const QString destino = edtLocalizacao->text();
    if (TPlataforma::atual().sobDepurador())
        GravarArquivoComandos(QStringLiteral("MovtoArmazenagem.Txt"),
                              TMovimentacaoLote::TextoDestinoArmazenagem(destino, CodigoProduto()));
    const TDataPacket linhas = TMovimentacaoLote::DestinoArmazenagem(destino, CodigoProduto());
    if (linhas.vazio()) {
        PlayErrorSound();
        throw EColetor(MsgLocalizacaoInvalida);
    }
    if (linhas.inteiro(0, u"Status") != 0)
        throw EColetor(MsgEnderecoBloqueado);
    const QString lote = TextoAtual(cdsLotes, u"Lote");
    if (linhas.texto(0, u"Tipo") == QLatin1String("picking")) {
        if (PickingProduto() != linhas.texto(0, u"Localizacao"))
            throw EColetor(MsgPickingDeOutro);
    } else if (linhas.inteiro(0, u"CdEnderecoTipo") == 2) {
        for (int i = 0; i < linhas.quantidade(); ++i) {
            if (linhas.inteiro(i, u"CdProduto") != CodigoProduto() || linhas.texto(i, u"Lote").isEmpty())
                continue;
            if (linhas.texto(i, u"Lote") != lote)
                throw EColetor(MsgLoteDiferente);
        }
    }
    m_destinoArmazenagem = linhas;
    m_cdDestino = static_cast<int>(linhas.inteiro(0, u"cdEndereco"));
    try {
        ExecutarMovimentacao(mdArmazenagem);
    } catch (const EFocar &) {
        throw;
    } catch (const EColetor &e) {
        throw EFocar(edtCodProduto, e.mensagem());
    }
}

// ---------------------------------------------------------------------------
// Mode 6: the waiting area's stock

void TFrmMovimentacaoColetor::CarregarConsultaEspera()
{
    cdsEstoque->carregar(TEstoqueEspera::ListarEstoque(QStringLiteral("%"), QStringLiteral("%")));
    m_gridEstoque->aplicarLarguras(dbgEstoque);
}

// ---------------------------------------------------------------------------
// Cross-docking face

void TFrmMovimentacaoColetor::SairCdProdRetCross()
{
    const TLeituraProduto leitura = LerLeituraProduto(EdtCdProdRetCross->text());
    bool ok = false;
    const qlonglong codigo = leitura.Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw EManter(QStringLiteral("Código de Produto inválido!"));
    edtCodProduto->setText(QString::number(codigo));
    const TDataPacket produto =
        PesquisarProduto(QString::number(codigo), QStringLiteral("%"), QStringLiteral("Produto não cadastrado!"));
    LblProdRetCross->setText(produto.texto(0, u"Produto"));
    const QString picking = produto.texto(0, u"Localizacao");
    LblEndProdRetCross->setText(picking.isEmpty() ? QStringLiteral("SEM ENDEREÇO")
                                                  : QStringLiteral("Endereço: ") + ApplyMask(picking, vMascaraPicking));
    const TDataPacket lotes = TMovimentacaoLote::EstoqueCrossDocking(CodigoProduto());
    cdsCross->carregar(lotes);
    const qlonglong pick = lotes.vazio() ? 0 : lotes.inteiro(0, u"EstPick");
    if (pick == 0)
        LblEstPickRetCross->setText(QStringLiteral("ZERADO"));
    else if (pick < 0)
        LblEstPickRetCross->setText(QStringLiteral("NEGATIVO"));
    else
        LblEstPickRetCross->setText(QString::number(pick));
    qlonglong soma = 0;
    {
        const QSignalBlocker bloqueio(CbLoteRetCross);
        CbLoteRetCross->clear();
        for (int i = 0; i < lotes.quantidade(); ++i) {
            CbLoteRetCross->addItem(Data(lotes.valor(i, u"DtVencimento")) + QStringLiteral(" | ")
                                        + lotes.texto(i, u"NmLote"),
                                    lotes.texto(i, u"NmLote"));
            soma += lotes.inteiro(i, u"QtLote");
        }
    }
    EdtEstLoteRetCross->setText(QString::number(soma));
    EdtQtLoteRetCros->clear();
    if (leitura.GS1) {
        int indice = -1;
        try {
            indice = IndiceLoteGS1(CbLoteRetCross, *leitura.GS1,
                                   QStringLiteral("O lote %1 não tem estoque em cross docking para este produto!"));
        } catch (const EColetor &) {
            // The whole scan is refused: nothing of this product stays shown.
            LimparCross();
            throw;
        }
        CbLoteRetCross->setCurrentIndex(indice);
        CbLoteRetCrossChange();
        if (cdsCross->locate(QStringLiteral("NmLote"), leitura.GS1->Lote))
            AvisarValidade(*leitura.GS1, cdsCross->fieldByName(u"DtVencimento"));
    } else if (CbLoteRetCross->count() > 0) {
        CbLoteRetCross->setCurrentIndex(0);
        CbLoteRetCrossChange();
    }
}

void TFrmMovimentacaoColetor::CbLoteRetCrossChange()
{
    if (CbLoteRetCross->currentIndex() < 0)
        return;
    const QString lote = CbLoteRetCross->currentData().toString();
    if (cdsCross->locate(QStringLiteral("NmLote"), lote))
        EdtQtLoteRetCros->setText(QString::number(cdsCross->asInteger(u"QtLote")));
    else
        EdtQtLoteRetCros->setText(QStringLiteral("NAUM"));
}

void TFrmMovimentacaoColetor::SairQtMovRetCross()
{
    const qint64 quantidade = QuantidadeDoCampo(EdtQtMovRetCross, MsgQuantidadeZero, {.vaziaZero = true});
    if (quantidade <= 0)
        throw EColetor(MsgQuantidadeZero);
    bool ok = false;
    const int disponivel = EdtQtLoteRetCros->text().trimmed().toInt(&ok);
    if (quantidade > (ok ? disponivel : 0))
        throw EColetor(TMovimentacaoLote::MsgCrossIndisponivel);
}

void TFrmMovimentacaoColetor::SairDestinoCross()
{
    EdtDestinoCross->setText(Endereco(EdtDestinoCross));
    const QString destino = EdtDestinoCross->text();
    if (TPlataforma::atual().sobDepurador())
        GravarArquivoComandos(QStringLiteral("MovtoCrossDocking.Sql"),
                              TMovimentacaoLote::TextoDestinoCrossDocking(destino, CodigoProduto()));
    const TDataPacket linhas = TMovimentacaoLote::DestinoCrossDocking(destino, CodigoProduto());
    if (linhas.vazio()) {
        PlayErrorSound();
        throw EColetor(MsgLocalizacaoInvalida);
    }
    if (linhas.inteiro(0, u"Status") != 0)
        throw EColetor(MsgEnderecoBloqueado);
    const QString lote = CbLoteRetCross->currentData().toString();
    const qlonglong tipo = linhas.inteiro(0, u"cdEnderecoTipo");
    if (tipo == 1) {
        if (linhas.inteiro(0, u"cdProduto") != CodigoProduto())
            throw EColetor(MsgPickingDeOutro);
    } else if (tipo == 2) {
        for (int i = 0; i < linhas.quantidade(); ++i) {
            const QString outro = linhas.texto(i, u"nmLote");
            if (!outro.isEmpty() && outro != lote)
                throw EColetor(MsgLoteDiferente);
        }
    }
    m_destinoCross = linhas;
    try {
        MoverCrossDocking();
    } catch (const EColetor &e) {
        throw EFocar(EdtCdProdRetCross, e.mensagem());
    }
}

void TFrmMovimentacaoColetor::MoverCrossDocking()
{
    if (!ValidarMovimentacao(mdCrossDocking))
        return;
    const QString lote = CbLoteRetCross->currentData().toString();
    if (!cdsCross->locate(QStringLiteral("NmLote"), lote))
        throw EColetor(TMovimentacaoLote::MsgCrossIndisponivel);
    const int cdLote = static_cast<int>(cdsCross->asInteger(u"CdLote"));
    const int quantidade = EdtQtMovRetCross->text().trimmed().toInt();
    const QString destino = EdtDestinoCross->text();
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    const QString texto = TMovimentacaoLote::RoteiroCrossDocking(cdLote, quantidade, destino, usuario);
    GravarArquivoComandos(QStringLiteral("MovimentacaoCrossDocking.Sql"), texto);
    RegistrarLogTela(QStringLiteral("Executando o comando SQL no Banco: ") + texto);
    TMovimentacaoLote::MoverCrossDocking(cdLote, quantidade, destino, usuario);
    RegistrarLogTela(QStringLiteral("Movimentação finalizada. Tipo de Movimentação: ") + ItemTipo(mdCrossDocking));
    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), MsgSucesso, TIcone::Informacao, TBotoes::Ok);
    LimparCross();
    EdtCdProdRetCross->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Validation and execution

QString TFrmMovimentacaoColetor::ItemTipo(int modo) const
{
    if (modo == mdCrossDocking)
        return PageControl1->tabText(0);
    return cbbTipoMovimentacao->itemText(modo);
}

bool TFrmMovimentacaoColetor::ValidarMovimentacao(int modo)
{
    RegistrarLogTela(QStringLiteral("Iniciando validações."));
    vlMensagem = QStringLiteral("Confirmar movimentação?\r");
    auto linha = [this](const QString &texto) { vlMensagem += QLatin1Char('\r') + texto; };

    switch (modo) {
    case mdPalletFlowrack:
        vlOrigem = edtPFConfirmarPallet->text();
        vlDestino = Endereco(edtPFConfirmarFlowrack);
        vlQuantidade = edtPFQtdMovimentada->text();
        linha(QStringLiteral("Produto: ") + lblPFProduto->text());
        linha(lblPFLote->text());
        break;
    case mdPalletPallet:
        vlOrigem = EdtOrigemMov->text();
        vlDestino = EdtDestinoMov->text();
        vlQuantidade = edtPPQtdMovimentada->text();
        linha(QStringLiteral("Produto: ") + lblPPProduto->text());
        linha(QStringLiteral("Lote: ") + edtPPLote->text());
        break;
    case mdFlowrackPallet:
        vlOrigem = Endereco(edtFPFlowrack);
        vlDestino = edtFPPallet->text();
        vlQuantidade = edtFPQtdMovimentada->text();
        linha(QStringLiteral("Produto: ") + lblFPProduto->text());
        linha(lblFPLote->text());
        break;
    case mdPalletInteiro:
        vlOrigem = edtPIOrigem->text();
        vlDestino = edtPIDestino->text();
        vlQuantidade.clear();
        linha(QStringLiteral("Todos os produtos entre:"));
        break;
    case mdFlowrackFlowrack:
        vlOrigem = Endereco(edtFFOrigem);
        vlDestino = Endereco(edtFFDestino);
        vlQuantidade = QString::number(QtdTotalEstoqueFF);
        if (Realocacao()) {
            linha(QStringLiteral("Transferencia Entre FlowRack "));
        } else {
            linha(QStringLiteral("Produto: ") + lblFFProduto->text());
            linha(QStringLiteral("Quantidade de lotes: ") + edtFFLote->text());
        }
        break;
    case mdArmazenagem:
        vlOrigem = QStringLiteral("99.999.999");
        vlDestino = edtLocalizacao->text();
        vlQuantidade = edtQtdMovimentada->text();
        vlMensagem = QStringLiteral("Confirmar Movimentação?");
        linha(QStringLiteral("Produto: ") + NomeProduto());
        linha(QStringLiteral("Lote: ") + TextoAtual(cdsLotes, u"Lote"));
        break;
    case mdCrossDocking:
        vlOrigem = QStringLiteral("CrossDocking");
        vlDestino = TEndereco::FormatarEndereco(EdtDestinoCross->text(), QString());
        vlQuantidade = EdtQtMovRetCross->text();
        linha(QStringLiteral("Produto: ") + LblProdRetCross->text());
        linha(CbLoteRetCross->currentData().toString());
        break;
    default:
        return false;
    }

    if (SemPontos(vlOrigem) == AreaEspera && SemPontos(vlDestino) == AreaEspera) {
        ShowWarning(QStringLiteral("Não é possível realizar a movimentação da Área de Espera para Área de Espera."));
        // After the field check has moved the focus on.
        QPointer<QLineEdit> campo = edtLocalizacao;
        auto focar = [campo] {
            if (campo) {
                campo->setFocus(Qt::OtherFocusReason);
                campo->selectAll();
            }
        };
        focar();
        QTimer::singleShot(0, edtLocalizacao, focar);
        return false;
    }
    if (vlOrigem.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Por favor, informe o Endereço de Origem!"));
    if (vlDestino.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Por favor, informe o Endereço de Destino!"));

    auto formatado = [](const QString &endereco) {
        return SemPontos(endereco) == AreaEspera ? QStringLiteral("Área de Espera")
                                                 : TEndereco::FormatarEndereco(endereco, QString());
    };
    linha(QStringLiteral("End. Origem: ") + formatado(vlOrigem));
    linha(QStringLiteral("End. Destino: ") + formatado(vlDestino));

    // The whole pallet moves what stands there: no quantity.
    if (modo != mdPalletInteiro) {
        bool ok = false;
        const int quantidade = vlQuantidade.trimmed().toInt(&ok);
        if (!ok || quantidade < 1)
            throw EColetor(QStringLiteral("Quantidade Inválida para movimentação!"));
        linha((modo == mdFlowrackFlowrack ? QStringLiteral("Quantidade de estoque: ") : QStringLiteral("Quantidade: "))
              + vlQuantidade);
    }

    // Checks on what stands at the destination (stock face).
    switch (modo) {
    case mdPalletPallet:
    case mdFlowrackPallet: {
        QLineEdit *destino = modo == mdPalletPallet ? EdtDestinoMov : edtFPPallet;
        if (TPlataforma::atual().sobDepurador())
            GravarArquivoComandos(QStringLiteral("ValidaPallet2.Txt"),
                                  TMovimentacaoLote::TextoOutroLoteNoDestino(CodigoProduto(), vlDestino,
                                                                            TextoAtual(cdsOrigem, u"Lote")));
        if (vlDestino != AreaEspera
            && TMovimentacaoLote::OutroLoteNoDestino(CodigoProduto(), vlDestino, TextoAtual(cdsOrigem, u"Lote"))) {
            destino->clear();
            destino->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral(
                "Movimentação inválida!\rO Pallet de destino já possui um Lote diferente deste mesmo produto"));
        }
        break;
    }
    case mdArmazenagem: {
        const QString lote = TextoAtual(cdsLotes, u"Lote");
        for (int i = 0; i < m_destinoArmazenagem.quantidade(); ++i) {
            const QString outro = m_destinoArmazenagem.texto(i, u"Lote");
            if (!outro.isEmpty() && outro != lote && m_destinoArmazenagem.inteiro(i, u"CdEnderecoTipo") == 2) {
                edtLocalizacao->setFocus(Qt::OtherFocusReason);
                throw EColetor(MsgLoteDiferente);
            }
        }
        break;
    }
    case mdPalletInteiro:
        if (TMovimentacaoLote::EnderecoOcupado(vlDestino)) {
            edtPIDestino->clear();
            edtPIDestino->setFocus(Qt::OtherFocusReason);
            throw EColetor(TMovimentacaoLote::MsgDestinoPalletOcupado);
        }
        break;
    case mdFlowrackFlowrack:
        if (TMovimentacaoLote::EnderecoOcupado(vlDestino)) {
            edtFFDestino->clear();
            edtFFDestino->setFocus(Qt::OtherFocusReason);
            throw EColetor(TMovimentacaoLote::MsgDestinoPickingOcupado);
        }
        break;
    default:
        break;
    }

    // Expired goods: never to a picking address, where they would be
    // picked; elsewhere the question says so, and the operator hears it.
    try {
        m_loteVencido = TValidade::ValidarDestino(VencimentoMovido(modo), SemPontos(vlDestino));
        if (m_loteVencido)
            vlMensagem += QStringLiteral("\r\r") + TValidade::AvisoVencido;
    } catch (const EColetor &e) {
        PlayErrorSound();
        // Another destination is scanned; what was checked before stays.
        throw EFocar(CampoDestino(modo), e.mensagem(), true);
    }
    RegistrarLogTela(QStringLiteral("Validações concluídas."));
    return true;
}

QLineEdit *TFrmMovimentacaoColetor::CampoDestino(int modo) const
{
    switch (modo) {
    case mdPalletFlowrack:
        return edtPFConfirmarFlowrack;
    case mdPalletPallet:
        return EdtDestinoMov;
    case mdFlowrackPallet:
        return edtFPPallet;
    case mdPalletInteiro:
        return edtPIDestino;
    case mdFlowrackFlowrack:
        return edtFFDestino;
    case mdArmazenagem:
        return edtLocalizacao;
    case mdCrossDocking:
        return EdtDestinoCross;
    default:
        return nullptr;
    }
}

QDate TFrmMovimentacaoColetor::VencimentoMovido(int modo) const
{
    switch (modo) {
    case mdPalletFlowrack:
    case mdPalletPallet:
    case mdFlowrackPallet:
        return cdsOrigem->isEmpty() ? QDate() : cdsOrigem->asDate(u"DtVencimento");
    case mdPalletInteiro:
    case mdFlowrackFlowrack:
        // Everything at the origin goes: its earliest lot decides.
        return TValidade::MenorVencimento(SemPontos(vlOrigem));
    case mdArmazenagem:
        return cdsLotes->isEmpty() ? QDate() : cdsLotes->asDate(u"DtVencimento");
    case mdCrossDocking:
        return cdsCross->locate(QStringLiteral("NmLote"), CbLoteRetCross->currentData().toString())
                   ? cdsCross->asDate(u"DtVencimento")
                   : QDate();
    default:
        return {};
    }
}

void TFrmMovimentacaoColetor::ExecutarMovimentacao(int modo)
{
    if (!ValidarMovimentacao(modo))
        return;
    const QString item = ItemTipo(modo);
    RegistrarLogTela(QStringLiteral("Iniciando Movimentação. Tipo de Movimentação: ") + item);
    if (m_loteVencido)
        PlayErrorSound();

    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), vlMensagem, TIcone::Pergunta, TBotoes::SimNaoPadraoSim)
        != TResposta::Sim) {
        QWidget *foco = nullptr;
        if (cbbTipoMovimentacao->isEnabled()) {
            cbbTipoMovimentacao->setFocus(Qt::OtherFocusReason);
            cbbTipoMovimentacaoChange();
            foco = ProximoControle(PgcMovimentacao->currentWidget(), nullptr);
        }
        RegistrarLogTela(QStringLiteral("Movimentação cancelada. Tipo de Movimentação: ") + item);
        if (foco)
            throw EFocar(foco, QStringLiteral("Movimentação cancelada!"));
        throw EColetor(QStringLiteral("Movimentação cancelada!"));
    }

    // Checked again after the question: a stop now records nothing.
    if (!ValidarMovimentacao(modo))
        return;

    if (modo == mdPalletInteiro || modo == mdFlowrackFlowrack)
        ExecutarLote(modo);
    else
        RegistrarMovimento(modo);

    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), MsgSucesso, TIcone::Informacao, TBotoes::Ok);
    if (!Realocacao()) {
        cbbTipoMovimentacaoChange();
        return;
    }
    // Relocation: the page again, from the origin.
    if (modo == mdPalletInteiro) {
        edtPIOrigem->clear();
        edtPIDestino->clear();
        edtPIOrigem->setFocus(Qt::OtherFocusReason);
    } else {
        edtFFOrigem->clear();
        edtFFCodProduto->clear();
        lblFFProduto->setText(QStringLiteral("..."));
        edtFFLote->clear();
        edtFFQtdMovimentada->clear();
        edtFFDestino->clear();
        edtFFOrigem->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmMovimentacaoColetor::RegistrarMovimento(int modo)
{
    int cdOrigem = m_cdOrigem;
    int tipoOrigem = TEstoqueTipo::Producao;
    int tipoDestino = TEstoqueTipo::Producao;
    int cdLote = 0;
    int quantidade = 0;
    switch (modo) {
    case mdPalletFlowrack:
        // The proposed pallet may be the waiting area.
        cdOrigem = static_cast<int>(InteiroAtual(cdsOrigem, u"cdEndereco"));
        if (TextoAtual(cdsOrigem, u"Localizacao") == AreaEspera)
            tipoOrigem = TEstoqueTipo::Espera;
        quantidade = edtPFQtdMovimentada->text().trimmed().toInt();
        cdLote = static_cast<int>(InteiroAtual(cdsOrigem, u"cdLote"));
        break;
    case mdPalletPallet:
        if (EdtDestinoMov->text() == AreaEspera)
            tipoDestino = TEstoqueTipo::Espera;
        quantidade = edtPPQtdMovimentada->text().trimmed().toInt();
        cdLote = static_cast<int>(InteiroAtual(cdsOrigem, u"cdLote"));
        break;
    case mdFlowrackPallet:
        if (edtFPPallet->text() == AreaEspera)
            tipoDestino = TEstoqueTipo::Espera;
        quantidade = edtFPQtdMovimentada->text().trimmed().toInt();
        cdLote = static_cast<int>(InteiroAtual(cdsOrigem, u"cdLote"));
        break;
    case mdArmazenagem: {
        const TDataPacket espera = TMovimentacaoLote::Endereco(AreaEspera);
        cdOrigem = espera.vazio() ? 0 : static_cast<int>(espera.inteiro(0, u"cdEndereco"));
        tipoOrigem = TEstoqueTipo::Espera;
        cdLote = static_cast<int>(InteiroAtual(cdsLotes, u"cdLote"));
        quantidade = edtQtdMovimentada->text().trimmed().toInt();
        break;
    }
    default:
        return;
    }
    ObjEnderecoorig->setCodigo(cdOrigem);
    ObjEnderecoDest->setCodigo(m_cdDestino);
    try {
        TMovEstoque mov(CodigoProduto(), cdOrigem, m_cdDestino, cdLote, quantidade, tipoOrigem, tipoDestino,
                        vMascaraPicking, vgUsuario ? vgUsuario->Codigo() : 0);
        mov.Registrar();
    } catch (const EColetor &e) {
        if (e.exato())
            throw;
        throw EColetor(QStringLiteral("ERRO: ") + e.mensagem());
    }
}

void TFrmMovimentacaoColetor::ExecutarLote(int modo)
{
    const QString usuario = vgUsuario ? vgUsuario->Nome() : QString();
    const QString origem = vlOrigem;
    const QString destino = vlDestino;
    QString texto;
    if (Realocacao())
        texto = TMovimentacaoLote::RoteiroRealocar(origem, destino, usuario);
    else if (modo == mdPalletInteiro)
        texto = TMovimentacaoLote::RoteiroPalletInteiro(origem, destino, usuario);
    else
        texto = TMovimentacaoLote::RoteiroFlowrack(CodigoProduto(), origem, destino, usuario);
    GravarArquivoComandos(QStringLiteral("MovimentacaoEstoq.Sql"), texto);
    RegistrarLogTela(QStringLiteral("Executando o comando SQL no Banco: ") + texto);

    if (Realocacao()) {
        if (TMovimentacaoLote::Realocar(origem, destino, usuario) == 0)
            throw EColetor(modo == mdPalletInteiro
                               ? QStringLiteral("O Endereço informado não é um Pallet ou já foi transferido!")
                               : QStringLiteral("O Endereço informado não é um Flowrack ou já transferido!"));
    } else if (modo == mdPalletInteiro) {
        TMovimentacaoLote::MoverPalletInteiro(origem, destino, usuario);
    } else {
        TMovimentacaoLote::MoverFlowrack(CodigoProduto(), origem, destino, usuario);
    }
    RegistrarLogTela(QStringLiteral("Movimentação finalizada. Tipo de Movimentação: ") + ItemTipo(modo));
}

void TFrmMovimentacaoColetor::GravarArquivoComandos(const QString &arquivo, const QString &texto)
{
    // A record for the operator: it never stops the move.
    QFile f(TPlataforma::atual().pastaTrabalho() + arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(texto.toUtf8());
}
