CREATE FUNCTION VX_LockFile(vxFile varchar, vxType smallint) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL THEN
RAISE EXCEPTION 'VX_LockFile: no table %%', vxFile;
END IF;
-- Shared and exclusive locks share one key; delete locks share theirs;
-- modify locks exclude each other.
IF NOT (CASE vxType WHEN 0 THEN pg_try_advisory_lock_shared(lTable, -1) WHEN 1 THEN pg_try_advisory_lock(lTable, -1) WHEN 2 THEN pg_try_advisory_lock_shared(lTable, -3) WHEN 3 THEN pg_try_advisory_lock(lTable, -4) ELSE true END) THEN
IF vxType = 2 THEN
RAISE EXCEPTION 'file %% locked', vxFile USING ERRCODE = 'V0002';
END IF;
RAISE EXCEPTION 'file %% locked', vxFile USING ERRCODE = 'V0004';
END IF;
END $$
