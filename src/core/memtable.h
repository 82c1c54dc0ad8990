#pragma once

#include "datapacket.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QCollator;
class TMemTable;

// Read-only view of one row, handed to calculated fields, filters and grid
// colours. Valid until the table changes. Unknown fields throw EColetor;
// NULL reads as "", 0, 0.0 and an invalid date.
class TMemRow
{
public:
    QVariant value(QStringView campo) const;
    bool isNull(QStringView campo) const;
    // The field's default display text (dates "dd/MM/yyyy", decimals with the
    // locale's separator), never its display format.
    QString asString(QStringView campo) const;
    qlonglong asInteger(QStringView campo) const;
    double asFloat(QStringView campo) const;
    QDate asDate(QStringView campo) const;
    QDateTime asDateTime(QStringView campo) const;

private:
    friend class TMemTable;
    TMemRow(const TMemTable *tabela, int indice) : m_tabela(tabela), m_indice(indice) {}

    const TMemTable *m_tabela;
    int m_indice;  // position in storage, not in the view
};

// The in-memory table that screens load a data packet into: a view of the
// rows through an optional filter and sort order, a current row, and edits.
//
// Sorting is stable, NULL first when ascending; numbers compare numerically,
// dates chronologically and texts with QCollator of the default QLocale, so
// "ana" comes before "Bruno" as an operator expects.
class TMemTable : public QObject
{
    Q_OBJECT

public:
    using TCalculo = std::function<QVariant(const TMemRow &)>;
    using TCondicao = std::function<bool(const TMemRow &)>;

    explicit TMemTable(QObject *parent = nullptr);

    // Replaces columns and rows; keeps the order, filter and calculated fields.
    // The current row becomes the first visible one.
    void carregar(const TDataPacket &pacote);
    // Drops the rows, keeps the fields.
    void limpar();
    // The visible rows in view order, without the calculated fields.
    TDataPacket pacote() const;

    // The packet's columns followed by the calculated ones.
    const QList<TCampoDef> &campos() const { return m_campos; }
    // Without regard to case; -1 when absent.
    int indiceCampo(QStringView nome) const;
    // Throws EColetor "Campo \"x\" não encontrado.".
    int indiceCampoObrigatorio(QStringView nome) const;
    // The value is normalised to the field's type and recomputed whenever its
    // row is loaded or edited.
    void adicionarCampoCalculado(const TCampoDef &campo, TCalculo calculo);

    // Navigation over the visible rows. Like the classic cursor: first() sets
    // bof, last() and a next() past the end set eof, so
    // `first(); while (!eof()) { ...; next(); }` visits every row.
    int recordCount() const { return static_cast<int>(m_visao.size()); }
    bool isEmpty() const { return m_visao.isEmpty(); }
    int recNo() const { return m_atual; }  // 0-based; -1 when empty
    void setRecNo(int linhaVisao);          // clamped into the view
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // The current row; with no current row every field reads as NULL.
    QVariant fieldByName(QStringView campo) const;
    bool isNull(QStringView campo) const;
    QString asString(QStringView campo) const;
    qlonglong asInteger(QStringView campo) const;
    double asFloat(QStringView campo) const;
    QDate asDate(QStringView campo) const;
    QDateTime asDateTime(QStringView campo) const;

    // Any visible row, by its position in the view.
    QVariant value(int linhaVisao, QStringView campo) const;
    QVariant value(int linhaVisao, int indiceCampo) const;
    TMemRow linha(int linhaVisao) const;

    // Moves to the first visible row whose fields equal the values (after
    // converting each value to its field's type: 5, 5LL, 5.0 and "5" all
    // match an integer 5). Returns false and stays put when none does.
    bool locate(const QStringList &campos, const QVariantList &valores, bool semCaixa = false);
    bool locate(const QString &campo, const QVariant &valor, bool semCaixa = false);

    // An empty function shows every row.
    void setFiltro(TCondicao filtro);
    bool filtrado() const { return static_cast<bool>(m_filtro); }

    // Field names separated by ";", blanks around each ignored, ":D" for
    // descending ("dtValidade:D;cdLote"). Kept verbatim. Unknown names throw
    // once the table has fields; an order set before the packet waits for it,
    // and names a later packet lacks are skipped.
    void setIndexFieldNames(const QString &ordem);
    QString indexFieldNames() const { return m_ordem; }

    // Over the visible rows; NULL counts 0.
    double soma(QStringView campo) const;
    int contar(const TCondicao &condicao) const;

    // Edits re-apply filter and order; the current row follows its record, or
    // stays at the same position when the record left the view.
    // Converts the value to the field's type; an empty text is NULL.
    void setValor(QStringView campo, const QVariant &valor);
    // Appends a row (missing fields NULL) that becomes the current one.
    void inserir(const QVariantMap &valores);
    void excluir();

signals:
    // The row set or the fields changed: load, filter, order, insert, delete.
    void redefinida();
    // The values of one row changed and the view kept its order.
    void linhaAlterada(int linhaVisao);
    // Emitted when the current row moves, and after every redefinida().
    void registroAtualAlterado(int linhaVisao);

private:
    friend class TMemRow;

    struct TCalculado
    {
        TCampoDef campo;
        TCalculo calculo;
    };
    struct TChave
    {
        int campo;
        bool descendente;
    };

    QVariant valorArmazenado(int indice, QStringView campo) const;
    int registroAtual() const;
    void exigirRegistro() const;
    void calcular(int indice);
    QList<TChave> chaves(bool validar) const;
    QList<int> montarVisao() const;
    int compararLinhas(int a, int b, const QList<TChave> &ordem, const QCollator &colador) const;
    bool continuaNaVisao(int linhaVisao) const;
    void aplicarVisao(QList<int> visao, int registro, int posicaoReserva);
    void mover(int linhaVisao);

    QList<TCampoDef> m_campos;
    int m_camposPacote = 0;
    QList<TCalculado> m_calculados;
    QList<QVariantList> m_linhas;  // storage order
    QList<int> m_visao;            // storage positions in view order
    int m_atual = -1;
    bool m_eof = true;
    bool m_bof = true;
    TCondicao m_filtro;
    QString m_ordem;
};

// Makes the field the first sort key, as a grid's title click does: the name
// goes in with one blank on each side so that a name that begins another one
// is not mistaken for it.
void ToggleSortField(TMemTable &tabela, const QString &campo);
