/*
 * Qt data-driven tests cover TMemTable, an in-memory table loaded from a TDataPacket, and the free
 * helpers ToggleSortField and FormatarValor. Most table tests load a fresh copy of the produtos()
 * fixture, then drive navigation, reads, locate, filter, sort order, calculated fields, edits,
 * inserts and deletes. Results are checked through the visible id sequence from ids(), the current
 * id from idAtual(), and signal counts from QSignalSpy. A failing call's message is taken by
 * MensagemDeErro and compared as text, an empty string standing for success.
 */
#include "erros.h"
#include "formatacao.h"
#include "memtable.h"

#include <QLocale>
#include <QSignalSpy>
#include "erroteste.h"

#include <QTest>

#include <functional>

using TAcao = std::function<void(TMemTable &)>;
using TFiltro = TMemTable::TCondicao;
// QTest columns hold their values in QVariant, so the action and filter function types and the
// field-type enum must be registered before addColumn can take them.
Q_DECLARE_METATYPE(TAcao)
Q_DECLARE_METATYPE(TFiltro)
Q_DECLARE_METATYPE(TTipoCampo)

namespace {

// Five products; ties and NULLs placed so that a wrong sort or a lost
// stability shows up in the id sequence.
TDataPacket produtos()
{
    // Each field gives a name, a type and a size, then two strings of which the last is the
    // display format that pacoteDaVisao reads back as formato.
    TDataPacket p({
        {QStringLiteral("id"), TTipoCampo::Inteiro, 0, {}, {}},
        {QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código"), QStringLiteral("000000")},
        {QStringLiteral("cdProdutoEAN"), TTipoCampo::Texto, 14, QStringLiteral("EAN"), {}},
        {QStringLiteral("nmProduto"), TTipoCampo::Texto, 60, QStringLiteral("Produto"), {}},
        {QStringLiteral("qtd"), TTipoCampo::Decimal, 0, QStringLiteral("Qtd"), QStringLiteral("#,##0.000")},
        {QStringLiteral("dtValidade"), TTipoCampo::Data, 0, QStringLiteral("Validade"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("dtMov"), TTipoCampo::DataHora, 0, {}, {}},
    });
    const QVariant nulo;
    auto dh = [](int a, int m, int d, int h, int n, int s = 0) { return QDateTime(QDate(a, m, d), QTime(h, n, s)); };
    // cdProduto holds 30, 10, 20, 10, 5 for ids 1 to 5, so ascending order gives 5,2,4,3,1 with
    // the tie on 10 left in storage order; qtd totals 8.0 with id 3 NULL; names mix cases so
    // locale order (Alice, ana, Bruno, carla, davi) differs from code-point order.
    p.adicionarLinha({1LL, 30LL, "789001", "carla", 2.5, QDate(2025, 3, 1), dh(2024, 1, 1, 10, 0)});
    p.adicionarLinha({2LL, 10LL, "789002", "Bruno", 1.0, nulo, dh(2024, 1, 1, 9, 30)});
    p.adicionarLinha({3LL, 20LL, "789001", "ana", nulo, QDate(2024, 12, 31), nulo});
    p.adicionarLinha({4LL, 10LL, "789000", "Alice", 4.25, QDate(2025, 3, 1), dh(2023, 12, 31, 23, 59)});
    // Id 5's dtMov is one second after id 1's, so a date-time order that dropped seconds would tie
    // them.
    p.adicionarLinha({5LL, 5LL, nulo, "davi", 0.25, QDate(2024, 6, 30), dh(2024, 1, 1, 10, 0, 1)});
    return p;
}

// The ids of the visible rows, in view order: "5,2,4".
QString ids(const TMemTable &t)
{
    // value(i, ...) is indexed by view position, so the string follows the current filter and
    // order rather than storage.
    QStringList r;
    for (int i = 0; i < t.recordCount(); ++i)
        r.append(QString::number(t.value(i, u"id").toLongLong()));
    return r.join(u',');
}

qlonglong idAtual(const TMemTable &t)
{
    return t.asInteger(u"id");
}

} // namespace

class tst_memtable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Loading and reading
    void carregar();
    void navegacao_data();
    void navegacao();
    void percorrer();
    void tabelaVazia();
    void leitura_data();
    void leitura();
    void campoDesconhecido_data();
    void campoDesconhecido();

    // Locate, filter, sort
    void locate_data();
    void locate();
    void filtro_data();
    void filtro();
    void filtroMantemRegistro();
    void ordenacao_data();
    void ordenacao();
    void ordenacaoEstavel();
    void ordenacaoMantemRegistro();
    void ordenacaoAntesDoPacote();
    void toggleSortField_data();
    void toggleSortField();

    // Calculated fields and edits
    void camposCalculados();
    void setValor_data();
    void setValor();
    void edicaoReaplicaVisao_data();
    void edicaoReaplicaVisao();
    void inserir();
    void excluir_data();
    void excluir();
    void pacoteDaVisao();

    // Display formats
    void formatarValor_data();
    void formatarValor();
};

void tst_memtable::initTestCase()
{
    // FormatarValor and the table's text reads use this default locale, which is where the comma
    // decimals, dotted thousands and 'março' in the expected strings come from.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void tst_memtable::carregar()
{
    TMemTable t;
    // Loading emits redefinida once and registroAtualAlterado once, carrying the new position 0.
    QSignalSpy redefinida(&t, &TMemTable::redefinida);
    QSignalSpy atual(&t, &TMemTable::registroAtualAlterado);
    t.carregar(produtos());
    QCOMPARE(t.recordCount(), 5);
    QCOMPARE(t.campos().size(), 7);
    QCOMPARE(t.indiceCampo(u"NMPRODUTO"), 3);
    // Field lookup ignores case and gives -1 for an unknown name.
    QCOMPARE(t.indiceCampo(u"nada"), -1);
    QCOMPARE(t.recNo(), 0);
    QCOMPARE(ids(t), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(redefinida.size(), 1);
    QCOMPARE(atual.size(), 1);
    QCOMPARE(atual.at(0).at(0).toInt(), 0);

    // A second packet replaces the first; the order already set stays.
    t.setIndexFieldNames(QStringLiteral("cdProduto:D"));
    TDataPacket outro = produtos();
    // Dropping id 1 leaves cdProduto 20, 10, 10, 5 under the descending order: id 3, then the tie
    // 2 and 4 kept in storage order, then id 5.
    outro.linhas().removeFirst();
    t.carregar(outro);
    QCOMPARE(ids(t), QStringLiteral("3,2,4,5"));
    QCOMPARE(idAtual(t), 3);

    t.limpar();
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.recNo(), -1);
    QCOMPARE(t.campos().size(), 7);  // structure kept for the grid
}

void tst_memtable::navegacao_data()
{
    QTest::addColumn<QString>("comandos");  // F first, N next, P prior, L last, digit setRecNo
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");

    // Right after loading bof is already true at row 0, while eof turns true only after next()
    // from the last row or after last(); next() from the last row stays on row 4.
    QTest::addRow("after load") << "" << 0 << true << false;
    QTest::addRow("first") << "NNF" << 0 << true << false;
    QTest::addRow("next") << "N" << 1 << false << false;
    QTest::addRow("next to the last row") << "NNNN" << 4 << false << false;
    QTest::addRow("next past the end") << "NNNNN" << 4 << false << true;
    QTest::addRow("last") << "L" << 4 << false << true;
    QTest::addRow("prior from last") << "LP" << 3 << false << false;
    QTest::addRow("prior before the start") << "P" << 0 << true << false;
    QTest::addRow("setRecNo") << "2" << 2 << false << false;
    QTest::addRow("setRecNo clears eof") << "L3" << 3 << false << false;
    // setRecNo clamps a position past the end to the last row and, unlike last(), leaves eof
    // false.
    QTest::addRow("setRecNo beyond the end is clamped") << "9" << 4 << false << false;
}

void tst_memtable::navegacao()
{
    QFETCH(QString, comandos);
    QFETCH(int, recNo);
    QFETCH(bool, bof);
    QFETCH(bool, eof);

    TMemTable t;
    t.carregar(produtos());
    for (const QChar c : comandos) {
        switch (c.unicode()) {
        case 'F': t.first(); break;
        case 'N': t.next(); break;
        case 'P': t.prior(); break;
        case 'L': t.last(); break;
        // digitValue limits setRecNo commands to one-digit positions.
        default: t.setRecNo(c.digitValue()); break;
        }
    }
    QCOMPARE(t.recNo(), recNo);
    QCOMPARE(t.bof(), bof);
    QCOMPARE(t.eof(), eof);
    // The current-record reader and the positional reader must agree on the row at recNo.
    QCOMPARE(idAtual(t), t.value(recNo, u"id").toLongLong());
}

void tst_memtable::percorrer()
{
    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(QStringLiteral("cdProduto"));

    QStringList ida;
    // The loops end because next() from the last row sets eof and prior() from the first sets bof;
    // the backward pass is the forward one reversed.
    for (t.first(); !t.eof(); t.next())
        ida.append(t.asString(u"id"));
    QCOMPARE(ida.join(u','), QStringLiteral("5,2,4,3,1"));

    QStringList volta;
    for (t.last(); !t.bof(); t.prior())
        volta.append(t.asString(u"id"));
    QCOMPARE(volta.join(u','), QStringLiteral("1,3,4,2,5"));
}

void tst_memtable::tabelaVazia()
{
    TMemTable t;
    TDataPacket vazio = produtos();
    // Clearing the rows keeps the fields, so the table loads with structure and no data.
    vazio.linhas().clear();
    t.carregar(vazio);

    QVERIFY(t.isEmpty());
    QCOMPARE(t.recNo(), -1);
    QVERIFY(t.eof());
    QVERIFY(t.bof());
    // Navigation on an empty table leaves recNo at -1 without failing, and reads give an invalid
    // variant, an empty string or 0.0.
    t.next();
    t.last();
    t.setRecNo(2);
    QCOMPARE(t.recNo(), -1);
    QVERIFY(!t.fieldByName(u"nmProduto").isValid());
    QCOMPARE(t.asString(u"nmProduto"), QString());
    QCOMPARE(t.asFloat(u"qtd"), 0.0);
    QCOMPARE(t.soma(u"qtd"), 0.0);
    QVERIFY(!t.locate(QStringLiteral("id"), 1));
    // Deletes and edits need a current record and fail with this message when there is none.
    QCOMPARE(MensagemDeErro([&] { t.excluir(); }), QStringLiteral("Nenhum registro selecionado."));
    QCOMPARE(MensagemDeErro([&] { t.setValor(u"qtd", 1); }), QStringLiteral("Nenhum registro selecionado."));
}

void tst_memtable::leitura_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qlonglong>("inteiro");
    QTest::addColumn<double>("decimal");
    QTest::addColumn<bool>("nulo");

    QTest::addRow("integer") << 3 << "cdProduto" << "20" << 20LL << 20.0 << false;
    QTest::addRow("name without regard to case") << 3 << "CDPRODUTO" << "20" << 20LL << 20.0 << false;
    QTest::addRow("text") << 3 << "nmProduto" << "ana" << 0LL << 0.0 << false;
    QTest::addRow("digits in a text") << 3 << "cdProdutoEAN" << "789001" << 789001LL << 789001.0 << false;
    // asInteger rounds a decimal, 2.5 giving 3 and 4.25 giving 4, and parses digits held in a
    // text; asString does not apply the display format, so cdProduto reads '20' despite its
    // '000000'.
    QTest::addRow("decimal with the locale's comma") << 1 << "qtd" << "2,5" << 3LL << 2.5 << false;
    QTest::addRow("decimal rounds to integer") << 4 << "qtd" << "4,25" << 4LL << 4.25 << false;
    QTest::addRow("NULL decimal") << 3 << "qtd" << "" << 0LL << 0.0 << true;
    QTest::addRow("NULL text") << 5 << "cdProdutoEAN" << "" << 0LL << 0.0 << true;
    QTest::addRow("date") << 3 << "dtValidade" << "31/12/2024" << 0LL << 0.0 << false;
    QTest::addRow("date-time") << 1 << "dtMov" << "01/01/2024 10:00:00" << 0LL << 0.0 << false;
    QTest::addRow("NULL date") << 2 << "dtValidade" << "" << 0LL << 0.0 << true;
}

void tst_memtable::leitura()
{
    QFETCH(int, id);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(qlonglong, inteiro);
    QFETCH(double, decimal);
    QFETCH(bool, nulo);

    TMemTable t;
    t.carregar(produtos());
    QVERIFY(t.locate(QStringLiteral("id"), id));
    QCOMPARE(t.asString(campo), texto);
    QCOMPARE(t.asInteger(campo), inteiro);
    QCOMPARE(t.asFloat(campo), decimal);
    QCOMPARE(t.isNull(campo), nulo);

    // The row view reads the same.
    const TMemRow r = t.linha(t.recNo());
    QCOMPARE(r.asString(campo), texto);
    QCOMPARE(r.asInteger(campo), inteiro);
    QCOMPARE(r.asFloat(campo), decimal);
    QCOMPARE(r.isNull(campo), nulo);
    // Beyond the typed readers, the row's raw value must equal fieldByName's.
    QCOMPARE(r.value(campo), t.fieldByName(campo));
}

void tst_memtable::campoDesconhecido_data()
{
    QTest::addColumn<TAcao>("acao");

    QTest::addRow("fieldByName") << TAcao([](TMemTable &t) { t.fieldByName(u"nada"); });
    QTest::addRow("asString") << TAcao([](TMemTable &t) { t.asString(u"nada"); });
    QTest::addRow("row view") << TAcao([](TMemTable &t) { t.linha(0).asFloat(u"nada"); });
    QTest::addRow("locate") << TAcao([](TMemTable &t) { t.locate(QStringLiteral("nada"), 1); });
    QTest::addRow("sort order") << TAcao([](TMemTable &t) { t.setIndexFieldNames(QStringLiteral("cdProduto;nada")); });
    QTest::addRow("sum") << TAcao([](TMemTable &t) { t.soma(u"nada"); });
    QTest::addRow("edit") << TAcao([](TMemTable &t) { t.setValor(u"nada", 1); });
    QTest::addRow("insert") << TAcao([](TMemTable &t) { t.inserir({{QStringLiteral("nada"), 1}}); });
    // The filter runs while setFiltro is called, so a bad field inside it fails there, not on a
    // later read.
    QTest::addRow("filter reading it") << TAcao([](TMemTable &t) {
        t.setFiltro([](const TMemRow &r) { return r.asInteger(u"nada") > 0; });
    });
}

void tst_memtable::campoDesconhecido()
{
    QFETCH(TAcao, acao);

    TMemTable t;
    t.carregar(produtos());
    // Setting an order first makes any partial change show: a failed call that reset it would
    // leave 1,2,3,4,5 instead of 4,3,2,1,5.
    t.setIndexFieldNames(QStringLiteral("nmProduto"));
    QCOMPARE(MensagemDeErro([&] { acao(t); }), QStringLiteral("Campo \"nada\" não encontrado."));
    // Nothing changed.
    QCOMPARE(ids(t), QStringLiteral("4,3,2,1,5"));
    QCOMPARE(t.indexFieldNames(), QStringLiteral("nmProduto"));
    QVERIFY(!t.filtrado());
}

void tst_memtable::locate_data()
{
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<bool>("semCaixa");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("id");  // 0: not found

    const QStringList cd{QStringLiteral("cdProduto")};
    const QStringList nm{QStringLiteral("nmProduto")};
    const QStringList val{QStringLiteral("dtValidade")};
    const QStringList ean{QStringLiteral("cdProdutoEAN")};
    const QStringList qtd{QStringLiteral("qtd")};

    // Any number type, or trimmed digits in text, matches integer 20; 20.5 and 'abc' match
    // nothing.
    QTest::addRow("qlonglong") << cd << QVariantList{20LL} << false << "" << 3;
    QTest::addRow("int") << cd << QVariantList{20} << false << "" << 3;
    QTest::addRow("double") << cd << QVariantList{20.0} << false << "" << 3;
    QTest::addRow("digits as text") << cd << QVariantList{QStringLiteral(" 20 ")} << false << "" << 3;
    QTest::addRow("fraction never matches an integer") << cd << QVariantList{20.5} << false << "" << 0;
    QTest::addRow("not a number") << cd << QVariantList{QStringLiteral("abc")} << false << "" << 0;
    QTest::addRow("int against a decimal") << qtd << QVariantList{1} << false << "" << 2;
    // Decimal text is accepted with either '.' or the locale's ',' as separator.
    QTest::addRow("decimal as text") << qtd << QVariantList{QStringLiteral("0.25")} << false << "" << 5;
    QTest::addRow("decimal as text with comma") << qtd << QVariantList{QStringLiteral("4,25")} << false << "" << 4;
    // An invalid QVariant matches a NULL field, here id 3's qtd.
    QTest::addRow("NULL") << qtd << QVariantList{QVariant()} << false << "" << 3;
    QTest::addRow("text exactly") << nm << QVariantList{QStringLiteral("ana")} << false << "" << 3;
    QTest::addRow("text in another case") << nm << QVariantList{QStringLiteral("ANA")} << false << "" << 0;
    QTest::addRow("text without case") << nm << QVariantList{QStringLiteral("ANA")} << true << "" << 3;
    QTest::addRow("number against a text") << ean << QVariantList{789002} << false << "" << 2;
    // cdProduto 10 belongs to ids 2 and 4: storage order finds 2, but under nmProduto Alice (id 4)
    // comes first, so locate searches the view in its order.
    QTest::addRow("first in storage order") << cd << QVariantList{10} << false << "" << 2;
    QTest::addRow("first in view order") << cd << QVariantList{10} << false << "nmProduto" << 4;
    // EAN 789001 belongs to ids 1 and 3; sorted by cdProduto, id 3 (20) comes before id 1 (30).
    QTest::addRow("first of a tie in view order") << ean << QVariantList{QStringLiteral("789001")} << false
                                                  << "cdProduto" << 3;
    QTest::addRow("two fields") << QStringList{QStringLiteral("cdProduto"), QStringLiteral("NMPRODUTO")}
                                << QVariantList{10, QStringLiteral("Alice")} << false << "" << 4;
    QTest::addRow("two fields, second differs") << QStringList{QStringLiteral("cdProduto"), QStringLiteral("nmProduto")}
                                                << QVariantList{10, QStringLiteral("ana")} << false << "" << 0;
    QTest::addRow("date") << val << QVariantList{QDate(2025, 3, 1)} << false << "" << 1;
    // A date-time at midnight matches the date field holding that day.
    QTest::addRow("date from a date-time") << val << QVariantList{QDateTime(QDate(2024, 12, 31), QTime(0, 0))}
                                           << false << "" << 3;
    QTest::addRow("date as typed") << val << QVariantList{QStringLiteral("31/12/2024")} << false << "" << 3;
    QTest::addRow("NULL date") << val << QVariantList{QVariant()} << false << "" << 2;
    QTest::addRow("date-time") << QStringList{QStringLiteral("dtMov")}
                               << QVariantList{QDateTime(QDate(2024, 1, 1), QTime(9, 30))} << false << "" << 2;
}

void tst_memtable::locate()
{
    QFETCH(QStringList, campos);
    QFETCH(QVariantList, valores);
    QFETCH(bool, semCaixa);
    QFETCH(QString, ordem);
    QFETCH(int, id);

    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(ordem);
    // Starting from the last row gives a known current id, antes, that a failed locate must leave
    // in place.
    t.last();
    const qlonglong antes = idAtual(t);
    QSignalSpy atual(&t, &TMemTable::registroAtualAlterado);

    QCOMPARE(t.locate(campos, valores, semCaixa), id != 0);
    QCOMPARE(idAtual(t), id != 0 ? qlonglong(id) : antes);
    // registroAtualAlterado fires only if the found row differs from the current one: 'decimal as
    // text' finds id 5, already current after last(), and so emits nothing.
    QCOMPARE(atual.size(), id != 0 && id != antes ? 1 : 0);
    if (id != 0) {
        QVERIFY(!t.eof());
        // The single-field overload must agree with the list form.
        if (campos.size() == 1)
            QCOMPARE(t.locate(campos.first(), valores.first(), semCaixa), true);
    }
}

void tst_memtable::filtro_data()
{
    QTest::addColumn<TFiltro>("filtro");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("visiveis");
    QTest::addColumn<double>("soma");
    QTest::addColumn<int>("semValidade");

    // Each row lists the visible ids, the qtd sum over them and how many of them have no
    // dtValidade; 'by code' keeps ids 2 and 4, summing 1.0 + 4.25 = 5.25 with id 2 undated.
    QTest::addRow("none") << TFiltro() << "" << "1,2,3,4,5" << 8.0 << 1;
    QTest::addRow("by code") << TFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") == 10; }) << ""
                             << "2,4" << 5.25 << 1;
    QTest::addRow("by code, sorted") << TFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") == 10; })
                                     << "nmProduto" << "4,2" << 5.25 << 1;
    QTest::addRow("NULL quantity") << TFiltro([](const TMemRow &r) { return r.isNull(u"qtd"); }) << "" << "3"
                                   << 0.0 << 0;
    QTest::addRow("by date") << TFiltro([](const TMemRow &r) { return r.asDate(u"dtValidade") >= QDate(2025, 1, 1); })
                             << "" << "1,4" << 6.75 << 0;
    QTest::addRow("no row") << TFiltro([](const TMemRow &) { return false; }) << "" << "" << 0.0 << 0;
}

void tst_memtable::filtro()
{
    QFETCH(TFiltro, filtro);
    QFETCH(QString, ordem);
    QFETCH(QString, visiveis);
    QFETCH(double, soma);
    QFETCH(int, semValidade);

    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(ordem);
    QSignalSpy redefinida(&t, &TMemTable::redefinida);
    t.setFiltro(filtro);
    // setFiltro emits redefinida once even when the filter passed is empty, as in the 'none' row.
    QCOMPARE(redefinida.size(), 1);
    QCOMPARE(ids(t), visiveis);
    QCOMPARE(t.soma(u"qtd"), soma);
    QCOMPARE(t.contar([](const TMemRow &r) { return r.isNull(u"dtValidade"); }), semValidade);
    // After filtering, position 0 is current, or -1 when the filter hides every row.
    QCOMPARE(t.recNo(), visiveis.isEmpty() ? -1 : 0);

    t.setFiltro({});
    QCOMPARE(t.recordCount(), 5);
}

void tst_memtable::filtroMantemRegistro()
{
    TMemTable t;
    t.carregar(produtos());
    QVERIFY(t.locate(QStringLiteral("id"), 4));

    t.setFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") == 10; });
    QCOMPARE(idAtual(t), 4);
    // Id 4 is still current but now sits at position 1 of the view 2,4.
    QCOMPARE(t.recNo(), 1);

    // The current record left the view: the first visible row takes over.
    t.setFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") >= 20; });
    QCOMPARE(idAtual(t), 1);
}

void tst_memtable::ordenacao_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("esperado");

