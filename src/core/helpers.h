#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Small free functions shared by screens and business objects. Scanned codes
// and stored values depend on their exact behaviour.

// Warning box titled "Atenção..." through the application's message seam.
void ShowWarning(const QString &texto);

// The program version as four decimal numbers joined by ".", e.g. 1.0.0.1.
QString GetFileVersionText();
// Brings any dotted version text to exactly four numbers: missing parts are
// 0, extra parts are dropped, a part that is not a number counts as 0.
QString VersaoQuatroPartes(const QString &versao);

// The 15-character key of ScrambleText used when the installation sets none.
QString ChaveEmbaralhamentoPadrao();
// Reads [Seguranca] ChaveSenha from Coletor.ini in the given folder; the
// default key when the file, the key or its 15 characters are missing.
QString LerChaveEmbaralhamento(const QString &pasta);
// The installation's key, read once from the executable's folder.
QString ChaveEmbaralhamento();
// The password new users receive: [Seguranca] SenhaPadrao of Coletor.ini
// beside the executable, "123" when it is not set.
QString SenhaPadrao();
// Reversible scrambler of stored passwords: its own inverse.
QString ScrambleText(const QString &texto);
QString ScrambleText(const QString &texto, const QString &chave);

// Waits n x 400 ms while the event loop keeps running.
void WaitTicks(int n);

QString GetComputerName();

QString DigitsOnly(const QString &texto);
// The classic string-to-integer conversion (blanks around allowed); fails
// with "'x' não é um valor inteiro válido".
int StrToInt(const QString &texto);
// ASCII letters and digits only.
QString AlphanumericOnly(const QString &texto);
// Removes every blank, then trims.
QString RemoveSpaces(const QString &texto);
// True when the text holds a control character (NUL, new-line, tab, GS...):
// such text is never stored.
bool TemCaracterControle(const QString &texto);
// The text without control characters, except the group separator (GS,
// 0x1D) that parts the fields of a GS1 barcode. For scanned fields.
QString SemCaracterControle(const QString &texto);

// erro.wav beside the executable, or the system beep when it is missing.
void PlayErrorSound();

// True for the keys a digit field accepts: 0-9 and backspace. The caller
// drops the keystroke when false.
bool DigitKeyFilter(QChar tecla);

// Typed or scanned address to its stored digit form ("a.01.02" -> "010102").
QString NormalizeAddressCode(const QString &texto);

// Check digits of a CPF. False with fewer than 11 characters; throws the
// integer conversion error when one of the first 11 is not a digit.
bool CheckCpf(const QString &cpf);

// Date typed in the workstation's short date order; throws
// "<rotulo> inválida!" when the text is not a date.
QDate ParseDate(const QString &texto, const QString &rotulo);

// Trims; an empty result becomes "%", the match-all of "like" filters.
void WildcardIfEmpty(QString &texto);

// Plays sound/<nome>.wav below the working folder (notfound.wav for an
// empty name) without waiting.
void Player(const QString &nome);
