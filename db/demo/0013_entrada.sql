-- Receiving: suppliers, return reasons, receiving types and open receivings
-- in every state the receiving screen handles. The conference rows belong to
-- the demo operator (user 1); product totals match them.

INSERT INTO tbFornecedor (cdFornecedor, nmFornecedor, ValidadeMinima) VALUES
    (1, 'Distribuidora Farma Sul', 180),
    (2, 'Laboratório Medley', 365),
    (3, 'Rede Saúde Lojas (devoluções)', 0);

INSERT INTO tbDevolucaoMotivo (cdDevolucaoMotivo, nmDevolucaoMotivo) VALUES
    (1, 'Falta de Pedido'),
    (2, 'Produto Avariado'),
    (3, 'Validade Curta');

INSERT INTO tbEntradaTipo (cdEntradaTipo, nmEntradaTipo, cdEstoqueTipo, cdEntradaTipoConferencia) VALUES
    (1, 'Compra', 1, 1),
    (2, 'Compra por Produto', 1, 2),
    (3, 'Compra sem Conferência', 1, 3),
    (4, 'Cross Docking', 2, 1),
    (5, 'Segregada', 3, 1),
    (6, 'Devolução de Loja', 6, 1);

-- 1301 controlled product, conferred: only "Salvar Conferência c/ SNGPC" finishes it.
-- 1302 by product, conferred. 1303 without conference: its invoiced lots are booked.
-- 1304 segregated under "Avaria", conferred. 1305 store return of a product
-- without picking address (refused). 1306 without arrival of the load
-- (refused while EntForcarRegChegadaCarga is 1). 1307 already conferred.
-- 1308 cross-docking, conferred. 1309 by lot, half conferred (divergent).
INSERT INTO tbEntrada (cdEntrada, dtEntrada, nrNotaFiscal, dtNotaFiscal, dtConferencia, cdEntradaTipo, cdEntradaStatus,
                       cdImpressaoStatus, cdFornecedor, cdSegregadoMotivo, DtChegadaCarga, HrChegadaCarga, TpMarcacao) VALUES
    (1301, '2026-12-10 08:10:00', '458120', '2026-12-08 00:00:00', NULL, 1, 1, 0, 2, NULL, '2026-12-10', '07:40:00', 0),
    (1302, '2026-12-10 08:20:00', '458133', '2026-12-08 00:00:00', NULL, 2, 1, 0, 1, NULL, '2026-12-10', '07:45:00', 0),
    (1303, '2026-12-10 09:00:00', '458140', '2026-12-09 00:00:00', NULL, 3, 1, 0, 1, NULL, '2026-12-10', '08:30:00', 0),
    (1304, '2026-12-11 10:00:00', '77015', '2026-12-09 00:00:00', NULL, 5, 1, 0, 1, 1, '2026-12-11', '09:10:00', 0),
    (1305, '2026-12-11 11:00:00', 'DV2291', '2026-12-11 00:00:00', NULL, 6, 1, 0, 3, NULL, '2026-12-11', '10:20:00', 0),
    (1306, '2026-12-12 08:00:00', '458201', '2026-12-11 00:00:00', NULL, 1, 1, 0, 2, NULL, NULL, NULL, 0),
    (1307, '2026-12-09 08:00:00', '457990', '2026-12-07 00:00:00', '2026-12-09 15:30:00', 1, 2, 1, 1, NULL, '2026-12-09', '07:30:00', 0),
    (1308, '2026-12-12 09:00:00', '90331', '2026-12-11 00:00:00', NULL, 4, 1, 0, 1, NULL, '2026-12-12', '08:15:00', 0),
    (1309, '2026-12-12 10:00:00', '458230', '2026-12-11 00:00:00', NULL, 1, 1, 0, 1, NULL, '2026-12-12', '09:05:00', 0);

