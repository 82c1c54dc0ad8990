#include <QTest>

class tst_telasproduto : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_telasproduto)
#include "tst_telasproduto.moc"
