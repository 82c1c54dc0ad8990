// The product check and its authorisation dialog on a real database, typed
// into as a scanner does.
#include "conferenciateste.h"

#include "entrada.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmautorizaprodsngpccoletor.h"
#include "frmentradacadastrarcoletor.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmprodutocadastrarcoletor.h"
#include "frmentradacadastrarcoletorprodutos.h"
#include "gridmodel.h"
#include "lote.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "produto.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace EntradaTeste;
using namespace ConferenciaTeste;

// Registering the separator enum with the meta-type system lets gs1_data store it as a column and
// gs1 read it back with QFETCH.
Q_DECLARE_METATYPE(TSeparadorTeclado)

namespace {
// The exact text a refused or cancelled authorisation leaves as the last message;
// confrontoDecideAutorizacao, recusaNaoCriaLote and dialogoRecusa compare against it verbatim, so
// a change in the screen's wording breaks all three.
const QString Negada = QStringLiteral("Autorização negada para incluir/alterar lotes na entrada.");

// The pharmacist (or whoever) types password and code, then OK; a refusal
// is answered with Sair.
TDialogosTeste::TRoteiro autorizar(const QString &senha, const QString &codigo, QString *recusa = nullptr,
                                   bool *continuaAberto = nullptr)
{
    // The script captures by value, pointers included, so the strings and flags they point to must
    // outlive the scan that opens the dialog; dialogoRecusa keeps them as locals of the same test
    // body.
    return [=](QDialog &d) {
        // The cast assumes the dialog being run is the authorisation form;
        // confrontoDecideAutorizacao checks the class name of the dialog shown.
        auto &dialogo = static_cast<TFrmAutorizaProdSNGPCColetor &>(d);
        // Opened from inside a field's check, the dialog may not have taken
        // the activation yet on the offscreen platform.
        QApplication::setActiveWindow(&d);
        // Password first, then code, each followed by Enter as a scanner sends it, so focus moves
        // the way the operator's would.
        EscanearNoFoco(dialogo.edtSenha, senha);
        EscanearNoFoco(dialogo.edtCodigo, codigo);
        // Return is pressed on OK only when the code's Enter has moved the focus there; a code
        // refused at the field keeps the focus elsewhere and skips this.
        if (QApplication::focusWidget() == dialogo.ImgBtnOk)
            QTest::keyClick(dialogo.ImgBtnOk, Qt::Key_Return);
        // An accepted dialog ends the script at once, so the refusal flags below are set only when
        // the dialog did not accept.
        if (dialogo.result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        // True only when the dialog is still showing with an emptied password, the state
        // dialogoRecusa_data expects after a refusal at OK; a code refused before OK leaves it
        // false.
        if (continuaAberto)
            *continuaAberto = dialogo.isVisible() && dialogo.edtSenha->text().isEmpty();
        // A marker that the refusal branch ran; dialogoRecusa requires it to read "recusado".
        if (recusa)
            *recusa = QStringLiteral("recusado");
        // Leaving with Cancel closes the dialog the same way sair does, and whatever result the
        // dialog then holds is handed back to the screen.
        QTest::mouseClick(dialogo.ImgBtnCancelar, Qt::LeftButton);
        return dialogo.result();
    };
}

// Cancels at once without typing anything, for tests that only need the dialog to have been asked
// and refused.
TDialogosTeste::TRoteiro sair()
{
    return [](QDialog &d) {
        QTest::mouseClick(static_cast<TFrmAutorizaProdSNGPCColetor &>(d).ImgBtnCancelar, Qt::LeftButton);
        return d.result();
    };
}

// Reads one column of the conference-lot row for a receiving and a lot, quantity by default; the
// column name is pasted into the SQL, so only the fixed names used in this file are passed. Tests
// that compare it to 0 after a refused insert rely on inteiro giving 0 when no row matches.
qlonglong conferido(TBancoTeste &b, int entrada, int lote, const char *coluna = "qtEntrada")
{
    return inteiro(b, QStringLiteral("select %1 from tbEntradaConferenciaLote where cdEntrada = :e and cdLote = :l")
                          .arg(QLatin1String(coluna)),
                   {entrada, lote});
}
} // namespace

// QTest runs the private slots in declaration order, each *_data slot filling the rows of the test
// of the same name, with init and cleanup around every row.
class tst_telaentradaprodutos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Everything below writes to a real database through TBancoTeste, hence this gate before
        // any test runs.
        COLETOR_EXIGIR_BANCO();
        // Dates on the screen, such as 10/01/27, are compared in the Brazilian day/month/year form
        // this default locale gives.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void inserir_data();
    void inserir();
    void produtoForaDaNota();
    void quantidadeDeUnidades_data();
    void quantidadeDeUnidades();
    void loteNaoEncontradoFicaNoCampo();
    void loteCriadoPelaValidade_data();
    void loteCriadoPelaValidade();
    void confrontoDecideAutorizacao_data();
    void confrontoDecideAutorizacao();
    void recusaNaoCriaLote();
    void dialogoRecusa_data();
    void dialogoRecusa();
    void autorizacaoSoParaOLote();
    void validadeMinima_data();
    void validadeMinima();
    void validadeMinimaSoComAQuantidade();
    void segregadaSoma();
    void conferenciaPorProduto();
    void gs1_data();
    void gs1();
    void listaCoresEDivergencia();
    void limparConferencia();
    void abertaPelaRecepcaoELiberadaPeloTipo();
    void voltaDosLotesComADigitacao();
    void voltaDosLotesSemBanco();
    void editarProduto();
    void cabemNoTerminal();
    void janelasPeloTeclado();
    void recusaDoInserirFocaOCampo_data();
    void recusaDoInserirFocaOCampo();

private:
    // Opens receiving `codigo` on the product check, shown and active.
    TfrmEntradaCadastrarColetorProdutos *abrir(int codigo, int motivo = 0);
    // Drives one full entry: product, lot, boxes and units scanned in screen order, then Enter on
    // Inserir.
    void inserirLote(const QString &produto, const QString &lote, const QString &caixas, const QString &unidades);

    // Records every message shown and answers questions from its queue of responses, so a response
    // must be queued before the action that asks.
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    // Holds the scripts that run each modal dialog, taken in queue order, and the list of dialogs
    // shown.
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    // Owned here, while the screen gets only the raw pointer from Definir, so the screen must go
    // before it.
    std::unique_ptr<TEntrada> m_entrada;
    // A QPointer, so a screen already gone reads as null and deleting it again is harmless.
    QPointer<TfrmEntradaCadastrarColetorProdutos> m_tela;
};

