// The picking operations of a shipping volume: work list, picked items,
// restart, extra volume and lot adjustment.
#include "saidavolume.h"
#include "saidavolumeseparacao.h"

#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "transacao.h"
#include "validacao.h"

namespace {
TdmSaidaVolumeSeparacao &dm()
{
    // Every operation below reaches the same module of statements through this call.
    return Modulo<TdmSaidaVolumeSeparacao>();
}

QVariant enderecoOuNulo(int endereco)
{
    // Example: 42 binds 42, while 0 or a negative address binds SQL NULL, for a lot that has no
    // address.
    return endereco > 0 ? QVariant(endereco) : QVariant();
}
} // namespace

// Example of the packaging rule: 24 units with emb 6 give QtSolicitada 4 and QtEmbalagem 6. For 25
// units, the same product gives QtSolicitada 25 and QtEmbalagem 1. EndMascara uses the picking
// mask when the product has no lot lines or all of them have address type 1. It uses the pallet
// mask when all have type 2, and is empty when types mix. ON CONFLICT DO NOTHING keeps rows that
// already exist, so a second build does not reset progress.
QString TdmSaidaVolumeSeparacao::sqlMontarLista()
{
    // lt: the product's lot lines (units to serve and the type of their
    // address); cf: units already conferred. With pLotePorUnidade, an item
    // whose sector has each unit's lot scanned is listed in units: the
    // scans count units.
    return QStringLiteral(
        "with lt as (select t.cdProduto, SUM(l.qtAtendida) as unidades, COUNT(*) as linhas, "
        "  MIN(COALESCE(e.cdEnderecoTipo, 0)) as tipo, MAX(COALESCE(e.cdEnderecoTipo, 0)) as tipoMax "
        "  from tbSaidaVolumeLote l inner join tbLote t on t.cdLote = l.cdLote "
        "  left join tbEndereco e on e.cdEndereco = l.cdEndereco "
        "  where l.cdVolume = :pCdVolume group by t.cdProduto), "
        "cf as (select t.cdProduto, SUM(c.qtConferida) as conferida from tbSaidaVolumeConferencia c "
        "  inner join tbLote t on t.cdLote = c.cdLote where c.cdVolume = :pCdVolume group by t.cdProduto), "
        "it as (select vpr.cdVolume, vpr.cdProduto, COALESCE(lt.unidades, vpr.qtAtendida) as unidades, "
        "  CASE WHEN vpr.qtEmbalagem > 1 THEN vpr.qtEmbalagem ELSE 1 END as emb, vpr.QtCorte, "
        "  lt.linhas, lt.tipo, lt.tipoMax "
        "  from tbSaidaVolumeProduto vpr left join lt on lt.cdProduto = vpr.cdProduto "
        "  where vpr.cdVolume = :pCdVolume and (vpr.qtAtendida > 0 or vpr.CdUsuario is not null)) "
        "insert into TbSeparacaoVolumePrd (CdVolume, NmEndereco, CdEndereco, EndMascara, CdProduto, NmProduto, NmEan, "
        " QtSolicitada, QtEmbalagem, QtSeparada, DataHoraSeparacao, QtConferida, QtUnid, Status, IdLoteSeparacao, "
        " CdCaixa, Posicao, QtCorte, ControlSNGPC, BeepLoteSNGPC) "
        "select it.cdVolume, COALESCE(ede.nmEndereco, ''), COALESCE(prd.cdEndereco, 0), "
        " CASE WHEN it.linhas is null THEN COALESCE(pmp.vlParametro, '') "
        "  WHEN it.tipo = 1 AND it.tipoMax = 1 THEN COALESCE(pmp.vlParametro, '') "
        "  WHEN it.tipo = 2 AND it.tipoMax = 2 THEN COALESCE(pml.vlParametro, '') ELSE '' END, "
        " it.cdProduto, prd.nmProduto, "
        " COALESCE((select min(x.nmEAN) from tbProdutoEAN x where x.cdProduto = it.cdProduto and x.Principal = 1), ''), "
        " CASE WHEN it.emb > 1 and it.unidades % it.emb = 0 and not (CAST(:pLotePorUnidade AS INTEGER) = 1 and COALESCE(sto.ControlSNGPC, 0) = 1 "
        "   and COALESCE(sto.BeepLoteSNGPC, 0) = 1) "
        "  THEN it.unidades / it.emb ELSE it.unidades END, "
        " CASE WHEN it.emb > 1 and it.unidades % it.emb = 0 and not (CAST(:pLotePorUnidade AS INTEGER) = 1 and COALESCE(sto.ControlSNGPC, 0) = 1 "
        "   and COALESCE(sto.BeepLoteSNGPC, 0) = 1) THEN it.emb ELSE 1 END, "
        " 0, NULL, COALESCE(cf.conferida, 0), "
        " (select COALESCE(SUM(v2.qtAtendida), 0) from tbSaidaVolumeProduto v2 "
        "  where v2.cdVolume = it.cdVolume and v2.qtAtendida > 0), "
        " 0, 0, 0, 0, it.QtCorte, COALESCE(sto.ControlSNGPC, 0), COALESCE(sto.BeepLoteSNGPC, 0) "
        "from it inner join tbProduto prd on prd.cdProduto = it.cdProduto "
        "left join tbEndereco ede on ede.cdEndereco = prd.cdEndereco "
        "left join tbEnderecoSetor sto on sto.cdEnderecoSetor = ede.cdEnderecoSetor "
        "left join cf on cf.cdProduto = it.cdProduto "
        "left join tbParametro pmp on pmp.nmParametro = 'endMascaraPicking' "
        "left join tbParametro pml on pml.nmParametro = 'endMascaraPallet' "
        "where true on conflict (CdVolume, CdProduto) do nothing");
}

