/*
 * Runs the product catalogue classes TProduto, TProdutoEAN and TProdutoControle against a test
 * database that montar fills, and each test opens its own TBancoTeste. Scan lookups are checked
 * for which product wins and the unit count attached: a code, an EAN with or without leading
 * zeros, or a box EAN. Stock summaries are checked against hand-built production, waiting,
 * cross-docking, segregated and reservation rows. Validar and Salvar are checked for the order of
 * their messages and for writing nothing when they refuse. EAN tests cover the single main EAN,
 * duplicate detection, whitespace removal, joining the caller's transaction, and code generation
 * shared by two sessions.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "historico.h"
#include "produto.h"
#include "validacao.h"
#include "endereco.h"
#include "produtoean.h"
#include "transacao.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {
// Expected refusal when a save points a product at address 10, which montar gives to product 1001.
// The lines are split by CRLF pairs, while the EAN owner message in validarEAN_data uses bare CR;
// the comparisons are exact, so the separators matter.
const QString DonoDe10 = QStringLiteral("O endereço informado já está vinculado a outro produto!\r\n\r\n"
                                        "Código: 1001\r\nProduto: Dipirona 500mg");
// Expected refusal when Salvar moves a product off its picking address while that address still
// holds a nonzero balance of the product.
const QString EstoqueNoAntigo = QStringLiteral("O Endereço original do produto ainda possui estoque!\r\n"
                                               "Remova o estoque do endereço anterior antes de fazer esta alteração.");

// Picking addresses 10, 11 and 12 (12 in the controlled sector), pallets 20
// and 21. Product 1001 picks at 10 and has a main EAN and a box of 12;
// 1002's main EAN is stored with a leading zero; 1003 picks at 12; product
// 5 has the EAN "12345", which is also the code of product 12345.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 10, QStringLiteral("01010101"), 1, 1);
    criarEndereco(banco, 11, QStringLiteral("01010102"), 1, 1);
    // Last argument 2 puts address 12 in the controlled sector. Product 1003 picks here and is
    // expected to report SNGPC true, while 1001 at address 10 reports false.
    criarEndereco(banco, 12, QStringLiteral("01010103"), 1, 2);
    // Third argument 2 makes addresses 20 and 21 pallet addresses. Salvar refuses them as picking
    // addresses, and ListarEnderecos labels their rows "Pallet".
    criarEndereco(banco, 20, QStringLiteral("02010101"), 2, 1);
    criarEndereco(banco, 21, QStringLiteral("02010102"), 2, 1);
    // The fifth argument is the picking address, so address 10 belongs to 1001. Tests rely on this
    // to provoke the address-owned-by-another refusal.
    criarProduto(banco, 1001, QStringLiteral("Dipirona 500mg"), 1, 10);
    // Product 1002 gets no picking address. Tests that need it at address 11 set that with a
    // direct update.
    criarProduto(banco, 1002, QStringLiteral("Paracetamol 750mg"), 2);
    // Product 1003 has no main EAN, so its EAN() is expected to be empty. Its only EAN, code 5,
    // stands for 6 units.
    criarProduto(banco, 1003, QStringLiteral("Amoxicilina"), 1, 12);
    // Product 12345 and the EAN "12345" of product 5 collide. Every lookup of "12345" expects the
    // product code to win.
    criarProduto(banco, 12345, QStringLiteral("Produto Código Curto"));
    criarProduto(banco, 5, QStringLiteral("Produto com EAN curto"));
    // The arguments are: EAN code, product, text, units, main flag. Codes 1 to 5 are used here, so
    // the first code generated later is 6.
    criarEAN(banco, 1, 1001, QStringLiteral("7891000000011"), 1, true);
    criarEAN(banco, 2, 1001, QStringLiteral("17891000000018"), 12);
    // Stored with a leading zero. The lookup and duplicate tests expect "7892000000028" without
    // the zero to match this row.
    criarEAN(banco, 3, 1002, QStringLiteral("07892000000028"), 1, true);
    criarEAN(banco, 4, 5, QStringLiteral("12345"), 1, true);
    criarEAN(banco, 5, 1003, QStringLiteral("7893000000035"), 6);
}

// Fixed audit data handed to Salvar. salvarGravaHistoricoEVolume looks for this user, function and
// station in tbHistorico.
THistorico historico()
{
    THistorico h;
    h.setCodigoUsuario(1);
    h.setCodigoFuncao(15);
    h.setEstacao(QStringLiteral("COLETOR-01"));
    h.setModulo(QStringLiteral("Coletor"));
    h.setVersao(QStringLiteral("1.0.0.1"));
    return h;
}

// Overwrites the entry time of one production stock row, so ListarEnderecos has a known value to
// compare.
void dataEntrada(TBancoTeste &banco, int endereco, int lote, const QDateTime &quando)
{
    banco.executar(QStringLiteral("update tbEstoqueProducao set dtEntrada = {DATAHORA :d} where cdEndereco = :e and cdLote = :l"),
                   {quando, endereco, lote});
}

// "campo=valor;campo=valor" applied to a product.
void alterar(TProduto &p, const QString &alteracoes)
{
    // Pairs are applied left to right. Their order in the string has no effect on the order in
    // which Validar checks fields, which is what the "ordem" rows rely on.
    for (const QString &par : alteracoes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString campo = par.section(QLatin1Char('='), 0, 0);
        // Everything after the first '=' is converted. Text that is not a number gives 0, so
        // "peso=" sets the weight to 0.
        const int valor = par.section(QLatin1Char('='), 1).toInt();
        // An unknown field fails the test instead of being skipped. A misspelled field in a data
        // row therefore cannot silently turn into the "válido" case.
        if (campo == QLatin1String("codigo"))
            p.setCodigo(valor);
        else if (campo == QLatin1String("embalagem"))
            p.setEmbalagem(valor);
        else if (campo == QLatin1String("altura"))
            p.setAltura(valor);
        else if (campo == QLatin1String("largura"))
            p.setLargura(valor);
        else if (campo == QLatin1String("comprimento"))
            p.setComprimento(valor);
        else if (campo == QLatin1String("peso"))
            p.setPeso(valor);
        else if (campo == QLatin1String("minimo"))
            p.setEstoqueMinimo(valor);
        else if (campo == QLatin1String("maximo"))
            p.setEstoqueMaximo(valor);
        else if (campo == QLatin1String("valEntrada"))
            p.setValidadeMinimaEntrada(valor);
        else if (campo == QLatin1String("valSaida"))
            p.setValidadeMinimaSaida(valor);
        else if (campo == QLatin1String("endereco"))
            p.setCodigoEndereco(valor);
        else
            QTest::qFail(qPrintable(QStringLiteral("campo desconhecido: ") + campo), __FILE__, __LINE__);
    }
}

// Collects one integer column from every row in packet order. Comparing the list checks both which
// rows came back and their order.
QList<qlonglong> codigos(const TDataPacket &p, QStringView campo = u"cdProduto")
{
    QList<qlonglong> r;
    for (int i = 0; i < p.quantidade(); ++i)
        r.append(p.inteiro(i, campo));
    return r;
}

// Builds an unsaved TProdutoEAN. Code 0 makes Salvar insert a row and assign the next code. A
// nonzero code updates that existing row.
TProdutoEAN ean(int codigo, qint64 produto, const QString &texto, int quantidade = 1, bool principal = false)
{
    TProdutoEAN e;
    e.setCodigo(codigo);
    e.setCodigoProduto(produto);
    e.setEAN(texto);
    e.setQuantidade(quantidade);
    e.setPrincipal(principal);
    return e;
}
} // namespace

class tst_produto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void pegarProduto_data();
    void pegarProduto();
    void pegarProdutoLeTudo();
    void produtoNaoEncontrado_data();
    void produtoNaoEncontrado();
    void leituraComControleRecusada_data();
    void leituraComControleRecusada();
    void eanDe13Digitos();
    void productFound_data();
    void productFound();
    void pesquisar_data();
    void pesquisar();
    void pegarCadastroSomaCadaEstoqueUmaVez();
    void listarLotesSomaPorTipo();
    void listarEnderecos();
    void listarControles();
    void validar_data();
    void validar();
    void enderecoAntigoComEstoque_data();
    void enderecoAntigoComEstoque();
    void enderecoQueNaoEPicking();
    void enderecoDeOutroProduto();
    void enderecoTomadoPorOutroTerminal();
    void salvarGravaHistoricoEVolume();
    void salvarRecusadoNaoGrava();

    void eanPrincipalUnico();
    void validarEAN_data();
    void validarEAN();
    void eanSemBrancos();
    void listarEExcluirEANs();
    void eanDentroDaTransacaoDoChamador();
    void codigoEANEntreTerminais();
};

// Each row gives a scanned text, the product expected and QtdEAN, the unit count the scan stands
// for: 12 for the box EAN, 6 for 1003's secondary EAN. Spaces anywhere are dropped (" 10 01 "
// finds 1001). Leading zeros on either side are ignored: "0017891000000018" finds the stored
// "17891000000018".
void tst_produto::pegarProduto_data()
{
    QTest::addColumn<QString>("lido");
    QTest::addColumn<qlonglong>("produto");
    QTest::addColumn<int>("qtdEAN");
    QTest::addRow("código do produto") << "1001" << 1001LL << 1;
    QTest::addRow("código com brancos") << " 10 01 " << 1001LL << 1;
    QTest::addRow("EAN principal") << "7891000000011" << 1001LL << 1;
    QTest::addRow("EAN lido com zero à esquerda") << "07891000000011" << 1001LL << 1;
    QTest::addRow("EAN gravado com zero, lido sem") << "7892000000028" << 1002LL << 1;
    QTest::addRow("EAN da caixa de 12") << "17891000000018" << 1001LL << 12;
    QTest::addRow("caixa com zeros à esquerda") << "0017891000000018" << 1001LL << 12;
    QTest::addRow("código de um, EAN de outro: o código") << "12345" << 12345LL << 1;
    QTest::addRow("EAN secundário sem principal") << "7893000000035" << 1003LL << 6;
}

void tst_produto::pegarProduto()
{
    QFETCH(QString, lido);
    QFETCH(qlonglong, produto);
    QFETCH(int, qtdEAN);
    TBancoTeste banco;
    // The database is rebuilt for every data row, so no row sees another's changes.
    montar(banco);
    const auto p = TProduto::PegarProduto(lido);
    QCOMPARE(p->Codigo(), produto);
    QCOMPARE(p->QtdEAN(), qtdEAN);
}

// Sets every optional column of 1003 by SQL, then checks that PegarProduto reads back each getter,
// including the joined fabricante, control and address.
void tst_produto::pegarProdutoLeTudo()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("update tbProduto set ValidadeMinimaEntrada = 30, ValidadeMinimaSaida = 10, "
                                  "EstoqueMinimo = 2, EstoqueMaximo = 8, Liquido = 1 where cdProduto = 1003"));
    const auto p = TProduto::PegarProduto(QStringLiteral("1003"));
    QCOMPARE(p->Nome(), QStringLiteral("Amoxicilina"));
    QCOMPARE(p->Embalagem(), 12);
    QCOMPARE(p->Altura(), 10);
    QCOMPARE(p->Largura(), 20);
    QCOMPARE(p->Comprimento(), 30);
    // Volume is derived from the dimensions: height 10 × width 20 × length 30 = 6000.
    QCOMPARE(p->Volume(), 6000);
    QCOMPARE(p->Peso(), 500);
    QVERIFY(p->Liquido());
    QCOMPARE(p->EstoqueMinimo(), 2);
    QCOMPARE(p->EstoqueMaximo(), 8);
    QCOMPARE(p->ValidadeMinimaEntrada(), 30);
    QCOMPARE(p->ValidadeMinimaSaida(), 10);
    // The two minimum dates are today plus the stored day counts, 30 and 10, so only the date part
    // is compared.
    QCOMPARE(p->DataValidadeMinimaEntrada().date(), QDate::currentDate().addDays(30));
    QCOMPARE(p->DataValidadeMinimaSaida().date(), QDate::currentDate().addDays(10));
    QCOMPARE(p->Fabricante().Codigo(), 1);
    QCOMPARE(p->Fabricante().Nome(), QStringLiteral("Fabricante Teste"));
    QCOMPARE(p->Controle().Codigo(), 1);
    QCOMPARE(p->Controle().Nome(), QStringLiteral("Lote"));
    QCOMPARE(p->EAN(), QString());
    QVERIFY(p->SNGPC());
    QCOMPARE(p->CodigoEndereco(), 12);
    // Right after loading, the old address equals the current one. Salvar compares against it to
    // detect a change of address.
    QCOMPARE(p->CodigoEnderecoAntigo(), 12);
    QVERIFY(p->Endereco());
    QCOMPARE(p->Endereco()->Endereco(), QStringLiteral("01010103"));
    // PegarEnderecoAntigo resolves the old address code into an address object.
    QCOMPARE(p->PegarEnderecoAntigo()->Codigo(), 12);

    const auto principal = TProduto::PegarProduto(QStringLiteral("1001"));
    QCOMPARE(principal->EAN(), QStringLiteral("7891000000011"));
    QVERIFY(!principal->SNGPC());
    const auto semEndereco = TProduto::PegarProduto(QStringLiteral("1002"));
    QCOMPARE(semEndereco->CodigoEndereco(), 0);
    // With no picking address, CodigoEndereco reads 0 and Endereco() is null.
    QVERIFY(!semEndereco->Endereco());
}

void tst_produto::produtoNaoEncontrado_data()
{
    QTest::addColumn<QString>("lido");
    // Covers an absent code, empty input, a text that is all zeros and a text that is not a
    // number. All must give the same message; none may raise a different error.
    QTest::addRow("código inexistente") << "999";
    QTest::addRow("vazio") << "";
    QTest::addRow("só zeros") << "0000";
    QTest::addRow("texto") << "abc";
}

void tst_produto::produtoNaoEncontrado()
{
    QFETCH(QString, lido);
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarProduto(lido); }), QStringLiteral("Produto não encontrado!"));
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarCadastro(lido); }), QStringLiteral("Produto não encontrado!"));
    // ProductFound reports absence by returning 0, not by throwing like the other two.
    QCOMPARE(TProduto::ProductFound(lido), 0);
}

void tst_produto::leituraComControleRecusada_data()
{
    QTest::addColumn<QString>("lido");
    // Each row carries a control character: NUL inside or alone, a tab, or the 0x1D group
    // separator.
    QTest::addRow("NUL no EAN") << QStringLiteral("789100000001") + QChar(0) + QStringLiteral("1");
    QTest::addRow("NUL sozinho") << QString(QChar(0));
    QTest::addRow("tabulação no meio") << QStringLiteral("1001\t7");
    QTest::addRow("separador GS1 cru") << QStringLiteral("1001") + QChar(0x1D) + QStringLiteral("10L1");
}

void tst_produto::leituraComControleRecusada()
{
    // Refused before the engine sees the key: on PostgreSQL a NUL once came
    // back as a syntax error quoting a piece of the statement.
    QFETCH(QString, lido);
    TBancoTeste banco;
    montar(banco);
    // All six entry points, for both products and addresses, are expected to refuse with the same
    // message.
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarProduto(lido); }), MsgLeituraInvalida);
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarCadastro(lido); }), MsgLeituraInvalida);
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarProdutoGTIN(lido); }), MsgLeituraInvalida);
    QCOMPARE(MensagemDeErro([&] { TProduto::ProductFound(lido); }), MsgLeituraInvalida);
    QCOMPARE(MensagemDeErro([&] { TEndereco::PegarEnderecoNome(lido); }), MsgLeituraInvalida);
    QCOMPARE(MensagemDeErro([&] { TEndereco::PegarEndereco(0, lido); }), MsgLeituraInvalida);
    // A longer text than any code: refused the same way.
    QCOMPARE(MensagemDeErro([&] { TProduto::PegarProduto(QString(600, QLatin1Char('7'))); }), MsgLeituraLonga);
}

void tst_produto::eanDe13Digitos()
{
    TBancoTeste banco;
    montar(banco);
    // A product whose code is 13 digits long, and an EAN of 1001 with the
    // same digits.
    criarProduto(banco, 7891000000099LL, QStringLiteral("Código Longo"));
    // Gives 1001 an EAN whose digits equal the 13-digit code just created, for 3 units.
    criarEAN(banco, 6, 1001, QStringLiteral("7891000000099"), 3);
    // The scan resolves as a 32-bit number: no code fits, the EAN does.
    const auto p = TProduto::PegarProduto(QStringLiteral("7891000000099"));
    QCOMPARE(p->Codigo(), 1001);
    QCOMPARE(p->QtdEAN(), 3);
    // ProductFound reads 64 bits: the code match wins.
    QCOMPARE(TProduto::ProductFound(QStringLiteral("7891000000099")), 7891000000099LL);
    // PegarCadastro resolves the same way as ProductFound here, not like PegarProduto.
    QCOMPARE(TProduto::PegarCadastro(QStringLiteral("7891000000099"))->Codigo(), 7891000000099LL);
}

void tst_produto::productFound_data()
{
    QTest::addColumn<QString>("lido");
    QTest::addColumn<qlonglong>("produto");
    QTest::addRow("código") << "1001" << 1001LL;
    QTest::addRow("EAN da caixa") << "17891000000018" << 1001LL;
    QTest::addRow("EAN sem o zero gravado") << "7892000000028" << 1002LL;
    QTest::addRow("código de um, EAN de outro") << "12345" << 12345LL;
    // A text that matches nothing returns 0.
    QTest::addRow("nada") << "nada" << 0LL;
}

void tst_produto::productFound()
{
    QFETCH(QString, lido);
    QFETCH(qlonglong, produto);
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(TProduto::ProductFound(lido), produto);
}

// Each row gives the code, name and address filters, the product list expected in order, and the
// qtEAN of the first row. The all-empty row lists every product, including those with no main EAN
// or no address. The expected lists follow the product names alphabetically.
void tst_produto::pesquisar_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QList<qlonglong>>("esperados");
    QTest::addColumn<int>("qtdEAN");
    QTest::addRow("tudo, também sem EAN principal ou endereço")
        << "" << "" << "" << QList<qlonglong>{1003, 1001, 1002, 12345, 5} << 1;
    QTest::addRow("código") << "1001" << "" << "" << QList<qlonglong>{1001} << 1;
    QTest::addRow("EAN principal") << "7891000000011" << "" << "" << QList<qlonglong>{1001} << 1;
    QTest::addRow("EAN da caixa") << "17891000000018" << "" << "" << QList<qlonglong>{1001} << 12;
    // The code filter accepts a LIKE pattern. "789%" matches only 1001's main EAN. The secondary
    // EAN of 1003 also starts with 789 but is not matched. The main EAN of 1002 is stored as
    // "0789…" and does not match either.
    QTest::addRow("padrão de EAN principal") << "789%" << "" << "" << QList<qlonglong>{1001} << 1;
    // A code that is also another product's EAN returns both products: the code match first, then
    // the EAN owner.
    QTest::addRow("código que é EAN de outro") << "12345" << "" << "" << QList<qlonglong>{12345, 5} << 1;
    QTest::addRow("nome em qualquer parte, sem caixa") << "" << "PARACETAMOL" << "" << QList<qlonglong>{1002} << 1;
    QTest::addRow("endereço") << "" << "" << "01010101" << QList<qlonglong>{1001} << 1;
    // Only the raw stored address text matches. The dotted display form finds nothing.
    QTest::addRow("endereço exibido perde a rua") << "" << "" << "A.01.01.01" << QList<qlonglong>{} << 1;
    // An address filter with no digits must not collapse into an empty filter that lists products
    // without an address.
    QTest::addRow("endereço sem dígitos não acha os sem endereço") << "" << "" << "A." << QList<qlonglong>{} << 1;
    QTest::addRow("nome e endereço") << "" << "amox" << "01010103" << QList<qlonglong>{1003} << 1;
}

void tst_produto::pesquisar()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, endereco);
    QFETCH(QList<qlonglong>, esperados);
    QFETCH(int, qtdEAN);
    TBancoTeste banco;
    montar(banco);
    const TDataPacket p = TProduto::Pesquisar(codigo, nome, endereco);
    QCOMPARE(codigos(p), esperados);
    // Columns can only be inspected when there is a first row, so the empty cases check the list
    // alone.
    if (!p.vazio()) {
        QCOMPARE(p.inteiro(0, u"qtEAN"), qtdEAN);
        QVERIFY(p.indiceCampo(u"nmEndereco") >= 0);
        QVERIFY(p.indiceCampo(u"nmFabricante") >= 0);
    }
}

void tst_produto::pegarCadastroSomaCadaEstoqueUmaVez()
{
    TBancoTeste banco;
    montar(banco);
    criarLote(banco, 1, 1001, QStringLiteral("L1"));
    criarLote(banco, 2, 1001, QStringLiteral("L2"));
    criarLote(banco, 3, 1001, QStringLiteral("L3"));
    criarLote(banco, 9, 1002, QStringLiteral("OUTRO"));
    // Equal quantities stored and waiting must both count.
    estoqueProducao(banco, 20, 1, 10);
    estoqueEspera(banco, 1, 10);
    // Cross-docking of a lot stored at two addresses counts once; equal
    // rows at two addresses both count.
    estoqueProducao(banco, 20, 2, 3);
    estoqueProducao(banco, 21, 2, 3);
    estoqueCrossDocking(banco, 2, 5);
    // Only cross-docking above 0 counts.
    estoqueCrossDocking(banco, 3, -2);
    // Lot 9 belongs to 1002, so its 50 units must not reach 1001's totals.
    estoqueProducao(banco, 20, 9, 50);

    const auto p = TProduto::PegarCadastro(QStringLiteral("1001"));
    QCOMPARE(p->Codigo(), 1001);
    // Worked sum: 10 stored + 10 waiting for lot 1, plus 3 + 3 for lot 2 at addresses 20 and 21,
    // gives 26. Cross-docking is the 5 of lot 2 only, because lot 3's −2 is skipped. The overall
    // figure is 26 + 5 = 31.
    QCOMPARE(p->QtdEstoque(), 26);
    QCOMPARE(p->QtdCrosDocking(), 5);
    QCOMPARE(p->QtdEstoqueGeral(), 31);
    QCOMPARE(p->CodigoEndereco(), 10);
    QVERIFY(!p->SNGPC());

    // Scanned by EAN: the figures of the product found.
    const auto porEAN = TProduto::PegarCadastro(QStringLiteral("017891000000018"));
    QCOMPARE(porEAN->Codigo(), 1001);
    QCOMPARE(porEAN->QtdEstoque(), 26);
    QCOMPARE(porEAN->QtdCrosDocking(), 5);

    const auto semEstoque = TProduto::PegarCadastro(QStringLiteral("1003"));
    QCOMPARE(semEstoque->QtdEstoqueGeral(), 0);
    QVERIFY(semEstoque->SNGPC());
    // The code wins over product 5's EAN here as well.
    QCOMPARE(TProduto::PegarCadastro(QStringLiteral("12345"))->Codigo(), 12345);
}

void tst_produto::listarLotesSomaPorTipo()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria'), (2, 'Vencido')"));
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 1), QDate(2026, 6, 1));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 1, 1), QDate(2026, 1, 1));
    criarLote(banco, 3, 1001, QStringLiteral("L3"), QDate(2025, 1, 1), QDate(2027, 1, 1));
    criarLote(banco, 9, 1002, QStringLiteral("OUTRO"));
    estoqueEspera(banco, 1, 10);
    estoqueProducao(banco, 20, 1, 10);
    estoqueProducao(banco, 20, 2, 3);
    estoqueProducao(banco, 21, 2, 3);
    estoqueCrossDocking(banco, 2, 5);
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 2, 2), (2, 2, 1)"));

    const TDataPacket p = TProduto::ListarLotes(1001);
    // Lots are ordered by due date: L2 expires first, then L1, then L3. Lot 9 of 1002 is left out.
    QCOMPARE(codigos(p, u"cdLote"), (QList<qlonglong>{2, 1, 3}));
    QCOMPARE(p.texto(0, u"nmLote"), QStringLiteral("L2"));
    QCOMPARE(p.valor(0, u"dtVencimento").toDate(), QDate(2026, 1, 1));
    QCOMPARE(p.valor(0, u"dtFabricacao").toDate(), QDate(2025, 1, 1));
    QCOMPARE(p.inteiro(0, u"qtEspera"), 0);
    QCOMPARE(p.inteiro(0, u"qtEstoque"), 6);
    QCOMPARE(p.inteiro(0, u"qtSegregada"), 3);
    QCOMPARE(p.inteiro(0, u"qtCrossDocking"), 5);
    // Worked total for L2: 0 waiting + 6 stored (3 + 3) + 3 segregated (2 + 1, both reasons) + 5
    // cross-docking = 14. Segregated stock is a separate column, not part of the stored 6.
    QCOMPARE(p.inteiro(0, u"qtTotal"), 14);
    QCOMPARE(p.inteiro(1, u"qtEspera"), 10);
    QCOMPARE(p.inteiro(1, u"qtEstoque"), 10);
    QCOMPARE(p.inteiro(1, u"qtTotal"), 20);
    // L3 has no stock rows at all yet is still listed, with total 0.
    QCOMPARE(p.inteiro(2, u"qtTotal"), 0);
    QCOMPARE(p.inteiro(2, u"cdProduto"), 1001);
}

void tst_produto::listarEnderecos()
{
    TBancoTeste banco;
    montar(banco);
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 1), QDate(2026, 1, 1));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 1, 1), QDate(2027, 1, 1));
    criarLote(banco, 9, 1002, QStringLiteral("OUTRO"));
    estoqueProducao(banco, 20, 1, 10);
    dataEntrada(banco, 20, 1, QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    // Two equal reservations at one address both count.
    reserva(banco, 4, 20, 1, 3);
    reserva(banco, 4, 20, 1, 3);
    // The waiting area and a reservation without address: "99999999".
    estoqueEspera(banco, 1, 10);
    banco.executar(QStringLiteral("update tbEstoqueEspera set dtEntrada = {DATAHORA :d} where cdLote = 1"),
                   {QDateTime(QDate(2025, 2, 1), QTime(9, 0))});
    reserva(banco, 4, 0, 1, 2);
    // Other kinds and other products are not listed.
    reserva(banco, 1, 20, 1, 5);
    estoqueProducao(banco, 20, 9, 50);
    estoqueProducao(banco, 10, 2, 4);
    dataEntrada(banco, 10, 2, QDateTime(QDate(2025, 4, 1), QTime(8, 0)));
    estoqueProducao(banco, 21, 2, 4);
    dataEntrada(banco, 21, 2, QDateTime(QDate(2025, 5, 1), QTime(8, 0)));

    const TDataPacket p = TProduto::ListarEnderecos(1001);
    // Four rows: L1 at pallet 20, L1 in the waiting area, and L2 at pallet 21 and picking 10. The
    // kind-1 reservation and lot 9's stock add no rows.
    QCOMPARE(p.quantidade(), 4);
    struct Linha { QString lote, local, tipo; int qt, reservada, saldo; };
    // Compared by position, so the row order is part of what is checked. Worked balances: L1 at 20
    // holds 10 with two kind-4 reservations of 3, giving 6 reserved and 4 free. The waiting row
    // holds 10 with the addressless reservation of 2, leaving 8.
    const QList<Linha> esperadas{
        {QStringLiteral("L1"), QStringLiteral("02010101"), QStringLiteral("Pallet"), 10, 6, 4},
        {QStringLiteral("L1"), QStringLiteral("99999999"), QStringLiteral("Pallet"), 10, 2, 8},
        {QStringLiteral("L2"), QStringLiteral("02010102"), QStringLiteral("Pallet"), 4, 0, 4},
        {QStringLiteral("L2"), QStringLiteral("01010101"), QStringLiteral("Picking"), 4, 0, 4},
    };
    for (int i = 0; i < esperadas.size(); ++i) {
        QCOMPARE(p.inteiro(i, u"cdProduto"), 1001);
        QCOMPARE(p.texto(i, u"Lote"), esperadas[i].lote);
        QCOMPARE(p.texto(i, u"Localizacao"), esperadas[i].local);
        QCOMPARE(p.texto(i, u"Tipo"), esperadas[i].tipo);
        QCOMPARE(p.inteiro(i, u"Quantidade"), esperadas[i].qt);
        QCOMPARE(p.inteiro(i, u"QtReservada"), esperadas[i].reservada);
        QCOMPARE(p.inteiro(i, u"Saldo"), esperadas[i].saldo);
    }
    // The first row's entry time is the one dataEntrada set on address 20.
    QCOMPARE(p.dataHora(0, u"Entrada"), QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    QCOMPARE(p.valor(0, u"dtVencimento").toDate(), QDate(2026, 1, 1));
    QCOMPARE(p.valor(3, u"dtFabricacao").toDate(), QDate(2025, 1, 1));
}

void tst_produto::listarControles()
{
    TBancoTeste banco;
    // No montar here. The three control rows are expected from the base data alone.
    const TDataPacket p = TProdutoControle::ListarControles();
    QCOMPARE(codigos(p, u"cdProdutoControle"), (QList<qlonglong>{1, 2, 3}));
    QCOMPARE(p.texto(1, u"nmProdutoControle"), QStringLiteral("Validade"));
}

// Each "ordem" row breaks two fields, so the message shows which check Validar runs first.
// Together they require: code before packaging, packaging before weight, weight before the stock
// limits, minimum before maximum, maximum before entry validity, entry before exit, and exit
// before the address. Height must also come before width.
void tst_produto::validar_data()
{
    QTest::addColumn<QString>("alteracoes");
    QTest::addColumn<QString>("erro");
    const QString minMax = QStringLiteral("Estoque de Reposição Mínimo inválido!\r\n"
                                          "O Estoque de Reposição Mínimo não pode ser maior que o Estoque de Reposição Máximo.");
    QTest::addRow("válido") << "" << "";
    QTest::addRow("código 0") << "codigo=0" << "Código do Produto inválido!";
    QTest::addRow("código negativo") << "codigo=-5" << "Código do Produto inválido!";
    QTest::addRow("embalagem") << "embalagem=0" << "Quantidade da Embalagem inválida!";
    QTest::addRow("altura") << "altura=0" << "Altura do Produto inválida!";
    QTest::addRow("largura") << "largura=0" << "Largura do Produto inválida!";
    QTest::addRow("comprimento") << "comprimento=0" << "Comprimento do Produto inválido!";
    QTest::addRow("peso") << "peso=0" << "Peso do Produto inválido!";
    QTest::addRow("mínimo negativo") << "minimo=-1" << "Estoque de Reposição Mínimo inválido!";
    QTest::addRow("máximo negativo") << "maximo=-1" << "Estoque de Reposição Máximo inválido!";
    QTest::addRow("mínimo acima do máximo") << "minimo=10;maximo=5" << minMax;
    // Equal minimum and maximum pass; only a minimum strictly above the maximum is refused.
    QTest::addRow("mínimo igual ao máximo") << "minimo=5;maximo=5" << "";
    QTest::addRow("validade de entrada") << "valEntrada=-1" << "Validade Mínima para Entrada inválida!";
    QTest::addRow("validade de saída") << "valSaida=-1" << "Validade Mínima para Saída inválida!";
    // Validar alone refuses a pallet address, before any save is attempted.
    QTest::addRow("endereço pallet") << "endereco=20" << "O endereço informado não é um endereço de Picking!";
    QTest::addRow("ordem: código antes da embalagem") << "embalagem=0;codigo=0" << "Código do Produto inválido!";
    QTest::addRow("ordem: embalagem antes do peso") << "peso=0;embalagem=0" << "Quantidade da Embalagem inválida!";
    QTest::addRow("ordem: altura antes da largura") << "largura=0;altura=0" << "Altura do Produto inválida!";
    QTest::addRow("ordem: peso antes do estoque") << "minimo=-1;peso=0" << "Peso do Produto inválido!";
    QTest::addRow("ordem: mínimo antes do máximo") << "maximo=-1;minimo=-1" << "Estoque de Reposição Mínimo inválido!";
    QTest::addRow("ordem: estoque antes da validade") << "valEntrada=-1;maximo=-1" << "Estoque de Reposição Máximo inválido!";
    QTest::addRow("ordem: entrada antes da saída") << "valSaida=-1;valEntrada=-1" << "Validade Mínima para Entrada inválida!";
    QTest::addRow("ordem: validade antes do endereço") << "endereco=20;valSaida=-1" << "Validade Mínima para Saída inválida!";
    // Address 10 belongs to 1001, but the validity error is the one reported, so the validity
    // check runs first.
    QTest::addRow("ordem: endereço de outro depois da validade") << "endereco=10;valEntrada=-1"
                                                                 << "Validade Mínima para Entrada inválida!";
}

void tst_produto::validar()
{
    QFETCH(QString, alteracoes);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    // The product is loaded unchanged, so the empty "válido" row requires Validar to accept the
    // stored 1002.
    const auto p = TProduto::PegarCadastro(QStringLiteral("1002"));
    alterar(*p, alteracoes);
    QCOMPARE(MensagemDeErro([&] { p->Validar(); }), erro);
}

void tst_produto::enderecoAntigoComEstoque_data()
{
    QTest::addColumn<int>("estoqueProprio");
    QTest::addColumn<int>("estoqueOutro");
    QTest::addColumn<int>("novoEndereco");
    QTest::addColumn<QString>("erro");
    // Each row gives the stock of 1001 and of 1002 at address 10, the new address, and the
    // expected message. A new address of 0 removes the picking address. A negative balance blocks
    // the move as well. Keeping address 10 is allowed even with stock there.
    QTest::addRow("mudar com estoque") << 5 << 0 << 11 << EstoqueNoAntigo;
    QTest::addRow("tirar com estoque") << 5 << 0 << 0 << EstoqueNoAntigo;
    QTest::addRow("saldo negativo também") << -2 << 0 << 11 << EstoqueNoAntigo;
    QTest::addRow("sem estoque") << 0 << 0 << 11 << "";
    QTest::addRow("só estoque de outro produto") << 0 << 7 << 11 << "";
    QTest::addRow("mesmo endereço") << 5 << 0 << 10 << "";
}

void tst_produto::enderecoAntigoComEstoque()
{
    QFETCH(int, estoqueProprio);
    QFETCH(int, estoqueOutro);
    QFETCH(int, novoEndereco);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    criarLote(banco, 1, 1001, QStringLiteral("L1"));
    criarLote(banco, 2, 1002, QStringLiteral("L2"));
    // A zero skips the insert entirely, so the "sem estoque" row has no stock row at all rather
    // than a zero row.
    if (estoqueProprio != 0)
        estoqueProducao(banco, 10, 1, estoqueProprio);
    if (estoqueOutro != 0)
        estoqueProducao(banco, 10, 2, estoqueOutro);
    // Stock elsewhere does not matter.
    estoqueProducao(banco, 20, 1, 30);

    const auto p = TProduto::PegarCadastro(QStringLiteral("1001"));
    p->setCodigoEndereco(novoEndereco);
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { p->Salvar(h); }), erro);
    const qlonglong gravado = inteiro(banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1001"));
    // COALESCE maps a NULL address to 0, so the removal row compares with 0. On refusal the stored
    // address stays 10.
    QCOMPARE(gravado, erro.isEmpty() ? novoEndereco : 10);
}

void tst_produto::enderecoQueNaoEPicking()
{
    TBancoTeste banco;
    montar(banco);
    const auto p = TProduto::PegarCadastro(QStringLiteral("1002"));
    p->setCodigoEndereco(20);
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { p->Salvar(h); }), QStringLiteral("O endereço informado não é um endereço de Picking!"));
    // The refused save wrote no product row pointing at pallet 20.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProduto where cdEndereco = 20")), 0);
}

void tst_produto::enderecoDeOutroProduto()
{
    TBancoTeste banco;
    montar(banco);
    THistorico h = historico();
    const auto semEndereco = TProduto::PegarCadastro(QStringLiteral("1002"));
    semEndereco->setCodigoEndereco(10);
    QCOMPARE(MensagemDeErro([&] { semEndereco->Salvar(h); }), DonoDe10);
    // After the refusal the object's address falls back to its previous value, 0 here because 1002
    // had none.
    QCOMPARE(semEndereco->CodigoEndereco(), 0);

    // The previous address comes back.
    banco.executar(QStringLiteral("update tbProduto set cdEndereco = 11 where cdProduto = 1002"));
    const auto comEndereco = TProduto::PegarCadastro(QStringLiteral("1002"));
    comEndereco->setCodigoEndereco(10);
    QCOMPARE(MensagemDeErro([&] { comEndereco->Salvar(h); }), DonoDe10);
    QCOMPARE(comEndereco->CodigoEndereco(), 11);
    QCOMPARE(comEndereco->Endereco()->Endereco(), QStringLiteral("01010102"));
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1002")), 11);
    // No refused save left a history row.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_produto::enderecoTomadoPorOutroTerminal()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("update tbProduto set cdEndereco = 11 where cdProduto = 1002"));
    const auto p = TProduto::PegarCadastro(QStringLiteral("1002"));
    // The unsaved change that must not reach the database.
    p->setEstoqueMaximo(40);

    // Meanwhile another terminal moves 11 from 1002 to 1001; this object
    // still holds 11 and was read before that change: refused as stale,
    // nothing of it written over the other terminal's change.
    {
        // A second session stands in for another terminal. Its TUsarSessao ends with this block,
        // so the later Salvar runs in the test's own session.
        auto outra = banco.outraSessao();
        TUsarSessao usar(*outra);
        TdmPrincipal::ExecuteSql(QStringLiteral("update tbProduto set cdEndereco = NULL where cdProduto = 1002"));
        TdmPrincipal::ExecuteSql(QStringLiteral("update tbProduto set cdEndereco = 11 where cdProduto = 1001"));
    }

    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { p->Salvar(h); }), TProduto::MsgAlteradoPorOutro);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdProduto from tbProduto where cdEndereco = 11")), 1001);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1002")), 0);
    // EstoqueMaximo is still 0 as montar left it, so the refused save wrote none of the object's
    // fields.
    QCOMPARE(inteiro(banco, QStringLiteral("select EstoqueMaximo from tbProduto where cdProduto = 1002")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_produto::salvarGravaHistoricoEVolume()
{
    TBancoTeste banco;
    montar(banco);
    const auto p = TProduto::PegarCadastro(QStringLiteral("1001"));
    p->setEmbalagem(6);
    p->setAltura(2);
    p->setLargura(3);
    p->setComprimento(4);
    // Set only to show that Salvar ignores it.
    p->setVolume(999);
    p->setPeso(7);
    p->setLiquido(true);
    p->setEstoqueMinimo(1);
    p->setEstoqueMaximo(9);
    p->setValidadeMinimaEntrada(30);
    p->setValidadeMinimaSaida(15);
    // Controle() is changed in place, and the saved cdProdutoControle is expected to follow it.
    p->Controle().setCodigo(2);
    p->setCodigoEndereco(11);
    THistorico h = historico();
    p->Salvar(h);

    // Salvar recomputes the volume from the dimensions: 2 × 3 × 4 = 24, replacing the 999 set
    // above.
    QCOMPARE(p->Volume(), 24);
    // After saving, the old address takes the new value, so a later save compares against 11.
    QCOMPARE(p->CodigoEnderecoAntigo(), 11);
    const TDataPacket linha = TdmPrincipal::GetDataSet(
        QStringLiteral("select Embalagem, Altura, Largura, Comprimento, Volume, Peso, Liquido, EstoqueMinimo, EstoqueMaximo, "
                       "ValidadeMinimaEntrada, ValidadeMinimaSaida, cdEndereco, cdProdutoControle from tbProduto where cdProduto = 1001"));
    // Listed in the select's column order. Liquido true is stored as 1.
    const QList<qlonglong> esperados{6, 2, 3, 4, 24, 7, 1, 1, 9, 30, 15, 11, 2};
    for (int i = 0; i < esperados.size(); ++i)
        QCOMPARE(linha.linhas().first().at(i).toLongLong(), esperados[i]);

    // Salvar writes the product code into the history object it was given.
    QCOMPARE(h.CodigoRegistro(), 1001);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 1001 and cdFuncao = 15 "
                                           "and cdUsuario = 1 and Observacao = 'Alteração do Cadastro do Produto' "
                                           "and Estacao = 'COLETOR-01'")),
             1);

    // Without a picking address the column goes back to NULL.
    p->setCodigoEndereco(0);
    // The same history object is reused; the second save adds a second history row.
    p->Salvar(h);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProduto where cdProduto = 1001 and cdEndereco is null")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 1001")), 2);
}

void tst_produto::salvarRecusadoNaoGrava()
{
    TBancoTeste banco;
    montar(banco);
    const auto p = TProduto::PegarCadastro(QStringLiteral("1001"));
    p->setAltura(1);
    p->setPeso(0);
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { p->Salvar(h); }), QStringLiteral("Peso do Produto inválido!"));
    // The valid height change is not written when weight fails, so Salvar writes all or nothing.
    QCOMPARE(inteiro(banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1001")), 10);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_produto::eanPrincipalUnico()
{
    TBancoTeste banco;
    montar(banco);
    // Code 0 inserts a row and receives code 6, after montar's five.
    TProdutoEAN novo = ean(0, 1001, QStringLiteral("7891000000042"), 1, true);
    novo.Salvar();
    QCOMPARE(novo.Codigo(), 6);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 1);
    // The new main EAN clears the flag on 1001's old main EAN, code 1.
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEAN from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 6);
    // Other products keep theirs.
    QCOMPARE(inteiro(banco, QStringLiteral("select Principal from tbProdutoEAN where cdEAN = 3")), 1);

    // The box EAN becomes the main one by an update.
    TProdutoEAN caixa = ean(2, 1001, QStringLiteral("17891000000018"), 12, true);
    // Passing an existing code updates that row instead of inserting, and moves the main flag to
    // it.
    caixa.Salvar();
    QCOMPARE(caixa.Codigo(), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEAN from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 2);
    // EAN() follows the main flag even when the main EAN is a box of 12.
    QCOMPARE(TProduto::PegarProduto(QStringLiteral("1001"))->EAN(), QStringLiteral("17891000000018"));

    // A secondary EAN leaves the main one alone.
    TProdutoEAN secundario = ean(0, 1001, QStringLiteral("27891000000015"), 24);
    secundario.Salvar();
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEAN from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtEAN from tbProdutoEAN where nmEAN = '27891000000015'")), 24);
}

void tst_produto::validarEAN_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<qlonglong>("produto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("erro");
    // The owner message uses bare CR separators, unlike the CRLF of DonoDe10.
    const QString de1001 = QStringLiteral("O EAN informado está vinculado a outro produto.\r\rCódigo: 1001\rProduto: Dipirona 500mg");
    QTest::addRow("código negativo") << -1 << 1002LL << "7890000000001" << 1 << "Código EAN inválido!";
    QTest::addRow("EAN em branco") << 0 << 1002LL << "   " << 1 << "Informe o EAN do produto!";
    QTest::addRow("quantidade zero") << 0 << 1002LL << "7890000000001" << 0 << "Quantidade vinculada ao EAN inválida!";
    QTest::addRow("ordem: EAN antes da quantidade") << 0 << 1002LL << "" << 0 << "Informe o EAN do produto!";
    QTest::addRow("EAN de outro produto") << 0 << 1002LL << "7891000000011" << 1 << de1001;
    // Extra leading zeros on the scan still find the owner of the stored "7891000000011".
    QTest::addRow("EAN de outro com zeros a mais") << 0 << 1002LL << "0007891000000011" << 1 << de1001;
    QTest::addRow("EAN de outro gravado com zero")
        << 0 << 1001LL << "7892000000028" << 1
        << "O EAN informado está vinculado a outro produto.\r\rCódigo: 1002\rProduto: Paracetamol 750mg";
    // Product 5 owns "12345" as an EAN. That the code of product 12345 is the same text does not
    // make it free.
    QTest::addRow("EAN curto de outro, igual ao código de um terceiro")
        << 0 << 12345LL << "12345" << 1
        << "O EAN informado está vinculado a outro produto.\r\rCódigo: 5\rProduto: Produto com EAN curto";
    QTest::addRow("do próprio produto com zero a mais") << 0 << 1001LL << "07891000000011" << 1
                                                        << "Código EAN já cadastrado para este produto!";
    // Changing EAN 2 to the text of EAN 1 counts as a duplicate within the same product.
    QTest::addRow("outro EAN do produto mudado para um dele") << 2 << 1001LL << "7891000000011" << 12
                                                              << "Código EAN já cadastrado para este produto!";
    // Resaving row 1 with its own text is accepted, so the duplicate check leaves out the row
    // being saved.
    QTest::addRow("o próprio EAN regravado") << 1 << 1001LL << "7891000000011" << 1 << "";
    // Product codes are not checked as EANs: "1001" is free for 1002.
    QTest::addRow("código de outro produto serve de EAN") << 0 << 1002LL << "1001" << 1 << "";
    QTest::addRow("novo") << 0 << 1002LL << "7890000000001" << 1 << "";
}

void tst_produto::validarEAN()
{
    QFETCH(int, codigo);
    QFETCH(qlonglong, produto);
    QFETCH(QString, texto);
    QFETCH(int, quantidade);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    const qlonglong antes = inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN"));
    TProdutoEAN e = ean(codigo, produto, texto, quantidade);
    QCOMPARE(MensagemDeErro([&] { e.Salvar(); }), erro);
    const qlonglong depois = inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN"));
    // The row count grows by one only for an accepted insert (code 0). Updates and refusals leave
    // it unchanged.
    QCOMPARE(depois, antes + (erro.isEmpty() && codigo == 0 ? 1 : 0));
    if (erro.isEmpty())
        QCOMPARE(inteiro(banco, QStringLiteral("select cdProduto from tbProdutoEAN where cdEAN = :c"), {e.Codigo()}), produto);
}

void tst_produto::eanSemBrancos()
{
    TBancoTeste banco;
    montar(banco);
    // Spaces anywhere are removed: " 789 0000 000019 " becomes "7890000000019", both in the object
    // and in the stored row.
    TProdutoEAN e = ean(0, 1002, QStringLiteral(" 789 0000 000019 "), 1);
    e.Salvar();
    QCOMPARE(e.EAN(), QStringLiteral("7890000000019"));
    QCOMPARE(banco.escalar(QStringLiteral("select nmEAN from tbProdutoEAN where cdEAN = :c"), {e.Codigo()}).toString(),
             QStringLiteral("7890000000019"));
}

void tst_produto::listarEExcluirEANs()
{
    TBancoTeste banco;
    montar(banco);
    TDataPacket p = TProdutoEAN::ListarEANs(1001);
    // Listed in EAN code order; row 0, code 1, carries the main flag.
    QCOMPARE(codigos(p, u"cdEAN"), (QList<qlonglong>{1, 2}));
    QCOMPARE(p.texto(1, u"nmEAN"), QStringLiteral("17891000000018"));
    QCOMPARE(p.inteiro(1, u"qtEAN"), 12);
    QCOMPARE(p.inteiro(0, u"Principal"), 1);
    // Deleting the box EAN also stops scans of it from finding 1001.
    TProdutoEAN::Excluir(2);
    p = TProdutoEAN::ListarEANs(1001);
    QCOMPARE(codigos(p, u"cdEAN"), (QList<qlonglong>{1}));
    QCOMPARE(MensagemDeErro([] { TProduto::PegarProduto(QStringLiteral("17891000000018")); }),
             QStringLiteral("Produto não encontrado!"));
}

void tst_produto::eanDentroDaTransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    // Joining: the caller's failure undoes the new main EAN and the cleared flag.
    const QString erro = MensagemDeErro([] {
        EmTransacaoPropria([] {
            TProdutoEAN e = ean(0, 1001, QStringLiteral("7891000000042"), 1, true);
            e.Salvar();
            throw EColetor(QStringLiteral("falhou depois"));
        });
    });
    QCOMPARE(erro, QStringLiteral("falhou depois"));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN where nmEAN = '7891000000042'")), 0);
    // The main flag is back on code 1, so clearing it was undone together with the insert.
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEAN from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 1);

    // Without a throw the transaction commits and the new row stays.
    EmTransacaoPropria([] {
        TProdutoEAN e = ean(0, 1002, QStringLiteral("7890000000001"), 1);
        e.Salvar();
    });
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbProdutoEAN where nmEAN = '7890000000001'")), 1);
}

void tst_produto::codigoEANEntreTerminais()
{
    TBancoTeste banco;
    montar(banco);
    auto outra = banco.outraSessao();
    QList<int> codigosGerados;
    for (int i = 0; i < 6; ++i) {
        // Even passes use the test's session and odd passes the other one, so consecutive codes
        // come from different sessions.
        TUsarSessao usar(i % 2 == 0 ? banco.sessao() : *outra);
        if (i == 3) // another program writes a code of its own
            TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) "
                                                    "values (50, 1002, '7890000000500', 0, 1)"));
        // Texts run from "7890000000000" to "7890000000005", with the number padded to two digits,
        // so each pass saves a distinct EAN.
        TProdutoEAN e = ean(0, 1002, QStringLiteral("78900000000%1").arg(i, 2, 10, QLatin1Char('0')));
        e.Salvar();
        codigosGerados.append(e.Codigo());
    }
    // Codes continue from the highest stored code whichever session asks: 6, 7, 8 after montar's
    // five, then 51, 52, 53 once the direct insert has taken 50.
    QCOMPARE(codigosGerados, (QList<int>{6, 7, 8, 51, 52, 53}));
    // 12 distinct codes = 5 from montar + 6 generated + the direct insert of 50.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct cdEAN) from tbProdutoEAN")), 12);
}

// Builds main without a GUI application object. The moc include is needed because the test class
// is declared in this .cpp with Q_OBJECT.
QTEST_GUILESS_MAIN(tst_produto)
#include "tst_produto.moc"
