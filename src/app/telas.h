#pragma once

// Registers every subsystem's screens under their menu entries. Entries
// with no screen yet stay in the menu, disabled.
void RegistrarTelas();
