// Mode 5: storage of waiting-area goods. The product scanned, its waiting
// lot chosen (a GS1 label chooses it), the quantity, the destination.

#include "estoque.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "plataforma.h"

#include <QComboBox>

using namespace movimentacao;

QWidget *TMovArmazenagem::CriarPagina()
{
    // The lot table is owned by the screen f. It holds the product's waiting-area lots, which
    // SairCodProduto loads.
    cdsLotes = new TMemTable(&f);
    f.TbArmazenagem = Pagina("TbArmazenagem");
    TGrade g(f.TbArmazenagem);
    auto *lblCodigo = g.rotulo(QStringLiteral("Cód. Produto / Cód. Barras"), "lblCodProduto");
    f.edtCodProduto = new QLineEdit(f.TbArmazenagem);
    f.edtCodProduto->setObjectName(QStringLiteral("edtCodProduto"));
    lblCodigo->setBuddy(f.edtCodProduto);
    g.grade->addWidget(f.edtCodProduto, g.linha++, 0, 1, 2);
    f.lblProduto = g.rotulo(QStringLiteral("..."), "lblProduto");
    f.lblProduto->setWordWrap(true);
    f.lblEndereco = g.rotulo(QStringLiteral("Endereço:"), "lblEndereco");
    f.lblZerado = g.negrito(QString(), "lblZerado");
    f.lblZerado->setStyleSheet(QStringLiteral("color: red;"));
    f.cbbLote = g.campo<QComboBox>(QStringLiteral("Validade | Lote"), "cbbLote");
    f.lblEstoque = new QLabel(QStringLiteral("0"), f.TbArmazenagem);
    f.lblEstoque->setObjectName(QStringLiteral("lblEstoque"));
    f.lblEstoqueCaption = g.legenda(QStringLiteral("Estoque:"), f.lblEstoque);
    f.edtQtdMovimentada = g.edit(QStringLiteral("Qtd. Mov."), "edtQtdMovimentada");
    f.edtLocalizacao = g.edit(QStringLiteral("Localização"), "edtLocalizacao");
    Maiusculas(f.edtLocalizacao);
    g.fim();
    return f.TbArmazenagem;
}

void TMovArmazenagem::Ligar()
{
    // Any change to the product code drops everything read for the previous product: labels, lot
    // list, lot table, stock, quantity and destination.
    QObject::connect(f.edtCodProduto, &QLineEdit::textChanged, &f, [this] {
        f.lblProduto->setText(QStringLiteral("..."));
        f.lblEndereco->setText(QStringLiteral("Endereço:"));
        f.lblZerado->clear();
        // Blocked so that emptying the combo does not call LoteChange.
        const QSignalBlocker bloqueio(f.cbbLote);
        f.cbbLote->clear();
        cdsLotes->limpar();
        f.lblEstoque->setText(QStringLiteral(" "));
        f.edtQtdMovimentada->clear();
        f.edtLocalizacao->clear();
    });
    QObject::connect(f.cbbLote, &QComboBox::currentIndexChanged, &f, [this] { LoteChange(); });
    // The exit checks follow field order: product, then quantity, then destination, and leaving
    // the destination runs the move.
    f.Sair(f.edtCodProduto, [this] { SairCodProduto(); });
    f.Sair(f.edtQtdMovimentada, [this] { SairQtdMovimentada(); });
    f.Sair(f.edtLocalizacao, [this] { SairLocalizacao(); });
}

void TMovArmazenagem::Limpar()
{
    f.edtCodProduto->clear();
    f.lblProduto->setText(QStringLiteral("..."));
    f.lblEndereco->setText(QStringLiteral("Endereço:"));
    f.lblZerado->clear();
    f.cbbLote->clear();
    f.lblEstoque->setText(QStringLiteral("0"));
    f.edtQtdMovimentada->clear();
    f.edtLocalizacao->clear();
    f.edtCodProduto->setFocus();
}

