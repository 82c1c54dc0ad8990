// The cross-docking face: a lot of a product taken from cross-docking to a
// picking or pallet address, in one generated batch.

#include "endereco.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "mensagens.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "plataforma.h"
#include "usuario.h"

#include <QComboBox>
#include <QTabWidget>

using namespace movimentacao;

// Runs the cross-docking withdrawal page. A product is read, its cross-docking lots are loaded
// into cdsCross and the lot combo, then a lot and a quantity are chosen, and scanning the
// destination checks the move and records it. Leaving each field drives the flow: product,
// quantity, destination. SairDestino calls Mover itself, so there is no separate confirmation
// step. Each combo item's data holds the lot name, and every later step finds the lot by locating
// that name in cdsCross, so the combo and the table must be filled together; Limpar resets both,
// and also the storage page's product field.
QWidget *TMovCrossDocking::CriarPagina()
{
    cdsCross = new TMemTable(&f);
    auto *pagina = Pagina("TbRetirarCross");
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(2, 2, 2, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    // Creates a label on the page, optionally set as buddy of the control it captions.
    auto rotulo = [pagina](const QString &texto, QWidget *buddy = nullptr) {
        auto *l = new QLabel(texto, pagina);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto edit = [pagina](const char *nome) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QLatin1String(nome));
        return e;
    };

    // The origin is fixed text and disabled, since this page only withdraws from cross-docking.
    f.Edit1 = edit("Edit1");
    f.Edit1->setText(QStringLiteral("CrossDocking"));
    f.Edit1->setEnabled(false);
    f.EdtCdProdRetCross = edit("EdtCdProdRetCross");
    f.LblProdRetCross = rotulo(QStringLiteral("..."));
    f.LblProdRetCross->setObjectName(QStringLiteral("LblProdRetCross"));
    f.LblProdRetCross->setWordWrap(true);
    f.LblEndProdRetCross = rotulo(QStringLiteral("Endereço:"));
    f.LblEndProdRetCross->setObjectName(QStringLiteral("LblEndProdRetCross"));
    f.LblEstPickRetCross = rotulo(QString());
    f.LblEstPickRetCross->setObjectName(QStringLiteral("LblEstPickRetCross"));
    QFont negrito = f.LblEstPickRetCross->font();
    negrito.setBold(true);
    f.LblEstPickRetCross->setFont(negrito);
    f.LblEstPickRetCross->setStyleSheet(QStringLiteral("color: red;"));
    f.CbLoteRetCross = new QComboBox(pagina);
    f.CbLoteRetCross->setObjectName(QStringLiteral("CbLoteRetCross"));
    f.EdtEstLoteRetCross = edit("EdtEstLoteRetCross");
    f.EdtEstLoteRetCross->setEnabled(false);
    f.EdtQtMovRetCross = edit("EdtQtMovRetCross");
    f.EdtDestinoCross = edit("EdtDestinoCross");
    Maiusculas(f.EdtDestinoCross);
    f.EdtQtLoteRetCros = edit("EdtQtLoteRetCros");
    f.EdtQtLoteRetCros->setEnabled(false);

    // l is the running grid row. l++ moves to the next row after a widget that ends its row, so
    // widgets placed with plain l share a row with the next one.
    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Origem"), f.Edit1), l, 0);
    g->addWidget(f.Edit1, l++, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Cód. Produto / Cód. Barras"), f.EdtCdProdRetCross), l++, 0, 1, 4);
    g->addWidget(f.EdtCdProdRetCross, l++, 0, 1, 4);
    g->addWidget(f.LblProdRetCross, l++, 0, 1, 4);
    g->addWidget(f.LblEndProdRetCross, l, 0, 1, 3);
    g->addWidget(f.LblEstPickRetCross, l++, 3);
    g->addWidget(rotulo(QStringLiteral("Validade | Lote"), f.CbLoteRetCross), l++, 0, 1, 4);
    g->addWidget(f.CbLoteRetCross, l++, 0, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Estoque Prod"), f.EdtEstLoteRetCross), l, 0);
    g->addWidget(f.EdtEstLoteRetCross, l, 1);
    g->addWidget(rotulo(QStringLiteral("Qtd.Lote Disp"), f.EdtQtLoteRetCros), l, 2);
    g->addWidget(f.EdtQtLoteRetCros, l++, 3);
    g->addWidget(rotulo(QStringLiteral("Qtd. Mov."), f.EdtQtMovRetCross), l, 0);
    g->addWidget(f.EdtQtMovRetCross, l++, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Destino"), f.EdtDestinoCross), l, 0);
    g->addWidget(f.EdtDestinoCross, l++, 1, 1, 3);
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Tab order as the form's: the disabled edits are skipped anyway.
    QWidget::setTabOrder(f.Edit1, f.EdtCdProdRetCross);
    QWidget::setTabOrder(f.EdtCdProdRetCross, f.CbLoteRetCross);
    QWidget::setTabOrder(f.CbLoteRetCross, f.EdtEstLoteRetCross);
    QWidget::setTabOrder(f.EdtEstLoteRetCross, f.EdtQtMovRetCross);
    QWidget::setTabOrder(f.EdtQtMovRetCross, f.EdtDestinoCross);
    QWidget::setTabOrder(f.EdtDestinoCross, f.EdtQtLoteRetCros);
    return pagina;
}

void TMovCrossDocking::Ligar()
{
    // Changing the lot refreshes the available-quantity field.
    QObject::connect(f.CbLoteRetCross, &QComboBox::currentIndexChanged, &f, [this] { LoteChange(); });
    // Any tab change clears this page, so nothing read here survives a switch of mode.
    QObject::connect(f.PageControl1, &QTabWidget::currentChanged, &f, [this] { Limpar(); });
    f.Sair(f.EdtCdProdRetCross, [this] { SairCodProduto(); });
    f.Sair(f.EdtQtMovRetCross, [this] { SairQtdMovimentada(); });
    f.Sair(f.EdtDestinoCross, [this] { SairDestino(); });
}

void TMovCrossDocking::Limpar()
{
    f.EdtCdProdRetCross->clear();
    f.edtCodProduto->clear();
    f.LblProdRetCross->setText(QStringLiteral("..."));
    f.LblEndProdRetCross->setText(QStringLiteral("Endereço:"));
    f.LblEstPickRetCross->clear();
    {
        // Signals are blocked while the combo empties, so clearing it does not fire LoteChange.
        const QSignalBlocker bloqueio(f.CbLoteRetCross);
        f.CbLoteRetCross->clear();
    }
    cdsCross->limpar();
    f.EdtEstLoteRetCross->clear();
    f.EdtQtLoteRetCros->clear();
    f.EdtQtMovRetCross->clear();
    f.EdtDestinoCross->clear();
}

void TMovCrossDocking::SairCodProduto()
{
    // The scan may carry GS1 data (leitura.GS1), used below to pick the lot. The code itself comes
    // from CodigoLido, which is given the message for an unreadable code.
    const TLeituraProduto leitura = LerLeituraProduto(f.EdtCdProdRetCross->text());
    const qlonglong codigo = f.CodigoLido(leitura, QStringLiteral("Código de Produto inválido!"));
    // The storage page's product field marks that a product was read.
    f.edtCodProduto->setText(QString::number(codigo));
    const TDataPacket produto =
        f.PesquisarProduto(QString::number(codigo), QStringLiteral("%"), QStringLiteral("Produto não cadastrado!"));
    f.LblProdRetCross->setText(produto.texto(0, u"Produto"));
    f.LblEndProdRetCross->setText(f.TextoPicking(produto.texto(0, u"Localizacao")));
    const TDataPacket lotes = TMovimentacaoLote::EstoqueCrossDocking(f.CodigoProduto());
    cdsCross->carregar(lotes);
    // The picking stock is read from the first lot row, so with no lots it shows 0.
    f.LblEstPickRetCross->setText(f.TextoEstoquePicking(lotes.vazio() ? 0 : lotes.inteiro(0, u"EstPick")));
    // soma totals QtLote over every listed lot. Example: lots of 40 and 25 show 65 as the
    // product's cross-docking stock.
    qlonglong soma = 0;
    {
        const QSignalBlocker bloqueio(f.CbLoteRetCross);
        f.CbLoteRetCross->clear();
        for (int i = 0; i < lotes.quantidade(); ++i) {
            // Each item shows "expiry | lot" but stores the bare lot name as its data, which
            // LoteChange, Mover and VencimentoMovido look up.
            f.CbLoteRetCross->addItem(Data(lotes.valor(i, u"DtVencimento")) + QStringLiteral(" | ")
                                          + lotes.texto(i, u"NmLote"),
                                      lotes.texto(i, u"NmLote"));
            soma += lotes.inteiro(i, u"QtLote");
        }
    }
    f.EdtEstLoteRetCross->setText(QString::number(soma));
    // The lot quantity is emptied here and filled again only by LoteChange. With no lots it stays
    // empty, and SairQtdMovimentada then treats the available quantity as 0.
    f.EdtQtLoteRetCros->clear();
    if (leitura.GS1) {
        int indice = -1;
        try {
            indice = f.IndiceLoteGS1(f.CbLoteRetCross, *leitura.GS1,
                                     QStringLiteral("O lote %1 não tem estoque em cross docking para este produto!"));
        } catch (const EColetor &) {
            // The whole scan is refused: nothing of this product stays shown.
            Limpar();
            throw;
        }
        // With GS1 data the scanned lot is selected; the other branch takes the first listed lot.
        f.CbLoteRetCross->setCurrentIndex(indice);
        LoteChange();
        // The expiry warning compares the scan with the stored expiry of the located lot; if the
        // lot is not found, no warning is given.
        if (cdsCross->locate(QStringLiteral("NmLote"), leitura.GS1->Lote))
            f.AvisarValidade(*leitura.GS1, cdsCross->fieldByName(u"DtVencimento"));
    } else if (f.CbLoteRetCross->count() > 0) {
        // Adding the first item under the signal blocker already made index 0 current without a
        // signal. setCurrentIndex(0) therefore emits nothing, so LoteChange must be called
        // directly.
        f.CbLoteRetCross->setCurrentIndex(0);
        LoteChange();
    }
}

void TMovCrossDocking::LoteChange()
{
    // Index -1 means the combo is empty, as after Limpar.
    if (f.CbLoteRetCross->currentIndex() < 0)
        return;
    const QString lote = f.CbLoteRetCross->currentData().toString();
    // locate moves cdsCross's current row to the lot. If the lot is missing, the field gets a
    // fixed text that toInt cannot parse, so the quantity check treats the available quantity as
    // 0.
    if (cdsCross->locate(QStringLiteral("NmLote"), lote))
        f.EdtQtLoteRetCros->setText(QString::number(cdsCross->asInteger(u"QtLote")));
    else
        f.EdtQtLoteRetCros->setText(QStringLiteral("NAUM"));
}

void TMovCrossDocking::SairQtdMovimentada()
{
    // An empty field counts as zero (vaziaZero), so it is also refused by the check below.
    const qint64 quantidade = QuantidadeDoCampo(f.EdtQtMovRetCross, MsgQuantidadeZero, {.vaziaZero = true});
    if (quantidade <= 0)
        throw EColetor(MsgQuantidadeZero);
    bool ok = false;
    // The limit is the lot field's text. When that text is empty or not a number, the limit is 0
    // and any positive quantity is refused. Example: with 30 available, 31 is refused and 30
    // passes.
    const int disponivel = f.EdtQtLoteRetCros->text().trimmed().toInt(&ok);
    if (quantidade > (ok ? disponivel : 0))
        throw EColetor(TMovimentacaoLote::MsgCrossIndisponivel);
}

void TMovCrossDocking::SairDestino()
{
    // The field is rewritten in its stored form, so the summary and Mover read the normalised
    // address.
    f.EdtDestinoCross->setText(Endereco(f.EdtDestinoCross));
    const QString destino = f.EdtDestinoCross->text();
    // Only under a debugger, the generated destination query text is also written to a file.
    if (TPlataforma::atual().sobDepurador())
        f.GravarArquivoComandos(QStringLiteral("MovtoCrossDocking.Sql"),
                                TMovimentacaoLote::TextoDestinoCrossDocking(destino, f.CodigoProduto()));
    const TDataPacket linhas = TMovimentacaoLote::DestinoCrossDocking(destino, f.CodigoProduto());
    f.VerificarLinhasDestino(linhas);
    const QString lote = f.CbLoteRetCross->currentData().toString();
    // The type is read from the first row only. For type 1, that row's product must be this
    // product. For type 2, every row that names a lot must name the chosen lot, and rows with no
    // lot name pass. Example: rows "A" and "" pass for lot "A", while a row "B" refuses. Any other
    // type is not checked here.
    const qlonglong tipo = linhas.inteiro(0, u"cdEnderecoTipo");
    if (tipo == 1) {
        if (linhas.inteiro(0, u"cdProduto") != f.CodigoProduto())
            throw EColetor(MsgPickingDeOutro);
    } else if (tipo == 2) {
        for (int i = 0; i < linhas.quantidade(); ++i) {
            const QString outro = linhas.texto(i, u"nmLote");
            if (!outro.isEmpty() && outro != lote)
                throw EColetor(MsgLoteDiferente);
        }
    }
    m_destino = linhas;
    // A failure in the move is rethrown as EFocar on the product field, so the next scan starts
    // again from the product.
    try {
        Mover();
    } catch (const EColetor &e) {
        throw EFocar(f.EdtCdProdRetCross, e.mensagem());
    }
}

void TMovCrossDocking::Resumir()
{
    // The origin in the summary is the fixed text "CrossDocking"; the extra lines are the product
    // and the bare lot name.
    f.Resumo(QStringLiteral("CrossDocking"), TEndereco::FormatarEndereco(f.EdtDestinoCross->text(), QString()),
             f.EdtQtMovRetCross->text(),
             {QStringLiteral("Produto: ") + f.LblProdRetCross->text(), f.CbLoteRetCross->currentData().toString()});
}

QDate TMovCrossDocking::VencimentoMovido() const
{
    // Returns a null date when the selected lot is not in cdsCross, for example with an empty
    // combo.
    return cdsCross->locate(QStringLiteral("NmLote"), f.CbLoteRetCross->currentData().toString())
               ? cdsCross->asDate(u"DtVencimento")
               : QDate();
}

void TMovCrossDocking::Mover()
{
    // Checked, never asked: the scan of the destination is the confirmation.
    if (!f.ValidarMovimentacao(TFrmMovimentacaoColetor::mdCrossDocking))
        return;
    const QString lote = f.CbLoteRetCross->currentData().toString();
    // The lot is located again before CdLote is read, because cdsCross's current row may have
    // moved since LoteChange.
    if (!cdsCross->locate(QStringLiteral("NmLote"), lote))
        throw EColetor(TMovimentacaoLote::MsgCrossIndisponivel);
    const int cdLote = static_cast<int>(cdsCross->asInteger(u"CdLote"));
    const int quantidade = f.QuantidadeConfirmada();
    const QString destino = f.EdtDestinoCross->text();
    // With no logged-in user, the move is recorded with user code 0.
    const int usuario = f.vgUsuario ? f.vgUsuario->Codigo() : 0;
    // ExecutarRoteiro receives both the generated script text and a callable that performs the
    // same move; which of the two runs is up to ExecutarRoteiro.
    f.ExecutarRoteiro(TFrmMovimentacaoColetor::mdCrossDocking, QStringLiteral("MovimentacaoCrossDocking.Sql"),
                      TMovimentacaoLote::RoteiroCrossDocking(cdLote, quantidade, destino, usuario),
                      [&] { TMovimentacaoLote::MoverCrossDocking(cdLote, quantidade, destino, usuario); });
    // This point is reached only if ExecutarRoteiro returns without throwing. The page is then
    // cleared and the focus returns to the product field for the next withdrawal.
    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), MsgSucesso, TIcone::Informacao, TBotoes::Ok);
    Limpar();
    f.EdtCdProdRetCross->setFocus(Qt::OtherFocusReason);
}
