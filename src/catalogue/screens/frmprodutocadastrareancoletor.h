#pragma once

#include "cabecalhoproduto.h"
#include "frmpadraocoletor.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TGridModel;
class TMemTable;
class TProduto;
class TProdutoEAN;

// "Cadastrar EAN": lists, adds, changes and deletes the EANs of a product
// scanned by code or EAN.
class TfrmProdutoCadastrarEANColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    // Function code of the screen in the rights table.
    static constexpr int CodigoFuncaoTela = 14;

    explicit TfrmProdutoCadastrarEANColetor(QWidget *parent = nullptr);
    ~TfrmProdutoCadastrarEANColetor() override;

    void Novo() override;
    void Pesquisar() override;
    // Loads the product a code or EAN names and lists its EANs; a blank
    // text does nothing. Fails with "Produto não encontrado!".
    void PegarProduto(const QString &pCodigo);
    // Opens the grid's current EAN for editing (the grid's double click).
    void dbgEANDblClick();

    TProduto *Produto() const { return vgProduto.get(); }
    TProdutoEAN *EAN() const { return vgEAN.get(); }

    // Controls, named as the form's.
    QTabWidget *pgcEANs = nullptr;
    QWidget *pgCadastro = nullptr;
    QWidget *pgEANs = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtEAN = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QCheckBox *chkPrincipal = nullptr;
    QTableView *dbgEAN = nullptr;
    TMemTable *cdsEAN = nullptr;

protected:
    void Desabilitar() override;
    void ExcluirRegistro() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontarTela();
    void CarregarEANs();
    void AplicarPrincipal();

    std::unique_ptr<TProduto> vgProduto;
    std::unique_ptr<TProdutoEAN> vgEAN;
    TGridModel *m_modeloEAN = nullptr;
    TCabecalhoProduto m_cabecalho;
};
