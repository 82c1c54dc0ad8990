/*
 * Reads the tbParametro row for a name through the shared TdmParametro query and returns
 * vlParametro from its first row. The two readers differ only in whether a missing row throws or
 * reads as empty.
 */
#include "parametro.h"

#include "dmprincipal.h"
#include "erros.h"

namespace {
TDataPacket lerParametro(const QString &pNome)
{
    auto &q = Modulo<TdmParametro>().qryPegarParametro;
    q.param(QStringLiteral("pNmParametro"), pNome);
    return q.abrir();
}
} // namespace

QString TParametro::PegarParametro(const QString &pNome)
{
    const TDataPacket pacote = lerParametro(pNome);
    if (pacote.vazio())
        throw EColetor(QStringLiteral("Parâmetro \"%1\" não encontrado!").arg(pNome));
    return pacote.texto(0, u"vlParametro");
}

QString TParametro::PegarParametroOpcional(const QString &pNome)
{
    const TDataPacket pacote = lerParametro(pNome);
    return pacote.vazio() ? QString() : pacote.texto(0, u"vlParametro");
}
