#include <QTest>

class tst_telascaixa : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_telascaixa)
#include "tst_telascaixa.moc"
