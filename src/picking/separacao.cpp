/*
 * Stores the binding of a box to a shipping volume while it is picked, and writes each picked item
 * and its lot lines under that binding. Every write joins the caller's transaction through
 * EmTransacaoParticipante. On PostgreSQL, the guards and the writes they allow form one statement
 * whose per-part counts show which guard failed. Otherwise each guard runs as its own update
 * before the write. A claim number (NrPosse) taken by Assumir must still match on every later
 * write. When a guarded write finds no row, recusarPosse reads the row again to choose the refusal
 * message.
 */
#include "separacao.h"

#include "dmprincipal.h"
#include "erros.h"
#include "saidavolume.h"
#include "transacao.h"
#include "validacao.h"

namespace {
// The query module every function here shares; each function binds all the parameters its query
// uses right before running it.
TdmSeparacao &dm()
{
    return Modulo<TdmSeparacao>();
}

// PostgreSQL runs a guard and the writes it allows as one statement (the
// ...Pg forms); SQLite runs them one by one.
bool umComando()
{
    // Asked on each call, so the path follows the current session's engine.
    return SessaoAtual().motor() == TMotor::PostgreSQL;
}

// Why this object no longer holds its binding: gone or finished, or taken
// by another claim.
[[noreturn]] void recusarPosse(qint64 id, qint64 caixa)
{
    const TDataPacket p = dm().qryDono.param(QStringLiteral("pIdSeparacao"), id).abrir();
    // Checked before the owner: a row that is gone or no longer started reports MsgReiniciada even
    // when a picker is still recorded on it.
    if (p.vazio() || p.inteiro(0, u"Status") != TSeparacao::Iniciada)
        throw EColetor(TSeparacao::MsgReiniciada(caixa));
    const qint64 usuario = p.inteiro(0, u"CdUsuario");
    // Reached only after a guarded write or claim found no row. A started row with user 0 is then
    // read as resumed on another terminal.
    if (usuario == 0)
        throw EColetor(QStringLiteral("Caixa(%1) retomada em outro coletor.").arg(caixa));
    throw EColetor(QStringLiteral("Caixa(%1) em uso pelo Operador: %2").arg(QString::number(caixa), QString::number(usuario)));
}

[[noreturn]] void loteNaoEncontrado(int lote, qint64 volume)
{
    throw EColetor(TSeparacao::MsgLoteNaoEncontrado(lote, volume));
}

// The counts of an item's one-statement write, in the order its guards run:
// the volume in picking, the claim, the work list's row.
void recusarGuardaDoItem(const TDataPacket &r, qint64 volume, qint64 id, qint64 caixa)
{
    // Each part of the statement runs only when the part before found its row, so the first zero
    // is the real cause. For example, volume 1, posse 0, item 0 refuses through recusarPosse, not
    // MsgReiniciada.
    if (r.inteiro(0, u"volume") == 0)
        TSaidaVolume::RecusarStatus(volume);
    if (r.inteiro(0, u"posse") == 0)
        recusarPosse(id, caixa);
    // Both guards held but the work list's row is missing, so the list was dropped or rebuilt
    // since the item was read.
    if (r.inteiro(0, u"item") == 0)
        throw EColetor(TSeparacao::MsgReiniciada(caixa));
}
} // namespace

QString TSeparacao::MsgReiniciada(qint64 pCdCaixa)
{
    return QStringLiteral("Separação da Caixa(%1) não encontrada: o volume foi reiniciado.").arg(pCdCaixa);
}

QString TdmSeparacao::sqlPesquisar(const QString &filtro)
{
    // The inner join hides bindings whose user has no tbUsuario row. The status is cast to text so
    // that "%" matches every status and "0" matches only started ones. The sort puts started
    // bindings first, lowest key first.
    return QStringLiteral(
               "select sc.IdSeparacao, sc.CdCaixa, sc.Status, sc.CdVolume, sc.CdEndereco, sc.CdUsuario, sc.DtInicio, "
               "sc.DtFinalizacao, sc.NrPosse from TbSeparacaoCaixa sc inner join tbUsuario usu on usu.cdUsuario = sc.CdUsuario "
               "where %1 and CAST(sc.Status AS TEXT) like :pStatus order by sc.Status, sc.IdSeparacao")
        .arg(filtro);
}

