/*
 * Drives the handheld movement screen end to end with GS1 and plain EAN scans, checking that the
 * lot a barcode names is the one selected and the one moved. Each test builds a TCena, whose
 * constructor sets the user and fills the database through montar before it creates the screen.
 * Its destructor closes and deletes the screen, so cleanup finds no top-level widget left. Each
 * armazenagem row feeds one scan into the product field in storage mode and checks every message
 * shown; accepted rows then move 3 units to the picking address.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmmovimentacaocoletor.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

using namespace CatalogoTeste;

// Registers the keyboard separator enum with Qt's meta-type system, which QTest::addColumn and
// QFETCH need to carry it as a data column.
Q_DECLARE_METATYPE(TSeparadorTeclado)

namespace {

// Picking "01010101" (201) of product 1000 "Dipirona 500mg", whose EANs are
// 7891058010010 (unit) and the pack GTIN-14 17891058010017 (12). Waiting
// area: lot 6 "L0" (20, expiry 01/03/2027) and lot 2 "L2" (7, expiry
// 10/01/2028); lot 1 "L1" only on pallet 101. Product 1003 is Ibuprofeno.
void montar(TBancoTeste &b)
{
    criarBase(b);
    criarEndereco(b, 101, QStringLiteral("01010201"), 2);
    criarEndereco(b, 201, QStringLiteral("01010101"), 1);
    criarProduto(b, 1000, QStringLiteral("Dipirona 500mg"), 1, 201);
    criarProduto(b, 1003, QStringLiteral("Ibuprofeno 400mg"), 1, 0);
    criarEAN(b, 1, 1000, QStringLiteral("7891058010010"), 1, true);
    criarEAN(b, 2, 1000, QStringLiteral("17891058010017"), 12);
    criarEAN(b, 3, 1003, QStringLiteral("07897337010030"), 1, true);
    criarLote(b, 1, 1000, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(b, 2, 1000, QStringLiteral("L2"), QDate(2025, 6, 10), QDate(2028, 1, 10));
    criarLote(b, 6, 1000, QStringLiteral("L0"), QDate(2024, 12, 1), QDate(2027, 3, 1));
    estoqueProducao(b, 101, 1, 10);
    estoqueEspera(b, 6, 20);
    estoqueEspera(b, 2, 7);
    b.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                              "(911, 'ArmazenagemVisualizarEstoque', '1'), (912, 'saiBuscarAreaEspera', '1')"));
}

// Waiting-area quantity of one lot, read through the catalog's inteiro helper with the lot bound
// to :l; armazenagem compares it before and after the move.
qlonglong espera(TBancoTeste &b, int lote)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = :l"), {lote});
}

// Lets test rows write the GS1 group separator (ASCII 29, 0x1D) as a visible '~'; the
// substitute-separator row uses a literal '|' and is not passed through here.
QString gs(const char *texto)
{
    return QString::fromUtf8(texto).replace(QLatin1Char('~'), QChar(0x1D));
}

// One test's world: machine, main window, boxes, database and the screen.
struct TCena
{
    TCena()
    {
        janela.usuario = UsuarioTeste(7, QStringLiteral("Operador"), {65});
        montar(banco);
        tela = new TFrmMovimentacaoColetor;
    }
    // Members are destroyed in reverse order of declaration, so the screen is deleted here while
    // the database, boxes and main window still exist; QPointer reads null if the widget was
    // already deleted.
    ~TCena()
    {
        if (tela) {
            tela->close();
            delete tela.data();
        }
    }

    TPlataformaTeste plataforma;
    TJanelaPrincipalTeste janela;
    TMensagensTeste caixas;
    TBancoTeste banco;
    QPointer<TFrmMovimentacaoColetor> tela;
};

} // namespace

class tst_movimentacaogs1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    // Each test's TCena must have closed and deleted its screen; QTRY_VERIFY keeps processing
    // events and retrying until the list is empty or it times out.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void armazenagem_data();
    void armazenagem();
    void crossDockingEscolheOLote();
};

// Each row gives the raw scan, how the separator is typed, the value for parameter 913, the lot
// expected in the combo, the cdLote whose waiting stock must drop, and the exact message texts in
// order.
void tst_movimentacaogs1::armazenagem_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<TSeparadorTeclado>("teclado");
    QTest::addColumn<QString>("substituto");
    QTest::addColumn<QString>("lote");  // empty: the scan is refused
    QTest::addColumn<int>("cdLote");
    QTest::addColumn<QStringList>("mensagens");

    const auto ctrl = TSeparadorTeclado::CtrlColchete;
    const QStringList nenhuma;
    // A plain EAN carries no lot, so the screen falls back to a waiting lot, here L0 (cdLote 6).
    QTest::addRow("plain EAN: first lot, as before")
        << QStringLiteral("7891058010010") << ctrl << QString() << QStringLiteral("L0") << 6 << nenhuma;
    // "]d2" is the GS1 DataMatrix symbology identifier; the body reads (01) 07891058010010, (10)
    // L2, and the separator ends the variable-length lot before (17) 280110, the stored expiry
    // 10/01/2028.
    QTest::addRow("DataMatrix, Ctrl+] as separator")
        << gs("]d2010789105801001010L2~17280110") << ctrl << QString() << QStringLiteral("L2") << 2 << nenhuma;
    QTest::addRow("DataMatrix, ASCII 29 typed")
        << gs("]d2010789105801001010L2~17280110") << TSeparadorTeclado::Ascii29 << QString() << QStringLiteral("L2")
        << 2 << nenhuma;
    QTest::addRow("substitute separator of the parameter")
        << QStringLiteral("]d2010789105801001010L2|17280110") << ctrl << QStringLiteral("|") << QStringLiteral("L2")
        << 2 << nenhuma;
    // Reads (01) 07891058010010, (17) 280110, (10) L2: the fixed-length fields come first, so the
    // lot simply ends with the scan.
    QTest::addRow("lot last, no separator needed")
        << QStringLiteral("01078910580100101728011010L2") << ctrl << QString() << QStringLiteral("L2") << 2 << nenhuma;
    // "]C1" marks GS1-128; GTIN 17891058010017 is the 12-unit pack EAN of product 1000 and still
    // resolves to lot L2.
    QTest::addRow("pack GTIN-14 with indicator digit")
        << QStringLiteral("]C1011789105801001710L2") << ctrl << QString() << QStringLiteral("L2") << 2 << nenhuma;
    // The label's (17) 281231 differs from the stored expiry, so a warning is shown but the scan
    // is still accepted with L2.
    QTest::addRow("label expiry differs: warned, lot chosen")
        << QStringLiteral("(01)07891058010010(17)281231(10)L2") << ctrl << QString() << QStringLiteral("L2") << 2
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L2 traz a validade 31/12/2028; "
                                      "a cadastrada é 10/01/2028.")};
    QTest::addRow("lot not in the waiting area")
        << QStringLiteral("(01)07891058010010(10)L1") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("O lote L1 não tem estoque na área de espera para este produto!")};
    QTest::addRow("another product's lot name")
        << QStringLiteral("(01)07891058010010(10)L9") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("O lote L9 não tem estoque na área de espera para este produto!")};
    QTest::addRow("wrong check digit")
        << QStringLiteral("]d2010789105801001110L2") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("Código GS1 inválido!\rO dígito verificador do GTIN 07891058010011 não confere.")};
    // No separator at all: the lot, the only variable-length field, runs to
    // the end (a symbol with the lot last needs none), and the product's
    // lots refuse what a lost separator glued to it.
    QTest::addRow("no separator: the lot takes the rest, refused")
        << QStringLiteral("010789105801001010L21728011") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("O lote L21728011 não tem estoque na área de espera para este produto!")};
    QTest::addRow("GTIN without an EAN")
        << QStringLiteral("(01)07891058019990(10)L2") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("Produto não encontrado!\rNenhum EAN cadastrado para o GTIN 07891058019990.")};
    QTest::addRow("GTIN-8 padded never reads as a product code")
        << QStringLiteral("(01)00000000010009(10)L2") << ctrl << QString() << QString() << 0
        << QStringList{QStringLiteral("Produto não encontrado!\rNenhum EAN cadastrado para o GTIN 00000000010009.")};
}

void tst_movimentacaogs1::armazenagem()
{
    QFETCH(QString, leitura);
    QFETCH(TSeparadorTeclado, teclado);
    QFETCH(QString, substituto);
    QFETCH(QString, lote);
    QFETCH(int, cdLote);
    QFETCH(QStringList, mensagens);

    TCena c;
    TBancoTeste &banco = c.banco;
    TMensagensTeste &caixas = c.caixas;
    TFrmMovimentacaoColetor *tela = c.tela;
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                                  "values (913, 'gs1SeparadorColetor', :v)"),
                   {substituto});
    // Product code 1000 also exists as 00000000010009's digits: never matched.
    criarProduto(banco, 10009, QStringLiteral("Código Parecido"), 1, 0);

    tela->MostrarFaceEstoque();
    QVERIFY(MostrarAtiva(*tela));
    tela->SelecionarTipoMovimentacao(TFrmMovimentacaoColetor::mdArmazenagem);
    tela->edtCodProduto->setFocus(Qt::OtherFocusReason);
    EscanearNoFoco(tela->edtCodProduto, leitura, teclado);

    // Collects every message box text in display order; QVERIFY2 prints the actual texts joined by
    // " | " when they differ from the row.
    QStringList textos;
    for (const TMensagemMostrada &m : caixas.mostradas)
        textos.append(m.texto);
    QVERIFY2(textos == mensagens, qPrintable(textos.join(QLatin1String(" | "))));

    if (lote.isEmpty()) {
        // Refused whole: no product, no lot, nothing to move.
        QVERIFY(tela->edtCodProduto->text().isEmpty());
        QCOMPARE(tela->lblProduto->text(), QStringLiteral("..."));
        QCOMPARE(tela->cbbLote->count(), 0);
        QCOMPARE(QApplication::focusWidget(), tela->edtCodProduto);
        return;
    }
    // A GS1 scan leaves the product's code; a plain EAN stays as scanned.
    QCOMPARE(tela->edtCodProduto->text(), leitura.startsWith(QLatin1String("789")) ? leitura : QStringLiteral("1000"));
    QCOMPARE(tela->lblProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(tela->cbbLote->currentData().toString(), lote);

    // The chosen lot is the one that moves.
    const qlonglong antes = espera(banco, cdLote);
    // Queues a Yes answer in advance, taken by a question box shown while the quantity and the
    // location are entered.
    caixas.respostas.enqueue(TResposta::Sim);
    tela->edtQtdMovimentada->setFocus(Qt::OtherFocusReason);
    EscanearNoFoco(tela->edtQtdMovimentada, QStringLiteral("3"));
    tela->edtLocalizacao->setFocus(Qt::OtherFocusReason);
    // Scanning the location finishes the move; the dotted label A.01.01.01 is expected to put the
    // 3 units at address 201, the product's picking.
    EscanearNoFoco(tela->edtLocalizacao, QStringLiteral("A.01.01.01"));
    QCOMPARE(caixas.ultimoTexto(), QStringLiteral("Movimentação realizada com sucesso!"));
    QCOMPARE(espera(banco, cdLote), antes - 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 201 and cdLote = :l"),
                     {cdLote}),
             3);
}

// Lot 1 has 4 units and lot 2 has 9 in cross-docking; the DataMatrix naming L2 selects that lot
// and fills all 9 as the quantity, with no message.
void tst_movimentacaogs1::crossDockingEscolheOLote()
{
    TCena c;
    TMensagensTeste &caixas = c.caixas;
    TFrmMovimentacaoColetor *tela = c.tela;
    estoqueCrossDocking(c.banco, 1, 4);
    estoqueCrossDocking(c.banco, 2, 9);
    tela->MostrarFaceCrossDocking();
    QVERIFY(MostrarAtiva(*tela));
    tela->PreencherFaceCrossDocking();
    EscanearNoFoco(tela->EdtCdProdRetCross, gs("]d2010789105801001010L2~17280110"));
    QVERIFY(caixas.mostradas.isEmpty());
    QCOMPARE(tela->CbLoteRetCross->currentData().toString(), QStringLiteral("L2"));
    QCOMPARE(tela->EdtQtLoteRetCros->text(), QStringLiteral("9"));

    // A lot without cross-docking stock is refused, the product with it.
    tela->EdtCdProdRetCross->setFocus(Qt::OtherFocusReason);
    // Selecting all makes the next scan replace the previous code instead of appending to it.
    tela->EdtCdProdRetCross->selectAll();
    EscanearNoFoco(tela->EdtCdProdRetCross, QStringLiteral("(01)07891058010010(10)L0"));
    // L0 (lot 6) has only waiting-area stock here, so the cross-docking check refuses it and
    // clears the field.
    QCOMPARE(caixas.ultimoTexto(), QStringLiteral("O lote L0 não tem estoque em cross docking para este produto!"));
    QVERIFY(tela->EdtCdProdRetCross->text().isEmpty());
}

QTEST_MAIN(tst_movimentacaogs1)
#include "tst_movimentacaogs1.moc"
