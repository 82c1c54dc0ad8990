// Carts and picking lots: codes, checks, saving with the rows re-checked
// against other lots, and the merged work list a lot opens.
#include "bancoteste.h"
#include "caixa.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "equiptoloteseparacao.h"
#include "equiptotransit.h"
#include "erroteste.h"
#include "fixturatransito.h"
#include "historico.h"
#include "migrador.h"
#include "saidavolume.h"
#include "saidateste.h"
#include "separacao.h"
#include "transacao.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <barrier>

namespace F = FixturaTransito;


namespace {


// Reads the single integer a query returns, as used for the count(*) and CdUsuario checks below.
qlonglong inteiro(TBancoTeste &banco, const QString &sql)
{
    return CatalogoTeste::inteiro(banco, sql);
}

// A history record for cart changes: user 1, the cart function's code (80 in the rows checked
// below) and a test station name. The tests build a fresh one for each save instead of reusing
// one.
THistorico historico()
{
    THistorico h;
    h.setCodigoUsuario(1);
    h.setCodigoFuncao(TEquiptoTransit::CodigoFuncao);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    return h;
}

// Builds a lot not yet stored, with code 0 so that Salvar assigns one. It holds the given {volume,
// box, position} rows for the given user, 1 by default, and reads back with status 0 and an empty
// start.
TEquiptoLoteSeparacao loteNovo(int equipto, QList<TCxaVol> linhas, int usuario = 1)
{
    return TEquiptoLoteSeparacao(0, equipto, {}, {}, usuario, 0, 0, 0, std::move(linhas));
}


} // namespace

class tst_equiptotransito : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup() { m_banco.reset(); }

    void codigoDoCarrinhoMaiorMaisDois();
    void pesquisarCarrinho();
    void validarCarrinho_data();
    void validarCarrinho();
    void carrinhoRecusadoNadaGravado_data();
    void carrinhoRecusadoNadaGravado();
    void nomeUnicoDoisTerminais();
    void esquemaResolveNomesRepetidos();
    void checkSeparacao();
    void loteSalvoEPesquisado();
    void loteRecusado_data();
    void loteRecusado();
    void loteDeixadoPeloSeparadorEncontrado();
    void abrirDuasVezesRefazALista();
    void abrirLoteDeOutroSeparador();
    void listaSemVolumesCanceladosOuFinalizados();
    void vinculoRecusaVolumeDeLoteAberto();
    void ordemDosCorredores();
    void itemSeparadoEFechamento();
    void itemRecusadoNadaGravado_data();
    void itemRecusadoNadaGravado();
    void itemNumaChamadaComoUmAUm_data();
    void itemNumaChamadaComoUmAUm();
    void fimDoLoteComOsVolumesComCorte_data();
    void fimDoLoteComOsVolumesComCorte();
    void doisTerminais_data();
    void doisTerminais();

private:
    // Each test function and each data row gets a database built by init and dropped by cleanup,
    // so every case starts from FixturaTransito::montar's state.
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_equiptotransito::init()
{
    m_banco = std::make_unique<TBancoTeste>();
    F::montar(*m_banco);
}

// New codes are the highest stored code plus two: on the emptied table the first cart gets 1, and
// with 1 stored the next gets 3. A cart with an existing code is updated in place.
void tst_equiptotransito::codigoDoCarrinhoMaiorMaisDois()
{
    m_banco->executar(QStringLiteral("delete from TbEquiptoTransitavel"));
    TEquiptoTransit primeiro(0, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Primeiro"));
    THistorico h = historico();
    primeiro.Salvar(h);
    QCOMPARE(primeiro.CdEquipto(), 1);
    TEquiptoTransit segundo(0, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Segundo"));
    h = historico();
    segundo.Salvar(h);
    QCOMPARE(segundo.CdEquipto(), 3);

    // An existing code is updated in place, with its own history row.
    segundo.setNmEquipto(QStringLiteral("Segundo alterado"));
    segundo.setQtdeCxa(8);
    segundo.setCdCaixaTipo(TCaixaTipo::PegarTipoCaixa(2));
    h = historico();
    segundo.Salvar(h);
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo from TbEquiptoTransitavel "
                                   "order by CdEquipto")),
             QStringList({QStringLiteral("1|Primeiro|4|1"), QStringLiteral("3|Segundo alterado|8|2")}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdFuncao, cdRegistro, Observacao from tbHistorico order by cdHistorico")),
             QStringList({QStringLiteral("80|1|Cadastro de novo Equipamento Transitável: Primeiro"),
                          QStringLiteral("80|3|Cadastro de novo Equipamento Transitável: Segundo"),
                          QStringLiteral("80|3|Alteração do Cadastro de Equipamento Transitável: Segundo alterado")}));

    // A code nobody has is refused, and no history row stays.
    TEquiptoTransit fantasma(9, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Fantasma"));
    // Code 9 was never stored, so the save is refused and the history count stays at 3; a history
    // row is written only along with a stored cart.
    h = historico();
    QCOMPARE(MensagemDeErro([&] { fantasma.Salvar(h); }), TEquiptoTransit::MsgNaoEncontrado);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 3);

    // Four terminals registering at once: four carts, four codes.
    const QStringList r = EmTerminais(m_banco->config(), 4, [](int t) {
        TEquiptoTransit novo(0, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Terminal %1").arg(t));
        THistorico hn = historico();
        novo.Salvar(hn);
    });
    QCOMPARE(r, QStringList(4, QString()));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(distinct CdEquipto) from TbEquiptoTransitavel "
                                              "where NmEquipto like 'Terminal %'")),
             4);
}

void tst_equiptotransito::pesquisarCarrinho()
{
    // Code 2 with an empty name finds the fixture's second cart, with its box type loaded.
    auto b = TEquiptoTransit::Pesquisar(2, QString());
    QCOMPARE(b->NmEquipto(), QStringLiteral("Carrinho B"));
    QCOMPARE(b->QtdeCxa(), 6);
    QCOMPARE(b->CdCaixaTipo()->Nome(), QStringLiteral("Caixa Plástica"));
    // The name matches anywhere and regardless of case.
    QCOMPARE(TEquiptoTransit::Pesquisar(0, QStringLiteral("%inho b%"))->CdEquipto(), 2);
    QCOMPARE(TEquiptoTransit::Lista(0, QString()).quantidade(), 2);
    QCOMPARE(TEquiptoTransit::Lista(0, QStringLiteral("%rinho%")).quantidade(), 2);
    // An unknown code is not found. Neither is a code whose name fails the pattern: when both
    // filters are given, both must match.
    QCOMPARE(MensagemDeErro([] { TEquiptoTransit::Pesquisar(7, QString()); }), TEquiptoTransit::MsgNaoEncontrado);
    QCOMPARE(MensagemDeErro([] { TEquiptoTransit::Pesquisar(1, QStringLiteral("%B%")); }),
             TEquiptoTransit::MsgNaoEncontrado);
}

