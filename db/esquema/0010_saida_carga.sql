-- Outbound orders and their shipping volumes; clients, routes, trucks and
-- the loads that carry the orders, with the volumes scanned at the dock.

-- Closed manufacturer's boxes travel as volumes of box type 0; it is not a
-- returnable box, so the box screens (tracked types only) never offer it.
INSERT INTO tbCaixaTipo (cdCaixaTipo, nmCaixaTipo, Rastrear, cdCaixaTipoStatus) VALUES
    (0, 'Caixa Fechada', 0, 1);

CREATE TABLE tbTransportadoraCaminhao (
    cdCaminhao INTEGER NOT NULL PRIMARY KEY,
    nmPlaca VARCHAR(20) NOT NULL,
    Volume BIGINT NOT NULL DEFAULT 0,
    Aproveitamento INTEGER NOT NULL DEFAULT 100,
    Capacidade BIGINT NOT NULL DEFAULT 0
);

CREATE TABLE tbRotaStatus (
    cdRotaStatus INTEGER NOT NULL PRIMARY KEY,
    nmRotaStatus VARCHAR(50) NOT NULL
);

CREATE TABLE tbRota (
    cdRota INTEGER NOT NULL PRIMARY KEY,
    nmRota VARCHAR(100) NOT NULL,
    cdRotaStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbRotaStatus (cdRotaStatus),
    cdCaixaTipo INTEGER REFERENCES tbCaixaTipo (cdCaixaTipo),
    cdMotorista INTEGER,
    cdCaminhao INTEGER REFERENCES tbTransportadoraCaminhao (cdCaminhao)
);

