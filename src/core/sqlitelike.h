#pragma once

#include <QString>

class QSqlDatabase;

// Makes "like" on a SQLite connection ignore case for every letter, as the
// case-insensitive like of the server engine does ("sódica" finds
// "SÓDICA"); SQLite's own like folds ASCII letters only.
void InstalarLikeSemCaixa(QSqlDatabase &banco);

// The matching itself: "%" any run, "_" one character, escape optional.
bool LikeSemCaixa(const QString &texto, const QString &padrao, QChar escape = QChar());
