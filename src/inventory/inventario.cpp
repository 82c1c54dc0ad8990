#include "inventario.h"

#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "produto.h"
#include "transacao.h"
#include "validacao.h"
#include "usuario.h"

#include <QHash>

namespace {
TdmInventario &dm()
{
    return Modulo<TdmInventario>();
}

TCampoDef I(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Inteiro, 0, QString::fromUtf8(rotulo)};
}
TCampoDef T(const char *nome, int tamanho, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Texto, tamanho, QString::fromUtf8(rotulo)};
}
TCampoDef D(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::Data, 0, QString::fromUtf8(rotulo), QStringLiteral("dd/mm/yyyy")};
}
TCampoDef H(const char *nome, const char *rotulo = "")
{
    return {QString::fromUtf8(nome), TTipoCampo::DataHora, 0, QString::fromUtf8(rotulo),
            QStringLiteral("dd/mm/yyyy hh:nn")};
}

// A product number of the size the product lookup takes; 0 when it is not one.
int numero32(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : 0;
}

const QString MsgInventarioEncerrado =
    QStringLiteral("Operação cancelada!\rEste Inventário já foi finalizado ou cancelado.");
const QString MsgCheckListEncerrado =
    QStringLiteral("Operação cancelada!\rEste CheckList já foi finalizado ou cancelado.");

// The lines of a visit, checked whole before the transaction begins.
void validarContagens(const QList<TContagemItem> &linhas)
{
    for (const TContagemItem &l : linhas) {
        ValidarFaixa(l.QtdContagem, 0, MaxInteiro32, TInventario::MsgQuantidadeContagem);
        ValidarFaixa(l.QtdEstoque, -MaxInteiro32 - 1, MaxInteiro32, TInventario::MsgQuantidadeContagem);
        ValidarTexto(l.Lote.trimmed(), 50, TInventario::MsgLoteInvalido);
        ValidarTexto(l.Localizacao, 20, TInventario::MsgEnderecoInvalido);
    }
}

// The product search's columns; the checklist adds QtdContagem.
QList<TCampoDef> camposPesqProd(bool checklist)
{
    QList<TCampoDef> c{I("CodProduto", "Código"), T("Produto", 255, "Produto"), T("Localizacao", 20, "Picking"),
                       I("CdEndereco"), T("NmEndereco", 20, "Endereço"), T("NmLote", 50, "Lote"),
                       D("DtFabricacao", "Dt.Fabr."), D("DtVencimento", "Vencimento"), I("QtdEstoque", "Estoque")};
    if (checklist)
        c.append(I("QtdContagem", "Cont."));
    return c;
}

// The found product with each lot it has at the address.
QString pesqProdEstoque(const QString &extra, const QString &comparacao)
{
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
} // namespace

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
      qryProximasContagens(this, QStringLiteral(
          "insert into tbSequencia (nmSequencia, vlSequencia) "
          "select 'InventarioContagem', COALESCE(max(CodContagem), 0) + CAST(:pQuantidade AS INTEGER) "
          "from InventarioContagem where true "
          "on conflict (nmSequencia) do update set vlSequencia = "
          "case when tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) >= excluded.vlSequencia "
          "then tbSequencia.vlSequencia + CAST(:pQuantidade AS INTEGER) else excluded.vlSequencia end "
          "returning vlSequencia"),
          {I("vlSequencia")}),
      qryInserirItens(this, QStringLiteral(
          "insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, "
          "DtFabricacao, DtVencimento, QtdEstoque, Status) values "), QStringLiteral(
          "(:pCodInventarioItem, :pCodInventario, :pCdProduto, :pNmEndereco, :pLote, "
          "{DATA :pDtFabr}, {DATA :pDtVencto}, :pQtdEstoque, 1)"),
          QStringLiteral(" on conflict (CodInventario, CodProduto, Localizacao, Lote) do nothing")),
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

