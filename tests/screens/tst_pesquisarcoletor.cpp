/*
 * Tests the search dialog base class by subclassing it with a fixed product search and driving it
 * through real key and mouse events. TfrmPesquisaTeste records each search as it runs and loads
 * the matching rows into cdsPesquisar. The test slots show the dialog, type and click through
 * small helpers, then check the label, the focus, the dataset's current record, sorting and the
 * dialog result. The Brazilian Portuguese locale is set for the whole run and restored at the end.
 * After each test, cleanup requires that no top-level window is left.
 */
#include "frmpadraopesquisarcoletor.h"
#include "memtable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// A search dialog over a fixed list of products: the text filters names.
class TfrmPesquisaTeste : public TfrmPadraoPesquisarColetor
{
    Q_OBJECT

public:
    // The first criterion becomes combo index 0, which criacao expects to be selected. Only
    // cdProduto and nmProduto are given as columns, so the grid model ends up with exactly two
    // columns even though cdInterno is also loaded.
    TfrmPesquisaTeste()
    {
        DefinirCriterios({QStringLiteral("Código"), QStringLiteral("Descrição")});
        DefinirColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código")},
                        {QStringLiteral("nmProduto"), QStringLiteral("Descrição")}});
    }

    // Tests use this to tell whether the base class called ExecutarPesquisa at all. Blank text,
    // for example, must leave it empty.
    QStringList pesquisas;  // "criterion:text" of each search run

protected:
    // Matches the trimmed text as a case-insensitive substring of each name, and "*" matches every
    // name. Example: "cil" keeps amoxicilina and Benzetacil (2 rows), and "dip" keeps only
    // Dipirona. Rows are added in code order 2, 3, 1, so the loaded order is not sorted, and a
    // header click visibly reorders it.
    void ExecutarPesquisa() override
    {
        pesquisas.append(cbbPesquisar->currentText() + QLatin1Char(':') + edtPesquisar->text());
        TDataPacket pacote({{QStringLiteral("cdProduto"), TTipoCampo::Inteiro},
                            {QStringLiteral("nmProduto"), TTipoCampo::Texto},
                            {QStringLiteral("cdInterno"), TTipoCampo::Texto}});
        const QList<QPair<int, QString>> produtos{{2, QStringLiteral("Dipirona")},
                                                  {3, QStringLiteral("amoxicilina")},
                                                  {1, QStringLiteral("Benzetacil")}};
        for (const auto &[codigo, nome] : produtos) {
            // cdInterno gets "X" plus the code, so amoxicilina carries "X3". escolherLinha reads
            // it to show that fields outside the grid stay on the chosen record.
            if (edtPesquisar->text().trimmed() == QLatin1String("*") || nome.contains(edtPesquisar->text().trimmed(), Qt::CaseInsensitive))
                pacote.adicionarLinha({qlonglong(codigo), nome, QStringLiteral("X%1").arg(codigo)});
        }
        cdsPesquisar->carregar(pacote);
    }
};

// The two ways of choosing a row, shared by two data-driven tests. Q_DECLARE_METATYPE is what lets
// QTest::addColumn and QFETCH carry this enum.
enum class TEscolha { Enter, DuploClique };
Q_DECLARE_METATYPE(TEscolha)

class tst_pesquisarcoletor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void criacao();
    void criterioCopiadoParaORotulo();
    void textoEmBrancoNaoPesquisa_data();
    void textoEmBrancoNaoPesquisa();
    void enterPassaAoBotaoQuePesquisa();
    void escolherLinha_data();
    void escolherLinha();
    void gradeVaziaNaoEscolhe_data();
    void gradeVaziaNaoEscolhe();
    void escCancela();
    void cliqueNoTituloOrdena();
    void linhaAtualAcompanhaAGrade();

private:
    QLocale m_localeOriginal;

    // Key events only reach the dialog once it is the active window. If QVERIFY fails here, it
    // records the failure and returns from this helper only, not from the calling test.
    static void mostrar(TfrmPesquisaTeste &dlg)
    {
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }
    // Clearing first stops the typed text from being appended to an earlier search. Clicking the
    // real button means the base class's own checks run before ExecutarPesquisa.
    static void pesquisar(TfrmPesquisaTeste &dlg, const QString &texto)
    {
        dlg.edtPesquisar->clear();
        QTest::keyClicks(dlg.edtPesquisar, texto);
        QTest::mouseClick(dlg.btnPesquisar, Qt::LeftButton);
    }
    // Uses column 1 of the row. The centre of its visual rect is in viewport coordinates, which is
    // what the mouse calls on viewport() expect.
    static QPoint centroDaLinha(const TfrmPesquisaTeste &dlg, int linha)
    {
        return dlg.dbgPesquisar->visualRect(dlg.dbgPesquisar->model()->index(linha, 1)).center();
    }
};

