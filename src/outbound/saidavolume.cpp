/*
 * Loads outbound volumes and moves them between statuses, keeping the volume history, the general
 * history and the parent order's status in step. PegarVolume reads a volume by its code or by
 * order and number. The lazy getters (Saida, TipoCaixa, Caixa, Status) read related rows only when
 * first asked. Status changes go through AlterarStatus for one volume or alterarStatusVarios for a
 * list. On PostgreSQL, for most codes, one WITH statement does the work. Either way, a volume
 * whose current status is outside the allowed list is refused, and each touched order's status is
 * then recomputed.
 */
#include "saidavolume.h"

#include "caixa.h"
#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "saida.h"
#include "transacao.h"

#include <QHash>
#include <QThread>

namespace {
TdmSaidaVolume &dmSaidaVolume()
{
    return Modulo<TdmSaidaVolume>();
}

// Builds a comma-bounded list, for example ",7,8," from {7,8}, so the SQL can test membership with
// like '%,8,%'. An empty list gives "," which matches no status.
QString listaStatus(const QList<int> &status)
{
    QString r = QStringLiteral(",");
    for (int s : status)
        r += QString::number(s) + QLatin1Char(',');
    return r;
}

// Marked noreturn so callers can use it in a failing branch without a following return.
[[noreturn]] void codigoInvalido()
{
    throw EColetor(QStringLiteral("Código Inválido!"));
}
} // namespace

// Lot rows are joined only for lots of the same product, so one product's lines do not repeat
// another product's lots. Address type 1 takes the endMascaraPicking mask, type 2 takes
// endMascaraPallet, and any other type gets an empty mask.
QString TdmSaidaVolume::sqlListarItens()
{
    // Each product line with its lot lines (or alone when it has none).
    return QStringLiteral(
        "select vpr.cdProduto, prd.nmProduto, COALESCE(prd.nmEndereco, '') as nmEnderecoProduto, "
        "COALESCE(pmp.vlParametro, '') as endMascaraPicking, lot.cdLote, lte.nmLote, lte.dtVencimento, "
        "lot.cdEstoqueTipo, etp.nmEstoqueTipo, COALESCE(lot.cdEndereco, 0) as cdEndereco, "
        "COALESCE(ede.nmEndereco, '') as nmEndereco, "
        "CASE ede.cdEnderecoTipo WHEN 1 THEN COALESCE(pmp.vlParametro, '') "
        "WHEN 2 THEN COALESCE(pml.vlParametro, '') ELSE '' END as endMascara, "
        "COALESCE(lot.qtSolicitada, vpr.qtSolicitada) as qtSolicitada, "
        "COALESCE(lot.qtAtendida, vpr.qtAtendida) as qtAtendida, "
        "CAST(COALESCE(lot.qtAtendida, vpr.qtAtendida) AS DOUBLE PRECISION) * prd.Peso as Peso, "
        "COALESCE(usu.nmUsuario, '') as NmUsuario "
        "from tbSaidaVolumeProduto vpr "
        "inner join vwProduto prd on prd.cdProduto = vpr.cdProduto "
        "left join tbSaidaVolumeLote lot on lot.cdVolume = vpr.cdVolume "
        " and lot.cdLote in (select l.cdLote from tbLote l where l.cdProduto = vpr.cdProduto) "
        "left join tbLote lte on lte.cdLote = lot.cdLote "
        "left join tbEstoqueTipo etp on etp.cdEstoqueTipo = lot.cdEstoqueTipo "
        "left join tbEndereco ede on ede.cdEndereco = lot.cdEndereco "
        "left join tbUsuario usu on usu.cdUsuario = vpr.CdUsuario "
        "left join tbParametro pmp on pmp.nmParametro = 'endMascaraPicking' "
        "left join tbParametro pml on pml.nmParametro = 'endMascaraPallet' "
        "where vpr.cdVolume = :pCdVolume "
        "order by prd.nmProduto, lte.nmLote");
}

