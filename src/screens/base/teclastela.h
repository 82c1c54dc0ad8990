#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QTableView;
class QWidget;

// Puts the focus in a grid (grids are outside the Enter chain) on its
// current row, the first when none: arrows then choose a row.
void FocarGrade(QTableView *grade);

// A screen's own keys: the function keys that reach its inner pages and the
// windows and actions a pointer reaches, and Ctrl+S where a screen saves a
// list with a button of its own. A key acts while the focus is inside the
// screen, before any shortcut of the main window with the same key (Ctrl+S
// is its "Salvar"), and is written in the screen's key line
// (as the picking screen shows "F3 Qtde F4 Corte ..."). A failing action
// shows its message in the standard error box.
class TTeclasTela : public QObject
{
public:
    // tela: the screen; the keys die with it.
    explicit TTeclasTela(QWidget *tela);

    // disponivel: whether the key acts now (a list open, a product chosen);
    // empty: always. A key not available goes on as if not defined here.
    void adicionar(const QKeySequence &tecla, const QString &rotulo, std::function<void()> acao,
                   std::function<bool()> disponivel = {});
    // "F2 Dados F3 Lista ..." in the order the keys were added.
    QString texto() const;
    // A label with texto(), in a smaller font, one line.
    QLabel *criarLinha(QWidget *pai, const QString &nome = QStringLiteral("lblTeclas")) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct TTecla
    {
        QKeySequence tecla;
        QString rotulo;
        std::function<void()> acao;
        std::function<bool()> disponivel;
    };
    const TTecla *teclaDo(QObject *objeto, QEvent *evento) const;

    QWidget *m_tela;
    QList<TTecla> m_teclas;
};
