#pragma once

#include "comando.h"
#include "estoque.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TdmMovimentacao : public TdmBase
{
public:
    explicit TdmMovimentacao(TdmPrincipal &sessao);

    TComando qryCodigoAreaEspera;
    TComando qryReservadoEndereco;
    TComando qryReservadoEspera;
    // The movement screen's two addresses at once: name and its type's mask.
    TComando qryEnderecos;
    // The code of "99999999", read once per connection (0 when missing).
    int CodigoAreaEspera();
    // The quantity left at a place (lugar: an SQL expression of its TLugar
    // code), for the lot and the address (both SQL expressions).
    static QString sqlQuantidadeLugar(const QString &lugar, const QString &lote, const QString &endereco);

    // Several movements at once (TMovimentacao::Salvar of a list). Every
    // statement below but the reservations' starts with the same list m,
    // one row per movement: what it takes from where, what it adds where,
    // where its remaining quantities are read, and its record; k sums m per
    // stock row. Made by criarComandosVarias (movimentacaovarias.cpp).
    //
    // The stock writes, one statement per table and direction, in the
    // order of place (each returns the rows it wrote: cdLote, cdMotivo).
    std::vector<std::unique_ptr<TComandoLote>> qryEscreverVarias;
    // PostgreSQL only: all of them in one statement (a data-modifying
    // WITH), the rows tagged by passo, the index above plus one.
    std::unique_ptr<TComandoLote> qryEscreverVariasPg;
    // Rows left at 0 by the writes go, one statement per table.
    std::vector<std::unique_ptr<TComandoLote>> qryLimparVarias;
    // The records, with the quantities left read after every write (less
    // what later movements of the list changed at the same place).
    std::unique_ptr<TComandoLote> qryGravarVarias;
    // PostgreSQL only: the deletes of zero rows and the records together.
    std::unique_ptr<TComandoLote> qryLimparEGravarVariasPg;
    // Kind-7 reservations of (lot, origin) pairs, locked and read.
    std::unique_ptr<TComandoLote> qryReservasVarias;
    // Reservations used up (new quantity 0: deleted) or left smaller; on
    // PostgreSQL both in one statement.
    std::unique_ptr<TComandoLote> qryExcluirReservasVarias;
    std::unique_ptr<TComandoLote> qryDiminuirReservasVarias;
    std::unique_ptr<TComandoLote> qryLiberarReservasVariasPg;

private:
    void criarComandosVarias();
    int m_codigoAreaEspera = 0;
};

// Start of the message of a guarded removal that found too little.
inline const QString MsgEstoqueInsuficiente = QStringLiteral("Estoque insuficiente");

class TMovimentacaoTipo
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    static constexpr int Entrada = 1;
    static constexpr int Transferencia = 2;
    static constexpr int Saida = 3;

private:
    int FCodigo = 0;
    QString FNome;
};

// One change of stock and its record in tbMovimentacao, applied together.
class TMovimentacao
{
public:
    TMovimentacao();
    ~TMovimentacao();

    qint64 Codigo() const { return FCodigo; }
    void setCodigo(qint64 v) { FCodigo = v; }
    int CodigoMotivo() const { return FCodigoMotivo; }
    void setCodigoMotivo(int v) { FCodigoMotivo = v; }
    int CodigoUsuario() const { return FCodigoUsuario; }
    void setCodigoUsuario(int v) { FCodigoUsuario = v; }
    int CodigoLote() const { return FCodigoLote; }
    void setCodigoLote(int v) { FCodigoLote = v; }
    int CodigoEnderecoOrigem() const { return FCodigoEnderecoOrigem; }
    void setCodigoEnderecoOrigem(int v) { FCodigoEnderecoOrigem = v; }
    int CodigoEnderecoDestino() const { return FCodigoEnderecoDestino; }
    void setCodigoEnderecoDestino(int v) { FCodigoEnderecoDestino = v; }
    const QDateTime &DataHora() const { return FDataHora; }
    void setDataHora(const QDateTime &v) { FDataHora = v; }
    const QString &Origem() const { return FOrigem; }
    void setOrigem(const QString &v) { FOrigem = v; }
    const QString &Destino() const { return FDestino; }
    void setDestino(const QString &v) { FDestino = v; }
    int QtdMovimentada() const { return FQtdMovimentada; }
    void setQtdMovimentada(int v) { FQtdMovimentada = v; }
    int QtdFinalOrigem() const { return FQtdFinalOrigem; }
    int QtdFinalDestino() const { return FQtdFinalDestino; }
    TMovimentacaoTipo &Tipo() { return *FTipo; }
    bool FlagIntegracao() const { return FFlagIntegracao; }
    void setFlagIntegracao(bool v) { FFlagIntegracao = v; }
    // Stock kind codes (0 none, 1 waiting area, ... 7 reserved for picking).
    TEstoqueTipo &EstoqueOrigem() { return *FEstoqueOrigem; }
    TEstoqueTipo &EstoqueDestino() { return *FEstoqueDestino; }

