#include "janelaprincipal.h"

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
