/*
 * Tests database start-up and demo loading. Each failure row writes a connection file (or none),
 * calls AbrirBancoDeDados, and checks three things: one fixed error box, the reason in the log
 * with no password in it, and no clock change. A valid SQLite file must open silently. Loading the
 * demo must fill the parameters and store user passwords scrambled. TPlataformaTeste and
 * TMensagensTeste record clock settings and shown messages while they are alive, and the
 * assertions read those records.
 */
#include "arquivoconexao.h"
#include "bancoteste.h"
#include "demo.h"
#include "dmprincipal.h"
#include "helpers.h"
#include "inicializacao.h"
#include "logger.h"
#include "mensagensteste.h"
#include "parametro.h"
#include "plataformateste.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Reads the whole log from the singleton's path and returns an empty string if it cannot be
// opened, so containment checks then fail and print the empty log.
QString lerLog(const TPlataformaTeste &p)
{
    QFile f(TLoggerSingleton::ObterInstancia().LogFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Q_UNUSED(p);
    return QString::fromUtf8(f.readAll());
}

// Overwrites cntprincipal.udl in the executable folder with an [oledb] header and a comment line
// before the Provider line, so the parser must skip both.
void gravarProvider(const TPlataformaTeste &p, const QString &provider)
{
    QFile f(p.pastaExecutavel() + QStringLiteral("cntprincipal.udl"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(("[oledb]\n; comentário\nProvider=" + provider + "\n").toUtf8());
}
} // namespace

class tst_inicializacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Resetting the logger singleton before and after each test keeps log assertions from seeing
    // another test's lines.
    void init() { TLoggerSingleton::Descartar(); }
    void cleanup() { TLoggerSingleton::Descartar(); }

    void falhaDeConexaoMostraACaixaEDizNoLog_data();
    void falhaDeConexaoMostraACaixaEDizNoLog();
    void bancoLocalAbreSemMexerNoRelogio();
    void demoTemTodosOsParametrosEUsuarios();
};

// An empty provider writes no file, which covers the missing-file case. Each other row pairs file
// contents with a fragment expected in the logged reason. For example, the missing-key row omits
// Persist Security Info and expects that name in the log.
void tst_inicializacao::falhaDeConexaoMostraACaixaEDizNoLog_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("motivo");
    QTest::addRow("sem arquivo") << QString() << "não encontrado";
    QTest::addRow("outro provedor")
        << "SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=sa;Initial Catalog=Velk;Data Source=(local)"
        << "SQLite e PostgreSQL";
    QTest::addRow("chave ausente")
        << "SQLite;Data Source=x.db;Password=;User ID=;Initial Catalog=" << "Persist Security Info";
    QTest::addRow("arquivo sqlite ausente")
        << "SQLite;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source=sumiu.db" << "sumiu.db";
    // This row carries a password so the last check can prove the log never repeats it.
    QTest::addRow("servidor inalcançável")
        << "PostgreSQL;Password=s3nh4-secreta;Persist Security Info=True;User ID=coletor;Initial Catalog=wms;"
           "Data Source=/pasta/sem/servidor"
        << "Não foi possível conectar";
}

void tst_inicializacao::falhaDeConexaoMostraACaixaEDizNoLog()
{
    QFETCH(QString, provider);
    QFETCH(QString, motivo);
    TPlataformaTeste plataforma;
    // The clock is preset so the later check can show that a failed open never sets it.
    plataforma.relogio = QDateTime(QDate(2025, 6, 2), QTime(5, 0));
    TMensagensTeste mensagens;
    if (!provider.isEmpty())
        gravarProvider(plataforma, provider);
    TdmPrincipal sessao(QStringLiteral("inicio"));
    // Whatever the reason, the user sees one box with fixed title, text and icon, and only the log
    // holds the details.
    QVERIFY(!AbrirBancoDeDados(sessao));
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    QCOMPARE(mensagens.mostradas[0].texto, QStringLiteral("Erro de conexão com Banco de Dados."));
    QCOMPARE(mensagens.mostradas[0].icone, TIcone::Erro);
    QVERIFY(plataforma.relogiosDefinidos.isEmpty());
    const QString log = lerLog(plataforma);
    QVERIFY2(log.contains(QStringLiteral("[ERROR] [TdmPrincipal] Erro de conexão com Banco de Dados: ")), qPrintable(log));
    QVERIFY2(log.contains(motivo), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("s3nh4-secreta")));
}

void tst_inicializacao::bancoLocalAbreSemMexerNoRelogio()
{
    // The test connection file points to SQLite, so this case does not apply under PostgreSQL.
    if (TBancoTeste::postgresql())
        QSKIP("o arquivo de conexão de teste aponta para SQLite");
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    {
        // An empty dados.db is created first so that Data Source names an existing file, unlike
        // the sumiu.db row.
        QFile f(plataforma.pastaExecutavel() + QStringLiteral("dados.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    gravarProvider(plataforma, QStringLiteral("SQLite;Password=;Persist Security Info=True;User ID=;Initial Catalog=;"
                                              "Data Source=dados.db"));
    TdmPrincipal sessao(QStringLiteral("inicio"));
    QVERIFY(AbrirBancoDeDados(sessao));
    QVERIFY(sessao.conectado());
    QVERIFY(mensagens.mostradas.isEmpty());
    QVERIFY(plataforma.relogiosDefinidos.isEmpty());
}

void tst_inicializacao::demoTemTodosOsParametrosEUsuarios()
{
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    // The first call returns the scripts it applied, with the core script first. The second
    // returns an empty list, so an already loaded demo is not applied again.
    QCOMPARE(CarregarDemo(banco.sessao()).value(0), QStringLiteral("demo/0001_nucleo.sql"));
    QVERIFY(CarregarDemo(banco.sessao()).isEmpty());
    for (const char *nome : {"separacaocoletor", "Ativar Conferência Automática", "ReposicaoColetor",
                             "expPermitirDigitacaoColetor", "endMascaraPicking", "endMascaraPallet",
                             "Forçar Beepagem de Produto Individual", "Liberar Corte na Separação",
                             "SKU mínimo para Beep Individual", "saiIndicadorSeparacaoMeta",
                             "saiIndicadorSeparacaoAceitavel", "SNGPC_Confronta_Quantidade_Lote_Venda",
                             "entPermitirAlterarTipo", "EntForcarRegChegadaCarga", "saiEficienciaMinima",
                             "saiBuscarAreaEspera", "ArmazenagemVisualizarEstoque"}) {
        // The name is passed as the failure message, so a missing parameter is reported by name.
        QVERIFY2(!TParametro::PegarParametro(QString::fromUtf8(nome)).isEmpty(), nome);
    }
    QCOMPARE(TParametro::PegarParametro(QStringLiteral("endMascaraPicking")), QStringLiteral("L.00.00.00;0;_"));
    // Passwords are stored scrambled and read back clear.
    const QString guardada = banco.escalar(QStringLiteral("select Senha from tbUsuario where cdUsuario = 1")).toString();
    QVERIFY(guardada != QStringLiteral("1234"));
    QCOMPARE(ScrambleText(guardada), QStringLiteral("1234"));
    // After loading, tbDemoSenha must hold no rows.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbDemoSenha")).toLongLong(), 0);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(tst_inicializacao)
#include "tst_inicializacao.moc"
