#include "estoque.h"

#include "dmprincipal.h"
#include "erros.h"
#include "estoquereserva.h"
#include "helpers.h"
#include "transacao.h"

#include <optional>

namespace {

template <class T>
T &dm()
{
    return Modulo<T>();
}

// The quantity a write left in its row; nothing when no row was touched.
std::optional<qint64> quantidadeResultante(TComando &q)
{
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return std::nullopt;
    // Read whole: a value past 32 bits must not wrap into a passing one.
    return p.inteiro(0, u"qtLote");
}

// The write rules of each table. Each returns what is left in the row.

std::optional<qint64> salvarEspera(int lote, int quantidade)
{
    auto &d = dm<TdmEstoqueEspera>();
    // A positive delta adds or creates; otherwise only an existing row changes.
    TComando &q = quantidade > 0 ? d.qrySalvar : d.qrySubtrair;
    q.param(QStringLiteral("pCdLote"), lote).param(QStringLiteral("pQtLote"), quantidade);
    const auto resto = quantidadeResultante(q);
    if (resto == 0)
        d.qryExcluirZerado.param(QStringLiteral("pCdLote"), lote).executar();
    return resto;
}

std::optional<qint64> salvarCrossDocking(int lote, int quantidade)
{
    auto &d = dm<TdmEstoqueCrossDocking>();
    d.qrySalvar.param(QStringLiteral("pCdLote"), lote).param(QStringLiteral("pQtLote"), quantidade);
    const auto resto = quantidadeResultante(d.qrySalvar);
    if (resto == 0)
        d.qryExcluirZerado.param(QStringLiteral("pCdLote"), lote).executar();
    return resto;
}

std::optional<qint64> salvarSegregado(int lote, int motivo, int quantidade)
{
    auto &d = dm<TdmEstoqueSegregado>();
    d.qrySalvar.param(QStringLiteral("pCdLote"), lote)
        .param(QStringLiteral("pCdSegregadoMotivo"), motivo)
        .param(QStringLiteral("pQtLote"), quantidade);
    const auto resto = quantidadeResultante(d.qrySalvar);
    // Also the zero rows of the lot's other reasons.
    d.qryExcluirZerados.param(QStringLiteral("pCdLote"), lote).executar();
    return resto;
}

std::optional<qint64> salvarProducao(int endereco, int lote, int quantidade)
{
    auto &d = dm<TdmEstoqueProducao>();
    d.qrySalvar.param(QStringLiteral("pCdEndereco"), endereco)
        .param(QStringLiteral("pCdLote"), lote)
        .param(QStringLiteral("pQtLote"), quantidade);
    const auto resto = quantidadeResultante(d.qrySalvar);
    if (resto == 0)
        d.qryExcluirZerado.param(QStringLiteral("pCdEndereco"), endereco).param(QStringLiteral("pCdLote"), lote).executar();
    return resto;
}

std::optional<qint64> salvarExpedicao(int lote, int quantidade)
{
    auto &d = dm<TdmEstoqueExpedicao>();
    TComando &q = quantidade > 0 ? d.qrySalvar : d.qrySubtrair;
    q.param(QStringLiteral("pCdLote"), lote).param(QStringLiteral("pQtLote"), quantidade);
    const auto resto = quantidadeResultante(q);
    if (resto == 0)
        d.qryExcluirZerado.param(QStringLiteral("pCdLote"), lote).executar();
    return resto;
}

const QString MensagemIndisponivel = QStringLiteral("Quantidade indisponível para movimentação!");

} // namespace

// ---------------------------------------------------------------- waiting area

void TEstoqueEspera::Salvar(int pCodigoLote, int pQtdLote)
{
    EmTransacaoParticipante([&] { salvarEspera(pCodigoLote, pQtdLote); });
}

