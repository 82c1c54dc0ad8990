#include <QTest>

class tst_estoque : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_estoque)
#include "tst_estoque.moc"
