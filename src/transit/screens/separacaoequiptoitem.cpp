// The consolidated picking screen's item steps: showing an item, the
// product scan, the cart position and finishing the item.
#include "frmseparacaoequiptotransitavelcoletor.h"

#include "campos.h"
#include "equiptoloteseparacao.h"
#include "erros.h"
#include "mascara.h"
#include "memtable.h"
#include "separacao.h"
#include "transacao.h"
#include "usuario.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

qint64 TFrmSeparacaoEquiptoTransitavelColetor::Solicitado() const
{
    return NumeroSolicitado(CdsItensVolume->asString(u"QtSolicitada"));
}

qint64 TFrmSeparacaoEquiptoTransitavelColetor::Quantidade() const
{
    return ContagemDoCampo(EdtQtde);
}

// The first row, in aisle order, whose product line nobody picked: the
// next item, also after a resume or a restarted volume.
bool TFrmSeparacaoEquiptoTransitavelColetor::IrParaPendente()
{
    CdsItensVolume->first();
    while (!CdsItensVolume->eof() && CdsItensVolume->asInteger(u"ItemSeparado") != 0)
        CdsItensVolume->next();
    return !CdsItensVolume->eof();
}

void TFrmSeparacaoEquiptoTransitavelColetor::MostrarItem()
{
    const QString solicitada = CdsItensVolume->asString(u"QtSolicitada");
    MostrarSolicitada(solicitada, EdtQtdSolicitada, EdtUnid);
    EdtQtde->setText(QString::number(vForcarBeep ? CdsItensVolume->asInteger(u"QtSeparada") : Solicitado()));
    EdtQtde->setReadOnly(true);
    EdtQtde->setEnabled(false);
    vCorteProduto = 0;
    vF3Press = false;
    LblProduto2->setText(CdsItensVolume->asString(u"CdProduto") + QLatin1Char(' ')
                         + CdsItensVolume->asString(u"NmProduto"));
    Panel2->setText(ApplyMask(CdsItensVolume->asString(u"NmEndereco"), vMascaraPicking));
    EdtCdCaixa->setText(CdsItensVolume->asString(u"CdCaixa"));
    EdtPosicao->setText(CdsItensVolume->asString(u"Posicao"));
    AtualizarGrdLotes();
    EdtCodBarra->clear();
    EdtCodBarra->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoEquiptoTransitavelColetor::AtualizarGrdLotes()
{
    if (CdsItensVolume->isEmpty() || CdsItensVolume->eof()) {
        QryVolumeLote->limpar();
        return;
    }
    // Every lot line of the product in the volume, wherever it is kept:
    // each is written back by its own key when the item ends.
    QryVolumeLote->carregar(
        TSeparacao::ListarLotesItem(CdsItensVolume->asInteger(u"CdVolume"), CdsItensVolume->asInteger(u"CdProduto")));
    QryVolumeLote->first();
}

void TFrmSeparacaoEquiptoTransitavelColetor::Escanear(bool doCampoQuantidade)
{
    if (!vAberto || CdsItensVolume->eof())
        return;
    const qint64 solicitado = Solicitado();
    auto recusar = [this](const QString &mensagem) {
        // Units already confirmed in their positions stay counted.
        EdtQtde->setText(vForcarBeep ? CdsItensVolume->asString(u"QtSeparada") : QStringLiteral("0"));
        vF3Press = false;
        EdtQtde->setReadOnly(true);
        EdtQtde->setEnabled(false);
        EdtCodBarra->clear();
        EdtCodBarra->setFocus(Qt::OtherFocusReason);
        throw EColetor(mensagem);
    };
    auto maiorQueSolicitado = [&] { recusar(QStringLiteral("Quantidade Inválida...\rMaior que Solicitação.")); };
    if (doCampoQuantidade) {
        const qint64 q = Quantidade();
        if (q < 0)
            recusar(QStringLiteral("Quantidade Inválida!!!"));
        if (q > solicitado)
            maiorQueSolicitado();
        EdtQtde->setReadOnly(true);
        EdtQtde->setEnabled(false);
        if (q == 0 && !vForcarBeep) {
            // Nothing taken: the item ends with everything cut.
            PedirPosicao();
            return;
        }
        EdtCodBarra->clear();
        EdtCodBarra->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString lido = EdtCodBarra->text().trimmed();
    if (lido.isEmpty())
        return;
    // The product first: a cart code is a small number that may also be a
    // product code.
    if (!LidoEhProduto(lido, CdsItensVolume->asInteger(u"CdProduto"))) {
        if (lido == QString::number(ObjEquiptoLTSep->CdEquipto())) {
            // Units of this item already in their boxes must be finished
            // first (a running count exists only with forced beep).
            if (vForcarBeep && Quantidade() > 0) {
                EdtCodBarra->clear();
                throw EColetor(QStringLiteral("Conclua a separação do Item antes LogOff"));
            }
            FecharLote(0, TEquiptoLoteSeparacao::EmSeparacao);
            return;
        }
        EdtCodBarra->clear();
        throw EColetor(QStringLiteral("Produto Inválido...(") + lido + QLatin1Char(')'));
    }
    if (vForcarBeep && !vF3Press)
        EdtQtde->setText(QString::number(Quantidade() + 1));
    const qint64 q = Quantidade();
    if (q > solicitado)
        maiorQueSolicitado();
    if (vForcarBeep ? q > 0 : q >= 0)
        PedirPosicao();
}

void TFrmSeparacaoEquiptoTransitavelColetor::PedirPosicao()
{
    CdsItensVolume->setValor(u"QtSeparada", Quantidade());
    vF3Press = false;
    EdtQtde->setReadOnly(true);
    EdtQtde->setEnabled(false);
    TabConferencia->setEnabled(false);
    LblCaixabeep->setText(CdsItensVolume->asString(u"Posicao"));
    LblCliente->setText(QStringLiteral("Cliente: ") + CdsItensVolume->asString(u"NmCliente"));
    EdtCaixaBeep->clear();
    MostrarSobreposto(this, PnlCaixaBeep, 40);
    EdtCaixaBeep->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoEquiptoTransitavelColetor::ConfirmarPosicao()
{
    if (EdtCaixaBeep->text().trimmed() != CdsItensVolume->asString(u"Posicao")) {
        EdtCaixaBeep->clear();
        throw EColetor(QStringLiteral("Caixa Incorreta..."));
    }
    PnlCaixaBeep->hide();
    TabConferencia->setEnabled(true);
    EdtCaixaBeep->clear();
    EdtCodBarra->clear();
    // The next item, the next unit or a refusal each put the focus back in
    // the scan field; a finished or left lot, in the cart field.
    FinalizarItem();
    if (PgcPrincipal->currentWidget() == TabConferencia)
        EdtCodBarra->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoEquiptoTransitavelColetor::FinalizarItem()
{
    const qint64 solicitado = Solicitado();
    const qint64 produto = CdsItensVolume->asInteger(u"CdProduto");
    const qint64 volume = CdsItensVolume->asInteger(u"CdVolume");
    const qint64 embalagem = std::max<qint64>(1, CdsItensVolume->asInteger(u"QtEmbalagem"));
    const qint64 q = Quantidade();
    // With forced beep each unit is confirmed alone: the count is kept until
    // the item is complete (or the rest cut).
    const bool parcial = vForcarBeep && q + vCorteProduto != solicitado;
    const QList<TLoteDoItem> lotes = LotesDoItem(*QryVolumeLote, embalagem * q);
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    try {
        // One transaction per item: the work list, the product line, its
        // lots and the lot's last position are written together or not at
        // all, so "take it out of the box" is always the whole truth.
        EmTransacaoPropria([&] {
            if (parcial) {
                TEquiptoLoteSeparacao::RegistrarItemSeparado(q, produto, volume);
                return;
            }
            QList<TLoteSeparado> separados;
            for (const auto &[lote, tipo, endereco, qtd] : lotes)
                separados.append({lote, tipo, endereco, qtd});
            ObjEquiptoLTSep->GravarItemSeparado(q, usuario, 1, produto, volume, separados);
        });
    } catch (const EColetor &e) {
        // Nothing of the scan was written: the units go back on the shelf.
        // Counted unit by unit, the item starts again from 0; otherwise the
        // count stays, so the repeated scan saves the same units, not a cut.
        if (vForcarBeep) {
            EdtQtde->setText(QStringLiteral("0"));
            CdsItensVolume->setValor(u"QtSeparada", 0);
        }
        EdtCodBarra->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Ocorreu um erro: ") + e.mensagem() + QStringLiteral("\rRetirar produto da caixa...")
                       + QStringLiteral("\rRepetir separação(") + QString::number(q) + QStringLiteral(" Und)."));
    }
    if (parcial)
        return;
    Label7->setText(CdsItensVolume->asString(u"CdProduto") + QLatin1Char(' ')
                    + CdsItensVolume->asString(u"NmProduto").mid(14) + QStringLiteral(" Pos: ")
                    + CdsItensVolume->asString(u"Posicao"));
    CdsItensVolume->setValor(u"ItemSeparado", 1);
    vItensSeparado += q;
    if (!IrParaPendente()) {
        FecharLote(usuario, TEquiptoLoteSeparacao::Finalizado);
        return;
    }
    MostrarItem();
}
