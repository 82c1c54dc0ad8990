/*
 * Modal dialogs go to the installed double when one is set, and otherwise to a built-in
 * implementation that calls QDialog::exec.
 */
#include "dialogos.h"

#include <QDialog>

namespace {
class TDialogosReais final : public TDialogos
{
public:
    int executar(QDialog &dialogo) override { return dialogo.exec(); }
};

TDialogosReais g_reais;
TDialogos *g_atual = nullptr;
} // namespace

TDialogos &TDialogos::atual()
{
    return g_atual ? *g_atual : g_reais;
}

void TDialogos::instalar(TDialogos *dialogos)
{
    g_atual = dialogos;
}
