#pragma once

#include "erros.h"
#include "mensagens.h"

#include <QDate>
#include <QString>

#include <exception>

class QLabel;
class QLineEdit;
class QWidget;

// ParseDate on the edit's text; on failure the edit gets the focus before
// the error is thrown, so the operator can retype at once.
QDate ParseDateFromEdit(QLineEdit *edit, const QString &rotulo);

// A masked "dd/mm/yy" text as a date of this century; invalid when
// incomplete or impossible. The mask fixes the order, whatever the
// workstation's locale.
QDate DataMascarada(const QString &texto);

// Upper-cases what is typed into the edit as it is typed (scanned lot
// names and codes are compared in upper case).
void Maiusculas(QLineEdit *campo);

// Runs the work of a button, grid or list handler: a failure goes to the
// standard error box and never out through Qt's event handling.
template <class F>
void ComErro(F &&f)
{
    try {
        f();
    } catch (const EColetor &e) {
        MostrarFalha(e);
    } catch (const std::exception &e) {
        MostrarErro(QString::fromUtf8(e.what()));
    }
}

// A caption for a field (the field is its buddy).
QLabel *Rotulo(const QString &texto, QWidget *campo, QWidget *pai);

// A line edit with its object name (tests and pictures find it by name);
// a read-only one never takes the focus.
QLineEdit *CampoNomeado(QWidget *pai, const QString &nome, bool somenteLeitura = false);
