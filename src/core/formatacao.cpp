/*
 * Turns numbers and date-times into display text by the classic format strings. For numbers,
 * secoes splits the format into sections, formatarNumero picks one by the value's sign, lerSecao
 * reads its placeholders into a TSecaoNumero, digitos rounds the value to decimal digit strings,
 * and formatarSecao joins them with the default QLocale's separators. Dates go through
 * FormatarDataHora, a single scan over runs of letters in which some tokens expand by calling it
 * again. FormatarValor dispatches by field type and falls back to the value's raw text when it
 * cannot read a number or a date.
 */
#include "formatacao.h"

#include "dialeto.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Splits a format into its sections; ";" inside quotes does not split.
QStringList secoes(const QString &formato)
{
    QStringList r;
    QString atual;
    QChar aspa;
    for (const QChar c : formato) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u';') {
            // The ";" itself is dropped, but quote characters stay in the section so that lerSecao
            // can still tell literals apart; "0.00;(0.00)" gives ["0.00", "(0.00)"].
            r.append(atual);
            atual.clear();
            continue;
        }
        atual += c;
    }
    r.append(atual);
    return r;
}

// The layout of one section: literal text around the placeholders, the integer digits always
// shown, the decimal digits always and at most shown, and whether thousands are grouped.
struct TSecaoNumero
{
    QString prefixo;
    QString sufixo;
    int minInteiros = 0;
    int minDecimais = 0;
    int maxDecimais = 0;
    bool milhar = false;
};

TSecaoNumero lerSecao(const QString &secao)
{
    // Mark which characters are quoted literals and drop the quotes.
    QString texto;
    QList<bool> literal;
    QChar aspa;
    for (const QChar c : secao) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else {
                texto += c;
                literal.append(true);
            }
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else {
            texto += c;
            literal.append(false);
        }
    }
    // A quoted "0" or "#" is text, not a placeholder.
    auto marcador = [&](int i) { return !literal[i] && (texto[i] == u'0' || texto[i] == u'#'); };
    int primeiro = -1;
    int ultimo = -1;
    for (int i = 0; i < texto.size(); ++i) {
        if (marcador(i)) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    }
    TSecaoNumero s;
    // A section with no placeholder shows only its text, with no digits at all.
    if (primeiro < 0) {
        s.prefixo = texto;
        return s;
    }
    s.prefixo = texto.left(primeiro);
    s.sufixo = texto.mid(ultimo + 1);

    bool decimais = false;
    int primeiroZero = -1;
    int inteiros = 0;
    // Characters between the first and last placeholder other than "0", "#", the first "." and a
    // "," before it are neither shown nor counted.
    for (int i = primeiro; i <= ultimo; ++i) {
        if (literal[i])
            continue;
        const QChar c = texto[i];
        if (c == u'.' && !decimais) {
            decimais = true;
        } else if (c == u',' && !decimais) {
            s.milhar = true;
        } else if (c == u'0' || c == u'#') {
            if (decimais) {
                ++s.maxDecimais;
                if (c == u'0')
                    s.minDecimais = s.maxDecimais;
            } else {
                if (c == u'0' && primeiroZero < 0)
                    primeiroZero = inteiros;
                ++inteiros;
            }
        }
    }
    // Integer digits are forced from the first "0" onward: "#,#00" gives minInteiros 2 and groups
    // thousands; "0.0#" gives minDecimais 1 and maxDecimais 2.
    if (primeiroZero >= 0)
        s.minInteiros = inteiros - primeiroZero;
    return s;
}

struct TDigitos
{
    QString inteiro;  // no leading zeros; "0" for zero
    QString fracao;   // exactly the requested number of digits
    bool negativo = false;
};

// Adds one to a string of decimal digits; true when it grew a digit.
bool incrementar(QString &digitos)
{
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] == u'9') {
            digitos[i] = u'0';
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return false;
        }
    }
    digitos.prepend(u'1');
    return true;
}

