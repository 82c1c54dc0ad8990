// Outbound orders and shipping volumes, and the reservations of a volume.
#include "bancoteste.h"
#include "caixa.h"
#include "catalogoteste.h"
#include "cliente.h"
#include "dialeto.h"
#include "dmprincipal.h"
#include "erroteste.h"
#include "estoquereserva.h"
#include "historico.h"
#include "saida.h"
#include "saidateste.h"
#include "saidavolume.h"
#include "transacao.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

namespace C = CatalogoTeste;
namespace S = SaidaTeste;

namespace {
// Addresses 101 (picking, sector "Geral") and 102 (pallet, "Controlados");
// product 1001 (picking 101) with lots 1 and 2, product 1002 (picking 102)
// with lot 3; users 1 and 2.
void montar(TBancoTeste &banco)
{
    // Catalog data comes first: the addresses, products and lots created below are keyed to it.
    C::criarBase(banco);
    C::criarEndereco(banco, 101, QStringLiteral("01010101"), 1, 1);
    C::criarEndereco(banco, 102, QStringLiteral("02010201"), 2, 2);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 101);
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"), 1, 102);
    C::criarLote(banco, 1, 1001, QStringLiteral("L1"));
    C::criarLote(banco, 2, 1001, QStringLiteral("L2"));
    C::criarLote(banco, 3, 1002, QStringLiteral("A1"));
    // The user status and profile rows come first because both users below point to status 1 and
    // profile 1.
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) values (1, 'Ativo')"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (1, 'Operador')"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, cdPerfil, cdUsuarioStatus) values "
                                  "(1, 'Ana', 1, 1), (2, 'Bruno', 1, 1)"));
    // Outbound base data, created after the catalog and users it draws on. Routes 1 and 2, read
    // back in pegarSaidaECliente, come from this base setup.
    S::criarBase(banco);
}

// Builds the history stamp each status change receives. The user defaults to 1 and the time to an
// invalid QDateTime. The station name is fixed, so the Estacao column in retratoDosVolumes matches
// between two databases built alike.
THistorico historico(int usuario = 1, const QDateTime &quando = {})
{
    THistorico h;
    h.setCodigoUsuario(usuario);
    h.setDataHora(quando);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    return h;
}

// Parses a comma list such as "7,7,8" into {7, 7, 8}. SkipEmptyParts turns "" into an empty list,
// which is how the "sem volumes" row creates no volume.
QList<int> inteiros(const QString &lista)
{
    QList<int> r;
    for (const QString &p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.append(p.toInt());
    return r;
}

// Dumps every reservation as one "kind|address|lot|quantity|motive|register" line, e.g.
// "1||1|4|1|500001". A null field prints empty and every value prints as an integer. The sort by
// register, lot, kind, then reservation gives a fixed order to compare against, so the rows of
// volume 500001 always come before those of 500002.
QStringList reservas()
{
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro "
        "from tbEstoqueReserva order by cdRegistro, cdLote, cdEstoqueTipo, cdReserva"));
    QStringList linhas;
    for (const QVariantList &l : p.linhas()) {
        QStringList v;
        for (const QVariant &c : l)
            v.append(EhNulo(c) ? QString() : QString::number(c.toLongLong()));
        linhas.append(v.join(QLatin1Char('|')));
    }
    return linhas;
}
} // namespace

class tst_saida : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup() { m_banco.reset(); }

    void derivacaoDoStatus_data();
    void derivacaoDoStatus();
    void pegarSaidaECliente_data();
    void pegarSaidaECliente();
    void pegarVolume_data();
    void pegarVolume();
    void alterarStatusRepetidoReCarimbaHistorico();
    void alterarStatusRecusado_data();
    void alterarStatusRecusado();
    void statusDaSaidaComDoisTerminais();
    void alterarStatusAcimaDeCemSoHistorico();
    void listasDaSaidaEDoVolume();
    void registrarCarregamentoSoLevaOsDaExpedicao();
    void alterarStatusDeVariosIgualAUmAUm_data();
    void alterarStatusDeVariosIgualAUmAUm();
    void alterarStatusDeVariosRecusadoNaoGravaNada();
    void reservasDoVolume_data();
    void reservasDoVolume();
    void reservasDoVolumeDentroDaTransacaoDoChamador();

private:
    // Recreated for each data row by init and dropped by cleanup, so no row sees another row's
    // data; alterarStatusDeVariosIgualAUmAUm releases it early to build its own databases.
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_saida::init()
{
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
}

