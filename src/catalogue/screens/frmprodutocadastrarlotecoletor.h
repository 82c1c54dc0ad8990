#pragma once

#include "cabecalhoproduto.h"
#include "frmpadraocoletor.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TGridModel;
class TLote;
class TMemTable;
class TProduto;
struct TLeituraGS1;

// "Cadastrar Lote": corrects the number and dates of the lots of a product
// scanned by code or EAN. Lots are never created here.
class TfrmProdutoCadastrarLoteColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    // Function code of the screen in the rights table.
    static constexpr int CodigoFuncaoTela = 13;

    explicit TfrmProdutoCadastrarLoteColetor(QWidget *parent = nullptr);
    ~TfrmProdutoCadastrarLoteColetor() override;

    void Pesquisar() override;
    // Loads the product a code or EAN names and lists its lots; a blank
    // text does nothing. Fails with "Produto não encontrado!".
    void PegarProduto(const QString &pCodigo);
    // A product field's scan; a GS1 one also opens its lot with the label's dates.
    void LerProduto(const QString &pTexto);
    // A GS1 scan in the lot field, checked against the product in hand.
    void LerLote();
    void PreencherDatas(const TLeituraGS1 &pLeitura);
    // Opens the grid's current lot for editing (the grid's double click).
    void dbgLotesDblClick();

    TProduto *Produto() const { return vgProduto.get(); }
    TLote *Lote() const { return vgLote.get(); }

    // Controls, named as the form's.
    QTabWidget *pgcLotes = nullptr;
    QWidget *pgCadastro = nullptr;
    QWidget *pgLotes = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLabel *lblLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QLabel *lblDataFabricacao = nullptr;
    QLineEdit *edtDataFabricacao = nullptr;
    QLabel *lblDataVencimento = nullptr;
    QLineEdit *edtDataVencimento = nullptr;
    QCheckBox *chkExibirTodos = nullptr;
    QTableView *dbgLotes = nullptr;
    TMemTable *cdsLotes = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontarTela();
    void CarregarLotes();
    void LimparCampos();

    std::unique_ptr<TProduto> vgProduto;
    std::unique_ptr<TLote> vgLote;
    TGridModel *m_modeloLotes = nullptr;
    TCabecalhoProduto m_cabecalho;
};
