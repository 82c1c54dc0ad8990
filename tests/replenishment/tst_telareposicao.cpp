/*
 * Drives the collector replenishment screen TFrmReposicaoColetor through Qt Test and checks its
 * fields, focus, shown messages and database rows. For every test, init builds a test main window,
 * message recorder, platform and database fixture, then a new screen, and cleanup tears them down
 * in reverse order. Tests scan codes in the screen's own order: list code into EdtReposicao,
 * address into EdtEndereco, product into EdtProduto, and then quantities once focus reaches
 * EdtQtUnidade. Data-driven tests pair a _data method with the columns read by QFETCH. The state
 * shared across these steps is the open list, the recorded messages and the rows in tbReposicao,
 * tbReposicaoLote and tbReposicaoColeta.
 */
#include "fixturareposicao.h"

#include "escaneamento.h"

#include "frmreposicaocoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "reposicao.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace FixturaReposicao;

// Each private slot is a test run by QTEST_MAIN; init and cleanup run around every one,
// initTestCase once before all.
class tst_telareposicao : public QObject
{
    Q_OBJECT

private slots:
    // The Brazilian Portuguese default locale makes locale-dependent formatting match the
    // Portuguese expected texts.
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void criacao();
    void somenteListasDoColetor();
    void listaDeOutroOperadorRecusada();
    void listaSemRota();
    void listaRecusadaFicaSelecionada();
    void quantidadeDeUnidades_data();
    void quantidadeDeUnidades();
    void coletaCompleta();
    void enderecoDoPallet_data();
    void enderecoDoPallet();
    void produtoDeOutraLinha();
    void etiquetaGS1_data();
    void etiquetaGS1();
    void retomar_data();
    void retomar();
    void estoqueTomadoPorOutroTerminal();
    void quantidadeAcimaDoDisponivel();
    void lugarNaListaGravadoComOLote();
    void fecharExigeLogOut();
    void abrirComTab();
    void botaoSair();
    void corItem_data();
    void corItem();

private:
    // Opens a list by scanning its code into EdtReposicao; callers check through Reposicao()
    // whether it opened.
    void abrir(int codigo);
    // Address, then product, of the current line.
    void confirmar(const QString &endereco, const QString &produto);
    // Text of the last message the screen showed, whether an error or the finish notice.
    QString ultimoErro() const { return m_mensagens->ultimoTexto(); }

    // Holds the user the screen reads; criacao changes its profile and then builds a new screen.
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
    // Raw pointer to a screen created with new and closed, never deleted here; a test that sets it
    // to nullptr has already closed it.
    TFrmReposicaoColetor *m_tela = nullptr;
};

// User 5 carries the replenishment function and is the holder that opening a list records, as
// listaDeOutroOperadorRecusada checks.
void tst_telareposicao::init()
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(5, QStringLiteral("Ana Operadora"), {TFrmReposicaoColetor::FuncaoReposicao});
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // Installed before the screen is built so the screen finds it; cleanup uninstalls it before
    // the object is freed.
    TPlataforma::instalar(m_plataforma.get());
    m_banco = std::make_unique<TBancoTeste>();
    // The expectations below, such as list 1, addresses 13 and 14 and lots L1, L2 and P1, come
    // from rows this fixture writes.
    montar(*m_banco);
    m_tela = new TFrmReposicaoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
}

void tst_telareposicao::cleanup()
{
    if (m_tela) {
        // A list still open is left first, as the operator must.
        if (m_tela->Reposicao())
            m_tela->EdtEndereco->setText(QString::number(m_tela->Reposicao()->Codigo()));
        // Without leaving the list first, the close would be refused with "Efetue o LogOut" and
        // the window would stay, as fecharExigeLogOut shows.
        m_tela->close();
    }
    m_tela = nullptr;
    // Retried while events are processed; a screen still open here fails the test instead of
    // carrying into the next one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    // Uninstalled before m_plataforma is freed so no global pointer to a destroyed object remains.
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
}

void tst_telareposicao::abrir(int codigo)
{
    escanear(m_tela->EdtReposicao, QString::number(codigo));
}

void tst_telareposicao::confirmar(const QString &endereco, const QString &produto)
{
    escanear(m_tela->EdtEndereco, endereco);
    escanear(m_tela->EdtProduto, produto);
    // Focus reaching the units field is the sign that the product was accepted; QTRY_COMPARE waits
    // for the focus change.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtUnidade);
    // The quantity panel stays hidden until address and product both match the current line.
    QVERIFY(m_tela->PnlDigReposicao->isVisible());
}

