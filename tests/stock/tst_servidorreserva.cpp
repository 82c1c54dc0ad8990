// The site's server dies while a terminal saves moves, and its synchronous
// standby takes over. The test runs its own primary and standby on private
// sockets, lists both in the terminal's connection, and kills the primary
// in the middle of a save or between two.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "movimentacao.h"
#include "servidorpgteste.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {
constexpr int Passos = 20;
constexpr int Quebra = 11; // the step during or before which the primary dies
constexpr int Inicial = 100;

// Pallets 101 "01010201" and 102 "01010202", each with 100 units of lot 1.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 101, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 102, QStringLiteral("01010202"), 2);
    criarProduto(banco, 1000, QStringLiteral("Dipirona 500mg"), 1);
    criarLote(banco, 1, 1000, QStringLiteral("L2401A"));
    estoqueProducao(banco, 101, 1, Inicial);
    estoqueProducao(banco, 102, 1, Inicial);
}

// Step n moves 1 to 3 units, odd steps from 101 to 102, even ones back;
// its origin text names it, so that a doubled step shows.
int quantidade(int passo) { return 1 + passo % 3; }

void salvar(int passo)
{
    const bool ida = passo % 2 == 1;
    TMovimentacao m;
    m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
    m.setCodigoUsuario(7);
    m.setCodigoLote(1);
    m.EstoqueOrigem().setCodigo(TEstoqueTipo::Producao);
    m.setCodigoEnderecoOrigem(ida ? 101 : 102);
    m.EstoqueDestino().setCodigo(TEstoqueTipo::Producao);
    m.setCodigoEnderecoDestino(ida ? 102 : 101);
    m.setQtdMovimentada(quantidade(passo));
    m.setOrigem(QStringLiteral("passo %1").arg(passo));
    m.Salvar();
}

qlonglong vezesGravado(int passo)
{
    return TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbMovimentacao where Origem = :o"), 0,
                                       {QStringLiteral("passo %1").arg(passo)})
        .toLongLong();
}

qlonglong noEndereco(int endereco)
{
    return TdmPrincipal::ExecuteScalar(
               QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = :e"), 0, {endereco})
        .toLongLong();
}

// What 101 holds after the first n steps.
qlonglong esperadoEm101(int n)
{
    qlonglong q = Inicial;
    for (int p = 1; p <= n; ++p)
        q += p % 2 == 1 ? -quantidade(p) : quantidade(p);
    return q;
}

enum TQuebra {
    qEntrePassos,        // stopped while the terminal is idle, standby promoted at once
    qAntesDoCommit,      // stopped inside the save, standby promoted before the COMMIT is sent
    qAntesDoCommitSemPromocao, // stopped inside the save; the standby is promoted later
    qRespostaPerdida,    // committed on the primary, which dies before answering
};
} // namespace

class tst_servidorreserva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void primarioCaiNoMeioDasGravacoes_data();
    void primarioCaiNoMeioDasGravacoes();
};

void tst_servidorreserva::initTestCase()
{
    if (TServidorPgTeste::binarios().isEmpty())
        QSKIP("sem os programas do PostgreSQL (initdb, pg_ctl, pg_basebackup): servidor reserva não testado");
}

void tst_servidorreserva::primarioCaiNoMeioDasGravacoes_data()
{
    QTest::addColumn<int>("quebra");
    QTest::addColumn<QStringList>("mensagens"); // what the operator reads at the broken step, in order
    const QString perdida = MsgConexaoPerdida;
    QTest::addRow("entre dois passos") << int(qEntrePassos) << QStringList{};
    QTest::addRow("antes do commit, reserva promovido") << int(qAntesDoCommit) << QStringList{perdida};
    // Until the promotion only a standby answers: whether the commit
    // arrived there cannot be known, and the repeat is refused.
    QTest::addRow("antes do commit, reserva promovido depois")
        << int(qAntesDoCommitSemPromocao) << QStringList{MsgConexaoPerdidaIncerta, perdida};
    QTest::addRow("gravado, resposta perdida") << int(qRespostaPerdida) << QStringList{};
}

