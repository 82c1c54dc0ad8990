#pragma once

#include "comando.h"
#include "datapacket.h"
#include "estoque.h"

#include <QString>

#include <memory>

// How a conference quantity is applied (pAcao 0 and 1).
enum TTipoAcao { taSomar = 0, taSubstituir = 1 };
// Which conference list a per-operator listing reads.
enum TTipoLista { tlEntrada, tlSegregados, tlDevolvidos };

// A code and its name, as the small receiving tables hold them.
class TCodigoNome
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

// tbEntradaStatus: 1 open (the only status the collector works on), 2 conferred.
class TEntradaStatus : public TCodigoNome
{
public:
    static constexpr int Aberta = 1;
    static constexpr int Conferida = 2;
};

// tbEntradaTipoConferencia: 1 by lot, 2 by product, 3 none on the collector.
class TEntradaTipoConferencia : public TCodigoNome
{
public:
    static constexpr int PorLote = 1;
    static constexpr int PorProduto = 2;
    static constexpr int SemConferencia = 3;
};

// tbImpressaoStatus: finishing a receiving sets 1.
class TImpressaoStatus : public TCodigoNome
{
public:
    static constexpr int AguardandoImpressao = 1;
};

class TdmEntradaTipo : public TdmBase
{
public:
    using TdmBase::TdmBase;

    static QList<TCampoDef> campos();
    static QString selecao();

    TComando qryListar{this, selecao() + QStringLiteral(" order by t.cdEntradaTipo"), campos()};
    TComando qryPegar{this, selecao() + QStringLiteral(" where t.cdEntradaTipo = :pCdEntradaTipo"), campos()};
};

// A kind of receiving: where its goods go (stock kind) and how it is conferred.
class TEntradaTipo
{
public:
    TEntradaTipo();
    ~TEntradaTipo();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    TEstoqueTipo &Estoque() { return *FEstoque; }
    const TEstoqueTipo &Estoque() const { return *FEstoque; }
    TEntradaTipoConferencia &TipoConferencia() { return *FTipoConferencia; }
    const TEntradaTipoConferencia &TipoConferencia() const { return *FTipoConferencia; }

    // cdEntradaTipo, nmEntradaTipo, cdEntradaTipoConferencia,
    // nmEntradaTipoConferencia, cdEstoqueTipo, nmEstoqueTipo by code.
    static TDataPacket ListarTipos();
    // Fails with "Tipo de Entrada não encontrado!".
    static std::unique_ptr<TEntradaTipo> PegarTipo(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
    std::unique_ptr<TEstoqueTipo> FEstoque;
    std::unique_ptr<TEntradaTipoConferencia> FTipoConferencia;
};

class TdmFornecedor : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select cdFornecedor, nmFornecedor, ValidadeMinima from tbFornecedor where cdFornecedor = :pCdFornecedor"),
        {{QStringLiteral("cdFornecedor"), TTipoCampo::Inteiro},
         {QStringLiteral("nmFornecedor"), TTipoCampo::Texto, 255},
         {QStringLiteral("ValidadeMinima"), TTipoCampo::Inteiro}}};
};

// A supplier; ValidadeMinima is its minimum shelf life in days.
class TFornecedor : public TCodigoNome
{
public:
    int ValidadeMinima() const { return FValidadeMinima; }
    void setValidadeMinima(int v) { FValidadeMinima = v; }

    // Fails with "Fornecedor não encontrado!".
    static std::unique_ptr<TFornecedor> PegarFornecedor(int pCodigo);

private:
    int FValidadeMinima = 0;
};

class TdmDevolucaoMotivo : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPesquisar{this, QStringLiteral(
        "select cdDevolucaoMotivo, nmDevolucaoMotivo from tbDevolucaoMotivo "
        "where CAST(cdDevolucaoMotivo AS TEXT) like :pCdDevolucaoMotivo "
        "and nmDevolucaoMotivo {LIKE} :pNmDevolucaoMotivo order by nmDevolucaoMotivo, cdDevolucaoMotivo"),
        {{QStringLiteral("cdDevolucaoMotivo"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmDevolucaoMotivo"), TTipoCampo::Texto, 255, QStringLiteral("Motivo")}}};
};

// Why goods of a receiving were refused and returned.
class TDevolucaoMotivo : public TCodigoNome
{
public:
    // Code like pCodigo and name like pNome (blank: everything), by name.
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome);
};
