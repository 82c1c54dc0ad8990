#include "demo.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "migrador.h"

#include <QFile>

static void iniciarRecursosDemo()
{
    Q_INIT_RESOURCE(demo);
}

namespace {
// Demo scripts leave clear passwords in tbDemoSenha (made by the first
// one); they are stored scrambled, the way the users table keeps them.
void embaralharSenhas()
{
    const TDataPacket senhas = TdmPrincipal::GetDataSet(QStringLiteral("select cdUsuario, Senha from tbDemoSenha"));
    for (int i = 0; i < senhas.quantidade(); ++i) {
        TdmPrincipal::ExecuteSql(QStringLiteral("update tbUsuario set Senha = :senha where cdUsuario = :codigo"),
                                 {ScrambleText(senhas.texto(i, u"Senha")), senhas.inteiro(i, u"cdUsuario")});
    }
    TdmPrincipal::ExecuteSql(QStringLiteral("delete from tbDemoSenha"));
}
} // namespace

QStringList CarregarDemo(TdmPrincipal &sessao)
{
    iniciarRecursosDemo();
    TMigrador migrador(sessao);
    QStringList aplicadas = migrador.migrar();
    aplicadas += migrador.aplicarPasta(QStringLiteral(":/demo"), QStringLiteral("demo/"), embaralharSenhas);
    return aplicadas;
}

void CriarArquivoSqlite(const QString &caminho)
{
    if (QFile::exists(caminho))
        return;
    // It holds the users' scrambled passwords: nobody else reads it.
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soDono))
        throw EColetor(QStringLiteral("Não foi possível criar %1: %2").arg(caminho, arquivo.errorString()));
    arquivo.setPermissions(soDono);
}
