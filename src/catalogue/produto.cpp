/*
 * Reads, searches, validates and saves products through the TdmProduto queries. Scanned text
 * reaches a product through PegarProduto (code first, then EAN), PegarProdutoGTIN (EAN only), or
 * ProductFound and PegarCadastro (code and EAN passed together). Each lookup fills a new object
 * through LerLinha. LerLinha also keeps the values it read in FLido, and Salvar binds them as the
 * o-parameters of its update and requires exactly one row to change. The picking address and the
 * stored one are kept as codes, with TEndereco objects loaded lazily and dropped when their code
 * changes.
 */
#include "produto.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "transacao.h"
#include "validacao.h"

#include <limits>

namespace {
TdmProduto &dmProduto()
{
    return Modulo<TdmProduto>();
}

// Scanned text to a product number; 0 when it is not one of that size.
qint64 numero32(const QString &texto)
{
    bool ok = false;
    // toInt fails on any text that does not fit in 32 bits. For example, "7891234567895" exceeds
    // 2147483647, so it yields 0 and is never tried as a product code.
    const int n = texto.toInt(&ok);
    return ok ? n : 0;
}

qint64 numero64(const QString &texto)
{
    bool ok = false;
    // This is the 64-bit form: here a 13-digit EAN is also a valid product number and is passed
    // along with the text.
    const qlonglong n = texto.toLongLong(&ok);
    return ok ? n : 0;
}

QString mensagemEnderecoOcupado(qint64 codigo, const QString &nome)
{
    return QStringLiteral("O endereço informado já está vinculado a outro produto!\r\n\r\nCódigo: ")
        + QString::number(codigo) + QStringLiteral("\r\n") + QStringLiteral("Produto: ") + nome;
}
} // namespace

// For example, a scanned "07891234567895" matches a stored EAN "7891234567895", because both lose
// their leading zeros before comparing.
QString TdmProduto::candidatos()
{
    // A code match counts one unit; an EAN match its pack. Both sides of the
    // EAN compare without leading zeros (an index covers the stored side); an
    // all-zero or empty text matches no EAN.
    return QStringLiteral(
        "select 0 as Ordem, 1 as Principal, 0 as cdEAN, p.cdProduto, 1 as qtEAN "
        "from tbProduto p where p.cdProduto = :pCdProduto "
        "union all "
        "select 1, e.Principal, e.cdEAN, e.cdProduto, e.qtEAN from tbProdutoEAN e "
        "where ltrim(e.nmEAN, '0') = ltrim(:pNmEAN, '0') and ltrim(:pNmEAN, '0') <> ''");
}

QString TdmProduto::colunasProduto()
{
    return QStringLiteral(
        "v.cdProduto, v.nmProduto, v.Embalagem, v.Altura, v.Largura, v.Comprimento, v.Volume, v.Peso, "
        "v.Liquido, v.EstoqueMinimo, v.EstoqueMaximo, v.ValidadeMinimaEntrada, v.dtValidadeMinimaEntrada, "
        "v.ValidadeMinimaSaida, v.dtValidadeMinimaSaida, v.cdFabricante, v.nmFabricante, v.cdProdutoControle, "
        "v.nmProdutoControle, v.cdEndereco, v.nmEndereco, v.nmEAN, v.ControlSNGPC");
}

