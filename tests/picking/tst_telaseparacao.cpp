// The picking screen and its lot adjustment window, driven as a picker
// does: scans typed into the focused field, then Enter.
#include "fixturaseparacao.h"
#include "telaseparacaoteste.h"

#include "acessoteste.h"
#include "demo.h"
#include "escaneamento.h"
#include "frmajustelotecoletor.h"
#include "frmseparacaocoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "saidavolume.h"
#include "separacao.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "usuario.h"
#include "erroteste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace F = FixturaSeparacao;
namespace A = AcessoTeste;


// Qt Test case for the picking screen: each private slot is one test, run in declaration order,
// and every `xxx_data` slot feeds rows to the slot of the same name. Members used but not declared
// here, such as `m_tela`, `m_banco`, `m_mensagens`, `escanear`, `ultimo`, `inteiro` and
// `abrirTela`, reach the class through the private `TTesteTelaSeparacao<TFrmSeparacaoColetor>`
// base.
class tst_telaseparacao : public QObject, private TTesteTelaSeparacao<TFrmSeparacaoColetor>
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function, so the macro's check covers the
    // whole run.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Qt Test calls `init` before each test function, and again for each data row of a data-driven
    // test, so every row starts from a freshly built database and screen.
    void init();
    // Runs after each test function or data row, even when a comparison failed, so the platform is
    // uninstalled whatever the test left open.
    void cleanup();

    void criacao();
    // Each row added here makes `recusasDoVolume` run once with that row's box, volume, expected
    // message and box-field state.
    void recusasDoVolume_data();
    void recusasDoVolume();
    void separarAteOFimComoSeparado();
    void enderecoErrado();
    void caixaDeixadaERetomada();
    void produtoAntesDoCodigoDaCaixa();
    void caixaSemNumeroRetomadaPelaChave();
    void loteErradoNomeiaOEsperado();
    void enterNaQuantidadeSemDigitacao();
    void etiquetaNoProdutoDaOLote();
    void etiquetaNoCampoDoLote_data();
    void etiquetaNoCampoDoLote();
    void qtdeDoLoteVaziaRecusada();
    void itemNaoGravadoNoUltimoLote();
    void qtdeDoLoteNaoGravadaVolta();
    void loteCortadoEmItemDeEmbalagens_data();
    void loteCortadoEmItemDeEmbalagens();
    void controladoDoDemo();
    void beepForcadoTerminaNaUltimaLeitura();
    void unidadeNaoGravadaContaUmaVez();
    void falhaDepoisDoItemGravado();
    void corteComQuantidadeApagada();
    void contagemAlemDaSolicitadaMantida();
    void f3ComZeroCortaTudo();
    void quantidadeDigitada_data();
    void quantidadeDigitada();
    void f4Corte_data();
    void f4Corte();
    void finalizarConferidoComLotesEspalhados();
    void reiniciarVolume();
    void reiniciadoEmOutroTerminal();
    void volumeExtraPorF9();
    void fecharExigeLogOut();
    void ajusteDeLote();
    void qtdeDaJanelaDeLotes();
    void itemGravadoNumaSoTransacao();
    void volumePeloRotuloUsaOCodigoEncontrado();
    void caixaRetomadaEmUsoNoutroColetor();
    void janelaDeLotesFechaAoSairDoVolume();
    void volumeExtraQueFalhaRefeitoPelaCaixa();

private:
    // Scans the box code, then the volume code, into their fields. The order matters because the
    // volume field is only read once a box is accepted.
    void caixaEVolume(const QString &caixa, const QString &volume);
    // Kept separate because only some tests want the sector to confer while picking; it has to run
    // before `abrirTela`, which is where every caller places it.
    void conferencia();
    // `funcoes` is passed unchanged to `abrirTela`; the cut tests pass `FuncaoCorte` so the
    // screen's user holds it.
    void volumeControlado(const QList<int> &funcoes = {});
    // Volume 40: 3 Soro, every unit scanned; the screen open on it.
    void soroUnidadePorUnidade(const QList<int> &funcoes = {});
    // Its product line: "Separado|QtCorte".
    QStringList soroSeparadoECortado() const
    {
        // Rows come back as fields joined by "|", so a fully scanned, uncut Soro reads "3|0".
        return LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto where cdVolume = 40"));
    }
    // Both units taken, the volume picked.
    void volumeControladoSeparado();
    // Volume 20 (Vitamina, 2 packs of 12) conferred in box 50, its lot
    // window opened with F7.
    void janelaDeLotesDaVitamina();

    // Owned here and installed as the global platform for one test only. It records each played
    // sound in `sons`, which the tests inspect through `last()`.
    std::unique_ptr<TPlataformaTeste> m_plataforma;
};

void tst_telaseparacao::init()
{
    iniciar();
    // Built anew for each test so its `sons` list starts empty and no sound from an earlier test
    // can satisfy a `last()` check.
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // Only the raw pointer is installed; ownership stays with `m_plataforma`, which is why
    // `cleanup` uninstalls before it resets.
    TPlataforma::instalar(m_plataforma.get());
    // The shared picking data is loaded first; the module, profile and user rows below are added
    // on top of it.
    F::montar(*m_banco);
    // Supervisor 9 (password 4321) may cut; operator 8 (1111) may not.
    m_banco->executar(QStringLiteral("insert into tbModulo (cdModulo, nmModulo, Versao) values (3, 'Coletor', '1.0')"));
    A::criarPerfil(*m_banco, 2, QStringLiteral("Supervisor"));
    // The cut function is created and granted to profile 2 alone. Profile 1 gets module 3 but not
    // the cut, and that is why user 8 is refused as an authoriser in `f4Corte`.
    A::criarFuncoes(*m_banco, {TFrmSeparacaoColetor::FuncaoCorte});
    A::concederAoPerfil(*m_banco, 2, {TFrmSeparacaoColetor::FuncaoCorte});
    A::moduloAoPerfil(*m_banco, 1, 3);
    A::moduloAoPerfil(*m_banco, 2, 3);
    // User 9 on profile 2 is the one allowed to authorise a cut; user 8 on profile 1 gets the
    // module but not the cut.
    A::criarUsuario(*m_banco, 9, QStringLiteral("Supervisora"), QStringLiteral("4321"), 2);
    A::criarUsuario(*m_banco, 8, QStringLiteral("Operador"), QStringLiteral("1111"), 1);
    // Volume 10: Dipirona, 10 units (01010101), Soro, 2 packs of 12 (01010102).
    F::volume(*m_banco, 10, 1, 2, {{1001, 10, 1}, {1003, 24, 12}});
}

void tst_telaseparacao::cleanup()
{
    // A box still open cannot be closed by the operator's ways.
    encerrar([](TFrmSeparacaoColetor &t) { return t.Volume() != nullptr; });
    // Uninstalled before the reset so the global platform never points at a destroyed object
    // between tests.
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
}

void tst_telaseparacao::caixaEVolume(const QString &caixa, const QString &volume)
{
    // The box is always scanned first. `recusasDoVolume` relies on this, since its "caixa
    // retirada" row stops after the box.
    escanear(m_tela->EdtCdCaixa, caixa);
    escanear(m_tela->EdtCdVolume, volume);
    // Processes events for 20 ms so the screen's reaction to the volume scan, such as a tab change
    // or focus move, has happened before the caller checks it.
    QTest::qWait(20);
}

// Automatic conference on; sector 3 (address 03010101) confers.
void tst_telaseparacao::conferencia()
{
    // Writes parameter 2, "Ativar Conferência Automática", as "1". It must be called before
    // `abrirTela` so the screen reads it when it opens.
    F::parametro(*m_banco, 2, QStringLiteral("Ativar Conferência Automática"), QStringLiteral("1"));
}

// Checks the freshly opened screen before any scan: its title, a single `aFechar` shortcut, the
// first tab, the F3 label, F4 hidden, and focus on the box field.
void tst_telaseparacao::criacao()
{
    abrirTela();
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("Separação"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->PgcPrincipal->tabText(0), QStringLiteral("Separação"));
    // This is the label without the forced-beep parameter; `beepForcadoTerminaNaUltimaLeitura`
    // sets that parameter and expects "F3 Qtde" instead.
    QCOMPARE(m_tela->LblF3->text(), QStringLiteral("F3 Qtde Separada"));
    QVERIFY(m_tela->LblF4->isHidden());
    // Focus is polled with `QTRY_COMPARE` because it can land after the window is shown, not
    // during `abrirTela`.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
}

