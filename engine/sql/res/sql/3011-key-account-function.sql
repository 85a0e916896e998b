CREATE FUNCTION VX_FntCptStr(sVal varchar) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT convert_to(sVal || 'z', 'WIN1252') $$
