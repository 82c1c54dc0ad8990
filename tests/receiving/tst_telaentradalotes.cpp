// The product check's lots, segregated and returns screens on a real
// database, and the lot correction they record.
#include "conferenciateste.h"

#include "entrada.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmautorizaprodsngpccoletor.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorprodutos.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "helperstela.h"
#include "lote.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "produto.h"
#include "telasteste.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace EntradaTeste;
using namespace ConferenciaTeste;

namespace {
// Inserts one check row for a lot with a fixed start and end time, so that no screen logic is
// needed to set up counted lots. Defaulting autorizou to 0 stores a row with no authoriser, which
// is the value the authorisation tests expect when no dialog was used.
void conferir(TBancoTeste &b, int entrada, int lote, int usuario, int quantidade, int autorizou = 0)
{
    b.executar(QStringLiteral("insert into tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, "
                              "HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) values (:e, :l, :u, :q, "
                              "{DATA '2026-12-13'}, '08:00:00', {DATA '2026-12-13'}, '08:00:00', :a)"),
               {entrada, lote, usuario, quantidade, autorizou});
}

// Inserts a segregated quantity for one lot, operator and reason directly, bypassing the
// segregated screen.
void segregar(TBancoTeste &b, int entrada, int lote, int usuario, int motivo, int quantidade)
{
    b.executar(QStringLiteral("insert into tbEntradaConferenciaSegregado (cdEntrada, cdLote, cdUsuario, "
                              "cdSegregadoMotivo, qtSegregada) values (:e, :l, :u, :m, :q)"),
               {entrada, lote, usuario, motivo, quantidade});
}

// Inserts a returned quantity for one lot, operator and reason, so the returns screen opens with
// rows already listed.
void devolver(TBancoTeste &b, int entrada, int lote, int usuario, int motivo, int quantidade)
{
    b.executar(QStringLiteral("insert into tbEntradaConferenciaDevolucao (cdEntrada, cdLote, cdUsuario, "
                              "cdDevolucaoMotivo, qtDevolvida) values (:e, :l, :u, :m, :q)"),
               {entrada, lote, usuario, motivo, quantidade});
}

// Builds a script for the authorisation dialog; it must be queued on m_dialogos->roteiros before
// the save that opens the dialog. The arguments are captured by value because the script runs
// later, inside that save.
TDialogosTeste::TRoteiro autorizar(const QString &senha, const QString &codigo)
{
    return [=](QDialog &d) {
        // The cast assumes the dialog shown is the authorisation form; queuing this script ahead
        // of any other dialog would cast the wrong type.
        auto &dialogo = static_cast<TFrmAutorizaProdSNGPCColetor &>(d);
        // Opened from inside a field's check, the dialog may not have taken
        // the activation yet on the offscreen platform.
        QApplication::setActiveWindow(&d);
        // The password is entered first, then the code, and OK is pressed last, in the same order
        // an operator would use.
        EscanearNoFoco(dialogo.edtSenha, senha);
        EscanearNoFoco(dialogo.edtCodigo, codigo);
        QTest::keyClick(dialogo.ImgBtnOk, Qt::Key_Return);
        // Returning the dialog's result lets the save go on or stop; with code "20" the saved row
        // later carries CdUsuarioAuth 20.
        return dialogo.result();
    };
}

// Places the grid's table on the row of a lot.
bool naLinha(TMemTable *t, int lote)
{
    // Moves the table's cursor and returns whether the lot was found; the double-click and Enter
    // actions that follow work on the current row.
    return t->locate(QStringLiteral("cdLote"), lote);
}
} // namespace

// Each slot gets a fresh database, a fresh user, fresh message and dialog fakes from init, and
// cleanup tears them down, so no test depends on another's data.
class tst_telaentradalotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // The Brazilian locale gives the dd/MM/yy texts the tests compare, such as "10/01/27" and
        // "01/01/28".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void novoLoteRegistradoComZero();
    void corrigirNomeDeOutroLote();
    void corrigirNomeNovo();
    void corrigirSoDatas();
    void correcaoRecusadaSeFinalizada();
    void autorizacaoNaoSobraDeFalha();
    void regraDoConfronto_data();
    void regraDoConfronto();
    void excluirLote();
    void segregado3Depois5();
    void devolucaoExcluiPorMotivo();
    void selecaoPorValidadeEGerada();
    void abertasPeloMenu();
    void etiquetaNoLote_data();
    void etiquetaNoLote();
    void gradesPeloTeclado();

