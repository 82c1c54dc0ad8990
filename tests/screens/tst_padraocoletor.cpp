/*
 * Tests the base collector screen TfrmPadraoColetor with Qt Test, driving it through
 * TfrmTesteColetor. That subclass records which overridable steps the base calls, and how many
 * message boxes were already shown when each step ran, so each test can check the order of steps.
 * Each test builds its helper objects on the stack, and builds them before the screen it creates,
 * so the screen can read them at construction. Screens are held by TDono, because a screen may
 * delete itself when it closes. cleanup runs after every test: it resets the authorisation
 * callback and fails the test if any top-level window is left. Replacements for the global
 * operator new and operator delete let the authorisation test see when the authorising user is
 * freed.
 */
#include "aplicacao.h"
#include "bancoteste.h"
#include "erros.h"
#include "frmaguardecoletor.h"
#include "frmconferidocoletor.h"
#include "frmpadraocoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "logger.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"
#include "validacao.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <new>

// TUsuario has no virtual destructor, so the release of the authorising
// user is seen by watching its address go through the global delete.
namespace {
// Address that operator delete watches. It is set by the authorisation callback in
// validarPermissaoAutorizada. While it is nullptr nothing matches, because operator delete also
// requires a non-null pointer.
const void *g_vigiado = nullptr;
// Becomes true once the watched address reaches operator delete. The test resets it before each
// use and reads it right after the call it checks.
bool g_vigiadoLiberado = false;
} // namespace

// Replaces the global allocation function for the whole test program. A size of zero is raised to
// 1, so a zero-byte request still gets its own non-null block. A failed malloc throws
// std::bad_alloc, as the standard form does. The default array forms forward to this one.
void *operator new(std::size_t tamanho)
{
    if (void *p = std::malloc(tamanho ? tamanho : 1))
        return p;
    throw std::bad_alloc();
}

// The pointer is compared before it is freed. A later allocation may reuse the same address, which
// is why the test clears g_vigiado straight after reading the flag.
void operator delete(void *p) noexcept
{
    if (p && p == g_vigiado)
        g_vigiadoLiberado = true;
    std::free(p);
}

// Sized deallocation forwards to the unsized form, so deletes the compiler emits with a size also
// pass the check.
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

// Lets TResposta be a QTest data column, so the test can add rows of it and read them back with
// QFETCH.
Q_DECLARE_METATYPE(TResposta)

namespace {
// The function code the test screen reports as its own. ValidarAcesso and the permission tests
// compare a user's function list against it.
constexpr int FuncaoTela = 40;
// A second code, distinct from FuncaoTela, asked of ValidarPermissao so the test user's own screen
// code does not grant it.
constexpr int FuncaoSensivel = 77;
// Expected texts are compared exactly, including the \r line separators the base puts between
// sentences.
const QString MsgSemPermissao = QStringLiteral("Operação abortada!\rUsuário sem permissão.");
const QString MsgPerguntaAutorizacao =
    QStringLiteral("Função não permitida!\rVocê não tem permissão para executar essa função.\r"
                   "Deseja solicitar autorização de outro usuário?");
} // namespace

// A screen with a few fields that records the slots the base drives, with
// the number of boxes already shown when each ran.
class TfrmTesteColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    // Widgets are created in the order edtAnterior, edtA, edtB, btnC. Qt's default focus chain
    // follows creation order, which the Enter, Tab and Backtab expectations rely on: edtA moves
    // forward to edtB and back to edtAnterior. Either pointer may be null, and nothing is then
    // recorded.
    TfrmTesteColetor(QStringList *chamadas, const TMensagensTeste *mensagens)
        : m_chamadas(chamadas), m_mensagens(mensagens)
    {
        edtAnterior = new QLineEdit(this);
        edtAnterior->setObjectName(QStringLiteral("edtAnterior"));
        edtA = new QLineEdit(this);
        edtA->setObjectName(QStringLiteral("edtA"));
        edtB = new QLineEdit(this);
        edtB->setObjectName(QStringLiteral("edtB"));
        btnC = new QPushButton(QStringLiteral("C"), this);
        btnC->setObjectName(QStringLiteral("btnC"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edtAnterior);
        layout->addWidget(edtA);
        layout->addWidget(edtB);
        layout->addWidget(btnC);
        // Set after the base constructor has run, so ValidarAcesso checks FuncaoTela for this
        // screen.
        vgCodigoFuncao = FuncaoTela;
    }

    using TfrmPadraoColetor::CarregarPermitirDigitacao;
    using TfrmPadraoColetor::DefinirAtalhos;
    using TfrmPadraoColetor::FecharAguarde;
    using TfrmPadraoColetor::FiltrarDigitos;
    using TfrmPadraoColetor::Habilitar;
    using TfrmPadraoColetor::MostrarAguarde;
    using TfrmPadraoColetor::MostrarConferido;
    using TfrmPadraoColetor::RegistrarLogTela;

    // Lets a test change the code that IniciarHistorico writes into the history record.
    void definirFuncao(int funcao) { vgCodigoFuncao = funcao; }
    bool permitirDigitacao() const { return vgPermitirDigitacao; }
    QString estacao() const { return vgEstacao; }
    QString path() const { return vgPath; }

    QLineEdit *edtAnterior;
    QLineEdit *edtA;
    QLineEdit *edtB;
    QPushButton *btnC;
    // Runs inside SalvarRegistro when set. A test makes it throw to simulate a failed save.
    std::function<void()> aoSalvarRegistro;
    // When set, it replaces the base AoPressionarTecla entirely. Returning true claims the key:
    // teclaDoCampoAntesDasConvencoes shows that a claimed Enter neither moves focus nor runs the
    // exit check.
    std::function<bool(QWidget *, QKeyEvent *)> aoTeclar;

    // Records the call and then runs the base, so the history record is still created and later
    // assertions on Historico() hold.
    void IniciarHistorico() override { registrar("IniciarHistorico"); TfrmPadraoColetor::IniciarHistorico(); }

protected:
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override
    {
        return aoTeclar ? aoTeclar(campo, tecla) : TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
    }
    // Desabilitar and LiberarObjetos also run the base. ExcluirRegistro and Limpar only record, so
    // they touch no data.
    void Desabilitar() override { registrar("Desabilitar"); TfrmPadraoColetor::Desabilitar(); }
    void ExcluirRegistro() override { registrar("ExcluirRegistro"); }
    void Limpar() override { registrar("Limpar"); }
    void LiberarObjetos() override { registrar("LiberarObjetos"); TfrmPadraoColetor::LiberarObjetos(); }
    // The call is recorded before the hook runs, so a hook that throws still leaves
    // "SalvarRegistro/0" in the list.
    void SalvarRegistro() override
    {
        registrar("SalvarRegistro");
        if (aoSalvarRegistro)
            aoSalvarRegistro();
    }

private:
    // Appends "Name/N", where N is the number of messages shown so far. For example,
    // "Desabilitar/1" after Salvar means the success box came before Desabilitar. Without a
    // message collector, N is 0.
    void registrar(const char *nome)
    {
        if (m_chamadas)
            m_chamadas->append(QStringLiteral("%1/%2").arg(QLatin1String(nome)).arg(m_mensagens ? m_mensagens->mostradas.size() : 0));
    }

    // Neither pointer is owned. Both belong to the test that built the screen and must outlive it.
    QStringList *m_chamadas;
    const TMensagensTeste *m_mensagens;
};