void tst_equiptotransito::validarCarrinho_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("capacidade");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("erro");
    QTest::newRow("valido") << "Carrinho" << 6 << 1 << "";
    // The rules are checked in order. A blank name is reported even though capacity and type are
    // also missing, and on the next row a zero capacity is reported before the missing type.
    QTest::newRow("sem nome") << "  " << 0 << 0 << "Informe uma descrição(Nome) para o Equipamento Transitável.";
    QTest::newRow("sem capacidade") << "Carrinho" << 0 << 0
                                    << "Informe a capacidade em Caixas para o Equipamento Transitável.";
    QTest::newRow("capacidade negativa") << "Carrinho" << -2 << 1
                                         << "Informe a capacidade em Caixas para o Equipamento Transitável.";
    QTest::newRow("sem tipo") << "Carrinho" << 6 << 0 << "Informe o Tipo de Caixa para o Equipamento Transitável.";
    // Capacity limit: 999 boxes pass and 1000 are refused; a 100-character name still passes here.
    QTest::newRow("999 caixas") << "Carrinho" << 999 << 1 << "";
    QTest::newRow("1000 caixas") << "Carrinho" << 1000 << 1 << TEquiptoTransit::MsgCapacidadeMaxima;
    QTest::newRow("100 caracteres") << QString(100, QLatin1Char('n')) << 6 << 1 << "";
}

void tst_equiptotransito::validarCarrinho()
{
    QFETCH(QString, nome);
    QFETCH(int, capacidade);
    QFETCH(int, tipo);
    QFETCH(QString, erro);
    // Type 0 means no box type at all, which is the case ValidarDados must report.
    TEquiptoTransit e(1, tipo > 0 ? TCaixaTipo::PegarTipoCaixa(tipo) : nullptr, capacidade, nome);
    QCOMPARE(MensagemDeErro([&] { e.ValidarDados(); }), erro);
}

void tst_equiptotransito::carrinhoRecusadoNadaGravado_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("capacidade");
    QTest::addColumn<QString>("erro");
    // The save refuses what ValidarDados does and adds rules for the name. A name past 100
    // characters, or one holding a NUL or a tab, is invalid. Names compare after trimming, so "
    // Carrinho A " collides with cart 1, and the message quotes the trimmed name. 2147483647, the
    // int maximum, hits the capacity limit, and the code 2 rows show the same rules stopping an
    // update of an existing cart.
    const QString semCapacidade = QStringLiteral("Informe a capacidade em Caixas para o Equipamento Transitável.");
    QTest::newRow("-3 caixas") << 0 << "Carrinho Novo" << -3 << semCapacidade;
    QTest::newRow("0 caixas") << 0 << "Carrinho Novo" << 0 << semCapacidade;
    QTest::newRow("2^31-1 caixas") << 0 << "Carrinho Novo" << 2147483647 << TEquiptoTransit::MsgCapacidadeMaxima;
    QTest::newRow("1000 caixas") << 2 << "Carrinho B" << 1000 << TEquiptoTransit::MsgCapacidadeMaxima;
    QTest::newRow("nome de 5000 caracteres") << 0 << QString(5000, QLatin1Char('x')) << 6
                                            << TEquiptoTransit::MsgDescricaoInvalida;
    QTest::newRow("nome de 101 caracteres") << 2 << QString(101, QLatin1Char('x')) << 6
                                           << TEquiptoTransit::MsgDescricaoInvalida;
    QTest::newRow("NUL no nome") << 0 << QStringLiteral("Carrinho") + QChar(0) + QStringLiteral("Novo") << 6
                                 << TEquiptoTransit::MsgDescricaoInvalida;
    QTest::newRow("tabulação no nome") << 0 << "Carrinho\tNovo" << 6 << TEquiptoTransit::MsgDescricaoInvalida;
    QTest::newRow("nome de outro carrinho") << 0 << "Carrinho A" << 6 << TEquiptoTransit::MsgNomeEmUso("Carrinho A");
    QTest::newRow("nome de outro carrinho, com brancos") << 0 << "  Carrinho A " << 6
                                                         << TEquiptoTransit::MsgNomeEmUso("Carrinho A");
    QTest::newRow("renomear para o nome de outro") << 2 << "Carrinho A" << 6
                                                   << TEquiptoTransit::MsgNomeEmUso("Carrinho A");
}

void tst_equiptotransito::carrinhoRecusadoNadaGravado()
{
    QFETCH(int, codigo);
    QFETCH(QString, nome);
    QFETCH(int, capacidade);
    QFETCH(QString, erro);
    const QStringList antes = LinhasConsulta(QStringLiteral(
        "select CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo from TbEquiptoTransitavel order by CdEquipto"));
    // Every row uses box type 1, so only the row's own field is at fault.
    TEquiptoTransit e(codigo, TCaixaTipo::PegarTipoCaixa(1), capacidade, nome);
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { e.Salvar(h); }), erro);
    QCOMPARE(LinhasConsulta(QStringLiteral(
                 "select CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo from TbEquiptoTransitavel order by CdEquipto")),
             antes);
    // There is no history row either, so a refused save writes nothing in either table.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_equiptotransito::nomeUnicoDoisTerminais()
{
    // One terminal twice: the second registration is refused.
    TEquiptoTransit primeiro(0, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Carrinho Novo"));
    THistorico h = historico();
    primeiro.Salvar(h);
    TEquiptoTransit outra(0, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Carrinho Novo"));
    h = historico();
    QCOMPARE(MensagemDeErro([&] { outra.Salvar(h); }), TEquiptoTransit::MsgNomeEmUso(QStringLiteral("Carrinho Novo")));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEquiptoTransitavel where NmEquipto = 'Carrinho Novo'")),
             1);

    if (!TBancoTeste::postgresql())
        QSKIP("Two terminals at once need the server engine.");
    // Two terminals at the same moment, each round a new name: one cart.
    for (int rodada = 0; rodada < 20; ++rodada) {
        const QString nome = QStringLiteral("Carrinho Disputado %1").arg(rodada);
        // Both terminals build their cart and history before meeting at the barrier, so the two
        // saves start together. Twenty rounds, each with its own name, give the race many chances
        // to let a duplicate through.
        std::barrier<> largada(2);
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int) {
            TEquiptoTransit novo(0, TCaixaTipo::PegarTipoCaixa(1), 4, nome);
            THistorico hn = historico();
            largada.arrive_and_wait();
            novo.Salvar(hn);
        });
        // Exactly one save succeeds, the other gets the name-in-use message, and one row holds the
        // name.
        QCOMPARE(r.count(QString()), 1);
        QCOMPARE(r.count(TEquiptoTransit::MsgNomeEmUso(nome)), 1);
        QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEquiptoTransitavel where NmEquipto = '%1'")
                                       .arg(nome)),
                 1);
    }
}

