// The picking screen's item steps: showing an item, the address, product
// and lot scans, and finishing the item.
#include "frmseparacaocoletor.h"
#include "frmajustelotecoletor.h"

#include "campos.h"

#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "saidavolume.h"
#include "separacao.h"
#include "transacao.h"
#include "usuario.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Scanners on a shifted keyboard send the symbols above the digits.
QString LoteLido(QString texto)
{
    static const QString simbolos = QStringLiteral("!@#$%¨&*()");
    for (int i = 0; i < simbolos.size(); ++i)
        texto.replace(simbolos.at(i), QChar(u'0' + (i + 1) % 10));
    return texto.trimmed().toUpper();
}

} // namespace

qint64 TFrmSeparacaoColetor::Solicitado() const
{
    return NumeroSolicitado(CdsItensVolume->asString(u"QtSolicitada"));
}

qint64 TFrmSeparacaoColetor::Quantidade() const
{
    return ContagemDoCampo(EdtQtde);
}

void TFrmSeparacaoColetor::TocarSom(const QString &nome)
{
    Player(nome);
}

void TFrmSeparacaoColetor::Falhar(QLineEdit *campo, const QString &som, const QString &mensagem)
{
    campo->clear();
    if (!som.isEmpty())
        TocarSom(som);
    throw EColetor(mensagem);
}

void TFrmSeparacaoColetor::MostrarItem()
{
    EdtEndereco->clear();
    const QString solicitada = CdsItensVolume->asString(u"QtSolicitada");
    vBeepLote = vParamConf && vParamLoteSNGPC && CdsItensVolume->asInteger(u"ControlSNGPC") != 0
                && CdsItensVolume->asInteger(u"BeepLoteSNGPC") != 0;
    MostrarSolicitada(solicitada, EdtQtdSolicitada, EdtUnid);
    EdtQtde->setText(QString::number(vForcarBeep || vBeepLote ? CdsItensVolume->asInteger(u"QtSeparada") : Solicitado()));
    if (vBeepLote)
        EdtQtde->setText(QStringLiteral("0"));
    EdtQtde->setReadOnly(true);
    vCorteProduto = 0;
    vF3Press = false;
    const QString nome = CdsItensVolume->asString(u"NmProduto");
    LblProduto->setText(nome);
    LblProduto2->setText(CdsItensVolume->asString(u"CdProduto") + QLatin1Char(' ') + nome);
    const QString endereco = ApplyMask(CdsItensVolume->asString(u"NmEndereco"), vMascaraPicking);
    Panel1->setText(endereco);
    Panel2->setText(endereco);
    for (QWidget *w : {static_cast<QWidget *>(EdtQtde), static_cast<QWidget *>(EdtQtdSolicitada),
                       static_cast<QWidget *>(EdtUnid), static_cast<QWidget *>(EdtQtdLote)})
        w->hide();
    AtualizarGrdLotes();
    IniciarItem();
}

void TFrmSeparacaoColetor::IniciarItem()
{
    EdtEndereco->setText(CdsItensVolume->asString(u"NmEndereco"));
    VerificarEndereco();
    for (QWidget *w : {static_cast<QWidget *>(EdtQtde), static_cast<QWidget *>(EdtQtdSolicitada),
                       static_cast<QWidget *>(EdtUnid)})
        w->show();
    MostrarPagina(TabConferencia);
    EdtCodBarra->clear();
    EdtCodBarra->setEnabled(true);
    EdtLote->clear();
    EdtLote->setEnabled(false);
    DbgVolumeLote->setVisible(!vBeepLote);
    for (QLabel *l : {LblLote, LblVencimento, LblSolLote, LblApanheLote, LblCorteLote})
        l->hide();
    PnlBeep->setText(QStringLiteral("Beep o Produto"));
    EdtCodBarra->setFocus(Qt::OtherFocusReason);
    PnlBeep->show();
    Timer1->start();
}

void TFrmSeparacaoColetor::VerificarEndereco()
{
    const QString esperado = CdsItensVolume->asString(u"NmEndereco");
    if (EdtEndereco->text().trimmed() != esperado) {
        EdtEndereco->clear();
        EdtQtde->hide();
        throw EColetor(QStringLiteral("Endereço(") + esperado + QStringLiteral(") Inválido..."));
    }
}

