// The load conference and loading screen, driven as a scanner does, with
// its order and volume windows.
#include "bancoteste.h"
#include "carga.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmcargaconferircoletor.h"
#include "frmcargaconferircoletorsaida.h"
#include "frmcargaconferircoletorvolume.h"
#include "frmconferidocoletor.h"
#include "frmerrocoletor.h"
#include "gridmodel.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "saidateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Drives the load-checking screen TfrmCargaConferirColetor through Qt Test, in both its conference
// and loading modes, by typing scans into its line edits and then checking the grid, the client
// combo, the focus and the database rows that result. Each test calls abrir, which builds fresh
// fakes for the main window, messages, platform, dialogs and database, seeds them through montar
// and opens the form. cleanup tears these down in reverse order so that no top-level widget or
// installed platform outlives a test. Dialogs the form raises are answered by scripts queued on
// m_dialogos, which esperarErro and esperarErroELer build for the error window, while message
// boxes take answers queued on m_mensagens. The metatype declaration lets TTipoOperacao travel
// through the data-driven columns and QFETCH.
Q_DECLARE_METATYPE(TTipoOperacao)

namespace C = CatalogoTeste;
namespace S = SaidaTeste;

namespace {
// The loads of SaidaTeste::criarCargas; volume 1021 holds Dipirona (lot L1,
// 10 attended) and Amoxicilina (none attended).
void montar(TBancoTeste &banco)
{
    // Catalogue base first: addresses 101 and 102 are created before the products placed at them,
    // and product 1001 before its lot 1.
    C::criarBase(banco);
    C::criarEndereco(banco, 101, QStringLiteral("01010101"), 1, 1);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 101);
    C::criarEndereco(banco, 102, QStringLiteral("01010102"), 1, 1);
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"), 1, 102);
    C::criarLote(banco, 1, 1001, QStringLiteral("L1"));
    // The SaidaTeste base and loads come after the catalogue, since the volume rows below name
    // products 1001 and 1002 and lot 1.
    S::criarBase(banco);
    S::criarCargas(banco);
    // The volume window in janelasDaSaidaEDoVolume lists only 1001|Dipirona|10 for this volume, so
    // the Amoxicilina line, with nothing attended, does not appear there.
    S::produtoVolume(banco, 1021, 1001, 12, 10);
    S::produtoVolume(banco, 1021, 1002, 5, 0);
    S::loteVolume(banco, 1021, 1, 5, 0, 10, 10);
    // Value '1' allows typing on the collector; semDigitacaoSoDigitos sets it to '0' to check that
    // the volume edit then keeps only digits.
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                                  "values (4, 'expPermitirDigitacaoColetor', '1')"));
}

// Flattens the grid model into one string per row, with cells joined by '|', e.g. "102|2|1" for a
// three-column row. An empty model gives an empty list, which compares equal to an empty
// QStringList.
QStringList linhas(const TGridModel *modelo)
{
    QStringList r;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        QStringList v;
        for (int c = 0; c < modelo->columnCount(); ++c)
            v.append(modelo->data(modelo->index(i, c)).toString());
        r.append(v.join(QLatin1Char('|')));
    }
    return r;
}

// Reads the background of column 0 only, so a row's colour is judged by its first cell. A missing
// role yields a default QBrush, whose colour is black, so a white row must be painted white by the
// model.
QColor fundo(const TGridModel *modelo, int linha)
{
    return modelo->data(modelo->index(linha, 0), Qt::BackgroundRole).value<QBrush>().color();
}

// Row colours the tests expect: Amarelo for a partly scanned order and Verde for a complete one.
// In conferenciaClienteAClienteEFinalizacao, row 102|2|1 is yellow and turns green after the
// second volume.
const QColor Verde(0x35, 0xFF, 0x35);
const QColor Amarelo(0xFF, 0xFF, 0x51);
} // namespace

