// The conference of a shipping volume (start, items, confirmation,
// re-conference, cancel) and its registration in expedition.
#include "erros.h"
#include "bancoteste.h"
#include "catalogoteste.h"
#include "demo.h"
#include "dmprincipal.h"
#include "erroteste.h"
#include "historico.h"
#include "mensagensteste.h"
#include "saida.h"
#include "saidateste.h"
#include "saidavolume.h"
#include "saidavolumeconferencia.h"
#include "transacao.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>
#include <barrier>

namespace C = CatalogoTeste;
namespace S = SaidaTeste;

namespace {
// Drives an outbound volume's conference through TSaidaVolume against a test database. Each test
// first builds a fixture with montar or criarVarios and takes the volume by its code. It then
// calls the steps in the order the code needs: a start (IniciarNovaConferencia,
// RegistrarEmConferencia or RegistrarEmReconferencia), counts with ConferirItem, then a
// confirmation, a cancel, or RegistrarEmExpedicao. Small query helpers turn tables into sorted,
// pipe-joined rows, so failing paths can be checked by comparing snapshots taken before and after.
// Shared state is m_banco, m_mensagens and g_pausas. Every fixture and query here uses the code
// Volume.
constexpr qint64 Volume = 600001;

// Addresses 101 (picking) and 102 (pallet); Dipirona (1001) with lots 1 and
// 2, Amoxicilina (1002) with lots 3 and 4; users 1 and 2; order 700 with
// volume 600001 (closed box) in the given status: Dipirona 12 asked, lots 1
// and 2 at 101 (6 and 6); Amoxicilina 4 asked, 2 served, lot 3 in the
// waiting area (4 asked, 2 served) and lot 4 at 102 (none asked, 1 served).
void montar(TBancoTeste &banco, int status)
{
    C::criarBase(banco);
    C::criarEndereco(banco, 101, QStringLiteral("01010101"), 1, 1);
    C::criarEndereco(banco, 102, QStringLiteral("02010201"), 2, 1);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 101);
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"), 1, 102);
    C::criarLote(banco, 1, 1001, QStringLiteral("L1"));
    C::criarLote(banco, 2, 1001, QStringLiteral("L2"));
    C::criarLote(banco, 3, 1002, QStringLiteral("A1"));
    C::criarLote(banco, 4, 1002, QStringLiteral("A2"));
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) values (1, 'Ativo')"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (1, 'Operador')"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, cdPerfil, cdUsuarioStatus) values "
                                  "(1, 'Ana', 1, 1), (2, 'Bruno', 1, 1)"));
    S::criarBase(banco);
    S::criarSaida(banco, 700, 1, 10, 0, 3);
    S::criarVolume(banco, Volume, 700, 1, status, 0);
    // The arguments are asked, then served: Dipirona 12 of 12 and Amoxicilina 4 of 2. They come
    // back as the rows read from tbSaidaVolumeProduto, for example 1001|12|8 once a confirmation
    // has rewritten the served amount.
    S::produtoVolume(banco, Volume, 1001, 12, 12);
    S::produtoVolume(banco, Volume, 1002, 4, 2);
    S::loteVolume(banco, Volume, 1, 4, 101, 6, 6);
    S::loteVolume(banco, Volume, 2, 4, 101, 6, 6);
    // Address 0 stands for the waiting area. The rows read back show this place's address as an
    // empty field, as in 3|1||4|0.
    S::loteVolume(banco, Volume, 3, 1, 0, 4, 2);
    // Lot 4 is asked 0 and served 1. A conference started below status 6 takes what was asked, so
    // this lot only appears in the working copy from status 6 on.
    S::loteVolume(banco, Volume, 4, 4, 102, 0, 1);
}

// The user code is what the history rows later show next to each status. Most tests pass 2 so they
// can tell the new rows apart from fixture rows written for user 1.
THistorico historico(int usuario = 1)
{
    THistorico h;
    h.setCodigoUsuario(usuario);
    h.setEstacao(QStringLiteral("COLETOR-TESTE"));
    return h;
}


// The working copy's rows read as lot|kind|address|asked|conferred, sorted by lot then kind. These
// are the strings the tests compare against.
QStringList conferencia()
{
    return LinhasConsulta(QStringLiteral("select cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida "
                                 "from tbSaidaVolumeConferencia order by cdLote, cdEstoqueTipo"));
}

// The volume's lot lines, in the same shape as the working copy but with the served quantity last.
// A confirmation rewrites these lines.
QStringList lotesVolume()
{
    return LinhasConsulta(QStringLiteral("select cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida "
                                 "from tbSaidaVolumeLote order by cdLote, cdEstoqueTipo"));
}

// Only reason 1 rows recorded under this volume are read. Reservations of another volume, or of
// another reason under the same code, never appear here. Rows read as kind|address|lot|reserved.
QStringList reservas()
{
    return LinhasConsulta(QStringLiteral("select cdEstoqueTipo, cdEndereco, cdLote, qtReservada from tbEstoqueReserva "
                                 "where cdReservaMotivo = 1 and cdRegistro = 600001 order by cdLote, cdEstoqueTipo"));
}

// The four stock tables are read as one list, each row tagged P, E, C or X. The three tables
// without addresses get address 0, and the list is sorted by tag, address and lot, so P|101|2|-3
// is lot 2 at address 101 below zero.
QStringList estoque()
{
    return LinhasConsulta(QStringLiteral(
        "select 'P', cdEndereco, cdLote, qtLote from tbEstoqueProducao union all "
        "select 'E', 0, cdLote, qtLote from tbEstoqueEspera union all "
        "select 'C', 0, cdLote, qtLote from tbEstoqueCrossDocking union all "
        "select 'X', 0, cdLote, qtLote from tbEstoqueExpedicao order by 1, 2, 3"));
}

// Reads the stored status, not the object's, so a test can check that the database and
// v->CodigoStatus() agree.
int status()
{
    return static_cast<int>(TdmPrincipal::ExecuteScalar(
        QStringLiteral("select cdVolumeStatus from tbSaidaVolume where cdVolume = 600001"), 0).toLongLong());
}

// Each call reads a fresh object. Holding two of them stands for two terminals that read the
// volume at the same moment.
std::unique_ptr<TSaidaVolume> volume()
{
    return TSaidaVolume::PegarVolume(QString::number(Volume));
}

// Writes qtConferida straight into every working-copy row of the lot, whatever its kind or
// address, without going through ConferirItem's checks.
void conferir(TBancoTeste &banco, int lote, int quantidade)
{
    banco.executar(QStringLiteral("update tbSaidaVolumeConferencia set qtConferida = :q where cdLote = :l"),
                   {quantidade, lote});
}

// Every table a count or a confirmation writes, each row marked with its
// table; reservations without their generated code.
QStringList retrato()
{
    const QList<std::pair<QString, QString>> tabelas{
        {QStringLiteral("conferencia"),
         QStringLiteral("select cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida "
                        "from tbSaidaVolumeConferencia order by 1, 2, 3, 4, 5, 6")},
        {QStringLiteral("lote"), QStringLiteral("select cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, "
                                                "qtAtendida from tbSaidaVolumeLote order by 1, 2, 3, 4, 5, 6")},
        {QStringLiteral("reserva"),
         QStringLiteral("select cdReservaMotivo, cdRegistro, cdLote, cdEstoqueTipo, cdEndereco, qtReservada, cdUsuario "
                        "from tbEstoqueReserva order by 1, 2, 3, 4, 5, 6")},
        {QStringLiteral("produto"),
         QStringLiteral("select cdVolume, cdProduto, qtSolicitada, qtAtendida from tbSaidaVolumeProduto order by 1, 2")},
        {QStringLiteral("volume"),
         QStringLiteral("select cdVolume, cdVolumeStatus, nrConferencia, cdCaixa from tbSaidaVolume order by 1")},
        {QStringLiteral("historico do volume"),
         QStringLiteral("select cdVolume, cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico order by 1, 2, 3")},
        {QStringLiteral("historico"),
         QStringLiteral("select cdFuncao, cdRegistro, cdUsuario, Observacao from tbHistorico order by 1, 2, 4")},
        {QStringLiteral("saida"), QStringLiteral("select cdSaida, cdSaidaStatus from tbSaida order by 1")}};
    QStringList linhas;
    // Each row is prefixed with its table name, so rows from different tables in one flat list
    // stay distinct and a difference points to its table.
    for (const auto &[nome, sql] : tabelas) {
        for (const QString &linha : LinhasConsulta(sql))
            linhas << nome + QStringLiteral(": ") + linha;
    }
    return linhas;
}

// A trigger that refuses the rows of tabela matching condicao (on NEW).
void recusarInsercao(TBancoTeste &banco, const QString &tabela, const QString &condicao)
{
    // PostgreSQL needs a plpgsql function and then a trigger calling it. SQLite puts the condition
    // in the trigger's WHEN clause and aborts with RAISE. Both names come from the table, so each
    // table takes one refusal per database.
    if (TBancoTeste::postgresql()) {
        banco.executar(QStringLiteral("create function fnRecusar%1() returns trigger as $f$ begin "
                                      "if %2 then raise exception 'linha recusada'; end if; "
                                      "return NEW; end $f$ language plpgsql").arg(tabela, condicao));
        banco.executar(QStringLiteral("create trigger trRecusar%1 before insert on %1 "
                                      "for each row execute function fnRecusar%1()").arg(tabela));
    } else {
        banco.executar(QStringLiteral("create trigger trRecusar%1 before insert on %1 when %2 "
                                      "begin select raise(abort, 'linha recusada'); end").arg(tabela, condicao));
    }
}