// Owns a screen that may also delete itself when it closes.
template <class T>
class TDono
{
public:
    explicit TDono(T *tela) : m_tela(tela) {}
    // QPointer::data() returns null once the screen has deleted itself, for example after close
    // with WA_DeleteOnClose and a deferred-delete flush. Deleting null does nothing, so the screen
    // is never freed twice.
    ~TDono() { delete m_tela.data(); }
    T *operator->() const { return m_tela.data(); }
    T *get() const { return m_tela.data(); }

private:
    // Cleared by Qt when the screen object is destroyed, whoever destroys it.
    QPointer<T> m_tela;
};

// The ways focus leaves edtA in saidaDoCampo and leituraLongaDemais. Scanner differs from Enter in
// typing the carriage return as part of the text rather than as a separate key press.
enum class TSaidaModo { Enter, Scanner, Tab, Backtab, Clique, CliqueBotao, CliqueBotaoJanela };
// Both enums are used as QTest data columns, so they need metatype declarations.
Q_DECLARE_METATYPE(TSaidaModo)
Q_DECLARE_METATYPE(TAoFalhar)

class tst_padraocoletor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void criacaoLeDaJanelaPrincipal();
    void criacaoSemJanelaPrincipal();
    void salvarNaOrdemComMensagem();
    void salvarComFalhaContinuaEditando();
    void excluir_data();
    void excluir();
    void cancelar_data();
    void cancelar();
    void fechar_data();
    void fechar();
    void enterPassaAoProximoControle();
    void enterNumBotaoPressiona();
    void escNaoFechaATela_data();
    void escNaoFechaATela();
    void saidaDoCampo_data();
    void saidaDoCampo();
    void saidaDoCampoNaoVerificaAoPerderAtivacao();
    void saidaDoCampoEmCampoCriadoDepois();
    void teclaDoCampoAntesDasConvencoes();
    void filtrarDigitos_data();
    void filtrarDigitos();
    void caracteresDeControleSaemDoCampo_data();
    void caracteresDeControleSaemDoCampo();
    void leituraLongaDemais_data();
    void leituraLongaDemais();
    void validarAcesso_data();
    void validarAcesso();
    void validarPermissaoDoProprioUsuario();
    void validarPermissaoRespondidaNao();
    void validarPermissaoAutorizada_data();
    void validarPermissaoAutorizada();
    void definirAtalhosAtualizaAJanelaPrincipal();
    void iniciarHistoricoPreencheORegistro();
    void registrarLogTela();
    void aguardeDesabilitaEReabilitaAsJanelas();
    void conferidoMostraELibera();
    void filhaMdiMaximizada();

private:
    // Returns a raw pointer. The caller either wraps it in TDono or, in filhaMdiMaximizada, hands
    // it to a QMdiArea subwindow, which then owns it.
    static TfrmTesteColetor *novaTela(QStringList *chamadas = nullptr, const TMensagensTeste *mensagens = nullptr)
    {
        return new TfrmTesteColetor(chamadas, mensagens);
    }
};

// Runs once, before the first test slot.
void tst_padraocoletor::initTestCase()
{
    COLETOR_EXIGIR_BANCO();
}

void tst_padraocoletor::cleanup()
{
    // The callback set by the permission tests captures that test's locals by reference. Clearing
    // it keeps a later test from calling into a finished stack frame.
    TfrmPadraoColetor::DefinirAutorizacao({});
    // Screens closed with WA_DeleteOnClose are only deleted through posted events. Flushing them
    // first means only genuinely leaked windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window left open fails the test that left it, and the message gives the count.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(),
             qPrintable(QStringLiteral("%1 janela(s) sobrando").arg(QApplication::topLevelWidgets().size())));
}

// The main window is built first so the screen can read from it at construction. The user is
// compared by pointer, so the screen returns the very object the main window holds. A new screen
// starts not editing, without free typing, with delete-on-close set and no history record.
void tst_padraocoletor::criacaoLeDaJanelaPrincipal()
{
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(5, QStringLiteral("Ana"));
    janela.path = QStringLiteral("/opt/coletor/");
    TDono tela(novaTela());

    QCOMPARE(tela->Usuario(), janela.usuario.get());
    QCOMPARE(tela->estacao(), QStringLiteral("COLETOR-TESTE"));
    QCOMPARE(tela->path(), QStringLiteral("/opt/coletor/"));
    QCOMPARE(tela->windowTitle(), QStringLiteral("Form Padrão Coletor"));
    QCOMPARE(tela->minimumSize(), QSize(245, 260));
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->permitirDigitacao());
    QVERIFY(tela->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!tela->Historico());
}

// Without a main window the user is null and the path falls back to the platform's executable
// folder. The station name is the same as when a main window exists.
void tst_padraocoletor::criacaoSemJanelaPrincipal()
{
    TPlataformaTeste plataforma;
    TDono tela(novaTela());
    QCOMPARE(tela->Usuario(), nullptr);
    QCOMPARE(tela->estacao(), QStringLiteral("COLETOR-TESTE"));
    QCOMPARE(tela->path(), plataforma.pastaExecutavel());
}

