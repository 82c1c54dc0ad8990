#pragma once

#include "comando.h"
#include "datapacket.h"
#include "separacao.h"

#include <QList>
#include <QString>

#include <memory>

class TdmEquiptoLoteSeparacao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Lots in status 0 or 1; a lot left by its picker carries user 0, kept
    // in tbUsuario.
    static QString sqlPesquisar();
    TComando qryPesquisaLoteSeparacao{this, sqlPesquisar(),
        {{QStringLiteral("IdLoteSeparacao"), TTipoCampo::Inteiro, 0, QStringLiteral("Lote")},
         {QStringLiteral("CdEquipto"), TTipoCampo::Inteiro, 0, QStringLiteral("Equipto")},
         {QStringLiteral("NmEquipto"), TTipoCampo::Texto, 100, QStringLiteral("Descrição")},
         {QStringLiteral("QtdeCxa"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde.Caixas")},
         {QStringLiteral("DtInicio"), TTipoCampo::DataHora, 0, QStringLiteral("Início"), QStringLiteral("dd/mm/yyyy hh:nn")},
         {QStringLiteral("DtFinalizacao"), TTipoCampo::DataHora, 0, QStringLiteral("Término"), QStringLiteral("dd/mm/yyyy hh:nn")},
         {QStringLiteral("CdUsuario"), TTipoCampo::Inteiro, 0, QStringLiteral("Usuário")},
         {QStringLiteral("nmUsuario"), TTipoCampo::Texto, 100, QStringLiteral("Nome")},
         {QStringLiteral("Status"), TTipoCampo::Inteiro, 0, QStringLiteral("Status")},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("CdVolume"), TTipoCampo::Inteiro}}};
    TComando qryCxaVol{this, QStringLiteral(
        "select CdVolume, CdCaixa, Posicao from TbEquiptoLtSepVolCxa where IdLoteSeparacao = :pIdLoteSeparacao "
        "order by Posicao, CdCaixa"),
        {{QStringLiteral("CdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("CdCaixa"), TTipoCampo::Inteiro},
         {QStringLiteral("Posicao"), TTipoCampo::Inteiro}}};
    TComando qryListaEndereco{this, QStringLiteral(
        "select r.IdLoteSeparacao, vpr.cdProduto as CdProduto, COALESCE(ede.nmEndereco, '') as NmEndereco, "
        "prd.nmProduto as NmProduto, SUM(vpr.qtAtendida) as QtAtendida, MAX(vpr.qtEmbalagem) as qtEmbalagem "
        "from TbEquiptoLtSepVolCxa r "
        "inner join tbSaidaVolumeProduto vpr on vpr.cdVolume = r.CdVolume "
        "inner join tbProduto prd on prd.cdProduto = vpr.cdProduto "
        "left join tbEndereco ede on ede.cdEndereco = prd.cdEndereco "
        "where r.IdLoteSeparacao = :pIdLoteSeparacao and vpr.qtAtendida > 0 "
        "group by r.IdLoteSeparacao, vpr.cdProduto, ede.nmEndereco, prd.nmProduto "
        "order by 3, 2"),
        {{QStringLiteral("IdLoteSeparacao"), TTipoCampo::Inteiro, 0, QStringLiteral("Lote")},
         {QStringLiteral("CdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Produto")},
         {QStringLiteral("NmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 100, QStringLiteral("Descrição")},
         {QStringLiteral("QtAtendida"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde")},
         {QStringLiteral("qtEmbalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Emb.")}}};
    TComando qryLotePendEquipto{this, QStringLiteral(
        "select min(IdLoteSeparacao) from TbEquiptoLoteSeparacao where CdEquipto = :pCdEquipto and Status < 2 "
        "and IdLoteSeparacao <> :pIdLoteSeparacao")};
    TComando qryLoteVolume{this, QStringLiteral(
        "select min(IdLoteSeparacao) from TbEquiptoLtSepVolCxa where CdVolume = :pCdVolume "
        "and IdLoteSeparacao <> :pIdLoteSeparacao")};
    TComando qryLoteCaixa{this, QStringLiteral(
        "select min(r.IdLoteSeparacao) from TbEquiptoLtSepVolCxa r "
        "inner join TbEquiptoLoteSeparacao l on l.IdLoteSeparacao = r.IdLoteSeparacao "
        "where r.CdCaixa = :pCdCaixa and l.Status < 2 and r.IdLoteSeparacao <> :pIdLoteSeparacao")};
    // Each row's volume and box checked again inside the save, and held:
    // a volume of box type 1 in status 2 or 3, a free box (status 1).
    TComando qryReterVolume{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = cdVolumeStatus where cdVolume = :pCdVolume "
        "and cdCaixaTipo = 1 and cdVolumeStatus in (2, 3)")};
    TComando qryVolume{this, QStringLiteral(
        "select cdCaixaTipo, cdVolumeStatus from tbSaidaVolume where cdVolume = :pCdVolume"),
        {{QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro}, {QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro}}};
    TComando qryReterCaixa{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = cdCaixaStatus where cdCaixa = :pCdCaixa and cdCaixaStatus = 1")};
    TComando qryVinculoIniciado{this, QStringLiteral(
        "select min(CdCaixa) from TbSeparacaoCaixa where CdVolume = :pCdVolume and Status = 0")};

    TComando qryProximoId{this, QStringLiteral(
        "update tbSequencia set vlSequencia = vlSequencia + 1 where nmSequencia = 'TbEquiptoLoteSeparacao' "
        "returning vlSequencia"),
        {{QStringLiteral("vlSequencia"), TTipoCampo::Inteiro}}};
    TComando qryInserirLote{this, QStringLiteral(
        "insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, DtInicio, DtFinalizacao, CdUsuario, Status, "
        "CdEndereco, CdVolume) values (:pIdLoteSeparacao, :pCdEquipto, NULL, NULL, :pCdUsuario, 0, 0, 0)")};
    // Only a lot nobody started may change.
    TComando qryAlterarLote{this, QStringLiteral(
        "update TbEquiptoLoteSeparacao set CdEquipto = :pCdEquipto, CdUsuario = :pCdUsuario "
        "where IdLoteSeparacao = :pIdLoteSeparacao and Status = 0")};
    TComando qryExisteLote{this, QStringLiteral(
        "select count(*) from TbEquiptoLoteSeparacao where IdLoteSeparacao = :pIdLoteSeparacao")};
    TComando qryExcluirSepVolCxa{this, QStringLiteral(
        "delete from TbEquiptoLtSepVolCxa where IdLoteSeparacao = :pIdLoteSeparacao")};
    TComando qrySalvarSepVolCxa{this, QStringLiteral(
        "insert into TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao, DtInicio, DtFinal) "
        "values (:pIdLoteSeparacao, :pCdVolume, :pCdCaixa, :pPosicao, NULL, NULL)")};

    // Opening for picking: from 0, or a started lot whose picker left or is
    // the one opening it.
    TComando qryReivindicar{this, QStringLiteral(
        "update TbEquiptoLoteSeparacao set DtInicio = COALESCE(DtInicio, {AGORA}), CdUsuario = :pCdUsuario, Status = 1 "
        "where IdLoteSeparacao = :pIdLoteSeparacao "
        "and (Status = 0 or (Status = 1 and (CdUsuario = 0 or CdUsuario = :pCdUsuario)))")};
    TComando qryStatusLote{this, QStringLiteral(
        "select Status from TbEquiptoLoteSeparacao where IdLoteSeparacao = :pIdLoteSeparacao")};
    // Also a single-volume list of the lot's volumes: one list per volume.
    TComando qryExcluirLista{this, QStringLiteral(
        "delete from TbSeparacaoVolumePrd where IdLoteSeparacao = :pIdLoteSeparacao or CdVolume in "
        "(select CdVolume from TbEquiptoLtSepVolCxa where IdLoteSeparacao = :pIdLoteSeparacao)")};
    static QString sqlMontarLista();
    TComando qryMontarLista{this, sqlMontarLista()};
    static QString sqlLista();
    TComando qryGetSeparacaoEquipto{this, sqlLista(),
        {{QStringLiteral("CdVolume"), TTipoCampo::Inteiro, 0, QStringLiteral("Volume")},
         {QStringLiteral("NmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("CdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("EndMascara"), TTipoCampo::Texto, 50},
         {QStringLiteral("CdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Produto")},
         {QStringLiteral("NmProduto"), TTipoCampo::Texto, 100, QStringLiteral("Descrição")},
         {QStringLiteral("NmEan"), TTipoCampo::Texto, 50},
         {QStringLiteral("QtSolicitada"), TTipoCampo::Texto, 20, QStringLiteral("Qtde")},
         {QStringLiteral("QtEmbalagem"), TTipoCampo::Inteiro},
         {QStringLiteral("QtSeparada"), TTipoCampo::Inteiro},
         {QStringLiteral("DataHoraSeparacao"), TTipoCampo::DataHora},
         {QStringLiteral("QtConferida"), TTipoCampo::Inteiro},
         {QStringLiteral("QtUnid"), TTipoCampo::Inteiro},
         {QStringLiteral("Status"), TTipoCampo::Inteiro},
         {QStringLiteral("IdLoteSeparacao"), TTipoCampo::Inteiro},
         {QStringLiteral("CdCaixa"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa")},
         {QStringLiteral("Posicao"), TTipoCampo::Inteiro, 0, QStringLiteral("Posição")},
         {QStringLiteral("QtCorte"), TTipoCampo::Inteiro},
         {QStringLiteral("ControlSNGPC"), TTipoCampo::Inteiro},
         {QStringLiteral("BeepLoteSNGPC"), TTipoCampo::Inteiro},
         {QStringLiteral("NmCliente"), TTipoCampo::Texto, 100, QStringLiteral("Cliente")},
         {QStringLiteral("SeparacaoConf"), TTipoCampo::Inteiro},
         {QStringLiteral("ItemSeparado"), TTipoCampo::Inteiro}}};

    static QString sqlItemSeparado()
    {
        return QStringLiteral("update TbSeparacaoVolumePrd set QtSeparada = :pQtde, DataHoraSeparacao = {AGORA} "
                              "where CdVolume = :pCdVolume and CdProduto = :pCdProduto");
    }
    TComando qryItemSeparado{this, sqlItemSeparado()};
    // The count fits the line: never more units than it serves (a
    // negative cut), and a line without its work-list row is not written.
    static QString sqlCabeNoItem()
    {
        return QStringLiteral("qtAtendida >= :pQtde * (select w.QtEmbalagem from TbSeparacaoVolumePrd w "
                              " where w.CdVolume = :pCdVolume and w.CdProduto = :pCdProduto)");
    }
    static QString sqlSalvarItem(bool conferido)
    {
        return QStringLiteral(
                   "update tbSaidaVolumeProduto set Separado = :pQtde, CdUsuario = :pCdUsuario, DataHora = {AGORA}, "
                   "QtCorte = qtAtendida - :pQtde * (select w.QtEmbalagem from TbSeparacaoVolumePrd w "
                   " where w.CdVolume = :pCdVolume and w.CdProduto = :pCdProduto)")
               + (conferido ? QStringLiteral(", qtAtendida = :pQtde * (select w.QtEmbalagem from TbSeparacaoVolumePrd w "
                                             " where w.CdVolume = :pCdVolume and w.CdProduto = :pCdProduto)")
                            : QString())
               + QStringLiteral(" where cdVolume = :pCdVolume and cdProduto = :pCdProduto and ") + sqlCabeNoItem();
    }
    TComando qrySalvarItem{this, sqlSalvarItem(false)};
    TComando qrySalvarItemConferido{this, sqlSalvarItem(true)};
    static QString sqlUltimaPosicao()
    {
        return QStringLiteral(
            "update TbEquiptoLoteSeparacao set CdVolume = :pCdVolume, CdEndereco = COALESCE((select w.CdEndereco "
            " from TbSeparacaoVolumePrd w where w.CdVolume = :pCdVolume and w.CdProduto = :pCdProduto), 0) "
            "where IdLoteSeparacao = :pIdLoteSeparacao");
    }
    TComando qryUltimaPosicao{this, sqlUltimaPosicao()};
    // PostgreSQL: the product line, then the lot's last position only when
    // the line was written, in one statement.
    static QString sqlSalvarItemPg(bool conferido)
    {
        return QStringLiteral("with i as (") + sqlSalvarItem(conferido) + QStringLiteral(" returning cdVolume), u as (")
               + sqlUltimaPosicao() + QStringLiteral(" and exists (select 1 from i)) select count(*) as n from i");
    }
    TComando qrySalvarItemPg{this, sqlSalvarItemPg(false), {{QStringLiteral("n"), TTipoCampo::Inteiro}}};
    TComando qrySalvarItemConferidoPg{this, sqlSalvarItemPg(true), {{QStringLiteral("n"), TTipoCampo::Inteiro}}};
    // PostgreSQL: the work list's row, then the product line and the lot's
    // last position as qrySalvarItemPg writes them, in one statement. The
    // product line waits for the work list's row, whose pack its guard
    // reads anyway, so the rows are taken in the order the calls take them.
    static QString sqlGravarItemPg(bool conferido)
    {
        return QStringLiteral("with t as (") + sqlItemSeparado() + QStringLiteral(" returning CdProduto), i as (")
               + sqlSalvarItem(conferido) + QStringLiteral(" and exists (select 1 from t) returning cdVolume), u as (")
               + sqlUltimaPosicao() + QStringLiteral(" and exists (select 1 from i)) select count(*) as n from i");
    }
    TComando qryGravarItemPg{this, sqlGravarItemPg(false), {{QStringLiteral("n"), TTipoCampo::Inteiro}}};
    TComando qryGravarItemConferidoPg{this, sqlGravarItemPg(true), {{QStringLiteral("n"), TTipoCampo::Inteiro}}};
    // PostgreSQL: the same, then the item's lot lines and reservations as
    // TdmSeparacao::qryLotesAtendidosPg writes them, in one statement. The
    // lot lines only once the product line is written; the columns are read
    // in order, so the lot's row is held before them, as call by call.
    // falta: the first place whose lot line was not found.
    static QString sqlGravarItemLotesPg(bool conferido)
    {
        return QStringLiteral("), t as (") + sqlItemSeparado() + QStringLiteral(" returning CdProduto), i as (")
               + sqlSalvarItem(conferido) + QStringLiteral(" and exists (select 1 from t) returning cdVolume), u as (")
               + sqlUltimaPosicao() + QStringLiteral(" and exists (select 1 from i) returning IdLoteSeparacao), ")
               + TdmSeparacao::sqlLotesAtendidosPartesPg(QStringLiteral("exists (select 1 from i)"))
               + QStringLiteral(" select (select count(*) from i) as n, (select count(*) from u) as posicao, "
                                "(select min(ordem) from f) as falta");
    }
    static QList<TCampoDef> camposGravarItemLotesPg()
    {
        return {{QStringLiteral("n"), TTipoCampo::Inteiro},
                {QStringLiteral("posicao"), TTipoCampo::Inteiro},
                {QStringLiteral("falta"), TTipoCampo::Inteiro}};
    }
    TComandoLote qryGravarItemLotesPg{this, TdmSeparacao::sqlLotesAtendidosInicioPg(),
        TdmSeparacao::sqlLoteAtendidoLinhaPg(), sqlGravarItemLotesPg(false), camposGravarItemLotesPg()};
    TComandoLote qryGravarItemConferidoLotesPg{this, TdmSeparacao::sqlLotesAtendidosInicioPg(),
        TdmSeparacao::sqlLoteAtendidoLinhaPg(), sqlGravarItemLotesPg(true), camposGravarItemLotesPg()};
    // Tests set it to write call by call on PostgreSQL too, to compare the
    // two.
    bool porPartes = false;
    static QString sqlFechar()
    {
        return QStringLiteral(
            "update TbEquiptoLoteSeparacao set CdUsuario = :pCdUsuario, Status = :pStatus, "
            "DtFinalizacao = CASE WHEN :pStatus = 2 THEN {AGORA} ELSE NULL END where IdLoteSeparacao = :pIdLoteSeparacao");
    }
    TComando qryFechar{this, sqlFechar()};
    // The lot's volumes with units cut on some product line, in cart order.
    static QString sqlVolumesComCorte()
    {
        return QStringLiteral(
            "select r.CdVolume as cdVolume from TbEquiptoLtSepVolCxa r where r.IdLoteSeparacao = :pIdLoteSeparacao "
            "and (select COALESCE(SUM(p.QtCorte), 0) from tbSaidaVolumeProduto p where p.cdVolume = r.CdVolume) > 0 "
            "order by r.Posicao, r.CdCaixa");
    }
    TComando qryVolumesComCorte{this, sqlVolumesComCorte(), {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro}}};
    // PostgreSQL: qryFechar, then qryVolumesComCorte, in one statement (the
    // close writes nothing the read looks at).
    TComando qryFinalizarPg{this, QStringLiteral("with f as (") + sqlFechar() + QStringLiteral(" returning IdLoteSeparacao) ")
                                      + sqlVolumesComCorte(),
                            {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro}}};
};

// One volume of a lot, in a box at a cart position.
struct TCxaVol
{
    qint64 CdVolume = 0;
    qint64 CdCaixa = 0;
    int Posicao = 0;
};

// A picking lot: volumes in boxes at positions of one transit equipment.
class TEquiptoLoteSeparacao
{
public:
    static constexpr int Montado = 0;
    static constexpr int EmSeparacao = 1;
    static constexpr int Finalizado = 2;
    static constexpr int Cancelado = 3;
    static inline const QString MsgNaoEncontrado = QStringLiteral("Lote para separação não encontrado!");
    static inline const QString MsgOutroUsuario = QStringLiteral("Equipto em Separação por outro Usuário!");

    TEquiptoLoteSeparacao(int cIdLoteSeparacao, int cCdEquipto, const QString &cDtInicio, const QString &cDtTermino,
                          int cCdUsuario, int cStatus, int cCdEndereco, qint64 cCdVolume,
                          QList<TCxaVol> cListaCxaVol = {});

    int IdLoteSeparacao() const { return FIdLoteSeparacao; }
    void setIdLoteSeparacao(int v) { FIdLoteSeparacao = v; }
    int CdEquipto() const { return FCdEquipto; }
    void setCdEquipto(int v) { FCdEquipto = v; }
    // "dd/MM/yyyy HH:mm:ss"; empty when null.
    const QString &DtInicio() const { return FDtInicio; }
    void setDtInicio(const QString &v) { FDtInicio = v; }
    const QString &DtTermino() const { return FDtTermino; }
    void setDtTermino(const QString &v) { FDtTermino = v; }
    int CdUsuario() const { return FCdUsuario; }
    void setCdUsuario(int v) { FCdUsuario = v; }
    int Status() const { return FStatus; }
    void setStatus(int v) { FStatus = v; }
    int CdEndereco() const { return FCdEndereco; }
    qint64 CdVolume() const { return FCdVolume; }
    const QList<TCxaVol> &ListaCxaVol() const { return FListaCxaVol; }
    QList<TCxaVol> &ListaCxaVol() { return FListaCxaVol; }

    // Filters of value 0 are left out; only lots in status 0 or 1. Fails
    // with MsgNaoEncontrado.
    static std::unique_ptr<TEquiptoLoteSeparacao> Pesquisar(int pIdLoteSeparacao, int pCdEquipto, qint64 pCdVolume,
                                                            qint64 pCdCaixa);
    static TDataPacket ListaLoteSeparacao(int pIdLoteSeparacao, int pCdEquipto, qint64 pCdVolume, qint64 pCdCaixa);
    // Per product of the lot's volumes: address, name, attended units, pack.
    static TDataPacket ListaEndereco(int pIdLoteSeparacao);
    // An open lot (status 0 or 1) of the cart other than pIgnorar; 0 none.
    static int SearchEquiptoLotePend(int pCdEquipto, int pIgnorar = 0);
    // The lot holding the volume, whatever its status, other than pIgnorar.
    static int SearchVolumeLotePend(qint64 pCdVolume, int pIgnorar = 0);

    void ValidarDados() const;
    // Validates, then stores the lot and its rows in one transaction: a new
    // lot takes the next number and status 0; an existing one only while
    // nobody started it (MsgOutroUsuario). Each row is checked again, with
    // the assembly screen's messages: its volume (box type 1, status 2 or 3,
    // so never one cancelled or finished since it was scanned), its box
    // (free), the other lots and the started box bindings.
    void Salvar();

    // Claims the lot for the picker (from 0, or 1 left or his own), rebuilds
    // its work list and returns it in aisle order. MsgOutroUsuario when
    // another picker holds it.
    static TDataPacket GetSeparacaoEquipto(int pIdLoteSeparacao, int pCdUsuario);
    // The work list in aisle order without touching it.
    static TDataPacket ListaSeparacaoEquipto(int pIdLoteSeparacao);
    static void RegistrarItemSeparado(qint64 pQtde, qint64 PCdProduto, qint64 pCdVolume);
    // The volume's product line with pQtde packs picked, no error row; the
    // lot remembers the item as its last position. Joins the caller's
    // transaction.
    void SalvaItemSeparacao(qint64 pQtde, int pCdUsuario, int pConferencia, qint64 PCdProduto, qint64 pCdVolume);
    // The lot line of (lot, stock kind, address) and its reservation.
    static void RegistrarSeparacaoLote(int pCdLote, int pCdEstoqueTipo, int pCdEndereco, qint64 pQtdLote,
                                       qint64 pCdVolume);
    // An item finished on the cart: RegistrarItemSeparado, SalvaItemSeparacao
    // and RegistrarSeparacaoLote of each lot, in that order, with the same
    // checks, messages and rows; one statement on PostgreSQL, whatever the
    // number of lots. Joins the caller's transaction, which a refusal must
    // end.
    void GravarItemSeparado(qint64 pQtde, int pCdUsuario, int pConferencia, qint64 pCdProduto, qint64 pCdVolume,
                            const QList<TLoteSeparado> &pLotes);
    // Status 2 stamps the finish, any other clears it.
    void CloseLoteSeperacao(int pCdusuario, int pStatus);
    // CloseLoteSeperacao with status 2, then the lot's volumes with units
    // cut, in cart order (TEquiptoTransit::CheckSeparacao of its rows): one
    // statement on PostgreSQL.
    QList<qint64> FinalizarLote(int pCdUsuario);

private:
    int FIdLoteSeparacao = 0;
    int FCdEquipto = 0;
    QString FDtInicio;
    QString FDtTermino;
    int FCdUsuario = 0;
    int FStatus = 0;
    int FCdEndereco = 0;
    qint64 FCdVolume = 0;
    QList<TCxaVol> FListaCxaVol;
};
