/*
 * Qt Test suite for the GS1 reader LerGS1, fed with element strings the way scanners send them.
 * Each *_data function builds rows, and the slot of the same name fetches them, calls LerGS1 with
 * the fixed date Hoje, and checks the outcome. ler and dia00 expect a reading and turn any
 * EColetor into a failure. recusa expects an EColetor with an exact message. codigoSimples expects
 * an empty optional, meaning the text is taken as a plain code. Separator rows go through
 * traduzir, so their readable placeholders reach the reader as the real separator characters.
 */
#include "erros.h"
#include "gs1.h"
#include "validacao.h"

#include <QTest>

// Element strings as scanners send them. "~" in a row stands for ASCII 29
// and "^" for U+241D (what a scan field shows for it).
class tst_gs1 : public QObject
{
    Q_OBJECT

private slots:
    void ler_data();
    void ler();
    void recusa_data();
    void recusa();
    void codigoSimples_data();
    void codigoSimples();
    void digitoVerificador_data();
    void digitoVerificador();
    void camposGuardados();
    void dia00_data();
    void dia00();
};

namespace {
// Reference date handed to every LerGS1 call. Two-digit years are resolved against it: the rows
// expect 75 to give 2075 and 77 to give 1977, so moving this date changes those expectations.
const QDate Hoje(2026, 12, 13);

// Takes its argument by value so the in-place replace calls work on a copy. A row that holds "~"
// or "^" but skips traduzir reaches LerGS1 with those literal characters and does not test
// separators at all.
QString traduzir(QString t)
{
    t.replace(QLatin1Char('~'), SeparadorGS1);
    t.replace(QLatin1Char('^'), SeparadorGS1Visivel);
    return t;
}
} // namespace

