#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QList>
#include <QString>

#include <memory>

class TCaixa;
class TCaixaTipo;
class THistorico;
class TSaida;
struct TLoteAjuste;

class TdmSaidaVolume : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Endereco: the first four characters of the first address of the
    // volume's lot lines.
    TComando qryPegar{this, QStringLiteral(
        "select vlm.cdVolume, vlm.cdSaida, vlm.nrVolume, vlm.cdCaixaTipo, vlm.cdVolumeStatus, "
        "COALESCE(vlm.cdCaixa, 0) as cdCaixa, vlm.nrConferencia, "
        "(select SUBSTR(MIN(e.nmEndereco), 1, 4) from tbSaidaVolumeLote l "
        " inner join tbEndereco e on e.cdEndereco = l.cdEndereco where l.cdVolume = vlm.cdVolume) as Endereco "
        "from tbSaidaVolume vlm "
        "where vlm.cdVolume = :pCdVolume or (vlm.cdSaida = :pCdSaida and vlm.nrVolume = :pNrVolume)"),
        {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("cdSaida"), TTipoCampo::Inteiro},
         {QStringLiteral("nrVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCaixa"), TTipoCampo::Inteiro},
         {QStringLiteral("nrConferencia"), TTipoCampo::Inteiro},
         {QStringLiteral("Endereco"), TTipoCampo::Texto, 4}}};

    TComando QryGetVolumeStatus{this, QStringLiteral(
        "select sts.cdVolumeStatus, sts.nmVolumeStatus from tbSaidaVolume vlm "
        "inner join tbSaidaVolumeStatus sts on sts.cdVolumeStatus = vlm.cdVolumeStatus "
        "where vlm.cdVolume = :pCdVolume"),
        {{QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100}}};

    TComando qryPegarStatus{this, QStringLiteral(
        "select cdVolumeStatus, nmVolumeStatus from tbSaidaVolumeStatus where cdVolumeStatus = :pCdVolumeStatus"),
        {{QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100}}};

    // The status change, guarded by the statuses the caller may leave
    // (",3,4," style list, bound).
    TComando qryAlterarStatus{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = :pCdVolumeStatus "
        "where cdVolume = :pCdVolume and CAST(:pDeixar AS TEXT) like '%,' || CAST(cdVolumeStatus AS TEXT) || ',%' "
        "returning cdSaida, "
        "(select s.nmVolumeStatus from tbSaidaVolumeStatus s where s.cdVolumeStatus = tbSaidaVolume.cdVolumeStatus) "
        "as nmVolumeStatus"),
        {{QStringLiteral("cdSaida"), TTipoCampo::Inteiro},
         {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100}}};
    // One row per volume, status and user: a repeated step re-stamps it.
    TComando qryRegistrarHistorico{this, QStringLiteral(
        "insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
        "values (:pCdVolume, :pCdVolumeStatus, :pCdUsuario, COALESCE({DATAHORA :pDataHora}, {AGORA})) "
        "on conflict (cdVolume, cdVolumeStatus, cdUsuario) do update set DataHora = excluded.DataHora")};
    // The same steps for several volumes at once ("in" lists padded to a
    // few fixed sizes by repeating the last code).
    TComandoLote qryAlterarStatusVarios{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = :pCdVolumeStatus "
        "where CAST(:pDeixar AS TEXT) like '%,' || CAST(cdVolumeStatus AS TEXT) || ',%' and cdVolume in ("),
        QStringLiteral(":pCdVolume"), QStringLiteral(
        ") returning cdVolume, cdSaida, "
        "(select s.nmVolumeStatus from tbSaidaVolumeStatus s where s.cdVolumeStatus = tbSaidaVolume.cdVolumeStatus) "
        "as nmVolumeStatus"),
        {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro},
         {QStringLiteral("cdSaida"), TTipoCampo::Inteiro},
         {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100}}};
    TComandoLote qryRegistrarHistoricoVarios{this, QStringLiteral(
        "insert into tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) "
        "select v.cdVolume, CAST(:pCdVolumeStatus AS INTEGER), CAST(:pCdUsuario AS INTEGER), "
        "COALESCE({DATAHORA :pDataHora}, {AGORA}) from tbSaidaVolume v where v.cdVolume in ("),
        QStringLiteral(":pCdVolume"), QStringLiteral(
        ") on conflict (cdVolume, cdVolumeStatus, cdUsuario) do update set DataHora = excluded.DataHora")};
    // PostgreSQL only: the volumes' update, their history rows, the common
    // history rows and the lock of their orders in one statement (a
    // data-modifying WITH). The orders' status is still worked out by a
    // statement of its own, which sees the volumes as changed. On SQLite
    // the four statements above and TSaida's lock do the same, one by one
    // (the connection holds the only write lock there, so nothing waits).
    static QString sqlAlterarStatusVariosPg(bool excluirConferencia);
    TComandoLote qryAlterarStatusVariosPg{this, QStringLiteral("with e (cdVolume, ordem) as (values "),
        QStringLiteral("(CAST(:pCdVolume AS BIGINT), CAST(:pOrdem AS INTEGER))"), sqlAlterarStatusVariosPg(false),
        camposAlterarStatusVariosPg()};
    // The same, dropping the moved volumes' conference rows (loading).
    TComandoLote qryCarregarVariosPg{this, QStringLiteral("with e (cdVolume, ordem) as (values "),
        QStringLiteral("(CAST(:pCdVolume AS BIGINT), CAST(:pOrdem AS INTEGER))"), sqlAlterarStatusVariosPg(true),
        camposAlterarStatusVariosPg()};
    static QList<TCampoDef> camposAlterarStatusVariosPg()
    {
        return {{QStringLiteral("cdVolume"), TTipoCampo::Inteiro},
                {QStringLiteral("cdSaida"), TTipoCampo::Inteiro},
                {QStringLiteral("nmVolumeStatus"), TTipoCampo::Texto, 100},
                {QStringLiteral("qtSaidas"), TTipoCampo::Inteiro}};
    }
    TComandoLote qryAlterarStatusCaixaVarios{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = :pCdCaixaStatus "
        "where cdCaixa in (select v.cdCaixa from tbSaidaVolume v where v.cdVolume in ("),
        QStringLiteral(":pCdVolume"), QStringLiteral("))")};
    TComandoLote qryExcluirConferenciaVarios{this, QStringLiteral(
        "delete from tbSaidaVolumeConferencia where cdVolume in ("), QStringLiteral(":pCdVolume"),
        QStringLiteral(")")};

    TComando qryAlterarStatusCaixa{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = :pCdCaixaStatus "
        "where cdCaixa = (select v.cdCaixa from tbSaidaVolume v where v.cdVolume = :pCdVolume)")};

    TComando qryExcluirConferencia{this, QStringLiteral(
        "delete from tbSaidaVolumeConferencia where cdVolume = :pCdVolume")};

    static QString sqlListarItens();
    TComando qryListarItens{this, sqlListarItens(),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
         {QStringLiteral("nmEnderecoProduto"), TTipoCampo::Texto, 20, QStringLiteral("Picking")},
         {QStringLiteral("endMascaraPicking"), TTipoCampo::Texto, 50},
         {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("cdEstoqueTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEstoqueTipo"), TTipoCampo::Texto, 255, QStringLiteral("Estoque")},
         {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("endMascara"), TTipoCampo::Texto, 50},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Solicitada")},
         {QStringLiteral("qtAtendida"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtd.")},
         {QStringLiteral("Peso"), TTipoCampo::Decimal, 0, QStringLiteral("Peso")},
         {QStringLiteral("NmUsuario"), TTipoCampo::Texto, 255, QStringLiteral("Separador")}}};
};

