#pragma once

// Puts the catalogue's screens under their menu entries.
void RegistrarTelasCatalogo();
