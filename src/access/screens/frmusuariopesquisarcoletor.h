#pragma once

#include "frmpadraopesquisarcoletor.h"

// Finds a user code by name, for the login screen.
class TfrmUsuarioPesquisarColetor : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    explicit TfrmUsuarioPesquisarColetor(QWidget *parent = nullptr);

protected:
    void ExecutarPesquisa() override;
};
