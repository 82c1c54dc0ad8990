#pragma once

#include "frmpadraocoletor.h"

#include <QLabel>
#include <QPixmap>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMemTable;

// The pictures of the box screens (the imgStatus list): the green tick of
// a done scan and the red cross of a refused one.
QPixmap ImagemStatusCaixa(bool ok);
// A count with thousands separators of the default locale, no decimals.
QString MilharesCaixa(qint64 valor);

// The status picture of a page: empty, the tick or the cross.
class TImagemStatus : public QLabel
{
public:
    enum class TEstado { Nenhum, Ok, Erro };

    explicit TImagemStatus(QWidget *parent = nullptr);
    TEstado Estado() const { return m_estado; }
    void setEstado(TEstado estado);

private:
    TEstado m_estado = TEstado::Nenhum;
};

// Registers, deletes and withdraws returnable boxes, one scan at a time or
// as a range of codes. A scan never leaves the code field, so the operator
// can go on scanning; ranges run box by box (no transaction) and show their
// progress.
class TfrmCaixaCadastrarColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoTela = 25;

    explicit TfrmCaixaCadastrarColetor(QWidget *parent = nullptr);
    ~TfrmCaixaCadastrarColetor() override;

    QTabWidget *pgcCaixas = nullptr;
    QWidget *tbsCadastrar = nullptr;
    QWidget *tbsExcluir = nullptr;
    QWidget *tbsRetirar = nullptr;

    QComboBox *cbbTipoCaixa = nullptr;
    QLineEdit *edtCodigoCadastrar = nullptr;
    TImagemStatus *imgCadastrar = nullptr;
    QPushButton *btnGerarCodigos = nullptr;
    QLabel *lblProgressoCadastrar = nullptr;
    QLabel *lblTotalCadastrar = nullptr;

    QLineEdit *edtCodigoExcluir = nullptr;
    TImagemStatus *imgExcluir = nullptr;
    QPushButton *btnExcluirCodigos = nullptr;
    QLabel *lblProgressoExcluir = nullptr;
    QLabel *lblExcluirMensagem = nullptr;

    QComboBox *cbbMotivo = nullptr;
    QLineEdit *edtCodigoRetirar = nullptr;
    TImagemStatus *imgRetirar = nullptr;
    QPushButton *btnRetirarCodigos = nullptr;
    QLabel *lblProgressoRetirar = nullptr;

    TMemTable *cdsTipos = nullptr;
    TMemTable *cdsMotivos = nullptr;

public slots:
    void btnGerarCodigosClick();
    void btnExcluirCodigosClick();
    void btnRetirarCodigosClick();

protected:
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;
    // Refused while a range is running.
    void closeEvent(QCloseEvent *evento) override;

private:
    using TOperacao = std::function<void(qint64 codigo)>;

    QWidget *montarCadastrar();
    QWidget *montarExcluir();
    QWidget *montarRetirar();

    void CarregarTipos();
    void CarregarMotivos();
    // Reloads both lists; a failure is shown, never thrown.
    void Recarregar();
    void SelecionarTipo();
    void SelecionarMotivo();
    // The chosen type's code; fails with "Selecione o Tipo de Caixa!".
    int TipoAtual();
    int MotivoAtual();

    // The step run when a code field is left. manterFoco: the scanner's
    // Enter keeps the focus in the field for the next scan.
    void SairCodigoCadastrar(bool manterFoco);
    void SairCodigoExcluir(bool manterFoco);
    void SairCodigoRetirar(bool manterFoco);
    // Runs the operation of one code of a range; a code that does not
    // exist is added to ausentes instead of failing.
    static void ContarAusente(QList<qint64> &ausentes, qint64 codigo, const std::function<void()> &operacao);
    // "Códigos não encontrados: n" and the first codes.
    static QString TextoAusentes(const QList<qint64> &ausentes);
    // The field's text reduced to its digits (written back); empty when
    // nothing is left or the text was already processed by a step.
    QString CodigoDoCampo(QLineEdit *campo, bool forcar);
    void Concluir(QLineEdit *campo, bool manterFoco);

    // Runs operacao for every code of the range, showing "<verbo> caixa nº
    // i de n". continuar: a failing code is counted and the loop goes on;
    // otherwise the loop stops there and the error is thrown with how many
    // codes were done. Returns the number of codes that failed.
    qint64 ProcessarIntervalo(qint64 inicial, qint64 final, const QString &verbo, QLabel *progresso,
                              const TOperacao &operacao, bool continuar);

    QString vgTipoLembrado;
    bool vgProcessando = false;
    bool m_interromper = false;
};