// The pauses the owning transaction asked for, never waited.
QList<int> g_pausas;
// Stands in for the retry pause: it records the requested milliseconds instead of sleeping. Retry
// paths therefore run without delay, and expedicaoServidorOcupado can assert a single pause of
// 1000.
void semEspera(int ms)
{
    g_pausas.append(ms);
}
} // namespace

// Each slot rebuilds its own database through criar or criarVarios. init and cleanup only handle
// the message sink and the pause hook around it.
class tst_conferencia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    void cleanup();

    void iniciarNovaConferencia_data();
    void iniciarNovaConferencia();
    void conferirItemEspalhaPelosLotes_data();
    void conferirItemEspalhaPelosLotes();
    void conferirItemComoLinhaALinha_data();
    void conferirItemComoLinhaALinha();
    void conferirItemFalhaNoSegundoPedacoNadaGrava();
    void conferirItemIgualPorPartes_data();
    void conferirItemIgualPorPartes();
    void conferirItemRecusadoNoMeioNadaGrava_data();
    void conferirItemRecusadoNoMeioNadaGrava();
    void listasDaConferencia();
    void registrarConferidoRefazLotesEReservas();
    void registrarConferidoFalhaAoRefazerLotesNadaGrava();
    void registrarConferidoIgualPorPartes_data();
    void registrarConferidoIgualPorPartes();
    void registrarConferidoRecusadoNoMeioNadaGrava_data();
    void registrarConferidoRecusadoNoMeioNadaGrava();
    void registrarConferidoRecusado_data();
    void registrarConferidoRecusado();
    void segundaConfirmacaoNadaDesfaz();
    void conferenciaReiniciadaEmOutroColetor_data();
    void conferenciaReiniciadaEmOutroColetor();
    void cancelarConferencia_data();
    void cancelarConferencia();
    void reconferencia();
    void reconferenciaRecusada_data();
    void reconferenciaRecusada();
    void usuariosDoHistorico();
    void expedicaoMoveOEstoque_data();
    void expedicaoMoveOEstoque();
    void expedicaoRecusadaPorStatus_data();
    void expedicaoRecusadaPorStatus();
    void expedicaoSemEstoqueNaEsperaNadaGrava();
    void expedicaoRepetidaMoveUmaVez();
    void expedicaoComFalhaNaIntegracao();
    void expedicaoSemHistoricoNadaFica();
    void expedicaoServidorOcupado();
    void doisTerminaisAoMesmoTempo_data();
    void doisTerminaisAoMesmoTempo();
    void confirmarEnquantoOutroReinicia();
    void demoTemCadaCaso();

private:
    void criar(int status);
    void criarVarios(int status, bool porPartes);
    std::unique_ptr<TSaidaVolume> contadoComReservas();
    // Replaced by every criar call and released in cleanup. The module's calls and the queries of
    // the helpers above run against it.
    std::unique_ptr<TBancoTeste> m_banco;
    // Collects the messages the module shows. Tests read mostradas and ultimoTexto to check that a
    // failure was shown with its code.
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

// A fresh sink, an empty g_pausas and the recording hook before each test, so the pause and
// message counts belong to that test alone.
void tst_conferencia::init()
{
    m_mensagens = std::make_unique<TMensagensTeste>();
    g_pausas.clear();
    TransacaoDetalhe::definirPausa(semEspera);
}

// The pause hook is removed first, so the real wait applies again outside these tests. The
// database and the message sink go after it.
void tst_conferencia::cleanup()
{
    TransacaoDetalhe::definirPausa(nullptr);
    m_banco.reset();
    m_mensagens.reset();
}

// A new database each time, built with the fixture of montar, in the volume status given.
void tst_conferencia::criar(int st)
{
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco, st);
}

// The fixture of montar, and more: lot 2 of Dipirona also in the waiting
// area (3), a product line without lots (1003, whose lot 9 the volume
// does not hold), reservations of the volume, of another volume and of
// another reason with the volume's code. porPartes: PostgreSQL writes
// statement by statement too.
void tst_conferencia::criarVarios(int st, bool porPartes)
{
    m_banco.reset();
    criar(st);
    // Lot 2 again, kind 1 with no address, asked 3 and served 3. Dipirona therefore has places at
    // 101 and in the waiting area.
    S::loteVolume(*m_banco, Volume, 2, 1, 0, 3, 3);
    C::criarProduto(*m_banco, 1003, QStringLiteral("Outro"), 1);
    C::criarLote(*m_banco, 9, 1003, QStringLiteral("OUTRO"));
    S::produtoVolume(*m_banco, Volume, 1003, 2, 2);
    // Arguments are kind, address, lot, quantity, reason and record, as the reserva rows of
    // registrarConferidoIgualPorPartes show: 1|600002|1|4|101|5| comes from the call two lines
    // below.
    C::reserva(*m_banco, 4, 101, 1, 6, 1, Volume);
    C::reserva(*m_banco, 4, 101, 2, 6, 1, Volume);
    C::reserva(*m_banco, 1, 0, 3, 2, 1, Volume);
    // Another volume's reservation of lot 1, and next a reason 2 reservation under this volume's
    // code. A rebuild has to leave both exactly as they are.
    C::reserva(*m_banco, 4, 101, 1, 5, 1, 600002);
    C::reserva(*m_banco, 4, 101, 2, 3, 2, Volume);
    // False makes each rebuild or count one statement. True makes it go statement by statement.
    // The comparing tests run false first and true second.
    Modulo<TdmSaidaVolumeConferencia>().porPartes = porPartes;
}

// A second row of lot 1 at 101 in the working copy, asked 2.
static void repetirLugar(TBancoTeste &banco)
{
    // Must run after IniciarNovaConferencia. Starting replaces the whole working copy, as
    // iniciarNovaConferencia checks, so a row added earlier would be gone.
    banco.executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, "
                                  "cdEndereco, qtSolicitada, qtConferida) values (600001, 1, 4, 101, 2, 0)"));
}

void tst_conferencia::iniciarNovaConferencia_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("esperado");
    // Below 6 what was asked; from 6 on what is served; lines of 0 left out.
    const QStringList pedido{"1|4|101|6|0", "2|4|101|6|0", "3|1||4|0"};
    // From 6 on it follows what was served: lot 3 drops to 2, and lot 4 appears with 1.
    const QStringList atendido{"1|4|101|6|0", "2|4|101|6|0", "3|1||2|0", "4|4|102|1|0"};
    QTest::addRow("separado") << 4 << pedido;
    QTest::addRow("em conferência") << 5 << pedido;
    QTest::addRow("conferido") << 6 << atendido;
    QTest::addRow("em reconferência") << 101 << atendido;
    QTest::addRow("reconferido") << 102 << atendido;
}

void tst_conferencia::iniciarNovaConferencia()
{
    QFETCH(int, status);
    QFETCH(QStringList, esperado);
    criar(status);
    // A stale working copy is replaced, not added to.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, "
                                     "qtSolicitada, qtConferida) values (600001, 1, 4, 99, 99)"));
    // The stale 99/99 row of lot 1 must be gone. Only the freshly built rows may remain.
    volume()->IniciarNovaConferencia();
    QCOMPARE(conferencia(), esperado);
}

void tst_conferencia::conferirItemEspalhaPelosLotes_data()
{
    QTest::addColumn<int>("lote");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<QStringList>("esperado");  // lots 1 and 2
    QTest::addColumn<QString>("erro");
    QTest::addRow("tudo") << 1 << 12LL << QStringList{"6", "6"} << "";
    // The count replaces, not adds: with both lots already at 5, 7 fills lot 1's 6 and puts 1 in
    // lot 2, instead of reaching 17.
    QTest::addRow("primeiro lote e parte do segundo") << 1 << 7LL << QStringList{"6", "1"} << "";
    QTest::addRow("só o primeiro") << 1 << 3LL << QStringList{"3", "0"} << "";
    QTest::addRow("zero") << 1 << 0LL << QStringList{"0", "0"} << "";
    // 13 exceeds the 12 asked, so nothing is written and both lots keep their 5. The text carries
    // the code prefix before the refusal.
    QTest::addRow("acima do solicitado")
        << 1 << 13LL << QStringList{"5", "5"}
        << "Informe esse Código(Velk_854/121 Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada.";
    // A negative quantity takes a different message, joined with \r alone, and also writes
    // nothing.
    QTest::addRow("negativo")
        << 1 << -1LL << QStringList{"5", "5"}
        << "Informe esse Código(Velk_854/121 Quantidade inválida!\rInforme uma quantidade maior do que zero.";
    // 2^31 does not fit in 32 bits. It must be refused as above the asked quantity rather than be
    // taken as some other number.
    QTest::addRow("2^31")
        << 1 << 2147483648LL << QStringList{"5", "5"}
        << "Informe esse Código(Velk_854/121 Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada.";
    // Lot 9 belongs to product 1003, which the volume does not hold, so the count is refused as a
    // product outside the volume.
    QTest::addRow("lote de fora do volume")
        << 9 << 1LL << QStringList{"5", "5"}
        << "Informe esse Código(Velk_854/121 Operação inválida!\r\nO Produto informado não pertence a este Volume.";
}

