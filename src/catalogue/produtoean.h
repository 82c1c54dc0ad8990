#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

class TdmProdutoEAN : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryListarEANs{this, QStringLiteral(
        "select cdEAN, nmEAN, Principal, qtEAN from tbProdutoEAN where cdProduto = :pCdProduto order by cdEAN"),
        {{QStringLiteral("cdEAN"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmEAN"), TTipoCampo::Texto, 50, QStringLiteral("EAN")},
         {QStringLiteral("Principal"), TTipoCampo::Inteiro, 0, QStringLiteral("Principal")},
         {QStringLiteral("qtEAN"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd.")}}};

    TComando qryExcluir{this, QStringLiteral("delete from tbProdutoEAN where cdEAN = :pCdEAN")};

    // Other EAN rows equal to the new one without leading zeros; another
    // product's first, since that is the graver conflict.
    TComando qryValidarEAN{this, QStringLiteral(
        "select e.cdEAN, e.cdProduto, p.nmProduto from tbProdutoEAN e "
        "inner join tbProduto p on p.cdProduto = e.cdProduto "
        "where ltrim(e.nmEAN, '0') = ltrim(:pNmEAN, '0') and e.cdEAN <> :pCdEAN "
        "order by case when e.cdProduto = :pCdProduto then 1 else 0 end, e.cdEAN"),
        {{QStringLiteral("cdEAN"), TTipoCampo::Inteiro},
         {QStringLiteral("cdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255}}};

    TComando qryDesmarcarPrincipal{this, QStringLiteral(
        "update tbProdutoEAN set Principal = 0 where cdProduto = :pCdProduto and Principal <> 0")};

    // The next EAN code: a counter row locked until commit, never below the
    // highest code in the table (rows may be written by other programs).
    // Serialises the savers of EANs, so the duplicate check and the main-EAN
    // clearing see each other's work.
    TComando qryTravar{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) values ('tbProdutoEAN', 0) "
        "on conflict (nmSequencia) do update set vlSequencia = tbSequencia.vlSequencia")};

    TComando qryProximoCodigo{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'tbProdutoEAN', COALESCE(max(cdEAN), 0) + 1 from tbProdutoEAN where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};

    TComando qryInserir{this, QStringLiteral(
        "insert into tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) "
        "values (:pCdEAN, :pCdProduto, :pNmEAN, :pPrincipal, :pQtEAN)")};

    TComando qryAlterar{this, QStringLiteral(
        "update tbProdutoEAN set nmEAN = :pNmEAN, Principal = :pPrincipal, qtEAN = :pQtEAN where cdEAN = :pCdEAN")};
};

// One barcode of a product and the units one scan of it counts.
class TProdutoEAN
{
public:
    // Characters the EAN column holds.
    static constexpr int TamanhoEAN = 50;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    qint64 CodigoProduto() const { return FCodigoProduto; }
    void setCodigoProduto(qint64 v) { FCodigoProduto = v; }
    const QString &EAN() const { return FEAN; }
    void setEAN(const QString &v) { FEAN = v; }
    bool Principal() const { return FPrincipal; }
    void setPrincipal(bool v) { FPrincipal = v; }
    int Quantidade() const { return FQuantidade; }
    void setQuantidade(int v) { FQuantidade = v; }

    // cdEAN, nmEAN, Principal, qtEAN of the product's EANs.
    static TDataPacket ListarEANs(qint64 pCodigoProduto);
    static void Excluir(int pCodigo);

    // Removes the blanks of the EAN and checks it.
    void ValidarEAN();
    // Validates, then in one transaction (its own, or the caller's when one
    // is open) clears the product's other main EAN and inserts or updates.
    // A new EAN gets its code in Codigo.
    void Salvar();

private:
    int Gravar();

    int FCodigo = 0;
    qint64 FCodigoProduto = 0;
    QString FEAN;
    bool FPrincipal = false;
    int FQuantidade = 0;
};
