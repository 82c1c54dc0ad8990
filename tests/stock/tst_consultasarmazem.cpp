// The scan lookups (product, address, stock query) against the statements
// they replaced, on a generated warehouse with a few awkward rows added: for
// a sample of codes of each kind, the same rows in the same order.
#include "bancoteste.h"
#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "gerador.h"
#include "helpers.h"
#include "plataformateste.h"
#include "produto.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// ---- The former statements, kept word for word as the reference.

const QString CandidatosAntigos = QStringLiteral(
    "select 0 as Ordem, 1 as Principal, 0 as cdEAN, p.cdProduto, 1 as qtEAN "
    "from tbProduto p where p.cdProduto = :pCdProduto "
    "union all "
    "select 1, e.Principal, e.cdEAN, e.cdProduto, e.qtEAN from tbProdutoEAN e "
    "where ltrim(e.nmEAN, '0') = ltrim(:pNmEAN, '0') and ltrim(:pNmEAN, '0') <> ''");

// The old product lookup. The candidates are the product whose code equals the parameter (Ordem 0)
// and every EAN equal to the text once leading zeros are stripped (Ordem 1); EAN matching is
// skipped when the text strips to empty. Rows sort with the code match first, then main EANs
// before packs, then lowest cdEAN, and the test reads row 0. Example: "5550001" finds 900002
// (main), 900003 (main, stored as '005550001') and 900001 (pack), so product 8 is returned with
// qtEAN 1.
const QString ProdutoAntigo = QStringLiteral(
    "select v.cdProduto, v.nmProduto, v.Embalagem, v.Altura, v.Largura, v.Comprimento, v.Volume, v.Peso, "
    "v.Liquido, v.EstoqueMinimo, v.EstoqueMaximo, v.ValidadeMinimaEntrada, v.dtValidadeMinimaEntrada, "
    "v.ValidadeMinimaSaida, v.dtValidadeMinimaSaida, v.cdFabricante, v.nmFabricante, v.cdProdutoControle, "
    "v.nmProdutoControle, v.cdEndereco, v.nmEndereco, v.nmEAN, v.ControlSNGPC, c.qtEAN "
    "from (") + CandidatosAntigos + QStringLiteral(") c "
    "inner join vwProduto v on v.cdProduto = c.cdProduto "
    "order by c.Ordem, c.Principal desc, c.cdEAN");

// The old address lookup matches by code or by name and puts the code match first. The test reads
// only row 0, so when a code and a name point to two different addresses, the address with that
// code wins.
const QString EnderecoAntigo = QStringLiteral(
    "select e.cdEndereco, e.nmEndereco, e.cdEnderecoRua, r.nmEnderecoRua, e.cdEnderecoSetor, s.nmEnderecoSetor, "
    "s.cdProdutoControle, c.nmProdutoControle, s.ExigirLote, s.SeparacaoConf, s.ControlSNGPC, s.BeepLoteSNGPC, "
    "e.cdEnderecoTipo, t.nmEnderecoTipo, t.VolumePadrao, e.Status, e.Volume "
    "from tbEndereco e "
    "inner join tbEnderecoRua r on r.cdEnderecoRua = e.cdEnderecoRua "
    "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
    "inner join tbProdutoControle c on c.cdProdutoControle = s.cdProdutoControle "
    "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
    "where e.cdEndereco = :pCdEndereco or e.nmEndereco = :pNmEndereco "
    "order by case when e.cdEndereco = :pCdEndereco then 0 else 1 end");

