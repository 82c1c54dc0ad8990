/*
 * Implements the catalogue's box records: withdrawal reasons, box types and boxes, each read or
 * changed through queries held by modules of the current session. Searches pass their filters
 * through curinga and return the raw packet. PegarTipoCaixa and PegarCaixa build an object from
 * row 0 and throw when nothing comes back. Box changes go through Alterar, which runs the command
 * and saves a history record together and turns a zero row count into a message. A box loads its
 * type lazily from FCodigoTipo, where -1 means no type.
 */
#include "caixa.h"

#include "dmprincipal.h"
#include "erros.h"
#include "helpers.h"
#include "historico.h"
#include "logger.h"
#include "transacao.h"

namespace {
TdmPrincipal &sessao()
{
    return SessaoAtual();
}

// The boxes' own queries live in TdmCaixa, while reasons and types use their own modules of the
// same session.
TdmCaixa &dmCaixa()
{
    return sessao().modulo<TdmCaixa>();
}

// Takes a copy, so the caller's filter is left unchanged, and returns what WildcardIfEmpty made of
// it.
QString curinga(QString texto)
{
    WildcardIfEmpty(texto);
    return texto;
}
} // namespace

// ---------------------------------------------------------------------------
// Withdrawal reasons

TDataPacket TCaixaMotivoRetirada::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    // The query object belongs to the module and is reused by every call, so both parameters are
    // bound again before each open.
    auto &q = sessao().modulo<TdmCaixaMotivoRetirada>().qryPesquisar;
    q.param(QStringLiteral("pCdCaixaMotivoRetirada"), curinga(pCodigo))
        .param(QStringLiteral("pNmCaixaMotivoRetirada"), curinga(pNome));
    return q.abrir();
}

// ---------------------------------------------------------------------------
// Box types

