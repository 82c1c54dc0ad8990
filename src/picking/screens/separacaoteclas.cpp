// The picking screen's function keys: typed quantity (F3), cut (F4),
// restart (F6), lot adjustment (F7), extra volume (F9), and the
// supervisor's authorisation they may need.
#include "frmseparacaocoletor.h"

#include "frmajustelotecoletor.h"

#include "campos.h"

#include "erros.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "saidavolume.h"
#include "separacao.h"
#include "transacao.h"
#include "usuario.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Handles the conference page's function keys. F3 and F4 act only when a box is open, the quantity
// field is shown and the conference tab is current. When the user lacks function FuncaoCorte, the
// quantity release (F3) always needs a supervisor, and the cut (F4) needs one unless vParamCorte
// is set. PedirAutorizacao stores in F3Autor which action is waiting, and Autorizar runs that
// action once the supervisor is accepted. In lot mode the actions work on the current line of
// CdsVolumeLote, and a failure before the item is written restores the counts on screen.
bool TFrmSeparacaoColetor::PodeCortar() const
{
    return vgUsuario && vgUsuario->TemFuncao(FuncaoCorte);
}

void TFrmSeparacaoColetor::TeclaF3()
{
    if (!vAberto || !EdtQtde->isVisible() || PgcPrincipal->currentWidget() != TabConferencia)
        return;
    // With conference on, items requested below vSkuMinBeep ignore F3: with vSkuMinBeep 5, a
    // request of 3 returns here.
    if (vAtivaConferencia && Solicitado() < vSkuMinBeep)
        return;
    // Set before any authorisation, so Escanear stops adding one unit per scan for this item until
    // MostrarItem clears it.
    vF3Press = true;
    if (vAtivaConferencia && !PodeCortar()) {
        PedirAutorizacao(QStringLiteral("Autorizar Qtde"), true);
        return;
    }
    LiberarQuantidade();
}

void TFrmSeparacaoColetor::LiberarQuantidade()
{
    // In lot mode the typed count belongs to the current lot line: the field opens with its
    // QtdSep, and Enter reaches EdtQtdLoteEnter.
    if (vBeepLote) {
        if (CdsVolumeLote->isEmpty() || CdsVolumeLote->eof())
            return;
        EdtQtdLote->setText(CdsVolumeLote->asString(u"QtdSep"));
        EdtQtdLote->show();
        EdtQtdLote->setFocus(Qt::OtherFocusReason);
        EdtQtdLote->selectAll();
        return;
    }
    // Otherwise the item's total becomes editable, and Escanear(true) checks it against the
    // request.
    EdtQtde->setReadOnly(false);
    EdtQtde->setFocus(Qt::OtherFocusReason);
    EdtQtde->selectAll();
}

void TFrmSeparacaoColetor::EdtQtdLoteEnter()
{
    // Empty is no count: it would silently put back the units taken.
    const qint64 v = ContagemDoCampo(EdtQtdLote);
    // The typed count must lie between 0 and the lot line's Qtde.
    if (v < 0 || v > CdsVolumeLote->asInteger(u"Qtde")) {
        EdtQtdLote->setText(QStringLiteral("0"));
        EdtQtdLote->selectAll();
        throw EColetor(QStringLiteral("Qtde de Apanhe inválida."));
    }
    // Kept so that a failed finish can put the lot line and total back.
    const QString qtdeAntes = EdtQtde->text();
    const qint64 sepAntes = CdsVolumeLote->asInteger(u"QtdSep");
    const qint64 corteAntes = CdsVolumeLote->asInteger(u"QtdCorte");
    // The total moves by the difference: a total of 7 with QtdSep 3 and 5 typed gives 9.
    EdtQtde->setText(QString::number(Quantidade() + v - sepAntes));
    CdsVolumeLote->setValor(u"QtdSep", v);
    // A typed count replaces any cut made on this line.
    CdsVolumeLote->setValor(u"QtdCorte", 0);
    EdtQtdLote->hide();
    AtualizarRotulosLote();
    // An incomplete line waits for more scans; a complete one moves on, and after the last lot the
    // item is finished.
    if (v != CdsVolumeLote->asInteger(u"Qtde")) {
        EdtLote->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ProximoLote();
    } catch (const EColetor &) {
        // Once the item is committed, the screen is not undone.
        if (vItemGravado)
            throw;
        // The item was not written: the lot's count is what it was.
        EdtQtde->setText(qtdeAntes);
        CdsVolumeLote->setValor(u"QtdSep", sepAntes);
        CdsVolumeLote->setValor(u"QtdCorte", corteAntes);
        AtualizarRotulosLote();
        throw;
    }
}

