#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

// ParseDate on the edit's text; on failure the edit gets the focus before
// the error is thrown, so the operator can retype at once.
QDate ParseDateFromEdit(QLineEdit *edit, const QString &rotulo);
