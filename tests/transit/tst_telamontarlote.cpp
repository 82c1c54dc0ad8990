// The picking lot assembly screen and its lot search on a real database,
// typed into as a scanner does.
#include "fixturatransito.h"

#include "equiptoloteseparacao.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmequiptotransitavelpesquisarcoletor.h"
#include "frmequiptotransitmontarloteseparacao.h"
#include "frmequiptotransitmontarloteseparacaopesqcoletor.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace F = FixturaTransito;


namespace {
// Expected as the last message after a successful Salvar.
const QString Sucesso = QStringLiteral("Registro salvo com sucesso!");


// The grid's rows as "box|position|volume".
QStringList grade(const TMemTable *t)
{
    // Rows are read in table order, so a comparison checks order as well as content; box 50 at
    // position 1 with volume 1 gives '50|1|1'.
    QStringList r;
    for (int i = 0; i < t->recordCount(); ++i)
        r.append(QStringLiteral("%1|%2|%3")
                     .arg(t->value(i, u"CdCaixa").toLongLong())
                     .arg(t->value(i, u"Posicao").toInt())
                     .arg(t->value(i, u"CdVolume").toLongLong()));
    return r;
}
} // namespace

// Makes QList<TAtalhos> a Qt meta-type for the shortcut comparisons.
Q_DECLARE_METATYPE(QList<TAtalhos>)

class tst_telamontarlote : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; every test here uses real tables.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup();

    void criacao();
    void novoLoteMontadoESalvo();
    void volumeRecusado_data();
    void volumeRecusado();
    void caixaEPosicaoRecusadas();
    void vigesimaPrimeiraLinha();
    void posicaoLida_data();
    void posicaoLida();
    void carrinhoComLotePendente();
    void loteIniciadoSoLeitura();
    void loteMontadoAlteradoPelaTela();
    void loteSemVolumesFicaEmEdicao();
    void paginaDeProdutos();
    void pesquisas();

private:
    void abrirTela();
    void novo();
    // Box, position and volume scanned, then Enter on the insert button.
    void linha(const QString &caixa, const QString &posicao, const QString &volume);
    QString ultimo() const { return m_mensagens->ultimoTexto(); }

    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    TFrmEquiptoTransitMontarLoteSeparacao *m_tela = nullptr;
};

// Runs before each test, so no test sees rows added by another.
void tst_telamontarlote::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana"));
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    F::montar(*m_banco);
    // Volumes 6 (not printed), 7 (cancelled), 8 (in conference), 9 (in a
    // finished lot), 10 (started alone on the picking screen, box 54).
    SaidaTeste::criarVolume(*m_banco, 6, 9001, 6, 1);
    // Each new volume gets order 9001 and a number equal to its code, so a label such as '9001.8'
    // names volume 8.
    SaidaTeste::criarVolume(*m_banco, 7, 9001, 7, 11);
    SaidaTeste::criarVolume(*m_banco, 8, 9001, 8, 5);
    SaidaTeste::criarVolume(*m_banco, 9, 9001, 9, 2);
    SaidaTeste::criarVolume(*m_banco, 10, 9001, 10, 3);
    // Lot 9 on cart 2, finished, holds volume 9 in box 53 at position 1; lot rows are given as
    // volume, box, position, and lot 9 is the highest lot id here.
    F::lote(*m_banco, 9, 2, TEquiptoLoteSeparacao::Finalizado, 1, {{9, 53, 1}});
    // Volume 10 is tied to box 54 in a picking record, which the 'vinculado na separacao' refusal
    // reads.
    m_banco->executar(QStringLiteral("insert into TbSeparacaoCaixa (IdSeparacao, CdCaixa, Status, CdVolume, CdUsuario, "
                                     "DtInicio) values (900, 54, 0, 10, 2, '2026-12-13 08:00:00')"));
}

void tst_telamontarlote::cleanup()
{
    // Closes the screen and waits until no window is left, then tears down in the reverse order of
    // init.
    EncerrarTela(m_tela, [](TfrmPadraoColetor &t) { return t.Habilitado(); });
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    m_dialogos.reset();
    m_janela.reset();
    m_mensagens.reset();
}

void tst_telamontarlote::abrirTela()
{
    // A new screen for each test; m_tela keeps it for cleanup.
    m_tela = new TFrmEquiptoTransitMontarLoteSeparacao;
    QVERIFY(MostrarAtiva(*m_tela));
}

