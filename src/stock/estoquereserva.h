#pragma once

#include "comando.h"
#include "estoque.h"

#include <QString>

#include <memory>

class TEndereco;
class TLote;
class TUsuario;

// Reasons of a reservation (tbEstoqueReservaMotivo).
class TEstoqueReservaMotivo
{
public:
    static constexpr int VolumeSaida = 1;      // cdRegistro is the shipping volume
    static constexpr int ReposicaoPicking = 2; // replenishment collection

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    bool BloqueiaEstoque() const { return FBloqueiaEstoque; }
    void setBloqueiaEstoque(bool v) { FBloqueiaEstoque = v; }

private:
    int FCodigo = 0;
    QString FNome;
    bool FBloqueiaEstoque = false;
};

class TdmEstoqueReserva : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Holding the lot's row serialises the reservation writers of that lot:
    // a second terminal waits here and then sees the first one's row.
    TComando qryBloquearLote{this, QStringLiteral(
        "update tbLote set nmLote = nmLote where cdLote = :pCdLote")};
    // One row only, even if older data holds two that match.
    TComando qryAdicionar{this, QStringLiteral(
        "update tbEstoqueReserva set qtReservada = qtReservada + :pQtReservada "
        "where cdReserva = (select min(r.cdReserva) from tbEstoqueReserva r "
        "where r.cdEstoqueTipo = :pCdEstoqueTipo and r.cdEndereco = :pCdEndereco and r.cdLote = :pCdLote "
        "and r.cdReservaMotivo = :pCdReservaMotivo and r.cdRegistro = :pCdRegistro)")};
    TComando qryInserir{this, QStringLiteral(
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "values (:pCdUsuario, :pCdEstoqueTipo, :pCdEndereco, :pCdLote, :pQtReservada, :pCdReservaMotivo, :pCdRegistro)")};
    // PostgreSQL only: the two above in one statement (a data-modifying
    // WITH): the row is added to, or, when none matches (or without
    // address), inserted. The lot is held, so no other writer adds a row.
    TComando qryAdicionarOuInserirPg{this, QStringLiteral(
        "with u as (update tbEstoqueReserva set qtReservada = qtReservada + :pQtReservada "
        "where cdReserva = (select min(r.cdReserva) from tbEstoqueReserva r "
        "where r.cdEstoqueTipo = :pCdEstoqueTipo and r.cdEndereco = :pCdEndereco and r.cdLote = :pCdLote "
        "and r.cdReservaMotivo = :pCdReservaMotivo and r.cdRegistro = :pCdRegistro) returning cdReserva) "
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "select CAST(:pCdUsuarioNulo AS INTEGER), CAST(:pCdEstoqueTipo AS INTEGER), CAST(:pCdEnderecoNulo AS INTEGER), "
        "CAST(:pCdLote AS INTEGER), CAST(:pQtReservada AS INTEGER), CAST(:pCdReservaMotivo AS INTEGER), "
        "CAST(:pCdRegistro AS BIGINT) where not exists (select 1 from u)")};

    // The lot's kind-7 reservations at the origin, locked and read at once.
    // The waiting area is the address 0 or the address named "99999999":
    // there the reservation has no address.
    TComando QryMoveByPicking{this, QStringLiteral(
        "update tbEstoqueReserva set qtReservada = qtReservada "
        "where cdLote = :pCdLote and cdEstoqueTipo = 7 and (cdEndereco = :pCdEndereco or (cdEndereco is null and "
        "(:pCdEndereco = 0 or :pCdEndereco in (select e.cdEndereco from tbEndereco e where e.nmEndereco = '99999999')))) "
        "returning cdReserva, qtReservada"),
        {{QStringLiteral("cdReserva"), TTipoCampo::Inteiro}, {QStringLiteral("qtReservada"), TTipoCampo::Inteiro}}};
    TComando qryDiminuir{this, QStringLiteral(
        "update tbEstoqueReserva set qtReservada = qtReservada - :pQtReservada where cdReserva = :pCdReserva")};
    TComando qryExcluir{this, QStringLiteral(
        "delete from tbEstoqueReserva where cdReserva = :pCdReserva")};

    // A volume's reservations (reason 1), by :pCdRegistro.
    static QString sqlExcluirVolume()
    {
        return QStringLiteral("delete from tbEstoqueReserva where cdReservaMotivo = 1 and cdRegistro = :pCdRegistro");
    }
    TComando qryExcluirVolume{this, sqlExcluirVolume()};
    // One reservation per lot line of the volume, at the line's place.
    TComando qryInserirVolume{this, QStringLiteral(
        "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) "
        "select CAST(NULL AS INTEGER), l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtSolicitada, 1, l.cdVolume "
        "from tbSaidaVolumeLote l where l.cdVolume = :pCdVolume")};
    // The conferred volume's reservations, from lot lines read from
    // linhas: the table, or a relation of the same columns that a
    // statement writing the lines returns.
    static QString sqlInserirVolumeConferido(const QString &linhas)
    {
        return QStringLiteral(
                   "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, "
                   "cdReservaMotivo, cdRegistro) "
                   "select CAST(NULL AS INTEGER), l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtAtendida, 1, l.cdVolume "
                   "from %1 l where l.cdVolume = :pCdVolume and l.qtAtendida > 0")
            .arg(linhas);
    }
    TComando qryInserirVolumeConferido{this, sqlInserirVolumeConferido(QStringLiteral("tbSaidaVolumeLote"))};
    // Per lot, in expedition (kind 5, no address).
    static QString sqlMoverVolumeParaExpedicao()
    {
        return QStringLiteral(
            "insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, "
            "cdRegistro) select CAST(NULL AS INTEGER), 5, CAST(NULL AS INTEGER), l.cdLote, SUM(l.qtAtendida), 1, "
            "CAST(:pCdVolume AS BIGINT) from tbSaidaVolumeLote l where l.cdVolume = :pCdVolume and l.qtAtendida > 0 "
            "group by l.cdLote");
    }
    TComando qryMoverVolumeParaExpedicao{this, sqlMoverVolumeParaExpedicao()};
};