void tst_telaentradaprodutos::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // User 7 with its function list; tests check that conference rows carry cdUsuario 7, and
    // listaCoresEDivergencia and editarProduto replace the list to remove or grant a function.
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4, 6, 7, 15, 17, 20});
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    // Every test starts on a freshly built base, so receiving 60 and the lot and product codes
    // below mean the same in each.
    ConferenciaTeste::criarBase(*m_banco);
}

void tst_telaentradaprodutos::cleanup()
{
    // Clears what the receiving screen's class holds across instances, so no conference carries
    // into the next test.
    TfrmEntradaCadastrarColetor::DefinirConferencia({});
    // The screen goes before m_entrada because it still points into it.
    delete m_tela.data();
    m_entrada.reset();
    // Deferred deletions are run while the database still exists, so objects released with
    // deleteLater do not outlive the connection they use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_banco.reset();
    m_dialogos.reset();
    m_janela.reset();
    m_mensagens.reset();
}

TfrmEntradaCadastrarColetorProdutos *tst_telaentradaprodutos::abrir(int codigo, int motivo)
{
    // The receiving is looked up by its code as text; motivo is passed on to Definir and is the
    // segregation reason in the segregated tests.
    m_entrada = TEntrada::PegarEntrada(QString::number(codigo));
    m_tela = new TfrmEntradaCadastrarColetorProdutos;
    m_tela->Definir(m_entrada.get(), motivo);
    m_tela->Exibir();
    // Typing into the screen needs it active; a screen that does not become active is reported as
    // a failure of the calling test.
    if (!MostrarAtiva(*m_tela))
        QTest::qFail("a tela não ficou ativa", __FILE__, __LINE__);
    return m_tela;
}

void tst_telaentradaprodutos::inserirLote(const QString &produto, const QString &lote, const QString &caixas,
                                          const QString &unidades)
{
    // An empty string sends only Enter, which keeps whatever the field already holds, such as the
    // single unit the product scan suggests.
    escanear(m_tela->EdtCodProd, produto);
    escanear(m_tela->edtLote, lote);
    escanear(m_tela->edtQtdCaixa, caixas);
    escanear(m_tela->edtQtdUnidade, unidades);
    // Enter on the button is how a keypad terminal inserts; an empty scan stands for it.
    escanear(m_tela->btnInserir, QString());
}

void tst_telaentradaprodutos::inserir_data()
{
    QTest::addColumn<QString>("caixas");
    QTest::addColumn<QString>("unidades");
    QTest::addColumn<int>("esperado");
    // Product 1001 comes in packs of 12, so 2 boxes and 3 units give 2 × 12 + 3 = 27.
    QTest::newRow("2 caixas de 12 mais 3") << "2" << "3" << 27;
    QTest::newRow("só unidades") << "" << "5" << 5;
    // Nothing typed: the lot row is created with 0.
    QTest::newRow("vazio") << "" << "" << 0;
}

void tst_telaentradaprodutos::inserir()
{
    QFETCH(QString, caixas);
    QFETCH(QString, unidades);
    QFETCH(int, esperado);
    // Receiving 60 in the waiting type, expecting 40 units of product 1001 only.
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    // The product scan fills the name, pack size and liquid labels and suggests one unit.
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    QCOMPARE(m_tela->lblProduto->text(), QStringLiteral("Amoxicilina 500mg"));
    QCOMPARE(m_tela->lblEmbalagem->text(), QStringLiteral("Embalagem: 12"));
    QCOMPARE(m_tela->lblLiquido->text(), QStringLiteral("Líquido: NÃO"));
    QCOMPARE(m_tela->edtQtdUnidade->text(), QStringLiteral("1"));
    // Typed in lower case, the lot is still found as lot 501 and its expiry is filled in.
    escanear(m_tela->edtLote, QStringLiteral("l1"));
    QCOMPARE(m_tela->edtDataVencimento->text(), QStringLiteral("10/01/27"));
    escanear(m_tela->edtQtdCaixa, caixas);
    // The operator erases the pack quantity the scan suggested.
    if (unidades.isEmpty())
        QTest::keyClick(m_tela->edtQtdUnidade, Qt::Key_Delete);
    escanear(m_tela->edtQtdUnidade, unidades);
    escanear(m_tela->btnInserir, QString());
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    // The quantity lands on lot 501's conference row, e.g. 27 for the first row.
    QCOMPARE(conferido(*m_banco, 60, 501), qlonglong(esperado));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdUsuario from tbEntradaConferenciaLote where cdEntrada = 60")), 7);
    // The product row of the receiving carries the same total as its single lot row.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto where cdEntrada = 60")),
             qlonglong(esperado));
    // Ready for the next product.
    QVERIFY(m_tela->EdtCodProd->text().isEmpty());
    // After an insert the screen forgets the product, so the next scan starts from nothing.
    QVERIFY(!m_tela->Produto());
    // QTRY because the focus moves through queued events after the insert.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodProd);
}

void tst_telaentradaprodutos::quantidadeDeUnidades_data()
{
    // An integer, sign and all; an empty field is 0.
    ColunasQuantidade();
    LinhasQuantidade(true, true);
}

void tst_telaentradaprodutos::quantidadeDeUnidades()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    escanear(m_tela->edtLote, QStringLiteral("L1"));
    // An empty box scan only moves on, leaving the units field focused with its suggested 1.
    escanear(m_tela->edtQtdCaixa, QString());
    // The pack quantity the scan suggested is replaced by the scan.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdUnidade);
    // The suggested unit is selected and deleted so the scan alone fills the field.
    m_tela->edtQtdUnidade->selectAll();
    QTest::keyClick(m_tela->edtQtdUnidade, Qt::Key_Delete);
    escanear(m_tela->edtQtdUnidade, texto);
    escanear(m_tela->btnInserir, QString());

    // An accepted, non-negative count is stored as it was typed and no message is shown.
    if (aceita && valor >= 0) {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
        QCOMPARE(conferido(*m_banco, 60, 501), valor);
        return;
    }
    // Every other case shows exactly one message and records no row.
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdEntrada = 60")), 0);
    if (aceita)
        return;  // a negative count: the model's own refusal
    // Text that is not a count is refused by the screen itself, which returns the focus to the
    // field with the typed text kept and selected, so the next scan replaces it.
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Quantidade de Unidades inválida!"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdUnidade);
    QCOMPARE(m_tela->edtQtdUnidade->text(), texto);
    QCOMPARE(m_tela->edtQtdUnidade->selectedText(), texto);
}

