#pragma once

#include "frmpadraocoletor.h"
#include "gs1.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class TEndereco;
class TMemTable;
class TProduto;

// Moves units of a lot into segregated stock (with a reason) from an
// address or the waiting area, or out of it to an address. Segregated
// stock is the pseudo-address "88888888" on this screen.
class TFrmSegregadoColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoSegregado = 65;
    // Items of cbbTipoMovimentacao.
    static constexpr int Inserir = 0;
    static constexpr int Retirar = 1;

    explicit TFrmSegregadoColetor(QWidget *parent = nullptr);
    ~TFrmSegregadoColetor() override;

    // Controls, named as the form's.
    QComboBox *cbbTipoMovimentacao = nullptr;
    QLineEdit *EdtEndOrigem = nullptr;
    QLineEdit *EdtCdProduto = nullptr;
    QLabel *LblProduto = nullptr;
    QComboBox *CbMotivo = nullptr;
    QLineEdit *EdtLote = nullptr;
    QLineEdit *EdtDtVencto = nullptr;
    QLineEdit *edtQtdMov = nullptr;
    QLineEdit *EdtEndDestino = nullptr;
    QLabel *LblEstoque = nullptr;

    TMemTable *CdsMotivo = nullptr;
    TMemTable *CdsEstoque = nullptr;
    TMemTable *CdsSegregado = nullptr;
    TMemTable *CdsEstoqueDest = nullptr;

protected:
    void LiberarObjetos() override;

private:
    int Modo() const;
    // Empties the screen for the chosen mode and focuses its first field.
    void ResetarTela();
    // A field check whose failure may send the focus to another control.
    void Saida(QWidget *campo, void (TFrmSegregadoColetor::*verificar)());

    void EdtEndOrigemExit();
    void EdtEndDestinoExit();
    void EdtCdProdutoExit();
    void EdtLoteExit();
    void edtQtdMovExit();
    void EdtEndOrigemKeyUp();
    void EdtCdProdutoKeyUp();
    void CbMotivoChange(int indice);

    // Puts the lot table of the mode on the lot typed (and the reason chosen).
    bool LocalizarLote();
    bool LocalizarLote(const QString &lote);
    // Releasing: the label's lot, put in by the reason that holds it.
    void CbMotivoExit();
    void AvisarValidade(const TLeituraGS1 &etiqueta);
    void MostrarLote();
    // Re-reads the available quantity of the lot typed after a refusal.
    void RecarregarDisponivel();
    void CarregarSegregado(int motivo);
    void Confirmar();

    std::unique_ptr<TProduto> ObjProduto;
    std::unique_ptr<TEndereco> ObjEndereco;
    // A GS1 label scanned for release whose lot waits for the reason.
    std::optional<TLeituraGS1> vgEtiqueta;
};
