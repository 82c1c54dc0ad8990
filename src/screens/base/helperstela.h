#pragma once

#include "erros.h"
#include "mensagens.h"
#include "quantidade.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>

class QLabel;
class QLineEdit;
class QWidget;

// A refused scan and the field its message is about.
class ERecusaCampo : public EColetor
{
public:
    ERecusaCampo(const QString &mensagem, QWidget *campo, bool esvaziar = false)
        : EColetor(mensagem), m_campo(campo), m_esvaziar(esvaziar)
    {
    }
    QWidget *campo() const { return m_campo; }
    bool esvaziar() const { return m_esvaziar; }

private:
    QPointer<QWidget> m_campo;
    bool m_esvaziar = false;
};

// The one rule for a refused scan, on every screen: the refused text stays
// in campo (emptied only when asked), selected, and the focus goes there, so
// the next scan replaces it instead of being appended; then the message is
// thrown. Whoever shows it (MostrarRecusa) puts focus and selection back
// after the box.
[[noreturn]] void RecusarCampo(QWidget *campo, const QString &mensagem, bool esvaziar = false);

// Shows a failure (MostrarFalha) and applies the refusal rule to the field
// it is about: the one a RecusarCampo named, else padrao (emptied when asked),
// else the field that holds the focus (where the scan was typed, or where
// the failing code put it).
void MostrarRecusa(const EColetor &erro, QWidget *padrao = nullptr, bool esvaziar = false);

// Selects the whole text of a line edit, an editable list or a spin box.
void SelecionarTexto(QWidget *campo);
// Empties a line edit, an editable list, a spin box or a text edit.
void EsvaziarCampo(QWidget *campo);

// The count or position a field holds (LerQuantidade). Anything else is
// refused with the screen's own message (RecusarCampo): nothing is read
// from a text with a letter in it, so nothing is written.
qint64 QuantidadeDoCampo(QWidget *campo, const QString &mensagem, const TRegraQuantidade &regra = {});

// ParseDate on the edit's text; on failure the edit gets the focus, its text
// selected, before the error is thrown, so the operator can rescan at once.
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
        MostrarRecusa(e);
    } catch (const std::exception &e) {
        MostrarErro(QString::fromUtf8(e.what()));
    }
}

// A caption for a field (the field is its buddy).
QLabel *Rotulo(const QString &texto, QWidget *campo, QWidget *pai);

// A line edit with its object name (tests and pictures find it by name);
// a read-only one never takes the focus.
QLineEdit *CampoNomeado(QWidget *pai, const QString &nome, bool somenteLeitura = false);
