/*
 * Registers the two inventory screens under their menu keys, each with a factory that builds a
 * fresh screen object per call.
 */
#include "telasinventario.h"

#include "frmchecklistcontagem.h"
#include "frminventariocoletor.h"
#include "registrotelas.h"

void RegistrarTelasInventario()
{
    TTelaMenu inventario;
    inventario.criar = [] { return new TFrmInventarioColetor; };
    RegistrarTelaMenu(QStringLiteral("MnInventario"), inventario);
    TTelaMenu checklist;
    checklist.criar = [] { return new TFrmCheckListContagem; };
    RegistrarTelaMenu(QStringLiteral("MnChkListInv"), checklist);
}
