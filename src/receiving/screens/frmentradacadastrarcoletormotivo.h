#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TEntrada;
class TGridModel;
class TLote;
class TMemTable;
class TProduto;
class TTeclasTela;

// The segregated and returns screens of a receiving's product: quantities
// per lot set apart (or refused) for a reason. The twins differ in their
// reasons, their list and their texts only.
class TfrmEntradaCadastrarColetorMotivo : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    ~TfrmEntradaCadastrarColetorMotivo() override;

    void Definir(TEntrada *pEntrada) { vgEntrada = pEntrada; }
    // Takes the product, releasing the one held.
    void SetvgProduto(std::unique_ptr<TProduto> pProduto);
    void Exibir();
    void Recarregar();
    void SelecionarLote();
    void btnInserirClick();
    void btnRemoverClick();

    TProduto *Produto() const { return FProduto.get(); }
    TLote *Lote() const { return vgLote.get(); }

    QLabel *lblProduto = nullptr;
    QLabel *lblLotes = nullptr;
    QComboBox *cbbLotes = nullptr;
    QLineEdit *edtQtdLote = nullptr;
    QComboBox *cbbMotivos = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableView *dbgLista = nullptr;
    // "F3 Lista F8 Remover": the grid's row chosen and removed by keys.
    QLabel *lblTeclas = nullptr;
    TMemTable *cdsLotes = nullptr;
    TMemTable *cdsMotivos = nullptr;
    TMemTable *cdsLista = nullptr;

protected:
    // What tells the twins apart.
    struct TVariante
    {
        bool segregado;
        const char *objeto;
        QString titulo;
        QString grade;
        QString campoMotivo;
        QString nomeMotivo;
        QString campoQuantidade;
        QString tituloQuantidade;
        QString motivoInvalido;
    };
    TfrmEntradaCadastrarColetorMotivo(const TVariante &variante, QWidget *parent);

    void Habilitar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    void ExcluirRegistro() override;

private:
    void CarregarMotivos();
    int CodigoUsuario() const;

    TVariante m_variante;
    TEntrada *vgEntrada = nullptr;
    std::unique_ptr<TProduto> FProduto;
    std::unique_ptr<TLote> vgLote;
    TGridModel *m_modelo = nullptr;
};
