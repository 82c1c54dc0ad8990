#include "dmprincipal.h"

#include "erros.h"
#include "logger.h"
#include "logwms.h"
#include "plataforma.h"
#include "sqliteconexao.h"
#include "sqlitelike.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>

thread_local TdmPrincipal *dmPrincipal = nullptr;

namespace {

// The server's text, else the driver's, else a fixed one: never empty.
QString textoErro(const QSqlError &erro)
{
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty())
        texto = erro.driverText().trimmed();
    if (texto.isEmpty())
        texto = erro.text().trimmed();
    return texto.isEmpty() ? MsgErroSemDescricao : texto;
}

void registrarErro(const QString &texto)
{
    TLoggerSingleton::ObterInstancia().RegistrarLog(texto, TLogLevel::llError);
}

// What the operator reads for a refused statement; the engine's text and
// the statement (its text only, never the values) go to the log.
EBancoDados erroBanco(const QSqlError &erro, const QString &sql = QString())
{
    const QString codigo = erro.nativeErrorCode();
    const QString motor = textoErro(erro);
    registrarErro(QStringLiteral("[TdmPrincipal] Erro do banco de dados (%1): %2%3")
                      .arg(codigo.isEmpty() ? QStringLiteral("sem código") : codigo, motor,
                           sql.isEmpty() ? QString() : QStringLiteral(" | ") + sql.simplified()));
    return EBancoDados(MensagemErroBanco(codigo), codigo, false, motor);
}

void registrarInfo(const QString &texto)
{
    TLoggerSingleton::ObterInstancia().RegistrarLog(texto, TLogLevel::llInfo);
}

bool ehLeitura(const QString &sql)
{
    const QString inicio = sql.trimmed().left(6).toLower();
    return inicio.startsWith(QLatin1String("select")) || inicio.startsWith(QLatin1String("with"));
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
    if (!dmPrincipal)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    if (!dmPrincipal->conectado())
        dmPrincipal->garantirConexao();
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
    m_insereOperacao.reset();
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
        // libpq's list form: the hosts in one comma list (the driver quotes
        // it), the ports in a list of the same length among the options,
        // an empty item standing for the default port.
        QStringList hosts;
        QStringList portas;
        bool algumaPorta = false;
        for (const TServidorBanco &s : config.servidores()) {
            hosts.append(s.host);
            portas.append(s.porta > 0 ? QString::number(s.porta) : QString());
            algumaPorta = algumaPorta || s.porta > 0;
        }
        db.setHostName(hosts.join(QLatin1Char(',')));
        db.setDatabaseName(config.banco);
        db.setUserName(config.usuario);
        db.setPassword(config.senha);
        // A terminal that drops off the network must not hold locks for long.
        m_opcoesPg = QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=60;"
                                    "keepalives_interval=10;keepalives_count=3;"
                                    "application_name=coletor");
        if (algumaPorta)
            m_opcoesPg += QStringLiteral(";port=") + portas.join(QLatin1Char(','));
    } else {
        if (!QFileInfo::exists(config.servidor))
            throw EColetor(QStringLiteral("Banco de dados %1 não encontrado.").arg(config.servidor));
        db.setDatabaseName(config.servidor);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    m_configurado = true;
    abrir();
}

