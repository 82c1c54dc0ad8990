#include <QTest>

class tst_historico : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_historico)
#include "tst_historico.moc"
