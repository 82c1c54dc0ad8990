/*
 * Builds the SQL text of every command of the receiving data module TdmEntrada, whose constructor
 * creates each TComando once from strings assembled by the helpers above it. The helpers compose:
 * sqlSoma sums a product's working rows, sqlTotaisProduto writes those sums into tbEntradaProduto,
 * and sqlProdutoConferido supplies the product row that guards each conference write. A conference
 * quantity is written in one of two ways. The first is a guarded insert whose follow-ups (other
 * operators' rows, totals) are separate commands. The second is a single PostgreSQL statement with
 * data-modifying WITH that returns how many rows it wrote. Finishing copies the working rows
 * (tbEntradaConferencia*) into the final tables, and sqlConcluirPg also deletes them in the same
 * statement.
 */
#include "entrada.h"

#include "comando.h"

namespace {

// Turns a Latin-1 column name into a QString, which keeps the constructor's field lists short.
QString P(const char *nome)
{
    return QString::fromLatin1(nome);
}

// A date column joined with its time-of-day text into one moment.
QString momento(const QString &data, const QString &hora)
{
    // For e.DtChegadaCarga and e.HrChegadaCarga the text is CAST(e.DtChegadaCarga AS VARCHAR(10))
    // || ' ' || COALESCE(e.HrChegadaCarga, '00:00:00'), so a missing time reads as midnight. A
    // null date makes the whole concatenation null under standard SQL, and qryPegar still tests
    // DtChegadaCarga for null before using it.
    return QStringLiteral("CAST(%1 AS VARCHAR(10)) || ' ' || COALESCE(%2, '00:00:00')").arg(data, hora);
}

// Adds the old lot's quantity into the new lot's row of the same operator
// (and reason).
QString sqlJuntar(const char *tabela, const char *quantidade, const char *motivo, bool autorizacao)
{
    const QString t = QString::fromLatin1(tabela);
    // The condition pairs a row of the updated table with a row of the old lot, alias o, of the
    // same receiving and operator. The updated row is referred to by the table's full name,
    // because the outer update has no alias. With a reason column, e.g. cdSegregadoMotivo, the
    // condition gains " and o.cdSegregadoMotivo =
    // tbEntradaConferenciaSegregado.cdSegregadoMotivo"; with nullptr that part is empty.
    const QString mesmo = QStringLiteral("o.cdEntrada = %1.cdEntrada and o.cdLote = :pCdLoteAntigo "
                                         "and o.cdUsuario = %1.cdUsuario%2")
                              .arg(t, motivo ? QStringLiteral(" and o.%1 = %2.%1").arg(QLatin1String(motivo), t)
                                             : QString());
    // The scalar subquery yields at most one row, because these tables are keyed on receiving, lot
    // and operator (and reason), as their on conflict clauses require. The exists guard leaves
    // untouched any new-lot row without an old counterpart; for such a row the subquery would give
    // null and erase the quantity. Example: operator 5 holds 10 in the new lot and 4 in the old
    // one, so the new row becomes 14. With autorizacao, a :pCdUsuarioAuth of 0 keeps the stored
    // authoriser, and any other value replaces it.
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
    // The match is sqlJuntar's, seen from the old row, so this removes exactly the rows that
    // sqlJuntar added in. It has to run after the join; run earlier, the join's exists would find
    // nothing and those quantities would be lost. A move of the old lot's remaining rows, such as
    // qryMoverLote, has to come after it, or the moved rows would clash with the new lot's rows of
    // the same key.
    return QStringLiteral("delete from %1 where cdEntrada = :pCdEntrada and cdLote = :pCdLoteAntigo "
                          "and exists (select 1 from %1 n where n.cdEntrada = %1.cdEntrada "
                          "and n.cdLote = :pCdLoteNovo and n.cdUsuario = %1.cdUsuario%2)")
        .arg(t, motivo ? QStringLiteral(" and n.%1 = %2.%1").arg(QLatin1String(motivo), t) : QString());
}

// The four lot columns start every lot list, and the list's own columns follow in the order given.
// This matches the select lists of qryListarLotes and sqlListaMotivo, which begin with cdLote,
// nmLote, dtFabricacao and dtVencimento.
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
    // Final and working rows are combined with union all, so an operator's rows in both tables add
    // up in the sum. The join to tbEntradaProduto drops lots of products that are not in the
    // receiving's list. FiltroUsuario goes in with an empty extra, so unlike the lot list, rows of
    // operator 0 appear only when the operator given is 0. Example: the segregated list is grouped
    // per lot and cdSegregadoMotivo, and ordered by lot name, then nmSegregadoMotivo.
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

// The product's working total of one kind (the product given as SQL).
QString sqlSoma(const char *tabela, const char *quantidade, const QString &produto = QStringLiteral(":pCdProduto"))
{
    // Only working rows count; final rows do not. The join to tbLote picks the product's lots.
    // When there are none, the subquery gives null rather than 0, sqlTotaisProduto stores that
    // null, and the listing queries read it back as 0 through COALESCE. The product defaults to
    // the bound :pCdProduto; sqlConferirFaturadosPg passes pr.cdProduto to correlate the sum with
    // each product row.
    return QStringLiteral("(select sum(c.%2) from %1 c inner join tbLote l on l.cdLote = c.cdLote "
                          "where c.cdEntrada = :pCdEntrada and l.cdProduto = %3)")
        .arg(QLatin1String(tabela), QLatin1String(quantidade), produto);
}

// The product's three totals, and the start of its conference stamped by
// its first change, on the rows `onde` picks (ep).
QString sqlTotaisProduto(const QString &entrada, const QString &segregada, const QString &devolvida,
                         const QString &onde)
{
    // The right-hand sides of an update read the row as it was, so HrInicio tests the old
    // DtConfIni. Both are stamped together on the first change and kept afterwards. Example: a
    // first write at 08:10 sets today's date and '08:10:00', and a later write at 09:00 leaves
    // both unchanged. The condition onde is appended after "where ", so each caller passes one.
    // The totals given may use ep, the alias of the updated row.
    return QStringLiteral("update tbEntradaProduto as ep set qtEntrada = %1, qtSegregada = %2, qtDevolvida = %3, "
                          "DtConfIni = COALESCE(DtConfIni, {DATA :pDtHoje}), HrInicio = case when DtConfIni is null "
                          "then CAST(:pHrAgora AS VARCHAR(8)) else HrInicio end where ")
               .arg(entrada, segregada, devolvida)
        + onde;
}

// The product of a single conference write, only when the write (w) was made.
const QString TotalDaEscrita = QStringLiteral(
    "cdEntrada = :pCdEntrada and cdProduto = :pCdProduto and exists (select 1 from w) returning cdProduto");

// What is still missing of the product (ep), in 64 bits: a count near the
// 32-bit limit added to a lot's must not wrap round and pass the check.
const QString SqlDivergente = QStringLiteral(
    "CAST(COALESCE(ep.qtNotaFiscal, 0) AS BIGINT) - (CAST(COALESCE(ep.qtEntrada, 0) AS BIGINT) "
    "+ COALESCE(ep.qtSegregada, 0) + COALESCE(ep.qtDevolvida, 0))");

// The product of the receiving (ep, as its product list reads it) with
// the columns the checks below add; no row when it is not in the list.
QString sqlProdutoConferido(const QString &colunas)
{
    // Yields v with one row while the product is in the receiving and in vwProduto, and no row
    // otherwise. An insert ... select from it then writes nothing and raises no error for a
    // product outside the list. The added columns sit inside the subquery, where ep is in scope
    // for their correlations. The text ends after the alias v, and each caller follows it with its
    // own where clause on v's columns.
    return QStringLiteral("(select %1 as qtDivergente, %2 from tbEntradaProduto ep "
                          "inner join vwProduto p on p.cdProduto = ep.cdProduto "
                          "where ep.cdEntrada = :pCdEntrada and ep.cdProduto = :pCdProduto) v ")
        .arg(SqlDivergente, colunas);
}

// A lot quantity of the operator, written only when it fits: what is
// missing of the product plus what the lot holds (every operator, final
// and working rows) must cover the new quantity, and with an addition also
// what the lot holds. Replacing makes the operator's row a new one.
QString sqlConferirLote(bool substituir)
{
    // Everything the lot holds for this receiving: final and working rows of every operator. The
    // join to tbLote counts the lot only when it belongs to this product; otherwise qtLote is 0.
    const QString noLote = QStringLiteral(
        "COALESCE((select sum(x.qtEntrada) from (select cdLote, qtEntrada from tbEntradaLote "
        "where cdEntrada = :pCdEntrada and cdLote = :pCdLote union all select cdLote, qtEntrada "
        "from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada and cdLote = :pCdLote) x "
        "inner join tbLote l on l.cdLote = x.cdLote where l.cdProduto = ep.cdProduto), 0) as qtLote");
    // This handles a clash with the operator's own row of the lot. Replacing takes every value of
    // the new row, including the authoriser and the stamps, and clears PrintEan. Adding sums the
    // quantities, keeps the original start stamp and takes the new finish stamp. It also keeps the
    // stored authoriser when the new one is 0.
    const QString atualizar =
        substituir ? QStringLiteral("qtEntrada = excluded.qtEntrada, DtConfIni = excluded.DtConfIni, "
                                    "HrInicio = excluded.HrInicio, DtConfFin = excluded.DtConfFin, "
                                    "HrFinal = excluded.HrFinal, CdUsuarioAuth = excluded.CdUsuarioAuth, PrintEan = 0")
                   : QStringLiteral("qtEntrada = tbEntradaConferenciaLote.qtEntrada + excluded.qtEntrada, "
                                    "DtConfFin = excluded.DtConfFin, HrFinal = excluded.HrFinal, "
                                    "CdUsuarioAuth = case when excluded.CdUsuarioAuth = 0 "
                                    "then tbEntradaConferenciaLote.CdUsuarioAuth else excluded.CdUsuarioAuth end");
    // Replacing needs qtDivergente + qtLote >= q. Adding needs qtDivergente + qtLote >= q +
    // qtLote, that is qtDivergente >= q. Example: invoice 100 with 90 already counted (10 missing)
    // and 30 in the lot: a replacement up to 40 passes and 41 fails; an addition up to 10 passes
    // and 11 fails. A failed guard makes the select empty, so nothing is written and no error is
    // raised; only the number of rows written shows it.
    return QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, "
                          "DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) "
                          "select CAST(:pCdEntrada AS INTEGER), CAST(:pCdLote AS INTEGER), "
                          "CAST(:pCdUsuario AS INTEGER), CAST(:pQtEntrada AS INTEGER), {DATA :pDtHoje}, "
                          "CAST(:pHrAgora AS VARCHAR(8)), {DATA :pDtHoje}, CAST(:pHrAgora AS VARCHAR(8)), "
                          "CAST(:pCdUsuarioAuth AS INTEGER) from ")
        + sqlProdutoConferido(noLote)
        + QStringLiteral("where v.qtDivergente + v.qtLote >= CAST(:pQtEntrada AS BIGINT)%1 "
                         "on conflict (cdEntrada, cdLote, cdUsuario) do update set %2")
              .arg(substituir ? QString() : QStringLiteral(" + v.qtLote"), atualizar);
}