void TdmPrincipal::abrir()
{
    const TConfigConexao &config = m_config;
    const bool pg = config.motor == TMotor::PostgreSQL;
    QSqlDatabase db = banco();
    m_tabelaOperacao = -1;
    m_insereOperacao.reset();
    m_operacoesLimpas = false;
    m_somenteLeitura = false;
    if (pg) {
        // The first server of the list that accepts writes: the primary,
        // wherever it is after a promotion.
        db.setConnectOptions(m_opcoesPg + QStringLiteral(";target_session_attrs=read-write"));
        if (!db.open()) {
            const QString motivo = textoErro(db.lastError()).replace(QLatin1Char('\n'), QLatin1String(" | "));
            // None does (a primary gone, its standby not promoted yet):
            // lookups still work on a standby, writes are refused as a lost
            // connection and look for the primary again.
            db.setConnectOptions(m_opcoesPg + QStringLiteral(";target_session_attrs=any"));
            if (db.open()) {
                m_somenteLeitura = true;
                TLoggerSingleton::ObterInstancia().RegistrarLog(
                    QStringLiteral("[TdmPrincipal] Nenhum servidor aceita gravação (%1); conectado só para consultas.")
                        .arg(motivo),
                    TLogLevel::llWarn);
            }
        }
    } else {
        db.open();
    }
    if (!db.isOpen())
        throw EColetor(QStringLiteral("Não foi possível conectar (%1): %2")
                           .arg(config.descricao(), textoErro(db.lastError())));
    try {
        if (pg) {
            // The session's settings in one round trip, with this
            // connection's id for the operation keys its commits write: a
            // UUID the server draws, in 22 characters, so that id:count fits
            // the key's column however long the connection lives.
            const QString ajustes = QStringLiteral(
                "select set_config('client_min_messages', 'warning', false), "
                "set_config('statement_timeout', '300s', false), set_config('lock_timeout', '30s', false), "
                "set_config('idle_in_transaction_session_timeout', '120s', false), "
                "set_config('coletor.operacao', rtrim(encode(uuid_send(gen_random_uuid()), 'base64'), '='), false), "
                "set_config('coletor.operacoes', '0', false)");
            QSqlQuery q(db);
            if (!q.exec(ajustes) || !q.next())
                throw erroBanco(q.lastError(), ajustes);
            m_sessaoOperacao = q.value(4).toString();
            m_operacoesDaSessao = 0;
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

void TdmPrincipal::reconectar()
{
    if (!m_configurado)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    // The server's side of any transaction is gone with the connection.
    if (m_ativa && m_logInicioTransacao < m_logPendente.size())
        m_logPendente.resize(m_logInicioTransacao);
    m_ativa = false;
    m_insereOperacao.reset();
    QSqlDatabase db = banco();
    db.close();
    // Prepared statements belong to the closed connection.
    for (auto &[tipo, modulo] : m_modulos)
        modulo->liberarComandos();
    try {
        abrir();
    } catch (const EColetor &e) {
        registrarErro(QStringLiteral("[TdmPrincipal] Reconexão falhou: ") + e.mensagem());
        throw EBancoDados(MsgConexaoPerdida, QStringLiteral("08006"), true);
    }
    registrarInfo(QStringLiteral("[TdmPrincipal] Conexão com o banco de dados reaberta."));
}

void TdmPrincipal::garantirConexao()
{
    if (conectado())
        return;
    // Statements of an open scope must fail with its first error instead.
    if (m_escopos > 0 && !m_motivoPerda.isEmpty())
        throw EColetor(m_motivoPerda, true);
    if (!m_configurado || m_escopos > 0)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    reconectar();
}

bool TdmPrincipal::erroDeConexao(const QSqlError &erro)
{
    const QString codigo = erro.nativeErrorCode();
    // 25006: a write on a server that is read-only, a standby not promoted
    // yet; the primary is looked for again as after a lost connection.
    if (codigo.startsWith(QLatin1String("08")) || codigo == QLatin1String("57P01")
        || codigo == QLatin1String("57P02") || codigo == QLatin1String("57P03") || codigo == QLatin1String("25006"))
        return true;
    if (!banco().isOpen())
        return true;
    // The SQLite driver tags ordinary statement failures as connection errors.
    if (m_config.motor != TMotor::PostgreSQL || !codigo.isEmpty())
        return false;
    if (erro.type() == QSqlError::ConnectionError)
        return true;
    // libpq reports a dropped socket without a code: ask the server. Inside
    // an aborted transaction it answers with a code, so it is still there.
    QSqlQuery sonda(banco());
    return !sonda.exec(QStringLiteral("SELECT 1")) && sonda.lastError().nativeErrorCode().isEmpty();
}

void TdmPrincipal::perderConexao()
{
    registrarErro(QStringLiteral("[TdmPrincipal] Conexão com o banco de dados perdida."));
    if (m_ativa && m_logInicioTransacao < m_logPendente.size())
        m_logPendente.resize(m_logInicioTransacao);
    m_ativa = false;
    if (m_escopos > 0 && m_motivoPerda.isEmpty())
        m_motivoPerda = MsgConexaoPerdida;
    // Opened again at once when the server answers, so the operator's next
    // scan works; otherwise the next use tries again.
    if (m_escopos == 0) {
        try {
            reconectar();
        } catch (const EColetor &) {
        }
    } else {
        banco().close();
    }
    throw EBancoDados(MsgConexaoPerdida, QStringLiteral("08006"), true);
}

namespace {
// libpq's own connection under the driver, for the one text the driver
// cannot run: two statements whose last answer decides.
PGconn *conexaoPq(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn *const *>(v.constData());
    return nullptr;
}

// Runs a text of statements and keeps the answer of the last one, or of the
// first that failed (the rest are skipped then), as the driver reports it.
bool executarPq(PGconn *pq, const QString &sql, QSqlError *erro)
{
    PGresult *r = PQexec(pq, sql.toUtf8().constData());
    const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    const bool ok = estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
    if (!ok) {
        const char *codigo = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pq)).trimmed();
        *erro = QSqlError(QStringLiteral("QPSQL: Unable to commit"), texto,
                          PQstatus(pq) == CONNECTION_BAD ? QSqlError::ConnectionError : QSqlError::TransactionError,
                          codigo ? QString::fromLatin1(codigo) : QString());
    }
    PQclear(r);
    return ok;
}
} // namespace

bool TdmPrincipal::registraOperacoes()
{
    if (m_tabelaOperacao < 0 || m_tabelaOperacao == 0) {
        // Absent while the schema is being migrated: checked again then.
        QSqlQuery q(banco());
        const QString sql = m_config.motor == TMotor::PostgreSQL
                                ? QStringLiteral("select to_regclass('tboperacao') is not null")
                                : QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                 "and lower(name) = 'tboperacao'");
        if (!q.exec(sql))
            falhar(q.lastError(), sql);
        m_tabelaOperacao = q.next() && q.value(0).toBool() ? 1 : 0;
    }
    return m_tabelaOperacao == 1;
}