TInventario::TInventario() : FUsuario(std::make_unique<TUsuario>()) {}

TInventario::~TInventario() = default;

TDataPacket TInventario::ListarInventario(const QString &pTipo, const QString &pStatus, const QString &pData)
{
    const QString tipo = pTipo.trimmed().isEmpty() ? QStringLiteral("-1") : pTipo.trimmed();
    const QString status = pStatus.trimmed().isEmpty() ? QStringLiteral("-1") : pStatus.trimmed();
    // One day, or every day when no date is given.
    QDateTime inicio(QDate(1900, 1, 1), QTime(0, 0));
    QDateTime fim(QDate(9999, 12, 31), QTime(0, 0));
    if (!pData.trimmed().isEmpty()) {
        const QDate dia = ParseDate(pData.trimmed(), QStringLiteral("Data"));
        inicio = QDateTime(dia, QTime(0, 0));
        fim = QDateTime(dia.addDays(1), QTime(0, 0));
    }
    auto &q = dm().qryListaInventario;
    q.param(QStringLiteral("pTipo"), tipo.toInt())
        .param(QStringLiteral("pStatus"), status.toInt())
        .param(QStringLiteral("pDataIni"), inicio)
        .param(QStringLiteral("pDataFim"), fim);
    return q.abrir();
}

std::unique_ptr<TInventario> TInventario::PegarInventario(int pCodigo)
{
    auto &q = dm().qryPegarInventario;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    const TDataPacket p = q.abrir();
    auto inv = std::make_unique<TInventario>();
    if (p.vazio())
        return inv;
    inv->FCodigo = static_cast<int>(p.inteiro(0, u"CodInventario"));
    inv->FData = p.dataHora(0, u"Data");
    inv->FTipo = static_cast<int>(p.inteiro(0, u"TipoInventario"));
    inv->FStatus = static_cast<int>(p.inteiro(0, u"Status"));
    inv->FInicio = p.dataHora(0, u"Inicio");
    inv->FTermino = p.dataHora(0, u"Termino");
    inv->FMotivoCancelamento = p.texto(0, u"MotivoCancelamento");
    inv->FQtdPrdIniInv = static_cast<int>(p.inteiro(0, u"QtdProdIniInv"));
    inv->FQtdUnIniInv = static_cast<int>(p.inteiro(0, u"QtdUnidIniInv"));
    inv->FQtdPrdIniEst = static_cast<int>(p.inteiro(0, u"QtdProdIniEst"));
    inv->FQtdUnIniEst = static_cast<int>(p.inteiro(0, u"QtdUnidIniEst"));
    inv->FQtdPrdFinInv = static_cast<int>(p.inteiro(0, u"QtdProdFinInv"));
    inv->FQtdUnFinInv = static_cast<int>(p.inteiro(0, u"QtdUnidFinInv"));
    inv->FQtdPrdFinEst = static_cast<int>(p.inteiro(0, u"QtdProdFinEst"));
    inv->FQtdUnFinEst = static_cast<int>(p.inteiro(0, u"QtdUnidFinEst"));
    inv->FUsuario->setNome(p.texto(0, u"Usuario"));
    return inv;
}

TDataPacket TInventario::PegarEnderecoInventarioContagem(int pCodigo)
{
    auto &q = dm().qryPegarEnderecoContagem;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    return q.abrir();
}

TDataPacket TInventario::PegarProdutoInventario(int pCodigo)
{
    auto &q = dm().qryPegarProduto;
    q.param(QStringLiteral("CodInventario"), pCodigo);
    return q.abrir();
}

TDataPacket TInventario::PesqEndColetor(const QString &pCdProduto, const QString &pLocalizacao)
{
    auto &q = dm().qryPesqEndColetor;
    q.param(QStringLiteral("pCdProduto"), RemoveSpaces(pCdProduto).toLongLong())
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao).left(15));
    return q.abrir();
}