class tst_telacarga : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; the default locale set here applies to every form the tests
    // create afterwards.
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanup();

    void criacao_data();
    void criacao();
    void portaDeCadaModo_data();
    void portaDeCadaModo();
    void cargaSemSaidas();
    void conferenciaClienteAClienteEFinalizacao();
    void volumeRecusadoNaJanelaDeErro_data();
    void volumeRecusadoNaJanelaDeErro();
    void carregamentoSegueParaOProximoCliente();
    void cancelarCarregamentoPedePermissao_data();
    void cancelarCarregamentoPedePermissao();
    void cancelarConferenciaENovo();
    void leituraDuranteOFlashNaoSePerde();
    void leituraNaJanelaDeErroNaoSePerde();
    void semDigitacaoSoDigitos();
    void janelasDaSaidaEDoVolume();
    void fechaComCargaAberta();

private:
    // The default grants both 35 and 36, the codes criacao pairs with conference and loading, so
    // either mode passes its access check.
    void abrir(TTipoOperacao tipo, const QList<int> &funcoes = {35, 36});
    // The scripted error window: records its message.
    void esperarErro();
    // The scripted error window with the scanner going on: a hand's Enter
    // (which must leave it up), then the next scan typed into it.
    void esperarErroELer(const QString &leitura);

    // Owned fakes, rebuilt by abrir and released by cleanup. m_tela is a raw pointer because the
    // form goes away by itself once closed, as fechaComCargaAberta checks through a QPointer.
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    TfrmCargaConferirColetor *m_tela = nullptr;
    // Text of each error window the scripts met, in order. A dialog that is not TfrmErroColetor is
    // recorded as '?' plus its title, so an unexpected window shows up in the comparison.
    QStringList m_erros;
};

// Order matters: the user is set on the main window before the form exists, and the database is
// seeded before CriarForm, so whatever the form reads on creation already sees the test rows.
void tst_telacarga::abrir(TTipoOperacao tipo, const QList<int> &funcoes)
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana Operadora"), funcoes);
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    TPlataforma::instalar(m_plataforma.get());
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
    m_tela = TfrmCargaConferirColetor::CriarForm(nullptr, tipo);
    // QTRY_COMPARE spins the event loop until focus arrives, because focus reaches edtCodigoCarga
    // only after the window is shown and activated.
    QVERIFY(MostrarAtiva(*m_tela));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
}

void tst_telacarga::esperarErro()
{
    // Queued, not run now: the dialog fake takes the next script when the form opens a dialog. It
    // must therefore be enqueued before the scan that raises the error.
    m_dialogos->roteiros.enqueue([this](QDialog &d) {
        auto *erro = qobject_cast<TfrmErroColetor *>(&d);
        m_erros.append(erro ? erro->edtErro->toPlainText() : QStringLiteral("?") + d.windowTitle());
        // Accepting closes the window as the operator's confirmation would, and the returned code
        // is what the dialog's exec() yields to the form.
        d.accept();
        return int(QDialog::Accepted);
    });
}

void tst_telacarga::esperarErroELer(const QString &leitura)
{
    // leitura is captured by value because the lambda runs later, when the error window is raised,
    // long after this method has returned.
    m_dialogos->roteiros.enqueue([this, leitura](QDialog &d) {
        auto *erro = qobject_cast<TfrmErroColetor *>(&d);
        m_erros.append(erro ? erro->edtErro->toPlainText() : QStringLiteral("?") + d.windowTitle());
        // Any other dialog is declined untouched, leaving only its '?' entry in m_erros.
        if (!erro)
            return int(QDialog::Rejected);
        // One Enter on whatever has focus imitates a hand on the keyboard. The window must stay
        // up; if it closed, the extra entry makes the m_erros comparison fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (!d.isVisible())
            m_erros.append(QStringLiteral("fechada por um Enter"));
        // The next scan goes into the error window's own text box, as a scanner types into
        // whatever is focused, and the form must still pick it up as a volume reading.
        EscanearNoFoco(erro->edtErro, leitura);
        // If the scan closed the window, its own result is returned; if the window is still up,
        // Rejected is returned, as if the operator closed it.
        return d.isVisible() ? int(QDialog::Rejected) : d.result();
    });
}

void tst_telacarga::cleanup()
{
    // The form is closed, not deleted, since it removes itself. QTRY_VERIFY waits until every
    // top-level widget, dialogs included, is gone before the fakes are freed.
    if (m_tela)
        m_tela->close();
    m_tela = nullptr;
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    m_dialogos.reset();
    // The platform is uninstalled before its fake is reset, so no global pointer is left aimed at
    // freed memory.
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
    m_erros.clear();
}

