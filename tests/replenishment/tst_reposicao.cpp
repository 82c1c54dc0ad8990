/*
 * Qt Test suite for TReposicao, the replenishment list model, run against a fresh TBancoTeste per
 * test, mostly filled by montar. Tests read a list through PegarReposicao, drive InserirLote,
 * FinalizarColeta, Assumir, BlockReposicao and TransferirParaPicking, then check the tables
 * directly with SQL. MensagemDeErro turns a failure into its message, and an empty string means
 * the call succeeded; expected texts are compared exactly. Concurrency cases use a second session,
 * or EmTerminais with the connection config, and count how many terminals succeeded. initTestCase
 * sets the Brazilian Portuguese locale that the number formatting in messages depends on.
 */
#include "erros.h"
#include "fixturareposicao.h"

#include "demo.h"
#include "dmprincipal.h"
#include "historico.h"
#include "reposicao.h"
#include "transacao.h"

#include "erroteste.h"

#include <QLocale>
#include <QTest>
#include <QThread>

#include <functional>

using namespace FixturaReposicao;

namespace {

std::unique_ptr<TReposicao> lista(int codigo)
{
    // Passes the code as text, the same path the screen uses; an unknown code makes PegarReposicao
    // fail rather than return empty.
    return TReposicao::PegarReposicao(QString::number(codigo));
}

// The lot rows of a list as "lot|kind|origin|destination|quantity"; a null
// origin reads as empty.
QStringList lotes(int codigo)
{
    // The order by cdReposicaoLote keeps rows in recording order, and each field's position in the
    // select decides its place in the joined text.
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdLote, cdEstoqueTipoOrigem, cdEnderecoOrigem, cdEnderecoDestino, qtReposta from tbReposicaoLote "
        "where cdReposicao = :c order by cdReposicaoLote"), {codigo});
    QStringList r;
    for (const QVariantList &l : p.linhas()) {
        QStringList v;
        for (const QVariant &c : l)
            v.append(EhNulo(c) ? QString() : QString::number(c.toLongLong()));
        r.append(v.join(QLatin1Char('|')));
    }
    return r;
}

// Nothing of a recording: no lot row, no reservation, no collected units.
void semGravacao(TBancoTeste &banco)
{
    // These counts span every list in the database, so they hold only where nothing has been
    // recorded since montar.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdEstoqueTipo = 7")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(sum(QtAtendida), 0) from tbReposicaoColeta")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(sum(qtAtendida), 0) from tbReposicaoProduto")), 0);
}

} // namespace

class tst_reposicao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // Set before any test, because the availability messages format numbers with the locale's
        // group separator.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void pegarReposicao_data();
    void pegarReposicao();
    void tipoEStatusAoLer();
    void listarReposicao();
    void rota();
    void itensDaLista();
    void gravarDuasVezes_data();
    void gravarDuasVezes();
    void gravarListaManual();
    void disponivelPorOrigem_data();
    void disponivelPorOrigem();
    void quantidadeZeroRecusada();
    void quantidadeRecusadaNadaGravado_data();
    void quantidadeRecusadaNadaGravado();
    void mensagemIndisponivelEscrita();
    void gravarExigeListaAberta_data();
    void gravarExigeListaAberta();
    void finalizar_data();
    void finalizar();
    void finalizarSemHistoricoNadaFica();
    void codigoDeLoteDepoisDoMaior();
    void assumir_data();
    void assumir();
    void posicaoSoDoDono();
    void reservasParaTransferencia();
    void transferirDivideAsOrigens();
    void transferirAcimaDaReservaNadaMove();
    void duasSessoesMesmaLista();
    void ultimasUnidadesEntreTerminais();
    void mesmaReservaEntreTerminais();
    void demo();
};

void tst_reposicao::pegarReposicao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("erro");
    QTest::newRow("existe") << "1" << QString();
    // Surrounding spaces are accepted; "1A" and the empty string fail as invalid before any
    // lookup; 77 parses but has no row.
    QTest::newRow("com espacos") << " 1 " << QString();
    QTest::newRow("texto") << "1A" << "Código da Reposição inválido!";
    QTest::newRow("vazio") << "" << "Código da Reposição inválido!";
    QTest::newRow("nao existe") << "77" << "Código da Reposição não encontrado!";
}

void tst_reposicao::pegarReposicao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    std::unique_ptr<TReposicao> r;
    // r is assigned only inside the lambda; after an error it stays null, so the return below
    // comes before any dereference.
    QCOMPARE(MensagemDeErro([&] { r = TReposicao::PegarReposicao(codigo); }), erro);
    if (!erro.isEmpty())
        return;
    QCOMPARE(r->Codigo(), 1);
    QCOMPARE(r->CodigoStatus(), 1);
    QCOMPARE(r->CdUsuario(), 0);
    QVERIFY(r->TipoColeta() == TTipoColeta::Coletor);
    QCOMPARE(r->DtSaida().date(), QDate(2026, 12, 14));
}

