// A new site as the README's "Installing at a site" sets it up: coletor-db
// (the real program) creates the database and its roles, writes the
// connection file, migrates, creates the first administrator and an
// operator; then the collector's own start-up code opens on it without any
// box and they log in. On SQLite a fresh file; on PostgreSQL a fresh
// database and roles in the server of COLETOR_TEST_PG.
#include "arquivoconexao.h"
#include "bancoteste.h"
#include "dmprincipal.h"
#include "frmlogincoletor.h"
#include "frmprincipal.h"
#include "inicializacao.h"
#include "logger.h"
#include "mensagensteste.h"
#include "migrador.h"
#include "plataformateste.h"
#include "telas.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {
// Outcome of one coletor-db run: the exit code, plus everything it printed on standard output and
// standard error together. If the process does not finish within the 60 seconds coletorDb waits,
// codigo stays -1 and texto stays empty. The same happens when the program never started, since
// waitForFinished then returns false too. Every caller treats any code but 0 as failure.
struct TSaida
{
    int codigo = -1;
    QString texto;
};

// A site set up as the guide says (montar) in the test platform's folder,
// which is the program's folder for coletor-db and for the start-up code;
// falha says what went wrong, empty when all went well.
class TSiteTeste
{
public:
    // m_pasta is initialised from plataforma, which works only because plataforma is declared
    // above m_pasta and is therefore built first; swapping the fields would read an unbuilt
    // object. The suffix joins the process id with a draw below 100000, so runs against one server
    // get their own database and roles. For example, pid 4312 and draw 77 give site_4312_77,
    // dono_4312_77 and terminal_4312_77. montar runs here, so every test must check falha before
    // using the site.
    TSiteTeste() : m_pasta(plataforma.pastaExecutavel()), m_pg(TBancoTeste::postgresql())
    {
        const QString sufixo = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate() % 100000);
        banco = QStringLiteral("site_") + sufixo;
        dono = QStringLiteral("dono_") + sufixo;
        terminais = QStringLiteral("terminal_") + sufixo;
        if (m_pg) {
            const TConfigConexao admin = TBancoTeste::servidorPostgreSQL();
            // Builds the server argument coletor-db takes: host and port joined by a colon (host
            // pg with port 5433 gives pg:5433), or the bare host when the port is 0.
            servidor = admin.porta ? QStringLiteral("%1:%2").arg(admin.servidor).arg(admin.porta) : admin.servidor;
            adminUsuario = admin.usuario;
        }
        falha = montar();
    }

    // Only PostgreSQL leaves anything outside the test folder. The cleanup connects as the
    // server's administrator to the postgres database, because a database cannot be dropped from a
    // session inside it, and WITH (FORCE) ends sessions still open on it. The database goes before
    // the roles because the owner role owns it. IF EXISTS lets the cleanup also run after a montar
    // that stopped half way.
    ~TSiteTeste()
    {
        if (!m_pg)
            return;
        TdmPrincipal admin(QStringLiteral("site_limpeza"));
        TConfigConexao c = TBancoTeste::servidorPostgreSQL();
        c.banco = QStringLiteral("postgres");
        admin.conectar(c);
        // From here on, the static ExecuteSql calls run on the admin session.
        TUsarSessao usar(admin);
        TdmPrincipal::ExecuteSql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco));
        TdmPrincipal::ExecuteSql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(dono));
        TdmPrincipal::ExecuteSql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(terminais));
    }

    // Runs coletor-db with --pasta pointing at the test platform's folder, ahead of the given
    // arguments, so it reads and writes the same connection file the start-up code uses. Each
    // ambiente entry is NAME=value, added on top of the current environment. entrada is fed to
    // standard input, which is where the program reads passwords.
    TSaida coletorDb(const QStringList &argumentos, const QByteArray &entrada = {},
                     const QStringList &ambiente = {}) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
        for (const QString &a : ambiente)
            env.insert(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(COLETOR_DB_PROGRAMA), QStringList{QStringLiteral("--pasta"), m_pasta} + argumentos);
        p.write(entrada);
        // Closing the channel gives the program end of input, so a command that reads more lines
        // than entrada holds gets nothing instead of waiting until the timeout.
        p.closeWriteChannel();
        TSaida s;
        if (!p.waitForFinished(60000))
            return s;
        s.codigo = p.exitCode();
        s.texto = QString::fromUtf8(p.readAll());
        return s;
    }

    // PostgreSQL: the database and its roles, as the server's superuser.
    TSaida criarBanco() const
    {
        // The passwords go through the environment: dono-senha for the owner and terminal-senha
        // for the terminals, which configDono and montar reuse. A test runs this a second time to
        // show the step may be repeated on an existing site.
        return coletorDb({QStringLiteral("criar-banco"), servidor, banco, dono, terminais,
                          QStringLiteral("--admin-usuario"), adminUsuario},
                         {},
                         {QStringLiteral("COLETOR_DB_SENHA_DONO=dono-senha"),
                          QStringLiteral("COLETOR_DB_SENHA_TERMINAIS=terminal-senha")});
    }

    // The owner's connection (PostgreSQL) or the file itself (SQLite), for
    // changes a terminal may not make.
    TConfigConexao configDono() const
    {
        // After montar, the PostgreSQL connection file names the terminals' role, so user and
        // password are replaced with the owner's. On SQLite the file is returned as read, since
        // there are no roles.
        TConfigConexao c = ArquivoConexao::ler(m_pasta);
        if (m_pg) {
            c.usuario = dono;
            c.senha = QStringLiteral("dono-senha");
        }
        return c;
    }

    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    QString banco, dono, terminais, servidor, adminUsuario;
    QString falha;

