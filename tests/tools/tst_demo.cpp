/*
 * Checks the demo loader and the large-warehouse generator against a test database. CarregarDemo
 * must apply its scripts once and in order, and a second call must change nothing.
 * GerarArmazemGrande must produce the requested sizes, report progress in eleven steps, start its
 * codes above any existing ones and refuse stock that cannot fit. After loading, most tests run
 * verificarIntegridade, which checks rules any warehouse keeps. The README tests pin specific demo
 * rows that screens rely on. arquivoSqliteSoDoDono checks file permissions and runs only on
 * SQLite.
 */
#include "bancoteste.h"
#include "demo.h"
#include "dmprincipal.h"
#include "gs1.h"
#include "erros.h"
#include "gerador.h"
#include "plataformateste.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One integer read from the test's database (0 for no row or NULL).
qlonglong contar(TBancoTeste &banco, const QString &sql)
{
    return banco.escalar(sql).toLongLong();
}

// An EAN-13, with or without leading zeros, whose check digit holds.
// An EAN-13, or a GTIN-14 (a case's code with its indicator digit).
bool eanValido(QString ean)
{
    // Leading zeros are stripped only while the code is longer than 13 characters. So
    // "07897337010030" (14) becomes "7897337010030" (13), while a 13-digit code that starts with 0
    // keeps its zero.
    while (ean.size() > 13 && ean.startsWith(QLatin1Char('0')))
        ean.remove(0, 1);
    // A 14-character code that survives the stripping starts with a non-zero digit and is checked
    // as a GTIN-14.
    if (ean.size() == 14)
        return DigitoVerificadorGS1Confere(ean);
    if (ean.size() != 13)
        return false;
    // EAN-13 check: digits at even positions weigh 1 and odd ones weigh 3, and the total, check
    // digit included, must be a multiple of 10. For 7891058010010 the total is 70. Any non-digit
    // fails.
    int soma = 0;
    for (int i = 0; i < 13; ++i) {
        if (!ean[i].isDigit())
            return false;
        soma += ean[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return soma % 10 == 0;
}

// Row counts per table, keyed by table name; comparing two snapshots shows whether a step added or
// removed rows in any of them.
QMap<QString, qlonglong> contagens(TBancoTeste &banco)
{
    QMap<QString, qlonglong> c;
    for (const char *t : {"tbEnderecoRua", "tbEnderecoSetor", "tbEnderecoTipo", "tbEndereco", "tbFabricante",
                          "tbProduto", "tbProdutoEAN", "tbLote", "tbSegregadoMotivo", "tbEstoqueProducao",
                          "tbEstoqueEspera", "tbEstoqueCrossDocking", "tbEstoqueSegregado", "tbEstoqueExpedicao",
                          "tbEstoqueReserva", "tbMovimentacao", "MovimentacaoEstoque", "TIPOOrigem",
                          "EnderecoOrigem", "EstoqueOrigem", "tbUsuario"})
        c[QLatin1String(t)] = contar(banco, QStringLiteral("select count(*) from ") + QLatin1String(t));
    return c;
}

// What holds for any warehouse: stock and reservations point at existing
// addresses and lots, reservations at an address fit its stock, EANs are
// valid and unique without leading zeros, every product has one main EAN,
// picking addresses are of type 1, codes have 8 digits, lots expire after
// they are made.
void verificarIntegridade(TBancoTeste &banco)
{
    // The left joins leave NULLs exactly where a stored-stock row points at a missing address or
    // lot.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao e "
                           "left join tbEndereco d on d.cdEndereco = e.cdEndereco "
                           "left join tbLote l on l.cdLote = e.cdLote "
                           "where d.cdEndereco is null or l.cdLote is null"),
             0);
    // The other stock tables are checked against lots only; their addresses are not joined here.
    for (const char *t : {"tbEstoqueEspera", "tbEstoqueCrossDocking", "tbEstoqueSegregado", "tbEstoqueExpedicao",
                          "tbEstoqueReserva"})
        QCOMPARE(contar(banco, QStringLiteral("select count(*) from %1 e left join tbLote l on l.cdLote = e.cdLote "
                                              "where l.cdLote is null")
                                   .arg(QLatin1String(t))),
                 0);
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueReserva r "
                           "left join tbEndereco d on d.cdEndereco = r.cdEndereco "
                           "where r.cdEndereco is not null and d.cdEndereco is null"),
             0);
    // A reservation that names an address must fit the quantity of that lot stored there. A
    // missing stock row counts as 0 through coalesce.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueReserva r "
                           "left join tbEstoqueProducao e on e.cdEndereco = r.cdEndereco and e.cdLote = r.cdLote "
                           "where r.cdEndereco is not null and coalesce(e.qtLote, 0) < r.qtReservada"),
             0);
    // If two rows differed only in leading zeros, the distinct count of the trimmed values would
    // fall below the row count.
    QCOMPARE(contar(banco, "select count(*) from tbProdutoEAN"),
             contar(banco, "select count(distinct ltrim(nmEAN, '0')) from tbProdutoEAN"));
    // The subquery must equal exactly 1, so a product with no main EAN fails just as one with two
    // does.
    QCOMPARE(contar(banco, "select count(*) from tbProduto p where (select count(*) from tbProdutoEAN e "
                           "where e.cdProduto = p.cdProduto and e.Principal = 1) <> 1"),
             0);
    // Only products that have a picking address take part in the join; a NULL cdEndereco is not
    // checked here.
    QCOMPARE(contar(banco, "select count(*) from tbProduto p join tbEndereco e on e.cdEndereco = p.cdEndereco "
                           "where e.cdEnderecoTipo <> 1"),
             0);
    QCOMPARE(contar(banco, "select count(*) from tbEndereco where length(nmEndereco) <> 8"), 0);
    QCOMPARE(contar(banco, "select count(*) from tbLote where dtFabricacao >= dtVencimento"), 0);
    // The TUsarSessao guard lives only inside the lambda, so it covers this one query and nothing
    // after it.
    const TDataPacket eans = [&] {
        TUsarSessao usar(banco.sessao());
        return TdmPrincipal::GetDataSet(QStringLiteral("select nmEAN from tbProdutoEAN"));
    }();
    // The check-digit rule is applied in C++ to every stored EAN, and a failure prints the
    // offending code.
    for (int i = 0; i < eans.quantidade(); ++i)
        QVERIFY2(eanValido(eans.texto(i, u"nmEAN")), qPrintable(eans.texto(i, u"nmEAN")));
}

} // namespace