void tst_conferencia::conferirItemEspalhaPelosLotes()
{
    QFETCH(int, lote);
    QFETCH(qlonglong, quantidade);
    QFETCH(QStringList, esperado);
    QFETCH(QString, erro);
    criar(5);
    C::criarProduto(*m_banco, 1003, QStringLiteral("Outro"), 1);
    C::criarLote(*m_banco, 9, 1003, QStringLiteral("OUTRO"));
    auto v = volume();
    v->IniciarNovaConferencia();
    // Both Dipirona lots start at 5, so any refused count that wrote something would show a change
    // here.
    conferir(*m_banco, 1, 5);
    conferir(*m_banco, 2, 5);
    // An empty expected text means the count must go through without raising.
    QCOMPARE(MensagemDeErro([&] { v->ConferirItem(lote, quantidade); }), erro);
    QCOMPARE(LinhasConsulta(QStringLiteral("select qtConferida from tbSaidaVolumeConferencia where cdLote in (1, 2) "
                                   "order by cdLote")),
             esperado);
    // The other product is untouched.
    QCOMPARE(LinhasConsulta(QStringLiteral("select qtConferida from tbSaidaVolumeConferencia where cdLote = 3")),
             QStringList{"0"});
    // A failure is shown with its code before it is raised.
    QCOMPARE(m_mensagens->mostradas.size(), erro.isEmpty() ? 0 : 1);
    if (!erro.isEmpty())
        QCOMPARE(m_mensagens->ultimoTexto(), erro);
}

namespace {
// Product 1003 with lots 10 to 49, each asked once in the waiting area of
// the working copy: more places than one statement carries.
void quarentaLugares(TBancoTeste &banco)
{
    // Forty lots of one product, each a separate place asked 1. A single count must therefore
    // touch forty rows.
    C::criarProduto(banco, 1003, QStringLiteral("Soro"), 1);
    for (int l = 10; l < 50; ++l) {
        C::criarLote(banco, l, 1003, QStringLiteral("S%1").arg(l));
        banco.executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, "
                                      "qtSolicitada, qtConferida) values (600001, :l, 1, 1, 0)"),
                       {l});
    }
}
} // namespace

void tst_conferencia::conferirItemComoLinhaALinha_data()
{
    QTest::addColumn<bool>("repetido");   // a second row of lot 1 at 101, asked 2
    QTest::addColumn<bool>("quarenta");   // quarentaLugares
    QTest::addColumn<int>("lote");
    QTest::addColumn<qlonglong>("quantidade");
    QTest::addColumn<QStringList>("partes"); // lot|kind|address|conferred, in list order
    // 7 over two places: lot 1 at 101 takes its 6, and lot 2 at 101 takes the remaining 1.
    QTest::addRow("dois lugares") << false << false << 1 << 7LL << QStringList{"1|4|101|6", "2|4|101|1"};
    // A place without an address is read back through COALESCE as 0, so the replay's predicate can
    // match it.
    QTest::addRow("sem endereço") << false << false << 3 << 3LL << QStringList{"3|1|0|3"};
    // Each row of a place takes the last part given to that place.
    QTest::addRow("um lugar duas vezes")
        << true << false << 1 << 7LL << QStringList{"1|4|101|6", "1|4|101|1", "2|4|101|0"};
    QStringList quarenta;
    for (int l = 10; l < 50; ++l)
        quarenta << QStringLiteral("%1|1|0|%2").arg(l).arg(l < 45 ? 1 : 0);
    QTest::addRow("quarenta lugares") << false << true << 10 << 35LL << quarenta;
}

// One statement for every place of the item leaves the rows the old writer,
// one update per place in list order, left.
void tst_conferencia::conferirItemComoLinhaALinha()
{
    QFETCH(bool, repetido);
    QFETCH(bool, quarenta);
    QFETCH(int, lote);
    QFETCH(qlonglong, quantidade);
    QFETCH(QStringList, partes);
    criar(5);
    auto v = volume();
    v->IniciarNovaConferencia();
    if (repetido)
        m_banco->executar(QStringLiteral("insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, "
                                         "cdEndereco, qtSolicitada, qtConferida) values (600001, 1, 4, 101, 2, 0)"));
    if (quarenta)
        quarentaLugares(*m_banco);
    // COALESCE puts null addresses at 0 both in the sort and in the update predicate of the replay
    // below.
    const QString linhas = QStringLiteral("select cdLote, cdEstoqueTipo, COALESCE(cdEndereco, 0), qtSolicitada, "
                                          "qtConferida from tbSaidaVolumeConferencia order by 1, 2, 3, 4, 5");
    const QStringList antes = LinhasConsulta(linhas);
    const qint64 total = v->ConferirItem(lote, quantidade);
    const QStringList numComando = LinhasConsulta(linhas);
    // If the count changed nothing, the replay could not tell one way of writing from the other.
    QVERIFY(numComando != antes);
    // What the count returns is the product's line of the list the screen
    // would otherwise read again.
    const TDataPacket produtos = v->ListarConferenciaProdutos();
    // The lot's product, found through tbLote, picks the line of the product list that the
    // returned total must equal.
    const qint64 produto = C::inteiro(*m_banco, QStringLiteral("select cdProduto from tbLote where cdLote = %1").arg(lote));
    bool achou = false;
    for (int i = 0; i < produtos.quantidade(); ++i) {
        if (produtos.inteiro(i, u"cdProduto") == produto) {
            QCOMPARE(total, produtos.inteiro(i, u"qtConferida"));
            achou = true;
        }
    }
    QVERIFY(achou);

    // The replay zeroes every row, then applies each part in list order. An update hits every row
    // of its place, so a place listed twice keeps its last part.
    m_banco->executar(QStringLiteral("update tbSaidaVolumeConferencia set qtConferida = 0"));
    for (const QString &parte : std::as_const(partes)) {
        const QStringList c = parte.split(QLatin1Char('|'));
        m_banco->executar(QStringLiteral("update tbSaidaVolumeConferencia set qtConferida = :q where cdVolume = 600001 "
                                         "and cdLote = :l and cdEstoqueTipo = :t and COALESCE(cdEndereco, 0) = :e"),
                          {c[3].toInt(), c[0].toInt(), c[1].toInt(), c[2].toInt()});
    }
    QCOMPARE(numComando, LinhasConsulta(linhas));
}

void tst_conferencia::conferirItemFalhaNoSegundoPedacoNadaGrava()
{
    criar(5);
    auto v = volume();
    v->IniciarNovaConferencia();
    // The forty places are added after the start, since the start rebuilds the copy.
    quarentaLugares(*m_banco);
    // The 36th place is refused, after others were written.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeConferencia"), QStringLiteral("NEW.cdLote = 45"));
    // 40 over forty places reaches lot 45, the row that is refused. Some places before it would
    // already have been written.
    const QString erro = MensagemDeErro([&] { v->ConferirItem(10, 40); });
    QVERIFY2(erro.startsWith(QStringLiteral("Informe esse Código(Velk_854/121 ")), qPrintable(erro));
    // A sum of 0 shows that none of the places written before the refusal stayed: the whole count
    // is undone.
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select SUM(qtConferida) from tbSaidaVolumeConferencia"), 0)
                 .toLongLong(),
             0LL);
    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeConferencia"));
    // With the refusal lifted, the same count writes all forty places.
    v->ConferirItem(10, 40);
    QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select SUM(qtConferida) from tbSaidaVolumeConferencia"), 0)
                 .toLongLong(),
             40LL);
}

void tst_conferencia::conferirItemIgualPorPartes_data()
{
    // Dipirona's rows in list order: lot 1 at 101 asked 6 and again asked
    // 2, lot 2 in the waiting area asked 3, lot 2 at 101 asked 6 (17 in
    // all); a place keeps the part of its last row. Amoxicilina: lot 3 in
    // the waiting area asked 4.
    QTest::addColumn<QStringList>("contagens"); // lot:quantity; lot 0: restarted elsewhere
    QTest::addColumn<QStringList>("respostas"); // the total, or the refusal
    // Trace: 1:9 spreads 6, 2, 1, 0 over the four rows, and lot 1 at 101 keeps 2 on both rows, so
    // the total is 2+2+1 = 5. Likewise 2:14 gives 6, 2, 3, 3, which becomes 2+2+3+3 = 10, and 1:17
    // gives 2+2+3+6 = 13.
    QTest::addRow("espalha e refaz") << QStringList{"1:9", "3:4", "2:14", "1:17", "4:0"}
                                     << QStringList{"5", "4", "10", "13", "0"};
    QTest::addRow("recusas entre contagens")
        << QStringList{"1:12", "1:18", "3:-1", "9:1", "2:2147483648", "3:-9223372036854775808", "3:3", "1:0"}
        << QStringList{"8", "acima", "negativo", "fora", "acima", "negativo", "3", "0"};
    // Lot 0 bumps nrConferencia as another collector would. It takes no answer, so only the two
    // counts after it expect the restart refusal.
    QTest::addRow("reiniciada em outro coletor") << QStringList{"1:12", "0:0", "1:7", "3:1"}
                                                 << QStringList{"8", "reiniciada", "reiniciada"};
}