void tst_gs1::ler_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("substituto");
    QTest::addColumn<QString>("gtin");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QDate>("validade");
    QTest::addColumn<QString>("legivel");

    // Every row added through linha must decode to this GTIN and this readable text, whatever form
    // the scan takes.
    const QString gtin = QStringLiteral("07891058010010");
    const QString legivel = QStringLiteral("(01)07891058010010(17)271231(10)L2501A");
    // Fixes the lot to L2501A and the expiry to 2027-12-31 for each row. The substitute defaults
    // to empty, meaning no substitute separator character.
    auto linha = [&](const char *nome, const char *texto, const char *substituto = "") {
        QTest::addRow("%s", nome) << traduzir(QString::fromUtf8(texto)) << QString::fromUtf8(substituto) << gtin
                                  << QStringLiteral("L2501A") << QDate(2027, 12, 31) << legivel;
    };
    // The same three fields in every way a scanner sends them.
    linha("fixed fields first, lot last, no separator", "01078910580100101727123110L2501A");
    // The "]d2", "]C1", "]Q3" and "]e0" prefixes are symbology identifiers; each row expects the
    // same three fields after them.
    linha("GS1 DataMatrix identifier", "]d201078910580100101727123110L2501A");
    linha("DataMatrix identifier upper-cased by the field", "]D201078910580100101727123110L2501A");
    linha("GS1-128 identifier", "]C101078910580100101727123110L2501A");
    linha("GS1 QR identifier", "]Q301078910580100101727123110L2501A");
    linha("GS1 DataBar identifier", "]e001078910580100101727123110L2501A");
    // After traduzir the leading "~" becomes SeparadorGS1, standing in for an FNC1 sent as ASCII
    // 29.
    linha("leading FNC1 as ASCII 29", "~01078910580100101727123110L2501A");
    linha("trailing carriage return", "01078910580100101727123110L2501A\r");
    linha("parenthesised", "(01)07891058010010(17)271231(10)L2501A");
    linha("parenthesised with blanks", "(01) 07891058010010 (17) 271231 (10) L2501A");

    // Same three fields, but the expected readable text follows scan order, so textoLegivel is
    // expected to keep fields in the order read rather than a fixed order.
    auto outraOrdem = [&](const char *nome, const char *texto, const char *substituto, const char *leg) {
        QTest::addRow("%s", nome) << traduzir(QString::fromUtf8(texto)) << QString::fromUtf8(substituto) << gtin
                                  << QStringLiteral("L2501A") << QDate(2027, 12, 31) << QString::fromUtf8(leg);
    };
    outraOrdem("lot in the middle, ASCII 29", "010789105801001010L2501A~17271231", "",
               "(01)07891058010010(10)L2501A(17)271231");
    outraOrdem("lot in the middle, shown separator", "010789105801001010L2501A^17271231", "",
               "(01)07891058010010(10)L2501A(17)271231");
    // The "#" passed as the substitute is expected to split fields just like ASCII 29.
    outraOrdem("lot in the middle, substitute #", "]d2010789105801001010L2501A#17271231", "#",
               "(01)07891058010010(10)L2501A(17)271231");
    outraOrdem("lot first, ASCII 29", "10L2501A~0107891058010010~17271231", "",
               "(10)L2501A(01)07891058010010(17)271231");
    outraOrdem("expiry first", "]d217271231010789105801001010L2501A", "", "(17)271231(01)07891058010010(10)L2501A");
    outraOrdem("parenthesised, lot first", "(10)L2501A(17)271231(01)07891058010010", "",
               "(10)L2501A(17)271231(01)07891058010010");

    // One unambiguous scan whose separator was lost: the serial cannot take
    // the lot too (27 characters), and no other cut is valid.
    QTest::addRow("separator lost, one valid reading")
        << QStringLiteral("010789105801001021ABCDEFGHJKLMNPQRSTU10L2X01A") << QString() << gtin
        << QStringLiteral("L2X01A") << QDate() << QStringLiteral("(01)07891058010010(21)ABCDEFGHJKLMNPQRSTU(10)L2X01A");
    // A separator is missing before (21), and the expected reading keeps "270125" inside the lot.
    // The serial XYZ takes what remains.
    QTest::addRow("separator lost before the serial, one valid cut")
        << QStringLiteral("01078910580100101727123110ABCDEFGHIJ27012521XYZ") << QString() << gtin
        << QStringLiteral("ABCDEFGHIJ270125") << QDate(2027, 12, 31)
        << QStringLiteral("(01)07891058010010(17)271231(10)ABCDEFGHIJ270125(21)XYZ");
    // A symbol whose only variable-length field comes last carries no
    // separator: the lot runs to the end, whatever identifiers it spells.
    QTest::addRow("lot last holding 22, no separator needed")
        << QStringLiteral("]d201123456789012311727123110L2210A") << QString() << QStringLiteral("12345678901231")
        << QStringLiteral("L2210A") << QDate(2027, 12, 31) << QStringLiteral("(01)12345678901231(17)271231(10)L2210A");
    // The lot B2130 contains "21", which could start a serial. The lot is last, so the expected
    // reading keeps it whole.
    QTest::addRow("lot last holding 21, no separator needed")
        << QStringLiteral("]d201123456789012311727123110B2130") << QString() << QStringLiteral("12345678901231")
        << QStringLiteral("B2130") << QDate(2027, 12, 31) << QStringLiteral("(01)12345678901231(17)271231(10)B2130");
    // Without any separator, the lot after (10) swallows "17271231", so no expiry is read and
    // Validade stays an invalid QDate.
    QTest::addRow("no separator at all: the lot last takes what follows")
        << QStringLiteral("010789105801001010L2501A17271231") << QString() << gtin << QStringLiteral("L2501A17271231")
        << QDate() << QStringLiteral("(01)07891058010010(10)L2501A17271231");
    // Where the scan holds one separator the scanner sends them all: the
    // lot before it ends there, the serial after it runs to the end.
    QTest::addRow("separators trusted, the last field runs to the end")
        << traduzir(QStringLiteral("010789105801001010L22~17271231211021XYZ")) << QString() << gtin
        << QStringLiteral("L22") << QDate(2027, 12, 31) << QStringLiteral("(01)07891058010010(10)L22(17)271231(21)1021XYZ");
    // Day 00 in (17) gives the month's last day. For 280200 that is 2028-02-29, since 2028 is a
    // leap year.
    QTest::addRow("day 00 is the month's last day")
        << QStringLiteral("]d20117891058010017172802001070131") << QString() << QStringLiteral("17891058010017")
        << QStringLiteral("70131") << QDate(2028, 2, 29) << QStringLiteral("(01)17891058010017(17)280200(10)70131");
    // Twenty characters is the largest lot accepted. The row at 193, with 21 characters, is
    // refused.
    QTest::addRow("lot of 20 characters")
        << traduzir(QStringLiteral("]d2010789105801001010ABCDEFGHIJ0123456789~17271231")) << QString() << gtin
        << QStringLiteral("ABCDEFGHIJ0123456789") << QDate(2027, 12, 31)
        << QStringLiteral("(01)07891058010010(10)ABCDEFGHIJ0123456789(17)271231");
    // "01" plus the 14 GTIN digits gives 16 characters; no lot or expiry follows.
    QTest::addRow("GTIN alone, 16 digits") << QStringLiteral("0107891058010010") << QString() << gtin << QString()
                                           << QDate() << QStringLiteral("(01)07891058010010");
    // The contents GTIN (02) fills the GTIN field just as (01) does. (37) carries the count 24.
    QTest::addRow("contents GTIN and count on a pallet")
        << traduzir(QStringLiteral("]C10207891058010010~3724~10L2501A")) << QString() << gtin
        << QStringLiteral("L2501A") << QDate() << QStringLiteral("(02)07891058010010(37)24(10)L2501A");
    // Against Hoje in 2026, year 75 is 49 years ahead and is kept in this century. Year 77, at 51
    // ahead, falls to 1977 (row 122).
    QTest::addRow("year 49 ahead is this century, 51 back the last")
        << traduzir(QStringLiteral("01078910580100101775123110L2501A")) << QString() << gtin
        << QStringLiteral("L2501A") << QDate(2075, 12, 31) << QStringLiteral("(01)07891058010010(17)751231(10)L2501A");
    QTest::addRow("year 77 is 1977")
        << traduzir(QStringLiteral("01078910580100101777123110L2501A")) << QString() << gtin
        << QStringLiteral("L2501A") << QDate(1977, 12, 31) << QStringLiteral("(01)07891058010010(17)771231(10)L2501A");
    // Identifier (91) is not mapped to a named field, yet it survives in the readable text.
    QTest::addRow("internal field kept by number")
        << traduzir(QStringLiteral("]d2010789105801001010L2501A~91ABC-123")) << QString() << gtin
        << QStringLiteral("L2501A") << QDate() << QStringLiteral("(01)07891058010010(10)L2501A(91)ABC-123");
}