// The shared tail of both stock statements. It has no CTE of its own and only runs appended after
// one that defines itens. It sums stock and reservations per address and lot, keeps the latest
// entry date, and orders by address name, expiry and lot name, which are the fields chavesOrdem
// reads.
const QString AgrupadaAntiga = QStringLiteral(
    "select e.nmEndereco as NmEndereco, t.nmEnderecoTipo as NmEnderecoTipo, "
    "s.nmEnderecoSetor as NmEnderecoSetor, l.cdProduto as CdProduto, p.nmProduto as NmProduto, "
    "pk.nmEndereco as NmPicking, l.cdLote as CdLote, l.nmLote as NmLote, l.dtFabricacao, l.dtVencimento, "
    "sum(i.qtLote) as QtLote, sum(i.qtReservada) as QtReservada, max(i.dtEntrada) as DtEntrada "
    "from itens i "
    "inner join tbEndereco e on e.cdEndereco = i.cdEndereco "
    "inner join tbEnderecoTipo t on t.cdEnderecoTipo = e.cdEnderecoTipo "
    "inner join tbEnderecoSetor s on s.cdEnderecoSetor = e.cdEnderecoSetor "
    "inner join tbLote l on l.cdLote = i.cdLote "
    "inner join tbProduto p on p.cdProduto = l.cdProduto "
    "left join tbEndereco pk on pk.cdEndereco = p.cdEndereco "
    "group by e.nmEndereco, t.nmEnderecoTipo, s.nmEnderecoSetor, l.cdProduto, p.nmProduto, pk.nmEndereco, "
    "l.cdLote, l.nmLote, l.dtFabricacao, l.dtVencimento "
    "order by e.nmEndereco, l.dtVencimento, l.nmLote");

// Products come from an exact code match or from an EAN equal once zeros are stripped, and lotes
// are all their lots. itens takes every stock row at the named address, plus the product's stock
// at other addresses; the not-in clauses stop a row from being counted twice. Reservations of the
// listed stock types are split the same way. Waiting-area stock, and reservations without an
// address, are filed under the address the "área de espera" sample also looks up.
const QString ConsultaAntiga = QStringLiteral(
    "with produtos as ("
    "select cdProduto from tbProduto where cdProduto = :pCdProdutoNumero "
    "union select cdProduto from tbProdutoEAN "
    "where ltrim(nmEAN, '0') = ltrim(CAST(:pCdProduto AS TEXT), '0') and ltrim(nmEAN, '0') <> ''), "
    "lotes as (select cdLote from tbLote where cdProduto in (select cdProduto from produtos)), "
    "enderecos as (select cdEndereco from tbEndereco where nmEndereco = :pEndereco), "
    "itens as ("
    "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0 as qtReservada, ep.dtEntrada "
    "from tbEstoqueProducao ep where ep.cdEndereco in (select cdEndereco from enderecos) "
    "union all "
    "select ep.cdEndereco, ep.cdLote, ep.qtLote, 0, ep.dtEntrada "
    "from tbEstoqueProducao ep where ep.cdLote in (select cdLote from lotes) "
    "and ep.cdEndereco not in (select cdEndereco from enderecos) "
    "union all "
    "select r.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
    "from tbEstoqueReserva r where r.cdEstoqueTipo in (1, 4, 7) "
    "and r.cdEndereco in (select cdEndereco from enderecos) "
    "union all "
    "select r.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
    "from tbEstoqueReserva r where r.cdEstoqueTipo in (1, 4, 7) and r.cdLote in (select cdLote from lotes) "
    "and r.cdEndereco is not null and r.cdEndereco not in (select cdEndereco from enderecos) "
    "union all "
    "select w.cdEndereco, ee.cdLote, ee.qtLote, 0, ee.dtEntrada "
    "from tbEstoqueEspera ee inner join tbEndereco w on w.nmEndereco = '99999999' "
    "where ee.cdLote in (select cdLote from lotes) "
    "union all "
    "select w.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
    "from tbEstoqueReserva r inner join tbEndereco w on w.nmEndereco = '99999999' "
    "where r.cdEndereco is null and r.cdEstoqueTipo in (1, 4, 7) and r.cdLote in (select cdLote from lotes) "
    ") ") + AgrupadaAntiga;

// The whole waiting area with no parameters: every lot in tbEstoqueEspera, plus reservations with
// no address or at the waiting area's own address. consultaEstoque uses it only for product "0"
// with no address.
const QString EsperaAntiga = QStringLiteral(
    "with itens as ("
    "select w.cdEndereco, ee.cdLote, ee.qtLote, 0 as qtReservada, ee.dtEntrada "
    "from tbEstoqueEspera ee inner join tbEndereco w on w.nmEndereco = '99999999' "
    "union all "
    "select w.cdEndereco, r.cdLote, 0, r.qtReservada, NULL "
    "from tbEstoqueReserva r inner join tbEndereco w on w.nmEndereco = '99999999' "
    "where r.cdEstoqueTipo in (1, 4, 7) and (r.cdEndereco is null or r.cdEndereco = w.cdEndereco)) ")
    + AgrupadaAntiga;

