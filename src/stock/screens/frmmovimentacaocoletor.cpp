/*
 * Internal stock movement screen for the terminal. A mode combo chooses one of the pages built by
 * the mode objects in m_modos; cross-docking lives in a separate tab widget, and each mode object
 * is given this form. The form holds the shared state: cdsOrigem for the origin stock rows,
 * m_produto for the scanned product, m_endereco and m_cdDestino for the checked destination, and
 * vlOrigem, vlDestino, vlQuantidade and vlMensagem for the summary. A move goes from
 * ConfirmarDestino to ExecutarMovimentacao, which validates, asks the operator, validates again
 * and calls the mode's Gravar. A disabled combo marks relocation, which restarts through
 * m_realocacao after a save.
 */
#include "frmmovimentacaocoletor.h"

#include "endereco.h"
#include "erros.h"
#include "estoque.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "mascara.h"
#include "memtable.h"
#include "mensagens.h"
#include "movimentacao.h"
#include "movimentacaolote.h"
#include "movimentacaomodos.h"
#include "plataforma.h"
#include "usuario.h"
#include "utiltela.h"
#include "validade.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace movimentacao;

// ---------------------------------------------------------------------------
// Creation

TFrmMovimentacaoColetor::TFrmMovimentacaoColetor(QWidget *parent)
    : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("FrmMovimentacaoColetor"));
    setWindowTitle(QStringLiteral("Movimentação Interna de Estoque"));
    vgCodigoFuncao = 65;

    cdsOrigem = new TMemTable(this);
    ObjEnderecoorig = std::make_unique<TEndereco>();
    ObjEnderecoDest = std::make_unique<TEndereco>();
    ObjProduto = std::make_unique<TProduto>();

    // In the order of the mode list.
    m_modos[mdPalletFlowrack] = std::make_unique<TMovPalletFlowrack>(*this);
    m_modos[mdPalletPallet] = std::make_unique<TMovPalletPallet>(*this);
    m_modos[mdFlowrackPallet] = std::make_unique<TMovFlowrackPallet>(*this);
    m_modos[mdPalletInteiro] = std::make_unique<TMovPalletInteiro>(*this);
    m_modos[mdFlowrackFlowrack] = std::make_unique<TMovFlowrackFlowrack>(*this);
    m_modos[mdArmazenagem] = std::make_unique<TMovArmazenagem>(*this);
    m_modos[mdConsultaEspera] = std::make_unique<TMovConsultaEspera>(*this);
    // Cross-docking and relocation are kept outside m_modos; Modo maps mdCrossDocking to m_cross.
    m_cross = std::make_unique<TMovCrossDocking>(*this);
    m_realocacao = std::make_unique<TRealocacao>(*this);

    CriarPaginas();
    LigarCampos();

    DefinirAtalhos({aFechar});

    // Set to a mode before the screen parameters are read.
    cbbTipoMovimentacao->setCurrentIndex(mdPalletFlowrack);
    lblEstoque->setVisible(PegarParametroTela(QStringLiteral("ArmazenagemVisualizarEstoque")) != QLatin1String("0"));
    // isVisibleTo is checked relative to TbArmazenagem, so the caption follows lblEstoque's own
    // setting even while that page is hidden.
    lblEstoqueCaption->setVisible(lblEstoque->isVisibleTo(TbArmazenagem));
    vMascaraPallet = PegarParametroTela(QStringLiteral("endMascaraPallet"));
    vMascaraPicking = PegarParametroTela(QStringLiteral("endMascaraPicking"));
    // No page until a mode is chosen.
    cbbTipoMovimentacao->setCurrentIndex(-1);
    PgcMovimentacao->setCurrentWidget(PgcMovimentacao->widget(PgcMovimentacao->count() - 1));
    dbgEstoque->setColumnWidth(0, 55);
}

TFrmMovimentacaoColetor::~TFrmMovimentacaoColetor() = default;

