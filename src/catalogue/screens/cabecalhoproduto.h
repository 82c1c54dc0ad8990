#pragma once

#include <QString>

class QEvent;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;
class TProduto;

// What the screens that keep a product's EANs or lots share.

// The refusal of an edit, a save or a grid's double click with no row in hand.
extern const QString MsgSemRegistro;

// The head of the record page: the product's code (or EAN) as scanned, the
// search button beside it, and the product's name. Mostrar puts the code
// found back in its field without the field's change signal, which would
// forget the product.
struct TCabecalhoProduto
{
    QLineEdit *Codigo = nullptr;
    QPushButton *Pesquisar = nullptr;
    QLineEdit *Produto = nullptr;
    // The page's layout, with the head's rows in it: the caller adds its own.
    QVBoxLayout *Pagina = nullptr;

    void Habilitar(bool habilitado) const;
    void Mostrar(const TProduto &produto) const;
};
TCabecalhoProduto CriarCabecalhoProduto(QWidget *pagina);

// A list of records: whole rows, one at a time, read only.
QTableView *GradeRegistros(QWidget *pai, const QString &nome);

// A double click on the enabled grid's empty part, which reports no row.
bool DuploCliqueNaGrade(const QObject *objeto, const QEvent *evento, const QTableView *grade);
