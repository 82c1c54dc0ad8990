#include <QTest>

class tst_telasegregado : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_telasegregado)
#include "tst_telasegregado.moc"
