/*
 * Drives a handheld screen that moves a quantity of one product lot into or out of segregated
 * stock, one move per pass. The mode combo sets the direction. Inserting takes a typed origin and
 * fixes the destination to the segregated address. Removing fixes the origin to that address and
 * asks for a destination. Field-exit checks run in tab order and fill four in-memory tables
 * (reasons, origin stock, segregated rows, pallet destination rows), the current product and
 * address, and any scanned label, while textChanged handlers clear whatever depends on an edited
 * field. Confirmar checks every field again, asks the operator, saves the move and resets the
 * screen.
 */
#include "frmsegregadocoletor.h"

#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "formatacao.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "segregadomotivo.h"
#include "usuario.h"
#include "validade.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString Disponivel = QStringLiteral("Disponível: ");
const QString Reticencias = QStringLiteral("...");
const QString MsgIndisponivel = QStringLiteral("Quantidade indisponível para movimentação!");
const QString MsgMaiorEstoque = QStringLiteral("Qtde informada maior que a Estoque disponível");
const QString MsgMaiorSegregado = QStringLiteral("Qtde informada maior que Qtde Segregada disponível!");

// Inserting looks for the lot in the origin address's stock, while removing looks for it among the
// product's segregated rows under the chosen reason, so the message names whichever place lacked
// it.
QString MsgLoteInvalido(int modo)
{
    return modo == TFrmSegregadoColetor::Inserir
        ? QStringLiteral("Lote inválido!\rO lote não encontrado no endereço informado!")
        : QStringLiteral("Lote inválido!\rLote não existe no Segregado com o motivo informado");
}

// A scanned or typed address in its stored digit form.
QString EnderecoDigitado(const QLineEdit *edit)
{
    // Spaces are removed before normalising, so every lookup and comparison below, including those
    // against TEstoqueSegregado::NomeEndereco, uses the same form of the address.
    return NormalizeAddressCode(RemoveSpaces(edit->text()));
}

QString Quantidade(qlonglong q)
{
    return FormatarNumero(static_cast<double>(q), QStringLiteral("#####0"));
}

