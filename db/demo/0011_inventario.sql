-- Inventories and stock checklists.
-- Inventory 1 "Geográfico" (under way): the picking address 01010101, the
-- pallet 01010304 holding two lots of one product, the waiting area and the
-- pallet 01010202, whose PC26042 awaits its recount (the other lot there is
-- settled). Inventory 2 "Prioritário" (active): products 1001 and 1023.
-- Inventory 3 is finalised. Checklist 1 by address ('G'), one row counted by
-- the supervisor; checklist 2 by product ('P'); checklist 3 finalised.

-- Two lots of one product on one pallet.
INSERT INTO tbEstoqueProducao (cdEndereco, cdLote, qtLote, dtEntrada) VALUES
    (20, 6, 40, '2026-12-09 08:00:00.000'),
    (20, 7, 60, '2026-12-09 08:05:00.000');

INSERT INTO Inventario (CodInventario, Data, TipoInventario, Status, Inicio, Termino, MotivoCancelamento,
                        QtdProdIniInv, QtdUnidIniInv, QtdProdIniEst, QtdUnidIniEst, Usuario) VALUES
    (1, '2026-12-12 07:30:00.000', 2, 1, '2026-12-12 08:10:00.000', NULL, NULL, 4, 856, 4, 856, 'Supervisor Demo'),
    (2, '2026-12-12 07:45:00.000', 1, 0, NULL, NULL, NULL, 2, 238, 2, 238, 'Supervisor Demo'),
    (3, '2026-12-01 07:30:00.000', 0, 2, '2026-12-01 08:00:00.000', '2026-12-01 17:00:00.000', NULL,
     1, 288, 1, 288, 'Supervisor Demo');

INSERT INTO InventarioEndereco (CodInventario, Localizacao) VALUES
    (1, '01010101'),
    (1, '01010202'),
    (1, '01010304'),
    (1, '99999999'),
    (3, '01010203');

INSERT INTO InventarioProduto (CodInventario, CodProduto) VALUES
    (2, 1001),
    (2, 1023);

INSERT INTO InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, DtFabricacao,
                            DtVencimento, QtdEstoque, Status) VALUES
    (1, 1, 1002, '01010202', 'PC26042', '2026-04-08', '2028-04-07', 360, 1),
    (2, 1, 1004, '01010202', 'OM26051', '2026-05-11', '2028-05-10', 200, 2),
    (3, 3, 1008, '01010203', '280115', '2026-01-15', '2028-01-15', 288, 2);

INSERT INTO InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, DataHora, Usuario) VALUES
    (1, 1, 1, 350, '2026-12-12 08:10:00.000', 'Operador Demo'),
    (2, 2, 1, 200, '2026-12-12 08:12:00.000', 'Operador Demo'),
    (3, 3, 1, 288, '2026-12-01 09:00:00.000', 'Operador Demo');

INSERT INTO InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico) VALUES
    (1, 1, NULL),
    (2, 2, NULL),
    (3, 3, NULL);

INSERT INTO TbEstoqueCheckList (IdCheckList, Data, Tipo, Status, CdUsuario) VALUES
    (1, '2026-12-12 07:00:00.000', 'G', 1, 2),
    (2, '2026-12-12 07:05:00.000', 'P', 0, 2),
    (3, '2026-12-01 07:00:00.000', 'G', 2, 2);

INSERT INTO TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque, QtdContagem,
                                       CdUsuario, DataHora) VALUES
    (1, 1001, 2, 13, 600, NULL, 0, NULL),
    (1, 1002, 4, 13, 480, 480, 2, '2026-12-12 08:30:00.000'),
    (1, 1008, 12, 15, 288, NULL, 0, NULL),
    (2, 1004, 6, 4, 20, NULL, 0, NULL),
    (2, 1004, 7, 14, 200, NULL, 0, NULL),
    (2, 1004, 6, 20, 40, NULL, 0, NULL),
    (2, 1004, 7, 20, 60, NULL, 0, NULL),
    (3, 1008, 12, 15, 288, 288, 1, '2026-12-01 10:00:00.000');
