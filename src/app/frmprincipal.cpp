/*
 * Builds the collector's main window around an MDI area that holds the operation screens
 * (TfrmPadraoColetor). The window also has a menu generated from the kEntradas table, an Actions
 * menu whose shortcuts follow the active screen, and a status bar with the version and the user.
 * Menu entries go through AbrirTela, which finds the registered screen, reuses one live instance
 * per key, checks access and shows it in the area. HabilitarAtalhos re-reads the active screen's
 * Atalhos after every activation. Login runs once after the first show and again on Alterar
 * Usuário; earlier users are kept while screens still point at them.
 */
#include "frmprincipal.h"

#include "aplicacao.h"
#include "erros.h"
#include "frmpadraocoletor.h"
#include "frmsobrecoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "logger.h"
#include "mensagens.h"
#include "parametro.h"
#include "plataforma.h"
#include "registrotelas.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {
// Shared so that all five movement entries spell their submenu title the same way.
const char *const kMovimentacao = "Movimentação";

// Menu order; "verificar" is the access check of each entry.
const struct
{
    // Title of the submenu. A null value puts the entry straight into Menu, and nomeSubmenu is
    // then ignored.
    const char *submenu;
    // Object name of the submenu, which is also its key in m_entradas. Entries that share it land
    // in the same submenu, created on first use.
    const char *nomeSubmenu;
    // Object name of the action, and the key passed to TelaMenu, AbrirTela and Entrada.
    const char *nome;
    const char *texto;
    // When true, AbrirTela calls the screen's ValidarAcesso before showing it.
    bool verificar;
} kEntradas[] = {
    {"Caixa", "MnCaixa", "Cadastrar1", "Caixa", true},
    {"Caixa", "MnCaixa", "RegistrarRetorno1", "Registrar Retorno", true},
    {"Carga", "MnCarga", "Carregar1", "Carregar", true},
    {"Carga", "MnCarga", "Conferir1", "Conferir", true},
    {"Endereço", "MnEndereco", "MnEndMapeamento", "Mapeamento CD", false},
    {nullptr, nullptr, "Entrada1", "Entrada", true},
    {"Equipto Transitável", "MnEquipto", "MnEquiptoCad", "Cadastrar", true},
    {"Equipto Transitável", "MnEquipto", "MnEquiptoLtSeparacao", "Lote para Separação", false},
    {"Equipto Transitável", "MnEquipto", "MnEquiptoSeparacao", "Separação Consolidada", false},
    {"Estoque", "MnEstoque", "MnEstoqConsulta", "Consulta", false},
    {"Estoque", "MnEstoque", "MnEstoqConf", "Conferência de Estoque", false},
    {"Estoque", "MnEstoque", "MnChkListInv", "CheckList para Inventário", false},
    {nullptr, nullptr, "MnInventario", "Inventário", true},
    {kMovimentacao, "MnMovimentacao", "MnMudPalletPallet", "Mudança: Pallet <-> Pallet", true},
    {kMovimentacao, "MnMovimentacao", "MnMudFlowrackFlowrack", "Mudança: Flowrack <-> Flowrack", true},
    {kMovimentacao, "MnMovimentacao", "MnMovimentacaoEstoque", "Estoque", true},
    {kMovimentacao, "MnMovimentacao", "MnMovSegregado", "Segregado", true},
    {kMovimentacao, "MnMovimentacao", "MnMovCrossDocking", "CrossDocking", true},
    {"Produto", "MnProduto", "EANs1", "EANs", true},
    {"Produto", "MnProduto", "Lotes1", "Lotes", true},
    {"Produto", "MnProduto", "Produto2", "Produto", true},
    {"Reposição", "MnReposicao", "MnReposicaoColeta", "Coleta de Produtos", true},
    {"Reposição", "MnReposicao", "MnReposicaoFinalizacao", "Transferência Picking", true},
    {"Saída", "MnSaida", "Conferir2", "Sep. Cx Fechada", true},
    {"Saída", "MnSaida", "RegistrarEmExpedio1", "Registrar Vol Em Expedição", true},
    {nullptr, nullptr, "MnSeparacao", "Separação", false},
};

