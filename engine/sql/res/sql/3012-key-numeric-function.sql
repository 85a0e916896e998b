CREATE FUNCTION VX_FntNumStr(sVal varchar, sLen integer) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT textsend(repeat(' ', sLen - (length(rtrim(sVal, ' ')) + 1)) || sVal) $$
