/*
 * Runs the two reason queries through the module's shared TComando objects. Pesquisar turns blank
 * filters into wildcards before binding them.
 */
#include "segregadomotivo.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"

TDataPacket TSegregadoMotivo::ListarMotivoByProd(qint64 pCdProduto)
{
    auto &q = Modulo<TdmSegregadoMotivo>().QryListaMotivoByProd;
    q.param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

TDataPacket TSegregadoMotivo::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    QString codigo = pCodigo, nome = pNome;
    WildcardIfEmpty(codigo);
    WildcardIfEmpty(nome);
    auto &q = Modulo<TdmSegregadoMotivo>().qryPesquisar;
    q.param(QStringLiteral("pCdSegregadoMotivo"), codigo).param(QStringLiteral("pNmSegregadoMotivo"), nome);
    return q.abrir();
}
