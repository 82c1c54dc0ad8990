/*
 * Writes orders, their volumes, product and lot lines, loads and load checks straight into the
 * tables, one INSERT per call through TBancoTeste::executar. criarBase must run first, because the
 * routes name box type 1 and truck 1 and the clients name the routes. criarCargas then builds a
 * fixed set of loads on route 1 for clients 10, 11 and 12. Optional foreign codes given as 0 are
 * stored as NULL.
 */
#include "saidateste.h"

namespace SaidaTeste {

void criarBase(TBancoTeste &banco)
{
    banco.executar(QStringLiteral("insert into tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Volume, Peso, Rastrear) values "
                                  "(1, 'Caixa Plástica', 72000, 1800, 1)"));
    banco.executar(QStringLiteral("insert into tbSaidaTipo (cdSaidaTipo, nmSaidaTipo) values "
                                  "(1, 'Pedido de Loja'), (2, 'Pedido Liberado'), (3, 'Transferência')"));
    banco.executar(QStringLiteral("insert into tbTransportadoraCaminhao (cdCaminhao, nmPlaca, Volume, Aproveitamento, "
                                  "Capacidade) values (1, 'ABC1D23', 1000000, 80, 5000)"));
    // Route 2 has no truck, and drivers 7 and 8 are only codes, with no row written here.
    banco.executar(QStringLiteral("insert into tbRota (cdRota, nmRota, cdRotaStatus, cdCaixaTipo, cdMotorista, cdCaminhao) "
                                  "values (1, 'Norte', 1, 1, 7, 1), (2, 'Sul', 1, 1, 8, NULL)"));
    // Route order is not code order: on route 1 the stops run 10, 12, 11.
    banco.executar(QStringLiteral("insert into tbCliente (cdCliente, nmCliente, cdRota, OrdemRota) values "
                                  "(10, 'Farmácia Central', 1, 1), (11, 'Drogaria Praça', 1, 3), "
                                  "(12, 'Drogaria Ponte', 1, 2), (20, 'Farmácia do Sul', 2, 1)"));
}

void criarCarga(TBancoTeste &banco, int codigo, int status, int rota, int caminhao)
{
    // Every load gets driver 7, and a truck of 0 or less becomes NULL.
    banco.executar(QStringLiteral("insert into tbCarga (cdCarga, dtInicial, cdCargaStatus, cdRota, cdMotorista, cdCaminhao) "
                                  "values (:c, {AGORA}, :s, :r, 7, :m)"),
                   {codigo, status, rota, caminhao > 0 ? QVariant(caminhao) : QVariant()});
}

void criarSaida(TBancoTeste &banco, qint64 codigo, int tipo, int cliente, int carga, int status)
{
    // The document number is built from the code, e.g. 101 gives "NF101".
    banco.executar(QStringLiteral("insert into tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, "
                                  "cdCliente, cdCarga) values (:c, {AGORA}, :d, :t, :s, :cl, :cg)"),
                   {codigo, QStringLiteral("NF%1").arg(codigo), tipo, status, cliente,
                    carga > 0 ? QVariant(carga) : QVariant()});
}

void criarVolume(TBancoTeste &banco, qint64 codigo, qint64 saida, int numero, int status, int tipoCaixa, qint64 caixa)
{
    // tipoCaixa is stored as given, 0 included; only a caixa of 0 or less becomes NULL.
    banco.executar(QStringLiteral("insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, "
                                  "cdCaixa) values (:v, :s, :n, :t, :st, :c)"),
                   {codigo, saida, numero, tipoCaixa, status, caixa > 0 ? QVariant(caixa) : QVariant()});
}

void produtoVolume(TBancoTeste &banco, qint64 volume, qint64 produto, int solicitada, int atendida, int embalagem)
{
    banco.executar(QStringLiteral("insert into tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, "
                                  "qtEmbalagem) values (:v, :p, :s, :a, :e)"),
                   {volume, produto, solicitada, atendida, embalagem});
}

void loteVolume(TBancoTeste &banco, qint64 volume, int lote, int tipoEstoque, int endereco, int solicitada, int atendida)
{
    banco.executar(QStringLiteral("insert into tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, "
                                  "qtSolicitada, qtAtendida) values (:v, :l, :t, :e, :s, :a)"),
                   {volume, lote, tipoEstoque, endereco > 0 ? QVariant(endereco) : QVariant(), solicitada, atendida});
}

void conferido(TBancoTeste &banco, int carga, qint64 volume)
{
    // Links a volume to a load in tbCargaConferencia; no other column is set.
    banco.executar(QStringLiteral("insert into tbCargaConferencia (cdVolume, cdCarga) values (:v, :c)"), {volume, carga});
}

void criarCargas(TBancoTeste &banco)
{
    // All three loads have status 1 on route 1 with truck 1, from criarCarga's defaults.
    for (int carga : {5, 6, 7})
        criarCarga(banco, carga, 1);
    // Every order has status 4. Load 5 holds clients 10 and 11, so route stop 2 (client 12) sits
    // alone on load 6.
    criarSaida(banco, 101, 1, 10, 5, 4);
    criarSaida(banco, 102, 1, 11, 5, 4);
    criarSaida(banco, 103, 2, 10, 5, 4);
    criarSaida(banco, 201, 1, 12, 6, 4);
    criarVolume(banco, 1011, 101, 1, 7);
    criarVolume(banco, 1012, 101, 2, 7);
    criarVolume(banco, 1013, 101, 3, 11);
    criarVolume(banco, 1021, 102, 1, 7);
    // Box type 0 here, the only volume written that way.
    criarVolume(banco, 1022, 102, 2, 7, 0);
    criarVolume(banco, 1031, 103, 1, 7);
    criarVolume(banco, 2011, 201, 1, 7);
}

} // namespace SaidaTeste
