/*
 * Qt Test suite for TEntrada, the receiving class. It covers opening a receiving, the conference
 * writes to the working tables, the listings, minimum-expiry acceptances, type changes and the
 * finish done by Salvar. Each test builds a fresh TBancoTeste with criarBase and criarEntrada and
 * writes rows straight into the tables as other operators or terminals would leave them. It then
 * drives TEntrada and checks the tables through soma, qtProduto and LinhasConsulta. Several tests
 * run one scenario twice, with Modulo<TdmEntrada>().porPartes true and then false, and require
 * identical table dumps. The concurrency tests run TTerminal threads on separate sessions, ordered
 * with esperarBloqueados, and only on PostgreSQL.
 */
#include "entrada.h"
#include "entradateste.h"

#include "dmprincipal.h"
#include "erros.h"
#include "erroteste.h"
#include "historico.h"
#include "plataformateste.h"
#include "lote.h"
#include "produto.h"
#include "segregadomotivo.h"
#include "transacao.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <functional>
#include <thread>

using namespace EntradaTeste;

// The message an expression fails with must be the one given.
#define VERIFICAR_ERRO(expressao, mensagem) QCOMPARE(MensagemDeErro([&] { expressao; }), QString(mensagem))

namespace {
// Operator code used by historico and by most conference calls; it shows up as the value 7 in the
// expected dump strings checked by finalizacaoIgualPorPartes.
constexpr int Op1 = 7;
// Second operator, whose rows the tests usually write through conferirComo; it shows up as 8 in
// the dump strings, for example in the dropped acceptance "40|502|8|".
constexpr int Op2 = 8;

// The "\r\n" form of the over-total refusal, expected from lot and return writes and from finishes
// without conference. Segregated writes and segregated finishes are checked against the same
// sentence with a bare "\r", written out inline.
const QString MsgTotalLote =
    QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade total dos Lotes está acima da quantidade do Produto.");

// Passes the code as text, so every call goes through PegarEntrada's parsing and reads the
// receiving anew. alterarTipo and the finish tests rely on a fresh read to see changes made after
// an earlier open.
std::unique_ptr<TEntrada> abrir(int codigo)
{
    return TEntrada::PegarEntrada(QString::number(codigo));
}

// Another operator's working row, with the product totals brought up to date.
void conferirComo(TBancoTeste &b, int entrada, int lote, int usuario, int quantidade, const char *tabela = "Lote",
                  int motivo = 0)
{
    // Any selector other than "Lote" or "Segregado" writes a returned row, so "Devolucao" works
    // only by falling through to the last branch.
    const QString t = QString::fromLatin1(tabela);
    // The guard runs the totals update on leaving the function, after the insert below, so the new
    // row is already counted. The totals are rebuilt for every product of the receiving from the
    // working tables only. Final rows in tbEntradaLote never count here, and a product with no
    // rows of a kind gets null, which qtProduto reads as 0.
    const auto totais = qScopeGuard([&] {
        b.executar(QStringLiteral(
                       "update tbEntradaProduto set "
                       "qtEntrada = (select sum(c.qtEntrada) from tbEntradaConferenciaLote c join tbLote l on "
                       "l.cdLote = c.cdLote where c.cdEntrada = tbEntradaProduto.cdEntrada and l.cdProduto = "
                       "tbEntradaProduto.cdProduto), "
                       "qtSegregada = (select sum(c.qtSegregada) from tbEntradaConferenciaSegregado c join tbLote l on "
                       "l.cdLote = c.cdLote where c.cdEntrada = tbEntradaProduto.cdEntrada and l.cdProduto = "
                       "tbEntradaProduto.cdProduto), "
                       "qtDevolvida = (select sum(c.qtDevolvida) from tbEntradaConferenciaDevolucao c join tbLote l on "
                       "l.cdLote = c.cdLote where c.cdEntrada = tbEntradaProduto.cdEntrada and l.cdProduto = "
                       "tbEntradaProduto.cdProduto) where cdEntrada = :e"),
                   {entrada});
    });
    // motivo is used only by the segregated and returned inserts; a lot row has no reason column.
    if (t == QLatin1String("Lote"))
        b.executar(QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                  "values (:e, :l, :u, :q)"),
                   {entrada, lote, usuario, quantidade});
    else if (t == QLatin1String("Segregado"))
        b.executar(QStringLiteral("insert into tbEntradaConferenciaSegregado (cdEntrada, cdLote, cdUsuario, "
                                  "cdSegregadoMotivo, qtSegregada) values (:e, :l, :u, :m, :q)"),
                   {entrada, lote, usuario, motivo, quantidade});
    else
        b.executar(QStringLiteral("insert into tbEntradaConferenciaDevolucao (cdEntrada, cdLote, cdUsuario, "
                                  "cdDevolucaoMotivo, qtDevolvida) values (:e, :l, :u, :m, :q)"),
                   {entrada, lote, usuario, motivo, quantidade});
}

// Builds the history passed to Salvar. The finish tests find this user and function code again in
// tbHistorico, and find the user on the stamped hand-off row.
THistorico historico()
{
    THistorico h;
    // Op1 here is the user the finish writes into tbHistorico and into the processed
    // tbIntegracaoEntradaRetorno row.
    h.setCodigoUsuario(Op1);
    h.setCodigoFuncao(4);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    h.setModulo(QStringLiteral("3"));
    h.setVersao(QStringLiteral("1.0.0.0"));
    return h;
}

// Despite the name, it returns the single integer of any query, so counts and plain column values
// go through it as well.
qlonglong soma(TBancoTeste &b, const QString &sql, const QVariantList &p = {})
{
    return inteiro(b, sql, p);
}

// The column name is spliced into the SQL text and only the keys are bound. COALESCE turns the
// null totals that conferirComo leaves for products without rows into 0.
qlonglong qtProduto(TBancoTeste &b, int entrada, qint64 produto, const char *coluna = "qtEntrada")
{
    return soma(b, QStringLiteral("select COALESCE(%1, 0) from tbEntradaProduto where cdEntrada = :e and cdProduto = :p")
                       .arg(QLatin1String(coluna)),
                {entrada, produto});
}

// The same :e appears in three subqueries, and the bound list carries the code once for each
// occurrence.
qlonglong linhasTrabalho(TBancoTeste &b, int entrada)
{
    return soma(b, QStringLiteral("select (select count(*) from tbEntradaConferenciaLote where cdEntrada = :e) "
                                  "+ (select count(*) from tbEntradaConferenciaSegregado where cdEntrada = :e) "
                                  "+ (select count(*) from tbEntradaConferenciaDevolucao where cdEntrada = :e)"),
                {entrada, entrada, entrada});
}

// Nothing of a finish was written.
void verificarNadaGravado(TBancoTeste &b, int entrada)
{
    // Status 1 is the open state the receiving is created with; a finished one reads 2 in the
    // finish tests.
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaStatus from tbEntrada where cdEntrada = :e"), {entrada}), 1);
    // The counts are table-wide, so a test that calls this must not have put any such rows in the
    // tables beforehand.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbHistorico")), 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbIntegracaoEntradaRetorno")), 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEstoqueEspera")), 0);
}

// Waits (bounded) until n other sessions wait for a lock.
void esperarBloqueados(TBancoTeste &b, int n)
{
    // At most 4000 rounds of 5 ms, about 20 seconds. On timeout it returns without failing, and
    // the caller's later checks then show the wrong order.
    for (int i = 0; i < 4000; ++i) {
        // The activity view is read once per transaction unless cleared.
        b.escalar(QStringLiteral("select pg_stat_clear_snapshot()"));
        // Counts every session of this database that is waiting on a lock. The wait ends at n or
        // more, so an unrelated waiter could end it early.
        if (soma(b, QStringLiteral("select count(*) from pg_stat_activity where wait_event_type = 'Lock' "
                                   "and datname = current_database()"))
            >= n)
            return;
        QThread::msleep(5);
    }
}

// A terminal of its own: a thread with its own connection.
class TTerminal
{
public:
    // Keeps a reference to the test's database, which must outlive the terminal and its thread.
    TTerminal(TBancoTeste &banco, std::function<void()> trabalho) : m_banco(banco), m_trabalho(std::move(trabalho)) {}
    // Joins in the destructor, so the thread can never outlive the terminal whose members it
    // writes.
    ~TTerminal() { wait(); }
    // Filled only when the work throws EColetor; any other exception is not caught in the thread.
    QString erro;
    // Set only after the work returns. The test reads it after wait, and the join orders that read
    // after the thread's write.
    bool ok = false;

    void start()
    {
        // The lambda captures this, so the terminal must stay in place until the thread has been
        // joined.
        m_thread = std::thread([this] {
            // A separate connection gives the thread its own transaction and locks, which is how
            // the tests make it queue behind the test's open transaction.
            std::unique_ptr<TdmPrincipal> sessao = m_banco.outraSessao();
            // Declared after sessao, so it is destroyed first and the session is released while
            // the connection still exists.
            TUsarSessao usar(*sessao);
            try {
                // Work is usually a lambda that calls abrir, so the receiving is read on this
                // thread's session, after start.
                m_trabalho();
                ok = true;
            } catch (const EColetor &e) {
                erro = e.mensagem();
            }
        });
    }
    // Checking joinable makes a second call after an explicit wait do nothing, which the
    // destructor relies on.
    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    TBancoTeste &m_banco;
    std::function<void()> m_trabalho;
    std::thread m_thread;
};

// A finish with a bit of everything: two products, a lot with a final row
// already there (same key as a working row), a zero row, segregated and
// returned parts, below-minimum acceptances kept and dropped, a waiting
// hand-off row of this receiving and one of another.
std::unique_ptr<TEntrada> montarFinalizacao(TBancoTeste &b)
{
    // Worked numbers for product 1001, invoiced with 14. Lot 501 holds 6 by Op1 and 3 by Op2, lot
    // 502 a zero row, 2 are segregated and 2 + 1 returned: 9 + 2 + 3 = 14. Product 1002 gets all
    // its 5 on lot 503.
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 14}, {1002, 5}});
    // A second receiving exists only so that its hand-off row can be shown to stay unprocessed.
    criarEntrada(b, 41, tpEspera, {{1001, 1}});
    // A final row inserted straight away, with the same receiving, lot and user as the working row
    // Op1 writes below. conferirComo's totals never count it.
    b.executar(QStringLiteral("insert into tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                              "values (40, 501, :u, 3)"),
               {Op1});
    // Two waiting hand-off rows, one of 40 and one of 41; after the finish only 40's is stamped
    // and a new row of 40 is added.
    b.executar(QStringLiteral("insert into tbIntegracaoEntradaRetorno (cdEntrada, dtCadastro) "
                              "values (40, {DATAHORA '2026-12-01 10:00:00.000'}), "
                              "(41, {DATAHORA '2026-12-01 11:00:00.000'})"));
    auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 6, taSomar, 0);
    e->ConferirLote(1001, 501, Op2, 3, taSomar, 0);
    // A zero quantity still creates a working row. The finish drops it, together with Op2's
    // acceptance on lot 502.
    e->ConferirLote(1001, 502, Op1, 0, taSomar, 0);
    // Arguments are product, lot, user, reason and quantity: Op2 segregates 2 under reason 1.
    e->ConferirSegregado(1001, 501, Op2, 1, 2, taSomar);
    // Returns are written by two operators under different reasons, so the final return table gets
    // two rows for lot 501.
    e->ConferirDevolucao(1001, 501, Op1, 2, 2, taSomar);
    e->ConferirDevolucao(1001, 501, Op2, 1, 1, taSomar);
    e->ConferirLote(1002, 503, Op1, 5, taSomar, 0);
    // Op1's acceptance on 501, a lot that holds units, is expected to survive the finish.
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    // Op2's acceptance on 502, where only the zero row exists, is expected to be gone after the
    // finish.
    e->ConferirLoteAbaixoValidadeMinima(502, Op2, QDate(2027, 1, 1), QDate(2027, 3, 1));
    return e;
}

