/*
 * Tests the box catalogue on a test database: montar seeds four box types and two withdrawal
 * reasons, criarCaixa writes raw box rows, and small query helpers read a box's status, type,
 * reason and existence back after each TCaixa, TCaixaTipo or TCaixaMotivoRetirada call. Refusals
 * are caught with MensagemDeErro and compared whole with the constant texts, and counts of
 * tbHistorico rows show that only successful operations write history. Box statuses in the rows
 * are 1 available, 2 in use, 3 in store, 4 withdrawn and 5 in transit, as the row names and the
 * status names read back show. Every test function builds its own TBancoTeste before calling
 * montar.
 */
#include "bancoteste.h"
#include "caixa.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "historico.h"

#include <QTest>

using CatalogoTeste::inteiro;

namespace {
// Exact texts the refusals must produce, compared whole, including the \r between title and
// detail.
const QString MsgExcluir =
    QStringLiteral("Operação não permitida!\rEsta Caixa possui histórico de uso e não pode ser excluída.");

const QString MsgEmUso = QStringLiteral("Operação não permitida!\rEsta Caixa está em uso.");
const QString MsgNaoEncontrada = QStringLiteral("Código da Caixa não encontrado!");

// The box registration screen's record.
THistorico historico()
{
    // Fixed user, function, station, module and version for every history-writing call; excluir
    // checks that function 25 is what gets recorded.
    THistorico h;
    h.setCodigoUsuario(1);
    h.setCodigoFuncao(25);
    h.setEstacao(QStringLiteral("COLETOR-01"));
    h.setModulo(QStringLiteral("Coletor"));
    h.setVersao(QStringLiteral("1.0.0.1"));
    return h;
}

// Types 1 "Grande" (tracked, active), 2 "Pequena" (tracked, active),
// 3 "Papelão" (not tracked), 4 "Térmica" (tracked, inactive); reasons
// 1 "Avariada", 2 "Extraviada".
void montar(TBancoTeste &banco)
{
    // Each Volume is the product of the three sides, e.g. 30 × 40 × 60 = 72000 for type 1 and 25 ×
    // 35 × 45 = 39375 for type 3; Rastrear is 0 only for type 3 and status 2 only for type 4,
    // which pegarTipoCaixa reads back as "Inativo".
    banco.executar(QStringLiteral(
        "insert into tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Altura, Largura, Comprimento, Volume, Aproveitamento, "
        "Peso, Capacidade, qtLacre, vlUnitario, Rastrear, cdCaixaTipoStatus) values "
        "(1, 'Caixa Grande', 30, 40, 60, 72000, 85, 1800, 25000, 2, 45.90, 1, 1), "
        "(2, 'Caixa Pequena', 20, 30, 40, 24000, 80, 900, 10000, 1, 29.50, 1, 1), "
        "(3, 'Caixa de Papelão', 25, 35, 45, 39375, 75, 400, 12000, 0, 3.75, 0, 1), "
        "(4, 'Caixa Térmica', 30, 35, 50, 52500, 70, 2500, 15000, 2, 89, 1, 2)"));
    banco.executar(QStringLiteral("insert into tbCaixaMotivoRetirada (cdCaixaMotivoRetirada, nmCaixaMotivoRetirada) "
                                  "values (1, 'Avariada'), (2, 'Extraviada')"));
}

void criarCaixa(TBancoTeste &banco, qint64 codigo, int tipo, int status = 1, int motivo = 0)
{
    // A zero type or reason is written as NULL, not 0, so boxes without them can be created;
    // status defaults to 1.
    banco.executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) "
                                  "values (:c, :t, :s, :m)"),
                   {codigo, tipo > 0 ? QVariant(tipo) : QVariant(), status, motivo > 0 ? QVariant(motivo) : QVariant()});
}

