/*
 * Sets up the standard search screen to find users by name, with columns for code, name, status
 * and profile. ExecutarPesquisa fills the table from TUsuario::Pesquisar, passing no code and the
 * typed text as the name.
 */
#include "frmusuariopesquisarcoletor.h"

#include "memtable.h"
#include "usuario.h"

#include <QLineEdit>

TfrmUsuarioPesquisarColetor::TfrmUsuarioPesquisarColetor(QWidget *parent) : TfrmPadraoPesquisarColetor(parent)
{
    setObjectName(QStringLiteral("frmUsuarioPesquisarColetor"));
    setWindowTitle(QStringLiteral("Pesquisar Usuário"));
    DefinirCriterios({QStringLiteral("Nome")});
    // Senha, cdUsuarioStatus and cdPerfil stay in the table, out of sight.
    DefinirColunas({{QStringLiteral("cdUsuario"), QStringLiteral("Código"), 60},
                    {QStringLiteral("nmUsuario"), QStringLiteral("Usuário"), 200},
                    {QStringLiteral("nmUsuarioStatus"), QStringLiteral("Status"), 60},
                    {QStringLiteral("nmPerfil"), QStringLiteral("Perfil"), 120}});
}

void TfrmUsuarioPesquisarColetor::ExecutarPesquisa()
{
    // Pesquisar wraps the name in '%', so for example "ana" matches any name that contains "ana".
    cdsPesquisar->carregar(TUsuario::Pesquisar(QString(), edtPesquisar->text()));
}
