#include "plataformateste.h"

#include "logger.h"

// The program's log lives in the executable's folder: a new folder, a new log.
TPlataformaTeste::TPlataformaTeste()
{
    TPlataforma::instalar(this);
    TLoggerSingleton::Descartar();
}

TPlataformaTeste::~TPlataformaTeste()
{
    TLoggerSingleton::Descartar();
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