TDataPacket TEstoqueEspera::ListarEstoque(const QString &pProduto, const QString &pLote)
{
    QString produto = pProduto.trimmed();
    QString lote = pLote.trimmed();
    WildcardIfEmpty(produto);
    lote = QLatin1Char('%') + lote + QLatin1Char('%');
    auto &q = dm<TdmEstoqueEspera>().qryListarEstoque;
    q.param(QStringLiteral("pCdProduto"), produto).param(QStringLiteral("pNmLote"), lote);
    return q.abrir();
}

// ---------------------------------------------------------------- cross-docking

void TEstoqueCrossDocking::Salvar(int pCodigoLote, int pQtdLote)
{
    EmTransacaoParticipante([&] { salvarCrossDocking(pCodigoLote, pQtdLote); });
}

// ---------------------------------------------------------------- segregated

void TEstoqueSegregado::Salvar(int pCodigoLote, int pCodigoMotivo, int pQtdLote)
{
    EmTransacaoParticipante([&] { salvarSegregado(pCodigoLote, pCodigoMotivo, pQtdLote); });
}

TDataPacket TEstoqueSegregado::GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco)
{
    Q_UNUSED(pNmEndereco); // segregated stock has no address
    auto &q = dm<TdmEstoqueSegregado>().QryGetEstoqueByProdEnd;
    q.param(QStringLiteral("pCdProduto"), pCdProduto);
    return q.abrir();
}

void TEstoqueSegregado::SalvarMovimentacao(int TpMovimentacao, int CdEndereco, const QString &Usuario, int QtMov,
                                           int CdLote, int CdMotivo)
{
    if (TpMovimentacao != Inserir && TpMovimentacao != Retirar)
        throw EColetor(QStringLiteral("Tipo de movimentação inválido!"));
    if (QtMov <= 0)
        throw EColetor(QStringLiteral("Quantidade inválida!"));

    EmTransacaoPropria([&] {
        auto &d = dm<TdmEstoqueSegregado>();
        d.qryLoteEndereco.param(QStringLiteral("pCdLote"), CdLote).param(QStringLiteral("pCdEndereco"), CdEndereco);
        const TDataPacket dados = d.qryLoteEndereco.abrir();
        if (dados.vazio())
            throw EColetor(QStringLiteral("Lote não encontrado!"));
        const QString nmEndereco = dados.texto(0, u"nmEndereco");
        if (nmEndereco.isEmpty())
            throw EColetor(QStringLiteral("Endereço não encontrado!"));
        const bool espera = nmEndereco == TEstoqueEspera::NomeEndereco;
        // The lot first, in both directions and as reservation writers take
        // it: moves of a lot in and out of segregated stock, and its
        // reservations, wait for each other instead of crossing.
        TEstoqueReserva::BloquearLote(CdLote);

        QString origem;
        QString destino;
        if (TpMovimentacao == Inserir) {
            // Take the units first: the write locks the row, so the check
            // below sees what every other terminal left there.
            const std::optional<qint64> resto = espera ? salvarEspera(CdLote, -QtMov)
                                                    : salvarProducao(CdEndereco, CdLote, -QtMov);
            if (!resto)
                throw EColetor(MensagemIndisponivel);
            TComando &r = espera ? d.qryReservadoEspera : d.qryReservadoEndereco;
            r.param(QStringLiteral("pCdLote"), CdLote);
            if (!espera)
                r.param(QStringLiteral("pCdEndereco"), CdEndereco);
            if (*resto - r.escalar(0).toLongLong() < 0)
                throw EColetor(MensagemIndisponivel);
            salvarSegregado(CdLote, CdMotivo, QtMov);
            origem = nmEndereco;
            destino = NomeEndereco;
        } else {
            const std::optional<qint64> resto = salvarSegregado(CdLote, CdMotivo, -QtMov);
            if (!resto || *resto < 0)
                throw EColetor(MensagemIndisponivel);
            if (espera)
                salvarEspera(CdLote, QtMov);
            else
                salvarProducao(CdEndereco, CdLote, QtMov);
            origem = NomeEndereco;
            destino = nmEndereco;
        }

        d.qryInserirMovimentacaoEstoque.param(QStringLiteral("pCdLote"), CdLote)
            .param(QStringLiteral("pQtMov"), QtMov)
            .param(QStringLiteral("pEnderecoOrigem"), origem)
            .param(QStringLiteral("pEnderecoDestino"), destino)
            .param(QStringLiteral("pUsuario"), Usuario);
        d.qryInserirMovimentacaoEstoque.executar();
    });
}

