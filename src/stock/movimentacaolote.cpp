/*
 * Runs lot-level stock moves between warehouse addresses, along with the lookups that feed the
 * move screens. One data module per session holds every prepared SQL command, and the free helpers
 * and the TMovimentacaoLote static methods reach it through dm(). Each move (whole pallet,
 * flowrack to flowrack, relocation from the older ESTOQUE/EstoqueOrigem tables, cross-docking)
 * runs its work inside EmTransacaoPropria. Inside, it resolves address codes, takes row locks in a
 * fixed order, checks occupancy or reservations again, and only then changes stock and writes log
 * rows; an EColetor thrown along the way stops the move before its remaining steps. Each move has
 * a Roteiro counterpart that uses TRoteiroLote to build a readable SQL script of the same steps
 * without running them, with markers for values only the real run knows.
 */
#include "movimentacaolote.h"

#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "lote.h"
#include "movimentacao.h"
#include "transacao.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

// Returns the session's TdmMovimentacaoLote through Modulo. Every query below is reached through
// it, so a query's parameters stay set between calls until the next caller overwrites them.
TdmMovimentacaoLote &dm()
{
    return Modulo<TdmMovimentacaoLote>();
}

// The free stock of the older layout's rows: reservations of kinds 1, 4 and
// 7 of the lot at the row's address, and for the waiting area also those
// without address. %1 is the filter, %2 the order.
QString sqlEstoque(const QString &filtro, const QString &ordem)
{
    // QtdEstoque is the row's quantity minus its reservations, and rows fully reserved are
    // dropped. For example, QUANTIDADE 40 with 15 reserved yields QtdEstoque 25 and QtReservada
    // 15, while 40 with 40 reserved yields no row. The inner join to tbEndereco leaves out rows
    // whose address code is not registered, and COALESCE turns a row with no reservations into 0
    // reserved.
    return QStringLiteral(
               "with est as ("
               "select e.COD_PROD, e.LOCALIZACAO, e.LOTE, e.DTFAB, e.DTVENCTO, e.Data_e, e.QUANTIDADE, "
               "e.cdEndereco, e.cdLote, "
               "COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r "
               "where r.cdLote = e.cdLote and r.cdEstoqueTipo in (1, 4, 7) "
               "and (r.cdEndereco = e.cdEndereco or (r.cdEndereco is null and e.LOCALIZACAO = '99999999'))), 0) "
               "as QtReservada "
               "from ESTOQUE e inner join tbEndereco a on a.cdEndereco = e.cdEndereco "
               "where %1) "
               "select COD_PROD as CodProduto, LOCALIZACAO as Localizacao, LOTE as Lote, DTFAB as DtFabricacao, "
               "DTVENCTO as DtVencimento, Data_e, QUANTIDADE - QtReservada as QtdEstoque, QtReservada, "
               "cdEndereco, cdLote "
               "from est where QUANTIDADE > QtReservada "
               "order by %2")
        .arg(filtro, ordem);
}

// Field list shared by the three queries built from sqlEstoque; names and order follow that
// query's final select, and the numbers are the text widths.
QList<TCampoDef> camposEstoque()
{
    return {{QStringLiteral("CodProduto"), TTipoCampo::Inteiro},
            {QStringLiteral("Localizacao"), TTipoCampo::Texto, 20},
            {QStringLiteral("Lote"), TTipoCampo::Texto, 50},
            {QStringLiteral("DtFabricacao"), TTipoCampo::Data},
            {QStringLiteral("DtVencimento"), TTipoCampo::Data},
            {QStringLiteral("Data_e"), TTipoCampo::DataHora},
            {QStringLiteral("QtdEstoque"), TTipoCampo::Inteiro},
            {QStringLiteral("QtReservada"), TTipoCampo::Inteiro},
            {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
            {QStringLiteral("cdLote"), TTipoCampo::Inteiro}};
}

// Turns an address name into its tbEndereco code. Any result of 0 or less is treated as
// unregistered and throws MsgEnderecoNaoCadastrado, so callers only ever receive a positive code
// and fail before taking any lock.
int codigoEndereco(TdmMovimentacaoLote &d, const QString &nome)
{
    d.qryCodigoEndereco.param(QStringLiteral("pEndereco"), nome);
    const int codigo = static_cast<int>(d.qryCodigoEndereco.escalar(0).toLongLong());
    if (codigo <= 0)
        throw EColetor(TMovimentacaoLote::MsgEnderecoNaoCadastrado);
    return codigo;
}

// Both addresses' rows held until commit, in code order, so two moves
// sharing them wait for each other instead of deadlocking.
void bloquearEnderecos(TdmMovimentacaoLote &d, int a, int b)
{
    // Example: a = 12 and b = 5 locks 5 and then 12, and so does a = 5, b = 12, so every caller
    // takes the two rows in the same order.
    for (int codigo : {std::min(a, b), std::max(a, b)}) {
        d.qryBloquearEndereco.param(QStringLiteral("pCdEndereco"), codigo);
        d.qryBloquearEndereco.executar();
        // Origin and destination being the same address would otherwise run the same lock update
        // twice.
        if (a == b)
            break;
    }
}

// Writes one MovimentacaoEstoque row. Product, lot name and dates are copied from tbLote by the
// insert-select, so a lot code missing from tbLote inserts nothing and raises no error here.
void registrarMovimentacaoEstoque(TdmMovimentacaoLote &d, int lote, int quantidade, const QString &origem,
                                  const QString &destino, const QString &usuario)
{
    d.qryInserirMovimentacaoEstoque.param(QStringLiteral("pCdLote"), lote)
        .param(QStringLiteral("pQtMov"), quantidade)
        .param(QStringLiteral("pEnderecoOrigem"), origem)
        .param(QStringLiteral("pEnderecoDestino"), destino)
        .param(QStringLiteral("pUsuario"), usuario);
    d.qryInserirMovimentacaoEstoque.executar();
}

// A value known only when the move runs, shown as it is.
QVariant Marcador(const QString &texto)
{
    // Wrapping the text in a QStringList makes ValorLegivel print it unquoted, which sets markers
    // such as "<origin code>" apart from real string values, which are printed quoted.
    return QVariant(QStringList{texto});
}

// Exact string comparison with TEstoqueEspera::NomeEndereco: a name differing in case or spacing
// is treated as a normal address.
bool areaEspera(const QString &endereco)
{
    return endereco == TEstoqueEspera::NomeEndereco;
}

} // namespace

