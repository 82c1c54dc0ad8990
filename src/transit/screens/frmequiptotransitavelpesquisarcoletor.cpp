/*
 * Search dialog for carts, offering a code criterion and a name criterion. Its columns match the
 * fields of qryPesquisar. ExecutarPesquisa loads the result of TEquiptoTransit::Lista into
 * cdsPesquisar, and the register form reads CdEquipto from that data.
 */
#include "frmequiptotransitavelpesquisarcoletor.h"

#include "equiptotransit.h"
#include "memtable.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString CriterioCodigo = QStringLiteral("Código");
const QString CriterioNome = QStringLiteral("Nome/Descrição");
} // namespace

TFrmEquiptoTransitavelPesquisarColetor::TFrmEquiptoTransitavelPesquisarColetor(QWidget *parent)
    : TfrmPadraoPesquisarColetor(parent)
{
    setObjectName(QStringLiteral("FrmEquiptoTransitavelPesquisarColetor"));
    setWindowTitle(QStringLiteral("Pesquisar - Equipto Transitável"));
    DefinirCriterios({CriterioCodigo, CriterioNome});
    DefinirColunas({{QStringLiteral("CdEquipto"), QStringLiteral("Código"), 46},
                    {QStringLiteral("NmEquipto"), QStringLiteral("Descrição"), 140},
                    {QStringLiteral("QtdeCxa"), QStringLiteral("Qtde.Caixas"), 70},
                    {QStringLiteral("cdCaixaTipo"), QStringLiteral("Caixa Tipo"), 64},
                    {QStringLiteral("nmCaixaTipo"), QStringLiteral("Tipo de Caixa"), 120},
                    {QStringLiteral("Altura"), QStringLiteral("Altura"), 50},
                    {QStringLiteral("Largura"), QStringLiteral("Largura"), 50},
                    {QStringLiteral("Comprimento"), QStringLiteral("Comprimento"), 74},
                    {QStringLiteral("Volume"), QStringLiteral("Volume"), 60},
                    {QStringLiteral("Capacidade"), QStringLiteral("Capacidade"), 70}});
}

void TFrmEquiptoTransitavelPesquisarColetor::ExecutarPesquisa()
{
    const QString texto = edtPesquisar->text();
    if (cbbPesquisar->currentText() == CriterioNome) {
        // The text is wrapped in wildcards, so "ab" becomes "%ab%", and an empty text gives "%%",
        // which lists every cart.
        cdsPesquisar->carregar(TEquiptoTransit::Lista(0, QLatin1Char('%') + texto + QLatin1Char('%')));
    } else {
        // A text that is not a number lists every cart.
        cdsPesquisar->carregar(TEquiptoTransit::Lista(texto.trimmed().toInt(), QString()));
    }
    // A lone "%" still lists every cart under either criterion, and the box is emptied afterwards.
    if (texto == QLatin1String("%"))
        edtPesquisar->clear();
}
