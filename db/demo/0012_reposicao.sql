-- Replenishment lists of the demo warehouse.
--  101: by collector, waiting (status 1), free: Dipirona from 01010201 (two
--       lots on one pallet), Paracetamol from 01010202, Ibuprofeno from the
--       waiting area.
--  102: by collector, started and taken by the supervisor (user 2).
--  103: manual (not offered to the collector).
--  100: collected and finished: its lots are the two kind-7 reservations of
--       Zolpidem (a pallet and the waiting area), waiting for the transfer.
INSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico) VALUES
    (77, 'Reposição - Finalização de Coleta', 1);

-- A second lot of Dipirona on the pallet that already holds L2606B.
INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) VALUES
    (13, 1, 144, '2026-11-18 09:00:00.000');

INSERT INTO tbReposicao (cdReposicao, cdReposicaoStatus, cdReposicaoTipo, dtReposicao, CdUsuario, CdProduto, CdEndereco,
                         TipoColeta, DtSaida) VALUES
    (100, 3, 1, '2026-12-11 07:30:00.000', 0, 1026, 9999, 1, '2026-12-12'),
    (101, 1, 1, '2026-12-12 07:30:00.000', 0, 0, 0, 1, '2026-12-14'),
    (102, 2, 1, '2026-12-12 07:40:00.000', 2, 1009, 18, 1, '2026-12-14'),
    (103, 1, 2, '2026-12-12 07:50:00.000', 0, 0, 0, 0, '2026-12-14');

INSERT INTO tbReposicaoProduto (cdReposicao, cdProduto, qtSolicitada, qtAtendida) VALUES
    (100, 1026, 30, 30),
    (101, 1001, 48, 0),
    (101, 1002, 24, 0),
    (101, 1003, 40, 0),
    (102, 1009, 48, 0),
    (102, 1006, 40, 0),
    (103, 1006, 40, 0);

INSERT INTO tbReposicaoColeta (CdReposicao, CdProduto, CdEndereco, CdLote, QtRepo, QtAtendida) VALUES
    (100, 1026, 37, 24, 20, 20),
    (100, 1026, 9999, 25, 10, 10),
    (101, 1001, 13, 1, 24, 0),
    (101, 1001, 13, 2, 24, 0),
    (101, 1002, 14, 4, 24, 0),
    (101, 1003, 9999, 5, 40, 0),
    (102, 1009, 18, 13, 48, 0),
    (102, 1006, 17, 9, 40, 0),
    (103, 1006, 17, 9, 40, 0);

INSERT INTO tbReposicaoLote (cdReposicaoLote, cdReposicao, cdLote, cdEstoqueTipoOrigem, cdEnderecoOrigem,
                             cdEnderecoDestino, cdUsuario, qtReposta) VALUES
    (1, 100, 24, 4, 37, 36, 2, 20),
    (2, 100, 25, 1, NULL, 36, 2, 10);

INSERT INTO tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) VALUES
    (2, 77, 100, '2026-12-11 09:10:00.000', 'Finalização de Coleta(100) para Reposição de Picking', 'COLETOR-02',
     'Coletor', '1.0.0.1');
