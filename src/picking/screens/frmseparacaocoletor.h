#pragma once

#include "campos.h"
#include "frmajustelotecoletor.h"
#include "frmpadraocoletor.h"
#include "mensagens.h"

#include <memory>
#include <optional>

struct TLeituraGS1;

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TGridModel;
class TMemTable;
class TSaidaVolume;
class TSeparacao;

// Picking of one shipping volume into a box: scan the box (or 0) and the
// volume, then each item's product (and lot, for controlled products) until
// the list ends or the picker scans the box again to leave it for later.
// With automatic conference the volume is conferred while it is picked.
class TFrmSeparacaoColetor : public TfrmPadraoColetor, private TTeclasItem
{
    Q_OBJECT

public:
    // The function that lets a picker type or cut quantities.
    static constexpr int FuncaoCorte = 79;

    explicit TFrmSeparacaoColetor(QWidget *parent = nullptr);
    ~TFrmSeparacaoColetor() override;

    TSaidaVolume *Volume() const { return ObjSaidaVolume.get(); }
    TSeparacao *Separacao() const { return ObjSeparacaoCaixa.get(); }
    bool AtivaConferencia() const { return vAtivaConferencia; }
    bool ForcarBeep() const { return vForcarBeep; }
    bool BeepLote() const { return vBeepLote; }
    TFrmAjusteLoteConfColetor *AjusteLote() const;

    QTabWidget *PgcPrincipal = nullptr;
    QWidget *tabSeparacao = nullptr;
    QLineEdit *EdtCdCaixa = nullptr;
    QPushButton *btnPesqCaixa = nullptr;
    QLineEdit *EdtCdVolume = nullptr;
    QPushButton *BtnPesqVolume = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLabel *LblCliente = nullptr;
    QLabel *LblProduto = nullptr;
    QLabel *Panel1 = nullptr;

    QWidget *TabConferencia = nullptr;
    QLabel *Panel2 = nullptr;
    QLabel *LblProduto2 = nullptr;
    QLineEdit *EdtQtdSolicitada = nullptr;
    QLineEdit *EdtQtde = nullptr;
    QLineEdit *EdtUnid = nullptr;
    QLineEdit *EdtCodBarra = nullptr;
    QLineEdit *EdtLote = nullptr;
    QLineEdit *EdtQtdLote = nullptr;
    QLabel *PnlBeep = nullptr;
    QLabel *LblF3 = nullptr;
    QLabel *LblF4 = nullptr;
    QLabel *LblF6 = nullptr;
    QLabel *LblF7 = nullptr;
    QLabel *LblF9 = nullptr;
    QLabel *LblLote = nullptr;
    QLabel *LblVencimento = nullptr;
    QLabel *LblSolLote = nullptr;
    QLabel *LblApanheLote = nullptr;
    QLabel *LblCorteLote = nullptr;
    QTableView *DbgVolumeLote = nullptr;
    QWidget *PanelF4 = nullptr;
    QLabel *LblCorte = nullptr;
    QLabel *LblCorteLoteF4 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

    QWidget *TabAutorizacao = nullptr;
    QLineEdit *edtCdUsuarioAut = nullptr;
    QLineEdit *edtSenhaAut = nullptr;
    QPushButton *BtnAutorizar = nullptr;
    QPushButton *BtnCancelAutor = nullptr;

    TMemTable *CdsItensVolume = nullptr;
    TMemTable *CdsVolumeLote = nullptr;
    TGridModel *DsVolumeLote = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void Limpar() override;
    void LiberarObjetos() override;
    void closeEvent(QCloseEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CriarSeparacao();
    void CriarConferencia();
    void CriarAutorizacao();
    void MostrarPagina(QWidget *pagina);

    // Box, volume and opening (frmseparacaocoletor.cpp).
    void EdtCdCaixaExit();
    void EdtCdVolumeExit();
    void AbrirVolume();
    void CarregarLista();
    void DefinirModos();
    // pEmSeparacao: the item just written found the volume being picked,
    // so its status need not be read again.
    void FecharCaixa(bool pEmSeparacao = false);
    void GravarFechamento(bool pEmSeparacao);
    void LimparTela();

    // Items (separacaoitem.cpp).
    void MostrarItem();
    void IniciarItem();
    void EdtEnderecoEnter();
    void VerificarEndereco();
    void Escanear(bool doCampoQuantidade) override;
    void EscanearLote();
    void PosicionarLotePendente();
    void ConferirLote(QLineEdit *campo, const QString &lido);
    void ContarUnidadeDoLote(const std::optional<TLeituraGS1> &etiqueta);
    void ProximoLote();
    void AtualizarRotulosLote();
    void FinalizarItem();
    void ProximoItem();
    void AtualizarGrdLotes();
    void VoltarAoEndereco();

    // Function keys and authorisation (separacaoteclas.cpp).
    void TeclaF3() override;
    void TeclaF4() override;
    void TeclaF6() override;
    void TeclaF7() override;
    void TeclaF9() override;
    void ConfirmarCorte();
    void NegarCorte();
    void AplicarCorte();
    void LiberarQuantidade();
    void Autorizar();
    void CancelarAutorizacao();
    void PedirAutorizacao(const QString &titulo, bool f3);
    void EdtQtdLoteEnter();
    void CriarVolumeExtra();
    bool PodeCortar() const;

    static void Informar(const QString &titulo, const QString &texto);
    static bool Confirmar(const QString &titulo, const QString &texto, TIcone icone, TBotoes botoes);
    qint64 Solicitado() const;
    qint64 Quantidade() const;
    void TocarSom(const QString &nome);
    void Falhar(QLineEdit *campo, const QString &som, const QString &mensagem);

    std::unique_ptr<TSaidaVolume> ObjSaidaVolume;
    std::unique_ptr<TSeparacao> ObjSeparacaoCaixa;
    TJanelaAjusteLote FrmAjusteLote{this, [this] { AtualizarGrdLotes(); }};
    QString LastAddress;
    int vUltimoCdEndereco = 0;
    bool vParamConf = false;
    bool vParamBeep = false;
    bool vParamCorte = false;
    int vSkuMinBeep = 0;
    bool vParamLoteSNGPC = false;
    bool vAtivaConferencia = false;
    bool vForcarBeep = false;
    bool vBeepLote = false;
    qint64 vCorteProduto = 0;
    // Set once the item's transaction has committed: what fails after it
    // (the next item, closing the box) must not be undone on the screen.
    bool vItemGravado = false;
    bool vF3Press = false;
    bool F3Autor = false;
    bool vAberto = false;
    QString vMascaraPicking;
};
