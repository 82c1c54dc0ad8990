#include "bancoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "migrador.h"

#include "erroteste.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The schema is written once for both engines. These tests read back what
// each engine made of it (tables, columns and their kind, keys, indexes,
// views, CHECK constraints, foreign keys) as sorted lines, so that any
// difference between engines, or between a database made by the earlier
// per-engine scripts and a fresh one, shows as a line.
namespace {

// Maps a declared SQLite type to an engine-neutral kind, testing substrings in the order of
// SQLite's affinity rules, so INT is checked first. DATA_TEXT and DATAHORA_TEXT are matched
// exactly before the TEXT test because both contain TEXT. They give data and datahora unless
// porAfinidade asks for plain texto. Anything unmatched becomes outro: plus the type, so it stands
// out in a diff.
QString kindSqlite(const QString &declarado, bool porAfinidade)
{
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("inteiro");
    if (t == QLatin1String("DATA_TEXT"))
        return porAfinidade ? QStringLiteral("texto") : QStringLiteral("data");
    if (t == QLatin1String("DATAHORA_TEXT"))
        return porAfinidade ? QStringLiteral("texto") : QStringLiteral("datahora");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return QStringLiteral("texto");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return QStringLiteral("decimal");
    return QStringLiteral("outro:") + t;
}

// Maps information_schema data_type names to the same kinds as kindSqlite. Every timestamp variant
// counts as datahora, and numeric, real and double precision all become decimal, just as REAL and
// NUMERIC do on SQLite.
QString kindPg(const QString &tipo)
{
    if (tipo == QLatin1String("integer") || tipo == QLatin1String("bigint") || tipo == QLatin1String("smallint"))
        return QStringLiteral("inteiro");
    if (tipo == QLatin1String("character varying") || tipo == QLatin1String("text") || tipo == QLatin1String("character"))
        return QStringLiteral("texto");
    if (tipo == QLatin1String("date"))
        return QStringLiteral("data");
    if (tipo.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("datahora");
    if (tipo == QLatin1String("numeric") || tipo == QLatin1String("double precision") || tipo == QLatin1String("real"))
        return QStringLiteral("decimal");
    return QStringLiteral("outro:") + tipo;
}

// Runs a query and returns each row as its fields' text joined with '|'. Callers split on '|' to
// get the columns back. A null field becomes an empty string through toString().
QStringList linhas(const QString &sql, const QVariantList &parametros = {})
{
    const TDataPacket p = TdmPrincipal::GetDataSet(sql, parametros);
    QStringList r;
    for (int i = 0; i < p.quantidade(); ++i) {
        QStringList campos;
        for (int c = 0; c < p.campos().size(); ++c)
            campos.append(p.linhas()[i][c].toString());
        r.append(campos.join(QLatin1Char('|')));
    }
    return r;
}

// Lowercases the names and writes them as (a,b,c) with no spaces. This is the same shape
// catalogoPg builds with string_agg, so key, index and check lines from both engines match.
QString lista(QStringList nomes)
{
    for (QString &n : nomes)
        n = n.toLower();
    return QLatin1Char('(') + nomes.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The parenthesised bodies of the CHECK clauses of a CREATE TABLE text.
QStringList checksDoTexto(const QString &sql)
{
    // From each 'CHECK (' match, the scan counts nesting: nivel starts at 1 for that opening
    // parenthesis, and the loop stops just past the matching ')'. For CHECK (x IN (1,2)) the body
    // taken is 'x IN (1,2)', because i - inicio - 1 leaves out the closing ')'.
    QStringList corpos;
    static const QRegularExpression check(QStringLiteral(R"(\bCHECK\s*\()"), QRegularExpression::CaseInsensitiveOption);
    auto it = check.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        int nivel = 1;
        qsizetype i = m.capturedEnd();
        const qsizetype inicio = i;
        for (; i < sql.size() && nivel > 0; ++i) {
            if (sql[i] == QLatin1Char('('))
                ++nivel;
            else if (sql[i] == QLatin1Char(')'))
                --nivel;
        }
        corpos.append(sql.mid(inicio, i - inicio - 1));
    }
    return corpos;
}

QStringList catalogoSqlite(bool porAfinidade)
{
    QStringList r;
    // Objects whose names start with sqlite are SQLite's own and are skipped.
    const QStringList objetos = linhas(QStringLiteral(
        "select type, lower(name), sql from sqlite_master "
        "where type in ('table', 'view') and name not like 'sqlite%' order by name"));
    for (const QString &o : objetos) {
        const QString tipo = o.section(QLatin1Char('|'), 0, 0);
        const QString nome = o.section(QLatin1Char('|'), 1, 1);
        // section with no end index keeps everything after the second '|', so the CREATE text
        // stays whole.
        const QString sql = o.section(QLatin1Char('|'), 2);
        const QStringList colunas = linhas(QStringLiteral("select lower(name), type, \"notnull\", pk from pragma_table_info(:t) order by cid"), {nome});
        QStringList nomesColunas;
        // pk in table_info is the column's 1-based place in the primary key, or 0 if it is not
        // part of the key. A QMap keyed by that place returns the key columns in key order: pk 2
        // for b and pk 1 for a gives (a,b).
        QMap<int, QString> chavePorPosicao;
        for (const QString &c : colunas) {
            const QStringList f = c.split(QLatin1Char('|'));
            nomesColunas.append(f[0]);
            if (f[3].toInt() > 0)
                chavePorPosicao.insert(f[3].toInt(), f[0]);
        }
        const QStringList chave = chavePorPosicao.values();
        // Views get only their column list. Keys, indexes and checks are read only for tables.
        if (tipo == QLatin1String("view")) {
            r.append(QStringLiteral("visao %1 %2").arg(nome, lista(nomesColunas)));
            continue;
        }
        r.append(QStringLiteral("tabela ") + nome);
        for (const QString &c : colunas) {
            const QStringList f = c.split(QLatin1Char('|'));
            // A primary-key column counts as not null even without NOT NULL, matching how
            // PostgreSQL reports key columns.
            const bool naoNulo = f[2].toInt() != 0 || f[3].toInt() > 0;
            r.append(QStringLiteral("coluna %1.%2 %3%4").arg(nome, f[0], kindSqlite(f[1], porAfinidade),
                                                             naoNulo ? QStringLiteral(" not null") : QString()));
        }
        if (!chave.isEmpty())
            r.append(QStringLiteral("chave %1 %2").arg(nome, lista(chave)));
        for (const QString &ix : linhas(QStringLiteral("select name, \"unique\", origin, partial from pragma_index_list(:t)"), {nome})) {
            const QStringList f = ix.split(QLatin1Char('|'));
            // The index behind the primary key is skipped because the key already has a chave
            // line. catalogoPg turns its key index into that same line.
            if (f[2] == QLatin1String("pk"))
                continue;
            QStringList cols;
            for (const QString &c : linhas(QStringLiteral("select coalesce(lower(name), 'expr') from pragma_index_info(:i) order by seqno"), {f[0]}))
                cols.append(c);
            // Origin 'u' marks an index made by a UNIQUE constraint. It is written as unica
            // without its name, since the engine generates that name. Only indexes from CREATE
            // INDEX keep their name.
            if (f[2] == QLatin1String("u"))
                r.append(QStringLiteral("unica %1 %2").arg(nome, lista(cols)));
            else
                r.append(QStringLiteral("indice %1 %2 %3%4%5").arg(nome, f[0].toLower(), lista(cols),
                                                                 f[1].toInt() ? QStringLiteral(" unico") : QString(),
                                                                 f[3].toInt() ? QStringLiteral(" parcial") : QString()));
        }
        for (const QString &fk : linhas(QStringLiteral("select lower(\"table\"), lower(\"from\"), lower(\"to\") from pragma_foreign_key_list(:t)"), {nome})) {
            const QStringList f = fk.split(QLatin1Char('|'));
            // Each foreign key column pair becomes its own line of the form table.from ->
            // table.to.
            r.append(QStringLiteral("referencia %1.%2 -> %3.%4").arg(nome, f[1], f[0], f[2]));
        }
        // The columns a CHECK body mentions are found by whole-word, case-insensitive matching
        // against the table's column names, in column order. This matches PostgreSQL's side, which
        // lists the constrained columns in attnum order. The expression itself is never compared.
        for (const QString &corpo : checksDoTexto(sql)) {
            QStringList cols;
            for (const QString &c : nomesColunas)
                if (corpo.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c), QRegularExpression::CaseInsensitiveOption)))
                    cols.append(c);
            r.append(QStringLiteral("check %1 %2").arg(nome, lista(cols)));
        }
    }
    r.sort();
    return r;
}