// Starts a new lot; Novo must enter editing before any field can be scanned.
void tst_telamontarlote::novo()
{
    abrirTela();
    m_tela->Novo();
    QVERIFY(m_tela->Habilitado());
}

void tst_telamontarlote::linha(const QString &caixa, const QString &posicao, const QString &volume)
{
    escanear(m_tela->EdtCdCaixa, caixa);
    escanear(m_tela->EdtPosicao, posicao);
    escanear(m_tela->EdtCdVolume, volume);
    // An empty scan on the insert button presses it, adding the row.
    escanear(m_tela->btnInserir, QString());
}

void tst_telamontarlote::criacao()
{
    abrirTela();
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Equipamento Transitável - Montar Lote Separação"));
    // This screen has function code 0.
    QCOMPARE(m_tela->CodigoFuncao(), 0);
    QCOMPARE(m_tela->Atalhos(), (QList<TAtalhos>{aNovo, aPesquisar, aFechar}));
    QCOMPARE(m_tela->LblEquipto->text(), QStringLiteral("Carrnho"));
    QCOMPARE(m_tela->PgcPrincipal->tabText(1), QStringLiteral("Produtos / Endereços"));
    // Idle, the focus waits on the lot id; cart, box, volume, insert and grid stay disabled until
    // Novo or a loaded lot.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtIdLoteSeparacao);
    for (QWidget *w : std::initializer_list<QWidget *>{m_tela->EdtCdEquipto, m_tela->EdtCdCaixa, m_tela->EdtCdVolume,
                                                       m_tela->btnInserir, m_tela->GrdCaixaVolume})
        QVERIFY(!w->isEnabled());
}

void tst_telamontarlote::novoLoteMontadoESalvo()
{
    novo();
    QCOMPARE(m_tela->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    // A new lot takes the current user, 1 'Ana'.
    QCOMPARE(m_tela->EdtCdUsuario->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->Lblusuario->text(), QStringLiteral("Ana"));
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    QCOMPARE(m_tela->LblEquipto->text(), QStringLiteral("Carrinho A"));
    linha(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("1"));
    // The order-and-number label stores the volume it names.
    linha(QStringLiteral("51"), QStringLiteral("2"), QStringLiteral("9001.2"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    // Rows keep scan order, and the label '9001.2' is stored as volume 2.
    QCOMPARE(grade(m_tela->CdsCaixaVolume), (QStringList{QStringLiteral("50|1|1"), QStringLiteral("51|2|2")}));
    // After each insert the focus returns to the box field for the next row.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
    ComErro([&] { m_tela->Salvar(); });
    QCOMPARE(ultimo(), Sucesso);
    // The saved lot gets id 10, one above fixture lot 9, with status 0 and user 1.
    QCOMPARE(LinhasConsulta(QStringLiteral("select IdLoteSeparacao, CdEquipto, Status, CdUsuario from TbEquiptoLoteSeparacao "
                                   "where Status = 0")),
             QStringList{QStringLiteral("10|1|0|1")});
    // Each row is stored with its box and position.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdVolume, CdCaixa, Posicao from TbEquiptoLtSepVolCxa "
                                   "where IdLoteSeparacao = 10 order by Posicao")),
             (QStringList{QStringLiteral("1|50|1"), QStringLiteral("2|51|2")}));
    // The box is not marked in use by assembling.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = 50")), QStringList{"1"});
    // After the save the screen is idle and empty, with the focus on the lot id.
    QVERIFY(!m_tela->Habilitado());
    QVERIFY(m_tela->CdsCaixaVolume->isEmpty());
    QCOMPARE(m_tela->focusWidget(), m_tela->EdtIdLoteSeparacao);
}

