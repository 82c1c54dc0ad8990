#pragma once

#include "datapacket.h"
#include "frmpadraocoletor.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TEndereco;
class TGridModel;
class TMemTable;
class TProduto;
class TModoMovimentacao;
class TMovCrossDocking;
class TRealocacao;
struct TLeituraGS1;
struct TLeituraProduto;

// Internal movement of stock by scanning addresses, products and lots.
//
// Two faces share one screen: the stock face (the mode list and its pages:
// pallet to flowrack, pallet to pallet, flowrack to pallet, whole pallet,
// flowrack to flowrack, storage from the waiting area, and the waiting-area
// query) and the cross-docking face (a lot taken from cross-docking to an
// address). With the mode list disabled, the whole-pallet and flowrack
// pages relocate the stock of a former layout instead.
//
// Each page is driven by leaving its fields in order; the last one checks
// everything again, asks for confirmation and records the move. This class
// is the frame (the faces, the scan, the quantity, the confirmation); each
// page is a class of its own in movimentacaomodos.h, one file per mode.
class TFrmMovimentacaoColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    enum TModo {
        mdPalletFlowrack = 0,
        mdPalletPallet = 1,
        mdFlowrackPallet = 2,
        mdPalletInteiro = 3,
        mdFlowrackFlowrack = 4,
        mdArmazenagem = 5,
        mdConsultaEspera = 6,
        mdCrossDocking = -2  // the cross-docking face
    };

    explicit TFrmMovimentacaoColetor(QWidget *parent = nullptr);
    ~TFrmMovimentacaoColetor() override;

    // ---- set-up of the menu entries

    // "Estoque", before the access check: the mode list and its pages shown,
    // the cross-docking face hidden.
    void MostrarFaceEstoque();
    // "CrossDocking", before the access check: the mode list and its pages
    // hidden, the cross-docking face shown at the bottom.
    void MostrarFaceCrossDocking();
    // "CrossDocking", after showing: the cross-docking face fills the screen.
    void PreencherFaceCrossDocking();
    // The relocation entries, before the access check. A disabled mode list
    // is what marks the relocation modes; closing the screen enables it.
    void DesabilitarTipoMovimentacao();
    // Selects a mode and applies it as the operator's choice would.
    void SelecionarTipoMovimentacao(int indice);
    // "Mudança: Pallet <-> Pallet", after showing: the whole-pallet page,
    // focus on edtPIOrigem, Label2 emptied.
    void IniciarMudancaPallet();
    // "Mudança: Flowrack <-> Flowrack", after showing: the flowrack page,
    // focus on edtFFOrigem, Label3 emptied, the product fields hidden.
    void IniciarMudancaFlowrack();
    // Hides lblFFProduto, edtFFCodProduto, edtFFLote, edtFFQtdMovimentada
    // (and their captions).
    void EsconderProdutoFlowrack();
    // Aligns the cross-docking face: Qt::AlignBottom, or 0 to fill.
    void AlinharPageControl1(Qt::Alignment alinhamento);

    // The mode's page, or the cross-docking face's page.
    void cbbTipoMovimentacaoChange();

    // ---- controls, named as the form's; each page's are built by its mode's
    // class (the frame keeps the list, the faces and the mode list).

    QWidget *PnlEstoque = nullptr;  // the mode list and its pages
    QComboBox *cbbTipoMovimentacao = nullptr;
    QTabWidget *PgcMovimentacao = nullptr;
    QTabWidget *PageControl1 = nullptr;

    QWidget *TbPalletFlowrack = nullptr;
    QLineEdit *edtPFFlowrack = nullptr;
    QLabel *lblPFPallet = nullptr;
    QLabel *lblPFProduto = nullptr;
    QLabel *lblPFLote = nullptr;
    QLabel *lblPFDtVencimento = nullptr;
    QLabel *lblPFEstoque = nullptr;
    QLineEdit *edtPFConfirmarPallet = nullptr;
    QLineEdit *edtPFQtdMovimentada = nullptr;
    QLineEdit *edtPFConfirmarFlowrack = nullptr;

    QWidget *TbPalletPallet = nullptr;
    QLineEdit *EdtOrigemMov = nullptr;
    QLineEdit *edtPPCodProduto = nullptr;
    QLabel *lblPPProduto = nullptr;
    QLabel *lblPPEndereco = nullptr;
    QLineEdit *edtPPLote = nullptr;
    QLabel *lblPPDtVencimento = nullptr;
    QLabel *lblPPEstoque = nullptr;
    QLineEdit *edtPPQtdMovimentada = nullptr;
    QLineEdit *EdtDestinoMov = nullptr;

    QWidget *TbFlowrackPallet = nullptr;
    QLineEdit *edtFPFlowrack = nullptr;
    QLabel *lblFPProduto = nullptr;
    QLabel *lblFPLote = nullptr;
    QLabel *lblFPDtVencimento = nullptr;
    QLabel *lblFPEstoque = nullptr;
    QLineEdit *edtFPQtdMovimentada = nullptr;
    QLineEdit *edtFPPallet = nullptr;
    QLabel *LblAreaEspera = nullptr;

    QWidget *TbPalletInteiro = nullptr;
    QLineEdit *edtPIOrigem = nullptr;
    QLineEdit *edtPIDestino = nullptr;
    QLabel *Label2 = nullptr;

    QWidget *TbFlowracFlowrack = nullptr;
    QLineEdit *edtFFOrigem = nullptr;
    QLineEdit *edtFFCodProduto = nullptr;
    QLabel *lblFFProduto = nullptr;
    QLineEdit *edtFFLote = nullptr;
    QLineEdit *edtFFQtdMovimentada = nullptr;
    QLineEdit *edtFFDestino = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;

    QWidget *TbArmazenagem = nullptr;
    QLineEdit *edtCodProduto = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblZerado = nullptr;
    QComboBox *cbbLote = nullptr;
    QLabel *lblEstoqueCaption = nullptr;
    QLabel *lblEstoque = nullptr;
    QLineEdit *edtQtdMovimentada = nullptr;
    QLineEdit *edtLocalizacao = nullptr;

    QWidget *TbConsultaEspera = nullptr;
    QGroupBox *GrpEstoque = nullptr;
    QTableView *dbgEstoque = nullptr;
    TMemTable *cdsEstoque = nullptr;

    QWidget *TbRetirarCross = nullptr;
    QWidget *TbInserirCross = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *EdtCdProdRetCross = nullptr;
    QLabel *LblProdRetCross = nullptr;
    QLabel *LblEndProdRetCross = nullptr;
    QLabel *LblEstPickRetCross = nullptr;
    QComboBox *CbLoteRetCross = nullptr;
    QLineEdit *EdtEstLoteRetCross = nullptr;
    QLineEdit *EdtQtMovRetCross = nullptr;
    QLineEdit *EdtDestinoCross = nullptr;
    QLineEdit *EdtQtLoteRetCros = nullptr;

    // ---- state, as declared

    std::unique_ptr<TEndereco> ObjEnderecoorig;
    std::unique_ptr<TEndereco> ObjEnderecoDest;
    std::unique_ptr<TProduto> ObjProduto;
    QString vMascaraPallet;
    QString vMascaraPicking;
    // The last validation found an expired lot going elsewhere than a picking.
    bool m_loteVencido = false;
    QString vlMensagem;
    QString vlOrigem;
    QString vlDestino;
    QString vlQuantidade;
    int QtdTotalEstoqueFF = 0;

