#include "carga.h"

#include "cliente.h"
#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "saida.h"
#include "saidavolume.h"
#include "transacao.h"

namespace {
// Every method reaches its queries through this single module instance.
TdmCarga &dmCarga()
{
    return Modulo<TdmCarga>();
}

// Status 1 and any unknown code give an empty text, which is why historicoStatus uses the caller's
// observation for status 1.
QString observacaoDoStatus(int status)
{
    switch (status) {
    case TCargaStatus::EmConferencia: return QStringLiteral("Conferência da Carga inicializada");
    case TCargaStatus::Conferida: return QStringLiteral("Conferência da Carga finalizada");
    case TCargaStatus::EmCarregamento: return QStringLiteral("Carregamento da Carga inicializado");
    case TCargaStatus::Carregada: return QStringLiteral("Carregamento da Carga finalizado");
    case TCargaStatus::EmTransito: return QStringLiteral("Carga em trânsito");
    case TCargaStatus::Entregue: return QStringLiteral("Carga entregue");
    default: return {};
    }
}

// True for 5, 6 and 7 only. Example: 4 gives false, 5 gives true.
bool finalizada(int status)
{
    return status >= TCargaStatus::Carregada && status <= TCargaStatus::Entregue;
}

[[noreturn]] void cargaNaoEncontrada()
{
    throw EColetor(QStringLiteral("Código da Carga não encontrado!"));
}
} // namespace

// Closed-box weight example: qtAtendida 12, qtEmbalagem 6, product weight 500 gives 12 / 6 * 500 =
// 1000, added to the box type's own weight. The cast to DOUBLE PRECISION keeps 12 / 5 from being
// cut to 2. An embalagem of 0 or less divides by 1.
QString TdmCarga::sqlMedidasVolumes()
{
    // Per volume not cancelled: a closed box measures its products' packs,
    // any other its box type (weight: the box plus the packs it carries).
    return QStringLiteral(
        "select v.cdVolume, v.cdSaida, "
        "CASE WHEN v.cdCaixaTipo = 0 THEN (select COALESCE(SUM(p.Volume), 0) from tbSaidaVolumeProduto vp "
        " inner join tbProduto p on p.cdProduto = vp.cdProduto where vp.cdVolume = v.cdVolume) "
        "ELSE ct.Volume END as Volume, "
        "CASE WHEN v.cdCaixaTipo = 0 THEN (select COALESCE(SUM(p.Peso), 0) from tbSaidaVolumeProduto vp "
        " inner join tbProduto p on p.cdProduto = vp.cdProduto where vp.cdVolume = v.cdVolume) "
        "ELSE ct.Peso + (select COALESCE(SUM(CAST(vp.qtAtendida AS DOUBLE PRECISION) "
        " / CASE WHEN vp.qtEmbalagem > 0 THEN vp.qtEmbalagem ELSE 1 END * p.Peso), 0) "
        " from tbSaidaVolumeProduto vp inner join tbProduto p on p.cdProduto = vp.cdProduto "
        " where vp.cdVolume = v.cdVolume) END as Peso "
        "from tbSaidaVolume v inner join tbCaixaTipo ct on ct.cdCaixaTipo = v.cdCaixaTipo "
        "where v.cdVolumeStatus <> 11");
}

// FStatus is never null: it is created here, and setStatus replaces a null argument with an empty
// status.
TCarga::TCarga() : FStatus(std::make_unique<TCargaStatus>()) {}
TCarga::~TCarga() = default;

// Fetched on first call and kept. A code of 0 (a null route, via COALESCE in qryPegar) never
// triggers a lookup, and a lookup that returns null is tried again on the next call.
TRota *TCarga::Rota()
{
    if (!FRota && FCodigoRota > 0)
        FRota = TRota::PegarRota(FCodigoRota);
    return FRota.get();
}

void TCarga::setStatus(std::unique_ptr<TCargaStatus> v)
{
    FStatus = v ? std::move(v) : std::make_unique<TCargaStatus>();
}

