/*
 * Builds the maximized login dialog: a code field with a search button beside it, a password
 * field, and OK and Cancelar buttons. An event filter on the code field, the password field and
 * both buttons handles Enter and decides which button is the default. OK parses the code, loads
 * the user through TUsuario::PegarUsuario and checks the password, status and module through
 * ValidarAcesso. Success is logged and accepts the dialog, leaving the user in tmpUsuario for
 * ExecutarLogin to move out. Any EColetor on the way is logged with its reason and shown, and the
 * dialog stays open for another try.
 */
#include "frmlogincoletor.h"

#include "dialogos.h"
#include "erros.h"
#include "frmusuariopesquisarcoletor.h"
#include "helpers.h"
#include "logger.h"
#include "mensagens.h"
#include "memtable.h"
#include "usuario.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoginColetor::TfrmLoginColetor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginColetor"));
    setWindowTitle(QStringLiteral("Login"));
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);
    resize(273, 260);
    setWindowState(Qt::WindowMaximized);

    Image1 = new QLabel(QStringLiteral("Velk WMS"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumHeight(70);
    Image1->setStyleSheet(QStringLiteral("QLabel { background: #0b3d91; color: white; font: bold 22pt; }"));

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    btnPesquisar = new QPushButton(QStringLiteral("..."), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // The search button never takes the focus, so Tab and the Enter handling in eventFilter pass
    // it by; it is reached only by clicking.
    btnPesquisar->setFocusPolicy(Qt::NoFocus);
    btnPesquisar->setAutoDefault(false);
    btnPesquisar->setFixedWidth(28);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // No button becomes the default just by being focused; eventFilter alone decides when OK is
    // the default.
    btnOK->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto *campos = new QGridLayout;
    auto *lblCodigo = new QLabel(QStringLiteral("Código"), this);
    lblCodigo->setBuddy(edtCodigo);
    auto *lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setBuddy(edtSenha);
    // Each label spans both columns; the code field shares row 1 with the narrow search button in
    // column 1.
    campos->addWidget(lblCodigo, 0, 0, 1, 2);
    campos->addWidget(edtCodigo, 1, 0);
    campos->addWidget(btnPesquisar, 1, 1);
    campos->addWidget(lblSenha, 2, 0, 1, 2);
    campos->addWidget(edtSenha, 3, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);

    // Tab goes from code to password to OK to Cancelar; the search button is left out.
    setTabOrder(edtCodigo, edtSenha);
    setTabOrder(edtSenha, btnOK);
    setTabOrder(btnOK, btnCancelar);

    connect(btnOK, &QPushButton::clicked, this, &TfrmLoginColetor::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmLoginColetor::btnPesquisarClick);

    // Keys are seen here before the focused control.
    for (QWidget *w : {static_cast<QWidget *>(edtCodigo), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnCancelar)})
        w->installEventFilter(this);
    edtCodigo->setFocus();
}

TfrmLoginColetor::~TfrmLoginColetor() = default;

// Sees the events of the four widgets the constructor filters. Enter is consumed here by returning
// true, so neither the focused control nor the dialog's own default-button handling acts on it as
// well.
bool TfrmLoginColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        // OK is the default button only while the password has the focus.
        btnOK->setDefault(evento->type() == QEvent::FocusIn && objeto == edtSenha);
    } else if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Fields move on; the password presses OK; a focused button is pressed.
            if (objeto == edtSenha)
                btnOK->click();
            else if (auto *botao = qobject_cast<QPushButton *>(objeto))
                botao->click();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Trims the text and parses it as an int; for example " 42 " gives 42, while an empty or
// non-numeric text clears the field, puts the focus back there and throws. An unknown code makes
// PegarUsuario throw "Usuário não encontrado!".
void TfrmLoginColetor::PegarUsuarioDigitado()
{
    bool ok = false;
    const int codigo = edtCodigo->text().trimmed().toInt(&ok);
    if (!ok) {
        edtCodigo->clear();
        edtCodigo->setFocus();
        throw EColetor(QStringLiteral("Código inválido!"));
    }
    tmpUsuario = TUsuario::PegarUsuario(codigo);
}

void TfrmLoginColetor::btnOKClick()
{
    // senhaRecusada marks a refusal from ValidarAcesso, so the focus can go back to the password.
    // codigoCadastrado stays -1 until a user has been loaded.
    bool senhaRecusada = false;
    int codigoCadastrado = -1;
    try {
        PegarUsuarioDigitado();
        // Taken from the loaded user, not from the typed text, so the log only ever records the
        // code of a user that exists.
        codigoCadastrado = tmpUsuario->Codigo();
        try {
            tmpUsuario->ValidarAcesso(vgCodigoModulo, edtSenha->text());
        } catch (const EColetor &) {
            // Drops the refused user, so tmpUsuario holds a user only after every check has
            // passed.
            tmpUsuario.reset();
            senhaRecusada = true;
            Player(QString());
            // Rethrown so the outer handler logs and shows this refusal like any other.
            throw;
        }
        RegistrarLogClasse("TfrmLoginColetor", QStringLiteral("Login: usuário %1 - %2, módulo %3")
                                                   .arg(QString::number(tmpUsuario->Codigo()), tmpUsuario->Nome(),
                                                        QString::number(vgCodigoModulo)));
        // The success is logged before accept() ends the dialog.
        accept();
    } catch (const EColetor &e) {
        // The reason, and the code only when it names a user: what was typed
        // in the code field may be a password typed in the wrong place.
        const QString motivo = QString(e.mensagem()).replace(QLatin1Char('\r'), QLatin1Char(' '));
        // The '\r' inside two-line messages becomes a space, so each refusal takes a single log
        // line. For example, a wrong password for user 42 logs: Login recusado: código "42": Senha
        // inválida!
        RegistrarLogClasse("TfrmLoginColetor",
                           codigoCadastrado >= 0
                               ? QStringLiteral("Login recusado: código \"%1\": %2").arg(QString::number(codigoCadastrado), motivo)
                               : QStringLiteral("Login recusado: %1").arg(motivo));
        // The operator sees the original message, with its line break intact.
        MostrarErro(e.mensagem());
        // An invalid code has already put the focus back on the code field inside
        // PegarUsuarioDigitado, so only a password refusal moves it here.
        if (senhaRecusada) {
            // The next attempt replaces the refused password.
            edtSenha->setFocus(Qt::OtherFocusReason);
            edtSenha->selectAll();
        }
    }
}

// Runs the user search through the dialog seam. On acceptance it copies the cdUsuario of the
// chosen row into the code field without logging anyone in, so the operator still has to type the
// password.
void TfrmLoginColetor::btnPesquisarClick()
{
    try {
        TfrmUsuarioPesquisarColetor pesquisa(this);
        if (TDialogos::atual().executar(pesquisa) == QDialog::Accepted)
            edtCodigo->setText(pesquisa.cdsPesquisar->asString(u"cdUsuario"));
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
}

// The dialog lives on the stack, so the user is moved out of tmpUsuario before the dialog is
// destroyed. A cancelled login returns nullptr.
std::unique_ptr<TUsuario> ExecutarLogin(int codigoModulo)
{
    TfrmLoginColetor login;
    // This must be set before the dialog runs, because btnOKClick passes it to ValidarAcesso.
    login.vgCodigoModulo = codigoModulo;
    // Tells whoever reads the log (and the package test) that the program
    // came up as far as the login.
    RegistrarLogClasse("TfrmLoginColetor", QStringLiteral("Tela de login aberta."));
    if (TDialogos::atual().executar(login) != QDialog::Accepted)
        return nullptr;
    return std::move(login.tmpUsuario);
}
