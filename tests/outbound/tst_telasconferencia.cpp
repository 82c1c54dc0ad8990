// The closed-box conference screen and the expedition screen, driven as a
// scanner does (text, then Enter) on a real database.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "escaneamento.h"
#include "frmconferidocoletor.h"
#include "frmerrocoletor.h"
#include "frmsaidaconferircoletor.h"
#include "historico.h"
#include "frmsaidaregistrarexpedicaocoletor.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "saidateste.h"
#include "saidavolume.h"
#include "tabelaquantidade.h"
#include "telasteste.h"
#include "transacao.h"
#include "usuario.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// Registered so QList<TResposta> can serve as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TResposta)

namespace C = CatalogoTeste;
namespace S = SaidaTeste;

namespace {
// Address 101 "01010101" (picking); Dipirona (1001) with lots 1 and 2,
// Amoxicilina (1002) with lot 3; order 700 of client 10 "Farmácia Central"
// (route 1). Closed boxes: 600001 Dipirona 12 (lot 1 at 101) and 600002
// Amoxicilina 6 (lot 3 in the waiting area), both in the given status;
// 600003 a returnable box. Efficiency minimum 85.
void montar(TBancoTeste &banco, int status)
{
    // Product 1002 gets no picking address, so its lot line on volume 600002 sits in the waiting
    // area.
    C::criarBase(banco);
    C::criarEndereco(banco, 101, QStringLiteral("01010101"), 1, 1);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 101);
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"), 1);
    C::criarLote(banco, 1, 1001, QStringLiteral("L1"));
    C::criarLote(banco, 2, 1001, QStringLiteral("L2"));
    C::criarLote(banco, 3, 1002, QStringLiteral("A1"));
    S::criarBase(banco);
    S::criarSaida(banco, 700, 1, 10, 0, 3);
    // The fifth argument is the box type: 0 for the two closed boxes, which the screen can confer,
    // and 1 for box 600003, which it refuses.
    S::criarVolume(banco, 600001, 700, 1, status, 0);
    S::produtoVolume(banco, 600001, 1001, 12, 12);
    S::loteVolume(banco, 600001, 1, 4, 101, 12, 12);
    S::criarVolume(banco, 600002, 700, 2, status, 0);
    S::produtoVolume(banco, 600002, 1002, 6, 6);
    S::loteVolume(banco, 600002, 3, 1, 0, 6, 6);
    S::criarVolume(banco, 600003, 700, 3, status, 1);
    // Stock of 20 units of lot 1 at address 101 and 6 units of lot 3 in the waiting area, enough
    // for both boxes.
    C::estoqueProducao(banco, 101, 1, 20);
    C::estoqueEspera(banco, 3, 6);
    // Parameter 15 sets the minimum efficiency, 85, that a short count is measured against.
    // Parameter 4, set to '0', makes the expedition code field accept digits only.
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                                  "(15, 'saiEficienciaMinima', '85'), (4, 'expPermitirDigitacaoColetor', '0')"));
}

// Makes the given user the holder of the given status in the volume's history. The screen checks
// this holder when a conference is in progress, already done, or being redone.
void historicoVolume(TBancoTeste &banco, qint64 volume, int status, int usuario)
{
    banco.executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
                                  "values (:v, :s, :u, {AGORA})"),
                   {volume, status, usuario});
}

int statusVolume(TBancoTeste &banco, qint64 volume)
{
    return static_cast<int>(C::inteiro(banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = :v"),
                                       {volume}));
}

// Installed as the transaction pause in initTestCase, so any pause a transaction would take
// returns at once.
void semEspera(int)
{
}

// Answers as TMensagensTeste does, after running a step of another
// terminal when the given question comes up.
class TMensagensComOutroTerminal : public TMensagensTeste
{
public:
    // The step is moved out and the member cleared before running it. It therefore runs once, even
    // if it shows a message with the same title, and the cleared member later proves it ran.
    // Clearing by hand is needed because a moved-from std::function is left in an unspecified
    // state.
    TResposta mostrar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes) override
    {
        if (titulo == tituloDaVez && outroTerminal) {
            auto passo = std::move(outroTerminal);
            outroTerminal = nullptr;
            passo();
        }
        return TMensagensTeste::mostrar(titulo, texto, icone, botoes);
    }
    QString tituloDaVez;
    std::function<void()> outroTerminal;
};

// The volume's status name is appended in upper case, e.g. "... Seu status atual é: CANCELADO".
const QString MsgNaoPodeSerConferido = QStringLiteral("Operação inválida!\rEste Volume não pode ser conferido. Seu status atual é: ");
} // namespace

