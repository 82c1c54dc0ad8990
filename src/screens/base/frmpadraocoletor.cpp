/*
 * Base of the terminal screens. It filters every key, focus and mouse event in the application
 * and, for those inside the screen, runs the checks registered with AoSairDoCampo when a field is
 * left by Enter, Tab or a mouse click; a check that throws is shown as a refusal and the operator
 * stays put. After a passed check, Enter moves on to the next control unless the check asked to
 * stay (PermanecerNoCampo) or moved the focus itself. The published operations call overridable
 * hooks around an editing flag that also blocks closing. MostrarAguarde disables the other windows
 * until FecharAguarde enables them again and gives each its focus back.
 */
#include "frmpadraocoletor.h"

#include "aplicacao.h"
#include "campoleitura.h"
#include "erros.h"
#include "frmaguardecoletor.h"
#include "frmconferidocoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "janelaprincipal.h"
#include "logger.h"
#include "mensagens.h"
#include "parametro.h"
#include "plataforma.h"
#include "usuario.h"
#include "utiltela.h"
#include "validacao.h"

#include <optional>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
// This is shared by every screen and stays empty until DefinirAutorizacao installs a factory;
// while it is empty, SolicitarAutorizacao yields no user.
TfrmPadraoColetor::TFabricaAutorizacao g_fabricaAutorizacao;

bool teclaEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}
} // namespace

TfrmPadraoColetor::TfrmPadraoColetor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The main window keeps only a QPointer: closing is the end of a screen.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form Padrão Coletor"));
    // The terminal's client area: 273 by 260 (280 is the outer height).
    setMinimumSize(245, 260);
    resize(273, 260);

    // Without a main window there is no logged-in user to copy, so the path and the station name
    // come from the platform instead.
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual()) {
        vgUsuario = janela->UsuarioLogado();
        vgPath = janela->Path();
        vgEstacao = janela->Estacao();
    } else {
        vgPath = TPlataforma::atual().pastaExecutavel();
        vgEstacao = GetComputerName();
    }
    vgPermitirDigitacao = false;
    vgWindowList.clear();

    // Watching the whole application sees every child, including those a
    // screen adds later, before the child itself does.
    qApp->installEventFilter(this);

    // Screens start outside editing, so closing is allowed until Habilitar is called.
    Desabilitar();
}

TfrmPadraoColetor::~TfrmPadraoColetor()
{
    // Never leave the program's windows disabled behind a dead screen.
    FecharAguarde();
}

void TfrmPadraoColetor::DefinirAutorizacao(TFabricaAutorizacao fabrica)
{
    // This replaces the factory for all screens, including those already open.
    g_fabricaAutorizacao = std::move(fabrica);
}

// ---------------------------------------------------------------------------
// Published operations

void TfrmPadraoColetor::Novo()
{
    Limpar();
}

void TfrmPadraoColetor::Salvar()
{
    // The history is filled before SalvarRegistro, so the hook finds the user, function, station
    // and version set; the success message and Desabilitar run only if the hook returns without
    // throwing.
    IniciarHistorico();
    SalvarRegistro();
    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), QStringLiteral("Registro salvo com sucesso!"),
                                TIcone::Informacao, TBotoes::Ok);
    Desabilitar();
}

