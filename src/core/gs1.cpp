#include "gs1.h"

#include "erros.h"
#include "validacao.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// How a date field is checked, and how its day "00" is read. GS1 allows
// day 00 (the day not given) in the dates of (11) to (17) only: in the
// expiry-type ones it is the month's last day; the production and packing
// dates take the month's first. Other dates ((4326), (7006)) need a real day.
enum class TData { Nao, FimDoMes, InicioDoMes, Exata };

// One identifier, or a run of consecutive ones of the same length, with the
// format of its data.
struct TDefinicaoAI
{
    QString primeiro;
    QString ultimo;
    bool numerico = false;
    int minimo = 1;
    int maximo = 1;
    // Leading characters that must be digits (numeric start of a mixed field).
    int inicioNumerico = 0;
    // Digits covered by a check digit at their end (0: no check digit).
    int verificador = 0;
    TData data = TData::Nao;

    bool fixo() const { return minimo == maximo; }
};

std::vector<TDefinicaoAI> montarTabela()
{
    std::vector<TDefinicaoAI> t;
    auto n = [&t](const char *a, const char *b, int min, int max, int verificador = 0, TData data = TData::Nao) {
        t.push_back({QLatin1String(a), QLatin1String(b), true, min, max, 0, verificador, data});
    };
    auto x = [&t](const char *a, const char *b, int min, int max, int inicioNumerico = 0, int verificador = 0) {
        t.push_back({QLatin1String(a), QLatin1String(b), false, min, max, inicioNumerico, verificador, TData::Nao});
    };
    // Identification keys and dates.
    n("00", "00", 18, 18, 18);
    n("01", "03", 14, 14, 14);
    x("10", "10", 1, 20);
    n("11", "11", 6, 6, 0, TData::InicioDoMes);
    n("12", "12", 6, 6, 0, TData::FimDoMes);
    n("13", "13", 6, 6, 0, TData::InicioDoMes);
    n("15", "17", 6, 6, 0, TData::FimDoMes);
    n("20", "20", 2, 2);
    x("21", "22", 1, 20);
    x("235", "235", 1, 28);
    x("240", "241", 1, 30);
    n("242", "242", 1, 6);
    x("243", "243", 1, 20);
    x("250", "251", 1, 30);
    x("253", "253", 13, 30, 13, 13);
    x("254", "254", 1, 20);
    n("255", "255", 13, 25, 13);
    n("30", "30", 1, 8);
    // Trade measures: the last digit of the identifier is the decimal
    // point's place, 0 to 5.
    for (const char *grupo : {"310", "311", "312", "313", "314", "315", "316", "320", "321", "322", "323", "324",
                              "325", "326", "327", "328", "329", "330", "331", "332", "333", "334", "335", "336",
                              "337", "340", "341", "342", "343", "344", "345", "346", "347", "348", "349", "350",
                              "351", "352", "353", "354", "355", "356", "357", "360", "361", "362", "363", "364",
                              "365", "366", "367", "368", "369"}) {
        const QByteArray g(grupo);
        t.push_back({QLatin1String(g + "0"), QLatin1String(g + "5"), true, 6, 6, 0, 0, TData::Nao});
    }
    n("37", "37", 1, 8);
    n("3900", "3909", 1, 15);
    n("3910", "3919", 4, 18);
    n("3920", "3929", 1, 15);
    n("3930", "3939", 4, 18);
    n("3940", "3943", 4, 4);
    n("3950", "3955", 6, 6);
    x("400", "401", 1, 30);
    n("402", "402", 17, 17, 17);
    x("403", "403", 1, 30);
    n("410", "417", 13, 13, 13);
    x("420", "420", 1, 20);
    x("421", "421", 4, 12, 3);
    n("422", "422", 3, 3);
    n("423", "423", 3, 15);
    n("424", "424", 3, 3);
    n("425", "425", 3, 15);
    n("426", "426", 3, 3);
    x("427", "427", 1, 3);
    x("4300", "4301", 1, 35);
    x("4302", "4306", 1, 70);
    x("4307", "4307", 2, 2);
    x("4308", "4308", 1, 30);
    n("4309", "4309", 20, 20);
    x("4310", "4311", 1, 35);
    x("4312", "4316", 1, 70);
    x("4317", "4317", 2, 2);
    x("4318", "4318", 1, 20);
    x("4319", "4319", 1, 30);
    x("4320", "4320", 1, 35);
    n("4321", "4323", 1, 1);
    n("4324", "4325", 10, 10);
    n("4326", "4326", 6, 6, 0, TData::Exata);
    x("4330", "4333", 6, 7, 6);
    // Medical and other regulated items.
    n("7001", "7001", 13, 13);
    x("7002", "7002", 1, 30);
    n("7003", "7003", 10, 10);
    n("7004", "7004", 1, 4);
    x("7005", "7005", 1, 12);
    n("7006", "7006", 6, 6, 0, TData::Exata);
    n("7007", "7007", 6, 12);
    x("7008", "7008", 1, 3);
    x("7009", "7009", 1, 10);
    x("7010", "7010", 1, 2);
    n("7011", "7011", 6, 10);
    x("7020", "7022", 1, 20);
    x("7023", "7023", 1, 30);
    x("7030", "7039", 4, 30, 3);
    x("7040", "7040", 4, 4, 1);
    x("7041", "7041", 1, 4);
    // National healthcare reimbursement numbers: (713) is Brazil's registry.
    x("710", "716", 1, 20);
    x("7230", "7239", 3, 30);
    x("7240", "7240", 1, 20);
    n("7241", "7241", 2, 2);
    x("7242", "7242", 1, 25);
    n("7250", "7250", 8, 8);
    n("7251", "7251", 12, 12);
    n("7252", "7252", 1, 1);
    x("7253", "7254", 1, 40);
    x("7255", "7255", 1, 10);
    x("7256", "7256", 1, 90);
    x("7257", "7257", 1, 70);
    x("7258", "7258", 3, 3);
    x("7259", "7259", 1, 40);
    n("8001", "8001", 14, 14);
    x("8002", "8002", 1, 20);
    x("8003", "8003", 14, 30, 14, 14);
    x("8004", "8004", 1, 30);
    n("8005", "8005", 6, 6);
    n("8006", "8006", 18, 18, 14);
    x("8007", "8007", 1, 34);
    n("8008", "8008", 8, 12);
    x("8009", "8009", 1, 50);
    x("8010", "8010", 1, 30);
    n("8011", "8011", 1, 12);
    x("8012", "8012", 1, 20);
    x("8013", "8014", 1, 25);
    n("8017", "8018", 18, 18, 18);
    n("8019", "8019", 1, 10);
    x("8020", "8020", 1, 25);
    n("8026", "8026", 18, 18, 14);
    x("8030", "8030", 1, 90);
    x("8110", "8110", 1, 70);
    n("8111", "8111", 4, 4);
    x("8112", "8112", 1, 70);
    x("8200", "8200", 1, 70);
    // Internal use: agreed between partners (90) and a company's own (91-99).
    x("90", "90", 1, 30);
    x("91", "99", 1, 90);
    return t;
}