class tst_telasconferencia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // The Brazilian locale makes quantities and the efficiency minimum follow Portuguese
        // number rules, such as the "83,5" row in finalizarComFalta.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TransacaoDetalhe::definirPausa(semEspera);
    }
    // Restores the default pause installed by initTestCase.
    void cleanupTestCase() { TransacaoDetalhe::definirPausa(nullptr); }
    void cleanup();

    // Registration in expedition.
    void expedicaoCabeNaTela();
    void expedicaoRegistraEPiscaConferido();
    void expedicaoRecusadaNaJanelaDeErro_data();
    void expedicaoRecusadaNaJanelaDeErro();
    void novoCodigoLimpaATela();
    void leituraDuranteOFlashNaoSeJunta();
    void expedicaoSoDigitosSemParametro();
    void expedicaoLeituraNaJanelaDeErro();

    // Closed-box conference.
    void conferenciaCabeNaTela();
    void volumeRecusadoPeloStatus_data();
    void volumeRecusadoPeloStatus();
    void conferenciaCompleta();
    void conferenciaEmAndamento_data();
    void conferenciaEmAndamento();
    void reconferencia_data();
    void reconferencia();
    void finalizarComFalta_data();
    void finalizarComFalta();
    void loteNaAreaDeEspera();
    void produtoDeForaEEnderecoErrado();
    void cancelarVoltaAoSeparado();
    void pendenciaConfirmadaDepoisDeReiniciada();
    void quantidadeDaCaixa_data();
    void quantidadeDaCaixa();

private:
    // Builds the fakes and a fresh database for one data row. The logged-in user holds the given
    // function codes, which the screens check as permissions.
    void preparar(int status, const QList<int> &funcoes, int usuario = 1);
    void abrirExpedicao(int status, const QList<int> &funcoes = {31});
    void abrirConferencia(int status, const QList<int> &funcoes = {39}, int usuario = 1);
    void esperarErro();

    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TDialogosTeste> m_dialogos;
    std::unique_ptr<TBancoTeste> m_banco;
    // The forms are created with new and never deleted here; cleanup closes them and waits until
    // no top-level window remains.
    TfrmSaidaRegistrarExpedicaoColetor *m_expedicao = nullptr;
    TfrmSaidaConferirColetor *m_conferencia = nullptr;
    // Texts captured by esperarErro from each error window, in the order shown.
    QStringList m_erros;
};

void tst_telasconferencia::preparar(int status, const QList<int> &funcoes, int usuario)
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    // The user's functions decide which screens and restarts are allowed, such as 31 for
    // expedition and 39, 40, 41 and 43 for the conference.
    m_janela->usuario = UsuarioTeste(usuario, QStringLiteral("Ana Operadora"), funcoes);
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    // The platform fake is installed globally; cleanup uninstalls it before destroying it.
    TPlataforma::instalar(m_plataforma.get());
    m_dialogos = std::make_unique<TDialogosTeste>();
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco, status);
}

void tst_telasconferencia::abrirExpedicao(int status, const QList<int> &funcoes)
{
    preparar(status, funcoes);
    m_expedicao = new TfrmSaidaRegistrarExpedicaoColetor;
    // The expedition screen starts with the focus in its code field, ready for the first scan.
    QVERIFY(MostrarAtiva(*m_expedicao));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_expedicao->edtCodigo));
}

void tst_telasconferencia::abrirConferencia(int status, const QList<int> &funcoes, int usuario)
{
    preparar(status, funcoes, usuario);
    m_conferencia = new TfrmSaidaConferirColetor;
    QVERIFY(MostrarAtiva(*m_conferencia));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtCodigoVolume));
}

void tst_telasconferencia::esperarErro()
{
    // Queues a script for the next dialog shown: it records the error window's text, or "?" plus
    // the title for any other dialog, then accepts it.
    m_dialogos->roteiros.enqueue([this](QDialog &d) {
        auto *erro = qobject_cast<TfrmErroColetor *>(&d);
        m_erros.append(erro ? erro->edtErro->toPlainText() : QStringLiteral("?") + d.windowTitle());
        d.accept();
        return int(QDialog::Accepted);
    });
}

void tst_telasconferencia::cleanup()
{
    // A conference left open is cancelled, and the queued "Sim" answers its confirmation. Without
    // this the volume stays in conference and the cancel question has no answer.
    if (m_conferencia && m_conferencia->Habilitado()) {
        m_mensagens->respostas.enqueue(TResposta::Sim);
        m_conferencia->Cancelar();
    }
    if (m_expedicao)
        m_expedicao->close();
    if (m_conferencia)
        m_conferencia->close();
    m_expedicao = nullptr;
    m_conferencia = nullptr;
    // The forms are gone only once every top-level window has closed, so the fakes they use are
    // destroyed only after that.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    m_dialogos.reset();
    // Uninstalled before the fake is destroyed, so no installed pointer is left dangling.
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
    m_erros.clear();
}

// ---------------------------------------------------------------------------
// Registration in expedition

void tst_telasconferencia::expedicaoCabeNaTela()
{
    // Status 6 (conferred) is the one expedition accepts; the window must fit within 273x260 and
    // every label starts as "...".
    abrirExpedicao(6);
    QCOMPARE(m_expedicao->windowTitle(), QStringLiteral("Registrar Volume Em Expedição"));
    QCOMPARE(m_expedicao->CodigoFuncao(), 31);
    QCOMPARE(m_expedicao->Atalhos(), QList<TAtalhos>{aFechar});
    const QSize minimo = m_expedicao->layout()->minimumSize();
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
    for (QLabel *l : {m_expedicao->lblRota, m_expedicao->lblCodigoSaida, m_expedicao->lblNumeroVolume,
                      m_expedicao->lblStatus, m_expedicao->lblCliente})
        QCOMPARE(l->text(), QStringLiteral("..."));
    // Must not throw, since the user holds function 31, the screen's own code.
    m_expedicao->ValidarAcesso();
}

