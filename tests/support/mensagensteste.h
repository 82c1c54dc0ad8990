#pragma once

#include "mensagens.h"

#include <QList>
#include <QQueue>

struct TMensagemMostrada
{
    QString titulo;
    QString texto;
    TIcone icone;
    TBotoes botoes;
};

// Records every box shown and answers questions from a queue. A question
// with an empty queue fails the running test.
class TMensagensTeste : public TMensagens
{
public:
    TMensagensTeste() { TMensagens::instalar(this); }
    ~TMensagensTeste() override { TMensagens::instalar(nullptr); }

    TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone,
                      TBotoes botoes) override;

    QList<TMensagemMostrada> mostradas;
    QQueue<TResposta> respostas;

    QString ultimoTexto() const { return mostradas.isEmpty() ? QString() : mostradas.last().texto; }
};