void TFrmMovimentacaoColetor::CriarPaginas()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    PnlEstoque = new QWidget(this);
    PnlEstoque->setObjectName(QStringLiteral("PnlEstoque"));
    auto *estoque = new QVBoxLayout(PnlEstoque);
    estoque->setContentsMargins(2, 2, 2, 0);
    estoque->setSpacing(2);
    cbbTipoMovimentacao = new QComboBox(PnlEstoque);
    cbbTipoMovimentacao->setObjectName(QStringLiteral("cbbTipoMovimentacao"));
    cbbTipoMovimentacao->addItems({QStringLiteral("Pallet --> Flowrack"), QStringLiteral("Pallet --> Pallet"),
                                   QStringLiteral("Flowrack --> Pallet"), QStringLiteral("Pallet Inteiro"),
                                   QStringLiteral("Flowrack --> Flowrack"), QStringLiteral("Armazenagem"),
                                   QStringLiteral("Consultar Estoque Área de Espera")});
    estoque->addWidget(cbbTipoMovimentacao);

    PgcMovimentacao = new QTabWidget(PnlEstoque);
    PgcMovimentacao->setObjectName(QStringLiteral("PgcMovimentacao"));
    // With the bar hidden, only the mode combo chooses the page.
    PgcMovimentacao->tabBar()->hide();
    PgcMovimentacao->setDocumentMode(true);
    const QString abas[] = {QStringLiteral("Pallet / Flowrack"), QStringLiteral("Pallet / Pallet"),
                            QStringLiteral("Flowrack Pallet"),    QStringLiteral("Pallet Inteiro"),
                            QStringLiteral("Flowrac / Flowrack"), QStringLiteral("Armazenagem"),
                            QStringLiteral("Consulta Área de Espera")};
    // Tab i is mode i, so the combo index is the page index. With seven modes the pages are 0 to
    // 6, and the blank page appended next is at count() - 1, which is 7.
    for (std::size_t modo = 0; modo < m_modos.size(); ++modo)
        PgcMovimentacao->addTab(m_modos[modo]->CriarPagina(), abas[modo]);
    // The page shown while no mode is chosen.
    PgcMovimentacao->addTab(Pagina("TbNenhuma"), QString());
    estoque->addWidget(PgcMovimentacao, 1);
    m_layout->addWidget(PnlEstoque, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TbRetirarCross = m_cross->CriarPagina();
    TbInserirCross = Pagina("TbInserirCross");
    PageControl1->addTab(TbRetirarCross, QStringLiteral("Retirar do CrossDocking"));
    PageControl1->addTab(TbInserirCross, QStringLiteral("Inserir no CrossDocking"));
    // The insert tab is an empty page and stays hidden; only the removal page is used.
    PageControl1->setTabVisible(1, false);
    m_layout->addWidget(PageControl1);
    // The whole cross-docking face stays hidden until MostrarFaceCrossDocking.
    PageControl1->hide();
}

void TFrmMovimentacaoColetor::LigarCampos()
{
    // Choosing a mode loads its lists: a failure is shown, never thrown out of Qt.
    connect(cbbTipoMovimentacao, &QComboBox::activated, this, [this] {
        try {
            cbbTipoMovimentacaoChange();
        } catch (const EColetor &e) {
            MostrarErro(e.mensagem());
        }
    });
    for (const auto &modo : m_modos)
        modo->Ligar();
    m_cross->Ligar();
}

TModoMovimentacao *TFrmMovimentacaoColetor::Modo(int modo) const
{
    // mdCrossDocking is checked before the range test, so it need not lie inside m_modos. Any
    // other out-of-range index, such as -1 with no mode chosen, gives nullptr.
    if (modo == mdCrossDocking)
        return m_cross.get();
    if (modo < 0 || modo >= static_cast<int>(m_modos.size()))
        return nullptr;
    return m_modos[static_cast<std::size_t>(modo)].get();
}

// ---------------------------------------------------------------------------
// Set-up of the menu entries

void TFrmMovimentacaoColetor::MostrarFaceEstoque()
{
    PnlEstoque->show();
    PageControl1->hide();
}

void TFrmMovimentacaoColetor::MostrarFaceCrossDocking()
{
    PnlEstoque->hide();
    PageControl1->show();
    // Bottom-aligned with no stretch; PreencherFaceCrossDocking later clears the alignment so the
    // page fills the space.
    AlinharPageControl1(Qt::AlignBottom);
}

void TFrmMovimentacaoColetor::PreencherFaceCrossDocking()
{
    AlinharPageControl1({});
    EdtCdProdRetCross->setFocus();
}

void TFrmMovimentacaoColetor::AlinharPageControl1(Qt::Alignment alinhamento)
{
    m_layout->setAlignment(PageControl1, alinhamento);
    // Stretch is 0 while the page is bottom-aligned and 1 otherwise.
    m_layout->setStretchFactor(PageControl1, alinhamento & Qt::AlignBottom ? 0 : 1);
}

