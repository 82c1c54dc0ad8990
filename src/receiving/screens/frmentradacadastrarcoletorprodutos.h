#pragma once

#include "frmpadraocoletor.h"

#include <QPointer>
#include <QString>

#include <functional>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TEntrada;
class TGridModel;
class TLote;
class TMemTable;
class TProduto;
class TTeclasTela;
class TfrmEntradaCadastrarColetor;
class TfrmEntradaCadastrarColetorDevolucao;
class TfrmEntradaCadastrarColetorLotes;
class TfrmEntradaCadastrarColetorSegregado;
class TfrmProdutoCadastrarColetor;
struct TLeituraGS1;

// "Cadastrar Entrada - Produtos": the conference of a receiving, product by
// product. The operator scans a product of the invoice, identifies its lot
// (by name, by expiry date or automatically), types boxes and units and
// inserts; the second page lists the invoice's products coloured by state
// and opens the lots, returns and segregated screens.
class TfrmEntradaCadastrarColetorProdutos : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoLotes = 6;
    static constexpr int FuncaoSegregado = 7;
    static constexpr int FuncaoAbaixoValidadeMinima = 15;
    static constexpr int FuncaoDevolucao = 17;
    static constexpr int FuncaoDivergencia = 20;

    explicit TfrmEntradaCadastrarColetorProdutos(QWidget *parent = nullptr);
    ~TfrmEntradaCadastrarColetorProdutos() override;

    // The receiving (not owned) and the segregation reason chosen for it.
    void Definir(TEntrada *pEntrada, int pCodigoSegregado);
    void Exibir();

    // Installs the screen behind the receiving screen's "Conferência": one
    // instance, freed when the receiving's type changes.
    static void Registrar();
    static TfrmEntradaCadastrarColetorProdutos *Instancia();

    void SelecionarProduto(const QString &pTexto);
    void LocalizarLoteDigitado(const QString &pTexto);
    bool AutorizarLoteSNGPC();

    TProduto *Produto() const { return vgProduto.get(); }
    TLote *Lote() const { return vgLote.get(); }
    int UsuarioAutorizacao() const { return cdUsuarioAuth; }
    TfrmEntradaCadastrarColetorLotes *TelaLotes() const;
    TfrmEntradaCadastrarColetorSegregado *TelaSegregado() const;
    TfrmEntradaCadastrarColetorDevolucao *TelaDevolucao() const;
    TfrmProdutoCadastrarColetor *TelaProduto() const;

    // Controls, named as the form's.
    QTabWidget *pgcProdutos = nullptr;
    QWidget *pgProduto = nullptr;
    QWidget *pgItens = nullptr;
    QLineEdit *EdtCodProd = nullptr;
    QLineEdit *edtLote = nullptr;
    QLabel *lblDataFabricacao = nullptr;
    QLineEdit *edtDataFabricacao = nullptr;
    QLabel *lblDataVencimento = nullptr;
    QLineEdit *edtDataVencimento = nullptr;
    QLineEdit *edtQtdCaixa = nullptr;
    QLabel *lblMais = nullptr;
    QLineEdit *edtQtdUnidade = nullptr;
    QPushButton *btnInserir = nullptr;
    QToolButton *btnEditar = nullptr;
    QToolButton *btnLotes = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblEmbalagem = nullptr;
    QLabel *lblVolume = nullptr;
    QLabel *lblLiquido = nullptr;
    QLabel *lblEndereco = nullptr;
    QPushButton *btnLimpar = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QTableView *dbgProdutos = nullptr;
    QMenu *popProdutos = nullptr;
    QAction *mnuLotes = nullptr;
    QAction *mnuDevolucao = nullptr;
    QAction *mnuSegregado = nullptr;
    QAction *mnuExibirDivergencia = nullptr;
    TMemTable *cdsProdutos = nullptr;
    TMemTable *CdsProdutoLote = nullptr;
    TGridModel *dsProdutos = nullptr;
    // "F2 Código F3 Itens F4 Lote F6 Dev. F7 Seg. F8 Prod." under the pages.
    QLabel *lblTeclas = nullptr;
    TTeclasTela *Teclas() const { return m_teclas; }

    void btnInserirClick();
    void btnEditarClick();
    void btnLotesClick();
    void btnLimparClick();
    void mnuLotesClick();
    void mnuDevolucaoClick();
    void mnuSegregadoClick();
    void mnuExibirDivergenciaClick();
    bool DivergenciaVisivel() const;
    // The product field, ready for a scan (F2, and coming back to this screen).
    void FocarCodigo();
    // The same, queued after this screen's sub-window became active again.
    void FocarCodigoAoVoltar();
    // The "Itens" page with its grid focused on the current row (F3).
    void MostrarItens();
    // The grid's pop-up menu at its current row (Menu key, Shift+F10, Enter).
    void AbrirMenuItens();