qint64 TInventario::ResolverProduto(const QString &pTexto)
{
    const QString texto = RemoveSpaces(pTexto);
    if (texto.isEmpty())
        return 0;
    auto &q = dm().qryResolverProduto;
    q.param(QStringLiteral("pCdProduto"), numero32(texto)).param(QStringLiteral("pNmEAN"), texto);
    return q.escalar(0).toLongLong();
}

TDataPacket TInventario::PesqProdColetor(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                         int pCodInventario)
{
    // The code wins over an EAN that happens to read as the same number.
    qint64 produto = ResolverProduto(pCdProduto);
    if (produto == 0 && pEan != pCdProduto)
        produto = ResolverProduto(pEan);
    auto &q = dm().qryPesqProdColetor;
    q.param(QStringLiteral("pCdProduto"), produto)
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao))
        .param(QStringLiteral("pCodInventario"), pCodInventario);
    return q.abrir();
}

TDataPacket TInventario::ListaProdColetor(int pCodInventario, const QString &pLocalizacao)
{
    auto &q = dm().qryListaProdColetor;
    q.param(QStringLiteral("pCodInventario"), pCodInventario).param(QStringLiteral("pLocalizacao"), pLocalizacao);
    return q.abrir();
}

TDataPacket TInventario::ListaEndColetor(int pCodInventario, qint64 pCdProduto)
{
    auto &q = dm().qryListaEndColetor;
    q.param(QStringLiteral("pCodInventario"), pCodInventario).param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

TDataPacket TInventario::GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao)
{
    auto &q = dm().qryGetLoteContagem;
    q.param(QStringLiteral("pCodInventario"), pCodInventario)
        .param(QStringLiteral("pCodProduto"), pCodProduto)
        .param(QStringLiteral("pLocalizacao"), pLocalizacao);
    return q.abrir();
}

void TInventario::RegistrarContagem(int pCodInventario, const TContagemItem &pLinha, const QString &pUsuario)
{
    auto &d = dm();
    const QString lote = pLinha.Lote.trimmed();
    auto chave = [&](TComando &c) -> TComando & {
        return c.param(QStringLiteral("pCodInventario"), pCodInventario)
            .param(QStringLiteral("pCdProduto"), pLinha.CodProduto)
            .param(QStringLiteral("pNmEndereco"), pLinha.Localizacao)
            .param(QStringLiteral("pLote"), lote);
    };

    // Insert-if-absent on the item's key, then lock it: two terminals
    // counting the same lot share one item and never one count number.
    if (chave(d.qryTravarItem).executar() == 0) {
        const qlonglong codigo = d.qryProximoItem.escalar(0).toLongLong();
        const bool semLote = lote.isEmpty();
        chave(d.qryInserirItem)
            .param(QStringLiteral("pCodInventarioItem"), codigo)
            .param(QStringLiteral("pDtFabr"), semLote || !pLinha.DtFabricacao.isValid() ? QVariant() : QVariant(pLinha.DtFabricacao))
            .param(QStringLiteral("pDtVencto"), semLote || !pLinha.DtVencimento.isValid() ? QVariant() : QVariant(pLinha.DtVencimento))
            .param(QStringLiteral("pQtdEstoque"), pLinha.QtdEstoque);
        if (d.qryInserirItem.executar() == 0)
            chave(d.qryTravarItem).executar();
    }
    const TDataPacket item = chave(d.qryPegarItem).abrir();
    if (item.vazio())
        throw EColetor(QStringLiteral("Item do inventário não encontrado!"));
    const qlonglong codItem = item.inteiro(0, u"CodInventarioItem");
    // A settled item keeps the count it settled with.
    if (item.inteiro(0, u"Status") == 2)
        throw EColetor(QStringLiteral("Este Lote já foi conferido(") + QString::number(item.inteiro(0, u"QtdContagem"))
                       + QStringLiteral(") e não pode ser alterado!"));

    const qlonglong numero = item.inteiro(0, u"UltimaContagem") + 1;
    bool confere = false;
    if (numero == 1) {
        confere = item.inteiro(0, u"QtdEstoque") == pLinha.QtdContagem;
    } else {
        d.qryContagemRepetida.param(QStringLiteral("pCodInventarioItem"), codItem)
            .param(QStringLiteral("pQtdContagem"), pLinha.QtdContagem);
        confere = d.qryContagemRepetida.escalar(0).toLongLong() > 0;
    }

    const qlonglong codContagem = d.qryProximaContagem.escalar(0).toLongLong();
    d.qryInserirContagem.param(QStringLiteral("pCodContagem"), codContagem)
        .param(QStringLiteral("pCodInventarioItem"), codItem)
        .param(QStringLiteral("pNumeroContagem"), numero)
        .param(QStringLiteral("pQtdContagem"), pLinha.QtdContagem)
        .param(QStringLiteral("pUsuario"), pUsuario.left(255));
    d.qryInserirContagem.executar();
    d.qryContagemFinal.param(QStringLiteral("pCodInventarioItem"), codItem)
        .param(QStringLiteral("pCodContagem"), codContagem);
    d.qryContagemFinal.executar();
    if (confere) {
        d.qryConferirItem.param(QStringLiteral("pCodInventarioItem"), codItem);
        d.qryConferirItem.executar();
    }
}

