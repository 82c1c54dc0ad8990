/*
 * Registers the two replenishment menu entries, collection and the transfer to picking, each with
 * a factory lambda that creates a new screen of its kind.
 */
#include "telasreposicao.h"

#include "frmreposicaocoletor.h"
#include "frmreposicaofinalizarcoletor.h"
#include "registrotelas.h"

void RegistrarTelasReposicao()
{
    TTelaMenu coleta;
    coleta.criar = [] { return new TFrmReposicaoColetor; };
    RegistrarTelaMenu(QStringLiteral("MnReposicaoColeta"), coleta);
    TTelaMenu transferencia;
    transferencia.criar = [] { return new TFrmReposicaoFinalizarColetor; };
    RegistrarTelaMenu(QStringLiteral("MnReposicaoFinalizacao"), transferencia);
}
