// A conferred volume's registration in expedition.
#include "saidavolumeexpedicao.h"

#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "historico.h"
#include "movimentacao.h"
#include "saida.h"
#include "saidavolume.h"
#include "transacao.h"

#include <vector>

namespace {
using S = TSaidaVolumeStatus;

// Why a volume cannot go to expedition.
[[noreturn]] void recusarExpedicao(int status)
{
    // A status of 0 is reported as a volume that was not found; any status not listed here falls
    // to the default, which asks for picking and conference first.
    switch (status) {
    case 0:
        throw EColetor(QStringLiteral("Código do Volume não encontrado!"));
    case S::EmTransito:
    case S::Entregue:
        throw EColetor(QStringLiteral("Operação inválida!\rEste Volume já foi Finalizado."));
    case S::Cancelado:
        throw EColetor(QStringLiteral("Operação inválida!\rEste Volume foi Cancelado."));
    case S::EmReconferencia:
        throw EColetor(QStringLiteral("Operação inválida!\rVolume em reconferência. Conclua a reconferência antes "
                                      "de realizar o registro na expedição."));
    case S::EmExpedicao:
    case S::Carregado:
        throw EColetor(QStringLiteral("Operação inválida!\rEste Volume já foi Registrado na Expedição."));
    default:
        throw EColetor(QStringLiteral("Operação inválida!\rEste Volume precisa ser Separado/Conferido antes de ser "
                                      "Registrado na Expedição."));
    }
}

// The origin text of an expedition move: the place, then the volume
// right-aligned in 10 characters.
QString origemExpedicao(int tipo, const QString &endereco, qint64 volume)
{
    // Example: tipo Espera and volume 123 give "Área de Espera Vol: " followed by "       123",
    // with seven spaces padding the number to 10 characters. A number longer than 10 digits is not
    // cut. Only the plain address case uses endereco.
    QString lugar;
    if (tipo == TEstoqueTipo::Espera)
        lugar = QStringLiteral("Área de Espera Vol: ");
    else if (tipo == TEstoqueTipo::CrossDocking)
        lugar = QStringLiteral("Cross Docking Vol: ");
    else
        lugar = QStringLiteral("Endereço nº ") + endereco + QStringLiteral(" Vol: ");
    return lugar + QStringLiteral("%1").arg(volume, 10);
}

// Keeps the original message after a fixed prefix, so the terminal shows both the step that failed
// and why.
[[noreturn]] void erroHistorico(const EColetor &e)
{
    throw EColetor(QStringLiteral("Erro: Histórico do volume. ") + e.mensagem());
}

// Runs a write of the volume's history; a failure says so, unless the
// transaction is to be tried again.
template <class F>
void gravarHistorico(F &&f)
{
    // EBancoDados must be caught before EColetor. erroHistorico accepts it as an EColetor, so the
    // second handler would also catch it. A repeatable error is rethrown unchanged so the retry
    // loop in RegistrarEmExpedicao can run the whole work again. Any other error is reported as a
    // history failure.
    try {
        f();
    } catch (const EBancoDados &e) {
        if (e.repetivel())
            throw;
        erroHistorico(e);
    } catch (const EColetor &e) {
        erroHistorico(e);
    }
}

// A failure of the reservations waits a second before it is raised again.
template <class F>
auto comPausaNaFalha(F &&f)
{
    // The return type follows f, so the caller gets the packet that was read. On failure the same
    // exception is rethrown after a pause of 1000 ms, which delays the next attempt by the retry
    // loop.
    try {
        return f();
    } catch (const EColetor &) {
        TransacaoDetalhe::pausar(1000);
        throw;
    }
}
} // namespace

// Only lines that still serve units (qtAtendida > 0) are read. A missing address reads as 0 with
// an empty name, so origemExpedicao and the moves never see null.
QString TdmSaidaVolumeExpedicao::sqlLotes()
{
    return QStringLiteral(
        "select l.cdLote, l.cdEstoqueTipo, COALESCE(l.cdEndereco, 0) as cdEndereco, "
        "COALESCE(e.nmEndereco, '') as nmEndereco, l.qtAtendida "
        "from tbSaidaVolumeLote l left join tbEndereco e on e.cdEndereco = l.cdEndereco "
        "where l.cdVolume = :pCdVolume and l.qtAtendida > 0 "
        "order by l.cdEstoqueTipo, COALESCE(l.cdEndereco, 0), l.cdLote");
}

// These columns describe both qryLotesExpedicao and qryReservarELerLotesPg. Keep them in step with
// the select in sqlLotes.
QList<TCampoDef> TdmSaidaVolumeExpedicao::camposLotes()
{
    return {{QStringLiteral("cdLote"), TTipoCampo::Inteiro},
            {QStringLiteral("cdEstoqueTipo"), TTipoCampo::Inteiro},
            {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20},
            {QStringLiteral("qtAtendida"), TTipoCampo::Inteiro}};
}