qlonglong status(TBancoTeste &banco, qint64 codigo)
{
    return inteiro(banco, QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = :c"), {codigo});
}

qlonglong tipo(TBancoTeste &banco, qint64 codigo)
{
    return inteiro(banco, QStringLiteral("select cdCaixaTipo from tbCaixa where cdCaixa = :c"), {codigo});
}

bool semMotivo(TBancoTeste &banco, qint64 codigo)
{
    // True when the reason column is NULL, the state that insertion, return and placing in store
    // must leave.
    return banco.escalar(QStringLiteral("select cdCaixaMotivoRetirada from tbCaixa where cdCaixa = :c"), {codigo})
        .isNull();
}

qlonglong existe(TBancoTeste &banco, qint64 codigo)
{
    // 1 when the box row exists, 0 when it does not.
    return inteiro(banco, QStringLiteral("select count(*) from tbCaixa where cdCaixa = :c"), {codigo});
}

// Another table pointing at boxes, as the picking tables will.
void usarCaixa(TBancoTeste &banco, qint64 codigo)
{
    // The foreign key to tbCaixa gives the box a reference the deletion must respect; the table is
    // created on each call, so this helper is used once per database.
    banco.executar(QStringLiteral("CREATE TABLE tbUsoCaixaTeste (cdUso INTEGER NOT NULL PRIMARY KEY, "
                                  "cdCaixa BIGINT NOT NULL REFERENCES tbCaixa (cdCaixa))"));
    banco.executar(QStringLiteral("insert into tbUsoCaixaTeste (cdUso, cdCaixa) values (1, :c)"), {codigo});
}
} // namespace

// Each test builds its own TBancoTeste and calls montar before anything else.
class tst_caixa : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the macro's check covers the whole
    // suite.
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void inserirNova();
    void inserirExistenteFicaDisponivel_data();
    void inserirExistenteFicaDisponivel();
    void caixaEmUsoRecusada_data();
    void caixaEmUsoRecusada();
    void codigo64Bits_data();
    void codigo64Bits();
    void inserirTipoInexistenteFalha();
    void excluir();
    void excluirUsadaRecusa();
    void retirar();
    void registrarRetorno_data();
    void registrarRetorno();
    void registrarRetornoComErroDoBanco();
    void registrarEmLoja();
    void pegarCaixa();
    void pegarCaixaSemTipo();
    void pegarCaixaNaoEncontrada();
    void getCaixaNaoEncontradaDaZeros();
    void tipoSubstituido();
    void pegarTipoCaixa();
    void pegarTipoCaixaNaoEncontrado();
    void pesquisarTipos_data();
    void pesquisarTipos();
    void quantidadeDeCaixasPorTipo();
    void pesquisarMotivos_data();
    void pesquisarMotivos();
    void pesquisarCaixas();
};

void tst_caixa::inserirNova()
{
    TBancoTeste banco;
    montar(banco);
    // The argument order is type, then code: box 500 of type 2.
    TCaixa::InserirCaixa(2, 500);
    QCOMPARE(existe(banco, 500), 1);
    QCOMPARE(tipo(banco, 500), 2);
    QCOMPARE(status(banco, 500), 1);
    QVERIFY(semMotivo(banco, 500));
}

void tst_caixa::inserirExistenteFicaDisponivel_data()
{
    QTest::addColumn<int>("statusAntes");
    QTest::addColumn<int>("motivoAntes");
    QTest::addRow("disponível") << 1 << 0;
    QTest::addRow("em loja") << 3 << 0;
    QTest::addRow("retirada") << 4 << 2;
}

void tst_caixa::inserirExistenteFicaDisponivel()
{
    QFETCH(int, statusAntes);
    QFETCH(int, motivoAntes);
    TBancoTeste banco;
    montar(banco);
    // Whatever state box 700 was in, 1, 3 or 4 with reason 2, inserting it again as type 1 must
    // leave one row, type 1, status 1 and no reason.
    criarCaixa(banco, 700, 2, statusAntes, motivoAntes);
    TCaixa::InserirCaixa(1, 700);
    QCOMPARE(existe(banco, 700), 1);
    QCOMPARE(tipo(banco, 700), 1);
    QCOMPARE(status(banco, 700), 1);
    QVERIFY(semMotivo(banco, 700));
}

void tst_caixa::caixaEmUsoRecusada_data()
{
    // Statuses 2 and 5, each tried through insertion and through return.
    QTest::addColumn<int>("statusAntes");
    QTest::addColumn<bool>("retorno");
    QTest::addRow("em uso, cadastro") << 2 << false;
    QTest::addRow("em trânsito, cadastro") << 5 << false;
    QTest::addRow("em uso, retorno") << 2 << true;
    QTest::addRow("em trânsito, retorno") << 5 << true;
}

