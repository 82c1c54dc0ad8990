#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

// The receiving screens' date fields are masked "dd/mm/yy": the mask fixes
// the order, whatever the workstation's locale.

// The field's date of this century; invalid when incomplete or impossible.
QDate DataDoCampo(const QLineEdit *campo);
// As DataDoCampo; a failure focuses the field and throws "<rotulo> inválida!".
QDate ParseDataDoCampo(QLineEdit *campo, const QString &rotulo);
// "dd/mm/yy", empty for an invalid date.
QString TextoData(const QDate &data);