void tst_equiptotransito::esquemaResolveNomesRepetidos()
{
    // A database from before the step: the index absent, names repeated
    // and one name longer than the column (kept whole by SQLite).
    m_banco->executar(QStringLiteral("drop index uxEquiptoTransitavelNome"));
    m_banco->executar(QStringLiteral("delete from tbVersaoBanco where nmScript = '0020_equipamento_nome_unico.sql'"));
    m_banco->executar(QStringLiteral("insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) values "
                                     "(7, 'Carrinho A', 4, 1), (9, 'Carrinho A', 5, 1), (11, 'Carrinho B', 6, 1)"));
    // Only SQLite accepts a name longer than the column, so this row exists only there.
    if (!TBancoTeste::postgresql()) {
        m_banco->executar(QStringLiteral("insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) "
                                         "values (13, :nome, 6, 1)"),
                          {QString(120, QLatin1Char('y'))});
    }
    QCOMPARE(TMigrador(m_banco->sessao()).migrar(), QStringList({QStringLiteral("0020_equipamento_nome_unico.sql")}));
    // The fixture's carts 1 and 2 keep their names, and the repeats get " (code)" appended, so 7
    // and 9 become Carrinho A (7) and Carrinho A (9), and 11 becomes Carrinho B (11). The
    // SQLite-only long name is cut to 100 characters.
    QStringList esperado = {QStringLiteral("1|Carrinho A|6"), QStringLiteral("2|Carrinho B|6"),
                            QStringLiteral("7|Carrinho A (7)|4"), QStringLiteral("9|Carrinho A (9)|5"),
                            QStringLiteral("11|Carrinho B (11)|6")};
    if (!TBancoTeste::postgresql())
        esperado.append(QStringLiteral("13|") + QString(100, QLatin1Char('y')) + QStringLiteral("|6"));
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdEquipto, NmEquipto, QtdeCxa from TbEquiptoTransitavel order by CdEquipto")),
             esperado);
    // From now on the index refuses a repeated name.
    TEquiptoTransit repetido(7, TCaixaTipo::PegarTipoCaixa(1), 4, QStringLiteral("Carrinho B"));
    THistorico h = historico();
    QCOMPARE(MensagemDeErro([&] { repetido.Salvar(h); }), TEquiptoTransit::MsgNomeEmUso(QStringLiteral("Carrinho B")));
    // A raw UPDATE is also refused, by the index itself rather than by Salvar's check.
    QVERIFY(MensagemDeErro([&] {
                m_banco->executar(QStringLiteral("update TbEquiptoTransitavel set NmEquipto = 'Carrinho B' where CdEquipto = 7"));
            }).size() > 0);
}

void tst_equiptotransito::checkSeparacao()
{
    // CheckSeparacao is true when the volume has cut units. Volume 1 has none until QtCorte is set
    // to 2, and an unknown volume 999 gives false rather than an error.
    QVERIFY(!TEquiptoTransit::CheckSeparacao(1));
    m_banco->executar(QStringLiteral("update tbSaidaVolumeProduto set QtCorte = 2 where cdVolume = 1"));
    QVERIFY(TEquiptoTransit::CheckSeparacao(1));
    QVERIFY(!TEquiptoTransit::CheckSeparacao(999));
}

void tst_equiptotransito::loteSalvoEPesquisado()
{
    // Stores a finished lot with id 7 on cart 2, straight into the tables.
    F::lote(*m_banco, 7, 2, TEquiptoLoteSeparacao::Finalizado, 1, {});
    auto lote = loteNovo(1, {{1, 50, 1}, {2, 51, 2}});
    lote.Salvar();
    // Above every stored lot, finished ones included.
    QCOMPARE(lote.IdLoteSeparacao(), 8);
    // SearchEquiptoLotePend gives a cart's pending lot, or 0 when there is none; cart 2's only lot
    // is finished. SearchVolumeLotePend does the same per volume, and volume 3 is in no lot.
    QCOMPARE(TEquiptoLoteSeparacao::SearchEquiptoLotePend(1), 8);
    QCOMPARE(TEquiptoLoteSeparacao::SearchEquiptoLotePend(2), 0);
    QCOMPARE(TEquiptoLoteSeparacao::SearchVolumeLotePend(2), 8);
    QCOMPARE(TEquiptoLoteSeparacao::SearchVolumeLotePend(3), 0);

    // Found by each filter, with its rows.
    for (auto filtros : QList<std::array<qint64, 4>>{{8, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 50}}) {
        // Each filter alone, given as {id, cart, volume, box}, finds lot 8 with both its rows in
        // position order.
        auto lido = TEquiptoLoteSeparacao::Pesquisar(int(filtros[0]), int(filtros[1]), filtros[2], filtros[3]);
        QCOMPARE(lido->IdLoteSeparacao(), 8);
        QCOMPARE(lido->CdEquipto(), 1);
        QCOMPARE(lido->Status(), 0);
        QCOMPARE(lido->CdUsuario(), 1);
        QVERIFY(lido->DtInicio().isEmpty());
        QCOMPARE(lido->ListaCxaVol().size(), 2);
        QCOMPARE(lido->ListaCxaVol().at(1).CdVolume, 2);
        QCOMPARE(lido->ListaCxaVol().at(1).CdCaixa, 51);
        QCOMPARE(lido->ListaCxaVol().at(1).Posicao, 2);
    }
    // Pesquisar does not return the finished lot 7, and box 53 is in no lot.
    QCOMPARE(MensagemDeErro([] { TEquiptoLoteSeparacao::Pesquisar(7, 0, 0, 0); }),
             TEquiptoLoteSeparacao::MsgNaoEncontrado);
    QCOMPARE(MensagemDeErro([] { TEquiptoLoteSeparacao::Pesquisar(0, 0, 0, 53); }),
             TEquiptoLoteSeparacao::MsgNaoEncontrado);

    // Products of the lot: units summed per product, in address order.
    const TDataPacket p = TEquiptoLoteSeparacao::ListaEndereco(8);
    // Volume 1 gives 10 units of its product at address 01010101; volume 2 gives 24 units of
    // product 1003 in packs of 12.
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.texto(0, u"NmEndereco"), QStringLiteral("01010101"));
    QCOMPARE(p.inteiro(0, u"QtAtendida"), 10);
    QCOMPARE(p.inteiro(1, u"CdProduto"), 1003);
    QCOMPARE(p.inteiro(1, u"QtAtendida"), 24);
    QCOMPARE(p.inteiro(1, u"qtEmbalagem"), 12);
    // Lot 0 has no products, which gives an empty packet, not an error.
    QVERIFY(TEquiptoLoteSeparacao::ListaEndereco(0).vazio());

    // Saving again replaces the rows: a volume taken out is free again.
    auto lido = TEquiptoLoteSeparacao::Pesquisar(8, 0, 0, 0);
    // Assigning through ListaCxaVol changes the lot's rows in memory, and Salvar then stores
    // exactly this one row.
    lido->ListaCxaVol() = {{3, 51, 2}};
    lido->Salvar();
    QCOMPARE(LinhasConsulta(QStringLiteral("select IdLoteSeparacao, CdVolume, CdCaixa, Posicao from TbEquiptoLtSepVolCxa")),
             QStringList{QStringLiteral("8|3|51|2")});
    QCOMPARE(TEquiptoLoteSeparacao::SearchVolumeLotePend(2), 0);
}