// On PostgreSQL a count is one statement; statement by statement it must
// answer the same and leave the same rows (on SQLite both runs are the
// second).
void tst_conferencia::conferirItemIgualPorPartes()
{
    QFETCH(QStringList, contagens);
    QFETCH(QStringList, respostas);
    const QString codigo = QStringLiteral("Informe esse Código(Velk_854/121 Operação inválida!\r\n");
    // Maps a short key to the full refusal text. Any answer that is not a key is a total and is
    // compared as it stands.
    const QHash<QString, QString> recusas{
        {QStringLiteral("acima"), codigo + QStringLiteral("A quantidade informada está acima da quantidade Solicitada.")},
        {QStringLiteral("negativo"),
         QStringLiteral("Informe esse Código(Velk_854/121 Quantidade inválida!\rInforme uma quantidade maior do que zero.")},
        {QStringLiteral("fora"), codigo + QStringLiteral("O Produto informado não pertence a este Volume.")},
        {QStringLiteral("reiniciada"), TSaidaVolume::MsgConferenciaReiniciada}};
    QStringList estados;
    for (bool porPartes : {false, true}) {
        criarVarios(5, porPartes);
        auto v = volume();
        v->IniciarNovaConferencia();
        repetirLugar(*m_banco);
        QStringList obtidas;
        QStringList esperadas;
        for (const QString &c : std::as_const(contagens)) {
            const int lote = c.section(QLatin1Char(':'), 0, 0).toInt();
            if (lote == 0) {
                m_banco->executar(QStringLiteral("update tbSaidaVolume set nrConferencia = nrConferencia + 1"));
                continue;
            }
            // Answers are indexed by the counts made so far, so lot 0 entries do not use one up.
            const QString esperada = respostas.value(esperadas.size());
            esperadas << c + QStringLiteral(" -> ") + recusas.value(esperada, esperada);
            // -1 remains when the call raises. In that case the line records the error text
            // instead of a number.
            qint64 total = -1;
            const QString erro =
                MensagemDeErro([&] { total = v->ConferirItem(lote, c.section(QLatin1Char(':'), 1).toLongLong()); });
            obtidas << c + QStringLiteral(" -> ") + (erro.isEmpty() ? QString::number(total) : erro);
        }
        QCOMPARE(obtidas, esperadas);
        // Each run leaves a full snapshot, so the last comparison checks every table the counts
        // wrote, not only the answers.
        estados << retrato().join(QLatin1Char('\n'));
    }
    QCOMPARE(estados.at(1), estados.at(0));
}

void tst_conferencia::conferirItemRecusadoNoMeioNadaGrava_data()
{
    QTest::addColumn<bool>("porPartes");
    QTest::addRow("um comando") << false;
    QTest::addRow("por partes") << true;
}

void tst_conferencia::conferirItemRecusadoNoMeioNadaGrava()
{
    QFETCH(bool, porPartes);
    criarVarios(5, porPartes);
    auto v = volume();
    v->IniciarNovaConferencia();
    repetirLugar(*m_banco);
    // A count of lot 3 comes first, so the snapshot holds written rows that the refused count must
    // leave alone.
    v->ConferirItem(3, 2);
    // One of the product's four rows is refused, whichever is written first.
    m_banco->recusarAtualizacao(QStringLiteral("tbSaidaVolumeConferencia"),
                                QStringLiteral("NEW.cdLote = 2 and NEW.cdEstoqueTipo = 1"));
    const QStringList antes = retrato();
    // The trigger's refusal comes back as the refused-update message, prefixed with the code.
    QCOMPARE(MensagemDeErro([&] { v->ConferirItem(1, 15); }),
             QStringLiteral("Informe esse Código(Velk_854/121 ") + MsgAtualizacaoRecusada);
    QCOMPARE(retrato(), antes);
    // The same count goes once the rows are taken again.
    m_banco->aceitarAtualizacao(QStringLiteral("tbSaidaVolumeConferencia"));
    // 15 spreads 6, 2, 3, 4, and lot 1 at 101 keeps 2 on both rows, so the total is 2+2+3+4 = 11.
    QCOMPARE(v->ConferirItem(1, 15), 11LL);
}

void tst_conferencia::listasDaConferencia()
{
    criar(5);
    auto v = volume();
    v->IniciarNovaConferencia();
    // Only lot 2 of Dipirona is counted, so the product's conferred total equals that lot's 4.
    conferir(*m_banco, 2, 4);
    const TDataPacket produtos = v->ListarConferenciaProdutos();
    QCOMPARE(produtos.quantidade(), 2);
    QCOMPARE(produtos.texto(0, u"nmProduto"), QStringLiteral("Amoxicilina"));
    QCOMPARE(produtos.inteiro(0, u"cdEstoqueTipo"), 1);
    QCOMPARE(produtos.inteiro(0, u"qtSolicitada"), 4);
    QCOMPARE(produtos.texto(1, u"nmProduto"), QStringLiteral("Dipirona"));
    QCOMPARE(produtos.inteiro(1, u"cdEndereco"), 101);
    QCOMPARE(produtos.inteiro(1, u"cdEstoqueTipo"), 4);
    QCOMPARE(produtos.inteiro(1, u"qtSolicitada"), 12);
    QCOMPARE(produtos.inteiro(1, u"qtConferida"), 4);
    const TDataPacket lotes = v->ListarConferenciaLotes();
    // Three lot rows: L1, L2 with its 4, and Amoxicilina's A1. Lot 4, asked 0, has no place in a
    // copy started at status 5.
    QCOMPARE(lotes.quantidade(), 3);
    QCOMPARE(lotes.texto(0, u"nmLote"), QStringLiteral("L1"));
    QCOMPARE(lotes.inteiro(1, u"qtConferida"), 4);
    QCOMPARE(lotes.inteiro(2, u"cdProduto"), 1002);

    // A list that fails names its code, in a box and in the error.
    m_banco->executar(QStringLiteral("drop view vwProduto"));
    const QString erro = MensagemDeErro([&] { v->ListarConferenciaProdutos(); });
    // A failed list carries its own code, Velk_026/528, and the same text is shown in the message
    // box.
    QVERIFY2(erro.startsWith(QStringLiteral("Informe esse Código: Velk_026/528 ")), qPrintable(erro));
    QCOMPARE(m_mensagens->ultimoTexto(), erro);
}

// The volume in conference with its lots reserved: 8 of product 1001
// counted (6 and 2), 1 of lot 3 in the waiting area.
std::unique_ptr<TSaidaVolume> tst_conferencia::contadoComReservas()
{
    criar(5);
    C::reserva(*m_banco, 4, 101, 1, 6, 1, Volume);
    C::reserva(*m_banco, 4, 101, 2, 6, 1, Volume);
    auto v = volume();
    v->IniciarNovaConferencia();
    // 8 spreads 6 on lot 1 and 2 on lot 2. Lot 3 is then counted 1 by hand.
    v->ConferirItem(1, 8);
    conferir(*m_banco, 3, 1);
    return v;
}

void tst_conferencia::registrarConferidoRefazLotesEReservas()
{
    auto v = contadoComReservas();
    // A history row of status 5 by user 1. It must survive next to the new row of status 6 by user
    // 2.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
                                     "values (600001, 5, 1, {AGORA})"));
    v->RegistrarConferido(historico(2));

    QCOMPARE(status(), 6);
    QCOMPARE(v->CodigoStatus(), 6);
    // The conferred quantities are what the volume now serves; the line of
    // lot 4 was not conferred and goes.
    QCOMPARE(lotesVolume(), (QStringList{"1|4|101|6|6", "2|4|101|6|2", "3|1||4|1"}));
    // Reservations are rebuilt to the served amounts: lot 2 drops from 6 to 2, and lot 3 gains 1
    // in the waiting area with no address.
    QCOMPARE(reservas(), (QStringList{"4|101|1|6", "4|101|2|2", "1||3|1"}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdProduto, qtSolicitada, qtAtendida from tbSaidaVolumeProduto "
                                   "order by cdProduto")),
             (QStringList{"1001|12|8", "1002|4|1"}));
    // The working copy is emptied once its counts are written to the lot lines.
    QVERIFY(conferencia().isEmpty());
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico "
                                   "order by cdVolumeStatus, cdUsuario")),
             (QStringList{"5|1", "6|2"}));
    // A single audit row of function 30 records the confirmation.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Observacao from tbHistorico where cdFuncao = 30 and cdRegistro = 600001")),
             QStringList{"Conferido"});
}