void TFrmSeparacaoColetor::TeclaF4()
{
    if (!vAberto || !EdtQtde->isVisible() || PgcPrincipal->currentWidget() != TabConferencia)
        return;
    F3Autor = false;
    // A count emptied after F3 is none: the cut starts from the held one.
    if (Quantidade() < 0) {
        EdtQtde->setText(QString::number(vForcarBeep ? CdsItensVolume->asInteger(u"QtSeparada") : Solicitado()));
        EdtQtde->setReadOnly(true);
    }
    // While the lot step is active the cut is the current line's remainder (Qtde 10, QtdSep 4 asks
    // about 6); otherwise it is the item's remainder.
    if (vBeepLote && EdtLote->isEnabled() && !CdsVolumeLote->eof()) {
        LblCorte->setText(
            PerguntaCorte(CdsVolumeLote->asInteger(u"Qtde") - CdsVolumeLote->asInteger(u"QtdSep"), QLatin1Char(',')));
        LblCorteLoteF4->setText(QStringLiteral(" no Lote: ") + CdsVolumeLote->asString(u"Lote") + QLatin1Char('?'));
        LblCorteLoteF4->show();
    } else {
        LblCorte->setText(PerguntaCorte(Solicitado() - Quantidade()));
        LblCorteLoteF4->hide();
    }
    MostrarSobreposto(this, PanelF4, 50);
    // Disabled so that no scan reaches the page while the question is open.
    TabConferencia->setEnabled(false);
    btnOk->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::NegarCorte()
{
    PanelF4->hide();
    TabConferencia->setEnabled(true);
    (EdtLote->isEnabled() ? EdtLote : EdtCodBarra)->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::ConfirmarCorte()
{
    NegarCorte();
    if (!vParamCorte && !PodeCortar()) {
        PedirAutorizacao(QStringLiteral("Autorizar Corte"), false);
        return;
    }
    AplicarCorte();
}

void TFrmSeparacaoColetor::AplicarCorte()
{
    // The lot's missing units become its QtdCorte and add to vCorteProduto, which FinalizarItem
    // subtracts from the request.
    if (vBeepLote && EdtLote->isEnabled() && !CdsVolumeLote->eof()) {
        const qint64 falta = CdsVolumeLote->asInteger(u"Qtde") - CdsVolumeLote->asInteger(u"QtdSep");
        vCorteProduto += falta;
        CdsVolumeLote->setValor(u"QtdCorte", falta);
        try {
            ProximoLote();
        } catch (const EColetor &) {
            if (vItemGravado)
                throw;
            // The item was not written: the cut is asked again.
            vCorteProduto -= falta;
            CdsVolumeLote->setValor(u"QtdCorte", 0);
            throw;
        }
        return;
    }
    if (vForcarBeep) {
        // The whole remainder is cut and the item finished now: a request of 10 with 7 counted
        // gives vCorteProduto 3.
        vCorteProduto = Solicitado() - Quantidade();
        FinalizarItem();
        return;
    }
    // Nothing is stored here; the next product scan finishes the item with the count shown, and
    // the shortfall becomes QtCorte.
    EdtCodBarra->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::PedirAutorizacao(const QString &titulo, bool f3)
{
    F3Autor = f3;
    // Tab 2's title names the action and is written to the log on approval.
    PgcPrincipal->setTabText(2, titulo);
    edtCdUsuarioAut->clear();
    edtSenhaAut->clear();
    MostrarPagina(TabAutorizacao);
    edtCdUsuarioAut->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::CancelarAutorizacao()
{
    edtCdUsuarioAut->clear();
    edtSenhaAut->clear();
    MostrarPagina(TabConferencia);
    (EdtLote->isEnabled() ? EdtLote : EdtCodBarra)->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::Autorizar()
{
    try {
        const QString codigo = edtCdUsuarioAut->text().trimmed();
        const QString senha = edtSenhaAut->text();
        if (codigo.isEmpty() || senha.isEmpty())
            throw EColetor(QStringLiteral("Informe os dados de Login!"));
        auto autorizador = TUsuario::PegarUsuario(codigo.toInt());
        autorizador->ValidarAcesso(3, senha);
        // The supervisor needs FuncaoCorte, either through their profile or granted to them
        // directly.
        if (!TUsuario::ValidarFuncao(autorizador->Perfil().Codigo(), FuncaoCorte) && !autorizador->TemFuncao(FuncaoCorte))
            throw EColetor(QStringLiteral("Você não pode autorizar esta operação!"));
    } catch (const EColetor &e) {
        // On any refusal both fields are cleared and the page stays open; no action runs.
        edtCdUsuarioAut->clear();
        edtSenhaAut->clear();
        edtCdUsuarioAut->setFocus(Qt::OtherFocusReason);
        MostrarFalha(e);
        return;
    }
    RegistrarLogTela(QStringLiteral("Autorizado por %1: %2").arg(edtCdUsuarioAut->text().trimmed(),
                                                                PgcPrincipal->tabText(2)));
    edtCdUsuarioAut->clear();
    edtSenhaAut->clear();
    MostrarPagina(TabConferencia);
    // F3Autor, set by PedirAutorizacao, picks the action that was waiting.
    ComErro([this] {
        if (F3Autor)
            LiberarQuantidade();
        else
            AplicarCorte();
    });
}

void TFrmSeparacaoColetor::TeclaF6()
{
    if (!vAberto || !vAtivaConferencia)
        return;
    if (!ConfirmarReinicioVolume())
        return;
    // After confirmation the volume's picking is cancelled and the screen cleared for a new box.
    ObjSaidaVolume->CancelarSeparacao();
    LimparTela();
}

void TFrmSeparacaoColetor::TeclaF7()
{
    if (!vAberto || !vAtivaConferencia || CdsItensVolume->eof())
        return;
    // The lot adjustment window's callback, given at construction, reloads the lot grid.
    FrmAjusteLote.Abrir(ObjSaidaVolume->Codigo(), *CdsItensVolume, LblProduto2->text(), EdtUnid->text(), Solicitado());
}

void TFrmSeparacaoColetor::TeclaF9()
{
    // An extra volume is offered only while nothing has been counted for the current item.
    if (!vAberto || !vAtivaConferencia || PgcPrincipal->currentWidget() != TabConferencia || Quantidade() != 0)
        return;
    CriarVolumeExtra();
}

void TFrmSeparacaoColetor::CriarVolumeExtra()
{
    if (!Confirmar(QStringLiteral("Volume Extra"), QStringLiteral("CRIAR UM NOVO VOLUME?"), TIcone::Aviso, TBotoes::SimNao))
        return;
    IniciarHistorico();
    TSeparacao &s = *ObjSeparacaoCaixa;
    using S = TSaidaVolumeStatus;
    // In one transaction the extra volume is created, the box's picking is marked Finalizada with
    // no user at the current item's address, and the volume becomes Conferido.
    const QString novo = EmTransacaoPropria([&] {
        const QString codigo = ObjSaidaVolume->CriarVolumeExtraColetor(*vgHistorico);
        s.setStatus(TSeparacao::Finalizada);
        s.setCdUsuario(0);
        s.setCdEndereco(static_cast<int>(CdsItensVolume->asInteger(u"CdEndereco")));
        s.Salvar();
        ObjSaidaVolume->AlterarStatus(S::Conferido, *vgHistorico, {S::EmSeparacao});
        return codigo;
    });
    // The screen is cleared only after the commit, and the new volume's code is shown.
    LimparTela();
    Informar(QStringLiteral("Volume Extra"), QStringLiteral("Novo Volume: ") + novo);
    EdtCdCaixa->setFocus(Qt::OtherFocusReason);
}

TFrmAjusteLoteConfColetor *TFrmSeparacaoColetor::AjusteLote() const
{
    return FrmAjusteLote.Janela();
}
