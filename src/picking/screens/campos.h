#pragma once

#include <QLineEdit>

// An edit of the picking screens; a read-only one takes no focus, so the
// Enter chain skips it.
inline QLineEdit *CampoSeparacao(QWidget *pai, const QString &nome, bool somenteLeitura = false)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    if (somenteLeitura) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}