// What a finish leaves in the tables it writes (moments only as set or not).
QStringList estadoFinalizacao()
{
    // Each table's block starts with a line holding the table's name, so an empty table shows as
    // its name followed directly by the next table's name.
    QStringList linhas;
    // Moments are turned into 0 or 1 so that runs at different real times give equal dumps. Every
    // query has an order by, so the dumps can be compared line by line.
    for (const char *sql : {
             "select cdEntrada, cdEntradaTipo, cdEntradaStatus, cdImpressaoStatus, cdSegregadoMotivo, "
             "case when dtConferencia is null then 0 else 1 end from tbEntrada order by 1",
             "select * from tbEntradaProduto order by 1, 2",
             "select * from tbEntradaLote order by 1, 2, 3",
             "select * from tbEntradaSegregado order by 1, 2, 3, 4",
             "select * from tbEntradaDevolucao order by 1, 2, 3, 4",
             "select cdEntrada, cdLote, cdUsuario, qtEntrada, CdUsuarioAuth from tbEntradaConferenciaLote order by 1, 2, 3",
             "select * from tbEntradaConferenciaSegregado order by 1, 2, 3, 4",
             "select * from tbEntradaConferenciaDevolucao order by 1, 2, 3, 4",
             "select * from tbEntradaLoteValidadeMinima order by 1, 2, 3",
             "select cdIntegracaoEntradaRetorno, cdEntrada, case when dtCadastro is null then 0 else 1 end, "
             "case when dtProcessamento is null then 0 else 1 end, cdUsuario from tbIntegracaoEntradaRetorno order by 1",
             "select cdMovimentacao, cdUsuario, cdLote, cdMovimentacaoTipo, Origem, Destino, qtMovimentada, "
             "qtFinalOrigem, qtFinalDestino, cdEnderecoOrigem, cdEnderecoDestino from tbMovimentacao order by 1",
             "select cdLote, qtLote from tbEstoqueEspera order by 1",
             "select cdLote, cdSegregadoMotivo, qtLote from tbEstoqueSegregado order by 1, 2",
             "select cdUsuario, cdFuncao, cdRegistro, Observacao from tbHistorico order by cdHistorico"}) {
        // Takes the first word after " from ". The first query has "end from tbEntrada", which
        // gives "tbEntrada"; the header lines let the checks anchor on table names.
        linhas << QString::fromLatin1(sql).section(QStringLiteral(" from "), 1).section(QLatin1Char(' '), 0, 0);
        // Rows come back with their columns joined by "|", the shape matched by strings such as
        // "40|501|7|6|".
        linhas += LinhasConsulta(QString::fromLatin1(sql));
    }
    return linhas;
}

// One value for each writing method of TEntrada, so escritaRecusadaAposMudanca can drive them all
// from one data table.
enum TEscrita {
    eConferirLote, eConferirSegregado, eConferirDevolucao, eValidadeMinima, eExcluirLote, eExcluirSegregado,
    eExcluirDevolucao, eLimpar, eAlterarTipo
};

// Every case writes to product 1001 and lot 501 as Op1, which are the rows
// escritaRecusadaAposMudanca sets up.
void escrever(TEntrada &e, TEscrita escrita)
{
    switch (escrita) {
    case eConferirLote:
        e.ConferirLote(1001, 501, Op1, 1, taSomar, 0);
        break;
    case eConferirSegregado:
        e.ConferirSegregado(1001, 501, Op1, 1, 1, taSomar);
        break;
    case eConferirDevolucao:
        e.ConferirDevolucao(1001, 501, Op1, 1, 1, taSomar);
        break;
    case eValidadeMinima:
        e.ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 6, 1));
        break;
    case eExcluirLote:
        // User 0 removes the lot's rows of every operator, as excluirLoteEDevolucao shows.
        e.ExcluirLote(1001, 501, 0);
        break;
    case eExcluirSegregado:
        // User 0 and reason 0 together aim at every segregated row of the lot.
        e.ExcluirSegregado(1001, 501, 0, 0);
        break;
    case eExcluirDevolucao:
        e.ExcluirDevolucao(1001, 501, 0, 1);
        break;
    case eLimpar:
        e.LimparConferencia();
        break;
    case eAlterarTipo:
        // Type 2 differs from the stored type, so the call is a real change and not a rewrite of
        // the same value.
        e.AlterarTipoEntrada(2);
        break;
    }
}
} // namespace

// The enums must be declared as metatypes before QTest::addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(TTipoAcao)
Q_DECLARE_METATYPE(TEscrita)

class tst_entrada : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    // Opening a receiving, searching, the SNGPC check and the companion lookup classes.
    void pegarEntrada();
    void pegarEntradaRecusas_data();
    void pegarEntradaRecusas();
    void pesquisarColetor_data();
    void pesquisarColetor();
    void checkControleSNGPC_data();
    void checkControleSNGPC();
    void companheiros();

    // Conference writes to the working tables, their refusals, the listings, removal, clearing and
    // minimum-expiry acceptances.
    void conferirLote_data();
    void conferirLote();
    void somarDuasVezes();
    void substituirRefazLinhaDoOperador();
    void acrescentarSegregado_data();
    void acrescentarSegregado();
    void conferenciaIgualPorPartes_data();
    void conferenciaIgualPorPartes();
    void conferirLoteTotaisRecusadosNadaGrava_data();
    void conferirLoteTotaisRecusadosNadaGrava();
    void segregadoEDevolvidoSubstituiOutros_data();
    void segregadoEDevolvidoSubstituiOutros();
    void conferirMotivoRecusas_data();
    void conferirMotivoRecusas();
    void listasSomamOperadores();
    void excluirSegregadoMotivoZero();
    void excluirLoteEDevolucao();
    void limparConferencia();
    void validadeMinima();
    void correcaoLevaValidadeMinima();
    void localizarLote();

    // Writes refused once another terminal has finished the receiving or changed its type.
    void escritaRecusadaAposMudanca_data();
    void escritaRecusadaAposMudanca();
    void alterarTipo();

    // Finishes through Salvar: stock per kind, refusals, receivings without conference and
    // all-or-nothing writing.
    void finalizarPorEstoque_data();
    void finalizarPorEstoque();
    void finalizarRecusado_data();
    void finalizarRecusado();
    void finalizarSemConferencia();
    void finalizarSemConferenciaRecusas_data();
    void finalizarSemConferenciaRecusas();
    void finalizarSemConferenciaIgualPorPartes_data();
    void finalizarSemConferenciaIgualPorPartes();
    void valorRecusadoNadaGravado_data();
    void valorRecusadoNadaGravado();
    void finalizarDuasVezes();
    void movimentoFalhoMostraPropriaMensagem();
    void finalizacaoIgualPorPartes();
    void finalizacaoFalhaNoFimNadaGrava_data();
    void finalizacaoFalhaNoFimNadaGrava();

    // Ordered by locks on two PostgreSQL connections at once.
    void concorrenciaMesmaFalta();
    void concorrenciaDuasFinalizacoes();
    void concorrenciaConferenciaAposFinalizacao();
};

void tst_entrada::pegarEntrada()
{
    TBancoTeste b;
    criarBase(b);
    // A segregated receiving with reason 2, which the checks below read back by name.
    criarEntrada(b, 40, tpSegregado, {{1001, 10}}, 1, 2);
    conferirComo(b, 40, 501, Op1, 3);
    // The start moment is set on the working row by hand, and InicioConferencia is expected to
    // read it from there.
    b.executar(QStringLiteral("update tbEntradaConferenciaLote set DtConfIni = {DATA :d}, HrInicio = '09:15:00'"),
               {QStringLiteral("2026-12-10")});

    const auto e = abrir(40);
    QCOMPARE(e->Codigo(), 40);
    QCOMPARE(e->NotaFiscal(), QStringLiteral("NF40"));
    QCOMPARE(e->Status().Codigo(), 1);
    QCOMPARE(e->Status().Nome(), QStringLiteral("Aguardando Conferência"));
    QVERIFY(e->MotivoSegregado());
    QCOMPARE(e->MotivoSegregado()->Nome(), QStringLiteral("Vencido"));
    QCOMPARE(e->DtChegadaCarga(), QDate(2026, 12, 10));
    // ChegaCarga joins the stored arrival date and time of day into one moment.
    QCOMPARE(e->ChegaCarga(), QDateTime(QDate(2026, 12, 10), QTime(7, 30)));
    QCOMPARE(e->InicioConferencia(), QDateTime(QDate(2026, 12, 10), QTime(9, 15)));
    QCOMPARE(e->DataNotaFiscal().date(), QDate(2026, 12, 8));
    // Read lazily.
    QCOMPARE(e->Tipo()->Nome(), QStringLiteral("Segregada"));
    QCOMPARE(e->Tipo()->Estoque().Codigo(), 3);
    QCOMPARE(e->Tipo()->TipoConferencia().Codigo(), 1);
    QCOMPARE(e->Fornecedor()->Nome(), QStringLiteral("Distribuidora Alfa"));
    QCOMPARE(e->Fornecedor()->ValidadeMinima(), 30);

    // With arrival off both arrival columns are null, and reason 0 stores null, so the date is
    // invalid and no segregation reason is loaded.
    criarEntrada(b, 41, tpEspera, {{1001, 1}}, 1, 0, false);
    const auto semChegada = abrir(41);
    QVERIFY(!semChegada->DtChegadaCarga().isValid());
    QVERIFY(!semChegada->MotivoSegregado());
}

void tst_entrada::pegarEntradaRecusas_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    // Text that is not a number and empty text both get the invalid-code sentence; only a numeric
    // code that is absent gets not-found.
    QTest::newRow("texto") << "4x" << "Código da Entrada inválido!";
    QTest::newRow("vazio") << "" << "Código da Entrada inválido!";
    QTest::newRow("inexistente") << "999" << "Entrada não encontrada!";
}

void tst_entrada::pegarEntradaRecusas()
{
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // Receiving 40 exists, so the not-found row shows the lookup uses the given code and not any
    // receiving.
    VERIFICAR_ERRO(TEntrada::PegarEntrada(codigo), mensagem);
}

void tst_entrada::pesquisarColetor_data()
{
    // Positions in the list map to PesquisarColetor's arguments, in the order the comment names
    // them.
    QTest::addColumn<QStringList>("criterios");  // code, entry date, invoice, invoice date, supplier name, product
    QTest::addColumn<QList<int>>("esperados");
    QTest::newRow("tudo") << QStringList{"", "", "", "", "", ""} << QList<int>{40, 41, 42};
    // "123" matches the invoices ending in it, A123 and 9123; X123 belongs to receiving 43, which
    // is stored conferred and is left out.
    QTest::newRow("nota termina com") << QStringList{"", "", "123", "", "", ""} << QList<int>{40, 42};
    // With an invoice number given, the dates that match no receiving are ignored and only 9123 is
    // found.
    QTest::newRow("nota ignora datas") << QStringList{"", "01/01/20", "9123", "01/01/20", "", ""} << QList<int>{42};
    // A code given also overrides dates that would match nothing.
    QTest::newRow("codigo ignora datas") << QStringList{"41", "01/01/20", "", "", "", ""} << QList<int>{41};
    // Receiving 41's entry date is moved one day later in the test body, so this date finds only
    // it.
    QTest::newRow("data entrada") << QStringList{"", "11/12/2026", "", "", "", ""} << QList<int>{41};
    // Lower-case "beta" finds supplier 2's receiving, so the name match ignores case and takes
    // part of the name.
    QTest::newRow("fornecedor sem caixa") << QStringList{"", "", "", "", "beta", ""} << QList<int>{42};
    // Product 1002 is invoiced only on receiving 41.
    QTest::newRow("produto") << QStringList{"", "", "", "", "", "1002"} << QList<int>{41};
    // A quote and comment marker in the supplier name find nothing. A condition built into the SQL
    // text would have listed every receiving instead.
    QTest::newRow("padrao vinculado") << QStringList{"", "", "", "", "' or 1=1 --", ""} << QList<int>{};
}

void tst_entrada::pesquisarColetor()
{
    QFETCH(QStringList, criterios);
    QFETCH(QList<int>, esperados);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}}, 1, 0, true, QStringLiteral("A123"));
    criarEntrada(b, 41, tpEspera, {{1002, 10}}, 1, 0, true, QStringLiteral("B555"));
    b.executar(QStringLiteral("update tbEntrada set dtEntrada = {DATAHORA :d} where cdEntrada = 41"),
               {QStringLiteral("2026-12-11 10:00:00.000")});
    criarEntrada(b, 42, tpEspera, {{1001, 10}}, 1, 0, true, QStringLiteral("9123"));
    b.executar(QStringLiteral("update tbEntrada set cdFornecedor = 2 where cdEntrada = 42"));
    // Conferred receivings are never listed.
    criarEntrada(b, 43, tpEspera, {{1001, 10}}, 2, 0, true, QStringLiteral("X123"));

    // The fifth argument and the three between supplier and product are left empty; the criteria
    // list fills the others in order.
    const TDataPacket p = TEntrada::PesquisarColetor(criterios[0], criterios[1], criterios[2], criterios[3], QString(),
                                                     criterios[4], QString(), QString(), QString(), criterios[5]);
    // Results are compared in order, so the listing must come back in ascending receiving code.
    QList<int> achados;
    for (int i = 0; i < p.quantidade(); ++i)
        achados.append(static_cast<int>(p.inteiro(i, u"cdEntrada")));
    QCOMPARE(achados, esperados);
}

void tst_entrada::checkControleSNGPC_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<qint64>("produtoControlado");
    QTest::addColumn<qint64>("produtoPedido");
    QTest::addColumn<bool>("esperado");
    // 1001 is addressed in a common sector, 1002 has no address.
    QTest::newRow("desligado") << "0" << qint64(1002) << qint64(0) << false;
    // With the parameter on, a product that has no address is controlled whether the value is 1 or
    // 2.
    QTest::newRow("sem endereço, 1") << "1" << qint64(1002) << qint64(0) << true;
    QTest::newRow("sem endereço, 2") << "2" << qint64(1002) << qint64(0) << true;
    QTest::newRow("endereçado comum") << "1" << qint64(1001) << qint64(0) << false;
    // Product 1003 sits at address 102, created with the extra argument 2 that this row expects to
    // count as controlled.
    QTest::newRow("setor controlado") << "1" << qint64(1003) << qint64(0) << true;
    // Asking about product 1001 limits the check to it, so the controlled 1003 on the same
    // receiving no longer answers true.
    QTest::newRow("outro produto pedido") << "1" << qint64(1003) << qint64(1001) << false;
}

