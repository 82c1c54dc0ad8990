#pragma once

#include "plataforma.h"

#include <QHash>
#include <QString>

#include <memory>

class QSoundEffect;

// The workstation with sound: wave files through Qt Multimedia, the beep
// through the window system.
class TPlataformaTela : public TPlataforma
{
public:
    TPlataformaTela();
    ~TPlataformaTela() override;

    void tocarSom(const QString &arquivo) override;
    void bipe() override;

private:
    QHash<QString, QSoundEffect *> m_sons;
};
