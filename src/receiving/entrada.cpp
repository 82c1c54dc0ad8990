#include "entrada.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "logwms.h"
#include "lote.h"
#include "movimentacao.h"
#include "plataforma.h"
#include "produto.h"
#include "segregadomotivo.h"
#include "transacao.h"
#include "validacao.h"

#include <QMap>

const QString TEntrada::MensagemJaSalva = QStringLiteral("Operação cancelada!\rEsta Entrada já foi salva por outro usuário.");
const QString TEntrada::MensagemTipoAlterado =
    QStringLiteral("Operação cancelada!\rO Tipo desta Entrada foi alterado por outro usuário.");

namespace {

TdmEntrada &dm()
{
    return Modulo<TdmEntrada>();
}

QString P(const char *nome)
{
    return QString::fromLatin1(nome);
}

// The date and time of day of the conference columns.
QString hoje()
{
    return TPlataforma::atual().agora().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString horaAgora()
{
    return TPlataforma::atual().agora().time().toString(QStringLiteral("HH:mm:ss"));
}

// A date column joined with its time-of-day text into one moment.
QString momento(const QString &data, const QString &hora)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(10)) || ' ' || COALESCE(%2, '00:00:00')").arg(data, hora);
}

// Adds the old lot's quantity into the new lot's row of the same operator
// (and reason).
QString sqlJuntar(const char *tabela, const char *quantidade, const char *motivo, bool autorizacao)
{
    const QString t = QString::fromLatin1(tabela);
    const QString mesmo = QStringLiteral("o.cdEntrada = %1.cdEntrada and o.cdLote = :pCdLoteAntigo "
                                         "and o.cdUsuario = %1.cdUsuario%2")
                              .arg(t, motivo ? QStringLiteral(" and o.%1 = %2.%1").arg(QLatin1String(motivo), t)
                                             : QString());
    return QStringLiteral("update %1 set %2 = %2 + (select o.%2 from %1 o where %3)%4 "
                          "where cdEntrada = :pCdEntrada and cdLote = :pCdLoteNovo "
                          "and exists (select 1 from %1 o where %3)")
        .arg(t, QLatin1String(quantidade), mesmo,
             autorizacao ? QStringLiteral(", CdUsuarioAuth = case when CAST(:pCdUsuarioAuth AS INTEGER) = 0 "
                                          "then CdUsuarioAuth else CAST(:pCdUsuarioAuth AS INTEGER) end")
                         : QString());
}

// Drops the old lot's rows that were added into a row of the new lot.
QString sqlDescartarJunto(const char *tabela, const char *motivo)
{
    const QString t = QString::fromLatin1(tabela);
    return QStringLiteral("delete from %1 where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo "
                          "and exists (select 1 from %1 n where n.cdEntrada = %1.cdEntrada "
                          "and n.cdLote = :pCdLoteNovo and n.cdUsuario = %1.cdUsuario%2)")
        .arg(t, motivo ? QStringLiteral(" and n.%1 = %2.%1").arg(QLatin1String(motivo), t) : QString());
}

