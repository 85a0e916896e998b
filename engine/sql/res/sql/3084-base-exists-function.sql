CREATE FUNCTION VX_FntExisteBase(sType varchar, sCreator varchar DEFAULT NULL, lVers integer DEFAULT 0) RETURNS integer LANGUAGE plpgsql STABLE AS $$
BEGIN
RETURN CASE WHEN EXISTS(SELECT 1 FROM vxSysTable WHERE VX_Type = sType AND (sCreator IS NULL OR VX_Creator = sCreator) AND (lVers = 0 OR lVers = VX_DescVersion)) THEN 1 ELSE 0 END;
END $$
