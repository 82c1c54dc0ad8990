/*
 * Builds a collector screen that assembles a picking lot on a cart. The user gives a lot number, a
 * cart code, then repeated box, position and volume scans that become rows of the CdsCaixaVolume
 * table, shown in a grid whose last column deletes a row. Each scan field is checked when the user
 * leaves it (the Sair* methods), and btnInserirClick adds a row from those fields. Desabilitar and
 * Habilitar switch between a lookup state and an editing state. CarregarLote fills the screen from
 * a stored lot, SalvarRegistro saves the grid into ObjEquiptoLoteSeparacao, and the second tab
 * lists the lot's products.
 */
#include "frmequiptotransitmontarloteseparacao.h"

#include "caixa.h"
#include "dialogos.h"
#include "equiptoloteseparacao.h"
#include "equiptotransit.h"
#include "erros.h"
#include "frmequiptotransitavelpesquisarcoletor.h"
#include "frmequiptotransitmontarloteseparacaopesqcoletor.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "memtable.h"
#include "saidavolume.h"
#include "separacao.h"
#include "usuario.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

namespace {
// Field and column name of the delete column: AbrirCaixaVolume adds it as a calculated field that
// holds no value, and GrdCaixaVolumeClick compares the clicked column's field with it.
const QString CampoExcluir = QStringLiteral("Excluir");

// A text that is not an integer counts as 0 (never as its digits).
qint64 inteiro(const QLineEdit *campo)
{
    // Reads up to 18 digits; any text LerQuantidade refuses yields 0, so "12a" or an empty field
    // gives 0, which callers such as CarregarLote then refuse as below 1.
    return LerQuantidade(campo->text(), {.digitos = 18}).value_or(0);
}

// The "Excluir" cells: the delete icon centred, one pixel below the top.
class TDelegadoExcluir : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the normal item background and selection with the text cleared, then the discard
    // icon. With the grid's 18-pixel rows the side is min(16, 16) = 16, and in the 46-pixel
    // Excluir column the icon starts at left + (46 - 16) / 2 = left + 15.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem fundo(option);
        initStyleOption(&fundo, index);
        fundo.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter);
        const int lado = qMin(16, option.rect.height() - 2);
        const QPixmap icone = QApplication::style()->standardIcon(QStyle::SP_DialogDiscardButton).pixmap(lado, lado);
        painter->drawPixmap(option.rect.left() + (option.rect.width() - lado) / 2, option.rect.top() + 1, icone);
    }
};

// Shared setup of both grids: whole-row single selection, read-only cells, no row numbers and
// 18-pixel rows.
QTableView *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    // Out of the Enter chain: scans never land in a grid.
    g->setFocusPolicy(Qt::ClickFocus);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(18);
    return g;
}
} // namespace

// The pages are built before AbrirCaixaVolume, which binds its model to GrdCaixaVolume. They are
// also built before Limpar and Desabilitar, which touch the fields and labels of both pages. The
// screen therefore starts in the lookup state with only the lot number open.
TFrmEquiptoTransitMontarLoteSeparacao::TFrmEquiptoTransitMontarLoteSeparacao(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmEquiptoTransitMontarLoteSeparacao"));
    setWindowTitle(QStringLiteral("Equipamento Transitável - Montar Lote Separação"));
    CdsCaixaVolume = new TMemTable(this);
    CdsCaixaVolume->setObjectName(QStringLiteral("CdsCaixaVolume"));
    CdsEndLtSeparacao = new TMemTable(this);
    CdsEndLtSeparacao->setObjectName(QStringLiteral("CdsEndLtSeparacao"));

    PgcPrincipal = new QTabWidget(this);
    PgcPrincipal->setObjectName(QStringLiteral("PgcPrincipal"));
    PgcPrincipal->setFocusPolicy(Qt::NoFocus);
    TbsMontarLote = MontarLote();
    TbsProdutos = MontarProdutos();
    PgcPrincipal->addTab(TbsMontarLote, QStringLiteral("Montar Lote"));
    PgcPrincipal->addTab(TbsProdutos, QStringLiteral("Produtos / Endereços"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PgcPrincipal);
    // The product list is reloaded every time its tab becomes current, so it shows the stored lot
    // as it is at that moment; errors go through ComErro.
    connect(PgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PgcPrincipal->widget(pagina) == TbsProdutos)
            ComErro([this] { MostrarProdutos(); });
    });

    AbrirCaixaVolume();
    Limpar();
    Desabilitar();
    // Replaces the "..." that Limpar put in the cart label.
    LblEquipto->setText(QStringLiteral("Carrnho"));
}

