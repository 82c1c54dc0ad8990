#pragma once

#include "comando.h"
#include "datapacket.h"
#include "produto.h"

#include <QDate>
#include <QString>

#include <memory>

class TdmLote : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegarLote{this, QStringLiteral(
        "select cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento from tbLote where cdLote = :pCdLote"),
        camposLote()};

    TComando qryPegarLoteNome{this, QStringLiteral(
        "select cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento from tbLote "
        "where cdProduto = :pCdProduto and nmLote = :pNmLote"),
        camposLote()};

    // What each stock row of the old number was and what it becomes.
    TComando qryAjusteLote{this, QStringLiteral(
        "insert into AjusteLote (DataHora, Usuario, Localizacao, Cod_prod, Lote, DtFab, DtVencto, "
        "LoteNovo, DtFabNovo, DtVenctoNovo, Status) "
        "select {AGORA}, CAST(:pUsuario AS VARCHAR(255)), es.LOCALIZACAO, es.COD_PROD, es.LOTE, es.DTFAB, es.DTVENCTO, "
        "CAST(:pNmLote AS VARCHAR(50)), {DATA :pDtFabricacao}, {DATA :pDtVencimento}, 0 "
        "from ESTOQUE es where es.COD_PROD = :pCdProduto and es.LOTE = :pNmLoteAntigo")};

    // The next lot code: a counter row locked until commit, never below the
    // highest code in the table (lots may be written by other programs).
    TComando qryProximoCodigo{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'tbLote', COALESCE(max(cdLote), 0) + 1 from tbLote where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};

    TComando qryInserir{this, QStringLiteral(
        "insert into tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) "
        "values (:pCdLote, :pCdProduto, :pNmLote, {DATA :pDtFabricacao}, {DATA :pDtVencimento})")};

    TComando qryAlterarDatas{this, QStringLiteral(
        "update tbLote set dtFabricacao = {DATA :pDtFabricacao}, dtVencimento = {DATA :pDtVencimento} "
        "where cdLote = :pCdLote")};

    TComando qryRenomear{this, QStringLiteral(
        "update tbLote set nmLote = :pNmLote, dtFabricacao = {DATA :pDtFabricacao}, "
        "dtVencimento = {DATA :pDtVencimento} where cdLote = :pCdLote")};

    // A lot has one row per address (and one waiting row): re-writing them
    // with their summed quantity comes down to a new entry date.
    TComando qryRenovarProducao{this, QStringLiteral(
        "update tbEstoqueProducao set dtEntrada = {AGORA} where cdLote = :pCdLote")};

    TComando qryRenovarEspera{this, QStringLiteral(
        "update tbEstoqueEspera set dtEntrada = {AGORA} where cdLote = :pCdLote")};

private:
    static QList<TCampoDef> camposLote();
};

// A production batch of one product: number, manufacturing and expiry dates.
class TLote
{
public:
    TLote();
    ~TLote();
    TLote(TLote &&) noexcept;
    TLote &operator=(TLote &&) noexcept;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Lote() const { return FLote; }
    void setLote(const QString &v) { FLote = v; }
    // The number before a correction; empty when not renaming.
    const QString &LoteAntigo() const { return FLoteAntigo; }
    void setLoteAntigo(const QString &v) { FLoteAntigo = v; }
    const QDate &DataFabricacao() const { return FDataFabricacao; }
    void setDataFabricacao(const QDate &v) { FDataFabricacao = v; }
    const QDate &DataVencimento() const { return FDataVencimento; }
    void setDataVencimento(const QDate &v) { FDataVencimento = v; }
    qint64 CodigoProduto() const { return FCodigoProduto; }
    // Drops a loaded product of another code.
    void setCodigoProduto(qint64 v);
    // Read on first use; nullptr when the lot has no product.
    TProduto *Produto();
    // Releases the previous product and takes the new one's code.
    void setProduto(std::unique_ptr<TProduto> v);
    const QString &Usuario() const { return FUsuario; }
    void setUsuario(const QString &v) { FUsuario = v; }

    // Fails with "Lote não encontrado!".
    static std::unique_ptr<TLote> PegarLote(int pCodigo);
    static std::unique_ptr<TLote> PegarLote(const QString &pLote, qint64 pCodigoProduto);
    // The product's lots with their quantities per stock kind.
    static TDataPacket ListarLotes(qint64 pCodigoProduto);

    // Checks the lot; an existing number of the product takes that lot's code.
    void Validar();
    // Validates and saves (creates, updates the dates or renames) in one
    // transaction: its own, or the caller's when one is open. Codigo then
    // holds the lot's code.
    void Salvar();
    // Saves a correction; refused when the new number belongs to another lot.
    void Alterar();

private:
    static std::unique_ptr<TLote> DeLinha(const TDataPacket &p);
    static int CodigoDoLote(qint64 pCodigoProduto, const QString &pLote);
    int Gravar();

    int FCodigo = 0;
    QString FLote;
    QString FLoteAntigo;
    QDate FDataFabricacao;
    QDate FDataVencimento;
    qint64 FCodigoProduto = 0;
    std::unique_ptr<TProduto> FProduto;
    QString FUsuario;
};
