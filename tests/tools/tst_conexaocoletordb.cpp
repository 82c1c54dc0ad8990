// `coletor-db conexao` run as a site runs it: the program beside this test,
// a folder of its own, the password in the environment.
#include "arquivoconexao.h"
#include "servidorpgteste.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// codigo stays -1 on a timeout or a crash; saida and erros hold stdout and stderr decoded as
// UTF-8.
struct TSaida
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs the coletor-db that sits beside the test executable, with "--pasta pasta" placed ahead of
// the caller's arguments.
TSaida coletorDb(const QString &pasta, const QStringList &args, const QString &senha = {})
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The inherited COLETOR_DB_SENHA is always dropped and is set again only for a non-empty
    // senha, so a value already in the developer's environment never reaches the run.
    ambiente.remove(QStringLiteral("COLETOR_DB_SENHA"));
    if (!senha.isEmpty())
        ambiente.insert(QStringLiteral("COLETOR_DB_SENHA"), senha);
    p.setProcessEnvironment(ambiente);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/coletor-db"),
            QStringList{QStringLiteral("--pasta"), pasta} + args);
    // With stdin closed, anything the tool reads from it sees end of input instead of blocking
    // until the timeout.
    p.closeWriteChannel();
    TSaida r;
    // Gives up after 30 seconds. On a timeout, codigo -1 is returned and the output is never read.
    if (!p.waitForFinished(30000))
        return r;
    // A crash also yields -1, so codigo 0 means a normal exit with status 0.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class tst_conexaocoletordb : public QObject
{
    Q_OBJECT

private slots:
    void listaGravadaERelida();
    void listaMalFormadaRecusada_data();
    void listaMalFormadaRecusada();
};

// Writes a three-server list, then reads the file back. Servers given without a port come back
// with port 0, while fonte() keeps the list exactly as typed.
void tst_conexaocoletordb::listaGravadaERelida()
{
    QTemporaryDir pasta;
    const TSaida r = coletorDb(pasta.path(),
                               {QStringLiteral("conexao"), QStringLiteral("postgresql"),
                                QStringLiteral("db01:5432,db02,/run/postgresql"), QStringLiteral("wms"), QStringLiteral("coletor")},
                               QStringLiteral("s3nha"));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // It says what it wrote, the list as given and no password.
    QVERIFY2(r.saida.contains(QLatin1String("servidores=db01:5432,db02,/run/postgresql")), qPrintable(r.saida));
    QVERIFY(!r.saida.contains(QLatin1String("s3nha")));
    const TConfigConexao lido = ArquivoConexao::ler(pasta.path());
    QCOMPARE(lido.motor, TMotor::PostgreSQL);
    QCOMPARE(TextosServidores(lido.servidores()), (QStringList{"db01:5432", "db02:0", "/run/postgresql:0"}));
    QCOMPARE(lido.fonte(), QStringLiteral("db01:5432,db02,/run/postgresql"));
    QCOMPARE(lido.banco, QStringLiteral("wms"));
    QCOMPARE(lido.usuario, QStringLiteral("coletor"));
    QCOMPARE(lido.senha, QStringLiteral("s3nha"));
}

// Each row pairs a malformed server list with a fragment that stderr must contain.
void tst_conexaocoletordb::listaMalFormadaRecusada_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("trecho");
    QTest::addRow("item vazio") << "db01,,db02" << "servidor vazio";
    QTest::addRow("porta ruim") << "db01:5432,db02:54x" << "Porta inválida em \"Data Source\": db02:54x";
    QTest::addRow("espaço") << "db01, db 02" << "Servidor inválido em \"Data Source\": \"db 02\"";
    QTest::addRow("repetido") << "db01,db01" << "Servidor repetido";
}

void tst_conexaocoletordb::listaMalFormadaRecusada()
{
    QFETCH(QString, lista);
    QFETCH(QString, trecho);
    QTemporaryDir pasta;
    // A file already there stays as it was.
    const QString caminho = pasta.filePath(ArquivoConexao::nomePadrao());
    TConfigConexao antes;
    antes.motor = TMotor::PostgreSQL;
    antes.servidor = QStringLiteral("antigo");
    antes.banco = QStringLiteral("wms");
    antes.usuario = QStringLiteral("coletor");
    // A valid file is written first and its bytes are kept, so the test can prove that a refused
    // run leaves it untouched.
    ArquivoConexao::gravar(caminho, antes);
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    arquivo.close();

    // No password in the environment: the list is refused before one is asked.
    const TSaida r = coletorDb(pasta.path(), {QStringLiteral("conexao"), QStringLiteral("postgresql"), lista,
                                              QStringLiteral("wms"), QStringLiteral("coletor")});
    // A refused list must end with exit code 1, not with a crash or a timeout, both of which give
    // -1.
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(trecho), qPrintable(r.erros));
    // The absence of "Senha:" shows that the list was rejected before any password prompt.
    QVERIFY2(!r.erros.contains(QLatin1String("Senha:")), qPrintable(r.erros));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with the content read before the run.
    QCOMPARE(arquivo.readAll(), conteudo);
}

QTEST_GUILESS_MAIN(tst_conexaocoletordb)
#include "tst_conexaocoletordb.moc"
