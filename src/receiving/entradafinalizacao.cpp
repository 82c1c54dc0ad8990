#include "entrada.h"

#include "dmprincipal.h"
#include "entradainterno.h"
#include "erros.h"
#include "segregadomotivo.h"
#include "historico.h"
#include "logwms.h"
#include "movimentacao.h"
#include "transacao.h"

#include <QMap>

#include <memory>
#include <vector>

using namespace EntradaDetalhe;

namespace {
// The rows of what a finish books (qryListarMovimentos), by nrTipo.
enum TTipoLinha { tlProduto = 0, tlLote = 1, tlSegregado = 2, tlDevolvido = 3 };

// Stock kinds whose goods are conferred as lot quantities (a segregated
// receiving confers them as segregated rows).
bool conferePorLote(int estoque)
{
    return estoque == TEstoqueTipo::Espera || estoque == TEstoqueTipo::CrossDocking
        || estoque == TEstoqueTipo::PickingDevLoja;
}

// An invoiced lot that is not registered, and a product without invoiced
// lots: a receiving without item conference cannot book them.
[[noreturn]] void recusarLoteSemCadastro(const QString &lote, qint64 produto)
{
    throw EColetor(QStringLiteral("Lote não cadastrado!\rO Lote %1 do Produto %2 não está cadastrado.")
                       .arg(lote, QString::number(produto)));
}

[[noreturn]] void recusarSemLotes(qint64 produto)
{
    throw EColetor(QStringLiteral("Produto sem Lotes na Nota Fiscal!\rO Produto %1 não tem lotes faturados nesta Entrada.")
                       .arg(produto));
}
} // namespace

void spProcessarEntradasRetorno(int pCdEntrada, int pCdUsuario)
{
    auto &q = dm().qryProcessarEntradasRetorno;
    q.param(QStringLiteral("pCdEntrada"), pCdEntrada).param(QStringLiteral("pCdUsuario"), pCdUsuario);
    q.executar();
}

// ---------------------------------------------------------------------------
// Finishing

void TEntrada::Salvar(THistorico &pHistorico)
{
    const int usuario = pHistorico.CodigoUsuario();
    const QString descricao = QStringLiteral("TEntrada.Salvar");
    // The finish's log lines go to the database together at its end.
    TLogWMSLote lote;
    TLogWMS::RegistrarLogInicioMetodo(descricao, QStringLiteral("CdEntrada: ") + QString::number(FCodigo), usuario);
    try {
        EmTransacaoPropria([&] {
            // First of all: a second terminal finishing the same receiving
            // waits here and is then refused, so the goods are booked once.
            Travar();
            // A type chosen on the screen (same stock kind) is stored with
            // the finish, or not at all.
            if (Tipo() && Tipo()->Codigo() != FCodigoTipoGravado)
                GravarTipo(Tipo()->Codigo());
            SalvarProdutos(usuario, ValidarDados(usuario));
            Concluir(usuario);
            pHistorico.setCodigoRegistro(FCodigo);
            pHistorico.setObservacao(QStringLiteral("Registro de Entrada"));
            pHistorico.Salvar();
        });
    } catch (const EColetor &e) {
        TLogWMS::RegistrarLogExcecao(descricao, e.mensagem(), usuario);
        throw;
    }
    if (Tipo())
        FCodigoTipoGravado = Tipo()->Codigo();
    FStatus->setCodigo(TEntradaStatus::Conferida);
    FImpressao->setCodigo(TImpressaoStatus::AguardandoImpressao);
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), usuario);
}

TDataPacket TEntrada::ValidarDados(int pCodigoUsuario)
{
    TDataPacket movimentos;
    const QString descricao = QStringLiteral("TEntrada.ValidarDados");
    TEntradaTipo *tipo = Tipo();
    if (!tipo)
        throw EColetor(QStringLiteral("Tipo de Entrada não encontrado!"));
    const int conferencia = tipo->TipoConferencia().Codigo();
    const int estoque = tipo->Estoque().Codigo();
    TLogWMS::RegistrarLogInicioMetodo(descricao,
                                      QStringLiteral("Self.Tipo.TipoConferencia.Codigo = %1\r\nSelf.Tipo.Estoque.Codigo = %2")
                                          .arg(conferencia)
                                          .arg(estoque),
                                      pCodigoUsuario);
    if (conferencia != TEntradaTipoConferencia::SemConferencia) {
        TLogWMS::RegistrarLog(descricao, QStringLiteral("Self.Tipo.TipoConferencia.Codigo <> 3"), pCodigoUsuario);
        // What the finish books comes with the products' divergence: one read.
        movimentos = ListarMovimentos();
        bool divergente = false;
        for (int i = 0; i < movimentos.quantidade() && !divergente; ++i)
            divergente = movimentos.inteiro(i, u"nrTipo") == tlProduto && movimentos.inteiro(i, u"qtMovimento") != 0;
        if (divergente) {
            TLogWMS::RegistrarLog(descricao, QStringLiteral("vlProdutos.IsEmpty = False"), pCodigoUsuario);
            throw EColetor(QStringLiteral(
                "Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada"));
        }
        TLogWMS::RegistrarLog(descricao, QStringLiteral("else, vlProdutos.IsEmpty <> False"), pCodigoUsuario);
    }
    if (estoque == TEstoqueTipo::PickingDevLoja) {
        auto &q = dm().qryProdutosSemPicking;
        q.param(QStringLiteral("pCdEntrada"), FCodigo);
        if (!q.abrir().vazio())
            throw EColetor(QStringLiteral("Produtos sem Endereço de Picking."));
    }
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), pCodigoUsuario);
    return movimentos;
}

