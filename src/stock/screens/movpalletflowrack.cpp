// Mode 0: pallet to flowrack. The flowrack scanned first; the pallet holding
// the product's oldest stock (or the waiting area) is proposed and confirmed.

#include "mascara.h"
#include "movimentacaomodos.h"

using namespace movimentacao;

// The fields are laid out in the order the operator fills them: the flowrack, then labels for the
// proposed pallet and its lot, then confirmations of the pallet, the quantity and the flowrack.
// g.fim() closes the grid before the page is returned.
QWidget *TMovPalletFlowrack::CriarPagina()
{
    f.TbPalletFlowrack = Pagina("TbPalletFlowrack");
    TGrade g(f.TbPalletFlowrack);
    f.edtPFFlowrack = g.edit(QStringLiteral("Flowrack:"), "edtPFFlowrack");
    f.lblPFPallet = g.negrito(QStringLiteral("Buscar no Pallet:"), "lblPFPallet");
    f.lblPFProduto = g.rotulo(QStringLiteral("..."), "lblPFProduto");
    f.lblPFLote = g.rotulo(QStringLiteral("Lote:"), "lblPFLote");
    f.lblPFDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblPFDtVencimento");
    f.lblPFEstoque = g.rotulo(QStringLiteral("Estoque:"), "lblPFEstoque");
    f.edtPFConfirmarPallet = g.edit(QStringLiteral("Confirmar Pallet:"), "edtPFConfirmarPallet");
    f.edtPFQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtPFQtdMovimentada");
    f.edtPFConfirmarFlowrack = g.edit(QStringLiteral("Confirmar Flowrack:"), "edtPFConfirmarFlowrack");
    g.fim();
    return f.TbPalletFlowrack;
}

// Each textChanged clears only the fields below it. An earlier answer edited afterwards can never
// be saved with later answers typed for its old value.
void TMovPalletFlowrack::Ligar()
{
    // A change clears what comes after it.
    QObject::connect(f.edtPFFlowrack, &QLineEdit::textChanged, &f, [this] { LimparDepoisDoFlowrack(); });
    QObject::connect(f.edtPFConfirmarPallet, &QLineEdit::textChanged, &f, [this] {
        f.edtPFQtdMovimentada->clear();
        f.edtPFConfirmarFlowrack->clear();
    });
    QObject::connect(f.edtPFQtdMovimentada, &QLineEdit::textChanged, &f, [this] { f.edtPFConfirmarFlowrack->clear(); });
    f.Sair(f.edtPFFlowrack, [this] { SairFlowrack(); });
    f.Sair(f.edtPFConfirmarPallet, [this] { SairConfirmarPallet(); });
    f.Sair(f.edtPFQtdMovimentada, [this] { f.VerificarQuantidade(f.edtPFQtdMovimentada); });
    f.Sair(f.edtPFConfirmarFlowrack, [this] { SairConfirmarFlowrack(); });
}

// Empties the three later edits and puts each label back to its bare caption. It runs on every
// flowrack edit and from Limpar.
void TMovPalletFlowrack::LimparDepoisDoFlowrack()
{
    f.edtPFConfirmarPallet->clear();
    f.edtPFQtdMovimentada->clear();
    f.edtPFConfirmarFlowrack->clear();
    f.lblPFPallet->setText(QStringLiteral("Buscar no Pallet:"));
    f.lblPFProduto->setText(QStringLiteral("..."));
    f.lblPFLote->setText(QStringLiteral("Lote:"));
    f.lblPFDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
    f.lblPFEstoque->setText(QStringLiteral("Estoque:"));
}

// The explicit call after clear() also covers a flowrack that was already empty, since clear()
// then emits no textChanged and the signal handler would not run.
void TMovPalletFlowrack::Limpar()
{
    f.edtPFFlowrack->clear();
    LimparDepoisDoFlowrack();
    f.edtPFFlowrack->setFocus();
}

void TMovPalletFlowrack::SairFlowrack()
{
    const QString flowrack = Endereco(f.edtPFFlowrack);
    const TDataPacket endereco = f.VerificarEndereco(flowrack, true);
    // The scanned flowrack's cdEndereco becomes the movement's destination, so it is known before
    // any pallet is proposed.
    f.m_cdDestino = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    const TDataPacket produto = f.PesquisarProduto(QStringLiteral("%"), flowrack);
    // With an empty address no origin is fixed. The current row of cdsOrigem, read below for
    // Localizacao, lot and stock, is the pallet proposed to the operator.
    f.CarregarEstoque(QString());
    f.lblPFPallet->setText(QStringLiteral("Buscar no Pallet: ")
                           + ApplyMask(f.cdsOrigem->asString(u"Localizacao"), f.vMascaraPallet));
    f.lblPFProduto->setText(produto.texto(0, u"Produto"));
    f.MostrarOrigem(f.lblPFLote, f.lblPFDtVencimento, f.lblPFEstoque);
}

void TMovPalletFlowrack::SairConfirmarPallet()
{
    f.edtPFConfirmarPallet->setText(Endereco(f.edtPFConfirmarPallet));
    // The confirmation fails whenever nothing was proposed (empty cdsOrigem) or the scan differs
    // from the proposed Localizacao.
    if (f.cdsOrigem->isEmpty() || f.edtPFConfirmarPallet->text() != f.cdsOrigem->asString(u"Localizacao"))
        throw EColetor(MsgConfirmacaoInvalida);
    // m_cdOrigem is set only after a matching confirmation, so it always names the pallet the
    // operator actually scanned.
    f.m_cdOrigem = static_cast<int>(f.cdsOrigem->asInteger(u"cdEndereco"));
}

void TMovPalletFlowrack::SairConfirmarFlowrack()
{
    // Compared as typed.
    if (f.edtPFConfirmarFlowrack->text() != f.edtPFFlowrack->text())
        throw EColetor(MsgConfirmacaoInvalida + QLatin1Char('.'));
    f.ExecutarMovimentacao(TFrmMovimentacaoColetor::mdPalletFlowrack);
}

void TMovPalletFlowrack::Resumir()
{
    // The origin is passed as already normalized by SairConfirmarPallet. The destination is
    // normalized here from the confirmation field.
    f.Resumo(f.edtPFConfirmarPallet->text(), Endereco(f.edtPFConfirmarFlowrack), f.edtPFQtdMovimentada->text(),
             {QStringLiteral("Produto: ") + f.lblPFProduto->text(), f.lblPFLote->text()});
}

// The origin code is read from cdsOrigem's current row. The last argument stays false because this
// mode's destination is always the scanned flowrack.
void TMovPalletFlowrack::Gravar()
{
    // The proposed pallet may be the waiting area.
    f.RegistrarDaOrigem(static_cast<int>(InteiroAtual(f.cdsOrigem, u"cdEndereco")),
                        TextoAtual(f.cdsOrigem, u"Localizacao") == AreaEspera, false);
}
