CREATE FUNCTION VX_LockHeld(lTable integer, lCode integer, bExclusive boolean, bShared boolean) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
IF lTable IS NULL THEN
RETURN 0;
END IF;
-- An exclusive holder is found by a shared try, which other writers share
-- and which keeps the key until this transaction ends.
IF bExclusive AND NOT pg_try_advisory_xact_lock_shared(lTable, lCode) THEN
RETURN 1;
END IF;
IF bShared AND EXISTS(SELECT 1 FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_database d ON d.oid = l.database WHERE d.datname = current_database() AND l.locktype = 'advisory' AND l.objsubid = 2 AND l.classid = (lTable::bigint & 4294967295)::oid AND l.objid = (lCode::bigint & 4294967295)::oid AND l.mode = 'ShareLock' AND l.granted AND l.pid <> pg_backend_pid()) THEN
RETURN 1;
END IF;
RETURN 0;
END $$