void tst_telasconferencia::expedicaoRegistraEPiscaConferido()
{
    abrirExpedicao(6);
    TContaFlash flash;
    // The blanks around the code are trimmed. One flash signals the registration, and the volume
    // moves from 6 to 7.
    escanear(m_expedicao->edtCodigo, QStringLiteral(" 600001 "));
    QCOMPARE(flash.vezes, 1);
    QVERIFY(m_erros.isEmpty());
    QCOMPARE(statusVolume(*m_banco, 600001), 7);
    // The expedition stock receives the lot's 12 units from the volume.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtLote from tbEstoqueExpedicao where cdLote = 1")), 12);
    // The details of the volume, with the status it had when scanned.
    QCOMPARE(m_expedicao->lblRota->text(), QStringLiteral("1"));
    QCOMPARE(m_expedicao->lblCodigoSaida->text(), QStringLiteral("700"));
    QCOMPARE(m_expedicao->lblNumeroVolume->text(), QStringLiteral("1"));
    QCOMPARE(m_expedicao->lblStatus->text(), QStringLiteral("Conferido"));
    QVERIFY(m_expedicao->lblStatus->styleSheet().contains(QStringLiteral("green")));
    QCOMPARE(m_expedicao->lblCliente->text(), QStringLiteral("Farmácia Central"));
    // The field is emptied after a registration, so the next scan starts clean.
    QVERIFY(m_expedicao->edtCodigo->text().isEmpty());
    // Ready for the next scan.
    escanear(m_expedicao->edtCodigo, QStringLiteral("600002"));
    QCOMPARE(flash.vezes, 2);
    QCOMPARE(statusVolume(*m_banco, 600002), 7);
    QCOMPARE(m_expedicao->lblNumeroVolume->text(), QStringLiteral("2"));
}

// The last column is the status name shown after a refusal, or empty when no volume was found and
// the labels stay at "...".
void tst_telasconferencia::expedicaoRecusadaNaJanelaDeErro_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("nomeStatus");  // empty: labels stay cleared
    QTest::addRow("já na expedição") << 7 << "600001"
                                     << "Operação inválida!\r\nEste Volume já foi Registrado na Expedição." << "Em Expedição";
    QTest::addRow("ainda separado") << 4 << "600001"
        << "Operação inválida!\r\nEste Volume precisa ser Separado/Conferido antes de ser Registrado na Expedição."
        << "Separado";
    QTest::addRow("código desconhecido") << 6 << "999" << "Código do Volume não encontrado!" << "";
}

