#include "erros.h"

EColetor::EColetor(const QString &mensagem)
    : m_mensagem(mensagem), m_utf8(mensagem.toUtf8())
{
}

EBancoDados::EBancoDados(const QString &mensagem, const QString &codigoNativo)
    : EColetor(mensagem), m_codigo(codigoNativo)
{
}

bool EBancoDados::duplicidade() const
{
    return m_codigo == QLatin1String("23505") || m_codigo == QLatin1String("2067")
        || m_codigo == QLatin1String("1555");
}

bool EBancoDados::repetivel() const
{
    return m_codigo == QLatin1String("40001") || m_codigo == QLatin1String("40P01")
        || m_codigo == QLatin1String("5") || m_codigo == QLatin1String("517")
        || m_codigo == QLatin1String("6");
}
