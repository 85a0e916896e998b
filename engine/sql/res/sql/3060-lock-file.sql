CREATE FUNCTION VX_LockFile(vxFile varchar, vxType smallint) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
lTable integer := VX_LockTableKey(vxFile);
bTaken boolean := true;
BEGIN
IF lTable IS NULL THEN
RAISE EXCEPTION 'VX_LockFile: no table %%', vxFile;
END IF;
-- Codes of a table: -1 exclusive, -2 shared (an exclusive lock holds it
-- too, to keep shared ones out), -3 delete, -4 modify. The tests of the
-- triggers try -1 and -4 shared and look for holders of -2 and -3, whose
-- holders share them.
IF vxType = 0 THEN
bTaken := pg_try_advisory_lock_shared(lTable, -2);
ELSIF vxType = 1 THEN
bTaken := pg_try_advisory_lock(lTable, -1);
IF bTaken AND NOT pg_try_advisory_lock(lTable, -2) THEN
PERFORM pg_advisory_unlock(lTable, -1);
bTaken := false;
END IF;
ELSIF vxType = 2 THEN
bTaken := pg_try_advisory_lock_shared(lTable, -3);
ELSIF vxType = 3 THEN
bTaken := pg_try_advisory_lock(lTable, -4);
END IF;
IF NOT bTaken THEN
RAISE EXCEPTION 'file %% locked', vxFile USING ERRCODE = CASE WHEN vxType = 2 THEN 'V0002' ELSE 'V0004' END;
END IF;
END $$