const std::vector<TDefinicaoAI> &tabela()
{
    static const std::vector<TDefinicaoAI> t = montarTabela();
    return t;
}

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The characters GS1 allows in alphanumeric data (its set of 82).
bool caractereGS1(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return QStringView(u"!\"%&'()*+,-./:;<=>?_").contains(c);
}

// The definition of the identifier at the start of s, or nullptr. GS1
// identifiers are prefix-free: at most one length matches.
const TDefinicaoAI *definicaoNoInicio(QStringView s, int *tamanho)
{
    for (int tam = 2; tam <= 4 && tam <= s.size(); ++tam) {
        const QStringView ai = s.first(tam);
        bool numeros = true;
        for (QChar c : ai)
            numeros = numeros && digito(c);
        if (!numeros)
            return nullptr;
        for (const TDefinicaoAI &d : tabela()) {
            if (d.primeiro.size() == tam && ai.compare(d.primeiro) >= 0 && ai.compare(d.ultimo) <= 0) {
                *tamanho = tam;
                return &d;
            }
        }
    }
    return nullptr;
}

const TDefinicaoAI *definicao(QStringView ai)
{
    int tam = 0;
    const TDefinicaoAI *d = definicaoNoInicio(ai, &tam);
    return d && tam == ai.size() ? d : nullptr;
}

