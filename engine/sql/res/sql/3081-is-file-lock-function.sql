CREATE FUNCTION VX_FntIsFileLock(vxFile varchar, vxType smallint) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
RETURN CASE vxType WHEN 0 THEN VX_LockHeld(lTable, -2, false, true) WHEN 1 THEN VX_LockHeld(lTable, -1, true, false) WHEN 2 THEN VX_LockHeld(lTable, -3, false, true) WHEN 3 THEN VX_LockHeld(lTable, -4, true, false) ELSE 0 END;
END $$
