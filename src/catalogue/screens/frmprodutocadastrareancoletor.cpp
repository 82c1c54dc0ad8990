/*
 * Screen for the EANs of one product: a header with code, search button and name picks the
 * product, the Cadastro tab edits one EAN and the EANs tab lists the product's EANs from a memory
 * table shown through a grid model. The screen owns the product and the EAN being edited;
 * LiberarObjetos drops both, and Limpar empties the fields and reloads the list from whichever
 * product is held. Editing starts from Novo, with a blank EAN, or from a double click on a grid
 * row, whose values are copied into a TProdutoEAN. SalvarRegistro writes the fields back and
 * reloads the list, while Habilitar and Desabilitar switch which part takes input and which
 * shortcuts are offered.
 */
#include "frmprodutocadastrareancoletor.h"

#include "cabecalhoproduto.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "erros.h"
#include "frmprodutopesquisarcoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "produtoean.h"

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

TfrmProdutoCadastrarEANColetor::TfrmProdutoCadastrarEANColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmProdutoCadastrarEANColetor"));
    setWindowTitle(QStringLiteral("Cadastrar EAN"));
    MontarTela();

    vgCodigoFuncao = CodigoFuncaoTela;
    // The screen starts idle, with empty fields, no product held and only Pesquisar and Fechar
    // offered.
    Limpar();
    LiberarObjetos();
    Desabilitar();
    DefinirAtalhos({aPesquisar, aFechar});
}

TfrmProdutoCadastrarEANColetor::~TfrmProdutoCadastrarEANColetor() = default;

void TfrmProdutoCadastrarEANColetor::MontarTela()
{
    pgcEANs = new QTabWidget(this);
    pgcEANs->setObjectName(QStringLiteral("pgcEANs"));

    pgCadastro = new QWidget;
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    m_cabecalho = CriarCabecalhoProduto(pgCadastro);
    edtCodigo = m_cabecalho.Codigo;
    btnPesquisar = m_cabecalho.Pesquisar;
    edtProduto = m_cabecalho.Produto;
    edtEAN = new QLineEdit(pgCadastro);
    edtEAN->setObjectName(QStringLiteral("edtEAN"));
    edtEAN->setMaxLength(50);
    Maiusculas(edtEAN);
    edtQuantidade = new QLineEdit(pgCadastro);
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    Maiusculas(edtQuantidade);
    chkPrincipal = new QCheckBox(QStringLiteral("Principal"), pgCadastro);
    chkPrincipal->setObjectName(QStringLiteral("chkPrincipal"));

    auto *linhaQuantidade = new QHBoxLayout;
    linhaQuantidade->addWidget(edtQuantidade, 1);
    linhaQuantidade->addWidget(chkPrincipal, 1);

    QVBoxLayout *cadastro = m_cabecalho.Pagina;
    cadastro->addWidget(Rotulo(QStringLiteral("EAN"), edtEAN, pgCadastro));
    cadastro->addWidget(edtEAN);
    cadastro->addWidget(Rotulo(QStringLiteral("Qtd."), edtQuantidade, pgCadastro));
    cadastro->addLayout(linhaQuantidade);
    cadastro->addStretch();

    pgEANs = new QWidget;
    pgEANs->setObjectName(QStringLiteral("pgEANs"));
    cdsEAN = new TMemTable(this);
    cdsEAN->setObjectName(QStringLiteral("cdsEAN"));
    // FlagPrincipal shows "X" for rows whose Principal is 1 and stays blank otherwise, so the
    // grid's third column marks the main EAN.
    cdsEAN->adicionarCampoCalculado({QStringLiteral("FlagPrincipal"), TTipoCampo::Texto, 1, QStringLiteral("Principal")},
                                    [](const TMemRow &linha) {
                                        return QVariant(linha.asInteger(u"Principal") == 1 ? QStringLiteral("X")
                                                                                           : QString());
                                    });
    dbgEAN = GradeRegistros(pgEANs, QStringLiteral("dbgEAN"));
    m_modeloEAN = new TGridModel(cdsEAN, this);
    m_modeloEAN->setColunas({{QStringLiteral("nmEAN"), QStringLiteral("EAN"), 120},
                             {QStringLiteral("qtEAN"), QStringLiteral("Qtd."), 40},
                             {QStringLiteral("FlagPrincipal"), QStringLiteral("Principal"), 55, Qt::AlignCenter}});
    m_modeloEAN->vincular(dbgEAN);
    auto *eans = new QVBoxLayout(pgEANs);
    eans->setContentsMargins(2, 2, 2, 2);
    eans->addWidget(dbgEAN);

    pgcEANs->addTab(pgCadastro, QStringLiteral("Cadastro"));
    pgcEANs->addTab(pgEANs, QStringLiteral("EANs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcEANs);

    setTabOrder(edtCodigo, edtProduto);
    setTabOrder(edtProduto, btnPesquisar);
    setTabOrder(btnPesquisar, edtEAN);
    setTabOrder(edtEAN, edtQuantidade);
    setTabOrder(edtQuantidade, chkPrincipal);

    AoSairDoCampo(edtCodigo, [this] { PegarProduto(edtCodigo->text()); });
    // This runs only while the code field takes input. Editing the code drops the held product and
    // EAN, empties the name, the EAN fields and the list, and offers searching again.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] {
        if (!edtCodigo->isEnabled())
            return;
        LiberarObjetos();
        edtProduto->clear();
        Limpar();
        DefinirAtalhos({aPesquisar, aFechar});
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ComErro([this] { Pesquisar(); }); });
    // Each toggle runs AplicarPrincipal, so checking the box forces the quantity to 1.
    connect(chkPrincipal, &QCheckBox::toggled, this, [this] { AplicarPrincipal(); });
}