void tst_conferencia::registrarConferidoFalhaAoRefazerLotesNadaGrava()
{
    auto v = contadoComReservas();
    // The copy of the conferred lines is refused after the old lines went.
    recusarInsercao(*m_banco, QStringLiteral("tbSaidaVolumeLote"), QStringLiteral("NEW.cdLote = 3"));
    const QStringList lotes = lotesVolume();
    const QStringList reservadas = reservas();
    const QStringList copia = conferencia();
    // Any error text is accepted. What matters is that every table below is left as it was.
    QVERIFY(!MensagemDeErro([&] { v->RegistrarConferido(historico(2)); }).isEmpty());
    QCOMPARE(status(), 5);
    QCOMPARE(lotesVolume(), lotes);
    QCOMPARE(reservas(), reservadas);
    QCOMPARE(conferencia(), copia);
    // Neither history table gains a row when the rebuild fails.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_conferencia::registrarConferidoIgualPorPartes_data()
{
    QTest::addColumn<bool>("reconferencia");
    QTest::addRow("conferido") << false;
    QTest::addRow("reconferido") << true;
}

// On PostgreSQL the lot lines, the reservations and the attended quantities
// are one statement; statement by statement they must leave the same rows
// (on SQLite both runs are the second).
void tst_conferencia::registrarConferidoIgualPorPartes()
{
    QFETCH(bool, reconferencia);
    QStringList estados;
    for (bool porPartes : {false, true}) {
        // A reconference starts from conferred (6), a conference from in conference (5).
        criarVarios(reconferencia ? 6 : 5, porPartes);
        auto v = volume();
        if (reconferencia)
            v->RegistrarEmReconferencia(historico(2));
        else
            v->IniciarNovaConferencia();
        repetirLugar(*m_banco);
        // 12 spreads 6, 2, 3, 1: lot 1 at 101 keeps 2 on both rows, lot 2 in the waiting area 3,
        // lot 2 at 101 1. Lot 3 counted 0 serves nothing.
        v->ConferirItem(1, 12);
        v->ConferirItem(3, 0);
        if (reconferencia)
            v->RegistrarReconferido(historico(2));
        else
            v->RegistrarConferido(historico(2));
        const QStringList linhas = retrato();
        // Only the volume's own reservations were replaced: one per line
        // that serves something.
        const QStringList esperadas{"reserva: 1|600001|1|4|101|2|", "reserva: 1|600001|1|4|101|2|",
                                    "reserva: 1|600001|2|1||3|", "reserva: 1|600001|2|4|101|1|",
                                    "reserva: 1|600002|1|4|101|5|", "reserva: 2|600001|2|4|101|3|"};
        QStringList reservadas;
        for (const QString &l : linhas) {
            if (l.startsWith(QStringLiteral("reserva: ")))
                reservadas << l;
        }
        QCOMPARE(reservadas, esperadas);
        // Dipirona serves 2+2+3+1 = 8. Amoxicilina and product 1003 serve 0.
        QVERIFY(linhas.contains(QStringLiteral("produto: 600001|1001|12|8")));
        QVERIFY(linhas.contains(QStringLiteral("produto: 600001|1002|4|0")));
        QVERIFY(linhas.contains(QStringLiteral("produto: 600001|1003|2|0")));
        estados << linhas.join(QLatin1Char('\n'));
    }
    QCOMPARE(estados.at(1), estados.at(0));
}

void tst_conferencia::registrarConferidoRecusadoNoMeioNadaGrava_data()
{
    QTest::addColumn<bool>("porPartes");
    QTest::addColumn<QString>("tabela");
    // Each row makes a different write of the rebuild fail, in both ways of sending it.
    QTest::addColumn<QString>("condicao"); // empty: the connection drops there
    for (bool porPartes : {false, true}) {
        const char *modo = porPartes ? "por partes" : "um comando";
        QTest::addRow("%s: linha de lote", modo) << porPartes << "tbSaidaVolumeLote" << "NEW.cdLote = 3";
        QTest::addRow("%s: reserva", modo) << porPartes << "tbEstoqueReserva" << "NEW.cdLote = 2";
        QTest::addRow("%s: quantidade atendida", modo) << porPartes << "tbSaidaVolumeProduto" << "NEW.cdProduto = 1003";
        // With no condition, the connection itself drops while the reservations are being
        // inserted.
        QTest::addRow("%s: conexão perdida na reserva", modo) << porPartes << "tbEstoqueReserva" << QString();
    }
}

// A refusal at any of the rebuild's writes leaves every table as it was. A
// lost connection is told as such, whichever way the rebuild is sent: the
// operator repeats the scan.
void tst_conferencia::registrarConferidoRecusadoNoMeioNadaGrava()
{
    QFETCH(bool, porPartes);
    QFETCH(QString, tabela);
    QFETCH(QString, condicao);
    // Dropping the connection needs a server backend, so SQLite skips this row.
    if (condicao.isEmpty() && !TBancoTeste::postgresql())
        QSKIP("a conexão só se perde com um servidor");
    criarVarios(5, porPartes);
    auto v = volume();
    v->IniciarNovaConferencia();
    v->ConferirItem(1, 15);
    v->ConferirItem(3, 1);
    if (condicao.isEmpty()) {
        // The trigger ends its own backend on the first insert into the table, so the server
        // connection is gone mid-rebuild.
        m_banco->executar(QStringLiteral("create function fnDerrubar() returns trigger as $f$ begin "
                                         "perform pg_terminate_backend(pg_backend_pid()); return NEW; end $f$ "
                                         "language plpgsql"));
        m_banco->executar(QStringLiteral("create trigger trDerrubar before insert on %1 "
                                         "for each row execute function fnDerrubar()")
                              .arg(tabela));
    } else if (tabela == QLatin1String("tbSaidaVolumeProduto")) {
        m_banco->recusarAtualizacao(tabela, condicao);
    } else {
        recusarInsercao(*m_banco, tabela, condicao);
    }
    const QStringList antes = retrato();
    const QString erro = MensagemDeErro([&] { v->RegistrarConferido(historico(2)); });
    // A lost connection must come back as the lost-connection message exactly, not as some other
    // database error.
    if (condicao.isEmpty())
        QCOMPARE(erro, MsgConexaoPerdida);
    else
        QVERIFY(!erro.isEmpty());
    QCOMPARE(retrato(), antes);
}

void tst_conferencia::registrarConferidoRecusado_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");
    // Conferred, in expedition, loaded, in reconference and reconferred share this refusal.
    const QString conferido = QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido.");
    QTest::addRow("conferido") << 6 << conferido;
    QTest::addRow("em expedição") << 7 << conferido;
    QTest::addRow("carregado") << 8 << conferido;
    QTest::addRow("em trânsito") << 9 << "Operação inválida!\r\nEste Volume já foi Finalizado.";
    QTest::addRow("entregue") << 10 << "Operação inválida!\r\nEste Volume já foi Finalizado.";
    QTest::addRow("cancelado") << 11 << "Operação inválida!\r\nEste Volume já foi Cancelado.";
    QTest::addRow("em reconferência") << 101 << conferido;
    QTest::addRow("reconferido") << 102 << conferido;
}

void tst_conferencia::registrarConferidoRecusado()
{
    QFETCH(int, status);
    QFETCH(QString, erro);
    criar(status);
    auto v = volume();
    // The start itself goes through at every status here, filling the working copy. The refusal
    // only comes at confirmation.
    v->IniciarNovaConferencia();
    const QStringList antes = lotesVolume();
    QCOMPARE(MensagemDeErro([&] { v->RegistrarConferido(historico()); }), erro);
    // The leading :: reaches the file's status() query, since the fetched variable of the same
    // name hides it.
    QCOMPARE(::status(), status);
    QCOMPARE(lotesVolume(), antes);
    // The refused confirmation leaves the working copy in place.
    QVERIFY(!conferencia().isEmpty());
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
}

void tst_conferencia::segundaConfirmacaoNadaDesfaz()
{
    criar(5);
    // Two terminals hold the volume as they read it, in conference.
    auto primeiro = volume();
    auto segundo = volume();
    primeiro->IniciarNovaConferencia();
    primeiro->ConferirItem(1, 12);
    primeiro->ConferirItem(3, 4);
    primeiro->RegistrarConferido(historico(1));
    const QStringList lotes = lotesVolume();
    const QStringList reservadas = reservas();
    // The second object still holds the old status, yet it is refused and its confirmation undoes
    // none of the first one's lines.
    QCOMPARE(MensagemDeErro([&] { segundo->RegistrarConferido(historico(2)); }),
             QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido."));
    QCOMPARE(lotesVolume(), lotes);
    QCOMPARE(reservas(), reservadas);
    // The first confirmation left three lot lines. Lot 4, never asked, was not in the copy.
    QCOMPARE(lotes.size(), 3);
}

void tst_conferencia::conferenciaReiniciadaEmOutroColetor_data()
{
    QTest::addColumn<bool>("reconferencia");
    QTest::addRow("conferência") << false;
    QTest::addRow("reconferência") << true;
}

// A counts short and is asked whether to finish with a shortfall; meanwhile
// B restarts the conference (function 40). A's answer writes nothing.
void tst_conferencia::conferenciaReiniciadaEmOutroColetor()
{
    QFETCH(bool, reconferencia);
    // A conference starts from separated (4) through RegistrarEmConferencia. A reconference starts
    // from conferred (6), with a history row by user 3.
    criar(reconferencia ? 6 : 4);
    if (reconferencia)
        m_banco->executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, "
                                         "DataHora) values (600001, 6, 3, {AGORA})"));
    C::reserva(*m_banco, 4, 101, 1, 6, 1, Volume);
    C::reserva(*m_banco, 4, 101, 2, 6, 1, Volume);
    auto a = volume();
    if (reconferencia) {
        a->RegistrarEmReconferencia(historico(1));
    } else {
        a->RegistrarEmConferencia(historico(1));
        a->IniciarNovaConferencia();
    }
    a->ConferirItem(1, 8);
    a->ConferirItem(3, 1);
    const QStringList lotes = lotesVolume();
    const QStringList reservadas = reservas();

    auto b = volume();
    // B cancels A's conference and then reads the volume again, since the cancel changed its
    // status.
    b->CancelarConferencia(historico(2));
    b = volume();
    if (reconferencia) {
        b->RegistrarEmReconferencia(historico(2));
    } else {
        b->RegistrarEmConferencia(historico(2));
        b->IniciarNovaConferencia();
    }
    // B's fresh copy is what A's later calls must not touch.
    const QStringList deB = conferencia();

    auto confirmar = [&] {
        if (reconferencia)
            a->RegistrarReconferido(historico(1));
        else
            a->RegistrarConferido(historico(1));
    };
    // Both A's confirmation and A's count are refused with the restart message.
    QCOMPARE(MensagemDeErro(confirmar), TSaidaVolume::MsgConferenciaReiniciada);
    QCOMPARE(MensagemDeErro([&] { a->ConferirItem(1, 12); }), TSaidaVolume::MsgConferenciaReiniciada);
    // Nor does A's cancel drop B's conference.
    a->CancelarConferencia(historico(1));
    // The status stays where B's restart left it: 5, or 101 for a reconference.
    QCOMPARE(status(), reconferencia ? 101 : 5);
    QCOMPARE(conferencia(), deB);
    QCOMPARE(lotesVolume(), lotes);
    QCOMPARE(reservas(), reservadas);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdUsuario = 1 "
                                                 "and cdVolumeStatus in (6, 102)")), 0);
    // The restart refusal raises without showing a message box.
    QCOMPARE(m_mensagens->mostradas.size(), 0);

    // B's own confirmation goes through.
    b->ConferirItem(1, 12);
    if (reconferencia)
        b->RegistrarReconferido(historico(2));
    else
        b->RegistrarConferido(historico(2));
    QCOMPARE(status(), reconferencia ? 102 : 6);
}

