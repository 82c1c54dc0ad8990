/*
 * Records the item conference of a receiving: lot, segregated and returned quantities per
 * operator, their removal, and the clearing of the whole conference. Each public entry point
 * checks its input and then, inside EmTransacaoParticipante, calls Travar before any write, so two
 * terminals on the same receiving cannot interleave. The Gravar workers are also called directly
 * by code that already holds that guard. When comWith() is true, a single command does the guarded
 * write and its follow-up work and is checked by its scalar result. Otherwise the write is checked
 * by its affected row count, and the other-operator and product-total commands run after it.
 */
#include "entrada.h"

#include "dmprincipal.h"
#include "entradainterno.h"
#include "erros.h"
#include "transacao.h"

using namespace EntradaDetalhe;

// ---------------------------------------------------------------------------
// Conference

void TEntrada::RecusarQuantidade(qint64 pCodigoProduto, const QString &quebra)
{
    // The guarded write touched nothing: say why.
    const TDataPacket produtos = ListarProdutos();
    // The product is looked up in the receiving's current list. If it is still there, the write
    // was refused because the lots would exceed its quantity; if it is gone, it was removed.
    // Either way this method always throws.
    for (int i = 0; i < produtos.quantidade(); ++i) {
        if (produtos.inteiro(i, u"cdProduto") == pCodigoProduto)
            throw EColetor(QStringLiteral("Quantidade do Lote inválida!") + quebra
                           + QStringLiteral("A quantidade total dos Lotes está acima da quantidade do Produto."));
    }
    throw EColetor(QStringLiteral("Produto inválido!") + quebra
                   + QStringLiteral("O produto selecionado foi removido desta Entrada."));
}

// Recomputes the stored totals of one product of this receiving, stamped with today's date and the
// current time. It runs after each write whose own statement did not already carry the totals.
void TEntrada::AtualizarQuantidades(qint64 pCodigoProduto)
{
    TdmEntrada &d = dm();
    d.qryAtualizarQuantidades.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pDtHoje"), hoje())
        .param(QStringLiteral("pHrAgora"), horaAgora())
        .executar();
}

// Zero passes this check, since LocalizarLote confers a newly created lot with 0; only negative
// values are refused, before any transaction opens.
void TEntrada::ConferirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade,
                            TTipoAcao pAcao, int pCdUsuarioAuth)
{
    if (pQuantidade < 0)
        throw EColetor(MsgLoteNegativo);
    EmTransacaoParticipante([&] {
        // The guard comes first inside the transaction, so the write below sees the sums left by
        // any earlier entry on the same receiving.
        Travar();
        GravarLote(pCodigoProduto, pCodigoLote, pCodigoUsuario, pQuantidade, pAcao, pCdUsuarioAuth);
    });
}

void TEntrada::GravarLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade,
                          TTipoAcao pAcao, int pCdUsuarioAuth)
{
    // Repeated here because GravarLote is also reached without ConferirLote, for example from
    // CadastrarLote, which skips the outer check.
    if (pQuantidade < 0)
        throw EColetor(MsgLoteNegativo);
    // The check of the quantity against what is missing and the write are
    // one statement, under the receiving's guard.
    TdmEntrada &d = dm();
    const bool substituir = pAcao == taSubstituir;
    const bool umaInstrucao = comWith();
    // Four commands, chosen by the action (taSubstituir or not) and by comWith(); every variant
    // receives the same eight parameters below.
    TComando &q = umaInstrucao ? (substituir ? d.qryConferirLoteSubstituirPg : d.qryConferirLotePg)
                          : (substituir ? d.qryConferirLoteSubstituir : d.qryConferirLote);
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdLote"), pCodigoLote)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pQtEntrada"), pQuantidade)
        .param(QStringLiteral("pDtHoje"), hoje())
        .param(QStringLiteral("pHrAgora"), horaAgora())
        .param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth);
    if (umaInstrucao) {
        // The other operators' rows and the product totals went with it.
        if (q.escalar(0).toLongLong() != 1)
            RecusarQuantidade(pCodigoProduto, QStringLiteral("\r\n"));
        return;
    }
    // executar returns the affected row count; only exactly one row counts as success, so a
    // guarded write that matched nothing stops before the follow-up commands run.
    if (q.executar() != 1)
        RecusarQuantidade(pCodigoProduto, QStringLiteral("\r\n"));
    // Only on replace, and only after the main write succeeded, does qryConferirLoteOutros run;
    // adding leaves the other operators' rows untouched.
    if (substituir)
        d.qryConferirLoteOutros.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .executar();
    // Totals come last, so they are computed from the rows just written.
    AtualizarQuantidades(pCodigoProduto);
}

void TEntrada::ConferirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                 int pQuantidade, TTipoAcao pAcao)
{
    ConferirMotivo(true, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
}

void TEntrada::ConferirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                 int pQuantidade, TTipoAcao pAcao)
{
    ConferirMotivo(false, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
}

void TEntrada::ConferirMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario,
                              int pCodigoMotivo, int pQuantidade, TTipoAcao pAcao)
{
    // Unlike lots, zero is refused here: a segregated or returned entry needs a positive quantity.
    if (pQuantidade <= 0)
        throw EColetor(MsgLoteSemQuantidade);
    EmTransacaoParticipante([&] {
        Travar();
        GravarMotivo(pSegregado, pCodigoProduto, pCodigoLote, pCodigoUsuario, pCodigoMotivo, pQuantidade, pAcao);
    });
}

