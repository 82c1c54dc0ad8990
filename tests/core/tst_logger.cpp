/*
 * Tests for TLoggerSingleton, the file logger: the exact line format, the folders and daily file
 * made at construction, level filtering, the program-wide instance reached through
 * RegistrarLogClasse, write failures kept from the caller, and group permissions on the file. Most
 * tests build a logger over a temporary folder with a fixed date. In the cross-account test, this
 * same executable is started as a child under two other accounts to run escritorAuxiliar, and the
 * parent then checks the shared file they both wrote.
 */
#include "logger.h"
#include "plataformateste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A missing file gives an empty list, and blank lines are skipped, so a freshly created empty file
// also yields no lines.
QStringList linhas(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

class tst_logger : public QObject
{
    Q_OBJECT

private slots:
    void formatoDaLinha_data();
    void formatoDaLinha();
    void pastasEArquivoDoDiaDeInicio();
    void filtroDeNivel();
    void linhaDeClasseNaInstanciaDoPrograma();
    void falhaDeEscritaNaoChegaAoChamador();
    void arquivoNovoAbertoAoGrupo();
    void duasContasDoGrupoNoMesmoArquivo();
    void escritorAuxiliar();
};

void tst_logger::formatoDaLinha_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("esperado");
    const QString texto = QStringLiteral("[TfrmProdutoCadastrarColetor] Produto salvo");
    // Layout: "[dd/MM/yyyy hh:mm:ss.zzz - pid] [LEVEL] text", where the time and pid 1234 come
    // from the arguments, not from the clock or the process.
    QTest::addRow("info") << int(TLogLevel::llInfo)
                          << "[31/01/2024 09:05:03.007 - 1234] [INFO] [TfrmProdutoCadastrarColetor] Produto salvo";
    QTest::addRow("debug") << int(TLogLevel::llDebug)
                           << "[31/01/2024 09:05:03.007 - 1234] [DEBUG] [TfrmProdutoCadastrarColetor] Produto salvo";
    QTest::addRow("warn") << int(TLogLevel::llWarn)
                          << "[31/01/2024 09:05:03.007 - 1234] [WARN] [TfrmProdutoCadastrarColetor] Produto salvo";
    QTest::addRow("error") << int(TLogLevel::llError)
                           << "[31/01/2024 09:05:03.007 - 1234] [ERROR] [TfrmProdutoCadastrarColetor] Produto salvo";
}

void tst_logger::formatoDaLinha()
{
    QFETCH(int, nivel);
    QFETCH(QString, esperado);
    const QDateTime momento(QDate(2024, 1, 31), QTime(9, 5, 3, 7));
    QCOMPARE(TLoggerSingleton::FormatarLinha(momento, 1234, TLogLevel(nivel),
                                             QStringLiteral("[TfrmProdutoCadastrarColetor] Produto salvo")),
             esperado);
}

void tst_logger::pastasEArquivoDoDiaDeInicio()
{
    QTemporaryDir pasta;
    // The folder is passed with a trailing slash. The file is named after the date given,
    // Log20240131.txt, not after today.
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    QVERIFY(QDir(pasta.filePath(QStringLiteral("Relatorio"))).exists());
    QCOMPARE(log.LogFilePath(), pasta.filePath(QStringLiteral("Log/Log20240131.txt")));
    QVERIFY(QFile::exists(log.LogFilePath()));
    // The file exists from construction, before any line is written.
    QVERIFY(linhas(log.LogFilePath()).isEmpty());
}

void tst_logger::filtroDeNivel()
{
    QTemporaryDir pasta;
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    // Debug goes through at the default level. After SetLogLevel(llWarn), info is dropped and warn
    // and error are kept, giving three lines.
    log.RegistrarLog(QStringLiteral("um"), TLogLevel::llDebug);
    log.SetLogLevel(TLogLevel::llWarn);
    log.RegistrarLog(QStringLiteral("dois"), TLogLevel::llInfo);
    log.RegistrarLog(QStringLiteral("três"), TLogLevel::llWarn);
    log.RegistrarLog(QStringLiteral("quatro"), TLogLevel::llError);
    const QStringList l = linhas(log.LogFilePath());
    QCOMPARE(l.size(), 3);
    QVERIFY(l[0].endsWith(QStringLiteral("] [DEBUG] um")));
    QVERIFY(l[1].endsWith(QStringLiteral("] [WARN] três")));
    QVERIFY(l[2].endsWith(QStringLiteral("] [ERROR] quatro")));
}

