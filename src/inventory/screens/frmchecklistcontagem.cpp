/*
 * Counts a stock checklist on a collector. The list page loads the open checklists; Enter or a
 * double-click opens one, which loads its items into CdsListaCheckListProd. The first code (an
 * address or a product, per PorEndereco) fixes vgLocalizacao or vgCodProduto and copies that
 * visit's items into CdsConferidos. The second code, the lot and the dates then lead to a
 * quantity. Inserir writes the count into CdsConferidos with Alterado 1, and Salvar sends only
 * those rows before reloading the items. The vg* members carry state between these steps, so the
 * exits must run in field order: EdtCodigo1Exit before EdtCodigo2Exit before CbLoteExit.
 */
#include "frmchecklistcontagem.h"

#include "componentesinventario.h"
#include "endereco.h"
#include "erros.h"
#include "helpers.h"
#include "helperstela.h"
#include "inventario.h"
#include "leituraproduto.h"
#include "lote.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "plataforma.h"
#include "teclastela.h"
#include "usuario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace {
// %1 is filled with the lot name, both for a GS1 label's lot and for one scanned into the lot
// field.
const QString MsgLoteNaoCadastrado = QStringLiteral("Lote inválido!\rO lote %1 não está cadastrado para este produto.");
} // namespace

using namespace ComponentesInventario;

TFrmCheckListContagem::TFrmCheckListContagem(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmCheckListContagem"));
    setWindowTitle(QStringLiteral("CheckList de Estoque"));

    // The page set must exist before the Criar* methods, because each parents its tab to it.
    PgcCheckList = CriarPaginas(this, QStringLiteral("PgcCheckList"));
    // Masks are read once per screen; later parameter changes are not seen until the screen is
    // rebuilt.
    m_mascaras = TMascarasEndereco::Ler();
    CriarLista();
    CriarConferencia();
    CriarItens();
    PgcCheckList->addTab(TabCheckList, QStringLiteral("Lista de CheckList"));
    PgcCheckList->addTab(TabConferencia, QStringLiteral("Conferência"));
    PgcCheckList->addTab(TabItensCheckList, QStringLiteral("Itens no CheckList"));
    // Created after the tabs are added so the corner widget sits beside them.
    lblNrCheckList = CriarNumeroAba(PgcCheckList, QStringLiteral("lblNrCheckList"));
    // CriarTeclas must run before the currentChanged handler first fires and before MontarTela,
    // both of which use lblTeclas.
    CriarTeclas();
    connect(PgcCheckList, &QTabWidget::currentChanged, this, [this](int i) {
        // vgIdCheckList is read when the tab changes, so it has to be set before the tab is
        // switched to an open list.
        setWindowTitle(i == 0 ? QStringLiteral("CheckList de Estoque")
                              : QStringLiteral("CheckList : ") + QString::number(vgIdCheckList));
        MostrarNumeroAberto(lblNrCheckList, lblTeclas, i != 0, vgIdCheckList);
        // The items page always shows the whole checklist.
        if (i == 2)
            CdsListaCheckListProd->setFiltro({});
        if (i == 1 && pgcConferencia->currentIndex() == 0)
            (EdtCodigo1->isEnabled() ? EdtCodigo1 : EdtCodigo2)->setFocus(Qt::OtherFocusReason);
    });

    MontarTela(this, PgcCheckList, lblTeclas);

    vgCodigoFuncao = 0;
    // Limpar and Desabilitar run after all widgets exist because they touch fields on every page.
    Limpar();
    Desabilitar();
    DefinirAtalhos({aFechar});
}

TFrmCheckListContagem::~TFrmCheckListContagem() = default;

TCores TFrmCheckListContagem::CorLinha(const TMemRow &linha)
{
    // A row with no user has not been counted yet and keeps the grid's default colours, matching
    // the white "Não Conferido" legend.
    if (linha.asInteger(u"CdUsuario") == 0)
        return {};
    // Counted rows are green when the count equals stock and red otherwise: stock 12 counted 10 is
    // red.
    if (linha.asInteger(u"qtdcontagem") == linha.asInteger(u"qtdestoque"))
        return {Verde, QColor(Qt::white)};
    return {QColor(Qt::red), QColor(Qt::white)};
}

void TFrmCheckListContagem::CriarLista()
{
    TabCheckList = new QWidget(PgcCheckList);
    TabCheckList->setObjectName(QStringLiteral("TabCheckList"));
    EdtIdChecklist = CampoNomeado(TabCheckList, QStringLiteral("EdtIdChecklist"));
    // Only digits are accepted in the checklist number, matching the integer search
    // LocalizarNumero does.
    FiltrarDigitos(EdtIdChecklist);
    CdsListaCheckList = new TMemTable(this);
    CdsListaCheckList->setObjectName(QStringLiteral("CdsListaCheckList"));
    // The inventory list's bar (TCompl is 0 here, so it stays empty).
    AdicionarBarraConclusao(CdsListaCheckList);
    DbgCheckListLista = CriarGrade(TabCheckList, QStringLiteral("DbgCheckListLista"));
    DsListaCheckList = new TGridModel(CdsListaCheckList, this);
    DsListaCheckList->setColunas({{QStringLiteral("IdCheckList"), QStringLiteral("Id"), 30},
                                  {QStringLiteral("DefTipo"), QStringLiteral("Tipo"), 70},
                                  {QStringLiteral("Perc"), QStringLiteral("%Conclusão"), 70},
                                  {QStringLiteral("Data"), QStringLiteral("Data"), 70}});
    DsListaCheckList->vincular(DbgCheckListLista);

    MontarPaginaLista(TabCheckList, QStringLiteral("CheckList"), EdtIdChecklist, DbgCheckListLista);
    // Typing a checklist number moves the grid to the first matching row, and a row picked in the
    // grid shows its number in the field.
    AcompanharNumero(EdtIdChecklist, CdsListaCheckList, QStringLiteral("IdCheckList"));
    // A double-click opens the grid's current row; errors from opening are shown through ComErro.
    connect(DbgCheckListLista, &QTableView::doubleClicked, this, [this] { ComErro([this] { AbrirCheckList(); }); });
}