QString prefixoErro()
{
    return QStringLiteral("Código GS1 inválido!\r");
}

// Year of a two-digit year: the century that puts it within 49 years back
// and 50 ahead of today's year.
int anoCompleto(int aa, const QDate &hoje)
{
    const int ano = hoje.isValid() ? hoje.year() : 2000;
    const int seculo = ano - ano % 100;
    const int diferenca = aa - ano % 100;
    if (diferenca >= 51)
        return seculo - 100 + aa;
    if (diferenca <= -50)
        return seculo + 100 + aa;
    return seculo + aa;
}

QDate dataGS1(QStringView aammdd, TData tipo, const QDate &hoje)
{
    const int aa = aammdd.mid(0, 2).toInt();
    const int mm = aammdd.mid(2, 2).toInt();
    const int dd = aammdd.mid(4, 2).toInt();
    const int ano = anoCompleto(aa, hoje);
    if (mm < 1 || mm > 12)
        return {};
    if (dd == 0) {
        if (tipo == TData::Exata)
            return {};
        const QDate primeiro(ano, mm, 1);
        return tipo == TData::FimDoMes ? QDate(ano, mm, primeiro.daysInMonth()) : primeiro;
    }
    return QDate(ano, mm, dd);
}

// The same checks as problemaCampo, without building a message: the search
// over cuts runs them many times.
bool campoValido(const TDefinicaoAI &d, QStringView valor, const QDate &hoje)
{
    if (valor.size() < d.minimo || valor.size() > d.maximo)
        return false;
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if ((d.numerico || i < d.inicioNumerico) && !digito(c))
            return false;
        if (!caractereGS1(c))
            return false;
    }
    if (d.verificador > 0 && !DigitoVerificadorGS1Confere(valor.first(d.verificador)))
        return false;
    return d.data == TData::Nao || dataGS1(valor, d.data, hoje).isValid();
}

// Why the data of one field is not valid; empty when it is.
QString problemaCampo(const QString &ai, const TDefinicaoAI &d, QStringView valor, const QDate &hoje)
{
    const QString campo = QStringLiteral("(") + ai + QStringLiteral(")");
    if (valor.isEmpty())
        return QStringLiteral("O campo %1 está vazio.").arg(campo);
    if (d.fixo() && valor.size() != d.minimo)
        return QStringLiteral("O campo %1 deve ter %2 caracteres; tem %3.").arg(campo, QString::number(d.minimo), QString::number(valor.size()));
    if (valor.size() < d.minimo)
        return QStringLiteral("O campo %1 deve ter ao menos %2 caracteres.").arg(campo, QString::number(d.minimo));
    if (valor.size() > d.maximo)
        return QStringLiteral("O campo %1 tem mais de %2 caracteres.").arg(campo, QString::number(d.maximo));
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if ((d.numerico || i < d.inicioNumerico) && !digito(c))
            return QStringLiteral("O campo %1 aceita só números.").arg(campo);
        if (!caractereGS1(c))
            return QStringLiteral("O campo %1 tem um caractere não permitido.").arg(campo);
    }
    if (d.verificador > 0 && !DigitoVerificadorGS1Confere(valor.first(d.verificador))) {
        if (ai == QLatin1String("01") || ai == QLatin1String("02") || ai == QLatin1String("03"))
            return QStringLiteral("O dígito verificador do GTIN %1 não confere.").arg(valor.toString());
        return QStringLiteral("O dígito verificador do campo %1 não confere.").arg(campo);
    }
    if (d.data != TData::Nao && !dataGS1(valor, d.data, hoje).isValid())
        return QStringLiteral("A data %1 do campo %2 não existe.").arg(valor.toString(), campo);
    return {};
}

