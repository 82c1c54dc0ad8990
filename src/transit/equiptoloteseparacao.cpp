/*
 * Persists and drives picking lots of a transit equipment. Salvar assembles a lot and its
 * volume/box rows in its own transaction, and GetSeparacaoEquipto claims the lot and rebuilds its
 * work list in TbSeparacaoVolumePrd. The item methods record picked packs on that list and on the
 * volume's product lines, and FinalizarLote closes the lot and returns the volumes with cuts.
 * Every statement lives in TdmEquiptoLoteSeparacao, reached through dm(). On PostgreSQL, unless
 * porPartes is set, several writes are folded into single statements; otherwise the same steps run
 * call by call.
 */
#include "equiptoloteseparacao.h"

#include "dmprincipal.h"
#include "erros.h"
#include "separacao.h"
#include "saidavolume.h"
#include "transacao.h"
#include "validacao.h"

namespace {
// The data module holding every statement this file runs.
TdmEquiptoLoteSeparacao &dm()
{
    return Modulo<TdmEquiptoLoteSeparacao>();
}

// Null dates become an empty string; others are formatted as the DtInicio/DtTermino fields hold
// them.
QString textoData(const QVariant &v)
{
    return EhNulo(v) ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Reads a min(...) scalar; the null that min gives when no row matches becomes 0, the "none" value
// the Search methods return.
qint64 primeiro(TComando &q)
{
    const QVariant v = q.escalar();
    return EhNulo(v) ? 0 : v.toLongLong();
}

// A row's volume must still be one a lot may take, as the assembly screen
// checked it when it was scanned.
void reterVolume(qint64 volume)
{
    // The no-op update both checks the allowed state and holds the volume's row; any row affected
    // means the volume may be taken.
    auto &d = dm();
    if (d.qryReterVolume.param(QStringLiteral("pCdVolume"), volume).executar() > 0)
        return;
    // Otherwise the volume is read only to choose the message: not found, wrong box type, not yet
    // processed (status below 2), cancelled (11), or any other refusal.
    const TDataPacket p = d.qryVolume.param(QStringLiteral("pCdVolume"), volume).abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código do Volume não encontrado!"));
    const QString n = QString::number(volume);
    const qint64 status = p.inteiro(0, u"cdVolumeStatus");
    if (p.inteiro(0, u"cdCaixaTipo") != 1)
        throw EColetor(QStringLiteral("Tipo de Caixa não pertimido."));
    if (status < 2)
        throw EColetor(QStringLiteral("Volume(") + n + QStringLiteral(") não processado/Impresso!!!"));
    if (status == 11)
        throw EColetor(QStringLiteral("Volume(") + n + QStringLiteral(") Cancelado!!!"));
    // A box-type-1 volume whose status is above 3 and not 11 ends here.
    throw EColetor(QStringLiteral("operação não Permitida para este volume(") + n + QStringLiteral(")!!!"));
}
} // namespace

// Each filter of value 0 switches itself off through ":p = 0 or ...", so all four at 0 return
// every lot in status 0 or 1.
QString TdmEquiptoLoteSeparacao::sqlPesquisar()
{
    // The volume and box filters read the lot's rows through exists, so a
    // lot appears once.
    return QStringLiteral(
        "select l.IdLoteSeparacao, l.CdEquipto, eq.NmEquipto, eq.QtdeCxa, l.DtInicio, l.DtFinalizacao, l.CdUsuario, "
        "u.nmUsuario, l.Status, l.CdEndereco, l.CdVolume "
        "from TbEquiptoLoteSeparacao l "
        "inner join TbEquiptoTransitavel eq on eq.CdEquipto = l.CdEquipto "
        "inner join tbUsuario u on u.cdUsuario = l.CdUsuario "
        "where l.Status in (0, 1) "
        "and (:pIdLoteSeparacao = 0 or l.IdLoteSeparacao = :pIdLoteSeparacao) "
        "and (:pCdEquipto = 0 or l.CdEquipto = :pCdEquipto) "
        "and (:pCdVolume = 0 or exists (select 1 from TbEquiptoLtSepVolCxa r "
        " where r.IdLoteSeparacao = l.IdLoteSeparacao and r.CdVolume = :pCdVolume)) "
        "and (:pCdCaixa = 0 or exists (select 1 from TbEquiptoLtSepVolCxa r "
        " where r.IdLoteSeparacao = l.IdLoteSeparacao and r.CdCaixa = :pCdCaixa)) "
        "order by l.IdLoteSeparacao");
}

// Example: 24 units with pack 12 give QtSolicitada 2 and QtEmbalagem 12, while 25 units with pack
// 12 give 25 and 1. QtUnid is the volume's total attended units over all its lines. A line with no
// attended units is kept only when a user has already picked it (CdUsuario set).
QString TdmEquiptoLoteSeparacao::sqlMontarLista()
{
    // Requested quantity in packs of QtEmbalagem, as the single-volume list
    // keeps it (pack 1 when the units are not whole packs). Only volumes
    // still to pick (2 or 3): one cancelled or finished after the lot was
    // assembled is not walked.
    return QStringLiteral(
        "with it as (select vpr.cdVolume, vpr.cdProduto, vpr.qtAtendida as unidades, "
        "  CASE WHEN vpr.qtEmbalagem > 1 THEN vpr.qtEmbalagem ELSE 1 END as emb, vpr.QtCorte, r.CdCaixa, r.Posicao "
        "  from TbEquiptoLtSepVolCxa r inner join tbSaidaVolumeProduto vpr on vpr.cdVolume = r.CdVolume "
        "  inner join tbSaidaVolume vol on vol.cdVolume = r.CdVolume and vol.cdVolumeStatus in (2, 3) "
        "  where r.IdLoteSeparacao = :pIdLoteSeparacao and (vpr.qtAtendida > 0 or vpr.CdUsuario is not null)) "
        "insert into TbSeparacaoVolumePrd (CdVolume, NmEndereco, CdEndereco, EndMascara, CdProduto, NmProduto, NmEan, "
        " QtSolicitada, QtEmbalagem, QtSeparada, DataHoraSeparacao, QtConferida, QtUnid, Status, IdLoteSeparacao, "
        " CdCaixa, Posicao, QtCorte, ControlSNGPC, BeepLoteSNGPC) "
        "select it.cdVolume, COALESCE(ede.nmEndereco, ''), COALESCE(prd.cdEndereco, 0), COALESCE(pmp.vlParametro, ''), "
        " it.cdProduto, prd.nmProduto, "
        " COALESCE((select min(x.nmEAN) from tbProdutoEAN x where x.cdProduto = it.cdProduto and x.Principal = 1), ''), "
        " CASE WHEN it.emb > 1 and it.unidades % it.emb = 0 THEN it.unidades / it.emb ELSE it.unidades END, "
        " CASE WHEN it.emb > 1 and it.unidades % it.emb = 0 THEN it.emb ELSE 1 END, "
        " 0, NULL, 0, "
        " (select COALESCE(SUM(v2.qtAtendida), 0) from tbSaidaVolumeProduto v2 "
        "  where v2.cdVolume = it.cdVolume and v2.qtAtendida > 0), "
        " 0, :pIdLoteSeparacao, it.CdCaixa, it.Posicao, it.QtCorte, "
        " COALESCE(sto.ControlSNGPC, 0), COALESCE(sto.BeepLoteSNGPC, 0) "
        "from it inner join tbProduto prd on prd.cdProduto = it.cdProduto "
        "left join tbEndereco ede on ede.cdEndereco = prd.cdEndereco "
        "left join tbEnderecoSetor sto on sto.cdEnderecoSetor = ede.cdEnderecoSetor "
        "left join tbParametro pmp on pmp.nmParametro = 'endMascaraPicking'");
}

// QtSolicitada is shown as text: 2 with pack 12 gives "2 Cx(12)", and 5 with pack 1 gives "5 Un".
// ItemSeparado is 1 once the volume's product line has a user. Example within block "AB":
// "AB02..." and then "AB04..." ascending, followed by "AB05..." before "AB03...".
QString TdmEquiptoLoteSeparacao::sqlLista()
{
    // Aisle order: per two-character block, even aisles (characters 3-4)
    // ascending, then odd ones descending; the volume last. The parity is
    // the fourth character's, so no text is ever cast to a number.
    return QStringLiteral(
        "select w.CdVolume, w.NmEndereco, w.CdEndereco, w.EndMascara, w.CdProduto, w.NmProduto, w.NmEan, "
        "CASE WHEN w.QtEmbalagem = 1 THEN CAST(w.QtSolicitada AS TEXT) || ' Un' "
        " ELSE CAST(w.QtSolicitada AS TEXT) || ' Cx(' || CAST(w.QtEmbalagem AS TEXT) || ')' END as QtSolicitada, "
        "w.QtEmbalagem, w.QtSeparada, w.DataHoraSeparacao, w.QtConferida, w.QtUnid, w.Status, w.IdLoteSeparacao, "
        "w.CdCaixa, w.Posicao, w.QtCorte, w.ControlSNGPC, w.BeepLoteSNGPC, COALESCE(cli.nmCliente, '') as NmCliente, "
        "COALESCE(sto.SeparacaoConf, 0) as SeparacaoConf, "
        "CASE WHEN vpr.CdUsuario is null THEN 0 ELSE 1 END as ItemSeparado "
        "from TbSeparacaoVolumePrd w "
        "left join tbSaidaVolume vol on vol.cdVolume = w.CdVolume "
        "left join tbSaida sai on sai.cdSaida = vol.cdSaida "
        "left join tbCliente cli on cli.cdCliente = sai.cdCliente "
        "left join tbEndereco ede on ede.cdEndereco = w.CdEndereco "
        "left join tbEnderecoSetor sto on sto.cdEnderecoSetor = ede.cdEnderecoSetor "
        "left join tbSaidaVolumeProduto vpr on vpr.cdVolume = w.CdVolume and vpr.cdProduto = w.CdProduto "
        "where w.IdLoteSeparacao = :pIdLoteSeparacao "
        "order by substr(w.NmEndereco, 1, 2), "
        " CASE WHEN substr(w.NmEndereco, 4, 1) in ('1', '3', '5', '7', '9') THEN 1 ELSE 0 END, "
        " CASE WHEN substr(w.NmEndereco, 4, 1) in ('1', '3', '5', '7', '9') THEN '' ELSE w.NmEndereco END, "
        " CASE WHEN substr(w.NmEndereco, 4, 1) in ('1', '3', '5', '7', '9') THEN w.NmEndereco ELSE '' END desc, "
        " w.CdVolume, w.CdProduto");
}

// The box/volume list is taken by value and moved into the field.
TEquiptoLoteSeparacao::TEquiptoLoteSeparacao(int cIdLoteSeparacao, int cCdEquipto, const QString &cDtInicio,
                                             const QString &cDtTermino, int cCdUsuario, int cStatus, int cCdEndereco,
                                             qint64 cCdVolume, QList<TCxaVol> cListaCxaVol)
    : FIdLoteSeparacao(cIdLoteSeparacao), FCdEquipto(cCdEquipto), FDtInicio(cDtInicio), FDtTermino(cDtTermino),
      FCdUsuario(cCdUsuario), FStatus(cStatus), FCdEndereco(cCdEndereco), FCdVolume(cCdVolume),
      FListaCxaVol(std::move(cListaCxaVol))
{
}

// Binds all four filters on the shared query; a value of 0 leaves its filter out.
TDataPacket TEquiptoLoteSeparacao::ListaLoteSeparacao(int pIdLoteSeparacao, int pCdEquipto, qint64 pCdVolume,
                                                      qint64 pCdCaixa)
{
    return dm().qryPesquisaLoteSeparacao.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao)
        .param(QStringLiteral("pCdEquipto"), pCdEquipto)
        .param(QStringLiteral("pCdVolume"), pCdVolume)
        .param(QStringLiteral("pCdCaixa"), pCdCaixa)
        .abrir();
}

