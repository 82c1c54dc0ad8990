#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

class THistorico;

#include <memory>

class TdmCaixaTipo : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPegar{this, QStringLiteral(
        "select t.cdCaixaTipo, t.nmCaixaTipo, t.Altura, t.Largura, t.Comprimento, t.Volume, t.Aproveitamento, "
        "t.Peso, t.Capacidade, t.qtLacre, t.vlUnitario, t.Rastrear, t.cdCaixaTipoStatus, s.nmCaixaTipoStatus "
        "from tbCaixaTipo t "
        "inner join tbCaixaTipoStatus s on s.cdCaixaTipoStatus = t.cdCaixaTipoStatus "
        "where t.cdCaixaTipo = :pCdCaixaTipo"),
        camposTipo(false)};

    // Integer columns are compared as text so that "%" matches them all.
    // qtCaixas counts the boxes of the type that were not withdrawn. Type 0
    // (a closed manufacturer's box) is no returnable box: never listed.
    TComando qryPesquisar{this, QStringLiteral(
        "select t.cdCaixaTipo, t.nmCaixaTipo, t.Altura, t.Largura, t.Comprimento, t.Volume, t.Aproveitamento, "
        "t.Peso, t.Capacidade, t.qtLacre, t.vlUnitario, t.Rastrear, t.cdCaixaTipoStatus, s.nmCaixaTipoStatus, "
        "(select count(*) from tbCaixa c where c.cdCaixaTipo = t.cdCaixaTipo "
        " and c.cdCaixaMotivoRetirada is null) as qtCaixas "
        "from tbCaixaTipo t "
        "inner join tbCaixaTipoStatus s on s.cdCaixaTipoStatus = t.cdCaixaTipoStatus "
        "where t.cdCaixaTipo <> 0 and CAST(t.cdCaixaTipo AS TEXT) like :pCdCaixaTipo "
        "and t.nmCaixaTipo {LIKE} :pNmCaixaTipo "
        "and CAST(t.Rastrear AS TEXT) like :pRastrear "
        "and CAST(t.cdCaixaTipoStatus AS TEXT) like :pCdCaixaTipoStatus "
        "order by t.cdCaixaTipo"),
        camposTipo(true)};

private:
    static QList<TCampoDef> camposTipo(bool comQuantidade);
};

