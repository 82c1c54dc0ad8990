#pragma once

class QDialog;

// Every modal dialog of the program (login, authorisation, search dialogs,
// the error window) is shown through here. Tests install a scripted double
// that plays the operator's part and records what was shown.
class TDialogos
{
public:
    virtual ~TDialogos() = default;

    // Shows the dialog modally; returns QDialog::Accepted or Rejected.
    virtual int executar(QDialog &dialogo) = 0;

    static TDialogos &atual();
    // Not owned; nullptr brings back the real one (QDialog::exec).
    static void instalar(TDialogos *dialogos);
};