// When several lots match, only the first in lot-number order is loaded, with its rows read in
// position and then box order.
std::unique_ptr<TEquiptoLoteSeparacao> TEquiptoLoteSeparacao::Pesquisar(int pIdLoteSeparacao, int pCdEquipto,
                                                                        qint64 pCdVolume, qint64 pCdCaixa)
{
    const TDataPacket p = ListaLoteSeparacao(pIdLoteSeparacao, pCdEquipto, pCdVolume, pCdCaixa);
    if (p.vazio())
        throw EColetor(MsgNaoEncontrado);
    const int id = static_cast<int>(p.inteiro(0, u"IdLoteSeparacao"));
    QList<TCxaVol> lista;
    const TDataPacket r = dm().qryCxaVol.param(QStringLiteral("pIdLoteSeparacao"), id).abrir();
    for (int i = 0; i < r.quantidade(); ++i)
        lista.append({r.inteiro(i, u"CdVolume"), r.inteiro(i, u"CdCaixa"), static_cast<int>(r.inteiro(i, u"Posicao"))});
    return std::make_unique<TEquiptoLoteSeparacao>(
        id, static_cast<int>(p.inteiro(0, u"CdEquipto")), textoData(p.valor(0, u"DtInicio")),
        textoData(p.valor(0, u"DtFinalizacao")), static_cast<int>(p.inteiro(0, u"CdUsuario")),
        static_cast<int>(p.inteiro(0, u"Status")), static_cast<int>(p.inteiro(0, u"CdEndereco")),
        p.inteiro(0, u"CdVolume"), std::move(lista));
}

