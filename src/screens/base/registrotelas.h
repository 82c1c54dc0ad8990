#pragma once

#include <QString>

#include <functional>

class QWidget;
class TfrmPadraoColetor;

// How the main window's menu opens a task screen. Each subsystem registers
// its screens under the menu entry's name; an entry with nothing registered
// stays in the menu, disabled.
struct TTelaMenu
{
    // Creates the screen (the main window makes it a child window).
    std::function<TfrmPadraoColetor *()> criar;
    // Set-up before the access check, and after the screen is shown.
    std::function<void(TfrmPadraoColetor *)> antesDeValidar;
    std::function<void(TfrmPadraoColetor *)> depoisDeMostrar;
    // Entries with the same key share one instance (empty: the entry's name).
    QString instancia;
};

void RegistrarTelaMenu(const QString &entrada, const TTelaMenu &tela);
// nullptr when nothing is registered for the entry.
const TTelaMenu *TelaMenu(const QString &entrada);
// Forgets every registration (tests).
void LimparTelasMenu();