// Example: QtSolicitada 4 with QtEmbalagem 6 is shown as "4 Cx(6)", while 25 with QtEmbalagem 1 is
// shown as "25 Un".
QString TdmSaidaVolumeSeparacao::sqlLista()
{
    // ItemSeparado: the product line already has its picker.
    return QStringLiteral(
        "select w.CdVolume, w.NmEndereco, w.CdEndereco, w.EndMascara, w.CdProduto, w.NmProduto, w.NmEan, "
        "CAST(w.QtSolicitada AS TEXT) || CASE WHEN w.QtEmbalagem = 1 THEN ' Un' "
        " ELSE ' Cx(' || CAST(w.QtEmbalagem AS TEXT) || ')' END as QtSolicitada, "
        "w.QtEmbalagem, w.QtSeparada, w.DataHoraSeparacao, w.QtConferida, w.QtUnid, w.Status, "
        "COALESCE(sto.SeparacaoConf, 0) as SeparacaoConf, w.IdLoteSeparacao, w.CdCaixa, w.Posicao, w.QtCorte, "
        "w.ControlSNGPC, w.BeepLoteSNGPC, CASE WHEN vpr.CdUsuario is null THEN 0 ELSE 1 END as ItemSeparado "
        "from TbSeparacaoVolumePrd w "
        "left join tbEndereco ede on ede.cdEndereco = w.CdEndereco "
        "left join tbEnderecoSetor sto on sto.cdEnderecoSetor = ede.cdEnderecoSetor "
        "left join tbSaidaVolumeProduto vpr on vpr.cdVolume = w.CdVolume and vpr.cdProduto = w.CdProduto "
        "where w.CdVolume = :pCdVolume order by w.NmEndereco, w.CdProduto");
}

QString TdmSaidaVolumeSeparacao::sqlUnidades()
{
    // This takes the packaging from the volume's list row when one exists. Otherwise it applies
    // the same rule as sqlMontarLista. The fragment names tbSaidaVolumeProduto's columns, so it
    // only fits inside a statement on that table.
    const QString embalagem = QStringLiteral(
        "COALESCE((select w.QtEmbalagem from TbSeparacaoVolumePrd w where w.CdVolume = tbSaidaVolumeProduto.cdVolume "
        " and w.CdProduto = tbSaidaVolumeProduto.cdProduto), CASE WHEN qtEmbalagem > 1 and qtAtendida % qtEmbalagem = 0 "
        " THEN qtEmbalagem ELSE 1 END)");
    // The quantity is scanned in packages and converted to units. Example: pQtde 3 with packaging
    // 6 gives 18, and any packaging of 1 or less leaves the quantity as it is. %1 appears twice,
    // and arg fills both.
    return QStringLiteral("(CAST(:pQtde AS BIGINT) * CASE WHEN %1 > 1 THEN %1 ELSE 1 END)").arg(embalagem);
}

TDataPacket TSaidaVolume::GetSeparacaoVolumePrd(qint64 pCdVolume, bool /*pInicio*/, bool pLotePorUnidade)
{
    auto &d = dm();
    // The list is built inside the caller's transaction and then read. Since existing rows are
    // kept, repeated calls return the same progress.
    EmTransacaoParticipante([&] {
        d.qryMontarLista.param(QStringLiteral("pCdVolume"), pCdVolume)
            .param(QStringLiteral("pLotePorUnidade"), pLotePorUnidade ? 1 : 0)
            .executar();
    });
    return d.qryLista.param(QStringLiteral("pCdVolume"), pCdVolume).abrir();
}

