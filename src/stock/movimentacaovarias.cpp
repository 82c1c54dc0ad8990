// Several movements saved together: TMovimentacao::Salvar of a list and its
// statements. The rows written are those of one Salvar per movement, in a
// fixed number of statements: the stock writes summed per stock row, the
// rows left at 0 deleted, and the records, whose remaining quantities are
// read after every write less what the list's later movements changed at
// the same place (the quantity each movement alone would have left).
#include "movimentacao.h"

#include "dmprincipal.h"
#include "erros.h"
#include "transacao.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

using enum TMovimentacao::TLugar;

// Common table m holds one row per movement of the list. Each statement built from it appends one
// LinhaM per movement, and the column order here must match LinhaM's value order.
const QString PrefixoM = QStringLiteral(
    "with m (ordem, cdLote, cdMotivo, lugarRet, endRet, lugarAcr, endAcr, qt, lugarOrig, lugarDest, depoisOrig, "
    "depoisDest, cdUsuario, tipo, origem, destino, flg, endOrigem, endDestino) as (values ");

// The stock writes of m per stock row (kEnd only for an address, kMotivo
// only for segregated stock).
const QString SufixoK = QStringLiteral(
    "), k (kLugar, kEnd, kLote, kMotivo, kQt) as (select x.lugar, x.endereco, x.cdLote, x.cdMotivo, sum(x.delta) "
    "from (select lugarRet as lugar, endRet as endereco, cdLote, CASE WHEN lugarRet = 3 THEN cdMotivo ELSE 0 END "
    "as cdMotivo, -qt as delta from m where lugarRet > 0 "
    "union all select lugarAcr, endAcr, cdLote, CASE WHEN lugarAcr = 3 THEN cdMotivo ELSE 0 END, qt "
    "from m where lugarAcr > 0) x group by x.lugar, x.endereco, x.cdLote, x.cdMotivo)");

