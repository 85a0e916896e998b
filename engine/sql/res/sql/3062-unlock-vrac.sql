CREATE FUNCTION VX_UnLockVrac(vxFile varchar) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL OR NOT pg_advisory_unlock(lTable, 0) THEN
RAISE EXCEPTION 'parameter record %% not locked', vxFile USING ERRCODE = 'V0000';
END IF;
END $$
