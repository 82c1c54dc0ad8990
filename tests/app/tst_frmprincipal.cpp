/*
 * Tests the collector's main window: its fixed menu tree, the standard action entries that follow
 * the shortcuts the active screen offers, opening screens from menu entries through factories
 * registered with RegistrarTelaMenu, login on first show and on user change, the exit question and
 * the startup checks of launch switch and parameters. TTelaTeste is a screen that records each
 * operation asked of it, and registrarTela registers it under a menu entry name. TAmbiente bundles
 * the platform, message and database doubles with a login factory that answers from a queue. init
 * resets the screen counters and cleanup drops every registration, so each test starts with none;
 * tests register their screens before building the window.
 */
#include "aplicacao.h"
#include "bancoteste.h"
#include "erros.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "frmsobrecoletor.h"
#include "helpers.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "registrotelas.h"
#include "telasteste.h"
#include "usuario.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <deque>

namespace {

// The function every TTelaTeste asks for. The default login user holds it, and users given only
// kFuncaoTela + 1 are refused by screens that check access.
constexpr int kFuncaoTela = 901;

// A task screen that records what the main window asks of it.
class TTelaTeste : public TfrmPadraoColetor
{
public:
    // The static counters let a test count screens the window creates and destroys, including ones
    // it deletes itself later.
    TTelaTeste()
    {
        vgCodigoFuncao = kFuncaoTela;
        ++criadas;
    }
    ~TTelaTeste() override { ++destruidas; }

    void Novo() override { registrar(QStringLiteral("Novo")); }
    void Cancelar() override { registrar(QStringLiteral("Cancelar")); }
    void Pesquisar() override { registrar(QStringLiteral("Pesquisar")); }
    // Counts each call so a test can tell the window ran the check. It throws falhaAcessoSNGPC
    // when that is set, and when mostrarSNGPC is set it shows the SNGPC save entry of the current
    // main window.
    void VerAcessoControlSNGPC() override
    {
        ++verAcessoSNGPC;
        if (!falhaAcessoSNGPC.isEmpty())
            throw EColetor(falhaAcessoSNGPC);
        if (mostrarSNGPC)
            if (auto *janela = dynamic_cast<TfrmPrincipal *>(TJanelaPrincipal::atual()))
                janela->MnSalvarConfSNGPC()->setVisible(true);
    }

    // Public doors into the protected shortcut and editing calls, so tests can drive the screen's
    // state.
    void oferecer(const QList<TAtalhos> &atalhos) { DefinirAtalhos(atalhos); }
    void editar() { Habilitar(); }
    void desabilitar() { Desabilitar(); }

    QStringList chamadas;
    // Left set, every later recorded operation throws with this text.
    QString falha;           // thrown by the next recorded operation
    bool mostrarSNGPC = false;
    QString falhaAcessoSNGPC; // thrown by the check a screen's activation runs
    int verAcessoSNGPC = 0;
    // Read inside SalvarRegistro, so it shows whether BtnAuthorized was set while the save ran,
    // not afterwards.
    bool autorizadoAoSalvar = false;

    static inline int criadas = 0;
    static inline int destruidas = 0;

protected:
    // No history table needed for these checks.
    void IniciarHistorico() override {}
    void SalvarRegistro() override
    {
        if (auto *janela = dynamic_cast<TfrmPrincipal *>(TJanelaPrincipal::atual()))
            autorizadoAoSalvar = janela->BtnAuthorized();
        registrar(QStringLiteral("Salvar"));
    }
    void ExcluirRegistro() override { registrar(QStringLiteral("Excluir")); }

private:
    // The call is recorded before any throw, so a failing operation still shows in chamadas.
    void registrar(const QString &operacao)
    {
        chamadas.append(operacao);
        if (!falha.isEmpty())
            throw EColetor(falha);
    }
};

// The password is set apart from the functions so the default-password tests can give a user
// exactly the default or something else.
std::unique_ptr<TUsuario> novoUsuario(int codigo, const QString &nome, const QString &senha,
                                      const QList<int> &funcoes = {})
{
    std::unique_ptr<TUsuario> usuario = UsuarioTeste(codigo, nome, funcoes);
    usuario->setSenha(senha);
    return usuario;
}

// Registers the stand-in screen for a menu entry.
void registrarTela(const QString &entrada, const QString &instancia = {},
                   std::function<void(TfrmPadraoColetor *)> depoisDeMostrar = {})
{
    TTelaMenu tela;
    // Each call builds a new screen named and titled after its entry, so tests find it by
    // objectName; it starts offering only Pesquisar and Fechar, as an idle screen.
    tela.criar = [entrada]() -> TfrmPadraoColetor * {
        auto *t = new TTelaTeste;
        t->setObjectName(entrada);
        t->setWindowTitle(entrada);
        t->oferecer({aPesquisar, aFechar});
        return t;
    };
    // Entries with the same instancia share one screen, and depoisDeMostrar runs each time the
    // entry shows it, even when the screen is reused.
    tela.instancia = instancia;
    tela.depoisDeMostrar = std::move(depoisDeMostrar);
    RegistrarTelaMenu(entrada, tela);
}

// One test's world: a machine, the message boxes, a database with the
// parameters the window reads, and a login that answers from a queue.
struct TAmbiente
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    // Each login takes the front user; when the queue is empty the factory returns null, as if the
    // operator cancelled.
    std::deque<std::unique_ptr<TUsuario>> logins; // nullptr: the operator cancels
    QList<int> modulosDoLogin;
    // Incremented per insert so every parameter row gets its own code.
    int codigoParametro = 0;

    TAmbiente()
    {
        // The three parameters the window reads. With these values Separação is visible and titled
        // "Separação", and the replenishment entries open.
        parametro(QStringLiteral("separacaocoletor"), QStringLiteral("1"));
        parametro(QStringLiteral("Ativar Conferência Automática"), QStringLiteral("0"));
        parametro(QStringLiteral("ReposicaoColetor"), QStringLiteral("1"));
    }

