#pragma once

#include "comando.h"

#include <QDate>
#include <QString>

class TdmValidade : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryTipoEndereco{this, QStringLiteral(
        "select cdEnderecoTipo from tbEndereco where nmEndereco = :pNmEndereco"),
        {{QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro}}};
    TComando qryMenorVencimento{this, QStringLiteral(
        "select min(l.dtVencimento) as dtVencimento from tbEstoqueProducao ep "
        "inner join tbLote l on l.cdLote = ep.cdLote "
        "inner join tbEndereco e on e.cdEndereco = ep.cdEndereco "
        "where e.nmEndereco = :pNmEndereco and ep.qtLote > 0"),
        {{QStringLiteral("dtVencimento"), TTipoCampo::Data}}};
};

// Expired goods never reach a picking address, where they would be picked.
// Every move that places a lot at an address asks here: a lot whose expiry
// is not after today is refused for a picking address, and elsewhere the
// question that confirms the move says so.
class TValidade
{
public:
    static inline const QString MsgVencidoPicking =
        QStringLiteral("Lote vencido!\rNão é permitido movimentar um lote vencido para um endereço de picking.");
    static inline const QString AvisoVencido = QStringLiteral("LOTE VENCIDO");

    // True when the lot's expiry is not after hoje; a lot without expiry
    // never expires.
    static bool Vencido(const QDate &vencimento, const QDate &hoje);
    // Today on the workstation's clock (set from the server at start-up).
    static QDate Hoje();
    // True when the address (stored name) is a picking address.
    static bool EnderecoPicking(const QString &nmEndereco);
    // The earliest expiry of the lots stored at the address (invalid when
    // it holds none): a whole-address move carries them all.
    static QDate MenorVencimento(const QString &nmEndereco);
    // Fails with MsgVencidoPicking for an expired lot going to a picking
    // address; true when the lot is expired (the caller warns).
    static bool ValidarDestino(const QDate &vencimento, const QString &nmDestino);
};
