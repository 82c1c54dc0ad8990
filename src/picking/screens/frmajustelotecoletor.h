#pragma once

#include "frmpadraocoletor.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TGridModel;
class TMemTable;

// Replaces the lots one product of a volume is served from, while the
// volume is picked with conference: the picker chooses lots of the product,
// gives each a quantity in units, and "Gravar" rewrites the volume's lot
// lines and reservations of that product at once. Non-modal; it closes only
// through its two buttons. Any picking screen may open it (Abrir) and be
// told when it closes (AoFechar).
class TFrmAjusteLoteConfColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TFrmAjusteLoteConfColetor(QWidget *parent = nullptr);
    ~TFrmAjusteLoteConfColetor() override;

    // Fills the header and the lots and shows the window. pQtEmbalagem
    // below 1 counts as 1; pQuantidade is in units.
    void Abrir(qint64 pVolume, qint64 pCdProduto, const QString &pProduto, const QString &pUnidade, qint64 pQtEmbalagem,
               qint64 pQuantidade, int pCdEndereco);
    void AtualizarLotes();
    // Closes without storing: the picking screen left the volume.
    void Fechar();

    std::function<void()> AoFechar;

    QLineEdit *EdtCdProduto = nullptr;
    QLabel *LblProduto = nullptr;
    QLineEdit *EdtEmbalagem = nullptr;
    QLineEdit *EdtQtdeProd = nullptr;
    QComboBox *CbLote = nullptr;
    QLineEdit *EdtVencimento = nullptr;
    QLineEdit *EdtQtdeLote = nullptr;
    QPushButton *btnInserir = nullptr;
    QCheckBox *chkLoteZerado = nullptr;
    QTableView *DbgLotes = nullptr;
    QPushButton *BtnSalvarLotes = nullptr;
    QPushButton *btnCancelarLotes = nullptr;
    TMemTable *CdsLotes = nullptr;
    TMemTable *CdsVolumeLotes = nullptr;
    TGridModel *DsVolumeLotes = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    void ListarNomes();
    void EscolherLote();
    void VerificarQuantidade();
    void Inserir();
    void ExcluirLinha(int linha);
    void Gravar();
    void CancelarAjuste();

    qint64 vVolume = 0;
    qint64 vCdProduto = 0;
    qint64 vQtEmb = 1;
    int vCdEndereco = 0;
    bool vPermClose = false;
};

// The window as a picking screen holds it: made on the first F7, it has
// the screen refresh its lots when it closes (aoFechar, a failure shown);
// closed when the picker leaves the volume, since its lots belong to it;
// deleted with the screen, or when the screen closes.
class TJanelaAjusteLote
{
public:
    TJanelaAjusteLote(QWidget *tela, std::function<void()> aoFechar);
    ~TJanelaAjusteLote();
    TJanelaAjusteLote(const TJanelaAjusteLote &) = delete;
    TJanelaAjusteLote &operator=(const TJanelaAjusteLote &) = delete;

    TFrmAjusteLoteConfColetor *Janela() const { return m_janela.data(); }
    // Opens it on the product of the work list's current row (item), of
    // volume pVolume; pSolicitado is in the list's packs.
    void Abrir(qint64 pVolume, const TMemTable &item, const QString &pProduto, const QString &pUnidade,
               qint64 pSolicitado);
    // Closes it without storing, when it is open.
    void Fechar();
    void Destruir();

private:
    QWidget *m_tela;
    std::function<void()> m_aoFechar;
    QPointer<TFrmAjusteLoteConfColetor> m_janela;
};