// Turns a thrown EColetor into a failure that shows its message. QFAIL returns from the slot, so
// the comparisons below run only after a successful read.
void tst_gs1::ler()
{
    QFETCH(QString, texto);
    QFETCH(QString, substituto);
    QFETCH(QString, gtin);
    QFETCH(QString, lote);
    QFETCH(QDate, validade);
    QFETCH(QString, legivel);

    // Declared outside the try block so the reading survives it.
    std::optional<TLeituraGS1> l;
    try {
        l = LerGS1(texto, substituto, Hoje);
    } catch (const EColetor &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
    QVERIFY(l.has_value());
    QCOMPARE(l->GTIN, gtin);
    QCOMPARE(l->Lote, lote);
    QCOMPARE(l->Validade, validade);
    QCOMPARE(l->textoLegivel(), legivel);
}

void tst_gs1::recusa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");

    // Each specific refusal is appended after this prefix, whose "\r" separates the message's
    // lines. ambiguo is compared as a whole.
    const QString invalido = QStringLiteral("Código GS1 inválido!\r");
    const QString ambiguo = QStringLiteral("Código GS1 ambíguo!\rO leitor não enviou os separadores e o código pode "
                                           "ser lido de mais de uma forma.\rLeia novamente ou digite o lote.");
    // The lot cannot take all that follows it (21 or more characters), so
    // separators were lost; every reading GS1 allows counts, whether or not
    // the collector uses its fields.
    QTest::addRow("separators lost: lot with (11) and (98), or lot with (22)")
        << QStringLiteral("]C1011231231231233310ABC1231199122598TESTING") << ambiguo;
    // Differs from the accepted row with lot L2X01A only in the lot L2501A. Its "250" offers a
    // second cut, so the same shape becomes ambiguous.
    QTest::addRow("separator lost: lot or lot with (250)")
        << QStringLiteral("010789105801001021ABCDEFGHJKLMNPQRSTU10L2501A") << ambiguo;
    // DotCode ("]J1") and QR outside GS1 mode ("]Q1") are refused with a message naming the
    // symbologies read; "]Q3" is accepted in ler.
    QTest::addRow("DotCode") << QStringLiteral("]J1010789105801001017271231")
                             << QStringLiteral("Tipo de código de barras não lido pelo coletor!\rDotCode (]J1) não é lido; "
                                               "leia o GS1-128, GS1 DataMatrix, GS1 QR ou GS1 DataBar da etiqueta.");
    QTest::addRow("QR Code outside GS1 mode") << QStringLiteral("]Q1010789105801001017271231")
                             << QStringLiteral("Tipo de código de barras não lido pelo coletor!\rQR Code (]Q1) não é lido; "
                                               "leia o GS1-128, GS1 DataMatrix, GS1 QR ou GS1 DataBar da etiqueta.");
    // Unlike (11) to (17), identifiers (7006) and (4326) treat day 00 as a date that does not
    // exist.
    QTest::addRow("day 00 in a date that needs its day (7006)")
        << QStringLiteral("(01)07891058010010(7006)270200")
        << invalido + QStringLiteral("A data 270200 do campo (7006) não existe.");
    QTest::addRow("day 00 in a date that needs its day (4326)")
        << QStringLiteral("(01)07891058010010(4326)270200")
        << invalido + QStringLiteral("A data 270200 do campo (4326) não existe.");
    // "]d2" plus 300 copies of "10" is 603 characters. Both this and the 65536-character paste
    // expect MsgLeituraLonga rather than a parse.
    QTest::addRow("longer than any label") << QStringLiteral("]d2") + QStringLiteral("10").repeated(300) << MsgLeituraLonga;
    QTest::addRow("a paste of 64 kB") << QString(65536, QLatin1Char('1')) << MsgLeituraLonga;
    // The same GTIN with its last digit 1 instead of 0 fails the check digit, in both the raw and
    // the parenthesised forms.
    QTest::addRow("wrong GTIN check digit")
        << QStringLiteral("]d201078910580100111727123110L2501A")
        << invalido + QStringLiteral("O dígito verificador do GTIN 07891058010011 não confere.");
    QTest::addRow("wrong check digit, parenthesised")
        << QStringLiteral("(01)07891058010011(10)L2501A")
        << invalido + QStringLiteral("O dígito verificador do GTIN 07891058010011 não confere.");
    QTest::addRow("31 February") << QStringLiteral("]d201078910580100101727023110L2501A")
                                 << invalido + QStringLiteral("A data 270231 do campo (17) não existe.");
    QTest::addRow("month 13") << QStringLiteral("(01)07891058010010(17)271301")
                              << invalido + QStringLiteral("A data 271301 do campo (17) não existe.");
    // 2027 is a common year, so 29 February is refused for (11).
    QTest::addRow("29 February of a common year") << QStringLiteral("(01)07891058010010(11)270229")
                                                  << invalido + QStringLiteral("A data 270229 do campo (11) não existe.");
    QTest::addRow("lot of 21 characters")
        << traduzir(QStringLiteral("]d2010789105801001010ABCDEFGHIJ01234567890~17271231"))
        << invalido + QStringLiteral("O campo (10) tem mais de 20 caracteres.");
    // In a raw scan the message quotes the first four characters at the unknown position ("23AB").
    // The parenthesised form at 198 names the identifier as "(23)".
    QTest::addRow("unknown identifier") << traduzir(QStringLiteral("]d20107891058010010~23ABC"))
                                        << invalido + QStringLiteral("Identificador de aplicação desconhecido em \"23AB\".");
    QTest::addRow("unknown identifier, parenthesised")
        << QStringLiteral("(01)07891058010010(23)ABC") << invalido + QStringLiteral("Identificador de aplicação desconhecido: (23).");
    // 13 digits after "01" are reported with both the required and the actual length.
    QTest::addRow("short GTIN") << QStringLiteral("]C1010789105801001")
                                << invalido + QStringLiteral("O campo (01) deve ter 14 caracteres; tem 13.");
    QTest::addRow("letter in the GTIN") << QStringLiteral("]C1010789105801001A")
                                        << invalido + QStringLiteral("O campo (01) aceita só números.");
    // Two adjacent separators leave (10) with an empty value, which is refused rather than
    // skipped.
    QTest::addRow("empty lot between separators") << traduzir(QStringLiteral("]d20107891058010010~10~17271231"))
                                                  << invalido + QStringLiteral("O campo (10) está vazio.");
    QTest::addRow("blank inside the lot") << traduzir(QStringLiteral("]d2010789105801001010L25 01A"))
                                          << invalido + QStringLiteral("O campo (10) tem um caractere não permitido.");
    QTest::addRow("GTIN and contents GTIN together")
        << traduzir(QStringLiteral("(01)07891058010010(02)07891058010010"))
        << invalido + QStringLiteral("Os campos (01) e (02) não podem vir juntos.");
    // A repeated (10) with different values is refused.
    QTest::addRow("one lot field twice, two lots")
        << traduzir(QStringLiteral("]d2010789105801001010AAA~10BBB"))
        << invalido + QStringLiteral("O campo (10) aparece duas vezes com valores diferentes.");
    // Found by the fuzzer: a character no field takes, after a long run of
    // possible cuts, once took seconds and came back as "ambiguous".
    QTest::addRow("fuzz: control character after many possible cuts")
        << QStringLiteral("]d2100722222222222222222222222289105801101010001\x01" "17L5201,")
        << invalido + QStringLiteral("O campo (10) tem mais de 20 caracteres.");
    // Repeating the lot identifier gives many possible cuts. The row expects the ambiguous
    // message, not an invalid one.
    QTest::addRow("fuzz: the same lot identifier many times")
        << QStringLiteral("]d2") + QStringLiteral("10").repeated(100) << ambiguo;
    QTest::addRow("fuzz: lot of identifiers and digits")
        << QStringLiteral("]d2") + QStringLiteral("2201").repeated(40) << ambiguo;
    // A symbology identifier or separators with no field after them are refused, not returned as a
    // plain code.
    QTest::addRow("identifier only") << QStringLiteral("]d2") << invalido + QStringLiteral("O código lido não traz nenhum campo.");
    QTest::addRow("separators only") << traduzir(QStringLiteral("~~~")) << invalido + QStringLiteral("O código lido não traz nenhum campo.");
}