TFrmEquiptoTransitMontarLoteSeparacao::~TFrmEquiptoTransitMontarLoteSeparacao() = default;

QWidget *TFrmEquiptoTransitMontarLoteSeparacao::MontarLote()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TbsMontarLote"));
    // Every text field gets a fixed maximum length; the caller sets any other behaviour.
    auto campo = [pagina](const QString &nome, int tamanho) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(nome);
        e->setMaxLength(tamanho);
        return e;
    };
    // Search buttons stay out of the focus chain and never act as default, so Enter after a scan
    // does not open a search.
    auto botaoPesquisa = [pagina](const QString &nome) {
        auto *b = new QPushButton(QStringLiteral("..."), pagina);
        b->setObjectName(nome);
        b->setToolTip(QStringLiteral("Pesquisar"));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(24);
        return b;
    };
    EdtIdLoteSeparacao = campo(QStringLiteral("EdtIdLoteSeparacao"), 9);
    BtnPesqLoteSeparacao = botaoPesquisa(QStringLiteral("BtnPesqLoteSeparacao"));
    EdtCdEquipto = campo(QStringLiteral("EdtCdEquipto"), 9);
    BtnPesqEquipto = botaoPesquisa(QStringLiteral("BtnPesqEquipto"));
    LblEquipto = new QLabel(pagina);
    LblEquipto->setObjectName(QStringLiteral("LblEquipto"));
    // The box field holds 18 characters, the same digit count inteiro accepts.
    EdtCdCaixa = campo(QStringLiteral("EdtCdCaixa"), 18);
    // No length cut: a longer scan is refused whole, not read as its first digits.
    EdtPosicao = campo(QStringLiteral("EdtPosicao"), 32767);
    // A position is a number: no sign, no letters.
    EdtCdVolume = campo(QStringLiteral("EdtCdVolume"), 30);
    btnInserir = new QPushButton(QStringLiteral("+"), pagina);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setToolTip(QStringLiteral("Inserir"));
    // Enter on it adds the row: the scan after the volume.
    btnInserir->setAutoDefault(true);
    btnInserir->setFixedWidth(28);
    GrdCaixaVolume = grade(pagina, QStringLiteral("GrdCaixaVolume"));
    EdtCdUsuario = campo(QStringLiteral("EdtCdUsuario"), 9);
    Lblusuario = new QLabel(pagina);
    Lblusuario->setObjectName(QStringLiteral("Lblusuario"));
    EdtDtInicio = campo(QStringLiteral("EdtDtInicio"), 19);
    EdtDtTermino = campo(QStringLiteral("EdtDtTermino"), 19);
    // User and dates are display only: they are filled by Novo, CarregarLote and MostrarUsuario
    // and are never typed.
    for (QLineEdit *e : {EdtCdUsuario, EdtDtInicio, EdtDtTermino}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    g->addWidget(Rotulo(QStringLiteral("Código"), EdtIdLoteSeparacao, pagina), 0, 0);
    g->addWidget(EdtIdLoteSeparacao, 0, 1);
    g->addWidget(BtnPesqLoteSeparacao, 0, 2);
    g->addWidget(Rotulo(QStringLiteral("Equipto"), EdtCdEquipto, pagina), 0, 3);
    g->addWidget(EdtCdEquipto, 0, 4);
    g->addWidget(BtnPesqEquipto, 0, 5);
    g->addWidget(LblEquipto, 1, 0, 1, 6);
    g->addWidget(Rotulo(QStringLiteral("Caixa"), EdtCdCaixa, pagina), 2, 0);
    g->addWidget(EdtCdCaixa, 2, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Posição"), EdtPosicao, pagina), 2, 3);
    g->addWidget(EdtPosicao, 2, 4, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Volume"), EdtCdVolume, pagina), 3, 0);
    g->addWidget(EdtCdVolume, 3, 1, 1, 4);
    g->addWidget(btnInserir, 3, 5);
    g->addWidget(GrdCaixaVolume, 4, 0, 1, 6);
    g->addWidget(Rotulo(QStringLiteral("Usuário"), EdtCdUsuario, pagina), 5, 0);
    g->addWidget(EdtCdUsuario, 5, 1);
    g->addWidget(Lblusuario, 5, 2, 1, 4);
    g->addWidget(Rotulo(QStringLiteral("Início"), EdtDtInicio, pagina), 6, 0);
    g->addWidget(EdtDtInicio, 6, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Término"), EdtDtTermino, pagina), 6, 3);
    g->addWidget(EdtDtTermino, 6, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    g->setRowStretch(4, 1);

    // Tab and Enter follow the scan sequence: cart, box, position, volume, then the insert button.
    setTabOrder(EdtIdLoteSeparacao, EdtCdEquipto);
    setTabOrder(EdtCdEquipto, EdtCdCaixa);
    setTabOrder(EdtCdCaixa, EdtPosicao);
    setTabOrder(EdtPosicao, EdtCdVolume);
    setTabOrder(EdtCdVolume, btnInserir);

    // An empty lot field is skipped. Any other text goes to CarregarLote, where a non-number reads
    // as 0 and is refused.
    AoSairDoCampo(EdtIdLoteSeparacao, [this] {
        if (!EdtIdLoteSeparacao->text().trimmed().isEmpty())
            CarregarLote(static_cast<int>(inteiro(EdtIdLoteSeparacao)));
    });
    AoSairDoCampo(EdtCdEquipto, [this] { SairEquipto(); });
    AoSairDoCampo(EdtCdCaixa, [this] { SairCaixa(); });
    AoSairDoCampo(EdtPosicao, [this] { SairPosicao(); });
    AoSairDoCampo(EdtCdVolume, [this] { SairVolume(); });
    // The search opens only while the lot number is editable, that is, in the lookup state.
    connect(BtnPesqLoteSeparacao, &QPushButton::clicked, this, [this] {
        ComErro([this] {
            if (EdtIdLoteSeparacao->isEnabled())
                Pesquisar();
        });
    });
    connect(BtnPesqEquipto, &QPushButton::clicked, this, [this] { ComErro([this] { PesquisarEquipto(); }); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { btnInserirClick(); }); });
    // Every click reaches GrdCaixaVolumeClick, which ignores any column other than Excluir.
    connect(GrdCaixaVolume, &QTableView::clicked, this, [this](const QModelIndex &i) {
        ComErro([&] { GrdCaixaVolumeClick(i.row(), i.column()); });
    });
    return pagina;
}

QWidget *TFrmEquiptoTransitMontarLoteSeparacao::MontarProdutos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TbsProdutos"));
    LblItens = new QLabel(pagina);
    LblItens->setObjectName(QStringLiteral("LblItens"));
    LblSku = new QLabel(pagina);
    LblSku->setObjectName(QStringLiteral("LblSku"));
    GrdEndLtSeparacao = grade(pagina, QStringLiteral("GrdEndLtSeparacao"));
    // The model is bound to CdsEndLtSeparacao once; MostrarProdutos only reloads the table's rows.
    m_modeloEndereco = new TGridModel(CdsEndLtSeparacao, this);
    m_modeloEndereco->setColunas({{QStringLiteral("IdLoteSeparacao"), QStringLiteral("Lote"), 32},
                                  {QStringLiteral("CdProduto"), QStringLiteral("Produto"), 54},
                                  {QStringLiteral("NmEndereco"), QStringLiteral("Endereço"), 72},
                                  {QStringLiteral("NmProduto"), QStringLiteral("Descrição"), 160},
                                  {QStringLiteral("QtAtendida"), QStringLiteral("Qtde"), 40},
                                  {QStringLiteral("qtEmbalagem"), QStringLiteral("Emb."), 36}});
    m_modeloEndereco->vincular(GrdEndLtSeparacao);
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(4, 4, 4, 4);
    g->addWidget(LblItens, 0, 0);
    g->addWidget(LblSku, 0, 1);
    g->addWidget(GrdEndLtSeparacao, 1, 0, 1, 2);
    g->setRowStretch(1, 1);
    return pagina;
}

// Empties the row table by loading a packet with three integer fields and no rows. The Excluir
// field is added only when the table lacks it, so repeated calls from Limpar and CarregarLote
// never add it twice. The model and the delete delegate are created on the first call only.
void TFrmEquiptoTransitMontarLoteSeparacao::AbrirCaixaVolume()
{
    CdsCaixaVolume->carregar(TDataPacket({{QStringLiteral("CdCaixa"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa")},
                                          {QStringLiteral("Posicao"), TTipoCampo::Inteiro, 0, QStringLiteral("Posição")},
                                          {QStringLiteral("CdVolume"), TTipoCampo::Inteiro, 0, QStringLiteral("Volume")}}));
    if (CdsCaixaVolume->indiceCampo(CampoExcluir) < 0)
        CdsCaixaVolume->adicionarCampoCalculado({CampoExcluir, TTipoCampo::Inteiro, 0, CampoExcluir},
                                                [](const TMemRow &) { return QVariant(); });
    if (!m_modeloCaixaVolume) {
        m_modeloCaixaVolume = new TGridModel(CdsCaixaVolume, this);
        m_modeloCaixaVolume->setColunas({{QStringLiteral("CdCaixa"), QStringLiteral("Caixa"), 60},
                                         {QStringLiteral("Posicao"), QStringLiteral("Posição"), 56},
                                         {QStringLiteral("CdVolume"), QStringLiteral("Volume"), 70},
                                         {CampoExcluir, CampoExcluir, 46}});
        m_modeloCaixaVolume->vincular(GrdCaixaVolume);
        // Column 3 is the fourth entry above, Excluir, so only those cells draw the icon.
        GrdCaixaVolume->setItemDelegateForColumn(3, new TDelegadoExcluir(GrdCaixaVolume));
    }
}

// ---------------------------------------------------------------------------
// Slots of the standard screen

void TFrmEquiptoTransitMontarLoteSeparacao::Desabilitar()
{
    // After the base class, only the lot number stays editable. The shortcuts offer New, Search
    // and Close, and focus goes to the lot field for the next scan.
    TfrmPadraoColetor::Desabilitar();
    EdtIdLoteSeparacao->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCdEquipto, EdtCdCaixa, EdtPosicao, EdtCdVolume,
                                                       GrdCaixaVolume, btnInserir, EdtDtInicio, EdtDtTermino,
                                                       EdtCdUsuario})
        w->setEnabled(false);
    DefinirAtalhos({aNovo, aPesquisar, aFechar});
    EdtIdLoteSeparacao->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitMontarLoteSeparacao::Habilitar()
{
    // The reverse of Desabilitar: the lot number locks while the cart and scan fields, the grid
    // and the insert button open. The user and date fields stay disabled, and Save and Cancel
    // become the shortcuts.
    TfrmPadraoColetor::Habilitar();
    EdtIdLoteSeparacao->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCdEquipto, EdtCdCaixa, EdtPosicao, EdtCdVolume,
                                                       GrdCaixaVolume, btnInserir})
        w->setEnabled(true);
    DefinirAtalhos({aSalvar, aCancelar});
    EdtCdEquipto->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitMontarLoteSeparacao::Limpar()
{
    // Resets every field and both tables and drops the lot object, so MostrarProdutos shows
    // nothing until a lot is loaded or created.
    TfrmPadraoColetor::Limpar();
    for (QLineEdit *e : {EdtIdLoteSeparacao, EdtCdEquipto, EdtCdCaixa, EdtPosicao, EdtCdVolume, EdtCdUsuario,
                         EdtDtInicio, EdtDtTermino})
        e->clear();
    LblEquipto->setText(QStringLiteral("..."));
    Lblusuario->setText(QStringLiteral("..."));
    AbrirCaixaVolume();
    CdsEndLtSeparacao->limpar();
    LblItens->clear();
    LblSku->clear();
    ObjEquiptoLoteSeparacao.reset();
}

void TFrmEquiptoTransitMontarLoteSeparacao::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    ObjEquiptoLoteSeparacao.reset();
}

void TFrmEquiptoTransitMontarLoteSeparacao::Novo()
{
    TfrmPadraoColetor::Novo();
    Habilitar();
    // Shows the logged-in user as the lot's user, or 0 when nobody is logged in.
    MostrarUsuario(vgUsuario ? vgUsuario->Codigo() : 0);
    // A blank lot with every number 0 and empty dates; SalvarRegistro later fills it from the
    // fields.
    ObjEquiptoLoteSeparacao = std::make_unique<TEquiptoLoteSeparacao>(0, 0, QString(), QString(), 0, 0, 0, 0);
}

void TFrmEquiptoTransitMontarLoteSeparacao::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    // Search is offered only outside editing; vgHabilitado is read after the base call.
    if (vgHabilitado)
        return;
    TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor pesquisa(this);
    // Nothing happens on cancel or on an empty result. The chosen number is written to the field
    // first, because CarregarLote keeps the field text across its own Limpar.
    if (TDialogos::atual().executar(pesquisa) == QDialog::Accepted && !pesquisa.cdsPesquisar->isEmpty()) {
        const int lote = static_cast<int>(pesquisa.cdsPesquisar->asInteger(u"IdLoteSeparacao"));
        EdtIdLoteSeparacao->setText(QString::number(lote));
        CarregarLote(lote);
    }
}

