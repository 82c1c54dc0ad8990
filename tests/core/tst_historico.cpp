/*
 * Qt tests for saving and searching history rows (THistorico), reading parameters (TParametro) and
 * writing the WMS log (TLogWMS) against a test database. Each test opens a TBancoTeste, seeds what
 * it needs with raw SQL, calls the code under test, and checks the tables through queries. The
 * helpers build history rows with a fixed function, station, module and version, and install
 * triggers that refuse chosen inserts so failure paths can be reached. The batch tests write the
 * same rows one by one and then as a batch, and compare the two tables as pipe-joined row strings.
 */
#include "bancoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "erroteste.h"
#include "historico.h"
#include "logwms.h"
#include "parametro.h"
#include "plataformateste.h"
#include "transacao.h"

#include <QTest>

namespace {
// Status 1 and profile 1 are inserted only when missing, so this can be called for several users
// in one test (Ana and Bruno) without a duplicate-key error.
void criarUsuario(TBancoTeste &banco, int codigo, const QString &nome)
{
    // The user row needs an existing status and profile, so these two rows go in first.
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) "
                                  "select 1, 'Ativo' where not exists (select 1 from tbUsuarioStatus where cdUsuarioStatus = 1)"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) "
                                  "select 1, 'Operador' where not exists (select 1 from tbUsuarioPerfil where cdPerfil = 1)"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) "
                                  "values (:c, :n, '', 1, 1)"),
                   {codigo, nome});
}

// Builds an unsaved row for function 25, the function every Pesquisar(25, ...) call below looks
// up. DataHora is left unset, which the first test shows makes the server stamp the row.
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
// From now on the database refuses inserts into the table whose new row
// meets the condition, as a failing write would.
void recusarInsercao(TBancoTeste &banco, const QString &tabela, const QString &condicao)
{
    // PostgreSQL needs a trigger function plus a trigger. The object names embed the table name,
    // so each table can be given only one refusal per database.
    if (TBancoTeste::postgresql()) {
        banco.executar(QStringLiteral("create function fnRecusarIns%1() returns trigger as $f$ begin "
                                      "raise exception 'inserção recusada'; end $f$ language plpgsql")
                           .arg(tabela));
        banco.executar(QStringLiteral("create trigger trRecusarIns%1 before insert on %1 for each row when (%2) "
                                      "execute function fnRecusarIns%1()")
                           .arg(tabela, condicao));
    } else {
        // The other engine takes a single trigger that aborts the insert with RAISE(ABORT) when
        // the condition holds.
        banco.executar(QStringLiteral("create trigger trRecusarIns%1 before insert on %1 when %2 "
                                      "begin select raise(abort, 'inserção recusada'); end")
                           .arg(tabela, condicao));
    }
}

// Several rows: some stamped by the server, some with their own minute.
QList<THistorico> historicos(int quantidade)
{
    // Registro is 1000 + i, which linhasHistorico and the refusal test rely on. For example, i = 1
    // gives user 2, registro 1001, function 21 and its own stamp of 2026-12-02 08:01:41.
    QList<THistorico> r;
    for (int i = 0; i < quantidade; ++i) {
        THistorico h = historico(1 + i % 2, 1000 + i, QStringLiteral("Linha %1").arg(i));
        h.setCodigoFuncao(20 + i % 3);
        // Only rows with i % 3 == 1 carry their own time. The rest are left for the server to
        // stamp.
        if (i % 3 == 1)
            h.setDataHora(QDateTime(QDate(2026, 12, 1 + i % 28), QTime(8, i % 60, 41)));
        // Row 2 gets a 300-character observation, so the batch path is also checked for
        // truncation.
        if (i == 2)
            h.setObservacao(QString(300, QLatin1Char('x')));
        r.append(h);
    }
    return r;
}

