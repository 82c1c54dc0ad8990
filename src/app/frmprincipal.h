#pragma once

#include "janelaprincipal.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TfrmPadraoColetor;
class TUsuario;

// The program's main window: parent of the task screens, owner of the menu
// that opens them, of the six standard actions that act on the active screen
// and of the logged-in user.
class TfrmPrincipal : public QMainWindow, public TJanelaPrincipal
{
    Q_OBJECT

public:
    // Shows the login for the module and returns the logged-in user, or
    // nullptr when the operator cancelled.
    using TFabricaLogin = std::function<std::unique_ptr<TUsuario>(int codigoModulo)>;

    // argumentos as QCoreApplication::arguments(): the program first, then
    // the launch switch.
    explicit TfrmPrincipal(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // TJanelaPrincipal
    TUsuario *UsuarioLogado() const override { return vgUsuario.get(); }
    QString Estacao() const override { return vgEstacao; }
    QString Path() const override { return vgPath; }
    void HabilitarAtalhos() override;

    void DefinirFabricaLogin(TFabricaLogin fabrica) { m_fabricaLogin = std::move(fabrica); }

    // True when the first argument after the program is exactly "-zq";
    // otherwise shows the refusal box and marks the window to end.
    bool VerificarParametroInicio(const QStringList &argumentos);
    // The program must end: the launch check failed, the login was
    // cancelled or the exit was confirmed.
    bool deveEncerrar() const { return m_encerrar; }

    // Runs the login until a user without the default password logs in.
    // False when it was cancelled: the window then closes without asking.
    bool RealizarLogin();
    // The password new users receive: [Seguranca] SenhaPadrao of
    // Coletor.ini in the executable's folder, "123" when not set.
    static QString SenhaPadrao();

    // Opens the screen of a menu entry; nullptr when it failed (the message
    // was shown) or nothing is registered for the entry.
    TfrmPadraoColetor *AbrirTela(const QString &entrada);
    // Whether the entry checks the user's access before showing its screen.
    static bool EntradaVerificaAcesso(const QString &entrada);
    // Every task entry of the "Menu" menu, in menu order.
    static QStringList EntradasMenu();

    // Refused (the screen brought forward, the reason shown) while a screen
    // is in editing; otherwise closes the screens, logs in again, shows the
    // new name.
    void AlterarUsuario();
    // Opens the first menu of the bar for the keyboard (F10, a lone Alt).
    void AbrirMenu();

    // Any menu entry, submenu or action by its name ("actNovo",
    // "MnSeparacao", "MnMovimentacao", "Sair2"); nullptr when unknown.
    QAction *Entrada(const QString &nome) const;
    QAction *MnSalvarConfSNGPC() const { return m_mnSalvarConfSNGPC; }
    // True while a save runs that was started from "Salvar Conferência c/ SNGPC".
    bool BtnAuthorized() const override { return m_btnAuthorized; }
    void MostrarSalvarConfSNGPC(bool visivel) override;
    void MostrarTela(QWidget *tela) override;
    int CodigoModulo() const { return vgCodigoModulo; }

    QMdiArea *AreaTelas() const { return m_area; }
    // The widget of the active child window, when it is a collector screen.
    TfrmPadraoColetor *TelaAtiva() const;
    QList<TfrmPadraoColetor *> Telas() const;
    QLabel *LblVersao() const { return m_lblVersao; }
    QLabel *LblUser() const { return m_lblUser; }

signals:
    // The program must end now (login cancelled or exit confirmed).
    void encerrar();

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void criarAcoes();
    void criarMenu();
    void aoCriar(const QStringList &argumentos);
    QAction *novaAcao(const QString &nome, const QString &texto, const QString &dica);
    void abrirEntrada(const QString &entrada);
    void abrirSobre();
    void mostrarNaArea(TfrmPadraoColetor *tela);
    // Shown in the area and not closed.
    bool viva(TfrmPadraoColetor *tela) const;
    void destruirTela(TfrmPadraoColetor *tela);
    void naTelaAtiva(const std::function<void(TfrmPadraoColetor &)> &acao);
    void salvar(QAction *origem);
    void fecharTelaAtiva();
    void atualizarLblUser();
    void trocarUsuario(std::unique_ptr<TUsuario> novo);
    void liberarUsuario();
    void encerrarSemPerguntar();
    // When a screen is in editing: brings it forward, shows motivo, true.
    bool telaEmDigitacao(const QString &motivo);

    std::unique_ptr<TUsuario> vgUsuario;
    QString vgEstacao;
    QString vgPath;
    int vgCodigoModulo = 3;
    bool m_btnAuthorized = false;

    // Users replaced by "Alterar Usuário" while a screen that refused to
    // close still points at them.
    std::vector<std::unique_ptr<TUsuario>> m_usuariosAnteriores;

    QMdiArea *m_area = nullptr;
    QLabel *m_lblVersao = nullptr;
    QLabel *m_lblUser = nullptr;
    QAction *m_actNovo = nullptr;
    QAction *m_actSalvar = nullptr;
    QAction *m_actCancelar = nullptr;
    QAction *m_actExcluir = nullptr;
    QAction *m_actPesquisar = nullptr;
    QAction *m_actFechar = nullptr;
    QAction *m_mnSalvarConfSNGPC = nullptr;
    QHash<QString, QAction *> m_entradas;
    // One live screen per instance key; a closed screen is forgotten.
    QHash<QString, QPointer<TfrmPadraoColetor>> m_instancias;

    TFabricaLogin m_fabricaLogin;
    bool m_encerrar = false;
    bool m_sairSemPerguntar = false;
    bool m_loginFeito = false;
    bool m_altSozinho = false;
};
