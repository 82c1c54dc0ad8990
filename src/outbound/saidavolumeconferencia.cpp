// The conference of a shipping volume.
#include "saidavolumeconferencia.h"

#include "caixa.h"
#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "historico.h"
#include "mensagens.h"
#include "movimentacao.h"
#include "saida.h"
#include "saidavolume.h"
#include "transacao.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {
using S = TSaidaVolumeStatus;

TdmSaidaVolumeConferencia &dmConferencia()
{
    return Modulo<TdmSaidaVolumeConferencia>();
}

QString listaStatus(std::initializer_list<int> status)
{
    QString r = QStringLiteral(",");
    for (int s : status)
        r += QString::number(s) + QLatin1Char(',');
    return r;
}

// The guarded status change: true when the volume was in one of the
// statuses and now holds the new one (its order's code in cdSaida).
bool reivindicar(qint64 volume, int novo, std::initializer_list<int> deixar, qint64 *cdSaida = nullptr)
{
    auto &q = Modulo<TdmSaidaVolume>().qryAlterarStatus;
    q.param(QStringLiteral("pCdVolumeStatus"), novo)
        .param(QStringLiteral("pCdVolume"), volume)
        .param(QStringLiteral("pDeixar"), listaStatus(deixar));
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return false;
    if (cdSaida)
        *cdSaida = p.inteiro(0, u"cdSaida");
    return true;
}

// One history row per volume, status and user.
void registrarHistoricoVolume(qint64 volume, int status, const THistorico &h)
{
    QVariant dataHora;
    if (h.DataHora().isValid())
        dataHora = Dialeto::textoDataHora(h.DataHora());
    Modulo<TdmSaidaVolume>()
        .qryRegistrarHistorico.param(QStringLiteral("pCdVolume"), volume)
        .param(QStringLiteral("pCdVolumeStatus"), status)
        .param(QStringLiteral("pCdUsuario"), h.CodigoUsuario())
        .param(QStringLiteral("pDataHora"), dataHora)
        .executar();
}

void salvarHistorico(qint64 volume, const THistorico &pHistorico, const QString &observacao)
{
    THistorico h = pHistorico;
    h.setCodigoFuncao(TSaidaVolume::FuncaoHistorico);
    h.setCodigoRegistro(volume);
    h.setObservacao(observacao);
    h.Salvar();
}

int statusAtual(qint64 volume)
{
    return TSaidaVolume::GetVolumeStatus(volume)->Codigo();
}

[[noreturn]] void volumeNaoEncontrado()
{
    throw EColetor(QStringLiteral("Código do Volume não encontrado!"));
}

