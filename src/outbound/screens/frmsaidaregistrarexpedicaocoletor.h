#pragma once

#include "frmpadraocoletor.h"
#include "retencaoteclas.h"

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class TSaidaVolume;

// The expedition dock: each scanned volume is registered in expedition (its
// goods move into the expedition stock and the order goes to the
// integration); the screen shows the volume's route, order, number, status
// and client, and flashes the result.
class TfrmSaidaRegistrarExpedicaoColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int Funcao = 31;

    explicit TfrmSaidaRegistrarExpedicaoColetor(QWidget *parent = nullptr);
    ~TfrmSaidaRegistrarExpedicaoColetor() override;

    TSaidaVolume *Volume() const { return vgVolume.get(); }

    QLineEdit *edtCodigo = nullptr;
    QLabel *lblRota = nullptr;
    QLabel *lblCodigoSaida = nullptr;
    QLabel *lblNumeroVolume = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblCliente = nullptr;

protected:
    void Limpar() override;
    void LiberarObjetos() override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    // Keys that arrive while a volume is being registered wait for it.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Registrar();
    void MostrarVolume(const QString &nomeStatus);
    void CorStatus(const QString &cor);

    std::unique_ptr<TSaidaVolume> vgVolume;
    TRetencaoTeclas vgRetencao;
};