// A box bound to a volume never becomes available behind its back.
void tst_caixa::caixaEmUsoRecusada()
{
    QFETCH(int, statusAntes);
    QFETCH(bool, retorno);
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 710, 2, statusAntes);
    THistorico h = historico();
    // Both paths must raise the same refusal.
    const QString erro = retorno ? MensagemDeErro([&] { TCaixa::RegistrarRetorno(h, 710); })
                                 : MensagemDeErro([] { TCaixa::InserirCaixa(1, 710); });
    QCOMPARE(erro, MsgEmUso);
    // The refusal changes nothing: same status, same type, empty history.
    QCOMPARE(status(banco, 710), statusAntes);
    QCOMPARE(tipo(banco, 710), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
    // Only on the return path is a missing code also checked.
    if (retorno)
        QCOMPARE(MensagemDeErro([&] { TCaixa::RegistrarRetorno(h, 711); }), MsgNaoEncontrada);
}

void tst_caixa::codigo64Bits_data()
{
    // 3000000000 exceeds 2147483647, the largest 32-bit signed value; 2^53 is 9007199254740992, so
    // 9007199254740993 has no exact double and would come back as ...992 if routed through one.
    QTest::addColumn<qint64>("codigo");
    QTest::addRow("acima de 32 bits") << qint64(3000000000LL);
    // Beyond a double's exact integers: no conversion through floating point.
    QTest::addRow("acima de 2^53") << qint64(9007199254740993LL);
}

void tst_caixa::codigo64Bits()
{
    QFETCH(qint64, codigo);
    TBancoTeste banco;
    montar(banco);
    // The same code goes through insertion, reading, withdrawal, return and deletion, so each of
    // those queries must carry all 64 bits.
    TCaixa::InserirCaixa(1, codigo);
    const auto caixa = TCaixa::PegarCaixa(codigo);
    QCOMPARE(caixa->Codigo(), codigo);
    QCOMPARE(caixa->Status().Codigo(), TCaixaStatus::Disponivel);
    THistorico h = historico();
    // The arguments are history, reason, code; reason 1 here, and status 4 after.
    TCaixa::RetirarCaixa(h, 1, codigo);
    QCOMPARE(status(banco, codigo), 4);
    TCaixa::RegistrarRetorno(h, codigo);
    QCOMPARE(status(banco, codigo), 1);
    TCaixa::ExcluirCaixa(h, codigo);
    QCOMPARE(existe(banco, codigo), 0);
}

void tst_caixa::inserirTipoInexistenteFalha()
{
    TBancoTeste banco;
    montar(banco);
    // Type 99 does not exist: some error is required, not a given text, and no row may be left.
    QVERIFY(!MensagemDeErro([] { TCaixa::InserirCaixa(99, 800); }).isEmpty());
    QCOMPARE(existe(banco, 800), 0);
}

void tst_caixa::excluir()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 10, 1);
    criarCaixa(banco, 11, 1);
    THistorico h = historico();
    TCaixa::ExcluirCaixa(h, 10);
    QCOMPARE(existe(banco, 10), 0);
    QCOMPARE(existe(banco, 11), 1);
    // Only the deleted box has a history row, with function 25 and the deletion text.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 10 and cdFuncao = 25 "
                                           "and Observacao = 'Exclusão da Caixa'")), 1);
    // A code that does not exist is no success.
    QCOMPARE(MensagemDeErro([&] { TCaixa::ExcluirCaixa(h, 12); }), MsgNaoEncontrada);
    // The failed deletion of 12 adds no history row: the count stays at 1.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 1);
}

void tst_caixa::excluirUsadaRecusa()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 10, 1);
    criarCaixa(banco, 11, 1);
    // Box 10 is referenced from tbUsoCaixaTeste; box 11 is not.
    usarCaixa(banco, 10);
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { TCaixa::ExcluirCaixa(h, 10); }), MsgExcluir);
    QCOMPARE(existe(banco, 10), 1);
    // The refused deletion leaves the box and writes no history.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
    // The session goes on working after the refusal.
    TCaixa::ExcluirCaixa(h, 11);
    QCOMPARE(existe(banco, 11), 0);
}

