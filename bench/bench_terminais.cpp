// Many terminals on one PostgreSQL server: N threads, each with its own
// connection, play a scan mix for a fixed time on a generated warehouse
// (lookups of products, addresses and stock; moves between addresses and
// from the waiting area), all on the same few popular products and
// addresses so that they meet on the same rows. Prints throughput, p50/p99
// per operation under load, retries and refusals, then checks that stock
// was conserved: for every place touched, the stock before plus the
// recorded movements equals the stock after, and no move the rules refuse
// left a negative row. Exits 1 when the check fails.
//
// With --queda-primario it starts its own primary and synchronous standby
// (PostgreSQL's programs, as root through the user postgres), lists both in
// the terminals' connection, stops the primary at once halfway through,
// promotes the standby --promover-apos ms later, and checks besides that
// every move a terminal was told is saved is there once, and nothing it was
// told is not saved is there; it prints the time from the promotion to each
// terminal's first save.
//
//   COLETOR_TEST_PG="host=... user=... dbname=..." bench_terminais
//       [--terminais 20] [--segundos 20] [--populares 20]
//       [--produtos N] [--enderecos N] [--estoque N]
//   bench_terminais --queda-primario [--promover-apos 1000] [...]
#include "bancoteste.h"
#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "gerador.h"
#include "movimentacao.h"
#include "produto.h"
#include "servidorpgteste.h"
#include "transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

enum TOp { opProduto, opEndereco, opEstoqueEndereco, opEstoqueProduto, opMoverEndereco, opMoverEspera, opTotal };

const char *const NomesOp[opTotal] = {"PegarProduto (EAN)",         "PegarEndereco",
                                      "Consulta de estoque (end.)", "Consulta de estoque (prod.)",
                                      "Movimento entre endereços",  "Movimento da espera"};

// Out of 100 scans.
const int PesosOp[opTotal] = {30, 20, 15, 10, 15, 10};

struct TLugar
{
    int endereco; // 0: the waiting area
    int lote;
    bool operator<(const TLugar &o) const { return std::pair(endereco, lote) < std::pair(o.endereco, o.lote); }
};

struct TPopulares
{
    QStringList eans;
    QStringList enderecos;    // names
    QList<int> codigos;       // the same addresses' codes
    std::vector<TLugar> guardados; // stored stock rows at those addresses
    QList<int> lotesEspera;
};

struct TContagem
{
    std::vector<double> us[opTotal];
    qint64 movimentos = 0; // moves committed
    qint64 retentativas = 0;
    qint64 recusas = 0;
    qint64 erros = 0;
    QString primeiroErro;
    // Failover: the moves, by the text that names each, the terminal was
    // told are saved, and those whose outcome it could not be told.
    std::set<QString> confirmados;
    std::set<QString> incertos;
    qint64 repeticoes = 0; // saves repeated after "not saved"
    qint64 primeiraAposPromocaoUs = -1;
};

using TRelogio = std::chrono::steady_clock;
// When the standby was told to take over; max while it was not.
std::atomic<TRelogio::rep> g_promocao{std::numeric_limits<TRelogio::rep>::max()};

QStringList coluna(const QString &sql)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(sql);
    QStringList r;
    for (const QVariantList &l : p.linhas())
        r << l.first().toString();
    return r;
}

QString lista(const QList<int> &v)
{
    QStringList t;
    for (int x : v)
        t << QString::number(x);
    return t.join(QLatin1Char(','));
}