// Any acceptance is a failure. The failure text shows what was read, or "as a plain code" when
// LerGS1 returned no value. The substitute is always empty here.
void tst_gs1::recusa()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    try {
        const auto l = LerGS1(texto, QString(), Hoje);
        QFAIL(qPrintable(QStringLiteral("accepted: ") + (l ? l->textoLegivel() : QStringLiteral("as a plain code"))));
    } catch (const EColetor &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
}

// Texts that must not be taken as GS1: LerGS1 returns an empty optional without throwing.
void tst_gs1::codigoSimples_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("substituto");
    QTest::addRow("EAN-13") << QStringLiteral("7891058010010") << QString();
    // Fourteen digits without the "01" prefix are a plain code, not a GTIN field.
    QTest::addRow("GTIN-14 stored form") << QStringLiteral("07891058010010") << QString();
    // Starts with "17", yet the whole text is expected to stay a plain code.
    QTest::addRow("pack GTIN-14 alone") << QStringLiteral("17891058010017") << QString();
    QTest::addRow("product code") << QStringLiteral("1001") << QString();
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("address") << QStringLiteral("A.01.01.01") << QString();
    // A substitute separator alone does not make a lot name a GS1 reading.
    QTest::addRow("lot name") << QStringLiteral("L2501A") << QStringLiteral("#");
    // "]E" is a symbology identifier outside the GS1 set and yields a plain code, not a refusal.
    QTest::addRow("other symbology identifier") << QStringLiteral("]E07891058010010") << QString();
}

