#pragma once

#include <QDialog>

class QLabel;

// The wait window shown during long work while the other windows are
// disabled (TfrmPadraoColetor::MostrarAguarde).
class TfrmAguardeColetor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAguardeColetor(QWidget *parent = nullptr);

    QLabel *imgAguarde = nullptr;
    QLabel *lblAguarde = nullptr;

protected:
    // Only the screen that opened it takes it down.
    void closeEvent(QCloseEvent *evento) override;
    void reject() override {}
};