// The table as rows, in writing order; the server's own stamps only as
// "agora" (they differ from run to run).
QStringList linhasHistorico()
{
    // (cdRegistro - 1000) % 3 = 1 picks exactly the rows historicos gave their own time, so those
    // stamps can be compared across runs. Ordering by cdHistorico gives the order the rows were
    // written.
    return LinhasConsulta(QStringLiteral(
        "select cdUsuario, cdFuncao, cdRegistro, Observacao, Estacao, Modulo, Versao, "
        "CASE WHEN (cdRegistro - 1000) % 3 = 1 THEN CAST(DataHora AS VARCHAR(30)) ELSE 'agora' END "
        "from tbHistorico order by cdHistorico"));
}

QStringList linhasLog()
{
    // data_hora is left out so rows written at different moments still compare equal.
    return LinhasConsulta(QStringLiteral(
        "select descricao, dados_adicionais, nome_aplicativo, nome_computador, usuario_id "
        "from tbLogWMSEntrada order by id"));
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
    void historicoEmLote_data();
    void historicoEmLote();
    void historicoEmLoteFalhoNaoGravaNada_data();
    void historicoEmLoteFalhoNaoGravaNada();
    void logWmsEmLoteIgualAoDeUmaEmUma();
    void logWmsDeTransacaoDesfeitaVaiComEla();
    void logWmsEmLoteFalhoNaoGravaNada();
};

void tst_historico::dataHoraZeroUsaOServidorEOutraGuardaMinutos()
{
    TBancoTeste banco;
    criarUsuario(banco, 1, QStringLiteral("Ana"));
    // The 5-second margin on each side allows for clock differences between this process and the
    // database server.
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
    // Pesquisar also returns the user's name, which is why user 1 is created first.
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
    // The same record is written three times, at 08:00, 08:01 and 08:02. The newest, "terceiro",
    // must come first, and Bruno's row sits in the middle.
    for (const auto &[usuario, texto] : {std::pair{1, "primeiro"}, std::pair{2, "segundo"}, std::pair{1, "terceiro"}}) {
        THistorico h = historico(usuario, 77, QString::fromUtf8(texto));
        h.setDataHora(QDateTime(dia, QTime(8, minuto++)));
        h.Salvar();
    }
    // A row for another record must not show up in the search for record 77.
    historico(1, 78, QStringLiteral("outro registro")).Salvar();
    const TDataPacket p = THistorico::Pesquisar(25, 77);
    QCOMPARE(p.quantidade(), 3);
    QCOMPARE(p.texto(0, u"Observacao"), QStringLiteral("terceiro"));
    QCOMPARE(p.texto(1, u"nmUsuario"), QStringLiteral("Bruno"));
    QCOMPARE(p.texto(2, u"Observacao"), QStringLiteral("primeiro"));
    // The function code is part of the search, so function 26 finds none of the rows.
    QCOMPARE(THistorico::Pesquisar(26, 77).quantidade(), 0);
}

void tst_historico::textoLongoCortadoEm255()
{
    TBancoTeste banco;
    criarUsuario(banco, 1, QStringLiteral("Ana"));
    const QString longo = QString(300, QLatin1Char('x'));
    // The parameter insert and the history row share one transaction. A 300-character text must be
    // cut, not rejected, or the whole transaction would roll back.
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
    // With the table gone, Salvar must throw EBancoDados out of the transaction. The parameter
    // insert made earlier in it must then be undone.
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
    // Function 67 has Historico = 0 and must be left out. Caixa (25) coming before code 9 shows
    // the list is not in code order; it matches ordering by name.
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
    // One row each for a plain value, a name with accents and spaces, a NULL value expected as an
    // empty string, and a missing name that must raise the quoted message.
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
    // For the missing name, PegarParametro throws before QVERIFY runs and the catch checks the
    // message. For the other rows, a throw would fail the comparison against an empty erro.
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
    // Each entry point adds its own prefix ("Inicio - ", "Fim - ", "Exception - ") to the method
    // name in descricao.
    QCOMPARE(p.texto(0, u"descricao"), QStringLiteral("Inicio - Finalizar"));
    QCOMPARE(p.texto(1, u"descricao"), QStringLiteral("Fim - Finalizar"));
    QCOMPARE(p.texto(2, u"descricao"), QStringLiteral("Exception - Finalizar"));
    QCOMPARE(p.texto(0, u"dados_adicionais"), QStringLiteral("volume 10"));
    // nome_aplicativo holds the running executable's name, here the test binary.
    QCOMPARE(p.texto(0, u"nome_aplicativo"), QStringLiteral("tst_historico"));
    QCOMPARE(p.inteiro(0, u"usuario_id"), 7);
    QVERIFY(!p.texto(0, u"nome_computador").isEmpty());
}