// Why a volume cannot be confirmed as conferred.
[[noreturn]] void recusarConferido(int status)
{
    switch (status) {
    case 0:
        volumeNaoEncontrado();
    case S::EmTransito:
    case S::Entregue:
        throw EColetor(QStringLiteral("Operação inválida!\r\nEste Volume já foi Finalizado."));
    case S::Cancelado:
        throw EColetor(QStringLiteral("Operação inválida!\r\nEste Volume já foi Cancelado."));
    case S::Conferido:
    case S::EmExpedicao:
    case S::Carregado:
    case S::EmReconferencia:
    case S::Reconferido:
        throw EColetor(QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido."));
    default:
        throw EColetor(QStringLiteral("Operação inválida!\r\nEste Volume não está em Reconferência."));
    }
}

// A new working copy: its number supersedes every older one.
int novaConferencia(qint64 volume)
{
    auto &q = dmConferencia().qryNovaConferencia;
    const TDataPacket p = q.param(QStringLiteral("pCdVolume"), volume).abrir();
    if (p.vazio())
        volumeNaoEncontrado();
    return static_cast<int>(p.inteiro(0, u"nrConferencia"));
}

// The conference numbered nr must still be the volume's (its row is held
// until the end of the transaction); passo 1 ends it. Returns the number
// the volume holds now, none when the conference was restarted elsewhere.
std::optional<int> conferenciaVigente(qint64 volume, int nr, int passo)
{
    auto &q = dmConferencia().qryConferenciaAtual;
    q.param(QStringLiteral("pPasso"), passo)
        .param(QStringLiteral("pCdVolume"), volume)
        .param(QStringLiteral("pNrConferencia"), nr);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return std::nullopt;
    return static_cast<int>(p.inteiro(0, u"nrConferencia"));
}

// The same, a restarted conference refused.
int conferenciaAtual(qint64 volume, int nr, int passo)
{
    const std::optional<int> atual = conferenciaVigente(volume, nr, passo);
    if (!atual)
        throw EColetor(TSaidaVolume::MsgConferenciaReiniciada);
    return *atual;
}

// The volume leaves one of deixar for novo and the conference numbered nr
// ends; returns the number the volume holds now. Refused as the status
// asks, else as a conference restarted elsewhere.
int fecharConferencia(qint64 volume, int nr, int novo, std::initializer_list<int> deixar)
{
    auto &d = dmConferencia();
    const TDataPacket p = d.qryFecharConferencia.param(QStringLiteral("pCdVolumeStatus"), novo)
                              .param(QStringLiteral("pCdVolume"), volume)
                              .param(QStringLiteral("pDeixar"), listaStatus(deixar))
                              .param(QStringLiteral("pNrConferencia"), nr)
                              .abrir();
    if (!p.vazio())
        return static_cast<int>(p.inteiro(0, u"nrConferencia"));
    const TDataPacket atual = d.qryStatusConferencia.param(QStringLiteral("pCdVolume"), volume).abrir();
    const int status = atual.vazio() ? 0 : static_cast<int>(atual.inteiro(0, u"cdVolumeStatus"));
    if (std::find(deixar.begin(), deixar.end(), status) == deixar.end())
        recusarConferido(status);
    throw EColetor(TSaidaVolume::MsgConferenciaReiniciada);
}

// A failure of a list or of ConferirItem: the operator is told which code
// to quote, then the same text is raised. A conference restarted elsewhere
// is no fault to quote: its own text goes on.
template <class F>
decltype(auto) comCodigo(const QString &prefixo, F &&f)
{
    try {
        return f();
    } catch (const EColetor &e) {
        if (e.mensagem() == TSaidaVolume::MsgConferenciaReiniciada)
            throw;
        const QString texto = prefixo + e.mensagem();
        // Never a box while a transaction holds rows.
        if (!SessaoAtual().emTransacao())
            TMensagens::atual().mostrar(QString(), texto, TIcone::Erro, TBotoes::Ok);
        throw EColetor(texto);
    }
}

// The work of a conference start, in the caller's transaction or in its own
// tried again on contention.
template <class F>
void comecar(F &&f)
{
    if (SessaoAtual().emTransacao())
        EmTransacaoParticipante(f);
    else
        EmTransacaoPropriaTentativas(TSaidaVolume::TentativasConferencia, TSaidaVolume::PausaTentativas, f);
}

// The conferred quantities become the volume's lot lines, reservations and
// attended quantities, and the working copy goes.
void reconstruirLotes(qint64 volume)
{
    auto &d = dmConferencia();
    const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL;
    try {
        if (pg)
            d.qryReconstruirLotesPg.param(QStringLiteral("pCdVolume"), volume).executar();
        else
            d.qryExcluirLotes.param(QStringLiteral("pCdVolume"), volume).executar();
    } catch (const EColetor &) {
        throw EColetor(QStringLiteral("Erro ao atualizar Lotes conforme conferência!!!"));
    }
    if (!pg)
        d.qryInserirLotesConferidos.param(QStringLiteral("pCdVolume"), volume).executar();
    TEstoqueReserva::InserirVolumeConferido(volume);
    d.qryAtualizarAtendida.param(QStringLiteral("pCdVolume"), volume).executar();
}
} // namespace

QString TdmSaidaVolumeConferencia::sqlOrdemLotes()
{
    return QStringLiteral("order by lte.cdProduto, c.cdLote, c.cdEstoqueTipo, COALESCE(c.cdEndereco, 0)");
}

void TSaidaVolume::IniciarNovaConferencia()
{
    int nr = 0;
    comecar([&] {
        nr = novaConferencia(FCodigo);
        LimparConferencia();
        dmConferencia().qryIniciarConferencia.param(QStringLiteral("pCdVolume"), FCodigo).executar();
    });
    FNrConferencia = nr;
}