// Expected order: the history record is started, the record is saved, the success box is shown,
// and only then is the screen disabled, which "Desabilitar/1" shows.
void tst_padraocoletor::salvarNaOrdemComMensagem()
{
    TMensagensTeste mensagens;
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));
    tela->Habilitar();

    tela->Salvar();

    QCOMPARE(chamadas, (QStringList{"IniciarHistorico/0", "SalvarRegistro/0", "Desabilitar/1"}));
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Sucesso"));
    QCOMPARE(mensagens.mostradas[0].texto, QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(mensagens.mostradas[0].icone, TIcone::Informacao);
    QCOMPARE(mensagens.mostradas[0].botoes, TBotoes::Ok);
    QVERIFY(!tela->Habilitado());
}

// The exception leaves Salvar unchanged. Desabilitar is never reached and no box is shown, so the
// operator stays in editing mode and can correct the value.
void tst_padraocoletor::salvarComFalhaContinuaEditando()
{
    TMensagensTeste mensagens;
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));
    tela->aoSalvarRegistro = [] { throw EColetor(QStringLiteral("Quantidade inválida!")); };
    tela->Habilitar();

    QString erro;
    try {
        tela->Salvar();
    } catch (const EColetor &e) {
        erro = e.mensagem();
    }

    QCOMPARE(erro, QStringLiteral("Quantidade inválida!"));
    QCOMPARE(chamadas, (QStringList{"IniciarHistorico/0", "SalvarRegistro/0"}));
    QVERIFY(mensagens.mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
}

// In the Sim row the counts show the order of steps. The confirmation is shown before
// IniciarHistorico (count 1), the success box comes between ExcluirRegistro and Limpar (count 2),
// and Desabilitar follows. A Não answer calls no step at all.
void tst_padraocoletor::excluir_data()
{
    QTest::addColumn<TResposta>("resposta");
    QTest::addColumn<QStringList>("esperadas");
    QTest::addColumn<QString>("ultimaMensagem");

    QTest::addRow("respondido Não") << TResposta::Nao << QStringList{}
                                    << QStringLiteral("Deseja EXCLUIR o registro selecionado?");
    QTest::addRow("respondido Sim") << TResposta::Sim
                                    << QStringList{"IniciarHistorico/1", "ExcluirRegistro/1", "Limpar/2", "Desabilitar/2"}
                                    << QStringLiteral("Registro excluído com sucesso!");
}

// Habilitar is not called first: the test expects deletion to be offered from the stopped state.
// The single queued answer is consumed by the confirmation box.
void tst_padraocoletor::excluir()
{
    QFETCH(TResposta, resposta);
    QFETCH(QStringList, esperadas);
    QFETCH(QString, ultimaMensagem);

    TMensagensTeste mensagens;
    mensagens.respostas.enqueue(resposta);
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));

    tela->Excluir();

    QCOMPARE(chamadas, esperadas);
    QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Excluir"));
    QCOMPARE(mensagens.mostradas[0].texto, QStringLiteral("Deseja EXCLUIR o registro selecionado?"));
    QCOMPARE(mensagens.mostradas[0].icone, TIcone::Aviso);
    QCOMPARE(mensagens.mostradas[0].botoes, TBotoes::SimNao);
    QCOMPARE(mensagens.ultimoTexto(), ultimaMensagem);
    if (resposta == TResposta::Sim) {
        QCOMPARE(mensagens.mostradas[1].titulo, QStringLiteral("Sucesso"));
        QCOMPARE(mensagens.mostradas[1].icone, TIcone::Informacao);
    }
}

// Rows: when stopped, Cancelar shows nothing and changes nothing. When editing, Não keeps editing
// and leaves focus on edtA. Sim clears and disables, with both steps after the one question (count
// 1), and focus expected on edtB.
void tst_padraocoletor::cancelar_data()
{
    QTest::addColumn<bool>("editando");
    QTest::addColumn<QList<TResposta>>("respostas");
    QTest::addColumn<QStringList>("esperadas");
    QTest::addColumn<bool>("editandoDepois");
    QTest::addColumn<QString>("focoDepois");

    QTest::addRow("parada: nada acontece") << false << QList<TResposta>{} << QStringList{} << false
                                           << QStringLiteral("edtA");
    QTest::addRow("editando, Não") << true << QList<TResposta>{TResposta::Nao} << QStringList{} << true
                                   << QStringLiteral("edtA");
    QTest::addRow("editando, Sim") << true << QList<TResposta>{TResposta::Sim}
                                   << QStringList{"Limpar/1", "Desabilitar/1"} << false << QStringLiteral("edtB");
}

void tst_padraocoletor::cancelar()
{
    QFETCH(bool, editando);
    QFETCH(QList<TResposta>, respostas);
    QFETCH(QStringList, esperadas);
    QFETCH(bool, editandoDepois);
    QFETCH(QString, focoDepois);

    TMensagensTeste mensagens;
    for (TResposta r : respostas)
        mensagens.respostas.enqueue(r);
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));
    // Focus checks need an active, visible window. The QVERIFY fails the test early if activation
    // did not happen.
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();
    if (editando)
        tela->Habilitar();

    tela->Cancelar();

    QCOMPARE(chamadas, esperadas);
    QCOMPARE(tela->Habilitado(), editandoDepois);
    QCOMPARE(tela->focusWidget()->objectName(), focoDepois);
    if (respostas.isEmpty()) {
        QVERIFY(mensagens.mostradas.isEmpty());
    } else {
        QCOMPARE(mensagens.mostradas.size(), 1);
        QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Cancelar"));
        QCOMPARE(mensagens.mostradas[0].texto, QStringLiteral("Deseja CANCELAR a digitação?"));
        QCOMPARE(mensagens.mostradas[0].icone, TIcone::Pergunta);
        QCOMPARE(mensagens.mostradas[0].botoes, TBotoes::SimNao);
    }
}

void tst_padraocoletor::fechar_data()
{
    QTest::addColumn<bool>("editando");
    QTest::addRow("editando: recusa em silêncio") << true;
    QTest::addRow("parada: fecha e libera") << false;
}