void tst_equiptotransito::loteRecusado_data()
{
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("equipto");
    QTest::addColumn<qint64>("volume");
    QTest::addColumn<qint64>("caixa");
    QTest::addColumn<QString>("erro");
    const QString nada;
    // preparo may hold several statements separated by ';', run before the save; volume 0 means a
    // lot with no rows. A volume is refused even when the other lot holding it is finished, unlike
    // the single-volume binding in vinculoRecusaVolumeDeLoteAberto.
    QTest::newRow("sem carrinho") << nada << 0 << 0 << qint64(1) << qint64(50)
                                  << "Informe o Equipamento que será usado na separação!";
    QTest::newRow("sem volumes") << nada << 0 << 1 << qint64(0) << qint64(0)
                                 << "Não é permitido criar Lote sem Volumes!!!";
    QTest::newRow("volume em lote finalizado")
        << "insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, Status) values (4, 2, 2);"
           "insert into TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao) values (4, 1, 53, 1)"
        << 0 << 1 << qint64(1) << qint64(50) << "Volume já incluso em outro Lote(4)!";
    QTest::newRow("caixa em lote aberto")
        << "insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, Status) values (4, 2, 1);"
           "insert into TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao) values (4, 3, 50, 1)"
        << 0 << 1 << qint64(1) << qint64(50) << "Caixa(50) inválida ou não disponível";
    QTest::newRow("carrinho com lote pendente")
        << "insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, Status) values (4, 1, 1)"
        << 0 << 1 << qint64(1) << qint64(50) << "Já existe outro lote pendente(4) para este Equipamento!";
    QTest::newRow("volume vinculado na separacao")
        << "insert into TbSeparacaoCaixa (IdSeparacao, CdCaixa, Status, CdVolume, CdUsuario, DtInicio) "
           "values (900, 54, 0, 1, 2, '2026-01-01 10:00:00')"
        << 0 << 1 << qint64(1) << qint64(50) << "Volume já vinculado à caixa (54).";
    // Checked again at the save: what changed since the assembly screen
    // read the volume or the box.
    QTest::newRow("volume cancelado depois de lido")
        << "update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 1"
        << 0 << 1 << qint64(1) << qint64(50) << "Volume(1) Cancelado!!!";
    QTest::newRow("volume separado depois de lido")
        << "update tbSaidaVolume set cdVolumeStatus = 6 where cdVolume = 1"
        << 0 << 1 << qint64(1) << qint64(50) << "operação não Permitida para este volume(1)!!!";
    QTest::newRow("volume de outro tipo de caixa") << nada << 0 << 1 << qint64(5) << qint64(50)
                                                 << "Tipo de Caixa não pertimido.";
    // Box 52, box 77 and a box held by an open lot all give the same message, differing only in
    // the box code.
    QTest::newRow("caixa retirada") << nada << 0 << 1 << qint64(1) << qint64(52)
                                    << "Caixa(52) inválida ou não disponível";
    QTest::newRow("caixa não cadastrada") << nada << 0 << 1 << qint64(1) << qint64(77)
                                          << "Caixa(77) inválida ou não disponível";
    // Saving lot 4, which user 2 started, as user 1 is refused.
    QTest::newRow("lote iniciado por outro")
        << "insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, Status, CdUsuario) values (4, 1, 1, 2)"
        << 4 << 1 << qint64(1) << qint64(50) << "Equipto em Separação por outro Usuário!";
}

void tst_equiptotransito::loteRecusado()
{
    QFETCH(QString, preparo);
    QFETCH(int, id);
    QFETCH(int, equipto);
    QFETCH(qint64, volume);
    QFETCH(qint64, caixa);
    QFETCH(QString, erro);
    // preparo is split at ';' with empty parts dropped, so a row with no preparation runs nothing.
    for (const QString &sql : preparo.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_banco->executar(sql);
    // Both lot tables are read before the save and compared after it, whatever part of the save
    // failed.
    const QStringList lotes = LinhasConsulta(QStringLiteral("select * from TbEquiptoLoteSeparacao order by 1"));
    const QStringList linhasLote = LinhasConsulta(QStringLiteral("select * from TbEquiptoLtSepVolCxa order by 1, 2"));
    QList<TCxaVol> lista;
    if (volume > 0)
        lista.append({volume, caixa, 1});
    TEquiptoLoteSeparacao lote(id, equipto, {}, {}, 1, 0, 0, 0, lista);
    QCOMPARE(MensagemDeErro([&] { lote.Salvar(); }), erro);
    // Nothing half-written.
    QCOMPARE(LinhasConsulta(QStringLiteral("select * from TbEquiptoLoteSeparacao order by 1")), lotes);
    QCOMPARE(LinhasConsulta(QStringLiteral("select * from TbEquiptoLtSepVolCxa order by 1, 2")), linhasLote);
}

void tst_equiptotransito::loteDeixadoPeloSeparadorEncontrado()
{
    // Left by its picker: user 0, kept by the system user row.
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::EmSeparacao, 0, {{1, 50, 1}});
    // A search by volume 1 alone finds the lot, with its user 0 kept as stored.
    auto lido = TEquiptoLoteSeparacao::Pesquisar(0, 0, 1, 0);
    QCOMPARE(lido->IdLoteSeparacao(), 3);
    QCOMPARE(lido->CdUsuario(), 0);
    QCOMPARE(lido->Status(), 1);
}

void tst_equiptotransito::abrirDuasVezesRefazALista()
{
    // Lot 3 is assembled but not opened, with volumes 1 and 2 in boxes 50 and 51.
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}, {2, 51, 2}});
    // A single-volume list of a lot's volume gives way to the merged one.
    m_banco->executar(QStringLiteral("insert into TbSeparacaoVolumePrd (CdVolume, CdProduto) values (1, 1001)"));
    // Opening the lot as user 2 builds the merged work list, one row per product of each volume.
    // It also marks the lot as in picking by user 2, with a start time.
    TDataPacket p = TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 2);
    QCOMPARE(p.quantidade(), 2);
    // Aisle 01 is odd: 01010102 (volume 2) comes before 01010101 (volume 1).
    QCOMPARE(p.inteiro(0, u"CdVolume"), 2);
    // Volume 2's 24 units of product 1003, in packs of 12, show as "2 Cx(12)", while volume 1's 10
    // loose units show as "10 Un".
    QCOMPARE(p.texto(0, u"QtSolicitada"), QStringLiteral("2 Cx(12)"));
    QCOMPARE(p.inteiro(0, u"QtUnid"), 24);
    QCOMPARE(p.inteiro(0, u"CdCaixa"), 51);
    QCOMPARE(p.inteiro(0, u"Posicao"), 2);
    QCOMPARE(p.inteiro(1, u"CdVolume"), 1);
    QCOMPARE(p.inteiro(1, u"CdCaixa"), 50);
    QCOMPARE(p.inteiro(1, u"Posicao"), 1);
    QCOMPARE(p.inteiro(1, u"IdLoteSeparacao"), 3);
    QCOMPARE(p.texto(1, u"QtSolicitada"), QStringLiteral("10 Un"));
    QCOMPARE(p.texto(1, u"NmCliente"), QStringLiteral("Farmácia Central"));
    QCOMPARE(p.texto(1, u"EndMascara"), QStringLiteral("L.00.00.00;0;_"));
    const QStringList aberto = LinhasConsulta(QStringLiteral("select Status, CdUsuario, DtInicio from TbEquiptoLoteSeparacao"));
    // The lot row now holds status 1, user 2 and a filled start time.
    QVERIFY(aberto.value(0).startsWith(QStringLiteral("1|2|2")));

    m_banco->executar(QStringLiteral("update TbSeparacaoVolumePrd set QtSeparada = 5 where CdVolume = 1"));
    // Progress is recorded on the list, and the short wait means a start time written again would
    // differ from the saved one.
    QTest::qWait(20);
    // Opening again as the same user rebuilds the list, so QtSeparada is back to 0. The list keeps
    // two rows rather than gaining two more, and the lot row stays as it was.
    p = TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 2);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.inteiro(1, u"QtSeparada"), 0);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario, DtInicio from TbEquiptoLoteSeparacao")), aberto);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoVolumePrd")), 2);
}