// Prepares every command once per session. Result queries carry a typed field list whose names and
// order match their select columns, while count, lock and write commands carry none. The
// qryBloquear* and qryBloquearLotesEndereco updates set a column to itself only to take row locks.
// qryMoverPallet, qryRetirarPallet and qryMarcarOrigem change rows and return them in the same
// statement, so callers act on exactly the rows changed. {AGORA} is left in the text for later
// substitution, and TRoteiroLote::passo prints it as CURRENT_TIMESTAMP.
TdmMovimentacaoLote::TdmMovimentacaoLote(TdmPrincipal &sessao)
    : TdmBase(sessao),
      qryProduto(this, QStringLiteral(
          "select distinct v.cdProduto as CodProduto, v.nmProduto as Produto, v.nmEndereco as Localizacao "
          "from vwProduto v left join tbProdutoEAN dic on dic.cdProduto = v.cdProduto "
          "where (CAST(v.cdProduto AS TEXT) like :pCodProduto or v.nmProduto like :pCodBarras1 "
          "or ltrim(COALESCE(dic.nmEAN, '%'), '0') like ltrim(CAST(:pCodBarras2 AS TEXT), '0')) "
          "and (COALESCE(v.nmEndereco, '%') like :pEndereco1 "
          "or (COALESCE(v.nmEndereco, '') <> '' and CAST(:pEndereco2 AS TEXT) like COALESCE(v.nmEndereco, '') || '%')) "
          "order by 1"),
          {{QStringLiteral("CodProduto"), TTipoCampo::Inteiro},
           {QStringLiteral("Produto"), TTipoCampo::Texto, 255},
           {QStringLiteral("Localizacao"), TTipoCampo::Texto, 20}}),
      qryEstoquePallet(this, sqlEstoque(QStringLiteral("e.LOCALIZACAO = :pEndereco"),
                                        QStringLiteral("CodProduto, DtVencimento desc, Lote")),
                       camposEstoque()),
      qryEstoqueEndereco(this, sqlEstoque(QStringLiteral("e.COD_PROD = :pCodProduto and e.LOCALIZACAO = :pEndereco"),
                                          QStringLiteral("DtVencimento desc, Data_e desc, Lote")),
                         camposEstoque()),
      qryEstoquePalletsProduto(this, sqlEstoque(QStringLiteral("e.COD_PROD = :pCodProduto and a.cdEnderecoTipo <> 1 "
                                                               "and (:pBuscarEspera = 1 or e.LOCALIZACAO <> '99999999')"),
                                                QStringLiteral("DtVencimento, Data_e, Localizacao, Lote")),
                               camposEstoque()),
      qryLotes(this, QStringLiteral(
          "select x.Lote, x.DtFabricacao, x.DtVencimento, x.cdLote, x.Estoque from ("
          "select l.nmLote as Lote, l.dtFabricacao as DtFabricacao, l.dtVencimento as DtVencimento, l.cdLote, "
          "ee.qtLote - COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r where r.cdLote = ee.cdLote "
          "and ((r.cdEndereco is null and r.cdEstoqueTipo in (1, 7)) "
          "or r.cdEndereco in (select w.cdEndereco from tbEndereco w where w.nmEndereco = '99999999'))), 0) as Estoque "
          "from tbEstoqueEspera ee inner join tbLote l on l.cdLote = ee.cdLote "
          "where l.cdProduto = :pCodProduto) x "
          "where x.Estoque > 0 order by x.Lote"),
          {{QStringLiteral("Lote"), TTipoCampo::Texto, 50},
           {QStringLiteral("DtFabricacao"), TTipoCampo::Data},
           {QStringLiteral("DtVencimento"), TTipoCampo::Data},
           {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
           {QStringLiteral("Estoque"), TTipoCampo::Inteiro}}),
      qryEndereco(this, QStringLiteral(
          "select e.nmEndereco as Localizacao, e.cdEnderecoSetor as Cod_Tipo, "
          "case when e.cdEnderecoTipo = 1 then 'S' else 'N' end as Tipo, e.Status, e.cdEndereco, e.cdEnderecoTipo "
          "from tbEndereco e where e.nmEndereco = :pEndereco"),
          {{QStringLiteral("Localizacao"), TTipoCampo::Texto, 20},
           {QStringLiteral("Cod_Tipo"), TTipoCampo::Inteiro},
           {QStringLiteral("Tipo"), TTipoCampo::Texto, 1},
           {QStringLiteral("Status"), TTipoCampo::Inteiro},
           {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
           {QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro}}),
      qryEnderecoOrigem(this, QStringLiteral(
          "select eo.LOCALIZACAO as Localizacao, eo.COD_TIPO as CodTipo, t.TIPO_REP as Tipo, "
          "(select count(*) from EstoqueOrigem s where s.LOCALIZACAO = eo.LOCALIZACAO and COALESCE(s.Status, 0) = 0) "
          "as TotItem, "
          "(select min(s.COD_PROD) from EstoqueOrigem s where s.LOCALIZACAO = eo.LOCALIZACAO "
          "and COALESCE(s.Status, 0) = 0) as Cod_Prod, "
          "(select sum(s.QUANTIDADE) from EstoqueOrigem s where s.LOCALIZACAO = eo.LOCALIZACAO "
          "and COALESCE(s.Status, 0) = 0) as TotQtd "
          "from EnderecoOrigem eo inner join TIPOOrigem t on t.COD_TIPO = eo.COD_TIPO "
          "where eo.LOCALIZACAO = :pEnderecoOrigem and exists (select 1 from EstoqueOrigem s "
          "where s.LOCALIZACAO = eo.LOCALIZACAO and COALESCE(s.Status, 0) = 0)"),
          {{QStringLiteral("Localizacao"), TTipoCampo::Texto, 20},
           {QStringLiteral("CodTipo"), TTipoCampo::Inteiro},
           {QStringLiteral("Tipo"), TTipoCampo::Texto, 1},
           {QStringLiteral("TotItem"), TTipoCampo::Inteiro},
           {QStringLiteral("Cod_Prod"), TTipoCampo::Inteiro},
           {QStringLiteral("TotQtd"), TTipoCampo::Inteiro}}),
      qryProdutoOrigem(this, QStringLiteral("select Descricao, Localizacao from PRODUTO where COD_PROD = :pCodProduto"),
                       {{QStringLiteral("Descricao"), TTipoCampo::Texto, 255},
                        {QStringLiteral("Localizacao"), TTipoCampo::Texto, 20}}),
      qryOutroLoteNoDestino(this, QStringLiteral(
          "select count(*) from ESTOQUE where COD_PROD = :pCodProduto and LOCALIZACAO = :pDestino and LOTE <> :pLote")),
      qryEstoqueNoEndereco(this, QStringLiteral("select count(*) from ESTOQUE where LOCALIZACAO = :pEndereco")),
      qryReservasProdutoEndereco(this, QStringLiteral(
          "select count(*) from tbEstoqueReserva r "
          "inner join tbLote l on l.cdLote = r.cdLote "
          "inner join tbEndereco e on e.cdEndereco = r.cdEndereco "
          "where l.cdProduto = :pCodProduto and e.nmEndereco = :pEndereco "
          "and r.cdEstoqueTipo in (1, 4, 7) and r.qtReservada <> 0")),
      qryTotalPicking(this, QStringLiteral(
          "select SUM(COALESCE(ep.qtLote, 0)) as TotEst from tbEstoqueProducao ep "
          "inner join tbLote lt on lt.cdLote = ep.cdLote "
          "inner join tbEndereco tend on tend.cdEndereco = ep.cdEndereco "
          "where lt.cdProduto = :pCodProduto and tend.nmEndereco = :pEndereco")),
      qryDestinoArmazenagem(this, QStringLiteral(
          "select edr.nmEndereco as Localizacao, edr.cdEnderecoTipo as CdEnderecoTipo, edr.cdEnderecoSetor as CodTipo, "
          "edr.Status, LOWER(et.nmEnderecoTipo) as Tipo, COALESCE(lt.nmLote, '') as Lote, lt.cdProduto as CdProduto, "
          "edr.cdEndereco "
          "from tbEndereco edr "
          "inner join tbEnderecoSetor es on edr.cdEnderecoSetor = es.cdEnderecoSetor "
          "inner join tbEnderecoTipo et on et.cdEnderecoTipo = edr.cdEnderecoTipo "
          "left join tbEstoqueProducao est on edr.cdEndereco = est.cdEndereco "
          "left join tbLote lt on lt.cdLote = est.cdLote and lt.cdProduto = :pCdProduto "
          "where edr.nmEndereco = :pEndereco "
          "order by lt.cdProduto, lt.nmLote"),
          {{QStringLiteral("Localizacao"), TTipoCampo::Texto, 20},
           {QStringLiteral("CdEnderecoTipo"), TTipoCampo::Inteiro},
           {QStringLiteral("CodTipo"), TTipoCampo::Inteiro},
           {QStringLiteral("Status"), TTipoCampo::Inteiro},
           {QStringLiteral("Tipo"), TTipoCampo::Texto, 255},
           {QStringLiteral("Lote"), TTipoCampo::Texto, 50},
           {QStringLiteral("CdProduto"), TTipoCampo::Inteiro},
           {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro}}),
      QryEstoqueCross(this, QStringLiteral(
          "select x.Cdproduto, x.NmLote, x.DtVencimento, x.CdLote, x.QtLote, x.EstPick from ("
          "select lt.cdProduto as Cdproduto, lt.nmLote as NmLote, lt.dtVencimento as DtVencimento, c.cdLote as CdLote, "
          "c.qtLote - COALESCE((select sum(r.qtReservada) from tbEstoqueReserva r where r.cdLote = c.cdLote "
          "and (r.cdEstoqueTipo = 2 or (r.cdEstoqueTipo = 7 and r.cdEndereco is null))), 0) as QtLote, "
          "COALESCE((select sum(ep.qtLote) from tbEstoqueProducao ep where ep.cdEndereco = "
          "(select p.cdEndereco from tbProduto p where p.cdProduto = :pCdProduto)), 0) as EstPick "
          "from tbEstoqueCrossDocking c inner join tbLote lt on lt.cdLote = c.cdLote "
          "where lt.cdProduto = :pCdProduto) x "
          "where x.QtLote > 0 order by x.DtVencimento, x.NmLote"),
          {{QStringLiteral("Cdproduto"), TTipoCampo::Inteiro},
           {QStringLiteral("NmLote"), TTipoCampo::Texto, 50},
           {QStringLiteral("DtVencimento"), TTipoCampo::Data},
           {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
           {QStringLiteral("QtLote"), TTipoCampo::Inteiro},
           {QStringLiteral("EstPick"), TTipoCampo::Inteiro}}),
      qryDestinoCross(this, QStringLiteral(
          "with ender as (select cdEndereco, cdEnderecoTipo, nmEndereco, Status from tbEndereco "
          "where nmEndereco = :pEndereco), "
          "estoqmov as (select ep.cdEndereco, lt.cdLote, lt.nmLote, sum(COALESCE(ep.qtLote, 0)) as Estoque "
          "from tbEstoqueProducao ep "
          "inner join tbLote lt on lt.cdLote = ep.cdLote "
          "inner join ender tend on tend.cdEndereco = ep.cdEndereco "
          "where lt.cdProduto = :pCdProduto "
          "group by ep.cdEndereco, lt.cdLote, lt.nmLote) "
          "select tend.cdEndereco, tend.cdEnderecoTipo, tend.nmEndereco, tend.Status, em.cdLote, em.nmLote, em.Estoque, "
          "(select p.cdProduto from tbProduto p where p.cdEndereco = tend.cdEndereco) as cdProduto "
          "from ender tend left join estoqmov em on em.cdEndereco = tend.cdEndereco "
          "order by em.nmLote"),
          {{QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
           {QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro},
           {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20},
           {QStringLiteral("Status"), TTipoCampo::Inteiro},
           {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
           {QStringLiteral("nmLote"), TTipoCampo::Texto, 50},
           {QStringLiteral("Estoque"), TTipoCampo::Inteiro},
           {QStringLiteral("cdProduto"), TTipoCampo::Inteiro}}),
      qryCodigoEndereco(this, QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = :pEndereco")),
      qryBloquearEndereco(this, QStringLiteral("update tbEndereco set Status = Status where cdEndereco = :pCdEndereco")),
      qryMoverPallet(this, QStringLiteral(
          "update tbEstoqueProducao set cdEndereco = :pCdDestino, dtEntrada = {AGORA} "
          "where cdEndereco = :pCdOrigem returning cdLote, qtLote"),
          {{QStringLiteral("cdLote"), TTipoCampo::Inteiro}, {QStringLiteral("qtLote"), TTipoCampo::Inteiro}}),
      qryRetirarPallet(this, QStringLiteral(
          "delete from tbEstoqueProducao where cdEndereco = :pCdOrigem returning cdLote, qtLote"),
          {{QStringLiteral("cdLote"), TTipoCampo::Inteiro}, {QStringLiteral("qtLote"), TTipoCampo::Inteiro}}),
      qryInserirEspera(this, QStringLiteral(
          "insert into tbEstoqueEspera (cdLote, qtLote, dtEntrada) values (:pCdLote, :pQtLote, {AGORA})")),
      qryInserirMovimentacaoEstoque(this, QStringLiteral(
          "insert into MovimentacaoEstoque (CodProduto, Lote, DtFabricacao, DtVencimento, QtdMovimentacao, "
          "EnderecoOrigem, EnderecoDestino, DataHora, Usuario) "
          "select l.cdProduto, l.nmLote, l.dtFabricacao, l.dtVencimento, :pQtMov, :pEnderecoOrigem, :pEnderecoDestino, "
          "{AGORA}, :pUsuario from tbLote l where l.cdLote = :pCdLote")),
      qryBloquearProduto(this, QStringLiteral("update tbProduto set cdEndereco = cdEndereco where cdProduto = :pCdProduto")),
      qryBloquearLinhasProduto(this, QStringLiteral(
          "update tbEstoqueProducao set qtLote = qtLote where cdEndereco = :pCdOrigem "
          "and cdLote in (select l.cdLote from tbLote l where l.cdProduto = :pCdProduto)")),
      qryLinhasProduto(this, QStringLiteral(
          "select ep.cdLote, ep.qtLote from tbEstoqueProducao ep inner join tbLote l on l.cdLote = ep.cdLote "
          "where ep.cdEndereco = :pCdOrigem and l.cdProduto = :pCdProduto and ep.qtLote > 0 "
          "order by l.dtVencimento desc, ep.dtEntrada desc, l.nmLote"),
          {{QStringLiteral("cdLote"), TTipoCampo::Inteiro}, {QStringLiteral("qtLote"), TTipoCampo::Inteiro}}),
      // Only from the origin the move started from: a picking address
      // changed meanwhile by another terminal is not overwritten.
      qryAtualizarPicking(this, QStringLiteral("update tbProduto set cdEndereco = :pCdEndereco "
                                               "where cdProduto = :pCdProduto and cdEndereco = :pCdOrigem")),
      // The lots standing at an address held until commit: reservation
      // writers hold the lot first, so a reservation cannot slip in.
      qryBloquearLotesEndereco(this, QStringLiteral(
          "update tbLote set nmLote = nmLote where cdLote in "
          "(select p.cdLote from tbEstoqueProducao p where p.cdEndereco = :pCdEndereco)")),
      qryReservasEndereco(this, QStringLiteral(
          "select count(*) from tbEstoqueReserva where cdEndereco = :pCdEndereco and qtReservada <> 0")),
      qryMarcarOrigem(this, QStringLiteral(
          "update EstoqueOrigem set Status = 1 where LOCALIZACAO = :pOrigem and COALESCE(Status, 0) = 0 "
          "returning COD_PROD, LOTE, QUANTIDADE, DTFAB, DTVENCTO"),
          {{QStringLiteral("COD_PROD"), TTipoCampo::Inteiro},
           {QStringLiteral("LOTE"), TTipoCampo::Texto, 50},
           {QStringLiteral("QUANTIDADE"), TTipoCampo::Inteiro},
           {QStringLiteral("DTFAB"), TTipoCampo::Data},
           {QStringLiteral("DTVENCTO"), TTipoCampo::Data}}),
      qryCodigoLote(this, QStringLiteral("select cdLote from tbLote where cdProduto = :pCdProduto and nmLote = :pNmLote")),
      qryBloquearCrossDocking(this, QStringLiteral(
          "update tbEstoqueCrossDocking set qtLote = qtLote where cdLote = :pCdLote returning qtLote"),
          {{QStringLiteral("qtLote"), TTipoCampo::Inteiro}}),
      qryReservadoCrossDocking(this, QStringLiteral(
          "select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva where cdLote = :pCdLote "
          "and (cdEstoqueTipo = 2 or (cdEstoqueTipo = 7 and cdEndereco is null))"))
{
}

// ---------------------------------------------------------------------------
// Record of a move

TRoteiroLote::TRoteiroLote(const QString &titulo)
{
    // Opens the script with the title comment and BEGIN TRANSACTION. The matching COMMIT is
    // appended only by texto(), so the script is complete only when read through it.
    m_texto = QStringLiteral("-- %1\n-- One transaction: applied whole or not at all.\nBEGIN TRANSACTION;\n").arg(titulo);
}

// Appends one statement: the optional note as a comment, then the command's SQL with {AGORA} and
// {LIKE} rewritten so it reads as plain SQL, then each parameter on its own comment line.
// Parameters are listed, not substituted. Example: passo(qryCodigoEndereco, {{"pEndereco", "A1"}},
// "origin address") adds "-- origin address", the select, and "--   :pEndereco = 'A1'".
void TRoteiroLote::passo(const TComando &comando, std::initializer_list<std::pair<const char *, QVariant>> valores,
                         const QString &nota)
{
    m_texto += QLatin1Char('\n');
    if (!nota.isEmpty())
        m_texto += QStringLiteral("-- ") + nota + QLatin1Char('\n');
    QString sql = comando.sql();
    sql.replace(QStringLiteral("{AGORA}"), QStringLiteral("CURRENT_TIMESTAMP"));
    sql.replace(QStringLiteral("{LIKE}"), QStringLiteral("like"));
    m_texto += sql + QStringLiteral(";\n");
    for (const auto &[nome, valor] : valores)
        m_texto += QStringLiteral("--   :%1 = %2\n").arg(QLatin1String(nome), TMovimentacaoLote::ValorLegivel(valor));
}

// For steps that are not a single command of this module, such as stock changes done by other
// classes; the text is written as a bare comment line.
void TRoteiroLote::nota(const QString &texto)
{
    m_texto += QStringLiteral("\n-- ") + texto + QLatin1Char('\n');
}

// Does not change the accumulated text, so each call returns it with exactly one COMMIT at the
// end.
QString TRoteiroLote::texto() const
{
    return m_texto + QStringLiteral("\nCOMMIT;\n");
}

// The order of the tests decides the output. Null values print NULL, and string lists (the
// Marcador values) are joined with spaces and left unquoted. Integers and doubles print as they
// are, and everything else is quoted with inner single quotes doubled, so it's becomes 'it''s'.
// Dates and booleans reach the last branch and are quoted as their toString text.
QString TMovimentacaoLote::ValorLegivel(const QVariant &valor)
{
    if (EhNulo(valor))
        return QStringLiteral("NULL");
    if (valor.typeId() == QMetaType::QStringList)
        return valor.toStringList().join(QLatin1Char(' '));
    if (EhInteiro(valor) || valor.typeId() == QMetaType::Double)
        return valor.toString();
    QString texto = valor.toString();
    texto.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

// ---------------------------------------------------------------------------
// Lookups

TDataPacket TMovimentacaoLote::PesquisarProduto(const QString &pCodigo, const QString &pEndereco)
{
    // The same input is tried as a product code pattern, a product name pattern and a barcode.
    // Unless it is the wildcard "%", the barcode copy is left-padded with zeros to 13 characters,
    // so "789" becomes "0000000000789"; longer input is kept whole. The SQL also strips leading
    // zeros from both the EAN and the parameter, so padding does not change which EAN matches. A
    // product matches the address when its address is like pEndereco1, or when pEndereco2 starts
    // with the product's non-empty address.
    QString barras = pCodigo;
    if (barras != QLatin1String("%"))
        barras = barras.rightJustified(13, QLatin1Char('0'));
    auto &q = dm().qryProduto;
    q.param(QStringLiteral("pCodProduto"), pCodigo)
        .param(QStringLiteral("pCodBarras1"), barras)
        .param(QStringLiteral("pCodBarras2"), barras)
        .param(QStringLiteral("pEndereco1"), pEndereco)
        .param(QStringLiteral("pEndereco2"), pEndereco);
    return q.abrir();
}

// Every product at one address, net of reservations, ordered by product and then by latest expiry
// first.
TDataPacket TMovimentacaoLote::EstoquePallet(const QString &pEndereco)
{
    auto &q = dm().qryEstoquePallet;
    q.param(QStringLiteral("pEndereco"), pEndereco);
    return q.abrir();
}

// One product at one address, net of reservations, with the latest expiry and then the latest
// entry first.
TDataPacket TMovimentacaoLote::EstoqueEndereco(qint64 pCodProduto, const QString &pEndereco)
{
    auto &q = dm().qryEstoqueEndereco;
    q.param(QStringLiteral("pCodProduto"), pCodProduto).param(QStringLiteral("pEndereco"), pEndereco);
    return q.abrir();
}

// Every address of the product except those of address type 1, earliest expiry first.
// pBuscarEspera is sent as 1 or 0. With 0, rows at LOCALIZACAO '99999999' are left out as well.
TDataPacket TMovimentacaoLote::EstoquePalletsProduto(qint64 pCodProduto, bool pBuscarEspera)
{
    auto &q = dm().qryEstoquePalletsProduto;
    q.param(QStringLiteral("pCodProduto"), pCodProduto).param(QStringLiteral("pBuscarEspera"), pBuscarEspera ? 1 : 0);
    return q.abrir();
}

// Lots of the product in tbEstoqueEspera. It subtracts reservations without an address of kinds 1
// and 7, plus any reservation at the address named '99999999', and lists only lots left with a
// positive quantity, by lot name.
TDataPacket TMovimentacaoLote::LotesEspera(qint64 pCodProduto)
{
    auto &q = dm().qryLotes;
    q.param(QStringLiteral("pCodProduto"), pCodProduto);
    return q.abrir();
}

// Returns one row per tbEndereco row with that exact name, so an unknown name gives an empty
// packet. Tipo is 'S' only when cdEnderecoTipo is 1.
TDataPacket TMovimentacaoLote::Endereco(const QString &pEndereco)
{
    auto &q = dm().qryEndereco;
    q.param(QStringLiteral("pEndereco"), pEndereco);
    return q.abrir();
}

// An older-layout address is returned only while it still has EstoqueOrigem rows with Status 0 or
// null. For those rows the query counts them (TotItem), takes the lowest product code and sums the
// quantities, so an address already fully relocated gives an empty packet.
TDataPacket TMovimentacaoLote::EnderecoOrigem(const QString &pEndereco)
{
    auto &q = dm().qryEnderecoOrigem;
    q.param(QStringLiteral("pEnderecoOrigem"), pEndereco);
    return q.abrir();
}

// Description and address of the product in the older PRODUTO table.
TDataPacket TMovimentacaoLote::ProdutoOrigem(qint64 pCodProduto)
{
    auto &q = dm().qryProdutoOrigem;
    q.param(QStringLiteral("pCodProduto"), pCodProduto);
    return q.abrir();
}

// True when ESTOQUE holds the product at the destination under a lot name different from pLote.
bool TMovimentacaoLote::OutroLoteNoDestino(qint64 pCodProduto, const QString &pDestino, const QString &pLote)
{
    auto &q = dm().qryOutroLoteNoDestino;
    q.param(QStringLiteral("pCodProduto"), pCodProduto)
        .param(QStringLiteral("pDestino"), pDestino)
        .param(QStringLiteral("pLote"), pLote);
    return q.escalar(0).toLongLong() > 0;
}

// Counts ESTOQUE rows of any product at the address, so one row of anything makes it occupied.
bool TMovimentacaoLote::EnderecoOcupado(const QString &pEndereco)
{
    auto &q = dm().qryEstoqueNoEndereco;
    q.param(QStringLiteral("pEndereco"), pEndereco);
    return q.escalar(0).toLongLong() > 0;
}

// Only non-zero reservations of kinds 1, 4 and 7 count, for any lot of the product at the named
// address.
bool TMovimentacaoLote::ProdutoReservadoNoEndereco(qint64 pCodProduto, const QString &pEndereco)
{
    auto &q = dm().qryReservasProdutoEndereco;
    q.param(QStringLiteral("pCodProduto"), pCodProduto).param(QStringLiteral("pEndereco"), pEndereco);
    return q.escalar(0).toLongLong() > 0;
}

// Unlike the count helpers, the raw scalar is returned with no fallback and no conversion, so the
// caller has to handle a sum over no rows.
QVariant TMovimentacaoLote::TotalPicking(qint64 pCodProduto, const QString &pEndereco)
{
    auto &q = dm().qryTotalPicking;
    q.param(QStringLiteral("pCodProduto"), pCodProduto).param(QStringLiteral("pEndereco"), pEndereco);
    return q.escalar();
}

// One row per tbEstoqueProducao row at the address. Lot columns are filled only when that row's
// lot belongs to the product, because the product test sits in the left join. Other products' rows
// come back with an empty Lote and a null CdProduto, and an empty address still yields its one
// address row.
TDataPacket TMovimentacaoLote::DestinoArmazenagem(const QString &pEndereco, qint64 pCodProduto)
{
    auto &q = dm().qryDestinoArmazenagem;
    q.param(QStringLiteral("pEndereco"), pEndereco).param(QStringLiteral("pCdProduto"), pCodProduto);
    return q.abrir();
}

// QtLote is the cross-docking quantity minus reservations of kind 2 and of kind 7 without an
// address, and only lots left positive are listed, earliest expiry first. EstPick sums every lot
// at the product's picking address in tbProduto, so it is the same value on each row.
TDataPacket TMovimentacaoLote::EstoqueCrossDocking(qint64 pCdProduto)
{
    auto &q = dm().QryEstoqueCross;
    q.param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

// The address with this product's stock there, grouped per lot; an address holding none of it
// still returns one row with null lot columns. cdProduto names the product whose tbProduto address
// is this one.
TDataPacket TMovimentacaoLote::DestinoCrossDocking(const QString &pEndereco, qint64 pCdProduto)
{
    auto &q = dm().qryDestinoCross;
    q.param(QStringLiteral("pEndereco"), pEndereco).param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

namespace {
// Same format as TRoteiroLote::passo but without BEGIN/COMMIT and without placeholder
// substitution; only used for read-only queries.
QString textoConsulta(const TComando &comando, std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    QString texto = comando.sql() + QStringLiteral(";\n");
    for (const auto &[nome, valor] : valores)
        texto += QStringLiteral("--   :%1 = %2\n").arg(QLatin1String(nome), TMovimentacaoLote::ValorLegivel(valor));
    return texto;
}
} // namespace

// Shows exactly the SQL and values that DestinoArmazenagem would run with the same arguments; the
// two Texto methods below do the same for their lookups.
QString TMovimentacaoLote::TextoDestinoArmazenagem(const QString &pEndereco, qint64 pCdProduto)
{
    return textoConsulta(dm().qryDestinoArmazenagem, {{"pEndereco", pEndereco}, {"pCdProduto", pCdProduto}});
}

QString TMovimentacaoLote::TextoDestinoCrossDocking(const QString &pEndereco, qint64 pCdProduto)
{
    return textoConsulta(dm().qryDestinoCross, {{"pEndereco", pEndereco}, {"pCdProduto", pCdProduto}});
}

QString TMovimentacaoLote::TextoOutroLoteNoDestino(qint64 pCodProduto, const QString &pDestino, const QString &pLote)
{
    return textoConsulta(dm().qryOutroLoteNoDestino,
                         {{"pCodProduto", pCodProduto}, {"pDestino", pDestino}, {"pLote", pLote}});
}

// ---------------------------------------------------------------------------
// Whole pallet

void TMovimentacaoLote::MoverPalletInteiro(const QString &pOrigem, const QString &pDestino, const QString &pUsuario)
{
    // The whole waiting area is not a pallet: it is stored lot by lot.
    if (areaEspera(pOrigem))
        throw EColetor(MsgRetirarEspera);
    // The waiting-area check above needs no database, so it runs before the transaction opens.
    EmTransacaoPropria([&] {
        auto &d = dm();
        // Both codes are resolved before any lock, so an unknown name fails without holding rows.
        const int cdOrigem = codigoEndereco(d, pOrigem);
        const int cdDestino = codigoEndereco(d, pDestino);
        bloquearEnderecos(d, cdOrigem, cdDestino);
        // Checked again here: another terminal may have filled it meanwhile.
        if (EnderecoOcupado(pDestino))
            throw EColetor(MsgDestinoPalletOcupado);
        // Reserved units would leave and their reservation stay behind.
        d.qryBloquearLotesEndereco.param(QStringLiteral("pCdEndereco"), cdOrigem).executar();
        d.qryReservasEndereco.param(QStringLiteral("pCdEndereco"), cdOrigem);
        if (d.qryReservasEndereco.escalar(0).toLongLong() > 0)
            throw EColetor(MsgPalletReservado);

        // Stock in the waiting area has no address, so a move there deletes the origin rows from
        // tbEstoqueProducao and inserts them into tbEstoqueEspera. Any other destination takes the
        // rows with one update that changes their address and entry time.
        TDataPacket movidas;
        if (areaEspera(pDestino)) {
            d.qryRetirarPallet.param(QStringLiteral("pCdOrigem"), cdOrigem);
            movidas = d.qryRetirarPallet.abrir();
            // Each deleted row becomes its own insert, so two rows of the same lot give two
            // tbEstoqueEspera rows.
            for (int i = 0; i < movidas.quantidade(); ++i) {
                d.qryInserirEspera.param(QStringLiteral("pCdLote"), movidas.inteiro(i, u"cdLote"))
                    .param(QStringLiteral("pQtLote"), movidas.inteiro(i, u"qtLote"));
                d.qryInserirEspera.executar();
            }
        } else {
            d.qryMoverPallet.param(QStringLiteral("pCdOrigem"), cdOrigem).param(QStringLiteral("pCdDestino"), cdDestino);
            movidas = d.qryMoverPallet.abrir();
        }
        // Tested after the change: an origin with nothing on it changed nothing, and the move is
        // refused instead of logging an empty move.
        if (movidas.vazio())
            throw EColetor(MsgPalletVazio);
        // One log row per row moved, and only those.
        std::sort(movidas.linhas().begin(), movidas.linhas().end(),
                  [](const QVariantList &a, const QVariantList &b) { return a.at(0).toLongLong() < b.at(0).toLongLong(); });
        // The sort above orders the rows by cdLote (column 0) so the log rows are written in a
        // fixed order whatever order the database returned them in.
        for (int i = 0; i < movidas.quantidade(); ++i)
            registrarMovimentacaoEstoque(d, static_cast<int>(movidas.inteiro(i, u"cdLote")),
                                         static_cast<int>(movidas.inteiro(i, u"qtLote")), pOrigem, pDestino, pUsuario);
    });
}

// Mirrors MoverPalletInteiro step by step without running anything. The refusal of the waiting
// area as origin happens before any SQL, so it does not appear in the script.
QString TMovimentacaoLote::RoteiroPalletInteiro(const QString &pOrigem, const QString &pDestino, const QString &pUsuario)
{
    auto &d = dm();
    TRoteiroLote r(QStringLiteral("Pallet Inteiro: %1 -> %2").arg(pOrigem, pDestino));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pOrigem}}, QStringLiteral("origin address"));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("destination address"));
    // A single step stands for both lock updates of bloquearEnderecos.
    r.passo(d.qryBloquearEndereco, {{"pCdEndereco", Marcador(QStringLiteral("<both addresses, in code order>"))}});
    r.passo(d.qryEstoqueNoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("the destination must be empty"));
    r.passo(d.qryBloquearLotesEndereco, {{"pCdEndereco", Marcador(QStringLiteral("<origin code>"))}});
    r.passo(d.qryReservasEndereco, {{"pCdEndereco", Marcador(QStringLiteral("<origin code>"))}},
            QStringLiteral("refused when anything is reserved at the origin"));
    // Chooses the branch from pDestino, as the real move does, so the script shows only the
    // statements that would run.
    if (areaEspera(pDestino)) {
        r.passo(d.qryRetirarPallet, {{"pCdOrigem", Marcador(QStringLiteral("<origin code>"))}});
        r.passo(d.qryInserirEspera, {{"pCdLote", Marcador(QStringLiteral("<each row taken>"))},
                                     {"pQtLote", Marcador(QStringLiteral("<its quantity>"))}});
    } else {
        r.passo(d.qryMoverPallet, {{"pCdOrigem", Marcador(QStringLiteral("<origin code>"))},
                                   {"pCdDestino", Marcador(QStringLiteral("<destination code>"))}});
    }
    r.passo(d.qryInserirMovimentacaoEstoque,
            {{"pCdLote", Marcador(QStringLiteral("<each row moved>"))},
             {"pQtMov", Marcador(QStringLiteral("<its quantity>"))},
             {"pEnderecoOrigem", pOrigem},
             {"pEnderecoDestino", pDestino},
             {"pUsuario", pUsuario}},
            QStringLiteral("one log row per row moved"));
    return r.texto();
}

// ---------------------------------------------------------------------------
// Flowrack to flowrack

void TMovimentacaoLote::MoverFlowrack(qint64 pCodProduto, const QString &pOrigem, const QString &pDestino,
                                      const QString &pUsuario)
{
    // Lock order is the product row, then both addresses, then the product's rows at the origin.
    // The product row is taken first because qryAtualizarPicking writes it at the end.
    EmTransacaoPropria([&] {
        auto &d = dm();
        const int cdOrigem = codigoEndereco(d, pOrigem);
        const int cdDestino = codigoEndereco(d, pDestino);
        d.qryBloquearProduto.param(QStringLiteral("pCdProduto"), pCodProduto);
        d.qryBloquearProduto.executar();
        bloquearEnderecos(d, cdOrigem, cdDestino);
        // The checks run only after the locks are held, so another move on the same product or
        // addresses cannot pass them at the same time.
        if (ProdutoReservadoNoEndereco(pCodProduto, pOrigem))
            throw EColetor(MsgProdutoReservado);
        // Any ESTOQUE row at the destination, of any product, refuses the move.
        if (EnderecoOcupado(pDestino))
            throw EColetor(MsgDestinoPickingOcupado);

        // The quantities as they stand now, held until commit.
        d.qryBloquearLinhasProduto.param(QStringLiteral("pCdOrigem"), cdOrigem).param(QStringLiteral("pCdProduto"), pCodProduto);
        d.qryBloquearLinhasProduto.executar();
        d.qryLinhasProduto.param(QStringLiteral("pCdOrigem"), cdOrigem).param(QStringLiteral("pCdProduto"), pCodProduto);
        const TDataPacket linhas = d.qryLinhasProduto.abrir();
        // Rows with qtLote 0 are already left out by the query. Example: 30 units of lot 8 call
        // Salvar(destination, 8, 30), then Salvar(origin, 8, -30), then log 30 units; per the
        // script note, an origin row reaching 0 is deleted.
        for (int i = 0; i < linhas.quantidade(); ++i) {
            const int lote = static_cast<int>(linhas.inteiro(i, u"cdLote"));
            const int quantidade = static_cast<int>(linhas.inteiro(i, u"qtLote"));
            TEstoqueProducao::Salvar(cdDestino, lote, quantidade);
            TEstoqueProducao::Salvar(cdOrigem, lote, -quantidade);
            registrarMovimentacaoEstoque(d, lote, quantidade, pOrigem, pDestino, pUsuario);
        }
        d.qryAtualizarPicking.param(QStringLiteral("pCdEndereco"), cdDestino)
            .param(QStringLiteral("pCdProduto"), pCodProduto)
            .param(QStringLiteral("pCdOrigem"), cdOrigem);
        // executar returns the number of rows updated. Anything but 1 means the product's picking
        // address is no longer the origin, and the move is refused after its stock steps. An
        // origin holding no rows of the product still gets this far and only moves the picking
        // address.
        if (d.qryAtualizarPicking.executar() != 1)
            throw EColetor(MsgOrigemNaoEhPicking);
    });
}

// Stock changes made through TEstoqueProducao::Salvar are not single commands of this module, so a
// note stands in for them.
QString TMovimentacaoLote::RoteiroFlowrack(qint64 pCodProduto, const QString &pOrigem, const QString &pDestino,
                                           const QString &pUsuario)
{
    auto &d = dm();
    // The first arg fills %1 with the product code, and the two-string arg then fills %2 and %3.
    TRoteiroLote r(QStringLiteral("Flowrack --> Flowrack: product %1, %2 -> %3").arg(pCodProduto).arg(pOrigem, pDestino));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pOrigem}}, QStringLiteral("origin address"));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("destination address"));
    r.passo(d.qryBloquearProduto, {{"pCdProduto", pCodProduto}});
    r.passo(d.qryBloquearEndereco, {{"pCdEndereco", Marcador(QStringLiteral("<both addresses, in code order>"))}});
    r.passo(d.qryReservasProdutoEndereco, {{"pCodProduto", pCodProduto}, {"pEndereco", pOrigem}},
            QStringLiteral("refused when any lot is reserved at the origin"));
    r.passo(d.qryEstoqueNoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("the destination must be empty"));
    r.passo(d.qryBloquearLinhasProduto, {{"pCdOrigem", Marcador(QStringLiteral("<origin code>"))}, {"pCdProduto", pCodProduto}});
    r.passo(d.qryLinhasProduto, {{"pCdOrigem", Marcador(QStringLiteral("<origin code>"))}, {"pCdProduto", pCodProduto}});
    r.nota(QStringLiteral("for each row: its quantity added at the destination and taken from the origin "
                          "(tbEstoqueProducao, a row reaching 0 is deleted)"));
    r.passo(d.qryInserirMovimentacaoEstoque,
            {{"pCdLote", Marcador(QStringLiteral("<each row moved>"))},
             {"pQtMov", Marcador(QStringLiteral("<its quantity>"))},
             {"pEnderecoOrigem", pOrigem},
             {"pEnderecoDestino", pDestino},
             {"pUsuario", pUsuario}});
    r.passo(d.qryAtualizarPicking,
            {{"pCdEndereco", Marcador(QStringLiteral("<destination code>"))},
             {"pCdProduto", pCodProduto},
             {"pCdOrigem", Marcador(QStringLiteral("<origin code>"))}},
            QStringLiteral("the destination becomes the product's picking address, only while the origin still is"));
    return r.texto();
}

// ---------------------------------------------------------------------------
// Relocation from the former layout

int TMovimentacaoLote::Realocar(const QString &pOrigem, const QString &pDestino, const QString &pUsuario)
{
    // Returns how many EstoqueOrigem rows were marked. An origin with nothing pending returns 0
    // rather than throwing. The destination code is resolved even for the waiting area, so that
    // name must be registered in tbEndereco.
    return EmTransacaoPropria([&] {
        auto &d = dm();
        const int cdDestino = codigoEndereco(d, pDestino);
        // Marks and reads at once: rows already transferred, by this or
        // another terminal, are never copied twice.
        d.qryMarcarOrigem.param(QStringLiteral("pOrigem"), pOrigem);
        const TDataPacket linhas = d.qryMarcarOrigem.abrir();
        for (int i = 0; i < linhas.quantidade(); ++i) {
            const qint64 produto = linhas.inteiro(i, u"COD_PROD");
            const QString nome = linhas.texto(i, u"LOTE");
            d.qryCodigoLote.param(QStringLiteral("pCdProduto"), produto).param(QStringLiteral("pNmLote"), nome);
            // A lot is looked up by product and name. A result of 0 or less creates it in tbLote
            // with the dates read from the old row, and the code returned by the saved TLote is
            // used for the stock.
            int lote = static_cast<int>(d.qryCodigoLote.escalar(0).toLongLong());
            if (lote <= 0) {
                TLote novo;
                novo.setCodigoProduto(produto);
                novo.setLote(nome);
                novo.setDataFabricacao(Dialeto::lerData(linhas.valor(i, u"DTFAB")));
                novo.setDataVencimento(Dialeto::lerData(linhas.valor(i, u"DTVENCTO")));
                novo.setUsuario(pUsuario);
                novo.Salvar();
                lote = novo.Codigo();
            }
            const int quantidade = static_cast<int>(linhas.inteiro(i, u"QUANTIDADE"));
            // The waiting area stores by lot alone, while any other destination adds the quantity
            // to the resolved address.
            if (areaEspera(pDestino))
                TEstoqueEspera::Salvar(lote, quantidade);
            else
                TEstoqueProducao::Salvar(cdDestino, lote, quantidade);
        }
        return linhas.quantidade();
    });
}

// Lot creation and stock additions are done by other classes, so they appear as notes. pUsuario
// appears only in the last note, since none of the printed commands takes it.
QString TMovimentacaoLote::RoteiroRealocar(const QString &pOrigem, const QString &pDestino, const QString &pUsuario)
{
    auto &d = dm();
    TRoteiroLote r(QStringLiteral("Relocation from the former layout: %1 -> %2").arg(pOrigem, pDestino));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("destination address"));
    r.passo(d.qryMarcarOrigem, {{"pOrigem", pOrigem}}, QStringLiteral("rows not yet transferred, marked transferred"));
    r.passo(d.qryCodigoLote, {{"pCdProduto", Marcador(QStringLiteral("<each row's product>"))},
                              {"pNmLote", Marcador(QStringLiteral("<its lot>"))}},
            QStringLiteral("a lot missing in tbLote is created"));
    r.nota(QStringLiteral("for each row: its quantity added at the destination (tbEstoqueProducao), by %1")
               .arg(ValorLegivel(pUsuario)));
    return r.texto();
}

