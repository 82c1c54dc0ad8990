// The cart registration screen and its search dialog on a real database,
// typed into as a scanner does.
#include "fixturatransito.h"

#include "equiptotransit.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmequiptotransitavelcadastrarcoletor.h"
#include "frmequiptotransitavelpesquisarcoletor.h"
#include "helperstela.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace F = FixturaTransito;


namespace {
// Expected as the last message after a successful Salvar; compared through ultimo().
const QString Sucesso = QStringLiteral("Registro salvo com sucesso!");
// Expected for both a non-numeric and a zero code in codigoRecusado, so codes start at 1.
const QString InformeCodigo = QStringLiteral("Informe o Código do Equipamento Transitável");


// Replaces the focused field's text as an operator retyping it does.
void redigitar(QLineEdit *campo, const QString &texto)
{
    // QTRY_COMPARE waits until this field holds the focus, so each call also checks that the
    // previous Return moved the focus here; a field the screen did not advance to fails instead of
    // being typed into.
    QTRY_COMPARE(QApplication::focusWidget(), campo);
    // Selecting everything first makes the typed keys replace the loaded value, so 'Carrinho B'
    // becomes 'Carrinho Azul' and not 'Carrinho BCarrinho Azul'.
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    // Return ends the read, which is what makes the screen handle the field and move on.
    QTest::keyClick(campo, Qt::Key_Return);
}

// A search in the dialog: criterion, text, then the first row chosen.
TDialogosTeste::TRoteiro pesquisar(int criterio, const QString &texto, int *linhas)
{
    // Arguments are captured by value; only the pointer to the caller's counter is shared, so the
    // counter must outlive the click that runs the script.
    return [=](QDialog &d) {
        // The static_cast does no type check, so this script may only be queued before a cart
        // search dialog opens.
        auto &p = static_cast<TFrmEquiptoTransitavelPesquisarColetor &>(d);
        p.cbbPesquisar->setCurrentIndex(criterio);
        QTest::keyClicks(p.edtPesquisar, texto);
        p.btnPesquisar->click();
        *linhas = p.cdsPesquisar->recordCount();
        // No rows rejects the dialog and nothing loads; any row accepts it, and the caller then
        // expects the first row's cart on the screen.
        return int(p.cdsPesquisar->isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    };
}
} // namespace

// Makes QList<TAtalhos> a Qt meta-type for the shortcut comparisons below.
Q_DECLARE_METATYPE(QList<TAtalhos>)

class tst_telaequipto : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; every test here reads or writes real tables.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup();

    void criacao();
    void carregarPorCodigoESalvar();
    void codigoRecusado_data();
    void codigoRecusado();
    void tipoDeCaixaNoRotulo();
    void salvarRecusadoMantemODigitado_data();
    void salvarRecusadoMantemODigitado();
    void pesquisa_data();
    void pesquisa();
    void pesquisaSoComCodigoAberto();
    void cancelar();

private:
    void abrirTela();
    QString ultimo() const { return m_mensagens->ultimoTexto(); }

    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    TFrmEquiptoTransitavelCadastrarColetor *m_tela = nullptr;
};

// Runs before each test, so each one starts with an empty message recorder, no queued dialog
// scripts and a freshly seeded database.
void tst_telaequipto::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // User 1 'Ana' holds the screen's function code, the same code 80 written to tbHistorico on
    // save.
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana"), {TEquiptoTransit::CodigoFuncao});
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    // Seeds cart 1 'Carrinho A' and cart 2 'Carrinho B', each 6 boxes of type 1 'Caixa Plástica';
    // type 2 is 'Caixa Papelão'.
    FixturaTransito::montar(*m_banco);
}

void tst_telaequipto::cleanup()
{
    // The lambda gives EncerrarTela the screen's editing state.
    EncerrarTela(m_tela, [](TfrmPadraoColetor &t) { return t.Habilitado(); });
    // Waits until every top-level window, including wait and message windows, is gone before the
    // next test opens its own.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    // Teardown runs in the reverse order of init.
    m_banco.reset();
    m_dialogos.reset();
    m_janela.reset();
    m_mensagens.reset();
}

