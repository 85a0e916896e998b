CREATE FUNCTION VX_LockVrac(vxFile varchar) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL THEN
RAISE EXCEPTION 'VX_LockVrac: no table %%', vxFile;
END IF;
IF NOT pg_try_advisory_lock(lTable, 0) THEN
RAISE EXCEPTION 'parameter record %% locked', vxFile USING ERRCODE = 'V0001';
END IF;
END $$
