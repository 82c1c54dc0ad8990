#pragma once

#include "comando.h"
#include "datapacket.h"
#include "entradacadastros.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class THistorico;
class TLote;
class TProduto;
class TSegregadoMotivo;

class TdmEntrada : public TdmBase
{
public:
    explicit TdmEntrada(TdmPrincipal &sessao);

    TComando qryPegar;
    TComando QryPesquisarColetor;
    TComando QryCheckControleSNGPC;
    TComando qryListarProdutos;
    TComando qryListarLotes;
    TComando qryListarSegregados;
    TComando qryListarDevolvidos;
    TComando QryListarProdutoLote;
    // The invoiced lots of every product with the code of the lot record
    // of the same name (NULL when there is none).
    TComando qryListarLotesFaturados;

    // The guard of every conference write and of the finish: touches the
    // receiving row only while it is open and of the type this terminal
    // last read or wrote, and holds it until commit.
    TComando qryTravarEntrada;
    TComando qryEstadoEntrada;

    // Conference writes: the operator's row, written only when the quantity
    // fits (no row touched otherwise); a replacement then drops the other
    // operators' rows of the lot (and reason).
    TComando qryConferirLote;
    TComando qryConferirLoteSubstituir;
    TComando qryConferirLoteOutros;
    // On PostgreSQL: the lot quantity, the other operators' rows of a
    // replacement and the product totals in one statement.
    TComando qryConferirLotePg;
    TComando qryConferirLoteSubstituirPg;
    // On PostgreSQL: every invoiced lot of a receiving without item
    // conference, the other operators' rows and the totals in one statement
    // (as lot quantities, or as segregated ones of the receiving's reason).
    TComando qryConferirFaturadosPg;
    TComando qryConferirFaturadosSegregadoPg;
    TComando qryConferirSegregado;
    // The operator's segregated row of the lot and reason takes what it
    // held (final and working rows) plus the quantity, when that fits.
    TComando qryAcrescentarSegregado;
    TComando qryConferirSegregadoOutros;
    // On PostgreSQL: the same with the other rows and the totals in one
    // statement (as qryConferirLotePg).
    TComando qryConferirSegregadoPg;
    TComando qryConferirSegregadoSubstituirPg;
    TComando qryAcrescentarSegregadoPg;
    TComando qryConferirDevolucao;
    TComando qryConferirDevolucaoOutros;
    TComando qryConferirDevolucaoPg;
    TComando qryConferirDevolucaoSubstituirPg;
    TComando qryAtualizarQuantidades;
    TComando qryConferirLoteAbaixoValidadeMinima;
    TComando qryExcluirLoteConferencia;
    TComando qryExcluirLoteFinal;
    TComando qryExcluirSegregado;
    TComando qryExcluirDevolucao;
    TComando qryLimparConferenciaLote;
    TComando qryLimparConferenciaSegregado;
    TComando qryLimparConferenciaDevolucao;
    TComando qryLimparValidadeMinimaAberta;
    TComando qryZerarProdutosAberta;
    TComando qryAlterarTipoEntrada;

    // Finishing.
    TComando qryProdutosSemPicking;
    // Every row the finish books, of all products at once.
    TComando qryListarMovimentos;
    TComando qrySalvarLoteExcluir;
    TComando qrySalvarLoteCopiar;
    TComando qrySalvarSegregadoExcluir;
    TComando qrySalvarSegregadoCopiar;
    TComando qrySalvarDevolucaoExcluir;
    TComando qrySalvarDevolucaoCopiar;
    TComando qrySalvarEntrada;
    TComando qryIntegracaoEntradaRetorno;
    TComando qryProcessarEntradasRetorno;
    // On PostgreSQL: the final rows, the receiving's row, the hand-off, the
    // below-minimum rows and the working rows in one statement.
    TComando qryConcluirEntradaPg;
    // Tests set it to write statement by statement on PostgreSQL too (a
    // lot quantity, the end of a finish), to compare the two.
    bool porPartes = false;
    TComando qryLimparLotesValidadeMinima;

    // Lot correction: moving the receiving's working rows of one lot to
    // another of the same product, merging into a row of the same operator
    // (and reason).
    TComando qryCodigoLoteNome;
    TComando qryJuntarLote;
    TComando qryDescartarLoteJunto;
    TComando qryMoverLote;
    TComando qryJuntarSegregado;
    TComando qryDescartarSegregadoJunto;
    TComando qryMoverSegregado;
    TComando qryJuntarDevolucao;
    TComando qryDescartarDevolucaoJunto;
    TComando qryMoverDevolucao;
    // The below-minimum-expiry acceptance follows the lot: the finish
    // keeps only the rows of lots that hold units.
    TComando qryJuntarValidadeMinima;
    TComando qryDescartarValidadeMinimaAntiga;
    TComando qryAutorizarLote;
};