// ---------------------------------------------------------------------------
// Cross-docking

void TMovimentacaoLote::MoverCrossDocking(int pCdLote, int pQtMov, const QString &pDestino, int pCdUsuario)
{
    // Checked before the transaction opens, so a zero or negative quantity never touches the
    // database.
    if (pQtMov <= 0)
        throw EColetor(QStringLiteral("A Quantidade Movimentada deve ser maior que ZERO!"));
    EmTransacaoPropria([&] {
        auto &d = dm();
        const int cdDestino = codigoEndereco(d, pDestino);
        // The lot's row held until commit, then what is free checked again.
        d.qryBloquearCrossDocking.param(QStringLiteral("pCdLote"), pCdLote);
        const TDataPacket linha = d.qryBloquearCrossDocking.abrir();
        // A lot with no cross-docking row counts as 0 in stock, so any positive quantity is
        // refused. Example: qtLote 50 with 20 reserved leaves 30 free: 30 units pass, 31 are
        // refused.
        const qlonglong estoque = linha.vazio() ? 0 : linha.inteiro(0, u"qtLote");
        d.qryReservadoCrossDocking.param(QStringLiteral("pCdLote"), pCdLote);
        const qlonglong reservado = d.qryReservadoCrossDocking.escalar(0).toLongLong();
        if (estoque - reservado < pQtMov)
            throw EColetor(MsgCrossIndisponivel);

        // The stock changes themselves are left to TMovimentacao::Salvar. The origin address is 0
        // because cross-docking stock carries no address, and the destination stock kind follows
        // the destination name.
        TMovimentacao mov;
        mov.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
        mov.setCodigoUsuario(pCdUsuario);
        mov.setCodigoLote(pCdLote);
        mov.EstoqueOrigem().setCodigo(TEstoqueTipo::CrossDocking);
        mov.setCodigoEnderecoOrigem(0);
        mov.setOrigem(QStringLiteral("CrossDocking"));
        mov.EstoqueDestino().setCodigo(areaEspera(pDestino) ? TEstoqueTipo::Espera : TEstoqueTipo::Producao);
        mov.setCodigoEnderecoDestino(cdDestino);
        mov.setDestino(QStringLiteral("Endereço: ") + pDestino);
        mov.setQtdMovimentada(pQtMov);
        mov.setFlagIntegracao(false);
        mov.Salvar();
    });
}