void tst_entrada::checkControleSNGPC()
{
    QFETCH(QString, parametro);
    QFETCH(qint64, produtoControlado);
    QFETCH(qint64, produtoPedido);
    QFETCH(bool, esperado);
    TBancoTeste b;
    criarBase(b);
    // Created in every row, but it enters the receiving only when the row adds product 1003.
    CatalogoTeste::criarEndereco(b, 102, QStringLiteral("01010102"), 1, 2);
    CatalogoTeste::criarProduto(b, 1003, QStringLiteral("Clonazepam 2mg"), 1, 102);
    b.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                              "values (950, 'SNGPC_Confronta_Quantidade_Lote_Venda', :v)"),
               {parametro});
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // criarEntrada already invoiced 1001, so only another product is added, with quantity 1.
    if (produtoControlado != 1001)
        b.executar(QStringLiteral("insert into tbEntradaProduto (cdEntrada, cdProduto, qtNotaFiscal) values (40, :p, 1)"),
                   {produtoControlado});
    QCOMPARE(TEntrada::CheckControleSNGPC(40, produtoPedido), esperado);
}

void tst_entrada::companheiros()
{
    TBancoTeste b;
    criarBase(b);
    // The eight types inserted by criarBase.
    const TDataPacket tipos = TEntradaTipo::ListarTipos();
    QCOMPARE(tipos.quantidade(), 8);
    // Index 3 is code 4, so the list comes in code order.
    QCOMPARE(tipos.texto(3, u"nmEntradaTipo"), QStringLiteral("Devolução Loja"));
    QCOMPARE(tipos.inteiro(3, u"cdEstoqueTipo"), 6);
    VERIFICAR_ERRO(TEntradaTipo::PegarTipo(99), QStringLiteral("Tipo de Entrada não encontrado!"));
    VERIFICAR_ERRO(TFornecedor::PegarFornecedor(99), QStringLiteral("Fornecedor não encontrado!"));

    // "%errado" finds "Produto Errado", so the pattern is matched ignoring case, and % matches any
    // start.
    const TDataPacket devolucao = TDevolucaoMotivo::Pesquisar(QString(), QStringLiteral("%errado"));
    QCOMPARE(devolucao.quantidade(), 1);
    QCOMPARE(devolucao.inteiro(0, u"cdDevolucaoMotivo"), 2);
    // Empty code and name list every segregation reason.
    const TDataPacket segregado = TSegregadoMotivo::Pesquisar(QString(), QString());
    QCOMPARE(segregado.quantidade(), 2);
    QCOMPARE(segregado.texto(0, u"nmSegregadoMotivo"), QStringLiteral("Avaria"));
    // A code alone finds its reason.
    QCOMPARE(TSegregadoMotivo::Pesquisar(QStringLiteral("2"), QString()).texto(0, u"nmSegregadoMotivo"),
             QStringLiteral("Vencido"));
}

void tst_entrada::conferirLote_data()
{
    QTest::addColumn<int>("outroL1");   // another operator's rows before
    QTest::addColumn<int>("outroL2");
    QTest::addColumn<int>("proprioL1"); // this operator's row before
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<TTipoAcao>("acao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("totalL1");
    QTest::addColumn<int>("linhasL1");
    // The product is invoiced with 10.
    QTest::newRow("somar cabe") << 0 << 0 << 0 << 4 << taSomar << "" << 4 << 1;
    QTest::newRow("somar ao proprio") << 0 << 0 << 3 << 4 << taSomar << "" << 7 << 1;
    QTest::newRow("somar o que falta") << 7 << 0 << 0 << 3 << taSomar << "" << 10 << 2;
    QTest::newRow("somar acima da falta") << 7 << 0 << 0 << 4 << taSomar << MsgTotalLote << 7 << 1;
    // Replacing takes over the lot from every operator: Op2's 7 is removed and Op1 holds 10 alone
    // in one row.
    QTest::newRow("substituir sobre outros") << 7 << 0 << 0 << 10 << taSubstituir << "" << 10 << 1;
    // Replace 9 on 501 while Op2 keeps 2 on 502: 9 + 2 = 11 > 10, so the write is refused.
    QTest::newRow("substituir acima") << 7 << 2 << 0 << 9 << taSubstituir << MsgTotalLote << 7 << 1;
    // Op2's 7 and Op1's 2 are both replaced by Op1's 1, leaving one row.
    QTest::newRow("substituir reduz") << 7 << 0 << 2 << 1 << taSubstituir << "" << 1 << 1;
    // A zero write by taSomar is accepted and creates a row.
    QTest::newRow("zero aceito") << 0 << 0 << 0 << 0 << taSomar << "" << 0 << 1;
    // A negative quantity is refused with its own sentence before any total is checked, so Op1's 2
    // stays.
    QTest::newRow("negativo") << 0 << 0 << 2 << -1 << taSomar
                              << "Quantidade do Lote inválida!\r\nA quantidade do lote não pode ser menor que zero."
                              << 2 << 1;
}

void tst_entrada::conferirLote()
{
    QFETCH(int, outroL1);
    QFETCH(int, outroL2);
    QFETCH(int, proprioL1);
    QFETCH(int, quantidade);
    QFETCH(TTipoAcao, acao);
    QFETCH(QString, mensagem);
    QFETCH(int, totalL1);
    QFETCH(int, linhasL1);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // The rows are written before the receiving is opened, so the object reads them as already
    // there.
    if (outroL1)
        conferirComo(b, 40, 501, Op2, outroL1);
    if (outroL2)
        conferirComo(b, 40, 502, Op2, outroL2);
    if (proprioL1)
        conferirComo(b, 40, 501, Op1, proprioL1);
    const auto e = abrir(40);
    if (mensagem.isEmpty())
        e->ConferirLote(1001, 501, Op1, quantidade, acao, 0);
    else
        VERIFICAR_ERRO(e->ConferirLote(1001, 501, Op1, quantidade, acao, 0), mensagem);

    // The sum covers every operator on lot 501, so a replacement that removed Op2's row shows a
    // smaller total.
    QCOMPARE(soma(b, QStringLiteral("select COALESCE(sum(qtEntrada), 0) from tbEntradaConferenciaLote where cdLote = 501")),
             totalL1);
    // One row after a replacement means the other operators' rows on the lot were deleted.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdLote = 501")), linhasL1);
    if (mensagem.isEmpty()) {
        // The product total follows the working rows of every operator.
        QCOMPARE(qtProduto(b, 40, 1001), totalL1 + outroL2);
        // Any accepted write, even a zero one, stamps the product's conference start.
        QVERIFY(soma(b, QStringLiteral("select count(*) from tbEntradaProduto where DtConfIni is not null")) == 1);
    }
}

void tst_entrada::somarDuasVezes()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 20}});
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 5, taSomar, 0);
    // The 5 add up to 10, and the 9 is recorded as the authorising user.
    e->ConferirLote(1001, 501, Op1, 5, taSomar, 9);
    // A zero with taSomar leaves the 10 as it was.
    e->ConferirLote(1001, 501, Op1, 0, taSomar, 0);
    // ListarLotes with Op1 shows only that operator's rows, here the one row of 10.
    QCOMPARE(e->ListarLotes(1001, Op1).inteiro(0, u"qtEntrada"), 10);
    // The authorising user stays when a later entry brings none.
    QCOMPARE(soma(b, QStringLiteral("select CdUsuarioAuth from tbEntradaConferenciaLote where cdLote = 501")), 9);

    // The product is invoiced 20 and 10 are entered, so two segregated writes of 5 would both fit.
    e->ConferirSegregado(1001, 501, Op1, 1, 5, taSomar);
    e->ConferirSegregado(1001, 501, Op1, 1, 5, taSomar);
    // The two writes of 5, same operator and reason, leave 5 and not 10, unlike the lot writes
    // above.
    QCOMPARE(e->ListarSegregados(1001, Op1).inteiro(0, u"qtSegregada"), 5);
    QCOMPARE(qtProduto(b, 40, 1001, "qtSegregada"), 5);
}

void tst_entrada::substituirRefazLinhaDoOperador()
{
    // Replacing makes the operator's row a new one: its authorisation and
    // label go with the old quantity. The product keeps the moment its
    // conference began.
    TPlataformaTeste plataforma;
    // The test platform's clock gives the moments written on the conference rows.
    plataforma.relogio = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 5, taSomar, 9);
    // Marked by hand, so the replacement below can be shown to reset it.
    b.executar(QStringLiteral("update tbEntradaConferenciaLote set PrintEan = 1"));
    plataforma.relogio = QDateTime(QDate(2026, 12, 14), QTime(10, 45));
    // Replacing at a later clock is expected to write both times of day as the later one, the
    // authorisation as 0 and PrintEan as 0.
    e->ConferirLote(1001, 501, Op1, 3, taSubstituir, 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdUsuario = :u "
                                    "and qtEntrada = 3 and HrInicio = '10:45:00' and HrFinal = '10:45:00' "
                                    "and CdUsuarioAuth = 0 and PrintEan = 0"),
                  {Op1}),
             1);
    // The product's start time stays the earlier one, while its total follows the replacement to
    // 3.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaProduto where HrInicio = '09:30:00' "
                                    "and DtConfIni is not null and qtEntrada = 3")),
             1);
}

void tst_entrada::acrescentarSegregado_data()
{
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<int>("proprio");   // this operator's row before (reason 1)
    QTest::addColumn<int>("outro");     // another operator's row before
    QTest::addColumn<int>("entrada");   // entered by another operator
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("depois");    // this operator's row after
    // Segregated refusals end their first line with a bare "\r", unlike MsgTotalLote.
    const QString acima =
        QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.");
    // The product is invoiced with 10.
    QTest::newRow("soma ao proprio") << qint64(1001) << 2 << 1 << 0 << 3 << "" << 5;
    QTest::newRow("linha nova") << qint64(1001) << 0 << 1 << 0 << 3 << "" << 3;
    QTest::newRow("o que falta") << qint64(1001) << 2 << 1 << 4 << 3 << "" << 5;
    QTest::newRow("acima da falta") << qint64(1001) << 2 << 1 << 4 << 4 << acima << 2;
    // Product 1002 is not on this receiving, so the write is refused as a removed product and no
    // row is written.
    QTest::newRow("produto fora da entrada")
        << qint64(1002) << 0 << 0 << 0 << 1 << "Produto inválido!\rO produto selecionado foi removido desta Entrada." << 0;
}

void tst_entrada::acrescentarSegregado()
{
    QFETCH(qint64, produto);
    QFETCH(int, proprio);
    QFETCH(int, outro);
    QFETCH(int, entrada);
    QFETCH(int, quantidade);
    QFETCH(QString, mensagem);
    QFETCH(int, depois);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpSegregado, {{1001, 10}}, 1, 1);
    // 1002's only lot is 503, so the out-of-receiving row points at it.
    const int lote = produto == 1001 ? 501 : 503;
    if (proprio)
        conferirComo(b, 40, lote, Op1, proprio, "Segregado", 1);
    if (outro)
        conferirComo(b, 40, lote, Op2, outro, "Segregado", 1);
    // Entered units on another lot count against the same invoiced quantity as the segregated
    // ones.
    if (entrada)
        conferirComo(b, 40, 502, Op2, entrada);
    const auto e = abrir(40);
    // MensagemDeErro gives an empty text when nothing is thrown, so success rows expect "".
    QCOMPARE(MensagemDeErro([&] { e->AcrescentarSegregado(produto, lote, Op1, 1, quantidade); }), mensagem);
    QCOMPARE(soma(b, QStringLiteral("select COALESCE(sum(qtSegregada), 0) from tbEntradaConferenciaSegregado "
                                    "where cdUsuario = :u"),
                  {Op1}),
             depois);
    // The other operator's segregated row is never changed by this operator's addition.
    QCOMPARE(soma(b, QStringLiteral("select COALESCE(sum(qtSegregada), 0) from tbEntradaConferenciaSegregado "
                                    "where cdUsuario = :u"),
                  {Op2}),
             outro);
    // The product's segregated total covers both operators' rows.
    QCOMPARE(qtProduto(b, 40, 1001, "qtSegregada"), depois + outro);
}

