/*
 * Default machine access, answered by g_padrao unless instalar sets another implementation; folder
 * paths get a trailing "/" from comBarra.
 */
#include "plataforma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cstdio>
#include <ctime>

namespace {
TPlataforma g_padrao;
TPlataforma *g_atual = nullptr;

QString comBarra(QString pasta)
{
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}
} // namespace

QString TPlataforma::nomeEstacao() const
{
    return QSysInfo::machineHostName();
}

QString TPlataforma::pastaExecutavel() const
{
    return comBarra(QCoreApplication::applicationDirPath());
}

QString TPlataforma::pastaTrabalho() const
{
    return comBarra(QDir::currentPath());
}

QDateTime TPlataforma::agora() const
{
    return QDateTime::currentDateTime();
}

bool TPlataforma::definirRelogio(const QDateTime &momento)
{
    timespec ts{};
    const qint64 ms = momento.toMSecsSinceEpoch();
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    // Example: 1500 ms gives tv_sec 1 and tv_nsec 500000000.
    ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

// The default plays nothing; sounds need an installed implementation.
void TPlataforma::tocarSom(const QString &)
{
}

void TPlataforma::bipe()
{
    // Writes the BEL character to standard error.
    std::fputc('\a', stderr);
}

bool TPlataforma::sobDepurador() const
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : status.readAll().split('\n')) {
        // mid(10) skips the 10 characters of "TracerPid:"; a nonzero process id means a tracer is
        // attached. Without the file or the line, the answer is false.
        if (linha.startsWith("TracerPid:"))
            return linha.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

TPlataforma &TPlataforma::atual()
{
    return g_atual ? *g_atual : g_padrao;
}

void TPlataforma::instalar(TPlataforma *plataforma)
{
    g_atual = plataforma;
}
