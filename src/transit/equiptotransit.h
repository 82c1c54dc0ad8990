#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>

#include <memory>

class TCaixaTipo;
class THistorico;

class TdmEquiptoTransit : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Carts are a handful of rows: one statement serves code, name or both.
    static QString sqlPesquisar();
    TComando qryPesquisar{this, sqlPesquisar(),
        {{QStringLiteral("CdEquipto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("NmEquipto"), TTipoCampo::Texto, 100, QStringLiteral("Descrição")},
         {QStringLiteral("QtdeCxa"), TTipoCampo::Inteiro, 0, QStringLiteral("Qtde.Caixas")},
         {QStringLiteral("cdCaixaTipo"), TTipoCampo::Inteiro, 0, QStringLiteral("Caixa Tipo")},
         {QStringLiteral("nmCaixaTipo"), TTipoCampo::Texto, 100, QStringLiteral("Tipo de Caixa")},
         {QStringLiteral("Altura"), TTipoCampo::Inteiro, 0, QStringLiteral("Altura")},
         {QStringLiteral("Largura"), TTipoCampo::Inteiro, 0, QStringLiteral("Largura")},
         {QStringLiteral("Comprimento"), TTipoCampo::Inteiro, 0, QStringLiteral("Comprimento")},
         {QStringLiteral("Volume"), TTipoCampo::Inteiro, 0, QStringLiteral("Volume")},
         {QStringLiteral("Capacidade"), TTipoCampo::Inteiro, 0, QStringLiteral("Capacidade")}}};
    // A new cart takes the highest code plus 2 (1 on an empty table).
    TComando qryInserir{this, QStringLiteral(
        "insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) "
        "select COALESCE(max(CdEquipto) + 1, 0) + 1, CAST(:pNmEquipto AS VARCHAR(100)), CAST(:pQtdeCxa AS INTEGER), "
        "CAST(:pCdCaixaTipo AS INTEGER) from TbEquiptoTransitavel "
        "returning CdEquipto"),
        {{QStringLiteral("CdEquipto"), TTipoCampo::Inteiro}}};
    TComando qryAlterar{this, QStringLiteral(
        "update TbEquiptoTransitavel set NmEquipto = :pNmEquipto, QtdeCxa = :pQtdeCxa, CdCaixaTipo = :pCdCaixaTipo "
        "where CdEquipto = :pCdEquipto returning CdEquipto"),
        {{QStringLiteral("CdEquipto"), TTipoCampo::Inteiro}}};
    // Another cart already has the name (names are unique among carts).
    TComando qryNomeEmUso{this, QStringLiteral(
        "select CdEquipto from TbEquiptoTransitavel where NmEquipto = :pNmEquipto and CdEquipto <> :pCdEquipto"),
        {{QStringLiteral("CdEquipto"), TTipoCampo::Inteiro}}};
    TComando qryCheckSeparacao{this, QStringLiteral(
        "select COALESCE(SUM(QtCorte), 0) as QtCorte, COALESCE(SUM(qtSolicitada), 0) as QtSolicitada, "
        "COALESCE(SUM(qtAtendida), 0) as QtAtendida from tbSaidaVolumeProduto where cdVolume = :pCdVolume"),
        {{QStringLiteral("QtCorte"), TTipoCampo::Inteiro},
         {QStringLiteral("QtSolicitada"), TTipoCampo::Inteiro},
         {QStringLiteral("QtAtendida"), TTipoCampo::Inteiro}}};
};

// A transit equipment: a picking cart carrying boxes of one type.
class TEquiptoTransit
{
public:
    static inline const QString MsgNaoEncontrado = QStringLiteral("Equipamento Transitável não encontrado!");
    static inline const QString MsgDescricaoInvalida = QStringLiteral(
        "Descrição inválida!\rA descrição do Equipamento Transitável tem até 100 caracteres, sem caracteres de controle.");
    static inline const QString MsgCapacidadeMaxima =
        QStringLiteral("Capacidade inválida!\rUm Equipamento Transitável leva no máximo 999 Caixas.");
    static constexpr int CodigoFuncao = 80;
    // The name's column size, and the most boxes a cart carries (its
    // positions are numbered on the cart).
    static constexpr int TamanhoNome = 100;
    static constexpr int MaxCaixas = 999;
    // "Já existe outro Equipamento Transitável com a descrição "<nome>"."
    static QString MsgNomeEmUso(const QString &pNome);

    TEquiptoTransit(int cCdEquipto, std::unique_ptr<TCaixaTipo> cCdCaixaTipo, int cQtdeCxa, const QString &cNmEquipto);
    ~TEquiptoTransit();

    int CdEquipto() const { return FCdEquipto; }
    void setCdEquipto(int v) { FCdEquipto = v; }
    const QString &NmEquipto() const { return FNmEquipto; }
    void setNmEquipto(const QString &v) { FNmEquipto = v; }
    int QtdeCxa() const { return FQtdeCxa; }
    void setQtdeCxa(int v) { FQtdeCxa = v; }
    // nullptr while no type is set.
    TCaixaTipo *CdCaixaTipo() const { return FCdCaixaTipo.get(); }
    void setCdCaixaTipo(std::unique_ptr<TCaixaTipo> v);

    // The first cart matching the code (0: any) and the name pattern (""
    // any); fails with MsgNaoEncontrado.
    static std::unique_ptr<TEquiptoTransit> Pesquisar(int pCdEquipto, const QString &pNmEquipto);
    static TDataPacket Lista(int pCdEquipto, const QString &pNmEquipto);
    // Code 0 inserts (highest plus 2), else updates; the history row in the
    // same transaction. Runs ValidarDados first; the name (trimmed) must be
    // no other cart's (MsgNomeEmUso). An unknown code fails with
    // MsgNaoEncontrado.
    void Salvar(THistorico &pHistorico);
    // Name present, at most TamanhoNome characters and no control
    // character; capacity 1 to MaxCaixas; a box type.
    void ValidarDados() const;
    // The volume has units cut on some product line.
    static bool CheckSeparacao(qint64 pCdVolume);

private:
    int FCdEquipto = 0;
    QString FNmEquipto;
    int FQtdeCxa = 0;
    std::unique_ptr<TCaixaTipo> FCdCaixaTipo;
};