namespace {
// An item of a visit as the lines before have left it.
struct TItemContado
{
    qlonglong codigo = 0;
    qlonglong status = 0;
    qlonglong qtdEstoque = 0;
    qlonglong qtdContagem = 0;
    qlonglong ultima = 0;
    QList<qlonglong> contagens;
};

QString chaveItem(qint64 produto, const QString &endereco, const QString &lote)
{
    return QString::number(produto) + QChar(0x1f) + endereco + QChar(0x1f) + lote;
}

// A null text would bind as NULL; the item's key columns hold ''.
QString textoChave(const QString &t)
{
    return t.isNull() ? QStringLiteral("") : t;
}
} // namespace

void TInventario::RegistrarContagens(int pCodInventario, const QList<TContagemItem> &pLinhas, const QString &pUsuario)
{
    if (pLinhas.isEmpty())
        return;
    auto &d = dm();
    // The distinct items, in the order of their first line.
    QList<const TContagemItem *> unicos;
    QStringList chaves;
    QList<QString> chaveDaLinha;
    for (const TContagemItem &l : pLinhas) {
        const QString chave = chaveItem(l.CodProduto, textoChave(l.Localizacao), textoChave(l.Lote.trimmed()));
        chaveDaLinha.append(chave);
        if (!chaves.contains(chave)) {
            chaves.append(chave);
            unicos.append(&l);
        }
    }
    QHash<QString, TItemContado> itens;
    auto travar = [&](const QList<const TContagemItem *> &linhas) {
        const TDataPacket p = d.qryTravarItens.executarLinhas(
            static_cast<int>(linhas.size()), [&](TComando &q, int i, int item) {
                const TContagemItem &l = *linhas[item];
                q.param(QStringLiteral("pCodInventario"), pCodInventario)
                    .param(TComandoLote::Nome(QStringLiteral("pCdProduto"), i), l.CodProduto)
                    .param(TComandoLote::Nome(QStringLiteral("pNmEndereco"), i), textoChave(l.Localizacao))
                    .param(TComandoLote::Nome(QStringLiteral("pLote"), i), textoChave(l.Lote.trimmed()));
            });
        for (int i = 0; i < p.quantidade(); ++i) {
            TItemContado it;
            it.codigo = p.inteiro(i, u"CodInventarioItem");
            it.status = p.inteiro(i, u"Status");
            it.qtdEstoque = p.inteiro(i, u"QtdEstoque");
            it.qtdContagem = p.inteiro(i, u"QtdContagem");
            it.ultima = p.inteiro(i, u"UltimaContagem");
            itens.insert(chaveItem(p.inteiro(i, u"CodProduto"), p.texto(i, u"Localizacao"), p.texto(i, u"Lote")), it);
        }
    };
    // Insert-if-absent on the items' key, then lock them: two terminals
    // counting the same lot share one item and never one count number.
    travar(unicos);
    QList<const TContagemItem *> novos;
    for (qsizetype i = 0; i < unicos.size(); ++i) {
        if (!itens.contains(chaves[i]))
            novos.append(unicos[i]);
    }
    if (!novos.isEmpty()) {
        d.qryProximosItens.param(QStringLiteral("pQuantidade"), static_cast<int>(novos.size()));
        const qlonglong ultimo = d.qryProximosItens.escalar(0).toLongLong();
        const qlonglong primeiro = ultimo - novos.size() + 1;
        d.qryInserirItens.executarLinhas(static_cast<int>(novos.size()), [&](TComando &q, int i, int item) {
            const TContagemItem &l = *novos[item];
            const bool semLote = l.Lote.trimmed().isEmpty();
            q.param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), primeiro + item)
                .param(TComandoLote::Nome(QStringLiteral("pCodInventario"), i), pCodInventario)
                .param(TComandoLote::Nome(QStringLiteral("pCdProduto"), i), l.CodProduto)
                .param(TComandoLote::Nome(QStringLiteral("pNmEndereco"), i), textoChave(l.Localizacao))
                .param(TComandoLote::Nome(QStringLiteral("pLote"), i), textoChave(l.Lote.trimmed()))
                .param(TComandoLote::Nome(QStringLiteral("pDtFabr"), i),
                       semLote || !l.DtFabricacao.isValid() ? QVariant() : QVariant(l.DtFabricacao))
                .param(TComandoLote::Nome(QStringLiteral("pDtVencto"), i),
                       semLote || !l.DtVencimento.isValid() ? QVariant() : QVariant(l.DtVencimento))
                .param(TComandoLote::Nome(QStringLiteral("pQtdEstoque"), i), l.QtdEstoque);
        });
        // Ours, or another terminal's inserted meanwhile: locked either way.
        travar(novos);
    }
    // Earlier counts, for the items that already have some.
    QList<qint64> comContagens;
    for (const TItemContado &it : std::as_const(itens)) {
        if (it.ultima > 0)
            comContagens.append(it.codigo);
    }
    if (!comContagens.isEmpty()) {
        QHash<qlonglong, QString> chaveDoCodigo;
        for (auto it = itens.cbegin(); it != itens.cend(); ++it)
            chaveDoCodigo.insert(it->codigo, it.key());
        const TDataPacket anteriores =
            d.qryContagensAnteriores.executarLista(QStringLiteral("pCodInventarioItem"), comContagens);
        for (int i = 0; i < anteriores.quantidade(); ++i)
            itens[chaveDoCodigo.value(anteriores.inteiro(i, u"CodInventarioItem"))].contagens.append(
                anteriores.inteiro(i, u"QtdContagem"));
    }

    // The rule, line by line, on what the lines before left.
    struct TContagemNova
    {
        qlonglong item;
        qlonglong numero;
        qlonglong quantidade;
    };
    QList<TContagemNova> contagens;
    QList<qint64> conferidos;
    for (qsizetype i = 0; i < pLinhas.size(); ++i) {
        const auto achado = itens.find(chaveDaLinha[i]);
        if (achado == itens.end())
            throw EColetor(QStringLiteral("Item do inventário não encontrado!"));
        TItemContado &it = *achado;
        // A settled item keeps the count it settled with.
        if (it.status == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + QString::number(it.qtdContagem)
                           + QStringLiteral(") e não pode ser alterado!"));
        const qlonglong quantidade = pLinhas[i].QtdContagem;
        const qlonglong numero = it.ultima + 1;
        const bool confere = numero == 1 ? it.qtdEstoque == quantidade : it.contagens.contains(quantidade);
        contagens.append({it.codigo, numero, quantidade});
        it.ultima = numero;
        it.contagens.append(quantidade);
        it.qtdContagem = quantidade;
        if (confere) {
            it.status = 2;
            conferidos.append(it.codigo);
        }
    }

    d.qryProximasContagens.param(QStringLiteral("pQuantidade"), static_cast<int>(contagens.size()));
    const qlonglong ultima = d.qryProximasContagens.escalar(0).toLongLong();
    const qlonglong primeira = ultima - contagens.size() + 1;
    const QString usuario = pUsuario.left(255);
    d.qryInserirContagens.executarLinhas(static_cast<int>(contagens.size()), [&](TComando &q, int i, int item) {
        const TContagemNova &c = contagens[item];
        q.param(TComandoLote::Nome(QStringLiteral("pCodContagem"), i), primeira + item)
            .param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), c.item)
            .param(TComandoLote::Nome(QStringLiteral("pNumeroContagem"), i), c.numero)
            .param(TComandoLote::Nome(QStringLiteral("pQtdContagem"), i), c.quantidade)
            .param(TComandoLote::Nome(QStringLiteral("pUsuario"), i), usuario);
    });
    // Each item's last count stands (one row per item: an upsert may not
    // touch a row twice).
    QList<QPair<qlonglong, qlonglong>> finais;
    for (qsizetype i = contagens.size() - 1; i >= 0; --i) {
        bool visto = false;
        for (const auto &f : std::as_const(finais))
            visto = visto || f.first == contagens[i].item;
        if (!visto)
            finais.prepend({contagens[i].item, primeira + i});
    }
    d.qryContagensFinais.executarLinhas(static_cast<int>(finais.size()), [&](TComando &q, int i, int item) {
        q.param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), finais[item].first)
            .param(TComandoLote::Nome(QStringLiteral("pCodContagem"), i), finais[item].second);
    });
    if (!conferidos.isEmpty())
        d.qryConferirItens.executarLista(QStringLiteral("pCodInventarioItem"), conferidos);
}

