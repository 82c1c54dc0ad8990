#include <QTest>

class tst_memtable : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_memtable)
#include "tst_memtable.moc"