void tst_telareposicao::criacao()
{
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Reposição em Picking"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->CodigoFuncao(), 76);
    QVERIFY(m_tela->EdtCdProduto->isHidden());
    // The fullest state, a list open with its quantity panel, fits the collector.
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    const QSize minimo = m_tela->layout()->minimumSize();
    // 273x260 is the bound the layout's minimum size must stay within; on failure the message
    // prints the actual size.
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
    // No message was raised, so every scan above was accepted.
    QVERIFY(m_mensagens->mostradas.isEmpty());
    // Profile 1 sees the product code.
    m_tela->EdtEndereco->setText(QStringLiteral("1"));
    // The close succeeds only because the list was left just before; the profile change takes
    // effect only in a screen built afterwards.
    m_tela->close();
    m_janela->usuario->Perfil().setCodigo(1);
    m_tela = new TFrmReposicaoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    QVERIFY(!m_tela->EdtCdProduto->isHidden());
}

void tst_telareposicao::somenteListasDoColetor()
{
    criarLista(*m_banco, 2, 1, 0);
    criarLista(*m_banco, 3, 2, 1, 8);
    criarLista(*m_banco, 4, 3);
    // The screen reads its lists when it is built, so it is rebuilt after the new lists are
    // inserted.
    m_tela->close();
    m_tela = new TFrmReposicaoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    QList<qlonglong> codigos;
    for (int i = 0; i < m_tela->CdsPesqReposicao->recordCount(); ++i)
        codigos.append(m_tela->CdsPesqReposicao->value(i, u"cdReposicao").toLongLong());
    // Only lists 3 and 1 are offered, in that order; lists 2 and 4 are left out by the screen.
    QCOMPARE(codigos, (QList<qlonglong>{3, 1}));
    QCOMPARE(m_tela->CdsPesqReposicao->value(1, u"Endereco").toString(), QStringLiteral("01.01.02.01"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
    // While no list is open, only the search tab is visible.
    QVERIFY(m_tela->PgcReposicao->isTabVisible(0));
    QVERIFY(!m_tela->PgcReposicao->isTabVisible(1));
    QVERIFY(!m_tela->PgcReposicao->isTabVisible(2));
}

void tst_telareposicao::listaDeOutroOperadorRecusada()
{
    // Operator 8 holds list 1, so user 5 is refused and the holder stays 8.
    m_banco->executar(QStringLiteral("update tbReposicao set CdUsuario = 8 where cdReposicao = 1"));
    abrir(1);
    QCOMPARE(ultimoErro(), QStringLiteral("Reposição em uso pelo Operador: 8"));
    QVERIFY(!m_tela->Reposicao());
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 8);

    // Freed by its holder, anyone opens it and it becomes theirs.
    m_banco->executar(QStringLiteral("update tbReposicao set CdUsuario = 0 where cdReposicao = 1"));
    m_tela->EdtReposicao->clear();
    abrir(1);
    QVERIFY(m_tela->Reposicao());
    // The freed list now belongs to user 5, set in init.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 5);
    QCOMPARE(m_tela->PgcReposicao->tabText(1), QStringLiteral("Reposição Nr: 1"));
}

void tst_telareposicao::listaSemRota()
{
    criarLista(*m_banco, 2);
    // List 2 gets a product line but no route, unlike the lists built with rotaPadrao.
    produtoLista(*m_banco, 2, 1001, 10);
    m_tela->close();
    m_tela = new TFrmReposicaoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    abrir(2);
    // A list with nothing for the collector is refused without being taken: its holder stays 0 and
    // the code field is emptied.
    QCOMPARE(ultimoErro(), QStringLiteral("Não há dados para coletor..."));
    QVERIFY(!m_tela->Reposicao());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 2")), 0);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
    QVERIFY(m_tela->EdtReposicao->text().isEmpty());
}

void tst_telareposicao::listaRecusadaFicaSelecionada()
{
    // 102 held by operator 2; 101 free.
    criarLista(*m_banco, 102, 1, 1, 2);
    // Both lists get a route, so the only reason to refuse 102 is its holder.
    rotaPadrao(*m_banco, 102);
    criarLista(*m_banco, 101);
    rotaPadrao(*m_banco, 101);
    m_tela->close();
    m_tela = new TFrmReposicaoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    abrir(102);
    QCOMPARE(ultimoErro(), QStringLiteral("Reposição em uso pelo Operador: 2"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
    // The refused code is kept and selected, unlike the emptied field of listaSemRota.
    QCOMPARE(m_tela->EdtReposicao->text(), QStringLiteral("102"));
    QCOMPARE(m_tela->EdtReposicao->selectedText(), QStringLiteral("102"));
    // The next scan replaces the refused code, not joined to it.
    abrir(101);
    QVERIFY(m_tela->Reposicao());
    QCOMPARE(m_tela->Reposicao()->Codigo(), 101);
    QCOMPARE(m_tela->PgcReposicao->tabText(1), QStringLiteral("Reposição Nr: 101"));
    // The one message is the refusal of 102; opening 101 raised none.
    QCOMPARE(m_mensagens->mostradas.size(), 1);
}

void tst_telareposicao::quantidadeDeUnidades_data()
{
    // Empty counts 0; a sign is read (and a negative count refused).
    ColunasQuantidade();
    LinhasQuantidade(true, true);
}

void tst_telareposicao::quantidadeDeUnidades()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    escanear(m_tela->EdtQtUnidade, texto);

    // A row is recorded only when it is accepted with a value above 0; every other row must end
    // with exactly one message and nothing written.
    if (aceita && valor > 0) {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimoErro()));
        // valor units are reserved for lot 1 at address 13, and the screen moves on to the next
        // line, lot L2.
        QCOMPARE(reservado(*m_banco, 1, 13), valor);
        QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L2"));
        return;
    }
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    // An empty entry gets the prompt to enter a quantity; any other refused text gets the
    // invalid-quantity message.
    QCOMPARE(ultimoErro(), texto.isEmpty() ? QStringLiteral("Informe a quantidade para Reposição")
                                           : QStringLiteral("Quantidade inválida!!!"));
    // Nothing recorded, the line still there, the refused text selected.
    QCOMPARE(reservado(*m_banco, 1, 13), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtUnidade);
    QCOMPARE(m_tela->EdtQtUnidade->text(), texto);
    QCOMPARE(m_tela->EdtQtUnidade->selectedText(), texto);
}

