CREATE FUNCTION VX_Version(OUT lVers integer) LANGUAGE sql AS $$ SELECT %d $$
