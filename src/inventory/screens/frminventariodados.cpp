// The inventory screen's "Dados" page: the codes, lot, dates and count of
// one row, checked as each field is left, and the row added to the list.
#include "frminventariocoletor.h"

#include "componentesinventario.h"

#include "erros.h"
#include "helpers.h"
#include "helperstela.h"
#include "inventario.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "plataforma.h"

#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace ComponentesInventario;

// Drives the "Dados" page of a count, where each scanned row is checked field by field and then
// added to the count list. Counting by address, the first code is an address and the second a
// product; counting by product, it is the other way round. Leaving the first code validates it
// against the inventory and, on success, Habilitar locks it and opens the other fields. Leaving
// the second code loads its lookup table, fills ListBox1 with its lots and sets a default lot and
// dates. The lot can then be typed, pasted, picked or read from a GS1 label. btnInserirClick
// validates the row and writes it into CdsListaProduto (by address) or CdsListaEndereco (by
// product), then Limpar readies the next scan. vgLocalizacao, vgCodProduto and the current rows of
// CdsPesqEndereco and CdsPesqProd are set by the code exits and read by the later steps.
void TFrmInventarioColetor::CriarDados()
{
    pgDados = new QWidget(pgcContagem);
    pgDados->setObjectName(QStringLiteral("pgDados"));
    CriarCamposContagem(pgDados,
                        {edtCodigo1, edtCodigo2, EdtDtFabricacao, EdtDtVencimento, EdtQuantidade, btnInserir,
                         lblCodigo1, lblCodigo2, lblDescricao},
                        QStringLiteral("edtCodigo1"), QStringLiteral("edtCodigo2"), [this] {
                            // edtLote is assigned only in this callback, and the layout and the
                            // exit handler below both read it.
                            edtLote = CampoNomeado(pgDados, QStringLiteral("edtLote"));
                            Maiusculas(edtLote);
                        });
    FiltrarDigitos(edtCodigo1);
    lblDescricao->setText(QStringLiteral("Descrição"));
    Button1 = Botao(QStringLiteral("Lote"), pgDados, QStringLiteral("Button1"));
    // NoFocus: pressing the button leaves keyboard focus in the field being typed.
    Button1->setFocusPolicy(Qt::NoFocus);
    BtnCole = Botao(QStringLiteral("Colar"), pgDados, QStringLiteral("BtnCole"));
    BtnCole->setFocusPolicy(Qt::NoFocus);
    ListBox1 = new QListWidget(pgDados);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // ClickFocus: Tab never lands on the lot list; only a click does.
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    ListBox1->hide();

    auto *g = new QGridLayout(pgDados);
    g->setContentsMargins(2, 2, 2, 2);
    g->setVerticalSpacing(2);
    g->addWidget(lblCodigo1, 0, 0);
    g->addWidget(edtCodigo1, 0, 1, 1, 2);
    g->addWidget(lblCodigo2, 1, 0);
    g->addWidget(edtCodigo2, 1, 1, 1, 2);
    g->addWidget(lblDescricao, 2, 0, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Lote:"), edtLote, pgDados), 3, 0);
    g->addWidget(edtLote, 3, 1);
    auto *botoesLote = new QHBoxLayout;
    botoesLote->setSpacing(1);
    botoesLote->addWidget(Button1);
    botoesLote->addWidget(BtnCole);
    g->addLayout(botoesLote, 3, 2);
    g->addWidget(Rotulo(QStringLiteral("Dt. Fabricação:"), EdtDtFabricacao, pgDados), 4, 0);
    g->addWidget(EdtDtFabricacao, 4, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Dt. Vencimento:"), EdtDtVencimento, pgDados), 5, 0);
    g->addWidget(EdtDtVencimento, 5, 1, 1, 2);
    g->addWidget(Rotulo(QStringLiteral("Quantidade:"), EdtQuantidade, pgDados), 6, 0);
    g->addWidget(EdtQuantidade, 6, 1, 1, 2);
    g->addWidget(btnInserir, 7, 1, 1, 2);
    // The lot list spans rows 3 to 7 of column 1, over the lot, date and quantity fields. It is
    // hidden until the "Lote" button shows it.
    g->addWidget(ListBox1, 3, 1, 5, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);
    // 42 px keeps both lot buttons in column 2 beside the lot field.
    for (QPushButton *b : {Button1, BtnCole})
        b->setMaximumWidth(42);

    CdsPesqEndereco = new TMemTable(this);
    CdsPesqProd = new TMemTable(this);
    CdsGetLoteContagem = new TMemTable(this);

    AoSairDoCampo(edtCodigo1, [this] { edtCodigo1Exit(); }, TAoFalhar::Limpar);
    AoSairDoCampo(edtCodigo2, [this] { edtCodigo2Exit(); });
    AoSairDoCampo(edtLote, [this] { edtLoteExit(); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { btnInserirClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        ListBox1->setVisible(true);
        // raise() puts the list above the fields it shares grid cells with.
        ListBox1->raise();
    });
    connect(BtnCole, &QPushButton::clicked, this, [this] {
        // Trimmed and uppercased like a typed lot, since the row compares lots in upper case.
        edtLote->setText(QGuiApplication::clipboard()->text().trimmed().toUpper());
        edtLote->setFocus(Qt::OtherFocusReason);
    });
    // A single click copies the lot and its dates. A double click also closes the list and moves
    // on to the quantity.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ComErro([this] { ListBox1Click(); }); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1->hide();
        EdtQuantidade->setFocus(Qt::OtherFocusReason);
    });
}

void TFrmInventarioColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    // Only the first code stays open: nothing else can be typed until a valid address or product
    // is read.
    edtCodigo1->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo2, edtLote, EdtDtFabricacao, EdtDtVencimento,
                                                        EdtQuantidade, btnInserir, BtnSalvarLista, BtnCancelarLista})
        w->setEnabled(false);
}

void TFrmInventarioColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    // The reverse of Desabilitar: the first code is locked while counting and the second code gets
    // focus.
    edtCodigo1->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigo2, edtLote, EdtDtFabricacao, EdtDtVencimento,
                                                        EdtQuantidade, btnInserir, BtnSalvarLista, BtnCancelarLista})
        w->setEnabled(true);
    edtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    edtCodigo2->clear();
    edtLote->clear();
    EdtDtFabricacao->clear();
    EdtDtVencimento->clear();
    // The quantity resets to "0" rather than empty, so an untouched field still parses as a zero
    // count.
    EdtQuantidade->setText(QStringLiteral("0"));
    ListBox1->clear();
    ListBox1->hide();
    // The description survives a row reset only for TInventario::Prioritario. With no inventory it
    // is always cleared.
    if (!ObjInventario || ObjInventario->Tipo() != TInventario::Prioritario)
        lblDescricao->clear();
    // The focus step is skipped before the screen is shown and when the field already has focus.
    if (edtCodigo2->isEnabled() && !edtCodigo2->hasFocus() && isVisible())
        edtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::edtCodigo1Exit()
{
    // A locked field means an address or product is already being counted, so its exit does
    // nothing.
    if (!edtCodigo1->isEnabled() || edtCodigo1->text().trimmed().isEmpty())
        return;
    const int inventario = ObjInventario->Codigo();
    // Spaces are removed and the code normalised before the lookups, and vgLocalizacao keeps this
    // form for every later query.
    vgLocalizacao = NormalizeAddressCode(RemoveSpaces(edtCodigo1->text()));
    if (PorEndereco()) {
        // "0" goes where the by-product path passes the product code.
        CdsPesqEndereco->carregar(TInventario::PesqEndColetor(QStringLiteral("0"), vgLocalizacao));
        if (CdsPesqEndereco->isEmpty())
            throw EColetor(QStringLiteral("Endereço não cadastrado!"));
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(inventario));
        // locate also makes the address's row current. The address must be among this inventory's
        // pending ones.
        if (!CdsItensEndereco->locate(QStringLiteral("Localizacao"), vgLocalizacao))
            throw EColetor(QStringLiteral("Endereço inválido!\rO endereço não faz parte deste\rinventário ou já foi contado."));
        // These rows are what btnInserirClick updates or appends to when counting by address.
        CdsListaProduto->carregar(TInventario::ListaProdColetor(inventario, vgLocalizacao));
        // The field then shows the address masked by its type. Since the field is locked
        // afterwards, it is not read again.
        edtCodigo1->setText(m_mascaras.DoTipo(vgLocalizacao, CdsPesqEndereco->asString(u"NmEnderecoTipo")));
    } else {
        // A label names the product only: each address has its own lots.
        const QString codigo = LerLeituraProduto(edtCodigo1->text()).Codigo;
        CdsPesqProd->carregar(TInventario::PesqProdColetor(codigo, codigo, QStringLiteral("%"), inventario));
        if (CdsPesqProd->isEmpty())
            throw EColetor(QStringLiteral("Produto não cadastrado!"));
        CdsItensProduto->carregar(TInventario::PegarProdutoInventario(inventario));
        // The product from the lookup must be among this inventory's pending products.
        if (!CdsItensProduto->locate(QStringLiteral("CodProduto"), CdsPesqProd->fieldByName(u"CodProduto")))
            throw EColetor(QStringLiteral("Produto inválido!\rO produto não faz parte deste\rinventário ou já foi contado."));
        lblDescricao->setText(CdsPesqProd->asString(u"Produto"));
        vgCodProduto = CdsPesqProd->asString(u"CodProduto");
        // The by-product list: one row per address, which the second code then selects.
        CdsListaEndereco->carregar(TInventario::ListaEndColetor(inventario, vgCodProduto.toLongLong()));
    }
    // Reached only if nothing above threw, so a failed code leaves the first field open for
    // another scan.
    Habilitar();
}