class tst_demo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void demoCarregaUmaVezSo();
    void arquivoSqliteSoDoDono();
    void demoTemOQueOReadmePromete();
    void demoTemEstoqueDeCadaTipo();
    void demoTemSaidasECargas();
    void demoTemCaixasParaCadaTela();
    void demoTemInventariosEChecklists();
    void geradorDaOsTamanhosPedidos_data();
    void geradorDaOsTamanhosPedidos();
    void geradorSobreODemoNaoColide();
    void geradorRecusaEstoqueQueNaoCabe();
};

void tst_demo::demoCarregaUmaVezSo()
{
    TBancoTeste banco;
    // The first load returns the scripts it applied, in order. The comparison pins both their
    // exact names and their sequence.
    QCOMPARE(CarregarDemo(banco.sessao()),
             (QStringList{QStringLiteral("demo/0001_nucleo.sql"), QStringLiteral("demo/0002_armazem.sql"),
                          QStringLiteral("demo/0003_caixas.sql"), QStringLiteral("demo/0005_movimentos.sql"),
                          QStringLiteral("demo/0006_gs1.sql"), QStringLiteral("demo/0010_saida_carga.sql"),
                          QStringLiteral("demo/0011_inventario.sql"), QStringLiteral("demo/0012_reposicao.sql"),
                          QStringLiteral("demo/0013_entrada.sql"), QStringLiteral("demo/0014_separacao.sql"),
                          QStringLiteral("demo/0015_conferencia.sql"), QStringLiteral("demo/0016_entrada_conferencia.sql"),
                          QStringLiteral("demo/0017_equipamento_transito.sql"),
                          QStringLiteral("demo/0018_separacao_consolidada.sql")}));
    const auto antes = contagens(banco);
    QVERIFY(antes.value(QStringLiteral("tbProduto")) >= 30);
    // A second call applies nothing, and every counted table keeps its row count.
    QVERIFY(CarregarDemo(banco.sessao()).isEmpty());
    QCOMPARE(contagens(banco), antes);
    verificarIntegridade(banco);
}