void tst_caixa::retirar()
{
    TBancoTeste banco;
    montar(banco);
    // Box 20 is in store (status 3); 21 was never created.
    criarCaixa(banco, 20, 1, 3);
    THistorico h = historico();
    // The missing code is tried first; it writes no history, as the total count of 1 below
    // confirms.
    QCOMPARE(MensagemDeErro([&] { TCaixa::RetirarCaixa(h, 2, 21); }), MsgNaoEncontrada);
    TCaixa::RetirarCaixa(h, 2, 20);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 20")), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 1);
    QCOMPARE(status(banco, 20), 4);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdCaixaMotivoRetirada from tbCaixa where cdCaixa = 20")), 2);
    // Reading the box back loads the reason, so its name comes from tbCaixaMotivoRetirada.
    const auto caixa = TCaixa::PegarCaixa(20);
    QVERIFY(caixa->MotivoRetirada());
    QCOMPARE(caixa->MotivoRetirada()->Codigo(), 2);
    QCOMPARE(caixa->MotivoRetirada()->Nome(), QStringLiteral("Extraviada"));
    QCOMPARE(caixa->Status().Nome(), QStringLiteral("Retirada"));
}

void tst_caixa::registrarRetorno_data()
{
    QTest::addColumn<int>("statusAntes");
    QTest::addColumn<int>("motivoAntes");
    // An in-store box and a withdrawn box with reason 1 must both return.
    QTest::addRow("em loja") << 3 << 0;
    QTest::addRow("retirada") << 4 << 1;
}

void tst_caixa::registrarRetorno()
{
    QFETCH(int, statusAntes);
    QFETCH(int, motivoAntes);
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 30, 2, statusAntes, motivoAntes);
    THistorico h = historico();
    TCaixa::RegistrarRetorno(h, 30);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 30 "
                                           "and Observacao = 'Retorno da Caixa'")), 1);
    // Return makes the box available, clears any reason and keeps its type.
    QCOMPARE(status(banco, 30), 1);
    QVERIFY(semMotivo(banco, 30));
    QCOMPARE(tipo(banco, 30), 2);
}

void tst_caixa::registrarRetornoComErroDoBanco()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 13, 1, 1);
    criarCaixa(banco, 23, 1, 3);
    // Two available boxes may not end in the same digit: box 23 cannot return.
    banco.executar(QStringLiteral("CREATE UNIQUE INDEX uxTesteFinal ON tbCaixa (cdCaixaStatus, (cdCaixa % 10))"));
    THistorico h = historico();
    const QString erro = MensagemDeErro([&] { TCaixa::RegistrarRetorno(h, 23); });
    // The database error reaches the caller prefixed with "Erro: " and followed by some text; its
    // wording is left open.
    QVERIFY2(erro.startsWith(QStringLiteral("Erro: ")) && erro.size() > 6, qPrintable(erro));
    // The refused return leaves box 23 in store.
    QCOMPARE(status(banco, 23), 3);
}

void tst_caixa::registrarEmLoja()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 40, 1, 2);
    // From in use (2) to in store (3), with no reason.
    TCaixa::RegistrarEmLoja(40);
    QCOMPARE(status(banco, 40), 3);
    QVERIFY(semMotivo(banco, 40));
}

void tst_caixa::pegarCaixa()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 50, 2, 3);
    auto caixa = TCaixa::PegarCaixa(50);
    QCOMPARE(caixa->Codigo(), 50);
    QCOMPARE(caixa->CodigoTipo(), 2);
    QCOMPARE(caixa->Status().Codigo(), TCaixaStatus::EmLoja);
    QCOMPARE(caixa->Status().Nome(), QStringLiteral("Em Loja"));
    QVERIFY(!caixa->MotivoRetirada());
    // The type is read on first use.
    QVERIFY(caixa->Tipo());
    QCOMPARE(caixa->Tipo()->Nome(), QStringLiteral("Caixa Pequena"));
}

void tst_caixa::pegarCaixaSemTipo()
{
    TBancoTeste banco;
    montar(banco);
    // Type 0 is written as NULL, which reads back as CodigoTipo -1 and no Tipo object.
    criarCaixa(banco, 51, 0, 1);
    auto caixa = TCaixa::PegarCaixa(51);
    QCOMPARE(caixa->CodigoTipo(), -1);
    QVERIFY(!caixa->Tipo());
}

void tst_caixa::pegarCaixaNaoEncontrada()
{
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(MensagemDeErro([] { TCaixa::PegarCaixa(999); }), QStringLiteral("Código da Caixa não encontrado!"));
}