void TInventario::SalvaContagemEndereco(const QString &pLocalizacao, const QString &vUsuario,
                                        QList<TContagemItem> vLinhas, THistorico &pHistorico)
{
    // Nothing entered: the address is recorded as counted empty.
    if (vLinhas.isEmpty())
        vLinhas.append(TContagemItem{});
    for (TContagemItem &l : vLinhas)
        l.Localizacao = pLocalizacao;
    validarContagens(vLinhas);
    const int codigo = FCodigo;
    try {
        EmTransacaoPropria([&] {
            auto &s = dm().qryIniciarContagem;
            s.param(QStringLiteral("pCodInventario"), codigo);
            if (s.executar() == 0)
                throw EColetor(MsgInventarioEncerrado);
            RegistrarContagens(codigo, vLinhas, vUsuario);
            pHistorico.Salvar();
        });
    } catch (const EBancoDados &e) {
        throw EColetor(QStringLiteral("Ocorreu um ERRO: (") + e.mensagem() + QStringLiteral(")"));
    }
}

void TInventario::SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, QList<TContagemItem> vQryContagem)
{
    // Found nowhere: one row without address, counted 0.
    if (vQryContagem.isEmpty())
        vQryContagem.append(TContagemItem{});
    for (TContagemItem &l : vQryContagem)
        l.CodProduto = pCodproduto;
    validarContagens(vQryContagem);
    const int codigo = FCodigo;
    EmTransacaoPropria([&] {
        RegistrarContagens(codigo, vQryContagem, vUsuario);
        auto &s = dm().qryAlterarStatus;
        s.param(QStringLiteral("pCodInventario"), codigo);
        if (s.executar() == 0)
            throw EColetor(MsgInventarioEncerrado);
    });
}

