#pragma once

#include "frmpadraocoletor.h"

class QFrame;
class QLabel;
class QProgressBar;
class TMemTable;

// How full the distribution centre is: usable picking and pallet
// addresses, the share that holds stock, and the units stored. Read once,
// when the screen is made.
class TFrmMapeamentoCDColetor : public TfrmPadraoColetor
{
    Q_OBJECT

public:
    explicit TFrmMapeamentoCDColetor(QWidget *parent = nullptr);

    TMemTable *CdsMapeamento = nullptr;
    QFrame *PnlPicking = nullptr;
    QLabel *LblEndPicking = nullptr;
    QProgressBar *PgbPicking = nullptr;
    QLabel *LblPercPicking = nullptr;
    QLabel *LblEstPicking = nullptr;
    QFrame *PnlPallet = nullptr;
    QLabel *LblEndPallet = nullptr;
    QProgressBar *PgbPallet = nullptr;
    QLabel *LblPercPallet = nullptr;
    QLabel *LblEstPallet = nullptr;

private:
    struct TPainel
    {
        QFrame *painel;
        QLabel *enderecos;
        QProgressBar *barra;
        QLabel *percentual;
        QLabel *estoque;
    };
    TPainel CriarPainel(const QString &titulo, const QColor &fundo, const QColor &barra, bool picking);
    void Carregar();
};