void tst_pesquisarcoletor::initTestCase()
{
    // Titles sort as the operator reads them: "amoxicilina" before "Benzetacil".
    m_localeOriginal = QLocale();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_pesquisarcoletor::cleanupTestCase()
{
    QLocale::setDefault(m_localeOriginal);
}

void tst_pesquisarcoletor::cleanup()
{
    // Deletes widgets that are already queued with deleteLater, so only windows that were really
    // left open fail the empty top-level check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_pesquisarcoletor::criacao()
{
    TfrmPesquisaTeste dlg;
    // The tester checks the model's consistency on every change for as long as the dialog lives.
    QAbstractItemModelTester tester(dlg.dbgPesquisar->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Form Padrão Pesquisar"));
    QCOMPARE(dlg.minimumSize(), QSize(250, 300));
    // The maximized state is set during construction, before the dialog is ever shown.
    QVERIFY(dlg.windowState() & Qt::WindowMaximized);
    QCOMPARE(dlg.lblPesquisarPor->text(), QStringLiteral("Pesquisar por"));
    QCOMPARE(dlg.cbbPesquisar->count(), 2);
    QCOMPARE(dlg.cbbPesquisar->currentIndex(), 0);
    QCOMPARE(dlg.lblPesquisar->text(), QStringLiteral("Código"));
    QVERIFY(dlg.dbgPesquisar->horizontalHeader()->sectionsClickable());
    QCOMPARE(dlg.dbgPesquisar->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(dlg.dbgPesquisar->model()->columnCount(), 2);  // cdInterno stays hidden
    QCOMPARE(dlg.dbgPesquisar->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
}

void tst_pesquisarcoletor::criterioCopiadoParaORotulo()
{
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    dlg.cbbPesquisar->setFocus();

    // Uses the keyboard rather than setCurrentIndex, which shows that the label follows any change
    // to the combo's current item.
    QTest::keyClick(dlg.cbbPesquisar, Qt::Key_Down);
    QCOMPARE(dlg.lblPesquisar->text(), QStringLiteral("Descrição"));
    QTest::keyClick(dlg.cbbPesquisar, Qt::Key_Up);
    QCOMPARE(dlg.lblPesquisar->text(), QStringLiteral("Código"));

    // The recorded criterion is the combo's text at the moment of the search, hence
    // "Descrição:dip".
    dlg.cbbPesquisar->setCurrentIndex(1);
    pesquisar(dlg, QStringLiteral("dip"));
    QCOMPARE(dlg.pesquisas, QStringList{"Descrição:dip"});
}

void tst_pesquisarcoletor::textoEmBrancoNaoPesquisa_data()
{
    QTest::addColumn<QString>("texto");
    // Both rows must be refused by the base class before ExecutarPesquisa runs, so neither a
    // search entry nor a loaded row appears.
    QTest::addRow("vazio") << QString();
    QTest::addRow("só espaços") << QStringLiteral("   ");
}

void tst_pesquisarcoletor::textoEmBrancoNaoPesquisa()
{
    QFETCH(QString, texto);
    TfrmPesquisaTeste dlg;
    mostrar(dlg);

    pesquisar(dlg, texto);

    QVERIFY(dlg.pesquisas.isEmpty());
    QVERIFY(dlg.cdsPesquisar->isEmpty());
}

void tst_pesquisarcoletor::enterPassaAoBotaoQuePesquisa()
{
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    dlg.edtPesquisar->setFocus();

    // The "\r" sends Return inside the edit. That only moves focus to the button and does not
    // search yet, as the next two checks show.
    QTest::keyClicks(dlg.edtPesquisar, QStringLiteral("cil\r"));
    QCOMPARE(QApplication::focusWidget(), dlg.btnPesquisar);
    QVERIFY(dlg.pesquisas.isEmpty());
    QTest::keyClick(dlg.btnPesquisar, Qt::Key_Return);

    QCOMPARE(dlg.pesquisas, QStringList{"Código:cil"});
    // "cil" matches amoxicilina and Benzetacil, hence 2.
    QCOMPARE(dlg.cdsPesquisar->recordCount(), 2);
    QCOMPARE(QApplication::focusWidget(), dlg.dbgPesquisar);  // ready for Enter on the row
    QVERIFY(dlg.isVisible());
}

void tst_pesquisarcoletor::escolherLinha_data()
{
    QTest::addColumn<TEscolha>("escolha");
    QTest::addRow("Enter") << TEscolha::Enter;
    QTest::addRow("duplo clique") << TEscolha::DuploClique;
}

void tst_pesquisarcoletor::escolherLinha()
{
    QFETCH(TEscolha, escolha);
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    // "*" loads Dipirona, amoxicilina and Benzetacil in that order. Row 1 is therefore
    // amoxicilina, with code 3 and cdInterno "X3".
    pesquisar(dlg, QStringLiteral("*"));
    QCOMPARE(dlg.cdsPesquisar->recordCount(), 3);

    const QPoint linha2 = centroDaLinha(dlg, 1);
    // The single click makes row 1 current before Return or the double click chooses it.
    QTest::mouseClick(dlg.dbgPesquisar->viewport(), Qt::LeftButton, {}, linha2);
    if (escolha == TEscolha::Enter)
        QTest::keyClick(dlg.dbgPesquisar, Qt::Key_Return);
    else
        QTest::mouseDClick(dlg.dbgPesquisar->viewport(), Qt::LeftButton, {}, linha2);

    // Choosing accepts and hides the dialog, and the dataset's current record stays on the chosen
    // row.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.cdsPesquisar->asString(u"nmProduto"), QStringLiteral("amoxicilina"));
    QCOMPARE(dlg.cdsPesquisar->asString(u"cdInterno"), QStringLiteral("X3"));
}

void tst_pesquisarcoletor::gradeVaziaNaoEscolhe_data()
{
    // Reuses the same two rows, Enter and double click.
    escolherLinha_data();
}

void tst_pesquisarcoletor::gradeVaziaNaoEscolhe()
{
    QFETCH(TEscolha, escolha);
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    // No name contains "nada assim", so the search runs once and loads nothing.
    pesquisar(dlg, QStringLiteral("nada assim"));
    QVERIFY(dlg.pesquisas.size() == 1 && dlg.cdsPesquisar->isEmpty());
    dlg.dbgPesquisar->setFocus();

    if (escolha == TEscolha::Enter)
        QTest::keyClick(dlg.dbgPesquisar, Qt::Key_Return);
    else
        QTest::mouseDClick(dlg.dbgPesquisar->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    // With no row to choose, the dialog stays open and result() keeps its initial 0.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
}

void tst_pesquisarcoletor::escCancela()
{
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    pesquisar(dlg, QStringLiteral("*"));

    // Escape is sent to the grid, not to the dialog, yet it still rejects and hides the dialog.
    QTest::keyClick(dlg.dbgPesquisar, Qt::Key_Escape);

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void tst_pesquisarcoletor::cliqueNoTituloOrdena()
{
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    pesquisar(dlg, QStringLiteral("*"));
    QHeaderView *titulos = dlg.dbgPesquisar->horizontalHeader();
    // Reads row 0 of the dataset rather than of the view, so these checks show that the dataset
    // itself was reordered.
    auto primeiro = [&] { return dlg.cdsPesquisar->value(0, u"nmProduto").toString(); };
    QCOMPARE(primeiro(), QStringLiteral("Dipirona"));  // as loaded

    // Clicks 5 pixels inside the first section, at half the header's height.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(0) + 5, titulos->height() / 2));
    QCOMPARE(primeiro(), QStringLiteral("Benzetacil"));  // code 1
    // The header click sorts through the dataset's index field names.
    QVERIFY(dlg.cdsPesquisar->indexFieldNames().contains(QStringLiteral("cdProduto")));

    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 5, titulos->height() / 2));
    // This relies on the Portuguese locale set in initTestCase.
    QCOMPARE(primeiro(), QStringLiteral("amoxicilina"));  // a before B and D, ignoring case
    // The view's first row agrees with the reordered dataset.
    QCOMPARE(dlg.dbgPesquisar->model()->index(0, 1).data().toString(), QStringLiteral("amoxicilina"));
}

void tst_pesquisarcoletor::linhaAtualAcompanhaAGrade()
{
    TfrmPesquisaTeste dlg;
    mostrar(dlg);
    pesquisar(dlg, QStringLiteral("*"));
    // After a load, the current record is the first row.
    QCOMPARE(dlg.cdsPesquisar->recNo(), 0);

    // Clicking the third row and then pressing Up moves recNo to 2 and then to 1. Only moving, not
    // choosing, happens, so the dialog stays visible.
    QTest::mouseClick(dlg.dbgPesquisar->viewport(), Qt::LeftButton, {}, centroDaLinha(dlg, 2));
    QCOMPARE(dlg.cdsPesquisar->recNo(), 2);
    QTest::keyClick(dlg.dbgPesquisar, Qt::Key_Up);
    QCOMPARE(dlg.cdsPesquisar->recNo(), 1);
    QVERIFY(dlg.isVisible());
}

// QTEST_MAIN builds the QApplication that these widget tests need.
QTEST_MAIN(tst_pesquisarcoletor)
#include "tst_pesquisarcoletor.moc"
