#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erroteste.h"
#include "estoquereserva.h"
#include "movimentacao.h"
#include "transacao.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace CatalogoTeste;

namespace {
// Addresses 101 (pallet "01010201") and 102 (picking "01010101"), the
// waiting area 9999; lot 1 of product 1000.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 101, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 102, QStringLiteral("01010101"), 1);
    criarProduto(banco, 1000, QStringLiteral("Dipirona 500mg"), 1, 102);
    criarLote(banco, 1, 1000, QStringLiteral("L2401A"));
}

qlonglong espera(TBancoTeste &b) { return inteiro(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 1")); }
qlonglong noEndereco(TBancoTeste &b, int e)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = :e"), {e});
}
qlonglong movimentos(TBancoTeste &b) { return inteiro(b, QStringLiteral("select count(*) from tbMovimentacao")); }

void mover(int tipo, int origem, int enderecoOrigem, int destino, int enderecoDestino, int quantidade, int motivo = 0)
{
    TMovimentacao m;
    m.Tipo().setCodigo(tipo);
    m.setCodigoUsuario(7);
    m.setCodigoLote(1);
    m.EstoqueOrigem().setCodigo(origem);
    m.setCodigoEnderecoOrigem(enderecoOrigem);
    m.EstoqueDestino().setCodigo(destino);
    m.setCodigoEnderecoDestino(enderecoDestino);
    m.setQtdMovimentada(quantidade);
    m.setCodigoMotivo(motivo);
    m.setOrigem(QStringLiteral("origem"));
    m.setDestino(QStringLiteral("destino"));
    m.Salvar();
}

// One movement of a list: kind, origin kind and address, destination kind
// and address, quantity, reason, lot.
struct TMov
{
    int tipo, origem, endOrigem, destino, endDestino, qt, motivo = 0, lote = 1;
};

std::vector<std::unique_ptr<TMovimentacao>> criarMovimentos(const QList<TMov> &lista)
{
    std::vector<std::unique_ptr<TMovimentacao>> r;
    for (const TMov &x : lista) {
        auto m = std::make_unique<TMovimentacao>();
        m->Tipo().setCodigo(x.tipo);
        m->setCodigoUsuario(7);
        m->setCodigoLote(x.lote);
        m->EstoqueOrigem().setCodigo(x.origem);
        m->setCodigoEnderecoOrigem(x.endOrigem);
        m->EstoqueDestino().setCodigo(x.destino);
        m->setCodigoEnderecoDestino(x.endDestino);
        m->setQtdMovimentada(x.qt);
        m->setCodigoMotivo(x.motivo);
        m->setOrigem(QStringLiteral("origem %1").arg(r.size()));
        m->setDestino(QStringLiteral("destino %1").arg(r.size()));
        m->setFlagIntegracao(r.size() % 2 == 1);
        r.push_back(std::move(m));
    }
    return r;
}

QList<TMovimentacao *> ponteiros(const std::vector<std::unique_ptr<TMovimentacao>> &v)
{
    QList<TMovimentacao *> r;
    for (const auto &m : v)
        r.append(m.get());
    return r;
}

// Every place holding lot 1, and lot 2 waiting; kind-7 reservations of lot
// 1: two without address (older 2, newer 3) and 3 at 101.
void semearVarias(TBancoTeste &banco)
{
    montar(banco);
    criarLote(banco, 2, 1000, QStringLiteral("L2401B"));
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria')"));
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (2, 'Vencido')"));
    estoqueEspera(banco, 1, 10);
    estoqueEspera(banco, 2, 4);
    estoqueProducao(banco, 101, 1, 6);
    estoqueCrossDocking(banco, 1, 5);
    banco.executar(QStringLiteral("insert into tbEstoqueExpedicao (cdLote, qtLote) values (1, 3)"));
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 1, 5)"));
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (2, 1, 1)"));
    reserva(banco, 7, 0, 1, 2, 2);
    reserva(banco, 7, 0, 1, 3, 2);
    reserva(banco, 7, 101, 1, 3, 2);
}

