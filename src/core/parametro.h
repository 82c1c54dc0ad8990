#pragma once

#include "comando.h"

#include <QString>

class TdmParametro : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegarParametro{this, QStringLiteral(
        "select vlParametro from tbParametro where nmParametro = :pNmParametro"),
        {{QStringLiteral("vlParametro"), TTipoCampo::Texto}}};
};

// A system parameter of tbParametro. Read afresh on every call: the back
// office may change it while terminals run.
class TParametro
{
public:
    int Codigo() const { return FCodigo; }
    const QString &Nome() const { return FNome; }
    const QString &Valor() const { return FValor; }

    // The value (NULL reads as empty); a missing parameter fails with
    // Parâmetro "nome" não encontrado!
    static QString PegarParametro(const QString &pNome);
    // The value, or empty when the site never created the parameter (an
    // optional switch reads as off); a database error is still thrown.
    static QString PegarParametroOpcional(const QString &pNome);

private:
    int FCodigo = 0;
    QString FNome;
    QString FValor;
};
