/*
 * Asks for a range of box codes in a modal dialog and returns it. btnOkClick reads both fields,
 * fills a missing end from the other, orders them and checks the size. It stores the result in
 * vgCodigoInicial and vgCodigoFinal, then accepts. InformarCodigosCaixa runs the dialog through
 * TDialogos and copies the range out only on Accepted. The event filter on the final field and
 * AoPressionarTecla decide what Enter and Esc do.
 */
#include "frmcaixacadastrarcodigos.h"
#include "frmcaixacadastrarcoletor.h"

#include "dialogos.h"
#include "erros.h"
#include "helpers.h"
#include "mensagens.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// 18 digits always fit a 64-bit code, so a range end can never overflow.
constexpr int DigitosCodigo = 18;

// A blank field counts as 0.
qint64 lerCodigo(const QLineEdit *campo)
{
    const QString digitos = DigitsOnly(campo->text());
    return digitos.isEmpty() ? 0 : digitos.toLongLong();
}
} // namespace

TfrmCaixaCadastrarCodigos::TfrmCaixaCadastrarCodigos(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmCaixaCadastrarCodigos"));
    setWindowTitle(QStringLiteral("Informar Códigos"));
    // A plain modal window with the system menu only, not a child screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // InformarCodigosCaixa builds the dialog on the stack and reads its range after it closes, so
    // closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(0, 0);
    resize(220, 120);

    edtCodigoInicial = new QLineEdit(this);
    edtCodigoInicial->setObjectName(QStringLiteral("edtCodigoInicial"));
    edtCodigoInicial->setMaxLength(DigitosCodigo);
    edtCodigoFinal = new QLineEdit(this);
    edtCodigoFinal->setObjectName(QStringLiteral("edtCodigoFinal"));
    edtCodigoFinal->setMaxLength(DigitosCodigo);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Código Inicial"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Código Final"), this), 0, 1);
    campos->addWidget(edtCodigoInicial, 1, 0);
    campos->addWidget(edtCodigoFinal, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addStretch(1);
    layout->addLayout(botoes);

    setTabOrder(edtCodigoInicial, edtCodigoFinal);
    setTabOrder(edtCodigoFinal, btnOk);
    setTabOrder(btnOk, btnCancelar);

    FiltrarDigitos(edtCodigoInicial);
    FiltrarDigitos(edtCodigoFinal);

    connect(btnOk, &QPushButton::clicked, this, &TfrmCaixaCadastrarCodigos::btnOkClick);
    // Cancelling leaves vgCodigoInicial and vgCodigoFinal at 0, and the caller sees a rejected
    // result.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Without this filter, eventFilter would never see the final field's focus changes.
    edtCodigoFinal->installEventFilter(this);
    edtCodigoInicial->setFocus();
}

TfrmCaixaCadastrarCodigos::~TfrmCaixaCadastrarCodigos() = default;

bool TfrmCaixaCadastrarCodigos::eventFilter(QObject *objeto, QEvent *evento)
{
    // OK is the default button only while the final field has focus, so Enter in the initial field
    // does not accept the dialog.
    if (objeto == edtCodigoFinal && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        btnOk->setDefault(evento->type() == QEvent::FocusIn);
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

bool TfrmCaixaCadastrarCodigos::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const int k = tecla->key();
    if (k == Qt::Key_Escape) {
        btnCancelar->click();
        return true;
    }
    // Enter in any other field falls through to the base class.
    if (campo == edtCodigoFinal && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        btnOk->click();
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TfrmCaixaCadastrarCodigos::btnOkClick()
{
    qint64 inicial = lerCodigo(edtCodigoInicial);
    qint64 final = lerCodigo(edtCodigoFinal);
    // Worked example: initial blank and final 500 gives 500..500; initial 700 and final 650 is
    // swapped below to 650..700.
    if (inicial == 0 && final != 0)
        inicial = final;
    else if (final == 0 && inicial != 0)
        final = inicial;
    if (final < inicial)
        std::swap(inicial, final);
    // Reached when both fields are blank or hold only zeros.
    if (inicial == 0 && final == 0) {
        edtCodigoInicial->setFocus();
        MostrarErro(QStringLiteral("Informe o intervalo de códigos das Caixas!"));
        return;
    }
    // Both ends count: 1..10000 is 10000 boxes and is accepted, while 1..10001 is refused. With at
    // most 18 digits, the subtraction cannot overflow.
    if (final - inicial + 1 > MaxCaixas) {
        edtCodigoFinal->setFocus();
        MostrarErro(QStringLiteral("Intervalo de códigos grande demais!\rInforme no máximo %1 caixas por vez.")
                        .arg(MilharesCaixa(MaxCaixas)));
        return;
    }
    // The range is stored only after it passes both checks.
    vgCodigoInicial = inicial;
    vgCodigoFinal = final;
    done(QDialog::Accepted);
}

bool InformarCodigosCaixa(QWidget *pai, qint64 &pInicial, qint64 &pFinal)
{
    TfrmCaixaCadastrarCodigos dialogo(pai);
    // Any result other than Accepted, including closing the window, returns false and leaves
    // pInicial and pFinal unchanged.
    if (TDialogos::atual().executar(dialogo) != QDialog::Accepted)
        return false;
    pInicial = dialogo.CodigoInicial();
    pFinal = dialogo.CodigoFinal();
    return true;
}