private:
    TEntrada &entrada(int codigo);
    template <class T>
    T *tela(qint64 produto);

    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    std::unique_ptr<TEntrada> m_entrada;
    QList<QPointer<QWidget>> m_telas;
};

void tst_telaentradalotes::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // User 7 holds every function the screens check; abertasPeloMenu narrows this to {4} to see a
    // screen refused.
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4, 6, 7, 15, 17, 20});
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    ConferenciaTeste::criarBase(*m_banco);
    // Rule "0" asks for no authorisation; the tests that need "1" or "2" set it themselves after
    // init.
    definirConfronto(*m_banco, QStringLiteral("0"));
}

void tst_telaentradalotes::cleanup()
{
    // A screen Qt already destroyed leaves a null QPointer, and deleting null does nothing, so the
    // loop is safe to run either way.
    for (const QPointer<QWidget> &t : m_telas)
        delete t.data();
    m_telas.clear();
    m_entrada.reset();
    // Objects queued with deleteLater are flushed here, while the receiving's database and the
    // fakes still exist, before those are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_banco.reset();
    m_dialogos.reset();
    m_janela.reset();
    m_mensagens.reset();
}

TEntrada &tst_telaentradalotes::entrada(int codigo)
{
    // Replaces any previous receiving; tela binds m_entrada.get(), so this must be called before
    // any screen is opened.
    m_entrada = TEntrada::PegarEntrada(QString::number(codigo));
    return *m_entrada;
}

template <class T>
T *tst_telaentradalotes::tela(qint64 produto)
{
    // The screen is recorded in m_telas before anything can throw, so cleanup deletes it even when
    // Exibir fails.
    auto *t = new T;
    m_telas.append(t);
    t->Definir(m_entrada.get());
    t->SetvgProduto(TProduto::PegarProduto(QString::number(produto)));
    // As the product check opens it: a failure is shown.
    try {
        // A failure here is shown rather than propagated, so a test can read the message the
        // opening produced, as selecaoPorValidadeEGerada does.
        t->Exibir();
    } catch (const EColetor &e) {
        MostrarFalha(e);
    }
    if (!MostrarAtiva(*t))
        QTest::qFail("a tela não ficou ativa", __FILE__, __LINE__);
    return t;
}

// A lot created on the lots screen is stored with quantity 0 for the operator, and the screen
// returns to browsing on it.
void tst_telaentradalotes::novoLoteRegistradoComZero()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QCOMPARE(t->windowTitle(), QStringLiteral("Cadastrar Entrada - Lotes"));
    QCOMPARE(t->lblProduto->text(), QStringLiteral("Amoxicilina 500mg"));
    // Browsing offers New and Close; after Novo the shortcuts switch to Save and Cancel.
    QCOMPARE(t->Atalhos(), (QList<TAtalhos>{aNovo, aFechar}));
    QVERIFY(t->cdsLotes->isEmpty());
    t->Novo();
    QCOMPARE(t->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    escanear(t->edtLote, QStringLiteral("nv1"));
    escanear(t->edtDataFabricacao, QStringLiteral("010126"));
    escanear(t->edtDataVencimento, QStringLiteral("010128"));
    t->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // The lot was typed as "nv1" but is looked up as "NV1": the saved name is upper-cased.
    const int codigo = static_cast<int>(
        inteiro(*m_banco, QStringLiteral("select cdLote from tbLote where cdProduto = 1001 and nmLote = 'NV1'")));
    QVERIFY(codigo > 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdEntrada = 60 "
                                              "and cdLote = :l and cdUsuario = 7 and qtEntrada = 0"),
                     {codigo}),
             1);
    QVERIFY(naLinha(t->cdsLotes, codigo));
    // After the save the edit fields are disabled again, so Habilitado is false.
    QVERIFY(!t->Habilitado());
}