void tst_reposicao::tipoEStatusAoLer()
{
    TBancoTeste banco;
    montar(banco);
    // Status 4 and tipoColeta 0: the object must read them as the Cancelada status and a manual
    // list.
    criarLista(banco, 2, 4, 0);
    auto r = lista(2);
    QVERIFY(r->TipoColeta() == TTipoColeta::Manual);
    QCOMPARE(r->Status()->Nome(), QStringLiteral("Cancelada"));
    QCOMPARE(r->Tipo()->Nome(), QStringLiteral("Saída"));
    auto s = TReposicaoStatus::PegarStatus(2);
    // setStatus takes ownership of the new status object, and CodigoStatus follows it; only the
    // object is checked here, not the stored row.
    r->setStatus(std::move(s));
    QCOMPARE(r->CodigoStatus(), 2);
    QCOMPARE(TReposicaoStatus::ListaStatus().quantidade(), 4);
    QCOMPARE(TReposicaoTipo::ListarTipos().quantidade(), 2);
    // No status has code 9, so PegarStatus returns an empty pointer instead of failing.
    QVERIFY(!TReposicaoStatus::PegarStatus(9));
}

void tst_reposicao::listarReposicao()
{
    TBancoTeste banco;
    montar(banco);
    // List 2 is started and manual; 3 and 4 are finished and cancelled and must not appear among
    // the open lists.
    criarLista(banco, 2, 2, 0);
    criarLista(banco, 3, 3);
    criarLista(banco, 4, 4);
    produtoLista(banco, 2, 1002, 10);
    coleta(banco, 2, 1002, 14, 3, 10);
    auto codigos = [](const TDataPacket &p) {
        QList<qlonglong> r;
        for (int i = 0; i < p.quantidade(); ++i)
            r.append(p.inteiro(i, u"cdReposicao"));
        return r;
    };
    const TDataPacket abertas = TReposicao::ListarReposicao(0);
    // ListarReposicao(0) gives the open lists, statuses 1 and 2, with the higher code first;
    // passing 3 filters to that status alone.
    QCOMPARE(codigos(abertas), (QList<qlonglong>{2, 1}));
    QCOMPARE(codigos(TReposicao::ListarReposicao(3)), QList<qlonglong>{3});
    // The first picking address's sector and the first origin by address.
    QCOMPARE(abertas.texto(1, u"Picking"), QStringLiteral("Geral"));
    // Row 1 is list 1, whose first origin by address is 01010201 (13 before 14); row 0 is list 2,
    // whose only route line is at pallet 14.
    QCOMPARE(abertas.texto(1, u"Pallet"), QStringLiteral("01010201"));
    QCOMPARE(abertas.texto(1, u"nmReposicaoStatus"), QStringLiteral("Aguardando"));
    QCOMPARE(abertas.inteiro(0, u"TipoColeta"), 0);
    QCOMPARE(abertas.texto(0, u"Pallet"), QStringLiteral("01010202"));
}

void tst_reposicao::rota()
{
    TBancoTeste banco;
    montar(banco);
    // Reservations that each origin's figure must take off, and some that
    // belong to other places.
    reservaColeta(banco, 1, 13, 4);                  // L1 at 01010201
    // A volume reservation (kind 4) at the pallet counts against that pallet's figure just as a
    // kind-7 one does.
    CatalogoTeste::reserva(banco, 4, 13, 2, 3);      // L2 at 01010201, a volume
    CatalogoTeste::reserva(banco, 1, 0, 2, 5);       // L2 waiting, a volume
    reservaColeta(banco, 2, 0, 6);                   // L2 waiting, an earlier collection
    CatalogoTeste::reserva(banco, 2, 0, 2, 100);     // cross-docking: not the waiting area
    const TDataPacket p = lista(1)->ListarRelPallet(true);
    QStringList linhas;
    for (int i = 0; i < p.quantidade(); ++i)
        linhas.append(QStringList{p.texto(i, u"EnderecoOrigem"), p.texto(i, u"nmLote"),
                                  QString::number(p.inteiro(i, u"qtSolicitada")), QString::number(p.inteiro(i, u"QtLote")),
                                  QString::number(p.inteiro(i, u"CdEndOrigem")), QString::number(p.inteiro(i, u"Ordem")),
                                  p.texto(i, u"EnderecoDestino")}
                          .join(QLatin1Char('|')));
    // QtLote traced: L1 at 13 is 30 − 4 = 26; L2 at 13 is 20 − 3 = 17; P1 stays 50; waiting L2 is
    // 40 − 5 − 6 = 29, and the kind-2 reservation of 100 is not taken off. Pallet lines have Ordem
    // 1 and the waiting area comes last with 2, its 9999 origin read as Área de Espera.
    QCOMPARE(linhas, (QStringList{QStringLiteral("01010201|L1|24|26|13|1|01010101"),
                                  QStringLiteral("01010201|L2|12|17|13|1|01010101"),
                                  QStringLiteral("01010202|P1|24|50|14|1|01010102"),
                                  QStringLiteral("Área de Espera|L2|24|29|9999|2|01010101")}));
}

void tst_reposicao::itensDaLista()
{
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // The third argument is the destination picking address (1 for product 1001) and the sixth the
    // operator; 7 from the pallet plus 5 waiting give 1001 a QtAtendida of 12, while 1002 stays at
    // 0.
    r->InserirLote(4, 13, 1, 1, 7, 1, nullptr);
    r->InserirLote(1, 0, 1, 2, 5, 1, nullptr);
    const TDataPacket p = r->ListarItemReposicaoPalletColetor();
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(0, u"cdProduto"), 1001);
    QCOMPARE(p.inteiro(0, u"qtSolicitada"), 60);
    QCOMPARE(p.inteiro(0, u"QtAtendida"), 12);
    QCOMPARE(p.texto(0, u"EnderecoDestino"), QStringLiteral("01010101"));
    QCOMPARE(p.inteiro(1, u"QtAtendida"), 0);
}

