#pragma once

#include "frmpadraopesquisarcoletor.h"

// "Pesquisar Entradas": the open receivings by invoice, dates, supplier or
// product. The caller reads the chosen row's cdEntrada after OK.
class TfrmEntradaPesquisarColetor : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    explicit TfrmEntradaPesquisarColetor(QWidget *parent = nullptr);

protected:
    void ExecutarPesquisa() override;
};