void tst_conferencia::cancelarConferencia_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("depois");
    QTest::addColumn<bool>("limpa");
    // Only the in-progress states are cancelled. Every other status is left alone, along with its
    // copy, history and box.
    QTest::addRow("em conferência volta a separado") << 5 << 4 << true;
    QTest::addRow("em reconferência volta a conferido") << 101 << 6 << true;
    QTest::addRow("separado fica") << 4 << 4 << false;
    QTest::addRow("conferido fica") << 6 << 6 << false;
    QTest::addRow("em expedição fica") << 7 << 7 << false;
}

void tst_conferencia::cancelarConferencia()
{
    QFETCH(int, status);
    QFETCH(int, depois);
    QFETCH(bool, limpa);
    criar(status);
    // Box 100001 in status 2, attached to the volume, so the cancel's handling of the box can be
    // seen.
    m_banco->executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values (100001, 1, 2)"));
    m_banco->executar(QStringLiteral("update tbSaidaVolume set cdCaixa = 100001"));
    // A history row of the current status by user 1, standing for whoever began it.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
                                     "values (600001, :s, 1, {AGORA})"),
                      {status});
    auto v = volume();
    v->IniciarNovaConferencia();
    v->CancelarConferencia(historico(2));
    QCOMPARE(::status(), depois);
    QCOMPARE(conferencia().isEmpty(), limpa);
    if (!limpa) {
        // A cancel that does nothing writes no audit row and keeps the box.
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCaixa from tbSaidaVolume")), 100001);
        return;
    }
    // Who began it no longer holds it; nobody became its conferrer.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico where cdVolumeStatus = :s"),
                        {status}),
             0);
    // The cancelling user, 2, does not become a conferrer.
    QVERIFY(!v->ValidarUsuarioConferencia(2));
    if (status == 5) {
        // The returnable box goes back to the shelf.
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdCaixa is null")), 1);
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdCaixaStatus from tbCaixa")), 1);
        // The only history row left is user 2's return to separated, 4.
        QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico")), QStringList{"4|2"});
    }
}

void tst_conferencia::reconferencia()
{
    criar(6);
    // User 1 conferred the volume. That is the history the reconference starts from.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
                                     "values (600001, 6, 1, {AGORA})"));
    auto v = volume();
    v->RegistrarEmReconferencia(historico(2));
    QCOMPARE(status(), 101);
    QCOMPARE(v->CodigoStatus(), 101);
    // A reconference copy follows what was served, so lot 3 shows 2 and lot 4 shows 1.
    QCOMPARE(conferencia(), (QStringList{"1|4|101|6|0", "2|4|101|6|0", "3|1||2|0", "4|4|102|1|0"}));
    QVERIFY(v->ValidarUsuarioStatus(2, 101));
    // Only the user who started the reconference holds status 101.
    QVERIFY(!v->ValidarUsuarioStatus(1, 101));
    // While it is re-conferred it cannot leave for expedition.
    QCOMPARE(MensagemDeErro([&] { volume()->RegistrarEmExpedicao(historico(1)); }),
             QStringLiteral("Operação inválida!\rVolume em reconferência. Conclua a reconferência antes de realizar o "
                            "registro na expedição."));
    // Another confirmation path refuses it.
    QCOMPARE(MensagemDeErro([&] { volume()->RegistrarConferido(historico(1)); }),
             QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido."));

    v->ConferirItem(1, 12);
    // 12 gives lots 1 and 2 their 6 each, and lot 3 gets 1. Lot 4 is not counted.
    v->ConferirItem(3, 1);
    v->RegistrarReconferido(historico(2));
    QCOMPARE(status(), 102);
    // Lot 4 was in the copy, so its line stays with 0 served rather than going, and it gets no
    // reservation.
    QCOMPARE(lotesVolume(), (QStringList{"1|4|101|6|6", "2|4|101|6|6", "3|1||2|1", "4|4|102|1|0"}));
    QCOMPARE(reservas(), (QStringList{"4|101|1|6", "4|101|2|6", "1||3|1"}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select qtAtendida from tbSaidaVolumeProduto order by cdProduto")),
             (QStringList{"12", "1"}));
    QVERIFY(conferencia().isEmpty());
    // The reconferring user now counts as a conferrer of the volume.
    QVERIFY(v->ValidarUsuarioConferencia(2));
    QCOMPARE(LinhasConsulta(QStringLiteral("select Observacao from tbHistorico where cdFuncao = 30 order by cdHistorico")),
             (QStringList{"Em Reconferência", "Reconferido"}));
    // The volume's own history says re-conferred, not conferred again.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico "
                                           "order by cdVolumeStatus, cdUsuario")),
             (QStringList{"6|1", "101|2", "102|2"}));
    // Once it is done, a second confirmation is refused.
    QCOMPARE(MensagemDeErro([&] { v->RegistrarReconferido(historico(2)); }),
             QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido."));
    // The order is in conference while a volume is re-conferred.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida")), 3);
}

void tst_conferencia::reconferenciaRecusada_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("nome");
    QTest::addRow("separado") << 4 << "SEPARADO";
    QTest::addRow("em expedição") << 7 << "EM EXPEDIÇÃO";
    QTest::addRow("em reconferência") << 101 << "EM RECONFERÊNCIA";
}

void tst_conferencia::reconferenciaRecusada()
{
    QFETCH(int, status);
    QFETCH(QString, nome);
    criar(status);
    // The refusal uses \r alone and names the current status in capitals.
    QCOMPARE(MensagemDeErro([&] { volume()->RegistrarEmReconferencia(historico(2)); }),
             QStringLiteral("Operação inválida!\rEste Volume não pode ser conferido. Seu status atual é: ") + nome);
    QCOMPARE(::status(), status);
    QVERIFY(conferencia().isEmpty());
    // Nothing is written to the copy or to the history when the reconference is refused.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
}

void tst_conferencia::usuariosDoHistorico()
{
    criar(102);
    // Conferred by 1, reconferred by 2, and a row of status 5 by 3.
    m_banco->executar(QStringLiteral("insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
                                     "values (600001, 6, 1, {AGORA}), (600001, 102, 2, {AGORA}), (600001, 5, 3, {AGORA})"));
    auto v = volume();
    // Users with a row of status 6 or 102 count as conferrers. User 3, who only has 5, does not.
    QVERIFY(v->ValidarUsuarioConferencia(1));
    QVERIFY(v->ValidarUsuarioConferencia(2));
    QVERIFY(!v->ValidarUsuarioConferencia(3));
    // ValidarUsuarioStatus checks a single status: user 3 holds 5 and user 1 does not.
    QVERIFY(v->ValidarUsuarioStatus(3, 5));
    QVERIFY(!v->ValidarUsuarioStatus(1, 5));
}

void tst_conferencia::expedicaoMoveOEstoque_data()
{
    QTest::addColumn<int>("status");
    QTest::addRow("conferido") << 6;
    QTest::addRow("reconferido") << 102;
}

void tst_conferencia::expedicaoMoveOEstoque()
{
    QFETCH(int, status);
    criar(status);
    // The volume serves lots 1 and 2 from 101, lot 3 from the waiting area,
    // lot 4 from cross-docking and lot 2 again, already in expedition.
    m_banco->executar(QStringLiteral("delete from tbSaidaVolumeLote"));
    S::loteVolume(*m_banco, Volume, 1, 4, 101, 6, 6);
    S::loteVolume(*m_banco, Volume, 2, 4, 101, 6, 5);
    S::loteVolume(*m_banco, Volume, 3, 1, 0, 4, 2);
    S::loteVolume(*m_banco, Volume, 4, 2, 0, 1, 1);
    // Lot 2 of kind 5 already sits in expedition, and lot 1 at 102 serves 0. Neither makes a
    // movement, so six lines give four movements.
    S::loteVolume(*m_banco, Volume, 2, 5, 0, 3, 3);
    S::loteVolume(*m_banco, Volume, 1, 4, 102, 0, 0);
    C::estoqueProducao(*m_banco, 101, 1, 10);
    C::estoqueProducao(*m_banco, 101, 2, 2);  // short: stored stock may go negative
    C::estoqueEspera(*m_banco, 3, 2);
    C::estoqueCrossDocking(*m_banco, 4, 5);
    m_banco->executar(QStringLiteral("insert into tbEstoqueExpedicao (cdLote, qtLote) values (2, 3)"));
    C::reserva(*m_banco, 4, 101, 1, 6, 1, Volume);
    // The order's other volume is already in expedition.
    S::criarVolume(*m_banco, 600002, 700, 2, 7);

    auto v = volume();
    v->RegistrarEmExpedicao(historico(2));

    QCOMPARE(::status(), 7);
    QCOMPARE(v->CodigoStatus(), 7);
    // Worked stock: lot 1 at 101 goes 10-6 = 4, lot 2 at 101 goes 2-5 = -3, and cross-docking lot
    // 4 goes 5-1 = 4. The waiting area's 2 of lot 3 leaves no row, and expedition lot 2 becomes
    // 3+5 = 8.
    QCOMPARE(estoque(), (QStringList{"C|0|4|4", "P|101|1|4", "P|101|2|-3", "X|0|1|6", "X|0|2|8", "X|0|3|2",
                                     "X|0|4|1"}));
    // One movement per line that leaves a place, the volume right-aligned.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdUsuario, cdLote, cdMovimentacaoTipo, Origem, Destino, qtMovimentada, "
                                   "qtFinalOrigem, qtFinalDestino, cdEnderecoOrigem from tbMovimentacao "
                                   "order by cdMovimentacao")),
             (QStringList{"2|3|2|Área de Espera Vol:     600001|Expedição|2|0|2|",
                          "2|4|2|Cross Docking Vol:     600001|Expedição|1|4|1|",
                          "2|1|2|Endereço nº 01010101 Vol:     600001|Expedição|6|4|6|101",
                          "2|2|2|Endereço nº 01010101 Vol:     600001|Expedição|5|-3|8|101"}));
    // All reservations become kind 5 with no address. Lot 2's two lines merge into one row of 8.
    QCOMPARE(reservas(), (QStringList{"5||1|6", "5||2|8", "5||3|2", "5||4|1"}));
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolumeStatus, cdUsuario from tbSaidaVolumeHistorico")), QStringList{"7|2"});
    // One audit row, written with the registration.
    QCOMPARE(LinhasConsulta(QStringLiteral("select Observacao from tbHistorico where cdFuncao = 30 and cdRegistro = 600001")),
             QStringList{"Expedição"});
    // Order 700 ends in status 4, and a single integration row is written for it.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select cdSaidaStatus from tbSaida")), 4);
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdSaida from tbSaidaIntegracao")), QStringList{"700"});
}

