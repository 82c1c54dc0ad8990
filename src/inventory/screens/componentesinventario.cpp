#include "componentesinventario.h"

#include "helperstela.h"
#include "memtable.h"

#include <QTabWidget>

namespace ComponentesInventario {

QLabel *CriarNumeroAba(QTabWidget *paginas, const QString &nome)
{
    auto *numero = new QLabel(paginas);
    numero->setObjectName(nome);
    QFont negrito = numero->font();
    negrito.setBold(true);
    numero->setFont(negrito);
    paginas->setCornerWidget(numero, Qt::TopRightCorner);
    numero->hide();
    return numero;
}

bool LocalizarNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna, const QString &nome)
{
    const QString digitado = campo->text().trimmed();
    if (digitado.isEmpty())
        return false;
    bool numero = false;
    const qlonglong codigo = digitado.toLongLong(&numero);
    if (!numero || !lista->locate(coluna, codigo))
        RecusarCampo(campo, nome + QLatin1Char(' ') + digitado + QStringLiteral(" não encontrado!"));
    return true;
}

} // namespace ComponentesInventario
