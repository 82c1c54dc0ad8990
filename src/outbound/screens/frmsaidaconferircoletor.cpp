/*
 * Handheld screen that confers a closed-box shipping volume. Reading the volume code loads it,
 * moves it into conference or re-conference according to its status, and loads its products and
 * lots into two memory tables. The operator then checks the address against the label, reads a
 * product that must belong to the volume, and enters a quantity from one to the requested units.
 * Confirm counts that quantity against the product's first lot, asks before finishing with a
 * shortfall and records the volume as conferred; Cancel undoes the conference. vgVolume,
 * vgProduto, vgEndereco and the efficiency are shared by these steps, and LimparTela resets them
 * all.
 */
#include "frmsaidaconferircoletor.h"

#include "endereco.h"
#include "erros.h"
#include "helpers.h"
#include "helperstela.h"
#include "historico.h"
#include "leituraproduto.h"
#include "memtable.h"
#include "mensagens.h"
#include "produto.h"
#include "saidavolume.h"
#include "usuario.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown in the address field when the current lot is of stock kind 1. Habilitar then disables the
// field, so SalvarRegistro does not ask for an address.
const QString AreaEspera = QStringLiteral("Área de Espera");

// The line edit is owned by pai and gets an object name.
QLineEdit *campo(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// The workstation's number format first, then the plain one.
double numeroDoParametro(const QString &valor)
{
    bool ok = false;
    // With a comma-decimal locale, "1,5" reads as 1.5.
    double v = QLocale().toDouble(valor.trimmed(), &ok);
    if (!ok)
        v = valor.trimmed().toDouble(&ok);
    // Empty or unreadable text gives 0. A minimum of 0 is never above a computed efficiency, so
    // the permission check in SalvarRegistro never fires because of efficiency.
    return ok ? v : 0;
}
} // namespace

