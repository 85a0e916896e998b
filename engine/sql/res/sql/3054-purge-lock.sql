CREATE FUNCTION VX_PurgeLock() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
-- The server itself releases the locks of a session that ended.
PERFORM pg_advisory_unlock_all();
END $$