// The whole route: boxes and units, a passed line, the waiting area
// without address, and the finish.
void tst_telareposicao::coletaCompleta()
{
    abrir(1);
    QVERIFY(m_tela->Reposicao());
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbReposicao);
    QCOMPARE(m_tela->LblEndereco->text(), QStringLiteral("01.01.02.01"));
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    // For lot L1, stock available is 30 and the quantity to replenish is 24.
    QCOMPARE(m_tela->EdtEstoqDisp->text(), QStringLiteral("30"));
    QCOMPARE(m_tela->EdtQtRep->text(), QStringLiteral("24"));
    QCOMPARE(m_tela->EdtPicking->text(), QStringLiteral("A.01.01.01"));
    QCOMPARE(m_tela->CbTpEstoque->currentText(), QStringLiteral("Produção"));
    QVERIFY(!m_tela->PnlDigReposicao->isVisible());

    // 2 boxes of 12 and 3 units.
    confirmar(QStringLiteral("01010201"), QStringLiteral("7891000000011"));
    // Backtab moves from the units field back to the boxes field, so boxes are entered first.
    QTest::keyClick(m_tela->EdtQtUnidade, Qt::Key_Backtab);
    escanear(m_tela->EdtQtdCaixa, QStringLiteral("2"));
    escanear(m_tela->EdtQtUnidade, QStringLiteral("3"));
    // 2 boxes of 12 plus 3 units give 2*12+3 = 27, all reserved for lot 1 at address 13.
    QCOMPARE(reservado(*m_banco, 1, 13), 27);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtReposta from tbReposicaoLote where cdLote = 1")), 27);
    // Status is 2 once the first lot is recorded; it is 1 before, as quantidadeAcimaDoDisponivel
    // checks, and 3 at the finish.
    QCOMPARE(status(*m_banco, 1), 2);
    QCOMPARE(m_tela->CdsItens->asInteger(u"QtReposta"), 27);
    QCOMPARE(m_tela->CdsItens->asInteger(u"Diferenca"), 33);

    // Same pallet, next lot: the address scanned again replaces the old one.
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L2"));
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    // A count of 0 records no lot row and reserves nothing, yet still moves on to P1 at the next
    // address.
    escanear(m_tela->EdtQtUnidade, QStringLiteral("0"));
    QCOMPARE(reservado(*m_banco, 2, 13), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 1);
    // The place in the list is saved as product and address joined by '|', here product 1001 at
    // address 13.
    QCOMPARE(m_banco->escalar(QStringLiteral("select CdProduto || '|' || CdEndereco from tbReposicao where cdReposicao = 1"))
                 .toString(),
             QStringLiteral("1001|13"));

    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("P1"));
    confirmar(QStringLiteral("01010202"), QStringLiteral("7891000000028"));
    escanear(m_tela->EdtQtUnidade, QStringLiteral("5"));
    // Lot 3, shown as P1, is reserved at address 14.
    QCOMPARE(reservado(*m_banco, 3, 14), 5);

    // The waiting area: Enter on the empty address.
    QCOMPARE(m_tela->LblEndereco->text(), QStringLiteral("Área de Espera"));
    QCOMPARE(m_tela->CbTpEstoque->currentText(), QStringLiteral("Área de Espera"));
    QCOMPARE(m_tela->EdtEstoqDisp->text(), QStringLiteral("40"));
    // An empty address is accepted on the waiting-area line; enderecoDoPallet refuses it on a
    // pallet line.
    confirmar(QString(), QStringLiteral("1001"));
    escanear(m_tela->EdtQtUnidade, QStringLiteral("4"));
    // Waiting-area reservations use address 0, while the collection row stores 9999.
    QCOMPARE(reservado(*m_banco, 2, 0), 4);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select QtAtendida from tbReposicaoColeta where CdEndereco = 9999")), 4);

    // Recording the last line finishes the list with no further scan, and the finish notice is the
    // only message of the whole run.
    QCOMPARE(ultimoErro(), QStringLiteral("Coleta Nr 1 Finalizada!!!"));
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QCOMPARE(status(*m_banco, 1), 3);
    // One history row is written under function 77 for list 1.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 77 and cdRegistro = 1")), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 0);
    QVERIFY(!m_tela->Reposicao());
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
    // The finished list drops out of the search, which held only list 1 here.
    QVERIFY(m_tela->CdsPesqReposicao->isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
}

