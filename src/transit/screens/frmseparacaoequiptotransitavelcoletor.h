#pragma once

#include "campos.h"
#include "frmajustelotecoletor.h"
#include "frmpadraocoletor.h"
#include "mensagens.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TEquiptoLoteSeparacao;
class TGridModel;
class TIndicadorSeparacao;
class TMemTable;

// Picking of a whole picking lot on its cart: the picker scans the cart,
// walks one list that merges the items of every volume on it in aisle
// order and, after each scan, confirms the cart position the goods went
// into. Picking and conference go together: finished volumes are conferred.
// A gauge shows the units picked per hour against the target.
class TFrmSeparacaoEquiptoTransitavelColetor : public TfrmPadraoColetor, private TTeclasItem
{
    Q_OBJECT

public:
    static constexpr int Funcao = 82;
    // The function that lets a picker cut a quantity.
    static constexpr int FuncaoCorte = 79;

    explicit TFrmSeparacaoEquiptoTransitavelColetor(QWidget *parent = nullptr);
    ~TFrmSeparacaoEquiptoTransitavelColetor() override;

    TEquiptoLoteSeparacao *Lote() const { return ObjEquiptoLTSep.get(); }
    bool Aberto() const { return vAberto; }
    qint64 ItensSeparados() const { return vItensSeparado; }
    int Tempo() const { return vgTempo; }
    TFrmAjusteLoteConfColetor *AjusteLote() const;
    // One second of picking: what tmrProdutividade runs.
    void Produtividade();

    QTabWidget *PgcPrincipal = nullptr;
    QWidget *tabSeparacao = nullptr;
    QLineEdit *EdtCdEquipto = nullptr;
    QLineEdit *LabeledEdit1 = nullptr;
    QLineEdit *EdtCdVolume = nullptr;
    QPushButton *BtnPesqVolume = nullptr;
    QPushButton *BitBtn1 = nullptr;

    QWidget *TabConferencia = nullptr;
    QLabel *Panel2 = nullptr;
    QLabel *LblProduto2 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *EdtQtdSolicitada = nullptr;
    QLineEdit *EdtQtde = nullptr;
    QLineEdit *EdtUnid = nullptr;
    QLineEdit *EdtCodBarra = nullptr;
    QLineEdit *EdtPosicao = nullptr;
    QLineEdit *EdtCdCaixa = nullptr;
    QTableView *DBGrid1 = nullptr;
    TIndicadorSeparacao *IndSeparacao = nullptr;
    QLabel *LblF3 = nullptr;
    QLabel *LblF4 = nullptr;
    QLabel *LblF6 = nullptr;
    QLabel *LblF7 = nullptr;

    QWidget *PnlCaixaBeep = nullptr;
    QLabel *LblCaixabeep = nullptr;
    QLabel *LblCliente = nullptr;
    QLineEdit *EdtCaixaBeep = nullptr;

    QWidget *PanelF4 = nullptr;
    QLabel *LblCorte = nullptr;
    QPushButton *btnOkCorte = nullptr;
    QPushButton *btnCancelCorte = nullptr;

    TMemTable *CdsItensVolume = nullptr;
    TMemTable *QryVolumeLote = nullptr;
    TGridModel *DsVolumeLote = nullptr;
    QTimer *tmrProdutividade = nullptr;

protected:
    void LiberarObjetos() override;
    void closeEvent(QCloseEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void CriarSelecao();
    void CriarSeparacao();
    void CriarPaineis();
    void MostrarPagina(QWidget *pagina);

    // Opening and closing the lot (frmseparacaoequiptotransitavelcoletor.cpp).
    void EdtCdEquiptoExit();
    void AbrirLote();
    void FecharLote(int pCdUsuario, int pStatus);
    // Every volume of the lot in one of the statuses pDe goes to pPara, in
    // the caller's transaction; one that left them meanwhile stays as it is.
    void MudarStatusVolumes(int pPara, const QList<int> &pDe);
    void LimparTela();

    // Items (separacaoequiptoitem.cpp).
    bool IrParaPendente();
    void MostrarItem();
    void Escanear(bool doCampoQuantidade) override;
    void PedirPosicao();
    void ConfirmarPosicao();
    void FinalizarItem();
    void AtualizarGrdLotes();
    qint64 Solicitado() const;
    qint64 Quantidade() const;

    // Function keys and extra volumes (separacaoequiptoteclas.cpp).
    bool TeclaLivre() const;
    void TeclaF3() override;
    void TeclaF4() override;
    void ConfirmarCorte();
    void FecharCorte();
    void TeclaF6() override;
    void TeclaF7() override;
    void TeclaF9() override;
    void CriarVolumesExtras();
    // The extra volumes of the lot's end for its volumes with units cut,
    // inside the finishing transaction: their codes, or the first failure,
    // which leaves the lot open.
    QStringList CriarVolumesExtrasDoFim(const QList<qint64> &pComCorte);

    std::unique_ptr<TEquiptoLoteSeparacao> ObjEquiptoLTSep;
    TJanelaAjusteLote FrmAjusteLote{this, [this] { AtualizarGrdLotes(); }};
    QString vMascaraPicking;
    int vSkuMinBeep = 0;
    // Forced beep: each unit scanned and put at its position on its own;
    // picking here is always conferred.
    bool vForcarBeep = false;
    qint64 vCorteProduto = 0;
    bool vF3Press = false;
    bool vAberto = false;
    qint64 vItensSeparado = 0;
    int vgTempo = 0;
};
