/*
 * Gives a SQLite connection a "like" that folds the case of every Unicode letter.
 * InstalarLikeSemCaixa takes the raw sqlite3 handle out of the Qt driver and registers one
 * callback under "like" for both two and three arguments. The callback turns the SQLite values
 * into QString and passes text, pattern and escape to LikeSemCaixa, which does the matching with
 * no database involved.
 */
#include "sqlitelike.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

bool LikeSemCaixa(const QString &textoOriginal, const QString &padraoOriginal, QChar escape)
{
    const QString texto = textoOriginal.toCaseFolded();
    const QString padrao = padraoOriginal.toCaseFolded();
    // Greedy match with one backtrack point, the usual way for "%".
    qsizetype t = 0, p = 0, estrelaP = -1, estrelaT = 0;
    // Trace of "a%c" against "abc": "a" matches; "%" saves p=1 and t=1; "c" fails on "b", so the
    // "%" absorbs "b" (t=2); then "c" matches and the text ends with p at the pattern's end.
    while (t < texto.size()) {
        if (p < padrao.size()) {
            QChar c = padrao[p];
            // The character after an escape is compared literally, never as "%" or "_". An escape
            // in the pattern's last position fails this test and is handled by the branches below
            // as an ordinary character.
            if (!escape.isNull() && c == escape && p + 1 < padrao.size()) {
                if (texto[t] == padrao[p + 1]) {
                    t++;
                    p += 2;
                    continue;
                }
            } else if (c == u'%') {
                estrelaP = p++;
                estrelaT = t;
                continue;
            } else if (c == u'_' || c == texto[t]) {
                t++;
                p++;
                continue;
            }
        }
        // Only the most recent "%" is retried: it takes one more text character, and matching
        // resumes right after it. With no "%" seen yet, a mismatch is final.
        if (estrelaP < 0)
            return false;
        p = estrelaP + 1;
        t = ++estrelaT;
    }
    // Once the text is used up, only trailing "%" may remain, so "ab" matches "ab%%" but not
    // "ab_". An empty text skips the loop and matches only an empty or all-"%" pattern.
    while (p < padrao.size() && padrao[p] == u'%')
        ++p;
    return p == padrao.size();
}

namespace {
QString textoDe(sqlite3_value *v)
{
    const auto *dados = static_cast<const char16_t *>(sqlite3_value_text16(v));
    // Asks SQLite for UTF-16 and halves the byte count to get code units; SQL NULL gives a null
    // QString.
    return dados ? QString::fromUtf16(dados, sqlite3_value_bytes16(v) / 2) : QString();
}

// like(pattern, text[, escape]): SQLite passes the pattern first.
void like(sqlite3_context *ctx, int n, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    // A NULL escape means no escape. The length test counts UTF-16 code units, so a character
    // outside the BMP is refused as well.
    if (n == 3 && sqlite3_value_type(args[2]) != SQLITE_NULL) {
        const QString e = textoDe(args[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // The result is 1 or 0, the integers SQLite uses for true and false.
    sqlite3_result_int(ctx, LikeSemCaixa(textoDe(args[1]), textoDe(args[0]), escape) ? 1 : 0);
}
} // namespace

void InstalarLikeSemCaixa(QSqlDatabase &banco)
{
    const QVariant v = banco.driver()->handle();
    // Returns without doing anything for a driver that is not SQLite, recognised by the handle's
    // type name, and for a connection with no open handle.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registering under the built-in name replaces SQLite's like for this connection only. An
    // ESCAPE clause calls the three-argument form. SQLITE_DETERMINISTIC tells SQLite that equal
    // inputs always give equal results.
    sqlite3_create_function_v2(h, "like", 2, flags, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "like", 3, flags, nullptr, like, nullptr, nullptr, nullptr);
}
