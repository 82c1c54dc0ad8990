#pragma once

// What the tests of both picking screens hold: the message double, a fresh
// database, the main window with its user, and the screen under test.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "mensagensteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QList>
#include <QTest>

#include <memory>

template <class T>
class TTesteTelaSeparacao
{
protected:
    // The message double and an empty database, for the test's warehouse.
    void iniciar()
    {
        m_mensagens = std::make_unique<TMensagensTeste>();
        m_banco = std::make_unique<TBancoTeste>();
    }

    // Ends the screen a test left (deleted when emUso says it still holds
    // its work, which the operator's close refuses), checks that no window
    // is left, and drops the database and the doubles.
    template <class F>
    void encerrar(F emUso)
    {
        EncerrarTela(m_tela, emUso);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
        m_banco.reset();
        m_janela.reset();
        m_mensagens.reset();
    }

    // A new screen, shown and active, for user 1 "Ana" holding funcoes.
    void abrirTela(const QList<int> &funcoes = {})
    {
        m_janela = std::make_unique<TJanelaPrincipalTeste>();
        m_janela->usuario = UsuarioTeste(1, QStringLiteral("Ana"), funcoes);
        m_tela = new T;
        QVERIFY(MostrarAtiva(*m_tela));
    }

    QString ultimo() const { return m_mensagens->ultimoTexto(); }
    qlonglong inteiro(const QString &sql) const { return CatalogoTeste::inteiro(*m_banco, sql); }

    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TBancoTeste> m_banco;
    T *m_tela = nullptr;
};
