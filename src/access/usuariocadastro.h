#pragma once

#include "comando.h"

#include <QList>
#include <QString>

class THistorico;

// Writes of user maintenance. The collector itself only reads users; these
// run from coletor-db on the machine that prepares the database.
class TdmUsuarioCadastro : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPerfilPorNome{this, QStringLiteral(
        "select cdPerfil from tbUsuarioPerfil where nmPerfil = :pNmPerfil and cdPerfil <> 0")};
    TComando qryPerfilPorCodigo{this, QStringLiteral(
        "select cdPerfil from tbUsuarioPerfil where cdPerfil = :pCdPerfil and cdPerfil <> 0")};
    TComando qryIncluirPerfil{this, QStringLiteral(
        "insert into tbUsuarioPerfil (cdPerfil, nmPerfil) "
        "select COALESCE(MAX(cdPerfil), 0) + 1, :pNmPerfil from tbUsuarioPerfil "
        "returning cdPerfil")};

    // Status 1: active. A code already in use inserts nothing.
    TComando qryIncluir{this, QStringLiteral(
        "insert into tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) "
        "values (:pCdUsuario, :pNmUsuario, :pSenha, :pCdPerfil, 1) "
        "on conflict (cdUsuario) do nothing")};

    // Modules named in pModulos (",3,1,"), or every module when it is "*".
    TComando qryConcederModulos{this, QStringLiteral(
        "insert into tbUsuarioModulo (cdUsuario, cdModulo) "
        "select :pCdUsuario, m.cdModulo from tbModulo m "
        "where CAST(:pModulos AS TEXT) = '*' "
        "or CAST(:pModulos AS TEXT) like '%,' || CAST(m.cdModulo AS TEXT) || ',%' "
        "on conflict do nothing")};
    TComando qryContarModulos{this, QStringLiteral(
        "select count(*) from tbModulo m "
        "where CAST(:pModulos AS TEXT) like '%,' || CAST(m.cdModulo AS TEXT) || ',%'")};

    TComando qryConcederTodasFuncoes{this, QStringLiteral(
        "insert into tbUsuarioFuncao (cdUsuario, cdFuncao) "
        "select :pCdUsuario, cdFuncao from tbFuncao where true "
        "on conflict do nothing")};
    TComando qryFuncao{this, QStringLiteral(
        "select nmFuncao from tbFuncao where cdFuncao = :pCdFuncao")};
    TComando qryConcederFuncao{this, QStringLiteral(
        "insert into tbUsuarioFuncao (cdUsuario, cdFuncao) values (:pCdUsuario, :pCdFuncao) "
        "on conflict do nothing")};
    TComando qryRevogarFuncao{this, QStringLiteral(
        "delete from tbUsuarioFuncao where cdUsuario = :pCdUsuario and cdFuncao = :pCdFuncao")};
    TComando qryFuncaoDoPerfil{this, QStringLiteral(
        "select p.nmPerfil from tbUsuario u "
        "inner join tbUsuarioPerfil p on p.cdPerfil = u.cdPerfil "
        "inner join tbUsuarioPerfilFuncao pf on pf.cdPerfil = u.cdPerfil "
        "where u.cdUsuario = :pCdUsuario and pf.cdFuncao = :pCdFuncao")};

    TComando qryExiste{this, QStringLiteral(
        "select cdUsuarioStatus from tbUsuario where cdUsuario = :pCdUsuario and cdUsuario <> 0")};
    TComando qryAlterarSenha{this, QStringLiteral(
        "update tbUsuario set Senha = :pSenha where cdUsuario = :pCdUsuario and cdUsuario <> 0")};
    TComando qryDesativar{this, QStringLiteral(
        "update tbUsuario set cdUsuarioStatus = 2 "
        "where cdUsuario = :pCdUsuario and cdUsuario <> 0 and cdUsuarioStatus <> 2")};
};

// A user as the site's administrator creates and maintains him. Every
// operation runs in its own transaction with its history row (function
// TUsuarioCadastro::Funcao, the user as the record), and fails with a
// Portuguese message when it cannot act. Passwords are stored scrambled
// (ScrambleText), the form the login reads.
class TUsuarioCadastro
{
public:
    // The history rows' function: user maintenance.
    static constexpr int Funcao = 1;

    // Administrator: every module and every function, granted personally,
    // profile pNmPerfil (created when missing). Refused when the code exists.
    static void IncluirAdministrador(int pCodigo, const QString &pNome, const QString &pSenha,
                                     const QString &pNmPerfil, THistorico &pHistorico);
    // A user of an existing profile (code or name) with the modules given,
    // granted personally. Refused when the code exists.
    static void Incluir(int pCodigo, const QString &pNome, const QString &pSenha, const QString &pPerfil,
                        const QList<int> &pModulos, THistorico &pHistorico);
    static void AlterarSenha(int pCodigo, const QString &pSenha, THistorico &pHistorico);
    // False when the user already had it (nothing written).
    static bool ConcederFuncao(int pCodigo, int pCdFuncao, THistorico &pHistorico);
    // False when the user did not have it personally; refused when his
    // profile grants it (only the profile can take it away).
    static bool RevogarFuncao(int pCodigo, int pCdFuncao, THistorico &pHistorico);
    // False when the user was inactive already.
    static bool Desativar(int pCodigo, THistorico &pHistorico);

    // Refuses an empty password and the one new users receive.
    static void ValidarSenha(const QString &pSenha);
};