CREATE TABLE tbCliente (
    cdCliente INTEGER NOT NULL PRIMARY KEY,
    nmCliente VARCHAR(255) NOT NULL,
    cdRota INTEGER REFERENCES tbRota (cdRota),
    OrdemRota INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixClienteRota ON tbCliente (cdRota);

CREATE TABLE tbCargaStatus (
    cdCargaStatus INTEGER NOT NULL PRIMARY KEY,
    nmCargaStatus VARCHAR(50) NOT NULL
);

-- The measures are 0 until the loading is finished.
CREATE TABLE tbCarga (
    cdCarga INTEGER NOT NULL PRIMARY KEY,
    dtInicial {TIPO_DATAHORA},
    dtFinal {TIPO_DATAHORA},
    dtExpedicao {TIPO_DATAHORA},
    cdCargaStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbCargaStatus (cdCargaStatus),
    cdRota INTEGER REFERENCES tbRota (cdRota),
    cdMotorista INTEGER,
    cdCaminhao INTEGER REFERENCES tbTransportadoraCaminhao (cdCaminhao),
    VolumeCaminhao BIGINT NOT NULL DEFAULT 0,
    CapacidadeCaminhao BIGINT NOT NULL DEFAULT 0,
    VolumeCarga BIGINT NOT NULL DEFAULT 0,
    PesoCarga BIGINT NOT NULL DEFAULT 0
);

CREATE TABLE tbSaidaTipo (
    cdSaidaTipo INTEGER NOT NULL PRIMARY KEY,
    nmSaidaTipo VARCHAR(100) NOT NULL
);

CREATE TABLE tbSaidaStatus (
    cdSaidaStatus INTEGER NOT NULL PRIMARY KEY,
    nmSaidaStatus VARCHAR(100) NOT NULL
);

-- The client code is kept as the back office wrote it (0 for none).
CREATE TABLE tbSaida (
    cdSaida BIGINT NOT NULL PRIMARY KEY,
    dtSaida {TIPO_DATAHORA} NOT NULL,
    nrDocumento VARCHAR(50) NOT NULL DEFAULT '',
    cdSaidaTipo INTEGER NOT NULL REFERENCES tbSaidaTipo (cdSaidaTipo),
    cdSaidaStatus INTEGER NOT NULL DEFAULT 1 REFERENCES tbSaidaStatus (cdSaidaStatus),
    cdCliente INTEGER NOT NULL DEFAULT 0,
    cdCarga INTEGER REFERENCES tbCarga (cdCarga),
    DataHoraProcessamento {TIPO_DATAHORA}
);
CREATE INDEX ixSaidaCarga ON tbSaida (cdCarga);
CREATE INDEX ixSaidaCliente ON tbSaida (cdCliente);

-- Hand-overs of orders to the back-office integration.
CREATE TABLE tbSaidaIntegracao (
    cdSaidaIntegracao {CHAVE_GERADA},
    cdSaida BIGINT NOT NULL,
    DataHora {TIPO_DATAHORA} NOT NULL
);
CREATE INDEX ixSaidaIntegracaoSaida ON tbSaidaIntegracao (cdSaida);

CREATE TABLE tbSaidaVolumeStatus (
    cdVolumeStatus INTEGER NOT NULL PRIMARY KEY,
    nmVolumeStatus VARCHAR(100) NOT NULL
);

CREATE TABLE tbSaidaVolume (
    cdVolume BIGINT NOT NULL PRIMARY KEY,
    cdSaida BIGINT NOT NULL REFERENCES tbSaida (cdSaida),
    nrVolume INTEGER NOT NULL,
    cdCaixaTipo INTEGER NOT NULL REFERENCES tbCaixaTipo (cdCaixaTipo),
    cdVolumeStatus INTEGER NOT NULL REFERENCES tbSaidaVolumeStatus (cdVolumeStatus),
    cdCaixa BIGINT,
    UNIQUE (cdSaida, nrVolume)
);
CREATE INDEX ixSaidaVolumeStatus ON tbSaidaVolume (cdVolumeStatus);
CREATE INDEX ixSaidaVolumeCaixa ON tbSaidaVolume (cdCaixa);

CREATE TABLE tbSaidaVolumeProduto (
    cdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    cdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    qtSolicitada INTEGER NOT NULL DEFAULT 0,
    qtAtendida INTEGER NOT NULL DEFAULT 0,
    qtEmbalagem INTEGER NOT NULL DEFAULT 1,
    Separado INTEGER NOT NULL DEFAULT 0,
    QtCorte INTEGER NOT NULL DEFAULT 0,
    CdUsuario INTEGER,
    DataHora {TIPO_DATAHORA},
    PRIMARY KEY (cdVolume, cdProduto)
);

-- Which lot to take from which place (stock kind, address).
CREATE TABLE tbSaidaVolumeLote (
    cdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdEstoqueTipo INTEGER NOT NULL REFERENCES tbEstoqueTipo (cdEstoqueTipo),
    cdEndereco INTEGER REFERENCES tbEndereco (cdEndereco),
    qtSolicitada INTEGER NOT NULL DEFAULT 0,
    qtAtendida INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixSaidaVolumeLoteVolume ON tbSaidaVolumeLote (cdVolume);

CREATE TABLE tbSaidaVolumeConferencia (
    cdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    cdLote INTEGER NOT NULL REFERENCES tbLote (cdLote),
    cdEstoqueTipo INTEGER NOT NULL,
    cdEndereco INTEGER,
    qtSolicitada INTEGER NOT NULL DEFAULT 0,
    qtConferida INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixSaidaVolumeConferenciaVolume ON tbSaidaVolumeConferencia (cdVolume);

-- One row per volume, status and user: a repeated step re-stamps it.
CREATE TABLE tbSaidaVolumeHistorico (
    cdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    cdVolumeStatus INTEGER NOT NULL REFERENCES tbSaidaVolumeStatus (cdVolumeStatus),
    cdUsuario INTEGER NOT NULL,
    DataHora {TIPO_DATAHORA} NOT NULL,
    PRIMARY KEY (cdVolume, cdVolumeStatus, cdUsuario)
);

CREATE TABLE tbSaidaVolumeErroConferencia (
    cdErroConferencia INTEGER NOT NULL PRIMARY KEY,
    dtErroConferencia {TIPO_DATA} NOT NULL,
    cdVolume BIGINT NOT NULL,
    cdProduto BIGINT NOT NULL,
    cdErroTipo INTEGER NOT NULL,
    cdUsuario INTEGER
);
CREATE INDEX ixSaidaVolumeErroConferenciaVolume ON tbSaidaVolumeErroConferencia (cdVolume);

-- A volume is scanned into one load at a time: the key refuses a second row.
CREATE TABLE tbCargaConferencia (
    cdVolume BIGINT NOT NULL PRIMARY KEY,
    cdCarga INTEGER NOT NULL REFERENCES tbCarga (cdCarga)
);
CREATE INDEX ixCargaConferenciaCarga ON tbCargaConferencia (cdCarga);

INSERT INTO tbRotaStatus (cdRotaStatus, nmRotaStatus) VALUES
    (1, 'Ativa'),
    (2, 'Inativa');

INSERT INTO tbCargaStatus (cdCargaStatus, nmCargaStatus) VALUES
    (1, 'Aberta'),
    (2, 'Em Conferência'),
    (3, 'Conferida'),
    (4, 'Em Carregamento'),
    (5, 'Carregada'),
    (6, 'Em Trânsito'),
    (7, 'Entregue');

INSERT INTO tbSaidaStatus (cdSaidaStatus, nmSaidaStatus) VALUES
    (1, 'Aguardando Processamento'),
    (2, 'Liberada para Separação'),
    (3, 'Em Separação'),
    (4, 'Em Expedição'),
    (5, 'Finalizada'),
    (6, 'Cancelada');

INSERT INTO tbSaidaVolumeStatus (cdVolumeStatus, nmVolumeStatus) VALUES
    (1, 'Processado'),
    (2, 'Etiqueta Impressa'),
    (3, 'Em Separação'),
    (4, 'Separado'),
    (5, 'Em Conferência'),
    (6, 'Conferido'),
    (7, 'Em Expedição'),
    (8, 'Carregado'),
    (9, 'Em Trânsito'),
    (10, 'Entregue'),
    (11, 'Cancelado'),
    (101, 'Em Reconferência'),
    (102, 'Reconferido');
