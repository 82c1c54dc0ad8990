#pragma once

#include "comando.h"

#include <QString>

// Statements of the conference of a shipping volume (the working copy of its
// lot lines in tbSaidaVolumeConferencia); its registration in expedition has
// TdmSaidaVolumeExpedicao. The status change and the volume's history row
// are those of TdmSaidaVolume.
class TdmSaidaVolumeConferencia : public TdmBase
{
public:
    using TdmBase::TdmBase;

    // Conferred volumes (6 and above) are conferred again against what they
    // serve; the others against what was asked. Lines of 0 are left out.
    TComando qryIniciarConferencia{this, QStringLiteral(
        "insert into tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida) "
        "select l.cdVolume, l.cdLote, l.cdEstoqueTipo, l.cdEndereco, "
        "CASE WHEN v.cdVolumeStatus >= 6 THEN l.qtAtendida ELSE l.qtSolicitada END, 0 "
        "from tbSaidaVolumeLote l inner join tbSaidaVolume v on v.cdVolume = l.cdVolume "
        "where l.cdVolume = :pCdVolume "
        "and CASE WHEN v.cdVolumeStatus >= 6 THEN l.qtAtendida ELSE l.qtSolicitada END > 0")};

    // The number of the volume's conference: a new working copy takes the
    // next one; a write bound to a number checks it (pPasso 0, holding the
    // row) or ends that conference (pPasso 1). No row: restarted elsewhere.
    TComando qryNovaConferencia{this, QStringLiteral(
        "update tbSaidaVolume set nrConferencia = nrConferencia + 1 where cdVolume = :pCdVolume returning nrConferencia"),
        {{QStringLiteral("nrConferencia"), TTipoCampo::Inteiro}}};
    TComando qryConferenciaAtual{this, QStringLiteral(
        "update tbSaidaVolume set nrConferencia = nrConferencia + :pPasso "
        "where cdVolume = :pCdVolume and nrConferencia = :pNrConferencia returning nrConferencia"),
        {{QStringLiteral("nrConferencia"), TTipoCampo::Inteiro}}};

    // The end of a conference: the volume leaves one of pDeixar for
    // pCdVolumeStatus and the conference numbered pNrConferencia ends, in
    // one guarded update. No row: qryStatusConferencia tells which guard.
    TComando qryFecharConferencia{this, QStringLiteral(
        "update tbSaidaVolume set cdVolumeStatus = :pCdVolumeStatus, nrConferencia = nrConferencia + 1 "
        "where cdVolume = :pCdVolume and CAST(:pDeixar AS TEXT) like '%,' || CAST(cdVolumeStatus AS TEXT) || ',%' "
        "and nrConferencia = :pNrConferencia returning nrConferencia"),
        {{QStringLiteral("nrConferencia"), TTipoCampo::Inteiro}}};
    TComando qryStatusConferencia{this, QStringLiteral(
        "select cdVolumeStatus from tbSaidaVolume where cdVolume = :pCdVolume"),
        {{QStringLiteral("cdVolumeStatus"), TTipoCampo::Inteiro}}};

    static QString sqlOrdemLotes();
    // A count of the product of a lot, as statement texts:
    // sqlLinhasProduto, r: the volume's rows of the product of :pCdLote in
    // list order (of rows of one place, the larger asked first), each with
    // what the rows before it ask (qtAntes);
    // sqlPartes, p: each place with its part of :pQuantidade. The rows take
    // what they ask, in order, until the count is spent, and a place keeps
    // the part of its last row. Empty when the count is below 0 or above
    // what the rows ask, so nothing is written then.
    static QString sqlLinhasProduto();
    static QString sqlPartes();
    // Every row of the product takes its place's part (and condicao).
    static QString sqlConferirPartes(const QString &condicao = {});
    TComando qryConferirItem{this, QStringLiteral("with ") + sqlLinhasProduto() + QStringLiteral(", ") + sqlPartes()
                                       + QLatin1Char(' ') + sqlConferirPartes(),
                             {{QStringLiteral("qtConferida"), TTipoCampo::Inteiro}}};
    // Why a count wrote nothing: the product's rows and what they ask.
    TComando qryResumoItem{this, QStringLiteral("with ") + sqlLinhasProduto()
                                     + QStringLiteral(" select count(*) as nrLinhas, "
                                                      "COALESCE(SUM(r.qtSolicitada), 0) as qtPedido from r"),
                           {{QStringLiteral("nrLinhas"), TTipoCampo::Inteiro},
                            {QStringLiteral("qtPedido"), TTipoCampo::Inteiro}}};
    // PostgreSQL: the conference still the one numbered pNrConferencia (its
    // row held first, as qryConferenciaAtual with pPasso 0), the count
    // written only then, and what decides a refusal, in one statement: no
    // row when the conference was restarted, else the product's rows, what
    // they ask and the product's conferred total.
    static QString sqlConferirItemPg();
    TComando qryConferirItemPg{this, sqlConferirItemPg(),
                               {{QStringLiteral("nrLinhas"), TTipoCampo::Inteiro},
                                {QStringLiteral("qtPedido"), TTipoCampo::Inteiro},
                                {QStringLiteral("qtTotal"), TTipoCampo::Inteiro}}};

