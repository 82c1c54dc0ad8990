// The lookups every scan pays, on a large generated warehouse, against the
// engine's floor (one indexed point select on the same connection). Prints
// the median and the 99th percentile of each, and their ratio to the floor.
//
//   bench_catalogo [--produtos N] [--enderecos N] [--estoque N] [--vezes N]
//
// Runs on SQLite, and on PostgreSQL too when COLETOR_TEST_PG is set.
#include "bancoteste.h"
#include "comando.h"
#include "endereco.h"
#include "estoque.h"
#include "gerador.h"
#include "lote.h"
#include "movimentacao.h"
#include "produto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
class TdmPiso : public TdmBase
{
public:
    using TdmBase::TdmBase;
    TComando qryPiso{this, QStringLiteral("select nmProduto from tbProduto where cdProduto = :pCdProduto"),
                     {{QStringLiteral("nmProduto"), TTipoCampo::Texto}}};
};

struct TMedida
{
    double mediana = 0;
    double p99 = 0;
};

TMedida medir(int vezes, const std::function<void(int)> &f)
{
    std::vector<double> us;
    us.reserve(vezes);
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        f(i);
        us.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

QStringList coluna(const QString &sql)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(sql);
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i)
        r.append(p.texto(i, p.campos().first().nome));
    return r;
}

void rodar(const char *motor, const TTamanhoArmazem &tamanho, int vezes)
{
    qputenv("COLETOR_TEST_MOTOR", motor);
    TBancoTeste banco;
    std::printf("\n%s: gerando %d produtos, %d endereços, %d linhas de estoque...\n", motor, tamanho.produtos,
                tamanho.enderecos, tamanho.estoque);
    std::fflush(stdout);
    const TArmazemGerado g = GerarArmazemGrande(banco.sessao(), tamanho);
    std::printf("gerado em %.1f s\n", g.milissegundos / 1000.0);

    auto *rng = QRandomGenerator::global();
    const QStringList eans = coluna(QStringLiteral("select nmEAN from tbProdutoEAN"));
    const QStringList enderecos = coluna(QStringLiteral("select e.nmEndereco from tbEndereco e where exists "
                                                        "(select 1 from tbEstoqueProducao p where p.cdEndereco = e.cdEndereco)"));
    const TDataPacket lotes = TdmPrincipal::GetDataSet(QStringLiteral("select nmLote, cdProduto from tbLote"));
    const TDataPacket estoque = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdEndereco, cdLote from tbEstoqueProducao where qtLote > 10"));
    if (eans.isEmpty() || enderecos.isEmpty() || lotes.vazio() || estoque.quantidade() < 2) {
        std::printf("armazém sem dados suficientes\n");
        return;
    }
    auto &piso = dmPrincipal->modulo<TdmPiso>().qryPiso;
    const qint64 primeiro = g.primeiroProduto;

    struct TLinha
    {
        const char *nome;
        TMedida m;
    };
    std::vector<TLinha> linhas;
    const TMedida mPiso = medir(vezes, [&](int) {
        piso.param(QStringLiteral("pCdProduto"), primeiro + rng->bounded(g.produtos)).abrir();
    });
    linhas.push_back({"piso (select por chave)", mPiso});
    linhas.push_back({"PegarProduto (EAN)", medir(vezes, [&](int) {
                          TProduto::PegarProduto(eans[rng->bounded(eans.size())]);
                      })});
    linhas.push_back({"PegarEndereco", medir(vezes, [&](int) {
                          TEndereco::PegarEndereco(0, enderecos[rng->bounded(enderecos.size())]);
                      })});
    linhas.push_back({"TLote.PegarLote (número)", medir(vezes, [&](int) {
                          const int i = rng->bounded(lotes.quantidade());
                          TLote::PegarLote(lotes.texto(i, u"nmLote"), lotes.inteiro(i, u"cdProduto"));
                      })});
    linhas.push_back({"PegarEstoqueConsultaColetor", medir(vezes, [&](int) {
                          TEstoqueProducao::PegarEstoqueConsultaColetor(enderecos[rng->bounded(enderecos.size())], QString());
                      })});
    linhas.push_back({"TMovimentacao.Salvar", medir(vezes, [&](int i) {
                          const int r = rng->bounded(estoque.quantidade());
                          TMovimentacao m;
                          m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
                          m.setCodigoLote(static_cast<int>(estoque.inteiro(r, u"cdLote")));
                          m.EstoqueOrigem().setCodigo(TEstoqueTipo::Producao);
                          m.setCodigoEnderecoOrigem(static_cast<int>(estoque.inteiro(r, u"cdEndereco")));
                          m.EstoqueDestino().setCodigo(TEstoqueTipo::Producao);
                          m.setCodigoEnderecoDestino(static_cast<int>(estoque.inteiro((r + 1) % estoque.quantidade(), u"cdEndereco")));
                          m.setQtdMovimentada(1);
                          m.setCodigoUsuario(1 + i % 3);
                          m.Salvar();
                      })});

    std::printf("%-30s %12s %12s %10s %10s\n", "operação", "mediana us", "p99 us", "x piso", "p99 x piso");
    for (const TLinha &l : linhas)
        std::printf("%-30s %12.1f %12.1f %10.1f %10.1f\n", l.nome, l.m.mediana, l.m.p99, l.m.mediana / mPiso.mediana,
                    l.m.p99 / mPiso.p99);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TTamanhoArmazem tamanho;
    int vezes = 2000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const int v = args[i + 1].toInt();
        if (args[i] == QLatin1String("--produtos"))
            tamanho.produtos = v;
        else if (args[i] == QLatin1String("--enderecos"))
            tamanho.enderecos = v;
        else if (args[i] == QLatin1String("--estoque"))
            tamanho.estoque = v;
        else if (args[i] == QLatin1String("--vezes"))
            vezes = v;
    }
    try {
        rodar("sqlite", tamanho, vezes);
        if (!qEnvironmentVariable("COLETOR_TEST_PG").isEmpty())
            rodar("postgresql", tamanho, vezes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_catalogo: %s\n", e.what());
        return 1;
    }
    return 0;
}