void tst_telaentradaprodutos::produtoForaDaNota()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    // Product 1002 exists in the base but not on receiving 60's invoice.
    escanear(m_tela->EdtCodProd, QStringLiteral("1002"));
    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Produto não encontrado!\rO produto informado não faz parte desta Nota Fiscal."));
    QVERIFY(!m_tela->Produto());
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtCodProd);
    // The product label is reset to its placeholder.
    QCOMPARE(m_tela->lblProduto->text(), QStringLiteral("..."));
    // Insert is called directly to check its own guard against a missing product.
    QCOMPARE(MensagemDeErro([&] { m_tela->btnInserirClick(); }),
             QStringLiteral("Produto inválido!\rInforme o Produto antes de inserir."));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote")), 0);
}

void tst_telaentradaprodutos::loteNaoEncontradoFicaNoCampo()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    // XX9 is not a lot of product 1001, so the lot stays unset and the focus stays in the lot
    // field.
    escanear(m_tela->edtLote, QStringLiteral("XX9"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Lote não encontrado!"));
    QVERIFY(!m_tela->Lote());
    QCOMPARE(QApplication::focusWidget(), m_tela->edtLote);
    // Insert keeps its own guard for a missing lot too.
    QCOMPARE(MensagemDeErro([&] { m_tela->btnInserirClick(); }),
             QStringLiteral("Lote inválido!\rInforme o Lote/Vencimento antes de inserir."));
}

void tst_telaentradaprodutos::loteCriadoPelaValidade_data()
{
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QDate>("fabricacao");
    // Expiry is typed as ddMMyy; 31/12/27 creates lot "271231" fabricated two years earlier, on
    // 31/12/2025.
    QTest::newRow("cria 271231") << "311227" << QString() << QDate(2025, 12, 31);
    // Fabrication two years earlier would lie in the future: today.
    QTest::newRow("fabricação hoje") << "301228" << QString() << QDate::currentDate();
    // A year 99 expiry falls outside the limit and is refused with no lot created.
    QTest::newRow("além de 360 meses")
        << "311299"
        << "Data de Vencimento inválida!\rA Data de Vecimento está fora dos limites. Para confirmar o cadastro deste "
           "Lote, utilize a tela de edição dos Lotes"
        << QDate();
    // February has no 31st, so the date itself is refused.
    QTest::newRow("data inválida") << "310229" << "Data de Vencimento inválida!" << QDate();
}

void tst_telaentradaprodutos::loteCriadoPelaValidade()
{
    QFETCH(QString, vencimento);
    QFETCH(QString, mensagem);
    QFETCH(QDate, fabricacao);
    // Product 1006 is created here for this test; its lot field is disabled, so the lot comes from
    // the expiry.
    CatalogoTeste::criarProduto(*m_banco, 1006, QStringLiteral("Vitamina C"), 2, 0);
    criarEntrada(*m_banco, 60, tpEspera, {{1006, 40}});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1006"));
    QVERIFY(!m_tela->edtLote->isEnabled());
    escanear(m_tela->edtDataVencimento, vencimento);
    // The lot name is the expiry read as yyMMdd: "311227" gives "27" + "12" + "31" = "271231".
    const QString nome = vencimento.right(2) + vencimento.mid(2, 2) + vencimento.left(2);
    const qlonglong lotes = inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1006 "
                                                             "and nmLote = :n"), {nome});
    // A refused expiry creates no lot and leaves none selected.
    if (!mensagem.isEmpty()) {
        QCOMPARE(m_mensagens->ultimoTexto(), mensagem);
        QCOMPARE(lotes, 0);
        QVERIFY(!m_tela->Lote());
        return;
    }
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QCOMPARE(lotes, 1);
    QVERIFY(m_tela->Lote());
    QCOMPARE(m_tela->Lote()->Lote(), nome);
    QCOMPARE(m_tela->Lote()->DataFabricacao(), fabricacao);
    QCOMPARE(m_tela->edtLote->text(), nome);
    // A created lot moves the focus on to the box count.
    QCOMPARE(QApplication::focusWidget(), m_tela->edtQtdCaixa);
    const int codigo = m_tela->Lote()->Codigo();
    escanear(m_tela->edtQtdCaixa, QStringLiteral("1"));
    escanear(m_tela->edtQtdUnidade, QString());
    escanear(m_tela->btnInserir, QString());
    // The empty unit scan keeps the suggested unit, so 13 is one box plus that unit.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select sum(qtEntrada) from tbEntradaConferenciaLote")), 13);
    // Scanning the same expiry again finds that lot.
    escanear(m_tela->EdtCodProd, QStringLiteral("1006"));
    escanear(m_tela->edtDataVencimento, vencimento);
    QVERIFY(m_tela->Lote());
    QCOMPARE(m_tela->Lote()->Codigo(), codigo);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1006 and nmLote = :n"), {nome}),
             1);
}

void tst_telaentradaprodutos::confrontoDecideAutorizacao_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<bool>("naNota");
    QTest::addColumn<bool>("pede");
    // The rows show the rule: with 1 any lot not on the invoice asks, with 2 only products tracked
    // by lot ask, with 0 nothing asks; a lot on the invoice never asks.
    QTest::newRow("1, por lote, fora da nota") << "1" << qint64(1003) << false << true;
    QTest::newRow("1, por lote, na nota") << "1" << qint64(1003) << true << false;
    QTest::newRow("1, por validade, fora da nota") << "1" << qint64(1004) << false << true;
    QTest::newRow("1, por validade, na nota") << "1" << qint64(1004) << true << false;
    QTest::newRow("2, por lote, fora da nota") << "2" << qint64(1003) << false << true;
    QTest::newRow("2, por lote, na nota") << "2" << qint64(1003) << true << false;
    QTest::newRow("2, por validade, fora da nota") << "2" << qint64(1004) << false << false;
    QTest::newRow("0, por lote, fora da nota") << "0" << qint64(1003) << false << false;
}

void tst_telaentradaprodutos::confrontoDecideAutorizacao()
{
    QFETCH(QString, parametro);
    QFETCH(qint64, produto);
    QFETCH(bool, naNota);
    QFETCH(bool, pede);
    definirConfronto(*m_banco, parametro);
    criarEntrada(*m_banco, 60, tpEspera, {{produto, 40}});
    // Product 1003 is tracked by lot (C2); product 1004 by expiry, whose lot name "271231" is what
    // the expiry 311227 produces.
    const QString lote = produto == 1003 ? QStringLiteral("C2") : QStringLiteral("271231");
    // Billing the lot on the invoice is what makes it "on the invoice".
    if (naNota)
        faturarLote(*m_banco, 60, produto, lote, 40);
    abrir(60);
    // The script is queued before the scan because the dialog opens from inside the field's check.
    if (pede)
        m_dialogos->roteiros.enqueue(sair());
    escanear(m_tela->EdtCodProd, QString::number(produto));
    if (produto == 1003)
        escanear(m_tela->edtLote, lote);
    else
        escanear(m_tela->edtDataVencimento, QStringLiteral("311227"));
    // Exactly one dialog when asked, none otherwise.
    QCOMPARE(m_dialogos->mostrados.size(), pede ? 1 : 0);
    if (pede) {
        QCOMPARE(m_dialogos->mostrados.first().classe, QStringLiteral("TFrmAutorizaProdSNGPCColetor"));
        QCOMPARE(m_mensagens->ultimoTexto(), Negada);
        // Refused: no lot to insert, the lot field empty.
        QVERIFY(!m_tela->Lote());
        QVERIFY(m_tela->edtLote->text().isEmpty());
        QCOMPARE(MensagemDeErro([&] { m_tela->btnInserirClick(); }),
                 QStringLiteral("Lote inválido!\rInforme o Lote/Vencimento antes de inserir."));
    } else {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
        QVERIFY(m_tela->Lote());
        // Without a question the lot is taken as named on the invoice.
        QCOMPARE(m_tela->Lote()->Lote(), lote);
    }
}

