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

// On PostgreSQL a write of several steps goes as one statement, unless a
// test asks for the statements one by one.
bool umComandoPg()
{
    return SessaoAtual().motor() == TMotor::PostgreSQL && !dmConferencia().porPartes;
}

// The conferred quantities become the volume's lot lines, reservations and
// attended quantities, and the working copy goes.
void reconstruirLotes(qint64 volume)
{
    auto &d = dmConferencia();
    // A refusal is told as the rebuild's; a lost connection keeps its own
    // words, which tell the operator to repeat the scan.
    auto lotes = [volume](TComando &q) {
        try {
            q.param(QStringLiteral("pCdVolume"), volume).executar();
        } catch (const EColetor &e) {
            if (e.exato())
                throw;
            throw EColetor(QStringLiteral("Erro ao atualizar Lotes conforme conferência!!!"));
        }
    };
    if (umComandoPg()) {
        lotes(d.qryReconstruirLotesPg);
        return;
    }
    lotes(d.qryExcluirLotes);
    d.qryInserirLotesConferidos.param(QStringLiteral("pCdVolume"), volume).executar();
    TEstoqueReserva::InserirVolumeConferido(volume);
    d.qryAtualizarAtendida.param(QStringLiteral("pCdVolume"), volume).executar();
}

// Why a count was not written, in the order the operator is told.
void validarContagem(qint64 linhas, qint64 pedido, qint64 quantidade)
{
    if (linhas == 0)
        throw EColetor(QStringLiteral("Operação inválida!\r\nO Produto informado não pertence a este Volume."));
    if (quantidade < 0)
        throw EColetor(QStringLiteral("Quantidade inválida!\rInforme uma quantidade maior do que zero."));
    if (quantidade > pedido)
        throw EColetor(
            QStringLiteral("Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada."));
}
} // namespace

QString TdmSaidaVolumeConferencia::sqlOrdemLotes()
{
    return QStringLiteral("order by lte.cdProduto, c.cdLote, c.cdEstoqueTipo, COALESCE(c.cdEndereco, 0)");
}

QString TdmSaidaVolumeConferencia::sqlLinhasProduto()
{
    return QStringLiteral(
        "r as (select c.cdLote, c.cdEstoqueTipo, COALESCE(c.cdEndereco, 0) as cdEndereco, c.qtSolicitada, "
        "SUM(c.qtSolicitada) over (order by c.cdLote, c.cdEstoqueTipo, COALESCE(c.cdEndereco, 0), "
        "c.qtSolicitada desc rows unbounded preceding) - c.qtSolicitada as qtAntes "
        "from tbSaidaVolumeConferencia c inner join tbLote lte on lte.cdLote = c.cdLote "
        "where c.cdVolume = :pCdVolume and lte.cdProduto = (select x.cdProduto from tbLote x where x.cdLote = :pCdLote))");
}

QString TdmSaidaVolumeConferencia::sqlPartes()
{
    // A place's last row has the most asked before it; rows after it that
    // ask nothing take nothing, so any of them carries the place's part.
    const QString resta = QStringLiteral("CAST(:pQuantidade AS BIGINT) - a.qtAntes");
    return QStringLiteral(
               "p as (select a.cdLote, a.cdEstoqueTipo, a.cdEndereco, "
               "MAX(CASE WHEN %1 <= 0 THEN 0 WHEN %1 >= a.qtSolicitada THEN a.qtSolicitada ELSE %1 END) as qtConferida "
               "from r a where a.qtAntes = (select MAX(b.qtAntes) from r b where b.cdLote = a.cdLote "
               "and b.cdEstoqueTipo = a.cdEstoqueTipo and b.cdEndereco = a.cdEndereco) "
               "and CAST(:pQuantidade AS BIGINT) between 0 and (select SUM(t.qtSolicitada) from r t) "
               "group by a.cdLote, a.cdEstoqueTipo, a.cdEndereco)")
        .arg(resta);
}

QString TdmSaidaVolumeConferencia::sqlConferirPartes(const QString &condicao)
{
    const QString lugar = QStringLiteral(
        "p.cdLote = tbSaidaVolumeConferencia.cdLote and p.cdEstoqueTipo = tbSaidaVolumeConferencia.cdEstoqueTipo "
        "and p.cdEndereco = COALESCE(tbSaidaVolumeConferencia.cdEndereco, 0)");
    return QStringLiteral("update tbSaidaVolumeConferencia set qtConferida = (select p.qtConferida from p where %1) "
                          "where cdVolume = :pCdVolume and exists (select 1 from p where %1) %2returning qtConferida")
        .arg(lugar, condicao.isEmpty() ? QString() : condicao + QLatin1Char(' '));
}

