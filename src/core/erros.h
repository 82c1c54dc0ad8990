#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the program: it carries the operator's message exactly.
class EColetor : public std::exception
{
public:
    // An empty message is replaced by a fixed text: the operator never sees
    // an empty box. Exato marks a message that wrappers pass on unchanged.
    explicit EColetor(const QString &mensagem, bool exato = false);

    const QString &mensagem() const noexcept { return m_mensagem; }
    bool exato() const noexcept { return m_exato; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
    bool m_exato = false;
};

// A statement the database refused. Keeps the driver's text as the message
// and the native code (SQLSTATE on PostgreSQL, extended code on SQLite).
class EBancoDados : public EColetor
{
public:
    EBancoDados(const QString &mensagem, const QString &codigoNativo, bool conexaoPerdida = false);

    const QString &codigoNativo() const noexcept { return m_codigo; }
    // Unique or primary key refused the row.
    bool duplicidade() const;
    // Serialization failure, deadlock or a busy SQLite file: the whole
    // transaction may be run again.
    bool repetivel() const;
    // The connection to the server was lost while the statement ran.
    bool conexaoPerdida() const noexcept { return m_conexaoPerdida; }

private:
    QString m_codigo;
    bool m_conexaoPerdida = false;
};

// What the operator reads when a write failed because the server went away
// before its transaction was committed.
inline const QString MsgConexaoPerdida =
    QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura.");
// A commit got no answer and the server could not be asked afterwards.
inline const QString MsgConexaoPerdidaIncerta =
    QStringLiteral("Conexão com o banco de dados perdida durante a gravação. Não foi possível confirmar se a "
                   "operação foi gravada; consulte antes de repetir.");
// A failure the driver gave no text for.
inline const QString MsgErroSemDescricao = QStringLiteral("Erro no banco de dados sem descrição.");
