// The box binding of picking and the picking operations of a volume: work
// list, picked items, restart, extra volume and lot adjustment.
#include "bancoteste.h"
#include "caixa.h"
#include "catalogoteste.h"
#include "demo.h"
#include "dmprincipal.h"
#include "erroteste.h"
#include "fixturaseparacao.h"
#include "cliente.h"
#include "historico.h"
#include "saida.h"
#include "saidavolume.h"
#include "saidavolumeseparacao.h"
#include "separacao.h"
#include "transacao.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <barrier>
#include <optional>

namespace F = FixturaSeparacao;
using F::TLinha;

namespace {


// Lists the volume's reservations as "kind|address|lot|reserved|reason", with a null address read
// as 0. The fixed order by lot, kind and address lets a test compare the whole list as one value.
// For example, "4|101|1|5|1" is a reservation of 5 units of lot 1 of stock kind 4 at address 101,
// for reason 1.
QStringList reservas(qint64 volume)
{
    // The volume code goes into the SQL text through arg(). It is a qint64, so only a formatted
    // number reaches the query.
    return LinhasConsulta(QStringLiteral("select cdEstoqueTipo, COALESCE(cdEndereco, 0), cdLote, qtReservada, cdReservaMotivo "
                                 "from tbEstoqueReserva where cdRegistro = %1 order by cdLote, cdEstoqueTipo, cdEndereco")
                      .arg(volume));
}

// Lists the volume's lot lines as "lot|kind|address|requested|served", with a null address read as
// 0. For example, "1|4|101|4|3" is lot 1 of kind 4 at address 101, with 3 of the 4 requested units
// served. The order matches the order of reservas, so the two lists can be read side by side.
QStringList lotesVolume(qint64 volume)
{
    return LinhasConsulta(QStringLiteral("select cdLote, cdEstoqueTipo, COALESCE(cdEndereco, 0), qtSolicitada, qtAtendida "
                                 "from tbSaidaVolumeLote where cdVolume = %1 order by cdLote, cdEstoqueTipo, cdEndereco")
                      .arg(volume));
}

// Reads a single integer from the given database, for tests that hold the database in m_banco
// rather than through the screen fixture.
qlonglong inteiro(TBancoTeste &banco, const QString &sql)
{
    return CatalogoTeste::inteiro(banco, sql);
}

// A history entry for the given picker at station "COLETOR-TESTE".
// fecharVolumeMostraOPedidoComoFicou expects exactly this station and user in tbHistorico.
THistorico historico(int usuario = 1)
{
    THistorico h;
    h.setCodigoUsuario(usuario);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    return h;
}

// Binds a box to a volume for a picker by saving a new TSeparacao. When Salvar refuses, the
// exception leaves here, and the tests catch it with MensagemDeErro. Box 0 means no box: as
// vinculoSemCaixaUsaAPropriaChave shows, the binding then uses its own key as its box code. The
// returned object is what later item writes go through.
std::unique_ptr<TSeparacao> vinculo(qint64 caixa, qint64 volume, int usuario)
{
    auto s = std::make_unique<TSeparacao>();
    s->setCdCaixa(caixa);
    s->setCdVolume(volume);
    s->setCdUsuario(usuario);
    s->Salvar();
    return s;
}

// One item as the picking screen writes it: work list, product line (with
// conference), its lot at 101 and the binding's last address, in one
// transaction.
void item(TSeparacao &s, TSaidaVolume &volume, qint64 quantidade)
{
    // All four writes share one transaction. When any of them throws, none of them stays, and the
    // tests check this by comparing estadoDoItem before and after the call.
    EmTransacaoPropria([&] {
        // Records the quantity on the work-list row of product 1001.
        s.RegistrarItemSeparado(quantidade, 1001);
        // Writes the product line for user 1, with conference turned on.
        volume.SalvaItemSeparacao(1001, quantidade, 1, true);
        // Serves lot 1, stock kind 4, at address 101 with the same quantity.
        s.RegistrarSeparacaoLote(1, 4, 101, quantidade);
        // Records 101 as the binding's last address. This runs last, so a refusal in an earlier
        // write never moves the binding.
        TSeparacao::ActuaItemSeparation(s.IdSeparacao(), 101);
    });
}

// What an item writes, to compare before and after a refusal.
QStringList estadoDoItem()
{
    // Puts six tables into one union. Each row is tagged with a letter (P product line, L lot
    // line, R reservation, W work list, E error count, B binding), so rows from different tables
    // never mix. The result is ordered by tag and the next two columns, so two snapshots compare
    // equal only when no row changed.
    return LinhasConsulta(QStringLiteral(
        "select 'P', Separado, qtAtendida, QtCorte, COALESCE(CdUsuario, -1) from tbSaidaVolumeProduto union all "
        "select 'L', cdLote, qtSolicitada, qtAtendida, cdEstoqueTipo from tbSaidaVolumeLote union all "
        "select 'R', cdLote, qtReservada, cdEstoqueTipo, cdReservaMotivo from tbEstoqueReserva union all "
        "select 'W', CdProduto, QtSeparada, 0, 0 from TbSeparacaoVolumePrd union all "
        "select 'E', count(*), 0, 0, 0 from tbSaidaVolumeErroSeparacao union all "
        "select 'B', IdSeparacao, CdEndereco, Status, CdUsuario from TbSeparacaoCaixa order by 1, 2, 3"));
}

} // namespace

class tst_separacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    // Before each test, builds a fresh database holding the warehouse of FixturaSeparacao::montar.
    void init();
    // Drops the database after each test. A test that replaced m_banco has the replacement dropped
    // here.
    void cleanup() { m_banco.reset(); }

    void vinculoSemCaixaUsaAPropriaChave();
    void caixaDeixadaEncontradaDeNovo();
    void vinculoRecusadoParaVolumeOuCaixaEmUso();
    // Each slot ending in _data fills rows for QTest. QTest then runs the slot of the same name
    // once per row, and that slot reads the row with QFETCH.
    void vinculoComConferenciaAutomaticaPrendeACaixa_data();
    void vinculoComConferenciaAutomaticaPrendeACaixa();
    void listaDeSeparacao_data();
    void listaDeSeparacao();
    void listaMontadaUmaVezRefeitaAposReiniciar();
    void salvaItemSeparacao_data();
    void salvaItemSeparacao();
    void itemRecusadoNadaGravado_data();
    void itemRecusadoNadaGravado();
    void itemNumaChamadaComoNasTres_data();
    void itemNumaChamadaComoNasTres();
    void itemConferidoNumaChamadaComoUmAUm_data();
    void itemConferidoNumaChamadaComoUmAUm();
    void separacaoDoLotePelaChaveDaLinha();
    void separacaoDoLoteEAsReservasZeradas_data();
    void separacaoDoLoteEAsReservasZeradas();
    void lotesNumaChamadaComoUmAUm_data();
    void lotesNumaChamadaComoUmAUm();
    void cancelarSeparacaoRestauraLinhasEReservas();
    void cancelarSeparacaoSoEmSeparacao();
    void fecharVolumeMostraOPedidoComoFicou();
    void volumeExtraVazioRecusado();
    void volumeExtraLevaCortesEPendentes();
    void ajusteDeLoteMantemTipoDasLinhas();
    void doisTerminaisMesmoVolumeOuCaixa_data();
    void doisTerminaisMesmoVolumeOuCaixa();
    void caixaRetomadaFicaComQuemAAssume();
    void itemRecusadoQuandoOVolumeMudou_data();
    void itemRecusadoQuandoOVolumeMudou();
    void ajusteDeLoteSoEmSeparacao_data();
    void ajusteDeLoteSoEmSeparacao();
    void doisTerminaisRetomamAMesmaCaixa();
    void itemEnquantoOutroReinicia();
    void contadoresEntreTerminais();
    void demo();

private:
    // A fresh database with volume 1's three lot lines (9 of 9 units): the
    // second lot kept a reservation of 0, and so did an address of no line;
    // another reason's and another volume's reservations are not the
    // item's to touch.
    void novoBancoComTresLotes();

    // The current test's database. init creates it, cleanup drops it, and some tests swap it for a
    // fresh one midway.
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_separacao::novoBancoComTresLotes()
{
    // The old database is dropped before the new one is made, so the two never exist at once.
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    F::montar(*m_banco);
    // Volume 1 of order 9001, number 1, status 3: the status in which the other tests pick items.
    SaidaTeste::criarVolume(*m_banco, 1, 9001, 1, 3);
    // Product 1001, with 9 requested and 9 served. The three lot lines below add up to this: 4 + 3
    // + 2 = 9.
    SaidaTeste::produtoVolume(*m_banco, 1, 1001, 9, 9);
    // Lot 1 at picking address 101, with 4 units.
    SaidaTeste::loteVolume(*m_banco, 1, 1, 4, 101, 4, 4);
    // Lot 2 at the same address, with 3 units; it is the lot whose reservation was kept at 0.
    SaidaTeste::loteVolume(*m_banco, 1, 2, 4, 101, 3, 3);
    // Lot 1 again, as stock kind 1 with no address and 2 units. Its key differs from the first
    // line only in kind and address.
    SaidaTeste::loteVolume(*m_banco, 1, 1, 1, 0, 2, 2);
    // Reservation (reason 1) matching the first lot line.
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 4, 1, 1);
    // Lot 2's reservation of 0.
    CatalogoTeste::reserva(*m_banco, 4, 101, 2, 0, 1, 1);
    // Reservation matching the kind-1 line, at address 0.
    CatalogoTeste::reserva(*m_banco, 1, 0, 1, 2, 1, 1);
    // A reservation of 0 at address 102, where the volume has no lot line.
    CatalogoTeste::reserva(*m_banco, 4, 102, 1, 0, 1, 1);
    // A reservation for reason 2 on the first line's place, which item writes must leave at 5.
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 5, 2, 1);
    // A reservation of 0 that belongs to volume 2; volume 1's writes must not drop it.
    CatalogoTeste::reserva(*m_banco, 4, 101, 2, 0, 1, 2);
}

void tst_separacao::init()
{
    // A new database per test, so rows written by one test never reach the next.
    m_banco = std::make_unique<TBancoTeste>();
    F::montar(*m_banco);
}

