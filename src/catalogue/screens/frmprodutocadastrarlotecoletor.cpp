#include "frmprodutocadastrarlotecoletor.h"

#include "cabecalhoproduto.h"
#include "helperstela.h"
#include "erros.h"
#include "frmprodutopesquisarcoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "leituraproduto.h"
#include "lote.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "usuario.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Lots of products without lot control are generated, never edited.
constexpr int ControleSemLote = 3;
// Only under this control code is the lot number typed; under any other permitted code the field
// shows "ND" and stays locked.
constexpr int ControlePorLote = 1;
// This light grey is used both for zero-stock rows and for the legend swatch.
const QColor CorEstoqueZerado(0xD3, 0xD3, 0xD3);

QLineEdit *campoData(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Day, month and two-digit year.
    e->setInputMask(QStringLiteral("00/00/00;_"));
    return e;
}

// The masked text "dd/mm/yy" as a date of this century; invalid otherwise.
// The mask fixes the order, whatever the workstation's locale.
QDate DataDoCampo(const QLineEdit *campo)
{
    return DataMascarada(campo->text());
}

QString TextoData(const QDate &data)
{
    // An invalid date gives empty text, which leaves the masked field blank; 5 March 2024 gives
    // "05/03/24".
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}
} // namespace

TfrmProdutoCadastrarLoteColetor::TfrmProdutoCadastrarLoteColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmProdutoCadastrarLoteColetor"));
    setWindowTitle(QStringLiteral("Cadastrar Lote"));
    MontarTela();

    vgCodigoFuncao = CodigoFuncaoTela;
    // Limpar also drops any product and lot, so the screen starts with an empty list.
    Limpar();
    Desabilitar();
}

TfrmProdutoCadastrarLoteColetor::~TfrmProdutoCadastrarLoteColetor() = default;

