-- Closed-box conference and registration in expedition.
-- Order 7301 holds closed boxes to confer: 600301 (picked, from the pallet
-- 01010301), 600302 (picked, from the waiting area), 600303 (conference
-- begun by the operator), 600304 (begun by the supervisor) and 600305
-- (conferred by the operator, for someone else to re-confer).
-- Order 7302 goes to expedition: 600311 conferred, 600312 re-conferred,
-- 600313 already in expedition. Order 7303 is finished: 600321 in transit
-- and 600322 delivered.
INSERT INTO tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, cdCliente, cdCarga, DataHoraProcessamento) VALUES
    (7301, '2026-12-13 07:00:00.000', '000601', 2, 3, 501, NULL, '2026-12-13 07:05:00.000'),
    (7302, '2026-12-13 07:10:00.000', '000602', 2, 3, 502, NULL, '2026-12-13 07:15:00.000'),
    (7303, '2026-12-10 07:20:00.000', '000603', 2, 5, 503, NULL, '2026-12-10 07:25:00.000');

INSERT INTO tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) VALUES
    (600301, 7301, 1, 0, 4, NULL),
    (600302, 7301, 2, 0, 4, NULL),
    (600303, 7301, 3, 0, 5, NULL),
    (600304, 7301, 4, 0, 5, NULL),
    (600305, 7301, 5, 0, 6, NULL),
    (600311, 7302, 1, 1, 6, NULL),
    (600312, 7302, 2, 0, 102, NULL),
    (600313, 7302, 3, 0, 7, NULL),
    (600321, 7303, 1, 1, 9, NULL),
    (600322, 7303, 2, 1, 10, NULL);

INSERT INTO tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem, Separado, QtCorte, CdUsuario, DataHora) VALUES
    (600301, 1006, 20, 20, 20, 20, 0, 1, '2026-12-13 07:30:00.000'),
    (600302, 1012, 10, 10, 10, 10, 0, 1, '2026-12-13 07:32:00.000'),
    (600303, 1009, 24, 24, 24, 24, 0, 1, '2026-12-13 07:34:00.000'),
    (600304, 1043, 12, 12, 12, 12, 0, 1, '2026-12-13 07:36:00.000'),
    (600305, 1045, 12, 12, 12, 12, 0, 1, '2026-12-13 07:38:00.000'),
    (600311, 1050, 10, 10, 20, 10, 0, 6, '2026-12-13 07:40:00.000'),
    (600312, 1006, 6, 6, 20, 6, 0, 6, '2026-12-13 07:42:00.000'),
    (600313, 1042, 6, 6, 6, 6, 0, 6, '2026-12-13 07:44:00.000'),
    (600321, 1048, 12, 12, 12, 12, 0, 1, '2026-12-10 08:00:00.000'),
    (600322, 1048, 12, 12, 12, 12, 0, 1, '2026-12-10 08:05:00.000');

-- The goods of the volumes not yet in expedition are still at their
-- places; 600313 is already in the expedition stock.
INSERT INTO tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) VALUES
    (600301, 9, 4, 17, 20, 20),
    (600302, 16, 1, NULL, 10, 10),
    (600303, 13, 4, 18, 24, 24),
    (600304, 37, 4, 53, 12, 12),
    (600305, 39, 4, 55, 12, 12),
    (600311, 45, 4, 60, 10, 10),
    (600312, 9, 4, 6, 6, 6),
    (600313, 36, 5, NULL, 6, 6);

INSERT INTO tbEstoqueExpedicao (cdLote, qtLote) VALUES
    (36, 6);

INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro)
SELECT NULL, l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtAtendida, 1, l.cdVolume
FROM tbSaidaVolumeLote l
WHERE l.cdVolume BETWEEN 600301 AND 600322;

-- The conferences under way: 600303 half counted by the operator, 600304
-- not yet by the supervisor.
INSERT INTO tbSaidaVolumeConferencia (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtConferida) VALUES
    (600303, 13, 4, 18, 24, 0),
    (600304, 37, 4, 53, 12, 0);

-- Picked by the operator; who began or did each conference.
INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora)
SELECT v.cdVolume, 4, 1, '2026-12-13 07:50:00.000' FROM tbSaidaVolume v WHERE v.cdVolume BETWEEN 600301 AND 600322;
INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora) VALUES
    (600303, 5, 1, '2026-12-13 08:00:00.000'),
    (600304, 5, 2, '2026-12-13 08:02:00.000'),
    (600305, 5, 1, '2026-12-13 08:04:00.000'),
    (600305, 6, 1, '2026-12-13 08:06:00.000'),
    (600311, 6, 2, '2026-12-13 08:08:00.000'),
    (600312, 6, 1, '2026-12-13 08:10:00.000'),
    (600312, 101, 2, '2026-12-13 08:12:00.000'),
    (600312, 102, 2, '2026-12-13 08:14:00.000'),
    (600313, 6, 2, '2026-12-13 08:16:00.000'),
    (600313, 7, 2, '2026-12-13 08:18:00.000'),
    (600321, 9, 1, '2026-12-11 18:00:00.000'),
    (600322, 10, 1, '2026-12-12 11:00:00.000');
