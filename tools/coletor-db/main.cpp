// coletor-db: writes the connection file, migrates the warehouse database,
// loads the demo warehouse and generates a large one for benchmarks.
#include "arquivoconexao.h"
#include "demo.h"
#include "dmprincipal.h"
#include "erros.h"
#include "gerador.h"
#include "migrador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// The password typed at a terminal is not echoed.
QString lerSenha()
{
    std::fprintf(stderr, "Senha: ");
    std::fflush(stderr);
    termios antes{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    QTextStream entrada(stdin);
    const QString senha = entrada.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fprintf(stderr, "\n");
    }
    return senha;
}

void escrever(const QString &texto)
{
    std::fprintf(stdout, "%s\n", qPrintable(texto));
}

QString pastaPrograma(const QCommandLineParser &args)
{
    QString pasta = args.isSet(QStringLiteral("pasta")) ? args.value(QStringLiteral("pasta"))
                                                        : QCoreApplication::applicationDirPath();
    pasta = QDir(pasta).absolutePath();
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

void conexao(const QString &pasta, const QStringList &pos)
{
    TConfigConexao c;
    if (pos.value(1) == QLatin1String("sqlite")) {
        c.motor = TMotor::SQLite;
        c.servidor = pos.value(2, QStringLiteral("coletor.db"));
    } else if (pos.value(1) == QLatin1String("postgresql") && pos.size() >= 5) {
        c.motor = TMotor::PostgreSQL;
        // One server, or a primary and its standbys in the order tried.
        c.definirServidores(ArquivoConexao::interpretarServidores(pos[2]));
        c.banco = pos[3];
        c.usuario = pos[4];
        // Never on the command line, where other users could read it.
        c.senha = qEnvironmentVariable("COLETOR_DB_SENHA");
        if (c.senha.isEmpty())
            c.senha = lerSenha();
    } else {
        throw EColetor(QStringLiteral("uso: conexao sqlite [arquivo] | "
                                      "conexao postgresql <servidor[:porta][,servidor[:porta]...]> <banco> <usuario>"));
    }
    const QString existente = ArquivoConexao::localizar(pasta);
    const QString caminho = existente.isEmpty() ? pasta + ArquivoConexao::nomePadrao() : existente;
    ArquivoConexao::gravar(caminho, c);
    escrever(QStringLiteral("Arquivo de conexão gravado: %1 (%2)").arg(caminho, c.descricao()));
}

int inteiroPositivo(const QCommandLineParser &args, const QString &opcao)
{
    bool ok = false;
    const int valor = args.value(opcao).toInt(&ok);
    if (!ok || valor < 0)
        throw EColetor(QStringLiteral("Valor inválido para --%1: %2").arg(opcao, args.value(opcao)));
    return valor;
}

TTamanhoArmazem lerTamanho(const QCommandLineParser &args)
{
    TTamanhoArmazem tamanho;
    tamanho.produtos = inteiroPositivo(args, QStringLiteral("produtos"));
    tamanho.enderecos = inteiroPositivo(args, QStringLiteral("enderecos"));
    tamanho.estoque = inteiroPositivo(args, QStringLiteral("estoque"));
    return tamanho;
}

void gerar(TdmPrincipal &sessao, const TTamanhoArmazem &tamanho)
{
    QElapsedTimer relogio;
    relogio.start();
    const TArmazemGerado g = GerarArmazemGrande(sessao, tamanho, [&](const QString &etapa, int passo, int passos) {
        const QString segundos = QString::number(relogio.elapsed() / 1000.0, 'f', 1);
        escrever(QStringLiteral("[%1/%2] %3 s  %4").arg(passo).arg(passos).arg(segundos, etapa));
        std::fflush(stdout);
    });
    escrever(QStringLiteral("gerado em %1 s: %2 ruas, %3 endereços (%4 de picking, a partir do código %5), "
                            "%6 produtos (a partir de %7), %8 EANs, %9 lotes, %10 linhas de estoque "
                            "(%11 em endereços, %12 na área de espera), %13 reservas")
                 .arg(g.milissegundos / 1000.0, 0, 'f', 1)
                 .arg(g.ruas)
                 .arg(g.enderecos)
                 .arg(g.enderecosPicking)
                 .arg(g.primeiroEndereco)
                 .arg(g.produtos)
                 .arg(g.primeiroProduto)
                 .arg(g.eans)
                 .arg(g.lotes)
                 .arg(g.estoqueProducao + g.estoqueEspera)
                 .arg(g.estoqueProducao)
                 .arg(g.estoqueEspera)
                 .arg(g.reservas));
}

int executar(const QCommandLineParser &args)
{
    const QStringList pos = args.positionalArguments();
    const QString comando = pos.value(0);
    const QString pasta = pastaPrograma(args);
    if (comando == QLatin1String("conexao")) {
        conexao(pasta, pos);
        return 0;
    }
    if (comando != QLatin1String("migrar") && comando != QLatin1String("demo") && comando != QLatin1String("gerar")) {
        std::fprintf(stderr, "%s\n", qPrintable(args.helpText()));
        return 2;
    }
    const TTamanhoArmazem tamanho = comando == QLatin1String("gerar") ? lerTamanho(args) : TTamanhoArmazem{};
    if (ArquivoConexao::localizar(pasta).isEmpty()) {
        if (comando != QLatin1String("demo"))
            throw EColetor(QStringLiteral("Sem arquivo de conexão em %1; use o comando conexao.").arg(pasta));
        conexao(pasta, {QStringLiteral("conexao"), QStringLiteral("sqlite")});
    }
    const TConfigConexao config = ArquivoConexao::ler(pasta);
    if (config.motor == TMotor::SQLite)
        CriarArquivoSqlite(config.servidor);
    TdmPrincipal sessao;
    sessao.conectar(config);
    if (sessao.somenteLeitura())
        throw EColetor(QStringLiteral("Nenhum servidor de %1 aceita gravação (um reserva ainda não promovido?).")
                           .arg(config.fonte()));
    const QStringList feitas = comando == QLatin1String("demo") ? CarregarDemo(sessao) : TMigrador(sessao).migrar();
    for (const QString &nome : feitas)
        escrever(QStringLiteral("aplicado: %1").arg(nome));
    escrever(QStringLiteral("%1: em dia (%2)").arg(config.descricao()).arg(feitas.size()));
    if (comando == QLatin1String("gerar"))
        gerar(sessao, tamanho);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("coletor-db"));
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Prepara o banco do coletor.\n"
        "  conexao sqlite [arquivo]                      grava CntPrincipal.Udl para um arquivo SQLite\n"
        "  conexao postgresql <servidor[:porta][,servidor[:porta]...]> <banco> <usuario>\n"
        "                                                idem para PostgreSQL (senha em COLETOR_DB_SENHA);\n"
        "                                                vários servidores: o primário e seus reservas, na\n"
        "                                                ordem em que são tentados\n"
        "  migrar                                        aplica as migrações pendentes\n"
        "  demo                                          migra e carrega o armazém de demonstração\n"
        "  gerar [--produtos N] [--enderecos N] [--estoque N]\n"
        "                                                migra e acrescenta um armazém grande (benchmarks)"));
    args.addHelpOption();
    args.addOption({QStringLiteral("pasta"), QStringLiteral("Pasta do programa (padrão: a desta ferramenta)."),
                    QStringLiteral("pasta")});
    args.addOption({QStringLiteral("produtos"), QStringLiteral("gerar: produtos (padrão 100000)."), QStringLiteral("N"),
                    QStringLiteral("100000")});
    args.addOption({QStringLiteral("enderecos"), QStringLiteral("gerar: endereços (padrão 200000)."), QStringLiteral("N"),
                    QStringLiteral("200000")});
    args.addOption({QStringLiteral("estoque"),
                    QStringLiteral("gerar: linhas de estoque, em endereços e na área de espera (padrão 1000000)."),
                    QStringLiteral("N"), QStringLiteral("1000000")});
    args.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("conexao | migrar | demo | gerar"));
    args.process(app);
    try {
        return executar(args);
    } catch (const EColetor &e) {
        std::fprintf(stderr, "coletor-db: %s\n", e.what());
        return 1;
    }
}