// The database holds the scrambled passwords: nobody but its owner reads
// it, nor its write-ahead log and shared-memory files.
void tst_demo::arquivoSqliteSoDoDono()
{
    if (TBancoTeste::postgresql())
        QSKIP("um arquivo SQLite só existe no SQLite");
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("armazem.db"));
    // The file is created through CriarArquivoSqlite before the session connects to it.
    CriarArquivoSqlite(caminho);
    TConfigConexao config;
    config.motor = TMotor::SQLite;
    config.servidor = caminho;
    TdmPrincipal sessao;
    sessao.conectar(config);
    // TdmPrincipal's static calls below run while dmPrincipal points at this session. The scope
    // guard restores the previous pointer on every exit, including a failed check's early return.
    TdmPrincipal *anterior = dmPrincipal;
    dmPrincipal = &sessao;
    const auto restaurar = qScopeGuard([&] { dmPrincipal = anterior; });
    TdmPrincipal::ExecuteSql(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    // Data is written before the permission checks, which expect -wal and -shm files to exist
    // beside the database.
    TdmPrincipal::ExecuteSql(QStringLiteral("INSERT INTO t (x) VALUES (:x)"), {1});

    const auto alheios = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Each of the three files must be readable and writable by its owner and carry no group or
    // other bit at all.
    for (const QString &sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString arquivo = caminho + sufixo;
        QVERIFY2(QFile::exists(arquivo), qPrintable(arquivo));
        const QFileDevice::Permissions p = QFile::permissions(arquivo);
        QVERIFY2(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner), qPrintable(arquivo));
        QVERIFY2(!(p & alheios), qPrintable(arquivo));
    }
    // An existing file is left as it is.
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ReadGroup);
    CriarArquivoSqlite(caminho);
    // Group read survives the second CriarArquivoSqlite and the earlier row is still there, so the
    // existing file was neither reset nor emptied.
    QVERIFY(QFile::permissions(caminho).testFlag(QFileDevice::ReadGroup));
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("SELECT count(*) FROM t"), 0).toInt(), 1);
}