void TFrmCheckListContagem::CriarConferencia()
{
    TabConferencia = new QWidget(PgcCheckList);
    TabConferencia->setObjectName(QStringLiteral("TabConferencia"));
    pgcConferencia = CriarPaginasNaPagina(TabConferencia, QStringLiteral("pgcConferencia"));

    TabContagem = new QWidget(pgcConferencia);
    TabContagem->setObjectName(QStringLiteral("TabContagem"));
    // The struct binds references to these members, so the pointers are valid as soon as
    // CriarCamposContagem returns.
    CriarCamposContagem(TabContagem,
                        {EdtCodigo1, EdtCodigo2, EdtDtFabricacao, EdtDtVencimento, EdtQuantidade, btnInserir,
                         lblCodigo1, lblCodigo2, lblDescricao},
                        QStringLiteral("EdtCodigo1"), QStringLiteral("EdtCodigo2"), [this] {
                            // Editable so a lot can be typed or scanned; NoInsert keeps typed text
                            // out of the item list, which holds only lots from the lookups.
                            CbLote = new QComboBox(TabContagem);
                            CbLote->setObjectName(QStringLiteral("CbLote"));
                            CbLote->setEditable(true);
                            CbLote->setInsertPolicy(QComboBox::NoInsert);
                            CbLote->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                            CbLote->setMinimumContentsLength(8);
                            Maiusculas(CbLote->lineEdit());
                        });
    // Digits only until a checklist opens; AbrirCheckList sets the filter again for the
    // checklist's type.
    FiltrarDigitos(EdtCodigo1);
    LblProx = new QLabel(QStringLiteral("Próx.:"), TabContagem);
    LblProx->setObjectName(QStringLiteral("LblProx"));
    // lblDescricao was created by CriarCamposContagem just above, so its bold font is available
    // here.
    LblProx->setFont(lblDescricao->font());
    // One line, cut at the screen's edge.
    LblProx->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *g = new QGridLayout(TabContagem);
    g->setContentsMargins(2, 1, 2, 1);
    g->setVerticalSpacing(1);
    g->addWidget(lblCodigo1, 0, 0);
    g->addWidget(EdtCodigo1, 0, 1);
    g->addWidget(lblCodigo2, 1, 0);
    g->addWidget(EdtCodigo2, 1, 1);
    g->addWidget(lblDescricao, 2, 0, 1, 2);
    // The lot row's label can be made only now, after the criarLote callback has created CbLote.
    g->addWidget(Rotulo(QStringLiteral("Lote:"), CbLote, TabContagem), 3, 0);
    g->addWidget(CbLote, 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Dt. Fabricação:"), EdtDtFabricacao, TabContagem), 4, 0);
    g->addWidget(EdtDtFabricacao, 4, 1);
    g->addWidget(Rotulo(QStringLiteral("Dt. Vencimento:"), EdtDtVencimento, TabContagem), 5, 0);
    g->addWidget(EdtDtVencimento, 5, 1);
    g->addWidget(Rotulo(QStringLiteral("Quantidade:"), EdtQuantidade, TabContagem), 6, 0);
    g->addWidget(EdtQuantidade, 6, 1);
    g->addWidget(btnInserir, 7, 1);
    g->addWidget(LblProx, 8, 0, 1, 2);
    g->setColumnStretch(1, 1);
    // Row 9 is empty and takes the spare height, pushing the fields to the top.
    g->setRowStretch(9, 1);

    TabConferidos = new QWidget(pgcConferencia);
    TabConferidos->setObjectName(QStringLiteral("TabConferidos"));
    dbgLista = CriarGrade(TabConferidos, QStringLiteral("dbgLista"));
    BtnSalvarLista = Botao(QStringLiteral("Salvar"), TabConferidos, QStringLiteral("BtnSalvarLista"));
    BtnCancelarLista = Botao(QStringLiteral("Cancelar"), TabConferidos, QStringLiteral("BtnCancelarLista"));
    BtnZerar = Botao(QStringLiteral("Zerar "), TabConferidos, QStringLiteral("BtnZerar"));
    auto *gl = new QGridLayout(TabConferidos);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(dbgLista, 0, 0, 1, 3);
    gl->addWidget(BtnSalvarLista, 1, 0);
    gl->addWidget(BtnCancelarLista, 1, 1);
    gl->addWidget(BtnZerar, 1, 2);
    gl->setRowStretch(0, 1);

    pgcConferencia->addTab(TabContagem, QStringLiteral("Contagem"));
    pgcConferencia->addTab(TabConferidos, QStringLiteral("Itens Conferidos"));
    connect(pgcConferencia, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            (EdtCodigo1->isEnabled() ? EdtCodigo1 : EdtCodigo2)->setFocus(Qt::OtherFocusReason);
    });

    CdsListaCheckListProd = new TMemTable(this);
    CdsListaCheckListProd->setObjectName(QStringLiteral("CdsListaCheckListProd"));
    CdsConferidos = new TMemTable(this);
    CdsConferidos->setObjectName(QStringLiteral("CdsConferidos"));
    CdsPesqEndereco = new TMemTable(this);
    CdsPesqProd = new TMemTable(this);
    CdsPesqLote = new TMemTable(this);

    DsConferidos = new TGridModel(CdsConferidos, this);
    // These column names must match the fields of the checklist items, because CarregarConferidos
    // copies those rows field for field.
    DsConferidos->setColunas({{QStringLiteral("CdProduto"), QStringLiteral("Cód.Prod."), 38},
                              {QStringLiteral("NmProduto"), QStringLiteral("Descrição"), 80},
                              {QStringLiteral("NmLote"), QStringLiteral("Lote"), 50},
                              {QStringLiteral("Dtvencimento"), QStringLiteral("Vencimento"), 65},
                              {QStringLiteral("NmEndereco"), QStringLiteral("Endereço"), 65},
                              {QStringLiteral("qtdestoque"), QStringLiteral("Estoq"), 40},
                              {QStringLiteral("qtdcontagem"), QStringLiteral("Cont."), 40},
                              {QStringLiteral("DataHora"), QStringLiteral("Data/hora"), 95},
                              {QStringLiteral("CdUsuario"), QStringLiteral("Usuário"), 45}});
    // Both grids share CorLinha, so a row's colour means the same on the conferidos subpage and
    // the items page.
    DsConferidos->setCorLinha(&TFrmCheckListContagem::CorLinha);
    DsConferidos->vincular(dbgLista);

    AoSairDoCampo(EdtCodigo1, [this] { EdtCodigo1Exit(); });
    AoSairDoCampo(EdtCodigo2, [this] { EdtCodigo2Exit(); });
    AoSairDoCampo(CbLote, [this] { CbLoteExit(); });
    // Any change of lot text refreshes the dates; Limpar and MostrarLote block this signal while
    // they set the text themselves.
    connect(CbLote, &QComboBox::currentTextChanged, this, [this] { ComErro([this] { CbLoteChange(); }); });
    connect(btnInserir, &QPushButton::clicked, this, [this] { ComErro([this] { btnInserirClick(); }); });
    connect(BtnSalvarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnSalvarListaClick(); }); });
    connect(BtnCancelarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnCancelarListaClick(); }); });
    connect(BtnZerar, &QPushButton::clicked, this, [this] { ComErro([this] { BtnZerarClick(); }); });
    // Each move of the items' current row updates the "Próx." hint.
    connect(CdsListaCheckListProd, &TMemTable::registroAtualAlterado, this, [this] { AtualizarProx(); });
}

