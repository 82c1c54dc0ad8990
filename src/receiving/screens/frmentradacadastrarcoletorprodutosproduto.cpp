// The product check's "Produto" page: the product scanned from the invoice,
// its boxes and units, and the insert into the conference. Its lot lives in
// frmentradacadastrarcoletorprodutoslote.cpp.
#include "frmentradacadastrarcoletorprodutos.h"

#include "datacampo.h"
#include "entrada.h"
#include "erros.h"
#include "gridmodel.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "lote.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "transacao.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// A date field whose mask admits only digits; each unfilled position shows as '_'.
QLineEdit *campoData(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Day, month and two-digit year.
    e->setInputMask(QStringLiteral("00/00/00;_"));
    return e;
}

QLineEdit *campoQuantidade(const char *nome, const QString &dica, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setToolTip(dica);
    // No length cut: a longer scan is refused whole by the quantity reader.
    return e;
}

// A blank field counts as 0; the count is an integer, sign and all.
qint64 quantidadeDoCampo(QLineEdit *campo, const QString &mensagem)
{
    // QuantidadeDoCampo is called with options that let an empty field count as 0 and allow a
    // sign, so "-2" in the boxes field removes two boxes' worth of units.
    return QuantidadeDoCampo(campo, mensagem, {.vaziaZero = true, .sinal = true});
}
} // namespace

