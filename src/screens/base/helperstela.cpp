#include "helperstela.h"

#include "erros.h"
#include "helpers.h"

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
