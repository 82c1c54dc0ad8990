/*
 * Collector screen with three tabs that register, delete and withdraw separation boxes, either one
 * scanned code at a time or a typed range. A single scan runs when Enter is pressed in a code
 * field or when the field is left. The matching SairCodigo method reads the digits through
 * CodigoDoCampo, calls TCaixa, shows the result in the page's status image, and Concluir marks the
 * field done and reloads the lists. For a range, each button gets the range from
 * InformarCodigosCaixa, confirms it, and hands each code to ProcessarIntervalo. While that loop
 * runs, vgProcessando locks the screen and m_interromper carries an Esc or close request. The
 * memory tables cdsTipos and cdsMotivos back the two combos, and the selected row is found by
 * name. ImagemStatusCaixa, MilharesCaixa and TImagemStatus are shared with the other box screens.
 */
#include "frmcaixacadastrarcoletor.h"

#include "caixa.h"
#include "erros.h"
#include "frmcaixacadastrarcodigos.h"
#include "helpers.h"
#include "historico.h"
#include "memtable.h"
#include "mensagens.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The drawing coordinates in ImagemStatusCaixa assume this 24 by 24 square.
constexpr int TamanhoImagem = 24;
// 18 digits always fit a 64-bit code.
constexpr int DigitosCodigo = 18;
// Name of a dynamic property on each code field. Concluir sets it once the field's current text
// has been handled, and editing the text clears it.
const char *const PropriedadeProcessado = "processado";

// Progress labels show this text when no range is running.
const QString Ocioso = QStringLiteral("...");

bool teclaEnter(const QKeyEvent *tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// Messages mark line breaks with a carriage return; a label needs a line feed.
QString paraRotulo(QString texto)
{
    // The pair must be replaced first: "a\r\nb" becomes "a\nb". Replacing single carriage returns
    // first would give "a\n\nb".
    return texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    return new QLabel(texto, pai);
}

QVBoxLayout *layoutPagina(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    return layout;
}

QLineEdit *campoCodigo(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(DigitosCodigo);
    return e;
}

QLabel *rotuloProgresso(const QString &nome, QWidget *pai)
{
    auto *l = new QLabel(Ocioso, pai);
    l->setObjectName(nome);
    return l;
}
} // namespace

// ---------------------------------------------------------------------------
// Shared by the box screens

