#pragma once

#include "carga.h"
#include "frmpadraocoletor.h"
#include "retencaoteclas.h"

#include <QList>

#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class TfrmCargaConferirColetorSaida;
class TGridModel;
class TMemTable;

// One screen, two modes: the conference of a load's volumes at the dock
// ("Conferir Carga") and their loading into the truck ("Carregar Carga").
// The operator scans a load, then its volumes client by client; the model
// records each scan and closes or cancels the phase.
class TfrmCargaConferirColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoConferencia = 35;
    static constexpr int FuncaoCarregamento = 36;
    static constexpr int FuncaoCancelarCarregamento = 53;

    TfrmCargaConferirColetor(QWidget *parent, TTipoOperacao pTipoOperacao);
    ~TfrmCargaConferirColetor() override;
    static TfrmCargaConferirColetor *CriarForm(QWidget *owner, TTipoOperacao pTipoOperacao);

    void Novo() override;
    void Cancelar() override;

    TTipoOperacao TipoOperacao() const { return vgTipoOperacao; }
    TCarga *Carga() const { return vgCarga.get(); }
    // The order window for the grid's current order.
    void MostrarSaida();

    QLabel *lblTipoOperacao = nullptr;
    QLineEdit *edtCodigoCarga = nullptr;
    QLabel *lblClientes = nullptr;
    QComboBox *cbbClientes = nullptr;
    QLineEdit *edtCodigoVolume = nullptr;
    QTableView *dbgSaidas = nullptr;
    TMemTable *cdsClientes = nullptr;
    TMemTable *cdsSaidas = nullptr;
    TGridModel *grdSaidas = nullptr;
    TfrmCargaConferirColetorSaida *frmSaida = nullptr;

protected:
    void Desabilitar() override;
    void Habilitar() override;
    void LiberarObjetos() override;
    void SalvarRegistro() override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    // The screen closes at any time, a load open or not.
    void closeEvent(QCloseEvent *evento) override;
    // Keys that arrive while a scan is being recorded wait for it.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AbrirCarga();
    void CarregarClientes();
    void CarregarSaidas();
    void IniciarEdicao();
    void ValidarStatus();
    void LerVolume();
    void LimparTela();
    void Encerrar();
    QWidget *CampoDaLeitura() const;

    TTipoOperacao vgTipoOperacao;
    std::unique_ptr<TCarga> vgCarga;
    TRetencaoTeclas vgRetencao;
    bool vgMostrandoCodigo = false;
};
