/*
 * Tests TGridModel, an item model over a TMemTable, with QAbstractItemModelTester checking model
 * consistency during each test. By default each table field becomes one column; a TColunaGrid list
 * replaces that with chosen fields, titles, widths, alignments and formats. Cell text, alignment,
 * header titles and size hints come from the column first and fall back to the field. Optional row
 * and cell rules supply background and text colours. vincular() attaches the model to a
 * QTableView, applies the column widths, and keeps the view's current row and the table's record
 * in step. Every test builds a fresh table from the produtos() packet, and decimals are formatted
 * in the Brazilian Portuguese locale set once at start.
 */
#include "gridmodel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QLocale>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>

using TOperacao = std::function<void(TMemTable &, TGridModel &)>;
// Registering the std::function type lets it be stored in a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(TOperacao)

namespace {

// Three rows with codes 30, 10 and 20. Row 2 has a NULL date and row 3 a NULL quantity, which the
// NULL display and colour rows rely on. Each field is given as name, type, size, label and display
// format.
TDataPacket produtos()
{
    TDataPacket p({
        {QStringLiteral("id"), TTipoCampo::Inteiro, 0, {}, {}},
        {QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código"), QStringLiteral("000000")},
        {QStringLiteral("nmProduto"), TTipoCampo::Texto, 60, QStringLiteral("Produto"), {}},
        {QStringLiteral("qtd"), TTipoCampo::Decimal, 0, QStringLiteral("Qtd"), QStringLiteral("#,##0.000")},
        {QStringLiteral("dtValidade"), TTipoCampo::Data, 0, QStringLiteral("Validade"), QStringLiteral("dd/mm/yyyy")},
    });
    p.adicionarLinha({1LL, 30LL, "carla", 1234.5, QDate(2025, 3, 1)});
    p.adicionarLinha({2LL, 10LL, "Bruno", 1.0, QVariant()});
    p.adicionarLinha({3LL, 20LL, "ana", QVariant(), QDate(2024, 12, 31)});
    return p;
}

// A packet with two fields that share no names with produtos(), used to check a reload that
// changes the field set.
TDataPacket enderecos()
{
    TDataPacket p({
        {QStringLiteral("cdEndereco"), TTipoCampo::Texto, 8, QStringLiteral("Endereço"), {}},
        {QStringLiteral("qtOcupacao"), TTipoCampo::Decimal, 0, {}, QStringLiteral("0.0")},
    });
    p.adicionarLinha({"010203", 0.5});
    return p;
}

// Each column is given as field, title, width, alignment and format. qtd appears twice, the second
// time with its own format, and "nada" names no field, so six columns result.
QList<TColunaGrid> colunasProduto()
{
    return {
        {QStringLiteral("cdProduto"), {}, 60, {}, {}},
        {QStringLiteral("nmProduto"), QStringLiteral("Descrição"), 120, {}, {}},
        {QStringLiteral("qtd"), {}, 0, {}, {}},
        {QStringLiteral("qtd"), QStringLiteral("Qtd arred."), 0, Qt::AlignHCenter, QStringLiteral("0")},
        {QStringLiteral("dtValidade"), {}, 0, Qt::AlignRight | Qt::AlignTop, QStringLiteral("dd/mm/yy")},
        {QStringLiteral("nada"), {}, 0, {}, {}},
    };
}

// Records the texts a header draws, with the room each was given.
class TEstiloRegistro : public QProxyStyle
{
public:
    struct TTexto
    {
        QRect area;
        QString texto;
    };
    // Mutable because drawItemText is a const override.
    mutable QList<TTexto> textos;

    void drawItemText(QPainter *pintor, const QRect &area, int alinhamento, const QPalette &paleta, bool habilitado,
                      const QString &texto, QPalette::ColorRole papel) const override
    {
        // Recorded before delegating, so the header still draws normally.
        textos.append({area, texto});
        QProxyStyle::drawItemText(pintor, area, alinhamento, paleta, habilitado, texto, papel);
    }
};

QString celula(const TGridModel &m, int linha, int coluna)
{
    return m.data(m.index(linha, coluna)).toString();
}

} // namespace

class tst_gridmodel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void acompanhaTabela_data();
    void acompanhaTabela();
    void colunasPadrao();
    void exibicao_data();
    void exibicao();
    void cabecalho_data();
    void cabecalho();
    void cores_data();
    void cores();
    void sinais();
    void vincular();
    void tituloEstreito_data();
    void tituloEstreito();
};

