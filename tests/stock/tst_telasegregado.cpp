/*
 * Drives the collector's segregated-stock screen through its widgets as an operator would, against
 * a test database, and checks the messages, focus, stock tables and movement log that result.
 * Before each test, init builds a fresh database with montar, installs a fake platform clock and a
 * message recorder, and logs in a user who holds the screen's function; cleanup undoes this in
 * reverse order once the screen has closed. The helpers modo, motivo, segregar and retirar fill
 * the fields in the order the screen expects and wait for focus to move before each step. Answers
 * to confirmation boxes are queued in m_mensagens before the keystroke that asks, and stock is
 * then read back with small query helpers.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmsegregadocoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "segregadomotivo.h"
#include "telasteste.h"
#include "usuario.h"

#include "erroteste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

using namespace CatalogoTeste;

// Lets TResposta be held in a QVariant, which Qt's meta-type based code requires for custom types.
Q_DECLARE_METATYPE(TResposta)

namespace {
// Title expected on the screen's error boxes; semModoOuSemOrigem and
// quantidadeTomadaPorOutroTerminal compare against it.
const QString Titulo = QStringLiteral("Velk WMS - Coletor");

// Picking 01010101 (of product 1001) and 01010102 (of 1002); pallets
// 01010201 and 01010202. Product 1001 has lots L1 (10 at 01010201, 5
// segregated as Vencido) and L2 (8 waiting, 1 reserved, 3 at 01010202);
// product 1002 has the lot D'Ávila (6 at 01010202, 4 segregated as Vencido);
// product 1011 has no picking address and its lot A1 is segregated (Avaria, 3).
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 1, QStringLiteral("01010101"), 1);
    criarEndereco(banco, 2, QStringLiteral("01010102"), 1);
    criarEndereco(banco, 13, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 14, QStringLiteral("01010202"), 2);
    criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 1);
    criarProduto(banco, 1002, QStringLiteral("Paracetamol"), 1, 2);
    criarProduto(banco, 1011, QStringLiteral("Álcool 70%"), 1, 0);
    criarEAN(banco, 1, 1001, QStringLiteral("7891000000011"), 1, true);
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 2, 10), QDate(2027, 6, 30));
    criarLote(banco, 3, 1002, QStringLiteral("D'Ávila"), QDate(2025, 3, 10), QDate(2027, 3, 31));
    criarLote(banco, 4, 1011, QStringLiteral("A1"), QDate(2025, 4, 10), QDate(2027, 4, 30));
    // The reasons are inserted in code order 1, 2, 3, but the screen lists them by name, so
    // Devolução (3) comes before Vencido (2) in segregarDeEndereco.
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) "
                                  "values (1, 'Avaria'), (2, 'Vencido'), (3, 'Devolução')"));
    // Addresses 13 and 14 are the pallets. The reservation of one L2 unit is why segregarDaEspera
    // can take only 7 of the 8 waiting units.
    estoqueProducao(banco, 13, 1, 10);
    estoqueEspera(banco, 2, 8);
    reserva(banco, 1, 0, 2, 1);
    estoqueProducao(banco, 14, 2, 3);
    estoqueProducao(banco, 14, 3, 6);
    // Segregated totals start at 5 + 4 + 3 = 12. destinoRecusado checks that this sum is unchanged
    // after a refusal.
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) "
                                  "values (2, 1, 5), (2, 3, 4), (1, 4, 3)"));
}

// Focus is set first so the screen's focus handling runs as it would for a real operator. The
// closing Return is what makes the screen check the field and move on. The field is not cleared,
// so the keystrokes are appended to any text already in it.
void digitar(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// Returns the texts in display order, so comparing the result also checks how the screen sorted
// the items.
QStringList itens(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r.append(combo->itemText(i));
    return r;
}

// A stock figure; 0 when there is no row.
qlonglong producao(TBancoTeste &banco, int endereco, int lote)
{
    return inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = :e and cdLote = :l"),
                   {endereco, lote});
}
qlonglong espera(TBancoTeste &banco, int lote)
{
    return inteiro(banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = :l"), {lote});
}
qlonglong segregado(TBancoTeste &banco, int motivo, int lote)
{
    return inteiro(banco, QStringLiteral("select qtLote from tbEstoqueSegregado where cdSegregadoMotivo = :m and cdLote = :l"),
                   {motivo, lote});
}

// The older movement log, one line per row.
QStringList movimentos(TBancoTeste &banco)
{
    QStringList r;
    // Each column is read by its own query at offset i, ordered by the key, so every column of row
    // i refers to the same movement. A row becomes product|lot|quantity|origin|destination|user,
    // for example 1001|L1|4|01010201|88888888|Ana Operadora.
    const int n = static_cast<int>(inteiro(banco, QStringLiteral("select count(*) from MovimentacaoEstoque")));
    for (int i = 0; i < n; ++i) {
        QStringList campos;
        for (const char *coluna : {"CodProduto", "Lote", "QtdMovimentacao", "EnderecoOrigem", "EnderecoDestino", "Usuario"}) {
            campos.append(banco
                              .escalar(QStringLiteral("select %1 from MovimentacaoEstoque order by cdMovimentacaoEstoque "
                                                      "limit 1 offset %2")
                                           .arg(QLatin1String(coluna))
                                           .arg(i))
                              .toString());
        }
        // Joining with '|' lets a whole movement be compared as one string, and lets a test
        // compare the full log as a list.
        r.append(campos.join(QLatin1Char('|')));
    }
    return r;
}
} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix, which reads them with QFETCH.
class tst_telasegregado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // The locale is set before any screen exists, because the expected texts use Brazilian
        // forms such as 10/01/2027.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void listarMotivoByProd();
    void criacao();
    void acessoExigeAFuncao();
    void semModoOuSemOrigem();
    void modoReseta();
    void segregarDeEndereco();
    void segregarComEtiquetaGS1_data();
    void segregarComEtiquetaGS1();
    void segregarDaEspera();
    void retirarComEtiquetaGS1_data();
    void retirarComEtiquetaGS1();
    void etiquetaEsperaPeloMotivoCerto();
    void loteComEtiquetaGS1_data();
    void loteComEtiquetaGS1();
    void retirarParaEspera();
    void retirarParaPickingProprio();
    void retirarLoteVencido_data();
    void retirarLoteVencido();
    void destinoRecusado_data();
    void destinoRecusado();
    void motivoSemEstoqueRecusado();
    void loteInvalido_data();
    void loteInvalido();
    void quantidadeRecusada_data();
    void quantidadeRecusada();
    void quantidadeTomadaPorOutroTerminal_data();
    void quantidadeTomadaPorOutroTerminal();
    void loteComoValorSimples_data();
    void loteComoValorSimples();
    void respostaNaoNadaMove();
    void confirmacaoExigeOMotivo();
    void produtoNaoCadastrado();
    void semEstoque_data();
    void semEstoque();

private:
    // Chooses the mode as the operator does.
    void modo(int indice);
    // Chooses a reason in the list and leaves it with Enter.
    void motivo(const QString &nome);
    // Inserting: origin, product, reason, lot as shown, quantity.
    void segregar(const QString &origem, const QString &produto, const QString &nomeMotivo, int quantidade);
    // Removing: product, reason, lot, quantity, destination.
    void retirar(const QString &produto, const QString &nomeMotivo, const QString &lote, int quantidade,
                 const QString &destino);
    // Joins every recorded message with " / ", so a comparison against a single text also fails
    // when an extra box appeared.
    QString erros() const;

    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
    // The screen is held by a raw pointer. The code here only closes it and never deletes it; the
    // owned helpers above are freed in cleanup.
    TFrmSegregadoColetor *m_tela = nullptr;
};

// The user, message recorder, platform and database are all in place before the screen is created
// and shown.
void tst_telasegregado::init()
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // The user holds only the screen's function, so ValidarAcesso accepts this user in
    // acessoExigeAFuncao.
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana Operadora"), {TFrmSegregadoColetor::FuncaoSegregado});
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // No lot of the set-up has expired yet.
    m_plataforma->relogio = QDateTime(QDate(2026, 11, 15), QTime(10, 0));
    // The platform is installed globally. cleanup uninstalls it before resetting the object, so no
    // freed platform stays installed.
    TPlataforma::instalar(m_plataforma.get());
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
    m_tela = new TFrmSegregadoColetor;
    QVERIFY(MostrarAtiva(*m_tela));
}

void tst_telasegregado::cleanup()
{
    if (m_tela)
        m_tela->close();
    m_tela = nullptr;
    // Waits until no top-level widget remains, so the next test starts without any window left
    // over from this one. Only then is the database released.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
}

QString tst_telasegregado::erros() const
{
    QStringList r;
    for (const TMensagemMostrada &m : m_mensagens->mostradas)
        r.append(m.texto);
    return r.join(QStringLiteral(" / "));
}

// Focus goes to the mode list before the index changes, as when the operator picks from it. The
// screen then moves focus to its first field for that mode, and callers wait for this.
void tst_telasegregado::modo(int indice)
{
    m_tela->cbbTipoMovimentacao->setFocus(Qt::OtherFocusReason);
    m_tela->cbbTipoMovimentacao->setCurrentIndex(indice);
}

void tst_telasegregado::motivo(const QString &nome)
{
    // Waits for the reason list to take focus, since the screen moves focus there after the
    // product. findText returns -1 for an unknown name, which leaves no reason chosen.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);
    m_tela->CbMotivo->setCurrentIndex(m_tela->CbMotivo->findText(nome));
    QTest::keyClick(m_tela->CbMotivo, Qt::Key_Return);
}

void tst_telasegregado::segregar(const QString &origem, const QString &produto, const QString &nomeMotivo, int quantidade)
{
    modo(TFrmSegregadoColetor::Inserir);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndOrigem);
    digitar(m_tela->EdtEndOrigem, origem);
    digitar(m_tela->EdtCdProduto, produto);
    motivo(nomeMotivo);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    // Return on the lot field accepts the lot the screen proposed for the origin, for example L1
    // at 01010201.
    QTest::keyClick(m_tela->EdtLote, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    digitar(m_tela->edtQtdMov, QString::number(quantidade));
}

void tst_telasegregado::retirar(const QString &produto, const QString &nomeMotivo, const QString &lote, int quantidade,
                                const QString &destino)
{
    // In this mode the origin is fixed, so the sequence starts at the product. It ends at the
    // destination, whose Return asks for confirmation.
    modo(TFrmSegregadoColetor::Retirar);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    digitar(m_tela->EdtCdProduto, produto);
    motivo(nomeMotivo);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    digitar(m_tela->EdtLote, lote);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    digitar(m_tela->edtQtdMov, QString::number(quantidade));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndDestino);
    digitar(m_tela->EdtEndDestino, destino);
}

void tst_telasegregado::listarMotivoByProd()
{
    auto nomes = [](const TDataPacket &p) {
        QStringList r;
        for (int i = 0; i < p.quantidade(); ++i)
            r.append(QStringLiteral("%1 %2").arg(p.inteiro(i, u"CdSegregadoMotivo")).arg(p.texto(i, u"NmSegregadoMotivo")));
        return r;
    };
    // Reason 0 is added to show that passing code 0 lists every reason except code 0 itself,
    // sorted by name.
    m_banco->executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (0, 'Nenhum')"));
    QCOMPARE(nomes(TSegregadoMotivo::ListarMotivoByProd(0)),
             (QStringList{"1 Avaria", "3 Devolução", "2 Vencido"}));
    // Product 1001 has only L1 segregated, and only under Vencido.
    QCOMPARE(nomes(TSegregadoMotivo::ListarMotivoByProd(1001)), QStringList{"2 Vencido"});
    // Adds rows for L2 under Avaria and Vencido. Vencido is then listed once, although two lots
    // carry it.
    m_banco->executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 2, 1), (2, 2, 1)"));
    QCOMPARE(nomes(TSegregadoMotivo::ListarMotivoByProd(1001)), (QStringList{"1 Avaria", "2 Vencido"}));
    // An EAN is not accepted as a product code here, and the unknown code 1012 also gives an empty
    // list.
    QCOMPARE(nomes(TSegregadoMotivo::ListarMotivoByProd(7891000000011LL)), QStringList{});
    QCOMPARE(nomes(TSegregadoMotivo::ListarMotivoByProd(1012)), QStringList{});
}

void tst_telasegregado::criacao()
{
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Movimentação Segregado"));
    QCOMPARE(m_tela->CodigoFuncao(), 65);
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    // No mode is chosen at first, which is why the fields refuse input until one is (see
    // semModoOuSemOrigem).
    QCOMPARE(m_tela->cbbTipoMovimentacao->currentIndex(), -1);
    QCOMPARE(itens(m_tela->cbbTipoMovimentacao),
             (QStringList{QStringLiteral("Inserir no Segregado"), QStringLiteral("Retirar no Segregado")}));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: "));
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("..."));
    QVERIFY(m_tela->EdtDtVencto->isReadOnly());
    // The main window focuses the screen itself: the mode list takes it.
    m_tela->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->cbbTipoMovimentacao);
    // The minimum layout size must fit within 273 by 260. If it does not, the failure message
    // prints the actual size.
    const QSize minimo = m_tela->layout()->minimumSize();
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
}

void tst_telasegregado::acessoExigeAFuncao()
{
    // The first user holds the function, so this call raises nothing.
    m_tela->ValidarAcesso();
    m_tela->close();
    // The pointer is cleared so cleanup does not close this screen a second time.
    m_tela = nullptr;
    // Function 64 is not the screen's code 65 (see criacao), so access is refused with the text
    // below.
    m_janela->usuario = UsuarioTeste(2, QStringLiteral("Bruno"), {64});
    auto *tela = new TFrmSegregadoColetor;
    QCOMPARE(MensagemDeErro([&] { tela->ValidarAcesso(); }),
             QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    tela->close();
}

void tst_telasegregado::semModoOuSemOrigem()
{
    m_tela->EdtEndOrigem->setFocus();
    // One key is enough. Before a mode is chosen, the screen rejects the input, clears the field
    // and sends focus back to the mode list.
    QTest::keyClicks(m_tela->EdtEndOrigem, QStringLiteral("0"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Selecione o tipo de movimentação..."));
    QCOMPARE(m_mensagens->mostradas.at(0).titulo, Titulo);
    QVERIFY(m_tela->EdtEndOrigem->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->cbbTipoMovimentacao);

    m_tela->EdtCdProduto->setFocus();
    QTest::keyClicks(m_tela->EdtCdProduto, QStringLiteral("1"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Selecione o tipo de movimentação..."));
    QVERIFY(m_tela->EdtCdProduto->text().isEmpty());

    // With Inserir chosen, the product field still needs an origin first, and focus goes to the
    // origin field.
    modo(TFrmSegregadoColetor::Inserir);
    m_tela->EdtCdProduto->setFocus();
    QTest::keyClicks(m_tela->EdtCdProduto, QStringLiteral("1"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Informe o endereço..."));
    QVERIFY(m_tela->EdtCdProduto->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndOrigem);
    // Three boxes in all, one for each refused key.
    QCOMPARE(m_mensagens->mostradas.size(), 3);
}

void tst_telasegregado::modoReseta()
{
    modo(TFrmSegregadoColetor::Inserir);
    QVERIFY(m_tela->EdtEndOrigem->isEnabled());
    QVERIFY(!m_tela->EdtEndDestino->isEnabled());
    // In Inserir the destination is fixed at 88888888. The movement log records this address for
    // the segregated side, and the confirmation shows it as SEGREGADO.
    QCOMPARE(m_tela->EdtEndDestino->text(), QStringLiteral("88888888"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndOrigem);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));

    // Switching mode clears what was typed, the reason list and the stock data, and swaps which
    // address field is fixed. No message is shown.
    modo(TFrmSegregadoColetor::Retirar);
    QVERIFY(!m_tela->EdtEndOrigem->isEnabled());
    QCOMPARE(m_tela->EdtEndOrigem->text(), QStringLiteral("88888888"));
    QVERIFY(m_tela->EdtEndDestino->isEnabled());
    QVERIFY(m_tela->EdtEndDestino->text().isEmpty());
    QVERIFY(m_tela->EdtCdProduto->text().isEmpty());
    QVERIFY(m_tela->EdtLote->text().isEmpty());
    QCOMPARE(m_tela->CbMotivo->count(), 0);
    QCOMPARE(m_tela->CdsEstoque->recordCount(), 0);
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("..."));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: "));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    QVERIFY(m_mensagens->mostradas.isEmpty());
}

void tst_telasegregado::segregarComEtiquetaGS1_data()
{
    // Each row gives a scan and the lot and expiry the screen should then show. The rows use both
    // the parenthesised form and the raw form, in which a group separator (\x1d) ends a field.
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: refused
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addRow("plain EAN: the first lot, as before")
        << QStringLiteral("7891000000011") << QStringLiteral("L1") << QStringLiteral("10/01/2027") << QStringList();
    QTest::addRow("label's lot chosen")
        << QStringLiteral("]d2010789100000001410L2\x1d" "17270630") << QStringLiteral("L2") << QStringLiteral("30/06/2027")
        << QStringList();
    // A label expiry that differs from the registered one only warns. The screen keeps the
    // registered 30/06/2027.
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270700(10)L2") << QStringLiteral("L2") << QStringLiteral("30/06/2027")
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L2 traz a validade 31/07/2027; "
                                      "a cadastrada é 30/06/2027.")};
    // A lot that is not stocked at the origin refuses the whole scan.
    QTest::addRow("lot not at the address")
        << QStringLiteral("(01)07891000000014(10)L9") << QString() << QString()
        << QStringList{QStringLiteral("Lote inválido!\rO lote não encontrado no endereço informado!")};
}

void tst_telasegregado::segregarComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, vencimento);
    QFETCH(QStringList, mensagens);
    // L2 also at 01010201; a second EAN of 1001 with a valid check digit.
    estoqueProducao(*m_banco, 13, 2, 4);
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    modo(TFrmSegregadoColetor::Inserir);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    m_tela->EdtCdProduto->setFocus(Qt::OtherFocusReason);
    // The whole scan reaches the focused product field as one reading, as a scanner would deliver
    // it.
    EscanearNoFoco(m_tela->EdtCdProduto, leitura);
    QStringList textos;
    // The messages are compared as an ordered list, so an unexpected warning also fails the row.
    for (const TMensagemMostrada &m : m_mensagens->mostradas)
        textos.append(m.texto);
    QCOMPARE(textos, mensagens);
    // An empty expected lot marks a refused row: the screen must drop the product and lot and keep
    // focus on the product field.
    if (lote.isEmpty()) {
        // Nothing of the scan stays: no product, no lot.
        QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("..."));
        QVERIFY(m_tela->EdtLote->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
        return;
    }
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    QCOMPARE(m_tela->EdtLote->text(), lote);
    QCOMPARE(m_tela->EdtDtVencto->text(), vencimento);
}

void tst_telasegregado::retirarComEtiquetaGS1_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: the lot is typed after the reason
    QTest::addColumn<QStringList>("mensagens");
    QTest::addRow("plain EAN: the lot typed, as before")
        << QStringLiteral("7891000000011") << QString() << QStringList();
    QTest::addRow("label's lot once the reason is chosen, Ctrl+] as separator")
        << QStringLiteral("]d2010789100000001410L1\x1d" "17270110") << QStringLiteral("L1") << QStringList();
    QTest::addRow("label's expiry differs")
        << QStringLiteral("(01)07891000000014(17)270131(10)L1") << QStringLiteral("L1")
        << QStringList{QStringLiteral("Validade diferente!\rA etiqueta do lote L1 traz a validade 31/01/2027; "
                                      "a cadastrada é 10/01/2027.")};
}

// Releasing: the reason comes after the product and gives the lot list, so
// the label's lot is put in when the reason is chosen; the move is the
// label's lot.
void tst_telasegregado::retirarComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QStringList, mensagens);
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    modo(TFrmSegregadoColetor::Retirar);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    EscanearNoFoco(m_tela->EdtCdProduto, leitura);
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    QVERIFY(m_tela->EdtLote->text().isEmpty());
    motivo(QStringLiteral("Vencido"));
    QStringList textos;
    for (const TMensagemMostrada &m : m_mensagens->mostradas)
        textos.append(m.texto);
    QCOMPARE(textos, mensagens);
    // Cleared so the count below sees only the confirmation box.
    m_mensagens->mostradas.clear();
    if (lote.isEmpty()) {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
        QVERIFY(m_tela->EdtLote->text().isEmpty());
        digitar(m_tela->EdtLote, QStringLiteral("L1"));
    } else {
        QCOMPARE(m_tela->EdtLote->text(), lote);
    }
    // Whether typed or taken from the label, L1 shows its registered expiry and the 5 units
    // segregated under Vencido.
    QCOMPARE(m_tela->EdtDtVencto->text(), QStringLiteral("10/01/2027"));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 5"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    digitar(m_tela->edtQtdMov, QStringLiteral("2"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    digitar(m_tela->EdtEndDestino, QStringLiteral("99999999"));
    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    // 2 of the 5 go to the waiting area. Waiting L1 goes from no row to 2, and segregated L1 from
    // 5 to 3.
    QCOMPARE(espera(*m_banco, 1), 2);
    QCOMPARE(segregado(*m_banco, 2, 1), 3);
}

// L1 is segregated as Vencido, L2 as Avaria: a reason without the label's
// lot is refused and the scan kept whole for the next choice; a lot not
// segregated at all refuses the scan at once.
void tst_telasegregado::etiquetaEsperaPeloMotivoCerto()
{
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    m_banco->executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 2, 2)"));
    modo(TFrmSegregadoColetor::Retirar);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    // L9 is segregated under no reason, so the screen refuses the scan before it lists any
    // reasons.
    EscanearNoFoco(m_tela->EdtCdProduto, QStringLiteral("(01)07891000000014(10)L9"));
    QCOMPARE(erros(), QStringLiteral("Lote inválido!\rO lote L9 não está no Segregado para este produto."));
    // After the refusal there is no product and no reason list, and focus is back on the product
    // field.
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("..."));
    QCOMPARE(m_tela->CbMotivo->count(), 0);
    QCOMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);

    m_mensagens->mostradas.clear();
    m_tela->EdtCdProduto->clear();
    EscanearNoFoco(m_tela->EdtCdProduto, QStringLiteral("]d2010789100000001410L2\x1d" "17270630"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(erros()));
    // Both reasons are offered because L1 is segregated under Vencido and L2 under Avaria.
    QCOMPARE(itens(m_tela->CbMotivo), (QStringList{"Avaria", "Vencido"}));
    motivo(QStringLiteral("Vencido"));
    // Choosing Vencido is refused because L2 is not segregated under it. The scan is kept: the
    // product stays, and focus returns to the reason list for another choice.
    QCOMPARE(erros(), QStringLiteral("Lote inválido!\rLote não existe no Segregado com o motivo informado"));
    QVERIFY(m_tela->EdtLote->text().isEmpty());
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);

    m_mensagens->mostradas.clear();
    motivo(QStringLiteral("Avaria"));
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(erros()));
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L2"));
    QCOMPARE(m_tela->EdtDtVencto->text(), QStringLiteral("30/06/2027"));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 2"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
}

void tst_telasegregado::loteComEtiquetaGS1_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: refused
    QTest::addColumn<QString>("mensagem");
    QTest::addRow("label of the product's lot")
        << QStringLiteral("]d2010789100000001417270110\x1d" "10L1") << QStringLiteral("L1") << QString();
    // A label carrying another product's EAN is refused, and the message names that product.
    QTest::addRow("another product's label")
        << QStringLiteral("(01)07891000000021(10)X1") << QString()
        << QStringLiteral("Produto diferente!\rO código lido é do produto 1002 - Paracetamol.");
    // L2 exists for 1001 but is not segregated under Vencido.
    QTest::addRow("lot not under the reason")
        << QStringLiteral("(01)07891000000014(10)L2") << QString()
        << QStringLiteral("Lote inválido!\rLote não existe no Segregado com o motivo informado");
}

// A label scanned in the lot field, the product already known.
void tst_telasegregado::loteComEtiquetaGS1()
{
    QFETCH(QString, leitura);
    QFETCH(QString, lote);
    QFETCH(QString, mensagem);
    criarEAN(*m_banco, 9, 1001, QStringLiteral("7891000000014"));
    criarEAN(*m_banco, 10, 1002, QStringLiteral("7891000000021"));
    modo(TFrmSegregadoColetor::Retirar);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    EscanearNoFoco(m_tela->EdtCdProduto, QStringLiteral("1001"));
    motivo(QStringLiteral("Vencido"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    EscanearNoFoco(m_tela->EdtLote, leitura);
    QCOMPARE(erros(), mensagem);
    // On refusal the lot field keeps focus and no expiry is filled in.
    if (lote.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), m_tela->EdtLote);
        QVERIFY(m_tela->EdtDtVencto->text().isEmpty());
        return;
    }
    QCOMPARE(m_tela->EdtLote->text(), lote);
    QCOMPARE(m_tela->EdtDtVencto->text(), QStringLiteral("10/01/2027"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
}

void tst_telasegregado::segregarDeEndereco()
{
    modo(TFrmSegregadoColetor::Inserir);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    // The EAN 7891000000011, registered for 1001, is accepted in place of the product code.
    digitar(m_tela->EdtCdProduto, QStringLiteral("7891000000011"));
    QCOMPARE(m_tela->LblProduto->text(), QStringLiteral("Dipirona"));
    // Inserir lists every reason, sorted by name, with none chosen.
    QCOMPARE(itens(m_tela->CbMotivo), (QStringList{"Avaria", "Devolução", "Vencido"}));
    QCOMPARE(m_tela->CbMotivo->currentIndex(), -1);
    // The origin's first lot is proposed, with its registered expiry and the 10 units stocked at
    // that origin.
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    QCOMPARE(m_tela->EdtDtVencto->text(), QStringLiteral("10/01/2027"));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 10"));
    motivo(QStringLiteral("Avaria"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    QTest::keyClick(m_tela->EdtLote, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    // The answer is queued before the quantity, because in this mode leaving the quantity is what
    // asks for confirmation.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    digitar(m_tela->edtQtdMov, QStringLiteral("4"));

    QCOMPARE(m_mensagens->mostradas.size(), 1);
    const TMensagemMostrada pergunta = m_mensagens->mostradas.at(0);
    QCOMPARE(pergunta.titulo, QStringLiteral("Confirmação"));
    QCOMPARE(pergunta.botoes, TBotoes::SimNaoPadraoSim);
    QCOMPARE(pergunta.texto, QStringLiteral("Confirmar movimentação?\r\rProduto: Dipirona\rLote: L1 Vencto: 10/01/2027\r"
                                            "End. Origem: 01010201\rEnd. Destino: SEGREGADO\rQuantidade: 4"));
    // 10 - 4 = 6 units stay on the pallet. The 4 go to Avaria, and the 5 already under Vencido for
    // the same lot are untouched.
    QCOMPARE(producao(*m_banco, 13, 1), 6);
    QCOMPARE(segregado(*m_banco, 1, 1), 4);
    QCOMPARE(segregado(*m_banco, 2, 1), 5);
    QCOMPARE(movimentos(*m_banco), QStringList{QStringLiteral("1001|L1|4|01010201|88888888|Ana Operadora")});
    // Reset in the same mode, ready for the next origin; no success box.
    QCOMPARE(m_tela->cbbTipoMovimentacao->currentIndex(), int(TFrmSegregadoColetor::Inserir));
    QVERIFY(m_tela->EdtEndOrigem->text().isEmpty());
    QVERIFY(m_tela->EdtLote->text().isEmpty());
    QCOMPARE(m_tela->EdtEndDestino->text(), QStringLiteral("88888888"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndOrigem);
}

void tst_telasegregado::segregarDaEspera()
{
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // Origin 99999999 is the waiting area, shown as ÁREA DE ESPERA in the confirmation. L2 is the
    // only lot of 1001 there.
    segregar(QStringLiteral("99999999"), QStringLiteral("1001"), QStringLiteral("Vencido"), 7);
    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    QVERIFY(m_mensagens->mostradas.at(0).texto.contains(QStringLiteral("\rLote: L2 Vencto: 30/06/2027\r"
                                                                        "End. Origem: ÁREA DE ESPERA\r")));
    // The reserved unit stays behind.
    QCOMPARE(espera(*m_banco, 2), 1);
    QCOMPARE(segregado(*m_banco, 2, 2), 7);
    // The 3 units of L2 on pallet 01010202 are not touched.
    QCOMPARE(producao(*m_banco, 14, 2), 3);
    QCOMPARE(movimentos(*m_banco), QStringList{QStringLiteral("1001|L2|7|99999999|88888888|Ana Operadora")});
}

void tst_telasegregado::retirarParaEspera()
{
    modo(TFrmSegregadoColetor::Retirar);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    // Only the reasons the product is segregated under.
    QCOMPARE(itens(m_tela->CbMotivo), QStringList{"Vencido"});
    motivo(QStringLiteral("Vencido"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    digitar(m_tela->EdtLote, QStringLiteral("L1"));
    QCOMPARE(m_tela->EdtDtVencto->text(), QStringLiteral("10/01/2027"));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 5"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    digitar(m_tela->edtQtdMov, QStringLiteral("5"));
    // Removing confirms on leaving the destination.
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndDestino);
    m_mensagens->respostas.enqueue(TResposta::Sim);
    digitar(m_tela->EdtEndDestino, QStringLiteral("99999999"));

    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    QCOMPARE(m_mensagens->mostradas.at(0).texto,
             QStringLiteral("Confirmar movimentação?\r\rProduto: Dipirona\rLote: L1 Vencto: 10/01/2027\r"
                            "End. Origem: SEGREGADO\rEnd. Destino: 99999999\rQuantidade: 5"));
    // All 5 units go to the waiting area. The emptied segregated row is deleted rather than kept
    // at 0, as the count shows.
    QCOMPARE(espera(*m_banco, 1), 5);
    QCOMPARE(segregado(*m_banco, 2, 1), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEstoqueSegregado where cdLote = 1")), 0);
    QCOMPARE(movimentos(*m_banco), QStringList{QStringLiteral("1001|L1|5|88888888|99999999|Ana Operadora")});
    // The screen resets in Retirar mode, with the fixed origin back and the product field focused
    // for the next item.
    QCOMPARE(m_tela->cbbTipoMovimentacao->currentIndex(), int(TFrmSegregadoColetor::Retirar));
    QCOMPARE(m_tela->EdtEndOrigem->text(), QStringLiteral("88888888"));
    QVERIFY(m_tela->EdtEndDestino->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
}

void tst_telasegregado::retirarParaPickingProprio()
{
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // A.01.01.01 is accepted as address 01010101, the picking of 1001, as the log row shows. Two
    // units move, so picking stock becomes 2 and segregated stock drops from 5 to 3.
    retirar(QStringLiteral("1001"), QStringLiteral("Vencido"), QStringLiteral("L1"), 2, QStringLiteral("A.01.01.01"));
    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    QCOMPARE(producao(*m_banco, 1, 1), 2);
    QCOMPARE(segregado(*m_banco, 2, 1), 3);
    QCOMPARE(movimentos(*m_banco), QStringList{QStringLiteral("1001|L1|2|88888888|01010101|Ana Operadora")});
}

void tst_telasegregado::retirarLoteVencido_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("resultado");  // "recusado", "aviso" or "normal"
    // L1 expires on 10/01/2027.
    QTest::addRow("vencido, picking") << QDate(2027, 1, 20) << "A.01.01.01" << "recusado";
    // The expiry day itself already counts as expired: on 10/01/2027 the move is refused.
    QTest::addRow("vence hoje, picking") << QDate(2027, 1, 10) << "01010101" << "recusado";
    QTest::addRow("vencido, área de espera") << QDate(2027, 1, 20) << "99999999" << "aviso";
    QTest::addRow("vencido, pallet") << QDate(2027, 1, 20) << "01010201" << "aviso";
    // One day before expiry, nothing is said and no alert sounds.
    QTest::addRow("válido, picking") << QDate(2027, 1, 9) << "01010101" << "normal";
}

// An expired lot released from segregated stock never reaches a picking
// address, where it would be picked; elsewhere the question says so.
void tst_telasegregado::retirarLoteVencido()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, destino);
    QFETCH(QString, resultado);
    m_plataforma->relogio = QDateTime(hoje, QTime(9, 0));
    // A refused move asks no question, so no answer is queued for that case.
    if (resultado != QLatin1String("recusado"))
        m_mensagens->respostas.enqueue(TResposta::Sim);
    retirar(QStringLiteral("1001"), QStringLiteral("Vencido"), QStringLiteral("L1"), 2, destino);
    // Beeps and sounds are summed, so either kind of alert counts once.
    const int sons = m_plataforma->bipes + m_plataforma->sons.size();
    if (resultado == QLatin1String("recusado")) {
        QCOMPARE(erros(), QStringLiteral("Lote vencido!\rNão é permitido movimentar um lote vencido para um "
                                         "endereço de picking."));
        QCOMPARE(sons, 1);
        QVERIFY(m_tela->EdtEndDestino->text().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndDestino);
        QCOMPARE(movimentos(*m_banco), QStringList{});
        QCOMPARE(segregado(*m_banco, 2, 1), 5);
        return;
    }
    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    // Outside picking, the confirmation ends with the LOTE VENCIDO warning and one alert is
    // played. The move of 2 still goes through, from 5 to 3.
    QCOMPARE(m_mensagens->mostradas[0].texto.endsWith(QStringLiteral("\r\rLOTE VENCIDO")),
             resultado == QLatin1String("aviso"));
    QCOMPARE(sons, resultado == QLatin1String("aviso") ? 1 : 0);
    QCOMPARE(segregado(*m_banco, 2, 1), 3);
    QCOMPARE(movimentos(*m_banco).size(), 1);
}

void tst_telasegregado::destinoRecusado_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("mensagem");
    // esvaziado says whether the screen clears the destination after the refusal.
    QTest::addColumn<bool>("esvaziado");
    const QString picking = QStringLiteral("Endereço Inválido. Picking pertence a outro Produto");
    QTest::addRow("picking de outro produto") << "1001" << "Vencido" << "L1" << "01010102" << picking << true;
    // Product 1011 has no picking of its own, so even 01010101 is refused with the same text.
    QTest::addRow("produto sem picking") << "1011" << "Avaria" << "A1" << "01010101" << picking << true;
    // L2 of 1001 already lies at 01010202, so L1 may not be added to that pallet.
    QTest::addRow("pallet com outro lote") << "1001" << "Vencido" << "L1" << "01010202"
                                           << "Movimentação inválida!\rJá existe outro Lote do Produto neste Pallet."
                                           << false;
    QTest::addRow("endereço inexistente") << "1001" << "Vencido" << "L1" << "01019999" << "Endereço não encontrado!"
                                          << false;
}

void tst_telasegregado::destinoRecusado()
{
    QFETCH(QString, produto);
    QFETCH(QString, motivo);
    QFETCH(QString, lote);
    QFETCH(QString, destino);
    QFETCH(QString, mensagem);
    QFETCH(bool, esvaziado);
    retirar(produto, motivo, lote, 1, destino);
    QCOMPARE(erros(), mensagem);
    QCOMPARE(m_tela->EdtEndDestino->text().isEmpty(), esvaziado);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndDestino);
    QCOMPARE(movimentos(*m_banco), QStringList{});
    // The total of 12 segregated units, as set up, shows that nothing moved.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select sum(qtLote) from tbEstoqueSegregado")), 12);
}

void tst_telasegregado::motivoSemEstoqueRecusado()
{
    m_banco->executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 2, 2)"));
    modo(TFrmSegregadoColetor::Retirar);
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    QCOMPARE(itens(m_tela->CbMotivo), (QStringList{"Avaria", "Vencido"}));
    // Another terminal releases all the Avaria stock meanwhile.
    m_banco->executar(QStringLiteral("delete from tbEstoqueSegregado where cdSegregadoMotivo = 1 and cdLote = 2"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);
    // Index 0 is Avaria, whose only row was deleted above. The choice is checked against the
    // database again, not against the list loaded earlier.
    m_tela->CbMotivo->setCurrentIndex(0);
    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Motivo inválido!\rNão existe estoque segregado deste produto com o motivo informado"));
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);

    // The reason that still has stock is accepted and narrows the lots.
    m_tela->CbMotivo->setCurrentIndex(1);
    QCOMPARE(m_mensagens->mostradas.size(), 1);
    // Vencido narrows the lot data to L1, the only lot of 1001 under that reason.
    QCOMPARE(m_tela->CdsSegregado->recordCount(), 1);
    QCOMPARE(m_tela->CdsSegregado->asString(u"NmLote"), QStringLiteral("L1"));
}

void tst_telasegregado::loteInvalido_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("mensagem");
    // L2 is not stocked at 01010201 in the set-up.
    QTest::addRow("inserir: lote de outro endereço") << int(TFrmSegregadoColetor::Inserir) << "L2"
                                                     << "Lote inválido!\rO lote não encontrado no endereço informado!";
    QTest::addRow("retirar: lote sem segregado") << int(TFrmSegregadoColetor::Retirar) << "L2"
                                                 << "Lote inválido!\rLote não existe no Segregado com o motivo informado";
    // Lot matching is case-sensitive: l1 does not find L1.
    QTest::addRow("retirar: caixa diferente") << int(TFrmSegregadoColetor::Retirar) << "l1"
                                              << "Lote inválido!\rLote não existe no Segregado com o motivo informado";
}

void tst_telasegregado::loteInvalido()
{
    QFETCH(int, modo);
    QFETCH(QString, lote);
    QFETCH(QString, mensagem);
    this->modo(modo);
    if (modo == TFrmSegregadoColetor::Inserir)
        digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    motivo(QStringLiteral("Vencido"));
    // The screen may already have proposed a lot, and typing appends, so the field is cleared
    // first.
    m_tela->EdtLote->clear();
    digitar(m_tela->EdtLote, lote);
    QCOMPARE(erros(), mensagem);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
}

void tst_telasegregado::quantidadeRecusada_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("esvaziada");
    // Above the 10 units at 01010201, or above the 5 of L1 segregated under Vencido; in both cases
    // the field is cleared.
    QTest::addRow("inserir acima") << int(TFrmSegregadoColetor::Inserir) << "11"
                                   << "Qtde informada maior que a Estoque disponível" << true;
    QTest::addRow("retirar acima") << int(TFrmSegregadoColetor::Retirar) << "6"
                                   << "Qtde informada maior que Qtde Segregada disponível!" << true;
    // Zero or non-numeric text is refused, but the text is left in the field.
    QTest::addRow("zero") << int(TFrmSegregadoColetor::Inserir) << "0" << "Quantidade inválida!" << false;
    QTest::addRow("texto") << int(TFrmSegregadoColetor::Retirar) << "2x" << "Quantidade inválida!" << false;
}

void tst_telasegregado::quantidadeRecusada()
{
    QFETCH(int, modo);
    QFETCH(QString, quantidade);
    QFETCH(QString, mensagem);
    QFETCH(bool, esvaziada);
    this->modo(modo);
    if (modo == TFrmSegregadoColetor::Inserir)
        digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    motivo(QStringLiteral("Vencido"));
    // Inserir keeps the proposed lot L1, while Retirar needs the lot typed.
    if (modo == TFrmSegregadoColetor::Inserir)
        QTest::keyClick(m_tela->EdtLote, Qt::Key_Return);
    else
        digitar(m_tela->EdtLote, QStringLiteral("L1"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    digitar(m_tela->edtQtdMov, quantidade);
    QCOMPARE(erros(), mensagem);
    QCOMPARE(m_tela->edtQtdMov->text().isEmpty(), esvaziada);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    QCOMPARE(movimentos(*m_banco), QStringList{});
}

void tst_telasegregado::quantidadeTomadaPorOutroTerminal_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("mensagem");
    QTest::addRow("inserir") << int(TFrmSegregadoColetor::Inserir) << "Qtde informada maior que a Estoque disponível";
    QTest::addRow("retirar") << int(TFrmSegregadoColetor::Retirar)
                             << "Qtde informada maior que Qtde Segregada disponível!";
}

void tst_telasegregado::quantidadeTomadaPorOutroTerminal()
{
    QFETCH(int, modo);
    QFETCH(QString, mensagem);
    this->modo(modo);
    if (modo == TFrmSegregadoColetor::Inserir)
        digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    motivo(QStringLiteral("Vencido"));
    if (modo == TFrmSegregadoColetor::Inserir)
        QTest::keyClick(m_tela->EdtLote, Qt::Key_Return);
    else
        digitar(m_tela->EdtLote, QStringLiteral("L1"));
    // The units go elsewhere after the screen read them: 2 are left.
    if (modo == TFrmSegregadoColetor::Inserir)
        m_banco->executar(QStringLiteral("update tbEstoqueProducao set qtLote = 2 where cdEndereco = 13 and cdLote = 1"));
    else
        m_banco->executar(QStringLiteral("update tbEstoqueSegregado set qtLote = 2 where cdLote = 1"));
    // Only one Sim is queued. The confirmation is asked, and the stock check made on moving then
    // refuses, since just 2 units are left.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);
    // 4 passes the screen's own check against the 10 or 5 it read earlier. Only the later check
    // sees the 2 that remain.
    digitar(m_tela->edtQtdMov, QStringLiteral("4"));
    if (modo == TFrmSegregadoColetor::Retirar)
        digitar(m_tela->EdtEndDestino, QStringLiteral("01010201"));

    QCOMPARE(m_mensagens->mostradas.size(), 2);
    QCOMPARE(m_mensagens->mostradas.at(1).texto, mensagem);
    QCOMPARE(m_mensagens->mostradas.at(1).titulo, Titulo);
    // Nothing moved; the screen keeps its values and shows what is left.
    QCOMPARE(producao(*m_banco, 13, 1), modo == TFrmSegregadoColetor::Inserir ? 2 : 10);
    QCOMPARE(segregado(*m_banco, 2, 1), modo == TFrmSegregadoColetor::Inserir ? 5 : 2);
    // Adding the Avaria row of L1, which never exists here, checks that no unit went under another
    // reason.
    QCOMPARE(segregado(*m_banco, 2, 1) + segregado(*m_banco, 1, 1), modo == TFrmSegregadoColetor::Inserir ? 5 : 2);
    QCOMPARE(movimentos(*m_banco), QStringList{});
    QCOMPARE(m_tela->EdtLote->text(), QStringLiteral("L1"));
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 2"));
    QVERIFY(m_tela->edtQtdMov->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtQtdMov);

    // A quantity that fits goes through.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    digitar(m_tela->edtQtdMov, QStringLiteral("2"));
    if (modo == TFrmSegregadoColetor::Retirar)
        digitar(m_tela->EdtEndDestino, QString());
    // Three boxes: the first confirmation, the refusal, and the second confirmation that moves the
    // 2 units.
    QVERIFY2(m_mensagens->mostradas.size() == 3, qPrintable(erros()));
    QCOMPARE(movimentos(*m_banco).size(), 1);
}

void tst_telasegregado::loteComoValorSimples_data()
{
    QTest::addColumn<QString>("lote");
    QTest::addRow("aspas") << "D'Ávila";
    QTest::addRow("texto de SQL") << "X'); delete from tbEstoqueSegregado; --";
}

void tst_telasegregado::loteComoValorSimples()
{
    QFETCH(QString, lote);
    // The lot is renamed through a bound parameter, so each row's text reaches the table
    // unchanged.
    m_banco->executar(QStringLiteral("update tbLote set nmLote = :n where cdLote = 3"), {lote});
    modo(TFrmSegregadoColetor::Inserir);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010202"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1002"));
    QCOMPARE(m_tela->EdtLote->text(), lote);
    motivo(QStringLiteral("Devolução"));
    // The operator types the lot himself.
    m_tela->EdtLote->clear();
    digitar(m_tela->EdtLote, lote);
    QCOMPARE(m_tela->LblEstoque->text(), QStringLiteral("Disponível: 6"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    digitar(m_tela->edtQtdMov, QStringLiteral("6"));
    QVERIFY2(m_mensagens->mostradas.size() == 1, qPrintable(erros()));
    QVERIFY(m_mensagens->mostradas.at(0).texto.contains(QStringLiteral("\rLote: ") + lote + QStringLiteral(" Vencto: 31/03/2027\r")));
    // All 6 units of lot 3 leave 01010202 for Devolução, which is reason 3.
    QCOMPARE(producao(*m_banco, 14, 3), 0);
    QCOMPARE(segregado(*m_banco, 3, 3), 6);
    QCOMPARE(movimentos(*m_banco), QStringList{QStringLiteral("1002|%1|6|01010202|88888888|Ana Operadora").arg(lote)});

    // And back, typed again.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    retirar(QStringLiteral("1002"), QStringLiteral("Devolução"), lote, 6, QStringLiteral("01010202"));
    QVERIFY2(m_mensagens->mostradas.size() == 2, qPrintable(erros()));
    QCOMPARE(producao(*m_banco, 14, 3), 6);
    QCOMPARE(segregado(*m_banco, 3, 3), 0);
    // The Vencido row of the same lot keeps its 4 units. Three rows remain, which means the
    // emptied Devolução row was deleted and no other row was.
    QCOMPARE(segregado(*m_banco, 2, 3), 4);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEstoqueSegregado")), 3);
}

void tst_telasegregado::respostaNaoNadaMove()
{
    m_mensagens->respostas.enqueue(TResposta::Nao);
    segregar(QStringLiteral("01010201"), QStringLiteral("1001"), QStringLiteral("Avaria"), 3);
    // First the confirmation, then the cancellation notice. The screen resets in Inserir just as
    // it does after a move.
    QCOMPARE(m_mensagens->mostradas.size(), 2);
    QCOMPARE(m_mensagens->mostradas.at(1).texto, QStringLiteral("Movimentação cancelada!"));
    QCOMPARE(producao(*m_banco, 13, 1), 10);
    QCOMPARE(movimentos(*m_banco), QStringList{});
    QVERIFY(m_tela->EdtEndOrigem->text().isEmpty());
    QVERIFY(m_tela->EdtCdProduto->text().isEmpty());
    QVERIFY(m_tela->edtQtdMov->text().isEmpty());
    QCOMPARE(m_tela->CbMotivo->count(), 0);
    QCOMPARE(m_tela->cbbTipoMovimentacao->currentIndex(), int(TFrmSegregadoColetor::Inserir));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtEndOrigem);
}

void tst_telasegregado::confirmacaoExigeOMotivo()
{
    modo(TFrmSegregadoColetor::Inserir);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("1001"));
    // Enter through the reason list without choosing one.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);
    // Return on the list with nothing chosen still moves on to the lot field.
    QTest::keyClick(m_tela->CbMotivo, Qt::Key_Return);
    QTest::keyClick(m_tela->EdtLote, Qt::Key_Return);
    digitar(m_tela->edtQtdMov, QStringLiteral("2"));
    // The reason is checked only when the quantity is left. The typed 2 is kept so the operator
    // can retry.
    QCOMPARE(erros(), QStringLiteral("Informe o Motivo!"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbMotivo);
    QCOMPARE(m_tela->edtQtdMov->text(), QStringLiteral("2"));
    QCOMPARE(movimentos(*m_banco), QStringList{});

    // Choosing it and leaving the quantity again moves.
    m_tela->CbMotivo->setCurrentIndex(m_tela->CbMotivo->findText(QStringLiteral("Avaria")));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_tela->edtQtdMov->setFocus();
    // Return on the quantity alone repeats the check, now with Avaria chosen, and 2 units move.
    QTest::keyClick(m_tela->edtQtdMov, Qt::Key_Return);
    QVERIFY2(m_mensagens->mostradas.size() == 2, qPrintable(erros()));
    QCOMPARE(segregado(*m_banco, 1, 1), 2);
}

void tst_telasegregado::produtoNaoCadastrado()
{
    modo(TFrmSegregadoColetor::Inserir);
    digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, QStringLiteral("4242"));
    // An unknown code leaves no reasons loaded, and focus stays on the product field.
    QCOMPARE(erros(), QStringLiteral("Produto não cadastrado."));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
    QCOMPARE(m_tela->CbMotivo->count(), 0);
}

void tst_telasegregado::semEstoque_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("mensagem");
    // 1002 has no stock at 01010201; only lot 1 of 1001 is stocked there.
    QTest::addRow("inserir") << int(TFrmSegregadoColetor::Inserir) << "1002"
                             << "Não existe estoque deste produto neste Endereço!";
    QTest::addRow("retirar") << int(TFrmSegregadoColetor::Retirar) << "1001"
                             << "Não há estoque deste produto no Segregado!!!";
}

void tst_telasegregado::semEstoque()
{
    QFETCH(int, modo);
    QFETCH(QString, produto);
    QFETCH(QString, mensagem);
    // Removes L1's Vencido row, the only segregated stock of 1001, so Retirar finds nothing to
    // offer.
    m_banco->executar(QStringLiteral("delete from tbEstoqueSegregado where cdLote = 1"));
    this->modo(modo);
    if (modo == TFrmSegregadoColetor::Inserir)
        digitar(m_tela->EdtEndOrigem, QStringLiteral("01010201"));
    digitar(m_tela->EdtCdProduto, produto);
    QCOMPARE(erros(), mensagem);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdProduto);
}

// Generates a main that creates the QApplication the widgets need and runs every slot in order.
QTEST_MAIN(tst_telasegregado)
#include "tst_telasegregado.moc"