TDataPacket TEntrada::ListarMovimentos()
{
    auto &q = dm().qryListarMovimentos;
    q.param(QStringLiteral("pCdEntrada"), FCodigo);
    return q.abrir();
}

void TEntrada::SalvarProdutos(int pCodigoUsuario, TDataPacket pMovimentos)
{
    const int estoque = Tipo()->Estoque().Codigo();
    if (Tipo()->TipoConferencia().Codigo() == TEntradaTipoConferencia::SemConferencia) {
        // The invoiced lots are conferred first; the movements then read
        // what that wrote.
        if (comWith() && (conferePorLote(estoque) || estoque == TEstoqueTipo::Segregado)) {
            ConferirFaturadosPg(pCodigoUsuario);
        } else {
            // Product by product. What a product's conference reads is its
            // own: read once for all of them.
            const TDataPacket antes = ListarMovimentos();
            auto &q = dm().qryListarLotesFaturados;
            q.param(QStringLiteral("pCdEntrada"), FCodigo);
            const TDataPacket faturados = q.abrir();
            for (int i = 0; i < antes.quantidade(); ++i) {
                if (antes.inteiro(i, u"nrTipo") == tlProduto)
                    ConferirFaturados(antes.inteiro(i, u"cdProduto"), pCodigoUsuario, faturados, antes);
            }
        }
        pMovimentos = ListarMovimentos();
    } else if (pMovimentos.campos().isEmpty()) {
        pMovimentos = ListarMovimentos();
    }
    SalvarMovimentos(pCodigoUsuario, pMovimentos);
}

void TEntrada::SalvarLinhasFinais()
{
    // Once for the receiving, not per product: each product's movements
    // read only its own lots, so the order does not change what they see.
    TdmEntrada &d = dm();
    for (TComando *q : {&d.qrySalvarLoteExcluir, &d.qrySalvarLoteCopiar, &d.qrySalvarSegregadoExcluir,
                        &d.qrySalvarSegregadoCopiar, &d.qrySalvarDevolucaoExcluir, &d.qrySalvarDevolucaoCopiar})
        q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
}

void TEntrada::ConferirFaturadosPg(int pCodigoUsuario)
{
    // One statement for every lot (see qryConferirFaturadosPg); what it
    // found is then told as the product-by-product path would tell it, and
    // it wrote nothing unless every check passed.
    const bool segregado = Tipo()->Estoque().Codigo() == TEstoqueTipo::Segregado;
    auto &q = segregado ? dm().qryConferirFaturadosSegregadoPg : dm().qryConferirFaturadosPg;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario)
        .param(QStringLiteral("pDtHoje"), hoje())
        .param(QStringLiteral("pHrAgora"), horaAgora());
    if (segregado)
        q.param(QStringLiteral("pCdSegregadoMotivo"), FMotivoSegregado ? FMotivoSegregado->Codigo() : 0);
    const TDataPacket lotes = q.abrir();
    qint64 produto = -1;
    for (int i = 0; i < lotes.quantidade(); ++i) {
        const qint64 codigo = lotes.inteiro(i, u"cdProduto");
        if (codigo != produto) {
            produto = codigo;
            if (!EhNulo(lotes.valor(i, u"nmLoteSemCadastro")))
                recusarLoteSemCadastro(lotes.texto(i, u"nmLoteSemCadastro"), codigo);
            if (lotes.inteiro(i, u"nrFaturados") == 0)
                recusarSemLotes(codigo);
        }
        if (segregado && lotes.inteiro(i, u"qtLote") <= 0)
            throw EColetor(MsgLoteSemQuantidade);
        if (lotes.inteiro(i, u"qtLote") < 0)
            throw EColetor(MsgLoteNegativo);
        if (lotes.inteiro(i, u"flCabe") != 1)
            RecusarQuantidade(codigo, segregado ? QStringLiteral("\r") : QStringLiteral("\r\n"));
    }
}