void tst_telacarga::criacao_data()
{
    QTest::addColumn<TTipoOperacao>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("cor");
    QTest::addColumn<int>("funcao");
    // Each mode pairs a title, a label text, a colour word expected in the label's style sheet,
    // and its function code.
    QTest::addRow("conferência") << TTipoOperacao::toConferencia << "Conferir Carga" << "Conferência" << "green" << 35;
    QTest::addRow("carregamento") << TTipoOperacao::toCarregamento << "Carregar Carga" << "Carregamento" << "red" << 36;
}

void tst_telacarga::criacao()
{
    QFETCH(TTipoOperacao, tipo);
    QFETCH(QString, titulo);
    QFETCH(QString, operacao);
    QFETCH(QString, cor);
    QFETCH(int, funcao);
    abrir(tipo);
    QCOMPARE(m_tela->windowTitle(), titulo);
    QCOMPARE(m_tela->lblTipoOperacao->text(), operacao);
    QVERIFY(m_tela->lblTipoOperacao->styleSheet().contains(cor));
    QCOMPARE(m_tela->CodigoFuncao(), funcao);
    QCOMPARE(m_tela->TipoOperacao(), tipo);
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    // Before any load is read, only the load code edit is enabled.
    QVERIFY(m_tela->edtCodigoCarga->isEnabled());
    QVERIFY(!m_tela->edtCodigoVolume->isEnabled());
    QVERIFY(!m_tela->cbbClientes->isEnabled());
    // The layout's minimum size must fit within 273 by 260. On failure the message shows the
    // actual size, e.g. "280x250".
    const QSize minimo = m_tela->layout()->minimumSize();
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
    // The access check of the menu.
    m_tela->ValidarAcesso();
    // The user is swapped for one holding only the other mode's code, e.g. 36 for the conference
    // form, so a second form of the same mode fails its check. The original user is moved back
    // afterwards for cleanup.
    auto antigo = std::move(m_janela->usuario);
    m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana"), {funcao == 35 ? 36 : 35});
    auto *outra = TfrmCargaConferirColetor::CriarForm(nullptr, tipo);
    QCOMPARE(MensagemDeErro([&] { outra->ValidarAcesso(); }),
             QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    outra->close();
    m_janela->usuario = std::move(antigo);
}

void tst_telacarga::portaDeCadaModo_data()
{
    QTest::addColumn<TTipoOperacao>("tipo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");
    // An empty error means the status lets the load open in that mode; each status code is paired
    // with the label of its row.
    const QString finalizada = QStringLiteral("Esta carga já foi Carregada/Finalizada!");
    QTest::addRow("conferência, aberta") << TTipoOperacao::toConferencia << 1 << "";
    QTest::addRow("conferência, conferida") << TTipoOperacao::toConferencia << 3 << "";
    QTest::addRow("conferência, em carregamento") << TTipoOperacao::toConferencia << 4
                                                  << "Esta carga já está sendo Carregada!";
    QTest::addRow("conferência, carregada") << TTipoOperacao::toConferencia << 5 << finalizada;
    QTest::addRow("carregamento, em conferência") << TTipoOperacao::toCarregamento << 2
        << "Carga Em Conferência!\rFinalize ou Cancele a Conferência da Carga antes de iniciar o Carregamento!";
    QTest::addRow("carregamento, em carregamento") << TTipoOperacao::toCarregamento << 4 << "";
    QTest::addRow("carregamento, entregue") << TTipoOperacao::toCarregamento << 7 << finalizada;
}

void tst_telacarga::portaDeCadaModo()
{
    QFETCH(TTipoOperacao, tipo);
    QFETCH(int, status);
    QFETCH(QString, erro);
    abrir(tipo);
    // The status changes after the form opens and before the scan, so the gate runs on the value
    // found at scan time.
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = :s where cdCarga = 5"), {status});
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    // Refused: nothing is loaded, and the load code edit stays enabled and gets focus back for
    // another scan.
    if (!erro.isEmpty()) {
        QCOMPARE(m_mensagens->ultimoTexto(), erro);
        QVERIFY(!m_tela->Habilitado());
        QVERIFY(m_tela->edtCodigoCarga->isEnabled());
        QVERIFY(!m_tela->edtCodigoVolume->isEnabled());
        QCOMPARE(m_tela->cdsSaidas->recordCount(), 0);
        QCOMPARE(m_tela->cbbClientes->count(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
        return;
    }
    QVERIFY(m_mensagens->mostradas.isEmpty());
    QVERIFY(m_tela->Habilitado());
    // Opened: the shortcuts grow to new, save, cancel and close, and only conference mode lets the
    // operator change the client.
    QCOMPARE(m_tela->Atalhos(), (QList<TAtalhos>{aNovo, aSalvar, aCancelar, aFechar}));
    QVERIFY(!m_tela->edtCodigoCarga->isEnabled());
    QCOMPARE(m_tela->edtCodigoCarga->text(), QStringLiteral("5"));
    QCOMPARE(m_tela->cbbClientes->isEnabled(), tipo == TTipoOperacao::toConferencia);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoVolume));
}

void tst_telacarga::cargaSemSaidas()
{
    abrir(TTipoOperacao::toConferencia);
    // Load 7 exists but has no orders, while 99 does not exist at all. The first leaves the form
    // disabled, waiting for another code.
    escanear(m_tela->edtCodigoCarga, QStringLiteral("7"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação inválida!\rEsta Carga não possui nenhuma Saída."));
    QVERIFY(!m_tela->Habilitado());
    escanear(m_tela->edtCodigoCarga, QStringLiteral("99"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Código da Carga não encontrado!"));
}

void tst_telacarga::conferenciaClienteAClienteEFinalizacao()
{
    abrir(TTipoOperacao::toConferencia);
    // Created just before the scans whose flashes flash.vezes counts.
    TContaFlash flash;
    // Blanks around the code are tolerated: " 5 " opens load 5.
    escanear(m_tela->edtCodigoCarga, QStringLiteral(" 5 "));
    // Clients with orders in the load, highest route order first.
    QCOMPARE(m_tela->cbbClientes->count(), 2);
    QCOMPARE(m_tela->cbbClientes->itemText(0), QStringLiteral("Drogaria Praça"));
    QCOMPARE(m_tela->cbbClientes->itemText(1), QStringLiteral("Farmácia Central"));
    // Row 102|2|0 reads as order 102, two volumes, none scanned, and it stays white until the
    // first scan.
    QCOMPARE(linhas(m_tela->grdSaidas), QStringList{"102|2|0"});
    QCOMPARE(fundo(m_tela->grdSaidas, 0), QColor(Qt::white));

    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));
    QCOMPARE(flash.vezes, 1);
    QCOMPARE(linhas(m_tela->grdSaidas), QStringList{"102|2|1"});
    QCOMPARE(fundo(m_tela->grdSaidas, 0), Amarelo);
    // Painted so, the current row too: no highlight hides the colour.
    const QImage imagem = m_tela->dbgSaidas->viewport()->grab().toImage();
    const QRect celula = m_tela->dbgSaidas->visualRect(m_tela->dbgSaidas->model()->index(0, 0));
    QCOMPARE(QColor(imagem.pixel(celula.left() + 3, celula.center().y())), Amarelo);
    QVERIFY(m_tela->edtCodigoVolume->text().isEmpty());
    // Status 2, the one the data rows label as in conference, is set by the first conferred
    // volume.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 2);
    // The label of order 102, volume 2, and blanks the scanner left.
    escanear(m_tela->edtCodigoVolume, QStringLiteral("102.2"));
    // The label form "102.2" with blanks is read as volume 1022, which completes order 102, so the
    // row turns green.
    QCOMPARE(flash.vezes, 2);
    QCOMPARE(fundo(m_tela->grdSaidas, 0), Verde);

    // Confirming with volumes of the other client unscanned is refused.
    QCOMPARE(MensagemDeErro([&] { m_tela->Salvar(); }),
             QStringLiteral("Operação não permitida!\rA Carga não foi totalmente conferida."));
    QVERIFY(m_tela->Habilitado());

    // Focus goes to the combo first, as when an operator picks a client. activated is emitted by
    // hand because setCurrentIndex alone does not emit it.
    m_tela->cbbClientes->setFocus();
    m_tela->cbbClientes->setCurrentIndex(1);
    emit m_tela->cbbClientes->activated(1);
    QCOMPARE(linhas(m_tela->grdSaidas), (QStringList{"101|2|0", "103|1|0"}));
    // The client chosen, the next scan goes to the volume.
    for (const char *v : {"1011", "1012", "1031"})
        escanear(m_tela->edtCodigoVolume, QString::fromLatin1(v));
    // 1011 and 1012 fill order 101 and 1031 fills 103; these three flashes plus the earlier two
    // make five.
    QCOMPARE(linhas(m_tela->grdSaidas), (QStringList{"101|2|2", "103|1|1"}));
    QCOMPARE(flash.vezes, 5);
    QVERIFY(m_erros.isEmpty());

    m_tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // Saving sets status 3 and empties tbCargaConferencia, then the form resets and waits for the
    // next load code.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 3);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 0);
    QVERIFY(!m_tela->Habilitado());
    QVERIFY(m_tela->edtCodigoCarga->text().isEmpty());
    QCOMPARE(m_tela->cdsSaidas->recordCount(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
}

void tst_telacarga::volumeRecusadoNaJanelaDeErro_data()
{
    QTest::addColumn<TTipoOperacao>("tipo");
    // antes is SQL run after the load opens and before the scan, to put the volume or the load
    // into the state under test; empty means no change.
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("erro");
    const auto conf = TTipoOperacao::toConferencia;
    QTest::addRow("de outro cliente") << conf << "" << "1011"
                                      << "Operação não permitida!\nO Volume informado não pertence ao Cliente selecionado.";
    QTest::addRow("de outra carga") << conf << "" << "2011"
                                    << "Operação não permitida!\nO Volume informado não pertence ao Cliente selecionado.";
    QTest::addRow("cancelado") << conf << "update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 1022" << "1022"
                               << "Operação não permitida!\nO Volume informado foi CANCELADO.";
    QTest::addRow("fora da expedição") << conf << "update tbSaidaVolume set cdVolumeStatus = 4 where cdVolume = 1022"
                                       << "1022"
                                       << "Operação não permitida!\nO Volume informado não foi Registrado na Expedição.";
    // A row in tbCargaConferencia marks 1022 as already scanned; the same row yields the "já
    // carregado" text in loading mode.
    QTest::addRow("já conferido") << conf << "insert into tbCargaConferencia (cdVolume, cdCarga) values (1022, 5)" << "1022"
                                  << "O Volume informado já foi conferido!";
    QTest::addRow("já carregado") << TTipoOperacao::toCarregamento
                                  << "insert into tbCargaConferencia (cdVolume, cdCarga) values (1022, 5)" << "1022"
                                  << "O Volume informado já foi carregado!";
    QTest::addRow("inexistente") << conf << "" << "1999" << "Código do Volume não encontrado!";
    // A load moved to loading elsewhere between the open and the scan is caught at the volume
    // scan, not at the load scan.
    QTest::addRow("carga em carregamento noutro terminal") << conf << "update tbCarga set cdCargaStatus = 4 where cdCarga = 5"
                                                           << "1021" << "Esta carga já está sendo Carregada!";
}

void tst_telacarga::volumeRecusadoNaJanelaDeErro()
{
    QFETCH(TTipoOperacao, tipo);
    QFETCH(QString, antes);
    QFETCH(QString, volume);
    QFETCH(QString, erro);
    abrir(tipo);
    TContaFlash flash;
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    if (!antes.isEmpty())
        m_banco->executar(antes);
    // The script is queued before the scan so it answers the error window that scan raises.
    esperarErro();
    escanear(m_tela->edtCodigoVolume, volume);
    QCOMPARE(m_erros, QStringList{erro});
    QCOMPARE(m_dialogos->mostrados.size(), 1);
    // Either counter of the platform fake may hold the refusal sound, so either one being
    // non-empty passes.
    QVERIFY(!m_plataforma->sons.isEmpty() || m_plataforma->bipes > 0);
    QCOMPARE(flash.vezes, 0);
    QVERIFY(m_tela->edtCodigoVolume->text().isEmpty());
    // Load-level refusals, whose text starts with "Esta carga", end the editing; volume-level ones
    // keep the load open and return focus to the volume edit.
    if (erro.startsWith(QLatin1String("Esta carga"))) {
        // The gate ends the editing.
        QVERIFY(!m_tela->Habilitado());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
    } else {
        QVERIFY(m_tela->Habilitado());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoVolume));
    }
}

void tst_telacarga::carregamentoSegueParaOProximoCliente()
{
    abrir(TTipoOperacao::toCarregamento);
    // Status 3, conferred, lets loading start. The combo stays locked and starts on the first
    // client in route order.
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = 3 where cdCarga = 5"));
    TContaFlash flash;
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    QVERIFY(!m_tela->cbbClientes->isEnabled());
    QCOMPARE(m_tela->cbbClientes->currentText(), QStringLiteral("Drogaria Praça"));
    // 1022 leaves the client unchanged because 1021, of the same client, is still missing.
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1022"));
    QCOMPARE(m_tela->cbbClientes->currentText(), QStringLiteral("Drogaria Praça"));
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));
    // Every volume of this client is in the truck: the next one in route order.
    QCOMPARE(m_tela->cbbClientes->currentText(), QStringLiteral("Farmácia Central"));
    QCOMPARE(linhas(m_tela->grdSaidas), (QStringList{"101|2|0", "103|1|0"}));
    // Status 4, labelled in loading in the data rows, is set once the first volume is loaded.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 4);
    for (const char *v : {"1011", "1012", "1031"})
        escanear(m_tela->edtCodigoVolume, QString::fromLatin1(v));
    // The last client stays when it is done.
    QCOMPARE(m_tela->cbbClientes->currentText(), QStringLiteral("Farmácia Central"));
    QCOMPARE(flash.vezes, 5);

    m_tela->Salvar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 5);
    // Saving sets the load to 5 and all five volumes (1021, 1022, 1011, 1012, 1031) to status 8,
    // and stores a positive load weight.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 8")), 5);
    QVERIFY(C::inteiro(*m_banco, QStringLiteral("select PesoCarga from tbCarga where cdCarga = 5")) > 0);
    QVERIFY(!m_tela->Habilitado());
}

