CREATE FUNCTION VX_TgLocks() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
nKind smallint;
i integer;
BEGIN
-- The file's locks are tested once per statement, in the order of the
-- trigger's arguments.
FOR i IN 0 .. TG_NARGS - 1 LOOP
nKind := TG_ARGV[i]::smallint;
IF VX_FntIsFileLock(TG_TABLE_NAME::varchar, nKind) = 1 THEN
RAISE EXCEPTION 'file %% locked', TG_TABLE_NAME USING ERRCODE = CASE nKind WHEN 3 THEN 'V0004' WHEN 2 THEN 'V0002' ELSE 'V0008' END;
END IF;
END LOOP;
-- The records other sessions lock, for the row triggers of the statement.
IF TG_OP <> 'INSERT' THEN
PERFORM set_config('vx.rl_' || TG_TABLE_NAME, coalesce((SELECT ',' || string_agg(DISTINCT l.objid::text, ',') || ',' FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_database d ON d.oid = l.database WHERE d.datname = current_database() AND l.locktype = 'advisory' AND l.objsubid = 2 AND l.classid = (VX_LockTableKey(TG_TABLE_NAME::varchar)::bigint & 4294967295)::oid AND l.objid::bigint BETWEEN 1 AND 2147483647 AND l.granted AND l.pid <> pg_backend_pid()), ''), true);
END IF;
RETURN NULL;
END $$