// A quantity promised and not yet moved (tbEstoqueReserva). The operations
// are class-level; an instance is a value that owns its address, lot and
// user (the address and lot are loaded on first read).
class TEstoqueReserva
{
public:
    TEstoqueReserva();
    ~TEstoqueReserva();
    TEstoqueReserva(const TEstoqueReserva &) = delete;
    TEstoqueReserva &operator=(const TEstoqueReserva &) = delete;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    qint64 CodigoRegistro() const { return FCodigoRegistro; }
    void setCodigoRegistro(qint64 v) { FCodigoRegistro = v; }
    int QtdReservada() const { return FQtdReservada; }
    void setQtdReservada(int v) { FQtdReservada = v; }
    TEstoqueTipo &Estoque() { return *FEstoque; }
    const TEstoqueTipo &Estoque() const { return *FEstoque; }
    TEstoqueReservaMotivo &Motivo() { return *FMotivo; }
    const TEstoqueReservaMotivo &Motivo() const { return *FMotivo; }

    // Loaded with TEndereco::PegarEndereco when the code is above 0 and
    // nothing is held; nullptr when there is no address.
    TEndereco *Endereco();
    // Replaces (and releases) the address; its code follows (0 for none).
    void setEndereco(std::unique_ptr<TEndereco> v);
    int CodigoEndereco() const { return FCodigoEndereco; }
    void setCodigoEndereco(int v);

    // Loaded with TLote::PegarLote when the code is above 0 and nothing is held.
    TLote *Lote();
    void setLote(std::unique_ptr<TLote> v);
    int CodigoLote() const { return FCodigoLote; }
    void setCodigoLote(int v);

    TUsuario *Usuario() const { return FUsuario.get(); }
    void setUsuario(std::unique_ptr<TUsuario> v);
    qint64 CodigoUsuario() const { return FCodigoUsuario; }
    void setCodigoUsuario(qint64 v) { FCodigoUsuario = v; }

    // Adds to the reservation of the same kind, address, lot, reason and
    // record, or inserts one. User 0 and address 0 are stored as null; a
    // reservation without address always gets a row of its own. Any failure
    // raises "Ocorreu um erro ao reserva o Lote". Joins the caller's
    // transaction. pLoteTravado: the caller already holds the lot
    // (BloquearLote) in this transaction.
    static void InserirReservaLote(int pCdUsuario, int pCdEstoqueTipo, int pCdEndereco, int pCdLote, int pQtReservada,
                                   int pCdReservaMotivo, qint64 pCdRegistro, bool pLoteTravado = false);
    // Holds the lot's row until commit. Reservation writers take it before
    // reading the stock they reserve, and the movement screen's and the
    // segregated moves before their removal: one waits for the other, so
    // neither decides on what the other has not committed, and all take the
    // lot before any stock row.
    static void BloquearLote(int pCdLote);
    // Releases pQtdLote units of the lot's kind-7 reservations at the origin
    // (0 or the address "99999999": the waiting area's, without address),
    // oldest first; a row fully used is deleted. Joins the caller's transaction.
    static void MoveByPicking(int pCdLote, int pQtdLote, int pCdEnderecoOrigem);
    // Deletes the shipping volume's reservations (reason 1).
    static void ExcluirVolume(qint64 pCodigoVolume);
    // The volume's reservations replaced by one per lot line: the requested
    // quantities; a failure says which volume (" Volume: " + code).
    static void InserirVolume(qint64 pCodigoVolume);
    // ... by the attended (conferred) quantities of the lines above 0.
    static void InserirVolumeConferido(qint64 pCodigoVolume);
    // ... by one expedition reservation (kind 5) per lot with the attended
    // quantity. A failure waits a second before it is raised again.
    // The three join the caller's transaction, or run in their own.
    static void MoverVolumeParaExpedicao(qint64 pCodigoVolume);

private:
    int FCodigo = 0;
    qint64 FCodigoRegistro = 0;
    int FQtdReservada = 0;
    std::unique_ptr<TEstoqueTipo> FEstoque;
    std::unique_ptr<TEndereco> FEndereco;
    std::unique_ptr<TLote> FLote;
    std::unique_ptr<TEstoqueReservaMotivo> FMotivo;
    std::unique_ptr<TUsuario> FUsuario;
    int FCodigoEndereco = 0;
    int FCodigoLote = 0;
    qint64 FCodigoUsuario = 0;
};
