#include "helperstela.h"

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
