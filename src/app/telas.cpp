/*
 * Registers each subsystem's screens by calling one registration function per subsystem in a fixed
 * order. main calls it once, after the database checks and before the main window is built.
 */
#include "telas.h"

#include "telascarga.h"
#include "telascatalogo.h"
#include "telasconferencia.h"
#include "telasentrada.h"
#include "telasestoque.h"
#include "telasinventario.h"
#include "telasreposicao.h"
#include "telasseparacao.h"
#include "telastransito.h"

void RegistrarTelas()
{
    // One call per subsystem, as its screens arrive.
    RegistrarTelasCatalogo();
    RegistrarTelasEstoque();
    RegistrarTelasInventario();
    RegistrarTelasEntrada();
    RegistrarTelasCarga();
    RegistrarTelasReposicao();
    RegistrarTelasConferenciaSaida();
    RegistrarTelasSeparacao();
    RegistrarTelasTransito();
}
