// The windows the product check opens (the product, its lots, returns and
// segregated) and the way back: what was typed is remembered and restored
// when this screen is active again.
#include "frmentradacadastrarcoletorprodutos.h"

#include "frmentradacadastrarcoletordevolucao.h"
#include "frmentradacadastrarcoletorlotes.h"
#include "frmentradacadastrarcoletorsegregado.h"
#include "frmprodutocadastrarcoletor.h"
#include "helperstela.h"
#include "janelaprincipal.h"
#include "produto.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalBlocker>

void TfrmEntradaCadastrarColetorProdutos::GuardarDigitacao()
{
    // The product code, 0 without a product, is the flag: Ativar and Desativar act only when it is
    // nonzero.
    tmpCodigo = vgProduto ? vgProduto->Codigo() : 0;
    tmpLote = edtLote->text();
    tmpDataFabricacao = edtDataFabricacao->text();
    tmpDataVencimento = edtDataVencimento->text();
}

// Code 0 means nothing to restore.
void TfrmEntradaCadastrarColetorProdutos::LimparDigitacao()
{
    tmpCodigo = 0;
    tmpLote.clear();
    tmpDataFabricacao.clear();
    tmpDataVencimento.clear();
}

void TfrmEntradaCadastrarColetorProdutos::btnEditarClick()
{
    // The code is read before GuardarDigitacao and the field clearing.
    if (!vgProduto)
        return;
    const QString codigo = QString::number(vgProduto->Codigo());
    GuardarDigitacao();
    EdtCodProd->clear();
    EdtCodProd->setFocus(Qt::OtherFocusReason);
    try {
        if (!m_produto)
            m_produto = new TfrmProdutoCadastrarColetor;
        m_produto->ValidarAcesso();
        if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
            janela->MostrarTela(m_produto);
        m_produto->PegarProduto(codigo);
    } catch (...) {
        LimparDigitacao();
        delete m_produto.data();
        throw;
    }
}

void TfrmEntradaCadastrarColetorProdutos::btnLotesClick()
{
    if (!vgProduto)
        return;
    GuardarDigitacao();
    const qint64 codigo = vgProduto->Codigo();
    try {
        AbrirLotes();
    } catch (...) {
        LimparDigitacao();
        throw;
    }
    // The entry comes back from the remembered texts when this screen is
    // activated again.
    const QSignalBlocker bloqueio(EdtCodProd);
    // Signals are blocked so clearing the field does not trigger its handlers. The grid row is
    // kept on the product that was open.
    EdtCodProd->clear();
    LimparProduto();
    PosicionarProduto(codigo);
}

void TfrmEntradaCadastrarColetorProdutos::AbrirLotes()
{
    if (!vgProduto)
        return;
    // The FuncaoLotes permission is checked before any screen is created or shown.
    ValidarPermissao(FuncaoLotes);
    // A separately loaded product is handed over, so vgProduto stays with this screen.
    auto produto = TProduto::PegarProduto(QString::number(vgProduto->Codigo()));
    if (!m_lotes)
        m_lotes = new TfrmEntradaCadastrarColetorLotes;
    m_lotes->Definir(vgEntrada);
    m_lotes->SetvgProduto(std::move(produto));
    m_lotes->Exibir();
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->MostrarTela(m_lotes);
}

template <class T>
void TfrmEntradaCadastrarColetorProdutos::AbrirMotivo(QPointer<T> &tela, int funcao)
{
    // The grid's current row decides the product. If SelecionarProduto leaves none, nothing opens
    // and no permission is asked.
    const qint64 codigo = CodigoGrade();
    EdtCodProd->clear();
    SelecionarProduto(QString::number(codigo));
    if (!vgProduto)
        return;
    ValidarPermissao(funcao);
    auto produto = TProduto::PegarProduto(QString::number(vgProduto->Codigo()));
    // The screen is reused between openings, created on first use or after its deletion.
    if (!tela)
        tela = new T;
    tela->Definir(vgEntrada);
    tela->SetvgProduto(std::move(produto));
    tela->Exibir();
    if (TJanelaPrincipal *janela = TJanelaPrincipal::atual())
        janela->MostrarTela(tela);
}

