#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TUsuario;

// Another user (a supervisor) identifies himself to allow one operation.
// Only the password and the status are checked here; whether the user
// holds the function is the caller's check.
class TfrmUsuarioValidarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TfrmUsuarioValidarColetor(QWidget *parent = nullptr);
    ~TfrmUsuarioValidarColetor() override;

    // The authorising user after OK; the caller takes it.
    std::unique_ptr<TUsuario> tmpUsuario;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

public slots:
    void btnOKClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
};

// Shows the dialog through the dialog seam: the authorising user, or
// nullptr when cancelled.
std::unique_ptr<TUsuario> ExecutarAutorizacao(QWidget *pai);
