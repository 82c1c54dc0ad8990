/*
 * Tests of TLote, the lot record of a product. They cover reading a lot by code or by number plus
 * product, listing lots with stock totals, and the order in which validation checks run. They also
 * cover saving new or existing numbers, renaming with stock re-entry and adjustment-log rows, and
 * how saves behave inside and outside a caller's transaction. Each test creates its own
 * TBancoTeste and seeds it through montar, so every case starts from lots 1–3 and pallets 20 and
 * 21. init pins the platform clock to Hoje before each test, so date rules give the same answer on
 * every run.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "lote.h"
#include "plataformateste.h"
#include "transacao.h"

#include <QTest>

using namespace CatalogoTeste;

namespace {
// Message expected when Salvar cannot write; the two failure tests compare against it, one inside
// and one outside a caller's transaction.
const QString FalhaGravar = QStringLiteral("Não foi possível Alterar o Lote!!!");
// Fixed "today" that init puts on the clock; validar_data builds dates relative to it, so
// Hoje.addDays(1), 16 June 2025, counts as a future manufacture date.
const QDate Hoje(2025, 6, 15);

// Product 1001 with lots 1 "L001" and 2 "L002"; product 1002 with lot 3
// "L001" (numbers repeat across products). Pallets 20 and 21.
void montar(TBancoTeste &banco)
{
    criarBase(banco);
    criarEndereco(banco, 20, QStringLiteral("02010101"), 2, 1);
    criarEndereco(banco, 21, QStringLiteral("02010102"), 2, 1);
    criarProduto(banco, 1001, QStringLiteral("Dipirona 500mg"));
    criarProduto(banco, 1002, QStringLiteral("Paracetamol 750mg"));
    // Lots 1 and 3 share the number "L001" under different products, so any lookup or uniqueness
    // check by number must also use the product.
    criarLote(banco, 1, 1001, QStringLiteral("L001"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(banco, 2, 1001, QStringLiteral("L002"), QDate(2025, 2, 10), QDate(2027, 2, 10));
    criarLote(banco, 3, 1002, QStringLiteral("L001"), QDate(2025, 3, 10), QDate(2027, 3, 10));
}

// Builds an unsaved lot for user "ana"; the default dates (1 May 2025 to 1 May 2028) start before
// Hoje and end after it, so a default lot passes validation, and novoLote reads exactly these
// dates back from the database.
TLote lote(int codigo, qint64 produto, const QString &numero, const QDate &fabricacao = QDate(2025, 5, 1),
           const QDate &vencimento = QDate(2028, 5, 1))
{
    TLote l;
    l.setCodigo(codigo);
    l.setCodigoProduto(produto);
    l.setLote(numero);
    l.setDataFabricacao(fabricacao);
    l.setDataVencimento(vencimento);
    l.setUsuario(QStringLiteral("ana"));
    return l;
}

QDate dataDoBanco(TBancoTeste &banco, const QString &sql, const QVariantList &parametros)
{
    // Reads one scalar and converts it with Dialeto::lerData, so the test compares a QDate and not
    // the raw value the query returns.
    return Dialeto::lerData(banco.escalar(sql, parametros));
}

QDateTime dataHoraDoBanco(TBancoTeste &banco, const QString &sql, const QVariantList &parametros)
{
    return Dialeto::lerDataHora(banco.escalar(sql, parametros));
}
} // namespace

class tst_lote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Runs before every test function and sets the clock to Hoje at 14:30.
    void init() { m_plataforma.relogio = QDateTime(Hoje, QTime(14, 30)); }

    void pegarLotePorCodigo();
    void pegarLotePorNumero();
    void loteNaoEncontrado();
    void produtoLidoNoPrimeiroUso();
    void listarLotes();
    void validar_data();
    void validar();
    void novoLote();
    void numeroExistenteAtualizaDatas();
    void brancosRemovidosDoNumero();
    void alterarParaNumeroExistente();
    void alterarDatas();
    void renomearMantemCodigoEEstoque();
    void renomearNumeroAntigoComBrancoInterno();
    void falhaDesfazTransacaoDoChamador();
    void salvarDentroDaTransacaoDoChamador();
    void falhaSemTransacaoNaoGrava();
    void codigoEntreTerminais();

private:
    TPlataformaTeste m_plataforma;
};

void tst_lote::pegarLotePorCodigo()
{
    TBancoTeste banco;
    montar(banco);
    // Reading a lot leaves LoteAntigo empty; callers set it themselves before Alterar to name the
    // number being replaced.
    const auto l = TLote::PegarLote(2);
    QCOMPARE(l->Codigo(), 2);
    QCOMPARE(l->CodigoProduto(), 1001);
    QCOMPARE(l->Lote(), QStringLiteral("L002"));
    QCOMPARE(l->DataFabricacao(), QDate(2025, 2, 10));
    QCOMPARE(l->DataVencimento(), QDate(2027, 2, 10));
    QCOMPARE(l->LoteAntigo(), QString());
}

void tst_lote::pegarLotePorNumero()
{
    TBancoTeste banco;
    montar(banco);
    // The same number resolves to a different code for each product: 1 under 1001, 3 under 1002.
    QCOMPARE(TLote::PegarLote(QStringLiteral("L001"), 1001)->Codigo(), 1);
    QCOMPARE(TLote::PegarLote(QStringLiteral("L001"), 1002)->Codigo(), 3);
    QCOMPARE(TLote::PegarLote(QStringLiteral("L001"), 1002)->DataFabricacao(), QDate(2025, 3, 10));
}

void tst_lote::loteNaoEncontrado()
{
    TBancoTeste banco;
    montar(banco);
    // An unknown code and a number that exists only under another product (L002 belongs to 1001)
    // give the same message.
    QCOMPARE(MensagemDeErro([] { TLote::PegarLote(99); }), QStringLiteral("Lote não encontrado!"));
    QCOMPARE(MensagemDeErro([] { TLote::PegarLote(QStringLiteral("L002"), 1002); }), QStringLiteral("Lote não encontrado!"));
    // The number is matched exactly.
    QCOMPARE(MensagemDeErro([] { TLote::PegarLote(QStringLiteral("l001"), 1001); }), QStringLiteral("Lote não encontrado!"));
}

void tst_lote::produtoLidoNoPrimeiroUso()
{
    TBancoTeste banco;
    montar(banco);
    const auto l = TLote::PegarLote(3);
    // Produto is resolved from CodigoProduto on first access. Clearing it with setProduto(nullptr)
    // also sets CodigoProduto to 0.
    QVERIFY(l->Produto());
    QCOMPARE(l->Produto()->Nome(), QStringLiteral("Paracetamol 750mg"));
    l->setProduto(nullptr);
    QCOMPARE(l->CodigoProduto(), 0);
    QVERIFY(!l->Produto());
}

void tst_lote::listarLotes()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 20, 1, 10);
    estoqueEspera(banco, 1, 4);
    // Lot 1 holds 10 on pallet 20 plus 4 waiting, so qtTotal is 14. Lot 2 has no stock but is
    // still listed, with 0. Lot 3 belongs to 1002 and is left out.
    const TDataPacket p = TLote::ListarLotes(1001);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(0, u"cdLote"), 1);
    QCOMPARE(p.inteiro(0, u"qtTotal"), 14);
    QCOMPARE(p.inteiro(1, u"qtTotal"), 0);
}

void tst_lote::validar_data()
{
    // codigoFinal is the code after Validar returns; a row showing 2 proves that Validar itself
    // adopts the code of an existing number.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<qlonglong>("produto");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QDate>("fabricacao");
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("codigoFinal");
    const QString datas = QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!");
    const QString futuro = QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!");
    // Hoje to Hoje+1 is the shortest span that passes, since equal dates are refused by the next
    // rows.
    QTest::addRow("válido, novo") << 0 << 1001LL << "L003" << Hoje << Hoje.addDays(1) << "" << 0;
    QTest::addRow("número existente toma o código") << 0 << 1001LL << "L002" << Hoje << Hoje.addYears(1) << "" << 2;
    QTest::addRow("código negativo") << -1 << 1001LL << "L003" << Hoje << Hoje.addYears(1) << "Código do Lote inválido!" << -1;
    // A number made only of blanks counts as missing.
    QTest::addRow("número em branco") << 0 << 1001LL << "   " << Hoje << Hoje.addYears(1) << "Informe o Número do Lote!" << 0;
    QTest::addRow("fabricação igual ao vencimento") << 0 << 1001LL << "L003" << Hoje << Hoje << datas << 0;
    QTest::addRow("fabricação depois do vencimento") << 0 << 1001LL << "L003" << Hoje << Hoje.addDays(-1) << datas << 0;
    QTest::addRow("fabricação amanhã") << 0 << 1001LL << "L003" << Hoje.addDays(1) << Hoje.addYears(1) << futuro << 0;
    QTest::addRow("sem produto") << 0 << 0LL << "L003" << Hoje << Hoje.addYears(1)
                                 << "Informe o Produto ao qual este Lote pertence!" << 0;
    // The "ordem" rows break several rules at once. The message that comes back shows which check
    // runs first: code, then number, then date order, then the future date, then the product.
    QTest::addRow("ordem: código antes do número") << -1 << 0LL << "" << Hoje << Hoje << "Código do Lote inválido!" << -1;
    QTest::addRow("ordem: número antes das datas") << 0 << 0LL << "" << Hoje << Hoje << "Informe o Número do Lote!" << 0;
    // Manufacture on 20 June is both in the future and after the 17 June expiry; the date-order
    // message is the one raised.
    QTest::addRow("ordem: vencimento antes do futuro") << 0 << 0LL << "L003" << Hoje.addDays(5) << Hoje.addDays(2) << datas << 0;
    QTest::addRow("ordem: futuro antes do produto") << 0 << 0LL << "L003" << Hoje.addDays(5) << Hoje.addYears(1) << futuro << 0;
}

void tst_lote::validar()
{
    QFETCH(int, codigo);
    QFETCH(qlonglong, produto);
    QFETCH(QString, numero);
    QFETCH(QDate, fabricacao);
    QFETCH(QDate, vencimento);
    QFETCH(QString, erro);
    QFETCH(int, codigoFinal);
    TBancoTeste banco;
    montar(banco);
    TLote l = lote(codigo, produto, numero, fabricacao, vencimento);
    // An empty erro means Validar is expected to raise nothing.
    QCOMPARE(MensagemDeErro([&] { l.Validar(); }), erro);
    QCOMPARE(l.Codigo(), codigoFinal);
}

void tst_lote::novoLote()
{
    TBancoTeste banco;
    montar(banco);
    TLote l = lote(0, 1001, QStringLiteral("L003"));
    l.Salvar();
    // With codes 1–3 taken, the new lot receives code 4.
    QCOMPARE(l.Codigo(), 4);
    QCOMPARE(banco.escalar(QStringLiteral("select nmLote from tbLote where cdLote = 4")).toString(), QStringLiteral("L003"));
    QCOMPARE(inteiro(banco, QStringLiteral("select cdProduto from tbLote where cdLote = 4")), 1001);
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtFabricacao from tbLote where cdLote = :c"), {4}), QDate(2025, 5, 1));
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtVencimento from tbLote where cdLote = :c"), {4}), QDate(2028, 5, 1));
    // A new lot has no stock to adjust.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from AjusteLote")), 0);
    const auto lido = TLote::PegarLote(4);
    QCOMPARE(lido->DataVencimento(), QDate(2028, 5, 1));
}

void tst_lote::numeroExistenteAtualizaDatas()
{
    TBancoTeste banco;
    montar(banco);
    // Saving with code 0 and a number the product already has updates lot 2's dates instead of
    // inserting, so tbLote still holds 3 rows.
    TLote l = lote(0, 1001, QStringLiteral("L002"), QDate(2025, 4, 1), QDate(2026, 4, 1));
    l.Salvar();
    QCOMPARE(l.Codigo(), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote")), 3);
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtFabricacao from tbLote where cdLote = :c"), {2}), QDate(2025, 4, 1));
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtVencimento from tbLote where cdLote = :c"), {2}), QDate(2026, 4, 1));
    // The same number of another product is untouched.
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtVencimento from tbLote where cdLote = :c"), {3}), QDate(2027, 3, 10));
}

void tst_lote::brancosRemovidosDoNumero()
{
    TBancoTeste banco;
    montar(banco);
    // Blanks are removed everywhere in the number, not only at the ends: " L 0 04 " becomes
    // "L004".
    TLote l = lote(0, 1001, QStringLiteral(" L 0 04 "));
    l.Salvar();
    QCOMPARE(l.Lote(), QStringLiteral("L004"));
    QCOMPARE(banco.escalar(QStringLiteral("select nmLote from tbLote where cdLote = :c"), {l.Codigo()}).toString(),
             QStringLiteral("L004"));
    // With the blanks gone it is the existing lot.
    TLote mesmo = lote(0, 1001, QStringLiteral("L00 2"));
    mesmo.Salvar();
    QCOMPARE(mesmo.Codigo(), 2);
}

void tst_lote::alterarParaNumeroExistente()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 20, 2, 5);
    const auto l = TLote::PegarLote(2);
    // Setting LoteAntigo to the current number marks this call as a change of lot 2. The rename to
    // "L001" clashes with lot 1 of the same product and is refused, with no row changed and no
    // adjustment logged.
    l->setLoteAntigo(l->Lote());
    l->setLote(QStringLiteral("L001"));
    l->setUsuario(QStringLiteral("ana"));
    QCOMPARE(MensagemDeErro([&] { l->Alterar(); }),
             QStringLiteral("Alteração inválida!\rExiste outro Lote cadastrado com essa descrição"));
    QCOMPARE(l->Codigo(), 2);
    QCOMPARE(banco.escalar(QStringLiteral("select nmLote from tbLote where cdLote = 2")).toString(), QStringLiteral("L002"));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from AjusteLote")), 0);
}

void tst_lote::alterarDatas()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 20, 1, 10);
    // Stock entry is back-dated, so a re-entry during Alterar would show a newer dtEntrada.
    banco.executar(QStringLiteral("update tbEstoqueProducao set dtEntrada = {DATAHORA :d}"),
                   {QDateTime(QDate(2025, 1, 20), QTime(8, 0))});
    const auto l = TLote::PegarLote(1);
    l->setLoteAntigo(l->Lote());
    l->setDataFabricacao(QDate(2025, 1, 5));
    l->setDataVencimento(QDate(2026, 12, 31));
    l->setUsuario(QStringLiteral("ana"));
    // The number stays "L001" and only the dates change.
    l->Alterar();
    QCOMPARE(l->Codigo(), 1);
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtVencimento from tbLote where cdLote = :c"), {1}), QDate(2026, 12, 31));
    // The old layout's dates follow the lot.
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select DTVENCTO from ESTOQUE where COD_PROD = 1001 and LOTE = 'L001'"), {}),
             QDate(2026, 12, 31));
    // Only a rename re-enters the stock.
    QCOMPARE(dataHoraDoBanco(banco, QStringLiteral("select dtEntrada from tbEstoqueProducao where cdLote = :c"), {1}),
             QDateTime(QDate(2025, 1, 20), QTime(8, 0)));
    // Even without a rename, one AjusteLote row is logged with equal old and new numbers for the
    // lot's single stock row.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from AjusteLote where Lote = 'L001' and LoteNovo = 'L001'")), 1);
}

void tst_lote::renomearMantemCodigoEEstoque()
{
    TBancoTeste banco;
    montar(banco);
    // Lot 1 gets 10 on pallet 20, 5 on pallet 21 and 7 waiting; lot 2's 3 units on pallet 20 act
    // as a control that must keep its date.
    estoqueProducao(banco, 20, 1, 10);
    estoqueProducao(banco, 21, 1, 5);
    estoqueEspera(banco, 1, 7);
    estoqueProducao(banco, 20, 2, 3);
    const QDateTime antigo(QDate(2025, 1, 20), QTime(8, 0));
    banco.executar(QStringLiteral("update tbEstoqueProducao set dtEntrada = {DATAHORA :d}"), {antigo});
    banco.executar(QStringLiteral("update tbEstoqueEspera set dtEntrada = {DATAHORA :d}"), {antigo});
    // Lower bound, taken from the server clock with a 2-second margin, that re-entered stock and
    // new log rows must reach.
    const QDateTime antes = banco.sessao().horaServidor().addSecs(-2);

    const auto l = TLote::PegarLote(1);
    // The old number is given with surrounding blanks and still matches the stored "L001".
    l->setLoteAntigo(QStringLiteral(" L001 "));
    l->setLote(QStringLiteral("L001X"));
    l->setDataFabricacao(QDate(2025, 1, 11));
    l->setDataVencimento(QDate(2027, 1, 11));
    l->setUsuario(QStringLiteral("ana"));
    l->Alterar();

    QCOMPARE(l->Codigo(), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote")), 3);
    QCOMPARE(banco.escalar(QStringLiteral("select nmLote from tbLote where cdLote = 1")).toString(), QStringLiteral("L001X"));
    QCOMPARE(dataDoBanco(banco, QStringLiteral("select dtFabricacao from tbLote where cdLote = :c"), {1}), QDate(2025, 1, 11));
    // Same total per address, entered now.
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = 20")), 10);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 1 and cdEndereco = 21")), 5);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 1")), 7);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueProducao where cdLote = 1")), 2);
    // Both the earliest production entry and the waiting entry must be at least antes, which shows
    // the stock was entered again.
    for (const QString &sql : {QStringLiteral("select min(dtEntrada) from tbEstoqueProducao where cdLote = :c"),
                               QStringLiteral("select dtEntrada from tbEstoqueEspera where cdLote = :c")}) {
        const QDateTime entrada = dataHoraDoBanco(banco, sql, {1});
        QVERIFY2(entrada >= antes, qPrintable(entrada.toString(Qt::ISODateWithMs)));
    }
    // Another lot's stock keeps its date.
    QCOMPARE(dataHoraDoBanco(banco, QStringLiteral("select dtEntrada from tbEstoqueProducao where cdLote = :c"), {2}), antigo);
    // The old layout shows the new number and dates.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from ESTOQUE where COD_PROD = 1001 and LOTE = 'L001X'")), 3);
    // No ESTOQUE row keeps the old number.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from ESTOQUE where LOTE = 'L001'")), 0);

    // One adjustment row per stock row of the old number.
    const TDataPacket ajuste = TdmPrincipal::GetDataSet(
        QStringLiteral("select Usuario, Localizacao, Cod_prod, Lote, DtFab, DtVencto, LoteNovo, DtFabNovo, DtVenctoNovo, "
                       "Status, DataHora from AjusteLote order by Localizacao"),
        {},
        {{QStringLiteral("DtFab"), TTipoCampo::Data},
         {QStringLiteral("DtVencto"), TTipoCampo::Data},
         {QStringLiteral("DtFabNovo"), TTipoCampo::Data},
         {QStringLiteral("DtVenctoNovo"), TTipoCampo::Data},
         {QStringLiteral("DataHora"), TTipoCampo::DataHora}});
    // Three rows appear, ordered by Localizacao: the two pallets, then the waiting area
    // "99999999". Each carries the old and new number and dates, Status 0, and a time of at least
    // antes.
    QCOMPARE(ajuste.quantidade(), 3);
    const QStringList locais{QStringLiteral("02010101"), QStringLiteral("02010102"), QStringLiteral("99999999")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ajuste.texto(i, u"Localizacao"), locais[i]);
        QCOMPARE(ajuste.texto(i, u"Usuario"), QStringLiteral("ana"));
        QCOMPARE(ajuste.inteiro(i, u"Cod_prod"), 1001);
        QCOMPARE(ajuste.texto(i, u"Lote"), QStringLiteral("L001"));
        QCOMPARE(ajuste.valor(i, u"DtFab").toDate(), QDate(2025, 1, 10));
        QCOMPARE(ajuste.valor(i, u"DtVencto").toDate(), QDate(2027, 1, 10));
        QCOMPARE(ajuste.texto(i, u"LoteNovo"), QStringLiteral("L001X"));
        QCOMPARE(ajuste.valor(i, u"DtFabNovo").toDate(), QDate(2025, 1, 11));
        QCOMPARE(ajuste.valor(i, u"DtVenctoNovo").toDate(), QDate(2027, 1, 11));
        QCOMPARE(ajuste.inteiro(i, u"Status"), 0);
        QVERIFY(ajuste.dataHora(i, u"DataHora") >= antes);
    }
}

void tst_lote::renomearNumeroAntigoComBrancoInterno()
{
    TBancoTeste banco;
    montar(banco);
    // Written by another program with a blank inside.
    criarLote(banco, 50, 1001, QStringLiteral("L 050"));
    estoqueProducao(banco, 20, 50, 4);
    // The stored number "L 050" has an internal blank and is matched as given; removing its blanks
    // would give "L050" instead.
    const auto l = TLote::PegarLote(50);
    l->setLoteAntigo(QStringLiteral("L 050"));
    l->setLote(QStringLiteral("L051"));
    l->setUsuario(QStringLiteral("ana"));
    l->Alterar();
    QCOMPARE(l->Codigo(), 50);
    QCOMPARE(banco.escalar(QStringLiteral("select nmLote from tbLote where cdLote = 50")).toString(), QStringLiteral("L051"));
    // The two counts are equal only if no lot of product 1001 is still named "L 050".
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1001")),
             inteiro(banco, QStringLiteral("select count(*) from tbLote where cdProduto = 1001 and nmLote <> 'L 050'")));
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdLote = 50")), 4);
}

void tst_lote::falhaDesfazTransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    bool seguiu = false;
    QString erroDoLote;
    // Inside the caller's transaction, L010 saves and then L011 fails because AjusteLote is gone.
    // The test expects the transaction to be closed after that, the next write not to run (seguiu
    // stays false), and both lots absent from the database.
    const QString erro = MensagemDeErro([&] {
        EmTransacaoPropria([&] {
            TLote bom = lote(0, 1001, QStringLiteral("L010"));
            bom.Salvar();
            // The correction log is gone: the save fails inside the caller's transaction.
            TdmPrincipal::ExecuteSql(QStringLiteral("alter table AjusteLote rename to AjusteLoteFora"));
            TLote ruim = lote(0, 1001, QStringLiteral("L011"));
            erroDoLote = MensagemDeErro([&] { ruim.Salvar(); });
            // The failed save must leave no open transaction behind.
            QVERIFY(!dmPrincipal->emTransacao());
            // The caller cannot go on writing after the failure.
            TdmPrincipal::ExecuteSql(QStringLiteral("update tbLote set nmLote = 'X' where cdLote = 1"));
            seguiu = true;
        });
    });
    QCOMPARE(erroDoLote, FalhaGravar);
    QVERIFY(!erro.isEmpty());
    QVERIFY(!seguiu);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote where nmLote in ('L010', 'L011', 'X')")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote")), 3);
}

void tst_lote::salvarDentroDaTransacaoDoChamador()
{
    TBancoTeste banco;
    montar(banco);
    int codigo = 0;
    // A save inside a caller's transaction neither commits nor closes it, so the transaction is
    // still open after Salvar.
    EmTransacaoPropria([&] {
        TLote l = lote(0, 1002, QStringLiteral("NOVO"));
        l.Salvar();
        codigo = l.Codigo();
        QVERIFY(dmPrincipal->emTransacao());
    });
    QCOMPARE(codigo, 4);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdProduto from tbLote where nmLote = 'NOVO'")), 1002);

    // The caller's later failure takes the lot with it.
    const QString erro = MensagemDeErro([] {
        EmTransacaoPropria([] {
            TLote l = lote(0, 1002, QStringLiteral("DESFEITO"));
            l.Salvar();
            // Throwing after a successful save must roll the lot back with the rest of the
            // caller's work.
            throw EColetor(QStringLiteral("depois"));
        });
    });
    QCOMPARE(erro, QStringLiteral("depois"));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote where nmLote = 'DESFEITO'")), 0);
}

void tst_lote::falhaSemTransacaoNaoGrava()
{
    TBancoTeste banco;
    montar(banco);
    estoqueProducao(banco, 20, 1, 10);
    // A product that does not exist is refused before anything is written.
    TLote semProduto = lote(0, 999999, QStringLiteral("L001"));
    // A product code with no product is refused with its own message before any write.
    QCOMPARE(MensagemDeErro([&] { semProduto.Salvar(); }), QStringLiteral("Produto não encontrado!"));
    // Renaming the log table makes the next save fail outside any transaction; it is renamed back
    // before the checks so the session can write again.
    banco.executar(QStringLiteral("alter table AjusteLote rename to AjusteLoteFora"));
    TLote l = lote(0, 1001, QStringLiteral("L099"));
    QCOMPARE(MensagemDeErro([&] { l.Salvar(); }), FalhaGravar);
    banco.executar(QStringLiteral("alter table AjusteLoteFora rename to AjusteLote"));
    // After the failure the lot keeps code 0, no row is added and no transaction is left open.
    QCOMPARE(l.Codigo(), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbLote")), 3);
    QVERIFY(!dmPrincipal->emTransacao());
    // The session works on afterwards.
    TLote bom = lote(0, 1001, QStringLiteral("L005"));
    bom.Salvar();
    QCOMPARE(bom.Codigo(), 4);
}

void tst_lote::codigoEntreTerminais()
{
    TBancoTeste banco;
    montar(banco);
    // Saves alternate between two sessions, so the code sequence must account for rows written
    // from either one.
    auto outra = banco.outraSessao();
    QList<int> codigos;
    for (int i = 0; i < 6; ++i) {
        TUsarSessao usar(i % 2 == 0 ? banco.sessao() : *outra);
        // At i == 4 another writer inserts code 40. The next code jumps to 41, giving 4, 5, 6, 7,
        // 41, 42.
        if (i == 4) // another program writes a code of its own
            TdmPrincipal::ExecuteSql(QStringLiteral("insert into tbLote (cdLote, cdProduto, nmLote) values (40, 1002, 'EXTERNO')"));
        TLote l = lote(0, 1001, QStringLiteral("T%1").arg(i));
        l.Salvar();
        codigos.append(l.Codigo());
    }
    QCOMPARE(codigos, (QList<int>{4, 5, 6, 7, 41, 42}));
    // 3 seeded lots, 6 saved here and the external row make 10 distinct codes, so no code was
    // given twice.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(distinct cdLote) from tbLote")), 10);
}

QTEST_GUILESS_MAIN(tst_lote)
#include "tst_lote.moc"
