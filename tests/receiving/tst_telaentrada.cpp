// The receiving screen on a real database, typed into as a scanner does.
#include "entrada.h"
#include "entradateste.h"

#include "erroteste.h"
#include "frmentradacadastrarcoletor.h"
#include "frmentradapesquisarcoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace EntradaTeste;

namespace {
const QString JaConferida = QStringLiteral("Operação não permitida!\rA Entrada selecionada já foi conferida");
const QString Sucesso = QStringLiteral("Registro salvo com sucesso!");

// Owns one screen for the length of a test. The screen is created without a parent, so it is a
// top-level widget, which cleanup requires to be gone afterwards. QPointer turns null if the
// widget deletes itself first, and deleting null does nothing, so the destructor cannot free it
// twice.
template <class T>
class TDono
{
public:
    TDono() : m_tela(new T) {}
    ~TDono() { delete m_tela.data(); }
    // Gives pointer-like access, as in tela->edtCodigo. The dereference form lets *tela be passed
    // where a screen reference is expected, as in MostrarAtiva(*tela).
    T *operator->() const { return m_tela.data(); }
    T &operator*() const { return *m_tela; }

private:
    QPointer<T> m_tela;
};

// Mimics a barcode scanner: focus, type the characters, then Return. Selecting all first makes a
// rescan replace the text left in the field instead of appending to it; for example, "42" over
// "42" stays "42" and does not become "4242".
void escanear(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// The operator picks an item of the list.
void escolher(QComboBox *combo, const QString &texto)
{
    // findText matches the whole text exactly. On a miss, QVERIFY2 records the failure with the
    // text and returns from this helper only, so the calling test carries on.
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    // setCurrentIndex alone only changes what is shown; conferenciaAbreComTipoCerto relies on
    // that. Emitting activated as a user's pick does is what makes the screen apply the choice.
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Texts of all shown messages in the order they appeared. Callers use value(0), which gives an
// empty string instead of failing when nothing was shown.
QStringList textos(const TMensagensTeste &mensagens)
{
    QStringList r;
    for (const TMensagemMostrada &m : mensagens.mostradas)
        r << m.texto;
    return r;
}

// Items in model order, so a check on first() also checks the list's sort order.
QStringList itens(const QComboBox *combo)
{
    QStringList lista;
    for (int i = 0; i < combo->count(); ++i)
        lista << combo->itemText(i);
    return lista;
}

// Inserts a parameter row. Tests later change these values with update, which matches nothing
// unless init inserted the row first.
void parametro(TBancoTeste &b, int codigo, const QString &nome, const QString &valor)
{
    b.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (:c, :n, :v)"),
               {codigo, nome, valor});
}
} // namespace

// Registers the shortcut list type with Qt's meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(QList<TAtalhos>)

class tst_telaentrada : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup();

    void criacao();
    void carregarRecusado_data();
    void carregarRecusado();
    void carregarMostraEGravaTipo();
    void carregarSegregadaMostraMotivo();
    void tipoSemPermissaoDeAlterar();
    void trocaTipoMesmoEstoque();
    void trocaTipoOutroEstoque_data();
    void trocaTipoOutroEstoque();
    void conferenciaAbreComTipoCerto();
    void sngpcRecusasEEtiquetas();
    void finalizarSegregada();
    void finalizarTipoRenomeado();
    void finalizarDivergenteFicaCarregada();
    void cancelar();
    void pesquisa();
    void tipoSoMudaPorEscolha();

private:
    // Records every message the screen shows and answers its questions from the respostas queue,
    // first in, first out; answers must be queued before the action that asks.
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    // Fresh database per test, so codes such as 40, 501 and 1001 start from the same base each
    // time.
    std::unique_ptr<TBancoTeste> m_banco;
};

