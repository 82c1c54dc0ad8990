#pragma once

#include <QWidget>

class QLabel;

// The "CONFERIDO" flash shown after a scan that completes a conference step
// (TfrmPadraoColetor::MostrarConferido).
class TfrmConferidoColetor : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmConferidoColetor(QWidget *parent = nullptr);

    QLabel *pnlConferido = nullptr;
};
