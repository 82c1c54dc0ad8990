#include "telasseparacao.h"

#include "frmseparacaocoletor.h"
#include "registrotelas.h"

void RegistrarTelasSeparacao()
{
    // Shown by "separacaocoletor"; no function check.
    TTelaMenu separacao;
    separacao.criar = [] { return new TFrmSeparacaoColetor; };
    RegistrarTelaMenu(QStringLiteral("MnSeparacao"), separacao);
}