void tst_telaentradaprodutos::recusaNaoCriaLote()
{
    // A controlled product's new expiry: asked before the lot exists.
    criarEntrada(*m_banco, 60, tpEspera, {{1004, 40}});
    abrir(60);
    // Refusing before creation must leave product 1004 with its one existing lot.
    m_dialogos->roteiros.enqueue(sair());
    escanear(m_tela->EdtCodProd, QStringLiteral("1004"));
    escanear(m_tela->edtDataVencimento, QStringLiteral("300630"));
    QCOMPARE(m_mensagens->ultimoTexto(), Negada);
    // Still only the lot 1004 already had: the refusal created none.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1004")), 1);
    QVERIFY(!m_tela->Lote());

    // Authorised: created and carrying the pharmacist.
    m_dialogos->roteiros.enqueue(autorizar(QStringLiteral("8585"), QStringLiteral("20")));
    // Cleared so the second scan replaces the text rather than following it.
    m_tela->edtDataVencimento->clear();
    escanear(m_tela->edtDataVencimento, QStringLiteral("300630"));
    QVERIFY(m_tela->Lote());
    // The screen keeps the user who authorised, to record it with the lot.
    QCOMPARE(m_tela->UsuarioAutorizacao(), 20);
    // Created only now, after the authorisation.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1004 and nmLote = '300630'")),
             1);
}

void tst_telaentradaprodutos::dialogoRecusa_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    // Refused at OK: the dialog stays open with the password emptied.
    QTest::addColumn<bool>("noOk");
    // Each row gives the password, code and the message expected among those shown; the last
    // column tells whether the refusal came at OK.
    QTest::newRow("senha errada") << "8586" << "20" << "Senha inválida!" << true;
    QTest::newRow("senha em outra caixa") << "8585x" << "20" << "Senha inválida!" << true;
    QTest::newRow("sem função 85") << "2121" << "21"
                                  << "Acesso não permitido!\rVocê não tem permissão de acesso para esta função." << true;
    QTest::newRow("inativo") << "2222" << "22" << "Usuário Inativo!\rVocê está com o seu acesso inativado!" << true;
    // Codes refused before OK do not leave the dialog open with an emptied password.
    QTest::newRow("código inválido") << "8585" << "2X" << "Código inválido!" << false;
    QTest::newRow("não encontrado") << "8585" << "99" << "Usuário não encontrado!" << false;
}

void tst_telaentradaprodutos::dialogoRecusa()
{
    QFETCH(QString, senha);
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(bool, noOk);
    criarEntrada(*m_banco, 60, tpEspera, {{1003, 40}});
    abrir(60);
    // These locals outlive the script, which runs during the lot scan below.
    QString recusa;
    bool continuaAberto = false;
    m_dialogos->roteiros.enqueue(autorizar(senha, codigo, &recusa, &continuaAberto));
    // Lot C2 of product 1003 is not on the invoice, which opens the dialog.
    escanear(m_tela->EdtCodProd, QStringLiteral("1003"));
    escanear(m_tela->edtLote, QStringLiteral("C2"));
    QCOMPARE(recusa, QStringLiteral("recusado"));
    QCOMPARE(continuaAberto, noOk);
    // The expected message must appear somewhere, since the last one shown is always Negada.
    bool viu = false;
    for (const auto &m : m_mensagens->mostradas)
        viu = viu || m.texto == mensagem;
    QVERIFY2(viu, qPrintable(m_mensagens->ultimoTexto()));
    QCOMPARE(m_mensagens->ultimoTexto(), Negada);
    QVERIFY(!m_tela->Lote());
    // No authorising user is kept after a refusal.
    QCOMPARE(m_tela->UsuarioAutorizacao(), 0);
}

void tst_telaentradaprodutos::autorizacaoSoParaOLote()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1003, 40}, {1001, 40}});
    // Only C1 of product 1003 is on the invoice, so C2 asks and C1 does not.
    faturarLote(*m_banco, 60, 1003, QStringLiteral("C1"), 20);
    abrir(60);
    m_dialogos->roteiros.enqueue(autorizar(QStringLiteral("8585"), QStringLiteral("20")));
    // One box of 12 of lot C2 (lot 505), authorised by user 20.
    inserirLote(QStringLiteral("1003"), QStringLiteral("C2"), QStringLiteral("1"), QStringLiteral("0"));
    QVERIFY2(!m_mensagens->ultimoTexto().contains(QLatin1String("inválid")), qPrintable(m_mensagens->ultimoTexto()));
    // 12 is the one box of 12 units.
    QCOMPARE(conferido(*m_banco, 60, 505), 12);
    QCOMPARE(conferido(*m_banco, 60, 505, "CdUsuarioAuth"), 20);
    // The next lots were authorised by nobody.
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("0"));
    QCOMPARE(conferido(*m_banco, 60, 501), 12);
    QCOMPARE(conferido(*m_banco, 60, 501, "CdUsuarioAuth"), 0);
    inserirLote(QStringLiteral("1003"), QStringLiteral("C1"), QStringLiteral("0"), QStringLiteral("2"));
    QCOMPARE(conferido(*m_banco, 60, 504), 2);
    QCOMPARE(conferido(*m_banco, 60, 504, "CdUsuarioAuth"), 0);
    // Only the first insert showed the dialog.
    QCOMPARE(m_dialogos->mostrados.size(), 1);

    // Authorised, then another product scanned before inserting.
    m_dialogos->roteiros.enqueue(autorizar(QStringLiteral("8585"), QStringLiteral("20")));
    escanear(m_tela->EdtCodProd, QStringLiteral("1003"));
    escanear(m_tela->edtLote, QStringLiteral("C2"));
    QCOMPARE(m_tela->UsuarioAutorizacao(), 20);
    // The operator goes back to the product field and scans another one.
    QTRY_VERIFY(m_tela->isActiveWindow());
    m_tela->EdtCodProd->setFocus();
    // Selected so the next scan replaces the product code.
    m_tela->EdtCodProd->selectAll();
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("0"), QStringLiteral("1"));
    // 13 = the 12 already there plus the one unit just inserted, with no authorising user.
    QCOMPARE(conferido(*m_banco, 60, 501), 13);
    QCOMPARE(conferido(*m_banco, 60, 501, "CdUsuarioAuth"), 0);
}

