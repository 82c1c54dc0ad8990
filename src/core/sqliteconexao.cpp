#include "sqliteconexao.h"

QStringList AjustesConexaoSQLite()
{
    return {
        // 64 MiB of pages (negative: KiB). The default 2 MiB re-reads the
        // indexes of a large warehouse on nearly every scan.
        QStringLiteral("PRAGMA cache_size = -65536"),
        // Reads straight from the mapped file, without a copy per page.
        QStringLiteral("PRAGMA mmap_size = 268435456"),
        // Sorts and groupings that need a temporary table keep it in memory.
        QStringLiteral("PRAGMA temp_store = MEMORY"),
    };
}
