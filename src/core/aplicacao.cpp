/*
 * Fixed window title and module name strings.
 */
#include "aplicacao.h"

QString TituloAplicacao()
{
    return QStringLiteral("Velk WMS - Coletor");
}

QString NomeAplicacao()
{
    return QStringLiteral("Coletor");
}
