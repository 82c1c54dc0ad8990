#include <QTest>

class tst_mascara : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_mascara)
#include "tst_mascara.moc"
