#include <QTest>

class tst_endereco : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_endereco)
#include "tst_endereco.moc"
