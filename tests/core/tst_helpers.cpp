#include <QTest>

class tst_helpers : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_helpers)
#include "tst_helpers.moc"