// TMovimentacao::Salvar's work is summarized in one note, with the origin and destination kinds
// written as numbers and the destination shown with the same "Endereço: " text the real move
// records.
QString TMovimentacaoLote::RoteiroCrossDocking(int pCdLote, int pQtMov, const QString &pDestino, int pCdUsuario)
{
    auto &d = dm();
    // The three-string arg fills %1 with the destination, %2 with the lot code and %3 with the
    // quantity.
    TRoteiroLote r(QStringLiteral("CrossDocking -> %1: lot %2, %3 unit(s)").arg(pDestino, QString::number(pCdLote), QString::number(pQtMov)));
    r.passo(d.qryCodigoEndereco, {{"pEndereco", pDestino}}, QStringLiteral("destination address"));
    r.passo(d.qryBloquearCrossDocking, {{"pCdLote", pCdLote}});
    r.passo(d.qryReservadoCrossDocking, {{"pCdLote", pCdLote}},
            QStringLiteral("refused when the free quantity is below %1").arg(pQtMov));
    r.nota(QStringLiteral("movement type 2 (TMovimentacao.Salvar): user %1, lot %2, origin kind 2 'CrossDocking', "
                          "destination kind %3 %4, quantity %5; cross-docking reduced (its row deleted at 0), "
                          "the destination increased, one tbMovimentacao row")
               .arg(QString::number(pCdUsuario), QString::number(pCdLote), QString::number(areaEspera(pDestino) ? 1 : 4),
                    ValorLegivel(QStringLiteral("Endereço: ") + pDestino), QString::number(pQtMov)));
    return r.texto();
}
