// Mode 4: flowrack to flowrack. All of a product's stock at its picking
// flowrack moves to a new one in one generated batch. With the mode list
// disabled the page relocates a former flowrack instead (movrealocacao.cpp).

#include "mascara.h"
#include "leituraproduto.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "produto.h"
#include "usuario.h"
#include "validade.h"

using namespace movimentacao;

// Drives the flowrack-to-flowrack page in three steps. First the origin flowrack is read. Then the
// product is read, and its whole stock there is summed into f.QtdTotalEstoqueFF. Finally the
// destination is read, and its checks lead to the screen's shared movement step and then to
// Gravar. When f.Realocacao() is true the same fields serve the relocation of a former flowrack,
// each step hands off to f.m_realocacao instead, and the product step does nothing. A text change
// clears the fields that follow it, and the running total is reset with them, except on a product
// edit during relocation.
QWidget *TMovFlowrackFlowrack::CriarPagina()
{
    f.TbFlowracFlowrack = Pagina("TbFlowracFlowrack");
    TGrade g(f.TbFlowracFlowrack);
    // rotulo receives each edit's caption label, so the pair can be registered in f.m_rotulos.
    QLabel *rotulo = nullptr;
    f.edtFFOrigem = g.edit(QStringLiteral("Flowrack Origem:"), "edtFFOrigem");
    f.Label3 = g.rotulo(QString(), "Label3");
    f.edtFFCodProduto = g.edit(QStringLiteral("Cód. Prod./Barra:"), "edtFFCodProduto", &rotulo);
    f.m_rotulos.append({f.edtFFCodProduto, rotulo});
    f.lblFFProduto = g.rotulo(QStringLiteral("..."), "lblFFProduto");
    f.edtFFLote = g.edit(QStringLiteral("Quantidade de lotes:"), "edtFFLote", &rotulo);
    // The lot count and the moved quantity are computed, not typed, so both fields are read-only.
    f.edtFFLote->setReadOnly(true);
    f.m_rotulos.append({f.edtFFLote, rotulo});
    f.edtFFQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtFFQtdMovimentada", &rotulo);
    f.edtFFQtdMovimentada->setReadOnly(true);
    f.m_rotulos.append({f.edtFFQtdMovimentada, rotulo});
    f.edtFFDestino = g.edit(QStringLiteral("Flowrack Destino:"), "edtFFDestino");
    f.Label5 = g.rotulo(QString(), "Label5");
    g.fim();
    return f.TbFlowracFlowrack;
}

void TMovFlowrackFlowrack::Ligar()
{
    QObject::connect(f.edtFFOrigem, &QLineEdit::textChanged, &f, [this] { LimparDepoisDaOrigem(); });
    QObject::connect(f.edtFFCodProduto, &QLineEdit::textChanged, &f, [this] {
        // During relocation, a product edit keeps f.QtdTotalEstoqueFF.
        LimparProduto();
        if (!f.Realocacao())
            f.QtdTotalEstoqueFF = 0;
    });
    f.Sair(f.edtFFOrigem, [this] { SairOrigem(); });
    f.Sair(f.edtFFCodProduto, [this] { SairCodProduto(); });
    f.Sair(f.edtFFDestino, [this] { SairDestino(); });
}

void TMovFlowrackFlowrack::LimparProduto()
{
    f.lblFFProduto->setText(QStringLiteral("..."));
    f.edtFFLote->clear();
    f.edtFFQtdMovimentada->clear();
    f.edtFFDestino->clear();
}

void TMovFlowrackFlowrack::LimparDepoisDaOrigem()
{
    f.edtFFCodProduto->clear();
    f.Label3->clear();
    f.Label5->clear();
    LimparProduto();
    f.QtdTotalEstoqueFF = 0;
}

void TMovFlowrackFlowrack::Limpar()
{
    f.edtFFOrigem->clear();
    LimparDepoisDaOrigem();
    f.edtFFOrigem->setFocus();
}

void TMovFlowrackFlowrack::SairOrigem()
{
    // The normalised address is used for the checks but is not written back into the field.
    const QString origem = Endereco(f.edtFFOrigem);
    if (f.Realocacao()) {
        f.m_realocacao->VerificarFlowrack(origem);
        return;
    }
    f.VerificarEndereco(origem, true);
}

