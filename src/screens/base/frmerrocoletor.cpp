#include "frmerrocoletor.h"

#include "dialogos.h"
#include "helpers.h"
#include "utiltela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmErroColetor::TfrmErroColetor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmErroColetor"));
    setWindowTitle(QStringLiteral("Erro"));
    setFixedSize(229, 242);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::red);
    setPalette(fundo);

    imgErro = new QLabel(this);
    imgErro->setObjectName(QStringLiteral("imgErro"));
    imgErro->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Out of the Tab chain and not the default: a scanner's Enter must not
    // dismiss the window before the operator has read it.
    btnOk->setFocusPolicy(Qt::NoFocus);
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    edtErro = new QPlainTextEdit(this);
    edtErro->setObjectName(QStringLiteral("edtErro"));
    edtErro->setReadOnly(true);
    edtErro->setFrameShape(QFrame::NoFrame);
    QFont fonte = edtErro->font();
    fonte.setBold(true);
    fonte.setPointSize(14);
    edtErro->setFont(fonte);
    QPalette memo = edtErro->palette();
    memo.setColor(QPalette::Base, Qt::red);
    memo.setColor(QPalette::Text, Qt::white);
    edtErro->setPalette(memo);

    auto *topo = new QHBoxLayout;
    topo->addWidget(imgErro);
    topo->addStretch(1);
    topo->addWidget(btnOk, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(edtErro, 1);

    CentralizarNaTela(this);
    PlayErrorSound();
}

void MostrarErroColetor(const QString &mensagem, QWidget *parent)
{
    TfrmErroColetor erro(parent);
    erro.edtErro->setPlainText(mensagem);
    TDialogos::atual().executar(erro);
}
