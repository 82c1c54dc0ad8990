// The inventory screen's "Lista" page: the rows of the address (or
// product) counted in this visit, saved together or dropped.
#include "frminventariocoletor.h"

#include "componentesinventario.h"

#include "erros.h"
#include "helperstela.h"
#include "inventario.h"
#include "memtable.h"
#include "historico.h"
#include "usuario.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace ComponentesInventario;

namespace {
// The lot, dates and quantities of a counted row of either list.
TContagemItem LinhaContagem(const TMemRow &l)
{
    // The caller adds the one field that differs: the product code for the address list, or the
    // address name for the product list.
    TContagemItem c;
    c.Lote = l.asString(u"Lote");
    c.DtFabricacao = l.asDate(u"DtFabricacao");
    c.DtVencimento = l.asDate(u"DtVencimento");
    c.QtdEstoque = l.asInteger(u"QtdEstoque");
    c.QtdContagem = l.asInteger(u"QtdContagem");
    return c;
}
} // namespace

void TFrmInventarioColetor::CriarListaContagem()
{
    pgLista = new QWidget(pgcContagem);
    pgLista->setObjectName(QStringLiteral("pgLista"));
    dbgLista = CriarGrade(pgLista, QStringLiteral("dbgLista"));
    BtnSalvarLista = Botao(QStringLiteral("Salvar"), pgLista, QStringLiteral("BtnSalvarLista"));
    BtnCancelarLista = Botao(QStringLiteral("Cancelar"), pgLista, QStringLiteral("BtnCancelarLista"));
    auto *gl = new QGridLayout(pgLista);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(dbgLista, 0, 0, 1, 2);
    gl->addWidget(Legenda(QStringLiteral("Finalizado"), VerdeClaro, pgLista), 1, 0);
    gl->addWidget(Legenda(QStringLiteral("Divergente"), QColor(Qt::yellow), pgLista), 1, 1);
    gl->addWidget(BtnSalvarLista, 2, 0);
    gl->addWidget(BtnCancelarLista, 2, 1);
    gl->setRowStretch(0, 1);

    CdsListaProduto = new TMemTable(this);
    CdsListaProduto->setObjectName(QStringLiteral("CdsListaProduto"));
    // Rows are kept in product, lot, then counted-quantity order.
    CdsListaProduto->setIndexFieldNames(QStringLiteral("CodProduto;Lote;QtdContagem"));
    CdsListaEndereco = new TMemTable(this);
    CdsListaEndereco->setObjectName(QStringLiteral("CdsListaEndereco"));
    CdsListaEndereco->setIndexFieldNames(QStringLiteral("nmEndereco;DtVencimento"));
    // Endereco is computed per row and never stored: nmEndereco masked according to whether
    // nmEnderecoTipo is a pallet type.
    CdsListaEndereco->adicionarCampoCalculado({QStringLiteral("Endereco"), TTipoCampo::Texto, 15, QStringLiteral("Endereço")},
                                              [this](const TMemRow &l) -> QVariant {
                                                  return Mascarar(l.asString(u"nmEndereco"), EhPallet(l.asString(u"nmEnderecoTipo")));
                                              });
    // One grid model serves the page, created over the product list.
    DsLista = new TGridModel(CdsListaProduto, this);
    DsLista->setCorLinha([this](const TMemRow &l) -> TCores {
        if (!PorEndereco())
            return {};
        switch (l.asInteger(u"Status")) {
        case 1:
            return {QColor(Qt::yellow), QColor(Qt::yellow)};
        case 2:
            return {VerdeClaro, QColor(Qt::black)};
        default:
            return {};
        }
    });
    DsLista->vincular(dbgLista);

    // Each handler runs inside ComErro, so the EColetor refusals thrown by the save reach ComErro
    // instead of leaving the slot.
    connect(BtnSalvarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnSalvarListaClick(); }); });
    connect(BtnCancelarLista, &QPushButton::clicked, this, [this] { ComErro([this] { BtnCancelarListaClick(); }); });
    connect(dbgLista, &QTableView::doubleClicked, this, [this] { ComErro([this] { dbgListaDblClick(); }); });
}

