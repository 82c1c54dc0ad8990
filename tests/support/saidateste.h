#pragma once

#include "bancoteste.h"

#include <QString>

// Orders, volumes and loads for a test, written straight into the tables.
namespace SaidaTeste {

// Order types 1, 2 and 3; route 1 "Norte" (truck 1: volume 1000000,
// 80 % usable, capacity 5000) and route 2 "Sul"; clients 10 (route 1,
// order 1), 11 (route 1, order 3), 12 (route 1, order 2, no orders unless
// a test gives it some) and 20 (route 2).
void criarBase(TBancoTeste &banco);
void criarCarga(TBancoTeste &banco, int codigo, int status, int rota = 1, int caminhao = 1);
// Load 0 for none; status 1.
void criarSaida(TBancoTeste &banco, qint64 codigo, int tipo, int cliente, int carga = 0, int status = 1);
// Box type 0 is a closed box; box 0 for none.
void criarVolume(TBancoTeste &banco, qint64 codigo, qint64 saida, int numero, int status, int tipoCaixa = 1,
                 qint64 caixa = 0);
void produtoVolume(TBancoTeste &banco, qint64 volume, qint64 produto, int solicitada, int atendida, int embalagem = 1);
// Address 0 for none.
void loteVolume(TBancoTeste &banco, qint64 volume, int lote, int tipoEstoque, int endereco, int solicitada,
                int atendida);
void conferido(TBancoTeste &banco, int carga, qint64 volume);

// Load 5 (route 1, truck 1, open): order 101 of client 10 "Farmácia
// Central" (route order 1) with volumes 1011 and 1012 in expedition and
// 1013 cancelled; order 102 of client 11 "Drogaria Praça" (route order 3)
// with 1021 and the closed box 1022; order 103 of client 10 with 1031.
// Load 6 (open): order 201 of client 12 with 2011. Load 7 has no orders.
// Volumes without product lines.
void criarCargas(TBancoTeste &banco);

} // namespace SaidaTeste