void TFrmMovimentacaoColetor::DesabilitarTipoMovimentacao()
{
    // A disabled combo is what Realocacao reports as relocation; LiberarObjetos enables it again.
    cbbTipoMovimentacao->setEnabled(false);
}

void TFrmMovimentacaoColetor::SelecionarTipoMovimentacao(int indice)
{
    cbbTipoMovimentacao->setCurrentIndex(indice);
    // Calls the handler directly, since setCurrentIndex emits no activated.
    cbbTipoMovimentacaoChange();
}

void TFrmMovimentacaoColetor::IniciarMudancaPallet()
{
    MostrarFaceEstoque();
    SelecionarTipoMovimentacao(mdPalletInteiro);
    edtPIOrigem->setFocus();
    Label2->clear();
}

void TFrmMovimentacaoColetor::IniciarMudancaFlowrack()
{
    MostrarFaceEstoque();
    SelecionarTipoMovimentacao(mdFlowrackFlowrack);
    edtFFOrigem->setFocus();
    Label3->clear();
    EsconderProdutoFlowrack();
}

void TFrmMovimentacaoColetor::EsconderProdutoFlowrack()
{
    lblFFProduto->hide();
    // Each flowrack field is hidden together with its label.
    for (const auto &[campo, rotulo] : std::as_const(m_rotulos)) {
        campo->hide();
        rotulo->hide();
    }
}

bool TFrmMovimentacaoColetor::Realocacao() const
{
    return !cbbTipoMovimentacao->isEnabled();
}

// ---------------------------------------------------------------------------
// Mode change and clearing

void TFrmMovimentacaoColetor::cbbTipoMovimentacaoChange()
{
    const int modo = cbbTipoMovimentacao->currentIndex();
    // An index of -1, or the blank page's own index, shows the blank page and clears nothing. With
    // a count of 8, index 7 is blank.
    if (modo < 0 || modo >= PgcMovimentacao->count() - 1) {
        PgcMovimentacao->setCurrentIndex(PgcMovimentacao->count() - 1);
        return;
    }
    PgcMovimentacao->setCurrentIndex(modo);
    LimparPagina(modo);
}

void TFrmMovimentacaoColetor::LimparPagina(int modo)
{
    // The shared origin rows and product are cleared before the mode's own Limpar, so no mode
    // starts with another mode's scan.
    cdsOrigem->limpar();
    m_produto = TDataPacket();
    if (TModoMovimentacao *m = Modo(modo))
        m->Limpar();
}

