-- Consolidated picking: lot 3 on cart 7 is being picked by the supervisor
-- (user 2): another picker scanning cart 7 is refused. Lots 1 (cart 1, not
-- started) and 2 (cart 3, left by its picker) are picked from the start
-- and resumed.
INSERT INTO TbEquiptoTransitavel (CdEquipto, NmEquipto, QtdeCxa, CdCaixaTipo) VALUES
    (7, 'Carrinho 07', 6, 1);

INSERT INTO tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) VALUES
    (140011, 1, 1, NULL);

INSERT INTO tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, cdCliente, cdCarga, DataHoraProcessamento) VALUES
    (7403, '2026-12-13 07:20:00.000', '000603', 2, 3, 503, NULL, '2026-12-13 07:25:00.000');

INSERT INTO tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) VALUES
    (740301, 7403, 1, 1, 3, NULL);

INSERT INTO tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem) VALUES
    (740301, 1006, 3, 3, 20);

INSERT INTO tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) VALUES
    (740301, 9, 4, 6, 3, 3);

INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro) VALUES
    (NULL, 4, 6, 9, 3, 1, 740301);

INSERT INTO TbEquiptoLoteSeparacao (IdLoteSeparacao, CdEquipto, DtInicio, DtFinalizacao, CdUsuario, Status, CdEndereco, CdVolume) VALUES
    (3, 7, '2026-12-13 08:30:00.000', NULL, 2, 1, 0, 0);

INSERT INTO TbEquiptoLtSepVolCxa (IdLoteSeparacao, CdVolume, CdCaixa, Posicao, DtInicio, DtFinal) VALUES
    (3, 740301, 140011, 1, NULL, NULL);
