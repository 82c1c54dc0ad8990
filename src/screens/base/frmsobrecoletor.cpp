/*
 * Builds the about window in code. A white panel holds a bold title label, a form with the module
 * name, the file version and the database server, and the ownership notice at the bottom. The
 * values are read once, in the constructor, so the window shows them as they were when it opened.
 * As a TfrmPadraoColetor, its only action is closing.
 */
#include "frmsobrecoletor.h"

#include "aplicacao.h"
#include "helpers.h"
#include "usuario.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString servidor()
{
    // Reads the server text and drops a leading "Servidor: " because the form row already carries
    // that caption; for example "Servidor: host1" becomes "host1", and text without the prefix is
    // kept as is.
    try {
        QString texto = TUsuario::ServerBD();
        const QString prefixo = QStringLiteral("Servidor: ");
        if (texto.startsWith(prefixo))
            texto.remove(0, prefixo.size());
        return texto;
    } catch (const std::exception &) {
        // Without a database the window still opens, with the field empty.
        return QString();
    }
}

// Gives the label a bold copy of its default font; used for the three row captions.
QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

TfrmSobreColetor::TfrmSobreColetor(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmSobreColetor"));
    setWindowTitle(QStringLiteral("Sobre"));

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlSobre"));
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    painel->setPalette(branco);

    imgLogo = new QLabel(QStringLiteral("Velk WMS"), painel);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    QFont logo = imgLogo->font();
    logo.setBold(true);
    logo.setPointSize(20);
    imgLogo->setFont(logo);
    imgLogo->setStyleSheet(QStringLiteral("color: #1f3f7f;"));

    lblModulo = new QLabel(NomeAplicacao(), painel);
    lblModulo->setObjectName(QStringLiteral("lblModulo"));
    lblVersao = new QLabel(GetFileVersionText(), painel);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    // Word wrap lets a long server text fit the panel's width instead of widening the window.
    LblServidor = new QLabel(servidor(), painel);
    LblServidor->setObjectName(QStringLiteral("LblServidor"));
    LblServidor->setWordWrap(true);
    lblDireitos = new QLabel(QStringLiteral("© Velk Sistemas. Todos os direitos reservados."), painel);
    lblDireitos->setObjectName(QStringLiteral("lblDireitos"));
    lblDireitos->setWordWrap(true);
    lblDireitos->setAlignment(Qt::AlignCenter);

    auto *dados = new QFormLayout;
    dados->addRow(rotulo(QStringLiteral("Módulo:"), painel), lblModulo);
    dados->addRow(rotulo(QStringLiteral("Versão:"), painel), lblVersao);
    dados->addRow(rotulo(QStringLiteral("Servidor:"), painel), LblServidor);

    auto *conteudo = new QVBoxLayout(painel);
    conteudo->addWidget(imgLogo);
    conteudo->addLayout(dados);
    conteudo->addStretch(1);
    conteudo->addWidget(lblDireitos);

    auto *layout = new QVBoxLayout(this);
    // Zero margins let the white panel fill the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);

    // The screen's single action is closing; the main window reads it through Atalhos.
    DefinirAtalhos({aFechar});
}