    // Delete before insert, so calling it again for the same name replaces the value instead of
    // adding a second row.
    void parametro(const QString &nome, const QString &valor)
    {
        banco.executar(QStringLiteral("delete from tbParametro where nmParametro = :n"), {nome});
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (:c, :n, :v)"),
                       {++codigoParametro, nome, valor});
    }
    void semParametro(const QString &nome)
    {
        banco.executar(QStringLiteral("delete from tbParametro where nmParametro = :n"), {nome});
    }

    // The default arguments carry "-zq", the launch switch the window needs to start normally.
    std::unique_ptr<TfrmPrincipal> janela(const QStringList &argumentos = {QStringLiteral("coletor"), QStringLiteral("-zq")})
    {
        auto j = std::make_unique<TfrmPrincipal>(argumentos);
        j->DefinirFabricaLogin([this](int modulo) -> std::unique_ptr<TUsuario> {
            // Each module asked for is recorded, so tests can count how many logins the window
            // started and for which module.
            modulosDoLogin.append(modulo);
            if (logins.empty())
                return nullptr;
            std::unique_ptr<TUsuario> u = std::move(logins.front());
            logins.pop_front();
            return u;
        });
        return j;
    }

    // Shows the window and waits for the first login to finish.
    bool entrar(TfrmPrincipal &j, std::unique_ptr<TUsuario> usuario)
    {
        logins.push_back(std::move(usuario));
        j.show();
        if (!QTest::qWaitForWindowExposed(&j))
            return false;
        // Waits up to five seconds for both: the queue drained and the window holding a user,
        // since the queue empties before the window takes the user.
        return QTest::qWaitFor([&] { return logins.empty() && j.UsuarioLogado(); }, 5000);
    }

    bool entrar(TfrmPrincipal &j) { return entrar(j, novoUsuario(7, QStringLiteral("Operador"), QStringLiteral("s3nh4"), {kFuncaoTela})); }
};

// The six standard action entries, without the SNGPC save entry, which has its own visibility
// rule.
QList<QAction *> acoesPadrao(const TfrmPrincipal &j)
{
    QList<QAction *> acoes;
    for (const char *nome : {"actNovo", "actSalvar", "actCancelar", "actExcluir", "actPesquisar", "actFechar"})
        acoes.append(j.Entrada(QString::fromUtf8(nome)));
    return acoes;
}

// A hidden action always reads as disabled: show it to see what it would be.
bool sngpcHabilitada(const TfrmPrincipal &j)
{
    QAction *sngpc = j.MnSalvarConfSNGPC();
    const bool visivel = sngpc->isVisible();
    // The entry's visibility is put back, so the check leaves the window as it found it.
    sngpc->setVisible(true);
    const bool habilitada = sngpc->isEnabled();
    sngpc->setVisible(visivel);
    return habilitada;
}

QStringList textosDoMenu(const QMenu *menu)
{
    QStringList textos;
    // Each entry reads "objectName=text" and a separator reads "-", so one list compare checks
    // both names and captions.
    for (QAction *a : menu->actions())
        textos.append(a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
    return textos;
}

} // namespace

class tst_frmprincipal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init()
    {
        TTelaTeste::criadas = 0;
        TTelaTeste::destruidas = 0;
    }
    void cleanup() { LimparTelasMenu(); }

    void menuTemTodasAsEntradas();
    void entradaSemTelaFicaDesabilitada();
    void semTelaAcoesDesabilitadas();
    void escNoCancelarOuNoFechar_data();
    void escNoCancelarOuNoFechar();
    void escSemCancelarNemFecharMantemOsAtalhos();
    void escSegueCancelarOuFechar();
    void acoesChamamATelaAtiva_data();
    void acoesChamamATelaAtiva();
    void erroDaAcaoNaCaixaPadrao();
    void fecharTelaEditandoNaoFecha();
    void verificacaoDeAcessoPorEntrada_data();
    void verificacaoDeAcessoPorEntrada();
    void reposicaoDependeDoParametro_data();
    void reposicaoDependeDoParametro();
    void mesmaInstanciaReaproveitada();
    void instanciasDiferentesDaoDuasTelas();
    void telaFechadaEhEsquecida();
    void falhaDepoisDeMostrarDestroiATela();
    void parametrosDaSeparacao_data();
    void parametrosDaSeparacao();
    void parametroAusenteInterrompeACriacao_data();
    void parametroAusenteInterrompeACriacao();
    void chaveDeInicio_data();
    void chaveDeInicio();
    void loginAoMostrar();
    void senhaPadraoPedeNovoLogin_data();
    void senhaPadraoPedeNovoLogin();
    void loginCanceladoEncerraSemPerguntar();
    void perguntaAoSair_data();
    void perguntaAoSair();
    void alterarUsuarioRecusadoComTelaEditando();
    void sairRecusadoComTelaEditando();
    void teclaAbreOMenu_data();
    void teclaAbreOMenu();
    void sobreAbreSemVerificarAcesso();
};