// Runs before each test and each data row. The user's codes include 4, the screen's CodigoFuncao,
// and 51; trocaTipoOutroEstoque drops 51 to reach the "Usuário sem permissão" path.
void tst_telaentrada::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4, 51});
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    // The base must exist before parametro inserts into tbParametro.
    criarBase(*m_banco);
    // Defaults: the type may be changed, and arrival of the load is not forced; tests that need
    // otherwise update these rows.
    parametro(*m_banco, 950, QStringLiteral("entPermitirAlterarTipo"), QStringLiteral("1"));
    parametro(*m_banco, 951, QStringLiteral("EntForcarRegChegadaCarga"), QStringLiteral("0"));
    parametro(*m_banco, 952, QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda"), QStringLiteral("1"));
    // Clears the conference hooks so lambdas from an earlier test, capturing its now-dead locals,
    // are never called.
    TfrmEntradaCadastrarColetor::DefinirConferencia({});
}

void tst_telaentrada::cleanup()
{
    // Widgets closed with deleteLater are destroyed only when deferred deletes are processed;
    // after that, QTRY_VERIFY polls while processing events until no top-level widget is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    // Cleared again because the hooks captured test locals by reference.
    TfrmEntradaCadastrarColetor::DefinirConferencia({});
    // Torn down in reverse of the order init created them.
    m_banco.reset();
    m_dialogos.reset();
    m_janela.reset();
    m_mensagens.reset();
}

// A fresh screen accepts only a code or a search; the receiving fields stay off until a receiving
// loads.
void tst_telaentrada::criacao()
{
    TDono<TfrmEntradaCadastrarColetor> tela;
    QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastrar Entrada"));
    // The screen reports function code 4, the same code given to the user in init.
    QCOMPARE(tela->CodigoFuncao(), 4);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    QVERIFY(tela->edtCodigo->isEnabled());
    QVERIFY(tela->btnPesquisar->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(tela->edtNotaFiscal), static_cast<QWidget *>(tela->cbbTipo),
                       static_cast<QWidget *>(tela->cbbMotivo), static_cast<QWidget *>(tela->btnConferencia)})
        QVERIFY(!w->isEnabled());
    QVERIFY(MostrarAtiva(*tela));
    // Focus arrives through the event loop after showing, hence the polling compare.
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtCodigo);
    // Fits the terminal.
    QVERIFY(tela->minimumSizeHint().width() <= 273);
    // Upper bounds on the minimum size: 273 wide and 260 high.
    QVERIFY(tela->minimumSizeHint().height() <= 260);
}

// One row per refusal on scanning. Each row also sets the forced-arrival parameter.
void tst_telaentrada::carregarRecusado_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("forcarChegada");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("já conferida") << "41" << "0" << JaConferida;
    // Receiving 42 is created with false as its last argument and, per its row name, has no
    // registered arrival; with the parameter at 1 it is refused.
    QTest::newRow("sem chegada, forçada") << "42" << "1" << "Erro: Para conferir a nota, registre a chegada da carga.";
    QTest::newRow("não encontrada") << "999" << "0" << "Entrada não encontrada!";
    // A non-numeric code is rejected before any lookup message.
    QTest::newRow("código inválido") << "4A" << "0" << "Código da Entrada inválido!";
}

void tst_telaentrada::carregarRecusado()
{
    QFETCH(QString, codigo);
    QFETCH(QString, forcarChegada);
    QFETCH(QString, mensagem);
    // Set before the scan so the screen reads the row's value when loading.
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = :v where nmParametro = 'EntForcarRegChegadaCarga'"),
                      {forcarChegada});
    // 41 is created with status 2, the status a finished save leaves (see trocaTipoMesmoEstoque),
    // so it counts as already conferred.
    criarEntrada(*m_banco, 41, tpEspera, {{1001, 10}}, 2);
    criarEntrada(*m_banco, 42, tpEspera, {{1001, 10}}, 1, 0, false);
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, codigo);
    QCOMPARE(m_mensagens->ultimoTexto(), mensagem);
    // After any refusal, the screen stays idle: nothing loaded, code field open, search and close
    // shortcuts, focus back on the code.
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Entrada());
    QVERIFY(tela->edtCodigo->isEnabled());
    QVERIFY(tela->edtNotaFiscal->text().isEmpty());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigo);
    // Nothing was written for a refused receiving.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLogWMSEntrada")), 0);

    // Without the forced arrival the same receiving opens.
    if (codigo == QLatin1String("42")) {
        // Same receiving, parameter back to 0. escanear's select-all replaces the "42" still
        // typed, and it now loads.
        m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = 'EntForcarRegChegadaCarga'"));
        escanear(tela->edtCodigo, codigo);
        QVERIFY(tela->Habilitado());
    }
}

