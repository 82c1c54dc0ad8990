#pragma once

#include "bancoteste.h"
#include "escaneamento.h"
#include "inventarioteste.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QLayout>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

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

// Every page fits the terminal's screen.
inline void paginasCabem(const QList<QWidget *> &paginas)
{
    for (QWidget *pagina : paginas) {
        const QSize minimo = pagina->layout()->minimumSize();
        QVERIFY2(minimo.width() <= 260 && minimo.height() <= 200,
                 qPrintable(QStringLiteral("%1 %2x%3").arg(pagina->objectName()).arg(minimo.width()).arg(minimo.height())));
    }
}

// A GS1 label scanned in the lot's field, the product already known: the
// cases both screens take alike.
inline void linhasLoteComEtiqueta()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<QString>("lote");  // empty: refused
    QTest::addColumn<QString>("mensagem");
    QTest::addRow("label of the product's lot")
        << QStringLiteral("]d2010789100000001410L2\x1d" "17270630") << QStringLiteral("L2") << QString();
    QTest::addRow("another product's label")
        << QStringLiteral("(01)07891000000021(10)P1") << QString()
        << QStringLiteral("Produto diferente!\rO código lido é do produto 1002 - Paracetamol.");
}

// What each case of a screen test here starts with and leaves: the main
// window with its operator, the messages and clock recorded, and the
// warehouse of inventarioteste.h in a fresh database.
class TAmbienteTela
{
protected:
    void iniciarAmbiente(std::unique_ptr<TUsuario> usuario)
    {
        m_janela = std::make_unique<TJanelaPrincipalTeste>();
        m_janela->usuario = std::move(usuario);
        m_mensagens = std::make_unique<TMensagensTeste>();
        m_plataforma = std::make_unique<TPlataformaTeste>();
        TPlataforma::instalar(m_plataforma.get());
        m_banco = std::make_unique<TBancoTeste>();
        InventarioTeste::montar(*m_banco);
    }

    // The screen closed and no window left behind.
    template <class T>
    void encerrarAmbiente(T *&tela)
    {
        fechar(tela);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
        m_banco.reset();
        TPlataforma::instalar(nullptr);
        m_plataforma.reset();
        m_mensagens.reset();
        m_janela.reset();
    }

    QStringList mensagens() const { return textos(*m_mensagens); }

    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
};

} // namespace TelaInventarioTeste
