CREATE FUNCTION VX_UnLockFile(vxFile varchar, vxType smallint) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL OR NOT (CASE vxType WHEN 0 THEN pg_advisory_unlock_shared(lTable, -2) WHEN 1 THEN pg_advisory_unlock(lTable, -1) AND pg_advisory_unlock(lTable, -2) WHEN 2 THEN pg_advisory_unlock_shared(lTable, -3) WHEN 3 THEN pg_advisory_unlock(lTable, -4) ELSE false END) THEN
RAISE EXCEPTION 'file %% not locked', vxFile USING ERRCODE = 'V0000';
END IF;
END $$
