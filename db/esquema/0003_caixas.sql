-- Returnable boxes: their types, statuses, withdrawal reasons and the boxes.
-- Box codes are 64-bit.
CREATE TABLE tbCaixaTipoStatus (
    cdCaixaTipoStatus INTEGER NOT NULL PRIMARY KEY,
    nmCaixaTipoStatus VARCHAR(50) NOT NULL
);

INSERT INTO tbCaixaTipoStatus (cdCaixaTipoStatus, nmCaixaTipoStatus) VALUES
    (1, 'Ativo'),
    (2, 'Inativo');

CREATE TABLE tbCaixaTipo (
    cdCaixaTipo INTEGER NOT NULL PRIMARY KEY,
    nmCaixaTipo VARCHAR(100) NOT NULL,
    Altura INTEGER NOT NULL DEFAULT 0,
    Largura INTEGER NOT NULL DEFAULT 0,
    Comprimento INTEGER NOT NULL DEFAULT 0,
    Volume INTEGER NOT NULL DEFAULT 0,
    Aproveitamento INTEGER NOT NULL DEFAULT 0,
    Peso INTEGER NOT NULL DEFAULT 0,
    Capacidade INTEGER NOT NULL DEFAULT 0,
    qtLacre INTEGER NOT NULL DEFAULT 0,
    vlUnitario NUMERIC(15,2) NOT NULL DEFAULT 0,
    Rastrear INTEGER NOT NULL DEFAULT 0,
    cdCaixaTipoStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbCaixaTipoStatus (cdCaixaTipoStatus)
);

-- 1, 3 and 4 are written by the collector; 2 and 5 by picking and shipping.
CREATE TABLE tbCaixaStatus (
    cdCaixaStatus INTEGER NOT NULL PRIMARY KEY,
    nmCaixaStatus VARCHAR(50) NOT NULL
);

INSERT INTO tbCaixaStatus (cdCaixaStatus, nmCaixaStatus) VALUES
    (1, 'Disponível'),
    (2, 'Em Uso'),
    (3, 'Em Loja'),
    (4, 'Retirada'),
    (5, 'Em Trânsito');

CREATE TABLE tbCaixaMotivoRetirada (
    cdCaixaMotivoRetirada INTEGER NOT NULL PRIMARY KEY,
    nmCaixaMotivoRetirada VARCHAR(100) NOT NULL
);

-- A box without a type keeps cdCaixaTipo NULL.
CREATE TABLE tbCaixa (
    cdCaixa BIGINT NOT NULL PRIMARY KEY,
    cdCaixaTipo INTEGER REFERENCES tbCaixaTipo (cdCaixaTipo),
    cdCaixaStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbCaixaStatus (cdCaixaStatus),
    cdCaixaMotivoRetirada INTEGER REFERENCES tbCaixaMotivoRetirada (cdCaixaMotivoRetirada)
);
CREATE INDEX ixCaixaTipo ON tbCaixa (cdCaixaTipo);
CREATE INDEX ixCaixaMotivoRetirada ON tbCaixa (cdCaixaMotivoRetirada);
