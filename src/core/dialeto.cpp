/*
 * Bridges one statement text and two engines. prepararSql expands the brace tokens per engine, and
 * paraBanco writes dates as one text form for binding. lerData and lerDataHora read back whatever
 * the driver returns, parsing text by hand. fixarFusoHorario is a process-wide setting made once.
 */
#include "dialeto.h"

#include <QRegularExpression>

#include <mutex>

namespace Dialeto {

QString prepararSql(TMotor motor, const QString &sql)
{
    // A token is an upper-case name in braces, with an optional argument after one space that
    // cannot contain '}'. For example, "{DATAHORA ?}" becomes "CAST(? AS TIMESTAMP)" on PostgreSQL
    // and "?" on SQLite.
    static const QRegularExpression token(QStringLiteral(R"(\{([A-Z]+)(?: ([^}]*))?\})"));
    const bool pg = motor == TMotor::PostgreSQL;
    QString resultado;
    qsizetype ultimo = 0;
    auto it = token.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between tokens is copied unchanged, and a token with an unknown name is copied
        // whole as well.
        resultado += QStringView(sql).mid(ultimo, m.capturedStart() - ultimo);
        const QString nome = m.captured(1);
        const QString arg = m.captured(2);
        if (nome == QLatin1String("AGORA"))
            resultado += pg ? QStringLiteral("LOCALTIMESTAMP(3)")
                            : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
        else if (nome == QLatin1String("DATAHORA"))
            resultado += pg ? QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(arg) : arg;
        else if (nome == QLatin1String("DATA"))
            resultado += pg ? QStringLiteral("CAST(%1 AS DATE)").arg(arg) : arg;
        else if (nome == QLatin1String("LIKE"))
            resultado += pg ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
        else
            resultado += m.captured(0);
        ultimo = m.capturedEnd();
    }
    resultado += QStringView(sql).mid(ultimo);
    return resultado;
}

QString textoDataHora(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString textoData(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// Digits of t from i, n of them; -1 when one is not a digit.
int numero(QStringView t, qsizetype i, int n)
{
    // A run past the end counts as a non-digit, so a short text fails here instead of being read
    // out of range.
    if (i + n > t.size())
        return -1;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = t[i + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]", the one form dates take in the
// database; hand-parsed because every date of every packet passes here.
bool lerTexto(QStringView t, QDate *data, QTime *hora)
{
    const int ano = numero(t, 0, 4), mes = numero(t, 5, 2), dia = numero(t, 8, 2);
    // For texts shorter than 10 the day read already fails, so the separator checks only see
    // characters that exist. A month or day out of range makes an invalid QDate.
    if (ano < 0 || mes < 0 || dia < 0 || t[4] != u'-' || t[7] != u'-')
        return false;
    *data = QDate(ano, mes, dia);
    *hora = QTime(0, 0);
    if (t.size() == 10)
        return data->isValid();
    // Only 10, 16, or 19 and more characters can pass: lengths 11 to 15, 17 and 18 are refused.
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':')
        return false;
    const int h = numero(t, 11, 2), m = numero(t, 14, 2);
    int seg = 0, ms = 0;
    if (t.size() >= 19) {
        if (t[16] != u':' || (seg = numero(t, 17, 2)) < 0)
            return false;
        if (t.size() > 19) {
            if (t[19] != u'.')
                return false;
            // Fractions of any length: keep the milliseconds.
            const qsizetype casas = qMin<qsizetype>(3, t.size() - 20);
            // For example, ".5" gives casas 1 and ms 5, which is scaled to 500. ".123456" keeps
            // only its first three digits, 123.
            ms = numero(t, 20, int(casas));
            if (ms < 0)
                return false;
            for (qsizetype k = casas; k < 3; ++k)
                ms *= 10;
        }
    } else if (t.size() != 16) {
        return false;
    }
    if (h < 0 || m < 0)
        return false;
    *hora = QTime(h, m, seg, ms);
    return data->isValid() && hora->isValid();
}

} // namespace

QDateTime lerDataHora(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime();
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().startOfDay();
    // Surrounding spaces are accepted, but text that lerTexto rejects gives an invalid QDateTime.
    const QString t = valor.toString().trimmed();
    QDate data;
    QTime hora;
    if (!lerTexto(t, &data, &hora))
        return {};
    return QDateTime(data, hora);
}

QDate lerData(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate();
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString t = valor.toString().trimmed();
    QDate data;
    QTime hora;
    // The time part is dropped but must still be well formed, or the whole value reads as no date.
    return lerTexto(t, &data, &hora) ? data : QDate();
}

void fixarFusoHorario()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        // Only an unset or empty TZ is changed, and a value already set is kept. The leading ':'
        // is the glibc form that names a zone file.
        if (qEnvironmentVariableIsEmpty("TZ"))
            qputenv("TZ", ":/etc/localtime");
    });
}

QVariant paraBanco(const QVariant &valor)
{
    // NULL is returned as it came, keeping its type for the driver.
    if (valor.isNull())
        return valor;
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime:
        return textoDataHora(valor.toDateTime());
    case QMetaType::QDate:
        return textoData(valor.toDate());
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

} // namespace Dialeto