void TfrmPadraoColetor::Cancelar()
{
    // Outside editing there is nothing to cancel, so no question is asked.
    if (!vgHabilitado)
        return;
    if (TMensagens::atual().mostrar(QStringLiteral("Cancelar"), QStringLiteral("Deseja CANCELAR a digitação?"),
                                    TIcone::Pergunta, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    Limpar();
    Desabilitar();
    // The focus then moves from the current control to the next one, as it would after Enter.
    focarProximo(focusWidget());
}

void TfrmPadraoColetor::Excluir()
{
    // Unlike Cancelar, this asks whether or not the screen is in editing; any answer other than
    // Yes leaves everything untouched.
    if (TMensagens::atual().mostrar(QStringLiteral("Excluir"), QStringLiteral("Deseja EXCLUIR o registro selecionado?"),
                                    TIcone::Aviso, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    IniciarHistorico();
    ExcluirRegistro();
    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), QStringLiteral("Registro excluído com sucesso!"),
                                TIcone::Informacao, TBotoes::Ok);
    Limpar();
    Desabilitar();
}

void TfrmPadraoColetor::Pesquisar()
{
}

void TfrmPadraoColetor::VerAcessoControlSNGPC()
{
}

void TfrmPadraoColetor::ValidarAcesso()
{
    // A missing user counts as having no permission; the EColetor is left for the caller to show.
    if (!vgUsuario || !vgUsuario->TemFuncao(vgCodigoFuncao))
        throw EColetor(QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
}

int TfrmPadraoColetor::ValidarPermissao(int pCodigoFuncao)
{
    // A logged-in user who holds the function passes without a question, and their own code is
    // returned.
    if (vgUsuario && vgUsuario->TemFuncao(pCodigoFuncao))
        return vgUsuario->Codigo();

    int codigo = 0;
    bool autorizado = false;
    const TResposta resposta = TMensagens::atual().mostrar(
        QString(),
        QStringLiteral("Função não permitida!\rVocê não tem permissão para executar essa função.\r"
                       "Deseja solicitar autorização de outro usuário?"),
        TIcone::Erro, TBotoes::SimNao);
    {
        // Maximised again whatever happens, a failing dialog included.
        const auto depois = qScopeGuard([this] { maximizar(); });
        if (resposta == TResposta::Sim) {
            // Released at the end of this block, whatever the outcome.
            const std::unique_ptr<TUsuario> autorizador = SolicitarAutorizacao();
            // No factory, a cancelled dialog (a null user) and an authoriser who also lacks the
            // function all end as the same refusal.
            if (autorizador && autorizador->TemFuncao(pCodigoFuncao)) {
                codigo = autorizador->Codigo();
                autorizado = true;
            }
        }
    }
    if (!autorizado)
        throw EColetor(QStringLiteral("Operação abortada!\rUsuário sem permissão."));
    // Only the authoriser's code is returned; vgUsuario is left unchanged.
    return codigo;
}

// ---------------------------------------------------------------------------
// Overridable slots

void TfrmPadraoColetor::IniciarHistorico()
{
    // The history is created once and reused; each call sets these seven values again, so none
    // carries over from an earlier operation.
    if (!vgHistorico)
        vgHistorico = std::make_unique<THistorico>();
    vgHistorico->setDataHora(QDateTime());  // the server's time when written
    vgHistorico->setCodigoUsuario(vgUsuario ? vgUsuario->Codigo() : 0);
    vgHistorico->setCodigoFuncao(vgCodigoFuncao);
    vgHistorico->setEstacao(vgEstacao);
    vgHistorico->setModulo(NomeAplicacao());
    vgHistorico->setVersao(GetFileVersionText());
    vgHistorico->setObservacao(QString());
}

// Clears the editing flag that closeEvent, Cancelar and the Escape key consult.
void TfrmPadraoColetor::Desabilitar()
{
    vgHabilitado = false;
}

void TfrmPadraoColetor::ExcluirRegistro()
{
}

void TfrmPadraoColetor::Habilitar()
{
    vgHabilitado = true;
}

void TfrmPadraoColetor::Limpar()
{
}

void TfrmPadraoColetor::LiberarObjetos()
{
    // This is called once, from liberar; it releases the history, which IniciarHistorico creates
    // again if it is needed.
    vgHistorico.reset();
}

void TfrmPadraoColetor::SalvarRegistro()
{
}

// ---------------------------------------------------------------------------
// Helpers for screens

void TfrmPadraoColetor::MostrarAguarde()
{
    // There is only one wait window at a time: a second call while it is up does nothing, so each
    // window is recorded once.
    if (m_aguarde)
        return;
    m_aguarde = std::make_unique<TfrmAguardeColetor>();
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget *janela : janelas) {
        // Only visible, enabled top-level windows other than the wait window and tooltips are
        // disabled; skipping the others means FecharAguarde re-enables only what this call
        // disabled.
        if (janela == m_aguarde.get() || !janela->isVisible() || !janela->isEnabled()
            || janela->windowType() == Qt::ToolTip)
            continue;
        // Disabling a window takes the focus from its control: remember it.
        m_focosAguarde.append(TFocoJanela{janela, janela->focusWidget()});
        vgWindowList.append(janela);
        janela->setEnabled(false);
    }
    m_aguarde->show();
    // Running the events paints the wait window and the disabled windows before the caller's long
    // work holds up the event loop.
    QCoreApplication::processEvents();
}

void TfrmPadraoColetor::FecharAguarde()
{
    // With nothing recorded this returns at once, so the destructor, liberar and MostrarConferido
    // can all call it.
    if (vgWindowList.isEmpty() && !m_aguarde)
        return;
    // The QPointer entries become null for windows destroyed in the meantime, and those are
    // skipped.
    for (const QPointer<QWidget> &janela : std::as_const(vgWindowList)) {
        if (janela)
            janela->setEnabled(true);
    }
    m_aguarde.reset();
    // The saved control gets the focus back only if its window has no focus widget of its own by
    // now.
    for (const TFocoJanela &f : std::as_const(m_focosAguarde)) {
        if (f.janela && f.foco && !f.janela->focusWidget())
            f.foco->setFocus(Qt::OtherFocusReason);
    }
    m_focosAguarde.clear();
    vgWindowList.clear();
}

void TfrmPadraoColetor::MostrarConferido()
{
    // Any wait window is closed first, so the other windows are enabled again before the flash.
    FecharAguarde();
    TfrmConferidoColetor conferido;
    conferido.show();
    // The window is a local: it stays up while WaitTicks(1) runs and is destroyed on return.
    WaitTicks(1);
}

void TfrmPadraoColetor::DefinirAtalhos(const QList<TAtalhos> &atalhos)
{
    vgAtalhos = atalhos;
    // The shortcuts are stored on the screen, and then the main window, if there is one, is asked
    // to enable them.
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->HabilitarAtalhos();
}

void TfrmPadraoColetor::RegistrarLogTela(const QString &texto)
{
    RegistrarLogClasse(metaObject()->className(), texto);
}

void TfrmPadraoColetor::CarregarPermitirDigitacao()
{
    // Only the exact value "1" allows typing; an empty or any other value keeps the digit filter
    // on.
    vgPermitirDigitacao = PegarParametroTela(QStringLiteral("expPermitirDigitacaoColetor")) == QLatin1String("1");
}

std::unique_ptr<TUsuario> TfrmPadraoColetor::SolicitarAutorizacao()
{
    // Without a factory no authorisation is possible, so ValidarPermissao refuses.
    if (!g_fabricaAutorizacao)
        return nullptr;
    return g_fabricaAutorizacao(this);
}

QString TfrmPadraoColetor::PegarParametroTela(const QString &nome)
{
    return TParametro::PegarParametro(nome);
}

void TfrmPadraoColetor::PermanecerNoCampo(QWidget *campo)
{
    // The Enter handling reads this after the field's check passes: the focus returns to this
    // field with its text selected instead of moving on.
    m_permanecer = campo;
}

void TfrmPadraoColetor::FiltrarDigitos(QWidget *campo, bool filtrar)
{
    if (!campo)
        return;
    // Turning the filter off removes every entry for the field; turning it on adds the field only
    // once.
    if (!filtrar) {
        m_camposDigitos.removeAll(QPointer<QWidget>(campo));
        return;
    }
    if (!campoDigitos(campo))
        m_camposDigitos.append(campo);
}

void TfrmPadraoColetor::AoSairDoCampo(QWidget *campo, std::function<void()> verificar, TAoFalhar aoFalhar)
{
    if (!campo)
        return;
    // Registering the same field again replaces its check and its failure mode instead of adding a
    // second entry.
    for (TSaidaCampo &s : m_saidas) {
        if (s.campo == campo) {
            s.verificar = std::move(verificar);
            s.aoFalhar = aoFalhar;
            return;
        }
    }
    m_saidas.push_back({campo, std::move(verificar), aoFalhar});
}

// ---------------------------------------------------------------------------
// Window events

void TfrmPadraoColetor::closeEvent(QCloseEvent *evento)
{
    // While editing, the screen refuses to close; Salvar, Cancelar or Excluir must first clear the
    // flag.
    if (vgHabilitado) {
        evento->ignore();
        return;
    }
    // liberar runs once even if the close is repeated, and then WA_DeleteOnClose deletes the
    // screen.
    liberar();
    // Not QDialog::closeEvent: it would call reject(), which does nothing here.
    evento->accept();
}

void TfrmPadraoColetor::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The connection is made once per sub-window, and each activation of the sub-window maximises
    // the screen again.
    if (sub && m_subjanela != sub) {
        m_subjanela = sub;
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &TfrmPadraoColetor::maximizar);
    }
    maximizar();
}

