#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TdmPrincipal;

// Brings a database to the current schema: the scripts of the engine's
// folder, applied in name order, each in its own transaction, and recorded
// by name in tbVersaoBanco.
class TMigrador
{
public:
    explicit TMigrador(TdmPrincipal &sessao);

    // Applies the pending schema scripts; returns their names.
    QStringList migrar();

    // Applies the pending scripts of a resource or disk folder, recording
    // them as prefixo + name. depois runs inside each script's transaction.
    QStringList aplicarPasta(const QString &pasta, const QString &prefixo,
                             const std::function<void()> &depois = {});

    QStringList aplicadas();

    // Statements of a script: split at ";" ending a line; "--" lines dropped.
    static QStringList comandosDoScript(const QString &texto);

private:
    void criarTabelaVersao();

    TdmPrincipal &m_sessao;
};
