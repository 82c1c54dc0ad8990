#pragma once

#include <QString>

class QWidget;
class TUsuario;

// What a screen needs from the main window: the logged-in user, the
// workstation, and the standard actions to follow its offered ones.
class TJanelaPrincipal
{
public:
    virtual ~TJanelaPrincipal() = default;

    // Owned by the main window; nullptr before the first login.
    virtual TUsuario *UsuarioLogado() const = 0;
    virtual QString Estacao() const = 0;
    // The executable's folder, with a trailing separator.
    virtual QString Path() const = 0;
    // Enables the actions the active screen offers and moves ESC.
    virtual void HabilitarAtalhos() = 0;
    // True while a save runs that was started from "Salvar Conferência c/ SNGPC".
    virtual bool BtnAuthorized() const { return false; }
    // Shows or hides that menu item (the receiving screen decides).
    virtual void MostrarSalvarConfSNGPC(bool visivel) { (void)visivel; }
    // Shows a screen opened by another screen as one of the main window's
    // task screens; without a main window it is shown on its own.
    virtual void MostrarTela(QWidget *tela);

    static TJanelaPrincipal *atual();
    // Not owned.
    static void instalar(TJanelaPrincipal *janela);
};
