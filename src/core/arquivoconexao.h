#pragma once

#include "dialeto.h"

#include <QString>

// Where the warehouse database is and how to log in to it.
struct TConfigConexao
{
    TMotor motor = TMotor::SQLite;
    QString servidor;   // SQLite: the database file; PostgreSQL: host name or socket folder
    int porta = 0;      // PostgreSQL only; 0 means the default
    QString banco;
    QString usuario;
    QString senha;
    QString esquema;    // PostgreSQL: schema to work in; empty for the default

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
