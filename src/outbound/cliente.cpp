/*
 * Reads clients and delivery routes from the database by code. A TCliente keeps only a route code
 * until Rota() is first called, then loads the route through TRota::PegarRota and caches it.
 * setCodigoRota drops a cached route whose code differs, and setRota keeps the code and the object
 * in step. Both lookups throw EColetor when no row is found.
 */
#include "cliente.h"

#include "dmprincipal.h"
#include "erros.h"

#include <cstdlib>

// FStatus is created up front, so Status() can always dereference it, even on a route that was
// never read.
TRota::TRota() : FStatus(std::make_unique<TRotaStatus>()) {}
TRota::~TRota() = default;

std::unique_ptr<TRota> TRota::PegarRota(int pCodigo)
{
    auto &q = Modulo<TdmRota>().qryPegar;
    q.param(QStringLiteral("pCdRota"), pCodigo);
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código da Rota não encontrado!"));
    auto r = std::make_unique<TRota>();
    r->FCodigo = static_cast<int>(p.inteiro(0, u"cdRota"));
    r->FNome = p.texto(0, u"nmRota");
    r->FStatus->setCodigo(static_cast<int>(p.inteiro(0, u"cdRotaStatus")));
    r->FStatus->setNome(p.texto(0, u"nmRotaStatus"));
    r->FCodigoTipoCaixa = static_cast<int>(p.inteiro(0, u"cdCaixaTipo"));
    r->FCodigoMotorista = static_cast<int>(p.inteiro(0, u"cdMotorista"));
    r->FCodigoCaminhao = static_cast<int>(p.inteiro(0, u"cdCaminhao"));
    return r;
}

TCliente::TCliente() = default;
TCliente::~TCliente() = default;

void TCliente::setCodigoRota(int v)
{
    // A cached route with a different code is dropped so the next Rota() loads the new one;
    // setting the same code keeps the cached object.
    if (FRota && FRota->Codigo() != v)
        FRota.reset();
    FCodigoRota = v;
}

TRota *TCliente::Rota()
{
    // Code 0 (the query turns a null route into 0) or a negative code returns nullptr without
    // querying.
    if (!FRota && FCodigoRota > 0)
        FRota = TRota::PegarRota(FCodigoRota);
    return FRota.get();
}

void TCliente::setRota(std::unique_ptr<TRota> v)
{
    FRota = std::move(v);
    // Passing nullptr also clears the route code to 0, so Rota() will not reload it.
    FCodigoRota = FRota ? FRota->Codigo() : 0;
}

std::unique_ptr<TCliente> TCliente::PegarCliente(int pCodigo)
{
    auto &q = Modulo<TdmCliente>().qryPegar;
    // The lookup uses the absolute value, so -12 reads client 12; the sign only decides below
    // whether the client's identity is kept.
    q.param(QStringLiteral("pCdCliente"), std::abs(pCodigo));
    const TDataPacket p = q.abrir();
    if (p.vazio())
        throw EColetor(QStringLiteral("Código do Cliente não encontrado!"));
    auto c = std::make_unique<TCliente>();
    // A negative code hides the client: code 0 and the fixed name replace the row's values, while
    // the route code below is still taken from the row.
    if (pCodigo < 0) {
        c->FCodigo = 0;
        c->FNome = QString::fromUtf8(NomeOculto);
    } else {
        c->FCodigo = static_cast<int>(p.inteiro(0, u"cdCliente"));
        c->FNome = p.texto(0, u"nmCliente");
    }
    c->FCodigoRota = static_cast<int>(p.inteiro(0, u"cdRota"));
    return c;
}
