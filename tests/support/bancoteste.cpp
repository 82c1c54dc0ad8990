/*
 * Gives each test its own migrated database and points the global dmPrincipal at its session until
 * the destructor restores the previous one. The database is either a fresh SQLite file in a
 * temporary folder or a uniquely named schema on a PostgreSQL server chosen through environment
 * variables. Construction goes through criar, which creates the storage, connects, migrates and
 * clears the seeded access tables. executar and escalar then run statements on that session. Free
 * helpers run work on parallel threads, each with its own connection, and flatten query results to
 * text.
 */
#include "bancoteste.h"

#include "erros.h"
#include "migrador.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {
// Shared by criar and outraSessao so connection names never repeat within the process, e.g.
// teste1, outra2, teste3.
int g_contador = 0;

// Ends the process through qFatal, so a setup failure stops the run instead of letting tests
// continue without a database.
void exigir(bool ok, const QString &mensagem)
{
    if (!ok)
        qFatal("%s", qPrintable(mensagem));
}
} // namespace

bool TBancoTeste::postgresql()
{
    return qEnvironmentVariable("COLETOR_TEST_MOTOR") == QLatin1String("postgresql");
}

TConfigConexao TBancoTeste::servidorPostgreSQL()
{
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    const QString texto = qEnvironmentVariable("COLETOR_TEST_PG");
    // The variable is read as space-separated key=value pairs, e.g. "host=db port=5433 user=t"
    // sets servidor, porta 5433 and usuario. Text after the first '=' is kept whole, unknown keys
    // are ignored, and a non-numeric port becomes 0.
    for (const QString &par : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString chave = par.section(QLatin1Char('='), 0, 0);
        const QString valor = par.section(QLatin1Char('='), 1);
        if (chave == QLatin1String("host"))
            c.servidor = valor;
        else if (chave == QLatin1String("port"))
            c.porta = valor.toInt();
        else if (chave == QLatin1String("dbname"))
            c.banco = valor;
        else if (chave == QLatin1String("user"))
            c.usuario = valor;
        else if (chave == QLatin1String("password"))
            c.senha = valor;
    }
    return c;
}

bool TBancoTeste::disponivel()
{
    // Lets a test skip when PostgreSQL is selected without a connection string, instead of
    // reaching exigir's fatal exit in the constructor.
    return !postgresql() || !qEnvironmentVariable("COLETOR_TEST_PG").isEmpty();
}

TBancoTeste::TBancoTeste()
    : TBancoTeste(postgresql() ? TMotor::PostgreSQL : TMotor::SQLite, true)
{
}

// m_anterior captures dmPrincipal before criar replaces it, so the destructor can put it back.
TBancoTeste::TBancoTeste(TMotor motor, bool migrar) : m_anterior(dmPrincipal)
{
    if (motor == TMotor::PostgreSQL) {
        exigir(!qEnvironmentVariable("COLETOR_TEST_PG").isEmpty(), QStringLiteral("COLETOR_TEST_PG não definido"));
        m_servidor = servidorPostgreSQL();
    }
    criar(motor, migrar);
}

TBancoTeste::TBancoTeste(const TConfigConexao &servidor) : m_servidor(servidor), m_anterior(dmPrincipal)
{
    criar(TMotor::PostgreSQL, true);
}

void TBancoTeste::criar(TMotor motor, bool migrar)
{
    const QString nome = QStringLiteral("teste%1").arg(++g_contador);
    if (motor == TMotor::PostgreSQL) {
        m_config = m_servidor;
        // Joins the process id and a random 32-bit value padded to 8 hex digits, e.g. pid 4321
        // gives t_4321_00a1b2c3, so separate runs on one server get separate schemas.
        m_config.esquema = QStringLiteral("t_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The admin session connects with m_servidor, which has no schema set, and creates the
        // schema before the test session connects to it through m_config.
        TdmPrincipal admin(nome + QStringLiteral("_admin"));
        admin.conectar(m_servidor);
        TUsarSessao usar(admin);
        TdmPrincipal::ExecuteSql(QStringLiteral("CREATE SCHEMA %1").arg(m_config.esquema));
    } else {
        exigir(m_pasta.isValid(), QStringLiteral("sem pasta temporária"));
        m_config.motor = TMotor::SQLite;
        m_config.servidor = m_pasta.filePath(QStringLiteral("coletor.db"));
        QFile arquivo(m_config.servidor);
        // Opening for writing creates the empty database file at that path before the SQLite
        // session connects to it.
        exigir(arquivo.open(QIODevice::WriteOnly), QStringLiteral("não foi possível criar o banco de teste"));
    }
    m_sessao = std::make_unique<TdmPrincipal>(nome);
    m_sessao->conectar(m_config);
    if (migrar)
        TMigrador(*m_sessao).migrar();
    // The global is switched only after migration has run on this session.
    dmPrincipal = m_sessao.get();
    if (migrar) {
        // After migration, rows left in these tables are removed so a test starts from what
        // AcessoTeste inserts. Profile 0 and status 0 are kept.
        for (const char *sql : {"delete from tbUsuarioPerfilFuncao", "delete from tbUsuarioPerfilModulo",
                                "delete from tbUsuarioPerfil where cdPerfil <> 0",
                                "delete from tbUsuarioStatus where cdUsuarioStatus <> 0", "delete from tbFuncao",
                                "delete from tbModulo", "delete from tbParametro"})
            executar(QString::fromLatin1(sql));
    }
}

TBancoTeste::~TBancoTeste()
{
    const bool pg = m_config.motor == TMotor::PostgreSQL;
    // The test session is closed before the admin connection drops its schema.
    m_sessao.reset();
    dmPrincipal = m_anterior;
    if (pg) {
        // A test that took its server away leaves the schema to it.
        try {
            TdmPrincipal admin(QStringLiteral("teste_limpeza"));
            admin.conectar(m_servidor);
            TUsarSessao usar(admin);
            TdmPrincipal::ExecuteSql(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_config.esquema));
        } catch (const EColetor &e) {
            qWarning("esquema %s não removido: %s", qPrintable(m_config.esquema), e.what());
        }
    }
}