    // An order is a ';' list of field names, matched without regard to case, each optionally
    // followed by ':D' or ':d' for descending; blanks and empty entries are skipped.
    QTest::addRow("none") << "" << "1,2,3,4,5";
    QTest::addRow("integer, stable on ties") << "cdProduto" << "5,2,4,3,1";
    QTest::addRow("name in another case") << "cdproduto" << "5,2,4,3,1";
    // Descending keeps ties in storage order rather than reversing them: ids 2 and 4 both hold 10
    // and stay 2,4.
    QTest::addRow("descending, stable on ties") << "cdProduto:D" << "1,3,2,4,5";
    QTest::addRow("descending with blanks") << " cdProduto :d " << "1,3,2,4,5";
    QTest::addRow("empty entries ignored") << " ; cdProduto ; " << "5,2,4,3,1";
    QTest::addRow("two keys with blanks") << " cdProduto ; nmProduto " << "5,4,2,3,1";
    QTest::addRow("texts by the locale, not by code") << "nmProduto" << "4,3,2,1,5";
    // NULL sorts before every value ascending, as id 3's empty qtd and id 2's empty date show, and
    // after every value descending.
    QTest::addRow("decimal, NULL first") << "qtd" << "3,5,2,1,4";
    QTest::addRow("date, NULL first") << "dtValidade" << "2,5,3,1,4";
    // Dates descending give ids 4 and 1 tied on the same day, split by cdProduto ascending (10
    // before 30), then ids 3 and 5, and the NULL of id 2 last.
    QTest::addRow("date descending, NULL last") << "dtValidade:D;cdProduto" << "4,1,3,5,2";
    QTest::addRow("date-time") << "dtMov" << "3,4,2,1,5";
    QTest::addRow("text, NULL first, stable") << "cdProdutoEAN" << "5,4,1,3,2";
    // Ids 1 and 3 share EAN 789001 and are split by cdProduto, 20 before 30, giving 3 before 1.
    QTest::addRow("text then integer") << "cdProdutoEAN;cdProduto" << "5,4,3,1,2";
    QTest::addRow("text descending") << "cdProdutoEAN:D" << "2,1,3,4,5";
}

