/*
 * Tests the replenishment "Transferência Picking" collector screen end to end, driving its
 * product, lot, address and quantity fields as a scanner would and then checking the database it
 * writes. init builds a fresh window, message recorder, platform and seeded database for each
 * test, and cleanup tears them down in reverse. Most tests first call reservar to create the
 * reserved stock, open the screen with abrirTela, and then scan the fields in order: product, lot,
 * address, quantity. After each step they check either the error text recorded by the message
 * double or the rows in tbMovimentacao, tbEstoqueProducao and the reservations.
 */
#include "fixturareposicao.h"

#include "escaneamento.h"

#include "frmreposicaofinalizarcoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"
#include "validade.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace FixturaReposicao;

namespace {
// Sums the units of one lot at one address in production stock. COALESCE turns "no rows" into 0,
// which lets a refused transfer be checked as producao(...) == 0.
qlonglong producao(TBancoTeste &banco, int endereco, int lote)
{
    return inteiro(banco, QStringLiteral("select COALESCE(sum(qtLote), 0) from tbEstoqueProducao where cdEndereco = :e and cdLote = :l"),
                   {endereco, lote});
}
} // namespace

class tst_telatransferencia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skips or fails the whole class when no test database is reachable, before any fixture is
        // built.
        COLETOR_EXIGIR_BANCO();
        // The expected messages format dates as 31/01/2027, and the quantity rows read localized
        // numbers, so the default locale is set to Brazilian Portuguese.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void criacao();
    void transferenciaEntrePalletEEspera();
    void loteMaisNovoRecusado();
    void etiquetaGS1_data();
    void etiquetaGS1();
    void setorExigeLote();
    void quantidadeRecusada_data();
    void quantidadeRecusada();
    void quantidadeLida_data();
    void quantidadeLida();
    void enderecoErradoNaTransferencia();
    void loteVencidoRecusadoNoPicking();
    void pickingDeOutroProduto();
    void produtoSemReserva();
    void reservaLevadaPorOutroTerminal();
    void recarregaSozinha();
    void colunasDoPerfil();

private:
    // L2 of Dipirona reserved at 01010201 (5) and in the waiting area (4 + 3);
    // P1 of Paracetamol at 01010202 (10).
    void reservar();
    void abrirTela();
    QString ultimoErro() const { return m_mensagens->ultimoTexto(); }

    // Gives the screen its logged-in user, whose permissions and profile decide which columns the
    // grid shows.
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    // Records every message box instead of showing it; ultimoErro reads its last text.
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
    // Owned by Qt rather than by a smart pointer; cleanup closes it and waits until no top-level
    // widget remains.
    TFrmReposicaoFinalizarColetor *m_tela = nullptr;
};

void tst_telatransferencia::init()
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // The user must hold FuncaoReposicao, or the screen would not be allowed to open.
    m_janela->usuario = UsuarioTeste(5, QStringLiteral("Ana Operadora"), {TFrmReposicaoFinalizarColetor::FuncaoReposicao});
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // Installs the platform double globally before the database is built, so any clock or platform
    // call made while seeding already goes through it.
    TPlataforma::instalar(m_plataforma.get());
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
}

void tst_telatransferencia::cleanup()
{
    // Tests that return early still leave the screen open, so it is closed here rather than in
    // each test.
    if (m_tela)
        m_tela->close();
    m_tela = nullptr;
    // Waits for the closing event to finish so that no widget from one test outlives it into the
    // next.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    // Uninstalled before the object is destroyed, so the global never points at a deleted
    // platform.
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
}

void tst_telatransferencia::reservar()
{
    // Lot 2 at address 13 (pallet) with 5 units, then twice at address 0 (the waiting area, stored
    // as a null origin) with 4 and 3, which gives lot 2 a total of 12.
    reservaColeta(*m_banco, 2, 13, 5);
    reservaColeta(*m_banco, 2, 0, 4);
    reservaColeta(*m_banco, 2, 0, 3);
    // Lot 3 at address 14 with 10 units, a second product, so the grid starts with two rows.
    reservaColeta(*m_banco, 3, 14, 10);
}

