/*
 * Reads and writes the data-link connection file. localizar finds the file, lerValorProvider
 * extracts the Provider value from its [oledb] section, and interpretar turns that value into a
 * TConfigConexao holding the engine, credentials, database and either a SQLite path or a
 * PostgreSQL server list. gravar builds the value back with montarValorProvider and refuses to
 * write it unless it parses back to the same settings. TConfigConexao keeps the first server in
 * servidor/porta and the rest in outrosServidores; fonte() joins them back into Data Source
 * syntax.
 */
#include "arquivoconexao.h"

#include "erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace ArquivoConexao {

QString nomePadrao()
{
    return QStringLiteral("CntPrincipal.Udl");
}

QString localizar(const QString &pasta)
{
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList(QDir::Files);
    // The name match ignores case, so cntprincipal.udl is also found. The first match in entryList
    // order wins, and an empty result makes ler raise its not-found error.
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
    // With no byte-order mark detected, the data is decoded as UTF-8.
    QStringDecoder decodificador(codificacao.value_or(QStringConverter::Utf8));
    const QString texto = decodificador(dados);

    bool naSecao = false;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        // Trimming also strips the '\r' of CRLF lines.
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('['))) {
            // Each section header resets naSecao, so only lines between [oledb] and the next
            // header are read.
            naSecao = linha.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!naSecao)
            continue;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // The first Provider key wins. Everything after its first '=' is returned, so '=' inside
        // the value survives. With none found the result is empty, which interpretar rejects.
        if (linha.left(igual).trimmed().compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return {};
}

namespace {

const QStringList &chavesConhecidas()
{
    static const QStringList chaves{QStringLiteral("Password"), QStringLiteral("Persist Security Info"),
                                    QStringLiteral("User ID"), QStringLiteral("Initial Catalog"),
                                    QStringLiteral("Data Source")};
    return chaves;
}

// The known "key=value" pairs after the provider. A value may hold ";": a
// piece that does not start with a known key belongs to the value before
// it (a password such as "a;b" or "x;y=z").
QHash<QString, QString> pares(const QString &valor)
{
    QHash<QString, QString> resultado;
    QString atual;
    const QStringList pedacos = valor.split(QLatin1Char(';'));
    // Piece 0 is the provider name. For "PostgreSQL;Password=a;b;User ID=u", the piece "b" has no
    // key and is appended, so Password becomes "a;b".
    for (qsizetype i = 1; i < pedacos.size(); ++i) {
        const QString &pedaco = pedacos[i];
        const qsizetype igual = pedaco.indexOf(QLatin1Char('='));
        // A piece starting with '=' gets no name and is treated as a continuation.
        const QString nome = igual > 0 ? pedaco.left(igual).trimmed() : QString();
        QString chave;
        for (const QString &c : chavesConhecidas()) {
            // A key seen a second time is not taken as new: "Password=x;Password=y" gives the
            // password "x;Password=y". Values are kept untrimmed.
            if (nome.compare(c, Qt::CaseInsensitive) == 0 && !resultado.contains(c))
                chave = c;
        }
        if (!chave.isEmpty()) {
            atual = chave;
            resultado.insert(chave, pedaco.mid(igual + 1));
        } else if (!atual.isEmpty()) {
            // Pieces before the first known key have no value to join and are dropped.
            resultado[atual] += QLatin1Char(';') + pedaco;
        }
    }
    return resultado;
}

QString exigir(const QHash<QString, QString> &valores, const QString &chave)
{
    const auto it = valores.constFind(chave);
    // Only a missing key fails; a present but empty value is returned as is.
    if (it == valores.constEnd())
        throw EColetor(QStringLiteral("Arquivo de conexão sem a chave \"%1\".").arg(chave));
    return *it;
}

} // namespace