// A removal from a place that must hold the quantity (guarded), or an
// addition (an upsert), per table; stored stock takes both as one upsert
// (it may go negative). Index + 1 is the passo of the PostgreSQL form.
struct TParte
{
    // Place code of the stock table written, the same number the SQL compares with k.kLugar: 1
    // waiting area, 2 cross-docking, 3 segregated, 4 stored stock at an address, 5 shipping.
    int lugar;
    // True for the guarded update that takes quantity away. It returns a row only when the stock
    // row exists and keeps qtLote + kQt >= 0, so a missing or short row comes back as no row at
    // all.
    bool retirar;
    // Statement text appended after SufixoK; {AGORA} is left in place for TComandoLote to fill.
    const char *sql;
};
// Listed in order of place, removal before addition. Stored stock has a single upsert that takes
// any non-zero sum. Index p here is also the index into qryEscreverVarias, and p + 1 is the passo
// returned by the PostgreSQL form.
const TParte Partes[] = {
    {lgEspera, true,
     "update tbEstoqueEspera set qtLote = tbEstoqueEspera.qtLote + k.kQt from k where k.kLugar = 1 and k.kQt < 0 "
     "and k.kLote = tbEstoqueEspera.cdLote and tbEstoqueEspera.qtLote + k.kQt >= 0 returning cdLote, 0 as cdMotivo"},
    {lgEspera, false,
     "insert into tbEstoqueEspera (cdLote, qtLote, dtEntrada) select k.kLote, k.kQt, {AGORA} from k "
     "where k.kLugar = 1 and k.kQt > 0 "
     "on conflict (cdLote) do update set qtLote = tbEstoqueEspera.qtLote + excluded.qtLote "
     "returning cdLote, 0 as cdMotivo"},
    {lgCrossDocking, true,
     "update tbEstoqueCrossDocking set qtLote = tbEstoqueCrossDocking.qtLote + k.kQt from k "
     "where k.kLugar = 2 and k.kQt < 0 and k.kLote = tbEstoqueCrossDocking.cdLote "
     "and tbEstoqueCrossDocking.qtLote + k.kQt >= 0 returning cdLote, 0 as cdMotivo"},
    {lgCrossDocking, false,
     "insert into tbEstoqueCrossDocking (cdLote, qtLote) select k.kLote, k.kQt from k where k.kLugar = 2 and k.kQt > 0 "
     "on conflict (cdLote) do update set qtLote = tbEstoqueCrossDocking.qtLote + excluded.qtLote "
     "returning cdLote, 0 as cdMotivo"},
    {lgSegregado, true,
     "update tbEstoqueSegregado set qtLote = tbEstoqueSegregado.qtLote + k.kQt from k "
     "where k.kLugar = 3 and k.kQt < 0 and k.kLote = tbEstoqueSegregado.cdLote "
     "and k.kMotivo = tbEstoqueSegregado.cdSegregadoMotivo and tbEstoqueSegregado.qtLote + k.kQt >= 0 "
     "returning cdLote, cdSegregadoMotivo as cdMotivo"},
    {lgSegregado, false,
     "insert into tbEstoqueSegregado (cdSegregadoMotivo, cdLote, qtLote) select k.kMotivo, k.kLote, k.kQt from k "
     "where k.kLugar = 3 and k.kQt > 0 "
     "on conflict (cdLote, cdSegregadoMotivo) do update set qtLote = tbEstoqueSegregado.qtLote + excluded.qtLote "
     "returning cdLote, cdSegregadoMotivo as cdMotivo"},
    {lgEndereco, false,
     "insert into tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) select k.kEnd, k.kLote, k.kQt, {AGORA} "
     "from k where k.kLugar = 4 and k.kQt <> 0 order by k.kEnd, k.kLote "
     "on conflict (cdEndereco, cdLote) do update set qtLote = tbEstoqueProducao.qtLote + excluded.qtLote "
     "returning cdLote, 0 as cdMotivo"},
    {lgExpedicao, true,
     "update tbEstoqueExpedicao set qtLote = tbEstoqueExpedicao.qtLote + k.kQt from k where k.kLugar = 5 "
     "and k.kQt < 0 and k.kLote = tbEstoqueExpedicao.cdLote and tbEstoqueExpedicao.qtLote + k.kQt >= 0 "
     "returning cdLote, 0 as cdMotivo"},
    {lgExpedicao, false,
     "insert into tbEstoqueExpedicao (cdLote, qtLote) select k.kLote, k.kQt from k where k.kLugar = 5 and k.kQt > 0 "
     "on conflict (cdLote) do update set qtLote = tbEstoqueExpedicao.qtLote + excluded.qtLote "
     "returning cdLote, 0 as cdMotivo"},
};
// Nine parts: two each for places 1, 2, 3 and 5, one for place 4.
constexpr int NumPartes = int(std::size(Partes));

// Rows at 0 go (segregated stock: every reason of the lot), by lugar - 1.
const char *const Limpezas[] = {
    "delete from tbEstoqueEspera where qtLote = 0 and cdLote in (select k.kLote from k where k.kLugar = 1)",
    "delete from tbEstoqueCrossDocking where qtLote = 0 and cdLote in (select k.kLote from k where k.kLugar = 2)",
    "delete from tbEstoqueSegregado where qtLote = 0 and cdLote in (select k.kLote from k where k.kLugar = 3)",
    "delete from tbEstoqueProducao where qtLote = 0 and exists (select 1 from k where k.kLugar = 4 "
    "and k.kEnd = tbEstoqueProducao.cdEndereco and k.kLote = tbEstoqueProducao.cdLote)",
    "delete from tbEstoqueExpedicao where qtLote = 0 and cdLote in (select k.kLote from k where k.kLugar = 5)",
};

// Inserts one tbMovimentacao row per movement in m.ordem order. The remaining quantities are the
// place's stock as read now minus depoisOrig/depoisDest, so they show what each movement alone
// would have left.
QString sqlGravar()
{
    return QStringLiteral(
               "insert into tbMovimentacao (cdUsuario, cdLote, cdMovimentacaoTipo, DataHora, Origem, Destino, "
               "qtMovimentada, qtFinalOrigem, qtFinalDestino, flgIntegracao, cdEnderecoOrigem, cdEnderecoDestino) "
               "select m.cdUsuario, m.cdLote, m.tipo, {AGORA}, m.origem, m.destino, m.qt, %1 - m.depoisOrig, "
               "%2 - m.depoisDest, m.flg, m.endOrigem, m.endDestino from m where true order by m.ordem "
               "returning cdMovimentacao, qtFinalOrigem, qtFinalDestino")
        .arg(TdmMovimentacao::sqlQuantidadeLugar(QStringLiteral("m.lugarOrig"), QStringLiteral("m.cdLote"),
                                                 QStringLiteral("m.endOrigem")),
             TdmMovimentacao::sqlQuantidadeLugar(QStringLiteral("m.lugarDest"), QStringLiteral("m.cdLote"),
                                                 QStringLiteral("m.endDestino")));
}

