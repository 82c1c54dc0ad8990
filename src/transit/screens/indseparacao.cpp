/*
 * Paints a vertical gauge: a light blue background, a red fill from the bottom for the position
 * over the maximum, tick marks at each step and the percentage written along the bar. Each setter
 * stores its value and asks for a repaint; setPosicao skips the repaint when the value is
 * unchanged.
 */
#include "indseparacao.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TIndicadorSeparacao::TIndicadorSeparacao(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IndSeparacao"));
    setMinimumWidth(20);
}

void TIndicadorSeparacao::setMaximo(int maximo)
{
    m_maximo = maximo;
    update();
}

void TIndicadorSeparacao::setPasso(int passo)
{
    m_passo = passo;
    update();
}

void TIndicadorSeparacao::setPosicao(int posicao)
{
    if (posicao == m_posicao)
        return;
    m_posicao = posicao;
    update();
}

QString TIndicadorSeparacao::Texto() const
{
    // A target of 0 leaves nothing to compare with.
    const double pct = m_maximo > 0 ? 100.0 * m_posicao / m_maximo : 0.0;
    return QString::asprintf("%.0f%%", pct);
}

void TIndicadorSeparacao::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shrunk by one pixel so the outline drawn by drawRect stays inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, QColor(0xAF, 0xD2, 0xFF));
    // Clamped: position 300 over maximum 100 fills the bar, while Texto still reads "300%".
    const double fracao = m_maximo > 0 ? std::clamp(double(m_posicao) / m_maximo, 0.0, 1.0) : 0.0;
    const int altura = static_cast<int>(std::lround(fracao * r.height()));
    p.fillRect(QRect(r.left(), r.bottom() - altura + 1, r.width() + 1, altura), Qt::red);
    p.setPen(Qt::darkGray);
    if (m_maximo > 0 && m_passo > 0) {
        // Only ticks strictly below the maximum: maximum 100, step 10 draws nine, at 10 to 90.
        for (int v = m_passo; v < m_maximo; v += m_passo) {
            const int y = r.bottom() - static_cast<int>(std::lround(double(v) / m_maximo * r.height()));
            p.drawLine(r.left(), y, r.left() + r.width() / 4, y);
        }
    }
    p.drawRect(r);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPointSize(std::max(6, f.pointSize() - 2));
    p.setFont(f);
    p.save();
    // Written along the bar: a narrow gauge holds "300%" only sideways.
    p.translate(r.center());
    p.rotate(-90);
    // Width and height are swapped because the painter is turned a quarter turn.
    p.drawText(QRect(-r.height() / 2, -r.width() / 2, r.height(), r.width()), Qt::AlignCenter, Texto());
    p.restore();
}