// ---------------------------------------------------------------------------
// Slots of the standard screen

void TfrmProdutoCadastrarEANColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    // In the idle state the header takes input, the EAN fields are locked and the grid can be
    // double-clicked.
    m_cabecalho.Habilitar(true);
    edtEAN->setEnabled(false);
    edtQuantidade->setEnabled(false);
    chkPrincipal->setEnabled(false);
    dbgEAN->setEnabled(true);
    dbgEAN->viewport()->update();
    // Novo is offered only once a product is loaded, since an EAN needs a product code.
    if (vgProduto)
        DefinirAtalhos({aNovo, aFechar});
    else
        DefinirAtalhos({aPesquisar, aFechar});
}

void TfrmProdutoCadastrarEANColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    pgcEANs->setCurrentWidget(pgCadastro);
    m_cabecalho.Habilitar(false);
    edtEAN->setEnabled(true);
    chkPrincipal->setEnabled(true);
    // The quantity of a main EAN stays locked, because AplicarPrincipal holds it at 1.
    edtQuantidade->setEnabled(!chkPrincipal->isChecked());
    dbgEAN->setEnabled(false);
    DefinirAtalhos({aSalvar, aCancelar, aExcluir});
    edtEAN->setFocus(Qt::OtherFocusReason);
}

void TfrmProdutoCadastrarEANColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    edtEAN->clear();
    edtQuantidade->clear();
    chkPrincipal->setChecked(false);
    // The list is reloaded from vgProduto, so once LiberarObjetos has run it comes back empty.
    CarregarEANs();
    pgcEANs->setCurrentWidget(pgCadastro);
}

void TfrmProdutoCadastrarEANColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgEAN.reset();
    vgProduto.reset();
}

void TfrmProdutoCadastrarEANColetor::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    // Both objects are needed, because the EAN is saved under the product's code.
    if (!vgEAN || !vgProduto)
        throw EColetor(MsgSemRegistro);
    vgEAN->setCodigoProduto(vgProduto->Codigo());
    vgEAN->setEAN(RemoveSpaces(edtEAN->text()));
    vgEAN->setPrincipal(chkPrincipal->isChecked());
    bool ok = false;
    // The quantity must be a whole number: " 12 " gives 12, while a blank field or "1.5" fails and
    // puts focus on the field.
    const int quantidade = edtQuantidade->text().trimmed().toInt(&ok);
    if (!ok) {
        edtQuantidade->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Quantidade inválida!"));
    }
    vgEAN->setQuantidade(quantidade);
    vgEAN->Salvar();
    // The list is reloaded so that the saved EAN appears in it.
    CarregarEANs();
}

