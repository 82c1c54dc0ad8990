/*
 * Drives the collector's box screens end to end against a test database: the registration screen
 * with its register, delete and withdraw pages and its range dialog, and the return screen with
 * its list of returned boxes. Each test slot builds a TAmbiente holding the platform, message,
 * dialog, database and main-window fakes. It seeds box types, withdrawal reasons and boxes through
 * the helpers below, shows a screen held by TDono, and types into it with QTest as an operator or
 * scanner would. Dialog scripts in a.dialogos.roteiros and answers in a.mensagens.respostas must
 * be queued before the click that needs them, and they are taken in order. Results are read back
 * from tbCaixa and tbHistorico, from the screen's labels, images and focus, and from the recorded
 * messages. cleanup then requires every top-level widget to be gone.
 */
#include "bancoteste.h"
#include "caixa.h"
#include "catalogoteste.h"
#include "frmcaixacadastrarcodigos.h"
#include "frmcaixacadastrarcoletor.h"
#include "frmcaixaretornocoletor.h"
#include "gridmodel.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>

using CatalogoTeste::inteiro;
using TEstado = TImagemStatus::TEstado;

// Registering these types lets them travel inside QVariant, which QTest::addColumn and QFETCH need
// for the TResposta column in novo_data.
Q_DECLARE_METATYPE(TEstado)
Q_DECLARE_METATYPE(TResposta)

namespace {
// Refusal for deleting a box that has usage history. The delete page shows it in
// lblExcluirMensagem, after noRotulo, both for single scans and in the status table.
const QString MsgExcluir = QStringLiteral("Operação não permitida!\rEsta Caixa possui histórico de uso e não pode ser excluída.");
// Shown in the delete page's label when a range deletion skips a used box while deleting the
// others, as in excluirIntervaloContinua, where box 4 stays.
const QString MsgAlguns =
    QStringLiteral("Atenção!\rAlguns códigos não puderam ser excluídos por possuírem histórico de uso.");

// Messages end lines with "\r"; labels show them with "\n".
QString noRotulo(QString texto)
{
    // The parameter is taken by value, so replace works on a copy and the caller's string is
    // untouched; for example "A\rB" comes back as "A\nB".
    return texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Tracked and active: 1 "Caixa Grande", 2 "Caixa Pequena"; 3 "Caixa de
// Papelão" is not tracked, 4 "Caixa Térmica" is inactive. Reasons 1
// "Avariada", 2 "Extraviada".
void criarTipos(TBancoTeste &banco)
{
    // In the SQL, type 1 is 'Caixa Pequena' and type 2 is 'Caixa Grande'. Tests that store a box
    // of the preselected type therefore expect cdCaixaTipo 2, because the combo lists by name.
    // Type 3 has Rastrear 0 and type 4 has cdCaixaTipoStatus 2, and criacao checks that neither
    // appears in the combo.
    banco.executar(QStringLiteral(
        "insert into tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, vlUnitario, Rastrear, cdCaixaTipoStatus) values "
        "(1, 'Caixa Pequena', 29.5, 1, 1), (2, 'Caixa Grande', 45.9, 1, 1), "
        "(3, 'Caixa de Papelão', 3.75, 0, 1), (4, 'Caixa Térmica', 89, 1, 2)"));
}

void criarMotivos(TBancoTeste &banco)
{
    // Code 2 is 'Avariada' and code 1 is 'Extraviada'. 'Avariada' sorts first, so an untouched
    // reason combo withdraws with code 2, as retirarIntervalo checks; picking 'Extraviada' stores
    // 1.
    banco.executar(QStringLiteral("insert into tbCaixaMotivoRetirada (cdCaixaMotivoRetirada, nmCaixaMotivoRetirada) "
                                  "values (2, 'Avariada'), (1, 'Extraviada')"));
}

// Types and reasons only; each test adds the boxes it needs.
void montar(TBancoTeste &banco)
{
    criarTipos(banco);
    criarMotivos(banco);
}

void criarCaixa(TBancoTeste &banco, qint64 codigo, int tipo, int status = 1, int motivo = 0)
{
    // Values follow the placeholders' order. A reason of 0 or less binds an empty QVariant, so the
    // column is NULL, which is how an active box is stored (cadastrar checks isNull).
    banco.executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) "
                                  "values (:c, :t, :s, :m)"),
                   {codigo, tipo, status, motivo > 0 ? QVariant(motivo) : QVariant()});
}

// A table that uses boxes, as picking will: a used box cannot be deleted.
void usarCaixa(TBancoTeste &banco, qint64 codigo)
{
    // The table is created on every call, so call this at most once per database; each test marks
    // a single box as used.
    banco.executar(QStringLiteral("CREATE TABLE tbUsoCaixaTeste (cdUso INTEGER NOT NULL PRIMARY KEY, "
                                  "cdCaixa BIGINT NOT NULL REFERENCES tbCaixa (cdCaixa))"));
    // The use row has the fixed key 1 and points at the given box through the cdCaixa reference.
    banco.executar(QStringLiteral("insert into tbUsoCaixaTeste (cdUso, cdCaixa) values (1, :c)"), {codigo});
}

qlonglong status(TBancoTeste &banco, qint64 codigo)
{
    // Reads one integer through CatalogoTeste::inteiro with :c bound to the code; tipo and motivo
    // below differ only in the column they read.
    return inteiro(banco, QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = :c"), {codigo});
}

qlonglong tipo(TBancoTeste &banco, qint64 codigo)
{
    return inteiro(banco, QStringLiteral("select cdCaixaTipo from tbCaixa where cdCaixa = :c"), {codigo});
}

qlonglong motivo(TBancoTeste &banco, qint64 codigo)
{
    return inteiro(banco, QStringLiteral("select cdCaixaMotivoRetirada from tbCaixa where cdCaixa = :c"), {codigo});
}

QList<qlonglong> caixas(TBancoTeste &banco)
{
    // The lambda runs at once, so the TUsarSessao guard lives only while the query runs and is
    // gone before the packet is read.
    const TDataPacket p = [&] {
        TUsarSessao usar(banco.sessao());
        // Ordered by code, so the result compares equal to ascending literal lists such as {11,
        // 12, 23}.
        return TdmPrincipal::GetDataSet(QStringLiteral("select cdCaixa from tbCaixa order by cdCaixa"));
    }();
    QList<qlonglong> r;
    for (int i = 0; i < p.quantidade(); ++i)
        r << p.inteiro(i, u"cdCaixa");
    return r;
}

// As a scanner does: the code's characters, then Enter.
void escanear(QLineEdit *campo, const QString &codigo)
{
    // Focus comes first because the screens act when Return is pressed in the field, or when focus
    // leaves it, as cadastrarComTab and retornoSoDigitos show. The focus checks after each scan
    // also start from this field.
    campo->setFocus();
    QTest::keyClicks(campo, codigo);
    QTest::keyClick(campo, Qt::Key_Return);
}

// A dialog over a screen may report itself active before the platform has
// moved the activation to it: wait until keys reach it.
bool ativar(QDialog &d)
{
    // qWaitFor keeps processing events until the condition holds or its default timeout passes,
    // and returns false in that case. Callers then reject, so the test fails on its counts instead
    // of typing into another window.
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; });
}

