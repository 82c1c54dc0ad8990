#include "frmentradacadastrarcoletorprodutos.h"

#include "datacampo.h"
#include "entrada.h"
#include "erros.h"
#include "frmentradacadastrarcoletor.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmprodutocadastrarcoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "janelaprincipal.h"
#include "leituraproduto.h"
#include "lote.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "transacao.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor Verde(53, 255, 53);
const QColor Amarelo(255, 255, 81);

QPointer<TfrmEntradaCadastrarColetorProdutos> &instancia()
{
    static QPointer<TfrmEntradaCadastrarColetorProdutos> tela;
    return tela;
}

QLineEdit *campoData(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Day, month and two-digit year.
    e->setInputMask(QStringLiteral("00/00/00;_"));
    return e;
}

QLineEdit *campoQuantidade(const char *nome, const QString &dica, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setToolTip(dica);
    // No length cut: a longer scan is refused whole by the quantity reader.
    return e;
}

// A blank field counts as 0; the count is an integer, sign and all.
qint64 quantidadeDoCampo(QLineEdit *campo, const QString &mensagem)
{
    return QuantidadeDoCampo(campo, mensagem, {.vaziaZero = true, .sinal = true});
}

// Counts this screen's own work, so that a dialog it opens is not taken for
// the operator leaving the screen.
class TOcupado
{
public:
    explicit TOcupado(int &n) : m_n(n) { ++m_n; }
    ~TOcupado() { --m_n; }
    TOcupado(const TOcupado &) = delete;
    TOcupado &operator=(const TOcupado &) = delete;

private:
    int &m_n;
};
} // namespace

TfrmEntradaCadastrarColetorProdutos::TfrmEntradaCadastrarColetorProdutos(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmEntradaCadastrarColetorProdutos"));
    setWindowTitle(QStringLiteral("Cadastrar Entrada - Produtos"));
    MontarTela();
    Desabilitar();
    LimparProduto();
}

TfrmEntradaCadastrarColetorProdutos::~TfrmEntradaCadastrarColetorProdutos()
{
    // The sub-screens hold the receiving too: they go with this screen.
    for (QWidget *w : {static_cast<QWidget *>(m_lotes.data()), static_cast<QWidget *>(m_segregado.data()),
                       static_cast<QWidget *>(m_devolucao.data())}) {
        if (w)
            w->deleteLater();
    }
}

void TfrmEntradaCadastrarColetorProdutos::Registrar()
{
    TfrmEntradaCadastrarColetor::TConferencia c;
    c.abrir = [](TfrmEntradaCadastrarColetor &, TEntrada &entrada, int codigoSegregado) {
        QPointer<TfrmEntradaCadastrarColetorProdutos> &tela = instancia();
        if (!tela)
            tela = new TfrmEntradaCadastrarColetorProdutos;
        tela->Definir(&entrada, codigoSegregado);
        tela->Exibir();
        if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
            janela->MostrarTela(tela);
        else
            tela->show();
        if (tela->EdtCodProd->isEnabled())
            tela->EdtCodProd->setFocus(Qt::OtherFocusReason);
    };
    c.liberar = [] {
        if (TfrmEntradaCadastrarColetorProdutos *tela = instancia()) {
            instancia() = nullptr;
            // It holds the receiving as it was: gone with the old type.
            tela->LiberarObjetos();
            tela->hide();
            tela->deleteLater();
        }
    };
    TfrmEntradaCadastrarColetor::DefinirConferencia(std::move(c));
}

TfrmEntradaCadastrarColetorProdutos *TfrmEntradaCadastrarColetorProdutos::Instancia()
{
    return instancia();
}

TfrmEntradaCadastrarColetorLotes *TfrmEntradaCadastrarColetorProdutos::TelaLotes() const
{
    return m_lotes;
}

TfrmEntradaCadastrarColetorSegregado *TfrmEntradaCadastrarColetorProdutos::TelaSegregado() const
{
    return m_segregado;
}

TfrmEntradaCadastrarColetorDevolucao *TfrmEntradaCadastrarColetorProdutos::TelaDevolucao() const
{
    return m_devolucao;
}

TfrmProdutoCadastrarColetor *TfrmEntradaCadastrarColetorProdutos::TelaProduto() const
{
    return m_produto;
}

// ---------------------------------------------------------------------------
// Layout

