#pragma once

#include <QDate>
#include <QMutex>
#include <QString>

enum class TLogLevel { llDebug, llInfo, llWarn, llError };

// The local text log: folder "Log" beside the executable, one file per day
// of program start. Writing a line never fails its caller: what cannot be
// written goes to standard error.
class TLoggerSingleton
{
public:
    // The program's instance, created on first use in the executable's folder.
    static TLoggerSingleton &ObterInstancia();
    // Forgets the program's instance (tests that change the executable folder).
    static void Descartar();

    // A log in pasta (with trailing separator), for the day dia.
    TLoggerSingleton(const QString &pasta, const QDate &dia);

    void RegistrarLog(const QString &psTexto, TLogLevel ALevel = TLogLevel::llInfo);
    void SetLogLevel(TLogLevel ALevel);
    TLogLevel LogLevel() const { return FLogLevel; }
    const QString &LogFilePath() const { return FLogFilePath; }

    static QString NomeNivel(TLogLevel nivel);
    // The line as written, without the line end.
    static QString FormatarLinha(const QDateTime &momento, qint64 thread, TLogLevel nivel,
                                 const QString &texto);

private:
    TLogLevel FLogLevel = TLogLevel::llDebug;
    QString FLogFilePath;
    QMutex m_trava;
};

// "[Classe] texto" at level info, the form screens and business objects use.
void RegistrarLogClasse(const char *classe, const QString &texto);