QString TdmSaidaVolumeConferencia::sqlConferirItemPg()
{
    return QStringLiteral("with v as (update tbSaidaVolume set nrConferencia = nrConferencia "
                          "where cdVolume = :pCdVolume and nrConferencia = :pNrConferencia returning cdVolume), ")
           + sqlLinhasProduto() + QStringLiteral(", ") + sqlPartes() + QStringLiteral(", u as (")
           + sqlConferirPartes(QStringLiteral("and exists (select 1 from v)"))
           + QStringLiteral(") select (select count(*) from r) as nrLinhas, "
                            "(select COALESCE(SUM(r.qtSolicitada), 0) from r) as qtPedido, "
                            "(select COALESCE(SUM(u.qtConferida), 0) from u) as qtTotal from v");
}

QString TdmSaidaVolumeConferencia::sqlAtualizarAtendida(const QString &linhas)
{
    return QStringLiteral(
               "update tbSaidaVolumeProduto set qtAtendida = COALESCE((select SUM(l.qtAtendida) from %1 l "
               "inner join tbLote x on x.cdLote = l.cdLote "
               "where l.cdVolume = tbSaidaVolumeProduto.cdVolume and x.cdProduto = tbSaidaVolumeProduto.cdProduto), 0) "
               "where cdVolume = :pCdVolume")
        .arg(linhas);
}

QString TdmSaidaVolumeConferencia::sqlReconstruirLotesPg()
{
    QString excluirReservas = TdmEstoqueReserva::sqlExcluirVolume();
    excluirReservas.replace(QLatin1String(":pCdRegistro"), QLatin1String(":pCdVolume"));
    return QStringLiteral(
               "with d as (delete from tbSaidaVolumeLote where cdVolume = :pCdVolume), "
               "linhas as (insert into tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, "
               "qtAtendida) select cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida "
               "from tbSaidaVolumeConferencia where cdVolume = :pCdVolume "
               "returning cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtAtendida), "
               "e as (")
           + excluirReservas + QStringLiteral("), i as (")
           + TdmEstoqueReserva::sqlInserirVolumeConferido(QStringLiteral("linhas")) + QStringLiteral(") ")
           + sqlAtualizarAtendida(QStringLiteral("linhas"));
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
            // Only into the working copy this terminal counts on; the count
            // spreads over the product's rows as sqlPartes says. Every
            // negative count is refused alike: -1 keeps its sums in range.
            const qint64 quantidade = qMax<qint64>(pQuantidade, -1);
            if (umComandoPg()) {
                const TDataPacket r = d.qryConferirItemPg.param(QStringLiteral("pCdVolume"), FCodigo)
                                          .param(QStringLiteral("pNrConferencia"), FNrConferencia)
                                          .param(QStringLiteral("pCdLote"), pCodigoLote)
                                          .param(QStringLiteral("pQuantidade"), quantidade)
                                          .abrir();
                if (r.vazio())
                    throw EColetor(MsgConferenciaReiniciada);
                validarContagem(r.inteiro(0, u"nrLinhas"), r.inteiro(0, u"qtPedido"), pQuantidade);
                total = r.inteiro(0, u"qtTotal");
                return;
            }
            conferenciaAtual(FCodigo, FNrConferencia, 0);
            const TDataPacket escritas = d.qryConferirItem.param(QStringLiteral("pCdVolume"), FCodigo)
                                             .param(QStringLiteral("pCdLote"), pCodigoLote)
                                             .param(QStringLiteral("pQuantidade"), quantidade)
                                             .abrir();
            for (int i = 0; i < escritas.quantidade(); ++i)
                total += escritas.inteiro(i, u"qtConferida");
            if (!escritas.vazio())
                return;
            const TDataPacket resumo =
                d.qryResumoItem.param(QStringLiteral("pCdVolume"), FCodigo).param(QStringLiteral("pCdLote"), pCodigoLote).abrir();
            validarContagem(resumo.inteiro(0, u"nrLinhas"), resumo.inteiro(0, u"qtPedido"), pQuantidade);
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