void tst_memtable::ordenacao()
{
    QFETCH(QString, ordem);
    QFETCH(QString, esperado);

    TMemTable t;
    t.carregar(produtos());
    QSignalSpy redefinida(&t, &TMemTable::redefinida);
    t.setIndexFieldNames(ordem);
    // indexFieldNames gives back the text exactly as set, blanks and case included.
    QCOMPARE(t.indexFieldNames(), ordem);
    QCOMPARE(ids(t), esperado);
    QCOMPARE(redefinida.size(), 1);
}

void tst_memtable::ordenacaoEstavel()
{
    // Enough rows that an unstable sort would show (small ranges hide it).
    TDataPacket p({{QStringLiteral("id"), TTipoCampo::Inteiro, 0, {}, {}},
                   {QStringLiteral("grupo"), TTipoCampo::Inteiro, 0, {}, {}}});
    // (i * 7) % 3 cycles through 0, 1 and 2, so the three groups are interleaved in storage and
    // stability shows as ids rising within each run.
    for (qlonglong i = 0; i < 200; ++i)
        p.adicionarLinha({i, (i * 7) % 3});
    TMemTable t;
    t.carregar(p);
    t.setIndexFieldNames(QStringLiteral("grupo:D"));
    QCOMPARE(t.recordCount(), 200);
    for (int i = 1; i < t.recordCount(); ++i) {
        const qlonglong grupoAntes = t.value(i - 1, u"grupo").toLongLong();
        const qlonglong grupo = t.value(i, u"grupo").toLongLong();
        QVERIFY(grupoAntes >= grupo);
        if (grupoAntes == grupo)
            QVERIFY(t.value(i - 1, u"id").toLongLong() < t.value(i, u"id").toLongLong());
    }
}

