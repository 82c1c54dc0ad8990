#include "mensagenstela.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TResposta TMensagensTela::mostrar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes)
{
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(titulo);
    // Messages mark line breaks with a carriage return.
    QString corpo = texto;
    corpo.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    caixa.setText(corpo);
    switch (icone) {
    case TIcone::Informacao:
        caixa.setIcon(QMessageBox::Information);
        break;
    case TIcone::Aviso:
        caixa.setIcon(QMessageBox::Warning);
        break;
    case TIcone::Erro:
        caixa.setIcon(QMessageBox::Critical);
        break;
    case TIcone::Pergunta:
        caixa.setIcon(QMessageBox::Question);
        break;
    case TIcone::Nenhum:
        break;
    }
    if (botoes == TBotoes::Ok) {
        caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        caixa.exec();
        return TResposta::Ok;
    }
    QPushButton *sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *nao = caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(botoes == TBotoes::SimNaoPadraoSim ? sim : nao);
    caixa.setEscapeButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim ? TResposta::Sim : TResposta::Nao;
}
