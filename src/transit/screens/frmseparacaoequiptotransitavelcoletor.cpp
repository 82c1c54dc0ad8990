/*
 * Runs cart picking on the collector. Scanning a cart code finds its lot, claims it for the
 * logged-in user, moves the cart's volumes into picking and switches to the item page. Finishing
 * marks the volumes Conferido and may create extra volumes for cuts. The constructor reads screen
 * parameters and builds both pages and two overlay panels. ObjEquiptoLTSep holds the lot from the
 * cart check until LimparTela, which returns everything to the cart prompt; vAberto blocks a
 * second opening while a lot is open.
 */
#include "frmseparacaoequiptotransitavelcoletor.h"

#include "indseparacao.h"

#include "campos.h"
#include "equiptoloteseparacao.h"
#include "equiptotransit.h"
#include "erros.h"
#include "frmajustelotecoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "parametro.h"
#include "saidavolume.h"
#include "transacao.h"
#include "usuario.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {
// The cart registration's word for a code that is no cart code.
const QString MsgInformeEquipto = QStringLiteral("Informe o Código do Equipamento Transitável");
} // namespace

TFrmSeparacaoEquiptoTransitavelColetor::TFrmSeparacaoEquiptoTransitavelColetor(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmSeparacaoEquiptoTransitavelColetor"));
    setWindowTitle(QStringLiteral("Separação"));
    vgCodigoFuncao = Funcao;

    // Read first: a target that is not a number stops the screen before it
    // is built. The acceptable rate must be a number too, though it shapes
    // nothing.
    const int meta = StrToInt(PegarParametroTela(QStringLiteral("saiIndicadorSeparacaoMeta")));
    StrToInt(PegarParametroTela(QStringLiteral("saiIndicadorSeparacaoAceitavel")));
    // The other parameters: one the site never created counts as off.
    const auto parametro = &TParametro::PegarParametroOpcional;
    // Only the exact text "1" forces item beeps; a SKU minimum that is no number gives 0.
    vForcarBeep = parametro(QStringLiteral("Forçar Beepagem de Produto Individual")) == QLatin1String("1");
    vSkuMinBeep = parametro(QStringLiteral("SKU mínimo para Beep Individual")).trimmed().toInt();
    vMascaraPicking = parametro(QStringLiteral("endMascaraPicking"));

    PgcPrincipal = AbasSeparacao(this);
    CriarSelecao();
    CriarSeparacao();
    PgcPrincipal->addTab(tabSeparacao, QStringLiteral("Iniciar Separação"));
    PgcPrincipal->addTab(TabConferencia, QStringLiteral("Separação"));
    CriarPaineis();

    CdsItensVolume = new TMemTable(this);
    CdsItensVolume->setObjectName(QStringLiteral("CdsItensVolume"));
    tmrProdutividade = new QTimer(this);
    tmrProdutividade->setObjectName(QStringLiteral("tmrProdutividade"));
    tmrProdutividade->setInterval(1000);
    connect(tmrProdutividade, &QTimer::timeout, this, [this] { Produtividade(); });
    // The gauge's top is 1.2 times the target, truncated, in five steps: a target of 100 gives a
    // maximum of 120 and a step of 24.
    const int maximo = static_cast<int>(meta * 1.2);
    IndSeparacao->setMaximo(maximo);
    IndSeparacao->setPasso(maximo / 5);
    LblF3->setText(vForcarBeep ? QStringLiteral("F3 Qtde") : QStringLiteral("F3 Qtde Separada"));

    // LimparTela needs every widget and both tables, so it runs after all are built. It names the
    // first tab differently, hence the text set again afterwards.
    LimparTela();
    PgcPrincipal->setTabText(0, QStringLiteral("Iniciar Separação"));
    DefinirAtalhos({aFechar});
}

TFrmSeparacaoEquiptoTransitavelColetor::~TFrmSeparacaoEquiptoTransitavelColetor() = default;