void tst_telaseparacao::recusasDoVolume_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("mensagem");
    // True when the refusal also empties the box field. Only the closed-box and removed-box rows
    // do that; the other refusals keep box 50 so that only the volume has to be scanned again.
    QTest::addColumn<bool>("caixaLimpa");
    QTest::addRow("não processado") << "50" << "11" << "Caixa utilizada na separação de Volume(11) não Processado ou não Inicializado(Etiqueta)..." << false;
    QTest::addRow("já separado") << "50" << "12" << "Caixa utilizada na separação de Volume(12) já separado..." << false;
    QTest::addRow("rótulo já separado") << "50" << "9001.3" << "Caixa utilizada na separação de Volume(9001.3) já separado..." << false;
    QTest::addRow("caixa fechada") << "50" << "13" << "Caixa Fechada use o módulo Conferência..." << true;
    QTest::addRow("em outra caixa") << "50" << "14" << "Volume já vinculado à caixa (51)." << false;
    QTest::addRow("não existe") << "50" << "777" << "Código do Volume não encontrado!" << false;
    // An empty volume means only the box is scanned: box 52 is refused before any volume is asked
    // for.
    QTest::addRow("caixa retirada") << "52" << "" << "Caixa(52) não pode ser usada!!!" << true;
}

void tst_telaseparacao::recusasDoVolume()
{
    QFETCH(QString, caixa);
    QFETCH(QString, volume);
    QFETCH(QString, mensagem);
    QFETCH(bool, caixaLimpa);
    F::volume(*m_banco, 11, 2, 1, {{1001, 1, 1}});
    F::volume(*m_banco, 12, 3, 4, {{1001, 1, 1}});
    SaidaTeste::criarVolume(*m_banco, 13, 9001, 4, 2, 0);
    F::volume(*m_banco, 14, 5, 3, {{1001, 1, 1}});
    // Binds box 51 to volume 14 for user 2 before the screen opens, which gives the "em outra
    // caixa" row a box to name in its message.
    auto outra = std::make_unique<TSeparacao>();
    outra->setCdCaixa(51);
    outra->setCdVolume(14);
    outra->setCdUsuario(2);
    outra->Salvar();
    abrirTela();
    escanear(m_tela->EdtCdCaixa, caixa);
    // Rows with no volume stop after the box scan.
    if (!volume.isEmpty())
        escanear(m_tela->EdtCdVolume, volume);
    QTest::qWait(20);
    QCOMPARE(ultimo(), mensagem);
    QCOMPARE(m_tela->EdtCdCaixa->text().isEmpty(), caixaLimpa);
    QVERIFY(m_tela->EdtCdVolume->text().isEmpty());
    // After every kind of refusal no volume is open and the first tab is still shown.
    QVERIFY(!m_tela->Volume());
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // The single binding row is the one made for box 51, so a refusal never writes a binding for
    // the scanned box.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from TbSeparacaoCaixa")), 1);
}

void tst_telaseparacao::separarAteOFimComoSeparado()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    // An accepted volume switches to the item page, whose tab text carries the box and the
    // volume's number.
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    QCOMPARE(m_tela->PgcPrincipal->tabText(1), QStringLiteral("Separando  Cxa.: 50  Vol: 1"));
    QCOMPARE(m_tela->LblCliente->text(), QStringLiteral("Cliente: Farmácia Central"));
    QCOMPARE(m_tela->EdtQtdSolicitada->text(), QStringLiteral("10"));
    QCOMPARE(m_tela->EdtUnid->text(), QStringLiteral("Un"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    // Status 3 is already written when picking starts, before any product is scanned.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 10")), 3);
    // Another product: refused, with its sound.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    // The invalid code is echoed in the message, the wrong-product sound is played and the field
    // is cleared for the next scan.
    QCOMPARE(ultimo(), QStringLiteral("Produto Inválido...(7890000010031)"));
    QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("produtoerrado.wav")));
    QVERIFY(m_tela->EdtCodBarra->text().isEmpty());
    // Without the forced-beep parameter one scan takes the whole requested amount: Dipirona's 10
    // units end as Separado 10.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    // The packs of 12.
    QCOMPARE(m_tela->EdtQtdSolicitada->text(), QStringLiteral("2"));
    // Soro's 24 units at 12 per pack, from `init`, are asked for as 2 in "Cx(12)".
    QCOMPARE(m_tela->EdtUnid->text(), QStringLiteral("Cx(12)"));
    // Emptied so that `last()` below can only be the finish message, whose title is then checked.
    m_mensagens->mostradas.clear();
    // The product code itself is accepted in the barcode field and completes Soro.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1003"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(m_mensagens->mostradas.last().titulo, QStringLiteral("Separação"));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 10")), 4);
    // Separado is in the item's unit (2 packs of Soro) while qtAtendida is in single units (2 × 12
    // = 24). Both lines record user 1.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, Separado, QtCorte, qtAtendida, CdUsuario from tbSaidaVolumeProduto "
                                   "where cdVolume = 10 order by cdProduto")),
             QStringList({QStringLiteral("1001|10|0|10|1"), QStringLiteral("1003|2|0|24|1")}));
    // The finished box binding is left at Status 1 with CdUsuario 0.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario from TbSeparacaoCaixa")), QStringList(QStringLiteral("1|0")));
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->tabSeparacao);
    // After finishing, the screen goes back to waiting for a new box.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
}

void tst_telaseparacao::enderecoErrado()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    // The item page entered without an address goes back to the address.
    m_tela->EdtEndereco->clear();
    // Moving focus to the quantity while the address is empty is what sends the screen back to the
    // address field.
    m_tela->EdtQtdSolicitada->setFocus();
    // The message names the expected address, 01010101, not the one that was scanned.
    escanear(m_tela->EdtEndereco, QStringLiteral("01010102"));
    QCOMPARE(ultimo(), QStringLiteral("Endereço(01010101) Inválido..."));
    escanear(m_tela->EdtEndereco, QStringLiteral("01010101"));
    // The right address leads on to the product scan on the same item page.
    QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
}