void tst_logger::linhaDeClasseNaInstanciaDoPrograma()
{
    TPlataformaTeste plataforma;
    // The fake clock fixes the date that picks the file name and the time printed on the line.
    plataforma.relogio = QDateTime(QDate(2024, 1, 31), QTime(9, 5, 3, 7));
    // Drops any program-wide instance, so RegistrarLogClasse builds a new one under the
    // executable's folder with the fake date. It is dropped again at the end so no later test
    // inherits it.
    TLoggerSingleton::Descartar();
    RegistrarLogClasse("TfrmCaixaCadastrarColetor", QStringLiteral("Caixa 10 gravada"));
    const QString caminho = plataforma.pastaExecutavel() + QStringLiteral("Log/Log20240131.txt");
    const QStringList l = linhas(caminho);
    QCOMPARE(l.size(), 1);
    // Only the start of the pid field is checked, since it is the real process id.
    QVERIFY2(l[0].startsWith(QStringLiteral("[31/01/2024 09:05:03.007 - ")), qPrintable(l[0]));
    QVERIFY(l[0].endsWith(QStringLiteral("] [INFO] [TfrmCaixaCadastrarColetor] Caixa 10 gravada")));
    TLoggerSingleton::Descartar();
}

void tst_logger::falhaDeEscritaNaoChegaAoChamador()
{
    QTemporaryDir pasta;
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    // The log file turns into a folder: nothing can be appended any more.
    QFile::remove(log.LogFilePath());
    // Replacing the file with a directory makes every append fail. RegistrarLog must swallow this.
    QVERIFY(QDir().mkpath(log.LogFilePath()));
    QVERIFY_THROWS_NO_EXCEPTION(log.RegistrarLog(QStringLiteral("perdida"), TLogLevel::llInfo));
    QVERIFY(QFileInfo(log.LogFilePath()).isDir());
    // Once the file can be written again, the next line is there.
    QVERIFY(QDir().rmdir(log.LogFilePath()));
    log.RegistrarLog(QStringLiteral("de volta"), TLogLevel::llInfo);
    QFile arquivo(log.LogFilePath());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    QVERIFY(texto.contains(QStringLiteral("de volta")));
    // The line that could not be written is not kept and replayed later.
    QVERIFY(!texto.contains(QStringLiteral("perdida")));
}