void TMovArmazenagem::SairCodProduto()
{
    const TLeituraProduto leitura = LerLeituraProduto(f.edtCodProduto->text());
    const qlonglong codigo = f.CodigoLido(leitura, QStringLiteral("Código de Produto inválido!"));
    // The field is rewritten with the code read, so what stays on screen is the number and not the
    // raw scan.
    f.edtCodProduto->setText(QString::number(codigo));
    const TDataPacket produto =
        f.PesquisarProduto(QString::number(codigo), QStringLiteral("%"), QStringLiteral("Produto não cadastrado!"));
    // The product found: an EAN scanned is not a product code.
    const qint64 cdProduto = f.CodigoProduto();
    f.lblProduto->setText(produto.texto(0, u"Produto"));
    const QString picking = produto.texto(0, u"Localizacao");
    f.lblEndereco->setText(f.TextoPicking(picking));
    // The picking total may come back null, which is shown as 0.
    const QVariant total = TMovimentacaoLote::TotalPicking(cdProduto, picking);
    f.lblZerado->setText(f.TextoEstoquePicking(EhNulo(total) ? 0 : total.toLongLong()));

    const TDataPacket lotes = TMovimentacaoLote::LotesEspera(cdProduto);
    if (lotes.vazio())
        throw EColetor(QStringLiteral("Produto sem estoque disponível na área de espera!"));
    cdsLotes->carregar(lotes);
    cdsLotes->setIndexFieldNames(QStringLiteral("Lote"));
    {
        const QSignalBlocker bloqueio(f.cbbLote);
        f.cbbLote->clear();
        for (cdsLotes->first(); !cdsLotes->eof(); cdsLotes->next())
            // The lot rides along as the item's data: the text is for the eye.
            f.cbbLote->addItem(Data(cdsLotes->fieldByName(u"DtVencimento")) + QStringLiteral(" | ")
                                   + cdsLotes->asString(u"Lote"),
                               cdsLotes->asString(u"Lote"));
    }
    // A GS1 label selects the item of its own lot, with the given message if it is missing;
    // otherwise the first lot is chosen.
    f.cbbLote->setCurrentIndex(leitura.GS1 ? f.IndiceLoteGS1(f.cbbLote, *leitura.GS1, QStringLiteral(
                                                 "O lote %1 não tem estoque na área de espera para este produto!"))
                                           : 0);
    // Adding the first item under the blocker already made index 0 current without a signal, so
    // setting 0 again emits nothing. This call makes the stock label follow the chosen lot.
    LoteChange();
    // locate also moves the lot table to the label's lot, so the warning reads that lot's due
    // date.
    if (leitura.GS1 && cdsLotes->locate(QStringLiteral("Lote"), leitura.GS1->Lote))
        f.AvisarValidade(*leitura.GS1, cdsLotes->fieldByName(u"DtVencimento"));
    // Nothing to choose: the typed digits belong to the quantity.
    if (f.cbbLote->count() == 1)
        f.edtQtdMovimentada->setFocus(Qt::OtherFocusReason);
}

void TMovArmazenagem::LoteChange()
{
    if (f.cbbLote->currentIndex() < 0 || cdsLotes->isEmpty())
        return;
    // The item's data, not its text, holds the lot.
    const QString lote = f.cbbLote->currentData().toString();
    if (cdsLotes->locate(QStringLiteral("Lote"), lote))
        f.lblEstoque->setText(QString::number(cdsLotes->asInteger(u"Estoque")));
}

void TMovArmazenagem::SairQtdMovimentada()
{
    // What is no number counts as 0, refused as such; a letter is never dropped.
    const qint64 quantidade = QuantidadeDoCampo(f.edtQtdMovimentada, MsgQuantidadeZero, {.vaziaZero = true});
    if (quantidade <= 0)
        throw EColetor(MsgQuantidadeZero);
    // Reads the lot table's current row, which LoteChange placed on the chosen lot.
    const qlonglong estoque = InteiroAtual(cdsLotes, u"Estoque");
    if (quantidade > estoque) {
        QString mensagem = QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade "
                                          "disponível.\r\rPallet: 99.999.999");
        // The stock figure is added only when its label is visible on the page.
        if (f.lblEstoque->isVisibleTo(f.TbArmazenagem))
            mensagem += QStringLiteral("\rQtd. Estoque: ") + QString::number(estoque);
        throw EColetor(mensagem);
    }
}

