#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The red error window for refused scans the operator must notice. Plays
// the error sound when created.
//
// A scan typed while it is up (characters, then Enter) closes it and is
// kept, key by key, in Leitura(); a lone Enter does not close it, so a
// reflex Enter never hides an unread error; ESC closes it.
class TfrmErroColetor : public QDialog
{
    Q_OBJECT

public:
    // A key as the scanner typed it.
    struct TTecla
    {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
    };

    explicit TfrmErroColetor(QWidget *parent = nullptr);

    // The keys of the scan that closed the window, Enter not included; empty
    // when it was closed otherwise.
    const QList<TTecla> &Leitura() const { return m_leitura; }

    QLabel *imgErro = nullptr;
    QPushButton *btnOk = nullptr;
    QPlainTextEdit *edtErro = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool tratarTecla(QKeyEvent *evento);

    QList<TTecla> m_digitadas;
    QList<TTecla> m_leitura;
};

// Creates the error window with the message, shows it modally through
// TDialogos and releases it. A scan that closed the window is then typed,
// once control is back in the event loop, into the field that has the focus
// (the screen's scan field, waiting again), as if it had been scanned there.
void MostrarErroColetor(const QString &mensagem, QWidget *parent = nullptr);
