// The GS1 reader's time against the length of what it reads: texts that
// make it try many cuts (runs of identifiers, a lot too long for itself),
// from a real label's size up to the scan cap, and past the cap (refused
// at once). Each line's time per character should stay about level.
#include "erros.h"
#include "gs1.h"
#include "validacao.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {
void medir(const char *nome, const QString &texto)
{
    const int vezes = texto.size() > 4096 ? 5 : 50;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i) {
        try {
            (void)LerGS1(texto, QString(), QDate(2026, 12, 13));
        } catch (const EColetor &) {
        }
    }
    const double us = t.nsecsElapsed() / 1000.0 / vezes;
    std::printf("%-26s %6lld chars %10.1f us %8.3f us/char\n", nome, static_cast<long long>(texto.size()), us,
                us / texto.size());
}
} // namespace

int main()
{
    // Each text is n characters long: a prefix, then its pattern repeated.
    auto texto = [](int n, const QString &inicio, const QString &padrao) {
        return (inicio + padrao.repeated(n / padrao.size() + 1)).left(n);
    };
    for (int n : {64, 128, 256, TamanhoMaximoLeitura, TamanhoMaximoLeitura + 1, 4096, 16384, 65536}) {
        medir("]d2 + \"10\" repeated", texto(n, QStringLiteral("]d2"), QStringLiteral("10")));
        medir("]d2 + \"2201\" repeated", texto(n, QStringLiteral("]d2"), QStringLiteral("2201")));
        medir("GTIN + long lot of digits", texto(n, QStringLiteral("0107891058010010"), QStringLiteral("1")));
        medir("parenthesised \"(\"", texto(n, QStringLiteral("(01)"), QStringLiteral("(")));
    }
    return 0;
}