// Each part becomes a data-modifying WITH term (d deletes, i moves the reservations), and the
// statement ends with the select of sqlLotes. As a result, one execution returns the lot lines.
QString TdmSaidaVolumeExpedicao::sqlReservarELerLotesPg()
{
    QString excluir = TdmEstoqueReserva::sqlExcluirVolume();
    // The delete is written for :pCdRegistro. Renaming it lets a single pCdVolume binding serve
    // every part of the combined statement.
    excluir.replace(QLatin1String(":pCdRegistro"), QLatin1String(":pCdVolume"));
    return QStringLiteral("with d as (") + excluir + QStringLiteral("), i as (")
           + TdmEstoqueReserva::sqlMoverVolumeParaExpedicao() + QStringLiteral(") ") + sqlLotes();
}

QString TdmSaidaVolumeExpedicao::sqlHistoricosTravarPg()
{
    // A repeated registration by the same user for the same volume and status updates DataHora
    // instead of failing on the unique key. A null date falls back to the {AGORA} time. The
    // closing select locks the order row until the transaction ends.
    return QStringLiteral(
        "with h as (insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
        "values (:pCdVolume, :pCdVolumeStatus, :pCdUsuario, COALESCE({DATAHORA :pDataHoraVolume}, {AGORA})) "
        "on conflict (cdVolume, cdVolumeStatus, cdUsuario) do update set DataHora = excluded.DataHora), "
        "g as (insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) "
        "values (:pCdUsuario, :pCdFuncao, :pCdVolume, COALESCE({DATAHORA :pDataHora}, {AGORA}), :pObservacao, "
        ":pEstacao, :pModulo, :pVersao)) "
        "select o.cdSaida from tbSaida o where o.cdSaida = :pCdSaida for update");
}

