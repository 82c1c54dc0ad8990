// The product check: its two pages, the keys that reach them, and the state
// the receiving and its type put the screen in.
#include "frmentradacadastrarcoletorprodutos.h"

#include "entrada.h"
#include "frmentradacadastrarcoletor.h"
#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmprodutocadastrarcoletor.h"
#include "gridmodel.h"
#include "helperstela.h"
#include "janelaprincipal.h"
#include "lote.h"
#include "produto.h"
#include "usuario.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The single shared screen: Registrar's callbacks, Instancia and LiberarObjetos all go through it.
// Being a QPointer, it reads null once the screen is deleted, so the next opening builds a fresh
// one.
QPointer<TfrmEntradaCadastrarColetorProdutos> &instancia()
{
    static QPointer<TfrmEntradaCadastrarColetorProdutos> tela;
    return tela;
}
} // namespace

// The screen starts disabled with no product, and stays that way until Exibir enables entry for
// the receiving's conference type.
TfrmEntradaCadastrarColetorProdutos::TfrmEntradaCadastrarColetorProdutos(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmEntradaCadastrarColetorProdutos"));
    setWindowTitle(QStringLiteral("Cadastrar Entrada - Produtos"));
    MontarTela();
    Desabilitar();
    LimparProduto();
}

TfrmEntradaCadastrarColetorProdutos::~TfrmEntradaCadastrarColetorProdutos()
{
    // The sub-screens hold the receiving too: they go with this screen.
    for (QWidget *w : {static_cast<QWidget *>(m_lotes.data()), static_cast<QWidget *>(m_segregado.data()),
                       static_cast<QWidget *>(m_devolucao.data())}) {
        // A QPointer reads null for a sub-screen never opened or already deleted, so only the live
        // ones are scheduled for deletion.
        if (w)
            w->deleteLater();
    }
}

void TfrmEntradaCadastrarColetorProdutos::Registrar()
{
    // These are the hooks handed to the receiving screen. abrir reuses or creates the single
    // screen, gives it the receiving and segregation reason, then shows it; liberar discards it.
    TfrmEntradaCadastrarColetor::TConferencia c;
    c.abrir = [](TfrmEntradaCadastrarColetor &, TEntrada &entrada, int codigoSegregado) {
        QPointer<TfrmEntradaCadastrarColetorProdutos> &tela = instancia();
        // A screen deleted elsewhere leaves the pointer null, so a new one is created here.
        if (!tela)
            tela = new TfrmEntradaCadastrarColetorProdutos;
        tela->Definir(&entrada, codigoSegregado);
        tela->Exibir();
        if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
            janela->MostrarTela(tela);
        else
            tela->show();
        // The product field takes focus only if Exibir enabled entry, which happens for conference
        // types 1 and 2 only.
        if (tela->EdtCodProd->isEnabled())
            tela->EdtCodProd->setFocus(Qt::OtherFocusReason);
    };
    c.liberar = [] {
        if (TfrmEntradaCadastrarColetorProdutos *tela = instancia()) {
            // The pointer is cleared first, so an abrir that follows builds a new screen instead
            // of reusing the one being deleted.
            instancia() = nullptr;
            // It holds the receiving as it was: gone with the old type.
            tela->LiberarObjetos();
            tela->hide();
            tela->deleteLater();
        }
    };
    TfrmEntradaCadastrarColetor::DefinirConferencia(std::move(c));
}

TfrmEntradaCadastrarColetorProdutos *TfrmEntradaCadastrarColetorProdutos::Instancia()
{
    return instancia();
}

TfrmEntradaCadastrarColetorLotes *TfrmEntradaCadastrarColetorProdutos::TelaLotes() const
{
    return m_lotes;
}

TfrmEntradaCadastrarColetorSegregado *TfrmEntradaCadastrarColetorProdutos::TelaSegregado() const
{
    return m_segregado;
}

TfrmEntradaCadastrarColetorDevolucao *TfrmEntradaCadastrarColetorProdutos::TelaDevolucao() const
{
    return m_devolucao;
}

TfrmProdutoCadastrarColetor *TfrmEntradaCadastrarColetorProdutos::TelaProduto() const
{
    return m_produto;
}

