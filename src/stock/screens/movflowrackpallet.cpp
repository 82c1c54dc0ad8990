// Mode 2: flowrack to pallet (or to the waiting area).

#include "movimentacaomodos.h"

using namespace movimentacao;

// Drives the flowrack-to-pallet page. Leaving the flowrack field checks the address, keeps its
// code in f.m_cdOrigem, and loads the address's product and stock. The quantity is then checked by
// the screen, and leaving the pallet field runs the screen's destination confirmation, which ends
// in Gravar. Editing a field clears the ones after it. A destination equal to AreaEspera shows a
// label and is recorded as a move to the waiting area.
QWidget *TMovFlowrackPallet::CriarPagina()
{
    f.TbFlowrackPallet = Pagina("TbFlowrackPallet");
    TGrade g(f.TbFlowrackPallet);
    f.edtFPFlowrack = g.edit(QStringLiteral("Flowrack:"), "edtFPFlowrack");
    f.lblFPProduto = g.rotulo(QStringLiteral("..."), "lblFPProduto");
    f.lblFPLote = g.rotulo(QStringLiteral("Lote:"), "lblFPLote");
    f.lblFPDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblFPDtVencimento");
    f.lblFPEstoque = g.rotulo(QStringLiteral("Estoque:"), "lblFPEstoque");
    f.edtFPQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtFPQtdMovimentada");
    f.edtFPPallet = g.edit(QStringLiteral("Pallet:"), "edtFPPallet");
    f.LblAreaEspera = g.negrito(QStringLiteral("Área de Espera"), "LblAreaEspera");
    f.LblAreaEspera->setStyleSheet(QStringLiteral("color: navy;"));
    // Hidden until the pallet field holds the waiting-area address.
    f.LblAreaEspera->hide();
    g.fim();
    return f.TbFlowrackPallet;
}

void TMovFlowrackPallet::Ligar()
{
    QObject::connect(f.edtFPFlowrack, &QLineEdit::textChanged, &f, [this] { LimparDepoisDoFlowrack(); });
    // A new quantity empties the pallet field, so the destination must be scanned again after it.
    QObject::connect(f.edtFPQtdMovimentada, &QLineEdit::textChanged, &f, [this] { f.edtFPPallet->clear(); });
    // The label follows the normalised text on every keystroke.
    QObject::connect(f.edtFPPallet, &QLineEdit::textChanged, &f,
                     [this] { f.LblAreaEspera->setVisible(Endereco(f.edtFPPallet) == AreaEspera); });
    f.Sair(f.edtFPFlowrack, [this] { SairFlowrack(); });
    f.Sair(f.edtFPQtdMovimentada, [this] { f.VerificarQuantidade(f.edtFPQtdMovimentada); });
    f.Sair(f.edtFPPallet, [this] { f.ConfirmarDestino(f.edtFPPallet, false, TFrmMovimentacaoColetor::mdFlowrackPallet); });
}

void TMovFlowrackPallet::LimparDepoisDoFlowrack()
{
    f.cdsOrigem->limpar();
    // The product is dropped together with the stock, so nothing of the previous flowrack remains
    // for the later steps.
    f.m_produto = TDataPacket();
    f.lblFPProduto->setText(QStringLiteral("..."));
    f.lblFPLote->setText(QStringLiteral("Lote:"));
    f.lblFPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
    f.lblFPEstoque->setText(QStringLiteral("Estoque:"));
    f.edtFPQtdMovimentada->clear();
    f.edtFPPallet->clear();
}

void TMovFlowrackPallet::Limpar()
{
    f.edtFPFlowrack->clear();
    LimparDepoisDoFlowrack();
    f.LblAreaEspera->hide();
    f.edtFPFlowrack->setFocus();
}

void TMovFlowrackPallet::SairFlowrack()
{
    const QString flowrack = Endereco(f.edtFPFlowrack);
    const TDataPacket endereco = f.VerificarEndereco(flowrack, true);
    f.m_cdOrigem = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    // The product is looked up by address, with a wildcard code.
    const TDataPacket produto = f.PesquisarProduto(QStringLiteral("%"), flowrack);
    f.CarregarEstoque(flowrack);
    f.lblFPProduto->setText(produto.texto(0, u"Produto"));
    f.MostrarOrigem(f.lblFPLote, f.lblFPDtVencimento, f.lblFPEstoque);
}

void TMovFlowrackPallet::Resumir()
{
    f.Resumo(Endereco(f.edtFPFlowrack), f.edtFPPallet->text(), f.edtFPQtdMovimentada->text(),
             {QStringLiteral("Produto: ") + f.lblFPProduto->text(), f.lblFPLote->text()});
}

void TMovFlowrackPallet::VerificarDestino()
{
    f.VerificarOutroLoteNoDestino(f.edtFPPallet);
}

void TMovFlowrackPallet::Gravar()
{
    // The third argument is true when the pallet field's text equals AreaEspera.
    f.RegistrarDaOrigem(f.m_cdOrigem, false, f.edtFPPallet->text() == AreaEspera);
}
