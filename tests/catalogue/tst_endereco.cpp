/*
 * Exercises the TEndereco lookups, search, formatting and stock mapping against a fixture that
 * montar builds in each test's own TBancoTeste, so no state carries from one test to the next.
 * Text read from a scanner is normalized the way the screens do it, RemoveSpaces then
 * NormalizeAddressCode, before PegarEndereco sees it. Failures are checked by the exact message
 * that MensagemDeErro catches.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "endereco.h"
#include "erroteste.h"
#include "helpers.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {
// Picking addresses 10..13 (13 blocked, 12 in the controlled sector),
// pallets 20 and 21, the odd one "0102", and type 3 whose only address is
// blocked.
void montar(TBancoTeste &banco)
{
    // criarEndereco takes code, name, type and sector, and a trailing 1 marks the address blocked:
    // the lookup test reads address 12 back with sector 2 and type 1, and address 13 with its
    // status set.
    criarBase(banco);
    criarEndereco(banco, 10, QStringLiteral("01020304"), 1, 1);
    criarEndereco(banco, 11, QStringLiteral("01020305"), 1, 1);
    criarEndereco(banco, 12, QStringLiteral("01020306"), 1, 2);
    criarEndereco(banco, 13, QStringLiteral("01020307"), 1, 1, 1);
    criarEndereco(banco, 20, QStringLiteral("02010101"), 2, 1);
    criarEndereco(banco, 21, QStringLiteral("02010102"), 2, 1);
    criarEndereco(banco, 30, QStringLiteral("0102"), 2, 1);
    // Type 3 gets its own mask and a default volume of 5; its only address, 40, is created
    // blocked, which mapeamentoCD relies on to show a type that yields no row.
    banco.executar(QStringLiteral("insert into tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara, VolumePadrao) "
                                  "values (3, 'Mezanino', '00.00;0;_', 5)"));
    criarEndereco(banco, 40, QStringLiteral("0301"), 3, 1, 1);
    // Only sector 2 gets these flags, so the lookup test sees them true on address 12 and false on
    // address 13, which is in sector 1.
    banco.executar(QStringLiteral("update tbEnderecoSetor set ExigirLote = 1, SeparacaoConf = 1, BeepLoteSNGPC = 1 "
                                  "where cdEnderecoSetor = 2"));
}

// Keeps the packet's row order, so comparing against a list checks the order of the addresses as
// well as their names.
QStringList nomes(const TDataPacket &p)
{
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i)
        r.append(p.texto(i, u"nmEndereco"));
    return r;
}
} // namespace

class tst_endereco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void pegarPeloTextoLido_data();
    void pegarPeloTextoLido();
    void pegarPeloCodigoLeTudo();
    void codigoVenceNome();
    void enderecoInexistente();
    void nomeCortadoEm20();
    void pegarEnderecoNome();
    void pesquisar_data();
    void pesquisar();
    void formatarEndereco_data();
    void formatarEndereco();
    void enderecoFormatado();
    void controleSNGPC_data();
    void controleSNGPC();
    void mapeamentoCD();
};

void tst_endereco::pegarPeloTextoLido_data()
{
    QTest::addColumn<QString>("lido");
    QTest::addColumn<int>("codigo");
    // The displayed form maps back to the stored digits, with the leading letter A standing for
    // street 01; letter case and blanks do not matter.
    QTest::addRow("forma gravada") << "01020304" << 10;
    QTest::addRow("forma exibida, minúscula") << "a.02.03.04" << 10;
    QTest::addRow("forma exibida, maiúscula") << "A.02.03.04" << 10;
    QTest::addRow("com brancos") << " a.02 .03.04 " << 10;
    // Quote characters are dropped, so both reads become "0102" and find address 30.
    QTest::addRow("aspas simples removidas") << "01'02" << 30;
    QTest::addRow("aspas duplas removidas") << "\"01\"02" << 30;
}

void tst_endereco::pegarPeloTextoLido()
{
    QFETCH(QString, lido);
    QFETCH(int, codigo);
    TBancoTeste banco;
    montar(banco);
    // As the screens do: blanks out, then the digit form.
    const auto e = TEndereco::PegarEndereco(0, NormalizeAddressCode(RemoveSpaces(lido)));
    QCOMPARE(e->Codigo(), codigo);
}

void tst_endereco::pegarPeloCodigoLeTudo()
{
    TBancoTeste banco;
    montar(banco);
    // Loading by code fills the nested street, sector, control and type objects; the address's own
    // volume, 10, is checked apart from its type's default of 100.
    const auto e = TEndereco::PegarEndereco(12);
    QCOMPARE(e->Endereco(), QStringLiteral("01020306"));
    QCOMPARE(e->Rua().Codigo(), 1);
    QCOMPARE(e->Rua().Nome(), QStringLiteral("A"));
    QCOMPARE(e->Setor().Codigo(), 2);
    QCOMPARE(e->Setor().Nome(), QStringLiteral("Controlados"));
    QCOMPARE(e->Setor().ProdutoControle(), 1);
    QCOMPARE(e->Setor().Controle().Codigo(), 1);
    QCOMPARE(e->Setor().Controle().Nome(), QStringLiteral("Lote"));
    QVERIFY(e->Setor().SNGPC());
    QVERIFY(e->Setor().ExigirLote());
    QVERIFY(e->Setor().ConfAuto());
    QVERIFY(e->Setor().BeepLoteSNGPC());
    QCOMPARE(e->Tipo().Codigo(), 1);
    QCOMPARE(e->Tipo().Nome(), QStringLiteral("Picking"));
    QCOMPARE(e->Tipo().VolumePadrao(), 100);
    QCOMPARE(e->Volume(), 10);
    QVERIFY(!e->Status());

    const auto bloqueado = TEndereco::PegarEndereco(13);
    QVERIFY(bloqueado->Status());
    QVERIFY(!bloqueado->Setor().SNGPC());
    QVERIFY(!bloqueado->Setor().ExigirLote());
}

void tst_endereco::codigoVenceNome()
{
    TBancoTeste banco;
    montar(banco);
    // A nonzero code wins even when the name belongs to another address: code 10 with address 30's
    // name still returns 10, and only code 0 lets the name decide.
    QCOMPARE(TEndereco::PegarEndereco(10, QStringLiteral("0102"))->Codigo(), 10);
    QCOMPARE(TEndereco::PegarEndereco(0, QStringLiteral("0102"))->Codigo(), 30);
}

void tst_endereco::enderecoInexistente()
{
    TBancoTeste banco;
    montar(banco);
    // A missing name and a missing code throw the same message, which does not include the value
    // searched for.
    QCOMPARE(MensagemDeErro([] { TEndereco::PegarEndereco(0, QStringLiteral("01999999")); }),
             QStringLiteral("Endereço não encontrado!"));
    QCOMPARE(MensagemDeErro([] { TEndereco::PegarEndereco(777); }), QStringLiteral("Endereço não encontrado!"));
}

void tst_endereco::nomeCortadoEm20()
{
    TBancoTeste banco;
    montar(banco);
    criarEndereco(banco, 50, QStringLiteral("01234567890123456789"));
    // The read has 23 characters and the stored name 20; the test expects only the first 20 to be
    // compared, so the trailing XYZ does not prevent the match.
    QCOMPARE(TEndereco::PegarEndereco(0, QStringLiteral("01234567890123456789XYZ"))->Codigo(), 50);
}

void tst_endereco::pegarEnderecoNome()
{
    TBancoTeste banco;
    montar(banco);
    // The name lookup takes a "%" pattern; unlike PegarEndereco, its not-found message includes
    // the pattern.
    QCOMPARE(TEndereco::PegarEnderecoNome(QStringLiteral("0102030%"))->Codigo(), 10);
    QCOMPARE(TEndereco::PegarEnderecoNome(QStringLiteral("02010102"))->Codigo(), 21);
    QCOMPARE(MensagemDeErro([] { TEndereco::PegarEnderecoNome(QStringLiteral("0999%")); }),
             QStringLiteral("Endereço(0999%) não encontrado!"));
}

void tst_endereco::pesquisar_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("esperados");
    // A blank name lists every address, sorted by name; montar creates no "99999999", so that
    // address comes from what criarBase sets up.
    QTest::addRow("em branco: todos, por nome")
        << "  " << QStringList{"0102", "01020304", "01020305", "01020306", "01020307", "02010101", "02010102", "0301", "99999999"};
    QTest::addRow("forma exibida") << "a.02.03.05" << QStringList{"01020305"};
    QTest::addRow("com brancos") << " 01 02 " << QStringList{"0102"};
    QTest::addRow("padrão") << "0201%" << QStringList{"02010101", "02010102"};
    QTest::addRow("inexistente") << "05" << QStringList{};
}

void tst_endereco::pesquisar()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, esperados);
    TBancoTeste banco;
    montar(banco);
    const TDataPacket p = TEndereco::Pesquisar(nome);
    QCOMPARE(nomes(p), esperados);
    if (!p.vazio()) {
        QVERIFY(p.indiceCampo(u"nmEnderecoSetor") >= 0);
        QVERIFY(p.indiceCampo(u"nmEnderecoTipo") >= 0);
    }
}

void tst_endereco::formatarEndereco_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");
    // An empty mask means the type's own mask, so picking turns "01020304" into "A.02.03.04"; a
    // name with no stored address comes back unchanged.
    QTest::addRow("máscara do tipo: picking") << "01020304" << "" << "A.02.03.04";
    QTest::addRow("máscara do tipo: pallet") << "02010101" << "" << "02.01.01.01";
    // A mask given by the caller replaces the type's, so the pallet name gets a leading letter and
    // its "02" becomes B.
    QTest::addRow("máscara dada") << "02010101" << "L.00.00.00;0;_" << "B.01.01.01";
    QTest::addRow("endereço inexistente fica como está") << "01999999" << "" << "01999999";
}

void tst_endereco::formatarEndereco()
{
    QFETCH(QString, endereco);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(TEndereco::FormatarEndereco(endereco, mascara), esperado);
}

void tst_endereco::enderecoFormatado()
{
    TBancoTeste banco;
    montar(banco);
    const auto e = TEndereco::PegarEndereco(11);
    // Unlike FormatarEndereco, an empty mask here returns the stored digits instead of falling
    // back to the type's mask.
    QCOMPARE(e->EnderecoFormatado(QStringLiteral("L.00.00.00;0;_")), QStringLiteral("A.02.03.05"));
    QCOMPARE(e->EnderecoFormatado(QString()), QStringLiteral("01020305"));
}

void tst_endereco::controleSNGPC_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<bool>("controla");
    QTest::addRow("setor controlado") << "01020306" << true;
    QTest::addRow("setor comum") << "01020304" << false;
    // An unknown address answers false instead of throwing.
    QTest::addRow("inexistente") << "01999999" << false;
}

void tst_endereco::controleSNGPC()
{
    QFETCH(QString, endereco);
    QFETCH(bool, controla);
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(TEndereco::IsEnderecoControleSNGPC(endereco), controla);
}

void tst_endereco::mapeamentoCD()
{
    TBancoTeste banco;
    montar(banco);
    criarProduto(banco, 1, QStringLiteral("Produto"));
    criarLote(banco, 1, 1, QStringLiteral("L1"));
    criarLote(banco, 2, 1, QStringLiteral("L2"));
    // Picking: 3 usable addresses, 2 occupied (10 twice); the blocked 13
    // does not count as an address but its stock does.
    estoqueProducao(banco, 10, 1, 5);
    estoqueProducao(banco, 10, 2, 1);
    estoqueProducao(banco, 11, 1, 4);
    estoqueProducao(banco, 13, 1, 7);
    // Pallet: 3 addresses, one occupied; the waiting area is left out.
    estoqueProducao(banco, 20, 1, 100);
    estoqueProducao(banco, 9999, 1, 50);
    // Type 3: every address blocked, so no row.
    estoqueProducao(banco, 40, 1, 9);

    // One row per type, in type order. Picking: TotEnd 3 counts 10, 11 and 12; Usage 2 counts 10
    // and 11; PercUsage is 2/3 rounded to 67; Estoque is 5+1+4+7 = 17, including the blocked 13.
    // Pallet: 1 of 3 gives 33, and only address 20's 100 counts.
    const TDataPacket p = TEndereco::MapeamentoCD();
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(0, u"cdEnderecoTipo"), 1);
    QCOMPARE(p.inteiro(0, u"TotEnd"), 3);
    QCOMPARE(p.inteiro(0, u"Usage"), 2);
    QCOMPARE(p.inteiro(0, u"PercUsage"), 67);
    QCOMPARE(p.inteiro(0, u"Estoque"), 17);
    QCOMPARE(p.inteiro(1, u"cdEnderecoTipo"), 2);
    QCOMPARE(p.inteiro(1, u"TotEnd"), 3);
    QCOMPARE(p.inteiro(1, u"Usage"), 1);
    QCOMPARE(p.inteiro(1, u"PercUsage"), 33);
    QCOMPARE(p.inteiro(1, u"Estoque"), 100);
}

QTEST_GUILESS_MAIN(tst_endereco)
#include "tst_endereco.moc"