void TFrmCheckListContagem::CriarItens()
{
    TabItensCheckList = new QWidget(PgcCheckList);
    TabItensCheckList->setObjectName(QStringLiteral("TabItensCheckList"));
    DbgItens = CriarGrade(TabItensCheckList, QStringLiteral("DbgItens"));
    DsItens = new TGridModel(CdsListaCheckListProd, this);
    DsItens->setColunas({{QStringLiteral("CdProduto"), QStringLiteral("Cód.Prod."), 38},
                         {QStringLiteral("NmEndereco"), QStringLiteral("Endereço"), 60},
                         {QStringLiteral("NmProduto"), QStringLiteral("Descrição"), 80},
                         {QStringLiteral("NmLote"), QStringLiteral("Lote"), 50},
                         {QStringLiteral("qtdestoque"), QStringLiteral("Estoq"), 40},
                         {QStringLiteral("qtdcontagem"), QStringLiteral("Cont"), 40},
                         {QStringLiteral("DtFabricacao"), QStringLiteral("Dt.Fabr."), 65},
                         {QStringLiteral("Dtvencimento"), QStringLiteral("Vencimento"), 65}});
    DsItens->setCorLinha(&TFrmCheckListContagem::CorLinha);
    DsItens->vincular(DbgItens);
    auto *g = new QGridLayout(TabItensCheckList);
    g->setContentsMargins(2, 2, 2, 2);
    g->addWidget(DbgItens, 0, 0, 1, 3);
    g->addWidget(Legenda(QStringLiteral("Divergente"), QColor(Qt::red), TabItensCheckList), 1, 0);
    g->addWidget(Legenda(QStringLiteral("Confirmado"), Verde, TabItensCheckList), 1, 1);
    g->addWidget(Legenda(QStringLiteral("Não Conferido"), QColor(Qt::white), TabItensCheckList), 1, 2);
    g->setRowStretch(0, 1);

    // A title click sorts the rows that grid shows by that column first.
    const std::tuple<QTableView *, TGridModel *, TMemTable *> grades[] = {
        {DbgItens, DsItens, CdsListaCheckListProd}, {dbgLista, DsConferidos, CdsConferidos}};
    // Both grids sort through their own table: the field behind the clicked column is passed to
    // ToggleSortField.
    for (const auto &[grade, modelo, tabela] : grades) {
        connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [modelo, tabela](int coluna) {
            // Capturing by reference is enough here because ComErro runs the inner lambda at once,
            // while modelo and tabela are still alive.
            ComErro([&] { ToggleSortField(*tabela, modelo->campoDaColuna(coluna)); });
        });
    }
}

