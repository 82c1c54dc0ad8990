// The real screens under the real menu, on the demo warehouse.
#include "bancoteste.h"
#include "demo.h"
#include "escaneamento.h"
#include "frmcaixacadastrarcoletor.h"
#include "frmcargaconferircoletor.h"
#include "frmchecklistcontagem.h"
#include "frmentradacadastrarcoletor.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorprodutos.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmestoquecoletor.h"
#include "frminventariocoletor.h"
#include "frmmovimentacaocoletor.h"
#include "frmmapeamentocdcoletor.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "frmprodutocadastrarcoletor.h"
#include "inventario.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "registrotelas.h"
#include "telas.h"
#include "telasteste.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

// Drives the real screens through the main window's menu entries on the demo warehouse. Each test
// builds its own platform, message and database fixtures, loads the demo, registers the screens
// and logs a user in through janelaDoTerminal. The user number chosen decides which entries that
// test may open.
class tst_telas : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the macro's check covers the whole
    // suite rather than each row.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Qt Test calls this after every test function and after every data row, so whatever
    // LimparTelasMenu clears is reset before the next row opens its screens again.
    void cleanup() { LimparTelasMenu(); }

    void entradasDoMenuAbremAsTelas();
    void telaAbreComCampoFocadoECabe_data();
    void telaAbreComCampoFocadoECabe();
    void entradaFinalizadaPeloItemSNGPC();
    void inventarioSalvoSoComOTeclado();
    void entradaEConferenciaPeloTeclado();
};

