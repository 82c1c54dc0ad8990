#include "telascatalogo.h"

#include "frmmapeamentocdcoletor.h"
#include "registrotelas.h"

namespace {
template <class T>
TTelaMenu Tela()
{
    TTelaMenu tela;
    tela.criar = [] { return new T; };
    return tela;
}
} // namespace

void RegistrarTelasCatalogo()
{
    RegistrarTelaMenu(QStringLiteral("MnEndMapeamento"), Tela<TFrmMapeamentoCDColetor>());
}