// Entries that nothing in the program shows.
const char *const kOcultas[] = {"MnMudPalletPallet", "MnMudFlowrackFlowrack"};

// The two replenishment entries, which AbrirTela refuses while the parameter ReposicaoColetor is
// "0".
bool ehReposicao(const QString &entrada)
{
    return entrada == QLatin1String("MnReposicaoColeta") || entrada == QLatin1String("MnReposicaoFinalizacao");
}

// Key of the About screen, used both as the action's name and in m_instancias. It is outside
// kEntradas, so it has no access check.
const QString kSobre = QStringLiteral("Sobre1");

// The frame of a screen shown in the area. It is null for a null screen or for one never added to
// the area.
QMdiSubWindow *janelaDe(QWidget *tela)
{
    return tela ? qobject_cast<QMdiSubWindow *>(tela->parentWidget()) : nullptr;
}

const QString kTelaEmDigitacao =
    QStringLiteral("Existe uma tela em digitação. Salve ou cancele antes de alterar o usuário.");
const QString kTelaEmDigitacaoSair =
    QStringLiteral("Existe uma tela em digitação. Salve ou cancele antes de sair.");

void registrarLog(const QString &texto)
{
    RegistrarLogClasse("TfrmPrincipal", texto);
}
} // namespace

TfrmPrincipal::TfrmPrincipal(const QStringList &argumentos, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(TituloAplicacao());
    // System menu and maximise only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    // Closing a screen goes back to the one before it (a window opened
    // from the product check returns there), not to the oldest.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // In object-bounding mode, 0 to 1 spans the area's height whatever its size.
    QLinearGradient fundo(0, 0, 0, 1);
    fundo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fundo.setColorAt(0, QColor(0x2b, 0x3e, 0x50));
    fundo.setColorAt(1, QColor(0x12, 0x1b, 0x24));
    m_area->setBackground(fundo);
    setCentralWidget(m_area);

    m_lblVersao = new QLabel(this);
    m_lblVersao->setObjectName(QStringLiteral("LblVersao"));
    m_lblUser = new QLabel(this);
    m_lblUser->setObjectName(QStringLiteral("LblUser"));
    m_lblUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: #121b24; } QLabel { color: white; }"));
    statusBar()->addWidget(m_lblVersao);
    // Stretch 1 gives the user label all the remaining width, with the text right-aligned.
    statusBar()->addPermanentWidget(m_lblUser, 1);

    criarAcoes();
    criarMenu();
    // The actions follow the active screen (installed before the creation
    // steps so that a missing parameter cannot leave them stale).
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { HabilitarAtalhos(); });
    TJanelaPrincipal::instalar(this);
    HabilitarAtalhos();

    // The screens' client area; shown maximised all the same.
    resize(273, 260 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    setWindowState(Qt::WindowMaximized);

    // The parameter lookups inside aoCriar can throw. The error is shown, and the window stays up
    // with whatever the earlier steps had set.
    try {
        aoCriar(argumentos);
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Screens point at the user: they go first.
    qDeleteAll(m_area->subWindowList());
    // The window is uninstalled only while it is still the current one, so a window installed
    // later is not cleared.
    if (TJanelaPrincipal::atual() == this)
        TJanelaPrincipal::instalar(nullptr);
}

// The creation steps; a missing parameter stops them where it is read.
void TfrmPrincipal::aoCriar(const QStringList &argumentos)
{
    // criarMenu hides MnSeparacao. It is shown again here only when separacaocoletor is "1", and
    // its text depends on the automatic-check parameter.
    QAction *separacao = m_entradas.value(QStringLiteral("MnSeparacao"));
    separacao->setVisible(TParametro::PegarParametro(QStringLiteral("separacaocoletor")) == QLatin1String("1"));
    separacao->setText(TParametro::PegarParametro(QStringLiteral("Ativar Conferência Automática"))
                               == QLatin1String("1")
                           ? QStringLiteral("Separação/Conferência (Consolidado)")
                           : QStringLiteral("Separação"));

    // salvar sets this flag to true only when the save comes from the SNGPC entry.
    m_btnAuthorized = false;
    vgCodigoModulo = CodigoModuloColetor;
    vgEstacao = GetComputerName();
    vgPath = TPlataforma::atual().pastaExecutavel();

    // On refusal, the version label stays empty and m_encerrar keeps showEvent from starting the
    // login.
    if (!VerificarParametroInicio(argumentos))
        return;

    m_lblVersao->setText(QStringLiteral("Versão: ") + GetFileVersionText());
}

// Actions start disabled; HabilitarAtalhos enables those the active screen lists. Each one is
// stored in m_entradas under its object name, so Entrada can find it.
QAction *TfrmPrincipal::novaAcao(const QString &nome, const QString &texto, const QString &dica)
{
    auto *acao = new QAction(texto, this);
    acao->setObjectName(nome);
    acao->setToolTip(dica);
    acao->setEnabled(false);
    m_entradas.insert(nome, acao);
    // Shortcuts work whatever menu the action is in.
    addAction(acao);
    return acao;
}

void TfrmPrincipal::criarAcoes()
{
    m_actNovo = novaAcao(QStringLiteral("actNovo"), QStringLiteral("Novo"), QStringLiteral("Novo"));
    m_actNovo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_actSalvar = novaAcao(QStringLiteral("actSalvar"), QStringLiteral("Salvar"), QStringLiteral("Salvar"));
    m_actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actCancelar = novaAcao(QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    m_actExcluir = novaAcao(QStringLiteral("actExcluir"), QStringLiteral("Excluir"), QStringLiteral("Excluir"));
    m_actPesquisar = novaAcao(QStringLiteral("actPesquisar"), QStringLiteral("Pesquisar"),
                              QStringLiteral("Pesquisar/Atualizar"));
    m_actPesquisar->setShortcut(QKeySequence(Qt::Key_F5));
    m_actFechar = novaAcao(QStringLiteral("actFechar"), QStringLiteral("Fechar Tela"), QStringLiteral("Fechar Tela"));
    m_mnSalvarConfSNGPC = novaAcao(QStringLiteral("MnSalvarConfSNGPC"), QStringLiteral("Salvar Conferência c/ SNGPC"),
                                   QStringLiteral("Finalizar Conferência, confirmando Impressão de Etiquetas SNGPC"));
    // Kept hidden until a screen calls MostrarSalvarConfSNGPC.
    m_mnSalvarConfSNGPC->setVisible(false);

    // Each action forwards to the active screen through naTelaAtiva, which turns a thrown error
    // into a message. Both save actions pass through salvar, which records which of them fired.
    connect(m_actNovo, &QAction::triggered, this, [this] { naTelaAtiva([](TfrmPadraoColetor &t) { t.Novo(); }); });
    connect(m_actSalvar, &QAction::triggered, this, [this] { salvar(m_actSalvar); });
    connect(m_mnSalvarConfSNGPC, &QAction::triggered, this, [this] { salvar(m_mnSalvarConfSNGPC); });
    connect(m_actCancelar, &QAction::triggered, this,
            [this] { naTelaAtiva([](TfrmPadraoColetor &t) { t.Cancelar(); }); });
    connect(m_actExcluir, &QAction::triggered, this,
            [this] { naTelaAtiva([](TfrmPadraoColetor &t) { t.Excluir(); }); });
    connect(m_actPesquisar, &QAction::triggered, this,
            [this] { naTelaAtiva([](TfrmPadraoColetor &t) { t.Pesquisar(); }); });
    connect(m_actFechar, &QAction::triggered, this, [this] { fecharTelaAtiva(); });
}

void TfrmPrincipal::criarMenu()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("mmPrincipa"));

    QMenu *menu = barra->addMenu(QStringLiteral("Menu"));
    menu->setObjectName(QStringLiteral("Menu1"));
    menu->menuAction()->setObjectName(QStringLiteral("Menu1"));
    QHash<QString, QMenu *> submenus;
    for (const auto &e : kEntradas) {
        QMenu *destino = menu;
        if (e.submenu) {
            const QString nomeSub = QString::fromUtf8(e.nomeSubmenu);
            // Submenus are created by the first entry that names them, so the order of kEntradas
            // sets both the submenu order and the item order.
            destino = submenus.value(nomeSub);
            if (!destino) {
                destino = menu->addMenu(QString::fromUtf8(e.submenu));
                destino->setObjectName(nomeSub);
                destino->setToolTipsVisible(true);
                destino->menuAction()->setObjectName(nomeSub);
                submenus.insert(nomeSub, destino);
                m_entradas.insert(nomeSub, destino->menuAction());
            }
        }
        const QString nome = QString::fromUtf8(e.nome);
        QAction *acao = destino->addAction(QString::fromUtf8(e.texto));
        acao->setObjectName(nome);
        // Entries whose screen is not built into this program stay visible, disabled.
        acao->setEnabled(TelaMenu(nome) != nullptr);
        m_entradas.insert(nome, acao);
        // nome is captured by value because the lambda outlives the loop variable.
        connect(acao, &QAction::triggered, this, [this, nome] { abrirEntrada(nome); });
    }
    // Hidden only after the loop, since the entries must exist in m_entradas first. Entrada still
    // returns them.
    for (const char *nome : kOcultas)
        m_entradas.value(QString::fromUtf8(nome))->setVisible(false);
    // Shown by the parameter "separacaocoletor" only.
    m_entradas.value(QStringLiteral("MnSeparacao"))->setVisible(false);

    QMenu *acoes = barra->addMenu(QStringLiteral("Ações"));
    acoes->setObjectName(QStringLiteral("Aes1"));
    acoes->menuAction()->setObjectName(QStringLiteral("Aes1"));
    acoes->setToolTipsVisible(true);
    acoes->addAction(m_actNovo);
    acoes->addAction(m_actSalvar);
    acoes->addAction(m_mnSalvarConfSNGPC);
    acoes->addAction(m_actCancelar);
    acoes->addAction(m_actExcluir);
    acoes->addSeparator();
    acoes->addAction(m_actPesquisar);
    acoes->addSeparator();
    acoes->addAction(m_actFechar);

    QMenu *sair = barra->addMenu(QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("Sair1"));
    sair->menuAction()->setObjectName(QStringLiteral("Sair1"));
    QAction *alterar = sair->addAction(QStringLiteral("Alterar Usuário"));
    alterar->setObjectName(QStringLiteral("AlterarUsurio1"));
    connect(alterar, &QAction::triggered, this, [this] { AlterarUsuario(); });
    QAction *sair2 = sair->addAction(QStringLiteral("Sair"));
    sair2->setObjectName(QStringLiteral("Sair2"));
    connect(sair2, &QAction::triggered, this, [this] { close(); });
    sair->addSeparator();
    QAction *sobre = sair->addAction(QStringLiteral("Sobre"));
    sobre->setObjectName(kSobre);
    connect(sobre, &QAction::triggered, this, [this] { abrirSobre(); });

    // The menu headers and the Sair items are added to m_entradas too, so Entrada resolves every
    // named item of the bar.
    for (QAction *a : {menu->menuAction(), acoes->menuAction(), sair->menuAction(), alterar, sair2, sobre})
        m_entradas.insert(a->objectName(), a);

    // A terminal with a keypad and no touch screen reaches the menu by F10
    // or a lone Alt; arrows and Enter choose, ESC closes.
    auto *abrirMenu = new QAction(this);
    abrirMenu->setObjectName(QStringLiteral("actAbrirMenu"));
    abrirMenu->setShortcut(QKeySequence(Qt::Key_F10));
    connect(abrirMenu, &QAction::triggered, this, [this] { AbrirMenu(); });
    addAction(abrirMenu);
    // The filter is installed on the whole application, so the lone-Alt check sees keys sent to
    // any widget, the screens included.
    qApp->installEventFilter(this);
}

