#include "inicializacao.h"

#include "arquivoconexao.h"
#include "dmprincipal.h"
#include "erros.h"
#include "logger.h"
#include "mensagens.h"

bool AbrirBancoDeDados(TdmPrincipal &sessao)
{
    try {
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
    try {
        sessao.ajustarRelogio();
    } catch (const EColetor &e) {
        // Not worth stopping the terminal for.
        TLoggerSingleton::ObterInstancia().RegistrarLog(
            QStringLiteral("[TdmPrincipal] Relógio não ajustado: %1").arg(e.mensagem()), TLogLevel::llWarn);
    }
    return true;
}
