CREATE FUNCTION VX_UnRegisterUser() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxRegUser WHERE vxSession = vx_session();
DELETE FROM vxNotification WHERE vxSession = vx_session() AND (vxType = 12 OR vxType = 13);
END $$
