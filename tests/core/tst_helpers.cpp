/*
 * Qt Test suite for the shared helper functions: warnings, version text, password scrambling,
 * waits, text filters, sounds, address codes, CPF check digits, dates and quantities. init builds
 * a fresh TPlataformaTeste and TMensagensTeste before each test run, and cleanup destroys them.
 * The tests read the sounds, beeps, messages, station name and clock through those two objects.
 * Files needed by a test are written with escreverArquivo into the fake platform's executable
 * folder. cleanup also restores the default locale saved in initTestCase, because parseDate and
 * parseDateInvalid change it with QLocale::setDefault.
 */
#include "erros.h"
#include "helpers.h"
#include "mensagensteste.h"
#include "plataformateste.h"
#include "quantidade.h"
#include "tabelaquantidade.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

class tst_helpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showWarning();
    void fileVersion();
    void versaoQuatroPartes_data();
    void versaoQuatroPartes();

    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleKnownValue();
    void chaveEmbaralhamento_data();
    void chaveEmbaralhamento();

    void waitTicks_data();
    void waitTicks();

    void computerName();
    void filtrosTexto_data();
    void filtrosTexto();
    void digitKeyFilter_data();
    void digitKeyFilter();
    void lerQuantidade_data();
    void lerQuantidade();
    void lerQuantidadeDigitos();

    void playErrorSound_data();
    void playErrorSound();
    void player_data();
    void player();

    void normalizeAddressCode_data();
    void normalizeAddressCode();

    void checkCpf_data();
    void checkCpf();
    void checkCpfNotDigit_data();
    void checkCpfNotDigit();

    void parseDate_data();
    void parseDate();
    void parseDateInvalid_data();
    void parseDateInvalid();

    void wildcardIfEmpty_data();
    void wildcardIfEmpty();

private:
    // Writes conteudo into a file of that name under pastaExecutavel. The QFile closes when it
    // goes out of scope, so the data is on disk before the helper under test reads it.
    void escreverArquivo(const QString &nome, const QByteArray &conteudo);

    QLocale m_localeOriginal;
    std::unique_ptr<TPlataformaTeste> m_plataforma;
    std::unique_ptr<TMensagensTeste> m_mensagens;
};

void tst_helpers::initTestCase()
{
    // Captured once, before any test changes the default locale, so cleanup can put it back after
    // each run.
    m_localeOriginal = QLocale();
}

void tst_helpers::init()
{
    m_plataforma = std::make_unique<TPlataformaTeste>();
    m_mensagens = std::make_unique<TMensagensTeste>();
}

void tst_helpers::cleanup()
{
    // Destroys the fakes in the reverse order of creation in init.
    m_mensagens.reset();
    m_plataforma.reset();
    QLocale::setDefault(m_localeOriginal);
}