TfrmSaidaConferirColetor::TfrmSaidaConferirColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmSaidaConferirColetor"));
    setWindowTitle(QStringLiteral("Separação Caixa Fechada"));

    edtCodigoVolume = campo("edtCodigoVolume", this);
    edtCodigoVolume->setMaxLength(30);
    edtEndereco = campo("edtEndereco", this);
    edtEndereco->setMaxLength(20);
    Maiusculas(edtEndereco);
    edtCodigoProduto = campo("edtCodigoProduto", this);
    edtCodigoProduto->setMaxLength(100);
    edtQuantidade = campo("edtQuantidade", this);
    // No key filter and no length cut: a label scanned here is refused whole,
    // never read as its digits.
    lblProduto = new QLabel(QStringLiteral("..."), this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);
    // Two lines of height let a long product name wrap without moving the fields below it.
    lblProduto->setMinimumHeight(lblProduto->fontMetrics().height() * 2);
    lblProduto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Click focus only, so tabbing between the fields skips Cancel.
    btnCancelar->setFocusPolicy(Qt::ClickFocus);

    cdsProdutos = new TMemTable(this);
    cdsProdutos->setObjectName(QStringLiteral("cdsProdutos"));
    cdsLotes = new TMemTable(this);
    cdsLotes->setObjectName(QStringLiteral("cdsLotes"));

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(6);
    campos->setVerticalSpacing(4);
    campos->addWidget(Rotulo(QStringLiteral("Cód. Volume"), edtCodigoVolume, this), 0, 0, 1, 2);
    campos->addWidget(edtCodigoVolume, 1, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Endereço"), edtEndereco, this), 2, 0, 1, 2);
    campos->addWidget(edtEndereco, 3, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Cód. Produto"), edtCodigoProduto, this), 4, 0, 1, 2);
    campos->addWidget(edtCodigoProduto, 5, 0, 1, 2);
    campos->addWidget(lblProduto, 6, 0, 1, 2);
    campos->addWidget(Rotulo(QStringLiteral("Quantidade"), edtQuantidade, this), 7, 0);
    campos->addWidget(edtQuantidade, 7, 1);
    campos->setColumnStretch(1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(campos);
    layout->addStretch(1);
    layout->addLayout(botoes);

    // Any hand edit of the volume code drops the loaded volume and lists, unless vgMostrandoCodigo
    // is set.
    connect(edtCodigoVolume, &QLineEdit::textEdited, this, [this] {
        if (!vgMostrandoCodigo)
            LimparTela();
    });
    // A changed product code invalidates the product already read, so Confirm refuses until
    // LerProduto accepts a product again.
    connect(edtCodigoProduto, &QLineEdit::textEdited, this, [this] {
        vgProduto.reset();
        lblProduto->setText(QStringLiteral("..."));
        CorProduto(true);
    });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { ComErro([this] { Salvar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // With a volume in work, Cancel cancels the conference; otherwise it closes the screen.
        ComErro([this] {
            if (vgHabilitado)
                Cancelar();
            else
                close();
        });
    });
    // Leaving each field runs its reading step, in the same order as the layout: volume, address,
    // product, quantity.
    AoSairDoCampo(edtCodigoVolume, [this] { LerVolume(); });
    AoSairDoCampo(edtEndereco, [this] { LerEndereco(); });
    AoSairDoCampo(edtCodigoProduto, [this] { LerProduto(); });
    AoSairDoCampo(edtQuantidade, [this] { ValidarQuantidade(); });

    vgCodigoFuncao = Funcao;
    // The screen starts empty, with only the volume field enabled.
    LimparTela();
    Desabilitar();
}

TfrmSaidaConferirColetor::~TfrmSaidaConferirColetor() = default;

// ---------------------------------------------------------------------------
// The volume

void TfrmSaidaConferirColetor::RecusarStatus()
{
    // With no volume or no known status, the message ends right after "é: ".
    const TSaidaVolumeStatus *status = vgVolume ? vgVolume->Status() : nullptr;
    throw EColetor(QStringLiteral("Operação inválida!\rEste Volume não pode ser conferido. Seu status atual é: ")
                   + (status ? status->Nome().toUpper() : QString()));
}

void TfrmSaidaConferirColetor::LerVolume()
{
    const QString texto = RemoveSpaces(edtCodigoVolume->text());
    // Returns without doing anything on an empty code, or when Habilitar has disabled the field
    // because a volume is already in work.
    if (texto.isEmpty() || !edtCodigoVolume->isEnabled())
        return;
    // Clearing first, and again in the catch before rethrowing, keeps a failed read from leaving a
    // half-loaded volume on screen.
    LimparTela();
    try {
        vgVolume = TSaidaVolume::PegarVolume(texto);
        // Read before anything is written: a missing parameter stops here.
        vgEficienciaMinima = numeroDoParametro(PegarParametroTela(QStringLiteral("saiEficienciaMinima")));
        PrepararVolume();
        vgMostrandoCodigo = true;
        // The field shows the volume's own number whatever form was scanned; the flag keeps the
        // connected edit handler from clearing the screen.
        edtCodigoVolume->setText(QString::number(vgVolume->Codigo()));
        vgMostrandoCodigo = false;
        // Reset here; CarregarListas computes the efficiency again for the current product.
        vgEficiencia = 0;
        CarregarListas();
        RegistrarLogTela(QStringLiteral("Volume %1 em conferência").arg(vgVolume->Codigo()));
        // Called after the lists load, so Habilitar can see the first lot's stock kind.
        Habilitar();
    } catch (...) {
        LimparTela();
        throw;
    }
}

void TfrmSaidaConferirColetor::PrepararVolume()
{
    using S = TSaidaVolumeStatus;
    const QString codigo = QString::number(vgVolume->Codigo());
    // 0 when no user is logged.
    const int usuario = vgUsuario ? vgUsuario->Codigo() : 0;
    // True only when the operator answers Yes.
    auto sim = [](const QString &texto) {
        return TMensagens::atual().mostrar(QStringLiteral("Confirmação"), texto, TIcone::Aviso, TBotoes::SimNao)
            == TResposta::Sim;
    };
    // A volume another terminal moved meanwhile is read again and takes the
    // path of its new status; a few turns at most.
    for (int volta = 0; volta < 3; ++volta) {
        // Checked on every turn, because a volume read again may have changed.
        if (!vgVolume->CaixaFechada())
            throw EColetor(QStringLiteral("Operação inválida!\rEste Tipo de Caixa não pode ser conferido no Coletor."));
        const int status = vgVolume->CodigoStatus();
        switch (status) {
        // Printed, in-picking and picked volumes start a new conference. If registering it fails
        // and the status did not change, the error stands. If another terminal changed the status,
        // for example Separado became EmConferencia, the volume is read again and the next turn
        // takes the case for that status.
        case S::Impresso:
        case S::EmSeparacao:
        case S::Separado:
            IniciarHistorico();
            try {
                vgVolume->RegistrarEmConferencia(*vgHistorico);
            } catch (const EColetor &) {
                if (TSaidaVolume::GetVolumeStatus(vgVolume->Codigo())->Codigo() == status)
                    throw;
                vgVolume = TSaidaVolume::PegarVolume(codigo);
                continue;
            }
            vgVolume->IniciarNovaConferencia();
            vgModoOperacao = TModoOperacao::moConferencia;
            return;
        case S::EmConferencia:
            // Whoever began it carries on with what was conferred so far.
            if (vgVolume->ValidarUsuarioStatus(usuario, S::EmConferencia)) {
                // Lots already counted are kept; a new conference starts only when there are none.
                if (vgVolume->ListarConferenciaLotes().vazio())
                    vgVolume->IniciarNovaConferencia();
                vgModoOperacao = TModoOperacao::moConferencia;
                return;
            }
            // Someone else's conference is taken over only after the operator confirms, holds the
            // restart permission and the old conference is cancelled. The volume is then read
            // again and handled by its resulting status.
            if (!sim(QStringLiteral("A conferência deste Volume foi iniciada por outro usuário.\r"
                                    "Deseja REINICIAR a conferência do Volume?")))
                throw EColetor(QStringLiteral("Conferência do Volume cancelada!"));
            ValidarPermissao(FuncaoReiniciar);
            IniciarHistorico();
            vgVolume->CancelarConferencia(*vgHistorico);
            vgVolume = TSaidaVolume::PegarVolume(codigo);
            continue;
        case S::EmReconferencia:
            // Only who began the re-conference carries it on.
            if (!vgVolume->ValidarUsuarioStatus(usuario, S::EmReconferencia))
                RecusarStatus();
            if (vgVolume->ListarConferenciaLotes().vazio())
                vgVolume->IniciarNovaConferencia();
            vgModoOperacao = TModoOperacao::moReconferencia;
            return;
        case S::Conferido:
        case S::Reconferido:
            if (!sim(QStringLiteral("Este Volume já foi conferido!\rDeseja RECONFERIR o Volume?")))
                throw EColetor(QStringLiteral("Conferência do Volume cancelada!"));
            // Permission is asked before the user check, and the check refuses even a user who
            // holds the permission.
            ValidarPermissao(FuncaoReconferir);
            // Nobody confers his own work again, whoever authorised it.
            if (vgVolume->ValidarUsuarioConferencia(usuario))
                throw EColetor(QStringLiteral("Operação inválida!\rA Reconferência não pode ser feita pelo mesmo usuário "
                                              "que (Re)Conferiu o Volume."));
            IniciarHistorico();
            vgVolume->RegistrarEmReconferencia(*vgHistorico);
            vgModoOperacao = TModoOperacao::moReconferencia;
            return;
        default:
            RecusarStatus();
        }
    }
    // Still changing after three turns: refused with the latest status.
    RecusarStatus();
}

void TfrmSaidaConferirColetor::CarregarListas()
{
    // Remembers the current product so the cursor returns to it after the reload.
    const QVariant atual = cdsProdutos->isEmpty() ? QVariant() : QVariant(cdsProdutos->asInteger(u"cdProduto"));
    // The lot filter is removed before reloading and set again below for the current product.
    cdsLotes->setFiltro({});
    cdsProdutos->carregar(vgVolume->ListarConferenciaProdutos());
    cdsLotes->carregar(vgVolume->ListarConferenciaLotes());
    if (cdsProdutos->isEmpty())
        throw EColetor(QStringLiteral("Operação inválida!\rEste Volume não possui itens para conferir."));
    if (atual.isValid())
        cdsProdutos->locate(QStringLiteral("cdProduto"), atual);
    // The lots of the current product; the first is the current lot.
    const qlonglong produto = cdsProdutos->asInteger(u"cdProduto");
    cdsLotes->setFiltro([produto](const TMemRow &l) { return l.asInteger(u"cdProduto") == produto; });
    cdsLotes->first();
    const qlonglong solicitada = cdsProdutos->asInteger(u"qtSolicitada");
    // Efficiency is conferred × 100 / requested: 8 of 10 gives 80. A request of 0 counts as 100,
    // which avoids a division by zero.
    vgEficiencia = solicitada > 0 ? double(cdsProdutos->asInteger(u"qtConferida")) * 100.0 / double(solicitada) : 100.0;
}

// ---------------------------------------------------------------------------
// Address, product and quantity

void TfrmSaidaConferirColetor::LerEndereco()
{
    // Reset first, so a refused address leaves none accepted.
    vgEndereco.reset();
    const QString texto = AlphanumericOnly(RemoveSpaces(edtEndereco->text()).toUpper());
    if (texto.isEmpty() || !vgVolume || cdsProdutos->isEmpty())
        return;
    // Only the first match of the search is used.
    const TDataPacket enderecos = TEndereco::Pesquisar(texto);
    if (enderecos.vazio())
        throw EColetor(QStringLiteral("Endereço não encontrado!"));
    auto endereco = TEndereco::PegarEndereco(static_cast<int>(enderecos.inteiro(0, u"cdEndereco")));
    // Must be the address of the current product's line, which is the address on its label.
    if (endereco->Codigo() != cdsProdutos->asInteger(u"cdEndereco"))
        throw EColetor(QStringLiteral("Endereço inválido!\rO endereço informado não confere com o endereço da etiqueta"));
    vgEndereco = std::move(endereco);
    // The field is rewritten in the pallet mask taken from the screen parameter.
    edtEndereco->setText(vgEndereco->EnderecoFormatado(PegarParametroTela(QStringLiteral("endMascaraPallet"))));
}

void TfrmSaidaConferirColetor::LerProduto()
{
    // Reset first, so a refused product leaves vgProduto empty.
    vgProduto.reset();
    const QString texto = RemoveSpaces(edtCodigoProduto->text());
    if (texto.isEmpty() || !vgVolume)
        return;
    auto produto = PegarProdutoLido(texto);
    // The name shows even when the product is refused, in red, so the operator sees what was read.
    lblProduto->setText(produto->Nome());
    // A successful locate moves the cursor to the product; CarregarListas then keeps the cursor
    // there and filters the lots to that product.
    if (!cdsProdutos->locate(QStringLiteral("cdProduto"), produto->Codigo())) {
        CorProduto(false);
        throw EColetor(QStringLiteral("Operação inválida!\r\nO Produto informado não pertence a este Volume."));
    }
    CorProduto(true);
    vgProduto = std::move(produto);
    CarregarListas();
}

qint64 TfrmSaidaConferirColetor::ValidarQuantidade()
{
    // Returns 0 on an empty field or with no volume; SalvarRegistro checks for an empty field
    // itself before calling this.
    if (edtQuantidade->text().trimmed().isEmpty() || !vgVolume)
        return 0;
    const QString invalida = QStringLiteral("Quantidade inválida!\rInforme uma quantidade maior do que zero.");
    const qint64 quantidade = QuantidadeDoCampo(edtQuantidade, invalida);
    // The allowed range is 1 to the line's requested units: with 12 requested, both 0 and 13 are
    // refused.
    if (quantidade < 1)
        RecusarCampo(edtQuantidade, invalida);
    if (quantidade > cdsProdutos->asInteger(u"qtSolicitada"))
        RecusarCampo(edtQuantidade,
                     QStringLiteral("Operação inválida!\r\nA quantidade informada está acima da quantidade Solicitada."));
    return quantidade;
}

bool TfrmSaidaConferirColetor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the quantity with address and product known offers what the
    // label asks for.
    if (objeto == edtQuantidade && evento->type() == QEvent::FocusIn && vgVolume && vgProduto
        && (vgEndereco || !edtEndereco->isEnabled()) && !cdsProdutos->isEmpty()) {
        edtQuantidade->setText(QString::number(cdsProdutos->asInteger(u"qtSolicitada")));
        edtQuantidade->selectAll();
    }
    // Every event is still passed on to the base filter.
    return TfrmPadraoColetor::eventFilter(objeto, evento);
}

void TfrmSaidaConferirColetor::CorProduto(bool pertence)
{
    lblProduto->setStyleSheet(pertence ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
}

// ---------------------------------------------------------------------------
// Confirm and cancel

void TfrmSaidaConferirColetor::SalvarRegistro()
{
    if (!vgVolume)
        return;
    // The address is required only while its field is enabled, which excludes waiting-area lots.
    if (edtEndereco->isEnabled() && !vgEndereco) {
        edtEndereco->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Informe o Endereço!"));
    }
    if (!vgProduto) {
        edtCodigoProduto->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Informe o Produto!"));
    }
    if (edtQuantidade->text().trimmed().isEmpty()) {
        edtQuantidade->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral("Informe a Quantidade!"));
    }
    // The range is checked again, since the field may have changed after it was left.
    const qint64 quantidade = ValidarQuantidade();
    // Restarted on another terminal: what this screen shows is gone, the
    // volume is read again from its field.
    auto reiniciada = [this](const EColetor &e) {
        if (e.mensagem() != TSaidaVolume::MsgConferenciaReiniciada)
            return;
        LimparTela();
        Desabilitar();
        edtCodigoVolume->clear();
    };
    // The count goes against the first lot of the current product under the filter CarregarListas
    // set.
    cdsLotes->first();
    qint64 conferida = 0;
    try {
        conferida = vgVolume->ConferirItem(static_cast<int>(cdsLotes->asInteger(u"cdLote")), quantidade);
    } catch (const EColetor &e) {
        reiniciada(e);
        throw;
    }
    // A count writes only the product's conferred quantities, and returns
    // their total: nothing else the screen holds changes.
    cdsProdutos->setValor(u"qtConferida", conferida);
    const qlonglong solicitada = cdsProdutos->asInteger(u"qtSolicitada");
    // The same formula as CarregarListas, applied to the total ConferirItem returned.
    vgEficiencia = solicitada > 0 ? double(conferida) * 100.0 / double(solicitada) : 100.0;
    const bool reconferencia = vgModoOperacao == TModoOperacao::moReconferencia;
    // The count is already written; declining below leaves it in place and only skips finishing.
    if (cdsProdutos->asInteger(u"qtConferida") < cdsProdutos->asInteger(u"qtSolicitada")) {
        if (TMensagens::atual().mostrar(QStringLiteral("Pendência"),
                                        QStringLiteral("Conferência pendente!\rA Quantidade informada está abaixo da "
                                                       "Quantidade Solicitada.\r\rDeseja FINALIZAR COM PENDÊNCIA?"),
                                        TIcone::Aviso, TBotoes::SimNao)
            != TResposta::Sim) {
            // Back to the count, which the operator corrects.
            edtQuantidade->setFocus(Qt::OtherFocusReason);
            edtQuantidade->selectAll();
            throw EColetor(QStringLiteral("Finalização da conferência cancelada!"));
        }
        // A shortfall needs permission in every re-conference, and in a conference when efficiency
        // falls under the minimum. With a minimum of 90, 8 of 10 (80) needs it and 9 of 10 (90)
        // does not.
        if (reconferencia || vgEficienciaMinima > vgEficiencia)
            ValidarPermissao(FuncaoFinalizarComFalta);
    }
    try {
        if (reconferencia)
            vgVolume->RegistrarReconferido(*vgHistorico);
        else
            vgVolume->RegistrarConferido(*vgHistorico);
    } catch (const EColetor &e) {
        reiniciada(e);
        throw;
    }
    RegistrarLogTela(QStringLiteral("Volume %1 conferido").arg(vgVolume->Codigo()));
    // Only a finished volume clears the screen; the volume field is emptied for the next scan.
    LimparTela();
    edtCodigoVolume->clear();
}

void TfrmSaidaConferirColetor::Cancelar()
{
    // Nothing to cancel while no volume is in work.
    if (!vgHabilitado)
        return;
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), QStringLiteral("Deseja CANCELAR a conferência do Volume?"),
                                    TIcone::Aviso, TBotoes::SimNao)
        != TResposta::Sim)
        return;
    // The status is written only when a volume is held; the screen is reset in either case.
    if (vgVolume) {
        IniciarHistorico();
        vgVolume->CancelarConferencia(*vgHistorico);
    }
    LimparTela();
    // Returns to the starting state, with only the volume field enabled.
    Desabilitar();
    edtCodigoVolume->clear();
}

