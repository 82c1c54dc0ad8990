#pragma once

// A small warehouse to pick from, written straight into the tables.
#include "bancoteste.h"
#include "catalogoteste.h"
#include "dmprincipal.h"
#include "erros.h"
#include "saidateste.h"

#include <QDate>
#include <QStringList>

namespace FixturaSeparacao {

// Picking addresses 101 "01010101" and 102 "01010102" (sector 1 "Geral"),
// 103 "02010101" (sector 2 "Controlados": controlled, lot scanning), 104
// "03010101" (sector 3 "Conferência": confers while picking); pallet 201
// "01020304".
// Products (pack 12 in the catalogue): 1001 "Dipirona" at 101 with lots 1
// "L1" (expires 2027-01-10) and 2 "L2" (2027-06-10); 1002 "Amoxicilina" at
// 103, lot 3 "A1"; 1003 "Soro" at 102, lot 4 "S1"; 1004 "Vitamina" at 104,
// lots 5 "V1" (2027-03-10) and 6 "V2" (2027-09-10). EANs 7890000010017
// (1001), 7890000010024 (1002), 7890000010031 (1003), 7890000010048 (1004).
// Users 1 "Ana" and 2 "Bruno"; boxes 50 and 51 (free) and 52 (withdrawn);
// order 9001 of client 10 "Farmácia Central".
inline void montar(TBancoTeste &banco)
{
    namespace C = CatalogoTeste;
    C::criarBase(banco);
    banco.executar(QStringLiteral("update tbEnderecoSetor set BeepLoteSNGPC = 1 where cdEnderecoSetor = 2"));
    banco.executar(QStringLiteral("insert into tbEnderecoSetor (cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle, "
                                  "SeparacaoConf) values (3, 'Conferência', 1, 1)"));
    C::criarEndereco(banco, 101, QStringLiteral("01010101"), 1, 1);
    C::criarEndereco(banco, 102, QStringLiteral("01010102"), 1, 1);
    C::criarEndereco(banco, 103, QStringLiteral("02010101"), 1, 2);
    C::criarEndereco(banco, 104, QStringLiteral("03010101"), 1, 3);
    C::criarEndereco(banco, 201, QStringLiteral("01020304"), 2, 1);
    C::criarProduto(banco, 1001, QStringLiteral("Dipirona"), 1, 101);
    C::criarProduto(banco, 1002, QStringLiteral("Amoxicilina"), 1, 103);
    C::criarProduto(banco, 1003, QStringLiteral("Soro"), 1, 102);
    C::criarProduto(banco, 1004, QStringLiteral("Vitamina"), 1, 104);
    C::criarEAN(banco, 1, 1001, QStringLiteral("7890000010017"), 1, true);
    C::criarEAN(banco, 2, 1002, QStringLiteral("7890000010024"), 1, true);
    C::criarEAN(banco, 3, 1003, QStringLiteral("7890000010031"), 1, true);
    C::criarEAN(banco, 4, 1004, QStringLiteral("7890000010048"), 1, true);
    C::criarLote(banco, 1, 1001, QStringLiteral("L1"), QDate(2025, 1, 10), QDate(2027, 1, 10));
    C::criarLote(banco, 2, 1001, QStringLiteral("L2"), QDate(2025, 1, 10), QDate(2027, 6, 10));
    C::criarLote(banco, 3, 1002, QStringLiteral("A1"));
    C::criarLote(banco, 4, 1003, QStringLiteral("S1"));
    C::criarLote(banco, 5, 1004, QStringLiteral("V1"), QDate(2025, 1, 10), QDate(2027, 3, 10));
    C::criarLote(banco, 6, 1004, QStringLiteral("V2"), QDate(2025, 1, 10), QDate(2027, 9, 10));
    banco.executar(QStringLiteral("insert into tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) values (1, 'Ativo'), (2, 'Inativo')"));
    banco.executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (1, 'Operador')"));
    banco.executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, cdPerfil, cdUsuarioStatus) values "
                                  "(1, 'Ana', 1, 1), (2, 'Bruno', 1, 1)"));
    SaidaTeste::criarBase(banco);
    banco.executar(QStringLiteral("insert into tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus) values "
                                  "(50, 1, 1), (51, 1, 1), (52, 1, 4)"));
    SaidaTeste::criarSaida(banco, 9001, 1, 10, 0, 2);
}

// A volume of order 9001 with one line per product: {product, units, pack};
// each product's units come from its first lot at its picking address.
struct TLinha
{
    qint64 produto;
    int unidades;
    int embalagem;
};

inline int enderecoDe(qint64 produto)
{
    switch (produto) {
    case 1001: return 101;
    case 1002: return 103;
    case 1003: return 102;
    default: return 104;
    }
}

inline int loteDe(qint64 produto)
{
    switch (produto) {
    case 1001: return 1;
    case 1002: return 3;
    case 1003: return 4;
    default: return 5;
    }
}

inline void volume(TBancoTeste &banco, qint64 codigo, int numero, int status, const QList<TLinha> &linhas)
{
    SaidaTeste::criarVolume(banco, codigo, 9001, numero, status);
    for (const TLinha &l : linhas) {
        SaidaTeste::produtoVolume(banco, codigo, l.produto, l.unidades, l.unidades, l.embalagem);
        SaidaTeste::loteVolume(banco, codigo, loteDe(l.produto), 4, enderecoDe(l.produto), l.unidades, l.unidades);
        CatalogoTeste::reserva(banco, 4, enderecoDe(l.produto), loteDe(l.produto), l.unidades, 1, codigo);
    }
}

inline void parametro(TBancoTeste &banco, int codigo, const QString &nome, const QString &valor)
{
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (:c, :n, :v)"),
                   {codigo, nome, valor});
}


} // namespace FixturaSeparacao