protected:
    void Desabilitar() override;
    void LiberarObjetos() override;
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    // Counts this screen's own work, so that a dialog it opens is not taken
    // for the operator leaving the screen.
    class TOcupado
    {
    public:
        explicit TOcupado(int &n) : m_n(n) { ++m_n; }
        ~TOcupado() { --m_n; }
        TOcupado(const TOcupado &) = delete;
        TOcupado &operator=(const TOcupado &) = delete;

    private:
        int &m_n;
    };

    // A page per file: "Produto" (frmentradacadastrarcoletorprodutosproduto.cpp),
    // "Itens" (...itens.cpp); the windows it opens in ...janelas.cpp.
    void MontarTela();
    void MontarProduto();
    // A click's action: this screen's own work, its failure shown.
    std::function<void()> Acao(void (TfrmEntradaCadastrarColetorProdutos::*f)());
    // The keys of the pages and windows (frmentradacadastrarcoletorprodutosteclas.cpp).
    void CriarTeclas();
    // Returns or segregated for the product in hand, or the grid's row.
    void AbrirMotivoPorTecla(void (TfrmEntradaCadastrarColetorProdutos::*abrir)());
    void MontarItens();
    void LimparProduto();
    void EdtCodProdExit();
    void edtLoteExit();
    void edtDataVencimentoExit();
    void ExibirProduto();
    void PrepararLote();
    void GerarLote();
    // A lot read from a product's GS1 scan, by its lot control.
    void LoteDaLeitura(const TLeituraGS1 &pLeitura);
    void MostrarDatasLote();
    void LimparLote();
    void RecarregarProdutos();
    void PosicionarProduto(qint64 pCodigo);
    void AbrirLotes();
    template <class T>
    void AbrirMotivo(QPointer<T> &tela, int funcao);
    void GuardarDigitacao();
    void LimparDigitacao();
    void Ativar();
    void Desativar();
    void HabilitarEntrada(bool sim);
    int Controle() const;
    int TipoConferencia() const;
    int EstoqueTipo() const;
    int CodigoUsuario() const;
    qint64 CodigoGrade() const;

    TEntrada *vgEntrada = nullptr;
    int vgCodigoSegregado = 0;
    std::unique_ptr<TProduto> vgProduto;
    std::unique_ptr<TLote> vgLote;
    int cdUsuarioAuth = 0;
    qint64 tmpCodigo = 0;
    QString tmpLote;
    QString tmpDataFabricacao;
    QString tmpDataVencimento;
    // Set while this screen's own work runs: a dialog it opens must not
    // count as the operator leaving the screen.
    int m_ocupado = 0;
    QPointer<TfrmEntradaCadastrarColetorLotes> m_lotes;
    QPointer<TfrmEntradaCadastrarColetorSegregado> m_segregado;
    QPointer<TfrmEntradaCadastrarColetorDevolucao> m_devolucao;
    QPointer<TfrmProdutoCadastrarColetor> m_produto;
    QPointer<QWidget> m_subjanela;
    TTeclasTela *m_teclas = nullptr;
};
