/*
 * Fills a test database with the warehouse rows that other tests build on. Each call is one INSERT
 * through TBancoTeste::executar on the test's own session, with named placeholders bound in the
 * order of the parameter list. criarBase lays down the street, sectors, address types and
 * manufacturer that the other helpers hard-code (street 1, manufacturer 1), so it runs first. The
 * stock and reservation helpers then refer to addresses and lots made by criarEndereco and
 * criarLote.
 */
#include "catalogoteste.h"

#include "dialeto.h"

#include <QDateTime>

namespace CatalogoTeste {

void criarBase(TBancoTeste &banco)
{
    banco.executar(QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) values (1, 'A')"));
    banco.executar(QStringLiteral("insert into tbEnderecoSetor (cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle, ControlSNGPC) "
                                  "values (1, 'Geral', 1, 0), (2, 'Controlados', 1, 1)"));
    banco.executar(QStringLiteral("insert into tbEnderecoTipo (cdEnderecoTipo, nmEnderecoTipo, Mascara, VolumePadrao) "
                                  "values (1, 'Picking', 'L.00.00.00;0;_', 100), (2, 'Pallet', '00.00.00.00;0;_', 1000)"));
    banco.executar(QStringLiteral("insert into tbFabricante (cdFabricante, nmFabricante) values (1, 'Fabricante Teste')"));
    // Runs only after street 1, sector 1 and type 2 exist above, since this address's row names
    // all three.
    criarEndereco(banco, 9999, QStringLiteral("99999999"), 2, 1);
    // Codes 901 and 902 hold the same masks as address types 1 and 2.
    banco.executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values "
                                  "(901, 'endMascaraPicking', 'L.00.00.00;0;_'), (902, 'endMascaraPallet', '00.00.00.00;0;_')"));
}

void criarEndereco(TBancoTeste &banco, int codigo, const QString &nome, int tipo, int setor, int status)
{
    // Street and volume are fixed at 1 and 10 for every address.
    banco.executar(QStringLiteral("insert into tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, "
                                  "cdEnderecoTipo, Status, Volume) values (:c, :n, 1, :s, :t, :st, 10)"),
                   {codigo, nome, setor, tipo, status});
}

void criarProduto(TBancoTeste &banco, qint64 codigo, const QString &nome, int controle, int enderecoPicking)
{
    // Every product gets the same package and size, and the volume 6000 is 10 × 20 × 30. A picking
    // address of 0 or less is stored as NULL.
    banco.executar(QStringLiteral("insert into tbProduto (cdProduto, nmProduto, Embalagem, Altura, Largura, Comprimento, "
                                  "Volume, Peso, cdFabricante, cdProdutoControle, cdEndereco) "
                                  "values (:c, :n, 12, 10, 20, 30, 6000, 500, 1, :ct, :e)"),
                   {codigo, nome, controle, enderecoPicking > 0 ? QVariant(enderecoPicking) : QVariant()});
}

void criarEAN(TBancoTeste &banco, int codigo, qint64 produto, const QString &ean, int quantidade, bool principal)
{
    // principal is stored as 1 or 0.
    banco.executar(QStringLiteral("insert into tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) values (:c, :p, :e, :pr, :q)"),
                   {codigo, produto, ean, principal ? 1 : 0, quantidade});
}

void criarLote(TBancoTeste &banco, int codigo, qint64 produto, const QString &nome, const QDate &fabricacao,
               const QDate &vencimento)
{
    // Dates go through the {DATAHORA} escape, as the other helpers use {AGORA}, rather than being
    // written as literals.
    banco.executar(QStringLiteral("insert into tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) "
                                  "values (:c, :p, :n, {DATAHORA :f}, {DATAHORA :v})"),
                   {codigo, produto, nome, fabricacao, vencimento});
}

void estoqueProducao(TBancoTeste &banco, int endereco, int lote, int quantidade)
{
    banco.executar(QStringLiteral("insert into tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) values (:e, :l, :q, {AGORA})"),
                   {endereco, lote, quantidade});
}

void estoqueEspera(TBancoTeste &banco, int lote, int quantidade)
{
    banco.executar(QStringLiteral("insert into tbEstoqueEspera (cdLote, qtLote, dtEntrada) values (:l, :q, {AGORA})"),
                   {lote, quantidade});
}

void estoqueCrossDocking(TBancoTeste &banco, int lote, int quantidade)
{
    banco.executar(QStringLiteral("insert into tbEstoqueCrossDocking (cdLote, qtLote) values (:l, :q)"), {lote, quantidade});
}

void reserva(TBancoTeste &banco, int tipo, int endereco, int lote, int quantidade, int motivo, qint64 registro)
{
    // The user is always NULL, and an address of 0 or less becomes NULL.
    banco.executar(QStringLiteral("insert into tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, "
                                  "cdReservaMotivo, cdRegistro) values (NULL, :t, :e, :l, :q, :m, :r)"),
                   {tipo, endereco > 0 ? QVariant(endereco) : QVariant(), lote, quantidade, motivo, registro});
}

qlonglong inteiro(TBancoTeste &banco, const QString &sql, const QVariantList &parametros)
{
    // A null or non-numeric value converts to 0 here.
    return banco.escalar(sql, parametros).toLongLong();
}

} // namespace CatalogoTeste
