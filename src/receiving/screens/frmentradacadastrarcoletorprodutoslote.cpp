// The product check's lot: prepared for the product's lot control, found by
// name or expiry date, generated, and authorised for controlled products.
#include "frmentradacadastrarcoletorprodutos.h"

#include "datacampo.h"
#include "entrada.h"
#include "erros.h"
#include "frmautorizaprodsngpccoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "leituraproduto.h"
#include "lote.h"
#include "memtable.h"
#include "plataforma.h"
#include "produto.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
constexpr int PorNome = 1;
constexpr int PorValidade = 2;
constexpr int SemControle = 3;


const QString MensagemNegada = QStringLiteral("Autorização negada para incluir/alterar lotes na entrada.");
} // namespace

// Enables the lot fields to match Controle() for the current conference type and moves the focus
// to what the operator fills next. For type 1, name control opens the lot field, expiry control
// opens the date field, and any other control generates a lot at once. For type 2 every lot field
// stays disabled and the lot is the entry's first listed lot for the product, or a generated one
// when none is listed or there is no control. Other types change nothing.
void TfrmEntradaCadastrarColetorProdutos::PrepararLote()
{
    const int controle = Controle();
    const auto habilitar = [](std::initializer_list<QWidget *> ws, bool sim) {
        for (QWidget *w : ws)
            w->setEnabled(sim);
    };
    switch (TipoConferencia()) {
    case 1:
        if (controle == PorNome) {
            habilitar({edtLote, btnLotes}, true);
            habilitar({lblDataVencimento, edtDataVencimento}, false);
            edtLote->setFocus(Qt::OtherFocusReason);
        } else if (controle == PorValidade) {
            habilitar({edtLote}, false);
            habilitar({btnLotes, lblDataVencimento, edtDataVencimento}, true);
            edtDataVencimento->setFocus(Qt::OtherFocusReason);
        } else {
            habilitar({edtLote, btnLotes, lblDataVencimento, edtDataVencimento}, false);
            GerarLote();
            MostrarDatasLote();
            edtQtdCaixa->setFocus(Qt::OtherFocusReason);
        }
        break;
    case 2: {
        // Type 2 drops any held lot first, so the previous product's lot can never survive a
        // lookup here.
        LimparLote();
        habilitar({edtLote, btnLotes, lblDataVencimento, edtDataVencimento}, false);
        if (controle == SemControle) {
            GerarLote();
        } else {
            const TDataPacket lotes = vgEntrada->ListarLotes(vgProduto->Codigo(), 0);
            if (lotes.quantidade() > 0)
                vgLote = TLote::PegarLote(static_cast<int>(lotes.inteiro(0, u"cdLote")));
            else
                GerarLote();
        }
        MostrarDatasLote();
        edtQtdCaixa->setFocus(Qt::OtherFocusReason);
        break;
    }
    default:
        break;
    }
}

// Copies vgLote into the lot, manufacture and expiry fields, or blanks all three when no lot is
// held.
void TfrmEntradaCadastrarColetorProdutos::MostrarDatasLote()
{
    // Signals are blocked so that writing these texts programmatically does not reach the handlers
    // connected to the two fields.
    const QSignalBlocker b1(edtLote);
    const QSignalBlocker b2(edtDataVencimento);
    edtLote->setText(vgLote ? vgLote->Lote() : QString());
    edtDataFabricacao->setText(vgLote ? TextoData(vgLote->DataFabricacao()) : QString());
    edtDataVencimento->setText(vgLote ? TextoData(vgLote->DataVencimento()) : QString());
}

// Replaces the held lot with the one TEntrada::LoteGerado builds for the product. It is saved
// before being kept, so vgLote here is a stored lot that btnInserirClick can pass by code.
void TfrmEntradaCadastrarColetorProdutos::GerarLote()
{
    LimparLote();
    auto lote = TEntrada::LoteGerado(vgProduto->Codigo());
    lote->Salvar();
    vgLote = std::move(lote);
}

// With no product there is nothing to look for. A scan that carries no lot is refused, and a
// scanned lot is located and then checked against its stored expiry. Plain text is located as
// typed.
void TfrmEntradaCadastrarColetorProdutos::edtLoteExit()
{
    if (!vgProduto)
        return;
    // A lot field's GS1 scan: the lot and its expiry.
    if (const auto leitura = LerLoteGS1(edtLote->text(), vgProduto->Codigo())) {
        if (leitura->Lote.isEmpty())
            throw EColetor(QStringLiteral("Lote não encontrado!"));
        LocalizarLoteDigitado(leitura->Lote);
        if (const QString aviso = AvisoValidadeGS1(*leitura, vgLote->DataVencimento()); !aviso.isEmpty())
            ShowWarning(aviso);
        return;
    }
    LocalizarLoteDigitado(edtLote->text());
}

// Under expiry control the date is the lot's name: a date typed as 30/06/25 is looked up as
// "250630". A field left with no letters or digits, only mask characters, is ignored.
void TfrmEntradaCadastrarColetorProdutos::edtDataVencimentoExit()
{
    if (!vgProduto || AlphanumericOnly(RemoveSpaces(edtDataVencimento->text())).isEmpty())
        return;
    const QDate vencimento = ParseDataDoCampo(edtDataVencimento, QStringLiteral("Data de Vencimento"));
    LocalizarLoteDigitado(vencimento.toString(QStringLiteral("yyMMdd")));
}