// Fills the range dialog as the operator does, ending with Enter on the
// final code (OK is the default button there).
TDialogosTeste::TRoteiro intervalo(const QString &inicial, const QString &final)
{
    // Captured by value because the script runs later, when the dialog fake shows the dialog,
    // after this function has returned.
    return [=](QDialog &d) {
        // The cast holds only because the script is queued before a click that opens
        // TfrmCaixaCadastrarCodigos.
        auto &f = static_cast<TfrmCaixaCadastrarCodigos &>(d);
        if (!ativar(f))
            return int(QDialog::Rejected);
        f.edtCodigoInicial->setFocus();
        QTest::keyClicks(f.edtCodigoInicial, inicial);
        QTest::keyClick(f.edtCodigoInicial, Qt::Key_Return);
        // Enter on the initial code must move focus to the final code. If it does not, the script
        // rejects rather than typing the final code into the wrong field.
        if (QApplication::focusWidget() != f.edtCodigoFinal)
            return int(QDialog::Rejected);
        QTest::keyClicks(f.edtCodigoFinal, final);
        QTest::keyClick(f.edtCodigoFinal, Qt::Key_Return);
        // Accepted when Enter on the final field pressed OK and the dialog took the range. Any
        // other result makes the screen go no further, as gerarCodigosNaoConfirmado shows with a
        // rejected dialog.
        return f.result();
    };
}

QString pergunta(const QString &operacao, const QString &extra, int n, qint64 inicial, qint64 final)
{
    // For example, pergunta("EXCLUSÃO", "", 3, 3, 5) gives "Confirmar EXCLUSÃO de Caixas conforme
    // os dados abaixo?\r\rQuantidade: 3\rCódigo Inicial: 3\rCódigo Final: 5". The extra line is
    // "Tipo: …\r" for registration, "Motivo: …\r" for withdrawal, and empty for deletion. arg(int)
    // uses no group separator, so 1001 stays "1001".
    return QStringLiteral("Confirmar %1 de Caixas conforme os dados abaixo?\r\r").arg(operacao) + extra
        + QStringLiteral("Quantidade: %1\rCódigo Inicial: %2\rCódigo Final: %3").arg(n).arg(inicial).arg(final);
}

// Owns a screen that may also delete itself when it closes.
template <class T>
class TDono
{
public:
    // The screen is held in a QPointer, which becomes null as soon as the widget is destroyed,
    // whatever destroyed it.
    explicit TDono(T *tela) : m_tela(tela) {}
    // Deleting a null pointer does nothing, so a screen that already deleted itself on close is
    // not deleted a second time.
    ~TDono() { delete m_tela.data(); }
    T *operator->() const { return m_tela.data(); }
    T *get() const { return m_tela.data(); }

private:
    QPointer<T> m_tela;
};

// What every screen test needs, in the order it must be torn down.
struct TAmbiente
{
    // Declared first, so it is built first and destroyed last; everything else in the environment,
    // and every screen, goes while it still exists.
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    TDialogosTeste dialogos;
    // Destroyed first of the members, before the dialog and message fakes and the database.
    TJanelaPrincipalTeste janela;

    // User 1 holds function codes 25 and 26, the CodigoFuncao values of the registration and
    // return screens. escaneioPorStatus matches history rows on cdUsuario 1 and these codes.
    TAmbiente() { janela.usuario = UsuarioTeste(1, QStringLiteral("Ana"), {25, 26}); }
};
} // namespace

// Every test slot declares its own TAmbiente before its screen. The screen is therefore destroyed
// before the fakes and the database, and no database state carries from one test to the next.
class tst_telascaixa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Registration screen
    void criacao();
    void cadastrar_data();
    void cadastrar();
    void cadastrarSemTipo_data();
    void cadastrarSemTipo();
    void cadastrarComTab();
    void outroTipoEscolhido();
    void totalComMilhares();
    void digitarLimpaImagemEProgresso();
    void gerarCodigos_data();
    void gerarCodigos();
    void gerarCodigosNaoConfirmado();
    void intervaloVazio();
    void intervaloSoDigitos();
    void gerarCodigosFalhaNoMeio();
    void escaneioPorStatus_data();
    void escaneioPorStatus();
    void intervaloNomeiaAusentes_data();
    void intervaloNomeiaAusentes();
    void intervaloGrandeDemais();
    void escInterrompeIntervalo();
    void excluirUmaCaixa();
    void excluirCaixaUsada();
    void excluirIntervaloContinua();
    void excluirProgressoComMilhares();
    void retirarUmaCaixa();
    void retirarIntervalo();
    void retirarIntervaloFalhaNoMeio();

    // Return screen
    void retornoCriacao();
    void retornoDeLoja();
    void retornoRecusas_data();
    void retornoRecusas();
    void retornoSoDigitos();
    void retornoLinhasAlternadas();
    void novo_data();
    void novo();
};

void tst_telascaixa::initTestCase()
{
    // The pt-BR default set next groups thousands with '.', which the expectations "Total de
    // Caixas: 1.234" and "nº 1.001 de 1.001" rely on.
    COLETOR_EXIGIR_BANCO();
    // As the program does on a machine without a locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_telascaixa::cleanup()
{
    // Screens closed through deleteLater are only queued for deletion; flushing deferred deletes
    // first lets the following check see them gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Retries until no top-level widget remains, so a screen or dialog a test left behind fails
    // that test instead of spilling into the next one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// ---------------------------------------------------------------------------
// Registration screen

void tst_telascaixa::criacao()
{
    // Declared before TDono, so the screen is destroyed first when the test returns.
    TAmbiente a;
    montar(a.banco);
    // Type 2, 'Caixa Grande', is preselected. Boxes 1 and 2 count, box 3 is withdrawn and box 4 is
    // type 1, which gives the total of 2 checked below.
    criarCaixa(a.banco, 1, 2);
    criarCaixa(a.banco, 2, 2, 3);
    criarCaixa(a.banco, 3, 2, 4, 1);  // withdrawn: not counted
    criarCaixa(a.banco, 4, 1);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));

    QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastrar Caixa de Separação"));
    // 25 is also the function written to history rows by this screen.
    QCOMPARE(tela->CodigoFuncao(), 25);
    QCOMPARE(tela->Atalhos(), QList<TAtalhos>{aFechar});
    QVERIFY(a.janela.habilitarAtalhos > 0);
    QCOMPARE(tela->pgcCaixas->count(), 3);
    QCOMPARE(tela->pgcCaixas->tabText(0), QStringLiteral("Cadastrar"));
    QCOMPARE(tela->pgcCaixas->tabText(1), QStringLiteral("Excluir"));
    QCOMPARE(tela->pgcCaixas->tabText(2), QStringLiteral("Retirar"));
    QCOMPARE(tela->pgcCaixas->currentIndex(), 0);
    QCOMPARE(tela->btnGerarCodigos->text(), QStringLiteral("Gerar Códigos"));
    QCOMPARE(tela->btnExcluirCodigos->text(), QStringLiteral("Excluir Códigos"));
    QCOMPARE(tela->btnRetirarCodigos->text(), QStringLiteral("Retirar Códigos"));
    for (QLabel *progresso : {tela->lblProgressoCadastrar, tela->lblProgressoExcluir, tela->lblProgressoRetirar})
        QCOMPARE(progresso->text(), QStringLiteral("..."));
    // Tracked, active types by name; reasons by name.
    QStringList tipos;
    for (int i = 0; i < tela->cbbTipoCaixa->count(); ++i)
        tipos << tela->cbbTipoCaixa->itemText(i);
    // Only types with Rastrear 1 and cdCaixaTipoStatus 1 are listed, sorted by name, and the first
    // one is selected.
    QCOMPARE(tipos, (QStringList{QStringLiteral("Caixa Grande"), QStringLiteral("Caixa Pequena")}));
    QCOMPARE(tela->cbbTipoCaixa->currentText(), QStringLiteral("Caixa Grande"));
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 2"));
    QStringList motivos;
    for (int i = 0; i < tela->cbbMotivo->count(); ++i)
        motivos << tela->cbbMotivo->itemText(i);
    QCOMPARE(motivos, (QStringList{QStringLiteral("Avariada"), QStringLiteral("Extraviada")}));
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Nenhum);
    // QTRY, because focus may reach the field only after an event-loop pass.
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtCodigoCadastrar);
    // Fits the collector's screen.
    QVERIFY(tela->minimumSizeHint().width() <= 273);
    // Besides the width limit just above, the screen must fit a height of 260.
    QVERIFY(tela->minimumSizeHint().height() <= 260);
    QVERIFY(a.mensagens.mostradas.isEmpty());
}

