-- Receiving: inbound deliveries, their invoiced products and lots, the
-- working conference of each operator and the final conference copied at
-- finishing. Times of day are kept as text "HH:MM:SS".
CREATE TABLE tbEntradaStatus (
    cdEntradaStatus INTEGER NOT NULL PRIMARY KEY,
    nmEntradaStatus VARCHAR(255) NOT NULL
);

CREATE TABLE tbImpressaoStatus (
    cdImpressaoStatus INTEGER NOT NULL PRIMARY KEY,
    nmImpressaoStatus VARCHAR(255) NOT NULL
);

CREATE TABLE tbEntradaTipoConferencia (
    cdEntradaTipoConferencia INTEGER NOT NULL PRIMARY KEY,
    nmEntradaTipoConferencia VARCHAR(255) NOT NULL
);

CREATE TABLE tbEntradaTipo (
    cdEntradaTipo INTEGER NOT NULL PRIMARY KEY,
    nmEntradaTipo VARCHAR(255) NOT NULL UNIQUE,
    cdEstoqueTipo INTEGER NOT NULL REFERENCES tbEstoqueTipo (cdEstoqueTipo),
    cdEntradaTipoConferencia INTEGER NOT NULL REFERENCES tbEntradaTipoConferencia (cdEntradaTipoConferencia)
);

CREATE TABLE tbFornecedor (
    cdFornecedor INTEGER NOT NULL PRIMARY KEY,
    nmFornecedor VARCHAR(255) NOT NULL,
    ValidadeMinima INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixFornecedorNome ON tbFornecedor (nmFornecedor);

CREATE TABLE tbDevolucaoMotivo (
    cdDevolucaoMotivo INTEGER NOT NULL PRIMARY KEY,
    nmDevolucaoMotivo VARCHAR(255) NOT NULL
);

CREATE TABLE tbEntrada (
    cdEntrada INTEGER NOT NULL PRIMARY KEY,
    dtEntrada {TIPO_DATAHORA} NOT NULL,
    nrNotaFiscal VARCHAR(50) NOT NULL,
    dtNotaFiscal {TIPO_DATAHORA},
    dtConferencia {TIPO_DATAHORA},
    cdEntradaTipo INTEGER NOT NULL REFERENCES tbEntradaTipo (cdEntradaTipo),
    cdEntradaStatus INTEGER NOT NULL REFERENCES tbEntradaStatus (cdEntradaStatus),
    cdImpressaoStatus INTEGER NOT NULL REFERENCES tbImpressaoStatus (cdImpressaoStatus),
    cdFornecedor INTEGER NOT NULL REFERENCES tbFornecedor (cdFornecedor),
    cdSegregadoMotivo INTEGER REFERENCES tbSegregadoMotivo (cdSegregadoMotivo),
    DtChegadaCarga {TIPO_DATA},
    HrChegadaCarga VARCHAR(8),
    TpMarcacao INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixEntradaStatus ON tbEntrada (cdEntradaStatus);
CREATE INDEX ixEntradaNotaFiscal ON tbEntrada (nrNotaFiscal);
CREATE INDEX ixEntradaFornecedor ON tbEntrada (cdFornecedor);

-- Conference totals of all operators, recomputed from the working tables.
CREATE TABLE tbEntradaProduto (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    qtNotaFiscal INTEGER NOT NULL DEFAULT 0,
    qtEntrada INTEGER,
    qtSegregada INTEGER,
    qtDevolvida INTEGER,
    DtConfIni {TIPO_DATA},
    HrInicio VARCHAR(8),
    PRIMARY KEY (cdEntrada, cdProduto)
);
CREATE INDEX ixEntradaProdutoProduto ON tbEntradaProduto (cdProduto);

-- Invoiced lots, by name (the lot record may not exist yet).
CREATE TABLE tbEntradaProdutoLote (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    nmLote VARCHAR(50) NOT NULL,
    qtNotaFiscal INTEGER NOT NULL DEFAULT 0,
    dtFabricacao {TIPO_DATA},
    dtVencimento {TIPO_DATA},
    PRIMARY KEY (cdEntrada, cdProduto, nmLote)
);

-- Working conference: one row per receiving, lot and operator (and reason).
CREATE TABLE tbEntradaConferenciaLote (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    qtEntrada INTEGER NOT NULL DEFAULT 0,
    DtConfIni {TIPO_DATA},
    HrInicio VARCHAR(8),
    DtConfFin {TIPO_DATA},
    HrFinal VARCHAR(8),
    CdUsuarioAuth INTEGER NOT NULL DEFAULT 0,
    PrintEan INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario)
);
CREATE INDEX ixEntradaConferenciaLoteLote ON tbEntradaConferenciaLote (cdLote);

CREATE TABLE tbEntradaConferenciaSegregado (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    cdSegregadoMotivo INTEGER NOT NULL REFERENCES tbSegregadoMotivo (cdSegregadoMotivo),
    qtSegregada INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo)
);
CREATE INDEX ixEntradaConferenciaSegregadoLote ON tbEntradaConferenciaSegregado (cdLote);