// ---------------------------------------------------------------- stored stock

void TEstoqueProducao::Salvar(int pCodigoEndereco, int pCodigoLote, int pQuantidade)
{
    EmTransacaoParticipante([&] { salvarProducao(pCodigoEndereco, pCodigoLote, pQuantidade); });
}

int TEstoqueProducao::PegarEstoqueProduto(qint64 pCodigoProduto, const QString &pEndereco)
{
    auto &q = dm<TdmEstoqueProducao>().qryPegarEstoqueProduto;
    q.param(QStringLiteral("pCdProduto"), pCodigoProduto).param(QStringLiteral("pNmEndereco"), pEndereco);
    return static_cast<int>(q.escalar(0).toLongLong());
}

TDataPacket TEstoqueProducao::GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco, int pAddEspera)
{
    auto &q = dm<TdmEstoqueProducao>().QryGetEstoqueByProdEnd;
    // The value may be a product code or an EAN.
    q.param(QStringLiteral("pCdProduto"), pCdProduto)
        .param(QStringLiteral("pNmEan"), QString::number(pCdProduto))
        .param(QStringLiteral("pNmEndereco"), pNmEndereco)
        .param(QStringLiteral("pAddEspera"), pAddEspera);
    return q.abrir();
}

TDataPacket TEstoqueProducao::GetConsEstDisponivel(int pCdEndereco, int pCdLote)
{
    auto &q = dm<TdmEstoqueProducao>().QryConsEstDisponivel;
    q.param(QStringLiteral("pCdEndereco"), pCdEndereco).param(QStringLiteral("pCdLote"), pCdLote);
    return q.abrir();
}

TDataPacket TEstoqueProducao::PegarEstoqueConsultaColetor(const QString &vEndereco, const QString &vProduto)
{
    auto &dmp = dm<TdmEstoqueProducao>();
    const QString produto = vProduto.trimmed();
    const QString endereco = vEndereco.trimmed();
    if (produto == QLatin1String("0") && endereco.isEmpty())
        return dmp.QryEstoqueConsultaEspera.abrir();
    // The code compared as text: only its canonical decimal form names a product.
    bool numero = false;
    const qlonglong codigo = produto.toLongLong(&numero);
    const qlonglong codigoProduto = numero && QString::number(codigo) == produto ? codigo : -1LL;
    // A scan of one field reads only that field's rows.
    if (produto.isEmpty() && !endereco.isEmpty())
        return dmp.QryEstoqueConsultaEndereco.param(QStringLiteral("pEndereco"), endereco).abrir();
    if (endereco.isEmpty() && !produto.isEmpty()) {
        auto &q = dmp.QryEstoqueConsultaProduto;
        q.param(QStringLiteral("pCdProduto"), produto).param(QStringLiteral("pCdProdutoNumero"), codigoProduto);
        return q.abrir();
    }
    auto &q = dmp.QryEstoqueConsultaColetor;
    q.param(QStringLiteral("pCdProduto"), produto)
        .param(QStringLiteral("pCdProdutoNumero"), codigoProduto)
        .param(QStringLiteral("pEndereco"), endereco);
    return q.abrir();
}

// ---------------------------------------------------------------- expedition

void TEstoqueExpedicao::Salvar(int pCodigoLote, int pQtdLote)
{
    EmTransacaoParticipante([&] { salvarExpedicao(pCodigoLote, pQtdLote); });
}