void tst_gridmodel::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_gridmodel::acompanhaTabela_data()
{
    QTest::addColumn<TOperacao>("operacao");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("colunas");
    // Column 0 is id in the default layout and cdProduto in the configured one.
    QTest::addColumn<QString>("primeira");  // first cell of the first row

    QTest::addRow("load") << TOperacao([](TMemTable &, TGridModel &) {}) << 3 << 5 << "1";
    // Sorting by name gives ana (id 3), Bruno (id 2), carla (id 1), so id 3 coming first shows the
    // comparison ignores case.
    QTest::addRow("sort") << TOperacao([](TMemTable &t, TGridModel &) { ToggleSortField(t, QStringLiteral("nmProduto")); })
                          << 3 << 5 << "3";
    QTest::addRow("filter") << TOperacao([](TMemTable &t, TGridModel &) {
        // Codes 30 and 20 pass, so two rows remain and id 1 stays first.
        t.setFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") > 15; });
    }) << 2 << 5 << "1";
    QTest::addRow("filter to nothing") << TOperacao([](TMemTable &t, TGridModel &) {
        t.setFiltro([](const TMemRow &) { return false; });
    }) << 0 << 5 << "";
    // setValor changes the current record, which after loading is the first row.
    QTest::addRow("edit") << TOperacao([](TMemTable &t, TGridModel &) { t.setValor(u"id", 9); }) << 3 << 5 << "9";
    QTest::addRow("edit a sort key") << TOperacao([](TMemTable &t, TGridModel &) {
        t.setIndexFieldNames(QStringLiteral("cdProduto"));
        t.setValor(u"cdProduto", 99);
    }) << 3 << 5 << "2";
    QTest::addRow("insert") << TOperacao([](TMemTable &t, TGridModel &) {
        t.setIndexFieldNames(QStringLiteral("id:D"));
        t.inserir({{QStringLiteral("id"), 4}});
    }) << 4 << 5 << "4";
    // Deleting the current record, id 1, leaves ids 2 and 3.
    QTest::addRow("delete") << TOperacao([](TMemTable &t, TGridModel &) { t.excluir(); }) << 2 << 5 << "2";
    // Clearing removes rows but keeps the fields, so five columns remain.
    QTest::addRow("clear") << TOperacao([](TMemTable &t, TGridModel &) { t.limpar(); }) << 0 << 5 << "";
    QTest::addRow("other fields") << TOperacao([](TMemTable &t, TGridModel &) { t.carregar(enderecos()); })
                                  << 1 << 2 << "010203";
    QTest::addRow("calculated field") << TOperacao([](TMemTable &t, TGridModel &) {
        t.adicionarCampoCalculado({QStringLiteral("calc"), TTipoCampo::Inteiro, 0, {}, {}},
                                  [](const TMemRow &r) { return r.asInteger(u"id") * 10; });
    }) << 3 << 6 << "1";
    // The first configured column is cdProduto, shown with the field's format "000000", so code 30
    // reads "000030".
    QTest::addRow("configured columns") << TOperacao([](TMemTable &, TGridModel &m) { m.setColunas(colunasProduto()); })
                                        << 3 << 6 << "000030";
    QTest::addRow("configured columns survive a new packet") << TOperacao([](TMemTable &t, TGridModel &m) {
        m.setColunas(colunasProduto());
        t.carregar(enderecos());
    }) << 1 << 6 << "";
    // After the table is deleted, the model must report no rows and no columns.
    QTest::addRow("table destroyed") << TOperacao([](TMemTable &t, TGridModel &) { delete &t; }) << 0 << 0 << "";
}