void tst_caixa::getCaixaNaoEncontradaDaZeros()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 60, 1, 4, 1);
    // Unlike PegarCaixa, GetCaixa raises no error for a missing code: it returns a box whose code
    // and status are 0.
    const auto nenhuma = TCaixa::GetCaixa(999);
    QCOMPARE(nenhuma->Codigo(), 0);
    QCOMPARE(nenhuma->Status().Codigo(), 0);
    const auto achada = TCaixa::GetCaixa(60);
    QCOMPARE(achada->Codigo(), 60);
    QCOMPARE(achada->Status().Codigo(), TCaixaStatus::Retirada);
    QVERIFY(achada->MotivoRetirada());
    QCOMPARE(achada->MotivoRetirada()->Nome(), QStringLiteral("Avariada"));
}

void tst_caixa::tipoSubstituido()
{
    TBancoTeste banco;
    montar(banco);
    TCaixa caixa;
    // A default box has no type, shown as code -1.
    QCOMPARE(caixa.CodigoTipo(), -1);
    caixa.setTipo(TCaixaTipo::PegarTipoCaixa(3));
    QCOMPARE(caixa.CodigoTipo(), 3);
    // Clearing the type object also resets the code to -1.
    caixa.setTipo(nullptr);
    QCOMPARE(caixa.CodigoTipo(), -1);
    QVERIFY(!caixa.Tipo());
    // Setting only the code is enough: Tipo() then reads the type by it.
    caixa.setCodigoTipo(1);
    QCOMPARE(caixa.Tipo()->Nome(), QStringLiteral("Caixa Grande"));
}

void tst_caixa::pegarTipoCaixa()
{
    TBancoTeste banco;
    montar(banco);
    const auto t = TCaixaTipo::PegarTipoCaixa(1);
    QCOMPARE(t->Codigo(), 1);
    QCOMPARE(t->Nome(), QStringLiteral("Caixa Grande"));
    QCOMPARE(t->Altura(), 30);
    QCOMPARE(t->Largura(), 40);
    QCOMPARE(t->Comprimento(), 60);
    QCOMPARE(t->Volume(), 72000);
    QCOMPARE(t->Aproveitamento(), 85);
    QCOMPARE(t->Peso(), 1800);
    QCOMPARE(t->Capacidade(), 25000);
    QCOMPARE(t->QtdLacre(), 2);
    // QCOMPARE on doubles compares with a relative tolerance, so 45.90 read back through the
    // database still matches.
    QCOMPARE(t->ValorUnitario(), 45.90);
    QVERIFY(t->Rastrear());
    QCOMPARE(t->Status().Codigo(), TCaixaTipoStatus::Ativo);
    QCOMPARE(t->Status().Nome(), QStringLiteral("Ativo"));
    const auto papelao = TCaixaTipo::PegarTipoCaixa(3);
    QVERIFY(!papelao->Rastrear());
    QCOMPARE(papelao->ValorUnitario(), 3.75);
    QCOMPARE(TCaixaTipo::PegarTipoCaixa(4)->Status().Nome(), QStringLiteral("Inativo"));
}

void tst_caixa::pegarTipoCaixaNaoEncontrado()
{
    TBancoTeste banco;
    montar(banco);
    QCOMPARE(MensagemDeErro([] { TCaixaTipo::PegarTipoCaixa(9); }),
             QStringLiteral("Código do Tipo de Caixa não encontrado!"));
}

void tst_caixa::pesquisarTipos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("rastrear");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<qlonglong>>("tipos");
    // Filters are strings; an empty one filters nothing.
    QTest::addRow("todos") << "" << "" << "" << "" << QList<qlonglong>{1, 2, 3, 4};
    QTest::addRow("rastreados ativos") << "" << "" << "1" << "1" << QList<qlonglong>{1, 2};
    QTest::addRow("não rastreados") << "" << "" << "0" << "" << QList<qlonglong>{3};
    QTest::addRow("inativos") << "" << "" << "" << "2" << QList<qlonglong>{4};
    QTest::addRow("código") << "2" << "" << "" << "" << QList<qlonglong>{2};
    // The name matches a part of the type name regardless of letter case.
    QTest::addRow("parte do nome, sem caixa") << "" << "PEQUENA" << "" << "" << QList<qlonglong>{2};
    // Filters made only of spaces act as empty ones.
    QTest::addRow("brancos") << "  " << " " << " " << " " << QList<qlonglong>{1, 2, 3, 4};
    QTest::addRow("nenhum") << "" << "Gaveta" << "" << "" << QList<qlonglong>{};
}

