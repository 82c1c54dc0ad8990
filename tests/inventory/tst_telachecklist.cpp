#include "bancoteste.h"
#include "catalogoteste.h"
#include "frmchecklistcontagem.h"
#include "inventarioteste.h"
#include "memtable.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "telainventarioteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace CatalogoTeste;
using namespace InventarioTeste;
using namespace TelaInventarioTeste;

namespace {
// The count and counting user of a checklist row; count -1 while NULL.
QPair<qlonglong, qlonglong> linha(TBancoTeste &banco, int checklist, int lote, int endereco)
{
    const QVariantList chave{checklist, lote, endereco};
    const QVariant c = banco.escalar(QStringLiteral("select QtdContagem from TbEstoqueCheckListProduto where IdCheckList = :i "
                                                    "and CdLote = :l and CdEndereco = :e"), chave);
    return {c.isValid() && !c.isNull() ? c.toLongLong() : -1,
            inteiro(banco, QStringLiteral("select CdUsuario from TbEstoqueCheckListProduto where IdCheckList = :i "
                                          "and CdLote = :l and CdEndereco = :e"), chave)};
}
} // namespace

class tst_telachecklist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        COLETOR_EXIGIR_BANCO();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void init();
    void cleanup();

    void listaEAbertura();
    void salvarRecusadoComLinhaNuncaContada();
    void linhaDeOutroOperadorMantida();
    void enderecoInteiroMesmoComAListaReordenada();
    void loteDiferenteNoPallet();
    void zerarEndereco();
    void produtoPorEanEParteDeCodigo();
    void reconferenciaRecusada();

private:
    void abrir(int checklist);
    // Product (or address), lot as offered, quantity; Enter on Inserir.
    void contar(const QString &codigo2, int quantidade, const QString &lote = QString());
    void salvar();
    QStringList mensagens() const { return textos(*m_mensagens); }

    std::unique_ptr<TJanelaPrincipalTeste> m_janela;
    std::unique_ptr<TMensagensTeste> m_mensagens;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TBancoTeste> m_banco;
    TFrmCheckListContagem *m_tela = nullptr;
};

void tst_telachecklist::init()
{
    m_janela = std::make_unique<TJanelaPrincipalTeste>();
    m_janela->usuario = UsuarioTeste(5, QStringLiteral("Ana Operadora"));
    m_mensagens = std::make_unique<TMensagensTeste>();
    m_plataforma = std::make_unique<TPlataformaTeste>();
    TPlataforma::instalar(m_plataforma.get());
    m_banco = std::make_unique<TBancoTeste>();
    montar(*m_banco);
}

void tst_telachecklist::cleanup()
{
    fechar(m_tela);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    m_banco.reset();
    TPlataforma::instalar(nullptr);
    m_plataforma.reset();
    m_mensagens.reset();
    m_janela.reset();
}

void tst_telachecklist::abrir(int checklist)
{
    m_tela = new TFrmCheckListContagem;
    QVERIFY(MostrarAtiva(*m_tela));
    escanear(m_tela->EdtIdChecklist, QString::number(checklist));
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList : %1").arg(checklist));
}

void tst_telachecklist::contar(const QString &codigo2, int quantidade, const QString &lote)
{
    escanear(m_tela->EdtCodigo2, codigo2);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    if (!lote.isEmpty()) {
        m_tela->CbLote->lineEdit()->selectAll();
        QTest::keyClicks(m_tela->CbLote, lote);
    }
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    if (QTest::currentTestFailed() || QApplication::focusWidget() == m_tela->CbLote)
        return;
    enter(m_tela->EdtDtFabricacao);
    enter(m_tela->EdtDtVencimento);
    escanear(m_tela->EdtQuantidade, QString::number(quantidade));
    enter(m_tela->btnInserir);
}

void tst_telachecklist::salvar()
{
    m_tela->pgcConferencia->setCurrentWidget(m_tela->TabConferidos);
    QTest::mouseClick(m_tela->BtnSalvarLista, Qt::LeftButton);
}

void tst_telachecklist::listaEAbertura()
{
    m_tela = new TFrmCheckListContagem;
    QVERIFY(MostrarAtiva(*m_tela));
    QCOMPARE(m_tela->windowTitle(), QStringLiteral("CheckList de Estoque"));
    QCOMPARE(m_tela->Atalhos(), QList<TAtalhos>{aFechar});
    QCOMPARE(m_tela->CdsListaCheckList->recordCount(), 2);
    QCOMPARE(m_tela->BtnZerar->text(), QStringLiteral("Zerar "));
    escanear(m_tela->EdtIdChecklist, QStringLiteral("2"));
    QCOMPARE(m_tela->lblCodigo1->text(), QStringLiteral("Produto:"));
    QCOMPARE(m_tela->lblCodigo2->text(), QStringLiteral("Endereço:"));
    QVERIFY(!m_tela->PgcCheckList->isTabVisible(0));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
    QCOMPARE(m_tela->LblProx->text(), QStringLiteral("Próx: Gaze Gaze01010202"));
    for (QWidget *pagina : {m_tela->TabCheckList, m_tela->TabContagem, m_tela->TabConferidos, m_tela->TabItensCheckList}) {
        const QSize minimo = pagina->layout()->minimumSize();
        QVERIFY2(minimo.width() <= 260 && minimo.height() <= 200,
                 qPrintable(QStringLiteral("%1 %2x%3").arg(pagina->objectName()).arg(minimo.width()).arg(minimo.height())));
    }
}