// ---- Reading both sides the same way.

QString texto(const QVariant &v)
{
    // Nulls get a marker so they differ from empty text. Date-times print with milliseconds and
    // dates in ISO form, so both sides print the same text whatever the locale.
    if (EhNulo(v))
        return QStringLiteral("<nulo>");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Joins every field of the loaded product into one pipe-separated line, in the same order in which
// retratoProduto reads the old columns. A mismatch then shows up as a single text difference.
QString retrato(const TProduto &p)
{
    return QStringList{QString::number(p.Codigo()), p.Nome(), QString::number(p.Embalagem()),
                       QString::number(p.Altura()), QString::number(p.Largura()), QString::number(p.Comprimento()),
                       QString::number(p.Volume()), QString::number(p.Peso()), QString::number(p.Liquido()),
                       QString::number(p.EstoqueMinimo()), QString::number(p.EstoqueMaximo()),
                       QString::number(p.ValidadeMinimaEntrada()), texto(p.DataValidadeMinimaEntrada()),
                       QString::number(p.ValidadeMinimaSaida()), texto(p.DataValidadeMinimaSaida()),
                       QString::number(p.Fabricante().Codigo()), p.Fabricante().Nome(),
                       QString::number(p.Controle().Codigo()), p.Controle().Nome(),
                       QString::number(p.CodigoEndereco()), p.EAN(), QString::number(p.QtdEAN()),
                       QString::number(p.SNGPC())}
        .join(QLatin1Char('|'));
}

// Reads row 0 only. Liquido and ControlSNGPC print as whether they equal 1, and the two validity
// dates are read as date-times, matching the types produto asks for.
QString retratoProduto(const TDataPacket &p)
{
    auto i = [&](const char16_t *c) { return QString::number(p.inteiro(0, c)); };
    return QStringList{i(u"cdProduto"), p.texto(0, u"nmProduto"), i(u"Embalagem"), i(u"Altura"), i(u"Largura"),
                       i(u"Comprimento"), i(u"Volume"), i(u"Peso"), QString::number(p.inteiro(0, u"Liquido") == 1),
                       i(u"EstoqueMinimo"), i(u"EstoqueMaximo"), i(u"ValidadeMinimaEntrada"),
                       texto(p.dataHora(0, u"dtValidadeMinimaEntrada")), i(u"ValidadeMinimaSaida"),
                       texto(p.dataHora(0, u"dtValidadeMinimaSaida")), i(u"cdFabricante"), p.texto(0, u"nmFabricante"),
                       i(u"cdProdutoControle"), p.texto(0, u"nmProdutoControle"), i(u"cdEndereco"),
                       p.texto(0, u"nmEAN"), i(u"qtEAN"), QString::number(p.inteiro(0, u"ControlSNGPC") == 1)}
        .join(QLatin1Char('|'));
}

// Builds the address counterpart of retratoEndereco, field for field in the same order.
QString retrato(const TEndereco &e)
{
    const TEnderecoSetor &s = e.Setor();
    return QStringList{QString::number(e.Codigo()), e.Endereco(), QString::number(e.Rua().Codigo()), e.Rua().Nome(),
                       QString::number(s.Codigo()), s.Nome(), QString::number(s.ProdutoControle()), s.Controle().Nome(),
                       QString::number(s.ExigirLote()), QString::number(s.ConfAuto()), QString::number(s.SNGPC()),
                       QString::number(s.BeepLoteSNGPC()), QString::number(e.Tipo().Codigo()), e.Tipo().Nome(),
                       QString::number(e.Tipo().VolumePadrao()), QString::number(e.Status()),
                       QString::number(e.Volume())}
        .join(QLatin1Char('|'));
}

// The setting flags count as true only when they equal 1, while Status counts as true for any
// non-zero value.
QString retratoEndereco(const TDataPacket &p)
{
    auto i = [&](const char16_t *c) { return QString::number(p.inteiro(0, c)); };
    auto b = [&](const char16_t *c) { return QString::number(p.inteiro(0, c) == 1); };
    return QStringList{i(u"cdEndereco"), p.texto(0, u"nmEndereco"), i(u"cdEnderecoRua"), p.texto(0, u"nmEnderecoRua"),
                       i(u"cdEnderecoSetor"), p.texto(0, u"nmEnderecoSetor"), i(u"cdProdutoControle"),
                       p.texto(0, u"nmProdutoControle"), b(u"ExigirLote"), b(u"SeparacaoConf"), b(u"ControlSNGPC"),
                       b(u"BeepLoteSNGPC"), i(u"cdEnderecoTipo"), p.texto(0, u"nmEnderecoTipo"), i(u"VolumePadrao"),
                       QString::number(p.inteiro(0, u"Status") != 0), i(u"Volume")}
        .join(QLatin1Char('|'));
}

// Renders every column of every row as text. consultaEstoque sorts these lists so that rows tied
// on the sort key may come in either order.
QStringList linhasCompletas(const TDataPacket &p)
{
    QStringList r;
    for (const QVariantList &linha : p.linhas()) {
        QStringList valores;
        for (const QVariant &v : linha)
            valores << texto(v);
        r << valores.join(QLatin1Char('|'));
    }
    return r;
}

// The sort key of the stock query, row by row: rows equal in it may come
// in either order.
QStringList chavesOrdem(const TDataPacket &p)
{
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i)
        r << p.texto(i, u"NmEndereco") + QLatin1Char('|') + texto(p.valor(i, u"dtVencimento")) + QLatin1Char('|')
                 + p.texto(i, u"NmLote");
    return r;
}