void tst_entrada::conferenciaIgualPorPartes_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<int>("lote");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<TTipoAcao>("acao");
    // Product 1001 invoiced with 20: 501 holds 2 of this operator and 4 of
    // another, 502 3 of another; of 501, 2 of this operator and 1 of another
    // are segregated (reason 1; the product's total says 0), of 502 1 of
    // another returned (reason 2): 10 are missing.
    QTest::newRow("lote: somar ao proprio") << "lote" << 501 << 5 << taSomar;
    QTest::newRow("lote: somar linha nova") << "lote" << 502 << 2 << taSomar;
    QTest::newRow("lote: somar zero") << "lote" << 502 << 0 << taSomar;
    QTest::newRow("lote: substituir sobre outros") << "lote" << 501 << 7 << taSubstituir;
    QTest::newRow("lote: substituir lote sem linhas") << "lote" << 502 << 1 << taSubstituir;
    QTest::newRow("lote: acima da falta") << "lote" << 501 << 12 << taSomar;
    // Lot 503 belongs to product 1002 while the write names 1001.
    QTest::newRow("lote: de outro produto") << "lote" << 503 << 2 << taSomar;
    QTest::newRow("segregado: somar ao proprio") << "segregado" << 501 << 4 << taSomar;
    QTest::newRow("segregado: linha nova") << "segregado" << 502 << 1 << taSomar;
    QTest::newRow("segregado: substituir sobre outros") << "segregado" << 501 << 3 << taSubstituir;
    QTest::newRow("segregado: acima da falta") << "segregado" << 501 << 13 << taSomar;
    QTest::newRow("segregado: de outro produto") << "segregado" << 503 << 1 << taSomar;
    QTest::newRow("devolvido: somar") << "devolucao" << 501 << 1 << taSomar;
    QTest::newRow("devolvido: substituir sobre outros") << "devolucao" << 502 << 2 << taSubstituir;
    // AcrescentarSegregado is compared too: 2 and 11 against the 10 left missing.
    QTest::newRow("acrescentado ao proprio") << "acrescentar" << 501 << 2 << taSomar;
    QTest::newRow("acrescentado acima da falta") << "acrescentar" << 501 << 11 << taSomar;
}

void tst_entrada::conferenciaIgualPorPartes()
{
    // On PostgreSQL a conference quantity and the product totals are one
    // statement; statement by statement they must leave the same rows.
    QFETCH(QString, escrita);
    QFETCH(int, lote);
    QFETCH(int, quantidade);
    QFETCH(TTipoAcao, acao);
    TPlataformaTeste plataforma;
    plataforma.relogio = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    QStringList estados;
    // Statement by statement runs first and in one statement second, each on a fresh database with
    // the same clock.
    for (bool porPartes : {true, false}) {
        TBancoTeste b;
        criarBase(b);
        criarEntrada(b, 40, tpEspera, {{1001, 20}, {1002, 5}});
        conferirComo(b, 40, 501, Op1, 2);
        conferirComo(b, 40, 501, Op2, 4);
        conferirComo(b, 40, 502, Op2, 3);
        conferirComo(b, 40, 501, Op1, 2, "Segregado", 1);
        conferirComo(b, 40, 501, Op2, 1, "Segregado", 1);
        conferirComo(b, 40, 502, Op2, 1, "Devolucao", 2);
        // Totals out of step with the rows are worked out again.
        b.executar(QStringLiteral("update tbEntradaProduto set qtSegregada = 0"));
        // Module setting that picks the statement-by-statement path, set before the receiving is
        // opened.
        Modulo<TdmEntrada>().porPartes = porPartes;
        // The opening is inside too, so a failure while opening is compared like a write failure.
        const QString erro = MensagemDeErro([&] {
            const auto e = abrir(40);
            if (escrita == QLatin1String("lote"))
                e->ConferirLote(1001, lote, Op1, quantidade, acao, 5);
            else if (escrita == QLatin1String("segregado"))
                e->ConferirSegregado(1001, lote, Op1, 1, quantidade, acao);
            else if (escrita == QLatin1String("devolucao"))
                e->ConferirDevolucao(1001, lote, Op1, 2, quantidade, acao);
            else
                e->AcrescentarSegregado(1001, lote, Op1, 1, quantidade);
        });
        // The error text leads the dump, so both paths must also refuse with the same sentence.
        estados << (QStringList{erro}
                    + LinhasConsulta(QStringLiteral("select * from tbEntradaConferenciaLote order by 1, 2, 3"))
                    + LinhasConsulta(QStringLiteral("select * from tbEntradaConferenciaSegregado order by 1, 2, 3, 4"))
                    + LinhasConsulta(QStringLiteral("select * from tbEntradaConferenciaDevolucao order by 1, 2, 3, 4"))
                    + LinhasConsulta(QStringLiteral("select * from tbEntradaProduto order by 1, 2")))
                       .join(QLatin1Char('\n'));
    }
    // Dumps are compared whole, column by column, so any difference in a row fails the test.
    QCOMPARE(estados.at(1), estados.at(0));
}

void tst_entrada::conferirLoteTotaisRecusadosNadaGrava_data()
{
    QTest::addColumn<bool>("porPartes");
    QTest::addColumn<TTipoAcao>("acao");
    QTest::newRow("de uma vez, somar") << false << taSomar;
    QTest::newRow("de uma vez, substituir") << false << taSubstituir;
    QTest::newRow("por partes, somar") << true << taSomar;
    QTest::newRow("por partes, substituir") << true << taSubstituir;
}

void tst_entrada::conferirLoteTotaisRecusadosNadaGrava()
{
    // The product totals are written last: when the database refuses them,
    // the lot quantity and the other operators' rows stay as they were.
    QFETCH(bool, porPartes);
    QFETCH(TTipoAcao, acao);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 20}});
    // Two operators' rows on the same lot, so a replacement would delete Op2's row if the refusal
    // did not undo it.
    conferirComo(b, 40, 501, Op1, 2);
    conferirComo(b, 40, 501, Op2, 4);
    Modulo<TdmEntrada>().porPartes = porPartes;
    auto estado = [] {
        return LinhasConsulta(QStringLiteral("select * from tbEntradaConferenciaLote order by 1, 2, 3"))
            + LinhasConsulta(QStringLiteral("select * from tbEntradaProduto order by 1, 2"));
    };
    // Taken before the trap is set, from the same tables the write would change.
    const QStringList antes = estado();
    // From here the database refuses any update that changes a product's entered total, which
    // every accepted lot write must do.
    b.recusarAtualizacao(QStringLiteral("tbEntradaProduto"), QStringLiteral("NEW.qtEntrada <> OLD.qtEntrada"));
    // The refusal reaches the caller as the fixed sentence for a refused update.
    VERIFICAR_ERRO(abrir(40)->ConferirLote(1001, 501, Op1, 3, acao, 0), MsgAtualizacaoRecusada);
    // The lot row and Op2's row are unchanged, so the lot write was undone together with the
    // refused totals.
    QCOMPARE(estado(), antes);
}

void tst_entrada::segregadoEDevolvidoSubstituiOutros_data()
{
    QTest::addColumn<bool>("segregado");
    QTest::newRow("segregado") << true;
    QTest::newRow("devolvido") << false;
}

void tst_entrada::segregadoEDevolvidoSubstituiOutros()
{
    QFETCH(bool, segregado);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const char *tabela = segregado ? "Segregado" : "Devolucao";
    // Op2's segregated or returned rows, 6 under reason 1 and 2 under reason 2, add up to 8.
    conferirComo(b, 40, 501, Op2, 6, tabela, 1);
    conferirComo(b, 40, 501, Op2, 2, tabela, 2);
    // The stored total is set to match the rows, because conferirComo only rebuilds the lot totals
    // of these helper rows...
    b.executar(segregado ? QStringLiteral("update tbEntradaProduto set qtSegregada = 8")
                         : QStringLiteral("update tbEntradaProduto set qtDevolvida = 8"));
    const auto e = abrir(40);
    // Missing 2 plus the 6 of the reason replaced.
    if (segregado)
        e->ConferirSegregado(1001, 501, Op1, 1, 8, taSubstituir);
    else
        e->ConferirDevolucao(1001, 501, Op1, 1, 8, taSubstituir);
    const TDataPacket lista = segregado ? e->ListarSegregados(1001, 0) : e->ListarDevolvidos(1001, 0);
    const QString qt = segregado ? QStringLiteral("qtSegregada") : QStringLiteral("qtDevolvida");
    // One row for each reason: Op1's 8 under reason 1 and Op2's 2 under reason 2.
    QCOMPARE(lista.quantidade(), 2);
    QCOMPARE(lista.inteiro(0, qt), 8);  // by reason name: the replaced one first
    QCOMPARE(lista.inteiro(1, qt), 2);
    // 8 + 2 = 10, the whole invoiced quantity.
    QCOMPARE(qtProduto(b, 40, 1001, segregado ? "qtSegregada" : "qtDevolvida"), 10);
    // Op2 keeps only its reason 2 row; its reason 1 row went with the replacement.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferencia%1 where cdUsuario = :u")
                         .arg(QLatin1String(segregado ? "Segregado" : "Devolucao")),
                  {Op2}),
             1);
}

void tst_entrada::conferirMotivoRecusas_data()
{
    QTest::addColumn<bool>("segregado");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<TTipoAcao>("acao");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<QString>("mensagem");
    // Segregated and returned writes refuse a zero, unlike lot writes, which accept one.
    const QString zero = QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero.");
    QTest::newRow("segregado zero") << true << 0 << taSomar << qint64(1001) << zero;
    QTest::newRow("devolvido zero") << false << 0 << taSomar << qint64(1001) << zero;
    // Invoiced 10, Op2's 6 entered and 2 set aside leave 2 missing, so 5 is refused.
    QTest::newRow("segregado acima")
        << true << 5 << taSomar << qint64(1001)
        << "Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.";
    QTest::newRow("devolvido acima") << false << 5 << taSomar << qint64(1001) << MsgTotalLote;
    // With taSomar only the operator's own row widens the allowance.
    QTest::newRow("segregado de outro nao soma")
        << true << 6 << taSomar << qint64(1001)
        << "Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.";
    // Segregated and returned refusals for a product outside the receiving differ only in the line
    // break.
    QTest::newRow("segregado produto fora")
        << true << 1 << taSomar << qint64(1002) << "Produto inválido!\rO produto selecionado foi removido desta Entrada.";
    QTest::newRow("devolvido produto fora")
        << false << 1 << taSomar << qint64(1002) << "Produto inválido!\r\nO produto selecionado foi removido desta Entrada.";
}

void tst_entrada::conferirMotivoRecusas()
{
    QFETCH(bool, segregado);
    QFETCH(int, quantidade);
    QFETCH(TTipoAcao, acao);
    QFETCH(qint64, produto);
    QFETCH(QString, mensagem);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // The setup rows make a lot and a reason row of Op2 that Op1 cannot widen its allowance with.
    conferirComo(b, 40, 501, Op2, 6, "Lote");
    conferirComo(b, 40, 501, Op2, 2, segregado ? "Segregado" : "Devolucao", 1);
    // Totals are set to match the rows: 6 entered, and 2 under the kind being tested.
    b.executar(QStringLiteral("update tbEntradaProduto set qtEntrada = 6, qtSegregada = :s, qtDevolvida = :d"),
               {segregado ? 2 : 0, segregado ? 0 : 2});
    const auto e = abrir(40);
    if (segregado)
        VERIFICAR_ERRO(e->ConferirSegregado(produto, 501, Op1, 1, quantidade, acao), mensagem);
    else
        VERIFICAR_ERRO(e->ConferirDevolucao(produto, 501, Op1, 1, quantidade, acao), mensagem);
    // The two setup rows remain and no row of Op1 was added.
    QCOMPARE(linhasTrabalho(b, 40), 2);
}

void tst_entrada::listasSomamOperadores()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 30}});
    // Only lot L1 is invoiced, with 20, so L2's invoiced quantity reads 0 in the listing.
    faturarLote(b, 40, 1001, QStringLiteral("L1"), 20);
    // Two operators with equal rows both count; operator 0 is everybody's.
    conferirComo(b, 40, 501, Op1, 5);
    conferirComo(b, 40, 501, Op2, 5);
    // A row of user 0 appears in every operator's listing.
    conferirComo(b, 40, 502, 0, 3);
    conferirComo(b, 40, 501, Op1, 2, "Segregado", 1);
    conferirComo(b, 40, 501, Op2, 2, "Segregado", 1);
    conferirComo(b, 40, 501, Op2, 1, "Devolucao", 2);
    const auto e = abrir(40);

    const TDataPacket todos = e->ListarLotes(1001, 0);
    QCOMPARE(todos.quantidade(), 2);
    QCOMPARE(todos.texto(0, u"nmLote"), QStringLiteral("L1"));
    QCOMPARE(todos.inteiro(0, u"qtNotaFiscal"), 20);
    // Op1's 5 and Op2's 5 on L1 both count in the listing for all operators.
    QCOMPARE(todos.inteiro(0, u"qtEntrada"), 10);
    QCOMPARE(todos.inteiro(0, u"qtSegregada"), 4);
    QCOMPARE(todos.inteiro(0, u"qtDevolvida"), 1);
    QCOMPARE(todos.inteiro(1, u"qtNotaFiscal"), 0);
    QCOMPARE(todos.inteiro(1, u"qtEntrada"), 3);

    const TDataPacket meus = e->ListarLotes(1001, Op1);
    QCOMPARE(meus.quantidade(), 2);
    QCOMPARE(meus.inteiro(0, u"qtEntrada"), 5);
    // Op2's return is not in Op1's listing.
    QCOMPARE(meus.inteiro(0, u"qtDevolvida"), 0);
    // Op1's listing still shows user 0's 3 on L2.
    QCOMPARE(meus.inteiro(1, u"qtEntrada"), 3);

    QCOMPARE(e->ListarSegregados(1001, 0).inteiro(0, u"qtSegregada"), 4);
    QCOMPARE(e->ListarSegregados(1001, Op1).inteiro(0, u"qtSegregada"), 2);
    QCOMPARE(e->ListarDevolvidos(1001, Op1).quantidade(), 0);
    QCOMPARE(e->ListarDevolvidos(1001, 0).texto(0, u"nmDevolucaoMotivo"), QStringLiteral("Produto Errado"));
    // One invoiced lot line, L1.
    QCOMPARE(e->ListarProdutoLote().quantidade(), 1);

    const TDataPacket produtos = e->ListarProdutos();
    QCOMPARE(produtos.texto(0, u"nmEndereco"), QStringLiteral("01010101"));
    // Worked: 30 invoiced less 10 + 3 entered, 4 segregated and 1 returned leaves 12 divergent.
    QCOMPARE(produtos.inteiro(0, u"qtDivergente"), 30 - 10 - 3 - 4 - 1);
}