// ---------------------------------------------------------------------------
// Loading

void TFrmEquiptoTransitMontarLoteSeparacao::CarregarLote(int pIdLoteSeparacao)
{
    if (pIdLoteSeparacao < 1)
        throw EColetor(QStringLiteral("Informe o Código do Lote para Separação"));
    // A lot shown before never stays on screen under another number.
    const QString codigo = EdtIdLoteSeparacao->text();
    // Limpar empties the lot field too, so the text read before it is put back.
    Limpar();
    EdtIdLoteSeparacao->setText(codigo);
    // The stored lot replaces any earlier object. A lot whose cart code is not positive leaves
    // only its number on screen.
    ObjEquiptoLoteSeparacao = TEquiptoLoteSeparacao::Pesquisar(pIdLoteSeparacao, 0, 0, 0);
    TEquiptoLoteSeparacao &lote = *ObjEquiptoLoteSeparacao;
    if (lote.CdEquipto() <= 0)
        return;
    EdtCdEquipto->setText(QString::number(lote.CdEquipto()));
    LblEquipto->setText(TEquiptoTransit::Pesquisar(lote.CdEquipto(), QString())->NmEquipto());
    // The start date is shown empty while the end date is shown as stored.
    EdtDtInicio->clear();
    EdtDtTermino->setText(lote.DtTermino());
    MostrarUsuario(lote.CdUsuario());
    AbrirCaixaVolume();
    // Stored rows enter the grid in the order the lot lists them, and the table then moves to the
    // first one.
    for (const TCxaVol &r : lote.ListaCxaVol())
        CdsCaixaVolume->inserir({{QStringLiteral("CdCaixa"), r.CdCaixa},
                                 {QStringLiteral("Posicao"), r.Posicao},
                                 {QStringLiteral("CdVolume"), r.CdVolume}});
    CdsCaixaVolume->first();
    // Editing opens only for a lot in Montado status, with focus on the box field for the next
    // scan.
    if (lote.Status() == TEquiptoLoteSeparacao::Montado) {
        Habilitar();
        EdtCdCaixa->setFocus(Qt::OtherFocusReason);
    }
}

