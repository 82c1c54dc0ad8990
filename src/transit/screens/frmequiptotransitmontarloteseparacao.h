#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TEquiptoLoteSeparacao;
class TGridModel;
class TMemTable;

// "Equipamento Transitável - Montar Lote Separação": puts volumes, each in a
// returnable box at a cart position, on a cart as a picking lot; shows a
// stored lot and changes it while nobody started picking it. The second page
// lists the products and addresses the lot visits.
class TFrmEquiptoTransitMontarLoteSeparacao : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int MaximoLinhas = 20;

    explicit TFrmEquiptoTransitMontarLoteSeparacao(QWidget *parent = nullptr);
    ~TFrmEquiptoTransitMontarLoteSeparacao() override;

    void Novo() override;
    void Pesquisar() override;
    // Fails with "Informe o Código do Lote para Separação" below 1.
    void CarregarLote(int pIdLoteSeparacao);
    TEquiptoLoteSeparacao *Lote() const { return ObjEquiptoLoteSeparacao.get(); }

    // Controls, named as the form's.
    QTabWidget *PgcPrincipal = nullptr;
    QWidget *TbsMontarLote = nullptr;
    QWidget *TbsProdutos = nullptr;
    QLineEdit *EdtIdLoteSeparacao = nullptr;
    QPushButton *BtnPesqLoteSeparacao = nullptr;
    QLineEdit *EdtCdEquipto = nullptr;
    QPushButton *BtnPesqEquipto = nullptr;
    QLabel *LblEquipto = nullptr;
    QLineEdit *EdtCdCaixa = nullptr;
    QLineEdit *EdtPosicao = nullptr;
    QLineEdit *EdtCdVolume = nullptr;
    QPushButton *btnInserir = nullptr;
    QTableView *GrdCaixaVolume = nullptr;
    QLineEdit *EdtCdUsuario = nullptr;
    QLabel *Lblusuario = nullptr;
    QLineEdit *EdtDtInicio = nullptr;
    QLineEdit *EdtDtTermino = nullptr;
    QLabel *LblItens = nullptr;
    QLabel *LblSku = nullptr;
    QTableView *GrdEndLtSeparacao = nullptr;

    TMemTable *CdsCaixaVolume = nullptr;
    TMemTable *CdsEndLtSeparacao = nullptr;

public slots:
    void btnInserirClick();
    // A click on a row's "Excluir" cell deletes the row.
    void GrdCaixaVolumeClick(int linha, int coluna);

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;

private:
    QWidget *MontarLote();
    QWidget *MontarProdutos();
    void AbrirCaixaVolume();
    void PesquisarEquipto();
    void SairEquipto();
    void SairCaixa();
    void SairPosicao();
    // The position typed; a text that is no position is refused with "Posição(x) inválida!".
    qint64 Posicao();
    void SairVolume();
    void MostrarProdutos();
    void MostrarUsuario(int pCdUsuario);

    std::unique_ptr<TEquiptoLoteSeparacao> ObjEquiptoLoteSeparacao;
    TGridModel *m_modeloCaixaVolume = nullptr;
    TGridModel *m_modeloEndereco = nullptr;
};
