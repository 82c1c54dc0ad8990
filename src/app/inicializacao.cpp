/*
 * Runs the two startup checks that must pass before any screen opens. AbrirBancoDeDados reads the
 * connection settings from the session's path, connects, and then tries to set the clock.
 * VerificarEsquema asks TMigrador how the database schema compares with the program's steps. Each
 * failure is logged and shown to the operator, and the function returns false. main calls them in
 * this order and stops at the first false, so the schema is only checked through a session that
 * has already connected.
 */
#include "inicializacao.h"

#include "arquivoconexao.h"
#include "dmprincipal.h"
#include "erros.h"
#include "logger.h"
#include "mensagens.h"
#include "migrador.h"

bool AbrirBancoDeDados(TdmPrincipal &sessao)
{
    try {
        // Reading the file and connecting share one catch, so either failure shows the operator
        // the same generic message, while e.mensagem() goes to the log.
        const TConfigConexao config = ArquivoConexao::ler(sessao.vlPath);
        sessao.conectar(config);
        RegistrarLogClasse("TdmPrincipal", QStringLiteral("Conectado: %1").arg(config.descricao()));
    } catch (const EColetor &e) {
        TLoggerSingleton::ObterInstancia().RegistrarLog(
            QStringLiteral("[TdmPrincipal] Erro de conexão com Banco de Dados: %1").arg(e.mensagem()),
            TLogLevel::llError);
        TMensagens::atual().mostrar(QStringLiteral("Erro"), QStringLiteral("Erro de conexão com Banco de Dados."),
                                    TIcone::Erro, TBotoes::Ok);
        return false;
    }
    // This runs in its own try, after the connection succeeded, so a clock failure is only logged
    // as a warning and the function still returns true.
    try {
        sessao.ajustarRelogio();
    } catch (const EColetor &e) {
        // Not worth stopping the terminal for.
        TLoggerSingleton::ObterInstancia().RegistrarLog(
            QStringLiteral("[TdmPrincipal] Relógio não ajustado: %1").arg(e.mensagem()), TLogLevel::llWarn);
    }
    return true;
}

bool VerificarEsquema(TdmPrincipal &sessao)
{
    const TVersaoEsquema v = TMigrador(sessao).verificar();
    if (v.emDia())
        return true;
    QString texto;
    // A newer database needs a newer package on this terminal, while an older or empty one needs a
    // migration run elsewhere, hence the two texts.
    if (v.maisNovo()) {
        texto = QStringLiteral("O banco de dados está na versão %1, mais nova que a deste programa (%2).\r"
                               "Instale neste terminal o pacote coletor da mesma versão do banco "
                               "(sudo apt install ./coletor_<versão>_amd64.deb).")
                    .arg(v.banco, v.programa);
    } else {
        QString banco = v.banco;
        // Highest step present, an earlier one missing: say which.
        if (banco == v.programa)
            banco += QStringLiteral(" (sem %1)").arg(v.faltam.join(QStringLiteral(", ")));
        // The test uses v.banco, not the suffixed copy, so "nenhuma" picks the no-schema wording.
        texto = v.banco == QLatin1String("nenhuma")
                    ? QStringLiteral("O banco de dados ainda não tem o esquema deste programa (versão %1).\r")
                          .arg(v.programa)
                    : QStringLiteral("O banco de dados está na versão %1 e este programa na versão %2.\r")
                          .arg(banco, v.programa);
        texto += QStringLiteral("Execute \"coletor-db migrar\" no computador que prepara o banco de dados.");
    }
    // The log gets the raw fields the operator's text leaves out: the missing and unknown steps,
    // and any read error.
    TLoggerSingleton::ObterInstancia().RegistrarLog(
        QStringLiteral("[TdmPrincipal] Versão do banco de dados: %1; faltam: %2; desconhecidos: %3%4")
            .arg(v.banco, v.faltam.join(QLatin1Char(' ')), v.sobram.join(QLatin1Char(' ')),
                 v.erro.isEmpty() ? QString() : QStringLiteral("; erro: ") + v.erro),
        TLogLevel::llError);
    TMensagens::atual().mostrar(QStringLiteral("Erro"), texto, TIcone::Erro, TBotoes::Ok);
    return false;
}
