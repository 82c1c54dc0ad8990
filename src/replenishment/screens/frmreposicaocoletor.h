#pragma once

#include "frmpadraocoletor.h"
#include "gridmodel.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TMemTable;
class TReposicao;

// Collection of a replenishment list: the operator takes an open list, is
// led from origin to origin (pallets, then the waiting area), confirms
// origin and product by scanning and records the units of each lot taken.
class TFrmReposicaoColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoReposicao = 76;

    explicit TFrmReposicaoColetor(QWidget *parent = nullptr);
    ~TFrmReposicaoColetor() override;

    TReposicao *Reposicao() const { return ObjReposicao.get(); }

    // Items page colours: maroon text without picking address, red
    // difference while something is missing; light yellow partial, light
    // green served.
    static TCores CorItem(const TMemRow &linha, const QString &campo);

    QTabWidget *PgcReposicao = nullptr;
    QWidget *TbPesquisa = nullptr;
    QLineEdit *EdtReposicao = nullptr;
    QTableView *GdReposicao = nullptr;
    TMemTable *CdsPesqReposicao = nullptr;
    TGridModel *DsPesqReposicao = nullptr;

    QWidget *TbReposicao = nullptr;
    QLineEdit *EdtCdProduto = nullptr;
    QLineEdit *EdtPicking = nullptr;
    QLabel *LblProduto = nullptr;
    QLabel *LblEndereco = nullptr;
    QLineEdit *EdtEstoqDisp = nullptr;
    QComboBox *CbTpEstoque = nullptr;
    QLineEdit *EdtQtRep = nullptr;
    QLineEdit *EdtEstPick = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLineEdit *EdtProduto = nullptr;
    QPushButton *BtnSair = nullptr;
    QWidget *PnlDigReposicao = nullptr;
    QLineEdit *EdtLote = nullptr;
    QLineEdit *EdtDtVencto = nullptr;
    QLineEdit *EdtQtdCaixa = nullptr;
    QLineEdit *EdtQtUnidade = nullptr;
    QLineEdit *EdtUnReposta = nullptr;
    QPushButton *btnInserirLote = nullptr;
    TMemTable *CdsEstoqueReposicao = nullptr;

    QWidget *TbItens = nullptr;
    QTableView *DbgItens = nullptr;
    TMemTable *CdsItens = nullptr;
    TGridModel *DsItens = nullptr;

protected:
    void Limpar() override;
    void LiberarObjetos() override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CriarPesquisa();
    void CriarReposicao();
    void CriarItens();

    void CarregarPesquisa();
    void EdtReposicaoChange();
    void AbrirReposicao();
    // Skips to the line after the saved position and past recorded lines;
    // false when no line is left.
    bool Retomar();
    void MostrarLinha();
    bool AreaEspera() const;
    // The scanned address matches the current line's origin.
    bool EnderecoConfere() const;
    void EdtEnderecoExit();
    void EdtProdutoExit();
    void VerificarQuantidade(QLineEdit *edit);
    void CalcularReposta();
    int Total() const;
    void InserirLote();
    void ProximaLinha();
    void FinalizarColeta();
    void Sair();
    // Back to the search page: fields, tables and the list object dropped.
    void Reiniciar();
    QString LiberarLista();
    void Indisponivel(const QString &mensagem);

    std::unique_ptr<TReposicao> ObjReposicao;
    QString vmascPallet;
    QString vmascPicking;
    bool vgProdutoConfirmado = false;
};