QStringList catalogoPg()
{
    QStringList r;
    // current_schema() is pasted into each query as an SQL expression rather than bound as a
    // value, so every query is limited to the session's current schema.
    const QString esquema = QStringLiteral("current_schema()");
    for (const QString &t : linhas(QStringLiteral("select lower(table_name) from information_schema.tables where table_schema = %1 and table_type = 'BASE TABLE'").arg(esquema)))
        r.append(QStringLiteral("tabela ") + t);
    for (const QString &c : linhas(QStringLiteral(
             "select lower(c.table_name), lower(c.column_name), c.data_type, c.is_nullable, t.table_type "
             "from information_schema.columns c join information_schema.tables t "
             "on t.table_schema = c.table_schema and t.table_name = c.table_name "
             "where c.table_schema = %1 order by c.table_name, c.ordinal_position").arg(esquema))) {
        const QStringList f = c.split(QLatin1Char('|'));
        // information_schema.columns also lists view columns. They are skipped here and written as
        // visao lines below.
        if (f[4] == QLatin1String("VIEW"))
            continue;
        r.append(QStringLiteral("coluna %1.%2 %3%4").arg(f[0], f[1], kindPg(f[2]),
                                                         f[3] == QLatin1String("NO") ? QStringLiteral(" not null") : QString()));
    }
    for (const QString &v : linhas(QStringLiteral("select lower(table_name) from information_schema.views where table_schema = %1").arg(esquema))) {
        const QStringList cols = linhas(QStringLiteral(
            "select lower(column_name) from information_schema.columns where table_schema = %1 "
            "and table_name = :v order by ordinal_position").arg(esquema), {v});
        r.append(QStringLiteral("visao %1 %2").arg(v, lista(cols)));
    }
    // Indexes with their columns in order (0 for an expression).
    for (const QString &ix : linhas(QStringLiteral(
             "select lower(t.relname), lower(i.relname), CAST(x.indisprimary AS INTEGER), CAST(x.indisunique AS INTEGER), "
             "CAST(x.indpred is not null AS INTEGER), "
             "CAST(exists (select 1 from pg_constraint k where k.conindid = x.indexrelid and k.contype = 'u') AS INTEGER), "
             "(select string_agg(coalesce(lower(a.attname), 'expr'), ',' order by k.n) "
             "   from unnest(x.indkey) with ordinality k(att, n) "
             "   left join pg_attribute a on a.attrelid = x.indrelid and a.attnum = k.att) "
             "from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid "
             "join pg_namespace s on s.oid = t.relnamespace where s.nspname = %1").arg(esquema))) {
        // The fields are: table, index, primary flag, unique flag, partial flag, whether a UNIQUE
        // constraint owns the index, and the column list. The primary-key index gives chave and a
        // constraint's index gives unica, mirroring SQLite's pk and u origins.
        const QStringList f = ix.split(QLatin1Char('|'));
        // Expression entries in indkey have no pg_attribute row, so the left join yields null and
        // coalesce writes expr, as on the SQLite side.
        const QString cols = QLatin1Char('(') + f[6] + QLatin1Char(')');
        if (f[2] == QLatin1String("1"))
            r.append(QStringLiteral("chave %1 %2").arg(f[0], cols));
        else if (f[5] == QLatin1String("1"))
            r.append(QStringLiteral("unica %1 %2").arg(f[0], cols));
        else
            r.append(QStringLiteral("indice %1 %2 %3%4%5").arg(f[0], f[1], cols,
                                                             f[3] == QLatin1String("1") ? QStringLiteral(" unico") : QString(),
                                                             f[4] == QLatin1String("1") ? QStringLiteral(" parcial") : QString()));
    }
    for (const QString &k : linhas(QStringLiteral(
             "select lower(t.relname), k.contype, "
             "(select string_agg(lower(a.attname), ',' order by a.attnum) from pg_attribute a "
             "  where a.attrelid = k.conrelid and a.attnum = any(k.conkey)), "
             "lower(f.relname), "
             "(select string_agg(lower(a.attname), ',') from pg_attribute a "
             "  where a.attrelid = k.confrelid and a.attnum = any(k.confkey)) "
             "from pg_constraint k join pg_class t on t.oid = k.conrelid "
             "left join pg_class f on f.oid = k.confrelid "
             "join pg_namespace s on s.oid = t.relnamespace where s.nspname = %1 and k.contype in ('c', 'f')").arg(esquema))) {
        const QStringList f = k.split(QLatin1Char('|'));
        // contype 'c' is a CHECK, written with its columns in attnum order. 'f' is a foreign key,
        // written with its local table and columns and the referenced table and columns.
        if (f[1] == QLatin1String("c"))
            r.append(QStringLiteral("check %1 (%2)").arg(f[0], f[2]));
        else
            r.append(QStringLiteral("referencia %1.%2 -> %3.%4").arg(f[0], f[2], f[3], f[4]));
    }
    r.sort();
    return r;
}

