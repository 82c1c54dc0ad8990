#include <QTest>

class tst_movimentacao : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_movimentacao)
#include "tst_movimentacao.moc"