QList<TServidorBanco> interpretarServidores(const QString &fonte)
{
    const QString uso = QStringLiteral("use host[:porta], vários separados por vírgula, na ordem em que são tentados");
    QList<TServidorBanco> lista;
    // An empty item, as in "a,,b" or a trailing comma, is rejected.
    const QStringList itens = fonte.split(QLatin1Char(','));
    for (const QString &bruto : itens) {
        const QString item = bruto.trimmed();
        if (item.isEmpty())
            throw EColetor(QStringLiteral("Lista de servidores inválida em \"Data Source\" (\"%1\"): há um servidor vazio; %2.")
                               .arg(fonte, uso));
        TServidorBanco s;
        QString porta;
        if (item.startsWith(QLatin1Char('/'))) {
            s.host = item; // a socket folder: the port is the socket file's
        } else if (item.startsWith(QLatin1Char('['))) {
            // [IPv6 address] or [IPv6 address]:port
            const qsizetype fecha = item.indexOf(QLatin1Char(']'));
            const QString resto = fecha > 0 ? item.mid(fecha + 1) : QString();
            if (fecha < 0 || (!resto.isEmpty() && !resto.startsWith(QLatin1Char(':'))))
                throw EColetor(QStringLiteral("Servidor inválido em \"Data Source\": \"%1\"; %2.").arg(item, uso));
            s.host = item.mid(1, fecha - 1);
            porta = resto.isEmpty() ? QString() : resto.mid(1);
            if (!resto.isEmpty() && porta.isEmpty())
                throw EColetor(QStringLiteral("Porta inválida em \"Data Source\": %1").arg(item));
        } else {
            // The last ':' splits off the port. A bare "::1" gives host ":" and port "1", and that
            // host then fails the validity check below.
            const qsizetype doisPontos = item.lastIndexOf(QLatin1Char(':'));
            s.host = doisPontos < 0 ? item : item.left(doisPontos);
            if (doisPontos >= 0) {
                porta = item.mid(doisPontos + 1);
                if (porta.isEmpty())
                    throw EColetor(QStringLiteral("Porta inválida em \"Data Source\": %1").arg(item));
            }
        }
        if (!porta.isEmpty()) {
            // Requiring only digits rejects forms such as "+5" that toInt would accept. The range
            // 1..65535 excludes "0".
            bool ok = std::all_of(porta.cbegin(), porta.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            const int numero = ok ? porta.toInt(&ok) : 0;
            if (!ok || numero <= 0 || numero > 65535)
                throw EColetor(QStringLiteral("Porta inválida em \"Data Source\": %1").arg(item));
            s.porta = numero;
        }
        // This runs after the port is split off, so "(local):5433" becomes Localhost on port 5433.
        if (s.host == QLatin1String("(local)"))
            s.host = QStringLiteral("Localhost");
        // What libpq would read as another key or another list item.
        const bool valido = !s.host.isEmpty() && std::none_of(s.host.cbegin(), s.host.cend(), [&](QChar c) {
            return c.isSpace() || QStringView(u";=',\"\\[]").contains(c)
                || (c == u':' && !item.startsWith(QLatin1Char('[')) && !item.startsWith(QLatin1Char('/')));
        });
        if (!valido)
            throw EColetor(QStringLiteral("Servidor inválido em \"Data Source\": \"%1\"; %2.").arg(item, uso));
        // A repeat of an earlier host and port entry is refused.
        if (lista.contains(s))
            throw EColetor(QStringLiteral("Servidor repetido em \"Data Source\": %1.").arg(item));
        lista.append(s);
    }
    return lista;
}

TConfigConexao interpretar(const QString &valorProvider, const QString &pastaBase)
{
    const QString v = valorProvider;
    if (v.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão sem a linha Provider na seção [oledb]."));

    // The provider is the text before the first ';', and the engine is the part before its first
    // '.'; for example "PostgreSQL.1" gives PostgreSQL.
    const QString provedor = v.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString nomeMotor = provedor.section(QLatin1Char('.'), 0, 0);
    TConfigConexao config;
    if (nomeMotor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        config.motor = TMotor::SQLite;
    else if (nomeMotor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        config.motor = TMotor::PostgreSQL;
    else if (provedor.contains(QLatin1Char('=')))
        // Not an engine name but a pair, maybe the password: never echoed.
        throw EColetor(QStringLiteral("Arquivo de conexão sem o nome do provedor no início da linha Provider; "
                                      "este programa fala SQLite e PostgreSQL."));
    else
        throw EColetor(QStringLiteral("Provedor \"%1\" não suportado; este programa fala SQLite e PostgreSQL.")
                           .arg(provedor));

    const QHash<QString, QString> valores = pares(v);
    config.senha = exigir(valores, QStringLiteral("Password"));
    // Persist Security Info must be present, but its value is not kept.
    exigir(valores, QStringLiteral("Persist Security Info"));
    config.usuario = exigir(valores, QStringLiteral("User ID"));
    config.banco = exigir(valores, QStringLiteral("Initial Catalog"));
    QString servidor = exigir(valores, QStringLiteral("Data Source"));
    // exigir accepts empty values, so an empty Data Source is refused here.
    if (servidor.isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão sem valor em \"Data Source\"."));
    if (config.motor == TMotor::SQLite) {
        if (servidor == QLatin1String("(local)"))
            servidor = QStringLiteral("Localhost");
        // A relative SQLite path is taken from pastaBase: "dados.db" with "/opt/app" gives
        // "/opt/app/dados.db".
        config.servidor = QFileInfo(servidor).isAbsolute() ? servidor : QDir(pastaBase).filePath(servidor);
    } else {
        config.definirServidores(interpretarServidores(servidor));
    }
    return config;
}

TConfigConexao ler(const QString &pasta)
{
    const QString caminho = localizar(pasta);
    if (caminho.isEmpty())
        throw EColetor(QStringLiteral("Arquivo de conexão %1 não encontrado em %2.").arg(nomePadrao(), pasta));
    // The same folder is used to find the file and to resolve a relative SQLite path.
    return interpretar(lerValorProvider(caminho), pasta);
}

QString montarValorProvider(const TConfigConexao &config)
{
    const QString fonte = config.fonte();
    // Persist Security Info is always written as True, and Data Source comes from fonte().
    return QStringLiteral("%1;Password=%2;Persist Security Info=True;User ID=%3;Initial Catalog=%4;Data Source=%5")
        .arg(config.motor == TMotor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
             config.senha, config.usuario, config.banco, fonte);
}

void gravar(const QString &caminho, const TConfigConexao &config)
{
    // A malformed server list says what is wrong with it.
    if (config.motor == TMotor::PostgreSQL)
        interpretarServidores(config.fonte());
    // A value holding ";<key>=" would be read back cut: refuse it now
    // rather than write a file that connects with another password.
    const QString provider = montarValorProvider(config);
    // A line break would split the Provider line in the file, so it fails the round trip at once.
    bool legivel = !provider.contains(QLatin1Char('\n')) && !provider.contains(QLatin1Char('\r'));
    if (legivel) {
        try {
            // The value is parsed back as ler would read it. A password "x;User ID=y" makes User
            // ID a repeated key, so the user read back differs and the write is refused.
            const TConfigConexao lido = interpretar(provider, QFileInfo(caminho).absolutePath());
            // Servers are compared only for PostgreSQL, because a SQLite path is resolved again
            // against the file's folder.
            legivel = lido.senha == config.senha && lido.usuario == config.usuario && lido.banco == config.banco
                && (config.motor == TMotor::SQLite || lido.servidores() == config.servidores());
        } catch (const EColetor &) {
            // Any parse error also counts as unreadable.
            legivel = false;
        }
    }
    if (!legivel)
        throw EColetor(QStringLiteral("Não é possível gravar o arquivo de conexão: a senha, o usuário, o banco ou o "
                                      "servidor contém uma quebra de linha ou um trecho \";Chave=\" com o nome de "
                                      "outra chave (Password, Persist Security Info, User ID, Initial Catalog, "
                                      "Data Source), que seria lido de volta cortado."));
    QFile arquivo(caminho);
    // A new file is its owner's only. A file the site has opened to the
    // operators' group keeps the group's reading right; others never read.
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFileDevice::Permissions modo = soDono;
    if (arquivo.exists())
        modo |= arquivo.permissions() & QFileDevice::ReadGroup;
    // The soDono mode applies only when the file is created; setPermissions then applies modo, so
    // an existing rw-r--r-- file becomes rw-r-----.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate, soDono))
        throw EColetor(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    arquivo.setPermissions(modo);
    // The [oledb] header and the Provider= prefix let lerValorProvider read the line back. The
    // text is written as UTF-8 without a byte-order mark, which is also the decoder's default.
    const QString texto = QStringLiteral("[oledb]\n; Everything after this line is an OLE DB initstring\nProvider=")
        + provider + QLatin1Char('\n');
    if (arquivo.write(texto.toUtf8()) < 0)
        throw EColetor(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace ArquivoConexao

QList<TServidorBanco> TConfigConexao::servidores() const
{
    // The first entry is always built from servidor/porta, even when they are empty.
    QList<TServidorBanco> lista{{servidor, porta}};
    lista += outrosServidores;
    return lista;
}

void TConfigConexao::definirServidores(const QList<TServidorBanco> &lista)
{
    // value(0) gives a default entry for an empty list, so an empty list clears servidor and
    // porta.
    servidor = lista.value(0).host;
    porta = lista.value(0).porta;
    outrosServidores = lista.mid(1);
}

QString TConfigConexao::fonte() const
{
    if (motor == TMotor::SQLite)
        return servidor;
    QStringList itens;
    for (const TServidorBanco &s : servidores()) {
        // Hosts containing ':' are wrapped in brackets unless they are socket folders, as
        // interpretarServidores expects: "::1" on port 5433 becomes "[::1]:5433".
        QString item = s.host.contains(QLatin1Char(':')) && !s.host.startsWith(QLatin1Char('/'))
                           ? QLatin1Char('[') + s.host + QLatin1Char(']')
                           : s.host;
        // A port of 0 means none was given, and none is written.
        if (s.porta > 0)
            item += QLatin1Char(':') + QString::number(s.porta);
        itens.append(item);
    }
    return itens.join(QLatin1Char(','));
}

QString TConfigConexao::descricao() const
{
    if (motor == TMotor::SQLite)
        return QStringLiteral("SQLite %1").arg(servidor);
    // With several servers the whole list is shown. A single server shows its port, or "padrão"
    // when the port is 0.
    if (!outrosServidores.isEmpty())
        return QStringLiteral("PostgreSQL servidores=%1 banco=%2 usuario=%3").arg(fonte(), banco, usuario);
    return QStringLiteral("PostgreSQL servidor=%1 porta=%2 banco=%3 usuario=%4")
        .arg(servidor, porta ? QString::number(porta) : QStringLiteral("padrão"), banco, usuario);
}
