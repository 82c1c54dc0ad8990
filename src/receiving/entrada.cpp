/*
 * Loads one receiving and runs its searches, lists and type changes against the shared receiving
 * command module. PegarEntrada fills a TEntrada from one row, while the supplier and type objects
 * are fetched only when first asked for. The lists and writes are keyed by FCodigo. Writes first
 * run a guarded update, which must touch exactly one row: the row counts only if it is still open
 * and still holds FCodigoTipoGravado. When the update touches nothing, RecusarEscrita rereads the
 * row to pick the message it throws. FCodigoTipoGravado moves to a new type only after the
 * transaction that stored it has returned.
 */
#include "entrada.h"

#include "dmprincipal.h"
#include "entradainterno.h"
#include "erros.h"
#include "helpers.h"
#include "plataforma.h"
#include "segregadomotivo.h"
#include "transacao.h"
#include "validacao.h"

// Thrown when the guard finds the row no longer open.
const QString TEntrada::MensagemJaSalva = QStringLiteral("Operação cancelada!\rEsta Entrada já foi salva por outro usuário.");
const QString TEntrada::MensagemTipoAlterado =
    QStringLiteral("Operação cancelada!\rO Tipo desta Entrada foi alterado por outro usuário.");

namespace EntradaDetalhe {

TdmEntrada &dm()
{
    return Modulo<TdmEntrada>();
}

QString hoje()
{
    return TPlataforma::atual().agora().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString horaAgora()
{
    return TPlataforma::atual().agora().time().toString(QStringLiteral("HH:mm:ss"));
}

// Chooses the single-statement PostgreSQL commands. It is false on other engines, or when
// porPartes asks for statement-by-statement writes.
bool comWith()
{
    return SessaoAtual().motor() == TMotor::PostgreSQL && !dm().porPartes;
}

} // namespace EntradaDetalhe

using namespace EntradaDetalhe;

// ---------------------------------------------------------------------------
// Object

TEntrada::TEntrada() : FStatus(std::make_unique<TEntradaStatus>()), FImpressao(std::make_unique<TImpressaoStatus>())
{
}

TEntrada::~TEntrada() = default;

// Code -1 (the default) skips the lookup and yields nullptr, while code 0 is still looked up. The
// object stays owned by this entry and is reused on later calls.
TFornecedor *TEntrada::Fornecedor()
{
    if (!FFornecedor && FCodigoFornecedor >= 0)
        FFornecedor = TFornecedor::PegarFornecedor(FCodigoFornecedor);
    return FFornecedor.get();
}

TEntradaTipo *TEntrada::Tipo()
{
    // Unlike the supplier, code 0 means no type and is never looked up.
    if (!FTipo && FCodigoTipo > 0)
        FTipo = TEntradaTipo::PegarTipo(FCodigoTipo);
    return FTipo.get();
}

void TEntrada::setTipo(std::unique_ptr<TEntradaTipo> v)
{
    FTipo = std::move(v);
    // Only the current code follows the new type. FCodigoTipoGravado keeps the stored one, so
    // guarded writes still expect the row's old type until it is stored.
    FCodigoTipo = FTipo ? FTipo->Codigo() : 0;
}

void TEntrada::setMotivoSegregado(std::unique_ptr<TSegregadoMotivo> v)
{
    FMotivoSegregado = std::move(v);
}

std::unique_ptr<TEntrada> TEntrada::PegarEntrada(const QString &pCodigo)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 42 " gives 42, while "42a" or an empty string fail.
    const int codigo = pCodigo.trimmed().toInt(&ok);
    if (!ok)
        throw EColetor(QStringLiteral("Código da Entrada inválido!"));
    auto &q = dm().qryPegar;
    q.param(QStringLiteral("pCdEntrada"), codigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Entrada não encontrada!"));

    auto e = std::make_unique<TEntrada>();
    e->FCodigo = static_cast<int>(p.inteiro(0, u"cdEntrada"));
    e->FData = p.dataHora(0, u"dtEntrada");
    e->FNotaFiscal = p.texto(0, u"nrNotaFiscal");
    e->FDataNotaFiscal = p.dataHora(0, u"dtNotaFiscal");
    e->FDataConferencia = p.dataHora(0, u"dtConferencia");
    e->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdEntradaStatus")));
    e->FStatus->setNome(p.texto(0, u"nmEntradaStatus"));
    e->FImpressao->setCodigo(static_cast<int>(p.inteiro(0, u"cdImpressaoStatus")));
    e->FImpressao->setNome(p.texto(0, u"nmImpressaoStatus"));
    // Reason code 0 means none and leaves MotivoSegregado() null.
    if (const int motivo = static_cast<int>(p.inteiro(0, u"cdSegregadoMotivo")); motivo != 0) {
        auto m = std::make_unique<TSegregadoMotivo>();
        m->setCodigo(motivo);
        m->setNome(p.texto(0, u"nmSegregadoMotivo"));
        e->FMotivoSegregado = std::move(m);
    }
    // A null arrival date leaves FDtChegadaCarga invalid; only the date part of the value is kept.
    if (!EhNulo(p.valor(0, u"DtChegadaCarga")))
        e->FDtChegadaCarga = p.dataHora(0, u"DtChegadaCarga").date();
    e->FHrChegadaCarga = p.texto(0, u"HrChegadaCarga");
    e->FChegaCarga = p.dataHora(0, u"ChegaCarga");
    e->FTpMarcacao = static_cast<int>(p.inteiro(0, u"TpMarcacao"));
    e->FInicioConferencia = p.dataHora(0, u"DtConfIni");
    e->FFinalConferencia = p.dataHora(0, u"DtConfFin");
    e->FCodigoTipo = static_cast<int>(p.inteiro(0, u"cdEntradaTipo"));
    // The stored type starts equal to the loaded one, which is what the guard compares against.
    e->FCodigoTipoGravado = e->FCodigoTipo;
    e->FCodigoFornecedor = static_cast<int>(p.inteiro(0, u"cdFornecedor"));
    return e;
}

TDataPacket TEntrada::PesquisarColetor(const QString &pCodigo, const QString &pDataEntrada, const QString &pNotaFiscal,
                                       const QString &pDataNotaFiscal, const QString &pCodigoFornecedor,
                                       const QString &pFornecedor, const QString &pCodigoEntradaTipo,
                                       const QString &pCodigoEntradaStatus, const QString &pCodigoImpressaoStatus,
                                       const QString &pCodigoProduto)
{
    QString codigo = pCodigo.trimmed(), notaFiscal = pNotaFiscal.trimmed();
    QString dataEntrada = pDataEntrada.trimmed(), dataNotaFiscal = pDataNotaFiscal.trimmed();
    // A code or an invoice number names the receiving: the dates go.
    if (!codigo.isEmpty() || !notaFiscal.isEmpty()) {
        dataEntrada.clear();
        dataNotaFiscal.clear();
    }
    // The status and print-status criteria do not filter: only open
    // receivings are ever listed.
    Q_UNUSED(pCodigoEntradaStatus);
    Q_UNUSED(pCodigoImpressaoStatus);
    QString fornecedor = pCodigoFornecedor, nomeFornecedor = pFornecedor.trimmed(), tipo = pCodigoEntradaTipo,
            produto = pCodigoProduto;
    // The supplier name is not passed through this; it is wrapped in % on both sides below
    // instead.
    for (QString *t : {&codigo, &fornecedor, &tipo, &produto})
        WildcardIfEmpty(*t);
    // A blank date becomes "%". A given one is parsed with its field label and sent as yyyy-MM-dd
    // text, so a bad date fails before any query runs.
    const QString dtEntrada = dataEntrada.isEmpty()
                                  ? QStringLiteral("%")
                                  : ParseDate(dataEntrada, QStringLiteral("Data da Entrada")).toString(QStringLiteral("yyyy-MM-dd"));
    const QString dtNotaFiscal =
        dataNotaFiscal.isEmpty()
            ? QStringLiteral("%")
            : ParseDate(dataNotaFiscal, QStringLiteral("Data da Nota Fiscal")).toString(QStringLiteral("yyyy-MM-dd"));

    auto &q = dm().QryPesquisarColetor;
    q.param(QStringLiteral("pCdEntrada"), codigo)
        .param(QStringLiteral("pDtEntrada"), dtEntrada)
        .param(QStringLiteral("pNrNotaFiscal"), QStringLiteral("%") + notaFiscal)
        .param(QStringLiteral("pDtNotaFiscal"), dtNotaFiscal)
        .param(QStringLiteral("pCdFornecedor"), fornecedor)
        .param(QStringLiteral("pNmFornecedor"), QStringLiteral("%") + nomeFornecedor + QStringLiteral("%"))
        .param(QStringLiteral("pCdEntradaTipo"), tipo)
        .param(QStringLiteral("pCdProduto"), produto);
    return q.abrir();
}

bool TEntrada::CheckControleSNGPC(int pCdEntrada, qint64 pCdProduto)
{
    auto &q = dm().QryCheckControleSNGPC;
    q.param(QStringLiteral("pCdEntrada"), pCdEntrada).param(QStringLiteral("pCdProduto"), pCdProduto);
    // True as soon as the check returns any row.
    return !q.abrir().vazio();
}

// ---------------------------------------------------------------------------
// Lists

TDataPacket TEntrada::ListarProdutos()
{
    auto &q = dm().qryListarProdutos;
    // Each list uses FCodigo, so the entry must come from PegarEntrada or have setCodigo called
    // first.
    q.param(QStringLiteral("pCdEntrada"), FCodigo);
    return q.abrir();
}

TDataPacket TEntrada::ListarLotes(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarLotes;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarSegregados(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarSegregados;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarDevolvidos(qint64 pCodigoProduto, int pCodigoUsuario)
{
    auto &q = dm().qryListarDevolvidos;
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdProduto"), pCodigoProduto)
        .param(QStringLiteral("pCdUsuario"), pCodigoUsuario);
    return q.abrir();
}

TDataPacket TEntrada::ListarProdutoLote()
{
    auto &q = dm().QryListarProdutoLote;
    q.param(QStringLiteral("pCdEntrada"), FCodigo);
    return q.abrir();
}

// ---------------------------------------------------------------------------
// Guard

void TEntrada::RecusarEscrita()
{
    // Every path throws. It is called after a guarded update touched no row, and it rereads the
    // row to tell the causes apart: a missing row, a status other than open, or else a type
    // changed by another terminal.
    auto &e = dm().qryEstadoEntrada;
    e.param(QStringLiteral("pCdEntrada"), FCodigo);
    const TDataPacket estado = e.abrir();
    if (estado.vazio())
        throw EColetor(QStringLiteral("Entrada não encontrada!"));
    if (estado.inteiro(0, u"cdEntradaStatus") != TEntradaStatus::Aberta)
        throw EColetor(MensagemJaSalva);
    throw EColetor(MensagemTipoAlterado);
}

void TEntrada::Travar()
{
    // Under read committed two terminals would both pass a status check
    // read before their writes; the update holds the row until commit, so
    // the second waits and then sees the first one's outcome.
    auto &q = dm().qryTravarEntrada;
    // The guard matches the stored type, not FCodigoTipo. A type chosen locally but not yet stored
    // does not satisfy it.
    q.param(QStringLiteral("pCdEntrada"), FCodigo).param(QStringLiteral("pCdEntradaTipo"), FCodigoTipoGravado);
    // Any count other than one, including zero, is a refusal.
    if (q.executar() != 1)
        RecusarEscrita();
}

// ---------------------------------------------------------------------------
// Type

void TEntrada::AlterarTipoEntrada(int pCodigoTipo)
{
    // Stores the type without Travar: GravarTipo's own update is conditioned on the stored type.
    // If it throws, the assignment below is skipped and the old stored type stays.
    EmTransacaoParticipante([&] { GravarTipo(pCodigoTipo); });
    FCodigoTipoGravado = pCodigoTipo;
}

void TEntrada::TrocarTipoLimpandoConferencia(int pCodigoTipo)
{
    // The conference of the old stock kind and the type go together: a
    // refused type change keeps the conference.
    EmTransacaoParticipante([&] {
        // The guard runs first, so the conference is cleared only while the row is open and of the
        // stored type. A refusal rolls back the whole group.
        Travar();
        Limpar();
        GravarTipo(pCodigoTipo);
    });
    // Reached only when the transaction returned, so later guarded writes expect the new type.
    FCodigoTipoGravado = pCodigoTipo;
}

void TEntrada::GravarTipo(int pCodigoTipo)
{
    auto &q = dm().qryAlterarTipoEntrada;
    // The update matches the old stored type. If another terminal changed it, no row is touched
    // and RecusarEscrita reports why.
    q.param(QStringLiteral("pCdEntrada"), FCodigo)
        .param(QStringLiteral("pCdEntradaTipoNovo"), pCodigoTipo)
        .param(QStringLiteral("pCdEntradaTipo"), FCodigoTipoGravado);
    if (q.executar() != 1)
        RecusarEscrita();
}
