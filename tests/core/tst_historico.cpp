#include "bancoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "logwms.h"
#include "parametro.h"
#include "plataformateste.h"
#include "transacao.h"

#include <QTest>

namespace {
void criarUsuario(TBancoTeste &banco, int codigo, const QString &nome)
{
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) "
                                  "select 1, 'Ativo' where not exists (select 1 from tbUsuarioStatus where cdUsuarioStatus = 1)"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) "
                                  "select 1, 'Operador' where not exists (select 1 from tbUsuarioPerfil where cdPerfil = 1)"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) "
                                  "values (:c, :n, '', 1, 1)"),
                   {codigo, nome});
}

THistorico historico(int usuario, qint64 registro, const QString &observacao)
{
    THistorico h;
    h.setCodigoUsuario(usuario);
    h.setCodigoFuncao(25);
    h.setCodigoRegistro(registro);
    h.setEstacao(QStringLiteral("COLETOR-01"));
    h.setModulo(QStringLiteral("Coletor"));
    h.setVersao(QStringLiteral("1.0.0.1"));
    h.setObservacao(observacao);
    return h;
}
} // namespace

class tst_historico : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { COLETOR_EXIGIR_BANCO(); }

    void dataHoraZeroUsaOServidorEOutraGuardaMinutos();
    void pesquisarTrazOMaisRecentePrimeiro();
    void textoLongoCortadoEm255();
    void historicoFalhoDesfazAMudanca();
    void listarFuncoesSoAsQueGuardamHistorico();
    void parametro_data();
    void parametro();
    void logWmsGravaEPrefixa();
    void logWmsNuncaFalhaNemTocaATransacao();
};

void tst_historico::dataHoraZeroUsaOServidorEOutraGuardaMinutos()
{
    TBancoTeste banco;
    criarUsuario(banco, 1, QStringLiteral("Ana"));
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-5);
    historico(1, 10, QStringLiteral("agora")).Salvar();
    THistorico marcado = historico(1, 11, QStringLiteral("marcado"));
    marcado.setDataHora(QDateTime(QDate(2024, 1, 31), QTime(9, 5, 3, 7)));
    marcado.Salvar();

    const TDataPacket agora = THistorico::Pesquisar(25, 10);
    QCOMPARE(agora.quantidade(), 1);
    const QDateTime servidor = agora.dataHora(0, u"DataHora");
    QVERIFY2(servidor >= antes && servidor <= QDateTime::currentDateTime().addSecs(5), qPrintable(servidor.toString()));

    const TDataPacket antigo = THistorico::Pesquisar(25, 11);
    QCOMPARE(antigo.dataHora(0, u"DataHora"), QDateTime(QDate(2024, 1, 31), QTime(9, 5)));
    QCOMPARE(antigo.texto(0, u"nmUsuario"), QStringLiteral("Ana"));
    QCOMPARE(antigo.texto(0, u"Observacao"), QStringLiteral("marcado"));
    QCOMPARE(antigo.texto(0, u"Estacao"), QStringLiteral("COLETOR-01"));
    QCOMPARE(antigo.texto(0, u"Modulo"), QStringLiteral("Coletor"));
    QCOMPARE(antigo.texto(0, u"Versao"), QStringLiteral("1.0.0.1"));
}

void tst_historico::pesquisarTrazOMaisRecentePrimeiro()
{
    TBancoTeste banco;
    criarUsuario(banco, 1, QStringLiteral("Ana"));
    criarUsuario(banco, 2, QStringLiteral("Bruno"));
    const QDate dia(2025, 3, 10);
    int minuto = 0;
    for (const auto &[usuario, texto] : {std::pair{1, "primeiro"}, std::pair{2, "segundo"}, std::pair{1, "terceiro"}}) {
        THistorico h = historico(usuario, 77, QString::fromUtf8(texto));
        h.setDataHora(QDateTime(dia, QTime(8, minuto++)));
        h.Salvar();
    }
    historico(1, 78, QStringLiteral("outro registro")).Salvar();
    const TDataPacket p = THistorico::Pesquisar(25, 77);
    QCOMPARE(p.quantidade(), 3);
    QCOMPARE(p.texto(0, u"Observacao"), QStringLiteral("terceiro"));
    QCOMPARE(p.texto(1, u"nmUsuario"), QStringLiteral("Bruno"));
    QCOMPARE(p.texto(2, u"Observacao"), QStringLiteral("primeiro"));
    QCOMPARE(THistorico::Pesquisar(26, 77).quantidade(), 0);
}

void tst_historico::textoLongoCortadoEm255()
{
    TBancoTeste banco;
    criarUsuario(banco, 1, QStringLiteral("Ana"));
    const QString longo = QString(300, QLatin1Char('x'));
    EmTransacaoPropria([&] {
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'a', 'b')"));
        THistorico h = historico(1, 5, longo);
        h.setEstacao(longo);
        h.Salvar();
    });
    const TDataPacket p = THistorico::Pesquisar(25, 5);
    QCOMPARE(p.texto(0, u"Observacao"), longo.left(255));
    QCOMPARE(p.texto(0, u"Estacao"), longo.left(255));
    // The change the row records was kept.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbParametro")).toLongLong(), 1);
}

