// The consolidated picking screen's function keys: typed quantity (F3),
// cut (F4), restart a volume (F6), lot adjustment (F7), extra volumes (F9),
// and the productivity gauge.
#include "frmseparacaoequiptotransitavelcoletor.h"

#include "indseparacao.h"

#include "campos.h"

#include "equiptoloteseparacao.h"
#include "equiptotransit.h"
#include "erros.h"
#include "frmajustelotecoletor.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "saidavolume.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The keys act on the item page only, never under one of its panels.
bool TFrmSeparacaoEquiptoTransitavelColetor::TeclaLivre() const
{
    return vAberto && PgcPrincipal->currentWidget() == TabConferencia && PnlCaixaBeep->isHidden()
           && PanelF4->isHidden() && !CdsItensVolume->eof();
}

void TFrmSeparacaoEquiptoTransitavelColetor::TeclaF3()
{
    if (!TeclaLivre() || !EdtQtde->isVisible() || Solicitado() < vSkuMinBeep)
        return;
    EdtQtde->setReadOnly(false);
    EdtQtde->setEnabled(true);
    EdtQtde->setFocus(Qt::OtherFocusReason);
    EdtQtde->selectAll();
    vF3Press = true;
}

void TFrmSeparacaoEquiptoTransitavelColetor::TeclaF4()
{
    if (!TeclaLivre() || !EdtQtde->isVisible())
        return;
    ValidarPermissao(FuncaoCorte);
    // A count emptied after F3 is none: the cut starts from the held one.
    if (Quantidade() < 0) {
        EdtQtde->setText(vForcarBeep ? CdsItensVolume->asString(u"QtSeparada") : QStringLiteral("0"));
        EdtQtde->setReadOnly(true);
        EdtQtde->setEnabled(false);
    }
    LblCorte->setText(PerguntaCorte(Solicitado() - Quantidade()));
    MostrarSobreposto(this, PanelF4, 50);
    TabConferencia->setEnabled(false);
    btnOkCorte->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoEquiptoTransitavelColetor::FecharCorte()
{
    PanelF4->hide();
    TabConferencia->setEnabled(true);
    EdtCodBarra->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoEquiptoTransitavelColetor::ConfirmarCorte()
{
    FecharCorte();
    // Without forced beep the quantity shown is the whole request: a cut is
    // typed with F3 instead.
    if (!vForcarBeep)
        return;
    vCorteProduto = Solicitado() - Quantidade();
    FinalizarItem();
}

void TFrmSeparacaoEquiptoTransitavelColetor::TeclaF6()
{
    if (!TeclaLivre())
        return;
    if (!ConfirmarReinicioVolume())
        return;
    // The volume of the item shown: the one the picker has in front of him.
    auto volume = TSaidaVolume::PegarVolume(CdsItensVolume->asString(u"CdVolume"));
    volume->CancelarSeparacao();
    // The lot stays with its picker; reopening it brings the volume's items
    // back in aisle order.
    LimparTela();
    LiberarObjetos();
}

void TFrmSeparacaoEquiptoTransitavelColetor::TeclaF7()
{
    if (!TeclaLivre())
        return;
    FrmAjusteLote.Abrir(CdsItensVolume->asInteger(u"CdVolume"), *CdsItensVolume, LblProduto2->text(), EdtUnid->text(),
                        Solicitado());
}

void TFrmSeparacaoEquiptoTransitavelColetor::TeclaF9()
{
    if (!TeclaLivre() || Quantidade() != 0)
        return;
    CriarVolumesExtras();
}

// An extra volume for each volume of the lot with cut units, mid-lot (the
// lot's end makes its own, CriarVolumesExtrasDoFim). Only volumes whose
// items are all picked: the others still have rows on the cart, which an
// extra volume would carry away. The cuts sent are cleared, so none travels
// twice.
void TFrmSeparacaoEquiptoTransitavelColetor::CriarVolumesExtras()
{
    if (!ObjEquiptoLTSep)
        return;
    for (const TCxaVol &r : ObjEquiptoLTSep->ListaCxaVol()) {
        try {
            if (CdsItensVolume->contar([&](const TMemRow &l) {
                    return l.asInteger(u"CdVolume") == r.CdVolume && l.asInteger(u"ItemSeparado") == 0;
                }) > 0)
                continue;
            if (!TEquiptoTransit::CheckSeparacao(r.CdVolume))
                continue;
            auto volume = TSaidaVolume::PegarVolume(QString::number(r.CdVolume));
            // A volume cancelled meanwhile sends nothing on.
            const int status = volume->CodigoStatus();
            if (status != TSaidaVolumeStatus::EmSeparacao && status != TSaidaVolumeStatus::Conferido)
                continue;
            IniciarHistorico();
            const QString novo = volume->CriarVolumeExtraColetor(*vgHistorico);
            TMensagens::atual().mostrar(windowTitle(),
                                        QStringLiteral("Vol.Extra: ") + novo + QStringLiteral("\rImprimir Etiqueta..."),
                                        TIcone::Informacao, TBotoes::Ok);
        } catch (const EColetor &e) {
            // The operator sees the screen's text; the log keeps which
            // volume and why, since the finished lot cannot be picked again.
            RegistrarLogTela(QStringLiteral("Volume Extra do volume %1 não gerado: %2")
                                 .arg(r.CdVolume)
                                 .arg(QString(e.mensagem()).replace(QLatin1Char('\r'), QLatin1Char(' '))));
            TMensagens::atual().mostrar(windowTitle(), QStringLiteral("Ocorreu um erro na geração do Volume Extra"),
                                        TIcone::Erro, TBotoes::Ok);
        }
    }
}

QStringList TFrmSeparacaoEquiptoTransitavelColetor::CriarVolumesExtrasDoFim(const QList<qint64> &pComCorte)
{
    QStringList novos;
    for (qint64 cdVolume : pComCorte) {
        auto volume = TSaidaVolume::PegarVolume(QString::number(cdVolume));
        // A volume cancelled meanwhile sends nothing on.
        if (volume->CodigoStatus() != TSaidaVolumeStatus::Conferido)
            continue;
        novos.append(volume->CriarVolumeExtraColetor(*vgHistorico));
    }
    return novos;
}

void TFrmSeparacaoEquiptoTransitavelColetor::Produtividade()
{
    ++vgTempo;
    // Units per hour: the items finished, plus the units of the current
    // one already in their boxes (a running count only with forced beep;
    // otherwise the field shows the request, not what was taken).
    const qint64 emCurso = vForcarBeep ? Quantidade() : 0;
    IndSeparacao->setPosicao(static_cast<int>((emCurso + vItensSeparado) * 3600 / vgTempo));
}