void tst_telaseparacao::caixaDeixadaERetomada()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    // The box code leaves the box for later.
    escanear(m_tela->EdtCodBarra, QStringLiteral("50"));
    QVERIFY(!m_tela->Volume());
    // The binding stays open (Status 0) with no user, but it keeps the address reached (101), so
    // picking can resume from there.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario, CdEndereco from TbSeparacaoCaixa")),
             QStringList(QStringLiteral("0|0|101")));
    // The volume's status stays at 3: leaving is not finishing.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 10")), 3);
    // The box alone takes the picker back to the next item.
    escanear(m_tela->EdtCdCaixa, QStringLiteral("50"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    // Resuming by box alone fills the volume field back in from the binding.
    QCOMPARE(m_tela->EdtCdVolume->text(), QStringLiteral("10"));
    // Dipirona was saved before the box was left, so the resumed volume starts at Soro.
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 10")), 4);
}

void tst_telaseparacao::produtoAntesDoCodigoDaCaixa()
{
    // Box 1001 and product 1001: the scan is the product, the box stays.
    m_banco->executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values (1001, 1, 1)"));
    abrirTela();
    caixaEVolume(QStringLiteral("1001"), QStringLiteral("10"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    // The current item is 1001, so this scan is counted as the product and does not leave the box.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1001"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    QVERIFY(m_tela->Volume());
    // The binding for box 1001 is still open after the product scan.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdCaixa, Status from TbSeparacaoCaixa")), QStringList(QStringLiteral("1001|0")));
    // The box code is still the way out.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1001"));
    QVERIFY(!m_tela->Volume());
}

void tst_telaseparacao::caixaSemNumeroRetomadaPelaChave()
{
    abrirTela();
    caixaEVolume(QStringLiteral("0"), QStringLiteral("10"));
    // Box "0" is replaced on screen by a key the screen assigns; that key is read back here and
    // used as the box code from then on.
    const QString chave = m_tela->EdtCdCaixa->text();
    // The key is larger than every box code used in these tests (50 to 52), so it cannot be
    // mistaken for one of them.
    QVERIFY(chave.toLongLong() > 52);
    escanear(m_tela->EdtCodBarra, QStringLiteral("1001"));
    // In the product field the key acts like a box code and leaves the volume.
    escanear(m_tela->EdtCodBarra, chave);
    QVERIFY(!m_tela->Volume());
    escanear(m_tela->EdtCdCaixa, chave);
    QTRY_COMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    // On resuming, the box field keeps the key rather than "0".
    QCOMPARE(m_tela->EdtCdCaixa->text(), chave);
}

void tst_telaseparacao::soroUnidadePorUnidade(const QList<int> &funcoes)
{
    // With parameter 7 set, each scan counts one unit, so Soro's 3 units need 3 scans.
    F::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
    // Volume 40 asks for 3 units of product 1003 with 1 unit per pack.
    F::volume(*m_banco, 40, 2, 2, {{1003, 3, 1}});
    // `funcoes` is passed on so the cut tests can open the screen with `FuncaoCorte`.
    abrirTela(funcoes);
    caixaEVolume(QStringLiteral("50"), QStringLiteral("40"));
}

// Volume 30: two units of the controlled Amoxicilina (lot A1, expiring
// 2027-01-10), one lot scan each; the screen open on it. Labels carry
// GTINs with right check digits: 7890000010023 (Amoxicilina) and
// 7890000010016 (Dipirona).
void tst_telaseparacao::volumeControlado(const QList<int> &funcoes)
{
    // Both GTINs are registered, Amoxicilina's (1002) and Dipirona's (1001), so that a label of
    // the other product is recognised and named in the refusal.
    CatalogoTeste::criarEAN(*m_banco, 5, 1002, QStringLiteral("7890000010023"), 1, false);
    CatalogoTeste::criarEAN(*m_banco, 6, 1001, QStringLiteral("7890000010016"), 1, false);
    conferencia();
    // Parameter 12 is set to "1" for the controlled item.
    F::parametro(*m_banco, 12, QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda"), QStringLiteral("1"));
    // Volume 30 asks for 2 units of product 1002, 1 per pack.
    F::volume(*m_banco, 30, 2, 2, {{1002, 2, 1}});
    abrirTela(funcoes);
    caixaEVolume(QStringLiteral("50"), QStringLiteral("30"));
    // The item needs lot scans; every controlled-item test depends on this.
    QVERIFY(m_tela->BeepLote());
}

// Call after the last unit's scan. It checks the finish message, the product line at 2 picked and
// none cut, and the lot line at 2 units taken.
void tst_telaseparacao::volumeControladoSeparado()
{
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto where cdVolume = 30")),
             QStringList(QStringLiteral("2|0")));
    // The lot line's qtAtendida counts single units scanned against lot A1.
    QCOMPARE(inteiro(QStringLiteral("select qtAtendida from tbSaidaVolumeLote where cdVolume = 30")), 2);
}

void tst_telaseparacao::loteErradoNomeiaOEsperado()
{
    volumeControlado();
    // The count starts at 0; scanning the product alone does not add to it.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // The product scan moves the screen to the lot step and shows the lot it wants.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Lote"));
    QCOMPARE(m_tela->LblLote->text(), QStringLiteral("A1"));
    escanear(m_tela->EdtLote, QStringLiteral("A2"));
    // The refusal names the wanted lot and plays the wrong-product sound; the count stays at 0.
    QCOMPARE(ultimo(), QStringLiteral("Lote(A2) inválido. Por favor, apanhe o lote: A1"));
    QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("produtoerrado.wav")));
    // Lowercase "a1" is counted, so the lot comparison ignores case.
    escanear(m_tela->EdtLote, QStringLiteral("a1"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("ok.wav")));
    // A shifted scanner's "!" is the digit 1.
    escanear(m_tela->EdtLote, QStringLiteral("A!"));
    volumeControladoSeparado();
}

// Enter in the count while it is not open for typing (F3) is no typed 0:
// the product is still to be scanned, nothing is cut.
void tst_telaseparacao::enterNaQuantidadeSemDigitacao()
{
    volumeControlado();
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // Before F3 the count is read-only, so Enter here has no typed value to act on.
    QVERIFY(m_tela->EdtQtde->isReadOnly());
    m_tela->EdtQtde->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    QTest::keyClick(m_tela->EdtQtde, Qt::Key_Return);
    // No message at all: Enter is neither a cut nor a count.
    QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimo()));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Produto"));
    QVERIFY(m_tela->EdtCodBarra->isEnabled());
    QVERIFY(m_tela->EdtCodBarra->text().isEmpty());
    // Nothing was written: both Separado and QtCorte are still 0.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto where cdVolume = 30")),
             QStringList(QStringLiteral("0|0")));
    // The item goes on as usual.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Lote"));
}

void tst_telaseparacao::etiquetaNoProdutoDaOLote()
{
    volumeControlado();
    // Another lot's label is refused whole: still the product step.
    escanear(m_tela->EdtCodBarra, QStringLiteral("(01)07890000010023(10)A2"));
    QCOMPARE(ultimo(), QStringLiteral("Lote(A2) inválido. Por favor, apanhe o lote: A1"));
    QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("produtoerrado.wav")));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Produto"));
    QVERIFY(m_tela->EdtCodBarra->isEnabled());
    QCOMPARE(m_tela->EdtCodBarra->text(), QString());
    // The count stays at 0 after the refused label.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // The right lot counts the first unit; its other expiry is shown.
    escanear(m_tela->EdtCodBarra, QStringLiteral("(01)07890000010023(17)270131(10)A1"));
    QCOMPARE(ultimo(), QStringLiteral("Validade diferente!\rA etiqueta do lote A1 traz a validade 31/01/2027; "
                                      "a cadastrada é 10/01/2027."));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Lote"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->LblApanheLote->text(), QStringLiteral("Apanhe: 1"));
    // Focus moves to the lot field for the next unit.
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtLote);
    // The second unit by the same label, in the lot field.
    escanear(m_tela->EdtLote, QStringLiteral("(01)07890000010023(10)A1"));
    volumeControladoSeparado();
}

void tst_telaseparacao::etiquetaNoCampoDoLote_data()
{
    QTest::addColumn<QString>("lido");
    // Each row is one scan into the lot field after the product step.
    QTest::addColumn<QString>("recusa"); // empty: the unit is counted

    QTest::newRow("etiqueta") << QStringLiteral("(01)07890000010023(10)A1") << QString();
    // The same product and lot fields without parentheses, behind a "]d2" prefix; counted like the
    // row above.
    QTest::newRow("etiqueta sem parênteses") << QStringLiteral("]d2010789000001002310A1") << QString();
    QTest::newRow("lote com Shift") << QStringLiteral("A!") << QString();
    QTest::newRow("etiqueta de outro produto")
        << QStringLiteral("(01)07890000010016(10)A1")
        << QStringLiteral("Produto diferente!\rO código lido é do produto 1001 - Dipirona.");
    QTest::newRow("etiqueta de outro lote") << QStringLiteral("(01)07890000010023(10)A2")
                                            << QStringLiteral("Lote(A2) inválido. Por favor, apanhe o lote: A1");
    // This label has a GTIN and an expiry but no lot field, so the refusal asks for the lot.
    QTest::newRow("etiqueta sem lote") << QStringLiteral("(01)07890000010023(17)270131")
                                       << QStringLiteral("O código lido não traz o lote (10).");
}

void tst_telaseparacao::etiquetaNoCampoDoLote()
{
    QFETCH(QString, lido);
    QFETCH(QString, recusa);
    volumeControlado();
    // Brings the item to the lot step so every row's scan lands in the lot field.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    QCOMPARE(m_tela->PnlBeep->text(), QStringLiteral("Beep o Lote"));
    // Messages are counted first, so an accepted row can prove that no message was shown.
    const int antes = m_mensagens->mostradas.size();
    escanear(m_tela->EdtLote, lido);
    // An empty expected refusal means the unit must be counted (EdtQtde 1, ok sound); otherwise
    // the given message, a count still at 0 and the wrong-product sound.
    if (recusa.isEmpty()) {
        QCOMPARE(m_mensagens->mostradas.size(), antes);
        QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
        QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("ok.wav")));
    } else {
        QCOMPARE(ultimo(), recusa);
        QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
        QVERIFY(m_plataforma->sons.last().endsWith(QStringLiteral("produtoerrado.wav")));
    }
    // Either way the field is empty for the next scan.
    QCOMPARE(m_tela->EdtLote->text(), QString());
}