void TdmPrincipal::limparOperacoes()
{
    // Once per connection: keys are only needed for a few minutes, a week
    // is plenty, and a commit should not pay for the clean-up. Each engine
    // compares with the clock its keys were written by.
    if (m_operacoesLimpas)
        return;
    const qint64 semana = qint64(7) * 24 * 3600 * 1000;
    const QString limpar = m_config.motor == TMotor::PostgreSQL
                               ? QStringLiteral("delete from tbOperacao where dtCriacao < "
                                                "(extract(epoch from clock_timestamp()) * 1000)::bigint - ?")
                               : QStringLiteral("delete from tbOperacao where dtCriacao < ?");
    QSqlQuery l(banco());
    if (!l.prepare(limpar))
        falhar(l.lastError(), limpar);
    l.bindValue(0, m_config.motor == TMotor::PostgreSQL
                       ? semana
                       : TPlataforma::atual().agora().toMSecsSinceEpoch() - semana);
    if (!l.exec())
        falhar(l.lastError(), limpar);
    m_operacoesLimpas = true;
}

void TdmPrincipal::gravarChaveOperacao()
{
    m_chaveOperacao.clear();
    if (!registraOperacoes())
        return;
    const QString chave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qint64 agora = TPlataforma::atual().agora().toMSecsSinceEpoch();
    limparOperacoes();
    // Prepared once per connection: every commit runs it.
    const QString sql = QStringLiteral("insert into tbOperacao (cdOperacao, dtCriacao) values (?, ?)");
    if (!m_insereOperacao) {
        m_insereOperacao = std::make_unique<QSqlQuery>(banco());
        if (!m_insereOperacao->prepare(sql)) {
            const QSqlError erro = m_insereOperacao->lastError();
            m_insereOperacao.reset();
            falhar(erro, sql);
        }
    }
    m_insereOperacao->bindValue(0, chave);
    m_insereOperacao->bindValue(1, agora);
    if (!m_insereOperacao->exec())
        falhar(m_insereOperacao->lastError(), sql);
    m_chaveOperacao = chave;
}

