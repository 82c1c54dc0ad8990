/*
 * Applies TTransacao's rules to the session. The constructor decides ownership and opens a scope,
 * confirmar commits only an owned transaction, and the destructor rolls back an owned transaction
 * that was left unconfirmed and always closes the scope. It also holds the replaceable pause used
 * between retry attempts.
 */
#include "transacao.h"

#include <QThread>

namespace {
TdmPrincipal &exigir(TdmPrincipal *sessao)
{
    if (!sessao)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    return *sessao;
}
} // namespace

// exigir runs in the initializer, so a null session throws before anything else happens.
TTransacao::TTransacao(Tipo tipo, TdmPrincipal *sessao) : m_sessao(exigir(sessao))
{
    // Starting afresh here would write outside the caller's lost transaction.
    if (m_sessao.transacaoPerdida())
        throw EColetor(m_sessao.motivoPerda());
    m_dona = tipo == Tipo::Propria || !m_sessao.emTransacao();
    if (m_dona)
        m_sessao.iniciarTransacao();
    m_sessao.abrirEscopo();
}

TTransacao::~TTransacao()
{
    if (m_dona && !m_encerrada)
        m_sessao.desfazerTransacao();
    m_sessao.fecharEscopo();
}

void TTransacao::confirmar()
{
    if (m_encerrada)
        return;
    // Checked before committing, so a lost transaction fails here. m_encerrada stays false, so the
    // destructor still rolls back an owned transaction.
    if (m_sessao.transacaoPerdida())
        throw EColetor(m_sessao.motivoPerda());
    if (m_dona)
        m_sessao.confirmarTransacao();
    m_encerrada = true;
}

namespace TransacaoDetalhe {
namespace {
TPausa g_pausa = nullptr;
} // namespace

void definirPausa(TPausa pausa)
{
    g_pausa = pausa;
}

void pausar(int ms)
{
    if (g_pausa)
        g_pausa(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}
} // namespace TransacaoDetalhe