// The README's row for volume 700003, labels included.
void tst_telaseparacao::controladoDoDemo()
{
    // One database at a time: the fixture's goes first.
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    // Loads the demo data into the new database's session before the screen opens, so the screen
    // reads only the demo rows.
    CarregarDemo(m_banco->sessao());
    abrirTela();
    caixaEVolume(QStringLiteral("100005"), QStringLiteral("700003"));
    QVERIFY(m_tela->LblProduto2->text().startsWith(QStringLiteral("1021 ")));
    // A label in the product field counts the first unit of 1021 at once.
    escanear(m_tela->EdtCodBarra, QStringLiteral("(01)07897337010214(10)CZ25112"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    // The label without parentheses, scanned in the lot field, counts the second unit.
    escanear(m_tela->EdtLote, QStringLiteral("]d201078973370102141727110210CZ25112"));
    // The plain lot is the third unit, which is why 1021 ends with 3 picked.
    escanear(m_tela->EdtLote, QStringLiteral("CZ25112"));
    // Polled because the move to the next item, 1022, may happen after the scan returns.
    QTRY_VERIFY(m_tela->LblProduto2->text().startsWith(QStringLiteral("1022 ")));
    // A plain product code counts nothing on its own; the two lot scans that follow make 1022's 2
    // units.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7896004010229"));
    escanear(m_tela->EdtLote, QStringLiteral("AP26011"));
    escanear(m_tela->EdtLote, QStringLiteral("AP26011"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, Separado from tbSaidaVolumeProduto "
                                           "where cdVolume = 700003 order by cdProduto")),
             QStringList({QStringLiteral("1021|3"), QStringLiteral("1022|2")}));
}

void tst_telaseparacao::qtdeDoLoteVaziaRecusada()
{
    // The screen's user holds `FuncaoCorte`; the test then opens the lot count with F3.
    volumeControlado({TFrmSeparacaoColetor::FuncaoCorte});
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    // F3 pressed in the lot field opens the lot's own count field, EdtQtdLote, not EdtQtde.
    QTest::keyClick(m_tela->EdtLote, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtdLote);
    // Emptied and confirmed: no count, the unit taken stays taken.
    m_tela->EdtQtdLote->clear();
    escanear(m_tela->EdtQtdLote, QString());
    // An empty lot count is refused, and the unit already scanned stays counted (count 1, still 1
    // to take).
    QCOMPARE(ultimo(), QStringLiteral("Qtde de Apanhe inválida."));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->LblApanheLote->text(), QStringLiteral("Apanhe: 1"));
    // The field is selected so that the scanned "2" replaces its text instead of being appended.
    m_tela->EdtQtdLote->selectAll();
    // Typing the whole 2 as the lot's count finishes the item.
    escanear(m_tela->EdtQtdLote, QStringLiteral("2"));
    volumeControladoSeparado();
}

void tst_telaseparacao::loteCortadoEmItemDeEmbalagens_data()
{
    // True makes the test set SeparacaoConf on sector 2 before the volume opens.
    QTest::addColumn<bool>("conferida"); // the sector confers while picking
    QTest::addColumn<QString>("produto"); // Separado|QtCorte|qtAtendida
    QTest::addColumn<int>("lote");        // the lot line's qtAtendida
    // Without sector conference, qtAtendida is 12 on both the product and the lot line, even
    // though 1 unit was cut.
    QTest::newRow("sem conferência") << false << QStringLiteral("11|1|12") << 12;
    // With sector conference, both lines record the 11 units actually scanned.
    QTest::newRow("conferida") << true << QStringLiteral("11|1|11") << 11;
}

// The item's save fails on its last lot scan: the unit is not counted, the
// screen stays on that lot, and the same scan then finishes the item.
void tst_telaseparacao::itemNaoGravadoNoUltimoLote()
{
    volumeControlado();
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    // Refuses only the write that would put Separado at 2, which is the item's completing save.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"), QStringLiteral("NEW.Separado = 2"));
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    // The database's refusal reaches the picker through the message.
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    // The unit whose save failed is not counted: the count stays 1, 1 is still to take, on lot A1.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    QCOMPARE(m_tela->LblApanheLote->text(), QStringLiteral("Apanhe: 1"));
    QCOMPARE(m_tela->LblLote->text(), QStringLiteral("A1"));
    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"));
    // The same lot scan now saves, and the item ends at 2 picked, not 3.
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    volumeControladoSeparado();
}

// F3 types the last lot's whole count and the item's save fails: the lot's
// count is what it was, and scanning its units finishes the item once.
void tst_telaseparacao::qtdeDoLoteNaoGravadaVolta()
{
    volumeControlado({TFrmSeparacaoColetor::FuncaoCorte});
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    // F3 here comes before any lot scan, so the lot count typed next covers both units.
    QTest::keyClick(m_tela->EdtLote, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtdLote);
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"), QStringLiteral("NEW.Separado = 2"));
    m_tela->EdtQtdLote->selectAll();
    // The typed 2 would complete the item, and that save is refused.
    escanear(m_tela->EdtQtdLote, QStringLiteral("2"));
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    // Both the count and the amount left to take show 0, as before the F3.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    QCOMPARE(m_tela->LblApanheLote->text(), QStringLiteral("Apanhe: 0"));
    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"));
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    // Two scans finish the item once: `volumeControladoSeparado` expects 2 picked, not 4.
    escanear(m_tela->EdtLote, QStringLiteral("A1"));
    volumeControladoSeparado();
}

