/*
 * Exercises the database session layer: marker parsing, case-insensitive LIKE, date text parsing,
 * scalar queries, prepared TComando statements, transaction scopes, recovery after a lost
 * connection, the per-commit operation key in tbOperacao, retry on contention, operator messages
 * for engine errors and per-connection settings. Most tests build a TBancoTeste, create tbItem
 * with criarTabela, then write through inserir and read through contar. Both helpers go through
 * dmPrincipal and its static calls, so they act on whichever session a TUsarSessao has selected
 * for the current scope. Session hooks (testeAntesDoCommit, testeDepoisDoCommit,
 * testeRespostaDoCommitPerdida) and the pause set with TransacaoDetalhe::definirPausa inject
 * failures, and each test clears them right after the call it targets. Tests that need a lost
 * connection or a server-side trigger skip on SQLite.
 */
#include "bancoteste.h"
#include "comando.h"
#include "dmprincipal.h"
#include "erros.h"
#include "plataformateste.h"
#include "sqlitelike.h"
#include "transacao.h"

#include "erroteste.h"

#include <QScopeGuard>
#include <QTest>

namespace {
// A statement set of the kind every entity has, over a small table.
class TdmItem : public TdmBase
{
public:
    using TdmBase::TdmBase;
    // Both parameters must be bound before executar; binding only pCdItem makes the call throw
    // "Parâmetro pNmItem sem valor.", as comandoRecusaParametroDesconhecidoOuSemValor checks.
    TComando qryInserir{this, QStringLiteral("insert into tbItem (cdItem, nmItem) values (:pCdItem, :pNmItem)")};
    // The field list gives each column a type, and the second field a size and the label "Nome";
    // comandoPreparadoReusado reads that label back through campos().at(1).rotulo.
    TComando qryPegar{this, QStringLiteral("select cdItem, nmItem, dtCriacao from tbItem where cdItem = :pCdItem"),
                      {{QStringLiteral("cdItem"), TTipoCampo::Inteiro},
                       {QStringLiteral("nmItem"), TTipoCampo::Texto, 50, QStringLiteral("Nome")},
                       {QStringLiteral("dtCriacao"), TTipoCampo::DataHora}}};
    // pMin appears twice, so a single param call must bind both places; the trailing "or cdItem =
    // :pMin" makes the count differ from a plain range when pMin is above pMax.
    TComando qryEntre{this, QStringLiteral("select count(*) from tbItem where cdItem >= :pMin and cdItem <= :pMax or cdItem = :pMin")};
};

// cdItem is the primary key, so a second insert with the same code is refused as a duplicate,
// which the transaction tests rely on; dtCriacao is nullable, so rows written through inserir
// leave it null.
void criarTabela(TBancoTeste &banco)
{
    banco.executar(QStringLiteral("create table tbItem (cdItem INTEGER NOT NULL PRIMARY KEY, "
                                  "nmItem VARCHAR(50) NOT NULL, dtCriacao TIMESTAMP)"));
}

// Runs the module's prepared qryInserir on the current session, inside whatever transaction is
// open there; a refused insert throws out of this helper.
void inserir(int codigo, const QString &nome)
{
    auto &q = dmPrincipal->modulo<TdmItem>().qryInserir;
    q.param(QStringLiteral("pCdItem"), codigo).param(QStringLiteral("pNmItem"), nome).executar();
}

// ExecuteScalar returns its second argument when no row or a null comes back, so -1 here marks a
// count that could not be read.
qlonglong contar()
{
    return TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbItem"), -1).toLongLong();
}
} // namespace

// Qt Test runs the private slots in declaration order, and feeds each slot with the rows of the
// slot of the same name ending in _data; initTestCase runs once before all of them.
class tst_sessao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void marcadores_data();
    void marcadores();
    void likeSemCaixa_data();
    void likeSemCaixa();
    void likeIgnoraCaixaDeAcentos();
    void datasLidasDoTexto_data();
    void datasLidasDoTexto();
    void executeScalarDevolveOPadrao_data();
    void executeScalarDevolveOPadrao();
    void marcadorRepetidoRecebeDoisValores();
    void quantidadeDeValoresDiferenteFalha();
    void comandoPreparadoReusado();
    void comandoRecusaParametroDesconhecidoOuSemValor();
    void datasEInteirosNormalizados();
    void transacaoPropriaConfirma();
    void transacaoPropriaDesfazEReergueAMesmaMensagem();
    void transacaoParticipanteSozinhaEhDona();
    void falhaInternaDesfazTudoDaDona();
    void transacaoDesfeitaPorDentroImpedeContinuar();
    void confirmarDepoisDeErroEngolidoFalha_data();
    void confirmarDepoisDeErroEngolidoFalha();
    void propriaDentroDeOutraFalha();
    void consultaRepetidaDepoisDeConexaoPerdida();
    void escritaInterrompidaNadaGravaEAvisa();
    void inicioSemConexaoReabreEGrava();
    void commitSemRespostaConsultaAChave_data();
    void commitSemRespostaConsultaAChave();
    void chaveECommitRecusados_data();
    void chaveECommitRecusados();
    void chavesDaSemanaPassadaApagadas();
    void muitasOperacoesNaMesmaConexao();
    void chaveDepoisDeFalhaAposOCommit();
    void servidorSoLeituraTratadoComoConexaoPerdida();
    void erroSemTextoTemMensagem();
    void erroDoMotorViraFrase_data();
    void erroDoMotorViraFrase();
    void frasePorCodigo_data();
    void frasePorCodigo();
    void duasSessoesConcorrentesNaoPerdemEscrita();
    void repeteSoEmContencao_data();
    void repeteSoEmContencao();
    void ajustesSQLiteEmCadaConexao_data();
    void ajustesSQLiteEmCadaConexao();
    void relogioSoAjustadoComServidorRemoto_data();
    void relogioSoAjustadoComServidorRemoto();
    void relogioNaoEhTocadoComBancoLocal();
};