QPixmap ImagemStatusCaixa(bool ok)
{
    // The transparent fill makes only the stroke show over the label's background.
    QPixmap imagem(TamanhoImagem, TamanhoImagem);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QPen caneta(ok ? QColor(0, 150, 0) : QColor(210, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(caneta);
    // A green check mark for success, a red cross otherwise.
    if (ok) {
        const QPointF pontos[] = {{4, 13}, {10, 19}, {20, 5}};
        p.drawPolyline(pontos, 3);
    } else {
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    }
    return imagem;
}

QString MilharesCaixa(qint64 valor)
{
    // The C locale leaves groups out by default; the screens always show them.
    QLocale local;
    // With OmitGroupSeparator cleared, 10000 shows as "10,000" under the C locale.
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    return local.toString(valor);
}

TImagemStatus::TImagemStatus(QWidget *parent) : QLabel(parent)
{
    // A fixed size keeps the row from shifting when the image is cleared for Nenhum.
    setFixedSize(TamanhoImagem, TamanhoImagem);
}

void TImagemStatus::setEstado(TEstado estado)
{
    // The state is stored before the pixmap changes; Nenhum shows nothing at all.
    m_estado = estado;
    if (estado == TEstado::Nenhum)
        clear();
    else
        setPixmap(ImagemStatusCaixa(estado == TEstado::Ok));
}

// ---------------------------------------------------------------------------
// Creation

TfrmCaixaCadastrarColetor::TfrmCaixaCadastrarColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmCaixaCadastrarColetor"));
    setWindowTitle(QStringLiteral("Cadastrar Caixa de Separação"));

    cdsTipos = new TMemTable(this);
    cdsTipos->setObjectName(QStringLiteral("cdsTipos"));
    cdsTipos->setIndexFieldNames(QStringLiteral("nmCaixaTipo"));
    cdsMotivos = new TMemTable(this);
    cdsMotivos->setObjectName(QStringLiteral("cdsMotivos"));
    cdsMotivos->setIndexFieldNames(QStringLiteral("nmCaixaMotivoRetirada"));

    pgcCaixas = new QTabWidget(this);
    pgcCaixas->setObjectName(QStringLiteral("pgcCaixas"));
    // The montar methods fill the widget members, so they must run before the connects below,
    // which use those pointers.
    pgcCaixas->addTab(montarCadastrar(), QStringLiteral("Cadastrar"));
    pgcCaixas->addTab(montarExcluir(), QStringLiteral("Excluir"));
    pgcCaixas->addTab(montarRetirar(), QStringLiteral("Retirar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcCaixas);

    // textEdited fires only on user edits, not on setText. CodigoDoCampo's own clean-up therefore
    // does not clear the processed flag.
    for (QLineEdit *campo : {edtCodigoCadastrar, edtCodigoExcluir, edtCodigoRetirar}) {
        // Typing a new code makes it due for processing again.
        connect(campo, &QLineEdit::textEdited, this, [campo] { campo->setProperty(PropriedadeProcessado, false); });
    }
    // A new code on a page clears that page's leftover result.
    connect(edtCodigoCadastrar, &QLineEdit::textEdited, this, [this] {
        imgCadastrar->setEstado(TImagemStatus::TEstado::Nenhum);
        lblProgressoCadastrar->setText(Ocioso);
    });
    connect(edtCodigoExcluir, &QLineEdit::textEdited, this, [this] {
        imgExcluir->setEstado(TImagemStatus::TEstado::Nenhum);
        lblExcluirMensagem->clear();
        lblProgressoExcluir->setText(Ocioso);
    });
    connect(edtCodigoRetirar, &QLineEdit::textEdited, this, [this] {
        imgRetirar->setEstado(TImagemStatus::TEstado::Nenhum);
        lblProgressoRetirar->setText(Ocioso);
    });
    // These fire on the user's choice; CarregarTipos and CarregarMotivos block them and call the
    // Selecionar methods once themselves.
    connect(cbbTipoCaixa, &QComboBox::currentIndexChanged, this, [this] { SelecionarTipo(); });
    connect(cbbMotivo, &QComboBox::currentIndexChanged, this, [this] { SelecionarMotivo(); });
    connect(btnGerarCodigos, &QPushButton::clicked, this, &TfrmCaixaCadastrarColetor::btnGerarCodigosClick);
    connect(btnExcluirCodigos, &QPushButton::clicked, this, &TfrmCaixaCadastrarColetor::btnExcluirCodigosClick);
    connect(btnRetirarCodigos, &QPushButton::clicked, this, &TfrmCaixaCadastrarColetor::btnRetirarCodigosClick);
    // Page indexes follow the addTab order above: 0 Cadastrar, 1 Excluir, 2 Retirar.
    connect(pgcCaixas, &QTabWidget::currentChanged, this, [this](int pagina) {
        QLineEdit *campos[] = {edtCodigoCadastrar, edtCodigoExcluir, edtCodigoRetirar};
        if (pagina >= 0 && pagina < 3)
            campos[pagina]->setFocus(Qt::OtherFocusReason);
    });

    // Enter is handled in AoPressionarTecla; these cover Tab and a click.
    AoSairDoCampo(edtCodigoCadastrar, [this] { SairCodigoCadastrar(false); });
    AoSairDoCampo(edtCodigoExcluir, [this] { SairCodigoExcluir(false); });
    AoSairDoCampo(edtCodigoRetirar, [this] { SairCodigoRetirar(false); });

    pgcCaixas->setCurrentIndex(0);
    // These loads are not wrapped like Recarregar, so an EColetor here leaves the constructor.
    CarregarTipos();
    CarregarMotivos();
    vgCodigoFuncao = FuncaoTela;
    DefinirAtalhos({aFechar});
    edtCodigoCadastrar->setFocus();
}

TfrmCaixaCadastrarColetor::~TfrmCaixaCadastrarColetor() = default;

QWidget *TfrmCaixaCadastrarColetor::montarCadastrar()
{
    // Created without a parent; addTab in the constructor gives it one.
    tbsCadastrar = new QWidget;
    tbsCadastrar->setObjectName(QStringLiteral("tbsCadastrar"));
    cbbTipoCaixa = new QComboBox(tbsCadastrar);
    cbbTipoCaixa->setObjectName(QStringLiteral("cbbTipoCaixa"));
    edtCodigoCadastrar = campoCodigo(QStringLiteral("edtCodigoCadastrar"), tbsCadastrar);
    imgCadastrar = new TImagemStatus(tbsCadastrar);
    imgCadastrar->setObjectName(QStringLiteral("imgCadastrar"));
    btnGerarCodigos = new QPushButton(QStringLiteral("Gerar Códigos"), tbsCadastrar);
    btnGerarCodigos->setObjectName(QStringLiteral("btnGerarCodigos"));
    lblProgressoCadastrar = rotuloProgresso(QStringLiteral("lblProgressoCadastrar"), tbsCadastrar);
    lblTotalCadastrar = new QLabel(tbsCadastrar);
    lblTotalCadastrar->setObjectName(QStringLiteral("lblTotalCadastrar"));
    QFont negrito = lblTotalCadastrar->font();
    negrito.setBold(true);
    lblTotalCadastrar->setFont(negrito);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigoCadastrar, 1);
    codigo->addWidget(imgCadastrar);
    auto *layout = layoutPagina(tbsCadastrar);
    layout->addWidget(rotulo(QStringLiteral("Tipo de Caixa"), tbsCadastrar));
    layout->addWidget(cbbTipoCaixa);
    layout->addWidget(rotulo(QStringLiteral("Código"), tbsCadastrar));
    layout->addLayout(codigo);
    layout->addWidget(btnGerarCodigos);
    layout->addWidget(lblProgressoCadastrar);
    layout->addStretch(1);
    layout->addWidget(lblTotalCadastrar);
    return tbsCadastrar;
}

QWidget *TfrmCaixaCadastrarColetor::montarExcluir()
{
    tbsExcluir = new QWidget;
    tbsExcluir->setObjectName(QStringLiteral("tbsExcluir"));
    edtCodigoExcluir = campoCodigo(QStringLiteral("edtCodigoExcluir"), tbsExcluir);
    imgExcluir = new TImagemStatus(tbsExcluir);
    imgExcluir->setObjectName(QStringLiteral("imgExcluir"));
    btnExcluirCodigos = new QPushButton(QStringLiteral("Excluir Códigos"), tbsExcluir);
    btnExcluirCodigos->setObjectName(QStringLiteral("btnExcluirCodigos"));
    lblProgressoExcluir = rotuloProgresso(QStringLiteral("lblProgressoExcluir"), tbsExcluir);
    lblExcluirMensagem = new QLabel(tbsExcluir);
    lblExcluirMensagem->setObjectName(QStringLiteral("lblExcluirMensagem"));
    lblExcluirMensagem->setWordWrap(true);
    lblExcluirMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Red and bold, because this label only ever carries failures and warnings; success clears it.
    lblExcluirMensagem->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigoExcluir, 1);
    codigo->addWidget(imgExcluir);
    auto *layout = layoutPagina(tbsExcluir);
    layout->addWidget(rotulo(QStringLiteral("Código"), tbsExcluir));
    layout->addLayout(codigo);
    layout->addWidget(btnExcluirCodigos);
    layout->addWidget(lblProgressoExcluir);
    // Stretch factor 1 gives the wrapped message all the height left on the page.
    layout->addWidget(lblExcluirMensagem, 1);
    return tbsExcluir;
}

QWidget *TfrmCaixaCadastrarColetor::montarRetirar()
{
    tbsRetirar = new QWidget;
    tbsRetirar->setObjectName(QStringLiteral("tbsRetirar"));
    cbbMotivo = new QComboBox(tbsRetirar);
    cbbMotivo->setObjectName(QStringLiteral("cbbMotivo"));
    edtCodigoRetirar = campoCodigo(QStringLiteral("edtCodigoRetirar"), tbsRetirar);
    imgRetirar = new TImagemStatus(tbsRetirar);
    imgRetirar->setObjectName(QStringLiteral("imgRetirar"));
    btnRetirarCodigos = new QPushButton(QStringLiteral("Retirar Códigos"), tbsRetirar);
    btnRetirarCodigos->setObjectName(QStringLiteral("btnRetirarCodigos"));
    lblProgressoRetirar = rotuloProgresso(QStringLiteral("lblProgressoRetirar"), tbsRetirar);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigoRetirar, 1);
    codigo->addWidget(imgRetirar);
    auto *layout = layoutPagina(tbsRetirar);
    layout->addWidget(rotulo(QStringLiteral("Motivo"), tbsRetirar));
    layout->addWidget(cbbMotivo);
    layout->addWidget(rotulo(QStringLiteral("Código"), tbsRetirar));
    layout->addLayout(codigo);
    layout->addWidget(btnRetirarCodigos);
    layout->addWidget(lblProgressoRetirar);
    layout->addStretch(1);
    return tbsRetirar;
}

