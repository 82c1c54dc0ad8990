/*
 * Builds a frameless, fixed-size window filled by a centred green CONFERIDO label on a pale yellow
 * background, placed in the middle of the screen.
 */
#include "frmconferidocoletor.h"

#include "utiltela.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmConferidoColetor::TfrmConferidoColetor(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmConferidoColetor"));
    setFixedSize(200, 80);

    pnlConferido = new QLabel(QStringLiteral("CONFERIDO"), this);
    pnlConferido->setObjectName(QStringLiteral("pnlConferido"));
    pnlConferido->setAlignment(Qt::AlignCenter);
    QFont fonte = pnlConferido->font();
    fonte.setBold(true);
    fonte.setPointSize(20);
    pnlConferido->setFont(fonte);
    pnlConferido->setStyleSheet(QStringLiteral("background-color: #ffffe1; color: green;"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlConferido);

    CentralizarNaTela(this);
}
