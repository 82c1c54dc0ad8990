#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TEquiptoTransit;

// "Equipamentoto Transitável - Cadastro": changes the name, box capacity
// and box type of an existing cart. Carts are created elsewhere: there is no
// "Novo".
class TFrmEquiptoTransitavelCadastrarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TFrmEquiptoTransitavelCadastrarColetor(QWidget *parent = nullptr);
    ~TFrmEquiptoTransitavelCadastrarColetor() override;

    void Pesquisar() override;
    // Fails with "Informe o Código do Equipamento Transitável" below 1.
    void CarregarEquipto(int pCdEquipto);
    TEquiptoTransit *Equipto() const { return vgEquipto.get(); }

    // Controls, named as the form's.
    QLineEdit *EdtCdEquipto = nullptr;
    QPushButton *BtnPesqEquipto = nullptr;
    QLineEdit *EdtNmEquipto = nullptr;
    QLineEdit *EdtQtdeCaixa = nullptr;
    QLineEdit *EdtCdCaixaTipo = nullptr;
    QLabel *LblCaixaTipo = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;

private:
    void MontarTela();
    void SairCaixaTipo();

    std::unique_ptr<TEquiptoTransit> vgEquipto;
};
