/*
 * Shared screen for the segregated or returned quantities of one product in a receiving, chosen by
 * the TVariante given at construction. Its segregado flag picks the reason table, the list and the
 * write and remove calls, and its strings name the grid, the quantity and reason fields and the
 * invalid-reason message. Once the receiving and the product are set, Exibir fills the lot and
 * reason combos and the list through Recarregar, then looks up the first lot. Inserir adds the
 * typed quantity after checking the lot and the reason again against fresh data. Remover deletes
 * the grid row's lot and reason entry, and every write or failure ends with Recarregar.
 */
#include "frmentradacadastrarcoletormotivo.h"

#include "datacampo.h"
#include "entrada.h"
#include "erros.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "lote.h"
#include "memtable.h"
#include "produto.h"
#include "segregadomotivo.h"
#include "teclastela.h"
#include "usuario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

// The variant is copied into m_variante, and its strings are used for the object name, the title,
// the grid name and the columns.
TfrmEntradaCadastrarColetorMotivo::TfrmEntradaCadastrarColetorMotivo(const TVariante &variante, QWidget *parent)
    : TfrmPadraoColetor(parent), m_variante(variante)
{
    setObjectName(QLatin1String(variante.objeto));
    setWindowTitle(variante.titulo);

    lblProduto = new QLabel(this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    cbbLotes = new QComboBox(this);
    cbbLotes->setObjectName(QStringLiteral("cbbLotes"));
    lblLotes = Rotulo(QStringLiteral("Vencimento | Lote"), cbbLotes, this);
    lblLotes->setObjectName(QStringLiteral("lblLotes"));
    edtQtdLote = new QLineEdit(this);
    edtQtdLote->setObjectName(QStringLiteral("edtQtdLote"));
    cbbMotivos = new QComboBox(this);
    cbbMotivos->setObjectName(QStringLiteral("cbbMotivos"));
    btnInserir = new QPushButton(QStringLiteral("Inserir"), this);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setToolTip(QStringLiteral("Inserir"));
    btnInserir->setAutoDefault(true);
    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnRemover->setToolTip(QStringLiteral("Remover"));
    btnRemover->setAutoDefault(false);
    // Both combos size to at least eight characters instead of to their longest item, so long lot
    // or reason names don't widen the layout.
    for (QComboBox *c : {cbbLotes, cbbMotivos}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }

    cdsLotes = new TMemTable(this);
    cdsMotivos = new TMemTable(this);
    cdsLista = new TMemTable(this);
    dbgLista = new QTableView(this);
    dbgLista->setObjectName(variante.grade);
    dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLista->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLista->verticalHeader()->setDefaultSectionSize(18);
    dbgLista->verticalHeader()->hide();
    dbgLista->setFocusPolicy(Qt::ClickFocus);
    m_modelo = new TGridModel(cdsLista, this);
    // Lot and date columns are fixed; the quantity column and the reason-name column take their
    // fields and titles from the variant.
    m_modelo->setColunas({{QStringLiteral("nmLote"), QStringLiteral("Lote"), 56},
                          {QStringLiteral("dtFabricacao"), QStringLiteral("Dt. Fab."), 52, {}, QStringLiteral("dd/mm/yy")},
                          {QStringLiteral("dtVencimento"), QStringLiteral("Dt. Venc."), 52, {}, QStringLiteral("dd/mm/yy")},
                          {variante.campoQuantidade, variante.tituloQuantidade, 44},
                          {variante.nomeMotivo, QStringLiteral("Motivo"), 90}});
    m_modelo->vincular(dbgLista);
    connect(dbgLista->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { ComErro([&] { ToggleSortField(*cdsLista, m_modelo->campoDaColuna(coluna)); }); });

    auto *g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(2);
    g->addWidget(lblProduto, 0, 0, 1, 3);
    g->addWidget(lblLotes, 1, 0, 1, 3);
    g->addWidget(cbbLotes, 2, 0, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Qtd."), edtQtdLote, this), 3, 0);
    g->addWidget(Rotulo(QStringLiteral("Motivo"), cbbMotivos, this), 3, 1, 1, 2);
    g->addWidget(edtQtdLote, 4, 0);
    g->addWidget(cbbMotivos, 4, 1, 1, 2);
    g->addWidget(btnInserir, 5, 1);
    g->addWidget(btnRemover, 5, 2);
    g->addWidget(dbgLista, 6, 0, 1, 3);
    // The grid is outside the Enter chain: keys choose and remove its row.
    auto *teclas = new TTeclasTela(this);
    // F3 always moves to the grid; F8 is offered only while Remover is enabled.
    teclas->adicionar(QKeySequence(Qt::Key_F3), QStringLiteral("Lista"), [this] { FocarGrade(dbgLista); });
    teclas->adicionar(QKeySequence(Qt::Key_F8), QStringLiteral("Remover"), [this] { btnRemoverClick(); },
                      [this] { return btnRemover->isEnabled(); });
    lblTeclas = teclas->criarLinha(this);
    g->addWidget(lblTeclas, 7, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    setTabOrder(cbbLotes, edtQtdLote);
    setTabOrder(edtQtdLote, cbbMotivos);
    setTabOrder(cbbMotivos, btnInserir);
    setTabOrder(btnInserir, btnRemover);

    // activated fires only on a choice by the user, never on the index changes Recarregar makes,
    // so only the operator's pick runs the lookup.
    connect(cbbLotes, &QComboBox::activated, this, [this] { ComErro([this] { SelecionarLote(); }); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { btnInserirClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { ComErro([this] { btnRemoverClick(); }); });
    // Only Fechar is offered; the buttons, not the standard shortcuts, add and remove entries.
    DefinirAtalhos({aFechar});
}

TfrmEntradaCadastrarColetorMotivo::~TfrmEntradaCadastrarColetorMotivo() = default;

int TfrmEntradaCadastrarColetorMotivo::CodigoUsuario() const
{
    return vgUsuario ? vgUsuario->Codigo() : 0;
}

void TfrmEntradaCadastrarColetorMotivo::SetvgProduto(std::unique_ptr<TProduto> pProduto)
{
    FProduto = std::move(pProduto);
}

void TfrmEntradaCadastrarColetorMotivo::Exibir()
{
    lblProduto->setText(FProduto ? FProduto->Nome() : QString());
    Recarregar();
    Habilitar();
    // The keypad starts at the lot (or the quantity, without lots to choose).
    (cbbLotes->isEnabled() ? static_cast<QWidget *>(cbbLotes) : static_cast<QWidget *>(edtQtdLote))
        ->setFocus(Qt::OtherFocusReason);
    // Looks up the first lot; with no lots this throws the invalid-lot error to Exibir's caller
    // after a reload.
    SelecionarLote();
}

void TfrmEntradaCadastrarColetorMotivo::Recarregar()
{
    // Without a receiving or a product it returns and leaves the combos and list unchanged.
    if (!vgEntrada || !FProduto)
        return;
    const qint64 produto = FProduto->Codigo();
    cdsLotes->carregar(vgEntrada->ListarLotes(produto, CodigoUsuario()));
    // Ordered by expiry, then by name, so the combo lists the earliest expiry first.
    cdsLotes->setIndexFieldNames(QStringLiteral("dtVencimento;nmLote"));
    {
        // Signals are blocked while the combo is refilled and its index is set, so no handler runs
        // halfway through.
        const QSignalBlocker bloqueio(cbbLotes);
        cbbLotes->clear();
        for (int i = 0; i < cdsLotes->recordCount(); ++i)
            cbbLotes->addItem(TextoData(cdsLotes->linha(i).asDate(u"dtVencimento"))
                              + QStringLiteral(" | ") + cdsLotes->value(i, u"nmLote").toString());
        cbbLotes->setCurrentIndex(cbbLotes->count() > 0 ? 0 : -1);
    }
    // Reasons are reloaded each time, so one added or renamed elsewhere appears; the first one is
    // then chosen.
    CarregarMotivos();
    {
        const QSignalBlocker bloqueio(cbbMotivos);
        cbbMotivos->setCurrentIndex(cbbMotivos->count() > 0 ? 0 : -1);
    }
    // The grid's list comes from the receiving's segregated or returned entries, as the variant
    // says, for this product and user.
    cdsLista->carregar(m_variante.segregado ? vgEntrada->ListarSegregados(produto, CodigoUsuario())
                                            : vgEntrada->ListarDevolvidos(produto, CodigoUsuario()));
}

void TfrmEntradaCadastrarColetorMotivo::CarregarMotivos()
{
    // Every reason is loaded (both filters empty) and sorted by name; the combo holds names only,
    // so SalvarRegistro finds the code again by name.
    cdsMotivos->carregar(m_variante.segregado ? TSegregadoMotivo::Pesquisar(QString(), QString())
                                              : TDevolucaoMotivo::Pesquisar(QString(), QString()));
    cdsMotivos->setIndexFieldNames(m_variante.nomeMotivo);
    const QSignalBlocker bloqueio(cbbMotivos);
    cbbMotivos->clear();
    for (int i = 0; i < cdsMotivos->recordCount(); ++i)
        cbbMotivos->addItem(cdsMotivos->value(i, m_variante.nomeMotivo).toString());
}

void TfrmEntradaCadastrarColetorMotivo::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    // With no product the control is 0, so the lot combo is disabled; it is enabled only for
    // controls 1 and 2.
    const int controle = FProduto ? FProduto->Controle().Codigo() : 0;
    const bool lotes = controle == 1 || controle == 2;
    lblLotes->setEnabled(lotes);
    cbbLotes->setEnabled(lotes);
    DefinirAtalhos({aFechar});
}

void TfrmEntradaCadastrarColetorMotivo::SelecionarLote()
{
    // Any lot held is dropped first, so a failed lookup leaves none held.
    vgLote.reset();
    try {
        // An empty combo, with no lots listed for this product, fails here before any lookup.
        if (cbbLotes->currentIndex() < 0)
            throw EColetor(QStringLiteral("Lote inválido!\rEdite os Lotes deste produto antes de continuar."));
        const QString entrada = cbbLotes->currentText();
        // The expiry goes on in the workstation's own short format, which
        // the lookup reads.
        const QDate vencimento = DataMascarada(entrada.left(8));
        vgLote = vgEntrada->LocalizarLote(*FProduto, CodigoUsuario(), entrada.mid(11),
                                          QLocale().toString(vencimento, QLocale::ShortFormat));
    } catch (...) {
        // On failure the combos and list are refreshed, and the error goes up.
        Recarregar();
        throw;
    }
}

void TfrmEntradaCadastrarColetorMotivo::btnInserirClick()
{
    Salvar();
    // Focus returns to the lot combo for the next entry.
    cbbLotes->setFocus(Qt::OtherFocusReason);
}

void TfrmEntradaCadastrarColetorMotivo::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    try {
        // The lot is read again from the combo, so a lot removed since it was shown fails here.
        SelecionarLote();
        int motivo = 0;
        try {
            if (cbbMotivos->currentIndex() < 0)
                throw EColetor(m_variante.motivoInvalido);
            // The chosen name is kept before the reasons are reloaded, then it must be found again
            // in both the combo and the table; a reason renamed or deleted elsewhere fails with
            // the altered-or-deleted message.
            const QString nome = cbbMotivos->currentText();
            CarregarMotivos();
            const int i = cbbMotivos->findText(nome);
            if (i < 0 || !cdsMotivos->locate(m_variante.nomeMotivo, nome))
                throw EColetor(QStringLiteral("O Motivo selecionado teve o seu cadastro alterado ou excluído!"));
            const QSignalBlocker bloqueio(cbbMotivos);
            cbbMotivos->setCurrentIndex(i);
            // The reason code comes from the table's record at the located name, not from the
            // combo.
            motivo = static_cast<int>(cdsMotivos->asInteger(m_variante.campoMotivo));
        } catch (...) {
            Recarregar();
            throw;
        }
        // An integer, sign and all; a letter anywhere is refused.
        const int quantidade = static_cast<int>(
            QuantidadeDoCampo(edtQtdLote, QStringLiteral("Quantidade do Lote inválida!"), {.sinal = true}));
        // The variant picks which kind of entry gets the quantity, for this product, lot, user and
        // reason, with taSomar as the mode.
        if (m_variante.segregado)
            vgEntrada->ConferirSegregado(FProduto->Codigo(), vgLote->Codigo(), CodigoUsuario(), motivo, quantidade,
                                         taSomar);
        else
            vgEntrada->ConferirDevolucao(FProduto->Codigo(), vgLote->Codigo(), CodigoUsuario(), motivo, quantidade,
                                         taSomar);
    } catch (...) {
        // Any failure in the lot, reason, quantity or write refreshes the screen before the error
        // goes up.
        Recarregar();
        throw;
    }
    Recarregar();
    cbbLotes->setFocus(Qt::OtherFocusReason);
}

void TfrmEntradaCadastrarColetorMotivo::btnRemoverClick()
{
    Excluir();
}

void TfrmEntradaCadastrarColetorMotivo::ExcluirRegistro()
{
    TfrmPadraoColetor::ExcluirRegistro();
    try {
        // Acts only on a current row of a non-empty list; otherwise nothing is removed but the
        // screen still reloads.
        if (!cdsLista->isEmpty() && cdsLista->recNo() >= 0) {
            const int lote = static_cast<int>(cdsLista->asInteger(u"cdLote"));
            // The row's reason code together with its lot code identify the entry to remove, for
            // this product and user.
            const int motivo = static_cast<int>(cdsLista->asInteger(m_variante.campoMotivo));
            if (m_variante.segregado)
                vgEntrada->ExcluirSegregado(FProduto->Codigo(), lote, CodigoUsuario(), motivo);
            else
                vgEntrada->ExcluirDevolucao(FProduto->Codigo(), lote, CodigoUsuario(), motivo);
        }
    } catch (...) {
        Recarregar();
        throw;
    }
    Recarregar();
}

void TfrmEntradaCadastrarColetorMotivo::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    // The lot and the product are owned here and released with the screen's other objects.
    vgLote.reset();
    FProduto.reset();
}