void tst_telamontarlote::volumeRecusado_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("erro");
    // Volume 5, from the fixture, has box type 2, which is refused.
    QTest::newRow("tipo de caixa 2") << "5" << "Tipo de Caixa não pertimido.";
    QTest::newRow("nao impresso") << "6" << "Volume(6) não processado/Impresso!!!";
    QTest::newRow("cancelado") << "7" << "Volume(7) Cancelado!!!";
    QTest::newRow("em conferencia") << "8" << "operação não Permitida para este volume(8)!!!";
    // A label resolves to its volume before the checks, so '9001.8' gets volume 8's message.
    QTest::newRow("etiqueta em conferencia") << "9001.8" << "operação não Permitida para este volume(8)!!!";
    // Volume 1 is already in the row 50|1|1 added above.
    QTest::newRow("ja nas linhas") << "1" << "Volume(1) já inserido neste Lote de Separação!";
    QTest::newRow("em lote finalizado") << "9" << "Volume já incluso em outro Lote(9)!";
    // Volume 10 is refused through its picking record with box 54.
    QTest::newRow("vinculado na separacao") << "10" << "Volume já vinculado à caixa (54).";
    QTest::newRow("inexistente") << "404" << "Código do Volume não encontrado!";
}

void tst_telamontarlote::volumeRecusado()
{
    QFETCH(QString, volume);
    QFETCH(QString, erro);
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    linha(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("1"));
    // Box 51 and position 2 pass, so the volume read is the one refused.
    escanear(m_tela->EdtCdCaixa, QStringLiteral("51"));
    escanear(m_tela->EdtPosicao, QStringLiteral("2"));
    escanear(m_tela->EdtCdVolume, volume);
    QCOMPARE(ultimo(), erro);
    // Emptied, with the focus kept for the next scan; the rows stay.
    QVERIFY(m_tela->EdtCdVolume->text().isEmpty() || erro == QStringLiteral("Código do Volume não encontrado!"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdVolume);
    // A refusal leaves the existing row and the scanned box in place.
    QCOMPARE(grade(m_tela->CdsCaixaVolume), QStringList{QStringLiteral("50|1|1")});
    QCOMPARE(m_tela->EdtCdCaixa->text(), QStringLiteral("51"));
}

void tst_telamontarlote::caixaEPosicaoRecusadas()
{
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    linha(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("1"));
    // Box refusals in turn: 52 is not available, 50 is already in the row, 999 does not exist.
    const struct
    {
        QLineEdit *campo;
        QString texto;
        QString erro;
    } casos[] = {
        {m_tela->EdtCdCaixa, QStringLiteral("52"), QStringLiteral("Caixa(52) inválida ou não disponível")},
        {m_tela->EdtCdCaixa, QStringLiteral("50"), QStringLiteral("Caixa(50) já inserida neste Lote de Separação!")},
        {m_tela->EdtCdCaixa, QStringLiteral("999"), QStringLiteral("Código da Caixa não encontrado!")},
    };
    for (const auto &c : casos) {
        escanear(c.campo, c.texto);
        QCOMPARE(ultimo(), c.erro);
    }
    // Box 51 passes; position 1 then collides with the row already at position 1.
    escanear(m_tela->EdtCdCaixa, QStringLiteral("51"));
    escanear(m_tela->EdtPosicao, QStringLiteral("1"));
    QCOMPARE(ultimo(), QStringLiteral("Posição(1) já preenchida neste Lote de Separação!"));
    // A duplicate position empties the field, unlike the invalid 0 below.
    QVERIFY(m_tela->EdtPosicao->text().isEmpty());
    // A position starts at 1; the refused text stays selected for the next scan.
    escanear(m_tela->EdtPosicao, QStringLiteral("0"));
    QCOMPARE(ultimo(), QStringLiteral("Posição(0) inválida!"));
    QCOMPARE(m_tela->EdtPosicao->selectedText(), QStringLiteral("0"));
    // Backspace deletes the selected '0' so the field is empty for the next read.
    QTest::keyClick(m_tela->EdtPosicao, Qt::Key_Backspace);
    // The insert button names what is missing.
    escanear(m_tela->EdtPosicao, QString());
    escanear(m_tela->EdtCdVolume, QString());
    escanear(m_tela->btnInserir, QString());
    // Box 51 is present, so the message comes from the empty volume; box and volume are checked
    // before the position.
    QCOMPARE(ultimo(), QStringLiteral("Informe a Caixa e o Volume!"));
    // With a volume set, the missing position is what the button reports next.
    m_tela->EdtCdVolume->setText(QStringLiteral("2"));
    m_tela->btnInserir->click();
    QCOMPARE(ultimo(), QStringLiteral("Informe a posição da caixa no Equipto!"));
    // The refusal sends the focus to the position field, and no row is added.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtPosicao);
    QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 1);
}