namespace {
// The main window on the demo, its screen area exactly the terminal's
// 273 by 260, the user logged in.
std::unique_ptr<TfrmPrincipal> janelaDoTerminal(int usuario)
{
    auto janela = std::make_unique<TfrmPrincipal>(QStringList{QStringLiteral("coletor"), QStringLiteral("-zq")});
    // The factory ignores the number it is given and always returns the same user, so any login
    // the window asks for, including the one AlterarUsuario starts, logs in as usuario.
    janela->DefinirFabricaLogin([usuario](int) { return TUsuario::PegarUsuario(usuario); });
    // A maximized or full-screen state would override the size set below; with no state the resize
    // is honoured.
    janela->setWindowState(Qt::WindowNoState);
    // Short-circuits: if the window cannot be shown active, the login wait is skipped; otherwise
    // it waits up to 5000 ms for a logged user. Either failure returns nullptr, which every caller
    // checks with QVERIFY before going on.
    if (!MostrarAtiva(*janela) || !QTest::qWaitFor([&] { return janela->UsuarioLogado() != nullptr; }, 5000))
        return nullptr;
    // The window is made taller by the menu bar and status bar so that exactly 273 by 260 is left
    // for the screen area between them; with a 22 px menu bar and a 20 px status bar the window
    // becomes 302 high.
    janela->resize(273, 260 + janela->menuBar()->height() + janela->statusBar()->height());
    // Lets the resize and layout run before callers read the area's size or open screens.
    QCoreApplication::processEvents();
    return janela;
}

// Visible widgets of the screen whose rectangle leaves the screen area.
QStringList foraDaArea(QWidget *area, QWidget *tela)
{
    QStringList fora;
    const QRect limite = area->rect();
    // findChildren searches recursively by default, so widgets nested inside group boxes and tabs
    // are checked too.
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        // Hidden widgets cannot spill out visibly, and separate windows such as popups are not
        // drawn inside the area, so both are skipped.
        if (!w->isVisibleTo(tela) || w->isWindow())
            continue;
        // Maps the widget's top-left corner into the area's coordinates so every rectangle is
        // compared in one system, whatever its nesting.
        const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
        // The whole rectangle must fit: in a 273-wide area a widget at x 200 that is 80 wide
        // reaches column 279, past the last column 272, and is listed.
        if (!limite.contains(r))
            fora.append(QStringLiteral("%1 (%2) em %3,%4 %5x%6")
                            .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    // Each entry names the widget, its class and its mapped rectangle, so the failure message
    // shows what lies outside.
    return fora;
}
} // namespace

// Each row pairs a menu entry's object name with the object name of the widget that must hold the
// focus once that entry's screen is open.
void tst_telas::telaAbreComCampoFocadoECabe_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("campo");  // empty: a screen without fields
    QTest::newRow("caixa") << "Cadastrar1" << "edtCodigoCadastrar";
    QTest::newRow("retorno de caixa") << "RegistrarRetorno1" << "edtCodigo";
    // No field is named here, so the test only requires the focus to sit on the screen or inside
    // it.
    QTest::newRow("mapeamento") << "MnEndMapeamento" << "";
    QTest::newRow("EANs") << "EANs1" << "edtCodigo";
    QTest::newRow("lotes") << "Lotes1" << "edtCodigo";
    QTest::newRow("produto") << "Produto2" << "edtCodigo";
    QTest::newRow("consulta de estoque") << "MnEstoqConsulta" << "EdtEndereco";
    QTest::newRow("conferência de estoque") << "MnEstoqConf" << "EdtEndConferencia";
    QTest::newRow("movimentação") << "MnMovimentacaoEstoque" << "cbbTipoMovimentacao";
    QTest::newRow("segregado") << "MnMovSegregado" << "cbbTipoMovimentacao";
    // The movement rows share one screen, as entradasDoMenuAbremAsTelas shows, yet each entry
    // expects a different first field, so the entry used, not only the screen class, decides where
    // the focus starts.
    QTest::newRow("cross docking") << "MnMovCrossDocking" << "EdtCdProdRetCross";
    // This entry is hidden in the menu but still opens through AbrirTela, so its row is tested
    // like the visible ones.
    QTest::newRow("pallet inteiro") << "MnMudPalletPallet" << "edtPIOrigem";
    QTest::newRow("flowrack") << "MnMudFlowrackFlowrack" << "edtFFOrigem";
    QTest::newRow("inventário") << "MnInventario" << "EdtNrInventario";
    QTest::newRow("checklist") << "MnChkListInv" << "EdtIdChecklist";
    QTest::newRow("entrada") << "Entrada1" << "edtCodigo";
    QTest::newRow("reposição: coleta") << "MnReposicaoColeta" << "EdtReposicao";
    QTest::newRow("reposição: transferência") << "MnReposicaoFinalizacao" << "EdtProduto";
    QTest::newRow("separação") << "MnSeparacao" << "EdtCdCaixa";
    QTest::newRow("conferência de caixa fechada") << "Conferir2" << "edtCodigoVolume";
    QTest::newRow("expedição") << "RegistrarEmExpedio1" << "edtCodigo";
    QTest::newRow("carrinho") << "MnEquiptoCad" << "EdtCdEquipto";
    QTest::newRow("lote para separação") << "MnEquiptoLtSeparacao" << "EdtIdLoteSeparacao";
    QTest::newRow("separação consolidada") << "MnEquiptoSeparacao" << "EdtCdEquipto";
}

// Opened from the menu, a screen is ready for the first scan, and nothing
// of it lies outside the terminal's 273 by 260.
void tst_telas::telaAbreComCampoFocadoECabe()
{
    QFETCH(QString, entrada);
    QFETCH(QString, campo);
    // The fixtures are declared before the window, so as locals they are destroyed after it and
    // stay alive while it closes.
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    // The same order, demo, then screens, then window, is repeated in every test here.
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    // The administrator may open every screen.
    auto janela = janelaDoTerminal(3);
    QVERIFY(janela);
    // Confirms the arithmetic in janelaDoTerminal before any screen's layout is judged against it.
    QCOMPARE(janela->AreaTelas()->size(), QSize(273, 260));

    // A null screen means the opening was refused; the last message shown is then reported as the
    // reason.
    TfrmPadraoColetor *tela = janela->AbrirTela(entrada);
    QVERIFY2(tela, qPrintable(mensagens.ultimoTexto()));
    // Any message box at all fails the row: opening must be silent.
    QVERIFY2(mensagens.mostradas.isEmpty(), qPrintable(mensagens.ultimoTexto()));
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    // With no field named, a focus inside the screen is enough; otherwise the exact widget name
    // must match.
    if (campo.isEmpty())
        QVERIFY(foco == tela || tela->isAncestorOf(foco));
    else
        QCOMPARE(foco->objectName(), campo);

    const QStringList fora = foraDaArea(janela->AreaTelas(), tela);
    QVERIFY2(fora.isEmpty(), qPrintable(fora.join(QStringLiteral("; "))));

    // What is typed next lands in that field, as a scanner types it.
    if (auto *edit = qobject_cast<QLineEdit *>(foco)) {
        // Typing one character proves the keys reach the field; clearing it leaves the field as it
        // opened before the window closes.
        QTest::keyClicks(edit, QStringLiteral("0"));
        QCOMPARE(edit->text(), QStringLiteral("0"));
        edit->clear();
    }
    // The queued answer is there for any question TMensagensTeste is asked while the window
    // closes; each test here queues at least one before close.
    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}