private:
    // The guide's steps up to the first administrator and one operator;
    // the connection file is left as a terminal's. Empty when all went
    // well, else what failed.
    QString montar() const
    {
        // The order matters. conexao first writes the connection file for the owner, so migrar and
        // the two user commands run with rights to create tables and rows. Only on PostgreSQL does
        // a last conexao rewrite the file for the terminals' role, which is what the start-up code
        // then opens. The new users' passwords go on standard input with a trailing newline. It
        // stops at the first step with a non-zero code and reports that step's command line, code
        // and output.
        if (m_pg) {
            const TSaida s = criarBanco();
            if (s.codigo != 0)
                return QStringLiteral("coletor-db criar-banco: %1 %2").arg(s.codigo).arg(s.texto);
        }
        QList<std::pair<QStringList, QByteArray>> passos;
        // COLETOR_DB_SENHA carries the password of the connection being written or used; it is the
        // owner's for every step but one.
        const QStringList ambiente{QStringLiteral("COLETOR_DB_SENHA=dono-senha")};
        if (m_pg) {
            passos.append({{QStringLiteral("conexao"), QStringLiteral("postgresql"), servidor, banco, dono}, {}});
        } else {
            // On SQLite the connection names a database file inside the program's folder, and no
            // server step runs.
            passos.append({{QStringLiteral("conexao"), QStringLiteral("sqlite"), m_pasta + QStringLiteral("armazem.db")}, {}});
        }
        passos.append({{QStringLiteral("migrar")}, {}});
        passos.append({{QStringLiteral("administrador"), QStringLiteral("10"), QStringLiteral("Administradora do Site")},
                       "s3nh4-adm\n"});
        passos.append({{QStringLiteral("usuario"), QStringLiteral("adicionar"), QStringLiteral("20"),
                        QStringLiteral("Operador do Site")},
                       "op-2020\n"});
        if (m_pg) {
            passos.append({{QStringLiteral("conexao"), QStringLiteral("postgresql"), servidor, banco, terminais},
                           {}});
        }
        for (const auto &[args, entrada] : passos) {
            QStringList env = ambiente;
            // Only the final PostgreSQL conexao step ends with the terminals' role name, so only
            // it gets terminal-senha. On SQLite the last argument is the file path, and every step
            // keeps the owner's password.
            if (args.value(0) == QLatin1String("conexao") && args.last() == terminais)
                env.last() = QStringLiteral("COLETOR_DB_SENHA=terminal-senha");
            const TSaida s = coletorDb(args, entrada, env);
            if (s.codigo != 0)
                return QStringLiteral("coletor-db %1: %2 %3").arg(args.join(QLatin1Char(' '))).arg(s.codigo).arg(s.texto);
        }
        return {};
    }

    QString m_pasta;
    bool m_pg;
};