void tst_telascaixa::cadastrar_data()
{
    QTest::addColumn<QString>("escaneado");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<int>("statusAntes");  // 0: no box yet
    QTest::addRow("nova") << "500" << qint64(500) << 0;
    // This row seeds a type 1 box in status 4 with reason 2. Registering it again must switch it
    // to type 2 and status 1, and clear the reason.
    QTest::addRow("retirada de outro tipo") << "600" << qint64(600) << 4;
    QTest::addRow("em loja") << "600" << qint64(600) << 3;
    // Blanks anywhere in the scan are dropped, so " 7 01 " registers 701.
    QTest::addRow("com brancos") << " 7 01 " << qint64(701) << 0;
    // 3000000000 is beyond the 32-bit int range, so the code must stay 64-bit from the field to
    // the database.
    QTest::addRow("64 bits") << "3000000000" << qint64(3000000000LL) << 0;
}

void tst_telascaixa::cadastrar()
{
    QFETCH(QString, escaneado);
    QFETCH(qint64, codigo);
    QFETCH(int, statusAntes);
    TAmbiente a;
    montar(a.banco);
    if (statusAntes > 0)
        criarCaixa(a.banco, codigo, 1, statusAntes, statusAntes == 4 ? 2 : 0);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));

    escanear(tela->edtCodigoCadastrar, escaneado);
    // QVERIFY2 prints the last message, so an unexpected refusal shows its text in the failure.
    QVERIFY2(a.mensagens.mostradas.isEmpty(), qPrintable(a.mensagens.ultimoTexto()));
    QCOMPARE(caixas(a.banco), QList<qlonglong>{codigo});
    QCOMPARE(tipo(a.banco, codigo), 2);  // "Caixa Grande", the first by name
    QCOMPARE(status(a.banco, codigo), 1);
    QVERIFY(a.banco.escalar(QStringLiteral("select cdCaixaMotivoRetirada from tbCaixa where cdCaixa = :c"), {codigo})
                .isNull());
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Ok);
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 1"));
    // Scanning goes on in the same field, which the next scan replaces.
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigoCadastrar);
    // The selected text is the normalized number, so " 7 01 " leaves "701" selected.
    QCOMPARE(tela->edtCodigoCadastrar->selectedText(), QString::number(codigo));
    // 42 is new, so the table now holds two boxes and the type 2 total rises to 2.
    escanear(tela->edtCodigoCadastrar, QStringLiteral("42"));
    QCOMPARE(caixas(a.banco).size(), 2);
    QVERIFY(caixas(a.banco).contains(42));
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 2"));
}

void tst_telascaixa::cadastrarSemTipo_data()
{
    QTest::addColumn<bool>("tiposSoNaoListados");
    QTest::addRow("nenhum tipo") << false;
    QTest::addRow("só não rastreado e inativo") << true;
}

void tst_telascaixa::cadastrarSemTipo()
{
    QFETCH(bool, tiposSoNaoListados);
    TAmbiente a;
    // montar is not called: there are either no types at all, or only a not-tracked type and an
    // inactive type, both of which the combo leaves out.
    if (tiposSoNaoListados)
        a.banco.executar(QStringLiteral(
            "insert into tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Rastrear, cdCaixaTipoStatus) values "
            "(3, 'Caixa de Papelão', 0, 1), (4, 'Caixa Térmica', 1, 2)"));
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    QCOMPARE(tela->cbbTipoCaixa->count(), 0);
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 0"));

    // With an empty combo the scan is refused before any insert, and focus stays in the field for
    // another try.
    escanear(tela->edtCodigoCadastrar, QStringLiteral("77"));
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QCOMPARE(a.mensagens.mostradas[0].texto, QStringLiteral("Selecione o Tipo de Caixa!"));
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Erro);
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Erro);
    QVERIFY(caixas(a.banco).isEmpty());
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigoCadastrar);

    // Nor a range.
    tela->btnGerarCodigos->click();
    // The range button checks the type before opening the dialog, so no dialog is recorded.
    QCOMPARE(a.mensagens.ultimoTexto(), QStringLiteral("Selecione o Tipo de Caixa!"));
    QVERIFY(a.dialogos.mostrados.isEmpty());
}

void tst_telascaixa::cadastrarComTab()
{
    TAmbiente a;
    montar(a.banco);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtCodigoCadastrar->setFocus();
    QTest::keyClicks(tela->edtCodigoCadastrar, QStringLiteral("88"));
    // Tab instead of Return: leaving the field also registers the typed code.
    QTest::keyClick(tela->edtCodigoCadastrar, Qt::Key_Tab);
    QCOMPARE(caixas(a.banco), QList<qlonglong>{88});
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Ok);
    QVERIFY(QApplication::focusWidget() != tela->edtCodigoCadastrar);
    // Coming back and leaving again without typing does not register twice.
    a.banco.executar(QStringLiteral("update tbCaixa set cdCaixaStatus = 3"));
    tela->edtCodigoCadastrar->setFocus();
    QTest::keyClick(tela->edtCodigoCadastrar, Qt::Key_Tab);
    QCOMPARE(status(a.banco, 88), 3);
}

void tst_telascaixa::outroTipoEscolhido()
{
    TAmbiente a;
    montar(a.banco);
    // Three type 1 boxes; the preselected type 2 has none, so the total starts at 0.
    criarCaixa(a.banco, 1, 1);
    criarCaixa(a.banco, 2, 1);
    criarCaixa(a.banco, 3, 1);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 0"));
    // Changing the type recounts for the new type, giving 3.
    tela->cbbTipoCaixa->setCurrentIndex(tela->cbbTipoCaixa->findText(QStringLiteral("Caixa Pequena")));
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 3"));
    escanear(tela->edtCodigoCadastrar, QStringLiteral("9"));
    QCOMPARE(tipo(a.banco, 9), 1);
    // The reload keeps the chosen type.
    QCOMPARE(tela->cbbTipoCaixa->currentText(), QStringLiteral("Caixa Pequena"));
    // Box 9 joins the three type 1 boxes.
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 4"));
}

void tst_telascaixa::totalComMilhares()
{
    TAmbiente a;
    montar(a.banco);
    // A recursive CTE inserts codes 1 to 1234 as active type 2 boxes in a single statement.
    a.banco.executar(QStringLiteral(
        "insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) "
        "with recursive n (i) as (select 1 union all select i + 1 from n where i < 1234) "
        "select i, 2, 1 from n"));
    TDono tela(new TfrmCaixaCadastrarColetor);
    // The total is already set when the screen is constructed, before it is shown, and formatted
    // with the pt-BR group separator: 1234 becomes "1.234".
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 1.234"));
}

void tst_telascaixa::digitarLimpaImagemEProgresso()
{
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 5, 2);
    // Box 5 is used, so scanning it on the delete page fails and leaves text in the delete label.
    usarCaixa(a.banco, 5);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    // Box 1 is new, so the tick is set.
    escanear(tela->edtCodigoCadastrar, QStringLiteral("1"));
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Ok);
    // A marker text, so that typing visibly resets the progress label to "...".
    tela->lblProgressoCadastrar->setText(QStringLiteral("x"));
    // keyClicks without Return: any edit clears the tick and the progress label.
    QTest::keyClicks(tela->edtCodigoCadastrar, QStringLiteral("2"));
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Nenhum);
    QCOMPARE(tela->lblProgressoCadastrar->text(), QStringLiteral("..."));

    // Page 1 is the delete page.
    tela->pgcCaixas->setCurrentIndex(1);
    escanear(tela->edtCodigoExcluir, QStringLiteral("5"));
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Erro);
    QVERIFY(!tela->lblExcluirMensagem->text().isEmpty());
    // Typing there clears the cross, the message label and the progress label.
    QTest::keyClicks(tela->edtCodigoExcluir, QStringLiteral("6"));
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Nenhum);
    QVERIFY(tela->lblExcluirMensagem->text().isEmpty());
    QCOMPARE(tela->lblProgressoExcluir->text(), QStringLiteral("..."));
}

