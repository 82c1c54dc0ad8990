// Truck loads: conference and loading of their volumes at the dock.
#include "bancoteste.h"
#include "carga.h"
#include "catalogoteste.h"
#include "cliente.h"
#include "dmprincipal.h"
#include "erroteste.h"
#include "historico.h"
#include "saida.h"
#include "saidateste.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <barrier>

namespace C = CatalogoTeste;
namespace S = SaidaTeste;

namespace {
// The loads of SaidaTeste::criarCargas; products 1001 and 1002 (6000 cm³,
// 500 g a pack) in volumes 1011 and 1022.
void montar(TBancoTeste &banco)
{
    // The catalogue base and both products are created before the exit base and loads, and the
    // volumes are filled last, after the loads that hold volumes 1011 and 1022 exist.
    C::criarBase(banco);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"));
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"));
    S::criarBase(banco);
    S::criarCargas(banco);
    S::produtoVolume(banco, 1011, 1001, 12, 12, 12);
    S::produtoVolume(banco, 1022, 1002, 24, 24, 24);
}

// Builds the history record each operation receives; the user defaults to 1, and the concurrent
// tests pass 2 or 1 + t so that the two terminals act as different users.
THistorico historico(int usuario = 1)
{
    THistorico h;
    h.setCodigoUsuario(usuario);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    return h;
}

// The five volumes of load 5; finalizarRecusado leaves 1031 unscanned to make the load incomplete,
// and caminhoDoStatus scans and loads all five.
const QList<qint64> VolumesDaCarga5{1011, 1012, 1021, 1022, 1031};

// Reads the status straight from tbCarga, so checks see what was written to the database rather
// than what a TCarga object holds.
int statusCarga(TBancoTeste &banco, int carga = 5)
{
    return static_cast<int>(C::inteiro(banco, QStringLiteral("select cdCargaStatus from tbCarga where cdCarga = :c"), {carga}));
}

// Counts the scan rows of one load; they are cleared when a phase is finalised, so the count
// refers only to the current phase.
int conferidos(TBancoTeste &banco, int carga = 5)
{
    return static_cast<int>(
        C::inteiro(banco, QStringLiteral("select count(*) from tbCargaConferencia where cdCarga = :c"), {carga}));
}

// Returns the observation text of history rows with cdFuncao 29 for record 5, in the order they
// were written, so tests can compare the exact sequence of phase changes.
QStringList observacoes(TBancoTeste &banco)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select Observacao from tbHistorico where cdFuncao = 29 and cdRegistro = 5 order by cdHistorico"));
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i)
        r.append(p.texto(i, u"Observacao"));
    return r;
}

// Another terminal: its own connection, in a thread of its own.
struct TTerminal
{
    // Holds the message of an EColetor thrown by the terminal's work; it stays empty on success.
    QString erro;
    // Set only after the work returns without throwing.
    bool ok = false;
};

// Each thread builds its own named TdmPrincipal and connects it; the work runs inside the scope of
// the TUsarSessao guard built on that session. Only EColetor failures are captured; r.ok stays
// false when one is thrown.
void terminal(const TConfigConexao &config, const QString &nome, const std::function<void()> &trabalho, TTerminal &r)
{
    TdmPrincipal sessao(nome);
    try {
        sessao.conectar(config);
        TUsarSessao usar(sessao);
        trabalho();
        r.ok = true;
    } catch (const EColetor &e) {
        r.erro = e.mensagem();
    }
}
// Two terminals, each in a thread with its own connection, at once.
bool aoMesmoTempo(TBancoTeste &banco, const std::function<void()> &trabalhoA, TTerminal &a,
                  const std::function<void()> &trabalhoB, TTerminal &b)
{
    // QThread::create stores its arguments, so the result struct is passed through std::ref, and
    // each thread writes into the caller's a or b.
    std::unique_ptr<QThread> ta(QThread::create(terminal, banco.config(), QStringLiteral("terminalA"), trabalhoA, std::ref(a)));
    std::unique_ptr<QThread> tb(QThread::create(terminal, banco.config(), QStringLiteral("terminalB"), trabalhoB, std::ref(b)));
    ta->start();
    tb->start();
    // Returns true only when both threads finish within 60000 ms each; the results in a and b are
    // read only after that.
    return ta->wait(60000) && tb->wait(60000);
}
} // namespace

