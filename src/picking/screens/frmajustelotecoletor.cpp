/*
 * Runs a separate window where the operator redistributes a volume's units of one product over
 * lots. Abrir fills the header and calls AtualizarLotes, which loads the product's lots into
 * CdsLotes for the combo and the volume's lots into CdsVolumeLotes for the grid. Inserir adds or
 * updates a grid line, the Excluir column deletes one, and Gravar saves them all with a history
 * entry. The window refuses to close until Gravar, Fechar or a confirmed cancel sets vPermClose,
 * and an accepted close calls AoFechar. TJanelaAjusteLote builds the window once per holder and
 * reuses it for each opening.
 */
#include "frmajustelotecoletor.h"

#include "campos.h"
#include "erros.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "historico.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "saidavolume.h"
#include "saidavolumeseparacao.h"
#include "transacao.h"
#include "usuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Titulo = QStringLiteral("Ajuste/Substituição de Lotes ");

// The "Excluir" cells: the delete icon, centred, one pixel below the top.
class TDelegadoExcluir : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Passes an empty index so the base paints the cell's background and selection without any
    // text; the icon is then drawn on top.
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::paint(p, opcao, QModelIndex());
        const QIcon icone = QApplication::style()->standardIcon(QStyle::SP_DialogDiscardButton);
        // At most 14 pixels square: a row of 18 gives 14 and a row of 12 gives 10; in a cell 24
        // wide, the icon starts 5 pixels in.
        const int lado = std::min(14, opcao.rect.height() - 2);
        const QRect r(opcao.rect.left() + (opcao.rect.width() - lado) / 2, opcao.rect.top() + 1, lado, lado);
        icone.paint(p, r);
        Q_UNUSED(indice);
    }
};

bool Confirmar(const QString &texto)
{
    // Unlike the delete and cancel questions, this one uses TBotoes::SimNaoPadraoSim.
    return TMensagens::atual().mostrar(Titulo, texto, TIcone::Pergunta, TBotoes::SimNaoPadraoSim) == TResposta::Sim;
}

} // namespace

