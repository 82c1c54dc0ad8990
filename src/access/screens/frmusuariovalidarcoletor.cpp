/*
 * Builds a small fixed-size modal dialog in which another user enters a code and password to
 * authorise an operation. OK parses the code, loads the user, compares the typed password with the
 * stored one and refuses an inactive user. On success the dialog closes as Accepted with the user
 * in tmpUsuario, and ExecutarAutorizacao moves that user out. Unlike the login, there is no module
 * check and no logging. Keys come through the base screen's AoPressionarTecla: Escape cancels and
 * Enter in the password presses OK.
 */
#include "frmusuariovalidarcoletor.h"

#include "dialogos.h"
#include "erros.h"
#include "mensagens.h"
#include "usuario.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUsuarioValidarColetor::TfrmUsuarioValidarColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmUsuarioValidarColetor"));
    setWindowTitle(QStringLiteral("Validar Usuário"));
    // A plain modal window, not a child screen.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The height is fixed at 140, and the width may shrink but never grow past 250.
    setMinimumSize(0, 140);
    setMaximumSize(250, 140);
    resize(250, 140);

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    grade->addWidget(edtCodigo, 1, 0);
    grade->addWidget(btnOK, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0);
    grade->addWidget(edtSenha, 3, 0);
    grade->addWidget(btnCancelar, 3, 1);

    setTabOrder(edtCodigo, edtSenha);
    setTabOrder(edtSenha, btnOK);
    setTabOrder(btnOK, btnCancelar);

    connect(btnOK, &QPushButton::clicked, this, &TfrmUsuarioValidarColetor::btnOKClick);
    // The standard screen never closes on ESC by itself; here ESC is Cancelar.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Only the password is filtered, since it is the only widget whose focus changes which button
    // is the default.
    edtSenha->installEventFilter(this);
    edtCodigo->setFocus();
}

TfrmUsuarioValidarColetor::~TfrmUsuarioValidarColetor() = default;

bool TfrmUsuarioValidarColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // OK is the default button only while the password has the focus.
    if (objeto == edtSenha && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        btnOK->setDefault(evento->type() == QEvent::FocusIn);
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

// Returns true when the key was handled here; every other key goes on to the standard screen's
// handling.
bool TfrmUsuarioValidarColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    if (tecla->key() == Qt::Key_Escape) {
        btnCancelar->click();
        return true;
    }
    if (campo == edtSenha && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        btnOK->click();
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TfrmUsuarioValidarColetor::btnOKClick()
{
    try {
        bool ok = false;
        const int codigo = edtCodigo->text().trimmed().toInt(&ok);
        if (!ok) {
            edtCodigo->clear();
            edtCodigo->setFocus();
            throw EColetor(QStringLiteral("Código inválido!"));
        }
        tmpUsuario = TUsuario::PegarUsuario(codigo);
        // A plain comparison with the password as PegarUsuario stored it. A mismatch clears the
        // field and refocuses it for the next attempt.
        if (tmpUsuario->Senha() != edtSenha->text()) {
            tmpUsuario.reset();
            edtSenha->clear();
            edtSenha->setFocus();
            throw EColetor(QStringLiteral("Senha inválida!"));
        }
        // The status is checked only after the password, so an inactive user who types the wrong
        // password is told "Senha inválida!".
        if (tmpUsuario->Status().Codigo() == TUsuarioStatus::Inativo) {
            tmpUsuario.reset();
            throw EColetor(QStringLiteral("Usuário Inativo!\rVocê está com o seu acesso inativado!"));
        }
        done(QDialog::Accepted);
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
}

// A nullptr means the operator cancelled. A returned user has passed only the password and status
// checks.
std::unique_ptr<TUsuario> ExecutarAutorizacao(QWidget *pai)
{
    TfrmUsuarioValidarColetor dialogo(pai);
    if (TDialogos::atual().executar(dialogo) != QDialog::Accepted)
        return nullptr;
    return std::move(dialogo.tmpUsuario);
}