class TSaidaVolumeStatus
{
public:
    static constexpr int Processado = 1;
    static constexpr int Impresso = 2;
    static constexpr int EmSeparacao = 3;
    static constexpr int Separado = 4;
    static constexpr int EmConferencia = 5;
    static constexpr int Conferido = 6;
    static constexpr int EmExpedicao = 7;
    static constexpr int Carregado = 8;
    static constexpr int EmTransito = 9;
    static constexpr int Entregue = 10;
    static constexpr int Cancelado = 11;
    static constexpr int EmReconferencia = 101;
    static constexpr int Reconferido = 102;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    // Fails with "Código do Status do Volume inválido!".
    static std::unique_ptr<TSaidaVolumeStatus> PegarStatus(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
};

// One shipping volume of an outbound order (tbSaidaVolume): a closed
// manufacturer's box (box type 0) or a returnable box.
class TSaidaVolume
{
public:
    TSaidaVolume();
    ~TSaidaVolume();
    TSaidaVolume(const TSaidaVolume &) = delete;
    TSaidaVolume &operator=(const TSaidaVolume &) = delete;

    qint64 Codigo() const { return FCodigo; }
    void setCodigo(qint64 v) { FCodigo = v; }
    int Numero() const { return FNumero; }
    void setNumero(int v) { FNumero = v; }
    // The first four characters of the volume's first address.
    const QString &Endereco() const { return FEndereco; }