// On PostgreSQL a lot quantity and the product totals go in one statement
// (data-modifying WITH). Its parts see the rows as they were before it, so
// the product's entered total is worked out from them: the sum before,
// less what a replacement drops of the lot, plus the new quantity (when
// the lot is the product's; otherwise the sum is as it was).
QString sqlConferirLotePg(bool substituir)
{
    // The product's entered total as the working rows hold it before the statement.
    const QString soma = sqlSoma("tbEntradaConferenciaLote", "qtEntrada");
    // What every operator's working rows hold of this lot for this product. A replacement removes
    // all of it: the operator's row is overwritten and o deletes the others.
    const QString doLote = QStringLiteral(
        "COALESCE((select sum(c.qtEntrada) from tbEntradaConferenciaLote c inner join tbLote l "
        "on l.cdLote = c.cdLote where c.cdEntrada = :pCdEntrada and c.cdLote = :pCdLote "
        "and l.cdProduto = :pCdProduto), 0)");
    // Example: the sum before is 50 and the lot holds 12. Replacing with 20 gives 50 - 12 + 20 =
    // 58, and adding 20 gives 50 + 20 = 70. When the lot is not the product's, the sum goes in
    // without COALESCE, so it stays null when there are no rows.
    const QString entrada =
        QStringLiteral("case when exists (select 1 from tbLote l where l.cdLote = :pCdLote "
                       "and l.cdProduto = :pCdProduto) then COALESCE(%1, 0)%2 + CAST(:pQtEntrada AS INTEGER) "
                       "else %1 end")
            .arg(soma, substituir ? QStringLiteral(" - ") + doLote : QString());
    // w writes the lot row and returns its lot. o, for a replacement only, deletes the other
    // operators' rows of the lot. t rewrites the totals. Both o and t require that w wrote.
    // PostgreSQL runs every data-modifying part even though the final select reads only w, so
    // nrLinhas is 0 exactly when the guard or the product check stopped the write. o's condition
    // cdUsuario <> :pCdUsuario keeps it off the row that w writes.
    return QStringLiteral("with w as (") + sqlConferirLote(substituir) + QStringLiteral(" returning cdLote), ")
        + (substituir ? QStringLiteral("o as (delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
                                       "and cdLote = :pCdLote and cdUsuario <> :pCdUsuario "
                                       "and exists (select 1 from w) returning cdLote), ")
                      : QString())
        + QStringLiteral("t as (")
        + sqlTotaisProduto(entrada, sqlSoma("tbEntradaConferenciaSegregado", "qtSegregada"),
                           sqlSoma("tbEntradaConferenciaDevolucao", "qtDevolvida"), TotalDaEscrita)
        + QStringLiteral(") select (select count(*) from w) as nrLinhas");
}