// Each row gives the order type, the statuses of its volumes, the order status before and the
// status the volumes lead to. For example, volumes 7, 7 and 8 move an order from 3 to 4. Volumes 8
// and 11 give 5, and two cancelled volumes give 6. With volumes 1 and 4, type 1 gives 1 and type 2
// gives 2, while type 3 keeps its 3.
void tst_saida::derivacaoDoStatus_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("volumes");
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("esperado");
    QTest::addRow("sem volumes") << 1 << "" << 3 << 1;
    QTest::addRow("processado, tipo 1") << 1 << "1,4" << 3 << 1;
    QTest::addRow("processado, tipo 2") << 2 << "1,4" << 1 << 2;
    QTest::addRow("processado, outro tipo mantém") << 3 << "1,4" << 3 << 3;
    QTest::addRow("todos impressos") << 1 << "2,2" << 1 << 2;
    QTest::addRow("impresso e separado") << 1 << "2,4" << 1 << 3;
    QTest::addRow("em conferência") << 1 << "5,7" << 1 << 3;
    QTest::addRow("reconferência") << 2 << "101" << 1 << 3;
    QTest::addRow("em expedição") << 1 << "7,7,8" << 3 << 4;
    QTest::addRow("expedição com reconferência mantém") << 1 << "7,101" << 3 << 3;
    QTest::addRow("expedição com reconferido mantém") << 1 << "7,102" << 2 << 2;
    QTest::addRow("carregada") << 1 << "8,11" << 4 << 5;
    QTest::addRow("entregue") << 1 << "10" << 4 << 5;
    QTest::addRow("cancelada") << 1 << "11,11" << 3 << 6;
}

void tst_saida::derivacaoDoStatus()
{
    QFETCH(int, tipo);
    QFETCH(QString, volumes);
    QFETCH(int, antes);
    QFETCH(int, esperado);
    // Arguments are order code, type, client, load and status, as pegarSaidaECliente reads them
    // back.
    S::criarSaida(*m_banco, 9001, tipo, 10, 0, antes);
    int n = 0;
    // The comma expression creates volume 90010+n with number n+1 and then advances n. For "7,7,8"
    // this gives 90010, 90011 and 90012, numbered 1 to 3.
    for (int status : inteiros(volumes))
        S::criarVolume(*m_banco, 90010 + n, 9001, n + 1, status), ++n;

    auto saida = TSaida::PegarSaida(9001);
    // The status is recomputed from the volumes just created, not taken from the "antes" value
    // stored with the order.
    saida->AtualizarStatus();
    QCOMPARE(saida->Status().Codigo(), esperado);
    QVERIFY(!saida->Status().Nome().isEmpty());
    // Still readable: the order is never lost by a status it cannot have.
    QCOMPARE(TSaida::PegarSaida(9001)->Status().Codigo(), esperado);
    // Integrada is expected true exactly for the derived statuses 4, 5 and 6.
    QCOMPARE(saida->Integrada(), esperado >= 4);
}

// Parameter 23 decides whether client data is shown. With "0", the order's client code reads back
// negated (11 becomes -11), and the client has code 0 and a placeholder name. With no parameter
// row the data is shown, the same as with "1".
void tst_saida::pegarSaidaECliente_data()
{
    QTest::addColumn<QString>("parametro");  // "-" for none
    QTest::addColumn<int>("cliente");
    QTest::addColumn<int>("codigoLido");
    QTest::addColumn<int>("codigoCliente");
    QTest::addColumn<QString>("nome");
    QTest::addRow("exibir") << "1" << 10 << 10 << 10 << "Farmácia Central";
    QTest::addRow("sem parâmetro") << "-" << 10 << 10 << 10 << "Farmácia Central";
    QTest::addRow("ocultar") << "0" << 11 << -11 << 0 << "DADOS DO CLIENTE OCULTOS";
    QTest::addRow("sem cliente") << "1" << 0 << 0 << 0 << "";
}

