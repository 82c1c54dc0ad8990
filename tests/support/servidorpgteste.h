#pragma once

#include "arquivoconexao.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Throwaway PostgreSQL servers on sockets in a temporary folder, for the
// tests and benchmarks that stop, restart or promote their server: one
// alone, or a primary with a synchronous streaming standby, as a site runs
// them. Every server started is stopped when the object goes. As root, the
// servers run as the user postgres.
class TServidorPgTeste
{
public:
    TServidorPgTeste();
    ~TServidorPgTeste();
    TServidorPgTeste(const TServidorPgTeste &) = delete;
    TServidorPgTeste &operator=(const TServidorPgTeste &) = delete;

    // Folder of the newest PostgreSQL's programs; empty when there are none.
    static QString binarios();

    // Starts the primary and, when asked, a standby made by pg_basebackup
    // that streams from it synchronously (the primary waits for it on
    // every commit), and waits until it is in sync. Empty when all is up;
    // otherwise why not.
    QString iniciar(bool comReserva = false);
    // A fast restart of the primary: every open connection is ended.
    bool reiniciar();
    // The primary's machine dies: stopped at once, nothing flushed.
    bool pararPrimario();
    // The standby becomes a primary (pg_ctl promote, waiting until it
    // accepts writes).
    bool promoverReserva();

    // libpq connection strings of the primary and of the standby.
    QString conexao() const;
    QString conexaoReserva() const;
    // The primary, then the standby when there is one, as a connection
    // file lists them.
    TConfigConexao config() const;

private:
    QString pastaPrimario() const { return m_pasta.path(); }
    QString pastaReserva() const { return m_pasta.filePath(QStringLiteral("reserva")); }
    bool pgctl(const QString &pasta, const QStringList &acao, const QString &ajustes = {});
    bool rodar(const QString &programa, const QStringList &args);
    bool esperarSincronia();

    QTemporaryDir m_pasta{QStringLiteral("/tmp/coletor-pg-XXXXXX")};
    QString m_bin;
    bool m_primario = false;
    bool m_reserva = false;
    QString m_ajustesPrimario;
};

// "host:port" per server of a list, the port 0 when the default: what a
// test compares, so a failure shows the lists.
QStringList TextosServidores(const QList<TServidorBanco> &lista);
