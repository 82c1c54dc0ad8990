#pragma once

#include "memtable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>

#include <functional>

class QHeaderView;
class QTableView;

// Colours of a row or cell; an invalid colour keeps the view's default.
struct TCores
{
    QColor fundo;
    QColor texto;
};

struct TColunaGrid
{
    QString campo;
    QString titulo;                    // the field's label when empty
    int largura = 0;                   // pixels; 0 keeps the view's default
    Qt::Alignment alinhamento = {};    // empty: numbers right, the rest left
    QString formato;                   // replaces the field's display format
};

// A grid over an in-memory table (not owned): one row per visible row of the
// table, in its view order, so a view row is the table's recNo.
class TGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using TCorLinha = std::function<TCores(const TMemRow &)>;
    using TCorCelula = std::function<TCores(const TMemRow &, const QString &campo)>;

    explicit TGridModel(TMemTable *tabela, QObject *parent = nullptr);

    TMemTable *tabela() const { return m_tabela; }

    // An empty list shows every field of the table with its label.
    void setColunas(QList<TColunaGrid> colunas);
    // The columns shown, with titles filled in.
    QList<TColunaGrid> colunas() const;
    QString campoDaColuna(int coluna) const;
    int colunaDoCampo(QStringView campo) const;  // -1 when not shown

    void setCorLinha(TCorLinha cor);
    // Wins over the row colour for the parts it sets.
    void setCorCelula(TCorCelula cor);

    // Column widths are lost when a view's section count changes, so vincular
    // re-applies them; call this directly for views not bound with vincular.
    void aplicarLarguras(QTableView *visao) const;
    // Sets the model on the view, applies the widths and keeps the view's
    // current row and the table's current row in step.
    void vincular(QTableView *visao);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void colunasRedefinidas();

private:
    struct TColunaEfetiva
    {
        TColunaGrid coluna;
        int indice = -1;  // field in the table; -1 shows empty cells
        TTipoCampo tipo = TTipoCampo::Texto;
        QString formato;
        Qt::Alignment alinhamento;
    };

    void resolverColunas();
    void redefinir();
    TCores cores(int linha, const TColunaEfetiva &coluna) const;
    QString tituloVisivel(int secao, const QString &titulo) const;

    QPointer<TMemTable> m_tabela;
    QPointer<QHeaderView> m_cabecalho;
    QList<TColunaGrid> m_configuradas;
    QList<TColunaEfetiva> m_colunas;
    TCorLinha m_corLinha;
    TCorCelula m_corCelula;
};