// Gives the value's absolute digits rounded half away from zero to exactly decimais fraction
// digits; the sign is kept apart.
TDigitos digitos(const QVariant &valor, int decimais)
{
    TDigitos r;
    if (EhInteiro(valor)) {
        const qlonglong n = valor.toLongLong();
        r.negativo = n < 0;
        // Negating in unsigned arithmetic keeps the lowest qlonglong from overflowing.
        const qulonglong abs = r.negativo ? 0 - static_cast<qulonglong>(n) : static_cast<qulonglong>(n);
        r.inteiro = QString::number(abs);
        r.fracao = QString(decimais, u'0');
        return r;
    }
    const double d = valor.toDouble();
    // 15 significant digits first, as the classic formatter did, so that
    // 2.675 (stored as 2.67499...) rounds to 2.68.
    const QString e = QString::number(std::fabs(d), 'e', 14);
    const qsizetype posE = e.indexOf(u'e');
    QString todos = e.left(posE);
    todos.remove(u'.');
    int expoente = e.mid(posE + 1).toInt();

    const int manter = expoente + 1 + decimais;
    QString mantidos;
    if (manter >= todos.size()) {
        mantidos = todos;
    } else if (manter >= 0) {
        mantidos = todos.left(manter);
        if (todos[manter] >= u'5') {
            // Nothing kept, yet the first dropped digit rounds up: 0.005 with 2 decimals has
            // manter 0 and becomes "1" at 10^-2, which is 0,01.
            if (mantidos.isEmpty()) {
                mantidos = QStringLiteral("1");
                ++expoente;
            } else if (incrementar(mantidos)) {
                ++expoente;
            }
        }
    }
    // mantidos holds the digits from the position 10^expoente downwards.
    const int pontos = expoente + 1;
    if (mantidos.isEmpty()) {
        r.inteiro = QStringLiteral("0");
        r.fracao.clear();
    } else if (pontos <= 0) {
        r.inteiro = QStringLiteral("0");
        // A value below one is padded with zeros up to the first kept digit: "1" at 10^-2 becomes
        // fracao "01".
        r.fracao = QString(-pontos, u'0') + mantidos;
    } else {
        r.inteiro = mantidos.left(pontos);
        // At most 15 digits are significant, so a large value is padded with zeros: 1.5e20 keeps
        // 15 digits and gets six zeros to reach 21.
        if (r.inteiro.size() < pontos)
            r.inteiro += QString(pontos - r.inteiro.size(), u'0');
        r.fracao = mantidos.mid(pontos);
    }
    r.fracao = r.fracao.left(decimais);
    if (r.fracao.size() < decimais)
        r.fracao += QString(decimais - r.fracao.size(), u'0');
    // A zero value yields digits that are all "0"; this trims them down to a single "0".
    while (r.inteiro.size() > 1 && r.inteiro.startsWith(u'0'))
        r.inteiro.remove(0, 1);

    bool zero = r.inteiro == u"0";
    for (const QChar c : std::as_const(r.fracao))
        zero = zero && c == u'0';
    // A negative value that rounds to zero loses its sign, so -0.001 with "0.00" shows 0,00.
    r.negativo = d < 0 && !zero;
    return r;
}

// Puts the separator before each digit that has a multiple of three digits after it: "1234567"
// with "." gives "1.234.567".
QString agrupar(const QString &inteiro, const QString &separador)
{
    QString r;
    const qsizetype n = inteiro.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += separador;
        r += inteiro[i];
    }
    return r;
}

QString formatarSecao(const QVariant &valor, const TSecaoNumero &s, bool comSinal)
{
    const TDigitos dg = digitos(valor, s.maxDecimais);
    const QLocale local;
    QString inteiro = dg.inteiro;
    // With no integer digit forced, a zero integer part is left out, so ".00" shows 0.5 as ,50.
    if (inteiro == u"0" && s.minInteiros == 0)
        inteiro.clear();
    if (inteiro.size() < s.minInteiros)
        inteiro.prepend(QString(s.minInteiros - inteiro.size(), u'0'));
    if (s.milhar)
        inteiro = agrupar(inteiro, local.groupSeparator());
    QString fracao = dg.fracao;
    // Trailing zeros are dropped down to minDecimais; when the fraction empties, the decimal
    // separator is left out as well.
    while (fracao.size() > s.minDecimais && fracao.endsWith(u'0'))
        fracao.chop(1);

    QString r;
    // The minus goes before the prefix, and only for the first section; the negative and zero
    // sections carry their own text.
    if (comSinal && dg.negativo)
        r += local.negativeSign();
    r += s.prefixo + inteiro;
    if (!fracao.isEmpty())
        r += local.decimalPoint() + fracao;
    return r + s.sufixo;
}

QString formatarNumero(const QVariant &valor, const QString &formato)
{
    const QStringList partes = secoes(formato);
    const double d = valor.toDouble();
    // Infinity and NaN skip the sections and show as QLocale writes them.
    if (!std::isfinite(d))
        return QLocale().toString(d);
    // A zero or negative section is used only when it exists and is not empty; otherwise the first
    // section applies, with a minus sign for negatives.
    if (d == 0 && partes.size() >= 3 && !partes[2].isEmpty())
        return formatarSecao(valor, lerSecao(partes[2]), false);
    if (d < 0 && partes.size() >= 2 && !partes[1].isEmpty())
        return formatarSecao(valor, lerSecao(partes[1]), false);
    return formatarSecao(valor, lerSecao(partes[0]), true);
}

QString decimalPadrao(double d)
{
    QLocale local;
    local.setNumberOptions(local.numberOptions() | QLocale::OmitGroupSeparator);
    // Up to 15 significant digits in 'g' style, so trailing zeros are dropped and very large or
    // very small values switch to exponent notation.
    return local.toString(d, 'g', 15);
}

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatarNumero(double valor, const QString &formato)
{
    if (formato.isEmpty())
        return decimalPadrao(valor);
    return formatarNumero(valor, formato);
}

