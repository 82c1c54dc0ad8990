// Operator steps over a slow link: the terminal's connection to PostgreSQL
// goes through a relay on 127.0.0.1 that holds every chunk, both ways, for
// half the round-trip time given, and counts the round trips (a request
// that follows an answer). Each step runs on a fresh fixture after a warm-up
// run, so the statements are already prepared as on a terminal in use.
// Prints, per step and round-trip time, the round trips and the time taken.
//
//   COLETOR_TEST_PG="host=... user=... dbname=..." bench_enlace [--rtt 0,5,20] [--repeticoes 3]
//       [--passo text] [--registrar]
#include "bancoteste.h"
#include "carga.h"
#include "catalogoteste.h"
#include "entrada.h"
#include "entradateste.h"
#include "equiptoloteseparacao.h"
#include "fixturaseparacao.h"
#include "fixturatransito.h"
#include "historico.h"
#include "inventario.h"
#include "fixturareposicao.h"
#include "inventarioteste.h"
#include "movimentacao.h"
#include "produto.h"
#include "reposicao.h"
#include "saidateste.h"
#include "saidavolume.h"
#include "separacao.h"
#include "transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// The relay: one listening socket on 127.0.0.1, one upstream per client.
class TRele
{
public:
    // To a unix socket when destinoUnix is given, else to 127.0.0.1.
    TRele(QString destinoUnix, int destinoPorta) : m_unix(std::move(destinoUnix)), m_porta(destinoPorta)
    {
        // Binds to port 0 on loopback, so the kernel picks a free port. getsockname reads it back
        // into m_portaLocal, which main writes into COLETOR_TEST_PG.
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        // qFatal aborts the process, so a relay that could not listen never reaches the
        // measurements.
        if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_escuta, 16) != 0)
            qFatal("relay: bind/listen failed");
        socklen_t n = sizeof a;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &n);
        m_portaLocal = ntohs(a.sin_port);
        // The acceptor starts only after the port is known, and it is the last member set in the
        // constructor.
        m_aceitar = std::thread([this] { aceitar(); });
    }
    // Setting m_parar and shutting down the listening socket makes a blocked accept fail, so
    // aceitar returns. Each connection thread sees m_parar within one poll timeout (at most 50
    // ms), drains its queues and closes. The acceptor is joined before m_ligacoes, because only
    // the acceptor adds to that vector.
    ~TRele()
    {
        m_parar = true;
        ::shutdown(m_escuta, SHUT_RDWR);
        ::close(m_escuta);
        m_aceitar.join();
        for (auto &t : m_ligacoes)
            t.join();
    }

    int porta() const { return m_portaLocal; }
    // Applies to chunks read after the call. Chunks already queued keep the send time they were
    // stamped with.
    void definirAtrasoUs(int us) { m_atrasoUs = us; }
    // The round trips counted over all connections since the relay started. Callers take
    // differences.
    qint64 idasEVoltas() const { return m_idas; }