void tst_saida::pegarSaidaECliente()
{
    QFETCH(QString, parametro);
    QFETCH(int, cliente);
    QFETCH(int, codigoLido);
    QFETCH(int, codigoCliente);
    QFETCH(QString, nome);
    // The "-" row writes no parameter row at all, so it checks the behaviour when the parameter is
    // absent.
    if (parametro != QLatin1String("-"))
        m_banco->executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                                         "values (23, 'saiExibirDadosCliente', :v)"), {parametro});
    S::criarCarga(*m_banco, 5, 1);
    // A 13-digit code makes the order code go through as a 64-bit value. The document is "NF"
    // followed by the code.
    S::criarSaida(*m_banco, 1234567890123LL, 2, cliente, 5, 2);

    auto saida = TSaida::PegarSaida(1234567890123LL);
    QCOMPARE(saida->Codigo(), 1234567890123LL);
    QCOMPARE(saida->Documento(), QStringLiteral("NF1234567890123"));
    QCOMPARE(saida->Tipo().Codigo(), 2);
    QCOMPARE(saida->Tipo().Nome(), QStringLiteral("Pedido Liberado"));
    QCOMPARE(saida->Status().Codigo(), 2);
    QCOMPARE(saida->CodigoCarga(), 5);
    QCOMPARE(saida->CodigoCliente(), codigoLido);
    QCOMPARE(saida->Cliente().Codigo(), codigoCliente);
    QCOMPARE(saida->Cliente().Nome(), nome);
    // The route is only reachable through an existing client, so the row without a client skips
    // it.
    if (cliente != 0)
        QCOMPARE(saida->Cliente().CodigoRota(), 1);

    // MensagemDeErro returns the message of the error the lambda throws, or an empty string when
    // it throws none; pegarVolume relies on the empty case for success.
    QCOMPARE(MensagemDeErro([] { TSaida::PegarSaida(77); }), QStringLiteral("Código da Saída(77) não encontrado!"));
    QCOMPARE(MensagemDeErro([] { TCliente::PegarCliente(99); }), QStringLiteral("Código do Cliente não encontrado!"));
    QCOMPARE(MensagemDeErro([] { TRota::PegarRota(99); }), QStringLiteral("Código da Rota não encontrado!"));
    QCOMPARE(TRota::PegarRota(1)->CodigoCaminhao(), 1);
    QCOMPARE(TRota::PegarRota(2)->Status().Nome(), QStringLiteral("Ativa"));
}

void tst_saida::pegarVolume_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<qlonglong>("volume");
    QTest::addColumn<QString>("erro");
    QTest::addRow("código") << "500001" << 500001LL << "";
    QTest::addRow("código com brancos") << "  500002 " << 500002LL << "";
    QTest::addRow("etiqueta") << "12345.2" << 500002LL << "";
    QTest::addRow("etiqueta com brancos") << " 12345.1" << 500001LL << "";
    QTest::addRow("vazio") << "" << 0LL << "Código Inválido!";
    QTest::addRow("brancos") << "   " << 0LL << "Código Inválido!";
    QTest::addRow("letras") << "5000A1" << 0LL << "Código Inválido!";
    QTest::addRow("letras antes do ponto") << "AB.1" << 0LL << "Código Inválido!";
    QTest::addRow("letras depois do ponto") << "12345.X" << 0LL << "Código Inválido!";
    QTest::addRow("só o ponto") << "." << 0LL << "Código Inválido!";
    QTest::addRow("inexistente") << "500009" << 0LL << "Código do Volume não encontrado!";
    QTest::addRow("etiqueta inexistente") << "12345.7" << 0LL << "Código do Volume não encontrado!";
}

// Volume 500001 is a closed box (box type 0) in status 7 with no box code. Volume 500002 is of box
// type 1 in box 100001, with one product split over lots 1 and 2.
void tst_saida::pegarVolume()
{
    QFETCH(QString, codigo);
    QFETCH(qlonglong, volume);
    QFETCH(QString, erro);
    S::criarSaida(*m_banco, 12345, 1, 10);
    S::criarVolume(*m_banco, 500001, 12345, 1, 7, 0);
    S::criarVolume(*m_banco, 500002, 12345, 2, 4, 1, 100001);
    S::produtoVolume(*m_banco, 500002, 1001, 10, 10);
    S::loteVolume(*m_banco, 500002, 1, 4, 102, 6, 6);
    S::loteVolume(*m_banco, 500002, 2, 4, 101, 4, 4);

    std::unique_ptr<TSaidaVolume> v;
    // An empty expected error means the lookup must succeed. Any row that expects an error stops
    // here, before the details are read.
    QCOMPARE(MensagemDeErro([&] { v = TSaidaVolume::PegarVolume(codigo); }), erro);
    if (!erro.isEmpty())
        return;
    QCOMPARE(v->Codigo(), volume);
    QCOMPARE(v->CodigoSaida(), 12345LL);
    QCOMPARE(v->Saida()->Codigo(), 12345LL);
    // The two volumes differ in number, box type, status and box, so each branch checks the fields
    // that tell them apart.
    if (volume == 500001) {
        QCOMPARE(v->Numero(), 1);
        QVERIFY(v->CaixaFechada());
        QCOMPARE(v->TipoCaixa()->Nome(), QStringLiteral("Caixa Fechada"));
        QCOMPARE(v->CodigoStatus(), 7);
        QCOMPARE(v->Status()->Nome(), QStringLiteral("Em Expedição"));
        QCOMPARE(v->CodigoCaixa(), 0LL);
        QVERIFY(v->Endereco().isEmpty());
    } else {
        QCOMPARE(v->Numero(), 2);
        QVERIFY(!v->CaixaFechada());
        QCOMPARE(v->CodigoCaixa(), 100001LL);
        QCOMPARE(v->Endereco(), QStringLiteral("0101"));
    }
}