void tst_frmprincipal::menuTemTodasAsEntradas()
{
    TAmbiente amb;
    auto j = amb.janela();
    QCOMPARE(j->windowTitle(), QStringLiteral("Velk WMS - Coletor"));
    const QList<QAction *> topo = j->menuBar()->actions();
    // Three top entries: Menu, Ações and Sair, in that order.
    QCOMPARE(topo.size(), 3);
    QCOMPARE(topo[0]->text(), QStringLiteral("Menu"));
    QCOMPARE(topo[1]->text(), QStringLiteral("Ações"));
    QCOMPARE(topo[2]->text(), QStringLiteral("Sair"));

    const QMenu *menu = topo[0]->menu();
    QStringList principais;
    for (QAction *a : menu->actions())
        principais.append(a->text());
    // Twelve task entries, in alphabetical order.
    QCOMPARE(principais, (QStringList{"Caixa", "Carga", "Endereço", "Entrada", "Equipto Transitável", "Estoque",
                                      "Inventário", "Movimentação", "Produto", "Reposição", "Saída", "Separação"}));
    QCOMPARE(j->Entrada("MnMovimentacao")->text(), QStringLiteral("Movimentação"));
    QCOMPARE(textosDoMenu(j->Entrada("MnMovimentacao")->menu()),
             (QStringList{"MnMudPalletPallet=Mudança: Pallet <-> Pallet",
                          "MnMudFlowrackFlowrack=Mudança: Flowrack <-> Flowrack", "MnMovimentacaoEstoque=Estoque",
                          "MnMovSegregado=Segregado", "MnMovCrossDocking=CrossDocking"}));
    // Indexes 0, 5 and 10 are Caixa, Estoque and Saída in the list above.
    QCOMPARE(textosDoMenu(menu->actions()[0]->menu()),
             (QStringList{"Cadastrar1=Caixa", "RegistrarRetorno1=Registrar Retorno"}));
    QCOMPARE(textosDoMenu(menu->actions()[5]->menu()),
             (QStringList{"MnEstoqConsulta=Consulta", "MnEstoqConf=Conferência de Estoque",
                          "MnChkListInv=CheckList para Inventário"}));
    QCOMPARE(textosDoMenu(menu->actions()[10]->menu()),
             (QStringList{"Conferir2=Sep. Cx Fechada", "RegistrarEmExpedio1=Registrar Vol Em Expedição"}));
    // The two movement modes exist but stay hidden; only the stock movement shows.
    QVERIFY(!j->Entrada("MnMudPalletPallet")->isVisible());
    QVERIFY(!j->Entrada("MnMudFlowrackFlowrack")->isVisible());
    QVERIFY(j->Entrada("MnMovimentacaoEstoque")->isVisible());
    // 26 named entries, and each must resolve to an action of the window.
    QCOMPARE(TfrmPrincipal::EntradasMenu().size(), 26);
    for (const QString &nome : TfrmPrincipal::EntradasMenu())
        QVERIFY2(j->Entrada(nome), qPrintable(nome));

    QCOMPARE(textosDoMenu(topo[1]->menu()),
             (QStringList{"actNovo=Novo", "actSalvar=Salvar", "MnSalvarConfSNGPC=Salvar Conferência c/ SNGPC",
                          "actCancelar=Cancelar", "actExcluir=Excluir", "-", "actPesquisar=Pesquisar", "-",
                          "actFechar=Fechar Tela"}));
    QCOMPARE(textosDoMenu(topo[2]->menu()),
             (QStringList{"AlterarUsurio1=Alterar Usuário", "Sair2=Sair", "-", "Sobre1=Sobre"}));

    QCOMPARE(j->Entrada("actNovo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(j->Entrada("actSalvar")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(j->Entrada("actPesquisar")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(j->Entrada("actPesquisar")->toolTip(), QStringLiteral("Pesquisar/Atualizar"));
    // Cancelar has no key of its own; ESC is given to it or to Fechar depending on what the screen
    // offers.
    QVERIFY(j->Entrada("actCancelar")->shortcut().isEmpty());
    QCOMPARE(j->MnSalvarConfSNGPC()->toolTip(),
             QStringLiteral("Finalizar Conferência, confirmando Impressão de Etiquetas SNGPC"));
    QCOMPARE(j->CodigoModulo(), 3);
    // No authorization is set until an SNGPC save runs.
    QVERIFY(!j->BtnAuthorized());
    // The workstation comes from the test platform and the path is the executable's folder.
    QCOMPARE(j->Estacao(), QStringLiteral("COLETOR-TESTE"));
    QCOMPARE(j->Path(), amb.plataforma.pastaExecutavel());
    QCOMPARE(TJanelaPrincipal::atual(), j.get());
    QVERIFY(amb.mensagens.mostradas.isEmpty());
}

void tst_frmprincipal::entradaSemTelaFicaDesabilitada()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(j->Entrada("Entrada1")->isEnabled());
    QVERIFY(j->Entrada("Entrada1")->isVisible());
    QVERIFY(!j->Entrada("Cadastrar1")->isEnabled());
    QVERIFY(j->Entrada("Cadastrar1")->isVisible());
    // Cadastrar1 has no registered screen: shown but disabled, and AbrirTela returns null for it.
    QVERIFY(!j->AbrirTela(QStringLiteral("Cadastrar1")));
    // Sobre and Sair do not depend on registered screens.
    QVERIFY(j->Entrada("Sobre1")->isEnabled());
    QVERIFY(j->Entrada("Sair2")->isEnabled());
}

void tst_frmprincipal::semTelaAcoesDesabilitadas()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    for (QAction *a : acoesPadrao(*j))
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // With no screen the SNGPC entry is hidden and would still be disabled if shown.
    QVERIFY(!j->MnSalvarConfSNGPC()->isVisible());
    QVERIFY(!sngpcHabilitada(*j));

    // And again once the last screen has gone.
    QVERIFY(amb.entrar(*j));
    TTelaTeste *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    // Offering all six enables all six entries, and the SNGPC entry follows Salvar.
    tela->oferecer({aNovo, aSalvar, aCancelar, aExcluir, aPesquisar, aFechar});
    for (QAction *a : acoesPadrao(*j))
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(sngpcHabilitada(*j));
    tela->oferecer({aFechar});
    j->Entrada("actFechar")->trigger();
    // Closing is deferred, so the destruction is waited for.
    QTRY_COMPARE(TTelaTeste::destruidas, 1);
    // Once the last screen is gone every standard entry goes back to disabled.
    QTRY_VERIFY(!j->Entrada("actFechar")->isEnabled());
    for (QAction *a : acoesPadrao(*j))
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!sngpcHabilitada(*j));
}

void tst_frmprincipal::escNoCancelarOuNoFechar_data()
{
    QTest::addColumn<QList<int>>("lista");
    QTest::addColumn<QString>("comEsc");
    QTest::addColumn<QStringList>("habilitadas");
    // ESC goes to Cancelar whenever the screen offers it, and to Fechar otherwise.
    QTest::addRow("editando") << QList<int>{aSalvar, aCancelar} << "actCancelar"
                              << QStringList{"actSalvar", "actCancelar"};
    QTest::addRow("cancelar e fechar") << QList<int>{aCancelar, aFechar} << "actCancelar"
                                       << QStringList{"actCancelar", "actFechar"};
    QTest::addRow("só fechar") << QList<int>{aFechar} << "actFechar" << QStringList{"actFechar"};
    // An idle screen offering Novo, Excluir, Pesquisar and Fechar gets ESC on Fechar.
    QTest::addRow("ocioso") << QList<int>{aNovo, aExcluir, aPesquisar, aFechar} << "actFechar"
                            << QStringList{"actNovo", "actExcluir", "actPesquisar", "actFechar"};
}