void tst_telaequipto::abrirTela()
{
    m_tela = new TFrmEquiptoTransitavelCadastrarColetor;
    QVERIFY(MostrarAtiva(*m_tela));
}

void tst_telaequipto::criacao()
{
    // Idle state: only search and close shortcuts, focus on the code field, detail fields disabled
    // until a cart loads.
    abrirTela();
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Equipamentoto Transitável - Cadastro"));
    QCOMPARE(m_tela->CodigoFuncao(), 80);
    QCOMPARE(m_tela->Atalhos(), (QList<TAtalhos>{aPesquisar, aFechar}));
    QCOMPARE(m_tela->BtnPesqEquipto->toolTip(), QStringLiteral("Pesquisar"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
    for (QWidget *w : {m_tela->EdtNmEquipto, m_tela->EdtQtdeCaixa, m_tela->EdtCdCaixaTipo})
        QVERIFY(!w->isEnabled());
}

void tst_telaequipto::carregarPorCodigoESalvar()
{
    abrirTela();
    // Loading cart 2 enters editing: the code field locks and the shortcuts become save and
    // cancel.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("2"));
    QVERIFY(m_tela->Habilitado());
    QVERIFY(!m_tela->EdtCdEquipto->isEnabled());
    QCOMPARE(m_tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    QCOMPARE(m_tela->EdtNmEquipto->text(), QStringLiteral("Carrinho B"));
    QCOMPARE(m_tela->EdtQtdeCaixa->text(), QStringLiteral("6"));
    QCOMPARE(m_tela->EdtCdCaixaTipo->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->LblCaixaTipo->text(), QStringLiteral("Caixa Plástica"));

    // Each Return moves the focus to the next field, and redigitar's focus check proves the order
    // name, capacity, type.
    redigitar(m_tela->EdtNmEquipto, QStringLiteral("Carrinho Azul"));
    redigitar(m_tela->EdtQtdeCaixa, QStringLiteral("12"));
    // Leaving the type field looks the code up and rewrites the label.
    redigitar(m_tela->EdtCdCaixaTipo, QStringLiteral("2"));
    QCOMPARE(m_tela->LblCaixaTipo->text(), QStringLiteral("Caixa Papelão"));
    ComErro([&] { m_tela->Salvar(); });
    QCOMPARE(ultimo(), Sucesso);
    // Only cart 2 changed; cart 1 keeps its seed.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo from TbEquiptoTransitavel "
                                   "order by CdEquipto")),
             (QStringList{QStringLiteral("1|Carrinho A|6|1"), QStringLiteral("2|Carrinho Azul|12|2")}));
    // One history row per save: user 1, function 80, record 2, the new name in the note and the
    // station; the table starts empty in each test.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdUsuario, cdFuncao, cdRegistro, Observacao, Estacao from tbHistorico")),
             QStringList{QStringLiteral("1|80|2|Alteração do Cadastro de Equipamento Transitável: Carrinho Azul|"
                                        "COLETOR-TESTE")});
    // Idle and empty, the code field open for the next cart.
    QVERIFY(!m_tela->Habilitado());
    for (QLineEdit *e : {m_tela->EdtCdEquipto, m_tela->EdtNmEquipto, m_tela->EdtQtdeCaixa, m_tela->EdtCdCaixaTipo})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(m_tela->LblCaixaTipo->text().isEmpty());
    // The wait window took the activation; the screen's focus is in place.
    QCOMPARE(m_tela->focusWidget(), m_tela->EdtCdEquipto);
    // Activation is taken back so the next scan reaches the screen.
    QVERIFY(MostrarAtiva(*m_tela));
    // A second cart loads after the save, so the screen is reusable.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    QCOMPARE(m_tela->EdtNmEquipto->text(), QStringLiteral("Carrinho A"));
}

void tst_telaequipto::codigoRecusado_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("erro");
    // An empty expected text means no message is shown at all.
    QTest::newRow("vazio nada faz") << "" << "";
    QTest::newRow("texto") << "abc" << InformeCodigo;
    QTest::newRow("zero") << "0" << InformeCodigo;
    // A well-formed code that is not seeded reaches the lookup and gets the not-found message.
    QTest::newRow("inexistente") << "99" << TEquiptoTransit::MsgNaoEncontrado;
}

