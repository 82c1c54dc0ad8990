// Mode 1: pallet to pallet. Origin, product, lot and quantity, destination.

#include "helperstela.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "plataforma.h"

using namespace movimentacao;

// The page follows the entry order: origin, product, lot, quantity and destination. Labels show
// the product's picking address, expiry and stock.
QWidget *TMovPalletPallet::CriarPagina()
{
    f.TbPalletPallet = Pagina("TbPalletPallet");
    TGrade g(f.TbPalletPallet);
    f.EdtOrigemMov = g.edit(QStringLiteral("Pallet Origem:"), "EdtOrigemMov");
    f.edtPPCodProduto = g.edit(QStringLiteral("Cód. Prod./Barra:"), "edtPPCodProduto");
    f.lblPPProduto = g.rotulo(QStringLiteral("..."), "lblPPProduto");
    f.lblPPEndereco = g.rotulo(QStringLiteral("Endereço:"), "lblPPEndereco");
    f.edtPPLote = g.edit(QStringLiteral("Lote:"), "edtPPLote");
    Maiusculas(f.edtPPLote);
    f.lblPPDtVencimento = g.rotulo(QStringLiteral("Dt. Venc.:"), "lblPPDtVencimento");
    // The stock label is built outside g.rotulo so its text holds only the number, with the
    // caption as a separate legend. Resets therefore write "0" rather than a caption.
    f.lblPPEstoque = new QLabel(QStringLiteral("0"), f.TbPalletPallet);
    f.lblPPEstoque->setObjectName(QStringLiteral("lblPPEstoque"));
    g.legenda(QStringLiteral("Estoque:"), f.lblPPEstoque);
    f.edtPPQtdMovimentada = g.edit(QStringLiteral("Qtd. Movimentada:"), "edtPPQtdMovimentada");
    f.EdtDestinoMov = g.edit(QStringLiteral("Pallet Destino:"), "EdtDestinoMov");
    g.fim();
    return f.TbPalletPallet;
}

void TMovPalletPallet::Ligar()
{
    // LimparProduto is also called directly because clearing a product code that is already empty
    // emits no textChanged.
    QObject::connect(f.EdtOrigemMov, &QLineEdit::textChanged, &f, [this] {
        f.edtPPCodProduto->clear();
        LimparProduto();
    });
    QObject::connect(f.edtPPCodProduto, &QLineEdit::textChanged, &f, [this] { LimparProduto(); });
    // A new lot resets only what depends on the lot. The product and its loaded rows stay.
    QObject::connect(f.edtPPLote, &QLineEdit::textChanged, &f, [this] {
        f.lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
        f.lblPPEstoque->setText(QStringLiteral("0"));
        f.edtPPQtdMovimentada->clear();
        f.EdtDestinoMov->clear();
    });
    QObject::connect(f.edtPPQtdMovimentada, &QLineEdit::textChanged, &f, [this] { f.EdtDestinoMov->clear(); });
    f.Sair(f.EdtOrigemMov, [this] { SairOrigem(); });
    f.Sair(f.edtPPCodProduto, [this] { SairCodProduto(); });
    f.Sair(f.edtPPLote, [this] { SairLote(); });
    f.Sair(f.edtPPQtdMovimentada, [this] { SairQtdMovimentada(); });
    f.Sair(f.EdtDestinoMov, [this] { f.ConfirmarDestino(f.EdtDestinoMov, false, TFrmMovimentacaoColetor::mdPalletPallet); });
}

void TMovPalletPallet::LimparProduto()
{
    // A changed product forgets the rows read for the previous one, so
    // nothing typed afterwards can move them.
    f.cdsOrigem->limpar();
    f.m_produto = TDataPacket();
    f.lblPPProduto->setText(QStringLiteral("..."));
    f.lblPPEndereco->setText(QStringLiteral("Endereço:"));
    f.edtPPLote->clear();
    f.lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.:"));
    f.lblPPEstoque->setText(QStringLiteral("0"));
    f.edtPPQtdMovimentada->clear();
    f.EdtDestinoMov->clear();
}