void tst_caixa::pesquisarTipos()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, rastrear);
    QFETCH(QString, status);
    QFETCH(QList<qlonglong>, tipos);
    TBancoTeste banco;
    montar(banco);
    // Types come back in code order, as the expected lists show.
    const TDataPacket p = TCaixaTipo::Pesquisar(codigo, nome, rastrear, status);
    QList<qlonglong> achados;
    for (int i = 0; i < p.quantidade(); ++i)
        achados << p.inteiro(i, u"cdCaixaTipo");
    QCOMPARE(achados, tipos);
    // The result also carries the per-type box count and the status name columns.
    QVERIFY(p.indiceCampo(u"qtCaixas") >= 0);
    QVERIFY(p.indiceCampo(u"nmCaixaTipoStatus") >= 0);
}

void tst_caixa::quantidadeDeCaixasPorTipo()
{
    TBancoTeste banco;
    montar(banco);
    // Type 1 gets boxes in statuses 1, 3 and 2, plus a withdrawn one; type 2 gets one available
    // box.
    criarCaixa(banco, 1, 1, 1);
    criarCaixa(banco, 2, 1, 3);
    criarCaixa(banco, 3, 1, 2);
    criarCaixa(banco, 4, 1, 4, 1);  // withdrawn: not counted
    criarCaixa(banco, 5, 2, 1);
    const TDataPacket p = TCaixaTipo::Pesquisar(QString(), QString(), QString(), QString());
    QCOMPARE(p.quantidade(), 4);
    // Type 1 counts 3 of its 4 boxes, leaving out the withdrawn one; type 2 counts 1; types 3 and
    // 4 have none.
    QCOMPARE(p.inteiro(0, u"qtCaixas"), 3);
    QCOMPARE(p.inteiro(1, u"qtCaixas"), 1);
    QCOMPARE(p.inteiro(2, u"qtCaixas"), 0);
    QCOMPARE(p.inteiro(3, u"qtCaixas"), 0);
    // The unit price is read as a decimal, 45.90 for type 1.
    QCOMPARE(p.decimal(0, u"vlUnitario"), 45.90);
}

void tst_caixa::pesquisarMotivos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QList<qlonglong>>("motivos");
    QTest::addRow("todos") << "" << "" << QList<qlonglong>{1, 2};
    QTest::addRow("código") << "2" << "" << QList<qlonglong>{2};
    // The reason name is compared whole, ignoring letter case.
    QTest::addRow("nome exato, sem caixa") << "" << "avariada" << QList<qlonglong>{1};
    // A % in the name acts as a wildcard, so "%viada" finds only "Extraviada"; a bare part of a
    // name, as in the next row, finds nothing.
    QTest::addRow("nome com curinga") << "" << "%viada" << QList<qlonglong>{2};
    QTest::addRow("parte do nome sem curinga") << "" << "vari" << QList<qlonglong>{};
}

void tst_caixa::pesquisarMotivos()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QList<qlonglong>, motivos);
    TBancoTeste banco;
    montar(banco);
    const TDataPacket p = TCaixaMotivoRetirada::Pesquisar(codigo, nome);
    QList<qlonglong> achados;
    for (int i = 0; i < p.quantidade(); ++i)
        achados << p.inteiro(i, u"cdCaixaMotivoRetirada");
    QCOMPARE(achados, motivos);
}

void tst_caixa::pesquisarCaixas()
{
    TBancoTeste banco;
    montar(banco);
    criarCaixa(banco, 5, 1, 1);
    criarCaixa(banco, 6, 2, 4, 2);
    criarCaixa(banco, 7, 0, 3);
    criarCaixa(banco, 8, 1, 1);
    // The two codes bound a range that includes both ends: boxes 6 and 7 come back in code order,
    // 5 and 8 do not.
    const TDataPacket p = TCaixa::Pesquisar(6, 7);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(0, u"cdCaixa"), 6);
    QCOMPARE(p.texto(0, u"nmCaixaTipo"), QStringLiteral("Caixa Pequena"));
    QCOMPARE(p.texto(0, u"nmCaixaMotivoRetirada"), QStringLiteral("Extraviada"));
    QCOMPARE(p.texto(1, u"nmCaixaStatus"), QStringLiteral("Em Loja"));
    // Box 7 has no type, so its type name is empty.
    QCOMPARE(p.texto(1, u"nmCaixaTipo"), QString());
}

// No widgets are used here, so Qt Test starts only a QCoreApplication.
QTEST_GUILESS_MAIN(tst_caixa)
#include "tst_caixa.moc"
