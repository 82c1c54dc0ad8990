#pragma once

#include "componentesinventario.h"
#include "frmpadraocoletor.h"
#include "gridmodel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TMemTable;
class TTeclasTela;
struct TLeituraGS1;

// Counting a stock checklist: by address (type 'G': scan the address, then
// each product and lot) or by product (type 'P': scan the product, then
// each address). Every row of the address (or product) must be counted,
// by anybody, before the visit is saved; only the rows this visit counted
// are written, all together.
class TFrmCheckListContagem : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TFrmCheckListContagem(QWidget *parent = nullptr);
    ~TFrmCheckListContagem() override;

    void AbrirCheckList();
    // Row colours of both item grids: uncounted default, green when the
    // count meets the stock, red when not.
    static TCores CorLinha(const TMemRow &linha);

    // Controls, named as the form's.
    QTabWidget *PgcCheckList = nullptr;
    QWidget *TabCheckList = nullptr;
    QLineEdit *EdtIdChecklist = nullptr;
    QTableView *DbgCheckListLista = nullptr;
    QWidget *TabConferencia = nullptr;
    QTabWidget *pgcConferencia = nullptr;
    QWidget *TabContagem = nullptr;
    QLabel *lblCodigo1 = nullptr;
    QLineEdit *EdtCodigo1 = nullptr;
    QLabel *lblCodigo2 = nullptr;
    QLineEdit *EdtCodigo2 = nullptr;
    QLabel *lblDescricao = nullptr;
    QComboBox *CbLote = nullptr;
    QLineEdit *EdtDtFabricacao = nullptr;
    QLineEdit *EdtDtVencimento = nullptr;
    QLineEdit *EdtQuantidade = nullptr;
    QPushButton *btnInserir = nullptr;
    QLabel *LblProx = nullptr;
    QWidget *TabConferidos = nullptr;
    QTableView *dbgLista = nullptr;
    QPushButton *BtnSalvarLista = nullptr;
    QPushButton *BtnCancelarLista = nullptr;
    QPushButton *BtnZerar = nullptr;
    QWidget *TabItensCheckList = nullptr;
    QTableView *DbgItens = nullptr;
    // The open checklist's number, beside the pages' tabs.
    QLabel *lblNrCheckList = nullptr;
    // "F2 Contagem F3 Conferidos F4 Itens Ctrl+S Salvar", while counting.
    QLabel *lblTeclas = nullptr;
    TTeclasTela *Teclas() const { return m_teclas; }

    TMemTable *CdsListaCheckList = nullptr;
    TMemTable *CdsListaCheckListProd = nullptr;
    TMemTable *CdsConferidos = nullptr;
    TMemTable *CdsPesqEndereco = nullptr;
    TMemTable *CdsPesqProd = nullptr;
    TMemTable *CdsPesqLote = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void showEvent(QShowEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CriarLista();
    void CriarConferencia();
    void CriarItens();
    bool PorEndereco() const { return vgTipo == QLatin1String("G"); }

    void CarregarConferidos();
    void RecarregarItens();
    void AtualizarProx();
    void EdtCodigo1Exit();
    void EdtCodigo2Exit();
    void CbLoteChange();
    void CbLoteExit();
    void VerificarLotePallet();
    void btnInserirClick();
    void BtnSalvarListaClick();
    void BtnZerarClick();
    void BtnCancelarListaClick();
    void MostrarLote(const QString &lote);
    // A GS1 label's lot, shown with its stored dates; a differing expiry warned.
    void MostrarEtiqueta(const TLeituraGS1 &etiqueta);
    bool LoteCadastrado(qint64 produto, const QString &lote);
    // The keys of the counting pages (frmchecklistteclas.cpp).
    void CriarTeclas();
    void MostrarContagem();
    void MostrarConferidos();
    void MostrarItens();
    void SalvarConferidos();
    // After the second code: the count is next once the lot and its dates
    // are known and no other lot is there to choose; the lot's own checks
    // run as if it had been left.
    void FocarAposLote(bool loteLido);

    TGridModel *DsListaCheckList = nullptr;
    TGridModel *DsConferidos = nullptr;
    TGridModel *DsItens = nullptr;
    int vgIdCheckList = 0;
    QString vgTipo;
    QString vgLocalizacao;
    QString vgCodProduto;
    ComponentesInventario::TMascarasEndereco m_mascaras;
    TTeclasTela *m_teclas = nullptr;
};