void tst_telaentradalotes::corrigirNomeDeOutroLote()
{
    // L1 is renamed L2, which the product already has: this receiving's rows
    // of L1 move to L2, added into the operator's own rows.
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    // Receiving 61 also has a row on lot 501, to prove the move stays inside receiving 60.
    criarEntrada(*m_banco, 61, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 5);
    conferir(*m_banco, 60, 502, 7, 3);
    conferir(*m_banco, 60, 501, 8, 4);
    segregar(*m_banco, 60, 501, 7, 1, 2);
    segregar(*m_banco, 60, 502, 7, 1, 1);
    devolver(*m_banco, 60, 501, 7, 2, 1);
    conferir(*m_banco, 61, 501, 7, 6);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QVERIFY(naLinha(t->cdsLotes, 501));
    // Double-clicking the current row opens that lot for correction, with focus on the lot field.
    t->dbgLotesDblClick();
    QVERIFY(t->Habilitado());
    QCOMPARE(t->edtLote->text(), QStringLiteral("L1"));
    QCOMPARE(QApplication::focusWidget(), t->edtLote);
    // The field is selected first so the scanned "L2" replaces "L1" instead of being added to it.
    t->edtLote->selectAll();
    escanear(t->edtLote, QStringLiteral("L2"));
    escanear(t->edtDataFabricacao, QStringLiteral("020225"));
    escanear(t->edtDataVencimento, QStringLiteral("020229"));
    t->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    auto qt = [&](const char *tabela, const char *coluna, int entrada, int lote, int usuario) {
        return inteiro(*m_banco, QStringLiteral("select %1 from %2 where cdEntrada = :e and cdLote = :l and cdUsuario = :u")
                                     .arg(QLatin1String(coluna), QLatin1String(tabela)),
                       {entrada, lote, usuario});
    };
    // Operator 7 had 5 on L1 and 3 on L2, so 8; operator 8's 4 moves on its own; segregated gives
    // 2 + 1 = 3; the single return of 1 moves unchanged.
    QCOMPARE(qt("tbEntradaConferenciaLote", "qtEntrada", 60, 502, 7), 8);
    QCOMPARE(qt("tbEntradaConferenciaLote", "qtEntrada", 60, 502, 8), 4);
    QCOMPARE(qt("tbEntradaConferenciaSegregado", "qtSegregada", 60, 502, 7), 3);
    QCOMPARE(qt("tbEntradaConferenciaDevolucao", "qtDevolvida", 60, 502, 7), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdEntrada = 60 "
                                              "and cdLote = 501")),
             0);
    // Another receiving keeps its rows; both lots still exist.
    QCOMPARE(qt("tbEntradaConferenciaLote", "qtEntrada", 61, 501, 7), 6);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdLote in (501, 502)")), 2);
    // L2 took the dates.
    QCOMPARE(m_banco->escalar(QStringLiteral("select dtVencimento from tbLote where cdLote = 502")).toDate(),
             QDate(2029, 2, 2));
    // Product totals unchanged.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto where cdEntrada = 60")), 0);
}

// A name no lot of the product has renames lot 501 itself, keeping its code, its check row of 5
// and its stock of 9.
void tst_telaentradalotes::corrigirNomeNovo()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 5);
    CatalogoTeste::estoqueEspera(*m_banco, 501, 9);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QVERIFY(naLinha(t->cdsLotes, 501));
    t->dbgLotesDblClick();
    t->edtLote->selectAll();
    escanear(t->edtLote, QStringLiteral("L1X"));
    // Only the name changed; the dates loaded with the lot are saved as they were.
    t->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // Renamed in place: same code, rows and stock untouched.
    QCOMPARE(m_banco->escalar(QStringLiteral("select nmLote from tbLote where cdLote = 501")).toString(),
             QStringLiteral("L1X"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaConferenciaLote where cdLote = 501")), 5);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 501")), 9);
}

void tst_telaentradalotes::corrigirSoDatas()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 5);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QVERIFY(naLinha(t->cdsLotes, 501));
    t->dbgLotesDblClick();
    // Scanning empty into the lot and fabrication fields passes over them with their loaded
    // values, so only the expiry changes.
    escanear(t->edtLote, QString());
    escanear(t->edtDataFabricacao, QString());
    // The loaded date is cleared first so the scanned digits make up the whole field.
    t->edtDataVencimento->clear();
    // "150327" is read day, month, year: 15/03/27, that is 15 March 2027.
    escanear(t->edtDataVencimento, QStringLiteral("150327"));
    t->Salvar();
    QCOMPARE(m_banco->escalar(QStringLiteral("select dtVencimento from tbLote where cdLote = 501")).toDate(),
             QDate(2027, 3, 15));
    QCOMPARE(m_banco->escalar(QStringLiteral("select nmLote from tbLote where cdLote = 501")).toString(),
             QStringLiteral("L1"));
}