// Shown with show() rather than MostrarAtiva because only closing is tested. The history record is
// started before the close, and the list of calls is cleared, so only steps taken by the close are
// compared.
void tst_padraocoletor::fechar()
{
    QFETCH(bool, editando);

    TMensagensTeste mensagens;
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));
    QPointer<TfrmTesteColetor> vigia = tela.get();
    tela->show();
    if (editando)
        tela->Habilitar();
    tela->IniciarHistorico();
    chamadas.clear();

    // While editing, close() is expected to return false and leave the screen visible with its
    // history. When stopped, it closes and calls LiberarObjetos. The deferred-delete flush then
    // deletes the screen, so vigia becomes null and TDono deletes nothing.
    const bool fechou = tela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(fechou, !editando);
    QCOMPARE(vigia.isNull(), !editando);
    QVERIFY(mensagens.mostradas.isEmpty());
    if (editando) {
        QVERIFY(tela->isVisible());
        QVERIFY(tela->Historico());
        QVERIFY(chamadas.isEmpty());
    } else {
        QCOMPARE(chamadas, QStringList{"LiberarObjetos/0"});
    }
}

// Both Return and keypad Enter move focus forward. Making btnC take no focus leaves edtB last in
// the chain, so Enter there wraps to edtAnterior instead of reaching the button.
void tst_padraocoletor::enterPassaAoProximoControle()
{
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtAnterior->setFocus();

    QTest::keyClick(tela->edtAnterior, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtA);
    QTest::keyClick(tela->edtA, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
    // The last control wraps to the first.
    tela->btnC->setFocusPolicy(Qt::NoFocus);
    QTest::keyClick(tela->edtB, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtAnterior);
    QVERIFY(tela->isVisible());
    QVERIFY(mensagens.mostradas.isEmpty());
}

// Enter on a focused button clicks it exactly once and does not close the screen.
void tst_padraocoletor::enterNumBotaoPressiona()
{
    TDono tela(novaTela());
    QVERIFY(MostrarAtiva(*tela.get()));
    QSignalSpy cliques(tela->btnC, &QPushButton::clicked);
    tela->btnC->setFocus();

    QTest::keyClick(tela->btnC, Qt::Key_Return);

    QCOMPARE(cliques.size(), 1);
    QVERIFY(tela->isVisible());
}

void tst_padraocoletor::escNaoFechaATela_data()
{
    QTest::addColumn<bool>("editando");
    QTest::addRow("parada") << false;
    QTest::addRow("editando") << true;
}

// The deferred-delete flush would have deleted a screen closed by Escape, making tela.get() null.
// The test expects Escape neither to close the screen nor to cancel editing, and to call no step.
void tst_padraocoletor::escNaoFechaATela()
{
    QFETCH(bool, editando);

    TMensagensTeste mensagens;
    QStringList chamadas;
    TDono tela(novaTela(&chamadas, &mensagens));
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();
    if (editando)
        tela->Habilitar();

    QTest::keyClick(tela->edtA, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(tela.get());
    QVERIFY(tela->isVisible());
    QCOMPARE(tela->Habilitado(), editando);
    QVERIFY(chamadas.isEmpty());
    QVERIFY(mensagens.mostradas.isEmpty());
}

// Seven modes with three rows each give 21 rows. The check refuses "9999" and accepts "0101".
// Refused rows keep focus on edtA and swallow the button click. Manter keeps the text and Limpar
// empties it.
void tst_padraocoletor::saidaDoCampo_data()
{
    QTest::addColumn<TSaidaModo>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<TAoFalhar>("aoFalhar");
    QTest::addColumn<QString>("focoEsperado");  // after leaving
    QTest::addColumn<QString>("textoEsperado");
    QTest::addColumn<int>("cliquesEsperados");

    struct TModo
    {
        const char *nome;
        TSaidaModo modo;
        const char *destino;
    };
    const TModo modos[] = {
        {"Enter", TSaidaModo::Enter, "edtB"},
        {"scanner", TSaidaModo::Scanner, "edtB"},
        {"Tab", TSaidaModo::Tab, "edtB"},
        {"Backtab", TSaidaModo::Backtab, "edtAnterior"},
        {"clique em outro campo", TSaidaModo::Clique, "edtB"},
        {"clique num botão", TSaidaModo::CliqueBotao, "btnC"},
        // Through the window system, as a real click arrives.
        {"clique num botão pela janela", TSaidaModo::CliqueBotaoJanela, "btnC"},
    };
    for (const TModo &m : modos) {
        // Only the button modes expect a click. A refused exit is expected to swallow that click.
        const int cliqueOk = m.modo == TSaidaModo::CliqueBotao || m.modo == TSaidaModo::CliqueBotaoJanela ? 1 : 0;
        QTest::addRow("%s: aceito", m.nome)
            << m.modo << QStringLiteral("0101") << TAoFalhar::Manter << QString::fromLatin1(m.destino)
            << QStringLiteral("0101") << cliqueOk;
        QTest::addRow("%s: recusado, mantém", m.nome)
            << m.modo << QStringLiteral("9999") << TAoFalhar::Manter << QStringLiteral("edtA")
            << QStringLiteral("9999") << 0;
        QTest::addRow("%s: recusado, limpa", m.nome)
            << m.modo << QStringLiteral("9999") << TAoFalhar::Limpar << QStringLiteral("edtA") << QString() << 0;
    }
}

// The check lambda counts its runs and throws for "9999". The test expects exactly one run for
// every mode, including a mouse click on a button.
void tst_padraocoletor::saidaDoCampo()
{
    QFETCH(TSaidaModo, modo);
    QFETCH(QString, texto);
    QFETCH(TAoFalhar, aoFalhar);
    QFETCH(QString, focoEsperado);
    QFETCH(QString, textoEsperado);
    QFETCH(int, cliquesEsperados);

    TMensagensTeste mensagens;
    TDono tela(novaTela());
    int verificacoes = 0;
    QLineEdit *edtA = tela->edtA;
    tela->AoSairDoCampo(
        edtA,
        [&] {
            ++verificacoes;
            if (edtA->text() == QLatin1String("9999"))
                throw EColetor(QStringLiteral("Endereço inválido!"));
        },
        aoFalhar);
    QSignalSpy cliques(tela->btnC, &QPushButton::clicked);
    QVERIFY(MostrarAtiva(*tela.get()));
    edtA->setFocus();

    switch (modo) {
    case TSaidaModo::Enter:
        QTest::keyClicks(edtA, texto);
        QTest::keyClick(edtA, Qt::Key_Return);
        break;
    case TSaidaModo::Scanner:
        // QTest::keyClicks sends '\r' as its own key event, as a scanner does, and the test
        // expects the same result as the Enter row.
        QTest::keyClicks(edtA, texto + QLatin1Char('\r'));
        break;
    case TSaidaModo::Tab:
        QTest::keyClicks(edtA, texto);
        QTest::keyClick(edtA, Qt::Key_Tab);
        break;
    case TSaidaModo::Backtab:
        QTest::keyClicks(edtA, texto);
        QTest::keyClick(edtA, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case TSaidaModo::Clique:
        QTest::keyClicks(edtA, texto);
        QTest::mouseClick(tela->edtB, Qt::LeftButton);
        break;
    case TSaidaModo::CliqueBotao:
        QTest::keyClicks(edtA, texto);
        QTest::mouseClick(tela->btnC, Qt::LeftButton);
        break;
    case TSaidaModo::CliqueBotaoJanela:
        QTest::keyClicks(edtA, texto);
        // Sends the click to the QWindow at the button's position in window coordinates, so Qt
        // delivers it as it would a real click rather than straight to the widget.
        QTest::mouseClick(tela->windowHandle(), Qt::LeftButton, {},
                          tela->btnC->mapTo(tela.get(), tela->btnC->rect().center()));
        break;
    }
    // Lets anything posted while leaving the field run before the assertions.
    QCoreApplication::processEvents();

    QCOMPARE(verificacoes, 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), focoEsperado);
    QCOMPARE(edtA->text(), textoEsperado);
    QCOMPARE(cliques.size(), cliquesEsperados);
    // A refused exit shows one error box with OK, carrying the exception's own text.
    if (focoEsperado == QLatin1String("edtA")) {
        QCOMPARE(mensagens.mostradas.size(), 1);
        QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Velk WMS - Coletor"));
        QCOMPARE(mensagens.mostradas[0].texto, QStringLiteral("Endereço inválido!"));
        QCOMPARE(mensagens.mostradas[0].icone, TIcone::Erro);
        QCOMPARE(mensagens.mostradas[0].botoes, TBotoes::Ok);
        if (aoFalhar == TAoFalhar::Manter) {
            // Still shown, but the next scan replaces it instead of being
            // appended to it.
            QCOMPARE(edtA->selectedText(), textoEsperado);
            QTest::keyClicks(edtA, QStringLiteral("0101"));
            QCOMPARE(edtA->text(), QStringLiteral("0101"));
        }
    } else {
        QVERIFY(mensagens.mostradas.isEmpty());
    }
}

// Activating another window takes focus away from edtA without the operator leaving the field. The
// test expects the check not to run, no box to be shown, and edtA to remain the screen's focus
// widget.
void tst_padraocoletor::saidaDoCampoNaoVerificaAoPerderAtivacao()
{
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    int verificacoes = 0;
    tela->AoSairDoCampo(tela->edtA, [&] {
        ++verificacoes;
        throw EColetor(QStringLiteral("Endereço inválido!"));
    });
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();
    QTest::keyClicks(tela->edtA, QStringLiteral("12"));

    QWidget outra;
    QVERIFY(MostrarAtiva(outra));
    QCoreApplication::processEvents();

    QCOMPARE(verificacoes, 0);
    QVERIFY(mensagens.mostradas.isEmpty());
    QCOMPARE(tela->focusWidget(), tela->edtA);
}

// The field is added after the screen was built. setTabOrder(edtA, edtNovo) puts it between edtA
// and edtB, so after the carriage return focus is expected on edtB. The check sees "789" without
// the '\r'.
void tst_padraocoletor::saidaDoCampoEmCampoCriadoDepois()
{
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    QVERIFY(MostrarAtiva(*tela.get()));
    // A field a screen adds while running (a page shown later).
    auto *edtNovo = new QLineEdit(tela.get());
    edtNovo->setObjectName(QStringLiteral("edtNovo"));
    tela->layout()->addWidget(edtNovo);
    edtNovo->show();
    QWidget::setTabOrder(tela->edtA, edtNovo);
    QStringList vistos;
    tela->AoSairDoCampo(edtNovo, [&] { vistos.append(edtNovo->text()); });
    edtNovo->setFocus();

    QTest::keyClicks(edtNovo, QStringLiteral("789\r"));

    QCOMPARE(vistos, QStringList{"789"});
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
}

// The hook sees each key before the base's conventions. Return on edtA is claimed, so focus stays
// and the check does not run. Tab is not claimed, so the check runs once and focus moves to edtB.
void tst_padraocoletor::teclaDoCampoAntesDasConvencoes()
{
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    int verificacoes = 0;
    tela->AoSairDoCampo(tela->edtA, [&] { ++verificacoes; });
    QStringList vistas;
    tela->aoTeclar = [&](QWidget *campo, QKeyEvent *tecla) {
        // Keys are recorded in hex. Qt::Key_Return is 0x01000004 and Qt::Key_Tab is 0x01000001,
        // giving the two expected entries.
        vistas.append(campo->objectName() + QLatin1Char(':') + QString::number(tecla->key(), 16));
        // The field takes Enter for itself, as a screen's quantity field does.
        return tecla->key() == Qt::Key_Return && campo->objectName() == QLatin1String("edtA");
    };
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();

    QTest::keyClick(tela->edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtA);
    QCOMPARE(verificacoes, 0);
    QTest::keyClick(tela->edtA, Qt::Key_Tab);

    QCOMPARE(QApplication::focusWidget(), tela->edtB);
    QCOMPARE(verificacoes, 1);
    QCOMPARE(vistas, (QStringList{"edtA:1000004", "edtA:1000001"}));
}

// The rows expect NUL, CR, LF, tab, DEL and ESC to be removed from inserted text. The \x1d
// character and accented letters are expected to stay.
void tst_padraocoletor::caracteresDeControleSaemDoCampo_data()
{
    QTest::addColumn<QString>("lido");
    QTest::addColumn<QString>("esperado");
    QTest::addRow("NUL") << QStringLiteral("L24") + QChar(0) + QStringLiteral("01") << QStringLiteral("L2401");
    QTest::addRow("quebras e tab") << QStringLiteral("L24\r\n0\t1") << QStringLiteral("L2401");
    QTest::addRow("DEL e ESC") << QStringLiteral("L24\x7f" "0\x1b" "1") << QStringLiteral("L2401");
    QTest::addRow("GS fica") << QStringLiteral("0107891\x1d" "10L1") << QStringLiteral("0107891\x1d" "10L1");
    QTest::addRow("acentos ficam") << QStringLiteral("AÇÃO") << QStringLiteral("AÇÃO");
}

// "X" is typed first so the insertion lands after existing text. The cursor is then expected just
// after the kept characters: for "L2401", 1 + 5 = 6. Enter afterwards still moves to edtB, so
// removed CR and LF characters never trigger an exit by themselves.
void tst_padraocoletor::caracteresDeControleSaemDoCampo()
{
    QFETCH(QString, lido);
    QFETCH(QString, esperado);
    TDono tela(novaTela());
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();
    QCOMPARE(QApplication::focusWidget(), tela->edtA);
    // What a scanner or a paste puts into the field, then its Enter.
    QTest::keyClicks(tela->edtA, QStringLiteral("X"));
    tela->edtA->insert(lido);
    QCOMPARE(tela->edtA->text(), QStringLiteral("X") + esperado);
    QCOMPARE(tela->edtA->cursorPosition(), int(esperado.size()) + 1);
    QTest::keyClick(tela->edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
}

// The rows mix typed reads and pasted text with each exit mode. The last two sit one past
// TamanhoMaximoLeitura and exactly at it.
void tst_padraocoletor::leituraLongaDemais_data()
{
    QTest::addColumn<TSaidaModo>("modo");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<bool>("colado");
    QTest::addRow("scanner preso, 600 caracteres") << TSaidaModo::Scanner << 600 << false;
    QTest::addRow("64 kB colados, Enter") << TSaidaModo::Enter << 65536 << true;
    QTest::addRow("5000 colados, Tab") << TSaidaModo::Tab << 5000 << true;
    QTest::addRow("5000 colados, clique em outro campo") << TSaidaModo::Clique << 5000 << true;
    QTest::addRow("513 lidos") << TSaidaModo::Scanner << TamanhoMaximoLeitura + 1 << false;
    QTest::addRow("512 lidos: ainda uma leitura") << TSaidaModo::Scanner << TamanhoMaximoLeitura << false;
}

// lidos starts at -1 so a check that never ran is visible. At or below the limit, the check runs
// once and sees the whole text. Above it, the text is refused whole.
void tst_padraocoletor::leituraLongaDemais()
{
    QFETCH(TSaidaModo, modo);
    QFETCH(int, tamanho);
    QFETCH(bool, colado);
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    int verificacoes = 0;
    qsizetype lidos = -1;
    QLineEdit *edtA = tela->edtA;
    tela->AoSairDoCampo(edtA, [&] {
        ++verificacoes;
        lidos = edtA->text().size();
    });
    QVERIFY(MostrarAtiva(*tela.get()));
    edtA->setFocus();
    QCOMPARE(QApplication::focusWidget(), edtA);
    const QString texto(tamanho, QLatin1Char('7'));
    if (colado)
        edtA->insert(texto);
    else
        QTest::keyClicks(edtA, texto);
    switch (modo) {
    case TSaidaModo::Scanner:
    case TSaidaModo::Enter:
        QTest::keyClick(edtA, Qt::Key_Return);
        break;
    case TSaidaModo::Tab:
        QTest::keyClick(edtA, Qt::Key_Tab);
        break;
    default:
        QTest::mouseClick(tela->edtB, Qt::LeftButton);
        break;
    }
    QCoreApplication::processEvents();
    // Rows at or below the limit end here. The lines after this only apply to over-long reads.
    if (tamanho <= TamanhoMaximoLeitura) {
        QCOMPARE(verificacoes, 1);
        QCOMPARE(lidos, qsizetype(tamanho));
        QVERIFY(mensagens.mostradas.isEmpty());
        return;
    }
    // Refused whole: the check never ran, nothing was looked up.
    QCOMPARE(verificacoes, 0);
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].texto, MsgLeituraLonga);
    QCOMPARE(QApplication::focusWidget(), edtA);
    QVERIFY(edtA->text().isEmpty());
    // The named fields of every screen hold one character more than a code.
    QCOMPARE(CampoNomeado(tela.get(), QStringLiteral("edtNomeado"))->maxLength(), TamanhoMaximoLeitura + 1);
}

// An empty parameter means no row is inserted and CarregarPermitirDigitacao is not called, so free
// typing stays off.
void tst_padraocoletor::filtrarDigitos_data()
{
    QTest::addColumn<QString>("parametro");  // empty: not read
    QTest::addColumn<QString>("esperado");

    // Typed "a1-b2x", then Left and Delete remove the last character kept.
    QTest::addRow("digitação não lida: só dígitos") << QString() << QStringLiteral("1");
    QTest::addRow("expPermitirDigitacaoColetor 0: só dígitos") << QStringLiteral("0") << QStringLiteral("1");
    QTest::addRow("expPermitirDigitacaoColetor 1: tudo") << QStringLiteral("1") << QStringLiteral("a1-b2");
}

void tst_padraocoletor::filtrarDigitos()
{
    QFETCH(QString, parametro);
    QFETCH(QString, esperado);

    TBancoTeste banco;
    TMensagensTeste mensagens;
    TDono tela(novaTela());
    // The row is inserted before CarregarPermitirDigitacao so the screen reads it from the
    // database. Only the value "1" enables free typing.
    if (!parametro.isEmpty()) {
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                                      "values (1, 'expPermitirDigitacaoColetor', :v)"),
                       {parametro});
        tela->CarregarPermitirDigitacao();
    }
    QCOMPARE(tela->permitirDigitacao(), parametro == QLatin1String("1"));
    // The filter is attached to edtA only. edtB accepts letters, and Enter still moves focus on
    // from the filtered field.
    tela->FiltrarDigitos(tela->edtA);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtA->setFocus();

    QTest::keyClicks(tela->edtA, QStringLiteral("a1-b2x"));
    QTest::keyClick(tela->edtA, Qt::Key_Left);
    QTest::keyClick(tela->edtA, Qt::Key_Delete);
    QTest::keyClicks(tela->edtB, QStringLiteral("b"));  // other fields are not filtered

    QCOMPARE(tela->edtA->text(), esperado);
    QCOMPARE(tela->edtB->text(), QStringLiteral("b"));
    tela->edtA->setFocus();
    QTest::keyClick(tela->edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
}

