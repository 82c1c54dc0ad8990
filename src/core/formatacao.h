#pragma once

#include "datapacket.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Display formats in the classic notation stored with column definitions.
//
// Numbers: "0" and "#" are digit placeholders ("0" always shows a digit), the
// first "." marks the decimals, a "," among the integer placeholders groups
// thousands. Text before the first and after the last placeholder is kept
// (quoted with '...' or "..." when it holds special characters). Up to three
// sections separated by ";" serve positive, negative (shown without the minus
// sign) and zero values. Values are rounded half away from zero on their 15
// significant digits, so 2.675 with "0.00" shows 2,68. Separators come from the
// default QLocale.
//
// Dates and times (letters in any case): d dd ddd dddd, m mm mmm mmmm (minutes
// right after an hour token), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// t (hh:nn), tt (hh:nn:ss), ddddd (dd/mm/yyyy), c (dd/mm/yyyy hh:nn:ss); any
// other character is copied. Hours are always 0-23.

// NULL shows as an empty text. An empty format gives the type's default:
// integers plain, decimals with the locale's decimal separator and no grouping,
// dates "dd/MM/yyyy", date-times "dd/MM/yyyy HH:mm:ss". Texts ignore the format.
QString FormatarValor(const QVariant &valor, TTipoCampo tipo, const QString &formato);

QString FormatarNumero(double valor, const QString &formato);
QString FormatarDataHora(const QDateTime &momento, const QString &formato);