void tst_telaentradalotes::correcaoRecusadaSeFinalizada()
{
    // Finished by another terminal meanwhile: the rename and the move are
    // refused together.
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 5);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QVERIFY(naLinha(t->cdsLotes, 501));
    t->dbgLotesDblClick();
    // The status changes in the database after the lot was opened, so only a check made at save
    // time can see it.
    m_banco->executar(QStringLiteral("update tbEntrada set cdEntradaStatus = 2 where cdEntrada = 60"));
    t->edtLote->selectAll();
    escanear(t->edtLote, QStringLiteral("L2"));
    QCOMPARE(MensagemDeErro([&] { t->Salvar(); }), TEntrada::MensagemJaSalva);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaConferenciaLote where cdLote = 501")), 5);
    QCOMPARE(m_banco->escalar(QStringLiteral("select nmLote from tbLote where cdLote = 501")).toString(),
             QStringLiteral("L1"));
    // The refused save leaves the screen in editing, with both the rename and the move undone.
    QVERIFY(t->Habilitado());
}

void tst_telaentradalotes::autorizacaoNaoSobraDeFalha()
{
    // Controlled 1003 with "1": every save asks. A failed save must not hand
    // its authorisation to the next one, made after "0".
    definirConfronto(*m_banco, QStringLiteral("1"));
    criarEntrada(*m_banco, 60, tpEspera, {{1003, 40}});
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1003);
    t->Novo();
    escanear(t->edtLote, QStringLiteral("C9"));
    escanear(t->edtDataFabricacao, QStringLiteral("010126"));
    // Expiry before fabrication: refused by the lot, after the authorisation.
    escanear(t->edtDataVencimento, QStringLiteral("010125"));
    // The dialog opens inside Salvar, so its script must already be waiting in the queue.
    m_dialogos->roteiros.enqueue(autorizar(QStringLiteral("8585"), QStringLiteral("20")));
    QCOMPARE(MensagemDeErro([&] { t->Salvar(); }),
             QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
    // The failed save leaves no authoriser behind for the next attempt.
    QCOMPARE(t->UsuarioAutorizacao(), 0);
    definirConfronto(*m_banco, QStringLiteral("0"));
    t->edtDataVencimento->setFocus();
    t->edtDataVencimento->clear();
    escanear(t->edtDataVencimento, QStringLiteral("010128"));
    // The six digits "010128" show as "01/01/28".
    QCOMPARE(t->edtDataVencimento->text(), QStringLiteral("01/01/28"));
    QCOMPARE(MensagemDeErro([&] { t->Salvar(); }), QString());
    // Only the first save showed a dialog; the save made under rule "0" asked for nothing.
    QCOMPARE(m_dialogos->mostrados.size(), 1);
    // The row saved under rule "0" records 0, not the 20 from the failed attempt.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuarioAuth from tbEntradaConferenciaLote l "
                                              "inner join tbLote t on t.cdLote = l.cdLote where t.nmLote = 'C9'")),
             0);

    // Cancelled: nothing created.
    definirConfronto(*m_banco, QStringLiteral("1"));
    t->Novo();
    escanear(t->edtLote, QStringLiteral("C8"));
    escanear(t->edtDataFabricacao, QStringLiteral("010126"));
    escanear(t->edtDataVencimento, QStringLiteral("010128"));
    // Rejecting the dialog stops the save before any lot is written, so no lot named C8 exists.
    m_dialogos->roteiros.enqueue(TDialogosTeste::rejeitar());
    QCOMPARE(MensagemDeErro([&] { t->Salvar(); }), QStringLiteral("Não foi autorizado a criação/alteração do Lote."));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where nmLote = 'C8'")), 0);
}

