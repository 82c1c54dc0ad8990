#pragma once

// The pages of the movement screen, one class per mode, and the small pieces
// they share. Internal to the stock screens: the screen's controls keep the
// form's names on TFrmMovimentacaoColetor (the menu set-up and the tests
// reach them there); each mode builds its own and drives them.

#include "datapacket.h"
#include "erros.h"
#include "frmmovimentacaocoletor.h"
#include "helpers.h"
#include "helperstela.h"
#include "memtable.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>

class TGridModel;

namespace movimentacao {

// An error after which the field keeps what was typed.
class EManter : public EColetor
{
public:
    using EColetor::EColetor;
};

// A refusal after which the focus goes to another control (emptied when
// asked), its text selected; the field being left keeps its text. The
// screen's base shows it by the shared refusal rule.
class EFocar : public ERecusaCampo
{
public:
    EFocar(QWidget *campo, const QString &mensagem, bool limpar = false) : ERecusaCampo(mensagem, campo, limpar) {}
};

inline const QString AreaEspera = QStringLiteral("99999999");
inline const QString MsgSemEstoque = QStringLiteral("Não há estoque para movimentação deste produto!");
inline const QString MsgConfirmacaoInvalida =
    QStringLiteral("Confirmação inválida!\rO endereço informado é diferente do endereço solicitado");
inline const QString MsgLoteDiferente = QStringLiteral(
    "Movimentação inválida!\rNão é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet");
inline const QString MsgInformeProduto = QStringLiteral("Informe o produto...");
inline const QString MsgQuantidadeZero = QStringLiteral("A Quantidade Movimentada deve ser maior que ZERO!");
inline const QString MsgLocalizacaoInvalida =
    QStringLiteral("Localização inválida!\rEste endereço não está cadastrado!");
inline const QString MsgEnderecoBloqueado = QStringLiteral("Endereço bloqueado! Não é permitido o uso.");
inline const QString MsgPickingDeOutro = QStringLiteral(
    "Endereço inválido!\rO endereço de picking informado não pertence ao produto selecionado!");
inline const QString MsgSucesso = QStringLiteral("Movimentação realizada com sucesso!");
inline const QString MsgPalletAntigo =
    QStringLiteral("O Endereço informado não é um Pallet ou já foi transferido!");
inline const QString MsgFlowrackAntigo = QStringLiteral("O Endereço informado não é um Flowrack ou já transferido!");

inline QString SemPontos(QString texto)
{
    return texto.remove(QLatin1Char('.')).trimmed();
}

// A scanned or typed address in its stored form.
inline QString Endereco(const QLineEdit *campo)
{
    return NormalizeAddressCode(RemoveSpaces(campo->text()));
}

inline QString Data(const QVariant &valor)
{
    return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The current row's value; empty or 0 while nothing is loaded.
inline QString TextoAtual(const TMemTable *tabela, QStringView campo)
{
    return tabela->isEmpty() ? QString() : tabela->asString(campo);
}

inline qlonglong InteiroAtual(const TMemTable *tabela, QStringView campo)
{
    return tabela->isEmpty() ? 0 : tabela->asInteger(campo);
}

// Caption on the left, control on the right; labels across.
struct TGrade
{
    explicit TGrade(QWidget *pagina) : pagina(pagina), grade(new QGridLayout(pagina))
    {
        grade->setContentsMargins(2, 2, 2, 2);
        grade->setHorizontalSpacing(4);
        grade->setVerticalSpacing(1);
        grade->setColumnStretch(1, 1);
    }

    QLabel *legenda(const QString &texto, QWidget *campo)
    {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha++, 1);
        return l;
    }

    template <class T>
    T *campo(const QString &texto, const char *nome, QLabel **rotulo = nullptr)
    {
        auto *c = new T(pagina);
        c->setObjectName(QLatin1String(nome));
        QLabel *l = legenda(texto, c);
        if (rotulo)
            *rotulo = l;
        return c;
    }

    QLineEdit *edit(const QString &texto, const char *nome, QLabel **rotulo = nullptr)
    {
        return campo<QLineEdit>(texto, nome, rotulo);
    }

    QLabel *rotulo(const QString &texto, const char *nome)
    {
        auto *l = new QLabel(texto, pagina);
        l->setObjectName(QLatin1String(nome));
        grade->addWidget(l, linha++, 0, 1, 2);
        return l;
    }

    QLabel *negrito(const QString &texto, const char *nome)
    {
        QLabel *l = rotulo(texto, nome);
        QFont fonte = l->font();
        fonte.setBold(true);
        l->setFont(fonte);
        return l;
    }

    void fim() { grade->setRowStretch(linha, 1); }

    QWidget *pagina;
    QGridLayout *grade;
    int linha = 0;
};

inline QWidget *Pagina(const char *nome)
{
    auto *p = new QWidget;
    p->setObjectName(QLatin1String(nome));
    return p;
}

} // namespace movimentacao

// One page of the screen: its controls, its field checks, what its
// confirmation says and how it records the move. The frame does the rest:
// the scan of addresses and products, the quantity check, the question and
// the success message.
class TModoMovimentacao
{
public:
    explicit TModoMovimentacao(TFrmMovimentacaoColetor &tela) : f(tela) {}
    virtual ~TModoMovimentacao() = default;
    TModoMovimentacao(const TModoMovimentacao &) = delete;
    TModoMovimentacao &operator=(const TModoMovimentacao &) = delete;