// Everything a movement writes, as text.
QStringList estadoEstoque()
{
    QStringList r;
    for (const char *sql :
         {"select cdLote, qtLote from tbEstoqueEspera order by 1",
          "select cdLote, qtLote from tbEstoqueCrossDocking order by 1",
          "select cdLote, cdSegregadoMotivo, qtLote from tbEstoqueSegregado order by 1, 2",
          "select cdEndereco, cdLote, qtLote from tbEstoqueProducao order by 1, 2",
          "select cdLote, qtLote from tbEstoqueExpedicao order by 1",
          "select cdReserva, cdEstoqueTipo, cdEndereco, cdLote, qtReservada from tbEstoqueReserva order by 1",
          "select cdMovimentacao, cdUsuario, cdLote, cdMovimentacaoTipo, Origem, Destino, qtMovimentada, qtFinalOrigem, "
          "qtFinalDestino, flgIntegracao, cdEnderecoOrigem, cdEnderecoDestino from tbMovimentacao order by 1"})
        r << QString::fromLatin1(sql).section(QLatin1Char(' '), -3, -3) << LinhasConsulta(QString::fromLatin1(sql));
    return r;
}

QStringList lidoDosObjetos(const std::vector<std::unique_ptr<TMovimentacao>> &v)
{
    QStringList r;
    for (const auto &m : v)
        r << QStringLiteral("%1|%2|%3").arg(m->Codigo()).arg(m->QtdFinalOrigem()).arg(m->QtdFinalDestino());
    return r;
}
} // namespace

Q_DECLARE_METATYPE(TMov)

class tst_movimentacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void transferenciaAplicaERegistra_data();
    void transferenciaAplicaERegistra();
    void linhaGravada();
    void origemSemSaldoRecusadaSemNadaGravado_data();
    void origemSemSaldoRecusadaSemNadaGravado();
    void falhaDesfazATransacaoDoChamador();
    void entradaESaidaComSegregado();
    void movEstoqueFormataOsEnderecos_data();
    void movEstoqueFormataOsEnderecos();
    void movEstoqueSemEstoqueFalha();
    void quantidadeZeroOuNegativaRecusada_data();
    void quantidadeZeroOuNegativaRecusada();
    void movEstoqueConfereOSaldoNaTransacao_data();
    void movEstoqueConfereOSaldoNaTransacao();
    void reservaEmCursoSeguraOMovimento_data();
    void reservaEmCursoSeguraOMovimento();
    void variasGravamOMesmoQueUmaAUma_data();
    void variasGravamOMesmoQueUmaAUma();
    void variasComFalhaNoMeioNadaGravam_data();
    void variasComFalhaNoMeioNadaGravam();
};

void tst_movimentacao::transferenciaAplicaERegistra_data()
{
    // Stock before: waiting 10, address 101: 6, kind-7 reservations of 4
    // without address and 3 at 101. Columns: the move, then waiting,
    // address 101, address 102, reservations left, final quantities.
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("endOrigem");
    QTest::addColumn<int>("destino");
    QTest::addColumn<int>("endDestino");
    QTest::addColumn<int>("qt");
    QTest::addColumn<QList<int>>("esperado");  // espera, 101, 102, reservas, finalOrigem, finalDestino
    QTest::addRow("espera para endereço") << 1 << 0 << 4 << 102 << 4 << QList<int>{6, 6, 4, 7, 6, 4};
    QTest::addRow("espera inteira: a origem some") << 1 << 0 << 4 << 101 << 10 << QList<int>{0, 16, 0, 7, 0, 16};
    QTest::addRow("endereço para espera") << 4 << 101 << 1 << 0 << 6 << QList<int>{16, 0, 0, 7, 0, 16};
    QTest::addRow("endereço sem saldo fica negativo") << 4 << 102 << 4 << 101 << 5 << QList<int>{10, 11, -5, 7, -5, 11};
    QTest::addRow("reserva sem endereço sai da espera") << 7 << 0 << 4 << 102 << 4 << QList<int>{6, 6, 4, 3, 6, 4};
    QTest::addRow("reserva no 99999999 sai da espera") << 7 << 9999 << 4 << 102 << 2 << QList<int>{8, 6, 2, 5, 8, 2};
    QTest::addRow("reserva no endereço sai do endereço") << 7 << 101 << 4 << 102 << 3 << QList<int>{10, 3, 3, 4, 3, 3};
    QTest::addRow("para reserva: o destino não muda") << 4 << 101 << 7 << 102 << 2 << QList<int>{10, 4, 0, 7, 4, 0};
    QTest::addRow("endereço 99999999 é a espera") << 4 << 9999 << 4 << 102 << 3 << QList<int>{7, 6, 3, 7, 7, 3};
}