// Loading fills the fields, swaps the shortcuts to save and cancel, locks the code and sends focus
// to the conference button. Loading also writes the shown type, which later conference calls
// compare against.
void tst_telaentrada::carregarMostraEGravaTipo()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("40"));
    QVERIFY(!tela->edtCodigo->isEnabled());
    QCOMPARE(tela->edtNotaFiscal->text(), QStringLiteral("NF40"));
    QCOMPARE(tela->edtDataNotaFiscal->text(), QStringLiteral("08/12/26"));
    QCOMPARE(tela->cbbTipo->currentText(), QStringLiteral("Normal"));
    QVERIFY(tela->cbbTipo->isEnabled());
    // The type list is sorted by name, so "Cross Docking" comes before "Normal".
    QCOMPARE(itens(tela->cbbTipo).first(), QStringLiteral("Cross Docking"));  // name order
    QVERIFY(!tela->cbbMotivo->isEnabled());
    // A non-segregated receiving leaves the motive list disabled with nothing selected.
    QCOMPARE(tela->cbbMotivo->currentIndex(), -1);
    QVERIFY(tela->btnConferencia->isEnabled());
    QVERIFY(tela->LblProdSNGPC->text().isEmpty());
    QVERIFY(!m_janela->salvarConfSNGPCVisivel);
    QCOMPARE(tela->cdsProdutos->recordCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), tela->btnConferencia);
    // Opening writes the type shown, with its log lines.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLogWMSEntrada where descricao = "
                                              "' TfrmEntradaCadastrarColetor.PreencherTipoEntrada/"
                                              "vgEntrada.AlterarTipoEntrada'")),
             1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLogWMSEntrada where descricao = "
                                              "'Inicio - TfrmEntradaCadastrarColetor.PreencherTipoEntrada'")),
             1);
    // The type changed elsewhere meanwhile: this terminal's conference is refused.
    m_banco->executar(QStringLiteral("update tbEntrada set cdEntradaTipo = 6"));
    // MensagemDeErro runs the call and returns the error text it raised; here the guard refuses a
    // lot of 1 for product 1001.
    QCOMPARE(MensagemDeErro([&] { tela->Entrada()->ConferirLote(1001, 501, 7, 1, taSomar, 0); }),
             TEntrada::MensagemTipoAlterado);
}

// Motive 2 is "Vencido", listed after "Avaria" (1). CodigoSegregado follows the chosen item: 2 at
// load, 1 after choosing "Avaria".
void tst_telaentrada::carregarSegregadaMostraMotivo()
{
    criarEntrada(*m_banco, 40, tpSegregado, {{1001, 10}}, 1, 2);
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    QVERIFY(tela->cbbMotivo->isEnabled());
    QCOMPARE(itens(tela->cbbMotivo), (QStringList{"Avaria", "Vencido"}));
    QCOMPARE(tela->cbbMotivo->currentText(), QStringLiteral("Vencido"));
    QCOMPARE(tela->CodigoSegregado(), 2);
    escolher(tela->cbbMotivo, QStringLiteral("Avaria"));
    QCOMPARE(tela->CodigoSegregado(), 1);
}

// With the permission parameter at 0, the receiving still loads, but both the type list and its
// label are disabled.
void tst_telaentrada::tipoSemPermissaoDeAlterar()
{
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = 'entPermitirAlterarTipo'"));
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    QVERIFY(tela->Habilitado());
    QVERIFY(!tela->cbbTipo->isEnabled());
    QVERIFY(!tela->lblTipo->isEnabled());
}