// Without a box, the binding takes a key of its own. That key must never point at a registered
// box, and while the binding is open it must not be registered as a box.
void tst_separacao::vinculoSemCaixaUsaAPropriaChave()
{
    // A registered box code far above the others: keys stay clear of it.
    m_banco->executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values (700, 1, 1)"));
    // Two volumes in status 2, each with 10 units of product 1001 at address 101.
    F::volume(*m_banco, 1, 1, 2, {{1001, 10, 1}});
    F::volume(*m_banco, 2, 2, 2, {{1001, 10, 1}});
    // Box 0, volume 1, picker 1: a binding with no box.
    auto s = vinculo(0, 1, 1);
    // The key lands above the registered box code 700, so it cannot point at that box.
    QVERIFY(s->IdSeparacao() > 700);
    // With no box given, the binding's box code is its own key.
    QCOMPARE(s->CdCaixa(), s->IdSeparacao());
    // Looked up with box 0 and picker 1, the binding comes back with its key as box code, its
    // picker and a start time.
    auto lido = TSeparacao::GetCaixaStatus(0, QStringLiteral("0"), 1);
    QCOMPARE(lido->IdSeparacao(), s->IdSeparacao());
    QCOMPARE(lido->CdCaixa(), s->IdSeparacao());
    QCOMPARE(lido->CdUsuario(), 1);
    QVERIFY(lido->DtInicio().isValid());
    // Looked up by its key as a box, the binding gives volume 1.
    QCOMPARE(TSeparacao::GetCaixaStatus(s->CdCaixa(), QStringLiteral("0"), 0)->CdVolume(), 1LL);

    // A second volume without a box gets its own key; the first is not found
    // through it.
    auto outro = vinculo(0, 2, 1);
    QVERIFY(outro->CdCaixa() != s->CdCaixa());
    QCOMPARE(TSeparacao::GetCaixaStatus(outro->CdCaixa(), QStringLiteral("0"), 0)->CdVolume(), 2LL);
    // No registered box finds a binding that is not its own.
    QCOMPARE(TSeparacao::GetCaixaStatus(700, QStringLiteral("0"), 0)->IdSeparacao(), 0LL);
    // Asked about the volume's own key, GetVolumeCxa answers 0. Asked about another box, 50, it
    // answers the key that volume 1 is bound to.
    QCOMPARE(TSeparacao::GetVolumeCxa(s->CdCaixa(), 1), 0LL);
    QCOMPARE(TSeparacao::GetVolumeCxa(50, 1), s->CdCaixa());

    // While that binding is open its key is no box code to register; once
    // finished, it is.
    const qint64 chave = s->CdCaixa();
    // Registering a box with the key of an open binding is refused with TCaixa::MsgEmUso. The next
    // check confirms no tbCaixa row was written.
    QCOMPARE(MensagemDeErro([chave] { TCaixa::InserirCaixa(1, chave); }), TCaixa::MsgEmUso);
    QCOMPARE(CatalogoTeste::inteiro(*m_banco, QStringLiteral("select count(*) from tbCaixa where cdCaixa = %1").arg(chave)), 0);
    // Status 1 is the status that Finalizada gives the binding, as caixaDeixadaEncontradaDeNovo
    // reads back. Once the binding is finished, its key can be registered as a box.
    m_banco->executar(QStringLiteral("update TbSeparacaoCaixa set Status = 1 where IdSeparacao = %1").arg(s->IdSeparacao()));
    TCaixa::InserirCaixa(1, chave);
    QCOMPARE(CatalogoTeste::inteiro(*m_banco, QStringLiteral("select count(*) from tbCaixa where cdCaixa = %1").arg(chave)), 1);
}

void tst_separacao::caixaDeixadaEncontradaDeNovo()
{
    // Volume 1 in status 3, with one work-list row for 1001.
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    m_banco->executar(QStringLiteral("insert into TbSeparacaoVolumePrd (CdVolume, CdProduto) values (1, 1001)"));
    // Box 50 is bound to volume 1 for picker 2.
    auto s = vinculo(50, 1, 2);
    // Leaving the box: picker 0, last address kept, work list dropped.
    s->setCdUsuario(0);
    s->setCdEndereco(101);
    // Another work-list row is added just before saving. Since none are left afterwards, the save
    // drops the rows present at that moment, not only the ones that existed when the binding was
    // made.
    m_banco->executar(QStringLiteral("insert into TbSeparacaoVolumePrd (CdVolume, CdProduto) values (1, 1001)"));
    s->Salvar();
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoVolumePrd")), 0);
    // A box left behind is still found as started. It keeps picker 0 and its last address, and has
    // an end time.
    auto lido = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    QCOMPARE(lido->IdSeparacao(), s->IdSeparacao());
    QCOMPARE(lido->CdUsuario(), 0);
    QCOMPARE(lido->CdEndereco(), 101);
    QVERIFY(lido->DtFinal().isValid());
    // Finished: no longer a started binding.
    s->setStatus(TSeparacao::Finalizada);
    s->Salvar();
    // Passing "0" finds only started bindings, so the finished one is no longer found.
    QCOMPARE(TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0)->IdSeparacao(), 0LL);
    // An empty filter also finds the finished binding, which has Status 1.
    QCOMPARE(TSeparacao::GetCaixaStatus(50, QString(), 0)->Status(), 1);
    // A binding released disappears; saving it again says so.
    TSeparacao::LiberarCaixaSeparacao(s->IdSeparacao());
    QCOMPARE(TSeparacao::GetCaixaStatus(50, QString(), 0)->IdSeparacao(), 0LL);
    QVERIFY(MensagemDeErro([&] { s->Salvar(); }).startsWith(QStringLiteral("Separação da Caixa(50) não encontrada")));
}

void tst_separacao::vinculoRecusadoParaVolumeOuCaixaEmUso()
{
    // Two volumes, both in status 2.
    F::volume(*m_banco, 1, 1, 2, {{1001, 10, 1}});
    F::volume(*m_banco, 2, 2, 2, {{1001, 10, 1}});
    // Box 50 takes volume 1.
    vinculo(50, 1, 1);
    // The same volume with another box is refused, and the message names box 50.
    QCOMPARE(MensagemDeErro([] { vinculo(51, 1, 2); }), QStringLiteral("Volume já vinculado à caixa (50)."));
    // The same volume with no box is refused with the same message.
    QCOMPARE(MensagemDeErro([] { vinculo(0, 1, 2); }), QStringLiteral("Volume já vinculado à caixa (50)."));
    // Box 50 for another volume is refused while it is still bound.
    QCOMPARE(MensagemDeErro([] { vinculo(50, 2, 2); }), QStringLiteral("Caixa(50) não pode ser usada!!!"));
    // Each refusal left no binding row, so only the first one exists.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa")), 1);
    // Once finished, box and volume may be bound again.
    auto s = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    s->setStatus(TSeparacao::Finalizada);
    s->Salvar();
    // Box 50 now takes volume 2, and the started bindings are counted by Status = 0.
    vinculo(50, 2, 2);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa where Status = 0")), 1);
}

// Automatic conference ties the box to the volume only when three things hold: the parameter is
// "1", the product lies in a sector that confers while picking (1004 at 104, in sector 3), and the
// box is registered in tbCaixa (77 is not). Product 1001 lies in sector 1, which does not confer.
void tst_separacao::vinculoComConferenciaAutomaticaPrendeACaixa_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<qint64>("caixa");
    QTest::addColumn<bool>("vinculada");
    QTest::addRow("setor que confere") << "1" << qint64(1004) << qint64(50) << true;
    QTest::addRow("parâmetro desligado") << "0" << qint64(1004) << qint64(50) << false;
    QTest::addRow("setor sem conferência") << "1" << qint64(1001) << qint64(50) << false;
    QTest::addRow("caixa não cadastrada") << "1" << qint64(1004) << qint64(77) << false;
}

void tst_separacao::vinculoComConferenciaAutomaticaPrendeACaixa()
{
    QFETCH(QString, parametro);
    QFETCH(qint64, produto);
    QFETCH(qint64, caixa);
    QFETCH(bool, vinculada);
    // Parameter 2, "Ativar Conferência Automática", is written with the row's value before the
    // volume exists.
    F::parametro(*m_banco, 2, QStringLiteral("Ativar Conferência Automática"), parametro);
    F::volume(*m_banco, 1, 1, 2, {{produto, 10, 1}});
    // Binding runs the automatic conference check. Box 77 is unregistered, yet the binding itself
    // is still made.
    vinculo(caixa, 1, 1);
    // The volume carries the box code only when the box was tied. Otherwise its cdCaixa stays
    // null, read here as 0.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select COALESCE(cdCaixa, 0) from tbSaidaVolume where cdVolume = 1")),
             vinculada ? caixa : 0);
    // A tied box moves from status 1 to 2. In every other row, box 50 stays at status 1, including
    // the row with box 77, where box 50 is not used at all.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = 50")), vinculada ? 2 : 1);
}

// The list shows the requested quantity as whole packs only when the units divide evenly by the
// pack size, and counts a pack of 0 as 1.
void tst_separacao::listaDeSeparacao_data()
{
    QTest::addColumn<int>("unidades");
    QTest::addColumn<int>("embalagem");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("qtEmbalagem");
    // Pack 1: 24 units are listed as "24 Un".
    QTest::addRow("24 por unidade") << 24 << 1 << "24 Un" << 1;
    // Pack 12: 24 / 12 = 2, so "2 Cx(12)", with QtEmbalagem 12.
    QTest::addRow("24 em caixas de 12") << 24 << 12 << "2 Cx(12)" << 12;
    // Not whole packs: listed and counted in units, nothing cut unasked.
    QTest::addRow("30 em caixas de 12") << 30 << 12 << "30 Un" << 1;
    QTest::addRow("30 por unidade") << 30 << 1 << "30 Un" << 1;
    // A pack of 0 is treated as 1, so 5 units are listed as "5 Un".
    QTest::addRow("embalagem 0 conta 1") << 5 << 0 << "5 Un" << 1;
}

