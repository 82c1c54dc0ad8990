/*
 * Edits a product's picking address, control type and logistic figures on three tabs of a standard
 * collector screen. The screen starts with only the code field and the search button enabled. A
 * code leaving edtCodigo, or the search result, goes to PegarProduto, which clears the screen,
 * loads the product into vgProduto, shows it, enables editing and lists where its stock lies.
 * Leaving edtEndereco checks the typed picking address against other products, blocking and the
 * SNGPC rule. SalvarRegistro validates address, control type and numbers into vgProduto before
 * saving it with the history. Typing in edtCodigo while it is enabled clears whatever was shown.
 */
#include "frmprodutocadastrarcoletor.h"

#include "helperstela.h"

#include "dialogos.h"
#include "endereco.h"
#include "erros.h"
#include "frmprodutopesquisarcoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "historico.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The control class that is never offered on this screen.
constexpr int ControleOculto = 4;
// Compared with the combo's text, so it must match the control name as listed.
const QString ControleLote = QStringLiteral("Lote");

// Errors of button and check-box handlers go to the standard error box.


bool doisDigitos(const QString &texto)
{
    // The < 128 tests keep this to ASCII digits, so left(2).toInt() in EnderecoExibido can read
    // them.
    return texto.size() >= 2 && texto.at(0).isDigit() && texto.at(1).isDigit()
        && texto.at(0).unicode() < 128 && texto.at(1).unicode() < 128;
}
} // namespace

TfrmProdutoCadastrarColetor::TfrmProdutoCadastrarColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmProdutoCadastrarColetor"));
    setWindowTitle(QStringLiteral("Cadastrar Produto"));
    MontarTela();

    // The two address masks come from screen parameters; the picking one is read again each time a
    // product is shown.
    VMascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    vgMascaraPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vgCodigoFuncao = CodigoFuncaoTela;
    // Limpar fills the control combo and Desabilitar leaves only code and search usable until a
    // product is loaded.
    Limpar();
    Desabilitar();
}

TfrmProdutoCadastrarColetor::~TfrmProdutoCadastrarColetor() = default;

// ---------------------------------------------------------------------------
// Layout

void TfrmProdutoCadastrarColetor::MontarTela()
{
    pgcProduto = new QTabWidget(this);
    pgcProduto->setObjectName(QStringLiteral("pgcProduto"));
    pgcProduto->addTab(MontarBasico(), QStringLiteral("Básico"));
    pgcProduto->addTab(MontarLogistico(), QStringLiteral("Logístico"));
    pgcProduto->addTab(MontarEnderecos(), QStringLiteral("Endereço"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcProduto);

    setTabOrder(edtCodigo, btnPesquisar);
    setTabOrder(btnPesquisar, edtProduto);
    setTabOrder(edtProduto, edtEndereco);
    setTabOrder(edtEndereco, cbbTipoControle);
    setTabOrder(cbbTipoControle, edtEmbalagem);
    QWidget *anterior = edtEmbalagem;
    for (QWidget *w : {static_cast<QWidget *>(edtAltura), static_cast<QWidget *>(edtLargura),
                       static_cast<QWidget *>(edtComprimento), static_cast<QWidget *>(edtVolume),
                       static_cast<QWidget *>(edtPeso), static_cast<QWidget *>(chkLiquido),
                       static_cast<QWidget *>(edtEstoqueMinimo), static_cast<QWidget *>(edtEstoqueMaximo),
                       static_cast<QWidget *>(edtValidadeMinimaEntrada), static_cast<QWidget *>(edtValidadeMinimaSaida),
                       static_cast<QWidget *>(chkExibirTodos), static_cast<QWidget *>(dbgLocalizacao)}) {
        setTabOrder(anterior, w);
        anterior = w;
    }

    // The raw text is passed on; an empty or blank field loads nothing.
    AoSairDoCampo(edtCodigo, [this] { PegarProduto(edtCodigo->text()); });
    AoSairDoCampo(edtEndereco, [this] { VerificarEndereco(); });
    // ExibirProduto writes the code with signals blocked, so loading a product does not clear it
    // again; only the operator's typing reaches this.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] {
        // Limpar reads the control classes: a failure is shown, never thrown out of Qt.
        if (edtCodigo->isEnabled())
            ComErro([this] { Limpar(); });
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ComErro([this] { Pesquisar(); }); });
    connect(chkExibirTodos, &QCheckBox::clicked, this, [this] { ComErro([this] { CarregarLocalizacao(); }); });
}

