#pragma once

#include "bancoteste.h"

#include <QDate>
#include <QString>

// A small warehouse for a test, written straight into the tables.
namespace CatalogoTeste {

// Street 1 "A"; sectors 1 "Geral" (control 1) and 2 "Controlados"
// (controlled medicines); types 1 "Picking" (mask "L.00.00.00;0;_") and
// 2 "Pallet" (mask "00.00.00.00;0;_"); manufacturer 1; the waiting-area
// address "99999999" (code 9999, a pallet); the mask parameters.
void criarBase(TBancoTeste &banco);
// Type 1 picking, 2 pallet; status 1 blocks the address.
void criarEndereco(TBancoTeste &banco, int codigo, const QString &nome, int tipo = 2, int setor = 1, int status = 0);
// Control 1 by lot, 2 by expiry, 3 none; picking address 0 for none.
void criarProduto(TBancoTeste &banco, qint64 codigo, const QString &nome, int controle = 1, int enderecoPicking = 0);
void criarEAN(TBancoTeste &banco, int codigo, qint64 produto, const QString &ean, int quantidade = 1, bool principal = false);
void criarLote(TBancoTeste &banco, int codigo, qint64 produto, const QString &nome,
               const QDate &fabricacao = QDate(2025, 1, 10), const QDate &vencimento = QDate(2027, 1, 10));
// Stock rows straight into the tables.
void estoqueProducao(TBancoTeste &banco, int endereco, int lote, int quantidade);
void estoqueEspera(TBancoTeste &banco, int lote, int quantidade);
void estoqueCrossDocking(TBancoTeste &banco, int lote, int quantidade);
void reserva(TBancoTeste &banco, int tipo, int endereco, int lote, int quantidade, int motivo = 1, qint64 registro = 0);

// Reads one integer (0 when the query has no row or NULL).
qlonglong inteiro(TBancoTeste &banco, const QString &sql, const QVariantList &parametros = {});

} // namespace CatalogoTeste
