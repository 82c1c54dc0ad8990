#include <QTest>

class tst_lote : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_lote)
#include "tst_lote.moc"