void tst_conferencia::expedicaoRecusadaPorStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erro");
    const QString antes =
        QStringLiteral("Operação inválida!\rEste Volume precisa ser Separado/Conferido antes de ser Registrado na Expedição.");
    // Statuses 1 to 5 all get the not-yet-conferred refusal.
    for (int s : {1, 2, 3, 4, 5})
        QTest::addRow("status %d", s) << s << antes;
    QTest::addRow("em expedição") << 7 << "Operação inválida!\rEste Volume já foi Registrado na Expedição.";
    QTest::addRow("carregado") << 8 << "Operação inválida!\rEste Volume já foi Registrado na Expedição.";
    QTest::addRow("em trânsito") << 9 << "Operação inválida!\rEste Volume já foi Finalizado.";
    QTest::addRow("entregue") << 10 << "Operação inválida!\rEste Volume já foi Finalizado.";
    QTest::addRow("cancelado") << 11 << "Operação inválida!\rEste Volume foi Cancelado.";
    QTest::addRow("em reconferência") << 101
                                      << "Operação inválida!\rVolume em reconferência. Conclua a reconferência antes de "
                                         "realizar o registro na expedição.";
}

void tst_conferencia::expedicaoRecusadaPorStatus()
{
    QFETCH(int, status);
    QFETCH(QString, erro);
    criar(status);
    C::estoqueProducao(*m_banco, 101, 1, 10);
    const QStringList antes = estoque();
    // The lambda needs no capture, because volume() and historico() are free functions.
    QCOMPARE(MensagemDeErro([] { volume()->RegistrarEmExpedicao(historico()); }), erro);
    QCOMPARE(::status(), status);
    QCOMPARE(estoque(), antes);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaIntegracao")), 0);
}

void tst_conferencia::expedicaoSemEstoqueNaEsperaNadaGrava()
{
    criar(6);
    C::estoqueProducao(*m_banco, 101, 1, 6);
    C::estoqueProducao(*m_banco, 101, 2, 6);
    C::estoqueProducao(*m_banco, 102, 4, 1);
    C::estoqueEspera(*m_banco, 3, 1);  // the line takes 2
    C::reserva(*m_banco, 4, 101, 1, 6, 1, Volume);
    const QStringList antes = estoque();
    const QStringList reservadas = reservas();
    const QString erro = MensagemDeErro([] { volume()->RegistrarEmExpedicao(historico()); });
    // The shortage in the waiting area aborts the whole registration before anything stays.
    QVERIFY2(erro.startsWith(QStringLiteral("Estoque insuficiente em Área de Espera")), qPrintable(erro));
    QCOMPARE(status(), 6);
    QCOMPARE(estoque(), antes);
    QCOMPARE(reservas(), reservadas);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaIntegracao")), 0);
}

void tst_conferencia::expedicaoRepetidaMoveUmaVez()
{
    criar(6);
    C::estoqueProducao(*m_banco, 101, 1, 6);
    C::estoqueProducao(*m_banco, 101, 2, 6);
    C::estoqueEspera(*m_banco, 3, 2);
    // A double scan: both read the volume conferred.
    auto primeiro = volume();
    auto segundo = volume();
    primeiro->RegistrarEmExpedicao(historico(1));
    const QStringList depois = estoque();
    QCOMPARE(MensagemDeErro([&] { segundo->RegistrarEmExpedicao(historico(2)); }),
             QStringLiteral("Operação inválida!\rEste Volume já foi Registrado na Expedição."));
    QCOMPARE(estoque(), depois);
    // The first registration made four movements. The refused second one adds none and no second
    // integration row.
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 4);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaIntegracao")), 1);
}