void tst_telasconferencia::expedicaoRecusadaNaJanelaDeErro()
{
    QFETCH(int, status);
    QFETCH(QString, codigo);
    QFETCH(QString, erro);
    QFETCH(QString, nomeStatus);
    abrirExpedicao(status);
    TContaFlash flash;
    esperarErro();
    // A refusal opens the error window, gives no flash, leaves the status as it was and turns the
    // status label red.
    escanear(m_expedicao->edtCodigo, codigo);
    // The window shows each break as a line of its own.
    QCOMPARE(m_erros, QStringList{QString(erro).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
    QCOMPARE(flash.vezes, 0);
    QCOMPARE(statusVolume(*m_banco, 600001), status);
    QVERIFY(m_expedicao->lblStatus->styleSheet().contains(QStringLiteral("red")));
    if (nomeStatus.isEmpty()) {
        QCOMPARE(m_expedicao->lblStatus->text(), QStringLiteral("..."));
        QCOMPARE(m_expedicao->lblCliente->text(), QStringLiteral("..."));
    } else {
        QCOMPARE(m_expedicao->lblStatus->text(), nomeStatus);
        QCOMPARE(m_expedicao->lblCliente->text(), QStringLiteral("Farmácia Central"));
        QCOMPARE(m_expedicao->lblCodigoSaida->text(), QStringLiteral("700"));
    }
    // The code is cleared and the focus comes back to the field even after the error window.
    QVERIFY(m_expedicao->edtCodigo->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_expedicao->edtCodigo));
}

void tst_telasconferencia::expedicaoLeituraNaJanelaDeErro()
{
    abrirExpedicao(6);
    TContaFlash flash;
    QString erro;
    bool fechouComEnter = false;
    // The script runs while the error window is open. A keyed Enter must leave it open; scanning
    // over it must close it and pass the code on. It returns Rejected if the window is still up,
    // otherwise the window's own result.
    m_dialogos->roteiros.enqueue([&](QDialog &d) {
        auto &janela = static_cast<TfrmErroColetor &>(d);
        erro = janela.edtErro->toPlainText();
        // A hand's Enter leaves the error up; the next scan closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        fechouComEnter = !d.isVisible();
        EscanearNoFoco(janela.edtErro, QStringLiteral("600001"));
        return d.isVisible() ? int(QDialog::Rejected) : d.result();
    });
    escanear(m_expedicao->edtCodigo, QStringLiteral("999"));

    QCOMPARE(erro, QStringLiteral("Código do Volume não encontrado!"));
    QVERIFY(!fechouComEnter);
    // The volume scanned over the window is registered, once.
    QTRY_COMPARE(flash.vezes, 1);
    QCOMPARE(statusVolume(*m_banco, 600001), 7);
    QCOMPARE(m_expedicao->lblNumeroVolume->text(), QStringLiteral("1"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_expedicao->edtCodigo));
    // The short wait gives a late duplicate registration the chance to show; there must be none,
    // and only the one dialog.
    QTest::qWait(50);
    QCOMPARE(flash.vezes, 1);
    QCOMPARE(m_dialogos->mostrados.size(), 1);
}

void tst_telasconferencia::novoCodigoLimpaATela()
{
    // With the volume already in 7, the scan is refused but the labels show its details.
    abrirExpedicao(7);
    esperarErro();
    escanear(m_expedicao->edtCodigo, QStringLiteral("600001"));
    QCOMPARE(m_expedicao->lblStatus->text(), QStringLiteral("Em Expedição"));
    // One keystroke of a new code resets every label to "..." and the color to black, and drops
    // the volume read before.
    QTest::keyClicks(m_expedicao->edtCodigo, QStringLiteral("6"));
    for (QLabel *l : {m_expedicao->lblRota, m_expedicao->lblCodigoSaida, m_expedicao->lblNumeroVolume,
                      m_expedicao->lblStatus, m_expedicao->lblCliente})
        QCOMPARE(l->text(), QStringLiteral("..."));
    QVERIFY(m_expedicao->lblStatus->styleSheet().contains(QStringLiteral("black")));
    QVERIFY(!m_expedicao->Volume());
}

void tst_telasconferencia::leituraDuranteOFlashNaoSeJunta()
{
    abrirExpedicao(6);
    TContaFlash flash;
    // The next scan arrives while the first is being registered.
    bool enviado = false;
    // The timer fires from the event loop while the first scan is being handled, and types the
    // second code into whatever holds the focus at that moment.
    QTimer::singleShot(0, m_expedicao, [&] {
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : m_expedicao->edtCodigo;
        QTest::keyClicks(alvo, QStringLiteral("600002"));
        QTest::keyClick(alvo, Qt::Key_Return);
        enviado = true;
    });
    escanear(m_expedicao->edtCodigo, QStringLiteral("600001"));
    QVERIFY(enviado);
    // The two codes must not run together into one field: each volume is registered on its own, so
    // there are two flashes.
    QTRY_COMPARE(flash.vezes, 2);
    QVERIFY(m_erros.isEmpty());
    QCOMPARE(statusVolume(*m_banco, 600001), 7);
    QCOMPARE(statusVolume(*m_banco, 600002), 7);
    QTRY_COMPARE(m_expedicao->lblNumeroVolume->text(), QStringLiteral("2"));
    QVERIFY(m_expedicao->edtCodigo->text().isEmpty());
}

void tst_telasconferencia::expedicaoSoDigitosSemParametro()
{
    abrirExpedicao(6);
    // With the parameter at '0', the letter is dropped as it is typed, leaving 600001.
    QTest::keyClicks(m_expedicao->edtCodigo, QStringLiteral("60A0001"));
    QCOMPARE(m_expedicao->edtCodigo->text(), QStringLiteral("600001"));
    m_expedicao->close();
    // With the parameter, any key: an order-and-number label is typed.
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '1' where nmParametro = 'expPermitirDigitacaoColetor'"));
    m_expedicao = new TfrmSaidaRegistrarExpedicaoColetor;
    QVERIFY(MostrarAtiva(*m_expedicao));
    // "700.1" is the order-and-number form: order 700, volume number 1, which is volume 600001.
    escanear(m_expedicao->edtCodigo, QStringLiteral("700.1"));
    QCOMPARE(statusVolume(*m_banco, 600001), 7);
}

// ---------------------------------------------------------------------------
// Closed-box conference

void tst_telasconferencia::conferenciaCabeNaTela()
{
    // Status 4 (picked). Address entry and confirmation stay disabled until a volume has been
    // accepted.
    abrirConferencia(4);
    QCOMPARE(m_conferencia->windowTitle(), QStringLiteral("Separação Caixa Fechada"));
    QCOMPARE(m_conferencia->CodigoFuncao(), 39);
    QCOMPARE(m_conferencia->Atalhos(), QList<TAtalhos>{aFechar});
    QVERIFY(!m_conferencia->edtEndereco->isEnabled());
    QVERIFY(!m_conferencia->btnConfirmar->isEnabled());
    const QSize minimo = m_conferencia->layout()->minimumSize();
    QVERIFY2(minimo.width() <= 273 && minimo.height() <= 260,
             qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
}

// The statuses refused for conference are reported through the message fake, not the error window.
// Box 600003 is refused for its box type.
void tst_telasconferencia::volumeRecusadoPeloStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("erro");
    QTest::addRow("processado") << 1 << "600001" << MsgNaoPodeSerConferido + "PROCESSADO";
    QTest::addRow("em expedição") << 7 << "600001" << MsgNaoPodeSerConferido + "EM EXPEDIÇÃO";
    QTest::addRow("carregado") << 8 << "600001" << MsgNaoPodeSerConferido + "CARREGADO";
    QTest::addRow("cancelado") << 11 << "600001" << MsgNaoPodeSerConferido + "CANCELADO";
    // A re-conference begun by someone else.
    QTest::addRow("em reconferência de outro") << 101 << "600001" << MsgNaoPodeSerConferido + "EM RECONFERÊNCIA";
    QTest::addRow("caixa retornável") << 4 << "600003"
                                      << "Operação inválida!\rEste Tipo de Caixa não pode ser conferido no Coletor.";
    QTest::addRow("desconhecido") << 4 << "999" << "Código do Volume não encontrado!";
}

void tst_telasconferencia::volumeRecusadoPeloStatus()
{
    QFETCH(int, status);
    QFETCH(QString, codigo);
    QFETCH(QString, erro);
    abrirConferencia(status);
    // The re-conference row is held by user 2, so user 1 cannot take it over.
    if (status == 101)
        historicoVolume(*m_banco, 600001, 101, 2);
    escanear(m_conferencia->edtCodigoVolume, codigo);
    QCOMPARE(m_mensagens->ultimoTexto(), erro);
    QVERIFY(!m_conferencia->Habilitado());
    QVERIFY(!m_conferencia->Volume());
    QCOMPARE(statusVolume(*m_banco, 600001), status);
    // The refused code stays selected: the next scan replaces it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtCodigoVolume));
    // The whole text is selected, so the next scan overwrites it instead of appending.
    QCOMPARE(m_conferencia->edtCodigoVolume->selectedText(), m_conferencia->edtCodigoVolume->text());
}

void tst_telasconferencia::conferenciaCompleta()
{
    abrirConferencia(4);
    // Accepting the volume opens the conference: status 4 becomes 5, and Salvar and Cancelar
    // replace Fechar.
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    QVERIFY(m_conferencia->Habilitado());
    QVERIFY(m_conferencia->ModoOperacao() == TModoOperacao::moConferencia);
    QCOMPARE(m_conferencia->Atalhos(), (QList<TAtalhos>{aSalvar, aCancelar}));
    QCOMPARE(statusVolume(*m_banco, 600001), 5);
    QCOMPARE(m_conferencia->cdsLotes->recordCount(), 1);
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    QCOMPARE(m_conferencia->edtEndereco->text(), QStringLiteral("01.01.01.01"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    QCOMPARE(m_conferencia->lblProduto->text(), QStringLiteral("Dipirona"));
    QVERIFY(m_conferencia->lblProduto->styleSheet().contains(QStringLiteral("green")));
    // The quantity the label asks for is offered.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
    // The quantity the volume asks for, 12, is offered, and the empty scan that follows accepts it
    // as is.
    QCOMPARE(m_conferencia->edtQuantidade->text(), QStringLiteral("12"));
    escanear(m_conferencia->edtQuantidade, QString());
    escanear(m_conferencia->btnConfirmar, QString());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    // Confirming finishes the conference: the volume is in 6, the lot has 12 attended, and the
    // screen is ready for the next volume.
    QCOMPARE(statusVolume(*m_banco, 600001), 6);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtAtendida from tbSaidaVolumeLote where cdVolume = 600001")), 12);
    QVERIFY(!m_conferencia->Habilitado());
    QVERIFY(m_conferencia->edtCodigoVolume->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtCodigoVolume));
}

void tst_telasconferencia::conferenciaEmAndamento_data()
{
    QTest::addColumn<int>("iniciadaPor");
    QTest::addColumn<QList<int>>("funcoes");
    QTest::addColumn<QList<TResposta>>("respostas");
    QTest::addColumn<QString>("erro");
    // The last column is the conferred quantity the screen shows, with -1 for a refused row. The
    // same operator keeps the 5 already counted, while a restart by another starts again at 0.
    QTest::addColumn<qlonglong>("conferida");  // what stays conferred; -1 refused
    QTest::addRow("o mesmo operador continua") << 1 << QList<int>{39} << QList<TResposta>{} << "" << 5LL;
    QTest::addRow("outro: reinicia com permissão") << 2 << QList<int>{39, 40} << QList<TResposta>{TResposta::Sim}
                                                   << "" << 0LL;
    QTest::addRow("outro: não reinicia") << 2 << QList<int>{39, 40} << QList<TResposta>{TResposta::Nao}
                                         << "Conferência do Volume cancelada!" << -1LL;
    // Without function 40, both queued answers are consumed before the refusal.
    QTest::addRow("outro: sem permissão") << 2 << QList<int>{39} << QList<TResposta>{TResposta::Sim, TResposta::Nao}
                                          << "Operação abortada!\rUsuário sem permissão." << -1LL;
}

void tst_telasconferencia::conferenciaEmAndamento()
{
    QFETCH(int, iniciadaPor);
    QFETCH(QList<int>, funcoes);
    QFETCH(QList<TResposta>, respostas);
    QFETCH(QString, erro);
    QFETCH(qlonglong, conferida);
    abrirConferencia(5, funcoes);
    // The conference was started by the given user, with 5 of 12 units already counted.
    historicoVolume(*m_banco, 600001, 5, iniciadaPor);
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, "
                                     "qtSolicitada, qtConferida) values (600001, 1, 4, 101, 12, 5)"));
    for (TResposta r : respostas)
        m_mensagens->respostas.enqueue(r);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    // Every queued answer must be consumed, so each row asks exactly as many questions as it
    // answers.
    QVERIFY(m_mensagens->respostas.isEmpty());
    if (!erro.isEmpty()) {
        QCOMPARE(m_mensagens->ultimoTexto(), erro);
        QVERIFY(!m_conferencia->Habilitado());
        QCOMPARE(statusVolume(*m_banco, 600001), 5);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtConferida from tbSaidaVolumeConferencia")), 5);
        return;
    }
    if (iniciadaPor != 1)
        QCOMPARE(m_mensagens->mostradas.first().texto,
                 QStringLiteral("A conferência deste Volume foi iniciada por outro usuário.\r"
                                "Deseja REINICIAR a conferência do Volume?"));
    QVERIFY(m_conferencia->Habilitado());
    QCOMPARE(statusVolume(*m_banco, 600001), 5);
    QCOMPARE(m_conferencia->cdsProdutos->asInteger(u"qtConferida"), conferida);
    // Whoever holds it now is the one the history names.
    QVERIFY(m_conferencia->Volume()->ValidarUsuarioStatus(1, 5));
    QCOMPARE(m_conferencia->Volume()->ValidarUsuarioStatus(2, 5), false);
}