void TfrmEntradaCadastrarColetorProdutos::MontarTela()
{
    pgcProdutos = new QTabWidget(this);
    pgcProdutos->setObjectName(QStringLiteral("pgcProdutos"));
    pgProduto = new QWidget;
    pgProduto->setObjectName(QStringLiteral("pgProduto"));

    EdtCodProd = new QLineEdit(pgProduto);
    EdtCodProd->setObjectName(QStringLiteral("EdtCodProd"));
    // Room for a whole GS1 scan.
    EdtCodProd->setMaxLength(200);
    edtLote = new QLineEdit(pgProduto);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    edtLote->setMaxLength(200);
    Maiusculas(edtLote);
    edtDataFabricacao = campoData("edtDataFabricacao", pgProduto);
    lblDataFabricacao = Rotulo(QStringLiteral("Dt. Fabricação"), edtDataFabricacao, pgProduto);
    lblDataFabricacao->setObjectName(QStringLiteral("lblDataFabricacao"));
    edtDataVencimento = campoData("edtDataVencimento", pgProduto);
    lblDataVencimento = Rotulo(QStringLiteral("Dt. Vencimento"), edtDataVencimento, pgProduto);
    lblDataVencimento->setObjectName(QStringLiteral("lblDataVencimento"));
    edtQtdCaixa = campoQuantidade("edtQtdCaixa", QStringLiteral("Quantidade de Caixas"), pgProduto);
    lblMais = new QLabel(QStringLiteral("+"), pgProduto);
    lblMais->setObjectName(QStringLiteral("lblMais"));
    edtQtdUnidade = campoQuantidade("edtQtdUnidade", QStringLiteral("Quantidade de Unidades"), pgProduto);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), pgProduto);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setToolTip(QStringLiteral("Inserir"));
    // Enter after the quantities inserts.
    btnInserir->setAutoDefault(true);
    btnEditar = new QToolButton(pgProduto);
    btnEditar->setObjectName(QStringLiteral("btnEditar"));
    btnEditar->setText(QStringLiteral("P"));
    btnEditar->setToolTip(QStringLiteral("Editar Produto"));
    btnEditar->setFocusPolicy(Qt::NoFocus);
    btnLotes = new QToolButton(pgProduto);
    btnLotes->setObjectName(QStringLiteral("btnLotes"));
    btnLotes->setText(QStringLiteral("L"));
    btnLotes->setToolTip(QStringLiteral("Editar Lote"));
    btnLotes->setFocusPolicy(Qt::NoFocus);
    lblProduto = new QLabel(pgProduto);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    lblEmbalagem = new QLabel(pgProduto);
    lblEmbalagem->setObjectName(QStringLiteral("lblEmbalagem"));
    lblVolume = new QLabel(pgProduto);
    lblVolume->setObjectName(QStringLiteral("lblVolume"));
    lblLiquido = new QLabel(pgProduto);
    lblLiquido->setObjectName(QStringLiteral("lblLiquido"));
    lblEndereco = new QLabel(pgProduto);
    lblEndereco->setObjectName(QStringLiteral("lblEndereco"));

    auto *g = new QGridLayout(pgProduto);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    g->addWidget(Rotulo(QStringLiteral("Código"), EdtCodProd, pgProduto), 0, 0);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(EdtCodProd, 1);
    linhaCodigo->addWidget(btnEditar);
    g->addLayout(linhaCodigo, 0, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Lote"), edtLote, pgProduto), 1, 0);
    auto *linhaLote = new QHBoxLayout;
    linhaLote->setSpacing(2);
    linhaLote->addWidget(edtLote, 1);
    linhaLote->addWidget(btnLotes);
    g->addLayout(linhaLote, 1, 1, 1, 3);
    auto *datas = new QGridLayout;
    datas->setVerticalSpacing(1);
    datas->addWidget(lblDataFabricacao, 0, 0);
    datas->addWidget(lblDataVencimento, 0, 1);
    datas->addWidget(edtDataFabricacao, 1, 0);
    datas->addWidget(edtDataVencimento, 1, 1);
    g->addLayout(datas, 2, 0, 1, 4);
    auto *quantidades = new QGridLayout;
    quantidades->setVerticalSpacing(1);
    quantidades->addWidget(Rotulo(QStringLiteral("Qt. Cxa."), edtQtdCaixa, pgProduto), 0, 0);
    quantidades->addWidget(Rotulo(QStringLiteral("Qt. Unid."), edtQtdUnidade, pgProduto), 0, 2);
    quantidades->addWidget(edtQtdCaixa, 1, 0);
    quantidades->addWidget(lblMais, 1, 1);
    quantidades->addWidget(edtQtdUnidade, 1, 2);
    quantidades->addWidget(btnInserir, 1, 3);
    g->addLayout(quantidades, 3, 0, 1, 4);
    g->addWidget(lblProduto, 4, 0, 1, 4);
    g->addWidget(lblEmbalagem, 5, 0, 1, 2);
    g->addWidget(lblVolume, 5, 2, 1, 2);
    g->addWidget(lblLiquido, 6, 0, 1, 2);
    g->addWidget(lblEndereco, 6, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    MontarItens();
    pgcProdutos->addTab(pgProduto, QStringLiteral("Produto"));
    pgcProdutos->addTab(pgItens, QStringLiteral("Itens"));
    CriarTeclas();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(pgcProdutos);
    layout->addWidget(lblTeclas);

    setTabOrder(EdtCodProd, edtLote);
    setTabOrder(edtLote, edtDataFabricacao);
    setTabOrder(edtDataFabricacao, edtDataVencimento);
    setTabOrder(edtDataVencimento, edtQtdCaixa);
    setTabOrder(edtQtdCaixa, edtQtdUnidade);
    setTabOrder(edtQtdUnidade, btnInserir);

    connect(EdtCodProd, &QLineEdit::textChanged, this, [this] { LimparProduto(); });
    AoSairDoCampo(EdtCodProd, [this] {
        const TOcupado ocupado(m_ocupado);
        EdtCodProdExit();
    });
    // Typing a lot forgets the expiry and the lot found before.
    connect(edtLote, &QLineEdit::textEdited, this, [this] {
        LimparLote();
        const QSignalBlocker bloqueio(edtDataVencimento);
        edtDataVencimento->clear();
        edtDataFabricacao->clear();
    });
    AoSairDoCampo(edtLote, [this] {
        const TOcupado ocupado(m_ocupado);
        edtLoteExit();
    });
    connect(edtDataVencimento, &QLineEdit::textEdited, this, [this] {
        LimparLote();
        const QSignalBlocker bloqueio(edtLote);
        edtDataFabricacao->clear();
        edtLote->clear();
    });
    AoSairDoCampo(edtDataVencimento, [this] {
        const TOcupado ocupado(m_ocupado);
        edtDataVencimentoExit();
    });
    auto acao = [this](void (TfrmEntradaCadastrarColetorProdutos::*f)()) {
        return [this, f] {
            const TOcupado ocupado(m_ocupado);
            ComErro([this, f] { (this->*f)(); });
        };
    };
    connect(btnInserir, &QPushButton::clicked, this, acao(&TfrmEntradaCadastrarColetorProdutos::btnInserirClick));
    connect(btnEditar, &QToolButton::clicked, this, acao(&TfrmEntradaCadastrarColetorProdutos::btnEditarClick));
    connect(btnLotes, &QToolButton::clicked, this, acao(&TfrmEntradaCadastrarColetorProdutos::btnLotesClick));
    connect(btnLimpar, &QPushButton::clicked, this, acao(&TfrmEntradaCadastrarColetorProdutos::btnLimparClick));
    connect(btnAtualizar, &QPushButton::clicked, this, acao(&TfrmEntradaCadastrarColetorProdutos::RecarregarProdutos));
    connect(mnuLotes, &QAction::triggered, this, acao(&TfrmEntradaCadastrarColetorProdutos::mnuLotesClick));
    connect(mnuDevolucao, &QAction::triggered, this, acao(&TfrmEntradaCadastrarColetorProdutos::mnuDevolucaoClick));
    connect(mnuSegregado, &QAction::triggered, this, acao(&TfrmEntradaCadastrarColetorProdutos::mnuSegregadoClick));
    connect(mnuExibirDivergencia, &QAction::triggered, this,
            acao(&TfrmEntradaCadastrarColetorProdutos::mnuExibirDivergenciaClick));
}

void TfrmEntradaCadastrarColetorProdutos::MontarItens()
{
    pgItens = new QWidget;
    pgItens->setObjectName(QStringLiteral("pgItens"));
    btnLimpar = new QPushButton(QStringLiteral("Limpar"), pgItens);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnLimpar->setToolTip(QStringLiteral("Limpar Conferência"));
    btnLimpar->setAutoDefault(false);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), pgItens);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setAutoDefault(false);

    cdsProdutos = new TMemTable(this);
    cdsProdutos->setObjectName(QStringLiteral("cdsProdutos"));
    CdsProdutoLote = new TMemTable(this);
    CdsProdutoLote->setObjectName(QStringLiteral("CdsProdutoLote"));
    dbgProdutos = new QTableView(pgItens);
    dbgProdutos->setObjectName(QStringLiteral("dbgProdutos"));
    dbgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgProdutos->verticalHeader()->setDefaultSectionSize(18);
    dbgProdutos->verticalHeader()->hide();
    // Out of the Enter chain: the grid is worked with the pop-up menu.
    dbgProdutos->setFocusPolicy(Qt::ClickFocus);
    dsProdutos = new TGridModel(cdsProdutos, this);
    dsProdutos->setColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 40},
                            {QStringLiteral("nmProduto"), QStringLiteral("Produto"), 90},
                            {QStringLiteral("qtEntrada"), QStringLiteral("Qtd. Ent."), 44},
                            {QStringLiteral("qtSegregada"), QStringLiteral("Qtd. Seg."), 44},
                            {QStringLiteral("qtDevolvida"), QStringLiteral("Qtd. Dev."), 44},
                            {QStringLiteral("qtDivergente"), QStringLiteral("Qtd. Diver."), 60}});
    // Green: conferred; white: nothing yet; yellow: part of it. Red text: no
    // picking address.
    dsProdutos->setCorLinha([](const TMemRow &linha) {
        TCores cores;
        const qlonglong divergente = linha.asInteger(u"qtDivergente");
        if (divergente == 0)
            cores.fundo = Verde;
        else if (divergente == linha.asInteger(u"qtNotaFiscal"))
            cores.fundo = QColor(Qt::white);
        else
            cores.fundo = Amarelo;
        cores.texto = linha.asString(u"nmEndereco").isEmpty() ? QColor(Qt::red) : QColor(Qt::black);
        return cores;
    });
    dsProdutos->vincular(dbgProdutos);

    popProdutos = new QMenu(this);
    popProdutos->setObjectName(QStringLiteral("popProdutos"));
    mnuLotes = popProdutos->addAction(QStringLiteral("Lotes"));
    mnuLotes->setObjectName(QStringLiteral("mnuLotes"));
    mnuDevolucao = popProdutos->addAction(QStringLiteral("Devolução"));
    mnuDevolucao->setObjectName(QStringLiteral("mnuDevolucao"));
    mnuSegregado = popProdutos->addAction(QStringLiteral("Segregado"));
    mnuSegregado->setObjectName(QStringLiteral("mnuSegregado"));
    popProdutos->addSeparator();
    mnuExibirDivergencia = popProdutos->addAction(QStringLiteral("Exibir/Ocultar Divergência"));
    mnuExibirDivergencia->setObjectName(QStringLiteral("mnuExibirDivergencia"));
    dbgProdutos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgProdutos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popProdutos->popup(dbgProdutos->viewport()->mapToGlobal(p)); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLimpar);
    botoes->addWidget(btnAtualizar);
    auto *v = new QVBoxLayout(pgItens);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    v->addLayout(botoes);
    v->addWidget(dbgProdutos, 1);
}

