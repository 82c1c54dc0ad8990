#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

// ParseDate on the edit's text; on failure the edit gets the focus before
// the error is thrown, so the operator can retype at once.
QDate ParseDateFromEdit(QLineEdit *edit, const QString &rotulo);

// Upper-cases what is typed into the edit as it is typed (scanned lot
// names and codes are compared in upper case).
void Maiusculas(QLineEdit *campo);