// On PostgreSQL the invoiced lots of a receiving without item conference,
// all in one statement: each lot of every product (the invoiced ones with
// their invoice quantity, any other lot holding rows with 0) replaces the
// lot's working rows (of a segregated receiving: its segregated rows of the
// receiving's reason) with one row of the operator, and the product totals
// follow. Each lot is checked as a lot at a time would be, in the order of
// their codes: against what the product misses once the lots before it are
// written (the first against the totals as stored, the next ones against
// the totals as those writes leave them). Nothing is written unless every
// product passes; one row per lot (and per product without lots) comes
// back, in the order the products are conferred, with what each check found.
QString sqlConferirFaturadosPg(bool segregado)
{
    // One row per product of the receiving, with its invoice quantity and the totals stored in
    // tbEntradaProduto (qtGravada). The values are cast to BIGINT before adding, so large counts
    // do not wrap.
    const QString produtos = QStringLiteral(
        "select ep.cdProduto, p.nmProduto, "
        "CAST(COALESCE(ep.qtNotaFiscal, 0) AS BIGINT) as qtNota, "
        "CAST(COALESCE(ep.qtEntrada, 0) AS BIGINT) + COALESCE(ep.qtSegregada, 0) "
        "+ COALESCE(ep.qtDevolvida, 0) as qtGravada "
        "from tbEntradaProduto ep inner join vwProduto p on p.cdProduto = ep.cdProduto "
        "where ep.cdEntrada = :pCdEntrada");
    // Working-row totals correlated with each product row of pr instead of the bound :pCdProduto.
    auto soma = [](const char *tabela, const char *quantidade) {
        return sqlSoma(tabela, quantidade, QStringLiteral("pr.cdProduto"));
    };
    // For each product of pr, this lists every invoiced lot whose name matches a registered lot of
    // the product, with its invoice quantity. It also lists every lot holding rows of any kind,
    // final or working, with null. max ignores the nulls, so a lot that is both invoiced and
    // holding rows keeps its invoice quantity. A lot that only holds rows gets null, which a turns
    // into 0. The inner join with pr drops lots of products outside the receiving.
    const QString lotes = QStringLiteral(
        "select pr.cdProduto, x.cdLote, max(x.qtNota) as qtLote from pr inner join ("
        "select l.cdProduto, l.cdLote, pl.qtNotaFiscal as qtNota from tbEntradaProdutoLote pl "
        "inner join tbLote l on l.cdProduto = pl.cdProduto and l.nmLote = pl.nmLote "
        "where pl.cdEntrada = :pCdEntrada union all "
        "select l.cdProduto, u.cdLote, null from (select cdLote from tbEntradaLote where cdEntrada = :pCdEntrada "
        "union all select cdLote from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
        "union all select cdLote from tbEntradaSegregado where cdEntrada = :pCdEntrada "
        "union all select cdLote from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada "
        "union all select cdLote from tbEntradaDevolucao where cdEntrada = :pCdEntrada "
        "union all select cdLote from tbEntradaConferenciaDevolucao where cdEntrada = :pCdEntrada) u "
        "inner join tbLote l on l.cdLote = u.cdLote) x on x.cdProduto = pr.cdProduto "
        "group by pr.cdProduto, x.cdLote");
    // The rows a lot's quantity replaces: final and working, of the lot (and
    // of the reason).
    const char *final = segregado ? "tbEntradaSegregado" : "tbEntradaLote";
    const char *trabalho = segregado ? "tbEntradaConferenciaSegregado" : "tbEntradaConferenciaLote";
    // The quantity column shared by both tables of the kind: qtSegregada for the segregated
    // tables, qtEntrada for the lot tables.
    const char *quantidade = segregado ? "qtSegregada" : "qtEntrada";
    // For a segregated receiving, restricts the table alias f or w to the reason bound in
    // :pCdSegregadoMotivo; otherwise it adds nothing. Example: doMotivo('f') gives " and
    // f.cdSegregadoMotivo = :pCdSegregadoMotivo".
    auto doMotivo = [segregado](char tabela) {
        return segregado ? QStringLiteral(" and %1.cdSegregadoMotivo = :pCdSegregadoMotivo").arg(QLatin1Char(tabela))
                         : QString();
    };
    // Per lot: those rows of every operator, and the working ones and the
    // quantities of the lots before it.
    const QString porLote =
        QStringLiteral("select lo.cdProduto, lo.cdLote, COALESCE(lo.qtLote, 0) as qtLote, "
                       "COALESCE((select sum(f.%3) from %1 f where f.cdEntrada = :pCdEntrada "
                       "and f.cdLote = lo.cdLote%4), 0) as qtFinal, "
                       "COALESCE((select sum(w.%3) from %2 w where w.cdEntrada = :pCdEntrada "
                       "and w.cdLote = lo.cdLote%5), 0) as qtTrabalho, "
                       "row_number() over (partition by lo.cdProduto order by lo.cdLote) as nrOrdem "
                       "from lo")
            .arg(QLatin1String(final), QLatin1String(trabalho), QLatin1String(quantidade), doMotivo('f'), doMotivo('w'));
    // Sums a column over the lots of the same product with a lower code, excluding the current
    // lot; for the first lot the frame is empty and the sum is null, hence the COALESCE. In
    // verificados a lot may take what the product misses plus what the lot already holds (qtFinal
    // + qtTrabalho). Example: invoice 100, with 30 entered (all working rows in lot 3) and 10
    // segregated. Lot 3 with 50 gives 100 - 40 + 30 = 90 >= 50 and fits. Lot 5 with 40 gives 100 -
    // (30 + 10 - 30 + 50) = 40 >= 40 and fits; with 41 it would not.
    const QString antes = QStringLiteral(
        "sum(%1) over (partition by cdProduto order by cdLote rows between unbounded preceding and 1 preceding)");
    // A segregated quantity must be above zero, a lot's not below.
    const QString verificados =
        QStringLiteral("select pr.cdProduto, pr.nmProduto, b.cdLote, b.qtLote, "
                       "case when b.qtLote %3 0 and case when b.nrOrdem = 1 then pr.qtNota - pr.qtGravada "
                       "else pr.qtNota - (COALESCE(pr.qtTrabalho, 0) + COALESCE(pr.qtSegregada, 0) "
                       "+ COALESCE(pr.qtDevolvida, 0) - b.qtTrabalhoAntes + b.qtLoteAntes) end "
                       "+ b.qtFinal + b.qtTrabalho >= b.qtLote then 1 else 0 end as flCabe, "
                       "(select min(pl.nmLote) from tbEntradaProdutoLote pl where pl.cdEntrada = :pCdEntrada "
                       "and pl.cdProduto = pr.cdProduto and not exists (select 1 from tbLote l "
                       "where l.cdProduto = pl.cdProduto and l.nmLote = pl.nmLote)) as nmLoteSemCadastro, "
                       "(select count(*) from tbEntradaProdutoLote pl where pl.cdEntrada = :pCdEntrada "
                       "and pl.cdProduto = pr.cdProduto) as nrFaturados "
                       "from pr left join (select a.*, COALESCE(%1, 0) as qtTrabalhoAntes, "
                       "COALESCE(%2, 0) as qtLoteAntes from a) b on b.cdProduto = pr.cdProduto")
            .arg(antes.arg(QStringLiteral("a.qtTrabalho")), antes.arg(QStringLiteral("CAST(a.qtLote AS BIGINT)")),
                 segregado ? QStringLiteral(">") : QStringLiteral(">="));
    // A single condition gates the whole statement. Any one of these stops every write, for every
    // product: a product with no lot (the left join leaves cdLote null), a lot that does not fit,
    // an invoiced lot name with no registered lot, or a product without invoiced lots. The
    // condition is repeated in the where clauses of w and t. o deletes only the lots that w
    // returned, so it writes nothing either.
    const QString todos = QStringLiteral(
        "not exists (select 1 from v where v.cdLote is null or v.flCabe = 0 or v.nmLoteSemCadastro is not null "
        "or v.nrFaturados = 0)");
    // w writes one row of the operator per lot of v, holding the lot's quantity. A lot that holds
    // rows but was not invoiced gets a row of 0, which sqlCopiar later leaves out of the final
    // table. In the lot form the row also takes fresh stamps, authoriser 0 and PrintEan 0. o then
    // deletes the other operators' working rows of the lots w wrote; in the segregated form, only
    // those of the receiving's reason. Final rows stay, and the check counts them as part of what
    // the lot holds.
    const QString escrita =
        segregado
            ? QStringLiteral("w as (insert into tbEntradaConferenciaSegregado (cdEntrada, cdLote, cdUsuario, "
                             "cdSegregadoMotivo, qtSegregada) select CAST(:pCdEntrada AS INTEGER), v.cdLote, "
                             "CAST(:pCdUsuario AS INTEGER), CAST(:pCdSegregadoMotivo AS INTEGER), "
                             "CAST(v.qtLote AS INTEGER) from v where %1 on conflict (cdEntrada, cdLote, cdUsuario, "
                             "cdSegregadoMotivo) do update set qtSegregada = excluded.qtSegregada returning cdLote), "
                             "o as (delete from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada "
                             "and cdSegregadoMotivo = :pCdSegregadoMotivo and cdUsuario <> :pCdUsuario "
                             "and cdLote in (select cdLote from w)), ")
                  .arg(todos)
            : QStringLiteral("w as (insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, "
                             "DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) "
                             "select CAST(:pCdEntrada AS INTEGER), v.cdLote, CAST(:pCdUsuario AS INTEGER), "
                             "CAST(v.qtLote AS INTEGER), {DATA :pDtHoje}, CAST(:pHrAgora AS VARCHAR(8)), "
                             "{DATA :pDtHoje}, CAST(:pHrAgora AS VARCHAR(8)), 0 from v where %1 "
                             "on conflict (cdEntrada, cdLote, cdUsuario) do update set qtEntrada = excluded.qtEntrada, "
                             "DtConfIni = excluded.DtConfIni, HrInicio = excluded.HrInicio, "
                             "DtConfFin = excluded.DtConfFin, HrFinal = excluded.HrFinal, "
                             "CdUsuarioAuth = excluded.CdUsuarioAuth, PrintEan = 0 returning cdLote), "
                             "o as (delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
                             "and cdUsuario <> :pCdUsuario and cdLote in (select cdLote from w)), ")
                  .arg(todos);
    // The replaced total: what the working rows held, less the replaced
    // lots', plus the new quantities; the other totals as their rows sum.
    auto total = [](const char *coluna) {
        // A total as the working rows held it before the statement; null when there were none.
        return QStringLiteral("(select pr.%1 from pr where pr.cdProduto = ep.cdProduto)").arg(QLatin1String(coluna));
    };
    auto substituido = [](const char *coluna) {
        // The working sum before the statement, less the working rows of the replaced lots, plus
        // their new quantities. Example: 30 entered, all in lot 3; conferring lots 3 (50) and 5
        // (40) gives 30 - 30 + 90 = 90. The group by lets pr's column stand beside the aggregates.
        // A product without lots in a yields no row here, but t only updates products found in a.
        return QStringLiteral("(select COALESCE(pr.%1, 0) - sum(a.qtTrabalho) + sum(a.qtLote) from pr "
                              "inner join a on a.cdProduto = pr.cdProduto where pr.cdProduto = ep.cdProduto "
                              "group by pr.%1)")
            .arg(QLatin1String(coluna));
    };
    // The parts in order: pr0 reads the products, pr adds their working sums, lo their lots, a
    // each lot's figures, and v the checks. Then w and o write, and t rewrites the totals of the
    // products that have lots: qtEntrada in lot mode, qtSegregada in segregated mode. The final
    // select returns v, with one row per lot and one per product without lots, sorted by product
    // name, product code and lot code.
    return QStringLiteral("with pr0 as (") + produtos + QStringLiteral("), pr as (select pr.*, ")
        + soma("tbEntradaConferenciaLote", "qtEntrada") + QStringLiteral(" as qtTrabalho, ")
        + soma("tbEntradaConferenciaSegregado", "qtSegregada") + QStringLiteral(" as qtSegregada, ")
        + soma("tbEntradaConferenciaDevolucao", "qtDevolvida")
        + QStringLiteral(" as qtDevolvida from pr0 pr), lo as (") + lotes + QStringLiteral("), a as (") + porLote
        + QStringLiteral("), v as (") + verificados + QStringLiteral("), ") + escrita
        + QStringLiteral("t as (")
        + sqlTotaisProduto(segregado ? total("qtTrabalho") : substituido("qtTrabalho"),
                           segregado ? substituido("qtSegregada") : total("qtSegregada"), total("qtDevolvida"),
                           QStringLiteral("ep.cdEntrada = :pCdEntrada and ep.cdProduto in (select cdProduto from a) and ")
                               + todos)
        + QStringLiteral(") ")
        + QStringLiteral("select v.cdProduto, v.cdLote, v.qtLote, v.flCabe, v.nmLoteSemCadastro, v.nrFaturados "
                         "from v order by v.nmProduto, v.cdProduto, v.cdLote");
}