void tst_saida::alterarStatusRepetidoReCarimbaHistorico()
{
    // The order starts in status 3 with volumes in 3 and 4.
    S::criarSaida(*m_banco, 12345, 1, 10, 0, 3);
    S::criarVolume(*m_banco, 500001, 12345, 1, 3);
    S::criarVolume(*m_banco, 500002, 12345, 2, 4);
    auto v = TSaidaVolume::PegarVolume(QStringLiteral("500001"));
    const QDateTime primeira(QDate(2026, 12, 1), QTime(8, 0));
    const QDateTime segunda(QDate(2026, 12, 1), QTime(9, 30));

    // Picking is a step that may be repeated.
    v->RegistrarEmSeparacao(historico(1, primeira));
    // User 1 repeats picking at the second time, then user 2 repeats it too.
    v->RegistrarEmSeparacao(historico(1, segunda));
    v->RegistrarEmSeparacao(historico(2, segunda));

    // The volume stays in 3. The per-volume history keeps one row per user and status, so three
    // calls leave two rows, and user 1's row takes the later time.
    QCOMPARE(v->CodigoStatus(), 3);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 500001")), 3);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdVolume = 500001")), 2);
    const QDateTime gravada = Dialeto::lerDataHora(m_banco->escalar(QStringLiteral(
        "select DataHora from tbSaidaVolumeHistorico where cdVolume = 500001 and cdVolumeStatus = 3 and cdUsuario = 1")));
    QCOMPARE(gravada, segunda);
    // One common history row per step: function 30, the volume, the status name.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 30 and "
                                                  "cdRegistro = 500001 and Observacao = 'Em Separação'")), 3);
    // The order follows its volumes.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida where cdSaida = 12345")), 3);
}

// Each row pairs a volume status with an operation it may not receive; the refusal message names
// the volume and its current status.
void tst_saida::alterarStatusRecusado_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("operacao");  // 0 separação, 1 conferência, 2 carregamento
    QTest::addColumn<QString>("erro");
    QTest::addRow("cancelado não volta à separação") << 11 << 0 << "Operação não permitida!\rO Volume 500001 está com status Cancelado.";
    QTest::addRow("carregado não volta à separação") << 8 << 0 << "Operação não permitida!\rO Volume 500001 está com status Carregado.";
    QTest::addRow("em expedição não volta à conferência") << 7 << 1 << "Operação não permitida!\rO Volume 500001 está com status Em Expedição.";
    QTest::addRow("em conferência não recomeça") << 5 << 1 << "Operação não permitida!\rO Volume 500001 está com status Em Conferência.";
    QTest::addRow("conferido não volta à conferência") << 6 << 1 << "Operação não permitida!\rO Volume 500001 está com status Conferido.";
    QTest::addRow("em separação não é carregado") << 3 << 2 << "Operação não permitida!\rO Volume 500001 está com status Em Separação.";
    QTest::addRow("cancelado não é carregado") << 11 << 2 << "Operação não permitida!\rO Volume 500001 está com status Cancelado.";
}

void tst_saida::alterarStatusRecusado()
{
    QFETCH(int, status);
    QFETCH(int, operacao);
    QFETCH(QString, erro);
    S::criarSaida(*m_banco, 12345, 1, 10, 0, 3);
    S::criarVolume(*m_banco, 500001, 12345, 1, status);
    // Lot 9 exists only so that the conference row inserted next has a lot. That row must survive
    // the refusal.
    C::criarLote(*m_banco, 9, 1001, QStringLiteral("X"));
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, qtSolicitada, "
                                     "qtConferida) values (500001, 9, 4, 1, 1)"));
    auto v = TSaidaVolume::PegarVolume(QStringLiteral("500001"));
    const THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] {
                 // Inside a caller's transaction: no pause before the refusal.
                 EmTransacaoPropria([&] {
                     if (operacao == 0)
                         v->RegistrarEmSeparacao(h);
                     else if (operacao == 1)
                         v->RegistrarEmConferencia(h);
                     else
                         v->RegistrarCarregamento(h);
                 });
             }),
             erro);
    // After a refusal nothing changes: the status, both history tables, the conference row and the
    // order status are as they were.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 500001")), status);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeConferencia")), 1);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida where cdSaida = 12345")), 3);
}