void tst_telatransferencia::abrirTela()
{
    m_tela = new TFrmReposicaoFinalizarColetor;
    QVERIFY(MostrarAtiva(*m_tela));
}

void tst_telatransferencia::criacao()
{
    reservar();
    // Profile code 1 is the one whose grid shows the Saldo and CdProduto columns (see
    // colunasDoPerfil); the width check below covers that wider grid.
    m_janela->usuario->Perfil().setCodigo(1);
    abrirTela();
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Reposição - Transferência Picking"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->CodigoFuncao(), 76);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
    const QSize minimo = m_tela->layout()->minimumSize();
    // The layout must fit within 273x260; on failure, the message prints the actual size.
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
    int largura = 0;
    for (const TColunaGrid &c : m_tela->DsLoteEndeRep->colunas())
        largura += c.largura;
    // The summed column widths must leave 12 pixels of the 273-wide screen for the grid's frame.
    QVERIFY2(largura <= 273 - 12, qPrintable(QString::number(largura)));
}

void tst_telatransferencia::transferenciaEntrePalletEEspera()
{
    reservar();
    abrirTela();
    // One row per reserved product: Dipirona (lot 2) and Paracetamol (lot 3).
    QCOMPARE(m_tela->CdsLoteEndeRep->recordCount(), 2);
    escanear(m_tela->EdtProduto, QStringLiteral("7891000000011"));
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->LblEndereco->text(), QStringLiteral("A.01.01.01"));
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("L2"));
    // The refresh timer is stopped while a product is being worked, so a reload cannot replace the
    // grid under the operator.
    QVERIFY(!m_tela->TmAtuaSaldo->isActive());
    // An empty scan on the lot combo confirms the lot already offered.
    escanear(m_tela->CbLote, QString());
    // The address is typed in lower case without dots and still matches A.01.01.01.
    escanear(m_tela->EdtEndereco, QStringLiteral("a010101"));
    escanear(m_tela->EdtQuant, QStringLiteral("9"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimoErro()));

    // The pallet's whole balance, then the rest from the waiting area.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 2);
    // 9 units are asked for: the pallet's 5 are taken whole, and 9 - 5 = 4 come from the waiting
    // area, which leaves 7 - 4 = 3 reserved there.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtMovimentada from tbMovimentacao where cdEnderecoOrigem = 13")), 5);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtMovimentada from tbMovimentacao where cdEnderecoOrigem is null")), 4);
    QCOMPARE(producao(*m_banco, 1, 2), 9);
    QCOMPARE(producao(*m_banco, 13, 2), 15);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 2")), 36);
    QCOMPARE(reservado(*m_banco, 2, 13), 0);
    QCOMPARE(reservado(*m_banco, 2, 0), 3);

    // Cleared, reloaded, the timer on again, ready for the next product.
    QVERIFY(m_tela->EdtProduto->text().isEmpty());
    QCOMPARE(m_tela->CbLote->count(), 0);
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QVERIFY(m_tela->EdtQuant->text().isEmpty());
    QVERIFY(m_tela->TmAtuaSaldo->isActive());
    QVERIFY(m_tela->CdsLoteEndeRep->locate(QStringLiteral("NmLote"), QStringLiteral("L2")));
    // The reloaded grid shows lot L2 with only the 3 units still waiting.
    QCOMPARE(m_tela->CdsLoteEndeRep->asInteger(u"Saldo"), 3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
}