TDataPacket TInventario::ConfChecklist(int pStatus)
{
    auto &q = dm().qryConfCheckList;
    q.param(QStringLiteral("pStatus"), pStatus);
    return q.abrir();
}

TDataPacket TInventario::ConfChecklistProd(int pIdCheckList, const QString &pTipo)
{
    auto &q = dm().qryConfCheckListProd;
    q.param(QStringLiteral("pIdCheckList"), pIdCheckList).param(QStringLiteral("pTipo"), pTipo);
    return q.abrir();
}

TDataPacket TInventario::PesqProdCheckList(const QString &pCdProduto, const QString &pEan,
                                           const QString &pLocalizacao, int pIdCheckList)
{
    qint64 produto = ResolverProduto(pCdProduto);
    if (produto == 0 && pEan != pCdProduto)
        produto = ResolverProduto(pEan);
    auto &q = dm().qryPesqProdCheckList;
    q.param(QStringLiteral("pCdProduto"), produto)
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao))
        .param(QStringLiteral("pIdCheckList"), pIdCheckList);
    return q.abrir();
}

bool TInventario::SaveCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdLote, int pCdEndereco,
                                    qlonglong pQtdContagem, int pCdUsuario, const QDateTime &pDataHora)
{
    ValidarFaixa(pQtdContagem, 0, MaxInteiro32, MsgQuantidadeCheckList);
    EmTransacaoParticipante([&] {
        auto &d = dm();
        d.qryCheckListConferindo.param(QStringLiteral("pIdCheckList"), pIdCheckList);
        if (d.qryCheckListConferindo.executar() == 0) {
            if (SessaoAtual().emTransacao())
                dmPrincipal->desfazerTransacao(MsgCheckListEncerrado);
            throw EColetor(MsgCheckListEncerrado);
        }
        d.qrySaveCheckListProd.param(QStringLiteral("pIdCheckList"), pIdCheckList)
            .param(QStringLiteral("pCdProduto"), pCdProduto)
            .param(QStringLiteral("pCdLote"), pCdLote)
            .param(QStringLiteral("pCdEndereco"), pCdEndereco)
            .param(QStringLiteral("pQtdContagem"), pQtdContagem)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario)
            .param(QStringLiteral("pDataHora"), pDataHora.isValid() ? QVariant(pDataHora) : QVariant());
        d.qrySaveCheckListProd.executar();
    });
    return true;
}