// Does nothing while a popup is open or while another window is active. Otherwise it focuses the
// bar and makes its first menu the active action.
void TfrmPrincipal::AbrirMenu()
{
    QMenuBar *barra = menuBar();
    if (QApplication::activePopupWidget() || !isActiveWindow())
        return;
    barra->setFocus(Qt::ShortcutFocusReason);
    barra->setActiveAction(barra->actions().value(0));
}

// m_altSozinho is set by a non-repeating Alt press and cleared by any other key press, by any
// other key release, or by a mouse press. For example, Alt down then Alt up opens the menu, but
// Alt down, F, Alt up does not, because the F press clears the flag. Holding Alt also cancels it,
// because an auto-repeat press clears the flag.
bool TfrmPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    // A lone Alt (pressed and released with nothing between) opens the menu.
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        m_altSozinho = tecla->key() == Qt::Key_Alt && !tecla->isAutoRepeat();
    } else if (evento->type() == QEvent::KeyRelease) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Alt && m_altSozinho && !QApplication::activePopupWidget()
            && QApplication::activeWindow() == this) {
            m_altSozinho = false;
            AbrirMenu();
        } else if (tecla->key() != Qt::Key_Alt) {
            m_altSozinho = false;
        }
    } else if (evento->type() == QEvent::MouseButtonPress) {
        m_altSozinho = false;
    }
    // The event is never consumed here; it always continues to its target.
    return QMainWindow::eventFilter(objeto, evento);
}

