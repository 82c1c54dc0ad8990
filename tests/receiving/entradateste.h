#pragma once

#include "acessoteste.h"
#include "bancoteste.h"
#include "catalogoteste.h"

#include <QList>
#include <QPair>
#include <QString>

// A small receiving department for a test, written straight into the tables.
namespace EntradaTeste {

// Types of receiving, by stock kind and conference type.
enum TTipoTeste {
    tpEspera = 1,        // kind 1, by lot
    tpCrossDocking = 2,  // kind 2, by lot
    tpSegregado = 3,     // kind 3, by lot
    tpDevLoja = 4,       // kind 6, by lot
    tpSemConferencia = 5,  // kind 1, no item conference
    tpEsperaProduto = 6,   // kind 1, by product
    tpSegregadoSemConferencia = 7,  // kind 3, no item conference
    tpDevLojaSemConferencia = 8     // kind 6, no item conference
};

// Products 1001 (picking address 101 "01010101", lots 501 "L1", 502 "L2")
// and 1002 (no picking address, lot 503 "M1"); supplier 1; segregation
// reasons 1 "Avaria", 2 "Vencido"; return reasons 1 "Falta de Pedido",
// 2 "Produto Errado"; the types above.
inline void criarBase(TBancoTeste &b)
{
    using namespace CatalogoTeste;
    CatalogoTeste::criarBase(b);
    criarEndereco(b, 101, QStringLiteral("01010101"), 1);
    criarProduto(b, 1001, QStringLiteral("Amoxicilina 500mg"), 1, 101);
    criarProduto(b, 1002, QStringLiteral("Buscopan 10mg"), 1, 0);
    criarLote(b, 501, 1001, QStringLiteral("L1"));
    criarLote(b, 502, 1001, QStringLiteral("L2"));
    criarLote(b, 503, 1002, QStringLiteral("M1"));
    b.executar(QStringLiteral("insert into tbFornecedor (cdFornecedor, nmFornecedor, ValidadeMinima) "
                              "values (1, 'Distribuidora Alfa', 30), (2, 'Laboratório Beta', 0)"));
    b.executar(QStringLiteral("insert into tbSegregadoMotivo (cdSegregadoMotivo, nmSegregadoMotivo) "
                              "values (1, 'Avaria'), (2, 'Vencido')"));
    b.executar(QStringLiteral("insert into tbDevolucaoMotivo (cdDevolucaoMotivo, nmDevolucaoMotivo) "
                              "values (1, 'Falta de Pedido'), (2, 'Produto Errado')"));
    b.executar(QStringLiteral("insert into tbEntradaTipo (cdEntradaTipo, nmEntradaTipo, cdEstoqueTipo, "
                              "cdEntradaTipoConferencia) values "
                              "(1, 'Normal', 1, 1), (2, 'Cross Docking', 2, 1), (3, 'Segregada', 3, 1), "
                              "(4, 'Devolução Loja', 6, 1), (5, 'Sem Conferência', 1, 3), "
                              "(6, 'Normal por Produto', 1, 2), (7, 'Segregada Sem Conferência', 3, 3), "
                              "(8, 'Devolução Loja Sem Conferência', 6, 3)"));
}

// An open receiving with its invoiced products (product, quantity).
inline void criarEntrada(TBancoTeste &b, int codigo, int tipo, const QList<QPair<qint64, int>> &produtos,
                         int status = 1, int motivo = 0, bool chegada = true, const QString &nota = {})
{
    b.executar(QStringLiteral("insert into tbEntrada (cdEntrada, dtEntrada, nrNotaFiscal, dtNotaFiscal, cdEntradaTipo, "
                              "cdEntradaStatus, cdImpressaoStatus, cdFornecedor, cdSegregadoMotivo, DtChegadaCarga, "
                              "HrChegadaCarga) values (:c, {DATAHORA :d}, :n, {DATAHORA :dn}, :t, :s, 0, 1, :m, "
                              "{DATA :dc}, :hc)"),
               {codigo, QStringLiteral("2026-12-10 08:00:00.000"),
                nota.isEmpty() ? QStringLiteral("NF%1").arg(codigo) : nota, QStringLiteral("2026-12-08 00:00:00.000"),
                tipo, status, motivo > 0 ? QVariant(motivo) : QVariant(),
                chegada ? QVariant(QStringLiteral("2026-12-10")) : QVariant(),
                chegada ? QVariant(QStringLiteral("07:30:00")) : QVariant()});
    for (const auto &p : produtos)
        b.executar(QStringLiteral("insert into tbEntradaProduto (cdEntrada, cdProduto, qtNotaFiscal) values (:e, :p, :q)"),
                   {codigo, p.first, p.second});
}

inline void faturarLote(TBancoTeste &b, int entrada, qint64 produto, const QString &lote, int quantidade)
{
    b.executar(QStringLiteral("insert into tbEntradaProdutoLote (cdEntrada, cdProduto, nmLote, qtNotaFiscal) "
                              "values (:e, :p, :l, :q)"),
               {entrada, produto, lote, quantidade});
}

inline qlonglong inteiro(TBancoTeste &b, const QString &sql, const QVariantList &p = {})
{
    return CatalogoTeste::inteiro(b, sql, p);
}

} // namespace EntradaTeste
