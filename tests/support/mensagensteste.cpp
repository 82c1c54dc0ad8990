/*
 * Stands in for message boxes: every box is recorded, plain notices answer Ok, and questions take
 * the next queued answer.
 */
#include "mensagensteste.h"

#include <QTest>

TResposta TMensagensTeste::mostrar(const QString &titulo, const QString &texto, TIcone icone,
                                   TBotoes botoes)
{
    mostradas.append({titulo, texto, icone, botoes});
    if (botoes == TBotoes::Ok)
        return TResposta::Ok;
    if (respostas.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Pergunta inesperada: ") + texto), __FILE__, __LINE__);
        return TResposta::Nao;
    }
    return respostas.dequeue();
}
