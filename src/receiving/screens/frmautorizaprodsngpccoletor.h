#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TUsuario;

// A pharmacist or manager authorises a lot of a controlled product that is
// not on the invoice: his code and password, an active status and the
// function "authorise controlled lots".
class TFrmAutorizaProdSNGPCColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoAutorizar = 85;

    explicit TFrmAutorizaProdSNGPCColetor(QWidget *parent = nullptr);
    ~TFrmAutorizaProdSNGPCColetor() override;

    // The authorising user's code; 0 when cancelled.
    int CdUsuarioAuth = 0;

    QLabel *pnlTitulo = nullptr;
    QLabel *LblObservacao = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLabel *LblUsuario = nullptr;
    QPushButton *ImgBtnOk = nullptr;
    QPushButton *ImgBtnCancelar = nullptr;

    void ImgBtnOkClick();
    void ImgBtnCancelarClick();

protected:
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void CarregarUsuario();
    void Confirmar();
    // The pressed look while the check runs.
    void Pressionado(bool sim);

    std::unique_ptr<TUsuario> m_usuario;
};

// Shows the dialog through the dialog seam; the authorising user's code, or
// 0 when it was cancelled.
int AutorizarLoteControlado(QWidget *pai);
