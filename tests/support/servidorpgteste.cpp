/*
 * Runs real PostgreSQL servers as child processes. Every program goes through rodar, and pg_ctl
 * calls go through pgctl, which pins each server's data, log and socket to its own folder. iniciar
 * must come first: it copies a per-process template made by a single initdb, starts the primary
 * and, when asked, clones and starts a standby, then polls until it replicates synchronously.
 * m_primario and m_reserva record what is running so the destructor stops only those.
 * m_ajustesPrimario is passed to every pg_ctl call on the primary, so restarts keep the
 * synchronous settings.
 */
#include "servidorpgteste.h"

#include "dmprincipal.h"
#include "erros.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <unistd.h>

namespace {
// Numbers each replication probe so that every probe session has its own name.
int g_sondas = 0;

// One initdb per process: the servers of later tests start from a copy of
// its folder (initdb takes seconds, a copy a fraction of that).
QTemporaryDir &modelo()
{
    // A function-local static, created on first use and kept until the process ends, so every
    // server in the run copies the same template.
    static QTemporaryDir pasta(QStringLiteral("/tmp/coletor-pgmodelo-XXXXXX"));
    return pasta;
}
// Set only after initdb succeeds, so a failed initdb is tried again by the next iniciar.
bool g_modeloPronto = false;
} // namespace

TServidorPgTeste::TServidorPgTeste() = default;

TServidorPgTeste::~TServidorPgTeste()
{
    const QStringList imediato{QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")};
    // The standby is stopped first, and each server is stopped only when its flag says it started.
    if (m_reserva)
        pgctl(pastaReserva(), imediato);
    if (m_primario)
        pgctl(pastaPrimario(), imediato, m_ajustesPrimario);
}

QString TServidorPgTeste::binarios()
{
    const QDir raiz(QStringLiteral("/usr/lib/postgresql"));
    QStringList versoes = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Numeric order, so of "9" and "16" the newest is "16", where text order would pick "9".
    std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    if (versoes.isEmpty())
        return {};
    const QString bin = raiz.filePath(versoes.last() + QStringLiteral("/bin/"));
    // If any of the three is missing, the whole folder is rejected.
    for (const char *programa : {"initdb", "pg_ctl", "pg_basebackup"}) {
        if (!QFile::exists(bin + QLatin1String(programa)))
            return {};
    }
    return bin;
}

QString TServidorPgTeste::iniciar(bool comReserva)
{
    m_bin = binarios();
    if (m_bin.isEmpty())
        return QStringLiteral("initdb, pg_ctl ou pg_basebackup não encontrados em /usr/lib/postgresql");
    if (!m_pasta.isValid())
        return QStringLiteral("sem pasta temporária");
    if (comReserva && !QDir().mkpath(pastaReserva()))
        return QStringLiteral("sem pasta para o servidor reserva");
    // The server refuses to run as root.
    if (geteuid() == 0
        && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_pasta.path()}) != 0)
        return QStringLiteral("não foi possível entregar a pasta ao usuário postgres");
    if (!g_modeloPronto) {
        if (!modelo().isValid())
            return QStringLiteral("sem pasta temporária");
        // Only the folder itself is handed over: it is still empty, and initdb, run as postgres,
        // fills it.
        if (geteuid() == 0
            && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), modelo().path()}) != 0)
            return QStringLiteral("não foi possível entregar a pasta ao usuário postgres");
        if (!rodar(QStringLiteral("initdb"), {QStringLiteral("-D"), modelo().filePath(QStringLiteral("data")),
                                              QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                                              QStringLiteral("postgres")}))
            return QStringLiteral("initdb falhou");
        g_modeloPronto = true;
    }
    // cp -a keeps the owner and modes the copied data folder needs for the server to start.
    if (!rodar(QStringLiteral("cp"), {QStringLiteral("-a"), modelo().filePath(QStringLiteral("data")),
                                      pastaPrimario() + QStringLiteral("/data")}))
        return QStringLiteral("não foi possível copiar o servidor modelo");
    // The primary's commit waits until the standby has the commit on disk.
    if (comReserva)
        m_ajustesPrimario = QStringLiteral(" -c synchronous_standby_names=reserva -c synchronous_commit=on");
    if (!pgctl(pastaPrimario(), {QStringLiteral("start")}, m_ajustesPrimario))
        return QStringLiteral("o servidor não subiu");
    // Set only once the start has succeeded, so the destructor never stops a server that did not
    // come up.
    m_primario = true;
    if (!comReserva)
        return {};
    // -R leaves standby.signal and the primary's address in the copy.
    if (!rodar(QStringLiteral("pg_basebackup"),
               {QStringLiteral("-h"), pastaPrimario(), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-D"),
                pastaReserva() + QStringLiteral("/data"), QStringLiteral("-R"), QStringLiteral("-X"), QStringLiteral("stream")}))
        return QStringLiteral("pg_basebackup falhou");
    if (!pgctl(pastaReserva(), {QStringLiteral("start")}, QStringLiteral(" -c cluster_name=reserva")))
        return QStringLiteral("o servidor reserva não subiu");
    m_reserva = true;
    // Both flags are already set here, so even when the wait fails the destructor stops both
    // servers.
    if (!esperarSincronia())
        return QStringLiteral("o servidor reserva não entrou em replicação síncrona");
    return {};
}

