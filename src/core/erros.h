#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the program: it carries the operator's message exactly.
class EColetor : public std::exception
{
public:
    explicit EColetor(const QString &mensagem);

    const QString &mensagem() const noexcept { return m_mensagem; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A statement the database refused. Keeps the driver's text as the message
// and the native code (SQLSTATE on PostgreSQL, extended code on SQLite).
class EBancoDados : public EColetor
{
public:
    EBancoDados(const QString &mensagem, const QString &codigoNativo);

    const QString &codigoNativo() const noexcept { return m_codigo; }
    // Unique or primary key refused the row.
    bool duplicidade() const;
    // Serialization failure, deadlock or a busy SQLite file: the whole
    // transaction may be run again.
    bool repetivel() const;

private:
    QString m_codigo;
};
