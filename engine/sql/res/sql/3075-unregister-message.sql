CREATE FUNCTION VX_UnRegisterMessage() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxMessage WHERE vxSession = vx_session();
DELETE FROM vxRegMessage WHERE vxSession = vx_session();
DELETE FROM vxNotification WHERE vxSession = vx_session() AND vxType = 14;
END $$
