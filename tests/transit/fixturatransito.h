#pragma once

// Carts and lots on the small picking warehouse of the picking tests.
#include "../picking/fixturaseparacao.h"

#include "dmprincipal.h"
#include "erros.h"

namespace FixturaTransito {

// The picking warehouse, plus carts 1 "Carrinho A" and 2 "Carrinho B" (box
// type 1, 6 boxes) and free boxes 53 and 54. Volumes 1-4 of box type 1 in
// status 2, one product each; volume 5 is of box type 2.
inline void montar(TBancoTeste &banco)
{
    FixturaSeparacao::montar(banco);
    banco.executar(QStringLiteral("insert into tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Volume, Peso, Rastrear) values "
                                  "(2, 'Caixa Papelão', 36000, 500, 0)"));
    banco.executar(QStringLiteral("insert into TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) values "
                                  "(1, 'Carrinho A', 6, 1), (2, 'Carrinho B', 6, 1)"));
    banco.executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values (53, 1, 1), (54, 1, 1)"));
    FixturaSeparacao::volume(banco, 1, 1, 2, {{1001, 10, 1}});
    FixturaSeparacao::volume(banco, 2, 2, 2, {{1003, 24, 12}});
    FixturaSeparacao::volume(banco, 3, 3, 2, {{1002, 5, 1}});
    FixturaSeparacao::volume(banco, 4, 4, 2, {{1004, 7, 1}});
    SaidaTeste::criarVolume(banco, 5, 9001, 5, 2, 2);
    SaidaTeste::produtoVolume(banco, 5, 1001, 3, 3);
}

// A stored lot straight into the tables: {volume, box, position} rows.
inline void lote(TBancoTeste &banco, int id, int equipto, int status, int usuario,
                 const QList<std::array<qint64, 3>> &linhas)
{
    banco.executar(QStringLiteral("insert into TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, CdUsuario, Status) "
                                  "values (:i, :e, :u, :s)"),
                   {id, equipto, usuario, status});
    for (const auto &l : linhas)
        banco.executar(QStringLiteral("insert into TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao) "
                                      "values (:i, :v, :c, :p)"),
                       {id, l[0], l[1], l[2]});
}

} // namespace FixturaTransito