void tst_telacarga::cancelarCarregamentoPedePermissao_data()
{
    QTest::addColumn<bool>("permitido");
    QTest::addRow("com a função 53") << true;
    QTest::addRow("sem a função 53") << false;
}

void tst_telacarga::cancelarCarregamentoPedePermissao()
{
    QFETCH(bool, permitido);
    // Function 53 decides whether the cancel goes through without asking for another user.
    abrir(TTipoOperacao::toCarregamento, permitido ? QList<int>{36, 53} : QList<int>{36});
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 4);

    // "No" keeps everything.
    m_mensagens->respostas.enqueue(TResposta::Nao);
    m_tela->Cancelar();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Deseja CANCELAR este Carregamento?"));
    QVERIFY(m_tela->Habilitado());

    // Answers are taken in order: Sim confirms the cancel, and without function 53 the form asks
    // one more question before aborting.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    if (!permitido)
        m_mensagens->respostas.enqueue(TResposta::Nao);  // no other user asked
    const QString erro = MensagemDeErro([&] { m_tela->Cancelar(); });
    if (permitido) {
        QVERIFY(erro.isEmpty());
        // Cancelled: status returns to 1 and the scanned volume row is removed.
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 1);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 0);
        QVERIFY(!m_tela->Habilitado());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
    } else {
        QCOMPARE(erro, QStringLiteral("Operação abortada!\rUsuário sem permissão."));
        // Aborted: status 4 and the one scanned row, for 1021, both remain.
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 4);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 1);
        QVERIFY(m_tela->Habilitado());
    }
}

