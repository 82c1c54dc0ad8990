#pragma once

// Menu entries of the receiving screens.
void RegistrarTelasEntrada();