// "Normal" and "Normal por Produto" share a stock kind. The switch keeps the conference and asks
// nothing, and the type is stored only by a successful save.
void tst_telaentrada::trocaTipoMesmoEstoque()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    // The fourth argument is the quantity: 9 of the 10 expected, which makes the first save
    // divergent.
    tela->Entrada()->ConferirLote(1001, 501, 7, 9, taSomar, 0);
    escolher(tela->cbbTipo, QStringLiteral("Normal por Produto"));
    // Neither a question nor a cleared conference; written when saving.
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto")), 9);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaTipo from tbEntrada")), 1);
    // A refused finish stores nothing, the type neither.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaTipo from tbEntrada")), 1);
    // Another terminal's conference still passes the type guard.
    {
        // A second database session. TUsarSessao routes calls to it until the block ends, so
        // Salvar below runs on the screen's own session again.
        auto outra = m_banco->outraSessao();
        TUsarSessao usar(*outra);
        // Adds 1 more under another user code, giving 9 + 1 = 10. This also passes the type guard,
        // because the stored type is still 1.
        TEntrada::PegarEntrada(QStringLiteral("40"))->ConferirLote(1001, 501, 8, 1, taSomar, 0);
    }
    tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), Sucesso);
    // The pending type (6) is written only now, together with status 2 and 10 units in waiting
    // stock for lot 501.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaTipo from tbEntrada")), 6);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaStatus from tbEntrada")), 2);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 501")), 10);
    QVERIFY(!tela->Habilitado());
    QVERIFY(tela->edtCodigo->text().isEmpty());
    // The next receiving is scanned at once.
    QCOMPARE(tela->focusWidget(), tela->edtCodigo);
}

// Changing from "Normal" to "Cross Docking" moves to another stock kind, which asks first and
// clears the conference. conferido is the lot total left afterwards: 0 when cleared, 4 when kept.
void tst_telaentrada::trocaTipoOutroEstoque_data()
{
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<bool>("temPermissao");
    QTest::addColumn<QString>("tipoFinal");
    QTest::addColumn<int>("conferido");
    QTest::addColumn<bool>("tipoRecusado"); // the database refuses the new type
    QTest::newRow("confirmada") << true << true << "Cross Docking" << 0 << false;
    // Answering no keeps "Normal" and the 4 units already conferred.
    QTest::newRow("recusada") << false << true << "Normal" << 4 << false;
    // Without code 51 the user confirms, a second question is answered no, and the operation
    // aborts without change.
    QTest::newRow("sem permissão") << true << false << "Normal" << 4 << false;
    // The conference goes only with the type.
    QTest::newRow("tipo não gravado") << true << true << "Normal" << 4 << true;
}

void tst_telaentrada::trocaTipoOutroEstoque()
{
    QFETCH(bool, confirmar);
    QFETCH(bool, temPermissao);
    QFETCH(QString, tipoFinal);
    QFETCH(int, conferido);
    QFETCH(bool, tipoRecusado);
    // Same user without code 51.
    if (!temPermissao)
        m_janela->usuario = UsuarioTeste(7, QStringLiteral("Ana"), {4});
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    // The database rejects any update that changes cdEntradaTipo, so the type cannot be stored.
    if (tipoRecusado)
        m_banco->recusarAtualizacao(QStringLiteral("tbEntrada"), QStringLiteral("NEW.cdEntradaTipo <> OLD.cdEntradaTipo"));
    bool liberada = false;
    // The second hook runs when the conference is released. It should fire only when the type
    // really changed.
    TfrmEntradaCadastrarColetor::DefinirConferencia({{}, [&liberada] { liberada = true; }});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    // 4 units under user code 8, the quantity the unchanged rows expect to survive.
    tela->Entrada()->ConferirLote(1001, 501, 8, 4, taSomar, 0);

    // Queued before the choice. The confirmation is consumed first, then the supervisor question.
    m_mensagens->respostas.enqueue(confirmar ? TResposta::Sim : TResposta::Nao);
    if (!temPermissao)
        m_mensagens->respostas.enqueue(TResposta::Nao);  // no supervisor asked
    escolher(tela->cbbTipo, QStringLiteral("Cross Docking"));
    QCOMPARE(m_mensagens->mostradas.first().texto,
             QStringLiteral("Atenção! Você perderá toda a conferência já realizada!\rDeseja ALTERAR o Tipo de Entrada?"));
    QCOMPARE(m_mensagens->mostradas.first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(tela->cbbTipo->currentText(), tipoFinal);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select COALESCE(sum(qtEntrada), 0) from tbEntradaConferenciaLote")),
             conferido);
    // Only a stored change shows "Cross Docking", whose code is 2; every other row keeps 1 and no
    // release.
    const bool alterada = tipoFinal == QLatin1String("Cross Docking");
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaTipo from tbEntrada")), alterada ? 2 : 1);
    QCOMPARE(liberada, alterada);
    if (alterada)
        QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Alteração do Tipo de Entrada realizada com sucesso!"));
    if (!temPermissao)
        QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação abortada!\rUsuário sem permissão."));
    // The loaded receiving's own type agrees with the list, whichever way the row ended.
    QCOMPARE(tela->Entrada()->Tipo()->Nome(), tipoFinal);
}