QStringList catalogo(TBancoTeste &banco, bool porAfinidade = false)
{
    // usar is held for the whole call because linhas queries through the static GetDataSet, which
    // takes no session argument.
    TUsarSessao usar(banco.sessao());
    // porAfinidade matters only on SQLite. PostgreSQL reports real date types.
    return banco.sessao().motor() == TMotor::SQLite ? catalogoSqlite(porAfinidade) : catalogoPg();
}

// Lines of one list missing from the other, for a readable failure.
QString diferencas(const QStringList &a, const QStringList &b, const QString &nomeA, const QString &nomeB)
{
    QStringList r;
    // Lists every line of a that b lacks, then every line of b that a lacks, each tagged with the
    // only side it is on. Repeated lines are not counted.
    for (const QString &l : a)
        if (!b.contains(l))
            r.append(QStringLiteral("só em %1: %2").arg(nomeA, l));
    for (const QString &l : b)
        if (!a.contains(l))
            r.append(QStringLiteral("só em %1: %2").arg(nomeB, l));
    return r.join(QLatin1Char('\n'));
}

TMotor motorDoTeste()
{
    // The engine-specific tests use whichever engine TBancoTeste says this run is set up for.
    return TBancoTeste::postgresql() ? TMotor::PostgreSQL : TMotor::SQLite;
}

} // namespace

