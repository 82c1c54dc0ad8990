-- Outbound orders, their shipping volumes and the loads of route 1.
-- Load 3001 is open (confer it), 3002 half conferred (confer the rest),
-- 3003 conferred and ready to load; 3004 (route 2) was loaded.
-- Volumes 500001-500005 carry the reservations of the stock demo; the
-- volumes in expedition hold the expedition stock of their lots.
INSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico) VALUES
    (29, 'Carga - Status', 1),
    (30, 'Saída - Status do Volume', 1);

INSERT INTO tbSaidaTipo (cdSaidaTipo, nmSaidaTipo) VALUES
    (1, 'Pedido de Loja'),
    (2, 'Pedido Liberado');

INSERT INTO tbTransportadoraCaminhao (cdCaminhao, nmPlaca, Volume, Aproveitamento, Capacidade) VALUES
    (1, 'BRA2E19', 40000000, 85, 8000000),
    (2, 'QRS4F56', 24000000, 80, 5000000);

INSERT INTO tbRota (cdRota, nmRota, cdRotaStatus, cdCaixaTipo, cdMotorista, cdCaminhao) VALUES
    (1, 'Rota Centro', 1, 1, 1, 1),
    (2, 'Rota Serra', 1, 2, 2, 2);

-- Loading goes from the highest route order down.
INSERT INTO tbCliente (cdCliente, nmCliente, cdRota, OrdemRota) VALUES
    (501, 'Farmácia Boa Saúde', 1, 3),
    (502, 'Drogaria Central', 1, 2),
    (503, 'Farmácia Popular', 1, 1),
    (504, 'Drogaria do Largo', 1, 4),
    (511, 'Drogaria Serra Azul', 2, 1),
    (512, 'Farmácia Vale Verde', 2, 2);

INSERT INTO tbCarga (cdCarga, dtInicial, dtFinal, dtExpedicao, cdCargaStatus, cdRota, cdMotorista, cdCaminhao,
                     VolumeCaminhao, CapacidadeCaminhao, VolumeCarga, PesoCarga) VALUES
    (3001, '2026-12-13 06:00:00.000', NULL, NULL, 1, 1, 1, 1, 0, 0, 0, 0),
    (3002, '2026-12-13 06:10:00.000', NULL, NULL, 2, 1, 1, 1, 0, 0, 0, 0),
    (3003, '2026-12-13 06:20:00.000', NULL, NULL, 3, 1, 1, 1, 0, 0, 0, 0),
    (3004, '2026-12-12 15:00:00.000', '2026-12-12 17:00:00.000', NULL, 5, 2, 2, 2, 19200000, 5000000, 72000, 1870);

INSERT INTO tbSaida (cdSaida, dtSaida, nrDocumento, cdSaidaTipo, cdSaidaStatus, cdCliente, cdCarga, DataHoraProcessamento) VALUES
    (7001, '2026-12-12 08:00:00.000', '000451', 2, 4, 501, 3001, '2026-12-12 08:05:00.000'),
    (7002, '2026-12-12 08:10:00.000', '000452', 2, 4, 503, 3001, '2026-12-12 08:15:00.000'),
    (7003, '2026-12-12 08:20:00.000', '000453', 2, 4, 502, 3002, '2026-12-12 08:25:00.000'),
    (7004, '2026-12-12 08:30:00.000', '000454', 1, 4, 501, 3002, '2026-12-12 08:35:00.000'),
    (7005, '2026-12-12 08:40:00.000', '000455', 2, 4, 501, 3003, '2026-12-12 08:45:00.000'),
    (7006, '2026-12-12 08:50:00.000', '000456', 2, 4, 502, 3003, '2026-12-12 08:55:00.000'),
    (7007, '2026-12-12 09:00:00.000', '000457', 2, 4, 503, 3003, '2026-12-12 09:05:00.000'),
    (7101, '2026-12-12 10:00:00.000', '000501', 2, 3, 511, NULL, '2026-12-12 10:05:00.000'),
    (7102, '2026-12-12 10:10:00.000', '000502', 2, 3, 512, NULL, '2026-12-12 10:15:00.000'),
    (7103, '2026-12-12 10:20:00.000', '000503', 1, 1, 511, NULL, NULL),
    (7104, '2026-12-12 10:30:00.000', '000504', 2, 3, 512, NULL, '2026-12-12 10:35:00.000'),
    (7201, '2026-12-11 09:00:00.000', '000401', 2, 5, 511, 3004, '2026-12-11 09:05:00.000');

