CREATE FUNCTION VX_FntCptStr(sVal varchar) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT textsend(sVal || 'z') $$
