/*
 * Moves replenished stock into picking addresses on the collector: the operator scans a product,
 * picks one of its lots, scans the destination picking address and types a quantity, and Enter
 * sends the transfer. CdsLoteEndeRep holds one row per product lot waiting for picking; every
 * check and the combo of lots read from it, and each lot's rows are looked up by product and lot
 * name. A 30-second timer reloads both tables, is stopped while a product is being worked on and
 * restarted by Recarregar and Limpar. After each transfer the tables are reloaded and the form is
 * cleared for the next product.
 */
#include "frmreposicaofinalizarcoletor.h"
#include "validade.h"

#include "gradereposicao.h"

#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "produto.h"
#include "reposicao.h"
#include "usuario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Reticencias = QStringLiteral("...");
const QString MsgQuantidade = QStringLiteral("Quantidade Inválida!!!");
} // namespace

TFrmReposicaoFinalizarColetor::TFrmReposicaoFinalizarColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmReposicaoFinalizarColetor"));
    setWindowTitle(QStringLiteral("Reposição - Transferência Picking"));

    EdtProduto = new QLineEdit(this);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    Maiusculas(EdtProduto);
    CbLote = new QComboBox(this);
    CbLote->setObjectName(QStringLiteral("CbLote"));
    EdtEndereco = new QLineEdit(this);
    EdtEndereco->setObjectName(QStringLiteral("EdtEndereco"));
    Maiusculas(EdtEndereco);
    EdtQuant = new QLineEdit(this);
    EdtQuant->setObjectName(QStringLiteral("EdtQuant"));
    LblProduto = new QLabel(Reticencias, this);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    LblEndereco = new QLabel(Reticencias, this);
    LblEndereco->setObjectName(QStringLiteral("LblEndereco"));

    CdsProdutoRep = new TMemTable(this);
    CdsProdutoRep->setObjectName(QStringLiteral("CdsProdutoRep"));
    CdsLoteEndeRep = new TMemTable(this);
    CdsLoteEndeRep->setObjectName(QStringLiteral("CdsLoteEndeRep"));
    DbgItemReposicao = CriarGradeReposicao(this, QStringLiteral("DbgItemReposicao"));
    DsLoteEndeRep = new TGridModel(CdsLoteEndeRep, this);
    vgCodigoFuncao = FuncaoReposicao;
    // Saldo and the product code are for profile 1 only.
    QList<TColunaGrid> colunas{{QStringLiteral("NmProduto"), QStringLiteral("Produto"), 78},
                               {QStringLiteral("NmLote"), QStringLiteral("Lote"), 62},
                               {QStringLiteral("DtVencimento"), QStringLiteral("Vencimento"), 84}};
    // Profile 1 gets narrower base columns so that the extra Saldo and product code columns fit on
    // the collector screen.
    if (vgUsuario && vgUsuario->Perfil().Codigo() == 1) {
        colunas[0].largura = 52;
        colunas[1].largura = 46;
        colunas[2].largura = 80;
        colunas.append({QStringLiteral("Saldo"), QStringLiteral("Saldo"), 34, Qt::AlignRight});
        colunas.append({QStringLiteral("CdProduto"), QStringLiteral("Cod.Prod"), 44});
    }
    DsLoteEndeRep->setColunas(colunas);
    DsLoteEndeRep->vincular(DbgItemReposicao);

    auto *grade = new QGridLayout;
    grade->setVerticalSpacing(2);
    grade->addWidget(Rotulo(QStringLiteral("Produto"), EdtProduto, this), 0, 0);
    grade->addWidget(EdtProduto, 0, 1);
    grade->addWidget(LblProduto, 1, 0, 1, 2);
    grade->addWidget(Rotulo(QStringLiteral("Lote"), CbLote, this), 2, 0);
    grade->addWidget(CbLote, 2, 1);
    grade->addWidget(Rotulo(QStringLiteral("Endereço"), EdtEndereco, this), 3, 0);
    grade->addWidget(EdtEndereco, 3, 1);
    grade->addWidget(LblEndereco, 4, 0, 1, 2);
    grade->addWidget(Rotulo(QStringLiteral("Quantidade"), EdtQuant, this), 5, 0);
    grade->addWidget(EdtQuant, 5, 1);
    grade->setColumnStretch(1, 1);
    auto *disponivel = new QGroupBox(QStringLiteral("Disponível para transferência"), this);
    auto *vg = new QVBoxLayout(disponivel);
    vg->setContentsMargins(2, 2, 2, 2);
    vg->addWidget(DbgItemReposicao);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(grade);
    layout->addWidget(disponivel, 1);

    // Reloads the lists every 30 s so balances changed elsewhere show up; the reload runs under
    // ComErro so a failing query is reported instead of escaping the timer slot.
    TmAtuaSaldo = new QTimer(this);
    TmAtuaSaldo->setObjectName(QStringLiteral("TmAtuaSaldo"));
    TmAtuaSaldo->setInterval(30000);
    connect(TmAtuaSaldo, &QTimer::timeout, this, [this] { ComErro([this] { Recarregar(); }); });

    AoSairDoCampo(EdtProduto, [this] { EdtProdutoExit(); });
    AoSairDoCampo(CbLote, [this] { CbLoteExit(); });
    AoSairDoCampo(EdtEndereco, [this] { EdtEnderecoExit(); });
    AoSairDoCampo(EdtQuant, [this] { EdtQuantExit(); });
    connect(EdtProduto, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.isEmpty()) {
            LblProduto->setText(Reticencias);
            LblEndereco->setText(Reticencias);
        }
    });
    // Typing an address before any product is refused at once: the text is wiped and focus goes
    // back to the product.
    connect(EdtEndereco, &QLineEdit::textEdited, this, [this] {
        ComErro([this] {
            if (!EdtProduto->text().trimmed().isEmpty())
                return;
            EdtEndereco->clear();
            EdtProduto->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral("Informar Produto para reposição"));
        });
    });
    // Quantity needs both earlier steps; the product is checked first, so with both empty the
    // operator is sent to the product field.
    connect(EdtQuant, &QLineEdit::textEdited, this, [this] {
        ComErro([this] {
            if (EdtProduto->text().trimmed().isEmpty()) {
                EdtQuant->clear();
                EdtProduto->setFocus(Qt::OtherFocusReason);
                throw EColetor(QStringLiteral("Informar Produto para reposição"));
            }
            if (EdtEndereco->text().trimmed().isEmpty()) {
                EdtQuant->clear();
                EdtEndereco->setFocus(Qt::OtherFocusReason);
                throw EColetor(QStringLiteral("Confirme o Picking do Produto."));
            }
        });
    });

    vmascPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vmascPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    // Under ComErro so a failed first load is reported and the form is still built and cleared.
    ComErro([this] { Recarregar(); });
    Limpar();
    DefinirAtalhos({aFechar});
}

