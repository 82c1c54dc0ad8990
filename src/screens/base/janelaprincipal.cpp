#include "janelaprincipal.h"

#include <QWidget>

namespace {
TJanelaPrincipal *g_janela = nullptr;
} // namespace

TJanelaPrincipal *TJanelaPrincipal::atual()
{
    return g_janela;
}

void TJanelaPrincipal::instalar(TJanelaPrincipal *janela)
{
    g_janela = janela;
}

void TJanelaPrincipal::MostrarTela(QWidget *tela)
{
    tela->show();
    tela->raise();
    tela->activateWindow();
}
