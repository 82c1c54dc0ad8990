/*
 * Qt Test cases define how ArquivoConexao turns a provider string into a TConfigConexao and writes
 * one back. Data-driven rows pass provider text and a base folder to interpretar, then check the
 * engine, host, port, database, user and password it returns, and the EColetor message text for
 * input it refuses. Other cases use gravar to write a config into a QTemporaryDir and ler to read
 * it back, checking round trips, file modes, file-name case and UTF-16 text. Several checks
 * require that the password never shows in descricao() or in an error message.
 */
#include "arquivoconexao.h"
#include "erros.h"
#include "servidorpgteste.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class tst_arquivoconexao : public QObject
{
    Q_OBJECT

private slots:
    void interpretar_data();
    void interpretar();
    void recusados_data();
    void recusados();
    void listaDeServidores_data();
    void listaDeServidores();
    void listaMalFormadaRecusada_data();
    void listaMalFormadaRecusada();
    void listaGravadaERelidaIgual();
    void arquivoLidoSemDiferencaDeCaixaEEmUtf16();
    void arquivoAusenteOuSemProvider();
    void gravarSoParaODonoERelerIgual();
    void regravarMantemSoALeituraDoGrupo_data();
    void regravarMantemSoALeituraDoGrupo();
    void senhaComNomeDeChave_data();
    void senhaComNomeDeChave();
    void provedorAusenteNaoMostraASenha_data();
    void provedorAusenteNaoMostraASenha();
};

// Each row holds a provider string and the fields expected from it, with porta 0 meaning the Data
// Source gave no port. The rows show that key order does not matter, that a password may itself
// contain ';' and '=', and that '(local)' becomes Localhost.
void tst_arquivoconexao::interpretar_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<int>("motor");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    const int pg = int(TMotor::PostgreSQL);
    QTest::addRow("postgresql")
        << "PostgreSQL;Password=s3cr3t;Persist Security Info=True;User ID=coletor;Initial Catalog=wms;Data Source=db01"
        << pg << "db01" << 0 << "wms" << "coletor" << "s3cr3t";
    QTest::addRow("porta") << "PostgreSQL;Password=x;Persist Security Info=True;User ID=u;Initial Catalog=wms;Data Source=db01:5433"
                           << pg << "db01" << 5433 << "wms" << "u" << "x";
    QTest::addRow("(local)") << "PostgreSQL;Password=x;Persist Security Info=True;User ID=u;Initial Catalog=wms;Data Source=(local)"
                             << pg << "Localhost" << 0 << "wms" << "u" << "x";
    // The expected password is a;b=c in full, so the parser cannot simply split the string at
    // every ';'.
    QTest::addRow("senha com ;") << "PostgreSQL;Password=a;b=c;Persist Security Info=True;User ID=u;Initial Catalog=wms;Data Source=h"
                                 << pg << "h" << 0 << "wms" << "u" << "a;b=c";
    QTest::addRow("outra ordem") << "PostgreSQL;User ID=u;Password=x;Persist Security Info=True;Data Source=h;Initial Catalog=wms"
                                 << int(TMotor::PostgreSQL) << "h" << 0 << "wms" << "u" << "x";
    // The provider carries a .1 suffix and is still read as PostgreSQL, and an empty Password=
    // gives an empty password.
    QTest::addRow("senha vazia") << "PostgreSQL.1;Password=;Persist Security Info=True;User ID=sa;Initial Catalog=Velk;Data Source=srv"
                                 << pg << "srv" << 0 << "Velk" << "sa" << "";
    QTest::addRow("socket") << "PostgreSQL;Password=;Persist Security Info=True;User ID=u;Initial Catalog=w;Data Source=/run/postgresql"
                            << pg << "/run/postgresql" << 0 << "w" << "u" << "";
    // demo.db is relative, so the expected path is the base folder passed below plus the name:
    // /opt/coletor/ + demo.db = /opt/coletor/demo.db. The next row spells the engine 'sqlite' and
    // is still matched.
    QTest::addRow("sqlite relativo") << "SQLite;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source=demo.db"
                                     << int(TMotor::SQLite) << "/opt/coletor/demo.db" << 0 << "" << "" << "";
    QTest::addRow("sqlite absoluto") << "sqlite;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source=/dados/cd.db"
                                     << int(TMotor::SQLite) << "/dados/cd.db" << 0 << "" << "" << "";
}