void TfrmEntradaCadastrarColetorProdutos::mnuLotesClick()
{
    // The lot screen opens for the grid's current row; AbrirLotes returns if no product was
    // selected.
    const qint64 codigo = CodigoGrade();
    EdtCodProd->clear();
    SelecionarProduto(QString::number(codigo));
    AbrirLotes();
}

void TfrmEntradaCadastrarColetorProdutos::mnuDevolucaoClick()
{
    AbrirMotivo(m_devolucao, FuncaoDevolucao);
}

void TfrmEntradaCadastrarColetorProdutos::mnuSegregadoClick()
{
    AbrirMotivo(m_segregado, FuncaoSegregado);
}

void TfrmEntradaCadastrarColetorProdutos::Ativar()
{
    if (tmpCodigo != 0) {
        const qint64 codigo = tmpCodigo;
        const QString lote = tmpLote;
        const QString fabricacao = tmpDataFabricacao;
        const QString vencimento = tmpDataVencimento;
        // The memory is cleared before the replay, so the restore runs once even when it fails
        // halfway.
        LimparDigitacao();
        const TOcupado ocupado(m_ocupado);
        ComErro([&] {
            EdtCodProd->setText(QString::number(codigo));
            // The product is loaded as if the operator had left the field. The lot control then
            // decides what is put back: the lot text for control 1, the dates for control 2, each
            // only if its field is enabled.
            EdtCodProdExit();
            if (Controle() == 1 && edtLote->isEnabled()) {
                edtLote->setText(lote);
                // The next Enter finds the remembered lot.
                edtLote->setFocus(Qt::OtherFocusReason);
            } else if (Controle() == 2 && edtDataVencimento->isEnabled()) {
                edtDataFabricacao->setText(fabricacao);
                edtDataVencimento->setText(vencimento);
                edtDataVencimento->setFocus(Qt::OtherFocusReason);
            }
        });
        // Run from window activation: a failure is shown, never thrown
        // through Qt's event handling.
        ComErro([&] {
            // A separate ComErro reloads and positions the grid even if restoring the entry
            // failed.
            RecarregarProdutos();
            PosicionarProduto(codigo);
        });
    }
}

// The entry is cleared only when there is no own work, no modal dialog, entry is on and something
// is remembered. The remembered texts stay for Ativar.
void TfrmEntradaCadastrarColetorProdutos::Desativar()
{
    // Another screen taking over (not a dialog of this one's own work).
    if (m_ocupado == 0 && !QApplication::activeModalWidget() && EdtCodProd->isEnabled() && tmpCodigo != 0) {
        const QSignalBlocker bloqueio(EdtCodProd);
        EdtCodProd->clear();
        LimparProduto();
    }
}

bool TfrmEntradaCadastrarColetorProdutos::event(QEvent *evento)
{
    // Activation restores only outside own work. Deactivation always reaches Desativar, which
    // checks m_ocupado itself.
    if (evento->type() == QEvent::WindowActivate && m_ocupado == 0)
        Ativar();
    if (evento->type() == QEvent::WindowDeactivate)
        Desativar();
    return TfrmPadraoColetor::event(evento);
}

void TfrmEntradaCadastrarColetorProdutos::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    // Inside the main window the screens take turns as sub-windows.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // m_subjanela records the sub-window already connected, so showing the screen again does not
    // connect twice.
    if (sub && m_subjanela != sub) {
        m_subjanela = sub;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                    // Gaining the active state restores, losing it clears. Both are ignored on
                    // gaining while own work runs.
                    if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive) && m_ocupado == 0) {
                        // Back from another screen with nothing remembered:
                        // the next scan is a product. After the sub-window
                        // has put back its own last focus.
                        if (tmpCodigo == 0)
                            QMetaObject::invokeMethod(this, [this] { FocarCodigoAoVoltar(); }, Qt::QueuedConnection);
                        // Ativar does nothing when tmpCodigo is 0, leaving only the queued focus.
                        Ativar();
                    }
                    else if ((antes & Qt::WindowActive) && !(agora & Qt::WindowActive))
                        Desativar();
                });
    }
}