bool TServidorPgTeste::esperarSincronia()
{
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    c.servidor = pastaPrimario();
    c.usuario = QStringLiteral("postgres");
    c.banco = QStringLiteral("postgres");
    TdmPrincipal sessao(QStringLiteral("sonda_replicacao%1").arg(++g_sondas));
    QElapsedTimer relogio;
    relogio.start();
    try {
        sessao.conectar(c);
        TUsarSessao usar(sessao);
        // Polls pg_stat_replication every 50 ms for up to 30 s, about 600 tries. A connection or
        // query failure ends the wait with false.
        while (relogio.elapsed() < 30000) {
            if (TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from pg_stat_replication "
                                                           "where application_name = 'reserva' and sync_state = 'sync'"),
                                            0)
                    .toLongLong()
                > 0)
                return true;
            QThread::msleep(50);
        }
    } catch (const EColetor &) {
    }
    return false;
}

bool TServidorPgTeste::reiniciar()
{
    // Uses the same settings as at start, so a restarted primary still waits for the standby.
    return pgctl(pastaPrimario(), {QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")},
                 m_ajustesPrimario);
}

bool TServidorPgTeste::pararPrimario()
{
    const bool parado = pgctl(pastaPrimario(), {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")},
                              m_ajustesPrimario);
    // Cleared so the destructor does not try to stop it again.
    if (parado)
        m_primario = false;
    return parado;
}

bool TServidorPgTeste::promoverReserva()
{
    // Calls pg_ctl directly, so no socket or log options are passed; returns false at once without
    // a standby.
    return m_reserva && rodar(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), pastaReserva() + QStringLiteral("/data"),
                                                         QStringLiteral("-w"), QStringLiteral("promote")});
}

QString TServidorPgTeste::conexao() const
{
    // host is the socket folder, a path starting with /, which libpq reads as a Unix-socket
    // directory.
    return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(pastaPrimario());
}

QString TServidorPgTeste::conexaoReserva() const
{
    return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(pastaReserva());
}

TConfigConexao TServidorPgTeste::config() const
{
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    c.servidor = pastaPrimario();
    if (m_reserva)
        c.outrosServidores.append({pastaReserva(), 0});
    c.usuario = QStringLiteral("postgres");
    c.banco = QStringLiteral("postgres");
    return c;
}

bool TServidorPgTeste::pgctl(const QString &pasta, const QStringList &acao, const QString &ajustes)
{
    // -k puts the socket in the server's folder, an empty listen_addresses turns TCP off, and
    // fsync=off skips disk flushes. ajustes starts with a space so it joins this string.
    const QStringList args{QStringLiteral("-D"), pasta + QStringLiteral("/data"), QStringLiteral("-l"),
                           pasta + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-o"),
                           QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off").arg(pasta) + ajustes};
    return rodar(QStringLiteral("pg_ctl"), acao + args);
}

bool TServidorPgTeste::rodar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    // PostgreSQL's programs from their folder, the system's by name.
    const QString caminho = QFile::exists(m_bin + programa) ? m_bin + programa : programa;
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), caminho} + args);
    else
        p.start(caminho, args);
    // Returns false on a 120 s timeout, a crash or a nonzero exit. Standard output is discarded
    // and standard error is shown.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList TextosServidores(const QList<TServidorBanco> &lista)
{
    QStringList r;
    for (const TServidorBanco &s : lista)
        r.append(s.host + QLatin1Char(':') + QString::number(s.porta));
    return r;
}