// Lower-cased on both sides, so column names that differ only in letter case still compare equal.
QStringList nomesColunas(const TDataPacket &p)
{
    QStringList r;
    for (const TCampoDef &c : p.campos())
        r << c.nome.toLower();
    return r;
}

// Runs a sample statement and returns its first column as text, one entry per row. These become
// the inputs fed to the old and new lookups.
QStringList coluna(const QString &sql)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(sql);
    QStringList r;
    for (const QVariantList &linha : p.linhas())
        r << linha.first().toString();
    return r;
}

// The product-code parameter of the stock query: the canonical decimal
// form only.
qlonglong codigoConsulta(const QString &produto)
{
    // Example: "10" gives 10, while "010" parses to 10 but prints differently and gives -1. "ABC"
    // fails to parse and gives -1, and "-5" stays -5.
    bool ok = false;
    const qlonglong c = produto.toLongLong(&ok);
    return ok && QString::number(c) == produto ? c : -1;
}

} // namespace

// Every data row draws its inputs from one generated warehouse, which initTestCase builds once for
// all tests.
class tst_consultasarmazem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void produto_data();
    void produto();
    void endereco_data();
    void endereco();
    void consultaEstoque_data();
    void consultaEstoque();

private:
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_consultasarmazem::initTestCase()
{
    COLETOR_EXIGIR_BANCO();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // The test platform's clock is pinned before any data is generated, so values taken from the
    // current time are the same on every run.
    m_plataforma->relogio = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    m_banco = std::make_unique<TBancoTeste>();
    GerarArmazemGrande(m_banco->sessao(), {1500, 4000, 15000});
    TBancoTeste &b = *m_banco;
    // The awkward cases the generator does not make:
    // an EAN text shared by two products, one as a main EAN and one as a
    // pack, and a second main EAN of the same text with a higher code;
    b.executar(QStringLiteral("insert into tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) values "
                              "(900001, 7, '5550001', 0, 12), (900002, 8, '5550001', 1, 1), "
                              "(900003, 9, '005550001', 1, 6)"));
    // a product whose code is another product's EAN;
    b.executar(QStringLiteral("insert into tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) values "
                              "(900004, 11, '10', 0, 3)"));
    // reservations at an address without stock, and without address;
    b.executar(QStringLiteral("insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, "
                              "qtReservada, cdReservaMotivo, cdRegistro) values "
                              "(NULL, 4, 3, 1, 5, 1, 1), (NULL, 4, 3, 1, 5, 1, 2), (NULL, 4, NULL, 2, 4, 1, 3), "
                              "(NULL, 1, 3, 1, 7, 1, 4)"));
    // stock of a lot both at an address and in the waiting area.
    b.executar(QStringLiteral("insert into tbEstoqueEspera (cdLote, qtLote, dtEntrada) "
                              "values (1, 30, '2026-12-01 08:00:00.000') on conflict (cdLote) do nothing"));
}

