#include "telas.h"

#include "telascarga.h"
#include "telascatalogo.h"
#include "telasestoque.h"

void RegistrarTelas()
{
    // One call per subsystem, as its screens arrive.
    RegistrarTelasCatalogo();
    RegistrarTelasEstoque();
    RegistrarTelasCarga();
}