void tst_separacao::listaDeSeparacao()
{
    QFETCH(int, unidades);
    QFETCH(int, embalagem);
    QFETCH(QString, texto);
    QFETCH(int, qtEmbalagem);
    // Product 1004 at address 104 uses the row's units and pack; product 1001 at address 101 has 6
    // units of pack 1.
    F::volume(*m_banco, 1, 1, 3, {{1004, unidades, embalagem}, {1001, 6, 1}});
    // A line with nothing to serve and no picker stays out.
    SaidaTeste::produtoVolume(*m_banco, 1, 1003, 4, 0);
    // Conference rows for lots 5 and 6 of 1004: 2 and 1 units conferred, which the list adds up to
    // QtConferida 3.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, "
                                     "qtSolicitada, qtConferida) values (1, 5, 4, 104, 3, 2), (1, 6, 4, 104, 1, 1)"));
    // Passing true builds the work list for volume 1. It has two lines, because 1003 stays out.
    const TDataPacket p = TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    QCOMPARE(p.quantidade(), 2);
    // Address order: 01010101 before 03010101.
    QCOMPARE(p.texto(0, u"NmEndereco"), QStringLiteral("01010101"));
    QCOMPARE(p.texto(0, u"QtSolicitada"), QStringLiteral("6 Un"));
    // Address 101 is in sector 1, which does not confer while picking.
    QCOMPARE(p.inteiro(0, u"SeparacaoConf"), 0);
    QCOMPARE(p.texto(1, u"NmEndereco"), QStringLiteral("03010101"));
    QCOMPARE(p.inteiro(1, u"CdEndereco"), 104);
    QCOMPARE(p.inteiro(1, u"CdProduto"), 1004);
    QCOMPARE(p.texto(1, u"NmProduto"), QStringLiteral("Vitamina"));
    QCOMPARE(p.texto(1, u"NmEan"), QStringLiteral("7890000010048"));
    // The address mask is taken from the address's data as it stands.
    QCOMPARE(p.texto(1, u"EndMascara"), QStringLiteral("L.00.00.00;0;_"));
    QCOMPARE(p.texto(1, u"QtSolicitada"), texto);
    QCOMPARE(p.inteiro(1, u"QtEmbalagem"), qtEmbalagem);
    QCOMPARE(p.inteiro(1, u"QtConferida"), 3);
    // QtUnid is the units of both lines together. For example, with 24 units of 1004 and 6 of
    // 1001, it is 30.
    QCOMPARE(p.inteiro(1, u"QtUnid"), unidades + 6);
    // Address 104 is in sector 3, so this line confers while picking.
    QCOMPARE(p.inteiro(1, u"SeparacaoConf"), 1);
    // Nothing has been picked yet.
    QCOMPARE(p.inteiro(1, u"ItemSeparado"), 0);
}

void tst_separacao::listaMontadaUmaVezRefeitaAposReiniciar()
{
    // Volume 1 with 12 units of 1001 and 5 of 1003.
    F::volume(*m_banco, 1, 1, 3, {{1001, 12, 1}, {1003, 5, 1}});
    auto s = vinculo(50, 1, 1);
    // Building the list gives two lines.
    QCOMPARE(TSaidaVolume::GetSeparacaoVolumePrd(1, true).quantidade(), 2);
    // The work list records 7 picked of 1001.
    s->RegistrarItemSeparado(7, 1001);
    // The product line changes, the list built does not.
    m_banco->executar(QStringLiteral("update tbSaidaVolumeProduto set qtAtendida = 3 where cdProduto = 1003"));
    m_banco->executar(QStringLiteral("update tbSaidaVolumeLote set qtAtendida = 3 where cdLote = 4"));
    // Read with false, the list keeps what it was built with: 7 picked of 1001, and 1003 still "5
    // Un" despite the change.
    TDataPacket p = TSaidaVolume::GetSeparacaoVolumePrd(1, false);
    QCOMPARE(p.inteiro(0, u"QtSeparada"), 7);
    QCOMPARE(p.texto(1, u"QtSolicitada"), QStringLiteral("5 Un"));

    // The volume is loaded by its code as text.
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    // Restarting picking drops the work list, so the next build starts from the lines again.
    volume->CancelarSeparacao();
    // Rebuilt, the list has 0 picked. It still shows 1003 as "5 Un", because the restart put the
    // served units back to the requested 5.
    p = TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(0, u"QtSeparada"), 0);
    // Restarting served the requested units again.
    QCOMPARE(p.texto(1, u"QtSolicitada"), QStringLiteral("5 Un"));
}

// Traces of one product line with 10 units, or 24 in packs of 12. A conference item serves what
// was picked; a short item without conference keeps the full amount served. The cut is requested
// minus picked.
void tst_separacao::salvaItemSeparacao_data()
{
    QTest::addColumn<bool>("conferencia");
    QTest::addColumn<int>("embalagem");
    // In the item's unit, so 1 means one pack of 12 in the packs row.
    QTest::addColumn<int>("quantidade");   // in the item's unit
    QTest::addColumn<int>("atendida");
    QTest::addColumn<int>("corte");
    QTest::addColumn<int>("erros");        // rows after two calls
    // 7 of 10 picked: 7 served, 3 cut, and each of the two calls logs one error row.
    QTest::addRow("conferência, curto") << true << 1 << 7 << 7 << 3 << 2;
    // All 10 picked: nothing cut and no error rows.
    QTest::addRow("conferência, completo") << true << 1 << 10 << 10 << 0 << 0;
    // 1 pack of 12 out of 24 units: 1 × 12 = 12 served, 24 − 12 = 12 cut, and two error rows.
    QTest::addRow("conferência, caixas") << true << 12 << 1 << 12 << 12 << 2;
    // Without conference, 7 of 10 picked still serves 10, cuts 3 and logs nothing.
    QTest::addRow("sem conferência, curto") << false << 1 << 7 << 10 << 3 << 0;
}

void tst_separacao::salvaItemSeparacao()
{
    QFETCH(bool, conferencia);
    QFETCH(int, embalagem);
    QFETCH(int, quantidade);
    QFETCH(int, atendida);
    QFETCH(int, corte);
    QFETCH(int, erros);
    // The row's pack picks the line's size: 10 units, or 24 for packs of 12.
    const int unidades = embalagem == 1 ? 10 : 24;
    F::volume(*m_banco, 1, 1, 3, {{1001, unidades, embalagem}});
    // Checks that the list carries the line's pack before the item is written.
    QCOMPARE(TSaidaVolume::GetSeparacaoVolumePrd(1, true).inteiro(0, u"QtEmbalagem"), embalagem);
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    // The item is written for user 2.
    volume->SalvaItemSeparacao(1001, quantidade, 2, conferencia);
    const QString linha = QStringLiteral("select %1 from tbSaidaVolumeProduto where cdVolume = 1");
    // Separado keeps the quantity as passed, in the item's unit: 1 in the packs row, not 12.
    QCOMPARE(inteiro(*m_banco, linha.arg(QStringLiteral("Separado"))), quantidade);
    QCOMPARE(inteiro(*m_banco, linha.arg(QStringLiteral("qtAtendida"))), atendida);
    QCOMPARE(inteiro(*m_banco, linha.arg(QStringLiteral("QtCorte"))), corte);
    QCOMPARE(inteiro(*m_banco, linha.arg(QStringLiteral("CdUsuario"))), 2);
    // The requested units are never changed by the item.
    QCOMPARE(inteiro(*m_banco, linha.arg(QStringLiteral("qtSolicitada"))), unidades);
    // Every short call writes one more row.
    volume->SalvaItemSeparacao(1001, quantidade, 2, conferencia);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao")), erros);
    if (erros > 0) {
        // The error rows are numbered 1 and 2. Both record volume 1, product 1001, error type 1
        // and address 101.
        QCOMPARE(LinhasConsulta(QStringLiteral("select cdErroSeparacao, cdVolume, cdProduto, cdErroTipo, cdEndereco "
                                       "from tbSaidaVolumeErroSeparacao order by cdErroSeparacao")),
                 QStringList({QStringLiteral("1|1|1001|1|101"), QStringLiteral("2|1|1001|1|101")}));
    }
}

// Each of the four writes of an item rejects a quantity below 0, above what the line serves (10),
// or too big for an int (2^31). Every such refusal uses TSaidaVolume::MsgQuantidadeSeparacao.
void tst_separacao::itemRecusadoNadaGravado_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<qlonglong>("quantidade");
    // What the picking screen refuses, refused by the model on both engines.
    QTest::addRow("item -5") << "item" << qlonglong(-5);
    QTest::addRow("item com conferência -5") << "conferido" << qlonglong(-5);
    // 2147483648 is one more than the largest 32-bit int.
    QTest::addRow("item 2^31") << "item" << qlonglong(2147483648);
    // 11 is one more than the 10 units the line serves.
    QTest::addRow("item acima do que a linha serve") << "item" << qlonglong(11);
    QTest::addRow("item com conferência acima do que a linha serve") << "conferido" << qlonglong(11);
    // The same refusals apply to the work-list write.
    QTest::addRow("lista -1") << "lista" << qlonglong(-1);
    QTest::addRow("lista 2^31") << "lista" << qlonglong(2147483648);
    // The same refusals apply to the lot write for lot 1 at address 101.
    QTest::addRow("lote -1") << "lote" << qlonglong(-1);
    QTest::addRow("lote 2^31") << "lote" << qlonglong(2147483648);
}