-- Box type 0 is a closed manufacturer's box.
INSERT INTO tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus, cdCaixa) VALUES
    (600011, 7001, 1, 1, 7, 100018),
    (600012, 7001, 2, 0, 7, NULL),
    (600021, 7002, 1, 2, 7, NULL),
    (600031, 7003, 1, 1, 7, NULL),
    (600032, 7003, 2, 0, 7, NULL),
    (600041, 7004, 1, 2, 7, NULL),
    (600042, 7004, 2, 1, 7, NULL),
    (600051, 7005, 1, 1, 7, NULL),
    (600052, 7005, 2, 0, 7, NULL),
    (600053, 7005, 3, 1, 11, NULL),
    (600061, 7006, 1, 1, 7, NULL),
    (600071, 7007, 1, 2, 7, NULL),
    (500005, 7007, 2, 0, 7, NULL),
    (500001, 7101, 1, 1, 3, NULL),
    (500002, 7101, 2, 1, 4, NULL),
    (500003, 7102, 1, 0, 2, NULL),
    (500004, 7102, 2, 2, 6, NULL),
    (600101, 7103, 1, 1, 1, NULL),
    (600102, 7103, 2, 1, 5, NULL),
    (600103, 7104, 1, 2, 101, NULL),
    (600104, 7104, 2, 1, 102, NULL),
    (600201, 7201, 1, 1, 8, NULL),
    (600202, 7201, 2, 1, 11, NULL);

INSERT INTO tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida, qtEmbalagem, Separado, QtCorte, CdUsuario, DataHora) VALUES
    (600011, 1001, 12, 12, 12, 12, 0, 1, '2026-12-12 11:00:00.000'),
    (600012, 1002, 12, 12, 12, 12, 0, 1, '2026-12-12 11:05:00.000'),
    (600021, 1022, 6, 5, 10, 5, 1, 1, '2026-12-12 11:10:00.000'),
    (600031, 1006, 20, 20, 20, 20, 0, 1, '2026-12-12 11:15:00.000'),
    (600032, 1009, 24, 24, 24, 24, 0, 1, '2026-12-12 11:20:00.000'),
    (600041, 1013, 10, 10, 24, 10, 0, 6, '2026-12-12 11:25:00.000'),
    (600042, 1001, 12, 12, 12, 12, 0, 6, '2026-12-12 11:30:00.000'),
    (600051, 1043, 24, 24, 12, 24, 0, 1, '2026-12-12 11:35:00.000'),
    (600052, 1047, 6, 6, 6, 6, 0, 1, '2026-12-12 11:40:00.000'),
    (600053, 1042, 6, 0, 6, 0, 0, NULL, NULL),
    (600061, 1045, 12, 12, 12, 12, 0, 6, '2026-12-12 11:45:00.000'),
    (600071, 1050, 10, 10, 20, 10, 0, 6, '2026-12-12 11:50:00.000'),
    (500005, 1044, 36, 36, 12, 36, 0, 1, '2026-12-12 17:00:00.000'),
    (500001, 1001, 10, 10, 12, 0, 0, NULL, NULL),
    (500002, 1002, 24, 24, 12, 24, 0, 1, '2026-12-12 16:00:00.000'),
    (500002, 1023, 2, 2, 10, 2, 0, 1, '2026-12-12 16:02:00.000'),
    (500003, 1011, 12, 12, 12, 0, 0, NULL, NULL),
    (500004, 1046, 8, 8, 4, 8, 0, 6, '2026-12-12 16:30:00.000'),
    (600101, 1005, 5, 5, 10, 0, 0, NULL, NULL),
    (600102, 1008, 6, 6, 12, 6, 0, 1, '2026-12-12 12:00:00.000'),
    (600103, 1049, 6, 6, 12, 6, 0, 6, '2026-12-12 12:10:00.000'),
    (600104, 1041, 6, 6, 6, 6, 0, 6, '2026-12-12 12:20:00.000'),
    (600201, 1048, 6, 6, 12, 6, 0, 1, '2026-12-11 10:00:00.000'),
    (600202, 1042, 6, 0, 6, 0, 0, NULL, NULL);