CREATE TABLE tbEntradaConferenciaDevolucao (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    cdDevolucaoMotivo INTEGER NOT NULL REFERENCES tbDevolucaoMotivo (cdDevolucaoMotivo),
    qtDevolvida INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo)
);
CREATE INDEX ixEntradaConferenciaDevolucaoLote ON tbEntradaConferenciaDevolucao (cdLote);

-- Final conference, copied from the working tables when the receiving is finished.
CREATE TABLE tbEntradaLote (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    qtEntrada INTEGER NOT NULL DEFAULT 0,
    DtConfIni {TIPO_DATA},
    HrInicio VARCHAR(8),
    DtConfFin {TIPO_DATA},
    HrFinal VARCHAR(8),
    CdUsuarioAuth INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario)
);
CREATE INDEX ixEntradaLoteLote ON tbEntradaLote (cdLote);

CREATE TABLE tbEntradaSegregado (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    cdSegregadoMotivo INTEGER NOT NULL REFERENCES tbSegregadoMotivo (cdSegregadoMotivo),
    qtSegregada INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario, cdSegregadoMotivo)
);
CREATE INDEX ixEntradaSegregadoLote ON tbEntradaSegregado (cdLote);

CREATE TABLE tbEntradaDevolucao (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    cdDevolucaoMotivo INTEGER NOT NULL REFERENCES tbDevolucaoMotivo (cdDevolucaoMotivo),
    qtDevolvida INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario, cdDevolucaoMotivo)
);
CREATE INDEX ixEntradaDevolucaoLote ON tbEntradaDevolucao (cdLote);

-- Lots accepted although they expire before the product's minimum for receiving.
CREATE TABLE tbEntradaLoteValidadeMinima (
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdUsuario INTEGER NOT NULL,
    dtVencimento {TIPO_DATA},
    dtValidadeMinima {TIPO_DATA},
    PRIMARY KEY (cdEntrada, cdLote, cdUsuario)
);

-- Finished receivings handed to the integration: dtProcessamento and
-- cdUsuario are stamped by the hand-off (spProcessarEntradasRetorno).
CREATE TABLE tbIntegracaoEntradaRetorno (
    cdIntegracaoEntradaRetorno {CHAVE_GERADA},
    cdEntrada INTEGER NOT NULL REFERENCES tbEntrada (cdEntrada),
    dtCadastro {TIPO_DATAHORA} NOT NULL,
    dtProcessamento {TIPO_DATAHORA},
    cdUsuario INTEGER
);
CREATE INDEX ixIntegracaoEntradaRetornoEntrada ON tbIntegracaoEntradaRetorno (cdEntrada);

INSERT INTO tbEntradaStatus (cdEntradaStatus, nmEntradaStatus) VALUES
    (1, 'Aguardando Conferência'),
    (2, 'Conferida');

INSERT INTO tbImpressaoStatus (cdImpressaoStatus, nmImpressaoStatus) VALUES
    (0, 'Não Impressa'),
    (1, 'Aguardando Impressão'),
    (2, 'Impressa');

INSERT INTO tbEntradaTipoConferencia (cdEntradaTipoConferencia, nmEntradaTipoConferencia) VALUES
    (1, 'Por Lote'),
    (2, 'Por Produto'),
    (3, 'Sem Conferência');
