CREATE FUNCTION VX_PurgeUserSession() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxUserSession WHERE vxSession = vx_session() OR vxPid = pg_backend_pid() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