// Recording the same origin and lot twice adds up everywhere.
void tst_reposicao::gravarDuasVezes_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("lote");
    QTest::addColumn<int>("linhaRota");
    QTest::newRow("pallet") << 4 << 13 << 1 << 13;
    QTest::newRow("area de espera") << 1 << 0 << 2 << 9999;
}

void tst_reposicao::gravarDuasVezes()
{
    QFETCH(int, tipo);
    QFETCH(int, origem);
    QFETCH(int, lote);
    QFETCH(int, linhaRota);
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // Operator 5 records on a free list, which moves it to status 2 both in the object and in the
    // database.
    r->InserirLote(tipo, origem, 1, lote, 10, 5, nullptr);
    QCOMPARE(r->CodigoStatus(), 2);
    // The same origin, lot and operator add 5 to the existing rows instead of creating new ones,
    // so every figure below is 10 + 5 = 15.
    r->InserirLote(tipo, origem, 1, lote, 5, 5, nullptr);

    // The expected text is "1|4|13|1|15" for the pallet and "2|1||1|15" for the waiting area,
    // whose origin is null.
    QCOMPARE(lotes(1), QStringList{QStringLiteral("%1|%2|%3|1|15").arg(lote).arg(tipo).arg(origem ? QString::number(origem) : QString())});
    QCOMPARE(reservado(banco, lote, origem), 15);
    // The waiting route line is stored with address 9999, while InserirLote receives origin 0 for
    // it.
    QCOMPARE(inteiro(banco, QStringLiteral("select QtAtendida from tbReposicaoColeta where CdReposicao = 1 "
                                           "and CdEndereco = :e and CdLote = :l"), {linhaRota, lote}),
             15);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtAtendida from tbReposicaoProduto where cdReposicao = 1 and cdProduto = 1001")),
             15);
    QCOMPARE(status(banco, 1), 2);
}

// A list collected by hand records its lots and attended quantities only:
// no availability check, reservation or route line; the two origins and
// lots keep rows of their own.
void tst_reposicao::gravarListaManual()
{
    TBancoTeste banco;
    montar(banco);
    criarLista(banco, 2, 1, 0);
    rotaPadrao(banco, 2);
    auto r = lista(2);
    QVERIFY(r->TipoColeta() == TTipoColeta::Manual);
    // 500 is far beyond L1's 30 units at pallet 13, yet a manual list accepts it; together with
    // the later 2 it makes one row of 502.
    r->InserirLote(4, 13, 1, 1, 500, 5, nullptr);
    r->InserirLote(1, 0, 1, 2, 3, 5, nullptr);
    r->InserirLote(4, 13, 1, 1, 2, 5, nullptr);
    r->InserirLote(4, 14, 2, 3, 4, 5, nullptr);
    QCOMPARE(lotes(2), (QStringList{"1|4|13|1|502", "2|1||1|3", "3|4|14|2|4"}));
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(sum(QtAtendida), 0) from tbReposicaoColeta")), 0);
    // 1001 totals 500 + 3 + 2 = 505 across both origins; 1002 gets the 4 from pallet 14.
    QCOMPARE(inteiro(banco, QStringLiteral("select qtAtendida from tbReposicaoProduto where cdReposicao = 2 "
                                           "and cdProduto = 1001")), 505);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtAtendida from tbReposicaoProduto where cdReposicao = 2 "
                                           "and cdProduto = 1002")), 4);
    QCOMPARE(status(banco, 2), 2);
}

// What an origin holds for a collection, with the recording refused above it.
void tst_reposicao::disponivelPorOrigem_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("lote");
    // Reservations: kind, address (0 none), quantity.
    QTest::addColumn<QList<QList<int>>>("reservas");
    QTest::addColumn<int>("estoque");
    QTest::addColumn<int>("reserva");

    // Expected figures for lot 2: pallet 13 holds 20 with nothing reserved.
    QTest::newRow("pallet livre") << 4 << 13 << 2 << QList<QList<int>>{} << 20 << 0;
    // The waiting stock of the lot is not at the pallet.
    QTest::newRow("pallet sem contar a espera") << 4 << 13 << 2 << QList<QList<int>>{{7, 0, 5}} << 20 << 0;
    // Only the reservations at 13 count (3 + 4 = 7); the 9 at pallet 14 is ignored, leaving 13
    // available.
    QTest::newRow("pallet menos as reservas dele")
        << 4 << 13 << 2 << QList<QList<int>>{{4, 13, 3}, {7, 13, 4}, {4, 14, 9}} << 20 << 7;
    // Only the reservations without an address count (5 + 6 = 11, leaving 29); the one at pallet
    // 13 and the kind-2 one are ignored.
    QTest::newRow("espera menos reservas sem endereco")
        << 1 << 0 << 2 << QList<QList<int>>{{1, 0, 5}, {7, 0, 6}, {7, 13, 8}, {2, 0, 30}} << 40 << 11;
    QTest::newRow("espera toda reservada") << 1 << 0 << 2 << QList<QList<int>>{{1, 0, 40}} << 40 << 40;
    // Lot 2 has no stock at pallet 14, so every figure is 0.
    QTest::newRow("pallet sem estoque") << 4 << 14 << 2 << QList<QList<int>>{} << 0 << 0;
}