// The tables of a segregated or returned conference: final, working, the
// reason's column and the quantity's.
struct TTabelasMotivo
{
    const char *final;
    const char *trabalho;
    const char *motivo;
    const char *quantidade;
};

// Used by the plain and PostgreSQL writes and by the other operators' delete; the list and finish
// queries name their tables themselves.
const TTabelasMotivo Segregados{"tbEntradaSegregado", "tbEntradaConferenciaSegregado", "cdSegregadoMotivo",
                                "qtSegregada"};
const TTabelasMotivo Devolvidos{"tbEntradaDevolucao", "tbEntradaConferenciaDevolucao", "cdDevolucaoMotivo",
                                "qtDevolvida"};

// A segregated or returned quantity of the operator for a lot and reason,
// written only when it fits what is missing of the product plus what the
// row of the lot and reason holds in the list of pCdUsuarioLista (0: of
// every operator).
QString sqlConferirMotivo(const TTabelasMotivo &t, bool acrescentar = false)
{
    const char *final = t.final, *trabalho = t.trabalho, *motivo = t.motivo, *quantidade = t.quantidade;
    const QString m = QString::fromLatin1(motivo), q = QString::fromLatin1(quantidade);
    // The parameter names come from the column names with the first letter upper-cased:
    // cdSegregadoMotivo gives :pCdSegregadoMotivo and qtDevolvida gives :pQtDevolvida. These are
    // the names that have to be bound.
    const QString parametroMotivo = QLatin1String(":p") + m.at(0).toUpper() + m.mid(1);
    const QString parametroQuantidade = QLatin1String(":p") + q.at(0).toUpper() + q.mid(1);
    // What the lot and reason hold for this product in final and working rows. It counts the
    // operator in :pCdUsuarioLista, or every operator when that is 0.
    const QString naLista =
        QStringLiteral("COALESCE((select sum(x.%3) from (select cdLote, cdUsuario, %4, %3 from %1 "
                       "where cdEntrada = :pCdEntrada and cdLote = :pCdLote union all "
                       "select cdLote, cdUsuario, %4, %3 from %2 where cdEntrada = :pCdEntrada "
                       "and cdLote = :pCdLote) x inner join tbLote l on l.cdLote = x.cdLote "
                       "where l.cdProduto = ep.cdProduto and x.%4 = %5 "
                       "and (CAST(:pCdUsuarioLista AS INTEGER) = 0 or x.cdUsuario = :pCdUsuarioLista)), 0) as qtLista")
            .arg(QLatin1String(final), QLatin1String(trabalho), q, m, parametroMotivo);
    // Adding: the row takes what the list holds plus the quantity, which
    // must fit what is missing and 32 bits.
    const QString valor = acrescentar ? QStringLiteral("v.qtLista + CAST(%1 AS BIGINT)").arg(parametroQuantidade)
                                      : parametroQuantidade;
    // Replacing needs qtDivergente + qtLista >= q. Adding needs q alone to fit what is missing,
    // and qtLista + q to stay within 2147483647, the largest value of the 32-bit INTEGER the row
    // is cast to. Example: with 5 missing and 8 in the list, a replacement may go up to 13 and an
    // addition up to 5; with 2147483640 in the list, an addition of 10 fails.
    const QString cabe = acrescentar ? QStringLiteral("v.qtDivergente >= CAST(%1 AS BIGINT) "
                                                      "and v.qtLista + CAST(%1 AS BIGINT) <= 2147483647")
                                           .arg(parametroQuantidade)
                                     : QStringLiteral("v.qtDivergente + v.qtLista >= CAST(%1 AS BIGINT)")
                                           .arg(parametroQuantidade);
    // The operator's row for the lot and reason is inserted or, on a clash, overwritten with the
    // new value. When adding, that value is qtLista + q: the list's sum, for the operators
    // :pCdUsuarioLista picks, plus the quantity.
    return QStringLiteral("insert into %1 (cdEntrada, cdLote, cdUsuario, %2, %3) "
                          "select CAST(:pCdEntrada AS INTEGER), CAST(:pCdLote AS INTEGER), "
                          "CAST(:pCdUsuario AS INTEGER), CAST(%4 AS INTEGER), CAST(%5 AS INTEGER) from ")
               .arg(QLatin1String(trabalho), m, q, parametroMotivo, valor)
        + sqlProdutoConferido(naLista)
        + QStringLiteral("where %1 on conflict (cdEntrada, cdLote, cdUsuario, %2) do update set %3 = excluded.%3")
              .arg(cabe, m, q);
}

