CREATE FUNCTION VX_LockTableKey(vxFile varchar) RETURNS integer LANGUAGE sql STABLE AS $$ SELECT (to_regclass(vxFile)::oid::bigint - 2147483648)::integer $$