void TSaidaVolume::RegistrarEmExpedicao(const THistorico &pHistorico)
{
    // This is declared outside the lambda, so each attempt overwrites it. Only the value from the
    // attempt that committed reaches FCodigoSaida.
    qint64 saida = 0;
    // The retry loop may run this lambda several times. Every list and packet it builds is local,
    // so each attempt starts from scratch.
    auto trabalho = [&] {
        auto &d = Modulo<TdmSaidaVolumeExpedicao>();
        auto &dv = Modulo<TdmSaidaVolume>();
        // On PostgreSQL the reservations and the lines' read are one
        // statement, and the history rows and the order's lock another.
        const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL;

        // The volume first: a second scan, or another terminal, finds it in
        // expedition and moves nothing.
        dv.qryAlterarStatus.param(QStringLiteral("pCdVolumeStatus"), S::EmExpedicao)
            .param(QStringLiteral("pCdVolume"), FCodigo)
            .param(QStringLiteral("pDeixar"), QStringLiteral(",%1,%2,").arg(S::Conferido).arg(S::Reconferido));
        // pDeixar lists the statuses allowed before the change, each one between commas. An empty
        // result means no row was claimed, and the volume's current status then chooses the
        // refusal message.
        const TDataPacket reivindicado = dv.qryAlterarStatus.abrir();
        if (reivindicado.vazio())
            recusarExpedicao(TSaidaVolume::GetVolumeStatus(FCodigo)->Codigo());
        saida = reivindicado.inteiro(0, u"cdSaida");

        // The reservations follow the goods into expedition; only this
        // volume's rows, which nobody else writes while it is held.
        TDataPacket lotes;
        if (pg) {
            // The combined statement runs inside comPausaNaFalha, which adds a one-second pause
            // before a failure is raised to the retry loop.
            lotes = comPausaNaFalha([&] { return d.qryReservarELerLotesPg.param(QStringLiteral("pCdVolume"), FCodigo).abrir(); });
        } else {
            TEstoqueReserva::MoverVolumeParaExpedicao(FCodigo);
            lotes = d.qryLotesExpedicao.param(QStringLiteral("pCdVolume"), FCodigo).abrir();
        }

        // Every lot line's move in one list: the same rows as one move each.
        std::vector<std::unique_ptr<TMovimentacao>> movimentos;
        QList<TMovimentacao *> lista;
        // Each qualifying line becomes one transfer into Expedicao, carrying the line's full
        // qtAtendida from its place.
        for (int i = 0; i < lotes.quantidade(); ++i) {
            const int tipo = static_cast<int>(lotes.inteiro(i, u"cdEstoqueTipo"));
            // Goods already in expedition do not move again.
            if (tipo != TEstoqueTipo::Espera && tipo != TEstoqueTipo::CrossDocking && tipo != TEstoqueTipo::Producao)
                continue;
            auto mov = std::make_unique<TMovimentacao>();
            mov->Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
            mov->setCodigoUsuario(pHistorico.CodigoUsuario());
            mov->setCodigoLote(static_cast<int>(lotes.inteiro(i, u"cdLote")));
            mov->EstoqueOrigem().setCodigo(tipo);
            mov->setCodigoEnderecoOrigem(static_cast<int>(lotes.inteiro(i, u"cdEndereco")));
            mov->setOrigem(origemExpedicao(tipo, lotes.texto(i, u"nmEndereco"), FCodigo));
            mov->EstoqueDestino().setCodigo(TEstoqueTipo::Expedicao);
            mov->setDestino(QStringLiteral("Expedição"));
            mov->setQtdMovimentada(static_cast<int>(lotes.inteiro(i, u"qtAtendida")));
            // The raw pointer must be taken before the move. After std::move, mov is empty. The
            // vector owns each move until the lambda ends, which covers the call to Salvar.
            lista.append(mov.get());
            movimentos.push_back(std::move(mov));
        }
        TMovimentacao::Salvar(lista);

        // This stays null when the caller gave no valid time, so the SQL COALESCE uses the
        // server's time instead.
        QVariant dataHora;
        if (pHistorico.DataHora().isValid())
            dataHora = Dialeto::textoDataHora(pHistorico.DataHora());
        // The copy lets the caller's history stay const while function, record and note are set
        // for this volume.
        THistorico h = pHistorico;
        h.setCodigoFuncao(TSaidaVolume::FuncaoHistorico);
        h.setCodigoRegistro(FCodigo);
        h.setObservacao(QStringLiteral("Expedição"));
        if (pg) {
            QVariant minuto;
            if (h.DataHora().isValid()) {
                // The common history keeps minutes, as THistorico::Salvar.
                const QTime t = h.DataHora().time();
                // Example: 14:37:52.500 becomes 14:37:00, because seconds and milliseconds are
                // dropped.
                minuto = Dialeto::textoDataHora(QDateTime(h.DataHora().date(), QTime(t.hour(), t.minute())));
            }
            // Each text parameter is cut to THistorico::TamanhoTexto characters before binding.
            const int n = THistorico::TamanhoTexto;
            gravarHistorico([&] {
                d.qryHistoricosTravarPg.param(QStringLiteral("pCdVolume"), FCodigo)
                    .param(QStringLiteral("pCdVolumeStatus"), S::EmExpedicao)
                    .param(QStringLiteral("pCdUsuario"), h.CodigoUsuario())
                    .param(QStringLiteral("pDataHoraVolume"), dataHora)
                    .param(QStringLiteral("pCdFuncao"), h.CodigoFuncao())
                    .param(QStringLiteral("pDataHora"), minuto)
                    .param(QStringLiteral("pObservacao"), h.Observacao().left(n))
                    .param(QStringLiteral("pEstacao"), h.Estacao().left(n))
                    .param(QStringLiteral("pModulo"), h.Modulo().left(n))
                    .param(QStringLiteral("pVersao"), h.Versao().left(n))
                    .param(QStringLiteral("pCdSaida"), saida)
                    .abrir();
            });
            // Nothing reads the order here: only its status is worked out.
            TSaida::AtualizarStatus(QList<qint64>{saida}, true);
            // The early return skips the separate statements that other engines need below.
            return;
        }
        // On other engines the volume history, the order status and the common history are written
        // as three steps. h.Salvar runs last, wrapped so that a repeatable error can still retry.
        dv.qryRegistrarHistorico.param(QStringLiteral("pCdVolume"), FCodigo)
            .param(QStringLiteral("pCdVolumeStatus"), S::EmExpedicao)
            .param(QStringLiteral("pCdUsuario"), pHistorico.CodigoUsuario())
            .param(QStringLiteral("pDataHora"), dataHora)
            .executar();
        TSaida::AtualizarStatus(QList<qint64>{saida});
        gravarHistorico([&] { h.Salvar(); });
    };
    try {
        EmTransacaoPropriaTentativas(TentativasExpedicao, PausaTentativas, trabalho);
    } catch (const EBancoDados &e) {
        // A non-repeatable database error passes through as it is. A repeatable one that outlasted
        // every attempt becomes a "server busy" message.
        if (!e.repetivel())
            throw;
        throw EColetor(QStringLiteral("Servidor ocupado!\r\nVolume não expedido.\r\nTente novamente após alguns segundos."));
    }
    // The cached state changes only after the commit. FSaida and FStatus are cleared so they are
    // read again rather than kept stale.
    FCodigoSaida = saida;
    FSaida.reset();
    FStatus.reset();
    FCodigoStatus = S::EmExpedicao;

    // ERP integration runs after the transaction. Its failure does not undo the expedition; it
    // only adds a message that integration can be redone.
    try {
        TSaida::IntegrarComERP(saida);
    } catch (const EColetor &e) {
        throw EColetor(QStringLiteral("Erro: Integração com ERP. \r\n") + e.mensagem() + QStringLiteral("\r\n")
                       + QStringLiteral("A Integração da Saída pode ser refeita no Módulo Expedição."));
    }
}
