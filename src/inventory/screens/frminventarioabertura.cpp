// The inventory screen's first page, "Inventário": the open inventories,
// found by number, and the opening of one for counting.
#include "frminventariocoletor.h"

#include "componentesinventario.h"

#include "helperstela.h"
#include "inventario.h"
#include "memtable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace ComponentesInventario;

namespace {
// Lists the inventories with status 0 or 1, colours each one's completion cell by its segment
// count, and opens the chosen one for counting. CriarLista builds the page and its grid once, and
// CarregarLista refills the table and resets the page. AbrirInventario runs on a double-click on
// the grid. It loads the inventory under the current row and, by that inventory's type, binds the
// item and count grids to the address or product tables and swaps the two code labels. The first
// counting tab then opens empty, with the focus on the first code.
const QColor VerdeLima(128, 255, 0);
} // namespace

int TFrmInventarioColetor::Segmentos(const TMemRow &linha)
{
    return SegmentosConclusao(linha);
}

// Thresholds are checked from the top: 10 or more gives Verde, 8 or 9 lime, 5 to 7 yellow, and
// anything lower, 0 included, red. For example, 7 segments fall past the first two checks and give
// yellow.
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
    AdicionarBarraConclusao(CdsListaInventario);
    DBGrid1 = CriarGrade(TabInventario, QStringLiteral("DBGrid1"));
    DsListaInventario = new TGridModel(CdsListaInventario, this);
    DsListaInventario->setColunas({{QStringLiteral("CodInventario"), QStringLiteral("Número"), 45},
                                   {QStringLiteral("DefTipo"), QStringLiteral("Tipo"), 62},
                                   {QStringLiteral("Perc"), QStringLiteral("%Conclusão"), 72},
                                   {QStringLiteral("Data"), QStringLiteral("Data"), 68}});
    // Only the Perc cell is coloured, by its row's segment count. Every other cell gets empty
    // colours and keeps the grid's defaults.
    DsListaInventario->setCorCelula([](const TMemRow &l, const QString &campo) -> TCores {
        if (campo == QLatin1String("Perc"))
            return {QColor(), CorSegmentos(Segmentos(l))};
        return {};
    });
    DsListaInventario->vincular(DBGrid1);

    MontarPaginaLista(TabInventario, QStringLiteral("Nr Inventário"), EdtNrInventario, DBGrid1);
    AcompanharNumero(EdtNrInventario, CdsListaInventario, QStringLiteral("CodInventario"));
    // A double-click opens the current row's inventory, with the opening run through ComErro.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ComErro([this] { AbrirInventario(); }); });
}

void TFrmInventarioColetor::CarregarLista()
{
    CdsListaInventario->carregar(TInventario::ListarInventario(QString(), QStringLiteral("-1"), QString()));
    // Only rows whose Status is 0 or 1 pass the filter, whatever else the listing returned.
    CdsListaInventario->setFiltro([](const TMemRow &l) {
        const qlonglong s = l.asInteger(u"Status");
        return s == 0 || s == 1;
    });
    // A new load starts with an empty number field and the counting pages hidden.
    EdtNrInventario->clear();
    MostrarPaginas(PgcInventario, false);
}

void TFrmInventarioColetor::AbrirInventario()
{
    // With no row there is no inventory to open, so nothing on the screen changes.
    if (CdsListaInventario->isEmpty())
        return;
    // The current row's CodInventario picks the inventory, so the row under the cursor decides
    // which one opens.
    ObjInventario = TInventario::PegarInventario(static_cast<int>(CdsListaInventario->asInteger(u"CodInventario")));
    if (PorEndereco()) {
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(ObjInventario->Codigo()));
        lblCodigo1->setText(QStringLiteral("Endereço:"));
        lblCodigo2->setText(QStringLiteral("Produto:"));
        DsItens = new TGridModel(CdsItensEndereco, this);
        DsItens->setColunas({{QStringLiteral("Endereco"), QStringLiteral("Endereço"), 80},
                             {QStringLiteral("Tipo"), QStringLiteral("Tipo"), 126},
                             {QStringLiteral("Status"), QStringLiteral("Status"), 40}});
        // Address rows are coloured by Status: 1 is yellow, 2 is Verde with white, and any other
        // value is white.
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
        // Count rows with status 1 are yellow and with status 2 light green, both with black.
        // Other statuses keep the defaults.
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
        // A product inventory sets no colour rule, so both of its grids keep their default
        // colours.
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
    MostrarPaginas(PgcInventario, true);
    // Each opening starts on the first counting tab. Limpar and Desabilitar then reset the fields
    // before the focus goes to the first code.
    pgcContagem->setCurrentIndex(0);
    Limpar();
    Desabilitar();
    lblDescricao->clear();
    edtCodigo1->clear();
    edtCodigo1->setFocus(Qt::OtherFocusReason);
}