void tst_separacao::itemRecusadoNadaGravado()
{
    QFETCH(QString, escrita);
    QFETCH(qlonglong, quantidade);
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    // The work list is built before binding, so the "lista" rows have a work-list row to write to.
    TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    auto s = vinculo(50, 1, 1);
    // Collects every row the four writes could touch: the product line, the work list, the lot
    // lines, the reservations and the error-row count.
    auto estado = [] {
        return LinhasConsulta(QStringLiteral("select Separado, qtAtendida, QtCorte, COALESCE(CdUsuario, -1) "
                                             "from tbSaidaVolumeProduto where cdVolume = 1"))
            + LinhasConsulta(QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 1"))
            + lotesVolume(1) + reservas(1)
            + LinhasConsulta(QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao"));
    };
    const QStringList antes = estado();
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    // Runs only the write that the row names. The "conferido" rows go through SalvaItemSeparacao
    // with conference turned on.
    const QString erro = MensagemDeErro([&] {
        if (escrita == QLatin1String("item") || escrita == QLatin1String("conferido"))
            volume->SalvaItemSeparacao(1001, quantidade, 2, escrita == QLatin1String("conferido"));
        else if (escrita == QLatin1String("lista"))
            s->RegistrarItemSeparado(quantidade, 1001);
        else
            s->RegistrarSeparacaoLote(1, 4, 101, quantidade);
    });
    // Each refusal gives the same message, whichever write raised it.
    QCOMPARE(erro, TSaidaVolume::MsgQuantidadeSeparacao);
    // A refused write leaves no row changed, including the error count, even for a short quantity.
    QCOMPARE(estado(), antes);
}

// GravarItemSeparado has to end exactly where the three separate calls end, on success and on each
// refusal alike.
void tst_separacao::itemNumaChamadaComoNasTres_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("unidades");
    QTest::addColumn<int>("embalagem");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<bool>("ultimo");
    QTest::addColumn<bool>("recusado");
    // Picked in full; then the address moves on to 102.
    QTest::addRow("item inteiro, endereço seguinte") << "" << 10 << 1 << qlonglong(10) << false << false;
    // 7 of 10 picked, as the last item, so no next address is written.
    QTest::addRow("item com corte, último") << "" << 10 << 1 << qlonglong(7) << true << false;
    // One pack of 12 out of 24 units.
    QTest::addRow("em caixas de 12") << "" << 24 << 12 << qlonglong(1) << false << false;
    // 11 units of a 10-unit line.
    QTest::addRow("acima do que a linha serve") << "" << 10 << 1 << qlonglong(11) << false << true;
    // 3 packs are 36 units, more than the line's 24.
    QTest::addRow("caixas acima do que a linha serve") << "" << 24 << 12 << qlonglong(3) << false << true;
    QTest::addRow("quantidade negativa") << "" << 10 << 1 << qlonglong(-1) << false << true;
    // Before the write, the volume moves to status 4.
    QTest::addRow("volume saiu da separação") << "volume" << 10 << 1 << qlonglong(10) << false << true;
    // A fresh object claims box 50 for picker 1, so the object holding the binding no longer holds
    // the box.
    QTest::addRow("caixa assumida em outro coletor") << "posse" << 10 << 1 << qlonglong(10) << false << true;
    // Before the write, the work list is deleted.
    QTest::addRow("lista refeita sem o item") << "lista" << 10 << 1 << qlonglong(10) << false << true;
}

void tst_separacao::itemNumaChamadaComoNasTres()
{
    QFETCH(QString, caso);
    QFETCH(int, unidades);
    QFETCH(int, embalagem);
    QFETCH(qlonglong, quantidade);
    QFETCH(bool, ultimo);
    QFETCH(bool, recusado);
    // The same item written by the calls one by one, then by the single
    // call, each on a fresh database; a refusal leaves what was there.
    struct TResultado
    {
        QString erro;
        QStringList antes;
        QStringList depois;
    };
    // Each run gets its own fresh database, so the second run does not see the first run's rows.
    auto gravar = [&](bool umaChamada) {
        m_banco.reset();
        m_banco = std::make_unique<TBancoTeste>();
        F::montar(*m_banco);
        F::volume(*m_banco, 1, 1, 3, {{1001, unidades, embalagem}});
        auto s = vinculo(50, 1, 1);
        // The list is built after binding, as the screen does.
        TSaidaVolume::GetSeparacaoVolumePrd(1, true);
        auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
        // The change for the row's case comes after the volume and binding are loaded, so the
        // write goes through stale objects.
        if (caso == QLatin1String("volume"))
            m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 4 where cdVolume = 1"));
        else if (caso == QLatin1String("posse"))
            TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0)->Assumir(1);
        else if (caso == QLatin1String("lista"))
            m_banco->executar(QStringLiteral("delete from TbSeparacaoVolumePrd where CdVolume = 1"));
        // The state also counts the timestamps that each write sets, so a write that changes only
        // a time still counts as a change.
        auto estado = [] {
            return estadoDoItem()
                + LinhasConsulta(QStringLiteral("select count(*) from tbSaidaVolumeProduto where DataHora is not null"))
                + LinhasConsulta(QStringLiteral("select count(*) from TbSeparacaoVolumePrd where DataHoraSeparacao is not null"));
        };
        // The last item has no next address. Every other item moves the binding to address 102.
        const std::optional<int> endereco = ultimo ? std::nullopt : std::optional<int>(102);
        TResultado r;
        r.antes = estado();
        r.erro = MensagemDeErro([&] {
            EmTransacaoPropria([&] {
                if (umaChamada) {
                    // The single call takes the loaded volume, the quantity, the product, the
                    // quantity again, user 2 and the optional next address.
                    s->GravarItemSeparado(*volume, quantidade, 1001, quantidade, 2, endereco);
                    return;
                }
                // The three calls, in the order the screen makes them, without conference.
                s->RegistrarItemSeparado(quantidade, 1001);
                volume->SalvaItemSeparacao(1001, quantidade, 2, false);
                if (endereco)
                    TSeparacao::ActuaItemSeparation(s->IdSeparacao(), *endereco);
            });
        });
        r.depois = estado();
        return r;
    };
    // The three-call run comes first, then the single call on a new database.
    const TResultado tres = gravar(false);
    const TResultado uma = gravar(true);
    QCOMPARE(uma.erro, tres.erro);
    QCOMPARE(uma.depois, tres.depois);
    // Holds trivially in refused rows. In the other rows it requires an empty error.
    QCOMPARE(uma.erro, recusado ? uma.erro : QString());
    // An error is present exactly in the rows marked as refused; its text is printed when this
    // fails.
    QVERIFY2(uma.erro.isEmpty() != recusado, qPrintable(uma.erro));
    // A refusal leaves every row as before; a success changes something.
    if (recusado)
        QCOMPARE(uma.depois, uma.antes);
    else
        QVERIFY(uma.depois != uma.antes);
}

// Checks the single call with conference against the calls made one by one, using the three lot
// lines of novoBancoComTresLotes (4 + 3 + 2 = 9 units). That includes lot-line order, repeats,
// missing lines, and refusals raised by the database.
void tst_separacao::itemConferidoNumaChamadaComoUmAUm_data()
{
    // Lot lines as "lot/stock kind/address/units", in the order written.
    QTest::addColumn<QString>("linhas");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<bool>("ultimo");
    // What changed before the item is written: "volume", "posse" or none.
    QTest::addColumn<QString>("caso");
    // A refusal of the database's, "table|condition", or none.
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("erro");
    // The expected text for lot 2 missing from volume 1.
    const QString semLote2 = TSeparacao::MsgLoteNaoEncontrado(2, 1);
    // Every line in full: 4 + 3 + 2 = 9, the whole line.
    QTest::addRow("três lotes, item inteiro") << "1/4/101/4 2/4/101/3 1/1/0/2" << qlonglong(9) << false << "" << ""
                                              << "";
    // The same units, written starting with lot 2 (the one with the reservation of 0), as the last
    // item.
    QTest::addRow("a reserva de 0 primeiro, último") << "2/4/101/3 1/4/101/4 1/1/0/2" << qlonglong(9) << true << ""
                                                     << "" << "";
    // 4 + 2 + 0 = 6 of 9 conferred, which leaves a cut of 3 and one error row.
    QTest::addRow("conferido a menos, com erro de separação")
        << "1/4/101/4 2/4/101/2 1/1/0/0" << qlonglong(6) << false << "" << "" << "";
    // Only the first line is written: 4 units.
    QTest::addRow("uma linha") << "1/4/101/4" << qlonglong(4) << false << "" << "" << "";
    // The line for lot 1 at 101 is written twice, with 1 and then 3, next to lot 2 with 0. The
    // total is 4.
    QTest::addRow("linha repetida") << "1/4/101/1 2/4/101/0 1/4/101/3" << qlonglong(4) << false << "" << "" << "";
    // Lot 2 has no kind-1 line with no address, so the whole item fails with the lot message.
    QTest::addRow("lote que não existe no meio") << "1/4/101/4 2/1/0/3 1/1/0/2" << qlonglong(9) << false << "" << ""
                                                 << semLote2;
    // 3 units on a waiting-area line that serves only 2, and 10 of a 9-unit line.
    QTest::addRow("acima do que a linha serve") << "1/4/101/4 2/4/101/3 1/1/0/3" << qlonglong(10) << false << "" << ""
                                                << TSaidaVolume::MsgQuantidadeSeparacao;
    // A lot written with −1 fails the whole item.
    QTest::addRow("lote com quantidade negativa") << "1/4/101/4 2/4/101/-1 1/1/0/2" << qlonglong(9) << false << ""
                                                  << "" << TSaidaVolume::MsgQuantidadeSeparacao;
    // Volume status 4 refuses the item with that status's name.
    QTest::addRow("volume saiu da separação") << "1/4/101/4 2/4/101/3 1/1/0/2" << qlonglong(9) << false << "volume"
                                              << "" << "Operação não permitida!\rO Volume 1 está com status Separado.";
    // Box 50 was claimed through another object, so the message names its holder.
    QTest::addRow("caixa assumida em outro coletor") << "1/4/101/4 2/4/101/3 1/1/0/2" << qlonglong(9) << false
                                                     << "posse" << "" << "Caixa(50) em uso pelo Operador: 1";
    // The database refuses the update of the lot-2 row. Everything written before it must also be
    // undone.
    QTest::addRow("banco recusa a segunda linha") << "1/4/101/4 2/4/101/3 1/1/0/2" << qlonglong(9) << false << ""
                                                  << "tbSaidaVolumeLote|NEW.cdLote = 2" << MsgAtualizacaoRecusada;
    // The database refuses the update of the kind-1 reservation, the third line's.
    QTest::addRow("banco recusa a reserva da terceira") << "1/4/101/4 2/4/101/3 1/1/0/2" << qlonglong(9) << false
                                                        << "" << "tbEstoqueReserva|NEW.cdEstoqueTipo = 1"
                                                        << MsgAtualizacaoRecusada;
}

