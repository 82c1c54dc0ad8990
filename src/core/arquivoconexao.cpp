#include "arquivoconexao.h"

#include "erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ArquivoConexao {

QString nomePadrao()
{
    return QStringLiteral("CntPrincipal.Udl");
}

QString localizar(const QString &pasta)
{
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList(QDir::Files);
    for (const QString &nome : arquivos) {
        if (nome.compare(nomePadrao(), Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    }
    return {};
}

QString lerValorProvider(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EColetor(QStringLiteral("Não foi possível ler o arquivo de conexão %1: %2")
                           .arg(caminho, arquivo.errorString()));
    const QByteArray dados = arquivo.readAll();
    // Data-link files are often saved as UTF-16 with a byte-order mark.
    const auto codificacao = QStringConverter::encodingForData(dados);
    QStringDecoder decodificador(codificacao.value_or(QStringConverter::Utf8));
    const QString texto = decodificador(dados);

    bool naSecao = false;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('['))) {
            naSecao = linha.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSecao)
            continue;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        if (linha.left(igual).trimmed().compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return {};
}

namespace {

// Position of a key in the Provider value; the keys must all be there, in
// the file's fixed order, or the cuts below would read the wrong values.
qsizetype posicao(const QString &valor, const QString &chave)
{
    const qsizetype p = valor.indexOf(chave);
    if (p < 0)
        throw EColetor(QStringLiteral("Arquivo de conexão sem a chave \"%1\".").arg(chave));
    return p;
}

// The value after "<chave>=" up to the end, then the text before ";<chave>".
QString cortar(QString &valor, const QString &chave)
{
    const qsizetype p = posicao(valor, chave);
    const QString resultado = valor.mid(p + chave.size() + 1);
    valor = valor.left(qMax<qsizetype>(0, p - 1));
    return resultado;
}

} // namespace

TConfigConexao interpretar(const QString &valorProvider, const QString &pastaBase)
{
    QString v = valorProvider;
    if (v.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão sem a linha Provider na seção [oledb]."));

    const QString provedor = v.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString nomeMotor = provedor.section(QLatin1Char('.'), 0, 0);
    TConfigConexao config;
    if (nomeMotor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        config.motor = TMotor::SQLite;
    else if (nomeMotor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        config.motor = TMotor::PostgreSQL;
    else
        throw EColetor(QStringLiteral("Provedor \"%1\" não suportado; este programa fala SQLite e PostgreSQL.")
                           .arg(provedor));

    const qsizetype pSenha = posicao(v, QStringLiteral("Password"));
    const qsizetype pPersist = posicao(v, QStringLiteral("Persist"));
    const qsizetype pUsuario = posicao(v, QStringLiteral("User ID"));
    const qsizetype pBanco = posicao(v, QStringLiteral("Initial Catalog"));
    const qsizetype pServidor = posicao(v, QStringLiteral("Data Source"));
    if (!(pSenha < pPersist && pPersist < pUsuario && pUsuario < pBanco && pBanco < pServidor))
        throw EColetor(QStringLiteral("Arquivo de conexão com as chaves fora da ordem esperada "
                                      "(Password, Persist Security Info, User ID, Initial Catalog, Data Source)."));

    QString servidor = cortar(v, QStringLiteral("Data Source"));
    if (servidor == QLatin1String("(local)"))
        servidor = QStringLiteral("Localhost");
    config.banco = cortar(v, QStringLiteral("Initial Catalog"));
    config.usuario = v.mid(posicao(v, QStringLiteral("User ID")) + 8);
    v = v.left(qMax<qsizetype>(0, posicao(v, QStringLiteral("Persist")) - 1));
    // The password runs to ";Persist", so it may contain ";".
    config.senha = v.mid(posicao(v, QStringLiteral("Password")) + 9);

    if (servidor.isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão sem valor em \"Data Source\"."));
    if (config.motor == TMotor::SQLite) {
        config.servidor = QFileInfo(servidor).isAbsolute() ? servidor : QDir(pastaBase).filePath(servidor);
    } else {
        // host, host:port, or a socket folder
        const qsizetype doisPontos = servidor.lastIndexOf(QLatin1Char(':'));
        if (doisPontos > 0 && !servidor.startsWith(QLatin1Char('/'))) {
            bool ok = false;
            const int porta = servidor.mid(doisPontos + 1).toInt(&ok);
            if (!ok || porta <= 0 || porta > 65535)
                throw EColetor(QStringLiteral("Porta inválida em \"Data Source\": %1").arg(servidor));
            config.porta = porta;
            servidor = servidor.left(doisPontos);
        }
        config.servidor = servidor;
    }
    return config;
}

TConfigConexao ler(const QString &pasta)
{
    const QString caminho = localizar(pasta);
    if (caminho.isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão %1 não encontrado em %2.").arg(nomePadrao(), pasta));
    return interpretar(lerValorProvider(caminho), pasta);
}

QString montarValorProvider(const TConfigConexao &config)
{
    QString fonte = config.servidor;
    if (config.motor == TMotor::PostgreSQL && config.porta > 0)
        fonte += QLatin1Char(':') + QString::number(config.porta);
    return QStringLiteral("%1;Password=%2;Persist Security Info=True;User ID=%3;Initial Catalog=%4;Data Source=%5")
        .arg(config.motor == TMotor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
             config.senha, config.usuario, config.banco, fonte);
}

void gravar(const QString &caminho, const TConfigConexao &config)
{
    QFile arquivo(caminho);
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono))
        throw EColetor(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    arquivo.setPermissions(soDono);
    const QString texto = QStringLiteral("[oledb]\n; Everything after this line is an OLE DB initstring\nProvider=")
        + montarValorProvider(config) + QLatin1Char('\n');
    if (arquivo.write(texto.toUtf8()) < 0)
        throw EColetor(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace ArquivoConexao

QString TConfigConexao::descricao() const
{
    if (motor == TMotor::SQLite)
        return QStringLiteral("SQLite %1").arg(servidor);
    return QStringLiteral("PostgreSQL servidor=%1 porta=%2 banco=%3 usuario=%4")
        .arg(servidor, porta ? QString::number(porta) : QStringLiteral("padrão"), banco, usuario);
}
