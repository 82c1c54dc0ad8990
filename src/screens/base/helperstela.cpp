#include "helperstela.h"

#include "campoleitura.h"

#include <QStringList>

#include "erros.h"
#include "helpers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void SelecionarTexto(QWidget *campo)
{
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        e->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(campo); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(campo))
        s->selectAll();
}

void EsvaziarCampo(QWidget *campo)
{
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        e->clear();
    else if (auto *c = qobject_cast<QComboBox *>(campo); c && c->isEditable())
        c->clearEditText();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(campo))
        s->clear();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(campo))
        p->clear();
    else if (auto *t = qobject_cast<QTextEdit *>(campo))
        t->clear();
}

namespace {
void marcarCampo(QWidget *campo, bool esvaziar)
{
    if (!campo)
        return;
    if (esvaziar)
        EsvaziarCampo(campo);
    if (campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus)
        campo->setFocus(Qt::OtherFocusReason);
    SelecionarTexto(campo);
}
} // namespace

void RecusarCampo(QWidget *campo, const QString &mensagem, bool esvaziar)
{
    marcarCampo(campo, esvaziar);
    throw ERecusaCampo(mensagem, campo, esvaziar);
}

void MostrarRecusa(const EColetor &erro, QWidget *padrao, bool esvaziar)
{
    QPointer<QWidget> campo = padrao;
    if (const auto *recusa = dynamic_cast<const ERecusaCampo *>(&erro); recusa && recusa->campo()) {
        campo = recusa->campo();
        esvaziar = recusa->esvaziar();
    }
    if (!campo)
        campo = QApplication::focusWidget();
    marcarCampo(campo, esvaziar);
    MostrarFalha(erro);
    // The box took the focus and may have dropped the selection with it.
    marcarCampo(campo, false);
}

qint64 QuantidadeDoCampo(QWidget *campo, const QString &mensagem, const TRegraQuantidade &regra)
{
    QString texto;
    if (auto *e = qobject_cast<QLineEdit *>(campo))
        texto = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(campo))
        texto = c->currentText();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(campo))
        texto = s->text();
    const std::optional<qint64> valor = LerQuantidade(texto, regra);
    if (!valor)
        RecusarCampo(campo, mensagem);
    return *valor;
}

QDate ParseDateFromEdit(QLineEdit *edit, const QString &rotulo)
{
    try {
        return ParseDate(edit->text(), rotulo);
    } catch (const EColetor &e) {
        RecusarCampo(edit, e.mensagem());
    }
}

QDate DataMascarada(const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    int numeros[3];
    for (int i = 0; i < 3; ++i) {
        const QString parte = partes.at(i).trimmed();
        if (parte.isEmpty() || parte.size() > 2)
            return {};
        for (QChar c : parte) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
        numeros[i] = parte.toInt();
    }
    return QDate(2000 + numeros[2], numeros[1], numeros[0]);
}

void Maiusculas(QLineEdit *campo)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        const int cursor = campo->cursorPosition();
        campo->setText(maiusculo);
        campo->setCursorPosition(cursor);
    });
}

QLabel *Rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(campo);
    return rotulo;
}

QLineEdit *CampoNomeado(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    LimitarLeitura(edit);
    if (somenteLeitura) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}