void tst_reposicao::disponivelPorOrigem()
{
    QFETCH(int, tipo);
    QFETCH(int, origem);
    QFETCH(int, lote);
    QFETCH(QList<QList<int>>, reservas);
    QFETCH(int, estoque);
    QFETCH(int, reserva);
    TBancoTeste banco;
    montar(banco);
    for (const QList<int> &r : reservas)
        CatalogoTeste::reserva(banco, r[0], r[1], lote, r[2], r[0] == 7 ? 2 : 1);
    const int disponivel = estoque - reserva;

    // The consultation must give the same three figures the refusal message is built from.
    const TDataPacket p = TReposicao::ConsultarDisponivel(tipo, origem, lote);
    QCOMPARE(p.inteiro(0, u"Estoque"), estoque);
    QCOMPARE(p.inteiro(0, u"Reserva"), reserva);
    QCOMPARE(p.inteiro(0, u"Disponivel"), disponivel);

    const qlonglong reservadoAntes = inteiro(banco, QStringLiteral("select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva"));
    auto r = lista(1);
    // One unit above what is available must be refused with that exact message, and leave no
    // trace: status still 1 in the object and the database, no lot row, reservation total
    // unchanged.
    const QString erro = MensagemDeErro([&] { r->InserirLote(tipo, origem, 1, lote, disponivel + 1, 1, nullptr); });
    QCOMPARE(erro, TReposicao::MensagemIndisponivel(estoque, reserva, disponivel));
    QCOMPARE(r->CodigoStatus(), 1);
    QCOMPARE(status(banco, 1), 1);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbReposicaoLote")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva")), reservadoAntes);
    // Exactly what is available is accepted and then reserved, so nothing is left. With 0
    // available the step is skipped, because a zero quantity is refused by its own rule.
    if (disponivel > 0) {
        r->InserirLote(tipo, origem, 1, lote, disponivel, 1, nullptr);
        QCOMPARE(TReposicao::ConsultarDisponivel(tipo, origem, lote).inteiro(0, u"Disponivel"), 0);
    }
}

// The text as the operator reads it: thousands separated, no decimals.
void tst_reposicao::mensagemIndisponivelEscrita()
{
    // The default locale is saved and restored, so later tests see the same locale whatever this
    // one sets.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString texto = TReposicao::MensagemIndisponivel(1200, 25, 1175);
    QLocale::setDefault(antes);
    QCOMPARE(texto, QStringLiteral("Estoque Indisponível:\r\n\r\n   Estoque: 1.200\r\n Reservada: 25\r\nDisponível: 1.175"));
}

void tst_reposicao::quantidadeZeroRecusada()
{
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // Zero and a negative quantity get the same message, and neither leaves anything recorded.
    for (int q : {0, -3})
        QCOMPARE(MensagemDeErro([&] { r->InserirLote(4, 13, 1, 1, q, 1, nullptr); }),
                 QStringLiteral("Operação inválida!\r\nA Quantidade deve ser maior que zero."));
    semGravacao(banco);
}

void tst_reposicao::quantidadeRecusadaNadaGravado_data()
{
    QTest::addColumn<int>("tipo");  // origin kind: 4 a pallet, 1 the waiting area
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("erro");
    const QString zero = QStringLiteral("Operação inválida!\r\nA Quantidade deve ser maior que zero.");
    QTest::addRow("pallet, -3") << 4 << -3 << zero;
    QTest::addRow("espera, 0") << 1 << 0 << zero;
    // What the collection screen refuses, whatever the stock.
    QTest::addRow("pallet, 10000") << 4 << 10000 << TReposicao::MsgQuantidadeMaxima;
    QTest::addRow("espera, 2^31-1") << 1 << 2147483647 << TReposicao::MsgQuantidadeMaxima;
}

void tst_reposicao::quantidadeRecusadaNadaGravado()
{
    QFETCH(int, tipo);
    QFETCH(int, quantidade);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // A pallet case uses pallet 13 with lot 1; a waiting case uses origin 0 with lot 2.
    QCOMPARE(MensagemDeErro([&] { r->InserirLote(tipo, tipo == 4 ? 13 : 0, 1, tipo == 4 ? 1 : 2, quantidade, 1, nullptr); }),
             erro);
    semGravacao(banco);
    QCOMPARE(inteiro(banco, QStringLiteral("select cdReposicaoStatus from tbReposicao where cdReposicao = 1")), 1);
}

// The list as it is in the database decides, not the object read before.
void tst_reposicao::gravarExigeListaAberta_data()
{
    QTest::addColumn<int>("statusNoBanco");
    QTest::addColumn<int>("dono");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("aguardando") << 1 << 0 << true;
    // Status 2 is accepted only because its owner, 1, matches the operator passed to InserirLote
    // below.
    QTest::newRow("iniciada pelo operador") << 2 << 1 << true;
    QTest::newRow("finalizada") << 3 << 0 << false;
    QTest::newRow("cancelada") << 4 << 0 << false;
    QTest::newRow("de outro operador") << 2 << 8 << false;
}

