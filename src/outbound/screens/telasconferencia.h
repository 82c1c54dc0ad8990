#pragma once

// The menu entries "Saída > Sep. Cx Fechada" and "Saída > Registrar Vol Em
// Expedição".
void RegistrarTelasConferenciaSaida();
