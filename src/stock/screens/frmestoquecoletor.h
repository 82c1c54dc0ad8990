#pragma once

#include "frmpadraocoletor.h"
#include "gridmodel.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TMemTable;
class TProduto;

// Stored and waiting-area stock by address or by product (query page), and
// a unit-by-unit count of the lots at an address checked against the stock
// (conference page). Counts live only in the grid's table: nothing is
// written to the database.
class TFrmEstoqueColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TFrmEstoqueColetor(QWidget *parent = nullptr);
    ~TFrmEstoqueColetor() override;

    // Menu set-up: the page tabs are hidden, and each entry makes its page
    // the active one and focuses its first field.
    void EsconderAbas();
    void MostrarConsulta();
    void MostrarConferencia();

    // Conference row colours: white while nothing is counted, yellow below
    // the stock, green equal, red above.
    static TCores CorConferencia(const TMemRow &linha);

    // Controls, named as the form's.
    QTabWidget *PgcEstoque = nullptr;
    QWidget *TbConsulta = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLineEdit *EdtProduto = nullptr;
    QLabel *LblPesquisa = nullptr;
    QLabel *LblPicking = nullptr;
    QTableView *DbEstoque = nullptr;
    TMemTable *CdsEstoque = nullptr;
    TGridModel *DsEstoque = nullptr;

    QWidget *TbConferencia = nullptr;
    QLineEdit *EdtEndConferencia = nullptr;
    QLineEdit *EdtCdProdConf = nullptr;
    QComboBox *CbLoteConf = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *LblPesEnd = nullptr;
    QLabel *LblProdConf = nullptr;
    QTableView *DbgEstConf = nullptr;
    TMemTable *CdsEstoqConf = nullptr;
    TGridModel *DsEstoqConf = nullptr;

protected:
    void Limpar() override;
    void LiberarObjetos() override;
    void showEvent(QShowEvent *evento) override;

private:
    void CriarConsulta();
    void CriarConferencia();
    void PrepararTabela(TMemTable *tabela);
    // Loads the query table (or the conference table) for the typed address
    // or product; nothing while the fields are empty.
    // produtoLido: the product's code when a label named it.
    void Carregar(bool conferencia, const QString &enderecoEncontrado, const QString &produtoLido = {});
    void ColunasConsulta(bool porProduto);
    void FocarPaginaAtiva();

    void EdtEnderecoExit();
    void EdtProdutoExit();
    void EdtConsultaKeyUp(QLineEdit *edit, QLineEdit *outro);
    void EdtEndConferenciaExit();
    void EdtEndConferenciaKeyUp();
    void EdtCdProdConfExit();
    void Button1Click();

    QString vMascPallet;
    QString vMascPicking;
    std::unique_ptr<TProduto> ObjProd;
};