void tst_movimentacao::transferenciaAplicaERegistra()
{
    QFETCH(int, origem);
    QFETCH(int, endOrigem);
    QFETCH(int, destino);
    QFETCH(int, endDestino);
    QFETCH(int, qt);
    QFETCH(QList<int>, esperado);
    TBancoTeste banco;
    montar(banco);
    estoqueEspera(banco, 1, 10);
    estoqueProducao(banco, 101, 1, 6);
    reserva(banco, 7, 0, 1, 4, 2);
    reserva(banco, 7, 101, 1, 3, 2);
    mover(TMovimentacaoTipo::Transferencia, origem, endOrigem, destino, endDestino, qt);
    QCOMPARE(espera(banco), esperado[0]);
    QCOMPARE(noEndereco(banco, 101), esperado[1]);
    QCOMPARE(noEndereco(banco, 102), esperado[2]);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(SUM(qtReservada), 0) from tbEstoqueReserva")), esperado[3]);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtFinalOrigem from tbMovimentacao")), esperado[4]);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtFinalDestino from tbMovimentacao")), esperado[5]);
    // No zero rows are kept.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueEspera where qtLote = 0")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueProducao where qtLote = 0")), 0);
}

void tst_movimentacao::linhaGravada()
{
    TBancoTeste banco;
    montar(banco);
    estoqueEspera(banco, 1, 10);
    TMovimentacao m;
    m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
    m.setCodigoUsuario(7);
    m.setCodigoLote(1);
    m.EstoqueOrigem().setCodigo(1);
    m.EstoqueDestino().setCodigo(4);
    m.setCodigoEnderecoDestino(101);
    m.setQtdMovimentada(4);
    m.setOrigem(QStringLiteral("Área de Espera"));
    m.setDestino(QStringLiteral("01.01.02.01"));
    m.setFlagIntegracao(true);
    m.Salvar();
    QVERIFY(m.Codigo() > 0);
    QCOMPARE(m.QtdFinalOrigem(), 6);
    QCOMPARE(m.QtdFinalDestino(), 4);
    const TDataPacket p = TdmPrincipal::GetDataSet(
        QStringLiteral("select cdUsuario, cdLote, cdMovimentacaoTipo, DataHora, Origem, Destino, qtMovimentada, "
                       "flgIntegracao, cdEnderecoOrigem, cdEnderecoDestino from tbMovimentacao where cdMovimentacao = :c"),
        {m.Codigo()}, {{QStringLiteral("DataHora"), TTipoCampo::DataHora}});
    QCOMPARE(p.quantidade(), 1);
    QCOMPARE(p.inteiro(0, u"cdUsuario"), 7);
    QCOMPARE(p.inteiro(0, u"cdMovimentacaoTipo"), 2);
    QCOMPARE(p.texto(0, u"Origem"), QStringLiteral("Área de Espera"));
    QCOMPARE(p.texto(0, u"Destino"), QStringLiteral("01.01.02.01"));
    QCOMPARE(p.inteiro(0, u"qtMovimentada"), 4);
    QCOMPARE(p.inteiro(0, u"flgIntegracao"), 1);
    QVERIFY(p.valor(0, u"cdEnderecoOrigem").isNull());
    QCOMPARE(p.inteiro(0, u"cdEnderecoDestino"), 101);
    QVERIFY(qAbs(p.dataHora(0, u"DataHora").secsTo(QDateTime::currentDateTime())) < 300);
}

void tst_movimentacao::origemSemSaldoRecusadaSemNadaGravado_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("destino");
    QTest::addColumn<QString>("lugar");
    QTest::addRow("espera") << 2 << 1 << 4 << "Área de Espera";
    QTest::addRow("cross docking") << 2 << 2 << 4 << "Cross Docking";
    QTest::addRow("expedição") << 2 << 5 << 4 << "Expedição";
    QTest::addRow("saída da espera") << 3 << 1 << 3 << "Área de Espera";
    QTest::addRow("entrada do segregado") << 1 << 3 << 1 << "Segregado";
}

