/*
 * Sends start, end and error lines of operations to the database log through the main session.
 * RegistrarLog builds one row of five values (description, additional data, executable name,
 * computer name, user id) and offers it to the session's guardarLog. When that returns false, it
 * writes the row at once through GravarPendentes. GravarPendentes binds every row into the batch
 * insert of the session's TdmLogWMS module. TLogWMSLote calls abrirLoteLog on the session when
 * built and fecharLoteLog when destroyed. Exceptions are caught and printed to standard error.
 */
#include "logwms.h"

#include "dmprincipal.h"
#include "helpers.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString &nomeAplicativo()
{
    // Computed on the first call only; a function-local static is initialised once, even with
    // several threads.
    static const QString nome = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return nome;
}

const QString &nomeComputador()
{
    // GetComputerName runs once per process; later calls reuse the stored name.
    static const QString nome = GetComputerName();
    return nome;
}

// The name columns keep 255 characters.
QString limitar(const QString &texto)
{
    // A 300-character name keeps its first 255 characters; shorter names pass unchanged.
    return texto.left(255);
}
} // namespace

void TLogWMS::RegistrarLog(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    try {
        // With no session, or a disconnected one, the line is dropped, not kept.
        if (!dmPrincipal || !dmPrincipal->conectado())
            return;
        // The order of these five values is the order GravarPendentes reads as l[0] to l[4].
        QVariantList linha{Descricao, DadosAdicionais, limitar(nomeAplicativo()), limitar(nomeComputador()), UsuarioID};
        // A true return means the session has taken the line; only a false return writes it here.
        if (dmPrincipal->guardarLog(linha))
            return;
        GravarPendentes(*dmPrincipal, {std::move(linha)});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "TLogWMS: %s\n", e.what());
    }
}

void TLogWMS::GravarPendentes(TdmPrincipal &sessao, QList<QVariantList> linhas)
{
    if (linhas.isEmpty())
        return;
    try {
        // Inside a transaction scope this call writes nothing and the rows passed to it are not
        // kept.
        if (!sessao.conectado() || sessao.emEscopo())
            return;
        sessao.modulo<TdmLogWMS>().qryRegistrar.executarLinhas(
            static_cast<int>(linhas.size()), [&](TComando &q, int i, int item) {
                const QVariantList &l = linhas[item];
                q.param(TComandoLote::Nome(QStringLiteral("descricao"), i), l[0])
                    .param(TComandoLote::Nome(QStringLiteral("dados_adicionais"), i), l[1])
                    .param(TComandoLote::Nome(QStringLiteral("nome_aplicativo"), i), l[2])
                    .param(TComandoLote::Nome(QStringLiteral("nome_computador"), i), l[3])
                    .param(TComandoLote::Nome(QStringLiteral("usuario_id"), i), l[4]);
            });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "TLogWMS: %s\n", e.what());
    }
}

void TLogWMS::RegistrarLogInicioMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Inicio - ") + Descricao, DadosAdicionais, UsuarioID);
}

void TLogWMS::RegistrarLogFimMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Fim - ") + Descricao, DadosAdicionais, UsuarioID);
}

void TLogWMS::RegistrarLogExcecao(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Exception - ") + Descricao, DadosAdicionais, UsuarioID);
}

// The session is captured here, so the destructor closes the batch on the same session it opened.
TLogWMSLote::TLogWMSLote() : m_sessao(dmPrincipal)
{
    if (m_sessao)
        m_sessao->abrirLoteLog();
}

TLogWMSLote::~TLogWMSLote()
{
    if (m_sessao)
        m_sessao->fecharLoteLog();
}
