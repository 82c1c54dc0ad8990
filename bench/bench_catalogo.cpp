// The lookups every scan pays and the movement, on a large generated
// warehouse, against the engine's floors measured in the same run: a read
// floor (one indexed point select) and a write floor (a transaction of one
// update), each sampled between the operations' samples so that all see the
// same machine state. Lookups are compared with the read floor, the
// movement with the write floor. Prints one table with every engine.
//
//   bench_catalogo [--produtos N] [--enderecos N] [--estoque N] [--vezes N]
//                  [--motor sqlite|postgresql] [--cache KiB] [--mmap bytes]
//
// Runs on SQLite, and on PostgreSQL too when COLETOR_TEST_PG is set.
// --cache and --mmap replace the connection's SQLite page cache and
// memory-map sizes, to compare settings.
//
// On SQLite the lookups' statements also run straight on the connection's
// sqlite3 handle ("motor:" rows, against a floor read the same way): what
// the engine itself costs, without the driver, the packet and the objects.
#include "bancoteste.h"
#include "comando.h"
#include "dialeto.h"
#include "endereco.h"
#include "estoque.h"
#include "gerador.h"
#include "lote.h"
#include "movimentacao.h"
#include "produto.h"
#include "transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
class TdmPiso : public TdmBase
{
public:
    using TdmBase::TdmBase;
    // Read floor: one point select on the product key that returns a single text column. Every
    // lookup row's ratio is divided by this operation's median and p99.
    TComando qryLeitura{this, QStringLiteral("select nmProduto from tbProduto where cdProduto = :pCdProduto"),
                        {{QStringLiteral("nmProduto"), TTipoCampo::Texto}}};
    // Write floor: an update that sets Peso to itself, so a row is written without changing any
    // data and the table stays the same across thousands of samples. The operation in rodar wraps
    // it in its own transaction.
    TComando qryEscrita{this, QStringLiteral("update tbProduto set Peso = Peso where cdProduto = :pCdProduto")};
};

