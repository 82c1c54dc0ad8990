// Counting: the rule that settles an item, and the saves of a visit.
#include "inventario.h"

#include "dminventario.h"
#include "dmprincipal.h"
#include "erros.h"
#include "historico.h"
#include "transacao.h"
#include "validacao.h"

#include <QHash>

#include <algorithm>

namespace {
// Raised when a guarded status update touches no row, that is when the inventory is no longer
// active (0) or started (1).
const QString MsgInventarioEncerrado =
    QStringLiteral("Operação cancelada!\rEste Inventário já foi finalizado ou cancelado.");

// The lines of a visit, checked whole before the transaction begins.
void validarContagens(const QList<TContagemItem> &linhas)
{
    // Every line is checked before any statement runs, so one bad line refuses the whole visit and
    // nothing is written. Counts must lie from 0 up to MaxInteiro32, stock must lie in the signed
    // 32-bit range, the trimmed lot may hold up to 50 characters and the address up to 20.
    for (const TContagemItem &l : linhas) {
        ValidarFaixa(l.QtdContagem, 0, MaxInteiro32, TInventario::MsgQuantidadeContagem);
        ValidarFaixa(l.QtdEstoque, -MaxInteiro32 - 1, MaxInteiro32, TInventario::MsgQuantidadeContagem);
        ValidarTexto(l.Lote.trimmed(), 50, TInventario::MsgLoteInvalido);
        ValidarTexto(l.Localizacao, 20, TInventario::MsgEnderecoInvalido);
    }
}
} // namespace

void TInventario::RegistrarContagem(int pCodInventario, const TContagemItem &pLinha, const QString &pUsuario)
{
    auto &d = dmInventario();
    // The lot is trimmed once and bound the same way by every keyed statement, so " A1 " and "A1"
    // name one item.
    const QString lote = pLinha.Lote.trimmed();
    // Binds the item's four key values on a command and returns it, so each use can add its own
    // parameters and then run.
    auto chave = [&](TComando &c) -> TComando & {
        return c.param(QStringLiteral("pCodInventario"), pCodInventario)
            .param(QStringLiteral("pCdProduto"), pLinha.CodProduto)
            .param(QStringLiteral("pNmEndereco"), pLinha.Localizacao)
            .param(QStringLiteral("pLote"), lote);
    };

    // Insert-if-absent on the item's key, then lock it: two terminals
    // counting the same lot share one item and never one count number.
    if (chave(d.qryTravarItem).executar() == 0) {
        // An item code is drawn from the counter only when the lock found no row.
        const qlonglong codigo = d.qryProximoItem.escalar(0).toLongLong();
        // Manufacture and due dates are stored only with a lot; without a lot, or with an invalid
        // date, NULL is bound.
        const bool semLote = lote.isEmpty();
        chave(d.qryInserirItem)
            .param(QStringLiteral("pCodInventarioItem"), codigo)
            .param(QStringLiteral("pDtFabr"), semLote || !pLinha.DtFabricacao.isValid() ? QVariant() : QVariant(pLinha.DtFabricacao))
            .param(QStringLiteral("pDtVencto"), semLote || !pLinha.DtVencimento.isValid() ? QVariant() : QVariant(pLinha.DtVencimento))
            .param(QStringLiteral("pQtdEstoque"), pLinha.QtdEstoque);
        // An insert that touches no row means another terminal inserted the same key in between,
        // so the lock is taken again, this time on that terminal's row.
        if (d.qryInserirItem.executar() == 0)
            chave(d.qryTravarItem).executar();
    }
    // Read only after the item is locked or inserted, so the status, stock and last count number
    // below are the ones this count builds on.
    const TDataPacket item = chave(d.qryPegarItem).abrir();
    if (item.vazio())
        throw EColetor(QStringLiteral("Item do inventário não encontrado!"));
    const qlonglong codItem = item.inteiro(0, u"CodInventarioItem");
    // A settled item keeps the count it settled with.
    if (item.inteiro(0, u"Status") == 2)
        throw EColetor(QStringLiteral("Este Lote já foi conferido(") + QString::number(item.inteiro(0, u"QtdContagem"))
                       + QStringLiteral(") e não pode ser alterado!"));

    // The first count settles the item when it equals the stock held on the item. A later count
    // settles it when an earlier count gave the same quantity. With stock 10, counts 8 then 8
    // settle on the second; counts 8 then 10 settle on neither, because the second is compared
    // with 8 only.
    const qlonglong numero = item.inteiro(0, u"UltimaContagem") + 1;
    bool confere = false;
    if (numero == 1) {
        confere = item.inteiro(0, u"QtdEstoque") == pLinha.QtdContagem;
    } else {
        d.qryContagemRepetida.param(QStringLiteral("pCodInventarioItem"), codItem)
            .param(QStringLiteral("pQtdContagem"), pLinha.QtdContagem);
        confere = d.qryContagemRepetida.escalar(0).toLongLong() > 0;
    }

    // The count code is drawn only after the item checks pass, so a refused line takes no code.
    const qlonglong codContagem = d.qryProximaContagem.escalar(0).toLongLong();
    d.qryInserirContagem.param(QStringLiteral("pCodContagem"), codContagem)
        .param(QStringLiteral("pCodInventarioItem"), codItem)
        .param(QStringLiteral("pNumeroContagem"), numero)
        .param(QStringLiteral("pQtdContagem"), pLinha.QtdContagem)
        .param(QStringLiteral("pUsuario"), pUsuario.left(255));
    d.qryInserirContagem.executar();
    // Every new count becomes the item's standing count, whether or not it settles the item.
    d.qryContagemFinal.param(QStringLiteral("pCodInventarioItem"), codItem)
        .param(QStringLiteral("pCodContagem"), codContagem);
    d.qryContagemFinal.executar();
    if (confere) {
        d.qryConferirItem.param(QStringLiteral("pCodInventarioItem"), codItem);
        d.qryConferirItem.executar();
    }
}

