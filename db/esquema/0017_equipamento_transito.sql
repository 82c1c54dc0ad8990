-- Transit equipment (picking carts) and the picking lots assembled on them.

CREATE TABLE TbEquiptoTransitavel (
    CdEquipto INTEGER NOT NULL PRIMARY KEY,
    NmEquipto VARCHAR(100) NOT NULL DEFAULT '',
    QtdeCxa INTEGER NOT NULL DEFAULT 0,
    CdCaixaTipo INTEGER NOT NULL REFERENCES tbCaixaTipo (cdCaixaTipo)
);

-- Status 0 assembled, 1 picking started (picker 0 when left), 2 finished,
-- 3 cancelled. One open lot (0 or 1) per cart: the second save is refused.
CREATE TABLE TbEquiptoLoteSeparacao (
    IdLoteSeparacao INTEGER NOT NULL PRIMARY KEY,
    CdEquipto INTEGER NOT NULL REFERENCES TbEquiptoTransitavel (CdEquipto),
    DtInicio {TIPO_DATAHORA},
    DtFinalizacao {TIPO_DATAHORA},
    CdUsuario INTEGER NOT NULL DEFAULT 0,
    Status INTEGER NOT NULL DEFAULT 0 CHECK (Status IN (0, 1, 2, 3)),
    CdEndereco INTEGER NOT NULL DEFAULT 0,
    CdVolume BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX ixEquiptoLoteSeparacaoEquipto ON TbEquiptoLoteSeparacao (CdEquipto);
CREATE UNIQUE INDEX uxEquiptoLoteSeparacaoPendente ON TbEquiptoLoteSeparacao (CdEquipto) WHERE Status IN (0, 1);

-- A volume joins one lot whatever the lot's status.
CREATE TABLE TbEquiptoLtSepVolCxa (
    IdLoteSeparacao INTEGER NOT NULL REFERENCES TbEquiptoLoteSeparacao (IdLoteSeparacao),
    CdVolume BIGINT NOT NULL REFERENCES tbSaidaVolume (cdVolume),
    CdCaixa BIGINT NOT NULL,
    Posicao INTEGER NOT NULL DEFAULT 0,
    DtInicio {TIPO_DATAHORA},
    DtFinal {TIPO_DATAHORA},
    PRIMARY KEY (IdLoteSeparacao, CdVolume)
);
CREATE UNIQUE INDEX uxEquiptoLtSepVolCxaVolume ON TbEquiptoLtSepVolCxa (CdVolume);
CREATE INDEX ixEquiptoLtSepVolCxaCaixa ON TbEquiptoLtSepVolCxa (CdCaixa);

CREATE INDEX ixSeparacaoVolumePrdLote ON TbSeparacaoVolumePrd (IdLoteSeparacao);
