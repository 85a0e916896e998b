CREATE FUNCTION VX_FntBinary(bValue bytea, nLen integer) RETURNS bytea LANGUAGE sql IMMUTABLE AS $$ SELECT substring(coalesce(bValue, '') || decode(repeat('00', nLen), 'hex') FROM 1 FOR nLen) $$
