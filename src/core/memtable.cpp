/*
 * Holds an in-memory table loaded from a TDataPacket. m_linhas keeps rows in storage order, with
 * the packet's fields first and calculated fields from m_camposPacote on. m_visao lists the
 * storage indices that pass the filter, sorted by the index field names; m_atual is a position in
 * m_visao, not in m_linhas. Any change that can alter filtering or order rebuilds the view with
 * montarVisao and installs it with aplicarVisao, which restores the current record and emits
 * signals. Values are stored in their field's canonical type by converter, so sorting and locate
 * compare like with like.
 */
#include "memtable.h"

#include "dialeto.h"
#include "erros.h"
#include "formatacao.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

bool fracionario(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

// Text to a number: the C notation first ("5.5"), then the locale's ("5,5").
QVariant numeroDeTexto(const QString &texto, bool *ok)
{
    qlonglong n = texto.toLongLong(ok);
    if (*ok)
        return n;
    double d = texto.toDouble(ok);
    if (*ok)
        return d;
    // QLocale() is the default locale, so "5,5" parses here only where the comma is the decimal
    // separator.
    d = QLocale().toDouble(texto, ok);
    return *ok ? QVariant(d) : QVariant();
}

QDateTime dataHoraDeTexto(const QString &texto)
{
    // Dialeto's reading is tried first; the dd/MM/yyyy formats, longest first, are tried only
    // while the result is still invalid.
    QDateTime d = Dialeto::lerDataHora(texto);
    for (const char *f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        if (d.isValid())
            break;
        d = QDateTime::fromString(texto, QLatin1String(f));
    }
    return d;
}

// The value in the canonical type of the field: qlonglong, double, QString,
// QDate, QDateTime or NULL. ok is false when it cannot be represented.
QVariant converter(const QVariant &valor, TTipoCampo tipo, bool *ok)
{
    *ok = true;
    if (EhNulo(valor))
        return {};
    const bool texto = valor.metaType().id() == QMetaType::QString;
    // Text fields take any value as its string, so a blank edit stays an empty string rather than
    // NULL.
    if (tipo == TTipoCampo::Texto)
        return valor.toString();
    if (texto && valor.toString().trimmed().isEmpty())
        return {};  // an emptied edit clears the field

    switch (tipo) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::Decimal: {
        QVariant numero = valor;
        if (texto)
            numero = numeroDeTexto(valor.toString().trimmed(), ok);
        else if (!EhInteiro(valor) && !fracionario(valor))
            *ok = false;
        if (!*ok)
            return {};
        if (tipo == TTipoCampo::Decimal)
            return numero.toDouble();
        if (EhInteiro(numero))
            return numero.toLongLong();
        const double d = numero.toDouble();
        // A double becomes an integer only when finite and whole: 3.0 gives 3, 3.5 fails. The
        // 9.0e18 bound stays below the qlonglong limit, so the cast cannot overflow.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) {
            *ok = false;
            return {};
        }
        return static_cast<qlonglong>(d);
    }
    case TTipoCampo::Data: {
        // A text holding a date and a time keeps only its date part.
        const QDate d = texto ? dataHoraDeTexto(valor.toString().trimmed()).date() : Dialeto::lerData(valor);
        *ok = d.isValid();
        return *ok ? QVariant(d) : QVariant();
    }
    case TTipoCampo::DataHora: {
        const QDateTime d = texto ? dataHoraDeTexto(valor.toString().trimmed()) : Dialeto::lerDataHora(valor);
        *ok = d.isValid();
        return *ok ? QVariant(d) : QVariant();
    }
    case TTipoCampo::Texto:
        break;
    }
    return valor;
}

template <typename T>
int sinal(const T &a, const T &b)
{
    // Gives -1, 0 or 1 without subtracting, so large values cannot overflow: a < b gives 0 - 1 =
    // -1.
    return (b < a) - (a < b);
}

int compararNumeros(const QVariant &a, const QVariant &b)
{
    // Two integers compare exactly as qlonglong; if either side is fractional, both go through
    // double.
    if (EhInteiro(a) && EhInteiro(b))
        return sinal(a.toLongLong(), b.toLongLong());
    return sinal(a.toDouble(), b.toDouble());
}