void tst_gridmodel::acompanhaTabela()
{
    QFETCH(TOperacao, operacao);
    QFETCH(int, linhas);
    QFETCH(int, colunas);
    QFETCH(QString, primeira);

    // The table is heap-allocated under dono, so the "table destroyed" row can delete it without a
    // second delete at scope exit.
    QObject dono;  // owns the table unless a row deletes it first
    auto *t = new TMemTable(&dono);
    t->carregar(produtos());
    TGridModel m(t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);

    operacao(*t, m);
    QCOMPARE(m.rowCount(), linhas);
    QCOMPARE(m.columnCount(), colunas);
    // With no rows, index(0, 0) is invalid, so the first cell is only checked when rows exist.
    if (linhas > 0)
        QCOMPARE(celula(m, 0, 0), primeira);
}

void tst_gridmodel::colunasPadrao()
{
    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    const QList<TColunaGrid> c = m.colunas();
    QCOMPARE(c.size(), 5);
    QCOMPARE(c.at(0).titulo, QStringLiteral("id"));  // no label: the name
    QCOMPARE(c.at(1).titulo, QStringLiteral("Código"));
    QCOMPARE(m.campoDaColuna(3), QStringLiteral("qtd"));
    // Field lookup ignores case: "QTD" finds qtd at column 3, and an unknown name gives -1.
    QCOMPARE(m.colunaDoCampo(u"QTD"), 3);
    QCOMPARE(m.colunaDoCampo(u"nada"), -1);

    // Back to every field after a configured list.
    m.setColunas(colunasProduto());
    QCOMPARE(m.columnCount(), 6);
    // An empty list restores the default of one column per field.
    m.setColunas({});
    QCOMPARE(m.columnCount(), 5);
}

void tst_gridmodel::exibicao_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("bruto");
    QTest::addColumn<int>("alinhamento");

    const int direita = Qt::AlignRight | Qt::AlignVCenter;
    const int esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::addRow("field's format") << 0 << 0 << "000030" << QVariant(30LL) << direita;
    QTest::addRow("text") << 0 << 1 << "carla" << QVariant(QStringLiteral("carla")) << esquerda;
    QTest::addRow("decimal, field's format") << 0 << 2 << "1.234,500" << QVariant(1234.5) << direita;
    // The column's format "0" overrides the field's and rounds 1234.5 to "1235". A horizontal-only
    // alignment gains AlignVCenter.
    QTest::addRow("decimal, column's format") << 0 << 3 << "1235" << QVariant(1234.5)
                                              << int(Qt::AlignHCenter | Qt::AlignVCenter);
    QTest::addRow("NULL decimal") << 2 << 2 << "" << QVariant() << direita;
    // The column's "dd/mm/yy" replaces the field's four-digit year, and an alignment that already
    // has a vertical part is used unchanged.
    QTest::addRow("date, column's format") << 2 << 4 << "31/12/24" << QVariant(QDate(2024, 12, 31))
                                           << int(Qt::AlignRight | Qt::AlignTop);
    QTest::addRow("NULL date") << 1 << 4 << "" << QVariant() << int(Qt::AlignRight | Qt::AlignTop);
    // A column naming no field shows nothing and takes the default left alignment.
    QTest::addRow("unknown field") << 0 << 5 << "" << QVariant() << esquerda;
}

void tst_gridmodel::exibicao()
{
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QVariant, bruto);
    QFETCH(int, alinhamento);

    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    m.setColunas(colunasProduto());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QModelIndex i = m.index(linha, coluna);
    QCOMPARE(m.data(i, Qt::DisplayRole).toString(), texto);
    // EditRole gives the raw stored value, or an invalid QVariant for NULL, while DisplayRole
    // gives the formatted text.
    QCOMPARE(m.data(i, Qt::EditRole), bruto);
    QCOMPARE(m.data(i, Qt::TextAlignmentRole).toInt(), alinhamento);
    // Cells are never editable.
    QVERIFY(!(m.flags(i) & Qt::ItemIsEditable));
}

void tst_gridmodel::cabecalho_data()
{
    QTest::addColumn<int>("secao");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("largura");  // 0: no size hint

    QTest::addRow("field's label") << 0 << "Código" << 60;
    QTest::addRow("column's title") << 1 << "Descrição" << 120;
    QTest::addRow("no width") << 2 << "Qtd" << 0;
    // The title falls back from the column's title to the field's label and then to the column's
    // field name.
    QTest::addRow("unknown field shows its name") << 5 << "nada" << 0;
}

