// The sounds the program plays are shipped where it looks for them, and each
// is a sound a player can open.
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

class tst_sons : public QObject
{
    Q_OBJECT

private slots:
    void somNoLugarEValido_data();
    void somNoLugarEValido();
    void sonsDistintos();
};

namespace {

// The build folder is the program's folder and the working folder the
// run script starts it in.
QString caminhoSom(const QString &relativo)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relativo;
}

struct TWav
{
    quint16 formato = 0;
    quint16 canais = 0;
    quint32 taxa = 0;
    quint16 bits = 0;
    quint32 bytesDados = 0;
    QString erro;
};

// Reads the chunks of a RIFF WAVE file as a player does.
TWav lerWav(const QByteArray &b)
{
    TWav w;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        w.erro = QStringLiteral("não é RIFF/WAVE");
        return w;
    }
    if (qFromLittleEndian<quint32>(b.constData() + 4) != quint32(b.size() - 8)) {
        w.erro = QStringLiteral("tamanho RIFF errado");
        return w;
    }
    bool temFmt = false;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 tamanho = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        if (pos + 8 + qsizetype(tamanho) > b.size()) {
            w.erro = QStringLiteral("bloco %1 passa do fim").arg(QString::fromLatin1(id));
            return w;
        }
        const char *d = b.constData() + pos + 8;
        if (id == "fmt " && tamanho >= 16) {
            temFmt = true;
            w.formato = qFromLittleEndian<quint16>(d);
            w.canais = qFromLittleEndian<quint16>(d + 2);
            w.taxa = qFromLittleEndian<quint32>(d + 4);
            w.bits = qFromLittleEndian<quint16>(d + 14);
        } else if (id == "data") {
            if (!temFmt)
                w.erro = QStringLiteral("dados antes do formato");
            w.bytesDados = tamanho;
            return w;
        }
        pos += 8 + tamanho + (tamanho & 1);
    }
    w.erro = QStringLiteral("sem bloco de dados");
    return w;
}

} // namespace

void tst_sons::somNoLugarEValido_data()
{
    QTest::addColumn<QString>("relativo");
    // erro.wav beside the executable; the named sounds below sound/.
    QTest::newRow("erro") << QStringLiteral("erro.wav");
    QTest::newRow("ok") << QStringLiteral("sound/ok.wav");
    QTest::newRow("produtoerrado") << QStringLiteral("sound/produtoerrado.wav");
    QTest::newRow("notfound") << QStringLiteral("sound/notfound.wav");
}

void tst_sons::somNoLugarEValido()
{
    QFETCH(QString, relativo);
    QFile f(caminhoSom(relativo));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const TWav w = lerWav(f.readAll());
    QVERIFY2(w.erro.isEmpty(), qPrintable(w.erro));
    QCOMPARE(w.formato, quint16(1));  // PCM: every player opens it
    QVERIFY(w.canais == 1 || w.canais == 2);
    QVERIFY(w.bits == 8 || w.bits == 16);
    QVERIFY(w.taxa >= 8000 && w.taxa <= 48000);
    // Short enough not to hold up the next scan, long enough to be heard.
    const double ms = 1000.0 * w.bytesDados / (w.taxa * w.canais * (w.bits / 8));
    QVERIFY2(ms >= 50 && ms <= 1000, qPrintable(QString::number(ms)));
}

void tst_sons::sonsDistintos()
{
    QSet<QByteArray> conteudos;
    for (const char *nome : {"erro.wav", "sound/ok.wav", "sound/produtoerrado.wav", "sound/notfound.wav"}) {
        QFile f(caminhoSom(QString::fromUtf8(nome)));
        QVERIFY2(f.open(QIODevice::ReadOnly), nome);
        conteudos.insert(f.readAll());
    }
    QCOMPARE(conteudos.size(), 4);
}

QTEST_MAIN(tst_sons)
#include "tst_sons.moc"
