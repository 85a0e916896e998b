CREATE FUNCTION VX_PurgeRegMessage() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxRegMessage WHERE vxSession = vx_session() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
