#pragma once

#include "frmpadraocoletor.h"

class QLabel;

// The about window: module, version, database server and the ownership
// notice. Offers only "Fechar Tela".
class TfrmSobreColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TfrmSobreColetor(QWidget *parent = nullptr);

    QLabel *imgLogo = nullptr;
    QLabel *lblModulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *LblServidor = nullptr;
    QLabel *lblDireitos = nullptr;
};