// ---------------------------------------------------------------------------
// States

void TfrmEntradaCadastrarColetorProdutos::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    HabilitarEntrada(false);
    for (QWidget *w : {static_cast<QWidget *>(edtLote), static_cast<QWidget *>(btnLotes),
                       static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(false);
    dbgProdutos->setColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"), true);
    DefinirAtalhos({aFechar});
}

void TfrmEntradaCadastrarColetorProdutos::HabilitarEntrada(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(EdtCodProd), static_cast<QWidget *>(btnEditar),
                       static_cast<QWidget *>(edtQtdCaixa), static_cast<QWidget *>(lblMais),
                       static_cast<QWidget *>(edtQtdUnidade), static_cast<QWidget *>(btnInserir)})
        w->setEnabled(sim);
    for (QAction *a : {mnuLotes, mnuDevolucao, mnuSegregado})
        a->setEnabled(sim);
    btnLimpar->setEnabled(sim);
}

void TfrmEntradaCadastrarColetorProdutos::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgLote.reset();
    vgProduto.reset();
    cdUsuarioAuth = 0;
    if (instancia() == this)
        instancia() = nullptr;
}

void TfrmEntradaCadastrarColetorProdutos::Definir(TEntrada *pEntrada, int pCodigoSegregado)
{
    vgEntrada = pEntrada;
    vgCodigoSegregado = pCodigoSegregado;
}

