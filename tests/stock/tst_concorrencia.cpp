// Several terminals at once, each a thread with its own connection, moving
// stock of one lot and address, moving a whole pallet back and forth,
// segregating units, reserving, and creating the same lot numbers and EANs
// of one product at the same moment.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "lote.h"
#include "movimentacao.h"
#include "movimentacaolote.h"
#include "produtoean.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>
#include <barrier>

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
    std::atomic<int> eansRecusados{0};
    std::atomic<int> pallets{0};        // whole-pallet moves that ran
    std::atomic<int> segregados{0};     // 1 unit address -> segregated -> address
    std::atomic<int> reservas{0};
    QMutex trava;
    QStringList erros;
    // Every terminal waits here before each step, so the same numbers are
    // created by all of them at the same moment.
    std::barrier<> barreira{Terminais};
};

const QString PalletA = QStringLiteral("01010202");
const QString PalletB = QStringLiteral("01010203");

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
        r.barreira.arrive_and_drop();
        return;
    }
    TUsarSessao usar(sessao);
    r.barreira.arrive_and_wait();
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
            // Into segregated stock and back: the guarded removal holds the
            // address's row, so the others' moves are seen.
            TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("teste"), 1, 1, 1);
            TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Retirar, 101, QStringLiteral("teste"), 1, 1, 1);
            ++r.segregados;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("segregado"), e.mensagem());
        }
        try {
            TEstoqueReserva::InserirReservaLote(0, 4, 104, 3, 1, 1, 50);
            ++r.reservas;
        } catch (const EColetor &e) {
            registrar(QStringLiteral("reserva"), e.mensagem());
        }

        // The whole pallet: all terminals at once; one moves it, the others
        // find the destination taken or the origin empty.
        r.barreira.arrive_and_wait();
        const bool ida = i % 2 == 0;
        try {
            TMovimentacaoLote::MoverPalletInteiro(ida ? PalletA : PalletB, ida ? PalletB : PalletA, QStringLiteral("teste"));
            ++r.pallets;
        } catch (const EColetor &e) {
            if (e.mensagem() != TMovimentacaoLote::MsgDestinoPalletOcupado
                && e.mensagem() != TMovimentacaoLote::MsgPalletVazio)
                registrar(QStringLiteral("pallet"), e.mensagem());
        }

        // The same lot number and the same EAN, from every terminal at once.
        r.barreira.arrive_and_wait();
        try {
            TLote lote;
            lote.setCodigoProduto(1000);
            lote.setLote(QStringLiteral("T%1").arg(i));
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
            ean.setEAN(QStringLiteral("7890000%1").arg(i, 3, 10, QLatin1Char('0')));
            ean.setQuantidade(1);
            ean.Salvar();
            ++r.eans;
        } catch (const EColetor &e) {
            if (e.mensagem() == QStringLiteral("Código EAN já cadastrado para este produto!"))
                ++r.eansRecusados;
            else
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
    criarEndereco(banco, 102, PalletA, 2);
    criarEndereco(banco, 103, PalletB, 2);
    criarEndereco(banco, 104, QStringLiteral("01010204"), 2);
    criarLote(banco, 1, 1000, QStringLiteral("L2401A"));
    criarLote(banco, 2, 1000, QStringLiteral("L2401B"));
    criarLote(banco, 3, 1000, QStringLiteral("L2401C"));
    estoqueEspera(banco, 1, EsperaInicial);
    estoqueProducao(banco, 102, 2, 40);
    estoqueProducao(banco, 104, 3, 500);
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria')"));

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

    // Segregated units all came back.
    QCOMPARE(r.segregados.load(), Terminais * Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(sum(qtLote), 0) from tbEstoqueSegregado")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from MovimentacaoEstoque where Lote = 'L2401A'")),
             2 * r.segregados.load());

    // The pallet moved whole each round, by one terminal, and nothing of it
    // was lost or doubled.
    QCOMPARE(r.pallets.load(), Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select sum(qtLote) from tbEstoqueProducao where cdLote = 2")), 40);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueProducao where cdLote = 2")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEndereco from tbEstoqueProducao where cdLote = 2")),
             Rodadas % 2 == 1 ? 103 : 102);

    // One reservation row holding every unit reserved.
    QCOMPARE(r.reservas.load(), Terminais * Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtReservada from tbEstoqueReserva")), Terminais * Rodadas);

    // Each lot number and each EAN exists once, whoever created it.
    QCOMPARE(r.lotes.load(), Terminais * Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1000 and nmLote like 'T%'")),
             Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct nmLote) from tbLote where cdProduto = 1000")),
             inteiro(banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1000")));
    QCOMPARE(r.eans.load(), Rodadas);
    QCOMPARE(r.eansRecusados.load(), (Terminais - 1) * Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN")), Rodadas);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct ltrim(nmEAN, '0')) from tbProdutoEAN")), Rodadas);
}

QTEST_GUILESS_MAIN(tst_concorrencia)
#include "tst_concorrencia.moc"
