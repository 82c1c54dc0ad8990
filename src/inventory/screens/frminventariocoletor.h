#pragma once

#include "componentesinventario.h"
#include "frmpadraocoletor.h"
#include "gridmodel.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class TInventario;
class TMemTable;
class TTeclasTela;
struct TLeituraGS1;

// Counting an open inventory: by address (types 0 and 2: scan the address,
// then each product and lot found there) or by product (types 1 and 3: scan
// the product, then each address holding it). The counts of one address or
// product are kept here and saved together. A divergent item is recounted
// blind: its standing count never reaches this screen.
class TFrmInventarioColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoInventario = 67;

    explicit TFrmInventarioColetor(QWidget *parent = nullptr);
    ~TFrmInventarioColetor() override;

    // The completion bar of a list row: 0 to 10 segments.
    static int Segmentos(const TMemRow &linha);
    static QColor CorSegmentos(int segmentos);

    void AbrirInventario();
    TInventario *Inventario() const { return ObjInventario.get(); }

    // Controls, named as the form's.
    QTabWidget *PgcInventario = nullptr;
    QWidget *TabInventario = nullptr;
    QLineEdit *EdtNrInventario = nullptr;
    QTableView *DBGrid1 = nullptr;
    QWidget *TabContagem = nullptr;
    QTabWidget *pgcContagem = nullptr;
    QWidget *pgDados = nullptr;
    QLabel *lblCodigo1 = nullptr;
    QLineEdit *edtCodigo1 = nullptr;
    QLabel *lblCodigo2 = nullptr;
    QLineEdit *edtCodigo2 = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *EdtDtFabricacao = nullptr;
    QLineEdit *EdtDtVencimento = nullptr;
    QLineEdit *EdtQuantidade = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *BtnCole = nullptr;
    QListWidget *ListBox1 = nullptr;
    QWidget *pgLista = nullptr;
    QTableView *dbgLista = nullptr;
    QPushButton *BtnSalvarLista = nullptr;
    QPushButton *BtnCancelarLista = nullptr;
    QWidget *TabItens = nullptr;
    QTableView *DbgItens = nullptr;
    // The open inventory's number, beside the pages' tabs.
    QLabel *lblNrInventario = nullptr;
    // "F2 Dados F3 Lista F4 Itens Ctrl+S Salvar", while counting.
    QLabel *lblTeclas = nullptr;
    TTeclasTela *Teclas() const { return m_teclas; }

    TMemTable *CdsListaInventario = nullptr;
    TMemTable *CdsItensEndereco = nullptr;
    TMemTable *CdsItensProduto = nullptr;
    TMemTable *CdsListaProduto = nullptr;
    TMemTable *CdsListaEndereco = nullptr;
    TMemTable *CdsPesqEndereco = nullptr;
    TMemTable *CdsPesqProd = nullptr;
    TMemTable *CdsGetLoteContagem = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void showEvent(QShowEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Each page is built, and works, in a file of its own: the list of open
    // inventories (frminventarioabertura.cpp), "Dados" (frminventariodados.cpp)
    // and "Lista" (frminventariolista.cpp) under "Contagem", "Itens" here.
    void CriarLista();
    void CriarContagem();
    void CriarDados();
    void CriarListaContagem();
    void CriarItens();
    void CarregarLista();
    bool PorEndereco() const;

    void edtCodigo1Exit();
    void edtCodigo2Exit();
    void edtLoteExit();
    void btnInserirClick();
    void AdicionarContagemProduto(qlonglong quantidade);
    void AdicionarContagemEndereco(qlonglong quantidade);
    void BtnSalvarListaClick();
    void SalvarContagemEndereco();
    void SalvarContagemProduto();
    void BtnCancelarListaClick();
    void ListBox1Click();
    void dbgListaDblClick();
    // True when the lot is held here (its dates shown).
    bool MostrarDatas(TMemTable *tabela, const QString &campoLote, const QString &lote);
    // A GS1 label's lot: its stored dates when held here, else the label's.
    void MostrarEtiqueta(const TLeituraGS1 &etiqueta);
    QString Mascarar(const QString &endereco, bool pallet) const;
    // The keypad paths (frminventarioteclas.cpp): Enter on the list's
    // number opens exactly that inventory.
    void AbrirPorNumero();
    void CriarTeclas();
    void MostrarDados();
    void MostrarLista();
    void MostrarItens();
    void SalvarLista();
    // After the second code or the lot: the count is next once the lot and
    // its dates are known and no other lot of the product is there to choose.
    void FocarAposLote(bool loteLido);

    std::unique_ptr<TInventario> ObjInventario;
    TGridModel *DsListaInventario = nullptr;
    TGridModel *DsLista = nullptr;
    TGridModel *DsItens = nullptr;
    QString vgLocalizacao;
    QString vgCodProduto;
    ComponentesInventario::TMascarasEndereco m_mascaras;
    TTeclasTela *m_teclas = nullptr;
};