TDataPacket TEquiptoLoteSeparacao::ListaEndereco(int pIdLoteSeparacao)
{
    return dm().qryListaEndereco.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao).abrir();
}

// pIgnorar leaves out the lot being saved, so re-saving lot 7 does not report lot 7 itself.
int TEquiptoLoteSeparacao::SearchEquiptoLotePend(int pCdEquipto, int pIgnorar)
{
    auto &q = dm().qryLotePendEquipto;
    q.param(QStringLiteral("pCdEquipto"), pCdEquipto).param(QStringLiteral("pIdLoteSeparacao"), pIgnorar);
    return static_cast<int>(primeiro(q));
}

// Unlike the cart check, any lot status counts, so a volume in a finished lot still blocks.
int TEquiptoLoteSeparacao::SearchVolumeLotePend(qint64 pCdVolume, int pIgnorar)
{
    auto &q = dm().qryLoteVolume;
    q.param(QStringLiteral("pCdVolume"), pCdVolume).param(QStringLiteral("pIdLoteSeparacao"), pIgnorar);
    return static_cast<int>(primeiro(q));
}

// Called before any transaction opens, so these refusals write nothing.
void TEquiptoLoteSeparacao::ValidarDados() const
{
    if (FCdEquipto <= 0)
        throw EColetor(QStringLiteral("Informe o Equipamento que será usado na separação!"));
    if (FListaCxaVol.isEmpty())
        throw EColetor(QStringLiteral("Não é permitido criar Lote sem Volumes!!!"));
}