bool TdmPrincipal::operacaoGravada()
{
    QSqlQuery q(banco());
    const QString sql = QStringLiteral("select count(*) from tbOperacao where cdOperacao = ?");
    if (!q.prepare(sql) )
        throw EColetor(MsgConexaoPerdidaIncerta, true);
    q.bindValue(0, m_chaveOperacao);
    if (!q.exec() || !q.next())
        throw EColetor(MsgConexaoPerdidaIncerta, true);
    const bool gravada = q.value(0).toLongLong() > 0;
    // A standby still in recovery may not have received or replayed the
    // commit yet: only a server that accepts writes says "not saved".
    if (!gravada && m_somenteLeitura)
        throw EColetor(MsgConexaoPerdidaIncerta, true);
    return gravada;
}

void TdmPrincipal::executarDireto(const QString &sql)
{
    QSqlQuery q(banco());
    if (!q.exec(sql))
        throw erroBanco(q.lastError(), sql);
}

void TdmPrincipal::falhar(const QSqlError &erro, const QString &sql)
{
    if (erroDeConexao(erro)) {
        if (erro.nativeErrorCode() == QLatin1String("25006"))
            registrarErro(QStringLiteral("[TdmPrincipal] O servidor recusou a gravação: só aceita consultas."));
        perderConexao();
    }
    EBancoDados e = erroBanco(erro, sql);
    // PostgreSQL aborts the whole transaction on any error; do the same on
    // SQLite so both engines behave alike.
    if (m_ativa)
        desfazerTransacao(e.mensagem());
    throw e;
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
    // A NUL never reaches the engine: PostgreSQL refuses it (or the driver
    // cuts the statement at it), SQLite would store it. Both refuse alike.
    for (const QVariant &valor : query.boundValues()) {
        if (valor.typeId() == QMetaType::QString && valor.toString().contains(QChar(0))) {
            registrarErro(QStringLiteral("[TdmPrincipal] Texto com NUL recusado antes de: ") + sql.simplified());
            if (m_ativa)
                desfazerTransacao(MsgBancoTextoInvalido);
            throw EBancoDados(MsgBancoTextoInvalido, QStringLiteral("22021"));
        }
    }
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
    try {
        QSqlQuery query = s.executarAvulsa(sql, parametros);
        return s.lerPacote(query, campos);
    } catch (const EBancoDados &e) {
        // A lookup outside a transaction runs once more on the new connection.
        if (!e.conexaoPerdida() || s.emEscopo() || !ehLeitura(sql))
            throw;
    }
    s.garantirConexao();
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
    // Only a standby answered last time: look for the primary again, a
    // promotion may have happened since.
    if (m_somenteLeitura)
        reconectar();
    // Still none accepts writes: nothing is written, as after a lost
    // connection, and the next operation looks again.
    auto exigirGravacao = [this] {
        if (m_somenteLeitura)
            throw EBancoDados(MsgConexaoPerdida, QStringLiteral("25006"), true);
    };
    exigirGravacao();
    // IMMEDIATE takes the write lock at once, so two terminals never both
    // read and then fail to write.
    const QString begin = m_config.motor == TMotor::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                          : QStringLiteral("BEGIN");
    QSqlQuery q(banco());
    if (!q.exec(begin)) {
        const QSqlError erro = q.lastError();
        if (!erroDeConexao(erro))
            throw erroBanco(erro, begin);
        // Nothing was written yet: open the connection again and begin there.
        q = QSqlQuery();
        reconectar();
        exigirGravacao();
        QSqlQuery outra(banco());
        if (!outra.exec(begin)) {
            if (erroDeConexao(outra.lastError()))
                perderConexao();
            throw erroBanco(outra.lastError(), begin);
        }
    }
    m_ativa = true;
    m_motivoPerda.clear();
    m_logInicioTransacao = m_logPendente.size();
}

