/*
 * Drives the product catalogue screens of the collector application through Qt Test: product
 * registration, EAN registration, lot registration and the product search dialog. Before every
 * test, init builds a fresh test database with montar, a message recorder and a main window whose
 * user holds the screens' function codes. Each test types into fields with escanear or redigitar,
 * or clicks rows with duploClique. It then checks the widgets, the recorded messages and the
 * stored rows read back with inteiroBanco. cleanup flushes pending deletions and waits until no
 * top-level widget is left, then drops the database, window and recorder in that order.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "frmprodutocadastrarcoletor.h"
#include "frmprodutocadastrareancoletor.h"
#include "frmprodutocadastrarlotecoletor.h"
#include "frmprodutopesquisarcoletor.h"
#include "lote.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "produto.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace CatalogoTeste;

namespace {
// Expected title of the message boxes; tests compare it with the title of the last recorded
// message.
const QString Titulo = QStringLiteral("Velk WMS - Coletor");

// Picking addresses A.01.01.01 to A.01.01.06 (11 to 16; 13 in the
// controlled sector, 15 blocked), pallets 02.01.01.01 (20) and 88.01.01.01 (30).
// Products: 1001 by lot at A.01.01.01 with a main EAN and a pack of 12;
// 1002 by expiry at A.01.01.02; 1003 without lot control; 1004 by expiry
// without address; 1005 by lot at A.01.01.06 without stock.
void montar(TBancoTeste &banco)
{
    // Runs before the address, product, EAN, lot and stock rows below, which are added on top of
    // what it sets up.
    criarBase(banco);
    // Going by the header comment and the tests, the third argument is 1 for the picking addresses
    // and 2 for the pallets. The fourth is 2 only for address 13, the controlled sector. The extra
    // 1 on address 15 marks it blocked.
    criarEndereco(banco, 11, QStringLiteral("01010101"), 1, 1);
    criarEndereco(banco, 12, QStringLiteral("01010102"), 1, 1);
    criarEndereco(banco, 13, QStringLiteral("01010103"), 1, 2);
    criarEndereco(banco, 14, QStringLiteral("01010104"), 1, 1);
    criarEndereco(banco, 15, QStringLiteral("01010105"), 1, 1, 1);
    criarEndereco(banco, 16, QStringLiteral("01010106"), 1, 1);
    // Scanned as "02010101" in produtoEnderecoNaoPicking: it is accepted while typing, but saving
    // refuses it as not a picking address.
    criarEndereco(banco, 20, QStringLiteral("02010101"), 2, 1);
    criarEndereco(banco, 30, QStringLiteral("88010101"), 2, 1);
    // The fourth argument is the control type shown in the combo: 1 is "Lote", 2 is "Validade", 3
    // is "Sem Controle". The fifth is the picking address; 1003 and 1004 have none.
    criarProduto(banco, 1001, QStringLiteral("Dipirona 500mg"), 1, 11);
    criarProduto(banco, 1002, QStringLiteral("Paracetamol 750mg"), 2, 12);
    criarProduto(banco, 1003, QStringLiteral("Soro Fisiológico"), 3);
    criarProduto(banco, 1004, QStringLiteral("Amoxicilina 500mg"), 2);
    criarProduto(banco, 1005, QStringLiteral("Vitamina C"), 1, 16);
    // The arguments are the EAN code, product, barcode, quantity per scan and main flag. EAN 2 is
    // the pack of 12 that produtoCarregaPorEAN scans to reach product 1001.
    criarEAN(banco, 1, 1001, QStringLiteral("7891000000011"), 1, true);
    criarEAN(banco, 2, 1001, QStringLiteral("7891000000028"), 12);
    criarEAN(banco, 3, 1002, QStringLiteral("7892000000010"), 1, true);
    // L001 has no dates. L002 and L003 have a manufacture and an expiry date, which loteDatas
    // expects to stay unchanged after a refused save.
    criarLote(banco, 1, 1001, QStringLiteral("L001"));
    criarLote(banco, 2, 1001, QStringLiteral("L002"), QDate(2025, 2, 10), QDate(2027, 2, 10));
    criarLote(banco, 5, 1001, QStringLiteral("L003"), QDate(2025, 3, 10), QDate(2027, 3, 10));
    // The lot screen shows this expiry-controlled lot as "ND", but saving keeps this name
    // (loteControle2MostraND).
    criarLote(banco, 3, 1002, QStringLiteral("270110"));
    criarLote(banco, 4, 1003, QStringLiteral("AUTO1"));
    // Ten units of lot 1 at address 11 are why produtoSalvarSemEndereco cannot clear 1001's
    // address. loteRenomearMantemCodigo checks that these units, and the 5 at address 20, survive
    // a rename.
    estoqueProducao(banco, 11, 1, 10);
    estoqueProducao(banco, 20, 1, 5);
    // Stock in the waiting area; the address page lists it as "Área de Espera".
    estoqueEspera(banco, 2, 3);
    estoqueProducao(banco, 30, 2, 1);
    estoqueProducao(banco, 12, 3, 4);
    estoqueEspera(banco, 4, 2);
    // Reserved only: shown with quantity 0.
    reserva(banco, 4, 20, 5, 2);
}

// Owns a screen that may also delete itself when it closes.
template <class T>
class TDono
{
public:
    // The QPointer is cleared if the screen is deleted on its own, for example after close().
    // get() then returns null and the destructor deletes a null pointer, which does nothing.
    TDono() : m_tela(new T) {}
    ~TDono() { delete m_tela.data(); }
    // All three accessors go through the QPointer, so they yield null once the screen has deleted
    // itself.
    T *operator->() const { return m_tela.data(); }
    T &operator*() const { return *m_tela; }
    T *get() const { return m_tela.data(); }

private:
    QPointer<T> m_tela;
};

// Types into a field as a scanner does: the text, then Enter. What the
// field held is selected first, so the scan replaces it.
void escanear(QWidget *campo, const QString &texto)
{
    // Focus is set as the operator's tap would set it. Tests compare QApplication::focusWidget()
    // after the Enter to see where the screen moved the cursor.
    campo->setFocus(Qt::OtherFocusReason);
    // Only line edits are selected. For any other widget the keys are sent as they come, with
    // nothing replaced.
    if (auto *edt = qobject_cast<QLineEdit *>(campo))
        edt->selectAll();
    QTest::keyClicks(campo, texto);
    // The Enter is what makes the screen act on the scan: the tests check the loaded product or
    // the refusal right after this call.
    QTest::keyClick(campo, Qt::Key_Return);
}

// Replaces a field's text by typing over it (Delete when the new one is empty).
void redigitar(QLineEdit *campo, const QString &texto)
{
    // Unlike escanear, no Enter is sent, so only the screen's reaction to the changed text runs,
    // such as the volume being recomputed.
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    // keyClicks with an empty string sends no key, so Delete is needed to remove the selected old
    // text.
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    else
        QTest::keyClicks(campo, texto);
}

// Shows a page and lets its layout settle before the mouse is used on it.
void mostrarPagina(QTabWidget *paginas, QWidget *pagina)
{
    paginas->setCurrentWidget(pagina);
    // Lets the newly shown page lay out its children, so a later visualRect gives real coordinates
    // for the mouse.
    QCoreApplication::processEvents();
}

// Double-taps a row of a table as a finger would. The row is first scrolled into view and checked
// to be inside the viewport, then clicked once and double-clicked at its first cell's centre.
void duploClique(QTableView *grade, int linha)
{
    // linhaDe gives -1 when the value is absent. QVERIFY then records the failure and returns from
    // this helper only, so no click lands on an empty spot.
    QVERIFY(linha >= 0);
    const QModelIndex indice = grade->model()->index(linha, 0);
    grade->scrollTo(indice);
    // The scroll must be applied before visualRect is read, or the rectangle would describe the
    // row's old position.
    QCoreApplication::processEvents();
    const QRect celula = grade->visualRect(indice);
    // Fails instead of clicking outside the table when the cell is still hidden, for example when
    // the page was not shown with mostrarPagina.
    QVERIFY(grade->viewport()->rect().contains(celula.center()));
    // The first press of a double tap picks the row.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

// A click on the box itself, as the operator's finger does.
void marcar(QCheckBox *caixa)
{
    // x = 6 aims at the indicator on the box's left edge rather than the label; y is the vertical
    // middle, e.g. (6, 10) for a 20-pixel-high box.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
}

// Returns the first record whose field, read as a string, equals the value's string form, so an
// int 2 matches a stored 2. Returns -1 when none match or the table is empty.
int linhaDe(TMemTable *tabela, const QString &campo, const QVariant &valor)
{
    for (int i = 0; i < tabela->recordCount(); ++i) {
        if (tabela->value(i, campo).toString() == valor.toString())
            return i;
    }
    return -1;
}

// The combo's texts in display order; an empty combo gives an empty list.
QStringList itens(const QComboBox *combo)
{
    QStringList lista;
    for (int i = 0; i < combo->count(); ++i)
        lista << combo->itemText(i);
    return lista;
}

// Every record's value for one field as text, in the table's current order. The tests rely on that
// order, e.g. lots sorted by name.
QStringList valores(TMemTable *tabela, const QString &campo)
{
    QStringList lista;
    for (int i = 0; i < tabela->recordCount(); ++i)
        lista << tabela->value(i, campo).toString();
    return lista;
}

// Reads a single integer from a query. The default empty parameter list lets the tests pass plain
// SQL.
qlonglong inteiroBanco(TBancoTeste &banco, const QString &sql, const QVariantList &parametros = {})
{
    return inteiro(banco, sql, parametros);
}
} // namespace

// Registers the shortcut list type with Qt's meta-type system, for the QCOMPARE calls on
// Atalhos().
Q_DECLARE_METATYPE(QList<TAtalhos>)

class tst_telasproduto : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Qt Test calls init before each test function and before each data row, so every run starts
    // from montar's rows.
    void init();
    // Called after each test function or data row, even when a check failed.
    void cleanup();

    // Product screen
    void produtoCriacao();
    void produtoCarregaPorEAN();
    void produtoNaoEncontrado();
    void produtoTiposDeControleSemOCodigo4();
    void produtoEnderecoRecusado_data();
    void produtoEnderecoRecusado();
    void produtoEnderecoSNGPCPedeLote_data();
    void produtoEnderecoSNGPCPedeLote();
    void produtoEnderecoNaoPicking();
    void produtoEnderecoTomadoAntesDeSalvar();
    void produtoCamposNumericosVazios_data();
    void produtoCamposNumericosVazios();
    void produtoSalvarGravaHistorico();
    void produtoSalvarSemEndereco();
    void produtoNumeroInvalido();
    void produtoDimensoes_data();
    void produtoDimensoes();
    void produtoAlteradoPorOutroTerminal_data();
    void produtoAlteradoPorOutroTerminal();
    void produtoCancelar();
    void produtoPaginaEnderecos();
    void produtoPesquisaPorEndereco();

    // EAN screen
    void eanCarregaProduto();
    void eanNovoPrincipal();
    void eanAlterarParaPrincipal();
    void eanValidacao_data();
    void eanValidacao();
    void eanExcluir();
    void eanGradeVazia();

    // Lot screen
    void loteControle3Recusado();
    void loteControle2MostraND();
    void loteRenomearMantemCodigo();
    void loteRenomearParaExistente();
    void loteDatas_data();
    void loteDatas();
    void loteExibirTodos();
    void loteGradeVazia();

    // Product search dialog
    void pesquisaCriteriosEColunas();
    void pesquisaEmBrancoNaoPesquisa();
    void pesquisaPorNome();
    void pesquisaPorEndereco_data();
    void pesquisaPorEndereco();

private:
    // Created in init and released in cleanup, so each test's messages, window and database are
    // its own.
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_telasproduto::init()
{
    // A new recorder per test keeps mostradas and respostas empty at the start; many tests check
    // mostradas.isEmpty().
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // The function codes 9, 13 and 14 are those the product, lot and EAN screens report from
    // CodigoFuncao(). The history row checked after a product save carries this user's code 1.
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana"), {9, 13, 14});
    m_banco = std::make_unique<TBancoTeste>();
    // Rebuilt for every test, so counts such as the three EANs in tbProdutoEAN hold regardless of
    // earlier tests.
    montar(*m_banco);
}

void tst_telasproduto::cleanup()
{
    // Runs pending deleteLater calls, so screens that delete themselves when closed are gone
    // before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // topLevelWidgets() also lists hidden windows, so this waits until every screen, dialog and
    // message box was deleted. A test that leaves one alive fails here.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    // The database goes first, while the window and message recorder it may still reach exist.
    m_banco.reset();
    m_janela.reset();
    m_mensagens.reset();
}

// ---------------------------------------------------------------------------
// Product screen

void tst_telasproduto::produtoCriacao()
{
    // Built but not shown: these checks cover the state right after construction.
    TDono<TfrmProdutoCadastrarColetor> tela;
    QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastrar Produto"));
    // Matches the function code 9 given to the user in init.
    QCOMPARE(tela->CodigoFuncao(), 9);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    // Before a product is loaded, only the code field and the search button take input; the data
    // fields stay disabled.
    QVERIFY(!tela->Habilitado());
    QVERIFY(tela->edtCodigo->isEnabled());
    QVERIFY(tela->btnPesquisar->isEnabled());
    QVERIFY(!tela->edtEndereco->isEnabled());
    QVERIFY(!tela->edtAltura->isEnabled());
    QCOMPARE(tela->pgcProduto->currentWidget(), tela->pgBasico);
    QStringList paginas;
    for (int i = 0; i < tela->pgcProduto->count(); ++i)
        paginas << tela->pgcProduto->tabText(i);
    QCOMPARE(paginas, (QStringList{"Básico", "Logístico", "Endereço"}));
    // Fits the collector's client area.
    tela->resize(273, 260);
    QVERIFY(tela->minimumSizeHint().width() <= 273);
    QVERIFY(tela->minimumSizeHint().height() <= 260);
}

void tst_telasproduto::produtoCarregaPorEAN()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // Scans the pack-of-12 EAN rather than the product code; the screen resolves it to product
    // 1001 and shows its code.
    escanear(tela->edtCodigo, QStringLiteral("7891000000028"));

    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("1001"));
    // Once loaded, the code field and search button are locked until save or cancel.
    QVERIFY(!tela->edtCodigo->isEnabled());
    QVERIFY(!tela->btnPesquisar->isEnabled());
    QCOMPARE(tela->edtProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(tela->edtEndereco->text(), QStringLiteral("A.01.01.01"));
    QCOMPARE(tela->cbbTipoControle->currentText(), QStringLiteral("Lote"));
    QCOMPARE(tela->edtEmbalagem->text(), QStringLiteral("12"));
    QCOMPARE(tela->edtAltura->text(), QStringLiteral("10"));
    QCOMPARE(tela->edtLargura->text(), QStringLiteral("20"));
    QCOMPARE(tela->edtComprimento->text(), QStringLiteral("30"));
    // The volume is height × width × length: 10 × 20 × 30 = 6000.
    QCOMPARE(tela->edtVolume->text(), QStringLiteral("6000"));
    QCOMPARE(tela->edtPeso->text(), QStringLiteral("500"));
    QCOMPARE(tela->edtEstoqueMinimo->text(), QStringLiteral("0"));
    QVERIFY(!tela->chkLiquido->isChecked());
    // Waits, since focus may move after the Enter has been handled. The address field is the next
    // one the operator scans.
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtEndereco);
}

void tst_telasproduto::produtoNaoEncontrado()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // "999" matches neither a product code nor an EAN from montar.
    escanear(tela->edtCodigo, QStringLiteral("999"));

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Produto não encontrado!"));
    QCOMPARE(m_mensagens->mostradas.last().titulo, Titulo);
    QVERIFY(!tela->Habilitado());
    // The typed code stays so the operator can correct it, and focus returns to it.
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("999"));
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigo);
    QVERIFY(!tela->Produto());
}

void tst_telasproduto::produtoTiposDeControleSemOCodigo4()
{
    // Inserted before the screen is built, because the combo is filled at construction. Code 4 is
    // left out, and the other three come in name order ("Lote", "Sem Controle", "Validade"), not
    // in code order 1, 3, 2.
    m_banco->executar(QStringLiteral("insert into tbProdutoControle (cdProdutoControle, nmProdutoControle) values (4, 'Interno')"));
    TDono<TfrmProdutoCadastrarColetor> tela;
    QCOMPARE(itens(tela->cbbTipoControle), (QStringList{"Lote", "Sem Controle", "Validade"}));
    QCOMPARE(tela->cbbTipoControle->currentIndex(), 0);
}

void tst_telasproduto::produtoEnderecoRecusado_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("textoDepois");
    // A refusal because of another product names its code and name, separated by \r\n pairs.
    const QString deOutro = QStringLiteral("O endereço informado(A.01.01.02) já está vinculado a outro produto!\r\n\r\n"
                                           "Código: 1002\r\nProduto: Paracetamol 750mg");
    // Display form, lower case and bare digits all resolve to address 12, which holds product
    // 1002.
    QTest::addRow("de outro produto, forma exibida") << "A.01.01.02" << deOutro << "";
    QTest::addRow("de outro produto, minúsculas") << "a.01.01.02" << deOutro << "";
    QTest::addRow("de outro produto, dígitos") << "01010102" << deOutro << "";
    // Address 15 was created blocked in montar.
    QTest::addRow("bloqueado") << "A.01.01.05" << "Endereço(A.01.01.05) bloqueado. Não permite uso!" << "";
    // Only for an unknown address does the typed text stay in the field; every other refusal
    // clears it.
    QTest::addRow("inexistente") << "A.09.09.09" << "Endereço não encontrado!" << "A.09.09.09";
}

void tst_telasproduto::produtoEnderecoRecusado()
{
    QFETCH(QString, endereco);
    QFETCH(QString, mensagem);
    QFETCH(QString, textoDepois);
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // Product 1004 has no picking address, so each scanned address is checked against the others.
    escanear(tela->edtCodigo, QStringLiteral("1004"));
    QVERIFY(tela->Habilitado());

    escanear(tela->edtEndereco, endereco);

    // Exactly one message: the refusal, with nothing shown before or after it.
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QCOMPARE(m_mensagens->ultimoTexto(), mensagem);
    QCOMPARE(m_mensagens->mostradas.last().titulo, Titulo);
    // Another product's address: a plain box; the other refusals: the error box.
    QCOMPARE(m_mensagens->mostradas.last().icone,
             mensagem.contains(QStringLiteral("já está vinculado")) ? TIcone::Nenhum : TIcone::Erro);
    QCOMPARE(tela->edtEndereco->text(), textoDepois);
    QCOMPARE(QApplication::focusWidget(), tela->edtEndereco);
    // A refused address leaves the control type as loaded.
    QCOMPARE(tela->cbbTipoControle->currentText(), QStringLiteral("Validade"));
}

void tst_telasproduto::produtoEnderecoSNGPCPedeLote_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addRow("forma exibida") << "A.01.01.03";
    QTest::addRow("minúsculas") << "a.01.01.03";
    QTest::addRow("dígitos") << "01010103";
}

void tst_telasproduto::produtoEnderecoSNGPCPedeLote()
{
    QFETCH(QString, endereco);
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1004"));
    QCOMPARE(tela->cbbTipoControle->currentText(), QStringLiteral("Validade"));

    // Address 13 lies in the controlled sector. Scanning it switches the control type from
    // "Validade" to "Lote" without a message and rewrites the text to the display form.
    escanear(tela->edtEndereco, endereco);
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QCOMPARE(tela->cbbTipoControle->currentText(), QStringLiteral("Lote"));
    QCOMPARE(tela->edtEndereco->text(), QStringLiteral("A.01.01.03"));
    // Focus lands on the combo, so the operator sees the type that was changed.
    QCOMPARE(QApplication::focusWidget(), tela->cbbTipoControle);

    // Another class is refused on saving.
    tela->cbbTipoControle->setCurrentIndex(tela->cbbTipoControle->findText(QStringLiteral("Validade")));
    // The message text contains a double space before "o campo"; the comparison needs it exactly.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Este produto está vinculado a um endereço de setor que controla o SNGPC. Informe  o campo "
                            "\"Tipo de Controle\" com o valor \"Lote\" ou selecione o endereço de um setor não controlado."));
    QVERIFY(tela->Habilitado());
    QCOMPARE(QApplication::focusWidget(), tela->cbbTipoControle);
    // COALESCE turns 1004's null address into 0, proving the refused save wrote nothing.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1004")), 0);

    tela->cbbTipoControle->setCurrentIndex(tela->cbbTipoControle->findText(QStringLiteral("Lote")));
    tela->Salvar();
    // A successful save returns the screen to its idle state.
    QVERIFY(!tela->Habilitado());
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1004")), 13);
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select cdProdutoControle from tbProduto where cdProduto = 1004")), 1);
}

void tst_telasproduto::produtoEnderecoNaoPicking()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1004"));
    // Pallet addresses are accepted when scanned; the picking rule is enforced only on save.
    escanear(tela->edtEndereco, QStringLiteral("02010101"));
    QVERIFY(m_mensagens->mostradas.isEmpty());

    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), QStringLiteral("O endereço informado não é um endereço de Picking!"));
    QVERIFY(tela->Habilitado());
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1004")), 0);
    // No history row is written when saving is refused.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_telasproduto::produtoEnderecoTomadoAntesDeSalvar()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1004"));
    escanear(tela->edtEndereco, QStringLiteral("A.01.01.04"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    // Another terminal takes the address meanwhile.
    m_banco->executar(QStringLiteral("update tbProduto set cdEndereco = 14 where cdProduto = 1003"));

    // Unlike the refusal at scan time, this message does not repeat the address in parentheses.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("O endereço informado já está vinculado a outro produto!\r\n\r\n"
                            "Código: 1003\r\nProduto: Soro Fisiológico"));
    QVERIFY(tela->Habilitado());
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1004")), 0);
}

void tst_telasproduto::produtoCamposNumericosVazios_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("vazio");
    // Pack and dimension fields fall back to 1 when emptied, so the volume product never becomes
    // 0.
    for (const char *c : {"edtEmbalagem", "edtAltura", "edtLargura", "edtComprimento", "edtPeso"})
        QTest::addRow("%s", c) << c << "1";
    // Stock limits and minimum shelf-life fields fall back to 0 when emptied.
    for (const char *c : {"edtEstoqueMinimo", "edtEstoqueMaximo", "edtValidadeMinimaEntrada", "edtValidadeMinimaSaida"})
        QTest::addRow("%s", c) << c << "0";
}

void tst_telasproduto::produtoCamposNumericosVazios()
{
    QFETCH(QString, campo);
    QFETCH(QString, vazio);
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    // The logistic page must be current for its fields to take focus and keys.
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    auto *edt = tela->findChild<QLineEdit *>(campo);
    QVERIFY(edt);
    edt->setFocus(Qt::OtherFocusReason);
    edt->selectAll();
    // Backspace on the selected text empties the field. The screen puts the default back and
    // selects it, as the next two checks show.
    QTest::keyClick(edt, Qt::Key_Backspace);
    QCOMPARE(edt->text(), vazio);
    QCOMPARE(edt->selectedText(), vazio);

    // A letter cannot be typed; a digit replaces the selection.
    QTest::keyClicks(edt, QStringLiteral("x5y"));
    QCOMPARE(edt->text(), QStringLiteral("5"));

    // Read back from the fields, so the expected volume follows whichever dimension was changed.
    const qlonglong altura = tela->edtAltura->text().toLongLong();
    const qlonglong largura = tela->edtLargura->text().toLongLong();
    const qlonglong comprimento = tela->edtComprimento->text().toLongLong();
    if (campo == QLatin1String("edtAltura") || campo == QLatin1String("edtLargura")
        || campo == QLatin1String("edtComprimento"))
        QCOMPARE(tela->edtVolume->text(), QString::number(altura * largura * comprimento));
    else
        QCOMPARE(tela->edtVolume->text(), QStringLiteral("6000"));
}

void tst_telasproduto::produtoSalvarGravaHistorico()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    // Height 2 gives a volume of 2 × 20 × 30 = 1200.
    redigitar(tela->edtAltura, QStringLiteral("2"));
    QCOMPARE(tela->edtVolume->text(), QStringLiteral("1200"));
    redigitar(tela->edtEmbalagem, QStringLiteral("6"));
    redigitar(tela->edtPeso, QStringLiteral("7"));
    redigitar(tela->edtEstoqueMinimo, QStringLiteral("1"));
    redigitar(tela->edtEstoqueMaximo, QStringLiteral("9"));
    redigitar(tela->edtValidadeMinimaEntrada, QStringLiteral("30"));
    redigitar(tela->edtValidadeMinimaSaida, QStringLiteral("15"));
    // setChecked changes the box without a click, enough for the save to read it.
    tela->chkLiquido->setChecked(true);

    tela->Salvar();

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QVERIFY(!tela->Habilitado());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    // After a save the screen is idle and back on the basic page.
    QCOMPARE(tela->pgcProduto->currentWidget(), tela->pgBasico);
    const TDataPacket linha = TdmPrincipal::GetDataSet(QStringLiteral(
        "select Embalagem, Altura, Largura, Comprimento, Volume, Peso, Liquido, EstoqueMinimo, EstoqueMaximo, "
        "ValidadeMinimaEntrada, ValidadeMinimaSaida, cdEndereco, cdProdutoControle from tbProduto where cdProduto = 1001"));
    // Same order as the select: pack 6, height 2, width 20, length 30, volume 1200, weight 7,
    // liquid 1, min 1, max 9, shelf lives 30 and 15, address 11 unchanged and control 1.
    const QList<qlonglong> esperados{6, 2, 20, 30, 1200, 7, 1, 1, 9, 30, 15, 11, 1};
    for (int i = 0; i < esperados.size(); ++i)
        QCOMPARE(linha.linhas().first().at(i).toLongLong(), esperados[i]);
    // Exactly one history row with function 9 and user 1 from init.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral(
                 "select count(*) from tbHistorico where cdRegistro = 1001 and cdFuncao = 9 and cdUsuario = 1 "
                 "and Observacao = 'Alteração do Cadastro do Produto' and Estacao = 'COLETOR-TESTE'")),
             1);
}

void tst_telasproduto::produtoSalvarSemEndereco()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1005"));
    QCOMPARE(tela->edtEndereco->text(), QStringLiteral("A.01.01.06"));
    // Clearing the address of 1005, which has no stock, is allowed, and the null address reads as
    // 0 through COALESCE.
    redigitar(tela->edtEndereco, QString());
    tela->Salvar();
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select COALESCE(cdEndereco, 0) from tbProduto where cdProduto = 1005")), 0);

    // An address that still holds the product's stock stays.
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    redigitar(tela->edtEndereco, QString());
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("O Endereço original do produto ainda possui estoque!\r\n"
                            "Remova o estoque do endereço anterior antes de fazer esta alteração."));
    // The address stays 11 because lot 1 still holds 10 units there.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1001")), 11);
}

void tst_telasproduto::produtoNumeroInvalido()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    // Eleven digits, far above the limit for a dimension.
    redigitar(tela->edtLargura, QStringLiteral("99999999999"));
    // Leaving the logistic page shows that save brings the page of the bad field back.
    tela->pgcProduto->setCurrentWidget(tela->pgBasico);

    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), QStringLiteral("Largura do Produto inválida!"));
    QVERIFY(tela->Habilitado());
    // The refusal jumps to the page of the bad field and puts focus on it.
    QCOMPARE(tela->pgcProduto->currentWidget(), tela->pgLogistico);
    QCOMPARE(QApplication::focusWidget(), tela->edtLargura);
    // The stored width keeps the loaded 20.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select Largura from tbProduto where cdProduto = 1001")), 20);
}

void tst_telasproduto::produtoDimensoes_data()
{
    QTest::addColumn<QString>("altura");
    QTest::addColumn<QString>("largura");
    QTest::addColumn<QString>("comprimento");
    // In rows that are refused, the volume column is not read; the stored value is compared with
    // the original 6000 instead.
    QTest::addColumn<QString>("mensagem");  // empty: saved
    QTest::addColumn<qlonglong>("volume");
    // 2000 × 1000 × 1000 = 2,000,000,000, which is below 2147483647 and is saved.
    QTest::addRow("volume de 2 bilhões") << "2000" << "1000" << "1000" << QString() << qlonglong(2000000000);
    // 99999 is the largest value a dimension accepts.
    QTest::addRow("maior dimensão") << "99999" << "1" << "1" << QString() << qlonglong(99999);
    // 2000 × 2000 × 1000 = 4,000,000,000, which passes 2147483647, so saving is refused even
    // though each dimension is within its limit.
    QTest::addRow("volume além de 32 bits")
        << "2000" << "2000" << "1000"
        << "Volume do Produto inválido!\r\nAltura x Largura x Comprimento passa de 2147483647 cm3." << qlonglong(0);
    // 100000 is one above the 99999 limit; the message names the offending field.
    QTest::addRow("altura acima do limite") << "100000" << "1" << "1"
                                            << "Altura do Produto inválida!\r\nO valor máximo é 99999 cm." << qlonglong(0);
    QTest::addRow("comprimento acima do limite")
        << "1" << "1" << "123456" << "Comprimento do Produto inválido!\r\nO valor máximo é 99999 cm." << qlonglong(0);
}

void tst_telasproduto::produtoDimensoes()
{
    QFETCH(QString, altura);
    QFETCH(QString, largura);
    QFETCH(QString, comprimento);
    QFETCH(QString, mensagem);
    QFETCH(qlonglong, volume);
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    redigitar(tela->edtAltura, altura);
    redigitar(tela->edtLargura, largura);
    redigitar(tela->edtComprimento, comprimento);
    // The field shows the product computed in 64 bits, even when it is too big to store.
    QCOMPARE(tela->edtVolume->text(),
             QString::number(altura.toLongLong() * largura.toLongLong() * comprimento.toLongLong()));

    // When the save succeeds, MensagemDeErro yields the empty string that the data rows use for
    // "saved".
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), mensagem);
    const QString sql = QStringLiteral("select Volume from tbProduto where cdProduto = 1001");
    if (mensagem.isEmpty()) {
        // The stored volume is the one the screen showed.
        QCOMPARE(inteiroBanco(*m_banco, sql), volume);
    } else {
        QVERIFY(tela->Habilitado());
        // A refused save leaves the original 10 × 20 × 30 volume.
        QCOMPARE(inteiroBanco(*m_banco, sql), 6000);
    }
}

void tst_telasproduto::produtoAlteradoPorOutroTerminal_data()
{
    // Each row changes one column from another session. campo is the field that must show the new
    // value after the reload, and gravado is what must survive the second save.
    QTest::addColumn<QString>("alteracao");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<qlonglong>("gravado");
    QTest::addRow("estoque máximo") << "update tbProduto set EstoqueMaximo = 50 where cdProduto = 1001"
                                    << "edtEstoqueMaximo" << "50" << "EstoqueMaximo" << qlonglong(50);
    QTest::addRow("endereço de picking") << "update tbProduto set cdEndereco = 14 where cdProduto = 1001"
                                         << "edtEndereco" << "A.01.01.04" << "cdEndereco" << qlonglong(14);
    QTest::addRow("peso") << "update tbProduto set Peso = 77 where cdProduto = 1001" << "edtPeso" << "77"
                          << "Peso" << qlonglong(77);
}

void tst_telasproduto::produtoAlteradoPorOutroTerminal()
{
    QFETCH(QString, alteracao);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, coluna);
    QFETCH(qlonglong, gravado);
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    redigitar(tela->edtAltura, QStringLiteral("2"));
    // Another terminal saves the product meanwhile.
    auto outra = m_banco->outraSessao();
    {
        // The block limits TUsarSessao to the one statement; afterwards the test works on its own
        // session again.
        TUsarSessao usar(*outra);
        TdmPrincipal::ExecuteSql(alteracao);
    }

    // Save notices the product changed since it was loaded, refuses, and reloads the stored data.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("O produto foi alterado por outro usuário enquanto era editado.\r\n"
                            "Os dados atuais foram carregados; confira e salve novamente."));
    // Nothing of this terminal's edit was written over the other's.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1001")), 10);
    // The screen shows what is stored now, ready to edit again.
    auto *edt = tela->findChild<QLineEdit *>(campo);
    QVERIFY(edt);
    QCOMPARE(edt->text(), valor);
    // The local edit is discarded on screen as well; the reloaded height is 10 again.
    QCOMPARE(tela->edtAltura->text(), QStringLiteral("10"));
    QVERIFY(tela->Habilitado());

    // Repeating the edit on the reloaded data now saves.
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    redigitar(tela->edtAltura, QStringLiteral("2"));
    tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1001")), 2);
    // The other terminal's change stays.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select %1 from tbProduto where cdProduto = 1001").arg(coluna)),
             gravado);
}

void tst_telasproduto::produtoCancelar()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    // Queues "Sim" for the confirmation that Cancelar asks; without it the dialog would have no
    // answer.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    tela->Cancelar();
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Produto());
    QVERIFY(tela->edtCodigo->text().isEmpty());
    QVERIFY(tela->edtEndereco->text().isEmpty());
    QVERIFY(tela->edtAltura->text().isEmpty());
    // Cancelling also empties the location table of the address page.
    QCOMPARE(tela->CdsLocalizacao->recordCount(), 0);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
}

void tst_telasproduto::produtoPaginaEnderecos()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcProduto, tela->TabSheet1);

    // Sorted by lot; the reserved-only row (quantity 0) is hidden.
    QStringList linhas;
    // Rows are built as "lot address" so the check covers the pairing of each lot with its places.
    for (int i = 0; i < tela->CdsLocalizacao->recordCount(); ++i)
        linhas << tela->CdsLocalizacao->value(i, u"Lote").toString() + QLatin1Char(' ')
                      + tela->CdsLocalizacao->value(i, u"Endereco").toString();
    // Full sort, so the order of addresses within the same lot does not matter.
    linhas.sort();
    // Four rows: lot 1 at addresses 20 and 11, lot 2 at address 30 and in the waiting area.
    QCOMPARE(linhas, (QStringList{"L001 02.01.01.01", "L001 A.01.01.01", "L002 88.888.888", "L002 Área de Espera"}));

    marcar(tela->chkExibirTodos);
    QVERIFY(tela->chkExibirTodos->isChecked());
    // Checking the box adds the reserved-only row, the fifth, for lot L003.
    QCOMPARE(tela->CdsLocalizacao->recordCount(), 5);
    QCOMPARE(valores(tela->CdsLocalizacao, QStringLiteral("Lote")).last(), QStringLiteral("L003"));
    // Column 1 of the grid is the quantity.
    QCOMPARE(tela->dbgLocalizacao->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Qtde"));
}

void tst_telasproduto::produtoPesquisaPorEndereco()
{
    TDono<TfrmProdutoCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    TDialogosTeste dialogos;
    // The script runs when the search dialog opens and its return value is the dialog's result.
    dialogos.roteiros.enqueue([](QDialog &d) {
        auto &pesquisa = static_cast<TfrmProdutoPesquisarColetor &>(d);
        pesquisa.cbbPesquisar->setCurrentIndex(pesquisa.cbbPesquisar->findText(QStringLiteral("Endereço")));
        QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("A.01.01.02"));
        pesquisa.btnPesquisar->click();
        // Rejects when the search does not give exactly one row, so nothing is loaded and the
        // checks below fail.
        if (pesquisa.cdsPesquisar->recordCount() != 1)
            return int(QDialog::Rejected);
        pesquisa.dbgPesquisar->setFocus();
        // Enter on the grid picks the row and accepts the dialog, whose result is handed back.
        QTest::keyClick(pesquisa.dbgPesquisar, Qt::Key_Return);
        return pesquisa.result();
    });
    tela->btnPesquisar->click();

    QCOMPARE(dialogos.mostrados.size(), 1);
    QCOMPARE(dialogos.mostrados[0].titulo, QStringLiteral("Pesquisar Produto"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    // A.01.01.02 holds product 1002, so picking it loads that product into the screen.
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("1002"));
    QCOMPARE(tela->edtProduto->text(), QStringLiteral("Paracetamol 750mg"));
    QCOMPARE(tela->edtEndereco->text(), QStringLiteral("A.01.01.02"));
}

// ---------------------------------------------------------------------------
// EAN screen

void tst_telasproduto::eanCarregaProduto()
{
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastrar EAN"));
    // Matches function code 14 given to the user in init.
    QCOMPARE(tela->CodigoFuncao(), 14);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    // The EAN field stays disabled until a product is loaded and Novo is used.
    QVERIFY(!tela->edtEAN->isEnabled());
    QVERIFY(MostrarAtiva(*tela));

    // Scans 1002's main EAN; the screen shows the product code and lists its EANs.
    escanear(tela->edtCodigo, QStringLiteral("7892000000010"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("1002"));
    QCOMPARE(tela->edtProduto->text(), QStringLiteral("Paracetamol 750mg"));
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aNovo, aPesquisar, aFechar}));
    QCOMPARE(valores(tela->cdsEAN, QStringLiteral("nmEAN")), QStringList{"7892000000010"});
    // "X" marks the main EAN in the list.
    QCOMPARE(tela->cdsEAN->value(0, u"FlagPrincipal").toString(), QStringLiteral("X"));

    // Typing another code forgets the product.
    escanear(tela->edtCodigo, QStringLiteral("9"));
    QVERIFY(!tela->Produto());
    QVERIFY(tela->edtProduto->text().isEmpty());
    QCOMPARE(tela->cdsEAN->recordCount(), 0);
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Produto não encontrado!"));
}

void tst_telasproduto::eanNovoPrincipal()
{
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    // Novo opens editing with focus on the EAN field.
    tela->Novo();
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    QCOMPARE(QApplication::focusWidget(), tela->edtEAN);

    escanear(tela->edtEAN, QStringLiteral("7891000000035"));
    // Enter on the EAN moves focus to the quantity, and Enter there moves it to the main box.
    QCOMPARE(QApplication::focusWidget(), tela->edtQuantidade);
    QTest::keyClicks(tela->edtQuantidade, QStringLiteral("6"));
    QTest::keyClick(tela->edtQuantidade, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela->chkPrincipal);
    // Marking the EAN as main forces the quantity to 1 and locks it, replacing the 6 just typed.
    QTest::keyClick(tela->chkPrincipal, Qt::Key_Space);
    QVERIFY(tela->chkPrincipal->isChecked());
    QCOMPARE(tela->edtQuantidade->text(), QStringLiteral("1"));
    QVERIFY(!tela->edtQuantidade->isEnabled());

    tela->Salvar();

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QVERIFY(!tela->Habilitado());
    // After saving, the shortcuts are Novo and Fechar, unlike the Pesquisar and Fechar of a screen
    // with no product.
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aNovo, aFechar}));
    // Only one main EAN remains for 1001: EAN 1 lost its flag when the new one was saved as main.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select count(*) from tbProdutoEAN where cdProduto = 1001 and Principal = 1")), 1);
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral(
                 "select count(*) from tbProdutoEAN where cdProduto = 1001 and Principal = 1 and qtEAN = 1 "
                 "and nmEAN = '7891000000035'")),
             1);
    // 1001 now has three EANs: the two from montar and the new one.
    QCOMPARE(tela->cdsEAN->recordCount(), 3);
}

void tst_telasproduto::eanAlterarParaPrincipal()
{
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcEANs, tela->pgEANs);
    // Opens the pack-of-12 EAN (code 2) for editing.
    duploClique(tela->dbgEAN, linhaDe(tela->cdsEAN, QStringLiteral("cdEAN"), 2));

    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    // The double click switches to the edit page and adds Excluir to the shortcuts.
    QCOMPARE(tela->pgcEANs->currentWidget(), tela->pgCadastro);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar, aExcluir}));
    QCOMPARE(tela->edtEAN->text(), QStringLiteral("7891000000028"));
    QCOMPARE(tela->edtQuantidade->text(), QStringLiteral("12"));
    QVERIFY(tela->edtQuantidade->isEnabled());
    // The list is locked while a record is being edited.
    QVERIFY(!tela->dbgEAN->isEnabled());

    tela->chkPrincipal->click();
    QCOMPARE(tela->edtQuantidade->text(), QStringLiteral("1"));
    QVERIFY(!tela->edtQuantidade->isEnabled());
    tela->Salvar();

    const TDataPacket eans = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdEAN, Principal, qtEAN from tbProdutoEAN where cdProduto = 1001 order by cdEAN"));
    // EAN 1 lost the main flag; EAN 2 became main with quantity 1 instead of 12.
    QCOMPARE(eans.quantidade(), 2);
    QCOMPARE(eans.inteiro(0, u"Principal"), 0);
    QCOMPARE(eans.inteiro(1, u"Principal"), 1);
    QCOMPARE(eans.inteiro(1, u"qtEAN"), 1);

    // Unchecking gives the quantity back to the operator.
    mostrarPagina(tela->pgcEANs, tela->pgEANs);
    // Reopens the same EAN, now main, so its quantity comes locked.
    duploClique(tela->dbgEAN, linhaDe(tela->cdsEAN, QStringLiteral("cdEAN"), 2));
    QVERIFY(tela->chkPrincipal->isChecked());
    QVERIFY(!tela->edtQuantidade->isEnabled());
    tela->chkPrincipal->click();
    QVERIFY(tela->edtQuantidade->isEnabled());
}

void tst_telasproduto::eanValidacao_data()
{
    QTest::addColumn<QString>("ean");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("mensagem");
    // Blanks only count as no EAN.
    QTest::addRow("sem EAN") << "   " << "5" << "Informe o EAN do produto!";
    QTest::addRow("quantidade com letras") << "7891000000099" << "X" << "Quantidade inválida!";
    // An empty quantity gets the same message as letters; zero gets a different one.
    QTest::addRow("quantidade vazia") << "7891000000099" << "" << "Quantidade inválida!";
    QTest::addRow("quantidade zero") << "7891000000099" << "0" << "Quantidade vinculada ao EAN inválida!";
    // This message separates its lines with a lone \r, not \r\n as the product screen does.
    QTest::addRow("de outro produto") << "7892000000010" << "1"
                                      << "O EAN informado está vinculado a outro produto.\r\rCódigo: 1002\rProduto: Paracetamol 750mg";
    QTest::addRow("repetido") << "7891000000028" << "1" << "Código EAN já cadastrado para este produto!";
    // A 14-digit code with a leading zero is treated as the 13-digit EAN already on the product.
    QTest::addRow("repetido com zero à esquerda") << "07891000000028" << "1" << "Código EAN já cadastrado para este produto!";
}

void tst_telasproduto::eanValidacao()
{
    QFETCH(QString, ean);
    QFETCH(QString, quantidade);
    QFETCH(QString, mensagem);
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->Novo();
    escanear(tela->edtEAN, ean);
    QTest::keyClicks(tela->edtQuantidade, quantidade);

    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), mensagem);
    QVERIFY(tela->Habilitado());
    // Three EANs as in montar: none of the refused saves wrote anything.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select count(*) from tbProdutoEAN")), 3);
}

void tst_telasproduto::eanExcluir()
{
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcEANs, tela->pgEANs);
    duploClique(tela->dbgEAN, linhaDe(tela->cdsEAN, QStringLiteral("cdEAN"), 2));
    QVERIFY(tela->Habilitado());

    // Queues "Sim" for the delete confirmation.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    tela->Excluir();

    // Two messages: first the question, then the success.
    QCOMPARE(m_mensagens->mostradas.size(), 2);
    QCOMPARE(m_mensagens->mostradas[0].texto, QStringLiteral("Deseja EXCLUIR o registro selecionado?"));
    QCOMPARE(m_mensagens->mostradas[1].texto, QStringLiteral("Registro excluído com sucesso!"));
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->EAN());
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select count(*) from tbProdutoEAN where cdEAN = 2")), 0);
    // Only EAN 1 is left in the list after deleting EAN 2.
    QCOMPARE(valores(tela->cdsEAN, QStringLiteral("nmEAN")), QStringList{"7891000000011"});
    QVERIFY(tela->edtEAN->text().isEmpty());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aNovo, aFechar}));
}

void tst_telasproduto::eanGradeVazia()
{
    TDono<TfrmProdutoCadastrarEANColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // Product 1003 has no EAN, so the list is empty.
    escanear(tela->edtCodigo, QStringLiteral("1003"));
    QCOMPARE(tela->cdsEAN->recordCount(), 0);
    mostrarPagina(tela->pgcEANs, tela->pgEANs);
    // A double click at (10, 10) on the empty viewport, where no row exists.
    QTest::mouseDClick(tela->dbgEAN->viewport(), Qt::LeftButton, {}, QPoint(10, 10));

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação inválida!\rNão há registro para ser alterado."));
    QCOMPARE(m_mensagens->mostradas.last().titulo, Titulo);
    // The refusal leaves the screen idle.
    QVERIFY(!tela->Habilitado());
}

// ---------------------------------------------------------------------------
// Lot screen

void tst_telasproduto::loteControle3Recusado()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastrar Lote"));
    // Matches function code 13 given to the user in init.
    QCOMPARE(tela->CodigoFuncao(), 13);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    QVERIFY(MostrarAtiva(*tela));
    // 1003, without lot control, has the single lot AUTO1.
    escanear(tela->edtCodigo, QStringLiteral("1003"));
    QCOMPARE(valores(tela->cdsLotes, QStringLiteral("nmLote")), QStringList{"AUTO1"});
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    // Row 0 is AUTO1, the only one listed.
    duploClique(tela->dbgLotes, 0);

    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Operação não permitida!\rO produto selecionado não permite edição dos Lotes"));
    // The screen refuses to edit and stays idle, with the lot field empty and the code field and
    // list usable.
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Lote());
    QVERIFY(tela->edtLote->text().isEmpty());
    QVERIFY(tela->edtCodigo->isEnabled());
    QVERIFY(tela->dbgLotes->isEnabled());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    // Still closable.
    tela->close();
    QTRY_VERIFY(!tela.get());
}

void tst_telasproduto::loteControle2MostraND()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1002"));
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    // Row 0 is 1002's only lot.
    duploClique(tela->dbgLotes, 0);

    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->pgcLotes->currentWidget(), tela->pgCadastro);
    // Lots of an expiry-controlled product show "ND", locked, and focus goes to the manufacture
    // date.
    QCOMPARE(tela->edtLote->text(), QStringLiteral("ND"));
    QVERIFY(!tela->edtLote->isEnabled());
    QVERIFY(tela->edtDataFabricacao->isEnabled());
    QCOMPARE(tela->edtDataFabricacao->text(), QStringLiteral("10/01/25"));
    QCOMPARE(tela->edtDataVencimento->text(), QStringLiteral("10/01/27"));
    QCOMPARE(QApplication::focusWidget(), tela->edtDataFabricacao);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));

    // Digits only; the field's mask shows them as 15/02/27.
    redigitar(tela->edtDataVencimento, QStringLiteral("150227"));
    QCOMPARE(tela->edtDataVencimento->text(), QStringLiteral("15/02/27"));
    tela->Salvar();

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QVERIFY(!tela->Habilitado());
    const auto lote = TLote::PegarLote(3);
    // The stored name keeps its value; only the expiry date changed.
    QCOMPARE(lote->Lote(), QStringLiteral("270110"));
    QCOMPARE(lote->DataVencimento(), QDate(2027, 2, 15));
    QCOMPARE(lote->DataFabricacao(), QDate(2025, 1, 10));
}

void tst_telasproduto::loteRenomearMantemCodigo()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    // Opens L001, which has stock at addresses 11 and 20.
    duploClique(tela->dbgLotes, linhaDe(tela->cdsLotes, QStringLiteral("nmLote"), QStringLiteral("L001")));
    QVERIFY(tela->Habilitado());
    QVERIFY(tela->edtLote->isEnabled());
    QCOMPARE(QApplication::focusWidget(), tela->edtLote);
    QCOMPARE(tela->edtLote->text(), QStringLiteral("L001"));

    redigitar(tela->edtLote, QStringLiteral("l009"));
    // The lot field turns the typed text into upper case.
    QCOMPARE(tela->edtLote->text(), QStringLiteral("L009"));
    tela->Salvar();

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // The rename keeps lot code 1 and changes only its name.
    QCOMPARE(TLote::PegarLote(1)->Lote(), QStringLiteral("L009"));
    // Still three lots for 1001: the rename did not insert a new one.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1001")), 3);
    // The stock lines follow the lot code, so both quantities stay on lot 1.
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = 11")), 10);
    QCOMPARE(inteiroBanco(*m_banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = 20")), 5);
    // The list is reloaded in name order: L002 before L009.
    QCOMPARE(valores(tela->cdsLotes, QStringLiteral("nmLote")), (QStringList{"L002", "L009"}));
}

void tst_telasproduto::loteRenomearParaExistente()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    duploClique(tela->dbgLotes, linhaDe(tela->cdsLotes, QStringLiteral("nmLote"), QStringLiteral("L001")));
    // L002 already belongs to 1001, so the new name collides.
    redigitar(tela->edtLote, QStringLiteral("L002"));

    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Alteração inválida!\rExiste outro Lote cadastrado com essa descrição"));
    QVERIFY(tela->Habilitado());
    // A refused rename leaves the old name.
    QCOMPARE(TLote::PegarLote(1)->Lote(), QStringLiteral("L001"));
}

void tst_telasproduto::loteDatas_data()
{
    QTest::addColumn<QString>("fabricacao");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // Day 32 is not a date; the focus goes to the field that holds it.
    QTest::addRow("fabricação inexistente") << "320125" << "100127" << "Operação inválida!\rData de Fabricação inválida."
                                            << "edtDataFabricacao";
    QTest::addRow("vencimento inexistente") << "100125" << "101327" << "Operação inválida!\rData de Vencimento inválida."
                                            << "edtDataVencimento";
    // Four digits fill only part of the mask.
    QTest::addRow("vencimento incompleto") << "100125" << "1001" << "Operação inválida!\rData de Vencimento inválida."
                                           << "edtDataVencimento";
    // With both dates empty, the message and focus name the expiry date.
    QTest::addRow("ambas vazias: a segunda") << "" << "" << "Operação inválida!\rData de Vencimento inválida."
                                             << "edtDataVencimento";
    // 10/01/24 comes before 10/01/25. This check leaves focus as it is, so the test does not
    // compare it.
    QTest::addRow("vencimento antes da fabricação") << "100125" << "100124"
                                                    << "A Data de Fabricação deve ser menor que a Data de Vencimento!"
                                                    << "";
}

void tst_telasproduto::loteDatas()
{
    QFETCH(QString, fabricacao);
    QFETCH(QString, vencimento);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    // Opens L002, stored with 2025-02-10 and 2027-02-10.
    duploClique(tela->dbgLotes, linhaDe(tela->cdsLotes, QStringLiteral("nmLote"), QStringLiteral("L002")));
    redigitar(tela->edtDataFabricacao, fabricacao);
    redigitar(tela->edtDataVencimento, vencimento);
    // Focus is moved away first, so a match on the bad date field shows that Salvar put it there.
    tela->edtLote->setFocus();

    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), mensagem);
    QVERIFY(tela->Habilitado());
    if (!foco.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    // Neither date changed in any of the refused cases.
    const auto lote = TLote::PegarLote(2);
    QCOMPARE(lote->DataFabricacao(), QDate(2025, 2, 10));
    QCOMPARE(lote->DataVencimento(), QDate(2027, 2, 10));
}

void tst_telasproduto::loteExibirTodos()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    QCOMPARE(valores(tela->cdsLotes, QStringLiteral("nmLote")), (QStringList{"L001", "L002"}));

    marcar(tela->chkExibirTodos);
    QCOMPARE(valores(tela->cdsLotes, QStringLiteral("nmLote")), (QStringList{"L001", "L002", "L003"}));
    QAbstractItemModel *modelo = tela->dbgLotes->model();
    // The third row, L003, is painted light grey; the first row carries no background role.
    QCOMPARE(modelo->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xD3, 0xD3, 0xD3));
    QVERIFY(!modelo->index(0, 0).data(Qt::BackgroundRole).isValid());
    // Column 1 shows dates in dd/MM/yy form.
    QCOMPARE(modelo->index(0, 1).data().toString(), QStringLiteral("10/01/25"));
    QCOMPARE(modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Vencimento"));

    // Back to the product's lots with stock only.
    marcar(tela->chkExibirTodos);
    // Unchecking returns to the two lots with stock.
    QCOMPARE(tela->cdsLotes->recordCount(), 2);
}

// As on the EAN screen: a double click on the empty list is refused, the
// screen stays idle.
void tst_telasproduto::loteGradeVazia()
{
    TDono<TfrmProdutoCadastrarLoteColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // No product was scanned, so the list is empty.
    QCOMPARE(tela->cdsLotes->recordCount(), 0);
    mostrarPagina(tela->pgcLotes, tela->pgLotes);
    QTest::mouseDClick(tela->dbgLotes->viewport(), Qt::LeftButton, {}, QPoint(10, 10));

    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação inválida!\rNão há registro para ser alterado."));
    QCOMPARE(m_mensagens->mostradas.last().titulo, Titulo);
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Lote());
}

// ---------------------------------------------------------------------------
// Product search dialog

void tst_telasproduto::pesquisaCriteriosEColunas()
{
    // Built on the stack and never shown: the search works without exec.
    TfrmProdutoPesquisarColetor pesquisa;
    QCOMPARE(pesquisa.windowTitle(), QStringLiteral("Pesquisar Produto"));
    QCOMPARE(itens(pesquisa.cbbPesquisar), (QStringList{"Nome", "Endereço"}));
    QCOMPARE(pesquisa.cbbPesquisar->currentText(), QStringLiteral("Nome"));
    // A one-letter name criterion, so the search returns rows and the grid builds its columns.
    pesquisa.edtPesquisar->setText(QStringLiteral("a"));
    pesquisa.btnPesquisar->click();
    QAbstractItemModel *modelo = pesquisa.dbgPesquisar->model();
    // Four visible columns, though the table holds more fields.
    QCOMPARE(modelo->columnCount(), 4);
    QStringList titulos;
    for (int i = 0; i < modelo->columnCount(); ++i)
        titulos << modelo->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"Código", "Produto", "Endereço", "Fabricante"}));
    // The stored address stays readable, out of sight.
    QVERIFY(pesquisa.cdsPesquisar->indiceCampo(u"nmEndereco") >= 0);
}

void tst_telasproduto::pesquisaEmBrancoNaoPesquisa()
{
    TfrmProdutoPesquisarColetor pesquisa;
    // Blanks only: no search runs for either criterion.
    QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("   "));
    pesquisa.btnPesquisar->click();
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), 0);
    // Index 1 is the address criterion ("Endereço").
    pesquisa.cbbPesquisar->setCurrentIndex(1);
    pesquisa.btnPesquisar->click();
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), 0);
}

void tst_telasproduto::pesquisaPorNome()
{
    TfrmProdutoPesquisarColetor pesquisa;
    // Lower-case "dipi" matches "Dipirona 500mg", so the name search ignores letter case.
    QTest::keyClicks(pesquisa.edtPesquisar, QStringLiteral("dipi"));
    pesquisa.btnPesquisar->click();
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), 1);
    // Reads the current record, the single match.
    QCOMPARE(pesquisa.cdsPesquisar->asInteger(u"cdProduto"), 1001);
    QCOMPARE(pesquisa.cdsPesquisar->asString(u"Endereco"), QStringLiteral("A.01.01.01"));
    // Column 3 of the grid is the manufacturer.
    QCOMPARE(pesquisa.dbgPesquisar->model()->index(0, 3).data().toString(), QStringLiteral("Fabricante Teste"));
}

void tst_telasproduto::pesquisaPorEndereco_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<qlonglong>("produto");
    QTest::addRow("dígitos") << "01010101" << 1001LL;
    QTest::addRow("forma exibida") << "A.01.01.01" << 1001LL;
    // Surrounding blanks and lower case are accepted, as on the product screen.
    QTest::addRow("minúsculas com brancos") << " a.01.01.01 " << 1001LL;
    // Street B has no address in montar.
    QTest::addRow("outra rua") << "B.01.01.01" << 0LL;
    // Address 14 exists but no product uses it.
    QTest::addRow("sem produto") << "A.01.01.04" << 0LL;
}

void tst_telasproduto::pesquisaPorEndereco()
{
    QFETCH(QString, endereco);
    QFETCH(qlonglong, produto);
    TfrmProdutoPesquisarColetor pesquisa;
    pesquisa.cbbPesquisar->setCurrentIndex(pesquisa.cbbPesquisar->findText(QStringLiteral("Endereço")));
    // The label follows the chosen criterion.
    QCOMPARE(pesquisa.lblPesquisar->text(), QStringLiteral("Endereço"));
    pesquisa.edtPesquisar->setText(endereco);
    pesquisa.btnPesquisar->click();
    // A row count of 1 or 0 depending on whether a product is expected.
    QCOMPARE(pesquisa.cdsPesquisar->recordCount(), produto ? 1 : 0);
    if (produto)
        QCOMPARE(pesquisa.cdsPesquisar->asInteger(u"cdProduto"), produto);
}

// Builds the QApplication that the widgets need, then runs every private slot as a test.
QTEST_MAIN(tst_telasproduto)
#include "tst_telasproduto.moc"