// Enter in the address field, reached when the item page was left without
// an address: the expected address begins the item, the box code leaves.
void TFrmSeparacaoColetor::EdtEnderecoEnter()
{
    if (!vAberto)
        return;
    const QString lido = EdtEndereco->text().trimmed();
    if (!lido.isEmpty() && lido == QString::number(ObjSeparacaoCaixa->CdCaixa())
        && lido != CdsItensVolume->asString(u"NmEndereco")) {
        FecharCaixa();
        return;
    }
    VerificarEndereco();
    IniciarItem();
}

void TFrmSeparacaoColetor::VoltarAoEndereco()
{
    if (!vAberto)
        return;
    Timer1->stop();
    PnlBeep->hide();
    for (int i = 0; i < PgcPrincipal->count(); ++i)
        PgcPrincipal->setTabVisible(i, i < 2);
    PgcPrincipal->setCurrentWidget(tabSeparacao);
    EdtEndereco->setFocus(Qt::OtherFocusReason);
}

void TFrmSeparacaoColetor::Escanear(bool doCampoQuantidade)
{
    const qint64 solicitado = Solicitado();
    if (doCampoQuantidade) {
        const qint64 q = Quantidade();
        if (q > solicitado || q < 0) {
            // The count the screen held comes back, so that a cut (F4)
            // never reads the refused text.
            EdtQtde->setText(QString::number(vForcarBeep ? CdsItensVolume->asInteger(u"QtSeparada") : solicitado));
            EdtQtde->selectAll();
            throw EColetor(QStringLiteral("Quantidade Inválida!!!"));
        }
        if (q != 0 || vForcarBeep) {
            EdtQtde->setReadOnly(true);
            EdtCodBarra->clear();
            EdtCodBarra->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Nothing taken: the item ends with everything cut.
        EdtQtde->setReadOnly(true);
        EdtCodBarra->setText(CdsItensVolume->asString(u"CdProduto"));
    }
    const QString lido = EdtCodBarra->text().trimmed();
    if (lido.isEmpty())
        return;
    // The product first: a box-less box code is a small number that may
    // also be a product code.
    std::optional<TLeituraGS1> etiqueta;
    if (!LidoEhProduto(lido, CdsItensVolume->asInteger(u"CdProduto"), &etiqueta)) {
        if (lido == QString::number(ObjSeparacaoCaixa->CdCaixa())) {
            if (vAtivaConferencia && vParamBeep && Quantidade() > 0) {
                EdtCodBarra->clear();
                throw EColetor(QStringLiteral("Finalize a separação do Item antes do LogOff"));
            }
            FecharCaixa();
            return;
        }
        Falhar(EdtCodBarra, QStringLiteral("produtoerrado"), QStringLiteral("Produto Inválido...(") + lido + QLatin1Char(')'));
    }
    if (vBeepLote) {
        PosicionarLotePendente();
        // A label names the first unit's lot too. It is checked before the
        // step changes: a wrong lot leaves the product step as it was.
        const bool comLote = etiqueta && !etiqueta->Lote.isEmpty() && !CdsVolumeLote->eof();
        if (comLote)
            ConferirLote(EdtCodBarra, etiqueta->Lote.toUpper());
        PnlBeep->setText(QStringLiteral("Beep o Lote"));
        EdtCodBarra->setEnabled(false);
        EdtLote->setEnabled(true);
        EdtLote->clear();
        AtualizarRotulosLote();
        EdtLote->setFocus(Qt::OtherFocusReason);
        if (comLote)
            ContarUnidadeDoLote(etiqueta);
        else
            TocarSom(QStringLiteral("ok"));
        return;
    }
    const qint64 antes = Quantidade();
    const bool umaUnidade = vForcarBeep && !vF3Press;
    if (umaUnidade) {
        if (antes + 1 > solicitado) {
            // The count stays as stored: the extra unit is not taken.
            EdtCodBarra->clear();
            throw EColetor(QStringLiteral("Quantidade Inválida...\rMaior que Solicitação."));
        }
        EdtQtde->setText(QString::number(antes + 1));
    }
    const qint64 q = Quantidade();
    if ((vForcarBeep ? q > 0 : q >= 0)) {
        const qint64 guardada = CdsItensVolume->asInteger(u"QtSeparada");
        CdsItensVolume->setValor(u"QtSeparada", q);
        try {
            FinalizarItem();
        } catch (const EColetor &) {
            if (vItemGravado)
                throw;
            // Nothing of this scan was written: the count is what it was,
            // so scanning the unit again counts it once.
            if (umaUnidade)
                EdtQtde->setText(QString::number(antes));
            CdsItensVolume->setValor(u"QtSeparada", guardada);
            EdtCodBarra->clear();
            throw;
        }
    }
}

void TFrmSeparacaoColetor::AtualizarRotulosLote()
{
    const bool ha = !CdsVolumeLote->eof() && !CdsVolumeLote->isEmpty();
    for (QLabel *l : {LblLote, LblVencimento, LblSolLote, LblApanheLote, LblCorteLote})
        l->setVisible(ha);
    if (!ha)
        return;
    LblLote->setText(CdsVolumeLote->asString(u"Lote"));
    const QString v = CdsVolumeLote->asDate(u"Vencimento").toString(QStringLiteral("yyyy-MM-dd"));
    LblVencimento->setText(v.left(4) + QLatin1Char('/') + v.mid(5, 2) + QLatin1Char('/') + v.mid(8, 2));
    LblSolLote->setText(QStringLiteral("Solicitada: ") + CdsVolumeLote->asString(u"Qtde"));
    LblApanheLote->setText(QStringLiteral("Apanhe: ") + CdsVolumeLote->asString(u"QtdSep"));
    LblCorteLote->setText(QStringLiteral("Corte: ") + CdsVolumeLote->asString(u"QtdCorte"));
}

void TFrmSeparacaoColetor::EscanearLote()
{
    if (CdsVolumeLote->isEmpty() || CdsVolumeLote->eof())
        return;
    const QString bruto = EdtLote->text().trimmed();
    if (bruto.isEmpty())
        return;
    // A label is read as scanned: the shifted-digit mapping would turn its
    // parentheses into digits.
    std::optional<TLeituraGS1> etiqueta;
    QString erroEtiqueta;
    try {
        etiqueta = LerLoteGS1(bruto, CdsItensVolume->asInteger(u"CdProduto"));
    } catch (const EBancoDados &) {
        throw;
    } catch (const EColetor &e) {
        erroEtiqueta = e.mensagem();
    }
    const QString lido = etiqueta ? etiqueta->Lote.toUpper() : LoteLido(bruto);
    // What looked like a broken label may be a shifted scanner's lot ("(" is
    // a shifted 9): only the expected lot is taken that way.
    if (!erroEtiqueta.isEmpty() && lido != CdsVolumeLote->asString(u"Lote").toUpper())
        Falhar(EdtLote, QStringLiteral("produtoerrado"), erroEtiqueta);
    ConferirLote(EdtLote, lido);
    EdtLote->clear();
    ContarUnidadeDoLote(etiqueta);
}

// The first lot line of the item with units still to take.
void TFrmSeparacaoColetor::PosicionarLotePendente()
{
    CdsVolumeLote->first();
    while (!CdsVolumeLote->eof()
           && CdsVolumeLote->asInteger(u"QtdSep") + CdsVolumeLote->asInteger(u"QtdCorte") >= CdsVolumeLote->asInteger(u"Qtde"))
        CdsVolumeLote->next();
}

void TFrmSeparacaoColetor::ConferirLote(QLineEdit *campo, const QString &lido)
{
    const QString esperado = CdsVolumeLote->asString(u"Lote");
    if (lido != esperado.toUpper())
        Falhar(campo, QStringLiteral("produtoerrado"),
               QStringLiteral("Lote(") + lido + QStringLiteral(") inválido. Por favor, apanhe o lote: ") + esperado);
}

// One unit of the current lot line taken; a label's other expiry is shown
// first.
void TFrmSeparacaoColetor::ContarUnidadeDoLote(const std::optional<TLeituraGS1> &etiqueta)
{
    if (etiqueta) {
        if (const QString aviso = AvisoValidadeGS1(*etiqueta, CdsVolumeLote->asDate(u"Vencimento")); !aviso.isEmpty())
            ShowWarning(aviso);
    }
    EdtQtde->setText(QString::number(Quantidade() + 1));
    CdsVolumeLote->setValor(u"QtdSep", CdsVolumeLote->asInteger(u"QtdSep") + 1);
    AtualizarRotulosLote();
    if (CdsVolumeLote->asInteger(u"QtdSep") >= CdsVolumeLote->asInteger(u"Qtde")) {
        try {
            ProximoLote();
        } catch (const EColetor &) {
            if (vItemGravado)
                throw;
            // The item was not written: this unit is scanned again.
            EdtQtde->setText(QString::number(Quantidade() - 1));
            CdsVolumeLote->setValor(u"QtdSep", CdsVolumeLote->asInteger(u"QtdSep") - 1);
            AtualizarRotulosLote();
            throw;
        }
        return;
    }
    TocarSom(QStringLiteral("ok"));
}

void TFrmSeparacaoColetor::ProximoLote()
{
    CdsVolumeLote->next();
    if (CdsVolumeLote->eof()) {
        CdsItensVolume->setValor(u"QtSeparada", Quantidade());
        try {
            FinalizarItem();
        } catch (const EColetor &) {
            if (vItemGravado)
                throw;
            // Nothing of the item was written: back on its last lot, whose
            // scan (or cut) finishes the item when repeated.
            CdsVolumeLote->setRecNo(CdsVolumeLote->recordCount() - 1);
            AtualizarRotulosLote();
            EdtLote->clear();
            EdtLote->setFocus(Qt::OtherFocusReason);
            throw;
        }
        return;
    }
    AtualizarRotulosLote();
    EdtLote->setFocus(Qt::OtherFocusReason);
    TocarSom(QStringLiteral("ok"));
}

void TFrmSeparacaoColetor::FinalizarItem()
{
    const qint64 solicitado = Solicitado();
    const qint64 produto = CdsItensVolume->asInteger(u"CdProduto");
    const qint64 embalagem = std::max<qint64>(1, CdsItensVolume->asInteger(u"QtEmbalagem"));
    qint64 q = Quantidade();
    const bool curto = vForcarBeep && !vBeepLote && q + vCorteProduto < solicitado;
    if (!curto && q + vCorteProduto > solicitado)
        q = solicitado - vCorteProduto;
    // The lots of the item in the order they are spread.
    QList<TLoteDoItem> lotes;
    if (!curto && vAtivaConferencia)
        lotes = LotesDoItem(*CdsVolumeLote, embalagem * q, vBeepLote);
    const bool ultimo = CdsItensVolume->recNo() >= CdsItensVolume->recordCount() - 1;
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    const qint64 separada = Quantidade();
    vItemGravado = false;
    // One transaction per item: the work list, the product line, its lots
    // and the binding's last address are written together or not at all.
    EmTransacaoPropria([&] {
        if (curto) {
            ObjSeparacaoCaixa->RegistrarItemSeparado(separada, produto);
            return;
        }
        QList<TLoteSeparado> separados;
        for (const auto &[lote, tipo, endereco, qtd] : lotes)
            separados.append({lote, tipo, endereco, qtd});
        ObjSeparacaoCaixa->GravarItemSeparado(
            *ObjSaidaVolume, separada, produto, q, usuario,
            ultimo ? std::nullopt : std::optional<int>(static_cast<int>(CdsItensVolume->asInteger(u"CdEndereco"))),
            vAtivaConferencia, separados);
    });
    vItemGravado = true;
    LastAddress = CdsItensVolume->asString(u"NmEndereco");
    vUltimoCdEndereco = static_cast<int>(CdsItensVolume->asInteger(u"CdEndereco"));
    if (curto) {
        EdtCodBarra->clear();
        EdtCodBarra->setFocus(Qt::OtherFocusReason);
        TocarSom(QStringLiteral("ok"));
        return;
    }
    EdtQtde->setText(QString::number(q));
    // What the item lacks, typed short or cut, is what an extra volume takes.
    CdsItensVolume->setValor(u"QtCorte", std::max(vCorteProduto, solicitado - q));
    ProximoItem();
}

// Right after an item's write, which held a stored binding's volume in
// picking until it committed.
void TFrmSeparacaoColetor::ProximoItem()
{
    CdsItensVolume->next();
    if (CdsItensVolume->eof()) {
        FecharCaixa(ObjSeparacaoCaixa->IdSeparacao() != 0);
        return;
    }
    MostrarItem();
}

void TFrmSeparacaoColetor::AtualizarGrdLotes()
{
    if (!ObjSaidaVolume || CdsItensVolume->isEmpty() || CdsItensVolume->eof()) {
        CdsVolumeLote->limpar();
        return;
    }
    CdsVolumeLote->carregar(TSeparacao::ListarLotesItem(ObjSaidaVolume->Codigo(), CdsItensVolume->asInteger(u"CdProduto")));
    CdsVolumeLote->first();
}