std::unique_ptr<TSeparacao> TSeparacao::GetCaixaStatus(qint64 pIdCaixa, const QString &pStatus, qint64 pCdVolume)
{
    auto &d = dm();
    // Only the parameter of the chosen query is bound; the other query's parameter is left
    // untouched.
    TComando &q = pIdCaixa != 0 ? d.qryPesquisarCaixa : d.qryPesquisarVolume;
    if (pIdCaixa != 0)
        q.param(QStringLiteral("pCdCaixa"), pIdCaixa);
    else
        q.param(QStringLiteral("pCdVolume"), pCdVolume);
    q.param(QStringLiteral("pStatus"), pStatus.isEmpty() ? QStringLiteral("%") : pStatus);
    const TDataPacket p = q.abrir();
    // Never null: with no match every field keeps its default (keys 0, status 0, which equals
    // Iniciada, and null dates).
    auto s = std::make_unique<TSeparacao>();
    if (p.vazio())
        return s;
    // Only row 0 is read, so with several matches the one chosen is decided by the query's order
    // (status, then key).
    s->FIdSeparacao = p.inteiro(0, u"IdSeparacao");
    s->FCdCaixa = p.inteiro(0, u"CdCaixa");
    s->FStatus = static_cast<int>(p.inteiro(0, u"Status"));
    s->FCdVolume = p.inteiro(0, u"CdVolume");
    s->FCdEndereco = static_cast<int>(p.inteiro(0, u"CdEndereco"));
    s->FCdUsuario = static_cast<int>(p.inteiro(0, u"CdUsuario"));
    s->FNrPosse = static_cast<int>(p.inteiro(0, u"NrPosse"));
    s->FDtInicio = p.valor(0, u"DtInicio").toDateTime();
    s->FDtFinal = p.valor(0, u"DtFinalizacao").toDateTime();
    return s;
}

qint64 TSeparacao::GetVolumeCxa(qint64 pCdCaixa, qint64 pCdVolume)
{
    auto &q = dm().qryVolumeCxa;
    // The box given is excluded, so passing the volume's current box yields a different box bound
    // to the same volume.
    q.param(QStringLiteral("pCdVolume"), pCdVolume).param(QStringLiteral("pCdCaixa"), pCdCaixa);
    return q.escalar(0).toLongLong();
}