void tst_telaentradalotes::regraDoConfronto_data()
{
    // Each row gives the rule value, the product and whether a save should open the authorisation
    // dialog.
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<bool>("pede");
    // "2" asks for any product whose lots go by name, controlled or not.
    QTest::newRow("2, por lote, não controlado") << "2" << qint64(1001) << true;
    // Product 1004 goes by expiry, so rule "2" leaves it alone even though it is controlled.
    QTest::newRow("2, por validade, controlado") << "2" << qint64(1004) << false;
    QTest::newRow("1, controlado") << "1" << qint64(1004) << true;
    // Rule "1" asks only for controlled products, and 1001 is not one.
    QTest::newRow("1, não controlado") << "1" << qint64(1001) << false;
}

void tst_telaentradalotes::regraDoConfronto()
{
    QFETCH(QString, parametro);
    QFETCH(qint64, produto);
    QFETCH(bool, pede);
    definirConfronto(*m_banco, parametro);
    criarEntrada(*m_banco, 60, tpEspera, {{produto, 40}});
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(produto);
    t->Novo();
    // Only 1001 takes a typed name; a product by expiry opens with "ND" already in the lot field.
    if (produto == 1001)
        escanear(t->edtLote, QStringLiteral("NV2"));
    else
        QCOMPARE(t->edtLote->text(), QStringLiteral("ND"));
    // Focus is moved to fabrication explicitly, because for the expiry products the lot field was
    // not scanned and so did not pass focus on.
    t->edtDataFabricacao->setFocus();
    escanear(t->edtDataFabricacao, QStringLiteral("010126"));
    escanear(t->edtDataVencimento, QStringLiteral("010128"));
    if (pede)
        m_dialogos->roteiros.enqueue(autorizar(QStringLiteral("8585"), QStringLiteral("20")));
    t->Salvar();
    QCOMPARE(m_dialogos->mostrados.size(), pede ? 1 : 0);
    // A lot by expiry is named after it.
    const QString nome = produto == 1001 ? QStringLiteral("NV2") : QStringLiteral("280101");
    // With the dialog the saved row carries 20, the code typed in the script; without it, 0.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select l.CdUsuarioAuth from tbEntradaConferenciaLote l "
                                              "inner join tbLote t on t.cdLote = l.cdLote where t.nmLote = :n"),
                     {nome}),
             pede ? 20 : 0);
}

void tst_telaentradalotes::excluirLote()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 5);
    conferir(*m_banco, 60, 501, 8, 4);
    // The product total is set to 9, the 5 + 4 of the two operators' rows.
    m_banco->executar(QStringLiteral("update tbEntradaProduto set qtEntrada = 9"));
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QVERIFY(naLinha(t->cdsLotes, 501));
    t->dbgLotesDblClick();
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // Deleting removes operator 7's 5, so the product total drops from 9 to 4 while operator 8's
    // row stays.
    t->Excluir();
    // Only the operator's own entries go.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaLote where cdUsuario = 7")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaConferenciaLote where cdUsuario = 8")), 4);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto")), 4);
    // The grid ends empty even though operator 8's row on lot 501 remains.
    QVERIFY(t->cdsLotes->isEmpty());
}

void tst_telaentradalotes::segregado3Depois5()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    // Zero-quantity rows tie lots 501 and 502 to the receiving, so both appear in the lot list
    // without counting anything.
    conferir(*m_banco, 60, 502, 7, 0);
    conferir(*m_banco, 60, 501, 7, 0);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorSegregado>(1001);
    QCOMPARE(t->windowTitle(), QStringLiteral("Cadastrar Entrada - Segregado"));
    // By expiry, then name: L1 (10/01/27) first.
    QCOMPARE(t->cbbLotes->count(), 2);
    QCOMPARE(t->cbbLotes->itemText(0), QStringLiteral("10/01/27 | L1"));
    QCOMPARE(t->cbbMotivos->currentText(), QStringLiteral("Avaria"));
    QVERIFY(t->cbbLotes->isEnabled());
    // The same lot and reason are inserted twice; the second quantity replaces the first instead
    // of adding to it, so 5 remains in a single row.
    for (const char *quantidade : {"3", "5"}) {
        t->edtQtdLote->setText(QString::fromLatin1(quantidade));
        t->btnInserir->click();
    }
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtSegregada from tbEntradaConferenciaSegregado where cdLote = 501 "
                                              "and cdUsuario = 7 and cdSegregadoMotivo = 1")),
             5);
    QCOMPARE(t->cdsLista->recordCount(), 1);
    // After an insert the focus goes back to the lot list, ready for the next entry.
    QCOMPARE(QApplication::focusWidget(), t->cbbLotes);
    // A quantity above what is missing.
    t->edtQtdLote->setText(QStringLiteral("41"));
    t->btnInserir->click();
    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Quantidade do Lote inválida!\rA quantidade total dos Lotes está acima da quantidade do Produto."));
    // A value that is not a number gets only the first line of the message.
    t->edtQtdLote->setText(QStringLiteral("x"));
    t->btnInserir->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Quantidade do Lote inválida!"));
}