// The same for a segregated or returned quantity: the row's new value comes
// back from the write, and the kind's total is the sum before, less the
// rows the write replaces (the operator's, or with a replacement every
// operator's of the lot and reason), plus that value.
QString sqlConferirMotivoPg(const TTabelasMotivo &t, bool substituir, bool acrescentar)
{
    const char *trabalho = t.trabalho, *motivo = t.motivo, *quantidade = t.quantidade;
    const QString m = QString::fromLatin1(motivo), q = QString::fromLatin1(quantidade);
    const QString parametroMotivo = QLatin1String(":p") + m.at(0).toUpper() + m.mid(1);
    // What the rows replaced by the write held for this lot, reason and product. Without a
    // replacement that is the operator's row alone; with one it is every operator's row, since o
    // deletes the others.
    const QString antes = QStringLiteral(
        "COALESCE((select sum(c.%2) from %1 c inner join tbLote l on l.cdLote = c.cdLote "
        "where c.cdEntrada = :pCdEntrada and c.cdLote = :pCdLote and c.%3 = %4 "
        "and l.cdProduto = :pCdProduto%5), 0)")
        .arg(QLatin1String(trabalho), q, m, parametroMotivo,
             substituir ? QString() : QStringLiteral(" and c.cdUsuario = :pCdUsuario"));
    // The kind's working total of the product before the statement.
    const QString soma = sqlSoma(trabalho, quantidade);
    // The value that w returns enters the total. Example: total 20, operator's row 5, new value 8
    // gives 20 - 5 + 8 = 23. With a replacement where other operators hold 3 more, it gives 20 - 8
    // + 8 = 20. For a lot of another product the total stays as summed.
    const QString novo = QStringLiteral("case when exists (select 1 from tbLote l where l.cdLote = :pCdLote "
                                        "and l.cdProduto = :pCdProduto) then COALESCE(%1, 0) - %2 "
                                        "+ (select w.%3 from w) else %1 end")
                             .arg(soma, antes, q);
    // Decides which total takes novo; the other two are summed again from the working rows.
    const bool segregado = q == QLatin1String("qtSegregada");
    // Same shape as sqlConferirLotePg. w is the guarded write and returns the new quantity. o
    // deletes the other operators' rows of the lot and reason, and only after a write. t rewrites
    // the totals, and nrLinhas counts the rows w wrote.
    return QStringLiteral("with w as (") + sqlConferirMotivo(t, acrescentar)
        + QStringLiteral(" returning %1), ").arg(q)
        + (substituir ? QStringLiteral("o as (delete from %1 where cdEntrada = :pCdEntrada and cdLote = :pCdLote "
                                       "and %2 = %3 and cdUsuario <> :pCdUsuario "
                                       "and exists (select 1 from w) returning cdLote), ")
                            .arg(QLatin1String(trabalho), m, parametroMotivo)
                      : QString())
        + QStringLiteral("t as (")
        + sqlTotaisProduto(sqlSoma("tbEntradaConferenciaLote", "qtEntrada"),
                           segregado ? novo : sqlSoma("tbEntradaConferenciaSegregado", "qtSegregada"),
                           segregado ? sqlSoma("tbEntradaConferenciaDevolucao", "qtDevolvida") : novo, TotalDaEscrita)
        + QStringLiteral(") select (select count(*) from w) as nrLinhas");
}

