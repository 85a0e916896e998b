CREATE FUNCTION VX_FntNumStr(sVal varchar, sLen integer) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT convert_to(repeat(' ', sLen - (length(rtrim(sVal, ' ')) + 1)) || sVal, 'WIN1252') $$
