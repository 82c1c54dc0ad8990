#include <QTest>

class tst_telaestoque : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_telaestoque)
#include "tst_telaestoque.moc"