void tst_helpers::escreverArquivo(const QString &nome, const QByteArray &conteudo)
{
    QFile arquivo(m_plataforma->pastaExecutavel() + nome);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// Expects exactly one recorded message, with the fixed title "Atenção...", a warning icon and a
// single OK button.
void tst_helpers::showWarning()
{
    ShowWarning(QStringLiteral("Produto não encontrado."));

    QCOMPARE(m_mensagens->mostradas.size(), 1);
    const TMensagemMostrada &m = m_mensagens->mostradas.first();
    QCOMPARE(m.titulo, QStringLiteral("Atenção..."));
    QCOMPARE(m.texto, QStringLiteral("Produto não encontrado."));
    QCOMPARE(m.icone, TIcone::Aviso);
    QCOMPARE(m.botoes, TBotoes::Ok);
}

void tst_helpers::fileVersion()
{
    // The version text must be exactly four dot-separated numbers. The static expression is
    // compiled once.
    static const QRegularExpression quatroNumeros(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    QVERIFY2(quatroNumeros.match(GetFileVersionText()).hasMatch(), qPrintable(GetFileVersionText()));
}

void tst_helpers::versaoQuatroPartes_data()
{
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("esperado");

    QTest::addRow("four parts") << "1.2.3.4" << "1.2.3.4";
    QTest::addRow("three parts padded") << "1.0.0" << "1.0.0.0";
    QTest::addRow("one part padded") << "7" << "7.0.0.0";
    QTest::addRow("extra parts dropped") << "1.2.3.4.5" << "1.2.3.4";
    QTest::addRow("not a number is zero") << "1.x.3.4" << "1.0.3.4";
    QTest::addRow("empty") << "" << "0.0.0.0";
}

void tst_helpers::versaoQuatroPartes()
{
    QFETCH(QString, versao);
    QFETCH(QString, esperado);
    QCOMPARE(VersaoQuatroPartes(versao), esperado);
}

void tst_helpers::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("texto");

    QTest::addRow("password") << "senha123";
    QTest::addRow("empty") << "";
    QTest::addRow("accented") << "Açúcar São João";
    QTest::addRow("symbols") << "#;,=[] \t\r\n";
}

// Scrambling twice must return the original for each row, including empty, accented and control
// characters, so the same function both hides and reveals.
void tst_helpers::scrambleRoundTrip()
{
    QFETCH(QString, texto);
    QCOMPARE(ScrambleText(ScrambleText(texto)), texto);
}

void tst_helpers::scrambleKnownValue()
{
    // The default key folds to 0x12; stored passwords depend on it.
    QCOMPARE(ChaveEmbaralhamento(), ChaveEmbaralhamentoPadrao());
    // The default key has 15 characters, the same length LerChaveEmbaralhamento requires of a
    // configured key.
    QCOMPARE(ChaveEmbaralhamentoPadrao().size(), 15);
    QCOMPARE(ScrambleText(QStringLiteral("senha123")), QStringLiteral("aw|zs# !"));
    // Pins the output for an explicit key as well, so changing the algorithm breaks both
    // comparisons.
    QCOMPARE(ScrambleText(QStringLiteral("senha123"), QStringLiteral("ABCDEFGHIJKLMNO")),
             QStringLiteral("3%.(!qrs"));
}

// The key is taken only from ChaveSenha in section [Seguranca] of Coletor.ini, and only with
// exactly 15 characters. 14 or 16 characters, another section, or no file give the default. A
// quoted value keeps its comma.
void tst_helpers::chaveEmbaralhamento_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<QString>("esperado");

    const QString padrao = ChaveEmbaralhamentoPadrao();
    QTest::addRow("no file") << QByteArray() << padrao;
    QTest::addRow("key set") << QByteArray("[Seguranca]\nChaveSenha=ABCDEFGHIJKLMNO\n")
                             << "ABCDEFGHIJKLMNO";
    QTest::addRow("quoted key with comma")
        << QByteArray("[Seguranca]\nChaveSenha=\"ABCDEFG,IJKLMNO\"\n") << "ABCDEFG,IJKLMNO";
    QTest::addRow("key too short") << QByteArray("[Seguranca]\nChaveSenha=ABCDEFGHIJKLMN\n")
                                   << padrao;
    QTest::addRow("key too long") << QByteArray("[Seguranca]\nChaveSenha=ABCDEFGHIJKLMNOP\n")
                                  << padrao;
    QTest::addRow("other section") << QByteArray("[Geral]\nChaveSenha=ABCDEFGHIJKLMNO\n") << padrao;
}

void tst_helpers::chaveEmbaralhamento()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, esperado);

    // An empty column means the row runs with no Coletor.ini written.
    if (!ini.isEmpty())
        escreverArquivo(QStringLiteral("Coletor.ini"), ini);
    QCOMPARE(LerChaveEmbaralhamento(m_plataforma->pastaExecutavel()), esperado);
}

void tst_helpers::waitTicks_data()
{
    QTest::addColumn<int>("ticks");

    QTest::addRow("zero still processes events") << 0;
    QTest::addRow("one tick") << 1;
}

// A zero-delay timer is queued before WaitTicks, so the flag becomes true only if WaitTicks
// processes pending events, even for 0 ticks. The flag is a local captured by reference, so the
// check relies on the timer firing inside WaitTicks.
void tst_helpers::waitTicks()
{
    QFETCH(int, ticks);

    bool disparou = false;
    QTimer::singleShot(0, this, [&disparou] { disparou = true; });
    WaitTicks(ticks);
    QVERIFY(disparou);
}

void tst_helpers::computerName()
{
    // GetComputerName is expected to return the station name set on the fake platform.
    m_plataforma->estacao = QStringLiteral("DOCA-07");
    QCOMPARE(GetComputerName(), QStringLiteral("DOCA-07"));
}

