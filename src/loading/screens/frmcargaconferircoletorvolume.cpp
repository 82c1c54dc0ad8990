/*
 * Read-only dialog that shows one volume's products with code, name and attended quantity.
 * Carregar fills the two header fields straight from its arguments, then reloads the in-memory
 * table cdsItens from the volume's item query. The grid model grdItens displays that table in
 * dbgItens. Because the window is built once and refilled on every call, Carregar resets the
 * table's filter, index and position each time.
 */
#include "frmcargaconferircoletorvolume.h"

#include "gridmodel.h"
#include "helperstela.h"
#include "memtable.h"
#include "saidavolume.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TfrmCargaConferirColetorVolume::TfrmCargaConferirColetorVolume(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCargaConferirColetorVolume"));
    setWindowTitle(QStringLiteral("Conferir Carga - Volume"));
    resize(273, 260);

    edtCodigoSaida = new QLineEdit(this);
    edtCodigoSaida->setObjectName(QStringLiteral("edtCodigoSaida"));
    edtCodigoSaida->setReadOnly(true);
    edtNumeroVolume = new QLineEdit(this);
    edtNumeroVolume->setObjectName(QStringLiteral("edtNumeroVolume"));
    edtNumeroVolume->setReadOnly(true);

    cdsItens = new TMemTable(this);
    cdsItens->setObjectName(QStringLiteral("cdsItens"));
    dbgItens = new QTableView(this);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->setVisible(false);
    dbgItens->horizontalHeader()->setStretchLastSection(true);
    grdItens = new TGridModel(cdsItens, this);
    // Only three of the item query's columns are shown; the lot, address, weight and user columns
    // stay in the table unseen.
    grdItens->setColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 55},
                          {QStringLiteral("nmProduto"), QStringLiteral("Produto"), 140},
                          {QStringLiteral("qtAtendida"), QStringLiteral("Qtd."), 40}});
    grdItens->vincular(dbgItens);

    auto *campos = new QGridLayout;
    campos->addWidget(Rotulo(QStringLiteral("Cód. Saída"), edtCodigoSaida, this), 0, 0);
    campos->addWidget(Rotulo(QStringLiteral("Nº Volume"), edtNumeroVolume, this), 0, 1);
    campos->addWidget(edtCodigoSaida, 1, 0);
    campos->addWidget(edtNumeroVolume, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addLayout(campos);
    layout->addWidget(dbgItens, 1);
}

void TfrmCargaConferirColetorVolume::Carregar(qint64 pCodigoSaida, qint64 pCodigoVolume, int pNumeroVolume)
{
    edtCodigoSaida->setText(QString::number(pCodigoSaida));
    edtNumeroVolume->setText(QString::number(pNumeroVolume));
    // ListarItens queries by the volume code alone, so a bare TSaidaVolume with only its code set
    // is enough and the volume row is never read.
    TSaidaVolume volume;
    volume.setCodigo(pCodigoVolume);
    // The previous call's filter is cleared so the new rows are loaded and indexed without it; it
    // is set again after the load.
    cdsItens->setFiltro({});
    cdsItens->carregar(volume.ListarItens());
    cdsItens->setIndexFieldNames(QStringLiteral("nmProduto"));
    // Rows with an attended quantity of 0 or less are hidden. A product with lot lines can appear
    // once per lot, each row with that lot's quantity, because the query prefers the lot quantity
    // over the product line's.
    cdsItens->setFiltro([](const TMemRow &linha) { return linha.asInteger(u"qtAtendida") > 0; });
    cdsItens->first();
}