void tst_arquivoconexao::interpretar()
{
    QFETCH(QString, provider);
    QFETCH(int, motor);
    QFETCH(QString, servidor);
    QFETCH(int, porta);
    QFETCH(QString, banco);
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    // The base folder ends in a slash. Only the SQLite rows with a relative Data Source depend on
    // it.
    const TConfigConexao c = ArquivoConexao::interpretar(provider, QStringLiteral("/opt/coletor/"));
    QCOMPARE(int(c.motor), motor);
    QCOMPARE(c.servidor, servidor);
    QCOMPARE(c.porta, porta);
    QCOMPARE(c.banco, banco);
    QCOMPARE(c.usuario, usuario);
    QCOMPARE(c.senha, senha);
    // A non-empty password must not appear in the description. The empty case is skipped because
    // every string contains the empty string.
    QVERIFY(senha.isEmpty() || !c.descricao().contains(senha));
}

// Each refused provider is paired with text the error message must contain, so the message names
// the actual problem: an unknown engine, a missing Data Source or User ID, a port that is not a
// number, or an empty string with no provider at all.
void tst_arquivoconexao::recusados_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("trecho");
    QTest::addRow("sqloledb") << "SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=sa;Initial Catalog=w;Data Source=s"
                              << "SQLite e PostgreSQL";
    QTest::addRow("sem data source") << "PostgreSQL;Password=x;Persist Security Info=True;User ID=sa;Initial Catalog=w"
                                     << "Data Source";
    QTest::addRow("sem user id") << "PostgreSQL;Password=x;Persist Security Info=True;Initial Catalog=w;Data Source=s"
                                 << "User ID";
    QTest::addRow("porta ruim") << "PostgreSQL;Password=x;Persist Security Info=True;User ID=sa;Initial Catalog=w;Data Source=s:abc"
                                << "Porta";
    QTest::addRow("vazio") << "" << "Provider";
}

// The test passes only if interpretar throws EColetor. Reaching QFAIL means the input was
// accepted. Exceptions of other types are not caught here and propagate out of the slot.
void tst_arquivoconexao::recusados()
{
    QFETCH(QString, provider);
    QFETCH(QString, trecho);
    try {
        ArquivoConexao::interpretar(provider, QStringLiteral("/tmp/"));
        QFAIL("devia recusar");
    } catch (const EColetor &e) {
        QVERIFY2(e.mensagem().contains(trecho), qPrintable(e.mensagem()));
    }
}

namespace {
// Builds a fixed PostgreSQL provider whose Data Source is the given text, so the list tests vary
// only the server part.
QString provider(const QString &fonte)
{
    return QStringLiteral("PostgreSQL;Password=x;Persist Security Info=True;User ID=u;Initial Catalog=wms;Data Source=")
        + fonte;
}
} // namespace

// Each row holds a Data Source list, the host:port texts expected from TextosServidores (0 meaning
// no port) and the Data Source text expected back from fonte(). When the list is rewritten, the
// space after a comma is dropped, IPv6 hosts keep their brackets and '(local)' becomes Localhost.
void tst_arquivoconexao::listaDeServidores_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QStringList>("servidores");
    QTest::addColumn<QString>("regravada"); // the Data Source written back
    QTest::addRow("um") << "db01" << QStringList{"db01:0"} << "db01";
    QTest::addRow("primário e reserva") << "db01:5432,db02:5433" << QStringList{"db01:5432", "db02:5433"}
                                        << "db01:5432,db02:5433";
    QTest::addRow("porta só no segundo") << "db01, db02:6432" << QStringList{"db01:0", "db02:6432"} << "db01,db02:6432";
    QTest::addRow("três, com socket") << "/run/postgresql,10.0.0.2,db03:5434"
                                      << QStringList{"/run/postgresql:0", "10.0.0.2:0", "db03:5434"}
                                      << "/run/postgresql,10.0.0.2,db03:5434";
    // '[fd00::2]:5433' yields host fd00::2 and port 5433, shown as fd00::2:5433. '[::1]' has no
    // port, so it is shown as ::1:0 in the host text.
    QTest::addRow("ipv6") << "[fd00::2]:5433,[::1]" << QStringList{"fd00::2:5433", "::1:0"} << "[fd00::2]:5433,[::1]";
    QTest::addRow("(local)") << "(local),db02" << QStringList{"Localhost:0", "db02:0"} << "Localhost,db02";
}

