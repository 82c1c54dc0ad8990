-- GS1 barcodes: the scanners of the demo send the real separator (ASCII
-- 29), so no substitute is set.
INSERT INTO tbParametro (cdParametro, nmParametro, vlParametro) VALUES
    (27, 'gs1SeparadorColetor', '')
    ON CONFLICT (nmParametro) DO UPDATE SET vlParametro = excluded.vlParametro;

-- The case of 48 Dipirona: a GTIN-14 with indicator digit 1.
INSERT INTO tbProdutoEAN (cdEAN, cdProduto, nmEAN, Principal, qtEAN) VALUES
    (43, 1001, '17891058010017', 0, 48);

-- Dipirona received into the waiting area, two lots to choose from by scan.
INSERT INTO tbEstoqueEspera (cdLote, qtLote, dtEntrada) VALUES
    (1, 24, '2026-12-12 14:20:00.000'),
    (2, 48, '2026-12-12 14:25:00.000');