void TfrmEntradaCadastrarColetorProdutos::Exibir()
{
    RecarregarProdutos();
    dbgProdutos->setColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"), true);
    const bool conferir = TipoConferencia() == 1 || TipoConferencia() == 2;
    HabilitarEntrada(conferir);
    pgcProdutos->setCurrentWidget(pgProduto);
    if (conferir)
        EdtCodProd->setFocus(Qt::OtherFocusReason);
}

int TfrmEntradaCadastrarColetorProdutos::TipoConferencia() const
{
    return vgEntrada && vgEntrada->Tipo() ? vgEntrada->Tipo()->TipoConferencia().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::EstoqueTipo() const
{
    return vgEntrada && vgEntrada->Tipo() ? vgEntrada->Tipo()->Estoque().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::Controle() const
{
    return vgProduto ? vgProduto->Controle().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::CodigoUsuario() const
{
    return vgUsuario ? vgUsuario->Codigo() : 0;
}

// ---------------------------------------------------------------------------
// Product

void TfrmEntradaCadastrarColetorProdutos::LimparProduto()
{
    vgProduto.reset();
    LimparLote();
    lblProduto->setText(QStringLiteral("..."));
    lblEmbalagem->setText(QStringLiteral("Embalagem"));
    lblVolume->setText(QStringLiteral("Volume"));
    lblLiquido->setText(QStringLiteral("Líquido"));
    lblEndereco->setText(QStringLiteral("Endereço"));
    lblEndereco->setStyleSheet(QString());
    for (QLineEdit *e : {edtLote, edtDataFabricacao, edtDataVencimento, edtQtdCaixa, edtQtdUnidade}) {
        const QSignalBlocker bloqueio(e);
        e->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(edtLote), static_cast<QWidget *>(btnLotes),
                       static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(false);
}

void TfrmEntradaCadastrarColetorProdutos::LimparLote()
{
    vgLote.reset();
    // An authorisation is for the lot it was given for.
    cdUsuarioAuth = 0;
}

void TfrmEntradaCadastrarColetorProdutos::EdtCodProdExit()
{
    if (EdtCodProd->text().trimmed().isEmpty())
        return;
    SelecionarProduto(EdtCodProd->text());
    if (EstoqueTipo() == TEstoqueTipo::PickingDevLoja && vgProduto && vgProduto->CodigoEndereco() == 0)
        throw EColetor(QStringLiteral("Produto Sem Endereço de Picking!"));
}

void TfrmEntradaCadastrarColetorProdutos::SelecionarProduto(const QString &pTexto)
{
    qint64 escolhido = 0;
    try {
        LimparProduto();
        const TLeituraProduto leitura = LerLeituraProduto(pTexto);
        if (leitura.GS1) {
            vgProduto = PegarProdutoLido(pTexto);
        } else {
            const QString codigo = DigitsOnly(RemoveSpaces(pTexto));
            if (codigo.isEmpty()) {
                RecarregarProdutos();
                return;
            }
            vgProduto = TProduto::PegarProduto(codigo);
        }
        if (!cdsProdutos->locate(QStringLiteral("cdProduto"), vgProduto->Codigo())) {
            vgProduto.reset();
            throw EColetor(QStringLiteral(
                "Produto não encontrado!\rO produto informado não faz parte desta Nota Fiscal."));
        }
        escolhido = vgProduto->Codigo();
        ExibirProduto();
        PrepararLote();
        edtQtdUnidade->setText(QString::number(vgProduto->QtdEAN()));
        // A label's lot and expiry come with the product, or the scan is refused whole.
        if (leitura.GS1 && TipoConferencia() == 1)
            LoteDaLeitura(*leitura.GS1);
    } catch (...) {
        if (escolhido != 0) {
            LimparProduto();
            escolhido = 0;
        }
        RecarregarProdutos();
        throw;
    }
    RecarregarProdutos();
    PosicionarProduto(escolhido);
}

void TfrmEntradaCadastrarColetorProdutos::ExibirProduto()
{
    lblProduto->setText(vgProduto->Nome());
    lblEmbalagem->setText(QStringLiteral("Embalagem: %1").arg(vgProduto->Embalagem()));
    lblVolume->setText(QStringLiteral("Volume: %1").arg(vgProduto->Volume()));
    lblLiquido->setText(vgProduto->Liquido() ? QStringLiteral("Líquido: SIM") : QStringLiteral("Líquido: NÃO"));
    if (TEndereco *endereco = vgProduto->CodigoEndereco() != 0 ? vgProduto->Endereco() : nullptr) {
        lblEndereco->setText(QStringLiteral("Endereço: ")
                             + endereco->EnderecoFormatado(PegarParametroTela(QStringLiteral("endMascaraPicking"))));
        lblEndereco->setStyleSheet(QStringLiteral("color: black;"));
    } else {
        lblEndereco->setText(QStringLiteral("SEM ENDEREÇO"));
        lblEndereco->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    }
    edtQtdUnidade->setText(QString::number(vgProduto->QtdEAN()));
}

// ---------------------------------------------------------------------------
// Inserting

void TfrmEntradaCadastrarColetorProdutos::btnInserirClick()
{
    if (!vgProduto) {
        if (EdtCodProd->isEnabled())
            EdtCodProd->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Produto inválido!\rInforme o Produto antes de inserir."));
    }
    const qint64 produto = vgProduto->Codigo();
    try {
        if (!vgLote) {
            if (edtLote->isEnabled())
                edtLote->setFocus(Qt::OtherFocusReason);
            else if (edtDataVencimento->isEnabled())
                edtDataVencimento->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral("Lote inválido!\rInforme o Lote/Vencimento antes de inserir."));
        }
        ParseDataDoCampo(edtDataFabricacao, QStringLiteral("Data de Fabricação"));
        ParseDataDoCampo(edtDataVencimento, QStringLiteral("Data de Vencimento"));
        const qint64 caixas = quantidadeDoCampo(edtQtdCaixa, QStringLiteral("Quantidade de Caixas inválida!"));
        const qint64 unidades = quantidadeDoCampo(edtQtdUnidade, QStringLiteral("Quantidade de Unidades inválida!"));
        const qint64 total = unidades + caixas * vgProduto->Embalagem();
        if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
            RecusarCampo(edtQtdCaixa, QStringLiteral("Quantidade de Caixas inválida!"));
        const int quantidade = static_cast<int>(total);

        const QDate minima = vgProduto->DataValidadeMinimaEntrada().date();
        int responsavel = -1;
        if (EstoqueTipo() != TEstoqueTipo::Segregado && quantidade > 0 && minima.isValid()
            && vgLote->DataVencimento() < minima) {
            if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                            QStringLiteral("Data de Vencimento abaixo do Permitido!\r"
                                                           "Deseja confirmar a Entrada deste Lote?"),
                                            TIcone::Pergunta, TBotoes::SimNao)
                != TResposta::Sim)
                return;
            responsavel = ValidarPermissao(FuncaoAbaixoValidadeMinima);
        }

        // Who let a lot below the minimum in, and its quantity, are written
        // together: a refused quantity leaves no authorisation behind.
        EmTransacaoPropria([&] {
            if (responsavel >= 0)
                vgEntrada->ConferirLoteAbaixoValidadeMinima(vgLote->Codigo(), responsavel, vgLote->DataVencimento(),
                                                            minima);
            switch (EstoqueTipo()) {
            case TEstoqueTipo::Espera:
            case TEstoqueTipo::CrossDocking:
            case TEstoqueTipo::PickingDevLoja:
                vgEntrada->ConferirLote(produto, vgLote->Codigo(), CodigoUsuario(), quantidade, taSomar, cdUsuarioAuth);
                break;
            case TEstoqueTipo::Segregado:
                vgEntrada->AcrescentarSegregado(produto, vgLote->Codigo(), CodigoUsuario(), vgCodigoSegregado,
                                                quantidade);
                break;
            default:
                break;
            }
        });
    } catch (...) {
        RecarregarProdutos();
        // The field the refusal names has the focus; otherwise the count,
        // what is usually refused. The corrected text replaces the refused one.
        auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!campo || !pgProduto->isAncestorOf(campo) || !campo->isEnabled())
            campo = edtQtdCaixa->isEnabled() ? edtQtdCaixa : nullptr;
        if (campo) {
            campo->setFocus(Qt::OtherFocusReason);
            campo->selectAll();
        }
        throw;
    }
    // The next product starts without anyone's authorisation.
    cdUsuarioAuth = 0;
    EdtCodProd->clear();
    EdtCodProd->setFocus(Qt::OtherFocusReason);
    RecarregarProdutos();
    PosicionarProduto(produto);
}

