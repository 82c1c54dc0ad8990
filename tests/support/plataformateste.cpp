#include "plataformateste.h"

TPlataformaTeste::TPlataformaTeste()
{
    TPlataforma::instalar(this);
}

TPlataformaTeste::~TPlataformaTeste()
{
    TPlataforma::instalar(nullptr);
}

QString TPlataformaTeste::pastaExecutavel() const
{
    return m_pasta.path() + QLatin1Char('/');
}

QString TPlataformaTeste::pastaTrabalho() const
{
    return pastaExecutavel();
}

QDateTime TPlataformaTeste::agora() const
{
    return relogio.isValid() ? relogio : QDateTime::currentDateTime();
}

bool TPlataformaTeste::definirRelogio(const QDateTime &momento)
{
    relogiosDefinidos.append(momento);
    return !recusarRelogio;
}
