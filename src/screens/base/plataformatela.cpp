#include "plataformatela.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

TPlataformaTela::TPlataformaTela() = default;

TPlataformaTela::~TPlataformaTela()
{
    qDeleteAll(m_sons);
}

void TPlataformaTela::tocarSom(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return;
    // One effect per file, kept loaded: the same sounds repeat all day.
    QSoundEffect *&efeito = m_sons[arquivo];
    if (!efeito) {
        efeito = new QSoundEffect;
        efeito->setSource(QUrl::fromLocalFile(arquivo));
    }
    efeito->play();
}

void TPlataformaTela::bipe()
{
    QApplication::beep();
}