void tst_equiptotransito::abrirLoteDeOutroSeparador()
{
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}});
    // User 1 opens the lot first and becomes its picker; user 2 is then refused, and the owner
    // stays 1.
    TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    QCOMPARE(MensagemDeErro([] { TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 2); }),
             TEquiptoLoteSeparacao::MsgOutroUsuario);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from TbEquiptoLoteSeparacao")), 1);

    // Left on the cart (picker 0): the next picker takes it over.
    auto lote = TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0);
    // Closing with user 0 and status EmSeparacao leaves the lot on the cart without a picker, so
    // user 2's open succeeds and takes the lot over.
    lote->CloseLoteSeperacao(0, TEquiptoLoteSeparacao::EmSeparacao);
    QCOMPARE(TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 2).quantidade(), 1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from TbEquiptoLoteSeparacao")), 2);

    // Finished lots and unknown lots do not open.
    lote->CloseLoteSeperacao(2, TEquiptoLoteSeparacao::Finalizado);
    // A finished lot and a lot that does not exist give the same not-found message.
    QCOMPARE(MensagemDeErro([] { TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 2); }),
             TEquiptoLoteSeparacao::MsgNaoEncontrado);
    QCOMPARE(MensagemDeErro([] { TEquiptoLoteSeparacao::GetSeparacaoEquipto(99, 2); }),
             TEquiptoLoteSeparacao::MsgNaoEncontrado);
}

// A volume cancelled, or finished elsewhere, after its lot was assembled is
// not walked; the others are.
void tst_equiptotransito::listaSemVolumesCanceladosOuFinalizados()
{
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}, {2, 51, 2}, {3, 53, 3}, {4, 54, 4}});
    // Volumes 2, 3 and 4 move to statuses 11, 4 and 3. Only volumes 1 and 4 remain on the list, so
    // statuses 11 and 4 drop a volume and status 3 does not.
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 11 where cdVolume = 2"));
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 4 where cdVolume = 3"));
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdVolumeStatus = 3 where cdVolume = 4"));
    const TDataPacket p = TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    QStringList volumes;
    for (int i = 0; i < p.quantidade(); ++i)
        volumes.append(p.texto(i, u"CdVolume"));
    // The list is sorted because only which volumes appear is checked, not their walking order.
    volumes.sort();
    QCOMPARE(volumes, (QStringList{"1", "4"}));
}

void tst_equiptotransito::vinculoRecusaVolumeDeLoteAberto()
{
    // Each save would drop the other's work list: one volume, one of them.
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::EmSeparacao, 0, {{1, 50, 1}});
    F::lote(*m_banco, 4, 2, TEquiptoLoteSeparacao::Finalizado, 1, {{2, 51, 1}});
    // vincular binds a volume to the free box 53 for user 2, through the single-volume picking's
    // save.
    auto vincular = [](qint64 volume) {
        TSeparacao s;
        s.setCdCaixa(53);
        s.setCdVolume(volume);
        s.setCdUsuario(2);
        s.Salvar();
    };
    // Volume 1 sits in the open lot 3, so the binding is refused and no binding row is written.
    QCOMPARE(MensagemDeErro([&] { vincular(1); }), QStringLiteral("Volume já incluso em outro Lote(3)!"));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoCaixa")), 0);
    // A finished lot lets its volume go back to the single-volume picking.
    QCOMPARE(MensagemDeErro([&] { vincular(2); }), QString());
}

void tst_equiptotransito::ordemDosCorredores()
{
    // Addresses in a shuffled order, and the order a picker walks them: per
    // block of the first two characters, even aisles (characters 3-4)
    // ascending, then odd aisles descending.
    const QStringList enderecos{
        QStringLiteral("06010101"), QStringLiteral("01030101"), QStringLiteral("01020201"),
        QStringLiteral("01050101"), QStringLiteral("06020101"), QStringLiteral("01020101"),
        QStringLiteral("01040101"), QStringLiteral("01030201"), QStringLiteral("01100101")};
    // For block 01, even aisles 02, 04 and 10 come first, ascending. Odd aisles 05 and 03 follow,
    // descending, and within aisle 03 the addresses descend too, 0201 before 0101. Block 06
    // follows with aisle 02 and then 01.
    const QStringList esperado{
        QStringLiteral("01020101"), QStringLiteral("01020201"), QStringLiteral("01040101"),
        QStringLiteral("01100101"), QStringLiteral("01050101"), QStringLiteral("01030201"),
        QStringLiteral("01030101"), QStringLiteral("06020101"), QStringLiteral("06010101")};
    // Volumes 20 and 21 are created. Product i, at the i-th address, goes to volume 21 for even i
    // and to volume 20 for odd i.
    SaidaTeste::criarVolume(*m_banco, 20, 9001, 20, 2);
    SaidaTeste::criarVolume(*m_banco, 21, 9001, 21, 2);
    for (int i = 0; i < enderecos.size(); ++i) {
        CatalogoTeste::criarEndereco(*m_banco, 500 + i, enderecos.at(i), 1, 1);
        CatalogoTeste::criarProduto(*m_banco, 5000 + i, QStringLiteral("P%1").arg(i), 1, 500 + i);
        SaidaTeste::produtoVolume(*m_banco, 21 - i % 2, 5000 + i, 1, 1);
    }
    // One product in both volumes: the volume is the last key.
    SaidaTeste::produtoVolume(*m_banco, 20, 5002, 1, 1);
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{21, 50, 1}, {20, 51, 2}});
    const TDataPacket p = TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    QStringList lido;
    for (int i = 0; i < p.quantidade(); ++i)
        lido.append(p.texto(i, u"NmEndereco"));
    // Product 5002, at 01020201, is in both volumes, so that address appears twice: volume 20's
    // row first, then volume 21's.
    QStringList comRepetido = esperado;
    comRepetido.insert(comRepetido.indexOf(QStringLiteral("01020201")), QStringLiteral("01020201"));
    QCOMPARE(lido, comRepetido);
    const int k = lido.indexOf(QStringLiteral("01020201"));
    QCOMPARE(p.inteiro(k, u"CdVolume"), 20);
    QCOMPARE(p.inteiro(k + 1, u"CdVolume"), 21);
}

