/*
 * Routes every message box through the installed TMensagens, falling back to a console
 * implementation that prints to standard error. Each error or refusal is also logged as one
 * warning line before its box appears.
 */
#include "mensagens.h"

#include "aplicacao.h"
#include "logger.h"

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
        // Only a plain OK box answers Ok; every question, even SimNaoPadraoSim, answers No, so
        // nothing goes ahead unattended.
        return botoes == TBotoes::Ok ? TResposta::Ok : TResposta::Nao;
    }
};

TMensagensConsole g_console;

// One line per refusal shown, so a supervisor can follow an operator's shift.
void registrarMostrada(const QString &texto)
{
    QString linha = texto;
    // CRLF is replaced first so that it becomes one blank rather than two; the log entry always
    // stays on a single line.
    linha.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    linha.replace(QLatin1Char('\n'), QLatin1Char(' '));
    TLoggerSingleton::ObterInstancia().RegistrarLog(QStringLiteral("[Mensagem de erro] ") + linha,
                                                    TLogLevel::llWarn);
}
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
    registrarMostrada(texto);
    TMensagens::atual().mostrar(TituloAplicacao(), texto, TIcone::Erro, TBotoes::Ok);
}

void MostrarFalha(const EColetor &erro)
{
    // Either branch logs exactly once: this one directly, the other through MostrarErro.
    if (dynamic_cast<const ERecusaSimples *>(&erro)) {
        registrarMostrada(erro.mensagem());
        TMensagens::atual().mostrar(TituloAplicacao(), erro.mensagem(), TIcone::Nenhum, TBotoes::Ok);
    } else
        MostrarErro(erro.mensagem());
}