// The entry names in table order, including the hidden ones.
QStringList TfrmPrincipal::EntradasMenu()
{
    QStringList nomes;
    for (const auto &e : kEntradas)
        nomes.append(QString::fromUtf8(e.nome));
    return nomes;
}

// A name not in the table, such as Sobre1, returns false, so AbrirTela does not check access for
// it.
bool TfrmPrincipal::EntradaVerificaAcesso(const QString &entrada)
{
    for (const auto &e : kEntradas) {
        if (entrada == QString::fromUtf8(e.nome))
            return e.verificar;
    }
    return false;
}

QAction *TfrmPrincipal::Entrada(const QString &nome) const
{
    return m_entradas.value(nome);
}

bool TfrmPrincipal::VerificarParametroInicio(const QStringList &argumentos)
{
    // A developer runs it under a debugger without the updater.
    if (argumentos.value(1) == QLatin1String("-zq") || TPlataforma::atual().sobDepurador())
        return true;
    // The argument checked is the first one after the program name. On refusal, m_encerrar makes
    // showEvent skip the login.
    TMensagens::atual().mostrar(
        QStringLiteral("Erro"),
        QStringLiteral("Operação não permitida!\rEste aplicativo deve ser executado através do atualizador da Velk."),
        TIcone::Erro, TBotoes::Ok);
    m_encerrar = true;
    return false;
}