void tst_helpers::filtrosTexto_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    // DigitsOnly keeps ASCII 0-9 only, so Arabic-Indic digits are dropped. AlphanumericOnly drops
    // accented letters such as "ç" and "ã". RemoveSpaces also drops tabs and line breaks.
    QTest::addRow("digits: separators dropped") << "DigitsOnly" << "7 8-9.1" << "7891";
    QTest::addRow("digits: letters dropped") << "DigitsOnly" << "EAN789a1" << "7891";
    QTest::addRow("digits: non-ASCII digits dropped") << "DigitsOnly" << "\u0661\u06623" << "3";
    QTest::addRow("digits: empty") << "DigitsOnly" << "" << "";
    QTest::addRow("alnum: lot") << "AlphanumericOnly" << "Lt-01/A" << "Lt01A";
    QTest::addRow("alnum: accents dropped") << "AlphanumericOnly" << "Ação 1" << "Ao1";
    QTest::addRow("alnum: empty") << "AlphanumericOnly" << "" << "";
    QTest::addRow("spaces: inner and outer") << "RemoveSpaces" << " a b  c " << "abc";
    QTest::addRow("spaces: control chars trimmed") << "RemoveSpaces" << "\tA B\r\n" << "AB";
    QTest::addRow("spaces: only blanks") << "RemoveSpaces" << "   " << "";
}

void tst_helpers::filtrosTexto()
{
    QFETCH(QString, filtro);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);

    QString obtido;
    // Any filter name other than the first two goes to RemoveSpaces.
    if (filtro == QLatin1String("DigitsOnly"))
        obtido = DigitsOnly(texto);
    else if (filtro == QLatin1String("AlphanumericOnly"))
        obtido = AlphanumericOnly(texto);
    else
        obtido = RemoveSpaces(texto);
    QCOMPARE(obtido, esperado);
}

void tst_helpers::digitKeyFilter_data()
{
    QTest::addColumn<QChar>("tecla");
    QTest::addColumn<bool>("aceita");

    // Only ASCII digits and backspace are accepted. Enter, signs, separators and digits of other
    // scripts are refused.
    QTest::addRow("0") << QChar(u'0') << true;
    QTest::addRow("9") << QChar(u'9') << true;
    QTest::addRow("backspace") << QChar(u'\b') << true;
    QTest::addRow("letter") << QChar(u'a') << false;
    QTest::addRow("minus") << QChar(u'-') << false;
    QTest::addRow("comma") << QChar(u',') << false;
    QTest::addRow("blank") << QChar(u' ') << false;
    QTest::addRow("enter") << QChar(u'\r') << false;
    QTest::addRow("arabic-indic digit") << QChar(u'\u0663') << false;
}

void tst_helpers::digitKeyFilter()
{
    QFETCH(QChar, tecla);
    QFETCH(bool, aceita);
    QCOMPARE(DigitKeyFilter(tecla), aceita);
}

void tst_helpers::playErrorSound_data()
{
    QTest::addColumn<bool>("arquivoExiste");

    QTest::addRow("erro.wav present") << true;
    QTest::addRow("erro.wav missing") << false;
}

void tst_helpers::playErrorSound()
{
    QFETCH(bool, arquivoExiste);

    // The file only needs to exist; "RIFF" is enough content for this test.
    if (arquivoExiste)
        escreverArquivo(QStringLiteral("erro.wav"), QByteArray("RIFF"));
    PlayErrorSound();

    // With erro.wav present, one sound is played from its full path in the executable folder and
    // there is no beep. With it missing, there is no sound and exactly one beep.
    const QStringList sonsEsperados = arquivoExiste
        ? QStringList{m_plataforma->pastaExecutavel() + QStringLiteral("erro.wav")}
        : QStringList();
    QCOMPARE(m_plataforma->sons, sonsEsperados);
    QCOMPARE(m_plataforma->bipes, arquivoExiste ? 0 : 1);
}

void tst_helpers::player_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo");

    // A name maps to sound/<name>.wav under pastaTrabalho, not pastaExecutavel. An empty name
    // plays sound/notfound.wav.
    QTest::addRow("ok") << "ok" << "sound/ok.wav";
    QTest::addRow("wrong product") << "produtoerrado" << "sound/produtoerrado.wav";
    QTest::addRow("empty name") << "" << "sound/notfound.wav";
}

void tst_helpers::player()
{
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);

    Player(nome);
    QCOMPARE(m_plataforma->sons, QStringList{m_plataforma->pastaTrabalho() + arquivo});
}

void tst_helpers::normalizeAddressCode_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    // Rows show the mapping. A first letter A-Z becomes its two-digit position (a gives 01, c
    // gives 03, z gives 26), and dots and outer blanks are removed. The same letter repeated later
    // also maps, so " b.10.b " gives "021002". Other letters are only upper-cased, as "A1B" giving
    // "011B" shows.
    QTest::addRow("lower-case street") << "a.01.02" << "010102";
    QTest::addRow("street without dots") << "C0102" << "030102";
    QTest::addRow("digits only") << "12.03.04" << "120304";
    QTest::addRow("street letter repeated") << " b.10.b " << "021002";
    QTest::addRow("street Z") << "z.01" << "2601";
    QTest::addRow("other letters kept") << "A1B" << "011B";
    QTest::addRow("letter not first") << "1a.02" << "1A02";
    // A non-ASCII first letter is only upper-cased, not turned into a number.
    QTest::addRow("non-ASCII first letter") << "\u00e7.01" << "\u00c701";
    QTest::addRow("empty") << "" << "";
    QTest::addRow("blanks") << "   " << "";
}