// ---------------------------------------------------------------------------
// States

void TfrmSaidaConferirColetor::LimparTela()
{
    edtEndereco->clear();
    edtCodigoProduto->clear();
    edtQuantidade->clear();
    lblProduto->setText(QStringLiteral("..."));
    CorProduto(true);
    // The filter is removed before the lots are emptied.
    cdsLotes->setFiltro({});
    cdsLotes->limpar();
    cdsProdutos->limpar();
    vgEndereco.reset();
    vgProduto.reset();
    // With no volume held, LerEndereco, LerProduto and ValidarQuantidade return without doing
    // anything.
    vgVolume.reset();
    vgEficiencia = 0;
}

void TfrmSaidaConferirColetor::Desabilitar()
{
    TfrmPadraoColetor::Desabilitar();
    // Only the volume field stays active, and the only shortcut left is close.
    edtCodigoVolume->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{edtEndereco, edtCodigoProduto, edtQuantidade, btnConfirmar})
        w->setEnabled(false);
    DefinirAtalhos({aFechar});
    edtCodigoVolume->setFocus(Qt::OtherFocusReason);
}

void TfrmSaidaConferirColetor::Habilitar()
{
    TfrmPadraoColetor::Habilitar();
    edtCodigoVolume->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{edtEndereco, edtCodigoProduto, edtQuantidade, btnConfirmar})
        w->setEnabled(true);
    // While a volume is in work, the shortcuts are save and cancel.
    DefinirAtalhos({aSalvar, aCancelar});
    // A lot in the waiting area has no address to check.
    if (!cdsLotes->isEmpty() && cdsLotes->asInteger(u"cdEstoqueTipo") == 1) {
        // The waiting-area text takes the address field's place and the field is disabled, so
        // focus goes straight to the product.
        edtEndereco->setText(AreaEspera);
        edtEndereco->setEnabled(false);
        edtCodigoProduto->setFocus(Qt::OtherFocusReason);
    } else {
        edtEndereco->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmSaidaConferirColetor::LiberarObjetos()
{
    // The held volume and both tables are released before the base class frees its own objects.
    LimparTela();
    TfrmPadraoColetor::LiberarObjetos();
}
