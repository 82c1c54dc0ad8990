/*
 * Tests the stock tables and their helper classes against a real database. Each test builds a
 * fresh TBancoTeste and seeds it through montar, then calls the static methods of the stock
 * classes: Salvar, the listing queries and SalvarMovimentacao. It then reads the tables back
 * directly, through banco or TdmPrincipal, to check what was written. The Tabela helpers each map
 * one enum value to a seed insert, a Salvar call and a read of the same row, so data-driven cases
 * run unchanged over five tables. Many tests end by checking that the session was not left inside
 * a transaction.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dialeto.h"
#include "dmprincipal.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "transacao.h"

#include "erroteste.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {

// Expected text of every refusal for lack of free quantity. It is compared exactly, so the message
// thrown by the stock code must match it character for character.
const QString Indisponivel = QStringLiteral("Quantidade indisponível para movimentação!");

// Addresses 101 and 102 (pallets), 201 (picking of product 1001) and the
// waiting area 9999 "99999999". Product 1001 has lots 1 and 2 and the EAN
// 07891234567895; product 1002 has lot 3. Segregation reasons 1 and 2.
void montar(TBancoTeste &banco)
{
    // The addresses, products, EANs, lots and reasons created below are the fixed codes that every
    // test and helper in this file refers to by number.
    criarBase(banco);
    criarEndereco(banco, 101, QStringLiteral("01010101"));
    criarEndereco(banco, 102, QStringLiteral("01010102"));
    criarEndereco(banco, 201, QStringLiteral("10203"), 1);
    criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 201);
    criarProduto(banco, 1002, QStringLiteral("Soro"));
    // The EAN is stored with a leading zero. The tests search for it both as text with the zero
    // and as a qint64 without it, and expect the same rows.
    criarEAN(banco, 1, 1001, QStringLiteral("07891234567895"), 1, true);
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    // Lot 2 expires on 2026-06-30, before lot 1's 2027-01-10. That is why lot-2 rows come first in
    // the expiry-ordered results checked below.
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 2, 10), QDate(2026, 6, 30));
    criarLote(banco, 3, 1002, QStringLiteral("X1"));
    banco.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) "
                                  "values (1, 'Avaria'), (2, 'Vencido')"));
}

// The five stock tables the data-driven tests cover. Values cross the QTest columns as int and are
// cast back with Tabela(tabela).
enum Tabela { Espera, CrossDocking, Segregado, Producao, Expedicao };

// Lot 1; reason 1 for segregated stock, address 101 for stored stock.
void gravarLinha(TBancoTeste &banco, Tabela tabela, int quantidade)
{
    // Seeds the starting row with a direct insert, bypassing Salvar, so the state before a case
    // does not depend on the code being tested.
    switch (tabela) {
    case Espera:
        estoqueEspera(banco, 1, quantidade);
        break;
    case CrossDocking:
        estoqueCrossDocking(banco, 1, quantidade);
        break;
    case Segregado:
        banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (1, 1, :q)"),
                       {quantidade});
        break;
    case Producao:
        estoqueProducao(banco, 101, 1, quantidade);
        break;
    case Expedicao:
        banco.executar(QStringLiteral("insert into tbEstoqueExpedicao (cdLote, qtLote) values (1, :q)"), {quantidade});
        break;
    }
}

// Calls each class's Salvar with the same fixed keys that gravarLinha and sqlQuantidade use: lot
// 1, reason 1 and address 101. Seed, write and read therefore all meet on one row.
void salvar(Tabela tabela, int delta)
{
    switch (tabela) {
    case Espera:
        TEstoqueEspera::Salvar(1, delta);
        break;
    case CrossDocking:
        TEstoqueCrossDocking::Salvar(1, delta);
        break;
    case Segregado:
        TEstoqueSegregado::Salvar(1, 1, delta);
        break;
    case Producao:
        TEstoqueProducao::Salvar(101, 1, delta);
        break;
    case Expedicao:
        TEstoqueExpedicao::Salvar(1, delta);
        break;
    }
}

// Reads the single row that gravarLinha seeds and salvar writes. If the keys here drift from
// theirs, the tests read a different row.
QString sqlQuantidade(Tabela tabela)
{
    switch (tabela) {
    case Espera:
        return QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 1");
    case CrossDocking:
        return QStringLiteral("select qtLote from tbEstoqueCrossDocking where cdLote = 1");
    case Segregado:
        return QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 1 and cdSegregadoMotivo = 1");
    case Producao:
        return QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 101 and cdLote = 1");
    case Expedicao:
        return QStringLiteral("select qtLote from tbEstoqueExpedicao where cdLote = 1");
    }
    // Not reached for any enumerator. An out-of-range cast gets an empty query.
    return {};
}

// The row's quantity as text, "-" when there is no row.
QString quantidade(TBancoTeste &banco, const QString &sql, const QVariantList &parametros = {})
{
    // A null scalar means no row matched. Printing "-" instead of 0 lets the expectations tell a
    // deleted row apart from one holding zero.
    const QVariant v = banco.escalar(sql, parametros);
    return EhNulo(v) ? QStringLiteral("-") : QString::number(v.toLongLong());
}

qlonglong contar(TBancoTeste &banco, const QString &tabela)
{
    // The table name is concatenated into the SQL, so only the fixed names written in this file
    // are passed in.
    return inteiro(banco, QStringLiteral("select count(*) from ") + tabela);
}

// The rows of a packet as "a|b|c" texts, for compact comparisons.
QStringList linhas(const TDataPacket &p, const QStringList &campos)
{
    // Rows keep the packet's order, so comparing against an expected list checks order as well as
    // content.
    QStringList resultado;
    for (int i = 0; i < p.quantidade(); ++i) {
        QStringList valores;
        for (const QString &c : campos)
            valores.append(p.texto(i, c));
        resultado.append(valores.join(QLatin1Char('|')));
    }
    return resultado;
}

// Everything a segregated move may change, to prove a refusal wrote nothing.
QString retratoEstoque(TBancoTeste &banco)
{
    // Builds four parts joined by ';', each with its values joined by ','. The parts are stored
    // stock, waiting stock, segregated stock and the log row count. Example:
    // "101:1:6;1:10;1:1:9;1" is 6 of lot 1 at 101, 10 of lot 1 waiting, 9 of lot 1 under reason 1,
    // and one log row. An emptied table leaves its part empty, as in ";1:10;...".
    QStringList partes;
    for (const QString &sql : {
             QStringLiteral("select cdEndereco || ':' || cdLote || ':' || qtLote from tbEstoqueProducao order by 1"),
             QStringLiteral("select cdLote || ':' || qtLote from tbEstoqueEspera order by 1"),
             QStringLiteral("select cdLote || ':' || cdSegregadoMotivo || ':' || qtLote from tbEstoqueSegregado order by 1"),
             QStringLiteral("select CAST(count(*) AS TEXT) from MovimentacaoEstoque")}) {
        // Reads through TdmPrincipal, the session in use, rather than through banco. That is why
        // banco is marked unused further down.
        const TDataPacket p = TdmPrincipal::GetDataSet(sql);
        QStringList valores;
        for (int i = 0; i < p.quantidade(); ++i)
            valores.append(p.linhas()[i].first().toString());
        partes.append(valores.join(QLatin1Char(',')));
    }
    Q_UNUSED(banco);
    return partes.join(QLatin1Char(';'));
}

} // namespace

class tst_estoque : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void salvarRegras_data();
    void salvarRegras();
    void novaLinhaComHoraDoServidor_data();
    void novaLinhaComHoraDoServidor();
    void segregadoZeroApagaOutrosMotivos();
    void salvarJuntaSeATransacaoDoChamador();
    void duasSessoesAlternandoNaMesmaLinha();

    void listarEstoqueEspera_data();
    void listarEstoqueEspera();
    void pegarEstoqueProduto();
    void getEstoqueByProdEnd_data();
    void getEstoqueByProdEnd();
    void getConsEstDisponivel_data();
    void getConsEstDisponivel();
    void consultaColetor_data();
    void consultaColetor();
    void segregadoGetEstoqueByProdEnd();

    void salvarMovimentacao_data();
    void salvarMovimentacao();
    void salvarMovimentacaoRecusa_data();
    void salvarMovimentacaoRecusa();
    void salvarMovimentacaoGravaLogAntigo();
    void salvarMovimentacaoErroDesfazTudo();
    void quantidadeAlemDe32BitsRecusada_data();
    void quantidadeAlemDe32BitsRecusada();
    void quantidadesQueNuncaSaoNegativas_data();
    void quantidadesQueNuncaSaoNegativas();
};

// The rules these cases pin down are as follows. A row reaching zero is always deleted. A negative
// delta with no row does nothing for espera and expedição, but creates a negative row for cross
// docking, segregado and produção. Espera may still go below zero on an existing row: 5 plus -7
// leaves -2.
void tst_estoque::salvarRegras_data()
{
    QTest::addColumn<int>("tabela");
    QTest::addColumn<int>("inicial"); // 0: no row
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("esperado");

    QTest::addRow("espera: +5 sem linha cria") << int(Espera) << 0 << 5 << "5";
    QTest::addRow("espera: -5 sem linha nada faz") << int(Espera) << 0 << -5 << "-";
    QTest::addRow("espera: soma") << int(Espera) << 5 << 3 << "8";
    QTest::addRow("espera: subtrai") << int(Espera) << 5 << -2 << "3";
    QTest::addRow("espera: tudo apaga") << int(Espera) << 5 << -5 << "-";
    QTest::addRow("espera: além do saldo fica negativo") << int(Espera) << 5 << -7 << "-2";

    QTest::addRow("cross docking: +5 sem linha cria") << int(CrossDocking) << 0 << 5 << "5";
    QTest::addRow("cross docking: -5 sem linha cria") << int(CrossDocking) << 0 << -5 << "-5";
    QTest::addRow("cross docking: soma") << int(CrossDocking) << 5 << 3 << "8";
    QTest::addRow("cross docking: tudo apaga") << int(CrossDocking) << 5 << -5 << "-";

    QTest::addRow("segregado: +5 sem linha cria") << int(Segregado) << 0 << 5 << "5";
    QTest::addRow("segregado: -5 sem linha cria") << int(Segregado) << 0 << -5 << "-5";
    QTest::addRow("segregado: soma") << int(Segregado) << 5 << 3 << "8";
    QTest::addRow("segregado: tudo apaga") << int(Segregado) << 5 << -5 << "-";

    QTest::addRow("produção: +5 sem linha cria") << int(Producao) << 0 << 5 << "5";
    QTest::addRow("produção: -5 sem linha deixa negativo") << int(Producao) << 0 << -5 << "-5";
    QTest::addRow("produção: soma") << int(Producao) << 5 << 3 << "8";
    QTest::addRow("produção: tudo apaga") << int(Producao) << 5 << -5 << "-";
    // Produção starting at -5 plus 5 reaches zero, so the row is deleted rather than kept at 0.
    QTest::addRow("produção: negativo volta a zero e apaga") << int(Producao) << -5 << 5 << "-";

    QTest::addRow("expedição: +5 sem linha cria") << int(Expedicao) << 0 << 5 << "5";
    QTest::addRow("expedição: -5 sem linha nada faz") << int(Expedicao) << 0 << -5 << "-";
    QTest::addRow("expedição: soma") << int(Expedicao) << 5 << 3 << "8";
    QTest::addRow("expedição: tudo apaga") << int(Expedicao) << 5 << -5 << "-";
}

// Each data row gets its own fresh database, so no case sees another case's rows.
void tst_estoque::salvarRegras()
{
    QFETCH(int, tabela);
    QFETCH(int, inicial);
    QFETCH(int, delta);
    QFETCH(QString, esperado);
    TBancoTeste banco;
    montar(banco);
    const auto t = Tabela(tabela);
    // An initial value of 0 means no row is seeded. That is how the "sem linha" cases start from
    // an empty table.
    if (inicial != 0)
        gravarLinha(banco, t, inicial);
    salvar(t, delta);
    QCOMPARE(quantidade(banco, sqlQuantidade(t)), esperado);
    // Salvar called outside any caller transaction must not leave one open on the session.
    QVERIFY(!banco.sessao().emTransacao());
}

void tst_estoque::novaLinhaComHoraDoServidor_data()
{
    QTest::addColumn<int>("tabela");
    QTest::addRow("espera") << int(Espera);
    QTest::addRow("produção") << int(Producao);
}

// dtEntrada of a new row must come from the server clock. It is checked between two horaServidor
// readings taken around the write.
void tst_estoque::novaLinhaComHoraDoServidor()
{
    QFETCH(int, tabela);
    TBancoTeste banco;
    montar(banco);
    const auto t = Tabela(tabela);
    const QString sql = t == Espera ? QStringLiteral("select dtEntrada from tbEstoqueEspera where cdLote = 1")
                                    : QStringLiteral("select dtEntrada from tbEstoqueProducao where cdEndereco = 101 and cdLote = 1");
    // The bounds are read from the server, not the local clock, so local clock skew cannot fail
    // the check.
    const QDateTime antes = banco.sessao().horaServidor();
    salvar(t, 5);
    const QDateTime depois = banco.sessao().horaServidor();
    const QDateTime entrada = Dialeto::lerDataHora(banco.escalar(sql));
    QVERIFY2(entrada >= antes && entrada <= depois, qPrintable(entrada.toString(Qt::ISODateWithMs)));

    // The entry time is the first entry's: a later addition keeps it.
    QTest::qWait(20);
    // The 20 ms wait above means that, if this second write overwrote dtEntrada, the server time
    // would differ and the comparison below would fail.
    salvar(t, 2);
    QCOMPARE(Dialeto::lerDataHora(banco.escalar(sql)), entrada);
}

// Writing lot 1 under reason 1 also removes zero-quantity rows of the same lot under other
// reasons. Zero rows of other lots stay.
void tst_estoque::segregadoZeroApagaOutrosMotivos()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) "
                                  "values (1, 1, 5), (2, 1, 0), (2, 2, 0)"));
    TEstoqueSegregado::Salvar(1, 1, -5);
    // Both rows of lot 1 are gone; lot 2 is not touched.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueSegregado where cdLote = 1")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueSegregado where cdLote = 2")), 1);

    // Also when the written row does not reach zero.
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) values (2, 1, 0)"));
    // The reason 1 row was deleted above, so 3 creates a fresh row holding 3. The new zero row
    // under reason 2 is removed again, leaving one row for lot 1.
    TEstoqueSegregado::Salvar(1, 1, 3);
    QCOMPARE(quantidade(banco, QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 1 and cdSegregadoMotivo = 1")),
             QStringLiteral("3"));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueSegregado where cdLote = 1")), 1);
}

// Both Salvar calls run inside EmTransacaoPropria, which the throw rolls back. Both tables being
// empty afterwards shows that Salvar did not commit separately from its caller.
void tst_estoque::salvarJuntaSeATransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    // The caller gives its transaction up: the stock writes go with it.
    const QString erro = MensagemDeErro([] {
        EmTransacaoPropria([] {
            TEstoqueProducao::Salvar(101, 1, 5);
            TEstoqueEspera::Salvar(1, 5);
            throw EColetor(QStringLiteral("desistiu"));
        });
    });
    QCOMPARE(erro, QStringLiteral("desistiu"));
    QCOMPARE(contar(banco, QStringLiteral("tbEstoqueProducao")), 0);
    QCOMPARE(contar(banco, QStringLiteral("tbEstoqueEspera")), 0);
}

// outraSessao opens a second session. Inside `na`, TUsarSessao makes the given session current for
// the call to f, so the two terminals take turns on the same rows.
void tst_estoque::duasSessoesAlternandoNaMesmaLinha()
{
    TBancoTeste banco;
    montar(banco);
    auto outra = banco.outraSessao();
    auto na = [&](TdmPrincipal &sessao, auto f) {
        TUsarSessao usar(sessao);
        f();
    };
    const QString sql = sqlQuantidade(Producao);
    // Each terminal adds to what the other left, the row goes away at zero
    // and comes back with the next entry.
    na(banco.sessao(), [] { TEstoqueProducao::Salvar(101, 1, 5); });
    na(*outra, [] { TEstoqueProducao::Salvar(101, 1, 3); });
    QCOMPARE(quantidade(banco, sql), QStringLiteral("8"));
    na(banco.sessao(), [] { TEstoqueProducao::Salvar(101, 1, -6); });
    na(*outra, [] { TEstoqueProducao::Salvar(101, 1, -2); });
    QCOMPARE(quantidade(banco, sql), QStringLiteral("-"));
    na(banco.sessao(), [] { TEstoqueProducao::Salvar(101, 1, 4); });
    na(*outra, [] { TEstoqueProducao::Salvar(101, 1, 1); });
    QCOMPARE(quantidade(banco, sql), QStringLiteral("5"));

    // The same in the waiting area, inside each terminal's own transaction.
    for (int i = 0; i < 5; ++i) {
        // Five rounds of +2 and -1 leave 5 in the waiting row. Each write runs in its own
        // transaction on its own session.
        na(banco.sessao(), [] { EmTransacaoPropria([] { TEstoqueEspera::Salvar(1, 2); }); });
        na(*outra, [] { EmTransacaoPropria([] { TEstoqueEspera::Salvar(1, -1); }); });
    }
    QCOMPARE(quantidade(banco, sqlQuantidade(Espera)), QStringLiteral("5"));

    // A reservation at an address made from two terminals stays one row.
    na(banco.sessao(), [] { TEstoqueReserva::InserirReservaLote(0, 4, 101, 1, 2, 1, 50); });
    na(*outra, [] { TEstoqueReserva::InserirReservaLote(0, 4, 101, 1, 3, 1, 50); });
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtReservada from tbEstoqueReserva")), 5);
}

// Product text is trimmed (" 1001 ") and a blank lot means no lot filter. The lot filter matches
// any part of the name, ignoring case ("l2"). Lot L1's reserved 5 is 2 + 3 from the two kind-1
// reservations. NmEndereco is product 1001's picking address, and it is empty for 1002, which has
// none.
void tst_estoque::listarEstoqueEspera_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QStringList>("esperado");
    QTest::addRow("tudo") << "" << " " << QStringList{"1001|L2|5|0|10203", "1001|L1|10|5|10203", "1002|X1|4|0|"};
    QTest::addRow("por produto") << " 1001 " << "" << QStringList{"1001|L2|5|0|10203", "1001|L1|10|5|10203"};
    QTest::addRow("lote em qualquer parte, sem caixa") << "" << "l2" << QStringList{"1001|L2|5|0|10203"};
    QTest::addRow("produto inexistente") << "999" << "" << QStringList{};
}

void tst_estoque::listarEstoqueEspera()
{
    QFETCH(QString, produto);
    QFETCH(QString, lote);
    QFETCH(QStringList, esperado);
    TBancoTeste banco;
    montar(banco);
    estoqueEspera(banco, 1, 10);
    estoqueEspera(banco, 2, 5);
    estoqueEspera(banco, 3, 4);
    // Kind 1 counts; kind 7 and other lots do not.
    reserva(banco, 1, 0, 1, 2);
    reserva(banco, 1, 0, 1, 3, 1, 9);
    reserva(banco, 7, 0, 1, 4, 2);
    reserva(banco, 4, 101, 2, 1);
    const TDataPacket p = TEstoqueEspera::ListarEstoque(produto, lote);
    QCOMPARE(linhas(p, {"cdProduto", "nmLote", "qtLote", "qtReservada", "NmEndereco"}), esperado);
    if (!p.vazio()) {
        // These columns must exist in the packet even though their values are not compared here.
        for (const char *campo : {"nmProduto", "dtFabricacao", "dtVencimento", "dtEntrada", "Embalagem", "Altura", "largura",
                                  "Comprimento", "Volume", "Peso"})
            QVERIFY2(p.indiceCampo(QString::fromLatin1(campo)) >= 0, campo);
        QVERIFY(p.dataHora(0, u"dtEntrada").isValid());
        QCOMPARE(p.valor(0, u"dtVencimento").toDate().isValid(), true);
    }
}

// Sums all lots of the product at the address given by its text code. At 10203 that is 7 + 5 = 12.
// Lot 3 belongs to 1002 and the 50 are at 101, so neither counts.
void tst_estoque::pegarEstoqueProduto()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 201, 1, 7);
    estoqueProducao(banco, 201, 2, 5);
    estoqueProducao(banco, 201, 3, 100); // another product
    estoqueProducao(banco, 101, 1, 50);  // another address
    QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(1001, QStringLiteral("10203")), 12);
    QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(1001, QStringLiteral("01010102")), 0);
    // Product 1002 has stock only at the picking address, so 01010101 yields 0.
    QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(1002, QStringLiteral("01010101")), 0);
}

// The quantities are net of reservations. L1 at 101 gives 10 - 3 (kind 4 at 101) = 7, and L2
// waiting gives 7 - 2 (kind 1) = 5. The reservation of 50 at 102 is ignored. espera = 1 adds the
// waiting rows, and address 99999999 returns them even with espera = 0.
void tst_estoque::getEstoqueByProdEnd_data()
{
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<int>("espera");
    QTest::addColumn<QStringList>("esperado");
    // Lot 2 expires first, so it comes first.
    QTest::addRow("endereço") << qint64(1001) << "01010101" << 0 << QStringList{"L1|1|7"};
    QTest::addRow("endereço e espera") << qint64(1001) << "01010101" << 1 << QStringList{"L2|2|5", "L1|1|7"};
    QTest::addRow("99999999 traz a espera mesmo com 0") << qint64(1001) << "99999999" << 0 << QStringList{"L2|2|5"};
    // The EAN passed as qint64 has lost its leading zero and still finds product 1001.
    QTest::addRow("EAN no lugar do produto") << qint64(7891234567895) << "01010101" << 0 << QStringList{"L1|1|7"};
    QTest::addRow("EAN e espera") << qint64(7891234567895) << "99999999" << 0 << QStringList{"L2|2|5"};
    QTest::addRow("outro produto") << qint64(1002) << "01010101" << 0 << QStringList{"X1|3|4"};
    // Address 102 holds nothing, so the packet is empty and the field checks in the test are
    // skipped.
    QTest::addRow("endereço vazio") << qint64(1001) << "01010102" << 0 << QStringList{};
}

void tst_estoque::getEstoqueByProdEnd()
{
    QFETCH(qint64, produto);
    QFETCH(QString, endereco);
    QFETCH(int, espera);
    QFETCH(QStringList, esperado);
    TBancoTeste banco;
    montar(banco);
    // A second EAN must not repeat the product's rows.
    criarEAN(banco, 2, 1001, QStringLiteral("7890000000001"));
    estoqueProducao(banco, 101, 1, 10);
    estoqueProducao(banco, 101, 3, 4);
    estoqueEspera(banco, 2, 7);
    reserva(banco, 4, 101, 1, 3);  // kind 4 at the address counts
    reserva(banco, 4, 102, 1, 50); // another address does not
    reserva(banco, 1, 0, 2, 2);    // kind 1 counts in the waiting area
    const TDataPacket p = TEstoqueProducao::GetEstoqueByProdEnd(produto, endereco, espera);
    QCOMPARE(linhas(p, {"NmLote", "Cdlote", "QtLote"}), esperado);
    if (!p.vazio()) {
        QVERIFY(p.valor(0, u"dtFabricacao").toDate().isValid());
        QVERIFY(p.valor(0, u"DtVencimento").toDate().isValid());
    }
}

// Disponivel is Estoque + Espera - Reserva for lot 1. At 101 that is 10 + 0 - (2 + 2) = 6, and the
// kind-7 reservation counts here. At 102 it is 0 + 0 - 1 = -1. The 30 of lot 2 and the kind-1
// reservation of 9 in the waiting area are not counted.
void tst_estoque::getConsEstDisponivel_data()
{
    QTest::addColumn<int>("endereco");
    QTest::addColumn<QList<int>>("esperado"); // Estoque, Espera, Reserva, Disponivel
    QTest::addRow("10 guardados, duas reservas de 2") << 101 << QList<int>{10, 0, 4, 6};
    QTest::addRow("nada no endereço") << 102 << QList<int>{0, 0, 1, -1};
}

void tst_estoque::getConsEstDisponivel()
{
    QFETCH(int, endereco);
    QFETCH(QList<int>, esperado);
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 10);
    estoqueProducao(banco, 101, 2, 30); // another lot
    reserva(banco, 4, 101, 1, 2);
    reserva(banco, 7, 101, 1, 2, 2);
    reserva(banco, 4, 102, 1, 1);
    reserva(banco, 1, 0, 1, 9); // waiting area: not at the address
    // The second argument selects lot 1, which is why lot 2's 30 at 101 stays out of Estoque.
    const TDataPacket p = TEstoqueProducao::GetConsEstDisponivel(endereco, 1);
    QCOMPARE(p.quantidade(), 1);
    QCOMPARE((QList<int>{int(p.inteiro(0, u"Estoque")), int(p.inteiro(0, u"Espera")), int(p.inteiro(0, u"Reserva")),
                         int(p.inteiro(0, u"Disponivel"))}),
             esperado);

    // Waiting stock counts wherever the address.
    estoqueEspera(banco, 1, 5);
    // Adding 5 waiting raises Espera and Disponivel by 5 at either address, for example 6 becomes
    // 11 at 101. The waiting-area reservation of 9 is still not subtracted.
    const TDataPacket q = TEstoqueProducao::GetConsEstDisponivel(endereco, 1);
    QCOMPARE(q.inteiro(0, u"Espera"), 5);
    QCOMPARE(q.inteiro(0, u"Disponivel"), esperado[3] + 5);
}

// The address row shows reserved 4 from the two separate reservations of 2. Stored and waiting
// rows of the same lot stay as separate rows, and the waiting ones appear under address 99999999.
// Product "0" lists the whole waiting area. With both filters empty, or with an unknown product,
// the result is empty.
void tst_estoque::consultaColetor_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QStringList>("esperado"); // address|product|lot|quantity|reserved
    const QString endereco = QStringLiteral("01010101|1001|L1|10|4");
    const QString espera = QStringLiteral("99999999|1001|L1|10|0");
    QTest::addRow("por produto: guardado e espera, sem fundir") << "" << "1001" << QStringList{endereco, espera};
    QTest::addRow("por EAN") << "" << "7891234567895" << QStringList{endereco, espera};
    QTest::addRow("por EAN com zeros") << "" << "07891234567895" << QStringList{endereco, espera};
    QTest::addRow("por endereço") << "01010101" << ""
                                  << QStringList{endereco, QStringLiteral("01010101|1002|X1|4|0")};
    QTest::addRow("espera inteira") << "" << "0"
                                    << QStringList{espera, QStringLiteral("99999999|1002|X1|6|0")};
    QTest::addRow("nada") << "" << "" << QStringList{};
    QTest::addRow("produto inexistente") << "" << "555" << QStringList{};
}

void tst_estoque::consultaColetor()
{
    QFETCH(QString, endereco);
    QFETCH(QString, produto);
    QFETCH(QStringList, esperado);
    TBancoTeste banco;
    montar(banco);
    criarEAN(banco, 2, 1001, QStringLiteral("7890000000001"));
    estoqueProducao(banco, 101, 1, 10);
    estoqueProducao(banco, 101, 3, 4);
    estoqueEspera(banco, 1, 10);
    estoqueEspera(banco, 3, 6);
    // Two equal reservations are two reservations.
    reserva(banco, 4, 101, 1, 2);
    reserva(banco, 4, 101, 1, 2);
    // The address and product are passed as text, so the EAN can be given with or without its
    // leading zero.
    const TDataPacket p = TEstoqueProducao::PegarEstoqueConsultaColetor(endereco, produto);
    QCOMPARE(linhas(p, {"NmEndereco", "CdProduto", "NmLote", "QtLote", "QtReservada"}), esperado);
    if (!p.vazio()) {
        QCOMPARE(p.texto(0, u"NmEnderecoTipo"), QStringLiteral("Pallet"));
        QCOMPARE(p.texto(0, u"NmEnderecoSetor"), QStringLiteral("Geral"));
        QVERIFY(p.dataHora(0, u"DtEntrada").isValid());
        QVERIFY(p.valor(0, u"dtVencimento").toDate().isValid());
        QVERIFY(p.indiceCampo(u"NmProduto") >= 0 && p.indiceCampo(u"dtFabricacao") >= 0 && p.indiceCampo(u"CdLote") >= 0);
        // Only product 1001 has a picking address, so NmPicking is checked only on its rows.
        for (int i = 0; i < p.quantidade(); ++i) {
            if (p.inteiro(i, u"CdProduto") == 1001)
                QCOMPARE(p.texto(i, u"NmPicking"), QStringLiteral("10203"));
        }
    }
}

// Returns lot 3 for no reason code, since that lot belongs to product 1002. The address text
// "qualquer" is not a created address, yet the product's segregated rows still come back. Lot 2
// comes first by earlier expiry, then lot 1's rows by reason, each with its reason name joined.
void tst_estoque::segregadoGetEstoqueByProdEnd()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) "
                                  "values (1, 1, 5), (2, 1, 2), (1, 2, 3), (1, 3, 9)"));
    const TDataPacket p = TEstoqueSegregado::GetEstoqueByProdEnd(1001, QStringLiteral("qualquer"));
    QCOMPARE(linhas(p, {"NmLote", "CdLote", "QtLote", "nmSegregadoMotivo", "CdSegregadoMotivo"}),
             (QStringList{"L2|2|3|Avaria|1", "L1|1|5|Avaria|1", "L1|1|2|Vencido|2"}));
    QVERIFY(p.valor(0, u"DtFabricacao").toDate().isValid());
    // The first row is lot 2, so its expiry is lot 2's date from montar.
    QCOMPARE(p.valor(0, u"DtVencimento").toDate(), QDate(2026, 6, 30));
}

// tipo 0 moves stock from an address, or from the waiting area 9999, into segregated stock. tipo 1
// moves segregated stock out to an address or to the waiting area. Every case adds one log row.
// For "inserir do endereço", 101 goes from 10 to 6 and segregated from 5 to 9. Emptying 101 leaves
// its part blank, and emptying segregated does the same.
void tst_estoque::salvarMovimentacao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("endereco");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("estoque"); // the snapshot afterwards (see retratoEstoque)

    // Before: 10 at 101, 10 waiting, 5 segregated under reason 1, all lot 1.
    QTest::addRow("inserir do endereço") << 0 << 101 << 4 << "101:1:6;1:10;1:1:9;1";
    QTest::addRow("inserir tudo do endereço") << 0 << 101 << 10 << ";1:10;1:1:15;1";
    QTest::addRow("inserir da espera") << 0 << 9999 << 4 << "101:1:10;1:6;1:1:9;1";
    QTest::addRow("inserir toda a espera") << 0 << 9999 << 10 << "101:1:10;;1:1:15;1";
    QTest::addRow("retirar para endereço novo") << 1 << 102 << 5 << "101:1:10,102:1:5;1:10;;1";
    QTest::addRow("retirar para endereço com estoque") << 1 << 101 << 2 << "101:1:12;1:10;1:1:3;1";
    QTest::addRow("retirar para a espera") << 1 << 9999 << 3 << "101:1:10;1:13;1:1:2;1";
}

void tst_estoque::salvarMovimentacao()
{
    QFETCH(int, tipo);
    QFETCH(int, endereco);
    QFETCH(int, quantidade);
    QFETCH(QString, estoque);
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 10);
    estoqueEspera(banco, 1, 10);
    // The segregated 5 is written with Salvar itself, so it is part of the starting snapshot each
    // case is compared against.
    TEstoqueSegregado::Salvar(1, 1, 5);
    // The arguments are type, address code, user name, quantity, lot and reason.
    TEstoqueSegregado::SalvarMovimentacao(tipo, endereco, QStringLiteral("Ana"), quantidade, 1, 1);
    QCOMPARE(retratoEstoque(banco), estoque);
    QVERIFY(!banco.sessao().emTransacao());
}

// Free quantity at 101 is 10 - 3 - 2 = 5, so 6 and 11 are refused. The waiting area is 10 - 2 - 3
// = 5 free, counting the kind-7 reservation with no address, so 6 is refused. Segregated holds 5
// under reason 1 and nothing under reason 2.
void tst_estoque::salvarMovimentacaoRecusa_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("endereco");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("motivo");
    QTest::addColumn<QString>("erro");

    // Before: 10 at 101 with 3 reserved for picking (kind 7) and 2 for a
    // volume (kind 4); 10 waiting with 2 reserved (kind 1) and 3 reserved
    // for picking (kind 7, no address); 5 segregated under reason 1.
    QTest::addRow("mais que o endereço tem") << 0 << 101 << 11 << 1 << Indisponivel;
    QTest::addRow("o endereço tem, mas está reservado") << 0 << 101 << 6 << 1 << Indisponivel;
    QTest::addRow("endereço sem estoque") << 0 << 102 << 1 << 1 << Indisponivel;
    QTest::addRow("espera reservada") << 0 << 9999 << 6 << 1 << Indisponivel;
    QTest::addRow("mais que o segregado") << 1 << 101 << 6 << 1 << Indisponivel;
    QTest::addRow("segregado de outro motivo") << 1 << 101 << 1 << 2 << Indisponivel;
    QTest::addRow("quantidade zero") << 0 << 101 << 0 << 1 << "Quantidade inválida!";
    QTest::addRow("endereço inexistente") << 0 << 555 << 1 << 1 << "Endereço não encontrado!";
    QTest::addRow("tipo inválido") << 2 << 101 << 1 << 1 << "Tipo de movimentação inválido!";
}

void tst_estoque::salvarMovimentacaoRecusa()
{
    QFETCH(int, tipo);
    QFETCH(int, endereco);
    QFETCH(int, quantidade);
    QFETCH(int, motivo);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 10);
    estoqueEspera(banco, 1, 10);
    TEstoqueSegregado::Salvar(1, 1, 5);
    reserva(banco, 7, 101, 1, 3, 2);
    reserva(banco, 4, 101, 1, 2);
    reserva(banco, 1, 0, 1, 2);
    reserva(banco, 7, 0, 1, 3, 2);
    // The snapshot includes the log row count, so comparing it afterwards also proves that no log
    // row was written on refusal.
    const QString antes = retratoEstoque(banco);
    QCOMPARE(MensagemDeErro([&] {
                 TEstoqueSegregado::SalvarMovimentacao(tipo, endereco, QStringLiteral("Ana"), quantidade, 1, motivo);
             }),
             erro);
    QCOMPARE(retratoEstoque(banco), antes);
    QVERIFY(!banco.sessao().emTransacao());

    // What is free may still be moved: 5 at 101 or in the waiting area.
    if (erro == Indisponivel && tipo == 0 && (endereco == 101 || endereco == 9999)) {
        // Exactly the free 5 succeeds, leaving 101 (or the waiting area) at 5 and segregated at
        // 10. Address 102 is excluded because it has nothing free.
        TEstoqueSegregado::SalvarMovimentacao(tipo, endereco, QStringLiteral("Ana"), 5, 1, motivo);
        QCOMPARE(retratoEstoque(banco), endereco == 101 ? QStringLiteral("101:1:5;1:10;1:1:10;1")
                                                        : QStringLiteral("101:1:10;1:5;1:1:10;1"));
    }
}

// The log records an insertion as origin address to 88888888, and a removal as 88888888 to the
// target address. The final stock trace is 10 at 101 minus 4, then 3 removed to the waiting area:
// lot 2 ends with 3 waiting and 4 - 3 = 1 segregated.
void tst_estoque::salvarMovimentacaoGravaLogAntigo()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 2, 10);
    const QDateTime antes = banco.sessao().horaServidor();
    TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("Ana Operadora"), 4, 2, 2);
    TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Retirar, 9999, QStringLiteral("Bruno"), 3, 2, 2);
    const QDateTime depois = banco.sessao().horaServidor();

    // The type list makes these columns come back as integer, date and date-time values, so toDate
    // and dataHora below read them correctly.
    const TDataPacket p = TdmPrincipal::GetDataSet(
        QStringLiteral("select CodProduto, Lote, DtFabricacao, DtVencimento, QtdMovimentacao, EnderecoOrigem, "
                       "EnderecoDestino, DataHora, Usuario from MovimentacaoEstoque order by cdMovimentacaoEstoque"),
        {},
        {{QStringLiteral("CodProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("DtFabricacao"), TTipoCampo::Data},
         {QStringLiteral("DtVencimento"), TTipoCampo::Data},
         {QStringLiteral("DataHora"), TTipoCampo::DataHora}});
    QCOMPARE(linhas(p, {"CodProduto", "Lote", "QtdMovimentacao", "EnderecoOrigem", "EnderecoDestino", "Usuario"}),
             (QStringList{"1001|L2|4|01010101|88888888|Ana Operadora", "1001|L2|3|88888888|99999999|Bruno"}));
    QCOMPARE(p.valor(0, u"DtFabricacao").toDate(), QDate(2025, 2, 10));
    QCOMPARE(p.valor(0, u"DtVencimento").toDate(), QDate(2026, 6, 30));
    // Both log rows take their time from the server clock, between the two readings taken around
    // the moves.
    for (int i = 0; i < 2; ++i) {
        const QDateTime quando = p.dataHora(i, u"DataHora");
        QVERIFY2(quando >= antes && quando <= depois, qPrintable(quando.toString(Qt::ISODateWithMs)));
    }
    QCOMPARE(quantidade(banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 2")), QStringLiteral("3"));
    QCOMPARE(quantidade(banco, QStringLiteral("select qtLote from tbEstoqueSegregado where cdLote = 2")), QStringLiteral("1"));
}

// After the failed move, the snapshot is unchanged and no transaction is left open. Then a bad lot
// gives its own message. Finally a valid move takes 101 from 10 to 6, showing the session still
// works.
void tst_estoque::salvarMovimentacaoErroDesfazTudo()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 101, 1, 10);
    const QString antes = retratoEstoque(banco);
    // The reason does not exist: the segregated write fails after the
    // address's stock was already taken, and all of it is undone.
    const QString erro = MensagemDeErro([] {
        TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("Ana"), 4, 1, 99);
    });
    QVERIFY(!erro.isEmpty());
    QCOMPARE(retratoEstoque(banco), antes);
    QVERIFY(!banco.sessao().emTransacao());

    // A lot that does not exist.
    QCOMPARE(MensagemDeErro([] {
                 TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("Ana"), 1, 77, 1);
             }),
             QStringLiteral("Lote não encontrado!"));

    // The session is usable afterwards.
    TEstoqueSegregado::SalvarMovimentacao(TEstoqueSegregado::Inserir, 101, QStringLiteral("Ana"), 4, 1, 1);
    QCOMPARE(quantidade(banco, sqlQuantidade(Producao)), QStringLiteral("6"));
}

void tst_estoque::quantidadeAlemDe32BitsRecusada_data()
{
    QTest::addColumn<int>("tabela");
    // One data row per table, so the overflow check covers every Salvar variant.
    for (auto [nome, t] : {std::pair{"espera", Espera}, std::pair{"cross docking", CrossDocking},
                           std::pair{"segregado", Segregado}, std::pair{"produção", Producao},
                           std::pair{"expedição", Expedicao}})
        QTest::addRow("%s", nome) << int(t);
}

void tst_estoque::quantidadeAlemDe32BitsRecusada()
{
    QFETCH(int, tabela);
    TBancoTeste banco;
    montar(banco);
    const auto t = Tabela(tabela);
    // 2147483000 is just under 2^31 - 1 = 2147483647. Adding 1000 would pass that limit.
    salvar(t, 2147483000);
    // Past what the server engine's column holds: refused on both engines,
    // the row left as it was (SQLite would otherwise keep 64 bits).
    QVERIFY(!MensagemDeErro([&] { EmTransacaoPropria([&] { salvar(t, 1000); }); }).isEmpty());
    // The refused write ran inside EmTransacaoPropria, so the row keeps its earlier value.
    QCOMPARE(quantidade(banco, sqlQuantidade(t)), QStringLiteral("2147483000"));
}

// These inserts go straight to the database, bypassing the stock classes. The database alone must
// refuse a negative reservation, a zero movement and a negative quantity in the old log.
void tst_estoque::quantidadesQueNuncaSaoNegativas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addRow("reserva negativa")
        << "insert into tbEstoqueReserva (cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
           "values (4, 101, 1, -1, 1, 0)";
    QTest::addRow("movimentação de zero")
        << "insert into tbMovimentacao (cdLote, cdMovimentacaoTipo, DataHora, qtMovimentada) "
           "values (1, 2, '2025-01-01 00:00:00', 0)";
    QTest::addRow("movimentação negativa no registro antigo")
        << "insert into MovimentacaoEstoque (CodProduto, Lote, QtdMovimentacao) values (1001, 'L1', -3)";
}

void tst_estoque::quantidadesQueNuncaSaoNegativas()
{
    QFETCH(QString, sql);
    TBancoTeste banco;
    montar(banco);
    // Any error message counts as a refusal. The test does not check its text.
    QVERIFY(!MensagemDeErro([&] { banco.executar(sql); }).isEmpty());
}

// Generates main without a GUI application. The .moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_estoque)
#include "tst_estoque.moc"
