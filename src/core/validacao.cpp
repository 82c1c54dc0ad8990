/*
 * Each check throws EColetor with the caller's message before any statement runs.
 */
#include "validacao.h"

#include "erros.h"
#include "helpers.h"

void ValidarFaixa(qint64 valor, qint64 minimo, qint64 maximo, const QString &mensagem)
{
    // Both bounds are inclusive: ValidarFaixa(0, 0, MaxInteiro32, ...) passes.
    if (valor < minimo || valor > maximo)
        throw EColetor(mensagem);
}

void ValidarTexto(const QString &texto, int tamanho, const QString &mensagem)
{
    if (texto.size() > tamanho || TemCaracterControle(texto))
        throw EColetor(mensagem);
}

void ValidarChaveLeitura(const QString &chave)
{
    // Length is tested first, so an over-long key reports MsgLeituraLonga even when it also holds
    // control characters.
    if (chave.size() > TamanhoMaximoLeitura)
        throw EColetor(MsgLeituraLonga);
    if (TemCaracterControle(chave))
        throw EColetor(MsgLeituraInvalida);
}
