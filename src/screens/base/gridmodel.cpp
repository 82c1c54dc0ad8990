/*
 * Shows a TMemTable as a read-only table model. resolverColunas turns the configured columns, or
 * every field of the table when none are configured, into effective columns holding field index,
 * type, format and alignment, and data formats each cell from them. The model resets when the
 * table signals redefinida or is destroyed, and a changed row repaints only that row. vincular
 * binds a QTableView: it applies widths, shortens header titles to the width of their section, and
 * keeps the view's current row and the table's recNo in step both ways. Optional row and cell
 * callbacks give background and text colours.
 */
#include "gridmodel.h"

#include "formatacao.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOption>
#include <QItemSelectionModel>
#include <QTableView>

TGridModel::TGridModel(TMemTable *tabela, QObject *parent)
    : QAbstractTableModel(parent), m_tabela(tabela)
{
    // Resolved before the null check so m_colunas is built even without a table (it then stays
    // empty).
    resolverColunas();
    if (!tabela)
        return;
    connect(tabela, &TMemTable::redefinida, this, &TGridModel::redefinir);
    // A row change outside the current row count is ignored.
    connect(tabela, &TMemTable::linhaAlterada, this, [this](int linha) {
        if (linha >= 0 && linha < rowCount() && columnCount() > 0)
            emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
    // The model is reset when its table goes away.
    connect(tabela, &QObject::destroyed, this, &TGridModel::redefinir);
}

void TGridModel::redefinir()
{
    const int antes = static_cast<int>(m_colunas.size());
    // The reset makes views drop their indexes before the columns are rebuilt from the table's
    // current fields.
    beginResetModel();
    resolverColunas();
    endResetModel();
    // Default columns follow the fields of each packet.
    if (m_configuradas.isEmpty() || antes != m_colunas.size())
        emit colunasRedefinidas();
}

void TGridModel::resolverColunas()
{
    m_colunas.clear();
    // Configured columns win; with none, each field of the table becomes a column in field order,
    // titled by its label or name.
    QList<TColunaGrid> fonte = m_configuradas;
    if (fonte.isEmpty() && m_tabela) {
        for (const TCampoDef &c : m_tabela->campos())
            fonte.append({c.nome, c.rotuloOuNome()});
    }
    for (const TColunaGrid &c : std::as_const(fonte)) {
        TColunaEfetiva e;
        e.coluna = c;
        // A configured field the table lacks keeps index -1: the column is still shown, titled by
        // the field name, with empty cells.
        e.indice = m_tabela ? m_tabela->indiceCampo(c.campo) : -1;
        if (e.indice >= 0) {
            const TCampoDef &def = m_tabela->campos().at(e.indice);
            e.tipo = def.tipo;
            // The column's own format overrides the field's; an empty title falls back to the
            // field's label or name.
            e.formato = c.formato.isEmpty() ? def.formato : c.formato;
            if (e.coluna.titulo.isEmpty())
                e.coluna.titulo = def.rotuloOuNome();
        } else {
            e.formato = c.formato;
            if (e.coluna.titulo.isEmpty())
                e.coluna.titulo = c.campo;
        }
        // Example: a Decimal field with no alignment gets AlignRight|AlignVCenter; a Texto field
        // set to AlignTop gets AlignLeft|AlignTop.
        const bool numero = e.tipo == TTipoCampo::Inteiro || e.tipo == TTipoCampo::Decimal;
        Qt::Alignment a = c.alinhamento;
        if (!(a & Qt::AlignHorizontal_Mask))
            a |= numero ? Qt::AlignRight : Qt::AlignLeft;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        e.alinhamento = a;
        m_colunas.append(e);
    }
}

void TGridModel::setColunas(QList<TColunaGrid> colunas)
{
    beginResetModel();
    m_configuradas = std::move(colunas);
    resolverColunas();
    endResetModel();
    // Emitted on every call, so a bound view re-applies the widths lost in the reset.
    emit colunasRedefinidas();
}

QList<TColunaGrid> TGridModel::colunas() const
{
    QList<TColunaGrid> r;
    for (const TColunaEfetiva &e : m_colunas)
        r.append(e.coluna);
    return r;
}

QString TGridModel::campoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < m_colunas.size() ? m_colunas.at(coluna).coluna.campo : QString();
}

int TGridModel::colunaDoCampo(QStringView campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i) {
        // Field names match without regard to case; the first matching column is returned.
        if (QStringView(m_colunas.at(i).coluna.campo).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TGridModel::setCorLinha(TCorLinha cor)
{
    m_corLinha = std::move(cor);
    // A new callback takes effect by repainting every cell; nothing is emitted when the model is
    // empty.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TGridModel::setCorCelula(TCorCelula cor)
{
    m_corCelula = std::move(cor);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TGridModel::aplicarLarguras(QTableView *visao) const
{
    for (int i = 0; i < m_colunas.size(); ++i) {
        // Only positive widths are set; other columns keep the view's current width.
        if (m_colunas.at(i).coluna.largura > 0)
            visao->setColumnWidth(i, m_colunas.at(i).coluna.largura);
    }
}

void TGridModel::vincular(QTableView *visao)
{
    visao->setModel(this);
    aplicarLarguras(visao);
    // Titles are cut to the width their column has now.
    m_cabecalho = visao->horizontalHeader();
    // Each resize asks the header to redraw that section, so tituloVisivel shortens its title
    // again for the new width.
    connect(m_cabecalho, &QHeaderView::sectionResized, this,
            [this](int secao) { emit headerDataChanged(Qt::Horizontal, secao, secao); });
    connect(this, &TGridModel::colunasRedefinidas, visao, [this, visao] { aplicarLarguras(visao); });
    if (!m_tabela)
        return;

    // The view may outlive the model: the lambdas below run in the view's context.
    const QPointer<TGridModel> modelo(this);
    // Moves the view's selection to the table's current record. It returns without change when the
    // model is gone, the view has another model, the row is out of range or the row is already
    // current; the current column is kept (0 when none).
    auto mostrarAtual = [modelo, visao](int linha) {
        if (!modelo || visao->model() != modelo || linha < 0 || linha >= modelo->rowCount()
            || visao->currentIndex().row() == linha)
            return;
        const int coluna = std::max(visao->currentIndex().column(), 0);
        visao->selectionModel()->setCurrentIndex(modelo->index(linha, coluna),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    connect(m_tabela, &TMemTable::registroAtualAlterado, visao, mostrarAtual);
    // The reverse direction: choosing a row in the view sets the table's recNo. The two do not
    // loop, because mostrarAtual returns when the view is already on that row.
    connect(visao->selectionModel(), &QItemSelectionModel::currentRowChanged, visao,
            [modelo](const QModelIndex &atual) {
                if (modelo && modelo->m_tabela && atual.isValid())
                    modelo->m_tabela->setRecNo(atual.row());
            });
    // Shows the table's current record at once.
    mostrarAtual(m_tabela->recNo());
}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the root has rows.
    return parent.isValid() || !m_tabela ? 0 : m_tabela->recordCount();
}

int TGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

TCores TGridModel::cores(int linha, const TColunaEfetiva &coluna) const
{
    TCores r;
    // Reached only from data with a valid index, which needs rows and so a table.
    if (m_corLinha)
        r = m_corLinha(m_tabela->linha(linha));
    // Example: the row callback gives a yellow background and black text, the cell callback only a
    // red background; the cell is red with black text.
    if (m_corCelula) {
        const TCores celula = m_corCelula(m_tabela->linha(linha), coluna.coluna.campo);
        if (celula.fundo.isValid())
            r.fundo = celula.fundo;
        if (celula.texto.isValid())
            r.texto = celula.texto;
    }
    return r;
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of other models or out of range before m_colunas is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TColunaEfetiva &coluna = m_colunas.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A column without a field shows empty text, and its EditRole value is an empty QVariant.
        if (coluna.indice < 0)
            return QString();
        return FormatarValor(m_tabela->value(index.row(), coluna.indice), coluna.tipo, coluna.formato);
    case Qt::EditRole:
        return coluna.indice < 0 ? QVariant() : m_tabela->value(index.row(), coluna.indice);
    case Qt::TextAlignmentRole:
        return int(coluna.alinhamento);  // int: what delegates and testers read
    case Qt::BackgroundRole: {
        const QColor c = cores(index.row(), coluna).fundo;
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = cores(index.row(), coluna).texto;
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers (the row indicator) and out-of-range sections keep the base class's
    // numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TColunaEfetiva &coluna = m_colunas.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return tituloVisivel(section, coluna.coluna.titulo);
    case Qt::SizeHintRole: {
        // With a width set, the hint is that width by the header font's line height plus 8 pixels.
        if (coluna.coluna.largura <= 0)
            return {};
        // The header takes the height of its sections' hints, so give a real one.
        const QFontMetrics fm(QApplication::font("QHeaderView"));
        return QSize(coluna.coluna.largura, fm.height() + 8);
    }
    case Qt::TextAlignmentRole:
        // Header text follows the column's horizontal alignment but is always centred vertically.
        return int((coluna.alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QString TGridModel::tituloVisivel(int secao, const QString &titulo) const
{
    // The header draws a title too wide for its column cut at the side it is
    // aligned away from: right-aligned ones lose their first letters ("aldo").
    // Cut here, at the end, marked "…".
    QHeaderView *cabecalho = m_cabecalho;
    // Without a bound header, or before the header has this section, the full title is returned.
    if (!cabecalho || cabecalho->model() != this || secao >= cabecalho->count())
        return titulo;
    QStyleOptionHeader opcao;
    opcao.initFrom(cabecalho);
    opcao.section = secao;
    opcao.orientation = Qt::Horizontal;
    opcao.text = titulo;
    // The style computes the label area of a section as wide as it is now; the height is at least
    // 1 so the rectangle is never empty.
    opcao.rect = QRect(0, 0, cabecalho->sectionSize(secao), std::max(cabecalho->height(), 1));
    const int largura = cabecalho->style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, cabecalho).width();
    if (largura <= 0)
        return titulo;
    // Example: a right-aligned title too wide for its section comes back with its end replaced by
    // "…", keeping its first letters.
    return cabecalho->fontMetrics().elidedText(titulo, Qt::ElideRight, largura);
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