// Each row gives the SQL, the marker names expected in order of appearance, and the text with
// every marker replaced by "?"; a name used twice is listed twice.
void tst_sessao::marcadores_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QString>("posicional");
    QTest::addRow("simples") << "select * from t where a = :pA and b = :pB" << QStringList{"pA", "pB"}
                             << "select * from t where a = ? and b = ?";
    QTest::addRow("repetido") << "x = :p or y = :p" << QStringList{"p", "p"} << "x = ? or y = ?";
    // A colon inside a quoted literal, after a "--" comment or in a "::" cast is left as text, so
    // only real markers are counted and replaced.
    QTest::addRow("literal") << "a = ':naoEh' and b = :sim" << QStringList{"sim"} << "a = ':naoEh' and b = ?";
    QTest::addRow("cast pg") << "a::text = :p" << QStringList{"p"} << "a::text = ?";
    QTest::addRow("comentario") << "a = 1 -- hora 10:30 :x\n and b = :p" << QStringList{"p"}
                                << "a = 1 -- hora 10:30 :x\n and b = ?";
    QTest::addRow("hora em literal") << "'10:30'" << QStringList{} << "'10:30'";
}

// MarcadoresSql returns the names and writes the positional SQL through the pointer, so both
// results are checked from one call.
void tst_sessao::marcadores()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, nomes);
    QFETCH(QString, posicional);
    QString saida;
    QCOMPARE(MarcadoresSql(sql, &saida), nomes);
    QCOMPARE(saida, posicional);
}

// "%" matches any run of characters, including none, and "_" matches exactly one; the whole text
// must match, and letter case is ignored even for accented letters, while the accent itself still
// counts.
void tst_sessao::likeSemCaixa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<bool>("casa");
    QTest::addRow("igual") << "abc" << "abc" << true;
    QTest::addRow("caixa") << "DIPIRONA SÓDICA" << "%sódica%" << true;
    QTest::addRow("cedilha") << "AÇÚCAR" << "açúcar" << true;
    QTest::addRow("sem acento não casa") << "SÓDICA" << "sodica" << false;
    QTest::addRow("sublinhado") << "L1A" << "L_A" << true;
    // "L__A" needs four characters, and "L1A" has three, so it fails; in "porcento volta" the "%"
    // of "a%c" takes "XbX".
    QTest::addRow("sublinhado a mais") << "L1A" << "L__A" << false;
    QTest::addRow("porcento no meio") << "0101020304" << "01%04" << true;
    QTest::addRow("porcento volta") << "aXbXc" << "a%c" << true;
    QTest::addRow("porcento sozinho") << "" << "%" << true;
    // An empty text matches "%" because the run may be empty, but not "_", which needs one
    // character.
    QTest::addRow("vazio") << "" << "_" << false;
    // "a%c" must end the text, and "abcd" ends with d, so there is no match.
    QTest::addRow("fim diferente") << "abcd" << "a%c" << false;
}

void tst_sessao::likeSemCaixa()
{
    QFETCH(QString, texto);
    QFETCH(QString, padrao);
    QFETCH(bool, casa);
    QCOMPARE(LikeSemCaixa(texto, padrao), casa);
}

// The {LIKE} token is rewritten for the engine in use, and both queries must count one row:
// "%sódica%" meets the upper-case "SÓDICA", and "paraCET%" meets "Paracetamol".
void tst_sessao::likeIgnoraCaixaDeAcentos()
{
    TBancoTeste banco;
    criarTabela(banco);
    inserir(1, QStringLiteral("DIPIRONA SÓDICA"));
    inserir(2, QStringLiteral("Paracetamol"));
    // The same on both engines: the case of accented letters does not count.
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbItem where nmItem {LIKE} :p"), 0,
                                         {QStringLiteral("%sódica%")}).toLongLong(), 1);
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbItem where nmItem {LIKE} :p"), 0,
                                         {QStringLiteral("paraCET%")}).toLongLong(), 1);
}

// Accepted forms are a date alone (midnight), hours and minutes, seconds, and a fraction, with a
// space or "T" as separator; any other shape gives an invalid QDateTime.
void tst_sessao::datasLidasDoTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDateTime>("esperado");
    const QDate d(2024, 1, 31);
    QTest::addRow("data") << "2024-01-31" << QDateTime(d, QTime(0, 0));
    QTest::addRow("minutos") << "2024-01-31 09:05" << QDateTime(d, QTime(9, 5));
    QTest::addRow("segundos") << "2024-01-31 09:05:03" << QDateTime(d, QTime(9, 5, 3));
    QTest::addRow("milissegundos") << "2024-01-31 09:05:03.007" << QDateTime(d, QTime(9, 5, 3, 7));
    // A fraction of ".5" reads as 500 ms; ".007999" in the next row is cut to 7 ms, not rounded to
    // 8.
    QTest::addRow("com T") << "2024-01-31T09:05:03.5" << QDateTime(d, QTime(9, 5, 3, 500));
    QTest::addRow("microssegundos") << "2024-01-31 09:05:03.007999" << QDateTime(d, QTime(9, 5, 3, 7));
    // A day that does not exist, a different date order, or a time missing a digit all give the
    // invalid value.
    QTest::addRow("dia inválido") << "2024-02-30" << QDateTime();
    QTest::addRow("lixo") << "31/01/2024" << QDateTime();
    QTest::addRow("hora cortada") << "2024-01-31 09:0" << QDateTime();
}

// lerData is compared with esperado.date(), so the invalid rows also expect a null QDate from it.
void tst_sessao::datasLidasDoTexto()
{
    QFETCH(QString, texto);
    QFETCH(QDateTime, esperado);
    QCOMPARE(Dialeto::lerDataHora(texto), esperado);
    QCOMPARE(Dialeto::lerData(texto), esperado.date());
}

// Row 1 is inserted without dtCriacao, so the "nulo" query gets a null; it and the query that
// finds no row must both fall back to the default.
void tst_sessao::executeScalarDevolveOPadrao_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("esperado");
    QTest::addRow("sem linha") << "select nmItem from tbItem where cdItem = 99" << QVariant("padrão");
    QTest::addRow("nulo") << "select dtCriacao from tbItem where cdItem = 1" << QVariant("padrão");
    QTest::addRow("valor") << "select nmItem from tbItem where cdItem = 1" << QVariant("um");
}

void tst_sessao::executeScalarDevolveOPadrao()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, esperado);
    TBancoTeste banco;
    criarTabela(banco);
    inserir(1, QStringLiteral("um"));
    // The default is a QString, so results are compared as text.
    QCOMPARE(TdmPrincipal::ExecuteScalar(sql, QStringLiteral("padrão")).toString(), esperado.toString());
}