void tst_entrada::excluirSegregadoMotivoZero()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    conferirComo(b, 40, 501, Op1, 2, "Segregado", 1);
    conferirComo(b, 40, 501, Op1, 3, "Segregado", 2);
    conferirComo(b, 40, 501, Op2, 4, "Segregado", 1);
    const auto e = abrir(40);
    // Reason 0 with a user removes every reason of that user: Op1's 2 and 3 go, and Op2's 4 is
    // left.
    e->ExcluirSegregado(1001, 501, Op1, 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaSegregado where cdUsuario = :u"), {Op1}), 0);
    QCOMPARE(qtProduto(b, 40, 1001, "qtSegregada"), 4);
    // User 0 with a reason removes that reason for everybody; no reason 2 rows are left, so the
    // count of 1 is Op2's reason 1 row.
    e->ExcluirSegregado(1001, 501, 0, 2);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaSegregado")), 1);
    // User 0 with reason 1 removes the last row, and the total drops to 0.
    e->ExcluirSegregado(1001, 501, 0, 1);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaSegregado")), 0);
    QCOMPARE(qtProduto(b, 40, 1001, "qtSegregada"), 0);
}

void tst_entrada::excluirLoteEDevolucao()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    conferirComo(b, 40, 501, Op1, 2);
    conferirComo(b, 40, 501, Op2, 3);
    conferirComo(b, 40, 502, Op1, 1);
    conferirComo(b, 40, 501, Op1, 1, "Devolucao", 1);
    conferirComo(b, 40, 501, Op1, 1, "Devolucao", 2);
    const auto e = abrir(40);
    // Worked: 501 holds Op1 2 and Op2 3, and 502 holds Op1 1, for a total of 6. Removing Op2's row
    // leaves 3.
    e->ExcluirLote(1001, 501, Op2);
    QCOMPARE(qtProduto(b, 40, 1001), 3);
    // User 0 removes every row left on 501, so only 502's 1 stays.
    e->ExcluirLote(1001, 501, 0);
    QCOMPARE(qtProduto(b, 40, 1001), 1);
    // Only Op1's reason 2 return goes; its reason 1 return remains.
    e->ExcluirDevolucao(1001, 501, Op1, 2);
    QCOMPARE(qtProduto(b, 40, 1001, "qtDevolvida"), 1);
    QCOMPARE(soma(b, QStringLiteral("select cdDevolucaoMotivo from tbEntradaConferenciaDevolucao")), 1);
}

void tst_entrada::limparConferencia()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}, {1002, 5}});
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 4, taSomar, 0);
    e->ConferirSegregado(1002, 503, Op2, 1, 2, taSomar);
    e->ConferirDevolucao(1001, 502, Op1, 2, 1, taSomar);
    // An acceptance too, which clearing must remove with the working rows.
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    e->LimparConferencia();
    QCOMPARE(linhasTrabalho(b, 40), 0);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLoteValidadeMinima")), 0);
    // Every total of the receiving's products sums to 0 after clearing.
    QCOMPARE(soma(b, QStringLiteral("select sum(qtEntrada + qtSegregada + qtDevolvida) from tbEntradaProduto")), 0);
    // The conference start date and time of day are cleared as well.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaProduto where DtConfIni is not null "
                                    "or HrInicio is not null")),
             0);
}

void tst_entrada::validadeMinima()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto e = abrir(40);
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    // A second acceptance by the same operator on the same lot replaces the first.
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 2, 1), QDate(2027, 4, 1));
    const TDataPacket p = TdmPrincipal::GetDataSet(
        QStringLiteral("select dtVencimento, dtValidadeMinima from tbEntradaLoteValidadeMinima"), {},
        {{QStringLiteral("dtVencimento"), TTipoCampo::Data}, {QStringLiteral("dtValidadeMinima"), TTipoCampo::Data}});
    QCOMPARE(p.quantidade(), 1);
    // The row holds the second call's expiry and minimum.
    QCOMPARE(p.dataHora(0, u"dtVencimento").date(), QDate(2027, 2, 1));
    QCOMPARE(p.dataHora(0, u"dtValidadeMinima").date(), QDate(2027, 4, 1));
}

void tst_entrada::correcaoLevaValidadeMinima()
{
    // L1 (501) is corrected to L2 (502), which the product already has: the
    // acceptance of L1 below the minimum expiry goes with its units, and the
    // finish keeps it.
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 6, taSomar, 0);
    e->ConferirLote(1001, 502, Op2, 4, taSomar, 0);
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    // Op2 accepted both: one row stays, the earlier expiry, the later minimum.
    e->ConferirLoteAbaixoValidadeMinima(501, Op2, QDate(2027, 1, 1), QDate(2027, 2, 15));
    e->ConferirLoteAbaixoValidadeMinima(502, Op2, QDate(2027, 2, 1), QDate(2027, 3, 1));
    // The lot's record gets the name L2, which product 1001 already has as lot 502.
    auto lote = TLote::PegarLote(501);
    lote->setLote(QStringLiteral("L2"));
    lote->setUsuario(QStringLiteral("teste"));
    // The correction moves 501's units and acceptances to lot 502.
    e->UpdConferenciaLote(*lote, 0);
    auto aceites = [&] {
        return LinhasConsulta(QStringLiteral("select cdLote, cdUsuario, dtVencimento, dtValidadeMinima "
                                             "from tbEntradaLoteValidadeMinima order by cdLote, cdUsuario"));
    };
    const QStringList depois = aceites();
    // Two rows are left, both on 502, one per operator; Op2's merged row ends with the same values
    // as Op1's.
    QCOMPARE(depois.size(), 2);
    QVERIFY2(depois.at(0).startsWith(QStringLiteral("502|7|2027-01-01")) && depois.at(0).contains(QStringLiteral("|2027-03-01")),
             qPrintable(depois.join(QLatin1Char(';'))));
    QVERIFY2(depois.at(1).startsWith(QStringLiteral("502|8|2027-01-01")) && depois.at(1).contains(QStringLiteral("|2027-03-01")),
             qPrintable(depois.join(QLatin1Char(';'))));
    THistorico h = historico();
    // Finishing with a newly opened object keeps the moved acceptances, since 502 now holds units.
    abrir(40)->Salvar(h);
    QCOMPARE(aceites(), depois);
}

void tst_entrada::localizarLote()
{
    TBancoTeste b;
    criarBase(b);
    // The fourth argument differs from the 1 given to 1001 and 1002; the generated-lot check below
    // relies on it for product 1004.
    CatalogoTeste::criarProduto(b, 1004, QStringLiteral("Soro Fisiológico"), 3, 0);
    CatalogoTeste::criarProduto(b, 1005, QStringLiteral("Dipirona Gotas"), 2, 0);
    // Product 1005's lot, named by text, with a fabrication and an expiry date.
    CatalogoTeste::criarLote(b, 504, 1005, QStringLiteral("270110"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarEntrada(b, 40, tpEspera, {{1001, 10}, {1004, 10}, {1005, 10}});
    // Op2's rows put lots 501 and 504 on this receiving, so Op1 can locate them without rows of
    // its own.
    conferirComo(b, 40, 501, Op2, 1);
    conferirComo(b, 40, 504, Op2, 1);
    const auto e = abrir(40);

    auto produto = TProduto::PegarProduto(QStringLiteral("1001"));
    const auto l1 = e->LocalizarLote(*produto, Op1, QStringLiteral("L1"), QString());
    QCOMPARE(l1->Codigo(), 501);
    // LoteAntigo holds the name the lot was located by.
    QCOMPARE(l1->LoteAntigo(), QStringLiteral("L1"));
    // L2 is in the catalogue but has no row on this receiving, so it is refused.
    VERIFICAR_ERRO(e->LocalizarLote(*produto, Op1, QStringLiteral("L2"), QString()),
                           QStringLiteral("Lote inválido!\rO Lote informado não faz parte desta Entrada ou foi removido."));

    auto porValidade = TProduto::PegarProduto(QStringLiteral("1005"));
    // Product 1005 is located by the expiry given as text, with no lot name.
    QCOMPARE(e->LocalizarLote(*porValidade, Op1, QString(), QStringLiteral("10/01/2027"))->Codigo(), 504);

    // Without lot control a lot is generated and recorded with 0.
    auto semControle = TProduto::PegarProduto(QStringLiteral("1004"));
    const auto gerado = e->LocalizarLote(*semControle, Op1, QString(), QStringLiteral("01/01/2030"));
    QVERIFY(gerado->Codigo() > 0);
    // A generated lot name has six characters.
    QCOMPARE(gerado->Lote().size(), 6);
    // The generated lot gets a working row of 0 for the locating operator.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdLote = :l and qtEntrada = 0 "
                                    "and cdUsuario = :u"),
                  {gerado->Codigo(), Op1}),
             1);
}

void tst_entrada::escritaRecusadaAposMudanca_data()
{
    QTest::addColumn<TEscrita>("escrita");
    QTest::addColumn<bool>("finalizada");  // else: the type was changed elsewhere
    const struct
    {
        const char *nome;
        TEscrita e;
    } escritas[] = {{"ConferirLote", eConferirLote},        {"ConferirSegregado", eConferirSegregado},
                    {"ConferirDevolucao", eConferirDevolucao}, {"ValidadeMinima", eValidadeMinima},
                    {"ExcluirLote", eExcluirLote},          {"ExcluirSegregado", eExcluirSegregado},
                    {"ExcluirDevolucao", eExcluirDevolucao},  {"LimparConferencia", eLimpar},
                    {"AlterarTipoEntrada", eAlterarTipo}};
    // Nine writes times two changes make eighteen rows.
    for (const auto &x : escritas) {
        QTest::addRow("%s apos finalizar", x.nome) << x.e << true;
        QTest::addRow("%s apos troca de tipo", x.nome) << x.e << false;
    }
}

void tst_entrada::escritaRecusadaAposMudanca()
{
    QFETCH(TEscrita, escrita);
    QFETCH(bool, finalizada);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // Rows of every kind and matching totals, so any write would have something to change or
    // remove.
    conferirComo(b, 40, 501, Op1, 4);
    conferirComo(b, 40, 501, Op1, 1, "Segregado", 1);
    conferirComo(b, 40, 501, Op1, 1, "Devolucao", 1);
    b.executar(QStringLiteral("update tbEntradaProduto set qtEntrada = 4, qtSegregada = 1, qtDevolvida = 1"));
    // Opened before the change below, so the object still holds the old status and type.
    const auto e = abrir(40);
    if (finalizada) {
        // What another terminal's finish leaves.
        b.executar(QStringLiteral("update tbEntrada set cdEntradaStatus = 2"));
        // Also what a finish leaves: a final row for the same lot and user.
        b.executar(QStringLiteral("insert into tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                  "values (40, 501, 7, 4)"));
    } else {
        // Type 6 has the same stock kind as type 1 but a different conference type.
        b.executar(QStringLiteral("update tbEntrada set cdEntradaTipo = 6"));
    }
    // The texts written out here: the other tests use the constants.
    VERIFICAR_ERRO(escrever(*e, escrita),
                   finalizada ? QStringLiteral("Operação cancelada!\rEsta Entrada já foi salva por outro usuário.")
                              : QStringLiteral("Operação cancelada!\rO Tipo desta Entrada foi alterado por outro usuário."));
    // The three working rows survive every refused write, including the clearing.
    QCOMPARE(linhasTrabalho(b, 40), 3);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), finalizada ? 1 : 0);
    // The product total stays 4, so the refusal comes before the totals are touched.
    QCOMPARE(qtProduto(b, 40, 1001), 4);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLoteValidadeMinima")), 0);
    // The type change of the last write is refused too, so the type read is whatever the setup
    // left.
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaTipo from tbEntrada")), finalizada ? 1 : 6);
}