void TEquiptoLoteSeparacao::Salvar()
{
    ValidarDados();
    // The lambda's result, the lot number, reaches the fields only after the transaction returns;
    // a throw inside leaves FIdLoteSeparacao and FStatus unchanged.
    const int id = EmTransacaoPropria([&] {
        auto &d = dm();
        Modulo<TdmSeparacao>().qryTravarLotes.executar();
        int lote = FIdLoteSeparacao;
        // The checks run after the counter row is held: a lot saved meanwhile
        // by another terminal is already visible.
        const int pendente = SearchEquiptoLotePend(FCdEquipto, lote);
        if (pendente > 0)
            throw EColetor(QStringLiteral("Já existe outro lote pendente(%1) para este Equipamento!").arg(pendente));
        // Lot 0 means a new lot. The counter update returns its number, and the lot starts in
        // status 0 with no dates, address 0 and volume 0.
        if (lote == 0) {
            lote = static_cast<int>(d.qryProximoId.abrir().inteiro(0, u"vlSequencia"));
            d.qryInserirLote.param(QStringLiteral("pIdLoteSeparacao"), lote)
                .param(QStringLiteral("pCdEquipto"), FCdEquipto)
                .param(QStringLiteral("pCdUsuario"), FCdUsuario)
                .executar();
        } else {
            // Changes only a lot in status 0. Zero rows means the lot was started
            // (MsgOutroUsuario) or no longer exists (MsgNaoEncontrado).
            const int n = d.qryAlterarLote.param(QStringLiteral("pCdEquipto"), FCdEquipto)
                              .param(QStringLiteral("pCdUsuario"), FCdUsuario)
                              .param(QStringLiteral("pIdLoteSeparacao"), lote)
                              .executar();
            if (n == 0) {
                d.qryExisteLote.param(QStringLiteral("pIdLoteSeparacao"), lote);
                throw EColetor(d.qryExisteLote.escalar(0).toInt() > 0 ? MsgOutroUsuario : MsgNaoEncontrado);
            }
        }
        // The rows are replaced as a whole: deleted here, then each row of FListaCxaVol is
        // inserted after its checks, so a volume dropped from the list leaves the lot.
        d.qryExcluirSepVolCxa.param(QStringLiteral("pIdLoteSeparacao"), lote).executar();
        for (const TCxaVol &r : FListaCxaVol) {
            // Runs after the delete, so the lot's own previous rows no longer count against it.
            const int outro = SearchVolumeLotePend(r.CdVolume, lote);
            if (outro > 0)
                throw EColetor(QStringLiteral("Volume já incluso em outro Lote(%1)!").arg(outro));
            d.qryLoteCaixa.param(QStringLiteral("pCdCaixa"), r.CdCaixa).param(QStringLiteral("pIdLoteSeparacao"), lote);
            // A box already in another open lot (status below 2) is refused; a box whose only lots
            // are finished may be used again.
            if (primeiro(d.qryLoteCaixa) > 0)
                throw EColetor(QStringLiteral("Caixa(%1) inválida ou não disponível").arg(r.CdCaixa));
            reterVolume(r.CdVolume);
            // Zero rows means the box does not exist or is not in status 1.
            if (d.qryReterCaixa.param(QStringLiteral("pCdCaixa"), r.CdCaixa).executar() == 0)
                throw EColetor(QStringLiteral("Caixa(%1) inválida ou não disponível").arg(r.CdCaixa));
            // A volume with a box binding still in status 0 in TbSeparacaoCaixa is refused, naming
            // the smallest such box.
            d.qryVinculoIniciado.param(QStringLiteral("pCdVolume"), r.CdVolume);
            const QVariant caixa = d.qryVinculoIniciado.escalar();
            if (!EhNulo(caixa))
                throw EColetor(QStringLiteral("Volume já vinculado à caixa (%1).").arg(caixa.toLongLong()));
            d.qrySalvarSepVolCxa.param(QStringLiteral("pIdLoteSeparacao"), lote)
                .param(QStringLiteral("pCdVolume"), r.CdVolume)
                .param(QStringLiteral("pCdCaixa"), r.CdCaixa)
                .param(QStringLiteral("pPosicao"), r.Posicao)
                .executar();
        }
        return lote;
    });
    FIdLoteSeparacao = id;
    FStatus = Montado;
}

