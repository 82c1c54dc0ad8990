#include "erros.h"

EColetor::EColetor(const QString &mensagem, bool exato)
    : m_mensagem(mensagem.trimmed().isEmpty() ? MsgErroSemDescricao : mensagem), m_utf8(m_mensagem.toUtf8()),
      m_exato(exato)
{
}

EBancoDados::EBancoDados(const QString &mensagem, const QString &codigoNativo, bool conexaoPerdida,
                         const QString &textoMotor)
    : EColetor(mensagem, conexaoPerdida), m_codigo(codigoNativo), m_textoMotor(textoMotor),
      m_conexaoPerdida(conexaoPerdida)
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

QString MensagemErroBanco(const QString &codigo)
{
    if (codigo.isEmpty())
        return MsgErroSemDescricao;
    // PostgreSQL's SQLSTATE first, then SQLite's extended result codes.
    struct TMapa { const char *codigo; const QString *mensagem; };
    static const TMapa mapa[] = {
        // Out of range: a number beyond the column's 32 bits (22003), a
        // value a CHECK or our range triggers refuse (23514; SQLite 275, 1811).
        {"22003", &MsgBancoForaDoLimite}, {"22008", &MsgBancoForaDoLimite}, {"23514", &MsgBancoForaDoLimite},
        {"275", &MsgBancoForaDoLimite}, {"1811", &MsgBancoForaDoLimite},
        // Invalid text: NUL or a byte the encoding lacks (22021, 22P05), a
        // NUL that cut the statement the driver sent (42601), a number
        // written as text the column cannot read (22P02; SQLite 20).
        {"22021", &MsgBancoTextoInvalido}, {"22P05", &MsgBancoTextoInvalido}, {"42601", &MsgBancoTextoInvalido},
        {"22P02", &MsgBancoTextoInvalido}, {"20", &MsgBancoTextoInvalido},
        {"22001", &MsgBancoTextoLongo}, {"18", &MsgBancoTextoLongo},
        {"23505", &MsgBancoDuplicado}, {"2067", &MsgBancoDuplicado}, {"1555", &MsgBancoDuplicado},
        {"23503", &MsgBancoReferencia}, {"787", &MsgBancoReferencia},
        {"40001", &MsgBancoOcupado}, {"40P01", &MsgBancoOcupado}, {"55P03", &MsgBancoOcupado},
        {"5", &MsgBancoOcupado}, {"517", &MsgBancoOcupado}, {"6", &MsgBancoOcupado}, {"261", &MsgBancoOcupado},
        {"57014", &MsgBancoTempo},
    };
    for (const TMapa &m : mapa) {
        if (codigo == QLatin1String(m.codigo))
            return *m.mensagem;
    }
    if (codigo.startsWith(QLatin1String("08")) || codigo.startsWith(QLatin1String("57P0")))
        return MsgConexaoPerdida;
    return QStringLiteral("Erro no banco de dados (código %1). Nada foi gravado.").arg(codigo);
}