std::unique_ptr<TdmPrincipal> TBancoTeste::outraSessao()
{
    // The caller owns the extra connection, which uses the same configuration and leaves
    // dmPrincipal unchanged.
    auto outra = std::make_unique<TdmPrincipal>(QStringLiteral("outra%1").arg(++g_contador));
    outra->conectar(m_config);
    return outra;
}

void TBancoTeste::executar(const QString &sql, const QVariantList &parametros)
{
    // ExecuteSql is static, so the usar guard is what directs it to this test's session for the
    // length of the call.
    TUsarSessao usar(*m_sessao);
    TdmPrincipal::ExecuteSql(sql, parametros);
}

void TBancoTeste::recusarAtualizacao(const QString &tabela, const QString &condicao)
{
    // Installs a trigger that rejects updates on rows matching condicao, so a test can make an
    // update fail. PostgreSQL needs a separate function for the trigger, while SQLite takes the
    // body inline.
    if (postgresql()) {
        executar(QStringLiteral("create function fnRecusar%1() returns trigger as $f$ begin "
                                "raise exception 'alteração recusada' using errcode = '23514'; end $f$ language plpgsql")
                     .arg(tabela));
        executar(QStringLiteral("create trigger trRecusar%1 before update on %1 for each row when (%2) "
                                "execute function fnRecusar%1()")
                     .arg(tabela, condicao));
    } else {
        executar(QStringLiteral("create trigger trRecusar%1 before update on %1 when %2 "
                                "begin select raise(abort, 'alteração recusada'); end")
                     .arg(tabela, condicao));
    }
}

void TBancoTeste::aceitarAtualizacao(const QString &tabela)
{
    executar(postgresql() ? QStringLiteral("drop trigger trRecusar%1 on %1").arg(tabela)
                          : QStringLiteral("drop trigger trRecusar%1").arg(tabela));
}

QVariant TBancoTeste::escalar(const QString &sql, const QVariantList &parametros)
{
    TUsarSessao usar(*m_sessao);
    return TdmPrincipal::ExecuteScalar(sql, {}, parametros);
}

QStringList EmTerminais(const TConfigConexao &config, int terminais, const std::function<void(int)> &trabalho)
{
    // Holds one slot per terminal, and an empty entry means that terminal's work threw no
    // EColetor. Each thread writes only its own index.
    QStringList resultados(terminais);
    QList<QThread *> threads;
    for (int t = 0; t < terminais; ++t) {
        // The lambda captures config, trabalho and resultados by reference; this holds up because
        // every thread is joined before the function returns. Each thread opens its own session
        // named terminalN.
        threads.append(QThread::create([&, t] {
            TdmPrincipal sessao(QStringLiteral("terminal%1").arg(t));
            sessao.conectar(config);
            TUsarSessao usar(sessao);
            try {
                trabalho(t);
            } catch (const EColetor &e) {
                resultados[t] = e.mensagem();
            }
        }));
    }
    // All threads are created before any starts, so the terminals begin their work as close
    // together as possible.
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    return resultados;
}

QStringList LinhasConsulta(const QString &sql)
{
    // Runs on the current dmPrincipal session. Each row becomes its values joined by '|', with
    // null shown as empty, e.g. (1, NULL, 'a') gives "1||a".
    const TDataPacket p = TdmPrincipal::GetDataSet(sql);
    QStringList r;
    for (const QVariantList &l : p.linhas()) {
        QStringList v;
        for (const QVariant &c : l)
            v.append(EhNulo(c) ? QString() : c.toString());
        r.append(v.join(QLatin1Char('|')));
    }
    return r;
}
