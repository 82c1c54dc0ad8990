/*
 * Registers the two outbound menu screens under their menu keys, each with a factory that builds a
 * new screen on every call.
 */
#include "telasconferencia.h"

#include "frmsaidaconferircoletor.h"
#include "frmsaidaregistrarexpedicaocoletor.h"
#include "registrotelas.h"

void RegistrarTelasConferenciaSaida()
{
    TTelaMenu conferir;
    conferir.criar = [] { return new TfrmSaidaConferirColetor; };
    RegistrarTelaMenu(QStringLiteral("Conferir2"), conferir);
    TTelaMenu expedicao;
    expedicao.criar = [] { return new TfrmSaidaRegistrarExpedicaoColetor; };
    RegistrarTelaMenu(QStringLiteral("RegistrarEmExpedio1"), expedicao);
}
