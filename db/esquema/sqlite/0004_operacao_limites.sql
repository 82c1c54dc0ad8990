-- Quantities that may never be negative, and stock quantities kept within
-- the 32 bits the server engine's INTEGER columns hold. A CHECK cannot be
-- added to an existing SQLite table, so triggers refuse the row; the
-- server engine does the same with triggers of its own.
CREATE TRIGGER trEstoqueReservaQuantidadeI BEFORE INSERT ON tbEstoqueReserva WHEN NEW.qtReservada < 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: qtReservada >= 0'); END;
CREATE TRIGGER trEstoqueReservaQuantidadeU BEFORE UPDATE OF qtReservada ON tbEstoqueReserva WHEN NEW.qtReservada < 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: qtReservada >= 0'); END;
CREATE TRIGGER trMovimentacaoQuantidadeI BEFORE INSERT ON tbMovimentacao WHEN NEW.qtMovimentada <= 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: qtMovimentada > 0'); END;
CREATE TRIGGER trMovimentacaoQuantidadeU BEFORE UPDATE OF qtMovimentada ON tbMovimentacao WHEN NEW.qtMovimentada <= 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: qtMovimentada > 0'); END;
CREATE TRIGGER trMovimentacaoEstoqueQuantidadeI BEFORE INSERT ON MovimentacaoEstoque WHEN NEW.QtdMovimentacao <= 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: QtdMovimentacao > 0'); END;
CREATE TRIGGER trMovimentacaoEstoqueQuantidadeU BEFORE UPDATE OF QtdMovimentacao ON MovimentacaoEstoque WHEN NEW.QtdMovimentacao <= 0 BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: QtdMovimentacao > 0'); END;
CREATE TRIGGER trEstoqueEsperaFaixaI BEFORE INSERT ON tbEstoqueEspera WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueEsperaFaixaU BEFORE UPDATE OF qtLote ON tbEstoqueEspera WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueCrossDockingFaixaI BEFORE INSERT ON tbEstoqueCrossDocking WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueCrossDockingFaixaU BEFORE UPDATE OF qtLote ON tbEstoqueCrossDocking WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueSegregadoFaixaI BEFORE INSERT ON tbEstoqueSegregado WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueSegregadoFaixaU BEFORE UPDATE OF qtLote ON tbEstoqueSegregado WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueProducaoFaixaI BEFORE INSERT ON tbEstoqueProducao WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueProducaoFaixaU BEFORE UPDATE OF qtLote ON tbEstoqueProducao WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueExpedicaoFaixaI BEFORE INSERT ON tbEstoqueExpedicao WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueExpedicaoFaixaU BEFORE UPDATE OF qtLote ON tbEstoqueExpedicao WHEN NEW.qtLote NOT BETWEEN -2147483648 AND 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtLote'); END;
CREATE TRIGGER trEstoqueReservaFaixaI BEFORE INSERT ON tbEstoqueReserva WHEN NEW.qtReservada > 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtReservada'); END;
CREATE TRIGGER trEstoqueReservaFaixaU BEFORE UPDATE OF qtReservada ON tbEstoqueReserva WHEN NEW.qtReservada > 2147483647 BEGIN SELECT RAISE(ABORT, 'integer out of range: qtReservada'); END;
