#pragma once

// The menu entries "Carga > Carregar" and "Carga > Conferir".
void RegistrarTelasCarga();