// ---------------------------------------------------------------------------
// Lists

void TfrmCaixaCadastrarColetor::CarregarTipos()
{
    // The current name is remembered so a reload keeps the selection when that name still exists.
    const QString lembrado = cbbTipoCaixa->currentText();
    cdsTipos->carregar(TCaixaTipo::Pesquisar(QString(), QString(), QStringLiteral("1"), QStringLiteral("1")));
    {
        // The blocker keeps clear and addItem from triggering SelecionarTipo on every change; it
        // is called once after the block.
        const QSignalBlocker bloqueio(cbbTipoCaixa);
        cbbTipoCaixa->clear();
        for (int i = 0; i < cdsTipos->recordCount(); ++i)
            cbbTipoCaixa->addItem(cdsTipos->value(i, u"nmCaixaTipo").toString());
        const int indice = cbbTipoCaixa->findText(lembrado);
        // If the remembered name is now at index 2, that index is kept. If it is gone, the first
        // item is chosen, and an empty list gives -1.
        cbbTipoCaixa->setCurrentIndex(indice >= 0 ? indice : (cbbTipoCaixa->count() > 0 ? 0 : -1));
    }
    SelecionarTipo();
}

void TfrmCaixaCadastrarColetor::CarregarMotivos()
{
    const QString lembrado = cbbMotivo->currentText();
    cdsMotivos->carregar(TCaixaMotivoRetirada::Pesquisar(QString(), QString()));
    {
        const QSignalBlocker bloqueio(cbbMotivo);
        cbbMotivo->clear();
        for (int i = 0; i < cdsMotivos->recordCount(); ++i)
            cbbMotivo->addItem(cdsMotivos->value(i, u"nmCaixaMotivoRetirada").toString());
        const int indice = cbbMotivo->findText(lembrado);
        cbbMotivo->setCurrentIndex(indice >= 0 ? indice : (cbbMotivo->count() > 0 ? 0 : -1));
    }
    SelecionarMotivo();
}

