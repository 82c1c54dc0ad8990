/*
 * Registers the catalogue screens under their menu entry names. Each entry carries a factory that
 * builds its screen only when criar is called.
 */
#include "telascatalogo.h"

#include "frmcaixacadastrarcoletor.h"
#include "frmcaixaretornocoletor.h"
#include "frmmapeamentocdcoletor.h"
#include "frmprodutocadastrarcoletor.h"
#include "frmprodutocadastrareancoletor.h"
#include "frmprodutocadastrarlotecoletor.h"
#include "registrotelas.h"

namespace {
template <class T>
TTelaMenu Tela()
{
    TTelaMenu tela;
    // Each call builds a new screen of type T with no parent, so T must be constructible without
    // arguments.
    tela.criar = [] { return new T; };
    return tela;
}
} // namespace

void RegistrarTelasCatalogo()
{
    RegistrarTelaMenu(QStringLiteral("Cadastrar1"), Tela<TfrmCaixaCadastrarColetor>());
    RegistrarTelaMenu(QStringLiteral("RegistrarRetorno1"), Tela<TfrmCaixaRetornoColetor>());
    RegistrarTelaMenu(QStringLiteral("MnEndMapeamento"), Tela<TFrmMapeamentoCDColetor>());
    RegistrarTelaMenu(QStringLiteral("EANs1"), Tela<TfrmProdutoCadastrarEANColetor>());
    RegistrarTelaMenu(QStringLiteral("Lotes1"), Tela<TfrmProdutoCadastrarLoteColetor>());
    RegistrarTelaMenu(QStringLiteral("Produto2"), Tela<TfrmProdutoCadastrarColetor>());
}
