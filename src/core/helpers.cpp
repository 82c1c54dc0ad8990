/*
 * Small helpers used by screens and business objects: character filters, integer and CPF checks,
 * dates typed in the workstation's order, password scrambling, timed waits and sounds. Input
 * errors reach the operator as EColetor messages. The host, its folders and its sounds all come
 * from TPlataforma::atual(). The scrambling key is read from Coletor.ini on first use and then
 * cached, so a later change to the file only applies after a restart.
 */
#include "helpers.h"

#include "erros.h"
#include "mensagens.h"
#include "plataforma.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <array>

namespace {

// A configured key of any other length is ignored and the default one is used.
constexpr int TamanhoChave = 15;
// WaitTicks multiplies its count by this, so WaitTicks(5) waits about two seconds.
constexpr int MsPorTick = 400;

bool digitoAscii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool letraAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Keeps, in their order, the characters the predicate accepts.
QString filtrar(const QString &texto, bool (*aceita)(QChar))
{
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto) {
        if (aceita(c))
            resultado.append(c);
    }
    return resultado;
}

// Same wording as the classic string-to-integer conversion error.
[[noreturn]] void erroInteiro(const QString &texto)
{
    throw EColetor(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

// Throws the integer conversion error for the single bad character instead of returning a
// sentinel, so CheckCpf fails the way StrToInt does.
int digitoCpf(QChar c)
{
    if (!digitoAscii(c))
        erroInteiro(QString(c));
    return c.unicode() - '0';
}

// Check digit of the first n digits, weights n+1 down to 2.
int digitoVerificador(const std::array<int, 11> &d, int n)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += d[i] * (n + 1 - i);
    const int resto = 11 - soma % 11;
    return resto >= 10 ? 0 : resto;
}

// Positions of day, month and year in the locale's short date format.
struct TOrdemData
{
    std::array<QChar, 3> campos{QLatin1Char('d'), QLatin1Char('M'), QLatin1Char('y')};
    QChar separador = QLatin1Char('/');
};

// Sorting the (position, letter) pairs gives the order of the fields, so "MM/dd/yyyy" yields M, d,
// y. A format that lacks one of the three letters keeps the d, M, y default. The separator is the
// first non-letter in the format.
TOrdemData ordemData()
{
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    TOrdemData ordem;
    const qsizetype d = formato.indexOf(QLatin1Char('d'));
    const qsizetype m = formato.indexOf(QLatin1Char('M'));
    const qsizetype y = formato.indexOf(QLatin1Char('y'));
    if (d >= 0 && m >= 0 && y >= 0) {
        std::array<std::pair<qsizetype, QChar>, 3> pos{
            {{d, QLatin1Char('d')}, {m, QLatin1Char('M')}, {y, QLatin1Char('y')}}};
        std::sort(pos.begin(), pos.end());
        for (int i = 0; i < 3; ++i)
            ordem.campos[i] = pos[i].second;
    }
    for (QChar c : formato) {
        if (!c.isLetter()) {
            ordem.separador = c;
            break;
        }
    }
    return ordem;
}

// One to maxDigitos ASCII digits; -1 otherwise.
int numeroData(const QString &parte, int maxDigitos)
{
    if (parte.isEmpty() || parte.size() > maxDigitos)
        return -1;
    for (QChar c : parte) {
        if (!digitoAscii(c))
            return -1;
    }
    return parte.toInt();
}

// "7" and "24" become 2007 and 2024. Three digits, or more than four, give -1, and converterData
// then returns an invalid date.
int anoData(const QString &parte)
{
    // Two-digit years belong to this century; three digits are a typing slip.
    if (parte.size() <= 2) {
        const int ano = numeroData(parte, 2);
        return ano < 0 ? -1 : 2000 + ano;
    }
    return parte.size() == 4 ? numeroData(parte, 4) : -1;
}

// Any of / - . is accepted as the separator. With locale order d, M, y, "5-3" reads as 5 March of
// the current year and "05.03.24" as 5 March 2024. Out-of-range values such as day 31 in April, or
// day 0, make QDate invalid, which ParseDate reports.
QDate converterData(const QString &texto)
{
    const TOrdemData ordem = ordemData();
    QString normal = texto.trimmed();
    for (QChar sep : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')})
        normal.replace(sep, ordem.separador);
    QStringList partes = normal.split(ordem.separador);
    // A masked edit leaves a trailing separator after day and month.
    if (partes.size() > 2 && partes.last().trimmed().isEmpty())
        partes.removeLast();
    if (partes.size() != 2 && partes.size() != 3)
        return {};

    int dia = -1, mes = -1;
    // Only kept when the text has no year part.
    int ano = TPlataforma::atual().agora().date().year();
    int i = 0;
    for (QChar campo : ordem.campos) {
        // Day and month alone take the current year.
        if (campo == QLatin1Char('y') && partes.size() == 2)
            continue;
        const QString parte = partes.at(i++).trimmed();
        if (campo == QLatin1Char('d'))
            dia = numeroData(parte, 2);
        else if (campo == QLatin1Char('M'))
            mes = numeroData(parte, 2);
        else
            ano = anoData(parte);
    }
    if (dia < 0 || mes < 0 || ano < 0)
        return {};
    return QDate(ano, mes, dia);
}

} // namespace

void ShowWarning(const QString &texto)
{
    TMensagens::atual().mostrar(QStringLiteral("Atenção..."), texto, TIcone::Aviso, TBotoes::Ok);
}

QString VersaoQuatroPartes(const QString &versao)
{
    const QStringList partes = versao.split(QLatin1Char('.'));
    QStringList numeros;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint n = i < partes.size() ? partes.at(i).trimmed().toUInt(&ok) : 0;
        numeros.append(QString::number(ok ? n : 0));
    }
    return numeros.join(QLatin1Char('.'));
}

