/*
 * Reads and writes the receiving screens' masked date fields: ParseDataDoCampo adds the refusal
 * through RecusarCampo, and TextoData writes the same mask back.
 */
#include "datacampo.h"

#include "erros.h"
#include "helperstela.h"

#include <QLineEdit>

QDate DataDoCampo(const QLineEdit *campo)
{
    return DataMascarada(campo->text());
}

QDate ParseDataDoCampo(QLineEdit *campo, const QString &rotulo)
{
    const QDate data = DataDoCampo(campo);
    if (!data.isValid())
        RecusarCampo(campo, rotulo + QStringLiteral(" inválida!"));
    return data;
}

QString TextoData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}