TFrmReposicaoFinalizarColetor::~TFrmReposicaoFinalizarColetor() = default;

void TFrmReposicaoFinalizarColetor::showEvent(QShowEvent *evento)
{
    TfrmPadraoColetor::showEvent(evento);
    setFocusProxy(EdtProduto);
    EdtProduto->setFocus(Qt::OtherFocusReason);
}

// The stop before start restarts the 30 s countdown, so a manual reload pushes the next automatic
// one back by a full interval.
void TFrmReposicaoFinalizarColetor::Recarregar()
{
    CdsProdutoRep->carregar(TReposicao::ReposicaoItensColetor());
    CdsLoteEndeRep->carregar(TReposicao::ReposicaoLoteEndeColetor());
    TmAtuaSaldo->stop();
    TmAtuaSaldo->start();
}

void TFrmReposicaoFinalizarColetor::SelecaoInicial()
{
    // A sector that demands the lot makes the operator choose it.
    CbLote->setCurrentIndex(vExigirLote || CbLote->count() == 0 ? -1 : 0);
}

void TFrmReposicaoFinalizarColetor::EdtProdutoExit()
{
    if (EdtProduto->text().trimmed().isEmpty())
        return;
    // No automatic reload while the operator works on this product; Limpar restarts the timer.
    TmAtuaSaldo->stop();
    CbLote->clear();
    TLeituraProduto lido = LerLeituraProduto(EdtProduto->text().trimmed());
    ObjProduto = lido.Produto ? std::move(lido.Produto) : TProduto::PegarProduto(EdtProduto->text().trimmed());
    vProduto = ObjProduto->Codigo();
    // Always throws, so nothing after a failed check runs; it undoes everything this exit already
    // set.
    auto recusar = [this](const QString &mensagem) {
        EdtProduto->clear();
        CbLote->clear();
        LblProduto->setText(Reticencias);
        LblEndereco->setText(Reticencias);
        vProduto = 0;
        ObjProduto.reset();
        throw EColetor(mensagem);
    };
    if (!CdsLoteEndeRep->locate(QStringLiteral("CdProduto"), vProduto))
        recusar(QStringLiteral("Produto não Disponível"));
    // Row of the product's first lot; the lot list and the GS1 check both count from here.
    const int primeira = CdsLoteEndeRep->recNo();
    // A label's lot must be the product's next one to go to picking; else
    // nothing of the scan is taken.
    if (lido.GS1 && !lido.GS1->Lote.isEmpty()) {
        if (!CdsLoteEndeRep->locate({QStringLiteral("CdProduto"), QStringLiteral("NmLote")}, {vProduto, lido.GS1->Lote}))
            recusar(QStringLiteral("Lote inválido!\rO lote %1 não está disponível para transferência deste produto.")
                        .arg(lido.GS1->Lote));
        // Example: the product's lots sit at rows 3 and 4; a label with the row-4 lot is refused
        // because its row differs from the first one, 3.
        if (CdsLoteEndeRep->recNo() != primeira)
            recusar(QStringLiteral("Existe Lote com Vencimento anterior!"));
        CdsLoteEndeRep->setRecNo(primeira);
    }
    LblProduto->setText(CdsLoteEndeRep->asString(u"NmProduto"));
    LblEndereco->setText(ApplyMask(CdsLoteEndeRep->asString(u"NmEnderecoDestino"), vmascPicking));
    vExigirLote = CdsLoteEndeRep->asInteger(u"ExigirLote") != 0;
    // Only the rows right after the first one that still carry this product are listed; the loop
    // stops at the first row of another product.
    for (int i = primeira; i < CdsLoteEndeRep->recordCount(); ++i) {
        if (CdsLoteEndeRep->value(i, u"CdProduto").toLongLong() != vProduto)
            break;
        CbLote->addItem(CdsLoteEndeRep->value(i, u"NmLote").toString());
    }
    // The cursor goes back to the first lot so later reads (expiry for the GS1 warning) use that
    // row.
    CdsLoteEndeRep->setRecNo(primeira);
    SelecaoInicial();
    if (lido.GS1 && !lido.GS1->Lote.isEmpty()) {
        CbLote->setCurrentIndex(CbLote->findText(lido.GS1->Lote));
        if (const QString aviso = AvisoValidadeGS1(*lido.GS1, CdsLoteEndeRep->asDate(u"DtVencimento")); !aviso.isEmpty())
            ShowWarning(aviso);
        // The lot is chosen: the picking address comes next.
        EdtEndereco->setFocus(Qt::OtherFocusReason);
    }
}