// Access passes only if the main window's user lists FuncaoTela. A user without it, or no user at
// all, gets the same exception.
void tst_padraocoletor::validarAcesso_data()
{
    QTest::addColumn<bool>("comUsuario");
    QTest::addColumn<QList<int>>("funcoes");
    QTest::addColumn<bool>("permitido");

    QTest::addRow("usuário com a função") << true << QList<int>{3, FuncaoTela} << true;
    QTest::addRow("usuário sem a função") << true << QList<int>{3, 41} << false;
    QTest::addRow("sem usuário") << false << QList<int>{} << false;
}

void tst_padraocoletor::validarAcesso()
{
    QFETCH(bool, comUsuario);
    QFETCH(QList<int>, funcoes);
    QFETCH(bool, permitido);

    TJanelaPrincipalTeste janela;
    if (comUsuario)
        janela.usuario = UsuarioTeste(5, QStringLiteral("Ana"), funcoes);
    TDono tela(novaTela());

    QString erro;
    try {
        tela->ValidarAcesso();
    } catch (const EColetor &e) {
        erro = e.mensagem();
    }

    QCOMPARE(erro, permitido ? QString()
                             : QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
}

// The user holds FuncaoSensivel, so their own code, 5, is returned without asking a question or
// calling the authorisation callback.
void tst_padraocoletor::validarPermissaoDoProprioUsuario()
{
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(5, QStringLiteral("Ana"), {FuncaoSensivel});
    TMensagensTeste mensagens;
    int solicitacoes = 0;
    TfrmPadraoColetor::DefinirAutorizacao([&](QWidget *) {
        ++solicitacoes;
        return std::unique_ptr<TUsuario>();
    });
    TDono tela(novaTela());

    QCOMPARE(tela->ValidarPermissao(FuncaoSensivel), 5);
    QCOMPARE(solicitacoes, 0);
    QVERIFY(mensagens.mostradas.isEmpty());
}

// Before asking for another user, the base asks one Sim/Não question with an error icon and an
// empty title. Answering Não throws MsgSemPermissao without calling the callback or showing any
// dialog.
void tst_padraocoletor::validarPermissaoRespondidaNao()
{
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(5, QStringLiteral("Ana"), {FuncaoTela});
    TMensagensTeste mensagens;
    mensagens.respostas.enqueue(TResposta::Nao);
    TDialogosTeste dialogos;
    int solicitacoes = 0;
    TfrmPadraoColetor::DefinirAutorizacao([&](QWidget *) {
        ++solicitacoes;
        return std::unique_ptr<TUsuario>();
    });
    TDono tela(novaTela());

    QString erro;
    try {
        tela->ValidarPermissao(FuncaoSensivel);
    } catch (const EColetor &e) {
        erro = e.mensagem();
    }

    QCOMPARE(erro, MsgSemPermissao);
    QCOMPARE(solicitacoes, 0);
    QVERIFY(dialogos.mostrados.isEmpty());
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].titulo, QString());
    QCOMPARE(mensagens.mostradas[0].texto, MsgPerguntaAutorizacao);
    QCOMPARE(mensagens.mostradas[0].icone, TIcone::Erro);
    QCOMPARE(mensagens.mostradas[0].botoes, TBotoes::SimNao);
}

