CREATE FUNCTION VX_FntIsRecordLock(vxFile varchar, vxMarq integer) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
RETURN VX_LockHeld(VX_LockTableKey(vxFile), vxMarq, true, true);
END $$
