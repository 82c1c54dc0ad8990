// The consolidated picking screen on a real database, driven as a picker
// does: the cart, then each item's product and its cart position, scanned
// into the focused field and ended with Enter.
#include "fixturatransito.h"
#include "../picking/telaseparacaoteste.h"

#include "demo.h"

#include "equiptoloteseparacao.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmajustelotecoletor.h"
#include "frmseparacaoequiptotransitavelcoletor.h"
#include "indseparacao.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace F = FixturaTransito;

namespace {
// Drives the transit-cart picking form against a live test database, with key presses and scans
// sent as a picker would. The class privately inherits the picking-screen test base, whose members
// (m_banco, m_tela, m_janela, m_mensagens) and helpers (escanear, ultimo, LinhasConsulta, inteiro,
// abrirTela) every test uses. init rebuilds the fixture and lot 3 on cart 1 before each test. A
// test opens the form, opens a cart with abrirCarrinho, then pairs each product scan with a
// position scan through separar. It checks both the widgets and the rows left in the volume,
// product and lot tables. These constants hold the completion message and the three product
// barcodes the fixture lot uses.
const QString Concluida = QStringLiteral("Separação/Conferência Concluída.");
// Barcode of product 1001, shown as "1001 Dipirona": 10 Un in volume 1 at position 1. Scanned
// while another item is shown, it is refused as "Produto Inválido", with the code in parentheses.
const QString Dipirona = QStringLiteral("7890000010017");
// Barcode of product 1002: 5 Un in volume 3 at position 3, the last item of lot 3's walk.
const QString Amoxicilina = QStringLiteral("7890000010024");
// Barcode of product 1003: 2 Cx(12) in volume 2 at position 2, the first item of lot 3's walk.
const QString Soro = QStringLiteral("7890000010031");
} // namespace

// The base is instantiated with the form type, so its helpers build and inspect a
// TFrmSeparacaoEquiptoTransitavelColetor. QtTest calls init and cleanup around every test function
// and every data row, so each row starts from a rebuilt database.
class tst_telaseparacaoequipto : public QObject, private TTesteTelaSeparacao<TFrmSeparacaoEquiptoTransitavelColetor>
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test. A failure or skip here stops every test of the
    // class.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup();

    void criacao();
    void metaQueNaoENumero();
    void aberturaRecusada_data();
    void aberturaRecusada();
    void percursoComPosicoes();
    void cortePorF3GeraVolumeExtraNoFim();
    void itemEspalhadoPelosLotes();
    void quantidadeDigitada_data();
    void quantidadeDigitada();
    void beepForcadoPedePosicaoPorUnidade();
    void deixarOCarrinhoERetomar();
    void produtoAntesDoCodigoDoCarrinho();
    void reiniciarVolumeVoltaAosSeusItens();
    void f4CorteExigePermissao_data();
    void f4CorteExigePermissao();
    void f9SoParaVolumesSemItensNoCarrinho();
    void f7AbreOAjusteDoVolumeDoItem();
    void indicadorDeProdutividade();
    void fecharExigeLogOut();
    void falhaDoBancoNadaMeioGravado();
    void volumesMudadosForaDoCarrinhoFicamComoEstao();
    void volumeExtraQueFalhaRefeitoPeloCarrinho();
    void lotesDoDemo();

private:
    // The default "1" is the cart that init loads with lot 3.
    void abrirCarrinho(const QString &codigo = QStringLiteral("1"));
    // The item's product, then its position.
    void separar(const QString &produto, const QString &posicao);
    // Sets parameter 7 to "1". The form reads it when built, so callers set it before abrirTela:
    // the F3 label then reads "F3 Qtde", and each product plus position pair adds one unit.
    void beepForcado();
};

// The steps run in order: the base setup, the transit fixture, the two productivity parameters,
// then lot 3. The lot rows are written last, on the fixture built just before.
void tst_telaseparacaoequipto::init()
{
    iniciar();
    F::montar(*m_banco);
    // The target is read as an integer when the form is constructed. metaQueNaoENumero overwrites
    // this row with '1,5' to get the conversion error.
    FixturaSeparacao::parametro(*m_banco, 30, QStringLiteral("saiIndicadorSeparacaoMeta"), QStringLiteral("100"));
    FixturaSeparacao::parametro(*m_banco, 31, QStringLiteral("saiIndicadorSeparacaoAceitavel"), QStringLiteral("80"));
    // Lot 3 on cart 1, in aisle order (aisle 01 is odd: walked downwards):
    // Soro 2 Cx(12) at 01010102 (volume 2, position 2), Dipirona 10 Un at
    // 01010101 (volume 1, position 1), Amoxicilina 5 Un at 02010101 (volume
    // 3, position 3).
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 1, {{1, 50, 1}, {2, 51, 2}, {3, 53, 3}});
}

// The lambda tells the base's encerrar whether the form still holds an open lot. Tests that end
// with the picker on a cart still get torn down, since cleanup runs after every test function and
// data row.
void tst_telaseparacaoequipto::cleanup()
{
    // A lot still open cannot be closed by the operator's ways.
    encerrar([](TFrmSeparacaoEquiptoTransitavelColetor &t) { return t.Aberto(); });
}

void tst_telaseparacaoequipto::abrirCarrinho(const QString &codigo)
{
    // QTRY_COMPARE polls the event loop until the conference tab is current, so callers go on only
    // once the lot is loaded. Refused carts never change the tab, so aberturaRecusada scans the
    // field directly instead.
    escanear(m_tela->EdtCdEquipto, codigo);
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
}