void TMovArmazenagem::SairLocalizacao()
{
    // The field is rewritten with what Endereco returns for it before the lookup.
    f.edtLocalizacao->setText(Endereco(f.edtLocalizacao));
    const QString destino = f.edtLocalizacao->text();
    // The destination query's text is written to a file only under a debugger.
    if (TPlataforma::atual().sobDepurador())
        f.GravarArquivoComandos(QStringLiteral("MovtoArmazenagem.Txt"),
                                TMovimentacaoLote::TextoDestinoArmazenagem(destino, f.CodigoProduto()));
    const TDataPacket linhas = TMovimentacaoLote::DestinoArmazenagem(destino, f.CodigoProduto());
    f.VerificarLinhasDestino(linhas);
    const QString lote = TextoAtual(cdsLotes, u"Lote");
    // A picking destination must be the product's own picking. A type 2 address is refused when it
    // already holds this product under another lot, while rows of other products or with no lot
    // are skipped.
    if (linhas.texto(0, u"Tipo") == QLatin1String("picking")) {
        if (f.PickingProduto() != linhas.texto(0, u"Localizacao"))
            throw EColetor(MsgPickingDeOutro);
    } else if (linhas.inteiro(0, u"CdEnderecoTipo") == 2) {
        for (int i = 0; i < linhas.quantidade(); ++i) {
            if (linhas.inteiro(i, u"CdProduto") != f.CodigoProduto() || linhas.texto(i, u"Lote").isEmpty())
                continue;
            if (linhas.texto(i, u"Lote") != lote)
                throw EColetor(MsgLoteDiferente);
        }
    }
    // Kept for VerificarDestino and Resumir; the destination code goes to the screen for the save.
    m_destino = linhas;
    f.m_cdDestino = static_cast<int>(linhas.inteiro(0, u"cdEndereco"));
    try {
        f.ExecutarMovimentacao(TFrmMovimentacaoColetor::mdArmazenagem);
    } catch (const EFocar &) {
        throw;
    } catch (const EColetor &e) {
        throw EFocar(f.edtCodProduto, e.mensagem());
    }
}

void TMovArmazenagem::Resumir()
{
    // Its own first line, without the blank one.
    f.vlMensagem = QStringLiteral("Confirmar Movimentação?");
    f.Resumo(QStringLiteral("99.999.999"), f.edtLocalizacao->text(), f.edtQtdMovimentada->text(),
             {QStringLiteral("Produto: ") + f.NomeProduto(), QStringLiteral("Lote: ") + TextoAtual(cdsLotes, u"Lote")});
}

void TMovArmazenagem::VerificarDestino()
{
    const QString lote = TextoAtual(cdsLotes, u"Lote");
    // Here rows of any product count: a non-empty lot on a type 2 row that differs from the chosen
    // lot refuses and sends the focus back to the destination.
    for (int i = 0; i < m_destino.quantidade(); ++i) {
        const QString outro = m_destino.texto(i, u"Lote");
        if (!outro.isEmpty() && outro != lote && m_destino.inteiro(i, u"CdEnderecoTipo") == 2) {
            f.edtLocalizacao->setFocus(Qt::OtherFocusReason);
            throw EColetor(MsgLoteDiferente);
        }
    }
}

QDate TMovArmazenagem::VencimentoMovido() const
{
    // An invalid QDate is returned when no lots are loaded.
    return cdsLotes->isEmpty() ? QDate() : cdsLotes->asDate(u"DtVencimento");
}

void TMovArmazenagem::Gravar()
{
    const TDataPacket espera = TMovimentacaoLote::Endereco(AreaEspera);
    // A missing waiting-area address gives origin code 0.
    const int cdOrigem = espera.vazio() ? 0 : static_cast<int>(espera.inteiro(0, u"cdEndereco"));
    // The move goes from waiting stock to production stock, using the current lot row's cdLote and
    // the confirmed quantity.
    f.RegistrarMovimento(cdOrigem, TEstoqueTipo::Espera, TEstoqueTipo::Producao,
                         static_cast<int>(InteiroAtual(cdsLotes, u"cdLote")), f.QuantidadeConfirmada());
}
