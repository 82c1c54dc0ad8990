/*
 * Drives the collector's login, user validation and user search dialogs with simulated keystrokes,
 * against a test database that montar seeds with two profiles and three users. Doubles for the
 * platform, the message boxes and the dialogs record what the screens show: sounds, messages with
 * title and icon, and the titles of dialogs. When ExecutarLogin or ExecutarAutorizacao opens its
 * modal dialog, the script queued in dialogos.roteiros receives that dialog and returns its
 * result. Several tests also read the log file to check what a refused or accepted login writes.
 */
#include "acessoteste.h"
#include "bancoteste.h"
#include "frmlogincoletor.h"
#include "frmusuariopesquisarcoletor.h"
#include "frmusuariovalidarcoletor.h"
#include "logger.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace AcessoTeste;

namespace {
// Only profile 1 reaches module 3, the collector module the tests log into; profile 2 has function
// 79 but no module. User 2 takes an extra last argument of 2, which the "inativo" rows show as an
// inactive status.
void montar(TBancoTeste &banco)
{
    criarStatus(banco);
    criarPerfil(banco, 1, QStringLiteral("Operador"));
    criarPerfil(banco, 2, QStringLiteral("Retaguarda"));
    moduloAoPerfil(banco, 1, 3);
    criarFuncoes(banco, {79});
    concederAoPerfil(banco, 2, {79});
    criarUsuario(banco, 1, QStringLiteral("Ana Operadora"), QStringLiteral("1234"), 1);
    criarUsuario(banco, 2, QStringLiteral("Bruno Inativo"), QStringLiteral("senha"), 1, 2);
    criarUsuario(banco, 3, QStringLiteral("Carla Retaguarda"), QStringLiteral("abc"), 2);
}

// Types the code and password as an operator does, ending with Enter.
void digitar(QLineEdit *codigo, QLineEdit *senha, const QString &c, const QString &s)
{
    // Focus goes to the code field first so the first Enter is handled there; the second Enter, on
    // the password field, submits the attempt.
    codigo->setFocus();
    QTest::keyClicks(codigo, c);
    QTest::keyClick(codigo, Qt::Key_Return);
    QTest::keyClicks(senha, s);
    QTest::keyClick(senha, Qt::Key_Return);
}
} // namespace

class tst_telasacesso : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void cleanup();

    void loginRecusa_data();
    void loginRecusa();
    void loginCodigoInvalidoLimpaEFoca();
    void loginSenhaErradaDepoisCerta();
    void loginEscCancela();
    void loginPesquisaPreencheOCodigo();
    void autorizacao_data();
    void autorizacao();
    void autorizacaoSenhaErradaLimpaASenha();
    void pesquisaEmBrancoNaoPesquisa();
};

void tst_telasacesso::cleanup()
{
    // Polled until every top-level window is gone, so a dialog left open by one test fails that
    // test instead of catching the next one's keystrokes.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_telasacesso::loginRecusa_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("registro"); // the log line
    // A code that names no user may be a password typed in the wrong field:
    // it stays out of the log.
    QTest::addRow("inexistente") << "99" << "x" << "Usuário não encontrado!"
                                 << "Login recusado: Usuário não encontrado!";
    // The box breaks the two parts with \r, while the log line joins them with a space: "Usuário
    // inativo!\rO usuário..." is logged as "Usuário inativo! O usuário...".
    QTest::addRow("inativo") << "2" << "senha" << "Usuário inativo!\rO usuário informado está com o seu acesso inativado!"
                             << "Login recusado: código \"2\": Usuário inativo! O usuário informado está com o seu "
                                "acesso inativado!";
    // The password is checked before the status: user 2 with the wrong password "x" gets "Senha
    // inválida!", not the inactive message.
    QTest::addRow("inativo, senha errada") << "2" << "x" << "Senha inválida!"
                                           << "Login recusado: código \"2\": Senha inválida!";
    // User 3 is in profile 2, which has no module 3, so the login for module 3 is refused even
    // with the right password.
    QTest::addRow("sem módulo") << "3" << "abc"
                                << "Acesso não permitido!\rO usuário informado não tem permissão para acessar este Módulo."
                                << "Login recusado: código \"3\": Acesso não permitido! O usuário informado não tem "
                                   "permissão para acessar este Módulo.";
}