void tst_padraocoletor::validarPermissaoAutorizada_data()
{
    QTest::addColumn<bool>("confirma");  // the operator confirms the authorisation dialog
    QTest::addColumn<QList<int>>("funcoesAutorizador");
    QTest::addColumn<int>("esperado");  // 0: refused

    QTest::addRow("autorizador com a função") << true << QList<int>{FuncaoSensivel} << 9;
    QTest::addRow("autorizador sem a função") << true << QList<int>{FuncaoTela} << 0;
    QTest::addRow("autorização cancelada") << false << QList<int>{FuncaoSensivel} << 0;
}

// The callback runs the dialog through TDialogos::atual().executar, and the queued script answers
// it. Only an authoriser holding FuncaoSensivel yields their code, 9. A refusal or a cancelled
// dialog throws MsgSemPermissao.
void tst_padraocoletor::validarPermissaoAutorizada()
{
    QFETCH(bool, confirma);
    QFETCH(QList<int>, funcoesAutorizador);
    QFETCH(int, esperado);

    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(5, QStringLiteral("Ana"), {FuncaoTela});
    TMensagensTeste mensagens;
    mensagens.respostas.enqueue(TResposta::Sim);
    TDialogosTeste dialogos;
    // Stands in for the authorisation dialog: the operator types a user code.
    TfrmPadraoColetor::DefinirAutorizacao([&](QWidget *pai) -> std::unique_ptr<TUsuario> {
        QDialog dialogo(pai);
        dialogo.setWindowTitle(QStringLiteral("Autorização"));
        auto *edtUsuario = new QLineEdit(&dialogo);
        edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
        if (TDialogos::atual().executar(dialogo) != QDialog::Accepted)
            return nullptr;
        auto usuario = UsuarioTeste(edtUsuario->text().toInt(), QStringLiteral("Bruno"), funcoesAutorizador);
        g_vigiado = usuario.get();
        return usuario;
    });
    dialogos.roteiros.enqueue([confirma](QDialog &d) {
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("edtUsuario")), QStringLiteral("9"));
        if (confirma)
            d.accept();
        else
            d.reject();
        return d.result();
    });
    // Reset right before the screen exists, so only this check's allocation can match.
    g_vigiado = nullptr;
    g_vigiadoLiberado = false;
    TDono tela(novaTela());

    int codigo = 0;
    QString erro;
    try {
        codigo = tela->ValidarPermissao(FuncaoSensivel);
    } catch (const EColetor &e) {
        erro = e.mensagem();
    }
    // The flags are read straight after the call, and the watch is cleared so a later free of a
    // reused address cannot change anything.
    const bool liberado = g_vigiadoLiberado;
    const bool criado = g_vigiado != nullptr;
    g_vigiado = nullptr;

    QCOMPARE(codigo, esperado);
    QCOMPARE(erro, esperado ? QString() : MsgSemPermissao);
    QCOMPARE(dialogos.mostrados.size(), 1);
    QCOMPARE(dialogos.mostrados[0].titulo, QStringLiteral("Autorização"));
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].texto, MsgPerguntaAutorizacao);
    QCOMPARE(criado, confirma);
    QCOMPARE(liberado, confirma);  // the authorising user never outlives the check
}