void TInventario::SalvarCheckList(int pIdCheckList, const QList<TCheckListLinha> &pLinhas, int pCdUsuario)
{
    for (const TCheckListLinha &l : pLinhas)
        ValidarFaixa(l.QtdContagem, 0, MaxInteiro32, MsgQuantidadeCheckList);
    EmTransacaoPropria([&] {
        for (const TCheckListLinha &l : pLinhas)
            SaveCheckListProd(pIdCheckList, l.CdProduto, l.CdLote, l.CdEndereco, l.QtdContagem, pCdUsuario,
                              l.DataHora);
    });
}

bool TInventario::ZerarCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdEndereco, int pCdUsuario)
{
    // Neither a product nor an address would zero the whole checklist.
    if (pCdProduto == 0 && pCdEndereco == 0)
        return false;
    EmTransacaoPropria([&] {
        auto &d = dm();
        d.qryCheckListConferindo.param(QStringLiteral("pIdCheckList"), pIdCheckList);
        if (d.qryCheckListConferindo.executar() == 0)
            throw EColetor(MsgCheckListEncerrado);
        d.qryZerarCheckListProd.param(QStringLiteral("pIdCheckList"), pIdCheckList)
            .param(QStringLiteral("pCdProduto"), pCdProduto)
            .param(QStringLiteral("pCdEndereco"), pCdEndereco)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario);
        d.qryZerarCheckListProd.executar();
    });
    return true;
}
