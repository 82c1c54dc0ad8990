#pragma once

// Menu entries of the inventory screens.
void RegistrarTelasInventario();
