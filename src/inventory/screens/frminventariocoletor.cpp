// The inventory counting screen: its pages, the keys that reach them and
// what is shared by all of them.
#include "frminventariocoletor.h"

#include "componentesinventario.h"

#include "helperstela.h"
#include "inventario.h"
#include "mascara.h"
#include "memtable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ComponentesInventario;

// Builds the inventory counting screen and handles what its pages share. The constructor builds
// three pages: the list of inventories, "Contagem" with its "Dados" and "Lista" sub-pages, and
// "Itens". It then creates the inventory object and leaves the screen cleared, with only the first
// code field enabled. Switching pages retitles the window and shows the open inventory's number.
// Showing the screen with no inventory open reloads the list. Key and focus events route Enter to
// opening an inventory or taking a list row, and hide the lot picker when focus moves to another
// field.
TFrmInventarioColetor::TFrmInventarioColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmInventarioColetor"));
    setWindowTitle(QStringLiteral("Inventário"));

    PgcInventario = CriarPaginas(this, QStringLiteral("PgcInventario"));
    m_mascaras = TMascarasEndereco::Ler();
    CriarLista();
    CriarContagem();
    CriarItens();
    // Tabs are added in this order, so index 0 is the inventory list: the page-change handler
    // never shows a number there.
    PgcInventario->addTab(TabInventario, QStringLiteral("Inventário"));
    PgcInventario->addTab(TabContagem, QStringLiteral("Contagem"));
    PgcInventario->addTab(TabItens, QStringLiteral("Itens"));
    lblNrInventario = CriarNumeroAba(PgcInventario, QStringLiteral("lblNrInventario"));
    CriarTeclas();
    connect(PgcInventario, &QTabWidget::currentChanged, this, [this](int i) {
        // ObjInventario is null after LiberarObjetos, so it is checked before its code is read. A
        // code of 0 means no inventory is open.
        const bool aberto = i != 0 && ObjInventario && ObjInventario->Codigo() != 0;
        setWindowTitle(!aberto ? QStringLiteral("Inventário")
                               : QStringLiteral("Inventário - Nr.: ") + QString::number(ObjInventario->Codigo()));
        MostrarNumeroAberto(lblNrInventario, lblTeclas, aberto, aberto ? ObjInventario->Codigo() : 0);
    });
    MontarTela(this, PgcInventario, lblTeclas);

    // Limpar and Desabilitar run after this line, once the pages and the inventory object both
    // exist.
    ObjInventario = std::make_unique<TInventario>();
    vgCodigoFuncao = FuncaoInventario;
    // Limpar clears the row and Desabilitar locks all but the first code. The focus step inside
    // Limpar is skipped because the screen is not yet visible.
    Limpar();
    Desabilitar();
    DefinirAtalhos({aFechar});
}

TFrmInventarioColetor::~TFrmInventarioColetor() = default;

void TFrmInventarioColetor::CriarContagem()
{
    TabContagem = new QWidget(PgcInventario);
    TabContagem->setObjectName(QStringLiteral("TabContagem"));
    pgcContagem = CriarPaginasNaPagina(TabContagem, QStringLiteral("pgcContagem"));

    CriarDados();
    CriarListaContagem();

    pgcContagem->addTab(pgDados, QStringLiteral("Dados"));
    pgcContagem->addTab(pgLista, QStringLiteral("Lista"));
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
    // The address table's computed "Endereco" masks the raw location with the pallet mask when
    // EhPallet says TipoRep is a pallet, else with the picking mask.
    CdsItensEndereco->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                              [this](const TMemRow &r) -> QVariant {
                                                  return Mascarar(r.asString(u"Localizacao"), EhPallet(r.asString(u"TipoRep")));
                                              });
    CdsItensProduto = new TMemTable(this);
    CdsItensProduto->setObjectName(QStringLiteral("CdsItensProduto"));
    // Rows here always take the picking mask, whatever their type.
    CdsItensProduto->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                             [this](const TMemRow &r) -> QVariant {
                                                 return Mascarar(r.asString(u"Localizacao"), false);
                                             });
}

QString TFrmInventarioColetor::Mascarar(const QString &endereco, bool pallet) const
{
    // m_mascaras is read once in the constructor, so mask changes made after the screen is built
    // are not seen here.
    return ApplyMask(endereco, pallet ? m_mascaras.Pallet : m_mascaras.Picking);
}

bool TFrmInventarioColetor::PorEndereco() const
{
    // False with no inventory object, so after LiberarObjetos every by-address branch takes the
    // by-product path.
    return ObjInventario && ObjInventario->PorEndereco();
}

void TFrmInventarioColetor::LiberarObjetos()
{
    // Reset before the base's release runs, so nothing the base triggers can reach the old
    // inventory.
    ObjInventario.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

void TFrmInventarioColetor::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // Only when no inventory is open: showing the screen again mid-count keeps the current page
    // and focus.
    if (ObjInventario && ObjInventario->Codigo() == 0) {
        ComErro([this] { CarregarLista(); });
        EdtNrInventario->setFocus(Qt::OtherFocusReason);
    }
}

bool TFrmInventarioColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (campo == EdtNrInventario && enter) {
        AbrirPorNumero();
        // Returning true stops the base from also handling this Enter.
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
        // Entering the second code starts a new row: Limpar clears it, the lot, the dates and the
        // quantity.
        if (objeto == edtCodigo2)
            Limpar();
        // Moving to any other data field closes the lot picker that overlays them.
        if (objeto == edtCodigo1 || objeto == edtLote || objeto == EdtDtFabricacao || objeto == EdtDtVencimento)
            ListBox1->hide();
    }
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}
