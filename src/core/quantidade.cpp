/*
 * Parses a quantity digit by digit and refuses any text the rule does not allow, instead of
 * reading a prefix.
 */
#include "quantidade.h"

std::optional<qint64> LerQuantidade(const QString &texto, const TRegraQuantidade &regra)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return regra.vaziaZero ? std::optional<qint64>(0) : std::nullopt;
    qsizetype inicio = 0;
    bool negativo = false;
    if (regra.sinal && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        inicio = 1;
    }
    const qsizetype digitos = t.size() - inicio;
    // Eighteen digits at most keeps the value within qint64. Example: "-12" with sinal gives
    // inicio 1, digitos 2 and the value -12; without sinal, the '-' fails the digit check.
    if (digitos < 1 || digitos > regra.digitos || digitos > 18)
        return std::nullopt;
    qint64 valor = 0;
    for (qsizetype i = inicio; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return negativo ? -valor : valor;
}
