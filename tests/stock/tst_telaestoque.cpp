/*
 * Drives TFrmEstoqueColetor, the stock screen with a query page and a conference page, the way an
 * operator with a scanner does. Text is typed into a field and left with Enter, then labels, grid
 * rows, row colours, focus, shown messages and played sounds are checked. init builds a fresh test
 * main window, message recorder, platform and database for every test, fills the database with
 * montar and shows the screen with its tabs hidden. cleanup closes the screen, waits until no
 * top-level widget is left, and only then tears the rest down in reverse order. The helpers
 * linhas, fundo and linhaDoLote read the screen's grid models and conference table as displayed,
 * so expectations are written as the operator sees them.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmestoquecoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace CatalogoTeste;

namespace {
// Picking 01010101 (of product 1001) and 01010102; pallets 01010201 and
// 01010202, and 01010203, blocked. Product 1001 (EAN 0789100000001) has lots L1 and L2; product
// 1002 has P1 and D'Ávila.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    // The fourth argument is the address kind: 1 for the two picking addresses and 2 for the three
    // pallets, matching the Picking and Pallet labels the queries show.
    criarEndereco(banco, 1, QStringLiteral("01010101"), 1);
    criarEndereco(banco, 2, QStringLiteral("01010102"), 1);
    criarEndereco(banco, 13, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 14, QStringLiteral("01010202"), 2);
    // Address 15, 01010203, is the blocked pallet, shown as "Pallet - Bloqueado" in
    // consultaPorEndereco.
    criarEndereco(banco, 15, QStringLiteral("01010203"), 2, 1, 1);
    // The last argument matches the picking column of the queries: address 1, A.01.01.01, for
    // 1001, and address 2, A.01.01.02, for 1002.
    criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 1);
    criarProduto(banco, 1002, QStringLiteral("Paracetamol"), 1, 2);
    // This is the EAN the product query scans, with and without its leading zero.
    criarEAN(banco, 1, 1001, QStringLiteral("0789100000001"), 1, true);
    // With a right check digit, for labels.
    criarEAN(banco, 2, 1001, QStringLiteral("0789100000003"), 1, false);
    // The second date is the expiry the screens show, so L2 appears as 30/06/2027 in the lot list
    // and the grid.
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 2, 10), QDate(2027, 6, 30));
    criarLote(banco, 3, 1002, QStringLiteral("P1"), QDate(2025, 3, 10), QDate(2027, 3, 31));
    criarLote(banco, 4, 1002, QStringLiteral("D'Ávila"), QDate(2025, 4, 10), QDate(2027, 4, 30));
    // Stock: L1 holds 10 at picking 1, and L2 holds 2 and P1 holds 1 on pallet 13 (01010201). P1
    // holds 7 and D'Ávila 5 in the waiting area. One kind-4 unit of L2 is reserved on pallet 13,
    // which gives the QtReservada of 1 that the pallet rows expect.
    estoqueProducao(banco, 1, 1, 10);
    estoqueProducao(banco, 13, 2, 2);
    estoqueProducao(banco, 13, 3, 1);
    estoqueEspera(banco, 3, 7);
    estoqueEspera(banco, 4, 5);
    reserva(banco, 4, 13, 2, 1);
}

// Types into a field as a scanner does and leaves it with Enter.
void digitar(QLineEdit *campo, const QString &texto)
{
    // The focus is set first so the keys and the closing Enter reach this field, which is what
    // starts the screen's search.
    campo->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// The grid's rows as "field|field|..." in view order, as displayed.
QStringList linhas(const TGridModel *modelo, const QStringList &campos)
{
    QStringList r;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        QStringList valores;
        for (const QString &campo : campos) {
            const int coluna = modelo->colunaDoCampo(campo);
            // A field the model lacks shows as "?", so a missing column fails the comparison with
            // a readable row instead of reading column −1.
            valores.append(coluna < 0 ? QStringLiteral("?") : modelo->data(modelo->index(i, coluna)).toString());
        }
        r.append(valores.join(QLatin1Char('|')));
    }
    return r;
}

QColor fundo(const TGridModel *modelo, int linha)
{
    // Column 0 stands for the whole row; the background role carries a QBrush, and its colour is
    // what is compared.
    return modelo->data(modelo->index(linha, 0), Qt::BackgroundRole).value<QBrush>().color();
}

// The conference row of a lot.
int linhaDoLote(const TMemTable *tabela, const QString &lote)
{
    // The conference table's row order is not relied on, so rows are found by lot name; the result
    // is −1 when the lot has no row.
    for (int i = 0; i < tabela->recordCount(); ++i) {
        if (tabela->value(i, u"NmLote").toString() == lote)
            return i;
    }
    return -1;
}
} // namespace

class tst_telaestoque : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // Dates are shown in the default locale, so Brazilian Portuguese gives the dd/MM/yyyy form
        // the expectations use, such as 31/03/2027.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void criacao();
    void paginasDoMenu();
    void consultaPorEndereco_data();
    void consultaPorEndereco();
    void consultaPorProduto_data();
    void consultaPorProduto();
    void consultaEsperaIgnoraProduto();
    void digitarUmCampoLimpaOOutro();
    void enderecoInexistente();
    void conferenciaPalletCores();
    void conferenciaPickingEscolheOLote();
    void conferenciaProdutoInvalido();
    void conferenciaDadosInvalidos();
    void trocarEnderecoPerdeAContagem();
    void reservaPorTipo_data();
    void reservaPorTipo();
    void conferenciaSelecionadaMantemACor();
    void corConferencia_data();
    void corConferencia();

private:
    // These helpers are owned, created in init and destroyed in cleanup; m_tela is not owned and
    // is only closed.
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
    TFrmEstoqueColetor *m_tela = nullptr;
};

void tst_telaestoque::init()
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana Operadora"));
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // The platform is installed globally so the screen's sounds are recorded in
    // m_plataforma->sons; cleanup uninstalls it before destroying it.
    TPlataforma::instalar(m_plataforma.get());
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
    m_tela = new TFrmEstoqueColetor;
    // With the tabs hidden, the page can only be chosen through MostrarConsulta and
    // MostrarConferencia.
    m_tela->EsconderAbas();
    QVERIFY(MostrarAtiva(*m_tela));
}

void tst_telaestoque::cleanup()
{
    if (m_tela)
        m_tela->close();
    m_tela = nullptr;
    // The screen must be gone before the database and platform it uses are destroyed, so this
    // polls until every top-level widget has closed.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
}

void tst_telaestoque::criacao()
{
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Estoque - Consulta"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->CodigoFuncao(), 0);
    QVERIFY(m_tela->LblPesquisa->text().isEmpty());
    QVERIFY(m_tela->LblPicking->isHidden());
    QCOMPARE(m_tela->LblPesEnd->text(), QStringLiteral("..."));
    QVERIFY(!m_tela->CbLoteConf->isEnabled());
    // Both pages fit the collector's screen.
    const QSize minimo = m_tela->layout()->minimumSize();
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
    QVERIFY(m_mensagens->mostradas.isEmpty());
}

void tst_telaestoque::paginasDoMenu()
{
    // Each Mostrar call switches the page and puts the focus on its first field; QTRY_COMPARE
    // polls because the focus may land after the call returns.
    QVERIFY(!m_tela->PgcEstoque->tabBar()->isVisible());
    m_tela->MostrarConferencia();
    QCOMPARE(m_tela->PgcEstoque->currentWidget(), m_tela->TbConferencia);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndConferencia);
    m_tela->MostrarConsulta();
    QCOMPARE(m_tela->PgcEstoque->currentWidget(), m_tela->TbConsulta);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    // The main window focuses the screen itself.
    m_tela->MostrarConferencia();
    // Focusing the screen itself passes the focus on to the current page's first field.
    m_tela->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndConferencia);
}

void tst_telaestoque::consultaPorEndereco_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("esperado");
    // On a pallet each row names the product and its picking address. P1 of Paracetamol shows 1
    // unit with none reserved, and L2 of Dipirona shows 2 units with 1 reserved by the kind-4
    // reservation of montar.
    const QStringList pallet{QStringLiteral("Paracetamol|P1|1|0|31/03/2027|A.01.01.02|Pallet|1002"),
                             QStringLiteral("Dipirona|L2|2|1|30/06/2027|A.01.01.01|Pallet|1001")};
    QTest::addRow("pallet") << "01010201" << "Pallet" << pallet;
    // The lower-case display form is accepted and resolves to the same address.
    QTest::addRow("pallet, forma de exibição") << "a.01.02.01" << "Pallet" << pallet;
    // Found without the quote, and loaded with the stored name.
    QTest::addRow("pallet, com aspas") << "'01010201" << "Pallet" << pallet;
    // The label adds the block to the kind; this pallet holds no stock, so there are no rows.
    QTest::addRow("bloqueado") << "01010203" << "Pallet - Bloqueado" << QStringList{};
    QTest::addRow("picking") << "01010101" << "Picking"
                             << QStringList{QStringLiteral("Dipirona|L1|10|0|10/01/2027|A.01.01.01|Picking|1001")};
    // An existing address without stock gives the kind label and an empty grid, with no message.
    QTest::addRow("vazio") << "01010202" << "Pallet" << QStringList{};
}

void tst_telaestoque::consultaPorEndereco()
{
    QFETCH(QString, endereco);
    QFETCH(QString, tipo);
    QFETCH(QStringList, esperado);
    digitar(m_tela->EdtEndereco, endereco);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QCOMPARE(m_tela->LblPesquisa->text(), tipo);
    QCOMPARE(linhas(m_tela->DsEstoque, {"NmProduto", "NmLote", "QtLote", "QtReservada", "dtVencimento", "Picking",
                                        "NmEnderecoTipo", "CdProduto"}),
             esperado);
    // By address: the product and its picking are shown, not the address.
    QCOMPARE(m_tela->DsEstoque->colunaDoCampo(u"Endereco"), -1);
    QVERIFY(m_tela->LblPicking->isHidden());
    // The next address scanned replaces this one: the focus stays, with the
    // text selected, and never reaches the grid.
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    QCOMPARE(m_tela->EdtEndereco->selectedText(), m_tela->EdtEndereco->text());
    QCOMPARE(m_tela->DbEstoque->focusPolicy(), Qt::ClickFocus);
    // Because the whole text was selected, the new scan replaces it instead of being appended, so
    // the field reads just 01010101.
    digitar(m_tela->EdtEndereco, QStringLiteral("01010101"));
    QCOMPARE(m_tela->EdtEndereco->text(), QStringLiteral("01010101"));
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("Picking"));
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
}

void tst_telaestoque::consultaPorProduto_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addRow("código") << "1001";
    // EANs match with and without the leading zero, so 789100000001 finds the same product as
    // 0789100000001.
    QTest::addRow("EAN") << "0789100000001";
    QTest::addRow("EAN sem zeros") << "789100000001";
    // On this GS1 label, AI (01) carries 00789100000003, which is the second EAN of 1001 with a
    // leading zero, and AI (10) carries the lot.
    QTest::addRow("etiqueta GS1") << "(01)00789100000003(10)L1";
}

void tst_telaestoque::consultaPorProduto()
{
    QFETCH(QString, produto);
    digitar(m_tela->EdtProduto, produto);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("Dipirona"));
    // Addresses shown with the mask of their type.
    QCOMPARE(linhas(m_tela->DsEstoque, {"Endereco", "NmLote", "QtLote", "QtReservada", "NmEnderecoTipo"}),
             (QStringList{QStringLiteral("A.01.01.01|L1|10|0|Picking"), QStringLiteral("01.01.02.01|L2|2|1|Pallet")}));
    QCOMPARE(m_tela->DsEstoque->colunaDoCampo(u"NmProduto"), -1);
    QCOMPARE(m_tela->DsEstoque->colunaDoCampo(u"Picking"), -1);
    // By product the grid drops the product and picking columns, and LblPicking shows the
    // product's picking address instead.
    QVERIFY(m_tela->LblPicking->isVisible());
    QCOMPARE(m_tela->LblPicking->text(), QStringLiteral("A.01.01.01"));
    // Ready for the next product: the scan replaces this one.
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
    QCOMPARE(m_tela->EdtProduto->selectedText(), produto);
    // Typed without clearing the field: the selected text is replaced by 1002, and Enter loads
    // Paracetamol.
    QTest::keyClicks(m_tela->EdtProduto, QStringLiteral("1002"));
    QTest::keyClick(m_tela->EdtProduto, Qt::Key_Return);
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("Paracetamol"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
}

void tst_telaestoque::consultaEsperaIgnoraProduto()
{
    const QStringList espera{QStringLiteral("99.99.99.99|Paracetamol|D'Ávila|5"),
                             QStringLiteral("99.99.99.99|Paracetamol|P1|7")};
    digitar(m_tela->EdtEndereco, QStringLiteral("99999999"));
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("Área de Espera"));
    // Sorting by lot name fixes the order: D'Ávila before P1.
    m_tela->CdsEstoque->setIndexFieldNames(QStringLiteral("NmLote"));
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 2);

    // Whatever product is in the other field, the whole waiting area.
    m_tela->EdtProduto->setText(QStringLiteral("1001"));
    m_tela->EdtEndereco->setFocus();
    QTest::keyClick(m_tela->EdtEndereco, Qt::Key_Return);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QStringList vistas;
    for (int i = 0; i < m_tela->CdsEstoque->recordCount(); ++i) {
        const TMemRow l = m_tela->CdsEstoque->linha(i);
        vistas.append(QStringList{l.asString(u"Endereco"), l.asString(u"NmProduto"), l.asString(u"NmLote"),
                                  l.asString(u"QtLote")}
                          .join(QLatin1Char('|')));
    }
    QCOMPARE(vistas, espera);
}

void tst_telaestoque::digitarUmCampoLimpaOOutro()
{
    digitar(m_tela->EdtEndereco, QStringLiteral("01010201"));
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 2);
    // Typing into the product field empties the address field, resets the label to "..." and
    // empties the grid before any search runs.
    QTest::keyClicks(m_tela->EdtProduto, QStringLiteral("10"));
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("..."));
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 0);

    // The two keys complete 1001, and its search fills two rows and the picking label.
    QTest::keyClicks(m_tela->EdtProduto, QStringLiteral("01"));
    QTest::keyClick(m_tela->EdtProduto, Qt::Key_Return);
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 2);
    QVERIFY(!m_tela->LblPicking->text().isEmpty());
    m_tela->EdtEndereco->setFocus();
    // The reverse holds too: a keystroke in the address field clears the product, the picking
    // label and the grid.
    QTest::keyClicks(m_tela->EdtEndereco, QStringLiteral("0"));
    QVERIFY(m_tela->EdtProduto->text().isEmpty());
    QVERIFY(m_tela->LblPicking->text().isEmpty());
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 0);
    // Both fields emptied: nothing of the last search is left.
    QCOMPARE(m_tela->LblPesquisa->text(), QStringLiteral("..."));
    // Once the address is emptied as well, the label goes from "..." to empty.
    QTest::keyClick(m_tela->EdtEndereco, Qt::Key_Backspace);
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QVERIFY(m_tela->LblPesquisa->text().isEmpty());
}

void tst_telaestoque::enderecoInexistente()
{
    digitar(m_tela->EdtEndereco, QStringLiteral("01'0101"));
    // Quotes are dropped by the lookup: 010101 does not exist.
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Endereço não encontrado!"));
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 0);
    // Messages are cleared so the product case is checked on its own.
    m_mensagens->mostradas.clear();
    m_tela->EdtEndereco->clear();
    digitar(m_tela->EdtProduto, QStringLiteral("9999"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Produto não encontrado!"));
}

void tst_telaestoque::conferenciaPalletCores()
{
    m_tela->MostrarConferencia();
    // In conference, pallet 13 gives two rows, L2 with 2 units and P1 with 1, and the lot list
    // stays disabled.
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010201"));
    QCOMPARE(m_tela->LblPesEnd->text(), QStringLiteral("Pallet"));
    QVERIFY(!m_tela->CbLoteConf->isEnabled());
    QCOMPARE(m_tela->CdsEstoqConf->recordCount(), 2);
    const int l2 = linhaDoLote(m_tela->CdsEstoqConf, QStringLiteral("L2"));
    const int p1 = linhaDoLote(m_tela->CdsEstoqConf, QStringLiteral("P1"));
    QVERIFY(l2 >= 0 && p1 >= 0);
    QCOMPARE(fundo(m_tela->DsEstoqConf, l2), QColor(Qt::white));

    // L2 holds 2 units: one counted is below, two equal, three above.
    const QList<QColor> cores{Qt::yellow, Qt::green, Qt::red};
    for (int unidade = 1; unidade <= 3; ++unidade) {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProdConf);
        digitar(m_tela->EdtCdProdConf, QStringLiteral("1001"));
        QCOMPARE(m_tela->LblProdConf->text(), QStringLiteral("Dipirona"));
        QCOMPARE(m_tela->CbLoteConf->count(), 1);
        QCOMPARE(m_tela->CbLoteConf->currentText(), QStringLiteral("L2 30/06/2027"));
        // The disabled lot list is skipped: Enter presses Ok.
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->Button1);
        QTest::keyClick(m_tela->Button1, Qt::Key_Return);
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
        // Each Ok adds one to L2's QtConferida only; P1 stays white, and the product field and lot
        // list are emptied for the next scan.
        QCOMPARE(m_tela->CdsEstoqConf->value(l2, u"QtConferida").toInt(), unidade);
        QCOMPARE(fundo(m_tela->DsEstoqConf, l2), cores.at(unidade - 1));
        QCOMPARE(fundo(m_tela->DsEstoqConf, p1), QColor(Qt::white));
        QVERIFY(m_tela->EdtCdProdConf->text().isEmpty());
        QCOMPARE(m_tela->CbLoteConf->count(), 0);
    }
    // Nothing is written.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 13 and cdLote = 2")), 2);
}

void tst_telaestoque::conferenciaPickingEscolheOLote()
{
    // Three units of L2 are added at picking 1 so that the picking offers two lots, L1 and L2.
    estoqueProducao(*m_banco, 1, 2, 3);
    m_tela->MostrarConferencia();
    // The address is scanned in its display form.
    digitar(m_tela->EdtEndConferencia, QStringLiteral("A.01.01.01"));
    QCOMPARE(m_tela->LblPesEnd->text(), QStringLiteral("Picking"));
    QVERIFY(m_tela->CbLoteConf->isEnabled());
    digitar(m_tela->EdtCdProdConf, QStringLiteral("0789100000001"));
    QCOMPARE(m_tela->CbLoteConf->count(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLoteConf);
    // Down moves from the first lot to L2; Enter on the list then moves the focus to Ok.
    QTest::keyClick(m_tela->CbLoteConf, Qt::Key_Down);
    QCOMPARE(m_tela->CbLoteConf->currentText(), QStringLiteral("L2 30/06/2027"));
    QTest::keyClick(m_tela->CbLoteConf, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->Button1);
    QTest::keyClick(m_tela->Button1, Qt::Key_Return);
    // Only the lot chosen in the list is counted: L2 gets 1, L1 stays 0, and the focus returns for
    // the next product.
    QCOMPARE(m_tela->CdsEstoqConf->value(linhaDoLote(m_tela->CdsEstoqConf, QStringLiteral("L2")), u"QtConferida").toInt(), 1);
    QCOMPARE(m_tela->CdsEstoqConf->value(linhaDoLote(m_tela->CdsEstoqConf, QStringLiteral("L1")), u"QtConferida").toInt(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProdConf);
}

void tst_telaestoque::conferenciaProdutoInvalido()
{
    m_tela->MostrarConferencia();
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010101"));
    // 1002 has no row at picking 01010101, so the scan is refused. The field is cleared, the focus
    // is kept, the not-found sound plays from the platform's working folder, and no lots are
    // listed.
    digitar(m_tela->EdtCdProdConf, QStringLiteral("1002"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Produto invárlido para Conferência!!!"));
    QVERIFY(m_tela->EdtCdProdConf->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtCdProdConf);
    QCOMPARE(m_plataforma->sons, QStringList{m_plataforma->pastaTrabalho() + QStringLiteral("sound/notfound.wav")});
    QCOMPARE(m_tela->CbLoteConf->count(), 0);
}

void tst_telaestoque::conferenciaDadosInvalidos()
{
    m_tela->MostrarConferencia();
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010101"));
    digitar(m_tela->EdtCdProdConf, QStringLiteral("1001"));
    // The row went away behind the list (a lot that is not at the address).
    m_tela->CbLoteConf->clear();
    m_tela->CbLoteConf->addItem(QStringLiteral("L2 30/06/2027"), QStringLiteral("L2"));
    m_tela->Button1->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Dados inválido para conferência"));
    QCOMPARE(m_plataforma->sons.size(), 1);
    QCOMPARE(m_tela->CdsEstoqConf->value(0, u"QtConferida").toInt(), 0);
}

void tst_telaestoque::trocarEnderecoPerdeAContagem()
{
    m_tela->MostrarConferencia();
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010101"));
    digitar(m_tela->EdtCdProdConf, QStringLiteral("1001"));
    QTest::keyClick(m_tela->Button1, Qt::Key_Return);
    QCOMPARE(m_tela->CdsEstoqConf->value(0, u"QtConferida").toInt(), 1);
    m_tela->EdtEndConferencia->setFocus();
    // One keystroke in the address field drops the address, the product label and all counted
    // rows; scanning the same address again reloads it with counts of 0.
    QTest::keyClicks(m_tela->EdtEndConferencia, QStringLiteral("0"));
    QCOMPARE(m_tela->LblPesEnd->text(), QStringLiteral("..."));
    QCOMPARE(m_tela->LblProdConf->text(), QStringLiteral("..."));
    QCOMPARE(m_tela->CdsEstoqConf->recordCount(), 0);
    m_tela->EdtEndConferencia->clear();
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010101"));
    QCOMPARE(m_tela->CdsEstoqConf->value(0, u"QtConferida").toInt(), 0);
}

void tst_telaestoque::reservaPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("conta");
    // What a move may not take: waiting area, stored, reserved for picking.
    for (int tipo = 1; tipo <= 7; ++tipo)
        QTest::addRow("tipo %d", tipo) << tipo << (tipo == 1 || tipo == 4 || tipo == 7);
}

// "Reserva" counts the reservations the movement screen subtracts, at an
// address and, without address, in the waiting area.
void tst_telaestoque::reservaPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(bool, conta);
    reserva(*m_banco, tipo, 13, 2, 3);   // L2 on the pallet, besides its kind-4 unit
    reserva(*m_banco, tipo, 0, 3, 2);    // P1 in the waiting area
    digitar(m_tela->EdtEndereco, QStringLiteral("01010201"));
    // On the pallet, L2 shows the kind-4 unit of montar plus 3 when the kind counts (1 + 3 = 4),
    // otherwise just 1; P1 has no reservation there.
    QCOMPARE(linhas(m_tela->DsEstoque, {"NmLote", "QtReservada"}),
             (QStringList{QStringLiteral("P1|0"), QStringLiteral("L2|%1").arg(conta ? 4 : 1)}));
    digitar(m_tela->EdtProduto, QStringLiteral("1002"));
    // By product 1002, the address-less reservation lands on the waiting-area row of P1 as 2 or 0,
    // and the pallet row of P1 stays 0.
    QCOMPARE(linhas(m_tela->DsEstoque, {"Endereco", "NmLote", "QtLote", "QtReservada"}),
             (QStringList{QStringLiteral("01.01.02.01|P1|1|0"), QStringLiteral("99.99.99.99|P1|7|%1").arg(conta ? 2 : 0),
                          QStringLiteral("99.99.99.99|D'Ávila|5|0")}));
    digitar(m_tela->EdtEndereco, QStringLiteral("99999999"));
    // Sorted by lot name, row 1 is P1, after D'Ávila, carrying the same 2 or 0.
    m_tela->CdsEstoque->setIndexFieldNames(QStringLiteral("NmLote"));
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 2);
    QCOMPARE(m_tela->CdsEstoque->value(1, u"QtReservada").toInt(), conta ? 2 : 0);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
}

// The selected row keeps its count colour (Ok shows something) and is told
// by its bold text.
void tst_telaestoque::conferenciaSelecionadaMantemACor()
{
    m_tela->MostrarConferencia();
    digitar(m_tela->EdtEndConferencia, QStringLiteral("01010201"));
    const int l2 = linhaDoLote(m_tela->CdsEstoqConf, QStringLiteral("L2"));
    QVERIFY(l2 >= 0);
    for (int unidade = 1; unidade <= 2; ++unidade) {
        digitar(m_tela->EdtCdProdConf, QStringLiteral("1001"));
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->Button1);
        QTest::keyClick(m_tela->Button1, Qt::Key_Return);
    }
    // Two counts of L2's 2 units make the row green before it is selected.
    QCOMPARE(fundo(m_tela->DsEstoqConf, l2), QColor(Qt::green));
    QTableView *grade = m_tela->DbgEstConf;
    grade->selectRow(l2);
    QVERIFY(grade->selectionModel()->isRowSelected(l2, {}));
    const int ultima = m_tela->DsEstoqConf->columnCount() - 1;
    // Every column, the count last, is on the terminal's screen.
    QVERIFY(grade->columnViewportPosition(ultima) + grade->columnWidth(ultima) <= grade->viewport()->width());
    const QImage imagem = grade->viewport()->grab().toImage();
    // A pixel a few points inside the top-right of L2's last cell, away from the borders, must
    // still be green although the row is selected.
    const QPoint ponto(grade->columnViewportPosition(ultima) + grade->columnWidth(ultima) - 3,
                       grade->rowViewportPosition(l2) + 2);
    QCOMPARE(QColor(imagem.pixel(ponto)), QColor(Qt::green));
}

void tst_telaestoque::corConferencia_data()
{
    QTest::addColumn<int>("estoque");
    QTest::addColumn<int>("conferida");
    QTest::addColumn<QColor>("cor");
    // Nothing counted is white even with stock present; otherwise a count below, equal to or above
    // QtLote gives yellow, green or red.
    QTest::addRow("nada contado") << 5 << 0 << QColor(Qt::white);
    QTest::addRow("abaixo") << 5 << 4 << QColor(Qt::yellow);
    QTest::addRow("igual") << 5 << 5 << QColor(Qt::green);
    QTest::addRow("acima") << 5 << 6 << QColor(Qt::red);
    // With stock −1, a count of 1 is above it, so the row is red.
    QTest::addRow("estoque negativo") << -1 << 1 << QColor(Qt::red);
}

void tst_telaestoque::corConferencia()
{
    QFETCH(int, estoque);
    QFETCH(int, conferida);
    QFETCH(QColor, cor);
    // The packet holds only QtLote and QtConferida, so the colour comes from these two fields
    // alone; CorConferencia is static and needs no screen.
    TDataPacket p({{QStringLiteral("QtLote"), TTipoCampo::Inteiro}, {QStringLiteral("QtConferida"), TTipoCampo::Inteiro}});
    p.adicionarLinha({qlonglong(estoque), qlonglong(conferida)});
    TMemTable t;
    t.carregar(p);
    QCOMPARE(TFrmEstoqueColetor::CorConferencia(t.linha(0)).fundo, cor);
}

QTEST_MAIN(tst_telaestoque)
#include "tst_telaestoque.moc"