void tst_servidorreserva::primarioCaiNoMeioDasGravacoes()
{
    QFETCH(int, quebra);
    QFETCH(QStringList, mensagens);
    TServidorPgTeste servidores;
    const QString motivo = servidores.iniciar(true);
    QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
    // The terminal's connection lists the primary, then the standby.
    TBancoTeste banco(servidores.config());
    QCOMPARE(banco.sessao().config().servidores().size(), 2);
    montar(banco);
    TdmPrincipal &sessao = banco.sessao();

    bool parado = false;
    bool promovido = false;
    auto derrubar = [&](bool promover) {
        parado = servidores.pararPrimario();
        if (promover)
            promovido = servidores.promoverReserva();
    };
    QStringList lidas;
    for (int passo = 1; passo <= Passos; ++passo) {
        if (passo == Quebra) {
            switch (TQuebra(quebra)) {
            case qEntrePassos:
                derrubar(true);
                break;
            case qAntesDoCommit:
                sessao.testeAntesDoCommit = [&] { derrubar(true); };
                break;
            case qAntesDoCommitSemPromocao:
                sessao.testeAntesDoCommit = [&] { derrubar(false); };
                break;
            case qRespostaPerdida:
                sessao.testeDepoisDoCommit = [&] { derrubar(true); };
                sessao.testeRespostaDoCommitPerdida = true;
                break;
            }
        }
        // The operator repeats a step the terminal says was not saved, and
        // looks first when it cannot say.
        for (int tentativa = 1;; ++tentativa) {
            QVERIFY2(tentativa <= 3, qPrintable(lidas.join(QLatin1String(" / "))));
            try {
                salvar(passo);
                break;
            } catch (const EColetor &e) {
                sessao.testeAntesDoCommit = nullptr;
                sessao.testeDepoisDoCommit = nullptr;
                sessao.testeRespostaDoCommitPerdida = false;
                QCOMPARE(passo, Quebra);
                lidas.append(e.mensagem());
                if (e.mensagem() != MsgConexaoPerdidaIncerta)
                    continue;
                // Only the standby answers: the screen that only reads
                // still works, and shows the stock as before the step...
                QVERIFY(sessao.somenteLeitura());
                const TDataPacket estoque =
                    TEstoqueProducao::PegarEstoqueConsultaColetor(QStringLiteral("01010201"), QString());
                QCOMPARE(estoque.quantidade(), 1);
                QCOMPARE(estoque.inteiro(0, u"QtLote"), esperadoEm101(Quebra - 1));
                // ...while a save is refused as a lost connection, nothing
                // written.
                try {
                    salvar(passo);
                    QFAIL("o reserva não promovido gravou");
                } catch (const EColetor &recusa) {
                    lidas.append(recusa.mensagem());
                }
                QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbMovimentacao"), 0).toLongLong(),
                         qlonglong(Quebra - 1));
                QCOMPARE(noEndereco(101), esperadoEm101(Quebra - 1));
                // The site promotes the standby; the operator looks before
                // repeating.
                promovido = servidores.promoverReserva();
                QVERIFY(promovido);
                if (vezesGravado(passo) > 0)
                    break;
            }
        }
        if (passo == Quebra) {
            sessao.testeAntesDoCommit = nullptr;
            sessao.testeDepoisDoCommit = nullptr;
            sessao.testeRespostaDoCommitPerdida = false;
            QVERIFY(parado);
            QVERIFY(promovido);
            QCOMPARE(lidas, mensagens);
        }
    }

    // Everything on the new primary: every step once, stock conserved.
    QVERIFY(!sessao.somenteLeitura());
    for (int passo = 1; passo <= Passos; ++passo)
        QVERIFY2(vezesGravado(passo) == 1, qPrintable(QStringLiteral("passo %1: %2 vez(es)").arg(passo).arg(vezesGravado(passo))));
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbMovimentacao"), 0).toLongLong(),
             qlonglong(Passos));
    QCOMPARE(noEndereco(101), esperadoEm101(Passos));
    QCOMPARE(noEndereco(101) + noEndereco(102), qlonglong(2 * Inicial));
    // It is the standby's server that answers now.
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select pg_is_in_recovery()"), true).toBool(), false);
}

QTEST_GUILESS_MAIN(tst_servidorreserva)
#include "tst_servidorreserva.moc"
