#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

#include <memory>

class TdmProdutoControle : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryListarControles{this, QStringLiteral(
        "select cdProdutoControle, nmProdutoControle from tbProdutoControle order by cdProdutoControle"),
        {{QStringLiteral("cdProdutoControle"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmProdutoControle"), TTipoCampo::Texto, 255, QStringLiteral("Controle")}}};
};

// Lot control class: 1 by lot name, 2 by expiry date, 3 none. Held by
// products and by address sectors.
class TProdutoControle
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    // cdProdutoControle, nmProdutoControle of every class.
    static TDataPacket ListarControles();

private:
    int FCodigo = 0;
    QString FNome;
};

class TdmEndereco : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // An address by code or by name, in two forms the caller chooses (the
    // code wins over the name): each one key lookup.
    TComando qryPegarEnderecoCodigo{this, colunasEndereco() + QStringLiteral("where e.cdEndereco = :pCdEndereco"),
        camposEndereco()};
    TComando qryPegarEnderecoPorNome{this, colunasEndereco() + QStringLiteral("where e.nmEndereco = :pNmEndereco"),
        camposEndereco()};

    TComando qryPegarEnderecoNome{this, colunasEndereco() + QStringLiteral(
        "where e.nmEndereco {LIKE} :pNmEndereco "
        "order by e.nmEndereco"),
        camposEndereco()};

    TComando qryPesquisar{this, QStringLiteral(
        "select cdEndereco, nmEndereco, cdEnderecoRua, nmEnderecoRua, cdEnderecoSetor, nmEnderecoSetor, "
        "cdProdutoControle, nmProdutoControle, cdEnderecoTipo, nmEnderecoTipo "
        "from vEndereco "
        "where cdEndereco = :pCdEndereco or nmEndereco like :pNmEndereco "
        "or nmEnderecoSetor like :pNmEnderecoSetor "
        "or (:pCdEnderecoSetor <> 0 and cdEnderecoSetor = :pCdEnderecoSetor) "
        "order by nmEndereco"),
        {{QStringLiteral("cdEndereco"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Endereço")},
         {QStringLiteral("cdEnderecoRua"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEnderecoRua"), TTipoCampo::Texto, 50, QStringLiteral("Rua")},
         {QStringLiteral("cdEnderecoSetor"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEnderecoSetor"), TTipoCampo::Texto, 255, QStringLiteral("Setor")},
         {QStringLiteral("cdProdutoControle"), TTipoCampo::Inteiro},
         {QStringLiteral("nmProdutoControle"), TTipoCampo::Texto, 255, QStringLiteral("Controle")},
         {QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmEnderecoTipo"), TTipoCampo::Texto, 255, QStringLiteral("Tipo")}}};

    TComando qryGetMascara{this, QStringLiteral(
        "select tp.Mascara from tbEndereco e "
        "inner join tbEnderecoTipo tp on tp.cdEnderecoTipo = e.cdEnderecoTipo "
        "where e.nmEndereco = :pNmEndereco"),
        {{QStringLiteral("Mascara"), TTipoCampo::Texto, 50}}};

    TComando qryIsEnderecoControleSNGPC{this, QStringLiteral(
        "select COALESCE(st.ControlSNGPC, 0) as ControlSNGPC from tbEndereco edr "
        "left join tbEnderecoSetor st on st.cdEnderecoSetor = edr.cdEnderecoSetor "
        "where edr.nmEndereco = :pNmEndereco"),
        {{QStringLiteral("ControlSNGPC"), TTipoCampo::Inteiro}}};

    // Per type: usable addresses, occupied ones and the stock they hold.
    // The percentage is rounded to hundredths and then to a whole number, in
    // integer arithmetic so both engines agree.
    TComando qryMapeamentoCD{this, QStringLiteral(
        "select t.cdEnderecoTipo, t.TotEnd, u.Usage, "
        "CAST(((u.Usage * 20000 + t.TotEnd) / (2 * t.TotEnd) + 50) / 100 AS INTEGER) as PercUsage, s.Estoque "
        "from (select e.cdEnderecoTipo, count(*) as TotEnd from tbEndereco e "
        "      where e.nmEndereco <> '99999999' and COALESCE(e.Status, 0) = 0 group by e.cdEnderecoTipo) t "
        "inner join (select e.cdEnderecoTipo, count(*) as Usage from tbEndereco e "
        "      where e.nmEndereco <> '99999999' and COALESCE(e.Status, 0) = 0 "
        "      and exists (select 1 from tbEstoqueProducao ep where ep.cdEndereco = e.cdEndereco) "
        "      group by e.cdEnderecoTipo) u on u.cdEnderecoTipo = t.cdEnderecoTipo "
        "inner join (select e.cdEnderecoTipo, sum(ep.qtLote) as Estoque from tbEndereco e "
        "      inner join tbEstoqueProducao ep on ep.cdEndereco = e.cdEndereco "
        "      where e.nmEndereco <> '99999999' group by e.cdEnderecoTipo) s on s.cdEnderecoTipo = t.cdEnderecoTipo "
        "order by t.cdEnderecoTipo"),
        {{QStringLiteral("cdEnderecoTipo"), TTipoCampo::Inteiro, 0, QStringLiteral("Tipo")},
         {QStringLiteral("TotEnd"), TTipoCampo::Inteiro, 0, QStringLiteral("Endereços")},
         {QStringLiteral("Usage"), TTipoCampo::Inteiro, 0, QStringLiteral("Ocupados")},
         {QStringLiteral("PercUsage"), TTipoCampo::Inteiro, 0, QStringLiteral("% Ocupação")},
         {QStringLiteral("Estoque"), TTipoCampo::Inteiro, 0, QStringLiteral("Estoque")}}};

private:
    static QList<TCampoDef> camposEndereco();
    // "select <what an address object reads> from tbEndereco e <joins> ".
    static QString colunasEndereco();
};

class TEnderecoRua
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

class TEnderecoTipo
{
public:
    // Type 1 holds picking (flowrack) addresses.
    static constexpr int Picking = 1;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    int VolumePadrao() const { return FVolumePadrao; }
    void setVolumePadrao(int v) { FVolumePadrao = v; }

private:
    int FCodigo = 0;
    QString FNome;
    int FVolumePadrao = 0;
};

class TEnderecoSetor
{
public:
    TEnderecoSetor();
    ~TEnderecoSetor();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    int ProdutoControle() const { return FProdutoControle; }
    void setProdutoControle(int v) { FProdutoControle = v; }
    TProdutoControle &Controle() { return *FControle; }
    const TProdutoControle &Controle() const { return *FControle; }
    bool ExigirLote() const { return fExigirLote; }
    void setExigirLote(bool v) { fExigirLote = v; }
    bool ConfAuto() const { return fConfAuto; }
    void setConfAuto(bool v) { fConfAuto = v; }
    bool SNGPC() const { return FSNGPC; }
    void setSNGPC(bool v) { FSNGPC = v; }
    bool BeepLoteSNGPC() const { return FBeepLoteSNGPC; }
    void setBeepLoteSNGPC(bool v) { FBeepLoteSNGPC = v; }

private:
    int FCodigo = 0;
    QString FNome;
    int FProdutoControle = 0;
    std::unique_ptr<TProdutoControle> FControle;
    bool fExigirLote = false;
    bool fConfAuto = false;
    bool FSNGPC = false;
    bool FBeepLoteSNGPC = false;
};

// A storage location. Its code is the digit form (street as two digits).
class TEndereco
{
public:
    TEndereco();
    ~TEndereco();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Endereco() const { return FEndereco; }
    void setEndereco(const QString &v) { FEndereco = v; }
    TEnderecoRua &Rua() { return *FRua; }
    const TEnderecoRua &Rua() const { return *FRua; }
    void setRua(std::unique_ptr<TEnderecoRua> v);
    TEnderecoSetor &Setor() { return *FSetor; }
    const TEnderecoSetor &Setor() const { return *FSetor; }
    void setSetor(std::unique_ptr<TEnderecoSetor> v);
    TEnderecoTipo &Tipo() { return *FTipo; }
    const TEnderecoTipo &Tipo() const { return *FTipo; }
    void setTipo(std::unique_ptr<TEnderecoTipo> v);
    int Volume() const { return FVolume; }
    void setVolume(int v) { FVolume = v; }
    // True: blocked, may not be used.
    bool Status() const { return FStatus; }
    void setStatus(bool v) { FStatus = v; }

    // The address whose code is pCodigo or whose name is pNome (quotes
    // removed). Fails with "Endereço não encontrado!".
    static std::unique_ptr<TEndereco> PegarEndereco(int pCodigo, const QString &pNome);
    static std::unique_ptr<TEndereco> PegarEndereco(int pCodigo);
    // The first address whose name is like pNome ("%" patterns allowed).
    // Fails with "Endereço(" + pNome + ") não encontrado!".
    static std::unique_ptr<TEndereco> PegarEnderecoNome(const QString &pNome);
    // Addresses (vEndereco) matching a typed or scanned name; all when blank.
    static TDataPacket Pesquisar(const QString &pNome);
    // pEndereco in display form; an empty mask means the mask of its type.
    static QString FormatarEndereco(const QString &pEndereco, const QString &pMascara);
    QString EnderecoFormatado(const QString &pMascara) const;
    // The address's sector keeps controlled medicines; false when missing.
    static bool IsEnderecoControleSNGPC(const QString &nmEndereco);
    // Occupancy per address type: cdEnderecoTipo, TotEnd, Usage, PercUsage, Estoque.
    static TDataPacket MapeamentoCD();

private:
    static std::unique_ptr<TEndereco> DeLinha(const TDataPacket &p, int linha);

    int FCodigo = 0;
    QString FEndereco;
    std::unique_ptr<TEnderecoRua> FRua;
    std::unique_ptr<TEnderecoSetor> FSetor;
    std::unique_ptr<TEnderecoTipo> FTipo;
    int FVolume = 0;
    bool FStatus = false;
};