void tst_telaseparacaoequipto::separar(const QString &produto, const QString &posicao)
{
    escanear(m_tela->EdtCodBarra, produto);
    // The position panel must be up after the product scan; a refused product would fail here. A
    // failed QVERIFY returns only from this helper, and the calling test keeps running after the
    // failure is recorded.
    QVERIFY(m_tela->PnlCaixaBeep->isVisible());
    escanear(m_tela->EdtCaixaBeep, posicao);
}

void tst_telaseparacaoequipto::beepForcado()
{
    // Applies only to forms built after this call, as beepForcadoPedePosicaoPorUnidade shows with
    // its "F3 Qtde" label.
    FixturaSeparacao::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
}

void tst_telaseparacaoequipto::criacao()
{
    abrirTela();
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Separação"));
    // The form's function code is 82. It offers only the aFechar shortcut.
    QCOMPARE(m_tela->CodigoFuncao(), 82);
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->PgcPrincipal->tabText(0), QStringLiteral("Iniciar Separação"));
    // This label is the one shown without parameter 7. beepForcadoPedePosicaoPorUnidade shows the
    // shorter "F3 Qtde".
    QCOMPARE(m_tela->LblF3->text(), QStringLiteral("F3 Qtde Separada"));
    // Target 100 units an hour: the gauge runs to 120 in steps of 24.
    QCOMPARE(m_tela->IndSeparacao->Maximo(), 120);
    QCOMPARE(m_tela->IndSeparacao->Passo(), 24);
    // The productivity timer is idle until a cart opens. percursoComPosicoes sees it start on
    // opening and stop when the lot ends.
    QVERIFY(!m_tela->tmrProdutividade->isActive());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
}

void tst_telaseparacaoequipto::metaQueNaoENumero()
{
    // '1,5' uses a comma decimal. The target parameter must parse as a whole number for the form
    // to build.
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '1,5' where nmParametro = 'saiIndicadorSeparacaoMeta'"));
    // The form is built by hand rather than through abrirTela, so a main window is made first.
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // MensagemDeErro runs the constructor and returns the error text raised while reading the
    // target, so the refusal happens at construction time.
    QCOMPARE(MensagemDeErro([] { new TFrmSeparacaoEquiptoTransitavelColetor; }),
             QStringLiteral("'1,5' não é um valor inteiro válido"));
}

void tst_telaseparacaoequipto::aberturaRecusada_data()
{
    QTest::addColumn<QString>("carrinho");
    QTest::addColumn<QString>("mensagem");
    // Cart 9 is not in the fixture. Cart 2 exists but has no lot until itemEspalhadoPelosLotes
    // adds one.
    QTest::addRow("carrinho desconhecido") << "9" << "Equipamento Transitável não encontrado!";
    QTest::addRow("carrinho sem lote") << "2" << "Lote para separação não encontrado!";
    // Letters get the registration screen's word, not a conversion error.
    QTest::addRow("texto") << "abc" << "Informe o Código do Equipamento Transitável";
    QTest::addRow("letra junto ao código") << "1a" << "Informe o Código do Equipamento Transitável";
    // Cart 4 and its lot held by user 2 are inserted by the test body, so only this test sees a
    // lot taken by someone else.
    QTest::addRow("lote de outro separador") << "4" << "Equipto em Separação por outro Usuário!";
}

void tst_telaseparacaoequipto::aberturaRecusada()
{
    QFETCH(QString, carrinho);
    QFETCH(QString, mensagem);
    m_banco->executar(QStringLiteral("insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) "
                                     "values (4, 'Carrinho D', 6, 1)"));
    // The lot is EmSeparacao for user 2. It reads back as Status 1, the value a lot takes once a
    // picker opens it.
    F::lote(*m_banco, 4, 4, TEquiptoLoteSeparacao::EmSeparacao, 2, {{4, 54, 1}});
    abrirTela();
    escanear(m_tela->EdtCdEquipto, carrinho);
    // A refusal changes nothing on screen to poll for. A short fixed wait lets pending events run
    // before the message is read.
    QTest::qWait(20);
    QCOMPARE(ultimo(), mensagem);
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
    // Both lots keep their status and user: a refused scan takes no lot and frees none.
    QCOMPARE(LinhasConsulta(QStringLiteral("select IdLoteSeparacao, Status, CdUsuario from TbEquiptoLoteSeparacao "
                                           "order by IdLoteSeparacao")),
             QStringList({QStringLiteral("3|0|1"), QStringLiteral("4|1|2")}));
}

