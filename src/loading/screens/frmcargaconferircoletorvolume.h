#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;
class TGridModel;
class TMemTable;

// "Conferir Carga - Volume": the items of one volume, read only.
class TfrmCargaConferirColetorVolume : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCargaConferirColetorVolume(QWidget *parent = nullptr);

    // Refills the window with the volume's items (attended quantity above 0).
    void Carregar(qint64 pCodigoSaida, qint64 pCodigoVolume, int pNumeroVolume);

    QLineEdit *edtCodigoSaida = nullptr;
    QLineEdit *edtNumeroVolume = nullptr;
    QTableView *dbgItens = nullptr;
    TMemTable *cdsItens = nullptr;
    TGridModel *grdItens = nullptr;
};
