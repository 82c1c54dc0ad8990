#pragma once

#include "dialeto.h"

#include <QList>
#include <QString>

// One PostgreSQL server of the list: host name or socket folder, and port
// (0 for the default).
struct TServidorBanco
{
    QString host;
    int porta = 0;
    bool operator==(const TServidorBanco &o) const { return host == o.host && porta == o.porta; }
};

// Where the warehouse database is and how to log in to it.
struct TConfigConexao
{
    TMotor motor = TMotor::SQLite;
    QString servidor;   // SQLite: the database file; PostgreSQL: the first server's host or socket folder
    int porta = 0;      // PostgreSQL only: the first server's port; 0 means the default
    // PostgreSQL: the servers tried after the first, in order (a primary and
    // its standbys); the session works on the one that accepts writes.
    QList<TServidorBanco> outrosServidores;
    QString banco;
    QString usuario;
    QString senha;
    QString esquema;    // PostgreSQL: schema to work in; empty for the default

    // PostgreSQL: the first server, then the others.
    QList<TServidorBanco> servidores() const;
    void definirServidores(const QList<TServidorBanco> &lista);
    // The "Data Source" value: the file, or "host[:port],host[:port]...".
    QString fonte() const;
    // For log lines: everything but the password.
    QString descricao() const;
};

// The data-link file "CntPrincipal.Udl" beside the executable: an ini-style
// file whose section [oledb] holds the line
//   Provider=<engine>;Password=..;Persist Security Info=True;User ID=..;Initial Catalog=..;Data Source=..
namespace ArquivoConexao {

QString nomePadrao();
// The connection file in the folder, its name matched without regard to
// case; empty when there is none.
QString localizar(const QString &pasta);
// The raw value of the key "Provider" of the section "oledb".
QString lerValorProvider(const QString &caminho);
// A PostgreSQL "Data Source": "host[:port]" items separated by ",", in the
// order they are tried (a socket folder takes no port). Throws EColetor
// saying which item is wrong.
QList<TServidorBanco> interpretarServidores(const QString &fonte);
// Cuts the Provider value apart. Relative SQLite files are taken from
// pastaBase. Throws EColetor saying what is wrong.
TConfigConexao interpretar(const QString &valorProvider, const QString &pastaBase);
// localizar + lerValorProvider + interpretar.
TConfigConexao ler(const QString &pasta);
// The Provider value that interpretar reads back.
QString montarValorProvider(const TConfigConexao &config);
// Writes the file readable by its owner only (it holds a password).
void gravar(const QString &caminho, const TConfigConexao &config);

} // namespace ArquivoConexao