qint64 TSaidaVolume::ConferirItem(int pCodigoLote, qint64 pQuantidade)
{
    qint64 total = 0;
    comCodigo(QStringLiteral("Informe esse Código(Velk_854/121 "), [&] {
        total = 0;
        EmTransacaoParticipante([&] {
            auto &d = dmConferencia();
            TDataPacket lotes;
            if (SessaoAtual().motor() == TMotor::PostgreSQL) {
                // Only into the working copy this terminal counts on.
                lotes = d.qryLotesDoProdutoPg.param(QStringLiteral("pCdVolume"), FCodigo)
                            .param(QStringLiteral("pNrConferencia"), FNrConferencia)
                            .param(QStringLiteral("pCdLote"), pCodigoLote)
                            .abrir();
                if (lotes.vazio())
                    throw EColetor(MsgConferenciaReiniciada);
                if (EhNulo(lotes.valor(0, u"cdLote")))
                    lotes = TDataPacket(lotes.campos());
            } else {
                // Only into the working copy this terminal counts on.
                conferenciaAtual(FCodigo, FNrConferencia, 0);
                d.qryLotesDoProduto.param(QStringLiteral("pCdVolume"), FCodigo).param(QStringLiteral("pCdLote"), pCodigoLote);
                lotes = d.qryLotesDoProduto.abrir();
            }
            qint64 pedido = 0;
            for (int i = 0; i < lotes.quantidade(); ++i)
                pedido += lotes.inteiro(i, u"qtSolicitada");
            if (lotes.vazio())
                throw EColetor(QStringLiteral("Operação inválida!\r\nO Produto informado não pertence a este Volume."));
            if (pQuantidade < 0)
                throw EColetor(QStringLiteral("Quantidade inválida!\rInforme uma quantidade maior do que zero."));
            if (pQuantidade > pedido)
                throw EColetor(
                    QStringLiteral("Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada."));
            // Each lot takes what it was asked for, in order: two lots of 6
            // confirmed as 12 are 6 and 6. Rows of one place take the last
            // part given to it.
            QList<std::array<qint64, 4>> partes;
            qint64 resta = pQuantidade;
            for (int i = 0; i < lotes.quantidade(); ++i) {
                const qint64 parte = qMin(resta, lotes.inteiro(i, u"qtSolicitada"));
                resta -= parte;
                const std::array<qint64, 4> linha{lotes.inteiro(i, u"cdLote"), lotes.inteiro(i, u"cdEstoqueTipo"),
                                                  lotes.inteiro(i, u"cdEndereco"), parte};
                auto mesma = std::find_if(partes.begin(), partes.end(), [&](const std::array<qint64, 4> &p) {
                    return p[0] == linha[0] && p[1] == linha[1] && p[2] == linha[2];
                });
                if (mesma != partes.end())
                    (*mesma)[3] = parte;
                else
                    partes.append(linha);
            }
            // Every row of the product holds its place's part once written.
            for (int i = 0; i < lotes.quantidade(); ++i) {
                for (const auto &p : std::as_const(partes)) {
                    if (p[0] == lotes.inteiro(i, u"cdLote") && p[1] == lotes.inteiro(i, u"cdEstoqueTipo")
                        && p[2] == lotes.inteiro(i, u"cdEndereco")) {
                        total += p[3];
                        break;
                    }
                }
            }
            d.qryConferirItens.executarLinhas(static_cast<int>(partes.size()), [&](TComando &q, int i, int item) {
                const auto &p = partes[item];
                q.param(TComandoLote::Nome(QStringLiteral("pCdLote"), i), p[0])
                    .param(TComandoLote::Nome(QStringLiteral("pCdEstoqueTipo"), i), p[1])
                    .param(TComandoLote::Nome(QStringLiteral("pCdEndereco"), i), p[2])
                    .param(TComandoLote::Nome(QStringLiteral("pQtConferida"), i), p[3])
                    .param(QStringLiteral("pCdVolume"), FCodigo);
            });
        });
    });
    return total;
}

TDataPacket TSaidaVolume::ListarConferenciaLotes()
{
    return comCodigo(QStringLiteral("Informe esse Código: Velk_038/038 "), [this] {
        auto &q = dmConferencia().qryListarConferenciaLotes;
        q.param(QStringLiteral("pCdVolume"), FCodigo);
        return q.abrir();
    });
}

TDataPacket TSaidaVolume::ListarConferenciaProdutos()
{
    return comCodigo(QStringLiteral("Informe esse Código: Velk_026/528 "), [this] {
        auto &q = dmConferencia().qryListarConferenciaProdutos;
        q.param(QStringLiteral("pCdVolume"), FCodigo);
        return q.abrir();
    });
}

void TSaidaVolume::LimparConferencia()
{
    Modulo<TdmSaidaVolume>().qryExcluirConferencia.param(QStringLiteral("pCdVolume"), FCodigo).executar();
}

bool TSaidaVolume::ValidarUsuarioConferencia(int pCodigoUsuario)
{
    auto &q = dmConferencia().qryUsuarioNoHistorico;
    q.param(QStringLiteral("pCdVolume"), FCodigo)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pStatus"), listaStatus({S::Conferido, S::Reconferido}));
    return q.escalar(0).toLongLong() > 0;
}

bool TSaidaVolume::ValidarUsuarioStatus(int pCodigoUsuario, int pCodigoStatus)
{
    auto &q = dmConferencia().qryUsuarioNoHistorico;
    q.param(QStringLiteral("pCdVolume"), FCodigo)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pStatus"), listaStatus({pCodigoStatus}));
    return q.escalar(0).toLongLong() > 0;
}