void tst_helpers::normalizeAddressCode()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(NormalizeAddressCode(texto), esperado);
}

void tst_helpers::checkCpf_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("valido");

    // Only the first 11 characters are checked, so "52998224725999" is valid. Shorter inputs, even
    // "52x", give false without throwing.
    QTest::addRow("valid") << "52998224725" << true;
    QTest::addRow("valid, first remainder 10 gives 0") << "12345678909" << true;
    QTest::addRow("valid, other") << "11144477735" << true;
    QTest::addRow("only the first 11 count") << "52998224725999" << true;
    QTest::addRow("wrong first check digit") << "52998224715" << false;
    QTest::addRow("wrong second check digit") << "52998224726" << false;
    QTest::addRow("digits swapped") << "25998224725" << false;
    QTest::addRow("ten digits") << "5299822472" << false;
    QTest::addRow("short with a letter") << "52x" << false;
    QTest::addRow("empty") << "" << false;
}

void tst_helpers::checkCpf()
{
    QFETCH(QString, cpf);
    QFETCH(bool, valido);
    // Starts opposite to the expected value, so the comparison fails if CheckCpf never assigns it.
    bool obtido = !valido;
    try {
        obtido = CheckCpf(cpf);
    } catch (const EColetor &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
    QCOMPARE(obtido, valido);
}

void tst_helpers::checkCpfNotDigit_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("mensagem");

    // With 11 or more characters, the first non-digit raises EColetor quoting that character, as
    // the leading-blank row shows.
    QTest::addRow("letter at the end") << "5299822472X" << "'X' não é um valor inteiro válido";
    QTest::addRow("formatted") << "529.982.247-25" << "'.' não é um valor inteiro válido";
    QTest::addRow("leading blank") << " 5299822472" << "' ' não é um valor inteiro válido";
}

void tst_helpers::checkCpfNotDigit()
{
    QFETCH(QString, cpf);
    QFETCH(QString, mensagem);
    try {
        CheckCpf(cpf);
        QFAIL("no error raised");
    } catch (const EColetor &e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
}

void tst_helpers::parseDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperado");

    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);

    // Field order follows the default locale: day first for pt-BR, month first for en-US. "/", "-"
    // and "." are accepted, and year 24 becomes 2024. A missing year, or only a trailing
    // separator, takes the clock's year.
    QTest::addRow("br full") << br << "25/12/2024" << QDate(2024, 12, 25);
    QTest::addRow("br one-digit day and month") << br << "1/2/2024" << QDate(2024, 2, 1);
    QTest::addRow("br two-digit year") << br << "01/02/24" << QDate(2024, 2, 1);
    QTest::addRow("br dashes") << br << "01-02-2024" << QDate(2024, 2, 1);
    QTest::addRow("br points") << br << "01.02.2024" << QDate(2024, 2, 1);
    QTest::addRow("br blanks around") << br << " 01/02/2024 " << QDate(2024, 2, 1);
    QTest::addRow("br day and month take this year") << br << "15/03" << QDate(2031, 3, 15);
    QTest::addRow("br leap day") << br << "29/02/2024" << QDate(2024, 2, 29);
    QTest::addRow("us month first") << us << "12/25/24" << QDate(2024, 12, 25);
    QTest::addRow("us month and day") << us << "3/15" << QDate(2031, 3, 15);
    QTest::addRow("de points") << de << "25.12.2024" << QDate(2024, 12, 25);
    QTest::addRow("br trailing separator") << br << "15/03/" << QDate(2031, 3, 15);
    QTest::addRow("br trailing separator and blanks") << br << "15/03/    " << QDate(2031, 3, 15);
    // A German locale still accepts slashes, keeping its day-first order.
    QTest::addRow("de slashes accepted") << de << "25/12/2024" << QDate(2024, 12, 25);
}

