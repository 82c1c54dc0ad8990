-- Picking: orders 7501 and 7502 released for picking, with volumes in every
-- state the picking screen handles. Automatic conference is switched on:
-- sector 4 (Higiene e Perfumaria, addresses 0401....) confers while it is
-- picked; sector 2 (controlled medicines) asks for each unit's lot.
-- Every unit (or pack) is scanned.
UPDATE tbParametro SET vlParametro = '1' WHERE nmParametro = 'Ativar Conferência Automática';
UPDATE tbParametro SET vlParametro = '1' WHERE nmParametro = 'Forçar Beepagem de Produto Individual';

INSERT INTO tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, cdCliente, cdCarga, DataHoraProcessamento) VALUES
    (7501, '2026-12-13 07:00:00.000', '000751', 2, 2, 504, NULL, '2026-12-13 07:05:00.000'),
    (7502, '2026-12-13 07:10:00.000', '000752', 2, 3, 502, NULL, '2026-12-13 07:15:00.000');

-- 700001-700004 are ready (label printed); 700005 was left half-picked in
-- box 100101; 700010 is being picked in box 100102 by the supervisor;
-- 700006 picked, 700007 conferred, 700008 cancelled, 700009 not processed,
-- 700011 a closed manufacturer's box.
INSERT INTO tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) VALUES
    (700001, 7501, 1, 1, 2, NULL),
    (700002, 7501, 2, 1, 2, NULL),
    (700003, 7501, 3, 1, 2, NULL),
    (700004, 7502, 1, 1, 2, NULL),
    (700005, 7502, 2, 1, 3, 100101),
    (700006, 7502, 3, 1, 4, NULL),
    (700007, 7502, 4, 1, 6, NULL),
    (700008, 7502, 5, 1, 11, NULL),
    (700009, 7501, 4, 1, 1, NULL),
    (700010, 7501, 5, 1, 3, NULL),
    (700011, 7501, 6, 0, 2, NULL);

-- 700001: Dipirona in packs of 12 (24 units: "2 Cx(12)"), Ibuprofeno by the
-- unit from its picking address and the waiting area ("9 Un").
-- 700002: Dipirona, 30 units (not whole packs: "30 Un") from two lots.
-- 700003: controlled, one lot scan per unit: Clonazepam 3, Alprazolam 2.
-- 700004 (conferred while picked): Shampoo 2 packs of 6, Sabonete 10,
-- Fralda 4 from cross-docking, Papel Higiênico 6.
-- 700005: Shampoo already picked; Papel Higiênico 4 still to pick.
-- 700010: Losartana, 10.
INSERT INTO tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem, Separado, QtCorte, CdUsuario, DataHora) VALUES
    (700001, 1001, 24, 24, 12, 0, 0, NULL, NULL),
    (700001, 1003, 9, 9, 1, 0, 0, NULL, NULL),
    (700002, 1001, 30, 30, 12, 0, 0, NULL, NULL),
    (700003, 1021, 3, 3, 1, 0, 0, NULL, NULL),
    (700003, 1022, 2, 2, 1, 0, 0, NULL, NULL),
    (700004, 1041, 12, 12, 6, 0, 0, NULL, NULL),
    (700004, 1043, 10, 10, 1, 0, 0, NULL, NULL),
    (700004, 1046, 4, 4, 1, 0, 0, NULL, NULL),
    (700004, 1047, 6, 6, 1, 0, 0, NULL, NULL),
    (700005, 1041, 6, 6, 6, 1, 0, 6, '2026-12-13 07:40:00.000'),
    (700005, 1047, 4, 4, 1, 0, 0, NULL, NULL),
    (700006, 1043, 5, 5, 1, 5, 0, 1, '2026-12-13 07:20:00.000'),
    (700010, 1005, 10, 10, 1, 0, 0, NULL, NULL);

INSERT INTO tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) VALUES
    (700001, 1, 4, 1, 24, 24),
    (700001, 5, 4, 3, 5, 5),
    (700001, 5, 1, NULL, 4, 4),
    (700002, 1, 4, 1, 10, 10),
    (700002, 2, 4, 1, 20, 20),
    (700003, 18, 4, 31, 3, 3),
    (700003, 19, 4, 32, 2, 2),
    (700004, 34, 4, 51, 12, 12),
    (700004, 37, 4, 53, 10, 10),
    (700004, 40, 2, NULL, 4, 4),
    (700004, 41, 4, 57, 6, 6),
    (700005, 34, 4, 51, 6, 6),
    (700005, 41, 4, 57, 4, 4),
    (700006, 37, 4, 53, 5, 5),
    (700010, 8, 4, 5, 10, 10);

INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro)
SELECT NULL, l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtAtendida, 1, l.cdVolume
FROM tbSaidaVolumeLote l
WHERE l.cdVolume BETWEEN 700001 AND 700011;

INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora)
SELECT v.cdVolume, v.cdVolumeStatus, 1, '2026-12-13 07:30:00.000' FROM tbSaidaVolume v
WHERE v.cdVolume BETWEEN 700001 AND 700011;

-- Box 100101 was left on 700005 after its first address (picker 0); the
-- sector confers, so the box is bound to the volume and in use. Box 100102
-- is being picked now.
INSERT INTO tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) VALUES
    (100101, 1, 2, NULL),
    (100102, 1, 2, NULL);
INSERT INTO TbSeparacaoCaixa (IdSeparacao, CdCaixa, Status, CdVolume, CdEndereco, CdUsuario, DtInicio, DtFinalizacao) VALUES
    (300001, 100101, 0, 700005, 51, 0, '2026-12-13 07:35:00.000', '2026-12-13 07:41:00.000'),
    (300002, 100102, 0, 700010, 0, 2, '2026-12-13 07:50:00.000', NULL);