void tst_memtable::ordenacaoMantemRegistro()
{
    TMemTable t;
    t.carregar(produtos());
    // Id 3 is at position 2 unsorted and at 1 under nmProduto (4,3,2,1,5); the order change keeps
    // it current and reports the new position once.
    QVERIFY(t.locate(QStringLiteral("id"), 3));
    QCOMPARE(t.recNo(), 2);
    QSignalSpy atual(&t, &TMemTable::registroAtualAlterado);

    t.setIndexFieldNames(QStringLiteral("nmProduto"));
    QCOMPARE(idAtual(t), 3);
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(atual.size(), 1);
    QCOMPARE(atual.at(0).at(0).toInt(), 1);
}

void tst_memtable::ordenacaoAntesDoPacote()
{
    TMemTable t;
    // No fields yet: the order waits for the packet.
    t.setIndexFieldNames(QStringLiteral("dtValidade:D;cdProduto"));
    t.carregar(produtos());
    // The waiting order is applied on load, giving the same sequence as that order's row in
    // ordenacao_data.
    QCOMPARE(ids(t), QStringLiteral("4,1,3,5,2"));
    QCOMPARE(t.recNo(), 0);

    QCOMPARE(MensagemDeErro([&] { t.setIndexFieldNames(QStringLiteral("xpto")); }),
             QStringLiteral("Campo \"xpto\" não encontrado."));
    // A rejected order leaves the previous one in force.
    QCOMPARE(t.indexFieldNames(), QStringLiteral("dtValidade:D;cdProduto"));
}

