-- Receiving product check: receiving 1601 shows every state of the product
-- list and of the lot identification, and the users who authorise an
-- off-invoice lot of a controlled product.
--   1001 Dipirona (lot by name, 12 to a box): lot L2606B on the invoice,
--        partly conferred, segregated and returned (yellow); lot L2501A
--        expires before the product's minimum for receiving.
--   1021 Clonazepam (controlled): CZ25112 on the invoice; CZ26081 is not
--        and needs a pharmacist's or manager's authorisation.
--   1008 Vitamina C (lot by expiry): conferred in full (green).
--   1010 Curativo (no lot control): lots are generated (white).
--   1011 Álcool (lot by expiry) has no picking address (red).

INSERT INTO tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) VALUES
    (46, 1021, 'CZ26081', '2026-08-10', '2028-08-09');

INSERT INTO tbEntrada (cdEntrada, dtEntrada, nrNotaFiscal, dtNotaFiscal, dtConferencia, cdEntradaTipo, cdEntradaStatus,
                       cdImpressaoStatus, cdFornecedor, cdSegregadoMotivo, DtChegadaCarga, HrChegadaCarga, TpMarcacao) VALUES
    (1601, '2026-12-13 07:50:00', '459001', '2026-12-12 00:00:00', NULL, 1, 1, 0, 2, NULL, '2026-12-13', '07:30:00', 0);

INSERT INTO tbEntradaProduto (cdEntrada, cdProduto, qtNotaFiscal, qtEntrada, qtSegregada, qtDevolvida, DtConfIni, HrInicio) VALUES
    (1601, 1001, 36, 20, 2, 1, '2026-12-13', '08:00:00'),
    (1601, 1021, 20, NULL, NULL, NULL, NULL, NULL),
    (1601, 1008, 24, 24, 0, 0, '2026-12-13', '08:05:00'),
    (1601, 1010, 24, NULL, NULL, NULL, NULL, NULL),
    (1601, 1011, 12, NULL, NULL, NULL, NULL, NULL);

INSERT INTO tbEntradaProdutoLote (cdEntrada, cdProduto, nmLote, qtNotaFiscal, dtFabricacao, dtVencimento) VALUES
    (1601, 1001, 'L2606B', 24, '2026-06-15', '2028-06-14'),
    (1601, 1001, 'L2501A', 12, '2025-02-03', '2027-01-31'),
    (1601, 1021, 'CZ25112', 20, '2025-11-03', '2027-11-02');

INSERT INTO tbEntradaConferenciaLote (cdEntrada, cdLote, cdUsuario, qtEntrada, DtConfIni, HrInicio, DtConfFin, HrFinal,
                                      CdUsuarioAuth, PrintEan) VALUES
    (1601, 2, 1, 20, '2026-12-13', '08:00:00', '2026-12-13', '08:02:00', 0, 0),
    (1601, 12, 1, 24, '2026-12-13', '08:05:00', '2026-12-13', '08:06:00', 0, 0);

INSERT INTO tbEntradaConferenciaSegregado (cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo, qtSegregada) VALUES
    (1601, 2, 1, 1, 2);

INSERT INTO tbEntradaConferenciaDevolucao (cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo, qtDevolvida) VALUES
    (1601, 2, 1, 3, 1);

-- Who authorises a controlled lot (function 85): the pharmacist (user 8,
-- password 8585) and the supervisors. User 9 holds the function but is
-- inactive. Operators open the lots, segregated and returns screens; a
-- lot below the minimum expiry and the divergence column need a supervisor.
INSERT INTO tbUsuarioPerfil (cdPerfil, nmPerfil) VALUES
    (5, 'Farmacêutico');
INSERT INTO tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) VALUES
    (8, 'Farmacêutica Responsável', '', 5, 1),
    (9, 'Farmacêutico Afastado', '', 5, 2);
INSERT INTO tbDemoSenha (cdUsuario, Senha) VALUES
    (8, '8585'),
    (9, '9999');
INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao) VALUES
    (5, 85),
    (1, 6),
    (1, 7),
    (1, 17);
