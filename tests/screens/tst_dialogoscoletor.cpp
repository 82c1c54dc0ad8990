/*
 * Tests the collector's error and "Sobre" dialogs against test doubles. TPlataformaTeste records
 * the sounds and beeps the code asks for. TDialogosTeste takes the place of modal execution: it
 * runs one queued script per dialog and records the class and title of each dialog shown. Each
 * test builds its doubles on the stack before it opens any dialog. The cleanup step then requires
 * every top-level window to be gone, so each test must destroy or close whatever it opens.
 */
#include "aplicacao.h"
#include "bancoteste.h"
#include "frmerrocoletor.h"
#include "frmsobrecoletor.h"
#include "helpers.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class tst_dialogoscoletor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void erroTocaOSom_data();
    void erroTocaOSom();
    void mostrarErroColetor();
    void erroEntregaLeituraAoCampo();
    void erroFechaComEsc();
    void dialogoInesperadoERecusado();
    void sobre_data();
    void sobre();
};

void tst_dialogoscoletor::initTestCase()
{
    COLETOR_EXIGIR_BANCO();
}

void tst_dialogoscoletor::cleanup()
{
    // Objects marked with deleteLater are destroyed here first, so a window that deleted itself on
    // close no longer counts as a top-level widget when the check runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_dialogoscoletor::erroTocaOSom_data()
{
    QTest::addColumn<bool>("comArquivo");
    QTest::addRow("erro.wav ao lado do programa") << true;
    QTest::addRow("sem erro.wav: bipe") << false;
}

void tst_dialogoscoletor::erroTocaOSom()
{
    QFETCH(bool, comArquivo);
    TPlataformaTeste plataforma;
    // The path sits in the folder the platform double reports as the executable's, which is where
    // the form looks for the sound.
    const QString arquivo = plataforma.pastaExecutavel() + QStringLiteral("erro.wav");
    if (comArquivo) {
        // Opening in write mode creates an empty file; only its presence matters to the form.
        QFile wav(arquivo);
        QVERIFY(wav.open(QIODevice::WriteOnly));
    }

    // Constructing the form alone, without show(), must already play the file or beep, as the next
    // two checks show.
    TfrmErroColetor erro;

    QCOMPARE(plataforma.sons, comArquivo ? QStringList{arquivo} : QStringList{});
    QCOMPARE(plataforma.bipes, comArquivo ? 0 : 1);
    QCOMPARE(erro.windowTitle(), QStringLiteral("Erro"));
    QCOMPARE(erro.size(), QSize(229, 242));
    QCOMPARE(erro.palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(erro.btnOk->text(), QStringLiteral("Ok"));
    // Tab must not reach the button; the scripted test below relies on this.
    QVERIFY(!(erro.btnOk->focusPolicy() & Qt::TabFocus));
    QVERIFY(erro.edtErro->isReadOnly());
    QVERIFY(erro.edtErro->font().bold());
    QCOMPARE(erro.edtErro->palette().color(QPalette::Text), QColor(Qt::white));
}

void tst_dialogoscoletor::mostrarErroColetor()
{
    TPlataformaTeste plataforma;
    TDialogosTeste dialogos;
    QString texto;
    bool fechouPeloOk = false;
    dialogos.roteiros.enqueue([&](QDialog &d) {
        // The cast holds because MostrarErroColetor is the only dialog executed in this test.
        auto &erro = static_cast<TfrmErroColetor &>(d);
        texto = erro.edtErro->toPlainText();
        // Tab never reaches the button: the memo keeps the focus.
        QTest::keyClick(erro.edtErro, Qt::Key_Tab);
        // If Tab did move focus to the button, the script returns Rejected without clicking, so
        // fechouPeloOk stays false and the test fails.
        if (QApplication::focusWidget() == erro.btnOk)
            return int(QDialog::Rejected);
        QTest::mouseClick(erro.btnOk, Qt::LeftButton);
        fechouPeloOk = !d.isVisible() && d.result() == QDialog::Accepted;
        return d.result();
    });

    // The message uses a carriage return as its line break; the memo is expected to show it as a
    // line feed.
    MostrarErroColetor(QStringLiteral("Volume já conferido!\rVolume: 123"));

    QCOMPARE(texto, QStringLiteral("Volume já conferido!\nVolume: 123"));
    QVERIFY(fechouPeloOk);
    QCOMPARE(plataforma.bipes, 1);
    QCOMPARE(dialogos.mostrados.size(), 1);
    QCOMPARE(dialogos.mostrados[0].classe, QStringLiteral("TfrmErroColetor"));
    QCOMPARE(dialogos.mostrados[0].titulo, QStringLiteral("Erro"));
    // Exactly one dialog ran, and it consumed the single queued script.
    QVERIFY(dialogos.roteiros.isEmpty());
}

void tst_dialogoscoletor::erroEntregaLeituraAoCampo()
{
    TPlataformaTeste plataforma;
    TDialogosTeste dialogos;
    QWidget tela;
    auto *campo = new QLineEdit(&tela);
    campo->setObjectName(QStringLiteral("campo"));
    // A layout constructed with a parent installs itself on that widget, so tela.layout() below
    // returns it.
    new QVBoxLayout(&tela);
    tela.layout()->addWidget(campo);
    QVERIFY(MostrarAtiva(tela));
    campo->setFocus();
    QStringList lidos;
    // Each Enter on the field appends the field's text at that moment, so the list records what
    // was handed on and how often.
    connect(campo, &QLineEdit::returnPressed, campo, [&] { lidos.append(campo->text()); });

    bool abertaAposEnter = false;
    dialogos.roteiros.enqueue([&](QDialog &d) {
        // A hand's Enter, nothing typed: the error stays up.
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco, Qt::Key_Return);
        abertaAposEnter = d.isVisible();
        // The next volume, scanned while the window is up.
        EscanearNoFoco(static_cast<TfrmErroColetor &>(d).edtErro, QStringLiteral("600011"));
        // Still visible means the scan did not close the window, and Rejected is returned in place
        // of a real result.
        return d.isVisible() ? int(QDialog::Rejected) : d.result();
    });

    MostrarErroColetor(QStringLiteral("Operação não permitida!"), &tela);
    // The screen empties its scan field after a refusal, as the loading screen does.
    campo->clear();

    QVERIFY(abertaAposEnter);
    QVERIFY(dialogos.roteiros.isEmpty());
    // The scanned text arrives after the clear() above even though the dialog has already
    // returned, so the hand-off is delivered later through the event loop, hence QTRY.
    QTRY_COMPARE(lidos, QStringList{QStringLiteral("600011")});
    QCOMPARE(campo->text(), QStringLiteral("600011"));
    // Handed on once only.
    QTest::qWait(20);
    QCOMPARE(lidos.size(), 1);
}

void tst_dialogoscoletor::erroFechaComEsc()
{
    TPlataformaTeste plataforma;
    TDialogosTeste dialogos;
    QWidget tela;
    auto *campo = new QLineEdit(&tela);
    QVERIFY(MostrarAtiva(tela));
    campo->setFocus();
    int lidos = 0;
    connect(campo, &QLineEdit::returnPressed, campo, [&] { ++lidos; });

    dialogos.roteiros.enqueue([](QDialog &d) {
        // Keys typed and then ESC: the window closes, nothing is handed on.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // If ESC left the window open, the script still ends the run and returns Accepted.
        return d.isVisible() ? int(QDialog::Accepted) : d.result();
    });

    MostrarErroColetor(QStringLiteral("Erro"), &tela);

    QVERIFY(dialogos.roteiros.isEmpty());
    // The wait gives any posted hand-off time to arrive, so the next checks prove that none came.
    QTest::qWait(20);
    QCOMPARE(lidos, 0);
    QVERIFY(campo->text().isEmpty());
}

void tst_dialogoscoletor::dialogoInesperadoERecusado()
{
    TPlataformaTeste plataforma;
    TDialogosTeste dialogos;
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Inesperado"));

    // With no script queued the double fails the running test.
    QEXPECT_FAIL("", "diálogo sem roteiro", Continue);
    // This first call has no script. QEXPECT_FAIL with Continue marks the failure the double
    // reports as expected and lets the test go on.
    QCOMPARE(dialogos.executar(dialogo), int(QDialog::Rejected));
    dialogos.roteiros.enqueue(TDialogosTeste::rejeitar());
    QCOMPARE(dialogos.executar(dialogo), int(QDialog::Rejected));
    dialogos.roteiros.enqueue(TDialogosTeste::aceitar());
    QCOMPARE(dialogos.executar(dialogo), int(QDialog::Accepted));
    // All three calls are recorded, including the unscripted one; index 1 is the call answered by
    // rejeitar().
    QCOMPARE(dialogos.mostrados.size(), 3);
    QCOMPARE(dialogos.mostrados[1].classe, QStringLiteral("QDialog"));
    QCOMPARE(dialogos.mostrados[1].titulo, QStringLiteral("Inesperado"));
    QVERIFY(!dialogo.isVisible());
}

void tst_dialogoscoletor::sobre_data()
{
    QTest::addColumn<bool>("comBanco");
    QTest::addRow("com banco") << true;
    QTest::addRow("sem banco: servidor vazio") << false;
}

void tst_dialogoscoletor::sobre()
{
    QFETCH(bool, comBanco);
    TPlataformaTeste plataforma;
    TJanelaPrincipalTeste janela;
    std::unique_ptr<TBancoTeste> banco;
    if (comBanco)
        banco = std::make_unique<TBancoTeste>();
    // With a database, the expected label is ServerBD() without its leading "Servidor: " prefix,
    // for example "Servidor: X" becomes "X". Without a database, the label must be empty.
    const QString esperado = comBanco ? TUsuario::ServerBD().mid(QStringLiteral("Servidor: ").size()) : QString();

    // The form has no parent, and QPointer lets the end of the test see it destroyed after
    // close().
    QPointer<TfrmSobreColetor> sobre = new TfrmSobreColetor;

    QCOMPARE(sobre->windowTitle(), QStringLiteral("Sobre"));
    QCOMPARE(sobre->Atalhos(), QList<TAtalhos>{aFechar});
    // Constructing the form must call the main-window double's habilitarAtalhos exactly once.
    QCOMPARE(janela.habilitarAtalhos, 1);
    QCOMPARE(sobre->lblModulo->text(), QStringLiteral("Coletor"));
    QCOMPARE(sobre->lblVersao->text(), GetFileVersionText());
    QCOMPARE(sobre->LblServidor->text(), esperado);
    if (comBanco) {
        QVERIFY(!esperado.isEmpty());
        QVERIFY(!esperado.startsWith(QStringLiteral("Servidor")));
    }
    QVERIFY(!sobre->lblDireitos->text().isEmpty());

    sobre->show();
    QVERIFY(sobre->close());
    // Flushes the deferred delete that closing schedules, so the pointer can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(sobre.isNull());
}

QTEST_MAIN(tst_dialogoscoletor)
#include "tst_dialogoscoletor.moc"
