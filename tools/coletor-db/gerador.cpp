/*
 * Fills a database with a synthetic warehouse of a requested size: streets, addresses,
 * manufacturers, products, EANs, lots, stock in picking, pallet and waiting areas, and
 * reservations. GerarArmazemGrande selects the session, runs gerar through EmTransacaoPropria, and
 * then analyzes the filled tables. gerar works out the layout and row counts in C++ and reads the
 * current maximum codes, so new rows follow the existing ones. It fills two temporary helper
 * tables, one with numbers and one with dates. Each target table is then filled by one INSERT ...
 * SELECT over the helpers, and progress is reported in 11 steps.
 */
#include "gerador.h"

#include "dialeto.h"
#include "dmprincipal.h"
#include "erros.h"
#include "plataforma.h"
#include "transacao.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

namespace {

// Layout of a generated street: 99 blocks of 4 levels of 50 positions.
// Level 01 is picking, 02 to 04 are pallets.
constexpr int kPosicoes = 50;
constexpr int kNiveis = 4;
// 50 × 4 = 200 addresses per block; 99 blocks make 19800 per street; 150 of each block are pallet
// addresses.
constexpr int kPorBloco = kPosicoes * kNiveis;
constexpr int kPorRua = 99 * kPorBloco;
constexpr int kPalletsPorBloco = kPorBloco - kPosicoes;

// Days in the helper date table: index kHoje is today.
constexpr int kDias = 2000;
// The dates span index 0 to 1999, and index 720 is today. That gives 720 days back and 1279 days
// ahead.
constexpr int kHoje = 720;

// Each product code is added to a 12-digit base before the check digit is appended. For example,
// 789900000000 + 5 gives 789900000005.
constexpr qint64 kPrefixoEanPrincipal = 789900000000LL;
constexpr qint64 kPrefixoEanEmbalagem = 789800000000LL;

void sql(const QString &texto)
{
    TdmPrincipal::ExecuteSql(texto);
}

qint64 numero(const QString &texto)
{
    return TdmPrincipal::ExecuteScalar(texto, 0).toLongLong();
}

QString n(qint64 valor)
{
    return QString::number(valor);
}

// "CASE expr WHEN 0 THEN 'a' WHEN 1 THEN 'b' ... END" over a list of texts.
QString casoTexto(const QString &expressao, const QStringList &textos)
{
    // Each text goes inside single quotes without escaping, so the texts passed in must contain no
    // quote.
    QString s = QStringLiteral("CASE ") + expressao;
    for (int i = 0; i < textos.size(); ++i)
        s += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(textos[i]);
    return s + QStringLiteral(" END");
}

// EAN-13 text of a 12-digit integer expression: the digits and the check digit.
QString eanSql(const QString &base)
{
    QStringList termos;
    qint64 potencia = 1;
    // k counts digits from the units digit, with weight 3 when k is even and 1 when it is odd; the
    // check digit is (10 − sum mod 10) mod 10. For base 789900000005 the sum is 15 + 27 + 9 + 24 +
    // 7 = 82, the check digit is 8, and the EAN is 7899000000058. The base must have 12 digits.
    for (int k = 0; k < 12; ++k, potencia *= 10)
        termos << QStringLiteral("((%1 / %2) % 10) * %3").arg(base, n(potencia), n(k % 2 == 0 ? 3 : 1));
    return QStringLiteral("CAST(%1 AS TEXT) || CAST((10 - (%2) % 10) % 10 AS TEXT)")
        .arg(base, termos.join(QStringLiteral(" + ")));
}

QString nomeRua(int codigo)
{
    // Codes 1 to 26 give letters, so 5 gives "Rua E"; other codes give two digits, so 27 gives
    // "Rua 27".
    if (codigo >= 1 && codigo <= 26)
        return QStringLiteral("Rua ") + QChar(u'A' + codigo - 1);
    return QStringLiteral("Rua %1").arg(codigo, 2, 10, QLatin1Char('0'));
}

const QStringList &nomesProduto()
{
    // The 40 names match the x.i % 40 case in the product insert.
    static const QStringList nomes = {
        QStringLiteral("Dipirona Sódica 500mg"), QStringLiteral("Paracetamol 750mg"),
        QStringLiteral("Ibuprofeno 400mg"), QStringLiteral("Omeprazol 20mg"),
        QStringLiteral("Losartana Potássica 50mg"), QStringLiteral("Loratadina 10mg"),
        QStringLiteral("Amoxicilina 500mg"), QStringLiteral("Azitromicina 500mg"),
        QStringLiteral("Sinvastatina 20mg"), QStringLiteral("Metformina 850mg"),
        QStringLiteral("Atenolol 25mg"), QStringLiteral("Captopril 25mg"),
        QStringLiteral("Hidroclorotiazida 25mg"), QStringLiteral("Nimesulida 100mg"),
        QStringLiteral("Cetoprofeno 100mg"), QStringLiteral("Dexametasona 4mg"),
        QStringLiteral("Vitamina C 1g"), QStringLiteral("Complexo B"),
        QStringLiteral("Simeticona 40mg"), QStringLiteral("Xarope Expectorante"),
        QStringLiteral("Soro Fisiológico 0,9%"), QStringLiteral("Álcool 70%"),
        QStringLiteral("Colírio Lubrificante"), QStringLiteral("Pomada Cicatrizante"),
        QStringLiteral("Curativo Adesivo"), QStringLiteral("Gaze Estéril"),
        QStringLiteral("Shampoo Anticaspa"), QStringLiteral("Condicionador Hidratação"),
        QStringLiteral("Sabonete Glicerina"), QStringLiteral("Creme Dental Menta"),
        QStringLiteral("Escova Dental Macia"), QStringLiteral("Fio Dental"),
        QStringLiteral("Desodorante Aerosol"), QStringLiteral("Protetor Solar FPS 50"),
        QStringLiteral("Hidratante Corporal"), QStringLiteral("Fralda Infantil"),
        QStringLiteral("Lenço Umedecido"), QStringLiteral("Algodão Hidrófilo"),
        QStringLiteral("Absorvente Noturno"), QStringLiteral("Papel Higiênico Folha Dupla")};
    return nomes;
}

const QStringList &apresentacoes()
{
    // The 6 entries match (x.i / 40) % 6 in the product insert.
    static const QStringList lista = {QStringLiteral("cx 10"), QStringLiteral("cx 20"), QStringLiteral("cx 30"),
                                      QStringLiteral("fr 100ml"), QStringLiteral("un"), QStringLiteral("pct 6")};
    return lista;
}

// Helper tables: the numbers 1..n and kDias days around today.
void criarAuxiliares(int quantos, const QDate &hoje)
{
    sql(QStringLiteral("CREATE TEMPORARY TABLE tbNumeroGerador (i INTEGER NOT NULL PRIMARY KEY)"));
    // Rows 1 to quantos come from a recursive CTE, in a single statement.
    sql(QStringLiteral("INSERT INTO tbNumeroGerador (i) WITH RECURSIVE c(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) SELECT i FROM c")
            .arg(quantos));
    sql(QStringLiteral("CREATE TEMPORARY TABLE tbGeradorData "
                       "(i INTEGER NOT NULL PRIMARY KEY, dt DATE NOT NULL, dh TIMESTAMP NOT NULL)"));
    const QDate inicio = hoje.addDays(-kHoje);
    // Rows go in batches of 500 so each VALUES statement stays bounded.
    for (int lote = 0; lote < kDias; lote += 500) {
        QStringList linhas;
        for (int i = lote; i < std::min(kDias, lote + 500); ++i) {
            const QDate dia = inicio.addDays(i);
            // The minute offset (i*37) % 600 lies between 0 and 599, so each time falls between
            // 07:00 and 16:59.
            const QDateTime momento(dia, QTime(7, 0).addSecs(60 * ((i * 37) % 600)));
            linhas << QStringLiteral("(%1, '%2', '%3')")
                          .arg(i)
                          .arg(Dialeto::textoData(dia), Dialeto::textoDataHora(momento));
        }
        sql(QStringLiteral("INSERT INTO tbGeradorData (i, dt, dh) VALUES ") + linhas.join(QStringLiteral(", ")));
    }
    // Statistics on the helper tables let the planner size the large joins that follow.
    sql(QStringLiteral("ANALYZE tbNumeroGerador"));
    sql(QStringLiteral("ANALYZE tbGeradorData"));
}

// Lots of each product: 1 + i % 3, numbered in product order; x.inicio is
// the index of the product's first lot less one.
QString lotesPorProduto(int produtos)
{
    // c is the lot count and inicio is the running sum before the product. For i = 1 to 4: c is 2,
    // 3, 1, 2 and inicio is 0, 2, 5, 6. Product i's lots are therefore loteBase + inicio + 1 to
    // loteBase + inicio + c.
    return QStringLiteral("(SELECT i, 1 + i % 3 AS c, SUM(1 + i % 3) OVER (ORDER BY i) - (1 + i % 3) AS inicio "
                          "FROM tbNumeroGerador WHERE i <= %1) x")
        .arg(produtos);
}

TArmazemGerado gerar(const TTamanhoArmazem &t, const TProgressoGeracao &progresso)
{
    // gerar reports 10 of these steps; GerarArmazemGrande reports the 11th.
    const int passos = 11;
    int passo = 0;
    auto etapa = [&](const QString &nome) {
        if (progresso)
            progresso(nome, ++passo, passos);
    };

    TArmazemGerado g;
    const int P = t.produtos;
    const int E = t.enderecos;
    const int S = t.estoque;
    // Stock may be zero, but there must be at least one product and one address.
    if (P < 1 || E < 1 || S < 0)
        throw EColetor(QStringLiteral("Tamanho inválido: produtos e endereços devem ser maiores que zero."));

    // Address layout of this run.
    const int picking = (E / kPorBloco) * kPosicoes + std::min(E % kPorBloco, kPosicoes);
    // Each full 200-address block has 50 picking addresses, and a partial block gives at most 50.
    // For example, E = 450 gives 2·50 + 50 = 150 picking and 300 pallet addresses. The street
    // count is E / 19800, rounded up.
    const int pallets = E - picking;
    const int ruas = (E + kPorRua - 1) / kPorRua;

    // Lots: 1 + i % 3 for product i.
    const qint64 L = qint64(P) + 3 * (P / 3) + (P % 3 >= 1 ? 1 : 0) + (P % 3 >= 2 ? 2 : 0);
    // L is the sum of 1 + i % 3 for i = 1 to P: each group of 3 adds 3 extra lots, and a remainder
    // of 1 or 2 adds 1 or 3. For example, P = 5 gives 5 + 3 + 3 = 11 lots (2, 3, 1, 2, 3).
    if (L > 2000000000)
        throw EColetor(QStringLiteral("Produtos demais para gerar."));
    const int lotes = int(L);

    // Stock rows: waiting area, the picking addresses, then pallets.
    const int espera = std::min(lotes, S / 50);
    // espera is S / 50, capped at the lot count. For example, S = 1000, P = 300 and 150 picking
    // addresses give espera 20. The picking stock is then min(150 − 15, 980) = 135, because
    // multiples of 10 stay empty. The pallets get the remaining 845.
    const int comPicking = std::min(P, picking);
    const int estoquePicking = std::min(comPicking - comPicking / 10, S - espera);
    const int estoquePallet = S - espera - estoquePicking;
    // A pallet takes at most ⌈estoquePallet / pallets⌉ rows, and its lots must be distinct, so
    // that number cannot exceed the lot count.
    if (estoquePallet > 0 && (pallets == 0 || (estoquePallet + pallets - 1) / pallets > lotes))
        throw EColetor(QStringLiteral("Estoque demais para %1 endereços de pallet e %2 "
                                      "lotes.").arg(pallets).arg(lotes));

    etapa(QStringLiteral("Tabelas auxiliares"));
    // Street 99 is the waiting area, so generated streets stay between 1 and 98.
    const qint64 ruaBase = numero(QStringLiteral("SELECT MAX(cdEnderecoRua) FROM tbEnderecoRua WHERE "
                                                 "cdEnderecoRua < 99"));
    const int primeiraRua = int(ruaBase) + 1;
    if (primeiraRua + ruas - 1 > 98)
        throw EColetor(QStringLiteral("Não há números de rua livres para %1 endereços.").arg(E));
    const qint64 produtoBase = numero(QStringLiteral("SELECT MAX(cdProduto) FROM tbProduto"));
    // At most 8 digits, which keeps prefix + code within the 12 digits eanSql expects.
    if (produtoBase + P > 99999999)
        throw EColetor(QStringLiteral("Os códigos de produto passariam de 99999999."));
    const qint64 loteBase = numero(QStringLiteral("SELECT MAX(cdLote) FROM tbLote"));
    const qint64 eanBase = numero(QStringLiteral("SELECT MAX(cdEAN) FROM tbProdutoEAN"));
    const qint64 fabricanteBase = numero(QStringLiteral("SELECT MAX(cdFabricante) FROM tbFabricante"));
    const qint64 setor = numero(QStringLiteral("SELECT MAX(cdEnderecoSetor) FROM tbEnderecoSetor")) + 1;
    // The reservation total returned at the end counts only rows added after this.
    const qint64 reservasAntes = numero(QStringLiteral("SELECT COUNT(*) FROM tbEstoqueReserva"));
    if (loteBase + L > 2000000000 || eanBase + 2LL * P > 2000000000)
        throw EColetor(QStringLiteral("Os códigos de lote ou EAN passariam do limite."));
    const QDate hoje = TPlataforma::atual().agora().date();
    // The number table must reach the largest bound any insert filters on.
    criarAuxiliares(std::max({P, E, S, kDias}), hoje);

    etapa(QStringLiteral("Ruas, setor e tipos"));
    QStringList linhasRua;
    for (int r = 0; r < ruas; ++r)
        linhasRua << QStringLiteral("(%1, '%2')").arg(primeiraRua + r).arg(nomeRua(primeiraRua + r));
    sql(QStringLiteral("INSERT INTO tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) VALUES ")
        + linhasRua.join(QStringLiteral(", ")));
    // One new sector holds every generated address.
    sql(QStringLiteral("INSERT INTO tbEnderecoSetor (cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle, "
                       "ExigirLote, SeparacaoConf, ControlSNGPC, BeepLoteSNGPC) "
                       "VALUES (%1, 'Armazém Gerado %1', 1, 0, 0, 0, 0)")
            .arg(setor));
    // Address types 1 and 2, which the generated addresses reference, are added only if missing.
    if (numero(QStringLiteral("SELECT COUNT(*) FROM tbEnderecoTipo WHERE cdEnderecoTipo = 1")) == 0)
        sql(QStringLiteral("INSERT INTO tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara, VolumePadrao) "
                           "VALUES (1, 'Picking', 'L.00.00.00;0;_', 60000)"));
    if (numero(QStringLiteral("SELECT COUNT(*) FROM tbEnderecoTipo WHERE cdEnderecoTipo = 2")) == 0)
        sql(QStringLiteral("INSERT INTO tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara, VolumePadrao) "
                           "VALUES (2, 'Pallet', '00.00.00.00;0;_', 1728000)"));
    // The waiting-area address is created once, on street 99, with code MAX + 1.
    if (numero(QStringLiteral("SELECT COUNT(*) FROM tbEndereco WHERE nmEndereco = '99999999'")) == 0) {
        if (numero(QStringLiteral("SELECT COUNT(*) FROM tbEnderecoRua WHERE cdEnderecoRua = 99")) == 0)
            sql(QStringLiteral("INSERT INTO tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) "
                               "VALUES (99, 'Área de Espera')"));
        sql(QStringLiteral("INSERT INTO tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, "
                           "cdEnderecoTipo, Status, Volume) "
                           "SELECT COALESCE(MAX(cdEndereco), 0) + 1, '99999999', 99, %1, 2, 0, 0 FROM tbEndereco")
                .arg(setor));
    }

    etapa(QStringLiteral("Endereços"));
    const qint64 enderecoBase = numero(QStringLiteral("SELECT MAX(cdEndereco) FROM tbEndereco"));
    // Below, each name is 100000000 + street·10⁶ + block·10⁴ + level·100 + position, with the
    // leading 1 dropped. For j = 250 on street 1, that is block 2, level 2 and position 1, giving
    // "01020201". Level index 0 is picking (type 1); every 1000th address gets Status 1.
    if (enderecoBase + E > 2000000000)
        throw EColetor(QStringLiteral("Os códigos de endereço passariam do limite."));
    // j = i - 1: position, level, block and street of the j-th address.
    sql(QStringLiteral(
            "INSERT INTO tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, cdEnderecoTipo, "
            "Status, Volume) "
            "SELECT %1 + x.j + 1, "
            "substr(CAST(100000000 + (%2 + x.j / %3) * 1000000 + ((x.j / %4) % 99 + 1) * 10000 "
            "+ ((x.j / %5) % %6 + 1) * 100 + x.j % %5 + 1 AS TEXT), 2, 8), "
            "%2 + x.j / %3, %7, "
            "CASE WHEN (x.j / %5) % %6 = 0 THEN 1 ELSE 2 END, "
            "CASE WHEN x.j % 1000 = 999 THEN 1 ELSE 0 END, "
            "CASE WHEN (x.j / %5) % %6 = 0 THEN 60000 ELSE 1728000 END "
            "FROM (SELECT i - 1 AS j FROM tbNumeroGerador WHERE i <= %8) x")
            .arg(n(enderecoBase), n(primeiraRua), n(kPorRua), n(kPorBloco), n(kPosicoes), n(kNiveis), n(setor), n(E)));

    etapa(QStringLiteral("Fabricantes e produtos"));
    // One manufacturer per 200 products, kept between 1 and 500; products cycle through them by
    // x.i % fabricantes.
    const int fabricantes = std::clamp(P / 200, 1, 500);
    sql(QStringLiteral("INSERT INTO tbFabricante (cdFabricante, nmFabricante) "
                       "SELECT %1 + i, 'Fabricante ' || CAST(%1 + i AS TEXT) FROM tbNumeroGerador WHERE i <= %2")
            .arg(n(fabricanteBase), n(fabricantes)));
    // The picking address of product i (i <= comPicking) is the (i-1)-th picking address.
    const QString enderecoPicking =
        QStringLiteral("%1 + 1 + ((x.i - 1) / %2) * %3 + (x.i - 1) % %2")
            .arg(n(enderecoBase), n(kPosicoes), n(kPorBloco));
    // The pack size, chosen by x.i % 4, serves as both the product's Embalagem and the pack EAN's
    // qtEAN. In enderecoPicking, product i takes position (i−1) % 50 of block (i−1) / 50, because
    // picking is the first 50 addresses of each block. For example, i = 51 gives enderecoBase +
    // 201.
    const QString embalagem = QStringLiteral("CASE x.i % 4 WHEN 0 THEN 12 WHEN 1 THEN 6 WHEN 2 THEN 24 ELSE 10 END");
    // cdEndereco is set only for products up to comPicking; the CASE has no ELSE, so the others
    // get NULL.
    sql(QStringLiteral(
            "INSERT INTO tbProduto (cdProduto, nmProduto, Embalagem, Altura, Largura, Comprimento, Volume, "
            "Peso, Liquido, EstoqueMinimo, EstoqueMaximo, ValidadeMinimaEntrada, ValidadeMinimaSaida, "
            "cdFabricante, cdProdutoControle, cdEndereco) "
            "SELECT %1 + x.i, %2 || ' ' || %3, %4, x.alt, x.larg, x.comp, x.alt * x.larg * x.comp, "
            "20 + (x.i * 13) % 1480, CASE WHEN x.i % 5 = 3 THEN 1 ELSE 0 END, "
            "10 + x.i % 20, 60 + x.i % 200, 60 + (x.i % 4) * 30, 30 + (x.i % 3) * 15, "
            "%5 + 1 + x.i % %6, CASE x.i % 10 WHEN 0 THEN 3 WHEN 1 THEN 2 WHEN 2 THEN 2 ELSE 1 END, "
            "CASE WHEN x.i <= %7 THEN %8 END "
            "FROM (SELECT i, 2 + i % 25 AS alt, 3 + (i / 25) % 18 AS larg, 5 + (i / 7) % 30 AS comp "
            "FROM tbNumeroGerador WHERE i <= %9) x")
            .arg(n(produtoBase), casoTexto(QStringLiteral("x.i % 40"), nomesProduto()),
                 casoTexto(QStringLiteral("(x.i / 40) % 6"), apresentacoes()), embalagem, n(fabricanteBase),
                 n(fabricantes), n(comPicking), enderecoPicking, n(P)));

    // Main EAN codes are eanBase + i; pack EAN codes continue from eanBase + P.
    etapa(QStringLiteral("EANs"));
    // Main EAN 7899 + product code, 1 in 100 stored with a leading zero;
    // pack EAN 7898 + product code for 1 in 5, counting the pack.
    sql(QStringLiteral("INSERT INTO tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) "
                       "SELECT %1 + x.i, %2 + x.i, CASE WHEN x.i % 100 = 0 THEN '0' ELSE '' END || %3, 1, 1 "
                       "FROM (SELECT i, %4 + %2 + i AS b FROM tbNumeroGerador WHERE i <= %5) x")
            .arg(n(eanBase), n(produtoBase), eanSql(QStringLiteral("x.b")), n(kPrefixoEanPrincipal), n(P)));
    // i / 5 runs from 1 to P / 5, so pack codes follow the main ones without gaps.
    sql(QStringLiteral("INSERT INTO tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) "
                       "SELECT %1 + x.i / 5, %2 + x.i, %3, 0, %4 "
                       "FROM (SELECT i, %5 + %2 + i AS b FROM tbNumeroGerador WHERE i <= %6 AND i % 5 = 0) x")
            .arg(n(eanBase + P), n(produtoBase), eanSql(QStringLiteral("x.b")), embalagem, n(kPrefixoEanEmbalagem),
                 n(P)));

    // Manufacture falls at index (i·37 + s·211) % 700, which is 21 to 720 days ago. Expiry comes
    // 730 + (i % 4)·180 days later, and its highest index, 1969, fits within the date table. For
    // example, i = 1 and s = 1 give index 248 and expiry index 1158.
    etapa(QStringLiteral("Lotes"));
    // Two to three and a half years of shelf life; a few lots near expiry.
    sql(QStringLiteral("INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) "
                       "SELECT %1 + x.inicio + s.s, %2 + x.i, 'L' || CAST(%1 + x.inicio + s.s AS TEXT), f.dt, v.dt "
                       "FROM %3 "
                       "JOIN (SELECT 1 AS s UNION ALL SELECT 2 UNION ALL SELECT 3) s ON s.s <= x.c "
                       "JOIN tbGeradorData f ON f.i = (x.i * 37 + s.s * 211) % 700 "
                       "JOIN tbGeradorData v ON v.i = (x.i * 37 + s.s * 211) % 700 + 730 + (x.i % 4) * 180")
            .arg(n(loteBase), n(produtoBase), lotesPorProduto(P)));

    // Entry dates fall 1 to 30 days before today. x.i − x.i/10 ranks the products that keep stock,
    // so the first estoquePicking of them are filled.
    etapa(QStringLiteral("Estoque nos endereços de picking"));
    // The product's first lot, at its picking address; 1 in 10 left empty.
    if (estoquePicking > 0)
        sql(QStringLiteral("INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) "
                           "SELECT %1, %2 + x.inicio + 1, 6 * (1 + x.i % 10), d.dh "
                           "FROM %3 JOIN tbGeradorData d ON d.i = %4 - 1 - x.i % 30 "
                           "WHERE x.i <= %5 AND x.i % 10 <> 0 AND x.i - x.i / 10 <= %6")
                .arg(enderecoPicking, n(loteBase), lotesPorProduto(P), n(kHoje), n(comPicking), n(estoquePicking)));

    etapa(QStringLiteral("Estoque nos pallets"));
    // Row k goes to pallet a, as its r-th lot: the first (R mod pallets)
    // pallets take q + 1 rows, the others q. Lot a*97 + r (mod lots), so the
    // lots of one pallet are distinct and mostly of one product.
    if (estoquePallet > 0) {
        const qint64 q = estoquePallet / pallets;
        const qint64 resto = estoquePallet % pallets;
        // For example, 845 rows on 300 pallets give q = 2, resto = 245 and corte = 735. Pallets 0
        // to 244 take 3 rows and pallets 245 to 299 take 2, for 735 + 110 = 845. Pallet a lands in
        // block a / 150 at offset 50 + a % 150, which skips the picking level. max(q, 1) only
        // guards the division: when q is 0, every k is below corte.
        const qint64 corte = resto * (q + 1);
        sql(QStringLiteral(
                "INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) "
                "SELECT %1 + 1 + (y.a / %2) * %3 + %4 + y.a % %2, %5 + (y.a * 97 + y.r) % %6 + 1, "
                "12 * (1 + y.k % 40), d.dh "
                "FROM (SELECT x.k, "
                "CASE WHEN x.k < %7 THEN x.k / %8 ELSE %9 + (x.k - %7) / %10 END AS a, "
                "CASE WHEN x.k < %7 THEN x.k % %8 ELSE (x.k - %7) % %10 END AS r "
                "FROM (SELECT i - 1 AS k FROM tbNumeroGerador WHERE i <= %11) x) y "
                "JOIN tbGeradorData d ON d.i = %12 - 1 - y.k % 180")
                .arg(n(enderecoBase), n(kPalletsPorBloco), n(kPorBloco), n(kPosicoes), n(loteBase), n(lotes),
                     n(corte), n(q + 1), n(resto), n(std::max<qint64>(q, 1)), n(estoquePallet))
                .arg(n(kHoje)));
    }

    etapa(QStringLiteral("Área de espera e reservas"));
    // Waiting-area lots are spaced lotes / espera apart, a step of at least 1 since espera ≤
    // lotes. Entry dates fall 1 to 10 days before today.
    if (espera > 0)
        sql(QStringLiteral("INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada) "
                           "SELECT %1 + 1 + (n.i - 1) * %2, 12 * (1 + n.i % 20), d.dh "
                           "FROM tbNumeroGerador n JOIN tbGeradorData d ON d.i = %3 - 1 - n.i % 10 "
                           "WHERE n.i <= %4")
                .arg(n(loteBase), n(lotes / espera), n(kHoje), n(espera)));
    // Shipping volumes hold about 1 in 100 of the new stored stock rows.
    sql(QStringLiteral("INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, "
                       "cdReservaMotivo, cdRegistro) "
                       "SELECT CAST(NULL AS INTEGER), 4, cdEndereco, cdLote, 1 + qtLote / 4, 1, 900000000 + cdLote "
                       "FROM tbEstoqueProducao WHERE cdEndereco > %1 AND (cdEndereco + cdLote) % 100 = 0")
            .arg(n(enderecoBase)));

    // The temporary tables are dropped inside the same transaction.
    sql(QStringLiteral("DROP TABLE tbNumeroGerador"));
    sql(QStringLiteral("DROP TABLE tbGeradorData"));

    g.ruas = ruas;
    g.enderecos = E;
    g.enderecosPicking = picking;
    g.produtos = P;
    // P main EANs plus one pack EAN for each multiple of 5.
    g.eans = P + P / 5;
    g.lotes = lotes;
    g.estoqueProducao = estoquePicking + estoquePallet;
    g.estoqueEspera = espera;
    // Only reservations made from the generated addresses' stock are counted; the number comes
    // from the database because the % 100 filter is applied there.
    g.reservas = int(numero(QStringLiteral("SELECT COUNT(*) FROM tbEstoqueReserva")) - reservasAntes);
    g.primeiroEndereco = int(enderecoBase) + 1;
    g.primeiroProduto = produtoBase + 1;
    g.primeiroLote = int(loteBase) + 1;
    etapa(QStringLiteral("Gravação"));
    return g;
}

} // namespace

TArmazemGerado GerarArmazemGrande(TdmPrincipal &sessao, const TTamanhoArmazem &tamanho,
                                  const TProgressoGeracao &progresso)
{
    QElapsedTimer relogio;
    relogio.start();
    // The session stays selected for the transaction and the ANALYZE pass.
    TUsarSessao usar(sessao);
    // Every insert in gerar runs within this one EmTransacaoPropria call; ANALYZE follows outside
    // it.
    TArmazemGerado g = EmTransacaoPropria([&] { return gerar(tamanho, progresso); });
    if (progresso)
        progresso(QStringLiteral("Estatísticas (ANALYZE)"), 11, 11);
    for (const char *tabela : {"tbEndereco", "tbProduto", "tbProdutoEAN", "tbLote", "tbEstoqueProducao",
                               "tbEstoqueEspera", "tbEstoqueReserva", "tbFabricante"})
        sql(QStringLiteral("ANALYZE ") + QLatin1String(tabela));
    // The elapsed time includes the ANALYZE pass.
    g.milissegundos = relogio.elapsed();
    return g;
}