TDataPacket TEquiptoLoteSeparacao::GetSeparacaoEquipto(int pIdLoteSeparacao, int pCdUsuario)
{
    EmTransacaoPropria([&] {
        auto &d = dm();
        // Zero rows means the lot is missing, finished or held by another picker. Status 1 picks
        // MsgOutroUsuario, and anything else, including null, picks MsgNaoEncontrado.
        const int n = d.qryReivindicar.param(QStringLiteral("pCdUsuario"), pCdUsuario)
                          .param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao)
                          .executar();
        if (n == 0) {
            d.qryStatusLote.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao);
            const QVariant status = d.qryStatusLote.escalar();
            throw EColetor(!EhNulo(status) && status.toInt() == EmSeparacao ? MsgOutroUsuario : MsgNaoEncontrado);
        }
        // Delete then insert: each opening rebuilds the list from the volumes' current product
        // lines, so earlier QtSeparada values on the list are dropped.
        d.qryExcluirLista.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao).executar();
        d.qryMontarLista.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao).executar();
    });
    // The list is read after the transaction has returned.
    return ListaSeparacaoEquipto(pIdLoteSeparacao);
}

TDataPacket TEquiptoLoteSeparacao::ListaSeparacaoEquipto(int pIdLoteSeparacao)
{
    return dm().qryGetSeparacaoEquipto.param(QStringLiteral("pIdLoteSeparacao"), pIdLoteSeparacao).abrir();
}

