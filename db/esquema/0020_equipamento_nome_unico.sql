-- Cart names are unique among carts. Names longer than the column (SQLite
-- kept them whole) are cut to it first; then every cart whose name an
-- older cart (lower code) already has gets its own code appended,
-- "Carrinho (7)", so no cart is lost and each stays recognisable.
UPDATE TbEquiptoTransitavel SET NmEquipto = substr(NmEquipto, 1, 100) WHERE length(NmEquipto) > 100;
UPDATE TbEquiptoTransitavel
SET NmEquipto = substr(NmEquipto, 1, 100 - length(' (' || CAST(CdEquipto AS VARCHAR(12)) || ')'))
    || ' (' || CAST(CdEquipto AS VARCHAR(12)) || ')'
WHERE EXISTS (SELECT 1 FROM TbEquiptoTransitavel a
              WHERE a.NmEquipto = TbEquiptoTransitavel.NmEquipto AND a.CdEquipto < TbEquiptoTransitavel.CdEquipto);
CREATE UNIQUE INDEX uxEquiptoTransitavelNome ON TbEquiptoTransitavel (NmEquipto);