protected:
    void LiberarObjetos() override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    // One class per page (movimentacaomodos.h); they use the shared pieces below.
    friend class TModoMovimentacao;
    friend class TMovPalletFlowrack;
    friend class TMovPalletPallet;
    friend class TMovFlowrackPallet;
    friend class TMovPalletInteiro;
    friend class TMovFlowrackFlowrack;
    friend class TMovArmazenagem;
    friend class TMovConsultaEspera;
    friend class TMovCrossDocking;
    friend class TRealocacao;

    void CriarPaginas();
    void LigarCampos();
    TModoMovimentacao *Modo(int modo) const;
    void LimparPagina(int modo);
    bool Realocacao() const;

    // ---- the scan: field checks, products, addresses, the origin's stock

    // Runs a field's check on leaving it. A thrown error is shown; unless
    // said otherwise the field is emptied and keeps the focus.
    void Sair(QLineEdit *campo, std::function<void()> verificar);
    // The product code a scan names (an EAN or a GS1 label read); fails with
    // invalido, keeping what was typed.
    static qlonglong CodigoLido(const TLeituraProduto &leitura, const QString &invalido);
    TDataPacket PesquisarProduto(const QString &codigo, const QString &endereco,
                                 const QString &naoEncontrado = QStringLiteral("Produto não encontrado!"));
    void CarregarEstoque(const QString &endereco);
    // The origin's current lot on the page's labels ("Lote: ", "Dt. Venc.: ", "Estoque: ").
    void MostrarOrigem(QLabel *lote, QLabel *vencimento, QLabel *estoque);
    TDataPacket VerificarEndereco(const QString &endereco, bool flowrack);
    // The destination scanned into campo checked, then the move confirmed.
    void ConfirmarDestino(QLineEdit *campo, bool flowrack, int modo);
    // The destination rows a storage or cross-docking lookup returned:
    // none (an unknown address) or blocked fail.
    static void VerificarLinhasDestino(const TDataPacket &linhas);
    qint64 CodigoProduto() const;
    QString NomeProduto() const;
    QString PickingProduto() const;
    // "SEM ENDEREÇO" or the product's picking address, masked.
    QString TextoPicking(const QString &picking) const;
    // The picking stock as shown: "ZERADO", "NEGATIVO" or the quantity.
    static QString TextoEstoquePicking(qlonglong quantidade);
    // The item of a lot list (lot names as item data) a GS1 scan names;
    // fails with semLote (%1: the lot) when the list lacks it.
    static int IndiceLoteGS1(QComboBox *lotes, const TLeituraGS1 &leitura, const QString &semLote);
    // Warns when the label's expiry is not the stored lot's.
    static void AvisarValidade(const TLeituraGS1 &leitura, const QVariant &cadastrada);

    // A pallet destination may not hold another lot of the product.
    void VerificarOutroLoteNoDestino(QLineEdit *destino);

    // ---- the quantity

    void VerificarQuantidade(QLineEdit *campo);

    // ---- the confirmation and the save

    // Validation (false: stop without an error) and execution.
    bool ValidarMovimentacao(int modo);
    void ExecutarMovimentacao(int modo);
    void LinhaConfirmacao(const QString &texto);
    // The quantity the confirmation shows (vlQuantidade); 0 when it holds none.
    int QuantidadeConfirmada() const;
    // What every confirmation starts with: origin, destination, quantity
    // and the mode's lines.
    void Resumo(const QString &origem, const QString &destino, const QString &quantidade,
                std::initializer_list<QString> linhas);
    // One movement of a lot between two addresses.
    void RegistrarMovimento(int cdOrigem, int tipoOrigem, int tipoDestino, int cdLote, int quantidade);
    // The origin's current lot moved, the quantity confirmed; either end may
    // be the waiting area.
    void RegistrarDaOrigem(int cdOrigem, bool daEspera, bool paraEspera);
    // A generated batch: written down, logged, run.
    void ExecutarRoteiro(int modo, const QString &arquivo, const QString &texto, const std::function<void()> &executar);
    void GravarArquivoComandos(const QString &arquivo, const QString &texto);
    QString ItemTipo(int modo) const;

    QVBoxLayout *m_layout = nullptr;
    std::array<std::unique_ptr<TModoMovimentacao>, 7> m_modos;
    std::unique_ptr<TMovCrossDocking> m_cross;
    std::unique_ptr<TRealocacao> m_realocacao;
    TMemTable *cdsOrigem = nullptr;     // the origin stock load
    TDataPacket m_produto;              // last product lookup
    TDataPacket m_endereco;             // last pallet or flowrack check
    int m_cdOrigem = 0;                 // codes of the checked addresses
    int m_cdDestino = 0;
    QList<QPair<QWidget *, QWidget *>> m_rotulos;  // field -> caption
};
