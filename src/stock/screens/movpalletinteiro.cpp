// Mode 3: whole pallet. Everything at the origin pallet goes to an empty
// pallet in one generated batch. With the mode list disabled the page
// relocates a former pallet instead (movrealocacao.cpp).

#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "usuario.h"
#include "validade.h"

using namespace movimentacao;

QWidget *TMovPalletInteiro::CriarPagina()
{
    f.TbPalletInteiro = Pagina("TbPalletInteiro");
    TGrade g(f.TbPalletInteiro);
    f.edtPIOrigem = g.edit(QStringLiteral("Endereço Origem:"), "edtPIOrigem");
    f.Label2 = g.rotulo(QStringLiteral("Itens a Transferir"), "Label2");
    f.edtPIDestino = g.edit(QStringLiteral("Endereço Destino:"), "edtPIDestino");
    g.fim();
    return f.TbPalletInteiro;
}

// Editing the origin clears the destination and the item count, so a destination chosen for one
// origin is not kept for another.
void TMovPalletInteiro::Ligar()
{
    QObject::connect(f.edtPIOrigem, &QLineEdit::textChanged, &f, [this] {
        f.edtPIDestino->clear();
        f.Label2->clear();
    });
    f.Sair(f.edtPIOrigem, [this] { SairOrigem(); });
    f.Sair(f.edtPIDestino, [this] { f.ConfirmarDestino(f.edtPIDestino, false, TFrmMovimentacaoColetor::mdPalletInteiro); });
}

// Label2 is given its caption back here because the origin's textChanged handler only empties it.
void TMovPalletInteiro::Limpar()
{
    f.edtPIOrigem->clear();
    f.edtPIDestino->clear();
    f.Label2->setText(QStringLiteral("Itens a Transferir"));
    f.edtPIOrigem->setFocus();
}

void TMovPalletInteiro::SairOrigem()
{
    const QString origem = Endereco(f.edtPIOrigem);
    {
        // Writing the normalized origin back would otherwise fire textChanged and wipe the
        // destination and Label2.
        const QSignalBlocker bloqueio(f.edtPIOrigem);
        f.edtPIOrigem->setText(origem);
    }
    // In relocation the origin is a former layout's pallet, checked by TRealocacao instead of the
    // usual address check.
    if (f.Realocacao()) {
        f.m_realocacao->VerificarPallet(origem);
        return;
    }
    // The waiting area is stored lot by lot: it is not moved whole.
    if (origem == AreaEspera)
        throw EManter(TMovimentacaoLote::MsgRetirarEspera);
    f.VerificarEndereco(origem, false);
    f.CarregarEstoque(origem);
}

void TMovPalletInteiro::Resumir()
{
    f.Resumo(f.edtPIOrigem->text(), f.edtPIDestino->text(), QString(), {QStringLiteral("Todos os produtos entre:")});
}

void TMovPalletInteiro::VerificarDestino()
{
    // The destination is cleared and refocused before throwing, so the operator rescans a new
    // destination instead of leaving the occupied one.
    if (TMovimentacaoLote::EnderecoOcupado(f.vlDestino)) {
        f.edtPIDestino->clear();
        f.edtPIDestino->setFocus(Qt::OtherFocusReason);
        throw EColetor(TMovimentacaoLote::MsgDestinoPalletOcupado);
    }
}

QDate TMovPalletInteiro::VencimentoMovido() const
{
    // Everything at the origin goes: its earliest lot decides.
    return TValidade::MenorVencimento(SemPontos(f.vlOrigem));
}

void TMovPalletInteiro::Gravar()
{
    if (f.Realocacao()) {
        f.m_realocacao->Executar(true);
        return;
    }
    // With no logged user the name passed on is empty.
    const QString usuario = f.vgUsuario ? f.vgUsuario->Nome() : QString();
    const QString origem = f.vlOrigem;
    const QString destino = f.vlDestino;
    // ExecutarRoteiro receives both the batch script and a lambda that performs the move. The
    // lambda captures these local copies by reference.
    f.ExecutarRoteiro(TFrmMovimentacaoColetor::mdPalletInteiro, QStringLiteral("MovimentacaoEstoq.Sql"),
                      TMovimentacaoLote::RoteiroPalletInteiro(origem, destino, usuario),
                      [&] { TMovimentacaoLote::MoverPalletInteiro(origem, destino, usuario); });
}
