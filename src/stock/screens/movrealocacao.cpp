// The relocation: the stock of a former layout's pallet or flowrack copied
// to its address in the new one. The menu's relocation entries disable the
// mode list and open the whole-pallet or flowrack page, which hand their
// origin, destination and save here.

#include "frmmovimentacaocoletor.h"
#include "mascara.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "usuario.h"

using namespace movimentacao;

void TRealocacao::VerificarPallet(const QString &origem)
{
    // An address with no former-layout record is refused with the pallet message. Type "S" is what
    // VerificarFlowrack requires, so it is rejected here.
    const TDataPacket antigo = TMovimentacaoLote::EnderecoOrigem(origem);
    if (antigo.vazio())
        throw EColetor(MsgPalletAntigo);
    if (antigo.texto(0, u"Tipo") == QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Pallet!"));
    // The accepted record is kept for Executar's caller and for VerificarDestinoFlowrack. Label2
    // shows its TotItem count.
    m_enderecoAntigo = antigo;
    f.Label2->setText(QStringLiteral("Itens a Transferir: ") + QString::number(antigo.inteiro(0, u"TotItem")));
}

void TRealocacao::VerificarFlowrack(const QString &origem)
{
    const TDataPacket antigo = TMovimentacaoLote::EnderecoOrigem(origem);
    if (antigo.vazio())
        throw EColetor(MsgFlowrackAntigo);
    if (antigo.texto(0, u"Tipo") != QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Flowrack!"));
    m_enderecoAntigo = antigo;
    // The product stored at the former flowrack gives its name and its picking address. That
    // address, shown in Label5, becomes the only destination accepted.
    const TDataPacket produto = TMovimentacaoLote::ProdutoOrigem(antigo.inteiro(0, u"Cod_Prod"));
    f.Label3->setText(QStringLiteral("Produto: ") + produto.texto(0, u"Descricao"));
    f.Label5->setText(QStringLiteral("Destino: ") + ApplyMask(produto.texto(0, u"Localizacao"), f.vMascaraPicking));
    // What the relocation will copy.
    f.QtdTotalEstoqueFF = static_cast<int>(antigo.inteiro(0, u"TotQtd"));
}

qint64 TRealocacao::VerificarDestinoFlowrack(const QString &destino)
{
    // The expected address is parsed back from Label5's text after the first colon. With no colon,
    // indexOf gives -1 and the whole text is used.
    QString esperado = f.Label5->text();
    esperado = SemPontos(esperado.mid(esperado.indexOf(QLatin1Char(':')) + 1));
    if (destino != NormalizeAddressCode(esperado)) {
        f.edtFFDestino->clear();
        throw EColetor(QStringLiteral("Endereço inválido!") + esperado + QStringLiteral("\r")
                       + QStringLiteral("O flowrack de destino informado não pertence ao produto selecionado!"));
    }
    // The product code comes from the former flowrack just verified, or 0 when none is held.
    return m_enderecoAntigo.vazio() ? 0 : m_enderecoAntigo.inteiro(0, u"Cod_Prod");
}

void TRealocacao::Executar(bool pallet)
{
    const QString usuario = f.vgUsuario ? f.vgUsuario->Nome() : QString();
    const QString origem = f.vlOrigem;
    const QString destino = f.vlDestino;
    // pallet picks the whole-pallet mode, otherwise the flowrack mode. The script and the lambda
    // receive the same origin, destination and user.
    f.ExecutarRoteiro(pallet ? TFrmMovimentacaoColetor::mdPalletInteiro : TFrmMovimentacaoColetor::mdFlowrackFlowrack,
                      QStringLiteral("MovimentacaoEstoq.Sql"),
                      TMovimentacaoLote::RoteiroRealocar(origem, destino, usuario), [&] {
                          // Nothing copied: the former address was already moved.
                          if (TMovimentacaoLote::Realocar(origem, destino, usuario) == 0)
                              throw EColetor(pallet ? MsgPalletAntigo : MsgFlowrackAntigo);
                      });
}

// Resets the page for the next relocation. Only the flowrack branch resets product, lot and
// quantity, because the whole-pallet page has just origin and destination.
void TRealocacao::Recomecar(bool pallet)
{
    if (pallet) {
        f.edtPIOrigem->clear();
        f.edtPIDestino->clear();
        f.edtPIOrigem->setFocus(Qt::OtherFocusReason);
        return;
    }
    f.edtFFOrigem->clear();
    f.edtFFCodProduto->clear();
    f.lblFFProduto->setText(QStringLiteral("..."));
    f.edtFFLote->clear();
    f.edtFFQtdMovimentada->clear();
    f.edtFFDestino->clear();
    f.edtFFOrigem->setFocus(Qt::OtherFocusReason);
}