void TfrmCaixaCadastrarColetor::Recarregar()
{
    try {
        CarregarTipos();
        CarregarMotivos();
    } catch (const EColetor &e) {
        // Only EColetor is caught and shown; any other exception goes to the caller.
        MostrarErro(e.mensagem());
    }
}

void TfrmCaixaCadastrarColetor::SelecionarTipo()
{
    // The total stays 0 when nothing is selected or the name is not found. locate moves the table
    // to the found row, which asInteger then reads.
    qint64 total = 0;
    if (cbbTipoCaixa->currentIndex() >= 0
        && cdsTipos->locate(QStringLiteral("nmCaixaTipo"), cbbTipoCaixa->currentText()))
        total = cdsTipos->asInteger(u"qtCaixas");
    lblTotalCadastrar->setText(QStringLiteral("Total de Caixas: ") + MilharesCaixa(total));
}

void TfrmCaixaCadastrarColetor::SelecionarMotivo()
{
    // Only moves cdsMotivos to the selected row; nothing on screen changes.
    if (cbbMotivo->currentIndex() >= 0)
        cdsMotivos->locate(QStringLiteral("nmCaixaMotivoRetirada"), cbbMotivo->currentText());
}

int TfrmCaixaCadastrarColetor::TipoAtual()
{
    // The row is located again by name on every call rather than trusting an earlier position. An
    // empty table, no selection or an unknown name all raise the same user message.
    if (cdsTipos->isEmpty() || cbbTipoCaixa->currentIndex() < 0
        || !cdsTipos->locate(QStringLiteral("nmCaixaTipo"), cbbTipoCaixa->currentText()))
        throw EColetor(QStringLiteral("Selecione o Tipo de Caixa!"));
    return static_cast<int>(cdsTipos->asInteger(u"cdCaixaTipo"));
}