// Logs in through the real login screen, typing as a scanner does.
TDialogosTeste::TRoteiro login(const QString &codigo, const QString &senha)
{
    // The script runs on the dialog the window shows, and the cast assumes that dialog is the
    // collector's login screen. It types the code first, then the password, and returns the
    // dialog's result for RealizarLogin.
    return [codigo, senha](QDialog &d) {
        auto &tela = static_cast<TfrmLoginColetor &>(d);
        EscanearNoFoco(tela.edtCodigo, codigo);
        EscanearNoFoco(tela.edtSenha, senha);
        return tela.result();
    };
}

// Joins the texts of all boxes shown, separated by " | ", so a failed check prints what the user
// would have seen.
QString textos(const TMensagensTeste &m)
{
    QStringList t;
    for (const TMensagemMostrada &x : m.mostradas)
        t.append(x.texto);
    return t.join(QStringLiteral(" | "));
}
} // namespace

class tst_instalacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        RegistrarTelas();
    }
    // The logger singleton is dropped before and after each test, so no test writes through one
    // left over by another.
    void init() { TLoggerSingleton::Descartar(); }
    void cleanup()
    {
        TLoggerSingleton::Descartar();
        // QTRY_VERIFY keeps processing events until every top-level window has closed, so a window
        // left open fails the test that left it.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void siteNovoAbreEOsUsuariosEntram();
    void versaoDoEsquemaDiferente_data();
    void versaoDoEsquemaDiferente();
    void comandosDeUsuario();
    void terminaisNaoMudamOEsquema();
    void migrarNumBancoComCadastrosDoSite();
};

