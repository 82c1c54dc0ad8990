// The product check's "Itens" page: the invoice's products coloured by how
// much of each is conferred, their pop-up menu, and the conference cleared.
#include "frmentradacadastrarcoletorprodutos.h"

#include "entrada.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "memtable.h"
#include "mensagens.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// These are the row backgrounds used by the grid's colour rule below.
const QColor Verde(53, 255, 53);
const QColor Amarelo(255, 255, 81);
} // namespace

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

    // cdsProdutos holds the invoice products listed by the receiving. CdsProdutoLote holds its
    // product-lot rows and is filled only when products exist.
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
    // Each column is given as field, caption and width. qtDivergente is the column that
    // Desabilitar, Exibir and the divergence menu toggle.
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
        // Example with qtNotaFiscal 10: qtDivergente 0 gives green, 10 gives white, 4 gives
        // yellow. With qtNotaFiscal 0 and divergence 0, the first test wins and the row is green.
        TCores cores;
        const qlonglong divergente = linha.asInteger(u"qtDivergente");
        if (divergente == 0)
            cores.fundo = Verde;
        else if (divergente == linha.asInteger(u"qtNotaFiscal"))
            cores.fundo = QColor(Qt::white);
        else
            cores.fundo = Amarelo;
        // The text colour depends only on nmEndereco being empty, independent of the background.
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
    // Each menu action goes through Acao, so a failure is shown and dialogs do not count as
    // leaving the screen.
    connect(mnuLotes, &QAction::triggered, this, Acao(&TfrmEntradaCadastrarColetorProdutos::mnuLotesClick));
    connect(mnuDevolucao, &QAction::triggered, this, Acao(&TfrmEntradaCadastrarColetorProdutos::mnuDevolucaoClick));
    connect(mnuSegregado, &QAction::triggered, this, Acao(&TfrmEntradaCadastrarColetorProdutos::mnuSegregadoClick));
    connect(mnuExibirDivergencia, &QAction::triggered, this,
            Acao(&TfrmEntradaCadastrarColetorProdutos::mnuExibirDivergenciaClick));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLimpar);
    botoes->addWidget(btnAtualizar);
    auto *v = new QVBoxLayout(pgItens);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    v->addLayout(botoes);
    v->addWidget(dbgProdutos, 1);
    connect(btnLimpar, &QPushButton::clicked, this, Acao(&TfrmEntradaCadastrarColetorProdutos::btnLimparClick));
    // Atualizar reloads the grid directly, keeping the current product selected.
    connect(btnAtualizar, &QPushButton::clicked, this, Acao(&TfrmEntradaCadastrarColetorProdutos::RecarregarProdutos));
}

void TfrmEntradaCadastrarColetorProdutos::RecarregarProdutos()
{
    // With no receiving, both tables are emptied and the grid shows nothing.
    if (!vgEntrada) {
        cdsProdutos->limpar();
        CdsProdutoLote->limpar();
        return;
    }
    // The selected product's code is taken before the reload so PosicionarProduto can select it
    // again afterwards.
    const qint64 atual = CodigoGrade();
    cdsProdutos->carregar(vgEntrada->ListarProdutos());
    // The grid is sorted by product name.
    cdsProdutos->setIndexFieldNames(QStringLiteral("nmProduto"));
    if (!cdsProdutos->isEmpty())
        CdsProdutoLote->carregar(vgEntrada->ListarProdutoLote());
    PosicionarProduto(atual);
}

void TfrmEntradaCadastrarColetorProdutos::PosicionarProduto(qint64 pCodigo)
{
    // Code 0 means no row was selected, so the position the load left is kept.
    if (pCodigo != 0)
        cdsProdutos->locate(QStringLiteral("cdProduto"), pCodigo);
}

qint64 TfrmEntradaCadastrarColetorProdutos::CodigoGrade() const
{
    // This gives 0 on an empty table or when there is no current record (recNo below zero), and 0
    // is never located.
    return cdsProdutos->isEmpty() || cdsProdutos->recNo() < 0 ? 0 : cdsProdutos->asInteger(u"cdProduto");
}

void TfrmEntradaCadastrarColetorProdutos::btnLimparClick()
{
    try {
        // Only a Sim answer clears the conference. The grid is reloaded whatever the answer.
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
        // If clearing or a message fails, the grid is still reloaded before the error is rethrown
        // to Acao's handler.
        RecarregarProdutos();
        throw;
    }
    RecarregarProdutos();
}

bool TfrmEntradaCadastrarColetorProdutos::DivergenciaVisivel() const
{
    // The column counts as visible whenever it is not hidden; Desabilitar and Exibir hide it.
    return !dbgProdutos->isColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"));
}

void TfrmEntradaCadastrarColetorProdutos::mnuExibirDivergenciaClick()
{
    const int coluna = dsProdutos->colunaDoCampo(u"qtDivergente");
    // Hiding needs no permission. Showing is done only after ValidarPermissao for
    // FuncaoDivergencia (20) returns, and the width is reset to the 60 set in setColunas.
    if (DivergenciaVisivel()) {
        dbgProdutos->setColumnHidden(coluna, true);
        return;
    }
    ValidarPermissao(FuncaoDivergencia);
    dbgProdutos->setColumnHidden(coluna, false);
    dbgProdutos->setColumnWidth(coluna, 60);
}