// Only row 0 of the packet is read. An empty result throws before any object is built.
std::unique_ptr<TCarga> TCarga::PegarCarga(int pCodigo)
{
    auto &q = dmCarga().qryPegar;
    q.param(QStringLiteral("pCdCarga"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        cargaNaoEncontrada();
    auto c = std::make_unique<TCarga>();
    c->FCodigo = static_cast<int>(p.inteiro(0, u"cdCarga"));
    c->FDataInicial = p.dataHora(0, u"dtInicial");
    c->FDataFinal = p.dataHora(0, u"dtFinal");
    c->FDataExpedicao = p.dataHora(0, u"dtExpedicao");
    c->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdCargaStatus")));
    c->FStatus->setNome(p.texto(0, u"nmCargaStatus"));
    c->FCodigoRota = static_cast<int>(p.inteiro(0, u"cdRota"));
    c->FCodigoMotorista = static_cast<int>(p.inteiro(0, u"cdMotorista"));
    c->FCodigoCaminhao = static_cast<int>(p.inteiro(0, u"cdCaminhao"));
    c->FVolumeCaminhao = p.inteiro(0, u"VolumeCaminhao");
    c->FCapacidadeCaminhao = p.inteiro(0, u"CapacidadeCaminhao");
    c->FVolumeCarga = p.inteiro(0, u"VolumeCarga");
    c->FPesoCarga = p.inteiro(0, u"PesoCarga");
    return c;
}

// The load is read only when the order holds no load object yet and its load code is above 0. The
// order then shares ownership through the shared_ptr. Otherwise whatever the order already holds
// is returned.
TCarga *TCarga::DaSaida(TSaida &pSaida)
{
    if (!pSaida.CargaCarregada() && pSaida.CodigoCarga() > 0) {
        const int codigo = pSaida.CodigoCarga();
        pSaida.setCarga(std::shared_ptr<TCarga>(PegarCarga(codigo)), codigo);
    }
    return pSaida.CargaCarregada();
}

// Examples: loading a status-2 load is refused, and conferring a status-4 load is refused.
// Statuses 5–7 are refused for both phases. Statuses 1 and 3, plus each phase's own status, pass.
void TCarga::ValidarStatus(TTipoOperacao pTipo, int pCodigoStatus)
{
    if (pTipo == TTipoOperacao::toCarregamento && pCodigoStatus == TCargaStatus::EmConferencia)
        throw EColetor(QStringLiteral("Carga Em Conferência!\rFinalize ou Cancele a Conferência da Carga antes de "
                                      "iniciar o Carregamento!"));
    if (pTipo == TTipoOperacao::toConferencia && pCodigoStatus == TCargaStatus::EmCarregamento)
        throw EColetor(QStringLiteral("Esta carga já está sendo Carregada!"));
    if (finalizada(pCodigoStatus))
        throw EColetor(QStringLiteral("Esta carga já foi Carregada/Finalizada!"));
}

// Refreshes both code and name in FStatus, and throws when the load row no longer exists.
int TCarga::lerStatus()
{
    auto &q = dmCarga().qryLerStatus;
    q.param(QStringLiteral("pCdCarga"), FCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        cargaNaoEncontrada();
    FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdCargaStatus")));
    FStatus->setNome(p.texto(0, u"nmCargaStatus"));
    return FStatus->Codigo();
}

void TCarga::AtualizarStatus()
{
    lerStatus();
}

TDataPacket TCarga::ListarClientes(const QString &pAtivo)
{
    auto &q = dmCarga().qryListarClientes;
    // A blank filter becomes "%", so the LIKE matches Ativo 0 and 1. A client found on both sides
    // is grouped into one row whose MAX(Ativo) is 1.
    const QString ativo = pAtivo.trimmed();
    q.param(QStringLiteral("pCdCarga"), FCodigo)
        .param(QStringLiteral("pAtivo"), ativo.isEmpty() ? QStringLiteral("%") : ativo);
    return q.abrir();
}

TDataPacket TCarga::ListarSaidasConferencia(int pCodigoCliente)
{
    auto &q = dmCarga().qryListarSaidasConferencia;
    q.param(QStringLiteral("pCdCarga"), FCodigo).param(QStringLiteral("pCdCliente"), pCodigoCliente);
    return q.abrir();
}

TDataPacket TCarga::ListarSaidas()
{
    auto &q = dmCarga().qryListarSaidas;
    q.param(QStringLiteral("pCdCarga"), FCodigo);
    return q.abrir();
}

// Runs inside the caller's transaction and sets the status with no allowed-status check. The
// status change and its history row commit or roll back together. FStatus is left to the caller.
QString TCarga::alterarStatus(int pCodigoStatus, const THistorico &pHistorico, const QString &pObservacao)
{
    QString nome;
    EmTransacaoParticipante([&] {
        auto &q = dmCarga().qryAlterarStatus;
        q.param(QStringLiteral("pCdCargaStatus"), pCodigoStatus).param(QStringLiteral("pCdCarga"), FCodigo);
        const TDataPacket p = q.abrir();
        if (p.vazio())
            cargaNaoEncontrada();
        nome = p.texto(0, u"nmCargaStatus");
        historicoStatus(pCodigoStatus, pHistorico, pObservacao).Salvar();
    });
    return nome;
}

// c holds the row only when it is already in the phase. f moves the row from 1 or 3 only when c
// found nothing. h inserts history only for the row f returned. Example: a load at 3 entering
// phase 2 gives qtConfirmada 0 and qtIniciada 1, while a load at 4 for conference gives 0 and 0. A
// null pDataHora falls back to {AGORA}.
QString TdmCarga::sqlEntrarNaFasePg()
{
    return QStringLiteral(
        "with c as (update tbCarga set cdCargaStatus = cdCargaStatus where cdCarga = :pCdCarga "
        "and cdCargaStatus = :pCdCargaStatus returning cdCarga), "
        "f as (update tbCarga set cdCargaStatus = :pCdCargaStatus where cdCarga = :pCdCarga and cdCargaStatus in (1, 3) "
        "and not exists (select 1 from c) "
        "returning (select s.nmCargaStatus from tbCargaStatus s where s.cdCargaStatus = tbCarga.cdCargaStatus) "
        "as nmCargaStatus), "
        "h as (insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) "
        "select CAST(:pCdUsuario AS INTEGER), CAST(:pCdFuncao AS INTEGER), CAST(:pCdRegistro AS BIGINT), "
        "COALESCE({DATAHORA :pDataHora}, {AGORA}), CAST(:pObservacao AS TEXT), CAST(:pEstacao AS TEXT), "
        "CAST(:pModulo AS TEXT), CAST(:pVersao AS TEXT) from f) "
        "select (select count(*) from c) as qtConfirmada, (select count(*) from f) as qtIniciada, "
        "(select f.nmCargaStatus from f) as nmCargaStatus");
}

// Works on a copy, so the caller's history is left unchanged. The record is the load and the
// function is 29.
THistorico TCarga::historicoStatus(int pCodigoStatus, const THistorico &pHistorico, const QString &pObservacao) const
{
    THistorico historico = pHistorico;
    historico.setObservacao(pCodigoStatus == TCargaStatus::Aberta ? pObservacao : observacaoDoStatus(pCodigoStatus));
    historico.setCodigoRegistro(FCodigo);
    historico.setCodigoFuncao(FuncaoHistorico);
    return historico;
}

// pPermitidos is a comma-wrapped list matched with LIKE '%,code,%'. The commas at both ends make
// each code match only as a whole entry. Example: ",1,2,3," with the load at 3 matches ",3,",
// while a load at 5 returns nullopt.
std::optional<QString> TCarga::reivindicarPara(int pCodigoStatus, const QString &pPermitidos)
{
    auto &q = dmCarga().qryReivindicarPara;
    q.param(QStringLiteral("pCdCargaStatus"), pCodigoStatus)
        .param(QStringLiteral("pCdCarga"), FCodigo)
        .param(QStringLiteral("pPermitidos"), pPermitidos);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return std::nullopt;
    return p.texto(0, u"nmCargaStatus");
}

// The status stays the same. The current code is returned, or -1 when the load is missing or
// outside the list.
int TCarga::reivindicar(const QString &pPermitidos)
{
    auto &q = dmCarga().qryReivindicar;
    q.param(QStringLiteral("pCdCarga"), FCodigo).param(QStringLiteral("pPermitidos"), pPermitidos);
    const TDataPacket p = q.abrir();
    return p.vazio() ? -1 : static_cast<int>(p.inteiro(0, u"cdCargaStatus"));
}

void TCarga::registrarVolume(TTipoOperacao pTipo, const THistorico &pHistorico, qint64 pCodigoVolume)
{
    // The phase is 2 for conference and 4 for loading, and the same body serves both.
    const bool conferencia = pTipo == TTipoOperacao::toConferencia;
    const int fase = conferencia ? TCargaStatus::EmConferencia : TCargaStatus::EmCarregamento;
    bool mudou = false;
    QString nome;
    EmTransacaoParticipante([&] {
        auto &d = dmCarga();
        // The load first: its row is held until the end, so a terminal
        // closing or cancelling it waits for this scan, and the other way round.
        // Most scans find the load in its phase already: that is tried
        // first, and the move into the phase only when it fails.
        auto confirmar = [&] {
            d.qryConfirmarStatus.param(QStringLiteral("pCdCarga"), FCodigo).param(QStringLiteral("pCdCargaStatus"), fase);
            return d.qryConfirmarStatus.executar() > 0;
        };
        // On PostgreSQL the hold, the move and its history row are one
        // statement.
        auto entrarNaFasePg = [&] {
            // The observation is the phase's fixed text, because the phase is never status 1.
            const THistorico h = historicoStatus(fase, pHistorico);
            QVariant minuto;
            if (h.DataHora().isValid()) {
                // The common history keeps minutes, as THistorico::Salvar.
                const QTime t = h.DataHora().time();
                // Seconds are dropped: 14:32:57 is sent as 14:32. An invalid time stays null.
                minuto = Dialeto::textoDataHora(QDateTime(h.DataHora().date(), QTime(t.hour(), t.minute())));
            }
            // Each text is cut to THistorico::TamanhoTexto characters to fit its column.
            const int n = THistorico::TamanhoTexto;
            auto &q = d.qryEntrarNaFasePg;
            q.param(QStringLiteral("pCdCarga"), FCodigo)
                .param(QStringLiteral("pCdCargaStatus"), fase)
                .param(QStringLiteral("pCdUsuario"), h.CodigoUsuario())
                .param(QStringLiteral("pCdFuncao"), h.CodigoFuncao())
                .param(QStringLiteral("pCdRegistro"), h.CodigoRegistro())
                .param(QStringLiteral("pDataHora"), minuto)
                .param(QStringLiteral("pObservacao"), h.Observacao().left(n))
                .param(QStringLiteral("pEstacao"), h.Estacao().left(n))
                .param(QStringLiteral("pModulo"), h.Modulo().left(n))
                .param(QStringLiteral("pVersao"), h.Versao().left(n));
            const TDataPacket r = q.abrir();
            mudou = r.inteiro(0, u"qtIniciada") > 0;
            if (mudou)
                nome = r.texto(0, u"nmCargaStatus");
            return r.inteiro(0, u"qtConfirmada") > 0;
        };
        bool emFase = false;
        // On other engines there are separate statements: confirm, else move with qryIniciarFase,
        // then save the history row only when the move returned a row.
        if (SessaoAtual().motor() == TMotor::PostgreSQL) {
            emFase = entrarNaFasePg();
        } else if (!(emFase = confirmar())) {
            d.qryIniciarFase.param(QStringLiteral("pCdCargaStatus"), fase).param(QStringLiteral("pCdCarga"), FCodigo);
            const TDataPacket iniciada = d.qryIniciarFase.abrir();
            mudou = !iniciada.vazio();
            if (mudou) {
                // The move itself set the status and says its name.
                nome = iniciada.texto(0, u"nmCargaStatus");
                historicoStatus(fase, pHistorico).Salvar();
            }
        }
        // (Confirmed again: another terminal may have moved it into the
        // phase while this one waited.)
        if (!emFase && !mudou && !confirmar()) {
            // lerStatus refreshes FStatus before the gate throws its specific refusal.
            ValidarStatus(pTipo, lerStatus());
            // Not in a status the gate names: conference into a loading.
            throw EColetor(QStringLiteral("Esta carga já está sendo Carregada!"));
        }

        // The insert affects 0 rows both for a volume scanned before (in any load) and for one not
        // at status 7. The count that follows tells these apart.
        d.qryConferirVolume.param(QStringLiteral("pCdCarga"), FCodigo).param(QStringLiteral("pCdVolume"), pCodigoVolume);
        if (d.qryConferirVolume.executar() > 0)
            return;
        d.qryVolumeConferido.param(QStringLiteral("pCdVolume"), pCodigoVolume);
        if (d.qryVolumeConferido.escalar(0).toLongLong() > 0)
            throw EColetor(conferencia ? QStringLiteral("O Volume informado já foi conferido!")
                                       : QStringLiteral("O Volume informado já foi carregado!"));
        throw EColetor(QStringLiteral("Operação não permitida!\rO Volume informado não foi Registrado na Expedição."));
    });
    // Reached only when the lambda did not throw. The code becomes the phase even when the load
    // was merely confirmed, and the name changes only when it moved.
    FStatus->setCodigo(fase);
    if (mudou)
        FStatus->setNome(nome);
}

void TCarga::ConferirVolume(const THistorico &pHistorico, qint64 pCodigoVolume)
{
    registrarVolume(TTipoOperacao::toConferencia, pHistorico, pCodigoVolume);
}

void TCarga::CarregarVolume(const THistorico &pHistorico, qint64 pCodigoVolume)
{
    registrarVolume(TTipoOperacao::toCarregamento, pHistorico, pCodigoVolume);
}

// Example: an order with 3 live volumes and 2 scans counts as pending, so the check refuses.
void TCarga::ValidarConferencia()
{
    auto &q = dmCarga().qryValidarConferencia;
    q.param(QStringLiteral("pCdCarga"), FCodigo);
    if (q.escalar(0).toLongLong() > 0)
        throw EColetor(QStringLiteral("Operação não permitida!\rA Carga não foi totalmente conferida."));
}

void TCarga::RegistrarConferencia(int pCodigoStatus, const THistorico &pHistorico)
{
    // Closing a loading (5) accepts loads at 1–4, and closing a conference (3) accepts loads at
    // 1–3.
    const bool carregamento = pCodigoStatus == TCargaStatus::Carregada;
    QString nome;
    EmTransacaoPropria([&] {
        auto &d = dmCarga();
        // The claim moves the load straight to its new status; the row is
        // held until commit, so nothing below sees another terminal's work.
        const std::optional<QString> reivindicada =
            reivindicarPara(pCodigoStatus, carregamento ? QStringLiteral(",1,2,3,4,") : QStringLiteral(",1,2,3,"));
        if (!reivindicada) {
            // The claim failed, so the status is read only to choose the message.
            const int atual = lerStatus();
            if (!carregamento && atual == TCargaStatus::EmCarregamento)
                throw EColetor(QStringLiteral("Operação não permitida!\rEsta Carga já está sendo Carregada!"));
            throw EColetor(QStringLiteral("Operação inválida!\rEsta Carga já foi Carregada/Finalizada por outro Usuário."));
        }
        nome = *reivindicada;
        QList<THistorico> historicos;
        if (carregamento) {
            // Every volume in expedition of the load's orders, read with the
            // check that every order is conferred.
            d.qryVolumesEmExpedicao.param(QStringLiteral("pCdCarga"), FCodigo);
            const TDataPacket volumes = d.qryVolumesEmExpedicao.abrir();
            if (volumes.inteiro(0, u"pendentes") > 0)
                throw EColetor(QStringLiteral("Operação não permitida!\rA Carga não foi totalmente conferida."));
            QList<qint64> codigos;
            for (int i = 0; i < volumes.quantidade(); ++i) {
                if (!EhNulo(volumes.valor(i, u"cdVolume")))
                    codigos.append(volumes.inteiro(i, u"cdVolume"));
            }
            TSaidaVolume::RegistrarCarregamento(codigos, pHistorico, &historicos);
            // The truck and load measures are recomputed after the volumes have moved.
            d.qryRegistrarVolumePeso.param(QStringLiteral("pCdCarga"), FCodigo).executar();
        } else {
            ValidarConferencia();
        }
        // The conference scans are deleted in both branches once the phase is closed.
        d.qryExcluirConferencia.param(QStringLiteral("pCdCarga"), FCodigo).executar();
        // The volumes' history rows and the load's in one statement.
        historicos.append(historicoStatus(pCodigoStatus, pHistorico));
        THistorico::Salvar(historicos);
    });
    // What the write returned: no need to read the load again.
    FStatus->setCodigo(pCodigoStatus);
    FStatus->setNome(nome);
}

// Accepts a load at 1, 2 or 3 and sets it to 1. A load at 4 gets its own refusal. The observation
// is passed in because status 1 has no fixed text.
void TCarga::CancelarConferencia(const THistorico &pHistorico)
{
    QString nome;
    EmTransacaoPropria([&] {
        // Straight back to open: the previous status decides nothing here.
        const std::optional<QString> reivindicada = reivindicarPara(TCargaStatus::Aberta, QStringLiteral(",1,2,3,"));
        if (!reivindicada) {
            if (lerStatus() == TCargaStatus::EmCarregamento)
                throw EColetor(QStringLiteral("Operação não permitida!\rEsta Carga já está sendo Carregada."));
            throw EColetor(QStringLiteral("Operação não permitida!\rEsta Carga já foi Carregada/Finalizada."));
        }
        nome = *reivindicada;
        dmCarga().qryExcluirConferencia.param(QStringLiteral("pCdCarga"), FCodigo).executar();
        historicoStatus(TCargaStatus::Aberta, pHistorico, QStringLiteral("Conferência da Carga cancelada")).Salvar();
    });
    FStatus->setCodigo(TCargaStatus::Aberta);
    FStatus->setNome(nome);
}

void TCarga::CancelarCarregamento(const THistorico &pHistorico)
{
    QString nome;
    EmTransacaoPropria([&] {
        // Holds the row only while it is at 1–4, without changing it. The returned code decides
        // whether any scans exist to delete.
        const int atual = reivindicar(QStringLiteral(",1,2,3,4,"));
        if (atual < 0) {
            lerStatus();
            throw EColetor(QStringLiteral("Operação não permitida!\rEsta Carga já foi Carregada/Finalizada."));
        }
        // The conference's scans stay when no loading had begun.
        if (atual == TCargaStatus::EmCarregamento)
            dmCarga().qryExcluirConferencia.param(QStringLiteral("pCdCarga"), FCodigo).executar();
        // Runs in this same transaction, so the delete, the status change and the history row
        // commit together.
        nome = alterarStatus(TCargaStatus::Aberta, pHistorico, QStringLiteral("Carregamento da Carga cancelado"));
    });
    FStatus->setCodigo(TCargaStatus::Aberta);
    FStatus->setNome(nome);
}
