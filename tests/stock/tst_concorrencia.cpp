// Several terminals at once, each a thread with its own connection, moving
// stock of one lot and address and creating lots and EANs of one product.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "lote.h"
#include "movimentacao.h"
#include "produtoean.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace CatalogoTeste;

namespace {
constexpr int Terminais = 4;
constexpr int Rodadas = 15;
constexpr int EsperaInicial = 1000;

struct TResultado
{
    std::atomic<int> entradas{0};   // 2 units waiting area -> address
    std::atomic<int> retornos{0};   // 1 unit address -> waiting area
    std::atomic<int> lotes{0};
    std::atomic<int> eans{0};
    QMutex trava;
    QStringList erros;
};

void mover(int origem, int endOrigem, int destino, int endDestino, int quantidade)
{
    TMovimentacao m;
    m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
    m.setCodigoUsuario(1);
    m.setCodigoLote(1);
    m.EstoqueOrigem().setCodigo(origem);
    m.setCodigoEnderecoOrigem(endOrigem);
    m.EstoqueDestino().setCodigo(destino);
    m.setCodigoEnderecoDestino(endDestino);
    m.setQtdMovimentada(quantidade);
    m.Salvar();
}

void terminal(const TConfigConexao &config, int numero, TResultado &r)
{
    TdmPrincipal sessao(QStringLiteral("terminal%1").arg(numero));
    auto registrar = [&r, numero](const QString &o, const QString &msg) {
        QMutexLocker t(&r.trava);
        r.erros.append(QStringLiteral("terminal %1, %2: %3").arg(numero).arg(o, msg));
    };
    try {
        sessao.conectar(config);
    } catch (const EColetor &e) {
        registrar(QStringLiteral("conectar"), e.mensagem());
        return;
    }
    TUsarSessao usar(sessao);
    for (int i = 0; i < Rodadas; ++i) {
        try {
            mover(1, 0, 4, 101, 2);
            ++r.entradas;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("entrada"), e.mensagem());
        }
        try {
            mover(4, 101, 1, 0, 1);
            ++r.retornos;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("retorno"), e.mensagem());
        }
        try {
            TLote lote;
            lote.setCodigoProduto(1000);
            lote.setLote(QStringLiteral("T%1-%2").arg(numero).arg(i));
            lote.setDataFabricacao(QDate(2025, 1, 1));
            lote.setDataVencimento(QDate(2027, 1, 1));
            lote.setUsuario(QStringLiteral("teste"));
            lote.Salvar();
            ++r.lotes;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("lote"), e.mensagem());
        }
        try {
            TProdutoEAN ean;
            ean.setCodigoProduto(1000);
            ean.setEAN(QStringLiteral("7890000%1%2").arg(numero).arg(i, 3, 10, QLatin1Char('0')));
            ean.setQuantidade(1);
            ean.Salvar();
            ++r.eans;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("ean"), e.mensagem());
        }
    }
}
} // namespace

class tst_concorrencia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void terminaisAoMesmoTempoNaoPerdemNada();
};

void tst_concorrencia::terminaisAoMesmoTempoNaoPerdemNada()
{
    TBancoTeste banco;
    criarBase(banco);
    criarEndereco(banco, 101, QStringLiteral("01010201"), 2);
    criarProduto(banco, 1000, QStringLiteral("Dipirona 500mg"));
    criarLote(banco, 1, 1000, QStringLiteral("L2401A"));
    estoqueEspera(banco, 1, EsperaInicial);

    TResultado r;
    QList<QThread *> threads;
    for (int t = 0; t < Terminais; ++t)
        threads.append(QThread::create(terminal, banco.config(), t, std::ref(r)));
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        QVERIFY(t->wait(120000));
        delete t;
    }
    QVERIFY2(r.erros.isEmpty(), qPrintable(r.erros.join(QLatin1Char('\n'))));
    QCOMPARE(r.entradas.load(), Terminais * Rodadas);
    QCOMPARE(r.retornos.load(), Terminais * Rodadas);

    const int entradas = r.entradas.load();
    const int retornos = r.retornos.load();
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 1")),
             EsperaInicial - 2 * entradas + retornos);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = 101")),
             2 * entradas - retornos);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbMovimentacao")), entradas + retornos);
    // Every remaining quantity recorded is one that really existed.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbMovimentacao where qtFinalOrigem < 0 or qtFinalDestino < 0")), 0);

    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1000")), 1 + r.lotes.load());
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct cdLote) from tbLote")),
             inteiro(banco, QStringLiteral("select count(*) from tbLote")));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN")), r.eans.load());
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct cdEAN) from tbProdutoEAN")), r.eans.load());
    QCOMPARE(r.lotes.load(), Terminais * Rodadas);
    QCOMPARE(r.eans.load(), Terminais * Rodadas);
}

QTEST_GUILESS_MAIN(tst_concorrencia)
#include "tst_concorrencia.moc"
