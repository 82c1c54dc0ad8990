-- Picking carts and picking lots.
-- Carts 1, 3 and 5 carry boxes of type 1. Lot 1 (cart 1) is assembled and
-- not started: open it on the lot screen to change it. Lot 2 (cart 3) was
-- started and left on the cart by its picker: it shows read-only. Cart 5
-- is free: volumes 740104, 740203 and 740204 (box type 1, label printed)
-- and boxes 140006-140010 wait for a new lot.
INSERT INTO TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) VALUES
    (1, 'Carrinho 01', 8, 1),
    (3, 'Carrinho 03', 8, 1),
    (5, 'Carrinho 05', 6, 1);

INSERT INTO tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) VALUES
    (140001, 1, 1, NULL),
    (140002, 1, 1, NULL),
    (140003, 1, 1, NULL),
    (140004, 1, 1, NULL),
    (140005, 1, 1, NULL),
    (140006, 1, 1, NULL),
    (140007, 1, 1, NULL),
    (140008, 1, 1, NULL),
    (140009, 1, 1, NULL),
    (140010, 1, 1, NULL);

INSERT INTO tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, cdCliente, cdCarga, DataHoraProcessamento) VALUES
    (7401, '2026-12-13 07:00:00.000', '000601', 2, 3, 503, NULL, '2026-12-13 07:05:00.000'),
    (7402, '2026-12-13 07:10:00.000', '000602', 2, 3, 504, NULL, '2026-12-13 07:15:00.000');

INSERT INTO tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) VALUES
    (740101, 7401, 1, 1, 2, NULL),
    (740102, 7401, 2, 1, 2, NULL),
    (740103, 7401, 3, 1, 3, NULL),
    (740104, 7401, 4, 1, 2, NULL),
    (740201, 7402, 1, 1, 2, NULL),
    (740202, 7402, 2, 1, 3, NULL),
    (740203, 7402, 3, 1, 2, NULL),
    (740204, 7402, 4, 1, 2, NULL),
    (740205, 7402, 5, 2, 2, NULL);

-- Each line is taken from its product's picking address.
INSERT INTO tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem) VALUES
    (740101, 1001, 12, 12, 12),
    (740101, 1003, 4, 4, 20),
    (740102, 1005, 3, 3, 10),
    (740102, 1002, 6, 6, 12),
    (740103, 1001, 2, 2, 12),
    (740103, 1006, 5, 5, 20),
    (740104, 1003, 6, 6, 20),
    (740201, 1002, 12, 12, 12),
    (740202, 1005, 2, 2, 10),
    (740203, 1006, 4, 4, 20),
    (740204, 1001, 3, 3, 12),
    (740204, 1005, 1, 1, 10),
    (740205, 1003, 2, 2, 20);

INSERT INTO tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) VALUES
    (740101, 2, 4, 1, 12, 12),
    (740101, 5, 4, 3, 4, 4),
    (740102, 8, 4, 5, 3, 3),
    (740102, 3, 4, 2, 6, 6),
    (740103, 2, 4, 1, 2, 2),
    (740103, 9, 4, 6, 5, 5),
    (740104, 5, 4, 3, 6, 6),
    (740201, 3, 4, 2, 12, 12),
    (740202, 8, 4, 5, 2, 2),
    (740203, 9, 4, 6, 4, 4),
    (740204, 2, 4, 1, 3, 3),
    (740204, 8, 4, 5, 1, 1),
    (740205, 5, 4, 3, 2, 2);

INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro)
SELECT NULL, l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtAtendida, 1, l.cdVolume
FROM tbSaidaVolumeLote l
WHERE l.cdVolume BETWEEN 740101 AND 740205;

INSERT INTO TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, DtInicio, DtFinalizacao, CdUsuario, Status, CdEndereco, CdVolume) VALUES
    (1, 1, NULL, NULL, 1, 0, 0, 0),
    (2, 3, '2026-12-13 08:00:00.000', NULL, 0, 1, 0, 0);

INSERT INTO TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao, DtInicio, DtFinal) VALUES
    (1, 740101, 140001, 1, NULL, NULL),
    (1, 740102, 140002, 2, NULL, NULL),
    (1, 740201, 140003, 3, NULL, NULL),
    (2, 740103, 140004, 1, NULL, NULL),
    (2, 740202, 140005, 2, NULL, NULL);
