#include <QTest>

class tst_produto : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_produto)
#include "tst_produto.moc"