void tst_demo::demoTemOQueOReadmePromete()
{
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    // The waiting area, a pallet.
    QCOMPARE(contar(banco, "select cdEnderecoTipo from tbEndereco where nmEndereco = '99999999'"), 2);
    // Both masks, as the parameters say.
    QCOMPARE(contar(banco, "select count(*) from tbEnderecoTipo t join tbParametro p on p.vlParametro = t.Mascara "
                           "where (t.cdEnderecoTipo = 1 and p.nmParametro = 'endMascaraPicking') "
                           "or (t.cdEnderecoTipo = 2 and p.nmParametro = 'endMascaraPallet')"),
             2);
    // The controlled sector, and Clonazepam picked there; one sector confers automatically.
    QCOMPARE(contar(banco, "select count(*) from tbEnderecoSetor "
                           "where ControlSNGPC = 1 and BeepLoteSNGPC = 1 and ExigirLote = 1"),
             1);
    QCOMPARE(contar(banco, "select ControlSNGPC from vwProduto where cdProduto = 1021"), 1);
    QCOMPARE(contar(banco, "select ControlSNGPC from vwProduto where cdProduto = 1001"), 0);
    QCOMPARE(contar(banco, "select count(*) from tbEnderecoSetor where SeparacaoConf = 1"), 1);
    // Ibuprofeno's EAN is stored with a leading zero and matches without it.
    QCOMPARE(contar(banco, "select cdProduto from tbProdutoEAN where nmEAN = '07897337010030'"), 1003);
    // ltrim removes leading zeros, so the 13-digit form finds the row stored with 14 characters.
    QCOMPARE(contar(banco, "select cdProduto from tbProdutoEAN where ltrim(nmEAN, '0') = '7897337010030'"), 1003);
    // The Dipirona box of 12, and its main EAN of one unit.
    QCOMPARE(contar(banco, "select qtEAN from tbProdutoEAN "
                           "where nmEAN = '7891058510015' and cdProduto = 1001 and Principal = 0"),
             12);
    QCOMPARE(contar(banco, "select qtEAN from tbProdutoEAN where nmEAN = '7891058010010' and Principal = 1"), 1);
    // Blocked addresses: only 01010303, a pallet, still holds stock.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao p join tbEndereco e on e.cdEndereco = p.cdEndereco "
                           "where e.Status = 1"),
             contar(banco, "select count(*) from tbEstoqueProducao p join tbEndereco e on e.cdEndereco = p.cdEndereco "
                           "where e.nmEndereco = '01010303'"));
    QVERIFY(contar(banco, "select count(*) from tbEstoqueProducao p join tbEndereco e on e.cdEndereco = p.cdEndereco "
                          "where e.nmEndereco = '01010303'")
            > 0);
    // Blocked addresses.
    for (const char *nome : {"01010112", "01010303", "02010203"})
        QCOMPARE(contar(banco, QStringLiteral("select Status from tbEndereco where nmEndereco = '%1'")
                                   .arg(QLatin1String(nome))),
                 1);
    QCOMPARE(banco.escalar(QStringLiteral("select e.nmEndereco from tbProduto p "
                                          "join tbEndereco e on e.cdEndereco = p.cdEndereco where p.cdProduto = 1001"))
                 .toString(),
             QStringLiteral("01010101"));
    // Zolpidem's picking address is empty and its replenishment reserved.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao p join tbEndereco e on e.cdEndereco = p.cdEndereco "
                           "where e.nmEndereco = '02010106'"),
             0);
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueReserva r join tbLote l on l.cdLote = r.cdLote "
                           "where l.cdProduto = 1026 and r.cdEstoqueTipo = 7"),
             2);
    // The waiting area holds seven lots.
    QCOMPARE(contar(banco, "select count(*) from ESTOQUE where LOCALIZACAO = '99999999'"), 7);
    // Empty addresses to move stock to.
    QVERIFY(contar(banco, "select count(*) from tbEndereco e where e.Status = 0 and e.nmEndereco <> '99999999' "
                          "and not exists (select 1 from tbEstoqueProducao p where p.cdEndereco = e.cdEndereco)")
            >= 5);
    // Lots within 60 days of expiry, and one expired.
    QCOMPARE(contar(banco, "select count(*) from tbLote "
                           "where dtVencimento > '2026-12-13' and dtVencimento <= '2027-02-11'"),
             7);
    // The first query excludes the cut-off day and includes its upper bound, and this one takes
    // only earlier dates, so a lot that expires on the cut-off day falls in neither count.
    QCOMPARE(contar(banco, "select count(*) from tbLote where dtVencimento < '2026-12-13'"), 1);
    // Movement rows read as the movement screen writes them: a destination
    // address without prefix, with its own type's mask.
    QCOMPARE(contar(banco, "select count(*) from tbMovimentacao where cdMovimentacaoTipo = 2 "
                           "and Destino like 'Endereço%'"),
             0);
    QCOMPARE(contar(banco, "select count(*) from tbMovimentacao where Destino in ('01.01.02.01', 'A.01.01.01')"), 2);
    // Every product but three has a picking address.
    QCOMPARE(contar(banco, "select count(*) from tbProduto where cdEndereco is null"), 3);
    // The former layout: not transferred yet, its addresses exist today, its lots too.
    QVERIFY(contar(banco, "select count(*) from EstoqueOrigem where Status is null") >= 4);
    QCOMPARE(contar(banco, "select count(*) from EnderecoOrigem o "
                           "left join tbEndereco e on e.nmEndereco = o.LOCALIZACAO where e.cdEndereco is null"),
             0);
    QCOMPARE(contar(banco, "select count(*) from EstoqueOrigem o "
                           "left join tbLote l on l.cdProduto = o.COD_PROD and l.nmLote = o.LOTE "
                           "where l.cdLote is null"),
             0);
    verificarIntegridade(banco);
}