// The integration hand-off of a finished receiving, run inside the
// finishing transaction: stamps the receiving's waiting rows of
// tbIntegracaoEntradaRetorno with the moment and the operator, which is
// what the integration reads to send the conference back.
void spProcessarEntradasRetorno(int pCdEntrada, int pCdUsuario);

// One inbound delivery (tbEntrada) and its conference.
class TEntrada
{
public:
    TEntrada();
    ~TEntrada();

    int Codigo() const { return FCodigo; }
    void setCodigo(int v) { FCodigo = v; }
    const QDateTime &Data() const { return FData; }
    const QString &NotaFiscal() const { return FNotaFiscal; }
    const QDateTime &DataNotaFiscal() const { return FDataNotaFiscal; }
    const QDateTime &DataConferencia() const { return FDataConferencia; }
    // Read on first use (nullptr when the receiving has none).
    TFornecedor *Fornecedor();
    TEntradaTipo *Tipo();
    // Frees the previous type; the code follows the new one (0 for none).
    void setTipo(std::unique_ptr<TEntradaTipo> v);
    TEntradaStatus &Status() { return *FStatus; }
    TImpressaoStatus &Impressao() { return *FImpressao; }
    // nullptr when the receiving has no segregation reason.
    TSegregadoMotivo *MotivoSegregado() const { return FMotivoSegregado.get(); }
    void setMotivoSegregado(std::unique_ptr<TSegregadoMotivo> v);
    // Invalid when the arrival of the load is not registered.
    const QDate &DtChegadaCarga() const { return FDtChegadaCarga; }
    const QString &HrChegadaCarga() const { return FHrChegadaCarga; }
    const QDateTime &ChegaCarga() const { return FChegaCarga; }
    int TpMarcacao() const { return FTpMarcacao; }
    const QDateTime &InicioConferencia() const { return FInicioConferencia; }
    const QDateTime &FinalConferencia() const { return FFinalConferencia; }
    int CodigoTipo() const { return FCodigoTipo; }
    int CodigoFornecedor() const { return FCodigoFornecedor; }
    // The type this terminal last read from or wrote to the database: the
    // guard of every write requires the row to still hold it.
    int CodigoTipoGravado() const { return FCodigoTipoGravado; }

    // Fails with "Código da Entrada inválido!" or "Entrada não encontrada!".
    static std::unique_ptr<TEntrada> PegarEntrada(const QString &pCodigo);
    // Open receivings matching every criterion given (blank: any).
    static TDataPacket PesquisarColetor(const QString &pCodigo, const QString &pDataEntrada,
                                        const QString &pNotaFiscal, const QString &pDataNotaFiscal,
                                        const QString &pCodigoFornecedor, const QString &pFornecedor,
                                        const QString &pCodigoEntradaTipo, const QString &pCodigoEntradaStatus,
                                        const QString &pCodigoImpressaoStatus, const QString &pCodigoProduto);
    // True when the controlled-medicine check is on and the receiving (or
    // its product pCdProduto, 0 for all) has controlled products or
    // products without picking address.
    static bool CheckControleSNGPC(int pCdEntrada, qint64 pCdProduto);

    TDataPacket ListarProdutos();
    // Operator 0: every operator's rows.
    TDataPacket ListarLotes(qint64 pCodigoProduto, int pCodigoUsuario);
    TDataPacket ListarSegregados(qint64 pCodigoProduto, int pCodigoUsuario);
    TDataPacket ListarDevolvidos(qint64 pCodigoProduto, int pCodigoUsuario);
    TDataPacket ListarProdutoLote();