void tst_telatransferencia::loteMaisNovoRecusado()
{
    reservar();
    // Adds lot 1 at the pallet with 6 units, so the older L1 now competes with L2.
    reservaColeta(*m_banco, 1, 13, 6);
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    QCOMPARE(m_tela->CbLote->count(), 2);
    // L1 is listed first and preselected because it expires earlier.
    QCOMPARE(m_tela->CbLote->itemText(0), QStringLiteral("L1"));
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("L1"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    QTest::keyClick(m_tela->CbLote, Qt::Key_Down);
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("L2"));
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    // Confirming the newer lot is refused, and the combo goes back to the older one.
    QCOMPARE(ultimoErro(), QStringLiteral("Existe Lote com Vencimento anterior!"));
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("L1"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    // The oldest goes.
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    escanear(m_tela->EdtQuant, QStringLiteral("6"));
    // All 6 units of L1 reach picking address 1, and its pallet reservation drops to 0.
    QCOMPARE(producao(*m_banco, 1, 1), 6);
    QCOMPARE(reservado(*m_banco, 1, 13), 0);
}

void tst_telatransferencia::etiquetaGS1_data()
{
    QTest::addColumn<QString>("leitura");
    // An empty lot means the scan is refused as a whole; the checks below then expect an empty
    // combo and a reset product label.
    QTest::addColumn<QString>("lote");  // empty: the whole scan refused
    QTest::addColumn<QStringList>("mensagens");
    QTest::addRow("plain EAN: the oldest lot offered, as before")
        << QStringLiteral("7891000000011") << QStringLiteral("L1") << QStringList();
    QTest::addRow("label's lot chosen, Ctrl+] as separator")
        << QStringLiteral("]d2010789100000001410L1\x1d" "17270110") << QStringLiteral("L1") << QStringList();
    QTest::addRow("case GTIN-14 finds the product")
        << QStringLiteral("]C10117891000000011" "17270110" "10L1") << QStringLiteral("L1") << QStringList();
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270131(10)L1") << QStringLiteral("L1")
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L1 traz a validade 31/01/2027; "
                                      "a cadastrada é 10/01/2027.")};
    QTest::addRow("a newer lot while an older waits")
        << QStringLiteral("(01)07891000000014(10)L2") << QString()
        << QStringList{QStringLiteral("Existe Lote com Vencimento anterior!")};
    QTest::addRow("a lot not reserved for picking")
        << QStringLiteral("(01)07891000000014(10)L9") << QString()
        << QStringList{QStringLiteral("Lote inválido!\rO lote L9 não está disponível para transferência deste produto.")};
    QTest::addRow("wrong check digit")
        << QStringLiteral("(01)07891000000015(10)L1") << QString()
        << QStringList{QStringLiteral("Código GS1 inválido!\rO dígito verificador do GTIN 07891000000015 não confere.")};
}

// One scan names the product and its lot; the lot's units then go.
void tst_telatransferencia::etiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QStringList, mensagens);
    reservar();
    // The same setup as loteMaisNovoRecusado: L1 (6 units) is older than L2, so L1 is the only lot
    // a label may choose.
    reservaColeta(*m_banco, 1, 13, 6);
    CatalogoTeste::criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    // A second barcode for product 1001, used by the row that scans a case code.
    CatalogoTeste::criarEAN(*m_banco, 10, 1001, QStringLiteral("17891000000011"), 12);
    abrirTela();
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
    // Sends the whole reading to the focused field at once, as a scanner would, including the
    // separator characters.
    EscanearNoFoco(m_tela->EdtProduto, leitura);
    QStringList textos;
    for (const TMensagemMostrada &m : m_mensagens->mostradas)
        textos.append(m.texto);
    QCOMPARE(textos, mensagens);
    if (lote.isEmpty()) {
        QCOMPARE(m_tela->CbLote->count(), 0);
        // "..." is the label's empty state, so this also checks that a refused label leaves no
        // product half-loaded.
        QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("..."));
        QCOMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
        return;
    }
    // A label whose expiry differs is only a warning: the message is cleared, and the transfer
    // must still succeed without new messages.
    m_mensagens->mostradas.clear();
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->CbLote->currentText(), lote);
    // A plain EAN leaves the lot to choose; a label has chosen it.
    if (leitura.at(0).isDigit())
        escanear(m_tela->CbLote, QString());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    escanear(m_tela->EdtQuant, QStringLiteral("6"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimoErro()));
    QCOMPARE(producao(*m_banco, 1, 1), 6);
    QCOMPARE(reservado(*m_banco, 1, 13), 0);
}

