/*
 * Implements the product search dialog. The constructor offers the name and address criteria and
 * adds a calculated Endereco column that shows nmEndereco through the picking mask.
 * ExecutarPesquisa loads cdsPesquisar from TProduto::Pesquisar according to the chosen criterion.
 * ProdutoPesquisado runs the dialog and returns the chosen row's code.
 */
#include "frmprodutopesquisarcoletor.h"

#include "dialogos.h"
#include "helpers.h"
#include "mascara.h"
#include "memtable.h"
#include "produto.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString CriterioNome = QStringLiteral("Nome");
const QString CriterioEndereco = QStringLiteral("Endereço");
} // namespace

TfrmProdutoPesquisarColetor::TfrmProdutoPesquisarColetor(QWidget *parent) : TfrmPadraoPesquisarColetor(parent)
{
    setObjectName(QStringLiteral("frmProdutoPesquisarColetor"));
    setWindowTitle(QStringLiteral("Pesquisar Produto"));
    DefinirCriterios({CriterioNome, CriterioEndereco});
    // The picking address in display form; nmEndereco stays hidden.
    cdsPesquisar->adicionarCampoCalculado(
        {QStringLiteral("Endereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
        [this](const TMemRow &linha) { return QVariant(ApplyMask(linha.asString(u"nmEndereco"), vgMascaraPicking)); });
    DefinirColunas({{QStringLiteral("cdProduto"), QStringLiteral("Código"), 64},
                    {QStringLiteral("nmProduto"), QStringLiteral("Produto"), 200},
                    {QStringLiteral("Endereco"), QStringLiteral("Endereço"), 100},
                    {QStringLiteral("nmFabricante"), QStringLiteral("Fabricante"), 180}});
}

void TfrmProdutoPesquisarColetor::ExecutarPesquisa()
{
    // The calculated Endereco column formats with vgMascaraPicking, so the parameter is read again
    // on every search, before any rows are loaded.
    vgMascaraPicking = PegarParametro(QStringLiteral("endMascaraPicking"));
    const QString texto = edtPesquisar->text();
    if (cbbPesquisar->currentText() == CriterioEndereco) {
        // A display-form address (A.01.02.03) keeps its street: normalise
        // before the model reduces the text to digits.
        cdsPesquisar->carregar(TProduto::Pesquisar(QString(), QString(), NormalizeAddressCode(RemoveSpaces(texto))));
    } else {
        // The name criterion passes the text as the second argument of TProduto::Pesquisar, while
        // the address criterion passes it as the third; the first argument is always empty.
        cdsPesquisar->carregar(TProduto::Pesquisar(QString(), texto, QString()));
    }
}

QString ProdutoPesquisado(QWidget *pai)
{
    TfrmProdutoPesquisarColetor pesquisa(pai);
    // OK on an empty result yields an empty string instead of reading cdProduto from a table with
    // no rows.
    if (TDialogos::atual().executar(pesquisa) == QDialog::Accepted && !pesquisa.cdsPesquisar->isEmpty())
        return pesquisa.cdsPesquisar->asString(u"cdProduto");
    return QString();
}