// pQtde must lie in 0..MaxInteiro32. The write sets QtSeparada and its timestamp on the work-list
// row of that volume and product, whatever its lot; matching no row is not an error.
void TEquiptoLoteSeparacao::RegistrarItemSeparado(qint64 pQtde, qint64 PCdProduto, qint64 pCdVolume)
{
    ValidarFaixa(pQtde, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    dm().qryItemSeparado.param(QStringLiteral("pQtde"), pQtde)
        .param(QStringLiteral("pCdVolume"), pCdVolume)
        .param(QStringLiteral("pCdProduto"), PCdProduto)
        .executar();
}

void TEquiptoLoteSeparacao::SalvaItemSeparacao(qint64 pQtde, int pCdUsuario, int pConferencia, qint64 PCdProduto,
                                               qint64 pCdVolume)
{
    ValidarFaixa(pQtde, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // Four statements: plain, or conferred when pConferencia is nonzero (which also sets
        // qtAtendida to the picked units), each with a PostgreSQL form that folds in the
        // last-position update.
        const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL;
        TComando &q = pConferencia == 0 ? (pg ? d.qrySalvarItemPg : d.qrySalvarItem)
                                        : (pg ? d.qrySalvarItemConferidoPg : d.qrySalvarItemConferido);
        q.param(QStringLiteral("pQtde"), pQtde)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario)
            .param(QStringLiteral("pCdVolume"), pCdVolume)
            .param(QStringLiteral("pCdProduto"), PCdProduto);
        if (pg) {
            q.param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao);
            // n is the number of product lines written. 0 means the sqlCabeNoItem guard refused
            // the count: for example, 3 packs of 12 (36 units) against 30 attended, since 30 >= 36
            // fails.
            if (q.abrir().inteiro(0, u"n") == 0)
                throw EColetor(TSaidaVolume::MsgQuantidadeSeparacao);
            return;
        }
        if (q.executar() == 0)
            throw EColetor(TSaidaVolume::MsgQuantidadeSeparacao);
        // On other engines the last position is written separately, and only once the line update
        // touched a row.
        d.qryUltimaPosicao.param(QStringLiteral("pCdVolume"), pCdVolume)
            .param(QStringLiteral("pCdProduto"), PCdProduto)
            .param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao)
            .executar();
    });
    // Set only after the transaction body returns without a throw.
    FCdVolume = pCdVolume;
}

void TEquiptoLoteSeparacao::GravarItemSeparado(qint64 pQtde, int pCdUsuario, int pConferencia, qint64 pCdProduto,
                                               qint64 pCdVolume, const QList<TLoteSeparado> &pLotes)
{
    ValidarFaixa(pQtde, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    auto &d = dm();
    // porPartes turns off the single-statement paths, sending the writes through the call-by-call
    // branch.
    const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL && !d.porPartes;
    TComandoLote &comLotes = pConferencia == 0 ? d.qryGravarItemLotesPg : d.qryGravarItemConferidoLotesPg;
    // Every lot quantity is range-checked before anything is written.
    for (const TLoteSeparado &l : pLotes)
        ValidarFaixa(l.Quantidade, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    // The batched statement is used only for a non-empty list within the command's row limit whose
    // lines TSeparacao::LinhasDistintas accepts; any other case takes the path below.
    if (pg && !pLotes.isEmpty() && pLotes.size() <= comLotes.maxLinhas() && TSeparacao::LinhasDistintas(pLotes)) {
        EmTransacaoParticipante([&] {
            const TDataPacket r = comLotes.executarLinhas(
                static_cast<int>(pLotes.size()), [&](TComando &q, int i, int item) {
                    // Binds lot pLotes[item] through VincularLote, plus the item's own parameters.
                    TSeparacao::VincularLote(q, i, item, pLotes[item]);
                    q.param(QStringLiteral("pQtde"), pQtde)
                        .param(QStringLiteral("pCdUsuario"), pCdUsuario)
                        .param(QStringLiteral("pCdVolume"), pCdVolume)
                        .param(QStringLiteral("pCdProduto"), pCdProduto)
                        .param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao);
                });
            // n counts product lines written; 0 means the fit guard refused the count, as in
            // SalvaItemSeparacao.
            if (r.inteiro(0, u"n") == 0)
                throw EColetor(TSaidaVolume::MsgQuantidadeSeparacao);
            // The first lot line not found, where the calls would have stopped.
            if (!EhNulo(r.valor(0, u"falta")))
                throw EColetor(TSeparacao::MsgLoteNaoEncontrado(
                    pLotes[static_cast<qsizetype>(r.inteiro(0, u"falta"))].CdLote, pCdVolume));
        });
        FCdVolume = pCdVolume;
        return;
    }
    // Reached on other engines, with porPartes, or with a lot list that cannot go in one batch.
    EmTransacaoParticipante([&] {
        if (!pg) {
            // Call by call: the work-list row, then the product line with its last position.
            RegistrarItemSeparado(pQtde, pCdProduto, pCdVolume);
            SalvaItemSeparacao(pQtde, pCdUsuario, pConferencia, pCdProduto, pCdVolume);
        } else {
            // PostgreSQL without the batch: one statement writes the work-list row, the product
            // line and the last position, and the lots then go through TSeparacao.
            TComando &q = pConferencia == 0 ? d.qryGravarItemPg : d.qryGravarItemConferidoPg;
            q.param(QStringLiteral("pQtde"), pQtde)
                .param(QStringLiteral("pCdUsuario"), pCdUsuario)
                .param(QStringLiteral("pCdVolume"), pCdVolume)
                .param(QStringLiteral("pCdProduto"), pCdProduto)
                .param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao);
            if (q.abrir().inteiro(0, u"n") == 0)
                throw EColetor(TSaidaVolume::MsgQuantidadeSeparacao);
            FCdVolume = pCdVolume;
        }
        // Lots are registered after the item's writes, inside the same transaction.
        TSeparacao s;
        s.setCdVolume(pCdVolume);
        s.RegistrarSeparacaoLotes(pLotes);
    });
}