void tst_equiptotransito::itemSeparadoEFechamento()
{
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}, {2, 51, 2}});
    TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    auto lote = TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0);
    // Volume 2's list row gets QtSeparada 1 for the one pack picked.
    TEquiptoLoteSeparacao::RegistrarItemSeparado(1, 1003, 2);
    // One pack of 12 of the 24 units: 12 cut, no error row.
    lote->SalvaItemSeparacao(1, 1, 0, 1003, 2);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida, CdUsuario from tbSaidaVolumeProduto "
                                   "where cdVolume = 2")),
             QStringList{QStringLiteral("1|12|24|1")});
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select QtSeparada from TbSeparacaoVolumePrd where CdVolume = 2")), 1);
    // With conference the attended units become what was picked.
    lote->SalvaItemSeparacao(8, 1, 1, 1001, 1);
    // With conference, 8 of volume 1's 10 units give qtAtendida 8 and QtCorte 10 − 8 = 2.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Separado, QtCorte, qtAtendida from tbSaidaVolumeProduto where cdVolume = 1")),
             QStringList{QStringLiteral("8|2|8")});
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao")), 0);
    // The last item picked is the lot's position.
    QCOMPARE(LinhasConsulta(QStringLiteral("select CdVolume, CdEndereco from TbEquiptoLoteSeparacao")),
             QStringList{QStringLiteral("1|101")});

    // Before the close the lot has no finishing time. Closing it as finished by user 1 sets status
    // 2, the user and DtFinalizacao, after which cart 1 has no pending lot.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEquiptoLoteSeparacao where DtFinalizacao is null")), 1);
    lote->CloseLoteSeperacao(1, TEquiptoLoteSeparacao::Finalizado);
    QCOMPARE(LinhasConsulta(QStringLiteral("select Status, CdUsuario from TbEquiptoLoteSeparacao")),
             QStringList{QStringLiteral("2|1")});
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEquiptoLoteSeparacao where DtFinalizacao is null")), 0);
    QCOMPARE(TEquiptoLoteSeparacao::SearchEquiptoLotePend(1), 0);
}

void tst_equiptotransito::itemRecusadoNadaGravado_data()
{
    // escrita picks the write: SalvaItemSeparacao, RegistrarItemSeparado on the work list, or
    // RegistrarSeparacaoLote. Each row breaks a quantity rule with a negative value, 2^31 (just
    // past the int range), 11 of 10 units, 3 packs of 12 where 24 units allow only 2, or a product
    // volume 1 does not hold.
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<int>("conferencia");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<qlonglong>("volume");
    QTest::addColumn<qlonglong>("produto");
    QTest::addRow("item -5") << "item" << 0 << qlonglong(-5) << qlonglong(1) << qlonglong(1001);
    QTest::addRow("item com conferência -5") << "item" << 1 << qlonglong(-5) << qlonglong(1) << qlonglong(1001);
    QTest::addRow("item 2^31") << "item" << 1 << qlonglong(2147483648) << qlonglong(1) << qlonglong(1001);
    QTest::addRow("11 de 10 unidades") << "item" << 0 << qlonglong(11) << qlonglong(1) << qlonglong(1001);
    QTest::addRow("3 caixas de 2") << "item" << 1 << qlonglong(3) << qlonglong(2) << qlonglong(1003);
    QTest::addRow("produto fora do volume") << "item" << 0 << qlonglong(1) << qlonglong(1) << qlonglong(1003);
    QTest::addRow("lista -1") << "lista" << 0 << qlonglong(-1) << qlonglong(1) << qlonglong(1001);
    QTest::addRow("lote 2^31") << "lote" << 0 << qlonglong(2147483648) << qlonglong(1) << qlonglong(1001);
}

void tst_equiptotransito::itemRecusadoNadaGravado()
{
    QFETCH(QString, escrita);
    QFETCH(int, conferencia);
    QFETCH(qlonglong, quantidade);
    QFETCH(qlonglong, volume);
    QFETCH(qlonglong, produto);
    // The lot is opened first so that its work list rows exist for the writes to touch.
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}, {2, 51, 2}});
    TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    auto lote = TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0);
    auto estado = [] {
        return LinhasConsulta(QStringLiteral("select cdVolume, cdProduto, Separado, qtAtendida, QtCorte, "
                                             "COALESCE(CdUsuario, -1) from tbSaidaVolumeProduto order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select CdVolume, CdProduto, QtSeparada from TbSeparacaoVolumePrd order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select cdVolume, cdLote, qtAtendida from tbSaidaVolumeLote order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select CdVolume, CdEndereco from TbEquiptoLoteSeparacao"));
    };
    // Takes a snapshot of the item, the work list, the lot lines and the lot's position; each
    // refusal must leave all four as they were.
    const QStringList antes = estado();
    const QString erro = MensagemDeErro([&] {
        if (escrita == QLatin1String("item"))
            lote->SalvaItemSeparacao(quantidade, 1, conferencia, produto, volume);
        else if (escrita == QLatin1String("lista"))
            TEquiptoLoteSeparacao::RegistrarItemSeparado(quantidade, produto, volume);
        else
            TEquiptoLoteSeparacao::RegistrarSeparacaoLote(1, 4, 101, quantidade, volume);
    });
    // Every refusal reports the same quantity message, whichever write made it.
    QCOMPARE(erro, TSaidaVolume::MsgQuantidadeSeparacao);
    QCOMPARE(estado(), antes);
}

void tst_equiptotransito::itemNumaChamadaComoUmAUm_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<qlonglong>("volume");
    QTest::addColumn<qlonglong>("produto");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<int>("conferencia");
    // Lot lines as "lot/stock kind/address/units", as the screen spreads them.
    QTest::addColumn<QString>("lotes");
    QTest::addColumn<QString>("erro");
    const QString invalida = TSaidaVolume::MsgQuantidadeSeparacao;
    // dois lotes takes 7 units of product 1004 as 4 from lot 5 and 3 from lot 6, both at address
    // 104 with stock kind 4. corte no segundo lote takes 5 units as 4 + 1, and sem conferência
    // takes 6 as 4 + 2.
    QTest::addRow("dois lotes") << "" << qlonglong(4) << qlonglong(1004) << qlonglong(7) << 1 << "5/4/104/4 6/4/104/3"
                                << "";
    QTest::addRow("corte no segundo lote") << "" << qlonglong(4) << qlonglong(1004) << qlonglong(5) << 1
                                           << "5/4/104/4 6/4/104/1" << "";
    QTest::addRow("sem conferência") << "" << qlonglong(4) << qlonglong(1004) << qlonglong(6) << 0
                                     << "5/4/104/4 6/4/104/2" << "";
    // One pack of 12 is taken from a single lot line of 12 units.
    QTest::addRow("uma caixa de 12") << "" << qlonglong(2) << qlonglong(1003) << qlonglong(1) << 1 << "4/4/102/12"
                                     << "";
    QTest::addRow("sem linhas de lote") << "" << qlonglong(1) << qlonglong(1001) << qlonglong(10) << 1 << "" << "";
    // A line given twice, first with 0 units and then with 3, must end like dois lotes.
    QTest::addRow("linha de lote repetida") << "" << qlonglong(4) << qlonglong(1004) << qlonglong(7) << 1
                                            << "5/4/104/4 6/4/104/0 6/4/104/3" << "";
    // Quantity 0 with a 0-unit line cuts the whole item, and this is still accepted.
    QTest::addRow("item todo cortado") << "" << qlonglong(1) << qlonglong(1001) << qlonglong(0) << 1 << "1/4/101/0"
                                       << "";
    // 11 units on a line serving 10 are refused, and so are 3 packs of 12 on a line of 24 in the
    // next row.
    QTest::addRow("acima do que a linha serve") << "" << qlonglong(1) << qlonglong(1001) << qlonglong(11) << 1
                                                << "1/4/101/10" << invalida;
    QTest::addRow("3 caixas de 12 em 24") << "" << qlonglong(2) << qlonglong(1003) << qlonglong(3) << 1
                                          << "4/4/102/24" << invalida;
    QTest::addRow("quantidade negativa") << "" << qlonglong(1) << qlonglong(1001) << qlonglong(-1) << 1
                                         << "1/4/101/0" << invalida;
    QTest::addRow("produto fora do volume") << "" << qlonglong(1) << qlonglong(1003) << qlonglong(1) << 1
                                            << "4/4/102/1" << invalida;
    // In the lista case, volume 4's work list rows are deleted after opening, so the item has no
    // list row and is refused.
    QTest::addRow("lista refeita sem o item") << "lista" << qlonglong(4) << qlonglong(1004) << qlonglong(7) << 1
                                              << "5/4/104/4 6/4/104/3" << invalida;
    // The database refusing a row in the middle: nothing of the item stays.
    QTest::addRow("banco recusa o segundo lote") << "tbSaidaVolumeLote|NEW.cdLote = 6" << qlonglong(4)
                                                 << qlonglong(1004) << qlonglong(7) << 1 << "5/4/104/4 6/4/104/3"
                                                 << MsgAtualizacaoRecusada;
    QTest::addRow("banco recusa a posição do lote") << "TbEquiptoLoteSeparacao|NEW.CdVolume = 4" << qlonglong(4)
                                                    << qlonglong(1004) << qlonglong(7) << 1 << "5/4/104/4 6/4/104/3"
                                                    << MsgAtualizacaoRecusada;
    // The item is written before its lots: the refusal takes it back too.
    QTest::addRow("segundo lote trocado") << "" << qlonglong(4) << qlonglong(1004) << qlonglong(7) << 1
                                          << "5/4/104/4 6/4/101/3"
                                          << "Lote(6) não encontrado no Volume(4): recarregue o item.";
}