void tst_historico::historicoFalhoDesfazAMudanca()
{
    TBancoTeste banco;
    banco.executar(QStringLiteral("drop table tbHistorico"));
    try {
        EmTransacaoPropria([&] {
            banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'a', 'b')"));
            historico(1, 5, QStringLiteral("x")).Salvar();
        });
        QFAIL("o histórico devia falhar");
    } catch (const EBancoDados &) {
    }
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbParametro")).toLongLong(), 0);
}

void tst_historico::listarFuncoesSoAsQueGuardamHistorico()
{
    TBancoTeste banco;
    banco.executar(QStringLiteral("insert into tbFuncao (cdFuncao, nmFuncao, Historico) values "
                                  "(25, 'Caixa', 1), (9, 'Produto', 1), (67, 'Inventário', 0)"));
    const TDataPacket p = THistorico::ListarFuncoes();
    QCOMPARE(p.quantidade(), 2);
    QCOMPARE(p.texto(0, u"nmFuncao"), QStringLiteral("Caixa"));
    QCOMPARE(p.inteiro(1, u"cdFuncao"), 9);
}

void tst_historico::parametro_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("erro");
    QTest::addRow("valor") << "separacaocoletor" << "1" << "";
    QTest::addRow("acentos e brancos") << "Ativar Conferência Automática" << "0" << "";
    QTest::addRow("nulo") << "expPermitirDigitacaoColetor" << "" << "";
    QTest::addRow("ausente") << "endMascaraPicking" << "" << "Parâmetro \"endMascaraPicking\" não encontrado!";
}

void tst_historico::parametro()
{
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    QFETCH(QString, erro);
    TBancoTeste banco;
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                                  "(1, 'separacaocoletor', '1'), (2, 'Ativar Conferência Automática', '0'), "
                                  "(3, 'expPermitirDigitacaoColetor', NULL)"));
    try {
        QCOMPARE(TParametro::PegarParametro(nome), valor);
        QVERIFY(erro.isEmpty());
    } catch (const EColetor &e) {
        QCOMPARE(e.mensagem(), erro);
    }
    // No cache: a change made by the back office is seen at once.
    banco.executar(QStringLiteral("update tbParametro set vlParametro = 'novo'"));
    if (erro.isEmpty())
        QCOMPARE(TParametro::PegarParametro(nome), QStringLiteral("novo"));
}

void tst_historico::logWmsGravaEPrefixa()
{
    TPlataformaTeste plataforma;
    TBancoTeste banco;
    TLogWMS::RegistrarLogInicioMetodo(QStringLiteral("Finalizar"), QStringLiteral("volume 10"), 7);
    TLogWMS::RegistrarLogFimMetodo(QStringLiteral("Finalizar"), QString(), 7);
    TLogWMS::RegistrarLogExcecao(QStringLiteral("Finalizar"), QStringLiteral("erro"), 7);
    const TDataPacket p = TdmPrincipal::GetDataSet(QStringLiteral(
        "select descricao, dados_adicionais, nome_aplicativo, nome_computador, usuario_id, data_hora "
        "from tbLogWMSEntrada order by id"));
    QCOMPARE(p.quantidade(), 3);
    QCOMPARE(p.texto(0, u"descricao"), QStringLiteral("Inicio - Finalizar"));
    QCOMPARE(p.texto(1, u"descricao"), QStringLiteral("Fim - Finalizar"));
    QCOMPARE(p.texto(2, u"descricao"), QStringLiteral("Exception - Finalizar"));
    QCOMPARE(p.texto(0, u"dados_adicionais"), QStringLiteral("volume 10"));
    QCOMPARE(p.texto(0, u"nome_aplicativo"), QStringLiteral("tst_historico"));
    QCOMPARE(p.inteiro(0, u"usuario_id"), 7);
    QVERIFY(!p.texto(0, u"nome_computador").isEmpty());
}

void tst_historico::logWmsNuncaFalhaNemTocaATransacao()
{
    TBancoTeste banco;
    banco.executar(QStringLiteral("drop table tbLogWMSEntrada"));
    // A failing log line inside the caller's transaction: the caller's work
    // goes on and commits (on PostgreSQL only a savepoint makes this so).
    EmTransacaoPropria([&] {
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'a', 'b')"));
        TLogWMS::RegistrarLog(QStringLiteral("x"), QString(), 1);
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (2, 'c', 'd')"));
    });
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbParametro")).toLongLong(), 2);
    // And without any database at all.
    TdmPrincipal *sessao = dmPrincipal;
    dmPrincipal = nullptr;
    TLogWMS::RegistrarLog(QStringLiteral("x"), QString(), 1);
    dmPrincipal = sessao;
}

QTEST_GUILESS_MAIN(tst_historico)
#include "tst_historico.moc"