void tst_frmprincipal::escNoCancelarOuNoFechar()
{
    QFETCH(QList<int>, lista);
    QFETCH(QString, comEsc);
    QFETCH(QStringList, habilitadas);
    QList<TAtalhos> atalhos;
    for (int a : lista)
        atalhos.append(static_cast<TAtalhos>(a));
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    const int verAcessoAntes = tela->verAcessoSNGPC;
    tela->oferecer(atalhos);
    // Every change of shortcuts runs the screen's SNGPC access check again.
    QVERIFY(tela->verAcessoSNGPC > verAcessoAntes);

    for (QAction *a : acoesPadrao(*j))
        QCOMPARE(a->isEnabled(), habilitadas.contains(a->objectName()));
    QVERIFY(!j->MnSalvarConfSNGPC()->isVisible());
    // Hidden here, but it would be enabled exactly when Salvar is offered.
    QCOMPARE(sngpcHabilitada(*j), atalhos.contains(aSalvar));
    const QString semEsc = comEsc == QLatin1String("actCancelar") ? QStringLiteral("actFechar") : QStringLiteral("actCancelar");
    QCOMPARE(j->Entrada(comEsc)->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(j->Entrada(semEsc)->shortcut().isEmpty());
}

void tst_frmprincipal::escSemCancelarNemFecharMantemOsAtalhos()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    tela->oferecer({aFechar});
    // Neither Cancelar nor Fechar is offered, so ESC stays where it was, on the now disabled
    // Fechar.
    tela->oferecer({aNovo});
    QVERIFY(!j->Entrada("actFechar")->isEnabled());
    QCOMPARE(j->Entrada("actFechar")->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(j->Entrada("actCancelar")->shortcut().isEmpty());

    // The receiving screen shows the SNGPC entry from VerAcessoControlSNGPC.
    tela->mostrarSNGPC = true;
    tela->oferecer({aSalvar, aCancelar});
    QVERIFY(j->MnSalvarConfSNGPC()->isVisible());
    QVERIFY(j->MnSalvarConfSNGPC()->isEnabled());
    tela->mostrarSNGPC = false;
    tela->oferecer({aFechar});
    // Without the screen showing it again, the entry is hidden at the next change of shortcuts.
    QVERIFY(!j->MnSalvarConfSNGPC()->isVisible());
}

void tst_frmprincipal::escSegueCancelarOuFechar()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->activateWindow();
    // The window must be active for the ESC key click to reach the action's shortcut.
    QVERIFY(QTest::qWaitForWindowActive(j.get()));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    // Editing: ESC reaches "Cancelar".
    tela->editar();
    tela->oferecer({aSalvar, aCancelar});
    // Editing: ESC triggers Cancelar and the screen stays open.
    QTest::keyClick(tela, Qt::Key_Escape);
    QCOMPARE(tela->chamadas, QStringList{QStringLiteral("Cancelar")});
    QCOMPARE(TTelaTeste::destruidas, 0);
    // Idle: ESC reaches "Fechar Tela".
    tela->desabilitar();
    tela->oferecer({aPesquisar, aFechar});
    // Idle: ESC triggers Fechar and the screen is destroyed later.
    QTest::keyClick(tela, Qt::Key_Escape);
    QTRY_COMPARE(TTelaTeste::destruidas, 1);
    QVERIFY(j->Telas().isEmpty());
    QVERIFY(amb.mensagens.mostradas.isEmpty());
}

void tst_frmprincipal::acoesChamamATelaAtiva_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<bool>("autorizado");
    QTest::addRow("Novo") << "actNovo" << "Novo" << false;
    QTest::addRow("Salvar") << "actSalvar" << "Salvar" << false;
    // The SNGPC entry runs the same save as Salvar, but with BtnAuthorized set while it runs, and
    // the flag stays set afterwards.
    QTest::addRow("Salvar c/ SNGPC") << "MnSalvarConfSNGPC" << "Salvar" << true;
    QTest::addRow("Cancelar") << "actCancelar" << "Cancelar" << false;
    QTest::addRow("Excluir") << "actExcluir" << "Excluir" << false;
    QTest::addRow("Pesquisar") << "actPesquisar" << "Pesquisar" << false;
}

void tst_frmprincipal::acoesChamamATelaAtiva()
{
    QFETCH(QString, acao);
    QFETCH(QString, operacao);
    QFETCH(bool, autorizado);
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    tela->oferecer({aNovo, aSalvar, aCancelar, aExcluir, aPesquisar});
    // Excluir asks for confirmation first, so a Yes is queued for it.
    if (operacao == QLatin1String("Excluir"))
        amb.mensagens.respostas.enqueue(TResposta::Sim);
    j->Entrada(acao)->trigger();
    QCOMPARE(tela->chamadas, QStringList{operacao});
    QCOMPARE(tela->autorizadoAoSalvar, autorizado);
    QCOMPARE(j->BtnAuthorized(), autorizado);
    // A success may show boxes, as the Excluir confirmation, but none with the error icon.
    for (const TMensagemMostrada &m : amb.mensagens.mostradas)
        QVERIFY2(m.icone != TIcone::Erro, qPrintable(m.texto));
}

void tst_frmprincipal::erroDaAcaoNaCaixaPadrao()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    tela->falha = QStringLiteral("Endereço inválido!\rVerifique.");
    j->Entrada("actPesquisar")->trigger();
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    const TMensagemMostrada m = amb.mensagens.mostradas[0];
    QCOMPARE(m.titulo, QStringLiteral("Velk WMS - Coletor"));
    // The screen's error text is shown as it is, \r included, in the standard error box with only
    // OK.
    QCOMPARE(m.texto, QStringLiteral("Endereço inválido!\rVerifique."));
    QCOMPARE(m.icone, TIcone::Erro);
    QCOMPARE(m.botoes, TBotoes::Ok);
    // The screen stays as it was.
    QCOMPARE(j->TelaAtiva(), tela);
    QVERIFY(j->Entrada("actPesquisar")->isEnabled());
}

void tst_frmprincipal::fecharTelaEditandoNaoFecha()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *tela = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    tela->editar();
    // While the screen is editing, Fechar does not close it, not even with Fechar offered.
    tela->oferecer({aSalvar, aCancelar, aFechar});
    j->Entrada("actFechar")->trigger();
    // Events are run once so a deferred close would have happened by the checks.
    QCoreApplication::processEvents();
    QCOMPARE(TTelaTeste::destruidas, 0);
    QCOMPARE(j->TelaAtiva(), tela);
    QVERIFY(amb.mensagens.mostradas.isEmpty());
}

void tst_frmprincipal::verificacaoDeAcessoPorEntrada_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("verifica");
    // These seven entries open without the function check; every other entry runs it.
    const QStringList semVerificacao{"MnEndMapeamento", "MnEquiptoLtSeparacao", "MnEquiptoSeparacao",
                                     "MnEstoqConsulta", "MnEstoqConf", "MnChkListInv", "MnSeparacao"};
    for (const QString &e : TfrmPrincipal::EntradasMenu())
        QTest::addRow("%s", qPrintable(e)) << e << !semVerificacao.contains(e);
}

