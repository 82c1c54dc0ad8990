#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The red error window for refused scans the operator must notice. Plays
// the error sound when created.
class TfrmErroColetor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmErroColetor(QWidget *parent = nullptr);

    QLabel *imgErro = nullptr;
    QPushButton *btnOk = nullptr;
    QPlainTextEdit *edtErro = nullptr;
};

// Creates the error window with the message, shows it modally through
// TDialogos and releases it.
void MostrarErroColetor(const QString &mensagem, QWidget *parent = nullptr);
