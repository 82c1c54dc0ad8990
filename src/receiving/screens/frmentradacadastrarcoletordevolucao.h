#pragma once

#include "frmentradacadastrarcoletormotivo.h"

// "Cadastrar Entrada - Devolução": the operator's returned quantities of a
// product, per lot and return reason.
class TfrmEntradaCadastrarColetorDevolucao : public TfrmEntradaCadastrarColetorMotivo
{
    Q_OBJECT

public:
    explicit TfrmEntradaCadastrarColetorDevolucao(QWidget *parent = nullptr);
};