void tst_reposicao::gravarExigeListaAberta()
{
    QFETCH(int, statusNoBanco);
    QFETCH(int, dono);
    QFETCH(bool, aceita);
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // The row is changed after r was read, so r still holds status 1 and no owner; what is stored
    // must decide.
    banco.executar(QStringLiteral("update tbReposicao set cdReposicaoStatus = :s, CdUsuario = :u where cdReposicao = 1"),
                   {statusNoBanco, dono});
    const QString erro = MensagemDeErro([&] { r->InserirLote(4, 13, 1, 1, 4, 1, nullptr); });
    if (aceita) {
        QCOMPARE(erro, QString());
        QCOMPARE(status(banco, 1), 2);
        QCOMPARE(r->CodigoStatus(), 2);
        return;
    }
    // On refusal the object keeps status 1 even where the database already holds 2 for another
    // owner.
    QCOMPARE(erro, TReposicao::MensagemNaoAberta);
    QCOMPARE(status(banco, 1), statusNoBanco);
    QCOMPARE(r->CodigoStatus(), 1);
    semGravacao(banco);
}

void tst_reposicao::finalizar_data()
{
    QTest::addColumn<int>("statusNoBanco");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("aguardando") << 1 << true;
    QTest::newRow("iniciada") << 2 << true;
    QTest::newRow("ja finalizada") << 3 << false;
    QTest::newRow("cancelada") << 4 << false;
}

void tst_reposicao::finalizar()
{
    QFETCH(int, statusNoBanco);
    QFETCH(bool, aceita);
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    // FinalizarColeta accepts a waiting or started list and refuses a finished or cancelled one.
    banco.executar(QStringLiteral("update tbReposicao set cdReposicaoStatus = :s where cdReposicao = 1"), {statusNoBanco});
    THistorico h;
    h.setCodigoUsuario(1);
    const QString erro = MensagemDeErro([&] { r->FinalizarColeta(h); });
    const qlonglong historicos = inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 77 and cdRegistro = 1"));
    if (!aceita) {
        QCOMPARE(erro, TReposicao::MensagemNaoAberta);
        QCOMPARE(status(banco, 1), statusNoBanco);
        QCOMPARE(historicos, 0);
        QCOMPARE(r->CodigoStatus(), 1);
        return;
    }
    QCOMPARE(erro, QString());
    QCOMPARE(status(banco, 1), 3);
    QCOMPARE(r->CodigoStatus(), 3);
    // A success writes exactly one history row for list 1, with the text checked below.
    QCOMPARE(historicos, 1);
    QCOMPARE(banco.escalar(QStringLiteral("select Observacao from tbHistorico where cdFuncao = 77")).toString(),
             QStringLiteral("Finalização de Coleta(1) para Reposição de Picking"));
    // A second terminal finishing the same list is refused.
    auto outra = lista(1);
    // This object was read after the finish, so it holds status 3 already, and no second history
    // row may appear.
    QCOMPARE(MensagemDeErro([&] { outra->FinalizarColeta(h); }), TReposicao::MensagemNaoAberta);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdFuncao = 77")), 1);
}