// NULL before any value; both sides already in the field's canonical type.
int comparar(const QVariant &a, const QVariant &b, TTipoCampo tipo, const QCollator *colador,
             Qt::CaseSensitivity caixa = Qt::CaseSensitive)
{
    const bool na = EhNulo(a);
    const bool nb = EhNulo(b);
    if (na || nb)
        return int(nb) - int(na);
    switch (tipo) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::Decimal:
        return compararNumeros(a, b);
    case TTipoCampo::Data:
        return sinal(Dialeto::lerData(a), Dialeto::lerData(b));
    case TTipoCampo::DataHora:
        return sinal(Dialeto::lerDataHora(a), Dialeto::lerDataHora(b));
    case TTipoCampo::Texto:
        break;
    }
    // Sorting passes a collator for locale order; locate passes nullptr, so caixa decides case
    // sensitivity.
    if (colador)
        return colador->compare(a.toString(), b.toString());
    return a.toString().compare(b.toString(), caixa);
}

QString textoDe(const QVariant &v, TTipoCampo tipo)
{
    if (EhNulo(v))
        return {};
    if (tipo == TTipoCampo::Texto)
        return v.toString();
    // Non-text values use the shared display formatting with an empty format.
    return FormatarValor(v, tipo, QString());
}

// Decimals round half away from zero, texts read as numbers.
qlonglong inteiroDe(const QVariant &v)
{
    if (EhNulo(v))
        return 0;
    // qRound64 rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (fracionario(v))
        return qRound64(v.toDouble());
    return v.toLongLong();
}

double decimalDe(const QVariant &v)
{
    return EhNulo(v) ? 0.0 : v.toDouble();
}

EColetor campoNaoEncontrado(QStringView nome)
{
    return EColetor(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
}

} // namespace

// --- TMemRow ---------------------------------------------------------------

QVariant TMemRow::value(QStringView campo) const
{
    return m_tabela->valorArmazenado(m_indice, campo);
}

bool TMemRow::isNull(QStringView campo) const
{
    return EhNulo(value(campo));
}

QString TMemRow::asString(QStringView campo) const
{
    const int i = m_tabela->indiceCampoObrigatorio(campo);
    // Reads the stored row directly, because the field's type is needed as well as its value.
    return textoDe(m_tabela->m_linhas.at(m_indice).at(i), m_tabela->m_campos.at(i).tipo);
}

qlonglong TMemRow::asInteger(QStringView campo) const
{
    return inteiroDe(value(campo));
}

double TMemRow::asFloat(QStringView campo) const
{
    return decimalDe(value(campo));
}

QDate TMemRow::asDate(QStringView campo) const
{
    return Dialeto::lerData(value(campo));
}

QDateTime TMemRow::asDateTime(QStringView campo) const
{
    return Dialeto::lerDataHora(value(campo));
}

// --- TMemTable: loading and fields -----------------------------------------

TMemTable::TMemTable(QObject *parent) : QObject(parent) {}

void TMemTable::carregar(const TDataPacket &pacote)
{
    m_campos = pacote.campos();
    // Recorded before the calculated definitions are appended, so every index at or past it is a
    // calculated field.
    m_camposPacote = static_cast<int>(m_campos.size());
    for (const TCalculado &c : std::as_const(m_calculados))
        m_campos.append(c.campo);

    m_linhas.clear();
    m_linhas.reserve(pacote.quantidade());
    for (const QVariantList &origem : pacote.linhas()) {
        QVariantList linha = origem;
        // resize also cuts a row longer than the field list down to that list.
        linha.resize(m_campos.size());  // short rows read NULL; room for calculated
        m_linhas.append(std::move(linha));
    }
    // Calculations and the filter run caller callbacks that may throw; on failure the table is
    // left with no rows and an empty view, and the exception goes on.
    try {
        for (int i = 0; i < m_linhas.size(); ++i)
            calcular(i);
        // -1 means no record to keep, so the position falls back to the first row of the new view.
        aplicarVisao(montarVisao(), -1, 0);
    } catch (...) {
        m_linhas.clear();
        aplicarVisao({}, -1, 0);
        throw;
    }
}

void TMemTable::limpar()
{
    m_linhas.clear();
    aplicarVisao({}, -1, 0);
}

