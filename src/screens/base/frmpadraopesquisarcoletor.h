#pragma once

#include "gridmodel.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TMemTable;

// Base of the search dialogs: a criterion, a text, a search button and a
// grid over cdsPesquisar. Each dialog gives its criteria and columns and
// loads cdsPesquisar in ExecutarPesquisa. Enter or a double click on a row
// closes it with OK; the caller then reads the chosen row from cdsPesquisar
// and releases the dialog. ESC closes it with Cancel.
class TfrmPadraoPesquisarColetor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPadraoPesquisarColetor(QWidget *parent = nullptr);
    ~TfrmPadraoPesquisarColetor() override;

    // Controls, named as the form's.
    QLabel *lblPesquisarPor = nullptr;
    QComboBox *cbbPesquisar = nullptr;
    QLabel *lblPesquisar = nullptr;
    QLineEdit *edtPesquisar = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *dbgPesquisar = nullptr;
    TMemTable *cdsPesquisar = nullptr;

    TGridModel *modeloPesquisar() const { return m_modelo; }

protected:
    // Loads cdsPesquisar for the chosen criterion and text; empty here.
    virtual void ExecutarPesquisa();

    // The fixed list of criteria; the first becomes the chosen one.
    void DefinirCriterios(const QStringList &criterios);
    // The grid's columns; fields left out stay in cdsPesquisar for the
    // caller to read (the hidden columns).
    void DefinirColunas(const QList<TColunaGrid> &colunas);
    // A system parameter (TParametro::PegarParametro).
    QString PegarParametro(const QString &nome);

    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void btnPesquisarClick();
    void escolher();

    TGridModel *m_modelo = nullptr;
};
