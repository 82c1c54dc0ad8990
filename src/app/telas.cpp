#include "telas.h"

#include "telascatalogo.h"

void RegistrarTelas()
{
    // One call per subsystem, as its screens arrive.
    RegistrarTelasCatalogo();
}
