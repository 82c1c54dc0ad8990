#include "aplicacao.h"
#include "dmprincipal.h"
#include "inicializacao.h"
#include "logger.h"
#include "mensagenstela.h"
#include "plataformatela.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(NomeAplicacao());
    QApplication::setApplicationDisplayName(TituloAplicacao());
    // Operators read Brazilian dates and numbers whatever the terminal's locale.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    TPlataformaTela plataforma;
    TPlataforma::instalar(&plataforma);
    TMensagensTela mensagens;
    TMensagens::instalar(&mensagens);

    TdmPrincipal sessao;
    dmPrincipal = &sessao;
    if (!AbrirBancoDeDados(sessao))
        return 1;
    RegistrarLogClasse("TdmPrincipal", QStringLiteral("Pronto para o login."));
    return 0;
}