void tst_instalacao::siteNovoAbreEOsUsuariosEntram()
{
    TSiteTeste site;
    QVERIFY2(site.falha.isEmpty(), qPrintable(site.falha));

    // This is the session the start-up code opens with the connection file montar left; on
    // PostgreSQL it is the terminals' role.
    TdmPrincipal sessao(QStringLiteral("terminal"));
    TUsarSessao usar(sessao);
    QVERIFY(AbrirBancoDeDados(sessao));
    QVERIFY(VerificarEsquema(sessao));
    TDialogosTeste dialogos;
    {
        // Building the main window runs the start-up code; it must show no box and must not ask to
        // close.
        TfrmPrincipal janela({QStringLiteral("coletor"), QStringLiteral("-zq")});
        QVERIFY2(site.mensagens.mostradas.isEmpty(), qPrintable(textos(site.mensagens)));
        QVERIFY(!janela.deveEncerrar());
        // ExecutarLogin shows the real login dialog, and each RealizarLogin consumes the next
        // script queued in dialogos, so a script is queued before each login.
        janela.DefinirFabricaLogin(ExecutarLogin);
        dialogos.roteiros.enqueue(login(QStringLiteral("10"), QStringLiteral("s3nh4-adm")));
        QVERIFY(janela.RealizarLogin());
        QVERIFY2(site.mensagens.mostradas.isEmpty(), qPrintable(textos(site.mensagens)));
        QCOMPARE(janela.UsuarioLogado()->Codigo(), 10);
        // The administrator may do and authorise everything the screens check.
        for (int funcao : {4, 15, 43, 53, 65, 79, 85})
            QVERIFY2(janela.UsuarioLogado()->TemFuncao(funcao), qPrintable(QString::number(funcao)));

        // The operator he added, with the standard operator profile.
        dialogos.roteiros.enqueue(login(QStringLiteral("20"), QStringLiteral("op-2020")));
        QVERIFY(janela.RealizarLogin());
        QVERIFY2(site.mensagens.mostradas.isEmpty(), qPrintable(textos(site.mensagens)));
        QCOMPARE(janela.UsuarioLogado()->Nome(), QStringLiteral("Operador do Site"));
        // Function 65 comes with the operator profile and 79 does not; comandosDeUsuario grants
        // and revokes these same two codes.
        QVERIFY(janela.UsuarioLogado()->TemFuncao(65));
        QVERIFY(!janela.UsuarioLogado()->TemFuncao(79));
        // The screens read their parameters from what migrar put in.
        QVERIFY(janela.AbrirTela(QStringLiteral("MnMovimentacaoEstoque")));
        QVERIFY(janela.AbrirTela(QStringLiteral("MnSeparacao")));
        QVERIFY2(site.mensagens.mostradas.isEmpty(), qPrintable(textos(site.mensagens)));
    }
    // Exactly the two login dialogs appeared; opening the two screens brought up none.
    QCOMPARE(dialogos.mostrados.size(), 2);

    // Everything again changes nothing and refuses nothing but the
    // administrator's code, taken already.
    if (TBancoTeste::postgresql()) {
        // On PostgreSQL, running criar-banco a second time on the existing database and roles must
        // still exit 0.
        const TSaida s = site.criarBanco();
        QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    }
    // Running administrador again with the taken code 10 must be refused with exit code 1 and the
    // duplicate message.
    const TSaida de_novo = site.coletorDb({QStringLiteral("administrador"), QStringLiteral("10"), QStringLiteral("Outro")},
                                          "outra-senha\n");
    QCOMPARE(de_novo.codigo, 1);
    QVERIFY2(de_novo.texto.contains(QStringLiteral("O usuário 10 já existe.")), qPrintable(de_novo.texto));
}

void tst_instalacao::versaoDoEsquemaDiferente_data()
{
    // When atras is true, the database's last applied step is deleted, leaving it one step behind
    // the program. When false, a record numbered one past the program's newest step is added,
    // putting it one step ahead.
    QTest::addColumn<bool>("atras");
    QTest::addRow("um passo atrás") << true;
    QTest::addRow("um passo à frente") << false;
}

void tst_instalacao::versaoDoEsquemaDiferente()
{
    QFETCH(bool, atras);
    TSiteTeste site;
    QVERIFY2(site.falha.isEmpty(), qPrintable(site.falha));
    // passosDoPrograma lists the steps the program knows, with the newest last; numeroDoPasso
    // takes the number that the message shows.
    const QStringList passos = TMigrador::passosDoPrograma();
    const QString programa = TMigrador::numeroDoPasso(passos.last());
    QString banco;
    {
        // The version table is changed through the owner's connection from configDono. The inner
        // block ends that session before the terminal's session opens.
        TdmPrincipal dono(QStringLiteral("dono"));
        dono.conectar(site.configDono());
        TUsarSessao usar(dono);
        if (atras) {
            TdmPrincipal::ExecuteSql(QStringLiteral("delete from tbVersaoBanco where nmScript = :n"), {passos.last()});
            // Behind: the step before the last is now the newest recorded one, so its number is
            // the database version the message must name.
            banco = TMigrador::numeroDoPasso(passos.at(passos.size() - 2));
        } else {
            // Ahead: with a newest step numbered 0021, this gives 22, padded to four digits as
            // "0022" and recorded as 0022_futuro.sql.
            banco = QStringLiteral("%1").arg(programa.toInt() + 1, 4, 10, QLatin1Char('0'));
            TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbVersaoBanco (nmScript, dtAplicado) values (:n, '')"),
                                     {banco + QStringLiteral("_futuro.sql")});
        }
    }
    TdmPrincipal sessao(QStringLiteral("terminal"));
    TUsarSessao usar(sessao);
    QVERIFY(AbrirBancoDeDados(sessao));
    // The start-up check refuses the schema with a single error box naming both versions. When the
    // database is behind, the box says to run coletor-db migrar; when it is ahead, it says to
    // update the program with apt install.
    QVERIFY(!VerificarEsquema(sessao));
    QCOMPARE(site.mensagens.mostradas.size(), 1);
    const TMensagemMostrada &m = site.mensagens.mostradas[0];
    QCOMPARE(m.icone, TIcone::Erro);
    QVERIFY2(m.texto.contains(QStringLiteral("versão %1").arg(banco)) && m.texto.contains(programa), qPrintable(m.texto));
    QVERIFY2(m.texto.contains(atras ? QStringLiteral("\"coletor-db migrar\"") : QStringLiteral("apt install")),
             qPrintable(m.texto));

    // coletor-db refuses to write users on it as well.
    const TSaida s = site.coletorDb({QStringLiteral("usuario"), QStringLiteral("desativar"), QStringLiteral("20")});
    // The command-line tool applies the same version check before writing users, exiting with 1
    // and pointing to coletor-db migrar in both data rows.
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.texto.contains(QStringLiteral("coletor-db migrar")), qPrintable(s.texto));
}

