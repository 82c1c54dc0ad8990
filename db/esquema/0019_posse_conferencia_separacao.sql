-- Who may still write into a volume's conference and into a box being
-- picked.
--
-- nrConferencia: the number of the volume's conference working copy. Every
-- new copy, restart and end takes the next one; a terminal confirms, counts
-- or drops only the conference whose number it read, so a conference
-- restarted on another terminal is never confirmed with its new zeros.
ALTER TABLE tbSaidaVolume ADD COLUMN nrConferencia INTEGER NOT NULL DEFAULT 0;

-- NrPosse: the number of the claim on a started box binding. Resuming a box
-- takes it for the picker by a guarded update (free, or already the same
-- picker's) and the next number; every item write checks the number it
-- holds, so an older claim, or a binding restarted meanwhile, writes nothing.
ALTER TABLE TbSeparacaoCaixa ADD COLUMN NrPosse INTEGER NOT NULL DEFAULT 0;
