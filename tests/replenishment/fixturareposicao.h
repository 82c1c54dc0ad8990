/*
 * Builds a small replenishment database for the tests: addresses, products, EANs, lots and stock
 * through CatalogoTeste, then the collector list 1 with its requested products and route lines.
 * The insert helpers write straight into tbReposicao, tbReposicaoProduto and tbReposicaoColeta,
 * with the values listed in the order of the placeholders. montar calls them only after the stock
 * exists. The read helpers fetch one integer back, so tests can assert a list's stored status and
 * the kind-7 reservations of a lot.
 */
#pragma once

#include "bancoteste.h"
#include "catalogoteste.h"

#include <QDate>

// A small replenishment fixture shared by the model and screen tests.
//
// Picking 01010101 (code 1) of product 1001 "Dipirona" and 01010102 (2) of
// 1002 "Paracetamol", both packed by 12; pallets 01010201 (13) and
// 01010202 (14); the waiting area 99999999 (9999).
// Lots: 1 "L1" (1001, expires 2027-01-10), 2 "L2" (1001, 2027-06-30),
// 3 "P1" (1002). Stock: 30 of L1 and 20 of L2 at 01010201, 50 of P1 at
// 01010202, 40 of L2 waiting.
// List 1 (collector, status 1, free): 1001 asks 60, 1002 asks 24; its route
// 01010201 L1 24, 01010201 L2 12, 01010202 P1 24, waiting L2 24.
namespace FixturaReposicao {

// Every list gets type 1, product and address 0 and fixed timestamps. The defaults give a waiting
// (status 1), collector (tipoColeta 1), free (owner 0) list; tipoColeta 0 reads back as a manual
// list.
inline void criarLista(TBancoTeste &banco, int codigo, int status = 1, int tipoColeta = 1, int usuario = 0)
{
    banco.executar(QStringLiteral("insert into tbReposicao (cdReposicao, cdReposicaoStatus, cdReposicaoTipo, dtReposicao, "
                                  "CdUsuario, CdProduto, CdEndereco, TipoColeta, DtSaida) "
                                  "values (:c, :s, 1, '2026-12-12 08:00:00.000', :u, 0, 0, :t, '2026-12-14')"),
                   {codigo, status, usuario, tipoColeta});
}

// qtAtendida starts at 0 so a test can see exactly what recordings add to it.
inline void produtoLista(TBancoTeste &banco, int lista, qint64 produto, int solicitada)
{
    banco.executar(QStringLiteral("insert into tbReposicaoProduto (cdReposicao, cdProduto, qtSolicitada, qtAtendida) "
                                  "values (:l, :p, :q, 0)"),
                   {lista, produto, solicitada});
}

// endereco is the route line's origin code, with 9999 for the waiting area; QtAtendida starts at 0
// and grows as collections are recorded.
inline void coleta(TBancoTeste &banco, int lista, qint64 produto, int endereco, int lote, int quantidade)
{
    banco.executar(QStringLiteral("insert into tbReposicaoColeta (CdReposicao, CdProduto, CdEndereco, CdLote, QtRepo, QtAtendida) "
                                  "values (:l, :p, :e, :lt, :q, 0)"),
                   {lista, produto, endereco, lote, quantidade});
}

// The route of the list above, under another code.
inline void rotaPadrao(TBancoTeste &banco, int lista)
{
    produtoLista(banco, lista, 1001, 60);
    produtoLista(banco, lista, 1002, 24);
    // The three 1001 lines add up to its request of 60 (24 + 12 + 24); 1002's 24 all come from
    // pallet 14.
    coleta(banco, lista, 1001, 13, 1, 24);
    coleta(banco, lista, 1001, 13, 2, 12);
    coleta(banco, lista, 1002, 14, 3, 24);
    coleta(banco, lista, 1001, 9999, 2, 24);
}

inline void montar(TBancoTeste &banco)
{
    using namespace CatalogoTeste;
    criarBase(banco);
    criarEndereco(banco, 1, QStringLiteral("01010101"), 1);
    criarEndereco(banco, 2, QStringLiteral("01010102"), 1);
    criarEndereco(banco, 13, QStringLiteral("01010201"), 2);
    criarEndereco(banco, 14, QStringLiteral("01010202"), 2);
    criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 1);
    criarProduto(banco, 1002, QStringLiteral("Paracetamol"), 1, 2);
    criarEAN(banco, 1, 1001, QStringLiteral("7891000000011"), 1, true);
    criarEAN(banco, 2, 1002, QStringLiteral("7891000000028"), 1, true);
    criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 6, 30), QDate(2027, 6, 30));
    criarLote(banco, 3, 1002, QStringLiteral("P1"), QDate(2025, 3, 10), QDate(2027, 3, 10));
    // Pallet stock is per address; the waiting stock of lot 2 is passed without an address.
    estoqueProducao(banco, 13, 1, 30);
    estoqueProducao(banco, 13, 2, 20);
    estoqueProducao(banco, 14, 3, 50);
    estoqueEspera(banco, 2, 40);
    // List 1 keeps the defaults of criarLista, so it starts waiting and free.
    criarLista(banco, 1);
    rotaPadrao(banco, 1);
}

// Forwards to CatalogoTeste so code using this namespace can call inteiro unqualified.
inline qlonglong inteiro(TBancoTeste &banco, const QString &sql, const QVariantList &parametros = {})
{
    return CatalogoTeste::inteiro(banco, sql, parametros);
}

inline qlonglong status(TBancoTeste &banco, int lista)
{
    return inteiro(banco, QStringLiteral("select cdReposicaoStatus from tbReposicao where cdReposicao = :c"), {lista});
}

// Kind-7 reservations of the lot at the origin (0: without address).
inline qlonglong reservado(TBancoTeste &banco, int lote, int origem)
{
    // Waiting-area reservations have a null cdEndereco, and "cdEndereco = 0" would never match
    // them, so origin 0 needs its own is-null query.
    if (origem == 0)
        return inteiro(banco, QStringLiteral("select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva "
                                             "where cdEstoqueTipo = 7 and cdLote = :l and cdEndereco is null"), {lote});
    return inteiro(banco, QStringLiteral("select COALESCE(sum(qtReservada), 0) from tbEstoqueReserva "
                                         "where cdEstoqueTipo = 7 and cdLote = :l and cdEndereco = :e"), {lote, origem});
}

inline void reservaColeta(TBancoTeste &banco, int lote, int origem, int quantidade)
{
    // Kind 7 is the reservation that reservado sums; an origin of 0 yields a reservation without
    // an address, as the waiting-area sums in the tests show.
    CatalogoTeste::reserva(banco, 7, origem, lote, quantidade, 2, 0);
}

} // namespace FixturaReposicao