void TfrmEntradaCadastrarColetorProdutos::MontarTela()
{
    pgcProdutos = new QTabWidget(this);
    pgcProdutos->setObjectName(QStringLiteral("pgcProdutos"));
    MontarProduto();
    MontarItens();
    pgcProdutos->addTab(pgProduto, QStringLiteral("Produto"));
    pgcProdutos->addTab(pgItens, QStringLiteral("Itens"));
    CriarTeclas();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(pgcProdutos);
    layout->addWidget(lblTeclas);

    // The tab order follows the entry sequence: product, lot, manufacture date, expiry date,
    // boxes, units, then Inserir.
    setTabOrder(EdtCodProd, edtLote);
    setTabOrder(edtLote, edtDataFabricacao);
    setTabOrder(edtDataFabricacao, edtDataVencimento);
    setTabOrder(edtDataVencimento, edtQtdCaixa);
    setTabOrder(edtQtdCaixa, edtQtdUnidade);
    setTabOrder(edtQtdUnidade, btnInserir);
}

std::function<void()> TfrmEntradaCadastrarColetorProdutos::Acao(void (TfrmEntradaCadastrarColetorProdutos::*f)())
{
    return [this, f] {
        // m_ocupado stays raised while f runs and drops when this scope ends, even if f fails.
        // Desativar and event() read it so that dialogs opened by f do not clear the entry.
        const TOcupado ocupado(m_ocupado);
        ComErro([this, f] { (this->*f)(); });
    };
}

// ---------------------------------------------------------------------------
// States

void TfrmEntradaCadastrarColetorProdutos::Desabilitar()
{
    // After the base class, the entry, lot and date controls go off and the divergence column is
    // hidden again. Only the Fechar shortcut is left.
    TfrmPadraoColetor::Desabilitar();
    HabilitarEntrada(false);
    for (QWidget *w : {static_cast<QWidget *>(edtLote), static_cast<QWidget *>(btnLotes),
                       static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(false);
    dbgProdutos->setColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"), true);
    DefinirAtalhos({aFechar});
}

void TfrmEntradaCadastrarColetorProdutos::HabilitarEntrada(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(EdtCodProd), static_cast<QWidget *>(btnEditar),
                       static_cast<QWidget *>(edtQtdCaixa), static_cast<QWidget *>(lblMais),
                       static_cast<QWidget *>(edtQtdUnidade), static_cast<QWidget *>(btnInserir)})
        w->setEnabled(sim);
    // The pop-up's Lotes, Devolução and Segregado actions follow the same switch as the fields.
    // Exibir/Ocultar Divergência stays available.
    for (QAction *a : {mnuLotes, mnuDevolucao, mnuSegregado})
        a->setEnabled(sim);
    btnLimpar->setEnabled(sim);
}

void TfrmEntradaCadastrarColetorProdutos::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    // Product, lot and authorizing user are dropped. The shared pointer is cleared only if it
    // still names this screen.
    vgLote.reset();
    vgProduto.reset();
    cdUsuarioAuth = 0;
    if (instancia() == this)
        instancia() = nullptr;
}

void TfrmEntradaCadastrarColetorProdutos::Definir(TEntrada *pEntrada, int pCodigoSegregado)
{
    // This only stores the values; nothing is reloaded until Exibir runs.
    vgEntrada = pEntrada;
    vgCodigoSegregado = pCodigoSegregado;
}

void TfrmEntradaCadastrarColetorProdutos::Exibir()
{
    // The grid is reloaded and the divergence column hidden. Entry is enabled only for conference
    // types 1 or 2; any other type, including 0 from TipoConferencia, leaves the screen read-only.
    RecarregarProdutos();
    dbgProdutos->setColumnHidden(dsProdutos->colunaDoCampo(u"qtDivergente"), true);
    const bool conferir = TipoConferencia() == 1 || TipoConferencia() == 2;
    HabilitarEntrada(conferir);
    pgcProdutos->setCurrentWidget(pgProduto);
    if (conferir)
        EdtCodProd->setFocus(Qt::OtherFocusReason);
}

int TfrmEntradaCadastrarColetorProdutos::TipoConferencia() const
{
    // This gives 0 when there is no receiving or it has no type, which Exibir treats as no
    // conference.
    return vgEntrada && vgEntrada->Tipo() ? vgEntrada->Tipo()->TipoConferencia().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::EstoqueTipo() const
{
    return vgEntrada && vgEntrada->Tipo() ? vgEntrada->Tipo()->Estoque().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::Controle() const
{
    // Ativar reads this value: 1 puts back the remembered lot text, 2 the remembered dates; 0
    // means no product.
    return vgProduto ? vgProduto->Controle().Codigo() : 0;
}

int TfrmEntradaCadastrarColetorProdutos::CodigoUsuario() const
{
    return vgUsuario ? vgUsuario->Codigo() : 0;
}