// A replacement's other operators' rows of the lot and reason.
QString sqlOutrosMotivo(const TTabelasMotivo &t)
{
    const QString m = QString::fromLatin1(t.motivo);
    // Uses the same parameter naming as sqlConferirMotivo, so :pCdSegregadoMotivo or
    // :pCdDevolucaoMotivo. Unlike o in sqlConferirMotivoPg, it has no guard on the write and
    // deletes whenever it runs.
    return QStringLiteral("delete from %1 where cdEntrada = :pCdEntrada and cdLote = :pCdLote and %2 = :p%3 "
                          "and cdUsuario <> :pCdUsuario")
        .arg(QLatin1String(t.trabalho), m, m.at(0).toUpper() + m.mid(1));
}

// What the one-statement writes return: the rows the guarded write wrote.
const QList<TCampoDef> CamposLinhas{{QStringLiteral("nrLinhas"), TTipoCampo::Inteiro}};
// What the conference of a receiving's invoiced lots found, per lot.
const QList<TCampoDef> CamposFaturados{{QStringLiteral("cdProduto"), TTipoCampo::Inteiro},
                                       {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
                                       {QStringLiteral("qtLote"), TTipoCampo::Inteiro},
                                       {QStringLiteral("flCabe"), TTipoCampo::Inteiro},
                                       {QStringLiteral("nmLoteSemCadastro"), TTipoCampo::Texto, 50},
                                       {QStringLiteral("nrFaturados"), TTipoCampo::Inteiro}};

// Every product of the receiving at once.
QString sqlExcluirFinalProduto(const char *tabela)
{
    // Deletes the receiving's final rows for every lot of its products, whoever wrote them, so a
    // following copy rebuilds them from the working rows alone.
    return QStringLiteral("delete from %1 where cdEntrada = :pCdEntrada "
                          "and cdLote in (select l.cdLote from tbLote l inner join tbEntradaProduto ep "
                          "on ep.cdProduto = l.cdProduto where ep.cdEntrada = :pCdEntrada)")
        .arg(QLatin1String(tabela));
}

// Rows of 0 stay behind (the working rows all go at the end).
QString sqlCopiar(const char *final, const char *trabalho, const char *colunas, const char *quantidade)
{
    QString selecao = QString::fromLatin1(colunas);
    // Prefixes every column after the first with c.; the first one gets it from c.%4 in the text.
    // Example: "cdEntrada, cdLote, cdUsuario, qtEntrada" becomes "c.cdEntrada, c.cdLote,
    // c.cdUsuario, c.qtEntrada". The list must separate its columns with exactly a comma and a
    // space.
    selecao.replace(QLatin1String(", "), QLatin1String(", c."));
    // Copies the working rows of the receiving's products that have a nonzero quantity into the
    // final table, column for column in the order given.
    return QStringLiteral("insert into %1 (%3) select c.%4 from %2 c inner join tbLote l on l.cdLote = c.cdLote "
                          "where c.cdEntrada = :pCdEntrada and c.%5 <> 0 and l.cdProduto in "
                          "(select ep.cdProduto from tbEntradaProduto ep where ep.cdEntrada = :pCdEntrada)")
        .arg(QLatin1String(final), QLatin1String(trabalho), QLatin1String(colunas), selecao, QLatin1String(quantidade));
}

// The rows a finish books, per product: its divergence (kind 0), each lot
// with everything conferred of it (1), the segregated (2) and returned (3)
// quantities per lot and reason; with the product's picking address. In
// the order the movements are written: product, kind, lot, reason.
QString sqlMovimentos()
{
    // Joins shared by every kind of movement: the lot, the receiving's product row, vwProduto for
    // the name and tbProduto for the picking address. The left join keeps products that have no
    // address.
    const QString produto = QStringLiteral(
        "inner join tbLote l on l.cdLote = u.cdLote "
        "inner join tbEntradaProduto ep on ep.cdEntrada = :pCdEntrada and ep.cdProduto = l.cdProduto "
        "inner join vwProduto p on p.cdProduto = ep.cdProduto "
        "inner join tbProduto pr on pr.cdProduto = ep.cdProduto "
        "left join tbEndereco en on en.cdEndereco = pr.cdEndereco ");
    // A product without a picking address books 0 and an empty name.
    const QString picking = QStringLiteral("COALESCE(pr.cdEndereco, 0), COALESCE(en.nmEndereco, '')");
    // Kinds 2 and 3: final and working rows summed per product, lot and reason. The picking
    // columns are in the select, so the group by lists them too.
    auto motivo = [&](int tipo, const char *final, const char *trabalho, const char *campo, const char *tabela,
                      const char *nome, const char *quantidade) {
        return QStringLiteral("select %1, ep.cdProduto, p.nmProduto, u.cdLote, l.nmLote, u.%4, m.%5, sum(u.%6), %7 "
                              "from (select cdLote, %4, %6 from %2 where cdEntrada = :pCdEntrada "
                              "union all select cdLote, %4, %6 from %3 where cdEntrada = :pCdEntrada) u ")
                   .arg(QString::number(tipo), QLatin1String(final), QLatin1String(trabalho), QLatin1String(campo),
                        QLatin1String(nome), QLatin1String(quantidade), picking)
            + produto
            + QStringLiteral("inner join %1 m on m.%2 = u.%2 "
                             "group by ep.cdProduto, p.nmProduto, u.cdLote, l.nmLote, u.%2, m.%3, pr.cdEndereco, "
                             "en.nmEndereco ")
                  .arg(QLatin1String(tabela), QLatin1String(campo), QLatin1String(nome));
    };
    // Kind 0 gives one row per product whatever its divergence, 0 included, with no lot, reason or
    // picking. Kind 1 sums the six tables, so a lot's segregated and returned units also count in
    // its movement. order by 3, 2, 1, 5, 7 means product name, product code, kind, lot name,
    // reason name. Example: 100 invoiced, 90 entered and 10 segregated in one lot gives kind 0
    // with 0, kind 1 with 100 and kind 2 with 10.
    return QStringLiteral(
               "select 0 as nrTipo, ep.cdProduto, p.nmProduto, 0 as cdLote, '' as nmLote, 0 as cdMotivo, "
               "'' as nmMotivo, COALESCE(ep.qtNotaFiscal, 0) - (COALESCE(ep.qtEntrada, 0) "
               "+ COALESCE(ep.qtSegregada, 0) + COALESCE(ep.qtDevolvida, 0)) as qtMovimento, "
               "0 as cdEnderecoPicking, '' as nmEnderecoPicking "
               "from tbEntradaProduto ep inner join vwProduto p on p.cdProduto = ep.cdProduto "
               "where ep.cdEntrada = :pCdEntrada "
               "union all select 1, ep.cdProduto, p.nmProduto, u.cdLote, l.nmLote, 0, '', sum(u.qt), %1 "
               "from (select cdLote, qtEntrada as qt from tbEntradaLote where cdEntrada = :pCdEntrada "
               "union all select cdLote, qtEntrada from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
               "union all select cdLote, qtSegregada from tbEntradaSegregado where cdEntrada = :pCdEntrada "
               "union all select cdLote, qtSegregada from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada "
               "union all select cdLote, qtDevolvida from tbEntradaDevolucao where cdEntrada = :pCdEntrada "
               "union all select cdLote, qtDevolvida from tbEntradaConferenciaDevolucao "
               "where cdEntrada = :pCdEntrada) u ")
               .arg(picking)
        + produto
        + QStringLiteral("group by ep.cdProduto, p.nmProduto, u.cdLote, l.nmLote, pr.cdEndereco, en.nmEndereco union all ")
        + motivo(2, "tbEntradaSegregado", "tbEntradaConferenciaSegregado", "cdSegregadoMotivo", "tbSegregadoMotivo",
                 "nmSegregadoMotivo", "qtSegregada")
        + QStringLiteral("union all ")
        + motivo(3, "tbEntradaDevolucao", "tbEntradaConferenciaDevolucao", "cdDevolucaoMotivo", "tbDevolucaoMotivo",
                 "nmDevolucaoMotivo", "qtDevolvida")
        + QStringLiteral("order by 3, 2, 1, 5, 7");
}

// What the finish writes after the movements, as one statement of
// PostgreSQL (data-modifying WITH): final rows, the receiving's row, the
// integration hand-off, the below-minimum rows that no longer hold units
// and the working rows. Every part sees the rows as they were before the
// statement, so each is written against those: a final table's copy waits
// for its delete (it reads the count of deleted rows), the hand-off's new
// row is written stamped while the update stamps the rows that were
// waiting, and the below-minimum rows kept are those of lots the copy wrote
// with units or whose final rows stay.
QString sqlConcluirPg()
{
    // The lots of the receiving's products, which are the ones whose final rows xl deletes. vm
    // also keeps the below-minimum rows of lots outside this set whose final rows hold units.
    const QString lotesDosProdutos = QStringLiteral(
        "(select l.cdLote from tbLote l inner join tbEntradaProduto ep on ep.cdProduto = l.cdProduto "
        "where ep.cdEntrada = :pCdEntrada)");
    // Builds each final table's pair: the delete (apagado) from sqlExcluirFinalProduto, then the
    // copy (copiado) from sqlCopiar. The copy gets a condition that is always true and only names
    // the delete. Example: for the lots it yields "xl as (delete ... returning cdLote), cl as
    // (insert ... and (select count(*) from xl) >= 0 returning cdLote, qtEntrada), ". The lot copy
    // also returns qtEntrada, which vm reads.
    auto parFinal = [&](const char *apagado, const char *copiado, const char *final, const char *trabalho,
                        const char *colunas, const char *quantidade, const char *retorno) {
        return QStringLiteral("%1 as (%2 returning cdLote), %3 as (%4 and (select count(*) from %1) >= 0 "
                              "returning %5), ")
            .arg(QLatin1String(apagado), sqlExcluirFinalProduto(final), QLatin1String(copiado),
                 sqlCopiar(final, trabalho, colunas, quantidade), QLatin1String(retorno));
    };
    // en sets the status, kind and reason given, storing the reason only when it is not 0, and
    // marks the receiving awaiting print (1). vm deletes the below-minimum rows of a lot the copy
    // wrote with 0 or left out. nrEntradas is 1 when the receiving row exists and 0 otherwise. No
    // other part reads en, so the other parts run either way.
    return QStringLiteral("with ")
        + parFinal("xl", "cl", "tbEntradaLote", "tbEntradaConferenciaLote",
                   "cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth",
                   "qtEntrada", "cdLote, qtEntrada")
        + parFinal("xs", "cs", "tbEntradaSegregado", "tbEntradaConferenciaSegregado",
                   "cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo, qtSegregada", "qtSegregada", "cdLote")
        + parFinal("xd", "cd", "tbEntradaDevolucao", "tbEntradaConferenciaDevolucao",
                   "cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo, qtDevolvida", "qtDevolvida", "cdLote")
        + QStringLiteral(
              "en as (update tbEntrada set cdEntradaTipo = :pCdEntradaTipo, cdEntradaStatus = :pCdEntradaStatus, "
              "cdSegregadoMotivo = case when CAST(:pCdSegregadoMotivo AS INTEGER) = 0 then null "
              "else CAST(:pCdSegregadoMotivo AS INTEGER) end, dtConferencia = {AGORA}, cdImpressaoStatus = 1 "
              "where cdEntrada = :pCdEntrada returning cdEntrada), "
              "pr as (update tbIntegracaoEntradaRetorno set dtProcessamento = {AGORA}, cdUsuario = :pCdUsuario "
              "where cdEntrada = :pCdEntrada and dtProcessamento is null returning cdEntrada), "
              "ir as (insert into tbIntegracaoEntradaRetorno (cdEntrada, dtCadastro, dtProcessamento, cdUsuario) "
              "values (:pCdEntrada, {AGORA}, {AGORA}, :pCdUsuario) returning cdEntrada), "
              "vm as (delete from tbEntradaLoteValidadeMinima where cdEntrada = :pCdEntrada "
              "and cdLote not in (select cdLote from cl where qtEntrada > 0) "
              "and cdLote not in (select x.cdLote from tbEntradaLote x where x.cdEntrada = :pCdEntrada "
              "and x.qtEntrada > 0 and x.cdLote not in %1) returning cdLote), "
              "wl as (delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada returning cdLote), "
              "ws as (delete from tbEntradaConferenciaSegregado where cdEntrada = :pCdEntrada returning cdLote), "
              "wd as (delete from tbEntradaConferenciaDevolucao where cdEntrada = :pCdEntrada returning cdLote) "
              "select (select count(*) from en) as nrEntradas")
              .arg(lotesDosProdutos);
}

} // namespace

