#pragma once

#include <QDateTime>
#include <QString>

// What the program asks of the machine it runs on. The application may
// install a richer implementation (sounds); tests install a double so that
// nothing touches the real clock, speaker or executable folder.
class TPlataforma
{
public:
    virtual ~TPlataforma() = default;

    // Workstation name; empty when it cannot be read.
    virtual QString nomeEstacao() const;
    // Folder of the executable, with a trailing separator.
    virtual QString pastaExecutavel() const;
    // Current working folder, with a trailing separator.
    virtual QString pastaTrabalho() const;
    // Wall clock of this workstation.
    virtual QDateTime agora() const;
    // Sets the workstation clock; false when the system refuses.
    virtual bool definirRelogio(const QDateTime &momento);
    // Starts playing a sound file without waiting for it.
    virtual void tocarSom(const QString &arquivo);
    // The system's error beep.
    virtual void bipe();
    // True while a debugger is attached to the program.
    virtual bool sobDepurador() const;

    static TPlataforma &atual();
    // Not owned; nullptr brings back the default implementation.
    static void instalar(TPlataforma *plataforma);
};