void tst_telacarga::cancelarConferenciaENovo()
{
    abrir(TTipoOperacao::toConferencia);
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    // Cancelling a conference resets status to 1 and clears the scanned rows, the same outcome as
    // a permitted cancel in loading mode.
    m_tela->Cancelar();
    QCOMPARE(m_mensagens->mostradas.last().texto, QStringLiteral("Deseja CANCELAR esta Conferência?"));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = 5")), 1);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 0);
    QVERIFY(!m_tela->Habilitado());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));

    // The same load opens again at once; Novo, once confirmed, drops it and clears the load code.
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    QVERIFY(m_tela->Habilitado());
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_tela->Novo();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Deseja iniciar uma nova Conferência?"));
    QVERIFY(!m_tela->Habilitado());
    QVERIFY(m_tela->edtCodigoCarga->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoCarga));
}

void tst_telacarga::leituraDuranteOFlashNaoSePerde()
{
    abrir(TTipoOperacao::toConferencia);
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    TContaFlash flash;
    // The next scan arrives while the first one is being recorded.
    bool enviado = false;
    // A zero-delay timer fires while the first scan is being processed, so 1022 is typed into
    // whatever holds focus while 1021 is still being recorded. The test then demands both rows,
    // two flashes and no errors.
    QTimer::singleShot(0, m_tela, [&] {
        // Falls back to the volume edit if nothing has focus at that moment, so the keys are
        // always sent somewhere.
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : m_tela->edtCodigoVolume;
        QTest::keyClicks(alvo, QStringLiteral("1022"));
        QTest::keyClick(alvo, Qt::Key_Return);
        enviado = true;
    });
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));
    QVERIFY(enviado);
    // QTRY waits because the second scan may be processed after escanear returns.
    QTRY_COMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 2);
    QTRY_COMPARE(flash.vezes, 2);
    QVERIFY(m_erros.isEmpty());
    QTRY_COMPARE(linhas(m_tela->grdSaidas), QStringList{"102|2|2"});
    QVERIFY(m_tela->edtCodigoVolume->text().isEmpty());
}