// A reading is more than its fields: (01) and (02) never name the same
// thing, and an identifier repeated must repeat its data.
QString problemaConjunto(const QList<TCampoGS1> &campos)
{
    bool gtin = false;
    bool conteudo = false;
    // One pass with a table of what each identifier held: linear in the fields.
    QHash<QString, QString> vistos;
    vistos.reserve(campos.size());
    for (const TCampoGS1 &c : campos) {
        gtin = gtin || c.ai == QLatin1String("01");
        conteudo = conteudo || c.ai == QLatin1String("02");
        const auto it = vistos.constFind(c.ai);
        if (it == vistos.constEnd())
            vistos.insert(c.ai, c.valor);
        else if (*it != c.valor)
            return QStringLiteral("O campo (%1) aparece duas vezes com valores diferentes.").arg(c.ai);
    }
    if (gtin && conteudo)
        return QStringLiteral("Os campos (01) e (02) não podem vir juntos.");
    // Fields that mean nothing without another one (GS1's mandatory
    // associations, for the identifiers that have one alone).
    struct TExige { const char16_t *ai; std::initializer_list<const char16_t *> algum; };
    static const TExige exigencias[] = {
        {u"250", {u"21"}}, {u"251", {u"01"}}, {u"254", {u"414"}}, {u"37", {u"02", u"8026"}},
        {u"8011", {u"8010"}}, {u"8019", {u"8017", u"8018"}}, {u"8111", {u"255"}},
    };
    auto presente = [&vistos](QStringView ai) { return vistos.contains(ai.toString()); };
    for (const TExige &e : exigencias) {
        if (!presente(QStringView(e.ai)))
            continue;
        bool achou = false;
        for (const char16_t *outro : e.algum)
            achou = achou || presente(QStringView(outro));
        if (!achou)
            return QStringLiteral("O campo (%1) exige o campo (%2).").arg(QStringView(e.ai), QStringView(*e.algum.begin()));
    }
    for (const TCampoGS1 &c : campos) {
        if (c.ai.startsWith(QLatin1String("725")) && !presente(u"8017") && !presente(u"8018"))
            return QStringLiteral("O campo (%1) exige o campo (8017).").arg(c.ai);
    }
    return {};
}

// A field's data runs to the end of its segment: the standard reading.
QList<TCampoGS1> lerSegmento(QStringView s, const QDate &hoje)
{
    QList<TCampoGS1> campos;
    int pos = 0;
    while (pos < s.size()) {
        int tam = 0;
        const TDefinicaoAI *d = definicaoNoInicio(s.mid(pos), &tam);
        if (!d) {
            throw EColetor(prefixoErro() + QStringLiteral("Identificador de aplicação desconhecido em \"")
                           + s.mid(pos, 4).toString() + QStringLiteral("\"."));
        }
        const QString ai = s.mid(pos, tam).toString();
        pos += tam;
        const int resto = static_cast<int>(s.size()) - pos;
        const int usar = d->fixo() ? std::min(d->minimo, resto) : resto;
        const QStringView valor = s.mid(pos, usar);
        const QString problema = problemaCampo(ai, *d, valor, hoje);
        if (!problema.isEmpty())
            throw EColetor(prefixoErro() + problema);
        campos.append({ai, valor.toString()});
        pos += usar;
    }
    return campos;
}

// Every way to cut a text without separators into fields that GS1's rules
// allow (formats, check digits, dates, the pairs that must go together),
// counted up to two. Which identifiers a reading holds never matters: a
// field the collector does not use is as good as a lot.
class TBuscaCortes
{
public:
    TBuscaCortes(QStringView texto, const QDate &hoje) : m_texto(texto), m_hoje(hoje) {}

    // 0, 1 or 2 (two or more); the one found when 1. Stops at a bound of
    // steps (a pathological text counts as ambiguous), so the work is the
    // reach table's, linear in the text, plus a constant.
    int contar()
    {
        marcarAlcance();
        if (m_alcanca.front())
            buscar(0);
        return m_esgotado ? 2 : m_achados;
    }
    const QList<TCampoGS1> &unico() const { return m_primeiro; }

private:
    // m_alcanca[p]: some sequence of valid fields runs from p to the end.
    // Worked out once from the end, so the search never enters a dead end
    // (a character no field takes makes the whole search a single step).
    void marcarAlcance()
    {
        const int n = static_cast<int>(m_texto.size());
        m_alcanca.assign(n + 1, false);
        m_alcanca[n] = true;
        for (int pos = n - 1; pos >= 0; --pos) {
            int tam = 0;
            const TDefinicaoAI *d = definicaoNoInicio(m_texto.mid(pos), &tam);
            if (!d)
                continue;
            const int inicio = pos + tam;
            const int maximo = std::min(d->maximo, n - inicio);
            for (int usar = d->minimo; usar <= maximo && !m_alcanca[pos]; ++usar)
                m_alcanca[pos] = m_alcanca[inicio + usar] && campoValido(*d, m_texto.mid(inicio, usar), m_hoje);
        }
    }