void tst_frmprincipal::verificacaoDeAcessoPorEntrada()
{
    QFETCH(QString, entrada);
    QFETCH(bool, verifica);
    QCOMPARE(TfrmPrincipal::EntradaVerificaAcesso(entrada), verifica);

    TAmbiente amb;
    registrarTela(entrada);
    auto j = amb.janela();
    QAction *acao = j->Entrada(entrada);
    // Logged in without the screen's function.
    QVERIFY(amb.entrar(*j, novoUsuario(8, QStringLiteral("Sem Direito"), QStringLiteral("x"), {kFuncaoTela + 1})));
    if (acao->isVisible()) {
        QVERIFY(acao->isEnabled());
        acao->trigger();
    } else {
        // Hidden entries (the two movement modes) are opened by code only.
        j->AbrirTela(entrada);
    }
    if (verifica) {
        QCOMPARE(amb.mensagens.mostradas.size(), 1);
        QCOMPARE(amb.mensagens.mostradas[0].titulo, TituloAplicacao());
        QCOMPARE(amb.mensagens.mostradas[0].texto,
                 QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
        QCOMPARE(amb.mensagens.mostradas[0].icone, TIcone::Erro);
        // The check needs the screen's function code, so the screen is built first and destroyed
        // on refusal, and no screen is left active.
        QCOMPARE(TTelaTeste::criadas, 1);
        QCOMPARE(TTelaTeste::destruidas, 1);
        QVERIFY(j->Telas().isEmpty());
        QVERIFY(!j->TelaAtiva());
        QVERIFY(!j->Entrada("actFechar")->isEnabled());
    } else {
        QVERIFY(amb.mensagens.mostradas.isEmpty());
        QCOMPARE(j->Telas().size(), 1);
        QCOMPARE(j->TelaAtiva()->objectName(), entrada);
        // An accepted screen opens maximized in the screen area.
        QVERIFY(j->AreaTelas()->currentSubWindow()->isMaximized());
        QVERIFY(j->Entrada("actFechar")->isEnabled());
    }
}

void tst_frmprincipal::reposicaoDependeDoParametro_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("erro");
    for (const char *e : {"MnReposicaoColeta", "MnReposicaoFinalizacao"}) {
        // Only "0" blocks replenishment, "1" and "2" open it, and a missing row gives the
        // parameter-not-found error.
        QTest::addRow("%s 0", e) << e << "0" << "Processo não ativado...\rSolicite ao Gestor.";
        QTest::addRow("%s 1", e) << e << "1" << QString();
        QTest::addRow("%s 2", e) << e << "2" << QString();
        QTest::addRow("%s ausente", e) << e << QString() << "Parâmetro \"ReposicaoColetor\" não encontrado!";
    }
}

void tst_frmprincipal::reposicaoDependeDoParametro()
{
    QFETCH(QString, entrada);
    QFETCH(QString, valor);
    QFETCH(QString, erro);
    TAmbiente amb;
    registrarTela(entrada);
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    // The value changes after the window is built and logged in, so the entry reads it on each
    // trigger.
    if (valor.isNull())
        amb.semParametro(QStringLiteral("ReposicaoColetor"));
    else
        amb.parametro(QStringLiteral("ReposicaoColetor"), valor);
    j->Entrada(entrada)->trigger();
    if (erro.isEmpty()) {
        QVERIFY(amb.mensagens.mostradas.isEmpty());
        QCOMPARE(j->Telas().size(), 1);
    } else {
        QCOMPARE(amb.mensagens.mostradas.size(), 1);
        QCOMPARE(amb.mensagens.mostradas[0].titulo, TituloAplicacao());
        QCOMPARE(amb.mensagens.mostradas[0].texto, erro);
        QCOMPARE(amb.mensagens.mostradas[0].icone, TIcone::Erro);
        // Unlike the function check, this one runs before any screen is created.
        QCOMPARE(TTelaTeste::criadas, 0);
        QVERIFY(j->Telas().isEmpty());
    }
}

void tst_frmprincipal::mesmaInstanciaReaproveitada()
{
    TAmbiente amb;
    QStringList paginas;
    // Both entries share instancia "estoque", so they must share one screen while each runs its
    // own after-show step.
    registrarTela(QStringLiteral("MnEstoqConsulta"), QStringLiteral("estoque"),
                  [&paginas](TfrmPadraoColetor *) { paginas.append(QStringLiteral("TbConsulta")); });
    registrarTela(QStringLiteral("MnEstoqConf"), QStringLiteral("estoque"),
                  [&paginas](TfrmPadraoColetor *) { paginas.append(QStringLiteral("TbConferencia")); });
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->Entrada("MnEstoqConsulta")->trigger();
    TfrmPadraoColetor *primeira = j->TelaAtiva();
    QVERIFY(primeira);
    j->Entrada("MnEstoqConf")->trigger();
    QCOMPARE(j->TelaAtiva(), primeira);
    j->Entrada("MnEstoqConsulta")->trigger();
    QCOMPARE(j->TelaAtiva(), primeira);
    QCOMPARE(TTelaTeste::criadas, 1);
    QCOMPARE(j->Telas().size(), 1);
    // The after-show step of the chosen entry runs on every trigger, reuse included.
    QCOMPARE(paginas, (QStringList{"TbConsulta", "TbConferencia", "TbConsulta"}));
}

