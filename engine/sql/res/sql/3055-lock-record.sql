CREATE FUNCTION VX_LockRecord(vxFile varchar, vxType smallint, vxMarq integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL THEN
RAISE EXCEPTION 'VX_LockRecord: no table %%', vxFile;
END IF;
IF vxType = 3 AND NOT pg_try_advisory_lock(lTable, vxMarq) OR vxType = 4 AND NOT pg_try_advisory_lock_shared(lTable, vxMarq) THEN
RAISE EXCEPTION 'record %% of %% locked', vxMarq, vxFile USING ERRCODE = 'V0003';
END IF;
END $$