QString GetFileVersionText()
{
    return VersaoQuatroPartes(QStringLiteral(COLETOR_VERSAO));
}

QString ChaveEmbaralhamentoPadrao()
{
    return QStringLiteral("VelkColetorWMS#");
}

QString LerChaveEmbaralhamento(const QString &pasta)
{
    // The folder is joined without a separator, so it must already end with one.
    const QString arquivo = pasta + QStringLiteral("Coletor.ini");
    if (!QFileInfo::exists(arquivo))
        return ChaveEmbaralhamentoPadrao();
    const QSettings ini(arquivo, QSettings::IniFormat);
    const QString chave = ini.value(QStringLiteral("Seguranca/ChaveSenha")).toString();
    return chave.size() == TamanhoChave ? chave : ChaveEmbaralhamentoPadrao();
}

QString ChaveEmbaralhamento()
{
    // Read once: every password of the session must use the same key.
    static const QString chave = LerChaveEmbaralhamento(TPlataforma::atual().pastaExecutavel());
    return chave;
}

QString SenhaPadrao()
{
    // Unlike the key, this is read from the file on every call.
    const QSettings ini(TPlataforma::atual().pastaExecutavel() + QStringLiteral("Coletor.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("Seguranca/SenhaPadrao"), QStringLiteral("123")).toString();
}

QString ScrambleText(const QString &texto)
{
    return ScrambleText(texto, ChaveEmbaralhamento());
}

// Each character of the text is XORed with each key character in turn. Scrambling the result again
// with the same key restores the original.
QString ScrambleText(const QString &texto, const QString &chave)
{
    QString resultado = texto;
    for (QChar k : chave) {
        for (QChar &c : resultado)
            c = QChar(char16_t(c.unicode() ^ k.unicode()));
    }
    return resultado;
}

void WaitTicks(int n)
{
    QElapsedTimer relogio;
    relogio.start();
    const qint64 limite = qint64(n) * MsPorTick;
    // Events are processed at least once, even for a zero count.
    do {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    } while (relogio.elapsed() < limite);
}

QString GetComputerName()
{
    return TPlataforma::atual().nomeEstacao();
}

int StrToInt(const QString &texto)
{
    bool ok = false;
    // The message quotes the text as typed, blanks included.
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        erroInteiro(texto);
    return valor;
}

QString DigitsOnly(const QString &texto)
{
    return filtrar(texto, digitoAscii);
}

QString AlphanumericOnly(const QString &texto)
{
    return filtrar(texto, [](QChar c) { return digitoAscii(c) || letraAscii(c); });
}

QString RemoveSpaces(const QString &texto)
{
    QString resultado = texto;
    resultado.remove(QLatin1Char(' '));
    return resultado.trimmed();
}

bool TemCaracterControle(const QString &texto)
{
    for (QChar c : texto) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString SemCaracterControle(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto) {
        // GS is kept even though it is a control character, so a text that passes here can still
        // fail TemCaracterControle.
        if (c.category() != QChar::Other_Control || c == QChar(0x1D))
            resultado += c;
    }
    return resultado;
}

void PlayErrorSound()
{
    TPlataforma &plataforma = TPlataforma::atual();
    const QString arquivo = plataforma.pastaExecutavel() + QStringLiteral("erro.wav");
    if (QFileInfo::exists(arquivo))
        plataforma.tocarSom(arquivo);
    else
        plataforma.bipe();
}

bool DigitKeyFilter(QChar tecla)
{
    return digitoAscii(tecla) || tecla == QLatin1Char('\b');
}

// "a.01.02" becomes "A.01.02", then "A0102", and the leading letter A (position 1) becomes "01",
// giving "010102". Z would become "26".
QString NormalizeAddressCode(const QString &texto)
{
    QString codigo = texto.toUpper().trimmed();
    if (codigo.isEmpty())
        return codigo;
    codigo.remove(QLatin1Char('.'));
    const QChar rua = codigo.at(0);
    if (rua >= QLatin1Char('A') && rua <= QLatin1Char('Z')) {
        const int posicao = rua.unicode() - 'A' + 1;
        codigo.replace(rua, QStringLiteral("%1").arg(posicao, 2, 10, QLatin1Char('0')));
    }
    return codigo;
}

bool CheckCpf(const QString &cpf)
{
    // Only the first 11 characters are read, so anything after them is ignored.
    if (cpf.size() < 11)
        return false;
    std::array<int, 11> d{};
    for (int i = 0; i < 11; ++i)
        d[i] = digitoCpf(cpf.at(i));
    return digitoVerificador(d, 9) == d[9] && digitoVerificador(d, 10) == d[10];
}

QDate ParseDate(const QString &texto, const QString &rotulo)
{
    const QDate data = converterData(texto);
    if (!data.isValid())
        throw EColetor(rotulo + QStringLiteral(" inválida!"));
    return data;
}

void WildcardIfEmpty(QString &texto)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("%");
}

void Player(const QString &nome)
{
    // A missing file is left to the sound seam, which ignores it.
    const QString arquivo = nome.isEmpty() ? QStringLiteral("notfound") : nome;
    TPlataforma &plataforma = TPlataforma::atual();
    // Uses the working folder, whereas PlayErrorSound looks beside the executable.
    plataforma.tocarSom(plataforma.pastaTrabalho() + QStringLiteral("sound/") + arquivo
                        + QStringLiteral(".wav"));
}
