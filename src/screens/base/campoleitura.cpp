/*
 * Key handling shared by scan fields: the GS1 separator is kept as a visible mark, and overlong
 * reads are allowed one character past the limit and then refused by emptying the field.
 */
#include "campoleitura.h"

#include "gs1.h"
#include "validacao.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

bool TratarSeparadorGS1(QWidget *campo, const QKeyEvent *tecla)
{
    // The raw separator character counts, and so does Ctrl+], but only without Alt.
    const bool separador = tecla->text() == QString(SeparadorGS1)
        || (tecla->key() == Qt::Key_BracketRight && (tecla->modifiers() & Qt::ControlModifier)
            && !(tecla->modifiers() & Qt::AltModifier));
    if (!separador)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(campo);
    // An editable lot list types into its own line edit.
    if (auto *lista = qobject_cast<QComboBox *>(campo); lista && lista->isEditable())
        edit = lista->lineEdit();
    if (!edit || edit->isReadOnly() || !edit->isEnabled())
        return false;
    edit->insert(QString(SeparadorGS1Visivel));
    return true;
}

void LimitarLeitura(QLineEdit *campo)
{
    // This only ever lowers the limit, so a field that is already stricter keeps its own limit,
    // while the QLineEdit default of 32767 drops to one past the maximum.
    if (campo->maxLength() > TamanhoMaximoLeitura + 1)
        campo->setMaxLength(TamanhoMaximoLeitura + 1);
}

bool LeituraLongaDemais(QWidget *campo)
{
    auto *edit = qobject_cast<QLineEdit *>(campo);
    if (auto *lista = qobject_cast<QComboBox *>(campo); lista && lista->isEditable())
        edit = lista->lineEdit();
    // A read of exactly TamanhoMaximoLeitura characters passes; only the extra character that
    // LimitarLeitura allows trips this.
    if (!edit || edit->text().size() <= TamanhoMaximoLeitura)
        return false;
    edit->clear();
    return true;
}