TFrmAjusteLoteConfColetor::TFrmAjusteLoteConfColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmAjusteLoteConfColetor"));
    setWindowTitle(Titulo);
    // The Window flag makes it a top-level window of its own while parent still owns it, and it
    // doesn't block the screen behind it.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::NonModal);
    resize(273, 260);

    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("Panel1"));
    EdtCdProduto = CampoNomeado(cabecalho, QStringLiteral("EdtCdProduto"), true);
    LblProduto = new QLabel(QStringLiteral("..."), cabecalho);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    EdtEmbalagem = CampoNomeado(cabecalho, QStringLiteral("EdtEmbalagem"), true);
    EdtQtdeProd = CampoNomeado(cabecalho, QStringLiteral("EdtQtdeProd"), true);
    for (QLineEdit *e : {EdtCdProduto, EdtEmbalagem, EdtQtdeProd})
        e->setMinimumWidth(30);
    auto *gc = new QGridLayout(cabecalho);
    gc->setContentsMargins(0, 0, 0, 0);
    gc->setVerticalSpacing(1);
    gc->addWidget(Rotulo(QStringLiteral("Produto"), EdtCdProduto, cabecalho), 0, 0);
    gc->addWidget(Rotulo(QStringLiteral("Embalagem"), EdtEmbalagem, cabecalho), 0, 1);
    gc->addWidget(Rotulo(QStringLiteral("Quantidade"), EdtQtdeProd, cabecalho), 0, 2);
    gc->addWidget(EdtCdProduto, 1, 0);
    gc->addWidget(EdtEmbalagem, 1, 1);
    gc->addWidget(EdtQtdeProd, 1, 2);
    gc->addWidget(LblProduto, 2, 0, 1, 3);
    // A new product empties what described the previous one.
    connect(EdtCdProduto, &QLineEdit::textChanged, this, [this] {
        LblProduto->setText(QStringLiteral("..."));
        EdtEmbalagem->clear();
        EdtQtdeProd->clear();
    });

    CbLote = new QComboBox(this);
    CbLote->setObjectName(QStringLiteral("CbLote"));
    EdtVencimento = CampoNomeado(this, QStringLiteral("EdtVencimento"), true);
    EdtQtdeLote = CampoNomeado(this, QStringLiteral("EdtQtdeLote"), false);
    btnInserir = new QPushButton(QStringLiteral("+"), this);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setToolTip(QStringLiteral("Inserir"));
    btnInserir->setFixedWidth(26);
    // Clicking + leaves the focus in the field the operator was typing in.
    btnInserir->setFocusPolicy(Qt::NoFocus);
    chkLoteZerado = new QCheckBox(QStringLiteral("Exbir Lote sem estoque"), this);
    chkLoteZerado->setObjectName(QStringLiteral("chkLoteZerado"));
    chkLoteZerado->setFocusPolicy(Qt::NoFocus);
    auto *gl = new QGridLayout;
    gl->setVerticalSpacing(1);
    gl->setHorizontalSpacing(2);
    gl->addWidget(Rotulo(QStringLiteral("Lote"), CbLote, this), 0, 0);
    gl->addWidget(Rotulo(QStringLiteral("Vencimento"), EdtVencimento, this), 0, 1);
    gl->addWidget(Rotulo(QStringLiteral("Qtde"), EdtQtdeLote, this), 0, 2);
    gl->addWidget(CbLote, 1, 0);
    gl->addWidget(EdtVencimento, 1, 1);
    gl->addWidget(EdtQtdeLote, 1, 2);
    gl->addWidget(btnInserir, 1, 3);
    // The lot, date and quantity columns share the width 3:2:1.
    gl->setColumnStretch(0, 3);
    gl->setColumnStretch(1, 2);
    gl->setColumnStretch(2, 1);

    CdsLotes = new TMemTable(this);
    CdsLotes->setObjectName(QStringLiteral("CdsLotes"));
    CdsVolumeLotes = new TMemTable(this);
    CdsVolumeLotes->setObjectName(QStringLiteral("CdsVolumeLotes"));
    DbgLotes = new QTableView(this);
    DbgLotes->setObjectName(QStringLiteral("DbgLotes"));
    DbgLotes->setFocusPolicy(Qt::ClickFocus);
    DbgLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgLotes->verticalHeader()->hide();
    DbgLotes->verticalHeader()->setDefaultSectionSize(18);
    DsVolumeLotes = new TGridModel(CdsVolumeLotes, this);
    DsVolumeLotes->setColunas({{QStringLiteral("NmLote"), QStringLiteral("Lote"), 90},
                               {QStringLiteral("DtVencimento"), QStringLiteral("Vencimento"), 70},
                               {QStringLiteral("QtSolicitada"), QStringLiteral("Qtde"), 45},
                               {QStringLiteral("Excluir"), QStringLiteral(" "), 24}});
    DsVolumeLotes->vincular(DbgLotes);
    // Column 3 is Excluir, the fourth of the columns set above; the delegate and the click handler
    // both rely on that position.
    DbgLotes->setItemDelegateForColumn(3, new TDelegadoExcluir(DbgLotes));
    connect(DbgLotes, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 3)
            ComErro([this, i] { ExcluirLinha(i.row()); });
    });

    BtnSalvarLotes = new QPushButton(QStringLiteral("Gravar"), this);
    BtnSalvarLotes->setObjectName(QStringLiteral("BtnSalvarLotes"));
    btnCancelarLotes = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelarLotes->setObjectName(QStringLiteral("btnCancelarLotes"));
    for (QPushButton *b : {BtnSalvarLotes, btnCancelarLotes})
        b->setFocusPolicy(Qt::NoFocus);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnSalvarLotes);
    botoes->addWidget(btnCancelarLotes);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(2);
    v->addWidget(cabecalho);
    v->addLayout(gl);
    v->addWidget(chkLoteZerado);
    v->addWidget(DbgLotes, 1);
    v->addLayout(botoes);

    // Showing or hiding empty lots rebuilds the combo's list.
    connect(chkLoteZerado, &QCheckBox::toggled, this, [this] { ListarNomes(); });
    // ListarNomes blocks this signal while it refills the combo, and it calls EscolherLote once
    // itself.
    connect(CbLote, &QComboBox::currentIndexChanged, this, [this] { EscolherLote(); });
    AoSairDoCampo(EdtQtdeLote, [this] { VerificarQuantidade(); }, TAoFalhar::Limpar);
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { Inserir(); }); });
    connect(BtnSalvarLotes, &QPushButton::clicked, this, [this] { ComErro([this] { Gravar(); }); });
    connect(btnCancelarLotes, &QPushButton::clicked, this, [this] { CancelarAjuste(); });

    DefinirAtalhos({});
}