// Tail of the PostgreSQL WITH statement; the leading "), " closes the preceding CTE e of volume
// codes and positions. v updates only volumes whose current status is in pDeixar. h writes or
// refreshes their volume history. g writes the general history in e's order, using the status name
// as the observation. c, when asked for, deletes their conference rows. t locks their orders in
// cdSaida order. The final select returns one row per moved volume; the status name is null when
// the status code has no row.
QString TdmSaidaVolume::sqlAlterarStatusVariosPg(bool excluirConferencia)
{
    return QStringLiteral(
               "), v as (update tbSaidaVolume set cdVolumeStatus = :pCdVolumeStatus from e "
               " where tbSaidaVolume.cdVolume = e.cdVolume "
               " and CAST(:pDeixar AS TEXT) like '%,' || CAST(tbSaidaVolume.cdVolumeStatus AS TEXT) || ',%' "
               " returning tbSaidaVolume.cdVolume, tbSaidaVolume.cdSaida, e.ordem), "
               "s as (select nmVolumeStatus from tbSaidaVolumeStatus where cdVolumeStatus = :pCdVolumeStatus), "
               "h as (insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
               " select v.cdVolume, CAST(:pCdVolumeStatus AS INTEGER), CAST(:pCdUsuario AS INTEGER), "
               " COALESCE({DATAHORA :pDataHora}, {AGORA}) from v "
               " on conflict (cdVolume, cdVolumeStatus, cdUsuario) do update set DataHora = excluded.DataHora), "
               "g as (insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, "
               " Versao) select CAST(:pCdUsuario AS INTEGER), CAST(:pCdFuncao AS INTEGER), v.cdVolume, "
               " COALESCE({DATAHORA :pDataHoraHistorico}, {AGORA}), s.nmVolumeStatus, "
               " CAST(:pEstacao AS TEXT), CAST(:pModulo AS TEXT), CAST(:pVersao AS TEXT) "
               " from v inner join s on true order by v.ordem), ")
        + (excluirConferencia ? QStringLiteral("c as (delete from tbSaidaVolumeConferencia "
                                               " where cdVolume in (select v.cdVolume from v)), ")
                              : QString())
        + QStringLiteral(
               "t as (select o.cdSaida from tbSaida o where o.cdSaida in (select v.cdSaida from v) "
               " order by o.cdSaida for update) "
               "select v.cdVolume, v.cdSaida, (select s.nmVolumeStatus from s) as nmVolumeStatus, "
               "(select count(*) from t) as qtSaidas from v");
}