// qtEAN is listed here but is optional in LerLinha, which defaults it to 1 when a query does not
// return it.
QList<TCampoDef> TdmProduto::camposProduto()
{
    return {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
            {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
            {QStringLiteral("Embalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Embalagem")},
            {QStringLiteral("Altura"), TTipoCampo::Inteiro, 0, QStringLiteral("Altura")},
            {QStringLiteral("Largura"), TTipoCampo::Inteiro, 0, QStringLiteral("Largura")},
            {QStringLiteral("Comprimento"), TTipoCampo::Inteiro, 0, QStringLiteral("Comprimento")},
            {QStringLiteral("Volume"), TTipoCampo::Inteiro, 0, QStringLiteral("Volume")},
            {QStringLiteral("Peso"), TTipoCampo::Inteiro, 0, QStringLiteral("Peso")},
            {QStringLiteral("Liquido"), TTipoCampo::Inteiro, 0, QStringLiteral("Líquido")},
            {QStringLiteral("EstoqueMinimo"), TTipoCampo::Inteiro, 0, QStringLiteral("Estoque Mínimo")},
            {QStringLiteral("EstoqueMaximo"), TTipoCampo::Inteiro, 0, QStringLiteral("Estoque Máximo")},
            {QStringLiteral("ValidadeMinimaEntrada"), TTipoCampo::Inteiro, 0, QStringLiteral("Validade Mínima Entrada")},
            {QStringLiteral("dtValidadeMinimaEntrada"), TTipoCampo::DataHora, 0, QString(), QStringLiteral("dd/mm/yyyy")},
            {QStringLiteral("ValidadeMinimaSaida"), TTipoCampo::Inteiro, 0, QStringLiteral("Validade Mínima Saída")},
            {QStringLiteral("dtValidadeMinimaSaida"), TTipoCampo::DataHora, 0, QString(), QStringLiteral("dd/mm/yyyy")},
            {QStringLiteral("cdFabricante"), TTipoCampo::Inteiro},
            {QStringLiteral("nmFabricante"), TTipoCampo::Texto, 255, QStringLiteral("Fabricante")},
            {QStringLiteral("cdProdutoControle"), TTipoCampo::Inteiro},
            {QStringLiteral("nmProdutoControle"), TTipoCampo::Texto, 255, QStringLiteral("Controle")},
            {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
            {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
            {QStringLiteral("nmEAN"), TTipoCampo::Texto, 50, QStringLiteral("EAN")},
            {QStringLiteral("ControlSNGPC"), TTipoCampo::Inteiro},
            {QStringLiteral("qtEAN"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd. EAN")}};
}

// The manufacturer and control objects always exist, so LerLinha and Salvar can set and read them
// without null checks.
TProduto::TProduto()
    : FFabricante(std::make_unique<TFabricante>()), FControle(std::make_unique<TProdutoControle>())
{
}

TProduto::~TProduto() = default;

void TProduto::setCodigoEndereco(int v)
{
    // A changed code drops the loaded address, so Endereco() loads the new one on next use.
    if (v != FCodigoEndereco)
        FEndereco.reset();
    FCodigoEndereco = v;
}

TEndereco *TProduto::Endereco()
{
    // The address is loaded on first use only when the code is positive; a code of 0 yields
    // nullptr.
    if (!FEndereco && FCodigoEndereco > 0)
        FEndereco = TEndereco::PegarEndereco(FCodigoEndereco);
    return FEndereco.get();
}

void TProduto::setEndereco(std::unique_ptr<TEndereco> v)
{
    FCodigoEndereco = v ? v->Codigo() : 0;
    FEndereco = std::move(v);
}

void TProduto::setCodigoEnderecoAntigo(int v)
{
    // The previous address is the one last read from or written to the database. Validar compares
    // it with the current one to detect a move.
    if (v != FCodigoEnderecoAntigo)
        FEnderecoAntigo.reset();
    FCodigoEnderecoAntigo = v;
}

TEndereco *TProduto::PegarEnderecoAntigo()
{
    if (!FEnderecoAntigo && FCodigoEnderecoAntigo > 0)
        FEnderecoAntigo = TEndereco::PegarEndereco(FCodigoEnderecoAntigo);
    return FEnderecoAntigo.get();
}

void TProduto::setEnderecoAntigo(std::unique_ptr<TEndereco> v)
{
    FCodigoEnderecoAntigo = v ? v->Codigo() : 0;
    FEnderecoAntigo = std::move(v);
}

void TProduto::LerLinha(const TDataPacket &p, int linha)
{
    // A column counts as present when indiceCampo finds it, so queries without the optional
    // columns still fill the object.
    auto tem = [&](QStringView campo) { return p.indiceCampo(campo) >= 0; };
    FCodigo = p.inteiro(linha, u"cdProduto");
    FNome = p.texto(linha, u"nmProduto");
    FEmbalagem = static_cast<int>(p.inteiro(linha, u"Embalagem"));
    FAltura = static_cast<int>(p.inteiro(linha, u"Altura"));
    FLargura = static_cast<int>(p.inteiro(linha, u"Largura"));
    FComprimento = static_cast<int>(p.inteiro(linha, u"Comprimento"));
    FVolume = static_cast<int>(p.inteiro(linha, u"Volume"));
    FPeso = static_cast<int>(p.inteiro(linha, u"Peso"));
    // Only the value 1 means liquid; any other stored value reads as false.
    FLiquido = p.inteiro(linha, u"Liquido") == 1;
    FEstoqueMinimo = static_cast<int>(p.inteiro(linha, u"EstoqueMinimo"));
    FEstoqueMaximo = static_cast<int>(p.inteiro(linha, u"EstoqueMaximo"));
    FValidadeMinimaEntrada = static_cast<int>(p.inteiro(linha, u"ValidadeMinimaEntrada"));
    FValidadeMinimaSaida = static_cast<int>(p.inteiro(linha, u"ValidadeMinimaSaida"));
    if (tem(u"dtValidadeMinimaEntrada"))
        FDataValidadeMinimaEntrada = p.dataHora(linha, u"dtValidadeMinimaEntrada");
    if (tem(u"dtValidadeMinimaSaida"))
        FDataValidadeMinimaSaida = p.dataHora(linha, u"dtValidadeMinimaSaida");
    FFabricante->setCodigo(static_cast<int>(p.inteiro(linha, u"cdFabricante")));
    FFabricante->setNome(p.texto(linha, u"nmFabricante"));
    FControle->setCodigo(static_cast<int>(p.inteiro(linha, u"cdProdutoControle")));
    FControle->setNome(p.texto(linha, u"nmProdutoControle"));
    const int endereco = static_cast<int>(p.inteiro(linha, u"cdEndereco"));
    setCodigoEndereco(endereco);
    // Both codes get the read address, so a freshly read product has no pending move for Validar
    // to check.
    setCodigoEnderecoAntigo(endereco);
    if (tem(u"nmEAN"))
        FEAN = p.texto(linha, u"nmEAN");
    // Without a qtEAN column the product counts as a single unit.
    FQtdEAN = tem(u"qtEAN") ? static_cast<int>(p.inteiro(linha, u"qtEAN")) : 1;
    FSNGPC = p.inteiro(linha, u"ControlSNGPC") == 1;
    // The snapshot keeps the raw 64-bit values in the exact order of the lidos names in Salvar,
    // which binds them by position and checks that there are 12.
    FLido = {p.inteiro(linha, u"Embalagem"), p.inteiro(linha, u"Altura"), p.inteiro(linha, u"Largura"),
             p.inteiro(linha, u"Comprimento"), p.inteiro(linha, u"Peso"), p.inteiro(linha, u"Liquido"),
             p.inteiro(linha, u"EstoqueMinimo"), p.inteiro(linha, u"EstoqueMaximo"),
             p.inteiro(linha, u"ValidadeMinimaEntrada"), p.inteiro(linha, u"ValidadeMinimaSaida"),
             p.inteiro(linha, u"cdEndereco"), p.inteiro(linha, u"cdProdutoControle")};
}

std::unique_ptr<TProduto> TProduto::PegarProduto(const QString &pCodigo)
{
    const QString texto = RemoveSpaces(pCodigo);
    ValidarChaveLeitura(texto);
    auto &dm = dmProduto();
    // 32-bit on purpose: a 13-digit EAN never matches a product code here.
    // A code that names a product wins; only then is the text an EAN.
    const qint64 codigo = numero32(texto);
    TDataPacket p;
    // A non-numeric, zero, negative or over-32-bit text gives 0 and skips the code query entirely.
    if (codigo > 0)
        p = dm.qryPegarProdutoCodigo.param(QStringLiteral("pCdProduto"), codigo).abrir();
    // The EAN query runs only when no product has that code, so a number that is both a code and
    // an EAN resolves to the code.
    if (p.vazio())
        p = dm.qryPegarProdutoEAN.param(QStringLiteral("pNmEAN"), texto).abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Produto não encontrado!"));
    auto produto = std::make_unique<TProduto>();
    // Only the first row of the result is read.
    produto->LerLinha(p, 0);
    return produto;
}

std::unique_ptr<TProduto> TProduto::PegarProdutoGTIN(const QString &pGTIN)
{
    // Only the EANs are compared, never a product code.
    ValidarChaveLeitura(RemoveSpaces(pGTIN));
    const TDataPacket p = dmProduto().qryPegarProdutoEAN.param(QStringLiteral("pNmEAN"), RemoveSpaces(pGTIN)).abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Produto não encontrado!\rNenhum EAN cadastrado para o GTIN %1.").arg(pGTIN));
    auto produto = std::make_unique<TProduto>();
    produto->LerLinha(p, 0);
    return produto;
}

qint64 TProduto::ProductFound(const QString &pCodigo)
{
    const QString texto = RemoveSpaces(pCodigo);
    ValidarChaveLeitura(texto);
    auto &q = dmProduto().qryProductFound;
    // Code and EAN are bound together in one query. It returns 0 when nothing matches, instead of
    // throwing as PegarProduto does.
    q.param(QStringLiteral("pCdProduto"), numero64(texto)).param(QStringLiteral("pNmEAN"), texto);
    const TDataPacket p = q.abrir();
    return p.vazio() ? 0 : p.inteiro(0, u"cdProduto");
}

std::unique_ptr<TProduto> TProduto::PegarCadastro(const QString &pCodigo)
{
    const QString texto = RemoveSpaces(pCodigo);
    ValidarChaveLeitura(texto);
    auto &dm = dmProduto();
    auto &q = dm.qryPegarCadastro;
    q.param(QStringLiteral("pCdProduto"), numero64(texto)).param(QStringLiteral("pNmEAN"), texto);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Produto não encontrado!"));
    auto produto = std::make_unique<TProduto>();
    produto->LerLinha(p, 0);

    // Figures of the product found, also when an EAN was scanned.
    auto &e = dm.qryEstProd;
    // Stock is read for the code of the product found, not for the scanned text, so an EAN scan
    // reports the same figures.
    e.param(QStringLiteral("pCod_Prod"), produto->Codigo());
    const TDataPacket estoque = e.abrir();
    // Without a stock row, both quantities keep the object's defaults.
    if (!estoque.vazio()) {
        produto->setQtdEstoque(static_cast<int>(estoque.inteiro(0, u"QtdEstoque")));
        produto->setQtdCrosDocking(static_cast<int>(estoque.inteiro(0, u"QtdCrosDocking")));
    }
    return produto;
}

TDataPacket TProduto::Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pEndereco)
{
    const QString codigo = RemoveSpaces(pCodigo);
    // An empty code makes the EAN parameter the "%" wildcard, and its product number is 0.
    const QString ean = codigo.isEmpty() ? QStringLiteral("%") : codigo;
    QString nome = pNome;
    WildcardIfEmpty(nome);
    // The name is wrapped in "%" on both sides, so it matches anywhere in the product name.
    nome = QLatin1Char('%') + nome + QLatin1Char('%');
    // A blank address passes "%"; otherwise only the result of DigitsOnly on it is passed.
    const QString endereco = pEndereco.trimmed().isEmpty() ? QStringLiteral("%") : DigitsOnly(pEndereco);

    auto &q = dmProduto().qryPesquisar;
    q.param(QStringLiteral("pCdProduto"), numero64(codigo))
        .param(QStringLiteral("pNmEAN"), ean)
        .param(QStringLiteral("pNmProduto"), nome)
        .param(QStringLiteral("pNmEndereco"), endereco);
    return q.abrir();
}

TDataPacket TProduto::ListarLotes(qint64 pCodigo)
{
    auto &q = dmProduto().qryListarLotes;
    q.param(QStringLiteral("pCdProduto"), pCodigo);
    return q.abrir();
}

TDataPacket TProduto::ListarEnderecos(qint64 pCodigo)
{
    auto &q = dmProduto().qryListarEnderecos;
    q.param(QStringLiteral("pCod_Prod"), pCodigo);
    return q.abrir();
}

std::pair<qint64, QString> TProduto::DonoDoEndereco(int pCodigoEndereco, qint64 pCodigoProduto)
{
    auto &q = dmProduto().qryPegarProdutoEndereco;
    q.param(QStringLiteral("pCdEndereco"), pCodigoEndereco).param(QStringLiteral("pCdProduto"), pCodigoProduto);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        return {0, QString()};
    return {p.inteiro(0, u"cdProduto"), p.texto(0, u"nmProduto")};
}

// The order matters: field ranges come first, then the old address's stock, then the new address's
// type and holder. Only the holder clash changes the object, by restoring the stored address
// before throwing.
void TProduto::Validar()
{
    if (FCodigo <= 0)
        throw EColetor(QStringLiteral("Código do Produto inválido!"));
    if (FEmbalagem < 1)
        throw EColetor(QStringLiteral("Quantidade da Embalagem inválida!"));
    if (FAltura < 1)
        throw EColetor(QStringLiteral("Altura do Produto inválida!"));
    if (FLargura < 1)
        throw EColetor(QStringLiteral("Largura do Produto inválida!"));
    if (FComprimento < 1)
        throw EColetor(QStringLiteral("Comprimento do Produto inválido!"));
    // The volume is stored in a 32-bit column.
    const auto acima = [](int valor) { return valor > MaxDimensao; };
    const QString maximo = QStringLiteral("\r\nO valor máximo é %1 cm.").arg(MaxDimensao);
    if (acima(FAltura))
        throw EColetor(QStringLiteral("Altura do Produto inválida!") + maximo);
    if (acima(FLargura))
        throw EColetor(QStringLiteral("Largura do Produto inválida!") + maximo);
    if (acima(FComprimento))
        throw EColetor(QStringLiteral("Comprimento do Produto inválido!") + maximo);
    // The product is computed in 64 bits so it cannot wrap before the comparison. For example,
    // 1500 x 1500 x 1000 = 2,250,000,000 exceeds 2,147,483,647 and is refused.
    if (qint64(FAltura) * FLargura * FComprimento > std::numeric_limits<qint32>::max())
        throw EColetor(QStringLiteral("Volume do Produto inválido!\r\nAltura x Largura x Comprimento passa de %1 cm3.")
                           .arg(std::numeric_limits<qint32>::max()));
    if (FPeso < 1)
        throw EColetor(QStringLiteral("Peso do Produto inválido!"));
    if (FEstoqueMinimo < 0)
        throw EColetor(QStringLiteral("Estoque de Reposição Mínimo inválido!"));
    if (FEstoqueMaximo < 0)
        throw EColetor(QStringLiteral("Estoque de Reposição Máximo inválido!"));
    // Equal minimum and maximum are accepted.
    if (FEstoqueMaximo < FEstoqueMinimo)
        throw EColetor(QStringLiteral("Estoque de Reposição Mínimo inválido!\r\n"
                                      "O Estoque de Reposição Mínimo não pode ser maior que o Estoque de Reposição Máximo."));

    // This runs only when the product had an address and it changes, including to none. Any
    // nonzero balance left there blocks the change.
    if (FCodigoEnderecoAntigo > 0 && FCodigoEndereco != FCodigoEnderecoAntigo) {
        auto &q = dmProduto().qryPegarEstoqueProduto;
        q.param(QStringLiteral("pCdProduto"), FCodigo).param(QStringLiteral("pCdEndereco"), FCodigoEnderecoAntigo);
        // A negative balance is stock to sort out at the old address too.
        if (q.escalar(0).toLongLong() != 0)
            throw EColetor(QStringLiteral("O Endereço original do produto ainda possui estoque!\r\n"
                                          "Remova o estoque do endereço anterior antes de fazer esta alteração."));
    }

    if (FValidadeMinimaEntrada < 0)
        throw EColetor(QStringLiteral("Validade Mínima para Entrada inválida!"));
    if (FValidadeMinimaSaida < 0)
        throw EColetor(QStringLiteral("Validade Mínima para Saída inválida!"));

    // A positive address must be a picking address, and this is checked whether or not it changed.
    if (FCodigoEndereco > 0) {
        if (Endereco()->Tipo().Codigo() != TEnderecoTipo::Picking)
            throw EColetor(QStringLiteral("O endereço informado não é um endereço de Picking!"));
        // The holder is checked only on a move; an unchanged address is already this product's.
        if (FCodigoEndereco != FCodigoEnderecoAntigo) {
            const auto [codigo, nome] = DonoDoEndereco(FCodigoEndereco, FCodigo);
            if (codigo != 0) {
                // The address reverts to the stored one, so the object still shows what the
                // database holds.
                setCodigoEndereco(FCodigoEnderecoAntigo);
                throw EColetor(mensagemEnderecoOcupado(codigo, nome));
            }
        }
    }
}

void TProduto::Salvar(THistorico &pHistorico)
{
    // Validar must pass first: it guarantees the volume fits 32 bits and the picking address is
    // free as of now.
    Validar();
    // The 64-bit product is within the 32-bit range here because Validar refused anything larger.
    FVolume = qint64(FAltura) * FLargura * FComprimento;
    try {
        // The update and the history record share one transaction, so a failure in either leaves
        // neither written.
        EmTransacaoPropria([&] {
            auto &q = dmProduto().qrySalvar;
            q.param(QStringLiteral("pEmbalagem"), FEmbalagem)
                .param(QStringLiteral("pAltura"), FAltura)
                .param(QStringLiteral("pLargura"), FLargura)
                .param(QStringLiteral("pComprimento"), FComprimento)
                .param(QStringLiteral("pVolume"), FVolume)
                .param(QStringLiteral("pPeso"), FPeso)
                .param(QStringLiteral("pLiquido"), FLiquido ? 1 : 0)
                .param(QStringLiteral("pEstoqueMinimo"), FEstoqueMinimo)
                .param(QStringLiteral("pEstoqueMaximo"), FEstoqueMaximo)
                .param(QStringLiteral("pValidadeMinimaEntrada"), FValidadeMinimaEntrada)
                .param(QStringLiteral("pValidadeMinimaSaida"), FValidadeMinimaSaida)
                .param(QStringLiteral("pCdEndereco"), FCodigoEndereco > 0 ? QVariant(FCodigoEndereco) : QVariant())
                .param(QStringLiteral("pCdProdutoControle"), FControle->Codigo())
                .param(QStringLiteral("pCdProduto"), FCodigo);
            // These name the expected-old-value parameters, in the same order LerLinha fills
            // FLido.
            static const char *const lidos[] = {"oEmbalagem", "oAltura", "oLargura", "oComprimento", "oPeso",
                                                "oLiquido", "oEstoqueMinimo", "oEstoqueMaximo",
                                                "oValidadeMinimaEntrada", "oValidadeMinimaSaida", "oCdEndereco",
                                                "oCdProdutoControle"};
            // An object never filled by LerLinha has an empty snapshot and fails here as not
            // found, before any write.
            if (FLido.size() != int(std::size(lidos)))
                throw EColetor(QStringLiteral("Produto não encontrado!"));
            for (int i = 0; i < FLido.size(); ++i)
                q.param(QLatin1String(lidos[i]), FLido[i]);
            // Any count other than 1, including 0 when the row no longer holds the read values,
            // aborts the transaction with MsgAlteradoPorOutro.
            if (q.executar() != 1)
                throw EColetor(MsgAlteradoPorOutro);
            pHistorico.setCodigoRegistro(FCodigo);
            pHistorico.setObservacao(QStringLiteral("Alteração do Cadastro do Produto"));
            pHistorico.Salvar();
        });
    } catch (const EBancoDados &e) {
        // Another terminal took the picking address after the check: the
        // unique key refused it. Name the holder as the check would.
        if (!e.duplicidade() || FCodigoEndereco <= 0)
            throw;
        const auto [codigo, nome] = DonoDoEndereco(FCodigoEndereco, FCodigo);
        // When no other holder is found now, the original error is rethrown unchanged.
        if (codigo == 0)
            throw;
        // As in Validar, the address reverts to the stored one before the clash is reported.
        setCodigoEndereco(FCodigoEnderecoAntigo);
        throw EColetor(mensagemEnderecoOcupado(codigo, nome));
    }
    // The object now shows the stored row.
    setCodigoEnderecoAntigo(FCodigoEndereco);
    // The next Salvar will expect these just-written values as the row's current contents.
    FLido = {FEmbalagem, FAltura, FLargura, FComprimento, FPeso, FLiquido ? 1 : 0, FEstoqueMinimo, FEstoqueMaximo,
             FValidadeMinimaEntrada, FValidadeMinimaSaida, FCodigoEndereco, FControle->Codigo()};
}
