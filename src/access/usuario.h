#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

#include <memory>

class TdmUsuario : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // The search dialog's rows: never the stored passwords, nor the system
    // row 0 that keeps boxes left by their picker.
    TComando qryPesquisar{this, QStringLiteral(
        "select u.cdUsuario, u.nmUsuario, u.cdPerfil, p.nmPerfil, u.cdUsuarioStatus, s.nmUsuarioStatus "
        "from tbUsuario u "
        "inner join tbUsuarioPerfil p on p.cdPerfil = u.cdPerfil "
        "inner join tbUsuarioStatus s on s.cdUsuarioStatus = u.cdUsuarioStatus "
        "where u.cdUsuario <> 0 and CAST(u.cdUsuario AS TEXT) like :pCdUsuario and u.nmUsuario {LIKE} :pNmUsuario "
        "order by u.nmUsuario, u.cdUsuario"),
        {{QStringLiteral("cdUsuario"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmUsuario"), TTipoCampo::Texto, 255, QStringLiteral("Usuário")},
         {QStringLiteral("cdPerfil"), TTipoCampo::Inteiro},
         {QStringLiteral("nmPerfil"), TTipoCampo::Texto, 255, QStringLiteral("Perfil")},
         {QStringLiteral("cdUsuarioStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmUsuarioStatus"), TTipoCampo::Texto, 255, QStringLiteral("Status")}}};

    // One user by code, with the stored password the login checks.
    TComando qryPegar{this, QStringLiteral(
        "select u.cdUsuario, u.nmUsuario, u.Senha, u.cdPerfil, p.nmPerfil, u.cdUsuarioStatus, s.nmUsuarioStatus "
        "from tbUsuario u "
        "inner join tbUsuarioPerfil p on p.cdPerfil = u.cdPerfil "
        "inner join tbUsuarioStatus s on s.cdUsuarioStatus = u.cdUsuarioStatus "
        "where u.cdUsuario = :pCdUsuario"),
        {{QStringLiteral("cdUsuario"), TTipoCampo::Inteiro},
         {QStringLiteral("nmUsuario"), TTipoCampo::Texto, 255},
         {QStringLiteral("Senha"), TTipoCampo::Texto, 255},
         {QStringLiteral("cdPerfil"), TTipoCampo::Inteiro},
         {QStringLiteral("nmPerfil"), TTipoCampo::Texto, 255},
         {QStringLiteral("cdUsuarioStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmUsuarioStatus"), TTipoCampo::Texto, 255}}};

    // Granted by the profile or to the user personally; union drops duplicates.
    TComando qryListarFuncoes{this, QStringLiteral(
        "select f.cdFuncao, f.nmFuncao from tbUsuario u "
        "inner join tbUsuarioPerfil p on p.cdPerfil = u.cdPerfil "
        "inner join tbUsuarioPerfilFuncao pf on pf.cdPerfil = p.cdPerfil "
        "inner join tbFuncao f on f.cdFuncao = pf.cdFuncao "
        "where u.cdUsuario = :pCdUsuario "
        "union "
        "select f.cdFuncao, f.nmFuncao from tbUsuarioFuncao uf "
        "inner join tbFuncao f on f.cdFuncao = uf.cdFuncao "
        "where uf.cdUsuario = :pCdUsuario"),
        {{QStringLiteral("cdFuncao"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmFuncao"), TTipoCampo::Texto, 255, QStringLiteral("Função")}}};

    TComando qryValidarModulo{this, QStringLiteral(
        "select um.cdModulo from tbUsuarioModulo um "
        "where um.cdUsuario = :pCdUsuario and um.cdModulo = :pCdModulo "
        "union "
        "select pm.cdModulo from tbUsuario u "
        "inner join tbUsuarioPerfilModulo pm on pm.cdPerfil = u.cdPerfil "
        "where u.cdUsuario = :pCdUsuario and pm.cdModulo = :pCdModulo")};

    TComando qryValidarFuncao{this, QStringLiteral(
        "Select * From TbUsuarioPerfilFuncao\n"
        "where CdPerfil = :pCdUsuarioPerfil and CdFuncao = :pCdFuncao")};
};

class TUsuarioStatus
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    static constexpr int Inativo = 2;

private:
    int FCodigo = 0;
    QString FNome;
};

class TUsuarioPerfil
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// A user with the functions granted to it, as read at login: rights granted
// later take effect at the next login.
class TUsuario
{
public:
    TUsuario();
    ~TUsuario();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    // The password in clear.
    const QString &Senha() const { return FSenha; }
    void setSenha(const QString &v) { FSenha = v; }
    TUsuarioStatus &Status() { return *FStatus; }
    const TUsuarioStatus &Status() const { return *FStatus; }
    TUsuarioPerfil &Perfil() { return *FPerfil; }
    const TUsuarioPerfil &Perfil() const { return *FPerfil; }
    // Replaces (and releases) the profile.
    void setPerfil(std::unique_ptr<TUsuarioPerfil> perfil);
    // cdFuncao, nmFuncao.
    const TDataPacket &Funcoes() const { return FFuncoes; }
    void setFuncoes(const TDataPacket &v) { FFuncoes = v; }

    // Whether Funcoes holds the function.
    bool TemFuncao(int pCdFuncao) const;

    // The login check: password, then status, then the module right.
    void ValidarAcesso(int pCodigoModulo, const QString &pSenha) const;

    // Users whose code is like pCodigo and name like "%" + pNome + "%";
    // blank arguments match everything.
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome);
    // Fails with "Usuário não encontrado!".
    static std::unique_ptr<TUsuario> PegarUsuario(int pCodigo);
    // The profile grants the function (personal grants are not considered).
    static bool ValidarFuncao(int pCdUsuarioPerfil, int pCdFuncao);
    static bool ValidarAcessoUserFunction(const TUsuario &ObjUsuario, int pCdFuncao);
    // "Servidor: <server> / <database>\n<version>\n<level>  <edition>".
    static QString ServerBD();

private:
    void CarregarFuncoes();

    int FCodigo = 0;
    QString FNome;
    QString FSenha;
    std::unique_ptr<TUsuarioStatus> FStatus;
    std::unique_ptr<TUsuarioPerfil> FPerfil;
    TDataPacket FFuncoes;
};
