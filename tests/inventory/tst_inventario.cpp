/*
 * Tests TInventario's counting against the warehouse that InventarioTeste::montar builds. The
 * database is rebuilt before each case and dropped after it. Cases save counts by address
 * (SalvaContagemEndereco) or by product (SalvaContagemProd). They then read InventarioItem,
 * InventarioContagem, InventarioContagemFinal and tbHistorico directly to check the settling rule,
 * the numbering, refusals and rollback. Other cases cover the collector's lists and searches,
 * concurrent sessions, batch registration against one-by-one registration, and checklist saves and
 * zeroing.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dminventario.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "inventario.h"
#include "inventarioteste.h"
#include "transacao.h"
#include "usuario.h"

#include "erroteste.h"

#include <QMutex>
#include <QTest>
#include <QThread>

using namespace CatalogoTeste;
using namespace InventarioTeste;

namespace {
// Both the address save and the product save give this message for inventories 3 and 4.
const QString MsgEncerrado = QStringLiteral("Operação cancelada!\rEste Inventário já foi finalizado ou cancelado.");

// The dates are fixed (L1's) whatever the lot. Address saves pass the product in the line. Product
// saves pass 0 here and the product as a separate argument.
TContagemItem linha(qint64 produto, const QString &lote, qlonglong estoque, qlonglong contagem,
                    const QString &endereco = QString())
{
    TContagemItem l;
    l.CodProduto = produto;
    l.Lote = lote;
    l.Localizacao = endereco;
    l.DtFabricacao = QDate(2025, 1, 10);
    l.DtVencimento = QDate(2027, 1, 10);
    l.QtdEstoque = estoque;
    l.QtdContagem = contagem;
    return l;
}

// User 1, function 67, and the inventory as the record. The observation text is what
// enderecoContadoVazio looks up.
THistorico historico(int inventario, const QString &endereco)
{
    THistorico h;
    h.setCodigoUsuario(1);
    h.setCodigoFuncao(67);
    h.setCodigoRegistro(inventario);
    h.setObservacao(QStringLiteral("Contagem Inventário(%1) Local: %2").arg(inventario).arg(endereco));
    return h;
}

// Saves the rows of one address of inventory 1.
void contarEndereco(const QString &endereco, const QList<TContagemItem> &linhas, int inventario = 1)
{
    // The default inventory 1 lists addresses. Only inventarioEncerradoNaoRecebeContagem passes
    // another code.
    auto inv = TInventario::PegarInventario(inventario);
    THistorico h = historico(inventario, endereco);
    inv->SalvaContagemEndereco(endereco, QStringLiteral("Ana"), linhas, h);
}

// One InventarioItem as item() reads it: its status, the quantity of the count that its final row
// points to, and how many counts it has.
struct TItem
{
    qlonglong status = 0;
    qlonglong contagem = -1;  // the standing count
    qlonglong contagens = 0;
};

TItem item(TBancoTeste &banco, int inventario, qint64 produto, const QString &endereco, const QString &lote)
{
    TItem r;
    // Bound in order: inventory, product, address, lot. COALESCE turns a null address or lot into
    // '', so item(..., QString(), QString()) finds rows stored with empty text.
    const QVariantList chave{inventario, produto, endereco, lote};
    r.status = inteiro(banco, QStringLiteral("select Status from InventarioItem where CodInventario = :i and CodProduto = :p "
                                             "and Localizacao = COALESCE(:l, '') and Lote = COALESCE(:lt, '')"), chave);
    // Follows the item to its InventarioContagemFinal row, and from there to that count's
    // quantity.
    r.contagem = banco.escalar(QStringLiteral("select c.QtdContagem from InventarioItem it "
                                              "inner join InventarioContagemFinal f on f.CodInventarioItem = it.CodInventarioItem "
                                              "inner join InventarioContagem c on c.CodContagem = f.CodContagem "
                                              "where it.CodInventario = :i and it.CodProduto = :p and it.Localizacao = COALESCE(:l, '') "
                                              "and it.Lote = COALESCE(:lt, '')"), chave).toLongLong();
    // Counts every InventarioContagem row of the item, whether or not it settled the item.
    r.contagens = inteiro(banco, QStringLiteral("select count(*) from InventarioContagem c inner join InventarioItem it "
                                                "on it.CodInventarioItem = c.CodInventarioItem where it.CodInventario = :i "
                                                "and it.CodProduto = :p and it.Localizacao = COALESCE(:l, '') and it.Lote = COALESCE(:lt, '')"), chave);
    return r;
}

qlonglong contar(TBancoTeste &banco, const QString &tabela)
{
    // The table name is placed into the text. Callers pass only fixed names.
    return inteiro(banco, QStringLiteral("select count(*) from %1").arg(tabela));
}
} // namespace

class tst_inventario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void init();
    // cleanup drops the database and init builds a new one, so no case sees another's rows or
    // sequences.
    void cleanup() { m_banco.reset(); }

    void regraDeContagem_data();
    void regraDeContagem();
    void loteConferidoNaoMuda();
    void enderecoContadoVazio();
    void contagemDivergenteNaoSaiDoBanco();
    void produtoPesquisado_data();
    void produtoPesquisado();
    void listaDoProdutoSemEnderecosConferidos();
    void contagemPorProdutoSalvaTodasAsLinhas();
    void inventarioEncerradoNaoRecebeContagem_data();
    void inventarioEncerradoNaoRecebeContagem();
    void falhaDoBancoNaoDeixaNada();
    void listaDeInventarios();
    void doisTerminaisContamOMesmoItem();
    void contagensEmLoteIguaisAUmaAUma_data();
    void contagensEmLoteIguaisAUmaAUma();
    void contagensEmLoteRecusadasNaoGravamNada();
    void falhaNoMeioDoLoteNaoDeixaNada_data();
    void falhaNoMeioDoLoteNaoDeixaNada();

    void checklistSalvaSoAsLinhasDadas();
    void contagemRecusadaNadaGravado_data();
    void contagemRecusadaNadaGravado();
    void checklistEncerradoNaoRecebeContagem();
    void checklistFalhaDesfazTudo();
    void checklistZerar_data();
    void checklistZerar();
    void checklistPesquisaDeProduto();

private:
    std::unique_ptr<TBancoTeste> m_banco;
};

void tst_inventario::init()
{
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
}

// The settling rule traced by these rows: a first count equal to stock settles the item (status
// 2). From the second count on, only a repeat of any earlier count settles it. The standing value
// is always the last count. For example, {5, 6, 5} settles on 5.
void tst_inventario::regraDeContagem_data()
{
    QTest::addColumn<QList<int>>("contagens");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("vale");

    // The stock of L1 at 01010201 is 7.
    QTest::newRow("igual ao estoque") << QList<int>{7} << 2 << 7;
    // A first count off stock diverges: status 1, with 5 standing.
    QTest::newRow("5 contra 7") << QList<int>{5} << 1 << 5;
    QTest::newRow("5 e 5") << QList<int>{5, 5} << 2 << 5;
    QTest::newRow("5 e 6") << QList<int>{5, 6} << 1 << 6;
    QTest::newRow("5, 6 e 5") << QList<int>{5, 6, 5} << 2 << 5;
    QTest::newRow("5, 6 e 6") << QList<int>{5, 6, 6} << 2 << 6;
    // 7 is stock, but it repeats no earlier count, so the item stays divergent.
    QTest::newRow("o estoque só na segunda") << QList<int>{5, 7} << 1 << 7;
    // Zero is a quantity like any other: it differs from stock at first and settles when repeated.
    QTest::newRow("zero contra 7, duas vezes") << QList<int>{0, 0} << 2 << 0;
}

void tst_inventario::regraDeContagem()
{
    QFETCH(QList<int>, contagens);
    QFETCH(int, status);
    QFETCH(int, vale);
    const QString end = QStringLiteral("01010201");
    // Each quantity is a separate save, and each writes one history row (checked at the end).
    for (int q : contagens)
        contarEndereco(end, {linha(1001, QStringLiteral("L1"), 7, q)});
    const TItem r = item(*m_banco, 1, 1001, end, QStringLiteral("L1"));
    QCOMPARE(r.status, status);
    QCOMPARE(r.contagem, vale);
    QCOMPARE(r.contagens, contagens.size());
    // Counts are numbered 1, 2, 3 ... and the final row points to the last.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select max(NumeroContagem) from InventarioContagem")), contagens.size());
    // However many counts there are, the item keeps a single final row.
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioContagemFinal")), 1);
    // The first save moves inventory 1 from status 0 to 1.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 1")), 1);
    QCOMPARE(contar(*m_banco, QStringLiteral("tbHistorico")), contagens.size());
}

void tst_inventario::loteConferidoNaoMuda()
{
    const QString end = QStringLiteral("01010201");
    contarEndereco(end, {linha(1001, QStringLiteral("L1"), 7, 7)});
    // The same lot again, with another lot that would be new: nothing of it stays.
    const QString erro = MensagemDeErro([&] {
        // L2 comes first and would be a new item. The refusal of L1 undoes the whole save, so
        // neither L2 nor its history row stays.
        contarEndereco(end, {linha(1001, QStringLiteral("L2"), 3, 3), linha(1001, QStringLiteral("L1"), 7, 9)});
    });
    QCOMPARE(erro, QStringLiteral("Este Lote já foi conferido(7) e não pode ser alterado!"));
    QCOMPARE(item(*m_banco, 1, 1001, end, QStringLiteral("L1")).contagem, 7);
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioItem")), 1);
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioContagem")), 1);
    QCOMPARE(contar(*m_banco, QStringLiteral("tbHistorico")), 1);

    // The product inventory reaches the same rule through an unlisted address.
    auto inv = TInventario::PegarInventario(2);
    // The product goes as the first argument. The line carries only lot, quantities and address.
    inv->SalvaContagemProd(1001, QStringLiteral("Ana"), {linha(0, QStringLiteral("L1"), 7, 7, end)});
    QCOMPARE(MensagemDeErro([&] {
                 // A second user's different quantity is refused, and the item keeps its one
                 // count.
                 inv->SalvaContagemProd(1001, QStringLiteral("Bia"), {linha(0, QStringLiteral("L1"), 7, 2, end)});
             }),
             QStringLiteral("Este Lote já foi conferido(7) e não pode ser alterado!"));
    QCOMPARE(item(*m_banco, 2, 1001, end, QStringLiteral("L1")).contagens, 1);
}

void tst_inventario::enderecoContadoVazio()
{
    // Inventory 1 lists four addresses, and none has been counted yet.
    QCOMPARE(TInventario::PegarEnderecoInventarioContagem(1).quantidade(), 4);
    // 01010102 is not one of inventory 1's addresses. The save still succeeds with no lines.
    contarEndereco(QStringLiteral("01010102"), {});
    contarEndereco(QStringLiteral("01010202"), {});
    // An empty address is recorded as one item with product 0 and empty lot, settled with count 0
    // and no manufacture date.
    const TItem r = item(*m_banco, 1, 0, QStringLiteral("01010202"), QString());
    QCOMPARE(r.status, 2);
    QCOMPARE(r.contagem, 0);
    QVERIFY(m_banco->escalar(QStringLiteral("select DtFabricacao from InventarioItem where Localizacao = '01010202'")).isNull());
    // A settled address leaves the list of addresses to count; Inicio stays empty.
    const TDataPacket p = TInventario::PegarEnderecoInventarioContagem(1);
    QStringList restantes;
    for (int i = 0; i < p.quantidade(); ++i)
        restantes.append(p.texto(i, u"Localizacao"));
    QCOMPARE(restantes, (QStringList{QStringLiteral("01010101"), QStringLiteral("01010201"), QStringLiteral("99999999")}));
    QVERIFY(m_banco->escalar(QStringLiteral("select Inicio from Inventario where CodInventario = 1")).isNull());
    // The history row's record code is the inventory code given to historico().
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select cdRegistro from tbHistorico where Observacao = "
                                              "'Contagem Inventário(1) Local: 01010202'")), 1);
}

void tst_inventario::contagemDivergenteNaoSaiDoBanco()
{
    const QString end = QStringLiteral("01010201");
    // L1 diverges (5 against 7) while L2 matches its stock of 3.
    contarEndereco(end, {linha(1001, QStringLiteral("L1"), 7, 5), linha(1001, QStringLiteral("L2"), 3, 3)});
    TDataPacket p = TInventario::ListaProdColetor(1, end);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.texto(0, u"Lote"), QStringLiteral("L1"));
    QCOMPARE(p.inteiro(0, u"Status"), 1);
    // The divergent quantity is hidden: QtdContagem comes back null while ContagemPositiva flags
    // that a count exists. The loop below checks every column's text for a 5.
    QVERIFY(EhNulo(p.valor(0, u"QtdContagem")));
    QCOMPARE(p.inteiro(0, u"ContagemPositiva"), 1);
    for (const QVariant &v : p.linhas().at(0))
        QVERIFY2(v.toString() != QLatin1String("5"), "a divergent count left the database");
    QCOMPARE(p.inteiro(1, u"Status"), 2);
    QCOMPARE(p.inteiro(1, u"QtdContagem"), 3);
    // The address stays to count while an item diverges.
    QCOMPARE(TInventario::PegarEnderecoInventarioContagem(1).quantidade(), 4);

    // A second 5 repeats the first and settles L1. Its count now shows, and 01010201 leaves the
    // list (4 to 3).
    contarEndereco(end, {linha(1001, QStringLiteral("L1"), 7, 5)});
    p = TInventario::ListaProdColetor(1, end);
    QCOMPARE(p.inteiro(0, u"QtdContagem"), 5);
    QCOMPARE(TInventario::PegarEnderecoInventarioContagem(1).quantidade(), 3);
}

void tst_inventario::produtoPesquisado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<QStringList>("lotes");

    // 1001 at 01010201 holds L1 (7) and L2 (3).
    QTest::newRow("código") << "1001" << "01010201" << qint64(1001) << QStringList{"L1", "L2"};
    // The stored EAN has a leading zero, and the 13-digit text still finds 1001.
    QTest::newRow("EAN sem o zero guardado") << "7891000000011" << "01010201" << qint64(1001) << QStringList{"L1", "L2"};
    // 01010101 holds only L1 (4) of 1001.
    QTest::newRow("EAN com zeros a mais") << "0007891000000011" << "01010101" << qint64(1001) << QStringList{"L1"};
    // The waiting area holds only L2's 5.
    QTest::newRow("área de espera") << "1001" << "99999999" << qint64(1001) << QStringList{"L2"};
    // No stock of 1002 at 01010201: one row still comes back, with an empty lot.
    QTest::newRow("sem estoque no endereço") << "1002" << "01010201" << qint64(1002) << QStringList{""};
    // '%' matches every address: L1 at 01010201 and 01010101, L2 at 01010201 and in the waiting
    // area.
    QTest::newRow("todos os endereços") << "1001" << "%" << qint64(1001) << QStringList{"L1", "L1", "L2", "L2"};
    QTest::newRow("inexistente") << "555" << "01010201" << qint64(0) << QStringList{};
    // 12 is only the start of product 120's code (stocked at 01010202), and it must match nothing.
    QTest::newRow("parte de um código") << "12" << "01010202" << qint64(0) << QStringList{};
}

void tst_inventario::produtoPesquisado()
{
    QFETCH(QString, texto);
    QFETCH(QString, endereco);
    QFETCH(qint64, produto);
    QFETCH(QStringList, lotes);
    // The same text goes as both code and EAN, for inventory 1.
    const TDataPacket p = TInventario::PesqProdColetor(texto, texto, endereco, 1);
    QStringList achados;
    for (int i = 0; i < p.quantidade(); ++i) {
        QCOMPARE(p.inteiro(i, u"CodProduto"), produto);
        // Always the product's own picking address.
        QCOMPARE(p.texto(i, u"Localizacao"), produto == 1001 ? QStringLiteral("01010101") : QStringLiteral("01010102"));
        achados.append(p.texto(i, u"NmLote"));
    }
    QCOMPARE(achados, lotes);
}

void tst_inventario::listaDoProdutoSemEnderecosConferidos()
{
    auto inv = TInventario::PegarInventario(2);
    QVERIFY(!inv->PorEndereco());
    // Three of 1001's four stock rows come back. The waiting-area row is not among them, as the
    // check after the save shows.
    TDataPacket p = TInventario::ListaEndColetor(2, 1001);
    QCOMPARE(p.quantidade(), 3);
    // Counting 4 against 4 settles 01010101, which then drops out, leaving L1 and L2 at 01010201.
    inv->SalvaContagemProd(1001, QStringLiteral("Ana"), {linha(0, QStringLiteral("L1"), 4, 4, QStringLiteral("01010101"))});
    p = TInventario::ListaEndColetor(2, 1001);
    QCOMPARE(p.quantidade(), 2);
    for (int i = 0; i < p.quantidade(); ++i) {
        QCOMPARE(p.texto(i, u"nmEndereco"), QStringLiteral("01010201"));
        QVERIFY(EhNulo(p.valor(i, u"QtdContagem")));
    }
}

void tst_inventario::contagemPorProdutoSalvaTodasAsLinhas()
{
    auto inv = TInventario::PegarInventario(2);
    // One product save writes three items. Only L1 at 01010201 diverges (6 against 7).
    inv->SalvaContagemProd(1001, QStringLiteral("Ana"),
                           {linha(0, QStringLiteral("L1"), 4, 4, QStringLiteral("01010101")),
                            linha(0, QStringLiteral("L1"), 7, 6, QStringLiteral("01010201")),
                            linha(0, QStringLiteral("L2"), 3, 3, QStringLiteral("01010201"))});
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioItem")), 3);
    QCOMPARE(item(*m_banco, 2, 1001, QStringLiteral("01010201"), QStringLiteral("L1")).status, 1);
    QCOMPARE(item(*m_banco, 2, 1001, QStringLiteral("01010101"), QStringLiteral("L1")).status, 2);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 2")), 1);
    // This product save sets Inicio. In enderecoContadoVazio, empty address saves leave it null.
    QVERIFY(!m_banco->escalar(QStringLiteral("select Inicio from Inventario where CodInventario = 2")).isNull());
    QCOMPARE(m_banco->escalar(QStringLiteral("select Usuario from InventarioContagem where NumeroContagem = 1 "
                                             "order by CodContagem limit 1")).toString(),
             QStringLiteral("Ana"));

    // Nothing found: the product is recorded as counted nowhere.
    inv->SalvaContagemProd(1002, QStringLiteral("Ana"), {});
    // A product saved with no lines becomes one item with empty address and lot, settled.
    QCOMPARE(item(*m_banco, 2, 1002, QString(), QString()).status, 2);
}

void tst_inventario::inventarioEncerradoNaoRecebeContagem_data()
{
    QTest::addColumn<int>("inventario");
    QTest::addColumn<bool>("porEndereco");
    // Inventory 3 lists addresses, so it is saved by address. Inventory 4 lists products, so it is
    // saved by product.
    QTest::newRow("finalizado") << 3 << true;
    QTest::newRow("cancelado") << 4 << false;
}

void tst_inventario::inventarioEncerradoNaoRecebeContagem()
{
    QFETCH(int, inventario);
    QFETCH(bool, porEndereco);
    // The status is read first so the check proves the refusal left it as it was.
    const int statusAntes = static_cast<int>(
        inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = :i"), {inventario}));
    const QString erro = MensagemDeErro([&] {
        if (porEndereco) {
            contarEndereco(QStringLiteral("01010201"), {linha(1001, QStringLiteral("L1"), 7, 7)}, inventario);
        } else {
            auto inv = TInventario::PegarInventario(inventario);
            inv->SalvaContagemProd(1001, QStringLiteral("Ana"), {linha(0, QStringLiteral("L1"), 7, 7, QStringLiteral("01010201"))});
        }
    });
    QCOMPARE(erro, MsgEncerrado);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = :i"), {inventario}),
             statusAntes);
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioItem")), 0);
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioContagem")), 0);
    QCOMPARE(contar(*m_banco, QStringLiteral("tbHistorico")), 0);
}

void tst_inventario::falhaDoBancoNaoDeixaNada()
{
    // The history row is written last; without its table the save fails there.
    m_banco->executar(QStringLiteral("drop table tbHistorico"));
    const QString erro = MensagemDeErro([&] {
        contarEndereco(QStringLiteral("01010201"), {linha(1001, QStringLiteral("L1"), 7, 7), linha(1001, QStringLiteral("L2"), 3, 1)});
    });
    // The database's own text sits inside this frame, and only the frame is checked.
    QVERIFY2(erro.startsWith(QStringLiteral("Ocorreu um ERRO: (")) && erro.endsWith(QLatin1Char(')')), qPrintable(erro));
    // Neither the matching L1 nor the divergent L2 stays, and inventory 1 keeps status 0.
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioItem")), 0);
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioContagem")), 0);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 1")), 0);
}

void tst_inventario::listaDeInventarios()
{
    // Empty filters list only the active inventories 1 and 2. The finalised 3 and cancelled 4 are
    // absent.
    TDataPacket p = TInventario::ListarInventario(QString(), QString(), QString());
    QList<qlonglong> codigos;
    for (int i = 0; i < p.quantidade(); ++i)
        codigos.append(p.inteiro(i, u"CodInventario"));
    QCOMPARE(codigos, (QList<qlonglong>{1, 2}));
    QCOMPARE(p.texto(0, u"DefTipo"), QStringLiteral("Geográfico"));
    QCOMPARE(p.texto(1, u"DefTipo"), QStringLiteral("Prioritário"));
    // TReg is inventory 1's four addresses, and later inventory 2's two products.
    QCOMPARE(p.inteiro(0, u"TReg"), 4);
    QCOMPARE(p.inteiro(0, u"TCompl"), 0);
    QCOMPARE(p.inteiro(1, u"TReg"), 2);

    contarEndereco(QStringLiteral("01010202"), {});
    contarEndereco(QStringLiteral("01010201"), {linha(1001, QStringLiteral("L1"), 7, 5)});
    TInventario::PegarInventario(2)->SalvaContagemProd(
        1002, QStringLiteral("Ana"), {linha(0, QStringLiteral("P1"), 6, 6, QStringLiteral("01010202"))});
    p = TInventario::ListarInventario(QString(), QString(), QString());
    // 01010202, saved empty, is complete. 01010201, with L1 at 5 against 7, is partial.
    QCOMPARE(p.inteiro(0, u"TCompl"), 1);
    QCOMPARE(p.inteiro(0, u"TParcial"), 1);
    // A settled product counts twice.
    QCOMPARE(p.inteiro(1, u"TCompl"), 2);

    QCOMPARE(TInventario::ListarInventario(QStringLiteral("1"), QStringLiteral("3"), QString()).quantidade(), 1);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The fixture's inventories match today's date in dd/MM/yyyy. An old date matches none.
    QCOMPARE(TInventario::ListarInventario(QString(), QString(), hoje).quantidade(), 2);
    QCOMPARE(TInventario::ListarInventario(QString(), QString(), QStringLiteral("01/01/2001")).quantidade(), 0);
    // An unknown code still gives an inventory object, whose code is 0.
    QCOMPARE(TInventario::PegarInventario(99)->Codigo(), 0);
    QCOMPARE(TInventario::PegarInventario(1)->Usuario().Nome(), QStringLiteral("Gerente"));
}

void tst_inventario::doisTerminaisContamOMesmoItem()
{
    // Three threads each make four saves of the same item: 12 counts in all.
    constexpr int Terminais = 3;
    constexpr int Rodadas = 4;
    QMutex trava;
    QStringList erros;
    QList<QThread *> threads;
    for (int t = 0; t < Terminais; ++t) {
        threads.append(QThread::create([&, t] {
            // Each thread builds its own session, connected to the test database's configuration.
            // Its saves run while usar is in scope.
            TdmPrincipal sessao(QStringLiteral("terminal%1").arg(t));
            try {
                sessao.conectar(m_banco->config());
                TUsarSessao usar(sessao);
                for (int r = 0; r < Rodadas; ++r)
                    // Distinct quantities: the item never settles.
                    contarEndereco(QStringLiteral("01010201"), {linha(1001, QStringLiteral("L1"), 7, 100 + t * 10 + r)});
            } catch (const EColetor &e) {
                // The threads append concurrently, so the shared list is guarded.
                QMutexLocker l(&trava);
                erros.append(e.mensagem());
            }
        }));
    }
    // Every thread starts before any wait, so the saves overlap.
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    QCOMPARE(erros, QStringList());
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioItem")), 1);
    // Concurrent saves still give one item and counts numbered 1 to 12, with no gap or repeat.
    QCOMPARE(contar(*m_banco, QStringLiteral("InventarioContagem")), Terminais * Rodadas);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(distinct NumeroContagem) from InventarioContagem")),
             Terminais * Rodadas);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select max(NumeroContagem) from InventarioContagem")), Terminais * Rodadas);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select max(CodContagem) from InventarioContagem")), Terminais * Rodadas);
}

void tst_inventario::contagemRecusadaNadaGravado_data()
{
    // Selects the save path: by address, by product, or the checklist.
    QTest::addColumn<QString>("save");  // endereco, produto, checklist
    QTest::addColumn<QString>("lote");
    QTest::addColumn<qlonglong>("contagem");
    QTest::addColumn<QString>("erro");
    const QString quantidade = TInventario::MsgQuantidadeContagem;
    const QString lote = TInventario::MsgLoteInvalido;
    // A lot with an embedded NUL character between L and 1.
    const QString nul = QStringLiteral("L") + QChar(0) + QStringLiteral("1");
    for (const char *save : {"endereco", "produto"}) {
        QTest::addRow("%s: contagem -1", save) << save << "L1" << qlonglong(-1) << quantidade;
        // 2147483648 is one past the largest int, and it is refused like -1.
        QTest::addRow("%s: contagem 2^31", save) << save << "L1" << qlonglong(2147483648) << quantidade;
        QTest::addRow("%s: lote de 10 kB com NUL", save) << save << QString(10240, QLatin1Char('x')) + nul
                                                        << qlonglong(3) << lote;
        QTest::addRow("%s: lote com NUL", save) << save << nul << qlonglong(3) << lote;
        QTest::addRow("%s: lote de 51 caracteres", save) << save << QString(51, QLatin1Char('x')) << qlonglong(3) << lote;
        QTest::addRow("%s: lote com quebra de linha", save) << save << "L\n1" << qlonglong(3) << lote;
    }
    // The checklist has its own message for a bad quantity.
    QTest::addRow("checklist: contagem -1") << "checklist" << "L1" << qlonglong(-1) << TInventario::MsgQuantidadeCheckList;
    QTest::addRow("checklist: contagem 2^31") << "checklist" << "L1" << qlonglong(2147483648)
                                              << TInventario::MsgQuantidadeCheckList;
}

void tst_inventario::contagemRecusadaNadaGravado()
{
    QFETCH(QString, save);
    QFETCH(QString, lote);
    QFETCH(qlonglong, contagem);
    QFETCH(QString, erro);
    // Row counts and status sums over every table a save could touch. An equal snapshot after the
    // refusal means nothing was written.
    auto estado = [&] {
        return QList<qlonglong>{contar(*m_banco, QStringLiteral("InventarioItem")),
                                contar(*m_banco, QStringLiteral("InventarioContagem")),
                                contar(*m_banco, QStringLiteral("InventarioContagemFinal")),
                                contar(*m_banco, QStringLiteral("tbHistorico")),
                                inteiro(*m_banco, QStringLiteral("select sum(Status) from Inventario")),
                                inteiro(*m_banco, QStringLiteral("select count(*) from TbEstoqueCheckListProduto "
                                                                 "where QtdContagem is not null")),
                                inteiro(*m_banco, QStringLiteral("select sum(Status) from TbEstoqueCheckList"))};
    };
    const QList<qlonglong> antes = estado();
    const QString msg = MensagemDeErro([&] {
        if (save == QLatin1String("endereco")) {
            contarEndereco(QStringLiteral("01010201"), {linha(1001, lote, 7, contagem, QStringLiteral("01010201"))});
        } else if (save == QLatin1String("produto")) {
            TInventario::PegarInventario(2)->SalvaContagemProd(
                1001, QStringLiteral("Ana"), {linha(0, lote, 7, contagem, QStringLiteral("01010201"))});
        } else {
            // Checklist 1's row for 1001, lot 1, address 13, counted by user 5.
            TInventario::SalvarCheckList(1, {{1001, 1, 13, contagem, QDateTime()}}, 5);
        }
    });
    QCOMPARE(msg, erro);
    QCOMPARE(estado(), antes);
}

namespace {
// Everything a visit's counts write, in writing order.
QStringList retratoDaContagem()
{
    // Every row of the four tables as text, in key order. tbSequencia is included, so equal
    // snapshots also mean equal generated codes.
    QStringList r;
    r << LinhasConsulta(QStringLiteral("select CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, "
                                       "DtFabricacao, DtVencimento, QtdEstoque, Status from InventarioItem "
                                       "order by CodInventarioItem"))
      << LinhasConsulta(QStringLiteral("select CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, Usuario "
                                       "from InventarioContagem order by CodContagem"))
      << LinhasConsulta(QStringLiteral("select CodInventarioItem, CodContagem, CdHistorico "
                                       "from InventarioContagemFinal order by CodInventarioItem"))
      << LinhasConsulta(QStringLiteral("select nmSequencia, vlSequencia from tbSequencia order by nmSequencia"));
    return r;
}
} // namespace

void tst_inventario::contagensEmLoteIguaisAUmaAUma_data()
{
    QTest::addColumn<QList<TContagemItem>>("antes");
    QTest::addColumn<QList<TContagemItem>>("linhas");
    const QString p1 = QStringLiteral("01010201");
    // The third line has product 0 and no lot, beside two new lots.
    QTest::addRow("itens novos") << QList<TContagemItem>{}
                                 << QList<TContagemItem>{linha(1001, QStringLiteral("L1"), 7, 5, p1),
                                                         linha(1001, QStringLiteral("L2"), 3, 3, p1),
                                                         linha(0, QString(), 0, 0, p1)};
    // An item counted before: its second count repeats the first and
    // settles it; another diverges again; a new one beside them.
    QTest::addRow("itens já contados")
        << QList<TContagemItem>{linha(1001, QStringLiteral("L1"), 7, 5, p1), linha(1001, QStringLiteral("L2"), 3, 1, p1)}
        << QList<TContagemItem>{linha(1001, QStringLiteral("L2"), 3, 2, p1), linha(1001, QStringLiteral("L1"), 7, 5, p1),
                                linha(1002, QStringLiteral("P1"), 6, 6, p1)};
    // The same lot twice in one visit: the second line is its next count.
    QTest::addRow("lote repetido na visita")
        << QList<TContagemItem>{}
        << QList<TContagemItem>{linha(1001, QStringLiteral("L1"), 7, 4, p1), linha(1001, QStringLiteral("L2"), 3, 9, p1),
                                linha(1001, QStringLiteral("L1"), 7, 4, p1)};
    // Forty lots Z0 to Z39 with stock 10. Lines where i % 3 is 0, and Z10, count 10 and settle.
    // The rest count i, for example Z1 counts 1.
    QTest::addRow("mais linhas que um comando") << QList<TContagemItem>{} << [&] {
        QList<TContagemItem> r;
        for (int i = 0; i < 40; ++i)
            r.append(linha(1001, QStringLiteral("Z%1").arg(i), 10, i % 3 == 0 ? 10 : i, p1));
        return r;
    }();
}

void tst_inventario::contagensEmLoteIguaisAUmaAUma()
{
    QFETCH(QList<TContagemItem>, antes);
    QFETCH(QList<TContagemItem>, linhas);
    // Bia's prior counts go in their own transaction. Ana's lines then go in a second one, either
    // through RegistrarContagens at once or through RegistrarContagem line by line. The result is
    // the snapshot of the rows.
    auto contar = [&](bool emLote) {
        EmTransacaoPropria([&] {
            for (const TContagemItem &l : antes)
                TInventario::RegistrarContagem(1, l, QStringLiteral("Bia"));
        });
        EmTransacaoPropria([&] {
            if (emLote) {
                TInventario::RegistrarContagens(1, linhas, QStringLiteral("Ana"));
            } else {
                for (const TContagemItem &l : linhas)
                    TInventario::RegistrarContagem(1, l, QStringLiteral("Ana"));
            }
        });
        return retratoDaContagem();
    };
    const QStringList umaAUma = contar(false);
    // The database is rebuilt so that both runs start from the same rows and sequence values.
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
    QCOMPARE(contar(true), umaAUma);
    // PostgreSQL's one statement and the statements one by one leave the
    // same rows (on SQLite both runs are the second).
    m_banco.reset();
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
    dmInventario().porPartes = true;
    QCOMPARE(contar(true), umaAUma);
}

void tst_inventario::contagensEmLoteRecusadasNaoGravamNada()
{
    const QString p1 = QStringLiteral("01010201");
    // L2 settles by its first count; the visit counts it again after a new lot.
    contarEndereco(p1, {linha(1001, QStringLiteral("L2"), 3, 3, p1)});
    // L2 is settled at 3 and the snapshot is taken after that save.
    const QStringList antes = retratoDaContagem();
    auto inv = TInventario::PegarInventario(1);
    THistorico h = historico(1, p1);
    QCOMPARE(MensagemDeErro([&] {
                 // L1 is new and would be written before L2 is refused. The unchanged snapshot
                 // shows it was not kept.
                 inv->SalvaContagemEndereco(p1, QStringLiteral("Ana"),
                                            {linha(1001, QStringLiteral("L1"), 7, 5, p1),
                                             linha(1001, QStringLiteral("L2"), 3, 4, p1),
                                             linha(1002, QStringLiteral("P1"), 6, 6, p1)},
                                            h);
             }),
             QStringLiteral("Este Lote já foi conferido(3) e não pode ser alterado!"));
    QCOMPARE(retratoDaContagem(), antes);
    // Settled inside the same visit: its next line is refused the same way.
    QCOMPARE(MensagemDeErro([&] {
                 inv->SalvaContagemEndereco(p1, QStringLiteral("Ana"),
                                            {linha(1001, QStringLiteral("L1"), 7, 7, p1),
                                             linha(1001, QStringLiteral("L1"), 7, 8, p1)},
                                            h);
             }),
             QStringLiteral("Este Lote já foi conferido(7) e não pode ser alterado!"));
    QCOMPARE(retratoDaContagem(), antes);
}

void tst_inventario::falhaNoMeioDoLoteNaoDeixaNada_data()
{
    QTest::addColumn<bool>("porPartes");
    QTest::addRow("um comando") << false;
    QTest::addRow("comando a comando") << true;
}

void tst_inventario::falhaNoMeioDoLoteNaoDeixaNada()
{
    QFETCH(bool, porPartes);
    // Both modes must roll back the same way.
    dmInventario().porPartes = porPartes;
    const QString p1 = QStringLiteral("01010201");
    // A rule of this fixture only: the 36th line repeats the 2nd line's
    // quantity, so the database refuses it after the first rows are written.
    m_banco->executar(QStringLiteral("create unique index ixTesteQtd on InventarioContagem (QtdContagem)"));
    QList<TContagemItem> linhas;
    for (int i = 0; i < 40; ++i)
        linhas.append(linha(1001, QStringLiteral("Z%1").arg(i), 1000, i == 35 ? 1 : i, p1));
    const QStringList antes = retratoDaContagem();
    const qlonglong historicos = contar(*m_banco, QStringLiteral("tbHistorico"));
    auto inv = TInventario::PegarInventario(1);
    THistorico h = historico(1, p1);
    const QString erro = MensagemDeErro([&] { inv->SalvaContagemEndereco(p1, QStringLiteral("Ana"), linhas, h); });
    QVERIFY2(erro.startsWith(QStringLiteral("Ocorreu um ERRO: (")), qPrintable(erro));
    QCOMPARE(retratoDaContagem(), antes);
    QCOMPARE(contar(*m_banco, QStringLiteral("tbHistorico")), historicos);
    // No history row is added, and inventory 1 keeps status 0.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from Inventario where CodInventario = 1")), 0);
}

void tst_inventario::checklistSalvaSoAsLinhasDadas()
{
    const QDateTime quando(QDate(2026, 3, 1), QTime(10, 0));
    // Two lines at address 13 by user 5: lot 1 counted 6, and lot 9, which has no row in checklist
    // 1.
    TInventario::SalvarCheckList(1, {{1001, 1, 13, 6, quando}, {1001, 9, 13, 2, quando}}, 5);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = 1 "
                                              "and CdLote = 1")), 6);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select CdUsuario from TbEstoqueCheckListProduto where IdCheckList = 1 "
                                              "and CdLote = 1")), 5);
    // A lot found there and not listed: a new row with stock 0.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEstoqueCheckListProduto where IdCheckList = 1 "
                                              "and CdLote = 9 and QtdEstoque = 0 and QtdContagem = 2")), 1);
    // Rows not given are left as they were.
    QVERIFY(m_banco->escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = 1 "
                                            "and CdLote = 2")).isNull());
    // Saving counts moves checklist 1 from status 0 to 1.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 1);
}

void tst_inventario::checklistEncerradoNaoRecebeContagem()
{
    const QString msg = QStringLiteral("Operação cancelada!\rEste CheckList já foi finalizado ou cancelado.");
    // The closed checklist 3 refuses both saving and zeroing with the same message.
    QCOMPARE(MensagemDeErro([] { TInventario::SalvarCheckList(3, {{1001, 1, 13, 1, QDateTime()}}, 5); }), msg);
    QCOMPARE(MensagemDeErro([] { TInventario::ZerarCheckListProd(3, 0, 13, 5); }), msg);
    QVERIFY(m_banco->escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = 3"))
                .isNull());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 3")), 2);
}

void tst_inventario::checklistFalhaDesfazTudo()
{
    // A failing row after a good one: the good one is not kept either.
    const QString erro = MensagemDeErro([] {
        // Both saves run in one transaction. The second, into closed checklist 3, throws and takes
        // the first with it.
        EmTransacaoPropria([] {
            TInventario::SaveCheckListProd(1, 1001, 1, 13, 4, 5, QDateTime());
            TInventario::SaveCheckListProd(3, 1001, 1, 13, 4, 5, QDateTime());
        });
    });
    QVERIFY(!erro.isEmpty());
    QVERIFY(m_banco->escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = 1 "
                                            "and CdLote = 1")).isNull());
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 0);
}

void tst_inventario::checklistZerar_data()
{
    QTest::addColumn<int>("checklist");
    QTest::addColumn<qint64>("produto");
    QTest::addColumn<int>("endereco");
    QTest::addColumn<int>("zerados");
    // Address 13 in checklist 1 zeroes the rows of L1 and L2, not 1002's row at 14. Product 1001
    // in checklist 2 zeroes L1 at 13 and at 1, not 120. A 0 leaves that criterion unused.
    QTest::newRow("endereço") << 1 << qint64(0) << 13 << 2;
    QTest::newRow("produto") << 2 << qint64(1001) << 0 << 2;
}

void tst_inventario::checklistZerar()
{
    QFETCH(int, checklist);
    QFETCH(qint64, produto);
    QFETCH(int, endereco);
    QFETCH(int, zerados);
    QVERIFY(TInventario::ZerarCheckListProd(checklist, produto, endereco, 5));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEstoqueCheckListProduto where IdCheckList = :i "
                                              "and QtdContagem = 0 and CdUsuario = 5"), {checklist}), zerados);
    // Each of these checklists has three rows, so 3 - zerados stay uncounted.
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select count(*) from TbEstoqueCheckListProduto where IdCheckList = :i "
                                              "and QtdContagem is null"), {checklist}), 3 - zerados);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = :i"), {checklist}), 1);
}

void tst_inventario::checklistPesquisaDeProduto()
{
    // A lot listed at the address but no longer in stock there comes from the checklist.
    m_banco->executar(QStringLiteral("delete from tbEstoqueProducao where cdEndereco = 13 and cdLote = 2"));
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 2, CdUsuario = 7 "
                                     "where IdCheckList = 1 and CdLote = 2"));
    // The EAN typed with extra zeros still finds 1001.
    const TDataPacket p = TInventario::PesqProdCheckList(QStringLiteral("0007891000000011"),
                                                         QStringLiteral("0007891000000011"), QStringLiteral("01010201"), 1);
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.texto(0, u"NmLote"), QStringLiteral("L1"));
    // L1's checklist row is uncounted and comes back with QtdContagem 0.
    QCOMPARE(p.inteiro(0, u"QtdContagem"), 0);
    QCOMPARE(p.texto(1, u"NmLote"), QStringLiteral("L2"));
    QCOMPARE(p.inteiro(1, u"QtdContagem"), 2);
    // As in produtoPesquisado, 12 must not match product 120 at 01010202.
    QCOMPARE(TInventario::PesqProdCheckList(QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("01010202"), 2)
                 .quantidade(),
             0);
}

// These cases run with no widgets.
QTEST_GUILESS_MAIN(tst_inventario)
#include "tst_inventario.moc"
