/*
 * Declares a lot row and a data module that holds the SQL statements for picking one shipping
 * volume. The statements fall into groups that work on the same tables: building and reading the
 * work list, saving a picked line and its cut, logging a picking error under a counter, restarting
 * a volume, moving cuts and unpicked lines to an extra volume, and replacing one product's lots.
 * In tbSaidaVolumeProduto, a null CdUsuario marks a line nobody picked and QtCorte holds the units
 * cut from a picked line. Reservations use motive 1 and carry the volume in cdRegistro. Within
 * each group the order of statements matters.
 */
#pragma once

#include "comando.h"

#include <QDate>
#include <QString>

// One lot row of a volume's product, as the lot adjustment window sends it.
struct TLoteAjuste
{
    qint64 CdVolume = 0;
    qint64 CdProduto = 0;
    int CdLote = 0;
    int CdEstoqueTipo = 4;
    int CdEndereco = 0;  // 0: none (waiting area, cross-docking)
    qint64 QtSolicitada = 0;
};

// Why a volume's product line took no picked quantity: the line is missing
// ("Produto(p) não encontrado no Volume(v).") or serves fewer units.
[[noreturn]] void RecusarItemSeparacao(qint64 pCdVolume, qint64 pCdProduto);

// Statements of the picking operations of a shipping volume: the work list,
// what the picker took and cut, restarting a volume, the extra volume for
// the cuts and the replacement of a product's lots.
class TdmSaidaVolumeSeparacao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Insert-if-absent: a second call, or a second terminal, keeps the rows.
    // Units that are not whole packs are listed in units (pack 1).
    static QString sqlMontarLista();
    TComando qryMontarLista{this, sqlMontarLista()};
    static QString sqlLista();
    // Each entry names a result column and its type, and gives a width for text columns; rows are
    // read by these names.
    TComando qryLista{this, sqlLista(),
        {{QStringLiteral("CdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("NmEndereco"), TTipoCampo::Texto, 15},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("EndMascara"), TTipoCampo::Texto, 50},
         {QStringLiteral("CdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 100},
         {QStringLiteral("NmEan"), TTipoCampo::Texto, 50},
         {QStringLiteral("QtSolicitada"), TTipoCampo::Texto, 15},
         {QStringLiteral("QtEmbalagem"), TTipoCampo::Inteiro},
         {QStringLiteral("QtSeparada"), TTipoCampo::Inteiro},
         {QStringLiteral("DataHoraSeparacao"), TTipoCampo::DataHora},
         {QStringLiteral("QtConferida"), TTipoCampo::Inteiro},
         {QStringLiteral("QtUnid"), TTipoCampo::Inteiro},
         {QStringLiteral("Status"), TTipoCampo::Inteiro},
         {QStringLiteral("SeparacaoConf"), TTipoCampo::Inteiro},
         {QStringLiteral("IdLoteSeparacao"), TTipoCampo::Inteiro},
         {QStringLiteral("CdCaixa"), TTipoCampo::Inteiro},
         {QStringLiteral("Posicao"), TTipoCampo::Inteiro},
         {QStringLiteral("QtCorte"), TTipoCampo::Inteiro},
         {QStringLiteral("ControlSNGPC"), TTipoCampo::Inteiro},
         {QStringLiteral("BeepLoteSNGPC"), TTipoCampo::Inteiro},
         {QStringLiteral("ItemSeparado"), TTipoCampo::Inteiro}}};

    // If pCdProduto is 0, the lots of every product in the volume are listed. A null address comes
    // back as 0, the same convention TLoteAjuste uses. Rows are sorted by expiry, then lot name,
    // kind and address. The extra arguments give captions ("Qtde", "Lote") and a date format.
    TComando qryVolumeLotes{this, QStringLiteral(
        "select lt.cdProduto as CdProduto, vl.cdVolume as CdVolume, vl.cdLote as CdLote, "
        "vl.cdEstoqueTipo as CdEstoqueTipo, COALESCE(vl.cdEndereco, 0) as CdEndereco, "
        "vl.qtSolicitada as QtSolicitada, vl.qtAtendida as QtAtendida, lt.nmLote as NmLote, "
        "lt.dtFabricacao as DtFabricacao, lt.dtVencimento as DtVencimento "
        "from tbSaidaVolumeLote vl inner join tbLote lt on lt.cdLote = vl.cdLote "
        "where vl.cdVolume = :pCdVolume and (:pCdProduto = 0 or lt.cdProduto = :pCdProduto) "
        "order by vl.cdVolume, lt.dtVencimento, lt.nmLote, vl.cdEstoqueTipo, vl.cdEndereco"),
        {{QStringLiteral("CdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("CdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("CdEstoqueTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("QtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde")},
         {QStringLiteral("QtAtendida"), TTipoCampo::Inteiro},
         {QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("DtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("DtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")}}};

    // The item's pack as the work list counts it, and its attended units.
    TComando qryEmbalagemItem{this, QStringLiteral(
        "select COALESCE((select w.QtEmbalagem from TbSeparacaoVolumePrd w "
        " where w.CdVolume = vpr.cdVolume and w.CdProduto = vpr.cdProduto), "
        " CASE WHEN vpr.qtEmbalagem > 1 and vpr.qtAtendida % vpr.qtEmbalagem = 0 THEN vpr.qtEmbalagem ELSE 1 END) "
        " as QtEmbalagem, vpr.qtAtendida "
        "from tbSaidaVolumeProduto vpr where vpr.cdVolume = :pCdVolume and vpr.cdProduto = :pCdProduto"),
        {{QStringLiteral("QtEmbalagem"), TTipoCampo::Inteiro}, {QStringLiteral("qtAtendida"), TTipoCampo::Inteiro}}};
    // The units of pQtde packs, the pack as qryEmbalagemItem reads it; a
    // line that does not serve them is not written (no row: qryEmbalagemItem
    // tells why).
    static QString sqlUnidades();
    // %1 is the units expression from sqlUnidades(). QtCorte holds what the line no longer serves:
    // with 36 attended and 24 units picked, it is 12. If the units exceed qtAtendida, the guard
    // matches no row and nothing is written.
    TComando qrySalvarItem{this, QStringLiteral(
        "update tbSaidaVolumeProduto set Separado = :pQtde, CdUsuario = :pCdUsuario, DataHora = {AGORA}, "
        "QtCorte = qtAtendida - %1 where cdVolume = :pCdVolume and cdProduto = :pCdProduto and %1 <= qtAtendida")
        .arg(sqlUnidades())};
    // With conference the attended units become what was picked.
    TComando qrySalvarItemConferido{this, QStringLiteral(
        "update tbSaidaVolumeProduto set Separado = :pQtde, CdUsuario = :pCdUsuario, DataHora = {AGORA}, "
        "QtCorte = qtAtendida - %1, qtAtendida = %1 "
        "where cdVolume = :pCdVolume and cdProduto = :pCdProduto and %1 <= qtAtendida "
        "returning qtSolicitada - qtAtendida as Falta").arg(sqlUnidades()),
        {{QStringLiteral("Falta"), TTipoCampo::Inteiro}}};
    // The counter is seeded from the error table's highest code plus one. On later calls it
    // becomes whichever is larger, its own next value or that seed. With a counter of 7 and a
    // table maximum of 5, the seed is 6 and the result is 8. With a counter of 3 and a table
    // maximum of 9, the result is 10. "where true" keeps PostgreSQL from reading ON CONFLICT as
    // part of the SELECT.
    TComando qryProximoErro{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'tbSaidaVolumeErroSeparacao', COALESCE(max(cdErroSeparacao), 0) + 1 from tbSaidaVolumeErroSeparacao where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};
    // The address comes from the product's own row and the error type is always 1. If pCdProduto
    // matches no product, no row is inserted.
    TComando qryInserirErro{this, QStringLiteral(
        "insert into tbSaidaVolumeErroSeparacao (cdErroSeparacao, dtErroSeparacao, cdVolume, cdProduto, cdErroTipo, cdEndereco) "
        "select :pCdErro, {AGORA}, :pCdVolume, p.cdProduto, 1, p.cdEndereco from tbProduto p where p.cdProduto = :pCdProduto")};

    // Restarting a volume: only while it is being picked.
    TComando qryReterEmSeparacao{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = 3 where cdVolume = :pCdVolume and cdVolumeStatus = 3")};
    // Lists the boxes bound to the volume, sorted by Status and then IdSeparacao, so the first row
    // has the lowest Status.
    TComando qryBindingVolume{this, QStringLiteral(
        "select CdCaixa, CdUsuario from TbSeparacaoCaixa where CdVolume = :pCdVolume order by Status, IdSeparacao"),
        {{QStringLiteral("CdCaixa"), TTipoCampo::Inteiro}, {QStringLiteral("CdUsuario"), TTipoCampo::Inteiro}}};
    // Removes every box binding of the volume at once.
    TComando qryExcluirBindings{this, QStringLiteral(
        "delete from TbSeparacaoCaixa where CdVolume = :pCdVolume")};
    TComando qryLiberarCaixa{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 1 where cdCaixa = :pCdCaixa")};
    // Resets every line to unpicked: attended goes back to requested, picked and cut go to zero,
    // and CdUsuario becomes null. qryTemParaLevar and qryMoverProdutosPendentes rely on that null.
    TComando qryReiniciarProdutos{this, QStringLiteral(
        "update tbSaidaVolumeProduto set qtAtendida = qtSolicitada, Separado = 0, QtCorte = 0, CdUsuario = NULL, "
        "DataHora = NULL where cdVolume = :pCdVolume")};
    // The lot lines get the same reset, so each one again serves its full request.
    TComando qryReiniciarLotes{this, QStringLiteral(
        "update tbSaidaVolumeLote set qtAtendida = qtSolicitada where cdVolume = :pCdVolume")};
    // qryMontarLista only inserts rows that are absent, so the old list has to be deleted here or
    // it would survive the rebuild.
    TComando qryExcluirLista{this, QStringLiteral(
        "delete from TbSeparacaoVolumePrd where CdVolume = :pCdVolume")};
    // Both reserving statements write motive 1 with cdRegistro set to the volume, so this delete
    // removes everything they wrote for it.
    TComando qryExcluirReservas{this, QStringLiteral(
        "delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdVolume")};
    // Each lot line reserves its own place: kind, address and lot.
    TComando qryReservarSolicitado{this, QStringLiteral(
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "select :pCdUsuario, vl.cdEstoqueTipo, vl.cdEndereco, vl.cdLote, vl.qtSolicitada, 1, vl.cdVolume "
        "from tbSaidaVolumeLote vl where vl.cdVolume = :pCdVolume and vl.qtSolicitada > 0")};
    // Reserves only what the lots still serve, without a user, and skips lot lines whose attended
    // quantity is zero.
    TComando qryReservarAtendido{this, QStringLiteral(
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "select NULL, vl.cdEstoqueTipo, vl.cdEndereco, vl.cdLote, vl.qtAtendida, 1, vl.cdVolume "
        "from tbSaidaVolumeLote vl where vl.cdVolume = :pCdVolume and vl.qtAtendida > 0")};

    // The extra volume.
    TComando qryTemSeparado{this, QStringLiteral(
        "select count(*) from tbSaidaVolumeProduto where cdVolume = :pCdVolume and CdUsuario is not null and Separado > 0")};
    // Something to take along: a cut of a picked line or a line nobody picked.
    TComando qryTemParaLevar{this, QStringLiteral(
        "select count(*) from tbSaidaVolumeProduto where cdVolume = :pCdVolume "
        "and ((CdUsuario is not null and QtCorte > 0) or CdUsuario is null)")};
    // Uses the same counter scheme as qryProximoErro, seeded from the highest cdVolume.
    TComando qryProximoVolume{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'tbSaidaVolume', COALESCE(max(cdVolume), 0) + 1 from tbSaidaVolume where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};
    // Read after the counter row is held, so two extras of one order never
    // take the same number.
    TComando qryInserirVolumeExtra{this, QStringLiteral(
        "insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) "
        "select :pCdNovo, v.cdSaida, (select COALESCE(max(o.nrVolume), 0) + 1 from tbSaidaVolume o where o.cdSaida = v.cdSaida), "
        "v.cdCaixaTipo, 3, NULL from tbSaidaVolume v where v.cdVolume = :pCdVolume")};
    // Each picked line with a cut becomes a line of the new volume that requests and serves
    // exactly the cut, with the same pack.
    TComando qryCopiarCortes{this, QStringLiteral(
        "insert into tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem) "
        "select :pCdNovo, vpr.cdProduto, vpr.QtCorte, vpr.QtCorte, vpr.qtEmbalagem from tbSaidaVolumeProduto vpr "
        "where vpr.cdVolume = :pCdVolume and vpr.QtCorte > 0 and vpr.CdUsuario is not null")};
    // Copies each lot line's shortfall for the cut products: requested 10 and attended 6 gives a
    // new lot line of 4. It must run before qryBaixarLotesCortados removes that shortfall and
    // before qryBaixarCortes clears QtCorte, because both filters here depend on them.
    TComando qryCopiarLotesCortados{this, QStringLiteral(
        "insert into tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) "
        "select :pCdNovo, vl.cdLote, vl.cdEstoqueTipo, vl.cdEndereco, vl.qtSolicitada - vl.qtAtendida, "
        "vl.qtSolicitada - vl.qtAtendida from tbSaidaVolumeLote vl inner join tbLote lt on lt.cdLote = vl.cdLote "
        "where vl.cdVolume = :pCdVolume and vl.qtSolicitada > vl.qtAtendida and lt.cdProduto in "
        "(select vpr.cdProduto from tbSaidaVolumeProduto vpr where vpr.cdVolume = :pCdVolume and vpr.QtCorte > 0 "
        " and vpr.CdUsuario is not null)")};
    // What moved is no longer owed by the old volume: a second extra never
    // copies the same cut again.
    TComando qryBaixarLotesCortados{this, QStringLiteral(
        "update tbSaidaVolumeLote set qtSolicitada = qtAtendida where cdVolume = :pCdVolume and qtSolicitada > qtAtendida "
        "and cdLote in (select lt.cdLote from tbLote lt inner join tbSaidaVolumeProduto vpr on vpr.cdProduto = lt.cdProduto "
        " where vpr.cdVolume = :pCdVolume and vpr.QtCorte > 0 and vpr.CdUsuario is not null)")};
    // Runs after both copies and the lot write-down, since all three select products by QtCorte >
    // 0.
    TComando qryBaixarCortes{this, QStringLiteral(
        "update tbSaidaVolumeProduto set QtCorte = 0 where cdVolume = :pCdVolume and QtCorte > 0 and CdUsuario is not null")};
    // Must run before qryMoverProdutosPendentes, because its subquery finds the products through
    // lines that are still on the old volume with a null CdUsuario.
    TComando qryMoverLotesPendentes{this, QStringLiteral(
        "update tbSaidaVolumeLote set cdVolume = :pCdNovo where cdVolume = :pCdVolume and cdLote in "
        "(select lt.cdLote from tbLote lt inner join tbSaidaVolumeProduto vpr on vpr.cdProduto = lt.cdProduto "
        " where vpr.cdVolume = :pCdVolume and vpr.CdUsuario is null)")};
    // Unpicked lines change volume whole, so the new volume takes them with their requested and
    // attended quantities unchanged.
    TComando qryMoverProdutosPendentes{this, QStringLiteral(
        "update tbSaidaVolumeProduto set cdVolume = :pCdNovo where cdVolume = :pCdVolume and CdUsuario is null")};

    // The lot adjustment of one product.
    TComando qryExcluirReservasProduto{this, QStringLiteral(
        "delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdVolume "
        "and cdLote in (select lt.cdLote from tbLote lt where lt.cdProduto = :pCdProduto)")};
    // Together with qryExcluirReservasProduto, clears the product's lots from the volume before
    // the batch statements write the adjusted rows.
    TComando qryExcluirLotesProduto{this, QStringLiteral(
        "delete from tbSaidaVolumeLote where cdVolume = :pCdVolume "
        "and cdLote in (select lt.cdLote from tbLote lt where lt.cdProduto = :pCdProduto)")};
    // The adjusted lots' reservations and lot lines, several rows a statement.
    TComandoLote qryReservarLotes{this, QStringLiteral(
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "values "), QStringLiteral("(:pCdUsuario, :pCdEstoqueTipo, :pCdEndereco, :pCdLote, :pQtde, 1, :pCdVolume)")};
    // Each adjusted lot line starts with its request fully served, since qtSolicitada and
    // qtAtendida both take pQtde.
    TComandoLote qryInserirLotes{this, QStringLiteral(
        "insert into tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) "
        "values "), QStringLiteral("(:pCdVolume, :pCdLote, :pCdEstoqueTipo, :pCdEndereco, :pQtde, :pQtde)")};
};