-- Where each lot is taken from: volumes in expedition (and the loaded
-- one) from the expedition stock, the others from their picking places.
INSERT INTO tbSaidaVolumeLote (cdVolume, cdLote, cdEstoqueTipo, cdEndereco, qtSolicitada, qtAtendida) VALUES
    (600011, 1, 5, NULL, 12, 12),
    (600012, 3, 5, NULL, 12, 12),
    (600021, 19, 5, NULL, 6, 5),
    (600031, 9, 5, NULL, 20, 20),
    (600032, 13, 5, NULL, 24, 24),
    (600041, 17, 5, NULL, 10, 10),
    (600042, 1, 5, NULL, 12, 12),
    (600051, 37, 5, NULL, 24, 24),
    (600052, 41, 5, NULL, 6, 6),
    (600061, 39, 5, NULL, 12, 12),
    (600071, 45, 5, NULL, 10, 10),
    (500005, 38, 5, NULL, 36, 36),
    (500001, 1, 4, 1, 10, 10),
    (500002, 4, 4, 13, 24, 24),
    (500002, 20, 4, 33, 2, 2),
    (500003, 15, 1, NULL, 12, 12),
    (500004, 40, 2, NULL, 8, 8),
    (600101, 8, 4, 5, 5, 5),
    (600102, 11, 4, 8, 6, 6),
    (600103, 44, 4, 59, 6, 6),
    (600104, 34, 4, 51, 6, 6),
    (600201, 42, 5, NULL, 6, 6);

-- The expedition stock of the volumes above (lots 1, 19 and 38 are
-- already there), and their reservations.
INSERT INTO tbEstoqueExpedicao (cdLote, qtLote) VALUES
    (3, 12),
    (9, 20),
    (13, 24),
    (17, 10),
    (37, 24),
    (41, 6),
    (39, 12),
    (45, 10),
    (42, 6);

INSERT INTO tbEstoqueReserva (cdUsuario, cdEstoqueTipo, cdEndereco, cdLote, qtReservada, cdReservaMotivo, cdRegistro)
SELECT NULL, l.cdEstoqueTipo, l.cdEndereco, l.cdLote, l.qtAtendida, 1, l.cdVolume
FROM tbSaidaVolumeLote l
WHERE l.cdVolume NOT IN (500001, 500002, 500003, 500004, 500005);

INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora)
SELECT v.cdVolume, v.cdVolumeStatus, 1, '2026-12-12 18:00:00.000' FROM tbSaidaVolume v;
INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora)
SELECT v.cdVolume, 6, 2, '2026-12-12 17:30:00.000' FROM tbSaidaVolume v WHERE v.cdVolumeStatus IN (7, 8);
INSERT INTO tbSaidaVolumeHistorico (cdVolume, cdVolumeStatus, cdUsuario, DataHora)
SELECT v.cdVolume, 4, 6, '2026-12-12 16:45:00.000' FROM tbSaidaVolume v WHERE v.cdVolumeStatus IN (5, 6, 7, 8, 101, 102);

-- Load 3002 is half conferred.
INSERT INTO tbCargaConferencia (cdVolume, cdCarga) VALUES
    (600031, 3002),
    (600041, 3002);

INSERT INTO tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao) VALUES
    (1, 29, 3002, '2026-12-13 06:30:00.000', 'Conferência da Carga inicializada', 'COLETOR-01', 'Coletor', '1.0.0.1'),
    (1, 29, 3003, '2026-12-13 06:40:00.000', 'Conferência da Carga inicializada', 'COLETOR-01', 'Coletor', '1.0.0.1'),
    (2, 29, 3003, '2026-12-13 06:55:00.000', 'Conferência da Carga finalizada', 'COLETOR-02', 'Coletor', '1.0.0.1'),
    (1, 29, 3004, '2026-12-12 16:00:00.000', 'Carregamento da Carga inicializado', 'COLETOR-01', 'Coletor', '1.0.0.1'),
    (1, 29, 3004, '2026-12-12 17:00:00.000', 'Carregamento da Carga finalizado', 'COLETOR-01', 'Coletor', '1.0.0.1');