void tst_telareposicao::enderecoDoPallet_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("o da linha") << "01010201" << true;
    // The letter form a010201 is accepted as the same address as 01010201.
    QTest::newRow("com a letra da rua") << "a010201" << true;
    QTest::newRow("outro pallet") << "01010202" << false;
    QTest::newRow("vazio") << "" << false;
    // The waiting area's address is refused on a pallet line.
    QTest::newRow("area de espera") << "99999999" << false;
}

void tst_telareposicao::enderecoDoPallet()
{
    QFETCH(QString, endereco);
    QFETCH(bool, aceito);
    abrir(1);
    escanear(m_tela->EdtEndereco, endereco);
    if (aceito) {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
        QVERIFY(m_mensagens->mostradas.isEmpty());
        return;
    }
    QCOMPARE(ultimoErro(), QStringLiteral("Endereço inválido!!!"));
    // A refused address is cleared rather than kept selected, unlike a refused quantity.
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    QVERIFY(!m_tela->PnlDigReposicao->isVisible());
}

void tst_telareposicao::produtoDeOutraLinha()
{
    abrir(1);
    escanear(m_tela->EdtEndereco, QStringLiteral("01010201"));
    // This EAN belongs to the P1 line at 01010202 in coletaCompleta, not to the current L1 line.
    escanear(m_tela->EdtProduto, QStringLiteral("7891000000028"));
    QCOMPARE(ultimoErro(), QStringLiteral("Produto inválido!!!"));
    QVERIFY(m_tela->EdtProduto->text().isEmpty());
    QVERIFY(!m_tela->PnlDigReposicao->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
}

// Reopening goes on after where the operator stopped, and never offers a
// line already recorded.
void tst_telareposicao::etiquetaGS1_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addRow("plain EAN, as before") << QStringLiteral("7891000000011") << true << QStringList();
    QTest::addRow("label of the line's lot, Ctrl+] as separator")
        << QStringLiteral("]d2010789100000001410L1\x1d" "17270110") << true << QStringList();
    // The GTIN-14 registered for 1001 with 12 in etiquetaGS1 matches the line's product.
    QTest::addRow("case GTIN-14 of the line's product")
        << QStringLiteral("(01)17891000000011(10)L1") << true << QStringList();
    // A differing expiry only warns; the scan is still accepted.
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270131(10)L1") << true
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L1 traz a validade 31/01/2027; "
                                      "a cadastrada é 10/01/2027.")};
    QTest::addRow("label of another lot")
        << QStringLiteral("(01)07891000000014(10)L2") << false
        << QStringList{QStringLiteral("Lote inválido!!!\rA etiqueta é do lote L2; a coleta é do lote L1.")};
    // The lot matches, but the product is refused.
    QTest::addRow("label of another product")
        << QStringLiteral("(01)07891000000021(10)L1") << false << QStringList{QStringLiteral("Produto inválido!!!")};
    // No separator at all: the lot runs to the end, and the line's lot
    // refuses what a lost separator glued to it.
    QTest::addRow("lot glued to the expiry, separators lost")
        << QStringLiteral("010789100000001410L117270110") << false
        << QStringList{QStringLiteral("Lote inválido!!!\rA etiqueta é do lote L117270110; a coleta é do lote L1.")};
}

