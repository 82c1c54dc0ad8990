-- Returnable boxes of the demo warehouse. Box codes: 1000xx the large
-- type, 2000xx the small one, 3000xx cardboard (not tracked), 4000xx the
-- inactive cold box.
INSERT INTO tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Altura, Largura, Comprimento, Volume, Aproveitamento, Peso, Capacidade, qtLacre, vlUnitario, Rastrear, cdCaixaTipoStatus) VALUES
    (1, 'Caixa Plástica Grande', 30, 40, 60, 72000, 85, 1800, 25000, 2, 45.90, 1, 1),
    (2, 'Caixa Plástica Pequena', 20, 30, 40, 24000, 85, 900, 10000, 1, 29.50, 1, 1),
    (3, 'Caixa de Papelão', 25, 35, 45, 39375, 80, 400, 12000, 0, 3.75, 0, 1),
    (4, 'Caixa Térmica', 30, 35, 50, 52500, 70, 2500, 15000, 2, 89.00, 1, 2);

INSERT INTO tbCaixaMotivoRetirada (cdCaixaMotivoRetirada, nmCaixaMotivoRetirada) VALUES
    (1, 'Avariada'),
    (2, 'Extraviada'),
    (3, 'Fim da Vida Útil'),
    (4, 'Contaminada');

-- Status 1 available, 2 in use, 3 in a store, 4 withdrawn (with a reason).
INSERT INTO tbCaixa (cdCaixa, cdCaixaTipo, cdCaixaStatus, cdCaixaMotivoRetirada) VALUES
    (100001, 1, 1, NULL),
    (100002, 1, 1, NULL),
    (100003, 1, 1, NULL),
    (100004, 1, 1, NULL),
    (100005, 1, 1, NULL),
    (100006, 1, 1, NULL),
    (100007, 1, 1, NULL),
    (100008, 1, 1, NULL),
    (100009, 1, 1, NULL),
    (100010, 1, 1, NULL),
    (100011, 1, 3, NULL),
    (100012, 1, 3, NULL),
    (100013, 1, 3, NULL),
    (100014, 1, 3, NULL),
    (100015, 1, 3, NULL),
    (100016, 1, 4, 1),
    (100017, 1, 4, 2),
    (100018, 1, 2, NULL),
    (200001, 2, 1, NULL),
    (200002, 2, 1, NULL),
    (200003, 2, 1, NULL),
    (200004, 2, 1, NULL),
    (200005, 2, 1, NULL),
    (200006, 2, 3, NULL),
    (200007, 2, 3, NULL),
    (200008, 2, 3, NULL),
    (200009, 2, 4, 1),
    (300001, 3, 1, NULL),
    (300002, 3, 1, NULL),
    (300003, 3, 1, NULL),
    (400001, 4, 1, NULL),
    (400002, 4, 4, 4);