// One DefinirAtalhos call is expected to update the main window once and to keep the list in the
// given order.
void tst_padraocoletor::definirAtalhosAtualizaAJanelaPrincipal()
{
    TJanelaPrincipalTeste janela;
    TDono tela(novaTela());
    const int antes = janela.habilitarAtalhos;

    tela->DefinirAtalhos({aSalvar, aCancelar});

    QCOMPARE(janela.habilitarAtalhos, antes + 1);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
}

// The fields are changed between two IniciarHistorico calls. The second call is expected to reset
// the observation and time, keep CodigoRegistro, and fill in the user (12), function (25),
// station, module and version.
void tst_padraocoletor::iniciarHistoricoPreencheORegistro()
{
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(12, QStringLiteral("Ana"));
    TDono tela(novaTela());
    tela->definirFuncao(25);

    tela->IniciarHistorico();
    tela->Historico()->setCodigoRegistro(4321);
    tela->Historico()->setObservacao(QStringLiteral("anterior"));
    tela->Historico()->setDataHora(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    tela->IniciarHistorico();

    const THistorico *h = tela->Historico();
    QVERIFY(h);
    QCOMPARE(h->CodigoUsuario(), 12);
    QCOMPARE(h->CodigoFuncao(), 25);
    QCOMPARE(h->Estacao(), QStringLiteral("COLETOR-TESTE"));
    QCOMPARE(h->Modulo(), QStringLiteral("Coletor"));
    QCOMPARE(h->Versao(), GetFileVersionText());
    QCOMPARE(h->Observacao(), QString());
    QVERIFY(!h->DataHora().isValid());        // the server's time
    QCOMPARE(h->CodigoRegistro(), qint64(4321));  // kept for the screen
}

// The logger is discarded before the test so the file starts empty, and again after reading so
// later tests get a new instance. The single line must end with the level, the screen's class name
// and the text.
void tst_padraocoletor::registrarLogTela()
{
    TPlataformaTeste plataforma;
    TLoggerSingleton::Descartar();
    TDono tela(novaTela());

    tela->RegistrarLogTela(QStringLiteral("Volume 123 carregado"));

    QFile arquivo(TLoggerSingleton::ObterInstancia().LogFilePath());
    QVERIFY(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TLoggerSingleton::Descartar();
    QCOMPARE(linhas.size(), 1);
    QVERIFY2(linhas[0].endsWith(QStringLiteral("[INFO] [TfrmTesteColetor] Volume 123 carregado")), qPrintable(linhas[0]));
}

// MostrarAguarde is expected to disable every other top-level window and the screen, while its own
// wait window stays enabled. FecharAguarde reverses this, removes the window and returns focus to
// edtB. A second call changes nothing.
void tst_padraocoletor::aguardeDesabilitaEReabilitaAsJanelas()
{
    TDono tela(novaTela());
    QWidget outra;
    outra.show();
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtB->setFocus();

    tela->MostrarAguarde();

    QVERIFY(!outra.isEnabled());
    QVERIFY(!tela->isEnabled());
    TfrmAguardeColetor *aguarde = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *a = qobject_cast<TfrmAguardeColetor *>(w))
            aguarde = a;
    }
    QVERIFY(aguarde);
    QVERIFY(aguarde->isVisible());
    QVERIFY(aguarde->isEnabled());
    QCOMPARE(aguarde->windowTitle(), QStringLiteral("Processando..."));
    QCOMPARE(aguarde->size(), QSize(216, 78));
    QCOMPARE(aguarde->lblAguarde->text(), QStringLiteral("Aguarde..."));

    tela->FecharAguarde();

    QVERIFY(outra.isEnabled());
    QVERIFY(tela->isEnabled());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TfrmAguardeColetor *>(w));
    QCOMPARE(tela->focusWidget(), tela->edtB);
    tela->FecharAguarde();  // a second call does nothing
    QVERIFY(outra.isEnabled());
}