void tst_telaentradalotes::devolucaoExcluiPorMotivo()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 0);
    devolver(*m_banco, 60, 501, 7, 1, 2);
    devolver(*m_banco, 60, 501, 7, 2, 3);
    devolver(*m_banco, 60, 501, 8, 2, 4);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorDevolucao>(1001);
    QCOMPARE(t->windowTitle(), QStringLiteral("Cadastrar Entrada - Devolução"));
    // The list shows operator 7's two reasons; operator 8's row is not among them.
    QCOMPARE(t->cdsLista->recordCount(), 2);
    QVERIFY(t->cdsLista->locate(QStringLiteral("cdDevolucaoMotivo"), 2));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // Only operator 7's reason-2 row is removed; reason 1 stays, and so does operator 8's 4 under
    // reason 2.
    t->btnRemover->click();
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaDevolucao where cdUsuario = 7")),
             1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdDevolucaoMotivo from tbEntradaConferenciaDevolucao "
                                              "where cdUsuario = 7")),
             1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtDevolvida from tbEntradaConferenciaDevolucao where cdUsuario = 8")),
             4);
    QCOMPARE(t->cdsLista->recordCount(), 1);
}

void tst_telaentradalotes::selecaoPorValidadeEGerada()
{
    // Without any lot: a product by name cannot choose one.
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}, {1005, 10}});
    entrada(60);
    const QString semLote = QStringLiteral("Lote inválido!\rEdite os Lotes deste produto antes de continuar.");
    auto *t = tela<TfrmEntradaCadastrarColetorSegregado>(1001);
    // Opening the screen already reports the missing lot; SelecionarLote then raises the same text
    // and leaves no lot chosen.
    QCOMPARE(m_mensagens->ultimoTexto(), semLote);
    QCOMPARE(MensagemDeErro([&] { t->SelecionarLote(); }), semLote);
    QVERIFY(!t->Lote());

    // A product without lot control finds its lot by the expiry, whatever
    // the name shown; the lot list is closed to the operator.
    m_mensagens->mostradas.clear();
    CatalogoTeste::criarLote(*m_banco, 507, 1005, QStringLiteral("0GER"), QDate(2026, 1, 1), QDate(2036, 1, 1));
    // Both lots share the expiry 2036-01-01; the selection is expected to pick 508.
    CatalogoTeste::criarLote(*m_banco, 508, 1005, QStringLiteral("360101"), QDate(2026, 1, 1), QDate(2036, 1, 1));
    conferir(*m_banco, 60, 507, 7, 0);
    conferir(*m_banco, 60, 508, 7, 0);
    auto *g = tela<TfrmEntradaCadastrarColetorSegregado>(1005);
    // For 1005 the lot list is disabled, and the screen opens without showing any message.
    QVERIFY(!g->cbbLotes->isEnabled());
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(m_mensagens->ultimoTexto()));
    QVERIFY(g->Lote());
    QCOMPARE(g->Lote()->Codigo(), 508);
}

