#pragma once

#include "datapacket.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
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

// A statement that carries several rows at once: the text is prefixo, then
// n copies of linha joined by ", ", then sufixo. The markers of copy i are
// renamed "name_i" (bind them through Nome). One prepared statement per row
// count in use, kept for the connection like any other; callers that write
// more than maxLinhas() rows run it in chunks.
class TComandoLote
{
public:
    TComandoLote(TdmBase *dono, QString prefixo, QString linha, QString sufixo = {},
                 QList<TCampoDef> campos = {}, int maxLinhas = 32);
    ~TComandoLote();
    TComandoLote(const TComandoLote &) = delete;
    TComandoLote &operator=(const TComandoLote &) = delete;

    // The statement for n rows (1 to maxLinhas()).
    TComando &linhas(int n);
    int maxLinhas() const { return m_maxLinhas; }
    // The marker name of row i: Nome("pCdVolume", 2) is "pCdVolume_2".
    static QString Nome(const QString &marcador, int linha);

    // Runs every row, in chunks of at most maxLinhas(): vincular(comando,
    // i, item) binds row i of the chunk from item number item. Returns the
    // rows the chunks returned (RETURNING), in order; a statement without
    // result returns an empty packet.
    TDataPacket executarLinhas(int total, const std::function<void(TComando &, int, int)> &vincular);
    // An "in" list whose row part is the one marker: runs over the codes in
    // chunks, each padded to a power of two by repeating its last code (so
    // only a few sizes are ever prepared); outros binds the markers outside
    // the list. Returns what the chunks returned.
    TDataPacket executarLista(const QString &marcador, const QList<qint64> &codigos,
                              const std::function<void(TComando &)> &outros = {});

private:
    TdmBase *m_dono;
    QString m_prefixo;
    QString m_linha;
    QString m_sufixo;
    QList<TCampoDef> m_campos;
    int m_maxLinhas;
    bool m_retorna;
    std::map<int, std::unique_ptr<TComando>> m_comandos;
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
    friend class TComandoLote;
    TdmPrincipal &m_sessao;
    QList<TComando *> m_comandos;
};

// The names of the ":name" markers of a statement, one per occurrence, in
// order; string literals, quoted names, comments and "::" casts are skipped.
// With posicional set, receives the text with every marker turned into "?".
QStringList MarcadoresSql(const QString &sql, QString *posicional = nullptr);
