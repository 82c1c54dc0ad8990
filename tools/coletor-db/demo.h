#pragma once

#include <QStringList>

class TdmPrincipal;

// Brings the schema up to date, then loads the demo warehouse scripts not
// loaded yet. Returns the names of the scripts applied.
QStringList CarregarDemo(TdmPrincipal &sessao);

// Creates an empty SQLite database file readable and writable by its owner
// only (SQLite gives its -wal and -shm files the same mode). An existing
// file is left as it is.
void CriarArquivoSqlite(const QString &caminho);