void tst_telascaixa::gerarCodigos_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<qint64>("de");
    QTest::addColumn<qint64>("ate");
    QTest::addRow("em ordem") << "3" << "5" << qint64(3) << qint64(5);
    // A reversed range is put in order: 5 to 3 generates 3, 4 and 5.
    QTest::addRow("ao contrário") << "5" << "3" << qint64(3) << qint64(5);
    // One empty side makes a one-code range from the other side.
    QTest::addRow("só o final") << "" << "7" << qint64(7) << qint64(7);
    QTest::addRow("só o inicial") << "7" << "" << qint64(7) << qint64(7);
    QTest::addRow("64 bits") << "3000000000" << "3000000002" << qint64(3000000000LL) << qint64(3000000002LL);
}

void tst_telascaixa::gerarCodigos()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(qint64, de);
    QFETCH(qint64, ate);
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 4, 1, 4, 1);  // withdrawn: available again if in the range
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    // Type 1 is chosen so that the withdrawn type 1 box 4 is in play; in the 3..5 row it becomes
    // status 1 again.
    tela->cbbTipoCaixa->setCurrentIndex(tela->cbbTipoCaixa->findText(QStringLiteral("Caixa Pequena")));
    // Script and answer are queued before the click. The checks right after the click rely on the
    // dialog, confirmation and writes all finishing inside it.
    a.dialogos.roteiros.enqueue(intervalo(inicial, final));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnGerarCodigos->click();

    QCOMPARE(a.dialogos.mostrados.size(), 1);
    QCOMPARE(a.dialogos.mostrados[0].titulo, QStringLiteral("Informar Códigos"));
    // The count is inclusive: 3..5 gives 3, 3000000000..3000000002 gives 3, and a single code
    // gives 1.
    const int n = int(ate - de + 1);
    // Exactly two messages: the confirmation and the success message.
    QCOMPARE(a.mensagens.mostradas.size(), 2);
    QCOMPARE(a.mensagens.mostradas[0].titulo, QStringLiteral("Confirmação"));
    QCOMPARE(a.mensagens.mostradas[0].texto,
             pergunta(QStringLiteral("CADASTRO"), QStringLiteral("Tipo: Caixa Pequena\r"), n, de, ate));
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Pergunta);
    QCOMPARE(a.mensagens.mostradas[0].botoes, TBotoes::SimNao);
    QCOMPARE(a.mensagens.mostradas[1].titulo, QStringLiteral("Sucesso"));
    QCOMPARE(a.mensagens.mostradas[1].texto, QStringLiteral("Códigos Gerados com Sucesso!"));
    QCOMPARE(a.mensagens.mostradas[1].icone, TIcone::Informacao);

    for (qint64 c = de; c <= ate; ++c) {
        QCOMPARE(status(a.banco, c), 1);
        QCOMPARE(tipo(a.banco, c), 1);
    }
    // Active type 1 boxes number n in every row. Box 4 is either inside the range and reactivated,
    // or outside it and still withdrawn.
    QCOMPARE(inteiro(a.banco, QStringLiteral("select count(*) from tbCaixa where cdCaixaTipo = 1 and cdCaixaStatus = 1")),
             qlonglong(n));
    // The progress label keeps the last step, "nº n de n".
    QCOMPARE(tela->lblProgressoCadastrar->text(), QStringLiteral("Cadastrando caixa nº %1 de %1").arg(n));
    // The withdrawn box 4 counts only once it is available again.
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: %1").arg(n));
    // The screen gives its code field the focus back (the offscreen platform does not reactivate it).
    QCOMPARE(tela->focusWidget(), tela->edtCodigoCadastrar);
}

void tst_telascaixa::gerarCodigosNaoConfirmado()
{
    TAmbiente a;
    montar(a.banco);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("1"), QStringLiteral("3")));
    // Answering no writes nothing, and the confirmation is the only message.
    a.mensagens.respostas.enqueue(TResposta::Nao);
    tela->btnGerarCodigos->click();
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QVERIFY(caixas(a.banco).isEmpty());

    // Cancelling the range asks nothing.
    a.dialogos.roteiros.enqueue(TDialogosTeste::rejeitar());
    tela->btnGerarCodigos->click();
    // Still one message: a rejected dialog leads to no confirmation.
    QCOMPARE(a.mensagens.mostradas.size(), 1);
}

void tst_telascaixa::intervaloVazio()
{
    TAmbiente a;
    montar(a.banco);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    // Filled by the script while the dialog is open, and checked after it has closed.
    bool visivelAposErro = false;
    QWidget *focoAposErro = nullptr;
    QWidget *campoInicial = nullptr;
    a.dialogos.roteiros.enqueue([&](QDialog &d) {
        auto &f = static_cast<TfrmCaixaCadastrarCodigos &>(d);
        if (!ativar(f))
            return int(QDialog::Rejected);
        campoInicial = f.edtCodigoInicial;
        f.edtCodigoFinal->setFocus();
        // Enter on the final field with both fields empty runs the validation, which shows the
        // message and keeps the dialog open.
        QTest::keyClick(f.edtCodigoFinal, Qt::Key_Return);
        visivelAposErro = f.isVisible();
        focoAposErro = QApplication::focusWidget();
        // ESC cancels.
        QTest::keyClick(f.edtCodigoInicial, Qt::Key_Escape);
        // Rejected after ESC, so the screen writes nothing.
        return f.result();
    });
    tela->btnGerarCodigos->click();
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QCOMPARE(a.mensagens.mostradas[0].texto, QStringLiteral("Informe o intervalo de códigos das Caixas!"));
    QVERIFY(visivelAposErro);
    QVERIFY(focoAposErro && focoAposErro == campoInicial);
    QVERIFY(caixas(a.banco).isEmpty());
}

void tst_telascaixa::intervaloSoDigitos()
{
    TAmbiente a;
    // The range dialog alone, on the stack; TAmbiente is still set up around it.
    TfrmCaixaCadastrarCodigos dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Informar Códigos"));
    QVERIFY(MostrarAtiva(dialogo));
    dialogo.edtCodigoInicial->setFocus();
    // Only digits are accepted, so "1a2-3" leaves "123".
    QTest::keyClicks(dialogo.edtCodigoInicial, QStringLiteral("1a2-3"));
    QCOMPARE(dialogo.edtCodigoInicial->text(), QStringLiteral("123"));
    QTest::keyClick(dialogo.edtCodigoInicial, Qt::Key_Backspace);
    QCOMPARE(dialogo.edtCodigoInicial->text(), QStringLiteral("12"));
    // OK is the default button only while the final code has the focus.
    QVERIFY(!dialogo.btnOk->isDefault());
    QTest::keyClick(dialogo.edtCodigoInicial, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialogo.edtCodigoFinal);
    // Focus on the final code makes OK the default button, so Enter there accepts.
    QVERIFY(dialogo.btnOk->isDefault());
    // The final code is empty, so both ends take the initial value 12, as in the 'só o inicial'
    // row of gerarCodigos.
    QTest::keyClick(dialogo.edtCodigoFinal, Qt::Key_Return);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.CodigoInicial(), 12);
    QCOMPARE(dialogo.CodigoFinal(), 12);
}