// This is left empty so the Escape path of QDialog, which calls reject, never closes the screen.
void TfrmPadraoColetor::reject()
{
}

void TfrmPadraoColetor::FocarCampoInicial(QWidget *escolhido)
{
    // The chosen widget is taken only if it belongs to this screen and is visible, enabled and
    // focusable; otherwise the first control that takes text, in focus order, gets the focus.
    if (escolhido && escolhido != this && DentroDe(this, escolhido) && escolhido->isVisibleTo(this)
        && escolhido->isEnabled() && escolhido->focusPolicy() != Qt::NoFocus) {
        escolhido->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A field (not a tab bar or a button) takes the scan.
    QWidget *primeiro = ProximoControle(this, this);
    // The walk ends at a null control or after a full round back to the first one.
    for (QWidget *w = primeiro; w;) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        w = ProximoControle(this, w);
        if (w == primeiro)
            break;
    }
    // If there is no text field, the first control gets the focus, or the screen itself when it
    // has no control.
    if (primeiro)
        primeiro->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TfrmPadraoColetor::maximizar()
{
    // This acts only when the screen sits in an MDI sub-window that is not already maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
}

void TfrmPadraoColetor::liberar()
{
    // closeEvent and other paths may reach this more than once; the flag makes the release happen
    // a single time.
    if (m_liberado)
        return;
    m_liberado = true;
    FecharAguarde();
    LiberarObjetos();
}

// ---------------------------------------------------------------------------
// Keyboard and field exits

bool TfrmPadraoColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
        // Each line edit of the screen is prepared when it gets focus, which also covers fields
        // created after the constructor; both helpers do their work only once per field.
        if (auto *campo = qobject_cast<QLineEdit *>(objeto); campo && DentroDe(this, objeto)) {
            LimparControlesAoDigitar(campo);
            LimitarLeitura(campo);
        }
        break;

    case QEvent::KeyPress:
        // A key inside the screen is decided by tratarTecla alone; true stops it from reaching the
        // widget.
        if (DentroDe(this, objeto))
            return tratarTecla(static_cast<QWidget *>(objeto), static_cast<QKeyEvent *>(evento));
        break;

    case QEvent::FocusOut: {
        // Qt gives the focus to a clicked control before anyone sees the
        // click, so a click is noted here and checked when the press arrives.
        const auto *foco = static_cast<QFocusEvent *>(evento);
        // Only a mouse-caused focus move matters here: one out of a field that has an exit check,
        // to another widget of this screen outside that field. Keyboard moves are checked in
        // tratarTecla, and moves made while a check runs are ignored.
        if (foco->reason() != Qt::MouseFocusReason || m_verificando || !DentroDe(this, objeto))
            break;
        const TSaidaCampo *saida = saidaDe(static_cast<QWidget *>(objeto));
        QWidget *novo = QApplication::focusWidget();
        if (!saida || !novo || !DentroDe(this, novo) || DentroDe(saida->campo, novo))
            break;
        m_saidaPendente = saida->campo;
        // Nothing pressed after all (focus set with a mouse reason by code):
        // check once the event loop is back.
        QMetaObject::invokeMethod(this, [this] { verificarPendente(); }, Qt::QueuedConnection);
        break;
    }

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_descartarSoltura = false;
        // The press that caused the focus move runs the pending check; if the check refuses, the
        // press and its release are both swallowed so the clicked control does not act.
        if (m_saidaPendente && DentroDe(this, objeto) && !verificarPendente()) {
            m_descartarSoltura = true;
            return true;
        }
        break;

    case QEvent::MouseButtonRelease:
        if (m_descartarSoltura && DentroDe(this, objeto)) {
            m_descartarSoltura = false;
            return true;
        }
        break;

    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmPadraoColetor::LimparControlesAoDigitar(QLineEdit *campo)
{
    // A scanner or a paste may bring NUL, new-lines and the like; they never
    // reach a statement. GS stays: it parts the fields of a GS1 barcode.
    static const char *const marca = "coletorSemControles";
    if (campo->property(marca).toBool())
        return;
    campo->setProperty(marca, true);
    // The handler is connected to the field itself, so it goes away with it; setText emits
    // textChanged again, but the cleaned text is then unchanged and the handler returns.
    connect(campo, &QLineEdit::textChanged, campo, [campo](const QString &texto) {
        const QString limpo = SemCaracterControle(texto);
        if (limpo == texto)
            return;
        // For example, "AB\nC" with the cursor at 4 becomes "ABC" with the cursor at 3, which is 4
        // minus the one character removed.
        const int cursor = campo->cursorPosition() - int(texto.size() - limpo.size());
        campo->setText(limpo);
        campo->setCursorPosition(qMax(0, cursor));
    });
}

// Screens override this to take keys first; true means the key was handled, and a thrown EColetor
// is shown as a refusal.
bool TfrmPadraoColetor::AoPressionarTecla(QWidget *, QKeyEvent *)
{
    return false;
}

bool TfrmPadraoColetor::tratarTecla(QWidget *alvo, QKeyEvent *tecla)
{
    // A scanner's GS1 separator stays in the field as a visible one.
    if (!campoDigitos(alvo) && TratarSeparadorGS1(alvo, tecla))
        return true;

    const int k = tecla->key();
    // Longer than any code: refused whole before any check or lookup sees it.
    if ((teclaEnter(k) || k == Qt::Key_Tab || k == Qt::Key_Backtab) && LeituraLongaDemais(alvo)) {
        MostrarRecusa(EColetor(MsgLeituraLonga), alvo);
        return true;
    }

    // The screen's handler may close and delete the screen; the QPointer shows whether it is still
    // there.
    const QPointer<TfrmPadraoColetor> eu = this;
    // A screen's own key handling may fail: the operator sees the message.
    bool consumida = false;
    try {
        consumida = AoPressionarTecla(alvo, tecla);
    } catch (const EColetor &e) {
        MostrarRecusa(e);
        consumida = true;
    }
    if (consumida || !eu)
        return true;

    const bool semModificador = !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));

    // In a digits-only field, a printable character that DigitKeyFilter refuses is swallowed
    // unless the parameter allows typing; Enter, Tab and other keys with no printable text pass.
    if (!vgPermitirDigitacao && campoDigitos(alvo)) {
        for (QChar c : tecla->text()) {
            if (c.isPrint() && !DigitKeyFilter(c))
                return true;
        }
    }

    if (teclaEnter(k)) {
        // A focused button is pressed by Enter, as the operator expects.
        if (qobject_cast<QPushButton *>(alvo))
            return false;
        QWidget *antes = QApplication::focusWidget();
        // This is cleared first, so only a PermanecerNoCampo call made by this check counts.
        m_permanecer = nullptr;
        // On a refused check, MostrarRecusa has already placed the focus, and the Enter is
        // consumed.
        if (!verificarSaida(alvo))
            return true;
        if (QPointer<QWidget> campo = std::exchange(m_permanecer, nullptr)) {
            campo->setFocus(Qt::OtherFocusReason);
            SelecionarTexto(campo);
            return true;
        }
        // A check that placed the focus itself has the last word.
        if (QApplication::focusWidget() == antes)
            focarProximo(alvo);
        return true;
    }

    // Tab lets Qt move the focus only when the check passed and left the focus alone; a check that
    // moved the focus itself consumes the Tab. A PermanecerNoCampo request is dropped here, so a
    // later Enter does not see it.
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && semModificador) {
        QWidget *antes = QApplication::focusWidget();
        const bool ok = verificarSaida(alvo);
        m_permanecer = nullptr;
        if (!ok)
            return true;
        return QApplication::focusWidget() != antes;
    }

    // Outside editing Escape is consumed; while editing it passes on to the widget.
    if (k == Qt::Key_Escape)
        return !vgHabilitado;

    return false;
}