// Builds the product page and wires its fields; it must run before any other method here touches
// these widgets. The code, lot and expiry fields run their exit handlers under TOcupado. Typing
// into the lot or the expiry clears the other field and the held lot, so a lot and its dates
// always come from the same lookup.
void TfrmEntradaCadastrarColetorProdutos::MontarProduto()
{
    pgProduto = new QWidget;
    pgProduto->setObjectName(QStringLiteral("pgProduto"));

    EdtCodProd = new QLineEdit(pgProduto);
    EdtCodProd->setObjectName(QStringLiteral("EdtCodProd"));
    // Room for a whole GS1 scan.
    EdtCodProd->setMaxLength(200);
    edtLote = new QLineEdit(pgProduto);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    // The lot field has the same room as the code field, for a GS1 scan read from it.
    edtLote->setMaxLength(200);
    Maiusculas(edtLote);
    edtDataFabricacao = campoData("edtDataFabricacao", pgProduto);
    lblDataFabricacao = Rotulo(QStringLiteral("Dt. Fabricação"), edtDataFabricacao, pgProduto);
    lblDataFabricacao->setObjectName(QStringLiteral("lblDataFabricacao"));
    edtDataVencimento = campoData("edtDataVencimento", pgProduto);
    lblDataVencimento = Rotulo(QStringLiteral("Dt. Vencimento"), edtDataVencimento, pgProduto);
    lblDataVencimento->setObjectName(QStringLiteral("lblDataVencimento"));
    edtQtdCaixa = campoQuantidade("edtQtdCaixa", QStringLiteral("Quantidade de Caixas"), pgProduto);
    lblMais = new QLabel(QStringLiteral("+"), pgProduto);
    lblMais->setObjectName(QStringLiteral("lblMais"));
    edtQtdUnidade = campoQuantidade("edtQtdUnidade", QStringLiteral("Quantidade de Unidades"), pgProduto);
    btnInserir = new QPushButton(QStringLiteral("Inserir"), pgProduto);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    btnInserir->setToolTip(QStringLiteral("Inserir"));
    // Enter after the quantities inserts.
    btnInserir->setAutoDefault(true);
    btnEditar = new QToolButton(pgProduto);
    btnEditar->setObjectName(QStringLiteral("btnEditar"));
    btnEditar->setText(QStringLiteral("P"));
    btnEditar->setToolTip(QStringLiteral("Editar Produto"));
    // The tool buttons take no focus, so moving between fields passes only through the inputs; the
    // buttons are reached by click or by key.
    btnEditar->setFocusPolicy(Qt::NoFocus);
    btnLotes = new QToolButton(pgProduto);
    btnLotes->setObjectName(QStringLiteral("btnLotes"));
    btnLotes->setText(QStringLiteral("L"));
    btnLotes->setToolTip(QStringLiteral("Editar Lote"));
    btnLotes->setFocusPolicy(Qt::NoFocus);
    lblProduto = new QLabel(pgProduto);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    lblEmbalagem = new QLabel(pgProduto);
    lblEmbalagem->setObjectName(QStringLiteral("lblEmbalagem"));
    lblVolume = new QLabel(pgProduto);
    lblVolume->setObjectName(QStringLiteral("lblVolume"));
    lblLiquido = new QLabel(pgProduto);
    lblLiquido->setObjectName(QStringLiteral("lblLiquido"));
    lblEndereco = new QLabel(pgProduto);
    lblEndereco->setObjectName(QStringLiteral("lblEndereco"));

    auto *g = new QGridLayout(pgProduto);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    g->addWidget(Rotulo(QStringLiteral("Código"), EdtCodProd, pgProduto), 0, 0);
    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->setSpacing(2);
    linhaCodigo->addWidget(EdtCodProd, 1);
    linhaCodigo->addWidget(btnEditar);
    g->addLayout(linhaCodigo, 0, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Lote"), edtLote, pgProduto), 1, 0);
    auto *linhaLote = new QHBoxLayout;
    linhaLote->setSpacing(2);
    linhaLote->addWidget(edtLote, 1);
    linhaLote->addWidget(btnLotes);
    g->addLayout(linhaLote, 1, 1, 1, 3);
    auto *datas = new QGridLayout;
    datas->setVerticalSpacing(1);
    datas->addWidget(lblDataFabricacao, 0, 0);
    datas->addWidget(lblDataVencimento, 0, 1);
    datas->addWidget(edtDataFabricacao, 1, 0);
    datas->addWidget(edtDataVencimento, 1, 1);
    g->addLayout(datas, 2, 0, 1, 4);
    auto *quantidades = new QGridLayout;
    quantidades->setVerticalSpacing(1);
    quantidades->addWidget(Rotulo(QStringLiteral("Qt. Cxa."), edtQtdCaixa, pgProduto), 0, 0);
    quantidades->addWidget(Rotulo(QStringLiteral("Qt. Unid."), edtQtdUnidade, pgProduto), 0, 2);
    quantidades->addWidget(edtQtdCaixa, 1, 0);
    quantidades->addWidget(lblMais, 1, 1);
    quantidades->addWidget(edtQtdUnidade, 1, 2);
    quantidades->addWidget(btnInserir, 1, 3);
    g->addLayout(quantidades, 3, 0, 1, 4);
    g->addWidget(lblProduto, 4, 0, 1, 4);
    g->addWidget(lblEmbalagem, 5, 0, 1, 2);
    g->addWidget(lblVolume, 5, 2, 1, 2);
    g->addWidget(lblLiquido, 6, 0, 1, 2);
    g->addWidget(lblEndereco, 6, 2, 1, 2);
    // Column 1 takes the spare width and the empty row 7 the spare height, so the fields stay
    // packed at the top.
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    // Any change to the code text drops the product and its lot, so a half-edited code never keeps
    // the previous product.
    connect(EdtCodProd, &QLineEdit::textChanged, this, [this] { LimparProduto(); });
    AoSairDoCampo(EdtCodProd, [this] {
        const TOcupado ocupado(m_ocupado);
        EdtCodProdExit();
    });
    // Typing a lot forgets the expiry and the lot found before.
    connect(edtLote, &QLineEdit::textEdited, this, [this] {
        LimparLote();
        const QSignalBlocker bloqueio(edtDataVencimento);
        edtDataVencimento->clear();
        edtDataFabricacao->clear();
    });
    AoSairDoCampo(edtLote, [this] {
        const TOcupado ocupado(m_ocupado);
        edtLoteExit();
    });
    // Typing an expiry also drops the lot name, since under expiry control that name is derived
    // from the date.
    connect(edtDataVencimento, &QLineEdit::textEdited, this, [this] {
        LimparLote();
        const QSignalBlocker bloqueio(edtLote);
        edtDataFabricacao->clear();
        edtLote->clear();
    });
    AoSairDoCampo(edtDataVencimento, [this] {
        const TOcupado ocupado(m_ocupado);
        edtDataVencimentoExit();
    });
    connect(btnInserir, &QPushButton::clicked, this, Acao(&TfrmEntradaCadastrarColetorProdutos::btnInserirClick));
    connect(btnEditar, &QToolButton::clicked, this, Acao(&TfrmEntradaCadastrarColetorProdutos::btnEditarClick));
    connect(btnLotes, &QToolButton::clicked, this, Acao(&TfrmEntradaCadastrarColetorProdutos::btnLotesClick));
}

// ---------------------------------------------------------------------------
// Product

void TfrmEntradaCadastrarColetorProdutos::LimparProduto()
{
    // Restores the page's empty state: no product, no lot, placeholder labels, cleared fields and
    // disabled lot controls, which stay disabled until PrepararLote enables those it needs.
    vgProduto.reset();
    LimparLote();
    lblProduto->setText(QStringLiteral("..."));
    lblEmbalagem->setText(QStringLiteral("Embalagem"));
    lblVolume->setText(QStringLiteral("Volume"));
    lblLiquido->setText(QStringLiteral("Líquido"));
    lblEndereco->setText(QStringLiteral("Endereço"));
    lblEndereco->setStyleSheet(QString());
    for (QLineEdit *e : {edtLote, edtDataFabricacao, edtDataVencimento, edtQtdCaixa, edtQtdUnidade}) {
        // Signals are blocked so that clearing does not reach the handlers connected to these
        // fields.
        const QSignalBlocker bloqueio(e);
        e->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(edtLote), static_cast<QWidget *>(btnLotes),
                       static_cast<QWidget *>(lblDataFabricacao), static_cast<QWidget *>(edtDataFabricacao),
                       static_cast<QWidget *>(lblDataVencimento), static_cast<QWidget *>(edtDataVencimento)})
        w->setEnabled(false);
}