void TEntrada::ConferirFaturados(qint64 pCodigoProduto, int pCodigoUsuario, const TDataPacket &pFaturados,
                                 const TDataPacket &pMovimentos)
{
    // Every invoiced lot is booked with its invoiced quantity; a lot that
    // holds conference rows without an invoice line gets 0.
    QMap<int, int> quantidades;
    for (int i = 0; i < pMovimentos.quantidade(); ++i) {
        if (pMovimentos.inteiro(i, u"nrTipo") == tlLote && pMovimentos.inteiro(i, u"cdProduto") == pCodigoProduto)
            quantidades.insert(static_cast<int>(pMovimentos.inteiro(i, u"cdLote")), 0);
    }
    bool faturado = false;
    for (int i = 0; i < pFaturados.quantidade(); ++i) {
        if (pFaturados.inteiro(i, u"cdProduto") != pCodigoProduto)
            continue;
        faturado = true;
        if (EhNulo(pFaturados.valor(i, u"cdLote")))
            recusarLoteSemCadastro(pFaturados.texto(i, u"nmLote"), pCodigoProduto);
        quantidades.insert(static_cast<int>(pFaturados.inteiro(i, u"cdLote")),
                           static_cast<int>(pFaturados.inteiro(i, u"qtNotaFiscal")));
    }
    if (!faturado)
        recusarSemLotes(pCodigoProduto);
    const int estoque = Tipo()->Estoque().Codigo();
    const int motivo = FMotivoSegregado ? FMotivoSegregado->Codigo() : 0;
    for (auto it = quantidades.cbegin(); it != quantidades.cend(); ++it) {
        if (conferePorLote(estoque))
            GravarLote(pCodigoProduto, it.key(), pCodigoUsuario, it.value(), taSubstituir, 0);
        else if (estoque == TEstoqueTipo::Segregado)
            GravarMotivo(true, pCodigoProduto, it.key(), pCodigoUsuario, motivo, it.value(), taSubstituir);
    }
}

namespace {
// The product's picking address, read with the finish's rows.
struct TPicking
{
    int codigo = 0;
    QString nome;
};

TPicking pickingObrigatorio(const TDataPacket &p, int i)
{
    const TPicking picking{static_cast<int>(p.inteiro(i, u"cdEnderecoPicking")), p.texto(i, u"nmEnderecoPicking")};
    if (picking.codigo <= 0)
        throw EColetor(QStringLiteral("Produtos sem Endereço de Picking."));
    return picking;
}

// Where the goods of a receiving of the stock kind stand once entered, and
// where its segregated and returned parts leave from (a segregated
// receiving's goods wait in the waiting area too): kind and text; kind 0
// without text for a kind that names no such place.
struct TLugar
{
    int tipo = TEstoqueTipo::Nenhum;
    QString texto;
};

TLugar lugarDaEntrada(int estoque)
{
    switch (estoque) {
    case TEstoqueTipo::Espera:
    case TEstoqueTipo::Segregado:
        return {TEstoqueTipo::Espera, QStringLiteral("Área de Espera")};
    case TEstoqueTipo::CrossDocking:
        return {TEstoqueTipo::CrossDocking, QStringLiteral("Cross Docking")};
    default:
        return {};
    }
}

} // namespace