void tst_memtable::toggleSortField_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<QString>("visiveis");

    // ToggleSortField moves the named field to the head of the order, adding it if absent, and
    // matches whole names only. The head is written as ' name ' and the rest follows after ';' as
    // it stood, as the last row shows with ' cdProduto ;nmProduto'.
    QTest::addRow("empty order") << "" << "cdProduto" << " cdProduto " << "5,2,4,3,1";
    QTest::addRow("blank order") << "   " << "cdProduto" << " cdProduto " << "5,2,4,3,1";
    QTest::addRow("same field again") << " cdProduto " << "cdProduto" << " cdProduto " << "5,2,4,3,1";
    // Under EAN then cdProduto, ids 1 and 3 tie on 789001 and id 3's lower code puts it first:
    // 5,4,3,1,2.
    QTest::addRow("a longer name that begins with the current one")
        << " cdProduto " << "cdProdutoEAN" << " cdProdutoEAN ; cdProduto " << "5,4,3,1,2";
    QTest::addRow("back to the shorter name")
        << " cdProdutoEAN ; cdProduto " << "cdProduto" << " cdProduto ; cdProdutoEAN " << "5,4,2,3,1";
    QTest::addRow("shorter name not taken for the longer one")
        << " cdProdutoEAN " << "cdProduto" << " cdProduto ; cdProdutoEAN " << "5,4,2,3,1";
    QTest::addRow("already first among several")
        << " cdProduto ; cdProdutoEAN " << "cdProduto" << " cdProduto ; cdProdutoEAN " << "5,4,2,3,1";
    QTest::addRow("from the middle")
        << " cdProdutoEAN ; cdProduto ; nmProduto " << "cdProduto" << " cdProduto ; cdProdutoEAN ; nmProduto "
        << "5,4,2,3,1";
    QTest::addRow("from the end")
        << " cdProduto ; nmProduto " << "nmProduto" << " nmProduto ; cdProduto " << "4,3,2,1,5";
    QTest::addRow("order set without blanks")
        << "nmProduto" << "cdProduto" << " cdProduto ;nmProduto" << "5,4,2,3,1";
}

void tst_memtable::toggleSortField()
{
    QFETCH(QString, antes);
    QFETCH(QString, campo);
    QFETCH(QString, depois);
    QFETCH(QString, visiveis);

    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(antes);
    ToggleSortField(t, campo);
    QCOMPARE(t.indexFieldNames(), depois);
    QCOMPARE(ids(t), visiveis);
}

