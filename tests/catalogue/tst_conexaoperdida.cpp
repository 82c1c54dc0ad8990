// A PostgreSQL server that restarts while the operator works on a screen,
// as a warehouse's Wi-Fi or a server update makes happen every day. The
// test runs its own throwaway server so that it may stop and start it.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "erroteste.h"
#include "frmprodutocadastrarcoletor.h"
#include "mensagensteste.h"
#include "telasteste.h"
#include "usuario.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace CatalogoTeste;

namespace {

// A private PostgreSQL on a socket in a temporary folder.
class TServidorPg
{
public:
    ~TServidorPg()
    {
        if (m_iniciado)
            pgctl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
    }

    // Empty when the server is up; otherwise why it could not start.
    QString iniciar()
    {
        QDir raiz(QStringLiteral("/usr/lib/postgresql"));
        QStringList versoes = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        if (versoes.isEmpty() || !QFile::exists(raiz.filePath(versoes.last() + QStringLiteral("/bin/initdb"))))
            return QStringLiteral("initdb não encontrado");
        m_bin = raiz.filePath(versoes.last() + QStringLiteral("/bin/"));
        if (!m_pasta.isValid())
            return QStringLiteral("sem pasta temporária");
        // The server refuses to run as root.
        if (geteuid() == 0 && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_pasta.path()}) != 0)
            return QStringLiteral("não foi possível entregar a pasta ao usuário postgres");
        if (!rodar(QStringLiteral("initdb"), {QStringLiteral("-D"), dados(), QStringLiteral("-A"), QStringLiteral("trust"),
                                              QStringLiteral("-U"), QStringLiteral("postgres")}))
            return QStringLiteral("initdb falhou");
        if (!pgctl({QStringLiteral("start")}))
            return QStringLiteral("o servidor não subiu");
        m_iniciado = true;
        return {};
    }

    // A fast restart: every open connection is ended by the server.
    bool reiniciar() { return pgctl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")}); }

    QString conexao() const
    {
        return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(m_pasta.path());
    }

private:
    QString dados() const { return m_pasta.filePath(QStringLiteral("data")); }

    bool pgctl(QStringList acao)
    {
        QStringList args{QStringLiteral("-D"), dados(), QStringLiteral("-l"), m_pasta.filePath(QStringLiteral("log")),
                         QStringLiteral("-w"), QStringLiteral("-o"),
                         QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off").arg(m_pasta.path())};
        return rodar(QStringLiteral("pg_ctl"), acao + args);
    }

    bool rodar(const QString &programa, const QStringList &args)
    {
        QProcess p;
        if (geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_bin + programa} + args);
        else
            p.start(m_bin + programa, args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_pasta{QStringLiteral("/tmp/coletor-pg-XXXXXX")};
    QString m_bin;
    bool m_iniciado = false;
};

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
    TServidorPg servidor;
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
