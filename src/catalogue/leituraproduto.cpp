/*
 * Turns the text scanned into a product or lot field into what it names. LerGS1Coletor decides
 * whether the text is a GS1 element string and parses it. LerLeituraProduto builds on it to
 * resolve the GTIN to a product. PegarProdutoLido and LerLoteGS1 use that result: the first falls
 * back to the ordinary product lookup, and the second checks the product and the lot against the
 * field's product. AvisoValidadeGS1 only compares a label's expiry with a stored one.
 */
#include "leituraproduto.h"

#include "erros.h"
#include "helpers.h"
#include "parametro.h"
#include "plataforma.h"

#include <algorithm>

std::optional<TLeituraGS1> LerGS1Coletor(const QString &pTexto)
{
    // A plain EAN or product code (at most 14 digits) is never an element
    // string: the usual scan pays no parameter read.
    const QString simples = pTexto.trimmed();
    // For example, a 13-digit scan returns nothing here and goes on to the plain lookup. A
    // 15-digit text, or one with letters or blanks inside, goes on to the parser.
    if (!simples.isEmpty() && simples.size() <= 14
        && std::all_of(simples.begin(), simples.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // A database without the parameter has no substitute.
    const QString substituto = TParametro::PegarParametroOpcional(ParametroSeparadorGS1).trimmed().left(1);
    return LerGS1(pTexto, substituto, TPlataforma::atual().agora().date());
}

TLeituraProduto LerLeituraProduto(const QString &pTexto)
{
    TLeituraProduto leitura;
    leitura.GS1 = LerGS1Coletor(pTexto);
    if (!leitura.GS1) {
        // A plain code keeps the untrimmed scan, so the screen's lookup sees exactly what was
        // read.
        leitura.Codigo = pTexto;
        return leitura;
    }
    if (leitura.GS1->GTIN.isEmpty())
        throw EColetor(QStringLiteral("O código lido não traz o GTIN do produto (01)."));
    // PegarProdutoGTIN throws when no EAN matches, so Produto is always set whenever GS1 is.
    leitura.Produto = TProduto::PegarProdutoGTIN(leitura.GS1->GTIN);
    leitura.Codigo = QString::number(leitura.Produto->Codigo());
    return leitura;
}

std::unique_ptr<TProduto> PegarProdutoLido(const QString &pTexto)
{
    TLeituraProduto leitura = LerLeituraProduto(pTexto);
    if (leitura.Produto)
        return std::move(leitura.Produto);
    // Only a plain scan gets here, and PegarProduto tries it as a product code first and then as
    // an EAN.
    return TProduto::PegarProduto(pTexto);
}

QString AvisoValidadeGS1(const TLeituraGS1 &pLeitura, const QDate &pValidadeCadastrada)
{
    // This returns empty when either date is missing or invalid, or when the two dates are equal.
    if (!pLeitura.Validade.isValid() || !pValidadeCadastrada.isValid() || pLeitura.Validade == pValidadeCadastrada)
        return {};
    return QStringLiteral("Validade diferente!\rA etiqueta do lote %1 traz a validade %2; a cadastrada é %3.")
        .arg(pLeitura.Lote, pLeitura.Validade.toString(QStringLiteral("dd/MM/yyyy")),
             pValidadeCadastrada.toString(QStringLiteral("dd/MM/yyyy")));
}

std::optional<TLeituraGS1> LerLoteGS1(const QString &pTexto, qint64 pCodigoProduto)
{
    TLeituraProduto leitura = LerLeituraProduto(pTexto);
    if (!leitura.GS1)
        return std::nullopt;
    // Produto is non-null here, because LerLeituraProduto either found it for a GS1 scan or threw.
    if (leitura.Produto->Codigo() != pCodigoProduto)
        throw EColetor(QStringLiteral("Produto diferente!\rO código lido é do produto %1 - %2.")
                           .arg(leitura.Produto->Codigo())
                           .arg(leitura.Produto->Nome()));
    if (leitura.GS1->Lote.isEmpty())
        throw EColetor(QStringLiteral("O código lido não traz o lote (10)."));
    return leitura.GS1;
}
