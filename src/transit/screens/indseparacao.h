#pragma once

#include <QWidget>

// A vertical gauge filled from the bottom, red on light blue, that reads
// its position as a percentage of the maximum. Unlike a progress bar it
// keeps a position above the maximum (the fill stops at the top, the text
// goes on: "300%"), so a picker far above the target still sees his rate.
class TIndicadorSeparacao : public QWidget
{
    Q_OBJECT

public:
    explicit TIndicadorSeparacao(QWidget *parent = nullptr);

    int Maximo() const { return m_maximo; }
    void setMaximo(int maximo);
    // The distance between the tick marks.
    int Passo() const { return m_passo; }
    void setPasso(int passo);
    int Posicao() const { return m_posicao; }
    void setPosicao(int posicao);
    // The position over the maximum, "%.0f%%".
    QString Texto() const;

    QSize sizeHint() const override { return {22, 80}; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    int m_maximo = 100;
    int m_passo = 10;
    int m_posicao = 0;
};
