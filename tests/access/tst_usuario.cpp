/*
 * Checks TUsuario against a seeded database: reading a user with profile, status and functions,
 * validating access to a module with a password, checking functions, searching users and
 * describing the database server. montar builds the data so each case differs in one thing: a
 * module through the profile or given personally, a function through both, an inactive user, and a
 * password that differs only in case. Each test builds its own TBancoTeste and seeds it again.
 */
#include "acessoteste.h"
#include "bancoteste.h"
#include "erros.h"
#include "usuario.h"

#include "erroteste.h"

#include <QTest>

using namespace AcessoTeste;

namespace {
// Operators (profile 1) have the collector through their profile; the back
// office (profile 2) does not.
void montar(TBancoTeste &banco)
{
    criarStatus(banco);
    criarPerfil(banco, 1, QStringLiteral("Operador"));
    criarPerfil(banco, 2, QStringLiteral("Retaguarda"));
    moduloAoPerfil(banco, 1, 3);
    // Profile 2 gets module 1 only, so its users reach module 3 only through a personal grant.
    moduloAoPerfil(banco, 2, 1);
    criarFuncoes(banco, {14, 25, 79});
    concederAoPerfil(banco, 1, {14, 25});
    concederAoPerfil(banco, 2, {79});
    criarUsuario(banco, 1, QStringLiteral("Ana Operadora"), QStringLiteral("1234"), 1);
    criarUsuario(banco, 2, QStringLiteral("Bruno Inativo"), QStringLiteral("senha"), 1, 2);
    criarUsuario(banco, 3, QStringLiteral("Carla Retaguarda"), QStringLiteral("abc"), 2);
    // User 4 is in profile 2 and gets module 3 personally below; its password has upper and lower
    // case for the case test.
    criarUsuario(banco, 4, QStringLiteral("Davi Avulso"), QStringLiteral("Xy9"), 2);
    // User 12 shares the "Ana" prefix with user 1 and its code starts with 1, which the search
    // rows rely on.
    criarUsuario(banco, 12, QStringLiteral("Ana Clara"), QStringLiteral("1"), 1);
    moduloAoUsuario(banco, 4, 3);
    // User 1 gets 14 personally as well, on top of the 14 and 25 of profile 1, so the function
    // list must drop the repeat.
    concederAoUsuario(banco, 1, {14});
}
} // namespace

class tst_usuario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void pegarUsuarioLeTudo();
    void funcoesSemRepeticao();
    void usuarioInexistente();
    void validarAcesso_data();
    void validarAcesso();
    void pesquisar_data();
    void pesquisar();
    void validarFuncaoSoPeloPerfil();
    void serverBDDizOndeEsta();
};

void tst_usuario::pegarUsuarioLeTudo()
{
    TBancoTeste banco;
    montar(banco);
    const auto u = TUsuario::PegarUsuario(1);
    QCOMPARE(u->Codigo(), 1);
    QCOMPARE(u->Nome(), QStringLiteral("Ana Operadora"));
    QCOMPARE(u->Senha(), QStringLiteral("1234"));
    QCOMPARE(u->Perfil().Codigo(), 1);
    QCOMPARE(u->Perfil().Nome(), QStringLiteral("Operador"));
    QCOMPARE(u->Status().Codigo(), 1);
    QCOMPARE(u->Status().Nome(), QStringLiteral("Ativo"));
    // 25 comes only through profile 1; 79 belongs to profile 2 and so is missing.
    QVERIFY(u->TemFuncao(25));
    QVERIFY(!u->TemFuncao(79));
    QVERIFY(TUsuario::ValidarAcessoUserFunction(*u, 14));
}

void tst_usuario::funcoesSemRepeticao()
{
    TBancoTeste banco;
    montar(banco);
    // 14 comes from the profile and personally: listed once.
    const auto u = TUsuario::PegarUsuario(1);
    // Profile 1 gives 14 and 25 and the personal grant repeats 14: three grants, two distinct
    // functions.
    QCOMPARE(u->Funcoes().quantidade(), 2);
    const auto avulso = TUsuario::PegarUsuario(4);
    // User 4 has only what profile 2 gives: function 79.
    QCOMPARE(avulso->Funcoes().quantidade(), 1);
    QCOMPARE(avulso->Funcoes().inteiro(0, u"cdFuncao"), 79);
}