// Releases the database before the platform, the reverse of the order in which they were created.
void tst_consultasarmazem::cleanupTestCase()
{
    m_banco.reset();
    m_plataforma.reset();
}

// Each sample statement lists scanned texts. acha demands that every text is found, or that none
// is.
void tst_consultasarmazem::produto_data()
{
    QTest::addColumn<QString>("amostra"); // a statement listing the scanned texts
    QTest::addColumn<bool>("acha");       // the sample's texts name products
    QTest::addRow("códigos")
        << "select CAST(cdProduto AS TEXT) from tbProduto where cdProduto % 97 = 1 or cdProduto < 13" << true;
    QTest::addRow("EAN principal") << "select nmEAN from tbProdutoEAN where Principal = 1 and cdEAN % 89 = 0" << true;
    QTest::addRow("EAN de embalagem") << "select nmEAN from tbProdutoEAN where Principal = 0 and cdEAN % 7 = 0" << true;
    QTest::addRow("EAN guardado com zero, lido sem")
        << "select ltrim(nmEAN, '0') from tbProdutoEAN where nmEAN like '0%'" << true;
    QTest::addRow("EAN lido com zeros a mais") << "select '00' || nmEAN from tbProdutoEAN where cdEAN % 211 = 0" << true;
    // All three rows share one stripped EAN text, which exercises the main-before-pack and
    // lowest-cdEAN ordering; the second text adds leading zeros.
    QTest::addRow("EAN de vários produtos") << "select '5550001' union all select '0005550001'" << true;
    // '10' is also product 11's pack EAN, and the old statement sorts a code match ahead of any
    // EAN. ' 10 ' adds spaces that only the old side removes before querying.
    QTest::addRow("código que é EAN de outro") << "select '10' union all select ' 10 '" << true;
    // '0', '000' and '' all strip to empty, which the old statement's EAN branch refuses.
    QTest::addRow("não encontrados")
        << "select '0' union all select '' union all select '000' union all select '99999999' "
           "union all select 'ABC' union all select '7899999999999' union all select '-5'" << false;
}

// Compares the old statement's first row with the product that TProduto::PegarProduto builds, text
// by text. Where the old statement finds nothing, the new call must throw exactly "Produto não
// encontrado!". A product returned in that case leaves erro empty, so the check fails.
void tst_consultasarmazem::produto()
{
    QFETCH(QString, amostra);
    QFETCH(bool, acha);
    const QStringList textos = coluna(amostra);
    QVERIFY(!textos.isEmpty());
    qsizetype achados = 0;
    // These two columns are read as date-times, as retratoProduto expects.
    const QList<TCampoDef> datas{{QStringLiteral("dtValidadeMinimaEntrada"), TTipoCampo::DataHora},
                                {QStringLiteral("dtValidadeMinimaSaida"), TTipoCampo::DataHora}};
    for (const QString &lido : textos) {
        // Spaces are removed only for the old statement. The new call gets the text as scanned and
        // has to handle spaces itself.
        const QString t = RemoveSpaces(lido);
        bool ok = false;
        // Text that is not a number binds code 0, so only the EAN branch can match it.
        const int codigo = t.toInt(&ok);
        const TDataPacket antigo = TdmPrincipal::GetDataSet(ProdutoAntigo, {ok ? codigo : 0, t, t}, datas);
        std::unique_ptr<TProduto> novo;
        QString erro;
        try {
            novo = TProduto::PegarProduto(lido);
        } catch (const EColetor &e) {
            erro = e.mensagem();
        }
        if (antigo.vazio()) {
            QCOMPARE(erro, QStringLiteral("Produto não encontrado!"));
            continue;
        }
        QVERIFY2(novo, qPrintable(lido + QStringLiteral(": ") + erro));
        QCOMPARE(retrato(*novo), retratoProduto(antigo));
        ++achados;
    }
    // Both sides finding nothing would hide a fault both share.
    QCOMPARE(achados, acha ? textos.size() : qsizetype(0));
}

