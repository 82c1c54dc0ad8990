/*
 * Sets up the segregated-quantity receiving screen by handing the shared reason-based base its
 * object name and title, grid, reason code and name fields, quantity field and column title, and
 * invalid-reason message.
 */
#include "frmentradacadastrarcoletorsegregado.h"

TfrmEntradaCadastrarColetorSegregado::TfrmEntradaCadastrarColetorSegregado(QWidget *parent)
    : TfrmEntradaCadastrarColetorMotivo(
          {true, "frmEntradaCadastrarColetorSegregado", QStringLiteral("Cadastrar Entrada - Segregado"),
           QStringLiteral("dbgSegregados"), QStringLiteral("cdSegregadoMotivo"), QStringLiteral("nmSegregadoMotivo"),
           QStringLiteral("qtSegregada"), QStringLiteral("Qtd. Seg."),
           QStringLiteral("Motivo inválido!\rEdite os Motivos de Segregação antes de continuar.")},
          parent)
{
}
