#pragma once

#include "arquivoconexao.h"

#include <QString>
#include <QStringList>

// A site's PostgreSQL database and its two roles: the owner, which
// coletor-db migrar runs as and which alone may change the schema, and the
// terminals' role, which reads and writes rows (default privileges grant it
// every table a later migration creates).
struct TBancoSite
{
    QString banco;
    QString dono;
    QString terminais;
    QString senhaDono;
    QString senhaTerminais;
};

// Refuses names that are not plain lower-case PostgreSQL identifiers and a
// terminals' role equal to the owner.
void ValidarBancoSite(const TBancoSite &site);

// The statements a superuser runs for a new site, for a DBA to read and
// run with psql (passwords are set with psql's \password, never printed).
QString SqlBancoSite(const TBancoSite &site);

// Creates what is missing, connected as a superuser (admin, database
// "postgres" or any other it may reach): the roles (their passwords set to
// the ones given), the database owned by the owner, and the rights of the
// terminals' role. Refuses a database owned by another role and a
// terminals' role that could change the schema. Returns what it did.
QStringList CriarBancoSite(const TConfigConexao &admin, const TBancoSite &site);
