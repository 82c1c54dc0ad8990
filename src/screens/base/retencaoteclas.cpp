#include "retencaoteclas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

TRetencaoTeclas::~TRetencaoTeclas()
{
    qDeleteAll(m_teclas);
}

bool TRetencaoTeclas::filtrar(QEvent *evento)
{
    if (!m_retendo)
        return false;
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
        return false;
    if (tipo == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        m_teclas.append(new QKeyEvent(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->text()));
    }
    return true;
}

void TRetencaoTeclas::soltar(QWidget *alvo)
{
    m_retendo = false;
    if (m_teclas.isEmpty() || !alvo)
        return;
    const QList<QKeyEvent *> teclas = std::exchange(m_teclas, {});
    for (QKeyEvent *tecla : teclas) {
        QCoreApplication::postEvent(alvo, tecla);
        QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, tecla->key(), tecla->modifiers(), tecla->text()));
    }
}
