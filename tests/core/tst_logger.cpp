#include "logger.h"
#include "plataformateste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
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
};

void tst_logger::formatoDaLinha_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("esperado");
    const QString texto = QStringLiteral("[TfrmProdutoCadastrarColetor] Produto salvo");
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
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
    QVERIFY(QDir(pasta.filePath(QStringLiteral("Relatorio"))).exists());
    QCOMPARE(log.LogFilePath(), pasta.filePath(QStringLiteral("Log/Log20240131.txt")));
    QVERIFY(QFile::exists(log.LogFilePath()));
    QVERIFY(linhas(log.LogFilePath()).isEmpty());
}

void tst_logger::filtroDeNivel()
{
    QTemporaryDir pasta;
    TLoggerSingleton log(pasta.path() + QLatin1Char('/'), QDate(2024, 1, 31));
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
    plataforma.relogio = QDateTime(QDate(2024, 1, 31), QTime(9, 5, 3, 7));
    TLoggerSingleton::Descartar();
    RegistrarLogClasse("TfrmCaixaCadastrarColetor", QStringLiteral("Caixa 10 gravada"));
    const QString caminho = plataforma.pastaExecutavel() + QStringLiteral("Log/Log20240131.txt");
    const QStringList l = linhas(caminho);
    QCOMPARE(l.size(), 1);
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
    QVERIFY(!texto.contains(QStringLiteral("perdida")));
}

QTEST_GUILESS_MAIN(tst_logger)
#include "tst_logger.moc"