TDataPacket TSaidaVolume::GetVolumeLotes(qint64 pCdVolume, qint64 pCdProduto)
{
    return dm().qryVolumeLotes.param(QStringLiteral("pCdVolume"), pCdVolume)
        .param(QStringLiteral("pCdProduto"), pCdProduto)
        .abrir();
}

void RecusarItemSeparacao(qint64 pCdVolume, qint64 pCdProduto)
{
    // This always throws. If no packaging row exists, the product is not in the volume. Otherwise
    // the line exists but refused the quantity.
    const TDataPacket emb = dm().qryEmbalagemItem.param(QStringLiteral("pCdVolume"), pCdVolume)
                                .param(QStringLiteral("pCdProduto"), pCdProduto)
                                .abrir();
    if (emb.vazio())
        throw EColetor(QStringLiteral("Produto(%1) não encontrado no Volume(%2).")
                           .arg(QString::number(pCdProduto), QString::number(pCdVolume)));
    throw EColetor(TSaidaVolume::MsgQuantidadeSeparacao);
}

void TSaidaVolume::SalvaItemSeparacao(qint64 pCdProduto, qint64 pQtde, int pCdUsuario, bool pConferencia)
{
    // The quantity is checked against 0 to MaxInteiro32 before any statement runs, so a rejected
    // value leaves the transaction untouched.
    ValidarFaixa(pQtde, 0, MaxInteiro32, MsgQuantidadeSeparacao);
    auto &d = dm();
    EmTransacaoParticipante([&] {
        TComando &q = pConferencia ? d.qrySalvarItemConferido : d.qrySalvarItem;
        q.param(QStringLiteral("pQtde"), pQtde)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario)
            .param(QStringLiteral("pCdVolume"), FCodigo)
            .param(QStringLiteral("pCdProduto"), pCdProduto);
        // Nothing written: the line is missing, or serves fewer units (a
        // negative cut).
        auto recusar = [&] { RecusarItemSeparacao(FCodigo, pCdProduto); };
        // The picking path only needs the number of rows written. The conference path reads a row
        // back, because it also needs Falta.
        if (!pConferencia) {
            if (q.executar() == 0)
                recusar();
            return;
        }
        const TDataPacket r = q.abrir();
        if (r.vazio())
            recusar();
        // A positive Falta means fewer units were conferred than expected. An error row is then
        // recorded inside the same transaction.
        if (r.inteiro(0, u"Falta") > 0)
            RegistrarErroSeparacao(pCdProduto);
    });
}

void TSaidaVolume::RegistrarErroSeparacao(qint64 pCdProduto)
{
    auto &d = dm();
    // The error code comes from the next value of a sequence. It is read first and then used in
    // the insert.
    const qint64 codigo = d.qryProximoErro.abrir().inteiro(0, u"vlSequencia");
    d.qryInserirErro.param(QStringLiteral("pCdErro"), codigo)
        .param(QStringLiteral("pCdVolume"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCdProduto)
        .executar();
}

void TSaidaVolume::CancelarSeparacao()
{
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // The volume is held first. If no row matches, the current status decides the refusal, and
        // nothing below runs.
        if (d.qryReterEmSeparacao.param(QStringLiteral("pCdVolume"), FCodigo).executar() == 0)
            RecusarStatus(FCodigo);
        const TDataPacket binding = d.qryBindingVolume.param(QStringLiteral("pCdVolume"), FCodigo).abrir();
        QVariant usuario;
        if (!binding.vazio()) {
            // A user code of 0 or less is kept as null, so the new reservations carry no user.
            if (binding.inteiro(0, u"CdUsuario") > 0)
                usuario = binding.inteiro(0, u"CdUsuario");
            // The box bound to the volume is freed before the bindings are deleted, because the
            // box code is only known from the binding row.
            d.qryLiberarCaixa.param(QStringLiteral("pCdCaixa"), binding.inteiro(0, u"CdCaixa")).executar();
        }
        d.qryExcluirBindings.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        d.qryReiniciarProdutos.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        d.qryReiniciarLotes.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        d.qryExcluirReservas.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        // The list must be deleted. Because sqlMontarLista keeps existing rows, a leftover list
        // would survive the restart with its old progress.
        d.qryExcluirLista.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        d.qryReservarSolicitado.param(QStringLiteral("pCdUsuario"), usuario)
            .param(QStringLiteral("pCdVolume"), FCodigo)
            .executar();
    });
}

