#pragma once

#include "dialogos.h"
#include "janelaprincipal.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TUsuario;

// Plays the operator's part in modal dialogs. Each dialog shown takes the
// next script from the queue; the script gets the real dialog, shown and
// active, fills its fields and presses its buttons with QTest, and returns
// the dialog's result. A dialog with an empty queue fails the running test
// and is rejected.
class TDialogosTeste : public TDialogos
{
public:
    using TRoteiro = std::function<int(QDialog &)>;

    struct TDialogoMostrado
    {
        QString classe;  // metaObject()->className()
        QString titulo;
    };

    TDialogosTeste();
    ~TDialogosTeste() override;

    int executar(QDialog &dialogo) override;

    QQueue<TRoteiro> roteiros;
    QList<TDialogoMostrado> mostrados;

    // Scripts for the common answers.
    static TRoteiro aceitar();
    static TRoteiro rejeitar();
};

// The main window as a screen sees it: a user (owned), a station, a folder,
// and a count of HabilitarAtalhos calls.
class TJanelaPrincipalTeste : public TJanelaPrincipal
{
public:
    TJanelaPrincipalTeste();
    ~TJanelaPrincipalTeste() override;

    TUsuario *UsuarioLogado() const override { return usuario.get(); }
    QString Estacao() const override { return estacao; }
    QString Path() const override { return path; }
    void HabilitarAtalhos() override { ++habilitarAtalhos; }
    bool BtnAuthorized() const override { return btnAuthorized; }
    void MostrarSalvarConfSNGPC(bool visivel) override { salvarConfSNGPCVisivel = visivel; }

    std::unique_ptr<TUsuario> usuario;
    QString estacao = QStringLiteral("COLETOR-TESTE");
    QString path;  // the temporary folder, with a trailing separator
    int habilitarAtalhos = 0;
    bool btnAuthorized = false;          // the save came from "Salvar Conferência c/ SNGPC"
    bool salvarConfSNGPCVisivel = false;
};

// A user built in memory (no database) holding the given functions.
std::unique_ptr<TUsuario> UsuarioTeste(int codigo, const QString &nome, const QList<int> &funcoes = {});

// Ends the screen a test left, if any: deleted when recusaFechar(screen)
// says its state refuses the operator's close (a box or lot still open, an
// edit under way), otherwise closed; tela is emptied and pending deletions
// run. The caller then checks that no window is left.
template <class T, class F>
void EncerrarTela(T *&tela, F recusaFechar)
{
    if (tela) {
        if (recusaFechar(*tela))
            delete tela;
        else
            tela->close();
    }
    tela = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows a top-level window and makes it the active one, so that focus moves
// as it does for the operator. False when the platform did not activate it.
bool MostrarAtiva(QWidget &janela);

// How a keyboard-mode scanner types the GS1 separator (ASCII 29).
enum class TSeparadorTeclado { CtrlColchete, Ascii29 };

// Types a scan into the focused control, as a scanner in keyboard mode
// does, then Enter; each ASCII 29 of the text is sent as the scanner sends
// the separator. Fails the test when the focus is not in campo.
void EscanearNoFoco(QWidget *campo, const QString &texto, TSeparadorTeclado separador = TSeparadorTeclado::CtrlColchete);

// Counts the "CONFERIDO" flashes shown while it lives.
class TContaFlash : public QObject
{
public:
    TContaFlash();
    ~TContaFlash() override;
    int vezes = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