class TdmCaixaMotivoRetirada : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryPesquisar{this, QStringLiteral(
        "select cdCaixaMotivoRetirada, nmCaixaMotivoRetirada from tbCaixaMotivoRetirada "
        "where CAST(cdCaixaMotivoRetirada AS TEXT) like :pCdCaixaMotivoRetirada "
        "and nmCaixaMotivoRetirada {LIKE} :pNmCaixaMotivoRetirada "
        "order by cdCaixaMotivoRetirada"),
        {{QStringLiteral("cdCaixaMotivoRetirada"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmCaixaMotivoRetirada"), TTipoCampo::Texto, 100, QStringLiteral("Motivo")}}};
};

class TdmCaixa : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // One statement: registering a known code makes the box available again
    // under the chosen type, unless a volume holds it (status 2 or 5): then
    // no row changes.
    TComando qryInserirCaixa{this, QStringLiteral(
        "insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) "
        "values (:pCdCaixa, :pCdCaixaTipo, 1, NULL) "
        "on conflict (cdCaixa) do update set cdCaixaTipo = excluded.cdCaixaTipo, cdCaixaStatus = 1, "
        "cdCaixaMotivoRetirada = NULL where tbCaixa.cdCaixaStatus not in (2, 5)")};
    // A box-less picking binding takes its own key as box code: while it is
    // open, no box may be registered under that code, or scanning the box
    // would resume another volume's picking.
    TComando qryCodigoDeSeparacao{this, QStringLiteral(
        "select count(*) from TbSeparacaoCaixa s where s.CdCaixa = :pCdCaixa and s.Status = 0 "
        "and not exists (select 1 from tbCaixa c where c.cdCaixa = s.CdCaixa)")};
    // Only a box never handed out to a volume or a store may go.
    TComando qryExcluirCaixa{this, QStringLiteral(
        "delete from tbCaixa where cdCaixa = :pCdCaixa and cdCaixaStatus not in (2, 3, 5)")};
    TComando qryRetirarCaixa{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 4, cdCaixaMotivoRetirada = :pCdCaixaMotivoRetirada "
        "where cdCaixa = :pCdCaixa")};
    TComando qryRegistrarRetorno{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 1, cdCaixaMotivoRetirada = NULL "
        "where cdCaixa = :pCdCaixa and cdCaixaStatus not in (2, 5)")};
    TComando qryRegistrarEmLoja{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 3, cdCaixaMotivoRetirada = NULL where cdCaixa = :pCdCaixa")};
    TComando qryExiste{this, QStringLiteral(
        "select count(*) from tbCaixa where cdCaixa = :pCdCaixa")};
    // A box without a type reads -1.
    TComando qryPegar{this, QStringLiteral(
        "select c.cdCaixa, c.cdCaixaStatus, s.nmCaixaStatus, "
        "COALESCE(mtv.cdCaixaMotivoRetirada, 0) as cdCaixaMotivoRetirada, "
        "COALESCE(mtv.nmCaixaMotivoRetirada, '') as nmCaixaMotivoRetirada, "
        "COALESCE(c.cdCaixaTipo, -1) as cdCaixaTipo "
        "from tbCaixa c "
        "inner join tbCaixaStatus s on s.cdCaixaStatus = c.cdCaixaStatus "
        "left join tbCaixaMotivoRetirada mtv on mtv.cdCaixaMotivoRetirada = c.cdCaixaMotivoRetirada "
        "where c.cdCaixa = :pCdCaixa"),
        {{QStringLiteral("cdCaixa"), TTipoCampo::Inteiro},
         {QStringLiteral("cdCaixaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaStatus"), TTipoCampo::Texto, 50},
         {QStringLiteral("cdCaixaMotivoRetirada"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaMotivoRetirada"), TTipoCampo::Texto, 100},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro}}};

    TComando qryPesquisar{this, QStringLiteral(
        "select c.cdCaixa, c.cdCaixaTipo, t.nmCaixaTipo, c.cdCaixaStatus, s.nmCaixaStatus, "
        "c.cdCaixaMotivoRetirada, mtv.nmCaixaMotivoRetirada "
        "from tbCaixa c "
        "inner join tbCaixaStatus s on s.cdCaixaStatus = c.cdCaixaStatus "
        "left join tbCaixaTipo t on t.cdCaixaTipo = c.cdCaixaTipo "
        "left join tbCaixaMotivoRetirada mtv on mtv.cdCaixaMotivoRetirada = c.cdCaixaMotivoRetirada "
        "where c.cdCaixa between :pCdCaixaInicial and :pCdCaixaFinal "
        "order by c.cdCaixa"),
        {{QStringLiteral("cdCaixa"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa")},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaTipo"), TTipoCampo::Texto, 100, QStringLiteral("Tipo")},
         {QStringLiteral("cdCaixaStatus"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaStatus"), TTipoCampo::Texto, 50, QStringLiteral("Status")},
         {QStringLiteral("cdCaixaMotivoRetirada"), TTipoCampo::Inteiro},
         {QStringLiteral("nmCaixaMotivoRetirada"), TTipoCampo::Texto, 100, QStringLiteral("Motivo")}}};
};

// A code and a name: the status of a box type.
class TCaixaTipoStatus
{
public:
    static constexpr int Ativo = 1;
    static constexpr int Inativo = 2;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// The status of a box. 1, 3 and 4 are written by the box screens; the
// others by picking and shipping.
class TCaixaStatus
{
public:
    static constexpr int Disponivel = 1;
    static constexpr int EmUso = 2;
    static constexpr int EmLoja = 3;
    static constexpr int Retirada = 4;
    static constexpr int EmTransito = 5;

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

private:
    int FCodigo = 0;
    QString FNome;
};

// Why a box was taken out of circulation.
class TCaixaMotivoRetirada
{
public:
    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }

    // cdCaixaMotivoRetirada, nmCaixaMotivoRetirada where both are like the
    // arguments; a blank argument matches all.
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome);

private:
    int FCodigo = 0;
    QString FNome;
};

// A kind of returnable box with its measures and value.
class TCaixaTipo
{
public:
    TCaixaTipo();
    ~TCaixaTipo();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QString &Nome() const { return FNome; }
    void setNome(const QString &v) { FNome = v; }
    int Altura() const { return FAltura; }
    void setAltura(int v) { FAltura = v; }
    int Largura() const { return FLargura; }
    void setLargura(int v) { FLargura = v; }
    int Comprimento() const { return FComprimento; }
    void setComprimento(int v) { FComprimento = v; }
    int Volume() const { return FVolume; }
    void setVolume(int v) { FVolume = v; }
    int Aproveitamento() const { return FAproveitamento; }
    void setAproveitamento(int v) { FAproveitamento = v; }
    int Peso() const { return FPeso; }
    void setPeso(int v) { FPeso = v; }
    int Capacidade() const { return FCapacidade; }
    void setCapacidade(int v) { FCapacidade = v; }
    int QtdLacre() const { return FQtdLacre; }
    void setQtdLacre(int v) { FQtdLacre = v; }
    // Currency: two decimals.
    double ValorUnitario() const { return FValorUnitario; }
    void setValorUnitario(double v) { FValorUnitario = v; }
    // Boxes of this type are tracked.
    bool Rastrear() const { return FRastrear; }
    void setRastrear(bool v) { FRastrear = v; }
    TCaixaTipoStatus &Status() { return *FStatus; }
    const TCaixaTipoStatus &Status() const { return *FStatus; }
    void setStatus(std::unique_ptr<TCaixaTipoStatus> v);

    // Fails with "Código do Tipo de Caixa não encontrado!".
    static std::unique_ptr<TCaixaTipo> PegarTipoCaixa(int pCodigo);
    // Types whose code, name (anywhere in it), tracked flag and status code
    // are like the arguments (blank matches all), with qtCaixas, the number
    // of their boxes not withdrawn.
    static TDataPacket Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pRastrear,
                                 const QString &pStatus);

private:
    int FCodigo = 0;
    QString FNome;
    int FAltura = 0;
    int FLargura = 0;
    int FComprimento = 0;
    int FVolume = 0;
    int FAproveitamento = 0;
    int FPeso = 0;
    int FCapacidade = 0;
    int FQtdLacre = 0;
    double FValorUnitario = 0;
    bool FRastrear = false;
    std::unique_ptr<TCaixaTipoStatus> FStatus;
};

// A returnable box used by picking. Codes are 64-bit everywhere, including
// registration.
class TCaixa
{
public:
    static inline const QString MsgNaoEncontrada = QStringLiteral("Código da Caixa não encontrado!");
    static inline const QString MsgEmUso = QStringLiteral("Operação não permitida!\rEsta Caixa está em uso.");
    static inline const QString MsgHistoricoUso =
        QStringLiteral("Operação não permitida!\rEsta Caixa possui histórico de uso e não pode ser excluída.");

    TCaixa();
    ~TCaixa();

    qint64 Codigo() const { return FCodigo; }
    void setCodigo(qint64 v) { FCodigo = v; }

    // -1 when the box has no type.
    int CodigoTipo() const { return FCodigoTipo; }
    // Drops a loaded type of another code.
    void setCodigoTipo(int v);
    // Read with PegarTipoCaixa on first use; nullptr when the box has no type.
    TCaixaTipo *Tipo();
    // Releases the previous type and takes the new one's code (-1 for none).
    void setTipo(std::unique_ptr<TCaixaTipo> v);

    TCaixaStatus &Status() { return *FStatus; }
    const TCaixaStatus &Status() const { return *FStatus; }
    void setStatus(std::unique_ptr<TCaixaStatus> v);
    // nullptr when the box is not withdrawn.
    TCaixaMotivoRetirada *MotivoRetirada() const { return FMotivoRetirada.get(); }
    void setMotivoRetirada(std::unique_ptr<TCaixaMotivoRetirada> v);

    // Inserts the box, or makes an existing one available again: the given
    // type, status 1, no withdrawal reason. A box bound to a volume (status
    // 2 or 5) fails with MsgEmUso and stays as it is.
    static void InserirCaixa(int pCodigoTipo, qint64 pCodigo);
    // A box in status 2, 3 or 5, or referenced elsewhere, cannot go
    // (MsgHistoricoUso); an unknown code fails with MsgNaoEncontrada. Writes
    // the history row in the same transaction.
    static void ExcluirCaixa(THistorico &pHistorico, qint64 pCodigo);
    // Status 4 with the reason, and the history row; MsgNaoEncontrada for an
    // unknown code.
    static void RetirarCaixa(THistorico &pHistorico, int pCodigoMotivo, qint64 pCodigo);
    // Status 1, no reason, and the history row; MsgEmUso for a box bound to
    // a volume, MsgNaoEncontrada for an unknown code; a database error fails
    // with "Erro: " + its text.
    static void RegistrarRetorno(THistorico &pHistorico, qint64 pCodigo);
    // Status 3, no reason.
    static void RegistrarEmLoja(qint64 pCodigo);
    // Fails with "Código da Caixa não encontrado!".
    static std::unique_ptr<TCaixa> PegarCaixa(qint64 pCodigo);
    // As PegarCaixa; an unknown code gives a box whose code and status are 0.
    static std::unique_ptr<TCaixa> GetCaixa(qint64 pCodigo);
    // The boxes from pInicial to pFinal with type, status and reason names.
    static TDataPacket Pesquisar(qint64 pInicial, qint64 pFinal);

private:
    static TDataPacket Ler(qint64 pCodigo);
    static bool Existe(qint64 pCodigo);
    // Runs the bound statement and the history row in one transaction.
    static void Alterar(TComando &pComando, THistorico &pHistorico, qint64 pCodigo, const QString &pObservacao,
                        const QString &pRecusa);
    static std::unique_ptr<TCaixa> DeLinha(const TDataPacket &p, int linha);

    qint64 FCodigo = 0;
    int FCodigoTipo = -1;
    std::unique_ptr<TCaixaTipo> FTipo;
    std::unique_ptr<TCaixaStatus> FStatus;
    std::unique_ptr<TCaixaMotivoRetirada> FMotivoRetirada;
};