// The finish and its history row are one transaction: a history the
// database refuses leaves the list open.
void tst_reposicao::finalizarSemHistoricoNadaFica()
{
    TBancoTeste banco;
    montar(banco);
    banco.executar(QStringLiteral("update tbReposicao set cdReposicaoStatus = 2 where cdReposicao = 1"));
    // Each engine gets a trigger that refuses only history rows with cdFuncao 77, so every other
    // insert still passes.
    if (TBancoTeste::postgresql()) {
        banco.executar(QStringLiteral(
            "create function fnRecusarHistorico() returns trigger as $f$ begin "
            "if NEW.cdFuncao = 77 then raise exception 'histórico recusado'; end if; "
            "return NEW; end $f$ language plpgsql"));
        banco.executar(QStringLiteral("create trigger trRecusarHistorico before insert on tbHistorico "
                                      "for each row execute function fnRecusarHistorico()"));
    } else {
        banco.executar(QStringLiteral("create trigger trRecusarHistorico before insert on tbHistorico "
                                      "when NEW.cdFuncao = 77 begin select raise(abort, 'histórico recusado'); end"));
    }
    auto r = lista(1);
    THistorico h;
    h.setCodigoUsuario(1);
    const QString erro = MensagemDeErro([&] { r->FinalizarColeta(h); });
    // The refusal's sentence (a trigger's error: SQLite 1811, PostgreSQL
    // P0001), never the engine's words.
    QCOMPARE(erro, MensagemErroBanco(QString::fromLatin1(TBancoTeste::postgresql() ? "P0001" : "1811")));
    // The status stays 2 in both the database and the object, and no history row is left.
    QCOMPARE(status(banco, 1), 2);
    QCOMPARE(r->CodigoStatus(), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_reposicao::codigoDeLoteDepoisDoMaior()
{
    TBancoTeste banco;
    montar(banco);
    criarLista(banco, 2, 2);
    // A lot row coded 40 in another list: new codes come from the highest in the whole table, so
    // list 1's two rows get 41 and 42.
    banco.executar(QStringLiteral("insert into tbReposicaoLote (cdReposicaoLote, cdReposicao, cdLote, cdEstoqueTipoOrigem, "
                                  "cdEnderecoOrigem, qtReposta) values (40, 2, 3, 4, 14, 1)"));
    auto r = lista(1);
    r->InserirLote(4, 13, 1, 1, 2, 1, nullptr);
    r->InserirLote(1, 0, 1, 2, 2, 1, nullptr);
    QCOMPARE(inteiro(banco, QStringLiteral("select max(cdReposicaoLote) from tbReposicaoLote")), 42);
    QCOMPARE(inteiro(banco, QStringLiteral("select min(cdReposicaoLote) from tbReposicaoLote where cdReposicao = 1")), 41);
}

void tst_reposicao::assumir_data()
{
    QTest::addColumn<int>("statusNoBanco");
    QTest::addColumn<int>("dono");
    QTest::addColumn<QString>("erro");
    QTest::newRow("livre") << 1 << 0 << QString();
    // Assumir(5) on a list 5 already owns succeeds and keeps it.
    QTest::newRow("do proprio") << 2 << 5 << QString();
    QTest::newRow("de outro") << 2 << 8 << "Reposição em uso pelo Operador: 8";
    QTest::newRow("finalizada") << 3 << 0 << TReposicao::MensagemNaoAberta;
    // Closed lists give the not-open message even when another operator owns them, so that check
    // comes before the owner check.
    QTest::newRow("cancelada de outro") << 4 << 8 << TReposicao::MensagemNaoAberta;
}

void tst_reposicao::assumir()
{
    QFETCH(int, statusNoBanco);
    QFETCH(int, dono);
    QFETCH(QString, erro);
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    banco.executar(QStringLiteral("update tbReposicao set cdReposicaoStatus = :s, CdUsuario = :u where cdReposicao = 1"),
                   {statusNoBanco, dono});
    QCOMPARE(MensagemDeErro([&] { r->Assumir(5); }), erro);
    // The owner becomes 5 only when no error was raised; otherwise the stored owner is unchanged.
    QCOMPARE(inteiro(banco, QStringLiteral("select CdUsuario from tbReposicao where cdReposicao = 1")),
             erro.isEmpty() ? 5 : dono);
}

void tst_reposicao::posicaoSoDoDono()
{
    TBancoTeste banco;
    montar(banco);
    auto r = lista(1);
    r->Assumir(5);
    // The arguments are operator, address, a free flag and product; with the flag at 0 this stores
    // position 5|1001|13.
    r->BlockReposicao(5, 13, 0, 1001);
    auto posicao = [&] {
        // The || concatenation works in both SQLite and PostgreSQL, so one query serves both
        // engines.
        return banco.escalar(QStringLiteral("select CdUsuario || '|' || CdProduto || '|' || CdEndereco from tbReposicao "
                                            "where cdReposicao = 1")).toString();
    };
    QCOMPARE(posicao(), QStringLiteral("5|1001|13"));
    // Another operator neither moves the position nor frees the list.
    auto outra = lista(1);
    // Operator 8 does not own the list, so neither the move nor the free below changes the stored
    // position.
    outra->BlockReposicao(8, 14, 0, 1002);
    outra->BlockReposicao(8, 0, 1, 0);
    QCOMPARE(posicao(), QStringLiteral("5|1001|13"));
    r->BlockReposicao(5, 0, 1, 0);
    QCOMPARE(posicao(), QStringLiteral("0|1001|13"));
    // Freeing with the flag at 1 clears the owner and keeps the product and address; the object's
    // own CdUsuario follows.
    QCOMPARE(r->CdUsuario(), 0);
    // Free: anyone takes it.
    outra->Assumir(8);
    // Once the owner is 0, another object can take the list for operator 8.
    QCOMPARE(posicao(), QStringLiteral("8|1001|13"));
}

void tst_reposicao::reservasParaTransferencia()
{
    TBancoTeste banco;
    montar(banco);
    // Kind-7 balances: L2 has 5 at pallet 13 and 4 + 3 = 7 waiting, L1 has 6, and P1 has a zero
    // reservation.
    reservaColeta(banco, 2, 13, 5);
    reservaColeta(banco, 2, 0, 4);
    reservaColeta(banco, 2, 0, 3);
    reservaColeta(banco, 1, 13, 6);
    reservaColeta(banco, 3, 14, 0);
    CatalogoTeste::reserva(banco, 4, 13, 1, 50); // a volume's: not for picking

    const TDataPacket itens = TReposicao::ReposicaoItensColetor();
    QStringList linhas;
    for (int i = 0; i < itens.quantidade(); ++i)
        linhas.append(QStringList{itens.texto(i, u"NmProduto"), itens.texto(i, u"NmLote"), itens.texto(i, u"NmEnderecoOrigem"),
                                  QString::number(itens.inteiro(i, u"Saldo")), itens.texto(i, u"NmEnderecoDestino")}
                          .join(QLatin1Char('|')));
    // One row per product, lot and origin; the waiting area follows the pallets, and the
    // zero-balance P1 row is still listed.
    QCOMPARE(linhas, (QStringList{QStringLiteral("Dipirona|L1|01010201|6|01010101"),
                                  QStringLiteral("Dipirona|L2|01010201|5|01010101"),
                                  QStringLiteral("Dipirona|L2|Área de Espera|7|01010101"),
                                  QStringLiteral("Paracetamol|P1|01010202|0|01010102")}));

    const TDataPacket somas = TReposicao::ReposicaoLoteEndeColetor();
    QStringList s;
    for (int i = 0; i < somas.quantidade(); ++i)
        s.append(somas.texto(i, u"NmLote") + QLatin1Char('|') + QString::number(somas.inteiro(i, u"Saldo")));
    // ReposicaoLoteEndeColetor sums each lot across its origins (L2: 5 + 7 = 12) and leaves out
    // P1, whose balance is 0.
    QCOMPARE(s, (QStringList{QStringLiteral("L1|6"), QStringLiteral("L2|12")}));
}

void tst_reposicao::transferirDivideAsOrigens()
{
    TBancoTeste banco;
    montar(banco);
    reservaColeta(banco, 2, 13, 5);
    reservaColeta(banco, 2, 0, 4);
    reservaColeta(banco, 2, 0, 3);
    // This moves 9 units of lot 2 to picking address 1, whose text goes into Destino. The 9 are
    // taken as the pallet's 5 first, then 4 of the 7 reserved in the waiting area.
    TReposicao::TransferirParaPicking(1, 2, 9, 1, QStringLiteral("A.01.01.01"));

    // The pallet's whole balance first, then the waiting area.
    const TDataPacket mov = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdEnderecoOrigem, cdEnderecoDestino, qtMovimentada, Origem, Destino from tbMovimentacao order by cdMovimentacao"));
    QCOMPARE(mov.quantidade(), 2);
    QCOMPARE(mov.inteiro(0, u"cdEnderecoOrigem"), 13);
    QCOMPARE(mov.inteiro(0, u"qtMovimentada"), 5);
    QCOMPARE(mov.texto(0, u"Origem"), QStringLiteral("Reposição: Movimentação para Picking em 01010201"));
    QCOMPARE(mov.texto(0, u"Destino"), QStringLiteral("Endereço nº: A.01.01.01"));
    // The waiting-area movement has no origin address, only the Área de Espera text.
    QVERIFY(EhNulo(mov.valor(1, u"cdEnderecoOrigem")));
    QCOMPARE(mov.inteiro(1, u"qtMovimentada"), 4);
    QCOMPARE(mov.texto(1, u"Origem"), QStringLiteral("Reposição: Movimentação para Picking em Área de Espera"));

    // What is left: nothing reserved at the pallet, 3 waiting; stock 20 − 5 = 15 at the pallet and
    // 40 − 4 = 36 waiting; picking now holds 9.
    QCOMPARE(reservado(banco, 2, 13), 0);
    QCOMPARE(reservado(banco, 2, 0), 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 13 and cdLote = 2")), 15);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueEspera where cdLote = 2")), 36);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 1 and cdLote = 2")), 9);
}