    // Conference writes: each checks that the receiving is still open and
    // of the loaded type, inside the caller's transaction or its own.
    void ConferirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade, TTipoAcao pAcao,
                      int pCdUsuarioAuth);
    void ConferirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                           int pQuantidade, TTipoAcao pAcao);
    void ConferirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                           int pQuantidade, TTipoAcao pAcao);
    // Adds pQuantidade to the operator's segregated quantity of the lot and
    // reason (the product check's entry in a segregated receiving).
    void AcrescentarSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                              int pQuantidade);
    void ConferirLoteAbaixoValidadeMinima(int pCodigoLote, int pCodigoUsuario, const QDate &pDataVencimento,
                                          const QDate &pDataValidadeMinima);
    void ExcluirLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario);
    // Reason 0: every reason.
    void ExcluirSegregado(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo);
    void ExcluirDevolucao(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo);
    // Empties the conference of every operator.
    void LimparConferencia();
    // The lot of a segregated or returned entry; a product without lot
    // control gets a generated lot recorded with quantity 0.
    std::unique_ptr<TLote> LocalizarLote(TProduto &pProduto, int pCodigoUsuario, const QString &pLote,
                                         const QString &pDataVencimento);
    // Refused when another terminal changed the type or finished the receiving.
    void AlterarTipoEntrada(int pCodigoTipo);
    // A type of another stock kind: the conference so far is cleared and
    // the type stored in one transaction.
    void TrocarTipoLimpandoConferencia(int pCodigoTipo);
    // Saves a corrected lot (pLote: its code, new name, old name, dates and
    // product) in one transaction under the receiving's guard. A new name
    // that belongs to another lot of the product moves this receiving's
    // working rows of the old lot to that lot (added into a row of the same
    // operator and reason) and saves that lot's dates; a name no other lot
    // has renames the lot in place. The rows that were the old lot's take
    // pCdUsuarioAuth unless it is 0.
    void UpdConferenciaLote(TLote &pLote, int pCdUsuarioAuth);
    // Creates (or finds by name) the lot and records it for the operator
    // with quantity 0, in one transaction.
    void CadastrarLote(TLote &pLote, int pCodigoUsuario, int pCdUsuarioAuth);
    // The lot of a product without lot control, not yet saved.
    static std::unique_ptr<TLote> LoteGerado(int pCdProduto);
    // Finishes the receiving: books its goods, copies the conference to the
    // final tables, status 2, history "Registro de Entrada".
    // Stores Tipo() first when it is not the stored type.
    void Salvar(THistorico &pHistorico);

    static const QString MensagemJaSalva;
    static const QString MensagemTipoAlterado;

private:
    void Travar();
    void RecusarEscrita();
    void GravarTipo(int pCodigoTipo);
    // After a conference write that touched nothing: fails with the
    // product's or the quantity's message (quebra: the kind's line break).
    [[noreturn]] void RecusarQuantidade(qint64 pCodigoProduto, const QString &quebra);
    void AtualizarQuantidades(qint64 pCodigoProduto);
    void GravarLote(qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pQuantidade, TTipoAcao pAcao,
                    int pCdUsuarioAuth);
    void ConferirMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                        int pQuantidade, TTipoAcao pAcao);
    // A segregated (pSegregado) or returned quantity of one lot and reason.
    void GravarMotivo(bool pSegregado, qint64 pCodigoProduto, int pCodigoLote, int pCodigoUsuario, int pCodigoMotivo,
                      int pQuantidade, TTipoAcao pAcao);
    void Limpar();
    // Returns what the finish books (read when the conference is checked,
    // empty when it is not).
    TDataPacket ValidarDados(int pCodigoUsuario);
    TDataPacket ListarMovimentos();
    void SalvarProdutos(int pCodigoUsuario, TDataPacket pMovimentos);
    // Every product's invoiced lots at once (PostgreSQL, one statement),
    // refused as ConferirFaturados would refuse them.
    void ConferirFaturadosPg(int pCodigoUsuario);
    // The invoiced lots of a product (pFaturados: of every product) with
    // their invoiced quantities, its other lots (pMovimentos) with 0.
    void ConferirFaturados(qint64 pCodigoProduto, int pCodigoUsuario, const TDataPacket &pFaturados,
                           const TDataPacket &pMovimentos);
    // The entry of every lot, then its segregated and returned exits.
    void SalvarMovimentos(int pCodigoUsuario, const TDataPacket &pMovimentos);
    // The working rows of every product become the receiving's final rows.
    void SalvarLinhasFinais();
    // After the movements: final rows, the receiving's row and hand-off,
    // the below-minimum rows and the working rows.
    void Concluir(int pCodigoUsuario);
    // The receiving's row and the hand-off; with pComWith (PostgreSQL) also
    // the final rows and the clean-up, in one statement.
    void SalvarEntrada(int pCodigoUsuario, bool pComWith);

    int FCodigo = 0;
    QDateTime FData;
    QString FNotaFiscal;
    QDateTime FDataNotaFiscal;
    QDateTime FDataConferencia;
    std::unique_ptr<TFornecedor> FFornecedor;
    std::unique_ptr<TEntradaTipo> FTipo;
    std::unique_ptr<TEntradaStatus> FStatus;
    std::unique_ptr<TImpressaoStatus> FImpressao;
    std::unique_ptr<TSegregadoMotivo> FMotivoSegregado;
    QDate FDtChegadaCarga;
    QString FHrChegadaCarga;
    QDateTime FChegaCarga;
    int FTpMarcacao = 0;
    QDateTime FInicioConferencia;
    QDateTime FFinalConferencia;
    int FCodigoTipo = 0;
    int FCodigoFornecedor = -1;
    int FCodigoTipoGravado = 0;
};