void TFrmCheckListContagem::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // With a checklist open, showing the screen again keeps the count in progress rather than
    // reloading the list.
    if (vgIdCheckList != 0)
        return;
    // A failed load is reported by ComErro; the field is still cleared and focused.
    ComErro([this] { CdsListaCheckList->carregar(TInventario::ConfChecklist(11)); });
    EdtIdChecklist->clear();
    MostrarPaginas(PgcCheckList, false);
    EdtIdChecklist->setFocus(Qt::OtherFocusReason);
}

bool TFrmCheckListContagem::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Enter in the checklist number is always consumed here, so the base class never moves focus
    // on from it.
    if (campo == EdtIdChecklist && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        // Only the checklist whose number this is: a number of none opens nothing.
        if (LocalizarNumero(EdtIdChecklist, CdsListaCheckList, QStringLiteral("IdCheckList"), QStringLiteral("CheckList")))
            ComErro([this] { AbrirCheckList(); });
        // Returning true stops the base handler even when the field was empty and nothing opened.
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// Every event of the application passes here (the base's filter).
bool TFrmCheckListContagem::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the second code clears every field after it, but keeps EdtCodigo1 and its lookups.
    // Limpar's focus check keeps this from refocusing while focus is already arriving.
    if (objeto == EdtCodigo2 && evento->type() == QEvent::FocusIn)
        Limpar();
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

void TFrmCheckListContagem::AbrirCheckList()
{
    // An empty list has no current row to read, so nothing opens.
    if (CdsListaCheckList->isEmpty())
        return;
    vgIdCheckList = static_cast<int>(CdsListaCheckList->asInteger(u"IdCheckList"));
    vgTipo = CdsListaCheckList->asString(u"Tipo");
    // The two labels swap with the checklist's type: an address checklist asks for the address
    // first, a product checklist for the product.
    lblCodigo1->setText(PorEndereco() ? QStringLiteral("Endereço:") : QStringLiteral("Produto:"));
    lblCodigo2->setText(PorEndereco() ? QStringLiteral("Produto:") : QStringLiteral("Endereço:"));
    // A product checklist's first code is a product: a GS1 scan holds letters.
    FiltrarDigitos(EdtCodigo1, PorEndereco());
    // Items are loaded before the pages switch, so the tab handler and AtualizarProx see this
    // checklist's rows.
    RecarregarItens();
    // MostrarPaginas makes page 1 current, which fires the tab handler using the vgIdCheckList set
    // above.
    MostrarPaginas(PgcCheckList, true);
    pgcConferencia->setCurrentIndex(0);
    Limpar();
    Desabilitar();
    lblDescricao->clear();
    // Moving to the first item refreshes the "Próx." hint.
    CdsListaCheckListProd->first();
    EdtCodigo1->clear();
    EdtCodigo1->setFocus(Qt::OtherFocusReason);
}

void TFrmCheckListContagem::RecarregarItens()
{
    CdsListaCheckListProd->carregar(TInventario::ConfChecklistProd(vgIdCheckList, vgTipo));
}

void TFrmCheckListContagem::AtualizarProx()
{
    // With no items, the hint shows only its caption.
    if (CdsListaCheckListProd->isEmpty()) {
        LblProx->setText(QStringLiteral("Próx.:"));
        return;
    }
    const QString produto = CdsListaCheckListProd->asString(u"NmProduto");
    const QString endereco = CdsListaCheckListProd->asString(u"NmEndereco");
    // The hint is built from the current item's address and product, in the order the checklist
    // type counts them.
    LblProx->setText(PorEndereco() ? QStringLiteral("Próx: ") + endereco + QLatin1Char(' ') + produto.left(20)
                                   : QStringLiteral("Próx: ") + produto + QLatin1Char(' ') + produto.left(20) + endereco);
}

void TFrmCheckListContagem::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    // Only the first code stays enabled: a visit starts again from its address or product.
    EdtCodigo1->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCodigo2, CbLote, EdtDtFabricacao, EdtDtVencimento, EdtQuantidade,
                                                        btnInserir, BtnSalvarLista, BtnCancelarLista, BtnZerar})
        w->setEnabled(false);
    // Focus moves only while a checklist is open and its counting subpage shows, so disabling from
    // elsewhere does not pull focus.
    if (vgIdCheckList != 0 && PgcCheckList->currentIndex() == 1 && pgcConferencia->currentIndex() == 0)
        EdtCodigo1->setFocus(Qt::OtherFocusReason);
}

void TFrmCheckListContagem::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    // The first code is locked for the visit, which also makes EdtCodigo1Exit return early until
    // Desabilitar re-enables it.
    EdtCodigo1->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCodigo2, CbLote, EdtDtFabricacao, EdtDtVencimento, EdtQuantidade,
                                                        btnInserir, BtnSalvarLista, BtnCancelarLista, BtnZerar})
        w->setEnabled(true);
    EdtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmCheckListContagem::Limpar()
{
    TfrmPadraoColetor::Limpar();
    EdtCodigo2->clear();
    EdtDtFabricacao->clear();
    EdtDtVencimento->clear();
    {
        // Blocked so clearing the lot does not run CbLoteChange against the old product and
        // address.
        const QSignalBlocker bloqueio(CbLote);
        CbLote->clear();
        CbLote->setEditText(QString());
    }
    lblDescricao->clear();
    // Quantity restarts at "0", the value btnInserirClick also gets for an empty field.
    EdtQuantidade->setText(QStringLiteral("0"));
    pgcConferencia->setCurrentIndex(0);
    // The focus and visibility checks avoid refocusing when called from the FocusIn filter or
    // while the screen is hidden.
    if (EdtCodigo2->isEnabled() && !EdtCodigo2->hasFocus() && isVisible())
        EdtCodigo2->setFocus(Qt::OtherFocusReason);
}