void TFrmSeparacaoEquiptoTransitavelColetor::CriarSelecao()
{
    tabSeparacao = new QWidget(PgcPrincipal);
    tabSeparacao->setObjectName(QStringLiteral("tabSeparacao"));
    EdtCdEquipto = CampoNomeado(tabSeparacao, QStringLiteral("EdtCdEquipto"));
    LabeledEdit1 = CampoNomeado(tabSeparacao, QStringLiteral("LabeledEdit1"));
    // Kept from the single-volume screen's layout, without a use here.
    EdtCdVolume = CampoNomeado(tabSeparacao, QStringLiteral("EdtCdVolume"));
    BtnPesqVolume = BotaoSeparacao(tabSeparacao, QStringLiteral("BtnPesqVolume"), QStringLiteral("..."));
    BitBtn1 = BotaoSeparacao(tabSeparacao, QStringLiteral("BitBtn1"), QString());
    for (QWidget *w : {static_cast<QWidget *>(EdtCdVolume), static_cast<QWidget *>(BtnPesqVolume),
                       static_cast<QWidget *>(BitBtn1)})
        w->hide();

    auto *g = new QGridLayout(tabSeparacao);
    g->setContentsMargins(3, 3, 3, 3);
    g->setVerticalSpacing(3);
    g->addWidget(Rotulo(QStringLiteral("Equipamento"), EdtCdEquipto, tabSeparacao), 0, 0);
    g->addWidget(EdtCdEquipto, 1, 0);
    g->addWidget(Rotulo(QStringLiteral("Lote Separação"), LabeledEdit1, tabSeparacao), 2, 0);
    g->addWidget(LabeledEdit1, 3, 0);
    g->setRowStretch(4, 1);
    setTabOrder(EdtCdEquipto, LabeledEdit1);

    // Leaving either field runs the same cart check, which reads only the cart field.
    AoSairDoCampo(EdtCdEquipto, [this] { EdtCdEquiptoExit(); });
    AoSairDoCampo(LabeledEdit1, [this] { EdtCdEquiptoExit(); });
}