void TfrmProdutoCadastrarLoteColetor::MontarTela()
{
    pgcLotes = new QTabWidget(this);
    pgcLotes->setObjectName(QStringLiteral("pgcLotes"));

    pgCadastro = new QWidget;
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    m_cabecalho = CriarCabecalhoProduto(pgCadastro);
    edtCodigo = m_cabecalho.Codigo;
    btnPesquisar = m_cabecalho.Pesquisar;
    edtProduto = m_cabecalho.Produto;
    edtLote = new QLineEdit(pgCadastro);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    // Room for a whole GS1 scan; the lot itself keeps 50 (TLote::Validar).
    edtLote->setMaxLength(200);
    Maiusculas(edtLote);
    lblLote = new QLabel(QStringLiteral("Lote"), pgCadastro);
    lblLote->setBuddy(edtLote);
    edtDataFabricacao = campoData("edtDataFabricacao", pgCadastro);
    lblDataFabricacao = new QLabel(QStringLiteral("Dt. Fabricação"), pgCadastro);
    lblDataFabricacao->setBuddy(edtDataFabricacao);
    edtDataVencimento = campoData("edtDataVencimento", pgCadastro);
    lblDataVencimento = new QLabel(QStringLiteral("Dt. Vencimento"), pgCadastro);
    lblDataVencimento->setBuddy(edtDataVencimento);

    auto *datas = new QGridLayout;
    datas->setVerticalSpacing(2);
    datas->addWidget(lblDataFabricacao, 0, 0);
    datas->addWidget(lblDataVencimento, 0, 1);
    datas->addWidget(edtDataFabricacao, 1, 0);
    datas->addWidget(edtDataVencimento, 1, 1);

    QVBoxLayout *cadastro = m_cabecalho.Pagina;
    cadastro->addWidget(lblLote);
    cadastro->addWidget(edtLote);
    cadastro->addLayout(datas);
    cadastro->addStretch();

    pgLotes = new QWidget;
    pgLotes->setObjectName(QStringLiteral("pgLotes"));
    chkExibirTodos = new QCheckBox(QStringLiteral("Exibir Todos"), pgLotes);
    chkExibirTodos->setObjectName(QStringLiteral("chkExibirTodos"));
    cdsLotes = new TMemTable(this);
    cdsLotes->setObjectName(QStringLiteral("cdsLotes"));
    // Rows are sorted by lot name, then by manufacture date, then by expiry date.
    cdsLotes->setIndexFieldNames(QStringLiteral("nmLote;dtFabricacao;dtVencimento"));
    dbgLotes = GradeRegistros(pgLotes, QStringLiteral("dbgLotes"));
    m_modeloLotes = new TGridModel(cdsLotes, this);
    m_modeloLotes->setColunas({{QStringLiteral("nmLote"), QStringLiteral("Lote"), 80},
                               {QStringLiteral("dtFabricacao"), QStringLiteral("Fabricação"), 76, {},
                                QStringLiteral("dd/mm/yy")},
                               {QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 76, {},
                                QStringLiteral("dd/mm/yy")}});
    // Lots without stock in grey.
    m_modeloLotes->setCorLinha([](const TMemRow &linha) {
        // A row with qtTotal 0 gets a grey background and black text, and every other row keeps
        // the default colours.
        if (linha.asInteger(u"qtTotal") == 0)
            return TCores{CorEstoqueZerado, QColor(Qt::black)};
        return TCores{};
    });
    m_modeloLotes->vincular(dbgLotes);

    auto *amostra = new QLabel(pgLotes);
    amostra->setFixedSize(14, 14);
    amostra->setAutoFillBackground(true);
    amostra->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid gray; }")
                               .arg(CorEstoqueZerado.name()));
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(amostra);
    legenda->addWidget(new QLabel(QStringLiteral("Estoque Zerado"), pgLotes));
    legenda->addStretch();

    auto *lotes = new QVBoxLayout(pgLotes);
    lotes->setContentsMargins(2, 2, 2, 2);
    lotes->setSpacing(2);
    lotes->addWidget(chkExibirTodos);
    lotes->addWidget(dbgLotes, 1);
    lotes->addLayout(legenda);

    pgcLotes->addTab(pgCadastro, QStringLiteral("Cadastro"));
    pgcLotes->addTab(pgLotes, QStringLiteral("Lotes"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcLotes);

    setTabOrder(edtCodigo, btnPesquisar);
    setTabOrder(btnPesquisar, edtProduto);
    setTabOrder(edtProduto, edtLote);
    setTabOrder(edtLote, edtDataFabricacao);
    setTabOrder(edtDataFabricacao, edtDataVencimento);

    // Leaving the code field reads its text as a code, an EAN or a whole GS1 label (see
    // LerProduto).
    AoSairDoCampo(edtCodigo, [this] { LerProduto(edtCodigo->text()); });
    // Leaving the lot field splits a scanned GS1 label into the lot number and its dates.
    AoSairDoCampo(edtLote, [this] { LerLote(); });
    // While the header takes input, any edit to the code clears the name and, through Limpar,
    // drops the product and lot and empties the list.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] {
        if (!edtCodigo->isEnabled())
            return;
        edtProduto->clear();
        Limpar();
        DefinirAtalhos({aPesquisar, aFechar});
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ComErro([this] { Pesquisar(); }); });
    // The signal is clicked, not toggled, so the list is reloaded only when the user clicks the
    // box.
    connect(chkExibirTodos, &QCheckBox::clicked, this, [this] { ComErro([this] { CarregarLotes(); }); });
}

// ---------------------------------------------------------------------------
// Slots of the standard screen

void TfrmProdutoCadastrarLoteColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    m_cabecalho.Habilitar(true);
    for (QWidget *w : {static_cast<QWidget *>(lblLote), static_cast<QWidget *>(edtLote),
                       static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(false);
    dbgLotes->setEnabled(true);
    DefinirAtalhos({aPesquisar, aFechar});
}

void TfrmProdutoCadastrarLoteColetor::Habilitar()
{
    // A chosen lot is checked against its own product, and otherwise the loaded product is used.
    TProduto *produto = vgLote ? vgLote->Produto() : vgProduto.get();
    if (!produto)
        throw EColetor(MsgSemRegistro);
    const int controle = produto->Controle().Codigo();
    // Both refusals happen before the base class's Habilitar, so a refused lot leaves the screen
    // idle.
    if (controle == ControleSemLote)
        throw EColetor(QStringLiteral("Operação não permitida!\rO produto selecionado não permite edição dos Lotes"));

    TfrmPadraoColetor::Habilitar();
    pgcLotes->setCurrentWidget(pgCadastro);
    m_cabecalho.Habilitar(false);
    for (QWidget *w : {static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(true);
    dbgLotes->setEnabled(false);
    DefinirAtalhos({aSalvar, aCancelar});
    if (controle == ControlePorLote) {
        lblLote->setEnabled(true);
        edtLote->setEnabled(true);
        edtLote->setFocus(Qt::OtherFocusReason);
    } else {
        // Lots named by expiry date: the number is not typed here.
        edtLote->setText(QStringLiteral("ND"));
        lblLote->setEnabled(false);
        edtLote->setEnabled(false);
        edtDataFabricacao->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmProdutoCadastrarLoteColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    // Because the product is dropped before CarregarLotes runs, the list comes back empty.
    LiberarObjetos();
    LimparCampos();
    CarregarLotes();
    pgcLotes->setCurrentWidget(pgCadastro);
}

void TfrmProdutoCadastrarLoteColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgLote.reset();
    vgProduto.reset();
}

void TfrmProdutoCadastrarLoteColetor::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    if (!vgLote)
        throw EColetor(MsgSemRegistro);
    // A label saved without leaving the field is read first: its text
    // never renames the lot.
    LerLote();

    // Both dates are checked before throwing. If both are invalid, the message and the focus
    // belong to the expiry date, because it is checked last.
    QString erro;
    const QDate fabricacao = DataDoCampo(edtDataFabricacao);
    if (!fabricacao.isValid()) {
        edtDataFabricacao->setFocus(Qt::OtherFocusReason);
        erro = QStringLiteral("Data de Fabricação inválida.");
    }
    const QDate vencimento = DataDoCampo(edtDataVencimento);
    if (!vencimento.isValid()) {
        edtDataVencimento->setFocus(Qt::OtherFocusReason);
        erro = QStringLiteral("Data de Vencimento inválida.");
    }
    if (!erro.isEmpty())
        throw EColetor(QStringLiteral("Operação inválida!\r") + erro);

    // "ND" only shows that the number is not typed: such a lot keeps its own.
    if (edtLote->isEnabled())
        vgLote->setLote(edtLote->text().trimmed());
    vgLote->setDataFabricacao(fabricacao);
    vgLote->setDataVencimento(vencimento);
    // With no user logged in, the name stored is empty.
    vgLote->setUsuario(vgUsuario ? vgUsuario->Nome() : QString());
    // Only Alterar is called, so this screen changes existing lots and never adds new ones.
    vgLote->Alterar();
    CarregarLotes();
}

// ---------------------------------------------------------------------------
// Operations

void TfrmProdutoCadastrarLoteColetor::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    if (vgHabilitado)
        return;
    PegarProduto(ProdutoPesquisado(this));
}

void TfrmProdutoCadastrarLoteColetor::PegarProduto(const QString &pCodigo)
{
    if (pCodigo.trimmed().isEmpty())
        return;
    // The lot, the product and the fields are cleared before the lookup, so a failed lookup leaves
    // nothing stale behind.
    vgLote.reset();
    vgProduto.reset();
    LimparCampos();
    vgProduto = TProduto::PegarProduto(pCodigo);
    m_cabecalho.Mostrar(*vgProduto);
    CarregarLotes();
    DefinirAtalhos({aPesquisar, aFechar});
}

void TfrmProdutoCadastrarLoteColetor::LerProduto(const QString &pTexto)
{
    const TLeituraProduto leitura = LerLeituraProduto(pTexto);
    // Text that is not a GS1 label is treated as a plain code or EAN.
    if (!leitura.GS1) {
        PegarProduto(pTexto);
        return;
    }
    // Product, lot and dates of the label together, or nothing at all.
    try {
        PegarProduto(leitura.Codigo);
        // A label that carries no lot loads the product only.
        if (leitura.GS1->Lote.isEmpty())
            return;
        std::unique_ptr<TLote> lote;
        try {
            // Database errors pass through unchanged; any other EColetor from the lookup becomes a
            // message that names the missing lot.
            lote = TLote::PegarLote(leitura.GS1->Lote, vgProduto->Codigo());
        } catch (const EBancoDados &) {
            throw;
        } catch (const EColetor &) {
            throw EColetor(QStringLiteral("Lote não encontrado!\rO produto não tem o lote %1.").arg(leitura.GS1->Lote));
        }
        lote->setProduto(TProduto::PegarProduto(leitura.Codigo));
        // The old lot name is recorded as the current one before any edit.
        lote->setLoteAntigo(lote->Lote());
        vgLote = std::move(lote);
        edtLote->setText(vgLote->Lote());
        edtDataFabricacao->setText(TextoData(vgLote->DataFabricacao()));
        edtDataVencimento->setText(TextoData(vgLote->DataVencimento()));
        // Habilitar can refuse the lot, for example under ControleSemLote; the catch below then
        // clears everything.
        Habilitar();
        // The label's dates are applied after the stored ones are shown, so the dates read from
        // the label replace them in the fields.
        PreencherDatas(*leitura.GS1);
    } catch (...) {
        vgLote.reset();
        vgProduto.reset();
        LimparCampos();
        edtProduto->clear();
        CarregarLotes();
        throw;
    }
}

void TfrmProdutoCadastrarLoteColetor::LerLote()
{
    // Only an edited lot whose number is typed is read as a label.
    if (!vgLote || !edtLote->isEnabled())
        return;
    const auto leitura = LerLoteGS1(edtLote->text(), vgLote->CodigoProduto());
    // Text that is not a GS1 label leaves the field as typed.
    if (!leitura)
        return;
    edtLote->setText(leitura->Lote);
    PreencherDatas(*leitura);
}

void TfrmProdutoCadastrarLoteColetor::PreencherDatas(const TLeituraGS1 &pLeitura)
{
    // Only the dates the label carries overwrite the fields.
    if (pLeitura.Fabricacao.isValid())
        edtDataFabricacao->setText(TextoData(pLeitura.Fabricacao));
    if (!pLeitura.Validade.isValid())
        return;
    edtDataVencimento->setText(TextoData(pLeitura.Validade));
    // The label's expiry is compared with the lot's stored expiry, and any text AvisoValidadeGS1
    // returns is shown as a warning.
    const QString aviso = vgLote ? AvisoValidadeGS1(pLeitura, vgLote->DataVencimento()) : QString();
    if (!aviso.isEmpty())
        ShowWarning(aviso);
}

void TfrmProdutoCadastrarLoteColetor::dbgLotesDblClick()
{
    // While a lot is being edited, a double click does not switch to another lot.
    if (vgHabilitado)
        return;
    if (cdsLotes->isEmpty() || cdsLotes->recNo() < 0)
        throw EColetor(MsgSemRegistro);
    auto lote = std::make_unique<TLote>();
    lote->setCodigo(static_cast<int>(cdsLotes->asInteger(u"cdLote")));
    // The product is loaded again from the row's product code, so Habilitar checks that product's
    // control code.
    lote->setProduto(TProduto::PegarProduto(QString::number(cdsLotes->asInteger(u"cdProduto"))));
    lote->setLote(cdsLotes->asString(u"nmLote"));
    lote->setLoteAntigo(lote->Lote());
    lote->setDataFabricacao(cdsLotes->asDate(u"dtFabricacao"));
    lote->setDataVencimento(cdsLotes->asDate(u"dtVencimento"));
    vgLote = std::move(lote);
    edtLote->setText(vgLote->Lote());
    edtDataFabricacao->setText(TextoData(vgLote->DataFabricacao()));
    edtDataVencimento->setText(TextoData(vgLote->DataVencimento()));
    try {
        Habilitar();
    } catch (...) {
        // Refused: the screen stays idle, with nothing half chosen.
        vgLote.reset();
        LimparCampos();
        throw;
    }
}

void TfrmProdutoCadastrarLoteColetor::LimparCampos()
{
    edtLote->clear();
    edtDataFabricacao->clear();
    edtDataVencimento->clear();
}

void TfrmProdutoCadastrarLoteColetor::CarregarLotes()
{
    // The filter is set before loading; unchecked, only rows with nonzero qtTotal are kept.
    if (chkExibirTodos->isChecked())
        cdsLotes->setFiltro({});
    else
        cdsLotes->setFiltro([](const TMemRow &linha) { return linha.asInteger(u"qtTotal") != 0; });
    if (vgProduto)
        cdsLotes->carregar(TLote::ListarLotes(vgProduto->Codigo()));
    else
        cdsLotes->limpar();
}

bool TfrmProdutoCadastrarLoteColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // The grid double click is handled only for events the base filter left unconsumed, which also
    // covers a double click on an empty grid.
    const bool consumido = TfrmPadraoColetor::eventFilter(objeto, evento);
    // Also a double click on an empty grid, which has no row to report.
    if (!consumido && DuploCliqueNaGrade(objeto, evento, dbgLotes)) {
        ComErro([this] { dbgLotesDblClick(); });
        return true;
    }
    return consumido;
}