class tst_esquema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void palavrasDeTipo_data();
    void palavrasDeTipo();
    void palavraDesconhecidaRecusada();
    void mesmoCatalogoNosDoisMotores();
    void bancoDosScriptsAntigosEstaEmDia();
    void parteDoMotorRodaNoMesmoPasso();
};

void tst_esquema::palavrasDeTipo_data()
{
    QTest::addColumn<int>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    const int sq = int(TMotor::SQLite), pg = int(TMotor::PostgreSQL);
    // {CHAVE_GERADA} becomes INTEGER PRIMARY KEY on SQLite and a BIGINT identity key on
    // PostgreSQL. The date words become DATA_TEXT and DATAHORA_TEXT on SQLite, the names
    // kindSqlite maps back to data and datahora.
    QTest::newRow("chave sqlite") << sq << "id {CHAVE_GERADA}," << "id INTEGER PRIMARY KEY,";
    QTest::newRow("chave pg") << pg << "id {CHAVE_GERADA}," << "id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,";
    QTest::newRow("data sqlite") << sq << "dt {TIPO_DATA} NOT NULL" << "dt DATA_TEXT NOT NULL";
    QTest::newRow("data pg") << pg << "dt {TIPO_DATA} NOT NULL" << "dt DATE NOT NULL";
    QTest::newRow("datahora sqlite") << sq << "dt {TIPO_DATAHORA}" << "dt DATAHORA_TEXT";
    QTest::newRow("datahora pg") << pg << "dt {TIPO_DATAHORA}" << "dt TIMESTAMP(3)";
    // The operand of HOJE_MAIS is wrapped in parentheses so an expression is added as a single
    // number of days.
    QTest::newRow("hoje mais sqlite") << sq << "{HOJE_MAIS p.Dias} AS d"
                                      << "date('now', 'localtime', '+' || (p.Dias) || ' days') AS d";
    // On PostgreSQL the local date is LOCALTIMESTAMP cast to DATE, plus the days as an integer.
    QTest::newRow("hoje mais pg") << pg << "{HOJE_MAIS p.Dias} AS d" << "CAST(LOCALTIMESTAMP AS DATE) + (p.Dias) AS d";
    // Statement tokens are the session's business, not the schema's.
    QTest::newRow("agora fica") << sq << "values ({AGORA})" << "values ({AGORA})";
}

