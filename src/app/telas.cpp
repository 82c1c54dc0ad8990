#include "telas.h"

#include "registrotelas.h"

void RegistrarTelas()
{
    // Each subsystem adds its RegistrarTelas<Subsistema>() call here as its
    // screens arrive.
}