// Stock of the popular places: stored rows at the popular addresses, and
// the popular lots in the waiting area.
std::map<TLugar, qint64> estoqueAtual(const TPopulares &p)
{
    std::map<TLugar, qint64> r;
    const TDataPacket g = TdmPrincipal::GetDataSet(
        QStringLiteral("select cdEndereco, cdLote, qtLote from tbEstoqueProducao where cdEndereco in (%1)")
            .arg(lista(p.codigos)));
    for (int i = 0; i < g.quantidade(); ++i)
        r[{int(g.inteiro(i, u"cdEndereco")), int(g.inteiro(i, u"cdLote"))}] = g.inteiro(i, u"qtLote");
    const TDataPacket e = TdmPrincipal::GetDataSet(
        QStringLiteral("select cdLote, qtLote from tbEstoqueEspera where cdLote in (%1)").arg(lista(p.lotesEspera)));
    for (int i = 0; i < e.quantidade(); ++i)
        r[{0, int(e.inteiro(i, u"cdLote"))}] = e.inteiro(i, u"qtLote");
    return r;
}

// A move in its own transaction, retried on deadlock or serialization
// failure as the program does; refused when the origin would go negative.
void mover(TContagem &c, const TLugar &origem, int destino, int quantidade, int usuario, const QString &nome)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            TTransacao t(TTransacao::Tipo::Propria);
            TMovimentacao m;
            m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
            m.setCodigoLote(origem.lote);
            m.EstoqueOrigem().setCodigo(origem.endereco == 0 ? TEstoqueTipo::Espera : TEstoqueTipo::Producao);
            m.setCodigoEnderecoOrigem(origem.endereco);
            m.EstoqueDestino().setCodigo(TEstoqueTipo::Producao);
            m.setCodigoEnderecoDestino(destino);
            m.setQtdMovimentada(quantidade);
            m.setCodigoUsuario(usuario);
            m.setOrigem(nome);
            m.Salvar();
            // What the movement screen checks before moving, checked here
            // after the write so that a concurrent move cannot slip past.
            if (m.QtdFinalOrigem() < 0)
                throw EColetor(QStringLiteral("Quantidade indisponível para movimentação!"));
            t.confirmar();
            ++c.movimentos;
            return;
        } catch (const EBancoDados &e) {
            if (!e.repetivel() || tentativa >= 3)
                throw;
            ++c.retentativas;
            QThread::msleep(50 * tentativa);
        }
    }
}