void tst_telascaixa::intervaloGrandeDemais()
{
    TAmbiente a;
    montar(a.banco);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    bool visivelAposErro = false;
    QWidget *focoAposErro = nullptr;
    QWidget *campoFinal = nullptr;
    a.dialogos.roteiros.enqueue([&](QDialog &d) {
        auto &f = static_cast<TfrmCaixaCadastrarCodigos &>(d);
        if (!ativar(f))
            return int(QDialog::Rejected);
        campoFinal = f.edtCodigoFinal;
        f.edtCodigoInicial->setFocus();
        QTest::keyClicks(f.edtCodigoInicial, QStringLiteral("5"));
        QTest::keyClick(f.edtCodigoInicial, Qt::Key_Return);
        // 5 to 10005 is 10,001 codes, one more than the limit of 10,000 named in the message.
        QTest::keyClicks(f.edtCodigoFinal, QStringLiteral("10005"));
        QTest::keyClick(f.edtCodigoFinal, Qt::Key_Return);
        visivelAposErro = f.isVisible();
        // After this error focus goes to the final field, unlike the empty-range error, which
        // returns it to the initial field.
        focoAposErro = QApplication::focusWidget();
        // ESC closes the dialog rejected so the click can return.
        QTest::keyClick(f.edtCodigoFinal, Qt::Key_Escape);
        return f.result();
    });
    tela->btnGerarCodigos->click();
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QCOMPARE(a.mensagens.mostradas[0].texto,
             QStringLiteral("Intervalo de códigos grande demais!\rInforme no máximo 10.000 caixas por vez."));
    QVERIFY(visivelAposErro);
    QVERIFY(focoAposErro && focoAposErro == campoFinal);
    QVERIFY(caixas(a.banco).isEmpty());
}

namespace {
// Answers the confirmation and, as the operator would while the boxes are
// being written, presses ESC on the screen.
class TMensagensComEsc : public TMensagensTeste
{
public:
    // The screen is kept in a QPointer, which turns null if the screen is destroyed before the
    // queued key press runs.
    explicit TMensagensComEsc(QWidget *tela) : m_tela(tela) {}
    TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes) override
    {
        // The base class records the message and returns the queued answer; the ESC is scheduled
        // only after that.
        const TResposta r = TMensagensTeste::mostrar(titulo, texto, icone, botoes);
        // Only the confirmation schedules ESC; the later interruption message does not.
        if (titulo == QStringLiteral("Confirmação")) {
            QPointer<QWidget> tela = m_tela;
            // Queued, so the key press reaches the screen the next time events are processed,
            // which happens while the boxes are being written, not while the confirmation is
            // answered.
            QMetaObject::invokeMethod(
                tela, [tela] { QTest::keyClick(tela, Qt::Key_Escape); }, Qt::QueuedConnection);
        }
        return r;
    }

private:
    QPointer<QWidget> m_tela;
};
} // namespace

void tst_telascaixa::escInterrompeIntervalo()
{
    TAmbiente a;
    montar(a.banco);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    // The checks below read this object's record and answers instead of a.mensagens.
    TMensagensComEsc mensagens(tela.get());
    tela->cbbTipoCaixa->setCurrentIndex(tela->cbbTipoCaixa->findText(QStringLiteral("Caixa Pequena")));
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("1"), QStringLiteral("5")));
    // The answer goes to this object, which answers the confirmation.
    mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnGerarCodigos->click();

    // Stopped after the box being written, the operator told how many.
    QCOMPARE(mensagens.mostradas.size(), 2);
    QCOMPARE(mensagens.mostradas[1].texto,
             QStringLiteral("Operação interrompida pelo operador!\rCaixas processadas: 1 de 5"));
    // Only box 1 was written before the ESC was handled.
    QCOMPARE(caixas(a.banco), QList<qlonglong>{1});
    // The screen works again: a single box can be scanned.
    QVERIFY(tela->pgcCaixas->isEnabled());
}

void tst_telascaixa::gerarCodigosFalhaNoMeio()
{
    TAmbiente a;
    montar(a.banco);
    // Box 23 exists before the index is created. Codes 11 and 12 then insert, 13 clashes with 23
    // on the last digit, and the range stops at its third code.
    criarCaixa(a.banco, 23, 2);
    // No two boxes may end in the same digit: box 13 is refused.
    a.banco.executar(QStringLiteral("CREATE UNIQUE INDEX uxTesteFinal ON tbCaixa ((cdCaixa % 10))"));
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("11"), QStringLiteral("15")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnGerarCodigos->click();

    QCOMPARE(a.mensagens.mostradas.size(), 2);
    const TMensagemMostrada &erro = a.mensagens.mostradas[1];
    QCOMPARE(erro.icone, TIcone::Erro);
    // The error message is the database's own text followed by the count of boxes done, 2 of 5;
    // the next check requires that text to be present.
    QVERIFY2(erro.texto.endsWith(QStringLiteral("\rCaixas processadas: 2 de 5")), qPrintable(erro.texto));
    QVERIFY(erro.texto.size() > QStringLiteral("\rCaixas processadas: 2 de 5").size());
    // The codes before the failure stay; nothing after it was tried.
    QCOMPARE(caixas(a.banco), (QList<qlonglong>{11, 12, 23}));
    // Progress stays at the failing code, the third of five.
    QCOMPARE(tela->lblProgressoCadastrar->text(), QStringLiteral("Cadastrando caixa nº 3 de 5"));
    QCOMPARE(tela->imgCadastrar->Estado(), TEstado::Erro);
    // The total counts 11, 12 and 23.
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 3"));
    // The page control is enabled again after the failure.
    QVERIFY(tela->pgcCaixas->isEnabled());
}

// One scan of box 70 in each status (0: no such box) on each page of the
// registration screen and in the return screen: the status after (-1: gone,
// 0: still none), the tick or the cross, the message and the history row.
void tst_telascaixa::escaneioPorStatus_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("statusAntes");
    QTest::addColumn<int>("statusDepois");
    QTest::addColumn<QString>("mensagem");  // empty: the tick

    const QString emUso = QStringLiteral("Operação não permitida!\rEsta Caixa está em uso.");
    const QString naoEncontrada = QStringLiteral("Código da Caixa não encontrado!");
    const QString liberada = QStringLiteral("Caixa já encontra-se Liberada para uso!!!");
    // Row data is read by status before. For example, 'excluir' on status 1 gives -1 (deleted,
    // tick), while on status 3 it shows MsgExcluir and leaves the box in status 3. 'retirar' takes
    // statuses 1 to 5 to 4, so a box already withdrawn is accepted again with a tick.
    const struct
    {
        const char *operacao;
        int depois[6];  // for status 0 (none) to 5
        QString mensagem[6];
    } linhas[] = {
        {"cadastrar", {1, 1, 2, 1, 1, 5}, {{}, {}, emUso, {}, {}, emUso}},
        {"excluir", {0, -1, 2, 3, -1, 5}, {naoEncontrada, {}, MsgExcluir, MsgExcluir, {}, MsgExcluir}},
        {"retirar", {0, 4, 4, 4, 4, 4}, {naoEncontrada, {}, {}, {}, {}, {}}},
        {"retorno", {0, 1, 2, 1, 1, 5}, {naoEncontrada, liberada, emUso, {}, {}, emUso}},
    };
    // 4 operations times 6 statuses give 24 rows, named like "excluir, status 3".
    for (const auto &l : linhas) {
        for (int antes = 0; antes <= 5; ++antes)
            QTest::addRow("%s, status %d", l.operacao, antes)
                << QString::fromUtf8(l.operacao) << antes << l.depois[antes] << l.mensagem[antes];
    }
}