// A controlled item of 12 units in packs of 12: its lot is scanned unit by
// unit, so the item is listed and saved in units; 11 taken, 1 cut.
void tst_telaseparacao::loteCortadoEmItemDeEmbalagens()
{
    QFETCH(bool, conferida);
    QFETCH(QString, produto);
    QFETCH(int, lote);
    if (conferida)
        m_banco->executar(QStringLiteral("update tbEnderecoSetor set SeparacaoConf = 1 where cdEnderecoSetor = 2"));
    conferencia();
    F::parametro(*m_banco, 12, QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda"), QStringLiteral("1"));
    // Volume 30 now asks for 12 units of 1002 in packs of 12.
    F::volume(*m_banco, 30, 2, 2, {{1002, 12, 12}});
    abrirTela({TFrmSeparacaoColetor::FuncaoCorte});
    caixaEVolume(QStringLiteral("50"), QStringLiteral("30"));
    QVERIFY(m_tela->BeepLote());
    QCOMPARE(m_tela->EdtQtdSolicitada->text(), QStringLiteral("12"));
    // A controlled item is shown in single units ("12 Un") where Soro's 24 in packs of 12 were
    // shown as 2 "Cx(12)".
    QCOMPARE(m_tela->EdtUnid->text(), QStringLiteral("Un"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010024"));
    // 11 lot scans, each counting one unit, leaving 1 of the 12 for the cut.
    for (int n = 0; n < 11; ++n)
        escanear(m_tela->EdtLote, QStringLiteral("A1"));
    // F4 offers to cut what is missing: 12 requested − 11 scanned = 1.
    QTest::keyClick(m_tela->EdtLote, Qt::Key_F4);
    QCOMPARE(m_tela->LblCorte->text(), QStringLiteral("Deseja efetivar o corte de  1 Unidades,"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->btnOk);
    // Only the conferred row asks whether to make an extra volume, so only that row queues an
    // answer.
    if (conferida)
        m_mensagens->respostas.enqueue(TResposta::Nao); // no extra volume for the cut unit
    QTest::keyClick(m_tela->btnOk, Qt::Key_Return);
    // Polled until the finish closes the volume on the screen.
    QTRY_VERIFY(!m_tela->Volume());
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida from tbSaidaVolumeProduto where cdVolume = 30")),
             QStringList(produto));
    QCOMPARE(inteiro(QStringLiteral("select qtAtendida from tbSaidaVolumeLote where cdVolume = 30")), lote);
}

void tst_telaseparacao::beepForcadoTerminaNaUltimaLeitura()
{
    F::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
    F::volume(*m_banco, 40, 2, 2, {{1003, 3, 1}});
    abrirTela();
    // With the forced-beep parameter, the F3 label is the short "F3 Qtde".
    QCOMPARE(m_tela->LblF3->text(), QStringLiteral("F3 Qtde"));
    caixaEVolume(QStringLiteral("50"), QStringLiteral("40"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("0"));
    // Two scans of three: each adds 1 to the count and is written at once to QtSeparada, and the
    // volume stays open.
    for (int n = 1; n <= 2; ++n) {
        escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
        QCOMPARE(m_tela->EdtQtde->text(), QString::number(n));
        // Each scan is kept in the work list.
        QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 40")), n);
        QVERIFY(m_tela->Volume());
    }
    // The third scan reaches the 3 requested and finishes.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(soroSeparadoECortado(), QStringList(QStringLiteral("3|0")));
}

// The database refuses the second unit's count: the scan is told, the count
// stays at one, and the same unit scanned again counts once.
void tst_telaseparacao::unidadeNaoGravadaContaUmaVez()
{
    soroUnidadePorUnidade();
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    // Refuses the write that would take QtSeparada from 1 to 2.
    m_banco->recusarAtualizacao(QStringLiteral("TbSeparacaoVolumePrd"), QStringLiteral("NEW.QtSeparada = 2"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("1"));
    // The field is cleared even though the scan was not counted.
    QVERIFY(m_tela->EdtCodBarra->text().isEmpty());
    // The stored count stays at the 1 already saved.
    QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 40")), 1);
    m_banco->aceitarAtualizacao(QStringLiteral("TbSeparacaoVolumePrd"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    // After the refusal is lifted the scan counts once, so the count is 2 and not 3.
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("2"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    // Three counted scans give 3 picked and none cut.
    QCOMPARE(soroSeparadoECortado(), QStringList(QStringLiteral("3|0")));
}

// The last item is saved, then closing the box fails: the screen keeps the
// saved count and shows why the box is still open.
void tst_telaseparacao::falhaDepoisDoItemGravado()
{
    soroUnidadePorUnidade();
    // Refuses the write that closes the box binding (Status 1), so the item's own save goes
    // through first.
    m_banco->recusarAtualizacao(QStringLiteral("TbSeparacaoCaixa"), QStringLiteral("NEW.Status = 1"));
    for (int n = 0; n < 3; ++n)
        escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    // Soro's line is saved at 3 picked although the box close failed.
    QCOMPARE(soroSeparadoECortado(), QStringList(QStringLiteral("3|0")));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("3"));
}

// F3, the count emptied, then F4: the cut is what the held count lacks.
void tst_telaseparacao::corteComQuantidadeApagada()
{
    // The screen's user holds `FuncaoCorte`, so F4 needs no authorising user.
    soroUnidadePorUnidade({TFrmSeparacaoColetor::FuncaoCorte});
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->clear();
    // With the count cleared, the cut is taken from the held count: 3 requested − 1 scanned = 2.
    QTest::keyClick(m_tela->EdtQtde, Qt::Key_F4);
    QCOMPARE(m_tela->LblCorte->text(), QStringLiteral("Deseja efetivar o corte de  2 Unidades?"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->btnOk);
    QTest::keyClick(m_tela->btnOk, Qt::Key_Return);
    QTRY_COMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    // Soro ends with 1 picked and 2 cut.
    QCOMPARE(soroSeparadoECortado(), QStringList(QStringLiteral("1|2")));
}

void tst_telaseparacao::contagemAlemDaSolicitadaMantida()
{
    F::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
    F::volume(*m_banco, 40, 2, 3, {{1003, 3, 1}});
    // A box left with its count already complete in the work list.
    auto s = std::make_unique<TSeparacao>();
    s->setCdCaixa(50);
    s->setCdVolume(40);
    s->setCdEndereco(102);
    s->Salvar();
    TSaidaVolume::GetSeparacaoVolumePrd(40, true);
    // Sets QtSeparada to 3 on every row of the work list: the whole 3 requested are already
    // counted.
    m_banco->executar(QStringLiteral("update TbSeparacaoVolumePrd set QtSeparada = 3"));
    abrirTela();
    escanear(m_tela->EdtCdCaixa, QStringLiteral("50"));
    // Resuming by box shows the stored 3 as the held count.
    QTRY_COMPARE(m_tela->EdtQtde->text(), QStringLiteral("3"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    escanear(m_tela->EdtCodBarra, QStringLiteral("1003"));
    // One more unit would make 4 against 3 requested, so the scan is refused.
    QCOMPARE(ultimo(), QStringLiteral("Quantidade Inválida...\rMaior que Solicitação."));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("3"));
    // The stored count is not raised by the refused scan.
    QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd")), 3);
}

void tst_telaseparacao::f3ComZeroCortaTudo()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    // F3 makes the count editable.
    QVERIFY(!m_tela->EdtQtde->isReadOnly());
    // Above the request, nothing, and a label scanned there by habit (its
    // digits, too many for a count): refused, the held count back, nothing
    // cut.
    for (const QString &recusado : {QStringLiteral("11"), QString(), QStringLiteral("(01)07891058010010(10)L2501A")}) {
        m_tela->EdtQtde->clear();
        escanear(m_tela->EdtQtde, recusado);
        QCOMPARE(ultimo(), QStringLiteral("Quantidade Inválida!!!"));
        QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("10"));
        QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto "
                                               "where cdVolume = 10 and cdProduto = 1001")),
                 QStringList(QStringLiteral("0|0")));
    }
    m_tela->EdtQtde->selectAll();
    // A typed 0 cuts all 10 units and moves on to Soro without asking.
    escanear(m_tela->EdtQtde, QStringLiteral("0"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
    // The cut line reads Separado 0, QtCorte 10, qtAtendida 10 and user 1.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida, CdUsuario from tbSaidaVolumeProduto "
                                   "where cdVolume = 10 and cdProduto = 1001")),
             QStringList(QStringLiteral("0|10|10|1")));
}

void tst_telaseparacao::quantidadeDigitada_data()
{
    // Columns and rows come from the base class helpers; this test reads `texto`, `aceita` and
    // `valor` from them.
    ColunasQuantidade();
    LinhasQuantidade(false, false);
}

void tst_telaseparacao::quantidadeDigitada()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    // The offered count is selected: the scan replaces it.
    QTest::keyClick(m_tela->EdtQtde, Qt::Key_Backspace);
    escanear(m_tela->EdtQtde, texto);
    // A value is only taken when the helper marks it accepted and it does not exceed the 10
    // requested; anything else, such as 11, falls through to the refusal checks.
    if (aceita && valor <= 10) {
        QVERIFY2(m_mensagens->mostradas.isEmpty(), qPrintable(ultimo()));
        // An accepted count makes the field read-only again and returns focus to the product scan.
        QVERIFY(m_tela->EdtQtde->isReadOnly());
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
        return;
    }
    // "1a" is no 1: refused, the held count back and selected, nothing cut.
    QCOMPARE(ultimo(), QStringLiteral("Quantidade Inválida!!!"));
    QCOMPARE(m_tela->EdtQtde->text(), QStringLiteral("10"));
    // The restored count is selected, so the next scan replaces it.
    QCOMPARE(m_tela->EdtQtde->selectedText(), QStringLiteral("10"));
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte from tbSaidaVolumeProduto "
                                           "where cdVolume = 10 and cdProduto = 1001")),
             QStringList(QStringLiteral("0|0")));
}

void tst_telaseparacao::f4Corte_data()
{
    QTest::addColumn<QList<int>>("funcoes");
    // Written as parameter 8, "Liberar Corte na Separação".
    QTest::addColumn<QString>("liberarCorte");
    // True when the cut needs a supervisor on the authorisation tab.
    QTest::addColumn<bool>("autorizacao");
    // The answer queued for the extra-volume question: only the row whose operator holds the
    // function answers Sim.
    QTest::addColumn<bool>("volumeExtra");
    QTest::addRow("supervisor autoriza") << QList<int>{} << "0" << true << false;
    QTest::addRow("operador com a função") << QList<int>{TFrmSeparacaoColetor::FuncaoCorte} << "0" << false << true;
    QTest::addRow("corte liberado") << QList<int>{} << "1" << false << false;
}

