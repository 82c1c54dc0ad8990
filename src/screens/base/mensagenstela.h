#pragma once

#include "mensagens.h"

// The real message boxes, owned by the application.
class TMensagensTela : public TMensagens
{
public:
    TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes) override;
};
