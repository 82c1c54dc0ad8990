#pragma once

// Puts the stock screens under their menu entries.
void RegistrarTelasEstoque();
