#pragma once

#include "gs1.h"
#include "produto.h"

#include <QString>

#include <memory>
#include <optional>

// The system parameter naming the character a site's scanners send for the
// GS1 separator (ASCII 29) when they cannot type it; empty for none.
inline const QString ParametroSeparadorGS1 = QStringLiteral("gs1SeparadorColetor");

// What one scan in a product field names.
struct TLeituraProduto
{
    // The text the screen's own lookup takes: the scan itself, or for a GS1
    // scan the code of the product its GTIN names.
    QString Codigo;
    // The fields of a GS1 scan; empty for a plain EAN or product code.
    std::optional<TLeituraGS1> GS1;
    // The product of a GS1 scan, with the quantity of the EAN found.
    std::unique_ptr<TProduto> Produto;
};

// Reads a GS1 scan with the site's substitute separator and today's date;
// nothing for a plain code. Fails with the reader's message.
std::optional<TLeituraGS1> LerGS1Coletor(const QString &pTexto);

// Reads a scan of a product field. A GS1 scan must carry a GTIN, which is
// looked up as an EAN only (leading zeros ignored, never as a product
// code): a pack's GTIN-14 with its indicator digit finds the pack's EAN.
TLeituraProduto LerLeituraProduto(const QString &pTexto);

// The product a product field's scan names: by GTIN for a GS1 scan, as
// TProduto::PegarProduto otherwise.
std::unique_ptr<TProduto> PegarProdutoLido(const QString &pTexto);

// The warning for a label whose expiry differs from the stored lot's; empty
// when they agree or the label has none.
QString AvisoValidadeGS1(const TLeituraGS1 &pLeitura, const QDate &pValidadeCadastrada);

// A lot field's GS1 scan: its GTIN must name the product in hand. Returns
// nothing for a plain lot name.
std::optional<TLeituraGS1> LerLoteGS1(const QString &pTexto, qint64 pCodigoProduto);
