-- Core tables: modules, functions, parameters, history, database log,
-- users and rights.
CREATE TABLE tbModulo (
    cdModulo INTEGER NOT NULL PRIMARY KEY,
    nmModulo VARCHAR(255) NOT NULL,
    Versao VARCHAR(50)
);

CREATE TABLE tbFuncao (
    cdFuncao INTEGER NOT NULL PRIMARY KEY,
    nmFuncao VARCHAR(255) NOT NULL,
    Historico INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tbParametro (
    cdParametro INTEGER NOT NULL PRIMARY KEY,
    nmParametro VARCHAR(255) NOT NULL UNIQUE,
    vlParametro TEXT
);

CREATE TABLE tbUsuarioStatus (
    cdUsuarioStatus INTEGER NOT NULL PRIMARY KEY,
    nmUsuarioStatus VARCHAR(255) NOT NULL
);

CREATE TABLE tbUsuarioPerfil (
    cdPerfil INTEGER NOT NULL PRIMARY KEY,
    nmPerfil VARCHAR(255) NOT NULL
);

CREATE TABLE tbUsuario (
    cdUsuario INTEGER NOT NULL PRIMARY KEY,
    nmUsuario VARCHAR(255) NOT NULL,
    Senha VARCHAR(255) NOT NULL DEFAULT '',
    cdPerfil INTEGER NOT NULL REFERENCES tbUsuarioPerfil (cdPerfil),
    cdUsuarioStatus INTEGER NOT NULL REFERENCES tbUsuarioStatus (cdUsuarioStatus)
);
CREATE INDEX ixUsuarioNome ON tbUsuario (nmUsuario);

CREATE TABLE tbUsuarioPerfilFuncao (
    cdPerfil INTEGER NOT NULL REFERENCES tbUsuarioPerfil (cdPerfil),
    cdFuncao INTEGER NOT NULL REFERENCES tbFuncao (cdFuncao),
    PRIMARY KEY (cdPerfil, cdFuncao)
);

CREATE TABLE tbUsuarioFuncao (
    cdUsuario INTEGER NOT NULL REFERENCES tbUsuario (cdUsuario),
    cdFuncao INTEGER NOT NULL REFERENCES tbFuncao (cdFuncao),
    PRIMARY KEY (cdUsuario, cdFuncao)
);

CREATE TABLE tbUsuarioPerfilModulo (
    cdPerfil INTEGER NOT NULL REFERENCES tbUsuarioPerfil (cdPerfil),
    cdModulo INTEGER NOT NULL REFERENCES tbModulo (cdModulo),
    PRIMARY KEY (cdPerfil, cdModulo)
);

CREATE TABLE tbUsuarioModulo (
    cdUsuario INTEGER NOT NULL REFERENCES tbUsuario (cdUsuario),
    cdModulo INTEGER NOT NULL REFERENCES tbModulo (cdModulo),
    PRIMARY KEY (cdUsuario, cdModulo)
);

CREATE TABLE tbHistorico (
    cdHistorico {CHAVE_GERADA},
    cdUsuario INTEGER NOT NULL,
    cdFuncao INTEGER NOT NULL,
    cdRegistro BIGINT NOT NULL,
    DataHora {TIPO_DATAHORA} NOT NULL,
    Observacao VARCHAR(255),
    Estacao VARCHAR(255),
    Modulo VARCHAR(255),
    Versao VARCHAR(255)
);
CREATE INDEX ixHistoricoRegistro ON tbHistorico (cdFuncao, cdRegistro, DataHora);

CREATE TABLE tbLogWMSEntrada (
    id {CHAVE_GERADA},
    data_hora {TIPO_DATAHORA} NOT NULL,
    descricao TEXT,
    dados_adicionais TEXT,
    nome_aplicativo VARCHAR(255),
    nome_computador VARCHAR(255),
    usuario_id INTEGER
);
