/*
 * Applies the SQL scripts of a folder in name order, skipping those already recorded in
 * tbVersaoBanco. aplicarPasta splits each pending file with comandosDoScript, then runs its
 * statements, the optional callback and the record insert in one EmTransacaoPropria call. migrar
 * picks the engine's resource folder.
 */
#include "migrador.h"

#include "dmprincipal.h"
#include "erros.h"
#include "plataforma.h"
#include "transacao.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

// Registers the migracoes resource so that the ":/db/" paths resolve; the constructor calls it
// before any folder is read.
static void iniciarRecursos()
{
    // The scripts live in this static library's resources.
    Q_INIT_RESOURCE(migracoes);
}

TMigrador::TMigrador(TdmPrincipal &sessao) : m_sessao(sessao)
{
    iniciarRecursos();
}

void TMigrador::criarTabelaVersao()
{
    QSqlQuery q(m_sessao.banco());
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbVersaoBanco ("
                               "nmScript VARCHAR(255) NOT NULL PRIMARY KEY, dtAplicado VARCHAR(30) NOT NULL)")))
        throw EColetor(QStringLiteral("Não foi possível criar a tabela de versões: ") + q.lastError().text());
}

QStringList TMigrador::aplicadas()
{
    // The table is created first so that the select also works on a database that never had it.
    criarTabelaVersao();
    TUsarSessao usar(m_sessao);
    QStringList nomes;
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral("select nmScript from tbVersaoBanco order by nmScript"));
    for (int i = 0; i < p.quantidade(); ++i)
        nomes.append(p.texto(i, u"nmScript"));
    return nomes;
}

QStringList TMigrador::comandosDoScript(const QString &texto)
{
    QStringList comandos;
    QString atual;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (const QString &linha : linhas) {
        const QString limpa = linha.trimmed();
        // Only whole lines starting with "--" are dropped; a comment after code on the same line
        // stays in the statement.
        if (limpa.startsWith(QLatin1String("--")))
            continue;
        atual += linha + QLatin1Char('\n');
        if (limpa.endsWith(QLatin1Char(';'))) {
            QString comando = atual.trimmed();
            // Removes the closing ";". A line holding only ";" leaves an empty statement, which is
            // skipped. Example: the lines "CREATE TABLE t (", "x INT" and ");" give one statement,
            // "CREATE TABLE t (\nx INT\n)".
            comando.chop(1);
            if (!comando.trimmed().isEmpty())
                comandos.append(comando);
            atual.clear();
        }
    }
    // Text after the last ";" still counts as a final statement.
    if (!atual.trimmed().isEmpty())
        comandos.append(atual.trimmed());
    return comandos;
}

QStringList TMigrador::aplicarPasta(const QString &pasta, const QString &prefixo,
                                    const std::function<void()> &depois)
{
    const QStringList feitas = aplicadas();
    QDir dir(pasta);
    QStringList arquivos = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList aplicadasAgora;
    TUsarSessao usar(m_sessao);
    for (const QString &arquivo : arquivos) {
            const QString nome = prefixo + arquivo;
            if (feitas.contains(nome))
                continue;
            QFile f(dir.filePath(arquivo));
            if (!f.open(QIODevice::ReadOnly))
                throw EColetor(QStringLiteral("Não foi possível ler %1").arg(f.fileName()));
            const QStringList comandos = comandosDoScript(QString::fromUtf8(f.readAll()));
            // The record insert comes after every statement and after depois. A statement that
            // throws therefore leaves the script unrecorded, and it is still pending on the next
            // run.
            EmTransacaoPropria([&] {
                for (const QString &comando : comandos) {
                    try {
                        TdmPrincipal::ExecuteSql(comando);
                    } catch (const EColetor &e) {
                        // The error names the script and repeats the failing statement.
                        throw EColetor(QStringLiteral("%1: %2\n%3").arg(nome, e.mensagem(), comando));
                    }
                }
                if (depois)
                    depois();
                TdmPrincipal::ExecuteSql(
                    QStringLiteral("insert into tbVersaoBanco (nmScript, dtAplicado) values (:nome, :quando)"),
                    {nome, Dialeto::textoDataHora(TPlataforma::atual().agora())});
            });
            aplicadasAgora.append(nome);
    }
    return aplicadasAgora;
}

QStringList TMigrador::migrar()
{
    // Any engine other than SQLite uses the postgresql folder; the empty prefix records plain file
    // names.
    const QString motor = m_sessao.motor() == TMotor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    return aplicarPasta(QStringLiteral(":/db/") + motor, QString());
}