void tst_demo::demoTemEstoqueDeCadaTipo()
{
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    for (const char *t : {"tbEstoqueProducao", "tbEstoqueEspera", "tbEstoqueCrossDocking", "tbEstoqueSegregado",
                          "tbEstoqueExpedicao", "tbMovimentacao", "MovimentacaoEstoque"})
        QVERIFY2(contar(banco, QStringLiteral("select count(*) from ") + QLatin1String(t)) > 0, t);
    // Stored stock at both kinds of address.
    for (int tipo : {1, 2})
        QVERIFY(contar(banco, QStringLiteral("select count(*) from tbEstoqueProducao p "
                                             "join tbEndereco e on e.cdEndereco = p.cdEndereco "
                                             "where e.cdEnderecoTipo = %1")
                                  .arg(tipo))
                > 0);
    // Segregated under each reason.
    QCOMPARE(contar(banco, "select count(distinct cdSegregadoMotivo) from tbEstoqueSegregado"), 3);
    // A reservation of every kind the program uses.
    for (int tipo : {1, 2, 4, 5, 7})
        QVERIFY2(contar(banco, QStringLiteral("select count(*) from tbEstoqueReserva where cdEstoqueTipo = %1")
                                   .arg(tipo))
                     > 0,
                 qPrintable(QString::number(tipo)));
    // Beyond existing at all, type 4 must include a reservation with an address, reason 1 and a
    // positive record, and type 1 one without an address.
    QVERIFY(contar(banco, "select count(*) from tbEstoqueReserva where cdEstoqueTipo = 4 "
                          "and cdEndereco is not null and cdReservaMotivo = 1 and cdRegistro > 0")
            > 0);
    QVERIFY(contar(banco, "select count(*) from tbEstoqueReserva where cdEstoqueTipo = 1 and cdEndereco is null") > 0);
    // Every type-7 reservation uses reason 2 and record 0, and the demo holds them both with and
    // without an address.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueReserva where cdEstoqueTipo = 7 "
                           "and (cdReservaMotivo <> 2 or cdRegistro <> 0)"),
             0);
    QVERIFY(contar(banco, "select count(*) from tbEstoqueReserva where cdEstoqueTipo = 7 and cdEndereco is null") > 0);
    QVERIFY(contar(banco, "select count(*) from tbEstoqueReserva where cdEstoqueTipo = 7 and cdEndereco is not null")
            > 0);
    // The older layout sees stored and waiting stock.
    QCOMPARE(contar(banco, "select count(*) from ESTOQUE"),
             contar(banco, "select count(*) from tbEstoqueProducao")
                 + contar(banco, "select count(*) from tbEstoqueEspera"));
}

