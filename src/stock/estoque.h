#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

// Stock kinds (cdEstoqueTipo). The names live in tbEstoqueTipo.
class TEstoqueTipo
{
public:
    static constexpr int Nenhum = 0;
    static constexpr int Espera = 1;
    static constexpr int CrossDocking = 2;
    static constexpr int Segregado = 3;
    static constexpr int Producao = 4;
    static constexpr int Expedicao = 5;
    static constexpr int PickingDevLoja = 6;
    static constexpr int ReservaPicking = 7;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// Every write below is one statement that adds a signed delta to the row of
// its key and reads the result back (an upsert, or an update where a missing
// row must stay missing), so two terminals never lose each other's change; a
// row that reaches 0 is deleted afterwards, guarded by qtLote = 0.

class TdmEstoqueEspera : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Only a positive delta may create the row.
    TComando qrySalvar{this, QStringLiteral(
        "insert into tbEstoqueEspera (cdLote, qtLote, dtEntrada) values (:pCdLote, :pQtLote, {AGORA}) "
        "on conflict (cdLote) do update set qtLote = tbEstoqueEspera.qtLote + excluded.qtLote "
        "returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qrySubtrair{this, QStringLiteral(
        "update tbEstoqueEspera set qtLote = qtLote + :pQtLote where cdLote = :pCdLote returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qryExcluirZerado{this, QStringLiteral(
        "delete from tbEstoqueEspera where cdLote = :pCdLote and qtLote = 0")};

    TComando qryListarEstoque{this, QStringLiteral(
        "select p.cdProduto, p.nmProduto, l.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, ee.qtLote, ee.dtEntrada, "
        "COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r "
        "where r.cdLote = ee.cdLote and r.cdEstoqueTipo = 1), 0) as qtReservada, "
        "p.Embalagem, p.Altura, p.Largura, p.Comprimento, p.Volume, p.Peso, e.nmEndereco as NmEndereco "
        "from tbEstoqueEspera ee "
        "inner join tbLote l on l.cdLote = ee.cdLote "
        "inner join tbProduto p on p.cdProduto = l.cdProduto "
        "left join tbEndereco e on e.cdEndereco = p.cdEndereco "
        "where CAST(p.cdProduto AS TEXT) like :pCdProduto and l.nmLote {LIKE} :pNmLote "
        "order by p.nmProduto, l.dtVencimento, l.nmLote"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
         {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("qtLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Estoq")},
         {QStringLiteral("dtEntrada"), TTipoCampo::DataHora, 0, QStringLiteral("Dt.Entrada"), QStringLiteral("dd/mm/yyyy hh:nn")},
         {QStringLiteral("qtReservada"), TTipoCampo::Inteiro, 0, QStringLiteral("Reserv")},
         {QStringLiteral("Embalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Emb.")},
         {QStringLiteral("Altura"), TTipoCampo::Inteiro, 0, QStringLiteral("Alt.")},
         {QStringLiteral("largura"), TTipoCampo::Inteiro, 0, QStringLiteral("larg")},
         {QStringLiteral("Comprimento"), TTipoCampo::Inteiro, 0, QStringLiteral("Compr")},
         {QStringLiteral("Volume"), TTipoCampo::Inteiro, 0, QStringLiteral("Vol.")},
         {QStringLiteral("Peso"), TTipoCampo::Inteiro},
         {QStringLiteral("NmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Picking")}}};
};

// The waiting area: one row per lot, no address.
class TEstoqueEspera
{
public:
    // The address that stands for the waiting area wherever one is asked for.
    static inline const QString NomeEndereco = QStringLiteral("99999999");

    // Adds a signed quantity; a negative one on a lot without a row does nothing.
    static void Salvar(int pCodigoLote, int pQtdLote);
    // Lots in the waiting area with their kind-1 reservations; product code
    // like pProduto, lot name containing pLote (blank: everything).
    static TDataPacket ListarEstoque(const QString &pProduto, const QString &pLote);
};

class TdmEstoqueCrossDocking : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qrySalvar{this, QStringLiteral(
        "insert into tbEstoqueCrossDocking (cdLote, qtLote) values (:pCdLote, :pQtLote) "
        "on conflict (cdLote) do update set qtLote = tbEstoqueCrossDocking.qtLote + excluded.qtLote "
        "returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qryExcluirZerado{this, QStringLiteral(
        "delete from tbEstoqueCrossDocking where cdLote = :pCdLote and qtLote = 0")};
};