void tst_telasconferencia::reconferencia_data()
{
    QTest::addColumn<int>("conferidoPor");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");
    QTest::addRow("conferido por outro") << 2 << 6 << "";
    QTest::addRow("reconferido por outro") << 2 << 102 << "";
    QTest::addRow("conferido por ele mesmo")
        << 1 << 6 << "Operação inválida!\rA Reconferência não pode ser feita pelo mesmo usuário que (Re)Conferiu o Volume.";
    QTest::addRow("reconferido por ele mesmo")
        << 1 << 102 << "Operação inválida!\rA Reconferência não pode ser feita pelo mesmo usuário que (Re)Conferiu o Volume.";
}

void tst_telasconferencia::reconferencia()
{
    QFETCH(int, conferidoPor);
    QFETCH(int, status);
    QFETCH(QString, erro);
    // The operator holds 41 in every row: the rule on who conferred holds anyway.
    abrirConferencia(status, {39, 41, 43});
    historicoVolume(*m_banco, 600001, status, conferidoPor);
    // The "Sim" answers the question whether to re-confer the already conferred volume.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    QCOMPARE(m_mensagens->mostradas.first().texto, QStringLiteral("Este Volume já foi conferido!\rDeseja RECONFERIR o Volume?"));
    if (!erro.isEmpty()) {
        QCOMPARE(m_mensagens->ultimoTexto(), erro);
        QVERIFY(!m_conferencia->Habilitado());
        QCOMPARE(statusVolume(*m_banco, 600001), status);
        return;
    }
    QVERIFY(m_conferencia->ModoOperacao() == TModoOperacao::moReconferencia);
    // A re-conference holds the volume in 101 while it runs and ends in 102.
    QCOMPARE(statusVolume(*m_banco, 600001), 101);
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    escanear(m_conferencia->edtQuantidade, QString());
    escanear(m_conferencia->btnConfirmar, QString());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(statusVolume(*m_banco, 600001), 102);
}