    void buscar(int pos)
    {
        if (m_achados >= 2 || m_esgotado)
            return;
        if (pos == m_texto.size()) {
            m_passos += static_cast<int>(m_atual.size());
            if (!m_atual.isEmpty() && problemaConjunto(m_atual).isEmpty()) {
                if (++m_achados == 1)
                    m_primeiro = m_atual;
            }
            return;
        }
        int tam = 0;
        const TDefinicaoAI *d = definicaoNoInicio(m_texto.mid(pos), &tam);
        if (!d)
            return;
        const QString ai = m_texto.mid(pos, tam).toString();
        const int inicio = pos + tam;
        const int resto = static_cast<int>(m_texto.size()) - inicio;
        const int maximo = std::min(d->maximo, resto);
        for (int usar = d->minimo; usar <= maximo && m_achados < 2 && !m_esgotado; ++usar) {
            // Each cut weighed counts: a text with too many ways to read
            // it is refused as ambiguous before it costs the operator time.
            if (++m_passos > 50000) {
                m_esgotado = true;
                return;
            }
            const QStringView valor = m_texto.mid(inicio, usar);
            if (!m_alcanca[inicio + usar] || !campoValido(*d, valor, m_hoje) || repeteOutroValor(ai, valor))
                continue;
            const bool novo = !m_lidos.contains(ai);
            if (novo)
                m_lidos.insert(ai, valor.toString());
            m_atual.append({ai, valor.toString()});
            buscar(inicio + usar);
            m_atual.removeLast();
            if (novo)
                m_lidos.remove(ai);
        }
    }

    // An identifier already read with other data: no reading goes on from here.
    bool repeteOutroValor(const QString &ai, QStringView valor) const
    {
        const auto it = m_lidos.constFind(ai);
        return it != m_lidos.constEnd() && *it != valor;
    }

    QStringView m_texto;
    QDate m_hoje;
    QList<TCampoGS1> m_atual;
    // The data of each identifier in m_atual (a repeat must repeat it).
    QHash<QString, QString> m_lidos;
    QList<TCampoGS1> m_primeiro;
    int m_achados = 0;
    int m_passos = 0;
    std::vector<bool> m_alcanca;
    bool m_esgotado = false;
};

// "(01)07891058010010(17)271231(10)L2501A": an identifier is a known one
// between parentheses; the data runs to the next.
QList<TCampoGS1> lerLegivel(QStringView s, const QDate &hoje)
{
    struct TMarca { int inicio; int fim; QString ai; };
    QList<TMarca> marcas;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char('('))
            continue;
        // An identifier has 2 to 4 digits: look no further for its ")", so
        // a text of many "(" is read in one pass.
        const int fecha = static_cast<int>(s.mid(i + 1, 5).indexOf(QLatin1Char(')'))) + i + 1;
        if (fecha <= i || fecha - i - 1 < 2 || fecha - i - 1 > 4)
            continue;
        const QStringView ai = s.mid(i + 1, fecha - i - 1);
        if (!definicao(ai)) {
            bool numeros = true;
            for (QChar c : ai)
                numeros = numeros && digito(c);
            // Digits between parentheses are an identifier, even one we do not know.
            if (numeros)
                throw EColetor(prefixoErro() + QStringLiteral("Identificador de aplicação desconhecido: (")
                               + ai.toString() + QStringLiteral(")."));
            continue;
        }
        marcas.append({i, fecha + 1, ai.toString()});
        i = fecha;
    }
    if (marcas.isEmpty() || marcas.first().inicio != 0)
        throw EColetor(prefixoErro() + QStringLiteral("Identificador de aplicação desconhecido em \"")
                       + s.left(6).toString() + QStringLiteral("\"."));
    QList<TCampoGS1> campos;
    for (int i = 0; i < marcas.size(); ++i) {
        const int fim = i + 1 < marcas.size() ? marcas.at(i + 1).inicio : static_cast<int>(s.size());
        const QStringView valor = s.mid(marcas.at(i).fim, fim - marcas.at(i).fim);
        const QString problema = problemaCampo(marcas.at(i).ai, *definicao(marcas.at(i).ai), valor, hoje);
        if (!problema.isEmpty())
            throw EColetor(prefixoErro() + problema);
        campos.append({marcas.at(i).ai, valor.toString()});
    }
    return campos;
}