// Throws when the status code has no row; unlike GetVolumeStatus, it never returns an empty
// status.
std::unique_ptr<TSaidaVolumeStatus> TSaidaVolumeStatus::PegarStatus(int pCodigo)
{
    auto &q = dmSaidaVolume().qryPegarStatus;
    q.param(QStringLiteral("pCdVolumeStatus"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código do Status do Volume inválido!"));
    auto s = std::make_unique<TSaidaVolumeStatus>();
    s->setCodigo(static_cast<int>(p.inteiro(0, u"cdVolumeStatus")));
    s->setNome(p.texto(0, u"nmVolumeStatus"));
    return s;
}

TSaidaVolume::TSaidaVolume() = default;
TSaidaVolume::~TSaidaVolume() = default;

TSaida *TSaidaVolume::Saida()
{
    // Order code 0 returns nullptr without a query.
    if (!FSaida && FCodigoSaida > 0)
        FSaida = TSaida::PegarSaida(FCodigoSaida);
    return FSaida.get();
}

void TSaidaVolume::setSaida(std::unique_ptr<TSaida> v)
{
    FSaida = std::move(v);
    FCodigoSaida = FSaida ? FSaida->Codigo() : 0;
}

TCaixaTipo *TSaidaVolume::TipoCaixa()
{
    // Unlike the other getters, code 0 is looked up too; only the -1 that setTipoCaixa stores for
    // none skips the query.
    if (!FTipoCaixa && FCodigoTipoCaixa >= 0)
        FTipoCaixa = TCaixaTipo::PegarTipoCaixa(FCodigoTipoCaixa);
    return FTipoCaixa.get();
}

void TSaidaVolume::setTipoCaixa(std::unique_ptr<TCaixaTipo> v)
{
    FTipoCaixa = std::move(v);
    // -1 marks "no box type", because 0 is a code that TipoCaixa still looks up.
    FCodigoTipoCaixa = FTipoCaixa ? FTipoCaixa->Codigo() : -1;
}

TCaixa *TSaidaVolume::Caixa()
{
    if (!FCaixa && FCodigoCaixa > 0)
        FCaixa = TCaixa::PegarCaixa(FCodigoCaixa);
    return FCaixa.get();
}

void TSaidaVolume::setCaixa(std::unique_ptr<TCaixa> v)
{
    FCaixa = std::move(v);
    FCodigoCaixa = FCaixa ? FCaixa->Codigo() : 0;
}

TSaidaVolumeStatus *TSaidaVolume::Status()
{
    if (!FStatus && FCodigoStatus > 0)
        FStatus = TSaidaVolumeStatus::PegarStatus(FCodigoStatus);
    return FStatus.get();
}

void TSaidaVolume::setStatus(std::unique_ptr<TSaidaVolumeStatus> v)
{
    FStatus = std::move(v);
    FCodigoStatus = FStatus ? FStatus->Codigo() : 0;
}

// Accepts either a bare volume code or "order.number". For example, " 1234.2 " is trimmed and
// sends order 1234, number 2 and volume 0, while "98765" sends volume 98765 with order and number
// 0. A non-numeric part throws "Código Inválido!" before any query runs.
std::unique_ptr<TSaidaVolume> TSaidaVolume::PegarVolume(const QString &pCodigo)
{
    const QString codigo = pCodigo.trimmed();
    if (codigo.isEmpty())
        codigoInvalido();
    qint64 volume = 0;
    qint64 saida = 0;
    int numero = 0;
    bool ok = false;
    // Only the first dot splits the code: "1.2.3" leaves "2.3" for the number, which fails toInt
    // and is rejected.
    const qsizetype ponto = codigo.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        saida = codigo.left(ponto).toLongLong(&ok);
        if (!ok)
            codigoInvalido();
        numero = codigo.mid(ponto + 1).toInt(&ok);
        if (!ok)
            codigoInvalido();
    } else {
        // A code that is no number would fail in the driver.
        volume = codigo.toLongLong(&ok);
        if (!ok)
            codigoInvalido();
    }

    auto &q = dmSaidaVolume().qryPegar;
    q.param(QStringLiteral("pCdVolume"), volume)
        .param(QStringLiteral("pCdSaida"), saida)
        .param(QStringLiteral("pNrVolume"), numero);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código do Volume não encontrado!"));
    auto v = std::make_unique<TSaidaVolume>();
    v->FCodigo = p.inteiro(0, u"cdVolume");
    v->FNumero = static_cast<int>(p.inteiro(0, u"nrVolume"));
    v->FCodigoStatus = static_cast<int>(p.inteiro(0, u"cdVolumeStatus"));
    v->FCodigoSaida = p.inteiro(0, u"cdSaida");
    v->FCodigoTipoCaixa = static_cast<int>(p.inteiro(0, u"cdCaixaTipo"));
    v->FCodigoCaixa = p.inteiro(0, u"cdCaixa");
    v->FNrConferencia = static_cast<int>(p.inteiro(0, u"nrConferencia"));
    v->FEndereco = p.texto(0, u"Endereco");
    return v;
}

// A missing volume yields an empty status with code 0 instead of an exception; RecusarStatus
// relies on that to tell the two failures apart.
std::unique_ptr<TSaidaVolumeStatus> TSaidaVolume::GetVolumeStatus(qint64 pCdVolume)
{
    auto &q = dmSaidaVolume().QryGetVolumeStatus;
    q.param(QStringLiteral("pCdVolume"), pCdVolume);
    const TDataPacket p = q.abrir();
    auto s = std::make_unique<TSaidaVolumeStatus>();
    if (!p.vazio()) {
        s->setCodigo(static_cast<int>(p.inteiro(0, u"cdVolumeStatus")));
        s->setNome(p.texto(0, u"nmVolumeStatus"));
    }
    return s;
}

// Always throws. It is called after an update matched nothing: code 0 means the volume does not
// exist, otherwise the message names the status that blocked the change.
void TSaidaVolume::RecusarStatus(qint64 pCdVolume)
{
    const auto atual = GetVolumeStatus(pCdVolume);
    if (atual->Codigo() == 0)
        throw EColetor(QStringLiteral("Código do Volume não encontrado!"));
    throw EColetor(QStringLiteral("Operação não permitida!\rO Volume ") + QString::number(pCdVolume)
                   + QStringLiteral(" está com status ") + atual->Nome() + QStringLiteral("."));
}

void TSaidaVolume::AlterarStatus(int pCodigoStatus, const THistorico &pHistorico, const QList<int> &pDeixar)
{
    // On PostgreSQL the change, both history rows and the order's lock go in
    // one statement, as for several volumes.
    if (umComando(pCodigoStatus)) {
        // Passing &FCodigoSaida lets the statement fill in the order code of the moved volume, so
        // a later Saida() loads the right order.
        alterarStatusVarios({FCodigo}, pCodigoStatus, pHistorico, pDeixar, false, nullptr, false, &FCodigoSaida);
        FStatus.reset();
        FCodigoStatus = pCodigoStatus;
        // Its order was worked out there: a loaded one is read again when next asked.
        FSaida.reset();
        return;
    }
    // True when this call opens the transaction itself; only then does a failure pause before
    // rethrowing.
    const bool propria = !SessaoAtual().emTransacao();
    try {
        EmTransacaoParticipante([&] {
            // A copy, because the observation, function and record are set on it while pHistorico
            // is const.
            THistorico historico = pHistorico;
            // Codes above 100 change no volume row; only the general history entry at the end of
            // the body is saved for them.
            if (pCodigoStatus <= 100) {
                auto &d = dmSaidaVolume();
                d.qryAlterarStatus.param(QStringLiteral("pCdVolumeStatus"), pCodigoStatus)
                    .param(QStringLiteral("pCdVolume"), FCodigo)
                    .param(QStringLiteral("pDeixar"), listaStatus(pDeixar));
                // The update returns a row only when the volume's current status is in pDeixar,
                // together with its order and the new status name.
                const TDataPacket alterado = d.qryAlterarStatus.abrir();
                // A late step must never drag a volume back.
                if (alterado.vazio())
                    RecusarStatus(FCodigo);
                if (FCodigoSaida == 0)
                    FCodigoSaida = alterado.inteiro(0, u"cdSaida");
                // The status's name comes back with the change.
                if (EhNulo(alterado.valor(0, u"nmVolumeStatus")))
                    throw EColetor(QStringLiteral("Código do Status do Volume inválido!"));

                QVariant dataHora;
                // An invalid date leaves the parameter null.
                if (pHistorico.DataHora().isValid())
                    dataHora = Dialeto::textoDataHora(pHistorico.DataHora());
                d.qryRegistrarHistorico.param(QStringLiteral("pCdVolume"), FCodigo)
                    .param(QStringLiteral("pCdVolumeStatus"), pCodigoStatus)
                    .param(QStringLiteral("pCdUsuario"), pHistorico.CodigoUsuario())
                    .param(QStringLiteral("pDataHora"), dataHora);
                d.qryRegistrarHistorico.executar();

                // Only in-transit and delivered also move the volume's box, to box status 5 and 3
                // respectively.
                if (pCodigoStatus == TSaidaVolumeStatus::EmTransito || pCodigoStatus == TSaidaVolumeStatus::Entregue) {
                    d.qryAlterarStatusCaixa
                        .param(QStringLiteral("pCdCaixaStatus"),
                               pCodigoStatus == TSaidaVolumeStatus::EmTransito ? 5 : 3)
                        .param(QStringLiteral("pCdVolume"), FCodigo);
                    d.qryAlterarStatusCaixa.executar();
                }

                historico.setObservacao(alterado.texto(0, u"nmVolumeStatus"));
                FStatus.reset();
                FCodigoStatus = pCodigoStatus;
                // Runs inside the same transaction, so the volume change and its order's new
                // status commit together or not at all.
                DerivarStatusSaida();
            }
            historico.setCodigoFuncao(FuncaoHistorico);
            historico.setCodigoRegistro(FCodigo);
            historico.Salvar();
        });
    } catch (const EColetor &) {
        // Terminals racing for the same volume: give the other one a moment.
        if (propria)
            TransacaoDetalhe::pausar(1000);
        throw;
    }
}

void TSaidaVolume::DerivarStatusSaida()
{
    // An order already loaded is reloaded; otherwise only its status is
    // worked out, without reading the order (Saida() reads it when asked).
    if (FSaida)
        FSaida->AtualizarStatus();
    else if (FCodigoSaida > 0)
        TSaida::AtualizarStatus(QList<qint64>{FCodigoSaida});
}

QList<qint64> TSaidaVolume::AlterarStatus(const QList<qint64> &pVolumes, int pCodigoStatus,
                                          const THistorico &pHistorico, const QList<int> &pDeixar, bool pSoOsQuePodem,
                                          QList<THistorico> *pHistoricos)
{
    return alterarStatusVarios(pVolumes, pCodigoStatus, pHistorico, pDeixar, pSoOsQuePodem, pHistoricos, false);
}

bool TSaidaVolume::umComando(int pCodigoStatus)
{
    // The box status of 9 and 10 keeps the portable path and its order.
    return SessaoAtual().motor() == TMotor::PostgreSQL && pCodigoStatus <= 100
           && pCodigoStatus != TSaidaVolumeStatus::EmTransito && pCodigoStatus != TSaidaVolumeStatus::Entregue;
}

// Returns the volumes actually moved, deduplicated and in the caller's order. A failure that is
// not absorbed by pSoOsQuePodem throws, and the transaction fails as a whole.
QList<qint64> TSaidaVolume::alterarStatusVarios(const QList<qint64> &pVolumes, int pCodigoStatus,
                                                const THistorico &pHistorico, const QList<int> &pDeixar,
                                                bool pSoOsQuePodem, QList<THistorico> *pHistoricos,
                                                bool pExcluirConferencia, qint64 *pCdSaida)
{
    // Duplicates are dropped keeping the first occurrence: [5,3,5] becomes [5,3], so each volume
    // is updated and logged once.
    QList<qint64> volumes;
    for (qint64 v : pVolumes) {
        if (!volumes.contains(v))
            volumes.append(v);
    }
    if (volumes.isEmpty())
        return {};
    // One volume with no extra options takes the instance path, which also handles the box status.
    // On PostgreSQL, umComando is true and the batch path below is used instead, so the two
    // methods never call each other in a loop.
    if (volumes.size() == 1 && !pSoOsQuePodem && !pHistoricos && !pExcluirConferencia && !umComando(pCodigoStatus)) {
        TSaidaVolume volume;
        volume.setCodigo(volumes.first());
        volume.AlterarStatus(pCodigoStatus, pHistorico, pDeixar);
        return volumes;
    }
    const bool propria = !SessaoAtual().emTransacao();
    QList<qint64> movidos;
    try {
        EmTransacaoParticipante([&] {
            movidos.clear();
            auto &d = dmSaidaVolume();
            QList<THistorico> historicos;
            // On PostgreSQL one statement does what the four below do.
            const bool comWith = umComando(pCodigoStatus);
            QVariant dataHora;
            if (pHistorico.DataHora().isValid())
                dataHora = Dialeto::textoDataHora(pHistorico.DataHora());
            if (pCodigoStatus <= 100) {
                TDataPacket alterados;
                if (comWith) {
                    QVariant dataHoraHistorico;
                    if (pHistorico.DataHora().isValid()) {
                        // The common history keeps minutes, as THistorico::Salvar.
                        const QTime t = pHistorico.DataHora().time();
                        dataHoraHistorico = Dialeto::textoDataHora(
                            QDateTime(pHistorico.DataHora().date(), QTime(t.hour(), t.minute())));
                    }
                    // Station, module and version are cut to the general history's text size.
                    const int n = THistorico::TamanhoTexto;
                    // When conference rows must go, the other batch command is used; the separate
                    // delete below runs only on the portable path.
                    TComandoLote &com = pExcluirConferencia ? d.qryCarregarVariosPg : d.qryAlterarStatusVariosPg;
                    alterados = com.executarLinhas(
                        static_cast<int>(volumes.size()), [&](TComando &q, int i, int item) {
                            // pCdVolume and pOrdem are numbered per row i, while the rest are
                            // shared by all rows. pOrdem is the volume's position in the
                            // deduplicated list, which orders the general history rows.
                            q.param(TComandoLote::Nome(QStringLiteral("pCdVolume"), i), volumes[item])
                                .param(TComandoLote::Nome(QStringLiteral("pOrdem"), i), item)
                                .param(QStringLiteral("pCdVolumeStatus"), pCodigoStatus)
                                .param(QStringLiteral("pDeixar"), listaStatus(pDeixar))
                                .param(QStringLiteral("pCdUsuario"), pHistorico.CodigoUsuario())
                                .param(QStringLiteral("pDataHora"), dataHora)
                                .param(QStringLiteral("pCdFuncao"), FuncaoHistorico)
                                .param(QStringLiteral("pDataHoraHistorico"), dataHoraHistorico)
                                .param(QStringLiteral("pEstacao"), pHistorico.Estacao().left(n))
                                .param(QStringLiteral("pModulo"), pHistorico.Modulo().left(n))
                                .param(QStringLiteral("pVersao"), pHistorico.Versao().left(n));
                        });
                } else {
                    alterados = d.qryAlterarStatusVarios.executarLista(
                        QStringLiteral("pCdVolume"), volumes, [&](TComando &q) {
                            q.param(QStringLiteral("pCdVolumeStatus"), pCodigoStatus)
                                .param(QStringLiteral("pDeixar"), listaStatus(pDeixar));
                        });
                }
                // Maps each returned volume code to its result row, to test membership and later
                // read its order code.
                QHash<qint64, int> linhaDoVolume;
                for (int i = 0; i < alterados.quantidade(); ++i)
                    linhaDoVolume.insert(alterados.inteiro(i, u"cdVolume"), i);
                // Walking the input list rather than the result keeps movidos in the caller's
                // order. With pSoOsQuePodem, refused volumes are simply left out; otherwise the
                // first one throws.
                for (qint64 v : std::as_const(volumes)) {
                    if (linhaDoVolume.contains(v)) {
                        movidos.append(v);
                    } else if (!pSoOsQuePodem) {
                        // A late step must never drag a volume back.
                        RecusarStatus(v);
                    }
                }
                // Only possible with pSoOsQuePodem. Nothing moved means no order update and no
                // history, and the empty list is returned.
                if (movidos.isEmpty())
                    return;
                if (pExcluirConferencia && !comWith)
                    d.qryExcluirConferenciaVarios.executarLista(QStringLiteral("pCdVolume"), movidos);
                // Every returned row carries the same status name, so row 0 is enough to check it.
                if (EhNulo(alterados.valor(0, u"nmVolumeStatus")))
                    throw EColetor(QStringLiteral("Código do Status do Volume inválido!"));

                if (!comWith) {
                    d.qryRegistrarHistoricoVarios.executarLista(QStringLiteral("pCdVolume"), movidos, [&](TComando &q) {
                        q.param(QStringLiteral("pCdVolumeStatus"), pCodigoStatus)
                            .param(QStringLiteral("pCdUsuario"), pHistorico.CodigoUsuario())
                            .param(QStringLiteral("pDataHora"), dataHora);
                    });
                }
                if (pCodigoStatus == TSaidaVolumeStatus::EmTransito || pCodigoStatus == TSaidaVolumeStatus::Entregue) {
                    d.qryAlterarStatusCaixaVarios.executarLista(QStringLiteral("pCdVolume"), movidos, [&](TComando &q) {
                        q.param(QStringLiteral("pCdCaixaStatus"), pCodigoStatus == TSaidaVolumeStatus::EmTransito ? 5 : 3);
                    });
                }
                // Each order once, in the order its first volume came.
                QList<qint64> saidas;
                for (qint64 v : std::as_const(movidos)) {
                    // Rows with order code 0 add no order.
                    const qint64 saida = alterados.inteiro(linhaDoVolume.value(v), u"cdSaida");
                    if (saida > 0 && !saidas.contains(saida))
                        saidas.append(saida);
                }
                // Only the first order is reported back, even when the volumes belong to several
                // orders.
                if (pCdSaida && !saidas.isEmpty())
                    *pCdSaida = saidas.first();
                // The WITH has already held the orders.
                TSaida::AtualizarStatus(saidas, comWith);
                const QString nome = alterados.texto(0, u"nmVolumeStatus");
                for (qint64 v : std::as_const(movidos)) {
                    if (comWith)
                        break; // written by the WITH, in the list's order
                    THistorico h = pHistorico;
                    h.setObservacao(nome);
                    h.setCodigoFuncao(FuncaoHistorico);
                    h.setCodigoRegistro(v);
                    historicos.append(h);
                }
            } else {
                // Codes above 100 touch no volume row. Every distinct volume counts as moved and
                // gets a history entry with no observation.
                movidos = volumes;
                for (qint64 v : std::as_const(movidos)) {
                    THistorico h = pHistorico;
                    h.setCodigoFuncao(FuncaoHistorico);
                    h.setCodigoRegistro(v);
                    historicos.append(h);
                }
            }
            // With pHistoricos, the entries are appended to the caller's list for the caller to
            // save; otherwise they are saved here in one call.
            if (pHistoricos)
                pHistoricos->append(historicos);
            else
                THistorico::Salvar(historicos);
        });
    } catch (const EColetor &) {
        // Terminals racing for the same volumes: give the other one a moment.
        if (propria)
            TransacaoDetalhe::pausar(1000);
        throw;
    }
    return movidos;
}

void TSaidaVolume::RegistrarCarregamento(const QList<qint64> &pVolumes, const THistorico &pHistorico,
                                         QList<THistorico> *pHistoricos)
{
    using S = TSaidaVolumeStatus;
    // An empty list returns without opening a transaction.
    if (pVolumes.isEmpty())
        return;
    EmTransacaoParticipante([&] {
        // The conference rows of the volumes loaded go with the change.
        alterarStatusVarios(pVolumes, S::Carregado, pHistorico, {S::EmExpedicao, S::Carregado}, false, pHistoricos, true);
    });
}

void TSaidaVolume::RegistrarEmSeparacao(const THistorico &pHistorico)
{
    using S = TSaidaVolumeStatus;
    // Accepted only from Processado, Impresso or EmSeparacao; any other current status throws.
    AlterarStatus(S::EmSeparacao, pHistorico, {S::Processado, S::Impresso, S::EmSeparacao});
}

void TSaidaVolume::RegistrarEmConferencia(const THistorico &pHistorico)
{
    using S = TSaidaVolumeStatus;
    // Of two terminals reading one volume, only the first begins its
    // conference; the other finds it under way.
    AlterarStatus(S::EmConferencia, pHistorico, {S::Impresso, S::EmSeparacao, S::Separado});
}

void TSaidaVolume::RegistrarCarregamento(const THistorico &pHistorico)
{
    using S = TSaidaVolumeStatus;
    EmTransacaoParticipante([&] {
        // The conference row is deleted only after the status change succeeds, so a refused change
        // leaves it in place.
        AlterarStatus(S::Carregado, pHistorico, {S::EmExpedicao, S::Carregado});
        dmSaidaVolume().qryExcluirConferencia.param(QStringLiteral("pCdVolume"), FCodigo).executar();
    });
}

TDataPacket TSaidaVolume::ListarItens()
{
    // Lists by FCodigo alone, so a volume with only its code set is enough.
    auto &q = dmSaidaVolume().qryListarItens;
    q.param(QStringLiteral("pCdVolume"), FCodigo);
    return q.abrir();
}
