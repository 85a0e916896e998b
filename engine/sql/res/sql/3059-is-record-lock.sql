CREATE FUNCTION VX_IsRecordLock(vxFile varchar, vxMarq integer, OUT lRes integer) LANGUAGE plpgsql AS $$
BEGIN
lRes := VX_FntIsRecordLock(vxFile, vxMarq);
END $$