// The open hook receives the screen, the receiving and the motive. Return on the focused button
// opens the loaded receiving with its motive 1.
void tst_telaentrada::conferenciaAbreComTipoCerto()
{
    criarEntrada(*m_banco, 40, tpSegregado, {{1001, 10}}, 1, 1);
    TEntrada *aberta = nullptr;
    int motivo = -1;
    TfrmEntradaCadastrarColetor::DefinirConferencia(
        {[&](TfrmEntradaCadastrarColetor &, TEntrada &e, int m) {
             aberta = &e;
             motivo = m;
         },
         {}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    QTRY_COMPARE(QApplication::focusWidget(), tela->btnConferencia);
    QTest::keyClick(tela->btnConferencia, Qt::Key_Return);
    QCOMPARE(aberta, tela->Entrada());
    QCOMPARE(motivo, 1);

    // A type of another kind shown but not applied is refused.
    aberta = nullptr;
    // Shown but not chosen (no activated signal). "Normal" is another stock kind than the
    // segregated receiving, so the button refuses and the hook is not called.
    tela->cbbTipo->setCurrentIndex(tela->cbbTipo->findText(QStringLiteral("Normal")));
    tela->btnConferencia->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Tipo de Entrada incorreto..."));
    QVERIFY(!aberta);
}

void tst_telaentrada::sngpcRecusasEEtiquetas()
{
    // 1003 is in the controlled sector; 1002 has no picking address.
    CatalogoTeste::criarEndereco(*m_banco, 102, QStringLiteral("01010102"), 1, 2);
    // Address 103 is used later to give product 1002 a picking address.
    CatalogoTeste::criarEndereco(*m_banco, 103, QStringLiteral("01010103"), 1, 1);
    CatalogoTeste::criarProduto(*m_banco, 1003, QStringLiteral("Clonazepam 2mg"), 1, 102);
    CatalogoTeste::criarLote(*m_banco, 505, 1003, QStringLiteral("C1"));
    criarEntrada(*m_banco, 40, tpEspera, {{1003, 2}, {1002, 3}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    // Loading flags the controlled product and shows the main window's SNGPC confirmation button.
    QCOMPARE(tela->LblProdSNGPC->text(), QStringLiteral("Nota com Produtos SNGPC "));
    QVERIFY(m_janela->salvarConfSNGPCVisivel);
    tela->Entrada()->ConferirLote(1003, 505, 7, 2, taSomar, 0);
    tela->Entrada()->ConferirLote(1002, 503, 7, 3, taSomar, 0);

    // First refusal: 1002 has no address yet.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Controle SNGPC ativado. Há produto(s) que necessitam ser endereçados antes de salvar a "
                            "conferência."));
    // Addressed meanwhile (from the product check): the list is read again.
    m_banco->executar(QStringLiteral("update tbProduto set cdEndereco = 103 where cdProduto = 1002"));
    // The address is read again on each save, so now the refusal is about printing labels instead.
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Nota com produto SNGPC. Utilize o botão de confirmação de impressão de Etiquetas."));
    QVERIFY(tela->Habilitado());

    // With the main window's button authorized, saving asks whether labels were printed; answering
    // no cancels and the status stays 1.
    m_janela->btnAuthorized = true;
    m_mensagens->respostas.enqueue(TResposta::Nao);
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), QStringLiteral("Finalização cancelada pelo usuário!"));
    QCOMPARE(m_mensagens->mostradas.last().texto,
             QStringLiteral("Atenção! Para finalizar a conferência, deve ser impresso etiquetas dos controlados!\r"
                            "Etiquetas já foram impressas?"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaStatus from tbEntrada")), 1);

    // Yes finishes: status 2.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), Sucesso);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaStatus from tbEntrada")), 2);
    // After the finish, rechecking access hides the SNGPC button.
    tela->VerAcessoControlSNGPC();
    QVERIFY(!m_janela->salvarConfSNGPCVisivel);
    // Three refused saves above, each logged once as an exception: missing address, labels button,
    // user cancel.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLogWMSEntrada where descricao = "
                                              "'Exception - TfrmEntradaCadastrarColetor.SalvarRegistro'")),
             3);
}

