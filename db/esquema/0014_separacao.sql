-- Picking on the collector: the box bound to a volume while it is picked,
-- the volume's picking work list and the picking shortfalls.

-- Bindings left by their picker keep user 0, and the lookups join the users:
-- this row keeps them visible. It has no module right, so nobody logs in as it.
INSERT INTO tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) VALUES (0, 'Sistema (inativo)');
INSERT INTO tbUsuarioPerfil (cdPerfil, nmPerfil) VALUES (0, 'Sistema');
INSERT INTO tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) VALUES
    (0, 'Sem separador', '', 0, 0);

-- Status 0 started, 1 finished. A binding without a returnable box takes its
-- own key as box code; keys are taken above every registered box code.
-- One started binding per volume and per box: the second picker is refused.
CREATE TABLE TbSeparacaoCaixa (
    IdSeparacao BIGINT NOT NULL PRIMARY KEY,
    CdCaixa BIGINT NOT NULL,
    Status INTEGER NOT NULL DEFAULT 0 CHECK (Status IN (0, 1)),
    CdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    CdEndereco INTEGER NOT NULL DEFAULT 0,
    CdUsuario INTEGER NOT NULL DEFAULT 0,
    DtInicio {TIPO_DATAHORA} NOT NULL,
    DtFinalizacao {TIPO_DATAHORA}
);
CREATE INDEX ixSeparacaoCaixaVolume ON TbSeparacaoCaixa (CdVolume);
CREATE INDEX ixSeparacaoCaixaCaixa ON TbSeparacaoCaixa (CdCaixa);
CREATE UNIQUE INDEX uxSeparacaoCaixaVolumeIniciada ON TbSeparacaoCaixa (CdVolume) WHERE Status = 0;
CREATE UNIQUE INDEX uxSeparacaoCaixaCaixaIniciada ON TbSeparacaoCaixa (CdCaixa) WHERE Status = 0;

-- The work list: one row per product of the volume. QtSolicitada is counted
-- in packs of QtEmbalagem units (1 when the units are not whole packs); the
-- text "n Un" / "n Cx(p)" is made when the list is read.
CREATE TABLE TbSeparacaoVolumePrd (
    CdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    NmEndereco VARCHAR(20) NOT NULL DEFAULT '',
    CdEndereco INTEGER NOT NULL DEFAULT 0,
    EndMascara VARCHAR(50) NOT NULL DEFAULT '',
    CdProduto BIGINT NOT NULL REFERENCES tbProduto (cdProduto),
    NmProduto VARCHAR(255) NOT NULL DEFAULT '',
    NmEan VARCHAR(50) NOT NULL DEFAULT '',
    QtSolicitada INTEGER NOT NULL DEFAULT 0,
    QtEmbalagem INTEGER NOT NULL DEFAULT 1,
    QtSeparada INTEGER NOT NULL DEFAULT 0,
    DataHoraSeparacao {TIPO_DATAHORA},
    QtConferida INTEGER NOT NULL DEFAULT 0,
    QtUnid INTEGER NOT NULL DEFAULT 0,
    Status INTEGER NOT NULL DEFAULT 0,
    IdLoteSeparacao INTEGER NOT NULL DEFAULT 0,
    CdCaixa BIGINT NOT NULL DEFAULT 0,
    Posicao INTEGER NOT NULL DEFAULT 0,
    QtCorte INTEGER NOT NULL DEFAULT 0,
    ControlSNGPC INTEGER NOT NULL DEFAULT 0,
    BeepLoteSNGPC INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (CdVolume, CdProduto)
);

-- Error type 1: a product picked short.
CREATE TABLE tbSaidaVolumeErroSeparacao (
    cdErroSeparacao INTEGER NOT NULL PRIMARY KEY,
    dtErroSeparacao {TIPO_DATAHORA} NOT NULL,
    cdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    cdProduto BIGINT NOT NULL,
    cdErroTipo INTEGER NOT NULL,
    cdEndereco INTEGER
);
CREATE INDEX ixSaidaVolumeErroSeparacaoVolume ON tbSaidaVolumeErroSeparacao (cdVolume, cdProduto);
