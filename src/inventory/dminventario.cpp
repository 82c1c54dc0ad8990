// The statement set of inventories and checklists.
#include "dminventario.h"

#include "dmprincipal.h"
#include "produto.h"

namespace {
// Builds an integer column definition with size 0 and the given label.
TCampoDef I(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Inteiro, 0, QString::fromUtf8(rotulo)};
}
// Builds a text column definition whose size is the length passed in.
TCampoDef T(const char *nome, int tamanho, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Texto, tamanho, QString::fromUtf8(rotulo)};
}
// Builds a date column definition that carries the mask "dd/mm/yyyy".
TCampoDef D(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Data, 0, QString::fromUtf8(rotulo), QStringLiteral("dd/mm/yyyy")};
}
// Builds a date-and-time column definition that carries the mask "dd/mm/yyyy hh:nn".
TCampoDef H(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::DataHora, 0, QString::fromUtf8(rotulo),
            QStringLiteral("dd/mm/yyyy hh:nn")};
}

// The product search's columns; the checklist adds QtdContagem.
QList<TCampoDef> camposPesqProd(bool checklist)
{
    // The order of this list follows the select order of pesqProdEstoque's columns, and both union
    // branches of the two queries that use it. A column added to one of them must be added to the
    // other in the same position.
    QList<TCampoDef> c{I("CodProduto", "Código"), T("Produto", 255, "Produto"), T("Localizacao", 20, "Picking"),
                       I("CdEndereco"), T("NmEndereco", 20, "Endereço"), T("NmLote", 50, "Lote"),
                       D("DtFabricacao", "Dt.Fabr."), D("DtVencimento", "Vencimento"), I("QtdEstoque", "Estoque")};
    // Matches the ", 0 as QtdContagem" that qryPesqProdCheckList passes to pesqProdEstoque, and
    // the COALESCE(c.QtdContagem, 0) in its second branch.
    if (checklist)
        c.append(I("QtdContagem", "Cont."));
    return c;
}

// The found product with each lot it has at the address.
QString pesqProdEstoque(const QString &extra, const QString &comparacao)
{
    // Returns one row for each stock lot of the product at addresses that match :pLocalizacao.
    // Because of the left join, a product with no such stock still gives one row, with Localizacao
    // and NmEndereco '' and NULL lot fields. The extra text is spliced after QtdEstoque and before
    // "from". comparacao is "like" for the collector search, so a pattern and the case-insensitive
    // like apply, and "=" for the checklist. :pCdProduto appears twice and takes the same value
    // both times.
    return QStringLiteral(
               "select p.cdProduto as CodProduto, p.nmProduto as Produto, COALESCE(pe.nmEndereco, '') as Localizacao, "
               "COALESCE(p.cdEndereco, 0) as CdEndereco, COALESCE(s.LOCALIZACAO, '') as NmEndereco, s.LOTE as NmLote, "
               "s.DTFAB as DtFabricacao, s.DTVENCTO as DtVencimento, s.QUANTIDADE as QtdEstoque")
        + extra
        + QStringLiteral(
               " from tbProduto p "
               "left join tbEndereco pe on pe.cdEndereco = p.cdEndereco "
               "left join (select es.COD_PROD, es.LOCALIZACAO, es.LOTE, es.DTFAB, es.DTVENCTO, es.QUANTIDADE "
               "  from ESTOQUE es where es.COD_PROD = :pCdProduto and es.LOCALIZACAO ")
        + comparacao
        + QStringLiteral(" :pLocalizacao) s on s.COD_PROD = p.cdProduto "
                         "where p.cdProduto = :pCdProduto ");
}

// n count codes at once: the last one comes back.
QString sqlProximasContagens()
{
    // Reserves :pQuantidade consecutive count codes and returns the last one. With no counter row
    // and a highest code of 40, n=3 inserts 43, giving codes 41..43. With counter 43 and highest
    // 43, both candidates are 46, giving 44..46. If the table holds a higher code than the
    // counter, the value from the table wins. The "where true" keeps SQLite from reading "on
    // conflict" as part of the select's join, as its upsert syntax requires.
    return QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'InventarioContagem', COALESCE(max(CodContagem), 0) + CAST(:pQuantidade AS INTEGER) "
        "from InventarioContagem where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) >= excluded.vlSequencia "
        "then tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) else excluded.vlSequencia end "
        "returning vlSequencia");
}
} // namespace