namespace {
// An item of a visit as the lines before have left it.
struct TItemContado
{
    // The item's database code, used by every write below.
    qlonglong codigo = 0;
    qlonglong status = 0;
    qlonglong qtdEstoque = 0;
    // The standing count, quoted in the refusal when a later line hits a settled item.
    qlonglong qtdContagem = 0;
    // Number of the item's latest count, 0 when it has none; the next line of the item becomes
    // count ultima + 1.
    qlonglong ultima = 0;
    // Quantities of the item's earlier counts. Only membership is tested, so their order does not
    // matter.
    QList<qlonglong> contagens;
};

QString chaveItem(qint64 produto, const QString &endereco, const QString &lote)
{
    // 0x1f separates the parts so they cannot run together: product 12 at address "3" and product
    // 1 at address "23" would both read "123" without it. Lines and rows read back are joined the
    // same way, which is what lets the hash match them.
    return QString::number(produto) + QChar(0x1f) + endereco + QChar(0x1f) + lote;
}

// A null text would bind as NULL; the item's key columns hold ''.
QString textoChave(const QString &t)
{
    return t.isNull() ? QStringLiteral("") : t;
}
} // namespace

void TInventario::RegistrarContagens(int pCodInventario, const QList<TContagemItem> &pLinhas, const QString &pUsuario)
{
    // No lines means no statements. Both saves add a default line first, so they never reach this
    // with an empty list.
    if (pLinhas.isEmpty())
        return;
    auto &d = dmInventario();
    // The distinct items, in the order of their first line.
    QList<const TContagemItem *> unicos;
    // chaves and unicos stay parallel, index for index, and chaveDaLinha holds each line's key.
    // Lines A, B, A give unicos [A, B] and chaveDaLinha [kA, kB, kA].
    QStringList chaves;
    QList<QString> chaveDaLinha;
    for (const TContagemItem &l : pLinhas) {
        const QString chave = chaveItem(l.CodProduto, textoChave(l.Localizacao), textoChave(l.Lote.trimmed()));
        chaveDaLinha.append(chave);
        if (!chaves.contains(chave)) {
            chaves.append(chave);
            unicos.append(&l);
        }
    }
    QHash<QString, TItemContado> itens;
    // Binds one key per item. i numbers the parameters within the current chunk and item indexes
    // the whole list. Each returned row is stored under the key rebuilt from its own columns, so a
    // key with no row stays absent from itens.
    auto travar = [&](const QList<const TContagemItem *> &linhas) {
        const TDataPacket p = d.qryTravarItens.executarLinhas(
            static_cast<int>(linhas.size()), [&](TComando &q, int i, int item) {
                const TContagemItem &l = *linhas[item];
                q.param(QStringLiteral("pCodInventario"), pCodInventario)
                    .param(TComandoLote::Nome(QStringLiteral("pCdProduto"), i), l.CodProduto)
                    .param(TComandoLote::Nome(QStringLiteral("pNmEndereco"), i), textoChave(l.Localizacao))
                    .param(TComandoLote::Nome(QStringLiteral("pLote"), i), textoChave(l.Lote.trimmed()));
            });
        for (int i = 0; i < p.quantidade(); ++i) {
            TItemContado it;
            it.codigo = p.inteiro(i, u"CodInventarioItem");
            it.status = p.inteiro(i, u"Status");
            it.qtdEstoque = p.inteiro(i, u"QtdEstoque");
            it.qtdContagem = p.inteiro(i, u"QtdContagem");
            it.ultima = p.inteiro(i, u"UltimaContagem");
            itens.insert(chaveItem(p.inteiro(i, u"CodProduto"), p.texto(i, u"Localizacao"), p.texto(i, u"Lote")), it);
        }
    };
    // Insert-if-absent on the items' key, then lock them: two terminals
    // counting the same lot share one item and never one count number.
    travar(unicos);
    // Items the lock found no row for; chaves[i] is the key of unicos[i].
    QList<const TContagemItem *> novos;
    for (qsizetype i = 0; i < unicos.size(); ++i) {
        if (!itens.contains(chaves[i]))
            novos.append(unicos[i]);
    }
    if (!novos.isEmpty()) {
        d.qryProximosItens.param(QStringLiteral("pQuantidade"), static_cast<int>(novos.size()));
        // The counter advances by the number needed and returns the last code, so the new items
        // take a run ending there. With 3 new items and 107 returned, they get 105, 106 and 107.
        const qlonglong ultimo = d.qryProximosItens.escalar(0).toLongLong();
        const qlonglong primeiro = ultimo - novos.size() + 1;
        const TDataPacket inseridos =
            d.qryInserirItens.executarLinhas(static_cast<int>(novos.size()), [&](TComando &q, int i, int item) {
            const TContagemItem &l = *novos[item];
            const bool semLote = l.Lote.trimmed().isEmpty();
            // item, the index in novos, picks the code, so codes follow the order in which the
            // items first appear.
            q.param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), primeiro + item)
                .param(TComandoLote::Nome(QStringLiteral("pCodInventario"), i), pCodInventario)
                .param(TComandoLote::Nome(QStringLiteral("pCdProduto"), i), l.CodProduto)
                .param(TComandoLote::Nome(QStringLiteral("pNmEndereco"), i), textoChave(l.Localizacao))
                .param(TComandoLote::Nome(QStringLiteral("pLote"), i), textoChave(l.Lote.trimmed()))
                .param(TComandoLote::Nome(QStringLiteral("pDtFabr"), i),
                       semLote || !l.DtFabricacao.isValid() ? QVariant() : QVariant(l.DtFabricacao))
                .param(TComandoLote::Nome(QStringLiteral("pDtVencto"), i),
                       semLote || !l.DtVencimento.isValid() ? QVariant() : QVariant(l.DtVencimento))
                .param(TComandoLote::Nome(QStringLiteral("pQtdEstoque"), i), l.QtdEstoque);
        });
        // Rows we inserted are ours until commit and have no counts yet.
        for (int i = 0; i < inseridos.quantidade(); ++i) {
            // A key whose insert returned no row stays out of itens at this point and is picked up
            // just below.
            TItemContado it;
            it.codigo = inseridos.inteiro(i, u"CodInventarioItem");
            it.status = inseridos.inteiro(i, u"Status");
            it.qtdEstoque = inseridos.inteiro(i, u"QtdEstoque");
            itens.insert(chaveItem(inseridos.inteiro(i, u"CodProduto"), inseridos.texto(i, u"Localizacao"),
                                   inseridos.texto(i, u"Lote")),
                         it);
        }
        // Another terminal's inserted meanwhile: read and locked like the rest.
        QList<const TContagemItem *> alheios;
        // A line counts as another terminal's when its insert gave back no row; the code reserved
        // for it is left unused.
        for (const TContagemItem *l : std::as_const(novos)) {
            if (!itens.contains(chaveItem(l->CodProduto, textoChave(l->Localizacao), textoChave(l->Lote.trimmed()))))
                alheios.append(l);
        }
        if (!alheios.isEmpty())
            travar(alheios);
    }
    // Earlier counts, for the items that already have some.
    QList<qint64> comContagens;
    // Only items with a count number above 0 need their earlier quantities; newly inserted items
    // start at 0.
    for (const TItemContado &it : std::as_const(itens)) {
        if (it.ultima > 0)
            comContagens.append(it.codigo);
    }
    if (!comContagens.isEmpty()) {
        QHash<qlonglong, QString> chaveDoCodigo;
        // Reverse map from item code to hash key, so each earlier count can be filed under its
        // item.
        for (auto it = itens.cbegin(); it != itens.cend(); ++it)
            chaveDoCodigo.insert(it->codigo, it.key());
        const TDataPacket anteriores =
            d.qryContagensAnteriores.executarLista(QStringLiteral("pCodInventarioItem"), comContagens);
        for (int i = 0; i < anteriores.quantidade(); ++i)
            itens[chaveDoCodigo.value(anteriores.inteiro(i, u"CodInventarioItem"))].contagens.append(
                anteriores.inteiro(i, u"QtdContagem"));
    }

    // The rule, line by line, on what the lines before left.
    struct TContagemNova
    {
        qlonglong item;
        qlonglong numero;
        qlonglong quantidade;
        bool confere;
    };
    QList<TContagemNova> contagens;
    QList<qint64> conferidos;
    // Lines of one item see what the visit's earlier lines did. With stock 10 and a new item
    // counted 8 and 8, the first line is count 1 and does not settle. The second is count 2, finds
    // 8 among the earlier counts and settles. A third line would then be refused, quoting 8.
    for (qsizetype i = 0; i < pLinhas.size(); ++i) {
        const auto achado = itens.find(chaveDaLinha[i]);
        // A key that is still absent after the second lock has no item to count against, and the
        // whole visit stops.
        if (achado == itens.end())
            throw EColetor(QStringLiteral("Item do inventário não encontrado!"));
        TItemContado &it = *achado;
        // A settled item keeps the count it settled with.
        if (it.status == 2)
            throw EColetor(QStringLiteral("Este Lote já foi conferido(") + QString::number(it.qtdContagem)
                           + QStringLiteral(") e não pode ser alterado!"));
        const qlonglong quantidade = pLinhas[i].QtdContagem;
        const qlonglong numero = it.ultima + 1;
        const bool confere = numero == 1 ? it.qtdEstoque == quantidade : it.contagens.contains(quantidade);
        contagens.append({it.codigo, numero, quantidade, confere});
        it.ultima = numero;
        it.contagens.append(quantidade);
        it.qtdContagem = quantidade;
        // An item settles at most once, since any later line of it is refused above, so conferidos
        // holds each code once.
        if (confere) {
            it.status = 2;
            conferidos.append(it.codigo);
        }
    }

    // Each item's last count stands (one row per item: an upsert may not
    // touch a row twice).
    QList<bool> ultimaDoItem(contagens.size(), false);
    // A count is its item's last when no later count in the visit is for the same item: items A,
    // B, A give false, true, true.
    for (qsizetype i = 0; i < contagens.size(); ++i) {
        bool depois = false;
        for (qsizetype j = i + 1; j < contagens.size() && !depois; ++j)
            depois = contagens[j].item == contagens[i].item;
        ultimaDoItem[i] = !depois;
    }
    const QString usuario = pUsuario.left(255);

    // Other engines, and PostgreSQL with porPartes set, take the path further down; both write the
    // same list of counts with the same flags.
    if (SessaoAtual().motor() == TMotor::PostgreSQL && !d.porPartes) {
        // One statement per chunk; a chunk's codes follow the chunk before.
        const int maximo = d.qryGravarContagensPg.maxLinhas();
        d.qryGravarContagensPg.executarLinhas(static_cast<int>(contagens.size()), [&](TComando &q, int i, int item) {
            const TContagemNova &c = contagens[item];
            // i is the row within the chunk and item is the row overall, so item - i is the
            // chunk's first row. With 100 rows per chunk and 250 counts, the third chunk starts at
            // 200 and holds 50. pQuantidade gives each statement its own chunk's size, and pOrdem
            // numbers the rows from 1 within the chunk.
            const int inicio = item - i;
            const int tamanho = static_cast<int>(std::min<qsizetype>(maximo, contagens.size() - inicio));
            q.param(QStringLiteral("pQuantidade"), tamanho)
                .param(QStringLiteral("pUsuario"), usuario)
                .param(TComandoLote::Nome(QStringLiteral("pOrdem"), i), i + 1)
                .param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), c.item)
                .param(TComandoLote::Nome(QStringLiteral("pNumeroContagem"), i), c.numero)
                .param(TComandoLote::Nome(QStringLiteral("pQtdContagem"), i), c.quantidade)
                .param(TComandoLote::Nome(QStringLiteral("pFinal"), i), ultimaDoItem[item] ? 1 : 0)
                .param(TComandoLote::Nome(QStringLiteral("pConfere"), i), c.confere ? 1 : 0);
        });
        // The chunk statements have written counts, final counts and settled items, so the path
        // below is skipped.
        return;
    }

    d.qryProximasContagens.param(QStringLiteral("pQuantidade"), static_cast<int>(contagens.size()));
    // This is the same reservation as for items: the counts take codes primeira to ultima in list
    // order, so count i gets code primeira + i.
    const qlonglong ultima = d.qryProximasContagens.escalar(0).toLongLong();
    const qlonglong primeira = ultima - contagens.size() + 1;
    d.qryInserirContagens.executarLinhas(static_cast<int>(contagens.size()), [&](TComando &q, int i, int item) {
        const TContagemNova &c = contagens[item];
        q.param(TComandoLote::Nome(QStringLiteral("pCodContagem"), i), primeira + item)
            .param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), c.item)
            .param(TComandoLote::Nome(QStringLiteral("pNumeroContagem"), i), c.numero)
            .param(TComandoLote::Nome(QStringLiteral("pQtdContagem"), i), c.quantidade)
            .param(TComandoLote::Nome(QStringLiteral("pUsuario"), i), usuario);
    });
    QList<QPair<qlonglong, qlonglong>> finais;
    // Pairs each item with the code of its last count in this visit, which gives one pair per
    // distinct item.
    for (qsizetype i = 0; i < contagens.size(); ++i) {
        if (ultimaDoItem[i])
            finais.append({contagens[i].item, primeira + i});
    }
    d.qryContagensFinais.executarLinhas(static_cast<int>(finais.size()), [&](TComando &q, int i, int item) {
        q.param(TComandoLote::Nome(QStringLiteral("pCodInventarioItem"), i), finais[item].first)
            .param(TComandoLote::Nome(QStringLiteral("pCodContagem"), i), finais[item].second);
    });
    // Settled items, if any, are marked by one list statement.
    if (!conferidos.isEmpty())
        d.qryConferirItens.executarLista(QStringLiteral("pCodInventarioItem"), conferidos);
}

