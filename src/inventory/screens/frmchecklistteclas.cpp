// The checklist screen's keys: the counting pages and the visit's "Salvar"
// reached from the keypad, shown in the key line under the pages.
#include "frmchecklistcontagem.h"

#include "erros.h"
#include "helperstela.h"
#include "memtable.h"
#include "teclastela.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

void TFrmCheckListContagem::CriarTeclas()
{
    m_teclas = new TTeclasTela(this);
    const auto contando = [this] { return PgcCheckList->currentWidget() != TabCheckList; };
    m_teclas->adicionar(QKeySequence(Qt::Key_F2), QStringLiteral("Contagem"), [this] { MostrarContagem(); }, contando);
    m_teclas->adicionar(QKeySequence(Qt::Key_F3), QStringLiteral("Conferidos"), [this] { MostrarConferidos(); },
                        contando);
    m_teclas->adicionar(QKeySequence(Qt::Key_F4), QStringLiteral("Itens"), [this] { MostrarItens(); }, contando);
    m_teclas->adicionar(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Salvar"), [this] { SalvarConferidos(); },
                        [this, contando] { return contando() && BtnSalvarLista->isEnabled(); });
    lblTeclas = m_teclas->criarLinha(this);
    lblTeclas->hide();
}

void TFrmCheckListContagem::MostrarContagem()
{
    PgcCheckList->setCurrentWidget(TabConferencia);
    // Showing "Contagem" puts the focus in its code field.
    if (pgcConferencia->currentWidget() != TabContagem)
        pgcConferencia->setCurrentWidget(TabContagem);
    else
        (EdtCodigo1->isEnabled() ? EdtCodigo1 : EdtCodigo2)->setFocus(Qt::OtherFocusReason);
}

void TFrmCheckListContagem::MostrarConferidos()
{
    PgcCheckList->setCurrentWidget(TabConferencia);
    pgcConferencia->setCurrentWidget(TabConferidos);
    // Tab reaches "Salvar", "Cancelar" and "Zerar ".
    FocarGrade(dbgLista);
}

void TFrmCheckListContagem::MostrarItens()
{
    PgcCheckList->setCurrentWidget(TabItensCheckList);
    FocarGrade(DbgItens);
}

void TFrmCheckListContagem::SalvarConferidos()
{
    PgcCheckList->setCurrentWidget(TabConferencia);
    pgcConferencia->setCurrentWidget(TabConferidos);
    BtnSalvarListaClick();
}

void TFrmCheckListContagem::FocarAposLote(bool loteLido)
{
    if (CbLote->currentText().trimmed().isEmpty() || EdtDtFabricacao->text().isEmpty()
        || EdtDtVencimento->text().isEmpty())
        return;
    // The lots offered and those the visit's rows ask for.
    QSet<QString> lotes;
    for (int i = 0; i < CbLote->count(); ++i)
        lotes.insert(CbLote->itemText(i));
    const qlonglong produto = vgCodProduto.toLongLong();
    for (int i = 0; i < CdsConferidos->recordCount(); ++i) {
        const TMemRow l = CdsConferidos->linha(i);
        if (l.asInteger(u"CdProduto") == produto && l.asString(u"NmEndereco") == vgLocalizacao)
            lotes.insert(l.asString(u"NmLote"));
    }
    if (!loteLido && lotes.size() > 1) {
        CbLote->setFocus(Qt::OtherFocusReason);
        CbLote->lineEdit()->selectAll();
        return;
    }
    try {
        CbLoteExit();
    } catch (const EColetor &e) {
        // Refused as the lot: the operator corrects the lot.
        MostrarRecusa(e, CbLote);
    }
}