void tst_telaseparacaoequipto::percursoComPosicoes()
{
    // A name longer than 15: the last item's line shows it from its 15th
    // character.
    m_banco->executar(QStringLiteral("update tbProduto set nmProduto = 'Soro Fisiológico 0,9% 500ml' where cdProduto = 1003"));
    abrirTela();
    abrirCarrinho();
    // The tab title carries the lot number after two spaces.
    QCOMPARE(m_tela->PgcPrincipal->tabText(1), QStringLiteral("Separando  Lote: 3"));
    QVERIFY(m_tela->tmrProdutividade->isActive());
    // Opening the cart moves lot 3 from Status 0 to 1 and records the picker as user 1.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario from TbEquiptoLoteSeparacao")),
             QStringList(QStringLiteral("1|1")));
    // Volumes 1 to 3 all move to status 3 on opening. Volumes from 4 up belong to other parts of
    // the fixture and stay out of these checks.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|3"), QStringLiteral("2|3"), QStringLiteral("3|3")}));
    // The pack line first: 2 boxes of 12.
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro Fisiológico 0,9% 500ml"));
    QCOMPARE(m_tela->EdtQtdSolicitada->text(), QStringLiteral("2"));
    // Without parameter 7 the quantity field starts at the full request, here 2 packs. In forced
    // mode it starts at 0.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("2"));
    QCOMPARE(m_tela->EdtUnid->text(), QStringLiteral("Cx(12)"));
    QCOMPARE(m_tela->EdtPosicao->text(), QStringLiteral("2"));
    // Soro has a single lot line. itemEspalhadoPelosLotes covers an item with two.
    QCOMPARE(m_tela->QryVolumeLote->recordCount(), 1);

    // Another product is refused, the field emptied for the next scan.
    escanear(m_tela->EdtCodBarra, Dipirona);
    QCOMPARE(ultimo(), QStringLiteral("Produto Inválido...(7890000010017)"));
    QVERIFY(m_tela->EdtCodBarra->text().isEmpty());

    escanear(m_tela->EdtCodBarra, Soro);
    QVERIFY(m_tela->PnlCaixaBeep->isVisible());
    // While the position panel is up, the conference tab is disabled, so only the position field
    // takes input.
    QVERIFY(!m_tela->TabConferencia->isEnabled());
    // The panel shows the position the scanned item must go to, here 2.
    QCOMPARE(m_tela->LblCaixabeep->text(), QStringLiteral("2"));
    QCOMPARE(m_tela->LblCliente->text(), QStringLiteral("Cliente: Farmácia Central"));
    // A wrong position keeps the panel up.
    escanear(m_tela->EdtCaixaBeep, QStringLiteral("1"));
    QCOMPARE(ultimo(), QStringLiteral("Caixa Incorreta..."));
    QVERIFY(m_tela->PnlCaixaBeep->isVisible());
    QVERIFY(m_tela->EdtCaixaBeep->text().isEmpty());
    escanear(m_tela->EdtCaixaBeep, QStringLiteral("2"));
    QVERIFY(m_tela->PnlCaixaBeep->isHidden());
    // Counting from 1, the 15th character of the new name is the "c" of "Fisiológico". The line
    // therefore reads "co 0,9% 500ml", after the code and before the position.
    QCOMPARE(m_tela->Label7->text(), QStringLiteral("1003 co 0,9% 500ml Pos: 2"));

    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    QCOMPARE(m_tela->EdtQtdSolicitada->text(), QStringLiteral("10"));
    QCOMPARE(m_tela->EdtUnid->text(), QStringLiteral("Un"));
    separar(Dipirona, QStringLiteral("1"));
    // Clearing here lets the final count prove that only the completion message appears when the
    // last item ends a lot.
    m_mensagens->mostradas.clear();
    separar(Amoxicilina, QStringLiteral("3"));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(m_mensagens->mostradas.size(), 1);

    // A finished lot has Status 2, keeps its user and gets a finish date.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario, CASE WHEN DtFinalizacao is null THEN 0 ELSE 1 END from TbEquiptoLoteSeparacao")),
             QStringList(QStringLiteral("2|1|1")));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|6"), QStringLiteral("2|6"), QStringLiteral("3|6")}));
    // Separado keeps the scanned count, 2 packs, while qtAtendida holds units: 2 × 12 = 24.
    // QtCorte stays 0 on every volume.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, Separado, QtCorte, qtAtendida, CdUsuario from "
                                           "tbSaidaVolumeProduto where cdVolume < 4 order by cdVolume")),
             QStringList({QStringLiteral("1|10|0|10|1"), QStringLiteral("2|2|0|24|1"), QStringLiteral("3|5|0|5|1")}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, qtAtendida from tbSaidaVolumeLote where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|10"), QStringLiteral("2|24"), QStringLiteral("3|5")}));
    // Still the fixture's 5 volumes: nothing was cut, so no extra volume is made.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume")), 5);
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // After a lot ends, the first tab's title changes from "Iniciar Separação" to this one.
    QCOMPARE(m_tela->PgcPrincipal->tabText(0), QStringLiteral("Seleção do Equiptamento"));
    // The timer stops once the lot is finished.
    QVERIFY(!m_tela->tmrProdutividade->isActive());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
}