void tst_telaseparacao::f4Corte()
{
    QFETCH(QList<int>, funcoes);
    QFETCH(QString, liberarCorte);
    QFETCH(bool, autorizacao);
    QFETCH(bool, volumeExtra);
    conferencia();
    // With forced beep, each of the three scans below counts one unit.
    F::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
    F::parametro(*m_banco, 8, QStringLiteral("Liberar Corte na Separação"), liberarCorte);
    // Vitamina, 10 units from lots V1 (6) and V2 (4).
    SaidaTeste::criarVolume(*m_banco, 20, 9001, 2, 2);
    SaidaTeste::produtoVolume(*m_banco, 20, 1004, 10, 10);
    SaidaTeste::loteVolume(*m_banco, 20, 5, 4, 104, 6, 6);
    SaidaTeste::loteVolume(*m_banco, 20, 6, 4, 104, 4, 4);
    CatalogoTeste::reserva(*m_banco, 4, 104, 5, 6, 1, 20);
    CatalogoTeste::reserva(*m_banco, 4, 104, 6, 4, 1, 20);
    abrirTela(funcoes);
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    QVERIFY(m_tela->AtivaConferencia());
    QVERIFY(m_tela->LblF4->isVisible());
    // Three units scanned out of the 10 requested.
    for (int n = 0; n < 3; ++n)
        escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010048"));
    // Leaving the box mid-item is refused, the box code gone from the field.
    escanear(m_tela->EdtCodBarra, QStringLiteral("50"));
    // A box scan while an item is half picked is refused, and the field is cleared.
    QCOMPARE(ultimo(), QStringLiteral("Finalize a separação do Item antes do LogOff"));
    QVERIFY(m_tela->EdtCodBarra->text().isEmpty());
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F4);
    QVERIFY(m_tela->PanelF4->isVisible());
    // The offered cut is 10 requested − 3 scanned = 7.
    QCOMPARE(m_tela->LblCorte->text(), QStringLiteral("Deseja efetivar o corte de  7 Unidades?"));
    // The item page is disabled while the cut panel is shown.
    QVERIFY(!m_tela->TabConferencia->isEnabled());
    // "Não" first: back to the scan.
    QTest::mouseClick(m_tela->btnCancelar, Qt::LeftButton);
    QVERIFY(m_tela->PanelF4->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodBarra);
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F4);
    // Queued before confirming, so the extra-volume question finds its answer whichever branch
    // runs.
    m_mensagens->respostas.enqueue(volumeExtra ? TResposta::Sim : TResposta::Nao);
    if (autorizacao) {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->btnOk);
        QTest::keyClick(m_tela->btnOk, Qt::Key_Return);
        QCOMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabAutorizacao);
        QCOMPARE(m_tela->PgcPrincipal->tabText(2), QStringLiteral("Autorizar Corte"));
        // User 8 is on profile 1, which lacks the cut function, so it is refused and focus goes
        // back to the user field.
        escanear(m_tela->edtCdUsuarioAut, QStringLiteral("8"));
        escanear(m_tela->edtSenhaAut, QStringLiteral("1111"));
        QTest::keyClick(m_tela->BtnAutorizar, Qt::Key_Return);
        QCOMPARE(ultimo(), QStringLiteral("Você não pode autorizar esta operação!"));
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->edtCdUsuarioAut);
        // User 9 is on profile 2, which holds the cut, so the cut goes through.
        escanear(m_tela->edtCdUsuarioAut, QStringLiteral("9"));
        escanear(m_tela->edtSenhaAut, QStringLiteral("4321"));
        QTest::keyClick(m_tela->BtnAutorizar, Qt::Key_Return);
    } else {
        QTRY_COMPARE(QApplication::focusWidget(), m_tela->btnOk);
        QTest::keyClick(m_tela->btnOk, Qt::Key_Return);
    }
    // A finish with a cut shows "Processo Finalizado.", where the uncut finishes in other tests
    // show "Processo Concluído.".
    QTRY_COMPARE(ultimo(), QStringLiteral("Processo Finalizado."));
    // The cut volume ends at status 6.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 20")), 6);
    // With an extra volume the 7 cut units leave volume 20, so its QtCorte is 0; otherwise they
    // stay recorded as 7 cut.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida from tbSaidaVolumeProduto where cdVolume = 20")),
             QStringList(volumeExtra ? QStringLiteral("3|0|3") : QStringLiteral("3|7|3")));
    // The 3 units picked come from the lot that expires first; an extra
    // volume takes what was cut.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtSolicitada, qtAtendida from tbSaidaVolumeLote where cdVolume = 20 "
                                   "order by cdLote")),
             volumeExtra ? QStringList({QStringLiteral("5|3|3"), QStringLiteral("6|0|0")})
                         : QStringList({QStringLiteral("5|6|3"), QStringLiteral("6|4|0")}));
    // The extra volume, 21, asks for what was cut: 6 − 3 = 3 from lot 5 and all 4 of lot 6, which
    // makes 7.
    if (volumeExtra)
        QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtSolicitada from tbSaidaVolumeLote where cdVolume = 21 order by cdLote")),
                 QStringList({QStringLiteral("5|3"), QStringLiteral("6|4")}));
    // Only lot 5's 3 picked units stay reserved for volume 20; lot 6 no longer appears.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtReservada from tbEstoqueReserva where cdRegistro = 20")),
             QStringList(QStringLiteral("5|3")));
    // Every row writes exactly one error record for volume 20.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao where cdVolume = 20")), 1);
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume where cdSaida = 9001 and cdVolume > 20")),
             volumeExtra ? 1 : 0);
    if (volumeExtra)
        QVERIFY(m_mensagens->mostradas.at(m_mensagens->mostradas.size() - 2).texto.startsWith(QStringLiteral("Novo Volume: ")));
}

