#pragma once

#include <QString>

// Start, end and error lines of long operations, kept in the database
// (tbLogWMSEntrada). Never fails its caller and never touches the caller's
// transaction.
class TLogWMS
{
public:
    static void RegistrarLog(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogInicioMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogFimMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
    static void RegistrarLogExcecao(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID);
};