void tst_usuario::usuarioInexistente()
{
    TBancoTeste banco;
    montar(banco);
    // PegarUsuario throws for a code with no user; MensagemDeErro returns the text of the error.
    QCOMPARE(MensagemDeErro([] { TUsuario::PegarUsuario(99); }), QStringLiteral("Usuário não encontrado!"));
}

void tst_usuario::validarAcesso_data()
{
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("erro");
    QTest::addRow("operador") << 1 << "1234" << "";
    QTest::addRow("senha errada") << 1 << "4321" << "Senha inválida!";
    // "Xy9" stored and "xy9" typed are refused: the password comparison keeps case.
    QTest::addRow("senha difere na caixa") << 4 << "xy9" << "Senha inválida!";
    QTest::addRow("inativo") << 2 << "senha"
                             << "Usuário inativo!\rO usuário informado está com o seu acesso inativado!";
    // With both wrong, the password is reported first, so the status is only told to someone with
    // the right password.
    QTest::addRow("inativo com senha errada: senha primeiro") << 2 << "errada" << "Senha inválida!";
    QTest::addRow("sem módulo") << 3 << "abc"
                                << "Acesso não permitido!\rO usuário informado não tem permissão para acessar este Módulo.";
    // Profile 2 lacks module 3, but user 4's personal module grant lets the access through.
    QTest::addRow("módulo só pessoal") << 4 << "Xy9" << "";
}

void tst_usuario::validarAcesso()
{
    QFETCH(int, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    const auto u = TUsuario::PegarUsuario(usuario);
    // Every row asks for module 3; an empty expected text means ValidarAcesso threw nothing.
    QCOMPARE(MensagemDeErro([&] { u->ValidarAcesso(3, senha); }), erro);
}

void tst_usuario::pesquisar_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QList<int>>("esperados");
    // Blank code and a blank name of spaces list everyone, ordered by name: Ana Clara (12), Ana
    // Operadora (1), Bruno, Carla, Davi.
    QTest::addRow("todos") << "" << "  " << QList<int>{12, 1, 2, 3, 4};
    // A plain code matches only itself: "1" gives user 1, not 12.
    QTest::addRow("código exato") << "1" << "" << QList<int>{1};
    // "%" works as a wildcard: "1%" gives codes 1 and 12, again in name order.
    QTest::addRow("código com %%") << "1%" << "" << QList<int>{12, 1};
    // "ANA" matches both Anas in any case; no other name contains "ana".
    QTest::addRow("nome em qualquer parte, sem caixa") << "" << "ANA" << QList<int>{12, 1};
    QTest::addRow("nome inexistente") << "" << "zzz" << QList<int>{};
}

void tst_usuario::pesquisar()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QList<int>, esperados);
    TBancoTeste banco;
    montar(banco);
    const TDataPacket p = TUsuario::Pesquisar(codigo, nome);
    QList<int> codigos;
    for (int i = 0; i < p.quantidade(); ++i)
        codigos.append(int(p.inteiro(i, u"cdUsuario")));
    QCOMPARE(codigos, esperados);
    if (!p.vazio()) {
        // Profile and status names come with each row, joined from their own tables.
        QVERIFY(p.indiceCampo(u"nmPerfil") >= 0);
        QVERIFY(p.indiceCampo(u"nmUsuarioStatus") >= 0);
        // The stored passwords never go to the terminal with a search.
        QCOMPARE(p.indiceCampo(u"Senha"), -1);
    }
}

void tst_usuario::validarFuncaoSoPeloPerfil()
{
    TBancoTeste banco;
    montar(banco);
    // The first argument acts as a profile code: 2 is true only because profile 2 holds 79, as
    // user 2 is in profile 1.
    QVERIFY(TUsuario::ValidarFuncao(2, 79));
    QVERIFY(!TUsuario::ValidarFuncao(1, 79));
    concederAoUsuario(banco, 1, {79});
    // A personal grant of 79 to user 1 leaves the answer for 1 unchanged.
    QVERIFY(!TUsuario::ValidarFuncao(1, 79));
}

void tst_usuario::serverBDDizOndeEsta()
{
    TBancoTeste banco;
    const QString texto = TUsuario::ServerBD();
    // The text starts with "Servidor: ", spans three lines and names the database in use.
    QVERIFY(texto.startsWith(QStringLiteral("Servidor: ")));
    QCOMPARE(texto.count(QLatin1Char('\n')), 2);
    QVERIFY(texto.contains(TBancoTeste::postgresql() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")));
}

QTEST_GUILESS_MAIN(tst_usuario)
#include "tst_usuario.moc"