// Does nothing while the first code field is blank. By address, any row still at status 1 blocks
// the save. By product, any address row whose QtdContagem is still null blocks it. After a save,
// the matching items list is reloaded and the page is reset.
void TFrmInventarioColetor::BtnSalvarListaClick()
{
    if (edtCodigo1->text().trimmed().isEmpty())
        return;
    if (PorEndereco()) {
        if (CdsListaProduto->contar([](const TMemRow &l) { return l.asInteger(u"Status") == 1; }) > 0)
            throw EColetor(QStringLiteral("Conferência incompleta!\rConfira todas as divergências antes de salvar a contagem"));
        SalvarContagemEndereco();
        CdsItensEndereco->carregar(TInventario::PegarEnderecoInventarioContagem(ObjInventario->Codigo()));
    } else {
        if (CdsListaEndereco->contar([](const TMemRow &l) { return l.isNull(u"QtdContagem"); }) > 0)
            throw EColetor(QStringLiteral("Conferência incompleta!\rConfira todos os endereços antes de salvar a contagem"));
        SalvarContagemProduto();
        CdsItensProduto->carregar(TInventario::PegarProdutoInventario(ObjInventario->Codigo()));
    }
    // The reset returns to page 0, clears the fields and empties both lists, ready for the next
    // address or product.
    BtnCancelarListaClick();
}

// Only rows at status 0 are sent. Status 1 rows cannot remain (the caller refused them), and
// status 2 rows are skipped. Example: rows with statuses 0, 2, 0 send two items.
void TFrmInventarioColetor::SalvarContagemEndereco()
{
    QList<TContagemItem> linhas;
    for (int i = 0; i < CdsListaProduto->recordCount(); ++i) {
        const TMemRow l = CdsListaProduto->linha(i);
        if (l.asInteger(u"Status") != 0)
            continue;
        TContagemItem c = LinhaContagem(l);
        c.CodProduto = l.asInteger(u"CodProduto");
        linhas.append(c);
    }
    // The history row is prepared before the save. Its record is the inventory code, and its
    // observation reads e.g. "Contagem Inventário(12) Local: " followed by vgLocalizacao.
    IniciarHistorico();
    vgHistorico->setCodigoRegistro(ObjInventario->Codigo());
    vgHistorico->setObservacao(QStringLiteral("Contagem Inventário(") + QString::number(ObjInventario->Codigo())
                               + QStringLiteral(") Local: ") + vgLocalizacao);
    // With no logged user, the user name is sent empty.
    ObjInventario->SalvaContagemEndereco(vgLocalizacao, vgUsuario ? vgUsuario->Nome() : QString(), linhas, *vgHistorico);
}

// Every address row is sent, with nmEndereco as its location, and no history object is passed. A
// non-numeric vgCodProduto converts to 0.
void TFrmInventarioColetor::SalvarContagemProduto()
{
    QList<TContagemItem> linhas;
    for (int i = 0; i < CdsListaEndereco->recordCount(); ++i) {
        const TMemRow l = CdsListaEndereco->linha(i);
        TContagemItem c = LinhaContagem(l);
        c.Localizacao = l.asString(u"nmEndereco");
        linhas.append(c);
    }
    ObjInventario->SalvaContagemProd(vgCodProduto.toLongLong(), vgUsuario ? vgUsuario->Nome() : QString(), linhas);
}

void TFrmInventarioColetor::BtnCancelarListaClick()
{
    // The page is switched back first, then the fields and both lists are cleared, and focus
    // returns to the now-empty first code field.
    pgcContagem->setCurrentIndex(0);
    Limpar();
    Desabilitar();
    edtCodigo1->setEnabled(true);
    edtCodigo1->clear();
    lblDescricao->setText(QStringLiteral("Descrição"));
    CdsListaEndereco->limpar();
    CdsListaProduto->limpar();
    edtCodigo1->setFocus(Qt::OtherFocusReason);
}

void TFrmInventarioColetor::dbgListaDblClick()
{
    // A recount applies only to the address list, and only when it has a row.
    if (!PorEndereco() || CdsListaProduto->isEmpty())
        return;
    // The current row's lot goes to the clipboard, and its product code to the second field. The
    // data page then reopens so that product is counted again.
    QGuiApplication::clipboard()->setText(CdsListaProduto->asString(u"Lote"));
    edtCodigo2->setText(CdsListaProduto->asString(u"CodProduto"));
    pgcContagem->setCurrentIndex(0);
    edtCodigo2->setFocus(Qt::OtherFocusReason);
}