void tst_entrada::alterarTipo()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto meu = abrir(40);
    // A second object for the same receiving, holding type 1 from its read.
    const auto outro = abrir(40);
    // Opening rewrites the same value.
    meu->AlterarTipoEntrada(1);
    meu->AlterarTipoEntrada(6);
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaTipo from tbEntrada")), 6);
    // The object keeps the type it wrote, so its own later writes are accepted.
    QCOMPARE(meu->CodigoTipoGravado(), 6);
    // The writer of the change may keep conferring.
    meu->ConferirLote(1001, 501, Op1, 1, taSomar, 0);
    // The other terminal still holds type 1: neither its type nor its conference goes in.
    VERIFICAR_ERRO(outro->AlterarTipoEntrada(2), TEntrada::MensagemTipoAlterado);
    // Refused like the type change, so the stale type never carries a conference quantity in.
    VERIFICAR_ERRO(outro->ConferirLote(1001, 501, Op2, 1, taSomar, 0), TEntrada::MensagemTipoAlterado);
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaTipo from tbEntrada")), 6);
    // Once it reads the receiving again it may go on.
    const auto relido = abrir(40);
    // A fresh read holds type 6 and is accepted.
    relido->ConferirLote(1001, 501, Op2, 1, taSomar, 0);
    // Op1's 1 and Op2's 1.
    QCOMPARE(qtProduto(b, 40, 1001), 2);
}

void tst_entrada::finalizarPorEstoque_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("tabela");   // where the received goods stay
    QTest::addColumn<QString>("destino");  // text of the entry movement
    QTest::addColumn<QString>("origemSaida");
    // The segregated type books its entry like the waiting one and only moves the set-aside units
    // to segregated stock.
    QTest::newRow("espera") << int(tpEspera) << "tbEstoqueEspera" << "Área de Espera" << "Área de Espera";
    QTest::newRow("cross docking") << int(tpCrossDocking) << "tbEstoqueCrossDocking" << "Cross Docking"
                                   << "Cross Docking";
    QTest::newRow("segregado") << int(tpSegregado) << "tbEstoqueEspera" << "Área de Espera" << "Área de Espera";
    // Returns from stores go to the production stock at the product's picking address; the entry
    // and return movements name that address.
    QTest::newRow("picking dev loja") << int(tpDevLoja) << "tbEstoqueProducao" << "Picking(Dev Loja) 01010101"
                                      << "Picking";
}

void tst_entrada::finalizarPorEstoque()
{
    QFETCH(int, tipo);
    QFETCH(QString, tabela);
    QFETCH(QString, destino);
    QFETCH(QString, origemSaida);
    TBancoTeste b;
    criarBase(b);
    // Only the segregated type gets a reason, 2, which the finish copies.
    criarEntrada(b, 40, tipo, {{1001, 10}}, 1, tipo == tpSegregado ? 2 : 0);
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 6, taSomar, 0);
    // Invoiced 10: Op1's 6, the zero row, 2 segregated and 2 returned give 6 + 0 + 2 + 2 = 10.
    e->ConferirLote(1001, 502, Op2, 0, taSomar, 0);  // a zero row: dropped
    e->ConferirSegregado(1001, 501, Op2, 1, 2, taSomar);
    e->ConferirDevolucao(1001, 501, Op1, 2, 2, taSomar);
    e->ConferirLoteAbaixoValidadeMinima(501, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    // An acceptance on the lot that has only a zero row, which is expected to be dropped.
    e->ConferirLoteAbaixoValidadeMinima(502, Op1, QDate(2027, 1, 1), QDate(2027, 3, 1));
    THistorico h = historico();
    e->Salvar(h);

    // The finish stores status 2, the printing status 1 and the conference moment.
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaStatus from tbEntrada")), 2);
    QCOMPARE(soma(b, QStringLiteral("select cdImpressaoStatus from tbEntrada")), 1);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntrada where dtConferencia is not null")), 1);
    QCOMPARE(soma(b, QStringLiteral("select COALESCE(cdSegregadoMotivo, 0) from tbEntrada")), tipo == tpSegregado ? 2 : 0);
    // Everything entered (10), then the segregated and returned parts left.
    QCOMPARE(soma(b, QStringLiteral("select sum(qtLote) from %1 where cdLote = 501").arg(tabela)), 6);
    if (tipo == tpDevLoja)
        QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 101")), 6);
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 501 and cdSegregadoMotivo = 1")),
             2);
    // Three movements: the entry of the full 10, then the 2 segregated out and the 2 returned out,
    // leaving 6.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbMovimentacao")), 3);
    // The entry movement carries everything received, 6 + 2 + 2.
    QCOMPARE(soma(b, QStringLiteral("select qtMovimentada from tbMovimentacao where cdMovimentacaoTipo = 1")), 10);
    const TDataPacket movs = TdmPrincipal::GetDataSet(
        QStringLiteral("select Origem, Destino from tbMovimentacao order by cdMovimentacao"), {},
        {{QStringLiteral("Origem"), TTipoCampo::Texto}, {QStringLiteral("Destino"), TTipoCampo::Texto}});
    QCOMPARE(movs.texto(0, u"Origem"), QStringLiteral("Entrada n.: 40"));
    QCOMPARE(movs.texto(0, u"Destino"), destino);
    QCOMPARE(movs.texto(1, u"Origem"), origemSaida);
    QCOMPARE(movs.texto(1, u"Destino"), QStringLiteral("Segregado"));
    QCOMPARE(movs.texto(2, u"Destino"), QStringLiteral("Devolução"));
    if (tipo == tpDevLoja)
        QCOMPARE(movs.texto(2, u"Origem"), QStringLiteral("Picking (Dev Loja) 01010101"));

    // Final tables hold the conference without zero rows; working ones are empty.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), 1);
    QCOMPARE(soma(b, QStringLiteral("select qtEntrada from tbEntradaLote where cdLote = 501 and cdUsuario = :u"), {Op1}), 6);
    QCOMPARE(soma(b, QStringLiteral("select qtSegregada from tbEntradaSegregado where cdUsuario = :u"), {Op2}), 2);
    QCOMPARE(soma(b, QStringLiteral("select qtDevolvida from tbEntradaDevolucao where cdDevolucaoMotivo = 2")), 2);
    // The working tables are empty after the finish.
    QCOMPARE(linhasTrabalho(b, 40), 0);
    // The acceptance on the zero-row lot is dropped, and 501's stays.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLoteValidadeMinima")), 1);
    // The product totals stay after the working rows are gone.
    QCOMPARE(qtProduto(b, 40, 1001), 6);
    // After the finish the listing reads the final rows, since the working rows are gone.
    QCOMPARE(e->ListarLotes(1001, 0).inteiro(0, u"qtEntrada"), 6);

    // The history row carries the user and function code given by historico.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 40 and cdFuncao = 4 "
                                    "and cdUsuario = :u and Observacao = 'Registro de Entrada'"),
                  {Op1}),
             1);
    // The receiving's waiting hand-off row is stamped as processed by the finishing user.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbIntegracaoEntradaRetorno where cdEntrada = 40 "
                                    "and dtProcessamento is not null and cdUsuario = :u"),
                  {Op1}),
             1);
    const TDataPacket log = TdmPrincipal::GetDataSet(
        QStringLiteral("select descricao, dados_adicionais from tbLogWMSEntrada order by id"), {},
        {{QStringLiteral("descricao"), TTipoCampo::Texto}, {QStringLiteral("dados_adicionais"), TTipoCampo::Texto}});
    QStringList linhas;
    for (int i = 0; i < log.quantidade(); ++i)
        linhas << log.texto(i, u"descricao") + QLatin1Char('|') + log.texto(i, u"dados_adicionais");
    // The log starts with the finish and its receiving, and ends with the finish's end line.
    QCOMPARE(linhas.first(), QStringLiteral("Inicio - TEntrada.Salvar|CdEntrada: 40"));
    QVERIFY(linhas.contains(QStringLiteral("TEntrada.ValidarDados|else, vlProdutos.IsEmpty <> False")));
    // The expected text is built from the receiving's stock kind, so one line fits each data row.
    QVERIFY(linhas.contains(QStringLiteral("Inicio - TEntrada.ValidarDados|Self.Tipo.TipoConferencia.Codigo = 1\r\n"
                                           "Self.Tipo.Estoque.Codigo = %1")
                                .arg(e->Tipo()->Estoque().Codigo())));
    QCOMPARE(linhas.last(), QStringLiteral("Fim - TEntrada.Salvar|"));
    // The in-memory object is updated to status 2 as well.
    QCOMPARE(e->Status().Codigo(), 2);
}

void tst_entrada::finalizarRecusado_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<int>("conferido");
    QTest::addColumn<QString>("mensagem");
    // 6 of 10 conferred by lot is refused as divergent.
    QTest::newRow("divergente") << int(tpEspera) << qint64(1001) << 6
                                << "Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada";
    // Conference by product is refused even one unit short.
    QTest::newRow("por produto divergente") << int(tpEsperaProduto) << qint64(1001) << 9
                                            << "Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada";
    // Fully conferred, but product 1002 has no picking address, which a return from stores needs.
    QTest::newRow("dev loja sem picking") << int(tpDevLoja) << qint64(1002) << 10 << "Produtos sem Endereço de Picking.";
}

void tst_entrada::finalizarRecusado()
{
    QFETCH(int, tipo);
    QFETCH(qint64, produto);
    QFETCH(int, conferido);
    QFETCH(QString, mensagem);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tipo, {{produto, 10}});
    const auto e = abrir(40);
    // Each product is conferred on its own lot.
    e->ConferirLote(produto, produto == 1001 ? 501 : 503, Op1, conferido, taSomar, 0);
    THistorico h = historico();
    VERIFICAR_ERRO(e->Salvar(h), mensagem);
    // Nothing of the finish is written and the working row stays.
    verificarNadaGravado(b, 40);
    QCOMPARE(linhasTrabalho(b, 40), 1);
    // The log keeps one exception line even though nothing else of the finish remains.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbLogWMSEntrada where descricao = 'Exception - TEntrada.Salvar'")),
             1);
}

void tst_entrada::finalizarSemConferencia()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpSemConferencia, {{1001, 10}, {1002, 3}});
    // Invoiced lots 6 + 4 for 1001 and 3 for 1002, matching the invoiced products.
    faturarLote(b, 40, 1001, QStringLiteral("L1"), 6);
    faturarLote(b, 40, 1001, QStringLiteral("L2"), 4);
    faturarLote(b, 40, 1002, QStringLiteral("M1"), 3);
    const auto e = abrir(40);
    THistorico h = historico();
    e->Salvar(h);
    // Every invoiced lot is booked with its invoiced quantity, no conference needed.
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 501")), 6);
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 502")), 4);
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 503")), 3);
    // One final row per invoiced lot, with no working rows written first.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), 3);
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaStatus from tbEntrada")), 2);

    // Segregated, with a lot conferred that the invoice does not name.
    criarEntrada(b, 41, tpSegregadoSemConferencia, {{1001, 5}}, 1, 1);
    faturarLote(b, 41, 1001, QStringLiteral("L2"), 5);
    // A zero working row on lot 501, which the invoice does not name.
    conferirComo(b, 41, 501, Op2, 0);
    const auto s = abrir(41);
    THistorico h2 = historico();
    // The finish refuses the zero row with the zero-quantity sentence.
    VERIFICAR_ERRO(s->Salvar(h2), QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote deve ser "
                                                         "maior do que zero."));
    QCOMPARE(soma(b, QStringLiteral("select cdEntradaStatus from tbEntrada where cdEntrada = 41")), 1);
    // With the row gone, a fresh read finishes and the history object is reused.
    b.executar(QStringLiteral("delete from tbEntradaConferenciaLote where cdEntrada = 41"));
    const auto s2 = abrir(41);
    s2->Salvar(h2);
    // The invoiced 5 of lot 502 go to segregated stock under the receiving's reason.
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 502 and cdSegregadoMotivo = 1")),
             5);
    QCOMPARE(soma(b, QStringLiteral("select COALESCE(cdSegregadoMotivo, 0) from tbEntrada where cdEntrada = 41")), 1);
}

void tst_entrada::valorRecusadoNadaGravado_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("erro");
    const QString negativo =
        QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote não pode ser menor que zero.");
    // A returned write of -3 gets this zero sentence, not the negative one lot writes give.
    const QString zero = QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero.");
    QTest::addRow("lote -1") << "lote" << -1 << negativo;
    // 2^31-1 on top of the 5 already there once wrapped round and passed.
    QTest::addRow("lote 2^31-1 somado aos 5 que há") << "lote" << 2147483647 << MsgTotalLote;
    // 5 are entered of 10 and one is segregated, so 4 are missing and 6 is refused.
    QTest::addRow("lote acima do que falta") << "lote" << 6 << MsgTotalLote;
    QTest::addRow("segregado 0") << "segregado" << 0 << zero;
    QTest::addRow("devolução -3") << "devolucao" << -3 << zero;
    // 1 + 2147483647 is past the largest 32-bit int, and the write must still be refused as over
    // the total.
    QTest::addRow("segregado acrescentado 2^31-1 ao 1 que há")
        << "acrescentar" << 2147483647
        << QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.");
    // A NUL inside the new lot's name is refused before any lot is created.
    QTest::addRow("lote novo com NUL no nome")
        << "cadastrar" << 0 << QStringLiteral("Número do Lote inválido!\rO lote informado tem caracteres não permitidos.");
}

