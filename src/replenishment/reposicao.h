#pragma once

#include "comando.h"
#include "datapacket.h"
#include "erros.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class THistorico;

// Statements of the replenishment lists.
class TdmReposicao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select cdReposicao, cdReposicaoStatus, cdReposicaoTipo, dtReposicao, CdUsuario, CdProduto, CdEndereco, "
        "TipoColeta, DtSaida from tbReposicao where cdReposicao = :pCdReposicao"),
        {{QStringLiteral("cdReposicao"), TTipoCampo::Inteiro},
         {QStringLiteral("cdReposicaoStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("cdReposicaoTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("dtReposicao"), TTipoCampo::DataHora},
         {QStringLiteral("CdUsuario"), TTipoCampo::Inteiro},
         {QStringLiteral("CdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("TipoColeta"), TTipoCampo::Inteiro},
         {QStringLiteral("DtSaida"), TTipoCampo::Data}}};

    TComando qryListarStatus{this, QStringLiteral(
        "select cdReposicaoStatus, nmReposicaoStatus from tbReposicaoStatus order by cdReposicaoStatus"),
        {{QStringLiteral("cdReposicaoStatus"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmReposicaoStatus"), TTipoCampo::Texto, 50, QStringLiteral("Status")}}};
    TComando qryPegarStatus{this, QStringLiteral(
        "select cdReposicaoStatus, nmReposicaoStatus from tbReposicaoStatus where cdReposicaoStatus = :pCodigo"),
        {{QStringLiteral("cdReposicaoStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmReposicaoStatus"), TTipoCampo::Texto, 50}}};
    TComando qryListarTipos{this, QStringLiteral(
        "select cdReposicaoTipo, nmReposicaoTipo from tbReposicaoTipo order by cdReposicaoTipo"),
        {{QStringLiteral("cdReposicaoTipo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmReposicaoTipo"), TTipoCampo::Texto, 50, QStringLiteral("Tipo")}}};
    TComando qryPegarTipo{this, QStringLiteral(
        "select cdReposicaoTipo, nmReposicaoTipo from tbReposicaoTipo where cdReposicaoTipo = :pCodigo"),
        {{QStringLiteral("cdReposicaoTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmReposicaoTipo"), TTipoCampo::Texto, 50}}};

    // Status 0 stands for the open lists (1 and 2); newest first.
    TComando QryListarReposicao{this, QStringLiteral(
        "select r.cdReposicao, "
        "(select replace(s.nmEnderecoSetor, 'PICKING ', '') from tbEndereco e "
        "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
        "where e.nmEndereco = (select min(e2.nmEndereco) from tbReposicaoProduto rp "
        "inner join tbProduto p on p.cdProduto = rp.cdProduto "
        "inner join tbEndereco e2 on e2.cdEndereco = p.cdEndereco where rp.cdReposicao = r.cdReposicao)) as Picking, "
        "(select min(e.nmEndereco) from tbReposicaoColeta c inner join tbEndereco e on e.cdEndereco = c.CdEndereco "
        "where c.CdReposicao = r.cdReposicao) as Pallet, "
        "st.nmReposicaoStatus, r.TipoColeta "
        "from tbReposicao r inner join tbReposicaoStatus st on st.cdReposicaoStatus = r.cdReposicaoStatus "
        "where (:pStatus > 0 and r.cdReposicaoStatus = :pStatus) or (:pStatus = 0 and r.cdReposicaoStatus in (1, 2)) "
        "order by r.cdReposicao desc"),
        {{QStringLiteral("cdReposicao"), TTipoCampo::Inteiro, 0, QStringLiteral("Nr")},
         {QStringLiteral("Picking"), TTipoCampo::Texto, 255, QStringLiteral("Picking")},
         {QStringLiteral("Pallet"), TTipoCampo::Texto, 20, QStringLiteral("Pallet")},
         {QStringLiteral("nmReposicaoStatus"), TTipoCampo::Texto, 50, QStringLiteral("Status")},
         {QStringLiteral("TipoColeta"), TTipoCampo::Inteiro}}};

    // Kind-7 reservations per product, lot and origin: pallets first, then
    // the waiting area (no address).
    TComando QryReposicaoItensColetor{this, QStringLiteral(
        "select p.cdProduto as CdProduto, p.nmProduto as NmProduto, p.cdEndereco as CdEnderecoDestino, "
        "ed.nmEndereco as NmEnderecoDestino, p.Embalagem, r.cdEndereco as CdEnderecoOrigem, "
        "COALESCE(eo.nmEndereco, 'Área de Espera') as NmEnderecoOrigem, l.cdLote as CdLote, l.nmLote as NmLote, "
        "l.dtVencimento as DtVencimento, sum(r.qtReservada) as Saldo, COALESCE(s.ExigirLote, 0) as ExigirLote "
        "from tbEstoqueReserva r "
        "inner join tbLote l on l.cdLote = r.cdLote "
        "inner join tbProduto p on p.cdProduto = l.cdProduto "
        "left join tbEndereco ed on ed.cdEndereco = p.cdEndereco "
        "left join tbEnderecoSetor s on s.cdEnderecoSetor = ed.cdEnderecoSetor "
        "left join tbEndereco eo on eo.cdEndereco = r.cdEndereco "
        "where r.cdEstoqueTipo = 7 "
        "group by p.cdProduto, p.nmProduto, p.cdEndereco, ed.nmEndereco, p.Embalagem, r.cdEndereco, eo.nmEndereco, "
        "l.cdLote, l.nmLote, l.dtVencimento, s.ExigirLote "
        "order by p.nmProduto, l.dtVencimento, l.nmLote, CASE WHEN r.cdEndereco is null THEN 1 ELSE 0 END, eo.nmEndereco"),
        camposItens()};

    TComando QryReposicaoLoteEndeColetor{this, QStringLiteral(
        "select p.cdProduto as CdProduto, p.nmProduto as NmProduto, p.cdEndereco as CdEnderecoDestino, "
        "ed.nmEndereco as NmEnderecoDestino, l.cdLote as CdLote, l.nmLote as NmLote, l.dtVencimento as DtVencimento, "
        "sum(r.qtReservada) as Saldo, COALESCE(s.ExigirLote, 0) as ExigirLote "
        "from tbEstoqueReserva r "
        "inner join tbLote l on l.cdLote = r.cdLote "
        "inner join tbProduto p on p.cdProduto = l.cdProduto "
        "left join tbEndereco ed on ed.cdEndereco = p.cdEndereco "
        "left join tbEnderecoSetor s on s.cdEnderecoSetor = ed.cdEnderecoSetor "
        "where r.cdEstoqueTipo = 7 and r.qtReservada > 0 "
        "group by p.cdProduto, p.nmProduto, p.cdEndereco, ed.nmEndereco, l.cdLote, l.nmLote, l.dtVencimento, s.ExigirLote "
        "order by p.nmProduto, l.dtVencimento, l.nmLote"),
        {{QStringLiteral("CdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Cod.Prod")},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
         {QStringLiteral("CdEnderecoDestino"), TTipoCampo::Inteiro},
         {QStringLiteral("NmEnderecoDestino"), TTipoCampo::Texto, 20},
         {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("DtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("Saldo"), TTipoCampo::Inteiro, 0, QStringLiteral("Saldo")},
         {QStringLiteral("ExigirLote"), TTipoCampo::Inteiro}}};

    // The collection route: pallets (Ordem 1) by address, then the waiting
    // area (Ordem 2); each by expiry and entry. QtLote is what the origin
    // holds beyond its reservations.
    TComando QryRepPalletColetor{this, QStringLiteral(
        "select c.CdProduto, p.nmProduto as NmProduto, p.cdEndereco as CdEndDestino, ed.nmEndereco as EnderecoDestino, "
        "p.Embalagem, c.QtRepo as qtSolicitada, c.CdLote, l.nmLote, l.dtVencimento, "
        "COALESCE(ep.qtLote, 0) - COALESCE((select sum(x.qtReservada) from tbEstoqueReserva x "
        "where x.cdLote = c.CdLote and x.cdEndereco = c.CdEndereco), 0) as QtLote, "
        "ep.dtEntrada, c.CdEndereco as CdEndOrigem, eo.nmEndereco as EnderecoOrigem, 1 as Ordem, "
        "COALESCE(s.ExigirLote, 0) as ExigirLote, c.QtAtendida "
        "from tbReposicaoColeta c "
        "inner join tbEndereco eo on eo.cdEndereco = c.CdEndereco "
        "inner join tbProduto p on p.cdProduto = c.CdProduto "
        "inner join tbLote l on l.cdLote = c.CdLote "
        "left join tbEndereco ed on ed.cdEndereco = p.cdEndereco "
        "left join tbEnderecoSetor s on s.cdEnderecoSetor = ed.cdEnderecoSetor "
        "left join tbEstoqueProducao ep on ep.cdEndereco = c.CdEndereco and ep.cdLote = c.CdLote "
        "where c.CdReposicao = :pCdReposicao and eo.nmEndereco <> '99999999' "
        "union all "
        "select c.CdProduto, p.nmProduto, p.cdEndereco, ed.nmEndereco, p.Embalagem, c.QtRepo, c.CdLote, l.nmLote, "
        "l.dtVencimento, ee.qtLote - COALESCE((select sum(x.qtReservada) from tbEstoqueReserva x "
        "where x.cdLote = c.CdLote and (x.cdEstoqueTipo = 1 or (x.cdEstoqueTipo = 7 and "
        "(x.cdEndereco is null or x.cdEndereco = c.CdEndereco)))), 0), "
        "ee.dtEntrada, c.CdEndereco, (select t.nmEstoqueTipo from tbEstoqueTipo t where t.cdEstoqueTipo = 1), 2, "
        "COALESCE(s.ExigirLote, 0), c.QtAtendida "
        "from tbReposicaoColeta c "
        "inner join tbEndereco eo on eo.cdEndereco = c.CdEndereco "
        "inner join tbEstoqueEspera ee on ee.cdLote = c.CdLote "
        "inner join tbProduto p on p.cdProduto = c.CdProduto "
        "inner join tbLote l on l.cdLote = c.CdLote "
        "left join tbEndereco ed on ed.cdEndereco = p.cdEndereco "
        "left join tbEnderecoSetor s on s.cdEnderecoSetor = ed.cdEnderecoSetor "
        "where c.CdReposicao = :pCdReposicao and eo.nmEndereco = '99999999' "
        "order by 14, 13, 9, 11"),
        {{QStringLiteral("CdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 255},
         {QStringLiteral("CdEndDestino"), TTipoCampo::Inteiro},
         {QStringLiteral("EnderecoDestino"), TTipoCampo::Texto, 20},
         {QStringLiteral("Embalagem"), TTipoCampo::Inteiro},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro},
         {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("nmLote"), TTipoCampo::Texto, 50},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data},
         {QStringLiteral("QtLote"), TTipoCampo::Inteiro},
         {QStringLiteral("dtEntrada"), TTipoCampo::DataHora},
         {QStringLiteral("CdEndOrigem"), TTipoCampo::Inteiro},
         {QStringLiteral("EnderecoOrigem"), TTipoCampo::Texto, 255},
         {QStringLiteral("Ordem"), TTipoCampo::Inteiro},
         {QStringLiteral("ExigirLote"), TTipoCampo::Inteiro},
         {QStringLiteral("QtAtendida"), TTipoCampo::Inteiro}}};

    TComando QryItemRepPalletColetor{this, QStringLiteral(
        "select rp.cdProduto, p.nmProduto, ed.nmEndereco as EnderecoDestino, p.Embalagem, rp.qtSolicitada, "
        "COALESCE((select sum(c.QtAtendida) from tbReposicaoColeta c "
        "where c.CdReposicao = rp.cdReposicao and c.CdProduto = rp.cdProduto), 0) as QtAtendida "
        "from tbReposicaoProduto rp "
        "inner join tbProduto p on p.cdProduto = rp.cdProduto "
        "left join tbEndereco ed on ed.cdEndereco = p.cdEndereco "
        "where rp.cdReposicao = :pCdReposicao order by p.nmProduto"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Descrição")},
         {QStringLiteral("EnderecoDestino"), TTipoCampo::Texto, 20},
         {QStringLiteral("Embalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Emb.")},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd.Solic")},
         {QStringLiteral("QtAtendida"), TTipoCampo::Inteiro}}};

    // Status changes only while the list is open.
    TComando qryAlterarStatus{this, QStringLiteral(
        "update tbReposicao set cdReposicaoStatus = :pCdReposicaoStatus "
        "where cdReposicao = :pCdReposicao and cdReposicaoStatus in (1, 2)")};
    // Taking a list: free, or already this operator's, and open.
    TComando qryAssumir{this, QStringLiteral(
        "update tbReposicao set CdUsuario = :pCdUsuario where cdReposicao = :pCdReposicao "
        "and COALESCE(CdUsuario, 0) in (0, :pCdUsuario) and cdReposicaoStatus in (1, 2)")};
    // The operator's position, and the release, only on his own claim.
    TComando BlockReposicao{this, QStringLiteral(
        "update tbReposicao set CdProduto = :pCdProduto, CdEndereco = :pCdEndereco "
        "where cdReposicao = :pCdReposicao and CdUsuario = :pCdUsuario")};
    TComando qryLiberar{this, QStringLiteral(
        "update tbReposicao set CdUsuario = 0 where cdReposicao = :pCdReposicao and CdUsuario = :pCdUsuario")};
    // The first recording moves 1 to 2; a list no longer open (or taken by
    // someone else) touches no row.
    TComando qryIniciarColeta{this, QStringLiteral(
        "update tbReposicao set cdReposicaoStatus = 2 where cdReposicao = :pCdReposicao "
        "and cdReposicaoStatus in (1, 2) and COALESCE(CdUsuario, 0) in (0, :pCdUsuario)")};

    // PostgreSQL only (a data-modifying WITH): the start above, then, only
    // when it took, the lot's row held as reservation writers hold it.
    TComando qryIniciarColetaPg{this, QStringLiteral(
        "with g as (update tbReposicao set cdReposicaoStatus = 2 where cdReposicao = :pCdReposicao "
        "and cdReposicaoStatus in (1, 2) and COALESCE(CdUsuario, 0) in (0, :pCdUsuario) returning cdReposicao), "
        "l as (update tbLote set nmLote = nmLote where cdLote = :pCdLote and exists (select 1 from g) returning cdLote) "
        "select (select count(*) from g) as qtIniciada, (select count(*) from l) as qtLote"),
        {{QStringLiteral("qtIniciada"), TTipoCampo::Inteiro}, {QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};

    // Stored stock at an address less every reservation there.
    TComando qryDisponivelEndereco{this, QStringLiteral(
        "select COALESCE((select sum(qtLote) from tbEstoqueProducao where cdEndereco = :pCdEndereco and cdLote = :pCdLote), 0) "
        "as Estoque, COALESCE((select sum(qtReservada) from tbEstoqueReserva where cdEndereco = :pCdEndereco "
        "and cdLote = :pCdLote), 0) as Reserva"),
        {{QStringLiteral("Estoque"), TTipoCampo::Inteiro}, {QStringLiteral("Reserva"), TTipoCampo::Inteiro}}};
    // Waiting stock less the reservations without address (kind 1, and
    // kind 7 of collections; "99999999" counts as no address).
    TComando qryDisponivelEspera{this, QStringLiteral(
        "select COALESCE((select sum(qtLote) from tbEstoqueEspera where cdLote = :pCdLote), 0) as Estoque, "
        "COALESCE((select sum(qtReservada) from tbEstoqueReserva where cdLote = :pCdLote and (cdEstoqueTipo = 1 or "
        "(cdEstoqueTipo = 7 and (cdEndereco is null or cdEndereco in "
        "(select cdEndereco from tbEndereco where nmEndereco = '99999999'))))), 0) as Reserva"),
        {{QStringLiteral("Estoque"), TTipoCampo::Inteiro}, {QStringLiteral("Reserva"), TTipoCampo::Inteiro}}};

    TComando qryProximoCodigoLote{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'tbReposicaoLote', COALESCE(max(cdReposicaoLote), 0) + 1 from tbReposicaoLote where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};
    // The same list, lot, origin kind and origin (null-safe) adds up.
    TComando qryAdicionarLote{this, QStringLiteral(
        "update tbReposicaoLote set qtReposta = qtReposta + :pQtReposta, cdEnderecoDestino = :pCdEnderecoDestino, "
        "cdUsuario = :pCdUsuario where cdReposicao = :pCdReposicao and cdLote = :pCdLote "
        "and cdEstoqueTipoOrigem = :pCdEstoqueTipo and COALESCE(cdEnderecoOrigem, 0) = :pCdEnderecoOrigem")};
    TComando qryInserirLote{this, QStringLiteral(
        "insert into tbReposicaoLote (cdReposicaoLote, cdReposicao, cdLote, cdEstoqueTipoOrigem, cdEnderecoOrigem, "
        "cdEnderecoDestino, cdUsuario, qtReposta) values (:pCdReposicaoLote, :pCdReposicao, :pCdLote, :pCdEstoqueTipo, "
        ":pCdEnderecoOrigem, :pCdEnderecoDestino, :pCdUsuario, :pQtReposta)")};
    // Origin 0 is the waiting area's address.
    TComando QryAtualizarColeta{this, QStringLiteral(
        "update tbReposicaoColeta set QtAtendida = QtAtendida + :pQtAtendida "
        "where CdReposicao = :pCdReposicao and CdLote = :pCdLote and CdEndereco = "
        "CASE WHEN :pCdEndereco = 0 THEN (select e.cdEndereco from tbEndereco e where e.nmEndereco = '99999999') "
        "ELSE :pCdEndereco END")};
    // PostgreSQL only (a data-modifying WITH): the collected lot added to
    // its row or inserted under the next code, the route's line (collector
    // lists) and the products' attended quantities, in one statement. The
    // last reads the lots as they were before it, so it adds the quantity
    // to the lot's product. The lot is held, so nobody else writes its row.
    static QString sqlRegistrarLotePg();
    TComando qryRegistrarLotePg{this, sqlRegistrarLotePg()};
    TComando qryAtualizarQuantidadeAtendida{this, QStringLiteral(
        "update tbReposicaoProduto set qtAtendida = COALESCE((select sum(rl.qtReposta) from tbReposicaoLote rl "
        "inner join tbLote l on l.cdLote = rl.cdLote "
        "where rl.cdReposicao = tbReposicaoProduto.cdReposicao and l.cdProduto = tbReposicaoProduto.cdProduto), 0) "
        "where cdReposicao = :pCdReposicao")};

    // The transfer: the lot's kind-7 reservations, locked and read at once,
    // with their origins' names.
    TComando qryReservasPicking{this, QStringLiteral(
        "update tbEstoqueReserva set qtReservada = qtReservada where cdLote = :pCdLote and cdEstoqueTipo = 7 "
        "returning cdEndereco, qtReservada, "
        "(select e.nmEndereco from tbEndereco e where e.cdEndereco = tbEstoqueReserva.cdEndereco) as nmEndereco"),
        {{QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("qtReservada"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20}}};

private:
    static QList<TCampoDef> camposItens();
};

// A list's status or type: a code and its name.
class TReposicaoStatus
{
public:
    static constexpr int Aguardando = 1;
    static constexpr int ColetaIniciada = 2;
    static constexpr int ColetaFinalizada = 3;
    static constexpr int Cancelada = 4;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    static TDataPacket ListaStatus();
    // nullptr when the code is unknown.
    static std::unique_ptr<TReposicaoStatus> PegarStatus(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
};

class TReposicaoTipo
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    static TDataPacket ListarTipos();
    static std::unique_ptr<TReposicaoTipo> PegarTipo(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
};

// A lot taken for a picking address.
class TLoteReposicao
{
public:
    TLoteReposicao(qint64 pCdProduto, int pCdLote, int pEstoqueTipo, int pCdEndOrigem, const QString &pNmEndOrigem,
                   int pCdEndDestino, const QString &pNmEndDestino, int pCdUsuario, int pQuantidade);

    qint64 CdProduto() const { return FCdProduto; }
    int CdLote() const { return FCdLote; }
    int EstoqueTipo() const { return FEstoqueTipo; }
    int CdEndOrigem() const { return FCdEndOrigem; }
    const QString &NmEndOrigem() const { return FNmEndOrigem; }
    int CdEndDestino() const { return FCdEndDestino; }
    const QString &NmEndDestino() const { return FNmEndDestino; }
    int CdUsuario() const { return FCdUsuario; }
    int Quantidade() const { return FQuantidade; }

private:
    qint64 FCdProduto;
    int FCdLote;
    int FEstoqueTipo;
    int FCdEndOrigem;
    QString FNmEndOrigem;
    int FCdEndDestino;
    QString FNmEndDestino;
    int FCdUsuario;
    int FQuantidade;
};

class TListaLoteReposicao
{
public:
    int Size() const { return static_cast<int>(FItems.size()); }
    // Appends and returns the new index.
    int Add(const TLoteReposicao &item);
    const TLoteReposicao &Items(int i) const { return FItems.at(i); }

private:
    QList<TLoteReposicao> FItems;
};

enum class TTipoColeta { Manual, Coletor };

// The origin does not hold the quantity: the screen clears its quantities.
class EEstoqueIndisponivel : public EColetor
{
public:
    using EColetor::EColetor;
};

// One replenishment list.
class TReposicao
{
public:
    TReposicao();
    ~TReposicao();
    TReposicao(const TReposicao &) = delete;
    TReposicao &operator=(const TReposicao &) = delete;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QDateTime &Data() const { return FData; }
    void setData(const QDateTime &v) { FData = v; }
    // Loaded from their codes on first read; setting one copies its code.
    TReposicaoTipo *Tipo();
    void setTipo(std::unique_ptr<TReposicaoTipo> v);
    TReposicaoStatus *Status();
    void setStatus(std::unique_ptr<TReposicaoStatus> v);
    int CodigoTipo() const { return FCodigoTipo; }
    int CodigoStatus() const { return FCodigoStatus; }
    int CdUsuario() const { return FCdUsuario; }
    void setCdUsuario(int v) { FCdUsuario = v; }
    qint64 CdProduto() const { return FCdProduto; }
    void setCdProduto(qint64 v) { FCdProduto = v; }
    int CdEndereco() const { return FCdEndereco; }
    void setCdEndereco(int v) { FCdEndereco = v; }
    const QDateTime &DtSaida() const { return FDtSaida; }
    void setDtSaida(const QDateTime &v) { FDtSaida = v; }
    TTipoColeta TipoColeta() const { return FTipoColeta; }
    void setTipoColeta(TTipoColeta v) { FTipoColeta = v; }
    TListaLoteReposicao &LstLoteReposicao() { return FLstLoteReposicao; }

    // Fails with "Código da Reposição inválido!" or "Código da Reposição não encontrado!".
    static std::unique_ptr<TReposicao> PegarReposicao(const QString &pCodigo);
    static TDataPacket ListarReposicao(int pStatus);
    static TDataPacket ReposicaoItensColetor();
    static TDataPacket ReposicaoLoteEndeColetor();
    // What the origin holds for a collection: Estoque, Reserva, Disponivel.
    // Kind 4 at the address, or the waiting area (kind 1).
    static TDataPacket ConsultarDisponivel(int pTipoEstoque, int pCdEndereco, int pCdLote);
    // "Estoque Indisponível:..." with the three figures.
    static QString MensagemIndisponivel(qlonglong pEstoque, qlonglong pReserva, qlonglong pDisponivel);

    // The collector's route (Coletor true; nothing else is built).
    TDataPacket ListarRelPallet(bool Coletor);
    TDataPacket ListarItemReposicaoPalletColetor();

    // Guarded: only an open list (1 or 2) changes.
    void AlterarStatus(int pCodigoStatus);
    // Takes the list for the operator, or fails naming the holder.
    void Assumir(int pCdUsuario);
    // Partial 1 frees the list; otherwise records the operator's position.
    // Both only while the list is the operator's.
    void BlockReposicao(int pCdUsuario, int pCdEndereco, int pColetaParcial, qint64 pCdProduto);
    // Records a collected lot (origin 0: the waiting area) and reserves it,
    // in the caller's transaction or its own.
    void InserirLote(int pTipoEstoque, int pCodOrigem, int pCodDestino, int pCodLote, int pQuantidade,
                     int pCodUsuario, THistorico *ObjHistorico);
    // Status 3 and its history row, together.
    void FinalizarColeta(THistorico &pHistorico);

    // Puts reserved units of the lot into stored stock at the picking
    // address, origin after origin, in one transaction. Fails with
    // "Quantidade Inválida!!!" when the lot's reservations hold less.
    static void TransferirParaPicking(int pCdUsuario, int pCdLote, int pQuantidade, int pCdEnderecoDestino,
                                      const QString &pNmEnderecoDestinoFormatado);

    static inline const QString MensagemNaoAberta = QStringLiteral("Reposição não está mais em aberto!");
    // The collection screen's limit on one recording, kept by InserirLote too.
    static constexpr int QuantidadeMaxima = 9999;
    static inline const QString MsgQuantidadeMaxima = QStringLiteral("Quantidade inválida! Máxima permitida: 9999");

private:
    int FCodigo = 0;
    QDateTime FData;
    std::unique_ptr<TReposicaoTipo> FTipo;
    std::unique_ptr<TReposicaoStatus> FStatus;
    int FCdUsuario = 0;
    qint64 FCdProduto = 0;
    int FCdEndereco = 0;
    QDateTime FDtSaida;
    int FCodigoTipo = 0;
    int FCodigoStatus = 0;
    TListaLoteReposicao FLstLoteReposicao;
    TTipoColeta FTipoColeta = TTipoColeta::Manual;
};
