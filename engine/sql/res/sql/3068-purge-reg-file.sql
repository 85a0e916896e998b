CREATE FUNCTION VX_PurgeRegFile() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxRegFile WHERE vxSession = vx_session() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