void TFrmInventarioColetor::edtCodigo2Exit()
{
    const QString texto = RemoveSpaces(edtCodigo2->text());
    if (texto.isEmpty())
        return;
    const int inventario = ObjInventario->Codigo();
    if (PorEndereco()) {
        const TLeituraProduto lido = LerProdutoNumerico(texto, QStringLiteral("Código inválido!"));
        const QString codigo = lido.Codigo;
        CdsPesqProd->carregar(TInventario::PesqProdColetor(codigo, codigo, vgLocalizacao, inventario));
        // Cleared so the next scan replaces the rejected code.
        if (CdsPesqProd->isEmpty()) {
            edtCodigo2->clear();
            throw EColetor(QStringLiteral("Produto não cadastrado!"));
        }
        RecusarForaDoPicking(CdsPesqEndereco, CdsPesqProd, vgLocalizacao,
                             QStringLiteral("Produto inválido!\rO Produto informado não pertence ao Endereço de picking selecionado!"));
        lblDescricao->setText(CdsPesqProd->asString(u"Produto"));
        // The lot and dates come from the lookup's current row; with several lots held, that is
        // its first row.
        edtLote->setText(CdsPesqProd->asString(u"NmLote"));
        EdtDtFabricacao->setText(TextoData(CdsPesqProd->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(CdsPesqProd->asDate(u"DtVencimento")));
        vgCodProduto = CdsPesqProd->asString(u"CodProduto");
        // With no lot at the address, the lot from the inventory's own count for this product and
        // address is used, if there is one.
        if (edtLote->text().isEmpty()) {
            CdsGetLoteContagem->carregar(TInventario::GetLoteContagem(inventario, vgCodProduto.toLongLong(), vgLocalizacao));
            if (!CdsGetLoteContagem->isEmpty()) {
                edtLote->setText(CdsGetLoteContagem->asString(u"Lote"));
                EdtDtFabricacao->setText(TextoData(CdsGetLoteContagem->asDate(u"DtFabricacao")));
                EdtDtVencimento->setText(TextoData(CdsGetLoteContagem->asDate(u"DtVencimento")));
            }
        }
        ListBox1->clear();
        ListBox1->addItems(Lotes(CdsPesqProd));
        // A GS1 label carrying a lot overrides the defaults above. The count then comes next only
        // if its dates are complete.
        const bool etiqueta = lido.GS1 && !lido.GS1->Lote.isEmpty();
        if (etiqueta)
            MostrarEtiqueta(*lido.GS1);
        FocarAposLote(etiqueta);
        return;
    }

    vgLocalizacao = NormalizeAddressCode(texto);
    CdsPesqEndereco->carregar(TInventario::PesqEndColetor(vgCodProduto, vgLocalizacao));
    ListBox1->clear();
    // The list is filled before the empty check, so an unknown address leaves the picker empty.
    ListBox1->addItems(Lotes(CdsPesqEndereco));
    if (CdsPesqEndereco->isEmpty()) {
        edtCodigo2->clear();
        throw EColetor(QStringLiteral("Endereço não cadastrado!"));
    }
    const QString tipo = CdsPesqEndereco->asString(u"NmEnderecoTipo");
    RecusarForaDoPicking(CdsPesqEndereco, CdsPesqProd, vgLocalizacao,
                         QStringLiteral("Endereço inválido!\rO Endereço de picking informado não pertence ao Produto selecionado!\r"));
    // locate also makes the listed address's row current, which the lot choice below reads.
    const bool listado = CdsListaEndereco->locate(QStringLiteral("nmEndereco"), vgLocalizacao);
    // An address not on the product's list is counted only if AdicionarEnderecoNaoListado accepts
    // it.
    if (!listado && !AdicionarEnderecoNaoListado()) {
        // The first code is locked while counting: the address is asked again.
        edtCodigo2->clear();
        PermanecerNoCampo(edtCodigo2);
        return;
    }
    if (!listado)
        CdsListaEndereco->first();
    const QString lote = CdsListaEndereco->isEmpty() ? QString() : CdsListaEndereco->asString(u"Lote");
    // Example: the list row has lot "A" and the address holds "B" and "A": "A" is shown. If it
    // holds only "B", the first held lot, "B", is shown. A list row with no lot also falls back to
    // the first held lot.
    if (lote.isEmpty() || !CdsPesqEndereco->locate(QStringLiteral("NmLote"), lote))
        CdsPesqEndereco->first();
    edtLote->setText(CdsPesqEndereco->asString(u"NmLote"));
    EdtDtFabricacao->setText(TextoData(CdsPesqEndereco->asDate(u"dtFabricacao")));
    EdtDtVencimento->setText(TextoData(CdsPesqEndereco->asDate(u"dtVencimento")));
    edtCodigo2->setText(m_mascaras.DoTipo(vgLocalizacao, tipo));
    // false: the lot came from the lookups and was not read from a label.
    FocarAposLote(false);
}

bool TFrmInventarioColetor::MostrarDatas(TMemTable *tabela, const QString &campoLote, const QString &lote)
{
    // locate moves the table's current row to the lot, so the dates are read from that row.
    if (tabela->locate(campoLote, lote)) {
        EdtDtFabricacao->setText(TextoData(tabela->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(tabela->asDate(u"DtVencimento")));
        return true;
    }
    // Counting by address, the dates already shown are kept for an unknown lot. Counting by
    // product, they are cleared so new ones must be typed.
    if (!PorEndereco()) {
        EdtDtFabricacao->clear();
        EdtDtVencimento->clear();
    }
    return false;
}

void TFrmInventarioColetor::edtLoteExit()
{
    const QString lote = edtLote->text().trimmed();
    if (lote.isEmpty())
        return;
    // The second code must come first, since the lot lookups depend on it.
    if (edtCodigo2->text().isEmpty()) {
        edtCodigo2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A label scanned here names the lot once its GTIN is the product's.
    if (const auto etiqueta = LerLoteGS1(edtLote->text(), vgCodProduto.toLongLong())) {
        MostrarEtiqueta(*etiqueta);
        FocarAposLote(true);
        return;
    }
    // A lot held here brings its dates: the count is next. A new one's dates are typed.
    if (MostrarDatas(PorEndereco() ? CdsPesqProd : CdsPesqEndereco, QStringLiteral("NmLote"), lote))
        FocarAposLote(true);
}

void TFrmInventarioColetor::MostrarEtiqueta(const TLeituraGS1 &etiqueta)
{
    const QString lote = etiqueta.Lote.toUpper();
    // The lots held for the second code: the product's when counting by address, the address's
    // when counting by product.
    TMemTable *lotes = PorEndereco() ? CdsPesqProd : CdsPesqEndereco;
    edtLote->setText(lote);
    // A held lot takes its stored dates, not the label's. The label only raises a warning, shown
    // when AvisoValidadeGS1 returns text against the stored expiry.
    if (lotes->locate(QStringLiteral("NmLote"), lote, true)) {
        EdtDtFabricacao->setText(TextoData(lotes->asDate(u"DtFabricacao")));
        EdtDtVencimento->setText(TextoData(lotes->asDate(u"DtVencimento")));
        if (const QString aviso = AvisoValidadeGS1(etiqueta, lotes->asDate(u"DtVencimento")); !aviso.isEmpty())
            ShowWarning(aviso);
        return;
    }
    // A lot not held here is counted as a typed one, with the label's dates.
    EdtDtFabricacao->setText(TextoData(etiqueta.Fabricacao));
    EdtDtVencimento->setText(TextoData(etiqueta.Validade));
}

void TFrmInventarioColetor::ListBox1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    edtLote->setText(item->text());
    // The picked lot is applied even when no dates are found for it.
    MostrarDatas(PorEndereco() ? CdsPesqProd : CdsPesqEndereco, QStringLiteral("NmLote"), item->text());
}

void TFrmInventarioColetor::btnInserirClick()
{
    if (edtCodigo1->text().trimmed().isEmpty()) {
        edtCodigo1->setFocus(Qt::OtherFocusReason);
        // Without a first code there is nothing to count against, so focus goes back to it.
        return;
    }
    // Each refusal selects the field it names: the next scan replaces it.
    if (edtCodigo2->text().isEmpty())
        RecusarCampo(edtCodigo2, lblCodigo2->text() + QStringLiteral(" inválido..."));
    if (edtLote->text().trimmed().isEmpty())
        RecusarCampo(edtLote, QStringLiteral("Lote inválido!"));
    const QDate fabricacao = ParseDateFromEdit(EdtDtFabricacao, QStringLiteral("Data de Fabricação"));
    const QDate vencimento = ParseDateFromEdit(EdtDtVencimento, QStringLiteral("Data de Vencimento"));
    // A manufacturing date after today's date is refused.
    if (fabricacao > TPlataforma::atual().agora().date())
        RecusarCampo(EdtDtFabricacao, QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
    // The expiry must be strictly later: equal dates, such as both on the same day, are refused
    // too.
    if (!(vencimento > fabricacao))
        RecusarCampo(EdtDtFabricacao, QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
    // Nine digits at most: more is a code scanned into the wrong field.
    const qlonglong quantidade = QuantidadeDoCampo(EdtQuantidade, QStringLiteral("Quantidate inválida!"));
    // Counting by address, rows are product and lot at that address. Counting by product, they are
    // address and lot for that product.
    if (PorEndereco()) {
        AdicionarContagemProduto(quantidade);
    } else {
        AdicionarContagemEndereco(quantidade);
        // Moves the address list back to its first row after the write.
        CdsListaEndereco->first();
    }
    // Only the row fields are reset: the first code and the list stay for the next scan.
    Limpar();
}

void TFrmInventarioColetor::AdicionarContagemProduto(qlonglong quantidade)
{
    const qlonglong produto = vgCodProduto.toLongLong();
    const QString lote = edtLote->text().trimmed().toUpper();
    // A divergent row's count is unknown here: its flag says whether it is above 0.
    auto acimaDeZero = [](const TMemRow &l) {
        return l.isNull(u"QtdContagem") ? l.asInteger(u"ContagemPositiva") == 1 : l.asInteger(u"QtdContagem") > 0;
    };
    // On a pallet address, a positive count of a product is refused while another lot of it is
    // already above zero. Example: lot A counted as 5, then lot B as 3, is refused. Setting A to 0
    // first lets B in.
    if (EhPallet(CdsPesqEndereco->asString(u"NmEnderecoTipo")) && quantidade > 0
        && CdsListaProduto->contar([&](const TMemRow &l) {
               return l.asInteger(u"CodProduto") == produto && l.asString(u"Lote") != lote && acimaDeZero(l);
           }) > 0)
        throw EColetor(QStringLiteral("Movimentação inválida!\rNão é permitido inserir Lotes diferentes do mesmo produto num "
                                      "único Pallet. Informe quantidade ZERO para o lote errado e tente novamente."));
    if (CdsListaProduto->locate({QStringLiteral("CodProduto"), QStringLiteral("Lote")}, {produto, lote})) {
        // Status 2 rows are settled and cannot be changed.
        if (CdsListaProduto->asInteger(u"Status") == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + CdsListaProduto->asString(u"QtdContagem")
                           + QStringLiteral(") e não pode ser alterado!"));
        CdsListaProduto->setValor(u"QtdContagem", quantidade);
        CdsListaProduto->setValor(u"ContagemPositiva", quantidade > 0 ? 1 : 0);
        // Any edit resets Status to 0.
        CdsListaProduto->setValor(u"Status", 0);
        return;
    }
    qlonglong estoque = 0;
    // The stock comes from the lookup's row for this lot: 0 when the lot is not held there.
    if (CdsPesqProd->locate(QStringLiteral("NmLote"), lote))
        estoque = CdsPesqProd->asInteger(u"QtdEstoque");
    // A new product and lot pair for this address is appended with Status 0.
    CdsListaProduto->inserir({{QStringLiteral("CodProduto"), produto},
                              {QStringLiteral("Produto"), lblDescricao->text()},
                              {QStringLiteral("Lote"), lote},
                              {QStringLiteral("DtFabricacao"), ParseDate(EdtDtFabricacao->text(), QString())},
                              {QStringLiteral("DtVencimento"), ParseDate(EdtDtVencimento->text(), QString())},
                              {QStringLiteral("QtdEstoque"), estoque},
                              {QStringLiteral("QtdContagem"), quantidade},
                              {QStringLiteral("ContagemPositiva"), quantidade > 0 ? 1 : 0},
                              {QStringLiteral("Status"), 0}});
}

void TFrmInventarioColetor::AdicionarContagemEndereco(qlonglong quantidade)
{
    const QString lote = edtLote->text().trimmed().toUpper();
    const QDate fabricacao = ParseDate(EdtDtFabricacao->text(), QString());
    const QDate vencimento = ParseDate(EdtDtVencimento->text(), QString());
    const bool listado = CdsListaEndereco->locate(QStringLiteral("nmEndereco"), vgLocalizacao);
    if (!listado) {
        // An address left out of the list may hold a settled item of this lot.
        CdsGetLoteContagem->carregar(
            TInventario::GetLoteContagem(ObjInventario->Codigo(), vgCodProduto.toLongLong(), vgLocalizacao));
        // Status 2 means the lot is settled at that address, and the count is refused.
        if (CdsGetLoteContagem->locate(QStringLiteral("Lote"), lote) && CdsGetLoteContagem->asInteger(u"Status") == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + CdsGetLoteContagem->asString(u"QtdContagem")
                           + QStringLiteral(") e não pode ser alterado!"));
    }
    qlonglong estoque = 0;
    if (CdsPesqEndereco->locate(QStringLiteral("NmLote"), lote))
        estoque = CdsPesqEndereco->asInteger(u"QtdEstoque");
    // The same address and lot is preferred. Failing that, a row of the address with no lot takes
    // this one, before a new row is appended.
    const bool achou = CdsListaEndereco->locate({QStringLiteral("nmEndereco"), QStringLiteral("Lote")}, {vgLocalizacao, lote})
        // A row of the address without lot takes the typed one.
        || CdsListaEndereco->locate({QStringLiteral("nmEndereco"), QStringLiteral("Lote")}, {vgLocalizacao, QString()});
    if (achou) {
        // The lot is written too, since the matched row may be the lot-less one.
        CdsListaEndereco->setValor(u"Lote", lote);
        CdsListaEndereco->setValor(u"DtFabricacao", fabricacao);
        CdsListaEndereco->setValor(u"DtVencimento", vencimento);
        CdsListaEndereco->setValor(u"QtdEstoque", estoque);
        CdsListaEndereco->setValor(u"QtdContagem", quantidade);
        return;
    }
    // Neither row was found: a new address and lot row is appended with Status 0.
    CdsListaEndereco->inserir({{QStringLiteral("nmEndereco"), vgLocalizacao},
                               {QStringLiteral("nmEnderecoTipo"), CdsPesqEndereco->asString(u"NmEnderecoTipo")},
                               {QStringLiteral("Lote"), lote},
                               {QStringLiteral("DtFabricacao"), fabricacao},
                               {QStringLiteral("DtVencimento"), vencimento},
                               {QStringLiteral("QtdEstoque"), estoque},
                               {QStringLiteral("QtdContagem"), quantidade},
                               {QStringLiteral("Status"), 0}});
}