QString FormatarDataHora(const QDateTime &momento, const QString &formato)
{
    if (!momento.isValid())
        return {};
    const QLocale local;
    const QDate data = momento.date();
    const QTime hora = momento.time();
    QString r;
    QChar ultimoToken;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato[i];
        // Quoted text is copied without its quotes; when there is no closing quote, the rest of
        // the format is copied.
        if (c == u'"' || c == u'\'') {
            const qsizetype fim = formato.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? formato.size() : fim;
            r += QStringView(formato).mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        const QChar token = c.toUpper();
        // Any non-letter is copied as it is.
        if (!(token >= u'A' && token <= u'Z')) {
            r += c;
            ++i;
            continue;
        }
        // n counts the run of the same letter, whatever its case, so "DdD" is read as ddd.
        qsizetype n = 1;
        while (i + n < formato.size() && formato[i + n].toUpper() == token)
            ++n;
        i += n;
        // "m" right after an hour means minutes.
        QChar efetivo = token;
        if (token == u'M' && ultimoToken == u'H')
            efetivo = u'N';
        // Separators are not tokens, so in "hh:mm" the "mm" still follows the hour and means
        // minutes, while in "dd/mm" it means the month.
        ultimoToken = efetivo;
        switch (efetivo.unicode()) {
        case 'D':
            if (n == 1)
                r += QString::number(data.day());
            else if (n == 2)
                r += doisDigitos(data.day());
            else if (n == 3)
                r += local.dayName(data.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                r += local.dayName(data.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                r += FormatarDataHora(momento, QStringLiteral("dd/mm/yyyy"));
            else
                r += local.toString(data, QLocale::LongFormat);
            break;
        case 'M':
            if (n == 1)
                r += QString::number(data.month());
            else if (n == 2)
                r += doisDigitos(data.month());
            else if (n == 3)
                r += local.monthName(data.month(), QLocale::ShortFormat);
            else
                r += local.monthName(data.month(), QLocale::LongFormat);
            break;
        case 'Y':
            // "y" and "yy" give the last two digits of the year; three or more "y" give the full
            // year.
            r += n <= 2 ? doisDigitos(data.year() % 100) : QString::number(data.year());
            break;
        case 'H':
            r += n == 1 ? QString::number(hora.hour()) : doisDigitos(hora.hour());
            break;
        case 'N':
            r += n == 1 ? QString::number(hora.minute()) : doisDigitos(hora.minute());
            break;
        case 'S':
            r += n == 1 ? QString::number(hora.second()) : doisDigitos(hora.second());
            break;
        case 'Z':
            // Milliseconds are zero-padded to three digits only for "zzz" or longer runs.
            r += n < 3 ? QString::number(hora.msec()) : QStringLiteral("%1").arg(hora.msec(), 3, 10, QLatin1Char('0'));
            break;
        case 'T':
            r += FormatarDataHora(momento, n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"));
            break;
        case 'C':
            r += FormatarDataHora(momento, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
            break;
        default:
            // A letter that is not a token, such as "a", is copied with its original case.
            r += QStringView(formato).mid(i - n, n);
            break;
        }
    }
    return r;
}

QString FormatarValor(const QVariant &valor, TTipoCampo tipo, const QString &formato)
{
    if (EhNulo(valor))
        return {};
    switch (tipo) {
    case TTipoCampo::Texto:
        return valor.toString();
    case TTipoCampo::Inteiro:
    case TTipoCampo::Decimal: {
        bool ok = true;
        QVariant numero = valor;
        if (valor.metaType().id() == QMetaType::QString) {
            const double d = valor.toString().trimmed().toDouble(&ok);
            numero = d;
        } else if (!EhInteiro(valor) && valor.metaType().id() != QMetaType::Double
                   && valor.metaType().id() != QMetaType::Float) {
            ok = false;
        }
        if (!ok)
            return valor.toString();
        if (!formato.isEmpty())
            return formatarNumero(numero, formato);
        // Without a format, an integer stays exact; a number read from text is a double and goes
        // through decimalPadrao, so "12" shows as 12.
        if (EhInteiro(numero))
            return QString::number(numero.toLongLong());
        return decimalPadrao(numero.toDouble());
    }
    case TTipoCampo::Data:
    case TTipoCampo::DataHora: {
        // When the value cannot be read as a date-time, its own text is shown instead.
        const QDateTime momento = Dialeto::lerDataHora(valor);
        if (!momento.isValid())
            return valor.toString();
        if (!formato.isEmpty())
            return FormatarDataHora(momento, formato);
        return FormatarDataHora(momento, tipo == TTipoCampo::Data ? QStringLiteral("dd/mm/yyyy")
                                                                  : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    }
    // Reached only by a TTipoCampo value that no case of the switch handles.
    return valor.toString();
}