void tst_gs1::codigoSimples()
{
    QFETCH(QString, texto);
    QFETCH(QString, substituto);
    QVERIFY(!LerGS1(texto, substituto, Hoje).has_value());
}

// The check is expected to hold for the 8-, 13-, 14- and 18-digit forms. A letter or a single
// digit gives false.
void tst_gs1::digitoVerificador_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("confere");
    QTest::addRow("EAN-13") << QStringLiteral("7891058010010") << true;
    QTest::addRow("GTIN-14 indicator 1") << QStringLiteral("17891058010017") << true;
    QTest::addRow("GTIN-14 off by one") << QStringLiteral("17891058010018") << false;
    QTest::addRow("SSCC") << QStringLiteral("378910580000000012") << true;
    QTest::addRow("EAN-8") << QStringLiteral("96385074") << true;
    QTest::addRow("letter") << QStringLiteral("789105801001A") << false;
    QTest::addRow("one digit") << QStringLiteral("0") << false;
}

void tst_gs1::digitoVerificador()
{
    QFETCH(QString, numero);
    QFETCH(bool, confere);
    QCOMPARE(DigitoVerificadorGS1Confere(numero), confere);
}

// One DataMatrix with many fields. (11)250115 gives 2025-01-15, (17)280630 gives 2028-06-30,
// (30)12 gives Quantidade 12, and (713) fills RegistroMS. (240) has no named field but stays
// reachable through tem and valor.
void tst_gs1::camposGuardados()
{
    const auto l = LerGS1(traduzir(QStringLiteral("]d20107897337010214112501151728060010CZP2506~21SN0001~3012~"
                                                  "7131234567890123~240REF-9")),
                          QString(), Hoje);
    QVERIFY(l.has_value());
    QCOMPARE(l->GTIN, QStringLiteral("07897337010214"));
    QCOMPARE(l->Fabricacao, QDate(2025, 1, 15));
    QCOMPARE(l->Validade, QDate(2028, 6, 30));
    QCOMPARE(l->Lote, QStringLiteral("CZP2506"));
    QCOMPARE(l->Serie, QStringLiteral("SN0001"));
    QCOMPARE(l->Quantidade, 12);
    QCOMPARE(l->RegistroMS, QStringLiteral("1234567890123"));
    QVERIFY(l->tem(QStringLiteral("240")));
    QCOMPARE(l->valor(QStringLiteral("240")), QStringLiteral("REF-9"));
    // An identifier with a trailing blank is not found, so tem is expected to match the identifier
    // text exactly.
    QVERIFY(!l->tem(QStringLiteral("21 ")));
}

