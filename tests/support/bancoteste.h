#pragma once

#include "arquivoconexao.h"
#include "dmprincipal.h"
#include "erros.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <memory>

// A fresh, migrated database for one test on the engine CTest chose
// (COLETOR_TEST_MOTOR): a temporary SQLite file, or a new schema in the
// PostgreSQL named by COLETOR_TEST_PG. Its session is dmPrincipal while the
// object lives.
class TBancoTeste
{
public:
    TBancoTeste();
    // A database of the given engine whatever CTest chose; left empty
    // (no migration) when migrar is false. A PostgreSQL one needs
    // COLETOR_TEST_PG. The rows the schema seeds for a new site (statuses,
    // module, functions, parameters, standard profiles) are taken out
    // again: each test states the set-up it relies on.
    TBancoTeste(TMotor motor, bool migrar);
    // A fresh schema, migrated, in the PostgreSQL server(s) of servidor
    // (which may list a primary and its standbys).
    explicit TBancoTeste(const TConfigConexao &servidor);
    ~TBancoTeste();

    TdmPrincipal &sessao() { return *m_sessao; }
    const TConfigConexao &config() const { return m_config; }
    // Another terminal on the same database.
    std::unique_ptr<TdmPrincipal> outraSessao();

    // Fixture statements, run on this test's session.
    void executar(const QString &sql, const QVariantList &parametros = {});
    QVariant escalar(const QString &sql, const QVariantList &parametros = {});

    // From now on the database refuses updates of the table whose new row
    // meets the condition (SQL over NEW and OLD), as a failing write would;
    // the operator then reads MsgAtualizacaoRecusada.
    void recusarAtualizacao(const QString &tabela, const QString &condicao);
    void aceitarAtualizacao(const QString &tabela);

    static bool postgresql();
    // The PostgreSQL server named by COLETOR_TEST_PG (host, port, dbname,
    // user, password).
    static TConfigConexao servidorPostgreSQL();
    // False when the PostgreSQL run has no server configured.
    static bool disponivel();

private:
    void criar(TMotor motor, bool migrar);

    QTemporaryDir m_pasta;
    TConfigConexao m_servidor; // PostgreSQL: where the schema is created and dropped
    TConfigConexao m_config;
    std::unique_ptr<TdmPrincipal> m_sessao;
    TdmPrincipal *m_anterior = nullptr;
};

// The sentence a write refused by recusarAtualizacao shows (a CHECK-like
// refusal on both engines: SQLite 1811, PostgreSQL 23514).
inline const QString MsgAtualizacaoRecusada = MensagemErroBanco(QStringLiteral("23514"));

// Runs the work on several terminals at once, each a thread with its own
// connection; returns the messages of the failures, "" for each success.
QStringList EmTerminais(const TConfigConexao &config, int terminais, const std::function<void(int)> &trabalho);

// Rows of a query on the current session as "a|b|c" (NULL empty).
QStringList LinhasConsulta(const QString &sql);

// Skips the whole test file on a PostgreSQL run without a server.
#define COLETOR_EXIGIR_BANCO()                                                  \
    do {                                                                       \
        if (!TBancoTeste::disponivel())                                        \
            QSKIP("COLETOR_TEST_PG não definido: sem PostgreSQL para testar"); \
    } while (false)
