// Mode 6: the waiting area's stock, each lot with what its reservations
// leave, coloured by expiry. A query only: nothing is moved here.

#include "estoque.h"
#include "gridmodel.h"
#include "movimentacaomodos.h"
#include "plataforma.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace movimentacao;

// Builds the waiting-area stock page as a read-only table over an in-memory table, and reloads
// that table from the stock query each time the page is cleared. The table carries a computed
// balance column. The grid model maps the listed fields to columns and colours each cell, and
// clicking a header toggles sorting by that column's field. CriarPagina must run before Limpar,
// because Limpar uses the table and grid model that CriarPagina creates.
QWidget *TMovConsultaEspera::CriarPagina()
{
    f.TbConsultaEspera = Pagina("TbConsultaEspera");
    auto *layout = new QVBoxLayout(f.TbConsultaEspera);
    layout->setContentsMargins(0, 0, 0, 0);
    f.GrpEstoque = new QGroupBox(QStringLiteral("Estoque"), f.TbConsultaEspera);
    f.GrpEstoque->setObjectName(QStringLiteral("GrpEstoque"));
    auto *grupo = new QVBoxLayout(f.GrpEstoque);
    grupo->setContentsMargins(1, 1, 1, 1);
    f.dbgEstoque = new QTableView(f.GrpEstoque);
    f.dbgEstoque->setObjectName(QStringLiteral("dbgEstoque"));
    f.dbgEstoque->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.dbgEstoque->setSelectionMode(QAbstractItemView::SingleSelection);
    f.dbgEstoque->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.dbgEstoque->verticalHeader()->setDefaultSectionSize(18);
    grupo->addWidget(f.dbgEstoque);
    layout->addWidget(f.GrpEstoque);

    // The table is parented to the screen, not to the page, so Qt deletes it with the screen.
    f.cdsEstoque = new TMemTable(&f);
    f.cdsEstoque->setObjectName(QStringLiteral("cdsEstoque"));
    // What is left once the reservations are kept.
    f.cdsEstoque->adicionarCampoCalculado(
        {QStringLiteral("qtSaldo"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd. Saldo"), QStringLiteral("###,###,###,###0")},
        [](const TMemRow &r) { return QVariant(r.asInteger(u"qtLote") - r.asInteger(u"qtReservada")); });
    m_grid = new TGridModel(f.cdsEstoque, &f);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const QString inteiro = QStringLiteral("###,###,###,###0");
    m_grid->setColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 55},
                        {QStringLiteral("nmProduto"), QStringLiteral("Produto"), 150},
                        {QStringLiteral("nmLote"), QStringLiteral("Lote")},
                        {QStringLiteral("dtVencimento"), QStringLiteral("Vencimento"), 0, {}, QStringLiteral("dd/mm/yy")},
                        {QStringLiteral("qtLote"), QStringLiteral("Estoq"), 0, direita, inteiro},
                        {QStringLiteral("qtReservada"), QStringLiteral("Reserv"), 0, direita, inteiro},
                        {QStringLiteral("qtSaldo"), QStringLiteral("Saldo"), 0, direita, inteiro},
                        {QStringLiteral("dtEntrada"), QStringLiteral("Dt.Entrada")},
                        {QStringLiteral("Embalagem"), QStringLiteral("Emb.")},
                        {QStringLiteral("Altura"), QStringLiteral("Alt.")},
                        {QStringLiteral("largura"), QStringLiteral("larg")},
                        {QStringLiteral("Comprimento"), QStringLiteral("Compr")},
                        {QStringLiteral("Volume"), QStringLiteral("Vol.")},
                        {QStringLiteral("Peso"), QStringLiteral("Peso")}});
    // The balance and reserved columns always get their own fixed backgrounds. Every other column
    // is coloured by how close the row's expiry is: expired, within six months, or later (white).
    // Example: a lot expiring four months from now falls inside the six-month window and gets the
    // warning background, while one expiring today or earlier gets the expired one.
    m_grid->setCorCelula([](const TMemRow &r, const QString &campo) {
        TCores c;
        c.texto = Qt::black;
        // Field names are compared case-insensitively, so the test matches whatever case the
        // column list uses.
        if (campo.compare(QLatin1String("qtSaldo"), Qt::CaseInsensitive) == 0) {
            c.fundo = QColor(53, 255, 53);
        } else if (campo.compare(QLatin1String("qtReservada"), Qt::CaseInsensitive) == 0) {
            c.fundo = QColor(192, 192, 192);
        } else {
            const QDateTime agora = TPlataforma::atual().agora();
            // The expiry is taken at the start of its day, so a lot expiring today already counts
            // as expired once that day has begun.
            const QDateTime vencimento(r.asDate(u"dtVencimento").startOfDay());
            if (vencimento <= agora)
                c.fundo = QColor(254, 130, 122);
            else if (vencimento <= agora.addMonths(6))
                c.fundo = QColor(255, 255, 168);
            else
                c.fundo = Qt::white;
        }
        return c;
    });
    m_grid->vincular(f.dbgEstoque);
    // Header clicks sort only when the column maps to a field and the table has fields, which
    // happens after a load; before any load a click does nothing.
    QObject::connect(f.dbgEstoque->horizontalHeader(), &QHeaderView::sectionClicked, &f, [this](int coluna) {
        const QString campo = m_grid->campoDaColuna(coluna);
        if (!campo.isEmpty() && !f.cdsEstoque->campos().isEmpty())
            ToggleSortField(*f.cdsEstoque, campo);
    });
    return f.TbConsultaEspera;
}

void TMovConsultaEspera::Limpar()
{
    // The wildcard pattern is passed for both filters. Every clear reruns the query, so resetting
    // the page shows the stock as it is now.
    f.cdsEstoque->carregar(TEstoqueEspera::ListarEstoque(QStringLiteral("%"), QStringLiteral("%")));
    // Widths are applied after each load, not once at creation.
    m_grid->aplicarLarguras(f.dbgEstoque);
}