void tst_memtable::camposCalculados()
{
    TMemTable t;
    // Defined before the first packet, as screens do in their constructor.
    t.adicionarCampoCalculado({QStringLiteral("qtdDobro"), TTipoCampo::Decimal, 0, QStringLiteral("Dobro"), {}},
                              [](const TMemRow &r) { return r.asFloat(u"qtd") * 2; });
    t.carregar(produtos());
    t.adicionarCampoCalculado({QStringLiteral("descricao"), TTipoCampo::Texto, 0, {}, {}},
                              [](const TMemRow &r) -> QVariant {
                                  return r.asString(u"nmProduto") + QStringLiteral(" (") + r.asString(u"cdProduto")
                                      + u')';
                              });

    // Calculated fields follow the packet's seven in the order they were added, whether before or
    // after loading: qtdDobro at 7, descricao at 8.
    QCOMPARE(t.campos().size(), 9);
    QCOMPARE(t.campos().at(7).nome, QStringLiteral("qtdDobro"));
    QCOMPARE(t.indiceCampo(u"DESCRICAO"), 8);
    QCOMPARE(t.asFloat(u"qtdDobro"), 5.0);
    QCOMPARE(t.asString(u"descricao"), QStringLiteral("carla (30)"));
    // The sum covers calculated values too: twice the qtd total of 8.0.
    QCOMPARE(t.soma(u"qtdDobro"), 16.0);

    // Recomputed when its row changes.
    QSignalSpy alterada(&t, &TMemTable::linhaAlterada);
    // Writing qtd on id 1 recomputes qtdDobro from 2.5 * 2 to 3 * 2 and emits linhaAlterada once.
    t.setValor(u"qtd", 3);
    QCOMPARE(t.asFloat(u"qtdDobro"), 6.0);
    QCOMPARE(alterada.size(), 1);

    // Usable in order and filter.
    t.setIndexFieldNames(QStringLiteral("qtdDobro:D"));
    // After the edit id 1 doubles to 6; id 3's NULL qtd reads as 0.0, so the descending order is
    // 8.5, 6, 2, 0.5, 0 for ids 4,1,2,5,3.
    QCOMPARE(ids(t), QStringLiteral("4,1,2,5,3"));
    t.setFiltro([](const TMemRow &r) { return r.asFloat(u"qtdDobro") > 2; });
    QCOMPARE(ids(t), QStringLiteral("4,1"));

    QCOMPARE(MensagemDeErro([&] { t.setValor(u"qtdDobro", 1); }), QStringLiteral("Campo \"qtdDobro\" é calculado."));
    // The duplicate check ignores case, so 'QTD' collides with qtd.
    QCOMPARE(MensagemDeErro([&] { t.adicionarCampoCalculado({QStringLiteral("QTD"), TTipoCampo::Decimal, 0, {}, {}},
                                                        [](const TMemRow &) { return QVariant(); }); }),
             QStringLiteral("Campo \"QTD\" já existe."));

    // They survive a new packet and stay out of the packet handed back.
    t.setFiltro({});
    t.carregar(produtos());
    QCOMPARE(t.campos().size(), 9);
    QVERIFY(t.locate(QStringLiteral("id"), 1));
    QCOMPARE(t.asFloat(u"qtdDobro"), 5.0);
    QCOMPARE(t.pacote().campos().size(), 7);
}

void tst_memtable::setValor_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QString>("erro");

    // guardado is the stored value with its type, an invalid variant meaning NULL; erro is the
    // expected message, empty when the write succeeds.
    const QVariant nulo;
    QTest::addRow("text to integer") << "cdProduto" << QVariant(QStringLiteral("7")) << QVariant(7LL) << "";
    QTest::addRow("int to integer") << "cdProduto" << QVariant(7) << QVariant(7LL) << "";
    QTest::addRow("whole double to integer") << "cdProduto" << QVariant(7.0) << QVariant(7LL) << "";
    // A fraction is refused for an integer field, and the message quotes the value with '.', not
    // the locale's comma.
    QTest::addRow("fraction to integer") << "cdProduto" << QVariant(7.5) << nulo
                                         << "\"7.5\" não é um valor válido para o campo \"cdProduto\".";
    // Blank text clears a number field to NULL, while empty text written to a text field stays a
    // valid empty string.
    QTest::addRow("empty text clears a number") << "cdProduto" << QVariant(QStringLiteral(" ")) << nulo << "";
    QTest::addRow("NULL") << "qtd" << nulo << nulo << "";
    QTest::addRow("int to decimal") << "qtd" << QVariant(2) << QVariant(2.0) << "";
    QTest::addRow("decimal with comma") << "qtd" << QVariant(QStringLiteral("1,5")) << QVariant(1.5) << "";
    QTest::addRow("number to text") << "nmProduto" << QVariant(12) << QVariant(QStringLiteral("12")) << "";
    QTest::addRow("empty text stays text") << "nmProduto" << QVariant(QString()) << QVariant(QString()) << "";
    QTest::addRow("typed date") << "dtValidade" << QVariant(QStringLiteral("31/01/2025"))
                                << QVariant(QDate(2025, 1, 31)) << "";
    QTest::addRow("date-time to date") << "dtValidade" << QVariant(QDateTime(QDate(2025, 1, 31), QTime(10, 0)))
                                       << QVariant(QDate(2025, 1, 31)) << "";
    QTest::addRow("date to date-time") << "dtMov" << QVariant(QDate(2025, 1, 31))
                                       << QVariant(QDateTime(QDate(2025, 1, 31), QTime(0, 0))) << "";
    QTest::addRow("not a date") << "dtValidade" << QVariant(QStringLiteral("abc")) << nulo
                                << "\"abc\" não é um valor válido para o campo \"dtValidade\".";
}

void tst_memtable::setValor()
{
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, guardado);
    QFETCH(QString, erro);

    TMemTable t;
    t.carregar(produtos());
    const QVariant antes = t.fieldByName(campo);
    QCOMPARE(MensagemDeErro([&] { t.setValor(campo, valor); }), erro);
    const QVariant lido = t.fieldByName(campo);
    if (!erro.isEmpty()) {
        // A refused write leaves the old value untouched.
        QCOMPARE(lido, antes);
        return;
    }
    QCOMPARE(lido.isValid(), guardado.isValid());
    if (guardado.isValid()) {
        // Comparing the type too catches an int 7 stored where a qlonglong is expected.
        QCOMPARE(lido.metaType(), guardado.metaType());
        QCOMPARE(lido, guardado);
    }
}

void tst_memtable::edicaoReaplicaVisao_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<TFiltro>("filtro");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("visiveis");
    QTest::addColumn<int>("idAtual");
    QTest::addColumn<int>("alteradas");
    QTest::addColumn<int>("redefinicoes");

    // Visible under this filter are ids 2 (1.0), 3 (NULL, read as 0.0) and 5 (0.25).
    const TFiltro semQtd = [](const TMemRow &r) { return r.asFloat(u"qtd") < 2; };
    QTest::addRow("field outside the order") << "cdProduto" << TFiltro() << 3 << "nmProduto"
                                             << QVariant(QStringLiteral("x")) << "5,2,4,3,1" << 3 << 1 << 0;
    // An edit that keeps the row's place emits linhaAlterada once; one that moves or hides the row
    // emits redefinida once instead. Setting id 3's code to 1 moves it to the front.
    QTest::addRow("sort key moves the row") << "cdProduto" << TFiltro() << 3 << "cdProduto" << QVariant(1)
                                            << "3,5,2,4,1" << 3 << 0 << 1;
    QTest::addRow("sort key, same place") << "cdProduto" << TFiltro() << 3 << "cdProduto" << QVariant(25)
                                          << "5,2,4,3,1" << 3 << 1 << 0;
    // A row edited into a tie lands by storage order: id 5 set to 10 goes after ids 2 and 4, and
    // id 2 set to 5 stays before id 5.
    QTest::addRow("tie goes after earlier rows") << "cdProduto" << TFiltro() << 5 << "cdProduto" << QVariant(10)
                                                 << "2,4,5,3,1" << 5 << 0 << 1;
    QTest::addRow("tie goes before later rows") << "cdProduto" << TFiltro() << 2 << "cdProduto" << QVariant(5)
                                                << "2,5,4,3,1" << 2 << 0 << 1;
    QTest::addRow("row stays in the filter") << "" << semQtd << 2 << "qtd" << QVariant(0.5)
                                             << "2,3,5" << 2 << 1 << 0;
    // When the edited row leaves the view the next visible row becomes current, or the previous
    // one if it was last.
    QTest::addRow("row leaves the filter") << "" << semQtd << 2 << "qtd" << QVariant(9)
                                           << "3,5" << 3 << 0 << 1;
    QTest::addRow("last row leaves the filter") << "" << semQtd << 5 << "qtd" << QVariant(9)
                                                << "2,3" << 3 << 0 << 1;
}

