/*
 * Inserts access-control fixture rows into a test database, one statement per row and one per
 * listed code, each run through TBancoTeste::executar. Grants and module links refer to status,
 * module, profile, user and function codes by value, so a test usually calls criarStatus,
 * criarPerfil, criarUsuario and criarFuncoes before the grant functions.
 */
#include "acessoteste.h"

#include "helpers.h"

namespace AcessoTeste {

void criarStatus(TBancoTeste &banco)
{
    // Status 1 is the default status criarUsuario assigns; module codes 1 and 3 are the values
    // moduloAoPerfil and moduloAoUsuario can link to.
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) values (1, 'Ativo'), (2, 'Inativo')"));
    banco.executar(QStringLiteral("insert into tbModulo (cdModulo, nmModulo) values (1, 'Retaguarda'), (3, 'Coletor')"));
}

void criarPerfil(TBancoTeste &banco, int perfil, const QString &nome)
{
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (:c, :n)"), {perfil, nome});
}

void criarUsuario(TBancoTeste &banco, int codigo, const QString &nome, const QString &senha, int perfil, int status)
{
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) "
                                  "values (:c, :n, :s, :p, :st)"),
                   {codigo, nome, ScrambleText(senha), perfil, status});
}

void criarFuncoes(TBancoTeste &banco, const QList<int> &funcoes)
{
    // Each code gets its own insert named after it, e.g. 7 becomes "Função 7"; an empty list
    // inserts nothing.
    for (int f : funcoes)
        banco.executar(QStringLiteral("insert into tbFuncao (cdFuncao, nmFuncao, Historico) values (:c, :n, 1)"),
                       {f, QStringLiteral("Função %1").arg(f)});
}

void concederAoPerfil(TBancoTeste &banco, int perfil, const QList<int> &funcoes)
{
    // One link row per function code, so an empty list grants nothing.
    for (int f : funcoes)
        banco.executar(QStringLiteral("insert into tbUsuarioPerfilFuncao (cdPerfil, cdFuncao) values (:p, :f)"), {perfil, f});
}

void concederAoUsuario(TBancoTeste &banco, int usuario, const QList<int> &funcoes)
{
    for (int f : funcoes)
        banco.executar(QStringLiteral("insert into tbUsuarioFuncao (cdUsuario, cdFuncao) values (:u, :f)"), {usuario, f});
}

void moduloAoPerfil(TBancoTeste &banco, int perfil, int modulo)
{
    banco.executar(QStringLiteral("insert into tbUsuarioPerfilModulo (cdPerfil, cdModulo) values (:p, :m)"), {perfil, modulo});
}

void moduloAoUsuario(TBancoTeste &banco, int usuario, int modulo)
{
    banco.executar(QStringLiteral("insert into tbUsuarioModulo (cdUsuario, cdModulo) values (:u, :m)"), {usuario, modulo});
}

} // namespace AcessoTeste