void tst_telaequipto::codigoRecusado()
{
    QFETCH(QString, codigo);
    QFETCH(QString, erro);
    abrirTela();
    escanear(m_tela->EdtCdEquipto, codigo);
    QCOMPARE(ultimo(), erro);
    QVERIFY(!m_tela->Habilitado());
    // A refused code never loads a cart nor enters editing.
    QVERIFY(m_tela->EdtNmEquipto->text().isEmpty());
    // The focus stays for the next scan.
    escanear(m_tela->EdtCdEquipto, QString());
}

void tst_telaequipto::tipoDeCaixaNoRotulo()
{
    abrirTela();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    // Return on name and capacity keeps the loaded values and passes the focus on to the type
    // field, where redigitar expects it.
    QTest::keyClick(m_tela->EdtNmEquipto, Qt::Key_Return);
    QTest::keyClick(m_tela->EdtQtdeCaixa, Qt::Key_Return);
    // An unknown type keeps the label's text and the focus.
    redigitar(m_tela->EdtCdCaixaTipo, QStringLiteral("77"));
    QCOMPARE(ultimo(), QStringLiteral("Código do Tipo de Caixa não encontrado!"));
    QCOMPARE(m_tela->LblCaixaTipo->text(), QStringLiteral("Caixa Plástica"));
    // A negative code is ignored.
    redigitar(m_tela->EdtCdCaixaTipo, QStringLiteral("-2"));
    // mostradas counts every message so far; a size of 1 means the -2 read added none to the one
    // from 77.
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QCOMPARE(m_tela->LblCaixaTipo->text(), QStringLiteral("Caixa Plástica"));
    // Focus is put back by hand because redigitar requires it on the field before typing.
    m_tela->EdtCdCaixaTipo->setFocus();
    redigitar(m_tela->EdtCdCaixaTipo, QStringLiteral("2"));
    QCOMPARE(m_tela->LblCaixaTipo->text(), QStringLiteral("Caixa Papelão"));
}

void tst_telaequipto::salvarRecusadoMantemODigitado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("capacidade");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("foco");
    // Each row names the field that must take the focus after the refusal.
    QTest::newRow("sem nome") << "" << "6" << "1" << "Informe uma descrição(Nome) para o Equipamento Transitável."
                              << "EdtNmEquipto";
    QTest::newRow("capacidade zero") << "Carrinho" << "0" << "1"
                                     << "Informe a capacidade em Caixas para o Equipamento Transitável."
                                     << "EdtQtdeCaixa";
    QTest::newRow("capacidade texto") << "Carrinho" << "seis" << "1"
                                      << "Informe a capacidade em Caixas para o Equipamento Transitável."
                                      << "EdtQtdeCaixa";
    QTest::newRow("tipo inexistente") << "Carrinho" << "6" << "77" << "Código do Tipo de Caixa não encontrado!"
                                      << "EdtCdCaixaTipo";
    // 999999999 reads as a number but is refused by the capacity limit.
    QTest::newRow("999999999 caixas") << "Carrinho" << "999999999" << "1" << TEquiptoTransit::MsgCapacidadeMaxima
                                      << "EdtQtdeCaixa";
}

void tst_telaequipto::salvarRecusadoMantemODigitado()
{
    QFETCH(QString, nome);
    QFETCH(QString, capacidade);
    QFETCH(QString, tipo);
    QFETCH(QString, erro);
    QFETCH(QString, foco);
    abrirTela();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("2"));
    // setText skips the per-field Return handling, so only Salvar's own checks run.
    m_tela->EdtNmEquipto->setText(nome);
    m_tela->EdtQtdeCaixa->setText(capacidade);
    m_tela->EdtCdCaixaTipo->setText(tipo);
    QCOMPARE(MensagemDeErro([&] { m_tela->Salvar(); }), erro);
    // A refused save stays in editing with every typed value kept as typed.
    QVERIFY(m_tela->Habilitado());
    QCOMPARE(m_tela->EdtCdEquipto->text(), QStringLiteral("2"));
    QCOMPARE(m_tela->EdtNmEquipto->text(), nome);
    QCOMPARE(m_tela->EdtQtdeCaixa->text(), capacidade);
    QCOMPARE(m_tela->EdtCdCaixaTipo->text(), tipo);
    // Compares object names, which must match the member names used in the data rows.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), foco);
    // Nothing is written: cart 2 keeps its seed and no history row exists.
    QCOMPARE(LinhasConsulta(QStringLiteral("select NmEquipto, QtdeCxa, CdCaixaTipo from TbEquiptoTransitavel where CdEquipto = 2")),
             QStringList{QStringLiteral("Carrinho B|6|1")});
    QCOMPARE(LinhasConsulta(QStringLiteral("select count(*) from tbHistorico")), QStringList{QStringLiteral("0")});
}