bool TFrmReposicaoFinalizarColetor::LocalizarLote()
{
    // Positions CdsLoteEndeRep on the chosen lot's row; false with no lot chosen or no matching
    // row, and callers then skip or refuse.
    return CbLote->currentIndex() >= 0
        && CdsLoteEndeRep->locate({QStringLiteral("CdProduto"), QStringLiteral("NmLote")}, {vProduto, CbLote->currentText()});
}

void TFrmReposicaoFinalizarColetor::CbLoteExit()
{
    // Leaving an empty form is allowed; a product without a chosen lot is not.
    if (CbLote->currentIndex() < 0 && EdtProduto->text().trimmed().isEmpty())
        return;
    if (CbLote->currentIndex() < 0)
        throw EColetor(QStringLiteral("Selecione o Lote!!!"));
    if (!LocalizarLote())
        return;
    const int linha = CdsLoteEndeRep->recNo();
    // Lots go to picking in expiry order: an older one of the product first.
    if (linha > 0 && CdsLoteEndeRep->value(linha - 1, u"CdProduto").toLongLong() == vProduto) {
        SelecaoInicial();
        throw EColetor(QStringLiteral("Existe Lote com Vencimento anterior!"));
    }
}

void TFrmReposicaoFinalizarColetor::EdtEnderecoExit()
{
    // The scanned text is stripped of spaces and normalized before it is compared with the stored
    // destination, which is used without a mask.
    const QString digitado = NormalizeAddressCode(RemoveSpaces(EdtEndereco->text()));
    if (digitado.isEmpty() || !LocalizarLote())
        return;
    const QString esperado = CdsLoteEndeRep->asString(u"NmEnderecoDestino");
    // Also when the transfer finds it: the address is what must be scanned again.
    if (digitado != esperado)
        RecusarCampo(EdtEndereco,
                     QStringLiteral("Endereço de Picking inválido!!!\r") + EdtEndereco->text() + QStringLiteral("\r") + esperado,
                     true);
}