void TMovPalletPallet::Limpar()
{
    f.EdtOrigemMov->clear();
    f.edtPPCodProduto->clear();
    LimparProduto();
    f.EdtOrigemMov->setFocus();
}

// The waiting area is refused before anything is written back or looked up.
void TMovPalletPallet::SairOrigem()
{
    const QString origem = Endereco(f.EdtOrigemMov);
    if (origem == AreaEspera)
        throw EManter(TMovimentacaoLote::MsgRetirarEspera);
    // This setText fires textChanged and clears the product fields. That is harmless because the
    // product is always entered after the origin.
    f.EdtOrigemMov->setText(origem);
    const TDataPacket endereco = f.VerificarEndereco(origem, false);
    // The origin's cdEndereco is kept for Gravar.
    f.m_cdOrigem = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
}

void TMovPalletPallet::SairCodProduto()
{
    const qlonglong codigo =
        f.CodigoLido(LerLeituraProduto(f.edtPPCodProduto->text()), QStringLiteral("Código inválido!"));
    // The code must be rewritten before CarregarEstoque. The resulting textChanged runs
    // LimparProduto, which empties cdsOrigem and would discard stock loaded earlier.
    f.edtPPCodProduto->setText(QString::number(codigo));
    const TDataPacket produto = f.PesquisarProduto(QString::number(codigo), QStringLiteral("%"));
    f.CarregarEstoque(f.EdtOrigemMov->text());
    f.lblPPProduto->setText(produto.texto(0, u"Produto"));
    f.lblPPEndereco->setText(QStringLiteral("Endereço: ")
                             + ApplyMask(produto.texto(0, u"Localizacao"), f.vMascaraPicking));
    // The lot in cdsOrigem's current row is proposed. MostrarLote then shows that same row's
    // expiry and stock.
    f.edtPPLote->setText(f.cdsOrigem->asString(u"Lote"));
    MostrarLote();
}

// Both labels read cdsOrigem's current row, so they follow whatever row the last load or locate
// left current.
void TMovPalletPallet::MostrarLote()
{
    f.lblPPDtVencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(f.cdsOrigem->fieldByName(u"DtVencimento")));
    f.lblPPEstoque->setText(QString::number(f.cdsOrigem->asInteger(u"QtdEstoque")));
}

void TMovPalletPallet::SairLote()
{
    f.edtPPLote->setText(RemoveSpaces(f.edtPPLote->text()));
    // Spaces are removed before matching. A successful locate makes the typed lot the current row,
    // and an empty cdsOrigem always fails.
    if (f.cdsOrigem->isEmpty() || !f.cdsOrigem->locate(QStringLiteral("Lote"), f.edtPPLote->text()))
        throw EManter(QStringLiteral("Lote inválido!\rO lote informado não existe no endereço de origem."));
    MostrarLote();
}

void TMovPalletPallet::SairQtdMovimentada()
{
    // No quantity is accepted without a lot, since the stock checked belongs to the lot's row.
    if (f.edtPPLote->text().trimmed().isEmpty())
        throw EFocar(f.edtPPLote, QStringLiteral("Informe o lote!"));
    f.VerificarQuantidade(f.edtPPQtdMovimentada);
}

void TMovPalletPallet::Resumir()
{
    f.Resumo(f.EdtOrigemMov->text(), f.EdtDestinoMov->text(), f.edtPPQtdMovimentada->text(),
             {QStringLiteral("Produto: ") + f.lblPPProduto->text(), QStringLiteral("Lote: ") + f.edtPPLote->text()});
}

void TMovPalletPallet::VerificarDestino()
{
    f.VerificarOutroLoteNoDestino(f.EdtDestinoMov);
}

void TMovPalletPallet::Gravar()
{
    // The origin flag stays false because SairOrigem refuses the waiting area. The destination
    // flag is true only when the typed destination is the waiting area.
    f.RegistrarDaOrigem(f.m_cdOrigem, false, f.EdtDestinoMov->text() == AreaEspera);
}
