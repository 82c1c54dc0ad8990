#include <QTest>

class tst_logger : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_logger)
#include "tst_logger.moc"
