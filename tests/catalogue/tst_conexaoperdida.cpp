// A PostgreSQL server that restarts while the operator works on a screen,
// as a warehouse's Wi-Fi or a server update makes happen every day. The
// test runs its own throwaway server so that it may stop and start it.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "frmprodutocadastrarcoletor.h"
#include "mensagensteste.h"
#include "servidorpgteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

using namespace CatalogoTeste;

namespace {

// Types into a field as a scanner does: the text, then Enter.
void escanear(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

void redigitar(QLineEdit *campo, const QString &texto)
{
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

qlonglong altura(TBancoTeste &banco)
{
    return inteiro(banco, QStringLiteral("select Altura from tbProduto where cdProduto = 1001"));
}

} // namespace

class tst_conexaoperdida : public QObject
{
    Q_OBJECT

private slots:
    void servidorReiniciaDuranteATela();
};

void tst_conexaoperdida::servidorReiniciaDuranteATela()
{
    if (!TBancoTeste::postgresql())
        QSKIP("a conexão só se perde com um servidor");
    TServidorPgTeste servidor;
    const QString motivo = servidor.iniciar();
    if (!motivo.isEmpty())
        QSKIP(qPrintable(QStringLiteral("sem PostgreSQL próprio para reiniciar: ") + motivo));
    qputenv("COLETOR_TEST_PG", servidor.conexao().toUtf8());

    TMensagensTeste mensagens;
    TJanelaPrincipalTeste janela;
    janela.usuario = UsuarioTeste(1, QStringLiteral("Ana"), {9, 13, 14});
    TBancoTeste banco;
    criarBase(banco);
    criarEndereco(banco, 11, QStringLiteral("01010101"), 1, 1);
    criarProduto(banco, 1001, QStringLiteral("Dipirona 500mg"), 1, 11);

    QPointer<TfrmProdutoCadastrarColetor> tela = new TfrmProdutoCadastrarColetor;
    QVERIFY(MostrarAtiva(*tela));

    // The server restarts before the scan: the lookup is simply run again.
    QVERIFY(servidor.reiniciar());
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    QVERIFY2(mensagens.mostradas.isEmpty(), qPrintable(mensagens.ultimoTexto()));
    QCOMPARE(tela->edtProduto->text(), QStringLiteral("Dipirona 500mg"));
    QVERIFY(tela->Habilitado());

    // And again before saving: nothing was written yet, so the save runs
    // on the reopened connection.
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    redigitar(tela->edtAltura, QStringLiteral("2"));
    QVERIFY(servidor.reiniciar());
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), QString());
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(altura(banco), 2);

    // Now it goes away inside the save, before the commit is answered.
    escanear(tela->edtCodigo, QStringLiteral("1001"));
    tela->pgcProduto->setCurrentWidget(tela->pgLogistico);
    redigitar(tela->edtAltura, QStringLiteral("3"));
    bool reiniciado = false;
    banco.sessao().testeAntesDoCommit = [&] { reiniciado = servidor.reiniciar(); };
    const QString erro = MensagemDeErro([&] { tela->Salvar(); });
    banco.sessao().testeAntesDoCommit = nullptr;
    QVERIFY(reiniciado);
    QCOMPARE(erro, QStringLiteral("Conexão com o banco de dados perdida. A operação não foi gravada; repita a leitura."));
    QCOMPARE(altura(banco), 2);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 1001")), 1);
    // The operator is still on the screen with the edit, and saves again.
    QVERIFY(tela);
    QVERIFY(tela->Habilitado());
    QCOMPARE(tela->edtAltura->text(), QStringLiteral("3"));
    QCOMPARE(MensagemDeErro([&] { tela->Salvar(); }), QString());
    QCOMPARE(altura(banco), 3);
    QCOMPARE(inteiro(banco, QStringLiteral("select count(*) from tbHistorico where cdRegistro = 1001")), 2);
    delete tela.data();
}

QTEST_MAIN(tst_conexaoperdida)
#include "tst_conexaoperdida.moc"
