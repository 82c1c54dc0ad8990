#include "parametro.h"

#include "dmprincipal.h"
#include "erros.h"

QString TParametro::PegarParametro(const QString &pNome)
{
    if (!dmPrincipal)
        throw EColetor(QStringLiteral("Sem conexão com o banco de dados."));
    auto &q = dmPrincipal->modulo<TdmParametro>().qryPegarParametro;
    q.param(QStringLiteral("pNmParametro"), pNome);
    const TDataPacket pacote = q.abrir();
    if (pacote.vazio())
        throw EColetor(QStringLiteral("Parâmetro \"%1\" não encontrado!").arg(pNome));
    return pacote.texto(0, u"vlParametro");
}