class TEstoqueCrossDocking
{
public:
    // Adds a signed quantity; a missing row is created whatever the sign.
    static void Salvar(int pCodigoLote, int pQtdLote);
};

class TdmEstoqueSegregado : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qrySalvar{this, QStringLiteral(
        "insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (:pCdSegregadoMotivo, :pCdLote, :pQtLote) "
        "on conflict (cdLote, cdSegregadoMotivo) do update set qtLote = tbEstoqueSegregado.qtLote + excluded.qtLote "
        "returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    // Every reason's zero row of the lot goes, not only the one written.
    TComando qryExcluirZerados{this, QStringLiteral(
        "delete from tbEstoqueSegregado where cdLote = :pCdLote and qtLote = 0")};

    TComando QryGetEstoqueByProdEnd{this, QStringLiteral(
        "select l.nmLote as NmLote, l.cdLote as CdLote, l.dtFabricacao as DtFabricacao, l.dtVencimento as DtVencimento, "
        "s.qtLote as QtLote, m.nmSegregadoMotivo, s.cdSegregadoMotivo as CdSegregadoMotivo "
        "from tbEstoqueSegregado s "
        "inner join tbLote l on l.cdLote = s.cdLote "
        "inner join tbSegregadoMotivo m on m.cdSegregadoMotivo = s.cdSegregadoMotivo "
        "where l.cdProduto = :pCdProduto "
        "order by l.dtVencimento, l.nmLote, m.nmSegregadoMotivo"),
        {{QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("DtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("DtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("QtLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Quant")},
         {QStringLiteral("nmSegregadoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")},
         {QStringLiteral("CdSegregadoMotivo"), TTipoCampo::Inteiro}}};

    // The segregated move: the lot and the address's name in one read.
    TComando qryLoteEndereco{this, QStringLiteral(
        "select l.cdLote, e.nmEndereco from tbLote l "
        "left join tbEndereco e on e.cdEndereco = :pCdEndereco "
        "where l.cdLote = :pCdLote"),
        {{QStringLiteral("cdLote"), TTipoCampo::Inteiro}, {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20}}};
    // Promised units that a move out of an address may not take.
    TComando qryReservadoEndereco{this, QStringLiteral(
        "select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva "
        "where cdLote = :pCdLote and cdEndereco = :pCdEndereco")};
    // The waiting area's reservations: kind 1, and kind 7 without address or
    // at the waiting area's own address.
    TComando qryReservadoEspera{this, QStringLiteral(
        "select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva "
        "where cdLote = :pCdLote and (cdEstoqueTipo = 1 or (cdEstoqueTipo = 7 and "
        "(cdEndereco is null or cdEndereco in (select cdEndereco from tbEndereco where nmEndereco = '99999999'))))")};
    TComando qryInserirMovimentacaoEstoque{this, QStringLiteral(
        "insert into MovimentacaoEstoque (CodProduto, Lote, DtFabricacao, DtVencimento, QtdMovimentacao, "
        "EnderecoOrigem, EnderecoDestino, DataHora, Usuario) "
        "select l.cdProduto, l.nmLote, l.dtFabricacao, l.dtVencimento, :pQtMov, :pEnderecoOrigem, :pEnderecoDestino, "
        "{AGORA}, :pUsuario from tbLote l where l.cdLote = :pCdLote")};
};

// Segregated (quarantined) stock: one row per lot and segregation reason.
class TEstoqueSegregado
{
public:
    // The pseudo-address of segregated stock in the older movement log.
    static inline const QString NomeEndereco = QStringLiteral("88888888");

    // Moves of SalvarMovimentacao.
    static constexpr int Inserir = 0; // from an address or the waiting area into segregated stock
    static constexpr int Retirar = 1; // from segregated stock to an address or the waiting area

    // Adds a signed quantity to the lot and reason (a missing row is created
    // whatever the sign), then deletes every zero row of the lot.
    static void Salvar(int pCodigoLote, int pCodigoMotivo, int pQtdLote);
    // Every segregated row of the product (the address is not used).
    static TDataPacket GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco);
    // Moves QtMov units of the lot between segregated stock (reason CdMotivo)
    // and the address CdEndereco (the waiting area when its name is
    // "99999999"), and writes the older movement log, all in one owning
    // transaction. Refuses, writing nothing, when the origin does not hold
    // the quantity (stock less reservations for an address or the waiting
    // area; the lot's row of the reason for segregated stock).
    static void SalvarMovimentacao(int TpMovimentacao, int CdEndereco, const QString &Usuario, int QtMov,
                                   int CdLote, int CdMotivo);
};

class TdmEstoqueProducao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Any sign creates the row: a removal from an empty place leaves a
    // negative quantity there.
    TComando qrySalvar{this, QStringLiteral(
        "insert into tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) "
        "values (:pCdEndereco, :pCdLote, :pQtLote, {AGORA}) "
        "on conflict (cdEndereco, cdLote) do update set qtLote = tbEstoqueProducao.qtLote + excluded.qtLote "
        "returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qryExcluirZerado{this, QStringLiteral(
        "delete from tbEstoqueProducao where cdEndereco = :pCdEndereco and cdLote = :pCdLote and qtLote = 0")};