void tst_telaentradalotes::abertasPeloMenu()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 2);
    entrada(60);
    auto *p = new TfrmEntradaCadastrarColetorProdutos;
    m_telas.append(p);
    // The products screen is the menus' owner; locating 1001 makes each menu open its screen for
    // that product.
    p->Definir(m_entrada.get(), 0);
    p->Exibir();
    QVERIFY(MostrarAtiva(*p));
    QVERIFY(p->cdsProdutos->locate(QStringLiteral("cdProduto"), 1001));
    p->mnuSegregado->trigger();
    QVERIFY(p->TelaSegregado());
    // Screens opened from the menu are added to m_telas, so cleanup deletes them too.
    m_telas.append(p->TelaSegregado());
    QCOMPARE(p->TelaSegregado()->Produto()->Codigo(), 1001);
    p->mnuDevolucao->trigger();
    QVERIFY(p->TelaDevolucao());
    m_telas.append(p->TelaDevolucao());
    p->mnuLotes->trigger();
    QVERIFY(p->TelaLotes());
    m_telas.append(p->TelaLotes());
    // The lots grid holds the one lot counted in this receiving, 501.
    QCOMPARE(p->TelaLotes()->cdsLotes->recordCount(), 1);

    // Without the function (and nobody to authorise) the screen stays shut.
    for (const QPointer<QWidget> &w : m_telas)
        delete w.data();
    m_telas.clear();
    // With function 4 alone the returns screen is not allowed for this user.
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4});
    auto *q = new TfrmEntradaCadastrarColetorProdutos;
    m_telas.append(q);
    q->Definir(m_entrada.get(), 0);
    q->Exibir();
    QVERIFY(q->cdsProdutos->locate(QStringLiteral("cdProduto"), 1001));
    // The queued No declines the question shown when the function is missing, which leads to the
    // abort message and no screen.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    q->mnuDevolucao->trigger();
    QVERIFY(!q->TelaDevolucao());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação abortada!\rUsuário sem permissão."));
}

void tst_telaentradalotes::etiquetaNoLote_data()
{
    // The columns pair a label typed into the lot field with the lot's name and expiry expected
    // afterwards, or with the message of a refusal.
    QTest::addColumn<int>("lote");  // 0: a new lot; else the lot corrected
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<bool>("enter");  // false: saved without leaving the field
    QTest::addColumn<QString>("nome");  // the lot's name afterwards; empty: refused
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<QString>("mensagem");
    // The label's (01) code 07891000000014 carries the EAN 7891000000014 that etiquetaNoLote
    // registers for product 1001, so it names a product other than 1003.
    const QString outroProduto = QStringLiteral("Produto diferente!\rO código lido é do produto 1001 - Amoxicilina 500mg.");
    // Under the GS1 application identifiers, (11) is the production date, (17) the expiry and (10)
    // the lot, so (17)280131 gives 31 January 2028 and the lot becomes C7.
    QTest::newRow("new lot from its label") << 0 << QStringLiteral("(01)07897337010214(11)260101(17)280131(10)C7") << true
                                            << QStringLiteral("C7") << QDate(2028, 1, 31) << QString();
    QTest::newRow("new lot, saved at once") << 0 << QStringLiteral("(01)07897337010214(11)260101(17)280131(10)C7")
                                            << false << QStringLiteral("C7") << QDate(2028, 1, 31) << QString();
    QTest::newRow("another product's label") << 0 << QStringLiteral("(01)07891000000014(17)280131(10)A1") << true
                                             << QString() << QDate() << outroProduto;
    // Correcting C1 with its own label: its dates, never the label's text as its name.
    QTest::newRow("correction, saved at once") << 504 << QStringLiteral("(01)07897337010214(17)280229(10)C1") << false
                                               << QStringLiteral("C1") << QDate(2028, 2, 29) << QString();
    // On refusal the corrected lot keeps its name C1 and its stored expiry, 2 November 2027.
    QTest::newRow("correction, another product's label") << 504 << QStringLiteral("(01)07891000000014(10)A1") << false
                                                         << QStringLiteral("C1") << QDate(2027, 11, 2) << outroProduto;
}

