#pragma once

// Pieces the receiving's model files share; not for other subsystems.

#include "entrada.h"

#include <QString>

namespace EntradaDetalhe {

TdmEntrada &dm();
// Today's date and the time of day, as the conference columns keep them.
QString hoje();
QString horaAgora();
// True where a write and what goes with it are one statement (PostgreSQL's
// data-modifying WITH); SQLite, or a test asking for it, runs them one by
// one.
bool comWith();
// A negative lot quantity, refused before anything is written.
inline const QString MsgLoteNegativo =
    QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote não pode ser menor que zero.");
// A segregated or returned quantity must be above zero.
inline const QString MsgLoteSemQuantidade =
    QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero.");

} // namespace EntradaDetalhe