void tst_telachecklist::salvarRecusadoComLinhaNuncaContada()
{
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    QCOMPARE(m_tela->EdtCodigo1->text(), QStringLiteral("01.01.02.01"));
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    contar(QStringLiteral("1001"), 7);
    QCOMPARE(mensagens(), QStringList());
    salvar();
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Você precisa conferir todos Produtos no endereço!")});
    QCOMPARE(linha(*m_banco, 1, 1, 13).first, -1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 0);
}

void tst_telachecklist::linhaDeOutroOperadorMantida()
{
    // L2 counted (none found: a pallet holds one lot) by operator 7 before the visit.
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 0, CdUsuario = 7, DataHora = {AGORA} "
                                     "where IdCheckList = 1 and CdLote = 2"));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    contar(QStringLiteral("1001"), 6);
    // Meanwhile operator 7 recounts L2.
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 4 where IdCheckList = 1 and CdLote = 2"));
    salvar();
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(linha(*m_banco, 1, 1, 13), (QPair<qlonglong, qlonglong>(6, 5)));
    QCOMPARE(linha(*m_banco, 1, 2, 13), (QPair<qlonglong, qlonglong>(4, 7)));
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
    QVERIFY(m_tela->CdsConferidos->isEmpty());
}

void tst_telachecklist::enderecoInteiroMesmoComAListaReordenada()
{
    abrir(1);
    // A title click sorts by stock: 3 (L2 at 01010201), 6 (01010202), 7 (L1 at 01010201).
    const int coluna = [&] {
        for (int c = 0; c < m_tela->DbgItens->model()->columnCount(); ++c)
            if (m_tela->DbgItens->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Estoq"))
                return c;
        return -1;
    }();
    QVERIFY(coluna >= 0);
    emit m_tela->DbgItens->horizontalHeader()->sectionClicked(coluna);
    QCOMPARE(m_tela->CdsListaCheckListProd->value(1, u"NmEndereco").toString(), QStringLiteral("01010202"));
    m_tela->CdsListaCheckListProd->last();
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
}

void tst_telachecklist::loteDiferenteNoPallet()
{
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    contar(QStringLiteral("1001"), 7, QStringLiteral("L1"));
    contar(QStringLiteral("1001"), 3, QStringLiteral("L2"));
    QCOMPARE(mensagens(),
             QStringList{QStringLiteral("Verifique a contagem!\r\nPallet não pode armazenar mais de um lote do mesmo produto.")});
    QCOMPARE(QApplication::focusWidget(), m_tela->CbLote);
}

void tst_telachecklist::zerarEndereco()
{
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    m_tela->pgcConferencia->setCurrentWidget(m_tela->TabConferidos);
    m_mensagens->respostas.enqueue(TResposta::Sim);
    QTest::mouseClick(m_tela->BtnZerar, Qt::LeftButton);
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Deseja realmente zerar o Endereço? ")});
    QCOMPARE(m_mensagens->mostradas.at(0).titulo, QStringLiteral("Zerar Estoque."));
    QCOMPARE(linha(*m_banco, 1, 1, 13), (QPair<qlonglong, qlonglong>(0, 5)));
    QCOMPARE(linha(*m_banco, 1, 2, 13), (QPair<qlonglong, qlonglong>(0, 5)));
    QCOMPARE(linha(*m_banco, 1, 3, 14).first, -1);
    QCOMPARE(inteiro(*m_banco, QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = 1")), 1);
    // The reloaded list shows the zeroed rows as counted.
    QVERIFY(m_tela->CdsListaCheckListProd->locate({QStringLiteral("CdLote"), QStringLiteral("CdEndereco")}, {1, 13}));
    QCOMPARE(m_tela->CdsListaCheckListProd->asInteger(u"CdUsuario"), 5);
}

void tst_telachecklist::produtoPorEanEParteDeCodigo()
{
    abrir(2);
    // "12" is no product, though 120 is listed.
    escanear(m_tela->EdtCodigo1, QStringLiteral("12"));
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Produto inválido!")});
    QVERIFY(m_tela->EdtCodigo1->text().isEmpty());
    m_mensagens->mostradas.clear();
    // The EAN of 1001, stored with a leading zero.
    escanear(m_tela->EdtCodigo1, QStringLiteral("7891000000011"));
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(m_tela->CdsConferidos->recordCount(), 2);
    contar(QStringLiteral("01010101"), 4);
    contar(QStringLiteral("01010201"), 7);
    salvar();
    QCOMPARE(mensagens(), QStringList());
    QCOMPARE(linha(*m_banco, 2, 1, 1), (QPair<qlonglong, qlonglong>(4, 5)));
    QCOMPARE(linha(*m_banco, 2, 1, 13), (QPair<qlonglong, qlonglong>(7, 5)));
}

void tst_telachecklist::reconferenciaRecusada()
{
    m_banco->executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 7, CdUsuario = 7 "
                                     "where IdCheckList = 1 and CdLote = 1"));
    abrir(1);
    escanear(m_tela->EdtCodigo1, QStringLiteral("01010201"));
    m_mensagens->respostas.enqueue(TResposta::Nao);
    escanear(m_tela->EdtCodigo2, QStringLiteral("1001"));
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->CbLote);
    QTest::keyClick(m_tela->CbLote, Qt::Key_Return);
    QCOMPARE(mensagens(), QStringList{QStringLiteral("Item já conferido... Confirma Reconferência.")});
    QCOMPARE(m_mensagens->mostradas.at(0).titulo, QStringLiteral("Reconferência"));
    QVERIFY(!m_tela->EdtCodigo2->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), m_tela->EdtCodigo1);
}

QTEST_MAIN(tst_telachecklist)
#include "tst_telachecklist.moc"