// Markers are matched to values by position, not by name, so the two ":p" of the insert take 7 and
// "sete".
void tst_sessao::marcadorRepetidoRecebeDoisValores()
{
    TBancoTeste banco;
    criarTabela(banco);
    // The i-th marker takes the i-th value, whatever its name.
    TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbItem (cdItem, nmItem) values (:p, :p)"),
                             {7, QStringLiteral("sete")});
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select nmItem from tbItem where cdItem = :p"), {}, {7}).toString(),
             QStringLiteral("sete"));
    // With :a bound to 0 and :b to "sete", only the nmItem condition matches, giving one row with
    // code 7.
    const TDataPacket p = TdmPrincipal::GetDataSet(
        QStringLiteral("select cdItem from tbItem where cdItem = :a or nmItem = :b"), {0, QStringLiteral("sete")});
    QCOMPARE(p.quantidade(), 1);
    // The column is cdItem but is read as "CDITEM", so the packet looks up field names without
    // regard to case.
    QCOMPARE(p.inteiro(0, u"CDITEM"), 7);
}

// The count of values is checked before anything runs, so the insert fails with the message and
// the table stays empty.
void tst_sessao::quantidadeDeValoresDiferenteFalha()
{
    TBancoTeste banco;
    criarTabela(banco);
    QCOMPARE(MensagemDeErro([] {
                 TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbItem (cdItem, nmItem) values (:a, :b)"), {1});
             }),
             QStringLiteral("O comando tem 2 parâmetro(s) e recebeu 1 valor(es)."));
    QCOMPARE(contar(), 0);
}

// One TComando is bound again for codes 3, 5 and 1, and each abrir must return the row of the
// latest binding.
void tst_sessao::comandoPreparadoReusado()
{
    TBancoTeste banco;
    criarTabela(banco);
    for (int i = 1; i <= 5; ++i)
        inserir(i, QStringLiteral("item %1").arg(i));
    auto &q = dmPrincipal->modulo<TdmItem>().qryPegar;
    for (int i : {3, 5, 1}) {
        const TDataPacket p = q.param(QStringLiteral("pCdItem"), i).abrir();
        QCOMPARE(p.quantidade(), 1);
        QCOMPARE(p.texto(0, u"nmItem"), QStringLiteral("item %1").arg(i));
        QCOMPARE(p.campos().at(1).rotulo, QStringLiteral("Nome"));
    }
    // A name used twice in one statement is bound at both places.
    auto &entre = dmPrincipal->modulo<TdmItem>().qryEntre;
    // pMin 2 and pMax 3 cover rows 2 and 3, and "cdItem = 2" adds nothing new, so the count is 2.
    QCOMPARE(entre.param(QStringLiteral("pMin"), 2).param(QStringLiteral("pMax"), 3).escalar().toLongLong(), 2);
    // pMin 5 and pMax 1 make the range empty, but "cdItem = 5" still finds row 5, so the count is
    // 1; both places of pMin got the value 5.
    QCOMPARE(entre.param(QStringLiteral("pMin"), 5).param(QStringLiteral("pMax"), 1).escalar().toLongLong(), 1);
}

// An unknown name is refused at param() itself, and a missing value only when executar runs.
void tst_sessao::comandoRecusaParametroDesconhecidoOuSemValor()
{
    TBancoTeste banco;
    criarTabela(banco);
    auto &dm = dmPrincipal->modulo<TdmItem>();
    QCOMPARE(MensagemDeErro([&] { dm.qryPegar.param(QStringLiteral("pOutro"), 1); }),
             QStringLiteral("Parâmetro pOutro não existe no comando."));
    QCOMPARE(MensagemDeErro([&] { dm.qryInserir.param(QStringLiteral("pCdItem"), 1).executar(); }),
             QStringLiteral("Parâmetro pNmItem sem valor."));
}

// Whatever the engine, an INTEGER column comes back as LongLong and a TIMESTAMP as QDateTime, and
// the milliseconds survive the round trip.
void tst_sessao::datasEInteirosNormalizados()
{
    TBancoTeste banco;
    criarTabela(banco);
    const QDateTime momento(QDate(2024, 1, 31), QTime(9, 5, 3, 7));
    TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbItem (cdItem, nmItem, dtCriacao) values (:a, :b, :c)"),
                             {1, QStringLiteral("um"), momento});
    const TDataPacket p = dmPrincipal->modulo<TdmItem>().qryPegar.param(QStringLiteral("pCdItem"), 1).abrir();
    QCOMPARE(p.valor(0, u"cdItem").metaType().id(), QMetaType::LongLong);
    QCOMPARE(p.valor(0, u"dtCriacao").metaType().id(), QMetaType::QDateTime);
    QCOMPARE(p.dataHora(0, u"dtCriacao"), momento);
    // Dates bound as text compare and sort the same on both engines.
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbItem where dtCriacao > {DATAHORA :d}"), {},
                                         {momento.addSecs(-60)}).toLongLong(), 1);
}

// EmTransacaoPropria commits when the function returns, and leaves no transaction open afterwards.
void tst_sessao::transacaoPropriaConfirma()
{
    TBancoTeste banco;
    criarTabela(banco);
    EmTransacaoPropria([] {
        inserir(1, QStringLiteral("um"));
        inserir(2, QStringLiteral("dois"));
    });
    QVERIFY(!dmPrincipal->emTransacao());
    QCOMPARE(contar(), 2);
}