void TFrmCheckListContagem::CarregarConferidos()
{
    // Every row of the address (or product), whatever the list's order.
    QList<TCampoDef> campos = CdsListaCheckListProd->campos();
    // Alterado marks rows counted during this visit: copied rows start at 0 and btnInserirClick
    // sets 1.
    campos.append({QStringLiteral("Alterado"), TTipoCampo::Inteiro});
    TDataPacket pacote(campos);
    const TDataPacket itens = CdsListaCheckListProd->pacote();
    for (int i = 0; i < itens.quantidade(); ++i) {
        // Products are compared as text of the integer code, because vgCodProduto holds the code
        // as a string.
        const bool doVisitado = PorEndereco() ? itens.texto(i, u"NmEndereco") == vgLocalizacao
                                              : QString::number(itens.inteiro(i, u"CdProduto")) == vgCodProduto;
        if (!doVisitado)
            continue;
        QVariantList linha = itens.linhas().at(i);
        // The appended 0 fills the Alterado column added to the field list above.
        linha.append(0);
        pacote.adicionarLinha(linha);
    }
    CdsConferidos->carregar(pacote);
}

void TFrmCheckListContagem::EdtCodigo1Exit()
{
    // Skipped while the field is locked during a visit, and when nothing was entered.
    if (!EdtCodigo1->isEnabled() || EdtCodigo1->text().trimmed().isEmpty())
        return;
    if (PorEndereco()) {
        vgLocalizacao = NormalizeAddressCode(RemoveSpaces(EdtCodigo1->text()));
        // The address lookup passes product "0" and must find the address before the checklist is
        // checked for it.
        CdsPesqEndereco->carregar(TInventario::PesqEndColetor(QStringLiteral("0"), vgLocalizacao));
        if (CdsPesqEndereco->isEmpty())
            throw EColetor(QStringLiteral("Endereço Inválido!"));
        // locate leaves the items' current row on the address, which the hint and later lookups
        // read.
        if (!CdsListaCheckListProd->locate(QStringLiteral("NmEndereco"), vgLocalizacao))
            throw EColetor(QStringLiteral("Endereço não Incluído no CheckList ou já contado!"));
        // The field then shows the address formatted by its type's mask, while vgLocalizacao keeps
        // the normalised code.
        EdtCodigo1->setText(m_mascaras.DoTipo(vgLocalizacao, CdsPesqEndereco->asString(u"NmEnderecoTipo")));
        CarregarConferidos();
        // Both tables are ordered address, product, lot, so a visit's rows run through one
        // address.
        CdsConferidos->setIndexFieldNames(QStringLiteral("NmEndereco;CdProduto;NmLote"));
        CdsListaCheckListProd->setIndexFieldNames(QStringLiteral("NmEndereco;CdProduto;NmLote"));
    } else {
        // The scan names one product, found as the product lookup finds it; a
        // label names the product only: each address has its own lots.
        const QString codigo = LerLeituraProduto(EdtCodigo1->text()).Codigo;
        // The same code goes into both lookup arguments; a GS1 label is reduced to its product
        // code by LerLeituraProduto.
        CdsPesqProd->carregar(TInventario::PesqProdColetor(codigo, codigo, QStringLiteral("%"), 0));
        if (CdsPesqProd->isEmpty()) {
            EdtCodigo1->clear();
            throw EColetor(QStringLiteral("Produto inválido!"));
        }
        // The lookup's CodProduto is matched against the checklist's CdProduto, so any code form
        // the lookup accepts reaches the same item.
        if (!CdsListaCheckListProd->locate(QStringLiteral("CdProduto"), CdsPesqProd->fieldByName(u"CodProduto")))
            throw EColetor(QStringLiteral("Produto não Incluído no CheckList ou já contado!"));
        // vgCodProduto takes the checklist's own code, the value later steps compare rows with.
        vgCodProduto = CdsListaCheckListProd->asString(u"CdProduto");
        CarregarConferidos();
        CdsConferidos->setIndexFieldNames(QStringLiteral("CdProduto;NmEndereco;NmLote"));
        CdsListaCheckListProd->setIndexFieldNames(QStringLiteral("CdProduto;NmEndereco;NmLote"));
    }
    // Reached only when every check passed: a throw leaves the first code enabled for another try.
    Habilitar();
}

void TFrmCheckListContagem::MostrarLote(const QString &lote)
{
    const QSignalBlocker bloqueio(CbLote);
    // The text is set with signals blocked, and the dates are then refreshed by one explicit call
    // rather than by a second signal.
    CbLote->setEditText(lote);
    CbLoteChange();
}