void tst_saida::alterarStatusAcimaDeCemSoHistorico()
{
    S::criarSaida(*m_banco, 12345, 1, 10, 0, 3);
    S::criarVolume(*m_banco, 500001, 12345, 1, 6);
    auto v = TSaidaVolume::PegarVolume(QStringLiteral("500001"));
    THistorico h = historico();
    h.setObservacao(QStringLiteral("Reconferência iniciada"));
    // The list gives the statuses the move is accepted from, as
    // alterarStatusDeVariosRecusadoNaoGravaNada shows. Status 101 is above 100, so the volume
    // keeps 6 and no per-volume history row appears. Only the common history row is written,
    // carrying the observation.
    v->AlterarStatus(101, h, {6});
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 500001")), 6);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
    QCOMPARE(m_banco->escalar(QStringLiteral("select Observacao from tbHistorico where cdFuncao = 30 and cdRegistro = 500001"))
                 .toString(),
             QStringLiteral("Reconferência iniciada"));
    // GetVolumeStatus does not throw for an unknown volume: it gives a status with code 0 and an
    // empty name. PegarStatus, by contrast, refuses an unknown status code.
    QCOMPARE(TSaidaVolume::GetVolumeStatus(500001)->Codigo(), 6);
    QCOMPARE(TSaidaVolume::GetVolumeStatus(999)->Codigo(), 0);
    QVERIFY(TSaidaVolume::GetVolumeStatus(999)->Nome().isEmpty());
    QCOMPARE(MensagemDeErro([] { TSaidaVolumeStatus::PegarStatus(55); }), QStringLiteral("Código do Status do Volume inválido!"));
}

// The last two volumes of an order expedited at once on two terminals: the
// second to commit sees the first one's volume, and the order is expedited.
void tst_saida::statusDaSaidaComDoisTerminais()
{
    // Both volumes are conferred (6) and the order is in 3. It reaches 4 only if the last commit
    // sees both volumes in 7.
    S::criarSaida(*m_banco, 12345, 1, 10, 0, 3);
    S::criarVolume(*m_banco, 500001, 12345, 1, 6);
    S::criarVolume(*m_banco, 500002, 12345, 2, 6);
    QSemaphore primeiro;
    // EmTerminais runs the lambda for terminals 0 and 1 and returns one error message per
    // terminal, empty on success.
    const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
        // Terminal 1 starts only after terminal 0 has changed its volume, and gives up after 30 s.
        if (t == 1 && !primeiro.tryAcquire(1, 30000))
            throw EColetor(QStringLiteral("o primeiro terminal não chegou"));
        // Released whatever happens, so the other terminal never waits forever.
        const auto liberar = qScopeGuard([&] {
            if (t == 0)
                primeiro.release();
        });
        EmTransacaoPropria([&] {
            // Terminal t moves volume 500001+t from 6 to 7 as user 1+t, inside its own
            // transaction.
            TSaidaVolume::PegarVolume(QString::number(500001 + t))->AlterarStatus(7, historico(1 + t), {6});
            if (t == 0) {
                primeiro.release();
                // Not yet committed while the other terminal saves.
                QThread::msleep(300);
            }
        });
    });
    // Both terminals must finish without error, and the order must then read 4.
    QCOMPARE(r, (QStringList{QString(), QString()}));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida where cdSaida = 12345")), 4);
}

