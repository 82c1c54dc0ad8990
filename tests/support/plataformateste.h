#pragma once

#include "plataforma.h"

#include <QStringList>
#include <QTemporaryDir>

// A machine for tests: a temporary executable folder, a fixed workstation
// name, a settable clock, and a record of sounds and clock changes.
class TPlataformaTeste : public TPlataforma
{
public:
    TPlataformaTeste();
    ~TPlataformaTeste() override;

    QString nomeEstacao() const override { return estacao; }
    QString pastaExecutavel() const override;
    QString pastaTrabalho() const override;
    QDateTime agora() const override;
    bool definirRelogio(const QDateTime &momento) override;
    void tocarSom(const QString &arquivo) override { sons.append(arquivo); }
    void bipe() override { ++bipes; }
    bool sobDepurador() const override { return depurador; }

    QString estacao = QStringLiteral("COLETOR-TESTE");
    QDateTime relogio;                // invalid: the real clock
    bool recusarRelogio = false;
    bool depurador = false;
    QList<QDateTime> relogiosDefinidos;
    QStringList sons;
    int bipes = 0;

private:
    QTemporaryDir m_pasta;
};