void tst_historico::logWmsNuncaFalhaNemTocaATransacao()
{
    TBancoTeste banco;
    // With the table dropped, every log insert fails.
    banco.executar(QStringLiteral("drop table tbLogWMSEntrada"));
    // A failing log line inside the caller's transaction: the caller's work
    // goes on and commits (on PostgreSQL only a savepoint makes this so).
    EmTransacaoPropria([&] {
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'a', 'b')"));
        // This call must neither throw nor spoil the transaction: the insert after it must still
        // run and commit, giving a count of 2.
        TLogWMS::RegistrarLog(QStringLiteral("x"), QString(), 1);
        banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (2, 'c', 'd')"));
    });
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbParametro")).toLongLong(), 2);
    // And without any database at all.
    TdmPrincipal *sessao = dmPrincipal;
    // With the global session cleared, logging must return quietly. The session is restored at
    // once for the code that follows.
    dmPrincipal = nullptr;
    TLogWMS::RegistrarLog(QStringLiteral("x"), QString(), 1);
    dmPrincipal = sessao;
}

void tst_historico::historicoEmLote_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::newRow("3 linhas") << 3;
    // More than one statement's worth of rows.
    QTest::newRow("70 linhas") << 70;
}

void tst_historico::historicoEmLote()
{
    QFETCH(int, quantidade);
    const QList<THistorico> linhas = historicos(quantidade);
    QStringList umaAUma;
    {
        TBancoTeste banco;
        EmTransacaoPropria([&] {
            for (const THistorico &h : linhas)
                h.Salvar();
        });
        umaAUma = linhasHistorico();
    }
    TBancoTeste banco;
    EmTransacaoPropria([&] { THistorico::Salvar(linhas); });
    QCOMPARE(linhasHistorico(), umaAUma);
    // Guards against both runs writing nothing, which would still compare equal.
    QCOMPARE(umaAUma.size(), quantidade);
}

void tst_historico::historicoEmLoteFalhoNaoGravaNada_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<bool>("naTransacao");
    // Each case is run both inside a caller's transaction and with none, so the batch save itself
    // must be all-or-nothing.
    QTest::newRow("um comando") << 5 << true;
    QTest::newRow("um comando, sem transação") << 5 << false;
    // The refused row lies in the second chunk: the first goes too.
    QTest::newRow("dois comandos") << 50 << true;
    QTest::newRow("dois comandos, sem transação") << 50 << false;
}

void tst_historico::historicoEmLoteFalhoNaoGravaNada()
{
    QFETCH(int, quantidade);
    QFETCH(bool, naTransacao);
    TBancoTeste banco;
    // The refused row is i = quantidade - 3. For 5 rows that is registro 1002, the 300-character
    // row; for 50 rows it is registro 1047.
    const qint64 recusado = 1000 + quantidade - 3;
    recusarInsercao(banco, QStringLiteral("tbHistorico"), QStringLiteral("NEW.cdRegistro = %1").arg(recusado));
    const QList<THistorico> linhas = historicos(quantidade);
    const QString erro = MensagemDeErro([&] {
        if (naTransacao)
            EmTransacaoPropria([&] { THistorico::Salvar(linhas); });
        else
            THistorico::Salvar(linhas);
    });
    // The refusal's sentence (a trigger's error), never the engine's words.
    QCOMPARE(erro, MensagemErroBanco(QString::fromLatin1(TBancoTeste::postgresql() ? "P0001" : "1811")));
    // Not one row may remain, including those placed before the refused one.
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbHistorico")).toLongLong(), 0);
}

