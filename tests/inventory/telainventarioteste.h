#pragma once

#include "mensagensteste.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// How the inventory screen tests type: as a scanner, into the focused field.
namespace TelaInventarioTeste {

// Types the text and Enter into the focused field, which must be campo.
inline void escanear(QWidget *campo, const QString &texto)
{
    QTRY_COMPARE(QApplication::focusWidget(), campo);
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

inline void enter(QWidget *campo)
{
    QTRY_COMPARE(QApplication::focusWidget(), campo);
    QTest::keyClick(campo, Qt::Key_Return);
}

inline QStringList textos(const TMensagensTeste &mensagens)
{
    QStringList r;
    for (const TMensagemMostrada &m : mensagens.mostradas)
        r.append(m.texto);
    return r;
}

// A screen in the middle of a count refuses to close: it is then deleted.
template <class T>
void fechar(T *&tela)
{
    if (tela && !tela->close())
        delete tela;
    tela = nullptr;
}

} // namespace TelaInventarioTeste
