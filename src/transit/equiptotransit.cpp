/*
 * Reads, validates and saves transit carts through the statements of the shared TdmEquiptoTransit
 * module. Lista runs the search statement, and Pesquisar builds one cart object from its first
 * row. Salvar checks the data with ValidarDados, trims the name and writes the insert or update
 * together with the history row inside EmTransacaoPropria. It retries when the database reports a
 * duplicate. CheckSeparacao is a separate per-volume check on tbSaidaVolumeProduto.
 */
#include "equiptotransit.h"

#include "caixa.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "transacao.h"
#include "validacao.h"

namespace {
// Every statement used below belongs to this one module instance, so a parameter set on a TComando
// stays on it until it is set again.
TdmEquiptoTransit &dm()
{
    return Modulo<TdmEquiptoTransit>();
}
} // namespace

QString TdmEquiptoTransit::sqlPesquisar()
{
    // The inner join leaves out any cart whose CdCaixaTipo has no row in tbCaixaTipo. The name
    // filter is applied exactly as passed in, so the caller supplies any wildcards.
    return QStringLiteral(
        "select Eq.CdEquipto, Eq.NmEquipto, Eq.QtdeCxa, CxT.cdCaixaTipo, CxT.nmCaixaTipo, CxT.Altura, CxT.Largura, "
        "CxT.Comprimento, CxT.Volume, CxT.Capacidade "
        "from TbEquiptoTransitavel Eq inner join tbCaixaTipo CxT on CxT.cdCaixaTipo = Eq.CdCaixaTipo "
        "where (:pCdEquipto = 0 or Eq.CdEquipto = :pCdEquipto) "
        "and (COALESCE(:pNmEquipto, '') = '' or Eq.NmEquipto {LIKE} :pNmEquipto) "
        "order by Eq.CdEquipto");
}

TEquiptoTransit::TEquiptoTransit(int cCdEquipto, std::unique_ptr<TCaixaTipo> cCdCaixaTipo, int cQtdeCxa,
                                 const QString &cNmEquipto)
    : FCdEquipto(cCdEquipto), FNmEquipto(cNmEquipto), FQtdeCxa(cQtdeCxa), FCdCaixaTipo(std::move(cCdCaixaTipo))
{
}

TEquiptoTransit::~TEquiptoTransit() = default;

void TEquiptoTransit::setCdCaixaTipo(std::unique_ptr<TCaixaTipo> v)
{
    // Takes ownership and destroys the box type held before.
    FCdCaixaTipo = std::move(v);
}

TDataPacket TEquiptoTransit::Lista(int pCdEquipto, const QString &pNmEquipto)
{
    return dm().qryPesquisar.param(QStringLiteral("pCdEquipto"), pCdEquipto)
        .param(QStringLiteral("pNmEquipto"), pNmEquipto)
        .abrir();
}

std::unique_ptr<TEquiptoTransit> TEquiptoTransit::Pesquisar(int pCdEquipto, const QString &pNmEquipto)
{
    const TDataPacket p = Lista(pCdEquipto, pNmEquipto);
    // Rows come ordered by CdEquipto, so row 0 is the lowest matching code.
    if (p.vazio())
        throw EColetor(MsgNaoEncontrado);
    return std::make_unique<TEquiptoTransit>(
        static_cast<int>(p.inteiro(0, u"CdEquipto")),
        TCaixaTipo::PegarTipoCaixa(static_cast<int>(p.inteiro(0, u"cdCaixaTipo"))),
        static_cast<int>(p.inteiro(0, u"QtdeCxa")), p.texto(0, u"NmEquipto"));
}

QString TEquiptoTransit::MsgNomeEmUso(const QString &pNome)
{
    return QStringLiteral("Descrição já usada!\rJá existe outro Equipamento Transitável com a descrição \"%1\".")
        .arg(pNome);
}