void tst_movimentacao::origemSemSaldoRecusadaSemNadaGravado()
{
    QFETCH(int, tipo);
    QFETCH(int, origem);
    QFETCH(int, destino);
    QFETCH(QString, lugar);
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria')"));
    // Each place holds 3; the move asks for 5.
    estoqueEspera(banco, 1, 3);
    estoqueCrossDocking(banco, 1, 3);
    banco.executar(QStringLiteral("insert into tbEstoqueExpedicao (cdLote, qtLote) values (1, 3)"));
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 1, 3)"));
    QCOMPARE(MensagemDeErro([&] { mover(tipo, origem, 0, destino, 101, 5, 1); }),
             QStringLiteral("Estoque insuficiente em %1 para movimentar 5 unidade(s) do lote 1.").arg(lugar));
    QCOMPARE(movimentos(banco), 0);
    QCOMPARE(noEndereco(banco, 101), 0);
    QCOMPARE(espera(banco), 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueSegregado")), 3);
}

void tst_movimentacao::falhaDesfazATransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    estoqueEspera(banco, 1, 3);
    // The caller's own write goes too, and the caller cannot go on writing.
    const QString mensagem = MensagemDeErro([&] {
        EmTransacaoPropria([&] {
            mover(TMovimentacaoTipo::Transferencia, 1, 0, 4, 101, 2);
            try {
                mover(TMovimentacaoTipo::Transferencia, 1, 0, 4, 101, 5);
            } catch (const EColetor &) {
            }
            banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (9, 'x')"));
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Estoque insuficiente em Área de Espera para movimentar 5 unidade(s) do lote 1."));
    QCOMPARE(movimentos(banco), 0);
    QCOMPARE(espera(banco), 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbSegregadoMotivo")), 0);
}

void tst_movimentacao::entradaESaidaComSegregado()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria')"));
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 1, 5)"));
    // Entry from segregated stock into the waiting area, the whole row.
    mover(TMovimentacaoTipo::Entrada, 3, 0, 1, 0, 5, 1);
    QCOMPARE(espera(banco), 5);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueSegregado")), 0);
    // Exit from a product's picking address (carried as the destination) into segregated stock.
    estoqueProducao(banco, 102, 1, 8);
    mover(TMovimentacaoTipo::Saida, 6, 0, 3, 102, 3, 1);
    QCOMPARE(noEndereco(banco, 102), 5);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueSegregado where cdSegregadoMotivo = 1")), 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtFinalDestino from tbMovimentacao where cdMovimentacaoTipo = 3")), 3);
}

void tst_movimentacao::movEstoqueFormataOsEnderecos_data()
{
    QTest::addColumn<int>("tipoOrigem");
    QTest::addColumn<int>("enderecoOrigem");
    QTest::addColumn<int>("tipoDestino");
    QTest::addColumn<int>("enderecoDestino");
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("destino");
    // 101 is the pallet 01010201, 102 the picking 01010101, 9999 the waiting area.
    QTest::newRow("pallet para picking") << 4 << 101 << 4 << 102 << "Endereço nº: 01.01.02.01" << "A.01.01.01";
    QTest::newRow("picking para pallet") << 4 << 102 << 4 << 101 << "Endereço nº: A.01.01.01" << "01.01.02.01";
    QTest::newRow("área de espera para pallet") << 1 << 0 << 4 << 101 << "Área de Espera" << "01.01.02.01";
    QTest::newRow("pallet para área de espera") << 4 << 101 << 1 << 9999 << "Endereço nº: 01.01.02.01"
                                                << "Área de Espera";
    QTest::newRow("cross docking para picking") << 2 << 0 << 4 << 102 << "Cross Docking" << "A.01.01.01";
}