QWidget *TfrmProdutoCadastrarColetor::MontarBasico()
{
    pgBasico = new QWidget;
    pgBasico->setObjectName(QStringLiteral("pgBasico"));

    edtCodigo = new QLineEdit(pgBasico);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    btnPesquisar = new QPushButton(QStringLiteral("..."), pgBasico);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // Keeps the button from becoming the default button that Enter in a field would press.
    btnPesquisar->setAutoDefault(false);
    btnPesquisar->setFixedWidth(28);
    edtProduto = new QLineEdit(pgBasico);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setReadOnly(true);
    edtEndereco = new QLineEdit(pgBasico);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtEndereco->setMaxLength(20);
    // textEdited fires only on the operator's edits, so the setText below does not call this
    // again; the cursor is put back because setText moves it to the end.
    connect(edtEndereco, &QLineEdit::textEdited, edtEndereco, [this](const QString &texto) {
        if (texto != texto.toUpper()) {
            const int cursor = edtEndereco->cursorPosition();
            edtEndereco->setText(texto.toUpper());
            edtEndereco->setCursorPosition(cursor);
        }
    });
    cbbTipoControle = new QComboBox(pgBasico);
    cbbTipoControle->setObjectName(QStringLiteral("cbbTipoControle"));

    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(edtCodigo, 1);
    linhaCodigo->addWidget(btnPesquisar);

    auto *layout = new QVBoxLayout(pgBasico);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(Rotulo(QStringLiteral("Código"), edtCodigo, pgBasico));
    layout->addLayout(linhaCodigo);
    layout->addWidget(Rotulo(QStringLiteral("Produto"), edtProduto, pgBasico));
    layout->addWidget(edtProduto);
    layout->addWidget(Rotulo(QStringLiteral("Endereço"), edtEndereco, pgBasico));
    layout->addWidget(edtEndereco);
    layout->addWidget(Rotulo(QStringLiteral("Tipo de Controle"), cbbTipoControle, pgBasico));
    layout->addWidget(cbbTipoControle);
    layout->addStretch();
    return pgBasico;
}