void TFrmCheckListContagem::EdtCodigo2Exit()
{
    const QString texto = RemoveSpaces(EdtCodigo2->text());
    if (texto.isEmpty())
        return;
    // Read before any branch can change vgCodProduto, for the product checklist's item lookup
    // below.
    const qlonglong produtoAtual = vgCodProduto.toLongLong();
    if (PorEndereco()) {
        // In an address checklist the second code is a product and must parse as an integer.
        const TLeituraProduto lido = LerProdutoNumerico(texto, QStringLiteral("Código de Produto inválido!"));
        const QString codigo = lido.Codigo;
        // A label's lot the product does not have refuses the whole scan, as
        // counting a typed one would.
        if (lido.GS1 && !lido.GS1->Lote.isEmpty() && !LoteCadastrado(lido.Produto->Codigo(), lido.GS1->Lote)) {
            EdtCodigo2->clear();
            throw EColetor(MsgLoteNaoCadastrado.arg(lido.GS1->Lote));
        }
        // The lookup is scoped to the address and checklist chosen in the first code.
        CdsPesqProd->carregar(TInventario::PesqProdCheckList(codigo, codigo, vgLocalizacao, vgIdCheckList));
        if (CdsPesqProd->isEmpty()) {
            EdtCodigo2->clear();
            throw EColetor(QStringLiteral("Produto não cadastrado!"));
        }
        RecusarForaDoPicking(CdsPesqEndereco, CdsPesqProd, vgLocalizacao,
                             QStringLiteral("Produto inválido!\rProduto não pertence ao Picking selecionado!\r"));
        {
            const QSignalBlocker bloqueio(CbLote);
            CbLote->clear();
            // Distinct lots of the lookup fill the combo with signals blocked; the lot shown is
            // set below.
            CbLote->addItems(Lotes(CdsPesqProd, true));
        }
        vgCodProduto = CdsPesqProd->asString(u"CodProduto");
        lblDescricao->setText(CdsPesqProd->asString(u"Produto"));
        if (!CdsListaCheckListProd->locate({QStringLiteral("NmEndereco"), QStringLiteral("CdProduto")},
                                           {vgLocalizacao, vgCodProduto.toLongLong()}))
            CdsListaCheckListProd->first();
        if (!CdsPesqProd->locate(QStringLiteral("NmLote"), CdsListaCheckListProd->asString(u"NmLote")))
            CdsPesqProd->first();
        const bool etiqueta = lido.GS1 && !lido.GS1->Lote.isEmpty();
        // A label that carries a lot shows that lot and compares its expiry; otherwise the chosen
        // lookup lot is shown.
        if (etiqueta)
            MostrarEtiqueta(*lido.GS1);
        else
            MostrarLote(CdsPesqProd->asString(u"NmLote"));
        FocarAposLote(etiqueta);
        return;
    }

    vgLocalizacao = NormalizeAddressCode(texto);
    // In a product checklist the second code is an address, looked up for the product from the
    // first code.
    CdsPesqEndereco->carregar(TInventario::PesqEndColetor(vgCodProduto, vgLocalizacao));
    {
        const QSignalBlocker bloqueio(CbLote);
        CbLote->clear();
        // The lots are filled before the empty check; an invalid address leaves the combo empty
        // anyway.
        CbLote->addItems(Lotes(CdsPesqEndereco));
    }
    if (CdsPesqEndereco->isEmpty()) {
        EdtCodigo2->clear();
        throw EColetor(QStringLiteral("Endereço inválido!"));
    }
    const QString tipo = CdsPesqEndereco->asString(u"NmEnderecoTipo");
    // CdsPesqProd still holds the product found in EdtCodigo1Exit, so a picking address is checked
    // against it.
    RecusarForaDoPicking(CdsPesqEndereco, CdsPesqProd, vgLocalizacao,
                         QStringLiteral("Endereço inválido!\rPicking não pertence ao Produto selecionado!\r"));
    const bool listado = CdsListaCheckListProd->locate({QStringLiteral("CdProduto"), QStringLiteral("NmEndereco")},
                                                       {produtoAtual, vgLocalizacao});
    // An address the checklist lacks for this product may still be counted if the operator agrees;
    // otherwise the field is emptied and focus stays on it.
    if (!listado && !AdicionarEnderecoNaoListado()) {
        EdtCodigo2->clear();
        PermanecerNoCampo(EdtCodigo2);
        return;
    }
    if (!listado)
        CdsListaCheckListProd->first();
    // The lot chosen follows the checklist item's lot when this address has it, else the address's
    // first lot.
    if (!CdsPesqEndereco->locate(QStringLiteral("NmLote"), CdsListaCheckListProd->asString(u"NmLote")))
        CdsPesqEndereco->first();
    MostrarLote(CdsPesqEndereco->asString(u"NmLote"));
    EdtCodigo2->setText(m_mascaras.DoTipo(vgLocalizacao, tipo));
    FocarAposLote(false);
}