void TEquiptoTransit::ValidarDados() const
{
    // The empty check runs first so that a blank name gets its own message and not
    // MsgDescricaoInvalida.
    if (FNmEquipto.trimmed().isEmpty())
        throw EColetor(QStringLiteral("Informe uma descrição(Nome) para o Equipamento Transitável."));
    ValidarTexto(FNmEquipto.trimmed(), TamanhoNome, MsgDescricaoInvalida);
    // Values of 0 or below get "Informe a capacidade", while 1000 or more fail ValidarFaixa with
    // MsgCapacidadeMaxima.
    if (FQtdeCxa <= 0)
        throw EColetor(QStringLiteral("Informe a capacidade em Caixas para o Equipamento Transitável."));
    ValidarFaixa(FQtdeCxa, 1, MaxCaixas, MsgCapacidadeMaxima);
    if (!FCdCaixaTipo || FCdCaixaTipo->Codigo() <= 0)
        throw EColetor(QStringLiteral("Informe o Tipo de Caixa para o Equipamento Transitável."));
}

void TEquiptoTransit::Salvar(THistorico &pHistorico)
{
    ValidarDados();
    FNmEquipto = FNmEquipto.trimmed();
    auto nomeEmUso = [this] {
        // Reads FNmEquipto and FCdEquipto when it is called. For a new cart FCdEquipto is 0, so
        // any cart with that name counts as a clash.
        return !dm().qryNomeEmUso.param(QStringLiteral("pNmEquipto"), FNmEquipto)
                    .param(QStringLiteral("pCdEquipto"), FCdEquipto)
                    .abrir()
                    .vazio();
    };
    pHistorico.setObservacao(
        (FCdEquipto == 0 ? QStringLiteral("Cadastro de novo Equipamento Transitável: ")
                         : QStringLiteral("Alteração do Cadastro de Equipamento Transitável: "))
        + FNmEquipto);
    // Captured once, outside the retried lambda.
    const int tipo = FCdCaixaTipo ? FCdCaixaTipo->Codigo() : 0;
    auto gravar = [&] {
        auto &d = dm();
        if (nomeEmUso())
            throw EColetor(MsgNomeEmUso(FNmEquipto));
        TComando &q = FCdEquipto == 0 ? d.qryInserir : d.qryAlterar;
        if (FCdEquipto != 0)
            q.param(QStringLiteral("pCdEquipto"), FCdEquipto);
        const TDataPacket p = q.param(QStringLiteral("pNmEquipto"), FNmEquipto)
                                  .param(QStringLiteral("pQtdeCxa"), FQtdeCxa)
                                  .param(QStringLiteral("pCdCaixaTipo"), tipo)
                                  .abrir();
        if (p.vazio())
            throw EColetor(MsgNaoEncontrado);
        const int c = static_cast<int>(p.inteiro(0, u"CdEquipto"));
        pHistorico.setCodigoRegistro(c);
        pHistorico.Salvar();
        return c;
    };
    // Two terminals registering carts at once may compute the same code:
    // the key refuses the second, which takes the next one. Two giving the
    // same name: the unique index refuses the second, which is told so.
    constexpr int Tentativas = 5;
    // FCdEquipto is assigned only after a successful run, so a new cart stays at code 0 between
    // attempts and each retry inserts again.
    for (int tentativa = 1;; ++tentativa) {
        try {
            FCdEquipto = EmTransacaoPropria(gravar);
            return;
        } catch (const EBancoDados &e) {
            if (!e.duplicidade())
                throw;
            // The duplicate is tested for the name first, so a name clash gets MsgNomeEmUso on any
            // attempt. An update, or the fifth failed insert, rethrows the database error.
            if (nomeEmUso())
                throw EColetor(MsgNomeEmUso(FNmEquipto));
            if (FCdEquipto != 0 || tentativa >= Tentativas)
                throw;
        }
    }
}

bool TEquiptoTransit::CheckSeparacao(qint64 pCdVolume)
{
    const TDataPacket p = dm().qryCheckSeparacao.param(QStringLiteral("pCdVolume"), pCdVolume).abrir();
    // The SUM over no rows is coalesced to 0, so a volume without product lines returns false.
    return !p.vazio() && p.inteiro(0, u"QtCorte") > 0;
}