void tst_separacao::itemConferidoNumaChamadaComoUmAUm()
{
    QFETCH(QString, linhas);
    QFETCH(qlonglong, quantidade);
    QFETCH(bool, ultimo);
    QFETCH(QString, caso);
    QFETCH(QString, recusa);
    QFETCH(QString, erro);
    QList<TLoteSeparado> lotes;
    // Each "lot/kind/address/units" becomes a TLoteSeparado, with its fields in that order and the
    // list in written order.
    for (const QString &l : linhas.split(QLatin1Char(' '))) {
        const QStringList c = l.split(QLatin1Char('/'));
        lotes.append({c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toLongLong()});
    }
    // Every row an item with conference touches, the volume's reservations
    // with their owner and reason.
    auto estado = [] {
        return estadoDoItem()
            + LinhasConsulta(QStringLiteral("select cdRegistro, cdReservaMotivo, cdLote, cdEstoqueTipo, "
                                            "COALESCE(cdEndereco, 0), qtReservada from tbEstoqueReserva "
                                            "order by 1, 2, 3, 4, 5, 6"))
            + LinhasConsulta(QStringLiteral("select cdVolume, cdProduto, cdErroTipo, COALESCE(cdEndereco, 0) "
                                            "from tbSaidaVolumeErroSeparacao"))
            + LinhasConsulta(QStringLiteral("select count(*) from tbSaidaVolumeProduto where DataHora is not null"))
            + LinhasConsulta(QStringLiteral("select count(*) from TbSeparacaoVolumePrd where DataHoraSeparacao is not null"));
    };
    // The item written by the calls the screen made one by one, then by the
    // single call, each on a fresh database: three lot lines of volume 1 (9
    // of 9 units), the second lot kept a reservation of 0, and so did an
    // address of no line; another reason's and another volume's
    // reservations are not the item's to touch.
    struct TResultado
    {
        QString erro;
        QStringList antes;
        QStringList depois;
    };
    auto gravar = [&](bool umaChamada) {
        novoBancoComTresLotes();
        auto s = vinculo(50, 1, 1);
        TSaidaVolume::GetSeparacaoVolumePrd(1, true);
        auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
        if (caso == QLatin1String("volume"))
            m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 4 where cdVolume = 1"));
        else if (caso == QLatin1String("posse"))
            TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0)->Assumir(1);
        // A "table|condition" value makes the database refuse the updates on that table whose new
        // row meets the condition. This is set after the arrangement, so it hits only the item's
        // own writes.
        if (!recusa.isEmpty())
            m_banco->recusarAtualizacao(recusa.section(QLatin1Char('|'), 0, 0), recusa.section(QLatin1Char('|'), 1));
        const std::optional<int> endereco = ultimo ? std::nullopt : std::optional<int>(102);
        TResultado r;
        r.antes = estado();
        r.erro = MensagemDeErro([&] {
            EmTransacaoPropria([&] {
                if (umaChamada) {
                    // With conference turned on and the parsed lot lines.
                    s->GravarItemSeparado(*volume, quantidade, 1001, quantidade, 2, endereco, true, lotes);
                    return;
                }
                // The calls the screen makes one by one: work list, product line with conference,
                // one lot write per line, then the next address.
                s->RegistrarItemSeparado(quantidade, 1001);
                volume->SalvaItemSeparacao(1001, quantidade, 2, true);
                for (const TLoteSeparado &l : lotes)
                    s->RegistrarSeparacaoLote(l.CdLote, l.CdEstoqueTipo, l.CdEndereco, l.Quantidade);
                if (endereco)
                    TSeparacao::ActuaItemSeparation(s->IdSeparacao(), *endereco);
            });
        });
        r.depois = estado();
        return r;
    };
    const TResultado umAUm = gravar(false);
    const TResultado uma = gravar(true);
    QCOMPARE(uma.erro, umAUm.erro);
    QCOMPARE(uma.depois, umAUm.depois);
    // The error must be exactly the row's expected text, with an empty text for success.
    QCOMPARE(uma.erro, erro);
    if (!uma.erro.isEmpty())
        QCOMPARE(uma.depois, uma.antes);
    else
        QVERIFY(uma.depois != uma.antes);
    // 6 of 9 conferred: the line serves 6 and cuts 9 − 6 = 3, with one error row.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("conferido a menos, com erro de separação")) {
        // The line attends what was conferred and the shortfall is logged.
        QCOMPARE(LinhasConsulta(QStringLiteral("select qtAtendida, QtCorte from tbSaidaVolumeProduto")),
                 QStringList(QStringLiteral("6|3")));
        QCOMPARE(LinhasConsulta(QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao")),
                 QStringList(QStringLiteral("1")));
    }
}

// ListarLotesItem gives one row per lot line. Writing a row back by its lot, kind and address
// reaches that line only, even though lot 1 is on all three lines.
void tst_separacao::separacaoDoLotePelaChaveDaLinha()
{
    // One lot at the picking address and on a pallet, and in the waiting area.
    SaidaTeste::criarVolume(*m_banco, 1, 9001, 1, 3);
    SaidaTeste::produtoVolume(*m_banco, 1, 1001, 9, 9);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 4, 101, 4, 4);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 4, 201, 3, 3);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 1, 0, 2, 2);
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 4, 1, 1);
    CatalogoTeste::reserva(*m_banco, 4, 201, 1, 3, 1, 1);
    CatalogoTeste::reserva(*m_banco, 1, 0, 1, 2, 1, 1);
    // A reservation of another reason on the same place stays as it is.
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 5, 2, 1);

    // One row per lot line of product 1001 in volume 1.
    const TDataPacket lotes = TSeparacao::ListarLotesItem(1, 1001);
    QCOMPARE(lotes.quantidade(), 3);
    auto s = vinculo(50, 1, 1);
    for (int i = 0; i < lotes.quantidade(); ++i) {
        const int tipo = static_cast<int>(lotes.inteiro(i, u"CdEstoqueTipo"));
        const int endereco = static_cast<int>(lotes.inteiro(i, u"CdEndereco"));
        // The pallet line is written as 0; every other line is written as one less than its Qtde:
        // 101 gets 3 and the waiting-area line gets 1.
        const qint64 qtd = endereco == 201 ? 0 : lotes.inteiro(i, u"Qtde") - 1;
        s->RegistrarSeparacaoLote(static_cast<int>(lotes.inteiro(i, u"CdLote")), tipo, endereco, qtd);
    }
    // Each line served its own amount and kept its requested units.
    QCOMPARE(lotesVolume(1), QStringList({QStringLiteral("1|1|0|2|1"), QStringLiteral("1|4|101|4|3"),
                                          QStringLiteral("1|4|201|3|0")}));
    // The reservations follow the served amounts: 1 on the waiting line, 3 at 101, and reason 2's
    // 5 untouched. The pallet line, now at 0, has no reservation left.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdEstoqueTipo, COALESCE(cdEndereco, 0), qtReservada, cdReservaMotivo "
                                   "from tbEstoqueReserva order by cdEstoqueTipo, cdEndereco, cdReservaMotivo")),
             QStringList({QStringLiteral("1|0|1|1"), QStringLiteral("4|101|3|1"), QStringLiteral("4|101|5|2")}));
}

// Writing one lot line sets its reason-1 reservation to the quantity, or drops the row at 0. It
// also drops the volume's other reason-1 reservations of 0, such as lot 4's at 102, which is
// absent from every expected list.
void tst_separacao::separacaoDoLoteEAsReservasZeradas_data()
{
    QTest::addColumn<int>("reservada");  // the lot line's reservation before
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QStringList>("esperado");
    // Lot 4 kept a reservation of 0 from before; lot 1 reserved by another
    // reason stays whatever happens.
    QTest::addRow("parte") << 6 << 4 << QStringList{"4|101|1|4|1", "4|101|1|5|2"};
    // Writing 0 drops the line's reservation row.
    QTest::addRow("nada") << 6 << 0 << QStringList{"4|101|1|5|2"};
    // A reservation kept at 0 comes back to life with the 3 written.
    QTest::addRow("reserva de 0 volta a valer") << 0 << 3 << QStringList{"4|101|1|3|1", "4|101|1|5|2"};
    // From 0 to 0, the row is dropped as well.
    QTest::addRow("de 0 a 0") << 0 << 0 << QStringList{"4|101|1|5|2"};
}

void tst_separacao::separacaoDoLoteEAsReservasZeradas()
{
    QFETCH(int, reservada);
    QFETCH(int, quantidade);
    QFETCH(QStringList, esperado);
    SaidaTeste::criarVolume(*m_banco, 1, 9001, 1, 3);
    SaidaTeste::produtoVolume(*m_banco, 1, 1001, 6, 6);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 4, 101, 6, 6);
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, reservada, 1, 1);
    CatalogoTeste::reserva(*m_banco, 4, 102, 4, 0, 1, 1);
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 5, 2, 1);
    // Another volume's reservation of 0 is not this one's to drop.
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 0, 1, 2);
    // A TSeparacao with only the volume set and no binding saved: the lot write needs nothing more
    // here.
    TSeparacao s;
    s.setCdVolume(1);
    // In its own transaction, as the screen's writes run.
    EmTransacaoPropria([&] { s.RegistrarSeparacaoLote(1, 4, 101, quantidade); });
    // Only the served amount changes. The requested 6 stays.
    QCOMPARE(lotesVolume(1), QStringList{QStringLiteral("1|4|101|6|%1").arg(quantidade)});
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdEstoqueTipo, COALESCE(cdEndereco, 0), cdLote, qtReservada, "
                                           "cdReservaMotivo from tbEstoqueReserva where cdRegistro = 1 "
                                           "order by cdLote, cdReservaMotivo")),
             esperado);
    // Volume 2's reservation of 0 is still there.
    QCOMPARE(CatalogoTeste::inteiro(*m_banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdRegistro = 2")),
             1);
}

// RegistrarSeparacaoLotes has to leave what the lot lines leave when written one by one. This
// covers zero, repeated and missing lines, negative units, and refusals by the database.
void tst_separacao::lotesNumaChamadaComoUmAUm_data()
{
    // Lot lines as "lot/stock kind/address/units", in the order written.
    QTest::addColumn<QString>("linhas");
    QTest::addColumn<QString>("erro");
    // A refusal of the database's, "table|condition", or none.
    QTest::addColumn<QString>("recusa");
    QTest::addRow("três linhas") << "1/4/101/3 2/4/101/2 1/1/0/2" << "" << "";
    // The same kind of write, starting with lot 2, whose reservation was kept at 0.
    QTest::addRow("a reserva de 0 primeiro") << "2/4/101/2 1/4/101/3 1/1/0/1" << "" << "";
    // The first line is written as 0, so its reservation goes.
    QTest::addRow("linha zerada") << "1/4/101/0 2/4/101/3 1/1/0/2" << "" << "";
    // Every line of the volume is written as 0.
    QTest::addRow("todas zeradas") << "1/1/0/0 1/4/101/0 2/4/101/0" << "" << "";
    QTest::addRow("uma linha") << "1/1/0/1" << "" << "";
    // The line for lot 1 at 101 is written twice, with 1 and then 3.
    QTest::addRow("linha repetida") << "1/4/101/1 2/4/101/0 1/4/101/3" << "" << "";
    // Lot 2 has no kind-1 line, so the whole call fails and the first line's write is undone too.
    QTest::addRow("linha que não existe no meio") << "1/4/101/3 2/1/0/1 1/1/0/2"
                                                 << "Lote(2) não encontrado no Volume(1): recarregue o item." << "";
    // Lot 1 has no line at address 102.
    QTest::addRow("outro endereço no fim") << "1/4/101/3 2/4/101/2 1/4/102/2"
                                          << "Lote(1) não encontrado no Volume(1): recarregue o item." << "";
    // A negative quantity on a middle line fails the whole call.
    QTest::addRow("quantidade negativa no meio") << "1/4/101/3 2/4/101/-1 1/1/0/2"
                                                << TSaidaVolume::MsgQuantidadeSeparacao << "";
    // The database refuses the update of lot 2's line.
    QTest::addRow("banco recusa a segunda linha") << "1/4/101/3 2/4/101/2 1/1/0/2" << MsgAtualizacaoRecusada
                                                  << "tbSaidaVolumeLote|NEW.cdLote = 2";
    // The database refuses the update of the kind-1 reservation.
    QTest::addRow("banco recusa a reserva da terceira") << "1/4/101/3 2/4/101/2 1/1/0/1" << MsgAtualizacaoRecusada
                                                        << "tbEstoqueReserva|NEW.cdEstoqueTipo = 1";
}

