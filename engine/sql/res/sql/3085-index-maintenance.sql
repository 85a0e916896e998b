CREATE FUNCTION VX_MaintenanceIndex() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
sTable name;
BEGIN
FOR sTable IN SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' LOOP
EXECUTE 'REINDEX TABLE ' || quote_ident(sTable);
END LOOP;
ANALYZE;
END $$
