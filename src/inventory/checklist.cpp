// The stock checklists: their lists, the product lookup and the saves.
#include "inventario.h"

#include "dminventario.h"
#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "transacao.h"
#include "validacao.h"

namespace {
const QString MsgCheckListEncerrado =
    QStringLiteral("Operação cancelada!\rEste CheckList já foi finalizado ou cancelado.");
} // namespace

TDataPacket TInventario::ConfChecklist(int pStatus)
{
    auto &q = dmInventario().qryConfCheckList;
    // A plain status lists only that status, and status + 10 lists every status up to it: 11 gives
    // open (0) and conferring (1) checklists, and 13 gives all four.
    q.param(QStringLiteral("pStatus"), pStatus);
    return q.abrir();
}

TDataPacket TInventario::ConfChecklistProd(int pIdCheckList, const QString &pTipo)
{
    auto &q = dmInventario().qryConfCheckListProd;
    // pTipo 'P' sorts by product before address; any other value sorts by address first.
    q.param(QStringLiteral("pIdCheckList"), pIdCheckList).param(QStringLiteral("pTipo"), pTipo);
    return q.abrir();
}

TDataPacket TInventario::PesqProdCheckList(const QString &pCdProduto, const QString &pEan,
                                           const QString &pLocalizacao, int pIdCheckList)
{
    // The EAN is tried only when the code resolves to 0 and differs from it, so the same text is
    // never looked up twice. A product that neither resolves leaves 0 as the parameter.
    qint64 produto = ResolverProduto(pCdProduto);
    if (produto == 0 && pEan != pCdProduto)
        produto = ResolverProduto(pEan);
    auto &q = dmInventario().qryPesqProdCheckList;
    // Spaces are removed from the address, which this query compares with "=" rather than like.
    q.param(QStringLiteral("pCdProduto"), produto)
        .param(QStringLiteral("pLocalizacao"), RemoveSpaces(pLocalizacao))
        .param(QStringLiteral("pIdCheckList"), pIdCheckList);
    return q.abrir();
}

bool TInventario::SaveCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdLote, int pCdEndereco,
                                    qlonglong pQtdContagem, int pCdUsuario, const QDateTime &pDataHora)
{
    // The quantity is checked before any statement, so a value outside 0..MaxInteiro32 writes
    // nothing and leaves the caller's transaction untouched.
    ValidarFaixa(pQtdContagem, 0, MaxInteiro32, MsgQuantidadeCheckList);
    EmTransacaoParticipante([&] {
        auto &d = dmInventario();
        // The update moves the checklist to status 1 and reports the rows it touched; 0 means the
        // checklist is finalized, cancelled or absent.
        d.qryCheckListConferindo.param(QStringLiteral("pIdCheckList"), pIdCheckList);
        if (d.qryCheckListConferindo.executar() == 0) {
            // Rolling back with the message marks the caller's transaction as lost, so
            // SalvarCheckList's confirmar and any later line fail with this same message instead
            // of writing outside the transaction.
            if (SessaoAtual().emTransacao())
                dmPrincipal->desfazerTransacao(MsgCheckListEncerrado);
            throw EColetor(MsgCheckListEncerrado);
        }
        d.qrySaveCheckListProd.param(QStringLiteral("pIdCheckList"), pIdCheckList)
            .param(QStringLiteral("pCdProduto"), pCdProduto)
            .param(QStringLiteral("pCdLote"), pCdLote)
            .param(QStringLiteral("pCdEndereco"), pCdEndereco)
            .param(QStringLiteral("pQtdContagem"), pQtdContagem)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario)
            .param(QStringLiteral("pDataHora"), pDataHora.isValid() ? QVariant(pDataHora) : QVariant());
        d.qrySaveCheckListProd.executar();
    });
    // Always returns true; every failure arrives as an exception.
    return true;
}

void TInventario::SalvarCheckList(int pIdCheckList, const QList<TCheckListLinha> &pLinhas, int pCdUsuario)
{
    // Every line is validated before the transaction opens, so one bad quantity refuses the whole
    // list.
    for (const TCheckListLinha &l : pLinhas)
        ValidarFaixa(l.QtdContagem, 0, MaxInteiro32, MsgQuantidadeCheckList);
    // Each SaveCheckListProd joins this single owning transaction. A contention retry therefore
    // reruns every line, not only the one that failed.
    EmTransacaoPropria([&] {
        for (const TCheckListLinha &l : pLinhas)
            SaveCheckListProd(pIdCheckList, l.CdProduto, l.CdLote, l.CdEndereco, l.QtdContagem, pCdUsuario,
                              l.DataHora);
    });
}

bool TInventario::ZerarCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdEndereco, int pCdUsuario)
{
    // Neither a product nor an address would zero the whole checklist.
    if (pCdProduto == 0 && pCdEndereco == 0)
        return false;
    // In the update, 0 matches any value: product 5 with address 0 zeroes product 5 at every
    // address of the checklist.
    EmTransacaoPropria([&] {
        auto &d = dmInventario();
        d.qryCheckListConferindo.param(QStringLiteral("pIdCheckList"), pIdCheckList);
        // This is an owning transaction, so throwing here rolls it back with no lost-transaction
        // marking.
        if (d.qryCheckListConferindo.executar() == 0)
            throw EColetor(MsgCheckListEncerrado);
        d.qryZerarCheckListProd.param(QStringLiteral("pIdCheckList"), pIdCheckList)
            .param(QStringLiteral("pCdProduto"), pCdProduto)
            .param(QStringLiteral("pCdEndereco"), pCdEndereco)
            .param(QStringLiteral("pCdUsuario"), pCdUsuario);
        d.qryZerarCheckListProd.executar();
    });
    return true;
}