TFrmAjusteLoteConfColetor::~TFrmAjusteLoteConfColetor() = default;

void TFrmAjusteLoteConfColetor::Abrir(qint64 pVolume, qint64 pCdProduto, const QString &pProduto,
                                      const QString &pUnidade, qint64 pQtEmbalagem, qint64 pQuantidade, int pCdEndereco)
{
    vVolume = pVolume;
    vCdProduto = pCdProduto;
    // At least 1, so the embalagem check in Inserir never divides by zero: a pQtEmbalagem of 0
    // counts as 1.
    vQtEmb = std::max<qint64>(1, pQtEmbalagem);
    vCdEndereco = pCdEndereco;
    // Each opening blocks closing again until the operator saves, cancels, or Fechar is called.
    vPermClose = false;
    // The product code first: changing it empties the other header fields.
    EdtCdProduto->setText(QString::number(pCdProduto));
    LblProduto->setText(pProduto);
    EdtEmbalagem->setText(pUnidade);
    EdtQtdeProd->setText(QString::number(pQuantidade));
    AtualizarLotes();
    show();
    raise();
    activateWindow();
    CbLote->setFocus(Qt::OtherFocusReason);
}

void TFrmAjusteLoteConfColetor::AtualizarLotes()
{
    CdsLotes->carregar(TProduto::ListarLotes(vCdProduto));
    CdsVolumeLotes->carregar(TSaidaVolume::GetVolumeLotes(vVolume, vCdProduto));
    // The calculated Excluir field, with empty text, only backs the icon column; it is added only
    // when the loaded table lacks it.
    if (CdsVolumeLotes->indiceCampo(u"Excluir") < 0)
        CdsVolumeLotes->adicionarCampoCalculado({QStringLiteral("Excluir"), TTipoCampo::Texto, 1, QStringLiteral(" ")},
                                                [](const TMemRow &) { return QVariant(QString()); });
    // Re-applies the same columns so the grid model follows the reloaded table.
    DsVolumeLotes->setColunas(DsVolumeLotes->colunas());
    CdsVolumeLotes->first();
    ListarNomes();
    CbLote->setFocus(Qt::OtherFocusReason);
}

void TFrmAjusteLoteConfColetor::ListarNomes()
{
    // Unchecked, only lots whose qtTotal is above 0 are offered.
    if (chkLoteZerado->isChecked())
        CdsLotes->setFiltro({});
    else
        CdsLotes->setFiltro([](const TMemRow &l) { return l.asInteger(u"qtTotal") > 0; });
    QStringList nomes;
    for (int i = 0; i < CdsLotes->recordCount(); ++i)
        nomes.append(CdsLotes->value(i, u"nmLote").toString());
    // Example: lots "b" and "A" fill the combo as blank, "A", "b", with "A" chosen.
    nomes.sort(Qt::CaseInsensitive);
    const QSignalBlocker bloqueio(CbLote);
    CbLote->clear();
    // A blank first entry: nothing chosen.
    CbLote->addItem(QString());
    CbLote->addItems(nomes);
    // With no lot to offer, the blank entry stays chosen.
    CbLote->setCurrentIndex(nomes.isEmpty() ? 0 : 1);
    EscolherLote();
}