void tst_arquivoconexao::listaDeServidores()
{
    QFETCH(QString, fonte);
    QFETCH(QStringList, servidores);
    QFETCH(QString, regravada);
    const TConfigConexao c = ArquivoConexao::interpretar(provider(fonte), QStringLiteral("/opt/coletor/"));
    QCOMPARE(TextosServidores(c.servidores()), servidores);
    // The first server is the one every single-server reader knows.
    QCOMPARE(c.servidor + QLatin1Char(':') + QString::number(c.porta), servidores.first());
    QCOMPARE(c.fonte(), regravada);
    // Rebuilding the provider with montarValorProvider and parsing it again, with an empty base
    // folder, must give the same server list. This proves the written form reads back as written.
    QCOMPARE(TextosServidores(ArquivoConexao::interpretar(ArquivoConexao::montarValorProvider(c), QString()).servidores()),
             servidores);
}

// Each malformed list is paired with the message text expected. The cases cover empty items from
// stray commas, ports that are empty, zero, too large (70000) or signed, hosts that are missing or
// contain spaces, quotes or another key, a bare or half-bracketed IPv6 address, and a server
// listed twice.
void tst_arquivoconexao::listaMalFormadaRecusada_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("trecho");
    QTest::addRow("item vazio") << "db01,,db02" << "servidor vazio";
    QTest::addRow("vírgula no fim") << "db01:5432," << "servidor vazio";
    QTest::addRow("vírgula no início") << ",db01" << "servidor vazio";
    QTest::addRow("porta vazia") << "db01:,db02" << "Porta inválida";
    QTest::addRow("porta zero") << "db01,db02:0" << "Porta inválida";
    QTest::addRow("porta grande") << "db01,db02:70000" << "Porta inválida";
    QTest::addRow("porta com sinal") << "db01:+5432" << "Porta inválida";
    QTest::addRow("sem host") << ":5432,db02" << "Servidor inválido";
    QTest::addRow("espaço no nome") << "db01,db 02" << "Servidor inválido";
    QTest::addRow("outra chave") << "db01,db02 port=1" << "Servidor inválido";
    QTest::addRow("aspas") << "db01,'db02'" << "Servidor inválido";
    QTest::addRow("dois-pontos sem colchetes") << "fd00::2" << "Servidor inválido";
    QTest::addRow("colchete aberto") << "[fd00::2" << "Servidor inválido";
    // db02 has no port. The third item repeats db01:5432 exactly, host and port.
    QTest::addRow("repetido") << "db01:5432,db02,db01:5432" << "Servidor repetido";
}

void tst_arquivoconexao::listaMalFormadaRecusada()
{
    QFETCH(QString, fonte);
    QFETCH(QString, trecho);
    // Read from a file and given to coletor-db alike.
    for (const auto &ler : {std::function<void()>([&] { ArquivoConexao::interpretar(provider(fonte), QString()); }),
                            std::function<void()>([&] { ArquivoConexao::interpretarServidores(fonte); })}) {
        try {
            ler();
            QFAIL("devia recusar");
        } catch (const EColetor &e) {
            QVERIFY2(e.mensagem().contains(trecho), qPrintable(e.mensagem()));
            // Both paths must also name the Data Source key, so the person reading the error knows
            // which setting to change.
            QVERIFY2(e.mensagem().contains(QLatin1String("Data Source")), qPrintable(e.mensagem()));
        }
    }
}

// Writes a three-server list with a password containing ';' and '=', then reads it back. ler is
// given only the folder and must find the file written under nomePadrao().
void tst_arquivoconexao::listaGravadaERelidaIgual()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(ArquivoConexao::nomePadrao());
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    // db02 has port 0, meaning none, and fd00::3 is given without brackets. The description
    // checked below must therefore show db02 with no port and the IPv6 host as [fd00::3]:5433.
    c.definirServidores({{QStringLiteral("db01"), 5432}, {QStringLiteral("db02"), 0}, {QStringLiteral("fd00::3"), 5433}});
    c.banco = QStringLiteral("wms");
    c.usuario = QStringLiteral("coletor");
    c.senha = QStringLiteral("s;e=nha");
    ArquivoConexao::gravar(caminho, c);
    const TConfigConexao lido = ArquivoConexao::ler(pasta.path());
    QCOMPARE(TextosServidores(lido.servidores()), TextosServidores(c.servidores()));
    QCOMPARE(lido.senha, c.senha);
    QVERIFY(lido.descricao().contains(QLatin1String("db01:5432,db02,[fd00::3]:5433")));
    QVERIFY(!lido.descricao().contains(c.senha));

    // A list that would not be read back as written is refused, the file
    // left as it was.
    TConfigConexao ruim = c;
    // The copy adds db01:5432 a second time straight into outrosServidores, so gravar is handed a
    // list that contains a repeat.
    ruim.outrosServidores.append({QStringLiteral("db01"), 5432});
    try {
        ArquivoConexao::gravar(caminho, ruim);
        QFAIL("devia recusar");
    } catch (const EColetor &e) {
        QVERIFY2(e.mensagem().contains(QLatin1String("Servidor repetido")), qPrintable(e.mensagem()));
    }
    // Reading again still gives the first list, which shows the refused write left the earlier
    // file untouched.
    QCOMPARE(TextosServidores(ArquivoConexao::ler(pasta.path()).servidores()), TextosServidores(c.servidores()));
}

