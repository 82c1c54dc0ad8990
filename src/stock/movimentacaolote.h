#pragma once

#include "comando.h"
#include "datapacket.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Statements of the internal movement screen: the lookups its fields run,
// and the moves that change several rows at once (whole pallet, flowrack to
// flowrack, relocation from the former layout, cross-docking), each run in
// one transaction that applies whole or not at all. Every value is bound.
class TdmMovimentacaoLote : public TdmBase
{
public:
    explicit TdmMovimentacaoLote(TdmPrincipal &sessao);

    // ---- lookups of the screen

    // Products by code, barcode or name, and by picking address: the
    // address matches the pattern, or is a prefix of the value given.
    TComando qryProduto;
    // The free stock that may be moved (reservations of kinds 1, 4 and 7
    // at the place subtracted; the waiting area's also those without
    // address), rows with nothing free left out.
    TComando qryEstoquePallet;         // every product at an address
    TComando qryEstoqueEndereco;       // one product at an address
    TComando qryEstoquePalletsProduto; // one product on every pallet address
    // Waiting-area lots of a product, net of their reservations.
    TComando qryLotes;
    // An address of today's layout: Localizacao, Cod_Tipo, Tipo (S/N), Status.
    TComando qryEndereco;
    // An address of the former layout still holding rows not transferred.
    TComando qryEnderecoOrigem;
    TComando qryProdutoOrigem;
    TComando qryOutroLoteNoDestino;
    TComando qryEstoqueNoEndereco;
    TComando qryReservasProdutoEndereco;
    TComando qryTotalPicking;
    TComando qryDestinoArmazenagem;
    TComando QryEstoqueCross;
    TComando qryDestinoCross;

    // ---- moves

    TComando qryCodigoEndereco;
    TComando qryBloquearEndereco;
    TComando qryMoverPallet;
    TComando qryRetirarPallet;
    TComando qryInserirEspera;
    TComando qryInserirMovimentacaoEstoque;
    TComando qryBloquearProduto;
    TComando qryBloquearLinhasProduto;
    TComando qryLinhasProduto;
    TComando qryAtualizarPicking;
    TComando qryBloquearLotesEndereco;
    TComando qryReservasEndereco;
    TComando qryMarcarOrigem;
    TComando qryCodigoLote;
    TComando qryBloquearCrossDocking;
    TComando qryReservadoCrossDocking;
};

// The readable record of a move about to run: its statements, each with
// the values it is given. Only for the operator's statement file.
class TRoteiroLote
{
public:
    explicit TRoteiroLote(const QString &titulo);
    void passo(const TComando &comando, std::initializer_list<std::pair<const char *, QVariant>> valores,
               const QString &nota = {});
    void nota(const QString &texto);
    QString texto() const;

private:
    QString m_texto;
};

class TMovimentacaoLote
{
public:
    // A value put into a record: texts quoted (quotes doubled), NULL, numbers.
    static QString ValorLegivel(const QVariant &valor);

    // ---- lookups

    // CodProduto, Produto, Localizacao. pCodigo "%" matches any product;
    // otherwise it is the typed code, and its 13-digit form the barcode.
    static TDataPacket PesquisarProduto(const QString &pCodigo, const QString &pEndereco);
    // CodProduto, Localizacao, Lote, DtFabricacao, DtVencimento, Data_e,
    // QtdEstoque (free), QtReservada, cdEndereco, cdLote.
    static TDataPacket EstoquePallet(const QString &pEndereco);
    static TDataPacket EstoqueEndereco(qint64 pCodProduto, const QString &pEndereco);
    static TDataPacket EstoquePalletsProduto(qint64 pCodProduto, bool pBuscarEspera);
    // Lote, DtFabricacao, DtVencimento, cdLote, Estoque (free), by lot name.
    static TDataPacket LotesEspera(qint64 pCodProduto);
    static TDataPacket Endereco(const QString &pEndereco);
    // Localizacao, CodTipo, Tipo, TotItem (rows still to transfer), Cod_Prod,
    // TotQtd (their units).
    static TDataPacket EnderecoOrigem(const QString &pEndereco);
    // Descricao, Localizacao.
    static TDataPacket ProdutoOrigem(qint64 pCodProduto);
    // The destination holds another lot of the product.
    static bool OutroLoteNoDestino(qint64 pCodProduto, const QString &pDestino, const QString &pLote);
    static bool EnderecoOcupado(const QString &pEndereco);
    // Any reservation (kinds 1, 4, 7) of any lot of the product at the address.
    static bool ProdutoReservadoNoEndereco(qint64 pCodProduto, const QString &pEndereco);
    // Units of the product stored at the address; NULL when none.
    static QVariant TotalPicking(qint64 pCodProduto, const QString &pEndereco);
    static TDataPacket DestinoArmazenagem(const QString &pEndereco, qint64 pCodProduto);
    // Cdproduto, NmLote, DtVencimento, CdLote, QtLote (net of cross-docking
    // reservations; lots with nothing free left out), EstPick.
    static TDataPacket EstoqueCrossDocking(qint64 pCdProduto);
    static TDataPacket DestinoCrossDocking(const QString &pEndereco, qint64 pCdProduto);