const TfrmPadraoColetor::TSaidaCampo *TfrmPadraoColetor::saidaDe(const QWidget *w) const
{
    // The first registered field that is the widget or contains it wins, so a check on a container
    // also covers its children.
    for (const TSaidaCampo &s : m_saidas) {
        if (s.campo && DentroDe(s.campo, w))
            return &s;
    }
    return nullptr;
}

bool TfrmPadraoColetor::campoDigitos(const QWidget *w) const
{
    for (const QPointer<QWidget> &c : m_camposDigitos) {
        if (c == w)
            return true;
    }
    return false;
}

bool TfrmPadraoColetor::verificarPendente()
{
    QPointer<QWidget> campo = m_saidaPendente;
    m_saidaPendente = nullptr;
    // When no field is pending, the result counts as passed.
    return !campo || verificarSaida(campo);
}

bool TfrmPadraoColetor::verificarSaida(QWidget *w)
{
    const TSaidaCampo *saida = saidaDe(w);
    if (!saida)
        return true;
    // A check that is reached again while one is running is refused rather than nested.
    if (m_verificando)
        return false;
    if (saida->campo && LeituraLongaDemais(saida->campo)) {
        MostrarRecusa(EColetor(MsgLeituraLonga), saida->campo);
        return false;
    }
    // Copies: the check may register other checks.
    const QPointer<QWidget> campo = saida->campo;
    const std::function<void()> verificar = saida->verificar;
    const TAoFalhar aoFalhar = saida->aoFalhar;
    if (!verificar)
        return true;

    const QPointer<TfrmPadraoColetor> eu = this;
    std::optional<EColetor> erro;
    // A check that names the field its message is about sends the operator there.
    QPointer<QWidget> recusado = campo;
    // The default target and the emptying come from the registration; an ERecusaCampo that names a
    // field overrides both.
    bool esvaziarRecusado = aoFalhar == TAoFalhar::Limpar;
    bool simples = false;
    bool falhou = true;
    m_verificando = true;
    try {
        verificar();
        falhou = false;
    } catch (const ERecusaSimples &e) {
        erro = e;
        simples = true;
    } catch (const ERecusaCampo &e) {
        erro = e;
        if (e.campo()) {
            recusado = e.campo();
            // The named field is emptied if the exception asks for it, or if it is the checked
            // field itself and that field was registered with Limpar.
            esvaziarRecusado = e.esvaziar() || (recusado == campo && aoFalhar == TAoFalhar::Limpar);
        }
    } catch (const EColetor &e) {
        erro = e;
    } catch (const std::exception &e) {
        // Any other standard exception becomes a plain EColetor refusal carrying its what() text.
        erro = EColetor(QString::fromUtf8(e.what()));
    }
    // The check may have closed and deleted the screen, and then nothing more is touched.
    if (!eu)
        return false;
    m_verificando = false;
    if (!falhou)
        return true;

    // erro holds only the EColetor part of the exception, so a simple refusal is rebuilt to be
    // shown as simple again.
    if (simples)
        MostrarRecusa(ERecusaSimples(erro->mensagem()), recusado, esvaziarRecusado);
    else
        MostrarRecusa(*erro, recusado, esvaziarRecusado);
    return false;
}

void TfrmPadraoColetor::focarProximo(QWidget *atual)
{
    // Moves from atual to the next control within this screen.
    FocarProximo(this, atual, true);
}