void tst_telasacesso::loginRecusa()
{
    QFETCH(QString, codigo);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, registro);
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    montar(banco);
    // The logger is discarded before the test and, through the scope guard, again on every way out
    // of it, including a failed check that returns early.
    TLoggerSingleton::Descartar();
    const auto semLog = qScopeGuard([] { TLoggerSingleton::Descartar(); });
    TfrmLoginColetor login;
    // The module the login checks the user against; every row is judged for module 3.
    login.vgCodigoModulo = 3;
    QVERIFY(MostrarAtiva(login));
    digitar(login.edtCodigo, login.edtSenha, codigo, senha);
    // Exactly one box per refused attempt, titled with the application name and shown with the
    // error icon.
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].texto, mensagem);
    QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Velk WMS - Coletor"));
    QCOMPARE(mensagens.mostradas[0].icone, TIcone::Erro);
    QVERIFY(login.isVisible());
    // A refused login keeps no user and leaves the screen open for another attempt.
    QVERIFY(!login.tmpUsuario);
    QFile arquivo(TLoggerSingleton::ObterInstancia().LogFilePath());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    // Each line loses its first two "] "-ended fields: "[10:00] [INFO] [TfrmLoginColetor] Login
    // recusado: ..." becomes "[TfrmLoginColetor] Login recusado: ...".
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    QStringList textos; // after the time and the level
    for (const QString &linha : linhas)
        textos.append(linha.section(QStringLiteral("] "), 2));
    // On failure the whole log is printed, so the missing line can be compared with what was
    // written.
    QVERIFY2(textos.contains(QStringLiteral("[TfrmLoginColetor] ") + registro), qPrintable(linhas.join(QLatin1Char('\n'))));
}

void tst_telasacesso::loginCodigoInvalidoLimpaEFoca()
{
    TMensagensTeste mensagens;
    TBancoTeste banco;
    montar(banco);
    TfrmLoginColetor login;
    QVERIFY(MostrarAtiva(login));
    // "1a" is not a number, so the code is refused before any lookup: the field is emptied and
    // focus returns to it.
    digitar(login.edtCodigo, login.edtSenha, QStringLiteral("1a"), QStringLiteral("1234"));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Código inválido!"));
    QVERIFY(login.edtCodigo->text().isEmpty());
    // Polled, since the focus change may only land once the event loop runs.
    QTRY_COMPARE(QApplication::focusWidget(), login.edtCodigo);
}

void tst_telasacesso::loginSenhaErradaDepoisCerta()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    montar(banco);
    TLoggerSingleton::Descartar();
    const auto semLog = qScopeGuard([] { TLoggerSingleton::Descartar(); });
    bool senhaSelecionada = false;
    TDialogosTeste dialogos;
    dialogos.roteiros.enqueue([&](QDialog &d) {
        auto &login = static_cast<TfrmLoginColetor &>(d);
        // The first attempt uses the wrong password for user 1, which should give one message and
        // one sound.
        digitar(login.edtCodigo, login.edtSenha, QStringLiteral("1"), QStringLiteral("4321"));
        // Anything else rejects the dialog, so ExecutarLogin gives no user and the QVERIFY below
        // fails.
        if (mensagens.ultimoTexto() != QStringLiteral("Senha inválida!") || plataforma.sons.size() != 1)
            return int(QDialog::Rejected);
        // A second attempt on the same screen: the refused password is
        // selected, so what is typed now replaces it.
        senhaSelecionada = QApplication::focusWidget() == login.edtSenha
                           && login.edtSenha->selectedText() == login.edtSenha->text();
        QTest::keyClicks(login.edtSenha, QStringLiteral("1234"));
        QTest::keyClick(login.edtSenha, Qt::Key_Return);
        // After the right password the dialog's own result is returned, so ExecutarLogin sees
        // whatever the login screen decided.
        return login.result();
    });
    const auto usuario = ExecutarLogin(3);
    QVERIFY(usuario);
    QCOMPARE(usuario->Codigo(), 1);
    QCOMPARE(usuario->Nome(), QStringLiteral("Ana Operadora"));
    // Only the refused attempt plays a sound: notfound.wav under the working folder.
    QCOMPARE(plataforma.sons, QStringList{plataforma.pastaTrabalho() + QStringLiteral("sound/notfound.wav")});
    QCOMPARE(dialogos.mostrados.size(), 1);
    QCOMPARE(dialogos.mostrados[0].titulo, QStringLiteral("Login"));
    QVERIFY(senhaSelecionada);

    // One line for the refusal and one for the login, never a password.
    QFile arquivo(TLoggerSingleton::ObterInstancia().LogFilePath());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(arquivo.readAll());
    // Each event is logged exactly once; a second refusal line or login line would mean a
    // duplicate write.
    QCOMPARE(log.count(QStringLiteral("[TfrmLoginColetor] Login recusado: código \"1\": Senha inválida!")), 1);
    QCOMPARE(log.count(QStringLiteral("[TfrmLoginColetor] Login: usuário 1 - Ana Operadora, módulo 3")), 1);
    // The texts after the time and level, which could hold any digits.
    for (const QString &linha : log.split(QLatin1Char('\n'))) {
        const QString texto = linha.section(QStringLiteral("] "), 2);
        QVERIFY2(!texto.contains(QStringLiteral("4321")) && !texto.contains(QStringLiteral("1234")), qPrintable(linha));
    }
}