void tst_gridmodel::cabecalho()
{
    QFETCH(int, secao);
    QFETCH(QString, titulo);
    QFETCH(int, largura);

    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    m.setColunas(colunasProduto());

    QCOMPARE(m.headerData(secao, Qt::Horizontal).toString(), titulo);
    const QVariant hint = m.headerData(secao, Qt::Horizontal, Qt::SizeHintRole);
    // A width of 0 must give no size hint at all, not a zero-width one.
    QCOMPARE(hint.isValid(), largura > 0);
    if (largura > 0) {
        QCOMPARE(hint.toSize().width(), largura);
        QVERIFY(hint.toSize().height() > 0);
    }
}

void tst_gridmodel::cores_data()
{
    QTest::addColumn<bool>("porLinha");
    QTest::addColumn<bool>("porCelula");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QColor>("fundo");
    QTest::addColumn<QColor>("texto");

    const QColor nenhuma;
    const QColor amarelo(Qt::yellow);
    const QColor azul(Qt::blue);
    const QColor vermelho(Qt::red);
    // Row rule: cdProduto 20 (row 2) yellow on blue text. Cell rule: NULL
    // quantity red background only.
    QTest::addRow("no rule") << false << false << 2 << "qtd" << nenhuma << nenhuma;
    QTest::addRow("row rule, other row") << true << false << 0 << "qtd" << nenhuma << nenhuma;
    QTest::addRow("row rule") << true << false << 2 << "nmProduto" << amarelo << azul;
    QTest::addRow("cell rule") << false << true << 2 << "qtd" << vermelho << nenhuma;
    QTest::addRow("cell rule, other column") << false << true << 2 << "nmProduto" << nenhuma << nenhuma;
    // The cell rule sets only a background, so it overrides the row's yellow while the row's blue
    // text is kept.
    QTest::addRow("cell wins, row keeps the rest") << true << true << 2 << "qtd" << vermelho << azul;
    QTest::addRow("both, other column") << true << true << 2 << "cdProduto" << amarelo << azul;
}

void tst_gridmodel::cores()
{
    QFETCH(bool, porLinha);
    QFETCH(bool, porCelula);
    QFETCH(int, linha);
    QFETCH(QString, campo);
    QFETCH(QColor, fundo);
    QFETCH(QColor, texto);

    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (porLinha) {
        m.setCorLinha([](const TMemRow &r) {
            // An empty TCores means the rule sets no colour, and the role then returns an invalid
            // QVariant.
            return r.asInteger(u"cdProduto") == 20 ? TCores{Qt::yellow, Qt::blue} : TCores{};
        });
    }
    if (porCelula) {
        m.setCorCelula([](const TMemRow &r, const QString &c) {
            return c == u"qtd" && r.isNull(u"qtd") ? TCores{Qt::red, {}} : TCores{};
        });
    }

    const QModelIndex i = m.index(linha, m.colunaDoCampo(campo));
    const QVariant f = m.data(i, Qt::BackgroundRole);
    const QVariant x = m.data(i, Qt::ForegroundRole);
    QCOMPARE(f.isValid(), fundo.isValid());
    QCOMPARE(x.isValid(), texto.isValid());
    if (fundo.isValid())
        QCOMPARE(f.value<QBrush>().color(), fundo);
    if (texto.isValid())
        QCOMPARE(x.value<QBrush>().color(), texto);
}

void tst_gridmodel::sinais()
{
    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(QStringLiteral("cdProduto"));  // 2, 3, 1
    TGridModel m(&t);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy alterados(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);

    // A value outside the order: only that row repaints.
    t.setRecNo(1);
    t.setValor(u"nmProduto", QStringLiteral("ANA"));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(alterados.size(), 1);
    QCOMPARE(alterados.at(0).at(0).toModelIndex(), m.index(1, 0));
    // The change spans the whole row, from column 0 to the last column.
    QCOMPARE(alterados.at(0).at(1).toModelIndex(), m.index(1, m.columnCount() - 1));
    QCOMPARE(celula(m, 1, 2), QStringLiteral("ANA"));

    // A sort key: the rows reorder.
    t.setValor(u"cdProduto", 5);
    QCOMPARE(resets.size(), 1);
    QCOMPARE(celula(m, 0, 2), QStringLiteral("ANA"));
    QCOMPARE(celula(m, 0, 1), QStringLiteral("000005"));
}