    // Builds the page, filling the screen's pointers to its controls.
    virtual QWidget *CriarPagina() = 0;
    // What a change clears, what leaving a field checks.
    virtual void Ligar() {}
    // The page as on choosing the mode, the focus on its first field.
    virtual void Limpar() {}

    // The confirmation: sets the screen's origin, destination and quantity
    // and adds the mode's lines to the question.
    virtual void Resumir() {}
    // The caption of the quantity line; empty when the mode moves no quantity.
    virtual QString RotuloQuantidade() const { return QStringLiteral("Quantidade: "); }
    // What stands at the destination, checked before the question.
    virtual void VerificarDestino() {}
    // The expiry of what the mode moves: the origin's current lot unless
    // the mode says otherwise (the earliest, for a whole address).
    virtual QDate VencimentoMovido() const;
    // The field where the destination is scanned.
    virtual QLineEdit *CampoDestino() const = 0;
    // Records the confirmed move.
    virtual void Gravar() {}

protected:
    TFrmMovimentacaoColetor &f;
};

// Mode 0: pallet to flowrack, the pallet proposed.
class TMovPalletFlowrack : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    QLineEdit *CampoDestino() const override { return f.edtPFConfirmarFlowrack; }
    void Gravar() override;

private:
    void LimparDepoisDoFlowrack();
    void SairFlowrack();
    void SairConfirmarPallet();
    void SairConfirmarFlowrack();
};

// Mode 1: pallet to pallet.
class TMovPalletPallet : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    void VerificarDestino() override;
    QLineEdit *CampoDestino() const override { return f.EdtDestinoMov; }
    void Gravar() override;

private:
    void LimparProduto();
    // The origin's current lot: its expiry and stock.
    void MostrarLote();
    void SairOrigem();
    void SairCodProduto();
    void SairLote();
    void SairQtdMovimentada();
};

// Mode 2: flowrack to pallet.
class TMovFlowrackPallet : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    void VerificarDestino() override;
    QLineEdit *CampoDestino() const override { return f.edtFPPallet; }
    void Gravar() override;

private:
    void LimparDepoisDoFlowrack();
    void SairFlowrack();
};

// Mode 3: whole pallet (or, with the mode list disabled, the relocation of
// a former pallet).
class TMovPalletInteiro : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    QString RotuloQuantidade() const override { return {}; }
    void VerificarDestino() override;
    QDate VencimentoMovido() const override;
    QLineEdit *CampoDestino() const override { return f.edtPIDestino; }
    void Gravar() override;

private:
    void SairOrigem();
};

// Mode 4: flowrack to flowrack (or, with the mode list disabled, the
// relocation of a former flowrack).
class TMovFlowrackFlowrack : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    QString RotuloQuantidade() const override { return QStringLiteral("Quantidade de estoque: "); }
    void VerificarDestino() override;
    QDate VencimentoMovido() const override;
    QLineEdit *CampoDestino() const override { return f.edtFFDestino; }
    void Gravar() override;

private:
    void LimparDepoisDaOrigem();
    void LimparProduto();
    void SairOrigem();
    void SairCodProduto();
    void SairDestino();
};

// Mode 5: storage of waiting-area goods.
class TMovArmazenagem : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    void VerificarDestino() override;
    QDate VencimentoMovido() const override;
    QLineEdit *CampoDestino() const override { return f.edtLocalizacao; }
    void Gravar() override;

private:
    void SairCodProduto();
    void LoteChange();
    void SairQtdMovimentada();
    void SairLocalizacao();

    TMemTable *cdsLotes = nullptr;    // waiting-area lots
    TDataPacket m_destino;            // destination lookup
};

// Mode 6: the waiting area's stock, a query only.
class TMovConsultaEspera : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Limpar() override;
    QLineEdit *CampoDestino() const override { return nullptr; }

private:
    TGridModel *m_grid = nullptr;
};

// The cross-docking face: a lot taken from cross-docking to an address.
class TMovCrossDocking : public TModoMovimentacao
{
public:
    using TModoMovimentacao::TModoMovimentacao;
    QWidget *CriarPagina() override;
    void Ligar() override;
    void Limpar() override;
    void Resumir() override;
    QDate VencimentoMovido() const override;
    QLineEdit *CampoDestino() const override { return f.EdtDestinoCross; }

private:
    void SairCodProduto();
    void LoteChange();
    void SairQtdMovimentada();
    void SairDestino();
    void Mover();

    TMemTable *cdsCross = nullptr;  // cross-docking lots
    TDataPacket m_destino;          // destination lookup
};

// The relocation of the stock of a former layout, run by the whole-pallet
// and flowrack pages while the mode list is disabled.
class TRealocacao
{
public:
    explicit TRealocacao(TFrmMovimentacaoColetor &tela) : f(tela) {}

    // The former pallet scanned as origin: the items it holds shown.
    void VerificarPallet(const QString &origem);
    // The former flowrack scanned as origin: its product, the product's new
    // picking address and the quantity to copy shown.
    void VerificarFlowrack(const QString &origem);
    // The destination must be the new picking address shown; the former
    // flowrack's product.
    qint64 VerificarDestinoFlowrack(const QString &destino);
    // Copies the former address's stock to the destination.
    void Executar(bool pallet);
    // After a relocation, the page again from the origin.
    void Recomecar(bool pallet);

private:
    TFrmMovimentacaoColetor &f;
    TDataPacket m_enderecoAntigo;  // last former-layout check
};