QWidget *TfrmProdutoCadastrarColetor::MontarLogistico()
{
    pgLogistico = new QScrollArea;
    pgLogistico->setObjectName(QStringLiteral("pgLogistico"));
    pgLogistico->setWidgetResizable(true);
    pgLogistico->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pgLogistico->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget;

    // Every logistic number field gets a digits-only validator plus the digit filter.
    auto numerico = [this, conteudo](const char *nome) {
        auto *e = new QLineEdit(conteudo);
        e->setObjectName(QLatin1String(nome));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        FiltrarDigitos(e);
        return e;
    };
    edtEmbalagem = numerico("edtEmbalagem");
    edtAltura = numerico("edtAltura");
    edtLargura = numerico("edtLargura");
    edtComprimento = numerico("edtComprimento");
    // Volume is never typed: AtualizarVolume computes it from the three sizes.
    edtVolume = new QLineEdit(conteudo);
    edtVolume->setObjectName(QStringLiteral("edtVolume"));
    edtVolume->setReadOnly(true);
    edtVolume->setFocusPolicy(Qt::NoFocus);
    edtPeso = numerico("edtPeso");
    chkLiquido = new QCheckBox(QStringLiteral("Líquido"), conteudo);
    chkLiquido->setObjectName(QStringLiteral("chkLiquido"));

    grpEstoqueReposicao = new QGroupBox(QStringLiteral("Estoque Reposição"), conteudo);
    grpEstoqueReposicao->setObjectName(QStringLiteral("grpEstoqueReposicao"));
    edtEstoqueMinimo = numerico("edtEstoqueMinimo");
    edtEstoqueMaximo = numerico("edtEstoqueMaximo");
    auto *estoque = new QGridLayout(grpEstoqueReposicao);
    estoque->setContentsMargins(4, 2, 4, 4);
    estoque->setVerticalSpacing(1);
    estoque->addWidget(Rotulo(QStringLiteral("Mínimo"), edtEstoqueMinimo, grpEstoqueReposicao), 0, 0);
    estoque->addWidget(Rotulo(QStringLiteral("Máximo"), edtEstoqueMaximo, grpEstoqueReposicao), 0, 1);
    estoque->addWidget(edtEstoqueMinimo, 1, 0);
    estoque->addWidget(edtEstoqueMaximo, 1, 1);

    grpValidadeMinima = new QGroupBox(QStringLiteral("Validade Mínima (meses)"), conteudo);
    grpValidadeMinima->setObjectName(QStringLiteral("grpValidadeMinima"));
    edtValidadeMinimaEntrada = numerico("edtValidadeMinimaEntrada");
    edtValidadeMinimaSaida = numerico("edtValidadeMinimaSaida");
    auto *validade = new QGridLayout(grpValidadeMinima);
    validade->setContentsMargins(4, 2, 4, 4);
    validade->setVerticalSpacing(1);
    validade->addWidget(Rotulo(QStringLiteral("Entrada"), edtValidadeMinimaEntrada, grpValidadeMinima), 0, 0);
    validade->addWidget(Rotulo(QStringLiteral("Saída"), edtValidadeMinimaSaida, grpValidadeMinima), 0, 1);
    validade->addWidget(edtValidadeMinimaEntrada, 1, 0);
    validade->addWidget(edtValidadeMinimaSaida, 1, 1);

    auto *grade = new QGridLayout(conteudo);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setVerticalSpacing(2);
    int linha = 0;
    for (auto [texto, campo] : {std::pair<const char *, QLineEdit *>{"Embalagem", edtEmbalagem},
                                {"Altura (cm)", edtAltura},
                                {"Largura (cm)", edtLargura},
                                {"Comprimento (cm)", edtComprimento},
                                {"Volume (cm3)", edtVolume},
                                {"Peso", edtPeso}}) {
        grade->addWidget(Rotulo(QString::fromUtf8(texto), campo, conteudo), linha, 0);
        grade->addWidget(campo, linha, 1);
        ++linha;
    }
    grade->addWidget(chkLiquido, linha++, 1);
    grade->addWidget(grpEstoqueReposicao, linha++, 0, 1, 2);
    grade->addWidget(grpValidadeMinima, linha++, 0, 1, 2);
    grade->setRowStretch(linha, 1);
    pgLogistico->setWidget(conteudo);

    // These lists drive enabling, clearing and the default of an emptied field: "1" for sizes,
    // package and weight, "0" for stock limits and shelf lives.
    m_camposUm = {edtEmbalagem, edtAltura, edtLargura, edtComprimento, edtPeso};
    m_camposZero = {edtEstoqueMinimo, edtEstoqueMaximo, edtValidadeMinimaEntrada, edtValidadeMinimaSaida};
    for (QLineEdit *campo : std::as_const(m_camposUm)) {
        // Worked example: erasing Altura leaves "1" selected, and typing 5 then replaces it with
        // "5".
        connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &texto) {
            if (texto.isEmpty() && campo->isEnabled()) {
                campo->setText(QStringLiteral("1"));
                campo->selectAll();
            }
        });
    }
    for (QLineEdit *campo : std::as_const(m_camposZero)) {
        connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &texto) {
            if (texto.isEmpty() && campo->isEnabled()) {
                campo->setText(QStringLiteral("0"));
                campo->selectAll();
            }
        });
    }
    // Also fires on ExibirProduto's setText, which then overwrites the volume with the stored
    // value.
    for (QLineEdit *campo : {edtAltura, edtLargura, edtComprimento})
        connect(campo, &QLineEdit::textChanged, this, &TfrmProdutoCadastrarColetor::AtualizarVolume);
    return pgLogistico;
}

