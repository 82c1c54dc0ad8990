#include "dmprincipal.h"

#include "erros.h"
#include "plataforma.h"
#include "sqliteconexao.h"
#include "sqlitelike.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

thread_local TdmPrincipal *dmPrincipal = nullptr;

namespace {

QString textoErro(const QSqlError &erro)
{
    const QString banco = erro.databaseText().trimmed();
    return banco.isEmpty() ? erro.text().trimmed() : banco;
}

QString identificadorPg(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Integers arrive as int, qlonglong or qulonglong depending on the driver.
QVariant normalizarBruto(const QVariant &v)
{
    if (!EhInteiro(v))
        return v;
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

} // namespace

TdmPrincipal &SessaoAtual()
{
    if (!dmPrincipal || !dmPrincipal->conectado())
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    return *dmPrincipal;
}

TdmPrincipal::TdmPrincipal(const QString &nomeConexao)
    : vlPath(TPlataforma::atual().pastaExecutavel()), m_nomeConexao(nomeConexao)
{
}

TdmPrincipal::~TdmPrincipal()
{
    if (m_ativa)
        desfazerTransacao();
    m_modulos.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_nomeConexao))
        QSqlDatabase::removeDatabase(m_nomeConexao);
    if (dmPrincipal == this)
        dmPrincipal = nullptr;
}

QSqlDatabase TdmPrincipal::banco() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

bool TdmPrincipal::conectado() const
{
    return banco().isOpen();
}