// The line names product and lot: a label must name both; the collection
// then goes on as after a plain EAN.
void tst_telareposicao::etiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(bool, aceita);
    QFETCH(QStringList, mensagens);
    // Extra codes: a 14-digit EAN of 1001, a GTIN-14 of 1001 with 12, and an EAN of 1002 for the
    // wrong-product row.
    CatalogoTeste::criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    CatalogoTeste::criarEAN(*m_banco, 10, 1001, QStringLiteral("17891000000011"), 12);
    CatalogoTeste::criarEAN(*m_banco, 11, 1002, QStringLiteral("7891000000021"));
    abrir(1);
    escanear(m_tela->EdtEndereco, QStringLiteral("01010201"));
    EscanearNoFoco(m_tela->EdtProduto, leitura);
    QStringList textos;
    for (const TMensagemMostrada &m : m_mensagens->mostradas)
        textos.append(m.texto);
    // The messages shown must equal the row's list in order; the only accepted row with a message
    // is the expiry warning.
    QCOMPARE(textos, mensagens);
    if (!aceita) {
        QVERIFY(!m_tela->PnlDigReposicao->isVisible());
        // A refused label leaves focus on the product field, with the quantity panel hidden.
        QCOMPARE(QApplication::focusWidget(), m_tela->EdtProduto);
        return;
    }
    // The warning is cleared so the quantity step can require no message at all.
    m_mensagens->mostradas.clear();
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtUnidade);
    QVERIFY(m_tela->PnlDigReposicao->isVisible());
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    // 24 units, the quantity to replenish for L1, proceed as after a plain EAN.
    escanear(m_tela->EdtQtUnidade, QStringLiteral("24"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimoErro()));
    QCOMPARE(reservado(*m_banco, 1, 13), 24);
}

void tst_telareposicao::retomar_data()
{
    QTest::addColumn<int>("enderecoSalvo");
    QTest::addColumn<QList<int>>("lotesGravados");  // lots recorded at 01010201
    QTest::addColumn<QString>("lote");               // the line offered; empty: none
    // Lot 1 already done at address 13, so resuming offers L2.
    QTest::newRow("depois do primeiro lote") << 13 << QList<int>{1} << "L2";
    // Both pallet lots already done, so resuming moves on to P1 at the next address.
    QTest::newRow("dois lotes do pallet gravados") << 13 << QList<int>{1, 2} << "P1";
    // A saved place that is not a line still resumes after the recorded lot 1.
    QTest::newRow("posicao nao encontrada") << 14 << QList<int>{1} << "L2";
    // With no saved place, resuming starts at the first line, L1.
    QTest::newRow("sem posicao") << 0 << QList<int>{} << "L1";
    // Saved on the last line, the waiting area at 9999, so nothing follows and the list is refused
    // as done and freed.
    QTest::newRow("ultima linha") << 9999 << QList<int>{} << "";
}