void tst_saida::listasDaSaidaEDoVolume()
{
    // The order in load 5 has three volumes: 500001 in 7 in box 100001, 500002 a closed box in 8,
    // and 500003 cancelled (11) with no items.
    S::criarCarga(*m_banco, 5, 2);
    S::criarSaida(*m_banco, 12345, 1, 10, 5, 4);
    S::criarVolume(*m_banco, 500001, 12345, 1, 7, 1, 100001);
    S::criarVolume(*m_banco, 500002, 12345, 2, 8, 0);
    S::criarVolume(*m_banco, 500003, 12345, 3, 11, 1);
    // Volume 500001 holds two products, with 12+4 = 16 requested and 10+0 = 10 attended. Its lot
    // lines are L1 at address 101 (kind 4, 6 of 6) and L2 with no address (kind 1, 4 of 6).
    S::produtoVolume(*m_banco, 500001, 1001, 12, 10);
    S::produtoVolume(*m_banco, 500001, 1002, 4, 0);
    S::loteVolume(*m_banco, 500001, 1, 4, 101, 6, 6);
    S::loteVolume(*m_banco, 500001, 2, 1, 0, 6, 4);
    S::produtoVolume(*m_banco, 500002, 1002, 24, 24, 24);
    // Marks volume 500002 as conferred in load 5, which ListarVolumesConferenciaCarga reports in
    // its Conferido column.
    S::conferido(*m_banco, 5, 500002);

    auto saida = TSaida::PegarSaida(12345);
    const TDataPacket volumes = saida->ListarVolumes();
    QCOMPARE(volumes.quantidade(), 3);
    // The item count is the number of product lines, 2 here, and the cancelled third volume counts
    // 0.
    QCOMPARE(volumes.inteiro(0, u"qtItens"), 2);
    QCOMPARE(volumes.inteiro(0, u"qtSolicitada"), 16);
    QCOMPARE(volumes.inteiro(0, u"qtAtendida"), 10);
    // 10 units of 500 g plus the 1800 g box.
    QCOMPARE(volumes.decimal(0, u"Peso"), 6.8);
    QCOMPARE(volumes.texto(1, u"nmCaixaTipo"), QStringLiteral("Caixa Fechada"));
    QCOMPARE(volumes.inteiro(2, u"qtItens"), 0);

    // Only two rows are listed: volume 1 in sector "Geral" with nothing conferred, and the volume
    // in "Controlados" whose Conferido holds its code 500002. The cancelled volume 500003 is not
    // among them.
    const TDataPacket carga = saida->ListarVolumesConferenciaCarga();
    QCOMPARE(carga.quantidade(), 2);
    QCOMPARE(carga.inteiro(0, u"nrVolume"), 1);
    QCOMPARE(carga.texto(0, u"nmEnderecoSetor"), QStringLiteral("Geral"));
    QCOMPARE(carga.inteiro(0, u"Conferido"), 0);
    QCOMPARE(carga.texto(1, u"nmEnderecoSetor"), QStringLiteral("Controlados"));
    QCOMPARE(carga.inteiro(1, u"Conferido"), 500002);

    auto v = TSaidaVolume::PegarVolume(QStringLiteral("500001"));
    const TDataPacket itens = v->ListarItens();
    // There is one row per lot line plus the product without lots, which has a null lot and 0
    // attended.
    QCOMPARE(itens.quantidade(), 3);
    // Sorted by product name, then lot.
    QCOMPARE(itens.texto(0, u"nmProduto"), QStringLiteral("Amoxicilina"));
    QCOMPARE(itens.inteiro(0, u"qtAtendida"), 0);
    QCOMPARE(itens.valor(0, u"cdLote").isValid(), false);
    QCOMPARE(itens.texto(1, u"nmLote"), QStringLiteral("L1"));
    QCOMPARE(itens.texto(1, u"nmEndereco"), QStringLiteral("01010101"));
    QCOMPARE(itens.texto(1, u"endMascara"), QStringLiteral("L.00.00.00;0;_"));
    QCOMPARE(itens.texto(1, u"nmEstoqueTipo"), QStringLiteral("Produção"));
    QCOMPARE(itens.inteiro(1, u"qtAtendida"), 6);
    QCOMPARE(itens.texto(2, u"nmLote"), QStringLiteral("L2"));
    // The lot line without an address reads as address 0, with an empty name and mask. Its weight
    // is 4 attended units of 500 g, 2000.
    QCOMPARE(itens.inteiro(2, u"cdEndereco"), 0);
    QCOMPARE(itens.texto(2, u"nmEndereco"), QString());
    QCOMPARE(itens.texto(2, u"endMascara"), QString());
    QCOMPARE(itens.decimal(2, u"Peso"), 2000.0);
}

void tst_saida::registrarCarregamentoSoLevaOsDaExpedicao()
{
    // The order mixes volumes in 7, 7, 11 and 5. Both volumes with conference rows are given one,
    // but only 500001 is in expedition.
    S::criarSaida(*m_banco, 12345, 1, 10, 0, 3);
    S::criarVolume(*m_banco, 500001, 12345, 1, 7);
    S::criarVolume(*m_banco, 500002, 12345, 2, 7);
    S::criarVolume(*m_banco, 500003, 12345, 3, 11);
    S::criarVolume(*m_banco, 500004, 12345, 4, 5);
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, qtSolicitada, "
                                     "qtConferida) values (500001, 1, 4, 1, 1), (500004, 1, 4, 1, 0)"));
    auto saida = TSaida::PegarSaida(12345);
    saida->RegistrarCarregamento(historico());
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdVolumeStatus from tbSaidaVolume where cdSaida = 12345 order by cdVolume"));
    // Only the two volumes in 7 move to 8, and the cancelled one and the one in conference keep
    // their status. Only 500001 loses its conference row, so one row remains. Two common history
    // rows are written, one per volume moved.
    QCOMPARE(p.inteiro(0, u"cdVolumeStatus"), 8);
    QCOMPARE(p.inteiro(1, u"cdVolumeStatus"), 8);
    QCOMPARE(p.inteiro(2, u"cdVolumeStatus"), 11);
    QCOMPARE(p.inteiro(3, u"cdVolumeStatus"), 5);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeConferencia")), 1);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 30")), 2);
}

