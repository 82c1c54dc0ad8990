#pragma once

#include "comando.h"
#include "datapacket.h"
#include "saidavolumeseparacao.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class TSaidaVolume;

class TdmSeparacao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Bindings left by their picker carry user 0, kept in tbUsuario.
    static QString sqlPesquisar(const QString &filtro);
    TComando qryPesquisarCaixa{this, sqlPesquisar(QStringLiteral("sc.CdCaixa = :pCdCaixa"))};
    TComando qryPesquisarVolume{this, sqlPesquisar(QStringLiteral("sc.CdVolume = :pCdVolume"))};

    TComando qryVolumeCxa{this, QStringLiteral(
        "select COALESCE(CdCaixa, 0) as CdCaixa from TbSeparacaoCaixa "
        "where CdVolume = :pCdVolume and CdCaixa <> :pCdCaixa order by Status, IdSeparacao"),
        {{QStringLiteral("CdCaixa"), TTipoCampo::Inteiro}}};

    // Binding keys sit above every registered box code: a binding without a
    // box takes its key as box code, which no real box may ever match.
    TComando qryProximoId{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'TbSeparacaoCaixa', COALESCE(max(m), 0) + 1 from "
        "(select max(IdSeparacao) as m from TbSeparacaoCaixa union all select max(cdCaixa) from tbCaixa) x where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};
    // One started binding per volume and per box (partial unique indexes):
    // the losing insert returns no row.
    TComando qryInserir{this, QStringLiteral(
        "insert into TbSeparacaoCaixa (IdSeparacao, CdCaixa, Status, CdVolume, CdEndereco, CdUsuario, DtInicio, DtFinalizacao) "
        "values (:pIdSeparacao, :pCdCaixa, :pStatus, :pCdVolume, :pCdEndereco, :pCdUsuario, {AGORA}, NULL) "
        "on conflict do nothing returning IdSeparacao"),
        {{QStringLiteral("IdSeparacao"), TTipoCampo::Inteiro}}};
    // Bindings and picking lots are saved one after the other: each holds
    // this counter row first, so a volume never lands in both.
    TComando qryTravarLotes{this, QStringLiteral(
        "insert into tbSequencia (nmSequencia, vlSequencia) "
        "select 'TbEquiptoLoteSeparacao', COALESCE(max(IdLoteSeparacao), 0) from TbEquiptoLoteSeparacao where true "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia "
        "else excluded.vlSequencia end")};
    TComando qryLoteAberto{this, QStringLiteral(
        "select min(r.IdLoteSeparacao) from TbEquiptoLtSepVolCxa r "
        "inner join TbEquiptoLoteSeparacao l on l.IdLoteSeparacao = r.IdLoteSeparacao "
        "where r.CdVolume = :pCdVolume and l.Status < 2")};
    TComando qryIniciadaVolume{this, QStringLiteral(
        "select CdCaixa from TbSeparacaoCaixa where CdVolume = :pCdVolume and Status = 0"),
        {{QStringLiteral("CdCaixa"), TTipoCampo::Inteiro}}};
    // The volume confers while it is picked: its first product's picking
    // sector confers and the site switched automatic conference on.
    TComando qryConferenciaAutomatica{this, QStringLiteral(
        "select COALESCE((select sto.SeparacaoConf from tbSaidaVolumeProduto vpr "
        " inner join tbProduto prd on prd.cdProduto = vpr.cdProduto "
        " inner join tbEndereco ede on ede.cdEndereco = prd.cdEndereco "
        " inner join tbEnderecoSetor sto on sto.cdEnderecoSetor = ede.cdEnderecoSetor "
        " where vpr.cdVolume = :pCdVolume order by vpr.cdProduto limit 1), 0) "
        "* (select count(*) from tbParametro where nmParametro = 'Ativar Conferência Automática' and vlParametro = '1')")};
    TComando qryVincularCaixaVolume{this, QStringLiteral(
        "update tbSaidaVolume set cdCaixa = :pCdCaixa where cdVolume = :pCdVolume "
        "and exists (select 1 from tbCaixa c where c.cdCaixa = :pCdCaixa)")};
    TComando qryCaixaEmUso{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 2 where cdCaixa = :pCdCaixa")};
    // Only by the terminal holding the binding's current claim, while it is
    // started.
    TComando qryAtualizar{this, QStringLiteral(
        "update TbSeparacaoCaixa set CdUsuario = :pCdUsuario, CdEndereco = :pCdEndereco, Status = :pStatus, "
        "DtFinalizacao = {AGORA} where IdSeparacao = :pIdSeparacao and Status = 0 and NrPosse = :pNrPosse")};
    // Resuming a box: free (picker 0) or already this picker's; the claim
    // takes the next number, so an older holder's writes find no row.
    TComando qryAssumir{this, QStringLiteral(
        "update TbSeparacaoCaixa set CdUsuario = :pCdUsuario, NrPosse = NrPosse + 1 "
        "where IdSeparacao = :pIdSeparacao and Status = 0 and (CdUsuario = 0 or CdUsuario = :pCdUsuario) "
        "returning NrPosse"),
        {{QStringLiteral("NrPosse"), TTipoCampo::Inteiro}}};
    TComando qryDono{this, QStringLiteral(
        "select Status, CdUsuario, NrPosse from TbSeparacaoCaixa where IdSeparacao = :pIdSeparacao"),
        {{QStringLiteral("Status"), TTipoCampo::Inteiro},
         {QStringLiteral("CdUsuario"), TTipoCampo::Inteiro},
         {QStringLiteral("NrPosse"), TTipoCampo::Inteiro}}};
    // An item's transaction begins here: the volume still in picking, then
    // the binding still started under this claim; both rows stay held until
    // the item commits (volume first, as a restart takes them).
    TComando qryReterVolume{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = cdVolumeStatus where cdVolume = :pCdVolume and cdVolumeStatus = 3")};
    TComando qryReterPosse{this, QStringLiteral(
        "update TbSeparacaoCaixa set NrPosse = NrPosse where IdSeparacao = :pIdSeparacao and Status = 0 "
        "and NrPosse = :pNrPosse")};
    TComando qryExcluirLista{this, QStringLiteral(
        "delete from TbSeparacaoVolumePrd where CdVolume = :pCdVolume")};
    // PostgreSQL: the two above in one statement; no binding updated, no
    // list dropped.
    TComando qryAtualizarPg{this, QStringLiteral(
        "with a as (update TbSeparacaoCaixa set CdUsuario = :pCdUsuario, CdEndereco = :pCdEndereco, Status = :pStatus, "
        " DtFinalizacao = {AGORA} where IdSeparacao = :pIdSeparacao and Status = 0 and NrPosse = :pNrPosse "
        " returning IdSeparacao), "
        "l as (delete from TbSeparacaoVolumePrd where CdVolume = :pCdVolume and exists (select 1 from a)) "
        "select count(*) as n from a"),
        {{QStringLiteral("n"), TTipoCampo::Inteiro}}};

    TComando qryActuaItem{this, QStringLiteral(
        "update TbSeparacaoCaixa set CdEndereco = :pCdEndereco where IdSeparacao = :pIdSeparacao")};
    TComando qryItemSeparado{this, QStringLiteral(
        "update TbSeparacaoVolumePrd set QtSeparada = :pQtde, DataHoraSeparacao = {AGORA} "
        "where CdVolume = :pCdVolume and CdProduto = :pCdProduto")};
    // PostgreSQL: qryReterVolume, qryReterPosse and qryItemSeparado in one
    // statement, in that order, each only when the one before found its row;
    // the counts tell which one did not.
    TComando qryItemSeparadoPg{this, QStringLiteral(
        "with v as (update tbSaidaVolume set cdVolumeStatus = cdVolumeStatus "
        " where cdVolume = :pCdVolume and cdVolumeStatus = 3 returning cdVolume), "
        "p as (update TbSeparacaoCaixa set NrPosse = NrPosse where IdSeparacao = :pIdSeparacao and Status = 0 "
        " and NrPosse = :pNrPosse and exists (select 1 from v) returning IdSeparacao), "
        "w as (update TbSeparacaoVolumePrd set QtSeparada = :pQtde, DataHoraSeparacao = {AGORA} "
        " where CdVolume = :pCdVolume and CdProduto = :pCdProduto and exists (select 1 from p) returning CdProduto) "
        "select (select count(*) from v) as volume, (select count(*) from p) as posse, (select count(*) from w) as item"),
        {{QStringLiteral("volume"), TTipoCampo::Inteiro},
         {QStringLiteral("posse"), TTipoCampo::Inteiro},
         {QStringLiteral("item"), TTipoCampo::Inteiro}}};
    // PostgreSQL: a finished item in one statement: the guards of
    // qryItemSeparadoPg, the binding's last address taken with its claim
    // (pMudarEndereco 0 keeps it), then the product line as
    // TdmSaidaVolumeSeparacao::qrySalvarItem (conferido:
    // qrySalvarItemConferido) writes it, each only when the one before found
    // its row. falta: the units the line still lacks once written.
    static QString sqlItemCompletoPartesPg(bool conferido);
    static QString sqlItemCompletoContagensPg();
    static QList<TCampoDef> camposItemCompletoPg(bool comLotes);
    TComando qryItemCompletoPg{this, QStringLiteral("with ") + sqlItemCompletoPartesPg(false)
        + QStringLiteral(" select ") + sqlItemCompletoContagensPg(), camposItemCompletoPg(false)};
    TComando qryItemCompletoConferidoPg{this, QStringLiteral("with ") + sqlItemCompletoPartesPg(true)
        + QStringLiteral(" select ") + sqlItemCompletoContagensPg(), camposItemCompletoPg(false)};
    // PostgreSQL: the same, then the item's lot lines and reservations as
    // qryLotesAtendidosPg writes them, only once the product line is
    // written. semLote: the first place whose lot line was not found.
    static QString sqlItemCompletoLotesPg(bool conferido);
    TComandoLote qryItemCompletoLotesPg{this, sqlLotesAtendidosInicioPg(), sqlLoteAtendidoLinhaPg(),
        sqlItemCompletoLotesPg(false), camposItemCompletoPg(true)};
    TComandoLote qryItemCompletoConferidoLotesPg{this, sqlLotesAtendidosInicioPg(), sqlLoteAtendidoLinhaPg(),
        sqlItemCompletoLotesPg(true), camposItemCompletoPg(true)};
    // A lot line is known by its lot, stock kind and address (0: none).
    TComando qryLoteAtendido{this, QStringLiteral(
        "update tbSaidaVolumeLote set qtAtendida = :pQtde where cdVolume = :pCdVolume and cdLote = :pCdLote "
        "and cdEstoqueTipo = :pCdEstoqueTipo and COALESCE(cdEndereco, 0) = :pCdEndereco")};
    TComando qryReservaAtendida{this, QStringLiteral(
        "update tbEstoqueReserva set qtReservada = :pQtde where cdReservaMotivo = 1 and cdRegistro = :pCdVolume "
        "and cdLote = :pCdLote and cdEstoqueTipo = :pCdEstoqueTipo and COALESCE(cdEndereco, 0) = :pCdEndereco")};
    TComando qryExcluirReservasZeradas{this, QStringLiteral(
        "delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdVolume and qtReservada = 0")};
    // PostgreSQL: the three above in one statement. Its parts all see the
    // rows as they were before it, so the reservation set to 0 is deleted
    // by the key instead of being updated first.
    TComando qryLoteAtendidoPg{this, QStringLiteral(
        "with l as (update tbSaidaVolumeLote set qtAtendida = :pQtde where cdVolume = :pCdVolume and cdLote = :pCdLote "
        " and cdEstoqueTipo = :pCdEstoqueTipo and COALESCE(cdEndereco, 0) = :pCdEndereco returning cdVolume), "
        "r as (update tbEstoqueReserva set qtReservada = :pQtde where cdReservaMotivo = 1 and cdRegistro = :pCdVolume "
        " and cdLote = :pCdLote and cdEstoqueTipo = :pCdEstoqueTipo and COALESCE(cdEndereco, 0) = :pCdEndereco "
        " and CAST(:pQtde AS INTEGER) > 0 and exists (select 1 from l) returning cdLote), "
        "d as (delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdVolume "
        " and exists (select 1 from l) and CASE WHEN cdLote = :pCdLote and cdEstoqueTipo = :pCdEstoqueTipo "
        " and COALESCE(cdEndereco, 0) = :pCdEndereco THEN CAST(:pQtde AS INTEGER) = 0 ELSE qtReservada = 0 END) "
        "select count(*) as n from l"),
        {{QStringLiteral("n"), TTipoCampo::Inteiro}}};
    // e: the lot lines of one volume to write, each with its lot, stock
    // kind, address, units and place in the list. Its row names the units
    // pQtdeLote, so that a statement holding them may bind an item's pQtde.
    static QString sqlLotesAtendidosInicioPg()
    {
        return QStringLiteral("with e (cdLote, cdEstoqueTipo, cdEndereco, qtde, ordem) as (values ");
    }
    static QString sqlLoteAtendidoLinhaPg()
    {
        return QStringLiteral("(CAST(:pCdLote AS INTEGER), CAST(:pCdEstoqueTipo AS INTEGER), "
                              "CAST(:pCdEndereco AS INTEGER), CAST(:pQtdeLote AS INTEGER), CAST(:pOrdem AS INTEGER))");
    }
    // The parts after e: l (the lot lines, written only where guarda, an SQL
    // condition, holds), f (the places whose line was not found), r and d
    // (the reservations, written only when f is empty). They leave the rows
    // qryLoteAtendidoPg leaves line by line in the list's order: a
    // reservation of 0 is dropped by the first line's pass, so only the
    // first line's may come back into force.
    static QString sqlLotesAtendidosPartesPg(const QString &guarda);
    // PostgreSQL: qryLoteAtendidoPg for several lot lines at once; returns
    // the places whose lot line was not found.
    TComandoLote qryLotesAtendidosPg{this, sqlLotesAtendidosInicioPg(), sqlLoteAtendidoLinhaPg(),
        QStringLiteral("), ") + sqlLotesAtendidosPartesPg(QStringLiteral("true"))
            + QStringLiteral(" select ordem from f order by ordem"),
        {{QStringLiteral("ordem"), TTipoCampo::Inteiro}}};
    // Tests set it to write lot line by lot line on PostgreSQL too, to
    // compare the two.
    bool porPartes = false;
    TComando qryLiberar{this, QStringLiteral(
        "delete from TbSeparacaoCaixa where IdSeparacao = :pIdSeparacao")};

    // The lots of an item with where each is taken from.
    TComando qryVolumeLote{this, QStringLiteral(
        "select lt.cdLote as CdLote, lt.nmLote as Lote, lt.dtVencimento as Vencimento, vl.qtAtendida as Qtde, "
        "0 as QtdSep, 0 as QtdCorte, vl.cdEstoqueTipo as CdEstoqueTipo, COALESCE(vl.cdEndereco, 0) as CdEndereco "
        "from tbSaidaVolumeLote vl inner join tbLote lt on lt.cdLote = vl.cdLote "
        "where vl.cdVolume = :pCdVolume and lt.cdProduto = :pCdProduto "
        "order by lt.dtVencimento, lt.nmLote, vl.cdEstoqueTipo, vl.cdEndereco"),
        {{QStringLiteral("CdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("Lote"), TTipoCampo::Texto, 25, QStringLiteral("Lote")},
         {QStringLiteral("Vencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("Qtde"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde")},
         {QStringLiteral("QtdSep"), TTipoCampo::Inteiro, 0, QStringLiteral("Qt.Sep.")},
         {QStringLiteral("QtdCorte"), TTipoCampo::Inteiro, 0, QStringLiteral("Corte")},
         {QStringLiteral("CdEstoqueTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro}}};
};

// A lot line of an item and the units picked from it.
struct TLoteSeparado
{
    int CdLote = 0;
    int CdEstoqueTipo = 0;
    int CdEndereco = 0; // 0: none
    qint64 Quantidade = 0;
};

// A box bound to a shipping volume while it is picked (TbSeparacaoCaixa).
// Box 0 means no returnable box: the binding's key becomes its box code.
class TSeparacao
{
public:
    // The binding this terminal worked on was restarted or finished elsewhere.
    static QString MsgReiniciada(qint64 pCdCaixa);
    // The lot line read for the item is no longer there (a lot adjustment or
    // a restart elsewhere replaced it).
    static QString MsgLoteNaoEncontrado(int pCdLote, qint64 pCdVolume);
    // No lot line given twice: RegistrarSeparacaoLotes writes them in one
    // statement only then, as their order decides otherwise.
    static bool LinhasDistintas(const QList<TLoteSeparado> &pLotes);
    // Binds line `item` of a lot list as row i of a statement that writes
    // them all (qryLotesAtendidosPg and those built on its parts).
    static void VincularLote(TComando &q, int i, int item, const TLoteSeparado &pLote);
    static constexpr int Iniciada = 0;
    static constexpr int Finalizada = 1;

    qint64 IdSeparacao() const { return FIdSeparacao; }
    void setIdSeparacao(qint64 v) { FIdSeparacao = v; }
    qint64 CdCaixa() const { return FCdCaixa; }
    void setCdCaixa(qint64 v) { FCdCaixa = v; }
    int Status() const { return FStatus; }
    void setStatus(int v) { FStatus = v; }
    qint64 CdVolume() const { return FCdVolume; }
    void setCdVolume(qint64 v) { FCdVolume = v; }
    qint64 CdProduto() const { return FCdProduto; }
    void setCdProduto(qint64 v) { FCdProduto = v; }
    int CdEndereco() const { return FCdEndereco; }
    void setCdEndereco(int v) { FCdEndereco = v; }
    int CdUsuario() const { return FCdUsuario; }
    void setCdUsuario(int v) { FCdUsuario = v; }
    const QDateTime &DtInicio() const { return FDtInicio; }
    const QDateTime &DtFinal() const { return FDtFinal; }
    // The claim this object holds (see Assumir).
    int NrPosse() const { return FNrPosse; }

    // By box when pIdCaixa is not 0, else by volume; pStatus "" for any.
    // Empty (all zero) when nothing matches.
    static std::unique_ptr<TSeparacao> GetCaixaStatus(qint64 pIdCaixa, const QString &pStatus, qint64 pCdVolume);
    // The box of another binding of the volume; 0 when none.
    static qint64 GetVolumeCxa(qint64 pCdCaixa, qint64 pCdVolume);

    // Inserts (key 0) or updates the binding, and drops the volume's work
    // list so that its next read rebuilds it. A volume or box already bound
    // by a started binding is refused with "Volume já vinculado à caixa (n)."
    // or "Caixa(n) não pode ser usada!!!"; a volume of an open picking lot
    // with "Volume já incluso em outro Lote(n)!". Joins the caller's
    // transaction.
    void Salvar();
    // Takes a stored, started binding for the picker (a box resumed): free
    // or already his. Refused with "Caixa(n) em uso pelo Operador: u" while
    // another picker holds it, and with MsgReiniciada when it is gone or
    // finished. A later claim, by any terminal, takes it from this object.
    void Assumir(int pCdUsuario);
    // Whether this object still holds the stored binding: started, same claim.
    bool EmPosse() const;
    static void ActuaItemSeparation(qint64 pIdSeparacao, int pCdEndereco);
    // The first write of an item: of a stored binding, it checks that the
    // volume is still being picked (3) and the claim still this object's,
    // and holds both until the caller's transaction ends; then the work
    // list's row, which must exist.
    void RegistrarItemSeparado(qint64 pQtde, qint64 pCdProduto);
    // A finished item, as RegistrarItemSeparado, then pVolume's
    // SalvaItemSeparacao(pCdProduto, pQtde, pCdUsuario, pConferencia), then
    // RegistrarSeparacaoLotes(pLotes), then (unless pCdEndereco is empty)
    // ActuaItemSeparation: same guards, messages and rows; one statement on
    // PostgreSQL for a stored binding (and a picking-error row after it when
    // the conferred line falls short).
    void GravarItemSeparado(TSaidaVolume &pVolume, qint64 pQtdeSeparada, qint64 pCdProduto, qint64 pQtde,
                            int pCdUsuario, std::optional<int> pCdEndereco, bool pConferencia = false,
                            const QList<TLoteSeparado> &pLotes = {});
    // The lot line of (lot, stock kind, address), which must exist, and its
    // reservation.
    void RegistrarSeparacaoLote(int pCdLote, int pCdEstoqueTipo, int pCdEndereco, qint64 pQtdLote);
    // RegistrarSeparacaoLote of each line, in the list's order: the same
    // checks, messages and rows, one statement on PostgreSQL whatever their
    // number. Joins the caller's transaction, which a refusal must end.
    void RegistrarSeparacaoLotes(const QList<TLoteSeparado> &pLotes);
    static void LiberarCaixaSeparacao(qint64 pIdSeparacao);

    // The item's lots in expiry order, with QtdSep and QtdCorte at 0.
    static TDataPacket ListarLotesItem(qint64 pCdVolume, qint64 pCdProduto);

private:
    qint64 FIdSeparacao = 0;
    qint64 FCdCaixa = 0;
    int FStatus = 0;
    qint64 FCdVolume = 0;
    qint64 FCdProduto = 0;
    int FCdEndereco = 0;
    int FCdUsuario = 0;
    int FNrPosse = 0;
    QDateTime FDtInicio;
    QDateTime FDtFinal;
};