void tst_frmprincipal::instanciasDiferentesDaoDuasTelas()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Carregar1"));
    registrarTela(QStringLiteral("Conferir1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->Entrada("Carregar1")->trigger();
    TfrmPadraoColetor *carregar = j->TelaAtiva();
    j->Entrada("Conferir1")->trigger();
    TfrmPadraoColetor *conferir = j->TelaAtiva();
    QVERIFY(carregar && conferir);
    QVERIFY(carregar != conferir);
    QCOMPARE(j->Telas().size(), 2);
    // Back to the first: the same screen comes forward.
    j->Entrada("Carregar1")->trigger();
    QCOMPARE(j->TelaAtiva(), carregar);
    QCOMPARE(TTelaTeste::criadas, 2);
    // A check that fails while a screen comes forward (the database gone)
    // is shown; the program goes on.
    static_cast<TTelaTeste *>(conferir)->falhaAcessoSNGPC = QStringLiteral("Sem conexão com o servidor.");
    j->Entrada("Conferir1")->trigger();
    // The screen still comes forward; the error only shows as a box.
    QCOMPARE(j->TelaAtiva(), conferir);
    QCOMPARE(amb.mensagens.ultimoTexto(), QStringLiteral("Sem conexão com o servidor."));
}

void tst_frmprincipal::telaFechadaEhEsquecida()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->Entrada("Entrada1")->trigger();
    QVERIFY(j->TelaAtiva());
    j->Entrada("actFechar")->trigger();
    QTRY_COMPARE(TTelaTeste::destruidas, 1);
    // A closed screen is forgotten, so the entry creates a new one.
    j->Entrada("Entrada1")->trigger();
    QCOMPARE(TTelaTeste::criadas, 2);
    QCOMPARE(j->Telas().size(), 1);
    // A screen that closes itself goes too.
    j->TelaAtiva()->close();
    QTRY_COMPARE(TTelaTeste::destruidas, 2);
    QTRY_VERIFY(j->Telas().isEmpty());
    // A screen closing itself is dropped as well, and the Fechar entry goes back to disabled.
    QTRY_VERIFY(!j->Entrada("actFechar")->isEnabled());
    j->Entrada("Entrada1")->trigger();
    QCOMPARE(TTelaTeste::criadas, 3);
}

void tst_frmprincipal::falhaDepoisDeMostrarDestroiATela()
{
    TAmbiente amb;
    bool falhar = true;
    // A throw from the after-show step must undo the opening.
    registrarTela(QStringLiteral("MnInventario"), {}, [&falhar](TfrmPadraoColetor *) {
        if (falhar)
            throw EColetor(QStringLiteral("Nenhum inventário aberto."));
    });
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->Entrada("MnInventario")->trigger();
    QCOMPARE(amb.mensagens.ultimoTexto(), QStringLiteral("Nenhum inventário aberto."));
    QCOMPARE(amb.mensagens.mostradas.last().titulo, TituloAplicacao());
    // The failed screen is destroyed and not kept, so the next trigger creates it again.
    QCOMPARE(TTelaTeste::destruidas, 1);
    QVERIFY(j->Telas().isEmpty());
    falhar = false;
    j->Entrada("MnInventario")->trigger();
    QCOMPARE(TTelaTeste::criadas, 2);
    QCOMPARE(j->Telas().size(), 1);
}

void tst_frmprincipal::parametrosDaSeparacao_data()
{
    QTest::addColumn<QString>("separacao");
    QTest::addColumn<QString>("automatica");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<QString>("texto");
    // separacaocoletor "1" shows the entry and any other value, "2" included, hides it; the
    // automatic conference "1" changes its caption and any other value, empty included, keeps
    // "Separação".
    QTest::addRow("1/1") << "1" << "1" << true << "Separação/Conferência (Consolidado)";
    QTest::addRow("1/0") << "1" << "0" << true << "Separação";
    QTest::addRow("0/1") << "0" << "1" << false << "Separação/Conferência (Consolidado)";
    QTest::addRow("0/0") << "0" << "0" << false << "Separação";
    QTest::addRow("2/vazio") << "2" << "" << false << "Separação";
}

void tst_frmprincipal::parametrosDaSeparacao()
{
    QFETCH(QString, separacao);
    QFETCH(QString, automatica);
    QFETCH(bool, visivel);
    QFETCH(QString, texto);
    TAmbiente amb;
    amb.parametro(QStringLiteral("separacaocoletor"), separacao);
    amb.parametro(QStringLiteral("Ativar Conferência Automática"), automatica);
    auto j = amb.janela();
    // Read while the window is built, with no login needed.
    QCOMPARE(j->Entrada("MnSeparacao")->isVisible(), visivel);
    QCOMPARE(j->Entrada("MnSeparacao")->text(), texto);
    QVERIFY(amb.mensagens.mostradas.isEmpty());
}

void tst_frmprincipal::parametroAusenteInterrompeACriacao_data()
{
    QTest::addColumn<QString>("ausente");
    QTest::addRow("separacaocoletor") << "separacaocoletor";
    QTest::addRow("conferência automática") << "Ativar Conferência Automática";
}

void tst_frmprincipal::parametroAusenteInterrompeACriacao()
{
    QFETCH(QString, ausente);
    TAmbiente amb;
    amb.semParametro(ausente);
    // Without the launch switch: the check is one of the steps that do not run.
    auto j = amb.janela({QStringLiteral("coletor")});
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    QCOMPARE(amb.mensagens.mostradas[0].titulo, TituloAplicacao());
    QCOMPARE(amb.mensagens.mostradas[0].texto, QStringLiteral("Parâmetro \"%1\" não encontrado!").arg(ausente));
    QCOMPARE(amb.mensagens.mostradas[0].icone, TIcone::Erro);
    // deveEncerrar stays false even without -zq, so the parameter failure stops the remaining
    // startup steps before the switch check; workstation and version stay empty.
    QVERIFY(!j->deveEncerrar());
    QVERIFY(j->LblVersao()->text().isEmpty());
    QVERIFY(j->Estacao().isEmpty());
    // The menu is there all the same.
    QVERIFY(j->Entrada("MnSeparacao"));
    QVERIFY(j->Entrada("actFechar"));
}

void tst_frmprincipal::chaveDeInicio_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("aceita");
    // Only the first argument after the program counts, and only as lowercase "-zq"; more
    // arguments after it are allowed.
    QTest::addRow("sem argumento") << QStringList{"coletor"} << false;
    QTest::addRow("outra chave") << QStringList{"coletor", "-x"} << false;
    QTest::addRow("maiúsculas") << QStringList{"coletor", "-ZQ"} << false;
    QTest::addRow("segunda posição") << QStringList{"coletor", "-x", "-zq"} << false;
    QTest::addRow("-zq") << QStringList{"coletor", "-zq"} << true;
    QTest::addRow("-zq e mais") << QStringList{"coletor", "-zq", "-x"} << true;
}