QList<TCampoDef> TdmCaixaTipo::camposTipo(bool comQuantidade)
{
    // Column definitions for box-type grids: name, type, size and caption, plus a display mask for
    // vlUnitario. cdCaixaTipoStatus has no caption.
    QList<TCampoDef> campos{
        {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
        {QStringLiteral("nmCaixaTipo"), TTipoCampo::Texto, 100, QStringLiteral("Tipo de Caixa")},
        {QStringLiteral("Altura"), TTipoCampo::Inteiro, 0, QStringLiteral("Altura")},
        {QStringLiteral("Largura"), TTipoCampo::Inteiro, 0, QStringLiteral("Largura")},
        {QStringLiteral("Comprimento"), TTipoCampo::Inteiro, 0, QStringLiteral("Comprimento")},
        {QStringLiteral("Volume"), TTipoCampo::Inteiro, 0, QStringLiteral("Volume")},
        {QStringLiteral("Aproveitamento"), TTipoCampo::Inteiro, 0, QStringLiteral("Aproveitamento")},
        {QStringLiteral("Peso"), TTipoCampo::Inteiro, 0, QStringLiteral("Peso")},
        {QStringLiteral("Capacidade"), TTipoCampo::Inteiro, 0, QStringLiteral("Capacidade")},
        {QStringLiteral("qtLacre"), TTipoCampo::Inteiro, 0, QStringLiteral("Lacres")},
        {QStringLiteral("vlUnitario"), TTipoCampo::Decimal, 0, QStringLiteral("Valor Unitário"), QStringLiteral("#,##0.00")},
        {QStringLiteral("Rastrear"), TTipoCampo::Inteiro, 0, QStringLiteral("Rastrear")},
        {QStringLiteral("cdCaixaTipoStatus"), TTipoCampo::Inteiro},
        {QStringLiteral("nmCaixaTipoStatus"), TTipoCampo::Texto, 50, QStringLiteral("Status")}};
    // qtCaixas is appended after the fourteen base fields only when comQuantidade is set.
    if (comQuantidade)
        campos.append({QStringLiteral("qtCaixas"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixas"), QStringLiteral("#,##0")});
    return campos;
}

// FStatus starts filled, so PegarTipoCaixa writes into it without a null check.
TCaixaTipo::TCaixaTipo() : FStatus(std::make_unique<TCaixaTipoStatus>()) {}

TCaixaTipo::~TCaixaTipo() = default;

void TCaixaTipo::setStatus(std::unique_ptr<TCaixaTipoStatus> v)
{
    // A null argument is replaced by a fresh empty status, which keeps FStatus non-null.
    FStatus = v ? std::move(v) : std::make_unique<TCaixaTipoStatus>();
}

std::unique_ptr<TCaixaTipo> TCaixaTipo::PegarTipoCaixa(int pCodigo)
{
    auto &q = sessao().modulo<TdmCaixaTipo>().qryPegar;
    q.param(QStringLiteral("pCdCaixaTipo"), pCodigo);
    const TDataPacket p = q.abrir();
    // An empty result throws, so callers never receive a null type. Only row 0 is read.
    if (p.vazio())
        throw EColetor(QStringLiteral("Código do Tipo de Caixa não encontrado!"));
    auto tipo = std::make_unique<TCaixaTipo>();
    tipo->FCodigo = static_cast<int>(p.inteiro(0, u"cdCaixaTipo"));
    tipo->FNome = p.texto(0, u"nmCaixaTipo");
    tipo->FAltura = static_cast<int>(p.inteiro(0, u"Altura"));
    tipo->FLargura = static_cast<int>(p.inteiro(0, u"Largura"));
    tipo->FComprimento = static_cast<int>(p.inteiro(0, u"Comprimento"));
    tipo->FVolume = static_cast<int>(p.inteiro(0, u"Volume"));
    tipo->FAproveitamento = static_cast<int>(p.inteiro(0, u"Aproveitamento"));
    tipo->FPeso = static_cast<int>(p.inteiro(0, u"Peso"));
    tipo->FCapacidade = static_cast<int>(p.inteiro(0, u"Capacidade"));
    tipo->FQtdLacre = static_cast<int>(p.inteiro(0, u"qtLacre"));
    tipo->FValorUnitario = p.decimal(0, u"vlUnitario");
    // Rastrear is true only for the stored value 1; 0 or any other value reads as false.
    tipo->FRastrear = p.inteiro(0, u"Rastrear") == 1;
    tipo->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdCaixaTipoStatus")));
    tipo->FStatus->setNome(p.texto(0, u"nmCaixaTipoStatus"));
    return tipo;
}

TDataPacket TCaixaTipo::Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pRastrear,
                                  const QString &pStatus)
{
    auto &q = sessao().modulo<TdmCaixaTipo>().qryPesquisar;
    q.param(QStringLiteral("pCdCaixaTipo"), curinga(pCodigo))
        .param(QStringLiteral("pNmCaixaTipo"), QLatin1Char('%') + curinga(pNome) + QLatin1Char('%'))
        .param(QStringLiteral("pRastrear"), curinga(pRastrear))
        .param(QStringLiteral("pCdCaixaTipoStatus"), curinga(pStatus));
    return q.abrir();
}

// ---------------------------------------------------------------------------
// Boxes

TCaixa::TCaixa() : FStatus(std::make_unique<TCaixaStatus>()) {}

TCaixa::~TCaixa() = default;

void TCaixa::setCodigoTipo(int v)
{
    // Changing the code drops a loaded type so that Tipo() reloads it. Setting the same code keeps
    // the cached object.
    if (v != FCodigoTipo)
        FTipo.reset();
    FCodigoTipo = v;
}

TCaixaTipo *TCaixa::Tipo()
{
    // Loads the type on first use. A code of -1 yields nullptr. PegarTipoCaixa throws for an
    // unknown code, so this getter can throw too.
    if (!FTipo && FCodigoTipo != -1)
        FTipo = TCaixaTipo::PegarTipoCaixa(FCodigoTipo);
    return FTipo.get();
}

void TCaixa::setTipo(std::unique_ptr<TCaixaTipo> v)
{
    // The code follows the object passed in. A null type sets -1, so Tipo() will not try to load
    // one.
    FCodigoTipo = v ? v->Codigo() : -1;
    FTipo = std::move(v);
}

void TCaixa::setStatus(std::unique_ptr<TCaixaStatus> v)
{
    FStatus = v ? std::move(v) : std::make_unique<TCaixaStatus>();
}

void TCaixa::setMotivoRetirada(std::unique_ptr<TCaixaMotivoRetirada> v)
{
    // Unlike the status, the reason may be null. DeLinha leaves it null when the row carries
    // reason code 0.
    FMotivoRetirada = std::move(v);
}

void TCaixa::InserirCaixa(int pCodigoTipo, qint64 pCodigo)
{
    auto &separacao = dmCaixa().qryCodigoDeSeparacao;
    separacao.param(QStringLiteral("pCdCaixa"), pCodigo);
    // A box code that already has a separation code is refused with MsgEmUso before any insert is
    // tried.
    if (separacao.escalar(0).toLongLong() > 0)
        throw EColetor(MsgEmUso);
    auto &q = dmCaixa().qryInserirCaixa;
    q.param(QStringLiteral("pCdCaixa"), pCodigo).param(QStringLiteral("pCdCaixaTipo"), pCodigoTipo);
    // Made available, two volumes could share the box.
    if (q.executar() == 0)
        throw EColetor(MsgEmUso);
    RegistrarLogClasse("TCaixa", QStringLiteral("Caixa %1 cadastrada, tipo %2").arg(pCodigo).arg(pCodigoTipo));
}

bool TCaixa::Existe(qint64 pCodigo)
{
    auto &q = dmCaixa().qryExiste;
    q.param(QStringLiteral("pCdCaixa"), pCodigo);
    return q.escalar(0).toLongLong() > 0;
}

void TCaixa::Alterar(TComando &pComando, THistorico &pHistorico, qint64 pCodigo, const QString &pObservacao,
                    const QString &pRecusa)
{
    // The command and the history save run together inside EmTransacaoPropria. Existe is consulted
    // only after a zero count, to choose between pRecusa and MsgNaoEncontrada.
    EmTransacaoPropria([&] {
        // No row changed: the box does not exist, or its status forbids it.
        if (pComando.executar() == 0)
            throw EColetor(Existe(pCodigo) ? pRecusa : MsgNaoEncontrada);
        // The history record is keyed to the box code and given the action text before it is
        // saved.
        pHistorico.setCodigoRegistro(pCodigo);
        pHistorico.setObservacao(pObservacao);
        pHistorico.Salvar();
    });
}

void TCaixa::ExcluirCaixa(THistorico &pHistorico, qint64 pCodigo)
{
    auto &q = dmCaixa().qryExcluirCaixa;
    q.param(QStringLiteral("pCdCaixa"), pCodigo);
    // A delete that changes no row reports MsgHistoricoUso when the box exists. A database error
    // is mapped to the same message below.
    try {
        Alterar(q, pHistorico, pCodigo, QStringLiteral("Exclusão da Caixa"), MsgHistoricoUso);
    } catch (const EBancoDados &) {
        // Whatever the database says, the row is held by its history of use.
        throw EColetor(MsgHistoricoUso);
    }
    RegistrarLogClasse("TCaixa", QStringLiteral("Caixa %1 excluída").arg(pCodigo));
}

void TCaixa::RetirarCaixa(THistorico &pHistorico, int pCodigoMotivo, qint64 pCodigo)
{
    auto &q = dmCaixa().qryRetirarCaixa;
    q.param(QStringLiteral("pCdCaixaMotivoRetirada"), pCodigoMotivo).param(QStringLiteral("pCdCaixa"), pCodigo);
    // Both refusals here read MsgNaoEncontrada, so a box that exists but cannot be withdrawn looks
    // the same as a missing one.
    Alterar(q, pHistorico, pCodigo, QStringLiteral("Retirada da Caixa, motivo %1").arg(pCodigoMotivo),
            MsgNaoEncontrada);
    RegistrarLogClasse("TCaixa", QStringLiteral("Caixa %1 retirada, motivo %2").arg(pCodigo).arg(pCodigoMotivo));
}

void TCaixa::RegistrarRetorno(THistorico &pHistorico, qint64 pCodigo)
{
    auto &q = dmCaixa().qryRegistrarRetorno;
    q.param(QStringLiteral("pCdCaixa"), pCodigo);
    try {
        Alterar(q, pHistorico, pCodigo, QStringLiteral("Retorno da Caixa"), MsgEmUso);
    } catch (const EBancoDados &e) {
        // Database errors marked exato are rethrown unchanged; any other becomes an EColetor whose
        // text starts with "Erro: ".
        if (e.exato())
            throw;
        throw EColetor(QStringLiteral("Erro: ") + e.mensagem());
    }
    RegistrarLogClasse("TCaixa", QStringLiteral("Caixa %1 retornada").arg(pCodigo));
}

void TCaixa::RegistrarEmLoja(qint64 pCodigo)
{
    auto &q = dmCaixa().qryRegistrarEmLoja;
    q.param(QStringLiteral("pCdCaixa"), pCodigo);
    // The affected-row count is not checked, so an unknown code returns without error and without
    // a log entry.
    q.executar();
}

TDataPacket TCaixa::Ler(qint64 pCodigo)
{
    auto &q = dmCaixa().qryPegar;
    q.param(QStringLiteral("pCdCaixa"), pCodigo);
    return q.abrir();
}

std::unique_ptr<TCaixa> TCaixa::DeLinha(const TDataPacket &p, int linha)
{
    auto caixa = std::make_unique<TCaixa>();
    // cdCaixa stays qint64, while the other integer columns are narrowed to int.
    caixa->FCodigo = p.inteiro(linha, u"cdCaixa");
    caixa->FCodigoTipo = static_cast<int>(p.inteiro(linha, u"cdCaixaTipo"));
    caixa->FStatus->setCodigo(static_cast<int>(p.inteiro(linha, u"cdCaixaStatus")));
    caixa->FStatus->setNome(p.texto(linha, u"nmCaixaStatus"));
    const int motivo = static_cast<int>(p.inteiro(linha, u"cdCaixaMotivoRetirada"));
    // A reason code of 0 means the box was not withdrawn, which leaves FMotivoRetirada null.
    if (motivo != 0) {
        auto m = std::make_unique<TCaixaMotivoRetirada>();
        m->setCodigo(motivo);
        m->setNome(p.texto(linha, u"nmCaixaMotivoRetirada"));
        caixa->FMotivoRetirada = std::move(m);
    }
    return caixa;
}

std::unique_ptr<TCaixa> TCaixa::PegarCaixa(qint64 pCodigo)
{
    const TDataPacket p = Ler(pCodigo);
    // This is the strict lookup: a missing code throws, and otherwise row 0 becomes the box.
    if (p.vazio())
        throw EColetor(QStringLiteral("Código da Caixa não encontrado!"));
    return DeLinha(p, 0);
}

std::unique_ptr<TCaixa> TCaixa::GetCaixa(qint64 pCodigo)
{
    const TDataPacket p = Ler(pCodigo);
    // Unlike PegarCaixa, a missing code returns a default-constructed box instead of throwing, so
    // callers must check its fields.
    if (p.vazio())
        return std::make_unique<TCaixa>();
    return DeLinha(p, 0);
}

TDataPacket TCaixa::Pesquisar(qint64 pInicial, qint64 pFinal)
{
    auto &q = dmCaixa().qryPesquisar;
    // Searches a code range. Both bounds are bound as given, with no wildcard applied to either.
    q.param(QStringLiteral("pCdCaixaInicial"), pInicial).param(QStringLiteral("pCdCaixaFinal"), pFinal);
    return q.abrir();
}