INSERT INTO tbEntradaProduto (cdEntrada, cdProduto, qtNotaFiscal, qtEntrada, qtSegregada, qtDevolvida, DtConfIni, HrInicio) VALUES
    (1301, 1001, 24, 24, 0, 0, '2026-12-10', '08:15:00'),
    (1301, 1021, 20, 20, 0, 0, '2026-12-10', '08:16:00'),
    (1302, 1003, 30, 28, 0, 2, '2026-12-10', '08:25:00'),
    (1302, 1005, 20, 20, 0, 0, '2026-12-10', '08:27:00'),
    (1303, 1004, 40, NULL, NULL, NULL, NULL, NULL),
    (1303, 1006, 20, NULL, NULL, NULL, NULL, NULL),
    (1304, 1007, 12, 0, 12, 0, '2026-12-11', '10:05:00'),
    (1305, 1002, 6, 6, 0, 0, '2026-12-11', '11:05:00'),
    (1305, 1011, 3, 3, 0, 0, '2026-12-11', '11:06:00'),
    (1306, 1001, 12, NULL, NULL, NULL, NULL, NULL),
    (1307, 1003, 10, 10, 0, 0, '2026-12-09', '08:10:00'),
    (1308, 1013, 48, 48, 0, 0, '2026-12-12', '09:05:00'),
    (1309, 1001, 24, 12, 0, 0, '2026-12-12', '10:05:00'),
    (1309, 1004, 10, NULL, NULL, NULL, NULL, NULL);

INSERT INTO tbEntradaProdutoLote (cdEntrada, cdProduto, nmLote, qtNotaFiscal, dtFabricacao, dtVencimento) VALUES
    (1301, 1001, 'L2606B', 24, '2026-06-15', '2028-06-14'),
    (1301, 1021, 'CZ25112', 20, '2025-11-03', '2027-11-02'),
    (1303, 1004, 'OM26051', 40, '2026-05-11', '2028-05-10'),
    (1303, 1006, 'LR2507', 20, '2025-07-21', '2027-07-20'),
    (1309, 1001, 'L2606B', 24, '2026-06-15', '2028-06-14');

INSERT INTO tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, HrInicio, DtConfFin, HrFinal,
                                      CdUsuarioAuth, PrintEan) VALUES
    (1301, 2, 1, 24, '2026-12-10', '08:15:00', '2026-12-10', '08:20:00', 0, 0),
    (1301, 18, 1, 20, '2026-12-10', '08:16:00', '2026-12-10', '08:21:00', 0, 1),
    (1302, 5, 1, 28, '2026-12-10', '08:25:00', '2026-12-10', '08:26:00', 0, 0),
    (1302, 8, 1, 20, '2026-12-10', '08:27:00', '2026-12-10', '08:28:00', 0, 0),
    (1305, 4, 1, 6, '2026-12-11', '11:05:00', '2026-12-11', '11:05:30', 0, 0),
    (1305, 15, 1, 3, '2026-12-11', '11:06:00', '2026-12-11', '11:06:30', 0, 0),
    (1308, 17, 1, 48, '2026-12-12', '09:05:00', '2026-12-12', '09:06:00', 0, 0),
    (1309, 2, 1, 12, '2026-12-12', '10:05:00', '2026-12-12', '10:06:00', 0, 0);

INSERT INTO tbEntradaConferenciaSegregado (cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo, qtSegregada) VALUES
    (1304, 10, 1, 1, 12);

INSERT INTO tbEntradaConferenciaDevolucao (cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo, qtDevolvida) VALUES
    (1302, 5, 1, 2, 2);

INSERT INTO tbEntradaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, HrInicio, DtConfFin, HrFinal, CdUsuarioAuth) VALUES
    (1307, 5, 1, 10, '2026-12-09', '08:10:00', '2026-12-09', '08:20:00', 0);

-- The type may be changed on the collector; a receiving needs its arrival.
UPDATE tbParametro SET vlParametro = '1' WHERE nmParametro = 'entPermitirAlterarTipo';
UPDATE tbParametro SET vlParametro = '1' WHERE nmParametro = 'EntForcarRegChegadaCarga';