void tst_frmprincipal::chaveDeInicio()
{
    QFETCH(QStringList, argumentos);
    QFETCH(bool, aceita);
    TAmbiente amb;
    auto j = amb.janela(argumentos);
    QCOMPARE(j->deveEncerrar(), !aceita);
    if (aceita) {
        QVERIFY(amb.mensagens.mostradas.isEmpty());
        // The version label is filled only after the switch is accepted.
        QCOMPARE(j->LblVersao()->text(), QStringLiteral("Versão: ") + GetFileVersionText());
    } else {
        QCOMPARE(amb.mensagens.mostradas.size(), 1);
        // The switch error uses the title "Erro", not the application title.
        QCOMPARE(amb.mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
        QCOMPARE(amb.mensagens.mostradas[0].texto,
                 QStringLiteral("Operação não permitida!\rEste aplicativo deve ser executado através do atualizador da Velk."));
        QCOMPARE(amb.mensagens.mostradas[0].icone, TIcone::Erro);
        QVERIFY(j->LblVersao()->text().isEmpty());
    }
    // Workstation and folder are set before the check.
    QCOMPARE(j->Estacao(), QStringLiteral("COLETOR-TESTE"));
}

void tst_frmprincipal::loginAoMostrar()
{
    TAmbiente amb;
    auto j = amb.janela();
    // Building the window logs no one in; the first show asks once, for module 3.
    QVERIFY(!j->UsuarioLogado());
    QVERIFY(amb.modulosDoLogin.isEmpty());
    QVERIFY(amb.entrar(*j, novoUsuario(5, QStringLiteral("Maria"), QStringLiteral("abc"))));
    QCOMPARE(amb.modulosDoLogin, QList<int>{3});
    QCOMPARE(j->UsuarioLogado()->Nome(), QStringLiteral("Maria"));
    QCOMPARE(j->LblUser()->text(), QStringLiteral("Usuário: Maria"));
    // The user label is right-aligned.
    QCOMPARE(j->LblUser()->alignment() & Qt::AlignRight, Qt::AlignRight);
    // Showing again does not log in again.
    j->hide();
    j->show();
    QCoreApplication::processEvents();
    QCOMPARE(amb.modulosDoLogin.size(), 1);
    QVERIFY(amb.mensagens.mostradas.isEmpty());
}

void tst_frmprincipal::senhaPadraoPedeNovoLogin_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("padrao");
    // Without Coletor.ini the default password is "123"; SenhaPadrao under [Seguranca] replaces
    // it.
    QTest::addRow("sem Coletor.ini") << QByteArray() << "123";
    QTest::addRow("SenhaPadrao do Coletor.ini") << QByteArray("[Seguranca]\nSenhaPadrao=v3k\n") << "v3k";
}

void tst_frmprincipal::senhaPadraoPedeNovoLogin()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, padrao);
    TAmbiente amb;
    if (!ini.isEmpty()) {
        QFile f(amb.plataforma.pastaExecutavel() + QStringLiteral("Coletor.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    QCOMPARE(TfrmPrincipal::SenhaPadrao(), padrao);
    auto j = amb.janela();
    // The first login uses exactly the default password and the second does not, so one warning
    // and a second login are expected.
    amb.logins.push_back(novoUsuario(5, QStringLiteral("Novato"), padrao));
    amb.logins.push_back(novoUsuario(6, QStringLiteral("Veterano"), padrao + QStringLiteral("x")));
    j->show();
    QTRY_COMPARE(amb.modulosDoLogin.size(), 2);
    // Only the first-use warning is shown, titled "Alterar Senha", with the warning icon.
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    const TMensagemMostrada m = amb.mensagens.mostradas[0];
    QCOMPARE(m.titulo, QStringLiteral("Alterar Senha"));
    QCOMPARE(m.texto, QStringLiteral("Você está usando o sistema pela primeira vez.\rProcure um computador próximo e "
                                     "altere a senha padrão antes usar o coletor"));
    QCOMPARE(m.icone, TIcone::Aviso);
    QCOMPARE(j->UsuarioLogado()->Nome(), QStringLiteral("Veterano"));
    QTRY_COMPARE(j->LblUser()->text(), QStringLiteral("Usuário: Veterano"));
    QVERIFY(!j->deveEncerrar());
}

void tst_frmprincipal::loginCanceladoEncerraSemPerguntar()
{
    TAmbiente amb;
    auto j = amb.janela();
    QSignalSpy encerrar(j.get(), &TfrmPrincipal::encerrar);
    amb.logins.push_back(novoUsuario(5, QStringLiteral("Novato"), QStringLiteral("123")));
    // After the default-password warning, the second login is cancelled.
    amb.logins.push_back(nullptr);
    j->show();
    // Cancelling the login ends the program: the window hides, no user stays and no exit question
    // is asked.
    QTRY_COMPARE(encerrar.size(), 1);
    QCOMPARE(amb.modulosDoLogin.size(), 2);
    // The first-use box only: no exit question.
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    QCOMPARE(amb.mensagens.mostradas[0].titulo, QStringLiteral("Alterar Senha"));
    QVERIFY(j->deveEncerrar());
    QVERIFY(!j->isVisible());
    QVERIFY(!j->UsuarioLogado());
}

void tst_frmprincipal::perguntaAoSair_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("sim");
    QTest::addRow("fechar, Não") << "fechar" << false;
    QTest::addRow("fechar, Sim") << "fechar" << true;
    QTest::addRow("Sair2, Não") << "Sair2" << false;
    QTest::addRow("Sair2, Sim") << "Sair2" << true;
}

void tst_frmprincipal::perguntaAoSair()
{
    QFETCH(QString, como);
    QFETCH(bool, sim);
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    j->Entrada("Entrada1")->trigger();
    QSignalSpy encerrar(j.get(), &TfrmPrincipal::encerrar);
    // The answer is queued before the question is asked.
    amb.mensagens.respostas.enqueue(sim ? TResposta::Sim : TResposta::Nao);
    if (como == QLatin1String("Sair2"))
        j->Entrada("Sair2")->trigger();
    else
        j->close();
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    const TMensagemMostrada m = amb.mensagens.mostradas[0];
    QCOMPARE(m.titulo, QStringLiteral("Sair"));
    QCOMPARE(m.texto, QStringLiteral("Deseja SAIR do Velk WMS?"));
    QCOMPARE(m.icone, TIcone::Pergunta);
    QCOMPARE(m.botoes, TBotoes::SimNao);
    // Yes hides the window, ends the program and clears the user; No leaves everything as it was.
    QCOMPARE(j->isVisible(), !sim);
    QCOMPARE(j->deveEncerrar(), sim);
    QCOMPARE(encerrar.size(), sim ? 1 : 0);
    QCOMPARE(j->UsuarioLogado() != nullptr, !sim);
    // Screens go once the event loop comes back.
    QTRY_COMPARE(j->Telas().size(), sim ? 0 : 1);
}

void tst_frmprincipal::alterarUsuarioRecusadoComTelaEditando()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    registrarTela(QStringLiteral("MnInventario"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j, novoUsuario(1, QStringLiteral("Primeiro"), QStringLiteral("a"), {kFuncaoTela})));
    auto *editando = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(editando);
    editando->editar();
    editando->oferecer({aSalvar, aCancelar});
    // A second screen is opened so the one being edited is no longer active.
    QVERIFY(j->AbrirTela(QStringLiteral("MnInventario")));
    QCOMPARE(j->Telas().size(), 2);

    // Nobody else logs in while a screen holds what the first one typed:
    // the screen comes forward and the operator is told why.
    amb.logins.push_back(novoUsuario(2, QStringLiteral("Segundo"), QStringLiteral("b"), {kFuncaoTela}));
    j->Entrada("AlterarUsurio1")->trigger();
    // The login factory is never called while a screen is editing.
    QCOMPARE(amb.modulosDoLogin.size(), 1);
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    QCOMPARE(amb.mensagens.mostradas[0].texto,
             QStringLiteral("Existe uma tela em digitação. Salve ou cancele antes de alterar o usuário."));
    QCOMPARE(amb.mensagens.mostradas[0].icone, TIcone::Erro);
    // The editing screen comes forward.
    QCOMPARE(j->TelaAtiva(), editando);
    QCOMPARE(j->Telas().size(), 2);
    QCOMPARE(j->UsuarioLogado()->Nome(), QStringLiteral("Primeiro"));
    QCOMPARE(j->LblUser()->text(), QStringLiteral("Usuário: Primeiro"));

    // Done with the typing, the change goes through and every screen closes.
    editando->desabilitar();
    j->Entrada("AlterarUsurio1")->trigger();
    QTRY_COMPARE(TTelaTeste::destruidas, 2);
    QVERIFY(j->Telas().isEmpty());
    QCOMPARE(j->UsuarioLogado()->Nome(), QStringLiteral("Segundo"));
    QCOMPARE(j->LblUser()->text(), QStringLiteral("Usuário: Segundo"));
    auto *nova = j->AbrirTela(QStringLiteral("MnInventario"));
    QVERIFY(nova);
    // A screen opened after the change gets the new user.
    QCOMPARE(nova->Usuario()->Nome(), QStringLiteral("Segundo"));
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
}

