#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

class TdmSegregadoMotivo : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Product 0: every reason above 0; otherwise the reasons under which the
    // product has segregated stock.
    TComando QryListaMotivoByProd{this, QStringLiteral(
        "select m.cdSegregadoMotivo as CdSegregadoMotivo, m.nmSegregadoMotivo as NmSegregadoMotivo "
        "from tbSegregadoMotivo m "
        "where (CAST(:pCdProduto AS BIGINT) = 0 and m.cdSegregadoMotivo > 0) "
        "or exists (select 1 from tbEstoqueSegregado s inner join tbLote l on l.cdLote = s.cdLote "
        "where s.cdSegregadoMotivo = m.cdSegregadoMotivo and l.cdProduto = :pCdProduto) "
        "order by m.nmSegregadoMotivo, m.cdSegregadoMotivo"),
        {{QStringLiteral("CdSegregadoMotivo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("NmSegregadoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")}}};

    TComando qryPesquisar{this, QStringLiteral(
        "select cdSegregadoMotivo, nmSegregadoMotivo from tbSegregadoMotivo "
        "where CAST(cdSegregadoMotivo AS TEXT) like :pCdSegregadoMotivo "
        "and nmSegregadoMotivo {LIKE} :pNmSegregadoMotivo order by nmSegregadoMotivo, cdSegregadoMotivo"),
        {{QStringLiteral("cdSegregadoMotivo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmSegregadoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")}}};
};

// A reason for holding goods in segregated stock (tbSegregadoMotivo).
class TSegregadoMotivo
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    // CdSegregadoMotivo, NmSegregadoMotivo ordered by name: every reason
    // when pCdProduto is 0, else those the product is segregated under.
    static TDataPacket ListarMotivoByProd(qint64 pCdProduto);
    // Code like pCodigo and name like pNome (blank: everything), by name.
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome);

private:
    int FCodigo = 0;
    QString FNome;
};
