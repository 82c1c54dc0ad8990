#include "frminventariocoletor.h"

#include "componentesinventario.h"

#include "erros.h"
#include "helpers.h"
#include "helperstela.h"
#include "inventario.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "plataforma.h"
#include "historico.h"
#include "teclastela.h"
#include "usuario.h"

#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

using namespace ComponentesInventario;

namespace {
const QColor VerdeLima(128, 255, 0);

// The lot, dates and quantities of a counted row of either list.
TContagemItem LinhaContagem(const TMemRow &l)
{
    TContagemItem c;
    c.Lote = l.asString(u"Lote");
    c.DtFabricacao = l.asDate(u"DtFabricacao");
    c.DtVencimento = l.asDate(u"DtVencimento");
    c.QtdEstoque = l.asInteger(u"QtdEstoque");
    c.QtdContagem = l.asInteger(u"QtdContagem");
    return c;
}
} // namespace

TFrmInventarioColetor::TFrmInventarioColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmInventarioColetor"));
    setWindowTitle(QStringLiteral("Inventário"));

    PgcInventario = new QTabWidget(this);
    PgcInventario->setObjectName(QStringLiteral("PgcInventario"));
    PgcInventario->setFocusPolicy(Qt::NoFocus);
    vmascPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vmascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    CriarLista();
    CriarContagem();
    CriarItens();
    PgcInventario->addTab(TabInventario, QStringLiteral("Inventário"));
    PgcInventario->addTab(TabContagem, QStringLiteral("Contagem"));
    PgcInventario->addTab(TabItens, QStringLiteral("Itens"));
    lblNrInventario = CriarNumeroAba(PgcInventario, QStringLiteral("lblNrInventario"));
    CriarTeclas();
    connect(PgcInventario, &QTabWidget::currentChanged, this, [this](int i) {
        const bool aberto = i != 0 && ObjInventario && ObjInventario->Codigo() != 0;
        setWindowTitle(!aberto ? QStringLiteral("Inventário")
                               : QStringLiteral("Inventário - Nr.: ") + QString::number(ObjInventario->Codigo()));
        lblNrInventario->setText(aberto ? QStringLiteral("Nr.: ") + QString::number(ObjInventario->Codigo()) : QString());
        lblNrInventario->setVisible(aberto);
        lblTeclas->setVisible(aberto);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(PgcInventario);
    layout->addWidget(lblTeclas);

    ObjInventario = std::make_unique<TInventario>();
    vgCodigoFuncao = FuncaoInventario;
    Limpar();
    Desabilitar();
    DefinirAtalhos({aFechar});
}

TFrmInventarioColetor::~TFrmInventarioColetor() = default;

int TFrmInventarioColetor::Segmentos(const TMemRow &linha)
{
    const double reg = linha.asFloat(u"TReg");
    const double perc = reg > 0 ? std::min(100.0, linha.asFloat(u"TCompl") / reg * 100.0) : 0.0;
    return static_cast<int>(perc) / 10;
}

QColor TFrmInventarioColetor::CorSegmentos(int segmentos)
{
    if (segmentos >= 10)
        return Verde;
    if (segmentos >= 8)
        return VerdeLima;
    if (segmentos >= 5)
        return QColor(Qt::yellow);
    return QColor(Qt::red);
}

void TFrmInventarioColetor::CriarLista()
{
    TabInventario = new QWidget(PgcInventario);
    TabInventario->setObjectName(QStringLiteral("TabInventario"));
    EdtNrInventario = CampoNomeado(TabInventario, QStringLiteral("EdtNrInventario"));
    FiltrarDigitos(EdtNrInventario);
    CdsListaInventario = new TMemTable(this);
    CdsListaInventario->setObjectName(QStringLiteral("CdsListaInventario"));
    // The bar is a row of square segments, one per 10 %.
    CdsListaInventario->adicionarCampoCalculado({QStringLiteral("Perc"), TTipoCampo::Texto, 10, QStringLiteral("%Conclusão")},
                                                [](const TMemRow &l) -> QVariant {
                                                    return QString(Segmentos(l), QChar(0x25A0));
                                                });
    DBGrid1 = CriarGrade(TabInventario, QStringLiteral("DBGrid1"));
    DsListaInventario = new TGridModel(CdsListaInventario, this);
    DsListaInventario->setColunas({{QStringLiteral("CodInventario"), QStringLiteral("Número"), 45},
                                   {QStringLiteral("DefTipo"), QStringLiteral("Tipo"), 62},
                                   {QStringLiteral("Perc"), QStringLiteral("%Conclusão"), 72},
                                   {QStringLiteral("Data"), QStringLiteral("Data"), 68}});
    DsListaInventario->setCorCelula([](const TMemRow &l, const QString &campo) -> TCores {
        if (campo == QLatin1String("Perc"))
            return {QColor(), CorSegmentos(Segmentos(l))};
        return {};
    });
    DsListaInventario->vincular(DBGrid1);

    auto *grade = new QGridLayout(TabInventario);
    grade->setContentsMargins(2, 2, 2, 2);
    grade->addWidget(Rotulo(QStringLiteral("Nr Inventário"), EdtNrInventario, TabInventario), 0, 0);
    grade->addWidget(EdtNrInventario, 0, 1);
    grade->addWidget(DBGrid1, 1, 0, 1, 2);
    grade->setRowStretch(1, 1);

    connect(EdtNrInventario, &QLineEdit::textEdited, this, [this] { ComErro([this] { EdtNrInventarioChange(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ComErro([this] { AbrirInventario(); }); });
    connect(CdsListaInventario, &TMemTable::registroAtualAlterado, this, [this] {
        if (!EdtNrInventario->hasFocus() && !CdsListaInventario->isEmpty())
            EdtNrInventario->setText(CdsListaInventario->asString(u"CodInventario"));
    });
}

void TFrmInventarioColetor::CriarContagem()
{
    TabContagem = new QWidget(PgcInventario);
    TabContagem->setObjectName(QStringLiteral("TabContagem"));
    pgcContagem = new QTabWidget(TabContagem);
    pgcContagem->setObjectName(QStringLiteral("pgcContagem"));
    pgcContagem->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(TabContagem);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcContagem);

    pgDados = new QWidget(pgcContagem);
    pgDados->setObjectName(QStringLiteral("pgDados"));
    // Created in Enter order.
    edtCodigo1 = CampoNomeado(pgDados, QStringLiteral("edtCodigo1"));
    FiltrarDigitos(edtCodigo1);
    edtCodigo2 = CampoNomeado(pgDados, QStringLiteral("edtCodigo2"));
    Maiusculas(edtCodigo2);
    edtLote = CampoNomeado(pgDados, QStringLiteral("edtLote"));
    Maiusculas(edtLote);
    EdtDtFabricacao = CampoNomeado(pgDados, QStringLiteral("EdtDtFabricacao"));
    EdtDtVencimento = CampoNomeado(pgDados, QStringLiteral("EdtDtVencimento"));
    EdtQuantidade = CampoNomeado(pgDados, QStringLiteral("EdtQuantidade"));
    EdtQuantidade->setAlignment(Qt::AlignRight);
    QFont negrito = EdtQuantidade->font();
    negrito.setBold(true);
    EdtQuantidade->setFont(negrito);
    btnInserir = Botao(QStringLiteral("Inserir"), pgDados, QStringLiteral("btnInserir"));
    Button1 = Botao(QStringLiteral("Lote"), pgDados, QStringLiteral("Button1"));
    Button1->setFocusPolicy(Qt::NoFocus);
    BtnCole = Botao(QStringLiteral("Colar"), pgDados, QStringLiteral("BtnCole"));
    BtnCole->setFocusPolicy(Qt::NoFocus);
    lblCodigo1 = Rotulo(QStringLiteral("Endereço:"), edtCodigo1, pgDados);
    lblCodigo1->setObjectName(QStringLiteral("lblCodigo1"));
    lblCodigo2 = Rotulo(QStringLiteral("Produto:"), edtCodigo2, pgDados);
    lblCodigo2->setObjectName(QStringLiteral("lblCodigo2"));
    lblDescricao = new QLabel(QStringLiteral("Descrição"), pgDados);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setFont(negrito);
    lblDescricao->setWordWrap(true);
    lblDescricao->setMinimumWidth(1);
    ListBox1 = new QListWidget(pgDados);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    ListBox1->hide();

    auto *g = new QGridLayout(pgDados);
    g->setContentsMargins(2, 2, 2, 2);
    g->setVerticalSpacing(2);
    g->addWidget(lblCodigo1, 0, 0);
    g->addWidget(edtCodigo1, 0, 1, 1, 2);
    g->addWidget(lblCodigo2, 1, 0);
    g->addWidget(edtCodigo2, 1, 1, 1, 2);
    g->addWidget(lblDescricao, 2, 0, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Lote:"), edtLote, pgDados), 3, 0);
    g->addWidget(edtLote, 3, 1);
    auto *botoesLote = new QHBoxLayout;
    botoesLote->setSpacing(1);
    botoesLote->addWidget(Button1);
    botoesLote->addWidget(BtnCole);
    g->addLayout(botoesLote, 3, 2);
    g->addWidget(Rotulo(QStringLiteral("Dt. Fabricação:"), EdtDtFabricacao, pgDados), 4, 0);
    g->addWidget(EdtDtFabricacao, 4, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Dt. Vencimento:"), EdtDtVencimento, pgDados), 5, 0);
    g->addWidget(EdtDtVencimento, 5, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Quantidade:"), EdtQuantidade, pgDados), 6, 0);
    g->addWidget(EdtQuantidade, 6, 1, 1, 2);
    g->addWidget(btnInserir, 7, 1, 1, 2);
    g->addWidget(ListBox1, 3, 1, 5, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);
    for (QPushButton *b : {Button1, BtnCole})
        b->setMaximumWidth(42);

    pgLista = new QWidget(pgcContagem);
    pgLista->setObjectName(QStringLiteral("pgLista"));
    dbgLista = CriarGrade(pgLista, QStringLiteral("dbgLista"));
    BtnSalvarLista = Botao(QStringLiteral("Salvar"), pgLista, QStringLiteral("BtnSalvarLista"));
    BtnCancelarLista = Botao(QStringLiteral("Cancelar"), pgLista, QStringLiteral("BtnCancelarLista"));
    auto *gl = new QGridLayout(pgLista);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(dbgLista, 0, 0, 1, 2);
    gl->addWidget(Legenda(QStringLiteral("Finalizado"), VerdeClaro, pgLista), 1, 0);
    gl->addWidget(Legenda(QStringLiteral("Divergente"), QColor(Qt::yellow), pgLista), 1, 1);
    gl->addWidget(BtnSalvarLista, 2, 0);
    gl->addWidget(BtnCancelarLista, 2, 1);
    gl->setRowStretch(0, 1);

    pgcContagem->addTab(pgDados, QStringLiteral("Dados"));
    pgcContagem->addTab(pgLista, QStringLiteral("Lista"));

    CdsListaProduto = new TMemTable(this);
    CdsListaProduto->setObjectName(QStringLiteral("CdsListaProduto"));
    CdsListaProduto->setIndexFieldNames(QStringLiteral("CodProduto;Lote;QtdContagem"));
    CdsListaEndereco = new TMemTable(this);
    CdsListaEndereco->setObjectName(QStringLiteral("CdsListaEndereco"));
    CdsListaEndereco->setIndexFieldNames(QStringLiteral("nmEndereco;DtVencimento"));
    CdsListaEndereco->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                              [this](const TMemRow &l) -> QVariant {
                                                  return Mascarar(l.asString(u"nmEndereco"), EhPallet(l.asString(u"nmEnderecoTipo")));
                                              });
    CdsPesqEndereco = new TMemTable(this);
    CdsPesqProd = new TMemTable(this);
    CdsGetLoteContagem = new TMemTable(this);
    DsLista = new TGridModel(CdsListaProduto, this);
    DsLista->setCorLinha([this](const TMemRow &l) -> TCores {
        if (!PorEndereco())
            return {};
        switch (l.asInteger(u"Status")) {
        case 1:
            return {QColor(Qt::yellow), QColor(Qt::yellow)};
        case 2:
            return {VerdeClaro, QColor(Qt::black)};
        default:
            return {};
        }
    });
    DsLista->vincular(dbgLista);

    AoSairDoCampo(edtCodigo1, [this] { edtCodigo1Exit(); }, TAoFalhar::Limpar);
    AoSairDoCampo(edtCodigo2, [this] { edtCodigo2Exit(); });
    AoSairDoCampo(edtLote, [this] { edtLoteExit(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { btnInserirClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        ListBox1->setVisible(true);
        ListBox1->raise();
    });
    connect(BtnCole, &QPushButton::clicked, this, [this] {
        edtLote->setText(QGuiApplication::clipboard()->text().trimmed().toUpper());
        edtLote->setFocus(Qt::OtherFocusReason);
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ComErro([this] { ListBox1Click(); }); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1->hide();
        EdtQuantidade->setFocus(Qt::OtherFocusReason);
    });
    connect(BtnSalvarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnSalvarListaClick(); }); });
    connect(BtnCancelarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnCancelarListaClick(); }); });
    connect(dbgLista, &QTableView::doubleClicked, this, [this] { ComErro([this] { dbgListaDblClick(); }); });
}

void TFrmInventarioColetor::CriarItens()
{
    TabItens = new QWidget(PgcInventario);
    TabItens->setObjectName(QStringLiteral("TabItens"));
    DbgItens = CriarGrade(TabItens, QStringLiteral("DbgItens"));
    auto *l = new QVBoxLayout(TabItens);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(DbgItens);

    CdsItensEndereco = new TMemTable(this);
    CdsItensEndereco->setObjectName(QStringLiteral("CdsItensEndereco"));
    CdsItensEndereco->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                              [this](const TMemRow &r) -> QVariant {
                                                  return Mascarar(r.asString(u"Localizacao"), EhPallet(r.asString(u"TipoRep")));
                                              });
    CdsItensProduto = new TMemTable(this);
    CdsItensProduto->setObjectName(QStringLiteral("CdsItensProduto"));
    CdsItensProduto->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                             [this](const TMemRow &r) -> QVariant {
                                                 return Mascarar(r.asString(u"Localizacao"), false);
                                             });
}

