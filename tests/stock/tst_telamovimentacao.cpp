#include <QTest>

class tst_telamovimentacao : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_telamovimentacao)
#include "tst_telamovimentacao.moc"