void TEquiptoLoteSeparacao::RegistrarSeparacaoLote(int pCdLote, int pCdEstoqueTipo, int pCdEndereco, qint64 pQtdLote,
                                                   qint64 pCdVolume)
{
    // Delegates to a TSeparacao bound to pCdVolume.
    TSeparacao s;
    s.setCdVolume(pCdVolume);
    s.RegistrarSeparacaoLote(pCdLote, pCdEstoqueTipo, pCdEndereco, pQtdLote);
}

void TEquiptoLoteSeparacao::CloseLoteSeperacao(int pCdusuario, int pStatus)
{
    // The rows affected are not checked, so the fields below change even when no lot matched.
    dm().qryFechar.param(QStringLiteral("pCdUsuario"), pCdusuario)
        .param(QStringLiteral("pStatus"), pStatus)
        .param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao)
        .executar();
    FCdUsuario = pCdusuario;
    FStatus = pStatus;
}

QList<qint64> TEquiptoLoteSeparacao::FinalizarLote(int pCdUsuario)
{
    auto &d = dm();
    TDataPacket p;
    EmTransacaoParticipante([&] {
        // Both branches close the lot with status 2 and read its volumes with cuts; on PostgreSQL
        // one statement does both.
        if (SessaoAtual().motor() == TMotor::PostgreSQL && !d.porPartes) {
            p = d.qryFinalizarPg.param(QStringLiteral("pCdUsuario"), pCdUsuario)
                    .param(QStringLiteral("pStatus"), Finalizado)
                    .param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao)
                    .abrir();
        } else {
            CloseLoteSeperacao(pCdUsuario, Finalizado);
            p = d.qryVolumesComCorte.param(QStringLiteral("pIdLoteSeparacao"), FIdLoteSeparacao).abrir();
        }
    });
    // Set after the transaction body returns; on the call-by-call path CloseLoteSeperacao has
    // already set them.
    FCdUsuario = pCdUsuario;
    FStatus = Finalizado;
    QList<qint64> comCorte;
    // Repeats are dropped, keeping the first, so cart order holds: rows 5, 9, 5 give [5, 9].
    for (int i = 0; i < p.quantidade(); ++i) {
        if (!comCorte.contains(p.inteiro(i, u"cdVolume")))
            comCorte.append(p.inteiro(i, u"cdVolume"));
    }
    return comCorte;
}
