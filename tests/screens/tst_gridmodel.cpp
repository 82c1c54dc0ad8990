#include <QTest>

class tst_gridmodel : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_gridmodel)
#include "tst_gridmodel.moc"
