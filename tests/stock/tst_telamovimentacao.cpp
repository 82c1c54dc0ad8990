/*
 * Drives the stock-movement collector screen, TFrmMovimentacaoColetor, through each of its modes
 * and checks what it shows and what it writes to the test database. Each test builds a TCena,
 * which seeds the database through montar, fixes the clock and signs in user 7, and then opens the
 * screen in one mode. digitar then plays scans into the fields. TMensagensRoteiro records every
 * message and hands back the answers the test queued. It can also run a hook while a question is
 * open, which lets a test change the database or a field in the middle of a move. Results are read
 * back from labels, from the focus, from message texts and from the stock tables through the small
 * query helpers.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmmovimentacaocoletor.h"
#include "memtable.h"
#include "movimentacao.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace CatalogoTeste;

// Registers TResposta with Qt's meta-type system so a value of that type can be held in a
// QVariant.
Q_DECLARE_METATYPE(TResposta)

namespace {

// Pallets 101 "01010201", 102 "01010202", 103 "01010203" (empty), 104
// "01010204" (blocked); flowracks 201 "01010101" (picking of 1000), 202
// "01010102" (picking of 2000), 203 "01010103" (free, empty); the waiting
// area 9999 "99999999".
// Product 1000 "Dipirona 500mg": lots 1 "L1" (10 at 101, 6 at 201), 2 "L2"
// (8 at 102, 4 at 201), 5 "L'3" (3 at 101, a name with a quote), 6 "L0"
// (20 waiting, 5 of them reserved without address, earliest expiry).
// Product 2000 "Paracetamol 750mg": lot 3 "P1" (5 at 101, 12 at 202).
// Product 3000 "Ibuprofeno 400mg": lot 4 "I1", no picking address.
void montar(TBancoTeste &b, const QString &buscarEspera)
{
    // The base comes first, and the addresses, products, lots and stock below are added on top of
    // it.
    criarBase(b);
    // Pallets 101 to 104 are created with 2 as the fourth argument and flowracks 201 to 203 with
    // 1.
    criarEndereco(b, 101, QStringLiteral("01010201"), 2);
    criarEndereco(b, 102, QStringLiteral("01010202"), 2);
    criarEndereco(b, 103, QStringLiteral("01010203"), 2);
    // Only 104 gets the two extra arguments, and it is the pallet the tests expect to be refused
    // as blocked.
    criarEndereco(b, 104, QStringLiteral("01010204"), 2, 1, 1);
    criarEndereco(b, 201, QStringLiteral("01010101"), 1);
    criarEndereco(b, 202, QStringLiteral("01010102"), 1);
    criarEndereco(b, 203, QStringLiteral("01010103"), 1);
    // The last argument is the picking address: 201 for 1000 and 202 for 2000. For 3000 it is 0,
    // and the cross-docking tests then show that product as "SEM ENDEREÇO".
    criarProduto(b, 1000, QStringLiteral("Dipirona 500mg"), 1, 201);
    criarProduto(b, 2000, QStringLiteral("Paracetamol 750mg"), 1, 202);
    criarProduto(b, 3000, QStringLiteral("Ibuprofeno 400mg"), 1, 0);
    // The only EAN in the set-up. Scanning 7891058010010 in a product field finds 1000.
    criarEAN(b, 1, 1000, QStringLiteral("7891058010010"), 1, true);
    // The second date is the expiry, shown for L1 as "Dt. Venc.: 10/01/2027".
    criarLote(b, 1, 1000, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(b, 2, 1000, QStringLiteral("L2"), QDate(2025, 6, 10), QDate(2028, 1, 10));
    // P1 and I1 get no dates.
    criarLote(b, 3, 2000, QStringLiteral("P1"));
    criarLote(b, 4, 3000, QStringLiteral("I1"));
    // The quote in the lot name reaches the SQL and the confirmation text, as loteComAspasMovido
    // and palletInteiroMoveTodasAsLinhas check.
    criarLote(b, 5, 1000, QStringLiteral("L'3"), QDate(2025, 3, 10), QDate(2027, 6, 10));
    // L0 expires first (01/12/2026), which is why it heads the waiting lots and why the clock in
    // TCena sits just before that date.
    criarLote(b, 6, 1000, QStringLiteral("L0"), QDate(2024, 12, 1), QDate(2026, 12, 1));
    // Rows are address, lot, quantity. 101 ends up with three rows (lots 1, 3 and 5), which is
    // what the whole-pallet tests count.
    estoqueProducao(b, 101, 1, 10);
    estoqueProducao(b, 101, 3, 5);
    estoqueProducao(b, 101, 5, 3);
    estoqueProducao(b, 102, 2, 8);
    // Flowrack 201 gets 6 of L1 and 4 of L2, a picking total of 10, which the screen shows as
    // lblZerado and moves whole in flowrackMoveEMudaOPicking.
    estoqueProducao(b, 201, 1, 6);
    estoqueProducao(b, 201, 2, 4);
    estoqueProducao(b, 202, 3, 12);
    // 20 units of L0 go to the waiting area, not to a production address.
    estoqueEspera(b, 6, 20);
    // With address 0 this is the reservation without address. It leaves 15 of L0's 20 free, the
    // figure the storage, proposal and query tests expect.
    reserva(b, 1, 0, 6, 5);
    // The first parameter turns on the stock label of the storage page. The second takes the
    // scenario's value through a bound :v, so each data row of palletPropostoConformeParametro can
    // run with its own setting.
    b.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                              "(911, 'ArmazenagemVisualizarEstoque', '1'), (912, 'saiBuscarAreaEspera', :v)"),
               {buscarEspera});
}

// The quantity one lot holds at one production address.
qlonglong producao(TBancoTeste &b, int endereco, int lote)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = :e and cdLote = :l"),
                   {endereco, lote});
}
// Counts rows instead of summing them, so tests can tell an emptied address from one that still
// holds lots.
qlonglong linhasProducao(TBancoTeste &b, int endereco)
{
    return inteiro(b, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco = :e"), {endereco});
}
// Reads the waiting-area quantity of one lot, reserved units included: L0 reads 20, not 15.
qlonglong espera(TBancoTeste &b, int lote)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = :l"), {lote});
}
// Reads the cross-docking quantity of one lot.
qlonglong cross(TBancoTeste &b, int lote)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueCrossDocking where cdLote = :l"), {lote});
}
// The argument is pasted after "from", so a test can pass a table name followed by a where clause,
// as crossDockingLoteInteiro does with "tbEstoqueCrossDocking where cdLote = 2".
qlonglong contar(TBancoTeste &b, const QString &tabela)
{
    return inteiro(b, QStringLiteral("select count(*) from ") + tabela);
}

// Types as a scanner does: the text, then Enter.
void digitar(QWidget *campo, const QString &texto)
{
    // The field takes the focus first, so code that checks or moves the focus sees what a real
    // scan would leave behind.
    campo->setFocus(Qt::OtherFocusReason);
    // keyClicks adds to whatever the field already holds. Tests clear or select a field first
    // whenever they need its old text replaced.
    QTest::keyClicks(campo, texto);
    // Return ends the scan. The tests expect the field's check, and any move of the focus, to
    // follow this key.
    QTest::keyClick(campo, Qt::Key_Return);
}

// Reads a file the screen wrote in the working folder, as UTF-8.
QString ler(const QString &caminho)
{
    QFile f(caminho);
    // A missing or unreadable file gives an empty string, so a later contains() check fails
    // instead of the read stopping the test.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Answers the confirmation question and may act while it is shown.
class TMensagensRoteiro : public TMensagensTeste
{
public:
    // A message with only an Ok button is a notice. Any other set of buttons is a question, and
    // only a question runs the hook.
    TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes) override
    {
        // The hook runs before the base class produces the answer, so whatever it changes is in
        // place when the screen acts on that answer.
        if (botoes != TBotoes::Ok && aoPerguntar)
            aoPerguntar();
        return TMensagensTeste::mostrar(titulo, texto, icone, botoes);
    }
    // Empty unless a test sets it. A test that wants it to fire only once clears it from inside,
    // as outroTerminalLevouAntesDeGravar does.
    std::function<void()> aoPerguntar;
};

// The text every successful move ends with. Tests compare it against the last message.
const QString Sucesso = QStringLiteral("Movimentação realizada com sucesso!");

} // namespace

// One test's world: machine, main window, boxes, database and the screen.
struct TCena
{
    // The default "1" becomes the value of the saiBuscarAreaEspera parameter in montar.
    explicit TCena(const QString &buscarEspera = QStringLiteral("1"))
    {
        // Before L0 expires (01/12/2026): no lot of the set-up has expired.
        plataforma.relogio = QDateTime(QDate(2026, 11, 15), QTime(10, 0));
        // The clock is set before the database is filled.
        montar(banco, buscarEspera);
        // User 7, whose name holds a quote, with 65 in the list. The tests expect 7 in
        // tbMovimentacao.cdUsuario, 65 from CodigoFuncao, and the name doubled as 'D''Ávila' in
        // the SQL file.
        janela.usuario = UsuarioTeste(7, QStringLiteral("D'Ávila"), {65});
    }
    // The body runs before any member is destroyed, so the screen closes while the database,
    // messages and platform still exist.
    ~TCena()
    {
        // QPointer turns null when the widget is deleted elsewhere, so a screen the test already
        // deleted, as abreSemModoEPreparaAsEntradasDoMenu does, is not deleted twice.
        if (tela) {
            tela->close();
            delete tela.data();
        }
    }
    // Each call makes a new screen. With modo set to -1 no mode is selected and the list stays at
    // index -1.
    TFrmMovimentacaoColetor *abrir(int modo)
    {
        tela = new TFrmMovimentacaoColetor;
        // The stock face is shown before the screen is made active and before a mode is chosen.
        tela->MostrarFaceEstoque();
        MostrarAtiva(*tela);
        if (modo >= 0)
            tela->SelecionarTipoMovimentacao(modo);
        return tela;
    }
    // The message texts in the order they were shown, so last() is the most recent one.
    QStringList textos() const
    {
        QStringList t;
        for (const TMensagemMostrada &m : mensagens.mostradas)
            t.append(m.texto);
        return t;
    }

    // Clock, working folder, debugger flag, beeps and sounds of the test platform, which the tests
    // set and read.
    TPlataformaTeste plataforma;
    TJanelaPrincipalTeste janela;
    // Messages and queued answers, with the hook for questions.
    TMensagensRoteiro mensagens;
    TBancoTeste banco;
    // Holds the open screen, or null once it has been deleted.
    QPointer<TFrmMovimentacaoColetor> tela;
};

// QtTest runs the private slots in their declared order. Each _data slot supplies the rows for the
// slot with the same name without the suffix.
class tst_telamovimentacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // COLETOR_EXIGIR_BANCO runs once, before any test.
        COLETOR_EXIGIR_BANCO();
        // The expected texts use Brazilian formats, such as 10/01/2027 for 10 January 2027.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    // Waits until every top-level widget is gone. A test that leaves a window open fails here, not
    // in the next test.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void abreSemModoEPreparaAsEntradasDoMenu();
    void palletParaPalletNaAreaDeEspera();
    void outroTerminalLevouAntesDeGravar();
    void palletInteiroComReservaRecusado();
    void produtoTrocadoEsqueceOsLotesDoAnterior();
    void origemAreaDeEsperaRecusada();
    void palletPropostoConformeParametro_data();
    void palletPropostoConformeParametro();
    void respostaNaoNaoMove();
    void segundaValidacaoInterrompeSemGravar();
    void palletComOutroLoteRecusado();
    void armazenagemDestinoRecusado_data();
    void armazenagemDestinoRecusado();
    void armazenagemGuardaLoteDaEspera();
    void armazenagemRecusadaSelecionaOProduto();
    void armazenagemPorCodigoOuEAN_data();
    void armazenagemPorCodigoOuEAN();
    void loteVencidoPorDestino_data();
    void loteVencidoPorDestino();
    void loteVencidoNoPalletInteiro();
    void armazenagemQuantidade_data();
    void armazenagemQuantidade();
    void palletInteiroEmPalletOcupadoRecusado();
    void palletInteiroMoveTodasAsLinhas();
    void arquivoDeComandosNuncaImpedeAMovimentacao();
    void flowrackComLoteReservadoRecusado_data();
    void flowrackComLoteReservadoRecusado();
    void flowrackMoveEMudaOPicking();
    void flowrackDestinoDeOutroProdutoRecusado();
    void crossDockingLoteInteiro();
    void crossDockingOfereceLivreERechecaNaGravacao();
    void crossDockingParaAreaDeEspera();
    void crossDockingSemEstoque();
    void valoresComAspasOuSqlSaoTexto_data();
    void valoresComAspasOuSqlSaoTexto();
    void loteComAspasMovido();
    void realocacaoDePallet();
    void realocacaoDeFlowrack();
    void arquivosSobDepurador();
    void consultaDaAreaDeEspera();
};

void tst_telamovimentacao::abreSemModoEPreparaAsEntradasDoMenu()
{
    TCena c;
    // Opened with -1, so no mode is chosen and every page stays in its opening state.
    auto *t = c.abrir(-1);
    QCOMPARE(t->windowTitle(), QStringLiteral("Movimentação Interna de Estoque"));
    QCOMPARE(t->CodigoFuncao(), 65);
    QCOMPARE(t->Atalhos(), QList<TAtalhos>{aFechar});
    // Seven modes. The query of the waiting area is the last one, at index 6.
    QCOMPARE(t->cbbTipoMovimentacao->count(), 7);
    QCOMPARE(t->cbbTipoMovimentacao->itemText(6), QStringLiteral("Consultar Estoque Área de Espera"));
    QCOMPARE(t->cbbTipoMovimentacao->currentIndex(), -1);
    QVERIFY(!t->TbPalletFlowrack->isVisible());
    QVERIFY(t->lblEstoque->isVisibleTo(t->TbArmazenagem));
    // The screen has to fit within 273 by 280.
    QVERIFY(t->width() <= 273 && t->height() <= 280);

    // "Mudança: Flowrack <-> Flowrack".
    t->DesabilitarTipoMovimentacao();
    t->IniciarMudancaFlowrack();
    QVERIFY(t->TbFlowracFlowrack->isVisible());
    // Opening the flowrack change puts the focus on its origin, ready for the first scan.
    QCOMPARE(QApplication::focusWidget(), t->edtFFOrigem);
    QVERIFY(t->Label3->text().isEmpty());
    QVERIFY(!t->edtFFCodProduto->isVisible());
    QVERIFY(!t->edtFFLote->isVisible());
    QVERIFY(!t->edtFFQtdMovimentada->isVisible());
    QVERIFY(!t->lblFFProduto->isVisible());
    // "Mudança: Pallet <-> Pallet".
    t->IniciarMudancaPallet();
    QVERIFY(t->TbPalletInteiro->isVisible());
    QCOMPARE(QApplication::focusWidget(), t->edtPIOrigem);
    QVERIFY(t->Label2->text().isEmpty());
    // "CrossDocking".
    t->MostrarFaceCrossDocking();
    QVERIFY(!t->PgcMovimentacao->isVisible());
    QVERIFY(!t->cbbTipoMovimentacao->isVisible());
    QVERIFY(t->PageControl1->isVisible());
    t->PreencherFaceCrossDocking();
    QCOMPARE(t->PageControl1->tabText(0), QStringLiteral("Retirar do CrossDocking"));
    // Only the withdrawal tab is visible after filling the face.
    QVERIFY(!t->PageControl1->isTabVisible(1));
    // Closing enables the mode list again.
    QVERIFY(!t->cbbTipoMovimentacao->isEnabled());
    t->close();
    // Closing the screen is what enables the mode list again.
    QVERIFY(t->cbbTipoMovimentacao->isEnabled());
    // Deleted here, so the QPointer in TCena is null and its destructor skips it.
    delete t;
    // None of these entries showed a message.
    QVERIFY(c.mensagens.mostradas.isEmpty());

    // The stock label hidden by the parameter.
    c.banco.executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = 'ArmazenagemVisualizarEstoque'"));
    t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    QVERIFY(!t->lblEstoque->isVisible());
}

void tst_telamovimentacao::palletParaPalletNaAreaDeEspera()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    // The answer is queued before any scan, because the question only comes with the destination
    // scan.
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->EdtOrigemMov, QStringLiteral("01010201"));
    // The origin pallet is already chosen, and the product scan fills the product, picking address
    // and lot fields.
    digitar(t->edtPPCodProduto, QStringLiteral("1000"));
    QCOMPARE(t->lblPPProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(t->lblPPEndereco->text(), QStringLiteral("Endereço: A.01.01.01"));
    // The latest expiry first.
    QCOMPARE(t->edtPPLote->text(), QStringLiteral("L'3"));
    // Arriving by Enter selects the field: a scan replaces what it holds.
    digitar(t->edtPPLote, QStringLiteral("L9"));
    // A refused lot keeps its text in the field.
    QCOMPARE(t->edtPPLote->text(), QStringLiteral("L9"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Lote inválido!\rO lote informado não existe no endereço de origem.")});
    // Cleared by hand, because the next keys would otherwise be added after "L9".
    t->edtPPLote->clear();
    digitar(t->edtPPLote, QStringLiteral("L1"));
    QCOMPARE(t->lblPPDtVencimento->text(), QStringLiteral("Dt. Venc.: 10/01/2027"));
    // The free stock of L1 at pallet 101.
    QCOMPARE(t->lblPPEstoque->text(), QStringLiteral("10"));
    // 11 is more than the 10 there, so it is refused and the field is emptied.
    digitar(t->edtPPQtdMovimentada, QStringLiteral("11"));
    QCOMPARE(c.textos().last(),
             QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade disponível"));
    QVERIFY(t->edtPPQtdMovimentada->text().isEmpty());
    digitar(t->edtPPQtdMovimentada, QStringLiteral("4"));
    // The destination is the waiting area's code, 99999999.
    digitar(t->EdtDestinoMov, QStringLiteral("99999999"));

    // Four messages: the lot error, the quantity error, the question and the success.
    QCOMPARE(c.mensagens.mostradas.size(), 4);
    QCOMPARE(c.mensagens.mostradas[2].titulo, QStringLiteral("Confirmação"));
    QCOMPARE(c.mensagens.mostradas[2].texto,
             QStringLiteral("Confirmar movimentação?\r\rProduto: Dipirona 500mg\rLote: L1\r"
                            "End. Origem: 01.01.02.01\rEnd. Destino: Área de Espera\rQuantidade: 4"));
    QCOMPARE(c.mensagens.mostradas[3].titulo, QStringLiteral("Sucesso"));
    QCOMPARE(c.mensagens.mostradas[3].texto, Sucesso);
    // Into the waiting area (kind 1), not as stored stock at "99999999".
    QCOMPARE(producao(c.banco, 101, 1), 6);
    QCOMPARE(espera(c.banco, 1), 4);
    QCOMPARE(linhasProducao(c.banco, 9999), 0);
    // Both addresses packed into one number: 101 * 10000 + 9999 = 1019999.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select cdEnderecoOrigem * 10000 + cdEnderecoDestino from tbMovimentacao")),
             101 * 10000 + 9999);
    // L1 had nothing in the waiting area, so 0 + 4 = 4 there afterwards.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select qtFinalDestino from tbMovimentacao")), 4);
    // The move is recorded under the user TCena signed in.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select cdUsuario from tbMovimentacao")), 7);
    // The page starts again.
    QVERIFY(t->EdtOrigemMov->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->EdtOrigemMov);
}

void tst_telamovimentacao::outroTerminalLevouAntesDeGravar()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    digitar(t->EdtOrigemMov, QStringLiteral("01010201"));
    digitar(t->edtPPCodProduto, QStringLiteral("1000"));
    digitar(t->edtPPLote, QStringLiteral("L1"));
    QCOMPARE(t->lblPPEstoque->text(), QStringLiteral("10"));
    // 8 is within the 10 the screen read when the lot was scanned.
    digitar(t->edtPPQtdMovimentada, QStringLiteral("8"));
    // While the operator confirms, another terminal takes 5 of the 10.
    c.mensagens.aoPerguntar = [&] {
        c.mensagens.aoPerguntar = nullptr;
        auto outra = c.banco.outraSessao();
        // TUsarSessao makes the TMovEstoque below use the second session instead of the screen's
        // one.
        TUsarSessao usar(*outra);
        TMovEstoque(1000, 101, 9999, 1, 5, TEstoqueTipo::Producao, TEstoqueTipo::Espera, QString(), 8).Registrar();
    };
    c.mensagens.respostas.enqueue(TResposta::Sim);
    // The destination is the empty pallet 103. The Yes is given after the other terminal's move.
    digitar(t->EdtDestinoMov, QStringLiteral("01010203"));

    QCOMPARE(c.textos().last(),
             QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade disponível"));
    // Nothing of this terminal's move, and the address never went negative.
    QCOMPARE(producao(c.banco, 101, 1), 5);
    QCOMPARE(linhasProducao(c.banco, 103), 0);
    // Nothing under user 7, not even part of the move.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select count(*) from tbMovimentacao where cdUsuario = 7")), 0);
    // The screen stays open after the refusal.
    QVERIFY(t->isVisible());
}

void tst_telamovimentacao::palletInteiroComReservaRecusado()
{
    TCena c;
    // A reservation of lot 3 on the origin pallet 101.
    reserva(c.banco, 4, 101, 3, 2);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletInteiro);
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtPIOrigem, QStringLiteral("01010201"));
    digitar(t->edtPIDestino, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), QStringLiteral("Pallet possui reserva e por isso não pode ser movimentado."));
    // All three rows stay at 101 and nothing reaches 103.
    QCOMPARE(linhasProducao(c.banco, 101), 3);
    QCOMPARE(linhasProducao(c.banco, 103), 0);
    // MovimentacaoEstoque is the log the whole-pallet and flowrack moves write, and it stays
    // empty.
    QCOMPARE(contar(c.banco, QStringLiteral("MovimentacaoEstoque")), 0);
}

void tst_telamovimentacao::produtoTrocadoEsqueceOsLotesDoAnterior()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    digitar(t->EdtOrigemMov, QStringLiteral("01010201"));
    digitar(t->edtPPCodProduto, QStringLiteral("1000"));
    QCOMPARE(t->lblPPProduto->text(), QStringLiteral("Dipirona 500mg"));
    // Another code that finds nothing: the previous product's lots are gone.
    t->edtPPCodProduto->setFocus();
    // Selected, so the new scan replaces "1000" instead of being added to it.
    t->edtPPCodProduto->selectAll();
    // A code that finds no product.
    digitar(t->edtPPCodProduto, QStringLiteral("777777"));
    const int antes = c.textos().size();
    QVERIFY(antes >= 1);
    t->edtPPLote->setFocus();
    // L1 is at 101 for product 1000, yet it is refused, because the lots of 1000 were dropped with
    // the failed scan.
    digitar(t->edtPPLote, QStringLiteral("L1"));
    QCOMPARE(c.textos().last(), QStringLiteral("Lote inválido!\rO lote informado não existe no endereço de origem."));
}

void tst_telamovimentacao::origemAreaDeEsperaRecusada()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    // In this mode the waiting area is refused as an origin.
    digitar(t->EdtOrigemMov, QStringLiteral("99999999"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral(
                             "Para retirar da Área de Espera, selecione Tipoo Movimentação: Armazenagem.")});
    // The text is kept and the focus stays, unlike the blocked address below, whose text is
    // cleared.
    QCOMPARE(t->EdtOrigemMov->text(), QStringLiteral("99999999"));
    QCOMPARE(QApplication::focusWidget(), t->EdtOrigemMov);

    // Blocked pallet, flowrack and unknown addresses.
    t->EdtOrigemMov->clear();
    digitar(t->EdtOrigemMov, QStringLiteral("01010204"));
    QCOMPARE(c.textos().last(), QStringLiteral("Endereco(01.01.02.04) bloqueado! Não é permitido o uso."));
    QVERIFY(t->EdtOrigemMov->text().isEmpty());
    // A.01.01.01 is flowrack 201 in dotted form, which this field also reads, and it is refused
    // because it is not a pallet.
    digitar(t->EdtOrigemMov, QStringLiteral("A.01.01.01"));
    QCOMPARE(c.textos().last(), QStringLiteral("O Endereço informado não é um Pallet!"));
    digitar(t->EdtOrigemMov, QStringLiteral("01019999"));
    QCOMPARE(c.textos().last(), QStringLiteral("Endereço não cadastrado!"));
}

void tst_telamovimentacao::palletPropostoConformeParametro_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<QString>("pallet");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("estoque");
    // With "1" the proposal is L1's 10 at pallet 101.
    QTest::addRow("1: nunca a área de espera") << "1" << "Buscar no Pallet: 01.01.02.01" << "Lote: L1" << "Estoque: 10";
    // The waiting area's earliest lot, net of its reservation without address.
    QTest::addRow("0: a área de espera pode vir") << "0" << "Buscar no Pallet: 99.99.99.99" << "Lote: L0" << "Estoque: 15";
}

void tst_telamovimentacao::palletPropostoConformeParametro()
{
    QFETCH(QString, parametro);
    QFETCH(QString, pallet);
    QFETCH(QString, lote);
    QFETCH(QString, estoque);
    // The row's parameter goes into the database before the screen opens.
    TCena c(parametro);
    // Pallet to flowrack. The flowrack scan proposes where the goods should come from.
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletFlowrack);
    digitar(t->edtPFFlowrack, QStringLiteral("01010101"));
    // The proposal comes without any message.
    QCOMPARE(c.textos(), QStringList());
    QCOMPARE(t->lblPFPallet->text(), pallet);
    QCOMPARE(t->lblPFProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(t->lblPFLote->text(), lote);
    QCOMPARE(t->lblPFEstoque->text(), estoque);

    // A pallet other than the proposed one is refused.
    digitar(t->edtPFConfirmarPallet, QStringLiteral("01010202"));
    QCOMPARE(c.textos().last(),
             QStringLiteral("Confirmação inválida!\rO endereço informado é diferente do endereço solicitado"));
    // The pallet to confirm follows the parameter: 101 with "1", the waiting area with "0".
    const QString proposto = parametro == QLatin1String("1") ? QStringLiteral("01010201") : QStringLiteral("99999999");
    digitar(t->edtPFConfirmarPallet, proposto);
    digitar(t->edtPFQtdMovimentada, QStringLiteral("3"));
    // 202 is not the flowrack scanned at the start, so it is refused.
    digitar(t->edtPFConfirmarFlowrack, QStringLiteral("01010102"));
    QCOMPARE(c.textos().last(),
             QStringLiteral("Confirmação inválida!\rO endereço informado é diferente do endereço solicitado."));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtPFConfirmarFlowrack, QStringLiteral("01010101"));
    QCOMPARE(c.textos().last(), Sucesso);

    if (parametro == QLatin1String("1")) {
        // 10 - 3 = 7 left of L1 at 101, and 6 + 3 = 9 at flowrack 201. The waiting area keeps its
        // 20.
        QCOMPARE(producao(c.banco, 101, 1), 7);
        QCOMPARE(producao(c.banco, 201, 1), 9);
        QCOMPARE(espera(c.banco, 6), 20);
    } else {
        // Taken from the waiting area as kind 1.
        QCOMPARE(espera(c.banco, 6), 17);
        // L0 now has 3 at flowrack 201.
        QCOMPARE(producao(c.banco, 201, 6), 3);
        QCOMPARE(linhasProducao(c.banco, 9999), 0);
        QCOMPARE(inteiro(c.banco, QStringLiteral("select qtFinalOrigem from tbMovimentacao")), 17);
        QCOMPARE(c.banco.escalar(QStringLiteral("select Origem from tbMovimentacao")).toString(),
                 QStringLiteral("Área de Espera"));
    }
}

void tst_telamovimentacao::respostaNaoNaoMove()
{
    TCena c;
    // Flowrack to pallet. The flowrack scan proposes a lot and a quantity.
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdFlowrackPallet);
    digitar(t->edtFPFlowrack, QStringLiteral("01010101"));
    // 201 holds L1 and L2, and L2 is the one proposed.
    QCOMPARE(t->lblFPLote->text(), QStringLiteral("Lote: L2"));
    digitar(t->edtFPQtdMovimentada, QStringLiteral("2"));
    // The keys go in without Enter, so the waiting-area label can be checked before the question
    // is asked.
    t->edtFPPallet->setFocus();
    QTest::keyClicks(t->edtFPPallet, QStringLiteral("99999999"));
    QVERIFY(t->LblAreaEspera->isVisible());
    // The answer is No this time.
    c.mensagens.respostas.enqueue(TResposta::Nao);
    QTest::keyClick(t->edtFPPallet, Qt::Key_Return);
    QCOMPARE(c.textos().last(), QStringLiteral("Movimentação cancelada!"));
    // Two messages: the question and the cancel notice.
    QCOMPARE(c.mensagens.mostradas.size(), 2);
    // The 4 of L2 are still at 201, and nothing reached the waiting area or tbMovimentacao.
    QCOMPARE(producao(c.banco, 201, 2), 4);
    QCOMPARE(espera(c.banco, 2), 0);
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
    // The mode starts again.
    QVERIFY(t->edtFPFlowrack->text().isEmpty());
    QCOMPARE(t->lblFPLote->text(), QStringLiteral("Lote:"));
    QCOMPARE(QApplication::focusWidget(), t->edtFPFlowrack);
}

void tst_telamovimentacao::segundaValidacaoInterrompeSemGravar()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    digitar(t->edtQtdMovimentada, QStringLiteral("5"));
    // While the question is open the destination becomes the waiting area.
    c.mensagens.aoPerguntar = [t] { t->edtLocalizacao->setText(QStringLiteral("99999999")); };
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtLocalizacao, QStringLiteral("01010203"));
    // The question comes first, then the refusal.
    QCOMPARE(c.textos(), QStringList({c.mensagens.mostradas[0].texto,
                                      QStringLiteral("Não é possível realizar a movimentação da Área de Espera para "
                                                     "Área de Espera.")}));
    QCOMPARE(c.mensagens.mostradas[1].titulo, QStringLiteral("Atenção..."));
    // L0 still has 20 waiting, and no move is recorded.
    QCOMPARE(espera(c.banco, 6), 20);
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
    // Lets queued events run, so a focus change the refusal posted has taken effect.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), t->edtLocalizacao);
}

void tst_telamovimentacao::palletComOutroLoteRecusado()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    digitar(t->EdtOrigemMov, QStringLiteral("01010201"));
    // The field keeps the EAN as scanned, while the label shows the product it found.
    digitar(t->edtPPCodProduto, QStringLiteral("7891058010010"));  // the EAN
    QCOMPARE(t->edtPPCodProduto->text(), QStringLiteral("7891058010010"));
    QCOMPARE(t->lblPPProduto->text(), QStringLiteral("Dipirona 500mg"));
    // Cleared because the product scan proposed L'3.
    t->edtPPLote->clear();
    digitar(t->edtPPLote, QStringLiteral("l1"));  // typed in upper case
    // 2 of the 10 of L1.
    digitar(t->edtPPQtdMovimentada, QStringLiteral("2"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->EdtDestinoMov, QStringLiteral("01010202"));  // holds L2
    QCOMPARE(c.textos(), QStringList{QStringLiteral(
                             "Movimentação inválida!\rO Pallet de destino já possui um Lote diferente deste mesmo produto")});
    QVERIFY(t->EdtDestinoMov->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->EdtDestinoMov);
    // The refusal left L1's 10 at 101.
    QCOMPARE(producao(c.banco, 101, 1), 10);
    // An empty pallet takes it.
    digitar(t->EdtDestinoMov, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    // 2 reach 103, and 10 - 2 = 8 stay at 101.
    QCOMPARE(producao(c.banco, 103, 1), 2);
    QCOMPARE(producao(c.banco, 101, 1), 8);
}

void tst_telamovimentacao::armazenagemDestinoRecusado_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("mensagem");
    // 102 already holds L2 of the same product.
    QTest::addRow("pallet com outro lote") << "01010202"
                                           << "Movimentação inválida!\rNão é permitido inserir dois Lotes diferentes "
                                              "do mesmo produto num único Pallet";
    // A.01.01.02 is flowrack 202, the picking address of 2000.
    QTest::addRow("picking de outro produto") << "A.01.01.02"
                                              << "Endereço inválido!\rO endereço de picking informado não pertence ao "
                                                 "produto selecionado!";
    // No address with this code exists.
    QTest::addRow("não cadastrado") << "01020304" << "Localização inválida!\rEste endereço não está cadastrado!";
    // 01010204 is the blocked pallet 104.
    QTest::addRow("bloqueado") << "01010204" << "Endereço bloqueado! Não é permitido o uso.";
}

void tst_telamovimentacao::armazenagemDestinoRecusado()
{
    QFETCH(QString, destino);
    QFETCH(QString, mensagem);
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    // Only L0 waits for 1000. The lot list shows its expiry, then its name.
    QCOMPARE(t->cbbLote->count(), 1);
    QCOMPARE(t->cbbLote->currentText(), QStringLiteral("01/12/2026 | L0"));
    // 15 free: 20 waiting less the 5 reserved without address.
    QCOMPARE(t->lblEstoque->text(), QStringLiteral("15"));
    digitar(t->edtQtdMovimentada, QStringLiteral("5"));
    digitar(t->edtLocalizacao, destino);
    QCOMPARE(c.textos(), QStringList{mensagem});
    // Each refusal empties the destination and keeps the focus there, ready for the next scan.
    QVERIFY(t->edtLocalizacao->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->edtLocalizacao);
    // L0 still has 20 waiting, and no move is recorded.
    QCOMPARE(espera(c.banco, 6), 20);
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
}

void tst_telamovimentacao::armazenagemGuardaLoteDaEspera()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    // Quantity first: no product yet.
    t->edtQtdMovimentada->setFocus();
    QTest::keyClicks(t->edtQtdMovimentada, QStringLiteral("5"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Informe o produto...")});
    QVERIFY(t->edtQtdMovimentada->text().isEmpty());

    // 3000 has nothing waiting, so it is refused and the field is emptied.
    digitar(t->edtCodProduto, QStringLiteral("3000"));
    QCOMPARE(c.textos().last(), QStringLiteral("Produto sem estoque disponível na área de espera!"));
    QVERIFY(t->edtCodProduto->text().isEmpty());
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    QCOMPARE(t->lblProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(t->lblEndereco->text(), QStringLiteral("Endereço: A.01.01.01"));
    // The picking total of 1000 at flowrack 201: 6 of L1 plus 4 of L2 = 10.
    QCOMPARE(t->lblZerado->text(), QStringLiteral("10"));
    digitar(t->edtQtdMovimentada, QStringLiteral("5"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    // Lower case and dots are read as picking 201.
    digitar(t->edtLocalizacao, QStringLiteral("a.01.01.01"));
    // Four messages: "Informe o produto...", the no-stock refusal, the question and the success.
    QCOMPARE(c.mensagens.mostradas.size(), 4);
    QCOMPARE(c.mensagens.mostradas[2].texto,
             QStringLiteral("Confirmar Movimentação?\rProduto: Dipirona 500mg\rLote: L0\r"
                            "End. Origem: Área de Espera\rEnd. Destino: A.01.01.01\rQuantidade: 5"));
    QCOMPARE(c.textos().last(), Sucesso);
    // 20 - 5 = 15 of L0 left waiting, and flowrack 201 gets the 5.
    QCOMPARE(espera(c.banco, 6), 15);
    QCOMPARE(producao(c.banco, 201, 6), 5);
    QCOMPARE(c.banco.escalar(QStringLiteral("select Origem from tbMovimentacao")).toString(),
             QStringLiteral("Área de Espera"));
    // The page starts again from the product field.
    QVERIFY(t->edtCodProduto->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->edtCodProduto);
}

// The move refused by the database: the product field gets the focus with
// its code selected, so scanning the product again replaces it.
void tst_telamovimentacao::armazenagemRecusadaSelecionaOProduto()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    // The database refuses any update that lowers a waiting quantity, so the storage move fails
    // when it is recorded.
    c.banco.recusarAtualizacao(QStringLiteral("tbEstoqueEspera"), QStringLiteral("NEW.qtLote < OLD.qtLote"));
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    digitar(t->edtQtdMovimentada, QStringLiteral("5"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtLocalizacao, QStringLiteral("a.01.01.01"));
    // On failure the last message is printed, to show what was said instead.
    QVERIFY2(c.textos().last().contains(MsgAtualizacaoRecusada), qPrintable(c.textos().last()));
    // QTRY waits, because the focus can reach the field only after events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), t->edtCodProduto);
    QCOMPARE(t->edtCodProduto->selectedText(), QStringLiteral("1000"));
    // L0 still has 20 waiting after the refused update.
    QCOMPARE(espera(c.banco, 6), 20);
}

void tst_telamovimentacao::armazenagemPorCodigoOuEAN_data()
{
    QTest::addColumn<QString>("escaneado");
    QTest::addColumn<bool>("doisLotes");
    QTest::addRow("código") << "1000" << false;
    QTest::addRow("EAN") << "7891058010010" << false;
    // The same EAN with a leading zero, 14 digits long, still finds 1000.
    QTest::addRow("EAN com zero à esquerda") << "07891058010010" << false;
    // Adds 4 of L2 to the waiting area, so 1000 waits with two lots.
    QTest::addRow("EAN, dois lotes") << "7891058010010" << true;
}

// The product found, not the number scanned, gives the waiting lots and the
// picking total; with one lot, the next digits are the quantity.
void tst_telamovimentacao::armazenagemPorCodigoOuEAN()
{
    QFETCH(QString, escaneado);
    QFETCH(bool, doisLotes);
    TCena c;
    if (doisLotes)
        estoqueEspera(c.banco, 2, 4);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    digitar(t->edtCodProduto, escaneado);
    // On failure the last message is printed.
    QVERIFY2(c.mensagens.mostradas.isEmpty(), qPrintable(c.mensagens.ultimoTexto()));
    QCOMPARE(t->lblProduto->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(t->lblZerado->text(), QStringLiteral("10"));
    QStringList lotes;
    // The item data holds lot names, not the shown "date | name" text.
    for (int i = 0; i < t->cbbLote->count(); ++i)
        lotes.append(t->cbbLote->itemData(i).toString());
    // L0 (01/12/2026) comes before L2 (10/01/2028): the earliest expiry first.
    QCOMPARE(lotes, doisLotes ? (QStringList{QStringLiteral("L0"), QStringLiteral("L2")}) : QStringList{QStringLiteral("L0")});
    // Stays 15 with two lots, so it is L0's free amount, not the sum with L2's 4.
    QCOMPARE(t->lblEstoque->text(), QStringLiteral("15"));
    if (doisLotes) {
        // With two lots the focus goes to the lot list for a choice, and the test ends there.
        QCOMPARE(QApplication::focusWidget(), t->cbbLote);
        return;
    }
    QCOMPARE(QApplication::focusWidget(), t->edtQtdMovimentada);
    // Typed straight on: the quantity, then the destination.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(t->edtQtdMovimentada->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::focusWidget(), t->edtLocalizacao);
    c.mensagens.respostas.enqueue(TResposta::Sim);
    // 103 is the empty pallet.
    digitar(t->edtLocalizacao, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    // L0's 5 are now at 103.
    QCOMPARE(producao(c.banco, 103, 6), 5);
    // A reflex Enter on the question moves: "Sim" is its default.
    QCOMPARE(c.mensagens.mostradas[0].botoes, TBotoes::SimNaoPadraoSim);
}

void tst_telamovimentacao::loteVencidoPorDestino_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("resultado");  // "recusado", "aviso" or "normal"
    // L0 expires on 01/12/2026.
    QTest::addRow("vencido, picking") << QDate(2026, 12, 13) << "01010101" << "recusado";
    // The expiry day itself is refused, so a lot can go to picking only until the day before.
    QTest::addRow("vence hoje, picking") << QDate(2026, 12, 1) << "01010101" << "recusado";
    QTest::addRow("vencido, pallet") << QDate(2026, 12, 13) << "01010203" << "aviso";
    QTest::addRow("vence amanhã, picking") << QDate(2026, 11, 30) << "01010101" << "normal";
    QTest::addRow("vence amanhã, pallet") << QDate(2026, 11, 30) << "01010203" << "normal";
}

// An expired lot never reaches a picking address, where it would be picked;
// elsewhere the question says so and the operator hears it.
void tst_telamovimentacao::loteVencidoPorDestino()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, destino);
    QFETCH(QString, resultado);
    TCena c;
    // The row's date replaces TCena's clock before the screen opens.
    c.plataforma.relogio = QDateTime(hoje, QTime(9, 0));
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    digitar(t->edtQtdMovimentada, QStringLiteral("5"));
    // No answer is queued for a refusal, because no question should be asked.
    if (resultado != QLatin1String("recusado"))
        c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtLocalizacao, destino);

    // 01010101 is flowrack 201 and 01010203 is pallet 103.
    const int cdDestino = destino == QLatin1String("01010101") ? 201 : 103;
    if (resultado == QLatin1String("recusado")) {
        QCOMPARE(c.textos(), QStringList{QStringLiteral("Lote vencido!\rNão é permitido movimentar um lote vencido "
                                                        "para um endereço de picking.")});
        // One beep or one sound, whichever the platform plays.
        QCOMPARE(c.plataforma.bipes + c.plataforma.sons.size(), 1);
        QCOMPARE(espera(c.banco, 6), 20);
        QCOMPARE(producao(c.banco, cdDestino, 6), 0);
        QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
        // Another destination is scanned next.
        QCOMPARE(QApplication::focusWidget(), t->edtLocalizacao);
        QVERIFY(t->edtLocalizacao->text().isEmpty());
        // The quantity is kept, so only the destination has to be scanned again.
        QCOMPARE(t->edtQtdMovimentada->text(), QStringLiteral("5"));
        return;
    }
    // Two messages: the question and the success.
    QCOMPARE(c.mensagens.mostradas.size(), 2);
    const QString pergunta = c.mensagens.mostradas[0].texto;
    // Only the expired lot's question ends with the warning.
    QCOMPARE(pergunta.endsWith(QStringLiteral("\r\rLOTE VENCIDO")), resultado == QLatin1String("aviso"));
    // A beep or sound only with the warning.
    QCOMPARE(c.plataforma.bipes + c.plataforma.sons.size(), resultado == QLatin1String("aviso") ? 1 : 0);
    QCOMPARE(c.textos().last(), Sucesso);
    QCOMPARE(producao(c.banco, cdDestino, 6), 5);
}

// A whole-address move carries every lot: its earliest expiry decides.
void tst_telamovimentacao::loteVencidoNoPalletInteiro()
{
    TCena c;
    // On 20/01/2027 L1 (10/01/2027) has expired, while L'3 (10/06/2027) has not, and P1 has no
    // dates.
    c.plataforma.relogio = QDateTime(QDate(2027, 1, 20), QTime(9, 0));  // L1 (10/01/2027) has expired
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletInteiro);
    digitar(t->edtPIOrigem, QStringLiteral("01010201"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtPIDestino, QStringLiteral("01010203"));
    // Checked first, so the index below cannot fail.
    QVERIFY2(c.mensagens.mostradas.size() >= 1, "sem pergunta");
    QVERIFY2(c.mensagens.mostradas[0].texto.endsWith(QStringLiteral("\r\rLOTE VENCIDO")),
             qPrintable(c.mensagens.mostradas[0].texto));
    // The warning does not change the default: Yes stays preselected.
    QCOMPARE(c.mensagens.mostradas[0].botoes, TBotoes::SimNaoPadraoSim);
}

void tst_telamovimentacao::armazenagemQuantidade_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("mensagem");
    QTest::addRow("zero") << "0" << "A Quantidade Movimentada deve ser maior que ZERO!";
    // Text that is not a number counts as zero.
    QTest::addRow("não numérica conta como zero") << "x" << "A Quantidade Movimentada deve ser maior que ZERO!";
    // A letter is never dropped: "1a" and a lot label "L2" are no 1 or 2.
    QTest::addRow("letra depois do número") << "1a" << "A Quantidade Movimentada deve ser maior que ZERO!";
    QTest::addRow("etiqueta de lote") << "L2" << "A Quantidade Movimentada deve ser maior que ZERO!";
    // 20 waiting, 5 reserved without address.
    QTest::addRow("acima do livre") << "16"
                                    << "Quantidade inválida!\rA quantidade informada é maior do que a quantidade "
                                       "disponível.\r\rPallet: 99.999.999\rQtd. Estoque: 15";
}

void tst_telamovimentacao::armazenagemQuantidade()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, mensagem);
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    // The product scan makes L0, with 15 free, the lot to move.
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    // Typed as a scanner does: every key reaches the quantity.
    t->edtQtdMovimentada->setFocus();
    EscanearNoFoco(t->edtQtdMovimentada, quantidade);
    // Exactly one message: the row's refusal.
    QCOMPARE(c.textos(), QStringList{mensagem});
    // The focus stays on the quantity for the next try.
    QCOMPARE(QApplication::focusWidget(), t->edtQtdMovimentada);
}

void tst_telamovimentacao::palletInteiroEmPalletOcupadoRecusado()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletInteiro);
    digitar(t->edtPIOrigem, QStringLiteral("01010201"));
    QCOMPARE(c.textos(), QStringList());
    // 102 holds 8 of L2.
    digitar(t->edtPIDestino, QStringLiteral("01010202"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Movimentação inválida!\rO Pallet de destino não está vazio")});
    // The destination is emptied, and all three rows stay at 101.
    QVERIFY(t->edtPIDestino->text().isEmpty());
    QCOMPARE(linhasProducao(c.banco, 101), 3);
    QCOMPARE(contar(c.banco, QStringLiteral("MovimentacaoEstoque")), 0);
    // Refused before recording, so no SQL file is written either.
    QVERIFY(!QFile::exists(c.plataforma.pastaTrabalho() + QStringLiteral("MovimentacaoEstoq.Sql")));

    // An empty pallet as origin.
    t->edtPIOrigem->clear();
    // 103 is an empty pallet.
    digitar(t->edtPIOrigem, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), QStringLiteral("Não há produtos no Pallet informado!"));
    // The waiting area is not moved whole.
    digitar(t->edtPIOrigem, QStringLiteral("99999999"));
    QCOMPARE(c.textos().last(),
             QStringLiteral("Para retirar da Área de Espera, selecione Tipoo Movimentação: Armazenagem."));
    // As with Pallet to Pallet, the waiting area's code stays in the field.
    QCOMPARE(t->edtPIOrigem->text(), QStringLiteral("99999999"));
}

void tst_telamovimentacao::palletInteiroMoveTodasAsLinhas()
{
    TCena c;
    // A destination whose name holds a quote: a plain value.
    criarEndereco(c.banco, 105, QStringLiteral("0101'02"), 2);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletInteiro);
    digitar(t->edtPIOrigem, QStringLiteral("01010201"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtPIDestino, QStringLiteral("0101'02"));
    QCOMPARE(c.mensagens.mostradas.size(), 2);
    // The origin is shown dotted and the destination as typed.
    QCOMPARE(c.mensagens.mostradas[0].texto,
             QStringLiteral("Confirmar movimentação?\r\rTodos os produtos entre:\rEnd. Origem: 01.01.02.01\r"
                            "End. Destino: 0101'02"));
    QCOMPARE(c.textos().last(), Sucesso);
    QCOMPARE(linhasProducao(c.banco, 101), 0);
    // All three rows reach 105 with their quantities: 10 of L1, 5 of P1, 3 of L'3.
    QCOMPARE(producao(c.banco, 105, 1), 10);
    QCOMPARE(producao(c.banco, 105, 3), 5);
    QCOMPARE(producao(c.banco, 105, 5), 3);
    // One log row per moved row.
    QCOMPARE(contar(c.banco, QStringLiteral("MovimentacaoEstoque")), 3);
    // Both values are bound, so the quote in each is matched as it is.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select count(*) from MovimentacaoEstoque where EnderecoOrigem = '01010201' "
                                             "and EnderecoDestino = :d and Usuario = :u")
                     , {QStringLiteral("0101'02"), QStringLiteral("D'Ávila")}),
             3);
    // In a SQL literal the quote of L'3 is written twice.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select QtdMovimentacao from MovimentacaoEstoque where Lote = 'L''3'")), 3);
    // A whole-pallet move writes only MovimentacaoEstoque, not tbMovimentacao.
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
    // The record of what was about to run.
    const QString arquivo = ler(c.plataforma.pastaTrabalho() + QStringLiteral("MovimentacaoEstoq.Sql"));
    QVERIFY(arquivo.contains(QStringLiteral("BEGIN TRANSACTION;")));
    // The file shows the bound values as quoted literals with the quote doubled.
    QVERIFY(arquivo.contains(QStringLiteral(":pEndereco = '0101''02'")));
    QVERIFY(arquivo.contains(QStringLiteral(":pUsuario = 'D''Ávila'")));
    QVERIFY(arquivo.contains(QStringLiteral("update tbEstoqueProducao set cdEndereco")));
    // trimmed() drops any whitespace or line break after the last command.
    QVERIFY(arquivo.trimmed().endsWith(QStringLiteral("COMMIT;")));
}

void tst_telamovimentacao::arquivoDeComandosNuncaImpedeAMovimentacao()
{
    TCena c;
    // A folder in the file's place: the file cannot be written.
    QVERIFY(QDir(c.plataforma.pastaTrabalho()).mkdir(QStringLiteral("MovimentacaoEstoq.Sql")));
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletInteiro);
    // 102 holds only 8 of L2.
    digitar(t->edtPIOrigem, QStringLiteral("01010202"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtPIDestino, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    // The move is recorded even though the file could not be written.
    QCOMPARE(producao(c.banco, 103, 2), 8);
}

void tst_telamovimentacao::flowrackComLoteReservadoRecusado_data()
{
    QTest::addColumn<int>("reservado");
    // 2 of the 4 of L2 at 201.
    QTest::addRow("parte do lote") << 2;
    // Nothing of the lot is free: it is not even offered, yet it counts.
    QTest::addRow("lote inteiro") << 4;
}

void tst_telamovimentacao::flowrackComLoteReservadoRecusado()
{
    QFETCH(int, reservado);
    TCena c;
    // A reservation on L2 at flowrack 201.
    reserva(c.banco, 4, 201, 2, reservado);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdFlowrackFlowrack);
    // The dotted form of flowrack 201.
    digitar(t->edtFFOrigem, QStringLiteral("A.01.01.01"));
    digitar(t->edtFFCodProduto, QStringLiteral("1000"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Produto possui reserva e por isso não pode ser movimentado.")});
    // The product is refused and emptied before any lot or quantity is shown.
    QVERIFY(t->edtFFCodProduto->text().isEmpty());
    // No total is kept after the refusal.
    QCOMPARE(t->QtdTotalEstoqueFF, 0);
    QCOMPARE(producao(c.banco, 201, 1), 6);
    QCOMPARE(producao(c.banco, 201, 2), 4);
    // The picking address of 1000 stays 201.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 201);
}

void tst_telamovimentacao::flowrackMoveEMudaOPicking()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdFlowrackFlowrack);
    digitar(t->edtFFOrigem, QStringLiteral("01010101"));
    // The picking address of 2000 is 202, not 201, so it is refused.
    digitar(t->edtFFCodProduto, QStringLiteral("2000"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral(
                             "Endereço inválido!\rO flowrack de origem informado não pertence ao produto selecionado!")});
    digitar(t->edtFFCodProduto, QStringLiteral("1000"));
    QCOMPARE(t->lblFFProduto->text(), QStringLiteral("Dipirona 500mg"));
    // The lot field holds the number of lots, 2, and the quantity the picking total, 6 + 4 = 10.
    QCOMPARE(t->edtFFLote->text(), QStringLiteral("2"));
    QCOMPARE(t->edtFFQtdMovimentada->text(), QStringLiteral("10"));
    // The focus goes straight to the destination, since the whole flowrack moves.
    QCOMPARE(QApplication::focusWidget(), t->edtFFDestino);
    c.mensagens.respostas.enqueue(TResposta::Sim);
    // 203 is the free, empty flowrack.
    digitar(t->edtFFDestino, QStringLiteral("01010103"));
    // Index 1 because the first message was the refusal of 2000.
    QCOMPARE(c.mensagens.mostradas[1].texto,
             QStringLiteral("Confirmar movimentação?\r\rProduto: Dipirona 500mg\rQuantidade de lotes: 2\r"
                            "End. Origem: A.01.01.01\rEnd. Destino: A.01.01.03\rQuantidade de estoque: 10"));
    QCOMPARE(c.textos().last(), Sucesso);
    // The picking address of 1000 moves to 203 with the stock.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 203);
    QCOMPARE(linhasProducao(c.banco, 201), 0);
    QCOMPARE(producao(c.banco, 203, 1), 6);
    QCOMPARE(producao(c.banco, 203, 2), 4);
    // One log row for each lot, so 2.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select count(*) from MovimentacaoEstoque where EnderecoOrigem = '01010101' "
                                             "and EnderecoDestino = '01010103'")),
             2);
    QVERIFY(ler(c.plataforma.pastaTrabalho() + QStringLiteral("MovimentacaoEstoq.Sql"))
                .contains(QStringLiteral("update tbProduto set cdEndereco")));
    QVERIFY(t->edtFFOrigem->text().isEmpty());
}

void tst_telamovimentacao::flowrackDestinoDeOutroProdutoRecusado()
{
    TCena c;
    // Flowrack 204 holds 1 of I1 but is no product's picking address.
    criarEndereco(c.banco, 204, QStringLiteral("01010104"), 1);
    estoqueProducao(c.banco, 204, 4, 1);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdFlowrackFlowrack);
    digitar(t->edtFFOrigem, QStringLiteral("01010101"));
    digitar(t->edtFFCodProduto, QStringLiteral("1000"));
    // 202 is the picking address of 2000.
    digitar(t->edtFFDestino, QStringLiteral("01010102"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("O endereço informado(A.01.01.02) já está vinculado ao produto!"
                                                    "\r\n\r\nCódigo: 2000\r\nProduto: Paracetamol 750mg")});
    // Both addresses start again, from the origin.
    QVERIFY(t->edtFFOrigem->text().isEmpty());
    QVERIFY(t->edtFFDestino->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->edtFFOrigem);

    digitar(t->edtFFOrigem, QStringLiteral("01010101"));
    digitar(t->edtFFCodProduto, QStringLiteral("1000"));
    digitar(t->edtFFDestino, QStringLiteral("01010104"));
    // 204 belongs to no product, yet the 1 of I1 keeps it from being empty.
    QCOMPARE(c.textos().last(), QStringLiteral("Movimentação inválida!\rO Picking de destino não está vazio"));
    // The picking address of 1000 stays 201.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 201);
}

void tst_telamovimentacao::crossDockingLoteInteiro()
{
    TCena c;
    // 5 of L2 and 7 of L1 in cross-docking.
    estoqueCrossDocking(c.banco, 2, 5);
    estoqueCrossDocking(c.banco, 1, 7);
    // The face is opened without a mode, the way the menu entry does it.
    auto *t = c.abrir(-1);
    t->MostrarFaceCrossDocking();
    t->PreencherFaceCrossDocking();
    // No product yet.
    t->EdtDestinoCross->setFocus();
    // The destination is refused while no product is set.
    QTest::keyClicks(t->EdtDestinoCross, QStringLiteral("0"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Informe o produto...")});

    // The leading zero is kept in this field, while the storage page's product field gets 1000.
    digitar(t->EdtCdProdRetCross, QStringLiteral("01000"));
    QCOMPARE(t->EdtCdProdRetCross->text(), QStringLiteral("01000"));
    QCOMPARE(t->edtCodProduto->text(), QStringLiteral("1000"));
    QCOMPARE(t->LblProdRetCross->text(), QStringLiteral("Dipirona 500mg"));
    QCOMPARE(t->LblEndProdRetCross->text(), QStringLiteral("Endereço: A.01.01.01"));
    QCOMPARE(t->LblEstPickRetCross->text(), QStringLiteral("10"));
    // Two lots, earliest expiry first: L1 at index 0, L2 (10/01/2028) at index 1.
    QCOMPARE(t->CbLoteRetCross->count(), 2);
    QCOMPARE(t->CbLoteRetCross->itemText(1), QStringLiteral("10/01/2028 | L2"));
    // 5 + 7 = 12 in cross-docking for the product.
    QCOMPARE(t->EdtEstLoteRetCross->text(), QStringLiteral("12"));
    t->CbLoteRetCross->setCurrentIndex(1);
    // Choosing L2 shows its own 5.
    QCOMPARE(t->EdtQtLoteRetCros->text(), QStringLiteral("5"));
    // 6 is more than L2's 5.
    digitar(t->EdtQtMovRetCross, QStringLiteral("6"));
    QCOMPARE(c.textos().last(), QStringLiteral("Quantidade inválida!!!!\rNão é possível movimentar quantidade maior "
                                               "que disponível em CrossDocking"));
    digitar(t->EdtQtMovRetCross, QStringLiteral("5"));
    digitar(t->EdtDestinoCross, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    // Three messages: the missing product, the quantity refusal and the success.
    QCOMPARE(c.mensagens.mostradas.size(), 3);  // no question on this face
    // The whole of L2 is moved, so its cross-docking row is removed, while L1 keeps its 7.
    QCOMPARE(contar(c.banco, QStringLiteral("tbEstoqueCrossDocking where cdLote = 2")), 0);
    QCOMPARE(cross(c.banco, 1), 7);
    QCOMPARE(producao(c.banco, 103, 2), 5);
    const TDataPacket mov = TdmPrincipal::GetDataSet(
        QStringLiteral("select cdUsuario, cdLote, cdMovimentacaoTipo, Origem, Destino, qtMovimentada, qtFinalOrigem, "
                       "qtFinalDestino, flgIntegracao, cdEnderecoOrigem, cdEnderecoDestino from tbMovimentacao"));
    QCOMPARE(mov.quantidade(), 1);
    QCOMPARE(mov.inteiro(0, u"cdMovimentacaoTipo"), 2);
    QCOMPARE(mov.texto(0, u"Origem"), QStringLiteral("CrossDocking"));
    QCOMPARE(mov.texto(0, u"Destino"), QStringLiteral("Endereço: 01010203"));
    QCOMPARE(mov.inteiro(0, u"qtMovimentada"), 5);
    // 5 - 5 = 0 left in cross-docking, and 0 + 5 = 5 at pallet 103.
    QCOMPARE(mov.inteiro(0, u"qtFinalOrigem"), 0);
    QCOMPARE(mov.inteiro(0, u"qtFinalDestino"), 5);
    QCOMPARE(mov.inteiro(0, u"flgIntegracao"), 0);
    // Cross-docking has no address, so the origin address is null.
    QVERIFY(EhNulo(mov.valor(0, u"cdEnderecoOrigem")));
    QCOMPARE(mov.inteiro(0, u"cdEnderecoDestino"), 103);
    // The cross-docking SQL file holds the bound destination.
    QVERIFY(ler(c.plataforma.pastaTrabalho() + QStringLiteral("MovimentacaoCrossDocking.Sql"))
                .contains(QStringLiteral(":pEndereco = '01010203'")));
    // The page starts again.
    QVERIFY(t->EdtCdProdRetCross->text().isEmpty());
    QCOMPARE(t->CbLoteRetCross->count(), 0);
    QCOMPARE(QApplication::focusWidget(), t->EdtCdProdRetCross);
}

void tst_telamovimentacao::crossDockingOfereceLivreERechecaNaGravacao()
{
    TCena c;
    // 10 of I1 in cross-docking.
    estoqueCrossDocking(c.banco, 4, 10);
    // A reservation of 4 of I1 without address.
    reserva(c.banco, 2, 0, 4, 4);
    auto *t = c.abrir(-1);
    t->MostrarFaceCrossDocking();
    t->PreencherFaceCrossDocking();
    digitar(t->EdtCdProdRetCross, QStringLiteral("3000"));
    QCOMPARE(t->LblEndProdRetCross->text(), QStringLiteral("SEM ENDEREÇO"));
    QCOMPARE(t->LblEstPickRetCross->text(), QStringLiteral("ZERADO"));
    // Net of the cross-docking reservation.
    QCOMPARE(t->EdtQtLoteRetCros->text(), QStringLiteral("6"));
    digitar(t->EdtQtMovRetCross, QStringLiteral("6"));
    // Another terminal promises two more units meanwhile.
    reserva(c.banco, 7, 0, 4, 2);
    // At recording the 6 are checked again, and they are more than the 4 now free.
    digitar(t->EdtDestinoCross, QStringLiteral("01010203"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("Quantidade inválida!!!!\rNão é possível movimentar quantidade "
                                                    "maior que disponível em CrossDocking")});
    // After the refusal the page starts again from the product.
    QCOMPARE(QApplication::focusWidget(), t->EdtCdProdRetCross);
    // I1's 10 stay in cross-docking, and 103 stays empty.
    QCOMPARE(cross(c.banco, 4), 10);
    QCOMPARE(linhasProducao(c.banco, 103), 0);
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
}

void tst_telamovimentacao::crossDockingParaAreaDeEspera()
{
    TCena c;
    estoqueCrossDocking(c.banco, 4, 10);
    auto *t = c.abrir(-1);
    t->MostrarFaceCrossDocking();
    t->PreencherFaceCrossDocking();
    digitar(t->EdtCdProdRetCross, QStringLiteral("3000"));
    digitar(t->EdtQtMovRetCross, QStringLiteral("4"));
    // No question on this face: the only message is the success.
    digitar(t->EdtDestinoCross, QStringLiteral("99999999"));
    QCOMPARE(c.textos(), QStringList{Sucesso});
    // 10 - 4 = 6 left in cross-docking.
    QCOMPARE(cross(c.banco, 4), 6);
    // The 4 become waiting stock, not a production row at 9999.
    QCOMPARE(espera(c.banco, 4), 4);
    QCOMPARE(linhasProducao(c.banco, 9999), 0);
    QCOMPARE(inteiro(c.banco, QStringLiteral("select qtFinalDestino from tbMovimentacao")), 4);
}

void tst_telamovimentacao::crossDockingSemEstoque()
{
    TCena c;
    auto *t = c.abrir(-1);
    // The face is shown without being filled.
    t->MostrarFaceCrossDocking();
    // 2000 has no cross-docking stock: no lots and a total of 0.
    digitar(t->EdtCdProdRetCross, QStringLiteral("2000"));
    QCOMPARE(t->LblEstPickRetCross->text(), QStringLiteral("ZERADO"));
    QCOMPARE(t->CbLoteRetCross->count(), 0);
    QCOMPARE(t->EdtEstLoteRetCross->text(), QStringLiteral("0"));
    // "abc" is added to the "2000" still in the field, so the code scanned is "2000abc".
    digitar(t->EdtCdProdRetCross, QStringLiteral("abc"));
    QCOMPARE(c.textos().last(), QStringLiteral("Código de Produto inválido!"));
    // The refused code is kept in the field.
    QCOMPARE(t->EdtCdProdRetCross->text(), QStringLiteral("2000abc"));
}

void tst_telamovimentacao::valoresComAspasOuSqlSaoTexto_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    // Whether the field keeps the text after the refusal. Only the product field does.
    QTest::addColumn<bool>("mantido");
    const int pp = TFrmMovimentacaoColetor::mdPalletPallet;
    // Each row puts quotes or SQL text into one field, and each must be refused as an unknown
    // value.
    QTest::addRow("endereço com aspas") << pp << "EdtOrigemMov" << "01' OR '1'='1" << "Endereço não cadastrado!" << false;
    QTest::addRow("endereço com comando") << int(TFrmMovimentacaoColetor::mdPalletInteiro) << "edtPIOrigem"
                                          << "0';DELETE FROM tbEstoqueProducao;--" << "Endereço não cadastrado!" << false;
    QTest::addRow("flowrack com aspas") << int(TFrmMovimentacaoColetor::mdPalletFlowrack) << "edtPFFlowrack"
                                        << "0101010%' or ''='" << "Endereço não cadastrado!" << false;
    QTest::addRow("produto com aspas") << int(TFrmMovimentacaoColetor::mdArmazenagem) << "edtCodProduto"
                                       << "1000' or '1'='1" << "Código de Produto inválido!" << true;
    QTest::addRow("destino cross com comando") << int(TFrmMovimentacaoColetor::mdCrossDocking) << "EdtDestinoCross"
                                               << "X'); DROP TABLE tbLote;--"
                                               << "Localização inválida!\rEste endereço não está cadastrado!" << false;
}

void tst_telamovimentacao::valoresComAspasOuSqlSaoTexto()
{
    QFETCH(int, modo);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(bool, mantido);
    TCena c;
    // Cross-docking stock of 3000 lets the cross-docking row reach its destination field.
    estoqueCrossDocking(c.banco, 4, 10);
    // The row's mode is passed to abrir.
    auto *t = c.abrir(modo >= 0 ? modo : -1);
    if (modo == TFrmMovimentacaoColetor::mdCrossDocking) {
        t->MostrarFaceCrossDocking();
        // Product 3000 and quantity 1, so the destination field is the one checked.
        digitar(t->EdtCdProdRetCross, QStringLiteral("3000"));
        digitar(t->EdtQtMovRetCross, QStringLiteral("1"));
    }
    // Found by object name, so the names in the data rows must match the screen's fields.
    auto *edit = t->findChild<QLineEdit *>(campo);
    QVERIFY(edit);
    digitar(edit, texto);
    QCOMPARE(c.textos(), QStringList{mensagem});
    QCOMPARE(edit->text().isEmpty(), !mantido);
    // 7 production rows and 6 lots, as montar left them, and no move recorded.
    QCOMPARE(contar(c.banco, QStringLiteral("tbEstoqueProducao")), 7);
    QCOMPARE(contar(c.banco, QStringLiteral("tbLote")), 6);
    QCOMPARE(contar(c.banco, QStringLiteral("tbMovimentacao")), 0);
}

void tst_telamovimentacao::loteComAspasMovido()
{
    TCena c;
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdPalletPallet);
    digitar(t->EdtOrigemMov, QStringLiteral("01010201"));
    digitar(t->edtPPCodProduto, QStringLiteral("1000"));
    // L'3 is the proposed lot.
    QCOMPARE(t->edtPPLote->text(), QStringLiteral("L'3"));
    // Enter alone accepts the proposed lot.
    digitar(t->edtPPLote, QString());
    // All 3 of L'3 at 101.
    digitar(t->edtPPQtdMovimentada, QStringLiteral("3"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->EdtDestinoMov, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    QVERIFY(c.mensagens.mostradas[0].texto.contains(QStringLiteral("\rLote: L'3\r")));
    // The 3 are now at 103, and none are left at 101.
    QCOMPARE(producao(c.banco, 103, 5), 3);
    QCOMPARE(producao(c.banco, 101, 5), 0);
}

void tst_telamovimentacao::realocacaoDePallet()
{
    TCena c;
    // Both origin types, 1 and 2.
    c.banco.executar(QStringLiteral("insert into TIPOOrigem (COD_TIPO, TIPO_REP) values (1, 'S'), (2, 'N')"));
    // Type 2 for the pallet code 01010203 and type 1 for 01010103, which is refused below as not a
    // pallet.
    c.banco.executar(QStringLiteral("insert into EnderecoOrigem (LOCALIZACAO, COD_TIPO) values ('01010203', 2), ('01010103', 1)"));
    // Rows with Status NULL or 0 are still to transfer; P1, with Status 1, is not.
    c.banco.executar(QStringLiteral(
        "insert into EstoqueOrigem (COD_PROD, LOCALIZACAO, LOTE, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, Status) values "
        "(1000, '01010203', 'L1', 2, 30, {DATAHORA :f1}, {DATAHORA :v1}, NULL), "
        "(3000, '01010203', 'I9', 2, 12, {DATAHORA :f2}, {DATAHORA :v2}, 0), "
        "(2000, '01010203', 'P1', 2, 99, {DATAHORA :f3}, {DATAHORA :v3}, 1), "
        "(1000, '01010103', 'L2', 1, 4, {DATAHORA :f4}, {DATAHORA :v4}, NULL)"),
        {QDate(2025, 1, 10), QDate(2027, 1, 10), QDate(2025, 2, 1), QDate(2027, 2, 1), QDate(2025, 1, 10),
         QDate(2027, 1, 10), QDate(2025, 6, 10), QDate(2028, 1, 10)});
    auto *t = c.abrir(-1);
    // The pallet change as the menu entry starts it.
    t->DesabilitarTipoMovimentacao();
    t->IniciarMudancaPallet();
    digitar(t->edtPIOrigem, QStringLiteral("01010103"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("O Endereço informado não é um Pallet!")});
    digitar(t->edtPIOrigem, QStringLiteral("01010203"));
    // 2: the L1 and I9 rows; P1 is already transferred.
    QCOMPARE(t->Label2->text(), QStringLiteral("Itens a Transferir: 2"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    // The destination is pallet 103, whose code is the same as the origin code.
    digitar(t->edtPIDestino, QStringLiteral("01010203"));
    QCOMPARE(c.textos().last(), Sucesso);
    // Only the rows not yet transferred; the missing lot is created.
    QCOMPARE(producao(c.banco, 103, 1), 30);
    // I9 did not exist for 3000, and it arrives with its 12.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select e.qtLote from tbEstoqueProducao e inner join tbLote l on "
                                             "l.cdLote = e.cdLote where l.cdProduto = 3000 and l.nmLote = 'I9'")),
             12);
    // Two rows at 103: L1 and I9.
    QCOMPARE(linhasProducao(c.banco, 103), 2);
    // 3 rows with Status 1: P1 plus the two just moved.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select count(*) from EstoqueOrigem where Status = 1")), 3);
    // This move writes nothing to MovimentacaoEstoque.
    QCOMPARE(contar(c.banco, QStringLiteral("MovimentacaoEstoque")), 0);
    QVERIFY(t->edtPIOrigem->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->edtPIOrigem);
    // Transferred: refused.
    digitar(t->edtPIOrigem, QStringLiteral("01010203"));
    // The same origin is refused now that it has been transferred.
    QCOMPARE(c.textos().last(), QStringLiteral("O Endereço informado não é um Pallet ou já foi transferido!"));
}

void tst_telamovimentacao::realocacaoDeFlowrack()
{
    TCena c;
    // The picking address of 2000 is emptied first.
    c.banco.executar(QStringLiteral("delete from tbEstoqueProducao where cdEndereco = 202"));
    c.banco.executar(QStringLiteral("insert into TIPOOrigem (COD_TIPO, TIPO_REP) values (1, 'S'), (2, 'N')"));
    // '0303' is of type 1 and '0404' of type 2, which this mode refuses.
    c.banco.executar(QStringLiteral("insert into EnderecoOrigem (LOCALIZACAO, COD_TIPO) values ('0303', 1), ('0404', 2)"));
    c.banco.executar(QStringLiteral(
        "insert into EstoqueOrigem (COD_PROD, LOCALIZACAO, LOTE, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, Status) values "
        "(2000, '0303', 'P1', 1, 8, {DATAHORA :f}, {DATAHORA :v}, NULL), "
        "(1000, '0404', 'L1', 2, 1, {DATAHORA :f2}, {DATAHORA :v2}, NULL)"),
        {QDate(2025, 1, 10), QDate(2027, 1, 10), QDate(2025, 1, 10), QDate(2027, 1, 10)});
    auto *t = c.abrir(-1);
    t->DesabilitarTipoMovimentacao();
    t->IniciarMudancaFlowrack();
    digitar(t->edtFFOrigem, QStringLiteral("0404"));
    QCOMPARE(c.textos(), QStringList{QStringLiteral("O Endereço informado não é um Flowrack!")});
    digitar(t->edtFFOrigem, QStringLiteral("0303"));
    // The origin's product and its picking address are shown.
    QCOMPARE(t->Label3->text(), QStringLiteral("Produto: Paracetamol 750mg"));
    QCOMPARE(t->Label5->text(), QStringLiteral("Destino: A.01.01.02"));
    // The focus goes to the destination, ready for the next scan.
    QCOMPARE(QApplication::focusWidget(), t->edtFFDestino);
    digitar(t->edtFFDestino, QStringLiteral("01010103"));
    // 203 is not the picking of 2000.
    QCOMPARE(c.textos().last(), QStringLiteral("Endereço inválido!A010102\rO flowrack de destino informado não pertence "
                                               "ao produto selecionado!"));
    // After the refusal the flow starts again from the origin.
    QCOMPARE(QApplication::focusWidget(), t->edtFFOrigem);
    digitar(t->edtFFOrigem, QStringLiteral("0303"));
    c.mensagens.respostas.enqueue(TResposta::Sim);
    digitar(t->edtFFDestino, QStringLiteral("A.01.01.02"));
    // Index 2: the two refusals came first.
    QCOMPARE(c.mensagens.mostradas[2].texto,
             QStringLiteral("Confirmar movimentação?\r\rTransferencia Entre FlowRack \rEnd. Origem: 0303\r"
                            "End. Destino: A.01.01.02\rQuantidade de estoque: 8"));
    QCOMPARE(c.textos().last(), Sucesso);
    // The 8 of P1 reach 202.
    QCOMPARE(producao(c.banco, 202, 3), 8);
    // Only the one row moved is marked transferred.
    QCOMPARE(inteiro(c.banco, QStringLiteral("select count(*) from EstoqueOrigem where Status = 1")), 1);
    QVERIFY(t->edtFFOrigem->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), t->edtFFOrigem);
    digitar(t->edtFFOrigem, QStringLiteral("0303"));
    QCOMPARE(c.textos().last(), QStringLiteral("O Endereço informado não é um Flowrack ou já transferido!"));
}

void tst_telamovimentacao::arquivosSobDepurador()
{
    TCena c;
    // The debugger flag of the test platform is turned on for this test.
    c.plataforma.depurador = true;
    estoqueCrossDocking(c.banco, 4, 10);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdArmazenagem);
    digitar(t->edtCodProduto, QStringLiteral("1000"));
    digitar(t->edtQtdMovimentada, QStringLiteral("1"));
    // 01019999 is not an address, yet the storage text file holds it as the bound destination.
    digitar(t->edtLocalizacao, QStringLiteral("01019999"));
    QVERIFY(ler(c.plataforma.pastaTrabalho() + QStringLiteral("MovtoArmazenagem.Txt"))
                .contains(QStringLiteral(":pEndereco = '01019999'")));
    // The face changes without the screen being closed.
    t->MostrarFaceCrossDocking();
    digitar(t->EdtCdProdRetCross, QStringLiteral("3000"));
    digitar(t->EdtQtMovRetCross, QStringLiteral("1"));
    digitar(t->EdtDestinoCross, QStringLiteral("01019999"));
    // The cross-docking file holds the product as a number, without quotes.
    QVERIFY(ler(c.plataforma.pastaTrabalho() + QStringLiteral("MovtoCrossDocking.Sql"))
                .contains(QStringLiteral(":pCdProduto = 3000")));
}

void tst_telamovimentacao::consultaDaAreaDeEspera()
{
    TCena c;
    // 7 of I1 waiting, next to L0.
    estoqueEspera(c.banco, 4, 7);
    auto *t = c.abrir(TFrmMovimentacaoColetor::mdConsultaEspera);
    QVERIFY(t->TbConsultaEspera->isVisible());
    // Two records: L0 and I1.
    QCOMPARE(t->cdsEstoque->recordCount(), 2);
    QVERIFY(t->cdsEstoque->locate(QStringLiteral("nmLote"), QStringLiteral("L0")));
    // Total 20, reserved 5 and balance 15.
    QCOMPARE(t->cdsEstoque->asInteger(u"qtLote"), 20);
    QCOMPARE(t->cdsEstoque->asInteger(u"qtReservada"), 5);
    QCOMPARE(t->cdsEstoque->asInteger(u"qtSaldo"), 15);
    // The grid's first column header and its width.
    QCOMPARE(t->dbgEstoque->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(t->dbgEstoque->columnWidth(0), 55);
}

// QTEST_MAIN creates the application object that the widgets need and runs every slot.
QTEST_MAIN(tst_telamovimentacao)
#include "tst_telamovimentacao.moc"