QString Data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TFrmSegregadoColetor::TFrmSegregadoColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmSegregadoColetor"));
    setWindowTitle(QStringLiteral("Movimentação Segregado"));

    // Created in tab order.
    cbbTipoMovimentacao = new QComboBox(this);
    cbbTipoMovimentacao->setObjectName(QStringLiteral("cbbTipoMovimentacao"));
    cbbTipoMovimentacao->addItems({QStringLiteral("Inserir no Segregado"), QStringLiteral("Retirar no Segregado")});
    // No mode is chosen at start, so Modo() returns -1 until the operator picks one. The KeyUp
    // handlers and Confirmar refuse any work while it stays at -1.
    cbbTipoMovimentacao->setCurrentIndex(-1);
    EdtEndOrigem = new QLineEdit(this);
    EdtEndOrigem->setObjectName(QStringLiteral("EdtEndOrigem"));
    EdtCdProduto = new QLineEdit(this);
    EdtCdProduto->setObjectName(QStringLiteral("EdtCdProduto"));
    LblProduto = new QLabel(Reticencias, this);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    CbMotivo = new QComboBox(this);
    CbMotivo->setObjectName(QStringLiteral("CbMotivo"));
    EdtLote = new QLineEdit(this);
    EdtLote->setObjectName(QStringLiteral("EdtLote"));
    EdtDtVencto = new QLineEdit(this);
    EdtDtVencto->setObjectName(QStringLiteral("EdtDtVencto"));
    // The due date only ever comes from the lot table through MostrarLote, so the field shows it
    // but never takes input; ResetarTela keeps it disabled.
    EdtDtVencto->setReadOnly(true);
    EdtDtVencto->setEnabled(false);
    edtQtdMov = new QLineEdit(this);
    edtQtdMov->setObjectName(QStringLiteral("edtQtdMov"));
    EdtEndDestino = new QLineEdit(this);
    EdtEndDestino->setObjectName(QStringLiteral("EdtEndDestino"));
    LblEstoque = new QLabel(Disponivel, this);
    LblEstoque->setObjectName(QStringLiteral("LblEstoque"));

    // Each table is owned by the screen. CdsMotivo backs CbMotivo row for item, CdsEstoque holds
    // the origin's lots when inserting, CdsSegregado holds the product's segregated rows when
    // removing, and CdsEstoqueDest holds the rows found at a pallet destination.
    CdsMotivo = new TMemTable(this);
    CdsMotivo->setObjectName(QStringLiteral("CdsMotivo"));
    CdsEstoque = new TMemTable(this);
    CdsEstoque->setObjectName(QStringLiteral("CdsEstoque"));
    CdsSegregado = new TMemTable(this);
    CdsSegregado->setObjectName(QStringLiteral("CdsSegregado"));
    CdsEstoqueDest = new TMemTable(this);
    CdsEstoqueDest->setObjectName(QStringLiteral("CdsEstoqueDest"));

    auto rotulo = [this](const QString &texto) { return new QLabel(texto, this); };
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(3);
    grade->addWidget(rotulo(QStringLiteral("Movimentação")), 0, 0);
    grade->addWidget(cbbTipoMovimentacao, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("End Origem")), 1, 0);
    grade->addWidget(EdtEndOrigem, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Produto")), 2, 0);
    grade->addWidget(EdtCdProduto, 2, 1);
    grade->addWidget(LblProduto, 3, 0, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Motivo")), 4, 0);
    grade->addWidget(CbMotivo, 4, 1);
    grade->addWidget(rotulo(QStringLiteral("Lote")), 5, 0);
    grade->addWidget(EdtLote, 5, 1);
    grade->addWidget(rotulo(QStringLiteral("Vencimento")), 6, 0);
    grade->addWidget(EdtDtVencto, 6, 1);
    grade->addWidget(rotulo(QStringLiteral("Qtd Movimentada")), 7, 0);
    grade->addWidget(edtQtdMov, 7, 1);
    grade->addWidget(LblEstoque, 8, 0, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("End Destino")), 9, 0);
    grade->addWidget(EdtEndDestino, 9, 1);
    // Column 1 takes the extra width, and row 10 below the last field takes the extra height, so
    // the fields stay packed at the top.
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(10, 1);
    // Long texts never widen the screen.
    for (QComboBox *lista : {cbbTipoMovimentacao, CbMotivo}) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(8);
    }
    LblProduto->setWordWrap(true);
    // A minimum width of 1 lets the wrapped product name shrink with the screen instead of setting
    // the layout's width.
    LblProduto->setMinimumWidth(1);

    // The main window focuses the screen itself: the mode comes first.
    setFocusProxy(cbbTipoMovimentacao);

    // Picking a mode always starts a fresh move. Index -1, meaning no mode, is ignored.
    connect(cbbTipoMovimentacao, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            ComErro([this] { ResetarTela(); });
    });
    // A change upstream invalidates what depends on it.
    connect(EdtEndOrigem, &QLineEdit::textChanged, this, [this] { EdtCdProduto->clear(); });
    connect(EdtCdProduto, &QLineEdit::textChanged, this, [this] {
        // A scanned label belongs to the product it was read with, so it is dropped along with
        // that product.
        vgEtiqueta.reset();
        EdtLote->clear();
        EdtDtVencto->clear();
        edtQtdMov->clear();
        LblEstoque->setText(Disponivel);
        LblProduto->setText(Reticencias);
    });
    connect(EdtLote, &QLineEdit::textChanged, this, [this] {
        EdtDtVencto->clear();
        LblEstoque->setText(Disponivel);
        edtQtdMov->clear();
    });
    // textEdited fires only on the operator's edits, never on setText or clear, so these checks do
    // not run when ResetarTela fills or empties the fields.
    connect(EdtEndOrigem, &QLineEdit::textEdited, this, [this] { ComErro([this] { EdtEndOrigemKeyUp(); }); });
    connect(EdtCdProduto, &QLineEdit::textEdited, this, [this] { ComErro([this] { EdtCdProdutoKeyUp(); }); });
    // CbMotivo is always refilled under a QSignalBlocker with index -1 left current, so this
    // handler runs on the operator's own choice.
    connect(CbMotivo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            ComErro([this, i] { CbMotivoChange(i); });
    });

    Saida(EdtEndOrigem, &TFrmSegregadoColetor::EdtEndOrigemExit);
    Saida(EdtCdProduto, &TFrmSegregadoColetor::EdtCdProdutoExit);
    Saida(CbMotivo, &TFrmSegregadoColetor::CbMotivoExit);
    Saida(EdtLote, &TFrmSegregadoColetor::EdtLoteExit);
    Saida(edtQtdMov, &TFrmSegregadoColetor::edtQtdMovExit);
    Saida(EdtEndDestino, &TFrmSegregadoColetor::EdtEndDestinoExit);

    vgCodigoFuncao = FuncaoSegregado;
    DefinirAtalhos({aFechar});
}