void tst_telaseparacao::finalizarConferidoComLotesEspalhados()
{
    conferencia();
    SaidaTeste::criarVolume(*m_banco, 20, 9001, 2, 2);
    SaidaTeste::produtoVolume(*m_banco, 20, 1004, 10, 10);
    SaidaTeste::loteVolume(*m_banco, 20, 6, 4, 104, 4, 4);
    SaidaTeste::loteVolume(*m_banco, 20, 5, 4, 104, 6, 6);
    abrirTela({TFrmSeparacaoColetor::FuncaoCorte});
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    // Two lot records are listed for the item, and the first one shown is V1.
    QCOMPARE(m_tela->CdsVolumeLote->recordCount(), 2);
    QCOMPARE(m_tela->CdsVolumeLote->value(0, u"Lote").toString(), QStringLiteral("V1"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // 8 of the 10 units are typed, leaving 2 to be cut at the finish.
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    // Answers No to the extra-volume question asked on finishing.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    // The product code completes the item, and since it is the last one the volume finishes with
    // the cut.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1004"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Finalizado."));
    QCOMPARE(m_mensagens->mostradas.at(m_mensagens->mostradas.size() - 2).texto, QStringLiteral("Deseja Gerar Volume Extra?"));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 20")), 6);
    // The 8 units are split across the lots: lot 5 gets its full 6 and lot 6 the remaining 2.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtAtendida from tbSaidaVolumeLote where cdVolume = 20 order by cdLote")),
             QStringList({QStringLiteral("5|6"), QStringLiteral("6|2")}));
    // The box used is recorded on the volume.
    QCOMPARE(inteiro(QStringLiteral("select cdCaixa from tbSaidaVolume where cdVolume = 20")), 50);
}

void tst_telaseparacao::reiniciarVolume()
{
    conferencia();
    F::volume(*m_banco, 20, 2, 2, {{1004, 4, 1}});
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    // Answers Sim to the restart question that F6 asks.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F6);
    QCOMPARE(m_mensagens->mostradas.last().texto, QStringLiteral("Deseja reinciar o Volume?"));
    QVERIFY(!m_tela->Volume());
    // Restarting removes the box binding and puts box 50 back at status 1.
    QCOMPARE(inteiro(QStringLiteral("select count(*) from TbSeparacaoCaixa")), 0);
    QCOMPARE(inteiro(QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = 50")), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
}

void tst_telaseparacao::reiniciadoEmOutroTerminal()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    // Cancels the picking through the domain object while the screen still holds the volume, as
    // another terminal would.
    TSaidaVolume::PegarVolume(QStringLiteral("10"))->CancelarSeparacao();
    escanear(m_tela->EdtCodBarra, QStringLiteral("50"));
    // The box scan finds no binding, reports it, and drops the volume from the screen.
    QVERIFY(ultimo().startsWith(QStringLiteral("Separação da Caixa(50) não encontrada")));
    QVERIFY(!m_tela->Volume());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
}

void tst_telaseparacao::volumeExtraPorF9()
{
    conferencia();
    F::parametro(*m_banco, 7, QStringLiteral("Forçar Beepagem de Produto Individual"), QStringLiteral("1"));
    // Sector 1 is set to confer while picking.
    m_banco->executar(QStringLiteral("update tbEnderecoSetor set SeparacaoConf = 1 where cdEnderecoSetor = 1"));
    F::volume(*m_banco, 20, 2, 2, {{1001, 1, 1}, {1004, 4, 1}});
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    // Dipirona's single unit is picked; the screen moves on to Vitamina.
    escanear(m_tela->EdtCodBarra, QStringLiteral("1001"));
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1004 Vitamina"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // F9, answered Sim, splits what is left into a new volume and finishes the current one.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F9);
    QCOMPARE(ultimo(), QStringLiteral("Novo Volume: 21"));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 20")), 6);
    // Vitamina (1004) moves to volume 21; volume 20 keeps only the picked Dipirona. The volume 10
    // lines are the ones from `init`.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdProduto from tbSaidaVolumeProduto order by cdVolume, cdProduto")),
             QStringList({QStringLiteral("10|1001"), QStringLiteral("10|1003"), QStringLiteral("20|1001"),
                          QStringLiteral("21|1004")}));
    // The binding is closed (Status 1) and keeps the last address, 104.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario, CdEndereco from TbSeparacaoCaixa")),
             QStringList(QStringLiteral("1|0|104")));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCdCaixa);
}

void tst_telaseparacao::fecharExigeLogOut()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    m_tela->close();
    // The close request is refused while a volume is open, and the window stays visible.
    QVERIFY(m_tela->isVisible());
    QCOMPARE(ultimo(), QStringLiteral("Efetue o LogOut da Caixa."));
}

void tst_telaseparacao::janelaDeLotesDaVitamina()
{
    conferencia();
    // Vitamina in packs of 12: V1 has stock, V2 has none.
    F::volume(*m_banco, 20, 2, 2, {{1004, 24, 12}});
    CatalogoTeste::estoqueProducao(*m_banco, 104, 5, 40);
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    // F7 opens the lot adjustment window for the current item.
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F7);
}

void tst_telaseparacao::ajusteDeLote()
{
    janelaDeLotesDaVitamina();
    // The screen hands out its open lot window, or null once it is gone.
    TFrmAjusteLoteConfColetor *janela = m_tela->AjusteLote();
    QVERIFY(janela);
    QTRY_VERIFY(janela->isVisible());
    QCOMPARE(janela->windowTitle(), QStringLiteral("Ajuste/Substituição de Lotes "));
    QCOMPARE(janela->EdtCdProduto->text(), QStringLiteral("1004"));
    QCOMPARE(janela->LblProduto->text(), QStringLiteral("1004 Vitamina"));
    QCOMPARE(janela->EdtEmbalagem->text(), QStringLiteral("Cx(12)"));
    QCOMPARE(janela->EdtQtdeProd->text(), QStringLiteral("24"));
    // V2 has no stock, so only after ticking `chkLoteZerado` does the lot list grow from 2 to 3
    // entries.
    QCOMPARE(janela->CbLote->count(), 2);
    QCOMPARE(janela->CbLote->currentText(), QStringLiteral("V1"));
    janela->chkLoteZerado->setChecked(true);
    QCOMPARE(janela->CbLote->count(), 3);
    // The current text is set again after ticking, so V1 is the lot that gets edited.
    janela->CbLote->setCurrentText(QStringLiteral("V1"));

    QTRY_VERIFY(janela->isActiveWindow());
    janela->EdtQtdeLote->setFocus();
    // 13 is not a whole number of packs of 12, so it is refused.
    escanear(janela->EdtQtdeLote, QStringLiteral("13"));
    QCOMPARE(ultimo(), QStringLiteral("\r\nA quantidade do lote não pode ser fração da Embalagem."));
    janela->EdtQtdeLote->clear();
    escanear(janela->EdtQtdeLote, QStringLiteral("12"));
    // The lot already in the split gets the new quantity.
    QCOMPARE(janela->CdsVolumeLotes->recordCount(), 1);
    QCOMPARE(janela->CdsVolumeLotes->value(0, u"QtSolicitada").toLongLong(), 12);
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::mouseClick(janela->BtnSalvarLotes, Qt::LeftButton);
    // The lines now total 12 against 24 requested, so the save is refused and the database keeps
    // 24.
    QCOMPARE(ultimo(), QStringLiteral("Quantidade de lotes diferente da solicitada!"));
    QCOMPARE(inteiro(QStringLiteral("select qtSolicitada from tbSaidaVolumeLote where cdVolume = 20")), 24);
    // Only the buttons close it.
    janela->close();
    QVERIFY(janela->isVisible());

    janela->CbLote->setCurrentText(QStringLiteral("V2"));
    janela->EdtQtdeLote->setFocus();
    // A V2 line of 12 is added, so the lines total 12 + 12 = 24.
    escanear(janela->EdtQtdeLote, QStringLiteral("12"));
    QCOMPARE(janela->CdsVolumeLotes->recordCount(), 2);
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::mouseClick(janela->BtnSalvarLotes, Qt::LeftButton);
    // Now the total matches, so the save succeeds and the window closes itself.
    QCOMPARE(ultimo(), QStringLiteral("Lotes alterado com sucesso!"));
    QTRY_VERIFY(!m_tela->AjusteLote());
    // Both lot lines are written with 12 requested and 12 taken, at address 104.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida from tbSaidaVolumeLote "
                                   "where cdVolume = 20 order by cdLote")),
             QStringList({QStringLiteral("5|4|104|12|12"), QStringLiteral("6|4|104|12|12")}));
    // The reservations follow the new split: 12 on each lot.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtReservada from tbEstoqueReserva where cdRegistro = 20 order by cdLote")),
             QStringList({QStringLiteral("5|12"), QStringLiteral("6|12")}));
    // The picking screen shows the new lots of its item.
    QTRY_COMPARE(m_tela->CdsVolumeLote->recordCount(), 2);
}

// The lot window's count: an empty one is left without a word (the lot is
// chosen again first); a label scanned into it is refused whole, selected.
void tst_telaseparacao::qtdeDaJanelaDeLotes()
{
    janelaDeLotesDaVitamina();
    TFrmAjusteLoteConfColetor *janela = m_tela->AjusteLote();
    QVERIFY(janela);
    QTRY_VERIFY(janela->isActiveWindow());
    // The lot combo box has focus first; the `static_cast` makes both sides of the comparison
    // `QWidget *`.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(janela->CbLote));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(janela->EdtQtdeLote));
    const auto antes = m_mensagens->mostradas.size();
    // Leaving the empty count backwards shows no message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(m_mensagens->mostradas.size(), antes);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(janela->CbLote));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // "12A" is not a number: refused.
    escanear(janela->EdtQtdeLote, QStringLiteral("12A"));
    QCOMPARE(ultimo(), QStringLiteral("Quantidade inválida..."));
    QCOMPARE(janela->CdsVolumeLotes->recordCount(), 1);
    // The split is unchanged, still one line of 24.
    QCOMPARE(janela->CdsVolumeLotes->value(0, u"QtSolicitada").toLongLong(), 24);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(janela->EdtQtdeLote));
    // The refused text is left selected so the next scan replaces it.
    QCOMPARE(janela->EdtQtdeLote->selectedText(), QStringLiteral("12A"));
}

