-- Quantities that may never be negative, refused as a CHECK would
-- (SQLSTATE 23514). Triggers rather than CHECK constraints, as on SQLite,
-- which cannot add a CHECK to an existing table.
CREATE FUNCTION fnEstoqueReservaQuantidade() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.qtReservada < 0 THEN RAISE EXCEPTION 'CHECK constraint failed: qtReservada >= 0' USING ERRCODE = '23514'; END IF; RETURN NEW; END $$;
CREATE TRIGGER trEstoqueReservaQuantidade BEFORE INSERT OR UPDATE OF qtReservada ON tbEstoqueReserva FOR EACH ROW EXECUTE FUNCTION fnEstoqueReservaQuantidade();
CREATE FUNCTION fnMovimentacaoQuantidade() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.qtMovimentada <= 0 THEN RAISE EXCEPTION 'CHECK constraint failed: qtMovimentada > 0' USING ERRCODE = '23514'; END IF; RETURN NEW; END $$;
CREATE TRIGGER trMovimentacaoQuantidade BEFORE INSERT OR UPDATE OF qtMovimentada ON tbMovimentacao FOR EACH ROW EXECUTE FUNCTION fnMovimentacaoQuantidade();
CREATE FUNCTION fnMovimentacaoEstoqueQuantidade() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.QtdMovimentacao <= 0 THEN RAISE EXCEPTION 'CHECK constraint failed: QtdMovimentacao > 0' USING ERRCODE = '23514'; END IF; RETURN NEW; END $$;
CREATE TRIGGER trMovimentacaoEstoqueQuantidade BEFORE INSERT OR UPDATE OF QtdMovimentacao ON MovimentacaoEstoque FOR EACH ROW EXECUTE FUNCTION fnMovimentacaoEstoqueQuantidade();