void tst_equiptotransito::itemNumaChamadaComoUmAUm()
{
    QFETCH(QString, caso);
    QFETCH(qlonglong, volume);
    QFETCH(qlonglong, produto);
    QFETCH(qlonglong, quantidade);
    QFETCH(int, conferencia);
    QFETCH(QString, lotes);
    QFETCH(QString, erro);
    QList<TLoteSeparado> separados;
    // Each lotes entry "lot/kind/address/units" becomes one TLoteSeparado; for example, 6/4/104/3
    // is lot 6, kind 4, address 104, 3 units.
    for (const QString &l : lotes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList c = l.split(QLatin1Char('/'));
        separados.append({c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toLongLong()});
    }
    // Covers everything the item may write: the volume's products, the work list, the lot lines,
    // the stock reservations, the lot's position and the error rows.
    auto estado = [] {
        return LinhasConsulta(QStringLiteral("select cdVolume, cdProduto, Separado, qtAtendida, QtCorte, "
                                             "COALESCE(CdUsuario, -1), DataHora is null from tbSaidaVolumeProduto "
                                             "order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select CdVolume, CdProduto, QtSeparada, DataHoraSeparacao is null "
                                            "from TbSeparacaoVolumePrd order by 1, 2"))
            + LinhasConsulta(QStringLiteral("select cdVolume, cdLote, cdEstoqueTipo, COALESCE(cdEndereco, 0), "
                                            "qtSolicitada, qtAtendida from tbSaidaVolumeLote order by 1, 2, 3, 4"))
            + LinhasConsulta(QStringLiteral("select cdRegistro, cdLote, cdEstoqueTipo, COALESCE(cdEndereco, 0), "
                                            "qtReservada, cdReservaMotivo from tbEstoqueReserva order by 1, 2, 3, 4, 5"))
            + LinhasConsulta(QStringLiteral("select IdLoteSeparacao, CdVolume, CdEndereco, Status "
                                            "from TbEquiptoLoteSeparacao"))
            + LinhasConsulta(QStringLiteral("select count(*) from tbSaidaVolumeErroSeparacao"));
    };
    // The calls one by one, then the single call, each on a fresh database.
    QStringList depois;
    // The first pass makes the three calls one by one and records the final state. The second pass
    // makes the single GravarItemSeparado call on a fresh database. It must end in that same
    // state, or, on refusal, leave the database untouched.
    for (bool umaChamada : {false, true}) {
        // The old test database is released before the new one is built.
        m_banco.reset();
        m_banco = std::make_unique<TBancoTeste>();
        F::montar(*m_banco);
        // Volume 4's 7 units from two lots at 104; the second one's
        // reservation had dropped to 0.
        m_banco->executar(QStringLiteral("update tbSaidaVolumeLote set qtSolicitada = 4, qtAtendida = 4 where cdVolume = 4"));
        m_banco->executar(QStringLiteral("update tbEstoqueReserva set qtReservada = 4 where cdRegistro = 4"));
        // Adds lot 6's line of 3 units at address 104 to volume 4.
        SaidaTeste::loteVolume(*m_banco, 4, 6, 4, 104, 3, 3);
        CatalogoTeste::reserva(*m_banco, 4, 104, 6, 0, 1, 4);
        F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}, {2, 51, 2}, {4, 53, 3}});
        // Opening the lot builds volume 4's work list row, which RegistrarItemSeparado needs.
        TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
        auto lote = TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0);
        // A table|condition case makes the database refuse writes on that table matching the
        // condition, so a write fails partway through the item.
        if (caso == QLatin1String("lista"))
            m_banco->executar(QStringLiteral("delete from TbSeparacaoVolumePrd where CdVolume = 4"));
        else if (caso.contains(QLatin1Char('|')))
            m_banco->recusarAtualizacao(caso.section(QLatin1Char('|'), 0, 0), caso.section(QLatin1Char('|'), 1));
        const QStringList antes = estado();
        const QString recusa = MensagemDeErro([&] {
            // EmTransacaoPropria wraps the whole set in one transaction, so a failing call in the
            // one-by-one pass also undoes what the earlier calls wrote.
            EmTransacaoPropria([&] {
                if (umaChamada) {
                    lote->GravarItemSeparado(quantidade, 1, conferencia, produto, volume, separados);
                    return;
                }
                TEquiptoLoteSeparacao::RegistrarItemSeparado(quantidade, produto, volume);
                lote->SalvaItemSeparacao(quantidade, 1, conferencia, produto, volume);
                for (const TLoteSeparado &l : std::as_const(separados))
                    TEquiptoLoteSeparacao::RegistrarSeparacaoLote(l.CdLote, l.CdEstoqueTipo, l.CdEndereco,
                                                                  l.Quantidade, volume);
            });
        });
        QCOMPARE(recusa, erro);
        // A refused case must change nothing, and an accepted one must change something.
        if (!erro.isEmpty())
            QCOMPARE(estado(), antes);
        else
            QVERIFY(estado() != antes);
        if (umaChamada)
            QCOMPARE(estado(), depois);
        else
            depois = estado();
    }
}

void tst_equiptotransito::fimDoLoteComOsVolumesComCorte_data()
{
    QTest::addColumn<bool>("porPartes");
    QTest::addColumn<bool>("recusado");
    QTest::addRow("um comando") << false << false;
    QTest::addRow("comando a comando") << true << false;
    QTest::addRow("um comando, fim recusado") << false << true;
    QTest::addRow("comando a comando, fim recusado") << true << true;
}