QString TFrmInventarioColetor::Mascarar(const QString &endereco, bool pallet) const
{
    return ApplyMask(endereco, pallet ? vmascPallet : vmascPicking);
}

bool TFrmInventarioColetor::PorEndereco() const
{
    return ObjInventario && ObjInventario->PorEndereco();
}

void TFrmInventarioColetor::LiberarObjetos()
{
    ObjInventario.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TFrmInventarioColetor::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    if (ObjInventario && ObjInventario->Codigo() == 0) {
        ComErro([this] { CarregarLista(); });
        EdtNrInventario->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmInventarioColetor::CarregarLista()
{
    CdsListaInventario->carregar(TInventario::ListarInventario(QString(), QStringLiteral("-1"), QString()));
    CdsListaInventario->setFiltro([](const TMemRow &l) {
        const qlonglong s = l.asInteger(u"Status");
        return s == 0 || s == 1;
    });
    EdtNrInventario->clear();
    MostrarPaginas(false);
}

void TFrmInventarioColetor::MostrarPaginas(bool contagem)
{
    PgcInventario->setTabVisible(0, !contagem);
    PgcInventario->setTabVisible(1, contagem);
    PgcInventario->setTabVisible(2, contagem);
    PgcInventario->setCurrentIndex(contagem ? 1 : 0);
}

void TFrmInventarioColetor::EdtNrInventarioChange()
{
    const QString digitado = EdtNrInventario->text().trimmed();
    for (int i = 0; i < CdsListaInventario->recordCount(); ++i) {
        if (digitado.isEmpty() || CdsListaInventario->value(i, u"CodInventario").toString().startsWith(digitado)) {
            CdsListaInventario->setRecNo(i);
            return;
        }
    }
}

bool TFrmInventarioColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (campo == EdtNrInventario && enter) {
        AbrirPorNumero();
        return true;
    }
    // Enter on a row of the list takes it for a recount, as a double click.
    if (campo == dbgLista && enter) {
        ComErro([this] { dbgListaDblClick(); });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// Every event of the application passes here (the base's filter).
bool TFrmInventarioColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == edtCodigo2)
            Limpar();
        if (objeto == edtCodigo1 || objeto == edtLote || objeto == EdtDtFabricacao || objeto == EdtDtVencimento)
            ListBox1->hide();
    }
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

void TFrmInventarioColetor::AbrirInventario()
{
    if (CdsListaInventario->isEmpty())
        return;
    ObjInventario = TInventario::PegarInventario(static_cast<int>(CdsListaInventario->asInteger(u"CodInventario")));
    if (PorEndereco()) {
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(ObjInventario->Codigo()));
        lblCodigo1->setText(QStringLiteral("Endereço:"));
        lblCodigo2->setText(QStringLiteral("Produto:"));
        DsItens = new TGridModel(CdsItensEndereco, this);
        DsItens->setColunas({{QStringLiteral("Endereco"), QStringLiteral("Endereço"), 80},
                             {QStringLiteral("Tipo"), QStringLiteral("Tipo"), 126},
                             {QStringLiteral("Status"), QStringLiteral("Status"), 40}});
        DsItens->setCorLinha([](const TMemRow &l) -> TCores {
            switch (l.asInteger(u"Status")) {
            case 1:
                return {QColor(Qt::yellow), QColor()};
            case 2:
                return {Verde, QColor(Qt::white)};
            default:
                return {QColor(Qt::white), QColor()};
            }
        });
        DsLista = new TGridModel(CdsListaProduto, this);
        DsLista->setColunas({{QStringLiteral("CodProduto"), QStringLiteral("Código"), 38},
                             {QStringLiteral("Produto"), QStringLiteral("Produto"), 48},
                             {QStringLiteral("Lote"), QStringLiteral("Lote"), 42},
                             {QStringLiteral("DtVencimento"), QStringLiteral("Vencto"), 70},
                             {QStringLiteral("QtdContagem"), QStringLiteral("Cont."), 36}});
        DsLista->setCorLinha([](const TMemRow &l) -> TCores {
            switch (l.asInteger(u"Status")) {
            case 1:
                return {QColor(Qt::yellow), QColor(Qt::black)};
            case 2:
                return {VerdeClaro, QColor(Qt::black)};
            default:
                return {};
            }
        });
    } else {
        CdsItensProduto->carregar(TInventario::PegarProdutoInventario(ObjInventario->Codigo()));
        lblCodigo1->setText(QStringLiteral("Produto:"));
        lblCodigo2->setText(QStringLiteral("Endereço:"));
        DsItens = new TGridModel(CdsItensProduto, this);
        DsItens->setColunas({{QStringLiteral("CodProduto"), QStringLiteral("Código"), 40},
                             {QStringLiteral("Endereco"), QStringLiteral("Endereço"), 72},
                             {QStringLiteral("Produto"), QStringLiteral("Produto"), 134}});
        DsLista = new TGridModel(CdsListaEndereco, this);
        DsLista->setColunas({{QStringLiteral("Endereco"), QStringLiteral("Endereço"), 72},
                             {QStringLiteral("Lote"), QStringLiteral("Lote"), 60},
                             {QStringLiteral("DtVencimento"), QStringLiteral("Vencimento"), 70},
                             {QStringLiteral("QtdContagem"), QStringLiteral("Cont"), 44}});
    }
    // A product inventory's first code is a product: a GS1 scan holds letters.
    FiltrarDigitos(edtCodigo1, PorEndereco());
    DsItens->vincular(DbgItens);
    DsLista->vincular(dbgLista);
    MostrarPaginas(true);
    pgcContagem->setCurrentIndex(0);
    Limpar();
    Desabilitar();
    lblDescricao->clear();
    edtCodigo1->clear();
    edtCodigo1->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    edtCodigo1->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo2, edtLote, EdtDtFabricacao, EdtDtVencimento,
                                                        EdtQuantidade, btnInserir, BtnSalvarLista, BtnCancelarLista})
        w->setEnabled(false);
}

void TFrmInventarioColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    edtCodigo1->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo2, edtLote, EdtDtFabricacao, EdtDtVencimento,
                                                        EdtQuantidade, btnInserir, BtnSalvarLista, BtnCancelarLista})
        w->setEnabled(true);
    edtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    edtCodigo2->clear();
    edtLote->clear();
    EdtDtFabricacao->clear();
    EdtDtVencimento->clear();
    EdtQuantidade->setText(QStringLiteral("0"));
    ListBox1->clear();
    ListBox1->hide();
    if (!ObjInventario || ObjInventario->Tipo() != TInventario::Prioritario)
        lblDescricao->clear();
    if (edtCodigo2->isEnabled() && !edtCodigo2->hasFocus() && isVisible())
        edtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::edtCodigo1Exit()
{
    if (!edtCodigo1->isEnabled() || edtCodigo1->text().trimmed().isEmpty())
        return;
    const int inventario = ObjInventario->Codigo();
    vgLocalizacao = NormalizeAddressCode(RemoveSpaces(edtCodigo1->text()));
    if (PorEndereco()) {
        CdsPesqEndereco->carregar(TInventario::PesqEndColetor(QStringLiteral("0"), vgLocalizacao));
        if (CdsPesqEndereco->isEmpty())
            throw EColetor(QStringLiteral("Endereço não cadastrado!"));
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(inventario));
        if (!CdsItensEndereco->locate(QStringLiteral("Localizacao"), vgLocalizacao))
            throw EColetor(QStringLiteral("Endereço inválido!\rO endereço não faz parte deste\rinventário ou já foi contado."));
        CdsListaProduto->carregar(TInventario::ListaProdColetor(inventario, vgLocalizacao));
        const bool picking = EhPicking(CdsPesqEndereco->asString(u"NmEnderecoTipo"));
        edtCodigo1->setText(ApplyMask(vgLocalizacao, picking ? vmascPicking : vmascPallet));
    } else {
        // A label names the product only: each address has its own lots.
        const QString codigo = LerLeituraProduto(edtCodigo1->text()).Codigo;
        CdsPesqProd->carregar(TInventario::PesqProdColetor(codigo, codigo, QStringLiteral("%"), inventario));
        if (CdsPesqProd->isEmpty())
            throw EColetor(QStringLiteral("Produto não cadastrado!"));
        CdsItensProduto->carregar(TInventario::PegarProdutoInventario(inventario));
        if (!CdsItensProduto->locate(QStringLiteral("CodProduto"), CdsPesqProd->fieldByName(u"CodProduto")))
            throw EColetor(QStringLiteral("Produto inválido!\rO produto não faz parte deste\rinventário ou já foi contado."));
        lblDescricao->setText(CdsPesqProd->asString(u"Produto"));
        vgCodProduto = CdsPesqProd->asString(u"CodProduto");
        CdsListaEndereco->carregar(TInventario::ListaEndColetor(inventario, vgCodProduto.toLongLong()));
    }
    Habilitar();
}

