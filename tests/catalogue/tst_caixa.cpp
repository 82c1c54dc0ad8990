#include <QTest>

class tst_caixa : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_caixa)
#include "tst_caixa.moc"