void tst_telaseparacaoequipto::cortePorF3GeraVolumeExtraNoFim()
{
    abrirTela();
    abrirCarrinho();
    // Soro is finished first, so the F3 entries below apply to Dipirona, which asks for 10.
    separar(Soro, QStringLiteral("2"));
    // Refused first: more than requested, and a label scanned there by
    // habit (its digits are no count).
    const std::pair<QString, QString> recusas[] = {
        {QStringLiteral("11"), QStringLiteral("Quantidade Inválida...\rMaior que Solicitação.")},
        {QStringLiteral("(01)07891058010010(10)L2501A"), QStringLiteral("Quantidade Inválida!!!")}};
    // Each refused entry resets the field to 0 and raises no position panel, so the loop can
    // repeat F3 from the product field.
    for (const auto &[digitado, recusa] : recusas) {
        QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
        // Selecting all makes the scan replace the quantity already in the field instead of
        // appending to it.
        m_tela->EdtQtde->selectAll();
        escanear(m_tela->EdtQtde, digitado);
        // 11 exceeds the 10 requested. The GS1-style text is not a number, so it gets the generic
        // refusal.
        QCOMPARE(ultimo(), recusa);
        QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
        QVERIFY(m_tela->PnlCaixaBeep->isHidden());
    }
    // 8 of the 10 units: typed, then the product scanned.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // 8 is accepted, and focus goes back to the product field for the scan that applies it.
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    QVERIFY(m_tela->PnlCaixaBeep->isHidden());
    m_mensagens->mostradas.clear();
    separar(Dipirona, QStringLiteral("1"));
    separar(Amoxicilina, QStringLiteral("3"));
    // Two messages at the lot's end: first the extra volume to print, then the completion.
    QCOMPARE(m_mensagens->mostradas.size(), 2);
    // The extra volume is the newest one, so the highest code identifies it.
    const qlonglong novo = inteiro(QStringLiteral("select max(cdVolume) from tbSaidaVolume"));
    QCOMPARE(m_mensagens->mostradas.at(0).texto, QStringLiteral("Vol.Extra: %1\rImprimir Etiqueta...").arg(novo));
    QCOMPARE(m_mensagens->mostradas.at(1).texto, Concluida);
    // Volume 1 keeps the 8 units and shows no cut left on it. The 10 − 8 = 2 missing units went to
    // the extra volume as its request.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida from tbSaidaVolumeProduto where cdVolume = 1")),
             QStringList(QStringLiteral("8|0|8")));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, qtSolicitada from tbSaidaVolumeProduto where cdVolume = %1")
                                .arg(novo)),
             QStringList(QStringLiteral("1001|2")));
    // The cut volume is still finished like the others.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 1")), 6);
    // 6 volumes: the fixture's 5 plus the one extra.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume")), 6);
}

// The units taken go out of the item's lot lines in their order (earliest
// expiry first), each up to its own quantity.
void tst_telaseparacaoequipto::itemEspalhadoPelosLotes()
{
    // Volume 6 is built by hand with product 1004: 10 requested and two lot lines of 4 and 6.
    SaidaTeste::criarVolume(*m_banco, 6, 9001, 6, 2);
    SaidaTeste::produtoVolume(*m_banco, 6, 1004, 10, 10);
    SaidaTeste::loteVolume(*m_banco, 6, 6, 4, 104, 4, 4);
    SaidaTeste::loteVolume(*m_banco, 6, 5, 4, 104, 6, 6);
    // The lot goes on cart 2, which has no lot otherwise, so lot 3 on cart 1 stays untouched.
    F::lote(*m_banco, 4, 2, TEquiptoLoteSeparacao::Montado, 1, {{6, 54, 1}});
    abrirTela();
    abrirCarrinho(QStringLiteral("2"));
    // Both lot lines load, and the first record is the lot labelled V1.
    QCOMPARE(m_tela->QryVolumeLote->recordCount(), 2);
    QCOMPARE(m_tela->QryVolumeLote->value(0, u"Lote").toString(), QStringLiteral("V1"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // Worked trace of 8 units: cdLote 5 comes first and is filled to its 6, and the remaining 2 go
    // to cdLote 6, which could have taken 4.
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    separar(QStringLiteral("7890000010048"), QStringLiteral("1"));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtAtendida from tbSaidaVolumeLote where cdVolume = 6 order by cdLote")),
             QStringList({QStringLiteral("5|6"), QStringLiteral("6|2")}));
}

void tst_telaseparacaoequipto::quantidadeDigitada_data()
{
    // The column set and rows come from the base's shared quantity table. Each row gives the text
    // typed, whether it parses, and its value.
    ColunasQuantidade();
    LinhasQuantidade(false, false);
}

void tst_telaseparacaoequipto::quantidadeDigitada()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrirTela();
    abrirCarrinho();
    // Soro is finished so the quantity goes to Dipirona. The message list is then cleared so only
    // the entry's own reaction is checked.
    separar(Soro, QStringLiteral("2"));
    m_mensagens->mostradas.clear();
    // The next item asks 10.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // Backspace after selecting all empties the field, so the scan is the whole entry.
    QTest::keyClick(m_tela->EdtQtde, Qt::Key_Backspace);
    escanear(m_tela->EdtQtde, texto);
    QVERIFY(m_tela->PnlCaixaBeep->isHidden());
    // A parsed value no greater than the 10 requested is taken silently, and focus goes back to
    // the product field.
    if (aceita && valor <= 10) {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimo()));
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
        return;
    }
    // A parsed value above 10 gets the "Maior que Solicitação" refusal; unparsed text gets the
    // generic one.
    QCOMPARE(ultimo(), aceita ? QStringLiteral("Quantidade Inválida...\rMaior que Solicitação.")
                              : QStringLiteral("Quantidade Inválida!!!"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // A refused entry writes nothing to Dipirona's row: no units and no cut.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto where cdVolume = 1 "
                                           "and cdProduto = 1001")),
             QStringList(QStringLiteral("0|0")));
}

void tst_telaseparacaoequipto::beepForcadoPedePosicaoPorUnidade()
{
    beepForcado();
    // Only Amoxicilina, 5 units.
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa where CdVolume <> 3"));
    abrirTela();
    QCOMPARE(m_tela->LblF3->text(), QStringLiteral("F3 Qtde"));
    abrirCarrinho();
    // In forced mode the count starts at 0 and grows by one with each product and position pair.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // Four of the five units: after pair n the field shows n, and the item stays on screen.
    for (int n = 1; n < 5; ++n) {
        separar(Amoxicilina, QStringLiteral("3"));
        QCOMPARE(m_tela->EdtQtde->text(), QString::number(n));
        QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1002 Amoxicilina"));
        // The running count is stored, the line not yet.
        QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 3")), n);
        QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolumeProduto where CdUsuario is not null")), 0);
    }
    // With units in the boxes the cart cannot be left.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1"));
    QCOMPARE(ultimo(), QStringLiteral("Conclua a separação do Item antes LogOff"));
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    // The fifth pair reaches the 5 requested and ends the lot.
    separar(Amoxicilina, QStringLiteral("3"));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida from tbSaidaVolumeProduto where cdVolume = 3")),
             QStringList(QStringLiteral("5|0|5")));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 3")), 6);
}