void tst_consultasarmazem::endereco_data()
{
    // Code 0 with a name means a lookup by name, and an empty name after the bar means a lookup by
    // code.
    QTest::addColumn<QString>("amostra"); // code and name to look up, "code|name"
    QTest::addColumn<bool>("acha");       // the sample's pairs name addresses
    QTest::addRow("por nome") << "select '0|' || nmEndereco from tbEndereco where cdEndereco % 101 = 0" << true;
    QTest::addRow("por código")
        << "select CAST(cdEndereco AS TEXT) || '|' from tbEndereco where cdEndereco % 103 = 1" << true;
    QTest::addRow("código e nome do mesmo")
        << "select CAST(cdEndereco AS TEXT) || '|' || nmEndereco from tbEndereco where cdEndereco % 107 = 2" << true;
    QTest::addRow("código vence o nome de outro")
        << "select CAST(cdEndereco AS TEXT) || '|' || (select x.nmEndereco from tbEndereco x "
           "where x.cdEndereco = e.cdEndereco + 1) from tbEndereco e where cdEndereco % 109 = 3" << true;
    QTest::addRow("código inexistente, nome existente")
        << "select '987654|' || nmEndereco from tbEndereco where cdEndereco % 113 = 4" << true;
    QTest::addRow("área de espera") << "select '0|99999999'" << true;
    // '0|' sends both an empty name and code 0.
    QTest::addRow("não encontrados") << "select '0|01999999' union all select '987654|' union all select '0|'" << false;
}

// Same scheme as produto, for TEndereco::PegarEndereco. The code fills both code placeholders of
// the old statement, and text that is not a number becomes code 0.
void tst_consultasarmazem::endereco()
{
    QFETCH(QString, amostra);
    QFETCH(bool, acha);
    const QStringList pares = coluna(amostra);
    QVERIFY(!pares.isEmpty());
    qsizetype achados = 0;
    for (const QString &par : pares) {
        const int codigo = par.section(QLatin1Char('|'), 0, 0).toInt();
        // Takes everything after the first bar, so a name that itself contains a bar would stay
        // whole.
        const QString nome = par.section(QLatin1Char('|'), 1);
        const TDataPacket antigo = TdmPrincipal::GetDataSet(EnderecoAntigo, {codigo, nome, codigo});
        std::unique_ptr<TEndereco> novo;
        QString erro;
        try {
            novo = TEndereco::PegarEndereco(codigo, nome);
        } catch (const EColetor &e) {
            erro = e.mensagem();
        }
        if (antigo.vazio()) {
            QCOMPARE(erro, QStringLiteral("Endereço não encontrado!"));
            continue;
        }
        QVERIFY2(novo, qPrintable(par + QStringLiteral(": ") + erro));
        QCOMPARE(retrato(*novo), retratoEndereco(antigo));
        ++achados;
    }
    QCOMPARE(achados, acha ? pares.size() : qsizetype(0));
}

