/*
 * Lot search dialog: the constructor sets four criteria and seven result columns. ExecutarPesquisa
 * turns the typed text into the arguments of TEquiptoLoteSeparacao::ListaLoteSeparacao and loads
 * cdsPesquisar with its result.
 */
#include "frmequiptotransitmontarloteseparacaopesqcoletor.h"

#include "equiptoloteseparacao.h"
#include "memtable.h"

#include <QComboBox>
#include <QLineEdit>

TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor::TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor(QWidget *parent)
    : TfrmPadraoPesquisarColetor(parent)
{
    setObjectName(QStringLiteral("FrmEquiptoTransitMontarLoteSeparacaoPesqColetor"));
    setWindowTitle(QStringLiteral("Pesquisar - Lote Separação"));
    DefinirCriterios({QStringLiteral("Código(Id)"), QStringLiteral("Equipamento Transitável"), QStringLiteral("Volume"),
                      QStringLiteral("Caixa")});
    DefinirColunas({{QStringLiteral("IdLoteSeparacao"), QStringLiteral("Lote"), 40},
                    {QStringLiteral("CdEquipto"), QStringLiteral("Equipto"), 50},
                    {QStringLiteral("NmEquipto"), QStringLiteral("Descrição"), 110},
                    {QStringLiteral("Status"), QStringLiteral("Status"), 46},
                    {QStringLiteral("nmUsuario"), QStringLiteral("Usuário"), 110},
                    {QStringLiteral("DtInicio"), QStringLiteral("Início"), 100},
                    {QStringLiteral("QtdeCxa"), QStringLiteral("Qtde.Caixas"), 70}});
}

void TFrmEquiptoTransitMontarLoteSeparacaoPesqColetor::ExecutarPesquisa()
{
    // The chosen criterion takes the typed number; the others stay 0.
    const qint64 valor = edtPesquisar->text().trimmed().toLongLong();
    const int criterio = cbbPesquisar->currentIndex();
    auto se = [&](int c) { return criterio == c ? valor : 0; };
    cdsPesquisar->carregar(TEquiptoLoteSeparacao::ListaLoteSeparacao(static_cast<int>(se(0)), static_cast<int>(se(1)),
                                                                     se(2), se(3)));
}
