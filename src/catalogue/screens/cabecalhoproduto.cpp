/*
 * Builds and drives the head of a product record page, and the read-only record grids those pages
 * use. CriarCabecalhoProduto creates the code field, the search button and the name field on the
 * given page. It returns them together with the page's vertical layout, already holding these
 * rows, so the caller can append its own. Habilitar and Mostrar then act on those same three
 * widgets. DuploCliqueNaGrade tests an event that an event filter received against a grid made by
 * GradeRegistros.
 */
#include "cabecalhoproduto.h"

#include "helperstela.h"
#include "produto.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

const QString MsgSemRegistro = QStringLiteral("Operação inválida!\rNão há registro para ser alterado.");

TCabecalhoProduto CriarCabecalhoProduto(QWidget *pagina)
{
    TCabecalhoProduto c;
    c.Codigo = new QLineEdit(pagina);
    c.Codigo->setObjectName(QStringLiteral("edtCodigo"));
    Maiusculas(c.Codigo);
    c.Pesquisar = new QPushButton(QStringLiteral("..."), pagina);
    c.Pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    c.Pesquisar->setAutoDefault(false);
    c.Pesquisar->setFixedWidth(28);
    c.Produto = new QLineEdit(pagina);
    c.Produto->setObjectName(QStringLiteral("edtProduto"));
    c.Produto->setReadOnly(true);

    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(c.Codigo, 1);
    linhaCodigo->addWidget(c.Pesquisar);
    // Passing the page as parent installs this as the page's layout, so the page must not have a
    // layout yet.
    c.Pagina = new QVBoxLayout(pagina);
    c.Pagina->setContentsMargins(4, 4, 4, 4);
    c.Pagina->setSpacing(2);
    c.Pagina->addWidget(Rotulo(QStringLiteral("Código"), c.Codigo, pagina));
    c.Pagina->addLayout(linhaCodigo);
    c.Pagina->addWidget(Rotulo(QStringLiteral("Produto"), c.Produto, pagina));
    c.Pagina->addWidget(c.Produto);
    return c;
}

void TCabecalhoProduto::Habilitar(bool habilitado) const
{
    Codigo->setEnabled(habilitado);
    Pesquisar->setEnabled(habilitado);
    Produto->setEnabled(habilitado);
}

void TCabecalhoProduto::Mostrar(const TProduto &produto) const
{
    {
        // The blocker lives only inside this block, so only the code field's setText is silent;
        // the name field below still emits its signals.
        const QSignalBlocker bloqueio(Codigo);
        Codigo->setText(QString::number(produto.Codigo()));
    }
    Produto->setText(produto.Nome());
}

QTableView *GradeRegistros(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}

bool DuploCliqueNaGrade(const QObject *objeto, const QEvent *evento, const QTableView *grade)
{
    // A table's mouse events arrive at its viewport, not the table itself. The null check comes
    // before grid is dereferenced, so a null grid just yields false.
    return evento->type() == QEvent::MouseButtonDblClick && grade && objeto == grade->viewport() && grade->isEnabled();
}
