#pragma once

// Pieces the receiving's model files share; not for other subsystems.

#include "entrada.h"

#include <QString>

class TDataPacket;

namespace EntradaDetalhe {

TdmEntrada &dm();
// Today's date and the time of day, as the conference columns keep them.
QString hoje();
QString horaAgora();
// The row of a lot (and reason) in a lot, segregated or returned list, -1
// when it is not there.
int linhaDoLote(const TDataPacket &p, int lote, const QString &campoMotivo = {}, int motivo = 0);

} // namespace EntradaDetalhe
