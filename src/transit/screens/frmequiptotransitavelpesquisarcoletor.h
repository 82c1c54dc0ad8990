#pragma once

#include "frmpadraopesquisarcoletor.h"

// Finds carts by code or by a piece of their name. The caller reads the
// chosen row's CdEquipto from cdsPesquisar after OK.
class TFrmEquiptoTransitavelPesquisarColetor : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    explicit TFrmEquiptoTransitavelPesquisarColetor(QWidget *parent = nullptr);

protected:
    void ExecutarPesquisa() override;
};
