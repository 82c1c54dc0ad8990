/*
 * Test doubles and helpers for driving the program's screens under QTest. TDialogosTeste and
 * TJanelaPrincipalTeste hand themselves to their base's instalar on construction and hand over
 * nullptr on destruction. Every modal dialog that reaches executar is recorded, then answered by
 * the next queued script. MostrarAtiva makes a window really active, and EscanearNoFoco relies on
 * that: it types into whatever holds keyboard focus, as a keyboard-mode scanner would. TContaFlash
 * counts TfrmConferidoColetor shows through an application-wide event filter that is removed when
 * it is destroyed.
 */
#include "telasteste.h"

#include "datapacket.h"
#include "frmconferidocoletor.h"
#include "usuario.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>

TDialogosTeste::TDialogosTeste()
{
    TDialogos::instalar(this);
}

TDialogosTeste::~TDialogosTeste()
{
    TDialogos::instalar(nullptr);
}

// The dialog is recorded in mostrados before anything else, so an unexpected dialog still shows up
// there. With no script queued, the test fails through qFail and Rejected is returned without the
// dialog ever being shown.
int TDialogosTeste::executar(QDialog &dialogo)
{
    mostrados.append({QString::fromLatin1(dialogo.metaObject()->className()), dialogo.windowTitle()});
    if (roteiros.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Diálogo inesperado: %1 \"%2\"")
                                    .arg(mostrados.last().classe, mostrados.last().titulo)),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // Scripts are consumed first-in, first-out, one per dialog, so the queue order must match the
    // order the screen opens its dialogs.
    const TRoteiro roteiro = roteiros.dequeue();
    // dialogo.result() starts as Rejected whatever the script later returns; executar itself
    // returns the script's value, not result().
    dialogo.setResult(QDialog::Rejected);
    // As exec() does: the dialog takes the keyboard (a dialog over an active
    // window may count as active without it), and gives it back when done.
    const QPointer<QWidget> ativaAntes = QApplication::activeWindow();
    // MostrarAtiva already falls back to setActiveWindow when the platform does not confirm
    // activation. The check below forces it again, so focus lands inside the dialog before the
    // script types.
    MostrarAtiva(dialogo);
    if (QApplication::activeWindow() != &dialogo)
        QApplication::setActiveWindow(&dialogo);
    const int resultado = roteiro(dialogo);
    // A script may return without closing the dialog; hiding it keeps it from lingering on screen
    // into the next step.
    if (dialogo.isVisible())
        dialogo.hide();
    // The QPointer becomes null if the earlier window was deleted while the script ran, and then
    // nothing is restored.
    if (ativaAntes && ativaAntes->isVisible()) {
        // The platform's word that the dialog went away comes first.
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != ativaAntes)
            QApplication::setActiveWindow(ativaAntes);
        // Focus is handed back only when no widget holds it, and it goes to the widget that last
        // had focus inside the restored window.
        if (!QApplication::focusWidget() && ativaAntes->focusWidget())
            ativaAntes->focusWidget()->setFocus(Qt::ActiveWindowFocusReason);
    }
    return resultado;
}

// Accepts the dialog and reports Accepted; rejeitar below does the same with reject and Rejected.
TDialogosTeste::TRoteiro TDialogosTeste::aceitar()
{
    return [](QDialog &d) {
        d.accept();
        return int(QDialog::Accepted);
    };
}

TDialogosTeste::TRoteiro TDialogosTeste::rejeitar()
{
    return [](QDialog &d) {
        d.reject();
        return int(QDialog::Rejected);
    };
}

TJanelaPrincipalTeste::TJanelaPrincipalTeste()
    : path(QDir::tempPath() + QLatin1Char('/'))
{
    TJanelaPrincipal::instalar(this);
}

TJanelaPrincipalTeste::~TJanelaPrincipalTeste()
{
    TJanelaPrincipal::instalar(nullptr);
}

// Functions become a two-column packet, cdFuncao and nmFuncao, with the made-up name "Função N"
// for code N. An empty list gives an empty packet, and a repeated code gives repeated rows.
std::unique_ptr<TUsuario> UsuarioTeste(int codigo, const QString &nome, const QList<int> &funcoes)
{
    auto usuario = std::make_unique<TUsuario>();
    usuario->setCodigo(codigo);
    usuario->setNome(nome);
    TDataPacket pacote({{QStringLiteral("cdFuncao"), TTipoCampo::Inteiro},
                        {QStringLiteral("nmFuncao"), TTipoCampo::Texto}});
    for (int f : funcoes)
        pacote.adicionarLinha({qlonglong(f), QStringLiteral("Função %1").arg(f)});
    usuario->setFuncoes(pacote);
    return usuario;
}

bool MostrarAtiva(QWidget &janela)
{
    janela.show();
    janela.activateWindow();
    // qWaitForWindowActive waits for the window system's confirmation. When it times out, Qt's own
    // active window is set directly, and the result reports whether that took.
    if (QTest::qWaitForWindowActive(&janela))
        return true;
    QApplication::setActiveWindow(&janela);
    return QApplication::activeWindow() == &janela;
}

void EscanearNoFoco(QWidget *campo, const QString &texto, TSeparadorTeclado separador)
{
    QWidget *foco = QApplication::focusWidget();
    // Keys go to the focused widget rather than to campo itself, so passing this check proves
    // focus reached campo. On a mismatch nothing is typed.
    if (foco != campo) {
        QTest::qFail(qPrintable(QStringLiteral("Foco em %1, não em %2")
                                    .arg(foco ? foco->objectName() : QStringLiteral("nada"), campo->objectName())),
                     __FILE__, __LINE__);
        return;
    }
    for (QChar c : texto) {
        // Ordinary characters go as key clicks. The separator is sent either as Ctrl+] or as a raw
        // key event with an unknown key code that carries character 29.
        if (c != QChar(0x1D))
            QTest::keyClicks(foco, QString(c));
        else if (separador == TSeparadorTeclado::CtrlColchete)
            QTest::keyClick(foco, Qt::Key_BracketRight, Qt::ControlModifier);
        else
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Enter follows every scan, including an empty texto.
    QTest::keyClick(foco, Qt::Key_Return);
}

TContaFlash::TContaFlash()
{
    qApp->installEventFilter(this);
}

TContaFlash::~TContaFlash()
{
    qApp->removeEventFilter(this);
}

bool TContaFlash::eventFilter(QObject *objeto, QEvent *evento)
{
    // Counts Show events of any TfrmConferidoColetor in the application. Returning false lets
    // every event go on unchanged.
    if (evento->type() == QEvent::Show && qobject_cast<TfrmConferidoColetor *>(objeto))
        ++vezes;
    return false;
}
