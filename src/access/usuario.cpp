/*
 * Loads users and checks their access through the shared queries of the TdmUsuario module; each
 * call sets its parameters and opens the query again. PegarUsuario reads one row into a TUsuario
 * with its profile and status, stores the password after passing it through ScrambleText, and then
 * loads the user's functions. ValidarAcesso checks a typed password, the status and permission for
 * a module, throwing EColetor with the reason on the first failure. TemFuncao answers from the
 * loaded function list, while ValidarFuncao asks the database about a profile.
 */
#include "usuario.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"

#include <QFileInfo>

namespace {
// Every method reuses the same module queries, so the parameters of one call are overwritten by
// the next.
TdmUsuario &dmUsuario()
{
    return Modulo<TdmUsuario>();
}
} // namespace

// Status and profile exist from construction on, so PegarUsuario can write through Status() right
// away.
TUsuario::TUsuario()
    : FStatus(std::make_unique<TUsuarioStatus>()), FPerfil(std::make_unique<TUsuarioPerfil>())
{
}

TUsuario::~TUsuario() = default;

void TUsuario::setPerfil(std::unique_ptr<TUsuarioPerfil> perfil)
{
    // A null profile is replaced with an empty one, so FPerfil is never left null.
    FPerfil = perfil ? std::move(perfil) : std::make_unique<TUsuarioPerfil>();
}

// Scans the list that CarregarFuncoes loaded, without querying the database again.
bool TUsuario::TemFuncao(int pCdFuncao) const
{
    for (int i = 0; i < FFuncoes.quantidade(); ++i) {
        if (FFuncoes.inteiro(i, u"cdFuncao") == pCdFuncao)
            return true;
    }
    return false;
}

TDataPacket TUsuario::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    QString codigo = pCodigo;
    QString nome = pNome;
    WildcardIfEmpty(codigo);
    WildcardIfEmpty(nome);
    // For example, "ana" becomes "%ana%", a contains-match on the name.
    nome = QLatin1Char('%') + nome + QLatin1Char('%');
    auto &q = dmUsuario().qryPesquisar;
    q.param(QStringLiteral("pCdUsuario"), codigo).param(QStringLiteral("pNmUsuario"), nome);
    return q.abrir();
}

std::unique_ptr<TUsuario> TUsuario::PegarUsuario(int pCodigo)
{
    auto &q = dmUsuario().qryPegar;
    q.param(QStringLiteral("pCdUsuario"), pCodigo);
    const TDataPacket p = q.abrir();
    // Only the first row is read; an empty result means the code is unknown.
    if (p.vazio())
        throw EColetor(QStringLiteral("Usuário não encontrado!"));
    const int linha = 0;

    auto perfil = std::make_unique<TUsuarioPerfil>();
    perfil->setCodigo(static_cast<int>(p.inteiro(linha, u"cdPerfil")));
    perfil->setNome(p.texto(linha, u"nmPerfil"));
    auto usuario = std::make_unique<TUsuario>();
    usuario->setCodigo(static_cast<int>(p.inteiro(linha, u"cdUsuario")));
    usuario->setNome(p.texto(linha, u"nmUsuario"));
    // ValidarAcesso later compares the typed text with this stored value.
    usuario->setSenha(ScrambleText(p.texto(linha, u"Senha")));
    usuario->setPerfil(std::move(perfil));
    usuario->Status().setCodigo(static_cast<int>(p.inteiro(linha, u"cdUsuarioStatus")));
    usuario->Status().setNome(p.texto(linha, u"nmUsuarioStatus"));
    // CarregarFuncoes queries by FCodigo, so it runs only after the code has been set above.
    usuario->CarregarFuncoes();
    return usuario;
}

void TUsuario::CarregarFuncoes()
{
    auto &q = dmUsuario().qryListarFuncoes;
    q.param(QStringLiteral("pCdUsuario"), FCodigo);
    FFuncoes = q.abrir();
}

void TUsuario::ValidarAcesso(int pCodigoModulo, const QString &pSenha) const
{
    // The checks run in order: password, then status, then module. The first one that fails
    // throws, so a wrong password hides the other two reasons.
    if (FSenha != pSenha)
        throw EColetor(QStringLiteral("Senha inválida!"));
    if (FStatus->Codigo() == TUsuarioStatus::Inativo)
        throw EColetor(QStringLiteral("Usuário inativo!\rO usuário informado está com o seu acesso inativado!"));
    auto &q = dmUsuario().qryValidarModulo;
    q.param(QStringLiteral("pCdUsuario"), FCodigo).param(QStringLiteral("pCdModulo"), pCodigoModulo);
    if (q.abrir().vazio())
        throw EColetor(QStringLiteral("Acesso não permitido!\rO usuário informado não tem permissão para acessar este Módulo."));
}

// Asks the database whether a profile holds the function, independent of any loaded user.
bool TUsuario::ValidarFuncao(int pCdUsuarioPerfil, int pCdFuncao)
{
    auto &q = dmUsuario().qryValidarFuncao;
    q.param(QStringLiteral("pCdUsuarioPerfil"), pCdUsuarioPerfil).param(QStringLiteral("pCdFuncao"), pCdFuncao);
    return !q.abrir().vazio();
}

// Answers from the user's loaded functions, through TemFuncao.
bool TUsuario::ValidarAcessoUserFunction(const TUsuario &ObjUsuario, int pCdFuncao)
{
    return ObjUsuario.TemFuncao(pCdFuncao);
}

// Describes the database for display. SQLite shows the machine name, the database file name
// without its folder, and the version; PostgreSQL shows the server, database name and version.
QString TUsuario::ServerBD()
{
    const TConfigConexao &c = SessaoAtual().config();
    if (c.motor == TMotor::SQLite) {
        const QString versao = TdmPrincipal::ExecuteScalar(QStringLiteral("select sqlite_version()"), QString()).toString();
        return QStringLiteral("Servidor: %1 / %2\n%3\nlocal  SQLite")
            .arg(GetComputerName(), QFileInfo(c.servidor).fileName(), versao);
    }
    const QString versao = TdmPrincipal::ExecuteScalar(QStringLiteral("select current_setting('server_version')"),
                                                       QString()).toString();
    return QStringLiteral("Servidor: %1 / %2\n%3\nservidor  PostgreSQL")
        .arg(c.servidor, c.banco, versao);
}
