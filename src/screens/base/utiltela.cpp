#include "utiltela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool DentroDe(const QWidget *raiz, const QObject *objeto)
{
    if (!raiz || !objeto || !objeto->isWidgetType())
        return false;
    const auto *w = static_cast<const QWidget *>(objeto);
    return w == raiz || raiz->isAncestorOf(w);
}

namespace {
bool podeFocar(const QWidget *raiz, const QWidget *w)
{
    return w != raiz && DentroDe(raiz, w) && w->isVisible() && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}
} // namespace

QWidget *ProximoControle(QWidget *raiz, QWidget *atual, bool avancar)
{
    if (!raiz)
        return nullptr;
    QWidget *inicio = (atual && DentroDe(raiz, atual)) ? atual : raiz;
    QWidget *w = inicio;
    // The chain is a ring over the whole window; leave after one lap.
    for (;;) {
        w = avancar ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == inicio)
            break;
        if (podeFocar(raiz, w))
            return w;
    }
    return nullptr;
}

bool FocarProximo(QWidget *raiz, QWidget *atual, bool avancar)
{
    QWidget *proximo = ProximoControle(raiz, atual, avancar);
    if (!proximo)
        return false;
    proximo->setFocus(avancar ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CentralizarNaTela(QWidget *janela)
{
    QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    QRect area = janela->frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    janela->move(area.topLeft());
}