void tst_telamontarlote::posicaoLida_data()
{
    // Columns texto, aceita and valor come from the shared quantity table, with the rows
    // LinhasQuantidade(false, false) selects.
    ColunasQuantidade();
    LinhasQuantidade(false, false);
}

void tst_telamontarlote::posicaoLida()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    escanear(m_tela->EdtCdCaixa, QStringLiteral("50"));
    escanear(m_tela->EdtPosicao, texto);
    // A non-empty refused text is caught on leaving the position field; an empty one only at
    // insert.
    if (!aceita && !texto.isEmpty()) {
        // "L2" is no position 2.
        QCOMPARE(ultimo(), QStringLiteral("Posição(%1) inválida!").arg(texto.trimmed()));
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtPosicao);
        // The refused text stays and is fully selected, so the next scan replaces it.
        QCOMPARE(m_tela->EdtPosicao->text(), texto);
        QCOMPARE(m_tela->EdtPosicao->selectedText(), texto);
        QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 0);
        return;
    }
    escanear(m_tela->EdtCdVolume, QStringLiteral("1"));
    escanear(m_tela->btnInserir, QString());
    // An empty position passes the field itself but the insert button asks for it.
    if (!aceita) {
        QCOMPARE(ultimo(), QStringLiteral("Informe a posição da caixa no Equipto!"));
        QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 0);
        return;
    }
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimo()));
    QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 1);
    // The stored position is the value the text reads as.
    QCOMPARE(m_tela->CdsCaixaVolume->value(0, u"Posicao").toLongLong(), valor);
}

// The twenty rows go straight into the table without scans, so no field check runs on them.
void tst_telamontarlote::vigesimaPrimeiraLinha()
{
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    // Twenty rows already, whatever the cart's capacity (6).
    for (int i = 1; i <= 20; ++i)
        m_tela->CdsCaixaVolume->inserir({{QStringLiteral("CdCaixa"), 1000 + i},
                                         {QStringLiteral("Posicao"), i},
                                         {QStringLiteral("CdVolume"), 2000 + i}});
    // The 21st row through the screen hits the limit even though the cart holds 6 boxes.
    linha(QStringLiteral("50"), QStringLiteral("21"), QStringLiteral("1"));
    QCOMPARE(ultimo(), QStringLiteral("Capacidade do Equipto Transitável atingida!!"));
    // The refused row is not added.
    QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 20);
}

void tst_telamontarlote::carrinhoComLotePendente()
{
    // Lot 3 in picking on cart 2 makes cart 2 refused for a new lot.
    F::lote(*m_banco, 3, 2, TEquiptoLoteSeparacao::EmSeparacao, 0, {{3, 51, 1}});
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("2"));
    QCOMPARE(ultimo(), QStringLiteral("Já existe outro lote pendente(3) para este Equipamento!"));
    // The refused cart is cleared and the focus stays for the next read.
    QVERIFY(m_tela->EdtCdEquipto->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdEquipto);
    // A non-numeric cart gets the same message as an empty code.
    escanear(m_tela->EdtCdEquipto, QStringLiteral("x"));
    QCOMPARE(ultimo(), QStringLiteral("Informe o Código do Equipamento Transitável"));
    m_tela->EdtCdEquipto->clear();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("7"));
    // 7 is no seeded cart.
    QCOMPARE(ultimo(), QStringLiteral("Equipamento Transitável não encontrado!"));
}

void tst_telamontarlote::loteIniciadoSoLeitura()
{
    // Lot 3 on cart 2 is in picking with user 0 and holds volumes 3 and 4.
    F::lote(*m_banco, 3, 2, TEquiptoLoteSeparacao::EmSeparacao, 0, {{3, 51, 1}, {4, 50, 2}});
    abrirTela();
    // A lot already in picking loads without a message but stays out of editing.
    escanear(m_tela->EdtIdLoteSeparacao, QStringLiteral("3"));
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(!m_tela->Habilitado());
    QCOMPARE(m_tela->EdtCdEquipto->text(), QStringLiteral("2"));
    QCOMPARE(m_tela->LblEquipto->text(), QStringLiteral("Carrinho B"));
    // User 0 shows 'Sem separador'.
    QCOMPARE(m_tela->Lblusuario->text(), QStringLiteral("Sem separador"));
    // Rows come in position order: box 51 at 1, box 50 at 2.
    QCOMPARE(grade(m_tela->CdsCaixaVolume), (QStringList{QStringLiteral("51|1|3"), QStringLiteral("50|2|4")}));
    for (QWidget *w : std::initializer_list<QWidget *>{m_tela->EdtCdEquipto, m_tela->EdtCdCaixa, m_tela->btnInserir,
                                                       m_tela->GrdCaixaVolume})
        QVERIFY(!w->isEnabled());
    // Finished lots and bad numbers are not found.
    for (const auto &[texto, erro] : {std::pair{QStringLiteral("9"), QStringLiteral("Lote para separação não encontrado!")},
                                      std::pair{QStringLiteral("0"), QStringLiteral("Informe o Código do Lote para Separação")}}) {
        m_tela->EdtIdLoteSeparacao->clear();
        escanear(m_tela->EdtIdLoteSeparacao, texto);
        QCOMPARE(ultimo(), erro);
        QVERIFY(m_tela->CdsCaixaVolume->isEmpty());
        QCOMPARE(m_tela->LblEquipto->text(), QStringLiteral("..."));
    }
}