// ---------------------------------------------------------------------------
// The list

void TfrmEntradaCadastrarColetorProdutos::RecarregarProdutos()
{
    if (!vgEntrada) {
        cdsProdutos->limpar();
        CdsProdutoLote->limpar();
        return;
    }
    const qint64 atual = CodigoGrade();
    cdsProdutos->carregar(vgEntrada->ListarProdutos());
    cdsProdutos->setIndexFieldNames(QStringLiteral("nmProduto"));
    if (!cdsProdutos->isEmpty())
        CdsProdutoLote->carregar(vgEntrada->ListarProdutoLote());
    PosicionarProduto(atual);
}

void TfrmEntradaCadastrarColetorProdutos::PosicionarProduto(qint64 pCodigo)
{
    if (pCodigo != 0)
        cdsProdutos->locate(QStringLiteral("cdProduto"), pCodigo);
}

qint64 TfrmEntradaCadastrarColetorProdutos::CodigoGrade() const
{
    return cdsProdutos->isEmpty() || cdsProdutos->recNo() < 0 ? 0 : cdsProdutos->asInteger(u"cdProduto");
}

void TfrmEntradaCadastrarColetorProdutos::btnLimparClick()
{
    try {
        if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                        QStringLiteral("Atenção! Você perderá toda a conferência já realizada!\r"
                                                       "Deseja LIMPAR a conferência desta Entrada?"),
                                        TIcone::Aviso, TBotoes::SimNao)
            == TResposta::Sim) {
            vgEntrada->LimparConferencia();
            TMensagens::atual().mostrar(QStringLiteral("Sucesso"),
                                        QStringLiteral("Limpeza de Conferência realizada com sucesso!"),
                                        TIcone::Informacao, TBotoes::Ok);
        }
    } catch (...) {
        RecarregarProdutos();
        throw;
    }
    RecarregarProdutos();
}

