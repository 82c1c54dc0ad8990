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

// A statement the database refused. The message is the operator's
// Portuguese sentence for the kind of failure (MensagemErroBanco); the
// engine's own text is kept apart for the log and for developers' tools,
// with the native code (SQLSTATE on PostgreSQL, extended code on SQLite).
class EBancoDados : public EColetor
{
public:
    EBancoDados(const QString &mensagem, const QString &codigoNativo, bool conexaoPerdida = false,
                const QString &textoMotor = QString());

    const QString &codigoNativo() const noexcept { return m_codigo; }
    // What the engine said; never shown to an operator.
    const QString &textoMotor() const noexcept { return m_textoMotor; }
    // Unique or primary key refused the row.
    bool duplicidade() const;
    // Serialization failure, deadlock or a busy SQLite file: the whole
    // transaction may be run again.
    bool repetivel() const;
    // The connection to the server was lost while the statement ran.
    bool conexaoPerdida() const noexcept { return m_conexaoPerdida; }

private:
    QString m_codigo;
    QString m_textoMotor;
    bool m_conexaoPerdida = false;
};

// The operator's sentence for a statement the engine refused, by its native
// code: a number out of range, a text the column cannot take, a duplicate,
// a busy server... An unknown code names the code, never the engine's text.
QString MensagemErroBanco(const QString &codigoNativo);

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
// The sentences of MensagemErroBanco.
inline const QString MsgBancoForaDoLimite =
    QStringLiteral("Número fora do limite aceito pelo banco de dados. Nada foi gravado.");
inline const QString MsgBancoTextoInvalido =
    QStringLiteral("Texto com caractere não permitido. Nada foi gravado.");
inline const QString MsgBancoTextoLongo =
    QStringLiteral("Texto maior do que o banco de dados aceita. Nada foi gravado.");
inline const QString MsgBancoDuplicado =
    QStringLiteral("Registro já existente no banco de dados. Nada foi gravado.");
inline const QString MsgBancoReferencia =
    QStringLiteral("Registro ligado a outro que não existe ou ainda está em uso. Nada foi gravado.");
inline const QString MsgBancoOcupado =
    QStringLiteral("Banco de dados ocupado. Nada foi gravado; tente novamente.");
inline const QString MsgBancoTempo =
    QStringLiteral("O banco de dados não respondeu a tempo. Nada foi gravado; tente novamente.");
