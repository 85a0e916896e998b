CREATE FUNCTION VX_PurgeMessage() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxMessage WHERE vxSession = vx_session() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