namespace {
// Orders 301 (two volumes) and 302 (one), a third order 303 whose other
// volume is still picked, and volumes in the given status.
void volumesDeTresPedidos(TBancoTeste &b, int status)
{
    S::criarSaida(b, 301, 1, 10, 0, 3);
    S::criarSaida(b, 302, 1, 11, 0, 3);
    S::criarSaida(b, 303, 2, 10, 0, 3);
    S::criarVolume(b, 3011, 301, 1, status);
    S::criarVolume(b, 3012, 301, 2, status);
    S::criarVolume(b, 3021, 302, 1, status);
    S::criarVolume(b, 3031, 303, 1, status);
    S::criarVolume(b, 3032, 303, 2, 3);
}

// Everything a status change writes, without the server's stamps.
QStringList retratoDosVolumes()
{
    QStringList r;
    r << LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume order by cdVolume"))
      << LinhasConsulta(QStringLiteral("select cdSaida, cdSaidaStatus from tbSaida order by cdSaida"))
      << LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus, cdUsuario, DataHora "
                                       "from tbSaidaVolumeHistorico order by cdVolume, cdVolumeStatus, cdUsuario"))
      << LinhasConsulta(QStringLiteral("select cdUsuario, cdFuncao, cdRegistro, Observacao, Estacao "
                                       "from tbHistorico order by cdHistorico"))
      << LinhasConsulta(QStringLiteral("select cdVolume from tbSaidaVolumeConferencia order by cdVolume"));
    return r;
}
} // namespace

void tst_saida::alterarStatusDeVariosIgualAUmAUm_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("para");
    QTest::addColumn<QList<int>>("deixar");
    // The columns are the status the volumes start in, the target status, and the statuses the
    // move is accepted from. A target of 8 goes through RegistrarCarregamento instead of
    // AlterarStatus.
    QTest::addRow("separados") << 3 << 4 << QList<int>{3};
    QTest::addRow("carregados") << 7 << 8 << QList<int>{7, 8};
    QTest::addRow("repetido") << 3 << 3 << QList<int>{3};
    QTest::addRow("em trânsito") << 8 << 9 << QList<int>{8};
}

void tst_saida::alterarStatusDeVariosIgualAUmAUm()
{
    QFETCH(int, de);
    QFETCH(int, para);
    QFETCH(QList<int>, deixar);
    // The codes are unsorted and span three orders, so the batch must return them in the order
    // given and update each order once its volumes have moved.
    const QList<qint64> volumes{3021, 3011, 3031, 3012};
    const THistorico h = historico(2, QDateTime(QDate(2026, 12, 1), QTime(8, 15)));
    // Builds the same data in either database. Volume 3011 is given box 77, and volumes 3011 and
    // 3032 get conference rows, so the box and conference side effects are compared as well.
    auto montarVolumes = [&](TBancoTeste &b) {
        montar(b);
        volumesDeTresPedidos(b, de);
        b.executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values (77, 1, 1)"));
        b.executar(QStringLiteral("update tbSaidaVolume set cdCaixa = 77 where cdVolume = 3011"));
        b.executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, "
                                  "qtSolicitada, qtConferida) values (3011, 1, 4, 1, 1), (3032, 1, 4, 1, 1)"));
    };
    QStringList umAUm;
    {
        // The fixture's database is released before these two are built, and the first is
        // destroyed at the end of its block before the second exists.
        m_banco.reset();
        TBancoTeste b;
        montarVolumes(b);
        EmTransacaoPropria([&] {
            for (qint64 codigo : volumes) {
                // Each volume is driven through an object carrying only its code, as the
                // one-by-one reference.
                TSaidaVolume v;
                v.setCodigo(codigo);
                if (para == 8)
                    v.RegistrarCarregamento(h);
                else
                    v.AlterarStatus(para, h, deixar);
            }
        });
        // The box table is added to the snapshot because a status change may touch the box a
        // volume sits in.
        umAUm = retratoDosVolumes();
        umAUm << LinhasConsulta(QStringLiteral("select cdCaixa, cdCaixaStatus from tbCaixa"));
    }
    TBancoTeste b;
    montarVolumes(b);
    EmTransacaoPropria([&] {
        if (para == 8)
            TSaidaVolume::RegistrarCarregamento(volumes, h);
        else
            QCOMPARE(TSaidaVolume::AlterarStatus(volumes, para, h, deixar), volumes);
    });
    QStringList emLote = retratoDosVolumes();
    emLote << LinhasConsulta(QStringLiteral("select cdCaixa, cdCaixaStatus from tbCaixa"));
    // The batch call must write exactly what the same moves made one by one wrote, history stamps
    // and station included.
    QCOMPARE(emLote, umAUm);
}

