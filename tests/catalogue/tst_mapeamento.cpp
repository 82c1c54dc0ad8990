#include <QTest>

class tst_mapeamento : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_mapeamento)
#include "tst_mapeamento.moc"
