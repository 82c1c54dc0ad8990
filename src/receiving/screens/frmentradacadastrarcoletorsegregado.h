#pragma once

#include "frmentradacadastrarcoletormotivo.h"

// "Cadastrar Entrada - Segregado": the operator's segregated quantities of a
// product, per lot and segregation reason.
class TfrmEntradaCadastrarColetorSegregado : public TfrmEntradaCadastrarColetorMotivo
{
    Q_OBJECT

public:
    explicit TfrmEntradaCadastrarColetorSegregado(QWidget *parent = nullptr);
};
