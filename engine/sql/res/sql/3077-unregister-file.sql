CREATE FUNCTION VX_UnRegisterFile(vxFile varchar) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
DELETE FROM vxRegFile r WHERE r.vxSession = vx_session() AND r.vxFile = VX_UnRegisterFile.vxFile;
DELETE FROM vxNotification n WHERE n.vxSession = vx_session() AND n.vxFile = VX_UnRegisterFile.vxFile;
END $$