void tst_telaentradaprodutos::validadeMinima_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<int>("registrado");
    // The question is answered Yes or No; a segregated receiving never asks and records the 12.
    QTest::newRow("espera, sim") << int(tpEspera) << true << true << 12;
    QTest::newRow("espera, não") << int(tpEspera) << true << false << 0;
    QTest::newRow("segregada não pergunta") << int(tpSegregado) << false << false << 12;
}

void tst_telaentradaprodutos::validadeMinima()
{
    QFETCH(int, tipo);
    QFETCH(bool, pergunta);
    QFETCH(bool, sim);
    QFETCH(int, registrado);
    // Ten years' minimum: lot L1 (expiry 10/01/27) is below it.
    m_banco->executar(QStringLiteral("update tbProduto set ValidadeMinimaEntrada = 3650 where cdProduto = 1001"));
    criarEntrada(*m_banco, 60, tipo, {{1001, 40}}, 1, tipo == tpSegregado ? 1 : 0);
    // A segregated receiving is opened with reason 1.
    abrir(60, tipo == tpSegregado ? 1 : 0);
    if (pergunta)
        m_mensagens->respostas.enqueue(sim ? TResposta::Sim : TResposta::Nao);
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("0"));
    // Only the first message is checked, so the question must come before any other.
    const bool perguntou = !m_mensagens->mostradas.isEmpty()
                           && m_mensagens->mostradas.first().texto
                                  == QStringLiteral("Data de Vencimento abaixo do Permitido!\r"
                                                    "Deseja confirmar a Entrada deste Lote?");
    QCOMPARE(perguntou, pergunta);
    // Segregated quantities go to the segregated table, the others to the conference-lot row.
    const qlonglong total = tipo == tpSegregado
                                ? inteiro(*m_banco, QStringLiteral("select sum(qtSegregada) from tbEntradaConferenciaSegregado"))
                                : conferido(*m_banco, 60, 501);
    QCOMPARE(total, qlonglong(registrado));
    // An approval row exists only when asked and answered Yes, and it carries user 7.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaLoteValidadeMinima")), pergunta && sim ? 1 : 0);
    if (pergunta && sim)
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdUsuario from tbEntradaLoteValidadeMinima")), 7);
}

void tst_telaentradaprodutos::validadeMinimaSoComAQuantidade()
{
    m_banco->executar(QStringLiteral("update tbProduto set ValidadeMinimaEntrada = 3650 where cdProduto = 1001"));
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}}, 1, 0);
    abrir(60, 0);
    // Yes is queued for the short-expiry question, asked before the quantity is refused.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // 4 boxes of 12 are more than the 40 expected: refused, and the
    // authorisation of the short expiry goes with them.
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("4"), QStringLiteral("0"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade total dos "
                                                        "Lotes está acima da quantidade do Produto."));
    // Neither the quantity nor the short-expiry approval is recorded.
    QCOMPARE(conferido(*m_banco, 60, 501), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaLoteValidadeMinima")), 0);
    // Back to the count, which the corrected one replaces.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdCaixa);
    // Selected, so the corrected count replaces the 4.
    QCOMPARE(m_tela->edtQtdCaixa->selectedText(), QStringLiteral("4"));
}

void tst_telaentradaprodutos::segregadaSoma()
{
    criarEntrada(*m_banco, 60, tpSegregado, {{1001, 40}}, 1, 2);
    abrir(60, 2);
    // Two inserts of 3 and 5 units on the same lot and reason.
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QString(), QStringLiteral("3"));
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QString(), QStringLiteral("5"));
    // They add up in one row keyed by lot, reason 2 and user: 3 + 5 = 8.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtSegregada from tbEntradaConferenciaSegregado "
                                              "where cdLote = 501 and cdSegregadoMotivo = 2 and cdUsuario = 7")),
             8);
    // The product row of the receiving carries the segregated total too.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtSegregada from tbEntradaProduto where cdEntrada = 60")), 8);
}

void tst_telaentradaprodutos::conferenciaPorProduto()
{
    // The receiving is checked by product, so the operator scans no lot.
    criarEntrada(*m_banco, 60, tpEsperaProduto, {{1001, 40}, {1005, 10}});
    abrir(60);
    // A lot already in the receiving is taken; a product without lots gets one.
    m_banco->executar(QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, "
                                     "DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) "
                                     "values (60, 502, 9, 1, {DATA '2026-12-13'}, '08:00:00', {DATA '2026-12-13'}, "
                                     "'08:00:00', 0)"));
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    QVERIFY(!m_tela->edtLote->isEnabled());
    // Lot field disabled and filled with L2, the lot already in the receiving.
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("L2"));
    escanear(m_tela->edtQtdCaixa, QStringLiteral("1"));
    escanear(m_tela->edtQtdUnidade, QString());
    escanear(m_tela->btnInserir, QString());
    // User 7 gets its own row on lot 502: one box of 12 plus the suggested unit, 13, apart from
    // user 9's row.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaConferenciaLote where cdLote = 502 "
                                              "and cdUsuario = 7")),
             13);
    escanear(m_tela->EdtCodProd, QStringLiteral("1005"));
    QVERIFY(m_tela->Lote());
    // Product 1005 has no lot, so one is made expiring 120 months from today.
    QCOMPARE(m_tela->Lote()->DataVencimento(), QDate::currentDate().addMonths(120));
}

void tst_telaentradaprodutos::gs1_data()
{
    QTest::addColumn<TSeparadorTeclado>("separador");
    // The group separator reaches the field either as Ctrl+] or as the character 29 itself.
    QTest::newRow("Ctrl+]") << TSeparadorTeclado::CtrlColchete;
    QTest::newRow("ASCII 29") << TSeparadorTeclado::Ascii29;
}

