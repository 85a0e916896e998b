CREATE FUNCTION VX_UnLockRecord(vxFile varchar, vxType smallint, vxMarq integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
BEGIN
IF lTable IS NULL OR NOT (CASE vxType WHEN 3 THEN pg_advisory_unlock(lTable, vxMarq) WHEN 4 THEN pg_advisory_unlock_shared(lTable, vxMarq) ELSE false END) THEN
RAISE EXCEPTION 'record %% of %% not locked', vxMarq, vxFile USING ERRCODE = 'V0000';
END IF;
END $$