void tst_memtable::edicaoReaplicaVisao()
{
    QFETCH(QString, ordem);
    QFETCH(TFiltro, filtro);
    QFETCH(int, id);
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(QString, visiveis);
    QFETCH(int, idAtual);
    QFETCH(int, alteradas);
    QFETCH(int, redefinicoes);

    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(ordem);
    t.setFiltro(filtro);
    QVERIFY(t.locate(QStringLiteral("id"), id));
    QSignalSpy alterada(&t, &TMemTable::linhaAlterada);
    QSignalSpy redefinida(&t, &TMemTable::redefinida);

    t.setValor(campo, valor);
    QCOMPARE(ids(t), visiveis);
    QCOMPARE(::idAtual(t), qlonglong(idAtual));
    QCOMPARE(alterada.size(), alteradas);
    QCOMPARE(redefinida.size(), redefinicoes);
    // linhaAlterada carries the view position of the edited row.
    if (alteradas == 1)
        QCOMPARE(alterada.at(0).at(0).toInt(), t.recNo());
}

void tst_memtable::inserir()
{
    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(QStringLiteral("cdProduto"));
    QSignalSpy redefinida(&t, &TMemTable::redefinida);

    // Field names match without regard to case, values are converted to the field's type ('15'
    // becomes 15LL) and fields not given stay NULL.
    t.inserir({{QStringLiteral("id"), 6}, {QStringLiteral("CDPRODUTO"), QStringLiteral("15")},
               {QStringLiteral("qtd"), 1.5}});
    QCOMPARE(redefinida.size(), 1);
    // Code 15 falls between the tied 10s and 20, so the new row lands at position 3 and becomes
    // current; the qtd sum grows from 8.0 to 9.5.
    QCOMPARE(ids(t), QStringLiteral("5,2,4,6,3,1"));
    QCOMPARE(idAtual(t), 6);
    QCOMPARE(t.recNo(), 3);
    QCOMPARE(t.fieldByName(u"cdProduto"), QVariant(15LL));
    QVERIFY(t.isNull(u"nmProduto"));
    QCOMPARE(t.soma(u"qtd"), 9.5);

    // A row the filter hides is kept, but the current row stays where it was.
    t.setFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") != 99; });
    t.inserir({{QStringLiteral("id"), 7}, {QStringLiteral("cdProduto"), 99}});
    // The hidden row is counted only once the filter is cleared: 6 visible, 7 stored.
    QCOMPARE(t.recordCount(), 6);
    QCOMPARE(idAtual(t), 6);
    t.setFiltro({});
    QCOMPARE(t.recordCount(), 7);

    QCOMPARE(MensagemDeErro([&] { t.inserir({{QStringLiteral("cdProduto"), QStringLiteral("abc")}}); }),
             QStringLiteral("\"abc\" não é um valor válido para o campo \"cdProduto\"."));
    // A failing conversion adds no row.
    QCOMPARE(t.recordCount(), 7);
}

void tst_memtable::excluir_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("restantes");
    QTest::addColumn<int>("idAtual");

    // Order cdProduto: 5,2,4,3,1.
    QTest::addRow("first row") << 5 << "2,4,3,1" << 2;
    // Deleting makes current the row that took the deleted one's position, or the new last row
    // when the last was deleted.
    QTest::addRow("middle row: the next one takes its place") << 4 << "5,2,3,1" << 3;
    QTest::addRow("last row: the previous one") << 1 << "5,2,4,3" << 3;
}

void tst_memtable::excluir()
{
    QFETCH(int, id);
    QFETCH(QString, restantes);
    QFETCH(int, idAtual);

    TMemTable t;
    t.carregar(produtos());
    t.setIndexFieldNames(QStringLiteral("cdProduto"));
    QVERIFY(t.locate(QStringLiteral("id"), id));
    QSignalSpy redefinida(&t, &TMemTable::redefinida);

    t.excluir();
    QCOMPARE(ids(t), restantes);
    QCOMPARE(::idAtual(t), qlonglong(idAtual));
    QCOMPARE(redefinida.size(), 1);
    // The rest of the table is intact after the storage shifted.
    t.setIndexFieldNames({});
    QCOMPARE(t.recordCount(), 4);
    QVERIFY(!t.locate(QStringLiteral("id"), id));
}

void tst_memtable::pacoteDaVisao()
{
    TMemTable t;
    t.adicionarCampoCalculado({QStringLiteral("calc"), TTipoCampo::Inteiro, 0, {}, {}},
                              [](const TMemRow &) { return 1; });
    t.carregar(produtos());
    t.setIndexFieldNames(QStringLiteral("cdProduto:D"));
    t.setFiltro([](const TMemRow &r) { return r.asInteger(u"cdProduto") >= 10; });

    // pacote copies the view: only the four rows with cdProduto of at least 10, in descending
    // order with the tie 2,4 in storage order, and only the packet's seven fields with their
    // formats.
    const TDataPacket p = t.pacote();
    QCOMPARE(p.campos().size(), 7);
    QCOMPARE(p.campos().at(4).formato, QStringLiteral("#,##0.000"));
    QCOMPARE(p.quantidade(), 4);
    QStringList visto;
    for (int i = 0; i < p.quantidade(); ++i) {
        QCOMPARE(p.linhas().at(i).size(), 7);
        visto.append(QString::number(p.inteiro(i, u"id")));
    }
    QCOMPARE(visto.join(u','), QStringLiteral("1,3,2,4"));
}

