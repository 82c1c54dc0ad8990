#include "produtoean.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "transacao.h"

namespace {
TdmProdutoEAN &dmProdutoEAN()
{
    return Modulo<TdmProdutoEAN>();
}

// A new code refused by the key (a row written by another program) is
// tried again with the next one.
constexpr int TentativasCodigo = 5;
} // namespace

TDataPacket TProdutoEAN::ListarEANs(qint64 pCodigoProduto)
{
    auto &q = dmProdutoEAN().qryListarEANs;
    q.param(QStringLiteral("pCdProduto"), pCodigoProduto);
    return q.abrir();
}

void TProdutoEAN::Excluir(int pCodigo)
{
    auto &q = dmProdutoEAN().qryExcluir;
    q.param(QStringLiteral("pCdEAN"), pCodigo);
    q.executar();
}

void TProdutoEAN::ValidarEAN()
{
    if (FCodigo < 0)
        throw EColetor(QStringLiteral("Código EAN inválido!"));
    FEAN = RemoveSpaces(FEAN);
    if (FEAN.isEmpty())
        throw EColetor(QStringLiteral("Informe o EAN do produto!"));
    // The column holds 50 characters on both engines.
    if (FEAN.size() > TamanhoEAN)
        throw EColetor(QStringLiteral("Código EAN inválido!\rO EAN pode ter no máximo %1 caracteres.").arg(TamanhoEAN));
    if (TemCaracterControle(FEAN))
        throw EColetor(QStringLiteral("Código EAN inválido!\rO EAN informado tem caracteres não permitidos."));
    if (FQuantidade <= 0)
        throw EColetor(QStringLiteral("Quantidade vinculada ao EAN inválida!"));

    // Only EANs count: a product code equal to the text is no conflict.
    auto &q = dmProdutoEAN().qryValidarEAN;
    q.param(QStringLiteral("pNmEAN"), FEAN)
        .param(QStringLiteral("pCdEAN"), FCodigo)
        .param(QStringLiteral("pCdProduto"), FCodigoProduto);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return;
    const qint64 produto = p.inteiro(0, u"cdProduto");
    if (produto != FCodigoProduto)
        throw EColetor(QStringLiteral("O EAN informado está vinculado a outro produto.\r\rCódigo: ")
                       + QString::number(produto) + QStringLiteral("\r") + QStringLiteral("Produto: ")
                       + p.texto(0, u"nmProduto"));
    throw EColetor(QStringLiteral("Código EAN já cadastrado para este produto!"));
}

int TProdutoEAN::Gravar()
{
    auto &dm = dmProdutoEAN();
    // A new code first: its counter row serialises the savers, so the
    // clearing below also sees a main EAN another terminal just added.
    const int codigo = FCodigo != 0 ? FCodigo
                                    : static_cast<int>(dm.qryProximoCodigo.escalar(0).toLongLong());
    if (FPrincipal) {
        dm.qryDesmarcarPrincipal.param(QStringLiteral("pCdProduto"), FCodigoProduto);
        dm.qryDesmarcarPrincipal.executar();
    }
    if (FCodigo != 0) {
        dm.qryAlterar.param(QStringLiteral("pCdEAN"), codigo)
            .param(QStringLiteral("pNmEAN"), FEAN)
            .param(QStringLiteral("pPrincipal"), FPrincipal ? 1 : 0)
            .param(QStringLiteral("pQtEAN"), FQuantidade);
        dm.qryAlterar.executar();
        return codigo;
    }
    dm.qryInserir.param(QStringLiteral("pCdEAN"), codigo)
        .param(QStringLiteral("pCdProduto"), FCodigoProduto)
        .param(QStringLiteral("pNmEAN"), FEAN)
        .param(QStringLiteral("pPrincipal"), FPrincipal ? 1 : 0)
        .param(QStringLiteral("pQtEAN"), FQuantidade);
    dm.qryInserir.executar();
    return codigo;
}

void TProdutoEAN::Salvar()
{
    auto gravar = [&] {
        dmProdutoEAN().qryTravar.executar();
        ValidarEAN();
        return Gravar();
    };
    if (SessaoAtual().emTransacao()) {
        // Joining: a refused code undoes the caller's work, which is the
        // caller's to run again.
        FCodigo = EmTransacaoParticipante(gravar);
        return;
    }
    for (int tentativa = 1;; ++tentativa) {
        try {
            FCodigo = EmTransacaoPropria(gravar);
            return;
        } catch (const EBancoDados &e) {
            if (!e.duplicidade() || tentativa >= TentativasCodigo)
                throw;
        }
    }
}