void TFrmInventarioColetor::edtCodigo2Exit()
{
    const QString texto = RemoveSpaces(edtCodigo2->text());
    if (texto.isEmpty())
        return;
    const int inventario = ObjInventario->Codigo();
    if (PorEndereco()) {
        const TLeituraProduto lido = LerLeituraProduto(texto);
        const QString codigo = lido.Codigo;
        bool numero = false;
        codigo.toLongLong(&numero);
        if (!numero)
            throw EColetor(QStringLiteral("Código inválido!"));
        CdsPesqProd->carregar(TInventario::PesqProdColetor(codigo, codigo, vgLocalizacao, inventario));
        if (CdsPesqProd->isEmpty()) {
            edtCodigo2->clear();
            throw EColetor(QStringLiteral("Produto não cadastrado!"));
        }
        if (EhPicking(CdsPesqEndereco->asString(u"NmEnderecoTipo")) && CdsPesqProd->asString(u"Localizacao") != vgLocalizacao)
            throw EColetor(QStringLiteral("Produto inválido!\rO Produto informado não pertence ao Endereço de picking selecionado!"));
        lblDescricao->setText(CdsPesqProd->asString(u"Produto"));
        edtLote->setText(CdsPesqProd->asString(u"NmLote"));
        EdtDtFabricacao->setText(TextoData(CdsPesqProd->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(CdsPesqProd->asDate(u"DtVencimento")));
        vgCodProduto = CdsPesqProd->asString(u"CodProduto");
        if (edtLote->text().isEmpty()) {
            CdsGetLoteContagem->carregar(TInventario::GetLoteContagem(inventario, vgCodProduto.toLongLong(), vgLocalizacao));
            if (!CdsGetLoteContagem->isEmpty()) {
                edtLote->setText(CdsGetLoteContagem->asString(u"Lote"));
                EdtDtFabricacao->setText(TextoData(CdsGetLoteContagem->asDate(u"DtFabricacao")));
                EdtDtVencimento->setText(TextoData(CdsGetLoteContagem->asDate(u"DtVencimento")));
            }
        }
        ListBox1->clear();
        for (int i = 0; i < CdsPesqProd->recordCount(); ++i) {
            const QString lote = CdsPesqProd->value(i, u"NmLote").toString();
            if (!lote.isEmpty())
                ListBox1->addItem(lote);
        }
        const bool etiqueta = lido.GS1 && !lido.GS1->Lote.isEmpty();
        if (etiqueta)
            MostrarEtiqueta(*lido.GS1);
        FocarAposLote(etiqueta);
        return;
    }

    vgLocalizacao = NormalizeAddressCode(texto);
    CdsPesqEndereco->carregar(TInventario::PesqEndColetor(vgCodProduto, vgLocalizacao));
    ListBox1->clear();
    for (int i = 0; i < CdsPesqEndereco->recordCount(); ++i) {
        const QString lote = CdsPesqEndereco->value(i, u"NmLote").toString();
        if (!lote.isEmpty())
            ListBox1->addItem(lote);
    }
    if (CdsPesqEndereco->isEmpty()) {
        edtCodigo2->clear();
        throw EColetor(QStringLiteral("Endereço não cadastrado!"));
    }
    const QString tipo = CdsPesqEndereco->asString(u"NmEnderecoTipo");
    if (EhPicking(tipo) && CdsPesqProd->asString(u"Localizacao") != vgLocalizacao)
        throw EColetor(
            QStringLiteral("Endereço inválido!\rO Endereço de picking informado não pertence ao Produto selecionado!\r"));
    const bool listado = CdsListaEndereco->locate(QStringLiteral("nmEndereco"), vgLocalizacao);
    if (!listado
        && TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                       QStringLiteral("Endereço não listado!\rDeseja adicionar o Endereço para este produto?"),
                                       TIcone::Pergunta, TBotoes::SimNao)
               == TResposta::Nao) {
        // The first code is locked while counting: the address is asked again.
        edtCodigo2->clear();
        PermanecerNoCampo(edtCodigo2);
        return;
    }
    if (!listado)
        CdsListaEndereco->first();
    const QString lote = CdsListaEndereco->isEmpty() ? QString() : CdsListaEndereco->asString(u"Lote");
    if (lote.isEmpty() || !CdsPesqEndereco->locate(QStringLiteral("NmLote"), lote))
        CdsPesqEndereco->first();
    edtLote->setText(CdsPesqEndereco->asString(u"NmLote"));
    EdtDtFabricacao->setText(TextoData(CdsPesqEndereco->asDate(u"dtFabricacao")));
    EdtDtVencimento->setText(TextoData(CdsPesqEndereco->asDate(u"dtVencimento")));
    edtCodigo2->setText(ApplyMask(vgLocalizacao, EhPicking(tipo) ? vmascPicking : vmascPallet));
    FocarAposLote(false);
}

