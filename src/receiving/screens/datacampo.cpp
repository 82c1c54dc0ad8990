#include "datacampo.h"

#include "erros.h"

#include <QLineEdit>
#include <QStringList>

QDate DataDoTexto(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    int numeros[3];
    for (int i = 0; i < 3; ++i) {
        const QString parte = partes.at(i).trimmed();
        if (parte.isEmpty() || parte.size() > 2)
            return {};
        for (QChar c : parte) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
        numeros[i] = parte.toInt();
    }
    return QDate(2000 + numeros[2], numeros[1], numeros[0]);
}

QDate DataDoCampo(const QLineEdit *campo)
{
    return DataDoTexto(campo->text());
}

QDate ParseDataDoCampo(QLineEdit *campo, const QString &rotulo)
{
    const QDate data = DataDoCampo(campo);
    if (!data.isValid()) {
        campo->setFocus(Qt::OtherFocusReason);
        throw EColetor(rotulo + QStringLiteral(" inválida!"));
    }
    return data;
}

QString TextoData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}
