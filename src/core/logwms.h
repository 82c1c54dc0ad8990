#pragma once

#include "comando.h"

#include <QString>
#include <QVariantList>

class TdmPrincipal;

class TdmLogWMS : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Rows of one operation go in one statement.
    TComandoLote qryRegistrar{this, QStringLiteral(
        "insert into tbLogWMSEntrada (data_hora, descricao, dados_adicionais, nome_aplicativo, "
        "nome_computador, usuario_id) values "), QStringLiteral(
        "({AGORA}, :descricao, :dados_adicionais, :nome_aplicativo, :nome_computador, :usuario_id)")};
};

// Start, end and error lines of long operations, kept in the database
// (tbLogWMSEntrada). Never fails its caller and never touches the caller's
// transaction: inside a transaction scope (or a TLogWMSLote) the lines wait
// and are written together, in one statement, once the outermost scope has
// ended. Lines written inside a transaction that is rolled back go with it,
// as they would have inside it.
class TLogWMS
{
public:
    static void RegistrarLog(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogInicioMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogFimMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogExcecao(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);

    // Writes the lines a session kept waiting; errors are swallowed.
    static void GravarPendentes(TdmPrincipal &sessao, QList<QVariantList> linhas);
};

// Keeps the database log's lines of one operation waiting while it lives,
// so they are written in one statement at its end.
class TLogWMSLote
{
public:
    TLogWMSLote();
    ~TLogWMSLote();
    TLogWMSLote(const TLogWMSLote &) = delete;
    TLogWMSLote &operator=(const TLogWMSLote &) = delete;

private:
    TdmPrincipal *m_sessao;
};
