#pragma once

class QObject;
class QWidget;

// Small widget helpers shared by the screen bases and dialogs.

// True when objeto is raiz or a widget inside it, in the same window (a
// popup or a dialog opened from raiz is not inside it).
bool DentroDe(const QWidget *raiz, const QObject *objeto);

// The control after (or before) atual in tab order that can take the focus,
// staying inside raiz and wrapping around; nullptr when there is none.
// atual may be raiz itself or nullptr (start of the chain).
QWidget *ProximoControle(QWidget *raiz, QWidget *atual, bool avancar = true);

// Moves the focus as Tab (or Backtab) would; false when nothing can take it.
bool FocarProximo(QWidget *raiz, QWidget *atual, bool avancar = true);

// Centres a top-level window on the screen it will appear on.
void CentralizarNaTela(QWidget *janela);