void tst_telaentradaprodutos::gs1()
{
    QFETCH(TSeparadorTeclado, separador);
    criarEntrada(*m_banco, 60, tpEspera, {{1003, 40}});
    // Lot C1 is on the invoice, so no authorisation is asked.
    faturarLote(*m_banco, 60, 1003, QStringLiteral("C1"), 40);
    abrir(60);
    // The GS1 group separator, which ends a field of variable length such as the lot.
    const QString gs(QChar(0x1D));
    // Product, lot and expiry in one symbol.
    EscanearNoFoco(m_tela->EdtCodProd, QStringLiteral("0107897337010214") + QStringLiteral("10C1") + gs
                                           + QStringLiteral("17271102"),
                   separador);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QVERIFY(m_tela->Produto());
    QCOMPARE(m_tela->Produto()->Codigo(), 1003);
    QVERIFY(m_tela->Lote());
    // Lot C1 of product 1003 is lot 504.
    QCOMPARE(m_tela->Lote()->Codigo(), 504);
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("C1"));
    QCOMPARE(m_tela->edtDataVencimento->text(), QStringLiteral("02/11/27"));
    // With the lot and expiry read from the symbol, the focus skips to the box count.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdCaixa);
    escanear(m_tela->edtQtdCaixa, QString());
    escanear(m_tela->edtQtdUnidade, QString());
    escanear(m_tela->btnInserir, QString());
    // Empty box and unit scans keep the suggested one unit.
    QCOMPARE(conferido(*m_banco, 60, 504), 1);

    // A label whose lot the product does not have: nothing is taken.
    EscanearNoFoco(m_tela->EdtCodProd, QStringLiteral("0107897337010214") + QStringLiteral("10ZZ9") + gs
                                           + QStringLiteral("17271102"),
                   separador);
    // An unknown lot in the symbol drops the product as well, so nothing of the label is kept.
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Lote não encontrado!"));
    QVERIFY(!m_tela->Produto());
    QVERIFY(!m_tela->Lote());
    QVERIFY(m_tela->edtLote->text().isEmpty());

    // A lot field's GS1 scan after a plain EAN.
    m_mensagens->mostradas.clear();
    // Selected so the plain EAN replaces the code left in the field.
    m_tela->EdtCodProd->selectAll();
    // The EAN is the GTIN above without its leading zero; alone it gives the product but no lot.
    EscanearNoFoco(m_tela->EdtCodProd, QStringLiteral("7897337010214"), separador);
    QVERIFY(m_tela->Produto());
    QVERIFY(!m_tela->Lote());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtLote);
    // A full GS1 symbol scanned into the lot field fills the lot from its field 10.
    EscanearNoFoco(m_tela->edtLote, QStringLiteral("0107897337010214") + QStringLiteral("10C1") + gs
                                        + QStringLiteral("17271102"),
                   separador);
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QVERIFY(m_tela->Lote());
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("C1"));
}

void tst_telaentradaprodutos::listaCoresEDivergencia()
{
    // Expected 12, 10 and 5 of products 1001, 1002 and 1003.
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 12}, {1002, 10}, {1003, 5}});
    // 1001 fully counted, 1002 not at all, 1003 in part (2 of 5).
    m_banco->executar(QStringLiteral("update tbEntradaProduto set qtEntrada = 12 where cdProduto = 1001"));
    m_banco->executar(QStringLiteral("update tbEntradaProduto set qtEntrada = 2 where cdProduto = 1003"));
    abrir(60);
    TGridModel *modelo = m_tela->dsProdutos;
    // Rows are found by product code, not position; an absent product yields an invalid colour,
    // which fails the comparison.
    auto cor = [&](qint64 produto, int papel) {
        for (int i = 0; i < m_tela->cdsProdutos->recordCount(); ++i) {
            if (m_tela->cdsProdutos->value(i, u"cdProduto").toLongLong() == produto)
                return modelo->data(modelo->index(i, 0), papel).value<QColor>();
        }
        return QColor();
    };
    // Green for complete, white for nothing counted, yellow for a partial count.
    QCOMPARE(cor(1001, Qt::BackgroundRole), QColor(53, 255, 53));
    QCOMPARE(cor(1002, Qt::BackgroundRole), QColor(Qt::white));
    QCOMPARE(cor(1003, Qt::BackgroundRole), QColor(255, 255, 81));
    // 1002 has no picking address.
    QCOMPARE(cor(1002, Qt::ForegroundRole), QColor(Qt::red));
    QCOMPARE(cor(1001, Qt::ForegroundRole), QColor(Qt::black));

    QVERIFY(!m_tela->DivergenciaVisivel());
    // With function 20 each trigger toggles the divergence column.
    m_tela->mnuExibirDivergencia->trigger();
    QVERIFY(m_tela->DivergenciaVisivel());
    m_tela->mnuExibirDivergencia->trigger();
    QVERIFY(!m_tela->DivergenciaVisivel());
    // Without function 20 (and nobody to authorise) the column stays hidden.
    delete m_tela.data();
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4});
    abrir(60);
    // The No answers the question the screen asks before refusing.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    m_tela->mnuExibirDivergencia->trigger();
    QVERIFY(!m_tela->DivergenciaVisivel());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação abortada!\rUsuário sem permissão."));
}

void tst_telaentradaprodutos::limparConferencia()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("0"));
    m_mensagens->respostas.enqueue(TResposta::Nao);
    // No leaves the 12 counted.
    m_tela->btnLimpar->click();
    QCOMPARE(conferido(*m_banco, 60, 501), 12);
    // Yes deletes the conference rows and zeroes the quantity in the screen's product list.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_tela->btnLimpar->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Limpeza de Conferência realizada com sucesso!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote")), 0);
    QCOMPARE(m_tela->cdsProdutos->asInteger(u"qtEntrada"), 0);

    // Conference type 3 offers no entry.
    criarEntrada(*m_banco, 61, tpSemConferencia, {{1001, 40}});
    delete m_tela.data();
    abrir(61);
    // Entry, Insert, Clear and the lots menu are all disabled for that type.
    QVERIFY(!m_tela->EdtCodProd->isEnabled());
    QVERIFY(!m_tela->btnInserir->isEnabled());
    QVERIFY(!m_tela->btnLimpar->isEnabled());
    QVERIFY(!m_tela->mnuLotes->isEnabled());
}

