// The real screens under the real menu, on the demo warehouse.
#include "bancoteste.h"
#include "demo.h"
#include "frmcaixacadastrarcoletor.h"
#include "frmestoquecoletor.h"
#include "frmmovimentacaocoletor.h"
#include "frmmapeamentocdcoletor.h"
#include "frmpadraocoletor.h"
#include "frmprincipal.h"
#include "frmprodutocadastrarcoletor.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "registrotelas.h"
#include "telas.h"
#include "telasteste.h"
#include "usuario.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

class tst_telas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }
    void cleanup() { LimparTelasMenu(); }

    void entradasDoMenuAbremAsTelas();
};

void tst_telas::entradasDoMenuAbremAsTelas()
{
    TPlataformaTeste plataforma;
    TMensagensTeste mensagens;
    TBancoTeste banco;
    CarregarDemo(banco.sessao());
    RegistrarTelas();
    // The demo operator: task screens, not the sensitive operations.
    auto janela = std::make_unique<TfrmPrincipal>(QStringList{QStringLiteral("coletor"), QStringLiteral("-zq")});
    janela->DefinirFabricaLogin([](int) { return TUsuario::PegarUsuario(1); });
    janela->show();
    QVERIFY(QTest::qWaitFor([&] { return janela->UsuarioLogado() != nullptr; }, 5000));

    for (const char *entrada : {"Cadastrar1", "RegistrarRetorno1", "MnEndMapeamento", "EANs1", "Lotes1", "Produto2",
                                "MnEstoqConsulta", "MnEstoqConf", "MnMovSegregado", "MnMovimentacaoEstoque",
                                "MnMovCrossDocking"})
        QVERIFY2(janela->Entrada(QString::fromUtf8(entrada))->isEnabled(), entrada);

    QVERIFY(qobject_cast<TfrmCaixaCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Cadastrar1"))));
    QVERIFY(qobject_cast<TFrmMapeamentoCDColetor *>(janela->AbrirTela(QStringLiteral("MnEndMapeamento"))));
    QVERIFY(qobject_cast<TfrmProdutoCadastrarColetor *>(janela->AbrirTela(QStringLiteral("Produto2"))));

    // One stock screen for both entries.
    TfrmPadraoColetor *consulta = janela->AbrirTela(QStringLiteral("MnEstoqConsulta"));
    QVERIFY(qobject_cast<TFrmEstoqueColetor *>(consulta));
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnEstoqConf")), consulta);
    // And one movement screen for its four entries.
    TfrmPadraoColetor *movimentacao = janela->AbrirTela(QStringLiteral("MnMovimentacaoEstoque"));
    QVERIFY(qobject_cast<TFrmMovimentacaoColetor *>(movimentacao));
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnMovCrossDocking")), movimentacao);
    // The relocation entries stay hidden but reach the same screen.
    QVERIFY(!janela->Entrada(QStringLiteral("MnMudPalletPallet"))->isVisible());
    QCOMPARE(janela->AbrirTela(QStringLiteral("MnMudPalletPallet")), movimentacao);
    QVERIFY(mensagens.mostradas.isEmpty());

    // A user without the box function is refused and no screen is left.
    const int antes = janela->Telas().size();
    banco.executar(QStringLiteral("delete from tbUsuarioPerfilFuncao where cdFuncao = 26"));
    janela->AlterarUsuario();
    QTRY_VERIFY(janela->UsuarioLogado() != nullptr);
    QVERIFY(!janela->AbrirTela(QStringLiteral("RegistrarRetorno1")));
    QCOMPARE(mensagens.ultimoTexto(), QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    QVERIFY(janela->Telas().size() <= antes);

    mensagens.respostas.enqueue(TResposta::Sim);
    janela->close();
}

QTEST_MAIN(tst_telas)
#include "tst_telas.moc"
