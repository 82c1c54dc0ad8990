-- Keys of saving operations, written inside each operation's transaction:
-- when a COMMIT gets no answer, the key tells whether it was applied.
-- dtCriacao is the workstation's clock in milliseconds since 1970.
CREATE TABLE tbOperacao (
    cdOperacao VARCHAR(40) NOT NULL PRIMARY KEY,
    dtCriacao BIGINT NOT NULL
);
CREATE INDEX ixOperacaoCriacao ON tbOperacao (dtCriacao);
