/*
 * Exercises the static stock-movement routines of TMovimentacaoLote directly against the database,
 * with no screen. Each test builds its own TBancoTeste and fills it with montar. The static calls
 * take no database argument and most lambdas capture nothing, yet they act on the tables that
 * TBancoTeste set up, so that database is the state all calls share. Refusals are read through
 * MensagemDeErro, which returns the error text, or an empty string when the call succeeds. After
 * each refusal the test confirms that stock rows, picking and the MovimentacaoEstoque log are
 * unchanged, and apostrophes in lots and users check quoting.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "movimentacaolote.h"
#include "plataformateste.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {
// Pallets 101 "01010201" (lots 1 and 3), 102 "01010202" (empty); flowracks
// 201 "01010101" (picking of 1000, lots 1 and 2), 202 "01010102" (free).
// Product 1000: lots 1 "L1", 2 "L2"; product 2000: lot 3 "P'1".
void montar(TBancoTeste &b)
{
    criarBase(b);
    criarEndereco(b, 101, QStringLiteral("01010201"), 2);
    criarEndereco(b, 102, QStringLiteral("01010202"), 2);
    criarEndereco(b, 201, QStringLiteral("01010101"), 1);
    criarEndereco(b, 202, QStringLiteral("01010102"), 1);
    criarProduto(b, 1000, QStringLiteral("Dipirona 500mg"), 1, 201);
    criarProduto(b, 2000, QStringLiteral("Paracetamol 750mg"), 1, 0);
    criarLote(b, 1, 1000, QStringLiteral("L1"));
    criarLote(b, 2, 1000, QStringLiteral("L2"), QDate(2025, 2, 1), QDate(2028, 2, 1));
    criarLote(b, 3, 2000, QStringLiteral("P'1"));
    estoqueProducao(b, 101, 1, 10);
    estoqueProducao(b, 101, 3, 5);
    estoqueProducao(b, 201, 1, 6);
    estoqueProducao(b, 201, 2, 4);
}

// Quantity of one lot at one production address, with both bound as :e and :l.
qlonglong producao(TBancoTeste &b, int endereco, int lote)
{
    return inteiro(b, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = :e and cdLote = :l"),
                   {endereco, lote});
}
// The table name is concatenated, not bound; the tests pass fixed names only.
qlonglong contar(TBancoTeste &b, const QString &tabela)
{
    return inteiro(b, QStringLiteral("select count(*) from ") + tabela);
}
} // namespace

class tst_movimentacaolote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void palletInteiroRechecaODestino();
    void palletInteiroRegistraSoAsLinhasMovidas();
    void palletInteiroNaoTiraAAreaDeEspera();
    void palletInteiroRecusaComReservaNaOrigem_data();
    void palletInteiroRecusaComReservaNaOrigem();
    void flowrackNaoSobrescrevePickingAlterado();
    void flowrackRechecaAsReservas_data();
    void flowrackRechecaAsReservas();
    void flowrackMoveTudoEMudaOPicking();
    void realocarCopiaSoOQueFalta();
    void crossDockingRechecaODisponivel_data();
    void crossDockingRechecaODisponivel();
    void estoqueOfereceOLivre();
    void roteiroTrazOsValores();
};

void tst_movimentacaolote::palletInteiroRechecaODestino()
{
    TBancoTeste b;
    montar(b);
    // Another terminal filled the destination after the screen checked it.
    estoqueProducao(b, 102, 2, 1);
    // The move checks the destination itself instead of relying on the screen's earlier check: it
    // refuses, 101 keeps lot 1's 10 units and nothing is logged.
    QCOMPARE(MensagemDeErro([] {
                 TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), QStringLiteral("01010202"),
                                                       QStringLiteral("Ana"));
             }),
             QStringLiteral("Movimentação inválida!\rO Pallet de destino não está vazio"));
    QCOMPARE(producao(b, 101, 1), 10);
    QCOMPARE(contar(b, QStringLiteral("MovimentacaoEstoque")), 0);
}

void tst_movimentacaolote::palletInteiroRegistraSoAsLinhasMovidas()
{
    TBancoTeste b;
    montar(b);
    // Pallet 101 holds lot 1 (10) and lot 3 (5); both rows go to 102 and each becomes one log
    // line, read back by CodProduto so 1000/L1 precedes 2000/P'1.
    TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), QStringLiteral("01010202"),
                                          QStringLiteral("D'Ávila"));
    QCOMPARE(inteiro(b, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco = 101")), 0);
    QCOMPARE(producao(b, 102, 1), 10);
    QCOMPARE(producao(b, 102, 3), 5);
    const TDataPacket log = TdmPrincipal::GetDataSet(QStringLiteral(
        "select CodProduto, Lote, QtdMovimentacao, EnderecoOrigem, EnderecoDestino, Usuario from MovimentacaoEstoque "
        "order by CodProduto"));
    QCOMPARE(log.quantidade(), 2);
    QCOMPARE(log.inteiro(0, u"CodProduto"), 1000);
    QCOMPARE(log.texto(0, u"Lote"), QStringLiteral("L1"));
    QCOMPARE(log.inteiro(0, u"QtdMovimentacao"), 10);
    QCOMPARE(log.texto(1, u"Lote"), QStringLiteral("P'1"));
    QCOMPARE(log.texto(1, u"EnderecoOrigem"), QStringLiteral("01010201"));
    QCOMPARE(log.texto(1, u"EnderecoDestino"), QStringLiteral("01010202"));
    QCOMPARE(log.texto(1, u"Usuario"), QStringLiteral("D'Ávila"));

    // Nothing left to move: refused, nothing logged.
    QCOMPARE(MensagemDeErro([] {
                 // With the unregistered 01010203 the address error comes first even though 101 is
                 // already empty, so the destination lookup runs before the check for an empty
                 // origin.
                 TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), QStringLiteral("01010203"),
                                                       QStringLiteral("Ana"));
             }),
             QStringLiteral("Endereço não cadastrado!"));
    criarEndereco(b, 103, QStringLiteral("01010203"), 2);
    QCOMPARE(MensagemDeErro([] {
                 TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), QStringLiteral("01010203"),
                                                       QStringLiteral("Ana"));
             }),
             QStringLiteral("Não há produtos no Pallet informado!"));
    QCOMPARE(contar(b, QStringLiteral("MovimentacaoEstoque")), 2);
}

void tst_movimentacaolote::palletInteiroNaoTiraAAreaDeEspera()
{
    TBancoTeste b;
    montar(b);
    estoqueEspera(b, 2, 9);
    // 99999999 is the waiting area's location, as EstoquePalletsProduto reports below; a pallet
    // move out of it is refused while it holds lot 2's 9 units.
    QCOMPARE(MensagemDeErro([] {
                 TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("99999999"), QStringLiteral("01010202"),
                                                       QStringLiteral("Ana"));
             }),
             QStringLiteral("Para retirar da Área de Espera, selecione Tipoo Movimentação: Armazenagem."));
    // Into an empty waiting area the pallet's lots go waiting.
    b.executar(QStringLiteral("delete from tbEstoqueEspera"));
    // With the waiting area emptied, moving pallet 101 there turns lot 1's 10 units into waiting
    // stock and removes the pallet's production rows.
    TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), QStringLiteral("99999999"), QStringLiteral("Ana"));
    QCOMPARE(inteiro(b, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 1")), 10);
    QCOMPARE(inteiro(b, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco in (101, 9999)")), 0);
}

void tst_movimentacaolote::palletInteiroRecusaComReservaNaOrigem_data()
{
    // Types 4 and 7 as the row names label them; the second row reserves lot 3, which belongs to
    // product 2000, so any reserved lot on the pallet blocks it, and the third row targets the
    // waiting area.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("lote");
    QTest::addColumn<QString>("destino");
    QTest::addRow("separação, para outro pallet") << 4 << 1 << "01010202";
    QTest::addRow("reposição de outro produto") << 7 << 3 << "01010202";
    QTest::addRow("para a área de espera") << 4 << 3 << "99999999";
}

void tst_movimentacaolote::palletInteiroRecusaComReservaNaOrigem()
{
    QFETCH(int, tipo);
    QFETCH(int, lote);
    QFETCH(QString, destino);
    TBancoTeste banco;
    montar(banco);
    reserva(banco, tipo, 101, lote, 2);
    // Reserved units would leave and their reservation stay behind.
    QCOMPARE(MensagemDeErro([&] {
                 TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), destino, QStringLiteral("ana"));
             }),
             QStringLiteral("Pallet possui reserva e por isso não pode ser movimentado."));
    QCOMPARE(producao(banco, 101, 1), 10);
    QCOMPARE(producao(banco, 101, 3), 5);
    QCOMPARE(contar(banco, QStringLiteral("MovimentacaoEstoque")), 0);

    // Once the reservation is gone the pallet moves.
    banco.executar(QStringLiteral("delete from tbEstoqueReserva"));
    TMovimentacaoLote::MoverPalletInteiro(QStringLiteral("01010201"), destino, QStringLiteral("ana"));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco = 101")), 0);
}

void tst_movimentacaolote::flowrackNaoSobrescrevePickingAlterado()
{
    TBancoTeste banco;
    montar(banco);
    // The screen read 201 as the product's picking; another terminal then
    // gave the product another picking address.
    banco.executar(QStringLiteral("update tbProduto set cdEndereco = 202 where cdProduto = 1000"));
    // The move reads the product's picking again, finds 202 rather than the given origin, and
    // refuses, leaving the changed picking and both flowrack rows as they are.
    QCOMPARE(MensagemDeErro([&] {
                 TMovimentacaoLote::MoverFlowrack(1000, QStringLiteral("01010101"), QStringLiteral("01010102"),
                                                  QStringLiteral("ana"));
             }),
             QStringLiteral("Endereço inválido!\rO flowrack de origem informado não pertence ao produto selecionado!"));
    QCOMPARE(inteiro(banco, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 202);
    QCOMPARE(producao(banco, 201, 1), 6);
    QCOMPARE(producao(banco, 201, 2), 4);
    QCOMPARE(contar(banco, QStringLiteral("MovimentacaoEstoque")), 0);
}

void tst_movimentacaolote::flowrackRechecaAsReservas_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("quantidade");
    QTest::addRow("parte, tipo 4") << 4 << 1;
    QTest::addRow("lote inteiro, tipo 4") << 4 << 4;
    QTest::addRow("reposição, tipo 7") << 7 << 2;
}

void tst_movimentacaolote::flowrackRechecaAsReservas()
{
    QFETCH(int, tipo);
    QFETCH(int, quantidade);
    TBancoTeste b;
    montar(b);
    // Reserves the row's quantity of lot 2 at flowrack 201, from one unit up to all 4;
    // ProdutoReservadoNoEndereco reports it and the move refuses, leaving lot 2 and the picking at
    // 201.
    reserva(b, tipo, 201, 2, quantidade, tipo == 7 ? 2 : 1);
    QVERIFY(TMovimentacaoLote::ProdutoReservadoNoEndereco(1000, QStringLiteral("01010101")));
    QCOMPARE(MensagemDeErro([] {
                 TMovimentacaoLote::MoverFlowrack(1000, QStringLiteral("01010101"), QStringLiteral("01010102"),
                                                  QStringLiteral("Ana"));
             }),
             QStringLiteral("Produto possui reserva e por isso não pode ser movimentado."));
    QCOMPARE(producao(b, 201, 2), 4);
    QCOMPARE(inteiro(b, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 201);
}

void tst_movimentacaolote::flowrackMoveTudoEMudaOPicking()
{
    TBancoTeste b;
    montar(b);
    // A negative row is not free stock: it stays.
    criarLote(b, 4, 1000, QStringLiteral("L4"));
    estoqueProducao(b, 201, 4, -2);
    // The positive rows of 201 go to 202 (L1 6, L2 4) and the product's picking switches to 202 in
    // the same call.
    TMovimentacaoLote::MoverFlowrack(1000, QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("Ana"));
    QCOMPARE(producao(b, 202, 1), 6);
    QCOMPARE(producao(b, 202, 2), 4);
    QCOMPARE(inteiro(b, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco = 201 and qtLote > 0")), 0);
    QCOMPARE(inteiro(b, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 202);
    // The latest expiry first.
    const TDataPacket log = TdmPrincipal::GetDataSet(
        QStringLiteral("select Lote, QtdMovimentacao from MovimentacaoEstoque order by cdMovimentacaoEstoque"));
    // Two log lines, one per moved lot and none for the negative L4 row; L2, expiring 01/02/2028,
    // is logged before L1.
    QCOMPARE(log.quantidade(), 2);
    QCOMPARE(log.texto(0, u"Lote"), QStringLiteral("L2"));
    QCOMPARE(log.texto(1, u"Lote"), QStringLiteral("L1"));

    // A destination that is not empty any more.
    estoqueProducao(b, 201, 1, 1);
    // Moving back from 202 to 201 is refused once lot 1 has 1 unit at 201, and the picking stays
    // at 202.
    QCOMPARE(MensagemDeErro([] {
                 TMovimentacaoLote::MoverFlowrack(1000, QStringLiteral("01010102"), QStringLiteral("01010101"),
                                                  QStringLiteral("Ana"));
             }),
             QStringLiteral("Movimentação inválida!\rO Picking de destino não está vazio"));
    QCOMPARE(inteiro(b, QStringLiteral("select cdEndereco from tbProduto where cdProduto = 1000")), 202);
}

void tst_movimentacaolote::realocarCopiaSoOQueFalta()
{
    TPlataformaTeste plataforma;
    TBancoTeste b;
    montar(b);
    b.executar(QStringLiteral("insert into TIPOOrigem (COD_TIPO, TIPO_REP) values (2, 'N')"));
    b.executar(QStringLiteral("insert into EnderecoOrigem (LOCALIZACAO, COD_TIPO) values ('0909', 2)"));
    // Three origin rows at 0909: L1 with 7 and Status NULL, Z'9 with 3 and Status 0, L2 with 50
    // and Status 1; the six dates fill :f, :v, :f2, :v2, :f3 and :v3 in order, one manufacture and
    // one expiry date per row.
    b.executar(QStringLiteral(
                   "insert into EstoqueOrigem (COD_PROD, LOCALIZACAO, LOTE, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, Status) "
                   "values (1000, '0909', 'L1', 2, 7, {DATAHORA :f}, {DATAHORA :v}, NULL), "
                   "(2000, '0909', 'Z''9', 2, 3, {DATAHORA :f2}, {DATAHORA :v2}, 0), "
                   "(1000, '0909', 'L2', 2, 50, {DATAHORA :f3}, {DATAHORA :v3}, 1)"),
               {QDate(2025, 1, 10), QDate(2027, 1, 10), QDate(2025, 3, 1), QDate(2027, 3, 1), QDate(2025, 2, 1),
                QDate(2028, 2, 1)});
    // Only the NULL and 0 status rows are reported: 2 items and 7 + 3 = 10 units, without L2's 50
    // units under Status 1.
    const TDataPacket antigo = TMovimentacaoLote::EnderecoOrigem(QStringLiteral("0909"));
    QCOMPARE(antigo.inteiro(0, u"TotItem"), 2);
    QCOMPARE(antigo.inteiro(0, u"TotQtd"), 10);
    // Realocar returns the rows copied, 2; L2 never reaches 102, and Z'9, a lot montar never
    // created for product 2000, now exists with 3 units in production stock.
    QCOMPARE(TMovimentacaoLote::Realocar(QStringLiteral("0909"), QStringLiteral("01010202"), QStringLiteral("Ana")), 2);
    QCOMPARE(producao(b, 102, 1), 7);
    QCOMPARE(producao(b, 102, 2), 0);
    QCOMPARE(inteiro(b, QStringLiteral("select e.qtLote from tbEstoqueProducao e inner join tbLote l on l.cdLote = e.cdLote "
                                       "where l.cdProduto = 2000 and l.nmLote = :n"),
                     {QStringLiteral("Z'9")}),
             3);
    // Again: nothing left, nothing copied twice.
    QCOMPARE(TMovimentacaoLote::Realocar(QStringLiteral("0909"), QStringLiteral("01010202"), QStringLiteral("Ana")), 0);
    // The second call copies 0, lot 1 at 102 stays 7, and the origin address reports no rows, so
    // rows already copied are not offered again.
    QCOMPARE(producao(b, 102, 1), 7);
    QVERIFY(TMovimentacaoLote::EnderecoOrigem(QStringLiteral("0909")).vazio());
}

void tst_movimentacaolote::crossDockingRechecaODisponivel_data()
{
    // Each row reserves 3 of lot 3's 10 cross-docking units. Types 2 and 7 without an address
    // count against cross-docking: 10 − 3 = 7 left, below the 8 asked, so refused. Type 7 at 101
    // and type 1 do not count, leaving all 10.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("endereco");
    QTest::addColumn<bool>("recusado");
    QTest::addRow("cross-docking") << 2 << 0 << true;
    QTest::addRow("reposição sem endereço") << 7 << 0 << true;
    QTest::addRow("reposição num endereço") << 7 << 101 << false;
    QTest::addRow("espera") << 1 << 0 << false;
}

void tst_movimentacaolote::crossDockingRechecaODisponivel()
{
    QFETCH(int, tipo);
    QFETCH(int, endereco);
    QFETCH(bool, recusado);
    TBancoTeste b;
    montar(b);
    estoqueCrossDocking(b, 3, 10);
    reserva(b, tipo, endereco, 3, 3);
    const QString erro = MensagemDeErro(
        [] { TMovimentacaoLote::MoverCrossDocking(3, 8, QStringLiteral("01010202"), 7); });
    // Accepted: 10 − 8 = 2 stay in cross-docking, 102 holds the 8 and one tbMovimentacao row is
    // written; a refusal keeps 10 and writes no row.
    if (recusado) {
        QCOMPARE(erro, QStringLiteral("Quantidade inválida!!!!\rNão é possível movimentar quantidade maior que "
                                      "disponível em CrossDocking"));
        QCOMPARE(inteiro(b, QStringLiteral("select qtLote from tbEstoqueCrossDocking where cdLote = 3")), 10);
        QCOMPARE(contar(b, QStringLiteral("tbMovimentacao")), 0);
    } else {
        QCOMPARE(erro, QString());
        QCOMPARE(inteiro(b, QStringLiteral("select qtLote from tbEstoqueCrossDocking where cdLote = 3")), 2);
        QCOMPARE(producao(b, 102, 3), 8);
        QCOMPARE(contar(b, QStringLiteral("tbMovimentacao")), 1);
    }
}

void tst_movimentacaolote::estoqueOfereceOLivre()
{
    TBancoTeste b;
    montar(b);
    estoqueEspera(b, 1, 20);
    reserva(b, 1, 0, 1, 5);                 // waiting, no address
    reserva(b, 7, 0, 1, 2, 2);              // replenishment from the waiting area
    reserva(b, 4, 101, 1, 10);              // the whole lot at 101
    reserva(b, 4, 201, 1, 1);
    // Reservations of types 1 and 7 without an address both come off the waiting stock, 20 − 5 − 2
    // = 13, while type 4 at 101 takes all 10 units there.
    const TDataPacket p = TMovimentacaoLote::EstoquePalletsProduto(1000, true);
    // 101 holds nothing free; the waiting area 13 of 20.
    QCOMPARE(p.quantidade(), 1);
    QCOMPARE(p.texto(0, u"Localizacao"), QStringLiteral("99999999"));
    QCOMPARE(p.inteiro(0, u"QtdEstoque"), 13);
    // With false the waiting-area row is absent as well, and 101 has nothing free, so the packet
    // is empty.
    QVERIFY(TMovimentacaoLote::EstoquePalletsProduto(1000, false).vazio());
    // Flowrack 201 lists L2 first, then L1 with 6 stored, 1 reserved and 5 in QtdEstoque, so
    // QtdEstoque is the quantity net of reservations.
    const TDataPacket flow = TMovimentacaoLote::EstoqueEndereco(1000, QStringLiteral("01010101"));
    QCOMPARE(flow.quantidade(), 2);
    QCOMPARE(flow.texto(0, u"Lote"), QStringLiteral("L2"));
    QCOMPARE(flow.inteiro(1, u"QtdEstoque"), 5);
    QCOMPARE(flow.inteiro(1, u"QtReservada"), 1);
    const TDataPacket lotes = TMovimentacaoLote::LotesEspera(1000);
    QCOMPARE(lotes.inteiro(0, u"Estoque"), 13);
    // Products by picking address: equal, or a prefix of the value given.
    QCOMPARE(TMovimentacaoLote::PesquisarProduto(QStringLiteral("%"), QStringLiteral("01010101")).inteiro(0, u"CodProduto"),
             1000);
    // "0101010199" begins with 01010101, product 1000's picking, so it matches; 01010102 is no
    // product's picking.
    QCOMPARE(TMovimentacaoLote::PesquisarProduto(QStringLiteral("%"), QStringLiteral("0101010199")).quantidade(), 1);
    QVERIFY(TMovimentacaoLote::PesquisarProduto(QStringLiteral("%"), QStringLiteral("01010102")).vazio());
}

void tst_movimentacaolote::roteiroTrazOsValores()
{
    TBancoTeste b;
    montar(b);
    // RoteiroFlowrack returns a script for the flowrack move instead of running it: text values
    // are quoted with apostrophes doubled ('0101''02', 'D''Ávila'), the product code is bare, and
    // the origin code stays a placeholder.
    const QString texto = TMovimentacaoLote::RoteiroFlowrack(1000, QStringLiteral("01010101"), QStringLiteral("0101'02"),
                                                             QStringLiteral("D'Ávila"));
    QVERIFY(texto.startsWith(QStringLiteral("-- Flowrack --> Flowrack")));
    QVERIFY(texto.contains(QStringLiteral("--   :pEndereco = '0101''02'\n")));
    QVERIFY(texto.contains(QStringLiteral("--   :pCdProduto = 1000\n")));
    QVERIFY(texto.contains(QStringLiteral("--   :pUsuario = 'D''Ávila'\n")));
    QVERIFY(texto.contains(QStringLiteral("--   :pCdOrigem = <origin code>\n")));
    QVERIFY(texto.contains(QStringLiteral("CURRENT_TIMESTAMP")));
    QVERIFY(texto.endsWith(QStringLiteral("COMMIT;\n")));
}

// QTEST_MAIN supplies main(); the .moc include is required because this Q_OBJECT class is declared
// in the .cpp.
QTEST_MAIN(tst_movimentacaolote)
#include "tst_movimentacaolote.moc"
