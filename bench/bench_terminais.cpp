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
//   COLETOR_TEST_PG="host=... user=... dbname=..." bench_terminais
//       [--terminais 20] [--segundos 20] [--populares 20]
//       [--produtos N] [--enderecos N] [--estoque N]
#include "bancoteste.h"
#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "gerador.h"
#include "movimentacao.h"
#include "produto.h"
#include "transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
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
};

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
void mover(TContagem &c, const TLugar &origem, int destino, int quantidade, int usuario)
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
                mover(c, origem, destino, 1 + rng.bounded(3), 1 + numero % 3);
                break;
            }
            case opMoverEspera:
                mover(c, {0, p.lotesEspera[rng.bounded(p.lotesEspera.size())]},
                      p.codigos[rng.bounded(p.codigos.size())], 1 + rng.bounded(5), 1 + numero % 3);
                break;
            }
        } catch (const EBancoDados &e) {
            if (c.primeiroErro.isEmpty())
                c.primeiroErro = e.mensagem();
            ++c.erros;
            continue;
        } catch (const EColetor &) {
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
    TTamanhoArmazem tamanho{10000, 20000, 100000};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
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
    }
    if (qEnvironmentVariable("COLETOR_TEST_PG").isEmpty()) {
        std::fprintf(stderr, "bench_terminais: defina COLETOR_TEST_PG (uma conexão libpq ao PostgreSQL)\n");
        return 2;
    }
    try {
        TBancoTeste banco(TMotor::PostgreSQL, true);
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
        if (movs.quantidade() != total.movimentos)
            falhar({0, 0}, "movimentos gravados diferem dos confirmados", movs.quantidade(), total.movimentos);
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
