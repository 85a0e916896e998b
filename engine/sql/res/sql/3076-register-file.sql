CREATE FUNCTION VX_RegisterFile(vxFile varchar) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
INSERT INTO vxRegFile (vxSession,vxFile) VALUES (vx_session(),VX_RegisterFile.vxFile);
END $$
