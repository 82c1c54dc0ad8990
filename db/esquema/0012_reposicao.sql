-- Replenishment lists: products whose picking addresses are refilled from
-- pallets or from the waiting area, the proposed collection route and the
-- lots actually taken.
CREATE TABLE tbReposicaoStatus (
    cdReposicaoStatus INTEGER NOT NULL PRIMARY KEY,
    nmReposicaoStatus VARCHAR(50) NOT NULL
);

INSERT INTO tbReposicaoStatus (cdReposicaoStatus, nmReposicaoStatus) VALUES
    (1, 'Aguardando'),
    (2, 'Coleta Iniciada'),
    (3, 'Coleta Finalizada'),
    (4, 'Cancelada');

CREATE TABLE tbReposicaoTipo (
    cdReposicaoTipo INTEGER NOT NULL PRIMARY KEY,
    nmReposicaoTipo VARCHAR(50) NOT NULL
);

INSERT INTO tbReposicaoTipo (cdReposicaoTipo, nmReposicaoTipo) VALUES
    (1, 'Saída'),
    (2, 'Estoque Mínimo');

-- CdUsuario is the operator working the list (0: free); CdProduto and
-- CdEndereco where he stopped. TipoColeta 0 manual, 1 by collector.
CREATE TABLE tbReposicao (
    cdReposicao INTEGER NOT NULL PRIMARY KEY,
    cdReposicaoStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbReposicaoStatus (cdReposicaoStatus),
    cdReposicaoTipo INTEGER NOT NULL REFERENCES tbReposicaoTipo (cdReposicaoTipo),
    dtReposicao {TIPO_DATAHORA} NOT NULL,
    CdUsuario INTEGER NOT NULL DEFAULT 0,
    CdProduto BIGINT NOT NULL DEFAULT 0,
    CdEndereco INTEGER NOT NULL DEFAULT 0,
    TipoColeta INTEGER NOT NULL DEFAULT 0,
    DtSaida {TIPO_DATA}
);
CREATE INDEX ixReposicaoStatus ON tbReposicao (cdReposicaoStatus);

CREATE TABLE tbReposicaoProduto (
    cdReposicao INTEGER NOT NULL REFERENCES tbReposicao (cdReposicao),
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    qtSolicitada INTEGER NOT NULL DEFAULT 0,
    qtAtendida INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdReposicao, cdProduto)
);

-- The proposed route: one row per origin and lot; the waiting area is the
-- address "99999999".
CREATE TABLE tbReposicaoColeta (
    CdReposicao INTEGER NOT NULL REFERENCES tbReposicao (cdReposicao),
    CdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    CdEndereco INTEGER NOT NULL REFERENCES tbEndereco (cdEndereco),
    CdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    QtRepo INTEGER NOT NULL DEFAULT 0,
    QtAtendida INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (CdReposicao, CdEndereco, CdLote)
);

-- The lots taken. One row per list, lot, origin kind and origin; the
-- waiting area (no address) is one origin.
CREATE TABLE tbReposicaoLote (
    cdReposicaoLote INTEGER NOT NULL PRIMARY KEY,
    cdReposicao INTEGER NOT NULL REFERENCES tbReposicao (cdReposicao),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdEstoqueTipoOrigem INTEGER NOT NULL REFERENCES tbEstoqueTipo (cdEstoqueTipo),
    cdEnderecoOrigem INTEGER REFERENCES tbEndereco (cdEndereco),
    cdEnderecoDestino INTEGER REFERENCES tbEndereco (cdEndereco),
    cdUsuario INTEGER,
    qtReposta INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ixReposicaoLoteOrigem
    ON tbReposicaoLote (cdReposicao, cdLote, cdEstoqueTipoOrigem, COALESCE(cdEnderecoOrigem, 0));
