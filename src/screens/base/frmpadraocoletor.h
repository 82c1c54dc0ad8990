#pragma once

class QLineEdit;

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class THistorico;
class TUsuario;
class TfrmAguardeColetor;

// The standard actions a screen offers at a given moment.
enum TAtalhos { aNovo, aSalvar, aCancelar, aExcluir, aPesquisar, aFechar };

// What a failed field-exit check does to the field.
enum class TAoFalhar { Manter, Limpar };

// Base of every task screen: the editing state, the protocol the main
// window's actions drive (Novo, Salvar, Cancelar, Excluir, Pesquisar), the
// scanner keyboard conventions, permission checks, the history record and
// the local log.
//
// The constructor takes the main window's user, station and folder and runs
// Desabilitar. Virtual calls made by a constructor reach only the base, so
// each screen runs its own set-up (function code, Limpar, DefinirAtalhos)
// in its own constructor. A closed screen deletes itself.
//
// Keys are seen before the focused control: Enter moves to the next control
// in tab order (a focused push button is pressed instead), so a scanner that
// ends each code with Enter advances field by field; ESC is dropped while
// the screen is idle, leaving it to the main window's ESC shortcut.
class TfrmPadraoColetor : public QDialog
{
    Q_OBJECT

public:
    // Shows the authorisation dialog (parented to pai) and returns the user
    // who authorised, owned by the caller, or nullptr when cancelled.
    using TFabricaAutorizacao = std::function<std::unique_ptr<TUsuario>(QWidget *pai)>;

    explicit TfrmPadraoColetor(QWidget *parent = nullptr);
    ~TfrmPadraoColetor() override;

    // Installed once at start-up by the access screens; an empty function
    // leaves SolicitarAutorizacao without a dialog (it returns nullptr).
    static void DefinirAutorizacao(TFabricaAutorizacao fabrica);

    // Published operations, driven by the main window's actions.
    virtual void Novo();
    void Salvar();
    virtual void Cancelar();
    void Excluir();
    virtual void Pesquisar();
    virtual void VerAcessoControlSNGPC();
    // Fails with "Acesso não permitido!\rVocê não tem permissão de acesso para esta função."
    void ValidarAcesso();
    // The code of the user who may do the operation: the logged-in one, or an
    // authorising user; fails with "Operação abortada!\rUsuário sem permissão.".
    int ValidarPermissao(int pCodigoFuncao);

    // Gives the focus, once shown, to escolhido (the screen's focusWidget()
    // read before showing it: the field its constructor or Limpar chose)
    // when it can take it, else to its first field in tab order, so the
    // first scan lands in a field.
    void FocarCampoInicial(QWidget *escolhido);

    bool Habilitado() const { return vgHabilitado; }
    const QList<TAtalhos> &Atalhos() const { return vgAtalhos; }
    int CodigoFuncao() const { return vgCodigoFuncao; }
    TUsuario *Usuario() const { return vgUsuario; }
    THistorico *Historico() const { return vgHistorico.get(); }

    // Runs the check of a field as it is left (Enter, a scanner's Enter, Tab,
    // Backtab, a click on another control of the screen). A check that
    // throws shows its message in the standard error box and keeps the
    // focus in the field, emptied when asked; the key or click is dropped.
    // Not run when the window merely loses activation or when the program
    // moves the focus. One check per field: registering again replaces it.
    void AoSairDoCampo(QWidget *campo, std::function<void()> verificar, TAoFalhar aoFalhar = TAoFalhar::Manter);

protected:
    // Overridable slots, in order; screens call the base first.
    virtual void IniciarHistorico();
    virtual void Desabilitar();
    virtual void ExcluirRegistro();
    virtual void Habilitar();
    virtual void Limpar();
    virtual void LiberarObjetos();
    virtual void SalvarRegistro();

    // Helpers for screens.
    void MostrarAguarde();
    void FecharAguarde();
    void MostrarConferido();
    void DefinirAtalhos(const QList<TAtalhos> &atalhos);
    void RegistrarLogTela(const QString &texto);
    void CarregarPermitirDigitacao();
    std::unique_ptr<TUsuario> SolicitarAutorizacao();
    QString PegarParametroTela(const QString &nome);
    // Called by a field's check that succeeded on Enter: the focus stays in
    // campo with its text selected, so the next scan replaces it (a query
    // field scanned again and again). Ignored when the field is left by Tab.
    void PermanecerNoCampo(QWidget *campo);
    // Drops non-digit keys of a field while typing is not allowed; false
    // lifts it (a field that may take a GS1 scan).
    void FiltrarDigitos(QWidget *campo, bool filtrar = true);
    // Every key pressed inside the screen comes here first, before the digit
    // filter, the field-exit check and the Enter/Tab/ESC conventions (a
    // field's own key handling). True consumes the key.
    virtual bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla);

    // Refused silently while editing; otherwise LiberarObjetos.
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    // Keys are seen here before the focused control (application filter
    // limited to this screen's widgets).
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // ESC never closes a screen by itself: only the main window's actions do.
    void reject() override;

    // State, named as the screens' own fields.
    QList<QPointer<QWidget>> vgWindowList;
    int vgCodigoFuncao = 0;
    TUsuario *vgUsuario = nullptr;
    std::unique_ptr<THistorico> vgHistorico;
    QString vgEstacao;
    QString vgPath;
    bool vgHabilitado = false;
    bool vgPermitirDigitacao = false;
    QList<TAtalhos> vgAtalhos;

private:
    static void LimparControlesAoDigitar(QLineEdit *campo);
    struct TSaidaCampo
    {
        QPointer<QWidget> campo;
        std::function<void()> verificar;
        TAoFalhar aoFalhar;
    };
    struct TFocoJanela
    {
        QPointer<QWidget> janela;
        QPointer<QWidget> foco;
    };

    const TSaidaCampo *saidaDe(const QWidget *w) const;
    bool verificarSaida(QWidget *w);
    bool verificarPendente();
    bool tratarTecla(QWidget *alvo, QKeyEvent *tecla);
    bool campoDigitos(const QWidget *w) const;
    void focarProximo(QWidget *atual);
    void maximizar();
    void liberar();

    std::vector<TSaidaCampo> m_saidas;
    QList<QPointer<QWidget>> m_camposDigitos;
    // The field left by a mouse click whose check has not run yet.
    QPointer<QWidget> m_saidaPendente;
    QPointer<QWidget> m_permanecer;
    bool m_verificando = false;
    // A click refused by a check: its release is dropped too.
    bool m_descartarSoltura = false;
    std::unique_ptr<TfrmAguardeColetor> m_aguarde;
    QList<TFocoJanela> m_focosAguarde;
    QPointer<QWidget> m_subjanela;
    bool m_liberado = false;
};
