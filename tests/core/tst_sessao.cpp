#include <QTest>

class tst_sessao : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_sessao)
#include "tst_sessao.moc"
