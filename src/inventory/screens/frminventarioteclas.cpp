// The inventory screen's keypad paths: the list opened by its number, the
// counting pages and the list's "Salvar" on keys shown in the key line.
#include "frminventariocoletor.h"

#include "componentesinventario.h"
#include "helperstela.h"
#include "teclastela.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

void TFrmInventarioColetor::AbrirPorNumero()
{
    // Only the list whose number this is: a number of none opens nothing.
    if (ComponentesInventario::LocalizarNumero(EdtNrInventario, CdsListaInventario, QStringLiteral("CodInventario"),
                                               QStringLiteral("Inventário")))
        ComErro([this] { AbrirInventario(); });
}

void TFrmInventarioColetor::CriarTeclas()
{
    m_teclas = new TTeclasTela(this);
    // Only while an inventory is open: the list page has no inner pages.
    const auto contando = [this] { return PgcInventario->currentWidget() != TabInventario; };
    m_teclas->adicionar(QKeySequence(Qt::Key_F2), QStringLiteral("Dados"), [this] { MostrarDados(); }, contando);
    m_teclas->adicionar(QKeySequence(Qt::Key_F3), QStringLiteral("Lista"), [this] { MostrarLista(); }, contando);
    m_teclas->adicionar(QKeySequence(Qt::Key_F4), QStringLiteral("Itens"), [this] { MostrarItens(); }, contando);
    m_teclas->adicionar(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Salvar"), [this] { SalvarLista(); },
                        [this, contando] { return contando() && BtnSalvarLista->isEnabled(); });
    lblTeclas = m_teclas->criarLinha(this);
    lblTeclas->hide();
}

void TFrmInventarioColetor::MostrarDados()
{
    PgcInventario->setCurrentWidget(TabContagem);
    pgcContagem->setCurrentWidget(pgDados);
    ListBox1->hide();
    // Back where the count was left; the address (or product) while none is open.
    QWidget *campo = edtCodigo1->isEnabled() ? edtCodigo1 : pgDados->focusWidget();
    if (!campo || !campo->isEnabled() || campo->focusPolicy() == Qt::NoFocus)
        campo = edtCodigo2;
    campo->setFocus(Qt::OtherFocusReason);
    SelecionarTexto(campo);
}

void TFrmInventarioColetor::MostrarLista()
{
    PgcInventario->setCurrentWidget(TabContagem);
    pgcContagem->setCurrentWidget(pgLista);
    // Arrows choose a row, Enter takes it for a recount; Tab reaches the buttons.
    FocarGrade(dbgLista);
}

void TFrmInventarioColetor::MostrarItens()
{
    PgcInventario->setCurrentWidget(TabItens);
    FocarGrade(DbgItens);
}

void TFrmInventarioColetor::SalvarLista()
{
    // Refusals are read where the list is.
    PgcInventario->setCurrentWidget(TabContagem);
    pgcContagem->setCurrentWidget(pgLista);
    BtnSalvarListaClick();
}

void TFrmInventarioColetor::FocarAposLote(bool loteLido)
{
    if (edtLote->text().trimmed().isEmpty() || EdtDtFabricacao->text().isEmpty() || EdtDtVencimento->text().isEmpty())
        return;
    // Another lot of the product here: the operator says which one is counted.
    QSet<QString> lotes;
    for (int i = 0; i < ListBox1->count(); ++i)
        lotes.insert(ListBox1->item(i)->text());
    if (!loteLido && lotes.size() > 1) {
        edtLote->setFocus(Qt::OtherFocusReason);
        edtLote->selectAll();
        return;
    }
    EdtQuantidade->setFocus(Qt::OtherFocusReason);
    EdtQuantidade->selectAll();
}