void tst_telasconferencia::finalizarComFalta_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("minima");
    QTest::addColumn<QList<int>>("funcoes");
    QTest::addColumn<QList<TResposta>>("respostas");
    QTest::addColumn<QString>("erro");
    // 10 of 12 is 83.3 %.
    QTest::addRow("acima do mínimo, sem permissão") << 4 << "80" << QList<int>{39} << QList<TResposta>{TResposta::Sim}
                                                    << "";
    QTest::addRow("abaixo do mínimo, com 43") << 4 << "85" << QList<int>{39, 43} << QList<TResposta>{TResposta::Sim}
                                              << "";
    QTest::addRow("abaixo do mínimo, sem 43")
        << 4 << "85" << QList<int>{39} << QList<TResposta>{TResposta::Sim, TResposta::Nao}
        << "Operação abortada!\rUsuário sem permissão.";
    QTest::addRow("mínimo com vírgula, abaixo") << 4 << "83,5" << QList<int>{39}
                                                << QList<TResposta>{TResposta::Sim, TResposta::Nao}
                                                << "Operação abortada!\rUsuário sem permissão.";
    QTest::addRow("não finaliza") << 4 << "80" << QList<int>{39} << QList<TResposta>{TResposta::Nao}
                                  << "Finalização da conferência cancelada!";
    // Status 6, conferred by user 2, starts a re-conference. Even with a minimum of 0, finishing
    // it short asks for function 43, and the user lacks it.
    QTest::addRow("reconferência sempre pede 43")
        << 6 << "0" << QList<int>{39, 41} << QList<TResposta>{TResposta::Sim, TResposta::Sim, TResposta::Nao}
        << "Operação abortada!\rUsuário sem permissão.";
}