// One statement of a statement set, prepared from the same text on the raw
// sqlite3 handle; parameters bound by name, every column of every row read.
class TSoMotor
{
public:
    // Prepares the text as Dialeto::prepararSql gives it for SQLite, so a "motor:" row runs the
    // same SQL as the driver path. SQLITE_PREPARE_PERSISTENT marks the statement for long reuse. A
    // failed prepare throws EColetor with the engine's message, which ends the run.
    TSoMotor(sqlite3 *banco, const TComando &comando)
    {
        const QByteArray sql = Dialeto::prepararSql(TMotor::SQLite, comando.sql()).toUtf8();
        if (sqlite3_prepare_v3(banco, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
            != SQLITE_OK)
            throw EColetor(QString::fromUtf8(sqlite3_errmsg(banco)));
    }
    // Finalizes the one statement this object owns. Copying is deleted because two copies would
    // finalize the same handle twice.
    ~TSoMotor() { sqlite3_finalize(m_stmt); }
    TSoMotor(const TSoMotor &) = delete;
    TSoMotor &operator=(const TSoMotor &) = delete;

    // Binds by name with the colon prepended, so callers pass "pCdProduto" for ":pCdProduto". An
    // unknown name gives index 0 and throws rather than leaving the parameter unbound. QString
    // values are bound as text with SQLITE_TRANSIENT, so SQLite copies the bytes before the local
    // QByteArray is destroyed. Any other type goes through toLongLong. Returns *this so calls
    // chain.
    TSoMotor &param(const char *nome, const QVariant &valor)
    {
        const int i = sqlite3_bind_parameter_index(m_stmt, (QByteArray(":") + nome).constData());
        if (i == 0)
            throw EColetor(QStringLiteral("Parâmetro %1 não existe no comando.").arg(QLatin1String(nome)));
        if (valor.metaType().id() == QMetaType::QString) {
            const QByteArray t = valor.toString().toUtf8();
            sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(m_stmt, i, valor.toLongLong());
        }
        return *this;
    }

    // Steps to the end and reads each column with the accessor that matches its storage type, so
    // the engine does the value work a driver read would. Returns the row count.
    int abrir()
    {
        int linhas = 0;
        int r;
        while ((r = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < sqlite3_column_count(m_stmt); ++c) {
                if (sqlite3_column_type(m_stmt, c) == SQLITE_TEXT)
                    sqlite3_column_text(m_stmt, c);
                else
                    sqlite3_column_int64(m_stmt, c);
            }
        }
        // Resets before checking the result, so the statement can be stepped again on the next
        // sample even after an error. Bindings survive the reset and are overwritten by the next
        // param calls.
        sqlite3_reset(m_stmt);
        if (r != SQLITE_DONE)
            throw EColetor(QStringLiteral("sqlite3_step: %1").arg(r));
        return linhas;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

struct TMedida
{
    double mediana = 0;
    double p99 = 0;
};

// Sorts its own copy of the samples. The median is the element at size/2 (the upper middle for an
// even count). p99 is the element at size*99/100, capped at size-1. With 2000 samples that is
// index 1000 and index 1980. With 10 samples p99 is index 9, the maximum.
TMedida medida(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

// Runs a query and returns its first column as text, one entry per row. The lookups draw their
// random keys from these lists.
QStringList coluna(const QString &sql)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(sql);
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i)
        r.append(p.texto(i, p.campos().first().nome));
    return r;
}

// Selects which floor an operation is divided by. Motor is the read floor taken on the raw handle
// and exists only on SQLite.
enum class TPiso { Leitura, Escrita, Motor };

struct TOperacao
{
    const char *nome;
    TPiso piso; // the floor it is compared with
    // Receives the round index, counting from 0 in both warm-up and measured rounds.
    std::function<void(int)> rodar;
    // Holds one wall-clock sample per measured round, in microseconds.
    std::vector<double> us;
};

struct TLinha
{
    QString nome;
    bool escrita = false;
    TMedida m;
    // The operation's median divided by its floor's median, so each floor row itself prints 1.0.
    double razaoMediana = 0;
    double razaoP99 = 0;
};

struct TOpcoes
{
    TTamanhoArmazem tamanho;
    int vezes = 2000;
    // 0 leaves the page cache as the connection set it; any positive value is applied in KiB.
    int cacheKiB = 0;
    // -1 leaves the memory-map size unchanged. 0 is applied as given.
    qint64 mmap = -1;
};

std::vector<TLinha> rodar(const char *motor, const TOpcoes &o)
{
    // Selects the engine through the environment before TBancoTeste is constructed. Each call sets
    // it again, so the order in which main calls rodar does not matter.
    qputenv("COLETOR_TEST_MOTOR", motor);
    TBancoTeste banco;
    if (qstrcmp(motor, "sqlite") == 0) {
        if (o.cacheKiB > 0)
            TdmPrincipal::ExecuteSql(QStringLiteral("PRAGMA cache_size = -%1").arg(o.cacheKiB));
        if (o.mmap >= 0)
            TdmPrincipal::ExecuteSql(QStringLiteral("PRAGMA mmap_size = %1").arg(o.mmap));
    }
    std::printf("%s: gerando %d produtos, %d endereços, %d linhas de estoque...\n", motor, o.tamanho.produtos,
                o.tamanho.enderecos, o.tamanho.estoque);
    std::fflush(stdout);
    const TArmazemGerado g = GerarArmazemGrande(banco.sessao(), o.tamanho);
    std::printf("gerado em %.1f s\n", g.milissegundos / 1000.0);

    auto *rng = QRandomGenerator::global();
    const QStringList eans = coluna(QStringLiteral("select nmEAN from tbProdutoEAN"));
    // Keeps only addresses that hold production stock, so the address stock query always finds
    // rows.
    const QStringList enderecos = coluna(QStringLiteral("select e.nmEndereco from tbEndereco e where exists "
                                                        "(select 1 from tbEstoqueProducao p where p.cdEndereco = e.cdEndereco)"));
    const TDataPacket lotes = TdmPrincipal::GetDataSet(QStringLiteral("select nmLote, cdProduto from tbLote"));
    // Only stock lines holding more than 10 units can be the origin of the movement operation.
    const TDataPacket estoque = TdmPrincipal::GetDataSet(QStringLiteral(
        "select cdEndereco, cdLote from tbEstoqueProducao where qtLote > 10"));
    // At least two stock lines are required because the movement's destination is the address of
    // the next line. An empty result yields no rows, and imprimir skips an engine whose first list
    // is empty.
    if (eans.isEmpty() || enderecos.isEmpty() || lotes.vazio() || estoque.quantidade() < 2) {
        std::printf("armazém sem dados suficientes\n");
        return {};
    }
    auto &piso = dmPrincipal->modulo<TdmPiso>();
    const qint64 primeiro = g.primeiroProduto;
    // Draws product codes uniformly from primeiro up to primeiro + produtos - 1.
    auto produto = [&] { return primeiro + rng->bounded(g.produtos); };

    std::vector<TOperacao> ops;
    // Both floors are pushed first because pisoDe takes the first operation of each floor type.
    // Any Leitura or Escrita operation placed before them would become the floor.
    ops.push_back({"piso de leitura (select por chave)", TPiso::Leitura, [&](int) {
                       piso.qryLeitura.param(QStringLiteral("pCdProduto"), produto()).abrir();
                   }});
    ops.push_back({"piso de escrita (um update)", TPiso::Escrita, [&](int) {
                       // The whole transaction is inside the sample, so the write floor pays begin
                       // and commit around its single update.
                       EmTransacaoPropria([&] { piso.qryEscrita.param(QStringLiteral("pCdProduto"), produto()).executar(); });
                   }});
    ops.push_back({"PegarProduto (EAN)", TPiso::Leitura, [&](int) {
                       TProduto::PegarProduto(eans[rng->bounded(eans.size())]);
                   }});
    ops.push_back({"PegarProduto (código)", TPiso::Leitura, [&](int) {
                       TProduto::PegarProduto(QString::number(produto()));
                   }});
    ops.push_back({"PegarEndereco", TPiso::Leitura, [&](int) {
                       TEndereco::PegarEndereco(0, enderecos[rng->bounded(enderecos.size())]);
                   }});
    ops.push_back({"TLote.PegarLote (número)", TPiso::Leitura, [&](int) {
                       const int i = rng->bounded(lotes.quantidade());
                       TLote::PegarLote(lotes.texto(i, u"nmLote"), lotes.inteiro(i, u"cdProduto"));
                   }});
    ops.push_back({"Consulta de estoque (endereço)", TPiso::Leitura, [&](int) {
                       TEstoqueProducao::PegarEstoqueConsultaColetor(enderecos[rng->bounded(enderecos.size())], QString());
                   }});
    ops.push_back({"Consulta de estoque (produto)", TPiso::Leitura, [&](int) {
                       TEstoqueProducao::PegarEstoqueConsultaColetor(QString(), eans[rng->bounded(eans.size())]);
                   }});
    // Transfers one unit from a random stock line's address to the address of the following line,
    // wrapping from the last line to the first. The user code cycles 1, 2, 3 with the round index,
    // so round 7 uses user 2.
    ops.push_back({"TMovimentacao.Salvar", TPiso::Escrita, [&](int i) {
                       const int r = rng->bounded(estoque.quantidade());
                       TMovimentacao m;
                       m.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
                       m.setCodigoLote(static_cast<int>(estoque.inteiro(r, u"cdLote")));
                       m.EstoqueOrigem().setCodigo(TEstoqueTipo::Producao);
                       m.setCodigoEnderecoOrigem(static_cast<int>(estoque.inteiro(r, u"cdEndereco")));
                       m.EstoqueDestino().setCodigo(TEstoqueTipo::Producao);
                       m.setCodigoEnderecoDestino(
                           static_cast<int>(estoque.inteiro((r + 1) % estoque.quantidade(), u"cdEndereco")));
                       m.setQtdMovimentada(1);
                       m.setCodigoUsuario(1 + i % 3);
                       m.Salvar();
                   }});

    // The engine alone: the same statement texts on the raw handle.
    std::vector<std::unique_ptr<TSoMotor>> soMotor;
    // The raw-handle rows exist only on SQLite. PostgreSQL's list therefore ends after the
    // movement, and the rows still align by index in imprimir.
    if (qstrcmp(motor, "sqlite") == 0) {
        const QVariant h = banco.sessao().banco().driver()->handle();
        // The driver's handle() wraps a sqlite3 pointer in a QVariant. constData points at that
        // pointer, hence the double indirection.
        sqlite3 *bruto = *static_cast<sqlite3 *const *>(h.constData());
        // Each TSoMotor lives in a unique_ptr, so the references handed out stay valid as the
        // vector grows. The lambdas capture them by reference, and soMotor outlives every round.
        auto preparar = [&](const TComando &c) -> TSoMotor & {
            soMotor.push_back(std::make_unique<TSoMotor>(bruto, c));
            return *soMotor.back();
        };
        // Prepared and pushed first among the Motor operations, so pisoDe(TPiso::Motor) picks this
        // raw read floor.
        TSoMotor &mPiso = preparar(piso.qryLeitura);
        TSoMotor &mEan = preparar(dmPrincipal->modulo<TdmProduto>().qryPegarProdutoEAN);
        TSoMotor &mCodigo = preparar(dmPrincipal->modulo<TdmProduto>().qryPegarProdutoCodigo);
        TSoMotor &mEndereco = preparar(dmPrincipal->modulo<TdmEndereco>().qryPegarEnderecoPorNome);
        TSoMotor &mLote = preparar(dmPrincipal->modulo<TdmLote>().qryPegarLoteNome);
        TSoMotor &mEstEndereco = preparar(dmPrincipal->modulo<TdmEstoqueProducao>().QryEstoqueConsultaEndereco);
        TSoMotor &mEstProduto = preparar(dmPrincipal->modulo<TdmEstoqueProducao>().QryEstoqueConsultaProduto);
        ops.push_back({"motor: piso (select por chave)", TPiso::Motor, [&](int) {
                           mPiso.param("pCdProduto", produto()).abrir();
                       }});
        ops.push_back({"motor: PegarProduto (EAN)", TPiso::Motor, [&](int) {
                           mEan.param("pNmEAN", eans[rng->bounded(eans.size())]).abrir();
                       }});
        ops.push_back({"motor: PegarProduto (código)", TPiso::Motor, [&](int) {
                           mCodigo.param("pCdProduto", produto()).abrir();
                       }});
        ops.push_back({"motor: PegarEndereco", TPiso::Motor, [&](int) {
                           mEndereco.param("pNmEndereco", enderecos[rng->bounded(enderecos.size())]).abrir();
                       }});
        ops.push_back({"motor: TLote.PegarLote (número)", TPiso::Motor, [&](int) {
                           const int i = rng->bounded(lotes.quantidade());
                           mLote.param("pNmLote", lotes.texto(i, u"nmLote"))
                               .param("pCdProduto", lotes.inteiro(i, u"cdProduto"))
                               .abrir();
                       }});
        ops.push_back({"motor: estoque (endereço)", TPiso::Motor, [&](int) {
                           mEstEndereco.param("pEndereco", enderecos[rng->bounded(enderecos.size())]).abrir();
                       }});
        ops.push_back({"motor: estoque (produto)", TPiso::Motor, [&](int) {
                           // As the stock query binds a scan: an EAN that is
                           // also a canonical number is tried as a code.
                           const QString ean = eans[rng->bounded(eans.size())];
                           // A canonical number binds as the code; anything else binds -1. "0789"
                           // parses to 789, but QString::number(789) gives "789", so it binds -1.
                           // "789" binds 789.
                           bool numero = false;
                           const qlonglong codigo = ean.toLongLong(&numero);
                           mEstProduto.param("pCdProduto", ean)
                               .param("pCdProdutoNumero", numero && QString::number(codigo) == ean ? codigo : -1LL)
                               .abrir();
                       }});
    }

    // Warm-up, then rounds: every operation once per round, in a fresh
    // random order, so the floors are sampled among the operations.
    for (int i = 0; i < std::min(o.vezes / 10, 200); ++i)
        for (TOperacao &op : ops)
            op.rodar(i);
    // Holds the indices that are shuffled each round. Because every operation runs exactly once
    // per round, each one collects o.vezes samples.
    std::vector<int> ordem(ops.size());
    for (size_t k = 0; k < ops.size(); ++k)
        ordem[k] = int(k);
    for (int i = 0; i < o.vezes; ++i) {
        // QRandomGenerator meets the uniform random bit generator requirements, so it drives
        // std::shuffle directly.
        std::shuffle(ordem.begin(), ordem.end(), *rng);
        for (int k : ordem) {
            QElapsedTimer t;
            t.start();
            ops[k].rodar(i);
            // nsecsElapsed divided by 1000 gives microseconds with sub-microsecond resolution.
            ops[k].us.push_back(t.nsecsElapsed() / 1000.0);
        }
    }

    // Takes the samples of the first operation of that type, which is the floor pushed first for
    // it.
    auto pisoDe = [&](TPiso tipo) {
        return medida(std::find_if(ops.begin(), ops.end(), [&](const TOperacao &op) { return op.piso == tipo; })->us);
    };
    const TMedida leitura = pisoDe(TPiso::Leitura);
    const TMedida escrita = pisoDe(TPiso::Escrita);
    // Without raw-handle operations the Motor floor stays zero. No operation is compared against
    // it, so it is never used as a divisor.
    const TMedida soMotorPiso = soMotor.empty() ? TMedida{} : pisoDe(TPiso::Motor);
    std::vector<TLinha> linhas;
    for (const TOperacao &op : ops) {
        TLinha l;
        l.nome = QString::fromUtf8(op.nome);
        l.escrita = op.piso == TPiso::Escrita;
        l.m = medida(op.us);
        // Writes are divided by the write floor, raw-handle rows by the raw read floor, and every
        // other row by the driver read floor.
        const TMedida &piso = op.piso == TPiso::Escrita ? escrita : op.piso == TPiso::Motor ? soMotorPiso : leitura;
        l.razaoMediana = l.m.mediana / piso.mediana;
        l.razaoP99 = l.m.p99 / piso.p99;
        linhas.push_back(l);
    }
    return linhas;
}

void imprimir(const std::vector<std::pair<QString, std::vector<TLinha>>> &motores)
{
    if (motores.empty() || motores.front().second.empty())
        return;
    // One column group per engine. An asterisk marks rows compared with the write floor, and rows
    // starting with "motor:" are compared with the raw floor.
    std::printf("\n%-36s", "operação (x piso: leitura, escrita *, motor:)");
    for (const auto &[motor, linhas] : motores)
        std::printf(" | %-33s", qPrintable(motor));
    std::printf("\n%-36s", "");
    for (size_t k = 0; k < motores.size(); ++k)
        std::printf(" | %9s %9s %6s %6s", "p50 us", "p99 us", "p50 x", "p99 x");
    std::printf("\n");
    const auto &primeiro = motores.front().second;
    // Rows follow the first engine's list. A later engine with fewer rows gets blank cells, which
    // is what PostgreSQL gets for the "motor:" rows.
    for (size_t i = 0; i < primeiro.size(); ++i) {
        const QString nome = primeiro[i].nome + (primeiro[i].escrita ? QStringLiteral(" *") : QString());
        // Encoded to the local 8-bit encoding so accented names print in the terminal's encoding.
        std::printf("%-36s", nome.toLocal8Bit().constData());
        for (const auto &[motor, linhas] : motores) {
            if (i < linhas.size())
                std::printf(" | %9.1f %9.1f %6.1f %6.1f", linhas[i].m.mediana, linhas[i].m.p99, linhas[i].razaoMediana,
                            linhas[i].razaoP99);
            else
                std::printf(" | %33s", "");
        }
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TOpcoes o;
    QString motor;
    const QStringList args = app.arguments();
    // Arguments are read as flag-value pairs. An unknown flag skips its value, and a trailing lone
    // argument is ignored. --vezes is raised to at least 10.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args[i];
        const QString &v = args[i + 1];
        if (a == QLatin1String("--produtos"))
            o.tamanho.produtos = v.toInt();
        else if (a == QLatin1String("--enderecos"))
            o.tamanho.enderecos = v.toInt();
        else if (a == QLatin1String("--estoque"))
            o.tamanho.estoque = v.toInt();
        else if (a == QLatin1String("--vezes"))
            o.vezes = std::max(10, v.toInt());
        else if (a == QLatin1String("--cache"))
            o.cacheKiB = v.toInt();
        else if (a == QLatin1String("--mmap"))
            o.mmap = v.toLongLong();
        else if (a == QLatin1String("--motor"))
            motor = v;
    }
    try {
        std::vector<std::pair<QString, std::vector<TLinha>>> motores;
        // With no --motor both engines run. PostgreSQL runs only when COLETOR_TEST_PG is set to a
        // non-empty value.
        if (motor.isEmpty() || motor == QLatin1String("sqlite"))
            motores.emplace_back(QStringLiteral("SQLite"), rodar("sqlite", o));
        if ((motor.isEmpty() || motor == QLatin1String("postgresql"))
            && !qEnvironmentVariable("COLETOR_TEST_PG").isEmpty())
            motores.emplace_back(QStringLiteral("PostgreSQL"), rodar("postgresql", o));
        imprimir(motores);
    } catch (const std::exception &e) {
        // A std::exception from generation or the runs prints its message and exits with 1, and no
        // table is printed.
        std::fprintf(stderr, "bench_catalogo: %s\n", e.what());
        return 1;
    }
    return 0;
}