void TMovFlowrackFlowrack::SairCodProduto()
{
    // During relocation the product comes from the former flowrack, so leaving this field checks
    // nothing.
    if (f.Realocacao())
        return;
    const qlonglong codigo =
        f.CodigoLido(LerLeituraProduto(f.edtFFCodProduto->text()), QStringLiteral("Código inválido!"));
    // Rewriting the field with the bare code fires textChanged when the text differs, which clears
    // the product's dependent fields before they are refilled below.
    f.edtFFCodProduto->setText(QString::number(codigo));
    const QString origem = Endereco(f.edtFFOrigem);
    const TDataPacket produto = f.PesquisarProduto(QString::number(codigo), QStringLiteral("%"));
    // Only the product's own picking address may be the origin.
    if (produto.texto(0, u"Localizacao") != origem)
        throw EColetor(QStringLiteral(
            "Endereço inválido!\rO flowrack de origem informado não pertence ao produto selecionado!"));
    // Every reservation at the origin counts, also of lots wholly reserved.
    if (TMovimentacaoLote::ProdutoReservadoNoEndereco(f.CodigoProduto(), origem)) {
        f.QtdTotalEstoqueFF = 0;
        throw EColetor(TMovimentacaoLote::MsgProdutoReservado);
    }
    f.CarregarEstoque(origem);
    f.QtdTotalEstoqueFF = 0;
    // The sum stops at the first lot with any reservation, and the total is zeroed so no partial
    // sum remains. Example: unreserved lots of 12 and 8 give a total of 20 over 2 lots.
    for (f.cdsOrigem->first(); !f.cdsOrigem->eof(); f.cdsOrigem->next()) {
        if (f.cdsOrigem->asInteger(u"QtReservada") != 0) {
            f.QtdTotalEstoqueFF = 0;
            throw EColetor(TMovimentacaoLote::MsgProdutoReservado);
        }
        f.QtdTotalEstoqueFF += static_cast<int>(f.cdsOrigem->asInteger(u"QtdEstoque"));
    }
    // Rewinds the table, which the loop left at eof.
    f.cdsOrigem->first();
    f.lblFFProduto->setText(produto.texto(0, u"Produto"));
    f.edtFFLote->setText(QString::number(f.cdsOrigem->recordCount()));
    f.edtFFQtdMovimentada->setText(QString::number(f.QtdTotalEstoqueFF));
    f.edtFFDestino->setFocus(Qt::OtherFocusReason);
}

void TMovFlowrackFlowrack::SairDestino()
{
    try {
        const QString destino = Endereco(f.edtFFDestino);
        const qint64 produto =
            f.Realocacao() ? f.m_realocacao->VerificarDestinoFlowrack(destino) : f.CodigoProduto();
        f.VerificarEndereco(destino, true);
        // The destination may not be another product's picking address.
        const TDataPacket donos = TProduto::Pesquisar(QString(), QString(), destino);
        for (int i = 0; i < donos.quantidade(); ++i) {
            // A row refuses only when its address matches exactly and it belongs to a different
            // product. Rows for other addresses, or for the product being moved, are skipped.
            if (donos.texto(i, u"nmEndereco") != destino || donos.inteiro(i, u"cdProduto") == produto)
                continue;
            throw EColetor(QStringLiteral("O endereço informado(") + ApplyMask(destino, f.vMascaraPicking)
                           + QStringLiteral(") já está vinculado ao produto!\r\n\r\nCódigo: ")
                           + QString::number(donos.inteiro(i, u"cdProduto")) + QStringLiteral("\r\nProduto: ")
                           + donos.texto(i, u"nmProduto"));
        }
        // The focus moves to the origin before the shared movement runs, ready for the next move.
        f.edtFFOrigem->setFocus(Qt::OtherFocusReason);
        f.ExecutarMovimentacao(TFrmMovimentacaoColetor::mdFlowrackFlowrack);
    } catch (const EFocar &) {
        throw;
    } catch (const EColetor &e) {
        // Both addresses start again.
        f.edtFFDestino->clear();
        throw EFocar(f.edtFFOrigem, e.mensagem(), true);
    }
}

void TMovFlowrackFlowrack::Resumir()
{
    const QString origem = Endereco(f.edtFFOrigem);
    const QString destino = Endereco(f.edtFFDestino);
    const QString quantidade = QString::number(f.QtdTotalEstoqueFF);
    // During relocation the summary has one fixed line; otherwise it shows the product and the lot
    // count.
    if (f.Realocacao())
        f.Resumo(origem, destino, quantidade, {QStringLiteral("Transferencia Entre FlowRack ")});
    else
        f.Resumo(origem, destino, quantidade,
                 {QStringLiteral("Produto: ") + f.lblFFProduto->text(),
                  QStringLiteral("Quantidade de lotes: ") + f.edtFFLote->text()});
}

void TMovFlowrackFlowrack::VerificarDestino()
{
    // Any occupation of the destination refuses the move. The field is emptied and refocused
    // before the throw, so the next scan replaces it.
    if (TMovimentacaoLote::EnderecoOcupado(f.vlDestino)) {
        f.edtFFDestino->clear();
        f.edtFFDestino->setFocus(Qt::OtherFocusReason);
        throw EColetor(TMovimentacaoLote::MsgDestinoPickingOcupado);
    }
}

QDate TMovFlowrackFlowrack::VencimentoMovido() const
{
    // Everything at the origin goes: its earliest lot decides.
    return TValidade::MenorVencimento(SemPontos(f.vlOrigem));
}

void TMovFlowrackFlowrack::Gravar()
{
    // Relocation copies the former flowrack's stock through f.m_realocacao and skips the script
    // below.
    if (f.Realocacao()) {
        f.m_realocacao->Executar(false);
        return;
    }
    // With no logged-in user, the name is empty.
    const QString usuario = f.vgUsuario ? f.vgUsuario->Nome() : QString();
    // The origin and destination come from the screen's confirmed values vlOrigem and vlDestino,
    // not from the edits.
    const QString origem = f.vlOrigem;
    const QString destino = f.vlDestino;
    const qint64 produto = f.CodigoProduto();
    f.ExecutarRoteiro(TFrmMovimentacaoColetor::mdFlowrackFlowrack, QStringLiteral("MovimentacaoEstoq.Sql"),
                      TMovimentacaoLote::RoteiroFlowrack(produto, origem, destino, usuario),
                      [&] { TMovimentacaoLote::MoverFlowrack(produto, origem, destino, usuario); });
}
