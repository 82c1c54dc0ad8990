/*
 * Tests of TFrmMapeamentoCDColetor, the distribution-centre map screen. For each address type it
 * shows usable addresses, stock units and the percentage of addresses in use. The screen loads in
 * its constructor, so labels are checked right after new and it is closed at the end. cleanup
 * waits until no top-level widgets remain, so every test must close what it opens. The locale is
 * set to pt_BR so thousands use dots.
 */
#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmmapeamentocdcoletor.h"
#include "mensagensteste.h"
#include "telasteste.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTest>

using namespace CatalogoTeste;

namespace {
// n usable addresses of a type, codes from primeiro, names from prefixo.
void enderecos(TBancoTeste &banco, int primeiro, int n, int tipo)
{
    // A recursive CTE yields i from 0 to n-1. For primeiro 100 and n 1200 this gives codes
    // 100–1299 named "10000100" to "10001299", all with Status 0 and Volume 10.
    banco.executar(QStringLiteral(
                       "insert into tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, cdEnderecoTipo, "
                       "Status, Volume) "
                       "with recursive n(i) as (select 0 union all select i + 1 from n where i < :ultimo) "
                       "select :primeiro + i, CAST(:base + i AS TEXT), 1, 1, :tipo, 0, 10 from n"),
                   {n - 1, primeiro, 10000000 + primeiro, tipo});
}
} // namespace

class tst_mapeamento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        // With the Brazilian locale, 1234567 is formatted as "1.234.567".
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void paineisMostramOsNumeros();
    void erroAoCarregarMantemOsZeros();
};

void tst_mapeamento::paineisMostramOsNumeros()
{
    TJanelaPrincipalTeste janela;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    criarBase(banco);
    banco.executar(QStringLiteral("insert into tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara) values (3, 'Blocado', '')"));
    // 1200 pallet addresses, 2 of them with stock (1 234 567 units); 8
    // picking addresses without stock; a third type with stock.
    enderecos(banco, 100, 1200, 2);
    enderecos(banco, 2000, 8, 1);
    enderecos(banco, 3000, 2, 3);
    criarProduto(banco, 1000, QStringLiteral("Dipirona"));
    criarLote(banco, 1, 1000, QStringLiteral("L1"));
    estoqueProducao(banco, 100, 1, 1234000);
    estoqueProducao(banco, 101, 1, 567);
    estoqueProducao(banco, 3000, 1, 5);

    auto *tela = new TFrmMapeamentoCDColetor;
    QCOMPARE(tela->windowTitle(), QStringLiteral("Mapeamento CD"));
    // Pallet: 1200 usable (the waiting area "99999999" is left out), 2 used.
    QCOMPARE(tela->LblEndPallet->text(), QStringLiteral("1200"));
    // 1234000 + 567 units on the two stocked pallets.
    QCOMPARE(tela->LblEstPallet->text(), QStringLiteral("1.234.567"));
    // 2 of 1200 addresses used is about 0.17%, shown as 0% with the bar at 0.
    QCOMPARE(tela->LblPercPallet->text(), QStringLiteral("0%"));
    QCOMPARE(tela->PgbPallet->value(), 0);
    // Picking holds no stock: no row, the labels keep their zeros.
    QCOMPARE(tela->LblEndPicking->text(), QStringLiteral("0"));
    QCOMPARE(tela->LblPercPicking->text(), QStringLiteral("0%"));
    QCOMPARE(tela->LblEstPicking->text(), QStringLiteral("0"));
    QVERIFY(tela->Atalhos().isEmpty());
    QVERIFY(mensagens.mostradas.isEmpty());
    tela->close();

    // Half of the picking addresses used.
    for (int i = 0; i < 4; ++i)
        estoqueProducao(banco, 2000 + i, 1, 10);
    // A new screen is needed to see the added stock. 4 of 8 picking addresses is 50%, and 4 × 10
    // units gives 40.
    tela = new TFrmMapeamentoCDColetor;
    QCOMPARE(tela->LblEndPicking->text(), QStringLiteral("8"));
    QCOMPARE(tela->LblPercPicking->text(), QStringLiteral("50%"));
    QCOMPARE(tela->PgbPicking->value(), 50);
    QCOMPARE(tela->LblEstPicking->text(), QStringLiteral("40"));
    tela->close();
}

void tst_mapeamento::erroAoCarregarMantemOsZeros()
{
    TJanelaPrincipalTeste janela;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    // Dropping the view and stock table makes loading fail. The screen shows one message and its
    // labels keep their initial zeros.
    banco.executar(QStringLiteral("drop view ESTOQUE"));
    banco.executar(QStringLiteral("drop table tbEstoqueProducao"));
    auto *tela = new TFrmMapeamentoCDColetor;
    QCOMPARE(mensagens.mostradas.size(), 1);
    QCOMPARE(mensagens.mostradas[0].titulo, QStringLiteral("Velk WMS - Coletor"));
    QCOMPARE(tela->LblEndPallet->text(), QStringLiteral("0"));
    QCOMPARE(tela->LblPercPallet->text(), QStringLiteral("0%"));
    tela->close();
}

QTEST_MAIN(tst_mapeamento)
#include "tst_mapeamento.moc"
