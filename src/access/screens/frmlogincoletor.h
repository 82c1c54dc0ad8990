#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TUsuario;

// Turns a user code and password into a logged-in user. Closes with OK only
// for a user with the right password, an active status and the module.
class TfrmLoginColetor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLoginColetor(QWidget *parent = nullptr);
    ~TfrmLoginColetor() override;

    // The module the login is checked against; the collector passes 3.
    int vgCodigoModulo = 0;
    // The user of the successful attempt; the caller takes it.
    std::unique_ptr<TUsuario> tmpUsuario;

    QLabel *Image1 = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

public slots:
    void btnOKClick();
    void btnPesquisarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void PegarUsuarioDigitado();
};

// Shows the login through the dialog seam; the logged-in user, or nullptr
// when the operator gave up.
std::unique_ptr<TUsuario> ExecutarLogin(int codigoModulo);