bool TFrmInventarioColetor::MostrarDatas(TMemTable *tabela, const QString &campoLote, const QString &lote)
{
    if (tabela->locate(campoLote, lote)) {
        EdtDtFabricacao->setText(TextoData(tabela->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(tabela->asDate(u"DtVencimento")));
        return true;
    }
    if (!PorEndereco()) {
        EdtDtFabricacao->clear();
        EdtDtVencimento->clear();
    }
    return false;
}

void TFrmInventarioColetor::edtLoteExit()
{
    const QString lote = edtLote->text().trimmed();
    if (lote.isEmpty())
        return;
    if (edtCodigo2->text().isEmpty()) {
        edtCodigo2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A label scanned here names the lot once its GTIN is the product's.
    if (const auto etiqueta = LerLoteGS1(edtLote->text(), vgCodProduto.toLongLong())) {
        MostrarEtiqueta(*etiqueta);
        FocarAposLote(true);
        return;
    }
    // A lot held here brings its dates: the count is next. A new one's dates are typed.
    if (MostrarDatas(PorEndereco() ? CdsPesqProd : CdsPesqEndereco, QStringLiteral("NmLote"), lote))
        FocarAposLote(true);
}

void TFrmInventarioColetor::MostrarEtiqueta(const TLeituraGS1 &etiqueta)
{
    const QString lote = etiqueta.Lote.toUpper();
    TMemTable *lotes = PorEndereco() ? CdsPesqProd : CdsPesqEndereco;
    edtLote->setText(lote);
    if (lotes->locate(QStringLiteral("NmLote"), lote, true)) {
        EdtDtFabricacao->setText(TextoData(lotes->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(lotes->asDate(u"DtVencimento")));
        if (const QString aviso = AvisoValidadeGS1(etiqueta, lotes->asDate(u"DtVencimento")); !aviso.isEmpty())
            ShowWarning(aviso);
        return;
    }
    // A lot not held here is counted as a typed one, with the label's dates.
    EdtDtFabricacao->setText(TextoData(etiqueta.Fabricacao));
    EdtDtVencimento->setText(TextoData(etiqueta.Validade));
}

void TFrmInventarioColetor::ListBox1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    edtLote->setText(item->text());
    MostrarDatas(PorEndereco() ? CdsPesqProd : CdsPesqEndereco, QStringLiteral("NmLote"), item->text());
}

void TFrmInventarioColetor::btnInserirClick()
{
    if (edtCodigo1->text().trimmed().isEmpty()) {
        edtCodigo1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Each refusal selects the field it names: the next scan replaces it.
    if (edtCodigo2->text().isEmpty())
        RecusarCampo(edtCodigo2, lblCodigo2->text() + QStringLiteral(" inválido..."));
    if (edtLote->text().trimmed().isEmpty())
        RecusarCampo(edtLote, QStringLiteral("Lote inválido!"));
    const QDate fabricacao = ParseDateFromEdit(EdtDtFabricacao, QStringLiteral("Data de Fabricação"));
    const QDate vencimento = ParseDateFromEdit(EdtDtVencimento, QStringLiteral("Data de Vencimento"));
    if (fabricacao > TPlataforma::atual().agora().date())
        RecusarCampo(EdtDtFabricacao, QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
    if (!(vencimento > fabricacao))
        RecusarCampo(EdtDtFabricacao, QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
    // Nine digits at most: more is a code scanned into the wrong field.
    const qlonglong quantidade = QuantidadeDoCampo(EdtQuantidade, QStringLiteral("Quantidate inválida!"));
    if (PorEndereco()) {
        AdicionarContagemProduto(quantidade);
    } else {
        AdicionarContagemEndereco(quantidade);
        CdsListaEndereco->first();
    }
    Limpar();
}

void TFrmInventarioColetor::AdicionarContagemProduto(qlonglong quantidade)
{
    const qlonglong produto = vgCodProduto.toLongLong();
    const QString lote = edtLote->text().trimmed().toUpper();
    // A divergent row's count is unknown here: its flag says whether it is above 0.
    auto acimaDeZero = [](const TMemRow &l) {
        return l.isNull(u"QtdContagem") ? l.asInteger(u"ContagemPositiva") == 1 : l.asInteger(u"QtdContagem") > 0;
    };
    if (EhPallet(CdsPesqEndereco->asString(u"NmEnderecoTipo")) && quantidade > 0
        && CdsListaProduto->contar([&](const TMemRow &l) {
               return l.asInteger(u"CodProduto") == produto && l.asString(u"Lote") != lote && acimaDeZero(l);
           }) > 0)
        throw EColetor(QStringLiteral("Movimentação inválida!\rNão é permitido inserir Lotes diferentes do mesmo produto num "
                                      "único Pallet. Informe quantidade ZERO para o lote errado e tente novamente."));
    if (CdsListaProduto->locate({QStringLiteral("CodProduto"), QStringLiteral("Lote")}, {produto, lote})) {
        if (CdsListaProduto->asInteger(u"Status") == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + CdsListaProduto->asString(u"QtdContagem")
                           + QStringLiteral(") e não pode ser alterado!"));
        CdsListaProduto->setValor(u"QtdContagem", quantidade);
        CdsListaProduto->setValor(u"ContagemPositiva", quantidade > 0 ? 1 : 0);
        CdsListaProduto->setValor(u"Status", 0);
        return;
    }
    qlonglong estoque = 0;
    if (CdsPesqProd->locate(QStringLiteral("NmLote"), lote))
        estoque = CdsPesqProd->asInteger(u"QtdEstoque");
    CdsListaProduto->inserir({{QStringLiteral("CodProduto"), produto},
                              {QStringLiteral("Produto"), lblDescricao->text()},
                              {QStringLiteral("Lote"), lote},
                              {QStringLiteral("DtFabricacao"), ParseDate(EdtDtFabricacao->text(), QString())},
                              {QStringLiteral("DtVencimento"), ParseDate(EdtDtVencimento->text(), QString())},
                              {QStringLiteral("QtdEstoque"), estoque},
                              {QStringLiteral("QtdContagem"), quantidade},
                              {QStringLiteral("ContagemPositiva"), quantidade > 0 ? 1 : 0},
                              {QStringLiteral("Status"), 0}});
}

void TFrmInventarioColetor::AdicionarContagemEndereco(qlonglong quantidade)
{
    const QString lote = edtLote->text().trimmed().toUpper();
    const QDate fabricacao = ParseDate(EdtDtFabricacao->text(), QString());
    const QDate vencimento = ParseDate(EdtDtVencimento->text(), QString());
    const bool listado = CdsListaEndereco->locate(QStringLiteral("nmEndereco"), vgLocalizacao);
    if (!listado) {
        // An address left out of the list may hold a settled item of this lot.
        CdsGetLoteContagem->carregar(
            TInventario::GetLoteContagem(ObjInventario->Codigo(), vgCodProduto.toLongLong(), vgLocalizacao));
        if (CdsGetLoteContagem->locate(QStringLiteral("Lote"), lote) && CdsGetLoteContagem->asInteger(u"Status") == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + CdsGetLoteContagem->asString(u"QtdContagem")
                           + QStringLiteral(") e não pode ser alterado!"));
    }
    qlonglong estoque = 0;
    if (CdsPesqEndereco->locate(QStringLiteral("NmLote"), lote))
        estoque = CdsPesqEndereco->asInteger(u"QtdEstoque");
    const bool achou = CdsListaEndereco->locate({QStringLiteral("nmEndereco"), QStringLiteral("Lote")}, {vgLocalizacao, lote})
        // A row of the address without lot takes the typed one.
        || CdsListaEndereco->locate({QStringLiteral("nmEndereco"), QStringLiteral("Lote")}, {vgLocalizacao, QString()});
    if (achou) {
        CdsListaEndereco->setValor(u"Lote", lote);
        CdsListaEndereco->setValor(u"DtFabricacao", fabricacao);
        CdsListaEndereco->setValor(u"DtVencimento", vencimento);
        CdsListaEndereco->setValor(u"QtdEstoque", estoque);
        CdsListaEndereco->setValor(u"QtdContagem", quantidade);
        return;
    }
    CdsListaEndereco->inserir({{QStringLiteral("nmEndereco"), vgLocalizacao},
                               {QStringLiteral("nmEnderecoTipo"), CdsPesqEndereco->asString(u"NmEnderecoTipo")},
                               {QStringLiteral("Lote"), lote},
                               {QStringLiteral("DtFabricacao"), fabricacao},
                               {QStringLiteral("DtVencimento"), vencimento},
                               {QStringLiteral("QtdEstoque"), estoque},
                               {QStringLiteral("QtdContagem"), quantidade},
                               {QStringLiteral("Status"), 0}});
}

void TFrmInventarioColetor::BtnSalvarListaClick()
{
    if (edtCodigo1->text().trimmed().isEmpty())
        return;
    if (PorEndereco()) {
        if (CdsListaProduto->contar([](const TMemRow &l) { return l.asInteger(u"Status") == 1; }) > 0)
            throw EColetor(QStringLiteral("Conferência incompleta!\rConfira todas as divergências antes de salvar a contagem"));
        SalvarContagemEndereco();
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(ObjInventario->Codigo()));
    } else {
        if (CdsListaEndereco->contar([](const TMemRow &l) { return l.isNull(u"QtdContagem"); }) > 0)
            throw EColetor(QStringLiteral("Conferência incompleta!\rConfira todos os endereços antes de salvar a contagem"));
        SalvarContagemProduto();
        CdsItensProduto->carregar(TInventario::PegarProdutoInventario(ObjInventario->Codigo()));
    }
    BtnCancelarListaClick();
}

void TFrmInventarioColetor::SalvarContagemEndereco()
{
    QList<TContagemItem> linhas;
    for (int i = 0; i < CdsListaProduto->recordCount(); ++i) {
        const TMemRow l = CdsListaProduto->linha(i);
        if (l.asInteger(u"Status") != 0)
            continue;
        TContagemItem c = LinhaContagem(l);
        c.CodProduto = l.asInteger(u"CodProduto");
        linhas.append(c);
    }
    IniciarHistorico();
    vgHistorico->setCodigoRegistro(ObjInventario->Codigo());
    vgHistorico->setObservacao(QStringLiteral("Contagem Inventário(") + QString::number(ObjInventario->Codigo())
                               + QStringLiteral(") Local: ") + vgLocalizacao);
    ObjInventario->SalvaContagemEndereco(vgLocalizacao, vgUsuario ? vgUsuario->Nome() : QString(), linhas, *vgHistorico);
}

void TFrmInventarioColetor::SalvarContagemProduto()
{
    QList<TContagemItem> linhas;
    for (int i = 0; i < CdsListaEndereco->recordCount(); ++i) {
        const TMemRow l = CdsListaEndereco->linha(i);
        TContagemItem c = LinhaContagem(l);
        c.Localizacao = l.asString(u"nmEndereco");
        linhas.append(c);
    }
    ObjInventario->SalvaContagemProd(vgCodProduto.toLongLong(), vgUsuario ? vgUsuario->Nome() : QString(), linhas);
}

void TFrmInventarioColetor::BtnCancelarListaClick()
{
    pgcContagem->setCurrentIndex(0);
    Limpar();
    Desabilitar();
    edtCodigo1->setEnabled(true);
    edtCodigo1->clear();
    lblDescricao->setText(QStringLiteral("Descrição"));
    CdsListaEndereco->limpar();
    CdsListaProduto->limpar();
    edtCodigo1->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::dbgListaDblClick()
{
    if (!PorEndereco() || CdsListaProduto->isEmpty())
        return;
    QGuiApplication::clipboard()->setText(CdsListaProduto->asString(u"Lote"));
    edtCodigo2->setText(CdsListaProduto->asString(u"CodProduto"));
    pgcContagem->setCurrentIndex(0);
    edtCodigo2->setFocus(Qt::OtherFocusReason);
}
