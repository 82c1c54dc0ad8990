// gerar-sons <pasta>: writes the program's sounds into pasta (erro.wav
// beside the executable, the named sounds in sound/). A file already there
// is a site's own choice and is kept.
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kTaxa = 22050;

// A tone or a silence: frequency (0 for silence) and length.
struct TNota
{
    double hz;
    int ms;
};

std::vector<qint16> sintetizar(const std::vector<TNota> &notas)
{
    std::vector<qint16> amostras;
    for (const TNota &n : notas) {
        const int total = kTaxa * n.ms / 1000;
        // 5 ms ramps: no click at either end of a tone.
        const int rampa = std::min(total / 2, kTaxa * 5 / 1000);
        for (int i = 0; i < total; ++i) {
            double v = 0;
            if (n.hz > 0) {
                double envelope = 1.0;
                if (i < rampa)
                    envelope = double(i) / rampa;
                else if (i >= total - rampa)
                    envelope = double(total - 1 - i) / rampa;
                v = 0.6 * envelope * std::sin(2 * std::numbers::pi * n.hz * i / kTaxa);
            }
            amostras.push_back(qint16(std::lround(v * 32767)));
        }
    }
    return amostras;
}

void anexar32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void anexar16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

// 16-bit mono PCM.
QByteArray wav(const std::vector<qint16> &amostras)
{
    const quint32 dados = quint32(amostras.size() * 2);
    QByteArray b;
    b.append("RIFF");
    anexar32(b, 36 + dados);
    b.append("WAVEfmt ");
    anexar32(b, 16);
    anexar16(b, 1);
    anexar16(b, 1);
    anexar32(b, kTaxa);
    anexar32(b, kTaxa * 2);
    anexar16(b, 2);
    anexar16(b, 16);
    b.append("data");
    anexar32(b, dados);
    for (qint16 a : amostras)
        anexar16(b, quint16(a));
    return b;
}

bool gravar(const QString &caminho, const std::vector<TNota> &notas)
{
    if (QFile::exists(caminho))
        return true;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav(sintetizar(notas))) < 0) {
        std::fprintf(stderr, "gerar-sons: %s: %s\n", qPrintable(caminho), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: gerar-sons <pasta>\n");
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    if (!pasta.mkpath(QStringLiteral("sound")))
        return 1;
    // Heard, not seen: each must be told from the others at once.
    bool ok = gravar(pasta.filePath(QStringLiteral("erro.wav")), {{330, 140}, {0, 70}, {330, 140}});
    ok = gravar(pasta.filePath(QStringLiteral("sound/ok.wav")), {{1760, 90}}) && ok;
    ok = gravar(pasta.filePath(QStringLiteral("sound/produtoerrado.wav")), {{880, 120}, {440, 220}}) && ok;
    ok = gravar(pasta.filePath(QStringLiteral("sound/notfound.wav")), {{262, 80}, {0, 50}, {262, 80}, {0, 50}, {262, 80}})
         && ok;
    return ok ? 0 : 1;
}