void tst_telasconferencia::finalizarComFalta()
{
    QFETCH(int, status);
    QFETCH(QString, minima);
    QFETCH(QList<int>, funcoes);
    QFETCH(QList<TResposta>, respostas);
    QFETCH(QString, erro);
    abrirConferencia(status, funcoes);
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = :v where nmParametro = 'saiEficienciaMinima'"),
                      {minima});
    // Another user must hold the conferred status, or the re-conference would be refused outright.
    if (status == 6)
        historicoVolume(*m_banco, 600001, 6, 2);
    for (TResposta r : respostas)
        m_mensagens->respostas.enqueue(r);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    QVERIFY(m_conferencia->Habilitado());
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
    // The offered 12 is selected, so the scanned 10 replaces it.
    m_conferencia->edtQuantidade->selectAll();
    escanear(m_conferencia->edtQuantidade, QStringLiteral("10"));
    escanear(m_conferencia->btnConfirmar, QString());
    QVERIFY(m_mensagens->respostas.isEmpty());
    // The shortfall question must have been asked in every row, whatever was answered.
    const bool pendencia = std::any_of(m_mensagens->mostradas.cbegin(), m_mensagens->mostradas.cend(), [](const auto &m) {
        return m.titulo == QStringLiteral("Pendência")
            && m.texto == QStringLiteral("Conferência pendente!\rA Quantidade informada está abaixo da Quantidade "
                                         "Solicitada.\r\rDeseja FINALIZAR COM PENDÊNCIA?");
    });
    QVERIFY(pendencia);
    const int conferido = status == 6 ? 102 : 6;
    if (!erro.isEmpty()) {
        QCOMPARE(m_mensagens->ultimoTexto(), erro);
        QVERIFY(m_conferencia->Habilitado());
        // A refused or declined finish leaves the screen open, with the volume still in 5, or in
        // 101 for a re-conference.
        QCOMPARE(statusVolume(*m_banco, 600001), status == 6 ? 101 : 5);
        // Only the "não finaliza" row answers just once: declining returns to the quantity field
        // with its text selected.
        if (respostas.size() == 1) {
            // Not finished: back to the count, which the next typing replaces.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
            QCOMPARE(m_conferencia->edtQuantidade->selectedText(), m_conferencia->edtQuantidade->text());
        }
        return;
    }
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(statusVolume(*m_banco, 600001), conferido);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtAtendida from tbSaidaVolumeProduto where cdVolume = 600001")), 10);
}

// While A is asked whether to finish with a shortfall, B restarts the
// conference (function 40): A's "Sim" writes nothing, says why, and the
// screen waits for the volume to be read again.
void tst_telasconferencia::pendenciaConfirmadaDepoisDeReiniciada()
{
    abrirConferencia(4);
    m_banco->executar(QStringLiteral("update tbParametro set vlParametro = '80' where nmParametro = 'saiEficienciaMinima'"));
    // The old fake is destroyed before the replacement is installed.
    m_mensagens.reset();
    auto *mensagens = new TMensagensComOutroTerminal;
    m_mensagens.reset(mensagens);
    mensagens->tituloDaVez = QStringLiteral("Pendência");
    // Runs as user 2 when the shortfall question comes up. It cancels A's conference, starts a new
    // one and resets it, all before A answers.
    mensagens->outroTerminal = [] {
        THistorico h;
        h.setCodigoUsuario(2);
        auto b = TSaidaVolume::PegarVolume(QStringLiteral("600001"));
        b->CancelarConferencia(h);
        b = TSaidaVolume::PegarVolume(QStringLiteral("600001"));
        b->RegistrarEmConferencia(h);
        b->IniciarNovaConferencia();
    };
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
    m_conferencia->edtQuantidade->selectAll();
    escanear(m_conferencia->edtQuantidade, QStringLiteral("10"));
    // Taken before the answer, to show that A's "Sim" changes no lot line.
    const QStringList lotes = LinhasConsulta(QStringLiteral("select cdLote, qtSolicitada, qtAtendida from tbSaidaVolumeLote"));
    m_mensagens->respostas.enqueue(TResposta::Sim);
    escanear(m_conferencia->btnConfirmar, QString());
    QVERIFY(!mensagens->outroTerminal);
    QCOMPARE(m_mensagens->ultimoTexto(), TSaidaVolume::MsgConferenciaReiniciada);
    QCOMPARE(statusVolume(*m_banco, 600001), 5);
    // A's count of 10 is not saved: conferred quantities sum to 0, no status-6 history exists, and
    // the volume stays in 5 under the new conference.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdLote, qtSolicitada, qtAtendida from tbSaidaVolumeLote")), lotes);
    QCOMPARE(LinhasConsulta(QStringLiteral("select sum(qtConferida) from tbSaidaVolumeConferencia")), QStringList{"0"});
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdVolumeStatus = 6")), 0);
    QVERIFY(!m_conferencia->Habilitado());
    QVERIFY(m_conferencia->edtCodigoVolume->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtCodigoVolume));
}