void tst_telaentradaprodutos::abertaPelaRecepcaoELiberadaPeloTipo()
{
    // Function 51 is added for this test, along with the two parameters inserted below.
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4, 6, 7, 15, 17, 20, 51});
    m_banco->executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                                     "(950, 'entPermitirAlterarTipo', '1'), (951, 'EntForcarRegChegadaCarga', '0')"));
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    // After this, the receiving screen's conference button yields the instance Instancia returns.
    TfrmEntradaCadastrarColetorProdutos::Registrar();
    QPointer<TfrmEntradaCadastrarColetor> recepcao = new TfrmEntradaCadastrarColetor;
    QVERIFY(MostrarAtiva(*recepcao));
    // Scanning receiving 60 loads it on the receiving screen.
    escanear(recepcao->edtCodigo, QStringLiteral("60"));
    QVERIFY(recepcao->Habilitado());
    recepcao->btnConferencia->click();
    QPointer<TfrmEntradaCadastrarColetorProdutos> conferencia = TfrmEntradaCadastrarColetorProdutos::Instancia();
    QVERIFY(conferencia);
    QCOMPARE(conferencia->windowTitle(), QStringLiteral("Cadastrar Entrada - Produtos"));
    QVERIFY(conferencia->isVisible());
    QVERIFY(conferencia->EdtCodProd->isEnabled());
    // The product check opened through the receiving holds receiving 60's one product.
    QCOMPARE(conferencia->cdsProdutos->recordCount(), 1);
    // The same instance the next time.
    recepcao->btnConferencia->click();
    QCOMPARE(TfrmEntradaCadastrarColetorProdutos::Instancia(), conferencia.data());

    // A type of another stock kind frees it.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    const int i = recepcao->cbbTipo->findText(QStringLiteral("Segregada"));
    recepcao->cbbTipo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    emit recepcao->cbbTipo->activated(i);
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Alteração do Tipo de Entrada realizada com sucesso!"));
    // The instance is released and hidden, so the next click opens a fresh one.
    QVERIFY(!TfrmEntradaCadastrarColetorProdutos::Instancia());
    QVERIFY(!conferencia || conferencia->isHidden());
    // A QPointer, so deleting it is harmless if the window has already gone.
    delete conferencia.data();

    // Cancelling the receiving takes its product check along: it held that receiving.
    recepcao->btnConferencia->click();
    conferencia = TfrmEntradaCadastrarColetorProdutos::Instancia();
    QVERIFY(conferencia);
    // Yes confirms the cancellation.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    recepcao->Cancelar();
    QVERIFY(!recepcao->Entrada());
    // The cancelled receiving takes its product check with it.
    QVERIFY(!TfrmEntradaCadastrarColetorProdutos::Instancia());
    QVERIFY(!conferencia || conferencia->isHidden());
    delete conferencia.data();
    delete recepcao.data();
}

void tst_telaentradaprodutos::voltaDosLotesComADigitacao()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    // Typed without Enter, so the lot is not yet looked up.
    QTest::keyClicks(m_tela->edtLote, QStringLiteral("L2"));
    m_tela->btnLotes->click();
    QPointer<TfrmEntradaCadastrarColetorLotes> lotes = m_tela->TelaLotes();
    QVERIFY(lotes);
    QVERIFY(lotes->isVisible());
    QVERIFY(MostrarAtiva(*lotes));
    // The lots screen gets the product in hand.
    QCOMPARE(lotes->Produto()->Codigo(), 1001);
    // Leaving for the lots screen empties the entry.
    QVERIFY(m_tela->EdtCodProd->text().isEmpty());
    QVERIFY(!m_tela->Produto());

    // Back: the product and the typed lot return, the next Enter finds it.
    lotes->hide();
    QVERIFY(MostrarAtiva(*m_tela));
    QCOMPARE(m_tela->EdtCodProd->text(), QStringLiteral("1001"));
    QVERIFY(m_tela->Produto());
    QCOMPARE(m_tela->edtLote->text(), QStringLiteral("L2"));
    // Enter now looks up the typed L2, which is lot 502.
    escanear(m_tela->edtLote, QString());
    QVERIFY(m_tela->Lote());
    QCOMPARE(m_tela->Lote()->Codigo(), 502);
    QCOMPARE(QApplication::focusWidget(), m_tela->edtQtdCaixa);
    delete lotes.data();
}

// Coming back from the lots screen reads the products again; a database
// that fails then is shown, and the program goes on.
void tst_telaentradaprodutos::voltaDosLotesSemBanco()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    m_tela->btnLotes->click();
    QPointer<TfrmEntradaCadastrarColetorLotes> lotes = m_tela->TelaLotes();
    QVERIFY(lotes);
    QVERIFY(MostrarAtiva(*lotes));
    // Dropped, not renamed: PostgreSQL's prepared statements follow a rename.
    m_banco->executar(QStringLiteral("drop table tbEntradaProduto"));
    const int antes = m_mensagens->mostradas.size();
    lotes->hide();
    QVERIFY(MostrarAtiva(*m_tela));
    // The failure is shown as at least one new message.
    QVERIFY(m_mensagens->mostradas.size() > antes);
    // The screen stays open after the failure.
    QVERIFY(m_tela->isVisible());
    delete lotes.data();
}

void tst_telaentradaprodutos::editarProduto()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    // Without the product screen's function: refused, nothing remembered.
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    // The starting user lacks the product screen's function.
    QCOMPARE(MensagemDeErro([&] { m_tela->btnEditarClick(); }),
             QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    QVERIFY(!m_tela->TelaProduto());
    // The refusal still empties the entry.
    QVERIFY(m_tela->EdtCodProd->text().isEmpty());

    delete m_tela.data();
    // This user has function 9, which the product screen needs.
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4, 6, 9});
    abrir(60);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    m_tela->btnEditar->click();
    QPointer<TfrmProdutoCadastrarColetor> produto = m_tela->TelaProduto();
    QVERIFY(produto);
    QVERIFY(produto->isVisible());
    QVERIFY(MostrarAtiva(*produto));
    QVERIFY(produto->Produto());
    QCOMPARE(produto->Produto()->Codigo(), 1001);
    // The entry is emptied while the product screen is up, and restored on return.
    QVERIFY(m_tela->EdtCodProd->text().isEmpty());
    // Back on the product check, the product returns.
    produto->hide();
    QVERIFY(MostrarAtiva(*m_tela));
    QCOMPARE(m_tela->EdtCodProd->text(), QStringLiteral("1001"));
    QVERIFY(m_tela->Produto());
    delete produto.data();
}

void tst_telaentradaprodutos::cabemNoTerminal()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    TFrmAutorizaProdSNGPCColetor autorizacao;
    TfrmEntradaCadastrarColetorLotes lotes;
    TfrmEntradaCadastrarColetorSegregado segregado;
    TfrmEntradaCadastrarColetorDevolucao devolucao;
    // All five windows must fit the terminal's screen, no wider than 273 and no taller than 260
    // pixels at their minimum hint.
    for (QWidget *w : {static_cast<QWidget *>(m_tela.data()), static_cast<QWidget *>(&autorizacao),
                       static_cast<QWidget *>(&lotes), static_cast<QWidget *>(&segregado),
                       static_cast<QWidget *>(&devolucao)}) {
        QVERIFY2(w->minimumSizeHint().width() <= 273, qPrintable(w->objectName()));
        QVERIFY2(w->minimumSizeHint().height() <= 260, qPrintable(w->objectName()));
    }
    QCOMPARE(autorizacao.pnlTitulo->text(), QStringLiteral("Produtos Controlado SNGPC - Divergência"));
    // The authorisation dialog starts on the password, the first field the script types into.
    QCOMPARE(autorizacao.focusWidget(), autorizacao.edtSenha);
}

