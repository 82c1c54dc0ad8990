#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;
class TfrmCargaConferirColetorVolume;
class TGridModel;
class TMemTable;

// "Conferir Carga - Saída": the volumes of one order in expedition or
// loaded, green when scanned into a load; a double-click shows a volume.
class TfrmCargaConferirColetorSaida : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCargaConferirColetorSaida(QWidget *parent = nullptr);

    // Refills the window with the order.
    void Carregar(qint64 pCodigoSaida);
    // The current volume's window (made once, refilled each time).
    void MostrarVolume();

    QLineEdit *edtCodigoCarga = nullptr;
    QLineEdit *edtCodigoSaída = nullptr;
    QTableView *dbgVolumes = nullptr;
    TMemTable *cdsVolumes = nullptr;
    TGridModel *grdVolumes = nullptr;
    TfrmCargaConferirColetorVolume *frmVolume = nullptr;

private:
    qint64 vgCodigoSaida = 0;
};