void tst_memtable::formatarValor_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<TTipoCampo>("tipo");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");

    const auto I = TTipoCampo::Inteiro;
    const auto D = TTipoCampo::Decimal;
    const QDate dia(2024, 3, 5);
    const QDateTime momento(dia, QTime(14, 7, 9));

    QTest::addRow("integer, no format") << QVariant(1234567LL) << I << "" << "1234567";
    // Zero padding widens to the picture's length but never cuts a longer value.
    QTest::addRow("zero padded") << QVariant(42LL) << I << "000000" << "000042";
    QTest::addRow("zero padded, longer value") << QVariant(1234567LL) << I << "000000" << "1234567";
    QTest::addRow("thousands") << QVariant(1234567LL) << I << "#,##0" << "1.234.567";
    QTest::addRow("thousands, zero") << QVariant(0LL) << I << "#,##0" << "0";
    QTest::addRow("thousands, negative") << QVariant(-1234LL) << I << "#,##0" << "-1.234";
    // This value is one more than a double can hold exactly, so the expected digits show integers
    // are formatted without passing through double.
    QTest::addRow("beyond double precision") << QVariant(9007199254740993LL) << I << "#,##0"
                                             << "9.007.199.254.740.993";
    QTest::addRow("decimal, no format") << QVariant(1234.5) << D << "" << "1234,5";
    // Rows expect decimals rounded on 15 significant digits, which hides binary noise such as 0.1
    // + 0.2 and makes 2.675 round up to 2,68.
    QTest::addRow("decimal noise hidden") << QVariant(0.1 + 0.2) << D << "" << "0,3";
    QTest::addRow("money") << QVariant(1234.5) << D << "#,##0.00" << "1.234,50";
    QTest::addRow("millions") << QVariant(1234567.891) << D << "#,##0.00" << "1.234.567,89";
    QTest::addRow("half rounds up on 15 digits") << QVariant(2.675) << D << "0.00" << "2,68";
    QTest::addRow("three decimals") << QVariant(1.0) << D << "0.000" << "1,000";
    QTest::addRow("small rounds up") << QVariant(0.0005) << D << "0.000" << "0,001";
    // Rounding carries into the integer part, and with no ',' in the format no thousands separator
    // appears.
    QTest::addRow("carry into integer") << QVariant(999.999) << D << "0.00" << "1000,00";
    QTest::addRow("carry from nothing") << QVariant(0.6) << D << "0" << "1";
    QTest::addRow("rounds down") << QVariant(0.4) << D << "0" << "0";
    QTest::addRow("tiny") << QVariant(1e-20) << D << "0.00" << "0,00";
    // A negative value that rounds to zero loses its sign; '#' before the point drops the leading
    // zero, giving ',5'.
    QTest::addRow("negative rounding to zero has no sign") << QVariant(-0.001) << D << "0.00" << "0,00";
    QTest::addRow("optional decimals") << QVariant(5.0) << D << "0.##" << "5";
    QTest::addRow("optional decimals used") << QVariant(5.1) << D << "0.##" << "5,1";
    QTest::addRow("optional integer digit") << QVariant(0.5) << D << "#.##" << ",5";
    QTest::addRow("decimal to integer format") << QVariant(1234.5) << D << "#,##0" << "1.235";
    QTest::addRow("integer to money format") << QVariant(12LL) << I << "#,##0.00" << "12,00";
    QTest::addRow("prefix text") << QVariant(12.5) << D << "R$ #,##0.00" << "R$ 12,50";
    QTest::addRow("quoted suffix") << QVariant(3.0) << D << "0 'un.'" << "3 un.";
    // Sections split by ';' serve positive, negative and zero values; the negative section
    // supplies its own marks, so -5 shows as '(5,00)' with no minus.
    QTest::addRow("negative section") << QVariant(-5.0) << D << "0.00;(0.00)" << "(5,00)";
    QTest::addRow("zero section") << QVariant(0.0) << D << "0.00;-0.00;'zero'" << "zero";
    // NULL gives an empty string whatever the format, and a text value ignores the format.
    QTest::addRow("NULL number") << QVariant() << I << "0" << "";
    QTest::addRow("text ignores the format") << QVariant(QStringLiteral("abc")) << TTipoCampo::Texto << "#,##0"
                                             << "abc";
    QTest::addRow("date, no format") << QVariant(dia) << TTipoCampo::Data << "" << "05/03/2024";
    QTest::addRow("date") << QVariant(dia) << TTipoCampo::Data << "dd/mm/yyyy" << "05/03/2024";
    QTest::addRow("date, short parts") << QVariant(dia) << TTipoCampo::Data << "d/m/yy" << "5/3/24";
    // Date codes ignore case; mm is the month except right after hh, where it means minutes like
    // nn, mmmm is the locale's month name, and quoted text is copied.
    QTest::addRow("date, month name") << QVariant(dia) << TTipoCampo::Data << "d 'de' mmmm" << "5 de março";
    // A date field shown with a time pattern gets midnight, and a date-time shown with a date
    // pattern drops its time.
    QTest::addRow("date with time") << QVariant(dia) << TTipoCampo::Data << "dd/mm/yyyy hh:nn" << "05/03/2024 00:00";
    QTest::addRow("date-time, no format") << QVariant(momento) << TTipoCampo::DataHora << ""
                                          << "05/03/2024 14:07:09";
    QTest::addRow("date-time, minutes as nn") << QVariant(momento) << TTipoCampo::DataHora << "dd/mm/yyyy hh:nn"
                                              << "05/03/2024 14:07";
    QTest::addRow("mm after hh is minutes") << QVariant(momento) << TTipoCampo::DataHora << "dd/mm/yyyy hh:mm"
                                            << "05/03/2024 14:07";
    QTest::addRow("time only") << QVariant(momento) << TTipoCampo::DataHora << "hh:mm" << "14:07";
    QTest::addRow("upper case") << QVariant(momento) << TTipoCampo::DataHora << "DD/MM/YYYY HH:NN:SS"
                                << "05/03/2024 14:07:09";
    QTest::addRow("quoted letters") << QVariant(momento) << TTipoCampo::DataHora << "yyyy-mm-dd'T'hh:nn"
                                    << "2024-03-05T14:07";
    QTest::addRow("date-time shown as date") << QVariant(momento) << TTipoCampo::DataHora << "dd/mm/yyyy"
                                             << "05/03/2024";
    QTest::addRow("NULL date") << QVariant() << TTipoCampo::Data << "dd/mm/yyyy" << "";
}

void tst_memtable::formatarValor()
{
    QFETCH(QVariant, valor);
    QFETCH(TTipoCampo, tipo);
    QFETCH(QString, formato);
    QFETCH(QString, texto);

    QCOMPARE(FormatarValor(valor, tipo, formato), texto);
}

QTEST_GUILESS_MAIN(tst_memtable)
#include "tst_memtable.moc"
