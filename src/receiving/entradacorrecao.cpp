/*
 * Corrects a receiving's lots and segregated rows during conference. It adds segregated quantity,
 * finds or creates the lot an operator names, renames or merges a lot, and registers a new lot for
 * conference. The writes run inside EmTransacaoParticipante under Travar and reuse the conference
 * workers (ConferirLote, GravarLote, RecusarQuantidade, AtualizarQuantidades), so the quantity
 * checks and totals are shared. LocalizarLote and LoteGerado hand back TLote objects owned by the
 * caller.
 */
#include "entrada.h"

#include "dmprincipal.h"
#include "entradainterno.h"
#include "erros.h"
#include "helpers.h"
#include "lote.h"
#include "plataforma.h"
#include "produto.h"
#include "transacao.h"
#include "validacao.h"

using namespace EntradaDetalhe;

// ---------------------------------------------------------------------------
// Lot and segregated corrections

void TEntrada::AcrescentarSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                                    int pQuantidade)
{
    // Zero and negative are refused before any transaction opens.
    if (pQuantidade <= 0)
        throw EColetor(MsgLoteSemQuantidade);
    EmTransacaoParticipante([&] {
        // Under the guard: a second entry waits for the first one's sum,
        // which the write reads itself.
        Travar();
        TdmEntrada &d = dm();
        // On PostgreSQL the product totals go with the row (one statement).
        const bool umaInstrucao = comWith();
        TComando &q = umaInstrucao ? d.qryAcrescentarSegregadoPg : d.qryAcrescentarSegregado;
        q.param(QStringLiteral("pCdEntrada"), FCodigo)
            .param(QStringLiteral("pCdProduto"), pCodigoProduto)
            .param(QStringLiteral("pCdLote"), pCodigoLote)
            .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
            .param(QStringLiteral("pCdUsuarioLista"), pCodigoUsuario)
            .param(QStringLiteral("pCdSegregadoMotivo"), pCodigoMotivo)
            .param(QStringLiteral("pQtSegregada"), pQuantidade);
        if (umaInstrucao)
            q.param(QStringLiteral("pDtHoje"), hoje()).param(QStringLiteral("pHrAgora"), horaAgora());
        // Too much for the product or for 32 bits: the same message.
        if ((umaInstrucao ? q.escalar(0).toLongLong() : q.executar()) != 1)
            RecusarQuantidade(pCodigoProduto, QStringLiteral("\r"));
        // The single statement already wrote the totals, so only the plain path recomputes them.
        if (!umaInstrucao)
            AtualizarQuantidades(pCodigoProduto);
    });
}

std::unique_ptr<TLote> TEntrada::LocalizarLote(TProduto &pProduto, int pCodigoUsuario, const QString &pLote,
                                               const QString &pDataVencimento)
{
    // Control codes 2 and 3 identify lots by expiry. The typed date is parsed and turned into
    // six-digit yyMMdd text, which is compared with nmLote; any other control compares the trimmed
    // lot text.
    const int controle = pProduto.Controle().Codigo();
    const QString nome = controle == 2 || controle == 3
                             ? ParseDate(pDataVencimento, QStringLiteral("Data de Vencimento"))
                                   .toString(QStringLiteral("yyMMdd"))
                             : pLote.trimmed();
    // The first row whose nmLote equals the name exactly is returned. Lote and LoteAntigo both
    // start as that name, and the product is fetched again by its code.
    const TDataPacket lotes = ListarLotes(pProduto.Codigo(), 0);
    for (int i = 0; i < lotes.quantidade(); ++i) {
        if (lotes.texto(i, u"nmLote") != nome)
            continue;
        auto lote = std::make_unique<TLote>();
        lote->setCodigo(static_cast<int>(lotes.inteiro(i, u"cdLote")));
        lote->setLote(nome);
        lote->setLoteAntigo(nome);
        lote->setDataFabricacao(lotes.dataHora(i, u"dtFabricacao").date());
        lote->setDataVencimento(lotes.dataHora(i, u"dtVencimento").date());
        lote->setProduto(TProduto::PegarProduto(QString::number(pProduto.Codigo())));
        return lote;
    }
    // Only control 3 may create a missing lot; every other control throws here.
    if (controle != 3)
        throw EColetor(QStringLiteral("Lote inválido!\rO Lote informado não faz parte desta Entrada ou foi removido."));

    // The new lot is the one LoteGerado builds, named by its own expiry. It is saved and conferred
    // with quantity 0 in one transaction, and ConferirLote takes the guard.
    auto lote = TEntrada::LoteGerado(pProduto.Codigo());
    EmTransacaoParticipante([&] {
        lote->Salvar();
        ConferirLote(pProduto.Codigo(), lote->Codigo(), pCodigoUsuario, 0, taSomar, 0);
    });
    return lote;
}

