#include "logwms.h"

#include "dmprincipal.h"
#include "helpers.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString &nomeAplicativo()
{
    static const QString nome = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return nome;
}

const QString &nomeComputador()
{
    static const QString nome = GetComputerName();
    return nome;
}
} // namespace

void TLogWMS::RegistrarLog(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    try {
        if (!dmPrincipal || !dmPrincipal->conectado())
            return;
        dmPrincipal->executarIsolado(
            QStringLiteral("insert into tbLogWMSEntrada (data_hora, descricao, dados_adicionais, "
                           "nome_aplicativo, nome_computador, usuario_id) values ({AGORA}, :descricao, "
                           ":dados_adicionais, :nome_aplicativo, :nome_computador, :usuario_id)"),
            {Descricao, DadosAdicionais, nomeAplicativo(), nomeComputador(), UsuarioID});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "TLogWMS: %s\n", e.what());
    }
}

void TLogWMS::RegistrarLogInicioMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Inicio - ") + Descricao, DadosAdicionais, UsuarioID);
}

void TLogWMS::RegistrarLogFimMetodo(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Fim - ") + Descricao, DadosAdicionais, UsuarioID);
}

void TLogWMS::RegistrarLogExcecao(const QString &Descricao, const QString &DadosAdicionais, int UsuarioID)
{
    RegistrarLog(QStringLiteral("Exception - ") + Descricao, DadosAdicionais, UsuarioID);
}