QWidget *TfrmProdutoCadastrarColetor::MontarEnderecos()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    chkExibirTodos = new QCheckBox(QStringLiteral("Listar todos"), TabSheet1);
    chkExibirTodos->setObjectName(QStringLiteral("chkExibirTodos"));

    CdsLocalizacao = new TMemTable(this);
    CdsLocalizacao->setObjectName(QStringLiteral("CdsLocalizacao"));
    // Set before the calculated field: an order given to a table without
    // data fields waits for the first packet.
    CdsLocalizacao->setIndexFieldNames(QStringLiteral("Lote"));
    // The Endereco column is computed from each row's Localizacao and Tipo through
    // EnderecoExibido.
    CdsLocalizacao->adicionarCampoCalculado(
        {QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
        [this](const TMemRow &linha) {
            return QVariant(EnderecoExibido(linha.asString(u"Localizacao"), linha.asString(u"Tipo")));
        });

    dbgLocalizacao = new QTableView(TabSheet1);
    dbgLocalizacao->setObjectName(QStringLiteral("dbgLocalizacao"));
    dbgLocalizacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLocalizacao->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLocalizacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLocalizacao->verticalHeader()->setVisible(false);
    dbgLocalizacao->verticalHeader()->setDefaultSectionSize(18);
    m_modeloLocalizacao = new TGridModel(CdsLocalizacao, this);
    m_modeloLocalizacao->setColunas({{QStringLiteral("Endereco"), QStringLiteral("Endereço"), 92},
                                     {QStringLiteral("Quantidade"), QStringLiteral("Qtde"), 38},
                                     {QStringLiteral("Lote"), QStringLiteral("Lote"), 60},
                                     {QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 72, {},
                                      QStringLiteral("dd/mm/yy")},
                                     {QStringLiteral("Tipo"), QStringLiteral("Tipo"), 60}});
    m_modeloLocalizacao->vincular(dbgLocalizacao);

    cdsControles = new TMemTable(this);
    cdsControles->setObjectName(QStringLiteral("cdsControles"));

    auto *layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(chkExibirTodos);
    layout->addWidget(dbgLocalizacao, 1);
    return TabSheet1;
}

// ---------------------------------------------------------------------------
// Slots of the standard screen

void TfrmProdutoCadastrarColetor::HabilitarCampos(bool habilitar)
{
    // The code field and search button are enabled exactly when the product fields are not, so a
    // product cannot be switched during an edit.
    edtCodigo->setEnabled(!habilitar);
    btnPesquisar->setEnabled(!habilitar);
    for (QWidget *w : {static_cast<QWidget *>(edtProduto), static_cast<QWidget *>(edtEndereco),
                       static_cast<QWidget *>(cbbTipoControle), static_cast<QWidget *>(edtVolume),
                       static_cast<QWidget *>(chkLiquido)})
        w->setEnabled(habilitar);
    for (QLineEdit *campo : std::as_const(m_camposUm))
        campo->setEnabled(habilitar);
    for (QLineEdit *campo : std::as_const(m_camposZero))
        campo->setEnabled(habilitar);
    // Each switch returns to the basic tab with the logistic page scrolled to the top.
    pgcProduto->setCurrentWidget(pgBasico);
    pgLogistico->verticalScrollBar()->setValue(0);
}

void TfrmProdutoCadastrarColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    HabilitarCampos(false);
    DefinirAtalhos({aPesquisar, aFechar});
}

void TfrmProdutoCadastrarColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    HabilitarCampos(true);
    DefinirAtalhos({aSalvar, aCancelar});
    // Editing starts at the address, the first field after the code in the tab order.
    edtEndereco->setFocus(Qt::OtherFocusReason);
}

void TfrmProdutoCadastrarColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    // The control list is read again on each clear; a failure here propagates, which is why the
    // textChanged handler wraps Limpar in ComErro.
    cdsControles->carregar(TProdutoControle::ListarControles());
    cdsControles->setIndexFieldNames(QStringLiteral("nmProdutoControle"));
    cbbTipoControle->clear();
    for (int i = 0; i < cdsControles->recordCount(); ++i) {
        // Class 4 is left out of the combo, so it can never be chosen on this screen.
        if (cdsControles->value(i, u"cdProdutoControle").toLongLong() != ControleOculto)
            cbbTipoControle->addItem(cdsControles->value(i, u"nmProdutoControle").toString());
    }
    // The first control is preselected, or nothing when the list is empty.
    cbbTipoControle->setCurrentIndex(cbbTipoControle->count() > 0 ? 0 : -1);

    // While the code field is enabled the operator is typing in it, so its text is kept.
    if (!edtCodigo->isEnabled())
        edtCodigo->clear();
    edtProduto->clear();
    edtEndereco->clear();
    for (QLineEdit *campo : std::as_const(m_camposUm))
        campo->clear();
    for (QLineEdit *campo : std::as_const(m_camposZero))
        campo->clear();
    edtVolume->clear();
    chkLiquido->setChecked(false);
    CdsLocalizacao->limpar();
    // Drops vgProduto, so after any clear the save and the address check have no product to work
    // on.
    LiberarObjetos();
}

void TfrmProdutoCadastrarColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    vgProduto.reset();
}

void TfrmProdutoCadastrarColetor::SalvarRegistro()
{
    TfrmPadraoColetor::SalvarRegistro();
    // Saving without a loaded product is refused before any field is read.
    if (!vgProduto)
        throw EColetor(QStringLiteral("Produto não encontrado!"));

    // The picking address: the typed one, or none.
    const QString codigoEndereco = EnderecoDigitado();
    try {
        // A text without digits counts as no address, and any address the product had is removed.
        if (!DigitsOnly(codigoEndereco).isEmpty()) {
            const TDataPacket enderecos = TEndereco::Pesquisar(codigoEndereco);
            if (enderecos.vazio()) {
                pgcProduto->setCurrentWidget(pgBasico);
                edtEndereco->setFocus(Qt::OtherFocusReason);
                throw EColetor(QStringLiteral("Endereço não encontrado!"));
            }
            // Uses the first address the search returned.
            vgProduto->setEndereco(TEndereco::PegarEndereco(static_cast<int>(enderecos.inteiro(0, u"cdEndereco"))));
        } else if (vgProduto->CodigoEndereco() > 0) {
            vgProduto->setEndereco(nullptr);
        }
    } catch (...) {
        vgProduto->setEndereco(nullptr);
        throw;
    }

    // An address in an SNGPC sector demands the Lote control; VerificarEndereco selects it, but
    // the operator may have changed it since.
    if (vgProduto->Endereco() && vgProduto->Endereco()->Setor().SNGPC()
        && cbbTipoControle->currentText() != ControleLote) {
        pgcProduto->setCurrentWidget(pgBasico);
        cbbTipoControle->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral(
            "Este produto está vinculado a um endereço de setor que controla o SNGPC. Informe  o campo "
            "\"Tipo de Controle\" com o valor \"Lote\" ou selecione o endereço de um setor não controlado."));
    }

    // The locate also positions cdsControles on the chosen row, which the next two lines read.
    if (cbbTipoControle->currentIndex() < 0
        || !cdsControles->locate(QStringLiteral("nmProdutoControle"), cbbTipoControle->currentText())) {
        pgcProduto->setCurrentWidget(pgBasico);
        cbbTipoControle->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Tipo de Controle inválido!"));
    }
    vgProduto->Controle().setCodigo(static_cast<int>(cdsControles->asInteger(u"cdProdutoControle")));
    vgProduto->Controle().setNome(cdsControles->asString(u"nmProdutoControle"));

    // Checked one field at a time in this order; the first invalid one throws, and the values set
    // before it stay in vgProduto.
    vgProduto->setEmbalagem(Inteiro(edtEmbalagem, QStringLiteral("Quantidade da Embalagem inválida!")));
    vgProduto->setAltura(Inteiro(edtAltura, QStringLiteral("Altura do Produto inválida!")));
    vgProduto->setLargura(Inteiro(edtLargura, QStringLiteral("Largura do Produto inválida!")));
    vgProduto->setComprimento(Inteiro(edtComprimento, QStringLiteral("Comprimento do Produto inválido!")));
    vgProduto->setPeso(Inteiro(edtPeso, QStringLiteral("Peso do Produto inválido!")));
    vgProduto->setEstoqueMinimo(Inteiro(edtEstoqueMinimo, QStringLiteral("Estoque de Reposição Mínimo inválido!")));
    vgProduto->setEstoqueMaximo(Inteiro(edtEstoqueMaximo, QStringLiteral("Estoque de Reposição Máximo inválido!")));
    vgProduto->setValidadeMinimaEntrada(
        Inteiro(edtValidadeMinimaEntrada, QStringLiteral("Validade Mínima para Entrada inválida!")));
    vgProduto->setValidadeMinimaSaida(
        Inteiro(edtValidadeMinimaSaida, QStringLiteral("Validade Mínima para Saída inválida!")));
    vgProduto->setLiquido(chkLiquido->isChecked());

    try {
        vgProduto->Salvar(*vgHistorico);
    } catch (const EColetor &e) {
        // Only the "changed by another" refusal reloads; every other error goes on untouched.
        if (e.mensagem() != TProduto::MsgAlteradoPorOutro)
            throw;
        // What is stored now, for the operator to edit again.
        PegarProduto(QString::number(vgProduto->Codigo()));
        throw;
    }
    RegistrarLogTela(QStringLiteral("Produto %1 salvo pelo usuário %2, endereço %3, controle %4")
                         .arg(vgProduto->Codigo())
                         .arg(vgHistorico->CodigoUsuario())
                         .arg(vgProduto->CodigoEndereco())
                         .arg(vgProduto->Controle().Codigo()));
}