void TInventario::SalvaContagemEndereco(const QString &pLocalizacao, const QString &vUsuario,
                                        QList<TContagemItem> vLinhas, THistorico &pHistorico)
{
    // Nothing entered: the address is recorded as counted empty.
    if (vLinhas.isEmpty())
        vLinhas.append(TContagemItem{});
    // The default line has product 0, no lot and count 0. Every line takes the address passed in,
    // whatever address it carried before.
    for (TContagemItem &l : vLinhas)
        l.Localizacao = pLocalizacao;
    // Checked before the transaction opens, so a refused line starts none.
    validarContagens(vLinhas);
    const int codigo = FCodigo;
    // Only database errors are rewrapped with the text. An EColetor, such as the closed-inventory
    // refusal or a settled lot, reaches the caller unchanged.
    try {
        EmTransacaoPropria([&] {
            auto &s = dmInventario().qryIniciarContagem;
            s.param(QStringLiteral("pCodInventario"), codigo);
            // The guarded update runs first, so no count is attempted for an inventory that is no
            // longer active or started.
            if (s.executar() == 0)
                throw EColetor(MsgInventarioEncerrado);
            RegistrarContagens(codigo, vLinhas, vUsuario);
            // The history row is saved after the counts, in the same transaction.
            pHistorico.Salvar();
        });
    } catch (const EBancoDados &e) {
        throw EColetor(QStringLiteral("Ocorreu um ERRO: (") + e.mensagem() + QStringLiteral(")"));
    }
}

void TInventario::SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, QList<TContagemItem> vQryContagem)
{
    // Found nowhere: one row without address, counted 0.
    if (vQryContagem.isEmpty())
        vQryContagem.append(TContagemItem{});
    // With no rows, one line with an empty address and count 0 is saved. Every line takes the
    // product passed in.
    for (TContagemItem &l : vQryContagem)
        l.CodProduto = pCodproduto;
    validarContagens(vQryContagem);
    const int codigo = FCodigo;
    // Unlike SalvaContagemEndereco there is no catch here, so database errors do not get its
    // "Ocorreu um ERRO" text.
    EmTransacaoPropria([&] {
        RegistrarContagens(codigo, vQryContagem, vUsuario);
        // Here the status guard runs after the counts, so when it touches no row the refusal is
        // thrown from inside the transaction, after the counts were written in it.
        auto &s = dmInventario().qryAlterarStatus;
        s.param(QStringLiteral("pCodInventario"), codigo);
        if (s.executar() == 0)
            throw EColetor(MsgInventarioEncerrado);
    });
}