void tst_telacarga::leituraNaJanelaDeErroNaoSePerde()
{
    abrir(TTipoOperacao::toConferencia);
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    TContaFlash flash;
    const QString outroCliente =
        QStringLiteral("Operação não permitida!\nO Volume informado não pertence ao Cliente selecionado.");
    // 1011 and 1012 belong to the other client: each is refused in the red
    // window, the scans typed while it is up are each read once.
    esperarErroELer(QStringLiteral("1012"));
    esperarErroELer(QStringLiteral("1021"));
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1011"));

    // One flash, for 1021 alone; the two refusals flash nothing.
    QTRY_COMPARE(flash.vezes, 1);
    QCOMPARE(m_erros, (QStringList{outroCliente, outroCliente}));
    // Both scripts were consumed, so exactly two error windows were raised.
    QVERIFY(m_dialogos->roteiros.isEmpty());
    // The refusal sound for each refused scan.
    QCOMPARE(m_plataforma->sons.size() + m_plataforma->bipes, 2);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 1);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolume from tbCargaConferencia")), 1021);
    QCOMPARE(linhas(m_tela->grdSaidas), QStringList{"102|2|1"});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_tela->edtCodigoVolume));
    QVERIFY(m_tela->edtCodigoVolume->text().isEmpty());
    // Nothing more comes: one scan, one reading.
    QTest::qWait(50);
    QCOMPARE(flash.vezes, 1);
    QCOMPARE(m_dialogos->mostrados.size(), 2);
}

