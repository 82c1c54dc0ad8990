#include <QTest>

class tst_arquivoconexao : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(tst_arquivoconexao)
#include "tst_arquivoconexao.moc"