void TSeparacao::Salvar()
{
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // Key 0 means not stored yet: insert path. Any other key updates the stored row under the
        // claim held.
        if (FIdSeparacao == 0) {
            // Taken before the open-lot check, so the check and the insert run while that counter
            // row is held. After the check, a lot could take the volume between the two steps.
            d.qryTravarLotes.executar();
            const QVariant lote = d.qryLoteAberto.param(QStringLiteral("pCdVolume"), FCdVolume).escalar();
            if (!EhNulo(lote))
                throw EColetor(QStringLiteral("Volume já incluso em outro Lote(%1)!").arg(lote.toLongLong()));
            // The key is drawn before the insert so that a box-less binding can use it as its box
            // code. For example, FCdCaixa 0 and key 5012 store box 5012.
            const qint64 id = d.qryProximoId.abrir().inteiro(0, u"vlSequencia");
            const qint64 caixa = FCdCaixa == 0 ? id : FCdCaixa;
            const TDataPacket inserido = d.qryInserir.param(QStringLiteral("pIdSeparacao"), id)
                                             .param(QStringLiteral("pCdCaixa"), caixa)
                                             .param(QStringLiteral("pStatus"), FStatus)
                                             .param(QStringLiteral("pCdVolume"), FCdVolume)
                                             .param(QStringLiteral("pCdEndereco"), FCdEndereco)
                                             .param(QStringLiteral("pCdUsuario"), FCdUsuario)
                                             .abrir();
            // No row returned means a unique index rejected the insert.
            if (inserido.vazio()) {
                // Another terminal bound this volume or this box first.
                const QVariant outra = d.qryIniciadaVolume.param(QStringLiteral("pCdVolume"), FCdVolume).escalar();
                // An invalid result means no started binding holds the volume, so the conflict was
                // on the box.
                if (outra.isValid())
                    throw EColetor(QStringLiteral("Volume já vinculado à caixa (%1).").arg(outra.toLongLong()));
                throw EColetor(QStringLiteral("Caixa(%1) não pode ser usada!!!").arg(FCdCaixa));
            }
            // Only for a real box, since a box-less binding's code is its own key. The query
            // multiplies the sector flag by the count of matching parameter rows, so only the
            // value 1 links the volume. A flag of 1 with two such parameter rows gives 2 and links
            // nothing.
            if (FCdCaixa != 0
                && d.qryConferenciaAutomatica.param(QStringLiteral("pCdVolume"), FCdVolume).escalar(0).toLongLong() == 1) {
                // The box is marked in use only when the volume update touched a row, which needs
                // the box to exist in tbCaixa.
                if (d.qryVincularCaixaVolume.param(QStringLiteral("pCdCaixa"), FCdCaixa)
                        .param(QStringLiteral("pCdVolume"), FCdVolume)
                        .executar() > 0)
                    d.qryCaixaEmUso.param(QStringLiteral("pCdCaixa"), FCdCaixa).executar();
            }
            // Set only after every step passed, so a refusal thrown above leaves the object
            // unsaved (key 0).
            FIdSeparacao = id;
            FCdCaixa = caixa;
        } else {
            const bool pg = umComando();
            TComando &q = pg ? d.qryAtualizarPg : d.qryAtualizar;
            q.param(QStringLiteral("pCdUsuario"), FCdUsuario)
                .param(QStringLiteral("pCdEndereco"), FCdEndereco)
                .param(QStringLiteral("pStatus"), FStatus)
                .param(QStringLiteral("pIdSeparacao"), FIdSeparacao)
                .param(QStringLiteral("pNrPosse"), FNrPosse);
            // Only the PostgreSQL form deletes the list inside the statement, so only it takes the
            // volume.
            if (pg)
                q.param(QStringLiteral("pCdVolume"), FCdVolume);
            // PostgreSQL reports the rows its guarded update touched as n. The other engine
            // returns the affected row count.
            const qint64 n = pg ? q.abrir().inteiro(0, u"n") : q.executar();
            // Zero rows means the binding is no longer started or its claim moved on; recusarPosse
            // tells which.
            if (n == 0)
                recusarPosse(FIdSeparacao, FCdCaixa);
            // Returning here skips the separate delete below. That delete runs after every insert
            // and after updates on the other engine.
            if (pg)
                return; // the list went with the update
        }
        // Dropping the list makes a later item write whose row was read before this point refuse
        // with MsgReiniciada.
        d.qryExcluirLista.param(QStringLiteral("pCdVolume"), FCdVolume).executar();
    });
}

void TSeparacao::Assumir(int pCdUsuario)
{
    auto &q = dm().qryAssumir;
    q.param(QStringLiteral("pCdUsuario"), pCdUsuario).param(QStringLiteral("pIdSeparacao"), FIdSeparacao);
    const TDataPacket p = q.abrir();
    // The update matches only a started row that is free or already this picker's. No row leaves
    // the object unchanged and throws.
    if (p.vazio())
        recusarPosse(FIdSeparacao, FCdCaixa);
    // The incremented claim replaces the one held, so every guarded write from here on must match
    // this number.
    FNrPosse = static_cast<int>(p.inteiro(0, u"NrPosse"));
    FCdUsuario = pCdUsuario;
}

// An unsaved object (key 0) holds nothing, and no query is made.
bool TSeparacao::EmPosse() const
{
    if (FIdSeparacao == 0)
        return false;
    const TDataPacket p = dm().qryDono.param(QStringLiteral("pIdSeparacao"), FIdSeparacao).abrir();
    // A plain read: it writes and holds no row, unlike the guards in RegistrarItemSeparado.
    return !p.vazio() && p.inteiro(0, u"Status") == Iniciada && p.inteiro(0, u"NrPosse") == FNrPosse;
}

void TSeparacao::ActuaItemSeparation(qint64 pIdSeparacao, int pCdEndereco)
{
    // Matches by key alone, whatever the binding's status or claim.
    dm().qryActuaItem.param(QStringLiteral("pCdEndereco"), pCdEndereco)
        .param(QStringLiteral("pIdSeparacao"), pIdSeparacao)
        .executar();
}