void TdmPrincipal::conectar(const TConfigConexao &config)
{
    m_config = config;
    Dialeto::fixarFusoHorario();
    const bool pg = config.motor == TMotor::PostgreSQL;
    const QString driver = pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EColetor(QStringLiteral("Driver %1 não disponível nesta instalação.").arg(driver));

    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_nomeConexao);
    if (pg) {
        db.setHostName(config.servidor);
        if (config.porta > 0)
            db.setPort(config.porta);
        db.setDatabaseName(config.banco);
        db.setUserName(config.usuario);
        db.setPassword(config.senha);
        // A terminal that drops off the network must not hold locks for long.
        db.setConnectOptions(QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=60;"
                                            "keepalives_interval=10;keepalives_count=3;"
                                            "application_name=coletor"));
    } else {
        if (!QFileInfo::exists(config.servidor))
            throw EColetor(QStringLiteral("Banco de dados %1 não encontrado.").arg(config.servidor));
        db.setDatabaseName(config.servidor);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open())
        throw EColetor(QStringLiteral("Não foi possível conectar (%1): %2")
                           .arg(config.descricao(), textoErro(db.lastError())));
    try {
        if (pg) {
            executarDireto(QStringLiteral("SET client_min_messages = warning"));
            executarDireto(QStringLiteral("SET statement_timeout = '300s'"));
            executarDireto(QStringLiteral("SET lock_timeout = '30s'"));
            executarDireto(QStringLiteral("SET idle_in_transaction_session_timeout = '120s'"));
            if (!config.esquema.isEmpty())
                executarDireto(QStringLiteral("SET search_path TO %1").arg(identificadorPg(config.esquema)));
        } else {
            executarDireto(QStringLiteral("PRAGMA journal_mode = WAL"));
            executarDireto(QStringLiteral("PRAGMA synchronous = NORMAL"));
            executarDireto(QStringLiteral("PRAGMA foreign_keys = ON"));
            for (const QString &ajuste : AjustesConexaoSQLite())
                executarDireto(ajuste);
            InstalarLikeSemCaixa(db);
            // Opening any file succeeds; this proves it is a database.
            executarDireto(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
    } catch (const EColetor &e) {
        db.close();
        throw EColetor(QStringLiteral("Não foi possível preparar a conexão (%1): %2")
                           .arg(config.descricao(), e.mensagem()));
    }
}

void TdmPrincipal::executarDireto(const QString &sql)
{
    QSqlQuery q(banco());
    if (!q.exec(sql))
        throw EBancoDados(textoErro(q.lastError()), q.lastError().nativeErrorCode());
}

void TdmPrincipal::falhar(const QSqlError &erro, const QString &sql)
{
    const QString mensagem = textoErro(erro);
    // PostgreSQL aborts the whole transaction on any error; do the same on
    // SQLite so both engines behave alike.
    if (m_ativa)
        desfazerTransacao(mensagem);
    Q_UNUSED(sql);
    throw EBancoDados(mensagem, erro.nativeErrorCode());
}

void TdmPrincipal::preparar(QSqlQuery &query, const QString &sql)
{
    if (!query.prepare(Dialeto::prepararSql(m_config.motor, sql)))
        falhar(query.lastError(), sql);
}

void TdmPrincipal::executar(QSqlQuery &query, const QString &sql)
{
    if (transacaoPerdida())
        throw EColetor(m_motivoPerda);
    if (!query.exec())
        falhar(query.lastError(), sql);
}

TDataPacket TdmPrincipal::lerPacote(QSqlQuery &query, const QList<TCampoDef> &campos, TLayoutResultado *cache)
{
    TLayoutResultado local;
    TLayoutResultado &layout = cache ? *cache : local;
    if (layout.defs.isEmpty()) {
        const QSqlRecord registro = query.record();
        for (int i = 0; i < registro.count(); ++i) {
            const QString nome = registro.fieldName(i);
            int achado = -1;
            for (int j = 0; j < campos.size() && achado < 0; ++j) {
                if (campos[j].nome.compare(nome, Qt::CaseInsensitive) == 0)
                    achado = j;
            }
            layout.declarado.append(achado >= 0);
            layout.defs.append(achado >= 0 ? campos[achado] : TCampoDef{nome});
        }
    }
    const QList<TCampoDef> &defs = layout.defs;
    TDataPacket pacote(defs);
    // Read everything before the next statement runs on this connection.
    while (query.next()) {
        QVariantList linha;
        linha.reserve(defs.size());
        for (int i = 0; i < defs.size(); ++i) {
            const QVariant v = query.value(i);
            linha.append(layout.declarado[i] ? NormalizarValor(v, defs[i].tipo) : normalizarBruto(v));
        }
        pacote.adicionarLinha(std::move(linha));
    }
    query.finish();
    return pacote;
}

QSqlQuery TdmPrincipal::executarAvulsa(const QString &sql, const QVariantList &parametros)
{
    QString posicional;
    const QStringList marcadores = MarcadoresSql(sql, &posicional);
    if (marcadores.size() != parametros.size())
        throw EColetor(QStringLiteral("O comando tem %1 parâmetro(s) e recebeu %2 valor(es).")
                           .arg(marcadores.size())
                           .arg(parametros.size()));
    QSqlQuery query(banco());
    query.setForwardOnly(true);
    if (marcadores.isEmpty()) {
        // Unprepared: PostgreSQL cannot prepare DDL, and there is nothing to bind.
        if (transacaoPerdida())
            throw EColetor(m_motivoPerda);
        if (!query.exec(Dialeto::prepararSql(m_config.motor, sql)))
            falhar(query.lastError(), sql);
        return query;
    }
    preparar(query, posicional);
    for (int i = 0; i < parametros.size(); ++i)
        query.bindValue(i, Dialeto::paraBanco(parametros[i]));
    executar(query, sql);
    return query;
}

void TdmPrincipal::ExecuteSql(const QString &sql, const QVariantList &parametros)
{
    SessaoAtual().executarAvulsa(sql, parametros).finish();
}

QVariant TdmPrincipal::ExecuteScalar(const QString &sql, const QVariant &padraoSeNulo,
                                     const QVariantList &parametros)
{
    return GetDataSet(sql, parametros).primeiroValor(padraoSeNulo);
}

TDataPacket TdmPrincipal::GetDataSet(const QString &sql, const QVariantList &parametros,
                                     const QList<TCampoDef> &campos)
{
    TdmPrincipal &s = SessaoAtual();
    QSqlQuery query = s.executarAvulsa(sql, parametros);
    return s.lerPacote(query, campos);
}

QDateTime TdmPrincipal::horaServidor()
{
    QSqlQuery query(banco());
    preparar(query, QStringLiteral("select {AGORA} as Data"));
    executar(query, QString());
    const TDataPacket pacote = lerPacote(query, {{QStringLiteral("Data"), TTipoCampo::DataHora}});
    return pacote.vazio() ? QDateTime() : pacote.dataHora(0, u"Data");
}

bool TdmPrincipal::servidorRemoto(const TConfigConexao &config)
{
    if (config.motor == TMotor::SQLite)
        return false;
    const QString host = config.servidor.trimmed().toLower();
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost")
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"))
        return false;
    return host != QSysInfo::machineHostName().toLower();
}

void TdmPrincipal::ajustarRelogio()
{
    if (!servidorRemoto(m_config))
        return;
    const QDateTime agora = horaServidor();
    if (agora.isValid())
        TPlataforma::atual().definirRelogio(agora); // a refusal changes nothing
}

void TdmPrincipal::iniciarTransacao()
{
    if (m_ativa)
        throw EColetor(QStringLiteral("Já existe uma transação aberta nesta conexão."));
    // IMMEDIATE takes the write lock at once, so two terminals never both
    // read and then fail to write.
    executarDireto(m_config.motor == TMotor::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                    : QStringLiteral("BEGIN"));
    m_ativa = true;
    m_motivoPerda.clear();
}

void TdmPrincipal::confirmarTransacao()
{
    if (!m_ativa) {
        throw EColetor(m_motivoPerda.isEmpty() ? QStringLiteral("Nenhuma transação aberta nesta conexão.")
                                               : m_motivoPerda);
    }
    QSqlQuery q(banco());
    if (!q.exec(QStringLiteral("COMMIT")))
        falhar(q.lastError(), QStringLiteral("COMMIT"));
    m_ativa = false;
}

void TdmPrincipal::desfazerTransacao(const QString &motivo)
{
    if (m_ativa) {
        m_ativa = false;
        QSqlQuery q(banco());
        q.exec(QStringLiteral("ROLLBACK")); // nothing more can be done if this fails
    }
    if (m_escopos > 0 && m_motivoPerda.isEmpty())
        m_motivoPerda = motivo.isEmpty() ? QStringLiteral("A transação foi desfeita.") : motivo;
}

void TdmPrincipal::fecharEscopo()
{
    if (--m_escopos <= 0) {
        m_escopos = 0;
        m_motivoPerda.clear();
    }
}

void TdmPrincipal::executarIsolado(const QString &sql, const QVariantList &parametros)
{
    QString posicional;
    MarcadoresSql(sql, &posicional);
    QSqlQuery query(banco());
    auto rodar = [&] {
        if (!query.prepare(Dialeto::prepararSql(m_config.motor, posicional)))
            throw EBancoDados(textoErro(query.lastError()), query.lastError().nativeErrorCode());
        for (int i = 0; i < parametros.size(); ++i)
            query.bindValue(i, Dialeto::paraBanco(parametros[i]));
        if (!query.exec())
            throw EBancoDados(textoErro(query.lastError()), query.lastError().nativeErrorCode());
        query.finish();
    };
    if (!m_ativa) {
        rodar();
        return;
    }
    executarDireto(QStringLiteral("SAVEPOINT coletor_isolado"));
    try {
        rodar();
    } catch (...) {
        executarDireto(QStringLiteral("ROLLBACK TO SAVEPOINT coletor_isolado"));
        executarDireto(QStringLiteral("RELEASE SAVEPOINT coletor_isolado"));
        throw;
    }
    executarDireto(QStringLiteral("RELEASE SAVEPOINT coletor_isolado"));
}