void TfrmEntradaCadastrarColetorProdutos::LimparLote()
{
    vgLote.reset();
    // An authorisation is for the lot it was given for.
    cdUsuarioAuth = 0;
}

void TfrmEntradaCadastrarColetorProdutos::EdtCodProdExit()
{
    // A blank code is ignored. In the PickingDevLoja stock type, an accepted product without a
    // picking address is refused.
    if (EdtCodProd->text().trimmed().isEmpty())
        return;
    SelecionarProduto(EdtCodProd->text());
    if (EstoqueTipo() == TEstoqueTipo::PickingDevLoja && vgProduto && vgProduto->CodigoEndereco() == 0)
        throw EColetor(QStringLiteral("Produto Sem Endereço de Picking!"));
}

// Resolves the text to a product. A GS1 scan goes through PegarProdutoLido; other text is reduced
// to digits for PegarProduto, and an empty result only reloads the list. The product must be among
// cdsProdutos' rows. It is then shown, its lot is prepared and the units are prefilled; for
// conference type 1 a scan's lot data is applied as well. The list is reloaded on every path, and
// any error is rethrown.
void TfrmEntradaCadastrarColetorProdutos::SelecionarProduto(const QString &pTexto)
{
    qint64 escolhido = 0;
    try {
        LimparProduto();
        const TLeituraProduto leitura = LerLeituraProduto(pTexto);
        if (leitura.GS1) {
            vgProduto = PegarProdutoLido(pTexto);
        } else {
            const QString codigo = DigitsOnly(RemoveSpaces(pTexto));
            if (codigo.isEmpty()) {
                RecarregarProdutos();
                return;
            }
            vgProduto = TProduto::PegarProduto(codigo);
        }
        // A product outside the invoice's rows is dropped and refused.
        if (!cdsProdutos->locate(QStringLiteral("cdProduto"), vgProduto->Codigo())) {
            vgProduto.reset();
            throw EColetor(QStringLiteral(
                "Produto não encontrado!\rO produto informado não faz parte desta Nota Fiscal."));
        }
        escolhido = vgProduto->Codigo();
        ExibirProduto();
        PrepararLote();
        edtQtdUnidade->setText(QString::number(vgProduto->QtdEAN()));
        // A label's lot and expiry come with the product, or the scan is refused whole.
        if (leitura.GS1 && TipoConferencia() == 1)
            LoteDaLeitura(*leitura.GS1);
    } catch (...) {
        // escolhido is set only once the product is accepted. So only later failures, in the lot
        // lookup or the authorisation, clear the product again.
        if (escolhido != 0) {
            LimparProduto();
            escolhido = 0;
        }
        RecarregarProdutos();
        throw;
    }
    RecarregarProdutos();
    // The list is positioned on the chosen product, or passed 0 when nothing was chosen.
    PosicionarProduto(escolhido);
}

// Fills the information labels from vgProduto, which must be set. The address is formatted with
// the endMascaraPicking screen parameter; when the product has no address code or Endereco()
// returns null, it is shown in red as "SEM ENDEREÇO".
void TfrmEntradaCadastrarColetorProdutos::ExibirProduto()
{
    lblProduto->setText(vgProduto->Nome());
    lblEmbalagem->setText(QStringLiteral("Embalagem: %1").arg(vgProduto->Embalagem()));
    lblVolume->setText(QStringLiteral("Volume: %1").arg(vgProduto->Volume()));
    lblLiquido->setText(vgProduto->Liquido() ? QStringLiteral("Líquido: SIM") : QStringLiteral("Líquido: NÃO"));
    if (TEndereco *endereco = vgProduto->CodigoEndereco() != 0 ? vgProduto->Endereco() : nullptr) {
        lblEndereco->setText(QStringLiteral("Endereço: ")
                             + endereco->EnderecoFormatado(PegarParametroTela(QStringLiteral("endMascaraPicking"))));
        lblEndereco->setStyleSheet(QStringLiteral("color: black;"));
    } else {
        lblEndereco->setText(QStringLiteral("SEM ENDEREÇO"));
        lblEndereco->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    }
    edtQtdUnidade->setText(QString::number(vgProduto->QtdEAN()));
}

// ---------------------------------------------------------------------------
// Inserting