void TSeparacao::RegistrarItemSeparado(qint64 pQtde, qint64 pCdProduto)
{
    // Checked before the transaction work, so an out-of-range quantity throws before any row is
    // touched.
    ValidarFaixa(pQtde, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // The one-statement path serves only a stored binding. Key 0 skips both guards and writes
        // only the work list's row.
        if (FIdSeparacao != 0 && umComando()) {
            const TDataPacket r = d.qryItemSeparadoPg.param(QStringLiteral("pCdVolume"), FCdVolume)
                                      .param(QStringLiteral("pIdSeparacao"), FIdSeparacao)
                                      .param(QStringLiteral("pNrPosse"), FNrPosse)
                                      .param(QStringLiteral("pQtde"), pQtde)
                                      .param(QStringLiteral("pCdProduto"), pCdProduto)
                                      .abrir();
            recusarGuardaDoItem(r, FCdVolume, FIdSeparacao, FCdCaixa);
            return;
        }
        if (FIdSeparacao != 0) {
            // The volume is held before the claim, in the same order qryItemSeparadoPg uses.
            if (d.qryReterVolume.param(QStringLiteral("pCdVolume"), FCdVolume).executar() == 0)
                TSaidaVolume::RecusarStatus(FCdVolume);
            if (d.qryReterPosse.param(QStringLiteral("pIdSeparacao"), FIdSeparacao)
                    .param(QStringLiteral("pNrPosse"), FNrPosse)
                    .executar()
                == 0)
                recusarPosse(FIdSeparacao, FCdCaixa);
        }
        // The list is rebuilt when a binding is saved or the volume restarted:
        // a row gone means the item shown is no longer the volume's.
        if (d.qryItemSeparado.param(QStringLiteral("pQtde"), pQtde)
                .param(QStringLiteral("pCdVolume"), FCdVolume)
                .param(QStringLiteral("pCdProduto"), pCdProduto)
                .executar()
            == 0)
            throw EColetor(MsgReiniciada(FCdCaixa));
    });
}

QString TdmSeparacao::sqlItemCompletoPartesPg(bool conferido)
{
    // Chain v (volume in picking), p (claim, optional new address), w (work list row), s (product
    // line). Each part needs a row from the one before. The %1 is filled with
    // TdmSaidaVolumeSeparacao::sqlUnidades(), and arg replaces each occurrence. QtCorte uses the
    // old qtAtendida, and s writes nothing when the units exceed it. If the units are 6,
    // qtAtendida 8 and qtSolicitada 10: QtCorte 2, and falta 2, or 4 when conferido also sets
    // qtAtendida to 6.
    const QString texto = QStringLiteral(
               "v as (update tbSaidaVolume set cdVolumeStatus = cdVolumeStatus "
               " where cdVolume = :pCdVolume and cdVolumeStatus = 3 returning cdVolume), "
               "p as (update TbSeparacaoCaixa set NrPosse = NrPosse, CdEndereco = CASE WHEN CAST(:pMudarEndereco AS INTEGER) = 1 "
               " THEN CAST(:pCdEndereco AS INTEGER) ELSE CdEndereco END where IdSeparacao = :pIdSeparacao and Status = 0 "
               " and NrPosse = :pNrPosse and exists (select 1 from v) returning IdSeparacao), "
               "w as (update TbSeparacaoVolumePrd set QtSeparada = :pQtdeSeparada, DataHoraSeparacao = {AGORA} "
               " where CdVolume = :pCdVolume and CdProduto = :pCdProduto and exists (select 1 from p) returning CdProduto), "
               "s as (update tbSaidaVolumeProduto set Separado = :pQtde, CdUsuario = :pCdUsuario, DataHora = {AGORA}, "
               " QtCorte = qtAtendida - %1")
        + (conferido ? QStringLiteral(", qtAtendida = %1") : QString())
        + QStringLiteral(" where cdVolume = :pCdVolume and cdProduto = :pCdProduto and %1 <= qtAtendida "
                         " and exists (select 1 from w) returning cdProduto, qtSolicitada - qtAtendida as falta)");
    return texto.arg(TdmSaidaVolumeSeparacao::sqlUnidades());
}

QString TdmSeparacao::sqlItemCompletoContagensPg()
{
    // Each count is 0 or more. falta is NULL when s wrote nothing.
    return QStringLiteral("(select count(*) from v) as volume, (select count(*) from p) as posse, "
                          "(select count(*) from w) as item, (select count(*) from s) as produto, "
                          "(select falta from s) as falta");
}

QList<TCampoDef> TdmSeparacao::camposItemCompletoPg(bool comLotes)
{
    // Same order and names as the columns the selects above return; semLote comes last, only for
    // the lot forms.
    QList<TCampoDef> c{{QStringLiteral("volume"), TTipoCampo::Inteiro},
                       {QStringLiteral("posse"), TTipoCampo::Inteiro},
                       {QStringLiteral("item"), TTipoCampo::Inteiro},
                       {QStringLiteral("produto"), TTipoCampo::Inteiro},
                       {QStringLiteral("falta"), TTipoCampo::Inteiro}};
    if (comLotes)
        c.append({QStringLiteral("semLote"), TTipoCampo::Inteiro});
    return c;
}

