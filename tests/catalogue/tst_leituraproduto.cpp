/*
 * Resolves GS1 scans against a real database: the lookups run on the demo warehouse that
 * CarregarDemo loads, and the lot screen runs on the small TCenaLote fixture. LerLeituraProduto
 * turns a scan into a product, its code and the parsed GS1 fields, and AvisoValidadeGS1 then
 * compares the label's expiry with the stored lot. Screen tests show the form, scan into the
 * focused field with EscanearNoFoco and read the last message from TMensagensTeste. Because
 * cleanup demands that no top-level window is left after a test, each fixture must close and
 * delete its screen.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "demo.h"
#include "erros.h"
#include "frmprodutocadastrarlotecoletor.h"
#include "leituraproduto.h"
#include "lote.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace CatalogoTeste;

namespace {
// Lets test strings write the GS1 group separator, ASCII 0x1D, as a tilde; reads written with
// parentheses, or as fixed-length fields, need no separator and skip this.
QString gs(const char *texto)
{
    return QString::fromUtf8(texto).replace(QLatin1Char('~'), QChar(0x1D));
}
} // namespace

// GS1 scans resolved against a real database: the demo warehouse for the
// lookups and the README's rows, a small fixture for the lot screen.
class tst_leituraproduto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // QTRY_VERIFY processes events while it retries, so a window that goes away only once pending
    // events are handled does not fail the test.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void gtinEncontraOEAN_data();
    void gtinEncontraOEAN();
    void linhasDoReadme_data();
    void linhasDoReadme();
    void separadorSubstitutoDoParametro();
    void loteTelaPreencheLoteEValidade();
    void loteTelaRecusaTudoOuNada_data();
    void loteTelaRecusaTudoOuNada();
    void loteTelaCampoLoteConfereOProduto();
};

void tst_leituraproduto::gtinEncontraOEAN_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<qlonglong>("produto");  // 0: not found
    QTest::addColumn<int>("quantidade");
    // The unit GTIN-14 is the EAN-13 with a leading zero and its own check digit. The expected
    // quantity is the matched EAN's QtdEAN, so the box's EAN gives 12 and the GTIN with indicator
    // digit 1 gives the case of 48.
    QTest::addRow("unit GTIN-14 of an EAN-13") << QStringLiteral("0107891058010010") << 1001LL << 1;
    QTest::addRow("box of 12 by its EAN-13") << QStringLiteral("0107891058510015") << 1001LL << 12;
    QTest::addRow("case GTIN-14 with indicator digit") << QStringLiteral("0117891058010017") << 1001LL << 48;
    QTest::addRow("EAN stored with its leading zero") << QStringLiteral("(01)07897337010030") << 1003LL << 1;
    // AI (02) carries the contained item's GTIN and is looked up like (01); the (37) count of 10
    // is not the quantity returned.
    QTest::addRow("contents GTIN of a pallet") << QStringLiteral("(02)07891058010010(37)10") << 1001LL << 1;
    // 0000000001001 + check digit: its digits are product 1001's code.
    QTest::addRow("GTIN never read as a product code") << QStringLiteral("(01)00000000010016") << 0LL << 0;
}

void tst_leituraproduto::gtinEncontraOEAN()
{
    QFETCH(QString, leitura);
    QFETCH(qlonglong, produto);
    QFETCH(int, quantidade);
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    // A successful read must come from a row that names a product, and a thrown EColetor from the
    // not-found row, with its message shown if it does not match. Codigo holds the product code as
    // text, not the scanned digits.
    try {
        const TLeituraProduto l = LerLeituraProduto(leitura);
        QVERIFY(produto != 0);
        QVERIFY(l.GS1.has_value());
        QCOMPARE(l.Produto->Codigo(), produto);
        QCOMPARE(l.Produto->QtdEAN(), quantidade);
        QCOMPARE(l.Codigo, QString::number(produto));
    } catch (const EColetor &e) {
        QVERIFY2(produto == 0, qPrintable(e.mensagem()));
        QVERIFY(e.mensagem().startsWith(QStringLiteral("Produto não encontrado!")));
    }
}

void tst_leituraproduto::linhasDoReadme_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<qlonglong>("produto");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("validadeConfere");

    // Reads come with the ]d2 or ]C1 prefix, with parentheses, or as fixed-length fields run
    // together; each row gives the lot and serial the read should yield and whether the label's
    // expiry agrees with the stored lot.
    QTest::addRow("day 00") << QStringLiteral("]d201078910580100101727010010L2501A") << 1001LL
                            << QStringLiteral("L2501A") << QString() << true;
    QTest::addRow("lot in the middle") << gs("]d2010789105801001010L2606B~17280614") << 1001LL
                                       << QStringLiteral("L2606B") << QString() << true;
    QTest::addRow("case of 48") << QStringLiteral("]C101178910580100171728061410L2606B") << 1001LL
                                << QStringLiteral("L2606B") << QString() << true;
    QTest::addRow("serial") << gs("]d201078973370102141727110210CZ25112~21SN000123") << 1021LL
                            << QStringLiteral("CZ25112") << QStringLiteral("SN000123") << true;
    QTest::addRow("typed from the label") << QStringLiteral("(01)07897337010214(17)271102(10)CZ25112(21)SN000123")
                                          << 1021LL << QStringLiteral("CZ25112") << QStringLiteral("SN000123") << true;
    // The label's (17)270228 is expected to differ from L2501A's stored expiry, so a warning text
    // must come back.
    QTest::addRow("expiry differs") << QStringLiteral("(01)07891058010010(17)270228(10)L2501A") << 1001LL
                                    << QStringLiteral("L2501A") << QString() << false;
    QTest::addRow("segregated release") << QStringLiteral("]d201078960040103351726113010261130") << 1033LL
                                        << QStringLiteral("261130") << QString() << true;
    QTest::addRow("collection, another lot") << QStringLiteral("(01)07891058010010(10)L2606B") << 1001LL
                                             << QStringLiteral("L2606B") << QString() << true;
    QTest::addRow("transfer to picking") << QStringLiteral("]d201078910580102631728011110ZP2601") << 1026LL
                                         << QStringLiteral("ZP2601") << QString() << true;
    QTest::addRow("newer lot for picking") << QStringLiteral("(01)07891058010263(10)ZP2609") << 1026LL
                                           << QStringLiteral("ZP2609") << QString() << true;
    QTest::addRow("inventory count") << QStringLiteral("]d201078910580100411727090910OM25090") << 1004LL
                                     << QStringLiteral("OM25090") << QString() << true;
}

void tst_leituraproduto::linhasDoReadme()
{
    QFETCH(QString, leitura);
    QFETCH(qlonglong, produto);
    QFETCH(QString, lote);
    QFETCH(QString, serie);
    QFETCH(bool, validadeConfere);
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    const TLeituraProduto l = LerLeituraProduto(leitura);
    QCOMPARE(l.Produto->Codigo(), produto);
    QCOMPARE(l.GS1->Lote, lote);
    QCOMPARE(l.GS1->Serie, serie);
    // The lot is fetched by its text and product; AvisoValidadeGS1 returns empty text when the
    // label's date matches the stored one, so isEmpty must equal the row's flag.
    const auto armazenado = TLote::PegarLote(lote, produto);
    QCOMPARE(AvisoValidadeGS1(*l.GS1, armazenado->DataVencimento()).isEmpty(), validadeConfere);
}

void tst_leituraproduto::separadorSubstitutoDoParametro()
{
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    const QString leitura = QStringLiteral("]d2010789105801001010L2606B|17280614");
    // No substitute set: "|" is no GS1 character, the scan is refused.
    QVERIFY_THROWS_EXCEPTION(EColetor, LerLeituraProduto(leitura));
    // The parameter is read on each scan: in the same session the text is refused before this
    // update and parsed after it, lot and expiry alike.
    banco.executar(QStringLiteral("update tbParametro set vlParametro = '|' where nmParametro = 'gs1SeparadorColetor'"));
    const TLeituraProduto l = LerLeituraProduto(leitura);
    QCOMPARE(l.GS1->Lote, QStringLiteral("L2606B"));
    QCOMPARE(l.GS1->Validade, QDate(2028, 6, 14));
    // A database without the parameter reads scans without a substitute.
    banco.executar(QStringLiteral("delete from tbParametro where nmParametro = 'gs1SeparadorColetor'"));
    // With the row gone, only the real separator works, as this gs() read shows.
    QCOMPARE(LerLeituraProduto(gs("]d2010789105801001010L2606B~17280614")).GS1->Lote, QStringLiteral("L2606B"));
}

namespace {
// Product 1001 by lot with EAN 7891058010010 and lots 1 "L2501A" (expiry
// 31/01/2027) and 2 "L2606B"; product 1002 with EAN 7896004010021.
struct TCenaLote
{
    // Members are built in declaration order before this body runs, so the database exists for
    // criarBase and the window's user is set before the screen is created.
    TCenaLote()
    {
        criarBase(banco);
        criarEndereco(banco, 11, QStringLiteral("01010101"), 1, 1);
        criarProduto(banco, 1001, QStringLiteral("Dipirona 500mg"), 1, 11);
        criarProduto(banco, 1002, QStringLiteral("Paracetamol 750mg"), 1);
        criarEAN(banco, 1, 1001, QStringLiteral("7891058010010"), 1, true);
        criarEAN(banco, 2, 1002, QStringLiteral("7896004010021"), 1, true);
        criarLote(banco, 1, 1001, QStringLiteral("L2501A"), QDate(2025, 2, 3), QDate(2027, 1, 31));
        criarLote(banco, 2, 1001, QStringLiteral("L2606B"), QDate(2026, 6, 15), QDate(2028, 6, 14));
        // Ten units of lot 1 are stocked at address 11.
        estoqueProducao(banco, 11, 1, 10);
        janela.usuario = UsuarioTeste(1, QStringLiteral("Ana"), {13});
        tela = new TfrmProdutoCadastrarLoteColetor;
    }
    // Runs before the members are destroyed, so the screen closes while the database and the
    // message capture still exist; the QPointer is null if the screen has already deleted itself,
    // which prevents a second delete.
    ~TCenaLote()
    {
        if (tela) {
            tela->close();
            delete tela.data();
        }
    }

    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TJanelaPrincipalTeste janela;
    TBancoTeste banco;
    QPointer<TfrmProdutoCadastrarLoteColetor> tela;
};
} // namespace

void tst_leituraproduto::loteTelaPreencheLoteEValidade()
{
    TCenaLote c;
    QVERIFY(MostrarAtiva(*c.tela));
    c.tela->edtCodigo->setFocus(Qt::OtherFocusReason);
    // Lot in the middle, the separator typed as Ctrl+]; a label with the
    // production date too.
    EscanearNoFoco(c.tela->edtCodigo, gs("]d2010789105801001011260601" "10L2606B~17290630"));

    QVERIFY2(c.tela->Habilitado(), qPrintable(c.mensagens.ultimoTexto()));
    QCOMPARE(c.tela->edtProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(c.tela->edtLote->text(), QStringLiteral("L2606B"));
    QCOMPARE(c.tela->edtDataFabricacao->text(), QStringLiteral("01/06/26"));
    QCOMPARE(c.tela->edtDataVencimento->text(), QStringLiteral("30/06/29"));
    // The label's 30/06/2029 differs from lot L2606B's stored 14/06/2028, so a warning is shown,
    // yet the screen stays enabled and the save writes the label's dates.
    QCOMPARE(c.mensagens.ultimoTexto(), QStringLiteral("Validade diferente!\rA etiqueta do lote L2606B traz a validade "
                                                       "30/06/2029; a cadastrada é 14/06/2028."));
    c.tela->Salvar();
    QCOMPARE(c.mensagens.ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    const auto lote = TLote::PegarLote(2);
    QCOMPARE(lote->Lote(), QStringLiteral("L2606B"));
    QCOMPARE(lote->DataVencimento(), QDate(2029, 6, 30));
    QCOMPARE(lote->DataFabricacao(), QDate(2026, 6, 1));
}

void tst_leituraproduto::loteTelaRecusaTudoOuNada_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("mensagem");
    QTest::addRow("lot the product does not have")
        << QStringLiteral("(01)07891058010010(17)270131(10)L9999") << QStringLiteral("Lote não encontrado!\rO produto não tem o lote L9999.");
    QTest::addRow("31 February") << QStringLiteral("(01)07891058010010(17)270231(10)L2501A")
                                 << QStringLiteral("Código GS1 inválido!\rA data 270231 do campo (17) não existe.");
    QTest::addRow("wrong check digit") << QStringLiteral("]d2010789105801001117270131" "10L2501A")
                                       << QStringLiteral("Código GS1 inválido!\rO dígito verificador do GTIN 07891058010011 não confere.");
    QTest::addRow("no GTIN") << QStringLiteral("(10)L2501A(17)270131")
                             << QStringLiteral("O código lido não traz o GTIN do produto (01).");
}

void tst_leituraproduto::loteTelaRecusaTudoOuNada()
{
    QFETCH(QString, leitura);
    QFETCH(QString, mensagem);
    TCenaLote c;
    QVERIFY(MostrarAtiva(*c.tela));
    c.tela->edtCodigo->setFocus(Qt::OtherFocusReason);
    EscanearNoFoco(c.tela->edtCodigo, leitura);
    // Whatever the cause, the whole read is refused: nothing opens, no field is filled and focus
    // goes back to the code field.
    QCOMPARE(c.mensagens.ultimoTexto(), mensagem);
    QVERIFY(!c.tela->Habilitado());
    QVERIFY(c.tela->edtProduto->text().isEmpty());
    QVERIFY(c.tela->edtLote->text().isEmpty());
    // An empty expiry field can still hold its mask's slashes and blanks, so those are removed
    // before the check.
    QVERIFY(c.tela->edtDataVencimento->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    QCOMPARE(QApplication::focusWidget(), c.tela->edtCodigo);
    // The stored lot is untouched.
    QCOMPARE(TLote::PegarLote(1)->DataVencimento(), QDate(2027, 1, 31));
}

void tst_leituraproduto::loteTelaCampoLoteConfereOProduto()
{
    TCenaLote c;
    QVERIFY(MostrarAtiva(*c.tela));
    c.tela->edtCodigo->setFocus(Qt::OtherFocusReason);
    // A plain EAN, as before: the product and its lots, nothing opened.
    EscanearNoFoco(c.tela->edtCodigo, QStringLiteral("7891058010010"));
    QVERIFY(c.mensagens.mostradas.isEmpty());
    QCOMPARE(c.tela->edtProduto->text(), QStringLiteral("Dipirona 500mg"));
    QVERIFY(!c.tela->Habilitado());

    // Open lot 1 by its label, then scan another product's label into the lot field.
    c.tela->edtCodigo->setFocus(Qt::OtherFocusReason);
    // Selecting first makes the scan replace the earlier read instead of being appended to it.
    c.tela->edtCodigo->selectAll();
    EscanearNoFoco(c.tela->edtCodigo, QStringLiteral("(01)07891058010010(10)L2501A"));
    QVERIFY(c.tela->Habilitado());
    // A label with a lot opens that lot and moves focus to the lot field, where the next scan
    // lands.
    QCOMPARE(QApplication::focusWidget(), c.tela->edtLote);
    c.tela->edtLote->selectAll();
    EscanearNoFoco(c.tela->edtLote, QStringLiteral("(01)07896004010021(17)280131(10)PC2601"));
    // The lot field parses GS1 labels too; a label for product 1002 is refused, and lot 1 keeps
    // its stored expiry, 31/01/27.
    QCOMPARE(c.mensagens.ultimoTexto(), QStringLiteral("Produto diferente!\rO código lido é do produto 1002 - Paracetamol 750mg."));
    QCOMPARE(c.tela->edtDataVencimento->text(), QStringLiteral("31/01/27"));

    // The product's own label renames the lot and takes its expiry.
    c.tela->edtLote->selectAll();
    // Day 00 in (17)270200 is read as the last day of the month, giving 28/02/27, and L2501X
    // replaces the lot's old name.
    EscanearNoFoco(c.tela->edtLote, gs("]d2010789105801001010L2501X~17270200"));
    QCOMPARE(c.tela->edtLote->text(), QStringLiteral("L2501X"));
    QCOMPARE(c.tela->edtDataVencimento->text(), QStringLiteral("28/02/27"));
    c.tela->Salvar();
    const auto lote = TLote::PegarLote(1);
    QCOMPARE(lote->Lote(), QStringLiteral("L2501X"));
    QCOMPARE(lote->DataVencimento(), QDate(2027, 2, 28));

    // Saved (Ctrl+S) before the label is left: it is read first, its text
    // never becomes the lot's name.
    c.tela->edtCodigo->setFocus(Qt::OtherFocusReason);
    c.tela->edtCodigo->selectAll();
    EscanearNoFoco(c.tela->edtCodigo, QStringLiteral("(01)07891058010010(10)L2501X"));
    QVERIFY(c.tela->Habilitado());
    c.tela->edtLote->selectAll();
    // keyClicks sends no Enter, so the field still holds the raw label when Salvar runs; the save
    // must parse it and store L2501Y with the expiry 31/03/2027.
    QTest::keyClicks(c.tela->edtLote, QStringLiteral("(01)07891058010010(17)270331(10)L2501Y"));
    c.tela->Salvar();
    QCOMPARE(TLote::PegarLote(1)->Lote(), QStringLiteral("L2501Y"));
    QCOMPARE(TLote::PegarLote(1)->DataVencimento(), QDate(2027, 3, 31));
}

QTEST_MAIN(tst_leituraproduto)
#include "tst_leituraproduto.moc"