void TEntrada::SalvarMovimentos(int pCodigoUsuario, const TDataPacket &pMovimentos)
{
    // Everything conferred of a lot first enters the receiving's stock
    // place; the segregated and returned parts then leave it again.
    const int estoque = Tipo()->Estoque().Codigo();
    std::vector<std::unique_ptr<TMovimentacao>> movimentos;
    for (int i = 0; i < pMovimentos.quantidade(); ++i) {
        const int linha = static_cast<int>(pMovimentos.inteiro(i, u"nrTipo"));
        const int quantidade = static_cast<int>(pMovimentos.inteiro(i, u"qtMovimento"));
        if (linha == tlProduto || quantidade <= 0)
            continue;
        TMovimentacao &mov = *movimentos.emplace_back(std::make_unique<TMovimentacao>());
        mov.setCodigoLote(static_cast<int>(pMovimentos.inteiro(i, u"cdLote")));
        mov.setCodigoUsuario(pCodigoUsuario);
        mov.setQtdMovimentada(quantidade);
        if (linha == tlLote) {
            mov.Tipo().setCodigo(TMovimentacaoTipo::Entrada);
            mov.EstoqueOrigem().setCodigo(TEstoqueTipo::Nenhum);
            mov.setOrigem(QStringLiteral("Entrada n.: ") + QString::number(FCodigo));
            if (estoque == TEstoqueTipo::PickingDevLoja) {
                const TPicking picking = pickingObrigatorio(pMovimentos, i);
                mov.EstoqueDestino().setCodigo(TEstoqueTipo::PickingDevLoja);
                mov.setCodigoEnderecoDestino(picking.codigo);
                mov.setDestino(QStringLiteral("Picking(Dev Loja) ") + picking.nome);
            } else {
                const TLugar lugar = lugarDaEntrada(estoque);
                mov.EstoqueDestino().setCodigo(lugar.tipo);
                mov.setDestino(lugar.texto);
            }
        } else {
            const bool segregado = linha == tlSegregado;
            mov.Tipo().setCodigo(TMovimentacaoTipo::Saida);
            mov.setCodigoMotivo(static_cast<int>(pMovimentos.inteiro(i, u"cdMotivo")));
            const TLugar lugar = lugarDaEntrada(estoque);
            mov.EstoqueOrigem().setCodigo(lugar.tipo);
            mov.setOrigem(lugar.texto);
            if (estoque == TEstoqueTipo::PickingDevLoja) {
                // The picking address goes in the destination address, where
                // the movement model reads the origin of kind 6.
                const TPicking picking = pickingObrigatorio(pMovimentos, i);
                mov.EstoqueOrigem().setCodigo(TEstoqueTipo::PickingDevLoja);
                mov.setCodigoEnderecoDestino(picking.codigo);
                mov.setOrigem(segregado ? QStringLiteral("Picking") : QStringLiteral("Picking (Dev Loja) ") + picking.nome);
            }
            mov.EstoqueDestino().setCodigo(segregado ? TEstoqueTipo::Segregado : TEstoqueTipo::Nenhum);
            mov.setDestino(segregado ? QStringLiteral("Segregado") : QStringLiteral("Devolução"));
        }
    }
    // All of them together: a fixed number of statements whatever the lines.
    QList<TMovimentacao *> lista;
    for (const auto &m : movimentos)
        lista.append(m.get());
    TMovimentacao::Salvar(lista);
}

void TEntrada::Concluir(int pCodigoUsuario)
{
    TdmEntrada &d = dm();
    // On PostgreSQL one statement does all of this (see SalvarEntrada).
    const bool umaInstrucao = comWith();
    if (!umaInstrucao)
        SalvarLinhasFinais();
    SalvarEntrada(pCodigoUsuario, umaInstrucao);
    if (umaInstrucao)
        return;
    d.qryLimparLotesValidadeMinima.param(QStringLiteral("pCdEntrada"), FCodigo).executar();
    // The working rows go; what Limpar does besides touches only an open
    // receiving, and this one is finished now.
    for (TComando *q :
         {&d.qryLimparConferenciaLote, &d.qryLimparConferenciaSegregado, &d.qryLimparConferenciaDevolucao})
        q->param(QStringLiteral("pCdEntrada"), FCodigo).executar();
}

void TEntrada::SalvarEntrada(int pCodigoUsuario, bool pComWith)
{
    const QString descricao = QStringLiteral("TEntrada.SalvarEntrada");
    TLogWMS::RegistrarLogInicioMetodo(descricao,
                                      QStringLiteral("Self.Codigo = %1\r\nSelf.Tipo.Codigo = %2\r\npCodigoUsuario = %3")
                                          .arg(FCodigo)
                                          .arg(Tipo()->Codigo())
                                          .arg(pCodigoUsuario),
                                      pCodigoUsuario);
    TdmEntrada &d = dm();
    TComando &q = pComWith ? d.qryConcluirEntradaPg : d.qrySalvarEntrada;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdEntradaTipo"), Tipo()->Codigo())
        .param(QStringLiteral("pCdEntradaStatus"), TEntradaStatus::Conferida)
        .param(QStringLiteral("pCdSegregadoMotivo"), FMotivoSegregado ? FMotivoSegregado->Codigo() : 0);
    if (pComWith) {
        // The final rows, the hand-off and the clean-up go with the row.
        q.param(QStringLiteral("pCdUsuario"), pCodigoUsuario).abrir();
    } else {
        q.executar();
        d.qryIntegracaoEntradaRetorno.param(QStringLiteral("pCdEntrada"), FCodigo).executar();
        spProcessarEntradasRetorno(FCodigo, pCodigoUsuario);
    }
    TLogWMS::RegistrarLogFimMetodo(descricao, QString(), pCodigoUsuario);
}
