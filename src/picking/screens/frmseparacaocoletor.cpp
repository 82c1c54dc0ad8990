/*
 * Runs the picking screen of a handheld collector. The picker enters a box and a volume, the
 * volume is opened against a separation binding, and the item list is walked on the conference
 * tab; when the list runs out, or the volume has left picking, the binding is stored and the
 * screen is reset. Control flows from EdtCdCaixaExit, which may resume a half-picked box, through
 * EdtCdVolumeExit, which checks the volume, to AbrirVolume, which stores the binding and loads the
 * list, and finally to FecharCaixa. vAberto, ObjSaidaVolume, ObjSeparacaoCaixa and CdsItensVolume
 * are the state these steps share, and LimparTela returns all of it to empty.
 */
#include "frmseparacaocoletor.h"

#include "frmajustelotecoletor.h"

#include "caixa.h"
#include "campos.h"
#include "cliente.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "parametro.h"
#include "mensagens.h"
#include "saida.h"
#include "saidavolume.h"
#include "separacao.h"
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

// The message is shown with an OK button only, and its answer is ignored.
void TFrmSeparacaoColetor::Informar(const QString &titulo, const QString &texto)
{
    TMensagens::atual().mostrar(titulo, texto, TIcone::Informacao, TBotoes::Ok);
}

// Returns true only for the answer Sim; every other answer counts as no.
bool TFrmSeparacaoColetor::Confirmar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes)
{
    return TMensagens::atual().mostrar(titulo, texto, icone, botoes) == TResposta::Sim;
}

TFrmSeparacaoColetor::TFrmSeparacaoColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmSeparacaoColetor"));
    setWindowTitle(QStringLiteral("Separação"));

    // The tabs are added in this order because later code refers to them by index: 0 is
    // separation, 1 is conference and 2 is authorization, as LimparTela and AbrirVolume assume
    // when renaming them.
    PgcPrincipal = AbasSeparacao(this);
    CriarSeparacao();
    CriarConferencia();
    CriarAutorizacao();
    PgcPrincipal->addTab(tabSeparacao, QStringLiteral("Iniciar Separação"));
    PgcPrincipal->addTab(TabConferencia, QStringLiteral("Conferência"));
    PgcPrincipal->addTab(TabAutorizacao, QStringLiteral("Autorização"));

    CdsItensVolume = new TMemTable(this);
    CdsItensVolume->setObjectName(QStringLiteral("CdsItensVolume"));
    // Blinks PnlBeep by flipping its visibility every 500 ms. eventFilter starts it when the
    // barcode field gains focus; GravarFechamento, LimparTela and LiberarObjetos stop it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { PnlBeep->setVisible(!PnlBeep->isVisible()); });

    // A parameter the site never created counts as switched off.
    const auto parametro = &TParametro::PegarParametroOpcional;
    // The parameters are read once, when the screen is built. A switch is on only when its text is
    // exactly "1". vSkuMinBeep is trimmed and converted, so unreadable text gives 0.
    vParamConf = parametro(QStringLiteral("Ativar Conferência Automática")) == QLatin1String("1");
    vParamBeep = parametro(QStringLiteral("Forçar Beepagem de Produto Individual")) == QLatin1String("1");
    vParamCorte = parametro(QStringLiteral("Liberar Corte na Separação")) == QLatin1String("1");
    vSkuMinBeep = parametro(QStringLiteral("SKU mínimo para Beep Individual")).trimmed().toInt();
    vParamLoteSNGPC = parametro(QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda")) == QLatin1String("1");
    vMascaraPicking = parametro(QStringLiteral("endMascaraPicking"));
    LblF3->setText(vParamBeep ? QStringLiteral("F3 Qtde") : QStringLiteral("F3 Qtde Separada"));
    // The F4, F6, F7 and F9 hints appear only with automatic conference on.
    for (QLabel *l : {LblF4, LblF6, LblF7, LblF9})
        l->setVisible(vParamConf);

    // LimparTela must run after all three Criar calls, because it clears and hides widgets from
    // every tab, PanelF4 among them.
    Limpar();
    LimparTela();
    DefinirAtalhos({aFechar});
}

TFrmSeparacaoColetor::~TFrmSeparacaoColetor() = default;