// ---------------------------------------------------------------------------
// Product

void TfrmProdutoCadastrarColetor::Pesquisar()
{
    TfrmPadraoColetor::Pesquisar();
    // During an edit the search does not replace the product being edited.
    if (vgHabilitado)
        return;
    // An empty result from the search dialog loads nothing, since PegarProduto ignores blank
    // codes.
    PegarProduto(ProdutoPesquisado(this));
}

void TfrmProdutoCadastrarColetor::PegarProduto(const QString &pCodigo)
{
    if (pCodigo.trimmed().isEmpty())
        return;
    // Limpar runs first, so a failing load leaves an empty screen with no product.
    Limpar();
    // A GS1 scan names the product by its GTIN.
    vgProduto = TProduto::PegarCadastro(LerLeituraProduto(pCodigo).Codigo);
    ExibirProduto();
    Habilitar();
    CarregarLocalizacao();
}

void TfrmProdutoCadastrarColetor::ExibirProduto()
{
    {
        // Keeps textChanged from running Limpar and wiping the product just loaded.
        const QSignalBlocker bloqueio(edtCodigo);
        edtCodigo->setText(QString::number(vgProduto->Codigo()));
    }
    edtProduto->setText(vgProduto->Nome());
    VMascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    // With no address the field stays empty from Limpar.
    if (TEndereco *endereco = vgProduto->Endereco())
        edtEndereco->setText(endereco->EnderecoFormatado(VMascPicking));
    // A control name not in the combo gives index -1, and saving then fails with "Tipo de Controle
    // inválido!".
    cbbTipoControle->setCurrentIndex(cbbTipoControle->findText(vgProduto->Controle().Nome()));

    edtEmbalagem->setText(QString::number(vgProduto->Embalagem()));
    edtAltura->setText(QString::number(vgProduto->Altura()));
    edtLargura->setText(QString::number(vgProduto->Largura()));
    edtComprimento->setText(QString::number(vgProduto->Comprimento()));
    edtVolume->setText(QString::number(vgProduto->Volume()));
    edtPeso->setText(QString::number(vgProduto->Peso()));
    chkLiquido->setChecked(vgProduto->Liquido());
    edtEstoqueMinimo->setText(QString::number(vgProduto->EstoqueMinimo()));
    edtEstoqueMaximo->setText(QString::number(vgProduto->EstoqueMaximo()));
    edtValidadeMinimaEntrada->setText(QString::number(vgProduto->ValidadeMinimaEntrada()));
    edtValidadeMinimaSaida->setText(QString::number(vgProduto->ValidadeMinimaSaida()));
}

void TfrmProdutoCadastrarColetor::AtualizarVolume()
{
    const QString a = edtAltura->text(), l = edtLargura->text(), c = edtComprimento->text();
    // All three empty clears the volume; otherwise an empty side counts as 0, e.g. 10, 20 and 30
    // give 6000, while 10, 20 and empty give 0.
    if (a.isEmpty() && l.isEmpty() && c.isEmpty()) {
        edtVolume->clear();
        return;
    }
    edtVolume->setText(QString::number(a.toLongLong() * l.toLongLong() * c.toLongLong()));
}