bool TfrmEntradaCadastrarColetorProdutos::DivergenciaVisivel() const
{
    return !dbgProdutos->isColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"));
}

void TfrmEntradaCadastrarColetorProdutos::mnuExibirDivergenciaClick()
{
    const int coluna = dsProdutos->colunaDoCampo(u"qtDivergente");
    if (DivergenciaVisivel()) {
        dbgProdutos->setColumnHidden(coluna, true);
        return;
    }
    ValidarPermissao(FuncaoDivergencia);
    dbgProdutos->setColumnHidden(coluna, false);
    dbgProdutos->setColumnWidth(coluna, 60);
}

// ---------------------------------------------------------------------------
// Other screens

void TfrmEntradaCadastrarColetorProdutos::GuardarDigitacao()
{
    tmpCodigo = vgProduto ? vgProduto->Codigo() : 0;
    tmpLote = edtLote->text();
    tmpDataFabricacao = edtDataFabricacao->text();
    tmpDataVencimento = edtDataVencimento->text();
}

void TfrmEntradaCadastrarColetorProdutos::LimparDigitacao()
{
    tmpCodigo = 0;
    tmpLote.clear();
    tmpDataFabricacao.clear();
    tmpDataVencimento.clear();
}

void TfrmEntradaCadastrarColetorProdutos::btnEditarClick()
{
    if (!vgProduto)
        return;
    const QString codigo = QString::number(vgProduto->Codigo());
    GuardarDigitacao();
    EdtCodProd->clear();
    EdtCodProd->setFocus(Qt::OtherFocusReason);
    try {
        if (!m_produto)
            m_produto = new TfrmProdutoCadastrarColetor;
        m_produto->ValidarAcesso();
        if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
            janela->MostrarTela(m_produto);
        m_produto->PegarProduto(codigo);
    } catch (...) {
        LimparDigitacao();
        delete m_produto.data();
        throw;
    }
}

