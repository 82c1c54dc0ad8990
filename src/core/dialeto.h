#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

enum class TMotor { SQLite, PostgreSQL };

// The few things that differ between the two engines. Statement texts are
// written once; these tokens are expanded when a statement is prepared:
//   {AGORA}          the database host's local date and time
//   {DATAHORA expr}  expr (a bound text) as a timestamp
//   {DATA expr}      expr (a bound text) as a date
//   {LIKE}           case-insensitive like
namespace Dialeto {

QString prepararSql(TMotor motor, const QString &sql);

// Dates travel to the database as text in one format.
QString textoDataHora(const QDateTime &momento);
QString textoData(const QDate &data);
// Whatever the driver returned (QDateTime, QDate or text) as a date.
QDateTime lerDataHora(const QVariant &valor);
QDate lerData(const QVariant &valor);
// A value ready to bind: dates become text, booleans 0/1.
QVariant paraBanco(const QVariant &valor);

// Every local date-time the program builds asks the C library for the time
// zone; with TZ unset, glibc checks /etc/localtime again on each ask (a
// stat() per value read). Run once, before the first connection: when TZ is
// unset, names that same file once for good. A change of the machine's zone
// then needs a restart of the program.
void fixarFusoHorario();

} // namespace Dialeto