bool ehSeparador(QChar c, const QString &substituto)
{
    return c == SeparadorGS1 || c == SeparadorGS1Visivel || (!substituto.isEmpty() && c == substituto.at(0));
}

bool comecaComGTIN(QStringView s)
{
    if (s.size() < 16 || !(s.startsWith(u"01") || s.startsWith(u"02")))
        return false;
    for (int i = 2; i < 16; ++i) {
        if (!digito(s.at(i)))
            return false;
    }
    return true;
}

// Symbology identifiers of symbols that carry data the collector does not
// read here (DotCode, PDF417, Aztec, ...; DataMatrix and QR outside GS1
// mode): the operator learns it is the barcode, not the product. Linear
// barcodes (]E0 EAN, ]C0 Code 128, ...) stay plain codes.
void recusarSimbologia(QStringView s)
{
    if (s.size() < 3 || s.front() != QLatin1Char(']') || !s.at(2).isLetterOrNumber())
        return;
    struct TSimbologia { char16_t letra; const char16_t *nome; };
    static const TSimbologia naoLidas[] = {
        {u'J', u"DotCode"}, {u'L', u"PDF417"}, {u'z', u"Aztec"}, {u'Z', u"Aztec"}, {u'U', u"MaxiCode"},
        {u'h', u"Han Xin"}, {u'H', u"Han Xin"}, {u'd', u"DataMatrix"}, {u'D', u"DataMatrix"}, {u'Q', u"QR Code"},
    };
    for (const TSimbologia &t : naoLidas) {
        if (s.at(1) != QChar(t.letra))
            continue;
        throw EColetor(QStringLiteral("Tipo de código de barras não lido pelo coletor!\r%1 (%2) não é lido; leia o "
                                      "GS1-128, GS1 DataMatrix, GS1 QR ou GS1 DataBar da etiqueta.")
                           .arg(QStringView(t.nome), s.first(3)));
    }
}

TLeituraGS1 montarLeitura(const QList<TCampoGS1> &campos, const QDate &hoje)
{
    TLeituraGS1 l;
    l.Campos = campos;
    for (const TCampoGS1 &c : campos) {
        if (c.ai == QLatin1String("01"))
            l.GTIN = c.valor;
        else if (c.ai == QLatin1String("02"))
            l.GTINConteudo = c.valor;
        else if (c.ai == QLatin1String("10"))
            l.Lote = c.valor;
        else if (c.ai == QLatin1String("11"))
            l.Fabricacao = dataGS1(c.valor, TData::InicioDoMes, hoje);
        else if (c.ai == QLatin1String("17"))
            l.Validade = dataGS1(c.valor, TData::FimDoMes, hoje);
        else if (c.ai == QLatin1String("21"))
            l.Serie = c.valor;
        else if (c.ai == QLatin1String("30"))
            l.Quantidade = c.valor.toLongLong();
        else if (c.ai == QLatin1String("37"))
            l.QuantidadeConteudo = c.valor.toLongLong();
        else if (c.ai == QLatin1String("713"))
            l.RegistroMS = c.valor;
    }
    if (l.GTIN.isEmpty())
        l.GTIN = l.GTINConteudo;
    return l;
}

} // namespace

bool TLeituraGS1::tem(const QString &ai) const
{
    for (const TCampoGS1 &c : Campos) {
        if (c.ai == ai)
            return true;
    }
    return false;
}

QString TLeituraGS1::valor(const QString &ai) const
{
    for (const TCampoGS1 &c : Campos) {
        if (c.ai == ai)
            return c.valor;
    }
    return {};
}

QString TLeituraGS1::textoLegivel() const
{
    QString t;
    for (const TCampoGS1 &c : Campos)
        t += QStringLiteral("(") + c.ai + QStringLiteral(")") + c.valor;
    return t;
}