void tst_telasacesso::loginEscCancela()
{
    TBancoTeste banco;
    TDialogosTeste dialogos;
    dialogos.roteiros.enqueue([](QDialog &d) {
        auto &login = static_cast<TfrmLoginColetor &>(d);
        // ESC on the code field ends the dialog without a user, so ExecutarLogin returns null.
        QTest::keyClick(login.edtCodigo, Qt::Key_Escape);
        return login.result();
    });
    QVERIFY(!ExecutarLogin(3));
}

void tst_telasacesso::loginPesquisaPreencheOCodigo()
{
    TBancoTeste banco;
    montar(banco);
    TDialogosTeste dialogos;
    dialogos.roteiros.enqueue([](QDialog &d) {
        auto &pesquisa = static_cast<TfrmUsuarioPesquisarColetor &>(d);
        // "carla" must match only user 3; otherwise the script rejects and the code stays empty.
        QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("carla"));
        pesquisa.btnPesquisar->click();
        if (pesquisa.cdsPesquisar->recordCount() != 1)
            return int(QDialog::Rejected);
        pesquisa.dbgPesquisar->setFocus();
        // Enter on the grid picks the current row, and the login screen copies that user's code,
        // 3, into its code field.
        QTest::keyClick(pesquisa.dbgPesquisar, Qt::Key_Return);
        return pesquisa.result();
    });
    TfrmLoginColetor login;
    QVERIFY(MostrarAtiva(login));
    login.btnPesquisar->click();
    QCOMPARE(login.edtCodigo->text(), QStringLiteral("3"));
    QCOMPARE(dialogos.mostrados.at(0).titulo, QStringLiteral("Pesquisar Usuário"));
}

void tst_telasacesso::autorizacao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("autorizador");
    // User 3 cannot log into module 3 yet can authorize: the validation does not check the module,
    // and no message is shown.
    QTest::addRow("sem módulo autoriza") << "3" << "abc" << "" << 3;
    // The validation screen words the inactive message differently from the login ("Usuário
    // Inativo!\rVocê está...").
    QTest::addRow("inativo") << "2" << "senha" << "Usuário Inativo!\rVocê está com o seu acesso inativado!" << 0;
    QTest::addRow("letras") << "x" << "abc" << "Código inválido!" << 0;
    QTest::addRow("inexistente") << "77" << "abc" << "Usuário não encontrado!" << 0;
}

void tst_telasacesso::autorizacao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(int, autorizador);
    TMensagensTeste mensagens;
    TBancoTeste banco;
    montar(banco);
    TDialogosTeste dialogos;
    dialogos.roteiros.enqueue([&](QDialog &d) {
        auto &validar = static_cast<TfrmUsuarioValidarColetor &>(d);
        digitar(validar.edtCodigo, validar.edtSenha, codigo, senha);
        // A refused attempt leaves the dialog open, so ESC on whatever holds the focus cancels it
        // and lets ExecutarAutorizacao return.
        if (validar.result() != QDialog::Accepted)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return validar.result();
    });
    const auto usuario = ExecutarAutorizacao(nullptr);
    // No user reads as code 0, so refused rows expect 0 and the accepted row expects user 3.
    QCOMPARE(usuario ? usuario->Codigo() : 0, autorizador);
    QCOMPARE(mensagens.ultimoTexto(), mensagem);
    QCOMPARE(dialogos.mostrados.at(0).titulo, QStringLiteral("Validar Usuário"));
}

void tst_telasacesso::autorizacaoSenhaErradaLimpaASenha()
{
    TMensagensTeste mensagens;
    TBancoTeste banco;
    montar(banco);
    TfrmUsuarioValidarColetor validar;
    QVERIFY(MostrarAtiva(validar));
    // Wrong password for a valid code: only the password is cleared, focus returns to it, no user
    // is kept and the screen stays open.
    digitar(validar.edtCodigo, validar.edtSenha, QStringLiteral("1"), QStringLiteral("9999"));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Senha inválida!"));
    QVERIFY(validar.edtSenha->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), validar.edtSenha);
    QVERIFY(!validar.tmpUsuario);
    QVERIFY(validar.isVisible());
}

void tst_telasacesso::pesquisaEmBrancoNaoPesquisa()
{
    TBancoTeste banco;
    montar(banco);
    TfrmUsuarioPesquisarColetor pesquisa;
    // Only spaces counts as blank, so the search does not run and the grid stays empty.
    QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("   "));
    pesquisa.btnPesquisar->click();
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), 0);
    pesquisa.edtPesquisar->setText(QStringLiteral("a"));
    pesquisa.btnPesquisar->click();
    // "a" matches all three names, case aside: Ana Operadora, Bruno Inativo and Carla Retaguarda.
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), 3);
    // Hidden columns stay readable for the caller.
    QCOMPARE(pesquisa.modeloPesquisar()->columnCount(), 4);
    // The profile code column is there for callers even though the grid does not show it.
    QVERIFY(pesquisa.cdsPesquisar->indiceCampo(u"cdPerfil") >= 0);
}

QTEST_MAIN(tst_telasacesso)
#include "tst_telasacesso.moc"
