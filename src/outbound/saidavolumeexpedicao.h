#pragma once

#include "comando.h"

// Statements of a volume's registration in expedition
// (TSaidaVolume::RegistrarEmExpedicao, saidavolumeexpedicao.cpp).
class TdmSaidaVolumeExpedicao : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // What leaves each place for expedition, in a fixed order of place.
    static QString sqlLotes();
    static QList<TCampoDef> camposLotes();
    TComando qryLotesExpedicao{this, sqlLotes(), camposLotes()};

    // PostgreSQL only (data-modifying WITH): the volume's reservations
    // replaced by its expedition reservations, and its lot lines read, in
    // one statement. It follows the claim of the volume, so it reads the
    // lines as they are once the volume is held.
    static QString sqlReservarELerLotesPg();
    TComando qryReservarELerLotesPg{this, sqlReservarELerLotesPg(), camposLotes()};
    // PostgreSQL only: the volume's history row, the common history row and
    // the lock of the order in one statement; the order's status is then
    // worked out by a statement of its own, which sees the volume as changed.
    static QString sqlHistoricosTravarPg();
    TComando qryHistoricosTravarPg{this, sqlHistoricosTravarPg(), {{QStringLiteral("cdSaida"), TTipoCampo::Inteiro}}};
};
