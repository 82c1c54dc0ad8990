#pragma once

#include "frmpadraocoletor.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class TGridModel;
class TMemTable;
class TProduto;

// "Cadastrar Produto": the picking address, control class and logistic data
// of a product scanned by code or EAN, and where its stock is.
class TfrmProdutoCadastrarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    // Function code of the screen in the rights table.
    static constexpr int CodigoFuncaoTela = 9;

    explicit TfrmProdutoCadastrarColetor(QWidget *parent = nullptr);
    ~TfrmProdutoCadastrarColetor() override;

    void Pesquisar() override;
    // Loads the product a code or EAN names and opens it for editing; a
    // blank text does nothing. Fails with "Produto não encontrado!".
    void PegarProduto(const QString &pCodigo);

    TProduto *Produto() const { return vgProduto.get(); }

    // Controls, named as the form's.
    QTabWidget *pgcProduto = nullptr;
    QWidget *pgBasico = nullptr;
    QScrollArea *pgLogistico = nullptr;
    QWidget *TabSheet1 = nullptr;

    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QComboBox *cbbTipoControle = nullptr;

    QLineEdit *edtEmbalagem = nullptr;
    QLineEdit *edtAltura = nullptr;
    QLineEdit *edtLargura = nullptr;
    QLineEdit *edtComprimento = nullptr;
    QLineEdit *edtVolume = nullptr;
    QLineEdit *edtPeso = nullptr;
    QCheckBox *chkLiquido = nullptr;
    QGroupBox *grpEstoqueReposicao = nullptr;
    QLineEdit *edtEstoqueMinimo = nullptr;
    QLineEdit *edtEstoqueMaximo = nullptr;
    QGroupBox *grpValidadeMinima = nullptr;
    QLineEdit *edtValidadeMinimaEntrada = nullptr;
    QLineEdit *edtValidadeMinimaSaida = nullptr;

    QCheckBox *chkExibirTodos = nullptr;
    QTableView *dbgLocalizacao = nullptr;
    TMemTable *CdsLocalizacao = nullptr;
    TMemTable *cdsControles = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;

private:
    void MontarTela();
    QWidget *MontarBasico();
    QWidget *MontarLogistico();
    QWidget *MontarEnderecos();
    void HabilitarCampos(bool habilitar);
    void ExibirProduto();
    void CarregarLocalizacao();
    QString EnderecoExibido(const QString &codigo, const QString &tipo) const;
    void VerificarEndereco();
    void AtualizarVolume();
    // The address field in stored digit form ("A.01.02.03" -> "01010203").
    QString EnderecoDigitado() const;
    int Inteiro(QLineEdit *campo, const QString &mensagem);

    std::unique_ptr<TProduto> vgProduto;
    // Display masks of picking and pallet addresses.
    QString VMascPicking;
    QString vgMascaraPallet;
    TGridModel *m_modeloLocalizacao = nullptr;
    QList<QLineEdit *> m_camposUm;    // emptied: "1"
    QList<QLineEdit *> m_camposZero;  // emptied: "0"
};
