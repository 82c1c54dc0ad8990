#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class TEntrada;
class TGridModel;
class TLote;
class TMemTable;
class TProduto;
class TTeclasTela;

// "Cadastrar Entrada - Lotes": the operator's lots of one product in the
// receiving; he creates a lot, corrects a lot's name or dates, or removes
// his entries for a lot.
class TfrmEntradaCadastrarColetorLotes : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TfrmEntradaCadastrarColetorLotes(QWidget *parent = nullptr);
    ~TfrmEntradaCadastrarColetorLotes() override;

    void Definir(TEntrada *pEntrada) { vgEntrada = pEntrada; }
    // Takes the product, releasing the one held.
    void SetvgProduto(std::unique_ptr<TProduto> pProduto);
    void Exibir();
    void Novo() override;
    // Opens the grid's current lot for correction (the grid's double click).
    void dbgLotesDblClick();
    // A GS1 label in the lot field: its lot (lots named by the operator)
    // and its dates, once its GTIN is the product's. A plain name stays.
    void LerLote();

    TProduto *Produto() const { return FProduto.get(); }
    TLote *Lote() const { return vgLote.get(); }
    int UsuarioAutorizacao() const { return CdUsuarioAuth; }

    QLabel *lblProduto = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtDataFabricacao = nullptr;
    QLineEdit *edtDataVencimento = nullptr;
    QTableView *dbgLotes = nullptr;
    TMemTable *cdsLotes = nullptr;
    // "F3 Lista": the grid, where Enter opens the row for correction.
    QLabel *lblTeclas = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    void ExcluirRegistro() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void Recarregar();
    void Gravar();
    int CodigoUsuario() const;

    TEntrada *vgEntrada = nullptr;
    std::unique_ptr<TProduto> FProduto;
    std::unique_ptr<TLote> vgLote;
    int CdUsuarioAuth = 0;
    TGridModel *m_modelo = nullptr;
};
