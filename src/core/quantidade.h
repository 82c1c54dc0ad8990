#pragma once

#include <QString>

#include <optional>

// How a field that takes a count or a position reads its text.
struct TRegraQuantidade
{
    // An empty field is 0 (otherwise it holds no quantity).
    bool vaziaZero = false;
    // A leading '-' or '+' is part of the number.
    bool sinal = false;
    // More digits than this is a code scanned into the wrong field.
    int digitos = 9;
};

// The quantity a field's text holds: ASCII digits only, blanks around them
// ignored, a sign only when the rule allows one. Anything else (a letter
// anywhere, a blank between digits, too many digits) holds none: a label
// such as "L2" is never read as 2.
std::optional<qint64> LerQuantidade(const QString &texto, const TRegraQuantidade &regra = {});