void tst_telatransferencia::setorExigeLote()
{
    reservar();
    // Sector 1 is made to require an explicit lot choice, so the oldest lot is no longer
    // preselected.
    m_banco->executar(QStringLiteral("update tbEnderecoSetor set ExigirLote = 1 where cdEnderecoSetor = 1"));
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    QCOMPARE(m_tela->CbLote->count(), 1);
    // The one lot is listed but nothing is selected, so confirming the combo empty must fail.
    QCOMPARE(m_tela->CbLote->currentIndex(), -1);
    escanear(m_tela->CbLote, QString());
    QCOMPARE(ultimoErro(), QStringLiteral("Selecione o Lote!!!"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    QTest::keyClick(m_tela->CbLote, Qt::Key_Down);
    QCOMPARE(m_tela->CbLote->currentText(), QStringLiteral("L2"));
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
}

void tst_telatransferencia::quantidadeRecusada_data()
{
    QTest::addColumn<QString>("quantidade");
    // 13 is one more than lot 2's 12 reserved units (5 + 4 + 3).
    QTest::newRow("acima do saldo do lote") << "13";
    QTest::newRow("zero") << "0";
}

void tst_telatransferencia::quantidadeRecusada()
{
    QFETCH(QString, quantidade);
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    escanear(m_tela->EdtQuant, quantidade);
    QCOMPARE(ultimoErro(), QStringLiteral("Quantidade Inválida!!!"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuant);
    // On a refusal the entered values stay and nothing is moved or unreserved: the waiting area
    // still holds 4 + 3 = 7.
    QCOMPARE(m_tela->EdtProduto->text(), QStringLiteral("1001"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(reservado(*m_banco, 2, 0), 7);
}

void tst_telatransferencia::quantidadeLida_data()
{
    // The columns and rows are shared with the other quantity tests; the two flags choose which
    // variant of the rows applies to this screen.
    ColunasQuantidade();
    LinhasQuantidade(false, false);
}

void tst_telatransferencia::quantidadeLida()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    escanear(m_tela->EdtQuant, texto);

    if (aceita) {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimoErro()));
        // For accepted text, the parsed value must land both in picking stock and as the total
        // moved, whatever the split between pallet and waiting area.
        QCOMPARE(producao(*m_banco, 1, 2), valor);
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select sum(qtMovimentada) from tbMovimentacao")), valor);
        return;
    }
    QCOMPARE(ultimoErro(), QStringLiteral("Quantidade Inválida!!!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(reservado(*m_banco, 2, 13), 5);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuant);
    QCOMPARE(m_tela->EdtQuant->text(), texto);
    // The refused text stays selected, so the next scan replaces it instead of appending.
    QCOMPARE(m_tela->EdtQuant->selectedText(), texto);
}

void tst_telatransferencia::enderecoErradoNaTransferencia()
{
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    // An address put there without leaving the field (pasted, or set by the
    // program): the transfer finds it wrong.
    m_tela->EdtEndereco->setText(QStringLiteral("01010102"));
    m_tela->EdtQuant->setFocus();
    escanear(m_tela->EdtQuant, QStringLiteral("6"));
    // The message lists the address given, then the picking address the product expects.
    QCOMPARE(ultimoErro(), QStringLiteral("Endereço de Picking inválido!!!\r01010102\r01010101"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    // The address is what must be scanned again: it has the focus, empty.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQuant);
    escanear(m_tela->EdtQuant, QStringLiteral("6"));
    QCOMPARE(producao(*m_banco, 1, 2), 6);
}

void tst_telatransferencia::loteVencidoRecusadoNoPicking()
{
    // L2 expires on 30/06/2027: on that day it may no longer go to picking.
    m_plataforma->relogio = QDateTime(QDate(2027, 6, 30), QTime(8, 0));
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    escanear(m_tela->EdtQuant, QStringLiteral("5"));
    QCOMPARE(ultimoErro(), TValidade::MsgVencidoPicking);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    // The refusal comes before any write: no movement, and the pallet still reserves all 5.
    QCOMPARE(reservado(*m_banco, 2, 13), 5);
}

void tst_telatransferencia::pickingDeOutroProduto()
{
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    // 01010102 is the picking address of the other product, so the scan is refused right at the
    // address field.
    escanear(m_tela->EdtEndereco, QStringLiteral("01010102"));
    QCOMPARE(ultimoErro(), QStringLiteral("Endereço de Picking inválido!!!\r01010102\r01010101"));
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
}

void tst_telatransferencia::produtoSemReserva()
{
    // Only Dipirona is reserved here, so product 1002 has no row in the grid.
    reservaColeta(*m_banco, 2, 13, 5);
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1002"));
    QCOMPARE(ultimoErro(), QStringLiteral("Produto não Disponível"));
    QVERIFY(m_tela->EdtProduto->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
}

// The grid was read before another terminal put the units away.
void tst_telatransferencia::reservaLevadaPorOutroTerminal()
{
    reservar();
    abrirTela();
    escanear(m_tela->EdtProduto, QStringLiteral("1001"));
    escanear(m_tela->CbLote, QString());
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    // Simulates another terminal taking units: the pallet reservation drops from 5 to 2 after the
    // screen read its grid.
    m_banco->executar(QStringLiteral("update tbEstoqueReserva set qtReservada = 2 where cdLote = 2 and cdEndereco = 13"));
    // 12 fit the balance the grid showed, but only 2 + 4 + 3 = 9 are now reserved, so the transfer
    // is refused with nothing written.
    escanear(m_tela->EdtQuant, QStringLiteral("12"));
    QCOMPARE(ultimoErro(), QStringLiteral("Quantidade Inválida!!!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(reservado(*m_banco, 2, 13), 2);
    QCOMPARE(reservado(*m_banco, 2, 0), 7);
    QCOMPARE(producao(*m_banco, 1, 2), 0);
    // The values stay for the operator to correct.
    QCOMPARE(m_tela->EdtQuant->text(), QStringLiteral("12"));
    // The timer stays off after the refusal, so a reload cannot wipe the values the operator is
    // correcting.
    QVERIFY(!m_tela->TmAtuaSaldo->isActive());
}

void tst_telatransferencia::recarregaSozinha()
{
    reservaColeta(*m_banco, 2, 13, 5);
    abrirTela();
    QCOMPARE(m_tela->CdsLoteEndeRep->recordCount(), 1);
    // The grid refreshes on its own every 30 seconds while the screen is idle.
    QCOMPARE(m_tela->TmAtuaSaldo->interval(), 30000);
    QVERIFY(m_tela->TmAtuaSaldo->isActive());
    reservaColeta(*m_banco, 3, 14, 10);
    // Shortens the interval so that the reload, which picks up the new reservation, happens within
    // QTRY's wait.
    m_tela->TmAtuaSaldo->setInterval(10);
    QTRY_COMPARE(m_tela->CdsLoteEndeRep->recordCount(), 2);
    // Both the lot grid and the product list are reloaded by the same timer tick.
    QCOMPARE(m_tela->CdsProdutoRep->recordCount(), 2);
}

void tst_telatransferencia::colunasDoPerfil()
{
    abrirTela();
    // The default profile hides the Saldo column; colunaDoCampo returns -1 for a field that has no
    // column.
    QCOMPARE(m_tela->DsLoteEndeRep->colunaDoCampo(u"Saldo"), -1);
    // The screen is closed and reopened because the columns are chosen from the profile only when
    // the screen opens.
    m_tela->close();
    m_janela->usuario->Perfil().setCodigo(1);
    abrirTela();
    QVERIFY(m_tela->DsLoteEndeRep->colunaDoCampo(u"Saldo") >= 0);
    QVERIFY(m_tela->DsLoteEndeRep->colunaDoCampo(u"CdProduto") >= 0);
}

QTEST_MAIN(tst_telatransferencia)
#include "tst_telatransferencia.moc"