void TEntrada::GravarMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario,
                            int pCodigoMotivo, int pQuantidade, TTipoAcao pAcao)
{
    // Repeated because GravarMotivo is also called directly by code that already holds the guard
    // and skips ConferirMotivo.
    if (pQuantidade <= 0)
        throw EColetor(MsgLoteSemQuantidade);
    // The two kinds differ in their texts only by the line break.
    const QString quebra = pSegregado ? QStringLiteral("\r") : QStringLiteral("\r\n");
    const QString campoMotivo = pSegregado ? QStringLiteral("cdSegregadoMotivo") : QStringLiteral("cdDevolucaoMotivo");
    const QString campoQuantidade = pSegregado ? QStringLiteral("qtSegregada") : QStringLiteral("qtDevolvida");
    // Parameter names are built from the column names by prefixing p and upper-casing the first
    // letter. For example, cdSegregadoMotivo becomes pCdSegregadoMotivo and qtDevolvida becomes
    // pQtDevolvida.
    const QString parametroMotivo = QLatin1Char('p') + campoMotivo.at(0).toUpper() + campoMotivo.mid(1);
    const QString parametroQuantidade = QLatin1Char('p') + campoQuantidade.at(0).toUpper() + campoQuantidade.mid(1);

    TdmEntrada &d = dm();
    const bool substituir = pAcao == taSubstituir;
    const bool umaInstrucao = comWith();
    // Without comWith(), one command per kind serves both actions, and the replace case differs
    // only through pCdUsuarioLista and the Outros command below. With comWith(), there are four
    // single-statement commands.
    TComando &q = !umaInstrucao ? (pSegregado ? d.qryConferirSegregado : d.qryConferirDevolucao)
                  : pSegregado ? (substituir ? d.qryConferirSegregadoSubstituirPg : d.qryConferirSegregadoPg)
                               : (substituir ? d.qryConferirDevolucaoSubstituirPg : d.qryConferirDevolucaoPg);
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdLote"), pCodigoLote)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pCdUsuarioLista"), substituir ? 0 : pCodigoUsuario)
        .param(parametroMotivo, pCodigoMotivo)
        .param(parametroQuantidade, pQuantidade);
    if (umaInstrucao) {
        // Only the single-statement forms take today's date and the current time, because they
        // write the product totals themselves.
        q.param(QStringLiteral("pDtHoje"), hoje()).param(QStringLiteral("pHrAgora"), horaAgora());
        if (q.escalar(0).toLongLong() != 1)
            RecusarQuantidade(pCodigoProduto, quebra);
        return;
    }
    if (q.executar() != 1)
        RecusarQuantidade(pCodigoProduto, quebra);
    // The kind's Outros command runs only on replace and after a successful write; it also
    // receives the motivo, along with the lot and user.
    if (substituir)
        (pSegregado ? d.qryConferirSegregadoOutros : d.qryConferirDevolucaoOutros)
            .param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(parametroMotivo, pCodigoMotivo)
            .executar();
    AtualizarQuantidades(pCodigoProduto);
}

// Stores the lot's expiry and minimum-validity dates as yyyy-MM-dd text. It does no quantity check
// and no total refresh.
void TEntrada::ConferirLoteAbaixoValidadeMinima(int pCodigoLote, int pCodigoUsuario, const QDate &pDataVencimento,
                                                const QDate &pDataValidadeMinima)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryConferirLoteAbaixoValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pDtVencimento"), pDataVencimento.toString(QStringLiteral("yyyy-MM-dd")))
            .param(QStringLiteral("pDtValidadeMinima"), pDataValidadeMinima.toString(QStringLiteral("yyyy-MM-dd")))
            .executar();
    });
}

// Removes the user's rows for the lot from the conference table and then from the final table, and
// refreshes the totals. The product code is used only for that refresh.
void TEntrada::ExcluirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario)
{
    EmTransacaoParticipante([&] {
        Travar();
        TdmEntrada &d = dm();
        for (TComando *q : {&d.qryExcluirLoteConferencia, &d.qryExcluirLoteFinal})
            q->param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLote"), pCodigoLote)
                .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
                .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

// Removes one operator's segregated row for a lot and motivo, then recomputes totals in the same
// transaction.
void TEntrada::ExcluirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryExcluirSegregado.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pCdSegregadoMotivo"), pCodigoMotivo)
            .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

// Same as ExcluirSegregado, for returned rows keyed by their own motivo column.
void TEntrada::ExcluirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo)
{
    EmTransacaoParticipante([&] {
        Travar();
        dm().qryExcluirDevolucao.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pCdDevolucaoMotivo"), pCodigoMotivo)
            .executar();
        AtualizarQuantidades(pCodigoProduto);
    });
}

// Public form of Limpar: it takes the guard first, so no conference write can interleave with the
// clearing.
void TEntrada::LimparConferencia()
{
    EmTransacaoParticipante([&] {
        Travar();
        Limpar();
    });
}

void TEntrada::Limpar()
{
    // After a finish (status 2) only the working rows go: the product
    // totals stay as the conference left them.
    TdmEntrada &d = dm();
    // All five commands are keyed only by the receiving, so every operator's rows go at once,
    // whatever the user.
    for (TComando *q : {&d.qryLimparConferenciaLote, &d.qryLimparConferenciaSegregado, &d.qryLimparConferenciaDevolucao,
                        &d.qryLimparValidadeMinimaAberta, &d.qryZerarProdutosAberta})
        q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
}
