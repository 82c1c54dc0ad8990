#pragma once

#include "gs1.h"

#include <QLineEdit>
#include <QList>

#include <functional>
#include <optional>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class TMemTable;

// The pieces the picking screens share: the single-volume screen and the
// consolidated one show an item the same way.

QLabel *TextoSeparacao(QWidget *pai, const QString &nome, const QString &texto = QString());
QPushButton *BotaoSeparacao(QWidget *pai, const QString &nome, const QString &texto);
// The item's address: bold, centred, in a panel.
QLabel *PainelEndereco(QWidget *pai, const QString &nome, int aumentoFonte);
// "Solicitada", "Un" and "Separada" over their edits, in rows 0 and 1 of
// the grid returned; the caller adds its own cells beside and below.
QGridLayout *GradeQuantidades(QWidget *pai, QLineEdit *solicitada, QLineEdit *unidade, QLineEdit *separada);
// The screen's tabs (PgcPrincipal), filling it: never focused, their bar
// disabled, since the pages follow the work, not the operator's clicks.
QTabWidget *AbasSeparacao(QWidget *tela);
// Shows one page of the tabs and hides the others' tabs.
void MostrarSoPagina(QTabWidget *abas, QWidget *pagina);
// The grid of the item's lots: read only, clicked but never tabbed into,
// short rows, at most three of them in sight.
QTableView *GradeLotesItem(QWidget *pai, const QString &nome);
// "Solicitada" and "Un" from a work list's requested quantity ("n Un",
// "n Cx(p)").
void MostrarSolicitada(const QString &qtSolicitada, QLineEdit *quantidade, QLineEdit *unidade);
// The cut confirmation's question for that many units; fim ends it ("?",
// or "," when the lot follows on the next line).
QString PerguntaCorte(qint64 unidades, QChar fim = QLatin1Char('?'));
// Asks whether to restart the volume (F6): true on "Sim".
bool ConfirmarReinicioVolume();

// What a volume or lot chosen in a field opens runs once the focus has
// left the field, after its exit check; a failure of abrir runs limpar
// (the screen back to the start) and is shown.
void AbrirDepois(QObject *tela, std::function<void()> abrir, std::function<void()> limpar);
// The function-key captions in one row, in a smaller font.
QHBoxLayout *LinhaTeclas(const QList<QLabel *> &rotulos);

// The keys of the item page, mapped alike on both screens: F3 typed
// quantity, F4 cut, F6 restart, F7 lot adjustment, F9 extra volume, and
// Enter in the scan field, or in the quantity field once opened for typing,
// the scan. Each action's failure is shown.
class TTeclasItem
{
public:
    virtual ~TTeclasItem() = default;

protected:
    // True when the key pressed in campo was one of these.
    bool TeclaDoItem(QWidget *campo, const QKeyEvent *tecla, const QLineEdit *codBarra, const QLineEdit *quantidade);

    virtual void TeclaF3() = 0;
    virtual void TeclaF4() = 0;
    virtual void TeclaF6() = 0;
    virtual void TeclaF7() = 0;
    virtual void TeclaF9() = 0;
    virtual void Escanear(bool doCampoQuantidade) = 0;
};

// The cut confirmation ("Confirmação de Corte"): a hidden framed panel of
// the screen itself, so that it stays usable while the item page under it
// is disabled. Extra labels go between the question and the buttons.
struct TPainelCorte
{
    QFrame *Painel = nullptr;
    QLabel *LblCorte = nullptr;
    QPushButton *Sim = nullptr;
    QPushButton *Nao = nullptr;
};
TPainelCorte CriarPainelCorte(QWidget *tela, const QString &nomeSim, const QString &nomeNao,
                              const QList<QLabel *> &extras = {});
// A hidden framed panel of the screen, with a vertical layout.
QFrame *PainelSobreposto(QWidget *tela, const QString &nome);
// Shows a panel over the screen: centred, at most 250 wide, topo pixels
// from the top, above its siblings.
void MostrarSobreposto(QWidget *tela, QWidget *painel, int topo);

// A lot line of an item and the units it gives.
struct TLoteDoItem
{
    int CdLote = 0;
    int CdEstoqueTipo = 0;
    int CdEndereco = 0;
    qint64 Quantidade = 0;
};
// The item's units spread over its lot lines (Lote grid rows) in their
// order, each line up to its Qtde; with contados, each line gives what was
// counted in it (QtdSep) instead.
QList<TLoteDoItem> LotesDoItem(const TMemTable &lotes, qint64 unidades, bool contados = false);

// The count in a quantity field (LerQuantidade); -1 when it holds none
// (empty, a letter in it, or more digits than a count has: a label scanned
// there by habit).
qint64 ContagemDoCampo(const QLineEdit *campo);
// The number of a work list's requested quantity ("n Un", "n Cx(p)").
qint64 NumeroSolicitado(const QString &qtSolicitada);

// Whether a scan (EAN, GS1 label or product code) is the item's product;
// an unreadable scan is not; a database error is thrown. With etiqueta, a
// label's fields come back too, read once.
bool LidoEhProduto(const QString &lido, qint64 cdProduto, std::optional<TLeituraGS1> *etiqueta = nullptr);