void tst_telas::entradasDoMenuAbremAsTelas()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    // The demo operator: task screens, not the sensitive operations.
    auto janela = janelaDoTerminal(1);
    QVERIFY(janela);

    // Operator 1 must see each of these entries enabled; the failure message names the entry that
    // is not.
    for (const char *entrada : {"Cadastrar1", "RegistrarRetorno1", "MnEndMapeamento", "EANs1", "Lotes1", "Produto2",
                                "MnEstoqConsulta", "MnEstoqConf", "MnMovSegregado", "MnMovimentacaoEstoque",
                                "MnMovCrossDocking", "MnInventario", "MnChkListInv", "Entrada1"})
        QVERIFY2(janela->Entrada(QString::fromUtf8(entrada))->isEnabled(), entrada);

    // qobject_cast yields null for a screen of another class, so each check proves both that the
    // entry opened a screen and that it is the expected one.
    QVERIFY(qobject_cast<TfrmCaixaCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Cadastrar1"))));
    QVERIFY(qobject_cast<TFrmMapeamentoCDColetor *>(janela->AbrirTela(QStringLiteral("MnEndMapeamento"))));
    QVERIFY(qobject_cast<TfrmProdutoCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Produto2"))));
    QVERIFY(qobject_cast<TFrmInventarioColetor *>(janela->AbrirTela(QStringLiteral("MnInventario"))));
    QVERIFY(qobject_cast<TFrmCheckListContagem *>(janela->AbrirTela(QStringLiteral("MnChkListInv"))));

    // One stock screen for both entries.
    TfrmPadraoColetor *consulta = janela->AbrirTela(QStringLiteral("MnEstoqConsulta"));
    QVERIFY(qobject_cast<TFrmEstoqueColetor *>(consulta));
    // The second entry gives back the same pointer, so the stock screen is reused rather than
    // opened twice.
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnEstoqConf")), consulta);
    // And one movement screen for its four entries.
    TfrmPadraoColetor *movimentacao = janela->AbrirTela(QStringLiteral("MnMovimentacaoEstoque"));
    QVERIFY(qobject_cast<TFrmMovimentacaoColetor *>(movimentacao));
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnMovCrossDocking")), movimentacao);
    // The relocation entries stay hidden but reach the same screen.
    QVERIFY(!janela->Entrada(QStringLiteral("MnMudPalletPallet"))->isVisible());
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnMudPalletPallet")), movimentacao);
    // No message may have appeared while these screens opened.
    QVERIFY(mensagens.mostradas.isEmpty());
    for (const char *entrada : {"MnReposicaoColeta", "MnReposicaoFinalizacao"})
        QVERIFY2(janela->AbrirTela(QString::fromUtf8(entrada)), entrada);
    QVERIFY(mensagens.mostradas.isEmpty());

    // The two load entries are two windows, one per mode.
    auto *conferir = qobject_cast<TfrmCargaConferirColetor *>(janela->AbrirTela(QStringLiteral("Conferir1")));
    auto *carregar = qobject_cast<TfrmCargaConferirColetor *>(janela->AbrirTela(QStringLiteral("Carregar1")));
    // Two non-null, distinct windows; the checks below prove each carries its own operation mode.
    QVERIFY(conferir && carregar && conferir != carregar);
    QCOMPARE(conferir->TipoOperacao(), TTipoOperacao::toConferencia);
    QCOMPARE(carregar->TipoOperacao(), TTipoOperacao::toCarregamento);
    // Asking again for Conferir1 returns the window already open, not a third one.
    QCOMPARE(janela->AbrirTela(QStringLiteral("Conferir1")), conferir);
    // The demo's half-conferred load, one volume more.
    conferir->edtCodigoCarga->setFocus();
    QTest::keyClicks(conferir->edtCodigoCarga, QStringLiteral("3002"));
    QTest::keyClick(conferir->edtCodigoCarga, Qt::Key_Return);
    QVERIFY(conferir->Habilitado());
    QCOMPARE(conferir->cbbClientes->currentText(), QStringLiteral("Farmácia Boa Saúde"));
    QTest::keyClicks(conferir->edtCodigoVolume, QStringLiteral("600042"));
    QTest::keyClick(conferir->edtCodigoVolume, Qt::Key_Return);
    // The new volume must be stored under load 3002, the one typed above.
    QCOMPARE(banco.escalar(QStringLiteral("select cdCarga from tbCargaConferencia where cdVolume = 600042")).toInt(), 3002);
    // close() returning true means the screen accepted closing.
    QVERIFY(conferir->close());
    QVERIFY(mensagens.mostradas.isEmpty());

    // A user without the box function is refused and no screen is left.
    const int antes = janela->Telas().size();
    // Removes cdFuncao 26 from every profile; AlterarUsuario then logs the same user in again, and
    // the refusal below follows from that removal.
    banco.executar(QStringLiteral("delete from tbUsuarioPerfilFuncao where cdFuncao = 26"));
    janela->AlterarUsuario();
    // QTRY_VERIFY polls for up to five seconds while the new login completes.
    QTRY_VERIFY(janela->UsuarioLogado() != nullptr);
    QVERIFY(!janela->AbrirTela(QStringLiteral("RegistrarRetorno1")));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    // At most as many screens as before: the refused opening added none.
    QVERIFY(janela->Telas().size() <= antes);

    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}


void tst_telas::entradaFinalizadaPeloItemSNGPC()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    auto janela = janelaDoTerminal(1);
    QVERIFY(janela);

    auto *tela = qobject_cast<TfrmEntradaCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(tela);
    // The SNGPC save item stays hidden until a receiving is loaded.
    QVERIFY(!janela->MnSalvarConfSNGPC()->isVisible());
    // The demo receiving with a controlled product, already conferred.
    tela->edtCodigo->setFocus();
    QTest::keyClicks(tela->edtCodigo, QStringLiteral("1301"));
    QTest::keyClick(tela->edtCodigo, Qt::Key_Return);
    // Return on the code loads receiving 1301 and enables the screen, which must also show and
    // enable the SNGPC item.
    QVERIFY(tela->Habilitado());
    QVERIFY(janela->MnSalvarConfSNGPC()->isVisible());
    QVERIFY(janela->MnSalvarConfSNGPC()->isEnabled());

    // The ordinary save is refused; the item asks about the labels and finishes.
    janela->findChild<QAction *>(QStringLiteral("actSalvar"))->trigger();
    QCOMPARE(mensagens.ultimoTexto(),
             QStringLiteral("Nota com produto SNGPC. Utilize o botão de confirmação de impressão de Etiquetas."));
    // The Sim is queued before the trigger so the labels question finds its answer while the item
    // runs.
    mensagens.respostas.enqueue(TResposta::Sim);
    janela->MnSalvarConfSNGPC()->trigger();
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // Status 2 in tbEntrada shows the receiving was finished; the screen is then disabled and the
    // item hidden again.
    QCOMPARE(banco.escalar(QStringLiteral("select cdEntradaStatus from tbEntrada where cdEntrada = 1301")).toInt(), 2);
    QVERIFY(!tela->Habilitado());
    QVERIFY(!janela->MnSalvarConfSNGPC()->isVisible());

    // A user without the receiving function is refused.
    tela->close();
    // Same pattern as the box refusal in entradasDoMenuAbremAsTelas, here with cdFuncao 4 and the
    // receiving entry.
    banco.executar(QStringLiteral("delete from tbUsuarioPerfilFuncao where cdFuncao = 4"));
    janela->AlterarUsuario();
    QTRY_VERIFY(janela->UsuarioLogado() != nullptr);
    QVERIFY(!janela->AbrirTela(QStringLiteral("Entrada1")));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));

    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}