void tst_equiptotransito::fimDoLoteComOsVolumesComCorte()
{
    QFETCH(bool, porPartes);
    QFETCH(bool, recusado);
    // Cart positions out of the volumes' order; units cut on volumes 2 and 4,
    // and on a volume of no row of the lot.
    F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{4, 53, 1}, {1, 50, 2}, {2, 51, 3}, {3, 54, 2}});
    TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
    auto lote = TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0);
    // Cuts units on volumes 2 and 4, which are in the lot, and on 5, which is not.
    m_banco->executar(QStringLiteral("update tbSaidaVolumeProduto set QtCorte = 2 where cdVolume in (2, 4, 5)"));
    // Switches the module between finishing with one command and command by command; both modes
    // must give the same result.
    Modulo<TdmEquiptoLoteSeparacao>().porPartes = porPartes;
    QList<qint64> volumes;
    for (const TCxaVol &r : lote->ListaCxaVol())
        volumes.append(r.CdVolume);
    // The rows come back by position, then volume: 4 at position 1, then 1 and 3 both at position
    // 2, then 2 at position 3.
    QCOMPARE(volumes, (QList<qint64>{4, 1, 3, 2}));
    auto estado = [] {
        return LinhasConsulta(QStringLiteral("select IdLoteSeparacao, Status, CdUsuario, "
                                             "CASE WHEN DtFinalizacao is null THEN 0 ELSE 1 END "
                                             "from TbEquiptoLoteSeparacao"));
    };
    if (recusado) {
        const QStringList antes = estado();
        // The database refuses setting the lot's status to 2, so the finish fails, and the lot row
        // must stay as it was in either mode.
        m_banco->recusarAtualizacao(QStringLiteral("TbEquiptoLoteSeparacao"), QStringLiteral("NEW.Status = 2"));
        QCOMPARE(MensagemDeErro([&] { EmTransacaoPropria([&] { lote->FinalizarLote(2); }); }),
                 MsgAtualizacaoRecusada);
        QCOMPARE(estado(), antes);
        return;
    }
    QList<qint64> comCorte;
    // FinalizarLote(2) finishes the lot for user 2 and returns the lot's volumes that have cut
    // units.
    EmTransacaoPropria([&] { comCorte = lote->FinalizarLote(2); });
    // As the volumes' own check finds them, in cart order.
    QList<qint64> umAUm;
    // Checking each volume in cart order with CheckSeparacao gives 4 and 2, the list FinalizarLote
    // must match. Volume 5 is not in the lot, so it is absent.
    for (qint64 v : volumes) {
        if (TEquiptoTransit::CheckSeparacao(v))
            umAUm.append(v);
    }
    QCOMPARE(comCorte, umAUm);
    QCOMPARE(comCorte, (QList<qint64>{4, 2}));
    // Lot 3 is finished (status 2) by user 2 with a finishing time, and the object in memory
    // agrees.
    QCOMPARE(estado(), QStringList{QStringLiteral("3|2|2|1")});
    QCOMPARE(lote->Status(), TEquiptoLoteSeparacao::Finalizado);
    QCOMPARE(lote->CdUsuario(), 2);
}

void tst_equiptotransito::doisTerminais_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("recusa");
    // The patterns allow any lot code where either terminal may win. In the vinculo case, the
    // losing side reports either the lot that took the volume or the binding to box 51.
    QTest::newRow("abrir o mesmo lote") << "abrir" << "^Equipto em Separação por outro Usuário!$";
    QTest::newRow("mesmo volume") << "volume" << "^Volume já incluso em outro Lote\\(\\d+\\)!$";
    QTest::newRow("mesma caixa") << "caixa" << "^Caixa\\(50\\) inválida ou não disponível$";
    QTest::newRow("mesmo carrinho") << "carrinho" << "^Já existe outro lote pendente\\(\\d+\\) para este Equipamento!$";
    // The picking screen binding the volume while a lot takes it.
    QTest::newRow("vinculo e lote") << "vinculo"
                                    << "^Volume já (incluso em outro Lote\\(\\d+\\)!|vinculado à caixa \\(51\\)\\.)$";
}

void tst_equiptotransito::doisTerminais()
{
    QFETCH(QString, caso);
    QFETCH(QString, recusa);
    // Runs five rounds, each starting from empty lot, list and binding tables, to give the race
    // several tries.
    for (int rodada = 0; rodada < 5; ++rodada) {
        m_banco->executar(QStringLiteral("delete from TbSeparacaoVolumePrd"));
        m_banco->executar(QStringLiteral("delete from TbEquiptoLtSepVolCxa"));
        m_banco->executar(QStringLiteral("delete from TbEquiptoLoteSeparacao"));
        m_banco->executar(QStringLiteral("delete from TbSeparacaoCaixa"));
        // Only the abrir case needs a stored lot, and both terminals then open lot 3, as users 1
        // and 2.
        if (caso == QLatin1String("abrir"))
            F::lote(*m_banco, 3, 1, TEquiptoLoteSeparacao::Montado, 0, {{1, 50, 1}});
        const QStringList r = EmTerminais(m_banco->config(), 2, [&](int t) {
            if (caso == QLatin1String("abrir")) {
                TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1 + t);
                return;
            }
            // In the vinculo case, terminal 1 binds volume 1 to box 51 while terminal 0 saves a
            // lot with volume 1 in box 50.
            if (caso == QLatin1String("vinculo") && t == 1) {
                TSeparacao s;
                s.setCdCaixa(51);
                s.setCdVolume(1);
                s.setCdUsuario(2);
                s.Salvar();
                return;
            }
            // Otherwise, terminal t (0 or 1) saves its own lot for user 1+t, and caso picks the
            // one field both share. For carrinho that is cart 1, for volume it is volume 1, and
            // for caixa it is box 50; every other field differs.
            const int equipto = caso == QLatin1String("carrinho") ? 1 : 1 + t;
            const qint64 volume = caso == QLatin1String("volume") || caso == QLatin1String("vinculo") ? 1 : 1 + t;
            const qint64 caixa = caso == QLatin1String("caixa") ? 50 : 50 + t;
            auto lote = loteNovo(equipto, {{volume, caixa, 1}}, 1 + t);
            lote.Salvar();
        });
        // Exactly one terminal succeeds. The first non-empty message belongs to the one that lost,
        // and it must match the row's pattern.
        QCOMPARE(r.count(QString()), 1);
        const QString msg = r.value(r.indexOf(QRegularExpression(QStringLiteral(".+"))));
        QVERIFY2(QRegularExpression(recusa).match(msg).hasMatch(), qPrintable(msg));
        // Only one of the lot and the binding was stored. In the abrir case one work list row
        // exists, not one per open; in the other cases there is one lot.
        if (caso == QLatin1String("vinculo"))
            QCOMPARE(inteiro(*m_banco, QStringLiteral("select (select count(*) from TbEquiptoLoteSeparacao) + "
                                                      "(select count(*) from TbSeparacaoCaixa)")), 1);
        else if (caso == QLatin1String("abrir"))
            QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbSeparacaoVolumePrd")), 1);
        else
            QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEquiptoLoteSeparacao")), 1);
    }
}

QTEST_GUILESS_MAIN(tst_equiptotransito)
#include "tst_equiptotransito.moc"
