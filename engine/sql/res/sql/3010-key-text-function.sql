CREATE FUNCTION VX_FntStr(sVal varchar) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT convert_to(coalesce(sVal, ''), 'WIN1252') $$