void tst_telacarga::semDigitacaoSoDigitos()
{
    abrir(TTipoOperacao::toConferencia);
    // Read afresh each time a load is opened.
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = 'expPermitirDigitacaoColetor'"));
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    // With typing off, non-digits are rejected keystroke by keystroke: "10A2.1" leaves "1021",
    // which Enter then records as volume 1021.
    QTest::keyClicks(m_tela->edtCodigoVolume, QStringLiteral("10A2.1"));
    QCOMPARE(m_tela->edtCodigoVolume->text(), QStringLiteral("1021"));
    QTest::keyClick(m_tela->edtCodigoVolume, Qt::Key_Return);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolume from tbCargaConferencia")), 1021);
}

void tst_telacarga::janelasDaSaidaEDoVolume()
{
    abrir(TTipoOperacao::toConferencia);
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    escanear(m_tela->edtCodigoVolume, QStringLiteral("1021"));

    QStringList vistos;
    TfrmCargaConferirColetorSaida *janelaSaida = nullptr;
    // The first script answers the order window opened by double-clicking order 102 and, from
    // inside it, double-clicks its first volume. The second script then answers the volume window
    // that opens.
    m_dialogos->roteiros.enqueue([&](QDialog &d) {
        janelaSaida = qobject_cast<TfrmCargaConferirColetorSaida *>(&d);
        if (!janelaSaida)
            return int(QDialog::Rejected);
        vistos.append(janelaSaida->edtCodigoCarga->text() + QLatin1Char('/') + janelaSaida->edtCodigoSaída->text());
        vistos.append(linhas(janelaSaida->grdVolumes));
        // Volume 1 of order 102, that is 1021, was scanned, so its row is green; volume 2 is not.
        vistos.append(fundo(janelaSaida->grdVolumes, 0) == Verde ? QStringLiteral("verde") : QStringLiteral("branco"));
        vistos.append(fundo(janelaSaida->grdVolumes, 1) == Verde ? QStringLiteral("verde") : QStringLiteral("branco"));
        const QModelIndex primeira = janelaSaida->dbgVolumes->model()->index(0, 0);
        emit janelaSaida->dbgVolumes->doubleClicked(primeira);
        return int(QDialog::Accepted);
    });
    m_dialogos->roteiros.enqueue([&](QDialog &d) {
        auto *janela = qobject_cast<TfrmCargaConferirColetorVolume *>(&d);
        if (!janela)
            return int(QDialog::Rejected);
        vistos.append(janela->windowTitle());
        vistos.append(janela->edtCodigoSaida->text() + QLatin1Char('/') + janela->edtNumeroVolume->text());
        vistos.append(linhas(janela->grdItens));
        return int(QDialog::Accepted);
    });
    const QModelIndex linha = m_tela->dbgSaidas->model()->index(0, 0);
    emit m_tela->dbgSaidas->doubleClicked(linha);
    // Expected: load/order 5/102, its two volume rows and their colours, then the volume window
    // for order 102 volume 1, listing Dipirona with 10.
    QCOMPARE(vistos, (QStringList{"5/102", "1|Caixa Plástica|Geral", "2|Caixa Fechada|", "verde", "branco",
                                  "Conferir Carga - Volume", "102/1", "1001|Dipirona|10"}));
    // The form keeps the order window in frmSaida instead of creating one per double-click.
    QCOMPARE(janelaSaida, m_tela->frmSaida);
    QCOMPARE(janelaSaida->windowTitle(), QStringLiteral("Conferir Carga - Saída"));

    // Made once, refilled: another order in the same window.
    m_tela->cbbClientes->setCurrentIndex(1);
    emit m_tela->cbbClientes->activated(1);
    vistos.clear();
    m_dialogos->roteiros.enqueue([&](QDialog &d) {
        auto *janela = qobject_cast<TfrmCargaConferirColetorSaida *>(&d);
        if (janela)
            vistos.append(janela->edtCodigoSaída->text() + QLatin1Char(':') + linhas(janela->grdVolumes).join(QLatin1Char(';')));
        // Compared even when the cast failed, so a wrong dialog shows up as "outra".
        vistos.append(janela == m_tela->frmSaida ? QStringLiteral("mesma") : QStringLiteral("outra"));
        return int(QDialog::Accepted);
    });
    emit m_tela->dbgSaidas->doubleClicked(linha);
    QCOMPARE(vistos, (QStringList{"101:1|Caixa Plástica|;2|Caixa Plástica|", "mesma"}));
}

void tst_telacarga::fechaComCargaAberta()
{
    abrir(TTipoOperacao::toConferencia);
    escanear(m_tela->edtCodigoCarga, QStringLiteral("5"));
    QVERIFY(m_tela->Habilitado());
    // The QPointer goes null when the form is destroyed, which shows that closing with a load open
    // is allowed and that the form then deletes itself.
    QPointer<TfrmCargaConferirColetor> tela = m_tela;
    QVERIFY(m_tela->close());
    // Cleared so cleanup does not close a form that is already gone.
    m_tela = nullptr;
    QTRY_VERIFY(!tela);
}

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot in order.
QTEST_MAIN(tst_telacarga)
#include "tst_telacarga.moc"