void TfrmEntradaCadastrarColetorProdutos::btnInserirClick()
{
    // Requires a product and a lot, checks both dates and both counts, confirms an expiry below
    // the product's minimum, then writes in one transaction. Afterwards the page is reset for the
    // next scan.
    if (!vgProduto) {
        if (EdtCodProd->isEnabled())
            EdtCodProd->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Produto inválido!\rInforme o Produto antes de inserir."));
    }
    const qint64 produto = vgProduto->Codigo();
    try {
        if (!vgLote) {
            if (edtLote->isEnabled())
                edtLote->setFocus(Qt::OtherFocusReason);
            else if (edtDataVencimento->isEnabled())
                edtDataVencimento->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral("Lote inválido!\rInforme o Lote/Vencimento antes de inserir."));
        }
        // Only the check matters: the texts must parse as dates, but the values written come from
        // vgLote.
        ParseDataDoCampo(edtDataFabricacao, QStringLiteral("Data de Fabricação"));
        ParseDataDoCampo(edtDataVencimento, QStringLiteral("Data de Vencimento"));
        const qint64 caixas = quantidadeDoCampo(edtQtdCaixa, QStringLiteral("Quantidade de Caixas inválida!"));
        const qint64 unidades = quantidadeDoCampo(edtQtdUnidade, QStringLiteral("Quantidade de Unidades inválida!"));
        // Boxes are converted to units by the package size: 3 boxes of 12 plus 5 units gives 41.
        // The sum is taken in 64 bits so that the range check below sees values beyond int.
        const qint64 total = unidades + caixas * vgProduto->Embalagem();
        if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max())
            RecusarCampo(edtQtdCaixa, QStringLiteral("Quantidade de Caixas inválida!"));
        const int quantidade = static_cast<int>(total);

        const QDate minima = vgProduto->DataValidadeMinimaEntrada().date();
        // -1 means no below-minimum authorisation is to be recorded.
        int responsavel = -1;
        // Only positive quantities outside Segregado, with a valid minimum date, are checked. Any
        // answer other than Sim returns without writing anything and without an error.
        if (EstoqueTipo() != TEstoqueTipo::Segregado && quantidade > 0 && minima.isValid()
            && vgLote->DataVencimento() < minima) {
            if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                            QStringLiteral("Data de Vencimento abaixo do Permitido!\r"
                                                           "Deseja confirmar a Entrada deste Lote?"),
                                            TIcone::Pergunta, TBotoes::SimNao)
                != TResposta::Sim)
                return;
            responsavel = ValidarPermissao(FuncaoAbaixoValidadeMinima);
        }

        // Who let a lot below the minimum in, and its quantity, are written
        // together: a refused quantity leaves no authorisation behind.
        EmTransacaoPropria([&] {
            if (responsavel >= 0)
                vgEntrada->ConferirLoteAbaixoValidadeMinima(vgLote->Codigo(), responsavel, vgLote->DataVencimento(),
                                                            minima);
            // Other stock types write only the below-minimum record, if there is one. Espera,
            // CrossDocking and PickingDevLoja pass cdUsuarioAuth, the SNGPC authoriser from the
            // lot lookup.
            switch (EstoqueTipo()) {
            case TEstoqueTipo::Espera:
            case TEstoqueTipo::CrossDocking:
            case TEstoqueTipo::PickingDevLoja:
                vgEntrada->ConferirLote(produto, vgLote->Codigo(), CodigoUsuario(), quantidade, taSomar, cdUsuarioAuth);
                break;
            case TEstoqueTipo::Segregado:
                vgEntrada->AcrescentarSegregado(produto, vgLote->Codigo(), CodigoUsuario(), vgCodigoSegregado,
                                                quantidade);
                break;
            default:
                break;
            }
        });
    } catch (...) {
        // On any failure the list is reloaded and a field is refocused with its text selected,
        // then the error is rethrown.
        RecarregarProdutos();
        // The field the refusal names has the focus; otherwise the count,
        // what is usually refused. The corrected text replaces the refused one.
        auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // Falls back to the boxes field when the focus is outside this page, on a disabled field,
        // or on something that is not a line edit. If the boxes field is disabled too, the focus
        // is left alone.
        if (!campo || !pgProduto->isAncestorOf(campo) || !campo->isEnabled())
            campo = edtQtdCaixa->isEnabled() ? edtQtdCaixa : nullptr;
        if (campo) {
            campo->setFocus(Qt::OtherFocusReason);
            campo->selectAll();
        }
        throw;
    }
    // The next product starts without anyone's authorisation.
    cdUsuarioAuth = 0;
    // Clearing the code fires textChanged, which runs LimparProduto, so the product and lot are
    // dropped before the next scan.
    EdtCodProd->clear();
    EdtCodProd->setFocus(Qt::OtherFocusReason);
    RecarregarProdutos();
    PosicionarProduto(produto);
}