void tst_telascaixa::escaneioPorStatus()
{
    QFETCH(QString, operacao);
    QFETCH(int, statusAntes);
    QFETCH(int, statusDepois);
    QFETCH(QString, mensagem);
    TAmbiente a;
    montar(a.banco);
    if (statusAntes > 0)
        criarCaixa(a.banco, 70, 2, statusAntes, statusAntes == 4 ? 1 : 0);

    bool tick = false;
    QString mostrada;
    if (operacao == QLatin1String("retorno")) {
        TDono tela(new TfrmCaixaRetornoColetor);
        QVERIFY(MostrarAtiva(*tela.get()));
        escanear(tela->edtCodigo, QStringLiteral("70"));
        // The return screen shows its tick by unhiding imgRetorno rather than through a
        // TImagemStatus state.
        tick = !tela->imgRetorno->isHidden();
        mostrada = a.mensagens.ultimoTexto();
        // A returned box is listed and a refused one is not.
        QCOMPARE(tela->cdsCaixas->recordCount(), tick ? 1 : 0);
    } else {
        TDono tela(new TfrmCaixaCadastrarColetor);
        QVERIFY(MostrarAtiva(*tela.get()));
        // The page index follows the tab order Cadastrar, Excluir, Retirar.
        const int pagina = operacao == QLatin1String("cadastrar") ? 0 : operacao == QLatin1String("excluir") ? 1 : 2;
        tela->pgcCaixas->setCurrentIndex(pagina);
        QLineEdit *campo = QList<QLineEdit *>{tela->edtCodigoCadastrar, tela->edtCodigoExcluir,
                                              tela->edtCodigoRetirar}[pagina];
        TImagemStatus *imagem = QList<TImagemStatus *>{tela->imgCadastrar, tela->imgExcluir, tela->imgRetirar}[pagina];
        escanear(campo, QStringLiteral("70"));
        // An empty expected message means success, shown as Ok.
        QCOMPARE(imagem->Estado(), mensagem.isEmpty() ? TEstado::Ok : TEstado::Erro);
        tick = imagem->Estado() == TEstado::Ok;
        // The delete page reports in its label, the others in the error box.
        if (pagina == 1) {
            QVERIFY(a.mensagens.mostradas.isEmpty());
            mostrada = tela->lblExcluirMensagem->text();
            // The expected text is given the label's line breaks before it is compared.
            mensagem = noRotulo(mensagem);
        } else {
            mostrada = a.mensagens.ultimoTexto();
        }
        // Each page keeps focus in its own field after a scan, whether the scan was accepted or
        // refused.
        QCOMPARE(QApplication::focusWidget(), campo);
    }
    // A tick and an empty message go together on every screen.
    QCOMPARE(tick, mensagem.isEmpty());
    QCOMPARE(mostrada, mensagem);
    // Deleted boxes (statusDepois -1) and boxes never created (0) must both be absent.
    const qlonglong existe = inteiro(a.banco, QStringLiteral("select count(*) from tbCaixa where cdCaixa = 70"));
    if (statusDepois > 0) {
        QCOMPARE(existe, 1);
        QCOMPARE(status(a.banco, 70), statusDepois);
    } else {
        QCOMPARE(existe, 0);
    }
    // One history row per box deleted, withdrawn or returned; none for a
    // refusal or a registration.
    const int historicos = tick && operacao != QLatin1String("cadastrar") ? 1 : 0;
    // Rows are matched on cdRegistro 70, user 1, and function 26 for returns or 25 otherwise. The
    // total count that follows rules out any other row.
    QCOMPARE(inteiro(a.banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 70 and cdUsuario = 1 "
                                             "and cdFuncao = :f"),
                     {operacao == QLatin1String("retorno") ? 26 : 25}),
             historicos);
    QCOMPARE(inteiro(a.banco, QStringLiteral("select count(*) from tbHistorico")), historicos);
}

void tst_telascaixa::intervaloNomeiaAusentes_data()
{
    QTest::addColumn<bool>("excluir");
    QTest::newRow("excluir") << true;
    QTest::newRow("retirar") << false;
}

// Codes of a range that do not exist are not a success: the end message
// counts and names them, and the others are still done.
void tst_telascaixa::intervaloNomeiaAusentes()
{
    QFETCH(bool, excluir);
    TAmbiente a;
    montar(a.banco);
    // Range 80..84 holds boxes 81 and 83, so 80, 82 and 84 are missing: the notice counts 3 and
    // lists them.
    criarCaixa(a.banco, 81, 2);
    criarCaixa(a.banco, 83, 2);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(excluir ? 1 : 2);
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("80"), QStringLiteral("84")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    (excluir ? tela->btnExcluirCodigos : tela->btnRetirarCodigos)->click();
    const QString aviso = QStringLiteral("Códigos não encontrados: 3\r80, 82, 84");
    // Deletion reports the missing codes in its label after the confirmation and success messages.
    // Withdrawal shows them as a third message, after its success message.
    if (excluir) {
        QCOMPARE(a.mensagens.mostradas.size(), 2);
        QCOMPARE(tela->lblExcluirMensagem->text(), noRotulo(aviso));
        QCOMPARE(tela->imgExcluir->Estado(), TEstado::Erro);
        // Both existing boxes are deleted even though other codes were missing.
        QCOMPARE(caixas(a.banco), QList<qlonglong>{});
    } else {
        QCOMPARE(a.mensagens.mostradas.size(), 3);
        QCOMPARE(a.mensagens.mostradas[1].texto, QStringLiteral("Códigos Retirados com Sucesso!"));
        QCOMPARE(a.mensagens.mostradas[2].texto, aviso);
        QCOMPARE(tela->imgRetirar->Estado(), TEstado::Erro);
        QCOMPARE(status(a.banco, 81), 4);
        QCOMPARE(status(a.banco, 83), 4);
    }
    // One history row each for 81 and 83, and none for the missing codes.
    QCOMPARE(inteiro(a.banco, QStringLiteral("select count(*) from tbHistorico")), 2);
}

void tst_telascaixa::excluirUmaCaixa()
{
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 10, 2);
    criarCaixa(a.banco, 11, 2);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(1);
    // QTRY, because switching the page moves focus to its field only after an event pass.
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtCodigoExcluir);
    escanear(tela->edtCodigoExcluir, QStringLiteral("10"));
    QCOMPARE(caixas(a.banco), QList<qlonglong>{11});
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Ok);
    QVERIFY(tela->lblExcluirMensagem->text().isEmpty());
    QVERIFY(a.mensagens.mostradas.isEmpty());
    // The registration total (type 2) follows the deletion: only box 11 is left.
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 1"));
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigoExcluir);
}

void tst_telascaixa::excluirCaixaUsada()
{
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 10, 2);
    usarCaixa(a.banco, 10);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(1);
    escanear(tela->edtCodigoExcluir, QStringLiteral("10"));
    // Reported in the page's label, without a box.
    QVERIFY(a.mensagens.mostradas.isEmpty());
    QCOMPARE(tela->lblExcluirMensagem->text(), noRotulo(MsgExcluir));
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Erro);
    QCOMPARE(caixas(a.banco), QList<qlonglong>{10});
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigoExcluir);
    // The next scan goes on.
    criarCaixa(a.banco, 20, 2);
    // Box 20 has no use row, so it is deleted and the earlier error is cleared.
    escanear(tela->edtCodigoExcluir, QStringLiteral("20"));
    QCOMPARE(caixas(a.banco), QList<qlonglong>{10});
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Ok);
    QVERIFY(tela->lblExcluirMensagem->text().isEmpty());
}

void tst_telascaixa::excluirIntervaloContinua()
{
    TAmbiente a;
    montar(a.banco);
    for (int c : {3, 4, 5, 6})
        criarCaixa(a.banco, c, 2);
    // Box 4 is used; boxes 3 and 5 can go, and box 6 is outside the range.
    usarCaixa(a.banco, 4);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(1);
    // The range is entered reversed, 5 to 3, and confirmed as 3 to 5.
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("5"), QStringLiteral("3")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnExcluirCodigos->click();

    QCOMPARE(a.mensagens.mostradas.size(), 2);
    QCOMPARE(a.mensagens.mostradas[0].titulo, QStringLiteral("Confirmação"));
    QCOMPARE(a.mensagens.mostradas[0].texto, pergunta(QStringLiteral("EXCLUSÃO"), QString(), 3, 3, 5));
    // Deletion asks with the warning icon, while registration uses the question icon.
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Aviso);
    QCOMPARE(a.mensagens.mostradas[1].titulo, QStringLiteral("Sucesso"));
    // The success message comes even though box 4 stayed; the label and the cross report the
    // skipped box.
    QCOMPARE(a.mensagens.mostradas[1].texto, QStringLiteral("Códigos Excluídos com Sucesso!"));
    QCOMPARE(caixas(a.banco), (QList<qlonglong>{4, 6}));
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Erro);
    QCOMPARE(tela->lblExcluirMensagem->text(), noRotulo(MsgAlguns));
    // Progress covers all three codes, the refused one included.
    QCOMPARE(tela->lblProgressoExcluir->text(), QStringLiteral("Excluindo caixa nº 3 de 3"));
}