void TSaidaVolume::RegistrarEmReconferencia(const THistorico &pHistorico)
{
    int nr = FNrConferencia;
    comecar([&] {
        qint64 saida = 0;
        if (!reivindicar(FCodigo, S::EmReconferencia, {S::Conferido, S::Reconferido}, &saida)) {
            const auto atual = GetVolumeStatus(FCodigo);
            if (atual->Codigo() == 0)
                volumeNaoEncontrado();
            throw EColetor(QStringLiteral("Operação inválida!\rEste Volume não pode ser conferido. Seu status atual é: ")
                           + atual->Nome().toUpper());
        }
        // Only who begins this re-conference may carry it on.
        dmConferencia()
            .qryExcluirHistoricoStatus.param(QStringLiteral("pCdVolume"), FCodigo)
            .param(QStringLiteral("pCdVolumeStatus"), S::EmReconferencia)
            .executar();
        registrarHistoricoVolume(FCodigo, S::EmReconferencia, pHistorico);
        nr = novaConferencia(FCodigo);
        FCodigoSaida = saida;
        FStatus.reset();
        FCodigoStatus = S::EmReconferencia;
        DerivarStatusSaida();
        salvarHistorico(FCodigo, pHistorico, TSaidaVolumeStatus::PegarStatus(S::EmReconferencia)->Nome());
        LimparConferencia();
        dmConferencia().qryIniciarConferencia.param(QStringLiteral("pCdVolume"), FCodigo).executar();
    });
    FNrConferencia = nr;
}

void TSaidaVolume::RegistrarConferido(const THistorico &pHistorico)
{
    int nr = FNrConferencia;
    EmTransacaoParticipante([&] {
        // The volume and the conference this terminal counted, in one
        // update: of two confirmations the second finds it conferred and
        // touches nothing; one restarted elsewhere is not what the operator
        // confirms.
        nr = fecharConferencia(FCodigo, FNrConferencia, S::Conferido,
                               {S::Processado, S::Impresso, S::EmSeparacao, S::Separado, S::EmConferencia});
        reconstruirLotes(FCodigo);
        // Its history rows, the order's status and the working copy gone.
        alterarStatusVarios({FCodigo}, S::Conferido, pHistorico, {S::Conferido}, false, nullptr, true, &FCodigoSaida);
        FStatus.reset();
        FCodigoStatus = S::Conferido;
        FSaida.reset();
    });
    FNrConferencia = nr;
}

void TSaidaVolume::RegistrarReconferido(const THistorico &pHistorico)
{
    int nr = FNrConferencia;
    EmTransacaoParticipante([&] {
        nr = fecharConferencia(FCodigo, FNrConferencia, S::Reconferido, {S::EmReconferencia});
        reconstruirLotes(FCodigo);
        registrarHistoricoVolume(FCodigo, S::Reconferido, pHistorico);
        FStatus.reset();
        FCodigoStatus = S::Reconferido;
        DerivarStatusSaida();
        salvarHistorico(FCodigo, pHistorico, TSaidaVolumeStatus::PegarStatus(S::Reconferido)->Nome());
        LimparConferencia();
    });
    FNrConferencia = nr;
}

void TSaidaVolume::CancelarConferencia(const THistorico &pHistorico)
{
    int nr = FNrConferencia;
    EmTransacaoParticipante([&] {
        auto &d = dmConferencia();
        // A conference restarted elsewhere is not this terminal's to drop.
        const std::optional<int> atual = conferenciaVigente(FCodigo, FNrConferencia, 1);
        if (!atual)
            return;
        nr = *atual;
        if (reivindicar(FCodigo, S::Separado, {S::EmConferencia})) {
            LimparConferencia();
            d.qryExcluirHistoricoStatus.param(QStringLiteral("pCdVolume"), FCodigo)
                .param(QStringLiteral("pCdVolumeStatus"), S::EmConferencia)
                .executar();
            d.qryLiberarCaixa.param(QStringLiteral("pCdVolume"), FCodigo).executar();
            d.qryDesvincularCaixa.param(QStringLiteral("pCdVolume"), FCodigo).executar();
            FCodigoCaixa = 0;
            FCaixa.reset();
            AlterarStatus(S::Separado, pHistorico, {S::Separado});
        } else if (reivindicar(FCodigo, S::Conferido, {S::EmReconferencia})) {
            // Back to conferred as it was: nobody becomes its conferrer.
            LimparConferencia();
            d.qryExcluirHistoricoStatus.param(QStringLiteral("pCdVolume"), FCodigo)
                .param(QStringLiteral("pCdVolumeStatus"), S::EmReconferencia)
                .executar();
            FStatus.reset();
            FCodigoStatus = S::Conferido;
            DerivarStatusSaida();
            salvarHistorico(FCodigo, pHistorico, QStringLiteral("Reconferência cancelada"));
        }
    });
    FNrConferencia = nr;
}