// Each member is built with this module as parent, its SQL and, for a select, field definitions in
// the order of the selected columns. The members given an opening, a parenthesized middle part and
// a closing (qryTravarItens, qryInserirItens, qryContagensAnteriores, qryInserirContagens,
// qryContagensFinais, qryConferirItens, qryGravarContagensPg) hold batch statements whose VALUES
// or IN list comes from that middle part. Their single-row counterparts (qryTravarItem,
// qryInserirItem, qryPegarItem, qryInserirContagem, qryContagemFinal, qryConferirItem) do the same
// work one item at a time.
TdmInventario::TdmInventario(TdmPrincipal &sessao)
    : TdmBase(sessao),
      qryListaInventario(this, QStringLiteral(
          "select i.CodInventario, i.Data, i.TipoInventario as CodTipo, "
          "case i.TipoInventario when 0 then 'Geral' when 1 then 'Prioritário' when 2 then 'Geográfico' "
          "  when 3 then 'Diário' else '' end as DefTipo, "
          "i.Status, case i.Status when 0 then 'Ativo' when 1 then 'Inicializado' when 2 then 'Finalizado' "
          "  when 3 then 'Cancelado' else '' end as DefStatus, "
          "i.Inicio, i.Termino, COALESCE(i.MotivoCancelamento, '') as MotivoCancelamento, "
          "COALESCE(i.QtdProdIniInv, 0) as QtdProdIniInv, COALESCE(i.QtdUnidIniInv, 0) as QtdUnidIniInv, "
          "COALESCE(i.QtdProdIniEst, 0) as QtdProdIniEst, COALESCE(i.QtdUnidIniEst, 0) as QtdUnidIniEst, "
          "COALESCE(i.QtdProdFinInv, 0) as QtdProdFinInv, COALESCE(i.QtdUnidFinInv, 0) as QtdUnidFinInv, "
          "COALESCE(i.QtdProdFinEst, 0) as QtdProdFinEst, COALESCE(i.QtdUnidFinEst, 0) as QtdUnidFinEst, "
          "COALESCE(i.Usuario, '') as Usuario, "
          "case i.TipoInventario "
          "  when 1 then (select count(*) from InventarioProduto x where x.CodInventario = i.CodInventario) "
          "  when 2 then (select count(*) from InventarioEndereco x where x.CodInventario = i.CodInventario) "
          "end as TReg, "
          "COALESCE(case i.TipoInventario "
          "  when 2 then (select count(*) from InventarioEndereco x where x.CodInventario = i.CodInventario "
          "    and exists (select 1 from InventarioItem it where it.CodInventario = x.CodInventario "
          "      and it.Localizacao = x.Localizacao and it.Status = 1)) "
          "  when 1 then (select count(*) from InventarioItem it where it.CodInventario = i.CodInventario "
          "    and it.Status = 1) "
          "end, 0) as TParcial, "
          // Settled addresses (products): every item of theirs settled. A
          // product counts twice, as the back office's figures always did.
          "COALESCE(case i.TipoInventario "
          "  when 2 then (select count(distinct it.Localizacao) from InventarioItem it "
          "    where it.CodInventario = i.CodInventario and it.Status = 2 and not exists (select 1 "
          "    from InventarioItem y where y.CodInventario = it.CodInventario and y.Localizacao = it.Localizacao "
          "    and y.Status < 2)) "
          "  when 1 then 2 * (select count(distinct it.CodProduto) from InventarioItem it "
          "    where it.CodInventario = i.CodInventario and it.Status = 2 and not exists (select 1 "
          "    from InventarioItem y where y.CodInventario = it.CodInventario and y.CodProduto = it.CodProduto "
          "    and y.Status < 2)) "
          "end, 0) as TCompl "
          "from Inventario i "
          "where (:pTipo = -1 or i.TipoInventario = :pTipo) "
          "and (i.Status = :pStatus or (:pStatus = -1 and i.Status in (0, 1))) "
          "and i.Data >= {DATAHORA :pDataIni} and i.Data < {DATAHORA :pDataFim} "
          "order by i.Status, i.Data, i.CodInventario"),
          {I("CodInventario", "Número"), D("Data", "Data"), I("CodTipo"), T("DefTipo", 11, "Tipo"), I("Status"),
           T("DefStatus", 12, "Status"), D("Inicio", "Início"), D("Termino", "Término"),
           T("MotivoCancelamento", 255, "Motivo"), I("QtdProdIniInv"), I("QtdUnidIniInv"), I("QtdProdIniEst"),
           I("QtdUnidIniEst"), I("QtdProdFinInv"), I("QtdUnidFinInv"), I("QtdProdFinEst"), I("QtdUnidFinEst"),
           T("Usuario", 50, "Usuário"), I("TReg"), I("TParcial"), I("TCompl")}),
      qryPegarInventario(this, QStringLiteral(
          "select CodInventario, Data, TipoInventario, Status, Inicio, Termino, "
          "COALESCE(MotivoCancelamento, '') as MotivoCancelamento, Usuario, "
          "COALESCE(QtdProdIniInv, 0) as QtdProdIniInv, COALESCE(QtdUnidIniInv, 0) as QtdUnidIniInv, "
          "COALESCE(QtdProdIniEst, 0) as QtdProdIniEst, COALESCE(QtdUnidIniEst, 0) as QtdUnidIniEst, "
          "COALESCE(QtdProdFinInv, 0) as QtdProdFinInv, COALESCE(QtdUnidFinInv, 0) as QtdUnidFinInv, "
          "COALESCE(QtdProdFinEst, 0) as QtdProdFinEst, COALESCE(QtdUnidFinEst, 0) as QtdUnidFinEst "
          "from Inventario where CodInventario = :pCodigo"),
          {I("CodInventario"), H("Data"), I("TipoInventario"), I("Status"), H("Inicio"), H("Termino"),
           T("MotivoCancelamento", 255), T("Usuario", 255), I("QtdProdIniInv"), I("QtdUnidIniInv"),
           I("QtdProdIniEst"), I("QtdUnidIniEst"), I("QtdProdFinInv"), I("QtdUnidFinInv"), I("QtdProdFinEst"),
           I("QtdUnidFinEst")}),
      // Our address's sector stands for its old type; pallet or flowrack
      // comes from the address's own type.
      qryPegarEnderecoContagem(this, QStringLiteral(
          "select distinct ie.Localizacao, s.nmEnderecoSetor as Tipo, "
          "case when en.TIPO_REP = 'N' then 'pallet' else 'flowrack' end as TipoRep, "
          "COALESCE(it.Status, 0) as Status "
          "from InventarioEndereco ie "
          "inner join ENDERECO en on en.LOCALIZACAO = ie.Localizacao "
          "inner join tbEndereco e on e.nmEndereco = ie.Localizacao "
          "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
          "left join InventarioItem it on it.CodInventario = ie.CodInventario and it.Localizacao = ie.Localizacao "
          "where ie.CodInventario = :pCodigo and COALESCE(it.Status, 0) in (0, 1) "
          "order by ie.Localizacao"),
          {T("Localizacao", 20, "Localização"), T("Tipo", 255, "Tipo"), T("TipoRep", 8), I("Status", "Status")}),
      qryPegarProduto(this, QStringLiteral(
          "select distinct ip.CodProduto, v.nmProduto as Produto, v.nmFabricante as Fabricante, "
          "COALESCE(v.nmEndereco, '') as Localizacao "
          "from InventarioProduto ip "
          "inner join vwProduto v on v.cdProduto = ip.CodProduto "
          "left join InventarioItem it on it.CodInventario = ip.CodInventario and it.CodProduto = ip.CodProduto "
          "where ip.CodInventario = :CodInventario and COALESCE(it.Status, 0) in (0, 1) "
          "order by ip.CodProduto"),
          {I("CodProduto", "Código"), T("Produto", 40, "Produto"), T("Fabricante", 40, "Fabricante"),
           T("Localizacao", 20)}),
      // The waiting area is the address "99999999" in ESTOQUE.
      qryPesqEndColetor(this, QStringLiteral(
          "select e.cdEndereco as CdEndereco, e.nmEndereco as NmEndereco, t.nmEnderecoTipo as NmEnderecoTipo, "
          "s.cdLote as CdLote, s.LOTE as NmLote, s.DTFAB as dtFabricacao, s.DTVENCTO as dtVencimento, "
          "s.QUANTIDADE as QtdEstoque "
          "from tbEndereco e "
          "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
          "left join (select es.cdEndereco, es.cdLote, es.LOTE, es.DTFAB, es.DTVENCTO, es.QUANTIDADE "
          "  from ESTOQUE es where es.COD_PROD = :pCdProduto) s on s.cdEndereco = e.cdEndereco "
          "where e.nmEndereco = :pLocalizacao "
          "order by s.LOTE"),
          {I("CdEndereco"), T("NmEndereco", 20, "Endereço"), T("NmEnderecoTipo", 255, "Tipo"), I("CdLote"),
           T("NmLote", 50, "Lote"), D("dtFabricacao", "Dt.Fabr."), D("dtVencimento", "Vencimento"),
           I("QtdEstoque", "Estoque")}),
      qryResolverProduto(this, QStringLiteral("select c.cdProduto from (") + TdmProduto::candidatos()
                                   + QStringLiteral(") c order by c.Ordem, c.Principal desc, c.cdEAN"),
                         {I("cdProduto")}),
      // The items' part keeps to the address, so the first row's Localizacao
      // is always the product's own picking address.
      qryPesqProdColetor(this, pesqProdEstoque(QString(), QStringLiteral("like")) + QStringLiteral(
          "union all "
          "select it.CodProduto, p.nmProduto, COALESCE(pe.nmEndereco, ''), COALESCE(p.cdEndereco, 0), "
          "it.Localizacao, it.Lote, it.DtFabricacao, it.DtVencimento, it.QtdEstoque "
          "from InventarioItem it "
          "inner join tbProduto p on p.cdProduto = it.CodProduto "
          "left join tbEndereco pe on pe.cdEndereco = p.cdEndereco "
          "where it.CodInventario = :pCodInventario and it.CodProduto = :pCdProduto "
          "and it.Localizacao like :pLocalizacao and it.Lote <> '' "
          "and not exists (select 1 from ESTOQUE es where es.COD_PROD = it.CodProduto "
          "  and es.LOCALIZACAO = it.Localizacao and es.LOTE = it.Lote) "
          "order by NmEndereco, DtVencimento, NmLote"),
          camposPesqProd(false)),
      qryListaProdColetor(this, QStringLiteral(
          "select it.CodProduto, COALESCE(p.nmProduto, '') as Produto, it.Lote, it.DtFabricacao, it.DtVencimento, "
          "it.QtdEstoque, case when it.Status = 2 then c.QtdContagem end as QtdContagem, "
          "case when c.QtdContagem > 0 then 1 else 0 end as ContagemPositiva, it.Status "
          "from InventarioItem it "
          "left join tbProduto p on p.cdProduto = it.CodProduto "
          "left join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
          "left join InventarioContagem c on c.CodContagem = f.CodContagem "
          "where it.CodInventario = :pCodInventario and it.Localizacao = :pLocalizacao "
          "and it.Status in (1, 2) and it.CodProduto <> 0 "
          "order by it.CodProduto, it.Lote"),
          {I("CodProduto", "Código"), T("Produto", 100, "Produto"), T("Lote", 50, "Lote"), D("DtFabricacao"),
           D("DtVencimento", "Vencto"), I("QtdEstoque"), I("QtdContagem", "Cont."), I("ContagemPositiva"),
           I("Status")}),
      qryListaEndColetor(this, QStringLiteral(
          "select e.nmEndereco as nmEndereco, t.nmEnderecoTipo as nmEnderecoTipo, l.nmLote as Lote, "
          "l.dtFabricacao as DtFabricacao, l.dtVencimento as DtVencimento, ep.qtLote as QtdEstoque, "
          "CAST(NULL AS INTEGER) as QtdContagem, 0 as Status "
          "from tbEstoqueProducao ep "
          "inner join tbLote l on l.cdLote = ep.cdLote "
          "inner join tbEndereco e on e.cdEndereco = ep.cdEndereco "
          "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
          "where l.cdProduto = :pCdProduto and not exists (select 1 from InventarioItem it "
          "  where it.CodInventario = :pCodInventario and it.CodProduto = l.cdProduto "
          "  and it.Localizacao = e.nmEndereco and it.Status = 2) "
          "order by e.nmEndereco, l.nmLote"),
          {T("nmEndereco", 20), T("nmEnderecoTipo", 255), T("Lote", 25, "Lote"), D("DtFabricacao"),
           D("DtVencimento", "Vencimento"), I("QtdEstoque"), I("QtdContagem", "Cont"), I("Status")}),
      qryGetLoteContagem(this, QStringLiteral(
          "select it.CodInventarioItem, it.CodInventario, it.CodProduto, it.Localizacao, it.Lote, it.DtFabricacao, "
          "it.DtVencimento, it.QtdEstoque, it.Status, case when it.Status = 2 then c.QtdContagem end as QtdContagem "
          "from InventarioItem it "
          "left join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
          "left join InventarioContagem c on c.CodContagem = f.CodContagem "
          "where it.CodInventario = :pCodInventario and it.CodProduto = :pCodProduto "
          "and it.Localizacao = :pLocalizacao "
          "order by it.CodInventarioItem"),
          {I("CodInventarioItem"), I("CodInventario"), I("CodProduto"), T("Localizacao", 20), T("Lote", 50),
           D("DtFabricacao"), D("DtVencimento"), I("QtdEstoque"), I("Status"), I("QtdContagem")}),
      // Codes stay the highest plus one: counter rows locked until commit,
      // never below the highest code in the table.
      qryProximoItem(this, QStringLiteral(
          "insert into tbSequencia (nmSequencia, vlSequencia) "
          "select 'InventarioItem', COALESCE(max(CodInventarioItem), 0) + 1 from InventarioItem where true "
          "on conflict (nmSequencia) do update set vlSequencia = "
          "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
          "else excluded.vlSequencia end "
          "returning vlSequencia"),
          {I("vlSequencia")}),
      qryProximaContagem(this, QStringLiteral(
          "insert into tbSequencia (nmSequencia, vlSequencia) "
          "select 'InventarioContagem', COALESCE(max(CodContagem), 0) + 1 from InventarioContagem where true "
          "on conflict (nmSequencia) do update set vlSequencia = "
          "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
          "else excluded.vlSequencia end "
          "returning vlSequencia"),
          {I("vlSequencia")}),
      // Locks the item until commit, so its next count number is ours.
      qryTravarItem(this, QStringLiteral(
          "update InventarioItem set Status = Status "
          "where CodInventario = :pCodInventario and CodProduto = :pCdProduto "
          "and Localizacao = COALESCE(:pNmEndereco, '') and Lote = COALESCE(:pLote, '')")),
      qryInserirItem(this, QStringLiteral(
          "insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, "
          "DtFabricacao, DtVencimento, QtdEstoque, Status) "
          "values (:pCodInventarioItem, :pCodInventario, :pCdProduto, COALESCE(:pNmEndereco, ''), COALESCE(:pLote, ''), "
          "{DATA :pDtFabr}, {DATA :pDtVencto}, :pQtdEstoque, 1) "
          "on conflict (CodInventario, CodProduto, Localizacao, Lote) do nothing")),
      qryPegarItem(this, QStringLiteral(
          "select it.CodInventarioItem, it.Status, it.QtdEstoque, COALESCE(c.QtdContagem, 0) as QtdContagem, "
          "(select COALESCE(max(n.NumeroContagem), 0) from InventarioContagem n "
          "  where n.CodInventarioItem = it.CodInventarioItem) as UltimaContagem "
          "from InventarioItem it "
          "left join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
          "left join InventarioContagem c on c.CodContagem = f.CodContagem "
          "where it.CodInventario = :pCodInventario and it.CodProduto = :pCdProduto "
          "and it.Localizacao = COALESCE(:pNmEndereco, '') and it.Lote = COALESCE(:pLote, '')"),
          {I("CodInventarioItem"), I("Status"), I("QtdEstoque"), I("QtdContagem"), I("UltimaContagem")}),
      qryContagemRepetida(this, QStringLiteral(
          "select count(*) from InventarioContagem "
          "where CodInventarioItem = :pCodInventarioItem and QtdContagem = :pQtdContagem"),
          {I("Quantidade")}),
      qryInserirContagem(this, QStringLiteral(
          "insert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, DataHora, "
          "Usuario) values (:pCodContagem, :pCodInventarioItem, :pNumeroContagem, :pQtdContagem, {AGORA}, :pUsuario)")),
      qryContagemFinal(this, QStringLiteral(
          "insert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico) "
          "values (:pCodInventarioItem, :pCodContagem, NULL) "
          "on conflict (CodInventarioItem) do update set CodContagem = excluded.CodContagem, CdHistorico = NULL")),
      qryConferirItem(this, QStringLiteral(
          "update InventarioItem set Status = 2 where CodInventarioItem = :pCodInventarioItem")),
      qryTravarItens(this, QStringLiteral(
          "update InventarioItem set Status = Status where CodInventario = :pCodInventario "
          "and (CodProduto, Localizacao, Lote) in (values "),
          QStringLiteral("(CAST(:pCdProduto AS BIGINT), CAST(:pNmEndereco AS TEXT), CAST(:pLote AS TEXT))"),
          QStringLiteral(") returning CodInventarioItem, CodProduto, Localizacao, Lote, Status, QtdEstoque, "
          "COALESCE((select c.QtdContagem from InventarioContagemFinal f "
          "  inner join InventarioContagem c on c.CodContagem = f.CodContagem "
          "  where f.CodInventarioItem = InventarioItem.CodInventarioItem), 0) as QtdContagem, "
          "(select COALESCE(max(n.NumeroContagem), 0) from InventarioContagem n "
          "  where n.CodInventarioItem = InventarioItem.CodInventarioItem) as UltimaContagem"),
          {I("CodInventarioItem"), I("CodProduto"), T("Localizacao", 20), T("Lote", 50), I("Status"),
           I("QtdEstoque"), I("QtdContagem"), I("UltimaContagem")}),
      // n codes at once: the last one comes back.
      qryProximosItens(this, QStringLiteral(
          "insert into tbSequencia (nmSequencia, vlSequencia) "
          "select 'InventarioItem', COALESCE(max(CodInventarioItem), 0) + CAST(:pQuantidade AS INTEGER) "
          "from InventarioItem where true "
          "on conflict (nmSequencia) do update set vlSequencia = "
          "case when tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) >= excluded.vlSequencia "
          "then tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) else excluded.vlSequencia end "
          "returning vlSequencia"),
          {I("vlSequencia")}),
      qryProximasContagens(this, sqlProximasContagens(),
          {I("vlSequencia")}),
      qryInserirItens(this, QStringLiteral(
          "insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, "
          "DtFabricacao, DtVencimento, QtdEstoque, Status) values "), QStringLiteral(
          "(:pCodInventarioItem, :pCodInventario, :pCdProduto, :pNmEndereco, :pLote, "
          "{DATA :pDtFabr}, {DATA :pDtVencto}, :pQtdEstoque, 1)"),
          QStringLiteral(" on conflict (CodInventario, CodProduto, Localizacao, Lote) do nothing "
                         "returning CodInventarioItem, CodProduto, Localizacao, Lote, Status, QtdEstoque"),
          {I("CodInventarioItem"), I("CodProduto"), T("Localizacao", 20), T("Lote", 50), I("Status"),
           I("QtdEstoque")}),
      qryContagensAnteriores(this, QStringLiteral(
          "select CodInventarioItem, QtdContagem from InventarioContagem where CodInventarioItem in ("),
          QStringLiteral(":pCodInventarioItem"), QStringLiteral(")"),
          {I("CodInventarioItem"), I("QtdContagem")}),
      qryInserirContagens(this, QStringLiteral(
          "insert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, DataHora, "
          "Usuario) values "), QStringLiteral(
          "(:pCodContagem, :pCodInventarioItem, :pNumeroContagem, :pQtdContagem, {AGORA}, :pUsuario)")),
      qryContagensFinais(this, QStringLiteral(
          "insert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico) values "),
          QStringLiteral("(:pCodInventarioItem, :pCodContagem, NULL)"), QStringLiteral(
          " on conflict (CodInventarioItem) do update set CodContagem = excluded.CodContagem, CdHistorico = NULL")),
      qryConferirItens(this, QStringLiteral(
          "update InventarioItem set Status = 2 where CodInventarioItem in ("),
          QStringLiteral(":pCodInventarioItem"), QStringLiteral(")")),
      qryGravarContagensPg(this, QStringLiteral("with s as (") + sqlProximasContagens() + QStringLiteral("), "
          "v (Ordem, CodInventarioItem, NumeroContagem, QtdContagem, Final, Confere) as (values "),
          QStringLiteral("(CAST(:pOrdem AS INTEGER), CAST(:pCodInventarioItem AS BIGINT), "
                         "CAST(:pNumeroContagem AS INTEGER), CAST(:pQtdContagem AS BIGINT), "
                         "CAST(:pFinal AS INTEGER), CAST(:pConfere AS INTEGER))"),
          QStringLiteral("), "
          "c as (insert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, "
          "DataHora, Usuario) "
          "select s.vlSequencia - CAST(:pQuantidade AS INTEGER) + v.Ordem, v.CodInventarioItem, v.NumeroContagem, "
          "v.QtdContagem, {AGORA}, :pUsuario from s cross join v), "
          "f as (insert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico) "
          "select v.CodInventarioItem, s.vlSequencia - CAST(:pQuantidade AS INTEGER) + v.Ordem, NULL "
          "from s cross join v where v.Final = 1 "
          "on conflict (CodInventarioItem) do update set CodContagem = excluded.CodContagem, CdHistorico = NULL), "
          "u as (update InventarioItem set Status = 2 "
          "where CodInventarioItem in (select v.CodInventarioItem from v where v.Confere = 1)) "
          "select vlSequencia from s"),
          {I("vlSequencia")}),
      qryAlterarStatus(this, QStringLiteral(
          "update Inventario set Inicio = case when Status = 0 then {AGORA} else Inicio end, Status = 1 "
          "where CodInventario = :pCodInventario and Status in (0, 1)")),
      qryIniciarContagem(this, QStringLiteral(
          "update Inventario set Status = 1 where CodInventario = :pCodInventario and Status in (0, 1)")),
      qryConfCheckList(this, QStringLiteral(
          "select c.IdCheckList, c.Data, c.Tipo, "
          "case c.Tipo when 'G' then 'Geográfico' when 'P' then 'Prioritário' else '' end as DefTipo, c.Status, "
          "case c.Status when 0 then 'Aberto' when 1 then 'Conferindo' when 2 then 'Finalizado' "
          "  when 3 then 'Cancelado' else '' end as DefStatus, "
          "COALESCE(u.nmUsuario, '') as NmUsuario, "
          "(select count(*) from TbEstoqueCheckListProduto x where x.IdCheckList = c.IdCheckList) as TReg, "
          "(select count(*) from TbEstoqueCheckListProduto x where x.IdCheckList = c.IdCheckList "
          "  and x.QtdContagem is not null) as TParcial, "
          "0 as TCompl "
          "from TbEstoqueCheckList c left join tbUsuario u on u.cdUsuario = c.CdUsuario "
          "where c.Status = :pStatus or c.Status + 10 <= :pStatus "
          "order by c.Status, c.Data, c.IdCheckList"),
          {I("IdCheckList", "Id"), D("Data", "Data"), T("Tipo", 1), T("DefTipo", 11, "Tipo"), I("Status"),
           T("DefStatus", 10, "Status"), T("NmUsuario", 50, "Usuário"), I("TReg"), I("TParcial"), I("TCompl")}),
      qryConfCheckListProd(this, QStringLiteral(
          "select c.CdProduto, p.nmProduto as NmProduto, l.nmLote as NmLote, l.dtFabricacao as DtFabricacao, "
          "l.dtVencimento as Dtvencimento, e.nmEndereco as NmEndereco, e.nmEnderecoTipo as NmEnderecoTipo, "
          "c.idchecklistitem, c.IdCheckList, c.CdLote as cdlote, c.CdEndereco as cdendereco, "
          "c.QtdEstoque as qtdestoque, c.QtdContagem as qtdcontagem, c.CdUsuario, c.DataHora, "
          "COALESCE(u.nmUsuario, '') as NmUsuario "
          "from TbEstoqueCheckListProduto c "
          "inner join tbProduto p on p.cdProduto = c.CdProduto "
          "inner join tbLote l on l.cdLote = c.CdLote "
          "inner join vEndereco e on e.cdEndereco = c.CdEndereco "
          "left join tbUsuario u on u.cdUsuario = c.CdUsuario "
          "where c.IdCheckList = :pIdCheckList "
          "order by case when :pTipo = 'P' then c.CdProduto else 0 end, e.nmEndereco, c.CdProduto, l.nmLote"),
          {I("CdProduto", "Cód.Prod."), T("NmProduto", 100, "Descrição"), T("NmLote", 25, "Lote"),
           D("DtFabricacao", "Dt.Fabr."), D("Dtvencimento", "Vencimento"), T("NmEndereco", 255, "Endereço"),
           T("NmEnderecoTipo", 255), I("idchecklistitem"), I("IdCheckList"), I("cdlote"), I("cdendereco"),
           I("qtdestoque", "Estoq"), I("qtdcontagem", "Cont"), I("CdUsuario"), H("DataHora", "Data/hora"),
           T("NmUsuario", 50, "Usuário")}),
      qryPesqProdCheckList(this, pesqProdEstoque(QStringLiteral(", 0 as QtdContagem"), QStringLiteral("="))
                                     + QStringLiteral(
          "union all "
          "select c.CdProduto, p.nmProduto, COALESCE(pe.nmEndereco, ''), COALESCE(p.cdEndereco, 0), e.nmEndereco, "
          "l.nmLote, l.dtFabricacao, l.dtVencimento, c.QtdEstoque, COALESCE(c.QtdContagem, 0) "
          "from TbEstoqueCheckListProduto c "
          "inner join tbProduto p on p.cdProduto = c.CdProduto "
          "inner join tbLote l on l.cdLote = c.CdLote "
          "inner join tbEndereco e on e.cdEndereco = c.CdEndereco "
          "left join tbEndereco pe on pe.cdEndereco = p.cdEndereco "
          "where c.IdCheckList = :pIdCheckList and c.CdProduto = :pCdProduto and e.nmEndereco = :pLocalizacao "
          "and not exists (select 1 from ESTOQUE es where es.COD_PROD = c.CdProduto "
          "  and es.LOCALIZACAO = e.nmEndereco and es.LOTE = l.nmLote) "
          "order by NmEndereco, DtVencimento, NmLote"),
          camposPesqProd(true)),
      qrySaveCheckListProd(this, QStringLiteral(
          "insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque, "
          "QtdContagem, CdUsuario, DataHora) "
          "values (:pIdCheckList, :pCdProduto, :pCdLote, :pCdEndereco, 0, :pQtdContagem, :pCdUsuario, "
          "{DATAHORA :pDataHora}) "
          "on conflict (IdCheckList, CdProduto, CdLote, CdEndereco) do update set "
          "QtdContagem = excluded.QtdContagem, CdUsuario = excluded.CdUsuario, DataHora = excluded.DataHora")),
      qryZerarCheckListProd(this, QStringLiteral(
          "update TbEstoqueCheckListProduto set QtdContagem = 0, CdUsuario = :pCdUsuario, DataHora = {AGORA} "
          "where IdCheckList = :pIdCheckList and (CdProduto = :pCdProduto or :pCdProduto = 0) "
          "and (CdEndereco = :pCdEndereco or :pCdEndereco = 0)")),
      qryCheckListConferindo(this, QStringLiteral(
          "update TbEstoqueCheckList set Status = 1 where IdCheckList = :pIdCheckList and Status in (0, 1)"))
{
}

TdmInventario &dmInventario()
{
    return Modulo<TdmInventario>();
}
