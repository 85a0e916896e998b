CREATE FUNCTION VX_PurgeRegUser() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxRegUser WHERE vxSession = vx_session() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
