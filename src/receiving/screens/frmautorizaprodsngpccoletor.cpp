/*
 * A modal dialog for the authorising user: it takes a code and a password, looks the user up, and
 * accepts only a user whose password matches, who is not inactive, and who has access to
 * FuncaoAutorizar. The accepted user's code is left in CdUsuarioAuth for AutorizarLoteControlado
 * to return. The code field's edits and its exit share one cached m_usuario with Confirmar. Any
 * refusal clears the password and that user, so the next try starts over.
 */
#include "frmautorizaprodsngpccoletor.h"

#include "dialogos.h"
#include "erros.h"
#include "helperstela.h"
#include "mensagens.h"
#include "usuario.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TFrmAutorizaProdSNGPCColetor::TFrmAutorizaProdSNGPCColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmAutorizaProdSNGPCColetor"));
    setWindowTitle(QStringLiteral("Autorização SNGPC"));
    // Shown modally and released by its caller.
    setAttribute(Qt::WA_DeleteOnClose, false);

    pnlTitulo = new QLabel(QStringLiteral("Produtos Controlado SNGPC - Divergência"), this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setFrameShape(QFrame::Panel);
    pnlTitulo->setWordWrap(true);
    QFont negrito = pnlTitulo->font();
    negrito.setBold(true);
    pnlTitulo->setFont(negrito);
    LblObservacao = new QLabel(QStringLiteral("Solicitar ao Farmacêutico/Gestor autorização"), this);
    LblObservacao->setObjectName(QStringLiteral("LblObservacao"));
    LblObservacao->setWordWrap(true);
    QFont italico = LblObservacao->font();
    italico.setItalic(true);
    LblObservacao->setFont(italico);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    LblUsuario = new QLabel(this);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    ImgBtnOk = new QPushButton(QStringLiteral("OK"), this);
    ImgBtnOk->setObjectName(QStringLiteral("ImgBtnOk"));
    ImgBtnOk->setToolTip(QStringLiteral("Acessar"));
    // Enter on a focused button presses it.
    ImgBtnOk->setAutoDefault(true);
    ImgBtnCancelar = new QPushButton(QStringLiteral("Sair"), this);
    ImgBtnCancelar->setObjectName(QStringLiteral("ImgBtnCancelar"));
    ImgBtnCancelar->setToolTip(QStringLiteral("Sair"));
    ImgBtnCancelar->setAutoDefault(true);

    auto *g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    g->addWidget(pnlTitulo, 0, 0, 1, 2);
    g->addWidget(LblObservacao, 1, 0, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Senha"), edtSenha, this), 2, 0);
    g->addWidget(edtSenha, 2, 1);
    g->addWidget(Rotulo(QStringLiteral("Código"), edtCodigo, this), 3, 0);
    g->addWidget(edtCodigo, 3, 1);
    g->addWidget(LblUsuario, 4, 0, 1, 2);
    g->addWidget(ImgBtnOk, 5, 0);
    g->addWidget(ImgBtnCancelar, 5, 1);
    g->setRowStretch(6, 1);
    setTabOrder(edtSenha, edtCodigo);
    setTabOrder(edtCodigo, ImgBtnOk);
    setTabOrder(ImgBtnOk, ImgBtnCancelar);

    // Any key in the code forgets the user read for the previous one.
    connect(edtCodigo, &QLineEdit::textEdited, this, [this] {
        LblUsuario->clear();
        m_usuario.reset();
    });
    // Leaving a filled code field loads the user at once, so the name shows before OK. An empty
    // code is left for Confirmar, which loads or refuses it.
    AoSairDoCampo(edtCodigo, [this] {
        if (!edtCodigo->text().trimmed().isEmpty())
            CarregarUsuario();
    });
    // ImgBtnOkClick rethrows its refusals, so OK goes through ComErro. Cancel throws nothing and
    // is connected bare.
    connect(ImgBtnOk, &QPushButton::clicked, this, [this] { ComErro([this] { ImgBtnOkClick(); }); });
    connect(ImgBtnCancelar, &QPushButton::clicked, this, [this] { ImgBtnCancelarClick(); });

    // The dialog starts with no user shown and CdUsuarioAuth at 0, so a close by any route other
    // than Confirmar reports no one. Focus starts on the password, the first field in tab order.
    LblUsuario->clear();
    CdUsuarioAuth = 0;
    edtSenha->setFocus(Qt::OtherFocusReason);
}

TFrmAutorizaProdSNGPCColetor::~TFrmAutorizaProdSNGPCColetor() = default;

void TFrmAutorizaProdSNGPCColetor::CarregarUsuario()
{
    bool ok = false;
    // toInt with a flag rejects anything non-numeric: "12a" sets ok to false. The field is then
    // emptied and refocused before the throw.
    const int codigo = edtCodigo->text().trimmed().toInt(&ok);
    if (!ok) {
        edtCodigo->clear();
        edtCodigo->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Código inválido!"));
    }
    // The user replaces any earlier one and stays cached until the code is edited or a confirm
    // fails, so Confirmar reuses it.
    m_usuario = TUsuario::PegarUsuario(codigo);
    LblUsuario->setText(m_usuario->Nome());
}

void TFrmAutorizaProdSNGPCColetor::Pressionado(bool sim)
{
    ImgBtnOk->setDown(sim);
}

void TFrmAutorizaProdSNGPCColetor::ImgBtnOkClick()
{
    // Whatever fails, the password and the loaded user are dropped and focus returns to the
    // password, while the code stays. The error is then passed on to be shown.
    try {
        Confirmar();
    } catch (...) {
        edtSenha->clear();
        Pressionado(false);
        m_usuario.reset();
        LblUsuario->clear();
        edtSenha->setFocus(Qt::OtherFocusReason);
        throw;
    }
}

void TFrmAutorizaProdSNGPCColetor::Confirmar()
{
    // Reached when the code was edited and never left, which reset the cache, for example when
    // Enter is pressed from the password field.
    if (!m_usuario)
        CarregarUsuario();
    if (m_usuario->Senha() != edtSenha->text())
        throw EColetor(QStringLiteral("Senha inválida!"));
    // As any other authorisation: an inactive user authorises nothing.
    if (m_usuario->Status().Codigo() == TUsuarioStatus::Inativo)
        throw EColetor(QStringLiteral("Usuário Inativo!\rVocê está com o seu acesso inativado!"));
    if (!TUsuario::ValidarAcessoUserFunction(*m_usuario, FuncaoAutorizar))
        throw EColetor(QStringLiteral("Acesso não permitido!\rVocê não tem permissão de acesso para esta função."));
    // The code is set only after every check passes, just before the dialog closes as accepted.
    CdUsuarioAuth = m_usuario->Codigo();
    done(QDialog::Accepted);
}

void TFrmAutorizaProdSNGPCColetor::ImgBtnCancelarClick()
{
    // Zeroed again so a cancel never reports a user.
    CdUsuarioAuth = 0;
    done(QDialog::Rejected);
}

bool TFrmAutorizaProdSNGPCColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Escape is the same as Sair.
    if (tecla->key() == Qt::Key_Escape) {
        ImgBtnCancelarClick();
        return true;
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter acts only from the password field with both fields filled. Any other key, or Enter
    // elsewhere, goes to the base screen's handling.
    if (enter && campo == edtSenha && !edtSenha->text().isEmpty() && !edtCodigo->text().trimmed().isEmpty()) {
        Pressionado(true);
        // Half a second with the button down, so the operator sees it taken.
        QEventLoop pausa;
        QTimer::singleShot(500, &pausa, &QEventLoop::quit);
        // The local loop keeps painting, so the pressed button is visible; the single-shot timer
        // ends the loop after 500 ms.
        pausa.exec();
        ComErro([this] { ImgBtnOkClick(); });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

int AutorizarLoteControlado(QWidget *pai)
{
    TFrmAutorizaProdSNGPCColetor dialogo(pai);
    const int resultado = TDialogos::atual().executar(dialogo);
    dialogo.hide();
    // The screen that asked goes on with the scan.
    if (pai)
        pai->window()->activateWindow();
    // Only Accepted yields the code that Confirmar stored. Rejected or any other result gives 0.
    return resultado == QDialog::Accepted ? dialogo.CdUsuarioAuth : 0;
}