QList<TCampoDef> camposLoteLista(const QList<TCampoDef> &fim)
{
    QList<TCampoDef> c{{P("cdLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
                       {P("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
                       {P("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yy")},
                       {P("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yy")}};
    c.append(fim);
    return c;
}

// Rows of the operator (or with operator 0, for the lot list), or of
// everybody when the operator given is 0.
const QString FiltroUsuario = QStringLiteral("(CAST(:pCdUsuario AS INTEGER) = 0 or u.cdUsuario = :pCdUsuario%1)");

QString sqlListaMotivo(const char *final, const char *trabalho, const char *motivo, const char *tabelaMotivo,
                       const char *nomeMotivo, const char *quantidade)
{
    return QStringLiteral(
               "select u.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, u.%3, m.%5, sum(u.%6) as %6 "
               "from (select cdLote, cdUsuario, %3, %6 from %1 where cdEntrada = :pCdEntrada "
               "union all select cdLote, cdUsuario, %3, %6 from %2 where cdEntrada = :pCdEntrada) u "
               "inner join tbLote l on l.cdLote = u.cdLote "
               "inner join %4 m on m.%3 = u.%3 "
               "inner join tbEntradaProduto ep on ep.cdEntrada = :pCdEntrada and ep.cdProduto = l.cdProduto "
               "where l.cdProduto = :pCdProduto and ")
               .arg(QLatin1String(final), QLatin1String(trabalho), QLatin1String(motivo), QLatin1String(tabelaMotivo),
                    QLatin1String(nomeMotivo), QLatin1String(quantidade))
        + FiltroUsuario.arg(QString())
        + QStringLiteral(" group by u.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, u.%1, m.%2 "
                         "order by l.nmLote, m.%2")
              .arg(QLatin1String(motivo), QLatin1String(nomeMotivo));
}

QString sqlSoma(const char *tabela, const char *quantidade)
{
    return QStringLiteral("(select sum(c.%2) from %1 c inner join tbLote l on l.cdLote = c.cdLote "
                          "where c.cdEntrada = :pCdEntrada and l.cdProduto = :pCdProduto)")
        .arg(QLatin1String(tabela), QLatin1String(quantidade));
}

// Every product of the receiving at once.
QString sqlExcluirFinalProduto(const char *tabela)
{
    return QStringLiteral("delete from %1 where cdEntrada = :pCdEntrada "
                          "and cdLote in (select l.cdLote from tbLote l inner join tbEntradaProduto ep "
                          "on ep.cdProduto = l.cdProduto where ep.cdEntrada = :pCdEntrada)")
        .arg(QLatin1String(tabela));
}

// Rows of 0 stay behind (the working rows all go at the end).
QString sqlCopiar(const char *final, const char *trabalho, const char *colunas, const char *quantidade)
{
    QString selecao = QString::fromLatin1(colunas);
    selecao.replace(QLatin1String(", "), QLatin1String(", c."));
    return QStringLiteral("insert into %1 (%3) select c.%4 from %2 c inner join tbLote l on l.cdLote = c.cdLote "
                          "where c.cdEntrada = :pCdEntrada and c.%5 <> 0 and l.cdProduto in "
                          "(select ep.cdProduto from tbEntradaProduto ep where ep.cdEntrada = :pCdEntrada)")
        .arg(QLatin1String(final), QLatin1String(trabalho), QLatin1String(colunas), selecao, QLatin1String(quantidade));
}

int linhaDoLote(const TDataPacket &p, int lote, const QString &campoMotivo = {}, int motivo = 0)
{
    for (int i = 0; i < p.quantidade(); ++i) {
        if (p.inteiro(i, u"cdLote") != lote)
            continue;
        if (!campoMotivo.isEmpty() && p.inteiro(i, campoMotivo) != motivo)
            continue;
        return i;
    }
    return -1;
}

} // namespace

TdmEntrada::TdmEntrada(TdmPrincipal &sessao)
    : TdmBase(sessao),
      qryPegar(this,
               QStringLiteral(
                   "select e.cdEntrada, e.dtEntrada, e.nrNotaFiscal, e.dtNotaFiscal, e.dtConferencia, e.cdEntradaTipo, "
                   "e.cdEntradaStatus, s.nmEntradaStatus, e.cdImpressaoStatus, i.nmImpressaoStatus, e.cdFornecedor, "
                   "COALESCE(e.cdSegregadoMotivo, 0) as cdSegregadoMotivo, "
                   "COALESCE(m.nmSegregadoMotivo, '') as nmSegregadoMotivo, e.DtChegadaCarga, e.HrChegadaCarga, "
                   "e.TpMarcacao, "
                   "case when e.DtChegadaCarga is null then null else %1 end as ChegaCarga, "
                   "case when e.cdEntradaStatus = 2 "
                   "then (select min(%2) from tbEntradaLote x where x.cdEntrada = e.cdEntrada) "
                   "else (select min(%2) from tbEntradaConferenciaLote x where x.cdEntrada = e.cdEntrada) end "
                   "as DtConfIni, "
                   "(select max(%3) from tbEntradaLote x where x.cdEntrada = e.cdEntrada) as DtConfFin "
                   "from tbEntrada e "
                   "inner join tbEntradaStatus s on s.cdEntradaStatus = e.cdEntradaStatus "
                   "inner join tbImpressaoStatus i on i.cdImpressaoStatus = e.cdImpressaoStatus "
                   "left join tbSegregadoMotivo m on m.cdSegregadoMotivo = e.cdSegregadoMotivo "
                   "where e.cdEntrada = :pCdEntrada")
                   .arg(momento(P("e.DtChegadaCarga"), P("e.HrChegadaCarga")),
                        momento(P("x.DtConfIni"), P("x.HrInicio")), momento(P("x.DtConfFin"), P("x.HrFinal"))),
               {{P("cdEntrada"), TTipoCampo::Inteiro},
                {P("dtEntrada"), TTipoCampo::DataHora},
                {P("nrNotaFiscal"), TTipoCampo::Texto, 50},
                {P("dtNotaFiscal"), TTipoCampo::DataHora},
                {P("dtConferencia"), TTipoCampo::DataHora},
                {P("cdEntradaTipo"), TTipoCampo::Inteiro},
                {P("cdEntradaStatus"), TTipoCampo::Inteiro},
                {P("nmEntradaStatus"), TTipoCampo::Texto, 255},
                {P("cdImpressaoStatus"), TTipoCampo::Inteiro},
                {P("nmImpressaoStatus"), TTipoCampo::Texto, 255},
                {P("cdFornecedor"), TTipoCampo::Inteiro},
                {P("cdSegregadoMotivo"), TTipoCampo::Inteiro},
                {P("nmSegregadoMotivo"), TTipoCampo::Texto, 255},
                {P("DtChegadaCarga"), TTipoCampo::Data},
                {P("HrChegadaCarga"), TTipoCampo::Texto, 8},
                {P("TpMarcacao"), TTipoCampo::Inteiro},
                {P("ChegaCarga"), TTipoCampo::DataHora},
                {P("DtConfIni"), TTipoCampo::DataHora},
                {P("DtConfFin"), TTipoCampo::DataHora}}),
      QryPesquisarColetor(
          this,
          QStringLiteral(
              "select e.cdEntrada, e.dtEntrada, e.nrNotaFiscal, e.dtNotaFiscal, e.cdEntradaTipo, t.nmEntradaTipo, "
              "e.cdEntradaStatus, s.nmEntradaStatus, e.cdFornecedor, f.nmFornecedor "
              "from tbEntrada e "
              "inner join tbEntradaTipo t on t.cdEntradaTipo = e.cdEntradaTipo "
              "inner join tbEntradaStatus s on s.cdEntradaStatus = e.cdEntradaStatus "
              "inner join tbFornecedor f on f.cdFornecedor = e.cdFornecedor "
              "where e.cdEntradaStatus = 1 "
              "and CAST(e.cdEntrada AS TEXT) like :pCdEntrada "
              "and COALESCE(substr(CAST(e.dtEntrada AS TEXT), 1, 10), '') like :pDtEntrada "
              "and e.nrNotaFiscal {LIKE} :pNrNotaFiscal "
              "and COALESCE(substr(CAST(e.dtNotaFiscal AS TEXT), 1, 10), '') like :pDtNotaFiscal "
              "and CAST(e.cdFornecedor AS TEXT) like :pCdFornecedor "
              "and f.nmFornecedor {LIKE} :pNmFornecedor "
              "and CAST(e.cdEntradaTipo AS TEXT) like :pCdEntradaTipo "
              "and exists (select 1 from tbEntradaProduto ep where ep.cdEntrada = e.cdEntrada "
              "and CAST(ep.cdProduto AS TEXT) like :pCdProduto) "
              "order by e.cdEntrada"),
          {{P("cdEntrada"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
           {P("dtEntrada"), TTipoCampo::DataHora, 0, QStringLiteral("Data Entrada"), QStringLiteral("dd/mm/yy")},
           {P("nrNotaFiscal"), TTipoCampo::Texto, 50, QStringLiteral("Nota Fiscal")},
           {P("dtNotaFiscal"), TTipoCampo::DataHora, 0, QString(), QStringLiteral("dd/mm/yy")},
           {P("cdEntradaTipo"), TTipoCampo::Inteiro},
           {P("nmEntradaTipo"), TTipoCampo::Texto, 255, QStringLiteral("Tipo")},
           {P("cdEntradaStatus"), TTipoCampo::Inteiro},
           {P("nmEntradaStatus"), TTipoCampo::Texto, 255, QStringLiteral("Status")},
           {P("cdFornecedor"), TTipoCampo::Inteiro},
           {P("nmFornecedor"), TTipoCampo::Texto, 255, QStringLiteral("Fornecedor")}}),
      QryCheckControleSNGPC(
          this,
          QStringLiteral("select ep.cdProduto from tbEntradaProduto ep "
                         "inner join vwProduto p on p.cdProduto = ep.cdProduto "
                         "where ep.cdEntrada = :pCdEntrada "
                         "and (CAST(:pCdProduto AS BIGINT) = 0 or ep.cdProduto = :pCdProduto) "
                         "and exists (select 1 from tbParametro pr "
                         "where pr.nmParametro = 'SNGPC_Confronta_Quantidade_Lote_Venda' "
                         "and trim(pr.vlParametro) in ('1', '2')) "
                         "and (p.ControlSNGPC = 1 or COALESCE(p.cdEndereco, 0) = 0)"),
          {{P("cdProduto"), TTipoCampo::Inteiro}}),
      qryListarProdutos(
          this,
          QStringLiteral("select ep.cdProduto, p.nmProduto, COALESCE(p.nmEndereco, '') as nmEndereco, p.Embalagem, "
                         "COALESCE(ep.qtNotaFiscal, 0) as qtNotaFiscal, COALESCE(ep.qtEntrada, 0) as qtEntrada, "
                         "COALESCE(ep.qtSegregada, 0) as qtSegregada, COALESCE(ep.qtDevolvida, 0) as qtDevolvida, "
                         "COALESCE(ep.qtNotaFiscal, 0) - (COALESCE(ep.qtEntrada, 0) + COALESCE(ep.qtSegregada, 0) "
                         "+ COALESCE(ep.qtDevolvida, 0)) as qtDivergente "
                         "from tbEntradaProduto ep inner join vwProduto p on p.cdProduto = ep.cdProduto "
                         "where ep.cdEntrada = :pCdEntrada order by p.nmProduto, ep.cdProduto"),
          {{P("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
           {P("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
           {P("nmEndereco"), TTipoCampo::Texto, 255, QStringLiteral("Picking")},
           {P("Embalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Emb.")},
           {P("qtNotaFiscal"), TTipoCampo::Inteiro, 0, QStringLiteral("NF")},
           {P("qtEntrada"), TTipoCampo::Inteiro, 0, QStringLiteral("Entrada")},
           {P("qtSegregada"), TTipoCampo::Inteiro, 0, QStringLiteral("Segr.")},
           {P("qtDevolvida"), TTipoCampo::Inteiro, 0, QStringLiteral("Dev.")},
           {P("qtDivergente"), TTipoCampo::Inteiro, 0, QStringLiteral("Div.")}}),
      qryListarLotes(
          this,
          QStringLiteral(
              "select u.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, "
              "COALESCE((select sum(pl.qtNotaFiscal) from tbEntradaProdutoLote pl where pl.cdEntrada = :pCdEntrada "
              "and pl.cdProduto = l.cdProduto and pl.nmLote = l.nmLote), 0) as qtNotaFiscal, "
              "sum(u.qtEntrada) as qtEntrada, sum(u.qtSegregada) as qtSegregada, sum(u.qtDevolvida) as qtDevolvida "
              "from (select cdLote, cdUsuario, qtEntrada, 0 as qtSegregada, 0 as qtDevolvida from tbEntradaLote "
              "where cdEntrada = :pCdEntrada "
              "union all select cdLote, cdUsuario, qtEntrada, 0, 0 from tbEntradaConferenciaLote "
              "where cdEntrada = :pCdEntrada "
              "union all select cdLote, cdUsuario, 0, qtSegregada, 0 from tbEntradaSegregado "
              "where cdEntrada = :pCdEntrada "
              "union all select cdLote, cdUsuario, 0, qtSegregada, 0 from tbEntradaConferenciaSegregado "
              "where cdEntrada = :pCdEntrada "
              "union all select cdLote, cdUsuario, 0, 0, qtDevolvida from tbEntradaDevolucao "
              "where cdEntrada = :pCdEntrada "
              "union all select cdLote, cdUsuario, 0, 0, qtDevolvida from tbEntradaConferenciaDevolucao "
              "where cdEntrada = :pCdEntrada) u "
              "inner join tbLote l on l.cdLote = u.cdLote "
              "inner join tbEntradaProduto ep on ep.cdEntrada = :pCdEntrada and ep.cdProduto = l.cdProduto "
              "where l.cdProduto = :pCdProduto and ")
              + FiltroUsuario.arg(QStringLiteral(" or u.cdUsuario = 0"))
              + QStringLiteral(" group by u.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento, l.cdProduto "
                               "order by l.nmLote"),
          camposLoteLista({{P("qtNotaFiscal"), TTipoCampo::Inteiro, 0, QStringLiteral("NF")},
                           {P("qtEntrada"), TTipoCampo::Inteiro, 0, QStringLiteral("Entrada")},
                           {P("qtSegregada"), TTipoCampo::Inteiro, 0, QStringLiteral("Segr.")},
                           {P("qtDevolvida"), TTipoCampo::Inteiro, 0, QStringLiteral("Dev.")}})),
      qryListarSegregados(this,
                          sqlListaMotivo("tbEntradaSegregado", "tbEntradaConferenciaSegregado", "cdSegregadoMotivo",
                                         "tbSegregadoMotivo", "nmSegregadoMotivo", "qtSegregada"),
                          camposLoteLista({{P("cdSegregadoMotivo"), TTipoCampo::Inteiro},
                                           {P("nmSegregadoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")},
                                           {P("qtSegregada"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde")}})),
      qryListarDevolvidos(this,
                          sqlListaMotivo("tbEntradaDevolucao", "tbEntradaConferenciaDevolucao", "cdDevolucaoMotivo",
                                         "tbDevolucaoMotivo", "nmDevolucaoMotivo", "qtDevolvida"),
                          camposLoteLista({{P("cdDevolucaoMotivo"), TTipoCampo::Inteiro},
                                           {P("nmDevolucaoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")},
                                           {P("qtDevolvida"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde")}})),
      QryListarProdutoLote(this,
                           QStringLiteral("select cdEntrada, cdProduto, nmLote, qtNotaFiscal, dtFabricacao, dtVencimento "
                                          "from tbEntradaProdutoLote where cdEntrada = :pCdEntrada "
                                          "order by cdProduto, nmLote"),
                           {{P("cdEntrada"), TTipoCampo::Inteiro},
                            {P("cdProduto"), TTipoCampo::Inteiro},
                            {P("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
                            {P("qtNotaFiscal"), TTipoCampo::Inteiro, 0, QStringLiteral("NF")},
                            {P("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yy")},
                            {P("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yy")}}),
      qryListarLotesFaturados(this,
                              QStringLiteral("select pl.nmLote, pl.qtNotaFiscal, l.cdLote from tbEntradaProdutoLote pl "
                                             "left join tbLote l on l.cdProduto = pl.cdProduto and l.nmLote = pl.nmLote "
                                             "where pl.cdEntrada = :pCdEntrada and pl.cdProduto = :pCdProduto "
                                             "order by pl.nmLote"),
                              {{P("nmLote"), TTipoCampo::Texto, 50},
                               {P("qtNotaFiscal"), TTipoCampo::Inteiro},
                               {P("cdLote"), TTipoCampo::Inteiro}}),
      qryTravarEntrada(this, QStringLiteral("update tbEntrada set cdEntradaStatus = cdEntradaStatus "
                                            "where cdEntrada = :pCdEntrada and cdEntradaStatus = 1 "
                                            "and cdEntradaTipo = :pCdEntradaTipo")),
      qryEstadoEntrada(this, QStringLiteral("select cdEntradaStatus, cdEntradaTipo from tbEntrada "
                                            "where cdEntrada = :pCdEntrada"),
                       {{P("cdEntradaStatus"), TTipoCampo::Inteiro}, {P("cdEntradaTipo"), TTipoCampo::Inteiro}}),
      qryConferirLoteSubstituir(this, QStringLiteral("delete from tbEntradaConferenciaLote "
                                                     "where cdEntrada = :pCdEntrada and cdLote = :pCdLote")),
      qryConferirLote(this,
                      QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, "
                                     "DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) "
                                     "values (:pCdEntrada, :pCdLote, :pCdUsuario, :pQtEntrada, {DATA :pDtHoje}, "
                                     ":pHrAgora, {DATA :pDtHoje}, :pHrAgora, :pCdUsuarioAuth) "
                                     "on conflict (cdEntrada, cdLote, cdUsuario) do update set "
                                     "qtEntrada = tbEntradaConferenciaLote.qtEntrada + excluded.qtEntrada, "
                                     "DtConfFin = excluded.DtConfFin, HrFinal = excluded.HrFinal, "
                                     "CdUsuarioAuth = case when excluded.CdUsuarioAuth = 0 "
                                     "then tbEntradaConferenciaLote.CdUsuarioAuth else excluded.CdUsuarioAuth end")),
      qryConferirSegregadoSubstituir(this, QStringLiteral("delete from tbEntradaConferenciaSegregado "
                                                          "where cdEntrada = :pCdEntrada and cdLote = :pCdLote "
                                                          "and cdSegregadoMotivo = :pCdSegregadoMotivo")),
      qryConferirSegregado(this, QStringLiteral("insert into tbEntradaConferenciaSegregado (cdEntrada, cdLote, "
                                                "cdUsuario, cdSegregadoMotivo, qtSegregada) "
                                                "values (:pCdEntrada, :pCdLote, :pCdUsuario, :pCdSegregadoMotivo, "
                                                ":pQtSegregada) "
                                                "on conflict (cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo) "
                                                "do update set qtSegregada = excluded.qtSegregada")),
      qryConferirDevolucaoSubstituir(this, QStringLiteral("delete from tbEntradaConferenciaDevolucao "
                                                          "where cdEntrada = :pCdEntrada and cdLote = :pCdLote "
                                                          "and cdDevolucaoMotivo = :pCdDevolucaoMotivo")),
      qryConferirDevolucao(this, QStringLiteral("insert into tbEntradaConferenciaDevolucao (cdEntrada, cdLote, "
                                                "cdUsuario, cdDevolucaoMotivo, qtDevolvida) "
                                                "values (:pCdEntrada, :pCdLote, :pCdUsuario, :pCdDevolucaoMotivo, "
                                                ":pQtDevolvida) "
                                                "on conflict (cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo) "
                                                "do update set qtDevolvida = excluded.qtDevolvida")),
      qryAtualizarQuantidades(this,
                              QStringLiteral("update tbEntradaProduto set qtEntrada = %1, qtSegregada = %2, "
                                             "qtDevolvida = %3 where cdEntrada = :pCdEntrada and cdProduto = :pCdProduto")
                                  .arg(sqlSoma("tbEntradaConferenciaLote", "qtEntrada"),
                                       sqlSoma("tbEntradaConferenciaSegregado", "qtSegregada"),
                                       sqlSoma("tbEntradaConferenciaDevolucao", "qtDevolvida"))),
      qryAtualizarInicioConferencia(this, QStringLiteral("update tbEntradaProduto set DtConfIni = {DATA :pDtHoje}, "
                                                         "HrInicio = :pHrAgora where cdEntrada = :pCdEntrada "
                                                         "and cdProduto = :pCdProduto and DtConfIni is null")),
      qryConferirLoteAbaixoValidadeMinima(
          this, QStringLiteral("insert into tbEntradaLoteValidadeMinima (cdEntrada, cdLote, cdUsuario, dtVencimento, "
                               "dtValidadeMinima) values (:pCdEntrada, :pCdLote, :pCdUsuario, {DATA :pDtVencimento}, "
                               "{DATA :pDtValidadeMinima}) on conflict (cdEntrada, cdLote, cdUsuario) do update set "
                               "dtVencimento = excluded.dtVencimento, dtValidadeMinima = excluded.dtValidadeMinima")),
      qryExcluirLoteConferencia(this, QStringLiteral("delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
                                                     "and cdLote = :pCdLote and (CAST(:pCdUsuario AS INTEGER) = 0 "
                                                     "or cdUsuario = :pCdUsuario)")),
      qryExcluirLoteFinal(this, QStringLiteral("delete from tbEntradaLote where cdEntrada = :pCdEntrada "
                                               "and cdLote = :pCdLote and (CAST(:pCdUsuario AS INTEGER) = 0 "
                                               "or cdUsuario = :pCdUsuario)")),
      qryExcluirSegregado(this, QStringLiteral("delete from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada "
                                               "and cdLote = :pCdLote and (CAST(:pCdUsuario AS INTEGER) = 0 "
                                               "or cdUsuario = :pCdUsuario) "
                                               "and (CAST(:pCdSegregadoMotivo AS INTEGER) = 0 "
                                               "or cdSegregadoMotivo = :pCdSegregadoMotivo)")),
      qryExcluirDevolucao(this, QStringLiteral("delete from tbEntradaConferenciaDevolucao where cdEntrada = :pCdEntrada "
                                               "and cdLote = :pCdLote and (CAST(:pCdUsuario AS INTEGER) = 0 "
                                               "or cdUsuario = :pCdUsuario) "
                                               "and cdDevolucaoMotivo = :pCdDevolucaoMotivo")),
      qryLimparConferenciaLote(this, QStringLiteral("delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada")),
      qryLimparConferenciaSegregado(
          this, QStringLiteral("delete from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada")),
      qryLimparConferenciaDevolucao(
          this, QStringLiteral("delete from tbEntradaConferenciaDevolucao where cdEntrada = :pCdEntrada")),
      qryLimparValidadeMinimaAberta(
          this, QStringLiteral("delete from tbEntradaLoteValidadeMinima where cdEntrada = :pCdEntrada "
                               "and exists (select 1 from tbEntrada e where e.cdEntrada = :pCdEntrada "
                               "and e.cdEntradaStatus = 1)")),
      qryZerarProdutosAberta(
          this, QStringLiteral("update tbEntradaProduto set qtEntrada = 0, qtDevolvida = 0, qtSegregada = 0, "
                               "DtConfIni = null, HrInicio = null where cdEntrada = :pCdEntrada "
                               "and exists (select 1 from tbEntrada e where e.cdEntrada = :pCdEntrada "
                               "and e.cdEntradaStatus = 1)")),
      qryAlterarTipoEntrada(this, QStringLiteral("update tbEntrada set cdEntradaTipo = :pCdEntradaTipoNovo "
                                                 "where cdEntrada = :pCdEntrada and cdEntradaStatus = 1 "
                                                 "and cdEntradaTipo = :pCdEntradaTipo")),
      qryProdutosSemPicking(this, QStringLiteral("select ep.cdProduto from tbEntradaProduto ep "
                                                 "inner join tbProduto p on p.cdProduto = ep.cdProduto "
                                                 "and p.cdEndereco is null where ep.cdEntrada = :pCdEntrada"),
                            {{P("cdProduto"), TTipoCampo::Inteiro}}),
      qryPickingProduto(this, QStringLiteral("select COALESCE(p.cdEndereco, 0) as cdEndereco, "
                                             "COALESCE(e.nmEndereco, '') as nmEndereco from tbProduto p "
                                             "left join tbEndereco e on e.cdEndereco = p.cdEndereco "
                                             "where p.cdProduto = :pCdProduto"),
                        {{P("cdEndereco"), TTipoCampo::Inteiro}, {P("nmEndereco"), TTipoCampo::Texto, 20}}),
      qrySalvarLoteExcluir(this, sqlExcluirFinalProduto("tbEntradaLote")),
      qrySalvarLoteCopiar(this, sqlCopiar("tbEntradaLote", "tbEntradaConferenciaLote",
                                          "cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, HrInicio, DtConfFin, "
                                          "HrFinal, CdUsuarioAuth", "qtEntrada")),
      qrySalvarSegregadoExcluir(this, sqlExcluirFinalProduto("tbEntradaSegregado")),
      qrySalvarSegregadoCopiar(this, sqlCopiar("tbEntradaSegregado", "tbEntradaConferenciaSegregado",
                                               "cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo, qtSegregada", "qtSegregada")),
      qrySalvarDevolucaoExcluir(this, sqlExcluirFinalProduto("tbEntradaDevolucao")),
      qrySalvarDevolucaoCopiar(this, sqlCopiar("tbEntradaDevolucao", "tbEntradaConferenciaDevolucao",
                                               "cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo, qtDevolvida", "qtDevolvida")),
      qrySalvarEntrada(this, QStringLiteral("update tbEntrada set cdEntradaTipo = :pCdEntradaTipo, "
                                            "cdEntradaStatus = :pCdEntradaStatus, "
                                            "cdSegregadoMotivo = case when CAST(:pCdSegregadoMotivo AS INTEGER) = 0 "
                                            "then null else CAST(:pCdSegregadoMotivo AS INTEGER) end, "
                                            "dtConferencia = {AGORA}, cdImpressaoStatus = 1 "
                                            "where cdEntrada = :pCdEntrada")),
      qryIntegracaoEntradaRetorno(this, QStringLiteral("insert into tbIntegracaoEntradaRetorno (cdEntrada, dtCadastro) "
                                                       "values (:pCdEntrada, {AGORA})")),
      qryProcessarEntradasRetorno(this, QStringLiteral("update tbIntegracaoEntradaRetorno set dtProcessamento = {AGORA}, "
                                                       "cdUsuario = :pCdUsuario where cdEntrada = :pCdEntrada "
                                                       "and dtProcessamento is null")),
      qryLimparLotesValidadeMinima(this, QStringLiteral("delete from tbEntradaLoteValidadeMinima "
                                                        "where cdEntrada = :pCdEntrada and cdLote not in "
                                                        "(select x.cdLote from tbEntradaLote x "
                                                        "where x.cdEntrada = :pCdEntrada and x.qtEntrada > 0)")),
      qryCodigoLoteNome(this, QStringLiteral("select cdLote from tbLote where cdProduto = :pCdProduto "
                                             "and nmLote = :pNmLote"),
                        {{P("cdLote"), TTipoCampo::Inteiro}}),
      qryJuntarLote(this, sqlJuntar("tbEntradaConferenciaLote", "qtEntrada", nullptr, true)),
      qryDescartarLoteJunto(this, sqlDescartarJunto("tbEntradaConferenciaLote", nullptr)),
      qryMoverLote(this, QStringLiteral("update tbEntradaConferenciaLote set cdLote = :pCdLoteNovo, "
                                        "CdUsuarioAuth = case when CAST(:pCdUsuarioAuth AS INTEGER) = 0 "
                                        "then CdUsuarioAuth else CAST(:pCdUsuarioAuth AS INTEGER) end "
                                        "where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo")),
      qryJuntarSegregado(this, sqlJuntar("tbEntradaConferenciaSegregado", "qtSegregada", "cdSegregadoMotivo", false)),
      qryDescartarSegregadoJunto(this, sqlDescartarJunto("tbEntradaConferenciaSegregado", "cdSegregadoMotivo")),
      qryMoverSegregado(this, QStringLiteral("update tbEntradaConferenciaSegregado set cdLote = :pCdLoteNovo "
                                             "where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo")),
      qryJuntarDevolucao(this, sqlJuntar("tbEntradaConferenciaDevolucao", "qtDevolvida", "cdDevolucaoMotivo", false)),
      qryDescartarDevolucaoJunto(this, sqlDescartarJunto("tbEntradaConferenciaDevolucao", "cdDevolucaoMotivo")),
      qryMoverDevolucao(this, QStringLiteral("update tbEntradaConferenciaDevolucao set cdLote = :pCdLoteNovo "
                                             "where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo")),
      // An operator who accepted both lots keeps one row: the earlier
      // expiry and the later minimum, the stricter record of the two.
      qryJuntarValidadeMinima(this, QStringLiteral(
          "insert into tbEntradaLoteValidadeMinima (cdEntrada, cdLote, cdUsuario, dtVencimento, dtValidadeMinima) "
          "select cdEntrada, CAST(:pCdLoteNovo AS INTEGER), cdUsuario, dtVencimento, dtValidadeMinima "
          "from tbEntradaLoteValidadeMinima where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo "
          "on conflict (cdEntrada, cdLote, cdUsuario) do update set "
          "dtVencimento = case when excluded.dtVencimento < tbEntradaLoteValidadeMinima.dtVencimento "
          " then excluded.dtVencimento else tbEntradaLoteValidadeMinima.dtVencimento end, "
          "dtValidadeMinima = case when excluded.dtValidadeMinima > tbEntradaLoteValidadeMinima.dtValidadeMinima "
          " then excluded.dtValidadeMinima else tbEntradaLoteValidadeMinima.dtValidadeMinima end")),
      qryDescartarValidadeMinimaAntiga(this, QStringLiteral("delete from tbEntradaLoteValidadeMinima "
                                                            "where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo")),
      qryAutorizarLote(this, QStringLiteral("update tbEntradaConferenciaLote set CdUsuarioAuth = :pCdUsuarioAuth "
                                            "where cdEntrada = :pCdEntrada and cdLote = :pCdLote"))
{
}

void spProcessarEntradasRetorno(int pCdEntrada, int pCdUsuario)
{
    auto &q = dm().qryProcessarEntradasRetorno;
    q.param(QStringLiteral("pCdEntrada"), pCdEntrada).param(QStringLiteral("pCdUsuario"), pCdUsuario);
    q.executar();
}

// ---------------------------------------------------------------------------
// Object

TEntrada::TEntrada() : FStatus(std::make_unique<TEntradaStatus>()), FImpressao(std::make_unique<TImpressaoStatus>())
{
}

TEntrada::~TEntrada() = default;

TFornecedor *TEntrada::Fornecedor()
{
    if (!FFornecedor && FCodigoFornecedor >= 0)
        FFornecedor = TFornecedor::PegarFornecedor(FCodigoFornecedor);
    return FFornecedor.get();
}

TEntradaTipo *TEntrada::Tipo()
{
    if (!FTipo && FCodigoTipo > 0)
        FTipo = TEntradaTipo::PegarTipo(FCodigoTipo);
    return FTipo.get();
}

void TEntrada::setTipo(std::unique_ptr<TEntradaTipo> v)
{
    FTipo = std::move(v);
    FCodigoTipo = FTipo ? FTipo->Codigo() : 0;
}

void TEntrada::setMotivoSegregado(std::unique_ptr<TSegregadoMotivo> v)
{
    FMotivoSegregado = std::move(v);
}

std::unique_ptr<TEntrada> TEntrada::PegarEntrada(const QString &pCodigo)
{
    bool ok = false;
    const int codigo = pCodigo.trimmed().toInt(&ok);
    if (!ok)
        throw EColetor(QStringLiteral("Código da Entrada inválido!"));
    auto &q = dm().qryPegar;
    q.param(QStringLiteral("pCdEntrada"), codigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Entrada não encontrada!"));

    auto e = std::make_unique<TEntrada>();
    e->FCodigo = static_cast<int>(p.inteiro(0, u"cdEntrada"));
    e->FData = p.dataHora(0, u"dtEntrada");
    e->FNotaFiscal = p.texto(0, u"nrNotaFiscal");
    e->FDataNotaFiscal = p.dataHora(0, u"dtNotaFiscal");
    e->FDataConferencia = p.dataHora(0, u"dtConferencia");
    e->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdEntradaStatus")));
    e->FStatus->setNome(p.texto(0, u"nmEntradaStatus"));
    e->FImpressao->setCodigo(static_cast<int>(p.inteiro(0, u"cdImpressaoStatus")));
    e->FImpressao->setNome(p.texto(0, u"nmImpressaoStatus"));
    if (const int motivo = static_cast<int>(p.inteiro(0, u"cdSegregadoMotivo")); motivo != 0) {
        auto m = std::make_unique<TSegregadoMotivo>();
        m->setCodigo(motivo);
        m->setNome(p.texto(0, u"nmSegregadoMotivo"));
        e->FMotivoSegregado = std::move(m);
    }
    if (!EhNulo(p.valor(0, u"DtChegadaCarga")))
        e->FDtChegadaCarga = p.dataHora(0, u"DtChegadaCarga").date();
    e->FHrChegadaCarga = p.texto(0, u"HrChegadaCarga");
    e->FChegaCarga = p.dataHora(0, u"ChegaCarga");
    e->FTpMarcacao = static_cast<int>(p.inteiro(0, u"TpMarcacao"));
    e->FInicioConferencia = p.dataHora(0, u"DtConfIni");
    e->FFinalConferencia = p.dataHora(0, u"DtConfFin");
    e->FCodigoTipo = static_cast<int>(p.inteiro(0, u"cdEntradaTipo"));
    e->FCodigoTipoGravado = e->FCodigoTipo;
    e->FCodigoFornecedor = static_cast<int>(p.inteiro(0, u"cdFornecedor"));
    return e;
}

TDataPacket TEntrada::PesquisarColetor(const QString &pCodigo, const QString &pDataEntrada, const QString &pNotaFiscal,
                                       const QString &pDataNotaFiscal, const QString &pCodigoFornecedor,
                                       const QString &pFornecedor, const QString &pCodigoEntradaTipo,
                                       const QString &pCodigoEntradaStatus, const QString &pCodigoImpressaoStatus,
                                       const QString &pCodigoProduto)
{
    QString codigo = pCodigo.trimmed(), notaFiscal = pNotaFiscal.trimmed();
    QString dataEntrada = pDataEntrada.trimmed(), dataNotaFiscal = pDataNotaFiscal.trimmed();
    // A code or an invoice number names the receiving: the dates go.
    if (!codigo.isEmpty() || !notaFiscal.isEmpty()) {
        dataEntrada.clear();
        dataNotaFiscal.clear();
    }
    // The status and print-status criteria do not filter: only open
    // receivings are ever listed.
    Q_UNUSED(pCodigoEntradaStatus);
    Q_UNUSED(pCodigoImpressaoStatus);
    QString fornecedor = pCodigoFornecedor, nomeFornecedor = pFornecedor.trimmed(), tipo = pCodigoEntradaTipo,
            produto = pCodigoProduto;
    for (QString *t : {&codigo, &fornecedor, &tipo, &produto})
        WildcardIfEmpty(*t);
    const QString dtEntrada = dataEntrada.isEmpty()
                                  ? QStringLiteral("%")
                                  : ParseDate(dataEntrada, QStringLiteral("Data da Entrada")).toString(QStringLiteral("yyyy-MM-dd"));
    const QString dtNotaFiscal =
        dataNotaFiscal.isEmpty()
            ? QStringLiteral("%")
            : ParseDate(dataNotaFiscal, QStringLiteral("Data da Nota Fiscal")).toString(QStringLiteral("yyyy-MM-dd"));

    auto &q = dm().QryPesquisarColetor;
    q.param(QStringLiteral("pCdEntrada"), codigo)
        .param(QStringLiteral("pDtEntrada"), dtEntrada)
        .param(QStringLiteral("pNrNotaFiscal"), QStringLiteral("%") + notaFiscal)
        .param(QStringLiteral("pDtNotaFiscal"), dtNotaFiscal)
        .param(QStringLiteral("pCdFornecedor"), fornecedor)
        .param(QStringLiteral("pNmFornecedor"), QStringLiteral("%") + nomeFornecedor + QStringLiteral("%"))
        .param(QStringLiteral("pCdEntradaTipo"), tipo)
        .param(QStringLiteral("pCdProduto"), produto);
    return q.abrir();
}

bool TEntrada::CheckControleSNGPC(int pCdEntrada, qint64 pCdProduto)
{
    auto &q = dm().QryCheckControleSNGPC;
    q.param(QStringLiteral("pCdEntrada"), pCdEntrada).param(QStringLiteral("pCdProduto"), pCdProduto);
    return !q.abrir().vazio();
}

// ---------------------------------------------------------------------------
// Lists

TDataPacket TEntrada::ListarProdutos()
{
    auto &q = dm().qryListarProdutos;
    q.param(QStringLiteral("pCdEntrada"), FCodigo);
    return q.abrir();
}

TDataPacket TEntrada::ListarLotes(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarLotes;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarSegregados(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarSegregados;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarDevolvidos(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarDevolvidos;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarProdutoLote()
{
    auto &q = dm().QryListarProdutoLote;
    q.param(QStringLiteral("pCdEntrada"), FCodigo);
    return q.abrir();
}

// ---------------------------------------------------------------------------
// Guard

void TEntrada::RecusarEscrita()
{
    auto &e = dm().qryEstadoEntrada;
    e.param(QStringLiteral("pCdEntrada"), FCodigo);
    const TDataPacket estado = e.abrir();
    if (estado.vazio())
        throw EColetor(QStringLiteral("Entrada não encontrada!"));
    if (estado.inteiro(0, u"cdEntradaStatus") != TEntradaStatus::Aberta)
        throw EColetor(MensagemJaSalva);
    throw EColetor(MensagemTipoAlterado);
}

void TEntrada::Travar()
{
    // Under read committed two terminals would both pass a status check
    // read before their writes; the update holds the row until commit, so
    // the second waits and then sees the first one's outcome.
    auto &q = dm().qryTravarEntrada;
    q.param(QStringLiteral("pCdEntrada"), FCodigo).param(QStringLiteral("pCdEntradaTipo"), FCodigoTipoGravado);
    if (q.executar() != 1)
        RecusarEscrita();
}

// ---------------------------------------------------------------------------
// Conference

void TEntrada::VerificarProduto(qint64 pCodigoProduto, int &pDivergente, const QString &mensagem)
{
    const TDataPacket produtos = ListarProdutos();
    for (int i = 0; i < produtos.quantidade(); ++i) {
        if (produtos.inteiro(i, u"cdProduto") == pCodigoProduto) {
            pDivergente = static_cast<int>(produtos.inteiro(i, u"qtDivergente"));
            return;
        }
    }
    throw EColetor(mensagem);
}

void TEntrada::AtualizarQuantidades(qint64 pCodigoProduto)
{
    TdmEntrada &d = dm();
    d.qryAtualizarQuantidades.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .executar();
    d.qryAtualizarInicioConferencia.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pDtHoje"), hoje())
        .param(QStringLiteral("pHrAgora"), horaAgora())
        .executar();
}

void TEntrada::ConferirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade,
                            TTipoAcao pAcao, int pCdUsuarioAuth)
{
    if (pQuantidade < 0)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade do lote não pode ser menor que zero."));
    EmTransacaoParticipante([&] {
        Travar();
        GravarLote(pCodigoProduto, pCodigoLote, pCodigoUsuario, pQuantidade, pAcao, pCdUsuarioAuth);
    });
}

void TEntrada::GravarLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade,
                          TTipoAcao pAcao, int pCdUsuarioAuth)
{
    if (pQuantidade < 0)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade do lote não pode ser menor que zero."));
    int divergente = 0;
    VerificarProduto(pCodigoProduto, divergente,
                     QStringLiteral("Produto inválido!\r\nO produto selecionado foi removido desta Entrada."));
    // In 64 bits: a count near the 32-bit limit added to the lot's must not
    // wrap round and pass the check.
    qint64 permitido = divergente;
    qint64 testada = pQuantidade;
    const TDataPacket lotes = ListarLotes(pCodigoProduto, 0);
    if (const int i = linhaDoLote(lotes, pCodigoLote); i >= 0) {
        const qint64 noLote = lotes.inteiro(i, u"qtEntrada");
        permitido += noLote;
        if (pAcao == taSomar)
            testada += noLote;
    }
    if (permitido < testada)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade total dos Lotes está acima da quantidade do Produto."));

    TdmEntrada &d = dm();
    if (pAcao == taSubstituir)
        d.qryConferirLoteSubstituir.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .executar();
    d.qryConferirLote.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdLote"), pCodigoLote)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pQtEntrada"), pQuantidade)
        .param(QStringLiteral("pDtHoje"), hoje())
        .param(QStringLiteral("pHrAgora"), horaAgora())
        .param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth)
        .executar();
    AtualizarQuantidades(pCodigoProduto);
}

void TEntrada::ConferirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                 int pQuantidade, TTipoAcao pAcao)
{
    ConferirMotivo(true, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
}

void TEntrada::ConferirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                 int pQuantidade, TTipoAcao pAcao)
{
    ConferirMotivo(false, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
}

void TEntrada::ConferirMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario,
                              int pCodigoMotivo, int pQuantidade, TTipoAcao pAcao)
{
    if (pQuantidade <= 0)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero."));
    EmTransacaoParticipante([&] {
        Travar();
        GravarMotivo(pSegregado, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
    });
}

void TEntrada::AcrescentarSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                    int pQuantidade)
{
    if (pQuantidade <= 0)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero."));
    EmTransacaoParticipante([&] {
        // Read under the guard: a second entry waits for the first one's sum.
        Travar();
        const TDataPacket lista = ListarSegregados(pCodigoProduto, pCodigoUsuario);
        qint64 atual = 0;
        if (const int i = linhaDoLote(lista, pCodigoLote, QStringLiteral("cdSegregadoMotivo"), pCodigoMotivo); i >= 0)
            atual = lista.inteiro(i, u"qtSegregada");
        // No product holds more than 32 bits of units: the sum must not wrap.
        if (atual + pQuantidade > MaxInteiro32)
            throw EColetor(QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da "
                                          "quantidade do Produto."));
        GravarMotivo(true, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo,
                     static_cast<int>(atual + pQuantidade), taSomar);
    });
}

void TEntrada::GravarMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario,
                            int pCodigoMotivo, int pQuantidade, TTipoAcao pAcao)
{
    if (pQuantidade <= 0)
        throw EColetor(QStringLiteral(
            "Quantidade do Lote inválida!\r\nA quantidade do lote deve ser maior do que zero."));
    // The two kinds differ in their texts only by the line break.
    const QString quebra = pSegregado ? QStringLiteral("\r") : QStringLiteral("\r\n");
    const QString campoMotivo = pSegregado ? QStringLiteral("cdSegregadoMotivo") : QStringLiteral("cdDevolucaoMotivo");
    const QString campoQuantidade = pSegregado ? QStringLiteral("qtSegregada") : QStringLiteral("qtDevolvida");
    const QString parametroMotivo = QLatin1Char('p') + campoMotivo.at(0).toUpper() + campoMotivo.mid(1);
    const QString parametroQuantidade = QLatin1Char('p') + campoQuantidade.at(0).toUpper() + campoQuantidade.mid(1);

    int permitido = 0;
    VerificarProduto(pCodigoProduto, permitido,
                     QStringLiteral("Produto inválido!") + quebra
                         + QStringLiteral("O produto selecionado foi removido desta Entrada."));
    const int usuarioLista = pAcao == taSomar ? pCodigoUsuario : 0;
    const TDataPacket lista = pSegregado ? ListarSegregados(pCodigoProduto, usuarioLista)
                                         : ListarDevolvidos(pCodigoProduto, usuarioLista);
    if (const int i = linhaDoLote(lista, pCodigoLote, campoMotivo, pCodigoMotivo); i >= 0)
        permitido += static_cast<int>(lista.inteiro(i, campoQuantidade));
    if (permitido < pQuantidade)
        throw EColetor(QStringLiteral("Quantidade do Lote inválida!") + quebra
                       + QStringLiteral("A quantidade total dos Lotes está acima da quantidade do Produto."));

    TdmEntrada &d = dm();
    if (pAcao == taSubstituir)
        (pSegregado ? d.qryConferirSegregadoSubstituir : d.qryConferirDevolucaoSubstituir)
            .param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(parametroMotivo, pCodigoMotivo)
            .executar();
    (pSegregado ? d.qryConferirSegregado : d.qryConferirDevolucao)
        .param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdLote"), pCodigoLote)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(parametroMotivo, pCodigoMotivo)
        .param(parametroQuantidade, pQuantidade)
        .executar();
    AtualizarQuantidades(pCodigoProduto);
}

void TEntrada::ConferirLoteAbaixoValidadeMinima(int pCodigoLote, int pCodigoUsuario, const QDate &pDataVencimento,
                                                const QDate &pDataValidadeMinima)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryConferirLoteAbaixoValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pDtVencimento"), pDataVencimento.toString(QStringLiteral("yyyy-MM-dd")))
            .param(QStringLiteral("pDtValidadeMinima"), pDataValidadeMinima.toString(QStringLiteral("yyyy-MM-dd")))
            .executar();
    });
}

void TEntrada::ExcluirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario)
{
    EmTransacaoParticipante([&] {
        Travar();
        TdmEntrada &d = dm();
        for (TComando *q : {&d.qryExcluirLoteConferencia, &d.qryExcluirLoteFinal})
            q->param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLote"), pCodigoLote)
                .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
                .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

void TEntrada::ExcluirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryExcluirSegregado.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pCdSegregadoMotivo"), pCodigoMotivo)
            .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

void TEntrada::ExcluirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryExcluirDevolucao.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pCdDevolucaoMotivo"), pCodigoMotivo)
            .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

void TEntrada::LimparConferencia()
{
    EmTransacaoParticipante([&] {
        Travar();
        Limpar();
    });
}

void TEntrada::Limpar()
{
    // After a finish (status 2) only the working rows go: the product
    // totals stay as the conference left them.
    TdmEntrada &d = dm();
    for (TComando *q : {&d.qryLimparConferenciaLote, &d.qryLimparConferenciaSegregado, &d.qryLimparConferenciaDevolucao,
                        &d.qryLimparValidadeMinimaAberta, &d.qryZerarProdutosAberta})
        q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
}

std::unique_ptr<TLote> TEntrada::LocalizarLote(TProduto &pProduto, int pCodigoUsuario, const QString &pLote,
                                               const QString &pDataVencimento)
{
    const int controle = pProduto.Controle().Codigo();
    const QString nome = controle == 2 || controle == 3
                             ? ParseDate(pDataVencimento, QStringLiteral("Data de Vencimento"))
                                   .toString(QStringLiteral("yyMMdd"))
                             : pLote.trimmed();
    const TDataPacket lotes = ListarLotes(pProduto.Codigo(), 0);
    for (int i = 0; i < lotes.quantidade(); ++i) {
        if (lotes.texto(i, u"nmLote") != nome)
            continue;
        auto lote = std::make_unique<TLote>();
        lote->setCodigo(static_cast<int>(lotes.inteiro(i, u"cdLote")));
        lote->setLote(nome);
        lote->setLoteAntigo(nome);
        lote->setDataFabricacao(lotes.dataHora(i, u"dtFabricacao").date());
        lote->setDataVencimento(lotes.dataHora(i, u"dtVencimento").date());
        lote->setProduto(TProduto::PegarProduto(QString::number(pProduto.Codigo())));
        return lote;
    }
    if (controle != 3)
        throw EColetor(QStringLiteral("Lote inválido!\rO Lote informado não faz parte desta Entrada ou foi removido."));

    // Without lot control the lot is generated, ten years ahead.
    const QDateTime agora = TPlataforma::atual().agora();
    auto lote = std::make_unique<TLote>();
    lote->setCodigo(0);
    lote->setDataFabricacao(agora.date());
    lote->setDataVencimento(agora.date().addMonths(120));
    lote->setLote(lote->DataVencimento().toString(QStringLiteral("yyMMdd")));
    lote->setProduto(TProduto::PegarProduto(QString::number(pProduto.Codigo())));
    EmTransacaoParticipante([&] {
        lote->Salvar();
        ConferirLote(pProduto.Codigo(), lote->Codigo(), pCodigoUsuario, 0, taSomar, 0);
    });
    return lote;
}

void TEntrada::UpdConferenciaLote(TLote &pLote, int pCdUsuarioAuth)
{
    const int antigo = pLote.Codigo();
    EmTransacaoParticipante([&] {
        Travar();
        TdmEntrada &d = dm();
        d.qryCodigoLoteNome.param(QStringLiteral("pCdProduto"), pLote.CodigoProduto())
            .param(QStringLiteral("pNmLote"), RemoveSpaces(pLote.Lote()));
        const int novo = static_cast<int>(d.qryCodigoLoteNome.escalar(0).toLongLong());
        if (antigo > 0 && novo > 0 && novo != antigo) {
            for (TComando *q : {&d.qryJuntarLote, &d.qryDescartarLoteJunto, &d.qryMoverLote, &d.qryJuntarSegregado,
                                &d.qryDescartarSegregadoJunto, &d.qryMoverSegregado, &d.qryJuntarDevolucao,
                                &d.qryDescartarDevolucaoJunto, &d.qryMoverDevolucao}) {
                q->param(QStringLiteral("pCdEntrada"), FCodigo)
                    .param(QStringLiteral("pCdLoteAntigo"), antigo)
                    .param(QStringLiteral("pCdLoteNovo"), novo);
                if (q == &d.qryJuntarLote || q == &d.qryMoverLote)
                    q->param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth);
                q->executar();
            }
            d.qryJuntarValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLoteAntigo"), antigo)
                .param(QStringLiteral("pCdLoteNovo"), novo)
                .executar();
            d.qryDescartarValidadeMinimaAntiga.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLoteAntigo"), antigo)
                .executar();
            pLote.Salvar();
            return;
        }
        pLote.Salvar();
        if (pCdUsuarioAuth != 0)
            d.qryAutorizarLote.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLote"), pLote.Codigo())
                .param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth)
                .executar();
    });
}

void TEntrada::CadastrarLote(TLote &pLote, int pCodigoUsuario, int pCdUsuarioAuth)
{
    EmTransacaoParticipante([&] {
        Travar();
        pLote.Salvar();
        GravarLote(pLote.CodigoProduto(), pLote.Codigo(), pCodigoUsuario, 0, taSomar, pCdUsuarioAuth);
    });
}

void TEntrada::AlterarTipoEntrada(int pCodigoTipo)
{
    EmTransacaoParticipante([&] { GravarTipo(pCodigoTipo); });
    FCodigoTipoGravado = pCodigoTipo;
}

void TEntrada::TrocarTipoLimpandoConferencia(int pCodigoTipo)
{
    // The conference of the old stock kind and the type go together: a
    // refused type change keeps the conference.
    EmTransacaoParticipante([&] {
        Travar();
        Limpar();
        GravarTipo(pCodigoTipo);
    });
    FCodigoTipoGravado = pCodigoTipo;
}

void TEntrada::GravarTipo(int pCodigoTipo)
{
    auto &q = dm().qryAlterarTipoEntrada;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdEntradaTipoNovo"), pCodigoTipo)
        .param(QStringLiteral("pCdEntradaTipo"), FCodigoTipoGravado);
    if (q.executar() != 1)
        RecusarEscrita();
}

// ---------------------------------------------------------------------------
// Finishing

void TEntrada::Salvar(THistorico &pHistorico)
{
    const int usuario = pHistorico.CodigoUsuario();
    const QString descricao = QStringLiteral("TEntrada.Salvar");
    // The finish's log lines go to the database together at its end.
    TLogWMSLote lote;
    TLogWMS::RegistrarLogInicioMetodo(descricao, QStringLiteral("CdEntrada: ") + QString::number(FCodigo), usuario);
    try {
        EmTransacaoPropria([&] {
            // First of all: a second terminal finishing the same receiving
            // waits here and is then refused, so the goods are booked once.
            Travar();
            // A type chosen on the screen (same stock kind) is stored with
            // the finish, or not at all.
            if (Tipo() && Tipo()->Codigo() != FCodigoTipoGravado)
                GravarTipo(Tipo()->Codigo());
            SalvarProdutos(usuario, ValidarDados(usuario));
            SalvarEntrada(usuario);
            TdmEntrada &d = dm();
            d.qryLimparLotesValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo).executar();
            // The working rows go; what Limpar does besides touches only an
            // open receiving, and this one is finished now.
            for (TComando *q : {&d.qryLimparConferenciaLote, &d.qryLimparConferenciaSegregado,
                                &d.qryLimparConferenciaDevolucao})
                q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
            pHistorico.setCodigoRegistro(FCodigo);
            pHistorico.setObservacao(QStringLiteral("Registro de Entrada"));
            pHistorico.Salvar();
        });
    } catch (const EColetor &e) {
        TLogWMS::RegistrarLogExcecao(descricao, e.mensagem(), usuario);
        throw;
    }
    if (Tipo())
        FCodigoTipoGravado = Tipo()->Codigo();
    FStatus->setCodigo(TEntradaStatus::Conferida);
    FImpressao->setCodigo(TImpressaoStatus::AguardandoImpressao);
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), usuario);
}

TDataPacket TEntrada::ValidarDados(int pCodigoUsuario)
{
    TDataPacket produtos;
    const QString descricao = QStringLiteral("TEntrada.ValidarDados");
    TEntradaTipo *tipo = Tipo();
    if (!tipo)
        throw EColetor(QStringLiteral("Tipo de Entrada não encontrado!"));
    const int conferencia = tipo->TipoConferencia().Codigo();
    const int estoque = tipo->Estoque().Codigo();
    TLogWMS::RegistrarLogInicioMetodo(descricao,
                                      QStringLiteral("Self.Tipo.TipoConferencia.Codigo = %1\r\nSelf.Tipo.Estoque.Codigo = %2")
                                          .arg(conferencia)
                                          .arg(estoque),
                                      pCodigoUsuario);
    if (conferencia != TEntradaTipoConferencia::SemConferencia) {
        TLogWMS::RegistrarLog(descricao, QStringLiteral("Self.Tipo.TipoConferencia.Codigo <> 3"), pCodigoUsuario);
        produtos = ListarProdutos();
        bool divergente = false;
        for (int i = 0; i < produtos.quantidade() && !divergente; ++i)
            divergente = produtos.inteiro(i, u"qtDivergente") != 0;
        if (divergente) {
            TLogWMS::RegistrarLog(descricao, QStringLiteral("vlProdutos.IsEmpty = False"), pCodigoUsuario);
            throw EColetor(QStringLiteral(
                "Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada"));
        }
        TLogWMS::RegistrarLog(descricao, QStringLiteral("else, vlProdutos.IsEmpty <> False"), pCodigoUsuario);
    }
    if (estoque == TEstoqueTipo::PickingDevLoja) {
        auto &q = dm().qryProdutosSemPicking;
        q.param(QStringLiteral("pCdEntrada"), FCodigo);
        if (!q.abrir().vazio())
            throw EColetor(QStringLiteral("Produtos sem Endereço de Picking."));
    }
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), pCodigoUsuario);
    return produtos;
}

void TEntrada::SalvarProdutos(int pCodigoUsuario, TDataPacket pProdutos)
{
    // The list the validation read, inside the same transaction.
    const TDataPacket produtos = pProdutos.campos().isEmpty() ? ListarProdutos() : std::move(pProdutos);
    const bool semConferencia = Tipo()->TipoConferencia().Codigo() == TEntradaTipoConferencia::SemConferencia;
    for (int i = 0; i < produtos.quantidade(); ++i) {
        const qint64 produto = produtos.inteiro(i, u"cdProduto");
        if (semConferencia)
            ConferirFaturados(produto, pCodigoUsuario);
        SalvarLotesProduto(produto, pCodigoUsuario);
        SalvarSegregadosProduto(produto, pCodigoUsuario);
        SalvarDevolucoesProduto(produto, pCodigoUsuario);
    }
    SalvarLinhasFinais();
}

void TEntrada::SalvarLinhasFinais()
{
    // Once for the receiving, not per product: each product's movements
    // read only its own lots, so the order does not change what they see.
    TdmEntrada &d = dm();
    for (TComando *q : {&d.qrySalvarLoteExcluir, &d.qrySalvarLoteCopiar, &d.qrySalvarSegregadoExcluir,
                        &d.qrySalvarSegregadoCopiar, &d.qrySalvarDevolucaoExcluir, &d.qrySalvarDevolucaoCopiar})
        q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
}

void TEntrada::ConferirFaturados(qint64 pCodigoProduto, int pCodigoUsuario)
{
    // Every invoiced lot is booked with its invoiced quantity; a lot that
    // holds conference rows without an invoice line gets 0.
    auto &q = dm().qryListarLotesFaturados;
    q.param(QStringLiteral("pCdEntrada"), FCodigo).param(QStringLiteral("pCdProduto"), pCodigoProduto);
    const TDataPacket faturados = q.abrir();
    if (faturados.vazio())
        throw EColetor(QStringLiteral("Produto sem Lotes na Nota Fiscal!\rO Produto %1 não tem lotes faturados nesta Entrada.")
                           .arg(pCodigoProduto));
    QMap<int, int> quantidades;
    const TDataPacket listados = ListarLotes(pCodigoProduto, 0);
    for (int i = 0; i < listados.quantidade(); ++i)
        quantidades.insert(static_cast<int>(listados.inteiro(i, u"cdLote")), 0);
    for (int i = 0; i < faturados.quantidade(); ++i) {
        if (EhNulo(faturados.valor(i, u"cdLote")))
            throw EColetor(QStringLiteral("Lote não cadastrado!\rO Lote %1 do Produto %2 não está cadastrado.")
                               .arg(faturados.texto(i, u"nmLote"), QString::number(pCodigoProduto)));
        quantidades.insert(static_cast<int>(faturados.inteiro(i, u"cdLote")),
                           static_cast<int>(faturados.inteiro(i, u"qtNotaFiscal")));
    }
    const int estoque = Tipo()->Estoque().Codigo();
    const int motivo = FMotivoSegregado ? FMotivoSegregado->Codigo() : 0;
    for (auto it = quantidades.cbegin(); it != quantidades.cend(); ++it) {
        switch (estoque) {
        case TEstoqueTipo::Espera:
        case TEstoqueTipo::CrossDocking:
        case TEstoqueTipo::PickingDevLoja:
            GravarLote(pCodigoProduto, it.key(), pCodigoUsuario, it.value(), taSubstituir, 0);
            break;
        case TEstoqueTipo::Segregado:
            GravarMotivo(true, pCodigoProduto, it.key(), pCodigoUsuario, motivo, it.value(), taSubstituir);
            break;
        default:
            break;
        }
    }
}

namespace {
struct TPicking
{
    int codigo = 0;
    QString nome;
};

TPicking pickingDoProduto(qint64 produto)
{
    auto &q = dm().qryPickingProduto;
    q.param(QStringLiteral("pCdProduto"), produto);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return {};
    return {static_cast<int>(p.inteiro(0, u"cdEndereco")), p.texto(0, u"nmEndereco")};
}

// The product's picking address, read inside the finishing transaction.
TPicking pickingObrigatorio(qint64 produto)
{
    const TPicking picking = pickingDoProduto(produto);
    if (picking.codigo <= 0)
        throw EColetor(QStringLiteral("Produtos sem Endereço de Picking."));
    return picking;
}

// Where the goods of the receiving's stock kind stand before segregation
// or return: kind and text.
void origemPorEstoque(TMovimentacao &mov, int estoque)
{
    switch (estoque) {
    case TEstoqueTipo::Espera:
    case TEstoqueTipo::Segregado:
        mov.EstoqueOrigem().setCodigo(TEstoqueTipo::Espera);
        mov.setOrigem(QStringLiteral("Área de Espera"));
        break;
    case TEstoqueTipo::CrossDocking:
        mov.EstoqueOrigem().setCodigo(TEstoqueTipo::CrossDocking);
        mov.setOrigem(QStringLiteral("Cross Docking"));
        break;
    default:
        break;
    }
}
} // namespace

void TEntrada::SalvarLotesProduto(qint64 pCodigoProduto, int pCodigoUsuario)
{
    const int estoque = Tipo()->Estoque().Codigo();
    const TDataPacket lotes = ListarLotes(pCodigoProduto, 0);
    for (int i = 0; i < lotes.quantidade(); ++i) {
        const int quantidade = static_cast<int>(lotes.inteiro(i, u"qtEntrada") + lotes.inteiro(i, u"qtDevolvida")
                                                + lotes.inteiro(i, u"qtSegregada"));
        if (quantidade <= 0)
            continue;
        TMovimentacao mov;
        mov.Tipo().setCodigo(TMovimentacaoTipo::Entrada);
        mov.setQtdMovimentada(quantidade);
        mov.setCodigoLote(static_cast<int>(lotes.inteiro(i, u"cdLote")));
        mov.setCodigoUsuario(pCodigoUsuario);
        mov.EstoqueOrigem().setCodigo(TEstoqueTipo::Nenhum);
        mov.setOrigem(QStringLiteral("Entrada n.: ") + QString::number(FCodigo));
        switch (estoque) {
        case TEstoqueTipo::Espera:
        case TEstoqueTipo::Segregado:
            mov.EstoqueDestino().setCodigo(TEstoqueTipo::Espera);
            mov.setDestino(QStringLiteral("Área de Espera"));
            break;
        case TEstoqueTipo::CrossDocking:
            mov.EstoqueDestino().setCodigo(TEstoqueTipo::CrossDocking);
            mov.setDestino(QStringLiteral("Cross Docking"));
            break;
        case TEstoqueTipo::PickingDevLoja: {
            const TPicking picking = pickingObrigatorio(pCodigoProduto);
            mov.EstoqueDestino().setCodigo(TEstoqueTipo::PickingDevLoja);
            mov.setCodigoEnderecoDestino(picking.codigo);
            mov.setDestino(QStringLiteral("Picking(Dev Loja) ") + picking.nome);
            break;
        }
        default:
            mov.EstoqueDestino().setCodigo(TEstoqueTipo::Nenhum);
            break;
        }
        mov.Salvar();
    }
}

void TEntrada::SalvarSegregadosProduto(qint64 pCodigoProduto, int pCodigoUsuario)
{
    SalvarSaidasProduto(pCodigoProduto, pCodigoUsuario,
                        {ListarSegregados(pCodigoProduto, 0), QStringLiteral("cdSegregadoMotivo"),
                         QStringLiteral("qtSegregada"), TEstoqueTipo::Segregado, QStringLiteral("Segregado"),
                         QStringLiteral("Picking"), false});
}

void TEntrada::SalvarDevolucoesProduto(qint64 pCodigoProduto, int pCodigoUsuario)
{
    SalvarSaidasProduto(pCodigoProduto, pCodigoUsuario,
                        {ListarDevolvidos(pCodigoProduto, 0), QStringLiteral("cdDevolucaoMotivo"),
                         QStringLiteral("qtDevolvida"), TEstoqueTipo::Nenhum, QStringLiteral("Devolução"),
                         QStringLiteral("Picking (Dev Loja) "), true});
}

void TEntrada::SalvarSaidasProduto(qint64 pCodigoProduto, int pCodigoUsuario, const TSaidas &saidas)
{
    // Everything conferred of a lot entered the receiving's stock place; the
    // segregated and returned parts leave it again.
    const int estoque = Tipo()->Estoque().Codigo();
    const TDataPacket &lista = saidas.lista;
    for (int i = 0; i < lista.quantidade(); ++i) {
        const int quantidade = static_cast<int>(lista.inteiro(i, saidas.campoQuantidade));
        if (quantidade <= 0)
            continue;
        TMovimentacao mov;
        mov.Tipo().setCodigo(TMovimentacaoTipo::Saida);
        mov.setCodigoLote(static_cast<int>(lista.inteiro(i, u"cdLote")));
        mov.setCodigoMotivo(static_cast<int>(lista.inteiro(i, saidas.campoMotivo)));
        mov.setCodigoUsuario(pCodigoUsuario);
        origemPorEstoque(mov, estoque);
        if (estoque == TEstoqueTipo::PickingDevLoja) {
            // The picking address goes in the destination address, where the
            // movement model reads the origin of kind 6.
            const TPicking picking = pickingObrigatorio(pCodigoProduto);
            mov.EstoqueOrigem().setCodigo(TEstoqueTipo::PickingDevLoja);
            mov.setCodigoEnderecoDestino(picking.codigo);
            mov.setOrigem(saidas.origemPicking + (saidas.nomePicking ? picking.nome : QString()));
        }
        mov.EstoqueDestino().setCodigo(saidas.destino);
        mov.setDestino(saidas.textoDestino);
        mov.setQtdMovimentada(quantidade);
        mov.Salvar();
    }
}

void TEntrada::SalvarEntrada(int pCodigoUsuario)
{
    const QString descricao = QStringLiteral("TEntrada.SalvarEntrada");
    TLogWMS::RegistrarLogInicioMetodo(descricao,
                                      QStringLiteral("Self.Codigo = %1\r\nSelf.Tipo.Codigo = %2\r\npCodigoUsuario = %3")
                                          .arg(FCodigo)
                                          .arg(Tipo()->Codigo())
                                          .arg(pCodigoUsuario),
                                      pCodigoUsuario);
    TdmEntrada &d = dm();
    d.qrySalvarEntrada.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdEntradaTipo"), Tipo()->Codigo())
        .param(QStringLiteral("pCdEntradaStatus"), TEntradaStatus::Conferida)
        .param(QStringLiteral("pCdSegregadoMotivo"), FMotivoSegregado ? FMotivoSegregado->Codigo() : 0)
        .executar();
    d.qryIntegracaoEntradaRetorno.param(QStringLiteral("pCdEntrada"), FCodigo).executar();
    spProcessarEntradasRetorno(FCodigo, pCodigoUsuario);
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), pCodigoUsuario);
}