// Writes the code and the name TUsuario finds for it; Novo passes 0 when nobody is logged in.
void TFrmEquiptoTransitMontarLoteSeparacao::MostrarUsuario(int pCdUsuario)
{
    EdtCdUsuario->setText(QString::number(pCdUsuario));
    Lblusuario->setText(TUsuario::PegarUsuario(pCdUsuario)->Nome());
}

// ---------------------------------------------------------------------------
// Field checks

void TFrmEquiptoTransitMontarLoteSeparacao::PesquisarEquipto()
{
    // The field is disabled outside editing, so the button does nothing then. Cancel or an empty
    // result changes nothing.
    if (!EdtCdEquipto->isEnabled())
        return;
    TFrmEquiptoTransitavelPesquisarColetor pesquisa(this);
    if (TDialogos::atual().executar(pesquisa) != QDialog::Accepted || pesquisa.cdsPesquisar->isEmpty())
        return;
    EdtCdEquipto->setText(pesquisa.cdsPesquisar->asString(u"CdEquipto"));
    // The field is filled, not left: its check runs here.
    try {
        SairEquipto();
    } catch (...) {
        EdtCdEquipto->setFocus(Qt::OtherFocusReason);
        throw;
    }
    EdtCdCaixa->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitMontarLoteSeparacao::SairEquipto()
{
    // The code is read before the checks. With the field empty or disabled it is 0 and the name
    // lookup is skipped, but the pending-lot search still runs.
    const int equipto = static_cast<int>(inteiro(EdtCdEquipto));
    if (EdtCdEquipto->isEnabled() && !EdtCdEquipto->text().trimmed().isEmpty()) {
        if (equipto < 1)
            throw EColetor(QStringLiteral("Informe o Código do Equipamento Transitável"));
        LblEquipto->setText(TEquiptoTransit::Pesquisar(equipto, QString())->NmEquipto());
    }
    // Any pending lot of this cart other than the current lot number is a conflict. The field is
    // cleared so the cart must be scanned again.
    const int outro = TEquiptoLoteSeparacao::SearchEquiptoLotePend(equipto, static_cast<int>(inteiro(EdtIdLoteSeparacao)));
    if (outro > 0) {
        EdtCdEquipto->clear();
        throw EColetor(QStringLiteral("Já existe outro lote pendente(%1) para este Equipamento!").arg(outro));
    }
}

void TFrmEquiptoTransitMontarLoteSeparacao::SairCaixa()
{
    if (EdtCdCaixa->text().trimmed().isEmpty())
        return;
    // Non-numeric text reads as 0 and goes to PegarCaixa as 0. A box is accepted only in
    // Disponivel status and when no grid row already holds its code: scanning box 500 a second
    // time clears the field.
    const qint64 codigo = inteiro(EdtCdCaixa);
    const auto caixa = TCaixa::PegarCaixa(codigo);
    if (caixa->Status().Codigo() != TCaixaStatus::Disponivel) {
        EdtCdCaixa->clear();
        throw EColetor(QStringLiteral("Caixa(%1) inválida ou não disponível").arg(codigo));
    }
    if (CdsCaixaVolume->contar([&](const TMemRow &l) { return l.asInteger(u"CdCaixa") == codigo; }) > 0) {
        EdtCdCaixa->clear();
        throw EColetor(QStringLiteral("Caixa(%1) já inserida neste Lote de Separação!").arg(codigo));
    }
}

void TFrmEquiptoTransitMontarLoteSeparacao::SairPosicao()
{
    // An empty field is left for btnInserirClick to demand. A position already used by a grid row
    // is refused, so no two rows share a slot on the cart.
    if (EdtPosicao->text().trimmed().isEmpty())
        return;
    const qint64 posicao = Posicao();
    if (CdsCaixaVolume->contar([&](const TMemRow &l) { return l.asInteger(u"Posicao") == posicao; }) > 0)
        RecusarCampo(EdtPosicao, QStringLiteral("Posição(%1) já preenchida neste Lote de Separação!").arg(posicao), true);
}

qint64 TFrmEquiptoTransitMontarLoteSeparacao::Posicao()
{
    // The same message serves both refusals: text that QuantidadeDoCampo cannot read, and a number
    // below 1. For "0" it reads Posição(0) inválida!.
    const QString invalida = QStringLiteral("Posição(%1) inválida!").arg(EdtPosicao->text().trimmed());
    const qint64 posicao = QuantidadeDoCampo(EdtPosicao, invalida);
    if (posicao < 1)
        RecusarCampo(EdtPosicao, invalida);
    return posicao;
}

void TFrmEquiptoTransitMontarLoteSeparacao::SairVolume()
{
    if (EdtCdVolume->text().trimmed().isEmpty())
        return;
    // The volume is looked up by the trimmed text. Every check below clears the field and throws
    // through recusar.
    const auto volume = TSaidaVolume::PegarVolume(EdtCdVolume->text().trimmed());
    // A label "order.number" names the volume it found.
    const qint64 n = volume->Codigo();
    auto recusar = [this](const QString &mensagem) {
        EdtCdVolume->clear();
        throw EColetor(mensagem);
    };
    // Checks run in this order: the box type must be 1, and the status must be at least Impresso,
    // not Cancelado and not beyond EmSeparacao. The volume must then be absent from the grid, from
    // another pending lot and from any picking.
    if (volume->CodigoTipoCaixa() != 1)
        recusar(QStringLiteral("Tipo de Caixa não pertimido."));
    const int status = volume->CodigoStatus();
    if (status < TSaidaVolumeStatus::Impresso)
        recusar(QStringLiteral("Volume(%1) não processado/Impresso!!!").arg(n));
    if (status == TSaidaVolumeStatus::Cancelado)
        recusar(QStringLiteral("Volume(%1) Cancelado!!!").arg(n));
    if (status > TSaidaVolumeStatus::EmSeparacao)
        recusar(QStringLiteral("operação não Permitida para este volume(%1)!!!").arg(n));
    if (CdsCaixaVolume->contar([&](const TMemRow &l) { return l.asInteger(u"CdVolume") == n; }) > 0)
        recusar(QStringLiteral("Volume(%1) já inserido neste Lote de Separação!").arg(n));
    if (const int lote = TEquiptoLoteSeparacao::SearchVolumeLotePend(n); lote > 0)
        recusar(QStringLiteral("Volume já incluso em outro Lote(%1)!").arg(lote));
    // A volume picked alone on the picking screen stays there.
    const auto vinculo = TSeparacao::GetCaixaStatus(0, QStringLiteral("0"), n);
    if (vinculo->IdSeparacao() > 0)
        recusar(QStringLiteral("Volume já vinculado à caixa (%1).").arg(vinculo->CdCaixa()));
    // The field is rewritten with the numeric code, so btnInserirClick's inteiro reads the volume
    // number rather than the scanned label.
    EdtCdVolume->setText(QString::number(n));
}

// ---------------------------------------------------------------------------
// Rows

void TFrmEquiptoTransitMontarLoteSeparacao::btnInserirClick()
{
    // Box and volume are required first, then position, with focus moved to the position field
    // when only it is missing.
    if (EdtCdCaixa->text().trimmed().isEmpty() || EdtCdVolume->text().trimmed().isEmpty())
        throw EColetor(QStringLiteral("Informe a Caixa e o Volume!"));
    if (EdtPosicao->text().trimmed().isEmpty()) {
        EdtPosicao->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Informe a posição da caixa no Equipto!"));
    }
    // With MaximoLinhas = 20, an insert is refused once the table holds 20 rows.
    if (CdsCaixaVolume->recordCount() >= MaximoLinhas)
        throw EColetor(QStringLiteral("Capacidade do Equipto Transitável atingida!!"));
    // The position is read again through Posicao, which refuses a value below 1 even if the field
    // changed without being left.
    const qint64 posicao = Posicao();
    CdsCaixaVolume->inserir({{QStringLiteral("CdCaixa"), inteiro(EdtCdCaixa)},
                             {QStringLiteral("Posicao"), posicao},
                             {QStringLiteral("CdVolume"), inteiro(EdtCdVolume)}});
    // The three scan fields clear and focus returns to the box field, ready for the next row.
    for (QLineEdit *e : {EdtCdCaixa, EdtPosicao, EdtCdVolume})
        e->clear();
    EdtCdCaixa->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitMontarLoteSeparacao::GrdCaixaVolumeClick(int linha, int coluna)
{
    // Deletion works only while editing and only on the Excluir column; any other click just
    // selects the row.
    if (!vgHabilitado || m_modeloCaixaVolume->campoDaColuna(coluna) != CampoExcluir)
        return;
    // The clicked grid row becomes the current record, which excluir then deletes.
    CdsCaixaVolume->setRecNo(linha);
    CdsCaixaVolume->excluir();
    EdtCdCaixa->setFocus(Qt::OtherFocusReason);
}

void TFrmEquiptoTransitMontarLoteSeparacao::MostrarProdutos()
{
    // Without a lot object the page stays as Limpar left it, empty.
    if (!ObjEquiptoLoteSeparacao)
        return;
    // Itens is the row count and SKU the sum of QtAtendida cast to a whole number: rows holding 2
    // and 3 give Itens = 2 and SKU = 5.
    CdsEndLtSeparacao->carregar(TEquiptoLoteSeparacao::ListaEndereco(ObjEquiptoLoteSeparacao->IdLoteSeparacao()));
    LblItens->setText(QStringLiteral("Itens = %1").arg(CdsEndLtSeparacao->recordCount()));
    LblSku->setText(QStringLiteral("SKU = %1").arg(static_cast<qint64>(CdsEndLtSeparacao->soma(u"QtAtendida"))));
}

// ---------------------------------------------------------------------------
// Saving

void TFrmEquiptoTransitMontarLoteSeparacao::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    MostrarAguarde();
    try {
        // A blank object is made when none exists, with the same zeros as Novo.
        if (!ObjEquiptoLoteSeparacao)
            ObjEquiptoLoteSeparacao = std::make_unique<TEquiptoLoteSeparacao>(0, 0, QString(), QString(), 0, 0, 0, 0);
        TEquiptoLoteSeparacao &lote = *ObjEquiptoLoteSeparacao;
        lote.setIdLoteSeparacao(static_cast<int>(inteiro(EdtIdLoteSeparacao)));
        lote.setCdEquipto(static_cast<int>(inteiro(EdtCdEquipto)));
        lote.setDtInicio(EdtDtInicio->text().trimmed());
        lote.setDtTermino(EdtDtTermino->text().trimmed());
        // The lot's user is the one saving, not the one loaded from the stored lot.
        lote.setCdUsuario(vgUsuario ? vgUsuario->Codigo() : 0);
        // Rows are rebuilt from the grid in its order, so deleted rows disappear from the lot.
        // TCxaVol takes volume, box and position in that order.
        QList<TCxaVol> linhas;
        for (int i = 0; i < CdsCaixaVolume->recordCount(); ++i)
            linhas.append({CdsCaixaVolume->value(i, u"CdVolume").toLongLong(),
                           CdsCaixaVolume->value(i, u"CdCaixa").toLongLong(),
                           CdsCaixaVolume->value(i, u"Posicao").toInt()});
        lote.ListaCxaVol() = linhas;
        lote.Salvar();
    } catch (...) {
        // Still editing, with every row.
        FecharAguarde();
        // Focus goes back to the cart field and the exception continues to the caller.
        EdtCdEquipto->setFocus(Qt::OtherFocusReason);
        throw;
    }
    FecharAguarde();
    // Only a successful save clears the screen and returns to the lookup state.
    Limpar();
    Desabilitar();
}
