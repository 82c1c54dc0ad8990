/*
 * Sets up a new site's PostgreSQL database: the two roles, a database owned by the owner role, and
 * the rights of the terminals' role. Role and database names are pasted unquoted into SQL text, so
 * ValidarBancoSite runs before any statement is built. SqlBancoSite writes the steps as a psql
 * script for a DBA. CriarBancoSite runs them itself, first in a session on the admin's server
 * database and then in a second session connected to the new database. Both paths share criarBanco
 * and direitosNoBanco, so the script and the direct run grant the same rights.
 */
#include "bancosite.h"

#include "dmprincipal.h"
#include "erros.h"

#include <QRegularExpression>

namespace {
// The steps of a new site after its roles exist: each statement runs as a
// superuser, the first ones on the server, the rest in the new database.
QStringList direitosNoBanco(const TBancoSite &s)
{
    // The same privilege list goes into the default privileges for future tables and the grant on
    // existing tables, so both sets of tables end up with equal rights.
    const QString rw = QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
    return {
        // Nobody else connects; the terminals only connect.
        QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(s.banco),
        QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(s.banco, s.terminais),
        // PostgreSQL 15 gives the schema public to the database's owner;
        // said here for older servers, where it belongs to postgres.
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
        QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(s.dono),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(s.terminais),
        // Tables the owner creates from now on (every later migration)...
        QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public GRANT %2 ON TABLES TO %3")
            .arg(s.dono, rw, s.terminais),
        QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public GRANT USAGE, SELECT, UPDATE "
                       "ON SEQUENCES TO %2")
            .arg(s.dono, s.terminais),
        // ...and those already there, when the database was migrated first.
        QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA public TO %2").arg(rw, s.terminais),
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(s.terminais),
    };
}

// Shared by the script and the direct run; the names are pasted unquoted, so ValidarBancoSite must
// have accepted them first.
QString criarBanco(const TBancoSite &s)
{
    return QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(s.banco, s.dono);
}

// Each value binds, in order, to the named parameters of the query; every caller here runs inside
// a block that holds a TUsarSessao.
QVariant escalar(const QString &sql, const QVariantList &valores)
{
    return TdmPrincipal::ExecuteScalar(sql, {}, valores);
}

// Sets the role's password; the server quotes it (format %L), nothing of
// it is pasted by us.
void definirSenha(const QString &papel, const QString &senha)
{
    // PostgreSQL does not accept bind parameters in ALTER ROLE, so the server builds the statement
    // text with format, which quotes the role as an identifier and the password as a literal; that
    // text is then executed.
    const QString sql = escalar(QStringLiteral("select format('ALTER ROLE %I LOGIN PASSWORD %L', "
                                               "CAST(:papel AS TEXT), CAST(:senha AS TEXT))"),
                                {papel, senha})
                            .toString();
    TdmPrincipal::ExecuteSql(sql);
}
} // namespace

