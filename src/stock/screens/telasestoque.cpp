/*
 * Registers the stock screens under their menu entries, each with a factory, an instance name and
 * optional hooks. Entries given the same instance name share one screen. antesDeValidar and
 * depoisDeMostrar then choose which face or page it shows. The segregated-stock entry gets only
 * its factory.
 */
#include "telasestoque.h"

#include "frmestoquecoletor.h"
#include "frmmovimentacaocoletor.h"
#include "frmsegregadocoletor.h"
#include "registrotelas.h"

namespace {
TTelaMenu Estoque(void (TFrmEstoqueColetor::*pagina)())
{
    TTelaMenu tela;
    tela.criar = [] { return new TFrmEstoqueColetor; };
    // Both entries share one screen; each shows its own page.
    tela.instancia = QStringLiteral("TFrmEstoqueColetor");
    // Tabs are hidden before validation. After showing, the member function bound per entry opens
    // its page.
    tela.antesDeValidar = [](TfrmPadraoColetor *t) { static_cast<TFrmEstoqueColetor *>(t)->EsconderAbas(); };
    tela.depoisDeMostrar = [pagina](TfrmPadraoColetor *t) { (static_cast<TFrmEstoqueColetor *>(t)->*pagina)(); };
    return tela;
}
// The four movement entries share one screen, each setting it up its way.
TTelaMenu Movimentacao(void (TFrmMovimentacaoColetor::*antes)(), void (TFrmMovimentacaoColetor::*depois)())
{
    TTelaMenu tela;
    tela.criar = [] { return new TFrmMovimentacaoColetor; };
    tela.instancia = QStringLiteral("TFrmMovimentacaoColetor");
    tela.antesDeValidar = [antes](TfrmPadraoColetor *t) { (static_cast<TFrmMovimentacaoColetor *>(t)->*antes)(); };
    // A null depois leaves no after-show hook, as for the plain stock movement entry.
    if (depois)
        tela.depoisDeMostrar = [depois](TfrmPadraoColetor *t) { (static_cast<TFrmMovimentacaoColetor *>(t)->*depois)(); };
    return tela;
}
} // namespace

void RegistrarTelasEstoque()
{
    using M = TFrmMovimentacaoColetor;
    RegistrarTelaMenu(QStringLiteral("MnMovimentacaoEstoque"), Movimentacao(&M::MostrarFaceEstoque, nullptr));
    RegistrarTelaMenu(QStringLiteral("MnMovCrossDocking"),
                      Movimentacao(&M::MostrarFaceCrossDocking, &M::PreencherFaceCrossDocking));
    // Both relocation entries first disable the mode list. Each then starts its own relocation,
    // pallet or flowrack.
    RegistrarTelaMenu(QStringLiteral("MnMudPalletPallet"),
                      Movimentacao(&M::DesabilitarTipoMovimentacao, &M::IniciarMudancaPallet));
    RegistrarTelaMenu(QStringLiteral("MnMudFlowrackFlowrack"),
                      Movimentacao(&M::DesabilitarTipoMovimentacao, &M::IniciarMudancaFlowrack));
    RegistrarTelaMenu(QStringLiteral("MnEstoqConsulta"), Estoque(&TFrmEstoqueColetor::MostrarConsulta));
    RegistrarTelaMenu(QStringLiteral("MnEstoqConf"), Estoque(&TFrmEstoqueColetor::MostrarConferencia));
    TTelaMenu segregado;
    segregado.criar = [] { return new TFrmSegregadoColetor; };
    RegistrarTelaMenu(QStringLiteral("MnMovSegregado"), segregado);
}
