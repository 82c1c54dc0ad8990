#pragma once

// Pieces the receiving's model files share; not for other subsystems.

#include "entrada.h"

#include <QString>

namespace EntradaDetalhe {

TdmEntrada &dm();
// Today's date and the time of day, as the conference columns keep them.
QString hoje();
QString horaAgora();

} // namespace EntradaDetalhe
