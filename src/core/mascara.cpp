/*
 * Formats values through edit masks. lerMascara splits a mask into its picture, its save-literals
 * flag and its blank character. FormatMaskText walks the picture once, placing value characters,
 * switching case conversion and inserting literals. ApplyMask first turns each street digit pair
 * of an address code into a letter with expandirRua, then formats the result with FormatMaskText.
 * No state is shared between calls.
 */
#include "mascara.h"

#include <QStringList>

namespace {

enum class TCaixa { Nenhuma, Maiuscula, Minuscula };

struct TMascara
{
    QString figura;
    bool salvaLiterais = false;
    QChar branco = QLatin1Char('_');
};

TMascara lerMascara(const QString &mascara)
{
    // The picture ends at the first ";" that is not escaped.
    qsizetype fim = mascara.size();
    // A backslash skips the character after it, so an escaped ";" stays in the picture: "0\;0;1"
    // gives the picture "0\;0" and the fields "1".
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        if (mascara.at(i) == QLatin1Char('\\'))
            ++i;
        else if (mascara.at(i) == QLatin1Char(';')) {
            fim = i;
            break;
        }
    }
    TMascara m;
    m.figura = mascara.left(fim);
    const QStringList campos =
        fim < mascara.size() ? mascara.mid(fim + 1).split(QLatin1Char(';')) : QStringList();
    // Only the first character of the field counts: "0" keeps the flag false, "1" sets it true,
    // and an empty field leaves the default.
    if (!campos.isEmpty() && !campos.at(0).isEmpty())
        m.salvaLiterais = campos.at(0).at(0) != QLatin1Char('0');
    if (campos.size() > 1 && !campos.at(1).isEmpty())
        m.branco = campos.at(1).at(0);
    return m;
}

bool marcador(QChar c)
{
    return QStringView(u"LlAaCc09#").contains(c);
}

QChar converter(QChar c, TCaixa caixa)
{
    switch (caixa) {
    case TCaixa::Maiuscula:
        return c.toUpper();
    case TCaixa::Minuscula:
        return c.toLower();
    case TCaixa::Nenhuma:
        break;
    }
    return c;
}

bool digitoAscii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Step one of ApplyMask: street pairs become letters. Empty when the code
// does not fit the picture.
QString expandirRua(const QString &codigo, const QString &figura)
{
    QString resultado;
    qsizetype p = 0;
    for (QChar c : figura) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            if (p + 2 > codigo.size() || !digitoAscii(codigo.at(p))
                || !digitoAscii(codigo.at(p + 1)))
                return {};
            // The pair "01" gives 1, which becomes 'A' (64 + 1); "26" becomes 'Z'; 99 keeps both
            // digits as text.
            const int n = (codigo.at(p).unicode() - '0') * 10 + (codigo.at(p + 1).unicode() - '0');
            resultado += n == 99 ? QStringLiteral("99") : QString(QChar(char16_t(n + 64)));
            p += 2;
        } else {
            // Every other picture character, placeholder or literal, takes exactly one code
            // character.
            if (p >= codigo.size())
                return {};
            resultado += codigo.at(p++);
        }
    }
    return resultado;
}

} // namespace

QString FormatMaskText(const QString &mascara, const QString &valor)
{
    const TMascara m = lerMascara(mascara);
    const QString &fig = m.figura;
    QString saida;
    qsizetype v = 0;
    TCaixa caixa = TCaixa::Nenhuma;

    // With saved literals the value has a character at each literal's place.
    auto literal = [&](QChar c) {
        saida += c;
        // With saved literals the value's character at that place is skipped, not copied:
        // "00-00;1" with "12-34" gives "12-34", while "00-00;0" with "1234" gives the same.
        if (m.salvaLiterais && v < valor.size())
            ++v;
    };

    for (qsizetype i = 0; i < fig.size(); ++i) {
        const QChar c = fig.at(i);
        // A backslash at the very end of the picture has nothing to escape and is dropped.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < fig.size())
                literal(fig.at(++i));
        } else if (c == QLatin1Char('<') && i + 1 < fig.size() && fig.at(i + 1) == QLatin1Char('>')) {
            // Tested before the lone '>' and '<' branches, so the pair is not read as two separate
            // conversions.
            ++i; // "<>" turns case conversion off.
            caixa = TCaixa::Nenhuma;
        } else if (c == QLatin1Char('>')) {
            caixa = TCaixa::Maiuscula;
        } else if (c == QLatin1Char('<')) {
            caixa = TCaixa::Minuscula;
        } else if (c == QLatin1Char('!')) {
            // Only moves where blanks are trimmed when editing: nothing to place.
        } else if (c == QLatin1Char('_')) {
            literal(QLatin1Char(' '));
        } else if (marcador(c)) {
            // When the value runs out, each remaining placeholder takes the blank: "000" with "7"
            // gives "7__".
            saida += v < valor.size() ? converter(valor.at(v++), caixa) : m.branco;
        } else {
            literal(c);
        }
    }
    return saida + valor.mid(v);
}

QString ApplyMask(const QString &codigo, const QString &mascara)
{
    if (codigo.trimmed().isEmpty() || mascara.trimmed().isEmpty())
        return codigo;
    // Only the picture goes to expandirRua, with dots removed: "L.00.00" becomes "L0000", so
    // "010203" expands to "A0203" and the full mask then formats it as "A.02.03".
    QString figura = mascara.section(QLatin1Char(';'), 0, 0);
    figura.remove(QLatin1Char('.'));
    if (figura.isEmpty())
        return codigo;
    const QString expandido = expandirRua(codigo, figura);
    // An empty expansion means the code did not fit the picture, so the code comes back untouched.
    return expandido.isEmpty() ? codigo : FormatMaskText(mascara, expandido);
}