void terminal(int numero, const TConfigConexao &config, const TPopulares &p, int segundos,
              std::atomic<int> &prontos, std::atomic<bool> &comecar, TContagem &c)
{
    TdmPrincipal sessao(QStringLiteral("terminal%1").arg(numero));
    try {
        sessao.conectar(config);
    } catch (const EColetor &e) {
        c.primeiroErro = e.mensagem();
        ++c.erros;
        ++prontos;
        return;
    }
    TUsarSessao usar(sessao);
    QRandomGenerator rng(0x5eed + numero);
    ++prontos;
    while (!comecar)
        QThread::msleep(1);
    QElapsedTimer relogio;
    relogio.start();
    const qint64 fim = qint64(segundos) * 1000;
    int sequencia = 0;
    // As an operator: a move the terminal says was not saved is scanned
    // again; one it cannot tell about is left for the check at the end.
    auto moverComoOperador = [&](const TLugar &origem, int destino, int quantidade) {
        const QString nome = QStringLiteral("t%1#%2").arg(numero).arg(++sequencia);
        for (;;) {
            try {
                mover(c, origem, destino, quantidade, 1 + numero % 3, nome);
                c.confirmados.insert(nome);
                const TRelogio::rep agora = TRelogio::now().time_since_epoch().count();
                const TRelogio::rep promocao = g_promocao;
                if (c.primeiraAposPromocaoUs < 0 && agora > promocao)
                    c.primeiraAposPromocaoUs =
                        std::chrono::duration_cast<std::chrono::microseconds>(TRelogio::duration(agora - promocao)).count();
                return;
            } catch (const EColetor &e) {
                if (e.mensagem() == MsgConexaoPerdidaIncerta) {
                    c.incertos.insert(nome);
                    throw;
                }
                if (e.mensagem() != MsgConexaoPerdida || relogio.elapsed() >= fim)
                    throw;
                ++c.repeticoes;
                QThread::msleep(50);
            }
        }
    };
    while (relogio.elapsed() < fim) {
        int sorteio = rng.bounded(100);
        int op = 0;
        while (sorteio >= PesosOp[op])
            sorteio -= PesosOp[op++];
        QElapsedTimer t;
        t.start();
        try {
            switch (op) {
            case opProduto:
                TProduto::PegarProduto(p.eans[rng.bounded(p.eans.size())]);
                break;
            case opEndereco:
                TEndereco::PegarEndereco(0, p.enderecos[rng.bounded(p.enderecos.size())]);
                break;
            case opEstoqueEndereco:
                TEstoqueProducao::PegarEstoqueConsultaColetor(p.enderecos[rng.bounded(p.enderecos.size())], QString());
                break;
            case opEstoqueProduto:
                TEstoqueProducao::PegarEstoqueConsultaColetor(QString(), p.eans[rng.bounded(p.eans.size())]);
                break;
            case opMoverEndereco: {
                const TLugar &origem = p.guardados[rng.bounded(int(p.guardados.size()))];
                int destino = p.codigos[rng.bounded(p.codigos.size())];
                if (destino == origem.endereco)
                    destino = p.codigos[(p.codigos.indexOf(destino) + 1) % p.codigos.size()];
                moverComoOperador(origem, destino, 1 + rng.bounded(3));
                break;
            }
            case opMoverEspera:
                moverComoOperador({0, p.lotesEspera[rng.bounded(p.lotesEspera.size())]},
                                  p.codigos[rng.bounded(p.codigos.size())], 1 + rng.bounded(5));
                break;
            }
        } catch (const EBancoDados &e) {
            if (c.primeiroErro.isEmpty())
                c.primeiroErro = e.mensagem();
            ++c.erros;
            continue;
        } catch (const EColetor &e) {
            // A save cut by the server's loss, not refused by a rule.
            if (e.mensagem() == MsgConexaoPerdida || e.mensagem() == MsgConexaoPerdidaIncerta) {
                if (c.primeiroErro.isEmpty())
                    c.primeiroErro = e.mensagem();
                ++c.erros;
                continue;
            }
            ++c.recusas; // the origin did not hold the quantity
        }
        c.us[op].push_back(t.nsecsElapsed() / 1000.0);
    }
}

