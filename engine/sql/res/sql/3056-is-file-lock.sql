CREATE FUNCTION VX_IsFileLock(vxFile varchar, vxType smallint, OUT lRes integer) LANGUAGE plpgsql AS $$
BEGIN
lRes := VX_FntIsFileLock(vxFile, vxType);
END $$
