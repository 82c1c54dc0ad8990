#pragma once

#include "frmpadraopesquisarcoletor.h"

// Finds open picking lots (status 0 or 1) by number, cart, volume or box.
// The caller reads the chosen row's IdLoteSeparacao after OK.
class TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    explicit TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor(QWidget *parent = nullptr);

protected:
    void ExecutarPesquisa() override;
};
