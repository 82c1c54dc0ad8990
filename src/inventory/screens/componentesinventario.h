#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

class QTabWidget;
class TMemRow;
class TMemTable;
struct TLeituraProduto;

// Small pieces both inventory screens build their pages from.
namespace ComponentesInventario {

inline const QColor Verde{0, 128, 0};
inline const QColor VerdeClaro{0, 234, 58};

// A read-only grid outside the Enter chain.
inline QTableView *CriarGrade(QWidget *pai, const QString &nome)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setFocusPolicy(Qt::ClickFocus);
    grade->verticalHeader()->setDefaultSectionSize(18);
    grade->verticalHeader()->setVisible(false);
    return grade;
}

inline QPushButton *Botao(const QString &texto, QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// A coloured caption explaining a row colour.
inline QLabel *Legenda(const QString &texto, const QColor &cor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::WindowText, qGray(cor.rgb()) < 100 ? QColor(Qt::white) : QColor(Qt::black));
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

inline QString TextoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

inline bool EhPallet(const QString &tipo)
{
    return tipo.toUpper() == QLatin1String("PALLET");
}

inline bool EhPicking(const QString &tipo)
{
    return tipo.toUpper() == QLatin1String("PICKING");
}

// The open list's number beside the pages' tabs (the maximised screen shows
// no caption); hidden until a list is open.
QLabel *CriarNumeroAba(QTabWidget *paginas, const QString &nome);

// Enter in a list's number field: the listed row of exactly that number
// becomes the current one (true). An empty field opens nothing (false); a
// number no row has is refused as "<nome> <n> não encontrado!", the field
// selected for the next scan.
bool LocalizarNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna, const QString &nome);

// A set of pages that takes no focus: keys and scans stay in the fields.
QTabWidget *CriarPaginas(QWidget *pai, const QString &nome);

// The screen's layout: its pages over the key line.
void MontarTela(QWidget *tela, QTabWidget *paginas, QLabel *teclas);

// The list page alone until a list is open; then the counting page
// (current) and the items page.
void MostrarPaginas(QTabWidget *paginas, bool aberta);

// The open list's number beside the tabs, and the key line, shown while a
// list is open.
void MostrarNumeroAberto(QLabel *numero, QLabel *teclas, bool aberta, int codigo);

// The site's address masks, read when a screen is built.
struct TMascarasEndereco
{
    QString Pallet;
    QString Picking;

    static TMascarasEndereco Ler();
    // A picking address with the picking mask, any other with the pallet's.
    QString DoTipo(const QString &endereco, const QString &tipo) const;
};

// The completion bar of a list row: 0 to 10 segments, one per 10 % of its
// rows completed (TCompl of TReg).
int SegmentosConclusao(const TMemRow &linha);
// The bar as the list's computed "Perc" column.
void AdicionarBarraConclusao(TMemTable *lista);

// The list page: the number field over the grid of lists.
void MontarPaginaLista(QWidget *pagina, const QString &rotulo, QLineEdit *numero, QTableView *grade);
// Typing a number makes the first row whose number starts with it the
// current one; a row made current elsewhere shows its number in the field.
void AcompanharNumero(QLineEdit *campo, TMemTable *lista, const QString &coluna);

// A set of pages filling a page of the screen.
QTabWidget *CriarPaginasNaPagina(QWidget *pagina, const QString &nome);

// The screen's members a counting page's fields are created into.
struct TCamposContagem
{
    QLineEdit *&Codigo1;
    QLineEdit *&Codigo2;
    QLineEdit *&DtFabricacao;
    QLineEdit *&DtVencimento;
    QLineEdit *&Quantidade;
    QPushButton *&Inserir;
    QLabel *&lblCodigo1;
    QLabel *&lblCodigo2;
    QLabel *&lblDescricao;
};
// The fields of a counting page, created in Enter order: the two codes
// (labels "Endereço:" and "Produto:" until a list says which is which),
// the lot control the screen makes in criarLote, dates, quantity (bold) and
// "Inserir"; then the description, bold too.
void CriarCamposContagem(QWidget *pagina, const TCamposContagem &campos, const QString &nomeCodigo1,
                         const QString &nomeCodigo2, const std::function<void()> &criarLote);

// The lots (NmLote) a lookup found, in its order, blank ones left out.
QStringList Lotes(TMemTable *tabela, bool semRepetir = false);

// A picking address holds its own product only: refused with mensagem when
// the address looked up is a picking one and the product's picking is not
// localizacao.
void RecusarForaDoPicking(TMemTable *endereco, TMemTable *produto, const QString &localizacao,
                          const QString &mensagem);

// Asked when the address scanned is not one the list has for the product:
// true when the operator counts it anyway.
bool AdicionarEnderecoNaoListado();

// The product a scan names (a GS1 label's by its GTIN); a code that is not
// a number is refused with mensagem.
TLeituraProduto LerProdutoNumerico(const QString &texto, const QString &mensagem);

} // namespace ComponentesInventario
