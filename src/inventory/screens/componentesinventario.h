#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>

class QTabWidget;
class TMemTable;

// Small pieces both inventory screens build their pages from.
namespace ComponentesInventario {

inline const QColor Verde{0, 128, 0};
inline const QColor VerdeClaro{0, 234, 58};

// A read-only grid outside the Enter chain.
inline QTableView *CriarGrade(QWidget *pai, const QString &nome)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setFocusPolicy(Qt::ClickFocus);
    grade->verticalHeader()->setDefaultSectionSize(18);
    grade->verticalHeader()->setVisible(false);
    return grade;
}

inline QPushButton *Botao(const QString &texto, QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// A coloured caption explaining a row colour.
inline QLabel *Legenda(const QString &texto, const QColor &cor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::WindowText, qGray(cor.rgb()) < 100 ? QColor(Qt::white) : QColor(Qt::black));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

inline QString TextoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

inline bool EhPallet(const QString &tipo)
{
    return tipo.toUpper() == QLatin1String("PALLET");
}

inline bool EhPicking(const QString &tipo)
{
    return tipo.toUpper() == QLatin1String("PICKING");
}

// The open list's number beside the pages' tabs (the maximised screen shows
// no caption); hidden until a list is open.
QLabel *CriarNumeroAba(QTabWidget *paginas, const QString &nome);

// Enter in a list's number field: the listed row of exactly that number
// becomes the current one (true). An empty field opens nothing (false); a
// number no row has is refused as "<nome> <n> não encontrado!", the field
// selected for the next scan.
bool LocalizarNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna, const QString &nome);

} // namespace ComponentesInventario