void TFrmCheckListContagem::CbLoteChange()
{
    // Dates are emptied first, so an unknown lot leaves both blank.
    EdtDtFabricacao->clear();
    EdtDtVencimento->clear();
    const QString lote = CbLote->currentText().trimmed();
    if (lote.isEmpty())
        return;
    const qlonglong produto = vgCodProduto.toLongLong();
    const TDataPacket itens = CdsListaCheckListProd->pacote();
    // The first source of dates is the checklist item for this product, address and lot.
    for (int i = 0; i < itens.quantidade(); ++i) {
        if (itens.inteiro(i, u"CdProduto") == produto && itens.texto(i, u"NmEndereco") == vgLocalizacao
            && itens.texto(i, u"NmLote") == lote) {
            EdtDtFabricacao->setText(TextoData(itens.valor(i, u"DtFabricacao").toDate()));
            EdtDtVencimento->setText(TextoData(itens.valor(i, u"Dtvencimento").toDate()));
            return;
        }
    }
    // The second is the address lookup's row for the lot; locate also moves that table's current
    // row.
    if (CdsPesqEndereco->locate(QStringLiteral("NmLote"), lote)) {
        EdtDtFabricacao->setText(TextoData(CdsPesqEndereco->asDate(u"dtFabricacao")));
        EdtDtVencimento->setText(TextoData(CdsPesqEndereco->asDate(u"dtVencimento")));
        return;
    }
    // The last is the product's registered lots, skipped when no product is set (vgCodProduto
    // converts to 0).
    if (produto > 0) {
        CdsPesqLote->carregar(TLote::ListarLotes(produto));
        if (CdsPesqLote->locate(QStringLiteral("nmLote"), lote)) {
            EdtDtFabricacao->setText(TextoData(CdsPesqLote->asDate(u"dtFabricacao")));
            EdtDtVencimento->setText(TextoData(CdsPesqLote->asDate(u"dtVencimento")));
        }
    }
}

bool TFrmCheckListContagem::LoteCadastrado(qint64 produto, const QString &lote)
{
    // Reloads the product's lots on every call and leaves the table on the match, where callers
    // read the registered name.
    CdsPesqLote->carregar(TLote::ListarLotes(produto));
    return CdsPesqLote->locate(QStringLiteral("nmLote"), lote, true);
}

