/*
 * Dialog that lists the volumes of one outbound order for the load check and tints each row by
 * whether the volume is scanned into a load. Carregar must run first. It stores the order code and
 * fills the in-memory table cdsVolumes, which the grid model shows in dbgVolumes. A double-click
 * moves the table's current record to the clicked row and calls MostrarVolume. MostrarVolume reads
 * that record and refills frmVolume, a single item window that is built once in the constructor
 * and reused on every call.
 */
#include "frmcargaconferircoletorsaida.h"

#include "delegadocores.h"
#include "dialogos.h"
#include "frmcargaconferircoletorvolume.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "memtable.h"
#include "saida.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TfrmCargaConferirColetorSaida::TfrmCargaConferirColetorSaida(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCargaConferirColetorSaida"));
    setWindowTitle(QStringLiteral("Conferir Carga - Saída"));
    resize(273, 260);

    edtCodigoCarga = new QLineEdit(this);
    edtCodigoCarga->setObjectName(QStringLiteral("edtCodigoCarga"));
    edtCodigoCarga->setReadOnly(true);
    edtCodigoSaída = new QLineEdit(this);
    edtCodigoSaída->setObjectName(QStringLiteral("edtCodigoSaída"));
    edtCodigoSaída->setReadOnly(true);

    cdsVolumes = new TMemTable(this);
    cdsVolumes->setObjectName(QStringLiteral("cdsVolumes"));
    dbgVolumes = new QTableView(this);
    dbgVolumes->setObjectName(QStringLiteral("dbgVolumes"));
    dbgVolumes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVolumes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate paints each row with the colours returned by the setCorLinha callback below;
    // without it the per-row tint is not applied.
    dbgVolumes->setItemDelegate(new TDelegadoCores(dbgVolumes));
    dbgVolumes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVolumes->verticalHeader()->setVisible(false);
    dbgVolumes->horizontalHeader()->setStretchLastSection(true);
    grdVolumes = new TGridModel(cdsVolumes, this);
    grdVolumes->setColunas({{QStringLiteral("nrVolume"), QStringLiteral("Nº Vol."), 45},
                            {QStringLiteral("nmCaixaTipo"), QStringLiteral("Tipo de Caixa"), 110},
                            {QStringLiteral("nmEnderecoSetor"), QStringLiteral("Setor"), 80}});
    // The query turns a missing conference row into 0, so any non-zero Conferido paints the row
    // green and 0 paints it white; the text stays black in both cases.
    grdVolumes->setCorLinha([](const TMemRow &linha) {
        TCores cores;
        cores.fundo = linha.asInteger(u"Conferido") != 0 ? QColor(0x35, 0xFF, 0x35) : QColor(Qt::white);
        cores.texto = Qt::black;
        return cores;
    });
    grdVolumes->vincular(dbgVolumes);
    connect(dbgVolumes, &QTableView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (!indice.isValid())
            return;
        // MostrarVolume reads cdVolume and nrVolume from the table's current record, not from the
        // clicked index, so the record must be moved to the row first.
        cdsVolumes->setRecNo(indice.row());
        // MostrarVolume runs inside ComErro rather than being called directly from the signal
        // handler.
        ComErro([this] { MostrarVolume(); });
    });

    frmVolume = new TfrmCargaConferirColetorVolume(this);

    auto *campos = new QGridLayout;
    campos->addWidget(Rotulo(QStringLiteral("Cód. Carga"), edtCodigoCarga, this), 0, 0);
    campos->addWidget(Rotulo(QStringLiteral("Cód. Saída"), edtCodigoSaída, this), 0, 1);
    campos->addWidget(edtCodigoCarga, 1, 0);
    campos->addWidget(edtCodigoSaída, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addLayout(campos);
    layout->addWidget(dbgVolumes, 1);
}

void TfrmCargaConferirColetorSaida::Carregar(qint64 pCodigoSaida)
{
    // PegarSaida throws when the code has no row, which leaves the fields, the table and
    // vgCodigoSaida as the previous call left them.
    const std::unique_ptr<TSaida> saida = TSaida::PegarSaida(pCodigoSaida);
    // Kept so that MostrarVolume can pass the order code to the volume window without reading the
    // order again.
    vgCodigoSaida = saida->Codigo();
    edtCodigoCarga->setText(QString::number(saida->CodigoCarga()));
    edtCodigoSaída->setText(QString::number(saida->Codigo()));
    // The query returns only volumes in status 7 or 8, each with a Conferido column that the row
    // colour reads.
    cdsVolumes->carregar(saida->ListarVolumesConferenciaCarga());
    // Sorting on nrVolume shows the volumes by number, and first() then makes the lowest one the
    // current record.
    cdsVolumes->setIndexFieldNames(QStringLiteral("nrVolume"));
    cdsVolumes->first();
}

void TfrmCargaConferirColetorSaida::MostrarVolume()
{
    // With no volumes there is no current record to read, so no window opens.
    if (cdsVolumes->isEmpty())
        return;
    frmVolume->Carregar(vgCodigoSaida, cdsVolumes->asInteger(u"cdVolume"),
                        static_cast<int>(cdsVolumes->asInteger(u"nrVolume")));
    // The same frmVolume object is shown each time, after Carregar has replaced its previous
    // contents.
    TDialogos::atual().executar(*frmVolume);
}