void tst_helpers::parseDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, texto);
    QFETCH(QDate, esperado);

    QLocale::setDefault(locale);
    // The fake clock is set to 2031 so rows without a year expect 2031, not the real current year.
    m_plataforma->relogio = QDateTime(QDate(2031, 6, 10), QTime(8, 0));
    QDate obtido;
    try {
        obtido = ParseDate(texto, QStringLiteral("Data"));
    } catch (const EColetor &e) {
        QFAIL(qPrintable(e.mensagem()));
    }
    QCOMPARE(obtido, esperado);
}

void tst_helpers::parseDateInvalid_data()
{
    QTest::addColumn<QString>("texto");

    // Every row runs under pt-BR and expects the field name passed to ParseDate followed by "
    // inválida!". Blank masked input, a lone day, four parts, empty parts and out-of-range values
    // are all refused.
    QTest::addRow("empty") << "";
    QTest::addRow("empty masked edit") << "  /  /    ";
    QTest::addRow("no separator") << "25122024";
    QTest::addRow("day 32") << "32/01/2024";
    QTest::addRow("month 13") << "01/13/2024";
    QTest::addRow("not a leap year") << "29/02/2023";
    QTest::addRow("three-digit year") << "01/02/202";
    QTest::addRow("five-digit year") << "01/02/20245";
    QTest::addRow("letters") << "ab/cd/efgh";
    QTest::addRow("sign") << "+1/02/2024";
    QTest::addRow("day only") << "25";
    QTest::addRow("four parts") << "1/2/3/4";
    QTest::addRow("missing part") << "01//2024";
    QTest::addRow("two trailing separators") << "15/03//";
    QTest::addRow("only separators") << "//";
}

void tst_helpers::parseDateInvalid()
{
    QFETCH(QString, texto);

    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        ParseDate(texto, QStringLiteral("Data de Vencimento"));
        QFAIL("no error raised");
    } catch (const EColetor &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Data de Vencimento inválida!"));
    }
}

void tst_helpers::wildcardIfEmpty_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    QTest::addRow("blanks") << "   " << "%";
    QTest::addRow("empty") << "" << "%";
    QTest::addRow("trimmed") << " abc " << "abc";
    QTest::addRow("pattern kept") << "ab%" << "ab%";
}

void tst_helpers::wildcardIfEmpty()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);

    // Changes its argument in place. Empty or blank text becomes "%", and any other text is
    // trimmed and otherwise kept, including a "%" pattern.
    WildcardIfEmpty(texto);
    QCOMPARE(texto, esperado);
}

void tst_helpers::lerQuantidade_data()
{
    // Builds the columns and then adds the same table three times under different option flags,
    // tagged "plain: ", "signed: " and "empty 0: ". lerQuantidade fetches texto, aceita, valor,
    // sinal and vaziaZero from them.
    ColunasQuantidade(true);
    LinhasQuantidade(false, false, true, "plain: ");
    LinhasQuantidade(true, false, true, "signed: ");
    LinhasQuantidade(false, true, true, "empty 0: ");
}

void tst_helpers::lerQuantidade()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceita);
    QFETCH(qint64, valor);
    QFETCH(bool, sinal);
    QFETCH(bool, vaziaZero);

    // An empty optional means the text was refused. The value is compared only when the row
    // expects acceptance.
    const std::optional<qint64> lido = LerQuantidade(texto, {.vaziaZero = vaziaZero, .sinal = sinal});
    QCOMPARE(lido.has_value(), aceita);
    if (aceita)
        QCOMPARE(*lido, valor);
}

void tst_helpers::lerQuantidadeDigitos()
{
    // A field's own limit of digits; a sign is not a digit.
    QCOMPARE(LerQuantidade(QStringLiteral("9999"), {.digitos = 4}), std::optional<qint64>(9999));
    // With a limit of 4 digits, 9999 is read and 10000 is not. The sign in "-9999" does not count
    // toward the limit.
    QVERIFY(!LerQuantidade(QStringLiteral("10000"), {.digitos = 4}));
    QCOMPARE(LerQuantidade(QStringLiteral("-9999"), {.sinal = true, .digitos = 4}), std::optional<qint64>(-9999));
    QCOMPARE(LerQuantidade(QStringLiteral("123456789")), std::optional<qint64>(123456789));
    // Digits of other scripts are no count for the database.
    QVERIFY(!LerQuantidade(QString(QChar(0x0663))));
    // A limit of 30 digits still refuses 20 digits, because 12345678901234567890 exceeds the range
    // of qint64.
    QVERIFY(!LerQuantidade(QStringLiteral("12345678901234567890"), {.digitos = 30}));
}

// A QCoreApplication without GUI gives the event loop that the waitTicks timer needs.
QTEST_GUILESS_MAIN(tst_helpers)
#include "tst_helpers.moc"
