#pragma once

#include "erros.h"

#include <QString>

// The message f fails with; empty when it does not fail.
template <class F>
QString MensagemDeErro(F &&f)
{
    try {
        f();
    } catch (const EColetor &e) {
        return e.mensagem();
    }
    return {};
}
