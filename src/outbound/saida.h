#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TCarga;
class TCliente;
class THistorico;

class TdmSaida : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // The client code is negated when the parameter "saiExibirDadosCliente"
    // hides client data.
    TComando qryPegar{this, QStringLiteral(
        "select sai.cdSaida, sai.dtSaida, sai.nrDocumento, tpo.cdSaidaTipo, tpo.nmSaidaTipo, "
        "sts.cdSaidaStatus, sts.nmSaidaStatus, "
        "CASE WHEN TRIM(COALESCE(prm.vlParametro, '')) = '0' THEN sai.cdCliente * -1 ELSE sai.cdCliente END as cdCliente, "
        "COALESCE(sai.cdCarga, 0) as cdCarga "
        "from tbSaida sai "
        "inner join tbSaidaTipo tpo on tpo.cdSaidaTipo = sai.cdSaidaTipo "
        "inner join tbSaidaStatus sts on sts.cdSaidaStatus = sai.cdSaidaStatus "
        "left join tbParametro prm on prm.nmParametro = 'saiExibirDadosCliente' "
        "where sai.cdSaida = :pCdSaida"),
        {{QStringLiteral("cdSaida"), TTipoCampo::Inteiro},
         {QStringLiteral("dtSaida"), TTipoCampo::DataHora},
         {QStringLiteral("nrDocumento"), TTipoCampo::Texto, 50},
         {QStringLiteral("cdSaidaTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmSaidaTipo"), TTipoCampo::Texto, 100},
         {QStringLiteral("cdSaidaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmSaidaStatus"), TTipoCampo::Texto, 100},
         {QStringLiteral("cdCliente"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCarga"), TTipoCampo::Inteiro}}};

    // Taken before the status is worked out: the working-out then starts
    // after any other terminal's change to the order's volumes commits.
    TComando qryTravar{this, QStringLiteral(
        "update tbSaida set cdSaidaStatus = cdSaidaStatus where cdSaida = :pCdSaida")};
    // The derivation table of the order status (see saida.cpp).
    // sqlAtualizarStatus(): its text up to the order's filter.
    static QString sqlAtualizarStatus(bool varias = false);
    TComando qryAtualizarStatus{this, sqlAtualizarStatus()};
    // Several orders: held in one statement, worked out in another.
    TComandoLote qryTravarVarias{this, QStringLiteral(
        "update tbSaida set cdSaidaStatus = cdSaidaStatus where cdSaida in ("), QStringLiteral(":pCdSaida"),
        QStringLiteral(")")};
    TComandoLote qryAtualizarStatusVarias{this, sqlAtualizarStatus(true), QStringLiteral(":pCdSaida"),
        QStringLiteral(")")};
    TComando qryLerStatus{this, QStringLiteral(
        "select sts.cdSaidaStatus, sts.nmSaidaStatus from tbSaida sai "
        "inner join tbSaidaStatus sts on sts.cdSaidaStatus = sai.cdSaidaStatus where sai.cdSaida = :pCdSaida"),
        {{QStringLiteral("cdSaidaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmSaidaStatus"), TTipoCampo::Texto, 100}}};

    TComando qryListarVolumes{this, QStringLiteral(
        "select vlm.cdVolume, vlm.nrVolume, vlm.cdCaixaTipo, ctp.nmCaixaTipo, COALESCE(vlm.cdCaixa, 0) as cdCaixa, "
        "vlm.cdVolumeStatus, sts.nmVolumeStatus, COUNT(vpr.cdProduto) as qtItens, "
        "COALESCE(SUM(vpr.qtSolicitada), 0) as qtSolicitada, COALESCE(SUM(vpr.qtAtendida), 0) as qtAtendida, "
        "(COALESCE(SUM(CAST(vpr.qtAtendida AS DOUBLE PRECISION) * prd.Peso), 0) + ctp.Peso) / 1000.0 as Peso "
        "from tbSaidaVolume vlm "
        "inner join tbSaidaVolumeStatus sts on sts.cdVolumeStatus = vlm.cdVolumeStatus "
        "inner join tbCaixaTipo ctp on ctp.cdCaixaTipo = vlm.cdCaixaTipo "
        "left join tbSaidaVolumeProduto vpr on vpr.cdVolume = vlm.cdVolume "
        "left join vwProduto prd on prd.cdProduto = vpr.cdProduto "
        "where vlm.cdSaida = :pCdSaida "
        "group by vlm.cdVolume, vlm.nrVolume, vlm.cdCaixaTipo, ctp.nmCaixaTipo, vlm.cdCaixa, vlm.cdVolumeStatus, "
        "sts.nmVolumeStatus, ctp.Peso "
        "order by vlm.nrVolume"),
        {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro, 0, QStringLiteral("Cód. Volume")},
         {QStringLiteral("nrVolume"), TTipoCampo::Inteiro, 0, QStringLiteral("Nº Vol.")},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaTipo"), TTipoCampo::Texto, 100, QStringLiteral("Tipo de Caixa")},
         {QStringLiteral("cdCaixa"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa")},
         {QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100, QStringLiteral("Status")},
         {QStringLiteral("qtItens"), TTipoCampo::Inteiro, 0, QStringLiteral("Itens")},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Solicitada")},
         {QStringLiteral("qtAtendida"), TTipoCampo::Inteiro, 0, QStringLiteral("Atendida")},
         {QStringLiteral("Peso"), TTipoCampo::Decimal, 0, QStringLiteral("Peso"), QStringLiteral("#,##0.000")}}};

    TComando qryListarVolumesConferenciaCarga{this, QStringLiteral(
        "select vlm.cdVolume, vlm.nrVolume, ctp.nmCaixaTipo, "
        "(select MAX(stc.nmEnderecoSetor) from tbSaidaVolumeProduto vpr "
        " inner join tbProduto prd on prd.cdProduto = vpr.cdProduto "
        " inner join tbEndereco ede on ede.cdEndereco = prd.cdEndereco "
        " inner join tbEnderecoSetor stc on stc.cdEnderecoSetor = ede.cdEnderecoSetor "
        " where vpr.cdVolume = vlm.cdVolume) as nmEnderecoSetor, "
        "COALESCE(cnf.cdVolume, 0) as Conferido "
        "from tbSaidaVolume vlm "
        "inner join tbCaixaTipo ctp on ctp.cdCaixaTipo = vlm.cdCaixaTipo "
        "left join tbCargaConferencia cnf on cnf.cdVolume = vlm.cdVolume "
        "where vlm.cdSaida = :pCdSaida and vlm.cdVolumeStatus in (7, 8) "
        "order by vlm.nrVolume"),
        {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("nrVolume"), TTipoCampo::Inteiro, 0, QStringLiteral("Nº Vol.")},
         {QStringLiteral("nmCaixaTipo"), TTipoCampo::Texto, 100, QStringLiteral("Tipo de Caixa")},
         {QStringLiteral("nmEnderecoSetor"), TTipoCampo::Texto, 255, QStringLiteral("Setor")},
         {QStringLiteral("Conferido"), TTipoCampo::Inteiro}}};

    TComando qryIntegrarComERP{this, QStringLiteral(
        "insert into tbSaidaIntegracao (cdSaida, DataHora) values (:pCdSaida, {AGORA})")};
};

class TSaidaTipo
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// The order status, derived from its volumes' statuses (AtualizarStatus).
class TSaidaStatus
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// An outbound order (tbSaida). The collector reads orders, derives their
// status and, when a load is loaded, moves their volumes; it never creates
// or deletes one.
//
// The order's load (Carga) belongs to the loading subsystem, which sits
// above this one: the order only keeps the code and holds the object the
// loading side attaches (TCarga::DaSaida).
class TSaida
{
public:
    TSaida();
    ~TSaida();
    TSaida(const TSaida &) = delete;
    TSaida &operator=(const TSaida &) = delete;

    qint64 Codigo() const { return FCodigo; }
    void setCodigo(qint64 v) { FCodigo = v; }
    const QDateTime &Data() const { return FData; }
    const QString &Documento() const { return FDocumento; }
    TSaidaTipo &Tipo() { return *FTipo; }
    TSaidaStatus &Status() { return *FStatus; }

    int CodigoCliente() const { return FCodigoCliente; }
    // Loaded on first read. Code 0 yields an empty client (code 0, empty
    // name), so a screen may always print its name.
    TCliente &Cliente();
    void setCliente(std::unique_ptr<TCliente> v);

    int CodigoCarga() const { return FCodigoCarga; }
    // The load object the loading subsystem attached (nullptr when none).
    TCarga *CargaCarregada() const { return FCarga.get(); }
    void setCarga(std::shared_ptr<TCarga> v, int codigo);

    // Fails with "Código da Saída(" + code + ") não encontrado!".
    static std::unique_ptr<TSaida> PegarSaida(qint64 pCodigo);
    // Hands the order to the back-office integration (spIntegrarSaidaComERP).
    static void IntegrarComERP(qint64 pCodigo);

    // Recomputes and stores the status from the volumes, then reloads it.
    // Another order type with lowest volume status 1, and an order in
    // expedition with a volume in re-conference, keep the status they have.
    void AtualizarStatus();
    // The same for several orders, without reloading: two statements
    // whatever their number. Joins the caller's transaction.
    // pTravadas: the caller's statement has already held them.
    static void AtualizarStatus(const QList<qint64> &pSaidas, bool pTravadas = false);
    // Status 4, 5 or 6 after AtualizarStatus.
    bool Integrada();
    TDataPacket ListarVolumes();
    // Volumes in status 7 or 8 and whether each is scanned into a load.
    TDataPacket ListarVolumesConferenciaCarga();
    // Every volume registered in expedition (status 7) goes to loaded (8);
    // joins the caller's transaction.
    void RegistrarCarregamento(const THistorico &pHistorico);

private:
    qint64 FCodigo = 0;
    QDateTime FData;
    QString FDocumento;
    std::unique_ptr<TSaidaTipo> FTipo;
    std::unique_ptr<TSaidaStatus> FStatus;
    int FCodigoCliente = 0;
    std::unique_ptr<TCliente> FCliente;
    int FCodigoCarga = 0;
    std::shared_ptr<TCarga> FCarga;
};

// The order integration routine of the database, as data-layer code: it
// records the hand-over. Runs in the caller's transaction.
void spIntegrarSaidaComERP(qint64 pCdSaida);