// Every state the inventory screens handle, as the README lists them.
void tst_demo::demoTemInventariosEChecklists()
{
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    QCOMPARE(contar(banco, "select count(*) from Inventario where Status in (0, 1)"), 2);
    QCOMPARE(contar(banco, "select count(*) from Inventario where Status = 2"), 1);
    // A pallet of the address inventory holding two lots of one product.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao ep join tbEndereco e on e.cdEndereco = ep.cdEndereco "
                           "join tbLote l on l.cdLote = ep.cdLote join InventarioEndereco ie on ie.Localizacao = e.nmEndereco "
                           "where ie.CodInventario = 1 and e.cdEnderecoTipo = 2 and l.cdProduto = 1004 "
                           "and e.nmEndereco = '01010304'"),
             2);
    // Inventory 1 also covers the waiting address, matched by name.
    QCOMPARE(contar(banco, "select count(*) from InventarioEndereco where CodInventario = 1 and Localizacao = '99999999'"), 1);
    QCOMPARE(contar(banco, "select count(*) from InventarioItem where CodInventario = 1 and Status = 1"), 1);
    QCOMPARE(contar(banco, "select count(*) from InventarioProduto where CodInventario = 2"), 2);
    // Two open checklists across types G and P; checklist 1 has exactly one product row assigned
    // to a user.
    QCOMPARE(contar(banco, "select count(*) from TbEstoqueCheckList where Status in (0, 1) and Tipo in ('G', 'P')"), 2);
    QCOMPARE(contar(banco, "select count(*) from TbEstoqueCheckListProduto where IdCheckList = 1 and CdUsuario <> 0"), 1);
}

void tst_demo::demoTemCaixasParaCadaTela()
{
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    // Tracked and active types to register with, and types the screen leaves out.
    QCOMPARE(contar(banco, "select count(*) from tbCaixaTipo where Rastrear = 1 and cdCaixaTipoStatus = 1"), 2);
    QVERIFY(contar(banco, "select count(*) from tbCaixaTipo where Rastrear = 0 or cdCaixaTipoStatus <> 1") >= 2);
    QVERIFY(contar(banco, "select count(*) from tbCaixaMotivoRetirada where nmCaixaMotivoRetirada = 'Avariada'") == 1);
    // What the README promises: available, in stores, withdrawn with a reason.
    QCOMPARE(contar(banco, "select count(*) from tbCaixa where cdCaixa between 100001 and 100010 and cdCaixaStatus = 1"), 10);
    QCOMPARE(contar(banco, "select count(*) from tbCaixa where (cdCaixa between 100011 and 100015 "
                           "or cdCaixa between 200006 and 200008) and cdCaixaStatus = 3"),
             8);
    QCOMPARE(contar(banco, "select count(*) from tbCaixa where cdCaixa in (100016, 100017, 200009) "
                           "and cdCaixaStatus = 4 and cdCaixaMotivoRetirada is not null"),
             3);
    // Only withdrawn boxes have a reason.
    QCOMPARE(contar(banco, "select count(*) from tbCaixa where (cdCaixaStatus = 4) <> (cdCaixaMotivoRetirada is not null)"),
             0);
}

// The columns are the generator's three sizes plus how many products should get a picking address.
// In the first row only 1000 of 2000 products get one; the last two rows cover a street left
// partly filled and no stock at all.
void tst_demo::geradorDaOsTamanhosPedidos_data()
{
    QTest::addColumn<int>("produtos");
    QTest::addColumn<int>("enderecos");
    QTest::addColumn<int>("estoque");
    QTest::addColumn<int>("comPicking");
    QTest::addRow("mais produtos que pickings") << 2000 << 4000 << 10000 << 1000;
    QTest::addRow("picking para todos") << 500 << 4000 << 10000 << 500;
    QTest::addRow("rua incompleta") << 37 << 261 << 97 << 37;
    QTest::addRow("sem estoque") << 10 << 10 << 0 << 10;
}