void tst_telasconferencia::loteNaAreaDeEspera()
{
    abrirConferencia(4);
    // The lot of volume 600002 has no address, so the address step is skipped: its field stays
    // disabled and reads "Área de Espera".
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600002"));
    QVERIFY(!m_conferencia->edtEndereco->isEnabled());
    QCOMPARE(m_conferencia->edtEndereco->text(), QStringLiteral("Área de Espera"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1002"));
    QCOMPARE(m_conferencia->edtQuantidade->text(), QStringLiteral("6"));
    escanear(m_conferencia->edtQuantidade, QString());
    escanear(m_conferencia->btnConfirmar, QString());
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(statusVolume(*m_banco, 600002), 6);
}

void tst_telasconferencia::produtoDeForaEEnderecoErrado()
{
    abrirConferencia(4);
    // A second, valid address that is not the one on the volume's label.
    C::criarEndereco(*m_banco, 102, QStringLiteral("01010102"), 1, 1);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010102"));
    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Endereço inválido!\rO endereço informado não confere com o endereço da etiqueta"));
    escanear(m_conferencia->edtEndereco, QStringLiteral("01019999"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Endereço não encontrado!"));
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    // A product from outside the volume is refused, but its name is still shown, in red.
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1002"));
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Operação inválida!\r\nO Produto informado não pertence a este Volume."));
    QCOMPARE(m_conferencia->lblProduto->text(), QStringLiteral("Amoxicilina"));
    QVERIFY(m_conferencia->lblProduto->styleSheet().contains(QStringLiteral("red")));
    // Typing again resets the name.
    QTest::keyClick(m_conferencia->edtCodigoProduto, Qt::Key_Backspace);
    QCOMPARE(m_conferencia->lblProduto->text(), QStringLiteral("..."));
    // A confirmation without the product names what is missing.
    m_conferencia->btnConfirmar->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Informe o Produto!"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    m_conferencia->edtQuantidade->clear();
    // 13 is one more than the 12 requested, so it is refused and the volume stays in conference.
    escanear(m_conferencia->edtQuantidade, QStringLiteral("13"));
    QCOMPARE(m_mensagens->ultimoTexto(),
             QStringLiteral("Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada."));
    QCOMPARE(statusVolume(*m_banco, 600001), 5);
}

void tst_telasconferencia::quantidadeDaCaixa_data()
{
    // The rows come from the shared quantity table: columns texto, aceita and valor.
    ColunasQuantidade();
    LinhasQuantidade(false, false);
}

void tst_telasconferencia::quantidadeDaCaixa()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    abrirConferencia(4);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    escanear(m_conferencia->edtEndereco, QStringLiteral("01010101"));
    escanear(m_conferencia->edtCodigoProduto, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
    // The label's 12 is offered selected: the scan replaces it.
    QCOMPARE(m_conferencia->edtQuantidade->selectedText(), QStringLiteral("12"));
    const int antes = m_mensagens->mostradas.size();
    // Clears the selected 12 first, so the field holds only the scanned text.
    QTest::keyClick(m_conferencia->edtQuantidade, Qt::Key_Backspace);
    escanear(m_conferencia->edtQuantidade, texto);

    // A non-empty text that is not accepted is refused at once. The text stays selected for the
    // next scan, and nothing is conferred.
    if (!aceita && !texto.isEmpty()) {
        QCOMPARE(m_mensagens->mostradas.size(), antes + 1);
        QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Quantidade inválida!\rInforme uma quantidade maior do que zero."));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtQuantidade));
        QCOMPARE(m_conferencia->edtQuantidade->text(), texto);
        QCOMPARE(m_conferencia->edtQuantidade->selectedText(), texto);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtConferida from tbSaidaVolumeConferencia")), 0);
        return;
    }
    QCOMPARE(m_mensagens->mostradas.size(), antes);
    // An accepted count under 12 raises the shortfall question. The queued "Nao" declines it, yet
    // the counted quantity is still written as conferred.
    if (aceita && valor < 12)
        m_mensagens->respostas.enqueue(TResposta::Nao);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->btnConfirmar));
    escanear(m_conferencia->btnConfirmar, QString());
    // An empty field raises no message until confirmation, which then asks for the quantity.
    if (!aceita) {
        QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Informe a Quantidade!"));
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtConferida from tbSaidaVolumeConferencia")), 0);
        return;
    }
    if (valor < 12) {
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtConferida from tbSaidaVolumeConferencia")), valor);
        return;
    }
    // A full count of 12 finishes the conference and sets the lot's attended quantity.
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select qtAtendida from tbSaidaVolumeLote where cdVolume = 600001")), valor);
}

void tst_telasconferencia::cancelarVoltaAoSeparado()
{
    abrirConferencia(4);
    escanear(m_conferencia->edtCodigoVolume, QStringLiteral("600001"));
    QCOMPARE(statusVolume(*m_banco, 600001), 5);
    // Confirms the cancel question. The volume goes back from 5 to 4, its conference rows are
    // deleted, and the screen waits for a new volume.
    m_mensagens->respostas.enqueue(TResposta::Sim);
    m_conferencia->btnCancelar->click();
    QCOMPARE(m_mensagens->ultimoTexto(), QStringLiteral("Deseja CANCELAR a conferência do Volume?"));
    QCOMPARE(statusVolume(*m_banco, 600001), 4);
    QVERIFY(!m_conferencia->Habilitado());
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeConferencia")), 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_conferencia->edtCodigoVolume));
}

// The conference and expedition screens are widgets, so a full QApplication is needed.
QTEST_MAIN(tst_telasconferencia)
#include "tst_telasconferencia.moc"
