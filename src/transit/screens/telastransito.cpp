/*
 * Registers three transit equipment screens under their menu entry names with RegistrarTelaMenu.
 * Each entry gets a factory lambda that builds a new screen of its own type every time it is
 * called, so registering creates no screen.
 */
#include "telastransito.h"

#include "frmequiptotransitavelcadastrarcoletor.h"
#include "frmequiptotransitmontarloteseparacao.h"
#include "frmseparacaoequiptotransitavelcoletor.h"
#include "registrotelas.h"

void RegistrarTelasTransito()
{
    // The menu runs the access check of function 80 before showing it.
    TTelaMenu cadastro;
    cadastro.criar = [] { return new TFrmEquiptoTransitavelCadastrarColetor; };
    RegistrarTelaMenu(QStringLiteral("MnEquiptoCad"), cadastro);
    TTelaMenu lote;
    lote.criar = [] { return new TFrmEquiptoTransitMontarLoteSeparacao; };
    RegistrarTelaMenu(QStringLiteral("MnEquiptoLtSeparacao"), lote);
    TTelaMenu separacao;
    separacao.criar = [] { return new TFrmSeparacaoEquiptoTransitavelColetor; };
    RegistrarTelaMenu(QStringLiteral("MnEquiptoSeparacao"), separacao);
}