void tst_conferencia::expedicaoComFalhaNaIntegracao()
{
    criar(6);
    // Only lot 1's line is kept, so the registration has one movement to make.
    m_banco->executar(QStringLiteral("delete from tbSaidaVolumeLote where cdLote <> 1"));
    C::estoqueProducao(*m_banco, 101, 1, 6);
    // Without the integration table, only the integration step can fail.
    m_banco->executar(QStringLiteral("drop table tbSaidaIntegracao"));
    const QString erro = MensagemDeErro([] { volume()->RegistrarEmExpedicao(historico()); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro: Integração com ERP. \r\n")), qPrintable(erro));
    QVERIFY2(erro.endsWith(QStringLiteral("\r\nA Integração da Saída pode ser refeita no Módulo Expedição.")),
             qPrintable(erro));
    // The registration stands: the integration can be done again elsewhere.
    QCOMPARE(status(), 7);
    QCOMPARE(estoque(), (QStringList{"X|0|1|6"}));
}

void tst_conferencia::expedicaoSemHistoricoNadaFica()
{
    criar(6);
    m_banco->executar(QStringLiteral("delete from tbSaidaVolumeLote where cdLote <> 1"));
    C::estoqueProducao(*m_banco, 101, 1, 6);
    // The audit row of the registration is refused by the database.
    recusarInsercao(*m_banco, QStringLiteral("tbHistorico"), QStringLiteral("NEW.Observacao = 'Expedição'"));
    const QString erro = MensagemDeErro([] { volume()->RegistrarEmExpedicao(historico()); });
    QVERIFY2(erro.startsWith(QStringLiteral("Erro: Histórico do volume. ")), qPrintable(erro));
    // The refusal's sentence, not the engine's words (a trigger's error:
    // SQLite 1811, PostgreSQL P0001).
    const QString resto = erro.mid(QStringLiteral("Erro: Histórico do volume. ").size());
    // MensagemErroBanco gives the sentence for the engine's code. The error must carry that
    // sentence after the prefix, not the raw text.
    QVERIFY2(resto == MensagemErroBanco(QString::fromLatin1(TBancoTeste::postgresql() ? "P0001" : "1811")), qPrintable(erro));
    // Without its history the registration does not stand.
    QCOMPARE(status(), 6);
    QCOMPARE(estoque(), (QStringList{"P|101|1|6"}));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolumeHistorico")), 0);
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaIntegracao")), 0);
}

void tst_conferencia::expedicaoServidorOcupado()
{
    criar(6);
    m_banco->executar(QStringLiteral("delete from tbSaidaVolumeLote where cdLote <> 1"));
    C::estoqueProducao(*m_banco, 101, 1, 6);
    auto outra = m_banco->outraSessao();
    // A lock held on PostgreSQL ends in a lock timeout, not in contention
    // that may be retried: its conflicts are provoked in tst_sessao.
    if (TBancoTeste::postgresql())
        QSKIP("contenção repetível provocada só no SQLite neste teste");
    // SQLite: another terminal holds the write lock for both attempts.
    m_banco->executar(QStringLiteral("PRAGMA busy_timeout = 50"));
    {
        // The scope makes the other session current only while it opens its transaction, then
        // gives the test's session back.
        TUsarSessao usar(*outra);
        outra->iniciarTransacao();
    }
    const QString erro = MensagemDeErro([] { volume()->RegistrarEmExpedicao(historico()); });
    {
        TUsarSessao usar(*outra);
        // The lock is released only after both attempts have failed.
        outra->desfazerTransacao();
    }
    QCOMPARE(erro, QStringLiteral("Servidor ocupado!\r\nVolume não expedido.\r\nTente novamente após alguns segundos."));
    // Two attempts with one recorded pause of 1000 ms between them, which the hook recorded rather
    // than slept.
    QCOMPARE(g_pausas, QList<int>{1000});
    QCOMPARE(status(), 6);
    QCOMPARE(estoque(), (QStringList{"P|101|1|6"}));
}

void tst_conferencia::doisTerminaisAoMesmoTempo_data()
{
    QTest::addColumn<bool>("expedicao");
    QTest::addRow("confirmar a conferência") << false;
    QTest::addRow("registrar na expedição") << true;
}

void tst_conferencia::doisTerminaisAoMesmoTempo()
{
    QFETCH(bool, expedicao);
    criar(expedicao ? 6 : 5);
    C::estoqueProducao(*m_banco, 101, 1, 6);
    C::estoqueProducao(*m_banco, 101, 2, 6);
    C::estoqueEspera(*m_banco, 3, 2);
    if (!expedicao) {
        auto v = volume();
        v->IniciarNovaConferencia();
        v->ConferirItem(1, 12);
        v->ConferirItem(3, 4);
    }
    // Real waits between the terminals, not the test's skipped pauses.
    TransacaoDetalhe::definirPausa(nullptr);
    const TConfigConexao config = m_banco->config();
    // Each thread counts its success atomically, and the refusals are appended under the mutex.
    std::atomic<int> feitos{0};
    QStringList recusas;
    QMutex trava;
    // Both threads have read the volume before either acts, so both act on the same stale state.
    std::barrier<> juntos(2);
    auto terminal = [&](int usuario) {
        // Each thread opens its own connection and makes it current for its calls.
        TdmPrincipal sessao(QStringLiteral("terminal%1").arg(usuario));
        sessao.conectar(config);
        TUsarSessao usar(sessao);
        try {
            auto v = volume();
            juntos.arrive_and_wait();
            if (expedicao)
                v->RegistrarEmExpedicao(historico(usuario));
            else
                v->RegistrarConferido(historico(usuario));
            ++feitos;
        } catch (const EColetor &e) {
            QMutexLocker t(&trava);
            recusas.append(e.mensagem());
        }
    };
    std::unique_ptr<QThread> a(QThread::create(terminal, 1));
    std::unique_ptr<QThread> b(QThread::create(terminal, 2));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    // Exactly one terminal wins, and the other gets the refusal that a later second attempt would
    // get.
    QCOMPARE(feitos.load(), 1);
    QCOMPARE(recusas, QStringList{expedicao ? QStringLiteral("Operação inválida!\rEste Volume já foi Registrado na Expedição.")
                                            : QStringLiteral("Operação inválida!\r\nEste Volume já foi Conferido.")});
    if (expedicao) {
        // Lot 4 at 102 had no stock and ends at -1. The sources of lots 1, 2 and 3 reach 0 and
        // leave no rows.
        QCOMPARE(estoque(), (QStringList{"P|102|4|-1", "X|0|1|6", "X|0|2|6", "X|0|3|2", "X|0|4|1"}));
        QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbMovimentacao")), 4);
    } else {
        // The confirmation wrote the lines and reservations as counted, once.
        QCOMPARE(lotesVolume(), (QStringList{"1|4|101|6|6", "2|4|101|6|6", "3|1||4|4"}));
        QCOMPARE(reservas(), (QStringList{"4|101|1|6", "4|101|2|6", "1||3|4"}));
    }
}

// A confirms his short count while B restarts the conference, 20 times:
// either A's count stands (conferred, lot lines as counted) or B's restart
// does (in conference, A refused); a volume is never conferred with the
// restarted zeros.
void tst_conferencia::confirmarEnquantoOutroReinicia()
{
    if (!TBancoTeste::postgresql())
        QSKIP("Two connections at once: PostgreSQL (SQLite serialises writers)");
    constexpr int Rodadas = 20;
    criar(4);
    for (int i = 1; i <= Rodadas; ++i) {
        const qint64 v = Volume + i;
        // Twenty fresh separated volumes of order 700, one per round, each with Dipirona's two
        // lots of 6.
        S::criarVolume(*m_banco, v, 700, 1 + i, 4, 0);
        S::produtoVolume(*m_banco, v, 1001, 12, 12);
        S::loteVolume(*m_banco, v, 1, 4, 101, 6, 6);
        S::loteVolume(*m_banco, v, 2, 4, 101, 6, 6);
    }
    TransacaoDetalhe::definirPausa(nullptr);
    const TConfigConexao config = m_banco->config();
    int confirmadas = 0;
    for (int i = 1; i <= Rodadas; ++i) {
        const QString codigo = QString::number(Volume + i);
        auto a = TSaidaVolume::PegarVolume(codigo);
        a->RegistrarEmConferencia(historico(1));
        a->IniciarNovaConferencia();
        // A starts and counts 8, which spreads 6 and 2, before either thread runs.
        a->ConferirItem(1, 8);
        QString erroA;
        QString erroB;
        std::barrier<> juntos(2);
        auto terminal = [&](bool confirma) {
            TdmPrincipal sessao(QStringLiteral("terminal%1").arg(confirma ? 1 : 2));
            sessao.conectar(config);
            TUsarSessao usar(sessao);
            try {
                std::unique_ptr<TSaidaVolume> b;
                // B reads its object before the barrier. A reuses the object read above.
                if (!confirma)
                    b = TSaidaVolume::PegarVolume(codigo);
                juntos.arrive_and_wait();
                if (confirma) {
                    a->RegistrarConferido(historico(1));
                    return;
                }
                // B cancels, reads the volume again and restarts, as a second collector would.
                b->CancelarConferencia(historico(2));
                b = TSaidaVolume::PegarVolume(codigo);
                b->RegistrarEmConferencia(historico(2));
                b->IniciarNovaConferencia();
            } catch (const EColetor &e) {
                (confirma ? erroA : erroB) = e.mensagem();
            }
        };
        std::unique_ptr<QThread> ta(QThread::create(terminal, true));
        std::unique_ptr<QThread> tb(QThread::create(terminal, false));
        ta->start();
        tb->start();
        QVERIFY(ta->wait(60000));
        QVERIFY(tb->wait(60000));
        const QString sql = QStringLiteral("select %1 from tbSaidaVolume where cdVolume = ") + codigo;
        const qlonglong st = C::inteiro(*m_banco, sql.arg(QStringLiteral("cdVolumeStatus")));
        const QStringList lotes = LinhasConsulta(
            QStringLiteral("select cdLote, qtAtendida from tbSaidaVolumeLote where cdVolume = %1 order by cdLote").arg(codigo));
        if (erroA.isEmpty()) {
            ++confirmadas;
            QCOMPARE(st, 6);
            // A won: lot lines as counted, 6 and 2, and B's cancel was refused.
            QCOMPARE(lotes, (QStringList{"1|6", "2|2"}));
            QVERIFY2(!erroB.isEmpty(), "the restart of a conferred volume must be refused");
        } else {
            QCOMPARE(erroA, TSaidaVolume::MsgConferenciaReiniciada);
            QCOMPARE(erroB, QString());
            QCOMPARE(st, 5);
            // B won: the lines keep 6 and 6, and the restarted copy holds only zeros.
            QCOMPARE(lotes, (QStringList{"1|6", "2|6"}));
            QCOMPARE(LinhasConsulta(QStringLiteral("select sum(qtConferida) from tbSaidaVolumeConferencia "
                                                   "where cdVolume = %1").arg(codigo)),
                     QStringList{"0"});
        }
    }
    // The split between the two outcomes is only reported, never asserted.
    qInfo("confirmations that won: %d of %d", confirmadas, Rodadas);
}

// What the README lists to scan on the demo warehouse works as it says.
void tst_conferencia::demoTemCadaCaso()
{
    m_banco = std::make_unique<TBancoTeste>();
    // The demo data goes into a fresh database, with none of montar's fixture.
    CarregarDemo(m_banco->sessao());
    auto v = [](qint64 codigo) { return TSaidaVolume::PegarVolume(QString::number(codigo)); };
    // Volume, box type and status for each demo volume listed for scanning.
    QCOMPARE(LinhasConsulta(QStringLiteral("select cdVolume, cdCaixaTipo, cdVolumeStatus from tbSaidaVolume "
                                   "where cdVolume between 600301 and 600322 order by cdVolume")),
             (QStringList{"600301|0|4", "600302|0|4", "600303|0|5", "600304|0|5", "600305|0|6", "600311|1|6",
                          "600312|0|102", "600313|0|7", "600321|1|9", "600322|1|10"}));
    // In the demo, user 1 holds the conference of 600303 but not that of 600304, and is the
    // conferrer of 600305.
    QVERIFY(v(600303)->ValidarUsuarioStatus(1, 5));
    QVERIFY(!v(600304)->ValidarUsuarioStatus(1, 5));
    QVERIFY(v(600305)->ValidarUsuarioConferencia(1));
    QVERIFY(!v(600305)->ValidarUsuarioConferencia(2));

    // The picked closed box is conferred whole.
    auto caixa = v(600301);
    caixa->RegistrarEmConferencia(historico(1));
    caixa->IniciarNovaConferencia();
    // Lot 9, 20 units, the whole closed box counted at once.
    caixa->ConferirItem(9, 20);
    caixa->RegistrarConferido(historico(1));
    QCOMPARE(TSaidaVolume::GetVolumeStatus(600301)->Codigo(), 6);

    // Conferred and re-conferred volumes leave their places for expedition.
    for (qint64 codigo : {600311, 600312, 600301})
        v(codigo)->RegistrarEmExpedicao(historico(1));
    QCOMPARE(C::inteiro(*m_banco, QStringLiteral("select count(*) from tbSaidaVolume where cdVolume in "
                                                  "(600301, 600311, 600312) and cdVolumeStatus = 7")),
             3);
    QCOMPARE(MensagemDeErro([&] { v(600313)->RegistrarEmExpedicao(historico(1)); }),
             QStringLiteral("Operação inválida!\rEste Volume já foi Registrado na Expedição."));
    // Status 10 is finished, so the demo's delivered volume is refused.
    QCOMPARE(MensagemDeErro([&] { v(600322)->RegistrarEmExpedicao(historico(1)); }),
             QStringLiteral("Operação inválida!\rEste Volume já foi Finalizado."));
}

QTEST_GUILESS_MAIN(tst_conferencia)
#include "tst_conferencia.moc"