void TEntrada::UpdConferenciaLote(TLote &pLote, int pCdUsuarioAuth)
{
    const int antigo = pLote.Codigo();
    EmTransacaoParticipante([&] {
        Travar();
        TdmEntrada &d = dm();
        d.qryCodigoLoteNome.param(QStringLiteral("pCdProduto"), pLote.CodigoProduto())
            .param(QStringLiteral("pNmLote"), RemoveSpaces(pLote.Lote()));
        // Looks up an existing lot of the same product whose name matches the typed one with
        // spaces removed. A result of 0, or an unsaved lot with code 0, skips the merge.
        const int novo = static_cast<int>(d.qryCodigoLoteNome.escalar(0).toLongLong());
        // Merge only when both codes are real and differ, so the old lot's rows are folded into
        // the lot that already has the name.
        if (antigo > 0 && novo > 0 && novo != antigo) {
            // Nine commands in a fixed order, three per kind (lot, segregated, returned), each
            // given the receiving and both codes.
            for (TComando *q : {&d.qryJuntarLote, &d.qryDescartarLoteJunto, &d.qryMoverLote, &d.qryJuntarSegregado,
                                &d.qryDescartarSegregadoJunto, &d.qryMoverSegregado, &d.qryJuntarDevolucao,
                                &d.qryDescartarDevolucaoJunto, &d.qryMoverDevolucao}) {
                q->param(QStringLiteral("pCdEntrada"), FCodigo)
                    .param(QStringLiteral("pCdLoteAntigo"), antigo)
                    .param(QStringLiteral("pCdLoteNovo"), novo);
                // Only the lot join and the lot move also record the authorizing user.
                if (q == &d.qryJuntarLote || q == &d.qryMoverLote)
                    q->param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth);
                q->executar();
            }
            // Minimum-validity rows are joined onto the new lot first; then whatever the old lot
            // still holds is removed.
            d.qryJuntarValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLoteAntigo"), antigo)
                .param(QStringLiteral("pCdLoteNovo"), novo)
                .executar();
            d.qryDescartarValidadeMinimaAntiga.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLoteAntigo"), antigo)
                .executar();
            // The lot is still saved after a merge, and the return skips the authorization below.
            pLote.Salvar();
            return;
        }
        pLote.Salvar();
        // Authorization is recorded only when a user was given, using the lot code as it stands
        // after Salvar.
        if (pCdUsuarioAuth != 0)
            d.qryAutorizarLote.param(QStringLiteral("pCdEntrada"), FCodigo)
                .param(QStringLiteral("pCdLote"), pLote.Codigo())
                .param(QStringLiteral("pCdUsuarioAuth"), pCdUsuarioAuth)
                .executar();
    });
}

void TEntrada::CadastrarLote(TLote &pLote, int pCodigoUsuario, int pCdUsuarioAuth)
{
    EmTransacaoParticipante([&] {
        Travar();
        // Saving comes before GravarLote, so the conference row gets the code the lot has after
        // Salvar; quantity 0 with taSomar registers the lot without counting anything.
        pLote.Salvar();
        GravarLote(pLote.CodigoProduto(), pLote.Codigo(), pCodigoUsuario, 0, taSomar, pCdUsuarioAuth);
    });
}

// Builds the lot only; it is neither saved nor conferred here. For a lot made today, the expiry is
// 120 months later, written as yyMMdd.
std::unique_ptr<TLote> TEntrada::LoteGerado(int pCdProduto)
{
    // Ten years ahead, named by its expiry.
    const QDateTime agora = TPlataforma::atual().agora();
    auto lote = std::make_unique<TLote>();
    lote->setCodigo(0);
    lote->setDataFabricacao(agora.date());
    lote->setDataVencimento(agora.date().addMonths(120));
    lote->setLote(lote->DataVencimento().toString(QStringLiteral("yyMMdd")));
    lote->setProduto(TProduto::PegarProduto(QString::number(pCdProduto)));
    return lote;
}