void tst_gs1::dia00_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("fabricacao");
    QTest::addColumn<QDate>("validade");

    // Day 00: the day not given. Expiry-type dates end the month; the
    // production date starts it; every date of (11) to (17) accepts it.
    QTest::addRow("(17) day 00, 30-day month") << QStringLiteral("(01)07891058010010(17)270600")
                                               << QDate() << QDate(2027, 6, 30);
    QTest::addRow("(17) day 00, February of a leap year") << QStringLiteral("(01)07891058010010(17)280200")
                                                         << QDate() << QDate(2028, 2, 29);
    QTest::addRow("(11) day 00 is the first") << QStringLiteral("(01)07891058010010(11)270200")
                                              << QDate(2027, 2, 1) << QDate();
    // Both dates with day 00 in one raw scan: (11)260100 gives 2026-01-01. (17)270200 gives
    // 2027-02-28, because 2027 is not a leap year. The lot L1 runs to the end.
    QTest::addRow("(11) and (17) day 00, no separator") << QStringLiteral("]d20107891058010010112601001727020010L1")
                                                        << QDate(2026, 1, 1) << QDate(2027, 2, 28);
    // For (12), (13), (15) and (16) the row only proves that day 00 is not refused; neither
    // Fabricacao nor Validade is set by them.
    for (const char *ai : {"12", "13", "15", "16"}) {
        QTest::addRow("(%s) day 00 accepted", ai)
            << QStringLiteral("(01)07891058010010(%1)270200").arg(QLatin1String(ai)) << QDate() << QDate();
    }
}

// Same pattern as ler. An EColetor fails the row, and only the two dates are compared.
void tst_gs1::dia00()
{
    QFETCH(QString, texto);
    QFETCH(QDate, fabricacao);
    QFETCH(QDate, validade);
    std::optional<TLeituraGS1> l;
    try {
        l = LerGS1(texto, QString(), Hoje);
    } catch (const EColetor &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
    QVERIFY(l.has_value());
    QCOMPARE(l->Fabricacao, fabricacao);
    QCOMPARE(l->Validade, validade);
}

// No QApplication is created; the reader needs no event loop.
QTEST_APPLESS_MAIN(tst_gs1)
#include "tst_gs1.moc"