void tst_instalacao::comandosDeUsuario()
{
    TSiteTeste site;
    QVERIFY2(site.falha.isEmpty(), qPrintable(site.falha));
    TdmPrincipal sessao(QStringLiteral("terminal"));
    TUsarSessao usar(sessao);
    QVERIFY(AbrirBancoDeDados(sessao));
    // entra checks a user's access with module argument 3 and returns the EColetor message, or an
    // empty string when access is granted.
    auto entra = [](int codigo, const QString &senha) -> QString {
        try {
            TUsuario::PegarUsuario(codigo)->ValidarAcesso(3, senha);
            return {};
        } catch (const EColetor &e) {
            return e.mensagem();
        }
    };
    // rodar returns an empty string for exit code 0 and the program's output otherwise, so a
    // refusal is checked by its text.
    auto rodar = [&](const QStringList &args, const QByteArray &entrada = {}) {
        const TSaida s = site.coletorDb(args, entrada);
        return s.codigo == 0 ? QString() : s.texto;
    };
    QCOMPARE(entra(20, QStringLiteral("op-2020")), QString());

    // A new password replaces the old one.
    QCOMPARE(rodar({QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("20")}, "nova-2121\n"), QString());
    // After the change, the old password is refused and the new one accepted.
    QCOMPARE(entra(20, QStringLiteral("op-2020")), QStringLiteral("Senha inválida!"));
    QCOMPARE(entra(20, QStringLiteral("nova-2121")), QString());
    // The default password of new users would only send him away again.
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("senha"), QStringLiteral("20")}, "123\n")
                .contains(QStringLiteral("senha padrão")));
    // The refused change left the previous password in place.
    QCOMPARE(entra(20, QStringLiteral("nova-2121")), QString());

    // A supervisor function, granted and taken back personally.
    QCOMPARE(rodar({QStringLiteral("usuario"), QStringLiteral("conceder"), QStringLiteral("20"), QStringLiteral("79")}), QString());
    QVERIFY(TUsuario::PegarUsuario(20)->TemFuncao(79));
    QCOMPARE(rodar({QStringLiteral("usuario"), QStringLiteral("revogar"), QStringLiteral("20"), QStringLiteral("79")}), QString());
    QVERIFY(!TUsuario::PegarUsuario(20)->TemFuncao(79));
    // One his profile grants cannot be taken from him alone.
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("revogar"), QStringLiteral("20"), QStringLiteral("65")})
                .contains(QStringLiteral("vem do perfil \"Operador\"")));
    // The refused revoke left function 65 granted.
    QVERIFY(TUsuario::PegarUsuario(20)->TemFuncao(65));
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("conceder"), QStringLiteral("20"), QStringLiteral("999")})
                .contains(QStringLiteral("Função 999 não encontrada.")));

    // Deactivated: refused at login.
    QCOMPARE(rodar({QStringLiteral("usuario"), QStringLiteral("desativar"), QStringLiteral("20")}), QString());
    QCOMPARE(entra(20, QStringLiteral("nova-2121")),
             QStringLiteral("Usuário inativo!\rO usuário informado está com o seu acesso inativado!"));
    // Deactivating an already inactive user still exits 0; the history check below shows it wrote
    // no second row.
    QCOMPARE(rodar({QStringLiteral("usuario"), QStringLiteral("desativar"), QStringLiteral("20")}), QString());
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("desativar"), QStringLiteral("77")})
                .contains(QStringLiteral("Usuário não encontrado!")));
    // A profile that does not exist, a code taken.
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("adicionar"), QStringLiteral("21"), QStringLiteral("X"),
                   QStringLiteral("--perfil"), QStringLiteral("Gerente")},
                  "x-123456\n")
                .contains(QStringLiteral("Perfil \"Gerente\" não encontrado.")));
    QVERIFY(rodar({QStringLiteral("usuario"), QStringLiteral("adicionar"), QStringLiteral("10"), QStringLiteral("X")},
                  "x-123456\n")
                .contains(QStringLiteral("O usuário 10 já existe.")));

    // Each change wrote its history row, under user maintenance.
    const TDataPacket h = TdmPrincipal::GetDataSet(
        QStringLiteral("select Observacao from tbHistorico where cdFuncao = 1 and cdRegistro = 20 order by cdHistorico"));
    // User 20 has five history rows, in order. The refused default password, the refused revoke
    // and grant, and the second desativar added none, so each row matches one accepted change.
    QStringList obs;
    for (int i = 0; i < h.quantidade(); ++i)
        obs.append(h.texto(i, u"Observacao"));
    QCOMPARE(obs, (QStringList{QStringLiteral("Usuário incluído: 20 - Operador do Site, perfil Operador, módulos 3"),
                               QStringLiteral("Senha alterada: usuário 20"),
                               QStringLiteral("Função concedida: 79 - Separação - Corte de Quantidade"),
                               QStringLiteral("Função revogada: 79"), QStringLiteral("Usuário desativado: 20")}));
    // The administrator's only history row is its creation; the refused duplicate adicionar with
    // code 10 wrote none.
    QCOMPARE(TdmPrincipal::ExecuteScalar(
                 QStringLiteral("select count(*) from tbHistorico where cdFuncao = 1 and cdRegistro = 10"), 0)
                 .toLongLong(),
             1);
    QVERIFY(site.mensagens.mostradas.isEmpty());
}

