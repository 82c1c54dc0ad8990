#include "frmerrocoletor.h"

#include "dialogos.h"
#include "helpers.h"
#include "utiltela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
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
    // The scanner types into the memo: its keys are read here.
    edtErro->installEventFilter(this);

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

bool TfrmErroColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && tratarTecla(static_cast<QKeyEvent *>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TfrmErroColetor::keyPressEvent(QKeyEvent *evento)
{
    if (!tratarTecla(evento))
        QDialog::keyPressEvent(evento);
}

bool TfrmErroColetor::tratarTecla(QKeyEvent *evento)
{
    const int k = evento->key();
    if (k == Qt::Key_Escape)
        return false;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Only a scan closes the window; a lone Enter is swallowed.
        if (!m_digitadas.isEmpty()) {
            m_leitura = std::exchange(m_digitadas, {});
            accept();
        }
        return true;
    }
    if (k == Qt::Key_Backspace) {
        if (!m_digitadas.isEmpty())
            m_digitadas.removeLast();
        return true;
    }
    // Printable text, or the scanner's GS1 separator (Ctrl+]).
    const bool separador = k == Qt::Key_BracketRight && (evento->modifiers() & Qt::ControlModifier);
    bool imprimivel = !evento->text().isEmpty();
    for (QChar c : evento->text())
        imprimivel = imprimivel && (c.isPrint() || c.unicode() == 0x1D);
    if (!imprimivel && !separador)
        return false;
    m_digitadas.append({k, evento->modifiers(), evento->text()});
    return true;
}

namespace {
// Types the scan into the field that has the focus, Enter last, as the
// scanner would have. With no focus yet (the window giving the activation
// back), it tries again for a second.
void EntregarLeitura(const QList<TfrmErroColetor::TTecla> &leitura, int tentativa)
{
    QWidget *alvo = QApplication::focusWidget();
    if (!alvo) {
        if (tentativa < 20)
            QTimer::singleShot(50, qApp, [leitura, tentativa] { EntregarLeitura(leitura, tentativa + 1); });
        return;
    }
    const QPointer<QWidget> vivo = alvo;
    auto enviar = [&](const TfrmErroColetor::TTecla &t) {
        if (!vivo || QApplication::focusWidget() != alvo)
            return false;
        QKeyEvent aperta(QEvent::KeyPress, t.tecla, t.modificadores, t.texto);
        QApplication::sendEvent(alvo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, t.tecla, t.modificadores, t.texto);
        QApplication::sendEvent(alvo, &solta);
        return true;
    };
    for (const TfrmErroColetor::TTecla &t : leitura) {
        if (!enviar(t))
            return;
    }
    enviar({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
}
} // namespace

void MostrarErroColetor(const QString &mensagem, QWidget *parent)
{
    QList<TfrmErroColetor::TTecla> leitura;
    {
        TfrmErroColetor erro(parent);
        erro.edtErro->setPlainText(mensagem);
        TDialogos::atual().executar(erro);
        leitura = erro.Leitura();
    }
    if (leitura.isEmpty())
        return;
    // Twice through the event loop: the screen first finishes the scan the
    // window refused (its field emptied and focused again) and hands on the
    // keys it held meanwhile, which were typed before these.
    QMetaObject::invokeMethod(
        qApp, [leitura] { QMetaObject::invokeMethod(qApp, [leitura] { EntregarLeitura(leitura, 0); }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}
