#include "helperstela.h"

#include "campoleitura.h"

#include <QStringList>

#include "erros.h"
#include "helpers.h"

#include <QLabel>
#include <QLineEdit>

QDate ParseDateFromEdit(QLineEdit *edit, const QString &rotulo)
{
    try {
        return ParseDate(edit->text(), rotulo);
    } catch (const EColetor &) {
        edit->setFocus();
        throw;
    }
}

QDate DataMascarada(const QString &texto)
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

void Maiusculas(QLineEdit *campo)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        const int cursor = campo->cursorPosition();
        campo->setText(maiusculo);
        campo->setCursorPosition(cursor);
    });
}

QLabel *Rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(campo);
    return rotulo;
}

QLineEdit *CampoNomeado(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    LimitarLeitura(edit);
    if (somenteLeitura) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}