// Throwing inside the scope rolls back, and the caller gets the same message, with row 1 gone.
void tst_sessao::transacaoPropriaDesfazEReergueAMesmaMensagem()
{
    TBancoTeste banco;
    criarTabela(banco);
    const QString mensagem = MensagemDeErro([] {
        EmTransacaoPropria([] {
            inserir(1, QStringLiteral("um"));
            throw EColetor(QStringLiteral("Endereço inválido!"));
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Endereço inválido!"));
    QVERIFY(!dmPrincipal->emTransacao());
    QCOMPARE(contar(), 0);

    // A refused statement: the driver's text comes back, nothing stays written.
    try {
        // The second insert repeats the key: EBancoDados reports duplicidade(), and the rollback
        // also removes the first insert, so the count stays 0.
        EmTransacaoPropria([] {
            inserir(1, QStringLiteral("um"));
            inserir(1, QStringLiteral("de novo"));
        });
        QFAIL("a chave duplicada devia falhar");
    } catch (const EBancoDados &e) {
        // On failure the native code and message are printed, to show which engine reply was not
        // taken for a duplicate.
        QVERIFY2(e.duplicidade(), qPrintable(e.codigoNativo() + QLatin1Char(' ') + e.mensagem()));
        QVERIFY(!e.mensagem().isEmpty());
    }
    QCOMPARE(contar(), 0);
}

// A Participante scope with no outer transaction becomes the owner; leaving it without confirmar
// undoes the insert.
void tst_sessao::transacaoParticipanteSozinhaEhDona()
{
    TBancoTeste banco;
    criarTabela(banco);
    {
        TTransacao t(TTransacao::Tipo::Participante);
        QVERIFY(t.dona());
        inserir(1, QStringLiteral("um"));
        // left without confirmar: rolled back
    }
    QCOMPARE(contar(), 0);
    // Alone, EmTransacaoParticipante owns and commits its transaction, so this insert stays.
    EmTransacaoParticipante([] { inserir(1, QStringLiteral("um")); });
    QCOMPARE(contar(), 1);
}

// Inside an owning transaction, a Participante is not the owner; its exception undoes the owner's
// row 1 as well as row 2.
void tst_sessao::falhaInternaDesfazTudoDaDona()
{
    TBancoTeste banco;
    criarTabela(banco);
    const QString mensagem = MensagemDeErro([] {
        EmTransacaoPropria([] {
            inserir(1, QStringLiteral("um"));
            EmTransacaoParticipante([] {
                TTransacao t(TTransacao::Tipo::Participante);
                QVERIFY(!t.dona());
                inserir(2, QStringLiteral("dois"));
                throw EColetor(QStringLiteral("Quantidade inválida!"));
            });
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Quantidade inválida!"));
    QCOMPARE(contar(), 0);
}

// desfazerTransacao marks the whole transaction as undone, so the insert at the end must fail with
// that first message instead of writing on.
void tst_sessao::transacaoDesfeitaPorDentroImpedeContinuar()
{
    TBancoTeste banco;
    criarTabela(banco);
    // An inner operation rolls back on purpose and its caller swallows the
    // error: the owner must stop with the first message, not write on.
    const QString mensagem = MensagemDeErro([] {
        EmTransacaoPropria([] {
            inserir(1, QStringLiteral("um"));
            try {
                EmTransacaoParticipante([] {
                    dmPrincipal->desfazerTransacao(QStringLiteral("Saldo insuficiente no endereço."));
                    throw EColetor(QStringLiteral("Saldo insuficiente no endereço."));
                });
            } catch (const EColetor &) {
            }
            inserir(2, QStringLiteral("dois"));
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Saldo insuficiente no endereço."));
    QCOMPARE(contar(), 0);

    // The same when the swallowed error was a refused statement.
    const QString segunda = MensagemDeErro([] {
        EmTransacaoPropria([] {
            inserir(1, QStringLiteral("um"));
            try {
                inserir(1, QStringLiteral("duplicado"));
            } catch (const EColetor &) {
            }
            // After the duplicate was swallowed, this participant must fail, and rows 1 and 3 must
            // not stay.
            EmTransacaoParticipante([] { inserir(3, QStringLiteral("três")); });
        });
    });
    QVERIFY(!segunda.isEmpty());
    QCOMPARE(contar(), 0);

    // Once the scopes are gone the session works again.
    EmTransacaoPropria([] { inserir(4, QStringLiteral("quatro")); });
    QCOMPARE(contar(), 1);
}

// One row undoes the transaction on purpose inside a participant; the other gets the same state
// from a refused duplicate insert.
void tst_sessao::confirmarDepoisDeErroEngolidoFalha_data()
{
    QTest::addColumn<bool>("desfeitaPorDentro");
    QTest::addRow("desfeita de propósito") << true;
    QTest::addRow("comando recusado") << false;
}

// Row 1 is written before the transaction and must stay; row 2, written inside it, is undone when
// the commit fails, so the count ends at 1.
void tst_sessao::confirmarDepoisDeErroEngolidoFalha()
{
    QFETCH(bool, desfeitaPorDentro);
    TBancoTeste banco;
    criarTabela(banco);
    inserir(1, QStringLiteral("um"));
    // The caller swallows the inner error and commits without writing
    // again: the commit itself must fail with the first message.
    QString primeira;
    const QString mensagem = MensagemDeErro([&] {
        EmTransacaoPropria([&] {
            inserir(2, QStringLiteral("dois"));
            try {
                if (desfeitaPorDentro) {
                    EmTransacaoParticipante([] {
                        dmPrincipal->desfazerTransacao(QStringLiteral("Saldo insuficiente no endereço."));
                        throw EColetor(QStringLiteral("Saldo insuficiente no endereço."));
                    });
                } else {
                    inserir(1, QStringLiteral("duplicado"));
                }
            } catch (const EColetor &e) {
                // The message caught here is the one the commit must repeat.
                primeira = e.mensagem();
            }
        });
    });
    QVERIFY(!primeira.isEmpty());
    QCOMPARE(mensagem, primeira);
    QCOMPARE(contar(), 1);
}

// A second own transaction on the same connection is refused, and the outer one is undone with it,
// so row 1 is gone too.
void tst_sessao::propriaDentroDeOutraFalha()
{
    TBancoTeste banco;
    criarTabela(banco);
    QCOMPARE(MensagemDeErro([] {
                 EmTransacaoPropria([] {
                     inserir(1, QStringLiteral("um"));
                     EmTransacaoPropria([] { inserir(2, QStringLiteral("dois")); });
                 });
             }),
             QStringLiteral("Já existe uma transação aberta nesta conexão."));
    QCOMPARE(contar(), 0);
}

// Even turns use the main session and odd turns the other, each adding 1 in its own transaction;
// 20 turns must give 20, so no turn overwrote another's result.
void tst_sessao::duasSessoesConcorrentesNaoPerdemEscrita()
{
    TBancoTeste banco;
    banco.executar(QStringLiteral("create table tbContador (cdContador INTEGER NOT NULL PRIMARY KEY, qtValor INTEGER NOT NULL)"));
    banco.executar(QStringLiteral("insert into tbContador (cdContador, qtValor) values (1, 0)"));
    auto outra = banco.outraSessao();
    // Two terminals take turns adding with a single guarded statement.
    for (int i = 0; i < 20; ++i) {
        TdmPrincipal &s = (i % 2) ? *outra : banco.sessao();
        TUsarSessao usar(s);
        EmTransacaoPropria([] {
            TdmPrincipal::ExecuteSql(QStringLiteral("update tbContador set qtValor = qtValor + 1 where cdContador = 1"));
        });
    }
    QCOMPARE(banco.escalar(QStringLiteral("select qtValor from tbContador")).toLongLong(), 20);
}

namespace {
// What the owning transaction asked to wait between attempts; the wait
// itself is skipped. The other terminal's held transaction is let go at
// the first pause when asked to.
QList<int> g_pausas;
// Set only on SQLite rows where a later attempt should pass, and cleared by the first pause or by
// the test's scope guard.
TdmPrincipal *g_soltarNaPausa = nullptr;
// Installed through TransacaoDetalhe::definirPausa in place of the real wait, so each call records
// the requested milliseconds, which repeteSoEmContencao compares.
void pausaDeTeste(int ms)
{
    g_pausas.append(ms);
    if (g_soltarNaPausa) {
        TUsarSessao usar(*g_soltarNaPausa);
        g_soltarNaPausa->confirmarTransacao();
        g_soltarNaPausa = nullptr;
    }
}
} // namespace

// Row 1: the first of 5 attempts meets the other terminal and the second passes, giving 2 rounds.
// Row 2: both of 2 attempts conflict, so the call fails. Row 3: a duplicate key is not retried,
// giving 1 round.
void tst_sessao::repeteSoEmContencao_data()
{
    QTest::addColumn<int>("tentativas");
    QTest::addColumn<int>("conflitos");   // attempts that meet another terminal
    QTest::addColumn<bool>("duplicar");   // an error that is no contention
    QTest::addColumn<int>("rodadas");
    QTest::addColumn<bool>("falha");
    QTest::addRow("contenção repetida até passar") << 5 << 1 << false << 2 << false;
    QTest::addRow("contenção na última tentativa") << 2 << 2 << false << 2 << true;
    QTest::addRow("outro erro não repete") << 5 << 0 << true << 1 << true;
}

// Counts the rounds, the pauses and the outcome of EmTransacaoPropriaTentativas, with conflicts
// produced differently per engine.
void tst_sessao::repeteSoEmContencao()
{
    QFETCH(int, tentativas);
    QFETCH(int, conflitos);
    QFETCH(bool, duplicar);
    QFETCH(int, rodadas);
    QFETCH(bool, falha);
    TBancoTeste banco;
    banco.executar(QStringLiteral("create table tbContador (cdContador INTEGER NOT NULL PRIMARY KEY, qtValor INTEGER NOT NULL)"));
    banco.executar(QStringLiteral("insert into tbContador (cdContador, qtValor) values (1, 0)"));
    auto outra = banco.outraSessao();
    const bool pg = TBancoTeste::postgresql();
    g_pausas.clear();
    TransacaoDetalhe::definirPausa(pausaDeTeste);
    // QCOMPARE returns from the function on failure, so the guard is what restores the pause and
    // the release pointer whatever happens.
    const auto restaurar = qScopeGuard([] {
        TransacaoDetalhe::definirPausa(nullptr);
        g_soltarNaPausa = nullptr;
    });
    // On SQLite, the other session opens a transaction that keeps ours from taking the write lock.
    if (!pg && conflitos > 0) {
        // SQLite: the other terminal holds the write lock; ours gives up
        // quickly instead of after the session's usual wait.
        banco.executar(QStringLiteral("PRAGMA busy_timeout = 50"));
        TUsarSessao usar(*outra);
        outra->iniciarTransacao();
        // Row 1 (1 conflict, 5 attempts) releases the lock at the first pause; in row 2 (2 and 2)
        // it stays held until it is undone after the call.
        if (conflitos < tentativas)
            g_soltarNaPausa = outra.get();
    }
    int rodou = 0;
    QString erro;
    bool contencao = false;
    try {
        // Up to tentativas attempts, with a pause of 1000 ms requested between them.
        EmTransacaoPropriaTentativas(tentativas, 1000, [&] {
            ++rodou;
            // Under REPEATABLE READ our read fixes a snapshot; the other session's +10 then makes
            // our own update conflict, and that +10 stays after ours is undone.
            if (pg && rodou <= conflitos) {
                // PostgreSQL: another terminal commits a change to the row
                // this transaction has already read.
                TdmPrincipal::ExecuteSql(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
                TdmPrincipal::ExecuteScalar(QStringLiteral("select qtValor from tbContador where cdContador = 1"), 0);
                // The other session is selected only inside this block; after it, the update below
                // runs on ours again.
                TUsarSessao usar(*outra);
                TdmPrincipal::ExecuteSql(QStringLiteral("update tbContador set qtValor = qtValor + 10 where cdContador = 1"));
            }
            TdmPrincipal::ExecuteSql(QStringLiteral("update tbContador set qtValor = qtValor + 1 where cdContador = 1"));
            if (duplicar)
                TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbContador (cdContador, qtValor) values (1, 0)"));
        });
    } catch (const EBancoDados &e) {
        erro = e.mensagem();
        // repetivel tells contention apart from other errors, such as the duplicate key.
        contencao = e.repetivel();
    }
    // When the other terminal was meant to hold the lock through every attempt, it is still open
    // here and is undone.
    if (!pg && g_soltarNaPausa == nullptr && conflitos >= tentativas) {
        TUsarSessao usar(*outra);
        outra->desfazerTransacao();
    }
    // On SQLite a refused attempt stops at its BEGIN, before f runs.
    QCOMPARE(rodou, pg ? rodadas : rodadas - conflitos);
    // One pause between each pair of rounds: 1 for rows 1 and 2, none for row 3.
    QCOMPARE(g_pausas, QList<int>(rodadas - 1, 1000));
    QCOMPARE(!erro.isEmpty(), falha);
    QCOMPARE(contencao, falha && !duplicar);
    QVERIFY(!dmPrincipal->emTransacao());
    // Only the attempt that went through stays, besides the other terminal's.
    const qlonglong valor = banco.escalar(QStringLiteral("select qtValor from tbContador")).toLongLong();
    // PostgreSQL row 1 gives 1 + 10 × 1 = 11, row 2 gives 0 + 10 × 2 = 20, and row 3 gives 0; on
    // SQLite only the passing row adds 1.
    QCOMPARE(valor, qlonglong((falha ? 0 : 1) + (pg ? 10 * qMin(conflitos, rodadas) : 0)));
}

namespace {
// Ends the server process of a session from another terminal, as a server
// restart or a dropped network does, and waits until it is gone.
void derrubar(TBancoTeste &banco, TdmPrincipal &alvo)
{
    // The process id is read on the target session itself, so it names the connection to be ended.
    qlonglong pid = 0;
    {
        TUsarSessao usar(alvo);
        pid = TdmPrincipal::ExecuteScalar(QStringLiteral("select pg_backend_pid()"), 0).toLongLong();
    }
    // The end is asked for from a separate new session, so the request does not travel on the
    // connection it ends.
    auto outra = banco.outraSessao();
    TUsarSessao usar(*outra);
    // A failed QVERIFY only returns from this helper; the calling test goes on.
    QVERIFY(TdmPrincipal::ExecuteScalar(QStringLiteral("select pg_terminate_backend(:pid, 10000)"), false, {pid})
                .toBool());
}

// Tests that need a server to drop a connection skip when this is false.
bool exigirPostgresql()
{
    return TBancoTeste::postgresql();
}
} // namespace

void tst_sessao::consultaRepetidaDepoisDeConexaoPerdida()
{
    if (!exigirPostgresql())
        QSKIP("a conexão só se perde com um servidor");
    TBancoTeste banco;
    criarTabela(banco);
    inserir(7, QStringLiteral("sete"));
    auto &q = dmPrincipal->modulo<TdmItem>().qryPegar;
    // Bound once here and not again before the second abrir, so the binding must survive the
    // reconnection.
    q.param(QStringLiteral("pCdItem"), 7);
    QCOMPARE(q.abrir().texto(0, u"nmItem"), QStringLiteral("sete"));

    // A prepared statement and an ad-hoc one, each after its own loss.
    derrubar(banco, banco.sessao());
    // Reads repeat on a new connection, so neither the prepared statement nor the ad-hoc count
    // reports the loss.
    QCOMPARE(q.abrir().texto(0, u"nmItem"), QStringLiteral("sete"));
    derrubar(banco, banco.sessao());
    QCOMPARE(contar(), 1);
    // And a write afterwards, on the reopened connection.
    EmTransacaoPropria([] { inserir(8, QStringLiteral("oito")); });
    QCOMPARE(contar(), 2);
}

// A loss in the middle of a transaction cannot be replayed, so the operator is told to repeat, no
// transaction stays open, and row 1 is gone.
void tst_sessao::escritaInterrompidaNadaGravaEAvisa()
{
    if (!exigirPostgresql())
        QSKIP("a conexão só se perde com um servidor");
    TBancoTeste banco;
    criarTabela(banco);
    const QString mensagem = MensagemDeErro([&] {
        EmTransacaoPropria([&] {
            inserir(1, QStringLiteral("um"));
            derrubar(banco, banco.sessao());
            inserir(2, QStringLiteral("dois"));
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
    QVERIFY(!dmPrincipal->emTransacao());
    QCOMPARE(contar(), 0);
    // The operator repeats the scan on the same screen: it works.
    EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); });
    QCOMPARE(contar(), 1);
}

// Nothing had been written when BEGIN met the loss, so the operation runs on a new connection
// without any message.
void tst_sessao::inicioSemConexaoReabreEGrava()
{
    if (!exigirPostgresql())
        QSKIP("a conexão só se perde com um servidor");
    TBancoTeste banco;
    criarTabela(banco);
    // Lost while idle: BEGIN meets it, nothing was written, so the
    // operation simply runs on a new connection.
    derrubar(banco, banco.sessao());
    EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); });
    QCOMPARE(contar(), 1);
}

void tst_sessao::commitSemRespostaConsultaAChave_data()
{
    QTest::addColumn<bool>("gravado");
    QTest::addRow("gravado, resposta perdida") << true;
    QTest::addRow("conexão caiu antes do commit") << false;
}

// Each own transaction writes a key row in tbOperacao with its commit; when the commit's answer is
// lost, looking up that key decides whether the work was saved.
void tst_sessao::commitSemRespostaConsultaAChave()
{
    QFETCH(bool, gravado);
    // The lost-answer row runs on SQLite as well; only the dropped connection needs a server.
    if (!gravado && !exigirPostgresql())
        QSKIP("a conexão só se perde com um servidor");
    TBancoTeste banco;
    criarTabela(banco);
    TdmPrincipal &sessao = banco.sessao();
    const qlonglong chaves = banco.escalar(QStringLiteral("select count(*) from tbOperacao")).toLongLong();
    if (gravado)
        sessao.testeRespostaDoCommitPerdida = true;
    else
        sessao.testeAntesDoCommit = [&] { derrubar(banco, sessao); };
    const QString mensagem = MensagemDeErro([] { EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); }); });
    // The hooks are cleared before the checks, because a failed QCOMPARE returns at once.
    sessao.testeRespostaDoCommitPerdida = false;
    sessao.testeAntesDoCommit = nullptr;
    if (gravado) {
        // Saved: the operator is told nothing, and a repeat would be refused.
        QCOMPARE(mensagem, QString());
        QCOMPARE(contar(), 1);
    } else {
        QCOMPARE(mensagem,
                 QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
        QCOMPARE(contar(), 0);
    }
    // Each saving operation left its key.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbOperacao")).toLongLong(), chaves + (gravado ? 1 : 0));
}

void tst_sessao::chaveECommitRecusados_data()
{
    QTest::addColumn<QString>("gatilho");
    // The key's insert fails: the COMMIT sent with it must not run.
    QTest::addRow("chave recusada") << QStringLiteral(
        "create trigger trRecusar before insert on tbOperacao for each row execute function recusar()");
    // The COMMIT itself fails: the last answer of the text decides.
    QTest::addRow("commit recusado") << QStringLiteral(
        "create constraint trigger trRecusar after insert on tbItem deferrable initially deferred "
        "for each row execute function recusar()");
}

// The trigger refuses either the key's insert or the COMMIT itself; in both cases the operation
// must be reported as failed and leave neither its row nor its key.
void tst_sessao::chaveECommitRecusados()
{
    QFETCH(QString, gatilho);
    if (!exigirPostgresql())
        QSKIP("a chave vai com o COMMIT só no PostgreSQL");
    TBancoTeste banco;
    criarTabela(banco);
    TdmPrincipal &sessao = banco.sessao();
    // One saved operation first, so the counts before the trigger are 1 row and a known number of
    // keys.
    EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); });
    const qlonglong chaves = banco.escalar(QStringLiteral("select count(*) from tbOperacao")).toLongLong();
    // recusar raises an error for every row the trigger fires on.
    banco.executar(QStringLiteral("create function recusar() returns trigger language plpgsql as "
                                  "'begin raise exception ''recusado''; end'"));
    banco.executar(gatilho);
    const QString mensagem = MensagemDeErro([] { EmTransacaoPropria([] { inserir(2, QStringLiteral("dois")); }); });
    // Refused, never reported as saved, and nothing of it stays.
    QVERIFY(!mensagem.isEmpty());
    QVERIFY(!sessao.emTransacao());
    QCOMPARE(contar(), 1);
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbOperacao")).toLongLong(), chaves);
    // The refusal took back the server's count of keys as well: the next
    // commit without answer is still found by its key.
    banco.executar(QStringLiteral("drop trigger trRecusar on %1")
                       .arg(gatilho.contains(QLatin1String("tbOperacao")) ? QStringLiteral("tbOperacao")
                                                                           : QStringLiteral("tbItem")));
    sessao.testeRespostaDoCommitPerdida = true;
    const QString depois = MensagemDeErro([] { EmTransacaoPropria([] { inserir(2, QStringLiteral("dois")); }); });
    sessao.testeRespostaDoCommitPerdida = false;
    QCOMPARE(depois, QString());
    QCOMPARE(contar(), 2);
}

// The key rows carry their time in milliseconds; the one from 8 days ago must be deleted and the
// one from 6 days ago kept.
void tst_sessao::chavesDaSemanaPassadaApagadas()
{
    TBancoTeste banco;
    criarTabela(banco);
    TdmPrincipal &sessao = banco.sessao();
    // Keys carry the clock that wrote them: the server's on PostgreSQL.
    const qint64 agora = TBancoTeste::postgresql()
                             ? banco.escalar(QStringLiteral("select (extract(epoch from clock_timestamp()) * 1000)::bigint"))
                                   .toLongLong()
                             : TPlataforma::atual().agora().toMSecsSinceEpoch();
    // 24 × 3600 × 1000 = 86,400,000 ms.
    const qint64 dia = qint64(24) * 3600 * 1000;
    const QString inserirChave = QStringLiteral("insert into tbOperacao (cdOperacao, dtCriacao) values (:c, :d)");
    banco.executar(inserirChave, {QStringLiteral("velha"), agora - 8 * dia});
    banco.executar(inserirChave, {QStringLiteral("recente"), agora - 6 * dia});
    // The clean-up runs once per connection, with its first commit.
    sessao.reconectar();
    EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); });
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdOperacao from tbOperacao "
                                           "where cdOperacao in ('velha', 'recente')")),
             QStringList{QStringLiteral("recente")});
}