void tst_esquema::palavrasDeTipo()
{
    QFETCH(int, motor);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // The row stores the engine as an int, so it is cast back to TMotor for textoParaMotor.
    QCOMPARE(TMigrador::textoParaMotor(TMotor(motor), texto), esperado);
}

void tst_esquema::palavraDesconhecidaRecusada()
{
    // A misspelt type word must stop the step, not reach the engine as text.
    QCOMPARE(MensagemDeErro([] { TMigrador::textoParaMotor(TMotor::SQLite, QStringLiteral("dt {TIPO_DAT}")); }),
             QStringLiteral("Palavra de tipo desconhecida no esquema: {TIPO_DAT}"));
}

void tst_esquema::mesmoCatalogoNosDoisMotores()
{
    // Both engines are needed at once. The test is skipped when no PostgreSQL is configured, and
    // on the PostgreSQL run, so the comparison happens only once.
    if (qEnvironmentVariable("COLETOR_TEST_PG").isEmpty())
        QSKIP("COLETOR_TEST_PG não definido: sem PostgreSQL para comparar");
    if (TBancoTeste::postgresql())
        QSKIP("comparado uma vez, na execução do SQLite");
    // true asks for a database built to today's schema, like novo below. The false used further
    // down gives one to which steps are then applied by hand.
    TBancoTeste sqlite(TMotor::SQLite, true);
    TBancoTeste pg(TMotor::PostgreSQL, true);
    const QStringList a = catalogo(sqlite), b = catalogo(pg);
    // Requiring more than 100 lines stops two empty or nearly empty catalogues from passing as
    // equal.
    QVERIFY(a.size() > 100);
    QVERIFY2(a == b, qPrintable(diferencas(a, b, QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"))));
}

void tst_esquema::bancoDosScriptsAntigosEstaEmDia()
{
    const TMotor motor = motorDoTeste();
    // The old per-engine scripts are read from Qt resources under :/antigo.
    const QString pasta = motor == TMotor::SQLite ? QStringLiteral(":/antigo/sqlite") : QStringLiteral(":/antigo/postgresql");
    TBancoTeste antigo(motor, false);
    QStringList feitasAntes;
    {
        TMigrador m(antigo.sessao());
        // The empty prefix records step names bare, as the QCOMPARE below expects. The braces
        // destroy m before another TMigrador is made on the same session.
        feitasAntes = m.aplicarPasta(pasta, QString());
    }
    QCOMPARE(feitasAntes, QStringList({QStringLiteral("0001_nucleo.sql"), QStringLiteral("0002_catalogo_estoque.sql"),
                                       QStringLiteral("0003_caixas.sql")}));
    // migrar must treat the three old steps as already applied and return only the steps it ran
    // now.
    const QStringList agora = TMigrador(antigo.sessao()).migrar();
    for (const QString &passo : feitasAntes)
        QVERIFY2(!agora.contains(passo), qPrintable(passo + QStringLiteral(" aplicado de novo")));

    // Same tables, keys and indexes as a database made today (SQLite's
    // dates were declared TEXT then: same affinity).
    TBancoTeste novo(motor, true);
    const QStringList a = catalogo(antigo, true), b = catalogo(novo, true);
    QVERIFY2(a == b, qPrintable(diferencas(a, b, QStringLiteral("antigo"), QStringLiteral("novo"))));
}

void tst_esquema::parteDoMotorRodaNoMesmoPasso()
{
    // A step with an engine-only part runs both texts in one transaction
    // and is recorded once.
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const TMotor motor = motorDoTeste();
    const QString nomeMotor = motor == TMotor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    // An engine-only part lives in a subfolder named after the engine, under the same file name as
    // its shared step.
    QDir(pasta.path()).mkdir(nomeMotor);
    auto escrever = [](const QString &caminho, const QByteArray &texto) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    // Step 0001 is valid on both engines. The shared part makes tbA and the engine part indexes
    // its date column.
    escrever(pasta.filePath(QStringLiteral("0001_a.sql")), "CREATE TABLE tbA (cdA {CHAVE_GERADA}, dtA {TIPO_DATA});\n");
    escrever(pasta.filePath(nomeMotor + QStringLiteral("/0001_a.sql")), "CREATE INDEX ixA ON tbA (dtA);\n");
    // A failing engine-only part undoes the common part too.
    escrever(pasta.filePath(QStringLiteral("0002_b.sql")), "CREATE TABLE tbB (cdB INTEGER NOT NULL PRIMARY KEY);\n");
    // tbNaoExiste is never created, so the engine part of 0002 fails after its shared CREATE TABLE
    // has run.
    escrever(pasta.filePath(nomeMotor + QStringLiteral("/0002_b.sql")), "CREATE INDEX ixB ON tbNaoExiste (x);\n");

    TBancoTeste banco(motor, false);
    TMigrador m(banco.sessao());
    // 't/' is put before each recorded step name, as aplicadas() shows. aplicarPasta throws on
    // step 0002 after recording step 0001.
    QVERIFY_THROWS_EXCEPTION(EColetor, m.aplicarPasta(pasta.path(), QStringLiteral("t/")));
    QCOMPARE(m.aplicadas(), QStringList{QStringLiteral("t/0001_a.sql")});
    const QStringList cat = catalogo(banco);
    // The index and the data kind show that both parts of 0001 ran. The absence of tbb shows that
    // 0002's shared table was undone along with its failed engine part.
    QVERIFY(cat.contains(QStringLiteral("indice tba ixa (dta)")));
    QVERIFY(cat.contains(QStringLiteral("coluna tba.dta data")));
    QVERIFY(!cat.contains(QStringLiteral("tabela tbb")));
}

// QTEST_GUILESS_MAIN supplies main() without a GUI application. The .moc include carries the
// Q_OBJECT code for tst_esquema, which is declared in this file.
QTEST_GUILESS_MAIN(tst_esquema)
#include "tst_esquema.moc"