class tst_carga : public QObject
{
    Q_OBJECT

private slots:
    // Every test needs a live database; without one the whole case stops here.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Each test gets a fresh database filled by montar, so status changes made by one test never
    // reach the next.
    void init();
    // Dropping the database object between tests undoes the setup of init.
    void cleanup() { m_banco.reset(); }

    void caminhoDoStatus();
    void volumeRecusado_data();
    void volumeRecusado();
    void portaDeCadaFase_data();
    void portaDeCadaFase();
    void cancelar_data();
    void cancelar();
    void finalizarRecusado_data();
    void finalizarRecusado();
    void listas();
    void cargaDaSaida();
    void doisTerminaisFinalizandoUmaCarga();
    void umFinalizaOutroCancela();
    void mesmoVolumeEmDoisTerminais_data();
    void mesmoVolumeEmDoisTerminais();

private:
    // Owned by the test object; it is created in init and released in cleanup.
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_carga::init()
{
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
}

// Walks load 5 through the whole cycle: open 1, in conference 2, conferred 3, in loading 4, loaded
// 5, checking both the object and the table at each step.
void tst_carga::caminhoDoStatus()
{
    auto carga = TCarga::PegarCarga(5);
    QCOMPARE(carga->Status().Codigo(), 1);
    QCOMPARE(carga->Status().Nome(), QStringLiteral("Aberta"));
    QCOMPARE(carga->CodigoCaminhao(), 1);
    QCOMPARE(carga->Rota()->Nome(), QStringLiteral("Norte"));
    // An unknown load code raises an error instead of returning an empty load.
    QCOMPARE(MensagemDeErro([] { TCarga::PegarCarga(99); }), QStringLiteral("Código da Carga não encontrado!"));

    // The first conference scan moves the load from 1 to 2, both in memory and in tbCarga.
    carga->ConferirVolume(historico(), 1011);
    QCOMPARE(carga->Status().Codigo(), 2);
    QCOMPARE(statusCarga(*m_banco), 2);
    // With one of five volumes scanned, validation refuses to close the conference.
    QCOMPARE(MensagemDeErro([&] { carga->ValidarConferencia(); }),
             QStringLiteral("Operação não permitida!\rA Carga não foi totalmente conferida."));
    // mid(1) skips 1011, which is already scanned; scanning it again would be refused as a
    // duplicate.
    for (qint64 v : VolumesDaCarga5.mid(1))
        carga->ConferirVolume(historico(), v);
    QCOMPARE(conferidos(*m_banco), 5);
    QCOMPARE(statusCarga(*m_banco), 2);
    carga->ValidarConferencia();
    // Finalising the conference with target 3 clears the scan rows, so loading must scan every
    // volume again.
    carga->RegistrarConferencia(3, historico());
    QCOMPARE(statusCarga(*m_banco), 3);
    QCOMPARE(conferidos(*m_banco), 0);

    // Loading starts with 1022, not the first volume in the list, and still moves the load to 4;
    // the order of scanning does not matter.
    carga->CarregarVolume(historico(), 1022);
    QCOMPARE(statusCarga(*m_banco), 4);
    for (qint64 v : VolumesDaCarga5) {
        if (v != 1022)
            carga->CarregarVolume(historico(), v);
    }
    // Target 5 finalises loading: the five volumes go to status 8 and the load's three exits to 5.
    carga->RegistrarConferencia(5, historico());
    QCOMPARE(carga->Status().Codigo(), 5);
    QCOMPARE(conferidos(*m_banco), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 8")), 5);
    // Volume 1013 keeps its status 11 and 2011 of load 6 keeps 7; finalising touches only this
    // load's live volumes.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 1013")), 11);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 2011")), 7);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaida where cdCarga = 5 and cdSaidaStatus = 5")), 3);
    // Truck: 1000000 cm³ at 80 %, 5000; four boxes of 72000 cm³ and a
    // closed box of one 6000 cm³ pack; boxes of 1800 g, one with a 500 g pack.
    auto lida = TCarga::PegarCarga(5);
    // Worked numbers: 80 % of 1000000 cm³ gives 800000; the load volume is 4 × 72000 + 6000 =
    // 294000 cm³.
    QCOMPARE(lida->VolumeCaminhao(), 800000LL);
    QCOMPARE(lida->CapacidadeCaminhao(), 5000LL);
    QCOMPARE(lida->VolumeCarga(), 294000LL);
    QCOMPARE(lida->PesoCarga(), 8200LL);
    // Exactly one note for each entry to and exit from a phase, in order; the scans themselves add
    // none.
    QCOMPARE(observacoes(*m_banco),
             (QStringList{"Conferência da Carga inicializada", "Conferência da Carga finalizada",
                          "Carregamento da Carga inicializado", "Carregamento da Carga finalizado"}));
    // The same five rows appear in doisTerminaisFinalizandoUmaCarga, where only the finalisation
    // ran.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 30")), 5);
}

void tst_carga::volumeRecusado_data()
{
    QTest::addColumn<bool>("carregamento");
    QTest::addColumn<QString>("antes");  // a statement run before the scan
    QTest::addColumn<qlonglong>("volume");
    QTest::addColumn<QString>("erro");
    // A pre-inserted scan row of 1011 in load 5, or in load 6, blocks a new scan the same way;
    // only the wording changes with the phase.
    const QString conferido = QStringLiteral("insert into tbCargaConferencia (cdVolume, cdCarga) values (1011, 5)");
    const QString outraCarga = QStringLiteral("insert into tbCargaConferencia (cdVolume, cdCarga) values (1011, 6)");
    // Volumes not in a dispatched state are refused: 1031 set to 3, 6 or 8, and 1013 as set up,
    // with no statement run first.
    const QString naoExpedido = QStringLiteral("Operação não permitida!\rO Volume informado não foi Registrado na Expedição.");
    QTest::addRow("conferido duas vezes") << false << conferido << 1011LL << "O Volume informado já foi conferido!";
    QTest::addRow("carregado duas vezes") << true << conferido << 1011LL << "O Volume informado já foi carregado!";
    QTest::addRow("conferido noutra carga") << false << outraCarga << 1011LL << "O Volume informado já foi conferido!";
    QTest::addRow("carregado noutra carga") << true << outraCarga << 1011LL << "O Volume informado já foi carregado!";
    QTest::addRow("em separação") << false << "update tbSaidaVolume set cdVolumeStatus = 3 where cdVolume = 1031"
                                  << 1031LL << naoExpedido;
    QTest::addRow("em separação, carregamento") << true << "update tbSaidaVolume set cdVolumeStatus = 6 where cdVolume = 1031"
                                                << 1031LL << naoExpedido;
    QTest::addRow("cancelado") << true << "" << 1013LL << naoExpedido;
    QTest::addRow("já carregado") << true << "update tbSaidaVolume set cdVolumeStatus = 8 where cdVolume = 1031"
                                  << 1031LL << naoExpedido;
}

void tst_carga::volumeRecusado()
{
    QFETCH(bool, carregamento);
    QFETCH(QString, antes);
    QFETCH(qlonglong, volume);
    QFETCH(QString, erro);
    if (!antes.isEmpty())
        m_banco->executar(antes);
    // The row count is taken after the pre-insert, so the check below proves the refused scan
    // added nothing.
    const int linhas = static_cast<int>(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")));
    auto carga = TCarga::PegarCarga(5);
    QCOMPARE(MensagemDeErro([&] {
                 if (carregamento)
                     carga->CarregarVolume(historico(), volume);
                 else
                     carga->ConferirVolume(historico(), volume);
             }),
             erro);
    // Nothing of the scan stays: not the row, not the load's new phase.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), linhas);
    // The load stays open even though a successful scan would have moved it to 2 or 4; the refusal
    // leaves no phase change behind.
    QCOMPARE(statusCarga(*m_banco), 1);
    QVERIFY(observacoes(*m_banco).isEmpty());
}

void tst_carga::portaDeCadaFase_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("carregamento");
    QTest::addColumn<int>("depois");
    QTest::addColumn<QString>("erro");
    const QString finalizada = QStringLiteral("Esta carga já foi Carregada/Finalizada!");
    // Conference is accepted from 1, 2 or 3, and each moves the load to 2, including 3, which goes
    // back into conference.
    QTest::addRow("conferência aberta") << 1 << false << 2 << "";
    QTest::addRow("conferência em conferência") << 2 << false << 2 << "";
    QTest::addRow("conferência conferida") << 3 << false << 2 << "";
    QTest::addRow("conferência em carregamento") << 4 << false << 4 << "Esta carga já está sendo Carregada!";
    QTest::addRow("conferência carregada") << 5 << false << 5 << finalizada;
    QTest::addRow("conferência entregue") << 7 << false << 7 << finalizada;
    // Loading is accepted from 1, 3 or 4 and ends in 4; from 2 it is refused until the conference
    // is finalised or cancelled.
    QTest::addRow("carregamento aberta") << 1 << true << 4 << "";
    QTest::addRow("carregamento em conferência") << 2 << true << 2
        << "Carga Em Conferência!\rFinalize ou Cancele a Conferência da Carga antes de iniciar o Carregamento!";
    QTest::addRow("carregamento conferida") << 3 << true << 4 << "";
    QTest::addRow("carregamento em carregamento") << 4 << true << 4 << "";
    QTest::addRow("carregamento em trânsito") << 6 << true << 6 << finalizada;
}

void tst_carga::portaDeCadaFase()
{
    QFETCH(int, status);
    QFETCH(bool, carregamento);
    QFETCH(int, depois);
    QFETCH(QString, erro);
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = :s where cdCarga = 5"), {status});
    auto carga = TCarga::PegarCarga(5);
    QCOMPARE(MensagemDeErro([&] {
                 if (carregamento)
                     carga->CarregarVolume(historico(), 1021);
                 else
                     carga->ConferirVolume(historico(), 1021);
             }),
             erro);
    QCOMPARE(statusCarga(*m_banco), depois);
    // A scan row exists only when the scan was accepted.
    QCOMPARE(conferidos(*m_banco), erro.isEmpty() ? 1 : 0);
    // A history row only when the load entered the phase.
    QCOMPARE(observacoes(*m_banco).size(), depois != status ? 1 : 0);
    // The static check, given the same operation and starting status, must give the same message
    // as the scan, without a load object.
    QCOMPARE(MensagemDeErro([&] {
                 TCarga::ValidarStatus(carregamento ? TTipoOperacao::toCarregamento : TTipoOperacao::toConferencia,
                                       status);
             }),
             erro);
}

void tst_carga::cancelar_data()
{
    QTest::addColumn<bool>("carregamento");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("depois");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("erro");
    const QString finalizada = QStringLiteral("Operação não permitida!\rEsta Carga já foi Carregada/Finalizada.");
    // Cancelling the conference from 1 to 3 reopens the load at 1 and removes its two scan rows.
    for (int s : {1, 2, 3})
        QTest::addRow("conferência em %d", s) << false << s << 1 << 0 << "";
    QTest::addRow("conferência em 4") << false << 4 << 4 << 2
                                      << "Operação não permitida!\rEsta Carga já está sendo Carregada.";
    for (int s : {5, 6, 7})
        QTest::addRow("conferência em %d", s) << false << s << s << 2 << finalizada;
    // Cancelling loading from 1 to 3 also reopens at 1 but keeps the two rows; from 4 it reopens
    // and clears them.
    for (int s : {1, 2, 3})
        QTest::addRow("carregamento em %d", s) << true << s << 1 << 2 << "";
    QTest::addRow("carregamento em 4") << true << 4 << 1 << 0 << "";
    for (int s : {5, 6, 7})
        QTest::addRow("carregamento em %d", s) << true << s << s << 2 << finalizada;
}

void tst_carga::cancelar()
{
    QFETCH(bool, carregamento);
    QFETCH(int, status);
    QFETCH(int, depois);
    QFETCH(int, linhas);
    QFETCH(QString, erro);
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = :s where cdCarga = 5"), {status});
    // Two scan rows on load 5 and one on load 6; the row of load 6 must survive every case,
    // showing the cancel touches only its own load.
    S::conferido(*m_banco, 5, 1011);
    S::conferido(*m_banco, 5, 1021);
    S::conferido(*m_banco, 6, 2011);
    auto carga = TCarga::PegarCarga(5);
    QCOMPARE(MensagemDeErro([&] {
                 if (carregamento)
                     carga->CancelarCarregamento(historico());
                 else
                     carga->CancelarConferencia(historico());
             }),
             erro);
    QCOMPARE(statusCarga(*m_banco), depois);
    // The in-memory status must follow the table, both after a cancel and after a refusal.
    QCOMPARE(carga->Status().Codigo(), depois);
    QCOMPARE(conferidos(*m_banco), linhas);
    QCOMPARE(conferidos(*m_banco, 6), 1);
    if (erro.isEmpty()) {
        // The name comes with the status the cancel wrote.
        QCOMPARE(carga->Status().Nome(), QStringLiteral("Aberta"));
        QCOMPARE(observacoes(*m_banco), QStringList{carregamento ? "Carregamento da Carga cancelado"
                                                                  : "Conferência da Carga cancelada"});
    } else {
        QVERIFY(observacoes(*m_banco).isEmpty());
    }
}

void tst_carga::finalizarRecusado_data()
{
    QTest::addColumn<int>("status");
    // alvo is the target passed to RegistrarConferencia: 3 finalises the conference, 5 finalises
    // loading.
    QTest::addColumn<int>("alvo");
    QTest::addColumn<bool>("tudoConferido");
    QTest::addColumn<QString>("erro");
    const QString outro = QStringLiteral("Operação inválida!\rEsta Carga já foi Carregada/Finalizada por outro Usuário.");
    QTest::addRow("conferência em carregamento") << 4 << 3 << true
                                                 << "Operação não permitida!\rEsta Carga já está sendo Carregada!";
    QTest::addRow("conferência carregada") << 5 << 3 << true << outro;
    QTest::addRow("carregamento carregado") << 5 << 5 << true << outro;
    QTest::addRow("carregamento em trânsito") << 6 << 5 << true << outro;
    QTest::addRow("conferência com falta") << 2 << 3 << false
                                           << "Operação não permitida!\rA Carga não foi totalmente conferida.";
    QTest::addRow("carregamento com falta") << 4 << 5 << false
                                            << "Operação não permitida!\rA Carga não foi totalmente conferida.";
}

void tst_carga::finalizarRecusado()
{
    QFETCH(int, status);
    QFETCH(int, alvo);
    QFETCH(bool, tudoConferido);
    QFETCH(QString, erro);
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = :s where cdCarga = 5"), {status});
    // Without tudoConferido, 1031 is left unscanned, giving 4 rows instead of 5 and triggering the
    // incomplete-load refusal.
    for (qint64 v : VolumesDaCarga5) {
        if (tudoConferido || v != 1031)
            S::conferido(*m_banco, 5, v);
    }
    auto carga = TCarga::PegarCarga(5);
    QCOMPARE(MensagemDeErro([&] { carga->RegistrarConferencia(alvo, historico()); }), erro);
    // A refused finalisation leaves status, scan rows, volume statuses and history exactly as they
    // were.
    QCOMPARE(statusCarga(*m_banco), status);
    QCOMPARE(conferidos(*m_banco), tudoConferido ? 5 : 4);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 8")), 0);
    QVERIFY(observacoes(*m_banco).isEmpty());
}

void tst_carga::listas()
{
    // One volume, 1011, is scanned, so its exit shows one conferred volume below.
    S::conferido(*m_banco, 5, 1011);
    auto carga = TCarga::PegarCarga(5);
    // The filter "1" returns only the two clients with Ativo 1; an empty filter adds client 12,
    // which has no volumes in this load.
    const TDataPacket ativos = carga->ListarClientes(QStringLiteral("1"));
    QCOMPARE(ativos.quantidade(), 2);
    QCOMPARE(ativos.inteiro(0, u"cdCliente"), 11);
    QCOMPARE(ativos.inteiro(0, u"OrdemRota"), 3);
    QCOMPARE(ativos.inteiro(0, u"qtVolumes"), 2);
    QCOMPARE(ativos.texto(1, u"nmCliente"), QStringLiteral("Farmácia Central"));
    QCOMPARE(ativos.inteiro(1, u"qtVolumes"), 3);
    QCOMPARE(ativos.inteiro(1, u"Ativo"), 1);
    const TDataPacket todos = carga->ListarClientes(QString());
    QCOMPARE(todos.quantidade(), 3);
    QCOMPARE(todos.inteiro(1, u"cdCliente"), 12);
    QCOMPARE(todos.inteiro(1, u"Ativo"), 0);
    QCOMPARE(todos.inteiro(1, u"qtVolumes"), 0);

    // Exit 101 holds 2 volumes, one of them the scanned 1011.
    const TDataPacket saidas = carga->ListarSaidasConferencia(10);
    QCOMPARE(saidas.quantidade(), 2);
    QCOMPARE(saidas.inteiro(0, u"cdSaida"), 101);
    QCOMPARE(saidas.inteiro(0, u"qtVolumes"), 2);
    QCOMPARE(saidas.inteiro(0, u"qtConferida"), 1);
    QCOMPARE(saidas.inteiro(1, u"qtVolumes"), 1);
    QCOMPARE(saidas.inteiro(1, u"qtConferida"), 0);

    const TDataPacket medidas = carga->ListarSaidas();
    QCOMPARE(medidas.quantidade(), 3);
    QCOMPARE(medidas.inteiro(0, u"QtVolumes"), 2);
    // Measures are in m³ and kg: 2 × 72000 cm³ = 0.144 m³ and 72000 + 6000 = 78000 cm³ = 0.078 m³;
    // the weights 4.1 + 2.3 + 1.8 = 8.2 kg match the 8200 g of PesoCarga.
    QCOMPARE(medidas.decimal(0, u"Volume"), 0.144);
    QCOMPARE(medidas.decimal(0, u"Peso"), 4.1);
    QCOMPARE(medidas.texto(1, u"nmCliente"), QStringLiteral("Drogaria Praça"));
    QCOMPARE(medidas.decimal(1, u"Volume"), 0.078);
    QCOMPARE(medidas.decimal(1, u"Peso"), 2.3);
    QCOMPARE(medidas.decimal(2, u"Peso"), 1.8);
}

void tst_carga::cargaDaSaida()
{
    auto saida = TSaida::PegarSaida(102);
    TCarga *carga = TCarga::DaSaida(*saida);
    QVERIFY(carga);
    QCOMPARE(carga->Codigo(), 5);
    // A second call returns the same pointer, not a new load object.
    QCOMPARE(TCarga::DaSaida(*saida), carga);
    // Exit 900 is created without a load, so DaSaida gives null.
    S::criarSaida(*m_banco, 900, 1, 10);
    auto semCarga = TSaida::PegarSaida(900);
    QVERIFY(!TCarga::DaSaida(*semCarga));
}

void tst_carga::doisTerminaisFinalizandoUmaCarga()
{
    // Load in loading with every volume scanned, so each terminal alone would finalise
    // successfully.
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = 4 where cdCarga = 5"));
    for (qint64 v : VolumesDaCarga5)
        S::conferido(*m_banco, 5, v);
    TTerminal a, b;
    const auto finalizar = [] { TCarga::PegarCarga(5)->RegistrarConferencia(5, historico()); };
    QVERIFY(aoMesmoTempo(*m_banco, finalizar, a, finalizar, b));
    // Exactly one terminal wins; the other is told another user finished the load.
    QCOMPARE(int(a.ok) + int(b.ok), 1);
    QCOMPARE(a.ok ? b.erro : a.erro,
             QStringLiteral("Operação inválida!\rEsta Carga já foi Carregada/Finalizada por outro Usuário."));
    QCOMPARE(statusCarga(*m_banco), 5);
    // A single note and five function-30 rows show the losing terminal wrote nothing.
    QCOMPARE(observacoes(*m_banco), QStringList{"Carregamento da Carga finalizado"});
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 30")), 5);
}

void tst_carga::umFinalizaOutroCancela()
{
    m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = 4 where cdCarga = 5"));
    for (qint64 v : VolumesDaCarga5)
        S::conferido(*m_banco, 5, v);
    TTerminal a, b;
    // Terminal B cancels as user 2 while A finalises; whichever runs first decides the outcome.
    QVERIFY(aoMesmoTempo(*m_banco, [] { TCarga::PegarCarga(5)->RegistrarConferencia(5, historico()); }, a,
                         [] { TCarga::PegarCarga(5)->CancelarCarregamento(historico(2)); }, b));
    QCOMPARE(int(a.ok) + int(b.ok), 1);
    if (a.ok) {
        // If the finalisation wins, the cancel is refused and all five volumes are at 8.
        QCOMPARE(b.erro, QStringLiteral("Operação não permitida!\rEsta Carga já foi Carregada/Finalizada."));
        QCOMPARE(statusCarga(*m_banco), 5);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 8")), 5);
    } else {
        // If the cancel wins, the load is back at 1 with its scan rows cleared, as in cancelar, so
        // the finalisation sees an incomplete load.
        QCOMPARE(a.erro, QStringLiteral("Operação não permitida!\rA Carga não foi totalmente conferida."));
        QCOMPARE(statusCarga(*m_banco), 1);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 8")), 0);
    }
    QCOMPARE(observacoes(*m_banco).size(), 1);
}

void tst_carga::mesmoVolumeEmDoisTerminais_data()
{
    QTest::addColumn<bool>("carregamento");
    QTest::addColumn<int>("outraCarga");   // the second terminal's load
    QTest::addRow("conferência, mesma carga") << false << 5;
    QTest::addRow("carregamento, mesma carga") << true << 5;
    // Terminal 1 scans through load 6, so the duplicate is caught across loads as well.
    QTest::addRow("conferência, outra carga") << false << 6;
}

// Two terminals scan the same volume at the same moment, 20 times: the scan
// row is inserted once, the other terminal is told the volume was scanned,
// never a key error.
void tst_carga::mesmoVolumeEmDoisTerminais()
{
    // SQLite serialises writers, so the race can only happen on PostgreSQL.
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    QFETCH(bool, carregamento);
    QFETCH(int, outraCarga);
    const QString jaLido = carregamento ? QStringLiteral("O Volume informado já foi carregado!")
                                        : QStringLiteral("O Volume informado já foi conferido!");
    for (int rodada = 0; rodada < 20; ++rodada) {
        // Each round starts from no scan rows and both loads open, so every round races on a clean
        // state.
        m_banco->executar(QStringLiteral("delete from tbCargaConferencia"));
        m_banco->executar(QStringLiteral("update tbCarga set cdCargaStatus = 1 where cdCarga in (5, 6)"));
        // The barrier releases both terminals only after each has fetched its load, so the two
        // scans start together.
        std::barrier<> juntos(2);
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
            // Terminal 0 always uses load 5; terminal 1 uses the row's load.
            auto carga = TCarga::PegarCarga(t == 0 ? 5 : outraCarga);
            juntos.arrive_and_wait();
            if (carregamento)
                carga->CarregarVolume(historico(1 + t), 1011);
            else
                carga->ConferirVolume(historico(1 + t), 1011);
        });
        // One terminal succeeds (empty entry) and the other gets the already-scanned message; any
        // other message, such as a key error, fails the round.
        QCOMPARE(r.count(QString()), 1);
        QCOMPARE(r.count(jaLido), 1);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia")), 1);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbCargaConferencia where cdVolume = 1011")), 1);
    }
}

QTEST_GUILESS_MAIN(tst_carga)
#include "tst_carga.moc"
