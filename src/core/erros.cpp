#include "erros.h"

EColetor::EColetor(const QString &mensagem, bool exato)
    : m_mensagem(mensagem.trimmed().isEmpty() ? MsgErroSemDescricao : mensagem), m_utf8(m_mensagem.toUtf8()),
      m_exato(exato)
{
}

EBancoDados::EBancoDados(const QString &mensagem, const QString &codigoNativo, bool conexaoPerdida)
    : EColetor(mensagem, conexaoPerdida), m_codigo(codigoNativo), m_conexaoPerdida(conexaoPerdida)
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