void TFrmAjusteLoteConfColetor::EscolherLote()
{
    EdtVencimento->clear();
    const QString nome = CbLote->currentText();
    // locate also makes the chosen lot the current record of CdsLotes, which the date below is
    // read from.
    if (nome.isEmpty() || !CdsLotes->locate(QStringLiteral("nmLote"), nome))
        return;
    EdtVencimento->setText(CdsLotes->asDate(u"dtVencimento").toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmAjusteLoteConfColetor::VerificarQuantidade()
{
    // Nothing typed yet: the operator may go back to the lot first.
    if (EdtQtdeLote->text().trimmed().isEmpty())
        return;
    const qint64 quantidade = QuantidadeDoCampo(EdtQtdeLote, QStringLiteral("Quantidade inválida..."));
    // Example: with 36 in Quantidade, 40 is refused and 36 passes; the embalagem is checked only
    // on insertion.
    if (quantidade > EdtQtdeProd->text().toLongLong())
        RecusarCampo(EdtQtdeLote, QStringLiteral("Quantidade inválida, maior que quantidade solicitada."), true);
}

bool TFrmAjusteLoteConfColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Only the press of Enter, not its release, triggers the insertion.
    if (enter && tecla->type() == QEvent::KeyPress && campo == EdtQtdeLote) {
        ComErro([this] {
            VerificarQuantidade();
            // The check runs again before inserting, since this Enter is consumed and doesn't
            // leave the field.
            Inserir();
        });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TFrmAjusteLoteConfColetor::Inserir()
{
    const qint64 quantidade = QuantidadeDoCampo(EdtQtdeLote, QStringLiteral("Quantidade inválida..."));
    if (quantidade < 1)
        RecusarCampo(EdtQtdeLote, QStringLiteral("Quantidade inválida..."));
    // With an embalagem of 12, 30 leaves a remainder of 6 and is refused; 24 or 36 pass.
    if (quantidade % vQtEmb > 0)
        RecusarCampo(EdtQtdeLote, QStringLiteral("\r\nA quantidade do lote não pode ser fração da Embalagem."));
    const QString nome = CbLote->currentText();
    if (nome.isEmpty() || !CdsLotes->locate(QStringLiteral("nmLote"), nome)) {
        CbLote->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Lote inválido..."));
    }
    // A lot already in the volume gets the new quantity in place of the old one, not added to it.
    if (CdsVolumeLotes->locate(QStringLiteral("NmLote"), nome)) {
        CdsVolumeLotes->setValor(u"QtSolicitada", quantidade);
    } else {
        // A new line carries the product, volume and address from Abrir, nothing attended yet, and
        // the lot's dates from CdsLotes, which locate positioned on it above.
        CdsVolumeLotes->inserir({{QStringLiteral("CdProduto"), vCdProduto},
                                 {QStringLiteral("CdVolume"), vVolume},
                                 {QStringLiteral("CdLote"), CdsLotes->asInteger(u"cdLote")},
                                 {QStringLiteral("CdEstoqueTipo"), 4},
                                 {QStringLiteral("CdEndereco"), vCdEndereco},
                                 {QStringLiteral("QtSolicitada"), quantidade},
                                 {QStringLiteral("QtAtendida"), 0},
                                 {QStringLiteral("NmLote"), nome},
                                 {QStringLiteral("DtFabricacao"), CdsLotes->fieldByName(u"dtFabricacao")},
                                 {QStringLiteral("DtVencimento"), CdsLotes->fieldByName(u"dtVencimento")}});
    }
    EdtVencimento->clear();
    EdtQtdeLote->clear();
    {
        // Back to the blank entry without running EscolherLote, since the date was just cleared
        // here.
        const QSignalBlocker bloqueio(CbLote);
        CbLote->setCurrentIndex(0);
    }
    CbLote->setFocus(Qt::OtherFocusReason);
}

void TFrmAjusteLoteConfColetor::ExcluirLinha(int linha)
{
    // A row outside the table is ignored.
    if (linha < 0 || linha >= CdsVolumeLotes->recordCount())
        return;
    if (TMensagens::atual().mostrar(Titulo, QStringLiteral("Excluir lote do Volume!\rDeseja Excluir este lote do volume?"),
                                    TIcone::Pergunta, TBotoes::SimNao) != TResposta::Sim)
        return;
    // Moves to the clicked row first, because excluir deletes the current record.
    CdsVolumeLotes->setRecNo(linha);
    CdsVolumeLotes->excluir();
}

void TFrmAjusteLoteConfColetor::Gravar()
{
    if (!Confirmar(QStringLiteral("Salvar Ajuste de Lote!\rDeseja gravar as alterações do Lote?")))
        return;
    // All lines together must give the product quantity: with 36 asked, lots of 24 and 12 save,
    // while 24 and 6 are refused.
    if (static_cast<qint64>(CdsVolumeLotes->soma(u"QtSolicitada")) != EdtQtdeProd->text().toLongLong())
        throw EColetor(QStringLiteral("Quantidade de lotes diferente da solicitada!"));
    QList<TLoteAjuste> lotes;
    for (int i = 0; i < CdsVolumeLotes->recordCount(); ++i) {
        const TMemRow l = CdsVolumeLotes->linha(i);
        lotes.append({vVolume, vCdProduto, static_cast<int>(l.asInteger(u"CdLote")),
                      static_cast<int>(l.asInteger(u"CdEstoqueTipo")), static_cast<int>(l.asInteger(u"CdEndereco")),
                      l.asInteger(u"QtSolicitada")});
    }
    IniciarHistorico();
    // A copy of the screen's history, given this adjustment's function, volume and observation.
    THistorico historico = *vgHistorico;
    historico.setCodigoFuncao(TSaidaVolume::FuncaoHistorico);
    historico.setCodigoRegistro(vVolume);
    historico.setObservacao(QStringLiteral("Ajuste de Lote do Produto ") + QString::number(vCdProduto));
    // Without a user, 0 is passed.
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    // The lot lines and the history are saved inside the same EmTransacaoPropria call.
    EmTransacaoPropria([&] {
        TSaidaVolume::SalvaAjusteLoteColetor(lotes, usuario);
        historico.Salvar();
    });
    TMensagens::atual().mostrar(QStringLiteral("Alteração de Lote"), QStringLiteral("Lotes alterado com sucesso!"),
                                TIcone::Informacao, TBotoes::Ok);
    vPermClose = true;
    close();
}

void TFrmAjusteLoteConfColetor::Fechar()
{
    // Lets a caller close the window without a question.
    vPermClose = true;
    close();
}

void TFrmAjusteLoteConfColetor::CancelarAjuste()
{
    if (TMensagens::atual().mostrar(Titulo, QStringLiteral("Cancelar Ajuste de Lote!\rDeseja cancelar as alterações do Lote?"),
                                    TIcone::Pergunta, TBotoes::SimNao) != TResposta::Sim)
        return;
    // Nothing is saved; the next Abrir reloads the lots through AtualizarLotes.
    vPermClose = true;
    close();
}

void TFrmAjusteLoteConfColetor::closeEvent(QCloseEvent *evento)
{
    // The window's own close button, or any other close request, does nothing until one of the
    // permitted paths sets vPermClose.
    if (!vPermClose) {
        evento->ignore();
        return;
    }
    TfrmPadraoColetor::closeEvent(evento);
    // AoFechar runs only when the base class let the close go through.
    if (evento->isAccepted() && AoFechar)
        AoFechar();
}

TJanelaAjusteLote::TJanelaAjusteLote(QWidget *tela, std::function<void()> aoFechar)
    : m_tela(tela), m_aoFechar(std::move(aoFechar))
{
}

TJanelaAjusteLote::~TJanelaAjusteLote()
{
    Destruir();
}

void TJanelaAjusteLote::Abrir(qint64 pVolume, const TMemTable &item, const QString &pProduto, const QString &pUnidade,
                              qint64 pSolicitado)
{
    if (!m_janela) {
        m_janela = new TFrmAjusteLoteConfColetor(m_tela);
        // A failure of the screen's callback is shown by ComErro instead of escaping the close.
        m_janela->AoFechar = [this] { ComErro(m_aoFechar); };
    }
    // Quantidade is in units: a QtEmbalagem of 12 with 3 requested gives 36, and a QtEmbalagem of
    // 0 counts as 1.
    const qint64 embalagem = std::max<qint64>(1, item.asInteger(u"QtEmbalagem"));
    m_janela->Abrir(pVolume, item.asInteger(u"CdProduto"), pProduto, pUnidade, embalagem, pSolicitado * embalagem,
                    static_cast<int>(item.asInteger(u"CdEndereco")));
}

void TJanelaAjusteLote::Fechar()
{
    // Only a visible window is closed, and through Fechar, so the close isn't refused.
    if (m_janela && m_janela->isVisible())
        m_janela->Fechar();
}

void TJanelaAjusteLote::Destruir()
{
    // Nothing is deleted when no window was ever opened.
    if (m_janela)
        delete m_janela.data();
}
