#include "comando.h"

#include "dmprincipal.h"
#include "erros.h"

TComando::TComando(TdmBase *dono, QString sql, QList<TCampoDef> campos)
    : m_sessao(dono->sessao()), m_sql(std::move(sql)), m_campos(std::move(campos))
{
    // Prepared in positional form so that both drivers see the same text; a
    // name used twice is bound at both places.
    m_ocorrencias = MarcadoresSql(m_sql, &m_sqlPosicional);
    const QString inicio = m_sql.trimmed().left(6).toLower();
    m_leitura = inicio.startsWith(QLatin1String("select")) || inicio.startsWith(QLatin1String("with"));
    dono->m_comandos.append(this);
}

TComando::~TComando() = default;

TComando &TComando::param(const QString &nome, const QVariant &valor)
{
    const QString chave = nome.startsWith(QLatin1Char(':')) ? nome.mid(1) : nome;
    if (!m_ocorrencias.contains(chave))
        throw EColetor(QStringLiteral("Parâmetro %1 não existe no comando.").arg(chave));
    m_valores.insert(chave, Dialeto::paraBanco(valor));
    return *this;
}

QSqlQuery &TComando::preparada()
{
    if (!m_query) {
        auto query = std::make_unique<QSqlQuery>(m_sessao.banco());
        query->setForwardOnly(true);
        m_sessao.preparar(*query, m_sqlPosicional);
        m_query = std::move(query);
    }
    return *m_query;
}

void TComando::vincular(QSqlQuery &query)
{
    for (int i = 0; i < m_ocorrencias.size(); ++i) {
        const auto it = m_valores.constFind(m_ocorrencias[i]);
        if (it == m_valores.constEnd())
            throw EColetor(QStringLiteral("Parâmetro %1 sem valor.").arg(m_ocorrencias[i]));
        query.bindValue(i, *it);
    }
}

TDataPacket TComando::abrir()
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            m_sessao.garantirConexao();
            QSqlQuery &query = preparada();
            vincular(query);
            m_sessao.executar(query, m_sql);
            return m_sessao.lerPacote(query, m_campos, &m_layout);
        } catch (const EBancoDados &e) {
            // Inside a transaction the whole operation failed; a write may
            // have been applied: neither is repeated here.
            if (!e.conexaoPerdida() || tentativa > 1 || !m_leitura || m_sessao.emEscopo())
                throw;
        }
    }
}

int TComando::executar()
{
    m_sessao.garantirConexao();
    QSqlQuery &query = preparada();
    vincular(query);
    m_sessao.executar(query, m_sql);
    const int linhas = query.numRowsAffected();
    query.finish();
    return linhas;
}

QVariant TComando::escalar(const QVariant &padrao)
{
    return abrir().primeiroValor(padrao);
}

QStringList MarcadoresSql(const QString &sql, QString *posicional)
{
    QStringList nomes;
    QString saida;
    const qsizetype n = sql.size();
    auto ehInicioNome = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto ehNome = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // literal or quoted name: copy up to the closing quote
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            saida += QStringView(sql).mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            saida += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            saida += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && ehInicioNome(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && ehNome(sql[j]))
                ++j;
            nomes.append(sql.mid(i + 1, j - i - 1));
            saida += QLatin1Char('?');
            i = j;
        } else {
            saida += c;
            ++i;
        }
    }
    if (posicional)
        *posicional = saida;
    return nomes;
}