TfrmPadraoColetor *TfrmPrincipal::TelaAtiva() const
{
    // currentSubWindow: also right while another program has the focus.
    QMdiSubWindow *janela = m_area->currentSubWindow();
    // Null when the area's current window holds a widget that is not a TfrmPadraoColetor.
    return janela ? qobject_cast<TfrmPadraoColetor *>(janela->widget()) : nullptr;
}

QList<TfrmPadraoColetor *> TfrmPrincipal::Telas() const
{
    QList<TfrmPadraoColetor *> telas;
    for (QMdiSubWindow *janela : m_area->subWindowList()) {
        if (auto *tela = qobject_cast<TfrmPadraoColetor *>(janela->widget()))
            telas.append(tela);
    }
    return telas;
}

void TfrmPrincipal::HabilitarAtalhos()
{
    // Everything starts disabled and the SNGPC entry hidden, so after switching to a screen with
    // fewer shortcuts, none stay enabled from the previous screen. With no active screen, every
    // action stays disabled.
    for (QAction *a : {m_actNovo, m_actSalvar, m_mnSalvarConfSNGPC, m_actCancelar, m_actExcluir, m_actPesquisar,
                       m_actFechar})
        a->setEnabled(false);
    m_mnSalvarConfSNGPC->setVisible(false);

    if (TfrmPadraoColetor *tela = TelaAtiva()) {
        for (TAtalhos atalho : tela->Atalhos()) {
            switch (atalho) {
            case aNovo:
                m_actNovo->setEnabled(true);
                break;
            case aSalvar:
                m_actSalvar->setEnabled(true);
                // Enabled only: the receiving screen decides whether it shows.
                m_mnSalvarConfSNGPC->setEnabled(true);
                break;
            case aCancelar:
                m_actCancelar->setEnabled(true);
                break;
            case aExcluir:
                m_actExcluir->setEnabled(true);
                break;
            case aPesquisar:
                m_actPesquisar->setEnabled(true);
                break;
            case aFechar:
                m_actFechar->setEnabled(true);
                break;
            }
        }
        // Run on every activation of a screen (a signal of the area): a
        // failing lookup is shown, never thrown through Qt.
        ComErro([tela] { tela->VerAcessoControlSNGPC(); });
    }

    // ESC cancels the typing while there is some, otherwise closes the screen.
    if (m_actCancelar->isEnabled()) {
        m_actCancelar->setShortcut(QKeySequence(Qt::Key_Escape));
        m_actFechar->setShortcut(QKeySequence());
    } else if (m_actFechar->isEnabled()) {
        m_actCancelar->setShortcut(QKeySequence());
        m_actFechar->setShortcut(QKeySequence(Qt::Key_Escape));
    }
}

