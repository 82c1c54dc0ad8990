#pragma once

#include <QStringList>

// The settings every SQLite connection gets, beside journal mode, sync and
// keys: a page cache sized for a warehouse file, memory-mapped reads and
// temporary tables in memory. The figures behind each are in
// docs/architecture.md.
QStringList AjustesConexaoSQLite();