void tst_demo::geradorDaOsTamanhosPedidos()
{
    QFETCH(int, produtos);
    QFETCH(int, enderecos);
    QFETCH(int, estoque);
    QFETCH(int, comPicking);
    TPlataformaTeste plataforma;
    plataforma.relogio = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    TBancoTeste banco;
    QStringList etapas;
    // The progress callback must arrive with passo 1, 2 and so on up to 11, in order, with passos
    // always 11. etapas collects the step names.
    const TArmazemGerado g = GerarArmazemGrande(banco.sessao(), {produtos, enderecos, estoque},
                                                [&](const QString &etapa, int passo, int passos) {
                                                    QCOMPARE(passo, etapas.size() + 1);
                                                    QCOMPARE(passos, 11);
                                                    etapas << etapa;
                                                });
    QCOMPARE(etapas.size(), 11);
    QCOMPARE(contar(banco, "select count(*) from tbProduto"), produtos);
    // The waiting-area address is added to an empty database.
    QCOMPARE(contar(banco, "select count(*) from tbEndereco"), enderecos + 1);
    QCOMPARE(contar(banco, "select count(*) from tbEndereco where nmEndereco = '99999999'"), 1);
    // The requested stock rows are split between stored and waiting stock, and the generator's own
    // totals must agree with the tables.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao")
                 + contar(banco, "select count(*) from tbEstoqueEspera"),
             estoque);
    QCOMPARE(g.estoqueProducao + g.estoqueEspera, estoque);
    // One extra EAN per five products and one zero-led EAN per hundred, both by integer division.
    // With 37 products that gives 37 + 7 = 44 rows, none of them zero-led.
    QCOMPARE(contar(banco, "select count(*) from tbProdutoEAN"), produtos + produtos / 5);
    QCOMPARE(contar(banco, "select count(*) from tbProdutoEAN where nmEAN like '0%'"), produtos / 100);
    QCOMPARE(contar(banco, "select count(*) from tbLote"), g.lotes);
    // Each product has between one and three lots; any count outside that range is counted here.
    QCOMPARE(contar(banco, "select count(*) from tbProduto p "
                           "where (select count(*) from tbLote l where l.cdProduto = p.cdProduto) not between 1 and 3"),
             0);
    // Distinct picking addresses (the column is unique), one per product while they last.
    QCOMPARE(contar(banco, "select count(*) from tbProduto where cdEndereco is not null"), comPicking);
    // In a database that started empty, every type-1 address came from the generator, so the table
    // must match its count.
    QCOMPARE(contar(banco, "select count(*) from tbEndereco where cdEnderecoTipo = 1"), g.enderecosPicking);
    // Stored stock at a picking address is of the product picked there.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao e "
                           "join tbEndereco d on d.cdEndereco = e.cdEndereco "
                           "join tbLote l on l.cdLote = e.cdLote "
                           "left join tbProduto p on p.cdEndereco = d.cdEndereco "
                           "where d.cdEnderecoTipo = 1 and (p.cdProduto is null or p.cdProduto <> l.cdProduto)"),
             0);
    // The number of reservations the generator reports must equal the table's rows.
    QCOMPARE(g.reservas, int(contar(banco, "select count(*) from tbEstoqueReserva")));
    verificarIntegridade(banco);
}

void tst_demo::geradorSobreODemoNaoColide()
{
    TPlataformaTeste plataforma;
    plataforma.relogio = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    const auto antes = contagens(banco);
    // The largest existing codes are read first, so the test can check that the generator starts
    // right above them.
    const qlonglong maiorProduto = contar(banco, "select max(cdProduto) from tbProduto");
    const qlonglong maiorEndereco = contar(banco, "select max(cdEndereco) from tbEndereco");
    // The sizes are products, addresses and stock, in the same order as in the data-driven test.
    const TArmazemGerado g = GerarArmazemGrande(banco.sessao(), {300, 800, 2000});
    QCOMPARE(g.primeiroProduto, maiorProduto + 1);
    QCOMPARE(g.primeiroEndereco, int(maiorEndereco) + 1);
    QCOMPARE(contar(banco, "select count(*) from tbProduto"), antes[QStringLiteral("tbProduto")] + 300);
    QCOMPARE(contar(banco, "select count(*) from tbEndereco"), antes[QStringLiteral("tbEndereco")] + 800);
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueProducao")
                 + contar(banco, "select count(*) from tbEstoqueEspera"),
             antes[QStringLiteral("tbEstoqueProducao")] + antes[QStringLiteral("tbEstoqueEspera")] + 2000);
    // The demo's streets stay theirs; the new ones follow street D.
    QCOMPARE(contar(banco, QStringLiteral("select min(cdEnderecoRua) from tbEndereco where cdEndereco > %1")
                               .arg(maiorEndereco)),
             5);
    // The waiting address is not added again when the demo already has it.
    QCOMPARE(contar(banco, "select count(*) from tbEndereco where nmEndereco = '99999999'"), 1);
    // A demo product keeps its name, so the generator did not overwrite existing rows.
    QCOMPARE(banco.escalar(QStringLiteral("select nmProduto from tbProduto where cdProduto = 1001")).toString(),
             QStringLiteral("Dipirona Sódica 500mg 20cp"));
    verificarIntegridade(banco);
    // A second run goes on above the first.
    const TArmazemGerado h = GerarArmazemGrande(banco.sessao(), {50, 100, 200});
    QCOMPARE(h.primeiroProduto, g.primeiroProduto + 300);
    QCOMPARE(contar(banco, QStringLiteral("select min(cdEnderecoRua) from tbEndereco where cdEndereco >= %1")
                               .arg(h.primeiroEndereco)),
             6);
    verificarIntegridade(banco);
}