void tst_telaequipto::pesquisa_data()
{
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("carregado");
    // Criterion 0 searches by code, 1 by name.
    QTest::newRow("codigo") << 0 << "2" << 1 << "Carrinho B";
    // A non-numeric code lists both carts; the first row, Carrinho A, is the one loaded.
    QTest::newRow("codigo nao numerico lista todos") << 0 << "x" << 2 << "Carrinho A";
    // The name match is found inside the name and ignores case: 'inho b' finds 'Carrinho B'.
    QTest::newRow("nome no meio") << 1 << "inho b" << 1 << "Carrinho B";
    QTest::newRow("nome ausente") << 1 << "Paleteira" << 0 << "";
}

void tst_telaequipto::pesquisa()
{
    QFETCH(int, criterio);
    QFETCH(QString, texto);
    QFETCH(int, linhas);
    QFETCH(QString, carregado);
    abrirTela();
    // -1 shows that the dialog script never ran.
    int achadas = -1;
    // The queued script answers the next dialog the screen opens.
    m_dialogos->roteiros.enqueue(pesquisar(criterio, texto, &achadas));
    m_tela->BtnPesqEquipto->click();
    QCOMPARE(m_dialogos->mostrados.size(), 1);
    QCOMPARE(m_dialogos->mostrados.first().titulo, QStringLiteral("Pesquisar - Equipto Transitável"));
    QCOMPARE(achadas, linhas);
    QCOMPARE(m_tela->EdtNmEquipto->text(), carregado);
    // Only a search with rows loads a cart and enters editing.
    QCOMPARE(m_tela->Habilitado(), !carregado.isEmpty());
    if (!carregado.isEmpty()) {
        // The code field shows the loaded cart's own code.
        QCOMPARE(m_tela->EdtCdEquipto->text(), QString::number(m_tela->Equipto()->CdEquipto()));
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtNmEquipto);
    }
    // A search shows no messages, even when it finds no rows.
    QVERIFY(m_mensagens->mostradas.isEmpty());
}

void tst_telaequipto::pesquisaSoComCodigoAberto()
{
    abrirTela();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    // While a cart is loaded, neither the button nor a direct Pesquisar call opens a dialog, and
    // the loaded name stays.
    m_tela->BtnPesqEquipto->click();
    m_tela->Pesquisar();
    QVERIFY(m_dialogos->mostrados.isEmpty());
    QCOMPARE(m_tela->EdtNmEquipto->text(), QStringLiteral("Carrinho A"));
}

void tst_telaequipto::cancelar()
{
    abrirTela();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    redigitar(m_tela->EdtNmEquipto, QStringLiteral("Outro nome"));
    // Answers yes to the question Cancelar asks.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_tela->Cancelar();
    QVERIFY(!m_tela->Habilitado());
    QVERIFY(m_tela->EdtCdEquipto->text().isEmpty());
    QVERIFY(m_tela->EdtNmEquipto->text().isEmpty());
    // Cancel drops the retyped name; the stored row is unchanged.
    QCOMPARE(LinhasConsulta(QStringLiteral("select NmEquipto from TbEquiptoTransitavel where CdEquipto = 1")),
             QStringList{QStringLiteral("Carrinho A")});
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
}

// QTEST_MAIN creates the QApplication and runs every private slot in order.
QTEST_MAIN(tst_telaequipto)
#include "tst_telaequipto.moc"
