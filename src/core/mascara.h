#pragma once

#include <QString>

// Edit masks as stored in the database: "picture;save-literals;blank", e.g.
// "L.00.00.00;0;_".
//
// Picture: L l A a C c 0 9 # are placeholders; "\" makes the next character
// a literal; ">" upper-cases and "<" lower-cases the following characters,
// "<>" stops converting; "!" is accepted and ignored; "_" is a literal blank;
// any other character is a literal. The second field "0" means the value
// holds only the placeholder characters (literals are inserted); any other
// value means the value already has the literals at their places. A missing
// second field counts as "0", the form our stored masks use. The third field
// is the blank character (default "_").

// Places the value's characters into the mask's placeholders, inserting its
// literals. Characters are not checked against the placeholder's class; a
// placeholder left without a character gets the blank character; value
// characters beyond the picture are kept at the end, so nothing is lost.
QString FormatMaskText(const QString &mascara, const QString &valor);

// Stored address code to its display form: each upper-case letter of the
// picture takes two code digits as the street letter (01 -> A, 99 stays
// "99"), then the mask formats the result ("010203" with "L.00.00;0;_" gives
// "A.02.03"). An empty code or mask, a code shorter than the picture needs or
// a street pair that is not two digits gives the code back unchanged, so one
// bad address never breaks a grid.
QString ApplyMask(const QString &codigo, const QString &mascara);