// The item's writes are one transaction: when its last write (the binding's
// address) fails, neither the work list nor the product line keep anything.
void tst_telaseparacao::itemGravadoNumaSoTransacao()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    // Refuses only the write that changes the binding's address, the last write of the item.
    m_banco->recusarAtualizacao(QStringLiteral("TbSeparacaoCaixa"), QStringLiteral("NEW.CdEndereco <> OLD.CdEndereco"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    QVERIFY2(ultimo().contains(MsgAtualizacaoRecusada), qPrintable(ultimo()));
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, COALESCE(CdUsuario, -1) from tbSaidaVolumeProduto "
                                           "where cdVolume = 10 and cdProduto = 1001")),
             QStringList{"0|0|-1"});
    QCOMPARE(inteiro(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 10 and CdProduto = 1001")), 0);
    // The binding's address is still 0.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdEndereco from TbSeparacaoCaixa")), QStringList{"0"});
    // Still on the item: once the write goes through, it is picked.
    m_banco->aceitarAtualizacao(QStringLiteral("TbSeparacaoCaixa"));
    // The screen stays on Dipirona, so the same scan can be repeated.
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1001 Dipirona"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, CdUsuario from tbSaidaVolumeProduto "
                                           "where cdVolume = 10 and cdProduto = 1001")),
             QStringList{"10|1"});
    QCOMPARE(m_tela->LblProduto2->text(), QStringLiteral("1003 Soro"));
}

// A volume read by its order and number ("9001.1") is picked under the code
// the lookup found: binding, lots and writes all of volume 10.
void tst_telaseparacao::volumePeloRotuloUsaOCodigoEncontrado()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("9001.1"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    // The binding records volume 10, not the scanned text.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdCaixa, CdVolume, Status from TbSeparacaoCaixa")), QStringList{"50|10|0"});
    QCOMPARE(m_tela->CdsVolumeLote->recordCount(), 1);
    // The lot list shows the lots of the current item: L1 for Dipirona, then S1 once Soro is the
    // current item.
    QCOMPARE(m_tela->CdsVolumeLote->value(0, u"Lote").toString(), QStringLiteral("L1"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    QCOMPARE(m_tela->CdsVolumeLote->value(0, u"Lote").toString(), QStringLiteral("S1"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, Separado, CdUsuario from tbSaidaVolumeProduto "
                                           "where cdVolume = 10 order by cdProduto")),
             QStringList({QStringLiteral("1001|10|1"), QStringLiteral("1003|2|1")}));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 10")), 4);
}

// A box left for later is taken by the picker who resumes it; on another
// terminal, another picker scanning it is told who holds it.
void tst_telaseparacao::caixaRetomadaEmUsoNoutroColetor()
{
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("10"));
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010017"));
    // Leaving releases the box: the binding's user goes back to 0.
    escanear(m_tela->EdtCodBarra, QStringLiteral("50"));
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdUsuario from TbSeparacaoCaixa")), QStringList{"0"});
    escanear(m_tela->EdtCdCaixa, QStringLiteral("50"));
    QTRY_COMPARE(m_tela->PgcPrincipal->currentWidget(), m_tela->TabConferencia);
    // Held by this picker in the database, not only on this screen.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdUsuario, NrPosse from TbSeparacaoCaixa")), QStringList{"1|1"});

    // Bruno's terminal: refused while Ana holds it, nothing changed.
    auto outra = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    // A second separation object for box 50 cannot take it for user 2 while user 1 holds it; the
    // error names user 1.
    QCOMPARE(MensagemDeErro([&] { outra->Assumir(2); }), QStringLiteral("Caixa(50) em uso pelo Operador: 1"));
    // The refused takeover changes neither the user nor NrPosse.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdUsuario, NrPosse from TbSeparacaoCaixa")), QStringList{"1|1"});
    // The resumed picker can still finish the volume.
    escanear(m_tela->EdtCodBarra, QStringLiteral("7890000010031"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Concluído."));
}

// The lot window belongs to the volume open on the screen: leaving the box
// closes it.
void tst_telaseparacao::janelaDeLotesFechaAoSairDoVolume()
{
    conferencia();
    F::volume(*m_banco, 20, 2, 2, {{1004, 24, 12}});
    abrirTela();
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F7);
    // `QPointer` becomes null when the window is destroyed, which is how the check below detects
    // that it closed.
    QPointer<TFrmAjusteLoteConfColetor> janela = m_tela->AjusteLote();
    QVERIFY(janela);
    QTRY_VERIFY(janela->isVisible());
    // The picking screen is made active again so the box scan goes to its field and not to the lot
    // window.
    m_tela->activateWindow();
    QTRY_VERIFY(m_tela->isActiveWindow());
    escanear(m_tela->EdtCodBarra, QStringLiteral("50"));
    QVERIFY(!m_tela->Volume());
    // Polled until the lot window is destroyed.
    QTRY_VERIFY(!janela);
    // Closing the window this way does not touch the lot split: still one line of 24.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtSolicitada from tbSaidaVolumeLote where cdVolume = 20")),
             QStringList{"5|24"});
}

// The extra volume is made with the finish: when it fails, nothing is
// finished, the picker is told, and scanning the box again makes it.
void tst_telaseparacao::volumeExtraQueFalhaRefeitoPelaCaixa()
{
    conferencia();
    SaidaTeste::criarVolume(*m_banco, 20, 9001, 2, 2);
    SaidaTeste::produtoVolume(*m_banco, 20, 1004, 10, 10);
    // A single lot holding all 10 units.
    SaidaTeste::loteVolume(*m_banco, 20, 5, 4, 104, 10, 10);
    abrirTela({TFrmSeparacaoColetor::FuncaoCorte});
    caixaEVolume(QStringLiteral("50"), QStringLiteral("20"));
    QTest::keyClick(m_tela->EdtCodBarra, Qt::Key_F3);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtQtde);
    m_tela->EdtQtde->selectAll();
    // 8 of the 10 units are typed, leaving 2 to be cut.
    escanear(m_tela->EdtQtde, QStringLiteral("8"));
    // The cut leaving the volume is refused once.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"), QStringLiteral("NEW.QtCorte = 0 AND OLD.QtCorte > 0"));
    // Answers Sim to the extra-volume question at the finish.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    escanear(m_tela->EdtCodBarra, QStringLiteral("1004"));
    QVERIFY2(ultimo().startsWith(QStringLiteral("Volume Extra não gerado: ")), qPrintable(ultimo()));
    QVERIFY2(ultimo().endsWith(QStringLiteral("Bipe a caixa para tentar novamente.")), qPrintable(ultimo()));
    // Nothing is finished: the volume stays at status 3, the binding stays open, no new volume
    // exists and the volume stays on the screen.
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 20")), 3);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status from TbSeparacaoCaixa")), QStringList{"0"});
    QCOMPARE(inteiro(QStringLiteral("select count(*) from tbSaidaVolume where cdVolume > 20")), 0);
    QVERIFY(m_tela->Volume());

    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeProduto"));
    // A second Sim for the question asked when the box is scanned again.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QWidget *campo = QApplication::focusWidget();
    // After the failure, focus is in either the product field or the address field; the box scan
    // works from both.
    QVERIFY(campo == m_tela->EdtCodBarra || campo == m_tela->EdtEndereco);
    escanear(campo, QStringLiteral("50"));
    QCOMPARE(ultimo(), QStringLiteral("Processo Finalizado."));
    // The extra volume is made this time; the message before the finish announces it.
    QCOMPARE(m_mensagens->mostradas.at(m_mensagens->mostradas.size() - 2).texto, QStringLiteral("Novo Volume: 21"));
    QCOMPARE(inteiro(QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 20")), 6);
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, qtSolicitada from tbSaidaVolumeProduto where cdVolume = 21")),
             QStringList{"1004|2"});
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status from TbSeparacaoCaixa")), QStringList{"1"});
}

// Expands to a `main` that creates the `QApplication` and runs every private slot of
// `tst_telaseparacao`.
QTEST_MAIN(tst_telaseparacao)
#include "tst_telaseparacao.moc"
