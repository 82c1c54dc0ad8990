/*
 * Writes stock reservations: it adds quantities to a lot's reservation rows, consumes them when
 * picking moves stock, and replaces a volume's reservations. Each writer runs its statements
 * through EmTransacaoParticipante, taking its commands from the TdmEstoqueReserva module. Before
 * writing, the lot's row is locked so that writers of the same lot are serialised. A reservation
 * holds its address, lot and user both as a code and as an object, and the setters keep the two in
 * step.
 */
#include "estoquereserva.h"

#include "dmprincipal.h"
#include "endereco.h"
#include "erros.h"
#include "lote.h"
#include "transacao.h"
#include "usuario.h"

#include <QThread>

#include <algorithm>

namespace {

TdmEstoqueReserva &dmEstoqueReserva()
{
    return Modulo<TdmEstoqueReserva>();
}

// Turns 0 into a null, so "no user" or "no address" is stored as null: 0 gives null, 15 gives 15.
QVariant nuloSeZero(qint64 valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

} // namespace

TEstoqueReserva::TEstoqueReserva()
    : FEstoque(std::make_unique<TEstoqueTipo>()), FMotivo(std::make_unique<TEstoqueReservaMotivo>())
{
}

TEstoqueReserva::~TEstoqueReserva() = default;

// Loads the address on first use, only for a positive code; with code 0 it returns null.
TEndereco *TEstoqueReserva::Endereco()
{
    if (!FEndereco && FCodigoEndereco > 0)
        FEndereco = TEndereco::PegarEndereco(FCodigoEndereco);
    return FEndereco.get();
}

void TEstoqueReserva::setEndereco(std::unique_ptr<TEndereco> v)
{
    FEndereco = std::move(v);
    // The code follows the object, and a null object sets it to 0.
    FCodigoEndereco = FEndereco ? FEndereco->Codigo() : 0;
}

void TEstoqueReserva::setCodigoEndereco(int v)
{
    // A held address of another code would be read instead of the new one.
    if (FEndereco && FEndereco->Codigo() != v)
        FEndereco.reset();
    FCodigoEndereco = v;
}

TLote *TEstoqueReserva::Lote()
{
    if (!FLote && FCodigoLote > 0)
        FLote = TLote::PegarLote(FCodigoLote);
    return FLote.get();
}

void TEstoqueReserva::setLote(std::unique_ptr<TLote> v)
{
    FLote = std::move(v);
    FCodigoLote = FLote ? FLote->Codigo() : 0;
}

void TEstoqueReserva::setCodigoLote(int v)
{
    if (FLote && FLote->Codigo() != v)
        FLote.reset();
    FCodigoLote = v;
}

void TEstoqueReserva::setUsuario(std::unique_ptr<TUsuario> v)
{
    FUsuario = std::move(v);
    // A null user keeps the current user code.
    if (FUsuario)
        FCodigoUsuario = FUsuario->Codigo();
}

void TEstoqueReserva::BloquearLote(int pCdLote)
{
    dmEstoqueReserva().qryBloquearLote.param(QStringLiteral("pCdLote"), pCdLote).executar();
}

// When pLoteTravado is true the caller has already locked the lot in this transaction, so the lock
// is skipped.
void TEstoqueReserva::InserirReservaLote(int pCdUsuario, int pCdEstoqueTipo, int pCdEndereco, int pCdLote,
                                         int pQtReservada, int pCdReservaMotivo, qint64 pCdRegistro, bool pLoteTravado)
{
    try {
        EmTransacaoParticipante([&] {
            auto &d = dmEstoqueReserva();
            // The lot's row serialises its reservation writers, with or
            // without address: a check of what is free made before in the
            // same transaction stays true until commit.
            if (!pLoteTravado)
                BloquearLote(pCdLote);
            // On PostgreSQL a single statement adds or inserts, taking both the raw values and
            // their null-if-zero forms.
            if (SessaoAtual().motor() == TMotor::PostgreSQL) {
                d.qryAdicionarOuInserirPg.param(QStringLiteral("pQtReservada"), pQtReservada)
                    .param(QStringLiteral("pCdEstoqueTipo"), pCdEstoqueTipo)
                    .param(QStringLiteral("pCdEndereco"), pCdEndereco)
                    .param(QStringLiteral("pCdLote"), pCdLote)
                    .param(QStringLiteral("pCdReservaMotivo"), pCdReservaMotivo)
                    .param(QStringLiteral("pCdRegistro"), pCdRegistro)
                    .param(QStringLiteral("pCdUsuarioNulo"), nuloSeZero(pCdUsuario))
                    .param(QStringLiteral("pCdEnderecoNulo"), nuloSeZero(pCdEndereco))
                    .executar();
                return;
            }
            if (pCdEndereco != 0) {
                // Add to the existing row; the lock makes "none yet, insert"
                // safe against a second terminal doing the same.
                d.qryAdicionar.param(QStringLiteral("pQtReservada"), pQtReservada)
                    .param(QStringLiteral("pCdEstoqueTipo"), pCdEstoqueTipo)
                    .param(QStringLiteral("pCdEndereco"), pCdEndereco)
                    .param(QStringLiteral("pCdLote"), pCdLote)
                    .param(QStringLiteral("pCdReservaMotivo"), pCdReservaMotivo)
                    .param(QStringLiteral("pCdRegistro"), pCdRegistro);
                // When the add changes at least one row, no new row is inserted.
                if (d.qryAdicionar.executar() > 0)
                    return;
            }
            // Without address a reservation never matches another one.
            d.qryInserir.param(QStringLiteral("pCdUsuario"), nuloSeZero(pCdUsuario))
                .param(QStringLiteral("pCdEstoqueTipo"), pCdEstoqueTipo)
                .param(QStringLiteral("pCdEndereco"), nuloSeZero(pCdEndereco))
                .param(QStringLiteral("pCdLote"), pCdLote)
                .param(QStringLiteral("pQtReservada"), pQtReservada)
                .param(QStringLiteral("pCdReservaMotivo"), pCdReservaMotivo)
                .param(QStringLiteral("pCdRegistro"), pCdRegistro);
            d.qryInserir.executar();
        });
    } catch (const EColetor &) {
        // Any EColetor raised inside is replaced by this generic message, and the original text is
        // not kept.
        throw EColetor(QStringLiteral("Ocorreu um erro ao reserva o Lote"));
    }
}

// Consumes the lot's reservations at the origin address in ascending code order. For example, with
// reservations (5, qty 3) and (8, qty 4) and pQtdLote 5, row 5 is deleted and leaves 2, then row 8
// is passed to qryDiminuir with 2.
void TEstoqueReserva::MoveByPicking(int pCdLote, int pQtdLote, int pCdEnderecoOrigem)
{
    EmTransacaoParticipante([&] {
        auto &d = dmEstoqueReserva();
        d.QryMoveByPicking.param(QStringLiteral("pCdLote"), pCdLote).param(QStringLiteral("pCdEndereco"), pCdEnderecoOrigem);
        const TDataPacket p = d.QryMoveByPicking.abrir();
        QList<std::pair<qint64, qint64>> reservas; // code, quantity
        for (int i = 0; i < p.quantidade(); ++i)
            reservas.append({p.inteiro(i, u"cdReserva"), p.inteiro(i, u"qtReservada")});
        // Pairs sort by reservation code first, so the oldest codes are consumed first.
        std::sort(reservas.begin(), reservas.end());

        // Never below zero: a row that the quantity covers is deleted.
        qint64 resta = pQtdLote;
        for (const auto &[codigo, reservada] : reservas) {
            if (resta <= 0)
                break;
            if (reservada <= resta) {
                d.qryExcluir.param(QStringLiteral("pCdReserva"), codigo).executar();
            } else {
                d.qryDiminuir.param(QStringLiteral("pCdReserva"), codigo).param(QStringLiteral("pQtReservada"), resta);
                d.qryDiminuir.executar();
            }
            // After a partially covered row, resta goes negative, and the next pass stops.
            resta -= reservada;
        }
    });
}

void TEstoqueReserva::ExcluirVolume(qint64 pCodigoVolume)
{
    auto &q = dmEstoqueReserva().qryExcluirVolume;
    q.param(QStringLiteral("pCdRegistro"), pCodigoVolume);
    q.executar();
}

namespace {
// The volume's reservations deleted, then the lines' ones inserted.
void substituirReservasVolume(TComando &inserir, qint64 pCodigoVolume)
{
    // The delete runs before the insert, so the rows just inserted are not removed.
    EmTransacaoParticipante([&] {
        TEstoqueReserva::ExcluirVolume(pCodigoVolume);
        inserir.param(QStringLiteral("pCdVolume"), pCodigoVolume).executar();
    });
}
} // namespace

void TEstoqueReserva::InserirVolume(qint64 pCodigoVolume)
{
    try {
        substituirReservasVolume(dmEstoqueReserva().qryInserirVolume, pCodigoVolume);
    } catch (const EColetor &e) {
        // Keeps the original message and appends the volume code.
        throw EColetor(e.mensagem() + QStringLiteral(" Volume: ") + QString::number(pCodigoVolume));
    }
}

void TEstoqueReserva::InserirVolumeConferido(qint64 pCodigoVolume)
{
    // Unlike InserirVolume, errors propagate unchanged.
    substituirReservasVolume(dmEstoqueReserva().qryInserirVolumeConferido, pCodigoVolume);
}

void TEstoqueReserva::MoverVolumeParaExpedicao(qint64 pCodigoVolume)
{
    try {
        substituirReservasVolume(dmEstoqueReserva().qryMoverVolumeParaExpedicao, pCodigoVolume);
    } catch (const EColetor &) {
        // Calls pausar(1000) and then rethrows the same exception.
        TransacaoDetalhe::pausar(1000);
        throw;
    }
}