void TFrmSeparacaoColetor::CriarSeparacao()
{
    tabSeparacao = new QWidget(PgcPrincipal);
    tabSeparacao->setObjectName(QStringLiteral("tabSeparacao"));
    EdtCdCaixa = CampoNomeado(tabSeparacao, QStringLiteral("EdtCdCaixa"));
    btnPesqCaixa = BotaoSeparacao(tabSeparacao, QStringLiteral("btnPesqCaixa"), QStringLiteral("..."));
    EdtCdVolume = CampoNomeado(tabSeparacao, QStringLiteral("EdtCdVolume"));
    BtnPesqVolume = BotaoSeparacao(tabSeparacao, QStringLiteral("BtnPesqVolume"), QStringLiteral("..."));
    // With no focus, the search buttons stay out of the focus chain, so moving through fields
    // skips them.
    for (QPushButton *b : {btnPesqCaixa, BtnPesqVolume}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(24);
    }
    EdtEndereco = CampoNomeado(tabSeparacao, QStringLiteral("EdtEndereco"));
    EdtEndereco->setAlignment(Qt::AlignCenter);
    Maiusculas(EdtEndereco);
    LblCliente = TextoSeparacao(tabSeparacao, QStringLiteral("LblCliente"));
    LblProduto = TextoSeparacao(tabSeparacao, QStringLiteral("LblProduto"));
    LblProduto->setWordWrap(true);
    Panel1 = PainelEndereco(tabSeparacao, QStringLiteral("Panel1"), 4);

    auto *g = new QGridLayout(tabSeparacao);
    g->setContentsMargins(3, 3, 3, 3);
    g->setVerticalSpacing(3);
    g->addWidget(Rotulo(QStringLiteral("Caixa"), EdtCdCaixa, tabSeparacao), 0, 0);
    g->addWidget(EdtCdCaixa, 0, 1);
    g->addWidget(btnPesqCaixa, 0, 2);
    g->addWidget(Rotulo(QStringLiteral("Volume"), EdtCdVolume, tabSeparacao), 1, 0);
    g->addWidget(EdtCdVolume, 1, 1);
    g->addWidget(BtnPesqVolume, 1, 2);
    g->addWidget(EdtEndereco, 2, 0, 1, 3);
    g->addWidget(LblCliente, 3, 0, 1, 3);
    g->addWidget(LblProduto, 4, 0, 1, 3);
    g->addWidget(Panel1, 5, 0, 1, 3);
    g->setRowStretch(6, 1);

    // Leaving the box field, or the volume field, runs the check for that field.
    AoSairDoCampo(EdtCdCaixa, [this] { EdtCdCaixaExit(); });
    AoSairDoCampo(EdtCdVolume, [this] { EdtCdVolumeExit(); });
    // Lets eventFilter send focus back to the box field when the volume field is entered with no
    // box.
    EdtCdVolume->installEventFilter(this);
}

