/*
 * Runs named-parameter statements for a statement set. TComando turns its text into positional
 * form once, keeps bound values by name, prepares lazily through the session, and reads rows into
 * a data packet. TComandoLote builds and caches one TComando per row count from a repeated row
 * template, and runs long inputs through them in chunks. Every statement registers in its owning
 * set, so the set can drop all prepared forms when the connection reopens.
 */
#include "comando.h"

#include "dmprincipal.h"
#include "erros.h"

TComando::TComando(TdmBase *dono, QString sql, QList<TCampoDef> campos)
    : m_sessao(dono->sessao()), m_sql(std::move(sql)), m_campos(std::move(campos))
{
    // Prepared in positional form so that both drivers see the same text; a
    // name used twice is bound at both places.
    m_ocorrencias = MarcadoresSql(m_sql, &m_sqlPosicional);
    // Only the first six characters, lower-cased, are checked: "select" or "with" marks a read,
    // and only reads are retried by abrir.
    const QString inicio = m_sql.trimmed().left(6).toLower();
    m_leitura = inicio.startsWith(QLatin1String("select")) || inicio.startsWith(QLatin1String("with"));
    dono->m_comandos.append(this);
}

TComando::~TComando() = default;

TComando &TComando::param(const QString &nome, const QVariant &valor)
{
    // "pCdLote" and ":pCdLote" name the same marker. An unknown name throws, and a stored value
    // stays bound for later runs until it is replaced.
    const QString chave = nome.startsWith(QLatin1Char(':')) ? nome.mid(1) : nome;
    if (!m_ocorrencias.contains(chave))
        throw EColetor(QStringLiteral("Parâmetro %1 não existe no comando.").arg(chave));
    m_valores.insert(chave, Dialeto::paraBanco(valor));
    return *this;
}

QSqlQuery &TComando::preparada()
{
    // Built once and reused. After liberar clears it, the next call prepares again on the reopened
    // connection.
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
    // Binds by occurrence, so a marker used twice gets its value at both positions. A marker never
    // given through param throws before anything runs.
    for (int i = 0; i < m_ocorrencias.size(); ++i) {
        const auto it = m_valores.constFind(m_ocorrencias[i]);
        if (it == m_valores.constEnd())
            throw EColetor(QStringLiteral("Parâmetro %1 sem valor.").arg(m_ocorrencias[i]));
        query.bindValue(i, *it);
    }
}

TDataPacket TComando::abrir()
{
    // At most two attempts. The second happens only after a lost connection on a read outside any
    // scope, once garantirConexao has reopened and preparada has prepared again.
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
    // Read before finish, which releases the result so the connection can run the next statement.
    const int linhas = query.numRowsAffected();
    query.finish();
    return linhas;
}

QVariant TComando::escalar(const QVariant &padrao)
{
    return abrir().primeiroValor(padrao);
}

TComandoLote::TComandoLote(TdmBase *dono, QString prefixo, QString linha, QString sufixo,
                           QList<TCampoDef> campos, int maxLinhas)
    : m_dono(dono), m_prefixo(std::move(prefixo)), m_linha(std::move(linha)), m_sufixo(std::move(sufixo)),
      m_campos(std::move(campos)), m_maxLinhas(maxLinhas)
{
    m_retorna = m_sufixo.contains(QLatin1String("returning"), Qt::CaseInsensitive)
                || m_prefixo.trimmed().left(6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
}

TComandoLote::~TComandoLote()
{
    // The set outlives its statements' registrations only while it is
    // being destroyed; take them out so it never sees a freed one.
    for (auto &[n, c] : m_comandos)
        m_dono->m_comandos.removeOne(c.get());
}

QString TComandoLote::Nome(const QString &marcador, int linha)
{
    return marcador + QLatin1Char('_') + QString::number(linha);
}

TComando &TComandoLote::linhas(int n)
{
    if (n < 1 || n > m_maxLinhas)
        throw EColetor(QStringLiteral("Lote de %1 linha(s) fora do limite de %2.").arg(n).arg(m_maxLinhas));
    // Cached per row count, so a later call with the same n reuses the prepared statement.
    auto &slot = m_comandos[n];
    if (!slot) {
        // Rename each marker of the row part per copy.
        QString posicional;
        // For example, linha "(:pA, :pB)" with n = 2 gives "(:pA_0, :pB_0), (:pA_1, :pB_1)". Each
        // '?' is replaced, in order, by the next renamed marker.
        const QStringList nomes = MarcadoresSql(m_linha, &posicional);
        QStringList copias;
        copias.reserve(n);
        for (int i = 0; i < n; ++i) {
            QString copia;
            int k = 0;
            for (QChar c : std::as_const(posicional)) {
                if (c == QLatin1Char('?') && k < nomes.size())
                    copia += QLatin1Char(':') + Nome(nomes[k++], i);
                else
                    copia += c;
            }
            copias.append(copia);
        }
        slot = std::make_unique<TComando>(m_dono, m_prefixo + copias.join(QLatin1String(", ")) + m_sufixo, m_campos);
    }
    return *slot;
}

namespace {
// Runs one chunk of a batch; the rows it returns go to resultado.
void rodarParte(TComando &comando, bool retorna, TDataPacket &resultado)
{
    if (!retorna) {
        comando.executar();
        return;
    }
    TDataPacket parte = comando.abrir();
    for (QVariantList &l : parte.linhas())
        resultado.adicionarLinha(std::move(l));
}
} // namespace

TDataPacket TComandoLote::executarLinhas(int total, const std::function<void(TComando &, int, int)> &vincular)
{
    TDataPacket resultado(m_campos);
    // With total 70 and maxLinhas 32 the chunks are 32, 32 and 6. With total 0 nothing runs and an
    // empty packet comes back.
    for (int inicio = 0; inicio < total; inicio += m_maxLinhas) {
        const int n = std::min(m_maxLinhas, total - inicio);
        TComando &c = linhas(n);
        for (int i = 0; i < n; ++i)
            vincular(c, i, inicio + i);
        rodarParte(c, m_retorna, resultado);
    }
    return resultado;
}

TDataPacket TComandoLote::executarLista(const QString &marcador, const QList<qint64> &codigos,
                                        const std::function<void(TComando &)> &outros)
{
    TDataPacket resultado(m_campos);
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += m_maxLinhas) {
        const int n = static_cast<int>(std::min<qsizetype>(m_maxLinhas, codigos.size() - inicio));
        // The chunk is rounded up to a power of two and capped at maxLinhas. For example, 5 codes
        // use 8 rows, and 40 codes with a limit of 32 use 32 rows and then 8.
        int tamanho = 1;
        while (tamanho < n)
            tamanho *= 2;
        tamanho = std::min(tamanho, m_maxLinhas);
        TComando &c = linhas(tamanho);
        if (outros)
            outros(c);
        for (int i = 0; i < tamanho; ++i)
            c.param(Nome(marcador, i), codigos[inicio + std::min(i, n - 1)]);
        rodarParte(c, m_retorna, resultado);
    }
    return resultado;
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
        // An unclosed quote copies the rest of the text, so nothing after it is taken as a marker.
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