// Each of the 1000 operations is checked on its own, so a failure names its number.
void tst_sessao::muitasOperacoesNaMesmaConexao()
{
    // A terminal keeps its connection all day: every commit still writes
    // its key, and a lost answer after them all is still found by it.
    TBancoTeste banco;
    criarTabela(banco);
    TdmPrincipal &sessao = banco.sessao();
    const int operacoes = 1000;
    for (int i = 1; i <= operacoes; ++i) {
        const QString erro = MensagemDeErro([i] { EmTransacaoPropria([i] { inserir(i, QStringLiteral("item")); }); });
        if (!erro.isEmpty())
            QFAIL(qPrintable(QStringLiteral("operação %1: %2").arg(i).arg(erro)));
    }
    sessao.testeRespostaDoCommitPerdida = true;
    // After 1000 commits on one connection, a lost answer must still be found by its key, so row
    // 1001 stays and no message is given.
    const QString mensagem = MensagemDeErro([] { EmTransacaoPropria([] { inserir(operacoes + 1, QStringLiteral("item")); }); });
    sessao.testeRespostaDoCommitPerdida = false;
    QCOMPARE(mensagem, QString());
    QCOMPARE(contar(), operacoes + 1);
}

void tst_sessao::chaveDepoisDeFalhaAposOCommit()
{
    // Something fails after the server committed: the terminal still knows
    // which key its next commit writes, so a commit lost before it reached
    // the server is not taken for the one before.
    if (!exigirPostgresql())
        QSKIP("a conexão só se perde com um servidor");
    TBancoTeste banco;
    criarTabela(banco);
    TdmPrincipal &sessao = banco.sessao();
    // The server has already committed when this throws, so the row stays even though the operator
    // sees the error.
    sessao.testeDepoisDoCommit = [] { throw EColetor(QStringLiteral("falha depois do commit")); };
    const QString falha = MensagemDeErro([] { EmTransacaoPropria([] { inserir(1, QStringLiteral("um")); }); });
    sessao.testeDepoisDoCommit = nullptr;
    QCOMPARE(falha, QStringLiteral("falha depois do commit"));
    QCOMPARE(contar(), 1);
    // Killing the connection before this commit must give the lost-connection message, not success
    // from the previous operation's key; the count stays 1.
    sessao.testeAntesDoCommit = [&] { derrubar(banco, sessao); };
    const QString mensagem = MensagemDeErro([] { EmTransacaoPropria([] { inserir(2, QStringLiteral("dois")); }); });
    sessao.testeAntesDoCommit = nullptr;
    QCOMPARE(mensagem,
             QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
    QCOMPARE(contar(), 1);
}

// A write refused because the server is read-only gets the lost-connection message, and the
// operation runs only once.
void tst_sessao::servidorSoLeituraTratadoComoConexaoPerdida()
{
    if (!exigirPostgresql())
        QSKIP("só um servidor recusa gravações por estar só para leitura");
    TBancoTeste banco;
    criarTabela(banco);
    inserir(1, QStringLiteral("um"));
    // This connection now answers every write as a standby does (25006).
    TdmPrincipal::ExecuteSql(QStringLiteral("SET default_transaction_read_only = on"));
    int rodou = 0;
    const QString mensagem = MensagemDeErro([&] {
        EmTransacaoPropria([&] {
            ++rodou;
            inserir(2, QStringLiteral("dois"));
        });
    });
    // The operator's message of a lost connection, once: never a save
    // run again somewhere else.
    QCOMPARE(mensagem, QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
    QCOMPARE(rodou, 1);
    QVERIFY(!dmPrincipal->emTransacao());
    // The next operation looks for a server again, and this one writes.
    EmTransacaoPropria([] { inserir(2, QStringLiteral("dois")); });
    QCOMPARE(contar(), 2);
    QVERIFY(!dmPrincipal->somenteLeitura());
}

// An error built from an empty text, or from blanks and an empty text, still shows the
// no-description message.
void tst_sessao::erroSemTextoTemMensagem()
{
    QCOMPARE(EColetor(QString()).mensagem(), QStringLiteral("Erro no banco de dados sem descrição."));
    QCOMPARE(EBancoDados(QStringLiteral("  "), QString()).mensagem(),
             QStringLiteral("Erro no banco de dados sem descrição."));
}

// Row 1 already exists, so code 1 is a duplicate; 2147483648 is one above the largest 32-bit
// value; 60 characters exceed VARCHAR(50). Rows marked soServidor are kept by SQLite.
void tst_sessao::erroDoMotorViraFrase_data()
{
    QTest::addColumn<qlonglong>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("soServidor");  // SQLite stores what PostgreSQL refuses
    QTest::addColumn<QString>("frase");
    QTest::addRow("NUL no texto") << 2LL << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false
                                  << MsgBancoTextoInvalido;
    QTest::addRow("chave repetida") << 1LL << "outro" << false << MsgBancoDuplicado;
    QTest::addRow("número além de 32 bits") << 2147483648LL << "grande" << true << MsgBancoForaDoLimite;
    QTest::addRow("texto além da coluna") << 2LL << QString(60, QLatin1Char('x')) << true << MsgBancoTextoLongo;
}

void tst_sessao::erroDoMotorViraFrase()
{
    QFETCH(qlonglong, codigo);
    QFETCH(QString, nome);
    QFETCH(bool, soServidor);
    QFETCH(QString, frase);
    if (soServidor && !TBancoTeste::postgresql())
        QSKIP("SQLite keeps the value; the models refuse it before.");
    TBancoTeste banco;
    criarTabela(banco);
    inserir(1, QStringLiteral("um"));
    try {
        // Row 3 goes in the same transaction as the refused one, and the rollback removes it, so
        // the count stays 1.
        EmTransacaoPropria([&] {
            inserir(3, QStringLiteral("três"));
            auto &q = dmPrincipal->modulo<TdmItem>().qryInserir;
            q.param(QStringLiteral("pCdItem"), codigo).param(QStringLiteral("pNmItem"), nome).executar();
        });
        QFAIL("the statement should have been refused");
    } catch (const EBancoDados &e) {
        QCOMPARE(e.mensagem(), frase);
        // The engine's words stay out of the operator's message.
        if (!e.textoMotor().isEmpty())
            QVERIFY2(!e.mensagem().contains(e.textoMotor()), qPrintable(e.textoMotor()));
    }
    QCOMPARE(contar(), 1);
    // The session goes on as usual.
    inserir(4, QStringLiteral("quatro"));
    QCOMPARE(contar(), 2);
}

void tst_sessao::frasePorCodigo_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("frase");
    QTest::addRow("22003") << "22003" << MsgBancoForaDoLimite;
    QTest::addRow("gatilho de faixa do SQLite") << "1811" << MsgBancoForaDoLimite;
    QTest::addRow("22021") << "22021" << MsgBancoTextoInvalido;
    QTest::addRow("42601 de um NUL") << "42601" << MsgBancoTextoInvalido;
    QTest::addRow("conexão") << "08006" << MsgConexaoPerdida;
    QTest::addRow("servidor encerrando") << "57P01" << MsgConexaoPerdida;
    QTest::addRow("deadlock") << "40P01" << MsgBancoOcupado;
    QTest::addRow("desconhecido") << "XX000" << QStringLiteral("Erro no banco de dados (código XX000). Nada foi gravado.");
    QTest::addRow("sem código") << "" << MsgErroSemDescricao;
}

// Each engine code maps to a fixed phrase; an unknown one gets a generic phrase that quotes it,
// and an empty one gets the no-description phrase.
void tst_sessao::frasePorCodigo()
{
    QFETCH(QString, codigo);
    QFETCH(QString, frase);
    QCOMPARE(MensagemErroBanco(codigo), frase);
}

// SQLite reports the setting values: cache_size -65536 is in KiB (64 MiB), mmap_size 268435456
// bytes is 256 MiB, temp_store 2 is memory, and synchronous 1 is NORMAL.
void tst_sessao::ajustesSQLiteEmCadaConexao_data()
{
    QTest::addColumn<QString>("pragma");
    QTest::addColumn<QString>("esperado");
    QTest::addRow("WAL") << "journal_mode" << "wal";
    QTest::addRow("sincronismo normal") << "synchronous" << "1";
    QTest::addRow("chaves estrangeiras") << "foreign_keys" << "1";
    QTest::addRow("cache de 64 MiB") << "cache_size" << "-65536";
    QTest::addRow("mapa de 256 MiB") << "mmap_size" << "268435456";
    QTest::addRow("temporários em memória") << "temp_store" << "2";
}

// Both sessions are checked, so the settings must be applied on each new connection, not only on
// the first.
void tst_sessao::ajustesSQLiteEmCadaConexao()
{
    QFETCH(QString, pragma);
    QFETCH(QString, esperado);
    if (TBancoTeste::postgresql())
        QSKIP("ajustes de conexão do SQLite");
    TBancoTeste banco;
    auto outra = banco.outraSessao();
    for (TdmPrincipal *s : {&banco.sessao(), outra.get()}) {
        TUsarSessao usar(*s);
        QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("PRAGMA ") + pragma, {}).toString(), esperado);
    }
}