// qryPegar takes DtConfIni from the final rows once the receiving is conferred (status 2) and from
// the working rows while it is open; DtConfFin comes from final rows only. QryPesquisarColetor
// lists only open receivings, and each of its filters is a like pattern. qryListarLotes always
// includes operator 0's rows. qryTravarEntrada writes the status back unchanged, matching only
// while the receiving is open and of the given kind. qryLimparValidadeMinimaAberta and
// qryZerarProdutosAberta act only on an open receiving, and qryCheckControleSNGPC takes product 0
// as every product.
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
                              QStringLiteral("select pl.cdProduto, pl.nmLote, pl.qtNotaFiscal, l.cdLote "
                                             "from tbEntradaProdutoLote pl "
                                             "left join tbLote l on l.cdProduto = pl.cdProduto and l.nmLote = pl.nmLote "
                                             "where pl.cdEntrada = :pCdEntrada order by pl.cdProduto, pl.nmLote"),
                              {{P("cdProduto"), TTipoCampo::Inteiro},
                               {P("nmLote"), TTipoCampo::Texto, 50},
                               {P("qtNotaFiscal"), TTipoCampo::Inteiro},
                               {P("cdLote"), TTipoCampo::Inteiro}}),
      qryTravarEntrada(this, QStringLiteral("update tbEntrada set cdEntradaStatus = cdEntradaStatus "
                                            "where cdEntrada = :pCdEntrada and cdEntradaStatus = 1 "
                                            "and cdEntradaTipo = :pCdEntradaTipo")),
      qryEstadoEntrada(this, QStringLiteral("select cdEntradaStatus, cdEntradaTipo from tbEntrada "
                                            "where cdEntrada = :pCdEntrada"),
                       {{P("cdEntradaStatus"), TTipoCampo::Inteiro}, {P("cdEntradaTipo"), TTipoCampo::Inteiro}}),
      // The operator's row: added to, or made the one new row (its other
      // operators' rows go next), only while the product is in the
      // receiving and the quantity fits what is missing.
      qryConferirLote(this, sqlConferirLote(false)),
      qryConferirLoteSubstituir(this, sqlConferirLote(true)),
      qryConferirLoteOutros(this, QStringLiteral("delete from tbEntradaConferenciaLote where cdEntrada = :pCdEntrada "
                                                 "and cdLote = :pCdLote and cdUsuario <> :pCdUsuario")),
      qryConferirLotePg(this, sqlConferirLotePg(false), CamposLinhas),
      qryConferirLoteSubstituirPg(this, sqlConferirLotePg(true), CamposLinhas),
      qryConferirFaturadosPg(this, sqlConferirFaturadosPg(false), CamposFaturados),
      qryConferirFaturadosSegregadoPg(this, sqlConferirFaturadosPg(true), CamposFaturados),
      qryConferirSegregado(this, sqlConferirMotivo(Segregados)),
      qryAcrescentarSegregado(this, sqlConferirMotivo(Segregados, true)),
      qryConferirSegregadoOutros(this, sqlOutrosMotivo(Segregados)),
      qryConferirSegregadoPg(this, sqlConferirMotivoPg(Segregados, false, false), CamposLinhas),
      qryConferirSegregadoSubstituirPg(this, sqlConferirMotivoPg(Segregados, true, false), CamposLinhas),
      qryAcrescentarSegregadoPg(this, sqlConferirMotivoPg(Segregados, false, true), CamposLinhas),
      qryConferirDevolucao(this, sqlConferirMotivo(Devolvidos)),
      qryConferirDevolucaoOutros(this, sqlOutrosMotivo(Devolvidos)),
      qryConferirDevolucaoPg(this, sqlConferirMotivoPg(Devolvidos, false, false), CamposLinhas),
      qryConferirDevolucaoSubstituirPg(this, sqlConferirMotivoPg(Devolvidos, true, false), CamposLinhas),
      // The first change of a product also stamps when its conference began.
      qryAtualizarQuantidades(this,
                              sqlTotaisProduto(sqlSoma("tbEntradaConferenciaLote", "qtEntrada"),
                                               sqlSoma("tbEntradaConferenciaSegregado", "qtSegregada"),
                                               sqlSoma("tbEntradaConferenciaDevolucao", "qtDevolvida"),
                                               QStringLiteral("cdEntrada = :pCdEntrada and cdProduto = :pCdProduto"))),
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
      qryListarMovimentos(this, sqlMovimentos(),
                          {{P("nrTipo"), TTipoCampo::Inteiro},
                           {P("cdProduto"), TTipoCampo::Inteiro},
                           {P("nmProduto"), TTipoCampo::Texto, 255},
                           {P("cdLote"), TTipoCampo::Inteiro},
                           {P("nmLote"), TTipoCampo::Texto, 50},
                           {P("cdMotivo"), TTipoCampo::Inteiro},
                           {P("nmMotivo"), TTipoCampo::Texto, 255},
                           {P("qtMovimento"), TTipoCampo::Inteiro},
                           {P("cdEnderecoPicking"), TTipoCampo::Inteiro},
                           {P("nmEnderecoPicking"), TTipoCampo::Texto, 20}}),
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
      qryConcluirEntradaPg(this, sqlConcluirPg(), {{P("nrEntradas"), TTipoCampo::Inteiro}}),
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