// Under name control a scan without a lot, and under expiry control a scan without a valid date,
// return quietly and leave the lot to be entered by hand.
void TfrmEntradaCadastrarColetorProdutos::LoteDaLeitura(const TLeituraGS1 &pLeitura)
{
    switch (Controle()) {
    case PorNome:
        if (pLeitura.Lote.isEmpty())
            return;
        LocalizarLoteDigitado(pLeitura.Lote);
        if (const QString aviso = AvisoValidadeGS1(pLeitura, vgLote->DataVencimento()); !aviso.isEmpty())
            ShowWarning(aviso);
        break;
    case PorValidade:
        if (!pLeitura.Validade.isValid())
            return;
        LocalizarLoteDigitado(pLeitura.Validade.toString(QStringLiteral("yyMMdd")));
        break;
    default:
        // Generated lots: the label's lot is not this receiving's.
        break;
    }
}

// Normalises the text and writes it back to the lot field, looks the lot up, creates it from the
// name under expiry control, then asks for the SNGPC authorisation. Every refusal throws EColetor
// and leaves no lot held.
void TfrmEntradaCadastrarColetorProdutos::LocalizarLoteDigitado(const QString &pTexto)
{
    const QString nome = RemoveSpaces(pTexto);
    {
        const QSignalBlocker bloqueio(edtLote);
        edtLote->setText(nome);
    }
    if (nome.isEmpty() || !vgProduto)
        return;
    LimparLote();
    std::unique_ptr<TLote> lote;
    try {
        lote = TLote::PegarLote(nome, vgProduto->Codigo());
    } catch (const EBancoDados &) {
        throw;
    } catch (const EColetor &) {
        // Under expiry control a lot that is not found is not an error: it is created below from
        // its date name.
        if (Controle() != PorValidade)
            throw;
    }
    if (!lote) {
        // Named after its expiry, "yymmdd".
        const QDate vencimento = nome.size() == 6 && DigitsOnly(nome) == nome
                                     ? QDate(2000 + nome.left(2).toInt(), nome.mid(2, 2).toInt(), nome.mid(4, 2).toInt())
                                     : QDate();
        if (!vencimento.isValid()) {
            edtDataVencimento->setFocus(Qt::OtherFocusReason);
            throw EColetor(QStringLiteral("Data de Vencimento inválida!"));
        }
        const QDate hoje = TPlataforma::atual().agora().date();
        // The expiry may be at most 360 months, 30 years, after today.
        if (vencimento > hoje.addMonths(360))
            throw EColetor(QStringLiteral(
                "Data de Vencimento inválida!\rA Data de Vecimento está fora dos limites. Para confirmar o cadastro "
                "deste Lote, utilize a tela de edição dos Lotes"));
        // Manufacture is taken as 24 months before expiry, but never after today. For example, an
        // expiry three years ahead would give a manufacture date one year ahead, so today is used
        // instead.
        QDate fabricacao = vencimento.addMonths(-24);
        if (fabricacao > hoje)
            fabricacao = hoje;
        lote = std::make_unique<TLote>();
        lote->setCodigo(0);
        lote->setDataFabricacao(fabricacao);
        lote->setDataVencimento(vencimento);
        lote->setLote(vencimento.toString(QStringLiteral("yyMMdd")));
        lote->setProduto(TProduto::PegarProduto(QString::number(vgProduto->Codigo())));
        // Authorised before anything is created.
        if (!AutorizarLoteSNGPC()) {
            const QSignalBlocker bloqueio(edtLote);
            edtLote->clear();
            throw EColetor(MensagemNegada);
        }
        // The authoriser from AutorizarLoteSNGPC is held across the save and the move and then
        // written back. That way it is still in cdUsuarioAuth when btnInserirClick passes it to
        // ConferirLote.
        const int autorizacao = cdUsuarioAuth;
        lote->Salvar();
        vgLote = std::move(lote);
        cdUsuarioAuth = autorizacao;
    } else {
        // The found lot is held while authorising; a refusal clears it again, together with the
        // lot field.
        vgLote = std::move(lote);
        if (!AutorizarLoteSNGPC()) {
            LimparLote();
            const QSignalBlocker bloqueio(edtLote);
            edtLote->clear();
            throw EColetor(MensagemNegada);
        }
    }
    {
        const QSignalBlocker bloqueio(edtDataVencimento);
        edtDataFabricacao->setText(TextoData(vgLote->DataFabricacao()));
        edtDataVencimento->setText(TextoData(vgLote->DataVencimento()));
    }
    // The quantities come next, also when a dialog took the focus away.
    edtQtdCaixa->setFocus(Qt::OtherFocusReason);
}

// Leaves in cdUsuarioAuth the user who authorised the lot, or 0 when no authorisation was needed
// or it was refused. Products outside SNGPC pass, and so do lots already listed for the product in
// CdsProdutoLote. After that, the screen parameter decides: "1" always asks, "2" asks only under
// name control, and any other value never asks.
bool TfrmEntradaCadastrarColetorProdutos::AutorizarLoteSNGPC()
{
    cdUsuarioAuth = 0;
    if (!vgProduto || !vgProduto->SNGPC())
        return true;
    // A lot on the invoice needs nobody's word.
    const QString lote = edtLote->text();
    const qint64 produto = vgProduto->Codigo();
    if (CdsProdutoLote->contar([&](const TMemRow &l) {
            return l.asInteger(u"cdProduto") == produto && l.asString(u"nmLote") == lote;
        }) > 0)
        return true;
    const QString parametro = PegarParametroTela(QStringLiteral("SNGPC_Confronta_Quantidade_Lote_Venda")).trimmed();
    const bool exigir = parametro == QLatin1String("1") || (parametro == QLatin1String("2") && Controle() == PorNome);
    if (!exigir)
        return true;
    cdUsuarioAuth = AutorizarLoteControlado(this);
    return cdUsuarioAuth != 0;
}