int DigitoVerificadorGS1(QStringView digitos)
{
    int soma = 0;
    int peso = 3;
    for (auto i = digitos.size(); i > 0; --i) {
        const QChar c = digitos.at(i - 1);
        if (!digito(c))
            return -1;
        soma += (c.unicode() - u'0') * peso;
        peso = peso == 3 ? 1 : 3;
    }
    return (10 - soma % 10) % 10;
}

bool DigitoVerificadorGS1Confere(QStringView numero)
{
    if (numero.size() < 2 || !digito(numero.back()))
        return false;
    return DigitoVerificadorGS1(numero.first(numero.size() - 1)) == numero.back().unicode() - u'0';
}

std::optional<TLeituraGS1> LerGS1(const QString &texto, const QString &substituto, const QDate &hoje)
{
    // Scanners may end with a carriage return or pad with blanks.
    QStringView s(texto);
    auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
                                       || c == QLatin1Char('\t'); };
    while (!s.isEmpty() && branco(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && branco(s.back()))
        s = s.chopped(1);

    // A stuck scanner or a paste: refused whole, before any reading.
    if (s.size() > TamanhoMaximoLeitura)
        throw EColetor(MsgLeituraLonga);

    bool gs1 = false;
    // "]D2": a DataMatrix scan into a field that upper-cases what is typed.
    for (QStringView id : {QStringView(u"]C1"), QStringView(u"]d2"), QStringView(u"]D2"), QStringView(u"]Q3"),
                           QStringView(u"]e0")}) {
        if (s.startsWith(id)) {
            s = s.sliced(3);
            gs1 = true;
            break;
        }
    }
    if (!gs1)
        recusarSimbologia(s);
    // A separator in first place stands for the symbol's leading FNC1.
    while (!s.isEmpty() && ehSeparador(s.front(), substituto)) {
        s = s.sliced(1);
        gs1 = true;
    }
    while (!s.isEmpty() && ehSeparador(s.back(), substituto))
        s = s.chopped(1);

    if (s.startsWith(u'(')) {
        QString limpo;
        for (QChar c : s) {
            if (!branco(c) && !ehSeparador(c, substituto))
                limpo += c;
        }
        const QList<TCampoGS1> campos = lerLegivel(limpo, hoje);
        if (const QString problema = problemaConjunto(campos); !problema.isEmpty())
            throw EColetor(prefixoErro() + problema);
        return montarLeitura(campos, hoje);
    }

    bool separadores = false;
    for (QChar c : s)
        separadores = separadores || ehSeparador(c, substituto);
    if (!gs1 && !separadores && !comecaComGTIN(s))
        return std::nullopt;
    if (s.isEmpty())
        throw EColetor(prefixoErro() + QStringLiteral("O código lido não traz nenhum campo."));

    QList<TCampoGS1> campos;
    if (separadores) {
        // The scanner sends its separators: each ends a field of variable length.
        qsizetype inicio = 0;
        for (qsizetype i = 0; i <= s.size(); ++i) {
            if (i < s.size() && !ehSeparador(s.at(i), substituto))
                continue;
            if (i > inicio)
                campos += lerSegmento(s.mid(inicio, i - inicio), hoje);
            inicio = i + 1;
        }
    } else {
        // No separator at all. A symbol whose only variable-length field
        // comes last needs none, so the standard reading (that field runs
        // to the end) stands when it is valid. Only when it is not (the
        // field cannot take everything after it) were separators lost:
        // then exactly one way to cut the text may be valid, two are
        // ambiguous, none leaves the standard reading's own complaint.
        std::optional<EColetor> padrao;
        try {
            campos = lerSegmento(s, hoje);
            if (const QString problema = problemaConjunto(campos); !problema.isEmpty())
                throw EColetor(prefixoErro() + problema);
        } catch (const EColetor &e) {
            padrao = e;
        }
        if (padrao) {
            TBuscaCortes busca(s, hoje);
            const int achados = busca.contar();
            if (achados >= 2) {
                throw EColetor(QStringLiteral("Código GS1 ambíguo!\rO leitor não enviou os separadores e o código "
                                              "pode ser lido de mais de uma forma.\rLeia novamente ou digite o lote."));
            }
            if (achados == 0)
                throw *padrao;
            campos = busca.unico();
        }
    }
    if (const QString problema = problemaConjunto(campos); !problema.isEmpty())
        throw EColetor(prefixoErro() + problema);
    return montarLeitura(campos, hoje);
}
