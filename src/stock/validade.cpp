/*
 * Decides whether a lot's expiry blocks a move. ValidarDestino checks the expiry against the
 * workstation's date through Vencido and Hoje. Only for an expired lot does it look up the
 * destination's address type through qryTipoEndereco, and it refuses a picking address.
 */
#include "validade.h"

#include "dmprincipal.h"
#include "endereco.h"
#include "erros.h"
#include "plataforma.h"

namespace {
constexpr int TipoPicking = 1;
}

bool TValidade::Vencido(const QDate &vencimento, const QDate &hoje)
{
    // An invalid expiry is never expired, and a lot expiring today already counts as expired.
    return vencimento.isValid() && vencimento <= hoje;
}

QDate TValidade::Hoje()
{
    return TPlataforma::atual().agora().date();
}

bool TValidade::EnderecoPicking(const QString &nmEndereco)
{
    auto &q = Modulo<TdmValidade>().qryTipoEndereco;
    q.param(QStringLiteral("pNmEndereco"), nmEndereco);
    // The address type read here is compared with the picking code.
    return q.escalar(0).toInt() == TipoPicking;
}

QDate TValidade::MenorVencimento(const QString &nmEndereco)
{
    auto &q = Modulo<TdmValidade>().qryMenorVencimento;
    q.param(QStringLiteral("pNmEndereco"), nmEndereco);
    const TDataPacket p = q.abrir();
    return p.vazio() ? QDate() : p.valor(0, u"dtVencimento").toDate();
}

bool TValidade::ValidarDestino(const QDate &vencimento, const QString &nmDestino)
{
    if (!Vencido(vencimento, Hoje()))
        return false;
    if (EnderecoPicking(nmDestino))
        throw EColetor(MsgVencidoPicking);
    return true;
}