void tst_logger::arquivoNovoAbertoAoGrupo()
{
    QTemporaryDir pasta;
    // A 077 umask would normally strip the group bits. The file must still come out group
    // read-write and closed to others, so the logger sets the mode itself. The umask is restored
    // right after.
    const mode_t antes = ::umask(077);
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    ::umask(antes);
    const auto p = QFileInfo(log.LogFilePath()).permissions();
    QVERIFY(p.testFlag(QFileDevice::WriteGroup) && p.testFlag(QFileDevice::ReadGroup));
    QVERIFY(!p.testFlag(QFileDevice::ReadOther) && !p.testFlag(QFileDevice::WriteOther));
    // Nothing left of the temporary name the file was made under.
    QCOMPARE(QDir(pasta.filePath(QStringLiteral("Log"))).entryList(QDir::Files), QStringList{QStringLiteral("Log20240131.txt")});

    // A file an older version left owner-only is opened to the group by its owner.
    QFile::setPermissions(log.LogFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Building a second logger for the same day on an owner-only file must add group write back.
    TLoggerSingleton deNovo(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    QVERIFY(QFileInfo(log.LogFilePath()).permissions().testFlag(QFileDevice::WriteGroup));
}

// Two operators' accounts, members of one group and nothing else in
// common, write the day's file at the same time under a strict umask, as
// at a site: /var/log/coletor is setgid to the group coletor. Needs root
// (runuser) and the accounts nobody and daemon; the group is "users".
void tst_logger::duasContasDoGrupoNoMesmoArquivo()
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        QSKIP("precisa de root e runuser");
    const group *grupo = ::getgrnam("users");
    if (!grupo || !::getpwnam("nobody") || !::getpwnam("daemon"))
        QSKIP("sem o grupo users ou as contas nobody e daemon");
    QTemporaryDir raiz;
    // The root folder allows others only to traverse it, so the accounts can reach Log only
    // through its group.
    QVERIFY(QFile::setPermissions(raiz.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString logs = raiz.filePath(QStringLiteral("Log"));
    QVERIFY(QDir().mkpath(logs));
    QCOMPARE(::chown(QFile::encodeName(logs).constData(), 0, grupo->gr_gid), 0);
    // 02770 makes Log setgid and group-writable, so files created in it take the group users.
    QCOMPARE(::chmod(QFile::encodeName(logs).constData(), 02770), 0);

    const int linhasPorConta = 300;
    QList<QProcess *> escritores;
    for (const char *conta : {"nobody", "daemon"}) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // The shell sets a 077 umask and then runs this binary with only escritorAuxiliar. "$0"
        // receives the executable path and "$1" the root folder with its trailing slash.
        p->start(QStringLiteral("runuser"),
                 {QStringLiteral("-u"), QString::fromLatin1(conta), QStringLiteral("-G"), QStringLiteral("users"),
                  QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("umask 077; exec env COLETOR_LOG_ESCRITOR=\"$1\" COLETOR_LOG_LINHAS=%1 \"$0\" "
                                 "escritorAuxiliar")
                      .arg(linhasPorConta),
                  QCoreApplication::applicationFilePath(), raiz.path() + QLatin1Char('/')});
        escritores.append(p);
    }
    for (QProcess *p : escritores) {
        QVERIFY(p->waitForFinished(30000));
        QVERIFY2(p->exitCode() == 0, p->readAll().constData());
        QVERIFY2(!p->readAll().contains("log:"), "uma linha não foi escrita");
    }
    const QString arquivo = logs + QStringLiteral("/Log20240131.txt");
    const QStringList l = linhas(arquivo);
    // 300 lines from each account, and each line expected exactly once, means none was lost or
    // split by the concurrent appends.
    QCOMPARE(l.size(), 2 * linhasPorConta);
    for (const char *conta : {"nobody", "daemon"}) {
        const uid_t uid = ::getpwnam(conta)->pw_uid;
        for (int i = 0; i < linhasPorConta; ++i) {
            const QString esperada = QStringLiteral("] [INFO] conta %1 linha %2").arg(uid).arg(i);
            QVERIFY2(std::count_if(l.begin(), l.end(), [&](const QString &x) { return x.endsWith(esperada); }) == 1,
                     qPrintable(esperada));
        }
    }
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    // The file's group comes from the setgid folder, and its mode is 0660 despite both writers'
    // 077 umask.
    QCOMPARE(st.st_gid, grupo->gr_gid);
    QCOMPARE(int(st.st_mode & 0777), 0660);
}

// Run by the test above under another account; skipped otherwise.
void tst_logger::escritorAuxiliar()
{
    // The variable is set only by the parent test, so a normal run skips this.
    const QString pasta = qEnvironmentVariable("COLETOR_LOG_ESCRITOR");
    if (pasta.isEmpty())
        QSKIP("só como processo de duasContasDoGrupoNoMesmoArquivo");
    TLoggerSingleton log(pasta, QDate(2024, 1, 31));
    // An unset COLETOR_LOG_LINHAS reads as 0, and no lines are written.
    const int n = qEnvironmentVariableIntValue("COLETOR_LOG_LINHAS");
    for (int i = 0; i < n; ++i)
        log.RegistrarLog(QStringLiteral("conta %1 linha %2").arg(::geteuid()).arg(i), TLogLevel::llInfo);
}

QTEST_GUILESS_MAIN(tst_logger)
#include "tst_logger.moc"