void tst_telaseparacaoequipto::deixarOCarrinhoERetomar()
{
    abrirTela();
    abrirCarrinho();
    separar(Soro, QStringLiteral("2"));
    // The cart's own code leaves it, whatever the item shown.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // The lot goes back to Status 1 with CdUsuario 0 and records the last volume picked, 2, with
    // address 102. The next picker resumes from there.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario, CdVolume, CdEndereco from TbEquiptoLoteSeparacao")),
             QStringList(QStringLiteral("1|0|2|102")));
    // Volume 1 is not yet picked, so it stays at status 3.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 1")), 3);

    // Another picker takes it up at the item after the last one done.
    delete m_tela;
    // Nulled so cleanup and the rest of the test never reach the deleted form.
    m_tela = nullptr;
    // One main window at a time: the old one uninstalls itself.
    m_janela.reset();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // Opening with user 2 shows that a released lot can be taken by a different picker.
    m_janela->usuario = UsuarioTeste(2, QStringLiteral("Bruno"));
    m_tela = new TFrmSeparacaoEquiptoTransitavelColetor;
    QVERIFY(MostrarAtiva(*m_tela));
    abrirCarrinho();
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    // Reopening puts the lot back at Status 1, now under user 2.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario from TbEquiptoLoteSeparacao")),
             QStringList(QStringLiteral("1|2")));
    separar(Dipirona, QStringLiteral("1"));
    separar(Amoxicilina, QStringLiteral("3"));
    QCOMPARE(ultimo(), Concluida);
    // Each volume's product line records who picked it: volume 2 by user 1 before leaving, volumes
    // 1 and 3 by user 2.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, CdUsuario from tbSaidaVolumeProduto where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|2"), QStringLiteral("2|1"), QStringLiteral("3|2")}));
}

void tst_telaseparacaoequipto::produtoAntesDoCodigoDoCarrinho()
{
    // Cart 1001 carries Dipirona, whose code is 1001 too.
    m_banco->executar(QStringLiteral("insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) "
                                     "values (1001, 'Carrinho Mil e Um', 6, 1)"));
    // Volume 1 leaves lot 3, so the new lot 5 on cart 1001 can hold it at position 4.
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa where CdVolume = 1"));
    F::lote(*m_banco, 5, 1001, TEquiptoLoteSeparacao::Montado, 1, {{1, 54, 4}});
    abrirTela();
    abrirCarrinho(QStringLiteral("1001"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    // "1001" scanned in the product field matches the shown item before it is read as the cart's
    // own code. The item is picked instead of the cart being left.
    separar(QStringLiteral("1001"), QStringLiteral("4"));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status from TbEquiptoLoteSeparacao where IdLoteSeparacao = 5")),
             QStringList(QStringLiteral("2")));
}

void tst_telaseparacaoequipto::reiniciarVolumeVoltaAosSeusItens()
{
    // Volume 6 holds Soro (01010102) and Amoxicilina (02010101): in aisle
    // order around Dipirona (01010101) of volume 1.
    FixturaSeparacao::volume(*m_banco, 6, 6, 2, {{1003, 24, 12}, {1002, 5, 1}});
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa"));
    // Lot 3 now holds only volume 1 at position 1 and volume 6 at position 2. The walk alternates:
    // Soro (6), Dipirona (1), Amoxicilina (6).
    m_banco->executar(QStringLiteral("insert into TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao) "
                                     "values (3, 1, 50, 1), (3, 6, 51, 2)"));
    abrirTela();
    abrirCarrinho();
    separar(Soro, QStringLiteral("2"));
    separar(Dipirona, QStringLiteral("1"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1002 Amoxicilina"));
    // Each queued answer replies to the next question the form asks. The first F6 is declined and
    // the cart stays open.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F6);
    QCOMPARE(ultimo(), QStringLiteral("Deseja reinciar o Volume?"));
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // Accepted, the restart runs under the title checked next and returns to the cart selection.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F6);
    QCOMPARE(m_mensagens->mostradas.last().titulo, QStringLiteral("Cancelar Separação/Conferência"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // Volume 6 starts over; volume 1 keeps its picking.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdProduto, CASE WHEN CdUsuario is null THEN 1 ELSE 0 END from tbSaidaVolumeProduto "
                                           "where cdVolume in (1, 6) order by cdVolume, cdProduto")),
             QStringList({QStringLiteral("1|1001|0"), QStringLiteral("6|1002|1"), QStringLiteral("6|1003|1")}));
    // Reopened, the cart goes back to the restarted volume's first item,
    // before the lot's last position.
    abrirCarrinho();
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    separar(Soro, QStringLiteral("2"));
    // Amoxicilina belongs to volume 6, so its position is 2, not the 3 it has in init's layout.
    separar(Amoxicilina, QStringLiteral("2"));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume in (1, 6) "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|6"), QStringLiteral("6|6")}));
}