void TFrmSeparacaoColetor::CriarConferencia()
{
    TabConferencia = new QWidget(PgcPrincipal);
    TabConferencia->setObjectName(QStringLiteral("TabConferencia"));
    Panel2 = PainelEndereco(TabConferencia, QStringLiteral("Panel2"), 2);
    LblProduto2 = TextoSeparacao(TabConferencia, QStringLiteral("LblProduto2"));
    LblProduto2->setWordWrap(true);
    EdtQtdSolicitada = CampoNomeado(TabConferencia, QStringLiteral("EdtQtdSolicitada"), true);
    EdtQtde = CampoNomeado(TabConferencia, QStringLiteral("EdtQtde"));
    EdtQtde->setReadOnly(true);
    EdtUnid = CampoNomeado(TabConferencia, QStringLiteral("EdtUnid"), true);
    EdtCodBarra = CampoNomeado(TabConferencia, QStringLiteral("EdtCodBarra"));
    EdtLote = CampoNomeado(TabConferencia, QStringLiteral("EdtLote"));
    EdtQtdLote = CampoNomeado(TabConferencia, QStringLiteral("EdtQtdLote"));
    // Stays hidden until needed; Escape in it clears and hides it again and returns focus to the
    // lot field.
    EdtQtdLote->hide();
    EdtQtdLote->setMinimumWidth(30);
    PnlBeep = TextoSeparacao(TabConferencia, QStringLiteral("PnlBeep"), QStringLiteral("Beep o Produto"));
    PnlBeep->setAlignment(Qt::AlignCenter);
    PnlBeep->setStyleSheet(QStringLiteral("background: #ffff80; color: #c00000; font-weight: bold"));
    LblF3 = TextoSeparacao(TabConferencia, QStringLiteral("LblF3"));
    LblF4 = TextoSeparacao(TabConferencia, QStringLiteral("LblF4"), QStringLiteral("F4 Corte"));
    LblF6 = TextoSeparacao(TabConferencia, QStringLiteral("LblF6"), QStringLiteral("F6 Reiniciar"));
    LblF7 = TextoSeparacao(TabConferencia, QStringLiteral("LblF7"), QStringLiteral("F7 Aj.Lote"));
    LblF9 = TextoSeparacao(TabConferencia, QStringLiteral("LblF9"), QStringLiteral("F9 V.Extra"));
    LblLote = TextoSeparacao(TabConferencia, QStringLiteral("LblLote"));
    LblVencimento = TextoSeparacao(TabConferencia, QStringLiteral("LblVencimento"));
    LblSolLote = TextoSeparacao(TabConferencia, QStringLiteral("LblSolLote"));
    LblApanheLote = TextoSeparacao(TabConferencia, QStringLiteral("LblApanheLote"));
    LblCorteLote = TextoSeparacao(TabConferencia, QStringLiteral("LblCorteLote"));

    CdsVolumeLote = new TMemTable(this);
    CdsVolumeLote->setObjectName(QStringLiteral("CdsVolumeLote"));
    DbgVolumeLote = GradeLotesItem(TabConferencia, QStringLiteral("DbgVolumeLote"));
    DsVolumeLote = new TGridModel(CdsVolumeLote, this);
    // Each entry gives the field, the heading and the width of one column of the volume's lot
    // grid.
    DsVolumeLote->setColunas({{QStringLiteral("Lote"), QStringLiteral("Lote"), 70},
                              {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), 62},
                              {QStringLiteral("Qtde"), QStringLiteral("Qtde"), 36},
                              {QStringLiteral("QtdSep"), QStringLiteral("Qt.Sep."), 40},
                              {QStringLiteral("QtdCorte"), QStringLiteral("Corte"), 36}});
    DsVolumeLote->vincular(DbgVolumeLote);

    auto *v = new QVBoxLayout(TabConferencia);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);
    v->addWidget(Panel2);
    v->addWidget(LblProduto2);
    QGridLayout *q = GradeQuantidades(TabConferencia, EdtQtdSolicitada, EdtUnid, EdtQtde);
    q->addWidget(EdtQtdLote, 1, 3);
    q->addWidget(Rotulo(QStringLiteral("Produto"), EdtCodBarra, TabConferencia), 2, 0);
    q->addWidget(EdtCodBarra, 2, 1, 1, 3);
    q->addWidget(Rotulo(QStringLiteral("Lote"), EdtLote, TabConferencia), 3, 0);
    q->addWidget(EdtLote, 3, 1, 1, 3);
    v->addLayout(q);
    v->addWidget(PnlBeep);
    auto *lote = new QGridLayout;
    lote->setSpacing(1);
    lote->addWidget(LblLote, 0, 0);
    lote->addWidget(LblVencimento, 0, 1, 1, 2);
    lote->addWidget(LblSolLote, 1, 0);
    lote->addWidget(LblApanheLote, 1, 1);
    lote->addWidget(LblCorteLote, 1, 2);
    v->addLayout(lote);
    v->addLayout(LinhaTeclas({LblF3, LblF4, LblF6, LblF7, LblF9}));
    v->addStretch(1);
    v->addWidget(DbgVolumeLote);

    // The cut panel and its label are children of the form, not of a tab. OK runs ConfirmarCorte
    // inside ComErro, so its errors are shown; Cancel calls NegarCorte directly.
    LblCorteLoteF4 = TextoSeparacao(this, QStringLiteral("LblCorteLoteF4"));
    const TPainelCorte corte = CriarPainelCorte(this, QStringLiteral("btnOk"), QStringLiteral("btnCancelar"), {LblCorteLoteF4});
    PanelF4 = corte.Painel;
    LblCorte = corte.LblCorte;
    btnOk = corte.Sim;
    btnCancelar = corte.Nao;
    connect(btnOk, &QPushButton::clicked, this, [this] { ComErro([this] { ConfirmarCorte(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { NegarCorte(); });

    // These three fields get focus checks in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(EdtCodBarra), static_cast<QWidget *>(EdtQtde),
                       static_cast<QWidget *>(EdtQtdSolicitada)})
        w->installEventFilter(this);
}

void TFrmSeparacaoColetor::CriarAutorizacao()
{
    TabAutorizacao = new QWidget(PgcPrincipal);
    TabAutorizacao->setObjectName(QStringLiteral("TabAutorizacao"));
    edtCdUsuarioAut = CampoNomeado(TabAutorizacao, QStringLiteral("edtCdUsuarioAut"));
    // Only digits are accepted as the authorizing user's code, and the password is masked.
    FiltrarDigitos(edtCdUsuarioAut);
    edtSenhaAut = CampoNomeado(TabAutorizacao, QStringLiteral("edtSenhaAut"));
    edtSenhaAut->setEchoMode(QLineEdit::Password);
    BtnAutorizar = BotaoSeparacao(TabAutorizacao, QStringLiteral("BtnAutorizar"), QStringLiteral("Autorizar"));
    BtnCancelAutor = BotaoSeparacao(TabAutorizacao, QStringLiteral("BtnCancelAutor"), QStringLiteral("Cancelar"));
    auto *g = new QGridLayout(TabAutorizacao);
    g->addWidget(Rotulo(QStringLiteral("Código"), edtCdUsuarioAut, TabAutorizacao), 0, 0);
    g->addWidget(edtCdUsuarioAut, 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Senha"), edtSenhaAut, TabAutorizacao), 1, 0);
    g->addWidget(edtSenhaAut, 1, 1);
    g->addWidget(BtnAutorizar, 2, 0);
    g->addWidget(BtnCancelAutor, 2, 1);
    g->setRowStretch(3, 1);
    connect(BtnAutorizar, &QPushButton::clicked, this, [this] { Autorizar(); });
    connect(BtnCancelAutor, &QPushButton::clicked, this, [this] { CancelarAutorizacao(); });
}

void TFrmSeparacaoColetor::MostrarPagina(QWidget *pagina)
{
    MostrarSoPagina(PgcPrincipal, pagina);
}

void TFrmSeparacaoColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
}

// The blink timer is stopped before the volume and binding objects are dropped, and the base class
// releases its own objects last.
void TFrmSeparacaoColetor::LiberarObjetos()
{
    Timer1->stop();
    ObjSaidaVolume.reset();
    ObjSeparacaoCaixa.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TFrmSeparacaoColetor::closeEvent(QCloseEvent *evento)
{
    // While a volume is open, the window refuses to close. The picker must log out of the box
    // first, and focus returns to the barcode field when it is enabled.
    if (vAberto) {
        evento->ignore();
        MostrarErro(QStringLiteral("Efetue o LogOut da Caixa."));
        if (EdtCodBarra->isEnabled())
            EdtCodBarra->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The lot-adjust window is destroyed before the base close runs.
    FrmAjusteLote.Destruir();
    TfrmPadraoColetor::closeEvent(evento);
}

bool TFrmSeparacaoColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only focus-in is inspected, and the event is always passed on to the base filter, so this
    // never consumes it. Focus moves are posted with a zero timer so the focus change already
    // under way finishes first.
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == EdtCdVolume && EdtCdCaixa->text().trimmed().isEmpty()) {
            QTimer::singleShot(0, this, [this] { EdtCdCaixa->setFocus(Qt::OtherFocusReason); });
        } else if (vAberto && (objeto == EdtCodBarra || objeto == EdtQtde || objeto == EdtQtdSolicitada)) {
            if (EdtEndereco->text().trimmed().isEmpty())
                QTimer::singleShot(0, this, [this] { VoltarAoEndereco(); });
            else if (objeto == EdtCodBarra) {
                PnlBeep->show();
                Timer1->start();
            }
        }
    }
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

bool TFrmSeparacaoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Only key presses are handled here, and TeclaDoItem gets the first chance at them.
    if (tecla->type() != QEvent::KeyPress)
        return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
    if (TeclaDoItem(campo, tecla, EdtCodBarra, EdtQtde))
        return true;
    switch (tecla->key()) {
    case Qt::Key_Escape:
        if (campo == EdtQtdLote) {
            EdtQtdLote->clear();
            EdtQtdLote->hide();
            EdtLote->setFocus(Qt::OtherFocusReason);
            return true;
        }
        break;
    // Enter in the lot, lot quantity or address field runs its step inside ComErro. The key is
    // consumed even when the step fails.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (campo == EdtLote) {
            ComErro([this] { EscanearLote(); });
            return true;
        }
        if (campo == EdtQtdLote) {
            ComErro([this] { EdtQtdLoteEnter(); });
            return true;
        }
        if (campo == EdtEndereco) {
            ComErro([this] { EdtEnderecoEnter(); });
            return true;
        }
        break;
    default:
        break;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// ---------------------------------------------------------------------------
// Box and volume

void TFrmSeparacaoColetor::EdtCdCaixaExit()
{
    const QString texto = EdtCdCaixa->text().trimmed();
    // Nothing happens on an empty field or while a volume is open, so leaving the field during a
    // pick changes nothing.
    if (texto.isEmpty() || vAberto)
        return;
    bool ok = false;
    // Text that is not a number becomes 0 and counts as no box. For example, "abc" gives 0: the
    // volume field is unlocked, nothing is looked up and the binding is dropped. A negative number
    // returns before anything changes.
    qint64 caixa = texto.toLongLong(&ok);
    if (!ok)
        caixa = 0;
    if (caixa < 0)
        return;
    EdtCdVolume->setReadOnly(false);
    if (caixa > 0) {
        auto vinculo = TSeparacao::GetCaixaStatus(caixa, QStringLiteral("0"), 0);
        // An existing binding for this box fills in and locks its volume. The binding is kept, and
        // the volume check is posted to run after this exit handler returns.
        if (vinculo->IdSeparacao() != 0) {
            // A box left half-picked goes straight back into its volume.
            EdtCdVolume->setText(QString::number(vinculo->CdVolume()));
            EdtCdVolume->setReadOnly(true);
            ObjSeparacaoCaixa = std::move(vinculo);
            QTimer::singleShot(0, this, [this] { ComErro([this] { EdtCdVolumeExit(); }); });
            return;
        }
        auto registrada = TCaixa::GetCaixa(caixa);
        // A registered box whose status code is 4 is refused, and its field is cleared before the
        // error is raised.
        if (registrada->Codigo() != 0 && registrada->Status().Codigo() == 4) {
            EdtCdCaixa->clear();
            throw EColetor(QStringLiteral("Caixa(") + texto + QStringLiteral(") não pode ser usada!!!"));
        }
    }
    // With no binding to resume, AbrirVolume will create one.
    ObjSeparacaoCaixa.reset();
}

void TFrmSeparacaoColetor::EdtCdVolumeExit()
{
    const QString texto = EdtCdVolume->text().trimmed();
    if (texto.isEmpty() || vAberto)
        return;
    // Each refusal clears and unlocks the volume field, releases a stored binding, drops both
    // objects and throws. Code after a refusing call therefore never runs.
    auto recusar = [&](const QString &mensagem) {
        EdtCdVolume->clear();
        EdtCdVolume->setReadOnly(false);
        if (ObjSeparacaoCaixa && ObjSeparacaoCaixa->IdSeparacao() != 0)
            TSeparacao::LiberarCaixaSeparacao(ObjSeparacaoCaixa->IdSeparacao());
        ObjSeparacaoCaixa.reset();
        ObjSaidaVolume.reset();
        throw EColetor(mensagem);
    };
    try {
        // When the lookup itself fails, only the field is cleared before the error is raised
        // again.
        ObjSaidaVolume = TSaidaVolume::PegarVolume(texto);
    } catch (const EColetor &) {
        EdtCdVolume->clear();
        throw;
    }
    const QString prefixo = QStringLiteral("Caixa utilizada na separação de Volume(") + texto;
    if (ObjSaidaVolume->Numero() == 0)
        recusar(prefixo + QStringLiteral(") não encontrado..."));
    // Only volumes with a status above Processado and at most EmSeparacao can be picked.
    if (ObjSaidaVolume->CodigoStatus() <= TSaidaVolumeStatus::Processado)
        recusar(prefixo + QStringLiteral(") não Processado ou não Inicializado(Etiqueta)..."));
    if (ObjSaidaVolume->CodigoStatus() > TSaidaVolumeStatus::EmSeparacao)
        recusar(prefixo + QStringLiteral(") já separado..."));
    if (ObjSaidaVolume->CaixaFechada()) {
        EdtCdCaixa->clear();
        EdtCdVolume->clear();
        ObjSaidaVolume.reset();
        throw EColetor(QStringLiteral("Caixa Fechada use o módulo Conferência..."));
    }
    bool ok = false;
    qint64 caixa = EdtCdCaixa->text().trimmed().toLongLong(&ok);
    if (!ok)
        caixa = 0;
    // With no binding from the box, a volume already tied to another box is refused, naming that
    // box.
    if (!ObjSeparacaoCaixa) {
        const qint64 outra = TSeparacao::GetVolumeCxa(caixa, ObjSaidaVolume->Codigo());
        if (outra != 0) {
            EdtCdVolume->clear();
            ObjSaidaVolume.reset();
            throw EColetor(QStringLiteral("Volume já vinculado à caixa (%1).").arg(outra));
        }
    }
    QString cliente;
    // With no saida, the client line shows an empty name.
    if (TSaida *saida = ObjSaidaVolume->Saida())
        cliente = saida->Cliente().Nome();
    LblCliente->setText(QStringLiteral("Cliente: ") + cliente);
    // AbrirVolume is handed to AbrirDepois, with LimparTela as its second action.
    AbrirDepois(this, [this] { AbrirVolume(); }, [this] { LimparTela(); });
}

void TFrmSeparacaoColetor::AbrirVolume()
{
    bool ok = false;
    qint64 caixa = EdtCdCaixa->text().trimmed().toLongLong(&ok);
    if (!ok)
        caixa = 0;
    // With no binding yet, a new one is made. When no box was given, an existing box-less binding
    // of this volume is resumed instead.
    if (!ObjSeparacaoCaixa) {
        ObjSeparacaoCaixa = std::make_unique<TSeparacao>();
        if (caixa == 0) {
            auto vinculo = TSeparacao::GetCaixaStatus(0, QStringLiteral("0"), ObjSaidaVolume->Codigo());
            if (vinculo->IdSeparacao() != 0)
                ObjSeparacaoCaixa = std::move(vinculo);
        }
    }
    TSeparacao &s = *ObjSeparacaoCaixa;
    if (s.IdSeparacao() == 0) {
        s.setCdCaixa(caixa);
        s.setCdVolume(ObjSaidaVolume->Codigo());
        s.setStatus(TSeparacao::Iniciada);
    }
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    IniciarHistorico();
    // A stored binding whose address is not 0 is a resumption, and the volume status is left as it
    // is. Otherwise the status moves to EmSeparacao, which is allowed only from Impresso or
    // EmSeparacao.
    const bool novo = s.IdSeparacao() == 0;
    const bool retomar = !novo && s.CdEndereco() != 0;
    // Storing or taking over the binding and changing the status run in one transaction, so a
    // failure leaves neither done.
    EmTransacaoPropria([&] {
        if (novo) {
            s.setCdUsuario(usuario);
            s.setIdSeparacao(0);
            s.setCdCaixa(caixa);
            s.Salvar();
        } else {
            // A box left for later is this picker's from now on: another
            // terminal is refused while he holds it.
            s.Assumir(usuario);
        }
        if (!retomar) {
            using S = TSaidaVolumeStatus;
            ObjSaidaVolume->AlterarStatus(S::EmSeparacao, *vgHistorico, {S::Impresso, S::EmSeparacao});
        }
    });
    if (novo) {
        // Read back as it was stored: a box-less binding's box is its key.
        auto lido = TSeparacao::GetCaixaStatus(caixa != 0 ? caixa : 0, QStringLiteral("0"), ObjSaidaVolume->Codigo());
        if (lido->IdSeparacao() != 0) {
            s.setIdSeparacao(lido->IdSeparacao());
            s.setCdCaixa(lido->CdCaixa());
        }
    }
    EdtCdCaixa->setText(QString::number(s.CdCaixa()));
    // From here on, closeEvent refuses to close and the box and volume fields are locked.
    vAberto = true;
    EdtCdCaixa->setEnabled(false);
    EdtCdVolume->setEnabled(false);
    EdtEndereco->setEnabled(true);
    EdtQtde->setEnabled(true);
    PgcPrincipal->setTabText(0, QStringLiteral("Em Separação"));
    PgcPrincipal->setTabText(1, QStringLiteral("Separando  Cxa.: ") + QString::number(s.CdCaixa())
                                    + QStringLiteral("  Vol: ") + QString::number(ObjSaidaVolume->Numero()));
    MostrarPagina(TabConferencia);
    CarregarLista();
    // A list that is empty, or already fully picked, closes the box at once.
    if (CdsItensVolume->eof() || CdsItensVolume->isEmpty()) {
        FecharCaixa();
        return;
    }
    // DefinirModos reads the current row, so it must come after CarregarLista has moved to the
    // first unpicked line.
    DefinirModos();
    MostrarItem();
}

void TFrmSeparacaoColetor::CarregarLista()
{
    CdsItensVolume->carregar(
        TSaidaVolume::GetSeparacaoVolumePrd(ObjSaidaVolume->Codigo(), true, vParamConf && vParamLoteSNGPC));
    CdsItensVolume->first();
    // Resuming: the first line (address, then product) nobody picked yet.
    while (!CdsItensVolume->eof() && CdsItensVolume->asInteger(u"ItemSeparado") != 0)
        CdsItensVolume->next();
}

void TFrmSeparacaoColetor::DefinirModos()
{
    // Conference is active only when the switch is on and the current row's SeparacaoConf is not
    // 0.
    vAtivaConferencia = vParamConf && CdsItensVolume->asInteger(u"SeparacaoConf") != 0;
    vForcarBeep = vParamBeep;
}

void TFrmSeparacaoColetor::FecharCaixa(bool pEmSeparacao)
{
    // Needs ObjSeparacaoCaixa to be set. On an EColetor, the screen is reset only when this
    // terminal no longer holds the binding, and the error is always raised again.
    try {
        GravarFechamento(pEmSeparacao);
    } catch (const EColetor &) {
        // Restarted, or taken by another terminal: nothing is left to keep
        // open.
        if (!ObjSeparacaoCaixa->EmPosse())
            LimparTela();
        throw;
    }
}

void TFrmSeparacaoColetor::GravarFechamento(bool pEmSeparacao)
{
    Timer1->stop();
    PnlBeep->hide();
    TSeparacao &s = *ObjSeparacaoCaixa;
    // With pEmSeparacao the status is taken as EmSeparacao without reading it; otherwise it is
    // read from the stored volume.
    const int status = pEmSeparacao ? TSaidaVolumeStatus::EmSeparacao
                                    : TSaidaVolume::GetVolumeStatus(ObjSaidaVolume->Codigo())->Codigo();
    const bool esgotada = CdsItensVolume->isEmpty() || CdsItensVolume->eof();
    bool finalizada = false;
    QString novoVolume;
    // For a volume still in picking, the address field is cleared and the user released. The last
    // address is kept when one was reached, and the binding is finished only when the list is
    // exhausted.
    if (status == TSaidaVolumeStatus::EmSeparacao) {
        EdtEndereco->clear();
        s.setCdUsuario(0);
        if (!LastAddress.isEmpty())
            s.setCdEndereco(vUltimoCdEndereco);
        finalizada = esgotada;
        s.setStatus(finalizada ? TSeparacao::Finalizada : TSeparacao::Iniciada);
        // The cuts go to an extra volume in the same transaction as the
        // finish: when it fails nothing is finished, the picker is told, and
        // scanning the box again asks once more.
        const bool extra = finalizada && vAtivaConferencia
                           && CdsItensVolume->contar([](const TMemRow &l) { return l.asInteger(u"QtCorte") > 0; }) > 0
                           && TMensagens::atual().mostrar(QStringLiteral("Volume com pendência..."),
                                                          QStringLiteral("Deseja Gerar Volume Extra?"), TIcone::Pergunta,
                                                          TBotoes::SimNaoPadraoSim)
                                  == TResposta::Sim;
        if (finalizada)
            IniciarHistorico();
        using S = TSaidaVolumeStatus;
        // gerando is reset at the start of the transaction body, so it is true only when
        // CriarVolumeExtraColetor was reached. Any other failure is raised again unchanged.
        bool gerando = false;
        try {
            novoVolume = EmTransacaoPropria([&] {
                gerando = false;
                s.Salvar();
                if (!finalizada)
                    return QString();
                ObjSaidaVolume->AlterarStatus(vAtivaConferencia ? S::Conferido : S::Separado, *vgHistorico, {S::EmSeparacao});
                if (!extra)
                    return QString();
                gerando = true;
                return ObjSaidaVolume->CriarVolumeExtraColetor(*vgHistorico);
            });
        } catch (const EColetor &e) {
            if (!gerando)
                throw;
            // Puts the in-memory binding back to Iniciada, matching a transaction that stored
            // nothing.
            s.setStatus(TSeparacao::Iniciada);
            // The next scan is the box.
            EdtCodBarra->clear();
            throw EColetor(QStringLiteral("Volume Extra não gerado: ") + e.mensagem()
                           + QStringLiteral("\rO volume não foi finalizado. Bipe a caixa para tentar novamente."));
        }
    } else {
        // The volume has left picking: the binding is finished with address -1 and no user, and no
        // message is shown.
        s.setCdEndereco(-1);
        s.setCdUsuario(0);
        s.setStatus(TSeparacao::Finalizada);
        s.Salvar();
    }
    // The messages appear only when the volume was finished here; the new volume's number is shown
    // first when one was made.
    if (finalizada) {
        if (vAtivaConferencia) {
            if (!novoVolume.isEmpty())
                Informar(QStringLiteral("Volume Extra"), QStringLiteral("Novo Volume: ") + novoVolume);
            Informar(QStringLiteral("Separação/Conferência"), QStringLiteral("Processo Finalizado."));
        } else {
            Informar(QStringLiteral("Separação"), QStringLiteral("Processo Concluído."));
        }
    }
    // The screen is reset after every completed closing.
    LimparTela();
}

void TFrmSeparacaoColetor::LimparTela()
{
    Timer1->stop();
    // Runs both from the constructor and after each volume. Every field, label, flag, list and
    // object goes back to empty, the tabs get their idle titles, and focus returns to the box
    // field.
    for (QLineEdit *e : {EdtCdCaixa, EdtCdVolume, EdtEndereco, EdtQtdSolicitada, EdtUnid, EdtCodBarra, EdtLote, EdtQtdLote,
                         edtCdUsuarioAut, edtSenhaAut})
        e->clear();
    for (QLabel *l : {LblCliente, LblProduto, Panel1, Panel2, LblProduto2, LblLote, LblVencimento, LblSolLote,
                      LblApanheLote, LblCorteLote})
        l->clear();
    EdtQtde->setText(QStringLiteral("0"));
    EdtQtde->setReadOnly(true);
    EdtCdCaixa->setEnabled(true);
    EdtCdVolume->setEnabled(true);
    EdtCdVolume->setReadOnly(false);
    EdtEndereco->setEnabled(false);
    EdtQtde->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(EdtQtde), static_cast<QWidget *>(EdtQtdSolicitada),
                       static_cast<QWidget *>(EdtUnid), static_cast<QWidget *>(EdtQtdLote), static_cast<QWidget *>(PnlBeep),
                       static_cast<QWidget *>(PanelF4)})
        w->hide();
    TabConferencia->setEnabled(true);
    LastAddress.clear();
    vAberto = false;
    vAtivaConferencia = vForcarBeep = vBeepLote = vF3Press = F3Autor = false;
    vCorteProduto = 0;
    CdsItensVolume->limpar();
    CdsVolumeLote->limpar();
    ObjSaidaVolume.reset();
    ObjSeparacaoCaixa.reset();
    PgcPrincipal->setTabText(0, QStringLiteral("Separação"));
    PgcPrincipal->setTabText(1, QStringLiteral("Conferência"));
    PgcPrincipal->setTabText(2, QStringLiteral("Autorização"));
    MostrarPagina(tabSeparacao);
    EdtCdCaixa->setFocus(Qt::OtherFocusReason);
    // The lot-adjust window is closed without storing, because its lots belong to the volume just
    // left.
    FrmAjusteLote.Fechar();
}
