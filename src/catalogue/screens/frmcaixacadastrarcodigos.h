#pragma once

#include "frmpadraocoletor.h"

class QLineEdit;
class QPushButton;

// Asks for a range of box codes. Either end alone means that one code; a
// range typed backwards is turned round. Enter moves to the next field and
// OK is the default button while the final code has the focus; ESC cancels.
class TfrmCaixaCadastrarCodigos : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TfrmCaixaCadastrarCodigos(QWidget *parent = nullptr);
    ~TfrmCaixaCadastrarCodigos() override;

    // The range after OK.
    qint64 CodigoInicial() const { return vgCodigoInicial; }
    qint64 CodigoFinal() const { return vgCodigoFinal; }

    // Most boxes one range may hold: each is one transaction.
    static constexpr qint64 MaxCaixas = 10000;

    QLineEdit *edtCodigoInicial = nullptr;
    QLineEdit *edtCodigoFinal = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

public slots:
    void btnOkClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    qint64 vgCodigoInicial = 0;
    qint64 vgCodigoFinal = 0;
};

// Shows the dialog through the dialog seam. True on OK, with the range.
bool InformarCodigosCaixa(QWidget *pai, qint64 &pInicial, qint64 &pFinal);