    qint64 CodigoSaida() const { return FCodigoSaida; }
    // Loaded on first read when the code is above 0.
    TSaida *Saida();
    void setSaida(std::unique_ptr<TSaida> v);

    int CodigoTipoCaixa() const { return FCodigoTipoCaixa; }
    // Loaded on first read when the code is 0 or more; -1 means none.
    TCaixaTipo *TipoCaixa();
    void setTipoCaixa(std::unique_ptr<TCaixaTipo> v);
    bool CaixaFechada() const { return FCodigoTipoCaixa == 0; }

    qint64 CodigoCaixa() const { return FCodigoCaixa; }
    TCaixa *Caixa();
    void setCaixa(std::unique_ptr<TCaixa> v);

    int CodigoStatus() const { return FCodigoStatus; }
    TSaidaVolumeStatus *Status();
    // The conference this object works on, as read or as it last began or
    // restarted it: every new working copy takes the next number, so a
    // terminal still holding an older one writes nothing.
    int NrConferencia() const { return FNrConferencia; }
    void setStatus(std::unique_ptr<TSaidaVolumeStatus> v);

    // A volume code, or an order-and-number label "order.number". Fails with
    // "Código Inválido!" (empty, or a part that is no number) and
    // "Código do Volume não encontrado!".
    static std::unique_ptr<TSaidaVolume> PegarVolume(const QString &pCodigo);
    // Code 0 and an empty name for a volume that does not exist.
    static std::unique_ptr<TSaidaVolumeStatus> GetVolumeStatus(qint64 pCdVolume);
    // Why a guarded write found the volume in no status it may leave:
    // "Operação não permitida!\rO Volume n está com status <name>.", or
    // "Código do Volume não encontrado!".
    [[noreturn]] static void RecusarStatus(qint64 pCdVolume);

    // The one status change. pDeixar lists the statuses the volume may leave
    // (the target itself where a step may be repeated, which re-stamps its
    // history row); a volume in any other status is refused and nothing is
    // written. Above 100 only the history record is written, with the
    // caller's observation. Joins the caller's transaction.
    void AlterarStatus(int pCodigoStatus, const THistorico &pHistorico, const QList<int> &pDeixar);
    // The same change for several volumes, with a fixed number of
    // statements whatever their number: every volume moves or none does
    // (the refusal names the first one, in the list's order, that may not
    // move). With pSoOsQuePodem, volumes in a status outside pDeixar are
    // left alone instead. Returns the volumes moved, in the list's order.
    // Joins the caller's transaction.
    // With pHistoricos, the history rows are added there for the caller to
    // write with its own, in one statement.
    static QList<qint64> AlterarStatus(const QList<qint64> &pVolumes, int pCodigoStatus, const THistorico &pHistorico,
                                       const QList<int> &pDeixar, bool pSoOsQuePodem = false,
                                       QList<THistorico> *pHistoricos = nullptr);
    // The order's status worked out again after a change of this volume.
    void DerivarStatusSaida();
    // RegistrarCarregamento of several volumes.
    static void RegistrarCarregamento(const QList<qint64> &pVolumes, const THistorico &pHistorico,
                                      QList<THistorico> *pHistoricos = nullptr);
    void RegistrarEmSeparacao(const THistorico &pHistorico);
    // From label printed, picking or picked (2 to 4) only.
    void RegistrarEmConferencia(const THistorico &pHistorico);
    // From expedition (7) to loaded (8), and the conference rows go.
    void RegistrarCarregamento(const THistorico &pHistorico);
    TDataPacket ListarItens();

