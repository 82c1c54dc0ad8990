#pragma once

#include "comando.h"

#include <QString>

#include <memory>

class TdmCliente : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select cdCliente, nmCliente, COALESCE(cdRota, 0) as cdRota from tbCliente where cdCliente = :pCdCliente"),
        {{QStringLiteral("cdCliente"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCliente"), TTipoCampo::Texto, 255},
         {QStringLiteral("cdRota"), TTipoCampo::Inteiro}}};
};

class TdmRota : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select r.cdRota, r.nmRota, r.cdRotaStatus, s.nmRotaStatus, COALESCE(r.cdCaixaTipo, 0) as cdCaixaTipo, "
        "COALESCE(r.cdMotorista, 0) as cdMotorista, COALESCE(r.cdCaminhao, 0) as cdCaminhao "
        "from tbRota r inner join tbRotaStatus s on s.cdRotaStatus = r.cdRotaStatus "
        "where r.cdRota = :pCdRota"),
        {{QStringLiteral("cdRota"), TTipoCampo::Inteiro},
         {QStringLiteral("nmRota"), TTipoCampo::Texto, 100},
         {QStringLiteral("cdRotaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmRotaStatus"), TTipoCampo::Texto, 50},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdMotorista"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCaminhao"), TTipoCampo::Inteiro}}};
};

class TRotaStatus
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

// A delivery route: the clients a truck visits, in their route order.
class TRota
{
public:
    TRota();
    ~TRota();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    TRotaStatus &Status() { return *FStatus; }
    int CodigoTipoCaixa() const { return FCodigoTipoCaixa; }
    int CodigoMotorista() const { return FCodigoMotorista; }
    int CodigoCaminhao() const { return FCodigoCaminhao; }

    // Fails with "Código da Rota não encontrado!".
    static std::unique_ptr<TRota> PegarRota(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
    std::unique_ptr<TRotaStatus> FStatus;
    int FCodigoTipoCaixa = 0;
    int FCodigoMotorista = 0;
    int FCodigoCaminhao = 0;
};

// The client of an outbound order.
class TCliente
{
public:
    static constexpr const char *NomeOculto = "DADOS DO CLIENTE OCULTOS";

    TCliente();
    ~TCliente();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    int CodigoRota() const { return FCodigoRota; }
    void setCodigoRota(int v);
    // Loaded on first read (code 0 or more).
    TRota *Rota();
    void setRota(std::unique_ptr<TRota> v);

    // The client of the absolute code; a negative code (client data hidden)
    // yields code 0 and the name "DADOS DO CLIENTE OCULTOS", with the route
    // read in both cases. Fails with "Código do Cliente não encontrado!".
    static std::unique_ptr<TCliente> PegarCliente(int pCodigo);

private:
    int FCodigo = 0;
    QString FNome;
    int FCodigoRota = 0;
    std::unique_ptr<TRota> FRota;
};
