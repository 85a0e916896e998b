CREATE FUNCTION VX_ExisteBase(sType varchar, sCreator varchar DEFAULT NULL, lVers integer DEFAULT 0) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
RETURN VX_FntExisteBase(sType, sCreator, lVers);
END $$