int TfrmProdutoCadastrarColetor::Inteiro(QLineEdit *campo, const QString &mensagem)
{
    bool ok = false;
    // Empty text or a value beyond int fails to parse and reports the given message.
    const int valor = campo->text().trimmed().toInt(&ok);
    if (!ok) {
        // Shows the logistic tab and scrolls the failing field into view before focusing it.
        pgcProduto->setCurrentWidget(pgLogistico);
        pgLogistico->ensureWidgetVisible(campo);
        campo->setFocus(Qt::OtherFocusReason);
        throw EColetor(mensagem);
    }
    return valor;
}

// ---------------------------------------------------------------------------
// Picking address

QString TfrmProdutoCadastrarColetor::EnderecoDigitado() const
{
    return NormalizeAddressCode(RemoveSpaces(edtEndereco->text()));
}

void TfrmProdutoCadastrarColetor::VerificarEndereco()
{
    // Nothing is checked before a product is loaded, or while the field is disabled.
    if (!edtEndereco->isEnabled() || !vgProduto)
        return;
    const QString codigo = EnderecoDigitado();
    if (codigo.isEmpty())
        return;
    // The masked form is used in the messages and written back to the field once every check
    // passes.
    const QString formatado = ApplyMask(codigo, VMascPicking);

    // Digit form: the model keeps only the digits, which would drop the
    // street letter of a display-form address.
    const TDataPacket produtos = TProduto::Pesquisar(QString(), QString(), codigo);
    // Only the first product found is compared; the product's own address is allowed.
    if (!produtos.vazio() && produtos.inteiro(0, u"cdProduto") != vgProduto->Codigo()) {
        // The field is cleared before each refusal, so leaving it again checks nothing.
        edtEndereco->clear();
        // A plain box, not the error box.
        throw ERecusaSimples(QStringLiteral("O endereço informado(") + formatado
                       + QStringLiteral(") já está vinculado a outro produto!") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("Código: ") + QString::number(produtos.inteiro(0, u"cdProduto"))
                       + QStringLiteral("\r\n") + QStringLiteral("Produto: ") + produtos.texto(0, u"nmProduto"));
    }

    const std::unique_ptr<TEndereco> endereco = TEndereco::PegarEndereco(0, codigo);
    // Status() true means blocked: the address is refused.
    if (endereco->Status()) {
        edtEndereco->clear();
        throw EColetor(QStringLiteral("Endereço(") + formatado + QStringLiteral(") bloqueado. Não permite uso!"));
    }

    // An SNGPC address switches the control to Lote when that entry is offered, matching the rule
    // SalvarRegistro enforces.
    if (TEndereco::IsEnderecoControleSNGPC(codigo)) {
        const int lote = cbbTipoControle->findText(ControleLote);
        if (lote >= 0)
            cbbTipoControle->setCurrentIndex(lote);
    }
    edtEndereco->setText(formatado);
}

// ---------------------------------------------------------------------------
// Where the stock is

QString TfrmProdutoCadastrarColetor::EnderecoExibido(const QString &codigo, const QString &tipo) const
{
    // Non-picking rows are read by their first two digits, e.g. "0312..." (03 < 77) gets the
    // pallet mask, 77 and 88 get fixed texts, and 99 is the waiting area.
    if (tipo == QLatin1String("Picking"))
        return ApplyMask(codigo, VMascPicking);
    if (doisDigitos(codigo)) {
        const int inicio = codigo.left(2).toInt();
        if (inicio < 77)
            return ApplyMask(codigo, vgMascaraPallet);
        if (inicio == 77)
            return QStringLiteral("77.777.777");
        if (inicio == 88)
            return QStringLiteral("88.888.888");
        if (inicio == 99)
            return QStringLiteral("Área de Espera");
    }
    // Any other code, or one without two leading ASCII digits, is shown as it is.
    return codigo;
}

void TfrmProdutoCadastrarColetor::CarregarLocalizacao()
{
    if (!vgProduto)
        return;
    // The filter is set before loading: everything, or only rows with a positive quantity.
    if (chkExibirTodos->isChecked())
        CdsLocalizacao->setFiltro({});
    else
        CdsLocalizacao->setFiltro([](const TMemRow &linha) { return linha.asInteger(u"Quantidade") > 0; });
    // Each call replaces the rows, so the check box reloads from the database instead of just
    // hiding rows.
    CdsLocalizacao->carregar(TProduto::ListarEnderecos(vgProduto->Codigo()));
}