    TComando qryPegarEstoqueProduto{this, QStringLiteral(
        "select SUM(est.qtLote) as qtLote from tbEstoqueProducao est "
        "inner join tbLote l on l.cdLote = est.cdLote "
        "inner join tbEndereco e on e.cdEndereco = est.cdEndereco "
        "where l.cdProduto = :pCdProduto and e.nmEndereco = :pNmEndereco"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};

    // The product is matched by code or by an EAN (leading zeros ignored);
    // each table is read on its own, so no row is repeated or merged.
    TComando QryGetEstoqueByProdEnd{this, QStringLiteral(
        "select l.nmLote as NmLote, l.cdLote as Cdlote, l.dtFabricacao, l.dtVencimento as DtVencimento, "
        "ep.qtLote - COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r "
        "where r.cdLote = ep.cdLote and r.cdEndereco = ep.cdEndereco and r.cdEstoqueTipo = 4), 0) as QtLote "
        "from tbEstoqueProducao ep "
        "inner join tbEndereco e on e.cdEndereco = ep.cdEndereco "
        "inner join tbLote l on l.cdLote = ep.cdLote "
        "where e.nmEndereco = :pNmEndereco and (l.cdProduto = :pCdProduto or l.cdProduto in "
        "(select x.cdProduto from tbProdutoEAN x where ltrim(x.nmEAN, '0') = :pNmEan)) "
        "union all "
        "select l.nmLote, l.cdLote, l.dtFabricacao, l.dtVencimento, "
        "ee.qtLote - COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r "
        "where r.cdLote = ee.cdLote and r.cdEstoqueTipo = 1), 0) "
        "from tbEstoqueEspera ee "
        "inner join tbLote l on l.cdLote = ee.cdLote "
        "where (:pAddEspera = 1 or CAST(:pNmEndereco AS TEXT) = '99999999') and (l.cdProduto = :pCdProduto or l.cdProduto in "
        "(select x.cdProduto from tbProdutoEAN x where ltrim(x.nmEAN, '0') = :pNmEan)) "
        "order by 4, 1"),
        {{QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("Cdlote"), TTipoCampo::Inteiro},
         {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("DtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("QtLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Quant")}}};

    // Each sum over its own table only.
    TComando QryConsEstDisponivel{this, QStringLiteral(
        "with s as (select "
        "COALESCE((select sum(qtLote) from tbEstoqueProducao where cdEndereco = :pCdEndereco and cdLote = :pCdLote), 0) as Estoque, "
        "COALESCE((select sum(qtLote) from tbEstoqueEspera where cdLote = :pCdLote), 0) as Espera, "
        "COALESCE((select sum(qtReservada) from tbEstoqueReserva where cdEndereco = :pCdEndereco and cdLote = :pCdLote), 0) as Reserva) "
        "select Estoque, Espera, Reserva, Estoque + Espera - Reserva as Disponivel from s"),
        {{QStringLiteral("Estoque"), TTipoCampo::Inteiro},
         {QStringLiteral("Espera"), TTipoCampo::Inteiro},
         {QStringLiteral("Reserva"), TTipoCampo::Inteiro},
         {QStringLiteral("Disponivel"), TTipoCampo::Inteiro}}};

    // The stock query: stored stock and its reservations of kinds 1, 4 and
    // 7, the ones a move may not take, and waiting-area stock with the
    // reservations without address (shown at "99999999"), summed per address
    // and lot. The rows of itens (cdEndereco, cdLote, qtLote, qtReservada,
    // dtEntrada) are summed per address and lot first, and only those sums
    // are joined to what the grid shows: every other column follows from
    // the address and the lot.
    static QString ConsultaAgrupada()
    {
        return QStringLiteral(
            "select e.nmEndereco as NmEndereco, t.nmEnderecoTipo as NmEnderecoTipo, "
            "s.nmEnderecoSetor as NmEnderecoSetor, l.cdProduto as CdProduto, p.nmProduto as NmProduto, "
            "pk.nmEndereco as NmPicking, l.cdLote as CdLote, l.nmLote as NmLote, l.dtFabricacao, l.dtVencimento, "
            "a.QtLote, a.QtReservada, a.DtEntrada "
            "from (select i.cdEndereco, i.cdLote, sum(i.qtLote) as QtLote, sum(i.qtReservada) as QtReservada, "
            "max(i.dtEntrada) as DtEntrada from itens i group by i.cdEndereco, i.cdLote) a "
            "inner join tbEndereco e on e.cdEndereco = a.cdEndereco "
            "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
            "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
            "inner join tbLote l on l.cdLote = a.cdLote "
            "inner join tbProduto p on p.cdProduto = l.cdProduto "
            "left join tbEndereco pk on pk.cdEndereco = p.cdEndereco "
            "order by e.nmEndereco, l.dtVencimento, l.nmLote");
    }
    static QList<TCampoDef> CamposConsulta()
    {
        return {{QStringLiteral("NmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("NmEnderecoTipo"), TTipoCampo::Texto, 255, QStringLiteral("Tipo")},
         {QStringLiteral("NmEnderecoSetor"), TTipoCampo::Texto, 255, QStringLiteral("Setor")},
         {QStringLiteral("CdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Cód")},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
         {QStringLiteral("NmPicking"), TTipoCampo::Texto, 20, QStringLiteral("Picking")},
         {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("QtLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Quant")},
         {QStringLiteral("QtReservada"), TTipoCampo::Inteiro, 0, QStringLiteral("Reserva")},
         {QStringLiteral("DtEntrada"), TTipoCampo::DataHora, 0, QStringLiteral("Dt.Entrada"), QStringLiteral("dd/mm/yyyy hh:nn")}};
    }

    // An address scanned alone: its stored stock and its reservations,
    // through the address's key.
    TComando QryEstoqueConsultaEndereco{this, QStringLiteral(
        "with itens as ("
        "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0 as qtReservada, ep.dtEntrada "
        "from tbEndereco x inner join tbEstoqueProducao ep on ep.cdEndereco = x.cdEndereco "
        "where x.nmEndereco = :pEndereco "
        "union all "
        "select r.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
        "from tbEndereco x inner join tbEstoqueReserva r on r.cdEndereco = x.cdEndereco "
        "where x.nmEndereco = :pEndereco and r.cdEstoqueTipo in (1, 4, 7)"
        ") ") + ConsultaAgrupada(), CamposConsulta()};

    // A product scanned alone (its code, or an EAN without leading zeros):
    // its lots' stored stock and reservations, and waiting-area stock,
    // through the lot indexes; reservations without address and waiting
    // stock take the waiting area's address, read once. The lots are read with
    // "in", not joined: SQLite would build a Bloom filter over the whole
    // joined table first (measured: 15 ms against 0.5 ms).
    TComando QryEstoqueConsultaProduto{this, QStringLiteral(
        "with lotes as ("
        "select l.cdLote from tbLote l where l.cdProduto = :pCdProdutoNumero "
        "union "
        "select l.cdLote from tbProdutoEAN x inner join tbLote l on l.cdProduto = x.cdProduto "
        "where ltrim(x.nmEAN, '0') = ltrim(CAST(:pCdProduto AS TEXT), '0') and ltrim(x.nmEAN, '0') <> ''), "
        "espera as (select cdEndereco from tbEndereco where nmEndereco = '99999999'), "
        "itens as ("
        "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0 as qtReservada, ep.dtEntrada "
        "from tbEstoqueProducao ep where ep.cdLote in (select cdLote from lotes) "
        "union all "
        "select COALESCE(r.cdEndereco, (select cdEndereco from espera)), r.cdLote, 0, r.qtReservada, NULL "
        "from tbEstoqueReserva r where r.cdEstoqueTipo in (1, 4, 7) and r.cdLote in (select cdLote from lotes) "
        "union all "
        "select (select cdEndereco from espera), ee.cdLote, ee.qtLote, 0, ee.dtEntrada "
        "from tbEstoqueEspera ee where ee.cdLote in (select cdLote from lotes)"
        ") ") + ConsultaAgrupada(), CamposConsulta()};

    // An address and a product together: the address's rows, and the
    // product's rows elsewhere.
    TComando QryEstoqueConsultaColetor{this, QStringLiteral(
        "with produtos as ("
        "select cdProduto from tbProduto where cdProduto = :pCdProdutoNumero "
        "union select cdProduto from tbProdutoEAN "
        "where ltrim(nmEAN, '0') = ltrim(CAST(:pCdProduto AS TEXT), '0') and ltrim(nmEAN, '0') <> ''), "
        "lotes as (select cdLote from tbLote where cdProduto in (select cdProduto from produtos)), "
        "enderecos as (select cdEndereco from tbEndereco where nmEndereco = :pEndereco), "
        "itens as ("
        "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0 as qtReservada, ep.dtEntrada "
        "from tbEstoqueProducao ep where ep.cdEndereco in (select cdEndereco from enderecos) "
        "union all "
        "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0, ep.dtEntrada "
        "from tbEstoqueProducao ep where ep.cdLote in (select cdLote from lotes) "
        "and ep.cdEndereco not in (select cdEndereco from enderecos) "
        "union all "
        "select r.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
        "from tbEstoqueReserva r where r.cdEstoqueTipo in (1, 4, 7) "
        "and r.cdEndereco in (select cdEndereco from enderecos) "
        "union all "
        "select r.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
        "from tbEstoqueReserva r where r.cdEstoqueTipo in (1, 4, 7) and r.cdLote in (select cdLote from lotes) "
        "and r.cdEndereco is not null and r.cdEndereco not in (select cdEndereco from enderecos) "
        "union all "
        "select w.cdEndereco, ee.cdLote, ee.qtLote, 0, ee.dtEntrada "
        "from tbEstoqueEspera ee inner join tbEndereco w on w.nmEndereco = '99999999' "
        "where ee.cdLote in (select cdLote from lotes) "
        "union all "
        "select w.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
        "from tbEstoqueReserva r inner join tbEndereco w on w.nmEndereco = '99999999' "
        "where r.cdEndereco is null and r.cdEstoqueTipo in (1, 4, 7) and r.cdLote in (select cdLote from lotes) "
        ") ") + ConsultaAgrupada(), CamposConsulta()};

    // Product "0" without an address: the whole waiting area. A statement of
    // its own, so that the planner never weighs it in the common lookup.
    TComando QryEstoqueConsultaEspera{this, QStringLiteral(
        "with itens as ("
        "select w.cdEndereco, ee.cdLote, ee.qtLote, 0 as qtReservada, ee.dtEntrada "
        "from tbEstoqueEspera ee inner join tbEndereco w on w.nmEndereco = '99999999' "
        "union all "
        "select w.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
        "from tbEstoqueReserva r inner join tbEndereco w on w.nmEndereco = '99999999' "
        "where r.cdEstoqueTipo in (1, 4, 7) and (r.cdEndereco is null or r.cdEndereco = w.cdEndereco)) ")
        + ConsultaAgrupada(),
        CamposConsulta()};
};

// Stored stock: one row per address and lot.
class TEstoqueProducao
{
public:
    // Adds a signed quantity; a missing row is created whatever the sign.
    static void Salvar(int pCodigoEndereco, int pCodigoLote, int pQuantidade);
    // Stored units of the product at the address named pEndereco (0 when none).
    static int PegarEstoqueProduto(qint64 pCodigoProduto, const QString &pEndereco);
    // The product's lots (pCdProduto may be an EAN) at the address, less
    // kind-4 reservations; and its waiting-area lots, less kind-1
    // reservations, when pAddEspera is 1 or the address is "99999999".
    static TDataPacket GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco, int pAddEspera);
    // One row: Estoque, Espera, Reserva, Disponivel.
    static TDataPacket GetConsEstDisponivel(int pCdEndereco, int pCdLote);
    // The stock query of the collector, per address and lot.
    static TDataPacket PegarEstoqueConsultaColetor(const QString &vEndereco, const QString &vProduto);
};

class TdmEstoqueExpedicao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Only a positive delta may create the row.
    TComando qrySalvar{this, QStringLiteral(
        "insert into tbEstoqueExpedicao (cdLote, qtLote) values (:pCdLote, :pQtLote) "
        "on conflict (cdLote) do update set qtLote = tbEstoqueExpedicao.qtLote + excluded.qtLote "
        "returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qrySubtrair{this, QStringLiteral(
        "update tbEstoqueExpedicao set qtLote = qtLote + :pQtLote where cdLote = :pCdLote returning qtLote"),
        {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}};
    TComando qryExcluirZerado{this, QStringLiteral(
        "delete from tbEstoqueExpedicao where cdLote = :pCdLote and qtLote = 0")};
};

class TEstoqueExpedicao
{
public:
    // Adds a signed quantity; a negative one on a lot without a row does nothing.
    static void Salvar(int pCodigoLote, int pQtdLote);
};
