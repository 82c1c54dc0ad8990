#pragma once

#include <QString>

#include <functional>

class TdmPrincipal;

// Size of a generated warehouse. Stock rows are those of tbEstoqueProducao
// plus tbEstoqueEspera.
struct TTamanhoArmazem
{
    int produtos = 100000;
    int enderecos = 200000;
    int estoque = 1000000;
};

// What one run added, and the first code of each kind it used.
struct TArmazemGerado
{
    int ruas = 0;
    int enderecos = 0;
    int enderecosPicking = 0;
    int produtos = 0;
    int eans = 0;
    int lotes = 0;
    int estoqueProducao = 0;
    int estoqueEspera = 0;
    int reservas = 0;
    int primeiroEndereco = 0;   // codes primeiroEndereco .. + enderecos - 1
    qint64 primeiroProduto = 0; // codes primeiroProduto .. + produtos - 1
    int primeiroLote = 0;       // codes primeiroLote .. + lotes - 1
    qint64 milissegundos = 0;
};

// Called before each step: its name, its number (from 1) and the number of steps.
using TProgressoGeracao = std::function<void(const QString &etapa, int passo, int passos)>;

// Adds a large warehouse for benchmarks with set-based statements, in one
// transaction, then runs ANALYZE. Works on an empty migrated database or on
// top of existing data: every code starts above the highest one in use, and
// new streets take the street numbers after the highest below 99. One
// picking address in four; every product gets its own picking address while
// there are enough; 1 to 3 lots per product; one main EAN each (1 in 100
// stored with a leading zero) and a pack EAN for 1 in 5. Creates the
// waiting-area address 99999999 and the address types 1 and 2 when missing.
// Throws EColetor when the sizes cannot be met.
TArmazemGerado GerarArmazemGrande(TdmPrincipal &sessao, const TTamanhoArmazem &tamanho,
                                  const TProgressoGeracao &progresso = {});
