#include "teclastela.h"

#include "helperstela.h"
#include "utiltela.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

void FocarGrade(QTableView *grade)
{
    grade->setFocus(Qt::OtherFocusReason);
    QAbstractItemModel *modelo = grade->model();
    if (modelo && modelo->rowCount() > 0 && !grade->currentIndex().isValid())
        grade->setCurrentIndex(modelo->index(0, 0));
}

TTeclasTela::TTeclasTela(QWidget *tela) : QObject(tela), m_tela(tela)
{
    // Installed after the screen's own filter, so it sees the key first.
    qApp->installEventFilter(this);
}

void TTeclasTela::adicionar(const QKeySequence &tecla, const QString &rotulo, std::function<void()> acao,
                            std::function<bool()> disponivel)
{
    m_teclas.append({tecla, rotulo, std::move(acao), std::move(disponivel)});
}

QString TTeclasTela::texto() const
{
    QStringList partes;
    for (const TTecla &t : m_teclas)
        partes.append(t.tecla.toString(QKeySequence::NativeText) + QLatin1Char(' ') + t.rotulo);
    return partes.join(QLatin1Char(' '));
}

QLabel *TTeclasTela::criarLinha(QWidget *pai, const QString &nome) const
{
    auto *linha = new QLabel(texto(), pai);
    linha->setObjectName(nome);
    QFont f = linha->font();
    f.setPointSize(std::max(6, f.pointSize() - 2));
    linha->setFont(f);
    // Cut at the screen's edge rather than widen it.
    linha->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return linha;
}

const TTeclasTela::TTecla *TTeclasTela::teclaDo(QObject *objeto, QEvent *evento) const
{
    if (!DentroDe(m_tela, objeto))
        return nullptr;
    const auto *k = static_cast<const QKeyEvent *>(evento);
    // The keypad's keys are the same keys.
    const QKeySequence lida(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
    for (const TTecla &t : m_teclas) {
        if (t.tecla == lida && (!t.disponivel || t.disponivel()))
            return &t;
    }
    return nullptr;
}

bool TTeclasTela::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
        // Claimed here, the key arrives as a key press instead of a shortcut.
        if (teclaDo(objeto, evento)) {
            evento->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const TTecla *t = teclaDo(objeto, evento)) {
            const std::function<void()> acao = t->acao;
            ComErro(acao);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
