-- Inventories (counts by address or by product, every count kept, an item
-- settled when a count meets the stock or repeats an earlier count) and the
-- lighter stock checklists.
CREATE TABLE Inventario (
    CodInventario INTEGER NOT NULL PRIMARY KEY,
    Data {TIPO_DATAHORA} NOT NULL,
    TipoInventario INTEGER NOT NULL CHECK (TipoInventario IN (0, 1, 2, 3)),
    Status INTEGER NOT NULL DEFAULT 0 CHECK (Status IN (0, 1, 2, 3)),
    Inicio {TIPO_DATAHORA},
    Termino {TIPO_DATAHORA},
    MotivoCancelamento VARCHAR(255),
    QtdProdIniInv INTEGER,
    QtdUnidIniInv INTEGER,
    QtdProdIniEst INTEGER,
    QtdUnidIniEst INTEGER,
    QtdProdFinInv INTEGER,
    QtdUnidFinInv INTEGER,
    QtdProdFinEst INTEGER,
    QtdUnidFinEst INTEGER,
    Usuario VARCHAR(255)
);
CREATE INDEX ixInventarioStatus ON Inventario (Status, Data);

CREATE TABLE InventarioEndereco (
    CodInventario INTEGER NOT NULL REFERENCES Inventario (CodInventario),
    Localizacao VARCHAR(20) NOT NULL,
    PRIMARY KEY (CodInventario, Localizacao)
);

CREATE TABLE InventarioProduto (
    CodInventario INTEGER NOT NULL REFERENCES Inventario (CodInventario),
    CodProduto BIGINT NOT NULL,
    PRIMARY KEY (CodInventario, CodProduto)
);

-- An address counted empty has product 0 and lot ''; so the key holds.
CREATE TABLE InventarioItem (
    CodInventarioItem INTEGER NOT NULL PRIMARY KEY,
    CodInventario INTEGER NOT NULL REFERENCES Inventario (CodInventario),
    CodProduto BIGINT NOT NULL DEFAULT 0,
    Localizacao VARCHAR(20) NOT NULL,
    Lote VARCHAR(50) NOT NULL DEFAULT '',
    DtFabricacao {TIPO_DATA},
    DtVencimento {TIPO_DATA},
    QtdEstoque INTEGER NOT NULL DEFAULT 0,
    Status INTEGER NOT NULL DEFAULT 1 CHECK (Status IN (1, 2)),
    UNIQUE (CodInventario, CodProduto, Localizacao, Lote)
);
CREATE INDEX ixInventarioItemLocal ON InventarioItem (CodInventario, Localizacao);

CREATE TABLE InventarioContagem (
    CodContagem INTEGER NOT NULL PRIMARY KEY,
    CodInventarioItem INTEGER NOT NULL REFERENCES InventarioItem (CodInventarioItem),
    NumeroContagem INTEGER NOT NULL,
    QtdContagem INTEGER NOT NULL,
    DataHora {TIPO_DATAHORA} NOT NULL,
    Usuario VARCHAR(255),
    UNIQUE (CodInventarioItem, NumeroContagem)
);

-- The count that stands, one per item.
CREATE TABLE InventarioContagemFinal (
    CodInventarioItem INTEGER NOT NULL PRIMARY KEY REFERENCES InventarioItem (CodInventarioItem),
    CodContagem INTEGER NOT NULL REFERENCES InventarioContagem (CodContagem),
    CdHistorico INTEGER
);

CREATE TABLE TbEstoqueCheckList (
    IdCheckList INTEGER NOT NULL PRIMARY KEY,
    Data {TIPO_DATAHORA} NOT NULL,
    Tipo VARCHAR(1) NOT NULL CHECK (Tipo IN ('G', 'P')),
    Status INTEGER NOT NULL DEFAULT 0 CHECK (Status IN (0, 1, 2, 3)),
    CdUsuario INTEGER NOT NULL
);
CREATE INDEX ixEstoqueCheckListStatus ON TbEstoqueCheckList (Status, Data);

-- QtdContagem stays NULL and CdUsuario 0 until the row is counted.
CREATE TABLE TbEstoqueCheckListProduto (
    idchecklistitem {CHAVE_GERADA},
    IdCheckList INTEGER NOT NULL REFERENCES TbEstoqueCheckList (IdCheckList),
    CdProduto BIGINT NOT NULL,
    CdLote INTEGER NOT NULL,
    CdEndereco INTEGER NOT NULL,
    QtdEstoque INTEGER NOT NULL DEFAULT 0,
    QtdContagem INTEGER,
    CdUsuario INTEGER NOT NULL DEFAULT 0,
    DataHora {TIPO_DATAHORA},
    UNIQUE (IdCheckList, CdProduto, CdLote, CdEndereco)
);