// A whole count from the keypad under the real menu, a wrong number first: the
// main window's own "Salvar" (disabled here) does not swallow Ctrl+S.
void tst_telas::inventarioSalvoSoComOTeclado()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    auto janela = janelaDoTerminal(1);
    QVERIFY(janela);
    auto *tela = qobject_cast<TFrmInventarioColetor *>(janela->AbrirTela(QStringLiteral("MnInventario")));
    QVERIFY(tela);
    // An unknown inventory number shows a message and leaves the screen's inventory code at 0, so
    // the right number can be scanned next.
    escanear(tela->EdtNrInventario, QStringLiteral("9501"));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Inventário 9501 não encontrado!"));
    QCOMPARE(tela->Inventario()->Codigo(), 0);
    escanear(tela->EdtNrInventario, QStringLiteral("1"));
    QCOMPARE(tela->lblNrInventario->text(), QStringLiteral("Nr.: 1"));
    // The location is scanned first, then the product's barcode.
    escanear(tela->edtCodigo1, QStringLiteral("01010304"));
    // Omeprazol: two lots on this pallet, so the lot is asked; a lot held
    // there brings its dates and the count is next.
    escanear(tela->edtCodigo2, QStringLiteral("7891058010041"));
    escanear(tela->edtLote, QStringLiteral("OM25090"));
    escanear(tela->EdtQuantidade, QStringLiteral("15"));
    escanear(tela->btnInserir, QString());
    // After the insert button the list holds exactly one row, the count just scanned.
    QCOMPARE(tela->CdsListaProduto->recordCount(), 1);
    // The number of messages shown so far; Ctrl+S must add none, which shows the save ran without
    // a box and was not taken by the main window's disabled Salvar.
    const int antes = mensagens.mostradas.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(mensagens.mostradas.size(), antes);
    // Joins item, final count and count to read the quantity saved for lot OM25090 at 01010304 of
    // inventory 1, which must be 15.
    QCOMPARE(banco.escalar(QStringLiteral("select c.QtdContagem from InventarioItem it "
                                          "inner join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
                                          "inner join InventarioContagem c on c.CodContagem = f.CodContagem "
                                          "where it.CodInventario = 1 and it.Localizacao = '01010304' "
                                          "and it.Lote = 'OM25090'")).toInt(),
             15);
    // After saving, the focus returns to the location field, ready for the next location.
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtCodigo1);
    tela->close();

    // The checklist's Dipirona on 01010201, then Ctrl+S.
    auto *checklist = qobject_cast<TFrmCheckListContagem *>(janela->AbrirTela(QStringLiteral("MnChkListInv")));
    QVERIFY(checklist);
    // Checklist 1, location, product barcode, lot, then quantity 600, in the order the screen asks
    // for them.
    escanear(checklist->EdtIdChecklist, QStringLiteral("1"));
    escanear(checklist->EdtCodigo1, QStringLiteral("01010201"));
    escanear(checklist->EdtCodigo2, QStringLiteral("7891058010010"));
    // Two lots of it there: the row's lot is scanned, its dates come along.
    escanear(checklist->CbLote, QStringLiteral("L2606B"));
    escanear(checklist->EdtQuantidade, QStringLiteral("600"));
    escanear(checklist->btnInserir, QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Still no message since the inventory save, so the checklist save is silent as well.
    QVERIFY2(mensagens.mostradas.size() == antes, qPrintable(mensagens.ultimoTexto()));
    // The saved count for product 1001 in checklist 1 must be the 600 just scanned.
    QCOMPARE(banco.escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto "
                                          "where IdCheckList = 1 and CdProduto = 1001")).toInt(),
             600);
    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}