void TFrmSeparacaoEquiptoTransitavelColetor::CriarSeparacao()
{
    TabConferencia = new QWidget(PgcPrincipal);
    TabConferencia->setObjectName(QStringLiteral("TabConferencia"));
    Panel2 = PainelEndereco(TabConferencia, QStringLiteral("Panel2"), 2);
    LblProduto2 = TextoSeparacao(TabConferencia, QStringLiteral("LblProduto2"));
    LblProduto2->setWordWrap(true);
    Label7 = TextoSeparacao(TabConferencia, QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("color: #606060"));
    EdtQtdSolicitada = CampoNomeado(TabConferencia, QStringLiteral("EdtQtdSolicitada"), true);
    EdtQtde = CampoNomeado(TabConferencia, QStringLiteral("EdtQtde"));
    EdtUnid = CampoNomeado(TabConferencia, QStringLiteral("EdtUnid"), true);
    EdtUnid->setEnabled(false);
    for (QLineEdit *e : {EdtQtdSolicitada, EdtQtde})
        e->setAlignment(Qt::AlignRight);
    EdtCodBarra = CampoNomeado(TabConferencia, QStringLiteral("EdtCodBarra"));
    EdtPosicao = CampoNomeado(TabConferencia, QStringLiteral("EdtPosicao"), true);
    EdtPosicao->setAlignment(Qt::AlignCenter);
    EdtPosicao->setMaximumWidth(48);
    EdtCdCaixa = CampoNomeado(TabConferencia, QStringLiteral("EdtCdCaixa"), true);
    EdtCdCaixa->hide();
    LblF3 = TextoSeparacao(TabConferencia, QStringLiteral("LblF3"));
    LblF4 = TextoSeparacao(TabConferencia, QStringLiteral("LblF4"), QStringLiteral("F4 Corte"));
    LblF6 = TextoSeparacao(TabConferencia, QStringLiteral("LblF6"), QStringLiteral("F6 Reiniciar"));
    LblF7 = TextoSeparacao(TabConferencia, QStringLiteral("LblF7"), QStringLiteral("F7 Aj.Lote"));

    // QryVolumeLote feeds the lot grid through DsVolumeLote; LimparTela empties it.
    QryVolumeLote = new TMemTable(this);
    QryVolumeLote->setObjectName(QStringLiteral("QryVolumeLote"));
    DBGrid1 = GradeLotesItem(TabConferencia, QStringLiteral("DBGrid1"));
    DsVolumeLote = new TGridModel(QryVolumeLote, this);
    DsVolumeLote->setColunas({{QStringLiteral("Lote"), QStringLiteral("Lote"), 70},
                              {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), 80},
                              {QStringLiteral("Qtde"), QStringLiteral("Qtde"), 40}});
    DsVolumeLote->vincular(DBGrid1);
    IndSeparacao = new TIndicadorSeparacao(TabConferencia);

    auto *v = new QVBoxLayout(TabConferencia);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);
    v->addWidget(Panel2);
    v->addWidget(LblProduto2);
    QGridLayout *q = GradeQuantidades(TabConferencia, EdtQtdSolicitada, EdtUnid, EdtQtde);
    q->addWidget(Rotulo(QStringLiteral("POS. "), EdtPosicao, TabConferencia), 1, 3, Qt::AlignRight);
    q->addWidget(EdtPosicao, 1, 4);
    v->addLayout(q);
    v->addLayout(LinhaTeclas({LblF3, LblF4, LblF6, LblF7}));
    v->addWidget(Label7);
    v->addStretch(1);
    // The scan field sits just above the lots, the gauge beside them.
    v->addWidget(EdtCodBarra);
    v->addSpacing(2);
    auto *baixo = new QHBoxLayout;
    baixo->setSpacing(2);
    baixo->addWidget(DBGrid1, 1);
    baixo->addWidget(IndSeparacao);
    IndSeparacao->setFixedHeight(62);
    v->addLayout(baixo);
}