void tst_telascaixa::excluirProgressoComMilhares()
{
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 1001, 2);
    criarCaixa(a.banco, 1002, 2);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(1);
    // Codes 1 to 1001: only 1001 exists, and 1002 lies outside the range.
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("1"), QStringLiteral("1001")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnExcluirCodigos->click();
    // The confirmation shows Quantidade 1001 without grouping, while the progress label below
    // shows "1.001".
    QCOMPARE(a.mensagens.mostradas[0].texto, pergunta(QStringLiteral("EXCLUSÃO"), QString(), 1001, 1, 1001));
    QCOMPARE(tela->lblProgressoExcluir->text(), QStringLiteral("Excluindo caixa nº 1.001 de 1.001"));
    QCOMPARE(caixas(a.banco), QList<qlonglong>{1002});
    // Codes 1 to 1000 never existed: counted, the first ones named.
    QCOMPARE(tela->lblExcluirMensagem->text(),
             noRotulo(QStringLiteral("Códigos não encontrados: 1.000\r1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...")));
    QCOMPARE(tela->imgExcluir->Estado(), TEstado::Erro);
}

void tst_telascaixa::retirarUmaCaixa()
{
    TAmbiente a;
    montar(a.banco);
    // A status 3 box, withdrawn with the reason chosen below.
    criarCaixa(a.banco, 30, 2, 3);
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(2);
    // 'Extraviada' has code 1, so motivo reads 1 afterwards.
    tela->cbbMotivo->setCurrentIndex(tela->cbbMotivo->findText(QStringLiteral("Extraviada")));
    escanear(tela->edtCodigoRetirar, QStringLiteral("30"));
    QVERIFY(a.mensagens.mostradas.isEmpty());
    QCOMPARE(status(a.banco, 30), 4);
    QCOMPARE(motivo(a.banco, 30), 1);
    QCOMPARE(tela->imgRetirar->Estado(), TEstado::Ok);
    QCOMPARE(tela->cbbMotivo->currentText(), QStringLiteral("Extraviada"));
    // The only type 2 box is now withdrawn and no longer counted.
    QCOMPARE(tela->lblTotalCadastrar->text(), QStringLiteral("Total de Caixas: 0"));
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigoRetirar);
}

void tst_telascaixa::retirarIntervalo()
{
    TAmbiente a;
    montar(a.banco);
    for (int c : {7, 8, 9})
        criarCaixa(a.banco, c, 2);
    // Boxes 7, 8 and 9; the range takes 7 and 8 with the default reason.
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(2);
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("7"), QStringLiteral("8")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnRetirarCodigos->click();
    QCOMPARE(a.mensagens.mostradas.size(), 2);
    QCOMPARE(a.mensagens.mostradas[0].titulo, QStringLiteral("Confirmação"));
    // The untouched reason combo holds 'Avariada', the first by name, whose code 2 appears in the
    // question and is stored below.
    QCOMPARE(a.mensagens.mostradas[0].texto,
             pergunta(QStringLiteral("RETIRADA"), QStringLiteral("Motivo: Avariada\r"), 2, 7, 8));
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Aviso);
    QCOMPARE(a.mensagens.mostradas[1].titulo, QStringLiteral("Sucesso"));
    QCOMPARE(a.mensagens.mostradas[1].texto, QStringLiteral("Códigos Retirados com Sucesso!"));
    QCOMPARE(status(a.banco, 7), 4);
    QCOMPARE(motivo(a.banco, 7), 2);
    QCOMPARE(status(a.banco, 8), 4);
    // Box 9 is outside the range and stays active.
    QCOMPARE(status(a.banco, 9), 1);
    QCOMPARE(tela->lblProgressoRetirar->text(), QStringLiteral("Retirando caixa nº 2 de 2"));
}

void tst_telascaixa::retirarIntervaloFalhaNoMeio()
{
    TAmbiente a;
    montar(a.banco);
    for (int c : {11, 12, 13, 14, 15})
        criarCaixa(a.banco, c, 2);
    // Box 23 is withdrawn with reason 2 and ends in 3.
    criarCaixa(a.banco, 23, 2, 4, 2);
    // Two boxes withdrawn for one reason may not end in the same digit.
    a.banco.executar(
        QStringLiteral("CREATE UNIQUE INDEX uxTesteFinal ON tbCaixa (cdCaixaMotivoRetirada, (cdCaixa % 10))"));
    // When the index is created, 11..15 end in distinct digits. Withdrawing 13 with the default
    // reason 2 repeats the pair (2, 3), so the range stops after 11 and 12.
    TDono tela(new TfrmCaixaCadastrarColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->pgcCaixas->setCurrentIndex(2);
    a.dialogos.roteiros.enqueue(intervalo(QStringLiteral("11"), QStringLiteral("15")));
    a.mensagens.respostas.enqueue(TResposta::Sim);
    tela->btnRetirarCodigos->click();
    QCOMPARE(a.mensagens.mostradas.size(), 2);
    QVERIFY2(a.mensagens.mostradas[1].texto.endsWith(QStringLiteral("\rCaixas processadas: 2 de 5")),
             qPrintable(a.mensagens.mostradas[1].texto));
    QCOMPARE(status(a.banco, 11), 4);
    QCOMPARE(status(a.banco, 12), 4);
    for (int c : {13, 14, 15})
        QCOMPARE(status(a.banco, c), 1);
    QCOMPARE(tela->imgRetirar->Estado(), TEstado::Erro);
    // Progress shows the failing third code.
    QCOMPARE(tela->lblProgressoRetirar->text(), QStringLiteral("Retirando caixa nº 3 de 5"));
}

// ---------------------------------------------------------------------------
// Return screen

void tst_telascaixa::retornoCriacao()
{
    TAmbiente a;
    // montar is not called; the return screen is checked with no boxes at all.
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    QCOMPARE(tela->windowTitle(), QStringLiteral("Retorno de Caixa de Separação"));
    // 26 is the function written to history for returns.
    QCOMPARE(tela->CodigoFuncao(), 26);
    QCOMPARE(tela->Atalhos(), (QList<TAtalhos>{aNovo, aFechar}));
    QCOMPARE(tela->lblTotal->text(), QStringLiteral("Total de Caixas: 0"));
    QVERIFY(tela->imgRetorno->isHidden());
    QCOMPARE(tela->grdCaixas->columnCount(), 1);
    QCOMPARE(tela->grdCaixas->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Caixa"));
    // Selecting a cell selects its whole row.
    QCOMPARE(tela->dbgCaixas->selectionBehavior(), QAbstractItemView::SelectRows);
    QTRY_COMPARE(QApplication::focusWidget(), tela->edtCodigo);
    // Only the height limit of the collector's screen is checked here.
    QVERIFY(tela->minimumSizeHint().height() <= 260);
}

void tst_telascaixa::retornoDeLoja()
{
    TAmbiente a;
    montar(a.banco);
    // Box 40 is in status 3, box 41 is withdrawn with reason 1, and code 3000000000 needs 64 bits.
    criarCaixa(a.banco, 40, 2, 3);
    criarCaixa(a.banco, 41, 2, 4, 1);
    criarCaixa(a.banco, 3000000000LL, 2, 3);
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));

    escanear(tela->edtCodigo, QStringLiteral("40"));
    QVERIFY2(a.mensagens.mostradas.isEmpty(), qPrintable(a.mensagens.ultimoTexto()));
    QCOMPARE(status(a.banco, 40), 1);
    QCOMPARE(tela->cdsCaixas->recordCount(), 1);
    QCOMPARE(tela->cdsCaixas->value(0, u"cdCaixa").toLongLong(), 40);
    QVERIFY(!tela->imgRetorno->isHidden());
    QCOMPARE(tela->lblTotal->text(), QStringLiteral("Total de Caixas: 1"));
    // Unlike registration, the field is emptied after a return instead of being left selected.
    QVERIFY(tela->edtCodigo->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigo);

    // Typing hides the tick.
    QTest::keyClicks(tela->edtCodigo, QStringLiteral("4"));
    QVERIFY(tela->imgRetorno->isHidden());
    QTest::keyClicks(tela->edtCodigo, QStringLiteral("1"));
    // Return on "41": the withdrawn box goes back to status 1 and its reason is cleared, as the
    // next query checks.
    QTest::keyClick(tela->edtCodigo, Qt::Key_Return);
    QCOMPARE(status(a.banco, 41), 1);
    QCOMPARE(inteiro(a.banco, QStringLiteral("select count(*) from tbCaixa where cdCaixa = 41 "
                                             "and cdCaixaMotivoRetirada is null")),
             1);

    escanear(tela->edtCodigo, QStringLiteral("3000000000"));
    QCOMPARE(status(a.banco, 3000000000LL), 1);
    // Rows follow scan order: 40, 41, 3000000000.
    QCOMPARE(tela->cdsCaixas->recordCount(), 3);
    QCOMPARE(tela->cdsCaixas->value(2, u"cdCaixa").toLongLong(), 3000000000LL);
    // The grid shows the code without group separators, even under the pt-BR default.
    QCOMPARE(tela->grdCaixas->data(tela->grdCaixas->index(2, 0)).toString(), QStringLiteral("3000000000"));
    QCOMPARE(tela->lblTotal->text(), QStringLiteral("Total de Caixas: 3"));
    QVERIFY(a.mensagens.mostradas.isEmpty());
}