void TFrmCheckListContagem::MostrarEtiqueta(const TLeituraGS1 &etiqueta)
{
    // The lot as registered: a scanned name may differ in case.
    MostrarLote(LoteCadastrado(vgCodProduto.toLongLong(), etiqueta.Lote) ? CdsPesqLote->asString(u"nmLote")
                                                                         : etiqueta.Lote);
    // MostrarLote has just filled the expiry through CbLoteChange, so this is the expiry recorded
    // for the lot; an empty field gives an invalid date.
    const QDate cadastrada = QDate::fromString(EdtDtVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    if (const QString aviso = AvisoValidadeGS1(etiqueta, cadastrada); !aviso.isEmpty())
        ShowWarning(aviso);
}

void TFrmCheckListContagem::CbLoteExit()
{
    // A label scanned here names the lot once its GTIN is the product's.
    if (const auto etiqueta = LerLoteGS1(CbLote->currentText(), vgCodProduto.toLongLong())) {
        if (!LoteCadastrado(vgCodProduto.toLongLong(), etiqueta->Lote))
            throw EColetor(MsgLoteNaoCadastrado.arg(etiqueta->Lote));
        MostrarEtiqueta(*etiqueta);
    }
    const QString lote = CbLote->currentText().trimmed();
    if (lote.isEmpty())
        return;
    const TDataPacket itens = CdsListaCheckListProd->pacote();
    for (int i = 0; i < itens.quantidade(); ++i) {
        if (itens.texto(i, u"NmEndereco") == vgLocalizacao && itens.texto(i, u"NmLote") == lote
            && itens.inteiro(i, u"CdProduto") == vgCodProduto.toLongLong() && itens.inteiro(i, u"CdUsuario") != 0) {
            if (TMensagens::atual().mostrar(QStringLiteral("Reconferência"),
                                            QStringLiteral("Item já conferido... Confirma Reconferência."),
                                            TIcone::Pergunta, TBotoes::SimNao)
                == TResposta::Nao) {
                Limpar();
                Desabilitar();
                return;
            }
            // Only the first matching row is asked about.
            break;
        }
    }
    // Runs after the recount question, so a declined recount never reaches the pallet check.
    VerificarLotePallet();
    // A lot with its dates known: the count is next.
    if (!EdtDtFabricacao->text().isEmpty() && !EdtDtVencimento->text().isEmpty() && EdtQuantidade->isEnabled()) {
        EdtQuantidade->setFocus(Qt::OtherFocusReason);
        EdtQuantidade->selectAll();
    }
}

void TFrmCheckListContagem::VerificarLotePallet()
{
    // Only pallet addresses are limited, read from the address lookup's current row.
    if (!EhPallet(CdsPesqEndereco->asString(u"NmEnderecoTipo")))
        return;
    const QString lote = CbLote->currentText().trimmed();
    const qlonglong produto = vgCodProduto.toLongLong();
    // Counts other lots of the same product at this address with a count above zero: lot A counted
    // 5 then lot B gives 1 and is refused.
    const int outros = CdsConferidos->contar([&](const TMemRow &l) {
        return l.asInteger(u"CdProduto") == produto && l.asString(u"NmEndereco") == vgLocalizacao
            && l.asString(u"NmLote") != lote && l.asInteger(u"qtdcontagem") > 0;
    });
    if (outros > 0)
        throw EColetor(QStringLiteral("Verifique a contagem!\r\nPallet não pode armazenar mais de um lote do mesmo produto."));
}

void TFrmCheckListContagem::btnInserirClick()
{
    const QString lote = CbLote->currentText().trimmed();
    if (lote.isEmpty())
        RecusarCampo(CbLote, QStringLiteral("Lote inválido!"));
    const qlonglong produto = vgCodProduto.toLongLong();
    // Empty counts 0; a letter, or more digits than a stock quantity holds
    // (a code scanned in the wrong field), is refused.
    const qlonglong quantidade =
        QuantidadeDoCampo(EdtQuantidade, QStringLiteral("Quantidade inválida!"), {.vaziaZero = true});
    // With no user logged in, the count is stored under user 0, which CorLinha and Salvar treat as
    // not counted.
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    const QDateTime agora = TPlataforma::atual().agora();
    // An existing row for product, address and lot is overwritten, so counting one lot twice keeps
    // the last quantity.
    if (CdsConferidos->locate({QStringLiteral("CdProduto"), QStringLiteral("NmEndereco"), QStringLiteral("NmLote")},
                              {produto, vgLocalizacao, lote})) {
        CdsConferidos->setValor(u"qtdcontagem", quantidade);
        CdsConferidos->setValor(u"CdUsuario", usuario);
        CdsConferidos->setValor(u"DataHora", agora);
        CdsConferidos->setValor(u"Alterado", 1);
    } else {
        // A new row needs the lot's and address's codes, which saving sends instead of names.
        auto objLote = TLote::PegarLote(lote, produto);
        auto endereco = TEndereco::PegarEnderecoNome(vgLocalizacao);
        CdsConferidos->inserir({{QStringLiteral("CdProduto"), produto},
                                {QStringLiteral("NmProduto"), PorEndereco() ? lblDescricao->text() : CdsPesqProd->asString(u"Produto")},
                                {QStringLiteral("NmLote"), lote},
                                {QStringLiteral("DtFabricacao"), ParseDate(EdtDtFabricacao->text(), QStringLiteral("Data de Fabricação"))},
                                {QStringLiteral("Dtvencimento"), ParseDate(EdtDtVencimento->text(), QStringLiteral("Data de Vencimento"))},
                                {QStringLiteral("NmEndereco"), vgLocalizacao},
                                {QStringLiteral("IdCheckList"), vgIdCheckList},
                                {QStringLiteral("cdlote"), objLote->Codigo()},
                                {QStringLiteral("cdendereco"), endereco->Codigo()},
                                {QStringLiteral("qtdestoque"), 0},
                                {QStringLiteral("qtdcontagem"), quantidade},
                                {QStringLiteral("CdUsuario"), usuario},
                                {QStringLiteral("DataHora"), agora},
                                {QStringLiteral("Alterado"), 1}});
    }
    // Clearing returns focus to the second code for the next item of the same visit.
    Limpar();
}

void TFrmCheckListContagem::BtnSalvarListaClick()
{
    // Every row of the visit must have a user; one uncounted row blocks the whole save.
    if (CdsConferidos->contar([](const TMemRow &l) { return l.asInteger(u"CdUsuario") == 0; }) > 0)
        throw EColetor(PorEndereco() ? QStringLiteral("Você precisa conferir todos Produtos no endereço!")
                                     : QStringLiteral("Você precisa conferir todos os endereços!"));
    // Only what this visit counted: a later recount by another operator stays.
    QList<TCheckListLinha> linhas;
    for (int i = 0; i < CdsConferidos->recordCount(); ++i) {
        const TMemRow l = CdsConferidos->linha(i);
        // Rows copied with Alterado 0 are left out even if counted earlier, so another operator's
        // earlier counts are not resent.
        if (l.asInteger(u"Alterado") != 1)
            continue;
        linhas.append({l.asInteger(u"CdProduto"), static_cast<int>(l.asInteger(u"cdlote")),
                       static_cast<int>(l.asInteger(u"cdendereco")), l.asInteger(u"qtdcontagem"), l.asDateTime(u"DataHora")});
    }
    // The whole batch goes in one call; if it throws, the visit stays loaded and can be saved
    // again.
    TInventario::SalvarCheckList(vgIdCheckList, linhas, vgUsuario ? vgUsuario->Codigo() : 0);
    BtnCancelarListaClick();
    // Reloading picks up the saved counts, so the items grid colours reflect them.
    RecarregarItens();
}

void TFrmCheckListContagem::BtnZerarClick()
{
    const QString pergunta = PorEndereco() ? QStringLiteral("Deseja realmente zerar o Endereço? ")
                                           : QStringLiteral("Deseja realmente zerar o Produto? ");
    // Only an explicit Sim continues; any other reply leaves everything as it is.
    if (TMensagens::atual().mostrar(QStringLiteral("Zerar Estoque."), pergunta, TIcone::Pergunta, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    if (PorEndereco()) {
        // The address code comes from the current conferidos row, or from a lookup by name when
        // the visit has no rows.
        const int endereco = CdsConferidos->isEmpty() ? TEndereco::PegarEnderecoNome(vgLocalizacao)->Codigo()
                                                      : static_cast<int>(CdsConferidos->asInteger(u"cdendereco"));
        // Zero stands for the side not used: an address zeroing passes product 0, and a product
        // zeroing passes address 0.
        TInventario::ZerarCheckListProd(vgIdCheckList, 0, endereco, usuario);
    } else {
        TInventario::ZerarCheckListProd(vgIdCheckList, vgCodProduto.toLongLong(), 0, usuario);
    }
    BtnCancelarListaClick();
    // Zeroing changes the checklist's rows, so they are reloaded just as after a save.
    RecarregarItens();
}

void TFrmCheckListContagem::BtnCancelarListaClick()
{
    Limpar();
    Desabilitar();
    EdtCodigo1->setEnabled(true);
    EdtCodigo1->clear();
    // Unsaved counts of the visit are dropped with the table.
    CdsConferidos->limpar();
    EdtCodigo1->setFocus(Qt::OtherFocusReason);
}
