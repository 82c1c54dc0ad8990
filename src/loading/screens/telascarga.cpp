/*
 * Registers the two load menu entries, "Carregar1" and "Conferir1". Each entry's factory builds
 * its own TfrmCargaConferirColetor with no parent, one in loading mode and one in conference mode.
 */
#include "telascarga.h"

#include "frmcargaconferircoletor.h"
#include "registrotelas.h"

void RegistrarTelasCarga()
{
    // Each mode is a window of its own.
    TTelaMenu carregar;
    carregar.criar = [] { return TfrmCargaConferirColetor::CriarForm(nullptr, TTipoOperacao::toCarregamento); };
    RegistrarTelaMenu(QStringLiteral("Carregar1"), carregar);
    TTelaMenu conferir;
    conferir.criar = [] { return TfrmCargaConferirColetor::CriarForm(nullptr, TTipoOperacao::toConferencia); };
    RegistrarTelaMenu(QStringLiteral("Conferir1"), conferir);
}