TDataPacket TMemTable::pacote() const
{
    // Only packet fields are exported, and rows follow the view, so hidden rows are left out and
    // the current order is kept.
    TDataPacket p(m_campos.mid(0, m_camposPacote));
    for (int indice : m_visao)
        p.adicionarLinha(m_linhas.at(indice).mid(0, m_camposPacote));
    return p;
}

int TMemTable::indiceCampo(QStringView nome) const
{
    for (int i = 0; i < m_campos.size(); ++i) {
        // Names match without regard to case, and the first match wins.
        if (QStringView(m_campos[i].nome).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TMemTable::indiceCampoObrigatorio(QStringView nome) const
{
    const int i = indiceCampo(nome);
    if (i < 0)
        throw campoNaoEncontrado(nome);
    return i;
}

void TMemTable::adicionarCampoCalculado(const TCampoDef &campo, TCalculo calculo)
{
    // Checked before anything changes, so a rejected duplicate leaves fields and rows as they
    // were.
    if (indiceCampo(campo.nome) >= 0)
        throw EColetor(QStringLiteral("Campo \"%1\" já existe.").arg(campo.nome));
    m_calculados.append({campo, std::move(calculo)});
    m_campos.append(campo);
    for (QVariantList &linha : m_linhas)
        linha.append(QVariant());
    // Taken before recalculating, so the same stored row stays current in the new view.
    const int registro = registroAtual();
    for (int i = 0; i < m_linhas.size(); ++i)
        calcular(i);
    aplicarVisao(montarVisao(), registro, 0);
}

void TMemTable::calcular(int indice)
{
    for (int k = 0; k < m_calculados.size(); ++k) {
        const TCalculado &c = m_calculados.at(k);
        bool ok = false;
        // A result the field's type cannot hold reads as NULL, as a failed cast would.
        m_linhas[indice][m_camposPacote + k] = converter(c.calculo(TMemRow(this, indice)), c.campo.tipo, &ok);
    }
}

// --- View ------------------------------------------------------------------

QList<TMemTable::TChave> TMemTable::chaves(bool validar) const
{
    QList<TChave> r;
    // "Nome; Qtd:d" gives Nome ascending then Qtd descending; the ":D" suffix is matched in any
    // case and empty parts are skipped.
    const auto partes = QStringView(m_ordem).split(u';');
    for (QStringView parte : partes) {
        parte = parte.trimmed();
        bool descendente = false;
        if (parte.endsWith(u":D", Qt::CaseInsensitive)) {
            descendente = true;
            parte = parte.chopped(2).trimmed();
        }
        if (parte.isEmpty())
            continue;
        const int i = indiceCampo(parte);
        // Building a view skips unknown names; setIndexFieldNames passes validar true so they are
        // rejected there instead.
        if (i < 0) {
            if (validar)
                throw campoNaoEncontrado(parte);
            continue;
        }
        r.append({i, descendente});
    }
    return r;
}

QList<int> TMemTable::montarVisao() const
{
    QList<int> visao;
    visao.reserve(m_linhas.size());
    for (int i = 0; i < m_linhas.size(); ++i) {
        // With no filter every stored row enters the view.
        if (!m_filtro || m_filtro(TMemRow(this, i)))
            visao.append(i);
    }
    const QList<TChave> ordem = chaves(false);
    if (!ordem.isEmpty()) {
        const QCollator colador;  // default QLocale
        // Stable over storage order, so ties keep the packet's order.
        std::stable_sort(visao.begin(), visao.end(),
                         [&](int a, int b) { return compararLinhas(a, b, ordem, colador) < 0; });
    }
    return visao;
}

int TMemTable::compararLinhas(int a, int b, const QList<TChave> &ordem, const QCollator &colador) const
{
    for (const TChave &k : ordem) {
        const int c = comparar(m_linhas.at(a).at(k.campo), m_linhas.at(b).at(k.campo), m_campos.at(k.campo).tipo,
                               &colador);
        if (c != 0)
            return k.descendente ? -c : c;
    }
    return 0;
}

bool TMemTable::continuaNaVisao(int linhaVisao) const
{
    const int registro = m_visao.at(linhaVisao);
    if (m_filtro && !m_filtro(TMemRow(this, registro)))
        return false;
    const QList<TChave> ordem = chaves(false);
    if (ordem.isEmpty())
        return true;
    const QCollator colador;
    // The view is sorted by the keys, then by storage position.
    auto antes = [&](int a, int b) {
        const int c = compararLinhas(a, b, ordem, colador);
        // Storage position breaks ties, matching the stable sort over storage order.
        return c < 0 || (c == 0 && a < b);
    };
    // Checking only the neighbours is enough because the rest of the view was already in order.
    if (linhaVisao > 0 && !antes(m_visao.at(linhaVisao - 1), registro))
        return false;
    if (linhaVisao + 1 < recordCount() && !antes(registro, m_visao.at(linhaVisao + 1)))
        return false;
    return true;
}

void TMemTable::aplicarVisao(QList<int> visao, int registro, int posicaoReserva)
{
    m_visao = std::move(visao);
    // The record is found by storage index; if it has left the view, posicaoReserva is clamped
    // into range: with 3 visible rows, 5 gives position 2.
    int pos = registro >= 0 ? static_cast<int>(m_visao.indexOf(registro)) : -1;
    if (pos < 0)
        pos = m_visao.isEmpty() ? -1 : std::clamp(posicaoReserva, 0, recordCount() - 1);
    m_atual = pos;
    m_eof = m_visao.isEmpty();
    m_bof = m_atual <= 0;
    // Both signals go out on every call, even when the position did not change.
    emit redefinida();
    emit registroAtualAlterado(m_atual);
}

int TMemTable::registroAtual() const
{
    return m_atual >= 0 ? m_visao.at(m_atual) : -1;
}

void TMemTable::mover(int linhaVisao)
{
    // No signal when the position is unchanged.
    if (linhaVisao == m_atual)
        return;
    m_atual = linhaVisao;
    emit registroAtualAlterado(m_atual);
}

// --- Navigation ------------------------------------------------------------

void TMemTable::setRecNo(int linhaVisao)
{
    if (isEmpty())
        return;
    // Explicit positioning clears both flags, even on the first or last row.
    m_eof = m_bof = false;
    mover(std::clamp(linhaVisao, 0, recordCount() - 1));
}

void TMemTable::first()
{
    m_bof = true;
    m_eof = isEmpty();
    if (!isEmpty())
        mover(0);
}

void TMemTable::next()
{
    m_bof = false;
    // On an empty view recordCount() - 1 is -1, so nothing moves and only m_eof is set.
    if (m_atual < recordCount() - 1) {
        m_eof = false;
        mover(m_atual + 1);
    } else {
        m_eof = true;
    }
}

void TMemTable::prior()
{
    m_eof = false;
    // At the first row prior sets m_bof and stays put.
    if (m_atual > 0) {
        m_bof = false;
        mover(m_atual - 1);
    } else {
        m_bof = true;
    }
}

void TMemTable::last()
{
    m_eof = true;
    m_bof = isEmpty();
    if (!isEmpty())
        mover(recordCount() - 1);
}

// --- Reading ---------------------------------------------------------------

QVariant TMemTable::valorArmazenado(int indice, QStringView campo) const
{
    const int i = indiceCampoObrigatorio(campo);
    // The field name is checked before the index, so an unknown name throws even with no current
    // record; index -1 reads NULL.
    return indice >= 0 ? m_linhas.at(indice).at(i) : QVariant();
}

QVariant TMemTable::fieldByName(QStringView campo) const
{
    return valorArmazenado(registroAtual(), campo);
}

bool TMemTable::isNull(QStringView campo) const
{
    return EhNulo(fieldByName(campo));
}

QString TMemTable::asString(QStringView campo) const
{
    return textoDe(fieldByName(campo), m_campos.at(indiceCampoObrigatorio(campo)).tipo);
}

qlonglong TMemTable::asInteger(QStringView campo) const
{
    return inteiroDe(fieldByName(campo));
}

double TMemTable::asFloat(QStringView campo) const
{
    return decimalDe(fieldByName(campo));
}

QDate TMemTable::asDate(QStringView campo) const
{
    return Dialeto::lerData(fieldByName(campo));
}

QDateTime TMemTable::asDateTime(QStringView campo) const
{
    return Dialeto::lerDataHora(fieldByName(campo));
}

TMemRow TMemTable::linha(int linhaVisao) const
{
    // linhaVisao is a position in the view; the row returned is addressed by its storage index.
    if (linhaVisao < 0 || linhaVisao >= recordCount())
        throw EColetor(QStringLiteral("Linha %1 fora da tabela.").arg(linhaVisao));
    return TMemRow(this, m_visao.at(linhaVisao));
}

QVariant TMemTable::value(int linhaVisao, QStringView campo) const
{
    return linha(linhaVisao).value(campo);
}

QVariant TMemTable::value(int linhaVisao, int indiceCampo) const
{
    const TMemRow r = linha(linhaVisao);
    if (indiceCampo < 0 || indiceCampo >= m_campos.size())
        throw EColetor(QStringLiteral("Campo %1 fora da tabela.").arg(indiceCampo));
    // The field is taken by position, and the row by the storage index that linha resolved.
    return m_linhas.at(r.m_indice).at(indiceCampo);
}

// --- Locate, filter, order, aggregates ----------------------------------------

bool TMemTable::locate(const QStringList &campos, const QVariantList &valores, bool semCaixa)
{
    if (campos.size() != valores.size())
        throw EColetor(QStringLiteral("Quantidade de campos e valores diferentes na busca."));
    QList<int> indices;
    QVariantList procurados;
    for (int k = 0; k < campos.size(); ++k) {
        const int i = indiceCampoObrigatorio(campos.at(k));
        bool ok = false;
        // Search values get the same conversion as stored ones, so the text "5" finds the integer
        // 5.
        const QVariant v = converter(valores.at(k), m_campos.at(i).tipo, &ok);
        if (!ok)
            return false;  // no row can hold a value its type cannot represent
        indices.append(i);
        procurados.append(v);
    }
    const Qt::CaseSensitivity caixa = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The search runs over the view in its order, so hidden rows are never found and the first
    // visible match becomes current.
    for (int pos = 0; pos < recordCount(); ++pos) {
        const QVariantList &linha = m_linhas.at(m_visao.at(pos));
        bool igual = true;
        for (int k = 0; igual && k < indices.size(); ++k) {
            const int i = indices.at(k);
            // With no collator, texts compare plainly with caixa; for other types caixa has no
            // effect.
            igual = comparar(linha.at(i), procurados.at(k), m_campos.at(i).tipo, nullptr, caixa) == 0;
        }
        if (igual) {
            m_eof = m_bof = false;
            mover(pos);
            return true;
        }
    }
    return false;
}

bool TMemTable::locate(const QString &campo, const QVariant &valor, bool semCaixa)
{
    return locate(QStringList{campo}, QVariantList{valor}, semCaixa);
}

void TMemTable::setFiltro(TCondicao filtro)
{
    const int registro = registroAtual();
    // The new filter has to be in place before montarVisao, which reads m_filtro; the old one
    // returns if building throws.
    TCondicao anterior = std::exchange(m_filtro, std::move(filtro));
    QList<int> visao;
    try {
        visao = montarVisao();
    } catch (...) {
        m_filtro = std::move(anterior);
        throw;
    }
    aplicarVisao(std::move(visao), registro, 0);
}

void TMemTable::setIndexFieldNames(const QString &ordem)
{
    const QString anterior = std::exchange(m_ordem, ordem);
    // Names are checked only once fields exist, so an order set before loading is kept and applied
    // later, skipping unknown names.
    if (!m_campos.isEmpty()) {
        try {
            chaves(true);
        } catch (...) {
            m_ordem = anterior;
            throw;
        }
    }
    aplicarVisao(montarVisao(), registroAtual(), 0);
}

double TMemTable::soma(QStringView campo) const
{
    const int i = indiceCampoObrigatorio(campo);
    double total = 0;
    // Only visible rows are summed, and NULL counts as 0.
    for (int indice : m_visao)
        total += decimalDe(m_linhas.at(indice).at(i));
    return total;
}

int TMemTable::contar(const TCondicao &condicao) const
{
    int n = 0;
    for (int indice : m_visao) {
        if (condicao(TMemRow(this, indice)))
            ++n;
    }
    return n;
}

// --- Editing ---------------------------------------------------------------

void TMemTable::exigirRegistro() const
{
    if (m_atual < 0)
        throw EColetor(QStringLiteral("Nenhum registro selecionado."));
}

void TMemTable::setValor(QStringView campo, const QVariant &valor)
{
    const int i = indiceCampoObrigatorio(campo);
    // Calculated fields, from m_camposPacote on, cannot be set.
    if (i >= m_camposPacote)
        throw EColetor(QStringLiteral("Campo \"%1\" é calculado.").arg(m_campos.at(i).nome));
    exigirRegistro();
    bool ok = false;
    const QVariant v = converter(valor, m_campos.at(i).tipo, &ok);
    if (!ok)
        throw EColetor(QStringLiteral("\"%1\" não é um valor válido para o campo \"%2\".")
                           .arg(valor.toString(), m_campos.at(i).nome));

    const int registro = registroAtual();
    // The whole row is copied, so a throwing calculation or filter restores the edited value and
    // the calculated values together.
    const QVariantList antes = m_linhas.at(registro);
    bool mantida = false;
    QList<int> visao;
    try {
        m_linhas[registro][i] = v;
        calcular(registro);
        // Filters judge one row at a time, so only this row can have moved;
        // checking its neighbours spares a full sort on every edit.
        mantida = continuaNaVisao(m_atual);
        if (!mantida)
            visao = montarVisao();
    } catch (...) {
        m_linhas[registro] = antes;
        throw;
    }
    if (mantida)
        emit linhaAlterada(m_atual);
    else
        aplicarVisao(std::move(visao), registro, m_atual);
}

void TMemTable::inserir(const QVariantMap &valores)
{
    // Fields not named in valores start as NULL.
    QVariantList linha(m_campos.size());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const int i = indiceCampoObrigatorio(it.key());
        if (i >= m_camposPacote)
            throw EColetor(QStringLiteral("Campo \"%1\" é calculado.").arg(m_campos.at(i).nome));
        bool ok = false;
        linha[i] = converter(it.value(), m_campos.at(i).tipo, &ok);
        if (!ok)
            throw EColetor(QStringLiteral("\"%1\" não é um valor válido para o campo \"%2\".")
                               .arg(it.value().toString(), m_campos.at(i).nome));
    }
    // The row goes to the end of storage, so among equal keys it sorts after the rows already
    // present.
    m_linhas.append(std::move(linha));
    const int registro = static_cast<int>(m_linhas.size()) - 1;
    QList<int> visao;
    try {
        calcular(registro);
        visao = montarVisao();
    } catch (...) {
        m_linhas.removeLast();
        throw;
    }
    // The new row becomes current if it is visible; otherwise the position stays at m_atual.
    aplicarVisao(std::move(visao), registro, m_atual);
}

void TMemTable::excluir()
{
    exigirRegistro();
    const int registro = registroAtual();
    // Storage indices above the removed one drop by one, so the view is renumbered instead of
    // rebuilt: view [2, 0, 3] without row 0 becomes [1, 2].
    m_linhas.removeAt(registro);
    // Removing a row changes neither the filter's verdicts nor the order of the rest.
    QList<int> visao;
    visao.reserve(m_visao.size() - 1);
    for (int indice : std::as_const(m_visao)) {
        if (indice != registro)
            visao.append(indice > registro ? indice - 1 : indice);
    }
    // -1 makes the position fall back to m_atual clamped, so deleting the last visible row selects
    // the new last one.
    aplicarVisao(std::move(visao), -1, m_atual);
}

// --- Sort toggle -----------------------------------------------------------

void ToggleSortField(TMemTable &tabela, const QString &campo)
{
    // The name is padded with spaces so that "Qtd" is not found inside "QtdMax"; only parts
    // written by this function carry that padding.
    const QString novo = u' ' + campo + u' ';
    QString ordem = tabela.indexFieldNames();
    if (ordem.trimmed().isEmpty()) {
        tabela.setIndexFieldNames(novo);
        return;
    }
    // The field is already the only key, so nothing changes.
    if (ordem == novo)
        return;
    // The field is removed wherever it sits and put first: toggling B on " A ; B " gives " B ; A
    // ", and toggling it again leaves it the same.
    const QString trecho = ordem.startsWith(novo) ? novo + u';' : u';' + novo;
    const qsizetype pos = ordem.indexOf(trecho);
    if (pos >= 0)
        ordem.remove(pos, trecho.size());
    tabela.setIndexFieldNames(novo + u';' + ordem);
}