    // Conference and expedition (saidavolumeconferencia.cpp).
    //
    // A new working copy of the lot lines: attended quantities from status
    // 6 on, requested ones below; lines of 0 left out. On its own it runs
    // in a transaction tried up to 5 times on contention.
    void IniciarNovaConferencia();
    // Spreads pQuantidade over the conference rows of the lot's product, in
    // list order from this lot, each up to its requested quantity. This and
    // the two lists show their failure in a message box with a code to quote
    // and raise it again; never call them inside a transaction. A conference
    // restarted elsewhere (NrConferencia) is refused with
    // MsgConferenciaReiniciada and nothing written. Returns the product's
    // conferred total now (what its line of the products list holds).
    qint64 ConferirItem(int pCodigoLote, qint64 pQuantidade);
    TDataPacket ListarConferenciaLotes();
    TDataPacket ListarConferenciaProdutos();
    void LimparConferencia();
    // Whether the user conferred or re-conferred the volume (history 6 or 102).
    bool ValidarUsuarioConferencia(int pCodigoUsuario);
    // Whether the user holds a history row of the status (5: began the
    // conference under way; 101: began the re-conference).
    bool ValidarUsuarioStatus(int pCodigoUsuario, int pCodigoStatus);
    // Claims a conferred (6) or re-conferred (102) volume for re-conference
    // (101) and makes its working copy; refused with the conference screen's
    // text for any other status.
    void RegistrarEmReconferencia(const THistorico &pHistorico);
    // From conference (below 6) to conferred: the lot lines, reservations and
    // attended quantities follow what was conferred. Only the conference
    // this object counted: one restarted meanwhile is refused with
    // MsgConferenciaReiniciada, as the re-conference below.
    void RegistrarConferido(const THistorico &pHistorico);
    // From re-conference (101) to re-conferred (102), the same rebuild.
    void RegistrarReconferido(const THistorico &pHistorico);
    // Drops a conference under way (5 back to 4) or a re-conference (101 back
    // to 6); any other status, or a conference restarted elsewhere since this
    // object read it, is left as it is.
    void CancelarConferencia(const THistorico &pHistorico);
    // A conferred volume (6 or 102) to expedition (7): its goods move from
    // their places into the expedition stock, then the order goes to the
    // integration (saidavolumeexpedicao.cpp).
    void RegistrarEmExpedicao(const THistorico &pHistorico);

    static inline const QString MsgConferenciaReiniciada = QStringLiteral(
        "Operação inválida!\r\nA conferência deste Volume foi reiniciada em outro coletor.\r\n"
        "Nada foi gravado: leia o Volume novamente.");

    static constexpr int TentativasConferencia = 5;
    static constexpr int TentativasExpedicao = 2;
    static constexpr int PausaTentativas = 1000;

    // Picking work list and its writes (saidavolumeseparacao.cpp).
    // The work list, built once (rebuilt after the binding is saved or the
    // picking restarted); QtSolicitada comes as "n Un" or "n Cx(p)".
    // pLotePorUnidade: the screen scans each unit's lot where the sector
    // asks it, so those items are listed in units.
    static TDataPacket GetSeparacaoVolumePrd(qint64 pCdVolume, bool pInicio, bool pLotePorUnidade = false);
    // The volume's lot lines of a product (all products for 0), by expiry.
    static TDataPacket GetVolumeLotes(qint64 pCdVolume, qint64 pCdProduto);
    // pQtde counts the item's unit (packs of the work list's QtEmbalagem).
    // With conference the attended units follow and every shortfall writes
    // a picking-error row. A count below 0 or above what the line serves
    // is refused with MsgQuantidadeSeparacao before anything is written.
    void SalvaItemSeparacao(qint64 pCdProduto, qint64 pQtde, int pCdUsuario, bool pConferencia);
    // The picking-error row of a product conferred short (what
    // SalvaItemSeparacao writes for it), for a writer that saved the line
    // itself.
    void RegistrarErroSeparacao(qint64 pCdProduto);
    static inline const QString MsgQuantidadeSeparacao = QStringLiteral("Quantidade Inválida!!!");
    // Only while the volume is being picked (status 3).
    void CancelarSeparacao();
    // Fails with "Operação inválida! Não é permitida a criação de volumes vazios.".
    QString CriarVolumeExtraColetor(const THistorico &pHistorico);
    // Rewrites the lot lines and reservations of the rows' product, only
    // while their volume is being picked (3); refused with its status
    // otherwise, nothing written.
    static void SalvaAjusteLoteColetor(const QList<TLoteAjuste> &pLotes, int pCdUsuario);

    static constexpr int FuncaoHistorico = 30;

private:
    // pCdSaida receives the order of the first volume moved.
    static QList<qint64> alterarStatusVarios(const QList<qint64> &pVolumes, int pCodigoStatus,
                                             const THistorico &pHistorico, const QList<int> &pDeixar,
                                             bool pSoOsQuePodem, QList<THistorico> *pHistoricos,
                                             bool pExcluirConferencia, qint64 *pCdSaida = nullptr);
    // Whether the change runs as one statement on this connection.
    static bool umComando(int pCodigoStatus);
    qint64 FCodigo = 0;
    int FNumero = 0;
    QString FEndereco;
    qint64 FCodigoSaida = 0;
    std::unique_ptr<TSaida> FSaida;
    int FCodigoTipoCaixa = -1;
    std::unique_ptr<TCaixaTipo> FTipoCaixa;
    qint64 FCodigoCaixa = 0;
    std::unique_ptr<TCaixa> FCaixa;
    int FCodigoStatus = 0;
    std::unique_ptr<TSaidaVolumeStatus> FStatus;
    int FNrConferencia = 0;
};
