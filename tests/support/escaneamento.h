#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Types as a scanner does (the text, then Enter) into the focused control,
// which must be the one expected: the screen, not the test, puts the focus
// where the next scan goes.
inline void escanear(QWidget *esperado, const QString &texto)
{
    QTRY_COMPARE(QApplication::focusWidget(), esperado);
    if (!texto.isEmpty())
        QTest::keyClicks(esperado, texto);
    QTest::keyClick(esperado, Qt::Key_Return);
}
