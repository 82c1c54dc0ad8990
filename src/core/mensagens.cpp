#include "mensagens.h"

#include "aplicacao.h"

#include <cstdio>

namespace {
// Without a window system there is nobody to ask: print and answer No.
class TMensagensConsole final : public TMensagens
{
public:
    TResposta mostrar(const QString &titulo, const QString &texto, TIcone,
                      TBotoes botoes) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        return botoes == TBotoes::Ok ? TResposta::Ok : TResposta::Nao;
    }
};

TMensagensConsole g_console;
TMensagens *g_atual = nullptr;
} // namespace

TMensagens &TMensagens::atual()
{
    return g_atual ? *g_atual : g_console;
}

void TMensagens::instalar(TMensagens *mensagens)
{
    g_atual = mensagens;
}

void MostrarErro(const QString &texto)
{
    TMensagens::atual().mostrar(TituloAplicacao(), texto, TIcone::Erro, TBotoes::Ok);
}

void MostrarFalha(const EColetor &erro)
{
    if (dynamic_cast<const ERecusaSimples *>(&erro))
        TMensagens::atual().mostrar(TituloAplicacao(), erro.mensagem(), TIcone::Nenhum, TBotoes::Ok);
    else
        MostrarErro(erro.mensagem());
}
