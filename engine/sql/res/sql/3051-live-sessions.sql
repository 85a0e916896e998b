CREATE FUNCTION VX_LiveSessions() RETURNS SETOF smallint LANGUAGE plpgsql STABLE AS $$
BEGIN
-- A session lives while its process, with the same start, is listed.
RETURN QUERY SELECT u.vxSession FROM vxUserSession u JOIN pg_catalog.pg_stat_activity a ON a.pid = u.vxPid AND a.backend_start = u.vxStart WHERE a.datname = current_database();
END $$
