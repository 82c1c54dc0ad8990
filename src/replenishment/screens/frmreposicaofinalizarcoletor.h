#pragma once

#include "frmpadraocoletor.h"
#include "gridmodel.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class TMemTable;
class TProduto;

// The transfer to picking: at a product's picking address the operator
// scans the product, chooses the lot (oldest expiry first), confirms the
// address and types the units put away; the reserved units move from their
// origins into stored stock there.
class TFrmReposicaoFinalizarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoReposicao = 76;

    explicit TFrmReposicaoFinalizarColetor(QWidget *parent = nullptr);
    ~TFrmReposicaoFinalizarColetor() override;

    QLineEdit *EdtProduto = nullptr;
    QComboBox *CbLote = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLineEdit *EdtQuant = nullptr;
    QLabel *LblProduto = nullptr;
    QLabel *LblEndereco = nullptr;
    QTableView *DbgItemReposicao = nullptr;
    TMemTable *CdsProdutoRep = nullptr;
    TMemTable *CdsLoteEndeRep = nullptr;
    TGridModel *DsLoteEndeRep = nullptr;
    // Reloads both tables every 30 s while idle.
    QTimer *TmAtuaSaldo = nullptr;

protected:
    void Limpar() override;
    void LiberarObjetos() override;
    void showEvent(QShowEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void Recarregar();
    void EdtProdutoExit();
    void CbLoteExit();
    void EdtEnderecoExit();
    void EdtQuantExit();
    void SelecaoInicial();
    // The row of the scanned product and the chosen lot; false when none.
    bool LocalizarLote();
    void Quantidade();
    void Transferir(int quantidade);

    std::unique_ptr<TProduto> ObjProduto;
    qint64 vProduto = 0;
    bool vExigirLote = false;
    QString vmascPallet;
    QString vmascPicking;
};
