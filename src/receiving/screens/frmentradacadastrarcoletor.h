#pragma once

#include "frmpadraocoletor.h"

#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEntrada;
class TEntradaTipo;
class TMemTable;

// "Cadastrar Entrada": opens a receiving for conference, checks or changes
// its type and segregation reason, goes to the product check and finishes
// the receiving (Salvar, or "Salvar Conferência c/ SNGPC").
class TfrmEntradaCadastrarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int CodigoFuncaoTela = 4;
    // Changing the type to one of another stock kind.
    static constexpr int FuncaoAlterarTipo = 51;

    // The product check screen: opened with the receiving (the same object)
    // and the chosen segregation reason; released when the type changes.
    struct TConferencia
    {
        std::function<void(TfrmEntradaCadastrarColetor &tela, TEntrada &entrada, int codigoSegregado)> abrir;
        std::function<void()> liberar;
    };
    static void DefinirConferencia(TConferencia conferencia);

    explicit TfrmEntradaCadastrarColetor(QWidget *parent = nullptr);
    ~TfrmEntradaCadastrarColetor() override;

    void Pesquisar() override;
    void VerAcessoControlSNGPC() override;
    // Loads and shows a receiving; a blank code does nothing.
    void CarregarEntrada(const QString &pCodigo);

    TEntrada *Entrada() const { return vgEntrada.get(); }
    int CodigoSegregado() const { return vgCodigoSegregado; }

    // Controls, named as the form's.
    QLineEdit *edtCodigo = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtNotaFiscal = nullptr;
    QLabel *lblDataNotaFiscal = nullptr;
    QLineEdit *edtDataNotaFiscal = nullptr;
    QLabel *lblTipo = nullptr;
    QComboBox *cbbTipo = nullptr;
    QLabel *lblMotivo = nullptr;
    QComboBox *cbbMotivo = nullptr;
    QPushButton *btnConferencia = nullptr;
    QLabel *LblProdSNGPC = nullptr;

    TMemTable *cdsTipos = nullptr;
    TMemTable *cdsMotivos = nullptr;
    TMemTable *cdsProdutos = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void Limpar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    void showEvent(QShowEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void MontarTela();
    void ExibirEntrada();
    void CarregarTipos();
    void CarregarMotivos();
    // Stores the selected type; limparConferencia for another stock kind.
    void AplicarTipo(bool limparConferencia = false);
    std::unique_ptr<TEntradaTipo> TipoSelecionado();
    bool VerificarSNGPC();
    void SelecionarTipoAtual();
    int EstoqueDoTipoMostrado(bool *achado);
    void cbbTipoClick();
    void cbbMotivoClick();
    void btnConferenciaClick();
    void SalvarConferencia();
    int CodigoUsuario() const;
    // Back on this screen (from the product check): the receiving's next step.
    void FocarProximoPasso();

    std::unique_ptr<TEntrada> vgEntrada;
    int vgCodigoSegregado = 0;
    QPointer<QWidget> m_subjanela;
};