// The chosen motive (1, "Avaria") reaches the conference, the receiving and segregated stock. The
// save also writes one history row for function 4 at this station and one log line.
void tst_telaentrada::finalizarSegregada()
{
    criarEntrada(*m_banco, 40, tpSegregado, {{1001, 10}}, 1, 2);
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    escolher(tela->cbbMotivo, QStringLiteral("Avaria"));
    // 10 units under the chosen motive match the expected 10, so the save is not divergent.
    tela->Entrada()->ConferirSegregado(1001, 501, 7, tela->CodigoSegregado(), 10, taSomar);
    tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), Sucesso);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdSegregadoMotivo from tbEntrada")), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 501 "
                                              "and cdSegregadoMotivo = 1")),
             10);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 40 and cdFuncao = 4 "
                                              "and Observacao = 'Registro de Entrada' and Estacao = 'COLETOR-TESTE'")),
             1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbLogWMSEntrada where descricao = "
                                              "'TfrmEntradaCadastrarColetor.SalvarRegistro' "
                                              "and dados_adicionais = 'ExibirAguarde'")),
             1);
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Entrada());

    // Finished: it cannot be opened again.
    escanear(tela->edtCodigo, QStringLiteral("40"));
    QCOMPARE(m_mensagens->ultimoTexto(), JaConferida);
}

// Renaming the type in the database after load makes the save refuse. The screen stays loaded with
// the type list open for a new choice, and status stays 1.
void tst_telaentrada::finalizarTipoRenomeado()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    tela->Entrada()->ConferirLote(1001, 501, 7, 10, taSomar, 0);
    m_banco->executar(QStringLiteral("update tbEntradaTipo set nmEntradaTipo = 'Normal 2' where cdEntradaTipo = 1"));
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("O Tipo de Entrada selecionado teve seu cadastro alterado ou excluído!"));
    QVERIFY(tela->cbbTipo->isEnabled());
    QVERIFY(tela->Habilitado());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdEntradaStatus from tbEntrada")), 1);
}

// A divergent count, 9 of 10, keeps the receiving loaded with its code, so counting can continue.
void tst_telaentrada::finalizarDivergenteFicaCarregada()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    tela->Entrada()->ConferirLote(1001, 501, 7, 9, taSomar, 0);
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }),
             QStringLiteral("Produtos com Divergência!\rConfira todos os produtos antes de confirmar a entrada"));
    QVERIFY(tela->Habilitado());
    QVERIFY(tela->Entrada());
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("40"));
}

// Yes to the question empties the screen back to its idle state.
void tst_telaentrada::cancelar()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    tela->Cancelar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Deseja CANCELAR a digitação?"));
    QVERIFY(!tela->Habilitado());
    QVERIFY(!tela->Entrada());
    QVERIFY(tela->edtCodigo->text().isEmpty());
    QCOMPARE(tela->cbbTipo->currentIndex(), -1);
}

