#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class THistorico;
class TUsuario;

// One counted row of an address or a product: what the counting rule needs.
struct TContagemItem
{
    qint64 CodProduto = 0;
    QString Localizacao;
    QString Lote;
    QDate DtFabricacao;
    QDate DtVencimento;
    qlonglong QtdEstoque = 0;
    qlonglong QtdContagem = 0;
};

// One checklist row counted in this visit.
struct TCheckListLinha
{
    qint64 CdProduto = 0;
    int CdLote = 0;
    int CdEndereco = 0;
    qlonglong QtdContagem = 0;
    QDateTime DataHora;
};

// A physical count ordered by the back office: a list of addresses (types
// 0 "Geral" and 2 "Geográfico") or of products (1 "Prioritário" and
// 3 "Diário"). Status 0 "Ativo", 1 "Inicializado", 2 "Finalizado",
// 3 "Cancelado". Also the operations of the stock checklists.
class TInventario
{
public:
    enum Tipo { Geral = 0, Prioritario = 1, Geografico = 2, Diario = 3 };

    // What the counting screens refuse, refused again by the saves before
    // any statement runs: a count below 0 or beyond 32 bits, a lot or an
    // address longer than its column or holding a control character.
    static inline const QString MsgQuantidadeContagem = QStringLiteral("Quantidate inválida!");
    static inline const QString MsgQuantidadeCheckList = QStringLiteral("Quantidade inválida!");
    static inline const QString MsgLoteInvalido = QStringLiteral("Lote inválido!");
    static inline const QString MsgEnderecoInvalido = QStringLiteral("Endereço inválido!");

    TInventario();
    ~TInventario();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QDateTime &Data() const { return FData; }
    void setData(const QDateTime &v) { FData = v; }
    const QDateTime &Inicio() const { return FInicio; }
    void setInicio(const QDateTime &v) { FInicio = v; }
    const QDateTime &Termino() const { return FTermino; }
    void setTermino(const QDateTime &v) { FTermino = v; }
    int Tipo() const { return FTipo; }
    void setTipo(int v) { FTipo = v; }
    int Status() const { return FStatus; }
    void setStatus(int v) { FStatus = v; }
    const QString &MotivoCancelamento() const { return FMotivoCancelamento; }
    void setMotivoCancelamento(const QString &v) { FMotivoCancelamento = v; }
    int QtdPrdIniInv() const { return FQtdPrdIniInv; }
    int QtdUnIniInv() const { return FQtdUnIniInv; }
    int QtdPrdIniEst() const { return FQtdPrdIniEst; }
    int QtdUnIniEst() const { return FQtdUnIniEst; }
    int QtdPrdFinInv() const { return FQtdPrdFinInv; }
    int QtdUnFinInv() const { return FQtdUnFinInv; }
    int QtdPrdFinEst() const { return FQtdPrdFinEst; }
    int QtdUnFinEst() const { return FQtdUnFinEst; }
    // Only its name is filled.
    TUsuario &Usuario() { return *FUsuario; }
    const TUsuario &Usuario() const { return *FUsuario; }
    // Counted address by address (types 0 and 2).
    bool PorEndereco() const { return FTipo == Geral || FTipo == Geografico; }

    // Empty type or status mean any type and statuses 0 and 1; pData is a
    // short date ("dd/MM/yyyy") or empty.
    static TDataPacket ListarInventario(const QString &pTipo, const QString &pStatus, const QString &pData);
    // Code 0 when there is no such inventory.
    static std::unique_ptr<TInventario> PegarInventario(int pCodigo);
    // Addresses still to count: none of their items settled, or one divergent.
    static TDataPacket PegarEnderecoInventarioContagem(int pCodigo);
    static TDataPacket PegarProdutoInventario(int pCodigo);
    // The address (no row: it does not exist) with the product's lots there
    // (one row without lot: none).
    static TDataPacket PesqEndColetor(const QString &pCdProduto, const QString &pLocalizacao);
    // The product the scan names (code or EAN, leading zeros ignored) with
    // its lots at the address (a like pattern; "99999999" is the waiting
    // area), and the inventory's items of the product there whose lot is no
    // longer in stock. No row: no such product.
    static TDataPacket PesqProdColetor(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                       int pCodInventario);
    // Items counted at the address. A divergent item's standing count never
    // leaves the database: QtdContagem is NULL unless settled, and
    // ContagemPositiva says whether it is above 0.
    static TDataPacket ListaProdColetor(int pCodInventario, const QString &pLocalizacao);
    static TDataPacket ListaEndColetor(int pCodInventario, qint64 pCdProduto);
    // The inventory's items of the product at the address; QtdContagem only
    // for settled ones.
    static TDataPacket GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao);

    // Saves the counts of one address (status-0 rows of the visit; none
    // records the address as counted empty) with its history row, in one
    // transaction. A database failure reads "Ocorreu um ERRO: (...)".
    void SalvaContagemEndereco(const QString &pLocalizacao, const QString &vUsuario, QList<TContagemItem> vLinhas,
                               THistorico &pHistorico);
    // Saves every row of one product (none: counted as found nowhere).
    void SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, QList<TContagemItem> vQryContagem);

    // Checklists: pStatus as the list's figure (10 status 0, 11 statuses 0 and 1).
    static TDataPacket ConfChecklist(int pStatus);
    static TDataPacket ConfChecklistProd(int pIdCheckList, const QString &pTipo);
    static TDataPacket PesqProdCheckList(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                         int pIdCheckList);
    // One row, inside the caller's transaction (or its own): any failure
    // rolls the whole transaction back and is raised again.
    static bool SaveCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdLote, int pCdEndereco,
                                  qlonglong pQtdContagem, int pCdUsuario, const QDateTime &pDataHora);
    // The rows of one visit, all or none.
    static void SalvarCheckList(int pIdCheckList, const QList<TCheckListLinha> &pLinhas, int pCdUsuario);
    // Zeroes the checklist's rows of the product (pCdProduto not 0) or of
    // the address (pCdEndereco not 0).
    static bool ZerarCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdEndereco, int pCdUsuario);

    // The product a scanned code or EAN names, as the product lookup finds
    // it; 0 when none.
    static qint64 ResolverProduto(const QString &pTexto);

    // One count line by the counting rule, inside the caller's
    // transaction.
    static void RegistrarContagem(int pCodInventario, const TContagemItem &pLinha, const QString &pUsuario);
    // The lines of one visit, in order, with the same outcome as one
    // RegistrarContagem per line but a fixed number of statements.
    static void RegistrarContagens(int pCodInventario, const QList<TContagemItem> &pLinhas, const QString &pUsuario);

private:

    int FCodigo = 0;
    QDateTime FData;
    QDateTime FInicio;
    QDateTime FTermino;
    int FTipo = 0;
    int FStatus = 0;
    QString FMotivoCancelamento;
    int FQtdPrdIniInv = 0;
    int FQtdUnIniInv = 0;
    int FQtdPrdIniEst = 0;
    int FQtdUnIniEst = 0;
    int FQtdPrdFinInv = 0;
    int FQtdUnFinInv = 0;
    int FQtdPrdFinEst = 0;
    int FQtdUnFinEst = 0;
    std::unique_ptr<TUsuario> FUsuario;
};