void tst_telamontarlote::loteMontadoAlteradoPelaTela()
{
    // Lot 4, assembled on cart 1 by user 1, holds volumes 1 and 2.
    F::lote(*m_banco, 4, 1, TEquiptoLoteSeparacao::Montado, 1, {{1, 50, 1}, {2, 51, 2}});
    abrirTela();
    escanear(m_tela->EdtIdLoteSeparacao, QStringLiteral("4"));
    // An assembled lot opens straight into editing with the focus on the box field.
    QVERIFY(m_tela->Habilitado());
    // Its own cart is no other pending lot.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
    // Backtab returns to the cart field; reading cart 1 again must raise no pending-lot message.
    QTest::keyClick(m_tela->EdtCdCaixa, Qt::Key_Backtab);
    escanear(m_tela->EdtCdEquipto, QString());
    QVERIFY(m_mensagens->mostradas.isEmpty());
    // A click on the second row's "Excluir" cell drops it.
    const int coluna = 3;
    const QRect celula = m_tela->GrdCaixaVolume->visualRect(m_tela->GrdCaixaVolume->model()->index(1, coluna));
    QTest::mouseClick(m_tela->GrdCaixaVolume->viewport(), Qt::LeftButton, {}, celula.center());
    QCOMPARE(grade(m_tela->CdsCaixaVolume), QStringList{QStringLiteral("50|1|1")});
    // A volume taken out stays with the stored lot until it is saved.
    escanear(m_tela->EdtCdCaixa, QStringLiteral("51"));
    escanear(m_tela->EdtPosicao, QStringLiteral("2"));
    escanear(m_tela->EdtCdVolume, QStringLiteral("2"));
    // Volume 2 still belongs to stored lot 4, so it cannot come back before a save.
    QCOMPARE(ultimo(), QStringLiteral("Volume já incluso em outro Lote(4)!"));
    // Volume 3 is free and fills box 51 at position 2.
    escanear(m_tela->EdtCdVolume, QStringLiteral("3"));
    escanear(m_tela->btnInserir, QString());
    ComErro([&] { m_tela->Salvar(); });
    QCOMPARE(ultimo(), Sucesso);
    // Saving replaces volume 2 with 3 in the stored rows.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdVolume, CdCaixa, Posicao from TbEquiptoLtSepVolCxa "
                                   "where IdLoteSeparacao = 4 order by Posicao")),
             (QStringList{QStringLiteral("1|50|1"), QStringLiteral("3|51|2")}));
    // Lot 4 is updated in place: only lots 4 and 9 exist.
    QCOMPARE(LinhasConsulta(QStringLiteral("select count(*) from TbEquiptoLoteSeparacao")), QStringList{"2"});
}

