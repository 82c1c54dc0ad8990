/*
 * Data-driven Qt tests pin down two mask helpers: FormatMaskText, which lays a value over a
 * picture with optional ';save;blank' fields, and ApplyMask, which turns a stored code into its
 * displayed form. Each test slot takes its rows from the matching _data slot through QFETCH and
 * compares one call's result with the expected string.
 */
#include "mascara.h"

#include <QTest>

class tst_mascara : public QObject
{
    Q_OBJECT

private slots:
    void formatMaskText_data();
    void formatMaskText();
    void applyMask_data();
    void applyMask();
    void applyMaskOddInput_data();
    void applyMaskOddInput();
};

void tst_mascara::formatMaskText_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");

    // With a save field of 0, or none as in the row below, the value holds only placeholder
    // characters and the picture's literals are inserted; with 1 the value's own literal positions
    // are replaced by the picture's, so '12-03' comes out '12/03'.
    QTest::addRow("literals inserted") << "00.00.00.00;0;_" << "01020304" << "01.02.03.04";
    QTest::addRow("letter then digits") << "L.00.00;0;_" << "A0203" << "A.02.03";
    QTest::addRow("missing fields insert literals") << "00-00" << "1234" << "12-34";
    QTest::addRow("literals already saved") << "00/00/0000;1;_" << "12/03/2024" << "12/03/2024";
    QTest::addRow("saved literals take the picture's") << "00/00;1;_" << "12-03" << "12/03";
    // Positions past the end of the value get the blank character, '_' when the third field is
    // empty; characters beyond the picture are appended, so '123456' gives '12.3456'.
    QTest::addRow("short value gets blank char") << "00.00;0;_" << "12" << "12.__";
    QTest::addRow("other blank char") << "00.00;0;*" << "1" << "1*.**";
    QTest::addRow("empty blank field keeps default") << "00.00;0;" << "1" << "1_.__";
    QTest::addRow("extra characters kept") << "00.00;0;_" << "123456" << "12.3456";
    QTest::addRow("escaped placeholder is a literal") << "\\L00;0;_" << "12" << "L12";
    QTest::addRow("escaped separator") << "00\\;00;0;_" << "1234" << "12;34";
    QTest::addRow("underscore is a literal blank") << "00_00;0;_" << "1234" << "12 34";
    QTest::addRow("upper case") << ">LL;0;_" << "ab" << "AB";
    QTest::addRow("lower case") << "<LL;0;_" << "AB" << "ab";
    // '>' and '<' switch to upper or lower case until '<>' turns conversion off, and literals are
    // never converted.
    QTest::addRow("case off") << ">L<>L;0;_" << "ab" << "Ab";
    QTest::addRow("case does not touch literals") << ">l\\xl;0;_" << "ab" << "AxB";
    QTest::addRow("bang ignored") << "!00:00;0;_" << "0930" << "09:30";
    QTest::addRow("every placeholder kind") << "LlAaCc09#;0;_" << "abcdefghi" << "abcdefghi";
    QTest::addRow("placeholder class not checked") << "00;0;_" << "ab" << "ab";
    QTest::addRow("empty value") << "00.00;0;_" << "" << "__.__";
    QTest::addRow("empty mask keeps value") << "" << "abc" << "abc";
}

void tst_mascara::formatMaskText()
{
    QFETCH(QString, mascara);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    QCOMPARE(FormatMaskText(mascara, valor), esperado);
}

void tst_mascara::applyMask_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");

    // An L fed from a digit pair becomes the letter counted by it, 01 as A and 26 as Z; 99 gives
    // none, so the code is laid over the picture as text: L takes '9', the groups take '90' and
    // '20', and the spare '3' is kept, giving '9.90.203'.
    QTest::addRow("picking street A") << "010203" << "L.00.00;0;_" << "A.02.03";
    QTest::addRow("pallet street A") << "01020304" << "L.00.00.00;0;_" << "A.02.03.04";
    QTest::addRow("street Z") << "26020304" << "L.00.00.00;0;_" << "Z.02.03.04";
    QTest::addRow("digits only") << "01020304" << "00.00.00.00;0;_" << "01.02.03.04";
    QTest::addRow("street 99 stays digits") << "990203" << "L.00.00;0;_" << "9.90.203";
    // Once the letter is made, digits beyond the picture are dropped, unlike the spare characters
    // FormatMaskText keeps.
    QTest::addRow("longer code cut to picture") << "0102030405" << "L.00.00;0;_" << "A.02.03";
    QTest::addRow("two letter placeholders") << "0102" << "LL;0;_" << "AB";
}

void tst_mascara::applyMask()
{
    QFETCH(QString, codigo);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(ApplyMask(codigo, mascara), esperado);
}

// A bad address must come back as it is, never break the grid showing it.
void tst_mascara::applyMaskOddInput_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mascara");

    QTest::addRow("empty code") << "" << "L.00.00;0;_";
    QTest::addRow("blank code") << "   " << "L.00.00;0;_";
    QTest::addRow("empty mask") << "010203" << "";
    QTest::addRow("blank mask") << "010203" << "  ";
    QTest::addRow("empty picture") << "010203" << ";0;_";
    QTest::addRow("code shorter than picture") << "01020" << "L.00.00;0;_";
    QTest::addRow("code only the street") << "01" << "L.00.00;0;_";
    QTest::addRow("one character for the street") << "1" << "L.00.00;0;_";
    QTest::addRow("street pair with a letter") << "A10203" << "L.00.00;0;_";
    QTest::addRow("street pair with a sign") << "-10203" << "L.00.00;0;_";
    QTest::addRow("street pair with a blank") << " 10203" << "L.00.00;0;_";
}

void tst_mascara::applyMaskOddInput()
{
    QFETCH(QString, codigo);
    QFETCH(QString, mascara);
    // The expected result is the code itself, so these rows need no third column.
    QCOMPARE(ApplyMask(codigo, mascara), codigo);
}

QTEST_GUILESS_MAIN(tst_mascara)
#include "tst_mascara.moc"