void TfrmEntradaCadastrarColetorProdutos::btnLotesClick()
{
    if (!vgProduto)
        return;
    GuardarDigitacao();
    const qint64 codigo = vgProduto->Codigo();
    try {
        AbrirLotes();
    } catch (...) {
        LimparDigitacao();
        throw;
    }
    // The entry comes back from the remembered texts when this screen is
    // activated again.
    const QSignalBlocker bloqueio(EdtCodProd);
    EdtCodProd->clear();
    LimparProduto();
    PosicionarProduto(codigo);
}

void TfrmEntradaCadastrarColetorProdutos::AbrirLotes()
{
    if (!vgProduto)
        return;
    ValidarPermissao(FuncaoLotes);
    auto produto = TProduto::PegarProduto(QString::number(vgProduto->Codigo()));
    if (!m_lotes)
        m_lotes = new TfrmEntradaCadastrarColetorLotes;
    m_lotes->Definir(vgEntrada);
    m_lotes->SetvgProduto(std::move(produto));
    m_lotes->Exibir();
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->MostrarTela(m_lotes);
}

template <class T>
void TfrmEntradaCadastrarColetorProdutos::AbrirMotivo(QPointer<T> &tela, int funcao)
{
    const qint64 codigo = CodigoGrade();
    EdtCodProd->clear();
    SelecionarProduto(QString::number(codigo));
    if (!vgProduto)
        return;
    ValidarPermissao(funcao);
    auto produto = TProduto::PegarProduto(QString::number(vgProduto->Codigo()));
    if (!tela)
        tela = new T;
    tela->Definir(vgEntrada);
    tela->SetvgProduto(std::move(produto));
    tela->Exibir();
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->MostrarTela(tela);
}