int TfrmCaixaCadastrarColetor::MotivoAtual()
{
    if (cdsMotivos->isEmpty() || cbbMotivo->currentIndex() < 0
        || !cdsMotivos->locate(QStringLiteral("nmCaixaMotivoRetirada"), cbbMotivo->currentText()))
        throw EColetor(QStringLiteral("Selecione o Motivo da Retirada!"));
    return static_cast<int>(cdsMotivos->asInteger(u"cdCaixaMotivoRetirada"));
}

// ---------------------------------------------------------------------------
// Single scans

bool TfrmCaixaCadastrarColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    // ESC stops a running range once the current box is done.
    if (vgProcessando) {
        // While a range runs, every key is swallowed; Esc only sets the flag that
        // ProcessarIntervalo checks after the current box.
        if (tecla->key() == Qt::Key_Escape)
            m_interromper = true;
        return true;
    }
    // The scanner's Enter runs the field's step and keeps the focus there.
    if (teclaEnter(tecla)) {
        // Enter passes true, which reprocesses even an already processed code and keeps the focus
        // in the field.
        if (campo == edtCodigoCadastrar) {
            SairCodigoCadastrar(true);
            return true;
        }
        if (campo == edtCodigoExcluir) {
            SairCodigoExcluir(true);
            return true;
        }
        if (campo == edtCodigoRetirar) {
            SairCodigoRetirar(true);
            return true;
        }
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

QString TfrmCaixaCadastrarColetor::CodigoDoCampo(QLineEdit *campo, bool forcar)
{
    // Spaces and other non-digits are dropped, and the cleaned text is written back so the field
    // shows exactly what is processed.
    const QString digitos = DigitsOnly(RemoveSpaces(campo->text()));
    if (digitos != campo->text())
        campo->setText(digitos);
    // Leaving a field whose code was already done (by Enter) does it again
    // only when asked by Enter.
    if (!forcar && campo->property(PropriedadeProcessado).toBool())
        return {};
    // An empty result tells the caller to do nothing; a field left blank also ends here.
    return digitos;
}

void TfrmCaixaCadastrarColetor::Concluir(QLineEdit *campo, bool manterFoco)
{
    // The mark is set whether the operation succeeded or failed, so leaving the field does not
    // retry a failed code. Only Enter or an edit does.
    campo->setProperty(PropriedadeProcessado, true);
    // Reloading refreshes the per-type box total shown under the Cadastrar page.
    Recarregar();
    if (manterFoco) {
        campo->setFocus(Qt::OtherFocusReason);
        // The next scan replaces the code.
        campo->selectAll();
    }
}

void TfrmCaixaCadastrarColetor::SairCodigoCadastrar(bool manterFoco)
{
    // Leaving the field passes false, so a code already handled by Enter is not inserted twice.
    const QString codigo = CodigoDoCampo(edtCodigoCadastrar, manterFoco);
    if (codigo.isEmpty())
        return;
    try {
        // TipoAtual is evaluated first; if no type is selected, its EColetor lands in the same
        // catch and marks the scan as an error.
        TCaixa::InserirCaixa(TipoAtual(), codigo.toLongLong());
        imgCadastrar->setEstado(TImagemStatus::TEstado::Ok);
    } catch (const EColetor &e) {
        imgCadastrar->setEstado(TImagemStatus::TEstado::Erro);
        MostrarErro(e.mensagem());
    }
    Concluir(edtCodigoCadastrar, manterFoco);
}

void TfrmCaixaCadastrarColetor::SairCodigoExcluir(bool manterFoco)
{
    const QString codigo = CodigoDoCampo(edtCodigoExcluir, manterFoco);
    if (codigo.isEmpty())
        return;
    try {
        // IniciarHistorico runs before vgHistorico is dereferenced in the next call.
        IniciarHistorico();
        TCaixa::ExcluirCaixa(*vgHistorico, codigo.toLongLong());
        imgExcluir->setEstado(TImagemStatus::TEstado::Ok);
        lblExcluirMensagem->clear();
    } catch (const EColetor &e) {
        // This page reports in its label, without a box.
        imgExcluir->setEstado(TImagemStatus::TEstado::Erro);
        lblExcluirMensagem->setText(paraRotulo(e.mensagem()));
    }
    Concluir(edtCodigoExcluir, manterFoco);
}

void TfrmCaixaCadastrarColetor::SairCodigoRetirar(bool manterFoco)
{
    const QString codigo = CodigoDoCampo(edtCodigoRetirar, manterFoco);
    if (codigo.isEmpty())
        return;
    try {
        IniciarHistorico();
        TCaixa::RetirarCaixa(*vgHistorico, MotivoAtual(), codigo.toLongLong());
        imgRetirar->setEstado(TImagemStatus::TEstado::Ok);
    } catch (const EColetor &e) {
        imgRetirar->setEstado(TImagemStatus::TEstado::Erro);
        MostrarErro(e.mensagem());
    }
    Concluir(edtCodigoRetirar, manterFoco);
}

// ---------------------------------------------------------------------------
// Ranges

void TfrmCaixaCadastrarColetor::ContarAusente(QList<qint64> &ausentes, qint64 codigo,
                                              const std::function<void()> &operacao)
{
    try {
        // Only the not-found message is absorbed; any other error is rethrown unchanged, and the
        // code is not added.
        operacao();
    } catch (const EColetor &e) {
        if (e.mensagem() != TCaixa::MsgNaoEncontrada)
            throw;
        // The code is recorded as missing, and for ProcessarIntervalo the call then counts as
        // done, not failed.
        ausentes.append(codigo);
    }
}

QString TfrmCaixaCadastrarColetor::TextoAusentes(const QList<qint64> &ausentes)
{
    // A long list would not fit the terminal: the first codes and the count.
    constexpr int Mostrados = 10;
    QStringList codigos;
    // Worked example: 25 missing codes show the first 10, then "...", and the count 25 in front.
    for (qint64 c : ausentes.mid(0, Mostrados))
        codigos.append(QString::number(c));
    if (ausentes.size() > Mostrados)
        codigos.append(QStringLiteral("..."));
    return QStringLiteral("Códigos não encontrados: ") + MilharesCaixa(ausentes.size()) + QStringLiteral("\r")
           + codigos.join(QStringLiteral(", "));
}

qint64 TfrmCaixaCadastrarColetor::ProcessarIntervalo(qint64 inicial, qint64 final, const QString &verbo,
                                                     QLabel *progresso, const TOperacao &operacao,
                                                     bool continuar)
{
    // Both ends count: the range 100..109 gives n = 10.
    const qint64 n = final - inicial + 1;
    const QString total = MilharesCaixa(n);
    qint64 feitos = 0;
    qint64 falhas = 0;
    // The window repaints between boxes; no new work may start meanwhile,
    // and the screen counts as editing, so the program will not close it.
    vgProcessando = true;
    m_interromper = false;
    // The previous vgHabilitado is kept so TFim can put it back.
    const bool habilitado = vgHabilitado;
    vgHabilitado = true;
    pgcCaixas->setEnabled(false);
    // TFim's destructor runs both on return and when an exception leaves the loop, so the flags
    // and the tabs are always restored.
    struct TFim
    {
        TfrmCaixaCadastrarColetor *tela;
        bool habilitado;
        ~TFim()
        {
            tela->vgProcessando = false;
            tela->vgHabilitado = habilitado;
            tela->pgcCaixas->setEnabled(true);
        }
    } fim{this, habilitado};

    // i is the 1-based position shown to the operator, and the code handled is inicial + i - 1.
    for (qint64 i = 1; i <= n; ++i) {
        progresso->setText(verbo + QStringLiteral(" caixa nº ") + MilharesCaixa(i) + QStringLiteral(" de ") + total);
        // Lets the label repaint and lets a pending Esc or close reach AoPressionarTecla or
        // closeEvent.
        QCoreApplication::processEvents();
        try {
            operacao(inicial + i - 1);
            ++feitos;
        } catch (const EColetor &e) {
            // With continuar false, the first error ends the range and reports how many boxes were
            // done. With true, the error is counted and the loop goes on.
            if (!continuar)
                throw EColetor(e.mensagem() + QStringLiteral("\r") + QStringLiteral("Caixas processadas: ")
                               + MilharesCaixa(feitos) + QStringLiteral(" de ") + total);
            ++falhas;
        }
        // Picks up keys pressed while the operation was running, before the interrupt check.
        QCoreApplication::processEvents();
        // Esc during the last box does not count as an interruption. With n = 10 and Esc during
        // box 4, the message reads "4 de 10".
        if (m_interromper && i < n)
            throw EColetor(QStringLiteral("Operação interrompida pelo operador!\rCaixas processadas: ")
                           + MilharesCaixa(i) + QStringLiteral(" de ") + total);
    }
    // With continuar false this is always 0, because any error has already thrown.
    return falhas;
}

void TfrmCaixaCadastrarColetor::btnGerarCodigosClick()
{
    lblProgressoCadastrar->setText(Ocioso);
    try {
        // The lambda is invoked on the spot, so an early return on cancel still reaches the focus
        // line below, and errors reach the outer catch.
        [this] {
            // No range is asked for while there is no type to give the boxes.
            const int tipo = TipoAtual();
            const QString nomeTipo = cbbTipoCaixa->currentText();
            qint64 inicial = 0, final = 0;
            if (!InformarCodigosCaixa(this, inicial, final))
                return;
            const QString pergunta =
                QStringLiteral("Confirmar CADASTRO de Caixas conforme os dados abaixo?\r\rTipo: ") + nomeTipo
                + QStringLiteral("\r") + QStringLiteral("Quantidade: ") + QString::number(final - inicial + 1)
                + QStringLiteral("\r") + QStringLiteral("Código Inicial: ") + QString::number(inicial)
                + QStringLiteral("\r") + QStringLiteral("Código Final: ") + QString::number(final);
            if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), pergunta, TIcone::Pergunta,
                                            TBotoes::SimNao)
                != TResposta::Sim)
                return;
            // The error image is set and the lists reloaded before rethrowing. The shown total
            // then includes boxes inserted before the stop, and the outer catch shows the message.
            try {
                ProcessarIntervalo(inicial, final, QStringLiteral("Cadastrando"), lblProgressoCadastrar,
                                   [tipo](qint64 codigo) { TCaixa::InserirCaixa(tipo, codigo); }, false);
            } catch (const EColetor &) {
                imgCadastrar->setEstado(TImagemStatus::TEstado::Erro);
                Recarregar();
                throw;
            }
            // Shown only when the whole range went through.
            TMensagens::atual().mostrar(QStringLiteral("Sucesso"), QStringLiteral("Códigos Gerados com Sucesso!"),
                                        TIcone::Informacao, TBotoes::Ok);
            Recarregar();
        }();
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
    // Every path, including cancel and error, returns the focus to the scan field.
    edtCodigoCadastrar->setFocus(Qt::OtherFocusReason);
}

