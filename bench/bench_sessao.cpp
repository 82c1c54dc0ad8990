// Round trips that every scan pays: a point select through a prepared
// statement and a one-update transaction, on SQLite and (with
// COLETOR_TEST_PG set) on PostgreSQL. First, the reading of a date-time
// from the database's text, before and after the time zone is fixed (run
// with TZ unset to see the difference).
#include "bancoteste.h"
#include "comando.h"
#include "dialeto.h"
#include "transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
class TdmBench : public TdmBase
{
public:
    using TdmBase::TdmBase;
    TComando qryPegar{this, QStringLiteral("select vlParametro from tbParametro where cdParametro = :pCd"),
                      {{QStringLiteral("vlParametro"), TTipoCampo::Texto}}};
    TComando qryAlterar{this, QStringLiteral("update tbParametro set vlParametro = :pVl where cdParametro = :pCd")};
};

void medir(const char *nome, int vezes, const std::function<void(int)> &f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i)
        f(i);
    std::printf("%-28s %8.1f us/op\n", nome, t.nsecsElapsed() / 1000.0 / vezes);
}

void rodar(const char *motor)
{
    qputenv("COLETOR_TEST_MOTOR", motor);
    TBancoTeste banco;
    for (int i = 1; i <= 1000; ++i)
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (:c, :n, 'x')"),
                       {i, QStringLiteral("p%1").arg(i)});
    auto &dm = dmPrincipal->modulo<TdmBench>();
    std::printf("%s\n", motor);
    medir("select preparado", 5000, [&](int i) { dm.qryPegar.param(QStringLiteral("pCd"), 1 + i % 1000).abrir(); });
    medir("ExecuteScalar avulso", 2000, [&](int i) {
        TdmPrincipal::ExecuteScalar(QStringLiteral("select vlParametro from tbParametro where cdParametro = :c"), {},
                                    {1 + i % 1000});
    });
    medir("transação com um update", 2000, [&](int i) {
        EmTransacaoPropria([&] {
            dm.qryAlterar.param(QStringLiteral("pVl"), QString::number(i)).param(QStringLiteral("pCd"), 1 + i % 1000).executar();
        });
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString texto = QStringLiteral("2026-12-13 10:15:30.250");
    std::printf("leitura de data e hora (TZ %s)\n", qEnvironmentVariableIsEmpty("TZ") ? "sem valor" : "definido");
    medir("antes de fixar o fuso", 100000, [&](int) { Dialeto::lerDataHora(texto); });
    Dialeto::fixarFusoHorario();
    medir("depois de fixar o fuso", 100000, [&](int) { Dialeto::lerDataHora(texto); });
    rodar("sqlite");
    if (!qEnvironmentVariable("COLETOR_TEST_PG").isEmpty())
        rodar("postgresql");
    return 0;
}
