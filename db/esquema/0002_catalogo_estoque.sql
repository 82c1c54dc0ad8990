-- Catalogue (addresses, products, EANs, lots), stock, reservations and
-- movements. Stock lives only in the tb tables; ESTOQUE, ENDERECO, PRODUTO
-- and TIPO are views over them for the statements that read the older layout.
CREATE TABLE tbProdutoControle (
    cdProdutoControle INTEGER NOT NULL PRIMARY KEY,
    nmProdutoControle VARCHAR(255) NOT NULL
);

CREATE TABLE tbEnderecoRua (
    cdEnderecoRua INTEGER NOT NULL PRIMARY KEY,
    nmEnderecoRua VARCHAR(50) NOT NULL
);

CREATE TABLE tbEnderecoSetor (
    cdEnderecoSetor INTEGER NOT NULL PRIMARY KEY,
    nmEnderecoSetor VARCHAR(255) NOT NULL,
    cdProdutoControle INTEGER NOT NULL REFERENCES tbProdutoControle (cdProdutoControle),
    ExigirLote INTEGER NOT NULL DEFAULT 0,
    SeparacaoConf INTEGER NOT NULL DEFAULT 0,
    ControlSNGPC INTEGER NOT NULL DEFAULT 0,
    BeepLoteSNGPC INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tbEnderecoTipo (
    cdEnderecoTipo INTEGER NOT NULL PRIMARY KEY,
    nmEnderecoTipo VARCHAR(255) NOT NULL,
    Mascara VARCHAR(50),
    VolumePadrao INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tbEndereco (
    cdEndereco INTEGER NOT NULL PRIMARY KEY,
    nmEndereco VARCHAR(20) NOT NULL UNIQUE,
    cdEnderecoRua INTEGER NOT NULL REFERENCES tbEnderecoRua (cdEnderecoRua),
    cdEnderecoSetor INTEGER NOT NULL REFERENCES tbEnderecoSetor (cdEnderecoSetor),
    cdEnderecoTipo INTEGER NOT NULL REFERENCES tbEnderecoTipo (cdEnderecoTipo),
    Status INTEGER NOT NULL DEFAULT 0,
    Volume INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixEnderecoTipo ON tbEndereco (cdEnderecoTipo);

CREATE TABLE tbFabricante (
    cdFabricante INTEGER NOT NULL PRIMARY KEY,
    nmFabricante VARCHAR(255) NOT NULL
);

-- A picking address belongs to one product at most.
CREATE TABLE tbProduto (
    cdProduto BIGINT NOT NULL PRIMARY KEY,
    nmProduto VARCHAR(255) NOT NULL,
    Embalagem INTEGER NOT NULL DEFAULT 1,
    Altura INTEGER NOT NULL DEFAULT 1,
    Largura INTEGER NOT NULL DEFAULT 1,
    Comprimento INTEGER NOT NULL DEFAULT 1,
    Volume INTEGER NOT NULL DEFAULT 1,
    Peso INTEGER NOT NULL DEFAULT 1,
    Liquido INTEGER NOT NULL DEFAULT 0,
    EstoqueMinimo INTEGER NOT NULL DEFAULT 0,
    EstoqueMaximo INTEGER NOT NULL DEFAULT 0,
    ValidadeMinimaEntrada INTEGER NOT NULL DEFAULT 0,
    ValidadeMinimaSaida INTEGER NOT NULL DEFAULT 0,
    cdFabricante INTEGER NOT NULL REFERENCES tbFabricante (cdFabricante),
    cdProdutoControle INTEGER NOT NULL REFERENCES tbProdutoControle (cdProdutoControle),
    cdEndereco INTEGER UNIQUE REFERENCES tbEndereco (cdEndereco)
);
CREATE INDEX ixProdutoNome ON tbProduto (nmProduto);

-- EANs are matched without their leading zeros.
CREATE TABLE tbProdutoEAN (
    cdEAN INTEGER NOT NULL PRIMARY KEY,
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    nmEAN VARCHAR(50) NOT NULL,
    Principal INTEGER NOT NULL DEFAULT 0,
    qtEAN INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ixProdutoEANProduto ON tbProdutoEAN (cdProduto);
CREATE INDEX ixProdutoEANNome ON tbProdutoEAN (nmEAN);
CREATE INDEX ixProdutoEANSemZeros ON tbProdutoEAN (ltrim(nmEAN, '0'));

CREATE TABLE tbLote (
    cdLote INTEGER NOT NULL PRIMARY KEY,
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    nmLote VARCHAR(50) NOT NULL,
    dtFabricacao {TIPO_DATA},
    dtVencimento {TIPO_DATA},
    UNIQUE (cdProduto, nmLote)
);

-- Counters for codes that are the highest plus one (lots, EANs): the row
-- is locked until commit, so two terminals never take the same code.
CREATE TABLE tbSequencia (
    nmSequencia VARCHAR(50) NOT NULL PRIMARY KEY,
    vlSequencia BIGINT NOT NULL
);

CREATE TABLE tbEstoqueTipo (
    cdEstoqueTipo INTEGER NOT NULL PRIMARY KEY,
    nmEstoqueTipo VARCHAR(255) NOT NULL
);

CREATE TABLE tbSegregadoMotivo (
    cdSegregadoMotivo INTEGER NOT NULL PRIMARY KEY,
    nmSegregadoMotivo VARCHAR(255) NOT NULL
);

CREATE TABLE tbEstoqueEspera (
    cdLote INTEGER NOT NULL PRIMARY KEY REFERENCES tbLote (cdLote),
    qtLote INTEGER NOT NULL,
    dtEntrada {TIPO_DATAHORA} NOT NULL
);

CREATE TABLE tbEstoqueCrossDocking (
    cdLote INTEGER NOT NULL PRIMARY KEY REFERENCES tbLote (cdLote),
    qtLote INTEGER NOT NULL
);

CREATE TABLE tbEstoqueSegregado (
    cdSegregadoMotivo INTEGER NOT NULL REFERENCES tbSegregadoMotivo (cdSegregadoMotivo),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    qtLote INTEGER NOT NULL,
    PRIMARY KEY (cdLote, cdSegregadoMotivo)
);

CREATE TABLE tbEstoqueProducao (
    cdEndereco INTEGER NOT NULL REFERENCES tbEndereco (cdEndereco),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    qtLote INTEGER NOT NULL,
    dtEntrada {TIPO_DATAHORA} NOT NULL,
    PRIMARY KEY (cdEndereco, cdLote)
);
CREATE INDEX ixEstoqueProducaoLote ON tbEstoqueProducao (cdLote);

CREATE TABLE tbEstoqueExpedicao (
    cdLote INTEGER NOT NULL PRIMARY KEY REFERENCES tbLote (cdLote),
    qtLote INTEGER NOT NULL
);

CREATE TABLE tbEstoqueReservaMotivo (
    cdReservaMotivo INTEGER NOT NULL PRIMARY KEY,
    nmReservaMotivo VARCHAR(255) NOT NULL,
    BloqueiaEstoque INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tbEstoqueReserva (
    cdReserva {CHAVE_GERADA},
    cdUsuario INTEGER,
    cdEstoqueTipo INTEGER NOT NULL REFERENCES tbEstoqueTipo (cdEstoqueTipo),
    cdEndereco INTEGER REFERENCES tbEndereco (cdEndereco),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    qtReservada INTEGER NOT NULL,
    cdReservaMotivo INTEGER NOT NULL REFERENCES tbEstoqueReservaMotivo (cdReservaMotivo),
    cdRegistro BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX ixEstoqueReservaLote ON tbEstoqueReserva (cdLote, cdEstoqueTipo, cdEndereco);
CREATE INDEX ixEstoqueReservaRegistro ON tbEstoqueReserva (cdReservaMotivo, cdRegistro);
CREATE INDEX ixEstoqueReservaEndereco ON tbEstoqueReserva (cdEndereco);

CREATE TABLE tbMovimentacaoTipo (
    cdMovimentacaoTipo INTEGER NOT NULL PRIMARY KEY,
    nmMovimentacaoTipo VARCHAR(255) NOT NULL
);

CREATE TABLE tbMovimentacao (
    cdMovimentacao {CHAVE_GERADA},
    cdUsuario INTEGER,
    cdLote INTEGER NOT NULL,
    cdMovimentacaoTipo INTEGER NOT NULL,
    DataHora {TIPO_DATAHORA} NOT NULL,
    Origem VARCHAR(255),
    Destino VARCHAR(255),
    qtMovimentada INTEGER NOT NULL,
    qtFinalOrigem INTEGER NOT NULL DEFAULT 0,
    qtFinalDestino INTEGER NOT NULL DEFAULT 0,
    flgIntegracao INTEGER NOT NULL DEFAULT 0,
    cdEnderecoOrigem INTEGER,
    cdEnderecoDestino INTEGER
);
CREATE INDEX ixMovimentacaoLote ON tbMovimentacao (cdLote, DataHora);

-- The older movement log of the movement screens.
CREATE TABLE MovimentacaoEstoque (
    cdMovimentacaoEstoque {CHAVE_GERADA},
    CodProduto BIGINT,
    Lote VARCHAR(50),
    DtFabricacao {TIPO_DATA},
    DtVencimento {TIPO_DATA},
    QtdMovimentacao INTEGER,
    EnderecoOrigem VARCHAR(20),
    EnderecoDestino VARCHAR(20),
    DataHora {TIPO_DATAHORA} NOT NULL,
    Usuario VARCHAR(255)
);

-- Lot corrections: what each stock row was, and what it became.
CREATE TABLE AjusteLote (
    cdAjusteLote {CHAVE_GERADA},
    DataHora {TIPO_DATAHORA} NOT NULL,
    Usuario VARCHAR(255),
    Localizacao VARCHAR(20),
    Cod_prod BIGINT,
    Lote VARCHAR(50),
    DtFab {TIPO_DATA},
    DtVencto {TIPO_DATA},
    LoteNovo VARCHAR(50),
    DtFabNovo {TIPO_DATA},
    DtVenctoNovo {TIPO_DATA},
    Status INTEGER NOT NULL DEFAULT 0
);

-- The former layout, read by the relocation moves.
CREATE TABLE TIPOOrigem (
    COD_TIPO INTEGER NOT NULL PRIMARY KEY,
    TIPO_REP VARCHAR(1) NOT NULL DEFAULT 'N'
);

CREATE TABLE EnderecoOrigem (
    LOCALIZACAO VARCHAR(20) NOT NULL PRIMARY KEY,
    COD_TIPO INTEGER
);

CREATE TABLE EstoqueOrigem (
    cdEstoqueOrigem {CHAVE_GERADA},
    COD_PROD BIGINT NOT NULL,
    LOCALIZACAO VARCHAR(20) NOT NULL,
    LOTE VARCHAR(50),
    COD_TIPO INTEGER,
    QUANTIDADE INTEGER NOT NULL,
    DTFAB {TIPO_DATA},
    DTVENCTO {TIPO_DATA},
    Lote_vez VARCHAR(1),
    Data_e {TIPO_DATAHORA},
    Usuario VARCHAR(255),
    Status INTEGER
);
CREATE INDEX ixEstoqueOrigemLocal ON EstoqueOrigem (LOCALIZACAO);

CREATE VIEW vEndereco AS
SELECT e.cdEndereco, e.nmEndereco, e.cdEnderecoRua, r.nmEnderecoRua, e.cdEnderecoSetor, s.nmEnderecoSetor,
       s.cdProdutoControle, c.nmProdutoControle, e.cdEnderecoTipo, t.nmEnderecoTipo
FROM tbEndereco e
INNER JOIN tbEnderecoRua r ON r.cdEnderecoRua = e.cdEnderecoRua
INNER JOIN tbEnderecoSetor s ON s.cdEnderecoSetor = e.cdEnderecoSetor
INNER JOIN tbProdutoControle c ON c.cdProdutoControle = s.cdProdutoControle
INNER JOIN tbEnderecoTipo t ON t.cdEnderecoTipo = e.cdEnderecoTipo;

CREATE VIEW vwProduto AS
SELECT p.cdProduto, p.nmProduto, p.Embalagem, p.Altura, p.Largura, p.Comprimento, p.Volume, p.Peso, p.Liquido,
       p.EstoqueMinimo, p.EstoqueMaximo,
       p.ValidadeMinimaEntrada,
       {HOJE_MAIS p.ValidadeMinimaEntrada} AS dtValidadeMinimaEntrada,
       p.ValidadeMinimaSaida,
       {HOJE_MAIS p.ValidadeMinimaSaida} AS dtValidadeMinimaSaida,
       p.cdFabricante, f.nmFabricante, p.cdProdutoControle, c.nmProdutoControle,
       p.cdEndereco, e.nmEndereco,
       (SELECT min(x.nmEAN) FROM tbProdutoEAN x WHERE x.cdProduto = p.cdProduto AND x.Principal = 1) AS nmEAN,
       COALESCE(s.ControlSNGPC, 0) AS ControlSNGPC
FROM tbProduto p
INNER JOIN tbFabricante f ON f.cdFabricante = p.cdFabricante
INNER JOIN tbProdutoControle c ON c.cdProdutoControle = p.cdProdutoControle
LEFT JOIN tbEndereco e ON e.cdEndereco = p.cdEndereco
LEFT JOIN tbEnderecoSetor s ON s.cdEnderecoSetor = e.cdEnderecoSetor;

-- The older layout, derived from the stock tables: stored stock per address
-- and lot, and waiting-area stock under the address "99999999".
CREATE VIEW ESTOQUE AS
SELECT l.cdProduto AS COD_PROD, e.nmEndereco AS LOCALIZACAO, l.nmLote AS LOTE, e.cdEnderecoSetor AS COD_TIPO,
       ep.qtLote AS QUANTIDADE, l.dtFabricacao AS DTFAB, l.dtVencimento AS DTVENCTO, ep.dtEntrada AS Data_e,
       CAST(NULL AS VARCHAR(255)) AS Usuario, 'N' AS Lote_vez, ep.cdEndereco, ep.cdLote
FROM tbEstoqueProducao ep
INNER JOIN tbEndereco e ON e.cdEndereco = ep.cdEndereco
INNER JOIN tbLote l ON l.cdLote = ep.cdLote
UNION ALL
SELECT l.cdProduto, e.nmEndereco, l.nmLote, e.cdEnderecoSetor, ee.qtLote, l.dtFabricacao, l.dtVencimento,
       ee.dtEntrada, CAST(NULL AS VARCHAR(255)), 'N', e.cdEndereco, ee.cdLote
FROM tbEstoqueEspera ee
INNER JOIN tbLote l ON l.cdLote = ee.cdLote
INNER JOIN tbEndereco e ON e.nmEndereco = '99999999';

CREATE VIEW ENDERECO AS
SELECT e.nmEndereco AS LOCALIZACAO, e.cdEnderecoSetor AS COD_TIPO,
       CASE WHEN e.cdEnderecoTipo = 1 THEN 'S' ELSE 'N' END AS TIPO_REP, e.cdEndereco
FROM tbEndereco e;

CREATE VIEW TIPO AS
SELECT e.cdEnderecoSetor AS COD_TIPO,
       CASE WHEN MAX(CASE WHEN e.cdEnderecoTipo = 1 THEN 1 ELSE 0 END) = 1 THEN 'S' ELSE 'N' END AS TIPO_REP
FROM tbEndereco e
GROUP BY e.cdEnderecoSetor;

CREATE VIEW PRODUTO AS
SELECT p.cdProduto AS COD_PROD, p.nmProduto AS Descricao, e.nmEndereco AS Localizacao
FROM tbProduto p
LEFT JOIN tbEndereco e ON e.cdEndereco = p.cdEndereco;

INSERT INTO tbEstoqueTipo (cdEstoqueTipo, nmEstoqueTipo) VALUES
    (0, 'Sem Estoque'),
    (1, 'Área de Espera'),
    (2, 'Cross Docking'),
    (3, 'Segregado'),
    (4, 'Produção'),
    (5, 'Expedição'),
    (6, 'Picking (Dev Loja)'),
    (7, 'Reservado para Picking');

INSERT INTO tbMovimentacaoTipo (cdMovimentacaoTipo, nmMovimentacaoTipo) VALUES
    (1, 'Entrada'),
    (2, 'Transferência'),
    (3, 'Saída');

INSERT INTO tbEstoqueReservaMotivo (cdReservaMotivo, nmReservaMotivo, BloqueiaEstoque) VALUES
    (1, 'Volume de Saída', 1),
    (2, 'Reposição de Picking', 1);

INSERT INTO tbProdutoControle (cdProdutoControle, nmProdutoControle) VALUES
    (1, 'Lote'),
    (2, 'Validade'),
    (3, 'Sem Controle');