void tst_sessao::relogioSoAjustadoComServidorRemoto_data()
{
    QTest::addColumn<int>("motor");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<bool>("remoto");
    QTest::addRow("sqlite") << int(TMotor::SQLite) << "/var/lib/coletor.db" << false;
    QTest::addRow("socket") << int(TMotor::PostgreSQL) << "/run/postgresql" << false;
    QTest::addRow("localhost") << int(TMotor::PostgreSQL) << "Localhost" << false;
    QTest::addRow("loopback") << int(TMotor::PostgreSQL) << "127.0.0.1" << false;
    QTest::addRow("outro host") << int(TMotor::PostgreSQL) << "wms-db.cd.local" << true;
}

void tst_sessao::relogioSoAjustadoComServidorRemoto()
{
    QFETCH(int, motor);
    QFETCH(QString, servidor);
    QFETCH(bool, remoto);
    TConfigConexao c;
    c.motor = TMotor(motor);
    c.servidor = servidor;
    QCOMPARE(TdmPrincipal::servidorRemoto(c), remoto);
}

// With a local database, the server time is valid and within 300 s of this machine's, and
// ajustarRelogio sets no clock, which relogiosDefinidos would have recorded.
void tst_sessao::relogioNaoEhTocadoComBancoLocal()
{
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    const QDateTime servidor = dmPrincipal->horaServidor();
    QVERIFY(servidor.isValid());
    QVERIFY(qAbs(servidor.secsTo(QDateTime::currentDateTime())) < 300);
    dmPrincipal->ajustarRelogio();
    QVERIFY(plataforma.relogiosDefinidos.isEmpty());
}

// No GUI is needed to run the slots; the moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_sessao)
#include "tst_sessao.moc"