// A keypad terminal reaches the items, their pop-up menu and the lots,
// returns and segregated windows, and records a segregated quantity.
void tst_telaentradaprodutos::janelasPeloTeclado()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    // The key legend for the keypad terminal.
    QCOMPARE(m_tela->lblTeclas->text(), QStringLiteral("F2 Código F3 Itens F4 Lote F6 Dev. F7 Seg. F8 Prod."));
    // Five units of L1 on lot 501, so the list has a row for the pop-up menu to act on.
    inserirLote(QStringLiteral("1001"), QStringLiteral("L1"), QStringLiteral("0"), QStringLiteral("5"));
    QCOMPARE(conferido(*m_banco, 60, 501), 5);

    // F3 goes to the items tab, with the grid focused on a current row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(m_tela->pgcProdutos->currentWidget(), m_tela->pgItens);
    QCOMPARE(QApplication::focusWidget(), m_tela->dbgProdutos);
    QVERIFY(m_tela->dbgProdutos->currentIndex().isValid());
    // Shift+F10 and the Menu key open the pop-up menu; ESC closes it.
    QTest::keyClick(m_tela->dbgProdutos, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), m_tela->popProdutos);
    QTest::keyClick(m_tela->popProdutos, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    QTRY_COMPARE(QApplication::activePopupWidget(), m_tela->popProdutos);
    // The menu opens on its first action, Lotes.
    QCOMPARE(m_tela->popProdutos->activeAction(), m_tela->mnuLotes);
    // "Lotes", "Devolução", "Segregado".
    QTest::keyClick(m_tela->popProdutos, Qt::Key_Down);
    QTest::keyClick(m_tela->popProdutos, Qt::Key_Down);
    QCOMPARE(m_tela->popProdutos->activeAction(), m_tela->mnuSegregado);
    // Return on Segregado opens the segregated window for the product of the current row.
    QTest::keyClick(m_tela->popProdutos, Qt::Key_Return);
    QPointer<TfrmEntradaCadastrarColetorSegregado> segregado = m_tela->TelaSegregado();
    QVERIFY(segregado);
    QVERIFY(MostrarAtiva(*segregado));
    // Lot, quantity, reason, "Inserir": Enter from field to field.
    QTRY_COMPARE(QApplication::focusWidget(), segregado->cbbLotes);
    // The lot combo shows "expiry | lot".
    QCOMPARE(segregado->cbbLotes->currentText(), QStringLiteral("10/01/27 | L1"));
    QTest::keyClick(segregado->cbbLotes, Qt::Key_Return);
    escanear(segregado->edtQtdLote, QStringLiteral("3"));
    // Enter after the quantity moves on to the reason.
    QCOMPARE(QApplication::focusWidget(), segregado->cbbMotivos);
    // Enter keeps the reason first offered, which is reason 1.
    QTest::keyClick(segregado->cbbMotivos, Qt::Key_Return);
    escanear(segregado->btnInserir, QString());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtSegregada from tbEntradaConferenciaSegregado where cdEntrada = 60 "
                                              "and cdLote = 501 and cdUsuario = 7 and cdSegregadoMotivo = 1")),
             3);
    delete segregado.data();
    // Counted after the save message, so the check at the end covers only the windows opened after
    // it.
    const int mostradas = m_mensagens->mostradas.size();

    // Back on the product check: the product in hand, its returns (F6) and lots (F4).
    QVERIFY(MostrarAtiva(*m_tela));
    // F2 returns to the product tab before the product is scanned again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(m_tela->pgcProdutos->currentWidget(), m_tela->pgProduto);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    // F6 opens the returns window for the product in hand.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QPointer<TfrmEntradaCadastrarColetorDevolucao> devolucao = m_tela->TelaDevolucao();
    QVERIFY(devolucao);
    QCOMPARE(devolucao->Produto()->Codigo(), 1001);
    delete devolucao.data();
    QVERIFY(MostrarAtiva(*m_tela));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    escanear(m_tela->EdtCodProd, QStringLiteral("1001"));
    // F4 opens the lots window for the product in hand.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QPointer<TfrmEntradaCadastrarColetorLotes> lotes = m_tela->TelaLotes();
    QVERIFY(lotes);
    QCOMPARE(lotes->Produto()->Codigo(), 1001);
    delete lotes.data();
    // Neither window showed a message.
    QCOMPARE(m_mensagens->mostradas.size(), mostradas);
}

void tst_telaentradaprodutos::recusaDoInserirFocaOCampo_data()
{
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("unidades");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensagem");
    // Each row names the field that must hold the focus after the refusal.
    QTest::newRow("no lot") << QString() << QStringLiteral("5") << QStringLiteral("edtLote")
                            << QStringLiteral("Lote inválido!\rInforme o Lote/Vencimento antes de inserir.");
    QTest::newRow("units not a number") << QStringLiteral("L1") << QStringLiteral("x") << QStringLiteral("edtQtdUnidade")
                                        << QStringLiteral("Quantidade de Unidades inválida!");
    // The model refuses the count: the boxes, where a count starts.
    QTest::newRow("above the invoice") << QStringLiteral("L1") << QStringLiteral("41") << QStringLiteral("edtQtdCaixa")
                                       << QStringLiteral("Quantidade do Lote inválida!\r\nA quantidade total dos Lotes "
                                                         "está acima da quantidade do Produto.");
}

// A refusal of "Inserir" leaves the focus in the field it names, its text
// selected for the next scan.
void tst_telaentradaprodutos::recusaDoInserirFocaOCampo()
{
    QFETCH(QString, lote);
    QFETCH(QString, unidades);
    QFETCH(QString, campo);
    QFETCH(QString, mensagem);
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    abrir(60);
    // Boxes are 0 in every row, so only the units and the lot differ.
    inserirLote(QStringLiteral("1001"), lote, QStringLiteral("0"), unidades);
    QCOMPARE(m_mensagens->ultimoTexto(), mensagem);
    // QTRY because the focus returns through queued events.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), campo);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    // The whole text is selected, so the next scan replaces it.
    QCOMPARE(edit->selectedText(), edit->text());
    // No conference row is written for lot 501.
    QCOMPARE(conferido(*m_banco, 60, 501), 0);
}

// QTEST_MAIN creates the application these widget tests need and runs the slots; the moc include
// below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_telaentradaprodutos)
#include "tst_telaentradaprodutos.moc"