void TfrmPrincipal::MostrarSalvarConfSNGPC(bool visivel)
{
    m_mnSalvarConfSNGPC->setVisible(visivel);
}

void TfrmPrincipal::naTelaAtiva(const std::function<void(TfrmPadraoColetor &)> &acao)
{
    TfrmPadraoColetor *tela = TelaAtiva();
    if (!tela)
        return;
    // An EColetor goes to MostrarRecusa and any other std::exception to MostrarErro; other
    // exception types are not caught here.
    try {
        acao(*tela);
    } catch (const EColetor &e) {
        // A refused save leaves the field it names selected, as any refusal.
        MostrarRecusa(e);
    } catch (const std::exception &e) {
        MostrarErro(QString::fromUtf8(e.what()));
    }
}

void TfrmPrincipal::salvar(QAction *origem)
{
    // Records whether the SNGPC entry fired. The flag keeps that value until the next save through
    // either action.
    m_btnAuthorized = origem == m_mnSalvarConfSNGPC;
    naTelaAtiva([](TfrmPadraoColetor &t) { t.Salvar(); });
}

void TfrmPrincipal::fecharTelaAtiva()
{
    // A screen that is editing refuses, and the window stays.
    if (QMdiSubWindow *janela = janelaDe(TelaAtiva()))
        janela->close();
}

// Collector screens go into the area; any other widget is handed to TJanelaPrincipal's own
// MostrarTela.
void TfrmPrincipal::MostrarTela(QWidget *tela)
{
    if (auto *coletor = qobject_cast<TfrmPadraoColetor *>(tela))
        mostrarNaArea(coletor);
    else
        TJanelaPrincipal::MostrarTela(tela);
}

