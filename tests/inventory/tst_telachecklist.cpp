/*
 * Drives the stock checklist counting screen TFrmCheckListContagem with simulated scans, Enter
 * presses, clicks and function keys. It then checks the messages shown, where focus lands, the
 * screen's in-memory lists, and the rows left in TbEstoqueCheckListProduto and TbEstoqueCheckList.
 * Qt Test calls init before each test function and cleanup after it, so every test builds its own
 * screen in a fresh environment for user 5. The helpers abrir, contar and salvar follow the usual
 * path: open a checklist by number, scan the first code, scan the second code and settle the lot,
 * scan the quantity, press Enter on Inserir, then save from the counted-items page. Checklist 1 is
 * worked by address and checklist 2 by product, as the first code's label and the scans show.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmchecklistcontagem.h"
#include "inventarioteste.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "tabelaquantidade.h"
#include "telainventarioteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace CatalogoTeste;
using namespace InventarioTeste;
using namespace TelaInventarioTeste;

namespace {
// The count and counting user of a checklist row; count -1 while NULL.
QPair<qlonglong, qlonglong> linha(TBancoTeste &banco, int checklist, int lote, int endereco)
{
    // The same three values key both queries, in the order their placeholders appear, so the pair
    // always describes one row.
    const QVariantList chave{checklist, lote, endereco};
    // A result that is invalid or NULL becomes -1. That lets callers tell a row never counted (-1)
    // from a row counted as zero (0).
    const QVariant c = banco.escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = :i "
                                                    "and CdLote = :l and CdEndereco = :e"), chave);
    return {c.isValid() && !c.isNull() ? c.toLongLong() : -1,
            inteiro(banco, QStringLiteral("select CdUsuario from TbEstoqueCheckListProduto where IdCheckList = :i "
                                          "and CdLote = :l and CdEndereco = :e"), chave)};
}
} // namespace

// Qt Test class. m_banco, m_mensagens and the environment calls come from the privately inherited
// TAmbienteTela; each private slot below is run as a test.
class tst_telachecklist : public QObject, private TAmbienteTela
{
    Q_OBJECT

private slots:
    // Runs once before all tests. Every test then sees the same Brazilian Portuguese default
    // locale, which the dates compared as dd/MM/yyyy (for example 30/06/2027) rely on.
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void listaEAbertura();
    void salvarRecusadoComLinhaNuncaContada();
    void linhaDeOutroOperadorMantida();
    void enderecoInteiroMesmoComAListaReordenada();
    void loteDiferenteNoPallet();
    void zerarEndereco();
    void produtoPorEanEParteDeCodigo();
    void reconferenciaRecusada();
    void enderecoForaDaLista_data();
    void enderecoForaDaLista();
    void produtoComEtiquetaGS1_data();
    void produtoComEtiquetaGS1();
    void loteComEtiquetaGS1_data();
    void loteComEtiquetaGS1();
    void checklistPorProdutoComEtiqueta();
    void quantidadeSoComDigitos_data();
    void quantidadeSoComDigitos();
    void contagemSalvaSoComOTeclado();
    void numeroDeChecklistExato_data();
    void numeroDeChecklistExato();

private:
    // Creates m_tela, shows it and opens the given checklist. A failed check inside it returns
    // only from this helper, not from the calling test.
    void abrir(int checklist);
    // Product (or address), lot as offered, quantity; Enter on Inserir.
    void contar(const QString &codigo2, int quantidade, const QString &lote = QString());
    // The quantity as typed.
    void contar(const QString &codigo2, const QString &quantidade);
    void salvar();

    // Each test creates the screen with new; cleanup hands it to encerrarAmbiente.
    TFrmCheckListContagem *m_tela = nullptr;
};

void tst_telachecklist::init()
{
    // The operator code 5 set here is the CdUsuario the tests expect on rows this screen saves, as
    // in the pair (6, 5).
    iniciarAmbiente(UsuarioTeste(5, QStringLiteral("Ana Operadora")));
}

void tst_telachecklist::cleanup()
{
    // Runs after every test, whether it passed or failed, so a screen left open by a failing test
    // is still handed over.
    encerrarAmbiente(m_tela);
}

void tst_telachecklist::abrir(int checklist)
{
    m_tela = new TFrmCheckListContagem;
    QVERIFY(MostrarAtiva(*m_tela));
    escanear(m_tela->EdtIdChecklist, QString::number(checklist));
    // The title changing from "CheckList de Estoque" to "CheckList : 1" is what shows the number
    // was accepted and the checklist opened.
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList : %1").arg(checklist));
}

void tst_telachecklist::contar(const QString &codigo2, const QString &quantidade)
{
    // The scan alone decides where focus goes next: to CbLote when the address holds several lots
    // of the product, otherwise straight on.
    escanear(m_tela->EdtCodigo2, codigo2);
    // Several lots here: the lot offered is kept.
    if (QApplication::focusWidget() == m_tela->CbLote)
        QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    // Clearing first makes the field hold exactly the given text, so a refused text can be
    // compared unchanged afterwards.
    m_tela->EdtQuantidade->clear();
    escanear(m_tela->EdtQuantidade, quantidade);
    enter(m_tela->btnInserir);
}

void tst_telachecklist::contar(const QString &codigo2, int quantidade, const QString &lote)
{
    // Failures inside escanear only end that helper, so the test's state is checked here before
    // any more keys are sent.
    escanear(m_tela->EdtCodigo2, codigo2);
    if (QTest::currentTestFailed())
        return;
    // One lot there: the scan named it and the count is next, unless
    // another lot is wanted (Shift+Tab back to it).
    if (QApplication::focusWidget() == m_tela->EdtQuantidade && !lote.isEmpty()
        && m_tela->CbLote->currentText() != lote)
        m_tela->CbLote->setFocus(Qt::BacktabFocusReason);
    // Reached either because the scan stopped at the lot or because the check above moved focus
    // back to it.
    if (QApplication::focusWidget() == m_tela->CbLote) {
        if (!lote.isEmpty()) {
            // Selecting the combo's text makes the typed lot replace the offered one instead of
            // being appended to it.
            m_tela->CbLote->lineEdit()->selectAll();
            QTest::keyClicks(m_tela->CbLote, lote);
        }
        QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
        // If focus is still on CbLote after Enter, the lot was not accepted, so no quantity is
        // typed. The caller then checks the message and focus.
        if (QTest::currentTestFailed() || QApplication::focusWidget() == m_tela->CbLote)
            return;
        // A lot without dates here has them typed.
        if (QApplication::focusWidget() == m_tela->EdtDtFabricacao) {
            // Enter on both date fields accepts whatever they show, so the count continues for a
            // lot with no stored dates.
            enter(m_tela->EdtDtFabricacao);
            enter(m_tela->EdtDtVencimento);
        }
    }
    escanear(m_tela->EdtQuantidade, QString::number(quantidade));
    enter(m_tela->btnInserir);
}

void tst_telachecklist::salvar()
{
    // The save button is clicked with the counted-items page current, the page a user would use to
    // reach it.
    m_tela->pgcConferencia->setCurrentWidget(m_tela->TabConferidos);
    QTest::mouseClick(m_tela->BtnSalvarLista, Qt::LeftButton);
}

void tst_telachecklist::listaEAbertura()
{
    // Built directly rather than through abrir, so the list shown before any checklist is opened
    // can be checked.
    m_tela = new TFrmCheckListContagem;
    QVERIFY(MostrarAtiva(*m_tela));
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList de Estoque"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    // Only two checklists are listed; numeroDeChecklistExato treats checklist 3 as finalised and
    // not listed.
    QCOMPARE(m_tela->CdsListaCheckList->recordCount(), 2);
    QCOMPARE(m_tela->BtnZerar->text(), QStringLiteral("Zerar "));
    escanear(m_tela->EdtIdChecklist, QStringLiteral("2"));
    QCOMPARE(m_tela->lblCodigo1->text(), QStringLiteral("Produto:"));
    QCOMPARE(m_tela->lblCodigo2->text(), QStringLiteral("Endereço:"));
    // Once a checklist is open, the list tab at index 0 is hidden.
    QVERIFY(!m_tela->PgcCheckList->isTabVisible(0));
    // QTRY_COMPARE polls until the value matches or it times out, for focus that moves after the
    // scan returns.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
    QCOMPARE(m_tela->LblProx->text(), QStringLiteral("Próx: Gaze Gaze01010202"));
    paginasCabem({m_tela->TabCheckList, m_tela->TabContagem, m_tela->TabConferidos, m_tela->TabItensCheckList});
}

void tst_telachecklist::salvarRecusadoComLinhaNuncaContada()
{
    // Checklist 1 holds lots 1 and 2 of product 1001 at address 13, shown as 01010201. Only lot 1
    // is counted here, so the save must be refused.
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    // The eight scanned digits are shown grouped with dots.
    QCOMPARE(m_tela->EdtCodigo1->text(), QStringLiteral("01.01.02.01"));
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    // No lot is passed, so contar keeps whichever lot the screen offers.
    contar(QStringLiteral("1001"), 7);
    QCOMPARE(mensagens(), QStringList());
    salvar();
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Você precisa conferir todos Produtos no endereço!")});
    // The counted row is still NULL after the refusal, so nothing of the visit reaches the
    // database.
    QCOMPARE(linha(*m_banco, 1, 1, 13).first, -1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 0);
}

void tst_telachecklist::linhaDeOutroOperadorMantida()
{
    // L2 counted (none found: a pallet holds one lot) by operator 7 before the visit.
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 0, CdUsuario = 7, DataHora = {AGORA} "
                                     "where IdCheckList = 1 and CdLote = 2"));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    // Unlike salvarRecusadoComLinhaNuncaContada, lot 2 already has a count from operator 7 here.
    // Counting only lot 1 therefore completes the address and the save is accepted.
    contar(QStringLiteral("1001"), 6);
    // Meanwhile operator 7 recounts L2.
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 4 where IdCheckList = 1 and CdLote = 2"));
    salvar();
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(linha(*m_banco, 1, 1, 13), (QPair<qlonglong, qlonglong>(6, 5)));
    // Lot 2 keeps the 4 written behind the screen and operator 7. The save wrote only the row this
    // visit counted, not the 0 the screen had loaded.
    QCOMPARE(linha(*m_banco, 1, 2, 13), (QPair<qlonglong, qlonglong>(4, 7)));
    // After a complete address is saved, the checklist's Status moves from 0 to 1.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 1);
    // After a save, the screen is ready for the next address: focus is back on the first code and
    // the counted list is empty.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
    QVERIFY(m_tela->CdsConferidos->isEmpty());
}

void tst_telachecklist::enderecoInteiroMesmoComAListaReordenada()
{
    abrir(1);
    // A title click sorts by stock: 3 (L2 at 01010201), 6 (01010202), 7 (L1 at 01010201).
    const int coluna = [&] {
        for (int c = 0; c < m_tela->DbgItens->model()->columnCount(); ++c)
            if (m_tela->DbgItens->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Estoq"))
                return c;
        return -1;
    }();
    QVERIFY(coluna >= 0);
    // The header's signal is emitted directly, as a title click would, to trigger the grid's own
    // sort.
    emit m_tela->DbgItens->horizontalHeader()->sectionClicked(coluna);
    // With the sort by stock 3, 6, 7, row 1 is the 01010202 item, which shows the list really was
    // reordered.
    QCOMPARE(m_tela->CdsListaCheckListProd->value(1, u"NmEndereco").toString(), QStringLiteral("01010202"));
    // The current row ends on lot 1 at 01010201. The scan below must still load both rows of the
    // address, not just the current one.
    m_tela->CdsListaCheckListProd->last();
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    // The counted items' grid sorts its own rows: by stock, L2 (3) first.
    QAbstractItemModel *conferidos = m_tela->dbgLista->model();
    int estoque = -1;
    // There is no break, so the last column titled Estoq is taken; -1 remains when none matches.
    for (int c = 0; c < conferidos->columnCount(); ++c)
        if (conferidos->headerData(c, Qt::Horizontal).toString() == QLatin1String("Estoq"))
            estoque = c;
    QVERIFY(estoque >= 0);
    emit m_tela->dbgLista->horizontalHeader()->sectionClicked(estoque);
    // Lot 2, stock 3, sorts ahead of lot 1, stock 7.
    QCOMPARE(m_tela->CdsConferidos->value(0, u"NmLote").toString(), QStringLiteral("L2"));
}

void tst_telachecklist::loteDiferenteNoPallet()
{
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    contar(QStringLiteral("1001"), 7, QStringLiteral("L1"));
    // A second lot of the same product at one pallet address is refused, and focus goes back to
    // the lot so it can be corrected.
    contar(QStringLiteral("1001"), 3, QStringLiteral("L2"));
    QCOMPARE(mensagens(),
             QStringList{QStringLiteral("Verifique a contagem!\r\nPallet não pode armazenar mais de um lote do mesmo produto.")});
    QCOMPARE(QApplication::focusWidget(), m_tela->CbLote);
}

void tst_telachecklist::zerarEndereco()
{
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    m_tela->pgcConferencia->setCurrentWidget(m_tela->TabConferidos);
    // The answer is queued before the click that raises the confirmation, so the dialog is
    // answered with Sim without waiting for input.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::mouseClick(m_tela->BtnZerar, Qt::LeftButton);
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Deseja realmente zerar o Endereço? ")});
    QCOMPARE(m_mensagens->mostradas.at(0).titulo, QStringLiteral("Zerar Estoque."));
    // Both rows of address 13 become counted as 0 by user 5. The lot 3 row at address 14 stays
    // NULL, so zeroing touches only the address on screen.
    QCOMPARE(linha(*m_banco, 1, 1, 13), (QPair<qlonglong, qlonglong>(0, 5)));
    QCOMPARE(linha(*m_banco, 1, 2, 13), (QPair<qlonglong, qlonglong>(0, 5)));
    QCOMPARE(linha(*m_banco, 1, 3, 14).first, -1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 1);
    // The reloaded list shows the zeroed rows as counted.
    QVERIFY(m_tela->CdsListaCheckListProd->locate({QStringLiteral("CdLote"), QStringLiteral("CdEndereco")}, {1, 13}));
    QCOMPARE(m_tela->CdsListaCheckListProd->asInteger(u"CdUsuario"), 5);
}

void tst_telachecklist::produtoPorEanEParteDeCodigo()
{
    // Checklist 2 is worked by product: the first code names a product and the second an address.
    abrir(2);
    // "12" is no product, though 120 is listed.
    escanear(m_tela->EdtCodigo1, QStringLiteral("12"));
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Produto inválido!")});
    QVERIFY(m_tela->EdtCodigo1->text().isEmpty());
    // Clearing the recorded messages lets the next checks see only what the EAN scan produces.
    m_mensagens->mostradas.clear();
    // The EAN of 1001, stored with a leading zero.
    escanear(m_tela->EdtCodigo1, QStringLiteral("7891000000011"));
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    contar(QStringLiteral("01010101"), 4);
    contar(QStringLiteral("01010201"), 7);
    salvar();
    QCOMPARE(mensagens(), QStringList());
    // Each count lands on the row of the address it was scanned at: 4 at address 1 (01010101) and
    // 7 at address 13 (01010201).
    QCOMPARE(linha(*m_banco, 2, 1, 1), (QPair<qlonglong, qlonglong>(4, 5)));
    QCOMPARE(linha(*m_banco, 2, 1, 13), (QPair<qlonglong, qlonglong>(7, 5)));
}

void tst_telachecklist::reconferenciaRecusada()
{
    // Lot 1 already counted as 7 by operator 7, so confirming that lot raises the recount
    // question.
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 7, CdUsuario = 7 "
                                     "where IdCheckList = 1 and CdLote = 1"));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    // Queued before the scan so the recount question is answered Nao. A Nao disables the second
    // code and sends focus back to the address.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    escanear(m_tela->EdtCodigo2, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Item já conferido... Confirma Reconferência.")});
    QCOMPARE(m_mensagens->mostradas.at(0).titulo, QStringLiteral("Reconferência"));
    QVERIFY(!m_tela->EdtCodigo2->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
}

void tst_telachecklist::enderecoForaDaLista_data()
{
    QTest::addColumn<bool>("adicionar");
    QTest::newRow("not added") << false;
    QTest::newRow("added") << true;
}

// A product checklist asks before counting an address it does not list
// for the product; a "no" asks for the address again.
void tst_telachecklist::enderecoForaDaLista()
{
    // With Sim the address is taken and formatted, and focus leaves the field. With Nao the field
    // is emptied and keeps focus for another scan.
    QFETCH(bool, adicionar);
    abrir(2);
    escanear(m_tela->EdtCodigo1, QStringLiteral("1001"));
    m_mensagens->respostas.enqueue(adicionar ? TResposta::Sim : TResposta::Nao);
    escanear(m_tela->EdtCodigo2, QStringLiteral("01010202"));
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Endereço não listado!\rDeseja adicionar o Endereço para este produto?")});
    if (adicionar) {
        QCOMPARE(m_tela->EdtCodigo2->text(), QStringLiteral("01.01.02.02"));
        QVERIFY(QApplication::focusWidget() != m_tela->EdtCodigo2);
        return;
    }
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo2);
    QVERIFY(m_tela->EdtCodigo2->text().isEmpty());
}

void tst_telachecklist::produtoComEtiquetaGS1_data()
{
    // Raw scanner text as fed to the second code field.
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: nothing filled
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addRow("plain EAN: the checklist row's lot, as before")
        << QStringLiteral("7891000000011") << QStringLiteral("L1") << QStringLiteral("10/01/2027") << QStringList();
    // The literal is split after the \x1d escape because a C++ hex escape would otherwise swallow
    // the digits that follow it.
    QTest::addRow("label's lot, Ctrl+] as separator")
        << QStringLiteral("]d2010789100000001410L2\x1d" "17270630") << QStringLiteral("L2")
        << QStringLiteral("30/06/2027") << QStringList();
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270731(10)L2") << QStringLiteral("L2") << QStringLiteral("30/06/2027")
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L2 traz a validade 31/07/2027; "
                                      "a cadastrada é 30/06/2027.")};
    // L3 is registered for 1001 by the test itself but has no row at this address. The scan is
    // still accepted, and the expiry 31/12/2027 comes from that registration.
    QTest::addRow("a registered lot not at the address")
        << QStringLiteral("(01)07891000000014(10)L3") << QStringLiteral("L3") << QStringLiteral("31/12/2027")
        << QStringList();
    // Rows with an empty lot expect a refusal, with no product, lot or expiry filled in and focus
    // left on the second code.
    QTest::addRow("a lot the product does not have")
        << QStringLiteral("(01)07891000000014(10)L9") << QString() << QString()
        << QStringList{QStringLiteral("Lote inválido!\rO lote L9 não está cadastrado para este produto.")};
    // No separator at all: the lot runs to the end, and the product's lots
    // refuse what a lost separator glued to it.
    QTest::addRow("separators lost, lot glued to the expiry")
        << QStringLiteral("010789100000001410L217270630") << QString() << QString()
        << QStringList{QStringLiteral("Lote inválido!\rO lote L217270630 não está cadastrado para este produto.")};
}

// An address checklist: one scan names the product and the lot counted.
void tst_telachecklist::produtoComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, vencimento);
    QFETCH(QStringList, mensagens);
    // Registers a second EAN for product 1001 so the label rows resolve to that product.
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    // Lot L3 of 1001, valid 01/12/2025 to 31/12/2027, used by the row for a lot not at the
    // address.
    criarLote(*m_banco, 5, 1001, QStringLiteral("L3"), QDate(2025, 12, 1), QDate(2027, 12, 31));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo2);
    EscanearNoFoco(m_tela->EdtCodigo2, leitura);
    // this-> is needed because the fetched QStringList named mensagens hides the member function
    // of the same name.
    QCOMPARE(this->mensagens(), mensagens);
    if (lote.isEmpty()) {
        QVERIFY(m_tela->lblDescricao->text().isEmpty());
        QVERIFY(m_tela->CbLote->currentText().isEmpty());
        QVERIFY(m_tela->EdtDtVencimento->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_tela->EdtCodigo2);
        return;
    }
    // Clears the messages from the scan, such as the expiry warning, so the checks after Inserir
    // see only new ones.
    m_mensagens->mostradas.clear();
    QCOMPARE(m_tela->lblDescricao->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->CbLote->currentText(), lote);
    QCOMPARE(m_tela->EdtDtVencimento->text(), vencimento);
    // A plain EAN (two lots to count here) stops at the lot; a label has
    // named it, and the count is next.
    if (leitura.at(0).isDigit()) {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
        QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    }
    escanear(m_tela->EdtQuantidade, QStringLiteral("3"));
    enter(m_tela->btnInserir);
    // On failure the messages shown are printed joined with '/'.
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(this->mensagens().join(QLatin1Char('/'))));
    // The count of 3 must land on the row matching the lot the scan chose, for example L2 for the
    // label rows.
    QVERIFY(m_tela->CdsConferidos->locate({QStringLiteral("CdProduto"), QStringLiteral("NmLote")}, {1001, lote}));
    QCOMPARE(m_tela->CdsConferidos->asInteger(u"qtdcontagem"), 3);
}

void tst_telachecklist::loteComEtiquetaGS1_data()
{
    // Rows come from the shared linhasLoteComEtiqueta with columns leitura, lote and mensagem. The
    // row added here expects lot L9 to be refused.
    linhasLoteComEtiqueta();
    QTest::addRow("a lot the product does not have")
        << QStringLiteral("(01)07891000000014(10)L9") << QString()
        << QStringLiteral("Lote inválido!\rO lote L9 não está cadastrado para este produto.");
}

// A label scanned in the lot list's text, the product already known.
void tst_telachecklist::loteComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, mensagem);
    // EANs for both 1001 and 1002 are registered so the shared rows' labels resolve to a known
    // product.
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    criarEAN(*m_banco, 10, 1002, QStringLiteral("7891000000021"));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    escanear(m_tela->EdtCodigo2, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    // Selecting the combo's text makes the scanned label replace the offered lot.
    m_tela->CbLote->lineEdit()->selectAll();
    EscanearNoFoco(m_tela->CbLote, leitura);
    // Joining with '/' compares all messages as one string; an empty string means none was shown.
    QCOMPARE(mensagens().join(QLatin1Char('/')), mensagem);
    if (lote.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), m_tela->CbLote);
        return;
    }
    QCOMPARE(m_tela->CbLote->currentText(), lote);
    // Each accepted shared row is expected to bring this same expiry.
    QCOMPARE(m_tela->EdtDtVencimento->text(), QStringLiteral("30/06/2027"));
    // Lot and dates known: the count is next.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuantidade);
}

// A product checklist's first code takes a label: letters and separators
// pass the digit filter there.
void tst_telachecklist::checklistPorProdutoComEtiqueta()
{
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    abrir(2);
    // The label carries lot L1, and the digit filter of the product field lets it through.
    EscanearNoFoco(m_tela->EdtCodigo1, QStringLiteral("]d2010789100000001410L1\x1d" "17270110"));
    QCOMPARE(mensagens(), QStringList());
    // The label resolves to 1001, with its two address rows loaded as with a plain EAN.
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo2);
    contar(QStringLiteral("01010101"), 4);
    QCOMPARE(mensagens(), QStringList());
    // The count at 01010101 lands on the row of lot L1.
    QVERIFY(m_tela->CdsConferidos->locate({QStringLiteral("NmEndereco"), QStringLiteral("NmLote")},
                                          {QStringLiteral("01010101"), QStringLiteral("L1")}));
    QCOMPARE(m_tela->CdsConferidos->asInteger(u"qtdcontagem"), 4);
}

void tst_telachecklist::quantidadeSoComDigitos_data()
{
    // Empty counts 0; a text with a letter is no count, never its digits.
    ColunasQuantidade();
    // Shared quantity rows with columns texto, aceita and valor, plus one row where a whole label
    // scanned into the quantity must be refused.
    LinhasQuantidade(false, true);
    QTest::newRow("label in the wrong field") << QStringLiteral("(01)07891058010010(10)L2501A") << false << qint64(0);
}

void tst_telachecklist::quantidadeSoComDigitos()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    // The string overload of contar is used so the quantity is typed exactly as given.
    contar(QStringLiteral("1001"), texto);
    // A row with Alterado 1 exists only when a count was accepted into the counted list.
    const bool alterada = m_tela->CdsConferidos->locate(QStringLiteral("Alterado"), 1);
    if (!aceita) {
        QCOMPARE(mensagens(), QStringList{QStringLiteral("Quantidade inválida!")});
        // A refused count leaves no row marked Alterado.
        QVERIFY(!alterada);
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuantidade);
        // The refused text stays, selected: the next scan replaces it.
        QCOMPARE(m_tela->EdtQuantidade->text(), texto);
        QCOMPARE(m_tela->EdtQuantidade->selectedText(), texto);
    } else {
        QCOMPARE(mensagens(), QStringList());
        QVERIFY(alterada);
        QCOMPARE(m_tela->CdsConferidos->asInteger(u"qtdcontagem"), valor);
    }
}

// A keypad terminal: scans, Enter and the keys of the key line, no pointer.
void tst_telachecklist::contagemSalvaSoComOTeclado()
{
    abrir(1);
    // The number label stays visible while counting, and lblTeclas lists the keys this test then
    // uses.
    QVERIFY(m_tela->lblNrCheckList->isVisible());
    QCOMPARE(m_tela->lblNrCheckList->text(), QStringLiteral("Nr.: 1"));
    QCOMPARE(m_tela->lblTeclas->text(), QStringLiteral("F2 Contagem F3 Conferidos F4 Itens Ctrl+S Salvar"));
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010202"));
    // Paracetamol's EAN: the one lot to count there, the count next.
    escanear(m_tela->EdtCodigo2, QStringLiteral("7891000000028"));
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("P1"));
    escanear(m_tela->EdtQuantidade, QStringLiteral("6"));
    enter(m_tela->btnInserir);
    QCOMPARE(mensagens(), QStringList());

    // Each key is sent to whatever holds focus, as a keypad would send it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(m_tela->pgcConferencia->currentWidget(), m_tela->TabConferidos);
    QCOMPARE(QApplication::focusWidget(), m_tela->dbgLista);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(m_tela->PgcCheckList->currentWidget(), m_tela->TabItensCheckList);
    QCOMPARE(QApplication::focusWidget(), m_tela->DbgItens);
    QVERIFY(m_tela->lblNrCheckList->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(m_tela->pgcConferencia->currentWidget(), m_tela->TabContagem);
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtCodigo2);

    // Ctrl+S saves from the count page itself, without visiting the counted page as salvar() does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(mensagens(), QStringList());
    // Lot 3 (P1) at address 14 (01010202) is saved with count 6 by user 5.
    QCOMPARE(linha(*m_banco, 1, 3, 14), (QPair<qlonglong, qlonglong>(6, 5)));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
}

void tst_telachecklist::numeroDeChecklistExato_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("abre");
    // Checklist 9 does not exist and checklist 3 is finalised. Both must be refused rather than
    // opening some listed row; only checklist 2 opens.
    QTest::newRow("no such checklist") << QStringLiteral("9") << false;
    QTest::newRow("finalised, not listed") << QStringLiteral("3") << false;
    QTest::newRow("an open one") << QStringLiteral("2") << true;
}

void tst_telachecklist::numeroDeChecklistExato()
{
    QFETCH(QString, numero);
    QFETCH(bool, abre);
    m_tela = new TFrmCheckListContagem;
    QVERIFY(MostrarAtiva(*m_tela));
    escanear(m_tela->EdtIdChecklist, numero);
    if (abre) {
        QCOMPARE(mensagens(), QStringList());
        QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList : %1").arg(numero));
        QCOMPARE(m_tela->lblNrCheckList->text(), QStringLiteral("Nr.: %1").arg(numero));
        return;
    }
    QCOMPARE(mensagens(), QStringList{QStringLiteral("CheckList %1 não encontrado!").arg(numero)});
    // A refusal leaves the list tab current and the default title, with the number selected so the
    // next scan replaces it.
    QCOMPARE(m_tela->PgcCheckList->currentWidget(), m_tela->TabCheckList);
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList de Estoque"));
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtIdChecklist);
    QCOMPARE(m_tela->EdtIdChecklist->selectedText(), numero);
}

// QTEST_MAIN supplies main() and runs every private slot. The moc output is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_telachecklist)
#include "tst_telachecklist.moc"