    TComando qryListarConferenciaLotes{this, QStringLiteral(
        "select lte.cdProduto, c.cdLote, lte.nmLote, lte.dtVencimento, c.cdEstoqueTipo, "
        "COALESCE(c.cdEndereco, 0) as cdEndereco, c.qtSolicitada, c.qtConferida "
        "from tbSaidaVolumeConferencia c inner join tbLote lte on lte.cdLote = c.cdLote "
        "where c.cdVolume = :pCdVolume ") + sqlOrdemLotes(),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro},
         {QStringLiteral("cdLote"), TTipoCampo::Inteiro},
         {QStringLiteral("nmLote"), TTipoCampo::Texto, 50, QStringLiteral("Lote")},
         {QStringLiteral("dtVencimento"), TTipoCampo::Data, 0, QStringLiteral("Vencimento"), QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("cdEstoqueTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Solicitada")},
         {QStringLiteral("qtConferida"), TTipoCampo::Inteiro, 0, QStringLiteral("Conferida")}}};

    // Kind and address of the product's first place.
    TComando qryListarConferenciaProdutos{this, QStringLiteral(
        "select lte.cdProduto, prd.nmProduto, COALESCE(prd.nmEAN, '') as nmEAN, "
        "COALESCE(prd.nmEndereco, '') as nmEndereco, prd.nmFabricante, MIN(c.cdEstoqueTipo) as cdEstoqueTipo, "
        "COALESCE(MIN(c.cdEndereco), 0) as cdEndereco, "
        "COALESCE((select MAX(vpr.qtEmbalagem) from tbSaidaVolumeProduto vpr "
        " where vpr.cdVolume = c.cdVolume and vpr.cdProduto = lte.cdProduto), 1) as qtEmbalagem, "
        "SUM(c.qtSolicitada) as qtSolicitada, SUM(c.qtConferida) as qtConferida "
        "from tbSaidaVolumeConferencia c inner join tbLote lte on lte.cdLote = c.cdLote "
        "inner join vwProduto prd on prd.cdProduto = lte.cdProduto "
        "where c.cdVolume = :pCdVolume "
        "group by c.cdVolume, lte.cdProduto, prd.nmProduto, prd.nmEAN, prd.nmEndereco, prd.nmFabricante "
        "order by prd.nmProduto, lte.cdProduto"),
        {{QStringLiteral("cdProduto"), TTipoCampo::Inteiro, 0, QStringLiteral("Código")},
         {QStringLiteral("nmProduto"), TTipoCampo::Texto, 255, QStringLiteral("Produto")},
         {QStringLiteral("nmEAN"), TTipoCampo::Texto, 20, QStringLiteral("EAN")},
         {QStringLiteral("nmEndereco"), TTipoCampo::Texto, 20, QStringLiteral("Picking")},
         {QStringLiteral("nmFabricante"), TTipoCampo::Texto, 255, QStringLiteral("Fabricante")},
         {QStringLiteral("cdEstoqueTipo"), TTipoCampo::Inteiro},
         {QStringLiteral("cdEndereco"), TTipoCampo::Inteiro},
         {QStringLiteral("qtEmbalagem"), TTipoCampo::Inteiro, 0, QStringLiteral("Emb.")},
         {QStringLiteral("qtSolicitada"), TTipoCampo::Inteiro, 0, QStringLiteral("Solicitada")},
         {QStringLiteral("qtConferida"), TTipoCampo::Inteiro, 0, QStringLiteral("Conferida")}}};

    // Whether the user has a history row of one of the statuses (",6,102,").
    TComando qryUsuarioNoHistorico{this, QStringLiteral(
        "select count(*) from tbSaidaVolumeHistorico where cdVolume = :pCdVolume and cdUsuario = :pCdUsuario "
        "and CAST(:pStatus AS TEXT) like '%,' || CAST(cdVolumeStatus AS TEXT) || ',%'")};
    TComando qryExcluirHistoricoStatus{this, QStringLiteral(
        "delete from tbSaidaVolumeHistorico where cdVolume = :pCdVolume and cdVolumeStatus = :pCdVolumeStatus")};
    // A returnable box goes back to the shelf when its conference is dropped.
    TComando qryLiberarCaixa{this, QStringLiteral(
        "update tbCaixa set cdCaixaStatus = 1 "
        "where cdCaixa = (select v.cdCaixa from tbSaidaVolume v where v.cdVolume = :pCdVolume)")};
    TComando qryDesvincularCaixa{this, QStringLiteral(
        "update tbSaidaVolume set cdCaixa = NULL where cdVolume = :pCdVolume and cdCaixa is not null")};

    // The lot lines rebuilt from the conference: the conferred quantity is
    // what the volume serves.
    TComando qryExcluirLotes{this, QStringLiteral(
        "delete from tbSaidaVolumeLote where cdVolume = :pCdVolume")};
    TComando qryInserirLotesConferidos{this, QStringLiteral(
        "insert into tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) "
        "select cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida "
        "from tbSaidaVolumeConferencia where cdVolume = :pCdVolume")};
    // Each product line attends what its lots' lines (read from linhas)
    // attend.
    static QString sqlAtualizarAtendida(const QString &linhas);
    TComando qryAtualizarAtendida{this, sqlAtualizarAtendida(QStringLiteral("tbSaidaVolumeLote"))};
    // PostgreSQL: the lot lines deleted and copied from the conference, the
    // volume's reservations replaced (TEstoqueReserva::InserirVolumeConferido)
    // and the attended quantities, in one statement. The lot lines and the
    // reservations have no key the inserted rows could meet, and each delete
    // leaves the rows inserted beside it; the later writes read the copied
    // lines from what the insert returns. The volume's own writers wait on
    // its row, held since the close, so the order of the writes inside the
    // statement does not matter to them.
    static QString sqlReconstruirLotesPg();
    TComando qryReconstruirLotesPg{this, sqlReconstruirLotesPg()};

    // Tests set it to write statement by statement on PostgreSQL too, to
    // compare the two.
    bool porPartes = false;
};
