/*
 * Runs the box-return screen: a code field, a tick picture and the list of boxes returned in this
 * counting, with a running total. A scan, ended by Enter or by leaving the field, goes to
 * SairCodigo. SairCodigo reads the digits and loads the box, then refuses a box already in the
 * list or already available. Otherwise it records the return in the history and appends the box
 * with its scan order in nrLinha. Enter shows a refusal through MostrarErro and keeps the focus in
 * the field, and Novo asks before Limpar empties the list and the total.
 */
#include "frmcaixaretornocoletor.h"

#include "caixa.h"
#include "erros.h"
#include "frmcaixacadastrarcoletor.h"
#include "gridmodel.h"
#include "helpers.h"
#include "historico.h"
#include "memtable.h"
#include "mensagens.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// 18 digits always fit a 64-bit code.
constexpr int DigitosCodigo = 18;
// nrLinha starts at 1, so the colour named here goes to the first, third, fifth row and the grey
// one to the second, fourth.
const QColor CorLinhaPar(Qt::white);
const QColor CorLinhaImpar(0xE6, 0xE6, 0xE6);
} // namespace

TfrmCaixaRetornoColetor::TfrmCaixaRetornoColetor(QWidget *parent) : TfrmPadraoColetor(parent)
{
    setObjectName(QStringLiteral("frmCaixaRetornoColetor"));
    setWindowTitle(QStringLiteral("Retorno de Caixa de Separação"));

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(DigitosCodigo);
    imgRetorno = new QLabel(this);
    imgRetorno->setObjectName(QStringLiteral("imgRetorno"));
    // The picture is only ever the tick; the widget is sized to it once and shown only after a
    // scan that was accepted.
    imgRetorno->setPixmap(ImagemStatusCaixa(true));
    imgRetorno->setFixedSize(imgRetorno->pixmap().size());
    imgRetorno->setVisible(false);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont negrito = lblTotal->font();
    negrito.setBold(true);
    lblTotal->setFont(negrito);

    // The list of this counting; nrLinha keeps the scanning order for the
    // alternating row colours.
    cdsCaixas = new TMemTable(this);
    cdsCaixas->setObjectName(QStringLiteral("cdsCaixas"));
    // cdCaixa is the one visible column; nrLinha only feeds the row colour below.
    cdsCaixas->carregar(TDataPacket({{QStringLiteral("cdCaixa"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa")},
                                     {QStringLiteral("nrLinha"), TTipoCampo::Inteiro}}));
    dbgCaixas = new QTableView(this);
    dbgCaixas->setObjectName(QStringLiteral("dbgCaixas"));
    dbgCaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCaixas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCaixas->verticalHeader()->setVisible(false);
    dbgCaixas->horizontalHeader()->setStretchLastSection(true);
    grdCaixas = new TGridModel(cdsCaixas, this);
    grdCaixas->setColunas({{QStringLiteral("cdCaixa"), QStringLiteral("Caixa"), 0, Qt::AlignLeft | Qt::AlignVCenter}});
    grdCaixas->setCorLinha([](const TMemRow &linha) {
        TCores cores;
        // Worked example: the first scan gets nrLinha 1, 1 % 2 == 1, so it is drawn white; the
        // second gets 2 and is drawn grey.
        cores.fundo = linha.asInteger(u"nrLinha") % 2 == 1 ? CorLinhaPar : CorLinhaImpar;
        cores.texto = Qt::black;
        return cores;
    });
    grdCaixas->vincular(dbgCaixas);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigo, 1);
    codigo->addWidget(imgRetorno);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addWidget(new QLabel(QStringLiteral("Código"), this));
    layout->addLayout(codigo);
    layout->addWidget(lblTotal);
    layout->addWidget(dbgCaixas, 1);

    FiltrarDigitos(edtCodigo);
    // Enter is handled in AoPressionarTecla; this covers Tab and a click.
    AoSairDoCampo(edtCodigo, [this] { SairCodigo(); }, TAoFalhar::Limpar);

    // The function code 26 of this screen, given to the standard screen.
    vgCodigoFuncao = FuncaoTela;
    // Shows "Total de Caixas: 0" before the first scan.
    AtualizarTotal();
    DefinirAtalhos({aNovo, aFechar});
    edtCodigo->setFocus();
}

TfrmCaixaRetornoColetor::~TfrmCaixaRetornoColetor() = default;

void TfrmCaixaRetornoColetor::Novo()
{
    if (TMensagens::atual().mostrar(QStringLiteral("Confirmação"),
                                    QStringLiteral("Deseja iniciar uma nova contagem de registros?"), TIcone::Pergunta,
                                    TBotoes::SimNao)
        != TResposta::Sim)
        return;
    Limpar();
}

void TfrmCaixaRetornoColetor::Limpar()
{
    TfrmPadraoColetor::Limpar();
    edtCodigo->clear();
    imgRetorno->setVisible(false);
    cdsCaixas->limpar();
    AtualizarTotal();
    edtCodigo->setFocus(Qt::OtherFocusReason);
}

bool TfrmCaixaRetornoColetor::AoPressionarTecla(QWidget *campo, QKeyEvent *tecla)
{
    if (campo == edtCodigo) {
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            try {
                SairCodigo();
            } catch (const EColetor &e) {
                // The refusal is shown here instead of being thrown out of the key handler, and
                // the field is focused and selected whatever the outcome.
                MostrarErro(e.mensagem());
            }
            edtCodigo->setFocus(Qt::OtherFocusReason);
            edtCodigo->selectAll();
            // The key is consumed, so the base class never sees the Enter of a scan.
            return true;
        }
        // Any other key in the field hides the tick, so it never stands beside a code still being
        // typed.
        imgRetorno->setVisible(false);
    }
    return TfrmPadraoColetor::AoPressionarTecla(campo, tecla);
}