void tst_demo::geradorRecusaEstoqueQueNaoCabe()
{
    TBancoTeste banco;
    // 8 addresses, all of them picking, leave no pallet for 1000 rows.
    QVERIFY_THROWS_EXCEPTION(EColetor, GerarArmazemGrande(banco.sessao(), {10, 8, 1000}));
    // After the exception both tables are still empty, so a refused size leaves no partial
    // warehouse behind.
    QCOMPARE(contar(banco, "select count(*) from tbEndereco"), 0);
    QCOMPARE(contar(banco, "select count(*) from tbProduto"), 0);
}

void tst_demo::demoTemSaidasECargas()
{
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    // Route 1: an open load, one in conference, one conferred.
    QCOMPARE(contar(banco, "select count(*) from tbCarga where cdRota = 1 and cdCargaStatus in (1, 2, 3)"), 3);
    QCOMPARE(contar(banco, "select count(*) from tbCargaConferencia c join tbCarga g on g.cdCarga = c.cdCarga "
                           "where g.cdCargaStatus = 2"),
             2);
    // Volume 500005 is pinned to status 7, and the volumes together carry at least ten distinct
    // statuses.
    QCOMPARE(contar(banco, "select cdVolumeStatus from tbSaidaVolume where cdVolume = 500005"), 7);
    QVERIFY(contar(banco, "select count(distinct cdVolumeStatus) from tbSaidaVolume") >= 10);
    QVERIFY(contar(banco, "select count(*) from tbSaidaVolume where cdCaixaTipo = 0") > 0);
    // Each lot line of a volume is reserved for it, and no more.
    QCOMPARE(contar(banco, "select count(*) from tbSaidaVolumeLote l where l.qtAtendida <> "
                           "(select COALESCE(SUM(r.qtReservada), 0) from tbEstoqueReserva r where r.cdReservaMotivo = 1 "
                           "and r.cdRegistro = l.cdVolume and r.cdLote = l.cdLote and r.cdEstoqueTipo = l.cdEstoqueTipo)"),
             0);
    // In the other direction, no reason-1 reservation may point at a volume that does not exist.
    QCOMPARE(contar(banco, "select count(*) from tbEstoqueReserva r where r.cdReservaMotivo = 1 and not exists "
                           "(select 1 from tbSaidaVolume v where v.cdVolume = r.cdRegistro)"),
             0);
    // The expedition holds what its reservations promise.
    QCOMPARE(contar(banco, "select count(*) from (select cdLote, SUM(qtReservada) as q from tbEstoqueReserva "
                           "where cdEstoqueTipo = 5 group by cdLote) r "
                           "left join tbEstoqueExpedicao e on e.cdLote = r.cdLote where COALESCE(e.qtLote, 0) < r.q"),
             0);
    QCOMPARE(contar(banco, "select count(*) from tbFuncao where cdFuncao in (29, 30)"), 2);
}

QTEST_GUILESS_MAIN(tst_demo)
#include "tst_demo.moc"
