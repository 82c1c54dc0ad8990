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
    return vencimento.isValid() && vencimento <= hoje;
}

QDate TValidade::Hoje()
{
    return TPlataforma::atual().agora().date();
}

bool TValidade::EnderecoPicking(const QString &nmEndereco)
{
    const QVariant tipo = TdmPrincipal::ExecuteScalar(
        QStringLiteral("select cdEnderecoTipo from tbEndereco where nmEndereco = :pNmEndereco"), 0, {nmEndereco});
    return tipo.toInt() == TipoPicking;
}

QDate TValidade::MenorVencimento(const QString &nmEndereco)
{
    const TDataPacket p = TdmPrincipal::GetDataSet(
        QStringLiteral("select min(l.dtVencimento) as dtVencimento from tbEstoqueProducao ep "
                       "inner join tbLote l on l.cdLote = ep.cdLote "
                       "inner join tbEndereco e on e.cdEndereco = ep.cdEndereco "
                       "where e.nmEndereco = :pNmEndereco and ep.qtLote > 0"),
        {nmEndereco}, {{QStringLiteral("dtVencimento"), TTipoCampo::Data}});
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