QString TSaidaVolume::CriarVolumeExtraColetor(const THistorico &pHistorico)
{
    auto &d = dm();
    return EmTransacaoParticipante([&] {
        // Nothing picked, or nothing to take along: the new volume would be empty.
        if (d.qryTemSeparado.param(QStringLiteral("pCdVolume"), FCodigo).escalar(0).toLongLong() == 0
            || d.qryTemParaLevar.param(QStringLiteral("pCdVolume"), FCodigo).escalar(0).toLongLong() == 0)
            throw EColetor(QStringLiteral("Operação inválida! Não é permitida a criação de volumes vazios."));
        const qint64 novo = d.qryProximoVolume.abrir().inteiro(0, u"vlSequencia");
        auto comNovo = [&](TComando &q) {
            return q.param(QStringLiteral("pCdNovo"), novo).param(QStringLiteral("pCdVolume"), FCodigo).executar();
        };
        // The order matters. Cuts and cut lot lines are copied to the new volume before the old
        // volume's are lowered, and only then are pending lots and products moved.
        comNovo(d.qryInserirVolumeExtra);
        comNovo(d.qryCopiarCortes);
        comNovo(d.qryCopiarLotesCortados);
        d.qryBaixarLotesCortados.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        d.qryBaixarCortes.param(QStringLiteral("pCdVolume"), FCodigo).executar();
        comNovo(d.qryMoverLotesPendentes);
        comNovo(d.qryMoverProdutosPendentes);
        // The reservations of both volumes are rebuilt from what each now serves.
        for (qint64 volume : {FCodigo, novo}) {
            d.qryExcluirReservas.param(QStringLiteral("pCdVolume"), volume).executar();
            d.qryReservarAtendido.param(QStringLiteral("pCdVolume"), volume).executar();
        }
        // The old volume's list is deleted, so the next read rebuilds it from its reduced lines.
        d.qryExcluirLista.param(QStringLiteral("pCdVolume"), FCodigo).executar();

        // The new volume's history: created in picking.
        auto extra = PegarVolume(QString::number(novo));
        // The only status allowed before this change is EmSeparacao.
        extra->AlterarStatus(TSaidaVolumeStatus::EmSeparacao, pHistorico, {TSaidaVolumeStatus::EmSeparacao});
        return QString::number(novo);
    });
}

void TSaidaVolume::SalvaAjusteLoteColetor(const QList<TLoteAjuste> &pLotes, int pCdUsuario)
{
    // An empty list returns before any transaction or statement.
    if (pLotes.isEmpty())
        return;
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // Only while the volume is being picked: once finished, its lots are
        // what was conferred.
        const qint64 volume = pLotes.first().CdVolume;
        if (d.qryReterEmSeparacao.param(QStringLiteral("pCdVolume"), volume).executar() == 0)
            RecusarStatus(volume);
        const TLoteAjuste &primeira = pLotes.first();
        for (TComando *q : {&d.qryExcluirReservasProduto, &d.qryExcluirLotesProduto})
            q->param(QStringLiteral("pCdVolume"), primeira.CdVolume)
                .param(QStringLiteral("pCdProduto"), primeira.CdProduto)
                .executar();
        // Every lot's reservation in one statement, then every lot line.
        const int n = static_cast<int>(pLotes.size());
        // executarLinhas passes both the row inside the batched statement (linha), which
        // TComandoLote::Nome uses to name each parameter, and the index into pLotes (item).
        // Reservations are written before the lot lines.
        d.qryReservarLotes.executarLinhas(n, [&](TComando &q, int linha, int item) {
            const TLoteAjuste &l = pLotes[item];
            q.param(TComandoLote::Nome(QStringLiteral("pCdUsuario"), linha), pCdUsuario)
                .param(TComandoLote::Nome(QStringLiteral("pCdEstoqueTipo"), linha), l.CdEstoqueTipo)
                .param(TComandoLote::Nome(QStringLiteral("pCdEndereco"), linha), enderecoOuNulo(l.CdEndereco))
                .param(TComandoLote::Nome(QStringLiteral("pCdLote"), linha), l.CdLote)
                .param(TComandoLote::Nome(QStringLiteral("pQtde"), linha), l.QtSolicitada)
                .param(TComandoLote::Nome(QStringLiteral("pCdVolume"), linha), l.CdVolume);
        });
        d.qryInserirLotes.executarLinhas(n, [&](TComando &q, int linha, int item) {
            const TLoteAjuste &l = pLotes[item];
            q.param(TComandoLote::Nome(QStringLiteral("pCdVolume"), linha), l.CdVolume)
                .param(TComandoLote::Nome(QStringLiteral("pCdLote"), linha), l.CdLote)
                .param(TComandoLote::Nome(QStringLiteral("pCdEstoqueTipo"), linha), l.CdEstoqueTipo)
                .param(TComandoLote::Nome(QStringLiteral("pCdEndereco"), linha), enderecoOuNulo(l.CdEndereco))
                .param(TComandoLote::Nome(QStringLiteral("pQtde"), linha), l.QtSolicitada);
        });
    });
}
