#pragma once

#include "escaneamento.h"
#include "mensagensteste.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// How the inventory screen tests type: as a scanner, into the focused field.
namespace TelaInventarioTeste {

// Enter alone in the focused field: a scan that keeps what is there.
inline void enter(QWidget *campo)
{
    escanear(campo, QString());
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