void tst_saida::alterarStatusDeVariosRecusadoNaoGravaNada()
{
    // All five volumes start in 3. Volume 3021 is then cancelled, so moving it from {3} to 4 is
    // refused.
    volumesDeTresPedidos(*m_banco, 3);
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 3021"));
    const QStringList antes = retratoDosVolumes();
    const QList<qint64> volumes{3011, 3012, 3021, 3031};
    // The refusal names the volume that may not move; nothing moves.
    QCOMPARE(MensagemDeErro([&] {
                 EmTransacaoPropria([&] { TSaidaVolume::AlterarStatus(volumes, 4, historico(), {3}); });
             }),
             QStringLiteral("Operação não permitida!\rO Volume 3021 está com status Cancelado."));
    // The refused batch is all or nothing: the other three requested volumes do not move either.
    QCOMPARE(retratoDosVolumes(), antes);
    // Leaving alone what may not move: the others move.
    QList<qint64> movidos;
    // With the last argument true, volumes that may not move are left alone, and only the ones
    // that moved are returned.
    EmTransacaoPropria([&] { movidos = TSaidaVolume::AlterarStatus(volumes, 4, historico(), {3}, true); });
    QCOMPARE(movidos, (QList<qint64>{3011, 3012, 3031}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus from tbSaidaVolume order by cdVolume")),
             (QStringList{QStringLiteral("3011|4"), QStringLiteral("3012|4"), QStringLiteral("3021|11"),
                          QStringLiteral("3031|4"), QStringLiteral("3032|3")}));
    // There are three common history rows, one per volume moved. Order 301 is expected to read 3
    // even with both its volumes now in 4.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 30")), 3);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida where cdSaida = 301")), 3);
}

void tst_saida::reservasDoVolume_data()
{
    QTest::addColumn<int>("operacao");  // 0 InserirVolume, 1 InserirVolumeConferido, 2 MoverVolumeParaExpedicao
    QTest::addColumn<QStringList>("esperado");
    // Lines: lot 1 at address 101 (kind 4) 6/6, lot 1 in the waiting area
    // (kind 1) 4/2, lot 2 in cross-docking (kind 2) 3/0.
    QTest::addRow("solicitado") << 0 << QStringList{"1||1|4|1|500001", "4|101|1|6|1|500001", "2||2|3|1|500001"};
    // Attended quantities: lot 1 keeps 2 in kind 1 and 6 at address 101, and lot 2, with 0
    // attended, leaves no reservation.
    QTest::addRow("conferido") << 1 << QStringList{"1||1|2|1|500001", "4|101|1|6|1|500001"};
    // All attended quantities of a lot are merged into one kind-5 reservation without an address:
    // lot 1 gives 6+2 = 8, and lot 2 with 0 gives none.
    QTest::addRow("expedição") << 2 << QStringList{"5||1|8|1|500001"};
}

void tst_saida::reservasDoVolume()
{
    QFETCH(int, operacao);
    QFETCH(QStringList, esperado);
    S::criarSaida(*m_banco, 12345, 1, 10);
    S::criarVolume(*m_banco, 500001, 12345, 1, 6);
    S::loteVolume(*m_banco, 500001, 1, 4, 101, 6, 6);
    S::loteVolume(*m_banco, 500001, 1, 1, 0, 4, 2);
    S::loteVolume(*m_banco, 500001, 2, 2, 0, 3, 0);
    // What the volume held before is replaced; another volume's stays.
    C::reserva(*m_banco, 4, 101, 1, 99, 1, 500001);
    // Volume 500002's reservation on lot 2 is the one that must come through every operation
    // untouched.
    C::reserva(*m_banco, 4, 101, 2, 5, 1, 500002);

    if (operacao == 0)
        TEstoqueReserva::InserirVolume(500001);
    else if (operacao == 1)
        TEstoqueReserva::InserirVolumeConferido(500001);
    else
        TEstoqueReserva::MoverVolumeParaExpedicao(500001);
    // The other volume's line sorts last because the dump orders by register.
    QCOMPARE(reservas(), esperado + QStringList{"4|101|2|5|1|500002"});
}

void tst_saida::reservasDoVolumeDentroDaTransacaoDoChamador()
{
    S::criarSaida(*m_banco, 12345, 1, 10);
    S::criarVolume(*m_banco, 500001, 12345, 1, 6);
    S::loteVolume(*m_banco, 500001, 1, 4, 101, 6, 6);
    // One kind-4 reservation of 6 at address 101 for the volume, matching its only lot line.
    C::reserva(*m_banco, 4, 101, 1, 6, 1, 500001);
    const QStringList antes = reservas();
    // The caller's failure after the move undoes it.
    QCOMPARE(MensagemDeErro([] {
                 EmTransacaoPropria([] {
                     TEstoqueReserva::MoverVolumeParaExpedicao(500001);
                     throw EColetor(QStringLiteral("falhou depois"));
                 });
             }),
             QStringLiteral("falhou depois"));
    QCOMPARE(reservas(), antes);
    // Joining the caller's transaction, kept when it commits.
    EmTransacaoPropria([] { TEstoqueReserva::MoverVolumeParaExpedicao(500001); });
    // The move leaves a single kind-5 reservation of the same 6 units, without an address.
    QCOMPARE(reservas(), QStringList{"5||1|6|1|500001"});
}

// No widgets are used here, so a non-GUI application object is enough.
QTEST_GUILESS_MAIN(tst_saida)
#include "tst_saida.moc"