void TFrmReposicaoFinalizarColetor::EdtQuantExit()
{
    if (EdtQuant->text().trimmed().isEmpty() && CbLote->currentIndex() < 0)
        QTimer::singleShot(0, this, [this] { CbLote->setFocus(Qt::OtherFocusReason); });
}

bool TFrmReposicaoFinalizarColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // Enter in the quantity field is consumed here and runs the whole transfer; other keys go to
    // the base form.
    if (campo == EdtQuant && tecla->type() == QEvent::KeyPress
        && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        ComErro([this] { Quantidade(); });
        return true;
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TFrmReposicaoFinalizarColetor::Quantidade()
{
    const qint64 quantidade = QuantidadeDoCampo(EdtQuant, MsgQuantidade);
    const bool temLote = LocalizarLote();
    // The balance limit applies only when the lot row is found; example: Saldo 12, typing 15 is
    // refused while 12 goes on to Transferir, which refuses a missing lot itself.
    if (quantidade <= 0 || (temLote && quantidade > CdsLoteEndeRep->asInteger(u"Saldo")))
        RecusarCampo(EdtQuant, MsgQuantidade);
    Transferir(static_cast<int>(quantidade));
}

void TFrmReposicaoFinalizarColetor::Transferir(int quantidade)
{
    // All three fields and a located lot row are required; LocalizarLote also leaves the cursor on
    // the row read below.
    if (EdtProduto->text().trimmed().isEmpty() || CbLote->currentIndex() < 0 || EdtEndereco->text().trimmed().isEmpty()
        || !LocalizarLote())
        throw EColetor(QStringLiteral("Informações Incorretas para reposição!!!"));
    // The address is checked again: it may have been typed without leaving it.
    EdtEnderecoExit();
    const int lote = static_cast<int>(CdsLoteEndeRep->asInteger(u"CdLote"));
    const int destino = static_cast<int>(CdsLoteEndeRep->asInteger(u"CdEnderecoDestino"));
    const QString picking = ApplyMask(CdsLoteEndeRep->asString(u"NmEnderecoDestino"), vmascPicking);
    // An expired lot never reaches a picking address, where it would be picked.
    TValidade::ValidarDestino(CdsLoteEndeRep->asDate(u"DtVencimento"), CdsLoteEndeRep->asString(u"NmEnderecoDestino"));
    try {
        // Without a logged user the code 0 is sent; a refusal raised by the service is shown on
        // the quantity field.
        TReposicao::TransferirParaPicking(vgUsuario ? vgUsuario->Codigo() : 0, lote, quantidade,
                                          destino, picking);
    } catch (const EColetor &e) {
        RecusarCampo(EdtQuant, e.mensagem());
    }
    // Reloaded even after a successful transfer so balances and the lot list reflect it before the
    // form is cleared.
    Recarregar();
    Limpar();
}

void TFrmReposicaoFinalizarColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    EdtProduto->clear();
    CbLote->clear();
    EdtEndereco->clear();
    EdtQuant->clear();
    LblProduto->setText(Reticencias);
    LblEndereco->setText(Reticencias);
    vProduto = 0;
    vExigirLote = false;
    ObjProduto.reset();
    EdtProduto->setFocus(Qt::OtherFocusReason);
    // Restarts the periodic reload that EdtProdutoExit stopped.
    TmAtuaSaldo->start();
}

void TFrmReposicaoFinalizarColetor::LiberarObjetos()
{
    // Stops the timer before the tables and objects go so no reload fires during teardown.
    TmAtuaSaldo->stop();
    ObjProduto.reset();
    TfrmPadraoColetor::LiberarObjetos();
}
