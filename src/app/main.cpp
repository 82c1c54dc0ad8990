#include "aplicacao.h"
#include "dmprincipal.h"
#include "frmlogincoletor.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "frmusuariovalidarcoletor.h"
#include "inicializacao.h"
#include "mensagenstela.h"
#include "plataformatela.h"
#include "telas.h"
#include "usuario.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(NomeAplicacao());
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Operators read Brazilian dates and numbers whatever the terminal's locale.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    TPlataformaTela plataforma;
    TPlataforma::instalar(&plataforma);
    TMensagensTela mensagens;
    TMensagens::instalar(&mensagens);

    TdmPrincipal sessao;
    dmPrincipal = &sessao;
    if (!AbrirBancoDeDados(sessao) || !VerificarEsquema(sessao))
        return 1;

    RegistrarTelas();
    TfrmPadraoColetor::DefinirAutorizacao(ExecutarAutorizacao);

    TfrmPrincipal janela(QCoreApplication::arguments());
    // Refused at the launch check: the updater and scripts see a failure.
    if (janela.deveEncerrar())
        return 2;
    janela.DefinirFabricaLogin(ExecutarLogin);
    QObject::connect(&janela, &TfrmPrincipal::encerrar, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The terminal's desktop entry asks for the whole screen.
    if (QCoreApplication::arguments().contains(QStringLiteral("--tela-cheia")))
        janela.showFullScreen();
    else
        janela.show();
    return app.exec();
}