void tst_instalacao::terminaisNaoMudamOEsquema()
{
    // Roles exist only on the server engine; on SQLite the terminal uses the same file the owner
    // does.
    if (!TBancoTeste::postgresql())
        QSKIP("papéis só no PostgreSQL");
    TSiteTeste site;
    QVERIFY2(site.falha.isEmpty(), qPrintable(site.falha));
    TdmPrincipal sessao(QStringLiteral("terminal"));
    TUsarSessao usar(sessao);
    QVERIFY(AbrirBancoDeDados(sessao));
    // This shows that the start-up session connected as the terminals' role and not as the owner.
    QCOMPARE(sessao.config().usuario, site.terminais);
    for (const char *sql : {"CREATE TABLE tbIntrusa (x INTEGER)", "DROP TABLE tbParametro",
                            "ALTER TABLE tbUsuario ADD COLUMN x INTEGER"}) {
        // The server refuses each of these DDL statements, and the refusal surfaces as EColetor.
        QVERIFY_THROWS_EXCEPTION(EColetor, TdmPrincipal::ExecuteSql(QString::fromLatin1(sql)));
    }
    // Rows it may write, in a table a later migration adds too.
    TdmPrincipal::ExecuteSql(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = 'separacaocoletor'"));
    {
        // The owner creates a table after the site was set up, as a later migration would. The
        // terminal role must then be able to insert into it and read it without any new grant from
        // this test.
        TdmPrincipal dono(QStringLiteral("dono"));
        dono.conectar(site.configDono());
        TUsarSessao comoDono(dono);
        TdmPrincipal::ExecuteSql(QStringLiteral("CREATE TABLE tbMigracaoNova (x INTEGER)"));
    }
    TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbMigracaoNova (x) values (1)"));
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbMigracaoNova"), 0).toLongLong(), 1);
}

// A database a site already filled (parameters under other codes, its own
// profiles and users) before this step existed: the step adds only what is
// missing and changes nothing of the site's.
void tst_instalacao::migrarNumBancoComCadastrosDoSite()
{
    TPlataformaTeste plataforma;
    TBancoTeste banco;  // migrated, without the seeded rows
    // Removing the record of 0021_instalacao.sql makes the migrator run that step again on a
    // database that now holds the site's own rows.
    banco.executar(QStringLiteral("delete from tbVersaoBanco where nmScript = '0021_instalacao.sql'"));
    // Codes 1 and 40 carry names the step does not use. separacaocoletor, one of the step's names,
    // already exists under code 2 with value 0.
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                                  "(1, 'parametroDoSite', 'x'), (2, 'separacaocoletor', '0'), (40, 'outroDoSite', 'y')"));
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) values (1, 'Ativo')"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (1, 'Conferente')"));
    banco.executar(QStringLiteral("insert into tbFuncao (cdFuncao, nmFuncao, Historico) values (4, 'Conferir', 0)"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) "
                                  "values (5, 'Do Site', '', 1, 1)"));
    // Only the step removed above is pending, so migrar applies exactly 0021_instalacao.sql.
    QCOMPARE(TMigrador(banco.sessao()).migrar(), QStringList{QStringLiteral("0021_instalacao.sql")});

    QCOMPARE(banco.escalar(QStringLiteral("select vlParametro from tbParametro where nmParametro = 'separacaocoletor'"))
                 .toString(),
             QStringLiteral("0"));
    // 29 rows: the site's three plus 26 of the step's 27 names, since separacaocoletor kept its
    // existing row.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbParametro")).toLongLong(), 2 + 27);
    // The missing ones after the site's highest code, none twice.
    QVERIFY(banco.escalar(QStringLiteral("select min(cdParametro) from tbParametro where cdParametro not in (1, 2, 40)"))
                .toLongLong()
            > 40);
    // There are as many distinct names as rows, so separacaocoletor was not inserted a second
    // time.
    QCOMPARE(banco.escalar(QStringLiteral("select count(distinct nmParametro) from tbParametro")).toLongLong(), 2 + 27);
    QCOMPARE(banco.escalar(QStringLiteral("select vlParametro from tbParametro where nmParametro = 'endMascaraPicking'"))
                 .toString(),
             QStringLiteral("L.00.00.00;0;_"));
    // Function 4 keeps the site's name, while functions 1, 79 and 85 are added.
    QCOMPARE(banco.escalar(QStringLiteral("select nmFuncao from tbFuncao where cdFuncao = 4")).toString(),
             QStringLiteral("Conferir"));
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbFuncao where cdFuncao in (1, 79, 85)")).toLongLong(), 3);
    // Status 2 is added alongside the site's status 1.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbUsuarioStatus where cdUsuarioStatus = 2")).toLongLong(), 1);
    // The site's profiles stay as they were: no standard profile, no grant.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdPerfil, nmPerfil from tbUsuarioPerfil order by cdPerfil")),
             (QStringList{QStringLiteral("0|Sistema"), QStringLiteral("1|Conferente")}));
    // Neither profile received functions or modules from the step.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbUsuarioPerfilFuncao")).toLongLong(), 0);
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbUsuarioPerfilModulo")).toLongLong(), 0);
}

QTEST_MAIN(tst_instalacao)
#include "tst_instalacao.moc"
