SELECT count(*) FROM pg_catalog.pg_constraint c JOIN pg_catalog.pg_namespace n ON n.oid = c.connamespace WHERE n.nspname = current_schema() AND c.contype = 'p' AND c.conname = lower('%s')