void TfrmCaixaCadastrarColetor::btnExcluirCodigosClick()
{
    // The previous result is cleared before the range dialog opens.
    imgExcluir->setEstado(TImagemStatus::TEstado::Nenhum);
    lblExcluirMensagem->clear();
    try {
        [this] {
            qint64 inicial = 0, final = 0;
            if (!InformarCodigosCaixa(this, inicial, final))
                return;
            const QString pergunta =
                QStringLiteral("Confirmar EXCLUSÃO de Caixas conforme os dados abaixo?\r\rQuantidade: ")
                + QString::number(final - inicial + 1) + QStringLiteral("\r") + QStringLiteral("Código Inicial: ")
                + QString::number(inicial) + QStringLiteral("\r") + QStringLiteral("Código Final: ")
                + QString::number(final);
            if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), pergunta, TIcone::Aviso, TBotoes::SimNao)
                != TResposta::Sim)
                return;
            // A box that cannot go is counted and the others still go; codes
            // that do not exist are named at the end.
            IniciarHistorico();
            QList<qint64> ausentes;
            // continuar is true here: falhas counts only errors other than not found, since
            // ContarAusente absorbs those.
            const qint64 falhas =
                ProcessarIntervalo(inicial, final, QStringLiteral("Excluindo"), lblProgressoExcluir,
                                   [this, &ausentes](qint64 codigo) {
                                       ContarAusente(ausentes, codigo,
                                                     [&] { TCaixa::ExcluirCaixa(*vgHistorico, codigo); });
                                   }, true);
            // The success message is shown even when some codes failed; the warnings then go to
            // the page's label.
            TMensagens::atual().mostrar(QStringLiteral("Sucesso"), QStringLiteral("Códigos Excluídos com Sucesso!"),
                                        TIcone::Informacao, TBotoes::Ok);
            QStringList avisos;
            if (falhas > 0)
                avisos.append(QStringLiteral(
                    "Atenção!\rAlguns códigos não puderam ser excluídos por possuírem histórico de uso."));
            if (!ausentes.isEmpty())
                avisos.append(TextoAusentes(ausentes));
            if (!avisos.isEmpty()) {
                // Warnings are joined with carriage returns, like the messages, and paraRotulo
                // turns them into line feeds.
                imgExcluir->setEstado(TImagemStatus::TEstado::Erro);
                lblExcluirMensagem->setText(paraRotulo(avisos.join(QLatin1Char('\r'))));
            }
            Recarregar();
        }();
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
    edtCodigoExcluir->setFocus(Qt::OtherFocusReason);
}

