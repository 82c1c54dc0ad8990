#pragma once

#include "datapacket.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TdmPrincipal;
class TdmBase;

// The columns of a result, worked out once per prepared statement.
struct TLayoutResultado
{
    QList<TCampoDef> defs;
    QList<bool> declarado;
};

// One named statement of a statement set: prepared once per connection on
// first use, parameters bound by name ("pCdLote" binds ":pCdLote"), and the
// column definitions of the data packet it returns.
class TComando
{
public:
    TComando(TdmBase *dono, QString sql, QList<TCampoDef> campos = {});
    ~TComando();
    TComando(const TComando &) = delete;
    TComando &operator=(const TComando &) = delete;

    TComando &param(const QString &nome, const QVariant &valor);

    // Runs a select and returns all its rows. A select outside any
    // transaction that meets a lost connection runs once more on the
    // reopened one.
    TDataPacket abrir();
    // Runs a change; returns the number of rows it touched.
    int executar();
    // First column of the first row, or padrao when there is no row or it is NULL.
    QVariant escalar(const QVariant &padrao = {});

    const QString &sql() const { return m_sql; }
    const QList<TCampoDef> &campos() const { return m_campos; }

    // Forgets the prepared statement (the connection is being reopened).
    void liberar() { m_query.reset(); }

private:
    QSqlQuery &preparada();
    void vincular(QSqlQuery &query);

    TdmPrincipal &m_sessao;
    QString m_sql;
    QList<TCampoDef> m_campos;
    QString m_sqlPosicional;
    QStringList m_ocorrencias;
    QHash<QString, QVariant> m_valores;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_leitura = false;
    TLayoutResultado m_layout;
};

// Base of every statement set (Tdm + entity). A set belongs to one session
// and is created on first use through TdmPrincipal::modulo<T>().
class TdmBase
{
public:
    explicit TdmBase(TdmPrincipal &sessao) : m_sessao(sessao) {}
    virtual ~TdmBase() = default;
    TdmBase(const TdmBase &) = delete;
    TdmBase &operator=(const TdmBase &) = delete;

    TdmPrincipal &sessao() const { return m_sessao; }

    // Every statement of the set forgets its prepared form.
    void liberarComandos()
    {
        for (TComando *c : m_comandos)
            c->liberar();
    }

private:
    friend class TComando;
    TdmPrincipal &m_sessao;
    QList<TComando *> m_comandos;
};

// The names of the ":name" markers of a statement, one per occurrence, in
// order; string literals, quoted names, comments and "::" casts are skipped.
// With posicional set, receives the text with every marker turned into "?".
QStringList MarcadoresSql(const QString &sql, QString *posicional = nullptr);