void tst_telaseparacaoequipto::f4CorteExigePermissao_data()
{
    QTest::addColumn<QList<int>>("funcoes");
    // The permission is granted by passing the form's cut function code to abrirTela.
    QTest::addRow("com a função") << QList<int>{TFrmSeparacaoEquiptoTransitavelColetor::FuncaoCorte};
    QTest::addRow("sem a função") << QList<int>{};
}

void tst_telaseparacaoequipto::f4CorteExigePermissao()
{
    QFETCH(QList<int>, funcoes);
    beepForcado();
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa where CdVolume <> 3"));
    // Two units are held before F4 in both rows, out of the 5 requested.
    abrirTela(funcoes);
    abrirCarrinho();
    separar(Amoxicilina, QStringLiteral("3"));
    separar(Amoxicilina, QStringLiteral("3"));
    if (funcoes.isEmpty()) {
        // Asked whether another user should authorise: "Não".
        m_mensagens->respostas.enqueue(TResposta::Nao);
        QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F4);
        QCOMPARE(ultimo(), QStringLiteral("Operação abortada!\rUsuário sem permissão."));
        QVERIFY(m_tela->PanelF4->isHidden());
        QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolumeProduto where CdUsuario is not null")), 0);
        return;
    }
    // F3, the count emptied: F4 still cuts from the two units held.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    // With the field emptied, the cut still counts the 2 units held: 5 − 2 = 3.
    m_tela->EdtQtde->clear();
    QTest::keyClick(m_tela->EdtQtde, Qt::Key_F4);
    QVERIFY(m_tela->PanelF4->isVisible());
    // Note the two spaces before the count in the question.
    QCOMPARE(m_tela->LblCorte->text(), QStringLiteral("Deseja efetivar o corte de  3 Unidades?"));
    // Cancelling hides the panel and returns focus to the product field without cutting.
    QTest::mouseClick(m_tela->btnCancelCorte, Qt::LeftButton);
    QVERIFY(m_tela->PanelF4->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F4);
    m_mensagens->mostradas.clear();
    // Confirming the cut ends the only item, and so the lot.
    QTest::mouseClick(m_tela->btnOkCorte, Qt::LeftButton);
    QTRY_COMPARE(ultimo(), Concluida);
    // The volume keeps the 2 picked units. The 3 cut units go to an extra volume, announced before
    // the completion.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, qtAtendida from tbSaidaVolumeProduto where cdVolume = 3")),
             QStringList(QStringLiteral("2|2")));
    // The 3 units cut went to an extra volume.
    QCOMPARE(m_mensagens->mostradas.size(), 2);
    QVERIFY(m_mensagens->mostradas.at(0).texto.startsWith(QStringLiteral("Vol.Extra: ")));
}

void tst_telaseparacaoequipto::f9SoParaVolumesSemItensNoCarrinho()
{
    beepForcado();
    // Volume 1 (Dipirona) and volume 3 (Amoxicilina).
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa where CdVolume = 2"));
    abrirTela({TFrmSeparacaoEquiptoTransitavelColetor::FuncaoCorte});
    abrirCarrinho();
    // Dipirona: 8 typed, 2 cut.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    // In forced mode this pair applies the typed 8. Dipirona stays shown with 2 of its 10 still
    // missing.
    separar(Dipirona, QStringLiteral("1"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F4);
    // The cut ends Dipirona and moves the screen on to Amoxicilina.
    QTest::mouseClick(m_tela->btnOkCorte, Qt::LeftButton);
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1002 Amoxicilina"));
    // F9 mid-lot: volume 1 is done and sends its cut on; volume 3 still has
    // its item on the cart.
    m_mensagens->mostradas.clear();
    // F9 mid-lot finishes only volumes with no item left on the cart. Volume 1 qualifies; volume 3
    // does not.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F9);
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    const qlonglong novo = inteiro(QStringLiteral("select max(cdVolume) from tbSaidaVolume"));
    QCOMPARE(ultimo(), QStringLiteral("Vol.Extra: %1\rImprimir Etiqueta...").arg(novo));
    // Volume 3's request is untouched, and the extra volume carries Dipirona's 2 cut units.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdProduto, qtSolicitada from tbSaidaVolumeProduto "
                                           "where cdVolume in (3, %1) order by cdVolume").arg(novo)),
             QStringList({QStringLiteral("3|1002|5"), QStringLiteral("%1|1001|2").arg(novo)}));
    // The lot's end makes no second extra volume for the same cut.
    m_mensagens->mostradas.clear();
    // Five pairs finish Amoxicilina and the lot.
    for (int n = 0; n < 5; ++n)
        separar(Amoxicilina, QStringLiteral("3"));
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QCOMPARE(ultimo(), Concluida);
    // The lot's end makes no second extra volume: the highest code is still the one made by F9.
    QCOMPARE(inteiro(QStringLiteral("select max(cdVolume) from tbSaidaVolume")), novo);
}