// One movement's values. The casts fix the type of every column of m, and the placeholders are
// renamed per row by TComandoLote::Nome so many rows fit in one statement.
const QString LinhaM = QStringLiteral(
    "(CAST(:pOrdem AS INTEGER), CAST(:pCdLote AS INTEGER), CAST(:pCdMotivo AS INTEGER), "
    "CAST(:pLugarRetirar AS INTEGER), CAST(:pEnderecoRetirar AS INTEGER), CAST(:pLugarAcrescentar AS INTEGER), "
    "CAST(:pEnderecoAcrescentar AS INTEGER), CAST(:pQt AS INTEGER), CAST(:pLugarOrigem AS INTEGER), "
    "CAST(:pLugarDestino AS INTEGER), CAST(:pDepoisOrigem AS INTEGER), CAST(:pDepoisDestino AS INTEGER), "
    "CAST(:pCdUsuario AS INTEGER), CAST(:pTipo AS INTEGER), CAST(:pOrigem AS TEXT), CAST(:pDestino AS TEXT), "
    "CAST(:pFlg AS INTEGER), CAST(:pCdEnderecoOrigem AS INTEGER), CAST(:pCdEnderecoDestino AS INTEGER))");

// A changed reservation and the quantity it keeps after the list's transfers consume it.
const QString LinhaReserva = QStringLiteral("(CAST(:pCdReserva AS BIGINT), CAST(:pQt AS INTEGER))");
// Reservations used up to 0 are deleted rather than kept at 0.
const QString ExcluirReservas = QStringLiteral(
    "delete from tbEstoqueReserva where cdReserva in (select r.cdReserva from r where r.qt = 0)");
// Only rows with something left are updated, so these rows never overlap those of ExcluirReservas.
const QString DiminuirReservas = QStringLiteral(
    "update tbEstoqueReserva set qtReservada = r.qt from r where r.cdReserva = tbEstoqueReserva.cdReserva and r.qt > 0");

// Fields read back from each stock write's returning clause; cdMotivo is 0 except for segregated
// stock.
QList<TCampoDef> camposEscrita()
{
    return {{QStringLiteral("cdLote"), TTipoCampo::Inteiro}, {QStringLiteral("cdMotivo"), TTipoCampo::Inteiro}};
}

// Place name for the shortage message. Only places with a guarded removal reach it, so the default
// branch serves shipping (5).
QString nomeLugar(int lugar)
{
    switch (lugar) {
    case lgEspera:
        return QStringLiteral("Área de Espera");
    case lgCrossDocking:
        return QStringLiteral("Cross Docking");
    case lgSegregado:
        return QStringLiteral("Segregado");
    default:
        return QStringLiteral("Expedição");
    }
}

// A stock row: place, address (stored stock only), lot, reason (segregated only).
using TChave = std::tuple<int, int, int, int>;

} // namespace

