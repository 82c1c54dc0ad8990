#include "segregadomotivo.h"

#include "dmprincipal.h"
#include "erros.h"

TDataPacket TSegregadoMotivo::ListarMotivoByProd(qint64 pCdProduto)
{
    if (!dmPrincipal)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    auto &q = dmPrincipal->modulo<TdmSegregadoMotivo>().QryListaMotivoByProd;
    q.param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}
