// The site's server dies while a terminal saves moves, and its synchronous
// standby takes over. The test runs its own primary and standby on private
// sockets, lists both in the terminal's connection, and kills the primary
// in the middle of a save or between two.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "erroteste.h"
#include "estoque.h"
#include "frmestoquecoletor.h"
#include "frmprodutocadastrarcoletor.h"
#include "mensagensteste.h"
#include "movimentacao.h"
#include "servidorpgteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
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
    void reservaNaoPromovidoConsultaMasNaoGrava();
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

namespace {
// Types into the field that has the focus, as a scanner does, after
// checking it is the one expected.
void escanear(QLineEdit *esperado, const QString &texto)
{
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), esperado, 2000);
    QTest::keyClicks(esperado, texto);
    QTest::keyClick(esperado, Qt::Key_Return);
}
} // namespace

void tst_servidorreserva::reservaNaoPromovidoConsultaMasNaoGrava()
{
    TServidorPgTeste servidores;
    const QString motivo = servidores.iniciar(true);
    QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
    TMensagensTeste mensagens;
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(1, QStringLiteral("Ana"), {9, 13, 14});
    TBancoTeste banco(servidores.config());
    montar(banco);
    QVERIFY(servidores.pararPrimario());

    // The stock query only reads: it works on the standby.
    QPointer<TFrmEstoqueColetor> consulta = new TFrmEstoqueColetor;
    consulta->EsconderAbas();
    QVERIFY(MostrarAtiva(*consulta));
    escanear(consulta->EdtEndereco, QStringLiteral("01010201"));
    QVERIFY2(mensagens.mostradas.isEmpty(), qPrintable(mensagens.ultimoTexto()));
    QCOMPARE(consulta->DsEstoque->rowCount(), 1);
    QCOMPARE(consulta->DsEstoque->data(consulta->DsEstoque->index(0, consulta->DsEstoque->colunaDoCampo(u"QtLote")))
                 .toString(),
             QString::number(Inicial));
    QVERIFY(banco.sessao().somenteLeitura());
    delete consulta.data();

    // The product screen reads the product, but its save is refused as a
    // lost connection, nothing written.
    QPointer<TfrmProdutoCadastrarColetor> produto = new TfrmProdutoCadastrarColetor;
    QVERIFY(MostrarAtiva(*produto));
    // Shown alone, this screen leaves its first focus on its tabs; the
    // operator reaches the code field first.
    produto->edtCodigo->setFocus(Qt::OtherFocusReason);
    escanear(produto->edtCodigo, QStringLiteral("1000"));
    QVERIFY2(mensagens.mostradas.isEmpty(), qPrintable(mensagens.ultimoTexto()));
    QCOMPARE(produto->edtProduto->text(), QStringLiteral("Dipirona 500mg"));
    produto->pgcProduto->setCurrentWidget(produto->pgLogistico);
    produto->edtAltura->setFocus(Qt::OtherFocusReason);
    produto->edtAltura->selectAll();
    QTest::keyClicks(produto->edtAltura, QStringLiteral("2"));
    QCOMPARE(MensagemDeErro([&] { produto->Salvar(); }),
             QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
    QCOMPARE(inteiro(banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1000")), 10);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 1000")), 0);

    // Promoted: the same save on the same screen goes through.
    QVERIFY(servidores.promoverReserva());
    QVERIFY(produto);
    QCOMPARE(produto->edtAltura->text(), QStringLiteral("2"));
    QCOMPARE(MensagemDeErro([&] { produto->Salvar(); }), QString());
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(inteiro(banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1000")), 2);
    QVERIFY(!banco.sessao().somenteLeitura());
    delete produto.data();
}

QTEST_MAIN(tst_servidorreserva)
#include "tst_servidorreserva.moc"