// The lots screen reads a GS1 label in its lot field as the product check
// does: the label's lot and dates, and only for the product in hand.
void tst_telaentradalotes::etiquetaNoLote()
{
    QFETCH(int, lote);
    QFETCH(QString, etiqueta);
    QFETCH(bool, enter);
    QFETCH(QString, nome);
    QFETCH(QDate, vencimento);
    QFETCH(QString, mensagem);
    // Registers the EAN for product 1001, so a label carrying it is recognised as another
    // product's.
    CatalogoTeste::criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    criarEntrada(*m_banco, 60, tpEspera, {{1003, 40}});
    // A lot to be corrected needs a row in this receiving to appear in the grid.
    if (lote != 0)
        conferir(*m_banco, 60, lote, 7, 2);
    entrada(60);
    auto *t = tela<TfrmEntradaCadastrarColetorLotes>(1003);
    if (lote == 0) {
        t->Novo();
    } else {
        QVERIFY(naLinha(t->cdsLotes, lote));
        t->dbgLotesDblClick();
    }
    // QTRY_COMPARE waits, because focus may reach the lot field only after pending events run.
    QTRY_COMPARE(QApplication::focusWidget(), t->edtLote);
    t->edtLote->selectAll();
    // keyClicks types the label one character at a time, as a scanner sends it.
    QTest::keyClicks(t->edtLote, etiqueta);
    if (enter)
        QTest::keyClick(t->edtLote, Qt::Key_Return);
    if (enter && mensagem.isEmpty()) {
        // Read as it is left: the lot and dates, the focus on the dates.
        QCOMPARE(t->edtLote->text(), nome);
        QCOMPARE(t->edtDataVencimento->text(), vencimento.toString(QStringLiteral("dd/MM/yy")));
    }
    // Saves when the label was not confirmed with Enter, or when Enter accepted it; a label
    // refused on Enter has already shown its message.
    if (!enter || mensagem.isEmpty())
        ComErro([&] { t->Salvar(); });
    QCOMPARE(m_mensagens->ultimoTexto(), mensagem.isEmpty() ? QStringLiteral("Registro salvo com sucesso!") : mensagem);
    // No lot ever carries a label's text.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where nmLote like '%(%'")), 0);
    if (nome.isEmpty()) {
        // A refused label adds no lot for 1003, and the focus stays in the lot field for a new
        // reading.
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1003")), 2);
        QCOMPARE(QApplication::focusWidget(), t->edtLote);
        return;
    }
    QCOMPARE(m_banco->escalar(QStringLiteral("select dtVencimento from tbLote where cdProduto = 1003 and nmLote = :n"),
                              {nome}).toDate(),
             vencimento);
    // A correction must leave the lot under its own code with the expected name.
    if (lote != 0)
        QCOMPARE(m_banco->escalar(QStringLiteral("select nmLote from tbLote where cdLote = :l"), {lote}).toString(), nome);
}

// The grids are outside the Enter chain: F3 reaches them, arrows choose a
// row, Enter corrects a lot and F8 removes a return.
void tst_telaentradalotes::gradesPeloTeclado()
{
    criarEntrada(*m_banco, 60, tpEspera, {{1001, 40}});
    conferir(*m_banco, 60, 501, 7, 1);
    conferir(*m_banco, 60, 502, 7, 1);
    devolver(*m_banco, 60, 501, 7, 1, 2);
    devolver(*m_banco, 60, 501, 7, 2, 3);
    entrada(60);
    auto *lotes = tela<TfrmEntradaCadastrarColetorLotes>(1001);
    QCOMPARE(lotes->lblTeclas->text(), QStringLiteral("F3 Lista"));
    // F3 is sent to whichever widget holds focus, showing the key works from anywhere on the
    // screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(QApplication::focusWidget(), lotes->dbgLotes);
    QTest::keyClick(lotes->dbgLotes, Qt::Key_Down);
    // Down moves to the second row, and Enter opens that lot, 502, for correction.
    QTest::keyClick(lotes->dbgLotes, Qt::Key_Return);
    QVERIFY(lotes->Habilitado());
    QCOMPARE(lotes->Lote()->Codigo(), 502);
    QCOMPARE(QApplication::focusWidget(), lotes->edtLote);

    // Opening the returns screen while the lots screen is still open leaves both in m_telas for
    // cleanup.
    auto *devolucao = tela<TfrmEntradaCadastrarColetorDevolucao>(1001);
    QCOMPARE(devolucao->lblTeclas->text(), QStringLiteral("F3 Lista F8 Remover"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(QApplication::focusWidget(), devolucao->dbgLista);
    QTest::keyClick(devolucao->dbgLista, Qt::Key_Down);
    // The reason is read after the Down, so the check knows which row F8 removes whatever order
    // the list uses.
    const int motivo = static_cast<int>(devolucao->cdsLista->asInteger(u"cdDevolucaoMotivo"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // The queued Yes confirms the removal, leaving one of the two returns.
    QTest::keyClick(devolucao->dbgLista, Qt::Key_F8);
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro excluído com sucesso!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaDevolucao")), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEntradaConferenciaDevolucao "
                                              "where cdDevolucaoMotivo = :m"), {motivo}),
             0);
}

QTEST_MAIN(tst_telaentradalotes)
#include "tst_telaentradalotes.moc"