void TfrmPrincipal::mostrarNaArea(TfrmPadraoColetor *tela)
{
    // The screen's own choice, before showing it lets the window system
    // hand the focus to whatever comes first.
    const QPointer<QWidget> escolhido = tela->focusWidget();
    QMdiSubWindow *janela = janelaDe(tela);
    if (!janela) {
        // A frame is added only once; a screen shown again reuses it.
        janela = m_area->addSubWindow(tela, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // When the frame is closed it is deleted, and the screen inside goes with it as its child.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // A screen that closes itself takes its frame along.
        connect(tela, &QObject::destroyed, janela, &QObject::deleteLater);
    }
    tela->show();
    janela->showMaximized();
    m_area->setActiveSubWindow(janela);
    // The focus is restored after showing, using the widget saved beforehand.
    tela->FocarCampoInicial(escolhido);
    HabilitarAtalhos();
}

bool TfrmPrincipal::viva(TfrmPadraoColetor *tela) const
{
    QMdiSubWindow *janela = janelaDe(tela);
    // A screen counts as alive only if it is not hidden and its frame is still listed by the area.
    // This is how AbrirTela and abrirSobre skip instances whose frame was closed but not yet
    // deleted.
    return janela && !tela->isHidden() && m_area->subWindowList().contains(janela);
}

void TfrmPrincipal::destruirTela(TfrmPadraoColetor *tela)
{
    // Deleting the frame also deletes the screen inside it; a screen never added to the area is
    // deleted on its own.
    if (QMdiSubWindow *janela = janelaDe(tela))
        delete janela;
    else
        delete tela;
    HabilitarAtalhos();
}

TfrmPadraoColetor *TfrmPrincipal::AbrirTela(const QString &entrada)
{
    const TTelaMenu *registrada = TelaMenu(entrada);
    if (!registrada || !registrada->criar)
        return nullptr;
    // A copy: the set-up steps may register screens themselves.
    const TTelaMenu registro = *registrada;
    // Screens registered with an instancia share that key in m_instancias, so several entries can
    // reuse one screen. Otherwise the entry name is the key.
    const QString chave = registro.instancia.isEmpty() ? entrada : registro.instancia;
    TfrmPadraoColetor *tela = nullptr;
    try {
        if (ehReposicao(entrada)
            && TParametro::PegarParametro(QStringLiteral("ReposicaoColetor")) == QLatin1String("0"))
            throw EColetor(QStringLiteral("Processo não ativado...\rSolicite ao Gestor."));

        tela = m_instancias.value(chave);
        if (tela && !viva(tela)) {
            // Closed, its deletion still pending: never bring it back.
            m_instancias.remove(chave);
            tela = nullptr;
        }
        if (!tela) {
            tela = registro.criar();
            if (!tela)
                return nullptr;
            m_instancias.insert(chave, tela);
        }
        // The steps run in this order: set-up hook, access check, showing, then the after-show
        // hook. A throw in any step removes and destroys the instance, even one reused from an
        // earlier opening.
        if (registro.antesDeValidar)
            registro.antesDeValidar(tela);
        if (EntradaVerificaAcesso(entrada))
            tela->ValidarAcesso();
        mostrarNaArea(tela);
        if (registro.depoisDeMostrar)
            registro.depoisDeMostrar(tela);
        return tela;
    } catch (const std::exception &e) {
        if (tela) {
            m_instancias.remove(chave);
            destruirTela(tela);
        }
        // Shows an EColetor's own message, and what() for any other exception.
        const auto *erro = dynamic_cast<const EColetor *>(&e);
        MostrarErro(erro ? erro->mensagem() : QString::fromUtf8(e.what()));
        return nullptr;
    }
}

void TfrmPrincipal::abrirEntrada(const QString &entrada)
{
    AbrirTela(entrada);
}

void TfrmPrincipal::abrirSobre()
{
    // The first call inserts an empty slot, which is then written through the reference. The
    // QPointer reads null once the screen has been deleted.
    QPointer<TfrmPadraoColetor> &tela = m_instancias[kSobre];
    try {
        if (tela && !viva(tela))
            tela = nullptr;
        if (!tela)
            tela = new TfrmSobreColetor;
        mostrarNaArea(tela);
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
}

QString TfrmPrincipal::SenhaPadrao()
{
    return ::SenhaPadrao();
}

// For example, A logs in, then B; a screen opened by A is still open. When C logs in, A is kept
// because that screen still points at it, and B joins the list. Once A's screen is gone, the next
// swap drops A.
void TfrmPrincipal::trocarUsuario(std::unique_ptr<TUsuario> novo)
{
    // Earlier users live on while a screen still open points at them.
    const QList<TfrmPadraoColetor *> telas = Telas();
    std::erase_if(m_usuariosAnteriores, [&telas](const std::unique_ptr<TUsuario> &u) {
        return std::none_of(telas.begin(), telas.end(), [&u](TfrmPadraoColetor *t) { return t->Usuario() == u.get(); });
    });
    // The one replaced now waits for the next login: screens just closed
    // are deleted only when the event loop comes back.
    if (vgUsuario)
        m_usuariosAnteriores.push_back(std::move(vgUsuario));
    vgUsuario = std::move(novo);
}

// Repeats until the login returns a user whose password differs from SenhaPadrao. A missing
// factory or a null user, such as a cancelled login, ends the program without the exit question. A
// user still holding the default password becomes vgUsuario before the warning appears.
bool TfrmPrincipal::RealizarLogin()
{
    for (;;) {
        std::unique_ptr<TUsuario> usuario = m_fabricaLogin ? m_fabricaLogin(vgCodigoModulo) : nullptr;
        if (!usuario) {
            encerrarSemPerguntar();
            return false;
        }
        trocarUsuario(std::move(usuario));
        if (vgUsuario->Senha() != SenhaPadrao())
            return true;
        TMensagens::atual().mostrar(QStringLiteral("Alterar Senha"),
                                    QStringLiteral("Você está usando o sistema pela primeira vez.\rProcure um "
                                                   "computador próximo e altere a senha padrão antes usar o coletor"),
                                    TIcone::Aviso, TBotoes::Ok);
    }
}

void TfrmPrincipal::atualizarLblUser()
{
    if (vgUsuario)
        m_lblUser->setText(QStringLiteral("Usuário: ") + vgUsuario->Nome());
}

bool TfrmPrincipal::telaEmDigitacao(const QString &motivo)
{
    // Takes the first screen whose Habilitado() is true. Returns false when no screen is being
    // edited.
    const QList<TfrmPadraoColetor *> telas = Telas();
    const auto editando = std::find_if(telas.begin(), telas.end(), [](TfrmPadraoColetor *t) { return t->Habilitado(); });
    if (editando == telas.end())
        return false;
    // The operator sees which one holds what was typed.
    if (QMdiSubWindow *janela = janelaDe(*editando))
        m_area->setActiveSubWindow(janela);
    (*editando)->FocarCampoInicial((*editando)->focusWidget());
    registrarLog(QStringLiteral("Recusado com a tela \"%1\" em digitação").arg((*editando)->windowTitle()));
    MostrarErro(motivo);
    return true;
}

void TfrmPrincipal::AlterarUsuario()
{
    // A screen in editing keeps the user who opened it: the next one must
    // not save it under another name, so nobody changes until it is done.
    if (telaEmDigitacao(kTelaEmDigitacao))
        return;
    // Every frame is closed before the login, and trocarUsuario keeps the old user while those
    // screens wait for deletion.
    for (QMdiSubWindow *janela : m_area->subWindowList())
        janela->close();
    // Empty when nobody was logged in.
    const QString anterior = vgUsuario ? QString::number(vgUsuario->Codigo()) : QString();
    if (RealizarLogin()) {
        registrarLog(QStringLiteral("Usuário alterado: de %1 para %2 - %3")
                         .arg(anterior, QString::number(vgUsuario->Codigo()), vgUsuario->Nome()));
        atualizarLblUser();
    }
}

void TfrmPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // m_loginFeito limits the login to the first show; a window marked to end never starts it.
    if (m_loginFeito || m_encerrar)
        return;
    m_loginFeito = true;
    // After the window has painted, so the login shows over it.
    QTimer::singleShot(0, this, [this] {
        if (RealizarLogin())
            atualizarLblUser();
    });
}

void TfrmPrincipal::liberarUsuario()
{
    // Later, not now: a screen may be inside its own work (a range of boxes
    // repainting between items) when the program ends.
    for (QMdiSubWindow *sub : m_area->subWindowList())
        sub->deleteLater();
    vgUsuario.reset();
    m_usuariosAnteriores.clear();
}

void TfrmPrincipal::encerrarSemPerguntar()
{
    // Marks the exit as already decided, so closeEvent skips both the editing check and the
    // question.
    m_encerrar = true;
    m_sairSemPerguntar = true;
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent *evento)
{
    // The screens are asked first: one being edited refuses silently, and
    // the program stays open with what was typed.
    if (!m_sairSemPerguntar && telaEmDigitacao(kTelaEmDigitacaoSair)) {
        evento->ignore();
        return;
    }
    if (!m_sairSemPerguntar
        && TMensagens::atual().mostrar(QStringLiteral("Sair"), QStringLiteral("Deseja SAIR do Velk WMS?"),
                                       TIcone::Pergunta, TBotoes::SimNao)
               != TResposta::Sim) {
        evento->ignore();
        return;
    }
    // From here the exit is final. The log line names the user before liberarUsuario releases it,
    // and encerrar is emitted last.
    m_encerrar = true;
    registrarLog(vgUsuario ? QStringLiteral("Saída do sistema: usuário %1").arg(vgUsuario->Codigo())
                           : QStringLiteral("Saída do sistema"));
    liberarUsuario();
    evento->accept();
    emit encerrar();
}
