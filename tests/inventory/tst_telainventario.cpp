/*
 * Exercises the collector inventory screen TFrmInventarioColetor with simulated scans, Enter
 * presses, clicks and function keys. It checks messages, focus, the visit's in-memory lists and
 * what is written to InventarioItem, InventarioContagem, InventarioContagemFinal, Inventario and
 * tbHistorico. Inventory 1 is counted by address and inventory 2 by product, as the first code's
 * label shows. The helpers abrir, contar and salvar follow the usual path: open by number, scan
 * the first code, scan the second, give the lot when asked, scan the quantity, Enter on Inserir,
 * then save from the list page. contadoAntes and SalvaContagemProd store earlier visits through
 * TInventario, so a test can start from an item that is divergent or already settled.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frminventariocoletor.h"
#include "gridmodel.h"
#include "historico.h"
#include "inventario.h"
#include "inventarioteste.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "tabelaquantidade.h"
#include "telainventarioteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QClipboard>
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
// Compared verbatim with what the screen shows, the \r line breaks included.
const QString MsgEnderecoInvalido =
    QStringLiteral("Endereço inválido!\rO endereço não faz parte deste\rinventário ou já foi contado.");
// The message tells the operator to give the wrong lot a zero count, which regraDoPalletESuaSaida
// then does to get past it.
const QString MsgPallet = QStringLiteral("Movimentação inválida!\rNão é permitido inserir Lotes diferentes do mesmo "
                                         "produto num único Pallet. Informe quantidade ZERO para o lote errado e tente "
                                         "novamente.");

// The standing count of an item of an inventory; -1 without one.
qlonglong contagem(TBancoTeste &banco, int inventario, qint64 produto, const QString &endereco, const QString &lote)
{
    // Follows the item through InventarioContagemFinal to its standing count. The lot is compared
    // with a plain =, so an item stored with an empty lot needs '' here.
    const QVariant v = banco.escalar(
        QStringLiteral("select c.QtdContagem from InventarioItem it "
                       "inner join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
                       "inner join InventarioContagem c on c.CodContagem = f.CodContagem "
                       "where it.CodInventario = :i and it.CodProduto = :p and it.Localizacao = :l and it.Lote = :lt"),
        {inventario, produto, endereco, lote});
    // No row or a NULL count gives -1, so a stored 0 stays distinguishable.
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}

qlonglong status(TBancoTeste &banco, int inventario, qint64 produto, const QString &endereco, const QString &lote)
{
    // COALESCE lets a null lot match items stored with '', such as the empty-address item written
    // for product 0.
    return inteiro(banco, QStringLiteral("select Status from InventarioItem where CodInventario = :i and CodProduto = :p "
                                         "and Localizacao = :l and Lote = COALESCE(:lt, '')"),
                   {inventario, produto, endereco, lote});
}

// An earlier visit's count, saved as the screen saves it.
void contadoAntes(int inventario, const QString &endereco, qint64 produto, const QString &lote, qlonglong estoque,
                  qlonglong quantidade)
{
    TContagemItem l;
    l.CodProduto = produto;
    l.Lote = lote;
    // Fixed dates 10/01/2025 and 10/01/2027, the same ones the stored L1 shows on screen.
    l.DtFabricacao = QDate(2025, 1, 10);
    l.DtVencimento = QDate(2027, 1, 10);
    l.QtdEstoque = estoque;
    l.QtdContagem = quantidade;
    // The history collected by the save is not checked; it only satisfies the call.
    THistorico h;
    TInventario::PegarInventario(inventario)->SalvaContagemEndereco(endereco, QStringLiteral("Outro"), {l}, h);
}
} // namespace

// Qt Test class; m_banco, m_mensagens and the environment calls come from the privately inherited
// TAmbienteTela.
class tst_telainventario : public QObject, private TAmbienteTela
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The default locale is set so the dd/MM/yyyy dates compared
    // below, such as 10/01/2027, come out the same in every test.
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void listaEAbertura();
    void enderecoVazioSalvoEDepoisRecusado();
    void regraDoPalletESuaSaida();
    void quantidadeQueNaoEContagem_data();
    void quantidadeQueNaoEContagem();
    void quantidadeLida_data();
    void quantidadeLida();
    void insercaoRecusadaSelecionaOCampo_data();
    void insercaoRecusadaSelecionaOCampo();
    void divergenteIlegivelERecontadoAsCegas();
    void salvarRecusadoComDivergencia();
    void produtoSalvoQualquerQueSejaALinhaAtual();
    void produtoComEnderecoSemContagemRecusado();
    void enderecoForaDaListaJaConferidoRecusado();
    void enderecoForaDaListaNaoAdicionado();
    void inventarioFinalizadoDuranteAVisita();
    void produtoComEtiquetaGS1_data();
    void produtoComEtiquetaGS1();
    void loteComEtiquetaGS1_data();
    void loteComEtiquetaGS1();
    void inventarioPorProdutoComEtiqueta();
    void contagemSalvaSoComOTeclado();
    void numeroDeInventarioExato_data();
    void numeroDeInventarioExato();

private:
    void abrir(int inventario);
    // Product (or address), lot, quantity; Enter on Inserir. A scan that
    // names the lot (one lot there) goes straight to the quantity; with
    // several the lot is asked, and a lot held there brings its dates.
    void contar(const QString &codigo2, const QString &lote, int quantidade);
    void contar(const QString &codigo2, const QString &lote, const QString &quantidade);
    void salvar();

    TFrmInventarioColetor *m_tela = nullptr;
};

void tst_telainventario::init()
{
    // User 1 is given the screen's own function, so the inventory screen can be opened by that
    // operator.
    iniciarAmbiente(UsuarioTeste(1, QStringLiteral("Ana Operadora"), {TFrmInventarioColetor::FuncaoInventario}));
}

void tst_telainventario::cleanup()
{
    // Runs after every test, even a failed one, so the screen created by that test is always
    // handed to encerrarAmbiente.
    encerrarAmbiente(m_tela);
}

void tst_telainventario::abrir(int inventario)
{
    m_tela = new TFrmInventarioColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    escanear(m_tela->EdtNrInventario, QString::number(inventario));
    // The title "Inventário - Nr.: 1" replacing the bare "Inventário" shows the number opened an
    // inventory.
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Inventário - Nr.: %1").arg(inventario));
}

void tst_telainventario::contar(const QString &codigo2, const QString &lote, int quantidade)
{
    // Forwards as text so both overloads take one path.
    contar(codigo2, lote, QString::number(quantidade));
}

void tst_telainventario::contar(const QString &codigo2, const QString &lote, const QString &quantidade)
{
    // The scan alone decides whether the lot is asked next: with one lot at the address it is
    // named and focus moves on.
    escanear(m_tela->edtCodigo2, codigo2);
    if (QTest::currentTestFailed())
        return;
    // When the lot is not asked, the lot the scan filled in must already be the expected one;
    // otherwise the lot is scanned here.
    if (QApplication::focusWidget() == m_tela->edtLote)
        escanear(m_tela->edtLote, lote);
    else
        QCOMPARE(m_tela->edtLote->text(), lote);
    // Failures inside helper checks only return from the helper, so the state is checked before
    // the quantity is sent.
    if (QTest::currentTestFailed())
        return;
    escanear(m_tela->EdtQuantidade, quantidade);
    enter(m_tela->btnInserir);
}

void tst_telainventario::salvar()
{
    // The save button is clicked with the list page current, where a user reaches it.
    m_tela->pgcContagem->setCurrentWidget(m_tela->pgLista);
    QTest::mouseClick(m_tela->BtnSalvarLista, Qt::LeftButton);
}

void tst_telainventario::listaEAbertura()
{
    m_tela = new TFrmInventarioColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    // 67 is also the cdFuncao that enderecoVazioSalvoEDepoisRecusado expects in the history row
    // for a saved count.
    QCOMPARE(m_tela->CodigoFuncao(), 67);
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Inventário"));
    // Only active and started inventories; the other pages hidden.
    QCOMPARE(m_tela->CdsListaInventario->recordCount(), 2);
    // Before an inventory is opened, the count and items tabs are hidden; after opening, the list
    // tab is hidden in turn.
    QVERIFY(!m_tela->PgcInventario->isTabVisible(1));
    QVERIFY(!m_tela->PgcInventario->isTabVisible(2));
    escanear(m_tela->EdtNrInventario, QStringLiteral("2"));
    QCOMPARE(m_tela->Inventario()->Codigo(), 2);
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Inventário - Nr.: 2"));
    QCOMPARE(m_tela->lblCodigo1->text(), QStringLiteral("Produto:"));
    QCOMPARE(m_tela->lblCodigo2->text(), QStringLiteral("Endereço:"));
    QVERIFY(!m_tela->PgcInventario->isTabVisible(0));
    // The second code stays disabled until a first code has been accepted.
    QVERIFY(!m_tela->edtCodigo2->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo1);
    QVERIFY(m_mensagens->mostradas.isEmpty());
    paginasCabem({m_tela->TabInventario, m_tela->pgDados, m_tela->pgLista, m_tela->TabItens});
    // The size check is skipped once the page checks have failed.
    if (QTest::currentTestFailed())
        return;
    const QSize tela = m_tela->layout()->minimumSize();
    // The whole layout must fit 273 by 260. On failure the actual size, for example 280x255, is
    // printed.
    QVERIFY2(tela.width() <= 273 && tela.height() <= 260, qPrintable(QStringLiteral("%1x%2").arg(tela.width()).arg(tela.height())));
}

void tst_telainventario::enderecoVazioSalvoEDepoisRecusado()
{
    abrir(1);
    // Inventory 1 is counted by address, so the first code asks for an address.
    QCOMPARE(m_tela->lblCodigo1->text(), QStringLiteral("Endereço:"));
    escanear(m_tela->edtCodigo1, QStringLiteral("01010202"));
    QCOMPARE(m_tela->edtCodigo1->text(), QStringLiteral("01.01.02.02"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    // Saved with nothing counted: the address is recorded as empty.
    salvar();
    QCOMPARE(mensagens(), QStringList());
    // An empty address is stored as an item with product 0 and no lot, with Status 2.
    QCOMPARE(status(*m_banco, 1, 0, QStringLiteral("01010202"), QString()), 2);
    // One history line records this address's count for inventory 1.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 67 and cdRegistro = 1 "
                                              "and Observacao = 'Contagem Inventário(1) Local: 01010202'")), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo1);
    QVERIFY(m_tela->edtCodigo1->text().isEmpty());

    escanear(m_tela->edtCodigo1, QStringLiteral("01010202"));
    // The saved address is no longer part of what can be counted, so a second visit is refused and
    // the screen returns to an empty first code.
    QCOMPARE(mensagens(), QStringList{MsgEnderecoInvalido});
    QVERIFY(m_tela->edtCodigo1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_tela->edtCodigo1);
    QVERIFY(!m_tela->edtCodigo2->isEnabled());
}

void tst_telainventario::regraDoPalletESuaSaida()
{
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    // The EAN, stored with a leading zero, scanned without it.
    escanear(m_tela->edtCodigo2, QStringLiteral("7891000000011"));
    // The EAN alone fills the description, the first lot L1 and that lot's expiry.
    QCOMPARE(m_tela->lblDescricao->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("L1"));
    QCOMPARE(m_tela->EdtDtVencimento->text(), QStringLiteral("10/01/2027"));
    // Two lots of it here: the lot is asked, and the held one brings its dates.
    escanear(m_tela->edtLote, QStringLiteral("L1"));
    escanear(m_tela->EdtQuantidade, QStringLiteral("7"));
    enter(m_tela->btnInserir);
    // The one counted line is in the visit's list, and focus returns to the product for the next
    // scan.
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);

    // A second lot of the product on a pallet is refused...
    contar(QStringLiteral("1001"), QStringLiteral("L2"), 3);
    QCOMPARE(mensagens(), QStringList{MsgPallet});
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 1);

    // ...until the wrong lot is given 0.
    m_mensagens->mostradas.clear();
    // Focus goes back to the product field explicitly, so the correction starts from a product
    // scan.
    m_tela->edtCodigo2->setFocus(Qt::OtherFocusReason);
    // Giving L1 a count of 0 is what lets the second lot onto the pallet. After it, L2 with 3 is
    // accepted and the list holds both lines.
    contar(QStringLiteral("1001"), QStringLiteral("L1"), 0);
    contar(QStringLiteral("1001"), QStringLiteral("L2"), 3);
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 2);
    salvar();
    QCOMPARE(mensagens(), QStringList());
    // The zero is stored as a real count (0, not -1), and L1 ends with Status 1 while L2 ends with
    // Status 2.
    QCOMPARE(contagem(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L1")), 0);
    QCOMPARE(contagem(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L2")), 3);
    QCOMPARE(status(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L2")), 2);
    QCOMPARE(status(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L1")), 1);
}

void tst_telainventario::quantidadeQueNaoEContagem_data()
{
    QTest::addColumn<QString>("quantidade");
    // A negative number, text with a letter and a whole EAN are all refused, and nothing is added
    // to the list.
    QTest::newRow("negativa") << QStringLiteral("-1");
    QTest::newRow("letras") << QStringLiteral("12a");
    QTest::newRow("um EAN") << QStringLiteral("7891058010010");
}

void tst_telainventario::quantidadeQueNaoEContagem()
{
    QFETCH(QString, quantidade);
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    contar(QStringLiteral("1001"), QStringLiteral("L1"), quantidade);
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Quantidate inválida!")});
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 0);
}

void tst_telainventario::quantidadeLida_data()
{
    ColunasQuantidade();
    // Shared rows give texto, aceita and valor; the two flags select which of them apply to this
    // screen.
    LinhasQuantidade(false, false);
}

void tst_telainventario::quantidadeLida()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    escanear(m_tela->edtCodigo2, QStringLiteral("1001"));
    // Two lots there: the lot is asked, and the held one brings its dates.
    escanear(m_tela->edtLote, QStringLiteral("L1"));
    // The offered 0 is deleted, then the scan.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuantidade);
    // Without selecting and deleting, a scan of "7" would join the 0 already shown.
    m_tela->EdtQuantidade->selectAll();
    QTest::keyClick(m_tela->EdtQuantidade, Qt::Key_Backspace);
    escanear(m_tela->EdtQuantidade, texto);
    enter(m_tela->btnInserir);

    if (aceita) {
        QCOMPARE(mensagens(), QStringList());
        QCOMPARE(m_tela->CdsListaProduto->recordCount(), 1);
        salvar();
        QCOMPARE(mensagens(), QStringList());
        // An accepted text is stored as the count valor for lot L1 at 01010201.
        QCOMPARE(contagem(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L1")), valor);
        return;
    }
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Quantidate inválida!")});
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuantidade);
    // A refused text stays in the field, fully selected, so the next scan replaces it.
    QCOMPARE(m_tela->EdtQuantidade->text(), texto);
    QCOMPARE(m_tela->EdtQuantidade->selectedText(), texto);
}

void tst_telainventario::insercaoRecusadaSelecionaOCampo_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("correto");
    // Each row names a QLineEdit by object name, the wrong text that field gets, the message
    // expected and a valid text to type afterwards.
    QTest::newRow("fabrication date") << "EdtDtFabricacao" << "99999999" << "Data de Fabricação inválida!" << "10012025";
    QTest::newRow("quantity") << "EdtQuantidade" << "1a" << "Quantidate inválida!" << "7";
}

void tst_telainventario::insercaoRecusadaSelecionaOCampo()
{
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(QString, erro);
    QFETCH(QString, correto);
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    escanear(m_tela->edtCodigo2, QStringLiteral("1001"));
    escanear(m_tela->edtLote, QStringLiteral("L1"));
    // findChild matches the widget's objectName, so each row's campo must match it exactly.
    auto *recusado = m_tela->findChild<QLineEdit *>(campo);
    QVERIFY(recusado);
    // A date as a label or a hand may leave it; the quantity as scanned.
    if (recusado != m_tela->EdtQuantidade)
        recusado->setText(digitado);
    // Walks focus towards Inserir by pressing Enter in each field, scanning the quantity when it
    // is reached. At most six steps are taken, so the loop ends even if focus never gets to
    // Inserir.
    for (int i = 0; i < 6 && QApplication::focusWidget() != m_tela->btnInserir; ++i) {
        QWidget *foco = QApplication::focusWidget();
        if (foco == m_tela->EdtQuantidade) {
            m_tela->EdtQuantidade->selectAll();
            QTest::keyClick(foco, Qt::Key_Backspace);
            // The quantity gets the wrong text only in the quantity row; in the date row it gets a
            // valid 7, so only the date is at fault.
            escanear(foco, recusado == m_tela->EdtQuantidade ? digitado : QStringLiteral("7"));
        } else {
            enter(foco);
        }
    }
    enter(m_tela->btnInserir);
    // Exactly one message names the refused field, and nothing is added to the list.
    QCOMPARE(mensagens(), QStringList{erro});
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 0);
    // The field the message names, its text selected...
    QTRY_COMPARE(QApplication::focusWidget(), recusado);
    QVERIFY(!recusado->text().isEmpty());
    QCOMPARE(recusado->selectedText(), recusado->text());
    // ...so the next scan replaces it instead of joining it.
    QTest::keyClicks(recusado, correto);
    // The first four characters of the wrong text must be gone, for example "9999" for the date
    // row and "1a" for the quantity row.
    QVERIFY2(!recusado->text().contains(digitado.left(4)), qPrintable(recusado->text()));
}

void tst_telainventario::divergenteIlegivelERecontadoAsCegas()
{
    // Lot L1 at the pallet was counted 5 against stock 7, so it is divergent and comes back for a
    // recount.
    contadoAntes(1, QStringLiteral("01010201"), 1001, QStringLiteral("L1"), 7, 5);
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 1);
    // Status 1 marks the divergent line loaded from the earlier visit.
    QCOMPARE(m_tela->CdsListaProduto->asInteger(u"Status"), 1);

    // The count 5 is nowhere: not in the table, not in any role of any cell.
    for (int c = 0; c < m_tela->CdsListaProduto->campos().size(); ++c)
        QVERIFY2(m_tela->CdsListaProduto->value(0, c).toString() != QLatin1String("5"),
                 qPrintable(m_tela->CdsListaProduto->campos().at(c).nome));
    QAbstractItemModel *modelo = m_tela->dbgLista->model();
    // Nor may it appear in the grid's display, edit or tooltip text of any cell.
    for (int c = 0; c < modelo->columnCount(); ++c)
        for (int papel : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
            QVERIFY(modelo->index(0, c).data(papel).toString() != QLatin1String("5"));

    // The recount: double click copies the lot; the product is scanned and the lot pasted.
    m_tela->pgcContagem->setCurrentWidget(m_tela->pgLista);
    // The signal is emitted as a double click would. It puts the lot on the clipboard and moves
    // focus to an empty product field.
    emit m_tela->dbgLista->doubleClicked(modelo->index(0, 0));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("L1"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    QVERIFY(m_tela->edtCodigo2->text().isEmpty());
    escanear(m_tela->edtCodigo2, QStringLiteral("1001"));
    // BtnCole pastes the copied lot into the lot field.
    QTest::mouseClick(m_tela->BtnCole, Qt::LeftButton);
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("L1"));
    escanear(m_tela->edtLote, QString());
    escanear(m_tela->EdtQuantidade, QStringLiteral("5"));
    enter(m_tela->btnInserir);
    // The blind recount of 5 agrees with the earlier 5, so the line is settled (Status 0) even
    // though stock is 7. It is then saved with Status 2 and count 5.
    QCOMPARE(m_tela->CdsListaProduto->asInteger(u"Status"), 0);
    salvar();
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(status(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L1")), 2);
    QCOMPARE(contagem(*m_banco, 1, 1001, QStringLiteral("01010201"), QStringLiteral("L1")), 5);
}

void tst_telainventario::salvarRecusadoComDivergencia()
{
    contadoAntes(1, QStringLiteral("01010201"), 1001, QStringLiteral("L1"), 7, 5);
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    // Only L2 is counted, leaving the earlier divergent L1 unrecounted, so the save must be
    // refused.
    contar(QStringLiteral("1001"), QStringLiteral("L2"), 0);
    salvar();
    QCOMPARE(mensagens(),
             QStringList{QStringLiteral("Conferência incompleta!\rConfira todas as divergências antes de salvar a contagem")});
    // The one count row is the one contadoAntes stored; the refused save adds none.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from InventarioContagem")), 1);
    // The loaded L1 line and the new L2 line both stay on screen.
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 2);
}

void tst_telainventario::produtoSalvoQualquerQueSejaALinhaAtual()
{
    // Inventory 2 is counted by product: the first code names 1001 and the second code names each
    // address.
    abrir(2);
    escanear(m_tela->edtCodigo1, QStringLiteral("1001"));
    QCOMPARE(m_tela->lblDescricao->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->CdsListaEndereco->recordCount(), 3);
    // The picking address, then the pallet's two lots.
    contar(QStringLiteral("01010101"), QStringLiteral("L1"), 4);
    contar(QStringLiteral("01010201"), QStringLiteral("L1"), 7);
    contar(QStringLiteral("01010201"), QStringLiteral("L2"), 2);
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(m_tela->CdsListaEndereco->recordCount(), 3);
    // Moving the current row to the last address checks that the save covers every line, not only
    // the current one.
    m_tela->CdsListaEndereco->last();
    salvar();
    QCOMPARE(mensagens(), QStringList());
    // Three items are written, one per address and lot counted.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from InventarioItem where CodInventario = 2")), 3);
    QCOMPARE(contagem(*m_banco, 2, 1001, QStringLiteral("01010101"), QStringLiteral("L1")), 4);
    QCOMPARE(contagem(*m_banco, 2, 1001, QStringLiteral("01010201"), QStringLiteral("L2")), 2);
    // L2's count of 2 leaves it at Status 1, and the inventory itself moves to Status 1.
    QCOMPARE(status(*m_banco, 2, 1001, QStringLiteral("01010201"), QStringLiteral("L2")), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 2")), 1);
}

void tst_telainventario::produtoComEnderecoSemContagemRecusado()
{
    abrir(2);
    escanear(m_tela->edtCodigo1, QStringLiteral("1001"));
    // Only one of the product's three addresses is counted, so the save is refused and nothing is
    // written.
    contar(QStringLiteral("01010201"), QStringLiteral("L1"), 7);
    salvar();
    QCOMPARE(mensagens(),
             QStringList{QStringLiteral("Conferência incompleta!\rConfira todos os endereços antes de salvar a contagem")});
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from InventarioItem")), 0);
}

void tst_telainventario::enderecoForaDaListaJaConferidoRecusado()
{
    // 1001 settled at its picking address, still divergent on the pallet.
    auto linha = [](const QString &endereco, qlonglong estoque, qlonglong quantidade) {
        TContagemItem l;
        l.Localizacao = endereco;
        l.Lote = QStringLiteral("L1");
        l.DtFabricacao = QDate(2025, 1, 10);
        l.DtVencimento = QDate(2027, 1, 10);
        l.QtdEstoque = estoque;
        l.QtdContagem = quantidade;
        return l;
    };
    // Stores 1001 as settled at 01010101 (stock 4, count 4) and divergent at 01010201 (stock 7,
    // count 5).
    TInventario::PegarInventario(2)->SalvaContagemProd(
        1001, QStringLiteral("Outro"), {linha(QStringLiteral("01010101"), 4, 4), linha(QStringLiteral("01010201"), 7, 5)});
    abrir(2);
    escanear(m_tela->edtCodigo1, QStringLiteral("1001"));
    // The settled address is not listed; adding it back is refused at once.
    QCOMPARE(m_tela->CdsListaEndereco->recordCount(), 2);
    // The answer Sim to "add the address" is queued before the scan that asks it. The lot already
    // counted as 4 is then refused anyway.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    contar(QStringLiteral("01010101"), QStringLiteral("L1"), 9);
    QCOMPARE(mensagens(), (QStringList{QStringLiteral("Endereço não listado!\rDeseja adicionar o Endereço para este produto?"),
                                       QStringLiteral("Este Lote já foi conferido(4) e não pode ser alterado!")}));
    QCOMPARE(m_tela->CdsListaEndereco->recordCount(), 2);
    // The refused 9 does not reach the database; the stored 4 stays.
    QCOMPARE(contagem(*m_banco, 2, 1001, QStringLiteral("01010101"), QStringLiteral("L1")), 4);
}

void tst_telainventario::enderecoForaDaListaNaoAdicionado()
{
    abrir(2);
    escanear(m_tela->edtCodigo1, QStringLiteral("1001"));
    // With Nao, focus returns to an empty address field and the list keeps its three addresses.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    escanear(m_tela->edtCodigo2, QStringLiteral("01010202"));
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Endereço não listado!\rDeseja adicionar o Endereço para este produto?")});
    // Back to the address, ready for the next scan.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    QVERIFY(m_tela->edtCodigo2->text().isEmpty());
    QCOMPARE(m_tela->CdsListaEndereco->recordCount(), 3);
}

void tst_telainventario::inventarioFinalizadoDuranteAVisita()
{
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    contar(QStringLiteral("1001"), QStringLiteral("L1"), 7);
    // The inventory is finalised behind the screen while the visit is under way.
    m_banco->executar(QStringLiteral("update Inventario set Status = 2 where CodInventario = 1"));
    salvar();
    QCOMPARE(mensagens(),
             QStringList{QStringLiteral("Operação cancelada!\rEste Inventário já foi finalizado ou cancelado.")});
    // The save is cancelled: no item is written, and the inventory stays at Status 2.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from InventarioItem")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 1")), 2);
    // The visit is kept on screen.
    QCOMPARE(m_tela->CdsListaProduto->recordCount(), 1);
}

void tst_telainventario::produtoComEtiquetaGS1_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: nothing filled
    QTest::addColumn<QString>("fabricacao");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QStringList>("mensagens");
    // Besides the lot and expiry, each row gives the manufacturing date the screen must show.
    QTest::addRow("plain EAN: the address's first lot, as before")
        << QStringLiteral("7891000000011") << QStringLiteral("L1") << QStringLiteral("10/01/2025")
        << QStringLiteral("10/01/2027") << QStringList();
    // The literal is split after \x1d because a C++ hex escape would otherwise take in the digits
    // that follow it.
    QTest::addRow("label's lot with its stored dates, Ctrl+] as separator")
        << QStringLiteral("]d2010789100000001410L2\x1d" "17270630") << QStringLiteral("L2")
        << QStringLiteral("10/02/2025") << QStringLiteral("30/06/2027") << QStringList();
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270731(10)L2") << QStringLiteral("L2") << QStringLiteral("10/02/2025")
        << QStringLiteral("30/06/2027")
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L2 traz a validade 31/07/2027; "
                                      "a cadastrada é 30/06/2027.")};
    // L7 is not stored at this address, so both dates come from the label itself; the expiry row
    // expects 29/02/2028.
    QTest::addRow("a lot not at the address: counted with the label's dates")
        << QStringLiteral("(01)07891000000014(11)250301(17)280200(10)L7") << QStringLiteral("L7")
        << QStringLiteral("01/03/2025") << QStringLiteral("29/02/2028") << QStringList();
    // A GTIN whose check digit does not match is refused before any lookup, with nothing filled in
    // and focus left on the product.
    QTest::addRow("wrong check digit")
        << QStringLiteral("(01)07891000000015(10)L2") << QString() << QString() << QString()
        << QStringList{QStringLiteral("Código GS1 inválido!\rO dígito verificador do GTIN 07891000000015 não confere.")};
}

// An address inventory: one scan names the product and the lot counted.
void tst_telainventario::produtoComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, fabricacao);
    QFETCH(QString, vencimento);
    QFETCH(QStringList, mensagens);
    // Registers a second EAN for 1001 so the label rows resolve to that product.
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    EscanearNoFoco(m_tela->edtCodigo2, leitura);
    // this-> is needed because the fetched QStringList named mensagens hides the member function.
    QCOMPARE(this->mensagens(), mensagens);
    if (lote.isEmpty()) {
        QVERIFY(m_tela->edtLote->text().isEmpty());
        QVERIFY(m_tela->EdtDtVencimento->text().isEmpty());
        QVERIFY(m_tela->lblDescricao->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
        return;
    }
    m_mensagens->mostradas.clear();
    QCOMPARE(m_tela->lblDescricao->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->edtLote->text(), lote);
    QCOMPARE(m_tela->EdtDtFabricacao->text(), fabricacao);
    QCOMPARE(m_tela->EdtDtVencimento->text(), vencimento);
    // A plain EAN (two lots here) stops at the lot; a label has named it.
    if (leitura.at(0).isDigit())
        enter(m_tela->edtLote);
    escanear(m_tela->EdtQuantidade, QStringLiteral("3"));
    enter(m_tela->btnInserir);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(this->mensagens().join(QLatin1Char('/'))));
    QVERIFY(m_tela->CdsListaProduto->locate({QStringLiteral("CodProduto"), QStringLiteral("Lote")}, {1001, lote}));
    QCOMPARE(m_tela->CdsListaProduto->asInteger(u"QtdContagem"), 3);
    // The inserted line carries the same expiry the screen showed, the label's own date for L7.
    QCOMPARE(m_tela->CdsListaProduto->asDate(u"DtVencimento").toString(QStringLiteral("dd/MM/yyyy")), vencimento);
}

void tst_telainventario::loteComEtiquetaGS1_data()
{
    // Uses only the shared rows; each accepted one is expected to show the expiry 30/06/2027.
    linhasLoteComEtiqueta();
}

// A label scanned in the lot field, the product already known.
void tst_telainventario::loteComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, mensagem);
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    // EANs for both 1001 and 1002 are registered so the shared rows' labels resolve to a known
    // product.
    criarEAN(*m_banco, 10, 1002, QStringLiteral("7891000000021"));
    abrir(1);
    escanear(m_tela->edtCodigo1, QStringLiteral("01010201"));
    escanear(m_tela->edtCodigo2, QStringLiteral("1001"));
    // Selecting the lot text makes the scanned label replace the offered lot.
    m_tela->edtLote->selectAll();
    EscanearNoFoco(m_tela->edtLote, leitura);
    QCOMPARE(mensagens().join(QLatin1Char('/')), mensagem);
    if (lote.isEmpty()) {
        // A refused label keeps focus on the lot for another scan.
        QCOMPARE(QApplication::focusWidget(), m_tela->edtLote);
        return;
    }
    QCOMPARE(m_tela->edtLote->text(), lote);
    QCOMPARE(m_tela->EdtDtVencimento->text(), QStringLiteral("30/06/2027"));
}

// A product inventory's first code takes a label (letters and separators
// pass the digit filter there); its lots are those of each address.
void tst_telainventario::inventarioPorProdutoComEtiqueta()
{
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    abrir(2);
    // The label carries L2, but the count below at 01010101 uses L1, the lot held at that address,
    // as the comment above explains.
    EscanearNoFoco(m_tela->edtCodigo1, QStringLiteral("]d2010789100000001410L2\x1d" "17270630"));
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(m_tela->lblDescricao->text(), QStringLiteral("Dipirona"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    // The lot is not asked here, and contar requires the field to already read L1.
    contar(QStringLiteral("01010101"), QStringLiteral("L1"), 4);
    QCOMPARE(mensagens(), QStringList());
    QVERIFY(m_tela->CdsListaEndereco->locate({QStringLiteral("nmEndereco"), QStringLiteral("Lote")},
                                             {QStringLiteral("01010101"), QStringLiteral("L1")}));
    QCOMPARE(m_tela->CdsListaEndereco->asInteger(u"QtdContagem"), 4);
}

// A keypad terminal: scans, Enter and the keys of the key line, no pointer.
void tst_telainventario::contagemSalvaSoComOTeclado()
{
    abrir(1);
    QVERIFY(m_tela->lblNrInventario->isVisible());
    QCOMPARE(m_tela->lblNrInventario->text(), QStringLiteral("Nr.: 1"));
    QVERIFY(m_tela->lblTeclas->isVisible());
    QCOMPARE(m_tela->lblTeclas->text(), QStringLiteral("F2 Dados F3 Lista F4 Itens Ctrl+S Salvar"));
    escanear(m_tela->edtCodigo1, QStringLiteral("01010202"));
    // Paracetamol's EAN: its one lot on the pallet, with its dates. The
    // count is next, and replaces the 0 shown.
    escanear(m_tela->edtCodigo2, QStringLiteral("7891000000028"));
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("P1"));
    // "15" replaces the offered 0 rather than joining it, as the stored 15 below confirms.
    escanear(m_tela->EdtQuantidade, QStringLiteral("15"));
    enter(m_tela->btnInserir);
    QCOMPARE(mensagens(), QStringList());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(m_tela->pgcContagem->currentWidget(), m_tela->pgLista);
    QCOMPARE(QApplication::focusWidget(), m_tela->dbgLista);
    // The list page holds the one line just inserted.
    QCOMPARE(m_tela->dbgLista->model()->rowCount(), 1);
    // Enter on a row takes it for a recount, as a double click: its lot to
    // paste, the product to scan again.
    QTest::keyClick(m_tela->dbgLista, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("P1"));
    QCOMPARE(m_tela->pgcContagem->currentWidget(), m_tela->pgDados);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);
    // F3 returns to the list and F4 then switches to the items tab, with focus in its grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QCOMPARE(m_tela->PgcInventario->currentWidget(), m_tela->TabItens);
    QCOMPARE(QApplication::focusWidget(), m_tela->DbgItens);
    QVERIFY(m_tela->lblNrInventario->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // F2 returns to the count page and restores focus to the product field.
    QCOMPARE(m_tela->PgcInventario->currentWidget(), m_tela->TabContagem);
    QCOMPARE(m_tela->pgcContagem->currentWidget(), m_tela->pgDados);
    QCOMPARE(QApplication::focusWidget(), m_tela->edtCodigo2);

    // Ctrl+S saves from the count page without going to the list page. The 15 for product 1002,
    // lot P1 at 01010202 is then stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(contagem(*m_banco, 1, 1002, QStringLiteral("01010202"), QStringLiteral("P1")), 15);
    // Ready for the next address.
    QCOMPARE(m_tela->pgcContagem->currentWidget(), m_tela->pgDados);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCodigo1);
    // After saving, the screen is ready for the next address: the data page is current, focus is
    // on the first code and the visit's list is empty.
    QVERIFY(m_tela->CdsListaProduto->isEmpty());
}

void tst_telainventario::numeroDeInventarioExato_data()
{
    QTest::addColumn<QString>("numero");
    // 0 stands for no inventory opened; Inventario()->Codigo() is compared with it.
    QTest::addColumn<int>("aberto");  // 0: none
    QTest::newRow("no such inventory") << QStringLiteral("9") << 0;
    QTest::newRow("finalised, not listed") << QStringLiteral("3") << 0;
    QTest::newRow("an open one") << QStringLiteral("2") << 2;
}

// The number scanned opens its own inventory or none: never the row the
// list happened to be on.
void tst_telainventario::numeroDeInventarioExato()
{
    QFETCH(QString, numero);
    QFETCH(int, aberto);
    m_tela = new TFrmInventarioColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    escanear(m_tela->EdtNrInventario, numero);
    // A refused number leaves the current inventory code at 0 instead of taking the list's current
    // row.
    QCOMPARE(m_tela->Inventario()->Codigo(), aberto);
    if (aberto != 0) {
        QCOMPARE(mensagens(), QStringList());
        QCOMPARE(m_tela->lblNrInventario->text(), QStringLiteral("Nr.: %1").arg(aberto));
        return;
    }
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Inventário %1 não encontrado!").arg(numero)});
    QCOMPARE(m_tela->PgcInventario->currentWidget(), m_tela->TabInventario);
    // The number label is shown only once an inventory is open.
    QVERIFY(!m_tela->lblNrInventario->isVisible());
    // The next scan replaces the refused number.
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtNrInventario);
    QCOMPARE(m_tela->EdtNrInventario->selectedText(), numero);
}

// QTEST_MAIN supplies main() and runs every private slot. The moc output is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_telainventario)
#include "tst_telainventario.moc"