void tst_reposicao::transferirAcimaDaReservaNadaMove()
{
    TBancoTeste banco;
    montar(banco);
    reservaColeta(banco, 2, 13, 5);
    reservaColeta(banco, 2, 0, 4);
    // 10 is above the 9 reserved in total (5 + 4) and 0 is not a quantity; both get the same
    // message and move nothing.
    for (int q : {10, 0}) {
        QCOMPARE(MensagemDeErro([&] { TReposicao::TransferirParaPicking(1, 2, q, 1, QStringLiteral("A.01.01.01")); }),
                 QStringLiteral("Quantidade Inválida!!!"));
    }
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(reservado(banco, 2, 13), 5);
    QCOMPARE(reservado(banco, 2, 0), 4);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 13 and cdLote = 2")), 20);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueProducao where cdEndereco = 1")), 0);
}

void tst_reposicao::duasSessoesMesmaLista()
{
    TBancoTeste banco;
    montar(banco);
    // A second database connection; reads and calls inside the TUsarSessao blocks are made while
    // it is in use.
    auto outra = banco.outraSessao();
    auto minha = lista(1);
    std::unique_ptr<TReposicao> dela;
    {
        TUsarSessao usar(*outra);
        dela = lista(1);
    }
    // Both read it free; only the first to take it gets it.
    QCOMPARE(minha->CdUsuario(), 0);
    QCOMPARE(dela->CdUsuario(), 0);
    minha->Assumir(5);
    {
        TUsarSessao usar(*outra);
        // dela read the list as free, but the stored owner 5 decides: Assumir names that operator,
        // and InserirLote for operator 8 is refused.
        QCOMPARE(MensagemDeErro([&] { dela->Assumir(8); }), QStringLiteral("Reposição em uso pelo Operador: 5"));
        QCOMPARE(MensagemDeErro([&] { dela->InserirLote(4, 13, 1, 1, 2, 8, nullptr); }), TReposicao::MensagemNaoAberta);
    }
    // The owner's recording still goes through after the other session's refusals.
    minha->InserirLote(4, 13, 1, 1, 2, 5, nullptr);
    QCOMPARE(reservado(banco, 1, 13), 2);
}

