// coletor-db: creates a site's PostgreSQL database and roles, writes the
// connection file, migrates the warehouse database, creates the first
// administrator and maintains users, loads the demo warehouse and generates
// a large one for benchmarks.
#include "arquivoconexao.h"
#include "bancosite.h"
#include "demo.h"
#include "dmprincipal.h"
#include "erros.h"
#include "gerador.h"
#include "helpers.h"
#include "historico.h"
#include "migrador.h"
#include "plataforma.h"
#include "usuariocadastro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include <pwd.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The password typed at a terminal is not echoed; a script gives it on
// standard input, one line.
QString lerUmaSenha(const char *pergunta)
{
    // Echo is turned off only when standard input is a terminal and its settings could be read, so
    // the saved `antes` is always valid when restored below. The prompt goes to stderr, which
    // keeps stdout free for the tool's results. TCSAFLUSH also drops any input typed before the
    // prompt.
    termios antes{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        std::fprintf(stderr, "%s", pergunta);
        std::fflush(stderr);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    QTextStream entrada(stdin);
    // Reads up to the newline, which is not part of the result. At the end of input, with no line
    // left, this gives an empty string rather than failing.
    const QString senha = entrada.readLine();
    if (terminal) {
        // Echo is restored before anything else is printed. The newline stands in for the Enter
        // key, which was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fprintf(stderr, "\n");
    }
    return senha;
}

QString lerSenha(const char *pergunta = "Senha: ")
{
    // When input is piped, the single line is taken as is with no confirmation. At a terminal, a
    // second entry that differs throws, so nothing is stored with a mistyped password.
    const QString senha = lerUmaSenha(pergunta);
    // Typed blind: asked twice.
    if (isatty(STDIN_FILENO) && lerUmaSenha("Repita a senha: ") != senha)
        throw EColetor(QStringLiteral("As senhas digitadas não conferem."));
    return senha;
}

// The program's folder given by --pasta: where Coletor.ini (the password
// key, the default password) is read, as the collector reads it.
class TPlataformaPasta : public TPlataforma
{
public:
    // Only the executable folder is overridden. The instance is created in `executar` and
    // installed there by address, so it must outlive every use of the platform within that call.
    explicit TPlataformaPasta(QString pasta) : m_pasta(std::move(pasta)) {}
    QString pastaExecutavel() const override { return m_pasta; }

private:
    QString m_pasta;
};

void escrever(const QString &texto)
{
    std::fprintf(stdout, "%s\n", qPrintable(texto));
}

QString pastaPrograma(const QCommandLineParser &args)
{
    // Without --pasta, this is the folder of this tool's own binary. The result is absolute and
    // always ends in '/', so callers can append a file name directly: "dados" run from /srv gives
    // "/srv/dados/".
    QString pasta = args.isSet(QStringLiteral("pasta")) ? args.value(QStringLiteral("pasta"))
                                                        : QCoreApplication::applicationDirPath();
    pasta = QDir(pasta).absolutePath();
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

void conexao(const QString &pasta, const QStringList &pos)
{
    TConfigConexao c;
    // pos[0] is the command word "conexao". For SQLite the file name defaults to "coletor.db" and
    // is stored exactly as given. PostgreSQL needs at least the server list, the database and the
    // user in pos[2..4]; any further words are ignored.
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
        // An empty COLETOR_DB_SENHA counts as unset, so the password is then asked for, or read
        // from one line of input.
        if (c.senha.isEmpty())
            c.senha = lerSenha();
    } else {
        throw EColetor(QStringLiteral("uso: conexao sqlite [arquivo] | "
                                      "conexao postgresql <servidor[:porta][,servidor[:porta]...]> <banco> <usuario>"));
    }
    // An existing connection file is overwritten in place. Only when none is found is a new one
    // written under the default name in `pasta`.
    const QString existente = ArquivoConexao::localizar(pasta);
    const QString caminho = existente.isEmpty() ? pasta + ArquivoConexao::nomePadrao() : existente;
    ArquivoConexao::gravar(caminho, c);
    escrever(QStringLiteral("Arquivo de conexão gravado: %1 (%2)").arg(caminho, c.descricao()));
}

int codigo(const QString &texto, const QString &oque)
{
    bool ok = false;
    // toInt fails on empty text, non-digits and values beyond int, and zero or negative numbers
    // are rejected as well. For example "12" gives 12, while "0", "-3" and "x" throw with `oque`
    // naming the field.
    const int valor = texto.toInt(&ok);
    if (!ok || valor <= 0)
        throw EColetor(QStringLiteral("%1 inválido: \"%2\" (um número maior que 0).").arg(oque, texto));
    return valor;
}

// A password from the environment variable when set, else asked.
QString senhaDe(const char *variavel, const char *pergunta)
{
    const QString senha = qEnvironmentVariable(variavel);
    return senha.isEmpty() ? lerSenha(pergunta) : senha;
}

void criarBanco(const QCommandLineParser &args, const QStringList &pos)
{
    // pos holds the command word plus four arguments. With --sql the script is printed and the
    // function returns before validating names or asking for any password.
    if (pos.size() != 5)
        throw EColetor(QStringLiteral("uso: criar-banco <servidor[:porta]> <banco> <dono> <terminais> [--sql] "
                                      "[--admin-usuario postgres]"));
    TBancoSite site;
    site.banco = pos[2];
    site.dono = pos[3];
    site.terminais = pos[4];
    if (args.isSet(QStringLiteral("sql"))) {
        std::fputs(SqlBancoSite(site).toUtf8().constData(), stdout);
        return;
    }
    // The site is validated before any password prompt, so bad names fail early.
    ValidarBancoSite(site);
    TConfigConexao admin;
    admin.motor = TMotor::PostgreSQL;
    admin.definirServidores(ArquivoConexao::interpretarServidores(pos[1]));
    // The superuser connects to the "postgres" database, because the site database is the one
    // being created. Its password comes only from COLETOR_DB_SENHA_ADMIN and is never asked for.
    admin.banco = QStringLiteral("postgres");
    admin.usuario = args.value(QStringLiteral("admin-usuario"));
    admin.senha = qEnvironmentVariable("COLETOR_DB_SENHA_ADMIN");
    site.senhaDono = senhaDe("COLETOR_DB_SENHA_DONO", "Senha do dono do banco: ");
    site.senhaTerminais = senhaDe("COLETOR_DB_SENHA_TERMINAIS", "Senha do papel dos terminais: ");
    // Each returned line describes one completed step. Their count is the number reported as
    // "passos".
    const QStringList feito = CriarBancoSite(admin, site);
    for (const QString &linha : feito)
        escrever(linha);
    escrever(QStringLiteral("%1: pronto (%2 passos)").arg(site.banco).arg(feito.size()));
}

// The history row of a change made here: the system user 0, this
// machine and account.
THistorico historicoDaFerramenta()
{
    // Changes made by the tool are recorded under user code 0. The station reads
    // "machine/account". If getpwuid finds no account, the numeric effective uid takes its place,
    // giving something like "host/1001".
    THistorico h;
    h.setCodigoUsuario(0);
    const passwd *conta = getpwuid(geteuid());
    h.setEstacao(QStringLiteral("%1/%2").arg(GetComputerName(),
                                             conta ? QString::fromLocal8Bit(conta->pw_name) : QString::number(geteuid())));
    h.setModulo(QStringLiteral("coletor-db"));
    h.setVersao(GetFileVersionText());
    return h;
}

void usuario(const QCommandLineParser &args, const QStringList &pos)
{
    const QString acao = pos.value(1);
    const QString uso = QStringLiteral(
        "uso: usuario adicionar <codigo> <nome> [--perfil P] [--modulo M]... | usuario senha <codigo> | "
        "usuario conceder <codigo> <funcao> | usuario revogar <codigo> <funcao> | usuario desativar <codigo>");
    // Built once, before the subcommand is chosen, and shared by whichever action runs.
    THistorico h = historicoDaFerramenta();
    if (acao == QLatin1String("adicionar") && pos.size() == 4) {
        QList<int> modulos;
        const QStringList nomes = args.values(QStringLiteral("modulo"));
        // Without any --modulo, only module 3 is granted. Every value goes through `codigo`, so
        // "abc" or "0" throws before the password is asked for or anything is written.
        for (const QString &m : nomes.isEmpty() ? QStringList{QStringLiteral("3")} : nomes)
            modulos.append(codigo(m, QStringLiteral("Módulo")));
        const int cd = codigo(pos[2], QStringLiteral("Código"));
        const QString perfil = args.isSet(QStringLiteral("perfil")) ? args.value(QStringLiteral("perfil"))
                                                                    : QStringLiteral("Operador");
        // Only after all arguments have been checked is the password read and the user stored.
        TUsuarioCadastro::Incluir(cd, pos[3], lerSenha(), perfil, modulos, h);
        escrever(QStringLiteral("usuário %1 incluído (perfil %2)").arg(cd).arg(perfil));
    } else if (acao == QLatin1String("senha") && pos.size() == 3) {
        const int cd = codigo(pos[2], QStringLiteral("Código"));
        TUsuarioCadastro::AlterarSenha(cd, lerSenha("Nova senha: "), h);
        escrever(QStringLiteral("senha do usuário %1 alterada").arg(cd));
    } else if ((acao == QLatin1String("conceder") || acao == QLatin1String("revogar")) && pos.size() == 4) {
        const int cd = codigo(pos[2], QStringLiteral("Código"));
        const int funcao = codigo(pos[3], QStringLiteral("Função"));
        if (acao == QLatin1String("conceder")) {
            // Here false means the user already had the function; in `revogar` below, false means
            // the user did not have it. In both false messages `funcao` is passed first and so
            // fills %1, even though %2 comes first in the text.
            escrever(TUsuarioCadastro::ConcederFuncao(cd, funcao, h)
                         ? QStringLiteral("função %1 concedida ao usuário %2").arg(funcao).arg(cd)
                         : QStringLiteral("o usuário %2 já tinha a função %1").arg(funcao).arg(cd));
        } else {
            escrever(TUsuarioCadastro::RevogarFuncao(cd, funcao, h)
                         ? QStringLiteral("função %1 revogada do usuário %2").arg(funcao).arg(cd)
                         : QStringLiteral("o usuário %2 não tinha a função %1").arg(funcao).arg(cd));
        }
    } else if (acao == QLatin1String("desativar") && pos.size() == 3) {
        const int cd = codigo(pos[2], QStringLiteral("Código"));
        // False means the user was already inactive, which is reported rather than treated as an
        // error.
        escrever(TUsuarioCadastro::Desativar(cd, h) ? QStringLiteral("usuário %1 desativado").arg(cd)
                                                    : QStringLiteral("o usuário %1 já estava inativo").arg(cd));
    } else {
        throw EColetor(uso);
    }
}

void administrador(const QCommandLineParser &args, const QStringList &pos)
{
    // Requires the command word, a code and a name. The profile defaults to "Administrador" and is
    // passed through unchanged, either as a code or as a name.
    if (pos.size() != 3)
        throw EColetor(QStringLiteral("uso: administrador <codigo> <nome> [--perfil Administrador]"));
    const int cd = codigo(pos[1], QStringLiteral("Código"));
    const QString perfil = args.isSet(QStringLiteral("perfil")) ? args.value(QStringLiteral("perfil"))
                                                                : QStringLiteral("Administrador");
    THistorico h = historicoDaFerramenta();
    TUsuarioCadastro::IncluirAdministrador(cd, pos[2], lerSenha(), perfil, h);
    escrever(QStringLiteral("administrador %1 incluído: todos os módulos e funções").arg(cd));
}

int inteiroPositivo(const QCommandLineParser &args, const QString &opcao)
{
    bool ok = false;
    // Every size option has a default, so a value is always present. Zero is accepted and only
    // negative or non-numeric text is rejected; for example "--estoque -1" throws.
    const int valor = args.value(opcao).toInt(&ok);
    if (!ok || valor < 0)
        throw EColetor(QStringLiteral("Valor inválido para --%1: %2").arg(opcao, args.value(opcao)));
    return valor;
}

TTamanhoArmazem lerTamanho(const QCommandLineParser &args)
{
    TTamanhoArmazem tamanho;
    // Each of the three sizes is validated on its own. Whether they can be met together is left to
    // GerarArmazemGrande.
    tamanho.produtos = inteiroPositivo(args, QStringLiteral("produtos"));
    tamanho.enderecos = inteiroPositivo(args, QStringLiteral("enderecos"));
    tamanho.estoque = inteiroPositivo(args, QStringLiteral("estoque"));
    return tamanho;
}

void gerar(TdmPrincipal &sessao, const TTamanhoArmazem &tamanho)
{
    QElapsedTimer relogio;
    relogio.start();
    // The callback captures `relogio` by reference and prints the seconds elapsed since `gerar`
    // started, e.g. "[3/9] 12.4 s  ...". Flushing makes each step show up at once, even when
    // stdout is a pipe or a file.
    const TArmazemGerado g = GerarArmazemGrande(sessao, tamanho, [&](const QString &etapa, int passo, int passos) {
        const QString segundos = QString::number(relogio.elapsed() / 1000.0, 'f', 1);
        escrever(QStringLiteral("[%1/%2] %3 s  %4").arg(passo).arg(passos).arg(segundos, etapa));
        std::fflush(stdout);
    });
    // The total time shown comes from the generator's own `milissegundos`, not from `relogio`. The
    // stock count printed first is the sum of rows placed at addresses and rows in the waiting
    // area.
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
    // The platform is installed before any command runs, so each later read of Coletor.ini uses
    // the --pasta folder. The installed pointer refers to this stack object.
    const QString pasta = pastaPrograma(args);
    TPlataformaPasta plataforma(pasta);
    TPlataforma::instalar(&plataforma);
    if (comando == QLatin1String("conexao")) {
        conexao(pasta, pos);
        return 0;
    }
    // `conexao` and `criar-banco` return before any connection file is needed.
    if (comando == QLatin1String("criar-banco")) {
        criarBanco(args, pos);
        return 0;
    }
    const bool deUsuario = comando == QLatin1String("administrador") || comando == QLatin1String("usuario");
    if (comando != QLatin1String("migrar") && comando != QLatin1String("demo") && comando != QLatin1String("gerar")
        && !deUsuario) {
        std::fprintf(stderr, "%s\n", qPrintable(args.helpText()));
        // For an unknown or missing command, the help text is printed and the exit status is 2,
        // distinct from 1 for a failed command.
        return 2;
    }
    // Sizes are parsed before any connection is made, so bad option values fail without touching
    // the database.
    const TTamanhoArmazem tamanho = comando == QLatin1String("gerar") ? lerTamanho(args) : TTamanhoArmazem{};
    if (ArquivoConexao::localizar(pasta).isEmpty()) {
        if (comando != QLatin1String("demo"))
            throw EColetor(QStringLiteral("Sem arquivo de conexão em %1; use o comando conexao.").arg(pasta));
        // Only `demo` creates a missing connection file, and it does so with a SQLite default in
        // the program folder.
        conexao(pasta, {QStringLiteral("conexao"), QStringLiteral("sqlite")});
    }
    const TConfigConexao config = ArquivoConexao::ler(pasta);
    // The SQLite file is prepared before connecting.
    if (config.motor == TMotor::SQLite)
        CriarArquivoSqlite(config.servidor);
    TdmPrincipal sessao;
    sessao.conectar(config);
    // The session is checked before any write: a session that reports read-only ends the run with
    // an error.
    if (sessao.somenteLeitura())
        throw EColetor(QStringLiteral("Nenhum servidor de %1 aceita gravação (um reserva ainda não promovido?).")
                           .arg(config.fonte()));
    if (deUsuario) {
        // Kept alive for the whole user command, through the schema check and the write that
        // follows.
        TUsarSessao usar(sessao);
        // Users are written only on the schema this program knows.
        const TVersaoEsquema v = TMigrador(sessao).verificar();
        if (!v.emDia())
            throw EColetor(QStringLiteral("O banco de dados está na versão %1 e esta ferramenta na %2: rode "
                                          "coletor-db migrar (com a ferramenta da versão mais nova) antes.")
                               .arg(v.banco, v.programa));
        if (comando == QLatin1String("administrador"))
            administrador(args, pos);
        else
            usuario(args, pos);
        return 0;
    }
    // `migrar` and `gerar` both apply pending migrations, so `gerar` always works on an up-to-date
    // schema. `demo` runs CarregarDemo instead. The count of applied steps may be zero.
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
        "  criar-banco <servidor[:porta]> <banco> <dono> <terminais> [--sql] [--admin-usuario U]\n"
        "                                                cria no PostgreSQL os dois papéis e o banco (como superusuário;\n"
        "                                                senhas em COLETOR_DB_SENHA_DONO e COLETOR_DB_SENHA_TERMINAIS)\n"
        "  conexao sqlite [arquivo]                      grava CntPrincipal.Udl para um arquivo SQLite\n"
        "  conexao postgresql <servidor[:porta][,servidor[:porta]...]> <banco> <usuario>\n"
        "                                                idem para PostgreSQL (senha em COLETOR_DB_SENHA);\n"
        "                                                vários servidores: o primário e seus reservas, na\n"
        "                                                ordem em que são tentados\n"
        "  migrar                                        aplica as migrações pendentes\n"
        "  administrador <codigo> <nome>                 cria o primeiro administrador (senha pedida)\n"
        "  usuario adicionar <codigo> <nome> [--perfil P] [--modulo M]\n"
        "  usuario senha|desativar <codigo>\n"
        "  usuario conceder|revogar <codigo> <funcao>    usuários (senha pedida, ou numa linha da entrada)\n"
        "  demo                                          migra e carrega o armazém de demonstração\n"
        "  gerar [--produtos N] [--enderecos N] [--estoque N]\n"
        "                                                migra e acrescenta um armazém grande (benchmarks)"));
    args.addHelpOption();
    // --pasta has no default; when it is absent, pastaPrograma uses this tool's own folder.
    args.addOption({QStringLiteral("pasta"), QStringLiteral("Pasta do programa (padrão: a desta ferramenta)."),
                    QStringLiteral("pasta")});
    // The defaults of the three size options match those of TTamanhoArmazem.
    args.addOption({QStringLiteral("produtos"), QStringLiteral("gerar: produtos (padrão 100000)."), QStringLiteral("N"),
                    QStringLiteral("100000")});
    args.addOption({QStringLiteral("enderecos"), QStringLiteral("gerar: endereços (padrão 200000)."), QStringLiteral("N"),
                    QStringLiteral("200000")});
    args.addOption({QStringLiteral("estoque"),
                    QStringLiteral("gerar: linhas de estoque, em endereços e na área de espera (padrão 1000000)."),
                    QStringLiteral("N"), QStringLiteral("1000000")});
    args.addOption({QStringLiteral("perfil"), QStringLiteral("administrador, usuario adicionar: perfil (código ou nome)."),
                    QStringLiteral("P")});
    args.addOption({QStringLiteral("modulo"), QStringLiteral("usuario adicionar: módulo concedido (padrão 3, o coletor)."),
                    QStringLiteral("M")});
    args.addOption({QStringLiteral("sql"), QStringLiteral("criar-banco: só mostra o SQL para o DBA.")});
    // The default "postgres" makes this option always have a value in criarBanco.
    args.addOption({QStringLiteral("admin-usuario"), QStringLiteral("criar-banco: superusuário do PostgreSQL (padrão postgres; "
                                                                    "senha em COLETOR_DB_SENHA_ADMIN)."),
                    QStringLiteral("U"), QStringLiteral("postgres")});
    args.addPositionalArgument(QStringLiteral("comando"),
                               QStringLiteral("criar-banco | conexao | migrar | administrador | usuario | demo | gerar"));
    // process() handles --help itself and stops the program on an unknown option.
    args.process(app);
    try {
        return executar(args);
    } catch (const EColetor &e) {
        std::fprintf(stderr, "coletor-db: %s\n", e.what());
        return 1;
    }
}
