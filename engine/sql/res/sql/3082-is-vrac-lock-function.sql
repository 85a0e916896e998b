CREATE FUNCTION VX_FntIsVracLock(vxFile varchar) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
RETURN VX_LockHeld(VX_LockTableKey(vxFile), 0, true, false);
END $$