    // The statement of a lookup with its values, for the files written
    // while a debugger is attached.
    static QString TextoDestinoArmazenagem(const QString &pEndereco, qint64 pCdProduto);
    static QString TextoDestinoCrossDocking(const QString &pEndereco, qint64 pCdProduto);
    static QString TextoOutroLoteNoDestino(qint64 pCodProduto, const QString &pDestino, const QString &pLote);

    // ---- moves (each its own transaction)

    // Moves every row at the origin pallet to the empty destination and
    // logs each moved row into MovimentacaoEstoque. Refused when the
    // destination holds anything, or anything is reserved at the origin,
    // when the move runs.
    static void MoverPalletInteiro(const QString &pOrigem, const QString &pDestino, const QString &pUsuario);
    static QString RoteiroPalletInteiro(const QString &pOrigem, const QString &pDestino, const QString &pUsuario);

    // Moves every unit of the product at its picking flowrack to the empty
    // destination, logs each lot, and makes the destination the product's
    // picking address. Refused while any lot of it is reserved there.
    static void MoverFlowrack(qint64 pCodProduto, const QString &pOrigem, const QString &pDestino,
                              const QString &pUsuario);
    static QString RoteiroFlowrack(qint64 pCodProduto, const QString &pOrigem, const QString &pDestino,
                                   const QString &pUsuario);

    // Copies the former layout's rows at pOrigem not yet transferred into
    // stock at pDestino and marks them transferred. Returns the rows copied.
    static int Realocar(const QString &pOrigem, const QString &pDestino, const QString &pUsuario);
    static QString RoteiroRealocar(const QString &pOrigem, const QString &pDestino, const QString &pUsuario);

    // Moves units of a lot from cross-docking to an address ("99999999":
    // the waiting area), recorded in tbMovimentacao. The free quantity is
    // checked again inside the transaction.
    static void MoverCrossDocking(int pCdLote, int pQtMov, const QString &pDestino, int pCdUsuario);
    static QString RoteiroCrossDocking(int pCdLote, int pQtMov, const QString &pDestino, int pCdUsuario);

    static inline const QString MsgDestinoPalletOcupado =
        QStringLiteral("Movimentação inválida!\rO Pallet de destino não está vazio");
    static inline const QString MsgDestinoPickingOcupado =
        QStringLiteral("Movimentação inválida!\rO Picking de destino não está vazio");
    static inline const QString MsgProdutoReservado =
        QStringLiteral("Produto possui reserva e por isso não pode ser movimentado.");
    static inline const QString MsgPalletReservado =
        QStringLiteral("Pallet possui reserva e por isso não pode ser movimentado.");
    static inline const QString MsgOrigemNaoEhPicking = QStringLiteral(
        "Endereço inválido!\rO flowrack de origem informado não pertence ao produto selecionado!");
    static inline const QString MsgPalletVazio = QStringLiteral("Não há produtos no Pallet informado!");
    static inline const QString MsgRetirarEspera =
        QStringLiteral("Para retirar da Área de Espera, selecione Tipoo Movimentação: Armazenagem.");
    static inline const QString MsgCrossIndisponivel =
        QStringLiteral("Quantidade inválida!!!!\rNão é possível movimentar quantidade maior que disponível em CrossDocking");
    static inline const QString MsgEnderecoNaoCadastrado = QStringLiteral("Endereço não cadastrado!");
};
