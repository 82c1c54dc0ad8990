// The product check's keys: the pages, the lots, returns, segregated and
// product windows, and the grid's pop-up menu, reached from the keypad.
#include "frmentradacadastrarcoletorprodutos.h"

#include "helperstela.h"
#include "memtable.h"
#include "teclastela.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

void TfrmEntradaCadastrarColetorProdutos::CriarTeclas()
{
    m_teclas = new TTeclasTela(this);
    // A window opened by a key is this screen's own work, as a click's.
    const auto ocupado = [this](std::function<void()> f) {
        return [this, f] {
            const TOcupado ocupado(m_ocupado);
            f();
        };
    };
    const auto naPagina = [this](QWidget *pagina) { return pgcProdutos->currentWidget() == pagina; };
    m_teclas->adicionar(QKeySequence(Qt::Key_F2), QStringLiteral("Código"), [this] { FocarCodigo(); });
    m_teclas->adicionar(QKeySequence(Qt::Key_F3), QStringLiteral("Itens"), [this] { MostrarItens(); });
    // "Editar Lote" of the product in hand; on the list, of its row.
    m_teclas->adicionar(QKeySequence(Qt::Key_F4), QStringLiteral("Lote"), ocupado([this, naPagina] {
                            if (naPagina(pgItens))
                                mnuLotesClick();
                            else
                                btnLotesClick();
                        }),
                        [this, naPagina] {
                            return naPagina(pgItens) ? mnuLotes->isEnabled() : btnLotes->isEnabled() && vgProduto;
                        });
    m_teclas->adicionar(QKeySequence(Qt::Key_F6), QStringLiteral("Dev."),
                        ocupado([this] { AbrirMotivoPorTecla(&TfrmEntradaCadastrarColetorProdutos::mnuDevolucaoClick); }),
                        [this] { return mnuDevolucao->isEnabled(); });
    m_teclas->adicionar(QKeySequence(Qt::Key_F7), QStringLiteral("Seg."),
                        ocupado([this] { AbrirMotivoPorTecla(&TfrmEntradaCadastrarColetorProdutos::mnuSegregadoClick); }),
                        [this] { return mnuSegregado->isEnabled(); });
    m_teclas->adicionar(QKeySequence(Qt::Key_F8), QStringLiteral("Prod."), ocupado([this] { btnEditarClick(); }),
                        [this, naPagina] { return naPagina(pgProduto) && btnEditar->isEnabled() && vgProduto; });
    lblTeclas = m_teclas->criarLinha(this);
}

void TfrmEntradaCadastrarColetorProdutos::AbrirMotivoPorTecla(void (TfrmEntradaCadastrarColetorProdutos::*abrir)())
{
    // Without a product in hand the operator picks the row first.
    if (pgcProdutos->currentWidget() == pgProduto && !vgProduto) {
        MostrarItens();
        return;
    }
    (this->*abrir)();
}

void TfrmEntradaCadastrarColetorProdutos::FocarCodigo()
{
    pgcProdutos->setCurrentWidget(pgProduto);
    if (!EdtCodProd->isEnabled())
        return;
    EdtCodProd->setFocus(Qt::OtherFocusReason);
    EdtCodProd->selectAll();
}

void TfrmEntradaCadastrarColetorProdutos::FocarCodigoAoVoltar()
{
    // Unless another screen took over meanwhile: a focus set in an inactive
    // sub-window would bring this one forward again.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
        FocarCodigo();
}

void TfrmEntradaCadastrarColetorProdutos::MostrarItens()
{
    pgcProdutos->setCurrentWidget(pgItens);
    // The grid follows the list's current row.
    FocarGrade(dbgProdutos);
}

void TfrmEntradaCadastrarColetorProdutos::AbrirMenuItens()
{
    if (cdsProdutos->isEmpty())
        return;
    const QModelIndex atual = dbgProdutos->currentIndex().isValid() ? dbgProdutos->currentIndex()
                                                                    : dbgProdutos->model()->index(0, 0);
    const QRect celula = dbgProdutos->visualRect(atual);
    popProdutos->popup(dbgProdutos->viewport()->mapToGlobal(celula.isValid() ? celula.bottomLeft() : QPoint()));
    popProdutos->setActiveAction(popProdutos->actions().value(0));
}

bool TfrmEntradaCadastrarColetorProdutos::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    if (campo == dbgProdutos) {
        const int k = tecla->key();
        const bool menu = k == Qt::Key_Menu || (k == Qt::Key_F10 && tecla->modifiers() == Qt::ShiftModifier)
                          || k == Qt::Key_Return || k == Qt::Key_Enter;
        if (menu) {
            AbrirMenuItens();
            return true;
        }
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}