// Builds every statement Salvar uses, in two forms. One form runs each part as a separate
// statement. The PostgreSQL form chains all parts as data-modifying common table expressions in
// one statement. The reservation statements follow the same split.
void TdmMovimentacao::criarComandosVarias()
{
    // One statement per part, pushed in Partes order so qryEscreverVarias[p] runs Partes[p].
    for (const TParte &p : Partes)
        qryEscreverVarias.push_back(std::make_unique<TComandoLote>(
            this, PrefixoM, LinhaM, SufixoK + QLatin1Char(' ') + QLatin1String(p.sql), camposEscrita()));
    // PostgreSQL form: e1..e9 each hold one part, and their returned rows are joined with union
    // all, each tagged with its part number.
    QString pg = SufixoK;
    QString uniao;
    for (int i = 0; i < NumPartes; ++i) {
        pg += QStringLiteral(", e%1 as (%2)").arg(i + 1).arg(QLatin1String(Partes[i].sql));
        // Read one after the other: the tables are written in the order of
        // place, as one movement writes them.
        uniao += (i ? QStringLiteral(" union all ") : QString())
                 + QStringLiteral("select %1 as passo, cdLote, cdMotivo from e%1").arg(i + 1);
    }
    // Returns passo first, so the caller maps each row back to Partes[passo - 1].
    qryEscreverVariasPg = std::make_unique<TComandoLote>(
        this, PrefixoM, LinhaM, pg + QLatin1Char(' ') + uniao,
        QList<TCampoDef>{{QStringLiteral("passo"), TTipoCampo::Inteiro}} + camposEscrita());

    // Same approach for the deletes: z1..z5 run before the insert of the records, in one
    // statement.
    QString limparPg = SufixoK;
    int z = 0;
    // Separate delete per place, pushed in Limpezas order; Salvar indexes them by lugar - 1, so
    // the place codes 1..5 must keep this order.
    for (const char *l : Limpezas) {
        qryLimparVarias.push_back(
            std::make_unique<TComandoLote>(this, PrefixoM, LinhaM, SufixoK + QLatin1Char(' ') + QLatin1String(l)));
        limparPg += QStringLiteral(", z%1 as (%2)").arg(++z).arg(QLatin1String(l));
    }
    const QList<TCampoDef> camposGravar{{QStringLiteral("cdMovimentacao"), TTipoCampo::Inteiro},
                                        {QStringLiteral("qtFinalOrigem"), TTipoCampo::Inteiro},
                                        {QStringLiteral("qtFinalDestino"), TTipoCampo::Inteiro}};
    // Insert of the records alone, run after the separate deletes.
    qryGravarVarias = std::make_unique<TComandoLote>(this, PrefixoM, LinhaM, SufixoK + QLatin1Char(' ') + sqlGravar(),
                                                     camposGravar);
    // Deletes and insert of the records in one PostgreSQL statement.
    qryLimparEGravarVariasPg = std::make_unique<TComandoLote>(this, PrefixoM, LinhaM,
                                                              limparPg + QLatin1Char(' ') + sqlGravar(), camposGravar);

    // The waiting area's reservations have no address: they belong to the
    // origin 0 and to the address "99999999".
    qryReservasVarias = std::make_unique<TComandoLote>(
        this, QStringLiteral("with o (cdLote, cdEndereco) as (values "),
        QStringLiteral("(CAST(:pCdLote AS INTEGER), CAST(:pCdEndereco AS INTEGER))"),
        QStringLiteral("), w as (select e.cdEndereco from tbEndereco e where e.nmEndereco = '99999999') "
                       "update tbEstoqueReserva set qtReservada = qtReservada where cdEstoqueTipo = 7 and exists "
                       "(select 1 from o where o.cdLote = tbEstoqueReserva.cdLote and "
                       "(o.cdEndereco = tbEstoqueReserva.cdEndereco or (tbEstoqueReserva.cdEndereco is null and "
                       "(o.cdEndereco = 0 or o.cdEndereco in (select w.cdEndereco from w))))) "
                       "returning cdReserva, cdLote, cdEndereco, qtReservada"),
        QList<TCampoDef>{{QStringLiteral("cdReserva"), TTipoCampo::Inteiro},
                         {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
                         {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
                         {QStringLiteral("qtReservada"), TTipoCampo::Inteiro}});
    // The reservation statements take pairs of reservation code and remaining quantity, computed
    // in Salvar. Before them, qryReservasVarias runs an update that leaves qtReservada as it is,
    // so the kind-7 rows come back through returning.
    const QString prefixoR = QStringLiteral("with r (cdReserva, qt) as (values ");
    // Non-PostgreSQL form: delete and update run as two statements over the same rows of r.
    qryExcluirReservasVarias = std::make_unique<TComandoLote>(this, prefixoR, LinhaReserva,
                                                              QStringLiteral(") ") + ExcluirReservas);
    qryDiminuirReservasVarias = std::make_unique<TComandoLote>(this, prefixoR, LinhaReserva,
                                                               QStringLiteral(") ") + DiminuirReservas);
    // PostgreSQL form: the delete becomes the common table expression d, and the update follows in
    // the same statement.
    qryLiberarReservasVariasPg = std::make_unique<TComandoLote>(
        this, prefixoR, LinhaReserva, QStringLiteral("), d as (") + ExcluirReservas + QStringLiteral(") ") + DiminuirReservas);
}

void TMovimentacao::Salvar(const QList<TMovimentacao *> &pMovimentacoes)
{
    // An empty list writes nothing and opens no transaction.
    if (pMovimentacoes.isEmpty())
        return;
    // Every quantity is checked before any write, so a bad item refuses the whole list.
    for (const TMovimentacao *m : pMovimentacoes) {
        // A negative quantity would turn the guarded removal into an addition.
        if (m->FQtdMovimentada <= 0)
            throw EColetor(QStringLiteral("Quantidade inválida!\rA quantidade movimentada deve ser maior que zero."));
    }
    const int n = static_cast<int>(pMovimentacoes.size());

    // Runs inside EmTransacaoDoMovimento; every statement below shares that transaction.
    auto trabalho = [&] {
        TdmMovimentacao &d = Modulo<TdmMovimentacao>();
        // Code of the waiting area's address. Escritas and the read places use it, and it matches
        // reservations that have no address.
        const int areaEspera = d.CodigoAreaEspera();
        // Picks the single-statement PostgreSQL forms; other engines run the parts separately.
        const bool pg = SessaoAtual().motor() == TMotor::PostgreSQL;

        // Per movement: the stock row it takes from, the row it adds to, and where its record
        // reads what is left.
        struct TLinha
        {
            // lgNenhum means no write on that side; sinal -1 marks removal and +1 marks addition.
            TEscrita retirar{lgNenhum, 0, -1};
            TEscrita acrescentar{lgNenhum, 0, 1};
            int lugarOrigem = 0;
            int lugarDestino = 0;
            // Sum of what later movements of the list change at the same place, subtracted from
            // the stock read after all writes.
            qint64 depoisOrigem = 0;
            qint64 depoisDestino = 0;
        };
        QList<TLinha> linhas(n);
        for (int i = 0; i < n; ++i) {
            const TMovimentacao &m = *pMovimentacoes[i];
            TLinha &l = linhas[i];
            // The negative write fills retirar and the positive one fills acrescentar.
            for (const TEscrita &e : m.Escritas(areaEspera)) {
                // The address matters only for stored stock.
                const TEscrita chave{e.lugar, e.lugar == lgEndereco ? e.endereco : 0, e.sinal};
                (e.sinal < 0 ? l.retirar : l.acrescentar) = chave;
            }
            l.lugarOrigem = m.LugarLeituraOrigem(areaEspera);
            l.lugarDestino = m.LugarLeituraDestino(areaEspera);
        }
        // What the movements after i change where i reads what is left.
        auto depois = [&](int i, int lugar, int endereco) {
            // Example: three movements of lot 5, each removing 10 from the waiting area, which
            // held 100 and ends at 70. The first gets -20 and records 70 - (-20) = 90; the second
            // gets -10 and records 80; the last gets 0 and records 70.
            qint64 soma = 0;
            if (lugar == lgNenhum)
                return soma;
            // Only movements after i and of the same lot count; earlier ones are already in what
            // movement i alone would see.
            for (int j = i + 1; j < n; ++j) {
                const TMovimentacao &mj = *pMovimentacoes[j];
                if (mj.FCodigoLote != pMovimentacoes[i]->FCodigoLote)
                    continue;
                for (const TEscrita &e : {linhas[j].retirar, linhas[j].acrescentar}) {
                    // For stored stock the address must match as well. Other places already have
                    // their address zeroed.
                    if (e.lugar == lugar && (lugar != lgEndereco || e.endereco == endereco))
                        soma += qint64(e.sinal) * mj.FQtdMovimentada;
                }
            }
            return soma;
        };
        for (int i = 0; i < n; ++i) {
            const TMovimentacao &m = *pMovimentacoes[i];
            linhas[i].depoisOrigem = depois(i, linhas[i].lugarOrigem, m.FCodigoEnderecoOrigem);
            linhas[i].depoisDestino = depois(i, linhas[i].lugarDestino, m.FCodigoEnderecoDestino);
        }
        // Address codes of 0 or less are bound as NULL, for the nullable columns of the record.
        auto endereco = [](int codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(); };
        // Binds movement item of the list into row i of the statement being built; pOrdem keeps
        // the list position so the records insert in list order.
        auto vincular = [&](TComando &c, int i, int item) {
            const TMovimentacao &m = *pMovimentacoes[item];
            const TLinha &l = linhas[item];
            auto p = [&](const char *nome, const QVariant &v) {
                c.param(TComandoLote::Nome(QLatin1String(nome), i), v);
            };
            p("pOrdem", item);
            p("pCdLote", m.FCodigoLote);
            p("pCdMotivo", m.FCodigoMotivo);
            p("pLugarRetirar", l.retirar.lugar);
            p("pEnderecoRetirar", l.retirar.endereco);
            p("pLugarAcrescentar", l.acrescentar.lugar);
            p("pEnderecoAcrescentar", l.acrescentar.endereco);
            p("pQt", m.FQtdMovimentada);
            p("pLugarOrigem", l.lugarOrigem);
            p("pLugarDestino", l.lugarDestino);
            p("pDepoisOrigem", l.depoisOrigem);
            p("pDepoisDestino", l.depoisDestino);
            p("pCdUsuario", m.FCodigoUsuario);
            p("pTipo", m.FTipo->Codigo());
            p("pOrigem", m.FOrigem);
            p("pDestino", m.FDestino);
            p("pFlg", m.FFlagIntegracao ? 1 : 0);
            p("pCdEnderecoOrigem", endereco(m.FCodigoEnderecoOrigem));
            p("pCdEnderecoDestino", endereco(m.FCodigoEnderecoDestino));
        };

        // Reservations first, as one movement releases its reservation
        // before its goods move: the kind-7 ones of each origin, oldest
        // first; a row used up goes.
        QList<std::pair<int, int>> pares; // lot, origin
        // Distinct (lot, origin) pairs of transfers taken from stock kind 7, the only reservations
        // this list releases.
        for (const TMovimentacao *m : pMovimentacoes) {
            if (m->FTipo->Codigo() == TMovimentacaoTipo::Transferencia && m->FEstoqueOrigem->Codigo() == 7
                && !pares.contains({m->FCodigoLote, m->FCodigoEnderecoOrigem}))
                pares.append({m->FCodigoLote, m->FCodigoEnderecoOrigem});
        }
        if (!pares.isEmpty()) {
            // Returns every kind-7 reservation of those lots at those origins, including the
            // waiting area's ones without an address.
            const TDataPacket reservas = d.qryReservasVarias->executarLinhas(
                static_cast<int>(pares.size()), [&](TComando &c, int i, int item) {
                    c.param(TComandoLote::Nome(QStringLiteral("pCdLote"), i), pares[item].first)
                        .param(TComandoLote::Nome(QStringLiteral("pCdEndereco"), i), pares[item].second);
                });
            // A reservation as read, with the quantity it keeps after the list; mudou marks those
            // to write back.
            struct TReserva
            {
                qint64 codigo;
                int lote;
                bool semEndereco;
                int endereco;
                qint64 quantidade;
                bool mudou;
            };
            std::vector<TReserva> rs;
            for (int i = 0; i < reservas.quantidade(); ++i)
                rs.push_back({reservas.inteiro(i, u"cdReserva"), static_cast<int>(reservas.inteiro(i, u"cdLote")),
                              EhNulo(reservas.valor(i, u"cdEndereco")),
                              static_cast<int>(reservas.inteiro(i, u"cdEndereco")),
                              reservas.inteiro(i, u"qtReservada"), false});
            // Ascending codes, so the oldest reservations are consumed first.
            std::sort(rs.begin(), rs.end(), [](const TReserva &a, const TReserva &b) { return a.codigo < b.codigo; });
            std::set<qint64> excluidas;
            // Each transfer consumes matching reservations in code order. Example: 30 units
            // against reservations of 20 and 25. The 20 is used up and excluded, leaving 10. The
            // 25 keeps 15, and resta becomes -15, which stops the loop.
            for (const TMovimentacao *m : pMovimentacoes) {
                if (m->FTipo->Codigo() != TMovimentacaoTipo::Transferencia || m->FEstoqueOrigem->Codigo() != 7)
                    continue;
                const int o = m->FCodigoEnderecoOrigem;
                qint64 resta = m->FQtdMovimentada;
                for (TReserva &r : rs) {
                    if (resta <= 0)
                        break;
                    // A reservation without address belongs to origin 0, or to the waiting area's
                    // address when that code is known.
                    const bool daOrigem = r.semEndereco ? (o == 0 || (areaEspera != 0 && o == areaEspera))
                                                        : r.endereco == o;
                    if (r.lote != m->FCodigoLote || !daOrigem || excluidas.count(r.codigo))
                        continue;
                    const qint64 reservada = r.quantidade;
                    // A reservation reduced by an earlier movement is read at its current
                    // quantity, so several movements share it correctly.
                    if (reservada <= resta) {
                        excluidas.insert(r.codigo);
                        r.quantidade = 0;
                    } else {
                        r.quantidade = reservada - resta;
                    }
                    r.mudou = true;
                    resta -= reservada;
                }
            }
            // Pointers into rs stay valid because rs is not changed after this point.
            std::vector<const TReserva *> mudadas;
            for (const TReserva &r : rs) {
                if (r.mudou)
                    mudadas.push_back(&r);
            }
            if (!mudadas.empty()) {
                auto vincularReserva = [&](TComando &c, int i, int item) {
                    c.param(TComandoLote::Nome(QStringLiteral("pCdReserva"), i), mudadas[item]->codigo)
                        .param(TComandoLote::Nome(QStringLiteral("pQt"), i), mudadas[item]->quantidade);
                };
                const int total = static_cast<int>(mudadas.size());
                // Only reservations that changed are written back; the others keep their rows
                // untouched.
                if (pg) {
                    d.qryLiberarReservasVariasPg->executarLinhas(total, vincularReserva);
                } else {
                    d.qryExcluirReservasVarias->executarLinhas(total, vincularReserva);
                    d.qryDiminuirReservasVarias->executarLinhas(total, vincularReserva);
                }
            }
        }

        // The stock rows and their sums, per chunk as the statements see them.
        const int porVez = d.qryGravarVarias->maxLinhas();
        // Each chunk runs its own statement. A key is expected once per chunk whose net sum
        // removes from it, because each such chunk must return one row for it.
        std::map<TChave, int> esperadas; // guarded removals, per chunk that makes one
        // Indexes of the parts needed by any chunk. The separate form runs only these, each over
        // the whole list.
        std::set<int> partes;
        // Every place touched, even with a net of zero, so its rows at 0 are cleaned up
        // afterwards.
        std::set<int> lugares;
        for (int inicio = 0; inicio < n; inicio += porVez) {
            // Net change per stock row within this chunk. Example: removing 10 of a lot from the
            // waiting area and adding 4 back gives -6, so only the guarded removal runs, and it
            // must return that row once.
            std::map<TChave, qint64> somas;
            for (int i = inicio; i < std::min(n, inicio + porVez); ++i) {
                const TMovimentacao &m = *pMovimentacoes[i];
                for (const TEscrita &e : {linhas[i].retirar, linhas[i].acrescentar}) {
                    if (e.lugar == lgNenhum)
                        continue;
                    const int motivo = e.lugar == lgSegregado ? m.FCodigoMotivo : 0;
                    somas[{e.lugar, e.endereco, m.FCodigoLote, motivo}] += qint64(e.sinal) * m.FQtdMovimentada;
                }
            }
            for (const auto &[chave, soma] : somas) {
                const int lugar = std::get<0>(chave);
                lugares.insert(lugar);
                // A net of zero writes nothing, and nothing is checked for that row.
                if (soma == 0)
                    continue;
                // Stored stock takes its single upsert for any sign; the other places take the
                // removal or the addition by the sign of the sum.
                for (int p = 0; p < NumPartes; ++p) {
                    if (Partes[p].lugar == lugar && (lugar == lgEndereco || Partes[p].retirar == (soma < 0)))
                        partes.insert(p);
                }
                // Stored stock may go negative, so it is never checked.
                if (soma < 0 && lugar != lgEndereco)
                    ++esperadas[chave];
            }
        }

        // A place taken from and added to in one list is checked on its net
        // change: each stock row is written once.
        std::map<TChave, int> feitas;
        // Only the guarded removals are counted, under the key esperadas uses: address 0, and the
        // reason only for segregated stock.
        auto contar = [&](int passo, const TDataPacket &p, int linha) {
            if (!Partes[passo].retirar)
                return;
            const int lugar = Partes[passo].lugar;
            feitas[{lugar, 0, static_cast<int>(p.inteiro(linha, u"cdLote")),
                    lugar == lgSegregado ? static_cast<int>(p.inteiro(linha, u"cdMotivo")) : 0}]++;
        };
        // One statement writes every needed part; passo tells which part each returned row came
        // from.
        if (pg) {
            const TDataPacket feito = d.qryEscreverVariasPg->executarLinhas(n, vincular);
            for (int i = 0; i < feito.quantidade(); ++i)
                contar(static_cast<int>(feito.inteiro(i, u"passo")) - 1, feito, i);
        } else {
            for (int p : partes) {
                const TDataPacket feito = d.qryEscreverVarias[p]->executarLinhas(n, vincular);
                for (int i = 0; i < feito.quantidade(); ++i)
                    contar(p, feito, i);
            }
        }
        // Fewer returned rows than expected means the guard refused: the stock row was missing or
        // held less than the net removal.
        for (const auto &[chave, vezes] : esperadas) {
            if (feitas[chave] >= vezes)
                continue;
            // The first movement of the list that takes from that row.
            const auto [lugar, semEndereco, lote, motivo] = chave;
            Q_UNUSED(semEndereco);
            // The quantity reported is the first such movement's own quantity, not the chunk's net
            // sum.
            int quantidade = 0;
            for (int i = 0; i < n; ++i) {
                const TMovimentacao &m = *pMovimentacoes[i];
                if (linhas[i].retirar.lugar == lugar && m.FCodigoLote == lote
                    && (lugar != lgSegregado || m.FCodigoMotivo == motivo)) {
                    quantidade = m.FQtdMovimentada;
                    break;
                }
            }
            const QString mensagem = (MsgEstoqueInsuficiente + QStringLiteral(" em %1 para movimentar %2 unidade(s) do lote %3."))
                                         .arg(nomeLugar(lugar), QString::number(quantidade), QString::number(lote));
            // Nothing of the list may stay, not even in the caller's transaction.
            dmPrincipal->desfazerTransacao(mensagem);
            throw EColetor(mensagem);
        }

        // Records are inserted only after the stock checks pass, and after the rows at 0 are
        // removed.
        TDataPacket gravadas;
        if (pg) {
            gravadas = d.qryLimparEGravarVariasPg->executarLinhas(n, vincular);
        } else {
            // Cleanup statements are indexed by lugar - 1, matching the order of Limpezas.
            for (int lugar : lugares)
                d.qryLimparVarias[lugar - 1]->executarLinhas(n, vincular);
            gravadas = d.qryGravarVarias->executarLinhas(n, vincular);
        }
        // Each movement must yield exactly one record; any other count refuses the list.
        if (gravadas.quantidade() != n)
            throw EColetor(QStringLiteral("Movimentação não gravada."));
        // Codes are given in the order the rows were inserted: the list's.
        QList<int> ordem(n);
        for (int i = 0; i < n; ++i)
            ordem[i] = i;
        // The indexes of the returned rows are sorted by code, so the i-th smallest code goes to
        // the i-th movement.
        std::sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            return gravadas.inteiro(a, u"cdMovimentacao") < gravadas.inteiro(b, u"cdMovimentacao");
        });
        // The code and remaining quantities are copied back into each movement object.
        for (int i = 0; i < n; ++i) {
            TMovimentacao &m = *pMovimentacoes[i];
            m.FCodigo = gravadas.inteiro(ordem[i], u"cdMovimentacao");
            m.FQtdFinalOrigem = static_cast<int>(gravadas.inteiro(ordem[i], u"qtFinalOrigem"));
            m.FQtdFinalDestino = static_cast<int>(gravadas.inteiro(ordem[i], u"qtFinalDestino"));
        }
    };
    // The whole list, with its reservations, stock writes, checks and records, runs as one unit
    // through EmTransacaoDoMovimento.
    EmTransacaoDoMovimento(trabalho);
}
