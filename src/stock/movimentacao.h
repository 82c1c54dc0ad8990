#pragma once

#include "comando.h"
#include "estoque.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TdmMovimentacao : public TdmBase
{
public:
    explicit TdmMovimentacao(TdmPrincipal &sessao);

    // Removal from a place that must hold the quantity: refused (no row
    // touched) when it does not.
    TComando qryRetirarEspera;
    TComando qryRetirarCrossDocking;
    TComando qryRetirarExpedicao;
    TComando qryRetirarSegregado;
    // A zero quantity is not kept.
    TComando qryLimparEspera;
    TComando qryLimparCrossDocking;
    TComando qryLimparExpedicao;
    TComando qryLimparSegregado;
    TComando qryCodigoAreaEspera;
    TComando qryReservadoEndereco;
    TComando qryReservadoEspera;
    // The code of "99999999", read once per connection (0 when missing).
    int CodigoAreaEspera();
    // Inserts the movement with the quantities left at both ends, read in
    // the same statement after the change.
    TComando qrySalvar;

private:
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

private:
    void AplicarEstoque(int areaEspera);
    void Retirar(TComando &retirar, TComando &limpar, const QString &lugar);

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
    QString TextoEndereco(int pCdEndereco) const;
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