void ValidarBancoSite(const TBancoSite &s)
{
    // Accepts 1 to 63 characters: a lower-case letter or _ first, then letters, digits or _. For
    // example, "site_01" passes, while "Site" and "1site" fail. Lower case matters because
    // unquoted identifiers fold to lower case.
    static const QRegularExpression nome(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    for (const QString &n : {s.banco, s.dono, s.terminais}) {
        if (!nome.match(n).hasMatch())
            throw EColetor(QStringLiteral("Nome inválido: \"%1\" (use letras minúsculas sem acento, dígitos e _).").arg(n));
    }
    // If both roles were the same, the terminals would own the schema and could change it.
    if (s.dono == s.terminais)
        throw EColetor(QStringLiteral("O papel dos terminais deve ser outro que o dono do banco (%1).").arg(s.dono));
}

// The script order matters: roles, then the \password prompts, then the database, and then
// \connect. The schema grants in direitosNoBanco act on the current database, so they must follow
// the \connect.
QString SqlBancoSite(const TBancoSite &s)
{
    ValidarBancoSite(s);
    QStringList linhas;
    linhas << QStringLiteral("-- A new site's database, run by a PostgreSQL superuser:")
           << QStringLiteral("--   sudo -u postgres psql -v ON_ERROR_STOP=1 -f arquivo.sql")
           << QStringLiteral("-- %1 owns the database and is the role coletor-db migrar runs as;").arg(s.dono)
           << QStringLiteral("-- %1 is the terminals' role: rows only, never the schema.").arg(s.terminais)
           << QStringLiteral("CREATE ROLE %1 LOGIN;").arg(s.dono) << QStringLiteral("CREATE ROLE %1 LOGIN;").arg(s.terminais)
           << QStringLiteral("\\password %1").arg(s.dono) << QStringLiteral("\\password %1").arg(s.terminais)
           << criarBanco(s) + QLatin1Char(';') << QStringLiteral("\\connect %1").arg(s.banco);
    for (const QString &sql : direitosNoBanco(s))
        linhas << sql + QLatin1Char(';');
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Roles and a database that already exist are kept as they are. The grants are issued on every
// run.
QStringList CriarBancoSite(const TConfigConexao &admin, const TBancoSite &s)
{
    ValidarBancoSite(s);
    QStringList feito;
    {
        // The inner block ends this server session before the second session opens on the new
        // database.
        TdmPrincipal servidor(QStringLiteral("criar_banco_servidor"));
        servidor.conectar(admin);
        TUsarSessao usar(servidor);
        // The count is 1 only when the connected role itself has rolsuper.
        const bool superusuario =
            escalar(QStringLiteral("select count(*) from pg_roles where rolname = current_user and rolsuper"), {})
                .toLongLong() == 1;
        if (!superusuario)
            throw EColetor(QStringLiteral("O usuário %1 não é superusuário do PostgreSQL: use --admin-usuario postgres "
                                          "(por exemplo, sudo -u postgres coletor-db criar-banco ...) ou peça ao DBA o "
                                          "SQL de coletor-db criar-banco --sql.")
                               .arg(admin.usuario));
        // An empty password leaves an existing role's password unchanged, and a new role gets no
        // password.
        for (const auto &[papel, senha] : {std::pair{s.dono, s.senhaDono}, std::pair{s.terminais, s.senhaTerminais}}) {
            const bool existe = escalar(QStringLiteral("select count(*) from pg_roles where rolname = :papel"), {papel})
                                    .toLongLong() == 1;
            if (!existe) {
                TdmPrincipal::ExecuteSql(QStringLiteral("CREATE ROLE %1 LOGIN").arg(papel));
                feito << QStringLiteral("papel %1 criado").arg(papel);
            }
            if (!senha.isEmpty()) {
                definirSenha(papel, senha);
                feito << QStringLiteral("senha de %1 definida").arg(papel);
            }
        }
        // The terminals' role must not be able to change the schema.
        const QVariant poderes = escalar(
            QStringLiteral("select CAST(rolsuper AS INTEGER) + CAST(rolcreatedb AS INTEGER) + CAST(rolcreaterole AS INTEGER) "
                           "from pg_roles where rolname = :papel"),
            {s.terminais});
        // Each flag is cast to 0 or 1 and the three are summed, so any nonzero sum means a power
        // the terminals must not hold. For example, a role with only rolcreatedb gives 1 and is
        // refused.
        if (poderes.toLongLong() != 0)
            throw EColetor(QStringLiteral("O papel %1 é superusuário ou cria bancos ou papéis: não serve para os terminais.")
                               .arg(s.terminais));
        // The query returns no row, so the value is null, when the database does not exist yet.
        const QVariant dono = escalar(QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname = :banco"),
                                      {s.banco});
        if (EhNulo(dono)) {
            TdmPrincipal::ExecuteSql(criarBanco(s));
            feito << QStringLiteral("banco %1 criado, dono %2").arg(s.banco, s.dono);
        } else if (dono.toString() != s.dono) {
            throw EColetor(QStringLiteral("O banco %1 já existe e pertence a %2, não a %3: o PostgreSQL 15 só deixa o dono "
                                          "criar tabelas nele. Se ele estiver vazio: ALTER DATABASE %1 OWNER TO %3; "
                                          "senão, escolha outro nome.")
                               .arg(s.banco, dono.toString(), s.dono));
        }
    }
    // Uses the same credentials as admin; only the database changes, to the new one.
    TConfigConexao noBanco = admin;
    noBanco.banco = s.banco;
    TdmPrincipal banco(QStringLiteral("criar_banco_direitos"));
    banco.conectar(noBanco);
    TUsarSessao usar(banco);
    // Every grant runs each time, including when nothing was created.
    for (const QString &sql : direitosNoBanco(s))
        TdmPrincipal::ExecuteSql(sql);
    feito << QStringLiteral("direitos de %1 em %2 concedidos").arg(s.terminais, s.banco);
    return feito;
}
