#pragma once

#include "comando.h"

// The statements of inventories and stock checklists. Every value a
// terminal scans travels as a bound parameter: nothing here runs statement
// text handed to it.
class TdmInventario : public TdmBase
{
public:
    using TdmBase::TdmBase;

    TComando qryListaInventario;
    TComando qryPegarInventario;
    TComando qryPegarEnderecoContagem;
    TComando qryPegarProduto;
    TComando qryPesqEndColetor;
    TComando qryResolverProduto;
    TComando qryPesqProdColetor;
    TComando qryListaProdColetor;
    TComando qryListaEndColetor;
    TComando qryGetLoteContagem;

    // The counting rule, one item at a time inside the caller's transaction.
    TComando qryProximoItem;
    TComando qryProximaContagem;
    TComando qryTravarItem;
    TComando qryInserirItem;
    TComando qryPegarItem;
    TComando qryContagemRepetida;
    TComando qryInserirContagem;
    TComando qryContagemFinal;
    TComando qryConferirItem;
    // The same rule for every line of a visit at once: items locked and
    // read by one guarded update, codes of new items and counts taken from
    // one counter update each, counts and final counts in one insert each.
    TComandoLote qryTravarItens;
    TComando qryProximosItens;
    TComando qryProximasContagens;
    TComandoLote qryInserirItens;
    TComandoLote qryContagensAnteriores;
    TComandoLote qryInserirContagens;
    TComandoLote qryContagensFinais;
    TComandoLote qryConferirItens;
    // PostgreSQL only (a data-modifying WITH): the count codes, the counts,
    // the final counts and the settled items above in one statement. Each
    // row carries its place in the chunk, whether it is its item's last
    // count and whether it settles the item.
    TComandoLote qryGravarContagensPg;
    // Tests set it to write statement by statement on PostgreSQL too, to
    // compare the two.
    bool porPartes = false;
    // Guarded: only an active (0) or started (1) inventory takes counts.
    TComando qryAlterarStatus;
    TComando qryIniciarContagem;

    TComando qryConfCheckList;
    TComando qryConfCheckListProd;
    TComando qryPesqProdCheckList;
    TComando qrySaveCheckListProd;
    TComando qryZerarCheckListProd;
    TComando qryCheckListConferindo;

    explicit TdmInventario(TdmPrincipal &sessao);
};

// The session's set, created on first use.
TdmInventario &dmInventario();