void tst_arquivoconexao::arquivoLidoSemDiferencaDeCaixaEEmUtf16()
{
    QTemporaryDir pasta;
    // The file name's case differs from nomePadrao() as used by the other cases. ler must still
    // find the file.
    QFile arquivo(pasta.filePath(QStringLiteral("cntprincipal.UDL")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    // The text has CRLF line ends, an [oledb] section header and a comment line before the
    // Provider line.
    const QString texto = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                         "Provider=SQLite;Password=;Persist Security Info=True;User ID=;"
                                         "Initial Catalog=;Data Source=coletor.db\r\n");
    // The encoder writes UTF-16 little endian with a byte order mark, which ler must detect and
    // decode.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    arquivo.write(utf16(texto));
    arquivo.close();
    // The folder is given with a trailing slash. The relative coletor.db must resolve to the same
    // path that filePath builds inside it.
    const TConfigConexao c = ArquivoConexao::ler(pasta.path() + QLatin1Char('/'));
    QCOMPARE(c.motor, TMotor::SQLite);
    QCOMPARE(c.servidor, pasta.filePath(QStringLiteral("coletor.db")));
}

void tst_arquivoconexao::arquivoAusenteOuSemProvider()
{
    QTemporaryDir pasta;
    // An empty folder has no connection file, so ler must throw.
    QVERIFY_THROWS_EXCEPTION(EColetor, ArquivoConexao::ler(pasta.path()));
    QFile arquivo(pasta.filePath(QStringLiteral("CntPrincipal.Udl")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    // The file exists but its only Provider line sits under an [outra] section, and ler must still
    // refuse it.
    arquivo.write("[outra]\nProvider=SQLite;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source=x\n");
    arquivo.close();
    QVERIFY_THROWS_EXCEPTION(EColetor, ArquivoConexao::ler(pasta.path()));
}

void tst_arquivoconexao::gravarSoParaODonoERelerIgual()
{
    QTemporaryDir pasta;
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    c.servidor = QStringLiteral("db01");
    c.porta = 5433;
    c.banco = QStringLiteral("wms");
    c.usuario = QStringLiteral("coletor");
    c.senha = QStringLiteral("p;w=d");
    const QString caminho = pasta.filePath(ArquivoConexao::nomePadrao());
    ArquivoConexao::gravar(caminho, c);
    // The user read and write bits are masked out because Qt reports them for the running user,
    // who here owns the file. What remains must be exactly owner read and write, so group and
    // others get nothing.
    QCOMPARE(QFile::permissions(caminho) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const TConfigConexao lido = ArquivoConexao::ler(pasta.path());
    QCOMPARE(lido.servidor, c.servidor);
    QCOMPARE(lido.porta, c.porta);
    QCOMPARE(lido.banco, c.banco);
    QCOMPARE(lido.usuario, c.usuario);
    QCOMPARE(lido.senha, c.senha);
}

void tst_arquivoconexao::regravarMantemSoALeituraDoGrupo_data()
{
    // Mode the site gave the file before it is written again, and the mode
    // it must have after.
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("depois");
    QTest::addRow("só do dono") << 0600 << 0600;
    QTest::addRow("grupo lê") << 0640 << 0640;
    // Group read survives a rewrite, while group write and every permission for others are
    // dropped. For example, 0664 becomes 0640 and 0604 becomes 0600.
    QTest::addRow("grupo escreve") << 0660 << 0640;
    QTest::addRow("todos leem") << 0644 << 0640;
    QTest::addRow("só outros leem") << 0604 << 0600;
    QTest::addRow("grupo e todos") << 0664 << 0640;
}

void tst_arquivoconexao::regravarMantemSoALeituraDoGrupo()
{
    QFETCH(int, antes);
    QFETCH(int, depois);
    // Turns an octal mode into Qt flags. The owner bits also set the matching User flags because
    // QFile::permissions reports both for a file the running user owns, and the QCOMPARE below
    // compares the whole set. Execute bits are not mapped, since no row uses them.
    auto modo = [](int octal) {
        QFileDevice::Permissions p;
        if (octal & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
        if (octal & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        if (octal & 0040) p |= QFileDevice::ReadGroup;
        if (octal & 0020) p |= QFileDevice::WriteGroup;
        if (octal & 0004) p |= QFileDevice::ReadOther;
        if (octal & 0002) p |= QFileDevice::WriteOther;
        return p;
    };
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(ArquivoConexao::nomePadrao());
    TConfigConexao c;
    c.motor = TMotor::SQLite;
    c.servidor = QStringLiteral("armazem.db");
    // The first write creates the file. Its mode is then set by hand, so the second write replaces
    // an existing file that has that mode.
    ArquivoConexao::gravar(caminho, c);
    QVERIFY(QFile::setPermissions(caminho, modo(antes)));
    ArquivoConexao::gravar(caminho, c);
    QCOMPARE(QFile::permissions(caminho), modo(depois));
}

// Passwords marked true only look like keys and must survive a write and a read unchanged. Those
// marked false contain ';' followed by a whole known key and '=' (ignoring case and surrounding
// spaces), or a line break, and gravar must refuse them.
void tst_arquivoconexao::senhaComNomeDeChave_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("gravavel");
    QTest::addRow("Persist") << "Persist123" << true;
    QTest::addRow("User ID") << "my User ID" << true;
    QTest::addRow("Data Source") << "Data Source=x" << true;
    QTest::addRow("Initial Catalog") << "a;Initial Catalog" << true;
    QTest::addRow("; e =") << "p;w=d;Persist" << true;
    // Leading and trailing spaces must be kept, so neither writing nor reading may trim the value.
    QTest::addRow("espaços") << " com espaço " << true;
    QTest::addRow(";Persist Security Info=") << "abc;Persist Security Info=False" << false;
    QTest::addRow(";User ID=") << "abc; user id =root" << false;
    QTest::addRow("quebra de linha") << "abc\ndef" << false;
}

void tst_arquivoconexao::senhaComNomeDeChave()
{
    QFETCH(QString, senha);
    QFETCH(bool, gravavel);
    QTemporaryDir pasta;
    TConfigConexao c;
    c.motor = TMotor::PostgreSQL;
    c.servidor = QStringLiteral("db01");
    c.banco = QStringLiteral("wms");
    c.usuario = QStringLiteral("coletor");
    c.senha = senha;
    const QString caminho = pasta.filePath(ArquivoConexao::nomePadrao());
    if (!gravavel) {
        // Refused when writing, nothing written, the password not shown.
        try {
            ArquivoConexao::gravar(caminho, c);
            QFAIL("devia recusar");
        } catch (const EColetor &e) {
            QVERIFY(!e.mensagem().contains(senha));
        }
        // The refusal must leave no file at caminho.
        QVERIFY(!QFile::exists(caminho));
        return;
    }
    ArquivoConexao::gravar(caminho, c);
    const TConfigConexao lido = ArquivoConexao::ler(pasta.path());
    QCOMPARE(lido.senha, senha);
    QCOMPARE(lido.usuario, c.usuario);
    QCOMPARE(lido.banco, c.banco);
    QCOMPARE(lido.servidor, c.servidor);
}

// Both providers lack an engine name: one starts directly with Password=, the other has nothing
// before the first ';'. Each must be refused as an unknown engine, and the message must not
// contain the password text.
void tst_arquivoconexao::provedorAusenteNaoMostraASenha_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addRow("começa pela senha") << "Password=segredo;Persist Security Info=True;User ID=sa;Initial Catalog=w;Data Source=s";
    QTest::addRow("provedor vazio") << ";Password=segredo;Persist Security Info=True;User ID=sa;Initial Catalog=w;Data Source=s";
}

void tst_arquivoconexao::provedorAusenteNaoMostraASenha()
{
    QFETCH(QString, provider);
    try {
        ArquivoConexao::interpretar(provider, QStringLiteral("/tmp/"));
        QFAIL("devia recusar");
    } catch (const EColetor &e) {
        QVERIFY2(!e.mensagem().contains(QLatin1String("segredo")), qPrintable(e.mensagem()));
        QVERIFY(e.mensagem().contains(QLatin1String("SQLite e PostgreSQL")));
    }
}

// QTEST_GUILESS_MAIN supplies main() with a non-GUI application. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_arquivoconexao)
#include "tst_arquivoconexao.moc"
