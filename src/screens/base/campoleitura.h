#pragma once

class QKeyEvent;
class QLineEdit;
class QWidget;

// Keys of scan fields, in one place for every screen.

// The GS1 group separator (ASCII 29) typed by a scanner in keyboard mode:
// Qt delivers it as Ctrl+], which a line edit would drop. In an editable
// line edit it becomes the visible separator (U+241D), so the GS1 reader
// still sees where a lot ends. True when the key was taken.
bool TratarSeparadorGS1(QWidget *campo, const QKeyEvent *tecla);

// No code comes near TamanhoMaximoLeitura characters: a field takes one
// more, so that a stuck scanner or a paste shows as too long instead of
// being cut to a code that might exist.
void LimitarLeitura(QLineEdit *campo);
// True when the field (a line edit, or an editable list's) holds more than
// any code; the field is emptied, and the caller refuses the scan with
// MsgLeituraLonga before anything is looked up.
bool LeituraLongaDemais(QWidget *campo);
