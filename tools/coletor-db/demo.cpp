#include "demo.h"

#include "dmprincipal.h"
#include "helpers.h"
#include "migrador.h"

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