void tst_telareposicao::retomar()
{
    QFETCH(int, enderecoSalvo);
    QFETCH(QList<int>, lotesGravados);
    QFETCH(QString, lote);
    // Position of product 1001 (for 01010202 the saved line does not exist).
    m_banco->executar(QStringLiteral("update tbReposicao set cdReposicaoStatus = 2, CdProduto = :p, CdEndereco = :e "
                                     "where cdReposicao = 1"),
                      {enderecoSalvo == 0 ? 0 : 1001, enderecoSalvo});
    // QtAtendida 3 marks lot l as already collected at address 13.
    for (int l : lotesGravados)
        m_banco->executar(QStringLiteral("update tbReposicaoColeta set QtAtendida = 3 where CdEndereco = 13 and CdLote = :l"), {l});
    abrir(1);
    if (lote.isEmpty()) {
        QCOMPARE(ultimoErro(), QStringLiteral("Todos os itens já foram reposto..."));
        QVERIFY(!m_tela->Reposicao());
        QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 0);
        return;
    }
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QCOMPARE(m_tela->EdtLote->text(), lote);
    // Resuming lands on the address step with the offered lot shown.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
}

// Another terminal reserved the units after the route was read.
void tst_telareposicao::estoqueTomadoPorOutroTerminal()
{
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    // 25 of the 30 units of lot 1 at address 13 are reserved elsewhere, which leaves 5.
    reservaColeta(*m_banco, 1, 13, 25);
    escanear(m_tela->EdtQtUnidade, QStringLiteral("6"));
    // The message is built from stock 30, reserved 25 and available 5; the next check pins the
    // header it must start with.
    QCOMPARE(ultimoErro(), TReposicao::MensagemIndisponivel(30, 25, 5));
    QVERIFY(ultimoErro().startsWith(QStringLiteral("Estoque Indisponível:\r\n\r\n   Estoque: 30\r\n Reservada: 25\r\n")));
    // Both quantity fields are cleared after this refusal, unlike an invalid entry, which stays
    // selected.
    QVERIFY(m_tela->EdtQtUnidade->text().isEmpty());
    QVERIFY(m_tela->EdtQtdCaixa->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtUnidade);
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    // What is left is still taken.
    escanear(m_tela->EdtQtUnidade, QStringLiteral("5"));
    // The 5 left plus the other terminal's 25 make the 30 reserved.
    QCOMPARE(reservado(*m_banco, 1, 13), 30);
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L2"));
}

