#pragma once

#include <QList>

class QEvent;
class QKeyEvent;
class QWidget;

// Holds the keys that arrive while a scan is being recorded (the wait
// window, the "Conferido" flash) and hands them, in order, to the scan field
// afterwards: a scan typed meanwhile is neither lost nor joined to the last.
class TRetencaoTeclas
{
public:
    TRetencaoTeclas() = default;
    ~TRetencaoTeclas();
    TRetencaoTeclas(const TRetencaoTeclas &) = delete;
    TRetencaoTeclas &operator=(const TRetencaoTeclas &) = delete;

    void reter() { m_retendo = true; }
    // Stops holding; the held keys are posted to alvo.
    void soltar(QWidget *alvo);
    // Stops holding; held keys stay queued for the next soltar.
    void pausar() { m_retendo = false; }
    bool retendo() const { return m_retendo; }
    // Called first by the screen's event filter: true when the key was held.
    bool filtrar(QEvent *evento);

private:
    bool m_retendo = false;
    QList<QKeyEvent *> m_teclas;
};
