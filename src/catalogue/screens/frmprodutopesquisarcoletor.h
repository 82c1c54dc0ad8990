#pragma once

#include "frmpadraopesquisarcoletor.h"

#include <QString>

// Finds products by name or by picking address. The caller reads the chosen
// row's cdProduto from cdsPesquisar after OK.
class TfrmProdutoPesquisarColetor : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    explicit TfrmProdutoPesquisarColetor(QWidget *parent = nullptr);

    QString vgMascaraPicking;

protected:
    void ExecutarPesquisa() override;
};

// Runs the search as a dialog of pai: the code of the product chosen, or
// empty when none was.
QString ProdutoPesquisado(QWidget *pai);