void tst_telareposicao::quantidadeAcimaDoDisponivel()
{
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    // 31 exceeds the 30 available for L1.
    escanear(m_tela->EdtQtUnidade, QStringLiteral("31"));
    QCOMPARE(ultimoErro(), QStringLiteral("Quantidade(31) para coleta inválida!!!"));
    m_tela->EdtQtUnidade->clear();
    // 10000 is above the 9999 ceiling, a separate check with its own message.
    escanear(m_tela->EdtQtUnidade, QStringLiteral("10000"));
    QCOMPARE(ultimoErro(), QStringLiteral("Quantidade inválida! Máxima permitida: 9999"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    // Status stays 1 because nothing was recorded.
    QCOMPARE(status(*m_banco, 1), 1);
}

void tst_telareposicao::lugarNaListaGravadoComOLote()
{
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    // The operator's place in the list cannot be written: nothing is.
    m_banco->recusarAtualizacao(QStringLiteral("tbReposicao"),
                                QStringLiteral("COALESCE(NEW.CdProduto, 0) <> COALESCE(OLD.CdProduto, 0)"));
    escanear(m_tela->EdtQtUnidade, QStringLiteral("5"));
    // Only the presence of an error is checked, not its text.
    QVERIFY(!ultimoErro().isEmpty());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    QCOMPARE(reservado(*m_banco, 1, 13), 0);
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    // The same scan again, once it can be written, is taken once.
    m_banco->aceitarAtualizacao(QStringLiteral("tbReposicao"));
    m_tela->EdtQtUnidade->clear();
    escanear(m_tela->EdtQtUnidade, QStringLiteral("5"));
    // The sum is 5, not 10: the failed attempt left nothing behind to be counted again.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select sum(qtReposta) from tbReposicaoLote")), 5);
    QCOMPARE(reservado(*m_banco, 1, 13), 5);
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L2"));
}

void tst_telareposicao::fecharExigeLogOut()
{
    abrir(1);
    // Closing with a list open is refused, so the window stays and focus returns to the address
    // field.
    m_tela->close();
    QVERIFY(m_tela->isVisible());
    QCOMPARE(ultimoErro(), QStringLiteral("Efetue o LogOut"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
    // The list's own code scanned leaves it, free for anyone.
    escanear(m_tela->EdtEndereco, QStringLiteral("1"));
    QTRY_VERIFY(!m_tela->Reposicao());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 0);
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);

    // Left while the list cannot be freed: the screen leaves it all the
    // same, and says so.
    abrir(1);
    // Only the update that frees the holder, setting CdUsuario to 0, is made to fail now.
    m_banco->recusarAtualizacao(QStringLiteral("tbReposicao"), QStringLiteral("NEW.CdUsuario = 0"));
    escanear(m_tela->EdtEndereco, QStringLiteral("1"));
    QTRY_VERIFY(!m_tela->Reposicao());
    QVERIFY(ultimoErro().contains(MsgAtualizacaoRecusada));
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
    // The holder stays set in the database even though the screen left the list.
    QVERIFY(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")) != 0);
    // Restored so the refusal does not outlast this test.
    m_banco->aceitarAtualizacao(QStringLiteral("tbReposicao"));
}

void tst_telareposicao::abrirComTab()
{
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
    QTest::keyClicks(m_tela->EdtReposicao, QStringLiteral("1"));
    // Pressing Tab after typing the code also opens the list, as a scan does.
    QTest::keyClick(m_tela->EdtReposicao, Qt::Key_Tab);
    QTRY_VERIFY(m_tela->Reposicao());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndereco);
}

void tst_telareposicao::botaoSair()
{
    abrir(1);
    confirmar(QStringLiteral("01010201"), QStringLiteral("1001"));
    // BtnSair leaves the list without recording the confirmed line: no lot row, holder freed and
    // no message.
    QTest::mouseClick(m_tela->BtnSair, Qt::LeftButton);
    QVERIFY(!m_tela->Reposicao());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    QCOMPARE(m_tela->PgcReposicao->currentWidget(), m_tela->TbPesquisa);
    QVERIFY(m_tela->EdtEndereco->text().isEmpty());
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtReposicao);
    // Closing now needs no log-out.
    m_tela->close();
    // Already closed, so cleanup skips leaving and closing.
    m_tela = nullptr;
}

void tst_telareposicao::corItem_data()
{
    QTest::addColumn<QString>("picking");
    QTest::addColumn<int>("reposta");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QColor>("fundo");
    QTest::addColumn<QColor>("texto");
    // An invalid QColor stands for no background colour.
    const QColor nenhum;
    // 12 is requested on every row; a reposta of 0, 5 or 12 gives no, partial or complete service.
    QTest::newRow("nao atendido") << "01010101" << 0 << "nmProduto" << nenhum << QColor(Qt::black);
    QTest::newRow("parcial") << "01010101" << 5 << "nmProduto" << QColor(255, 255, 168) << QColor(Qt::black);
    // On a partial line, the Diferenca field gets red text.
    QTest::newRow("diferenca parcial") << "01010101" << 5 << "Diferenca" << QColor(255, 255, 168) << QColor(Qt::red);
    QTest::newRow("atendido") << "01010101" << 12 << "Diferenca" << QColor(174, 255, 174) << QColor(Qt::black);
    // An empty picking address gives dark red text.
    QTest::newRow("sem picking") << "" << 0 << "nmProduto" << nenhum << QColor(128, 0, 0);
}

void tst_telareposicao::corItem()
{
    QFETCH(QString, picking);
    QFETCH(int, reposta);
    QFETCH(QString, campo);
    QFETCH(QColor, fundo);
    QFETCH(QColor, texto);
    TMemTable t;
    // Diferenca is requested minus replenished, floored at 0: 12 - 5 = 7 and 12 - 12 = 0.
    t.adicionarCampoCalculado({QStringLiteral("Diferenca"), TTipoCampo::Inteiro}, [](const TMemRow &l) -> QVariant {
        const qlonglong d = l.asInteger(u"qtSolicitada") - l.asInteger(u"QtReposta");
        return d > 0 ? d : 0;
    });
    TDataPacket p({{QStringLiteral("EnderecoDestino"), TTipoCampo::Texto},
                   {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro},
                   {QStringLiteral("QtReposta"), TTipoCampo::Inteiro}});
    p.adicionarLinha({picking, qlonglong(12), qlonglong(reposta)});
    t.carregar(p);
    // CorItem is called on the class with only the row and a field name, so no screen is built.
    const TCores c = TFrmReposicaoColetor::CorItem(t.linha(0), campo);
    QCOMPARE(c.fundo, fundo);
    QCOMPARE(c.texto, texto);
}

// Creates the QApplication the widget tests need and runs every private slot.
QTEST_MAIN(tst_telareposicao)
#include "tst_telareposicao.moc"