QString TdmSeparacao::sqlItemCompletoLotesPg(bool conferido)
{
    // The lot lines wait for the product line, as the calls one by one
    // reach them only after it.
    return QStringLiteral("), ") + sqlItemCompletoPartesPg(conferido) + QStringLiteral(", ")
           + sqlLotesAtendidosPartesPg(QStringLiteral("exists (select 1 from s)")) + QStringLiteral(" select ")
           + sqlItemCompletoContagensPg() + QStringLiteral(", (select min(ordem) from f) as semLote");
}

void TSeparacao::GravarItemSeparado(TSaidaVolume &pVolume, qint64 pQtdeSeparada, qint64 pCdProduto, qint64 pQtde,
                                    int pCdUsuario, std::optional<int> pCdEndereco, bool pConferencia,
                                    const QList<TLoteSeparado> &pLotes)
{
    auto &d = dm();
    const bool comLotes = !pLotes.isEmpty();
    // The lot command is chosen first because its row limit decides between the two paths below.
    TComandoLote &lotes = pConferencia ? d.qryItemCompletoConferidoLotesPg : d.qryItemCompletoLotesPg;
    // Falls back to the four calls in order for an unsaved binding, another engine, or lots that
    // are duplicated, too many for one statement, or forced line by line through porPartes.
    if (FIdSeparacao == 0 || !umComando()
        || (comLotes && (d.porPartes || !LinhasDistintas(pLotes) || pLotes.size() > lotes.maxLinhas()))) {
        EmTransacaoParticipante([&] {
            RegistrarItemSeparado(pQtdeSeparada, pCdProduto);
            pVolume.SalvaItemSeparacao(pCdProduto, pQtde, pCdUsuario, pConferencia);
            RegistrarSeparacaoLotes(pLotes);
            if (pCdEndereco)
                ActuaItemSeparation(FIdSeparacao, *pCdEndereco);
        });
        return;
    }
    // The same range checks the step-by-step calls make, done before the statement so both paths
    // refuse the same input.
    ValidarFaixa(pQtdeSeparada, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    ValidarFaixa(pQtde, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    for (const TLoteSeparado &l : pLotes)
        ValidarFaixa(l.Quantidade, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    // pMudarEndereco 0 keeps the stored address; the pCdEndereco bound then is not written.
    auto vincular = [&](TComando &q) -> TComando & {
        return q.param(QStringLiteral("pCdVolume"), FCdVolume)
            .param(QStringLiteral("pIdSeparacao"), FIdSeparacao)
            .param(QStringLiteral("pNrPosse"), FNrPosse)
            .param(QStringLiteral("pMudarEndereco"), pCdEndereco ? 1 : 0)
            .param(QStringLiteral("pCdEndereco"), pCdEndereco.value_or(0))
            .param(QStringLiteral("pQtdeSeparada"), pQtdeSeparada)
            .param(QStringLiteral("pCdProduto"), pCdProduto)
            .param(QStringLiteral("pQtde"), pQtde)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario);
    };
    EmTransacaoParticipante([&] {
        const TDataPacket r = comLotes
            ? lotes.executarLinhas(static_cast<int>(pLotes.size()),
                                   [&](TComando &q, int i, int item) {
                                       VincularLote(q, i, item, pLotes[item]);
                                       vincular(q);
                                   })
            : vincular(pConferencia ? d.qryItemCompletoConferidoPg : d.qryItemCompletoPg).abrir();
        recusarGuardaDoItem(r, FCdVolume, FIdSeparacao, FCdCaixa);
        // Checked before semLote: when s writes nothing, every lot place lands in f and semLote
        // would be 0, naming a lot wrongly.
        if (r.inteiro(0, u"produto") == 0)
            RecusarItemSeparacao(pVolume.Codigo(), pCdProduto);
        // The first lot line not found, where the calls would have stopped.
        if (comLotes && !EhNulo(r.valor(0, u"semLote")))
            loteNaoEncontrado(pLotes[static_cast<qsizetype>(r.inteiro(0, u"semLote"))].CdLote, FCdVolume);
        // falta is read only for a conferred item. A line still short of its requested units gets
        // a picking-error row.
        if (pConferencia && r.inteiro(0, u"falta") > 0)
            pVolume.RegistrarErroSeparacao(pCdProduto);
    });
}

void TSeparacao::RegistrarSeparacaoLote(int pCdLote, int pCdEstoqueTipo, int pCdEndereco, qint64 pQtdLote)
{
    ValidarFaixa(pQtdLote, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    auto &d = dm();
    auto naoEncontrado = [&] { loteNaoEncontrado(pCdLote, FCdVolume); };
    EmTransacaoParticipante([&] {
        // On PostgreSQL the reservation parts depend on l, so a missing lot line leaves the
        // reservations unchanged and n 0.
        if (umComando()) {
            const TDataPacket r = d.qryLoteAtendidoPg.param(QStringLiteral("pQtde"), pQtdLote)
                                      .param(QStringLiteral("pCdVolume"), FCdVolume)
                                      .param(QStringLiteral("pCdLote"), pCdLote)
                                      .param(QStringLiteral("pCdEstoqueTipo"), pCdEstoqueTipo)
                                      .param(QStringLiteral("pCdEndereco"), pCdEndereco)
                                      .abrir();
            if (r.inteiro(0, u"n") == 0)
                naoEncontrado();
            return;
        }
        // The lot line comes first, so a missing one throws before its reservation is touched. A
        // missing reservation is not refused.
        for (TComando *q : {&d.qryLoteAtendido, &d.qryReservaAtendida}) {
            const int n = q->param(QStringLiteral("pQtde"), pQtdLote)
                              .param(QStringLiteral("pCdVolume"), FCdVolume)
                              .param(QStringLiteral("pCdLote"), pCdLote)
                              .param(QStringLiteral("pCdEstoqueTipo"), pCdEstoqueTipo)
                              .param(QStringLiteral("pCdEndereco"), pCdEndereco)
                              .executar();
            // The lot line read for the item must still be there (a lot
            // adjustment or a restart elsewhere replaces it).
            if (n == 0 && q == &d.qryLoteAtendido)
                naoEncontrado();
        }
        // Removes every zero reservation of the volume, not only this lot's. This matches the else
        // branch of the PostgreSQL delete.
        d.qryExcluirReservasZeradas.param(QStringLiteral("pCdVolume"), FCdVolume).executar();
    });
}

QString TSeparacao::MsgLoteNaoEncontrado(int pCdLote, qint64 pCdVolume)
{
    return QStringLiteral("Lote(%1) não encontrado no Volume(%2): recarregue o item.")
        .arg(QString::number(pCdLote), QString::number(pCdVolume));
}

void TSeparacao::VincularLote(TComando &q, int i, int item, const TLoteSeparado &pLote)
{
    // Each name gets row i's suffix from TComandoLote::Nome. pOrdem gets the list index, which f
    // and semLote report back.
    q.param(TComandoLote::Nome(QStringLiteral("pCdLote"), i), pLote.CdLote)
        .param(TComandoLote::Nome(QStringLiteral("pCdEstoqueTipo"), i), pLote.CdEstoqueTipo)
        .param(TComandoLote::Nome(QStringLiteral("pCdEndereco"), i), pLote.CdEndereco)
        .param(TComandoLote::Nome(QStringLiteral("pQtdeLote"), i), pLote.Quantidade)
        .param(TComandoLote::Nome(QStringLiteral("pOrdem"), i), item);
}

bool TSeparacao::LinhasDistintas(const QList<TLoteSeparado> &pLotes)
{
    // Compares every pair, so the cost is quadratic in the list's size. Empty and one-line lists
    // pass. Quantity is ignored: lot 7, kind 1, address 0 listed with 3 and then 5 units fails.
    for (qsizetype i = 0; i < pLotes.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (pLotes[i].CdLote == pLotes[j].CdLote && pLotes[i].CdEstoqueTipo == pLotes[j].CdEstoqueTipo
                && pLotes[i].CdEndereco == pLotes[j].CdEndereco)
                return false;
        }
    }
    return true;
}

QString TdmSeparacao::sqlLotesAtendidosPartesPg(const QString &guarda)
{
    // chave: a reservation of a line of the list. f: the lines not found;
    // the reservations are written only when there is none. The
    // statement's parts all see the rows as they were before it.
    const QString chave = QStringLiteral(
        "e.cdLote = tbEstoqueReserva.cdLote and e.cdEstoqueTipo = tbEstoqueReserva.cdEstoqueTipo "
        "and e.cdEndereco = COALESCE(tbEstoqueReserva.cdEndereco, 0)");
    // %1 is chave and %2 is guarda. r and d only run when l wrote a row and f is empty. Since the
    // lines are distinct, a reservation matches at most one line, and for it r's and d's
    // conditions negate each other, so no row is both updated and deleted. A reservation already
    // at 0 is set to the line's units at place 0, but deleted at place 2.
    return QStringLiteral(
               "l as (update tbSaidaVolumeLote set qtAtendida = e.qtde from e "
               " where tbSaidaVolumeLote.cdVolume = :pCdVolume and tbSaidaVolumeLote.cdLote = e.cdLote "
               " and tbSaidaVolumeLote.cdEstoqueTipo = e.cdEstoqueTipo "
               " and COALESCE(tbSaidaVolumeLote.cdEndereco, 0) = e.cdEndereco and %2 returning e.ordem), "
               "f as (select e.ordem from e where not exists (select 1 from l where l.ordem = e.ordem)), "
               "r as (update tbEstoqueReserva set qtReservada = e.qtde from e "
               " where tbEstoqueReserva.cdReservaMotivo = 1 and tbEstoqueReserva.cdRegistro = :pCdVolume and %1 "
               " and e.qtde > 0 and (tbEstoqueReserva.qtReservada <> 0 or e.ordem = 0) "
               " and exists (select 1 from l) and not exists (select 1 from f) returning tbEstoqueReserva.cdLote), "
               "d as (delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdVolume "
               " and exists (select 1 from l) and not exists (select 1 from f) "
               " and CASE WHEN exists (select 1 from e where %1) "
               " THEN exists (select 1 from e where %1 and (e.qtde = 0 or (tbEstoqueReserva.qtReservada = 0 "
               "  and e.ordem > 0))) "
               " ELSE qtReservada = 0 END)")
        .arg(chave, guarda);
}

void TSeparacao::RegistrarSeparacaoLotes(const QList<TLoteSeparado> &pLotes)
{
    // Every line is range-checked before any write, as the one-statement path writes them
    // together.
    for (const TLoteSeparado &l : pLotes)
        ValidarFaixa(l.Quantidade, 0, MaxInteiro32, TSaidaVolume::MsgQuantidadeSeparacao);
    auto &d = dm();
    EmTransacaoParticipante([&] {
        // Inside the transaction call, so an empty list still joins it but writes nothing.
        if (pLotes.isEmpty())
            return;
        if (!umComando() || d.porPartes || !LinhasDistintas(pLotes)
            || pLotes.size() > d.qryLotesAtendidosPg.maxLinhas()) {
            for (const TLoteSeparado &l : pLotes)
                RegistrarSeparacaoLote(l.CdLote, l.CdEstoqueTipo, l.CdEndereco, l.Quantidade);
            return;
        }
        // The found lot lines are written even when some place is missing. Only the reservations
        // wait for f to be empty.
        const TDataPacket faltam = d.qryLotesAtendidosPg.executarLinhas(
            static_cast<int>(pLotes.size()), [&](TComando &q, int i, int item) {
                VincularLote(q, i, item, pLotes[item]);
                q.param(QStringLiteral("pCdVolume"), FCdVolume);
            });
        // Rows come sorted by place, so row 0 is the earliest missing line.
        if (!faltam.vazio()) {
            // The first line not found, as the writes one by one would stop there.
            loteNaoEncontrado(pLotes[static_cast<qsizetype>(faltam.inteiro(0, u"ordem"))].CdLote, FCdVolume);
        }
    });
}

void TSeparacao::LiberarCaixaSeparacao(qint64 pIdSeparacao)
{
    // Deletes by key whatever the binding's status or claim.
    dm().qryLiberar.param(QStringLiteral("pIdSeparacao"), pIdSeparacao).executar();
}

TDataPacket TSeparacao::ListarLotesItem(qint64 pCdVolume, qint64 pCdProduto)
{
    // The address is returned as 0 when absent, the same convention TLoteSeparado and the lot
    // writes use.
    return dm().qryVolumeLote.param(QStringLiteral("pCdVolume"), pCdVolume)
        .param(QStringLiteral("pCdProduto"), pCdProduto)
        .abrir();
}
