/*
 * Loads, validates and saves lots of a product through the TdmLote queries. Validar normalises the
 * number and may make the object take the code of a lot of the same product that already has that
 * number. Gravar looks up the old and new numbers before writing anything, records the stock
 * adjustment, and then inserts, updates the dates or renames. Salvar runs Gravar in the caller's
 * open transaction or in one of its own, and retries on duplicate keys only in its own. Alterar
 * uses Validar's change of code to refuse a correction that collides with another lot.
 */
#include "lote.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "plataforma.h"
#include "transacao.h"

namespace {
TdmLote &dmLote()
{
    return Modulo<TdmLote>();
}

const QString &falhaGravar()
{
    static const QString texto = QStringLiteral("Não foi possível Alterar o Lote!!!");
    return texto;
}

// A date not given is stored as NULL.
QVariant data(const QDate &d)
{
    // An invalid or default QDate becomes a null QVariant, so the date column is written as NULL.
    return d.isValid() ? QVariant(d) : QVariant();
}

// The lot number column keeps 50 characters.
constexpr int TamanhoLote = 50;

// A new code refused by the key (a lot written by another program, or the
// same number created by another terminal) reruns the whole save.
constexpr int TentativasGravar = 5;
} // namespace

QList<TCampoDef> TdmLote::camposLote()
{
    return {{QStringLiteral("cdLote"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
            {QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Produto")},
            {QStringLiteral("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
            {QStringLiteral("dtFabricacao"), TTipoCampo::Data, 0, QStringLiteral("Fabricação"), QStringLiteral("dd/mm/yyyy")},
            {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")}};
}

TLote::TLote() = default;

TLote::~TLote() = default;

TLote::TLote(TLote &&) noexcept = default;

TLote &TLote::operator=(TLote &&) noexcept = default;

void TLote::setCodigoProduto(qint64 v)
{
    // Dropping the cached product when the code changes makes Produto() reload the product for the
    // new code.
    if (v != FCodigoProduto)
        FProduto.reset();
    FCodigoProduto = v;
}

TProduto *TLote::Produto()
{
    // The product is loaded once on first use; a code of 0 or below leaves it null.
    if (!FProduto && FCodigoProduto > 0)
        FProduto = TProduto::PegarProduto(QString::number(FCodigoProduto));
    return FProduto.get();
}

void TLote::setProduto(std::unique_ptr<TProduto> v)
{
    // A null product sets the code to 0, so Produto() then returns nullptr.
    FCodigoProduto = v ? v->Codigo() : 0;
    FProduto = std::move(v);
}

std::unique_ptr<TLote> TLote::DeLinha(const TDataPacket &p)
{
    if (p.vazio())
        throw EColetor(QStringLiteral("Lote não encontrado!"));
    auto lote = std::make_unique<TLote>();
    // Only the first row is read; an empty packet has already thrown.
    lote->setCodigo(static_cast<int>(p.inteiro(0, u"cdLote")));
    lote->setCodigoProduto(p.inteiro(0, u"cdProduto"));
    lote->setLote(p.texto(0, u"nmLote"));
    lote->setDataFabricacao(p.valor(0, u"dtFabricacao").toDate());
    lote->setDataVencimento(p.valor(0, u"dtVencimento").toDate());
    return lote;
}

std::unique_ptr<TLote> TLote::PegarLote(int pCodigo)
{
    auto &q = dmLote().qryPegarLote;
    q.param(QStringLiteral("pCdLote"), pCodigo);
    return DeLinha(q.abrir());
}

std::unique_ptr<TLote> TLote::PegarLote(const QString &pLote, qint64 pCodigoProduto)
{
    auto &q = dmLote().qryPegarLoteNome;
    q.param(QStringLiteral("pCdProduto"), pCodigoProduto).param(QStringLiteral("pNmLote"), pLote);
    return DeLinha(q.abrir());
}

TDataPacket TLote::ListarLotes(qint64 pCodigoProduto)
{
    return TProduto::ListarLotes(pCodigoProduto);
}

int TLote::CodigoDoLote(qint64 pCodigoProduto, const QString &pLote)
{
    auto &q = dmLote().qryPegarLoteNome;
    q.param(QStringLiteral("pCdProduto"), pCodigoProduto).param(QStringLiteral("pNmLote"), pLote);
    // Validar and Gravar both read 0 as no lot with that number for the product.
    return static_cast<int>(q.escalar(0).toLongLong());
}

void TLote::Validar()
{
    if (FCodigo < 0)
        throw EColetor(QStringLiteral("Código do Lote inválido!"));
    // The checks below and the save use this normalised number, not the text the user typed.
    FLote = RemoveSpaces(FLote);
    if (FLote.isEmpty())
        throw EColetor(QStringLiteral("Informe o Número do Lote!"));
    if (TemCaracterControle(FLote))
        throw EColetor(QStringLiteral("Número do Lote inválido!\rO lote informado tem caracteres não permitidos."));
    // Equal dates fail too, because the manufacturing date must be strictly earlier than the
    // expiry.
    if (!(FDataVencimento > FDataFabricacao))
        throw EColetor(QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
    if (FDataFabricacao > TPlataforma::atual().agora().date())
        throw EColetor(QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
    if (FCodigoProduto <= 0)
        throw EColetor(QStringLiteral("Informe o Produto ao qual este Lote pertence!"));
    // A code without a product fails as loading the product does.
    if (!Produto())
        throw EColetor(QStringLiteral("Produto não encontrado!"));
    // Saving a number the product already has updates that lot.
    const int existente = CodigoDoLote(FCodigoProduto, FLote.left(TamanhoLote));
    if (existente > 0)
        FCodigo = existente;
}

int TLote::Gravar()
{
    auto &dm = dmLote();
    const QString numero = FLote.left(TamanhoLote);
    // The old number as stored: only trimmed, inner blanks kept.
    const QString antigo = FLoteAntigo.trimmed().isEmpty() ? numero : FLoteAntigo.trimmed().left(TamanhoLote);
    // Both lookups run before any write, so the adjustment rows and the choice of branch reflect
    // the table as it was.
    const int alterado = CodigoDoLote(FCodigoProduto, antigo);
    const int novo = CodigoDoLote(FCodigoProduto, numero);

    // One AjusteLote row is written for each ESTOQUE row holding the old number, before the lot
    // changes, so each row keeps the old values beside the new ones.
    dm.qryAjusteLote.param(QStringLiteral("pUsuario"), FUsuario)
        .param(QStringLiteral("pNmLote"), numero)
        .param(QStringLiteral("pDtFabricacao"), data(FDataFabricacao))
        .param(QStringLiteral("pDtVencimento"), data(FDataVencimento))
        .param(QStringLiteral("pCdProduto"), FCodigoProduto)
        .param(QStringLiteral("pNmLoteAntigo"), antigo);
    dm.qryAjusteLote.executar();

    // No lot has the old number, which also covers a new lot that is not being renamed, so a new
    // code is drawn and the lot is inserted.
    if (alterado == 0) {
        const int codigo = static_cast<int>(dm.qryProximoCodigo.escalar(0).toLongLong());
        dm.qryInserir.param(QStringLiteral("pCdLote"), codigo)
            .param(QStringLiteral("pCdProduto"), FCodigoProduto)
            .param(QStringLiteral("pNmLote"), numero)
            .param(QStringLiteral("pDtFabricacao"), data(FDataFabricacao))
            .param(QStringLiteral("pDtVencimento"), data(FDataVencimento));
        dm.qryInserir.executar();
        return codigo;
    }
    // The new number already exists, so only its dates change. For example, when saving lot 12
    // unrenamed, alterado and novo are both 12 and lot 12's dates are updated.
    if (novo != 0) {
        dm.qryAlterarDatas.param(QStringLiteral("pDtFabricacao"), data(FDataFabricacao))
            .param(QStringLiteral("pDtVencimento"), data(FDataVencimento))
            .param(QStringLiteral("pCdLote"), novo);
        dm.qryAlterarDatas.executar();
        return novo;
    }
    // Renaming: the lot keeps its code; its stock is re-entered now.
    dm.qryRenomear.param(QStringLiteral("pNmLote"), numero)
        .param(QStringLiteral("pDtFabricacao"), data(FDataFabricacao))
        .param(QStringLiteral("pDtVencimento"), data(FDataVencimento))
        .param(QStringLiteral("pCdLote"), alterado);
    dm.qryRenomear.executar();
    // Once the rename is done, the production and waiting stock rows of the renamed lot receive a
    // new entry date.
    dm.qryRenovarProducao.param(QStringLiteral("pCdLote"), alterado);
    dm.qryRenovarProducao.executar();
    dm.qryRenovarEspera.param(QStringLiteral("pCdLote"), alterado);
    dm.qryRenovarEspera.executar();
    return alterado;
}

void TLote::Salvar()
{
    // Validar runs outside the transaction and may replace FCodigo with an existing lot's code.
    Validar();
    // Inside the caller's transaction there is only one attempt, and only EColetor is turned into
    // an undo. A database error propagates as it was raised.
    if (SessaoAtual().emTransacao()) {
        try {
            FCodigo = EmTransacaoParticipante([&] { return Gravar(); });
        } catch (const EColetor &) {
            // The caller's transaction must not go on with half a save.
            dmPrincipal->desfazerTransacao(falhaGravar());
            throw EColetor(falhaGravar());
        }
        return;
    }
    // Each attempt reruns Gravar from its lookups. A retry after a duplicate key can therefore
    // find the lot another terminal created and take the update path. Any other database error, or
    // a duplicate on the fifth attempt, ends in the generic failure message.
    for (int tentativa = 1;; ++tentativa) {
        try {
            FCodigo = EmTransacaoPropria([&] { return Gravar(); });
            return;
        } catch (const EBancoDados &e) {
            if (!e.duplicidade() || tentativa >= TentativasGravar)
                throw EColetor(falhaGravar());
        } catch (const EColetor &) {
            throw EColetor(falhaGravar());
        }
    }
}

void TLote::Alterar()
{
    // The code is kept because Validar may replace it with the code of the lot that already has
    // the new number.
    const int lembrado = FCodigo;
    Validar();
    // For example, when lot 7 is edited to a number that lot 9 holds, Validar sets the code to 9,
    // the edit is refused, and the code goes back to 7.
    if (FCodigo != lembrado) {
        FCodigo = lembrado;
        throw EColetor(QStringLiteral("Alteração inválida!\rExiste outro Lote cadastrado com essa descrição"));
    }
    // Salvar runs Validar again, which now finds this lot's own code or none.
    Salvar();
}