double percentil(std::vector<double> &v, int p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * p / 100)];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int terminais = 20;
    int segundos = 20;
    int populares = 20;
    bool queda = false;
    int promoverApos = 1000;
    TTamanhoArmazem tamanho{10000, 20000, 100000};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--queda-primario")) {
            queda = true;
            continue;
        }
        if (i + 1 >= args.size())
            break;
        const int v = args[i + 1].toInt();
        if (args[i] == QLatin1String("--terminais"))
            terminais = std::max(1, v);
        else if (args[i] == QLatin1String("--segundos"))
            segundos = std::max(1, v);
        else if (args[i] == QLatin1String("--populares"))
            populares = std::max(2, v);
        else if (args[i] == QLatin1String("--produtos"))
            tamanho.produtos = v;
        else if (args[i] == QLatin1String("--enderecos"))
            tamanho.enderecos = v;
        else if (args[i] == QLatin1String("--estoque"))
            tamanho.estoque = v;
        else if (args[i] == QLatin1String("--promover-apos"))
            promoverApos = std::max(0, v);
        ++i;
    }
    if (!queda && qEnvironmentVariable("COLETOR_TEST_PG").isEmpty()) {
        std::fprintf(stderr, "bench_terminais: defina COLETOR_TEST_PG (uma conexão libpq ao PostgreSQL)\n");
        return 2;
    }
    try {
        // Failover: a primary and its synchronous standby of our own, both
        // in the terminals' connection.
        TServidorPgTeste servidores;
        std::unique_ptr<TBancoTeste> bancoProprio;
        if (queda) {
            const QString motivo = servidores.iniciar(true);
            if (!motivo.isEmpty()) {
                std::fprintf(stderr, "bench_terminais: %s\n", qPrintable(motivo));
                return 2;
            }
            bancoProprio = std::make_unique<TBancoTeste>(servidores.config());
        } else {
            bancoProprio = std::make_unique<TBancoTeste>(TMotor::PostgreSQL, true);
        }
        TBancoTeste &banco = *bancoProprio;
        std::printf("gerando %d produtos, %d endereços, %d linhas de estoque...\n", tamanho.produtos,
                    tamanho.enderecos, tamanho.estoque);
        std::fflush(stdout);
        const TArmazemGerado g = GerarArmazemGrande(banco.sessao(), tamanho);
        std::printf("gerado em %.1f s\n", g.milissegundos / 1000.0);

        // The popular rows: pallet addresses holding stock, their lots'
        // products, and waiting-area lots.
        TPopulares p;
        const TDataPacket enderecos = TdmPrincipal::GetDataSet(QStringLiteral(
            "select e.cdEndereco, e.nmEndereco from tbEndereco e where e.cdEnderecoTipo = 2 and e.Status = 0 "
            "and exists (select 1 from tbEstoqueProducao x where x.cdEndereco = e.cdEndereco) "
            "order by e.cdEndereco"));
        for (int i = 0; i < std::min(populares, enderecos.quantidade()); ++i) {
            p.codigos << int(enderecos.inteiro(i, u"cdEndereco"));
            p.enderecos << enderecos.texto(i, u"nmEndereco");
        }
        const TDataPacket guardados = TdmPrincipal::GetDataSet(
            QStringLiteral("select cdEndereco, cdLote from tbEstoqueProducao where cdEndereco in (%1)").arg(lista(p.codigos)));
        for (int i = 0; i < guardados.quantidade(); ++i)
            p.guardados.push_back({int(guardados.inteiro(i, u"cdEndereco")), int(guardados.inteiro(i, u"cdLote"))});
        for (const QString &l : coluna(QStringLiteral("select cdLote from tbEstoqueEspera order by cdLote")).mid(0, populares))
            p.lotesEspera << l.toInt();
        QList<int> lotes = p.lotesEspera;
        for (const TLugar &l : p.guardados)
            lotes << l.lote;
        p.eans = coluna(QStringLiteral("select x.nmEAN from tbProdutoEAN x inner join tbLote l on l.cdProduto = x.cdProduto "
                                       "where l.cdLote in (%1)").arg(lista(lotes)));
        if (p.codigos.size() < 2 || p.guardados.empty() || p.lotesEspera.isEmpty() || p.eans.isEmpty()) {
            std::fprintf(stderr, "bench_terminais: armazém sem dados suficientes\n");
            return 2;
        }

        const std::map<TLugar, qint64> antes = estoqueAtual(p);
        const qint64 ultimoMovimento = TdmPrincipal::ExecuteScalar(
            QStringLiteral("select max(cdMovimentacao) from tbMovimentacao"), 0).toLongLong();

        std::vector<TContagem> contagens(terminais);
        std::atomic<int> prontos{0};
        std::atomic<bool> comecar{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < terminais; ++i)
            threads.emplace_back(terminal, i + 1, banco.config(), std::cref(p), segundos, std::ref(prontos),
                                 std::ref(comecar), std::ref(contagens[i]));
        while (prontos < terminais)
            QThread::msleep(5);
        std::printf("%d terminais, %d s, %d endereços e %d lotes populares...\n", terminais, segundos,
                    int(p.codigos.size()), int(p.guardados.size() + p.lotesEspera.size()));
        std::fflush(stdout);
        comecar = true;
        double promocaoMs = 0;
        if (queda) {
            // Halfway, the primary's machine dies; someone promotes the
            // standby a little later.
            QThread::msleep(static_cast<unsigned long>(segundos) * 500);
            const bool parado = servidores.pararPrimario();
            std::printf("primário parado (immediate) aos %d s%s\n", segundos / 2, parado ? "" : ": FALHOU");
            std::fflush(stdout);
            QThread::msleep(static_cast<unsigned long>(promoverApos));
            const TRelogio::time_point antes = TRelogio::now();
            g_promocao = antes.time_since_epoch().count();
            const bool promovido = servidores.promoverReserva();
            promocaoMs = std::chrono::duration<double, std::milli>(TRelogio::now() - antes).count();
            std::printf("reserva promovido %d ms depois%s (pg_ctl promote: %.0f ms)\n", promoverApos,
                        promovido ? "" : ": FALHOU", promocaoMs);
            std::fflush(stdout);
        }
        for (std::thread &t : threads)
            t.join();

        TContagem total;
        for (TContagem &c : contagens) {
            for (int op = 0; op < opTotal; ++op)
                total.us[op].insert(total.us[op].end(), c.us[op].begin(), c.us[op].end());
            total.movimentos += c.movimentos;
            total.retentativas += c.retentativas;
            total.recusas += c.recusas;
            total.erros += c.erros;
            total.repeticoes += c.repeticoes;
            total.confirmados.insert(c.confirmados.begin(), c.confirmados.end());
            total.incertos.insert(c.incertos.begin(), c.incertos.end());
            if (total.primeiroErro.isEmpty())
                total.primeiroErro = c.primeiroErro;
        }
        qint64 operacoes = 0;
        std::printf("\n%-30s %9s %9s %10s %10s\n", "operação", "vezes", "por s", "p50 us", "p99 us");
        for (int op = 0; op < opTotal; ++op) {
            std::vector<double> &v = total.us[op];
            operacoes += qint64(v.size());
            const double p50 = percentil(v, 50);
            const double p99 = percentil(v, 99);
            std::printf("%-30s %9zu %9.0f %10.0f %10.0f\n", NomesOp[op], v.size(), double(v.size()) / segundos, p50, p99);
        }
        std::printf("\ntotal: %lld operações, %.0f por segundo; %lld movimentos gravados, %lld retentativas, "
                    "%lld recusas, %lld erros\n",
                    operacoes, double(operacoes) / segundos, total.movimentos, total.retentativas, total.recusas,
                    total.erros);
        if (!total.primeiroErro.isEmpty())
            std::printf("primeiro erro: %s\n", qPrintable(total.primeiroErro));
        if (queda) {
            std::vector<double> tempos;
            int semGravar = 0;
            std::printf("\nda promoção à primeira gravação de cada terminal (meta: menos de 2 s):\n");
            for (int i = 0; i < terminais; ++i) {
                const qint64 us = contagens[size_t(i)].primeiraAposPromocaoUs;
                if (us < 0) {
                    ++semGravar;
                    std::printf("  terminal %2d: nenhuma gravação depois da promoção\n", i + 1);
                    continue;
                }
                tempos.push_back(us / 1000.0);
                std::printf("  terminal %2d: %8.0f ms\n", i + 1, us / 1000.0);
            }
            std::sort(tempos.begin(), tempos.end());
            const double mediana = percentil(tempos, 50);
            const double maximo = tempos.empty() ? 0.0 : tempos.back();
            std::printf("mediana %.0f ms, máximo %.0f ms, %d terminais sem gravação; %lld gravações repetidas pelo "
                        "operador depois de \"não foi gravada\", %zu sem resposta certa\n",
                        mediana, maximo, semGravar,
                        total.repeticoes, total.incertos.size());
        }

        // Conservation: before + recorded movements = after, place by place.
        std::map<TLugar, qint64> esperado = antes;
        const TDataPacket movs = TdmPrincipal::GetDataSet(
            QStringLiteral("select cdLote, cdEnderecoOrigem, cdEnderecoDestino, qtMovimentada from tbMovimentacao "
                           "where cdMovimentacao > :pUltimo"),
            {ultimoMovimento});
        for (int i = 0; i < movs.quantidade(); ++i) {
            const int lote = int(movs.inteiro(i, u"cdLote"));
            const qint64 q = movs.inteiro(i, u"qtMovimentada");
            esperado[{int(movs.inteiro(i, u"cdEnderecoOrigem")), lote}] -= q;
            esperado[{int(movs.inteiro(i, u"cdEnderecoDestino")), lote}] += q;
        }
        const std::map<TLugar, qint64> depois = estoqueAtual(p);
        int falhas = 0;
        auto falhar = [&](const TLugar &l, const char *oque, qint64 a, qint64 b) {
            if (++falhas <= 10)
                std::printf("FALHA: endereço %d lote %d: %s (%lld, %lld)\n", l.endereco, l.lote, oque, a, b);
        };
        // Every move a terminal was told is saved is there once; a move it
        // could not be told about is there at most once; nothing else is.
        if (movs.quantidade() < total.movimentos
            || movs.quantidade() > total.movimentos + qint64(total.incertos.size()))
            falhar({0, 0}, "movimentos gravados diferem dos confirmados", movs.quantidade(), total.movimentos);
        const TDataPacket nomes = TdmPrincipal::GetDataSet(
            QStringLiteral("select Origem, count(*) as vezes from tbMovimentacao where cdMovimentacao > :pUltimo "
                           "group by Origem"),
            {ultimoMovimento});
        std::map<QString, qint64> vezes;
        for (int i = 0; i < nomes.quantidade(); ++i)
            vezes[nomes.texto(i, u"Origem")] = nomes.inteiro(i, u"vezes");
        qint64 perdidos = 0, dobrados = 0, semAviso = 0, incertosGravados = 0;
        for (const QString &nome : total.confirmados) {
            const auto v = vezes.find(nome);
            const qint64 n = v == vezes.end() ? 0 : v->second;
            perdidos += n == 0 ? 1 : 0;
            dobrados += n > 1 ? 1 : 0;
        }
        for (const auto &[nome, n] : vezes) {
            const bool incerto = total.incertos.count(nome) > 0;
            if (incerto) {
                incertosGravados += 1;
                dobrados += n > 1 ? 1 : 0;
            } else if (total.confirmados.count(nome) == 0) {
                semAviso += 1; // the terminal was told it was not saved
            }
        }
        std::printf("passos confirmados: %zu; perdidos %lld, gravados duas vezes %lld, gravados depois de \"não foi "
                    "gravada\" %lld; sem resposta certa %zu (%lld gravados)\n",
                    total.confirmados.size(), perdidos, dobrados, semAviso, total.incertos.size(), incertosGravados);
        if (perdidos > 0)
            falhar({0, 0}, "passos confirmados que não estão gravados", perdidos, 0);
        if (dobrados > 0)
            falhar({0, 0}, "passos gravados duas vezes", dobrados, 0);
        if (semAviso > 0)
            falhar({0, 0}, "passos gravados que o terminal disse não gravados", semAviso, 0);
        std::map<TLugar, qint64> todos = esperado;
        todos.insert(depois.begin(), depois.end());
        for (const auto &[lugar, x] : todos) {
            const auto e = esperado.find(lugar);
            const auto d = depois.find(lugar);
            const qint64 qe = e == esperado.end() ? 0 : e->second;
            const qint64 qd = d == depois.end() ? 0 : d->second;
            if (qe != qd)
                falhar(lugar, "antes + movimentos <> depois", qe, qd);
            const auto a = antes.find(lugar);
            if (qd < 0 && (a == antes.end() || a->second >= 0))
                falhar(lugar, "linha negativa criada por um movimento", a == antes.end() ? 0 : a->second, qd);
        }
        std::printf("conservação do estoque: %s (%zu lugares, %d movimentos)\n",
                    falhas == 0 ? "ok" : "FALHOU", todos.size(), movs.quantidade());
        return falhas == 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_terminais: %s\n", e.what());
        return 2;
    }
}