void tst_telamontarlote::loteSemVolumesFicaEmEdicao()
{
    novo();
    escanear(m_tela->EdtCdEquipto, QStringLiteral("1"));
    // A save with a cart but no rows is refused and stays in editing, focus on the cart field.
    QCOMPARE(MensagemDeErro([&] { m_tela->Salvar(); }), QStringLiteral("Não é permitido criar Lote sem Volumes!!!"));
    QVERIFY(m_tela->Habilitado());
    QCOMPARE(m_tela->EdtCdEquipto->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->focusWidget(), m_tela->EdtCdEquipto);
    m_tela->EdtCdEquipto->clear();
    // A row inserted straight into the table gives the next save rows but no cart.
    m_tela->CdsCaixaVolume->inserir({{QStringLiteral("CdCaixa"), 50}, {QStringLiteral("Posicao"), 1},
                                     {QStringLiteral("CdVolume"), 1}});
    QCOMPARE(MensagemDeErro([&] { m_tela->Salvar(); }),
             QStringLiteral("Informe o Equipamento que será usado na separação!"));
    // Both refusals keep the rows and write no lot; only fixture lot 9 exists.
    QCOMPARE(m_tela->CdsCaixaVolume->recordCount(), 1);
    QCOMPARE(LinhasConsulta(QStringLiteral("select count(*) from TbEquiptoLoteSeparacao")), QStringList{"1"});
}

void tst_telamontarlote::paginaDeProdutos()
{
    F::lote(*m_banco, 4, 1, TEquiptoLoteSeparacao::Montado, 1, {{1, 50, 1}, {2, 51, 2}});
    novo();
    // A lot never saved lists nothing.
    m_tela->PgcPrincipal->setCurrentWidget(m_tela->TbsProdutos);
    QCOMPARE(m_tela->LblItens->text(), QStringLiteral("Itens = 0"));
    QCOMPARE(m_tela->LblSku->text(), QStringLiteral("SKU = 0"));
    m_tela->PgcPrincipal->setCurrentWidget(m_tela->TbsMontarLote);
    // Answers yes to Cancelar's question so the screen leaves the new lot before lot 4 is read.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_tela->Cancelar();
    escanear(m_tela->EdtIdLoteSeparacao, QStringLiteral("4"));
    m_tela->PgcPrincipal->setCurrentWidget(m_tela->TbsProdutos);
    // Loaded lot 4 lists its products, with Dipirona as the first row.
    QCOMPARE(m_tela->LblItens->text(), QStringLiteral("Itens = 2"));
    QCOMPARE(m_tela->LblSku->text(), QStringLiteral("SKU = 34"));
    QCOMPARE(m_tela->CdsEndLtSeparacao->value(0, u"NmProduto").toString(), QStringLiteral("Dipirona"));
}

void tst_telamontarlote::pesquisas()
{
    F::lote(*m_banco, 4, 1, TEquiptoLoteSeparacao::Montado, 1, {{1, 50, 1}, {2, 51, 2}});
    abrirTela();
    int achadas = -1;
    // The script picks the 'Caixa' criterion by its text and searches box 51, which only lot 4
    // holds here.
    m_dialogos->roteiros.enqueue([&](QDialog &d) {
        auto &p = static_cast<TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor &>(d);
        p.cbbPesquisar->setCurrentIndex(p.cbbPesquisar->findText(QStringLiteral("Caixa")));
        QTest::keyClicks(p.edtPesquisar, QStringLiteral("51"));
        p.btnPesquisar->click();
        achadas = p.cdsPesquisar->recordCount();
        // An accepted search loads the chosen lot into editing.
        return int(QDialog::Accepted);
    });
    m_tela->BtnPesqLoteSeparacao->click();
    QCOMPARE(m_dialogos->mostrados.value(0).titulo, QStringLiteral("Pesquisar - Lote Separação"));
    QCOMPARE(achadas, 1);
    QCOMPARE(m_tela->EdtIdLoteSeparacao->text(), QStringLiteral("4"));
    QVERIFY(m_tela->Habilitado());

    // The cart search fills the cart field and checks it as if left.
    m_dialogos->roteiros.enqueue([](QDialog &d) {
        auto &p = static_cast<TFrmEquiptoTransitavelPesquisarColetor &>(d);
        p.cbbPesquisar->setCurrentIndex(1);
        QTest::keyClicks(p.edtPesquisar, QStringLiteral("B"));
        p.btnPesquisar->click();
        return int(QDialog::Accepted);
    });
    m_tela->BtnPesqEquipto->click();
    // The chosen cart is checked as if its field were left: the label is filled and the focus
    // moves to the box field.
    QCOMPARE(m_tela->EdtCdEquipto->text(), QStringLiteral("2"));
    QCOMPARE(m_tela->LblEquipto->text(), QStringLiteral("Carrinho B"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
    QVERIFY(m_mensagens->mostradas.isEmpty());
}

QTEST_MAIN(tst_telamontarlote)
#include "tst_telamontarlote.moc"
