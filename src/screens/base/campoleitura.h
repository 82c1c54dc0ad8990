#pragma once

class QKeyEvent;
class QWidget;

// Keys of scan fields, in one place for every screen.

// The GS1 group separator (ASCII 29) typed by a scanner in keyboard mode:
// Qt delivers it as Ctrl+], which a line edit would drop. In an editable
// line edit it becomes the visible separator (U+241D), so the GS1 reader
// still sees where a lot ends. True when the key was taken.
bool TratarSeparadorGS1(QWidget *campo, const QKeyEvent *tecla);
