#include "registrotelas.h"

#include <QHash>

namespace {
// Built on first use: subsystems may register before main() runs.
QHash<QString, TTelaMenu> &registro()
{
    static QHash<QString, TTelaMenu> telas;
    return telas;
}
} // namespace

void RegistrarTelaMenu(const QString &entrada, const TTelaMenu &tela)
{
    registro().insert(entrada, tela);
}

const TTelaMenu *TelaMenu(const QString &entrada)
{
    const auto &telas = registro();
    const auto it = telas.constFind(entrada);
    return it == telas.constEnd() ? nullptr : &it.value();
}

void LimparTelasMenu()
{
    registro().clear();
}