void tst_entrada::valorRecusadoNadaGravado()
{
    QFETCH(QString, operacao);
    QFETCH(int, quantidade);
    QFETCH(QString, erro);
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto e = abrir(40);
    // The setup leaves 5 entered and 1 segregated by Op1 on lot 501.
    e->ConferirLote(1001, 501, Op1, 5, taSomar, 0);
    e->ConferirSegregado(1001, 501, Op1, 1, 1, taSomar);
    // The lot count is in the snapshot, so the registering case must leave no new lot behind.
    auto estado = [&] {
        return LinhasConsulta(QStringLiteral("select cdLote, cdUsuario, qtEntrada from tbEntradaConferenciaLote "
                                             "order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select cdLote, cdUsuario, qtSegregada from tbEntradaConferenciaSegregado"))
            + LinhasConsulta(QStringLiteral("select count(*) from tbEntradaConferenciaDevolucao"))
            + LinhasConsulta(QStringLiteral("select qtEntrada, qtSegregada, qtDevolvida from tbEntradaProduto"))
            + LinhasConsulta(QStringLiteral("select count(*) from tbLote"));
    };
    const QStringList antes = estado();
    const QString msg = MensagemDeErro([&] {
        if (operacao == QLatin1String("lote")) {
            e->ConferirLote(1001, 501, Op1, quantidade, taSomar, 0);
        } else if (operacao == QLatin1String("segregado")) {
            e->ConferirSegregado(1001, 501, Op1, 1, quantidade, taSomar);
        } else if (operacao == QLatin1String("devolucao")) {
            e->ConferirDevolucao(1001, 501, Op1, 2, quantidade, taSomar);
        } else if (operacao == QLatin1String("acrescentar")) {
            e->AcrescentarSegregado(1001, 501, Op1, 1, quantidade);
        } else {
            TLote lote;
            lote.setCodigoProduto(1001);
            // The name holds a NUL character between "N" and "1".
            lote.setLote(QStringLiteral("N") + QChar(0) + QStringLiteral("1"));
            lote.setDataFabricacao(QDate(2025, 1, 1));
            lote.setDataVencimento(QDate(2028, 1, 1));
            // A new lot registered by Op1 on this receiving, with authorisation 0.
            e->CadastrarLote(lote, Op1, 0);
        }
    });
    QCOMPARE(msg, erro);
    // Every refused case leaves the working rows, totals and lots as they were.
    QCOMPARE(estado(), antes);
}

void tst_entrada::finalizarSemConferenciaRecusas_data()
{
    QTest::addColumn<QString>("loteFaturado");  // empty: no invoiced lot
    QTest::addColumn<QString>("mensagem");
    // A lot name the catalogue does not have.
    QTest::newRow("lote sem cadastro") << "X9" << "Lote não cadastrado!\rO Lote X9 do Produto 1001 não está cadastrado.";
    // The lot's name is text: a "%1" in it stays as it is.
    QTest::newRow("lote sem cadastro com %1 no nome")
        << "X%1%2" << "Lote não cadastrado!\rO Lote X%1%2 do Produto 1001 não está cadastrado.";
    // Product 1001 is invoiced but has no invoiced lot at all.
    QTest::newRow("sem lotes faturados")
        << "" << "Produto sem Lotes na Nota Fiscal!\rO Produto 1001 não tem lotes faturados nesta Entrada.";
}

void tst_entrada::finalizarSemConferenciaRecusas()
{
    QFETCH(QString, loteFaturado);
    QFETCH(QString, mensagem);
    TBancoTeste b;
    criarBase(b);
    // Product 1002 is fully invoiced with a valid lot, yet nothing of it is booked when 1001 is
    // refused.
    criarEntrada(b, 40, tpSemConferencia, {{1002, 3}, {1001, 10}});
    faturarLote(b, 40, 1002, QStringLiteral("M1"), 3);
    if (!loteFaturado.isEmpty())
        faturarLote(b, 40, 1001, loteFaturado, 10);
    const auto e = abrir(40);
    THistorico h = historico();
    VERIFICAR_ERRO(e->Salvar(h), mensagem);
    verificarNadaGravado(b, 40);
    // The refused finish writes no working rows.
    QCOMPARE(linhasTrabalho(b, 40), 0);
}

void tst_entrada::finalizarSemConferenciaIgualPorPartes_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("montagem"); // statements on receiving 40, after the base below
    QTest::addColumn<QString>("mensagem");
    const QString acima = QStringLiteral(
        "Quantidade do Lote inválida!\r\nA quantidade total dos Lotes está acima da quantidade do Produto.");
    // Product and lot are spliced into the SQL text as given and the quantity goes in separately.
    // These are fixed strings of the data table.
    auto nota = [](const char *produto, const char *lote, int qt) {
        return QStringLiteral("insert into tbEntradaProdutoLote (cdEntrada, cdProduto, nmLote, qtNotaFiscal) "
                              "values (40, %1, '%2', %3)")
            .arg(QLatin1String(produto), QLatin1String(lote))
            .arg(qt);
    };
    // With a reason it inserts a positional row of receiving, lot, user, reason and quantity into
    // the segregated or returned table; without one, a lot row by column name. Each chained arg
    // fills the lowest placeholder still open.
    auto linha = [](const char *tabela, int lote, int usuario, int qt, const char *motivo = nullptr) {
        return motivo ? QStringLiteral("insert into tbEntradaConferencia%1 values (40, %2, %3, %4, %5)")
                            .arg(QLatin1String(tabela))
                            .arg(lote)
                            .arg(usuario)
                            .arg(QLatin1String(motivo))
                            .arg(qt)
                      : QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                       "values (40, %1, %2, %3)")
                            .arg(lote)
                            .arg(usuario)
                            .arg(qt);
    };
    // Products 1001 (20) and 1002 (5).
    QTest::newRow("lotes sobre linhas de outros e segregado")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 8), nota("1001", "L2", 10), nota("1002", "M1", 5),
                       linha("Lote", 501, Op2, 4), linha("Lote", 501, Op1, 2), linha("Lote", 502, Op2, 3),
                       linha("Segregado", 501, Op2, 1, "1")}
        << QString();
    // Lot 502 has Op2's 3 but no invoice line; per the row's name it ends with 0, and a plain
    // finish accepts that.
    QTest::newRow("lote com linhas e sem nota fica com zero")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 20), nota("1002", "M1", 5), linha("Lote", 502, Op2, 3)} << QString();
    // 14 + 7 = 21 of 20 is invoiced, so the second lot is refused.
    QTest::newRow("segundo lote acima do que falta")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 14), nota("1001", "L2", 7), nota("1002", "M1", 5)} << acima;
    // The first lot is checked against the totals as stored.
    QTest::newRow("totais gravados fora de passo")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 18), nota("1002", "M1", 5),
                       QStringLiteral("update tbEntradaProduto set qtEntrada = 3 where cdProduto = 1001")}
        << acima;
    // Products in name order: 1001's refusal comes before 1002's lot.
    QTest::newRow("recusa do primeiro produto antes do lote sem cadastro do segundo")
        << int(tpSemConferencia) << QStringList{nota("1001", "L1", 21), nota("1002", "ZZ", 5)} << acima;
    // L1's 21 would be refused, but the expected sentence is the unregistered X9 of the same
    // product, so within a product lot registration is checked first.
    QTest::newRow("lote sem cadastro antes da quantidade do mesmo produto")
        << int(tpSemConferencia) << QStringList{nota("1001", "L1", 21), nota("1001", "X9", 1), nota("1002", "M1", 5)}
        << QStringLiteral("Lote não cadastrado!\rO Lote X9 do Produto 1001 não está cadastrado.");
    // 1001's over-total refusal is expected before 1002's lack of invoiced lots.
    QTest::newRow("produto sem lotes depois de um recusado")
        << int(tpSemConferencia) << QStringList{nota("1001", "L1", 21)} << acima;
    // Segregated (reason 1): the lots become segregated rows of the reason.
    QTest::newRow("segregada sobre linhas de outros e de outro motivo")
        << int(tpSegregadoSemConferencia)
        << QStringList{nota("1001", "L1", 8), nota("1001", "L2", 9), nota("1002", "M1", 5),
                       linha("Segregado", 501, Op2, 4, "1"), linha("Segregado", 501, Op1, 1, "1"),
                       linha("Segregado", 502, Op2, 1, "2"), linha("Lote", 502, Op2, 2)}
        << QString();
    // The segregated kind refuses the uninvoiced 502 row as a zero quantity, where the plain kind
    // accepted it.
    QTest::newRow("segregada com lote sem nota")
        << int(tpSegregadoSemConferencia)
        << QStringList{nota("1001", "L1", 20), nota("1002", "M1", 5), linha("Lote", 502, Op2, 3)}
        << QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero.");
    // Same sums as the plain row above, with the segregated sentence and its bare "\r".
    QTest::newRow("segregada com segundo lote acima do que falta")
        << int(tpSegregadoSemConferencia)
        << QStringList{nota("1001", "L1", 14), nota("1001", "L2", 7), nota("1002", "M1", 5)}
        << QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.");
    // A lot's final rows count for it; the stored totals, which counted
    // them, are rebuilt from the working rows after the first lot.
    QTest::newRow("linhas finais de uma finalizacao anterior")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 17), nota("1001", "L2", 4), nota("1002", "M1", 5),
                       QStringLiteral("insert into tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                      "values (40, 501, 8, 3), (40, 502, 8, 2)"),
                       QStringLiteral("update tbEntradaProduto set qtEntrada = 5 where cdProduto = 1001")}
        << QString();
    // Unlike the row before, which passes with 17 + 4 invoiced against final rows of 3 and 2, only
    // lot 501 has a final row here and 10 + 12 invoiced is refused.
    QTest::newRow("linhas finais nao cobrem o segundo lote")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 10), nota("1001", "L2", 12), nota("1002", "M1", 5),
                       QStringLiteral("insert into tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                      "values (40, 501, 8, 3)"),
                       QStringLiteral("update tbEntradaProduto set qtEntrada = 3 where cdProduto = 1001")}
        << acima;
    // A lot name registered for another product only.
    QTest::newRow("nota com lote de outro produto")
        << int(tpSemConferencia) << QStringList{nota("1001", "L1", 20), nota("1002", "L1", 5)}
        << QStringLiteral("Lote não cadastrado!\rO Lote L1 do Produto 1002 não está cadastrado.");
    // Rows and invoice lines of a product that left the receiving stay out.
    QTest::newRow("linhas de produto fora da entrada")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 20), nota("1002", "M1", 5), linha("Lote", 503, Op2, 4),
                       QStringLiteral("delete from tbEntradaProduto where cdProduto = 1002")}
        << QString();
    // A lot only returned gets 0, checked against the totals the first
    // lot's write rebuilt (which now count the returned units).
    QTest::newRow("lote so devolvido")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 18), nota("1002", "M1", 5), linha("Devolucao", 502, Op2, 2, "1")}
        << QString();
    // Invoiced 20 plus the 2 returned on 502 is 22 of 20, while 18 + 2 in the row above passed.
    QTest::newRow("lote so devolvido acima do que falta")
        << int(tpSemConferencia)
        << QStringList{nota("1001", "L1", 20), nota("1002", "M1", 5), linha("Devolucao", 502, Op2, 2, "1")}
        << acima;
    // Lots go in the order of their codes, not names: the first one meets
    // the stale stored total and is refused.
    QTest::newRow("lotes na ordem dos codigos")
        << int(tpSemConferencia)
        << QStringList{QStringLiteral("insert into tbLote (cdLote, cdProduto, nmLote) values (499, 1001, 'Z0')"),
                       nota("1001", "Z0", 15), nota("1001", "L1", 5), nota("1002", "M1", 5),
                       QStringLiteral("update tbEntradaProduto set qtEntrada = 8, qtSegregada = null, "
                                      "qtDevolvida = 0 where cdProduto = 1001")}
        << acima;
    // Final segregated rows under reasons 1 and 2 and a reason-2 working row; 9 + 10 invoiced
    // passes.
    QTest::newRow("segregada com linhas finais de dois motivos")
        << int(tpSegregadoSemConferencia)
        << QStringList{nota("1001", "L1", 9), nota("1001", "L2", 10), nota("1002", "M1", 5),
                       QStringLiteral("insert into tbEntradaSegregado (cdEntrada, cdLote, cdUsuario, "
                                      "cdSegregadoMotivo, qtSegregada) values (40, 501, 8, 1, 2), (40, 502, 8, 2, 3)"),
                       linha("Segregado", 502, Op1, 1, "2"),
                       QStringLiteral("update tbEntradaProduto set qtSegregada = 5 where cdProduto = 1001")}
        << QString();
    // Same rows with 9 + 12 invoiced, which is refused because the other reason's rows do not
    // count for the lot.
    QTest::newRow("segregada: linhas de outro motivo nao contam no lote")
        << int(tpSegregadoSemConferencia)
        << QStringList{nota("1001", "L1", 9), nota("1001", "L2", 12), nota("1002", "M1", 5),
                       QStringLiteral("insert into tbEntradaSegregado (cdEntrada, cdLote, cdUsuario, "
                                      "cdSegregadoMotivo, qtSegregada) values (40, 501, 8, 1, 2), (40, 502, 8, 2, 3)"),
                       linha("Segregado", 502, Op1, 1, "2"),
                       QStringLiteral("update tbEntradaProduto set qtSegregada = 5 where cdProduto = 1001")}
        << QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto.");
    // A return from stores with 1002 removed: 12 + 6 invoiced plus 2 returned makes 20.
    QTest::newRow("devolucao de loja")
        << int(tpDevLojaSemConferencia)
        << QStringList{nota("1001", "L1", 12), nota("1001", "L2", 6), linha("Devolucao", 502, Op2, 2, "1"),
                       QStringLiteral("delete from tbEntradaProduto where cdProduto = 1002")}
        << QString();
}