// Terminals recording the last units of one lot at once: exactly one gets them.
void tst_reposicao::ultimasUnidadesEntreTerminais()
{
    TBancoTeste banco;
    montar(banco);
    constexpr int terminais = 4;
    // Four lists, 10 to 13, with the same route, so each terminal records on a list of its own but
    // from the same stock.
    for (int t = 0; t < terminais; ++t) {
        criarLista(banco, 10 + t);
        rotaPadrao(banco, 10 + t);
    }
    const TConfigConexao config = banco.config();
    // Each case asks for a whole stock: all 20 of lot 2 at pallet 13, then all 40 waiting. The
    // pallet reservation from the first case does not count against the waiting area.
    for (const QList<int> &caso : {QList<int>{4, 13, 2, 20}, QList<int>{1, 0, 2, 40}}) {
        const int tipo = caso[0];
        const int origem = caso[1];
        const int lote = caso[2];
        const int quantidade = caso[3];
        const QStringList r = EmTerminais(config, terminais, [&](int t) {
            auto lista = TReposicao::PegarReposicao(QString::number(10 + t));
            // A distinct operator per terminal, each taking its own free list.
            lista->InserirLote(tipo, origem, 1, lote, quantidade, 20 + t, nullptr);
        });
        // Losers see stock and reservation both equal to the quantity and nothing available.
        const QString indisponivel = TReposicao::MensagemIndisponivel(quantidade, quantidade, 0);
        QCOMPARE(r.count(QString()), 1);
        QCOMPARE(r.count(indisponivel), terminais - 1);
        QCOMPARE(reservado(banco, lote, origem), quantidade);
    }
}

// Two terminals transferring the whole reservation of a lot at once.
void tst_reposicao::mesmaReservaEntreTerminais()
{
    TBancoTeste banco;
    montar(banco);
    reservaColeta(banco, 2, 13, 5);
    reservaColeta(banco, 2, 0, 4);
    const TConfigConexao config = banco.config();
    // Both terminals ask for the whole 9 reserved for lot 2. One moves it; the other finds the
    // reservation gone and gets the invalid-quantity message.
    const QStringList r = EmTerminais(config, 2, [](int t) {
        TReposicao::TransferirParaPicking(1 + t, 2, 9, 1, QStringLiteral("A.01.01.01"));
    });
    QCOMPARE(r.count(QString()), 1);
    QCOMPARE(r.count(QStringLiteral("Quantidade Inválida!!!")), 1);
    // No reservation is left, picking holds 9 once, and the movements add up to 9, so nothing
    // moved twice.
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdEstoqueTipo = 7")), 0);
    QCOMPARE(inteiro(banco, QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = 1 and cdLote = 2")), 9);
    QCOMPARE(inteiro(banco, QStringLiteral("select sum(qtMovimentada) from tbMovimentacao")), 9);
}

// What the README tells the operator to scan.
void tst_reposicao::demo()
{
    TBancoTeste banco;
    // The demo load stands in for montar here; the open lists come back with the higher code first
    // and their collection kind.
    CarregarDemo(banco.sessao());
    const TDataPacket abertas = TReposicao::ListarReposicao(0);
    QStringList listas;
    for (int i = 0; i < abertas.quantidade(); ++i)
        listas.append(QString::number(abertas.inteiro(i, u"cdReposicao")) + QLatin1Char('|')
                      + QString::number(abertas.inteiro(i, u"TipoColeta")));
    QCOMPARE(listas, (QStringList{QStringLiteral("103|0"), QStringLiteral("102|1"), QStringLiteral("101|1")}));
    QCOMPARE(lista(102)->CdUsuario(), 2);
    QCOMPARE(lista(101)->CdUsuario(), 0);

    // 101: two lots on one pallet, another pallet, the waiting area; all
    // available in full.
    const TDataPacket rota = lista(101)->ListarRelPallet(true);
    QStringList linhas;
    for (int i = 0; i < rota.quantidade(); ++i) {
        linhas.append(rota.texto(i, u"EnderecoOrigem") + QLatin1Char('|') + rota.texto(i, u"nmLote"));
        // Each route line of 101 must be fully covered by what its origin holds.
        QVERIFY(rota.inteiro(i, u"QtLote") >= rota.inteiro(i, u"qtSolicitada"));
    }
    QCOMPARE(linhas, (QStringList{QStringLiteral("01010201|L2501A"), QStringLiteral("01010201|L2606B"),
                                  QStringLiteral("01010202|PC26042"), QStringLiteral("Área de Espera|IB2603")}));

    // 100 is finished; its lots wait for the transfer, the older one first.
    QCOMPARE(lista(100)->CodigoStatus(), 3);
    // Lots of one product waiting for transfer, oldest first, with their summed balances.
    const TDataPacket transferir = TReposicao::ReposicaoLoteEndeColetor();
    QStringList lotesZolpidem;
    for (int i = 0; i < transferir.quantidade(); ++i)
        if (transferir.inteiro(i, u"CdProduto") == 1026)
            lotesZolpidem.append(transferir.texto(i, u"NmLote") + QLatin1Char('|') + QString::number(transferir.inteiro(i, u"Saldo")));
    QCOMPARE(lotesZolpidem, (QStringList{QStringLiteral("ZP2601|20"), QStringLiteral("ZP2609|10")}));
    QCOMPARE(transferir.inteiro(0, u"ExigirLote"), 1);
}

// A main without a GUI application; the moc include is needed because this Q_OBJECT class is
// declared in the .cpp.
QTEST_GUILESS_MAIN(tst_reposicao)
#include "tst_reposicao.moc"