void tst_separacao::lotesNumaChamadaComoUmAUm()
{
    QFETCH(QString, linhas);
    QFETCH(QString, erro);
    QFETCH(QString, recusa);
    QList<TLoteSeparado> lotes;
    for (const QString &l : linhas.split(QLatin1Char(' '))) {
        const QStringList c = l.split(QLatin1Char('/'));
        lotes.append({c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toLongLong()});
    }
    // Three lot lines of volume 1; the second lot kept a reservation of 0,
    // and so did an address of no line; another reason's and another
    // volume's reservations are not the volume's to touch.
    auto estado = [] {
        return lotesVolume(1)
            + LinhasConsulta(QStringLiteral("select cdRegistro, cdReservaMotivo, cdLote, cdEstoqueTipo, "
                                            "COALESCE(cdEndereco, 0), qtReservada from tbEstoqueReserva "
                                            "order by 1, 2, 3, 4, 5, 6"));
    };
    QStringList depois;
    // Runs with porPartes set on the TdmSeparacao module, then cleared, each on a fresh database.
    // The first run's end state is kept to compare with the second's.
    for (bool porPartes : {true, false}) {
        novoBancoComTresLotes();
        // Set before the refusal and the write, so it governs this run's RegistrarSeparacaoLotes.
        Modulo<TdmSeparacao>().porPartes = porPartes;
        if (!recusa.isEmpty())
            m_banco->recusarAtualizacao(recusa.section(QLatin1Char('|'), 0, 0), recusa.section(QLatin1Char('|'), 1));
        const QStringList antes = estado();
        TSeparacao s;
        s.setCdVolume(1);
        // Every call must give the row's exact error, with an empty text for success.
        QCOMPARE(MensagemDeErro([&] { EmTransacaoPropria([&] { s.RegistrarSeparacaoLotes(lotes); }); }), erro);
        if (!erro.isEmpty())
            QCOMPARE(estado(), antes);
        else
            QVERIFY(estado() != antes);
        // PostgreSQL's one statement leaves what the lines one by one leave
        // (on SQLite both runs write them one by one).
        if (porPartes)
            depois = estado();
        else
            QCOMPARE(estado(), depois);
    }
    // Trace of "três linhas": lot 1 at 101 goes from 4 to 3 served and reserved, lot 2 goes to 2
    // served, and the waiting line keeps 2. Reason 2's 5 and volume 2's 0 are untouched, and the 0
    // at 102 is gone.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("três linhas")) {
        // The second lot's reservation of 0 went with the first line's pass.
        QCOMPARE(depois, QStringList({"1|1|0|2|2", "1|4|101|4|3", "2|4|101|3|2", "1|1|1|1|0|2", "1|1|1|4|101|3",
                                      "1|2|1|4|101|5", "2|1|2|4|101|0"}));
    }
}

// Restarting picking undoes the binding, the work list, the item and the lot writes, and frees the
// tied box. It puts every lot line back to its requested units and reserves each again at its own
// place.
void tst_separacao::cancelarSeparacaoRestauraLinhasEReservas()
{
    // Three lot lines: lot 1 at 101 (kind 4, 4 units), lot 2 as kind 1 (3 units) and lot 1 as kind
    // 2 (2 units), each with its reservation.
    SaidaTeste::criarVolume(*m_banco, 1, 9001, 1, 3);
    SaidaTeste::produtoVolume(*m_banco, 1, 1001, 9, 9);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 4, 101, 4, 4);
    SaidaTeste::loteVolume(*m_banco, 1, 2, 1, 0, 3, 3);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 2, 0, 2, 2);
    CatalogoTeste::reserva(*m_banco, 4, 101, 1, 4, 1, 1);
    CatalogoTeste::reserva(*m_banco, 1, 0, 2, 3, 1, 1);
    CatalogoTeste::reserva(*m_banco, 2, 0, 1, 2, 1, 1);
    // Automatic conference is on, and sector 1 is set to confer, so binding ties box 50 (status
    // 2).
    F::parametro(*m_banco, 2, QStringLiteral("Ativar Conferência Automática"), QStringLiteral("1"));
    m_banco->executar(QStringLiteral("update tbEnderecoSetor set SeparacaoConf = 1 where cdEnderecoSetor = 1"));

    auto s = vinculo(50, 1, 2);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = 50")), 2);
    TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    // User 2 writes an item of 5 with conference.
    volume->SalvaItemSeparacao(1001, 5, 2, true);
    // Only the kind-4 line is written, with 4. Both lines with no address are written as 0, so
    // their reservations go and only one is left.
    for (auto [tipo, endereco, lote] : {std::tuple{4, 101, 1}, std::tuple{1, 0, 2}, std::tuple{2, 0, 1}})
        s->RegistrarSeparacaoLote(lote, tipo, endereco, tipo == 4 ? 4 : 0);
    QCOMPARE(reservas(1).size(), 1);

    // The restart.
    volume->CancelarSeparacao();
    // The binding and the work list are gone, box 50 is back to status 1, and the volume is still
    // in status 3.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoVolumePrd")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdCaixaStatus from tbCaixa where cdCaixa = 50")), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 1")), 3);
    // The product line is back to 9 of 9, with nothing picked, nothing cut and no picker.
    QCOMPARE(LinhasConsulta(QStringLiteral("select qtSolicitada, qtAtendida, Separado, QtCorte, COALESCE(CdUsuario, -1) "
                                   "from tbSaidaVolumeProduto")),
             QStringList(QStringLiteral("9|9|0|0|-1")));
    // Every lot line serves its requested units again.
    QCOMPARE(lotesVolume(1), QStringList({QStringLiteral("1|2|0|2|2"), QStringLiteral("1|4|101|4|4"),
                                          QStringLiteral("2|1|0|3|3")}));
    // Each lot line reserves again at its own place.
    QCOMPARE(reservas(1), QStringList({QStringLiteral("2|0|1|2|1"), QStringLiteral("4|101|1|4|1"),
                                       QStringLiteral("1|0|2|3|1")}));
    // All three reservations made again carry user 2, who is both the box's picker and the writer
    // of the item.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdUsuario = 2")), 3);
}

// Restart is refused outside picking, and the reservation stays.
void tst_separacao::cancelarSeparacaoSoEmSeparacao()
{
    // The volume is already in status 4.
    F::volume(*m_banco, 1, 1, 4, {{1001, 5, 1}});
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    QCOMPARE(MensagemDeErro([&] { volume->CancelarSeparacao(); }),
             QStringLiteral("Operação não permitida!\rO Volume 1 está com status Separado."));
    // Still 5 units of lot 1 reserved at 101.
    QCOMPARE(reservas(1), QStringList(QStringLiteral("4|101|1|5|1")));
}

// The picking screen read the order for its client: once the volume is
// picked, the order it shows is the order as it now stands.
void tst_separacao::fecharVolumeMostraOPedidoComoFicou()
{
    using S = TSaidaVolumeStatus;
    // A volume in status 3 of order 9001, whose status starts at 2.
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    QCOMPARE(volume->Saida()->Status().Codigo(), 2);
    // Moves the volume to Separado for user 1, allowed only from EmSeparacao.
    volume->AlterarStatus(S::Separado, historico(), {S::EmSeparacao});
    QCOMPARE(volume->Status()->Codigo(), S::Separado);
    // The volume's order now reads status 3, whose name is taken from tbSaidaStatus.
    QCOMPARE(volume->Saida()->Status().Codigo(), 3);
    QCOMPARE(volume->Saida()->Status().Nome(),
             m_banco->escalar(QStringLiteral("select nmSaidaStatus from tbSaidaStatus where cdSaidaStatus = 3")).toString());
    // The client comes from the fixture's order 9001.
    QCOMPARE(volume->Saida()->Cliente().Nome(), QStringLiteral("Farmácia Central"));
    // One volume history row: status 4, user 1.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico")),
             QStringList{"1|4|1"});
    // One general history row from historico(): function 30, record 1, station "COLETOR-TESTE",
    // with the new status's name as the note.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdUsuario, cdFuncao, cdRegistro, Observacao, Estacao from tbHistorico")),
             QStringList{QStringLiteral("1|30|1|%1|COLETOR-TESTE")
                             .arg(m_banco->escalar(QStringLiteral(
                                 "select nmVolumeStatus from tbSaidaVolumeStatus where cdVolumeStatus = 4")).toString())});
}

void tst_separacao::volumeExtraVazioRecusado()
{
    // Volume 1 with 5 units of 1001 and 4 of 1003.
    F::volume(*m_banco, 1, 1, 3, {{1001, 5, 1}, {1003, 4, 1}});
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    // Picked as 0: nothing in the box.
    volume->SalvaItemSeparacao(1001, 0, 1, true);
    QCOMPARE(MensagemDeErro([&] { volume->CriarVolumeExtraColetor(historico()); }),
             QStringLiteral("Operação inválida! Não é permitida a criação de volumes vazios."));
    // No volume was created.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume")), 1);
}

void tst_separacao::volumeExtraLevaCortesEPendentes()
{
    // 10 units of 1001, 4 of 1003, and 24 of 1004 in packs of 12.
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}, {1003, 4, 1}, {1004, 24, 12}});
    // With volume 40, number 2, already in the order, the extra volume below is created as 41,
    // number 3.
    SaidaTeste::criarVolume(*m_banco, 40, 9001, 2, 4);
    auto s = vinculo(50, 1, 1);
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    // 1001: 7 of 10 picked (3 cut); 1004: 1 of 2 packs (12 cut); 1003 not yet.
    volume->SalvaItemSeparacao(1001, 7, 1, true);
    s->RegistrarSeparacaoLote(1, 4, 101, 7);
    // One pack of 1004: 12 of 24 units, which leaves a cut of 12.
    volume->SalvaItemSeparacao(1004, 1, 1, true);
    s->RegistrarSeparacaoLote(5, 4, 104, 12);

    // The extra volume's code comes back as text.
    const QString novo = volume->CriarVolumeExtraColetor(historico());
    QCOMPARE(novo, QStringLiteral("41"));
    // The extra volume belongs to order 9001, has number 3, box type 1 and status 3.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus from tbSaidaVolume where cdVolume = 41")),
             QStringList(QStringLiteral("9001|3|1|3")));
    // The extra volume takes 1001's cut of 3, all 4 of the unpicked 1003, and 1004's cut of 12 in
    // packs of 12. None of its lines has a picker.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, qtSolicitada, qtAtendida, qtEmbalagem, COALESCE(CdUsuario, 0) "
                                   "from tbSaidaVolumeProduto where cdVolume = 41 order by cdProduto")),
             QStringList({QStringLiteral("1001|3|3|1|0"), QStringLiteral("1003|4|4|1|0"),
                          QStringLiteral("1004|12|12|12|0")}));
    // Volume 1's cuts go back to 0, and its 1003 line moves entirely to volume 41.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, QtCorte from tbSaidaVolumeProduto where cdVolume = 1 order by cdProduto")),
             QStringList({QStringLiteral("1001|0"), QStringLiteral("1004|0")}));
    // Volume 1 keeps only its picked lots: 7 of lot 1 and 12 of lot 5.
    QCOMPARE(lotesVolume(1), QStringList({QStringLiteral("1|4|101|7|7"), QStringLiteral("5|4|104|12|12")}));
    // The new volume's lots are the old lines' rest: 10 − 7 = 3 of lot 1, 4 of lot 4, and 24 − 12
    // = 12 of lot 5.
    QCOMPARE(lotesVolume(41), QStringList({QStringLiteral("1|4|101|3|3"), QStringLiteral("4|4|102|4|4"),
                                           QStringLiteral("5|4|104|12|12")}));
    // Reservations are split the same way between the two volumes.
    QCOMPARE(reservas(1), QStringList({QStringLiteral("4|101|1|7|1"), QStringLiteral("4|104|5|12|1")}));
    QCOMPARE(reservas(41), QStringList({QStringLiteral("4|101|1|3|1"), QStringLiteral("4|102|4|4|1"),
                                        QStringLiteral("4|104|5|12|1")}));
    // The new volume has its history row in picking.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdVolume = 41 "
                                              "and cdVolumeStatus = 3")), 1);
    // A second extra volume would take nothing: refused.
    QCOMPARE(MensagemDeErro([&] { volume->CriarVolumeExtraColetor(historico()); }),
             QStringLiteral("Operação inválida! Não é permitida a criação de volumes vazios."));
    // Volumes 1, 40 and 41.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume")), 3);
}