private:
    int conectarDestino()
    {
        if (!m_unix.isEmpty()) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un u{};
            u.sun_family = AF_UNIX;
            const QByteArray caminho = m_unix.toLocal8Bit();
            std::strncpy(u.sun_path, caminho.constData(), sizeof u.sun_path - 1);
            if (::connect(s, reinterpret_cast<sockaddr *>(&u), sizeof u) != 0)
                qFatal("relay: cannot reach %s", caminho.constData());
            return s;
        }
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(m_porta));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            qFatal("relay: cannot reach the server");
        return s;
    }

    void aceitar()
    {
        while (!m_parar) {
            // Returns once the destructor's shutdown makes accept fail. A connection that arrives
            // after m_parar is set still gets an upstream and a thread, which stops on its next
            // pass.
            const int cliente = ::accept(m_escuta, nullptr, nullptr);
            if (cliente < 0)
                return;
            int um = 1;
            ::setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
            const int servidor = conectarDestino();
            // One thread per connection, joined only in the destructor, so m_ligacoes grows with
            // every connection the relay accepts.
            m_ligacoes.emplace_back([this, cliente, servidor] { ligar(cliente, servidor); });
        }
    }

    // A chunk as it was read, with the earliest time it may be forwarded.
    struct TPedaco
    {
        Relogio::time_point quando;
        QByteArray dados;
    };

    // Both directions of one connection: read what arrives, send it on once
    // its delay has passed.
    void ligar(int cliente, int servidor)
    {
        // Each queue is FIFO and forwards only from its front. Byte order in each direction is
        // therefore kept even when the delay is lowered and a later chunk carries an earlier time.
        std::deque<TPedaco> paraServidor, paraCliente;
        // Counts a round trip only when client data follows server data, or is the first data
        // seen. A request split into two chunks counts 1. Request, answer, request counts 2.
        bool ultimoDoCliente = false;
        bool aberta = true;
        char buf[65536];
        // After either side closes, the loop keeps running until both queues are drained, so data
        // already read is still delivered.
        while (aberta || !paraServidor.empty() || !paraCliente.empty()) {
            const auto agora = Relogio::now();
            // Sends every due chunk in order and loops on partial sends. MSG_NOSIGNAL turns a
            // closed peer into an error return instead of SIGPIPE, and any failure ends the
            // connection.
            auto enviarVencidos = [&](std::deque<TPedaco> &fila, int destino) {
                while (!fila.empty() && fila.front().quando <= agora) {
                    const QByteArray &d = fila.front().dados;
                    qsizetype feito = 0;
                    while (feito < d.size()) {
                        const ssize_t n = ::send(destino, d.constData() + feito, d.size() - feito, MSG_NOSIGNAL);
                        if (n <= 0)
                            return false;
                        feito += n;
                    }
                    fila.pop_front();
                }
                return true;
            };
            if (!enviarVencidos(paraServidor, servidor) || !enviarVencidos(paraCliente, cliente))
                break;
            // The wait is the time to the earliest due chunk, capped at 50 ms and truncated to
            // whole milliseconds. A chunk due in 2.5 ms gives a 2 ms poll, and it is sent on a
            // later pass. Under 1 ms the wait is 0, so the loop spins until the chunk is due.
            int espera = 50;
            for (auto *fila : {&paraServidor, &paraCliente}) {
                if (!fila->empty()) {
                    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(fila->front().quando - agora);
                    espera = std::min<int>(espera, std::max<int>(0, static_cast<int>(falta.count())));
                }
            }
            // Once closed, nothing more is read; the loop only sleeps until the next chunk is due.
            if (!aberta) {
                std::this_thread::sleep_for(std::chrono::milliseconds(espera));
                continue;
            }
            pollfd p[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
            if (::poll(p, 2, espera) < 0)
                break;
            // Stamped after poll returns, with the delay in effect at that moment. The atomic lets
            // main change the delay while this thread runs.
            const auto chegada = Relogio::now() + std::chrono::microseconds(m_atrasoUs.load());
            // POLLHUP is included so that a closed peer is read, and the n <= 0 result marks the
            // connection closed.
            if (p[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::recv(cliente, buf, sizeof buf, 0);
                if (n <= 0) {
                    aberta = false;
                } else {
                    // A request after an answer is one more round trip.
                    if (!ultimoDoCliente)
                        ++m_idas;
                    ultimoDoCliente = true;
                    paraServidor.push_back({chegada, QByteArray(buf, n)});
                }
            }
            if (p[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::recv(servidor, buf, sizeof buf, 0);
                if (n <= 0) {
                    aberta = false;
                } else {
                    // Any server data resets the flag, so the next client chunk starts a new round
                    // trip.
                    ultimoDoCliente = false;
                    paraCliente.push_back({chegada, QByteArray(buf, n)});
                }
            }
            if (m_parar)
                aberta = false;
        }
        ::close(cliente);
        ::close(servidor);
    }

    QString m_unix;
    int m_porta;
    int m_escuta = -1;
    int m_portaLocal = 0;
    std::atomic<bool> m_parar{false};
    // The one-way delay in microseconds. main sets rtt*500, so RTT 20 gives 10000 us each way, 20
    // ms for a request and its answer.
    std::atomic<int> m_atrasoUs{0};
    std::atomic<qint64> m_idas{0};
    std::thread m_aceitar;
    std::vector<std::thread> m_ligacoes;
};

// A history record with a fixed user 7, station and module. Only the function code varies between
// steps.
THistorico historico(int funcao)
{
    THistorico h;
    h.setCodigoUsuario(7);
    h.setCodigoFuncao(funcao);
    h.setEstacao(QStringLiteral("BENCH"));
    h.setModulo(QStringLiteral("Coletor"));
    h.setVersao(QStringLiteral("1.0.0.0"));
    return h;
}

// The receiving's finish, on a receiving the fixture conferred.
std::function<void()> finalizarEntrada(std::unique_ptr<TEntrada> entrada)
{
    // The receiving screen has shown the type before the operator finishes.
    entrada->Tipo();
    // The unique_ptr is moved into a shared_ptr because std::function needs a copyable callable,
    // and a lambda holding a unique_ptr cannot be copied.
    return [e = std::shared_ptr<TEntrada>(std::move(entrada))] {
        THistorico h = historico(4);
        e->Salvar(h);
    };
}

// main calls preparar once on the warm-up connection and runs the returned step right away. For
// each repetition it calls preparar again and times only the returned step.
struct TPasso
{
    const char *nome;
    // Builds the fixture (not measured) and returns the measured step.
    std::function<std::function<void()>(TBancoTeste &)> preparar;
};

// Picking, cart picking and conference: the calls their screens make.
void passosSeparacao(std::vector<TPasso> &p)
{
    using S = TSaidaVolumeStatus;
    // Volume 1 in picking with Dipirona (1001, 10 units) and Soro (1003, 5),
    // box 50 bound to user 1 as the picking screen opens it; the order read
    // for its client's name.
    struct TSeparando
    {
        // Shared so the measured closure's copies all act on the same box and volume objects.
        std::shared_ptr<TSeparacao> caixa;
        std::shared_ptr<TSaidaVolume> volume;
    };
    // Volume 1 bound to box 50 and in picking, on the volume a fixture made.
    auto abrirCaixa = [] {
        // Saves the binding first, then runs the volume's product query, then reads the box back
        // by code 50 with status "0" for user 1, in the order the screen uses.
        TSeparacao nova;
        nova.setCdCaixa(50);
        nova.setCdVolume(1);
        nova.setCdUsuario(1);
        nova.Salvar();
        TSaidaVolume::GetSeparacaoVolumePrd(1, true);
        TSeparando r{std::shared_ptr<TSeparacao>(TSeparacao::GetCaixaStatus(50, QStringLiteral("0"), 1)),
                     std::shared_ptr<TSaidaVolume>(TSaidaVolume::PegarVolume(QStringLiteral("1")))};
        r.volume->Saida();
        return r;
    };
    auto abrirVolume = [abrirCaixa](TBancoTeste &b) {
        FixturaSeparacao::montar(b);
        FixturaSeparacao::volume(b, 1, 1, 3, {{1001, 10, 1}, {1003, 5, 1}});
        return abrirCaixa();
    };
    // An item without conference: the work list, the product line and the
    // binding's last address in one call, then the next item's lots.
    auto item = [](const TSeparando &s, qint64 produto, qint64 qtd, int endereco, bool ultimo) {
        // The whole item is written inside one transaction of its own. Only the last item passes
        // no address.
        EmTransacaoPropria([&] {
            s.caixa->GravarItemSeparado(*s.volume, qtd, produto, qtd, 1,
                                        ultimo ? std::nullopt : std::optional<int>(endereco));
        });
    };
    // Measured: finishing 10 units of product 1001 at address 101, not the last item, then reading
    // the lots of product 1003 as the next item.
    p.push_back({"separacao: leitura que finaliza um item", [abrirVolume, item](TBancoTeste &b) -> std::function<void()> {
                     const TSeparando s = abrirVolume(b);
                     return [s, item] {
                         item(s, 1001, 10, 101, false);
                         TSeparacao::ListarLotesItem(1, 1003);
                     };
                 }});
    // The same scan on an item with conference whose 10 units come from
    // three lot lines (lot 2 kept a reservation of 0): the work list, the
    // product line, the lots and their reservations and the binding's last
    // address in one call.
    p.push_back({"separacao: leitura que finaliza um item com conferencia de lotes (3 lotes)",
                 [abrirCaixa](TBancoTeste &b) -> std::function<void()> {
                     FixturaSeparacao::montar(b);
                     SaidaTeste::criarVolume(b, 1, 9001, 1, 3);
                     SaidaTeste::produtoVolume(b, 1, 1001, 10, 10);
                     SaidaTeste::produtoVolume(b, 1, 1003, 5, 5);
                     SaidaTeste::loteVolume(b, 1, 1, 4, 101, 4, 4);
                     SaidaTeste::loteVolume(b, 1, 2, 4, 101, 3, 3);
                     SaidaTeste::loteVolume(b, 1, 1, 1, 0, 3, 3);
                     SaidaTeste::loteVolume(b, 1, 4, 4, 102, 5, 5);
                     CatalogoTeste::reserva(b, 4, 101, 1, 4, 1, 1);
                     CatalogoTeste::reserva(b, 4, 101, 2, 0, 1, 1);
                     CatalogoTeste::reserva(b, 1, 0, 1, 3, 1, 1);
                     CatalogoTeste::reserva(b, 4, 102, 4, 5, 1, 1);
                     // The box is opened with the same calls as in the other picking steps, but on
                     // this volume built line by line.
                     const TSeparando s = abrirCaixa();
                     // The item's lots were read when it was shown.
                     const TDataPacket lotes = TSeparacao::ListarLotesItem(1, 1001);
                     // Each lot line read is sent back with its full listed quantity, as the
                     // screen sends the lots shown.
                     QList<TLoteSeparado> separados;
                     for (int i = 0; i < lotes.quantidade(); ++i)
                         separados.append({static_cast<int>(lotes.inteiro(i, u"CdLote")),
                                           static_cast<int>(lotes.inteiro(i, u"CdEstoqueTipo")),
                                           static_cast<int>(lotes.inteiro(i, u"CdEndereco")), lotes.inteiro(i, u"Qtde")});
                     return [s, separados] {
                         EmTransacaoPropria(
                             [&] { s.caixa->GravarItemSeparado(*s.volume, 10, 1001, 10, 1, 101, true, separados); });
                         TSeparacao::ListarLotesItem(1, 1003);
                     };
                 }});
    // The first item is picked during preparation. The measured part picks the last item, then
    // releases the box (user 0, address 102, Finalizada) and moves the volume from EmSeparacao to
    // Separado in one transaction.
    p.push_back({"separacao: ultimo item, fecha caixa e volume", [abrirVolume, item](TBancoTeste &b) -> std::function<void()> {
                     const TSeparando s = abrirVolume(b);
                     item(s, 1001, 10, 101, false);
                     return [s, item] {
                         item(s, 1003, 5, 102, true);
                         s.caixa->setCdUsuario(0);
                         s.caixa->setCdEndereco(102);
                         s.caixa->setStatus(TSeparacao::Finalizada);
                         EmTransacaoPropria([&] {
                             s.caixa->Salvar();
                             s.volume->AlterarStatus(S::Separado, historico(30), {S::EmSeparacao});
                         });
                     };
                 }});
    // Lot 3 on cart 1: volumes 1, 2 and 3 in boxes 50, 51 and 53, claimed by
    // user 1; the items of volumes 1 and 2 picked, volume 3's is the last.
    p.push_back({"carrinho: ultimo item fecha o lote, 3 volumes",
                 [](TBancoTeste &b) -> std::function<void()> {
                     FixturaTransito::montar(b);
                     FixturaTransito::lote(b, 3, 1, 0, 1, {{1, 50, 1}, {2, 51, 2}, {3, 53, 3}});
                     TEquiptoLoteSeparacao::GetSeparacaoEquipto(3, 1);
                     auto lote = std::shared_ptr<TEquiptoLoteSeparacao>(TEquiptoLoteSeparacao::Pesquisar(3, 0, 0, 0));
                     EmTransacaoPropria([] {
                         TSaidaVolume::AlterarStatus({1, 2, 3}, S::EmSeparacao, historico(30),
                                                     {S::Impresso, S::EmSeparacao}, true);
                     });
                     // The item's lots were read when it was shown.
                     auto separar = [lote](qint64 volume, qint64 produto, qint64 qtd, const TDataPacket &lotes) {
                         const qint64 emb = volume == 2 ? 12 : 1;
                         QList<TLoteSeparado> separados;
                         qint64 resto = qtd * emb;
                         for (int i = 0; i < lotes.quantidade(); ++i) {
                             const qint64 parte = std::min(resto, lotes.inteiro(i, u"Qtde"));
                             resto -= parte;
                             separados.append({static_cast<int>(lotes.inteiro(i, u"CdLote")),
                                               static_cast<int>(lotes.inteiro(i, u"CdEstoqueTipo")),
                                               static_cast<int>(lotes.inteiro(i, u"CdEndereco")), parte});
                         }
                         EmTransacaoPropria([&] { lote->GravarItemSeparado(qtd, 1, 1, produto, volume, separados); });
                     };
                     // Volumes 1 and 2 are picked outside the measurement. Volume 3's lots are
                     // read beforehand and captured as ultimo.
                     separar(1, 1001, 10, TSeparacao::ListarLotesItem(1, 1001));
                     separar(2, 1003, 2, TSeparacao::ListarLotesItem(2, 1003));
                     const TDataPacket ultimo = TSeparacao::ListarLotesItem(3, 1002);
                     return [lote, separar, ultimo] {
                         separar(3, 1002, 5, ultimo);
                         EmTransacaoPropria([&] {
                             // The volumes FinalizarLote returns get an extra volume, but only if
                             // they are still Conferido after the status change.
                             const QList<qint64> comCorte = lote->FinalizarLote(1);
                             TSaidaVolume::AlterarStatus({1, 2, 3}, S::Conferido, historico(30), {S::EmSeparacao}, true);
                             for (qint64 v : comCorte) {
                                 auto volume = TSaidaVolume::PegarVolume(QString::number(v));
                                 if (volume->CodigoStatus() == S::Conferido)
                                     volume->CriarVolumeExtraColetor(historico(30));
                             }
                         });
                     };
                 }});
    // A closed box of order 700 in conference: Dipirona, 12 asked, lots 1
    // and 2 at 101 (6 and 6); all 12 confirmed (the count returns the
    // product's total, the screen reads no list again), the volume conferred.
    p.push_back({"conferencia: quantidade que completa o volume",
                 [](TBancoTeste &b) -> std::function<void()> {
                     namespace C = CatalogoTeste;
                     C::criarBase(b);
                     C::criarEndereco(b, 101, QStringLiteral("01010101"), 1, 1);
                     C::criarProduto(b, 1001, QStringLiteral("Dipirona"), 1, 101);
                     C::criarLote(b, 1, 1001, QStringLiteral("L1"));
                     C::criarLote(b, 2, 1001, QStringLiteral("L2"));
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarSaida(b, 700, 1, 10, 0, 3);
                     SaidaTeste::criarVolume(b, 600001, 700, 1, S::EmConferencia, 0);
                     SaidaTeste::produtoVolume(b, 600001, 1001, 12, 12);
                     SaidaTeste::loteVolume(b, 600001, 1, 4, 101, 6, 6);
                     SaidaTeste::loteVolume(b, 600001, 2, 4, 101, 6, 6);
                     auto v = std::shared_ptr<TSaidaVolume>(TSaidaVolume::PegarVolume(QStringLiteral("600001")));
                     // The conference is started during preparation, so the measured part is the
                     // count and the registration.
                     v->IniciarNovaConferencia();
                     return [v] {
                         v->ConferirItem(1, 12);
                         v->RegistrarConferido(historico(30));
                     };
                 }});
}

std::vector<TPasso> passos()
{
    using namespace EntradaTeste;
    std::vector<TPasso> p;
    p.push_back({"recebimento: inserir uma linha de produto", [](TBancoTeste &b) -> std::function<void()> {
                     EntradaTeste::criarBase(b);
                     criarEntrada(b, 40, 1, {{1001, 10}});
                     auto e = std::shared_ptr<TEntrada>(TEntrada::PegarEntrada(QStringLiteral("40")));
                     // The first lot line is inserted during preparation, so the measured call
                     // adds a second lot line for the same product.
                     e->ConferirLote(1001, 502, 7, 4, taSomar, 0);
                     return [e] { e->ConferirLote(1001, 501, 7, 6, taSomar, 0); };
                 }});
    p.push_back({"recebimento: finalizar, uma linha", [](TBancoTeste &b) -> std::function<void()> {
                     EntradaTeste::criarBase(b);
                     criarEntrada(b, 40, 1, {{1001, 6}});
                     auto e = TEntrada::PegarEntrada(QStringLiteral("40"));
                     e->ConferirLote(1001, 501, 7, 6, taSomar, 0);
                     return finalizarEntrada(std::move(e));
                 }});
    p.push_back({"recebimento: finalizar, dois produtos / tres lotes", [](TBancoTeste &b) -> std::function<void()> {
                     EntradaTeste::criarBase(b);
                     // Product 1002 is left without an address.
                     b.executar(QStringLiteral("update tbProduto set cdEndereco = null where cdProduto = 1002"));
                     criarEntrada(b, 40, 1, {{1001, 10}, {1002, 3}});
                     auto e = TEntrada::PegarEntrada(QStringLiteral("40"));
                     e->ConferirLote(1001, 501, 7, 6, taSomar, 0);
                     e->ConferirLote(1001, 502, 7, 4, taSomar, 0);
                     e->ConferirLote(1002, 503, 7, 3, taSomar, 0);
                     return finalizarEntrada(std::move(e));
                 }});
    p.push_back({"recebimento: finalizar sem conferencia, 3 lotes", [](TBancoTeste &b) -> std::function<void()> {
                     EntradaTeste::criarBase(b);
                     // A receiving without conference: its lots come from faturarLote, and
                     // ConferirLote is not called.
                     criarEntrada(b, 40, tpSemConferencia, {{1001, 10}, {1002, 3}});
                     faturarLote(b, 40, 1001, QStringLiteral("L1"), 6);
                     faturarLote(b, 40, 1001, QStringLiteral("L2"), 4);
                     faturarLote(b, 40, 1002, QStringLiteral("M1"), 3);
                     return finalizarEntrada(TEntrada::PegarEntrada(QStringLiteral("40")));
                 }});
    p.push_back({"carga: leitura de um volume, carga aberta", [](TBancoTeste &b) -> std::function<void()> {
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarCargas(b);
                     auto c = std::shared_ptr<TCarga>(TCarga::PegarCarga(5));
                     return [c] { c->CarregarVolume(historico(40), 1011); };
                 }});
    p.push_back({"carga: leitura de um volume, carga em carregamento", [](TBancoTeste &b) -> std::function<void()> {
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarCargas(b);
                     b.executar(QStringLiteral("update tbCarga set cdCargaStatus = :s where cdCarga = 5"),
                                {TCargaStatus::EmCarregamento});
                     auto c = std::shared_ptr<TCarga>(TCarga::PegarCarga(5));
                     return [c] { c->CarregarVolume(historico(40), 1011); };
                 }});
    p.push_back({"carga: finalizar, 5 volumes de 3 pedidos", [](TBancoTeste &b) -> std::function<void()> {
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarCargas(b);
                     // All five volumes are conferred before the measured finish.
                     for (qint64 v : {1011, 1012, 1021, 1022, 1031})
                         SaidaTeste::conferido(b, 5, v);
                     b.executar(QStringLiteral("update tbCarga set cdCargaStatus = 4 where cdCarga = 5"));
                     auto c = std::shared_ptr<TCarga>(TCarga::PegarCarga(5));
                     return [c] { c->RegistrarConferencia(TCargaStatus::Carregada, historico(40)); };
                 }});
    // Inserted here so the picking steps print between the loading steps and the volume status
    // step.
    passosSeparacao(p);
    p.push_back({"volumes: 3 volumes mudam de status juntos", [](TBancoTeste &b) -> std::function<void()> {
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarSaida(b, 301, 1, 10);
                     SaidaTeste::criarSaida(b, 302, 1, 11);
                     SaidaTeste::criarVolume(b, 3011, 301, 1, 3);
                     SaidaTeste::criarVolume(b, 3012, 301, 2, 3);
                     SaidaTeste::criarVolume(b, 3021, 302, 1, 3);
                     return [] {
                         EmTransacaoPropria([] {
                             TSaidaVolume::AlterarStatus({3011, 3012, 3021}, TSaidaVolumeStatus::Conferido,
                                                         historico(30), {TSaidaVolumeStatus::EmSeparacao}, true);
                         });
                     };
                 }});
    p.push_back({"expedicao: registrar um volume (3 linhas de lote)", [](TBancoTeste &b) -> std::function<void()> {
                     namespace C = CatalogoTeste;
                     C::criarBase(b);
                     C::criarEndereco(b, 101, QStringLiteral("01010101"), 1, 1);
                     C::criarProduto(b, 1001, QStringLiteral("Dipirona"), 1, 101);
                     C::criarProduto(b, 1002, QStringLiteral("Amoxicilina"), 1, 0);
                     C::criarLote(b, 1, 1001, QStringLiteral("L1"));
                     C::criarLote(b, 2, 1001, QStringLiteral("L2"));
                     C::criarLote(b, 3, 1002, QStringLiteral("A1"));
                     SaidaTeste::criarBase(b);
                     SaidaTeste::criarSaida(b, 700, 1, 10, 0, 3);
                     SaidaTeste::criarVolume(b, 600001, 700, 1, 6, 0);
                     SaidaTeste::produtoVolume(b, 600001, 1001, 12, 12);
                     SaidaTeste::produtoVolume(b, 600001, 1002, 2, 2);
                     SaidaTeste::loteVolume(b, 600001, 1, 4, 101, 6, 6);
                     SaidaTeste::loteVolume(b, 600001, 2, 4, 101, 6, 6);
                     SaidaTeste::loteVolume(b, 600001, 3, 1, 0, 2, 2);
                     C::estoqueProducao(b, 101, 1, 10);
                     C::estoqueProducao(b, 101, 2, 10);
                     C::estoqueEspera(b, 3, 5);
                     auto v = std::shared_ptr<TSaidaVolume>(TSaidaVolume::PegarVolume(QStringLiteral("600001")));
                     return [v] { v->RegistrarEmExpedicao(historico(30)); };
                 }});
    p.push_back({"inventario: salvar a contagem de 3 linhas", [](TBancoTeste &b) -> std::function<void()> {
                     InventarioTeste::montar(b);
                     auto inv = std::shared_ptr<TInventario>(TInventario::PegarInventario(1));
                     return [inv] {
                         const QString end = QStringLiteral("01010201");
                         auto linha = [&](qint64 produto, const QString &lote, qlonglong estoque, qlonglong contagem) {
                             TContagemItem l;
                             l.CodProduto = produto;
                             l.Lote = lote;
                             l.Localizacao = end;
                             l.QtdEstoque = estoque;
                             l.QtdContagem = contagem;
                             return l;
                         };
                         THistorico h = historico(67);
                         h.setCodigoRegistro(1);
                         inv->SalvaContagemEndereco(end, QStringLiteral("Ana"),
                                                    {linha(1001, QStringLiteral("L1"), 7, 7),
                                                     linha(1001, QStringLiteral("L2"), 3, 2),
                                                     linha(1002, QStringLiteral("P1"), 0, 1)},
                                                    h);
                     };
                 }});
    p.push_back({"reposicao: gravar a coleta de um lote", [](TBancoTeste &b) -> std::function<void()> {
                     FixturaReposicao::montar(b);
                     auto r = std::shared_ptr<TReposicao>(TReposicao::PegarReposicao(QStringLiteral("1")));
                     r->setTipoColeta(TTipoColeta::Coletor);
                     r->Assumir(7);
                     return [r] {
                         // What the collection screen sends for one recorded line.
                         TReposicao::ConsultarDisponivel(TEstoqueTipo::Producao, 13, 1);
                         EmTransacaoPropria([&] {
                             r->InserirLote(TEstoqueTipo::Producao, 13, 1, 1, 24, 7, nullptr);
                             r->BlockReposicao(7, 13, 0, 1001);
                         });
                     };
                 }});
    p.push_back({"reposicao: transferir para o picking (2 origens)", [](TBancoTeste &b) -> std::function<void()> {
                     FixturaReposicao::montar(b);
                     // Two collection reservations give the transfer two origins.
                     FixturaReposicao::reservaColeta(b, 2, 13, 12);
                     FixturaReposicao::reservaColeta(b, 2, 0, 24);
                     return [] { TReposicao::TransferirParaPicking(7, 2, 30, 1, QStringLiteral("L.01.01.01")); };
                 }});
    p.push_back({"consulta: produto pelo EAN", [](TBancoTeste &b) -> std::function<void()> {
                     FixturaReposicao::montar(b);
                     return [] { TProduto::PegarProduto(QStringLiteral("7891000000011")); };
                 }});
    p.push_back({"movimentacao: entre enderecos", [](TBancoTeste &b) -> std::function<void()> {
                     FixturaReposicao::montar(b);
                     return [] {
                         // Built and registered inside the closure, so the measured time covers
                         // the whole movement.
                         TMovEstoque(1001, 13, 14, 1, 5, TEstoqueTipo::Producao, TEstoqueTipo::Producao, QString(), 7)
                             .Registrar();
                     };
                 }});
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> rtts{0, 5, 20};
    int repeticoes = 3;
    QString filtro;
    const QStringList args = app.arguments();
    const bool registrar = args.contains(QStringLiteral("--registrar"));
    // Every argument is checked as a possible flag, so a value cannot shift the pairs the way a
    // fixed step of two would. The value after --passo is matched as a substring of the step
    // names.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rtt")) {
            rtts.clear();
            // "--rtt 0,5,20" gives three runs per step. An entry that is not a number becomes 0.
            for (const QString &r : args[i + 1].split(QLatin1Char(',')))
                rtts << r.toInt();
        } else if (args[i] == QLatin1String("--repeticoes")) {
            repeticoes = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--passo")) {
            filtro = args[i + 1];
        }
    }
    const QString original = qEnvironmentVariable("COLETOR_TEST_PG");
    // Without a server there is nothing to measure, so the run exits with 2 before the relay
    // starts.
    if (original.isEmpty()) {
        std::fprintf(stderr, "COLETOR_TEST_PG não definido\n");
        return 2;
    }
    // Where the server is: a unix socket folder or a host on this machine.
    QString host, resto;
    int porta = 5432;
    // Splits space-separated key=value pairs. host and port are taken out, and every other pair is
    // kept in resto with a leading space. "host=/tmp user=u dbname=d" gives host "/tmp" and resto
    // " user=u dbname=d".
    for (const QString &par : original.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString chave = par.section(QLatin1Char('='), 0, 0);
        if (chave == QLatin1String("host"))
            host = par.section(QLatin1Char('='), 1);
        else if (chave == QLatin1String("port"))
            porta = par.section(QLatin1Char('='), 1).toInt();
        else
            resto += QLatin1Char(' ') + par;
    }
    // Only a unix socket folder (a path starting with "/") or a loopback host is accepted, because
    // the relay connects upstream only to a local socket or to 127.0.0.1.
    if (!host.startsWith(QLatin1Char('/')) && host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost")) {
        std::fprintf(stderr, "only a server on this machine\n");
        return 2;
    }
    TRele rele(host.startsWith(QLatin1Char('/')) ? host + QStringLiteral("/.s.PGSQL.%1").arg(porta) : QString(), porta);
    qputenv("COLETOR_TEST_MOTOR", "postgresql");
    qputenv("COLETOR_TEST_PG", QStringLiteral("host=127.0.0.1 port=%1%2").arg(rele.porta()).arg(resto).toUtf8());

    std::printf("%-52s %6s %12s %10s\n", "passo", "RTT ms", "idas/voltas", "ms");
    for (const TPasso &passo : passos()) {
        if (!filtro.isEmpty() && !QString::fromUtf8(passo.nome).contains(filtro))
            continue;
        for (int rtt : rtts) {
            qint64 idas = 0;
            std::vector<double> tempos;
            // One terminal's connection, warmed by a first run: every
            // statement of the step is prepared on it. Each measured run
            // gets a fresh fixture in a schema of its own, which the warm
            // connection is pointed at (PostgreSQL plans again, without a
            // new PREPARE).
            rele.definirAtrasoUs(0);
            // The warm-up connection builds its own fixture and runs the step once with no delay,
            // so every statement the step sends is already prepared on it.
            TBancoTeste terminal;
            passo.preparar(terminal)();
            for (int r = 0; r < repeticoes; ++r) {
                rele.definirAtrasoUs(0);
                // Each repetition gets a fresh fixture, built with no delay. The SET below then
                // points the warm connection at this repetition's schema.
                TBancoTeste banco;
                const auto trabalho = passo.preparar(banco);
                TUsarSessao usar(terminal.sessao());
                TdmPrincipal::ExecuteSql(QStringLiteral("SET search_path TO %1").arg(banco.config().esquema));
                // --registrar: the server logs the measured statements
                // (log_statement), to see which ones a step still sends.
                if (registrar)
                    TdmPrincipal::ExecuteSql(QStringLiteral("SET log_statement = 'all'"));
                // The delay is on only around the measured call: rtt*500 us each way, so RTT 5
                // gives 2500 us per direction.
                rele.definirAtrasoUs(rtt * 500);
                const qint64 antes = rele.idasEVoltas();
                QElapsedTimer t;
                t.start();
                trabalho();
                tempos.push_back(t.nsecsElapsed() / 1e6);
                // The count is the difference across this call only. idas keeps the last
                // repetition's count, not a sum.
                idas = rele.idasEVoltas() - antes;
                // The delay goes back to zero before the closing SET and the fixture's teardown,
                // so neither is slowed.
                rele.definirAtrasoUs(0);
                if (registrar)
                    TdmPrincipal::ExecuteSql(QStringLiteral("SET log_statement = 'none'"));
            }
            // Prints the median of the repetitions, tempos[size/2]: the middle one of 3, or the
            // larger of 2.
            std::sort(tempos.begin(), tempos.end());
            std::printf("%-52s %6d %12lld %10.1f\n", passo.nome, rtt, static_cast<long long>(idas),
                        tempos[tempos.size() / 2]);
            std::fflush(stdout);
        }
    }
    return 0;
}