void tst_telaseparacaoequipto::f7AbreOAjusteDoVolumeDoItem()
{
    abrirTela();
    abrirCarrinho();
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F7);
    // AjusteLote returns the adjustment window F7 opened.
    TFrmAjusteLoteConfColetor *janela = m_tela->AjusteLote();
    QVERIFY(janela);
    QTRY_VERIFY(janela->isVisible());
    // Soro of volume 2, in packs: the pack and the units of the item.
    QCOMPARE(janela->EdtCdProduto->text(), QStringLiteral("1003"));
    QCOMPARE(janela->LblProduto->text(), QStringLiteral("1003 Soro"));
    QCOMPARE(janela->EdtEmbalagem->text(), QStringLiteral("Cx(12)"));
    // The window shows the item's pack Cx(12) and its 24 units, 2 packs × 12.
    QCOMPARE(janela->EdtQtdeProd->text(), QStringLiteral("24"));
    QCOMPARE(janela->CdsVolumeLotes->recordCount(), 1);
    // Cancelling asks for confirmation, answered with "Sim".
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::mouseClick(janela->btnCancelarLotes, Qt::LeftButton);
    QTRY_VERIFY(!janela->isVisible());
}

void tst_telaseparacaoequipto::indicadorDeProdutividade()
{
    beepForcado();
    // Removing volume 2 makes Dipirona the first item.
    m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa where CdVolume = 2"));
    abrirTela();
    abrirCarrinho();
    separar(Dipirona, QStringLiteral("1"));
    // One unit in the first second: 3600 an hour, 3000 % of the 120 top,
    // read even though the bar stops at the top.
    m_tela->Produtividade();
    QCOMPARE(m_tela->Tempo(), 1);
    QCOMPARE(m_tela->IndSeparacao->Posicao(), 3600);
    QCOMPARE(m_tela->IndSeparacao->Texto(), QStringLiteral("3000%"));
    // A finished item counts its own units, not the next item's start.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // The typed 10 completes Dipirona with the next pair.
    escanear(m_tela->EdtQtde, QStringLiteral("10"));
    separar(Dipirona, QStringLiteral("1"));
    QCOMPARE(m_tela->ItensSeparados(), 10);
    // The field is back at 0 for Amoxicilina, while ItensSeparados keeps Dipirona's 10.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    m_tela->Produtividade();
    // The reading counts the 10 finished units, not the 0 shown for the next item.
    QCOMPARE(m_tela->IndSeparacao->Posicao(), 18000);
}

void tst_telaseparacaoequipto::fecharExigeLogOut()
{
    abrirTela();
    abrirCarrinho();
    // Closing is refused while a cart is open, and the form stays on screen.
    m_tela->close();
    QCOMPARE(ultimo(), QStringLiteral("Efetue o LogOut da Caixa."));
    QVERIFY(m_tela->isVisible());
    // The cart's code leaves it, after which closing goes through.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    m_tela->close();
    // Once the form is gone from the top-level widgets, m_tela would dangle, so it is cleared.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_tela = nullptr;
}

void tst_telaseparacaoequipto::falhaDoBancoNadaMeioGravado()
{
    abrirTela();
    abrirCarrinho();
    // The item's last write, its lot line, is refused: nothing of the item
    // stays, and the picker is told to take the goods out again.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeLote"), QStringLiteral("NEW.cdVolume = 2"));
    separar(Soro, QStringLiteral("2"));
    QVERIFY2(ultimo().startsWith(QStringLiteral("Ocorreu um erro: ")), qPrintable(ultimo()));
    // The message ends by asking the picker to take out and repeat the 2 units, the quantity of
    // the failed item.
    QVERIFY2(ultimo().endsWith(QStringLiteral("\rRetirar produto da caixa...\rRepetir separação(2 Und).")),
             qPrintable(ultimo()));
    // The whole item is undone: its product line has no user and 0 picked, the running count is 0,
    // and the lot records no last volume or address.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CASE WHEN CdUsuario is null THEN 0 ELSE 1 END, Separado "
                                           "from tbSaidaVolumeProduto where cdVolume = 2")),
             QStringList(QStringLiteral("0|0")));
    QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 2")), 0);
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdVolume, CdEndereco from TbEquiptoLoteSeparacao")),
             QStringList(QStringLiteral("0|0")));
    // The screen stays on Soro, ready for the repeat.
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeLote"));
    separar(Soro, QStringLiteral("2"));
    // The repeat saves the units, not a cut.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto where cdVolume = 2")),
             QStringList(QStringLiteral("2|0")));
    separar(Dipirona, QStringLiteral("1"));

    // The lot's close is refused: the screen lets the cart go, and scanning
    // it again finishes the lot.
    m_banco->recusarAtualizacao(QStringLiteral("TbEquiptoLoteSeparacao"), QStringLiteral("NEW.Status = 2"));
    separar(Amoxicilina, QStringLiteral("3"));
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // The refused close leaves all three volumes at status 3.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume where cdVolume < 4 and cdVolumeStatus = 3")), 3);
    m_banco->aceitarAtualizacao(QStringLiteral("TbEquiptoLoteSeparacao"));
    m_mensagens->mostradas.clear();
    // With writes accepted again, scanning the cart finishes the lot without any item being
    // picked.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    QTRY_COMPARE(ultimo(), Concluida);
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume where cdVolume < 4 and cdVolumeStatus = 6")), 3);
    QCOMPARE(inteiro(QStringLiteral("select Status from TbEquiptoLoteSeparacao")), 2);
}

