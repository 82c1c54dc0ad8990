/*
 * Replenishment lists for the collector. TdmReposicao holds every SQL statement, and the functions
 * here bind parameters and run them. A TReposicao is loaded by PegarReposicao, and its instance
 * methods act on FCodigo. Assumir, InserirLote, AlterarStatus and FinalizarColeta use conditional
 * updates, so a list that is no longer open or is held by another operator changes no row, and the
 * code turns that into an error. Locally cached status and operator fields follow what the
 * database accepted. TransferirParaPicking then moves a lot's picking reservations into stock at
 * the destination address, origin by origin.
 */
#include "reposicao.h"

#include "dmprincipal.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "historico.h"
#include "movimentacao.h"
#include "transacao.h"

#include <QLocale>

#include <algorithm>

#include <map>
#include <memory>
#include <vector>

namespace {

// Every statement in this file is reached through this module.
TdmReposicao &dm()
{
    return Modulo<TdmReposicao>();
}

// Nullable columns such as the origin and destination addresses get SQL null instead of 0. With
// origin 0 (waiting area), pCdEnderecoOrigemNulo is null while pCdEnderecoOrigem stays 0 for the
// COALESCE comparison.
QVariant nuloSeZero(int valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

// Per origin: an address's stored stock less its reservations, or the
// waiting area's stock less the reservations without address.
std::pair<qlonglong, qlonglong> estoqueReserva(int tipoEstoque, int endereco, int lote)
{
    auto &d = dm();
    TComando &q = tipoEstoque == TEstoqueTipo::Espera ? d.qryDisponivelEspera : d.qryDisponivelEndereco;
    q.param(QStringLiteral("pCdLote"), lote);
    // Only the address statement has a pCdEndereco parameter; the waiting-area one filters by lot
    // alone.
    if (tipoEstoque != TEstoqueTipo::Espera)
        q.param(QStringLiteral("pCdEndereco"), endereco);
    const TDataPacket p = q.abrir();
    // Both statements select COALESCE'd subqueries with no FROM, so row 0 always exists and holds
    // 0 when there is no stock or reservation.
    return {p.inteiro(0, u"Estoque"), p.inteiro(0, u"Reserva")};
}

} // namespace

// Column definitions for QryReposicaoItensColetor, in the same order as its select list.
QList<TCampoDef> TdmReposicao::camposItens()
{
    return {{QStringLiteral("CdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Cod.Prod")},
            {QStringLiteral("NmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
            {QStringLiteral("CdEnderecoDestino"), TTipoCampo::Inteiro},
            {QStringLiteral("NmEnderecoDestino"), TTipoCampo::Texto, 20},
            {QStringLiteral("Embalagem"), TTipoCampo::Inteiro},
            {QStringLiteral("CdEnderecoOrigem"), TTipoCampo::Inteiro},
            {QStringLiteral("NmEnderecoOrigem"), TTipoCampo::Texto, 20},
            {QStringLiteral("CdLote"), TTipoCampo::Inteiro},
            {QStringLiteral("NmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
            {QStringLiteral("DtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
            {QStringLiteral("Saldo"), TTipoCampo::Inteiro, 0, QStringLiteral("Saldo")},
            {QStringLiteral("ExigirLote"), TTipoCampo::Inteiro}};
}

QString TdmReposicao::sqlRegistrarLotePg()
{
    // The sequence step runs only when u updated nothing. It stores max(cdReposicaoLote)+1 or the
    // stored value plus one, whichever applies. For example, a stored 40 with a computed 38 gives
    // 41, and a stored 40 with a computed 45 gives 45. For the final total, if the product's lot
    // rows summed 10 before and 5 is collected, qtAtendida becomes 10 + 5 = 15.
    return QStringLiteral(
        "with u as (update tbReposicaoLote set qtReposta = qtReposta + :pQtReposta, "
        "cdEnderecoDestino = :pCdEnderecoDestino, cdUsuario = :pCdUsuario where cdReposicao = :pCdReposicao "
        "and cdLote = :pCdLote and cdEstoqueTipoOrigem = :pCdEstoqueTipo "
        "and COALESCE(cdEnderecoOrigem, 0) = :pCdEnderecoOrigem returning cdReposicaoLote), "
        "s as (insert into tbSequencia (nmSequencia, vlSequencia) select 'tbReposicaoLote', x.proximo "
        "from (select COALESCE(max(cdReposicaoLote), 0) + 1 as proximo from tbReposicaoLote) x "
        "where not exists (select 1 from u) "
        "on conflict (nmSequencia) do update set vlSequencia = "
        "case when tbSequencia.vlSequencia >= excluded.vlSequencia then tbSequencia.vlSequencia + 1 "
        "else excluded.vlSequencia end returning vlSequencia), "
        "i as (insert into tbReposicaoLote (cdReposicaoLote, cdReposicao, cdLote, cdEstoqueTipoOrigem, cdEnderecoOrigem, "
        "cdEnderecoDestino, cdUsuario, qtReposta) select s.vlSequencia, CAST(:pCdReposicao AS INTEGER), "
        "CAST(:pCdLote AS INTEGER), CAST(:pCdEstoqueTipo AS INTEGER), CAST(:pCdEnderecoOrigemNulo AS INTEGER), "
        "CAST(:pCdEnderecoDestino AS INTEGER), CAST(:pCdUsuario AS INTEGER), CAST(:pQtReposta AS INTEGER) from s), "
        "c as (update tbReposicaoColeta set QtAtendida = QtAtendida + :pQtReposta "
        "where CAST(:pColetor AS INTEGER) = 1 and CdReposicao = :pCdReposicao and CdLote = :pCdLote and CdEndereco = "
        "CASE WHEN CAST(:pCdEnderecoOrigem AS INTEGER) = 0 "
        "THEN (select e.cdEndereco from tbEndereco e where e.nmEndereco = '99999999') "
        "ELSE CAST(:pCdEnderecoOrigem AS INTEGER) END) "
        "update tbReposicaoProduto set qtAtendida = COALESCE((select sum(rl.qtReposta) from tbReposicaoLote rl "
        "inner join tbLote l on l.cdLote = rl.cdLote "
        "where rl.cdReposicao = tbReposicaoProduto.cdReposicao and l.cdProduto = tbReposicaoProduto.cdProduto), 0) "
        "+ CASE WHEN cdProduto = (select l.cdProduto from tbLote l where l.cdLote = :pCdLote) "
        "THEN CAST(:pQtReposta AS INTEGER) ELSE 0 END "
        "where cdReposicao = :pCdReposicao");
}

// ---------------------------------------------------------------- value objects

TDataPacket TReposicaoStatus::ListaStatus()
{
    return dm().qryListarStatus.abrir();
}

std::unique_ptr<TReposicaoStatus> TReposicaoStatus::PegarStatus(int pCodigo)
{
    auto &q = dm().qryPegarStatus;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    const TDataPacket p = q.abrir();
    // An unknown code returns nullptr instead of throwing.
    if (p.vazio())
        return nullptr;
    auto s = std::make_unique<TReposicaoStatus>();
    s->setCodigo(static_cast<int>(p.inteiro(0, u"cdReposicaoStatus")));
    s->setNome(p.texto(0, u"nmReposicaoStatus"));
    return s;
}

TDataPacket TReposicaoTipo::ListarTipos()
{
    return dm().qryListarTipos.abrir();
}

std::unique_ptr<TReposicaoTipo> TReposicaoTipo::PegarTipo(int pCodigo)
{
    auto &q = dm().qryPegarTipo;
    q.param(QStringLiteral("pCodigo"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return nullptr;
    auto t = std::make_unique<TReposicaoTipo>();
    t->setCodigo(static_cast<int>(p.inteiro(0, u"cdReposicaoTipo")));
    t->setNome(p.texto(0, u"nmReposicaoTipo"));
    return t;
}

TLoteReposicao::TLoteReposicao(qint64 pCdProduto, int pCdLote, int pEstoqueTipo, int pCdEndOrigem,
                               const QString &pNmEndOrigem, int pCdEndDestino, const QString &pNmEndDestino,
                               int pCdUsuario, int pQuantidade)
    : FCdProduto(pCdProduto), FCdLote(pCdLote), FEstoqueTipo(pEstoqueTipo), FCdEndOrigem(pCdEndOrigem),
      FNmEndOrigem(pNmEndOrigem), FCdEndDestino(pCdEndDestino), FNmEndDestino(pNmEndDestino),
      FCdUsuario(pCdUsuario), FQuantidade(pQuantidade)
{
}

int TListaLoteReposicao::Add(const TLoteReposicao &item)
{
    FItems.append(item);
    return Size() - 1;
}

// ---------------------------------------------------------------- the list

TReposicao::TReposicao() = default;
TReposicao::~TReposicao() = default;

TReposicaoTipo *TReposicao::Tipo()
{
    // Code 0 or less never queries. An unknown code leaves FTipo empty, so each later call queries
    // again.
    if (!FTipo && FCodigoTipo > 0)
        FTipo = TReposicaoTipo::PegarTipo(FCodigoTipo);
    return FTipo.get();
}

void TReposicao::setTipo(std::unique_ptr<TReposicaoTipo> v)
{
    FTipo = std::move(v);
    // A null type also resets the code to 0, so Tipo() will not reload it.
    FCodigoTipo = FTipo ? FTipo->Codigo() : 0;
}

TReposicaoStatus *TReposicao::Status()
{
    // Same lazy load as Tipo(). AlterarStatus and the other status changes reset FStatus so the
    // name is read again for the new code.
    if (!FStatus && FCodigoStatus > 0)
        FStatus = TReposicaoStatus::PegarStatus(FCodigoStatus);
    return FStatus.get();
}

void TReposicao::setStatus(std::unique_ptr<TReposicaoStatus> v)
{
    FStatus = std::move(v);
    FCodigoStatus = FStatus ? FStatus->Codigo() : 0;
}

std::unique_ptr<TReposicao> TReposicao::PegarReposicao(const QString &pCodigo)
{
    bool ok = false;
    // Surrounding spaces are allowed (" 12 " gives 12), but "12a" or an empty string fails the
    // conversion.
    const int codigo = pCodigo.trimmed().toInt(&ok);
    if (!ok)
        throw EColetor(QStringLiteral("Código da Reposição inválido!"));
    auto &q = dm().qryPegar;
    q.param(QStringLiteral("pCdReposicao"), codigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código da Reposição não encontrado!"));
    auto r = std::make_unique<TReposicao>();
    r->FCodigo = static_cast<int>(p.inteiro(0, u"cdReposicao"));
    r->FCodigoStatus = static_cast<int>(p.inteiro(0, u"cdReposicaoStatus"));
    r->FCodigoTipo = static_cast<int>(p.inteiro(0, u"cdReposicaoTipo"));
    r->FData = p.dataHora(0, u"dtReposicao");
    r->FCdUsuario = static_cast<int>(p.inteiro(0, u"CdUsuario"));
    r->FCdProduto = p.inteiro(0, u"CdProduto");
    r->FCdEndereco = static_cast<int>(p.inteiro(0, u"CdEndereco"));
    r->FDtSaida = p.dataHora(0, u"DtSaida");
    // Any nonzero TipoColeta, including values other than 1, counts as a collector list.
    r->FTipoColeta = p.inteiro(0, u"TipoColeta") != 0 ? TTipoColeta::Coletor : TTipoColeta::Manual;
    return r;
}

TDataPacket TReposicao::ListarReposicao(int pStatus)
{
    auto &q = dm().QryListarReposicao;
    q.param(QStringLiteral("pStatus"), pStatus);
    return q.abrir();
}

TDataPacket TReposicao::ReposicaoItensColetor()
{
    return dm().QryReposicaoItensColetor.abrir();
}

TDataPacket TReposicao::ReposicaoLoteEndeColetor()
{
    return dm().QryReposicaoLoteEndeColetor.abrir();
}

TDataPacket TReposicao::ConsultarDisponivel(int pTipoEstoque, int pCdEndereco, int pCdLote)
{
    const auto [estoque, reserva] = estoqueReserva(pTipoEstoque, pCdEndereco, pCdLote);
    // A one-row packet built in memory. For example, Estoque 50 and Reserva 20 give Disponivel 30,
    // and the result goes negative when reservations exceed stock.
    TDataPacket p({{QStringLiteral("Estoque"), TTipoCampo::Inteiro},
                   {QStringLiteral("Reserva"), TTipoCampo::Inteiro},
                   {QStringLiteral("Disponivel"), TTipoCampo::Inteiro}});
    p.adicionarLinha({estoque, reserva, estoque - reserva});
    return p;
}

QString TReposicao::MensagemIndisponivel(qlonglong pEstoque, qlonglong pReserva, qlonglong pDisponivel)
{
    // Uses the default locale, so digit grouping in the three figures follows the machine's
    // settings.
    const QLocale local;
    return QStringLiteral("Estoque Indisponível:\r\n\r\n   Estoque: ") + local.toString(pEstoque) + QStringLiteral("\r\n")
        + QStringLiteral(" Reservada: ") + local.toString(pReserva) + QStringLiteral("\r\n")
        + QStringLiteral("Disponível: ") + local.toString(pDisponivel);
}

TDataPacket TReposicao::ListarRelPallet(bool Coletor)
{
    // The printed list is not part of the collector.
    Q_UNUSED(Coletor);
    auto &q = dm().QryRepPalletColetor;
    q.param(QStringLiteral("pCdReposicao"), FCodigo);
    return q.abrir();
}

TDataPacket TReposicao::ListarItemReposicaoPalletColetor()
{
    auto &q = dm().QryItemRepPalletColetor;
    q.param(QStringLiteral("pCdReposicao"), FCodigo);
    return q.abrir();
}

void TReposicao::AlterarStatus(int pCodigoStatus)
{
    auto &q = dm().qryAlterarStatus;
    q.param(QStringLiteral("pCdReposicaoStatus"), pCodigoStatus).param(QStringLiteral("pCdReposicao"), FCodigo);
    // The update only matches lists in status 1 or 2, so zero rows means the list is closed or
    // missing.
    if (q.executar() == 0)
        throw EColetor(MensagemNaoAberta);
    FStatus.reset();
    FCodigoStatus = pCodigoStatus;
}

void TReposicao::Assumir(int pCdUsuario)
{
    auto &q = dm().qryAssumir;
    q.param(QStringLiteral("pCdUsuario"), pCdUsuario).param(QStringLiteral("pCdReposicao"), FCodigo);
    // The update succeeds only if the list is free or already this operator's, and still open.
    if (q.executar() > 0) {
        FCdUsuario = pCdUsuario;
        return;
    }
    // Refused: say why, from what is there now.
    const auto atual = PegarReposicao(QString::number(FCodigo));
    FCodigoStatus = atual->FCodigoStatus;
    FStatus.reset();
    FCdUsuario = atual->FCdUsuario;
    // A closed list gets the generic message; an open one was refused only because another
    // operator holds it.
    if (atual->FCodigoStatus != TReposicaoStatus::Aguardando && atual->FCodigoStatus != TReposicaoStatus::ColetaIniciada)
        throw EColetor(MensagemNaoAberta);
    throw EColetor(QStringLiteral("Reposição em uso pelo Operador: ") + QString::number(atual->FCdUsuario));
}

void TReposicao::BlockReposicao(int pCdUsuario, int pCdEndereco, int pColetaParcial, qint64 pCdProduto)
{
    auto &d = dm();
    // Release path. FCdUsuario is cleared only if the row really belonged to pCdUsuario.
    if (pColetaParcial == 1) {
        d.qryLiberar.param(QStringLiteral("pCdReposicao"), FCodigo).param(QStringLiteral("pCdUsuario"), pCdUsuario);
        if (d.qryLiberar.executar() > 0)
            FCdUsuario = 0;
        return;
    }
    d.BlockReposicao.param(QStringLiteral("pCdProduto"), pCdProduto)
        .param(QStringLiteral("pCdEndereco"), pCdEndereco)
        .param(QStringLiteral("pCdReposicao"), FCodigo)
        .param(QStringLiteral("pCdUsuario"), pCdUsuario);
    // The position is stored only when this operator holds the list. The local fields change only
    // if a row was updated.
    if (d.BlockReposicao.executar() > 0) {
        FCdProduto = pCdProduto;
        FCdEndereco = pCdEndereco;
    }
}

void TReposicao::InserirLote(int pTipoEstoque, int pCodOrigem, int pCodDestino, int pCodLote, int pQuantidade,
                             int pCodUsuario, THistorico *ObjHistorico)
{
    Q_UNUSED(ObjHistorico); // the collector records no history here
    // Accepts 1 to 9999. For example, 0 fails with the first message and 10000 with
    // MsgQuantidadeMaxima, before any statement runs.
    if (pQuantidade <= 0)
        throw EColetor(QStringLiteral("Operação inválida!\r\nA Quantidade deve ser maior que zero."));
    if (pQuantidade > QuantidadeMaxima)
        throw EColetor(MsgQuantidadeMaxima);

    // Put back on any exception so the cached status is left as it was before the call.
    const int statusAnterior = FCodigoStatus;
    // The waiting area has no address.
    const int origem = pTipoEstoque == TEstoqueTipo::Espera ? 0 : pCodOrigem;
    try {
        EmTransacaoParticipante([&] {
            auto &d = dm();
            const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL;
            // Nobody else records or reserves this lot until commit, so the
            // availability read below stays true. On PostgreSQL the list's
            // start and the lot's hold are one statement.
            if (pg) {
                d.qryIniciarColetaPg.param(QStringLiteral("pCdReposicao"), FCodigo)
                    .param(QStringLiteral("pCdUsuario"), pCodUsuario)
                    .param(QStringLiteral("pCdLote"), pCodLote);
                // qtIniciada 0 means the start matched no row (list closed or held by another),
                // and the lot update was skipped too.
                if (d.qryIniciarColetaPg.abrir().inteiro(0, u"qtIniciada") == 0)
                    throw EColetor(MensagemNaoAberta);
            } else {
                // The start must succeed before the lot is held, matching the PostgreSQL path's
                // order.
                d.qryIniciarColeta.param(QStringLiteral("pCdReposicao"), FCodigo).param(QStringLiteral("pCdUsuario"), pCodUsuario);
                if (d.qryIniciarColeta.executar() == 0)
                    throw EColetor(MensagemNaoAberta);
                TEstoqueReserva::BloquearLote(pCodLote);
            }
            // Only collector lists check availability; manual lists record any quantity. For
            // example, Estoque 30 and Reserva 25 leave 5, so asking for 10 throws
            // EEstoqueIndisponivel with 30, 25 and 5.
            if (FTipoColeta == TTipoColeta::Coletor) {
                const auto [estoque, reserva] = estoqueReserva(pTipoEstoque, origem, pCodLote);
                if (estoque - reserva < pQuantidade)
                    throw EEstoqueIndisponivel(MensagemIndisponivel(estoque, reserva, estoque - reserva));
            }

            // One statement does the row update or insert, the route line and the totals, so the
            // separate statements below are skipped by the return.
            if (pg) {
                const bool coletor = FTipoColeta == TTipoColeta::Coletor;
                d.qryRegistrarLotePg.param(QStringLiteral("pQtReposta"), pQuantidade)
                    .param(QStringLiteral("pCdEnderecoDestino"), nuloSeZero(pCodDestino))
                    .param(QStringLiteral("pCdUsuario"), pCodUsuario)
                    .param(QStringLiteral("pCdReposicao"), FCodigo)
                    .param(QStringLiteral("pCdLote"), pCodLote)
                    .param(QStringLiteral("pCdEstoqueTipo"), pTipoEstoque)
                    .param(QStringLiteral("pCdEnderecoOrigem"), origem)
                    .param(QStringLiteral("pCdEnderecoOrigemNulo"), nuloSeZero(origem))
                    .param(QStringLiteral("pColetor"), coletor ? 1 : 0)
                    .executar();
                // The lot is already held above.
                if (coletor)
                    TEstoqueReserva::InserirReservaLote(pCodUsuario, TEstoqueTipo::ReservaPicking, origem, pCodLote,
                                                        pQuantidade, TEstoqueReservaMotivo::ReposicaoPicking, 0, true);
                return;
            }
            // First try to add to an existing row for the same list, lot, origin kind and origin.
            d.qryAdicionarLote.param(QStringLiteral("pQtReposta"), pQuantidade)
                .param(QStringLiteral("pCdEnderecoDestino"), nuloSeZero(pCodDestino))
                .param(QStringLiteral("pCdUsuario"), pCodUsuario)
                .param(QStringLiteral("pCdReposicao"), FCodigo)
                .param(QStringLiteral("pCdLote"), pCodLote)
                .param(QStringLiteral("pCdEstoqueTipo"), pTipoEstoque)
                .param(QStringLiteral("pCdEnderecoOrigem"), origem);
            // No matching row: take the next code from qryProximoCodigoLote and insert a new row
            // with it.
            if (d.qryAdicionarLote.executar() == 0) {
                const int codigo = static_cast<int>(d.qryProximoCodigoLote.escalar(0).toLongLong());
                d.qryInserirLote.param(QStringLiteral("pCdReposicaoLote"), codigo)
                    .param(QStringLiteral("pCdReposicao"), FCodigo)
                    .param(QStringLiteral("pCdLote"), pCodLote)
                    .param(QStringLiteral("pCdEstoqueTipo"), pTipoEstoque)
                    .param(QStringLiteral("pCdEnderecoOrigem"), nuloSeZero(origem))
                    .param(QStringLiteral("pCdEnderecoDestino"), nuloSeZero(pCodDestino))
                    .param(QStringLiteral("pCdUsuario"), pCodUsuario)
                    .param(QStringLiteral("pQtReposta"), pQuantidade);
                d.qryInserirLote.executar();
            }

            // Collector lists also reserve the units and add them to the route line. Origin 0 is
            // mapped to the "99999999" address in SQL.
            if (FTipoColeta == TTipoColeta::Coletor) {
                TEstoqueReserva::InserirReservaLote(pCodUsuario, TEstoqueTipo::ReservaPicking, origem, pCodLote,
                                                    pQuantidade, TEstoqueReservaMotivo::ReposicaoPicking, 0);
                d.QryAtualizarColeta.param(QStringLiteral("pQtAtendida"), pQuantidade)
                    .param(QStringLiteral("pCdReposicao"), FCodigo)
                    .param(QStringLiteral("pCdLote"), pCodLote)
                    .param(QStringLiteral("pCdEndereco"), origem);
                d.QryAtualizarColeta.executar();
            }

            // Recomputes every product's attended quantity for the list from all its lot rows, for
            // both manual and collector lists.
            d.qryAtualizarQuantidadeAtendida.param(QStringLiteral("pCdReposicao"), FCodigo).executar();
        });
    } catch (...) {
        FCodigoStatus = statusAnterior;
        throw;
    }
    // Reached only after the transaction body succeeded. FStatus is reset so the name is reloaded
    // for status 2.
    if (FCodigoStatus != TReposicaoStatus::ColetaIniciada) {
        FCodigoStatus = TReposicaoStatus::ColetaIniciada;
        FStatus.reset();
    }
}

void TReposicao::FinalizarColeta(THistorico &pHistorico)
{
    // History fields are set before the transaction, so Salvar inside it writes them together with
    // the status change.
    pHistorico.setCodigoFuncao(77);
    pHistorico.setCodigoRegistro(FCodigo);
    pHistorico.setObservacao(QStringLiteral("Finalização de Coleta(") + QString::number(FCodigo)
                             + QStringLiteral(") para Reposição de Picking"));
    EmTransacaoPropria([&] {
        auto &q = dm().qryAlterarStatus;
        q.param(QStringLiteral("pCdReposicaoStatus"), TReposicaoStatus::ColetaFinalizada)
            .param(QStringLiteral("pCdReposicao"), FCodigo);
        // Throws before the history is saved, so a list that is no longer open gets neither the
        // status nor the history row.
        if (q.executar() == 0)
            throw EColetor(MensagemNaoAberta);
        pHistorico.Salvar();
    });
    // The local cache changes only after EmTransacaoPropria returned without throwing.
    FStatus.reset();
    FCodigoStatus = TReposicaoStatus::ColetaFinalizada;
}

// ---------------------------------------------------------------- transfer

void TReposicao::TransferirParaPicking(int pCdUsuario, int pCdLote, int pQuantidade, int pCdEnderecoDestino,
                                       const QString &pNmEnderecoDestinoFormatado)
{
    // Zero or negative quantities fail before any statement runs.
    if (pQuantidade <= 0)
        throw EColetor(QStringLiteral("Quantidade Inválida!!!"));
    EmTransacaoPropria([&] {
        auto &d = dm();
        // The no-op update locks the lot's kind-7 reservation rows while reading them, so the
        // balances used below cannot change before the save.
        d.qryReservasPicking.param(QStringLiteral("pCdLote"), pCdLote);
        const TDataPacket reservas = d.qryReservasPicking.abrir();

        // Per origin (0: the waiting area), as locked now.
        std::map<int, qlonglong> porOrigem;
        std::map<int, QString> nomes;
        qlonglong total = 0;
        for (int i = 0; i < reservas.quantidade(); ++i) {
            const qlonglong q = reservas.inteiro(i, u"qtReservada");
            const int codigo = static_cast<int>(reservas.inteiro(i, u"cdEndereco"));
            // Several reservation rows at the same origin add up into one balance.
            porOrigem[codigo] += q;
            nomes[codigo] = reservas.texto(i, u"nmEndereco");
            total += q;
        }
        // For example, reservations of 8 at one pallet and 5 in the waiting area total 13, so a
        // request for 15 fails.
        if (total < pQuantidade)
            throw EColetor(QStringLiteral("Quantidade Inválida!!!"));

        // Pallets first, by address name; the waiting area last.
        struct TOrigem
        {
            int codigo;
            QString nome;
            qlonglong saldo;
        };
        QList<TOrigem> origens;
        for (const auto &[codigo, saldo] : porOrigem) {
            // Origins whose summed balance is zero or negative are not used as sources.
            if (saldo <= 0)
                continue;
            origens.append({codigo, codigo != 0 ? nomes[codigo] : QStringLiteral("Área de Espera"), saldo});
        }
        // Addressed origins come before the waiting area (code 0), then by name. For example,
        // "B02", waiting area, "A01" becomes "A01", "B02", waiting area. stable_sort keeps the
        // map's code order for equal names.
        std::stable_sort(origens.begin(), origens.end(), [](const TOrigem &a, const TOrigem &b) {
            if ((a.codigo == 0) != (b.codigo == 0))
                return b.codigo == 0;
            return a.nome < b.nome;
        });

        // One move per origin, saved together: the same rows as one by one.
        std::vector<std::unique_ptr<TMovimentacao>> movimentos;
        // movimentos owns the objects; lista holds raw pointers into it for Salvar, so both must
        // live until Salvar returns.
        QList<TMovimentacao *> lista;
        qlonglong resta = pQuantidade;
        // Greedy fill in sorted order. For 10 units with A01 holding 6 and B02 holding 8, A01
        // gives 6, B02 gives 4, and the waiting area gives none.
        for (const TOrigem &o : std::as_const(origens)) {
            if (resta <= 0)
                break;
            // Fits in an int because it never exceeds resta, which starts at pQuantidade.
            const int quantidade = static_cast<int>(std::min(o.saldo, resta));
            auto mov = std::make_unique<TMovimentacao>();
            mov->setCodigo(0);
            mov->Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
            mov->setCodigoUsuario(pCdUsuario);
            mov->setCodigoLote(pCdLote);
            // Each move takes units out of the origin's picking reservation and puts them into
            // stored stock at the destination address.
            mov->EstoqueOrigem().setCodigo(TEstoqueTipo::ReservaPicking);
            mov->setCodigoEnderecoOrigem(o.codigo);
            mov->setOrigem(QStringLiteral("Reposição: Movimentação para Picking em ") + o.nome);
            mov->EstoqueDestino().setCodigo(TEstoqueTipo::Producao);
            mov->setCodigoEnderecoDestino(pCdEnderecoDestino);
            mov->setDestino(QStringLiteral("Endereço nº: ") + pNmEnderecoDestinoFormatado);
            mov->setQtdMovimentada(quantidade);
            lista.append(mov.get());
            movimentos.push_back(std::move(mov));
            resta -= quantidade;
        }
        // All moves are saved inside this transaction, so an error in any one leaves none
        // recorded.
        TMovimentacao::Salvar(lista);
    });
}