void TdmPrincipal::confirmarTransacao()
{
    if (!m_ativa) {
        throw EColetor(m_motivoPerda.isEmpty() ? QStringLiteral("Nenhuma transação aberta nesta conexão.")
                                               : m_motivoPerda);
    }
    // On PostgreSQL the key and the COMMIT go in one round trip: one text of
    // two statements, the second skipped when the first fails. The server
    // builds the key from this connection's id and its count of committed
    // keys (a setting that a rollback takes back), which this side counts
    // too: nothing of ours is pasted into the text.
    PGconn *pq = m_config.motor == TMotor::PostgreSQL ? conexaoPq(banco()) : nullptr;
    const bool juntos = pq && registraOperacoes();
    if (juntos) {
        limparOperacoes();
        m_chaveOperacao = m_sessaoOperacao + QLatin1Char(':') + QString::number(m_operacoesDaSessao + 1);
    } else {
        gravarChaveOperacao(); // before COMMIT: a failure here leaves nothing written
    }
    if (testeAntesDoCommit)
        testeAntesDoCommit();
    const QString commit = juntos ? QStringLiteral(
                                        "insert into tbOperacao (cdOperacao, dtCriacao) values ("
                                        "current_setting('coletor.operacao') || ':' || "
                                        "set_config('coletor.operacoes', "
                                        "(current_setting('coletor.operacoes')::bigint + 1)::text, false), "
                                        "(extract(epoch from clock_timestamp()) * 1000)::bigint); COMMIT")
                                  : QStringLiteral("COMMIT");
    QSqlError erro;
    bool confirmado;
    if (juntos) {
        confirmado = executarPq(pq, commit, &erro);
        // Counted as soon as the server counted it: nothing that runs after
        // may leave the two apart.
        if (confirmado)
            ++m_operacoesDaSessao;
    } else {
        QSqlQuery q(banco());
        confirmado = q.exec(commit);
        erro = q.lastError();
    }
    if (testeDepoisDoCommit)
        testeDepoisDoCommit();
    if (confirmado && !testeRespostaDoCommitPerdida) {
        m_ativa = false;
        return;
    }
    if (!confirmado && !erroDeConexao(erro))
        falhar(erro, commit);
    // COMMIT was sent and no answer came: it may or may not have been
    // applied. The key written inside the transaction tells.
    m_ativa = false;
    registrarErro(QStringLiteral("[TdmPrincipal] COMMIT sem resposta; verificando a operação ")
                                      + m_chaveOperacao);
    try {
        reconectar();
    } catch (const EColetor &) {
        throw EColetor(MsgConexaoPerdidaIncerta, true);
    }
    if (m_chaveOperacao.isEmpty())
        throw EColetor(MsgConexaoPerdidaIncerta, true);
    if (operacaoGravada())
        return;
    if (m_escopos > 0 && m_motivoPerda.isEmpty())
        m_motivoPerda = MsgConexaoPerdida;
    throw EBancoDados(MsgConexaoPerdida, QStringLiteral("08006"), true);
}

void TdmPrincipal::desfazerTransacao(const QString &motivo)
{
    if (m_ativa) {
        m_ativa = false;
        QSqlQuery q(banco());
        q.exec(QStringLiteral("ROLLBACK")); // nothing more can be done if this fails
        // The log lines of the undone work go with it.
        if (m_logInicioTransacao < m_logPendente.size())
            m_logPendente.resize(m_logInicioTransacao);
    }
    if (m_escopos > 0 && m_motivoPerda.isEmpty())
        m_motivoPerda = motivo.isEmpty() ? QStringLiteral("A transação foi desfeita.") : motivo;
}

void TdmPrincipal::fecharEscopo()
{
    if (--m_escopos <= 0) {
        m_escopos = 0;
        m_motivoPerda.clear();
        gravarLogPendente();
    }
}

bool TdmPrincipal::guardarLog(QVariantList linha)
{
    if (m_escopos == 0 && m_lotesLog == 0)
        return false;
    m_logPendente.append(std::move(linha));
    return true;
}

void TdmPrincipal::fecharLoteLog()
{
    if (m_lotesLog > 0)
        --m_lotesLog;
    gravarLogPendente();
}

void TdmPrincipal::gravarLogPendente()
{
    if (m_escopos > 0 || m_lotesLog > 0 || m_logPendente.isEmpty())
        return;
    QList<QVariantList> linhas;
    linhas.swap(m_logPendente);
    m_logInicioTransacao = 0;
    TLogWMS::GravarPendentes(*this, std::move(linhas));
}
