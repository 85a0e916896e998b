CREATE FUNCTION VX_FntStr(sVal varchar) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT textsend(coalesce(sVal, '')) $$