void tst_entrada::finalizarSemConferenciaIgualPorPartes()
{
    // On PostgreSQL every invoiced lot is conferred by one statement; lot
    // by lot the finish must leave the same rows and say the same.
    QFETCH(int, tipo);
    QFETCH(QStringList, montagem);
    QFETCH(QString, mensagem);
    TPlataformaTeste plataforma;
    plataforma.relogio = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    QStringList estados;
    for (bool porPartes : {true, false}) {
        TBancoTeste b;
        criarBase(b);
        // The segregated kind gets reason 1, which the data rows assume.
        criarEntrada(b, 40, tipo, {{1001, 20}, {1002, 5}}, 1, tipo == tpSegregadoSemConferencia ? 1 : 0);
        for (const QString &sql : montagem)
            b.executar(sql);
        // Set before opening and finishing, for the whole finish.
        Modulo<TdmEntrada>().porPartes = porPartes;
        // Snapshot before the finish, compared when the finish must be refused.
        const QStringList antes = estadoFinalizacao();
        THistorico h = historico();
        const auto e = abrir(40);
        QCOMPARE(MensagemDeErro([&] { e->Salvar(h); }), mensagem);
        const QStringList depois = estadoFinalizacao();
        // A refused finish changes nothing; an accepted one stores status 2.
        if (!mensagem.isEmpty())
            QCOMPARE(depois, antes);
        else
            QCOMPARE(soma(b, QStringLiteral("select cdEntradaStatus from tbEntrada")), 2);
        estados << depois.join(QLatin1Char('\n'));
    }
    // Both paths must leave identical tables and give the same sentence.
    QCOMPARE(estados.at(1), estados.at(0));
}

void tst_entrada::finalizarDuasVezes()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto primeiro = abrir(40);
    // Both objects read the receiving open before either finishes.
    const auto segundo = abrir(40);
    primeiro->ConferirLote(1001, 501, Op1, 10, taSomar, 0);
    THistorico h = historico();
    primeiro->Salvar(h);
    // The second finish is refused, so the stock, the movement and the history are written once.
    VERIFICAR_ERRO(segundo->Salvar(h), TEntrada::MensagemJaSalva);
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 501")), 10);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbMovimentacao")), 1);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbHistorico")), 1);
}

void tst_entrada::movimentoFalhoMostraPropriaMensagem()
{
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}, {1002, 5}});
    const auto e = abrir(40);
    e->ConferirLote(1001, 501, Op1, 10, taSomar, 0);
    e->ConferirLote(1002, 503, Op1, 5, taSomar, 0);
    // The second product's movement is refused by the database.
    if (TBancoTeste::postgresql()) {
        b.executar(QStringLiteral("create function recusar_movimento() returns trigger language plpgsql as "
                                  "$$ begin raise exception 'movimento recusado pelo teste'; end $$"));
        // Only lot 503's movement fails, the second product's, so the first product's movement
        // must be undone as well.
        b.executar(QStringLiteral("create trigger trRecusar before insert on tbMovimentacao for each row "
                                  "when (new.cdLote = 503) execute function recusar_movimento()"));
    } else {
        b.executar(QStringLiteral("create trigger trRecusar before insert on tbMovimentacao when new.cdLote = 503 "
                                  "begin select raise(abort, 'movimento recusado pelo teste'); end"));
    }
    THistorico h = historico();
    try {
        e->Salvar(h);
        // Reached only if the finish did not throw.
        QFAIL("finished although a movement failed");
    } catch (const EBancoDados &erro) {
        // The database's refusal reaches the operator as its sentence; the
        // engine's own words stay in the log.
        QVERIFY2(erro.textoMotor().contains(QStringLiteral("movimento recusado pelo teste")), qPrintable(erro.textoMotor()));
        // The operator sees the fixed sentence for the native error code.
        QCOMPARE(erro.mensagem(), MensagemErroBanco(erro.codigoNativo()));
        QVERIFY(!erro.mensagem().contains(QStringLiteral("movimento recusado pelo teste")));
    }
    // Status, movements and final rows are back as before the finish.
    verificarNadaGravado(b, 40);
    // Both working rows and the total of 10 remain for another attempt.
    QCOMPARE(linhasTrabalho(b, 40), 2);
    QCOMPARE(qtProduto(b, 40, 1001), 10);
}

void tst_entrada::finalizacaoIgualPorPartes()
{
    // On PostgreSQL the end of a finish is one statement; statement by
    // statement it must leave the same rows.
    // One moment for both: the conference keeps its times of day.
    TPlataformaTeste plataforma;
    plataforma.relogio = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    QStringList estados;
    for (bool porPartes : {true, false}) {
        TBancoTeste b;
        // A fresh database per run, built the same way.
        const auto e = montarFinalizacao(b);
        Modulo<TdmEntrada>().porPartes = porPartes;
        THistorico h = historico();
        e->Salvar(h);
        estados << estadoFinalizacao().join(QLatin1Char('\n'));
    }
    QCOMPARE(estados.at(1), estados.at(0));
    // And they are the finish's rows: the hand-off of 40 stamped twice (the
    // waiting row and the new one), 41's left waiting; the acceptance of a
    // lot with units kept, of none dropped; zero rows not copied.
    const QString &estado = estados.at(0);
    // Hand-off rows read code, receiving, registered, processed and user. 40's waiting row and a
    // new row 3 are stamped by 7, while 41's row 2 stays unprocessed with no user.
    QVERIFY2(estado.contains(QStringLiteral("\n1|40|1|1|7\n2|41|1|0|\n3|40|1|1|7\n")), qPrintable(estado));
    // Op1's acceptance on 501, a lot with units, is kept.
    QVERIFY2(estado.contains(QStringLiteral("tbEntradaLoteValidadeMinima\n40|501|7|")), qPrintable(estado));
    // Op2's acceptance on 502, which held only a zero row, is gone.
    QVERIFY2(!estado.contains(QStringLiteral("40|502|8|")), qPrintable(estado));
    // The final row for that key holds 6, the working quantity, not the 3 inserted before.
    QVERIFY2(estado.contains(QStringLiteral("tbEntradaLote\n40|501|7|6|")), qPrintable(estado));
    // The three working tables' headers follow one another, so each is empty.
    QVERIFY2(estado.contains(QStringLiteral("tbEntradaConferenciaLote\ntbEntradaConferenciaSegregado\n"
                                            "tbEntradaConferenciaDevolucao\n")),
             qPrintable(estado));
}

void tst_entrada::finalizacaoFalhaNoFimNadaGrava_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<bool>("porPartes");
    for (bool porPartes : {false, true}) {
        const char *modo = porPartes ? "por partes" : "de uma vez";
        // The refusal falls on the receiving's switch to status 2.
        QTest::addRow("receiving row, %s", modo) << "tbEntrada" << "NEW.cdEntradaStatus = 2" << porPartes;
        // The refusal falls on stamping the hand-off as processed.
        QTest::addRow("hand-off, %s", modo) << "tbIntegracaoEntradaRetorno" << "NEW.dtProcessamento is not null"
                                            << porPartes;
    }
}

void tst_entrada::finalizacaoFalhaNoFimNadaGrava()
{
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    QFETCH(bool, porPartes);
    TBancoTeste b;
    const auto e = montarFinalizacao(b);
    Modulo<TdmEntrada>().porPartes = porPartes;
    const QStringList antes = estadoFinalizacao();
    // Set after the snapshot and before the finish, so only the finish meets it.
    b.recusarAtualizacao(tabela, condicao);
    THistorico h = historico();
    VERIFICAR_ERRO(e->Salvar(h), MsgAtualizacaoRecusada);
    // Every table the finish writes is unchanged, including the stock and the movements.
    QCOMPARE(estadoFinalizacao(), antes);
    // The object stays at status 1 as well.
    QCOMPARE(e->Status().Codigo(), 1);
}

void tst_entrada::concorrenciaMesmaFalta()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    const auto meu = abrir(40);
    // The other terminal asks for all 10 on lot 502.
    TTerminal outro(b, [] { abrir(40)->ConferirLote(1001, 502, Op2, 10, taSomar, 0); });
    {
        // Own transaction, so Op1's 10 stay uncommitted and locked while the other terminal
        // starts.
        TTransacao t(TTransacao::Tipo::Propria);
        meu->ConferirLote(1001, 501, Op1, 10, taSomar, 0);
        outro.start();
        // Commit only once the other terminal is waiting, so it reads Op1's 10 when it goes on.
        esperarBloqueados(b, 1);
        t.confirmar();
    }
    outro.wait();
    QVERIFY(!outro.ok);
    // With 10 already entered, the other terminal's 10 is over the total.
    QCOMPARE(outro.erro, MsgTotalLote);
    QCOMPARE(soma(b, QStringLiteral("select sum(qtEntrada) from tbEntradaConferenciaLote")), 10);
    // Only Op1's 10 stay in the rows and in the total.
    QCOMPARE(qtProduto(b, 40, 1001), 10);
}

void tst_entrada::concorrenciaDuasFinalizacoes()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}});
    // Fully conferred and committed before the terminals start.
    abrir(40)->ConferirLote(1001, 501, Op1, 10, taSomar, 0);
    auto finalizar = [] {
        THistorico h = historico();
        abrir(40)->Salvar(h);
    };
    TTerminal t1(b, finalizar), t2(b, finalizar);
    {
        // Both terminals read the receiving open, then queue behind this lock.
        TTransacao t(TTransacao::Tipo::Propria);
        // The update changes nothing but takes the receiving row's lock.
        b.executar(QStringLiteral("update tbEntrada set cdEntradaStatus = cdEntradaStatus where cdEntrada = 40"));
        t1.start();
        t2.start();
        // Both terminals block on the receiving row; the scope then ends without confirmar and
        // releases them.
        esperarBloqueados(b, 2);
    }
    t1.wait();
    t2.wait();
    // Exactly one finish succeeds.
    QCOMPARE(int(t1.ok) + int(t2.ok), 1);
    QCOMPARE(t1.ok ? t2.erro : t1.erro, TEntrada::MensagemJaSalva);
    // Stock, movement and final row are each written once.
    QCOMPARE(soma(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 501")), 10);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbMovimentacao")), 1);
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), 1);
}

void tst_entrada::concorrenciaConferenciaAposFinalizacao()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    TBancoTeste b;
    criarBase(b);
    criarEntrada(b, 40, tpEspera, {{1001, 10}, {1002, 5}});
    const auto meu = abrir(40);
    meu->ConferirLote(1001, 501, Op1, 10, taSomar, 0);
    meu->ConferirLote(1002, 503, Op1, 5, taSomar, 0);
    // The other terminal tries to remove every row of lot 501.
    TTerminal outro(b, [] {
        auto e = abrir(40);
        e->ExcluirLote(1001, 501, 0);
    });
    {
        // A finish in progress: status 2 and working rows moved, not yet committed.
        TTransacao t(TTransacao::Tipo::Propria);
        b.executar(QStringLiteral("update tbEntrada set cdEntradaStatus = 2 where cdEntrada = 40"));
        b.executar(QStringLiteral("insert into tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada) "
                                  "select cdEntrada, cdLote, cdUsuario, qtEntrada from tbEntradaConferenciaLote"));
        // Status 2 and the final rows are written and the working rows are gone, none of it
        // committed yet.
        b.executar(QStringLiteral("delete from tbEntradaConferenciaLote"));
        outro.start();
        esperarBloqueados(b, 1);
        // The removal waits on the locks and meets a finished receiving after the commit.
        t.confirmar();
    }
    outro.wait();
    QVERIFY(!outro.ok);
    QCOMPARE(outro.erro, TEntrada::MensagemJaSalva);
    // Both products' final rows remain.
    QCOMPARE(soma(b, QStringLiteral("select count(*) from tbEntradaLote")), 2);
    // The refused removal never reached the product total.
    QCOMPARE(qtProduto(b, 40, 1001), 10);
}

// A main without a GUI application; the moc include builds the Q_OBJECT class declared in this
// file.
QTEST_GUILESS_MAIN(tst_entrada)
#include "tst_entrada.moc"
