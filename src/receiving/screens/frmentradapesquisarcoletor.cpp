/*
 * Search screen for receivings. The constructor fills the criteria combo and the result columns.
 * ExecutarPesquisa reads the chosen criterion and the typed text, turns them into exactly one
 * filled filter argument, and loads the query's rows into cdsPesquisar.
 */
#include "frmentradapesquisarcoletor.h"

#include "entrada.h"
#include "memtable.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// These labels fill the criteria combo and are also compared with its current text in
// ExecutarPesquisa, so renaming one changes both at once.
const QString NotaFiscal = QStringLiteral("Nota Fiscal");
const QString DataEntrada = QStringLiteral("Data Entrada");
const QString DataNotaFiscal = QStringLiteral("Dt. Nota Fiscal");
const QString Fornecedor = QStringLiteral("Fornecedor");
const QString CodigoProduto = QStringLiteral("Cód. Produto");
} // namespace

TfrmEntradaPesquisarColetor::TfrmEntradaPesquisarColetor(QWidget *parent) : TfrmPadraoPesquisarColetor(parent)
{
    setObjectName(QStringLiteral("frmEntradaPesquisarColetor"));
    setWindowTitle(QStringLiteral("Pesquisar Entradas"));
    DefinirCriterios({NotaFiscal, DataEntrada, DataNotaFiscal, Fornecedor, CodigoProduto});
    // The invoice date column has no title, as the operators know it.
    DefinirColunas({{QStringLiteral("cdEntrada"), QStringLiteral("Código"), 46},
                    {QStringLiteral("nrNotaFiscal"), QStringLiteral("Nota Fiscal"), 66},
                    {QStringLiteral("dtNotaFiscal"), QStringLiteral(" "), 62, {}, QStringLiteral("dd/mm/yy")},
                    {QStringLiteral("nmFornecedor"), QStringLiteral("Fornecedor"), 160}});
}

void TfrmEntradaPesquisarColetor::ExecutarPesquisa()
{
    const QString criterio = cbbPesquisar->currentText();
    const QString texto = edtPesquisar->text();
    // Returns the typed text only for the chosen criterion and an empty string for every other
    // one. For example, with "Fornecedor" chosen and "abc" typed, only the supplier argument gets
    // "abc".
    auto se = [&](const QString &c) { return criterio == c ? texto : QString(); };
    // Argument positions must follow TEntrada::PesquisarColetor's parameter order. The plain
    // QString() slots are filters this screen never fills.
    cdsPesquisar->carregar(TEntrada::PesquisarColetor(QString(), se(DataEntrada), se(NotaFiscal), se(DataNotaFiscal),
                                                      QString(), se(Fornecedor), QString(), QString(), QString(),
                                                      se(CodigoProduto)));
}