void TFrmMovimentacaoColetor::LiberarObjetos()
{
    TfrmPadraoColetor::LiberarObjetos();
    ObjEnderecoorig.reset();
    ObjEnderecoDest.reset();
    ObjProduto.reset();
    // Enabling the combo also ends relocation, since Realocacao reads this state.
    cbbTipoMovimentacao->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Field checks and keys

void TFrmMovimentacaoColetor::Sair(QLineEdit *campo, std::function<void()> verificar)
{
    AoSairDoCampo(campo, [campo, verificar] {
        // Leaving an empty field does nothing.
        if (campo->text().trimmed().isEmpty())
            return;
        try {
            verificar();
        } catch (const EFocar &) {
            // The base sends the operator to the field it names.
            throw;
        } catch (const EManter &) {
            throw;
        } catch (const EColetor &) {
            campo->clear();
            throw;
        }
    });
}

bool TFrmMovimentacaoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    const int k = tecla->key();
    // Only printable text and the editing keys go through the product checks. Every other key
    // returns false, without the checks or the base.
    const bool texto = !tecla->text().isEmpty() && tecla->text().at(0).isPrint();
    const bool edicao = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Delete;
    if (!texto && !edicao)
        return false;
    // A refusal empties the field; the base shows it and drops the key.
    const bool semProduto = edtCodProduto->text().trimmed().isEmpty();
    // The quantity and location fields refuse input until the stock page has a product.
    if ((campo == edtQtdMovimentada || campo == edtLocalizacao) && semProduto)
        RecusarCampo(campo, MsgInformeProduto, true);
    // The cross-docking destination also refuses input until the cross-docking product field is
    // filled.
    if (campo == EdtDestinoCross && EdtCdProdRetCross->text().trimmed().isEmpty())
        RecusarCampo(EdtDestinoCross, MsgInformeProduto, true);
    if ((campo == EdtQtMovRetCross || campo == EdtDestinoCross) && semProduto)
        RecusarCampo(campo, MsgInformeProduto, true);
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

// ---------------------------------------------------------------------------
// The scan

qlonglong TFrmMovimentacaoColetor::CodigoLido(const TLeituraProduto &leitura, const QString &invalido)
{
    bool ok = false;
    // The code is trimmed and parsed. An empty or non-numeric code throws EManter, which Sair
    // passes on without emptying the field.
    const qlonglong codigo = leitura.Codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw EManter(invalido);
    return codigo;
}

int TFrmMovimentacaoColetor::IndiceLoteGS1(QComboBox *lotes, const TLeituraGS1 &leitura, const QString &semLote)
{
    // A label without a lot leaves the first lot chosen, as a plain EAN does.
    if (leitura.Lote.isEmpty())
        return lotes->count() > 0 ? 0 : -1;
    // Matched against each item's data, not against its shown text.
    const int indice = lotes->findData(leitura.Lote);
    if (indice < 0)
        throw EColetor(semLote.arg(leitura.Lote));
    return indice;
}

void TFrmMovimentacaoColetor::AvisarValidade(const TLeituraGS1 &leitura, const QVariant &cadastrada)
{
    // An empty warning shows nothing.
    const QString aviso = AvisoValidadeGS1(leitura, cadastrada.toDate());
    if (!aviso.isEmpty())
        ShowWarning(aviso);
}

TDataPacket TFrmMovimentacaoColetor::PesquisarProduto(const QString &codigo, const QString &endereco,
                                                      const QString &naoEncontrado)
{
    // An empty result throws naoEncontrado. m_produto is replaced only on success, so a failed
    // scan keeps the previous product.
    TDataPacket p = TMovimentacaoLote::PesquisarProduto(codigo, endereco);
    if (p.vazio())
        throw EColetor(naoEncontrado);
    m_produto = p;
    return p;
}

qint64 TFrmMovimentacaoColetor::CodigoProduto() const
{
    // With no product scanned, the code is 0 and the name and picking are empty.
    return m_produto.vazio() ? 0 : m_produto.inteiro(0, u"CodProduto");
}

QString TFrmMovimentacaoColetor::NomeProduto() const
{
    return m_produto.vazio() ? QString() : m_produto.texto(0, u"Produto");
}

QString TFrmMovimentacaoColetor::PickingProduto() const
{
    return m_produto.vazio() ? QString() : m_produto.texto(0, u"Localizacao");
}

QString TFrmMovimentacaoColetor::TextoPicking(const QString &picking) const
{
    // An empty picking reads "SEM ENDEREÇO"; otherwise the address is shown masked as picking.
    return picking.isEmpty() ? QStringLiteral("SEM ENDEREÇO")
                             : QStringLiteral("Endereço: ") + ApplyMask(picking, vMascaraPicking);
}

QString TFrmMovimentacaoColetor::TextoEstoquePicking(qlonglong quantidade)
{
    // 0 gives "ZERADO", -3 gives "NEGATIVO", and 12 gives "12".
    if (quantidade == 0)
        return QStringLiteral("ZERADO");
    if (quantidade < 0)
        return QStringLiteral("NEGATIVO");
    return QString::number(quantidade);
}

void TFrmMovimentacaoColetor::CarregarEstoque(const QString &endereco)
{
    // The relocation modes read the former layout instead.
    if (Realocacao())
        return;
    const int modo = cbbTipoMovimentacao->currentIndex();
    QString vazio = MsgSemEstoque;
    TDataPacket p;
    if (!endereco.isEmpty()) {
        // Whole pallet loads everything on the pallet. The other modes load the product at the
        // address, and with no address they load the product's pallets.
        if (modo == mdPalletInteiro) {
            p = TMovimentacaoLote::EstoquePallet(endereco);
            vazio = TMovimentacaoLote::MsgPalletVazio;
        } else {
            p = TMovimentacaoLote::EstoqueEndereco(CodigoProduto(), endereco);
        }
    } else {
        // The waiting area is proposed unless the parameter says "1".
        const bool buscarEspera = PegarParametroTela(QStringLiteral("saiBuscarAreaEspera")) != QLatin1String("1");
        p = TMovimentacaoLote::EstoquePalletsProduto(CodigoProduto(), buscarEspera);
    }
    // The table is loaded before the empty check, so an empty result also empties the table.
    cdsOrigem->carregar(p);
    if (p.vazio())
        throw EColetor(vazio);
    // The first row becomes current; MostrarOrigem and the checks read the current row.
    cdsOrigem->first();
}

void TFrmMovimentacaoColetor::MostrarOrigem(QLabel *lote, QLabel *vencimento, QLabel *estoque)
{
    lote->setText(QStringLiteral("Lote: ") + cdsOrigem->asString(u"Lote"));
    vencimento->setText(QStringLiteral("Dt. Venc.: ") + Data(cdsOrigem->fieldByName(u"DtVencimento")));
    estoque->setText(QStringLiteral("Estoque: ") + QString::number(cdsOrigem->asInteger(u"QtdEstoque")));
}

TDataPacket TFrmMovimentacaoColetor::VerificarEndereco(const QString &endereco, bool flowrack)
{
    const TDataPacket p = TMovimentacaoLote::Endereco(endereco);
    if (p.vazio())
        throw EColetor(TMovimentacaoLote::MsgEnderecoNaoCadastrado);
    const QString tipo = p.texto(0, u"Tipo");
    // Type "S" must be a flowrack and "N" a pallet; any other type fails either way.
    if (flowrack && tipo != QLatin1String("S"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Flowrack!"));
    if (!flowrack && tipo != QLatin1String("N"))
        throw EColetor(QStringLiteral("O Endereço informado não é um Pallet!"));
    // A blocked address is reported masked with the mask of the kind that was checked.
    if (p.inteiro(0, u"Status") != 0) {
        if (flowrack)
            throw EColetor(QStringLiteral("Endereço(") + ApplyMask(endereco, vMascaraPicking)
                           + QStringLiteral(") bloqueado! Não é permitido o uso."));
        throw EColetor(QStringLiteral("Endereco(") + ApplyMask(endereco, vMascaraPallet)
                       + QStringLiteral(") bloqueado! Não é permitido o uso."));
    }
    // Kept only when every check passes.
    m_endereco = p;
    return p;
}

void TFrmMovimentacaoColetor::ConfirmarDestino(QLineEdit *campo, bool flowrack, int modo)
{
    // The normalised address is written back first, so the check and the summary both see it.
    campo->setText(Endereco(campo));
    const TDataPacket endereco = VerificarEndereco(campo->text(), flowrack);
    // The destination code is kept for RegistrarMovimento.
    m_cdDestino = static_cast<int>(endereco.inteiro(0, u"cdEndereco"));
    ExecutarMovimentacao(modo);
}

void TFrmMovimentacaoColetor::VerificarLinhasDestino(const TDataPacket &linhas)
{
    // An empty result plays the error sound before the throw; a blocked address throws with no
    // sound.
    if (linhas.vazio()) {
        PlayErrorSound();
        throw EColetor(MsgLocalizacaoInvalida);
    }
    if (linhas.inteiro(0, u"Status") != 0)
        throw EColetor(MsgEnderecoBloqueado);
}

QDate TModoMovimentacao::VencimentoMovido() const
{
    // With no origin row, the due date is a null date.
    return f.cdsOrigem->isEmpty() ? QDate() : f.cdsOrigem->asDate(u"DtVencimento");
}

void TFrmMovimentacaoColetor::VerificarOutroLoteNoDestino(QLineEdit *destino)
{
    // Only under a debugger is the query text written to ValidaPallet2.Txt.
    if (TPlataforma::atual().sobDepurador())
        GravarArquivoComandos(QStringLiteral("ValidaPallet2.Txt"),
                              TMovimentacaoLote::TextoOutroLoteNoDestino(CodigoProduto(), vlDestino,
                                                                        TextoAtual(cdsOrigem, u"Lote")));
    // A waiting-area destination skips the check for another lot.
    if (vlDestino != AreaEspera
        && TMovimentacaoLote::OutroLoteNoDestino(CodigoProduto(), vlDestino, TextoAtual(cdsOrigem, u"Lote"))) {
        destino->clear();
        destino->setFocus(Qt::OtherFocusReason);
        throw EColetor(QStringLiteral(
            "Movimentação inválida!\rO Pallet de destino já possui um Lote diferente deste mesmo produto"));
    }
}

// ---------------------------------------------------------------------------
// The quantity

void TFrmMovimentacaoColetor::VerificarQuantidade(QLineEdit *campo)
{
    const qint64 quantidade = QuantidadeDoCampo(campo, QStringLiteral("Quantidade inválida!"));
    // Against a QtdEstoque of 10, a quantity of 12 throws and 10 passes.
    if (quantidade > InteiroAtual(cdsOrigem, u"QtdEstoque"))
        throw EColetor(TMovEstoque::MsgQuantidadeIndisponivel);
}

// ---------------------------------------------------------------------------
// The confirmation and the save

QString TFrmMovimentacaoColetor::ItemTipo(int modo) const
{
    if (modo == mdCrossDocking)
        return PageControl1->tabText(0);
    return cbbTipoMovimentacao->itemText(modo);
}

int TFrmMovimentacaoColetor::QuantidadeConfirmada() const
{
    // A quantity that cannot be read becomes 0, which the "< 1" check rejects.
    return static_cast<int>(LerQuantidade(vlQuantidade).value_or(0));
}

void TFrmMovimentacaoColetor::LinhaConfirmacao(const QString &texto)
{
    // Each line starts with a \r.
    vlMensagem += QLatin1Char('\r') + texto;
}

void TFrmMovimentacaoColetor::Resumo(const QString &origem, const QString &destino, const QString &quantidade,
                                     std::initializer_list<QString> linhas)
{
    vlOrigem = origem;
    vlDestino = destino;
    vlQuantidade = quantidade;
    for (const QString &linha : linhas)
        LinhaConfirmacao(linha);
}

bool TFrmMovimentacaoColetor::ValidarMovimentacao(int modo)
{
    RegistrarLogTela(QStringLiteral("Iniciando validações."));
    // Reset on each call, so the second validation rebuilds the message instead of adding to it.
    vlMensagem = QStringLiteral("Confirmar movimentação?\r");
    TModoMovimentacao *pagina = Modo(modo);
    // With no mode or no destination field, the result is false without any error.
    if (!pagina || !pagina->CampoDestino())
        return false;
    pagina->Resumir();

    // SemPontos drops the dots, so a masked address and a bare one compare equal to AreaEspera.
    if (SemPontos(vlOrigem) == AreaEspera && SemPontos(vlDestino) == AreaEspera) {
        ShowWarning(QStringLiteral("Não é possível realizar a movimentação da Área de Espera para Área de Espera."));
        // After the field check has moved the focus on.
        QPointer<QLineEdit> campo = edtLocalizacao;
        auto focar = [campo] {
            if (campo) {
                campo->setFocus(Qt::OtherFocusReason);
                campo->selectAll();
            }
        };
        focar();
        // The focus is set now and again once pending events are handled. QPointer skips the call
        // if the field is gone by then.
        QTimer::singleShot(0, edtLocalizacao, focar);
        return false;
    }
    if (vlOrigem.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Por favor, informe o Endereço de Origem!"));
    if (vlDestino.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Por favor, informe o Endereço de Destino!"));

    auto formatado = [](const QString &endereco) {
        return SemPontos(endereco) == AreaEspera ? QStringLiteral("Área de Espera")
                                                 : TEndereco::FormatarEndereco(endereco, QString());
    };
    LinhaConfirmacao(QStringLiteral("End. Origem: ") + formatado(vlOrigem));
    LinhaConfirmacao(QStringLiteral("End. Destino: ") + formatado(vlDestino));

    // The whole pallet moves what stands there: no quantity.
    const QString rotuloQuantidade = pagina->RotuloQuantidade();
    if (!rotuloQuantidade.isEmpty()) {
        // A quantity of at least 1 is required only when the mode has a quantity label.
        if (QuantidadeConfirmada() < 1)
            throw EColetor(QStringLiteral("Quantidade Inválida para movimentação!"));
        LinhaConfirmacao(rotuloQuantidade + vlQuantidade);
    }

    pagina->VerificarDestino();

    // Expired goods: never to a picking address, where they would be
    // picked; elsewhere the question says so, and the operator hears it.
    try {
        m_loteVencido = TValidade::ValidarDestino(pagina->VencimentoMovido(), SemPontos(vlDestino));
        if (m_loteVencido)
            vlMensagem += QStringLiteral("\r\r") + TValidade::AvisoVencido;
    } catch (const EColetor &e) {
        PlayErrorSound();
        // Another destination is scanned; what was checked before stays.
        throw EFocar(pagina->CampoDestino(), e.mensagem(), true);
    }
    RegistrarLogTela(QStringLiteral("Validações concluídas."));
    return true;
}

void TFrmMovimentacaoColetor::ExecutarMovimentacao(int modo)
{
    // A false result ends silently, with nothing asked.
    if (!ValidarMovimentacao(modo))
        return;
    const QString item = ItemTipo(modo);
    RegistrarLogTela(QStringLiteral("Iniciando Movimentação. Tipo de Movimentação: ") + item);
    if (m_loteVencido)
        PlayErrorSound();

    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), vlMensagem, TIcone::Pergunta, TBotoes::SimNaoPadraoSim)
        != TResposta::Sim) {
        // On "No" with the combo enabled, the page is reset and the focus goes to its first
        // control. In relocation the combo is disabled, so only the message is thrown.
        QWidget *foco = nullptr;
        if (cbbTipoMovimentacao->isEnabled()) {
            cbbTipoMovimentacao->setFocus(Qt::OtherFocusReason);
            cbbTipoMovimentacaoChange();
            foco = ProximoControle(PgcMovimentacao->currentWidget(), nullptr);
        }
        RegistrarLogTela(QStringLiteral("Movimentação cancelada. Tipo de Movimentação: ") + item);
        if (foco)
            throw EFocar(foco, QStringLiteral("Movimentação cancelada!"));
        throw EColetor(QStringLiteral("Movimentação cancelada!"));
    }

    // Checked again after the question: a stop now records nothing.
    if (!ValidarMovimentacao(modo))
        return;

    // Modo is not null here: ValidarMovimentacao has just returned true for this mode.
    Modo(modo)->Gravar();

    TMensagens::atual().mostrar(QStringLiteral("Sucesso"), MsgSucesso, TIcone::Informacao, TBotoes::Ok);
    // A normal move resets the page; relocation restarts with a flag telling whether a whole
    // pallet moved.
    if (!Realocacao()) {
        cbbTipoMovimentacaoChange();
        return;
    }
    m_realocacao->Recomecar(modo == mdPalletInteiro);
}

void TFrmMovimentacaoColetor::RegistrarMovimento(int cdOrigem, int tipoOrigem, int tipoDestino, int cdLote,
                                                 int quantidade)
{
    ObjEnderecoorig->setCodigo(cdOrigem);
    ObjEnderecoDest->setCodigo(m_cdDestino);
    try {
        TMovEstoque mov(CodigoProduto(), cdOrigem, m_cdDestino, cdLote, quantidade, tipoOrigem, tipoDestino,
                        vMascaraPicking, vgUsuario ? vgUsuario->Codigo() : 0);
        mov.Registrar();
    } catch (const EColetor &e) {
        // An exact error is passed on as it is; any other error is prefixed with "ERRO: ".
        if (e.exato())
            throw;
        throw EColetor(QStringLiteral("ERRO: ") + e.mensagem());
    }
}

void TFrmMovimentacaoColetor::RegistrarDaOrigem(int cdOrigem, bool daEspera, bool paraEspera)
{
    // The lot comes from the current origin row and the quantity from the confirmed summary.
    RegistrarMovimento(cdOrigem, daEspera ? TEstoqueTipo::Espera : TEstoqueTipo::Producao,
                       paraEspera ? TEstoqueTipo::Espera : TEstoqueTipo::Producao,
                       static_cast<int>(InteiroAtual(cdsOrigem, u"cdLote")), QuantidadeConfirmada());
}

void TFrmMovimentacaoColetor::ExecutarRoteiro(int modo, const QString &arquivo, const QString &texto,
                                              const std::function<void()> &executar)
{
    // The record is written before the command runs, so it exists even if executar throws.
    GravarArquivoComandos(arquivo, texto);
    RegistrarLogTela(QStringLiteral("Executando o comando SQL no Banco: ") + texto);
    executar();
    RegistrarLogTela(QStringLiteral("Movimentação finalizada. Tipo de Movimentação: ") + ItemTipo(modo));
}

void TFrmMovimentacaoColetor::GravarArquivoComandos(const QString &arquivo, const QString &texto)
{
    // A record for the operator: it never stops the move.
    QFile f(TPlataforma::atual().pastaTrabalho() + arquivo);
    // A file that fails to open is skipped silently; an open one is truncated and rewritten.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(texto.toUtf8());
}