void TfrmCaixaCadastrarColetor::btnRetirarCodigosClick()
{
    lblProgressoRetirar->setText(Ocioso);
    try {
        [this] {
            const int motivo = MotivoAtual();
            const QString nomeMotivo = cbbMotivo->currentText();
            qint64 inicial = 0, final = 0;
            if (!InformarCodigosCaixa(this, inicial, final))
                return;
            const QString pergunta =
                QStringLiteral("Confirmar RETIRADA de Caixas conforme os dados abaixo?\r\rMotivo: ") + nomeMotivo
                + QStringLiteral("\r") + QStringLiteral("Quantidade: ") + QString::number(final - inicial + 1)
                + QStringLiteral("\r") + QStringLiteral("Código Inicial: ") + QString::number(inicial)
                + QStringLiteral("\r") + QStringLiteral("Código Final: ") + QString::number(final);
            if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"), pergunta, TIcone::Aviso, TBotoes::SimNao)
                != TResposta::Sim)
                return;
            // A code that does not exist is named at the end; any other
            // failure stops the range.
            IniciarHistorico();
            QList<qint64> ausentes;
            // continuar is false: a missing code is only recorded, but any other error stops the
            // range.
            try {
                ProcessarIntervalo(inicial, final, QStringLiteral("Retirando"), lblProgressoRetirar,
                                   [this, motivo, &ausentes](qint64 codigo) {
                                       ContarAusente(ausentes, codigo,
                                                     [&] { TCaixa::RetirarCaixa(*vgHistorico, motivo, codigo); });
                                   }, false);
            } catch (const EColetor &) {
                imgRetirar->setEstado(TImagemStatus::TEstado::Erro);
                Recarregar();
                throw;
            }
            TMensagens::atual().mostrar(QStringLiteral("Sucesso"), QStringLiteral("Códigos Retirados com Sucesso!"),
                                        TIcone::Informacao, TBotoes::Ok);
            // Missing codes are reported in a message box after the success message, not in a
            // label.
            if (!ausentes.isEmpty()) {
                imgRetirar->setEstado(TImagemStatus::TEstado::Erro);
                MostrarErro(TextoAusentes(ausentes));
            }
            Recarregar();
        }();
    } catch (const EColetor &e) {
        MostrarErro(e.mensagem());
    }
    edtCodigoRetirar->setFocus(Qt::OtherFocusReason);
}

void TfrmCaixaCadastrarColetor::closeEvent(QCloseEvent *evento)
{
    if (vgProcessando) {
        // ESC reaches a running range as the main window's close: it stops
        // the range after the current box instead.
        m_interromper = true;
        // The ignored close keeps the screen open until ProcessarIntervalo sees the flag and its
        // TFim clears vgProcessando.
        evento->ignore();
        return;
    }
    TfrmPadraoColetor::closeEvent(evento);
}
