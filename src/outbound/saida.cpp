#include "saida.h"

#include "cliente.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "saidavolume.h"
#include "transacao.h"

QString TdmSaida::sqlAtualizarStatus(bool varias)
{
    // m and M: lowest and highest volume status, 0 without volumes. Any
    // case the table does not name keeps the status the order has.
    const QString m = QStringLiteral(
        "(select COALESCE(MIN(v.cdVolumeStatus), 0) from tbSaidaVolume v where v.cdSaida = tbSaida.cdSaida)");
    const QString maior = QStringLiteral(
        "(select COALESCE(MAX(v.cdVolumeStatus), 0) from tbSaidaVolume v where v.cdSaida = tbSaida.cdSaida)");
    return QStringLiteral(
               "update tbSaida set cdSaidaStatus = CASE "
               "WHEN %1 = 0 THEN 1 "
               "WHEN %1 = 1 THEN CASE cdSaidaTipo WHEN 1 THEN 1 WHEN 2 THEN 2 ELSE cdSaidaStatus END "
               "WHEN %1 = 2 THEN CASE WHEN %2 = 2 THEN 2 ELSE 3 END "
               "WHEN %1 in (3, 4, 5, 6, 101, 102) THEN 3 "
               "WHEN %1 = 7 THEN 4 "
               "WHEN %1 in (8, 9, 10) THEN 5 "
               "WHEN %1 = 11 THEN 6 "
               "ELSE cdSaidaStatus END "
               "where not (%1 = 7 and exists (select 1 from tbSaidaVolume r "
               "where r.cdSaida = tbSaida.cdSaida and r.cdVolumeStatus in (101, 102))) and %3")
        .arg(m, maior, varias ? QStringLiteral("cdSaida in (") : QStringLiteral("cdSaida = :pCdSaida"));
}

TSaida::TSaida() : FTipo(std::make_unique<TSaidaTipo>()), FStatus(std::make_unique<TSaidaStatus>()) {}
TSaida::~TSaida() = default;

TCliente &TSaida::Cliente()
{
    if (!FCliente) {
        if (FCodigoCliente != 0)
            FCliente = TCliente::PegarCliente(FCodigoCliente);
        else
            FCliente = std::make_unique<TCliente>();
    }
    return *FCliente;
}

void TSaida::setCliente(std::unique_ptr<TCliente> v)
{
    FCliente = std::move(v);
    FCodigoCliente = FCliente ? FCliente->Codigo() : 0;
}

void TSaida::setCarga(std::shared_ptr<TCarga> v, int codigo)
{
    FCarga = std::move(v);
    FCodigoCarga = FCarga ? codigo : 0;
}

std::unique_ptr<TSaida> TSaida::PegarSaida(qint64 pCodigo)
{
    auto &q = Modulo<TdmSaida>().qryPegar;
    q.param(QStringLiteral("pCdSaida"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código da Saída(") + QString::number(pCodigo) + QStringLiteral(") não encontrado!"));
    auto s = std::make_unique<TSaida>();
    s->FCodigo = p.inteiro(0, u"cdSaida");
    s->FData = p.dataHora(0, u"dtSaida");
    s->FDocumento = p.texto(0, u"nrDocumento");
    s->FTipo->setCodigo(static_cast<int>(p.inteiro(0, u"cdSaidaTipo")));
    s->FTipo->setNome(p.texto(0, u"nmSaidaTipo"));
    s->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdSaidaStatus")));
    s->FStatus->setNome(p.texto(0, u"nmSaidaStatus"));
    s->FCodigoCliente = static_cast<int>(p.inteiro(0, u"cdCliente"));
    s->FCodigoCarga = static_cast<int>(p.inteiro(0, u"cdCarga"));
    return s;
}

void spIntegrarSaidaComERP(qint64 pCdSaida)
{
    Modulo<TdmSaida>().qryIntegrarComERP.param(QStringLiteral("pCdSaida"), pCdSaida).executar();
}

void TSaida::IntegrarComERP(qint64 pCodigo)
{
    // One statement: inside the caller's transaction when there is one,
    // else atomic on its own (no BEGIN, key and COMMIT to wait for).
    spIntegrarSaidaComERP(pCodigo);
}

void TSaida::AtualizarStatus()
{
    AtualizarStatus(QList<qint64>{FCodigo});
    auto &d = Modulo<TdmSaida>();
    d.qryLerStatus.param(QStringLiteral("pCdSaida"), FCodigo);
    const TDataPacket p = d.qryLerStatus.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código da Saída(") + QString::number(FCodigo) + QStringLiteral(") não encontrado!"));
    FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdSaidaStatus")));
    FStatus->setNome(p.texto(0, u"nmSaidaStatus"));
}

void TSaida::AtualizarStatus(const QList<qint64> &pSaidas, bool pTravadas)
{
    if (pSaidas.isEmpty())
        return;
    if (pSaidas.size() == 1) {
        auto &d = Modulo<TdmSaida>();
        EmTransacaoParticipante([&] {
            // Two statements on purpose: on PostgreSQL the second reads the
            // volumes as they are once the order's row is held, not as they
            // were when the first began waiting for it.
            if (!pTravadas)
                d.qryTravar.param(QStringLiteral("pCdSaida"), pSaidas.first()).executar();
            d.qryAtualizarStatus.param(QStringLiteral("pCdSaida"), pSaidas.first()).executar();
        });
        return;
    }
    auto &d = Modulo<TdmSaida>();
    EmTransacaoParticipante([&] {
        // Held first, as for one order: the working-out must see every
        // sibling volume another terminal was changing.
        if (!pTravadas)
            d.qryTravarVarias.executarLista(QStringLiteral("pCdSaida"), pSaidas);
        d.qryAtualizarStatusVarias.executarLista(QStringLiteral("pCdSaida"), pSaidas);
    });
}

bool TSaida::Integrada()
{
    AtualizarStatus();
    const int s = FStatus->Codigo();
    return s == 4 || s == 5 || s == 6;
}

TDataPacket TSaida::ListarVolumes()
{
    auto &q = Modulo<TdmSaida>().qryListarVolumes;
    q.param(QStringLiteral("pCdSaida"), FCodigo);
    return q.abrir();
}

TDataPacket TSaida::ListarVolumesConferenciaCarga()
{
    auto &q = Modulo<TdmSaida>().qryListarVolumesConferenciaCarga;
    q.param(QStringLiteral("pCdSaida"), FCodigo);
    return q.abrir();
}

void TSaida::RegistrarCarregamento(const THistorico &pHistorico)
{
    EmTransacaoParticipante([&] {
        const TDataPacket volumes = ListarVolumes();
        QList<qint64> codigos;
        for (int i = 0; i < volumes.quantidade(); ++i) {
            // Only what is in expedition is loaded: a volume still being
            // picked or conferred has no goods in expedition to carry.
            if (volumes.inteiro(i, u"cdVolumeStatus") == TSaidaVolumeStatus::EmExpedicao)
                codigos.append(volumes.inteiro(i, u"cdVolume"));
        }
        TSaidaVolume::RegistrarCarregamento(codigos, pHistorico);
    });
}
