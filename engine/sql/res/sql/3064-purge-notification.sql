CREATE FUNCTION VX_PurgeNotification() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxNotification WHERE vxSession = vx_session() OR vxSession NOT IN (SELECT VX_LiveSessions());
END $$
