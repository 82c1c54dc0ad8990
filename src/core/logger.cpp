#include "logger.h"

#include "plataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::unique_ptr<TLoggerSingleton> g_instancia;
QMutex g_criacao;

void paraErroPadrao(const QString &motivo, const QString &linha)
{
    std::fprintf(stderr, "log: %s: %s\n", qPrintable(motivo), qPrintable(linha));
}
// The log may hold operators' names and what they moved: owner and group
// only. Every operator of the group writes the same day's file, so it is
// group-writable whatever the umask; the folder (setgid at a site) gives it
// the group.
constexpr mode_t ModoArquivo = 0660;

// Made under a temporary name, given its mode, then linked to its name: no
// other account ever sees it with a narrower mode. Losing the race to
// another process is fine: its file is the day's file.
bool criarArquivo(const QString &caminho)
{
    if (QFileInfo::exists(caminho))
        return true;
    QByteArray modelo = QFile::encodeName(caminho) + ".XXXXXX";
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, ModoArquivo) == 0;
    ::close(fd);
    const bool ligado = ok && (::link(modelo.constData(), QFile::encodeName(caminho).constData()) == 0 || errno == EEXIST);
    ::unlink(modelo.constData());
    return ligado;
}

// A file left by an older version (owner-writable only) is opened to the
// group by its owner.
void abrirAoGrupo(const QString &caminho)
{
    struct stat st{};
    if (::stat(QFile::encodeName(caminho).constData(), &st) == 0 && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) != ModoArquivo)
        ::chmod(QFile::encodeName(caminho).constData(), ModoArquivo);
}

// One write per line on a file opened for appending: lines of several
// processes never mix.
bool abrirArquivo(QFile &arquivo)
{
    if (!criarArquivo(arquivo.fileName()))
        return false;
    return arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void abrirArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!abrirArquivo(arquivo))
        paraErroPadrao(arquivo.error() == QFileDevice::NoError ? QString::fromLocal8Bit(std::strerror(errno))
                                                                : arquivo.errorString(),
                       caminho);
    else
        abrirAoGrupo(caminho);
}
} // namespace

TLoggerSingleton &TLoggerSingleton::ObterInstancia()
{
    QMutexLocker trava(&g_criacao);
    if (!g_instancia) {
        const TPlataforma &p = TPlataforma::atual();
        g_instancia = std::make_unique<TLoggerSingleton>(p.pastaExecutavel(), p.agora().date());
    }
    return *g_instancia;
}

void TLoggerSingleton::Descartar()
{
    QMutexLocker trava(&g_criacao);
    g_instancia.reset();
}

TLoggerSingleton::TLoggerSingleton(const QString &pasta, const QDate &dia)
{
    QDir base(pasta);
    for (const char *sub : {"Log", "Relatorio"}) {
        if (!base.mkpath(QLatin1String(sub)))
            paraErroPadrao(QStringLiteral("não foi possível criar a pasta"), base.filePath(QLatin1String(sub)));
    }
    // The day is taken once: a run that passes midnight keeps its file.
    FLogFilePath = base.filePath(QStringLiteral("Log/Log%1.txt").arg(dia.toString(QStringLiteral("yyyyMMdd"))));
    abrirArquivo(FLogFilePath);
}

QString TLoggerSingleton::NomeNivel(TLogLevel nivel)
{
    switch (nivel) {
    case TLogLevel::llDebug:
        return QStringLiteral("DEBUG");
    case TLogLevel::llInfo:
        return QStringLiteral("INFO");
    case TLogLevel::llWarn:
        return QStringLiteral("WARN");
    case TLogLevel::llError:
        return QStringLiteral("ERROR");
    }
    return {};
}

QString TLoggerSingleton::FormatarLinha(const QDateTime &momento, qint64 thread, TLogLevel nivel,
                                        const QString &texto)
{
    return QStringLiteral("[%1 - %2] [%3] %4")
        .arg(momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")), QString::number(thread), NomeNivel(nivel),
             texto);
}

void TLoggerSingleton::SetLogLevel(TLogLevel ALevel)
{
    QMutexLocker trava(&m_trava);
    FLogLevel = ALevel;
}

void TLoggerSingleton::RegistrarLog(const QString &psTexto, TLogLevel ALevel)
{
    QMutexLocker trava(&m_trava);
    if (ALevel < FLogLevel)
        return;
    const QString linha = FormatarLinha(TPlataforma::atual().agora(), static_cast<qint64>(gettid()), ALevel, psTexto);
    QFile arquivo(FLogFilePath);
    const QByteArray bytes = (linha + QLatin1Char('\n')).toUtf8();
    if (!abrirArquivo(arquivo) || arquivo.write(bytes) != bytes.size())
        paraErroPadrao(arquivo.errorString(), linha);
}

void RegistrarLogClasse(const char *classe, const QString &texto)
{
    TLoggerSingleton::ObterInstancia().RegistrarLog(
        QStringLiteral("[%1] %2").arg(QLatin1String(classe), texto), TLogLevel::llInfo);
}
