#include "dialeto.h"

#include <QRegularExpression>

namespace Dialeto {

QString prepararSql(TMotor motor, const QString &sql)
{
    static const QRegularExpression token(QStringLiteral(R"(\{([A-Z]+)(?: ([^}]*))?\})"));
    const bool pg = motor == TMotor::PostgreSQL;
    QString resultado;
    qsizetype ultimo = 0;
    auto it = token.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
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

QDateTime lerDataHora(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime();
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().startOfDay();
    const QString t = valor.toString().trimmed();
    for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QDate lerData(const QVariant &valor)
{
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate();
    return lerDataHora(valor).date();
}

QVariant paraBanco(const QVariant &valor)
{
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
