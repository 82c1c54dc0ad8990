#include "movimentacao.h"

#include "dmprincipal.h"
#include "erros.h"
#include "estoque.h"
#include "estoquereserva.h"
#include "mascara.h"
#include "transacao.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using enum TMovimentacao::TLugar;

// Where the quantity left at a place of a stock kind is read.
int lugarLeitura(int tipo, int endereco, int areaEspera)
{
    switch (tipo) {
    case 1:
        return lgEspera;
    case 2:
        return lgCrossDocking;
    case 3:
        return lgSegregado;
    case 4:
    case 7:
        if (tipo == 7 && endereco == 0)
            return lgEspera;
        return endereco == areaEspera && areaEspera != 0 ? lgEspera : lgEndereco;
    case 5:
        return lgExpedicao;
    default:
        return lgNenhum;
    }
}

} // namespace

TdmMovimentacao::TdmMovimentacao(TdmPrincipal &sessao)
    : TdmBase(sessao),
      qryCodigoAreaEspera(this, QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = '99999999'")),
      // What the movement screen counts as reserved at a place: kinds 1, 4
      // and 7 at the address; at the waiting area also those without one.
      qryReservadoEndereco(this, QStringLiteral(
          "select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva "
          "where cdLote = :pCdLote and cdEndereco = :pCdEndereco and cdEstoqueTipo in (1, 4, 7)")),
      qryReservadoEspera(this, QStringLiteral(
          "select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva where cdLote = :pCdLote "
          "and ((cdEndereco is null and cdEstoqueTipo in (1, 7)) "
          "or cdEndereco in (select w.cdEndereco from tbEndereco w where w.nmEndereco = '99999999'))")),
      qryEnderecos(this, QStringLiteral(
          "select e.cdEndereco, e.nmEndereco, COALESCE(("
          "select tp.Mascara from tbEndereco m inner join tbEnderecoTipo tp on tp.cdEnderecoTipo = m.cdEnderecoTipo "
          "where m.nmEndereco = SUBSTR(e.nmEndereco, 1, 15)), '') as Mascara "
          "from tbEndereco e where e.cdEndereco in (:pCdOrigem, :pCdDestino)"),
          {{QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
           {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20},
           {QStringLiteral("Mascara"), TTipoCampo::Texto, 50}})
{
    criarComandosVarias();
}

QString TdmMovimentacao::sqlQuantidadeLugar(const QString &lugar, const QString &lote, const QString &endereco)
{
    // The quantity left at a place, by its TLugar code.
    return QStringLiteral(
               "COALESCE(CASE %1 "
               "WHEN 1 THEN (SELECT e.qtLote FROM tbEstoqueEspera e WHERE e.cdLote = %2) "
               "WHEN 2 THEN (SELECT c.qtLote FROM tbEstoqueCrossDocking c WHERE c.cdLote = %2) "
               "WHEN 3 THEN (SELECT SUM(s.qtLote) FROM tbEstoqueSegregado s WHERE s.cdLote = %2) "
               "WHEN 4 THEN (SELECT p.qtLote FROM tbEstoqueProducao p WHERE p.cdLote = %2 AND p.cdEndereco = %3) "
               "WHEN 5 THEN (SELECT x.qtLote FROM tbEstoqueExpedicao x WHERE x.cdLote = %2) END, 0)")
        .arg(lugar, lote, endereco);
}

int TdmMovimentacao::CodigoAreaEspera()
{
    // Kept once found: an address code never changes.
    if (m_codigoAreaEspera <= 0)
        m_codigoAreaEspera = static_cast<int>(qryCodigoAreaEspera.escalar(0).toLongLong());
    return m_codigoAreaEspera;
}

TMovimentacao::TMovimentacao()
    : FTipo(std::make_unique<TMovimentacaoTipo>()),
      FEstoqueOrigem(std::make_unique<TEstoqueTipo>()),
      FEstoqueDestino(std::make_unique<TEstoqueTipo>())
{
}

TMovimentacao::~TMovimentacao() = default;

std::vector<TMovimentacao::TEscrita> TMovimentacao::Escritas(int areaEspera) const
{
    const int origem = FEstoqueOrigem->Codigo();
    const int destino = FEstoqueDestino->Codigo();
    std::vector<TEscrita> escritas;
    // "99999999" stands for the waiting area wherever an address is given.
    auto lugarDoEndereco = [areaEspera](int endereco) {
        return endereco == areaEspera && areaEspera != 0 ? int(lgEspera) : int(lgEndereco);
    };
    auto retirar = [&](int lugar, int endereco) { escritas.push_back({lugar, endereco, -1}); };
    auto acrescentar = [&](int lugar, int endereco) { escritas.push_back({lugar, endereco, 1}); };
    auto semEndereco = [](int tipo) {
        switch (tipo) {
        case 1:
            return int(lgEspera);
        case 2:
            return int(lgCrossDocking);
        case 5:
            return int(lgExpedicao);
        default:
            return int(lgNenhum);
        }
    };

    switch (FTipo->Codigo()) {
    case TMovimentacaoTipo::Entrada:
        if (origem == 3)
            retirar(lgSegregado, 0);
        if (destino == 1 || destino == 2)
            acrescentar(semEndereco(destino), 0);
        else if (destino == 6)
            acrescentar(lugarDoEndereco(FCodigoEnderecoDestino), FCodigoEnderecoDestino);
        break;
    case TMovimentacaoTipo::Transferencia:
        if (origem == 1 || origem == 2 || origem == 5)
            retirar(semEndereco(origem), 0);
        else if (origem == 7)
            retirar(FCodigoEnderecoOrigem == 0 ? int(lgEspera) : lugarDoEndereco(FCodigoEnderecoOrigem),
                    FCodigoEnderecoOrigem);
        else if (origem == 4)
            retirar(lugarDoEndereco(FCodigoEnderecoOrigem), FCodigoEnderecoOrigem);
        if (destino == 1 || destino == 2 || destino == 5)
            acrescentar(semEndereco(destino), 0);
        else if (destino == 4)
            acrescentar(lugarDoEndereco(FCodigoEnderecoDestino), FCodigoEnderecoDestino);
        break;
    case TMovimentacaoTipo::Saida:
        if (origem == 1 || origem == 2 || origem == 5)
            retirar(semEndereco(origem), 0);
        else if (origem == 6)
            retirar(lugarDoEndereco(FCodigoEnderecoDestino), FCodigoEnderecoDestino);
        if (destino == 3)
            acrescentar(lgSegregado, 0);
        break;
    default:
        break;
    }
    // The rows are always touched in one order (by place), so two terminals
    // moving the same lot in opposite directions wait for each other
    // instead of deadlocking.
    std::stable_sort(escritas.begin(), escritas.end(), [](const TEscrita &a, const TEscrita &b) {
        return std::pair(a.lugar, a.endereco) < std::pair(b.lugar, b.endereco);
    });
    return escritas;
}

int TMovimentacao::LugarLeituraOrigem(int areaEspera) const
{
    return lugarLeitura(FEstoqueOrigem->Codigo(), FCodigoEnderecoOrigem, areaEspera);
}

int TMovimentacao::LugarLeituraDestino(int areaEspera) const
{
    const int destino = FEstoqueDestino->Codigo();
    return destino == 7 ? int(lgNenhum) : lugarLeitura(destino, FCodigoEnderecoDestino, areaEspera);
}

void TMovimentacao::Salvar()
{
    // One movement is a list of one: the same booking, the same statements.
    Salvar(QList<TMovimentacao *>{this});
}

void TMovimentacao::EmTransacaoDoMovimento(const std::function<void()> &trabalho)
{
    try {
        // On its own it may run again after a deadlock; inside the caller's
        // transaction that is the caller's decision.
        if (dmPrincipal && dmPrincipal->emTransacao())
            EmTransacaoParticipante(trabalho);
        else
            EmTransacaoPropria(trabalho);
    } catch (const EColetor &e) {
        // The caller's transaction goes too: the stock changes and their
        // records stand or fall together.
        if (dmPrincipal && dmPrincipal->emTransacao())
            dmPrincipal->desfazerTransacao(e.mensagem());
        throw;
    }
}

TMovEstoque::TMovEstoque(qint64 pCdProdOrigem, int pCdEndOrigem, int pCdEndDestino, int pCdLote, int pQtMovimento,
                         int pTpMovOrigem, int pTpMovDestino, const QString &pMasc, int pCdUsuario)
    : FCdProdOrigem(pCdProdOrigem), FCdEndOrigem(pCdEndOrigem), FCdEndDestino(pCdEndDestino), FCdLote(pCdLote),
      FQtMovimento(pQtMovimento), FTpMovOrigem(pTpMovOrigem), FTpMovDestino(pTpMovDestino), FMasc(pMasc),
      FCdUsuario(pCdUsuario)
{
}

QString TMovEstoque::TextoEndereco(const QString &pNome, const QString &pMascaraTipo) const
{
    if (pNome == TEstoqueEspera::NomeEndereco)
        return AreaEspera;
    // Each address with its own type's mask: a pallet never reads as a
    // picking address. The screen's mask is for a type without one.
    const QString formatado = ApplyMask(pNome, pMascaraTipo);
    return formatado == pNome && !FMasc.isEmpty() ? ApplyMask(pNome, FMasc) : formatado;
}

void TMovEstoque::Registrar()
{
    try {
        TMovimentacao mov;
        mov.setCodigo(0);
        mov.Tipo().setCodigo(TMovimentacaoTipo::Transferencia);
        mov.setCodigoUsuario(FCdUsuario);
        mov.setCodigoLote(FCdLote);
        mov.EstoqueOrigem().setCodigo(FTpMovOrigem);
        mov.setCodigoEnderecoOrigem(FCdEndOrigem);
        // Both addresses' names and masks in one read.
        const bool textoOrigem = FTpMovOrigem == 4;
        const bool textoDestino = FTpMovDestino != 1;
        std::map<int, std::pair<QString, QString>> enderecos;
        if (textoOrigem || textoDestino) {
            auto &q = Modulo<TdmMovimentacao>().qryEnderecos;
            q.param(QStringLiteral("pCdOrigem"), textoOrigem ? FCdEndOrigem : FCdEndDestino)
                .param(QStringLiteral("pCdDestino"), textoDestino ? FCdEndDestino : FCdEndOrigem);
            const TDataPacket p = q.abrir();
            for (int i = 0; i < p.quantidade(); ++i)
                enderecos[static_cast<int>(p.inteiro(i, u"cdEndereco"))] = {p.texto(i, u"nmEndereco"), p.texto(i, u"Mascara")};
        }
        auto texto = [&](int codigo) {
            const auto it = enderecos.find(codigo);
            if (it == enderecos.end())
                throw EColetor(QStringLiteral("Endereço não encontrado!"));
            return TextoEndereco(it->second.first, it->second.second);
        };
        switch (FTpMovOrigem) {
        case 1:
            mov.setOrigem(AreaEspera);
            break;
        case 2:
            mov.setOrigem(QStringLiteral("Cross Docking"));
            break;
        case 4: {
            const QString origem = texto(FCdEndOrigem);
            mov.setOrigem(origem == AreaEspera ? origem : QStringLiteral("Endereço nº: ") + origem);
            break;
        }
        default:
            break;
        }
        mov.EstoqueDestino().setCodigo(FTpMovDestino);
        mov.setCodigoEnderecoDestino(FCdEndDestino);
        mov.setDestino(FTpMovDestino == 1 ? AreaEspera : texto(FCdEndDestino));
        mov.setQtdMovimentada(FQtMovimento);
        EmTransacaoPropria([&] {
            // The lot first, as reservation writers take it: one of them
            // in flight finishes before this move reads its reservations.
            TEstoqueReserva::BloquearLote(FCdLote);
            // The list form: on PostgreSQL fewer statements, the same rows.
            TMovimentacao::Salvar(QList<TMovimentacao *>{&mov});
            // The removal above holds the origin's row: what is left there
            // now is what every other terminal left, less its reservations.
            const qint64 livre = qint64(mov.QtdFinalOrigem()) - ReservadoNaOrigem();
            if (livre < 0)
                throw EColetor(MsgQuantidadeIndisponivel, true);
        });
    } catch (const EColetor &e) {
        if (e.exato())
            throw;
        // Another terminal took the units first from a guarded place.
        if (e.mensagem().startsWith(MsgEstoqueInsuficiente))
            throw EColetor(MsgQuantidadeIndisponivel, true);
        throw EColetor(QStringLiteral("Erro: ") + e.mensagem());
    }
}

qint64 TMovEstoque::ReservadoNaOrigem() const
{
    auto &d = Modulo<TdmMovimentacao>();
    TComando &q = FTpMovOrigem == TEstoqueTipo::Espera ? d.qryReservadoEspera : d.qryReservadoEndereco;
    q.param(QStringLiteral("pCdLote"), FCdLote);
    if (FTpMovOrigem != TEstoqueTipo::Espera)
        q.param(QStringLiteral("pCdEndereco"), FCdEndOrigem);
    return q.escalar(0).toLongLong();
}