// Two receivings; only 41 gets supplier 2, which the search "beta" is expected to find alone.
void tst_telaentrada::pesquisa()
{
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}}, 1, 0, true, QStringLiteral("7788"));
    criarEntrada(*m_banco, 41, tpCrossDocking, {{1002, 10}}, 1, 0, true, QStringLiteral("1234"));
    m_banco->executar(QStringLiteral("update tbEntrada set cdFornecedor = 2 where cdEntrada = 41"));
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    // Script run in place of the search dialog's exec; its return value acts as the dialog result.
    m_dialogos->roteiros.enqueue([](QDialog &d) {
        auto &p = static_cast<TfrmEntradaPesquisarColetor &>(d);
        QStringList criterios;
        for (int i = 0; i < p.cbbPesquisar->count(); ++i)
            criterios << p.cbbPesquisar->itemText(i);
        // QCOMPARE expands to a plain return on failure, which cannot appear in a function
        // returning int, so the checks sit in void lambdas.
        [&] {
            QCOMPARE(criterios, (QStringList{"Nota Fiscal", "Data Entrada", "Dt. Nota Fiscal", "Fornecedor",
                                             "Cód. Produto"}));
        }();
        // Index 3 is "Fornecedor" in the list checked just above.
        p.cbbPesquisar->setCurrentIndex(3);
        QTest::keyClicks(p.edtPesquisar, QStringLiteral("beta"));
        p.btnPesquisar->click();
        // Anything other than exactly one match rejects, so the screen stays idle and the later
        // checks fail.
        if (p.cdsPesquisar->recordCount() != 1)
            return int(QDialog::Rejected);
        [&] {
            QCOMPARE(p.dbgPesquisar->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
            QCOMPARE(p.dbgPesquisar->model()->index(0, 2).data().toString(), QStringLiteral("08/12/26"));
            QCOMPARE(p.dbgPesquisar->model()->index(0, 3).data().toString(), QStringLiteral("Laboratório Beta"));
        }();
        // Accepting loads the chosen row: receiving 41 with its "Cross Docking" type.
        return int(QDialog::Accepted);
    });
    tela->btnPesquisar->click();
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->Entrada()->Codigo(), 41);
    QCOMPARE(tela->cbbTipo->currentText(), QStringLiteral("Cross Docking"));
}

// Keys passing over the type list change nothing: an arrow opens it, and
// only Enter there chooses (and asks, for another stock kind).
void tst_telaentrada::tipoSoMudaPorEscolha()
{
    // Code 4 is already conferred so that any clearing of the conference would show in
    // tbEntradaProduto.
    criarEntrada(*m_banco, 40, tpEspera, {{1001, 10}});
    TDono<TfrmEntradaCadastrarColetor> tela;
    QVERIFY(MostrarAtiva(*tela));
    escanear(tela->edtCodigo, QStringLiteral("40"));
    tela->Entrada()->ConferirLote(1001, 501, 7, 4, taSomar, 0);
    QTRY_COMPARE(QApplication::focusWidget(), tela->btnConferencia);
    // Back from "Conferência" to the list ("Motivo" is closed here).
    QTest::keyClick(tela->btnConferencia, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tela->cbbTipo);
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_End}) {
        QTest::keyClick(tela->cbbTipo, k);
        QCOMPARE(tela->cbbTipo->currentText(), QStringLiteral("Normal"));
        // An arrow key may open the popup; closing it gives the next key the combo again.
        tela->cbbTipo->hidePopup();
    }
    // A scan typed there picks nothing by its first letters.
    QTest::keyClicks(tela->cbbTipo, QStringLiteral("Cross"));
    // Typing letters does not pick "Cross Docking" by prefix, and nothing is asked or cleared.
    QCOMPARE(tela->cbbTipo->currentText(), QStringLiteral("Normal"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto")), 4);

    // The arrow opened the list; Enter on another entry is the choice.
    QTest::keyClick(tela->cbbTipo, Qt::Key_Down);
    // Opening the popup goes through the event loop, hence the wait.
    QTRY_VERIFY(tela->cbbTipo->view()->isVisible());
    const int cross = tela->cbbTipo->findText(QStringLiteral("Cross Docking"));
    // Highlights "Cross Docking" in the popup only; the combo still shows "Normal".
    tela->cbbTipo->view()->setCurrentIndex(tela->cbbTipo->model()->index(cross, 0));
    // The change of stock kind asks first; no keeps the type and the 4 units.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    QTest::keyClick(tela->cbbTipo->view(), Qt::Key_Return);
    QCOMPARE(textos(*m_mensagens).value(0), QStringLiteral("Atenção! Você perderá toda a conferência já realizada!\r"
                                                           "Deseja ALTERAR o Tipo de Entrada?"));
    QCOMPARE(tela->cbbTipo->currentText(), QStringLiteral("Normal"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select qtEntrada from tbEntradaProduto")), 4);
}

// Creates the QApplication and runs every private slot with its data rows. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_telaentrada)
#include "tst_telaentrada.moc"