void tst_historico::logWmsEmLoteIgualAoDeUmaEmUma()
{
    // The sequence mixes a multi-line extra text ("passo\r\n2"), a different user (8) and an empty
    // exception text, so the batch must reproduce each field exactly as the single writes do.
    auto escrever = [] {
        TLogWMS::RegistrarLogInicioMetodo(QStringLiteral("Finalizar"), QStringLiteral("volume 10"), 7);
        TLogWMS::RegistrarLog(QStringLiteral("Finalizar"), QStringLiteral("passo\r\n2"), 8);
        TLogWMS::RegistrarLogExcecao(QStringLiteral("Finalizar"), QString(), 7);
        TLogWMS::RegistrarLogFimMetodo(QStringLiteral("Finalizar"), QString(), 7);
    };
    QStringList umaAUma;
    {
        TBancoTeste banco;
        escrever();
        umaAUma = linhasLog();
    }
    TBancoTeste banco;
    {
        TLogWMSLote lote;
        TLogWMS::RegistrarLog(QStringLiteral("Finalizar"), QStringLiteral("antes"), 7);
        EmTransacaoPropria([&] {
            escrever();
            // Nothing reaches the table while the operation is under way.
            QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbLogWMSEntrada")).toLongLong(), 0);
        });
        QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbLogWMSEntrada")).toLongLong(), 0);
    }
    QStringList esperado = umaAUma;
    // The "antes" entry was written before the transaction, so it leads. Its computer name is
    // copied from field 3 of the first one-by-one row, since the name is not fixed.
    esperado.prepend(QStringLiteral("Finalizar|antes|tst_historico|%1|7").arg(umaAUma.first().section(u'|', 3, 3)));
    QCOMPARE(linhasLog(), esperado);
}

void tst_historico::logWmsDeTransacaoDesfeitaVaiComEla()
{
    TBancoTeste banco;
    {
        // Inside a batch, the entry logged within the transaction ("dentro") is dropped when that
        // transaction throws. The entries before and after it survive.
        TLogWMSLote lote;
        TLogWMS::RegistrarLogInicioMetodo(QStringLiteral("Salvar"), QString(), 7);
        const QString erro = MensagemDeErro([&] {
            EmTransacaoPropria([&] {
                TLogWMS::RegistrarLog(QStringLiteral("Salvar"), QStringLiteral("dentro"), 7);
                // MensagemDeErro catches this and returns its message, which is then logged as the
                // exception text.
                throw EColetor(QStringLiteral("recusado"));
            });
        });
        QCOMPARE(erro, QStringLiteral("recusado"));
        TLogWMS::RegistrarLogExcecao(QStringLiteral("Salvar"), erro, 7);
    }
    // Without a batch: written when the transaction ends.
    EmTransacaoPropria([&] { TLogWMS::RegistrarLog(QStringLiteral("Depois"), QString(), 7); });
    // "dentro" must not appear in the result, while the entry written after the failed transaction
    // does.
    QCOMPARE(LinhasConsulta(QStringLiteral("select descricao, dados_adicionais from tbLogWMSEntrada order by id")),
             (QStringList{QStringLiteral("Inicio - Salvar|"), QStringLiteral("Exception - Salvar|recusado"),
                          QStringLiteral("Depois|")}));
}

void tst_historico::logWmsEmLoteFalhoNaoGravaNada()
{
    TBancoTeste banco;
    // Only the middle entry is refused, yet the batch flushed at the end of the scope must write
    // none of the three.
    recusarInsercao(banco, QStringLiteral("tbLogWMSEntrada"), QStringLiteral("NEW.descricao = 'meio'"));
    {
        TLogWMSLote lote;
        TLogWMS::RegistrarLog(QStringLiteral("primeira"), QString(), 7);
        TLogWMS::RegistrarLog(QStringLiteral("meio"), QString(), 7);
        TLogWMS::RegistrarLog(QStringLiteral("ultima"), QString(), 7);
    } // never fails its caller
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbLogWMSEntrada")).toLongLong(), 0);
    // The session goes on working.
    TLogWMS::RegistrarLog(QStringLiteral("seguinte"), QString(), 7);
    QCOMPARE(banco.escalar(QStringLiteral("select count(*) from tbLogWMSEntrada")).toLongLong(), 1);
}

QTEST_GUILESS_MAIN(tst_historico)
#include "tst_historico.moc"