void TFrmSeparacaoEquiptoTransitavelColetor::CriarPaineis()
{
    // Both panels belong to the screen: they stay usable while the item
    // page under them is disabled.
    PnlCaixaBeep = PainelSobreposto(this, QStringLiteral("PnlCaixaBeep"));
    auto *titulo = TextoSeparacao(PnlCaixaBeep, QStringLiteral("LblConfirmePosicao"), QStringLiteral("Confirme a Posição"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    LblCaixabeep = PainelEndereco(PnlCaixaBeep, QStringLiteral("LblCaixabeep"), 8);
    LblCaixabeep->setFrameShape(QFrame::NoFrame);
    LblCliente = TextoSeparacao(PnlCaixaBeep, QStringLiteral("LblCliente"), QStringLiteral("..."));
    LblCliente->setWordWrap(true);
    EdtCaixaBeep = CampoNomeado(PnlCaixaBeep, QStringLiteral("EdtCaixaBeep"));
    EdtCaixaBeep->setAlignment(Qt::AlignCenter);
    for (QWidget *w : {static_cast<QWidget *>(titulo), static_cast<QWidget *>(LblCaixabeep),
                       static_cast<QWidget *>(LblCliente), static_cast<QWidget *>(EdtCaixaBeep)})
        PnlCaixaBeep->layout()->addWidget(w);

    const TPainelCorte corte = CriarPainelCorte(this, QStringLiteral("btnOkCorte"), QStringLiteral("btnCancelCorte"));
    PanelF4 = corte.Painel;
    LblCorte = corte.LblCorte;
    btnOkCorte = corte.Sim;
    btnCancelCorte = corte.Nao;
    // Confirming the cut goes through ComErro; cancelling just closes the panel.
    connect(btnOkCorte, &QPushButton::clicked, this, [this] { ComErro([this] { ConfirmarCorte(); }); });
    connect(btnCancelCorte, &QPushButton::clicked, this, [this] { FecharCorte(); });
}

void TFrmSeparacaoEquiptoTransitavelColetor::MostrarPagina(QWidget *pagina)
{
    MostrarSoPagina(PgcPrincipal, pagina);
}

TFrmAjusteLoteConfColetor *TFrmSeparacaoEquiptoTransitavelColetor::AjusteLote() const
{
    return FrmAjusteLote.Janela();
}

void TFrmSeparacaoEquiptoTransitavelColetor::LiberarObjetos()
{
    // The timer stops and the lot is dropped before the base class releases its objects.
    tmrProdutividade->stop();
    ObjEquiptoLTSep.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TFrmSeparacaoEquiptoTransitavelColetor::closeEvent(QCloseEvent *evento)
{
    // While the item page is showing, the screen refuses to close. Otherwise the adjust-lot window
    // is destroyed before the base close.
    if (PgcPrincipal->currentWidget() == TabConferencia) {
        evento->ignore();
        MostrarErro(QStringLiteral("Efetue o LogOut da Caixa."));
        return;
    }
    FrmAjusteLote.Destruir();
    TfrmPadraoColetor::closeEvent(evento);
}

bool TFrmSeparacaoEquiptoTransitavelColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Only key presses are handled here. Item keys go to TeclaDoItem first, Enter in the position
    // confirmation field runs ConfirmarPosicao, and anything else falls to the base class.
    if (tecla->type() != QEvent::KeyPress)
        return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
    if (TeclaDoItem(campo, tecla, EdtCodBarra, EdtQtde))
        return true;
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && campo == EdtCaixaBeep) {
        ComErro([this] { ConfirmarPosicao(); });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// ---------------------------------------------------------------------------
// Opening and closing the lot

void TFrmSeparacaoEquiptoTransitavelColetor::EdtCdEquiptoExit()
{
    const QString texto = EdtCdEquipto->text().trimmed();
    // Ignored while empty or while a lot is open, so leaving the lot field after opening does
    // nothing.
    if (texto.isEmpty() || vAberto)
        return;
    // A code with letters is no cart code: the registration's own message.
    const std::optional<qint64> codigo = LerQuantidade(texto);
    // The code must read as a number from 1 to the int maximum: "12a", "0" or "3000000000" all get
    // MsgInformeEquipto.
    if (!codigo || *codigo < 1 || *codigo > std::numeric_limits<int>::max())
        RecusarCampo(EdtCdEquipto, MsgInformeEquipto);
    auto equipto = TEquiptoTransit::Pesquisar(static_cast<int>(*codigo), QString());
    // The lot is looked up by the cart code the cart record returns.
    auto lote = TEquiptoLoteSeparacao::Pesquisar(0, equipto->CdEquipto(), 0, 0);
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    // A lot being picked is accepted for its own picker or when it has no user. Finished and
    // cancelled lots are refused, and any other status, such as Montado, passes.
    switch (lote->Status()) {
    case TEquiptoLoteSeparacao::EmSeparacao:
        if (lote->CdUsuario() != 0 && lote->CdUsuario() != usuario)
            throw EColetor(TEquiptoLoteSeparacao::MsgOutroUsuario);
        break;
    case TEquiptoLoteSeparacao::Finalizado:
        throw EColetor(QStringLiteral("Lote para Separação já finalizado."));
    case TEquiptoLoteSeparacao::Cancelado:
        throw EColetor(QStringLiteral("Lote para Separação cancelado."));
    default:
        break;
    }
    ObjEquiptoLTSep = std::move(lote);
    // The lot is kept for AbrirLote, which AbrirDepois runs later; LimparTela is its second
    // callback.
    AbrirDepois(this, [this] { AbrirLote(); }, [this] { LimparTela(); });
}

void TFrmSeparacaoEquiptoTransitavelColetor::AbrirLote()
{
    if (!ObjEquiptoLTSep || vAberto)
        return;
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    // Computed before the claim and re-read, which replace the object: only a Montado lot with no
    // address yet counts as new.
    const bool novo = ObjEquiptoLTSep->Status() == TEquiptoLoteSeparacao::Montado && ObjEquiptoLTSep->CdEndereco() == 0;
    // The claim: a lot taken meanwhile by another picker is refused here.
    CdsItensVolume->carregar(TEquiptoLoteSeparacao::GetSeparacaoEquipto(ObjEquiptoLTSep->IdLoteSeparacao(), usuario));
    // Read again once claimed: the assembly screen may have changed its
    // volumes until then, never after.
    ObjEquiptoLTSep = TEquiptoLoteSeparacao::Pesquisar(ObjEquiptoLTSep->IdLoteSeparacao(), 0, 0, 0);
    TEquiptoLoteSeparacao &lote = *ObjEquiptoLTSep;
    // Status and user are set on the in-memory copy only.
    lote.setStatus(TEquiptoLoteSeparacao::EmSeparacao);
    lote.setCdUsuario(usuario);
    const QString titulo = QStringLiteral("Separando  Lote: ") + QString::number(lote.IdLoteSeparacao());
    PgcPrincipal->setTabText(0, titulo);
    PgcPrincipal->setTabText(1, titulo);
    vItensSeparado = 0;
    // Every volume of the cart goes into picking. A resumed lot only catches
    // up on a volume an interrupted opening left behind.
    using S = TSaidaVolumeStatus;
    // IniciarHistorico comes first because MudarStatusVolumes records into vgHistorico. A new lot
    // moves volumes from Impresso or EmSeparacao; a resumed one moves them only from Impresso.
    IniciarHistorico();
    EmTransacaoPropria([&] {
        MudarStatusVolumes(S::EmSeparacao,
                           novo ? QList<int>{S::Impresso, S::EmSeparacao} : QList<int>{S::Impresso});
    });
    // The lot is marked open only after the status change returns. The cart and lot fields lock so
    // that a new scan cannot open another lot.
    vAberto = true;
    EdtCdEquipto->setEnabled(false);
    LabeledEdit1->setEnabled(false);
    MostrarPagina(TabConferencia);
    vgTempo = 0;
    IndSeparacao->setPosicao(0);
    tmrProdutividade->start();
    // Resuming: the first item, in aisle order, nobody picked yet.
    if (!IrParaPendente()) {
        // With nothing left to pick, the lot is finished at once.
        FecharLote(usuario, TEquiptoLoteSeparacao::Finalizado);
        return;
    }
    MostrarItem();
}

void TFrmSeparacaoEquiptoTransitavelColetor::FecharLote(int pCdUsuario, int pStatus)
{
    TEquiptoLoteSeparacao &lote = *ObjEquiptoLTSep;
    // Any status other than Finalizado just closes the lot with that status and clears the screen.
    if (pStatus != TEquiptoLoteSeparacao::Finalizado) {
        lote.CloseLoteSeperacao(pCdUsuario, pStatus);
        LimparTela();
        return;
    }
    // The productivity timer stops before finishing, whatever the outcome.
    tmrProdutividade->stop();
    IniciarHistorico();
    const int id = lote.IdLoteSeparacao();
    QStringList novos;
    bool gerando = false;
    try {
        // The cuts' extra volumes are made with the finish: a failure leaves
        // the lot open, and scanning the cart again tries once more.
        novos = EmTransacaoPropria([&] {
            // gerando separates two kinds of failure. A failure while finishing or changing
            // statuses is rethrown as it is, and one while creating extra volumes is logged and
            // replaced by a retry message. The flag is reset at the start of the transaction.
            gerando = false;
            const QList<qint64> comCorte = lote.FinalizarLote(pCdUsuario);
            MudarStatusVolumes(TSaidaVolumeStatus::Conferido, {TSaidaVolumeStatus::EmSeparacao});
            gerando = true;
            return CriarVolumesExtrasDoFim(comCorte);
        });
    } catch (const EColetor &e) {
        // Every item is picked: scanning the cart again finishes the lot.
        LimparTela();
        if (!gerando)
            throw;
        // Carriage returns in the message become spaces so the log entry stays on one line.
        RegistrarLogTela(QStringLiteral("Volume Extra não gerado, lote %1 não finalizado: %2")
                             .arg(QString::number(id),
                                  QString(e.mensagem()).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        throw EColetor(QStringLiteral("Ocorreu um erro na geração do Volume Extra\rO lote não foi finalizado. "
                                      "Bipe o Equipamento para tentar novamente."));
    } catch (...) {
        LimparTela();
        throw;
    }
    // One message per created extra volume, then the completion message, then the cart prompt.
    for (const QString &novo : novos)
        TMensagens::atual().mostrar(windowTitle(), QStringLiteral("Vol.Extra: ") + novo + QStringLiteral("\rImprimir Etiqueta..."),
                                    TIcone::Informacao, TBotoes::Ok);
    TMensagens::atual().mostrar(windowTitle(), QStringLiteral("Separação/Conferência Concluída."), TIcone::Informacao,
                                TBotoes::Ok);
    LimparTela();
}

void TFrmSeparacaoEquiptoTransitavelColetor::MudarStatusVolumes(int pPara, const QList<int> &pDe)
{
    // All the cart's volumes in one go; one in another status (cancelled
    // meanwhile) is left alone.
    QList<qint64> volumes;
    for (const TCxaVol &r : ObjEquiptoLTSep->ListaCxaVol())
        volumes.append(r.CdVolume);
    // pDe lists the statuses a volume may be in to be changed; FecharLote, for example, passes
    // only EmSeparacao.
    TSaidaVolume::AlterarStatus(volumes, pPara, *vgHistorico, pDe, true);
}

// Stops the timer, hides both panels and clears every field, table and flag, dropping the lot
// object. The item page is re-enabled and the selection page is shown.
void TFrmSeparacaoEquiptoTransitavelColetor::LimparTela()
{
    tmrProdutividade->stop();
    PnlCaixaBeep->hide();
    PanelF4->hide();
    TabConferencia->setEnabled(true);
    for (QLineEdit *e : {EdtCdEquipto, LabeledEdit1, EdtQtdSolicitada, EdtUnid, EdtCodBarra, EdtPosicao, EdtCdCaixa,
                         EdtCaixaBeep})
        e->clear();
    for (QLabel *l : {Panel2, LblProduto2, Label7, LblCaixabeep})
        l->clear();
    LblCliente->setText(QStringLiteral("..."));
    EdtQtde->setText(QStringLiteral("0"));
    EdtQtde->setReadOnly(true);
    EdtQtde->setEnabled(false);
    EdtCdEquipto->setEnabled(true);
    LabeledEdit1->setEnabled(true);
    vAberto = false;
    vF3Press = false;
    vCorteProduto = 0;
    CdsItensVolume->limpar();
    QryVolumeLote->limpar();
    ObjEquiptoLTSep.reset();
    PgcPrincipal->setTabText(0, QStringLiteral("Seleção do Equiptamento"));
    PgcPrincipal->setTabText(1, QStringLiteral("Separação"));
    MostrarPagina(tabSeparacao);
    // Focus goes to the cart field when it is visible, or while the screen itself is not shown.
    if (EdtCdEquipto->isVisible() || !isVisible())
        EdtCdEquipto->setFocus(Qt::OtherFocusReason);
    // The adjust-lot window is closed last, after the screen is reset.
    FrmAjusteLote.Fechar();
}
