/*
 * Builds the returns form of the reason screen: with the segregado flag false it lists, records
 * and removes returned quantities, using the return-reason fields, a "Qtd. Lote" column and its
 * own invalid-reason message.
 */
#include "frmentradacadastrarcoletordevolucao.h"

TfrmEntradaCadastrarColetorDevolucao::TfrmEntradaCadastrarColetorDevolucao(QWidget *parent)
    : TfrmEntradaCadastrarColetorMotivo(
          {false, "frmEntradaCadastrarColetorDevolucao", QStringLiteral("Cadastrar Entrada - Devolução"),
           QStringLiteral("dbgDevolvidos"), QStringLiteral("cdDevolucaoMotivo"), QStringLiteral("nmDevolucaoMotivo"),
           QStringLiteral("qtDevolvida"), QStringLiteral("Qtd. Lote"),
           QStringLiteral("Motivo inválido!\rEdite os Motivos de Devolução antes de continuar.")},
          parent)
{
}
