#pragma once

#include "frmpadraocoletor.h"

class QLabel;
class QLineEdit;
class QTableView;
class TGridModel;
class TMemTable;

// Boxes coming back from the stores: each scanned box becomes available
// again and joins the list of this counting, until Novo starts another.
class TfrmCaixaRetornoColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    static constexpr int FuncaoTela = 26;

    explicit TfrmCaixaRetornoColetor(QWidget *parent = nullptr);
    ~TfrmCaixaRetornoColetor() override;

    // Asks before emptying the counting.
    void Novo() override;

    QLineEdit *edtCodigo = nullptr;
    QLabel *imgRetorno = nullptr;
    QLabel *lblTotal = nullptr;
    QTableView *dbgCaixas = nullptr;
    TMemTable *cdsCaixas = nullptr;
    TGridModel *grdCaixas = nullptr;

protected:
    void Limpar() override;
    bool AoPressionarTecla(QWidget *campo, QKeyEvent *tecla) override;

private:
    // The step of leaving edtCodigo; throws the refusal with the field empty.
    void SairCodigo();
    void AtualizarTotal();
};