void TfrmCaixaRetornoColetor::SairCodigo()
{
    // The field text is read before it is cleared below; a text with no digits ends the step with
    // nothing done.
    const QString texto = DigitsOnly(RemoveSpaces(edtCodigo->text()));
    imgRetorno->setVisible(false);
    // Whatever happens, the field is ready for the next scan.
    edtCodigo->clear();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const qint64 codigo = texto.toLongLong(&ok);
    // Digits that do not parse as a number ask for box 0.
    const std::unique_ptr<TCaixa> caixa = TCaixa::PegarCaixa(ok ? codigo : 0);
    // Checked before the status, so a second scan of a box already in this counting reports "já
    // beepada" rather than the availability message.
    if (cdsCaixas->locate(QStringLiteral("cdCaixa"), caixa->Codigo()))
        throw EColetor(QStringLiteral("Caixa já beepada!!!"));
    if (caixa->Status().Codigo() == TCaixaStatus::Disponivel)
        throw EColetor(QStringLiteral("Caixa já encontra-se Liberada para uso!!!"));
    // IniciarHistorico comes first because vgHistorico is dereferenced by the next call.
    IniciarHistorico();
    TCaixa::RegistrarRetorno(*vgHistorico, caixa->Codigo());
    // The row is added only after the return was registered, so a failure there leaves the list
    // and total unchanged; nrLinha is count + 1, e.g. 3 for the third box.
    cdsCaixas->inserir({{QStringLiteral("cdCaixa"), caixa->Codigo()},
                        {QStringLiteral("nrLinha"), qlonglong(cdsCaixas->recordCount() + 1)}});
    imgRetorno->setVisible(true);
    AtualizarTotal();
}

void TfrmCaixaRetornoColetor::AtualizarTotal()
{
    lblTotal->setText(QStringLiteral("Total de Caixas: ") + MilharesCaixa(cdsCaixas->recordCount()));
}