void TfrmEntradaCadastrarColetorProdutos::mnuLotesClick()
{
    const qint64 codigo = CodigoGrade();
    EdtCodProd->clear();
    SelecionarProduto(QString::number(codigo));
    AbrirLotes();
}

void TfrmEntradaCadastrarColetorProdutos::mnuDevolucaoClick()
{
    AbrirMotivo(m_devolucao, FuncaoDevolucao);
}

void TfrmEntradaCadastrarColetorProdutos::mnuSegregadoClick()
{
    AbrirMotivo(m_segregado, FuncaoSegregado);
}

void TfrmEntradaCadastrarColetorProdutos::Ativar()
{
    if (tmpCodigo != 0) {
        const qint64 codigo = tmpCodigo;
        const QString lote = tmpLote;
        const QString fabricacao = tmpDataFabricacao;
        const QString vencimento = tmpDataVencimento;
        LimparDigitacao();
        const TOcupado ocupado(m_ocupado);
        ComErro([&] {
            EdtCodProd->setText(QString::number(codigo));
            EdtCodProdExit();
            if (Controle() == 1 && edtLote->isEnabled()) {
                edtLote->setText(lote);
                // The next Enter finds the remembered lot.
                edtLote->setFocus(Qt::OtherFocusReason);
            } else if (Controle() == 2 && edtDataVencimento->isEnabled()) {
                edtDataFabricacao->setText(fabricacao);
                edtDataVencimento->setText(vencimento);
                edtDataVencimento->setFocus(Qt::OtherFocusReason);
            }
        });
        // Run from window activation: a failure is shown, never thrown
        // through Qt's event handling.
        ComErro([&] {
            RecarregarProdutos();
            PosicionarProduto(codigo);
        });
    }
}

void TfrmEntradaCadastrarColetorProdutos::Desativar()
{
    // Another screen taking over (not a dialog of this one's own work).
    if (m_ocupado == 0 && !QApplication::activeModalWidget() && EdtCodProd->isEnabled() && tmpCodigo != 0) {
        const QSignalBlocker bloqueio(EdtCodProd);
        EdtCodProd->clear();
        LimparProduto();
    }
}

bool TfrmEntradaCadastrarColetorProdutos::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate && m_ocupado == 0)
        Ativar();
    if (evento->type() == QEvent::WindowDeactivate)
        Desativar();
    return TfrmPadraoColetor::event(evento);
}

void TfrmEntradaCadastrarColetorProdutos::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // Inside the main window the screens take turns as sub-windows.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && m_subjanela != sub) {
        m_subjanela = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                    if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive) && m_ocupado == 0) {
                        // Back from another screen with nothing remembered:
                        // the next scan is a product. After the sub-window
                        // has put back its own last focus.
                        if (tmpCodigo == 0)
                            QMetaObject::invokeMethod(this, [this] { FocarCodigoAoVoltar(); }, Qt::QueuedConnection);
                        Ativar();
                    }
                    else if ((antes & Qt::WindowActive) && !(agora & Qt::WindowActive))
                        Desativar();
                });
    }
}