void tst_separacao::ajusteDeLoteMantemTipoDasLinhas()
{
    // Product 1001 has 24 units in packs of 12: 12 of lot 1 in the waiting area (kind 1) and 12 of
    // lot 2 at 101. Product 1003 has 4 units of lot 4 at 102.
    SaidaTeste::criarVolume(*m_banco, 1, 9001, 1, 3);
    SaidaTeste::produtoVolume(*m_banco, 1, 1001, 24, 24, 12);
    SaidaTeste::produtoVolume(*m_banco, 1, 1003, 4, 4);
    SaidaTeste::loteVolume(*m_banco, 1, 1, 1, 0, 12, 12);
    SaidaTeste::loteVolume(*m_banco, 1, 2, 4, 101, 12, 12);
    SaidaTeste::loteVolume(*m_banco, 1, 4, 4, 102, 4, 4);
    CatalogoTeste::reserva(*m_banco, 1, 0, 1, 12, 1, 1);
    CatalogoTeste::reserva(*m_banco, 4, 101, 2, 12, 1, 1);
    CatalogoTeste::reserva(*m_banco, 4, 102, 4, 4, 1, 1);

    // The waiting-area line kept with less, the address line replaced by
    // the other lot at the item's address.
    const QList<TLoteAjuste> novos{{1, 1001, 1, 1, 0, 12}, {1, 1001, 2, 4, 101, 12}};
    // Adjusted by user 2.
    TSaidaVolume::SalvaAjusteLoteColetor(novos, 2);
    // Product 1001's lines keep their kinds and units, and 1003's line is unchanged.
    QCOMPARE(lotesVolume(1), QStringList({QStringLiteral("1|1|0|12|12"), QStringLiteral("2|4|101|12|12"),
                                          QStringLiteral("4|4|102|4|4")}));
    QCOMPARE(reservas(1), QStringList({QStringLiteral("1|0|1|12|1"), QStringLiteral("4|101|2|12|1"),
                                       QStringLiteral("4|102|4|4|1")}));
    // Only the two adjusted reservations carry user 2; the one for 1003 keeps its user.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdUsuario = 2")), 2);

    // A failing row leaves nothing half-written.
    const QList<TLoteAjuste> ruins{{1, 1001, 1, 4, 101, 24}, {1, 1001, 999, 4, 101, 0}};
    // Only the presence of an error is checked, not its text.
    QVERIFY(!MensagemDeErro([&] { TSaidaVolume::SalvaAjusteLoteColetor(ruins, 2); }).isEmpty());
    // The lot lines and reservations still number 3.
    QCOMPARE(lotesVolume(1).size(), 3);
    QCOMPARE(reservas(1).size(), 3);
}

void tst_separacao::doisTerminaisMesmoVolumeOuCaixa_data()
{
    QTest::addColumn<bool>("mesmoVolume");
    QTest::addRow("um volume, duas caixas") << true;
    QTest::addRow("uma caixa, dois volumes") << false;
}

// Two terminals bind at once. Either two boxes are bound to one volume, or one box to two volumes,
// and exactly one binding wins. The race runs five times.
void tst_separacao::doisTerminaisMesmoVolumeOuCaixa()
{
    QFETCH(bool, mesmoVolume);
    F::volume(*m_banco, 1, 1, 2, {{1001, 10, 1}});
    F::volume(*m_banco, 2, 2, 2, {{1003, 10, 1}});
    for (int rodada = 0; rodada < 5; ++rodada) {
        // Each round starts with no bindings.
        m_banco->executar(QStringLiteral("delete from TbSeparacaoCaixa"));
        // Runs the lambda on 2 terminals with the database's configuration. It gives back one text
        // per terminal, empty for a success.
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
            // Terminal t is picker 1 + t. It binds box 50 + t to volume 1, or box 50 to volume 1 +
            // t.
            vinculo(mesmoVolume ? 50 + t : 50, mesmoVolume ? 1 : 1 + t, 1 + t);
        });
        // Exactly one terminal succeeded.
        QCOMPARE(r.count(QString()), 1);
        // Takes the first non-empty text: the refused terminal's message.
        const QString recusa = r.value(r.indexOf(QRegularExpression(QStringLiteral(".+"))));
        // The winner may be box 50 or 51, so only the common prefix "(5" is checked.
        if (mesmoVolume)
            QVERIFY2(recusa.startsWith(QStringLiteral("Volume já vinculado à caixa (5")), qPrintable(recusa));
        else
            QCOMPARE(recusa, QStringLiteral("Caixa(50) não pode ser usada!!!"));
        // Only the winner's binding row exists.
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa")), 1);
    }
}

// A box left for later (picker 0) is taken by the picker who resumes it;
// another picker is refused while he holds it; the same picker on another
// terminal takes it over, and the first terminal then writes nothing.
void tst_separacao::caixaRetomadaFicaComQuemAAssume()
{
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    // Box 50 is bound for picker 1 and then left (picker 0).
    auto deixada = vinculo(50, 1, 1);
    deixada->setCdUsuario(0);
    deixada->Salvar();
    TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));

    // Picker 1 takes the left box, and the binding records possession 1.
    auto a = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    a->Assumir(1);
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdUsuario, NrPosse from TbSeparacaoCaixa")), QStringList{"1|1"});
    auto b = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    // Picker 2 is refused while picker 1 holds it.
    QCOMPARE(MensagemDeErro([&] { b->Assumir(2); }), QStringLiteral("Caixa(50) em uso pelo Operador: 1"));
    QVERIFY(a->EmPosse());

    auto c = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
    // The same picker on another terminal takes the box over, and the first object loses
    // possession.
    c->Assumir(1);
    QVERIFY(!a->EmPosse());
    const QStringList antes = estadoDoItem();
    // An item from the first terminal is refused with the holder's message, and writes nothing.
    QCOMPARE(MensagemDeErro([&] { item(*a, *volume, 7); }), QStringLiteral("Caixa(50) em uso pelo Operador: 1"));
    QCOMPARE(estadoDoItem(), antes);
    // Nor does the first terminal leave the box for the one holding it.
    a->setCdUsuario(0);
    QCOMPARE(MensagemDeErro([&] { a->Salvar(); }), QStringLiteral("Caixa(50) em uso pelo Operador: 1"));
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdUsuario from TbSeparacaoCaixa")), QStringList{"1"});

    // The holder's item goes through: 7 picked by user 1.
    item(*c, *volume, 7);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, CdUsuario from tbSaidaVolumeProduto")), QStringList{"7|1"});
    // Finished, it is nobody's to take.
    c->setStatus(TSeparacao::Finalizada);
    c->Salvar();
    QCOMPARE(MensagemDeErro([&] { b->Assumir(2); }),
             QStringLiteral("Separação da Caixa(50) não encontrada: o volume foi reiniciado."));
}

// Each change another terminal could make between loading and writing, with the message the item
// then gives.
void tst_separacao::itemRecusadoQuandoOVolumeMudou_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("erro");
    // A restart drops the binding, so the binding is no longer found.
    QTest::addRow("reiniciado em outro coletor")
        << "reiniciar" << "Separação da Caixa(50) não encontrada: o volume foi reiniciado.";
    // Status 11 is named "Cancelado".
    QTest::addRow("cancelado") << "cancelar" << "Operação não permitida!\rO Volume 1 está com status Cancelado.";
    // Status 6 is named "Conferido".
    QTest::addRow("finalizado") << "finalizar" << "Operação não permitida!\rO Volume 1 está com status Conferido.";
    // The adjustment leaves no line of lot 1 at 101, which the item writes to.
    QTest::addRow("lotes trocados") << "lotes" << "Lote(1) não encontrado no Volume(1): recarregue o item.";
    // Without its work list, the item gives the same message as after a restart.
    QTest::addRow("lista refeita") << "lista" << "Separação da Caixa(50) não encontrada: o volume foi reiniciado.";
}

// Every item write checks the volume's status, the binding's claim and the
// rows it touches: when any changed, the whole item fails and nothing of it
// stays.
void tst_separacao::itemRecusadoQuandoOVolumeMudou()
{
    QFETCH(QString, mudanca);
    QFETCH(QString, erro);
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    auto s = vinculo(50, 1, 1);
    TSaidaVolume::GetSeparacaoVolumePrd(1, true);
    auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
    if (mudanca == QLatin1String("reiniciar"))
        TSaidaVolume::PegarVolume(QStringLiteral("1"))->CancelarSeparacao();
    else if (mudanca == QLatin1String("cancelar"))
        m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 1"));
    else if (mudanca == QLatin1String("finalizar"))
        m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 6 where cdVolume = 1"));
    else if (mudanca == QLatin1String("lotes"))
        TSaidaVolume::SalvaAjusteLoteColetor({{1, 1001, 2, 4, 101, 10}}, 2);
    else
        m_banco->executar(QStringLiteral("delete from TbSeparacaoVolumePrd"));
    // The snapshot is taken after the change, so it holds what the refused item must leave.
    const QStringList antes = estadoDoItem();
    QCOMPARE(MensagemDeErro([&] { item(*s, *volume, 7); }), erro);
    QCOMPARE(estadoDoItem(), antes);
}