TFrmSegregadoColetor::~TFrmSegregadoColetor() = default;

void TFrmSegregadoColetor::LiberarObjetos()
{
    // The screen's own objects are released before the base releases its part.
    ObjProduto.reset();
    ObjEndereco.reset();
    TfrmPadraoColetor::LiberarObjetos();
}

int TFrmSegregadoColetor::Modo() const
{
    // The combo's item order is the mode: 0 matches Inserir, 1 matches Retirar, and -1 means none
    // chosen.
    return cbbTipoMovimentacao->currentIndex();
}

void TFrmSegregadoColetor::Saida(QWidget *campo, void (TFrmSegregadoColetor::*verificar)())
{
    // A refusal naming another control sends the focus there (the base reads it).
    AoSairDoCampo(campo, [this, verificar] { (this->*verificar)(); });
}

// ---------------------------------------------------------------------------
// Mode and reset

void TFrmSegregadoColetor::ResetarTela()
{
    // These clears fire the textChanged cascades. The explicit clears that follow still cover
    // fields whose cascade did not run because the text was already empty.
    EdtEndOrigem->clear();
    EdtCdProduto->clear();
    {
        // Blocked so that emptying the list emits no index change.
        const QSignalBlocker bloqueio(CbMotivo);
        CbMotivo->clear();
    }
    EdtLote->clear();
    EdtDtVencto->clear();
    EdtDtVencto->setEnabled(false);
    edtQtdMov->clear();
    LblEstoque->setText(Disponivel);
    LblProduto->setText(Reticencias);
    CdsMotivo->limpar();
    CdsEstoque->limpar();
    // The reason filter goes along with the rows, so the next load starts unfiltered.
    CdsSegregado->setFiltro({});
    CdsSegregado->limpar();
    CdsEstoqueDest->limpar();
    ObjProduto.reset();
    ObjEndereco.reset();
    vgEtiqueta.reset();

    // Inserting: the destination is fixed to the segregated address and locked, and the operator
    // starts at the origin.
    if (Modo() == Inserir) {
        EdtEndOrigem->setEnabled(true);
        EdtEndDestino->setText(TEstoqueSegregado::NomeEndereco);
        EdtEndDestino->setEnabled(false);
        EdtEndOrigem->setFocus(Qt::OtherFocusReason);
    } else if (Modo() == Retirar) {
        // Removing: the origin is fixed to the segregated address. Setting it fires the origin's
        // textChanged, which clears the product once more, and the product becomes the first
        // field.
        EdtEndOrigem->setText(TEstoqueSegregado::NomeEndereco);
        EdtEndOrigem->setEnabled(false);
        // Each release names its destination again.
        EdtEndDestino->clear();
        EdtEndDestino->setEnabled(true);
        EdtCdProduto->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmSegregadoColetor::EdtEndOrigemKeyUp()
{
    // Typing before a mode is chosen is undone, and the refusal points to the mode combo.
    if (Modo() < 0) {
        EdtEndOrigem->clear();
        RecusarCampo(cbbTipoMovimentacao, QStringLiteral("Selecione o tipo de movimentação..."));
    }
}

void TFrmSegregadoColetor::EdtCdProdutoKeyUp()
{
    if (Modo() < 0) {
        EdtCdProduto->clear();
        RecusarCampo(cbbTipoMovimentacao, QStringLiteral("Selecione o tipo de movimentação..."));
    }
    // A product needs an origin first. When removing, ResetarTela has already filled the origin,
    // so in practice this only stops the operator when inserting.
    if (EdtEndOrigem->text().isEmpty()) {
        EdtCdProduto->clear();
        RecusarCampo(EdtEndOrigem, QStringLiteral("Informe o endereço..."));
    }
}

// ---------------------------------------------------------------------------
// Addresses

void TFrmSegregadoColetor::EdtEndOrigemExit()
{
    // An empty field is left unchecked so the operator can tab past it; Confirmar still demands a
    // value.
    if (EdtEndOrigem->text().trimmed().isEmpty())
        return;
    auto endereco = TEndereco::PegarEndereco(0, EnderecoDigitado(EdtEndOrigem));
    // A returned address with code 0 means the typed address was not found.
    if (endereco->Codigo() == 0)
        throw EColetor(QStringLiteral("Endereço inválido"));
    ObjEndereco = std::move(endereco);
}

void TFrmSegregadoColetor::EdtEndDestinoExit()
{
    if (EdtEndDestino->text().trimmed().isEmpty())
        return;
    const QString nome = EnderecoDigitado(EdtEndDestino);
    auto endereco = TEndereco::PegarEndereco(0, nome);
    if (endereco->Codigo() == 0)
        throw EColetor(QStringLiteral("Endereço inválido"));
    // ObjEndereco now holds the destination. Confirmar reuses it when its name matches the move's
    // address.
    ObjEndereco = std::move(endereco);

    // Only address types 1 and 2 get extra checks here; any other type goes straight to Confirmar.
    const int tipo = ObjEndereco->Tipo().Codigo();
    if (tipo == 1) {
        // Only the product's own picking address; a product without one
        // has none to go to.
        if (!ObjProduto || ObjProduto->CodigoEndereco() <= 0 || ObjProduto->CodigoEndereco() != ObjEndereco->Codigo()) {
            EdtEndDestino->clear();
            throw EColetor(QStringLiteral("Endereço Inválido. Picking pertence a outro Produto"));
        }
    } else if (tipo == 2 && nome != TEstoqueEspera::NomeEndereco && ObjProduto) {
        // One lot of a product per pallet.
        CdsEstoqueDest->carregar(TEstoqueProducao::GetEstoqueByProdEnd(ObjProduto->Codigo(), nome, 0));
        // Any row with a lot other than the typed one refuses the move. For example, a pallet
        // holding lot A refuses a move of lot B but takes more of lot A. An empty pallet loads no
        // rows and passes.
        for (int i = 0; i < CdsEstoqueDest->recordCount(); ++i) {
            if (CdsEstoqueDest->value(i, u"NmLote").toString() != EdtLote->text())
                throw EColetor(QStringLiteral("Movimentação inválida!\rJá existe outro Lote do Produto neste Pallet."));
        }
    }
    // The destination is the last field of a removal, so leaving it confirms the move at once.
    Confirmar();
}

// ---------------------------------------------------------------------------
// Product, reason, lot, quantity

void TFrmSegregadoColetor::EdtCdProdutoExit()
{
    if (EdtCdProduto->text().trimmed().isEmpty())
        return;
    {
        // The previous product's reasons, object and label are dropped first, so a refused scan
        // leaves none of them behind.
        const QSignalBlocker bloqueio(CbMotivo);
        CbMotivo->clear();
    }
    CdsMotivo->limpar();
    ObjProduto.reset();
    vgEtiqueta.reset();
    std::unique_ptr<TProduto> produto;
    TLeituraProduto lido;
    try {
        // When the read already carries a product it is used as is. Otherwise the raw text is
        // looked up as a product code.
        lido = LerLeituraProduto(EdtCdProduto->text());
        produto = lido.Produto ? std::move(lido.Produto) : TProduto::PegarProduto(EdtCdProduto->text());
    } catch (const EColetor &e) {
        // A not-found product falls through to the "not registered" refusal below; any other error
        // passes on unchanged.
        if (e.mensagem() != QStringLiteral("Produto não encontrado!"))
            throw;
    }
    // This covers both no product at all and a product object whose code is 0.
    if (!produto || produto->Codigo() == 0)
        throw EColetor(QStringLiteral("Produto não cadastrado."));
    ObjProduto = std::move(produto);
    LblProduto->setText(ObjProduto->Nome());

    if (Modo() == Inserir) {
        // Inserting lists the reasons for code 0, whereas removing lists those for the product's
        // own code.
        CdsMotivo->carregar(TSegregadoMotivo::ListarMotivoByProd(0));
        CdsEstoque->carregar(
            TEstoqueProducao::GetEstoqueByProdEnd(ObjProduto->Codigo(), EnderecoDigitado(EdtEndOrigem), 0));
        if (CdsEstoque->isEmpty())
            throw EColetor(QStringLiteral("Não existe estoque deste produto neste Endereço!"));
        // The lot shown is whatever row is current: the first one, or the label's lot once locate
        // has moved there.
        CdsEstoque->first();
        // A label's lot must be at the address: else the whole scan is refused.
        if (lido.GS1 && !lido.GS1->Lote.isEmpty() && !CdsEstoque->locate(QStringLiteral("NmLote"), lido.GS1->Lote)) {
            ObjProduto.reset();
            LblProduto->setText(Reticencias);
            throw EColetor(MsgLoteInvalido(Inserir));
        }
        // The lot first: its change clears what follows.
        EdtLote->setText(CdsEstoque->asString(u"NmLote"));
        // Fills the due date and available quantity from the current row of CdsEstoque.
        MostrarLote();
        if (lido.GS1)
            AvisarValidade(*lido.GS1);
    } else {
        CdsMotivo->carregar(TSegregadoMotivo::ListarMotivoByProd(ObjProduto->Codigo()));
        // All of the product's segregated rows are loaded unfiltered, because no reason has been
        // chosen yet.
        CarregarSegregado(0);
        if (CdsSegregado->isEmpty())
            throw EColetor(QStringLiteral("Não há estoque deste produto no Segregado!!!"));
        // The lot list comes with the reason: the label's lot waits for it,
        // but a lot not segregated at all refuses the whole scan now.
        if (lido.GS1 && !lido.GS1->Lote.isEmpty()) {
            if (!CdsSegregado->locate(QStringLiteral("NmLote"), lido.GS1->Lote)) {
                ObjProduto.reset();
                LblProduto->setText(Reticencias);
                CdsMotivo->limpar();
                throw EColetor(QStringLiteral("Lote inválido!\rO lote %1 não está no Segregado para este produto.")
                                   .arg(lido.GS1->Lote));
            }
            // The label is kept for CbMotivoChange and CbMotivoExit, which place its lot once a
            // reason is chosen.
            vgEtiqueta = std::move(lido.GS1);
        }
    }

    // The operator chooses the reason.
    const QSignalBlocker bloqueio(CbMotivo);
    // Item i of CbMotivo matches row i of CdsMotivo; CbMotivoChange relies on this when it sets
    // the record number from the index.
    for (int i = 0; i < CdsMotivo->recordCount(); ++i)
        CbMotivo->addItem(CdsMotivo->value(i, u"NmSegregadoMotivo").toString());
    // Nothing is preselected, so the operator's first choice is a real index change and reaches
    // CbMotivoChange.
    CbMotivo->setCurrentIndex(-1);
}

// The product's segregated rows, read afresh; only those of the reason when
// one is given.
void TFrmSegregadoColetor::CarregarSegregado(int motivo)
{
    // The filter is cleared before loading, so a reason filter is always applied to freshly read
    // rows and never stacked on an old one. A motivo of 0 or less leaves the rows unfiltered.
    CdsSegregado->setFiltro({});
    CdsSegregado->carregar(TEstoqueSegregado::GetEstoqueByProdEnd(ObjProduto->Codigo(), QString()));
    if (motivo > 0)
        CdsSegregado->setFiltro([motivo](const TMemRow &l) { return l.asInteger(u"CdSegregadoMotivo") == motivo; });
}

void TFrmSegregadoColetor::CbMotivoChange(int indice)
{
    // An index beyond the reason table's rows is ignored.
    if (indice >= CdsMotivo->recordCount())
        return;
    // Moves the reason table to the chosen row. LocalizarLote, RecarregarDisponivel and Confirmar
    // later read CdSegregadoMotivo from this position.
    CdsMotivo->setRecNo(indice);
    // Inserting needs nothing more, because its lots come from the origin address and not from the
    // reason.
    if (Modo() != Retirar || !ObjProduto)
        return;
    const int motivo = static_cast<int>(CdsMotivo->asInteger(u"CdSegregadoMotivo"));
    // Read again: another terminal may have released the reason's stock.
    CarregarSegregado(0);
    // The unfiltered reload lets locate test whether the reason has any segregated rows at all
    // before the filter narrows them.
    if (!CdsSegregado->locate(QStringLiteral("CdSegregadoMotivo"), motivo))
        RecusarCampo(CbMotivo, QStringLiteral("Motivo inválido!\rNão existe estoque segregado deste produto com o motivo informado"));
    CdsSegregado->setFiltro([motivo](const TMemRow &l) { return l.asInteger(u"CdSegregadoMotivo") == motivo; });
    EdtLote->clear();
    EdtDtVencto->clear();
    edtQtdMov->clear();
    LblEstoque->setText(Disponivel);
    // The scanned label's lot, when the reason holds it.
    if (vgEtiqueta && LocalizarLote(vgEtiqueta->Lote)) {
        EdtLote->setText(vgEtiqueta->Lote);
        MostrarLote();
    }
}

void TFrmSegregadoColetor::CbMotivoExit()
{
    // Only a removal that started from a scanned label, with a reason chosen, needs this check;
    // typed lots are checked in EdtLoteExit.
    if (Modo() != Retirar || !vgEtiqueta || CbMotivo->currentIndex() < 0)
        return;
    // The scan stays whole: a reason without the label's lot is chosen again.
    if (EdtLote->text() != vgEtiqueta->Lote || !LocalizarLote())
        throw EColetor(MsgLoteInvalido(Retirar));
    AvisarValidade(*vgEtiqueta);
    // The label has already fixed the lot, so the focus skips the lot field.
    edtQtdMov->setFocus(Qt::OtherFocusReason);
}

void TFrmSegregadoColetor::AvisarValidade(const TLeituraGS1 &etiqueta)
{
    // Reads the due date from the current row of the mode's table, so callers position that row on
    // the lot first. An empty warning means there is nothing to show.
    const TMemTable *lotes = Modo() == Inserir ? CdsEstoque : CdsSegregado;
    if (const QString aviso = AvisoValidadeGS1(etiqueta, lotes->asDate(u"DtVencimento")); !aviso.isEmpty())
        ShowWarning(aviso);
}

bool TFrmSegregadoColetor::LocalizarLote()
{
    return LocalizarLote(EdtLote->text());
}

bool TFrmSegregadoColetor::LocalizarLote(const QString &lote)
{
    // Inserting: any row at the origin with that lot.
    if (Modo() == Inserir)
        return CdsEstoque->locate(QStringLiteral("NmLote"), lote);
    // Removing needs a chosen reason. The row must match both the lot and the reason at
    // CdsMotivo's current row, so without a reason the search fails.
    if (CbMotivo->currentIndex() < 0)
        return false;
    return CdsSegregado->locate({QStringLiteral("NmLote"), QStringLiteral("CdSegregadoMotivo")},
                                {lote, CdsMotivo->asInteger(u"CdSegregadoMotivo")});
}

void TFrmSegregadoColetor::MostrarLote()
{
    // Shows the due date and available quantity of the mode's table at its current row; every
    // caller locates the lot first.
    const TMemTable *lotes = Modo() == Inserir ? CdsEstoque : CdsSegregado;
    EdtDtVencto->setText(Data(lotes->asDate(u"DtVencimento")));
    LblEstoque->setText(Disponivel + Quantidade(lotes->asInteger(u"QtLote")));
}

void TFrmSegregadoColetor::EdtLoteExit()
{
    if (EdtLote->text().isEmpty())
        return;
    // A label scanned here names the lot once its GTIN is the product's.
    const std::optional<TLeituraGS1> etiqueta =
        ObjProduto ? LerLoteGS1(EdtLote->text(), ObjProduto->Codigo()) : std::nullopt;
    // When a label was read, its lot is searched for in place of the whole scanned text.
    if (!LocalizarLote(etiqueta ? etiqueta->Lote : EdtLote->text()))
        RecusarCampo(EdtLote, MsgLoteInvalido(Modo()));
    if (etiqueta)
        EdtLote->setText(etiqueta->Lote);
    MostrarLote();
    if (etiqueta)
        AvisarValidade(*etiqueta);
    if (Modo() == Retirar)
        edtQtdMov->setFocus(Qt::OtherFocusReason);
}

void TFrmSegregadoColetor::edtQtdMovExit()
{
    const QString texto = edtQtdMov->text().trimmed();
    if (texto.isEmpty())
        return;
    const qint64 quantidade = QuantidadeDoCampo(edtQtdMov, QStringLiteral("Quantidade inválida!"));
    // Zero and negative quantities are refused.
    if (quantidade <= 0)
        RecusarCampo(edtQtdMov, QStringLiteral("Quantidade inválida!"));
    // Locating again also moves the mode's table to the typed lot, so the QtLote read below
    // belongs to that lot.
    if (!LocalizarLote())
        RecusarCampo(EdtLote, MsgLoteInvalido(Modo()));
    const TMemTable *lotes = Modo() == Inserir ? CdsEstoque : CdsSegregado;
    // For example, 50 typed against a lot with QtLote 30 clears the field and refuses, while 30
    // passes.
    if (quantidade > lotes->asInteger(u"QtLote")) {
        edtQtdMov->clear();
        throw EColetor(Modo() == Inserir ? MsgMaiorEstoque : MsgMaiorSegregado);
    }
    // Inserting has its destination fixed: confirm at once.
    if (Modo() == Inserir)
        Confirmar();
}

// ---------------------------------------------------------------------------
// Confirmation and move

void TFrmSegregadoColetor::Confirmar()
{
    // Every field is checked again in screen order, because empty fields are left unchecked on
    // exit and Confirmar can be reached without every exit check having run.
    const int modo = Modo();
    if (modo < 0)
        RecusarCampo(cbbTipoMovimentacao, QStringLiteral("Selecione o tipo de movimentação..."));
    if (EdtEndOrigem->text().trimmed().isEmpty())
        RecusarCampo(EdtEndOrigem, QStringLiteral("Informe o Endereço de Origem!"));
    if (EdtCdProduto->text().trimmed().isEmpty() || !ObjProduto)
        RecusarCampo(EdtCdProduto, QStringLiteral("Informe o Produto!"));
    if (CbMotivo->currentIndex() < 0 || CdsMotivo->isEmpty())
        RecusarCampo(CbMotivo, QStringLiteral("Informe o Motivo!"));
    if (EdtLote->text().isEmpty())
        RecusarCampo(EdtLote, QStringLiteral("Informe o Lote!"));
    // What is no quantity counts as none here; its own message came on leaving the field.
    const int quantidade = static_cast<int>(LerQuantidade(edtQtdMov->text()).value_or(0));
    if (quantidade <= 0)
        RecusarCampo(edtQtdMov, QStringLiteral("Informe a Quantidade!"));
    if (EdtEndDestino->text().trimmed().isEmpty())
        RecusarCampo(EdtEndDestino, QStringLiteral("Informe o Endereço de Destino!"));
    // Locates the lot (and reason) again, so the due date, CdLote and quantity read below all come
    // from that row.
    if (!LocalizarLote())
        RecusarCampo(EdtLote, MsgLoteInvalido(modo));

    const TMemTable *lotes = modo == Inserir ? CdsEstoque : CdsSegregado;
    const QString origem = EnderecoDigitado(EdtEndOrigem);
    const QString destino = EnderecoDigitado(EdtEndDestino);
    QString texto = QStringLiteral("Confirmar movimentação?\r");
    texto += QStringLiteral("\rProduto: ") + ObjProduto->Nome();
    texto += QStringLiteral("\rLote: ") + EdtLote->text() + QStringLiteral(" Vencto: ") + Data(lotes->asDate(u"DtVencimento"));
    // Addresses are compared in stored form, and the two pseudo-addresses are shown by name
    // instead of by their code.
    if (origem == TEstoqueSegregado::NomeEndereco)
        texto += QStringLiteral("\rEnd. Origem: SEGREGADO");
    else if (origem == TEstoqueEspera::NomeEndereco)
        texto += QStringLiteral("\rEnd. Origem: ÁREA DE ESPERA");
    else
        texto += QStringLiteral("\rEnd. Origem: ") + origem;
    if (destino == TEstoqueSegregado::NomeEndereco)
        texto += QStringLiteral("\rEnd. Destino: SEGREGADO");
    else
        texto += QStringLiteral("\rEnd. Destino: ") + destino;
    texto += QStringLiteral("\rQuantidade: ") + Quantidade(quantidade);

    // A released lot that has expired never goes to a picking address;
    // elsewhere the question says so and the operator hears it.
    if (modo != Inserir) {
        bool vencido = false;
        try {
            // A throw from ValidarDestino refuses the destination outright. A true result means
            // the lot has expired, but the move may still go on with the warning added to the
            // question.
            vencido = TValidade::ValidarDestino(lotes->asDate(u"DtVencimento"), destino);
        } catch (const EColetor &e) {
            PlayErrorSound();
            RecusarCampo(EdtEndDestino, e.mensagem(), true);
        }
        if (vencido) {
            texto += QStringLiteral("\r\r") + TValidade::AvisoVencido;
            PlayErrorSound();
        }
    }

    // Any answer other than yes empties the screen and refuses on the mode's first field.
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), texto, TIcone::Pergunta, TBotoes::SimNaoPadraoSim)
        != TResposta::Sim) {
        ResetarTela();
        RecusarCampo(modo == Inserir ? EdtEndOrigem : EdtCdProduto, QStringLiteral("Movimentação cancelada!"));
    }

    // The address of the move: the origin when inserting, the destination
    // when removing.
    const QString nomeEndereco = modo == Inserir ? origem : destino;
    // ObjEndereco holds whichever address was last checked on leaving a field, so it is looked up
    // again unless it already names the move's address.
    if (!ObjEndereco || ObjEndereco->Endereco() != nomeEndereco)
        ObjEndereco = TEndereco::PegarEndereco(0, nomeEndereco);
    // Both codes come from current rows: the lot row located above and the reason row set by
    // CbMotivoChange.
    const int lote = static_cast<int>(lotes->asInteger(u"CdLote"));
    const int motivo = static_cast<int>(CdsMotivo->asInteger(u"CdSegregadoMotivo"));
    try {
        TEstoqueSegregado::SalvarMovimentacao(modo == Inserir ? TEstoqueSegregado::Inserir : TEstoqueSegregado::Retirar,
                                              ObjEndereco->Codigo(), vgUsuario ? vgUsuario->Nome() : QString(),
                                              quantidade, lote, motivo);
    } catch (const EColetor &e) {
        // The move checks the quantity again inside its transaction: the
        // same refusal as typing too much, with the figure read afresh.
        if (e.mensagem() != MsgIndisponivel)
            throw;
        // The reload puts the fresh available figure in LblEstoque before the quantity field is
        // refused.
        RecarregarDisponivel();
        RecusarCampo(edtQtdMov, modo == Inserir ? MsgMaiorEstoque : MsgMaiorSegregado, true);
    }
    // The log uses the texts still on screen; ResetarTela then clears them for the next move.
    RegistrarLogTela(QStringLiteral("%1: produto %2, lote %3, %4 -> %5, quantidade %6")
                         .arg(cbbTipoMovimentacao->currentText(), QString::number(ObjProduto->Codigo()), EdtLote->text(),
                              origem, destino, QString::number(quantidade)));
    ResetarTela();
}

void TFrmSegregadoColetor::RecarregarDisponivel()
{
    if (!ObjProduto)
        return;
    if (Modo() == Inserir) {
        CdsEstoque->carregar(
            TEstoqueProducao::GetEstoqueByProdEnd(ObjProduto->Codigo(), EnderecoDigitado(EdtEndOrigem), 0));
    } else {
        // When removing, the reload keeps the chosen reason's filter; with no reason chosen it
        // loads every segregated row.
        CarregarSegregado(CbMotivo->currentIndex() >= 0 ? static_cast<int>(CdsMotivo->asInteger(u"CdSegregadoMotivo")) : 0);
    }
    // If the lot is no longer there at all, the stock label shows 0.
    if (LocalizarLote())
        MostrarLote();
    else
        LblEstoque->setText(Disponivel + Quantidade(0));
}
