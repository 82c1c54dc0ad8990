#pragma once

#include "arquivoconexao.h"
#include "comando.h"
#include "datapacket.h"
#include "dialeto.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class QSqlQuery;

// The database session: the one connection every operation uses, the
// statement sets prepared on it, the transaction state, and the generic
// query helpers. The program has one, reachable through dmPrincipal.
class TdmPrincipal
{
public:
    explicit TdmPrincipal(const QString &nomeConexao = QStringLiteral("cntPrincipal"));
    ~TdmPrincipal();
    TdmPrincipal(const TdmPrincipal &) = delete;
    TdmPrincipal &operator=(const TdmPrincipal &) = delete;

    // Opens the connection; throws EColetor saying what failed.
    void conectar(const TConfigConexao &config);
    bool conectado() const;

    // A lost connection: the server restarted, the network dropped. The
    // session closes it and opens it again with the same settings; every
    // statement set prepares its statements again on next use. Throws EBancoDados (conexaoPerdida) when the server does
    // not answer yet. Never while a transaction scope is open.
    void reconectar();
    // Opens the connection again when it was lost and is closed now; throws
    // as reconectar() when that fails.
    void garantirConexao();
    // True when the error means the connection to the server is gone.
    bool erroDeConexao(const QSqlError &erro);
    // PostgreSQL: no server of the list accepted writes when the connection
    // was opened, so it went to one that only reads (a standby). Lookups
    // work; a transaction first looks for the primary again.
    bool somenteLeitura() const { return m_somenteLeitura; }
    // Inside a transaction scope (owning or joining).
    bool emEscopo() const { return m_escopos > 0; }

    // Tests only: runs just before COMMIT is sent; runs just after it was
    // answered; and pretends that the answer to a successful COMMIT was
    // lost.
    std::function<void()> testeAntesDoCommit;
    std::function<void()> testeDepoisDoCommit;
    bool testeRespostaDoCommitPerdida = false;
    const TConfigConexao &config() const { return m_config; }
    TMotor motor() const { return m_config.motor; }
    QSqlDatabase banco() const;

    // Folder of the executable, with a trailing separator.
    QString vlPath;

    // Generic helpers. Parameters are the ":name" markers in order of
    // appearance, one value per occurrence, whatever the names.
    static void ExecuteSql(const QString &sql, const QVariantList &parametros = {});
    static QVariant ExecuteScalar(const QString &sql, const QVariant &padraoSeNulo,
                                  const QVariantList &parametros = {});
    static TDataPacket GetDataSet(const QString &sql, const QVariantList &parametros = {},
                                  const QList<TCampoDef> &campos = {});

    // The database server's current date and time.
    QDateTime horaServidor();
    // True when the database lives on another machine.
    static bool servidorRemoto(const TConfigConexao &config);
    // Sets the workstation clock from a remote server; a refusal is ignored.
    void ajustarRelogio();

    // The statement set T of this session, created on first use.
    template <class T>
    T &modulo()
    {
        auto &slot = m_modulos[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>(*this);
        return static_cast<T &>(*slot);
    }

    // Transaction state, driven by TTransacao.
    bool emTransacao() const { return m_ativa; }
    // An inner operation gave the transaction up; the outer ones must stop.
    bool transacaoPerdida() const { return m_escopos > 0 && !m_ativa && !m_motivoPerda.isEmpty(); }
    void iniciarTransacao();
    void confirmarTransacao();
    // Rolls back when a transaction is open; while an outer operation is
    // still inside it, remembers motivo so that it fails with it.
    void desfazerTransacao(const QString &motivo = {});
    const QString &motivoPerda() const { return m_motivoPerda; }
    void abrirEscopo() { ++m_escopos; }
    void fecharEscopo();

    // Used by TComando.
    void preparar(QSqlQuery &query, const QString &sql);
    void executar(QSqlQuery &query, const QString &sql);
    TDataPacket lerPacote(QSqlQuery &query, const QList<TCampoDef> &campos, TLayoutResultado *cache = nullptr);

    // The database log's lines wait while a transaction scope or a log
    // batch is open (guardarLog returns true then) and are written in one
    // statement when the last one ends. Lines kept inside a transaction
    // that is rolled back are dropped with it.
    bool guardarLog(QVariantList linha);
    void abrirLoteLog() { ++m_lotesLog; }
    void fecharLoteLog();

private:
    void abrir();
    void executarDireto(const QString &sql);
    [[noreturn]] void perderConexao();
    // The operation key: written in every owning transaction (with the
    // COMMIT on PostgreSQL, just before it on SQLite), so that a commit
    // without answer can be looked up afterwards.
    bool registraOperacoes();
    void limparOperacoes();
    void gravarChaveOperacao();
    bool operacaoGravada();
    QSqlQuery executarAvulsa(const QString &sql, const QVariantList &parametros);
    [[noreturn]] void falhar(const QSqlError &erro, const QString &sql);

    QString m_nomeConexao;
    TConfigConexao m_config;
    QString m_opcoesPg;
    bool m_somenteLeitura = false;
    std::unordered_map<std::type_index, std::unique_ptr<TdmBase>> m_modulos;
    bool m_ativa = false;
    int m_escopos = 0;
    QString m_motivoPerda;
    bool m_configurado = false;
    int m_tabelaOperacao = -1; // -1 not known yet for this connection
    QString m_chaveOperacao;
    std::unique_ptr<QSqlQuery> m_insereOperacao;
    bool m_operacoesLimpas = false;
    QString m_sessaoOperacao;
    qint64 m_operacoesDaSessao = 0;
    void gravarLogPendente();
    QList<QVariantList> m_logPendente;
    qsizetype m_logInicioTransacao = 0;
    int m_lotesLog = 0;
};

// The program's session. Set by start-up (and by each test to its own); per
// thread, so that a test can play several terminals at once, each thread
// with its own connection.
extern thread_local TdmPrincipal *dmPrincipal;

// The program's session; fails with "Sem conexão com o banco de dados."
// when there is none.
TdmPrincipal &SessaoAtual();
// The statement set T of the program's session.
template <class T>
T &Modulo()
{
    return SessaoAtual().modulo<T>();
}

// Makes a session the program's one for a scope (tools, and tests that play
// two terminals).
class TUsarSessao
{
public:
    explicit TUsarSessao(TdmPrincipal &sessao) : m_anterior(dmPrincipal) { dmPrincipal = &sessao; }
    ~TUsarSessao() { dmPrincipal = m_anterior; }
    TUsarSessao(const TUsarSessao &) = delete;
    TUsarSessao &operator=(const TUsarSessao &) = delete;

private:
    TdmPrincipal *m_anterior;
};