// Each address reads with its own type's mask, whatever mask the screen gave.
void tst_movimentacao::movEstoqueFormataOsEnderecos()
{
    QFETCH(int, tipoOrigem);
    QFETCH(int, enderecoOrigem);
    QFETCH(int, tipoDestino);
    QFETCH(int, enderecoDestino);
    QFETCH(QString, origem);
    QFETCH(QString, destino);
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 6);
    estoqueProducao(banco, 102, 1, 6);
    estoqueEspera(banco, 1, 6);
    estoqueCrossDocking(banco, 1, 6);
    TMovEstoque(1000, enderecoOrigem, enderecoDestino, 1, 2, tipoOrigem, tipoDestino, QStringLiteral("L.00.00.00;0;_"), 7)
        .Registrar();
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral("select Origem, Destino, cdMovimentacaoTipo from tbMovimentacao"));
    QCOMPARE(p.quantidade(), 1);
    QCOMPARE(p.texto(0, u"Origem"), origem);
    QCOMPARE(p.texto(0, u"Destino"), destino);
    QCOMPARE(p.inteiro(0, u"cdMovimentacaoTipo"), 2);
}

void tst_movimentacao::movEstoqueSemEstoqueFalha()
{
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(MensagemDeErro([] { TMovEstoque(1000, 0, 101, 1, 50, 1, 4, QString(), 7).Registrar(); }),
             QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade disponível"));
}

void tst_movimentacao::quantidadeZeroOuNegativaRecusada_data()
{
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("endOrigem");
    QTest::addColumn<int>("destino");
    QTest::addColumn<int>("endDestino");
    QTest::addColumn<int>("qt");
    QTest::addRow("zero da espera") << 1 << 0 << 4 << 101 << 0;
    QTest::addRow("negativa da espera") << 1 << 0 << 4 << 101 << -5;
    QTest::addRow("negativa do endereço") << 4 << 101 << 1 << 0 << -4;
}

void tst_movimentacao::quantidadeZeroOuNegativaRecusada()
{
    QFETCH(int, origem);
    QFETCH(int, endOrigem);
    QFETCH(int, destino);
    QFETCH(int, endDestino);
    QFETCH(int, qt);
    TBancoTeste banco;
    montar(banco);
    estoqueEspera(banco, 1, 10);
    estoqueProducao(banco, 101, 1, 6);
    // A negative quantity would turn the guarded removal into an addition.
    QCOMPARE(MensagemDeErro([&] { mover(TMovimentacaoTipo::Transferencia, origem, endOrigem, destino, endDestino, qt); }),
             QStringLiteral("Quantidade inválida!\rA quantidade movimentada deve ser maior que zero."));
    QCOMPARE(espera(banco), 10);
    QCOMPARE(noEndereco(banco, 101), 6);
    QCOMPARE(movimentos(banco), 0);
}

void tst_movimentacao::movEstoqueConfereOSaldoNaTransacao_data()
{
    // Stock: 50 at 101, 10 in the waiting area. Another terminal moves
    // first (outroQt, 0 for none); then this one moves qt from the origin.
    QTest::addColumn<int>("tipoOrigem");
    QTest::addColumn<int>("reserva");    // reserved at the origin
    QTest::addColumn<int>("outroQt");
    QTest::addColumn<int>("qt");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<int>("restante");   // left at the origin
    QTest::addRow("endereço: outro levou antes") << 4 << 0 << 40 << 30 << false << 10;
    QTest::addRow("endereço: o que sobrou basta") << 4 << 0 << 40 << 10 << true << 0;
    QTest::addRow("endereço: reserva segura") << 4 << 30 << 0 << 30 << false << 50;
    QTest::addRow("endereço: livre além da reserva") << 4 << 30 << 0 << 20 << true << 30;
    QTest::addRow("espera: outro levou antes") << 1 << 0 << 8 << 5 << false << 2;
    QTest::addRow("espera: reserva segura") << 1 << 8 << 0 << 5 << false << 10;
    QTest::addRow("espera: livre além da reserva") << 1 << 8 << 0 << 2 << true << 8;
}

void tst_movimentacao::movEstoqueConfereOSaldoNaTransacao()
{
    QFETCH(int, tipoOrigem);
    QFETCH(int, reserva);
    QFETCH(int, outroQt);
    QFETCH(int, qt);
    QFETCH(bool, aceito);
    QFETCH(int, restante);
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 50);
    estoqueEspera(banco, 1, 10);
    const bool naEspera = tipoOrigem == 1;
    const int endOrigem = naEspera ? 0 : 101;
    if (reserva > 0)
        CatalogoTeste::reserva(banco, naEspera ? 1 : 4, endOrigem, 1, reserva);
    // Both terminals read the same free quantity on their screens; the
    // other one saves first.
    if (outroQt > 0) {
        auto outra = banco.outraSessao();
        TUsarSessao usar(*outra);
        TMovEstoque(1000, endOrigem, 102, 1, outroQt, tipoOrigem, 4, QString(), 8).Registrar();
    }
    const QString mensagem =
        MensagemDeErro([&] { TMovEstoque(1000, endOrigem, 102, 1, qt, tipoOrigem, 4, QString(), 7).Registrar(); });
    const QString origem = naEspera ? QStringLiteral("select COALESCE(sum(qtLote), 0) from tbEstoqueEspera")
                                    : QStringLiteral("select COALESCE(sum(qtLote), 0) from tbEstoqueProducao where cdEndereco = 101");
    QCOMPARE(inteiro(banco, origem), restante);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbMovimentacao where cdUsuario = 7")), aceito ? 1 : 0);
    if (aceito) {
        QCOMPARE(mensagem, QString());
    } else {
        QCOMPARE(mensagem, QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade disponível"));
        // Nothing of the refused move stays.
        QCOMPARE(noEndereco(banco, 102), outroQt);
    }
}

// A replenishment reserves the pallet's 50 units on one terminal while
// another moves them: the move waits for the reservation and is refused.
void tst_movimentacao::reservaEmCursoSeguraOMovimento_data()
{
    QTest::addColumn<bool>("segregar"); // into segregated stock, or to 102
    QTest::addColumn<QString>("recusa");
    QTest::newRow("transferência") << false << TMovEstoque::MsgQuantidadeIndisponivel;
    QTest::newRow("segregado") << true << QStringLiteral("Quantidade indisponível para movimentação!");
}

void tst_movimentacao::reservaEmCursoSeguraOMovimento()
{
    QFETCH(bool, segregar);
    QFETCH(QString, recusa);
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (1, 'Avaria')"));
    estoqueProducao(banco, 101, 1, 50);
    QSemaphore reservado;
    const QStringList r = EmTerminais(banco.config(), 2, [&](int t) {
        if (t == 0) {
            // Released whatever happens, so the other terminal never waits forever.
            const auto liberar = qScopeGuard([&] { reservado.release(); });
            EmTransacaoPropria([&] {
                TEstoqueReserva::InserirReservaLote(8, TEstoqueTipo::ReservaPicking, 101, 1, 50,
                                                    TEstoqueReservaMotivo::ReposicaoPicking, 0);
                reservado.release();
                // Not yet committed while the other terminal moves.
                QThread::msleep(300);
            });
        } else {
            if (!reservado.tryAcquire(1, 30000))
                throw EColetor(QStringLiteral("a reserva não chegou"));
            if (segregar)
                TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("teste"), 50, 1, 1);
            else
                TMovEstoque(1000, 101, 102, 1, 50, 4, 4, QString(), 7).Registrar();
        }
    });
    QCOMPARE(r, (QStringList{QString(), recusa}));
    QCOMPARE(noEndereco(banco, 101), 50);
    QCOMPARE(movimentos(banco), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select sum(qtReservada) from tbEstoqueReserva")), 50);
}

void tst_movimentacao::variasGravamOMesmoQueUmaAUma_data()
{
    using T = TMovimentacaoTipo;
    QTest::addColumn<QList<TMov>>("lista");
    QTest::addRow("para a expedição de cada lugar")
        << QList<TMov>{{T::Transferencia, 1, 0, 5, 0, 3}, {T::Transferencia, 4, 101, 5, 0, 4},
                       {T::Transferencia, 2, 0, 5, 0, 2}, {T::Transferencia, 1, 0, 5, 0, 4, 0, 2}};
    // Later movements at the same place: each record keeps what it left.
    QTest::addRow("os mesmos lugares mais de uma vez")
        << QList<TMov>{{T::Transferencia, 1, 0, 4, 101, 3}, {T::Transferencia, 1, 0, 4, 102, 2},
                       {T::Transferencia, 4, 101, 4, 102, 1}, {T::Transferencia, 4, 102, 1, 0, 1}};
    QTest::addRow("reservas de reposição, a mais antiga primeiro")
        << QList<TMov>{{T::Transferencia, 7, 0, 4, 102, 3}, {T::Transferencia, 7, 101, 4, 102, 2},
                       {T::Transferencia, 7, 9999, 4, 102, 1}, {T::Transferencia, 7, 101, 4, 102, 4}};
    QTest::addRow("entradas e saídas com segregado")
        << QList<TMov>{{T::Entrada, 3, 0, 1, 0, 2, 1}, {T::Entrada, 0, 0, 6, 101, 4},
                       {T::Saida, 6, 0, 3, 102, 1, 2}, {T::Entrada, 0, 0, 2, 0, 3}, {T::Entrada, 3, 0, 6, 9999, 1, 2}};
    QTest::addRow("a origem some e o 99999999 é a espera")
        << QList<TMov>{{T::Transferencia, 4, 9999, 4, 102, 3}, {T::Transferencia, 1, 0, 4, 101, 7},
                       {T::Transferencia, 4, 101, 5, 0, 13}, {T::Transferencia, 5, 0, 2, 0, 16}};
    QList<TMov> muitas;
    for (int i = 0; i < 40; ++i)
        muitas.append({T::Transferencia, i % 4 ? 4 : 1, i % 4 ? 101 : 0, 4, 102, 1});
    QTest::addRow("mais linhas que um comando leva") << muitas;
}

void tst_movimentacao::variasGravamOMesmoQueUmaAUma()
{
    QFETCH(QList<TMov>, lista);
    QStringList umaAUma, objetosUmaAUma;
    {
        TBancoTeste banco;
        semearVarias(banco);
        auto movs = criarMovimentos(lista);
        for (auto &m : movs)
            m->Salvar();
        umaAUma = estadoEstoque();
        objetosUmaAUma = lidoDosObjetos(movs);
    }
    TBancoTeste banco;
    semearVarias(banco);
    const QStringList antes = estadoEstoque();
    auto movs = criarMovimentos(lista);
    TMovimentacao::Salvar(ponteiros(movs));
    QCOMPARE(estadoEstoque(), umaAUma);
    QCOMPARE(lidoDosObjetos(movs), objetosUmaAUma);
    QVERIFY(umaAUma != antes);
}

void tst_movimentacao::variasComFalhaNoMeioNadaGravam_data()
{
    QTest::addColumn<bool>("naTransacaoDoChamador");
    QTest::addRow("sozinha") << false;
    QTest::addRow("na transação do chamador") << true;
}

void tst_movimentacao::variasComFalhaNoMeioNadaGravam()
{
    QFETCH(bool, naTransacaoDoChamador);
    using T = TMovimentacaoTipo;
    TBancoTeste banco;
    semearVarias(banco);
    const QStringList antes = estadoEstoque();
    // Cross-docking holds 5: the third movement cannot take 9.
    auto movs = criarMovimentos({{T::Transferencia, 7, 0, 4, 102, 3},
                                 {T::Transferencia, 4, 101, 5, 0, 2},
                                 {T::Transferencia, 2, 0, 4, 101, 9},
                                 {T::Transferencia, 1, 0, 5, 0, 1}});
    const QString mensagem = MensagemDeErro([&] {
        if (!naTransacaoDoChamador) {
            TMovimentacao::Salvar(ponteiros(movs));
            return;
        }
        EmTransacaoPropria([&] {
            banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) values (9, 'x')"));
            try {
                TMovimentacao::Salvar(ponteiros(movs));
            } catch (const EColetor &) {
            }
            mover(T::Transferencia, 1, 0, 4, 101, 1);
        });
    });
    QCOMPARE(mensagem, QStringLiteral("Estoque insuficiente em Cross Docking para movimentar 9 unidade(s) do lote 1."));
    QCOMPARE(estadoEstoque(), antes);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbSegregadoMotivo where cdSegregadoMotivo = 9")), 0);
}

QTEST_GUILESS_MAIN(tst_movimentacao)
#include "tst_movimentacao.moc"
