CREATE FUNCTION VX_IsVracLock(vxFile varchar, OUT lRes integer) LANGUAGE plpgsql AS $$
BEGIN
lRes := VX_FntIsVracLock(vxFile);
END $$
