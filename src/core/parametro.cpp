#include "parametro.h"

#include "dmprincipal.h"
#include "erros.h"

QString TParametro::PegarParametro(const QString &pNome)
{
    auto &q = Modulo<TdmParametro>().qryPegarParametro;
    q.param(QStringLiteral("pNmParametro"), pNome);
    const TDataPacket pacote = q.abrir();
    if (pacote.vazio())
        throw EColetor(QStringLiteral("Parâmetro \"%1\" não encontrado!").arg(pNome));
    return pacote.texto(0, u"vlParametro");
}
