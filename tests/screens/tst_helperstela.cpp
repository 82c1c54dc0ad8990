/*
 * Tests two screen helpers under a Brazilian Portuguese locale, which is set for the run and
 * restored afterwards. ParseDateFromEdit reads a masked date field and returns the date; on bad
 * input it throws EColetor naming the field and moves focus to it. ComErro reports a thrown error
 * as one message and reselects the refused field, whole text selected, so the next scan overwrites
 * it. RecusarCampo lets the code name a field other than the focused one, with its own message and
 * optional emptying. Every test must leave no top-level window behind.
 */
#include "erros.h"
#include "helperstela.h"
#include "mensagensteste.h"
#include "plataformateste.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class tst_helperstela : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void parseDateFromEdit_data();
    void parseDateFromEdit();
    void recusaSelecionaOCampo_data();
    void recusaSelecionaOCampo();

private:
    QLocale m_localeOriginal;
};

void tst_helperstela::initTestCase()
{
    m_localeOriginal = QLocale();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_helperstela::cleanupTestCase()
{
    QLocale::setDefault(m_localeOriginal);
}

void tst_helperstela::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_helperstela::parseDateFromEdit_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperado"); // invalid: the text is refused

    QTest::addRow("valid date") << "25/12/2024" << QDate(2024, 12, 25);
    // With no year typed, the year comes from the platform clock, set below to 2031.
    QTest::addRow("day and month") << "15/03" << QDate(2031, 3, 15);
    // A mask with nothing typed shows only separators and blanks, and it is refused like a bad
    // date.
    QTest::addRow("empty masked edit") << "  /  /    " << QDate();
    QTest::addRow("impossible date") << "31/02/2024" << QDate();
}

void tst_helperstela::parseDateFromEdit()
{
    QFETCH(QString, texto);
    QFETCH(QDate, esperado);

    TPlataformaTeste plataforma;
    // Fixes "today" so the day-and-month row has a known year.
    plataforma.relogio = QDateTime(QDate(2031, 6, 10), QTime(8, 0));

    QWidget tela;
    auto *layout = new QVBoxLayout(&tela);
    auto *edtOutro = new QLineEdit(&tela);
    auto *edtData = new QLineEdit(&tela);
    layout->addWidget(edtOutro);
    layout->addWidget(edtData);
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    edtData->setText(texto);
    // Focus starts on the other field, so moving it to the date field proves the refusal did so.
    edtOutro->setFocus();
    QCOMPARE(tela.focusWidget(), edtOutro);

    QDate obtido;
    QString erro;
    try {
        obtido = ParseDateFromEdit(edtData, QStringLiteral("Data de Validade"));
    } catch (const EColetor &e) {
        erro = e.mensagem();
    }

    QCOMPARE(obtido, esperado);
    if (esperado.isValid()) {
        QCOMPARE(erro, QString());
        QCOMPARE(tela.focusWidget(), edtOutro); // focus stays where it was
    } else {
        QCOMPARE(erro, QStringLiteral("Data de Validade inválida!"));
        QCOMPARE(tela.focusWidget(), edtData);
    }
}


void tst_helperstela::recusaSelecionaOCampo_data()
{
    QTest::addColumn<bool>("nomeado");   // the refusal names the other field
    QTest::addColumn<bool>("esvaziar");

    QTest::addRow("the field with the focus") << false << false;
    QTest::addRow("the field the message names") << true << false;
    QTest::addRow("the named field, emptied") << true << true;
}

void tst_helperstela::recusaSelecionaOCampo()
{
    QFETCH(bool, nomeado);
    QFETCH(bool, esvaziar);

    TMensagensTeste mensagens;
    QWidget tela;
    auto *codigo = new QLineEdit(QStringLiteral("102"), &tela);
    auto *quantidade = new QLineEdit(QStringLiteral("1a"), &tela);
    auto *layout = new QVBoxLayout(&tela);
    layout->addWidget(codigo);
    layout->addWidget(quantidade);
    tela.show();
    // The window must be active for the focus changes checked below to take effect.
    QApplication::setActiveWindow(&tela);
    codigo->setFocus();
    // The cursor sits at the end with nothing selected, so a full selection afterwards must come
    // from the refusal.
    codigo->setCursorPosition(3);

    ComErro([&] {
        if (nomeado)
            RecusarCampo(quantidade, QStringLiteral("Quantidade inválida!"), esvaziar);
        throw EColetor(QStringLiteral("Reposição em uso pelo Operador: 2"));
    });

    QLineEdit *recusado = nomeado ? quantidade : codigo;
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.ultimoTexto(),
             nomeado ? QStringLiteral("Quantidade inválida!") : QStringLiteral("Reposição em uso pelo Operador: 2"));
    // Focus moves to the refused field after ComErro returns, hence QTRY.
    QTRY_COMPARE(QApplication::focusWidget(), recusado);
    QCOMPARE(recusado->text(), esvaziar ? QString() : (nomeado ? QStringLiteral("1a") : QStringLiteral("102")));
    QCOMPARE(recusado->selectedText(), recusado->text());
    // The next scan replaces the refused text.
    QTest::keyClicks(recusado, QStringLiteral("101"));
    QCOMPARE(recusado->text(), QStringLiteral("101"));
}

QTEST_MAIN(tst_helperstela)
#include "tst_helperstela.moc"