    // Applies the stock change of the type and records it, inside the
    // caller's transaction or its own. On failure the transaction, the
    // caller's too, is rolled back and the message raised.
    void Salvar();
    // Saves several movements together, in the list's order: the same stock
    // changes and records as one Salvar each, in a fixed number of
    // statements whatever their number (on PostgreSQL the stock writes are
    // one statement, the records another). A guarded removal that finds
    // too little fails as Salvar does, and nothing of the list stays.
    static void Salvar(const QList<TMovimentacao *> &pMovimentacoes);

    // The place whose quantity a stock kind names, once the waiting area's
    // two names (no address, and the address "99999999") are read as one.
    enum TLugar { lgNenhum = 0, lgEspera = 1, lgCrossDocking = 2, lgSegregado = 3, lgEndereco = 4, lgExpedicao = 5 };
    // One stock write of a movement: sinal -1 takes from the place, +1 adds.
    struct TEscrita
    {
        int lugar;
        int endereco;
        int sinal;
    };

private:
    // Inside the caller's transaction or its own; a failure takes the
    // caller's transaction with it.
    static void EmTransacaoDoMovimento(const std::function<void()> &trabalho);
    std::vector<TEscrita> Escritas(int areaEspera) const;
    // Where the quantities left at the origin and destination are read.
    int LugarLeituraOrigem(int areaEspera) const;
    int LugarLeituraDestino(int areaEspera) const;

    qint64 FCodigo = 0;
    int FCodigoMotivo = 0;
    int FCodigoUsuario = 0;
    int FCodigoLote = 0;
    int FCodigoEnderecoOrigem = 0;
    int FCodigoEnderecoDestino = 0;
    QDateTime FDataHora;
    QString FOrigem;
    QString FDestino;
    int FQtdMovimentada = 0;
    int FQtdFinalOrigem = 0;
    int FQtdFinalDestino = 0;
    std::unique_ptr<TMovimentacaoTipo> FTipo;
    bool FFlagIntegracao = false;
    std::unique_ptr<TEstoqueTipo> FEstoqueOrigem;
    std::unique_ptr<TEstoqueTipo> FEstoqueDestino;
};

// The values of one internal move of the movement screen, recorded as a
// transfer (type 2).
class TMovEstoque
{
public:
    TMovEstoque(qint64 pCdProdOrigem, int pCdEndOrigem, int pCdEndDestino, int pCdLote, int pQtMovimento,
                int pTpMovOrigem, int pTpMovDestino, const QString &pMasc, int pCdUsuario);

    qint64 CdProdOrigem() const { return FCdProdOrigem; }
    int CdEndOrigem() const { return FCdEndOrigem; }
    int CdEndDestino() const { return FCdEndDestino; }
    int CdLote() const { return FCdLote; }
    int QtMovimento() const { return FQtMovimento; }
    int TpMovOrigem() const { return FTpMovOrigem; }
    int TpMovDestino() const { return FTpMovDestino; }
    const QString &Masc() const { return FMasc; }
    int CdUsuario() const { return FCdUsuario; }

    // Fails with "Erro: " followed by the movement's message. Addresses are
    // written with their own type's mask, the waiting area as AreaEspera.
    // Inside its transaction the origin must still hold the quantity net of
    // its reservations; when another terminal took the units first it fails
    // with MsgQuantidadeIndisponivel, as the screen's own check does.
    void Registrar();

    static inline const QString AreaEspera = QStringLiteral("Área de Espera");
    static inline const QString MsgQuantidadeIndisponivel =
        QStringLiteral("Quantidade inválida!\rA quantidade informada é maior do que a quantidade disponível");

private:
    // The address as the movement's text shows it, from its name and its
    // type's mask (empty: the screen's).
    QString TextoEndereco(const QString &pNome, const QString &pMascaraTipo) const;
    qint64 ReservadoNaOrigem() const;

    qint64 FCdProdOrigem;
    int FCdEndOrigem;
    int FCdEndDestino;
    int FCdLote;
    int FQtMovimento;
    int FTpMovOrigem;
    int FTpMovDestino;
    QString FMasc;
    int FCdUsuario;
};
