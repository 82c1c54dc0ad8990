#include "segregadomotivo.h"

#include "dmprincipal.h"
#include "erros.h"

TDataPacket TSegregadoMotivo::ListarMotivoByProd(qint64 pCdProduto)
{
    auto &q = Modulo<TdmSegregadoMotivo>().QryListaMotivoByProd;
    q.param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}