// A lot adjustment is refused in each of these statuses, and the message uses the status's name.
void tst_separacao::ajusteDeLoteSoEmSeparacao_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("nome");
    QTest::addRow("separado") << 4 << "Separado";
    QTest::addRow("conferido") << 6 << "Conferido";
    QTest::addRow("em expedição") << 7 << "Em Expedição";
    QTest::addRow("cancelado") << 11 << "Cancelado";
}

void tst_separacao::ajusteDeLoteSoEmSeparacao()
{
    QFETCH(int, status);
    QFETCH(QString, nome);
    // The volume is created directly in the row's status.
    F::volume(*m_banco, 1, 1, status, {{1001, 10, 1}});
    const QStringList lotes = lotesVolume(1);
    const QStringList reservadas = reservas(1);
    // The refusal's text ends with the status's name and a period.
    QCOMPARE(MensagemDeErro([] { TSaidaVolume::SalvaAjusteLoteColetor({{1, 1001, 2, 4, 101, 10}}, 2); }),
             QStringLiteral("Operação não permitida!\rO Volume 1 está com status ") + nome + QLatin1Char('.'));
    // Lot lines and reservations are unchanged.
    QCOMPARE(lotesVolume(1), lotes);
    QCOMPARE(reservas(1), reservadas);
}

// Two pickers resume the same box at the same moment, 20 times: one holds
// it, the other is told who does.
void tst_separacao::doisTerminaisRetomamAMesmaCaixa()
{
    // SQLite serialises writers, so the race needs two open connections and runs only on
    // PostgreSQL.
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
    auto s = vinculo(50, 1, 1);
    for (int rodada = 0; rodada < 20; ++rodada) {
        // Each round starts with the box left (picker 0).
        m_banco->executar(QStringLiteral("update TbSeparacaoCaixa set CdUsuario = 0"));
        // Both terminals load the binding before either claims it, so each claims from the same
        // stale state.
        std::barrier<> juntos(2);
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
            auto meu = TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 0);
            juntos.arrive_and_wait();
            // Terminal t claims as picker 1 + t.
            meu->Assumir(1 + t);
        });
        // Exactly one claim succeeded.
        QCOMPARE(r.count(QString()), 1);
        const int dono = static_cast<int>(inteiro(*m_banco, QStringLiteral("select CdUsuario from TbSeparacaoCaixa")));
        // The holder is picker 1 when terminal 0 succeeded, otherwise picker 2.
        QCOMPARE(dono, r.at(0).isEmpty() ? 1 : 2);
        // The loser's message names the holder.
        QCOMPARE(r.at(dono == 1 ? 1 : 0), QStringLiteral("Caixa(50) em uso pelo Operador: %1").arg(dono));
    }
}

// The holder finishes an item while the volume is restarted on another
// terminal, 20 times: the restart either comes after the item (and undoes
// it) or before (and the item writes nothing); never an item in the
// restarted volume.
void tst_separacao::itemEnquantoOutroReinicia()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    for (int rodada = 0; rodada < 20; ++rodada) {
        // Rows from the previous round are cleared, the dependent tables before tbSaidaVolume, and
        // the volume is rebuilt.
        m_banco->executar(QStringLiteral("delete from tbEstoqueReserva"));
        m_banco->executar(QStringLiteral("delete from TbSeparacaoVolumePrd"));
        m_banco->executar(QStringLiteral("delete from TbSeparacaoCaixa"));
        m_banco->executar(QStringLiteral("delete from tbSaidaVolumeErroSeparacao"));
        m_banco->executar(QStringLiteral("delete from tbSaidaVolumeLote"));
        m_banco->executar(QStringLiteral("delete from tbSaidaVolumeProduto"));
        m_banco->executar(QStringLiteral("delete from tbSaidaVolumeHistorico"));
        m_banco->executar(QStringLiteral("delete from tbSaidaVolume"));
        F::volume(*m_banco, 1, 1, 3, {{1001, 10, 1}});
        // A new binding and work list for each round.
        auto s = vinculo(50, 1, 1);
        TSaidaVolume::GetSeparacaoVolumePrd(1, true);
        std::barrier<> juntos(2);
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
            // Each terminal loads the volume before the barrier, so both work from the same state.
            auto volume = TSaidaVolume::PegarVolume(QStringLiteral("1"));
            juntos.arrive_and_wait();
            // Terminal 0 writes an item of 7 of 10, while terminal 1 restarts.
            if (t == 0)
                item(*s, *volume, 7);
            else
                volume->CancelarSeparacao();
        });
        // The restart never fails.
        QCOMPARE(r.at(1), QString());
        // The item either succeeds or gets the restart message for box 50.
        QVERIFY2(r.at(0).isEmpty() || r.at(0) == TSeparacao::MsgReiniciada(50), qPrintable(r.at(0)));
        // Whatever the order, the volume is as a restart leaves it.
        QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, qtAtendida, QtCorte, COALESCE(CdUsuario, -1) "
                                               "from tbSaidaVolumeProduto")),
                 QStringList{"0|10|0|-1"});
        QCOMPARE(lotesVolume(1), QStringList{"1|4|101|10|10"});
        QCOMPARE(reservas(1), QStringList{"4|101|1|10|1"});
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa")), 0);
        // The shortfall row stays only for an item that was written.
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao")),
                 r.at(0).isEmpty() ? 1 : 0);
    }
}

// Extra volumes and picking-error rows made on several terminals at once,
// 20 times: every code once, none lost.
void tst_separacao::contadoresEntreTerminais()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    // 3 terminals × 20 rounds = 60 volumes, codes 100 to 159, numbers 1 to 60.
    constexpr int Terminais = 3;
    constexpr int Rodadas = 20;
    // Each terminal its own volume per round: 1001 picked 7 of 10 (3 cut).
    for (int i = 0; i < Terminais * Rodadas; ++i)
        F::volume(*m_banco, 100 + i, 1 + i, 3, {{1001, 10, 1}});
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        std::barrier<> juntos(Terminais);
        const QStringList r = EmTerminais(m_banco->config(), Terminais, [&](int t) {
            // Terminal t in round r takes volume 100 + 3r + t. For example, round 2, terminal 1
            // takes volume 107, so no two terminals share a volume.
            auto volume = TSaidaVolume::PegarVolume(QString::number(100 + rodada * Terminais + t));
            juntos.arrive_and_wait();
            // A failure still meets the others at the next step.
            QString erro;
            try {
                // Item writes for user 1 + t start together, so the error-row codes are handed out
                // concurrently.
                EmTransacaoPropria([&] { volume->SalvaItemSeparacao(1001, 7, 1 + t, true); });
            } catch (const EColetor &e) {
                erro = e.mensagem();
            }
            juntos.arrive_and_wait();
            if (!erro.isEmpty())
                throw EColetor(erro);
            // Extra volumes, each taking its volume's cut of 3, are also made by all terminals at
            // roughly the same moment.
            volume->CriarVolumeExtraColetor(historico(1 + t));
        });
        // Every terminal succeeded in every round.
        QCOMPARE(r, QStringList(Terminais, QString()));
    }
    const int n = Terminais * Rodadas;
    // 60 error rows with distinct codes and a maximum of 60, so the codes are 1 to 60 with none
    // lost.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao")), n);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(distinct cdErroSeparacao) from tbSaidaVolumeErroSeparacao")), n);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select max(cdErroSeparacao) from tbSaidaVolumeErroSeparacao")), n);
    // One extra volume per picked volume, each with the cut and its own
    // number in the order.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume")), 2 * n);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(distinct nrVolume) from tbSaidaVolume")), 2 * n);
    // The extra volumes take codes from 160 on, each with the cut of 3 requested.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeProduto where cdVolume >= 100 + %1 "
                                              "and qtSolicitada = 3").arg(n)),
             n);
}

// What the README tells the picker to scan.
void tst_separacao::demo()
{
    // The demo data gets a fresh, empty database rather than the fixture's warehouse.
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    // The demo load returns the scripts it ran, and the picking script must be among them.
    QVERIFY(CarregarDemo(m_banco->sessao()).contains(QStringLiteral("demo/0014_separacao.sql")));
    // One text per list line: address, product, requested quantity and whether the line confers.
    auto lista = [](qint64 volume) {
        const TDataPacket p = TSaidaVolume::GetSeparacaoVolumePrd(volume, true);
        QStringList r;
        for (int i = 0; i < p.quantidade(); ++i)
            r.append(p.texto(i, u"NmEndereco") + QLatin1Char('|') + p.texto(i, u"CdProduto") + QLatin1Char('|')
                     + p.texto(i, u"QtSolicitada") + QLatin1Char('|') + p.texto(i, u"SeparacaoConf"));
        return r;
    };
    // Volume 700001 lists 2 packs of 12 at the first address, then 9 units.
    QCOMPARE(lista(700001), QStringList({QStringLiteral("01010101|1001|2 Cx(12)|0"), QStringLiteral("01010103|1003|9 Un|0")}));
    // Volume 700002 has 30 units that are not whole packs, so they are listed as units.
    QCOMPARE(lista(700002), QStringList(QStringLiteral("01010101|1001|30 Un|0")));
    QCOMPARE(lista(700004).size(), 4);
    // Volume 700004 has four lines, and its first is 2 packs of 6 that confer while picking.
    QVERIFY(lista(700004).first().endsWith(QStringLiteral("|2 Cx(6)|1")));
    // Controlled products: each unit's lot is scanned.
    const TDataPacket controlados = TSaidaVolume::GetSeparacaoVolumePrd(700003, true);
    QCOMPARE(controlados.quantidade(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(controlados.inteiro(i, u"ControlSNGPC") == 1 && controlados.inteiro(i, u"BeepLoteSNGPC") == 1);
    // Box 100101 was left on 700005 after its first address; 100102 is taken.
    auto deixada = TSeparacao::GetCaixaStatus(100101, QStringLiteral("0"), 0);
    QCOMPARE(deixada->CdVolume(), 700005LL);
    QCOMPARE(deixada->CdUsuario(), 0);
    // Box 100001 asked about volume 700010 gives 100102, the box that volume is already bound to.
    QCOMPARE(TSeparacao::GetVolumeCxa(100001, 700010), 100102LL);
    const TDataPacket retomada = TSaidaVolume::GetSeparacaoVolumePrd(700005, true);
    // Volume 700005's first line is already picked; its second is not.
    QCOMPARE(retomada.inteiro(0, u"ItemSeparado"), 1);
    QCOMPARE(retomada.inteiro(1, u"ItemSeparado"), 0);
    // Each of these volumes has a status on record.
    for (qint64 v : {700006, 700007, 700008, 700009, 700011})
        QVERIFY(TSaidaVolume::GetVolumeStatus(v)->Codigo() > 0);
}

// Builds main with a QCoreApplication and no GUI, then runs every slot of tst_separacao.
QTEST_GUILESS_MAIN(tst_separacao)
#include "tst_separacao.moc"
