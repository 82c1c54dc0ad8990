#pragma once

#include "dialeto.h"

#include <QString>
#include <QStringList>

#include <functional>

class TdmPrincipal;

// How a database's schema stands against the steps built into the program.
struct TVersaoEsquema
{
    QString banco;     // the database's highest step ("0021"), "nenhuma" without any
    QString programa;  // the program's highest step
    QStringList faltam;  // steps of the program the database lacks
    QStringList sobram;  // steps the database has and the program does not know
    QString erro;        // why the steps could not be read, if so

    bool emDia() const { return faltam.isEmpty() && sobram.isEmpty() && erro.isEmpty(); }
    // Newer than the program: the terminal's package is behind.
    bool maisNovo() const { return !sobram.isEmpty(); }
};

// Brings a database to the current schema. Each step is one text for both
// engines (db/esquema/NNNN_name.sql) whose type words are replaced per
// engine (see textoParaMotor), optionally followed by an engine-only text of
// the same name (db/esquema/<engine>/NNNN_name.sql). Steps run in name order,
// each in its own transaction, and are recorded by name in tbVersaoBanco.
class TMigrador
{
public:
    explicit TMigrador(TdmPrincipal &sessao);

    // Applies the pending schema steps; returns their names.
    QStringList migrar();

    // Applies the pending scripts of a resource or disk folder, recording
    // them as prefixo + name. depois runs inside each script's transaction.
    // A subfolder named after the engine holds its engine-only additions.
    QStringList aplicarPasta(const QString &pasta, const QString &prefixo,
                             const std::function<void()> &depois = {});

    QStringList aplicadas();

    // The schema steps built into this program, in order.
    static QStringList passosDoPrograma();
    // "0021" of "0021_instalacao.sql".
    static QString numeroDoPasso(const QString &nome);
    // Compares the steps recorded in the database with the program's, only
    // reading: a terminal's role may not create the version table.
    TVersaoEsquema verificar();

    // Statements of a script: split at ";" ending a line; "--" lines dropped.
    static QStringList comandosDoScript(const QString &texto);

    // The schema's type words for one engine:
    //   {CHAVE_GERADA}    a generated integer primary key
    //   {TIPO_DATA}       a date
    //   {TIPO_DATAHORA}   a date and time
    //   {HOJE_MAIS expr}  today's date (database host) plus expr days
    // SQLite keeps dates as ISO text: its declared types keep text affinity
    // and say what the column holds.
    static QString textoParaMotor(TMotor motor, const QString &texto);

private:
    void criarTabelaVersao();

    TdmPrincipal &m_sessao;
};
