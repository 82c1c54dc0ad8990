#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class THistorico;
class TRota;
class TSaida;

class TdmCarga : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select c.cdCarga, c.dtInicial, c.dtFinal, c.dtExpedicao, c.cdCargaStatus, s.nmCargaStatus, "
        "COALESCE(c.cdRota, 0) as cdRota, COALESCE(c.cdMotorista, 0) as cdMotorista, "
        "COALESCE(c.cdCaminhao, 0) as cdCaminhao, COALESCE(c.VolumeCaminhao, 0) as VolumeCaminhao, "
        "COALESCE(c.CapacidadeCaminhao, 0) as CapacidadeCaminhao, COALESCE(c.VolumeCarga, 0) as VolumeCarga, "
        "COALESCE(c.PesoCarga, 0) as PesoCarga "
        "from tbCarga c inner join tbCargaStatus s on s.cdCargaStatus = c.cdCargaStatus "
        "where c.cdCarga = :pCdCarga"),
        {{QStringLiteral("cdCarga"), TTipoCampo::Inteiro},
         {QStringLiteral("dtInicial"), TTipoCampo::DataHora},
         {QStringLiteral("dtFinal"), TTipoCampo::DataHora},
         {QStringLiteral("dtExpedicao"), TTipoCampo::DataHora},
         {QStringLiteral("cdCargaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 50},
         {QStringLiteral("cdRota"), TTipoCampo::Inteiro},
         {QStringLiteral("cdMotorista"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCaminhao"), TTipoCampo::Inteiro},
         {QStringLiteral("VolumeCaminhao"), TTipoCampo::Inteiro},
         {QStringLiteral("CapacidadeCaminhao"), TTipoCampo::Inteiro},
         {QStringLiteral("VolumeCarga"), TTipoCampo::Inteiro},
         {QStringLiteral("PesoCarga"), TTipoCampo::Inteiro}}};

    TComando qryLerStatus{this, QStringLiteral(
        "select c.cdCargaStatus, s.nmCargaStatus from tbCarga c "
        "inner join tbCargaStatus s on s.cdCargaStatus = c.cdCargaStatus where c.cdCarga = :pCdCarga"),
        {{QStringLiteral("cdCargaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 50}}};

    // Clients of the load's route (Ativo 0) and clients with orders in the
    // load (Ativo 1, their volumes not cancelled), filtered, then summed.
    TComando qryListarClientes{this, QStringLiteral(
        "select MAX(tmp.Ativo) as Ativo, tmp.cdCliente, cli.nmCliente, COALESCE(cli.cdRota, 0) as cdRota, "
        "cli.OrdemRota, SUM(tmp.qtVolumes) as qtVolumes from ("
        " select 0 as Ativo, c.cdCliente, 0 as qtVolumes from tbCliente c "
        " inner join tbCarga cg on cg.cdRota = c.cdRota where cg.cdCarga = :pCdCarga "
        " union all "
        " select 1, s.cdCliente, (select COUNT(*) from tbSaidaVolume v where v.cdSaida = s.cdSaida "
        "  and v.cdVolumeStatus <> 11) from tbSaida s where s.cdCarga = :pCdCarga"
        ") tmp inner join tbCliente cli on cli.cdCliente = tmp.cdCliente "
        "where CAST(tmp.Ativo AS TEXT) like :pAtivo "
        "group by tmp.cdCliente, cli.nmCliente, cli.cdRota, cli.OrdemRota "
        "order by cli.OrdemRota desc, tmp.cdCliente"),
        {{QStringLiteral("Ativo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCliente"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmCliente"), TTipoCampo::Texto, 255, QStringLiteral("Cliente")},
         {QStringLiteral("cdRota"), TTipoCampo::Inteiro},
         {QStringLiteral("OrdemRota"), TTipoCampo::Inteiro},
         {QStringLiteral("qtVolumes"), TTipoCampo::Inteiro, 0, QStringLiteral("Volumes")}}};

    TComando qryListarSaidasConferencia{this, QStringLiteral(
        "select s.cdSaida, COUNT(DISTINCT v.cdVolume) as qtVolumes, COUNT(DISTINCT cnf.cdVolume) as qtConferida "
        "from tbSaida s "
        "left join tbSaidaVolume v on v.cdSaida = s.cdSaida and v.cdVolumeStatus <> 11 "
        "left join tbCargaConferencia cnf on cnf.cdVolume = v.cdVolume and cnf.cdCarga = s.cdCarga "
        "where s.cdCarga = :pCdCarga and s.cdCliente = :pCdCliente "
        "group by s.cdSaida order by s.cdSaida"),
        {{QStringLiteral("cdSaida"), TTipoCampo::Inteiro, 0, QStringLiteral("Cód. Saída")},
         {QStringLiteral("qtVolumes"), TTipoCampo::Inteiro, 0, QStringLiteral("Volumes")},
         {QStringLiteral("qtConferida"), TTipoCampo::Inteiro, 0, QStringLiteral("Conferidos")}}};

    static QString sqlMedidasVolumes();
    TComando qryListarSaidas{this, QStringLiteral(
        "select 1 as Ativo, s.cdSaida, s.dtSaida, s.nrDocumento, s.cdCliente, COALESCE(c.nmCliente, '') as nmCliente, "
        "COALESCE(c.cdRota, 0) as cdRota, COUNT(m.cdVolume) as QtVolumes, "
        "ROUND(CAST(SUM(m.Volume) AS NUMERIC) / 1000000.0, 6) as Volume, "
        "ROUND(CAST(SUM(m.Peso) AS NUMERIC) / 1000.0, 3) as Peso "
        "from tbSaida s inner join (") + sqlMedidasVolumes() + QStringLiteral(") m on m.cdSaida = s.cdSaida "
        "left join tbCliente c on c.cdCliente = s.cdCliente "
        "where s.cdCarga = :pCdCarga "
        "group by s.cdSaida, s.dtSaida, s.nrDocumento, s.cdCliente, c.nmCliente, c.cdRota "
        "order by s.cdSaida"),
        {{QStringLiteral("Ativo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdSaida"), TTipoCampo::Inteiro, 0, QStringLiteral("Cód. Saída")},
         {QStringLiteral("dtSaida"), TTipoCampo::DataHora, 0, QStringLiteral("Data")},
         {QStringLiteral("nrDocumento"), TTipoCampo::Texto, 50, QStringLiteral("Documento")},
         {QStringLiteral("cdCliente"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCliente"), TTipoCampo::Texto, 255, QStringLiteral("Cliente")},
         {QStringLiteral("cdRota"), TTipoCampo::Inteiro},
         {QStringLiteral("QtVolumes"), TTipoCampo::Inteiro, 0, QStringLiteral("Volumes")},
         {QStringLiteral("Volume"), TTipoCampo::Decimal, 0, QStringLiteral("Volume (m³)"), QStringLiteral("#,##0.000000")},
         {QStringLiteral("Peso"), TTipoCampo::Decimal, 0, QStringLiteral("Peso (kg)"), QStringLiteral("#,##0.000")}}};

    // Orders whose volumes (not cancelled) are not all scanned into the load.
    static QString sqlPendentes()
    {
        return QStringLiteral(
            "select COUNT(*) as pendentes from (select s.cdSaida from tbSaida s "
            "inner join tbSaidaVolume v on v.cdSaida = s.cdSaida and v.cdVolumeStatus <> 11 "
            "left join tbCargaConferencia cnf on cnf.cdVolume = v.cdVolume and cnf.cdCarga = s.cdCarga "
            "where s.cdCarga = :pCdCarga group by s.cdSaida "
            "having COUNT(DISTINCT v.cdVolume) <> COUNT(DISTINCT cnf.cdVolume)) pendentes");
    }
    TComando qryValidarConferencia{this, sqlPendentes()};

    // The load's move into a phase: from open or conferred only.
    TComando qryIniciarFase{this, QStringLiteral(
        "update tbCarga set cdCargaStatus = :pCdCargaStatus where cdCarga = :pCdCarga and cdCargaStatus in (1, 3) "
        "returning (select s.nmCargaStatus from tbCargaStatus s where s.cdCargaStatus = tbCarga.cdCargaStatus) "
        "as nmCargaStatus"),
        {{QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 100}}};
    // PostgreSQL only (a data-modifying WITH): holds the load in its phase
    // (qtConfirmada), else moves it there from open or conferred
    // (qtIniciada, with the status's name) and writes that history row, in
    // one statement. Neither: the caller confirms again (another terminal
    // may have moved it meanwhile) or refuses.
    static QString sqlEntrarNaFasePg();
    TComando qryEntrarNaFasePg{this, sqlEntrarNaFasePg(),
        {{QStringLiteral("qtConfirmada"), TTipoCampo::Inteiro},
         {QStringLiteral("qtIniciada"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 100}}};
    // Holds the load's row while its status is the one given.
    TComando qryConfirmarStatus{this, QStringLiteral(
        "update tbCarga set cdCargaStatus = cdCargaStatus where cdCarga = :pCdCarga and cdCargaStatus = :pCdCargaStatus")};
    // Holds the load's row while its status is one of a ",1,2," list.
    TComando qryReivindicar{this, QStringLiteral(
        "update tbCarga set cdCargaStatus = cdCargaStatus where cdCarga = :pCdCarga "
        "and CAST(:pPermitidos AS TEXT) like '%,' || CAST(cdCargaStatus AS TEXT) || ',%' returning cdCargaStatus"),
        {{QStringLiteral("cdCargaStatus"), TTipoCampo::Inteiro}}};

    // A volume is scanned once, and only when it is in expedition.
    TComando qryConferirVolume{this, QStringLiteral(
        "insert into tbCargaConferencia (cdVolume, cdCarga) "
        "select v.cdVolume, CAST(:pCdCarga AS INTEGER) from tbSaidaVolume v "
        "where v.cdVolume = :pCdVolume and v.cdVolumeStatus = 7 "
        "on conflict (cdVolume) do nothing")};
    TComando qryVolumeConferido{this, QStringLiteral(
        "select COUNT(*) from tbCargaConferencia where cdVolume = :pCdVolume")};

    TComando qryRegistrarVolumePeso{this, QStringLiteral(
        "update tbCarga set "
        "VolumeCaminhao = COALESCE((select t.Volume * t.Aproveitamento / 100 from tbTransportadoraCaminhao t "
        " where t.cdCaminhao = tbCarga.cdCaminhao), 0), "
        "CapacidadeCaminhao = COALESCE((select t.Capacidade from tbTransportadoraCaminhao t "
        " where t.cdCaminhao = tbCarga.cdCaminhao), 0), "
        "VolumeCarga = COALESCE((select CAST(ROUND(SUM(m.Volume)) AS BIGINT) from (") + sqlMedidasVolumes()
        + QStringLiteral(") m inner join tbSaida s on s.cdSaida = m.cdSaida where s.cdCarga = tbCarga.cdCarga), 0), "
        "PesoCarga = COALESCE((select CAST(ROUND(SUM(m.Peso)) AS BIGINT) from (") + sqlMedidasVolumes()
        + QStringLiteral(") m inner join tbSaida s on s.cdSaida = m.cdSaida where s.cdCarga = tbCarga.cdCarga), 0) "
        "where cdCarga = :pCdCarga")};

    // What a finished loading carries: the volumes in expedition of the
    // load's orders.
    // With the count of orders not fully conferred (qryValidarConferencia)
    // on every row, and one row without volume when there is none.
    TComando qryVolumesEmExpedicao{this, QStringLiteral(
        "select p.pendentes, v.cdVolume from (") + sqlPendentes() + QStringLiteral(") p "
        "left join (select v.cdVolume, s.cdSaida, v.nrVolume from tbSaidaVolume v "
        "inner join tbSaida s on s.cdSaida = v.cdSaida "
        "where s.cdCarga = :pCdCarga and v.cdVolumeStatus = 7) v on 1 = 1 order by v.cdSaida, v.nrVolume"),
        {{QStringLiteral("pendentes"), TTipoCampo::Inteiro}, {QStringLiteral("cdVolume"), TTipoCampo::Inteiro}}};
    // Claims the load straight into its new status (the end of a phase,
    // or open again when a conference is cancelled).
    TComando qryReivindicarPara{this, QStringLiteral(
        "update tbCarga set cdCargaStatus = :pCdCargaStatus, "
        "dtExpedicao = CASE WHEN :pCdCargaStatus = 6 THEN {AGORA} ELSE dtExpedicao END "
        "where cdCarga = :pCdCarga "
        "and CAST(:pPermitidos AS TEXT) like '%,' || CAST(cdCargaStatus AS TEXT) || ',%' returning "
        "(select s.nmCargaStatus from tbCargaStatus s where s.cdCargaStatus = tbCarga.cdCargaStatus) as nmCargaStatus"),
        {{QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 100}}};

    TComando qryExcluirConferencia{this, QStringLiteral(
        "delete from tbCargaConferencia where cdCarga = :pCdCarga")};

    TComando qryAlterarStatus{this, QStringLiteral(
        "update tbCarga set cdCargaStatus = :pCdCargaStatus, "
        "dtExpedicao = CASE WHEN :pCdCargaStatus = 6 THEN {AGORA} ELSE dtExpedicao END "
        "where cdCarga = :pCdCarga returning "
        "(select s.nmCargaStatus from tbCargaStatus s where s.cdCargaStatus = tbCarga.cdCargaStatus) as nmCargaStatus"),
        {{QStringLiteral("nmCargaStatus"), TTipoCampo::Texto, 100}}};
};

class TCargaStatus
{
public:
    static constexpr int Aberta = 1;
    static constexpr int EmConferencia = 2;
    static constexpr int Conferida = 3;
    static constexpr int EmCarregamento = 4;
    static constexpr int Carregada = 5;
    static constexpr int EmTransito = 6;
    static constexpr int Entregue = 7;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// The two phases at the dock.
enum class TTipoOperacao { toConferencia, toCarregamento };

// One truck trip (tbCarga): the orders of one route's clients, conferred
// volume by volume at the dock, then loaded volume by volume.
//
// Loads use orders (finishing a loading moves the orders' volumes) and an
// order shows its load: this library sits above the outbound one, and an
// order's load object is attached from here (DaSaida).
class TCarga
{
public:
    TCarga();
    ~TCarga();
    TCarga(const TCarga &) = delete;
    TCarga &operator=(const TCarga &) = delete;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QDateTime &DataInicial() const { return FDataInicial; }
    const QDateTime &DataFinal() const { return FDataFinal; }
    const QDateTime &DataExpedicao() const { return FDataExpedicao; }
    int CodigoRota() const { return FCodigoRota; }
    int CodigoMotorista() const { return FCodigoMotorista; }
    int CodigoCaminhao() const { return FCodigoCaminhao; }
    // Loaded on first read when the code is above 0.
    TRota *Rota();
    TCargaStatus &Status() { return *FStatus; }
    void setStatus(std::unique_ptr<TCargaStatus> v);
    qint64 VolumeCaminhao() const { return FVolumeCaminhao; }
    qint64 CapacidadeCaminhao() const { return FCapacidadeCaminhao; }
    qint64 VolumeCarga() const { return FVolumeCarga; }
    qint64 PesoCarga() const { return FPesoCarga; }

    // Fails with "Código da Carga não encontrado!".
    static std::unique_ptr<TCarga> PegarCarga(int pCodigo);
    // The order's load, read on first use and kept by the order; nullptr
    // when the order is in no load.
    static TCarga *DaSaida(TSaida &pSaida);

    // The status gate of each phase: raises the refusal for a load in a
    // status the phase cannot work on.
    static void ValidarStatus(TTipoOperacao pTipo, int pCodigoStatus);

    void AtualizarStatus();
    // pAtivo "1": the clients with orders in the load; blank: also the
    // route's other clients.
    TDataPacket ListarClientes(const QString &pAtivo);
    TDataPacket ListarSaidasConferencia(int pCodigoCliente);
    TDataPacket ListarSaidas();

    // Scans a volume into the load (a volume registered in expedition, once
    // in the whole table); the load enters the phase (2 or 4) from 1 or 3.
    // Joins the caller's transaction.
    void ConferirVolume(const THistorico &pHistorico, qint64 pCodigoVolume);
    void CarregarVolume(const THistorico &pHistorico, qint64 pCodigoVolume);
    // "Operação não permitida!\rA Carga não foi totalmente conferida."
    void ValidarConferencia();
    // Closes the phase: 3 (conference) or 5 (loading: volumes to loaded and
    // the measures recomputed). Claims the load first, so a load is closed
    // once, and never after another terminal cancelled or closed it.
    void RegistrarConferencia(int pCodigoStatus, const THistorico &pHistorico);
    void CancelarConferencia(const THistorico &pHistorico);
    void CancelarCarregamento(const THistorico &pHistorico);

    static constexpr int FuncaoHistorico = 29;

private:
    void registrarVolume(TTipoOperacao pTipo, const THistorico &pHistorico, qint64 pCodigoVolume);
    // The status change and its history row; the observation of status 1
    // is the caller's.
    // Returns the new status's name (kept in FStatus by the caller once
    // its transaction is committed).
    QString alterarStatus(int pCodigoStatus, const THistorico &pHistorico, const QString &pObservacao = {});
    // The history row of a status the load has just been given; the
    // observation of status 1 is the caller's.
    THistorico historicoStatus(int pCodigoStatus, const THistorico &pHistorico, const QString &pObservacao = {}) const;
    // Holds the row in one of the statuses given; -1 when it is not.
    int reivindicar(const QString &pPermitidos);
    // Moves the load from one of the statuses given straight into
    // pCodigoStatus, holding its row; the new status's name, or none when
    // the load was in another status.
    std::optional<QString> reivindicarPara(int pCodigoStatus, const QString &pPermitidos);
    int lerStatus();

    int FCodigo = 0;
    QDateTime FDataInicial;
    QDateTime FDataFinal;
    QDateTime FDataExpedicao;
    int FCodigoRota = 0;
    int FCodigoMotorista = 0;
    int FCodigoCaminhao = 0;
    std::unique_ptr<TRota> FRota;
    std::unique_ptr<TCargaStatus> FStatus;
    qint64 FVolumeCaminhao = 0;
    qint64 FCapacidadeCaminhao = 0;
    qint64 FVolumeCarga = 0;
    qint64 FPesoCarga = 0;
};