void tst_telascaixa::retornoRecusas_data()
{
    QTest::addColumn<QStringList>("escaneados");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("naLista");
    // The second scan of 40 is refused because 40 is already listed, and the list keeps the first
    // entry.
    QTest::addRow("duas vezes") << QStringList{"40", "40"} << "Caixa já beepada!!!" << 1;
    QTest::addRow("disponível") << QStringList{"50"} << "Caixa já encontra-se Liberada para uso!!!" << 0;
    QTest::addRow("inexistente") << QStringList{"99"} << "Código da Caixa não encontrado!" << 0;
    // An 18-digit code with no box is reported like any other unknown code.
    QTest::addRow("grande demais") << QStringList{"999999999999999999"} << "Código da Caixa não encontrado!" << 0;
}

void tst_telascaixa::retornoRecusas()
{
    QFETCH(QStringList, escaneados);
    QFETCH(QString, mensagem);
    QFETCH(int, naLista);
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 40, 2, 3);
    // Box 50 is in status 1 and must stay so in every row.
    criarCaixa(a.banco, 50, 2, 1);
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    for (const QString &c : escaneados)
        escanear(tela->edtCodigo, c);
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QCOMPARE(a.mensagens.mostradas[0].texto, mensagem);
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Erro);
    QCOMPARE(tela->cdsCaixas->recordCount(), naLista);
    // Refusals hide the tick and empty the field.
    QVERIFY(tela->imgRetorno->isHidden());
    QVERIFY(tela->edtCodigo->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), tela->edtCodigo);
    QCOMPARE(status(a.banco, 50), 1);
    QCOMPARE(tela->lblTotal->text(), QStringLiteral("Total de Caixas: %1").arg(naLista));
}

void tst_telascaixa::retornoSoDigitos()
{
    TAmbiente a;
    montar(a.banco);
    criarCaixa(a.banco, 123, 2, 3);
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    tela->edtCodigo->setFocus();
    // The field accepts digits only, as the range dialog does.
    QTest::keyClicks(tela->edtCodigo, QStringLiteral("1a2-3"));
    QCOMPARE(tela->edtCodigo->text(), QStringLiteral("123"));
    // Leaving by Tab runs the same step.
    QTest::keyClick(tela->edtCodigo, Qt::Key_Tab);
    QCOMPARE(status(a.banco, 123), 1);
    QCOMPARE(tela->cdsCaixas->recordCount(), 1);
}

void tst_telascaixa::retornoLinhasAlternadas()
{
    TAmbiente a;
    montar(a.banco);
    for (int c : {1, 2, 3})
        criarCaixa(a.banco, c, 2, 3);
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    for (const char *c : {"1", "2", "3"})
        escanear(tela->edtCodigo, QLatin1String(c));
    // Reads the background-role brush of a grid row's single cell.
    auto fundo = [&](int linha) {
        return tela->grdCaixas->data(tela->grdCaixas->index(linha, 0), Qt::BackgroundRole).value<QBrush>().color();
    };
    // Rows alternate: even rows are white and odd rows a light colour, with lightness above 200.
    QCOMPARE(fundo(0), QColor(Qt::white));
    QVERIFY(fundo(1) != QColor(Qt::white));
    QVERIFY(fundo(1).lightness() > 200);
    QCOMPARE(fundo(2), QColor(Qt::white));
}

void tst_telascaixa::novo_data()
{
    QTest::addColumn<TResposta>("resposta");
    QTest::addColumn<int>("restantes");
    QTest::addRow("sim") << TResposta::Sim << 0;
    QTest::addRow("não") << TResposta::Nao << 2;
}

void tst_telascaixa::novo()
{
    QFETCH(TResposta, resposta);
    QFETCH(int, restantes);
    TAmbiente a;
    montar(a.banco);
    for (int c : {1, 2})
        criarCaixa(a.banco, c, 2, 3);
    TDono tela(new TfrmCaixaRetornoColetor);
    QVERIFY(MostrarAtiva(*tela.get()));
    escanear(tela->edtCodigo, QStringLiteral("1"));
    escanear(tela->edtCodigo, QStringLiteral("2"));
    // A typed but unscanned code: it is cleared together with the list on yes and kept on no.
    QTest::keyClicks(tela->edtCodigo, QStringLiteral("7"));
    a.mensagens.respostas.enqueue(resposta);
    // Novo asks before clearing, taking the queued answer.
    tela->Novo();
    QCOMPARE(a.mensagens.mostradas.size(), 1);
    QCOMPARE(a.mensagens.mostradas[0].titulo, QStringLiteral("Confirmação"));
    QCOMPARE(a.mensagens.mostradas[0].texto, QStringLiteral("Deseja iniciar uma nova contagem de registros?"));
    QCOMPARE(a.mensagens.mostradas[0].icone, TIcone::Pergunta);
    QCOMPARE(a.mensagens.mostradas[0].botoes, TBotoes::SimNao);
    // Yes empties the list and the total; no keeps both boxes.
    QCOMPARE(tela->cdsCaixas->recordCount(), restantes);
    QCOMPARE(tela->lblTotal->text(), QStringLiteral("Total de Caixas: %1").arg(restantes));
    QCOMPARE(tela->edtCodigo->text().isEmpty(), restantes == 0);
    if (restantes == 0) {
        // A new counting accepts the same boxes again (they are available now).
        a.banco.executar(QStringLiteral("update tbCaixa set cdCaixaStatus = 3"));
        // The earlier returns set both boxes to status 1, which would be refused, so they are put
        // back in status 3 first. Box 1 is then accepted even though it was in the cleared list.
        escanear(tela->edtCodigo, QStringLiteral("1"));
        QCOMPARE(tela->cdsCaixas->recordCount(), 1);
    }
}

// Builds the application object and runs the private slots in order, calling cleanup after each
// test.
QTEST_MAIN(tst_telascaixa)
#include "tst_telascaixa.moc"