// The README's rows, on the demo warehouse: lot 1 from the start, lot 2
// resumed, cart 7 held by the supervisor.
// Volumes go into picking only from 2 or 3 and to conferred only from 3: one
// picked elsewhere before the lot opens, or cancelled while it is picked,
// keeps its status; one cancelled before is not walked.
void tst_telaseparacaoequipto::volumesMudadosForaDoCarrinhoFicamComoEstao()
{
    // Volume 3 is moved to status 4 before the lot opens.
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 4 where cdVolume = 3"));
    abrirTela();
    abrirCarrinho();
    // Opening leaves volume 3 at 4, and the walk has only the two items of volumes 1 and 2.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|3"), QStringLiteral("2|3"), QStringLiteral("3|4")}));
    QCOMPARE(m_tela->CdsItensVolume->recordCount(), 2);
    separar(Soro, QStringLiteral("2"));
    // Volume 2 changes status while the lot is being picked.
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 2"));
    separar(Dipirona, QStringLiteral("1"));
    QCOMPARE(ultimo(), Concluida);
    // Only volume 1 reaches 6; volumes 2 and 3 keep the statuses set outside the cart.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|6"), QStringLiteral("2|11"), QStringLiteral("3|4")}));
    // No history row marks volumes 2 or 3 with status 6.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdVolume in (2, 3) "
                                    "and cdVolumeStatus = 6")), 0);
}

// The extra volumes of the lot's end are made with its finish: when one
// fails the lot stays open, the picker is told, and scanning the cart again
// finishes it with the extra volume.
void tst_telaseparacaoequipto::volumeExtraQueFalhaRefeitoPeloCarrinho()
{
    abrirTela();
    abrirCarrinho();
    separar(Soro, QStringLiteral("2"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    separar(Dipirona, QStringLiteral("1"));
    // The cut leaving volume 1 is refused once.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"), QStringLiteral("NEW.QtCorte = 0 AND OLD.QtCorte > 0"));
    separar(Amoxicilina, QStringLiteral("3"));
    QCOMPARE(ultimo(), QStringLiteral("Ocorreu um erro na geração do Volume Extra\rO lote não foi finalizado. "
                                      "Bipe o Equipamento para tentar novamente."));
    // The lot stays at Status 1 and every volume stays at 3.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status from TbEquiptoLoteSeparacao")), QStringList{"1"});
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume where cdVolume < 4 "
                                           "order by cdVolume")),
             QStringList({QStringLiteral("1|3"), QStringLiteral("2|3"), QStringLiteral("3|3")}));
    // Still 5 volumes: the failed extra volume leaves none behind.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume")), 5);

    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"));
    m_mensagens->mostradas.clear();
    // Rescanning the cart makes the extra volume and finishes the lot in one step.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    QTRY_COMPARE(m_mensagens->mostradas.size(), 2);
    const qlonglong novo = inteiro(QStringLiteral("select max(cdVolume) from tbSaidaVolume"));
    QCOMPARE(m_mensagens->mostradas.at(0).texto, QStringLiteral("Vol.Extra: %1\rImprimir Etiqueta...").arg(novo));
    QCOMPARE(ultimo(), Concluida);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status from TbEquiptoLoteSeparacao")), QStringList{"2"});
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 1")), 6);
    // The extra volume again requests Dipirona's 10 − 8 = 2 units.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, qtSolicitada from tbSaidaVolumeProduto where cdVolume = %1")
                                .arg(novo)),
             QStringList(QStringLiteral("1001|2")));
}

void tst_telaseparacaoequipto::lotesDoDemo()
{
    // One database at a time: the fixture's goes first.
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    // The demo data replaces the fixture's database, so init's lot 3 is not present here.
    CarregarDemo(m_banco->sessao());
    abrirTela();
    // Cart 7 is held by another user, so it is refused with the lot class's message.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("7"));
    QTest::qWait(20);
    QCOMPARE(ultimo(), TEquiptoLoteSeparacao::MsgOutroUsuario);
    // Cleared because the refusal leaves the scanned code in the field.
    m_tela->EdtCdEquipto->clear();
    const struct
    {
        const char *carrinho;
        QList<std::pair<const char *, const char *>> itens;  // product, position, per unit
        // A comma-separated list of volume codes, placed as-is into the SQL in-list below.
        const char *volumes;
    } lotes[] = {
        {"1",
         // One unit by its GS1 label: the product comes from the GTIN.
         {{"7896004010052", "2"}, {"(01)07896004010052(10)LS2602A", "2"}, {"7896004010052", "2"},
          {"07897337010030", "1"}, {"07897337010030", "1"}, {"07897337010030", "1"}, {"07897337010030", "1"},
          {"7896004010021", "2"}, {"7896004010021", "2"}, {"7896004010021", "2"}, {"7896004010021", "2"},
          {"7896004010021", "2"}, {"7896004010021", "2"}, {"7896004010021", "3"}, {"7891058010010", "1"}},
         "740101, 740102, 740201"},
        {"3",
         {{"7897337010061", "1"}, {"7897337010061", "1"}, {"7897337010061", "1"}, {"7897337010061", "1"},
          {"7897337010061", "1"}, {"7896004010052", "2"}, {"7896004010052", "2"}, {"7891058010010", "1"},
          {"7891058010010", "1"}},
         "740103, 740202"},
    };
    // Each cart is opened, its pairs scanned in order, and the lot must end. Every volume listed
    // for it must then be at status 6.
    for (const auto &l : lotes) {
        abrirCarrinho(QString::fromLatin1(l.carrinho));
        for (const auto &[produto, posicao] : l.itens)
            separar(QString::fromLatin1(produto), QString::fromLatin1(posicao));
        QCOMPARE(ultimo(), Concluida);
        QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus <> 6 and cdVolume in (%1)")
                             .arg(QLatin1String(l.volumes))),
                 0);
    }
}

// Builds the application object the widgets need and runs the slots in their declared order.
QTEST_MAIN(tst_telaseparacaoequipto)
#include "tst_telaseparacaoequipto.moc"