// Receiving 1601 from the keypad: the product check, its items and their
// windows, and back, with the focus where the next key belongs.
void tst_telas::entradaEConferenciaPeloTeclado()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    // The supervisor holds the segregated function.
    auto janela = janelaDoTerminal(2);
    QVERIFY(janela);
    auto *entrada = qobject_cast<TfrmEntradaCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Entrada1")));
    QVERIFY(entrada);
    // Loading receiving 1601 enables the screen and must move the focus to the Conferência button.
    escanear(entrada->edtCodigo, QStringLiteral("1601"));
    QVERIFY(entrada->Habilitado());
    QTRY_COMPARE(QApplication::focusWidget(), entrada->btnConferencia);
    QTest::keyClick(entrada->btnConferencia, Qt::Key_Return);
    // The product check window is reached through its static Instancia after Return on the button.
    auto *conferencia = TfrmEntradaCadastrarColetorProdutos::Instancia();
    QVERIFY(conferencia);
    QTRY_COMPARE(QApplication::focusWidget(), conferencia->EdtCodProd);
    escanear(conferencia->EdtCodProd, QStringLiteral("1001"));
    // After product 1001 the lot field takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), conferencia->edtLote);

    // To the receiving and back as the MDI switches windows.
    janela->AreaTelas()->activatePreviousSubWindow();
    QTRY_COMPARE(QApplication::focusWidget(), entrada->btnConferencia);
    janela->AreaTelas()->activateNextSubWindow();
    QTRY_COMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(conferencia));
    QTRY_COMPARE(QApplication::focusWidget(), conferencia->EdtCodProd);

    // A quantity, then the segregated window of the row, all by keys.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    escanear(conferencia->EdtCodProd, QStringLiteral("1001"));
    escanear(conferencia->edtLote, QStringLiteral("L2606B"));
    escanear(conferencia->edtQtdCaixa, QStringLiteral("0"));
    escanear(conferencia->edtQtdUnidade, QStringLiteral("1"));
    escanear(conferencia->btnInserir, QString());
    QVERIFY2(mensagens.mostradas.isEmpty(), qPrintable(mensagens.ultimoTexto()));
    // F3 then F7 from the focused widget must open the row's segregated window, active and with
    // the lot list focused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    auto *segregado = conferencia->TelaSegregado();
    QVERIFY(segregado);
    QTRY_COMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(segregado));
    QTRY_COMPARE(QApplication::focusWidget(), segregado->cbbLotes);
    // The preselected lot is the one inserted above.
    QVERIFY(segregado->cbbLotes->currentText().endsWith(QStringLiteral("L2606B")));
    QTest::keyClick(segregado->cbbLotes, Qt::Key_Return);
    escanear(segregado->edtQtdLote, QStringLiteral("1"));
    QTest::keyClick(segregado->cbbMotivos, Qt::Key_Return);
    escanear(segregado->btnInserir, QString());
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // The sum for lot L2606B on receiving 1601 recorded by user 2, the supervisor logged in above,
    // must be the single unit entered.
    QCOMPARE(banco.escalar(QStringLiteral("select sum(qtSegregada) from tbEntradaConferenciaSegregado s "
                                          "inner join tbLote l on l.cdLote = s.cdLote "
                                          "where s.cdEntrada = 1601 and l.nmLote = 'L2606B' and s.cdUsuario = 2"))
                 .toInt(),
             1);
    // Emptied so the check at the end sees only messages raised after this point.
    mensagens.mostradas.clear();
    // Escape leaves the segregated window and the check window becomes active again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(conferencia));

    // A screen opened right after another took the activation keeps it:
    // the focus the receiving puts back is no reason to come forward again.
    janela->AreaTelas()->activatePreviousSubWindow();
    // Positions the product list on 1001 so the lots item acts on that row.
    conferencia->cdsProdutos->locate(QStringLiteral("cdProduto"), 1001);
    conferencia->mnuLotes->trigger();
    QVERIFY(conferencia->TelaLotes());
    // A short wait lets pending focus and activation events run; the lots screen must still be
    // active afterwards.
    QTest::qWait(50);
    QCOMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(conferencia->TelaLotes()));
    // Escape closes the lots screen and the check window is active again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(conferencia));

    // Leaving it (ESC is "Fechar Tela") lands on "Conferência", not on the type list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(janela->TelaAtiva(), static_cast<TfrmPadraoColetor *>(entrada));
    QTRY_COMPARE(QApplication::focusWidget(), entrada->btnConferencia);
    QVERIFY(mensagens.mostradas.isEmpty());
    // Two answers are queued here, against one in the other tests.
    mensagens.respostas.enqueue(TResposta::Sim);
    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}

// QTEST_MAIN starts a QApplication here because the tests use widgets.
QTEST_MAIN(tst_telas)
#include "tst_telas.moc"
