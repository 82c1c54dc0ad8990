#pragma once

#include "frmpadraocoletor.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TEndereco;
class TMemTable;
class TProduto;
class TSaidaVolume;

enum class TModoOperacao { moConferencia, moReconferencia };

// The conference of a closed manufacturer's box (box type 0): the operator
// scans the volume, then confirms the address, the product and the quantity
// of the box label. A conferred volume may be conferred again by someone
// else (re-conference).
class TfrmSaidaConferirColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int Funcao = 39;
    static constexpr int FuncaoReiniciar = 40;
    static constexpr int FuncaoReconferir = 41;
    static constexpr int FuncaoFinalizarComFalta = 43;

    explicit TfrmSaidaConferirColetor(QWidget *parent = nullptr);
    ~TfrmSaidaConferirColetor() override;

    void Cancelar() override;

    TSaidaVolume *Volume() const { return vgVolume.get(); }
    TModoOperacao ModoOperacao() const { return vgModoOperacao; }
    double Eficiencia() const { return vgEficiencia; }

    QLineEdit *edtCodigoVolume = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtCodigoProduto = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLabel *lblProduto = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    TMemTable *cdsProdutos = nullptr;
    TMemTable *cdsLotes = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void LerVolume();
    void PrepararVolume();
    void LerEndereco();
    void LerProduto();
    // The count typed, once checked; 0 while there is none to check.
    qint64 ValidarQuantidade();
    void CarregarListas();
    void LimparTela();
    void CorProduto(bool pertence);
    [[noreturn]] void RecusarStatus();

    std::unique_ptr<TSaidaVolume> vgVolume;
    std::unique_ptr<TEndereco> vgEndereco;
    std::unique_ptr<TProduto> vgProduto;
    TModoOperacao vgModoOperacao = TModoOperacao::moConferencia;
    double vgEficiencia = 0;
    double vgEficienciaMinima = 0;
    bool vgMostrandoCodigo = false;
};
