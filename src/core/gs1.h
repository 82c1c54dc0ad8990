#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// GS1 element strings (GS1-128, GS1 DataMatrix, GS1 QR, GS1 DataBar) as a
// scanner sends them: one scan naming the product, its lot, its expiry and
// more. No database and no Widgets here: the screens resolve what is read.

// One application identifier and its data, as read.
struct TCampoGS1
{
    QString ai;
    QString valor;
};

// What one scan holds. Every field read is kept in Campos, by identifier;
// the ones a collector uses have their own members.
struct TLeituraGS1
{
    QList<TCampoGS1> Campos;
    // (01), or (02) when the scan has no (01): the trade item named.
    QString GTIN;
    QString GTINConteudo;  // (02)
    QString Lote;          // (10)
    QDate Fabricacao;      // (11)
    QDate Validade;        // (17)
    QString Serie;         // (21)
    qint64 Quantidade = 0;          // (30)
    qint64 QuantidadeConteudo = 0;  // (37)
    QString RegistroMS;    // (713): the Brazilian medicine registry number

    bool tem(const QString &ai) const;
    QString valor(const QString &ai) const;
    // The element string in its human-readable form, "(01)...(10)...".
    QString textoLegivel() const;
};

// What a scan field shows for the group separator (ASCII 29): the control
// character itself never stays in a field's text. U+241D is no GS1 data
// character, so it can never be taken for part of a lot.
inline constexpr QChar SeparadorGS1Visivel = QChar(0x241D);
inline constexpr QChar SeparadorGS1 = QChar(0x1D);

// Reads a scanned text. Returns nothing when the text is no GS1 element
// string (a plain EAN or product code: the caller looks it up as before).
// Throws EColetor with the operator's message when it is one but cannot be
// read: unknown identifier, wrong length or characters, wrong check digit,
// a date that does not exist, or separators lost so that more than one
// reading is possible. Nothing is returned half read.
//
// A text is GS1 when it starts with a GS1 symbology identifier (]C1, ]d2 or
// ]D2, ]Q3, ]e0) or a separator, is in the parenthesised form "(01)...", holds a
// separator (ASCII 29, U+241D or the substitute), or starts with (01) or
// (02) and a full GTIN-14 and goes on after it.
//
// substituto: the character a site's scanners send for ASCII 29 (empty for
// none). hoje: the day the two-digit years are read against.
std::optional<TLeituraGS1> LerGS1(const QString &texto, const QString &substituto, const QDate &hoje);

// The GS1 check digit (mod 10, weights 3 and 1 from the right) of the
// digits before it; -1 when a character is not a digit.
int DigitoVerificadorGS1(QStringView digitos);
// True when the last digit is the check digit of the ones before it.
bool DigitoVerificadorGS1Confere(QStringView numero);
