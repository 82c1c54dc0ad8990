/*
 * Fills a fresh test database with one fixed warehouse for the inventory tests. montar calls
 * criarBase before anything else, then adds the catalogue through CatalogoTeste: addresses,
 * products, EANs, lots and stock. It then adds inventories with their address or product lists,
 * and checklists with their rows. Each small helper writes one row per call, or one row per list
 * element, with bound parameters.
 */
#pragma once

#include "bancoteste.h"
#include "catalogoteste.h"

#include <QDate>
#include <QString>

// A small warehouse with inventories and checklists, shared by the model
// and screen tests of this folder.
namespace InventarioTeste {

// One Inventario row owned by 'Gerente'. tipo and status are stored as given. montar pairs tipo 2
// with the address lists and tipo 1 with the product lists.
inline void inventario(TBancoTeste &banco, int codigo, int tipo, int status)
{
    // The values follow the placeholders in order: codigo for :c, tipo for :t, status for :s.
    banco.executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) "
                                  "values (:c, {AGORA}, :t, :s, 'Gerente')"),
                   {codigo, tipo, status});
}

// Writes one InventarioEndereco row per name, in list order. An empty list writes nothing, and a
// repeated name is inserted again.
inline void enderecos(TBancoTeste &banco, int inventario, const QStringList &nomes)
{
    for (const QString &n : nomes)
        banco.executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :l)"),
                       {inventario, n});
}

// Writes one InventarioProduto row per code. This is the product-list counterpart of enderecos.
inline void produtos(TBancoTeste &banco, int inventario, const QList<qint64> &codigos)
{
    for (qint64 p : codigos)
        banco.executar(QStringLiteral("insert into InventarioProduto (CodInventario, CodProduto) values (:c, :p)"),
                       {inventario, p});
}

// A checklist header with user code 1. In montar, tipo is 'G' or 'P' and status 0 is open.
inline void checklist(TBancoTeste &banco, int id, const QString &tipo, int status)
{
    banco.executar(QStringLiteral("insert into TbEstoqueCheckList (IdCheckList, Data, Tipo, Status, CdUsuario) "
                                  "values (:i, {AGORA}, :t, :s, 1)"),
                   {id, tipo, status});
}

// An uncounted row, or one counted by usuario.
inline void linhaChecklist(TBancoTeste &banco, int id, qint64 produto, int lote, int endereco, int estoque,
                           const QVariant &contagem = {}, int usuario = 0)
{
    // usuario is bound twice, for :u and :u2, because each placeholder takes its own value. With
    // the defaults, QtdContagem is a null QVariant and DataHora stays NULL.
    banco.executar(QStringLiteral("insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, "
                                  "QtdEstoque, QtdContagem, CdUsuario, DataHora) values (:i, :p, :l, :e, :q, :c, :u, "
                                  "case when :u2 = 0 then NULL else {AGORA} end)"),
                   {id, produto, lote, endereco, estoque, contagem, usuario, usuario});
}

// Picking 01010101 (of 1001) and 01010102 (of 1002); pallets 01010201 and
// 01010202; the waiting area 99999999. Product 1001 (main EAN stored with
// a leading zero) has lots L1 (7 at 01010201, 4 at its picking) and L2
// (3 at 01010201, 5 waiting); 1002 has P1 (6 at 01010202); 120 has X1
// (2 at 01010202). Inventory 1 "Geográfico" and 2 "Prioritário" are active,
// 3 finalised and 4 cancelled. Checklist 1 ('G') and 2 ('P') are open,
// 3 finalised.
inline void montar(TBancoTeste &banco)
{
    using namespace CatalogoTeste;
    criarBase(banco);
    // The address ids 1, 2, 13 and 14 are the CdEndereco values used in the checklist rows below.
    // For example, 13 is 01010201.
    criarEndereco(banco, 1, QStringLiteral("01010101"), 1);
    criarEndereco(banco, 2, QStringLiteral("01010102"), 1);
    criarEndereco(banco, 13, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 14, QStringLiteral("01010202"), 2);
    criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 1);
    criarProduto(banco, 1002, QStringLiteral("Paracetamol"), 1, 2);
    criarProduto(banco, 120, QStringLiteral("Gaze"), 1, 0);
    // Only 1001's main EAN has 14 digits with the leading zero. 1002's main EAN has 13 digits.
    criarEAN(banco, 1, 1001, QStringLiteral("07891000000011"), 1, true);
    criarEAN(banco, 2, 1002, QStringLiteral("7891000000028"), 1, true);
    // The lot ids 1 to 4 are the CdLote values used in the checklist rows and stock calls.
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 2, 10), QDate(2027, 6, 30));
    criarLote(banco, 3, 1002, QStringLiteral("P1"), QDate(2025, 3, 10), QDate(2027, 3, 31));
    criarLote(banco, 4, 120, QStringLiteral("X1"), QDate(2025, 4, 10), QDate(2027, 4, 30));
    // Address id, lot id, quantity: 7 of L1 (lot 1) at 01010201 (id 13).
    estoqueProducao(banco, 13, 1, 7);
    estoqueProducao(banco, 13, 2, 3);
    estoqueProducao(banco, 1, 1, 4);
    // This call takes no address, only lot 2 (L2) and its quantity of 5.
    estoqueEspera(banco, 2, 5);
    estoqueProducao(banco, 14, 3, 6);
    estoqueProducao(banco, 14, 4, 2);

    inventario(banco, 1, 2, 0);
    // Inventory 1 also lists the waiting area, so a count there is part of it.
    enderecos(banco, 1, {QStringLiteral("01010101"), QStringLiteral("01010201"), QStringLiteral("01010202"),
                         QStringLiteral("99999999")});
    inventario(banco, 2, 1, 0);
    // Inventory 2 lists products rather than addresses, and its counts are saved per product.
    produtos(banco, 2, {1001, 1002});
    inventario(banco, 3, 2, 2);
    enderecos(banco, 3, {QStringLiteral("01010201")});
    inventario(banco, 4, 1, 3);
    produtos(banco, 4, {1001});

    checklist(banco, 1, QStringLiteral("G"), 0);
    linhaChecklist(banco, 1, 1001, 1, 13, 7);
    linhaChecklist(banco, 1, 1001, 2, 13, 3);
    linhaChecklist(banco, 1, 1002, 3, 14, 6);
    checklist(banco, 2, QStringLiteral("P"), 0);
    linhaChecklist(banco, 2, 1001, 1, 13, 7);
    // L1 of 1001 appears twice in checklist 2, at addresses 13 and 1. Zeroing product 1001 there
    // therefore touches two of its three rows.
    linhaChecklist(banco, 2, 1001, 1, 1, 4);
    linhaChecklist(banco, 2, 120, 4, 14, 2);
    // Checklist 3 has status 2, so saves and zeroing into it are refused.
    checklist(banco, 3, QStringLiteral("G"), 2);
    linhaChecklist(banco, 3, 1001, 1, 13, 7);
}

} // namespace InventarioTeste