void TfrmProdutoCadastrarEANColetor::ExcluirRegistro()
{
    TfrmPadraoColetor::ExcluirRegistro();
    // With no EAN chosen there is nothing to delete.
    if (!vgEAN)
        return;
    TProdutoEAN::Excluir(vgEAN->Codigo());
    vgEAN.reset();
}

// ---------------------------------------------------------------------------
// Operations

void TfrmProdutoCadastrarEANColetor::Novo()
{
    TfrmPadraoColetor::Novo();
    // Without a product, Novo does only the base class's work.
    if (!vgProduto)
        return;
    vgEAN = std::make_unique<TProdutoEAN>();
    vgEAN->setCodigo(0);
    vgEAN->setCodigoProduto(vgProduto->Codigo());
    Habilitar();
    // This narrows the shortcuts Habilitar set, since a new EAN has nothing to delete.
    DefinirAtalhos({aSalvar, aCancelar});
}

void TfrmProdutoCadastrarEANColetor::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    // While an EAN is being edited, a search does not replace the product.
    if (vgHabilitado)
        return;
    PegarProduto(ProdutoPesquisado(this));
}

void TfrmProdutoCadastrarEANColetor::PegarProduto(const QString &pCodigo)
{
    if (pCodigo.trimmed().isEmpty())
        return;
    // Both objects are dropped before the lookup, so a lookup that throws leaves no stale product
    // or EAN behind.
    vgEAN.reset();
    vgProduto.reset();
    vgProduto = PegarProdutoLido(pCodigo);
    m_cabecalho.Mostrar(*vgProduto);
    // Empties the EAN fields and lists the product's EANs.
    Limpar();
    DefinirAtalhos({aNovo, aPesquisar, aFechar});
}

void TfrmProdutoCadastrarEANColetor::dbgEANDblClick()
{
    // While editing, a double click does not switch to another EAN.
    if (vgHabilitado)
        return;
    // A negative recNo means the table has no current row.
    if (cdsEAN->isEmpty() || cdsEAN->recNo() < 0)
        throw EColetor(MsgSemRegistro);
    auto ean = std::make_unique<TProdutoEAN>();
    ean->setCodigo(static_cast<int>(cdsEAN->asInteger(u"cdEAN")));
    ean->setCodigoProduto(vgProduto ? vgProduto->Codigo() : 0);
    ean->setEAN(cdsEAN->asString(u"nmEAN"));
    ean->setPrincipal(cdsEAN->asInteger(u"Principal") == 1);
    ean->setQuantidade(static_cast<int>(cdsEAN->asInteger(u"qtEAN")));
    vgEAN = std::move(ean);
    edtEAN->setText(vgEAN->EAN());
    edtQuantidade->setText(QString::number(vgEAN->Quantidade()));
    chkPrincipal->setChecked(vgEAN->Principal());
    // setChecked emits toggled only when the value changes, so this call also covers a box that
    // already matched.
    AplicarPrincipal();
    Habilitar();
}

void TfrmProdutoCadastrarEANColetor::CarregarEANs()
{
    // Without a product the list is emptied rather than loaded.
    if (vgProduto)
        cdsEAN->carregar(TProdutoEAN::ListarEANs(vgProduto->Codigo()));
    else
        cdsEAN->limpar();
}

void TfrmProdutoCadastrarEANColetor::AplicarPrincipal()
{
    // A main EAN always counts one unit.
    if (chkPrincipal->isChecked()) {
        edtQuantidade->setText(QStringLiteral("1"));
        edtQuantidade->setEnabled(false);
    } else if (vgHabilitado) {
        edtQuantidade->setEnabled(true);
    }
}

bool TfrmProdutoCadastrarEANColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // The base filter runs first, and the grid double click is handled only for events the base
    // filter left unconsumed.
    const bool consumido = TfrmPadraoColetor::eventFilter(objeto, evento);
    // Also a double click on an empty grid, which has no row to report.
    if (!consumido && DuploCliqueNaGrade(objeto, evento, dbgEAN)) {
        ComErro([this] { dbgEANDblClick(); });
        return true;
    }
    return consumido;
}
