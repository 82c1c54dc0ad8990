/*
 * Exercises TEstoqueReserva against a test database. It checks how InserirReservaLote merges or
 * adds rows and how it fails, and how MoveByPicking consumes picking reservations inside the
 * caller's transaction. It also covers how ExcluirVolume removes a record's rows, how the object
 * loads its address and lot, and whether four concurrent sessions lose or double anything. Each
 * test builds a fresh TBancoTeste, fills it with montar and the reserva helper, acts, and reads
 * tbEstoqueReserva back through reservas() as one string per row, so a whole table is checked in
 * one QCOMPARE. The calls take user, kind, address, lot, quantity, reason and record in that
 * order, as the row strings show.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "endereco.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "lote.h"
#include "transacao.h"
#include "usuario.h"

#include "erroteste.h"

#include <QTest>
#include <QThread>

using namespace CatalogoTeste;

namespace {

// Addresses 101 and 102 and the waiting area 9999 "99999999"; product 1001
// with lots 1 and 2.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 101, QStringLiteral("01010101"));
    criarEndereco(banco, 102, QStringLiteral("01010102"));
    criarProduto(banco, 1001, QStringLiteral("Dipirona"));
    criarLote(banco, 1, 1001, QStringLiteral("L1"));
    criarLote(banco, 2, 1001, QStringLiteral("L2"));
}

// Every reservation as "user|kind|address|lot|quantity|reason|record", in
// insertion order; a null reads as empty.
QStringList reservas()
{
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro "
        "from tbEstoqueReserva order by cdReserva"));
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

class tst_reserva : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void inserirReservaLote_data();
    void inserirReservaLote();
    void inserirReservaLoteFalha_data();
    void inserirReservaLoteFalha();
    void moveByPicking_data();
    void moveByPicking();
    void moveByPickingNaTransacaoDoChamador();
    void excluirVolume();
    void objetoCarregaEnderecoELote();
    void terminaisAoMesmoTempo();
};

void tst_reserva::inserirReservaLote_data()
{
    QTest::addColumn<int>("usuario");
    QTest::addColumn<int>("endereco");
    QTest::addColumn<QStringList>("esperado");
    // A user and address of 0 are stored as null, and without an address each call adds its own
    // row: quantities 2 and 3 give two rows rather than one of 5.
    QTest::addRow("sem endereço: nulo e uma linha por chamada") << 0 << 0
                                                              << QStringList{"|7||1|2|2|0", "|7||1|3|2|0"};
    // With user 5 and address 101 the second call adds its 3 to the existing row: 2 + 3 = 5 in a
    // single row.
    QTest::addRow("com endereço: soma na mesma linha") << 5 << 101 << QStringList{"5|7|101|1|5|2|0"};
}

void tst_reserva::inserirReservaLote()
{
    QFETCH(int, usuario);
    QFETCH(int, endereco);
    QFETCH(QStringList, esperado);
    TBancoTeste banco;
    montar(banco);
    TEstoqueReserva::InserirReservaLote(usuario, 7, endereco, 1, 2, 2, 0);
    TEstoqueReserva::InserirReservaLote(usuario, 7, endereco, 1, 3, 2, 0);
    QCOMPARE(reservas(), esperado);

    // Another kind, address, lot, reason or record is another reservation.
    TEstoqueReserva::InserirReservaLote(0, 4, 101, 1, 1, 2, 0);
    TEstoqueReserva::InserirReservaLote(0, 7, 102, 1, 1, 2, 0);
    TEstoqueReserva::InserirReservaLote(0, 7, 101, 2, 1, 2, 0);
    TEstoqueReserva::InserirReservaLote(0, 7, 101, 1, 1, 1, 0);
    TEstoqueReserva::InserirReservaLote(0, 7, 101, 1, 1, 2, 8);
    QCOMPARE(reservas().size(), esperado.size() + 5);
}

void tst_reserva::inserirReservaLoteFalha_data()
{
    QTest::addColumn<int>("endereco");
    QTest::addColumn<int>("lote");
    QTest::addColumn<int>("tipo");
    // Each row makes one value invalid: lot 77 and address 555 are not created by montar, and kind
    // 99 must be rejected too.
    QTest::addRow("lote inexistente com endereço") << 101 << 77 << 7;
    QTest::addRow("lote inexistente sem endereço") << 0 << 77 << 7;
    QTest::addRow("endereço inexistente") << 555 << 1 << 7;
    QTest::addRow("tipo inexistente") << 101 << 1 << 99;
}

void tst_reserva::inserirReservaLoteFalha()
{
    QFETCH(int, endereco);
    QFETCH(int, lote);
    QFETCH(int, tipo);
    TBancoTeste banco;
    montar(banco);
    // Every one of these failures surfaces as the same message, leaves no row behind and leaves
    // the session outside a transaction.
    QCOMPARE(MensagemDeErro([&] { TEstoqueReserva::InserirReservaLote(0, tipo, endereco, lote, 2, 2, 0); }),
             QStringLiteral("Ocorreu um erro ao reserva o Lote"));
    QCOMPARE(reservas(), QStringList{});
    QVERIFY(!banco.sessao().emTransacao());
}

void tst_reserva::moveByPicking_data()
{
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QStringList>("esperado");
    // Before: kind 7 of lot 1 with 5 at 101 and 4 at 102, and 5 then 3
    // without address; kind 4 of lot 1 with 6 at 101; kind 7 of lot 2
    // with 5 at 101.
    const QString k4 = QStringLiteral("|4|101|1|6|1|0");
    const QString l2 = QStringLiteral("|7|101|2|5|2|0");
    const QString a102 = QStringLiteral("|7|102|1|4|2|0");
    const QString e5 = QStringLiteral("|7||1|5|2|0");
    const QString e3 = QStringLiteral("|7||1|3|2|0");
    // Only kind 7 of the given lot is consumed: the kind-4 row at 101 keeps its 6 and lot 2 keeps
    // its 5 in every case. An equal quantity deletes the row: 5 − 5 = 0.
    QTest::addRow("igual apaga") << 101 << 5 << QStringList{a102, e5, e3, k4, l2};
    // Less leaves the rest: 5 − 2 = 3 stays at 101, in the same place of the order.
    QTest::addRow("menor deixa a diferença")
        << 101 << 2 << QStringList{QStringLiteral("|7|101|1|3|2|0"), a102, e5, e3, k4, l2};
    // More than reserved deletes the row instead of storing 5 − 9 = −4.
    QTest::addRow("maior apaga, sem ficar negativa") << 101 << 9 << QStringList{a102, e5, e3, k4, l2};
    // Origin 0 takes from the rows without address; the oldest, 5, becomes 3 and the 3 behind it
    // is untouched.
    QTest::addRow("endereço 0 é a reserva sem endereço")
        << 0 << 2 << QStringList{QStringLiteral("|7|101|1|5|2|0"), a102, QStringLiteral("|7||1|3|2|0"), e3, k4, l2};
    // Origin 9999, the waiting area, is treated like no address.
    QTest::addRow("o código de 99999999 também")
        << 9999 << 2 << QStringList{QStringLiteral("|7|101|1|5|2|0"), a102, QStringLiteral("|7||1|3|2|0"), e3, k4, l2};
    // 6 spans two rows, oldest first: the 5 is deleted and the remaining 1 comes off the 3,
    // leaving 2.
    QTest::addRow("sem endereço, a mais antiga primeiro")
        << 0 << 6 << QStringList{QStringLiteral("|7|101|1|5|2|0"), a102, QStringLiteral("|7||1|2|2|0"), k4, l2};
    // 20 exceeds 5 + 3, so both address-less rows go and nothing negative remains.
    QTest::addRow("sem endereço, além de todas") << 9999 << 20 << QStringList{QStringLiteral("|7|101|1|5|2|0"), a102, k4, l2};
    // There is no kind-7 reservation of lot 1 at 555, so no row changes and no error is raised.
    QTest::addRow("sem reserva nada muda")
        << 555 << 2
        << QStringList{QStringLiteral("|7|101|1|5|2|0"), a102, e5, e3, k4, l2};
}

void tst_reserva::moveByPicking()
{
    QFETCH(int, origem);
    QFETCH(int, quantidade);
    QFETCH(QStringList, esperado);
    TBancoTeste banco;
    montar(banco);
    reserva(banco, 7, 101, 1, 5, 2);
    reserva(banco, 7, 102, 1, 4, 2);
    reserva(banco, 7, 0, 1, 5, 2);
    reserva(banco, 7, 0, 1, 3, 2);
    reserva(banco, 4, 101, 1, 6, 1);
    reserva(banco, 7, 101, 2, 5, 2);
    TEstoqueReserva::MoveByPicking(1, quantidade, origem);
    QCOMPARE(reservas(), esperado);
}

void tst_reserva::moveByPickingNaTransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    reserva(banco, 7, 101, 1, 5, 2);
    // The reservation of 5 is still there after the throw, so MoveByPicking works in the
    // transaction of its caller and commits nothing itself; the error's message reaches
    // MensagemDeErro unchanged.
    const QString erro = MensagemDeErro([] {
        EmTransacaoPropria([] {
            TEstoqueReserva::MoveByPicking(1, 5, 101);
            throw EColetor(QStringLiteral("desistiu"));
        });
    });
    QCOMPARE(erro, QStringLiteral("desistiu"));
    QCOMPARE(reservas(), QStringList{QStringLiteral("|7|101|1|5|2|0")});
}

void tst_reserva::excluirVolume()
{
    TBancoTeste banco;
    montar(banco);
    reserva(banco, 4, 101, 1, 2, 1, 77);
    reserva(banco, 1, 0, 2, 3, 1, 77);
    reserva(banco, 4, 101, 1, 4, 1, 78);
    reserva(banco, 7, 101, 1, 5, 2, 77);
    TEstoqueReserva::ExcluirVolume(77);
    // The kind-4 and kind-1 rows of record 77 go, with or without address; record 78 stays, and so
    // does the kind-7 row of record 77.
    QCOMPARE(reservas(), (QStringList{"|4|101|1|4|1|78", "|7|101|1|5|2|77"}));
}

void tst_reserva::objetoCarregaEnderecoELote()
{
    TBancoTeste banco;
    montar(banco);
    TEstoqueReserva r;
    // A new object holds no codes, so both accessors give null.
    QCOMPARE(r.Endereco(), nullptr);
    QCOMPARE(r.Lote(), nullptr);

    // Setting a code is enough: the getters below load the address and lot from the database by
    // that code.
    r.setCodigoEndereco(101);
    r.setCodigoLote(2);
    QVERIFY(r.Endereco());
    QCOMPARE(r.Endereco()->Endereco(), QStringLiteral("01010101"));
    QVERIFY(r.Lote());
    QCOMPARE(r.Lote()->Lote(), QStringLiteral("L2"));

    // Another code drops the object held; setting one copies its code.
    r.setCodigoEndereco(102);
    QCOMPARE(r.Endereco()->Endereco(), QStringLiteral("01010102"));
    r.setEndereco(TEndereco::PegarEndereco(101));
    QCOMPARE(r.CodigoEndereco(), 101);
    r.setEndereco(nullptr);
    QCOMPARE(r.CodigoEndereco(), 0);
    QCOMPARE(r.Endereco(), nullptr);
    r.setLote(nullptr);
    QCOMPARE(r.CodigoLote(), 0);

    // Estoque() and Motivo() hand back editable members; the picking-reservation kind reads back
    // as code 7, the kind the MoveByPicking cases consume.
    r.Estoque().setCodigo(TEstoqueTipo::ReservaPicking);
    r.Motivo().setCodigo(TEstoqueReservaMotivo::ReposicaoPicking);
    r.Motivo().setBloqueiaEstoque(true);
    QCOMPARE(r.Estoque().Codigo(), 7);
    QVERIFY(r.Motivo().BloqueiaEstoque());
    auto usuario = std::make_unique<TUsuario>();
    usuario->setCodigo(12);
    // The object takes ownership of the user, and CodigoUsuario reads the code through it.
    r.setUsuario(std::move(usuario));
    QCOMPARE(r.CodigoUsuario(), 12);
}

void tst_reserva::terminaisAoMesmoTempo()
{
    TBancoTeste banco;
    montar(banco);
    // Two address-less picking reservations of 1000 each give the moves 2000 units to consume
    // across all threads.
    reserva(banco, 7, 0, 1, 1000, 2);
    reserva(banco, 7, 0, 1, 1000, 2);
    const TConfigConexao config = banco.config();
    constexpr int terminais = 4;
    constexpr int vezes = 30;
    QAtomicInt falhas = 0;
    QList<QThread *> threads;
    for (int t = 0; t < terminais; ++t) {
        // Each thread opens its own named session on the same connection settings and makes it
        // current for its calls. config and falhas are captured by reference, which holds because
        // every thread is waited for and deleted before the function returns.
        threads.append(QThread::create([&config, &falhas, t] {
            TdmPrincipal sessao(QStringLiteral("terminal%1").arg(t));
            sessao.conectar(config);
            TUsarSessao usar(sessao);
            for (int i = 0; i < vezes; ++i) {
                try {
                    // Three records: three first inserts that race.
                    TEstoqueReserva::InserirReservaLote(0, 4, 101, 1, 1, 1, 50 + i % 3);
                    // Even i adds 2 and odd i removes 1, so each terminal nets 15 × 2 − 15 × 1 =
                    // 15 on address 101, lot 1.
                    TEstoqueProducao::Salvar(101, 1, i % 2 ? -1 : 2);
                    // The waiting-area entry and the picking move share one transaction per
                    // iteration.
                    EmTransacaoPropria([] {
                        TEstoqueEspera::Salvar(1, 1);
                        TEstoqueReserva::MoveByPicking(1, 3, 0);
                    });
                } catch (const EColetor &e) {
                    qWarning() << e.mensagem();
                    // An error is only counted, atomically, so every thread runs to the end and
                    // the total is checked afterwards.
                    ++falhas;
                }
            }
        }));
    }
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    QCOMPARE(int(falhas), 0);
    // One reservation per record, nothing lost, nothing doubled.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdEstoqueTipo = 4")), 3);
    // 4 terminals × 30 inserts of 1 = 120 units, spread over records 50, 51 and 52.
    QCOMPARE(inteiro(banco, QStringLiteral("select sum(qtReservada) from tbEstoqueReserva where cdEstoqueTipo = 4")),
             terminais * vezes);
    // 4 × 15 = 60, which is 4 × 30 / 2.
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao")), terminais * vezes / 2);
    // One unit per iteration: 4 × 30 = 120.
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueEspera")), terminais * vezes);
    // Each iteration consumes 3: 2000 − 3 × 120 = 1640 left over the two rows.
    QCOMPARE(inteiro(banco, QStringLiteral("select sum(qtReservada) from tbEstoqueReserva where cdEstoqueTipo = 7")),
             2000 - 3 * terminais * vezes);
}

QTEST_GUILESS_MAIN(tst_reserva)
#include "tst_reserva.moc"
