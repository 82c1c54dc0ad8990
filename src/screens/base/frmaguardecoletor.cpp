/*
 * Builds the fixed-size wait dialog, an icon beside a bold navy label centred on screen, and makes
 * it ignore close requests so only its owner can remove it.
 */
#include "frmaguardecoletor.h"

#include "utiltela.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

TfrmAguardeColetor::TfrmAguardeColetor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAguardeColetor"));
    setWindowTitle(QStringLiteral("Processando..."));
    setFixedSize(216, 78);

    imgAguarde = new QLabel(this);
    imgAguarde->setObjectName(QStringLiteral("imgAguarde"));
    imgAguarde->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));

    lblAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    QFont fonte = lblAguarde->font();
    fonte.setBold(true);
    fonte.setPointSize(16);
    lblAguarde->setFont(fonte);
    lblAguarde->setStyleSheet(QStringLiteral("color: navy;"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(imgAguarde);
    layout->addWidget(lblAguarde, 1);

    CentralizarNaTela(this);
}

void TfrmAguardeColetor::closeEvent(QCloseEvent *evento)
{
    // Ignoring every close keeps the window up; FecharAguarde removes it by destroying it.
    evento->ignore();
}