void tst_gridmodel::vincular()
{
    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    QList<TColunaGrid> colunas = colunasProduto();
    m.setColunas(colunas);
    QTableView visao;
    m.vincular(&visao);

    QCOMPARE(visao.model(), &m);
    QCOMPARE(visao.columnWidth(0), 60);
    QCOMPARE(visao.columnWidth(1), 120);
    // Binding puts the view on the table's current record, row 0 after loading.
    QCOMPARE(visao.currentIndex().row(), 0);

    // The table moves the grid...
    t.last();
    QCOMPARE(visao.currentIndex().row(), 2);
    // ...and the grid moves the table.
    visao.setCurrentIndex(m.index(1, 1));
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(t.asInteger(u"id"), 2);

    // A sort keeps the grid on the same record.
    ToggleSortField(t, QStringLiteral("nmProduto"));
    QCOMPARE(t.asInteger(u"id"), 2);
    QCOMPARE(visao.currentIndex().row(), t.recNo());

    // New column widths reach the view.
    colunas[0].largura = 80;
    // Dropping "nada" and widening column 0 must reach the view when the list is set again.
    colunas.removeLast();
    m.setColunas(colunas);
    QCOMPARE(visao.columnWidth(0), 80);
}

void tst_gridmodel::tituloEstreito_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("alinhamento");

    // Titles of narrow columns of the collector's grids.
    QTest::addRow("Saldo, right") << QStringLiteral("Saldo") << 34 << int(Qt::AlignRight);
    QTest::addRow("Cod.Prod") << QStringLiteral("Cod.Prod") << 30 << int(Qt::AlignLeft);
    QTest::addRow("Qtd. Ent., right") << QStringLiteral("Qtd. Ent.") << 36 << int(Qt::AlignRight);
    QTest::addRow("Código, right") << QStringLiteral("Código") << 28 << int(Qt::AlignRight);
}

void tst_gridmodel::tituloEstreito()
{
    QFETCH(QString, titulo);
    QFETCH(int, largura);
    QFETCH(int, alinhamento);

    TMemTable t;
    t.carregar(produtos());
    TGridModel m(&t);
    m.setColunas({{QStringLiteral("cdProduto"), titulo, largura, Qt::Alignment(alinhamento), {}}});
    QTableView visao;
    TEstiloRegistro estilo;
    // The header draws through the recording style, so every text it paints is captured with its
    // rectangle.
    visao.horizontalHeader()->setStyle(&estilo);
    m.vincular(&visao);
    visao.resize(200, 120);
    visao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&visao));
    // Texts painted while the window was first shown are discarded, so only those from grab() are
    // checked.
    estilo.textos.clear();
    // grab() forces the header to paint at its current size.
    visao.horizontalHeader()->grab();

    const QFontMetrics fm = visao.horizontalHeader()->fontMetrics();
    bool achou = false;
    for (const auto &t : std::as_const(estilo.textos)) {
        if (t.texto.isEmpty())
            continue;
        achou = true;
        // Whatever is drawn fits its room and keeps the title's beginning:
        // cut at the end with "…", never at the start.
        QVERIFY2(fm.horizontalAdvance(t.texto) <= t.area.width(), qPrintable(t.texto));
        // A drawn text is accepted if it is the whole title, or a prefix of the title followed by
        // the ellipsis character.
        QVERIFY2(t.texto == titulo || (t.texto.endsWith(QChar(0x2026)) && titulo.startsWith(t.texto.chopped(1))),
                 qPrintable(t.texto));
    }
    QVERIFY(achou);
    // The header is reset to the default style before the local estilo, declared after the view,
    // is destroyed while the header still points at it.
    visao.horizontalHeader()->setStyle(nullptr);
}

QTEST_MAIN(tst_gridmodel)
#include "tst_gridmodel.moc"
