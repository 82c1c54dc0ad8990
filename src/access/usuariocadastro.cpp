/*
 * Carries out the user-maintenance writes declared in TdmUsuarioCadastro. Each public method first
 * checks what needs no database, then runs its queries inside EmTransacaoPropria and ends by
 * saving one history row through gravarHistorico. A thrown EColetor leaves the lambda before that
 * history row is written. The helpers in the anonymous namespace share the module lookup, the
 * existence check, the insert of the user row and the comma-delimited module list that the SQL
 * matches with like.
 */
#include "usuariocadastro.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "transacao.h"

#include <QSet>

namespace {
TdmUsuarioCadastro &dm()
{
    return Modulo<TdmUsuarioCadastro>();
}

// Stamps the caller's history object with this class's function code and the affected user as the
// record, then saves it. Every method calls it as its last step, so a refusal thrown earlier
// writes no history.
void gravarHistorico(THistorico &h, int codigo, const QString &observacao)
{
    h.setCodigoFuncao(TUsuarioCadastro::Funcao);
    h.setCodigoRegistro(codigo);
    h.setObservacao(observacao);
    h.Salvar();
}

// Fails with "Usuário não encontrado!"; the status code otherwise.
int statusDoUsuario(int codigo)
{
    // qryExiste excludes code 0, so the system row is reported as not found, just like an unknown
    // code.
    auto &q = dm().qryExiste;
    q.param(QStringLiteral("pCdUsuario"), codigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Usuário não encontrado!"));
    // Only the first row is read; the query filters on cdUsuario, which the insert's conflict
    // clause treats as unique.
    return static_cast<int>(p.inteiro(0, u"cdUsuarioStatus"));
}

// Inserts with status 1 (active) and the scrambled password. The query's on conflict clause makes
// a code already in use affect 0 rows, which becomes the "already exists" message rather than a
// database error.
void incluirUsuario(int codigo, const QString &nome, const QString &senha, int perfil)
{
    auto &q = dm().qryIncluir;
    q.param(QStringLiteral("pCdUsuario"), codigo)
        .param(QStringLiteral("pNmUsuario"), nome)
        .param(QStringLiteral("pSenha"), ScrambleText(senha))
        .param(QStringLiteral("pCdPerfil"), perfil);
    if (q.executar() != 1)
        throw EColetor(QStringLiteral("O usuário %1 já existe.").arg(codigo));
}

// Runs before the transaction opens. Code 0 is refused here, as every maintenance query skips it.
// A name made only of spaces counts as empty.
void validarUsuarioNovo(int codigo, const QString &nome, const QString &senha)
{
    if (codigo <= 0)
        throw EColetor(QStringLiteral("Código de usuário inválido: %1 (use um número maior que 0).").arg(codigo));
    if (nome.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Informe o nome do usuário."));
    TUsuarioCadastro::ValidarSenha(senha);
}

// Builds the delimited text the SQL matches with like '%,' || code || ',%'. For example, {3, 1}
// gives ",3,1,", so module 1 cannot match inside 11. An empty list gives ",,", which matches no
// module.
QString listaModulos(const QList<int> &modulos)
{
    QStringList l;
    for (int m : modulos)
        l.append(QString::number(m));
    return QLatin1Char(',') + l.join(QLatin1Char(',')) + QLatin1Char(',');
}
} // namespace

// The comparison is made on the clear text, before scrambling. The collector's login loops back on
// this password, so a user holding it could not get past the login.
void TUsuarioCadastro::ValidarSenha(const QString &pSenha)
{
    if (pSenha.isEmpty())
        throw EColetor(QStringLiteral("A senha não pode ser vazia."));
    if (pSenha == SenhaPadrao())
        throw EColetor(QStringLiteral("Essa é a senha padrão de usuários novos, que o coletor recusa: escolha outra."));
}

void TUsuarioCadastro::IncluirAdministrador(int pCodigo, const QString &pNome, const QString &pSenha,
                                            const QString &pNmPerfil, THistorico &pHistorico)
{
    validarUsuarioNovo(pCodigo, pNome, pSenha);
    EmTransacaoPropria([&] {
        // The lookup by name never matches profile 0. When the profile is missing,
        // qryIncluirPerfil creates it with MAX(cdPerfil)+1, or 1 on an empty table, and returns
        // that code.
        auto &perfil = dm().qryPerfilPorNome;
        perfil.param(QStringLiteral("pNmPerfil"), pNmPerfil);
        QVariant cdPerfil = perfil.escalar();
        if (EhNulo(cdPerfil)) {
            auto &novo = dm().qryIncluirPerfil;
            novo.param(QStringLiteral("pNmPerfil"), pNmPerfil);
            cdPerfil = novo.escalar();
        }
        incluirUsuario(pCodigo, pNome, pSenha, cdPerfil.toInt());
        // "*" makes the insert take every row of tbModulo. The next query grants every function in
        // the same personal way, so the administrator keeps them whatever the profile holds.
        dm().qryConcederModulos.param(QStringLiteral("pCdUsuario"), pCodigo)
            .param(QStringLiteral("pModulos"), QStringLiteral("*"))
            .executar();
        dm().qryConcederTodasFuncoes.param(QStringLiteral("pCdUsuario"), pCodigo).executar();
        gravarHistorico(pHistorico, pCodigo,
                        QStringLiteral("Administrador incluído: %1 - %2, perfil %3, todos os módulos e funções")
                            .arg(pCodigo)
                            .arg(pNome, pNmPerfil));
    });
}

void TUsuarioCadastro::Incluir(int pCodigo, const QString &pNome, const QString &pSenha, const QString &pPerfil,
                               const QList<int> &pModulos, THistorico &pHistorico)
{
    validarUsuarioNovo(pCodigo, pNome, pSenha);
    EmTransacaoPropria([&] {
        // A profile that parses as an integer is looked up as a code, anything else as a name. For
        // example, "7" finds code 7 while "Conferente" is searched by name, so a profile whose
        // name is all digits can only be reached by its code.
        bool numero = false;
        const int codigoPerfil = pPerfil.toInt(&numero);
        auto &q = numero ? dm().qryPerfilPorCodigo : dm().qryPerfilPorNome;
        if (numero)
            q.param(QStringLiteral("pCdPerfil"), codigoPerfil);
        else
            q.param(QStringLiteral("pNmPerfil"), pPerfil);
        const QVariant cdPerfil = q.escalar();
        if (EhNulo(cdPerfil))
            throw EColetor(QStringLiteral("Perfil \"%1\" não encontrado.").arg(pPerfil));
        incluirUsuario(pCodigo, pNome, pSenha, cdPerfil.toInt());
        // An empty module list grants no module and skips the count check.
        if (!pModulos.isEmpty()) {
            const QString modulos = listaModulos(pModulos);
            auto &contar = dm().qryContarModulos;
            contar.param(QStringLiteral("pModulos"), modulos);
            // The number of matching modules must equal the number of distinct codes asked for.
            // For example, {3, 3, 9} with 9 unknown counts 1 against 2 and is refused, while {3,
            // 3} counts 1 against 1 and passes. mid(1).chopped(1) strips the outer commas, so
            // ",3,9," shows as "3,9".
            if (contar.escalar(0).toLongLong() != QSet<int>(pModulos.begin(), pModulos.end()).size())
                throw EColetor(QStringLiteral("Módulo não encontrado entre %1.").arg(modulos.mid(1).chopped(1)));
            dm().qryConcederModulos.param(QStringLiteral("pCdUsuario"), pCodigo)
                .param(QStringLiteral("pModulos"), modulos)
                .executar();
        }
        // With no modules, listaModulos gives ",,", which shows as an empty module list in the
        // history text.
        gravarHistorico(pHistorico, pCodigo,
                        QStringLiteral("Usuário incluído: %1 - %2, perfil %3, módulos %4")
                            .arg(pCodigo)
                            .arg(pNome, pPerfil, listaModulos(pModulos).mid(1).chopped(1)));
    });
}

void TUsuarioCadastro::AlterarSenha(int pCodigo, const QString &pSenha, THistorico &pHistorico)
{
    // Validated before the transaction opens. The update skips code 0, so changing the system
    // row's password reports "not found".
    ValidarSenha(pSenha);
    EmTransacaoPropria([&] {
        auto &q = dm().qryAlterarSenha;
        q.param(QStringLiteral("pSenha"), ScrambleText(pSenha)).param(QStringLiteral("pCdUsuario"), pCodigo);
        if (q.executar() != 1)
            throw EColetor(QStringLiteral("Usuário não encontrado!"));
        gravarHistorico(pHistorico, pCodigo, QStringLiteral("Senha alterada: usuário %1").arg(pCodigo));
    });
}

bool TUsuarioCadastro::ConcederFuncao(int pCodigo, int pCdFuncao, THistorico &pHistorico)
{
    bool concedida = false;
    EmTransacaoPropria([&] {
        // Called only for its throw: a missing user, or code 0, fails before anything is written.
        // The status it returns is ignored, so an inactive user still receives the function.
        statusDoUsuario(pCodigo);
        auto &f = dm().qryFuncao;
        f.param(QStringLiteral("pCdFuncao"), pCdFuncao);
        const TDataPacket funcao = f.abrir();
        if (funcao.vazio())
            throw EColetor(QStringLiteral("Função %1 não encontrada.").arg(pCdFuncao));
        auto &q = dm().qryConcederFuncao;
        q.param(QStringLiteral("pCdUsuario"), pCodigo).param(QStringLiteral("pCdFuncao"), pCdFuncao);
        // The insert uses on conflict do nothing, so a grant that already exists affects 0 rows.
        // The method then returns false and writes no history.
        concedida = q.executar() == 1;
        if (concedida) {
            gravarHistorico(pHistorico, pCodigo,
                            QStringLiteral("Função concedida: %1 - %2").arg(pCdFuncao).arg(funcao.texto(0, u"nmFuncao")));
        }
    });
    return concedida;
}

bool TUsuarioCadastro::RevogarFuncao(int pCodigo, int pCdFuncao, THistorico &pHistorico)
{
    bool revogada = false;
    EmTransacaoPropria([&] {
        statusDoUsuario(pCodigo);
        auto &q = dm().qryRevogarFuncao;
        q.param(QStringLiteral("pCdUsuario"), pCodigo).param(QStringLiteral("pCdFuncao"), pCdFuncao);
        // The personal grant is deleted before the profile is checked. A function held both
        // personally and through the profile therefore reaches the throw, not the history row.
        revogada = q.executar() > 0;
        auto &perfil = dm().qryFuncaoDoPerfil;
        perfil.param(QStringLiteral("pCdUsuario"), pCodigo).param(QStringLiteral("pCdFuncao"), pCdFuncao);
        const QVariant nmPerfil = perfil.escalar();
        if (!EhNulo(nmPerfil)) {
            throw EColetor(QStringLiteral("A função %1 vem do perfil \"%2\" do usuário %3: mude o perfil dele "
                                          "ou tire a função do perfil.")
                               .arg(pCdFuncao)
                               .arg(nmPerfil.toString())
                               .arg(pCodigo));
        }
        if (revogada)
            gravarHistorico(pHistorico, pCodigo, QStringLiteral("Função revogada: %1").arg(pCdFuncao));
    });
    return revogada;
}

bool TUsuarioCadastro::Desativar(int pCodigo, THistorico &pHistorico)
{
    bool desativado = false;
    EmTransacaoPropria([&] {
        auto &q = dm().qryDesativar;
        q.param(QStringLiteral("pCdUsuario"), pCodigo);
        // The update matches only an existing user other than 0 whose status is not already 2.
        // When it changes 0 rows, the two cases are told apart below.
        desativado = q.executar() == 1;
        // An existing user who is already inactive returns false without history; a missing user
        // throws.
        if (!desativado) {
            statusDoUsuario(pCodigo);  // "Usuário não encontrado!" when missing
            return;
        }
        gravarHistorico(pHistorico, pCodigo, QStringLiteral("Usuário desativado: %1").arg(pCodigo));
    });
    return desativado;
}