void tst_consultasarmazem::consultaEstoque_data()
{
    // Unlike the other two tests, achaEstoque only asks whether at least one pair returns rows,
    // not every pair.
    QTest::addColumn<QString>("amostra"); // "address|product" pairs as the screen passes them
    QTest::addColumn<bool>("achaEstoque"); // some pair of the sample finds rows
    QTest::addRow("endereço com estoque")
        << "select nmEndereco || '|' from tbEndereco e where exists (select 1 from tbEstoqueProducao p "
           "where p.cdEndereco = e.cdEndereco) and cdEndereco % 37 = 0" << true;
    QTest::addRow("endereço com reserva")
        << "select distinct e.nmEndereco || '|' from tbEndereco e inner join tbEstoqueReserva r "
           "on r.cdEndereco = e.cdEndereco where r.cdLote % 5 = 0 or e.cdEndereco = 3" << true;
    QTest::addRow("endereço vazio") << "select nmEndereco || '|' from tbEndereco e where not exists "
                                       "(select 1 from tbEstoqueProducao p where p.cdEndereco = e.cdEndereco) "
                                       "and cdEndereco % 211 = 0" << false;
    QTest::addRow("produto por código") << "select '|' || CAST(cdProduto AS TEXT) from tbProduto where cdProduto % 53 = 1" << true;
    QTest::addRow("produto por EAN") << "select '|' || nmEAN from tbProdutoEAN where cdEAN % 59 = 0" << true;
    QTest::addRow("produto por EAN sem o zero")
        << "select '|' || ltrim(nmEAN, '0') from tbProdutoEAN where nmEAN like '0%' and cdEAN % 3 = 0" << true;
    // '|0' takes the waiting-area path. '|010' parses to 10 but is not canonical, so only its EAN
    // form can match.
    QTest::addRow("produtos esquisitos") << "select '|1' union all select '|10' union all select '|5550001' "
                                            "union all select '|010' union all select '|ABC' union all select '|0'" << true;
    QTest::addRow("endereço e produto")
        << "select e.nmEndereco || '|' || CAST(l.cdProduto AS TEXT) from tbEstoqueProducao p "
           "inner join tbEndereco e on e.cdEndereco = p.cdEndereco inner join tbLote l on l.cdLote = p.cdLote "
           "where p.cdLote % 401 = 0" << true;
    QTest::addRow("espera inteira") << "select '|0'" << true;
    // An empty product with an empty address takes the general statement with code -1, not the
    // waiting-area path.
    QTest::addRow("nada") << "select '|' union all select '01999999|' union all select '|9999999999'" << false;
}

// Each pair is trimmed and run through TEstoqueProducao::PegarEstoqueConsultaColetor and through
// the old statement. The old statement is read with CamposConsulta's column types, so both sides
// type their values alike.
void tst_consultasarmazem::consultaEstoque()
{
    QFETCH(QString, amostra);
    QFETCH(bool, achaEstoque);
    const QStringList pares = coluna(amostra);
    QVERIFY(!pares.isEmpty());
    const QList<TCampoDef> campos = TdmEstoqueProducao::CamposConsulta();
    int comLinhas = 0;
    for (const QString &par : pares) {
        const QString endereco = par.section(QLatin1Char('|'), 0, 0).trimmed();
        const QString produto = par.section(QLatin1Char('|'), 1).trimmed();
        // Only product "0" with no address uses the waiting-area statement; every other pair goes
        // through ConsultaAntiga.
        const TDataPacket antigo = produto == QLatin1String("0") && endereco.isEmpty()
            ? TdmPrincipal::GetDataSet(EsperaAntiga, {}, campos)
            : TdmPrincipal::GetDataSet(ConsultaAntiga, {codigoConsulta(produto), produto, endereco}, campos);
        const TDataPacket novo = TEstoqueProducao::PegarEstoqueConsultaColetor(endereco, produto);
        QCOMPARE(nomesColunas(novo), nomesColunas(antigo));
        // The sort keys must match in order, row by row. Full rows are then compared as sorted
        // lists, so rows tied on the key may differ in order.
        QCOMPARE(chavesOrdem(novo), chavesOrdem(antigo));
        QStringList a = linhasCompletas(antigo);
        QStringList n = linhasCompletas(novo);
        std::sort(a.begin(), a.end());
        std::sort(n.begin(), n.end());
        QCOMPARE(n, a);
        // Counts the pairs whose old result has rows, for the check below.
        comLinhas += antigo.vazio() ? 0 : 1;
    }
    // A sample meant to find stock that finds none compares nothing.
    QCOMPARE(comLinhas > 0, achaEstoque);
}

// QTEST_GUILESS_MAIN: these tests run without widgets.
QTEST_GUILESS_MAIN(tst_consultasarmazem)
#include "tst_consultasarmazem.moc"
