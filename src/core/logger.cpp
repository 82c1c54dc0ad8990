#include "logger.h"

#include "plataforma.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
std::unique_ptr<TLoggerSingleton> g_instancia;
QMutex g_criacao;

void paraErroPadrao(const QString &motivo, const QString &linha)
{
    std::fprintf(stderr, "log: %s: %s\n", qPrintable(motivo), qPrintable(linha));
}
// The log may hold operators' names and what they moved: owner and group
// only. A file that exists keeps the permissions it was given.
bool abrirArquivo(QFile &arquivo, QIODevice::OpenMode modo)
{
    const bool novo = !arquivo.exists();
    if (!arquivo.open(modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup))
        return false;
    if (novo)
        arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    return true;
}

void abrirArquivo(const QString &caminho, QIODevice::OpenMode modo)
{
    QFile arquivo(caminho);
    if (!abrirArquivo(arquivo, modo))
        paraErroPadrao(arquivo.errorString(), caminho);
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
    abrirArquivo(FLogFilePath, QIODevice::WriteOnly | QIODevice::Append);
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
    if (!abrirArquivo(arquivo, QIODevice::WriteOnly | QIODevice::Append)
        || arquivo.write((linha + QLatin1Char('\n')).toUtf8()) < 0) {
        paraErroPadrao(arquivo.errorString(), linha);
    }
}

void RegistrarLogClasse(const char *classe, const QString &texto)
{
    TLoggerSingleton::ObterInstancia().RegistrarLog(
        QStringLiteral("[%1] %2").arg(QLatin1String(classe), texto), TLogLevel::llInfo);
}
