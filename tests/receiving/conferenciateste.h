#pragma once

#include "entradateste.h"

#include <QDate>

// The product check's world: on top of the receiving department, a
// controlled product of each lot control, a product without lot control,
// and the users who may authorise a controlled lot.
namespace ConferenciaTeste {

// 1003 Clonazepam: controlled (picking in the controlled sector), lot by
// name; lots 504 "C1" and 505 "C2". 1004 Rivotril gotas: controlled, lot by
// expiry; lot 506 "271231". 1005 Curativo: no lot control, address 104.
// Users: 20 "Farmacêutica" (password "8585", function 85), 21 "Conferente"
// ("2121", no 85), 22 "Afastado" ("2222", 85 but inactive). Parameter
// SNGPC_Confronta_Quantidade_Lote_Venda = "1".
inline void criarBase(TBancoTeste &b)
{
    using namespace CatalogoTeste;
    EntradaTeste::criarBase(b);
    criarEndereco(b, 102, QStringLiteral("02010101"), 1, 2);
    criarEndereco(b, 103, QStringLiteral("02010102"), 1, 2);
    criarEndereco(b, 104, QStringLiteral("01010104"), 1, 1);
    criarProduto(b, 1003, QStringLiteral("Clonazepam 2mg"), 1, 102);
    criarProduto(b, 1004, QStringLiteral("Rivotril Gotas"), 2, 103);
    criarProduto(b, 1005, QStringLiteral("Curativo 40un"), 3, 104);
    criarEAN(b, 1, 1003, QStringLiteral("7897337010214"), 1, true);
    criarLote(b, 504, 1003, QStringLiteral("C1"), QDate(2025, 11, 3), QDate(2027, 11, 2));
    criarLote(b, 505, 1003, QStringLiteral("C2"), QDate(2026, 8, 10), QDate(2028, 8, 9));
    criarLote(b, 506, 1004, QStringLiteral("271231"), QDate(2025, 12, 31), QDate(2027, 12, 31));
    using namespace AcessoTeste;
    criarStatus(b);
    criarFuncoes(b, {85});
    criarPerfil(b, 1, QStringLiteral("Farmacêutico"));
    criarPerfil(b, 2, QStringLiteral("Conferente"));
    concederAoPerfil(b, 1, {85});
    criarUsuario(b, 20, QStringLiteral("Farmacêutica"), QStringLiteral("8585"), 1);
    criarUsuario(b, 21, QStringLiteral("Conferente"), QStringLiteral("2121"), 2);
    criarUsuario(b, 22, QStringLiteral("Afastado"), QStringLiteral("2222"), 1, 2);
    b.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) "
                              "values (952, 'SNGPC_Confronta_Quantidade_Lote_Venda', '1')"));
}

inline void definirConfronto(TBancoTeste &b, const QString &valor)
{
    b.executar(QStringLiteral("update tbParametro set vlParametro = :v "
                              "where nmParametro = 'SNGPC_Confronta_Quantidade_Lote_Venda'"),
               {valor});
}

} // namespace ConferenciaTeste