void tst_frmprincipal::sairRecusadoComTelaEditando()
{
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    registrarTela(QStringLiteral("MnInventario"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    auto *editando = dynamic_cast<TTelaTeste *>(j->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(editando);
    editando->editar();
    QVERIFY(j->AbrirTela(QStringLiteral("MnInventario")));
    QSignalSpy encerrar(j.get(), &TfrmPrincipal::encerrar);
    j->Entrada("Sair2")->trigger();
    // The only box is the typing warning, so the exit question is never asked.
    QCOMPARE(amb.mensagens.mostradas.size(), 1);
    QCOMPARE(amb.mensagens.mostradas[0].texto,
             QStringLiteral("Existe uma tela em digitação. Salve ou cancele antes de sair."));
    QCOMPARE(j->TelaAtiva(), editando);
    QVERIFY(j->isVisible());
    QCOMPARE(encerrar.size(), 0);
    QCOMPARE(j->Telas().size(), 2);
}

void tst_frmprincipal::teclaAbreOMenu_data()
{
    QTest::addColumn<bool>("alt");
    QTest::newRow("F10") << false;
    QTest::newRow("Alt") << true;
}

// A terminal without a touch screen opens a task from the keyboard.
void tst_frmprincipal::teclaAbreOMenu()
{
    QFETCH(bool, alt);
    TAmbiente amb;
    registrarTela(QStringLiteral("Entrada1"));
    auto j = amb.janela();
    QVERIFY(amb.entrar(*j));
    QVERIFY(QTest::qWaitForWindowActive(j.get()));
    // Keys go to the focused widget if any, else to the window itself.
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : j.get();
    if (alt) {
        // A lone Alt press and release opens the menu as F10 does.
        QTest::keyPress(alvo, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(alvo, Qt::Key_Alt);
    } else {
        QTest::keyClick(alvo, Qt::Key_F10);
    }
    QMenu *menu = j->Entrada("Menu1")->menu();
    // The popup must be the task menu under Menu1.
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    // The captions stay as they are: no accelerator marks.
    QCOMPARE(j->Entrada("Menu1")->text(), QStringLiteral("Menu"));
    // Arrows and Enter choose: "Entrada" is the fourth entry of the menu.
    QAction *entrada = j->Entrada("Entrada1");
    menu->setActiveAction(entrada);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(j->TelaAtiva() != nullptr);
    QCOMPARE(j->TelaAtiva()->objectName(), QStringLiteral("Entrada1"));
    // ESC closes a menu opened again.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : j.get(), Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    // ESC closes the menu and leaves no popup open.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void tst_frmprincipal::sobreAbreSemVerificarAcesso()
{
    TAmbiente amb;
    auto j = amb.janela();
    // This user has no functions at all, yet Sobre opens without any access check.
    QVERIFY(amb.entrar(*j, novoUsuario(8, QStringLiteral("Sem Direito"), QStringLiteral("x"))));
    j->Entrada("Sobre1")->trigger();
    TfrmPadraoColetor *sobre = j->TelaAtiva();
    QVERIFY(qobject_cast<TfrmSobreColetor *>(sobre));
    QVERIFY(j->AreaTelas()->currentSubWindow()->isMaximized());
    QVERIFY(j->Entrada("actFechar")->isEnabled());
    // The about screen offers only Fechar.
    QVERIFY(!j->Entrada("actNovo")->isEnabled());
    j->Entrada("Sobre1")->trigger();
    // Triggering Sobre again brings the same screen forward instead of making a second one.
    QCOMPARE(j->TelaAtiva(), sobre);
    QCOMPARE(j->Telas().size(), 1);
    QVERIFY(amb.mensagens.mostradas.isEmpty());
    j->Entrada("actFechar")->trigger();
    QTRY_VERIFY(j->Telas().isEmpty());
}

QTEST_MAIN(tst_frmprincipal)
#include "tst_frmprincipal.moc"