// The wait window is opened first to show that MostrarConferido closes it. The zero-delay timer
// fires inside the waiting loop, while the confirmation window is visible, and records its text
// and size. Afterwards neither window remains.
void tst_padraocoletor::conferidoMostraELibera()
{
    TDono tela(novaTela());
    tela->show();
    tela->MostrarAguarde();
    QString visto;
    QSize tamanho;
    // WaitTicks keeps the event loop running: look while it waits.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *c = qobject_cast<TfrmConferidoColetor *>(w); c && c->isVisible()) {
                visto = c->pnlConferido->text();
                tamanho = c->size();
            }
        }
    });

    tela->MostrarConferido();

    QCOMPARE(visto, QStringLiteral("CONFERIDO"));
    QCOMPARE(tamanho, QSize(200, 80));
    QVERIFY(tela->isEnabled());  // the wait window went first
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QVERIFY(!qobject_cast<TfrmConferidoColetor *>(w));
        QVERIFY(!qobject_cast<TfrmAguardeColetor *>(w));
    }
}

// The area owns the subwindow and the screen, so no TDono is used: both are destroyed with the
// area at the end. The screen is expected to maximise on show and again when reactivated after
// showNormal.
void tst_padraocoletor::filhaMdiMaximizada()
{
    QMdiArea area;
    area.resize(400, 400);
    area.show();
    auto *tela = novaTela();
    QMdiSubWindow *sub = area.addSubWindow(tela);

    sub->show();

    QVERIFY(sub->isMaximized());
    QVERIFY(tela->isVisible());
    sub->showNormal();
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(sub);
    QVERIFY(sub->isMaximized());

    // The keyboard conventions hold inside the main window's area too.
    TMensagensTeste mensagens;
    // The check on edtB always throws, so clicking edtAnterior is expected to leave focus on edtB
    // and show the exception's text.
    tela->AoSairDoCampo(tela->edtB, [] { throw EColetor(QStringLiteral("Volume inválido!")); });
    QVERIFY(MostrarAtiva(area));
    tela->edtA->setFocus();
    QTest::keyClick(tela->edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
    QTest::mouseClick(tela->edtAnterior, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), tela->edtB);
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Volume inválido!"));
}

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include is needed because
// Q_OBJECT classes are defined in this source file.
QTEST_MAIN(tst_padraocoletor)
#include "tst_padraocoletor.moc"
